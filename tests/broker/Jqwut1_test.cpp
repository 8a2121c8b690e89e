// Registry helpers over a settings store of the test's own, and the shared-context items.
#include <gtest/gtest.h>

#include "SignonHost.h"
#include "broker/Jqwut1.h"
#include "platform/context/ContextManager.h"

namespace zelt::test {
namespace {

TEST(RegistryHelpers, ReadWriteDeleteAndDefaults) {
    TTempRegistry registry;
    const rtl::HKEY user = rtl::HKEY_CURRENT_USER;
    EXPECT_EQ(ReadRegData(user, "Ostrel\\Broker", "Server"), "");  // no key yet
    WriteRegData(user, "Ostrel\\Broker", "Server", "chart.ostrel.test");
    EXPECT_EQ(ReadRegData(user, "ostrel\\broker", "server"), "chart.ostrel.test");
    EXPECT_EQ(ReadRegDataDefault(user, "Ostrel\\Broker", "Server", "BROKERSERVER"),
              "chart.ostrel.test");
    DeleteRegData(user, "Ostrel\\Broker", "Server");
    EXPECT_EQ(ReadRegData(user, "Ostrel\\Broker", "Server"), "");
    EXPECT_EQ(ReadRegDataDefault(user, "Ostrel\\Broker", "Server", "BROKERSERVER"), "BROKERSERVER");
    EXPECT_EQ(ReadRegData(user, "Ostrel\\Broker", "Server"), "BROKERSERVER");  // written back
    DeleteRegData(user, "Ostrel\\Missing", "Server");  // nothing to delete is no error
    EXPECT_EQ(Iff(true, "a", "b"), "a");
    EXPECT_EQ(Iff(false, "a", "b"), "b");
}

TEST(ContextItems, NamesIgnoreCaseAndValuesReplace) {
    rtl::TContextItemCollection items;
    items.SetValue("user.id.logon.ostrelname", "MOSS,ADA");
    items.SetValue("User.Id.Logon.OstrelName", "MOSS,A");
    items.SetValue("user.co.name", "");
    EXPECT_EQ(items.Count(), 2);
    EXPECT_EQ(items.ValueOf("USER.ID.LOGON.OSTRELNAME"), "MOSS,A");
    EXPECT_TRUE(items.Present("user.co.name"));
    EXPECT_FALSE(items.Present("user.id.logon.qpid"));
    EXPECT_EQ(items.ValueOf("user.id.logon.qpid"), "");
}

TEST(ContextItems, TheNullManagerHoldsNothing) {
    std::unique_ptr<rtl::IContextManager> manager = rtl::NewContextManager();
    manager->Run("BrokerLoginModule#", "pass", true, "*");
    rtl::TContextItemCollection items;
    items.SetValue("user.co.name", "MOSS,ADA");
    manager->StartContextChange();
    manager->SetContext(items);
    manager->EndContextChange(true);
    EXPECT_EQ(manager->CurrentContext().Count(), 0);
}

}  // namespace
}  // namespace zelt::test
