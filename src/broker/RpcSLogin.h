// Signing on without the sign-on window: with given codes or a hand-off token, and starting
// another program that signs on with a hand-off token of this session.
#pragma once

#include <cstdint>
#include <string>

#include "broker/Trpcb.h"

namespace zelt {

// The silent road; any failure makes it answer false quietly, with LogIn.ErrorText saying why.
bool SilentLogIn(TRPCBroker& SLBroker);
// "YKS AV CODE" with LogIn's access and verify codes, scrambled.
bool ValidAVCodes(TRPCBroker& SLBroker);
// "YKS AV CODE" with LogIn's hand-off token, as it is.
bool ValidAppHandle(TRPCBroker& SLBroker);
// A platform logon token never signs on.
bool ValidNTToken(TRPCBroker& SLBroker);
// Fills the broker's User from "YKS GET USER INFO"; errors are ignored.
void GetUserInfo(TRPCBroker& ConnectedBroker);

// Starts the program of CommandLine (program, then arguments, split at blanks outside double
// quotes). With a broker, " s=" server, " p=" port, " h=" a new hand-off token and " d=" the
// user's division are added. WindowState is the platform's show state; it is not used here.
// False when the program could not be started.
bool StartProgSLogin(const std::string& ProgLine, TRPCBroker* ConnectedBroker, int WindowState = 1);
// The process the last StartProgSLogin started, 0 before any.
extern int64_t StartProgProcessId;

}  // namespace zelt
