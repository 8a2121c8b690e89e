// The lookup of immunizations, skin tests, education topics and exams that the location's
// encounter form does not list.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"

namespace ui {
class TButton;
}

namespace zelt {

class TQBComboBox;

class TfrmVOKOther : public TfrmAutoSz {
public:
    explicit TfrmVOKOther(rtl::TComponent* AOwner);
    ~TfrmVOKOther() override;

    void cmdOKClick(rtl::TObject* Sender);
    void cmdCancelClick(rtl::TObject* Sender);

    TQBComboBox* cboOther;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    int fOtherApp = 0;
    std::string FCode;
};

// Code gets the chosen line (IEN ^ name), empty when cancelled. OtherApp: VOK_IMM, VOK_SK,
// VOK_PED or VOK_XAM.
void OtherLookup(std::string& Code, int OtherApp);

}  // namespace zelt
