// The skin tests page: the result and the reading (0 to 40).
#pragma once

#include "encounter/fVOKBaseMain.h"

namespace ui {
class TEdit;
class TUpDown;
}  // namespace ui

namespace zelt {

class TfrmSkinTests : public TfrmVOKBaseMain {
public:
    explicit TfrmSkinTests(rtl::TComponent* AOwner);
    ~TfrmSkinTests() override;

    void UpdateNewItemStr(std::string& X) override;
    void UpdateControls() override;
    void cboSkinResultsChange(rtl::TObject* Sender);
    void EdtReadingChange(rtl::TObject* Sender);
    void UpDnReadingChanging(rtl::TObject* Sender, bool& AllowChange);

    ui::TLabel* lblSkinResults;
    TQBComboBox* cboSkinResults;
    ui::TLabel* lblReading;
    ui::TEdit* EdtReading;
    ui::TUpDown* UpDnReading;
    // Shown nowhere; they play no part.
    ui::TLabel* lblDTRead;
    ui::TEdit* EdtDTRead;
    ui::TLabel* lblDTGiven;
    ui::TEdit* EdtDTGiven;

private:
    void ApplyReading();
};

}  // namespace zelt
