// "Select Approving Radiologist": the radiologist who approves a procedure that needs one.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TLabel;
}  // namespace ui

namespace zelt {

class TQBComboBox;

class TfrmODRadApproval : public TfrmBase508Form {
public:
    explicit TfrmODRadApproval(rtl::TComponent* AOwner);

    void cmdOKClick();
    void cmdCancelClick();
    // The chosen "IEN^name" line; empty after Cancel.
    const std::string& Chosen() const { return FChosen; }

    ui::TLabel* lblRadiologist;
    TQBComboBox* cboRadiologist;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;

private:
    std::string FChosen;
};

// Radiologist becomes the chosen radiologist's line; it stays as it was when cancelled.
void SelectApprovingRadiologist(int FontSize, std::string& Radiologist);

}  // namespace zelt
