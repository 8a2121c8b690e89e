// The program's broker signed on to a test host with a user's codes and division, in the
// chart's context: #include "support/HostSignOn.h".
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "support/host/TestHost.h"

namespace zelt::test {

inline void SignOnToHost(devserver::TestHost& Host, const std::string& Codes, const std::string& Division) {
    EnsureBroker();
    RPCBrokerV->SetAccessVerifyCodes(Codes);
    RPCBrokerV->LogIn().Division = Division;
    SetBrokerServer("127.0.0.1", Host.Port(), false);
    EXPECT_TRUE(AuthorizedOption("QB ZELT GUI CHART"));
}

}  // namespace zelt::test
