#include "platform/registry/Registry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using rtl::TRegistry;

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        rtl::SetRegistryFolder(folder.String());
    }
    void TearDown() override {
        rtl::SetRegistryFolder("");
    }
    zelt::test::TScratchFolder folder{"zelt-registry"};
};

TEST_F(RegistryTest, ValuesSurviveAndAreFoundWithoutCase) {
    {
        TRegistry reg(rtl::HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey("Software\\Ostrel\\Broker\\Servers", true));
        reg.WriteString("BROKERSERVER,9200", "10.0.0.5");
        reg.WriteString("demo/host\\two", "x");
        reg.WriteInteger("Count", 42);
        reg.CloseKey();
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\software\\OSTREL\\broker\\servers"));
    EXPECT_EQ(reg.ReadString("brokerserver,9200"), "10.0.0.5");
    EXPECT_EQ(reg.ReadString("demo/host\\two"), "x");
    EXPECT_EQ(reg.ReadInteger("count"), 42);
    EXPECT_EQ(reg.ReadString("missing"), "");
    auto names = reg.GetValueNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"BROKERSERVER,9200", "Count", "demo/host\\two"}));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Ostrel\\Broker\\Servers");
}

TEST_F(RegistryTest, AnEmptyKeyExistsAndMissingKeysDoNotOpen) {
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey("Ostrel\\Signon", false));
    ASSERT_TRUE(reg.OpenKey("Ostrel\\Signon", true));
    reg.CloseKey();
    TRegistry again;
    EXPECT_TRUE(again.KeyExists("Ostrel\\Signon"));
    EXPECT_TRUE(again.KeyExists("Ostrel"));
    ASSERT_TRUE(again.OpenKeyReadOnly("Ostrel\\Signon"));
    EXPECT_TRUE(again.GetValueNames().empty());
    EXPECT_EQ(again.GetKeyNames(), std::vector<std::string>{});
}

TEST_F(RegistryTest, DeletingKeysAndValues) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("A\\B", true));
    reg.WriteString("one", "1");
    reg.WriteString("two", "2");
    EXPECT_TRUE(reg.DeleteValue("ONE"));
    EXPECT_FALSE(reg.DeleteValue("one"));
    EXPECT_FALSE(reg.ValueExists("one"));
    EXPECT_TRUE(reg.ValueExists("two"));
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey("A", false));
    EXPECT_EQ(reg.GetKeyNames(), std::vector<std::string>{"B"});
    EXPECT_TRUE(reg.DeleteKey("b"));
    reg.CloseKey();
    EXPECT_FALSE(TRegistry().KeyExists("A\\B"));
    EXPECT_TRUE(TRegistry().KeyExists("A"));
}

TEST_F(RegistryTest, ReadOnlyKeysRefuseWritesAndBadIntegersRaise) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Ostrel\\Broker", true));
        reg.WriteString("ListenerPort", "nine");
        reg.CloseKey();
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("Ostrel\\Broker"));
    EXPECT_THROW(reg.WriteString("Server", "x"), rtl::ERegistryException);
    EXPECT_THROW(reg.ReadInteger("ListenerPort"), rtl::ERegistryException);
    EXPECT_THROW(reg.ReadInteger("Missing"), rtl::ERegistryException);
}

TEST_F(RegistryTest, UserAndMachineStoresAreSeparate) {
    {
        TRegistry machine(rtl::HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(machine.OpenKey("Software\\Ostrel\\Broker\\Servers", true));
        machine.WriteString("SITE,9200", "");
        machine.CloseKey();
    }
    EXPECT_FALSE(TRegistry(rtl::HKEY_CURRENT_USER).KeyExists("Software\\Ostrel\\Broker\\Servers"));
    EXPECT_TRUE(TRegistry(rtl::HKEY_LOCAL_MACHINE).KeyExists("Software\\Ostrel\\Broker\\Servers"));
}

TEST_F(RegistryTest, AFailedWriteIsReported) {
    std::ofstream(folder / "blocker") << "not a folder";
    rtl::SetRegistryFolder((folder / "blocker").string());
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Ostrel\\Broker", true));
    reg.WriteString("Server", "x");
    EXPECT_THROW(reg.CloseKey(), rtl::ERegistryException);
}

}  // namespace
