// Verify-code change rules and the change through the window in force.
#include "broker/VCEdit.h"

#include "broker/EBrokerError.h"
#include "broker/Hash.h"
#include "broker/SignonWindows.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

namespace {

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
    FOldVCSet = true;
    bool changed = false;
    try {
        changed = ChangeVC();
    } catch (...) {
        WipeText(FOldVC);
        FOldVCSet = false;
        throw;
    }
    WipeText(FOldVC);
    FOldVCSet = false;
    return changed;
}

bool TVCEdit::ChangeVC() {
    FConfirmFailCnt = 0;
    try {
        const TSignonWindows& windows = SignonWindows();
        if (!windows.ChangeVerifyCode)
            throw rtl::Exception("This program has no window to change the verify code.");
        return windows.ChangeVerifyCode(*this);
    } catch (const rtl::Exception& error) {
        if (!FRPCBroker) throw;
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
    auto wipeAll = [&] {
        WipeText(oldUpper);
        WipeText(newUpper);
        WipeText(confirmUpper);
    };
    if (oldUpper == newUpper) {
        wipeAll();
        return Refusal("The new code is the same as the current one.", true,
                       TVCEditResult::fcNewCode);
    }
    if (newUpper != confirmUpper) {
        wipeAll();
        ++FConfirmFailCnt;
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
    try {
        CallLiterals(*FRPCBroker, "YKS CVC", {parameter}, lines);
    } catch (...) {
        WipeText(parameter);
        throw;
    }
    WipeText(parameter);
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
        if (!FOldVCSet) help = "Enter your current verify code first.\r\n" + help;
        FHelp = help;
        FHelpLoaded = true;
    }
    return FHelp;
}

}  // namespace zelt
