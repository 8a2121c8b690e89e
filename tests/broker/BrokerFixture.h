// A broker test over loopback: a scripted sign-on host, a settings store of the test's own and
// brokers pointed at the host that sign on silently unless a test says otherwise.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SignonHost.h"
#include "broker/SignonWindows.h"
#include "broker/Trpcb.h"

namespace zelt::test {

class BrokerFixture : public testing::Test {
protected:
    ~BrokerFixture() override { SetSignonWindows({}); }

    // A broker for the host, signing on with the script's codes.
    std::unique_ptr<TRPCBroker> NewBroker() {
        auto broker = rtl::CreateUnique<TRPCBroker>(nullptr);
        broker->SetServer("127.0.0.1");
        broker->SetListenerPort(FHost.Port());
        broker->SetAccessVerifyCodes("ADA1234;ADA1234!!");
        return broker;
    }
    // A broker that signs on with a hand-off token, again after every reconnect.
    std::unique_ptr<TRPCBroker> NewTokenBroker(const std::string& Token = "T0KEN-42") {
        auto broker = NewBroker();
        broker->SetAccessVerifyCodes({});
        broker->SetKernelLogIn(false);
        broker->LogIn().Mode = lmAppHandle;
        broker->LogIn().LogInHandle = Token;
        return broker;
    }

    TTempRegistry FRegistry;
    TSignonHost FHost;
};

}  // namespace zelt::test
