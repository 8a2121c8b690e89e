// "Contract/Sharing/Research Source": the agreement a contract or sharing patient's exam is done
// under, chosen from the active ones, or the research study's source typed in.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TLabel;
}  // namespace ui

namespace zelt {

class TCaptionEdit;
class TQBComboBox;

class TfrmODRadConShRes : public TfrmBase508Form {
public:
    // SrcType "C" or "S" shows the agreements, "R" the text box.
    TfrmODRadConShRes(rtl::TComponent* AOwner, const std::string& SrcType);

    void cmdOKClick();
    void cmdCancelClick();
    // The chosen line (C, S) or the typed text (R); empty after Cancel.
    const std::string& Chosen() const { return FChosen; }

    ui::TLabel* lblSource;
    TQBComboBox* cboSource;
    TCaptionEdit* txtResearch;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;

private:
    std::string FSrcType;
    std::string FChosen;
};

// Source becomes the chosen agreement's line (C, S) or the typed research source (R); "-1" when
// the type has no active agreement (no window is shown); empty after Cancel or for another type.
void SelectSource(int FontSize, const std::string& SrcType, std::string& Source);

}  // namespace zelt
