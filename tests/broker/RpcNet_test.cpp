#include "broker/RpcNet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "broker/Rpcconf1.h"
#include "platform/net/Winsock.h"

namespace zelt {
namespace {

// Puts the real resolver and message handling back after each test.
class ResolveTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetNameResolver({});
        SetResolveMessagePump({});
    }
};

TEST_F(ResolveTest, EmptyNamesAndDottedAddressesNeedNoLookup) {
    int lookups = 0;
    SetNameResolver([&](const std::string&, std::string&) { ++lookups; return 0; });
    EXPECT_EQ(ResolveServerName(""), "No Name to Resolve!");
    EXPECT_EQ(ResolveServerName("10.20.30.40"), "10.20.30.40");
    EXPECT_EQ(lookups, 0);
}

struct LookupCase {
    int code;
    const char* want;
};

TEST_F(ResolveTest, ReportsTheLookupsOutcome) {
    const LookupCase cases[] = {
        {0, "10.1.1.9"},
        {rtl::WSAHOST_NOT_FOUND, "Unknown!"},
        {rtl::WSANO_DATA, "Unknown!"},
        {rtl::WSATRY_AGAIN, "Unknown! Error in GetHostByName"},
        {rtl::WSANO_RECOVERY, "Unknown! Error in GetHostByName"},
    };
    for (const auto& c : cases) {
        SetNameResolver([&](const std::string& name, std::string& address) {
            EXPECT_EQ(name, "lab-server");
            if (c.code == 0) address = "10.1.1.9";
            return c.code;
        });
        EXPECT_EQ(ResolveServerName("lab-server"), c.want) << "code " << c.code;
    }
}

TEST_F(ResolveTest, AResolverThatThrowsCountsAsAFailedLookup) {
    SetNameResolver([](const std::string&, std::string&) -> int {
        throw std::runtime_error("resolver broke");
    });
    EXPECT_EQ(ResolveServerName("lab-server"), "Unknown! Error in GetHostByName");
}

// The lookup runs on another thread while the caller goes on handling messages: the resolver
// here answers only once the caller's message handling has run, and a second lookup asked for
// from that message handling is refused while the first one runs.
TEST_F(ResolveTest, MessagesAreHandledWhileTheLookupRuns) {
    std::atomic<bool> pumped{false};
    std::thread::id resolverThread;
    SetNameResolver([&](const std::string&, std::string& address) {
        resolverThread = std::this_thread::get_id();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!pumped && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
        address = "10.5.5.5";
        return pumped ? 0 : rtl::WSANO_RECOVERY;
    });
    std::string nested;
    SetResolveMessagePump([&] {
        if (pumped) return;
        nested = ResolveServerName("other-server");
        pumped = true;
    });
    EXPECT_EQ(ResolveServerName("lab-server"), "10.5.5.5");
    EXPECT_EQ(nested, "Call in Progress");
    EXPECT_NE(resolverThread, std::this_thread::get_id());
    // once done, the next lookup runs again
    SetResolveMessagePump({});
    EXPECT_EQ(ResolveServerName("lab-server"), "10.5.5.5");
}

TEST_F(ResolveTest, TheSocketLayerResolvesLocalhost) {
    EXPECT_EQ(ResolveServerName("localhost"), "127.0.0.1");
}

struct AddressTextCase {
    const char* text;
    bool isAddress;
};

TEST(ServerAddress, IsIPAddressAcceptsOnlyDigitsAndDots) {
    const AddressTextCase cases[] = {
        {"10.0.0.1", true}, {"", true}, {"999.1", true}, {"...", true},
        {"localhost", false}, {"10.0.0.1 ", false}, {"::1", false}, {"10.0.0.a", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsIPAddress(c.text), c.isAddress) << '"' << c.text << '"';
}

TEST_F(ResolveTest, GetServerIPLooksUpOnlyNames) {
    std::vector<std::string> asked;
    SetNameResolver([&](const std::string& name, std::string& address) {
        asked.push_back(name);
        if (name == "nowhere") return rtl::WSAHOST_NOT_FOUND;
        address = "10.7.7.7";
        return 0;
    });
    EXPECT_EQ(GetServerIP("10.0.0.1"), "10.0.0.1");
    EXPECT_EQ(GetServerIP("lab"), "10.7.7.7");
    EXPECT_EQ(GetServerIP("nowhere"), "Unknown!");
    EXPECT_EQ(asked, (std::vector<std::string>{"lab", "nowhere"}));
}

}  // namespace
}  // namespace zelt
