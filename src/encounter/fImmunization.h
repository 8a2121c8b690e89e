// The immunizations page: the series, the reaction and whether a repeat is contraindicated.
#pragma once

#include "encounter/fVOKBaseMain.h"

namespace ui {
class TCheckBox;
class TPaintBox;
}  // namespace ui

namespace zelt {

class TfrmImmunizations : public TfrmVOKBaseMain {
public:
    explicit TfrmImmunizations(rtl::TComponent* AOwner);
    ~TfrmImmunizations() override;

    void UpdateNewItemStr(std::string& X) override;
    void UpdateControls() override;
    void cboImmSeriesChange(rtl::TObject* Sender);
    void cboImmReactionChange(rtl::TObject* Sender);
    void ckbContraClick(rtl::TObject* Sender);
    // Where the focus rectangle around the caption-less box's label lies, in pbxContra.
    ui::TRect ContraFocusRect() const;
    bool ShowsContraFocus() const;

    ui::TLabel* lblImmSeries;
    TQBComboBox* cboImmSeries;
    ui::TLabel* lblImmReaction;
    TQBComboBox* cboImmReaction;
    ui::TCheckBox* ckbContra;
    ui::TLabel* lblContra;
    ui::TPaintBox* pbxContra;
};

}  // namespace zelt
