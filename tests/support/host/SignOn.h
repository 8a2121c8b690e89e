// The program's broker signed on to a test host with a user's codes and division, in the chart's
// context, for benchmarks and tests alike: #include "support/host/SignOn.h" (tests take
// support/HostSignOn.h, which checks the answer).
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "session/uCore.h"
#include "support/host/TestHost.h"

namespace zelt::test {

// Whether the chart's context was granted.
inline bool SignedOnToHost(devserver::TestHost& Host, const std::string& Codes, const std::string& Division) {
    EnsureBroker();
    RPCBrokerV->SetAccessVerifyCodes(Codes);
    RPCBrokerV->LogIn().Division = Division;
    SetBrokerServer("127.0.0.1", Host.Port(), false);
    return AuthorizedOption("QB ZELT GUI CHART");
}

// Signed on as the demo physician in the second division with the patient of DFN open and an
// encounter at Location where the physician is the provider, as a benchmark's chart starts;
// whether the chart's context was granted.
inline bool SignedOnWithPatient(devserver::TestHost& Host, const std::string& DFN, int Location) {
    const bool granted = SignedOnToHost(Host, "tallis12;maren.1201", "610");
    User = std::make_unique<TUser>();
    Patient = std::make_unique<TPatient>();
    Patient->SetDFN(DFN);
    Encounter = std::make_unique<TEncounter>();
    Encounter->SetLocation(Location);
    Encounter->SetProvider(1201);
    return granted;
}

// For a host that lives until the program exits (a benchmark's): the session's objects and the
// call layer go first at exit, which the order of static destruction would otherwise reverse.
inline void EndSessionAtExit() {
    std::atexit([] {
        Patient.reset();
        Encounter.reset();
        Changes.reset();
        User.reset();
        FinalizeCallLayer();
    });
}

}  // namespace zelt::test
