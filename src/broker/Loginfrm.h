// The interactive sign-on: the setup call that fills the sign-on window's status line, what the
// window's OK and Cancel do with the codes typed, and the road through the window as a whole.
#pragma once

#include <string>
#include <vector>

#include "broker/SignonWindows.h"
#include "broker/Trpcb.h"

namespace zelt {

// "YKS SIGNON SETUP" with the scrambled logon identity, or "-35^" and the scrambled security
// phrase when one is set; sets LogIn.DomainName and LogIn.IsProductionAccount.
TSignonSetup SetUpSignOn(TRPCBroker& Broker);
// The road through the sign-on window: setup, the window when it is needed, then the broker
// information and the division. True when the user is signed on.
bool InteractiveSignOn(TRPCBroker& Broker);

enum class TSignonOutcome {
    KeepOpen,     // wrong codes: the boxes are cleared and the user tries again
    SignedOn,     // the window closes with its success mark
    NotSignedOn,  // the window closes without it
};

// The sign-on window's OK: "YKS AV CODE" with the typed codes, then what the reply asks for
// (refusal, a verify-code change, the host's message). Both codes are wiped. Any failure on
// the way closes the window without success, its text kept in LogIn.ErrorText.
TSignonOutcome SubmitSignonCodes(TRPCBroker& Broker, std::string& AccessCode,
                                 std::string& VerifyCode, bool ChangeVerifyCode);
// The sign-on window's Cancel.
void CancelSignon(TRPCBroker& Broker);
// The introduction text of the sign-on window ("YKS INTRO MSG"), lines joined by CR LF.
std::string SignonIntroText(TRPCBroker& Broker);
// The text of the window's "About" command.
std::string SignonAboutText(const TRPCBroker& Broker);

}  // namespace zelt
