// Verify-code change rules and the change through the window in force.
#include "broker/VCEdit.h"

#include "broker/EBrokerError.h"
#include "broker/Hash.h"
#include "broker/SignonWindows.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

// Takes a verify-code change from the typed boxes to the host and shows the outcome. The window's
// OK handler hands the three codes to TVCEdit::Submit, which applies the local rules first and
// asks the host only when they pass. Submit answers with a TVCEditResult that tells the window
// what to show, which boxes to empty and where the focus goes; the window closes with OK only when
// Changed is set. The known old code, the mismatch count and the loaded help text live in the
// editor, which the window holds by reference, so the editor must outlive it.
TVCEditResult Refusal(const std::string& Reason, bool ClearNew, TVCEditResult::TFocus Focus) {
    TVCEditResult result;
    result.Message = "Your VERIFY code was not changed.\r" + Reason + "\r";
    result.ClearNewCode = ClearNew;
    result.ClearConfirmCode = true;
    result.Focus = Focus;
    return result;
}

}  // namespace

TVCEdit::TVCEdit(rtl::TComponent* AOwner, TRPCBroker* InBroker)
    : rtl::TComponent(AOwner), FRPCBroker(InBroker) {}

TVCEdit::~TVCEdit() { WipeText(FOldVC); }

bool TVCEdit::ChangeVCKnowOldVC(const std::string& strOldVC) {
    FOldVC = strOldVC;
    // A flag of its own marks the old code as known, so the text is not tested for emptiness to
    // find out.
    FOldVCSet = true;
    // Runs on return and on an exception alike, so the old code is forgotten however ChangeVC
    // ends.
    rtl::TScopeExit forget([&] {
        WipeText(FOldVC);
        FOldVCSet = false;
    });
    return ChangeVC();
}

bool TVCEdit::ChangeVC() {
    // Each opening of the window starts with the full number of confirmation tries.
    FConfirmFailCnt = 0;
    try {
        return ShowVerifyCodeChange(*this);
    } catch (const rtl::Exception& error) {
        // With no broker there is nowhere to record the error, so it goes on to the caller.
        if (!FRPCBroker) throw;
        // Recorded before the handler runs or the error is rethrown, so the broker already holds
        // the message by then. A handler takes precedence over semRaise; with neither, the caller
        // just gets false, the same answer as for a cancelled change.
        FRPCBroker->SetRPCBError(error.Message());
        if (FRPCBroker->OnRPCBFailure) {
            FRPCBroker->OnRPCBFailure(FRPCBroker);
        } else if (FRPCBroker->ShowErrorMsgs() == semRaise) {
            throw;
        }
        return false;
    }
}

TVCEditResult TVCEdit::Submit(const std::string& OldCode, const std::string& NewCode,
                              const std::string& ConfirmCode) {
    // Codes go to the host in capitals, so codes that differ only in case are the same code.
    std::string oldUpper = rtl::UpperCase(OldCode);
    std::string newUpper = rtl::UpperCase(NewCode);
    std::string confirmUpper = rtl::UpperCase(ConfirmCode);
    // Every return or throw ahead of the scrambling has to call this, as the capitalised copies
    // are separate from the strings the caller wipes.
    auto wipeAll = [&] {
        WipeText(oldUpper);
        WipeText(newUpper);
        WipeText(confirmUpper);
    };
    // Tested before the confirmation, so "abc1" changed to "ABC1" is refused here whatever was
    // confirmed, and the mismatch count stays as it was.
    if (oldUpper == newUpper) {
        wipeAll();
        return Refusal("The new code is the same as the current one.", true,
                       TVCEditResult::fcNewCode);
    }
    if (newUpper != confirmUpper) {
        wipeAll();
        ++FConfirmFailCnt;
        // With a limit of 3, mismatches 1 to 3 keep the new code and empty only the confirmation;
        // the 4th empties both and sends the user back to the new code.
        if (FConfirmFailCnt <= MAX_CONFIRM_FAIL)
            return Refusal("The confirmation code does not match.  Try again.", false,
                           TVCEditResult::fcConfirmCode);
        return Refusal("The confirmation code does not match.", true, TVCEditResult::fcNewCode);
    }
    if (!FRPCBroker) {
        wipeAll();
        throw rtl::Exception("The verify code change has no broker.");
    }
    std::string parameter = ScrambleAndWipe(oldUpper) + "^" + ScrambleAndWipe(newUpper) + "^" +
                            ScrambleAndWipe(confirmUpper);
    rtl::TStringList lines;
    {
        // The inner block ends before the reply is read, so the parameter is wiped by then, and
        // also when the call throws.
        rtl::TScopeExit wipe([&] { WipeText(parameter); });
        CallLiterals(*FRPCBroker, "YKS CVC", {parameter}, lines);
    }
    // Only "0" on the first line means success; otherwise the second line is shown as the host's
    // reason.
    if (LineOf(lines, 0) == "0") {
        TVCEditResult result;
        result.Changed = true;
        result.Message = "Your VERIFY CODE has been changed";
        return result;
    }
    return Refusal(LineOf(lines, 1), true, TVCEditResult::fcNewCode);
}

std::string TVCEdit::HelpText() {
    if (!FHelpLoaded) {
        std::string help;
        if (FRPCBroker) {
            rtl::TStringList lines;
            CallLiterals(*FRPCBroker, "YKS AV HELP", {}, lines);
            help = LineOf(lines, 0);
        }
        help = "Enter a new verify code and then confirm it.\r\r" + help;
        // Put in front last, so this line comes first in the finished text.
        if (!FOldVCSet) help = "Enter your current verify code first.\r\n" + help;
        FHelp = help;
        // Set only after the call has returned: if it throws, the next request for help asks the
        // host again.
        FHelpLoaded = true;
    }
    return FHelp;
}

// ---- The window

TfrmVCEdit::TfrmVCEdit(rtl::TComponent* AOwner, TVCEdit& Editor)
    : ui::TForm(AOwner), FEditor(Editor) {
    SetName("frmVCEdit");
    SetCaption("Change OSTREL Verify Code");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetFormStyle(ui::fsStayOnTop);
    SetClientSize(340, 150);
    auto row = [this](const char* labelName, const char* caption, const char* editName,
                      int top, ui::TLabel*& label) {
        label = rtl::Create<ui::TLabel>(this);
        label->SetName(labelName);
        label->SetParent(this);
        label->SetCaption(caption);
        label->SetBounds(8, top + 4, 150, 16);
        auto* edit = rtl::Create<ui::TEdit>(this);
        edit->SetName(editName);
        edit->SetParent(this);
        edit->SetBounds(170, top, 160, 24);
        edit->SetPasswordChar(U'*');
        edit->OnChange = [this](rtl::TObject*) { UpdateDefault(); };
        return edit;
    };
    edtOldVC = row("lblOldVC", "&Old verify code:", "edtOldVC", 8, lblOldVC);
    edtNewVC = row("lblNewVC", "&New verify code:", "edtNewVC", 40, lblNewVC);
    edtConfirmVC = row("lblConfirmVC", "Con&firm new verify code:", "edtConfirmVC", 72, lblConfirmVC);
    // Replaces the handler that row() installed, so it must call UpdateDefault itself.
    edtNewVC->OnChange = [this](rtl::TObject*) {
        FNewCodeChanged = true;
        UpdateDefault();
    };
    // Leaving the new-code box after changing it counts the mismatches from 0 again.
    edtNewVC->OnExit = [this](rtl::TObject*) {
        if (FNewCodeChanged) FEditor.NewCodeChanged();
        FNewCodeChanged = false;
    };
    auto button = [this](const char* name, const char* caption, int left) {
        auto* b = rtl::Create<ui::TButton>(this);
        b->SetName(name);
        b->SetParent(this);
        b->SetCaption(caption);
        b->SetBounds(left, 114, 75, 25);
        return b;
    };
    btnOK = button("btnOK", "&OK", 94);
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };
    btnCancel = button("btnCancel", "&Cancel", 175);
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);
    btnHelp = button("btnHelp", "&Help", 256);
    btnHelp->OnClick = [this](rtl::TObject*) { ui::ShowMessage(FEditor.HelpText()); };

    // Done after the buttons are made, because a text change handler runs UpdateDefault, which
    // uses btnOK.
    if (FEditor.OldVCSet()) {
        edtOldVC->SetText(FEditor.OldVC());
        edtOldVC->SetColor(ui::clBtnFace);
        edtOldVC->SetEnabled(false);
    }
    FNewCodeChanged = false;
    // The focus waits for OnShow, and CanFocus is asked first, as a control that is not yet
    // visible cannot take it.
    OnShow = [this](rtl::TObject*) {
        ui::TEdit* first = FEditor.OldVCSet() ? edtNewVC : edtOldVC;
        if (first->CanFocus()) first->SetFocus();
    };
}

// Empties the boxes on every way out, Cancel included.
TfrmVCEdit::~TfrmVCEdit() { ClearCodes(); }

void TfrmVCEdit::ClearCodes() {
    edtOldVC->Clear();
    edtNewVC->Clear();
    edtConfirmVC->Clear();
}

// Governs only whether Enter presses OK; the button stays enabled, so a click can still submit an
// empty box.
void TfrmVCEdit::UpdateDefault() {
    btnOK->SetDefault(!edtOldVC->Text().empty() && !edtNewVC->Text().empty() &&
                      !edtConfirmVC->Text().empty());
}

void TfrmVCEdit::btnOKClick() {
    std::string oldCode = edtOldVC->Text();
    std::string newCode = edtNewVC->Text();
    std::string confirmCode = edtConfirmVC->Text();
    // a new code typed and confirmed in one go counts as a change of the new code
    if (FNewCodeChanged) FEditor.NewCodeChanged();
    // Cleared so that leaving the box later does not restart the count; retyping only the
    // confirmation keeps adding to it.
    FNewCodeChanged = false;
    TVCEditResult result = FEditor.Submit(oldCode, newCode, confirmCode);
    WipeText(oldCode);
    WipeText(newCode);
    WipeText(confirmCode);
    ui::ShowMessage(result.Message);
    if (result.Changed) {
        ClearCodes();
        SetModalResult(ui::mrOk);
        return;
    }
    if (result.ClearNewCode) edtNewVC->Clear();
    if (result.ClearConfirmCode) edtConfirmVC->Clear();
    // Emptying the new-code box may run its OnChange and set the flag; only what the user types
    // next should count as a change.
    FNewCodeChanged = false;
    // fcNone maps to a null pointer, which leaves the focus where it is.
    ui::TEdit* focus = result.Focus == TVCEditResult::fcNewCode       ? edtNewVC
                       : result.Focus == TVCEditResult::fcConfirmCode ? edtConfirmVC
                                                                      : nullptr;
    if (focus && focus->CanFocus()) focus->SetFocus();
}

bool ShowVerifyCodeWindow(TVCEdit& Editor) {
    ui::TCustomForm* previousActive = ui::Screen ? ui::Screen->ActiveForm() : nullptr;
    // Made without an owner, so the unique_ptr alone frees it.
    std::unique_ptr<TfrmVCEdit> form = rtl::CreateUnique<TfrmVCEdit>(nullptr, Editor);
    form->BringToFront();
    bool changed = form->ShowModal() == ui::mrOk;
    // The form is destroyed before the earlier one is brought forward, and its modal result has
    // been read by then.
    form.reset();
    if (previousActive) previousActive->BringToFront();
    return changed;
}

}  // namespace zelt
