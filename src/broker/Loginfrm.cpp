// The interactive sign-on road and the sign-on window's logic.
#include "broker/Loginfrm.h"

#include "broker/Hash.h"
#include "broker/QvzSid.h"
#include "broker/SelDiv.h"
#include "broker/VCEdit.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

TSignonSetup SetUpSignOn(TRPCBroker& Broker) {
    std::string identity;
    if (!Broker.SecurityPhrase().empty())
        identity = "-35^" + Encrypt(Broker.SecurityPhrase());
    else
        identity = Encrypt(GetNTLogonSid());
    rtl::TStringList lines;
    Broker.SetRPCBError({});
    CallLiterals(Broker, "YKS SIGNON SETUP", {identity}, lines);
    TSignonSetup setup;
    setup.Server = rtl::Trim(LineOf(lines, 0));
    setup.Volume = rtl::Trim(LineOf(lines, 1));
    setup.UCI = rtl::Trim(LineOf(lines, 2));
    setup.Port = rtl::Trim(LineOf(lines, 3));
    setup.WindowNeeded = !Broker.RPCBError().empty() || lines.Count() < 6 || lines[5] != "1";
    TOstrelLogin& logIn = Broker.LogIn();
    logIn.DomainName.clear();
    logIn.IsProductionAccount = false;
    if (lines.Count() > 7) {
        logIn.DomainName = lines[6];
        logIn.IsProductionAccount = lines[7] == "1";
    }
    return setup;
}

bool InteractiveSignOn(TRPCBroker& Broker) {
    CCOWToken.clear();
    TSignonSetup setup = SetUpSignOn(Broker);
    bool signedOn = !setup.WindowNeeded;
    if (setup.WindowNeeded && !setup.Server.empty()) {
        if (SignonWindows().SignOn)
            signedOn = SignonWindows().SignOn(Broker, setup);
        else
            Broker.LogIn().ErrorText = "This program has no sign-on window.";
    }
    if (signedOn) {
        GetBrokerInfo(Broker);
        if (!ChooseDiv("", Broker)) {
            signedOn = false;
            // a division the host refused keeps that reason
            if (Broker.LogIn().ErrorText != "Invalid Division")
                Broker.LogIn().ErrorText = "Failed to select Division";
        }
    }
    ShowApplicationAndFocusOK();
    return signedOn;
}

namespace {

bool ChangeVerifyCodeFor(TRPCBroker& Broker, const std::string& OldCode) {
    TVCEdit editor(nullptr, &Broker);
    bool changed = editor.ChangeVCKnowOldVC(OldCode);
    if (changed) Broker.User().VerifyCodeChngd = true;
    return changed;
}

TSignonOutcome Submit(TRPCBroker& Broker, const std::string& AccessCode,
                      const std::string& VerifyCode, bool ChangeVerifyCode) {
    std::string codes = AccessCode + ";" + VerifyCode;
    std::string scrambled = ScrambleAndWipe(codes);
    rtl::TStringList lines;
    CallLiterals(Broker, "YKS AV CODE", {scrambled}, lines);
    WipeText(scrambled);
    TOstrelLogin& logIn = Broker.LogIn();
    const std::string message = LineOf(lines, 3);
    if (LineOf(lines, 1) == "1") {
        RPCBShowErrMsg(message);
        logIn.ErrorText = message;
        return TSignonOutcome::NotSignedOn;
    }
    if (LineOf(lines, 2) == "1") {
        ShowBrokerMessage("You must change your VERIFY CODE at this time.", true);
        if (ChangeVerifyCodeFor(Broker, VerifyCode)) return TSignonOutcome::SignedOn;
        logIn.ErrorText = "Expired Verify Code";
        return TSignonOutcome::NotSignedOn;
    }
    // Only a user's entry number signs on; "0", an empty reply or anything else means try again.
    if (!IsValidRUR(LineOf(lines, 0))) {
        RPCBShowErrMsg(message.empty() ? std::string("Invalid Access/Verify Codes") : message);
        return TSignonOutcome::KeepOpen;
    }
    logIn.RUR = LineOf(lines, 0);
    if (ChangeVerifyCode) ChangeVerifyCodeFor(Broker, VerifyCode);
    if (lines.Count() > 5 && lines[5] != "0") {
        int count = rtl::StrToIntDef(rtl::Trim(lines[5]), 0);
        std::vector<std::string> messageLines;
        // the count is the host's word; only the lines that came are shown
        for (int i = 6; i <= 5 + count && i < lines.Count(); ++i) messageLines.push_back(lines[i]);
        if (!messageLines.empty() && SignonWindows().SignonMessage)
            SignonWindows().SignonMessage(messageLines);
    }
    return TSignonOutcome::SignedOn;
}

}  // namespace

TSignonOutcome SubmitSignonCodes(TRPCBroker& Broker, std::string& AccessCode,
                                 std::string& VerifyCode, bool ChangeVerifyCode) {
    TSignonOutcome outcome = TSignonOutcome::NotSignedOn;
    try {
        outcome = Submit(Broker, AccessCode, VerifyCode, ChangeVerifyCode);
    } catch (const std::exception& error) {
        Broker.LogIn().ErrorText = error.what();
        outcome = TSignonOutcome::NotSignedOn;
    }
    WipeText(AccessCode);
    WipeText(VerifyCode);
    return outcome;
}

void CancelSignon(TRPCBroker& Broker) {
    Broker.LogIn().ErrorText = "User Cancelled Login Process";
}

std::string SignonIntroText(TRPCBroker& Broker) {
    rtl::TStringList lines;
    CallLiterals(Broker, "YKS INTRO MSG", {}, lines);
    std::string text;
    for (int i = 0; i < lines.Count(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    return text;
}

std::string SignonAboutText(const TRPCBroker& Broker) {
    return "RPCBroker Version is " + Broker.BrokerVersion();
}

}  // namespace zelt
