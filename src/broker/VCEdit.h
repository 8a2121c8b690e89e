// Changing the user's verify code: the rules the change window checks before it asks the host
// ("YKS CVC"), the help text, and the change itself through the window.
#pragma once

#include <string>

#include "broker/Trpcb.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TEdit;
class TLabel;
}  // namespace ui

namespace zelt {

inline constexpr int MAX_CONFIRM_FAIL = 3;

// What the window does after OK.
struct TVCEditResult {
    enum TFocus { fcNone, fcNewCode, fcConfirmCode };
    bool Changed = false;       // the host took the new code; the window closes with OK
    std::string Message;        // shown to the user
    bool ClearNewCode = false;
    bool ClearConfirmCode = false;
    TFocus Focus = fcNone;
};

class TVCEdit : public rtl::TComponent {
public:
    explicit TVCEdit(rtl::TComponent* AOwner, TRPCBroker* InBroker = nullptr);
    ~TVCEdit() override;

    TRPCBroker* RPCBroker() const { return FRPCBroker; }
    void SetRPCBroker(TRPCBroker* Value) { FRPCBroker = Value; }

    // The change with the old code known (shown masked and disabled); afterwards the old code is
    // unknown again.
    bool ChangeVCKnowOldVC(const std::string& strOldVC);
    // Shows the change window; true when the code was changed.
    bool ChangeVC();

    // ---- What the window asks of its editor
    bool OldVCSet() const { return FOldVCSet; }
    const std::string& OldVC() const { return FOldVC; }
    int ConfirmFailCnt() const { return FConfirmFailCnt; }
    // OK with the three codes typed: the checks, then "YKS CVC" when they pass.
    TVCEditResult Submit(const std::string& OldCode, const std::string& NewCode,
                         const std::string& ConfirmCode);
    // The new-code box was left after a change: mismatches count from 0 again.
    void NewCodeChanged() { FConfirmFailCnt = 0; }
    // The help text; "YKS AV HELP" is asked only the first time.
    std::string HelpText();

private:
    TRPCBroker* FRPCBroker;   // not owned
    std::string FOldVC;
    int FConfirmFailCnt = 0;
    std::string FHelp;
    bool FOldVCSet = false;
    bool FHelpLoaded = false;
};

// The change window: old, new and confirmation codes (every character shows as "*"), OK,
// Cancel and Help. OK is the default button only while all three boxes hold text.
class TfrmVCEdit : public ui::TForm {
public:
    TfrmVCEdit(rtl::TComponent* AOwner, TVCEdit& Editor);
    ~TfrmVCEdit() override;

    ui::TLabel* lblOldVC;
    ui::TEdit* edtOldVC;
    ui::TLabel* lblNewVC;
    ui::TEdit* edtNewVC;
    ui::TLabel* lblConfirmVC;
    ui::TEdit* edtConfirmVC;
    ui::TButton* btnOK;
    ui::TButton* btnCancel;
    ui::TButton* btnHelp;

private:
    void btnOKClick();
    void UpdateDefault();
    void ClearCodes();

    TVCEdit& FEditor;
    bool FNewCodeChanged = false;
};

// Shows the change window for the editor; true when the host took the new code.
bool ShowVerifyCodeWindow(TVCEdit& Editor);

}  // namespace zelt
