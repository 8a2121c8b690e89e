/*
 * Exercises TRegistry, which keeps keys and values in settings files such as user.ini, each test
 * in a scratch folder of its own. The fixture points the registry at that folder and collects the
 * notices meant for the user. Several tests write through one TRegistry, close the key and read
 * through another, so the values do not come from the object that wrote them. The last three put
 * something unusable in the place of the folder or file and check both what is left on disk and
 * what is told.
 */
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using rtl::TRegistry;

// The folder is a member, so it exists before SetUp and is removed only after TearDown.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        rtl::SetRegistryFolder(folder.String());
        rtl::SetRegistryNotice([this](const std::string& Text) { notices.push_back(Text); });
    }
    void TearDown() override {
        // The notice function holds a pointer to this fixture, so it must be taken out before the
        // fixture is destroyed. The folder is reset for the same reason.
        rtl::SetRegistryNotice(nullptr);
        rtl::SetRegistryFolder("");
    }
    zelt::test::TScratchFolder folder{"zelt-registry"};
    std::vector<std::string> notices;
};

// What a damaged disk or a stray copy leaves: bytes that are no settings file at all.
std::string RandomBytes(size_t Size, unsigned Seed) {
    // The standard fixes the sequence of mt19937 for a given seed, so every run sees the same
    // bytes and a failure can be repeated.
    std::mt19937 random(Seed);
    std::string bytes(Size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

std::string Contents(const fs::path& File) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as empty.
    std::ifstream in(File, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Contains(const std::string& Text, const std::string& Part) { return Text.find(Part) != std::string::npos; }

// Names keep the case they were written in but are found in any case. Commas, slashes and
// backslashes in a value name belong to the name and do not open a subkey.
TEST_F(RegistryTest, ValuesSurviveAndAreFoundWithoutCase) {
    {
        TRegistry reg(rtl::HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey("Software\\Ostrel\\Broker\\Servers", true));
        reg.WriteString("BROKERSERVER,9200", "10.0.0.5");
        reg.WriteString("demo/host\\two", "x");
        reg.WriteInteger("Count", 42);
        reg.CloseKey();
    }
    // Made without a root, it must find what was written under HKEY_CURRENT_USER.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\software\\OSTREL\\broker\\servers"));
    EXPECT_EQ(reg.ReadString("brokerserver,9200"), "10.0.0.5");
    EXPECT_EQ(reg.ReadString("demo/host\\two"), "x");
    EXPECT_EQ(reg.ReadInteger("count"), 42);
    EXPECT_EQ(reg.ReadString("missing"), "");
    auto names = reg.GetValueNames();
    // Sorted first, so the test does not depend on the order in which names are returned.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"BROKERSERVER,9200", "Count", "demo/host\\two"}));
    // The path comes back as it was first created, without the leading backslash and the other
    // letter case used to open it here.
    EXPECT_EQ(reg.CurrentPath(), "Software\\Ostrel\\Broker\\Servers");
}

TEST_F(RegistryTest, AnEmptyKeyExistsAndMissingKeysDoNotOpen) {
    TRegistry reg;
    // Without the create flag a missing key gives false, not an exception.
    EXPECT_FALSE(reg.OpenKey("Ostrel\\Signon", false));
    ASSERT_TRUE(reg.OpenKey("Ostrel\\Signon", true));
    reg.CloseKey();
    TRegistry again;
    EXPECT_TRUE(again.KeyExists("Ostrel\\Signon"));
    // Creating the inner key made its parent as well.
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
    // The value is already gone, so deleting it again answers false.
    EXPECT_FALSE(reg.DeleteValue("one"));
    EXPECT_FALSE(reg.ValueExists("one"));
    EXPECT_TRUE(reg.ValueExists("two"));
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey("A", false));
    EXPECT_EQ(reg.GetKeyNames(), std::vector<std::string>{"B"});
    // The name is relative to the open key and ignores case: b under A removes A\B, while A itself
    // stays.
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
    // A key opened for reading refuses at the write itself, not later at CloseKey.
    EXPECT_THROW(reg.WriteString("Server", "x"), rtl::ERegistryException);
    EXPECT_THROW(reg.ReadInteger("ListenerPort"), rtl::ERegistryException);
    // A missing integer raises, unlike ReadString, which gives empty text for a missing value.
    EXPECT_THROW(reg.ReadInteger("Missing"), rtl::ERegistryException);
}

TEST_F(RegistryTest, UserAndMachineStoresAreSeparate) {
    {
        TRegistry machine(rtl::HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(machine.OpenKey("Software\\Ostrel\\Broker\\Servers", true));
        machine.WriteString("SITE,9200", "");
        machine.CloseKey();
    }
    // Only the machine's store was written, so the same path must stay unknown in the user's.
    EXPECT_FALSE(TRegistry(rtl::HKEY_CURRENT_USER).KeyExists("Software\\Ostrel\\Broker\\Servers"));
    EXPECT_TRUE(TRegistry(rtl::HKEY_LOCAL_MACHINE).KeyExists("Software\\Ostrel\\Broker\\Servers"));
}

TEST_F(RegistryTest, AFailedWriteIsReportedAndToldOnce) {
    // A plain file stands where the folder should be, so no user.ini can be created under it.
    std::ofstream(folder / "blocker") << "not a folder";
    rtl::SetRegistryFolder((folder / "blocker").string());
    for (int i = 0; i < 2; ++i) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Ostrel\\Broker", true));
        reg.WriteString("Server", "x");
        // Saving happens on closing, so the failure shows here and not at WriteString. Both passes
        // raise, yet only one notice is given.
        EXPECT_THROW(reg.CloseKey(), rtl::ERegistryException);
    }
    // An ASSERT, because the next line reads notices[0].
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(Contains(notices[0], "The settings could not be saved in " + (folder / "blocker" / "user.ini").string()))
        << notices[0];
}

TEST_F(RegistryTest, ADamagedFileIsKeptBesideTheNewOneAndTheDefaultsHold) {
    const fs::path file = folder / "user.ini";
    const std::string damaged = RandomBytes(600 * 1024, 7);
    // Written before the first TRegistry is used, so the first read meets the damaged file.
    std::ofstream(file, std::ios::binary) << damaged;
    {
        TRegistry reg;
        EXPECT_FALSE(reg.KeyExists("Ostrel\\Broker")) << "nothing read from the damaged file";
        ASSERT_TRUE(reg.OpenKey("Ostrel\\Broker", true));
        EXPECT_EQ(reg.ReadString("Server"), "");
        reg.WriteString("Server", "10.0.0.5");
        // The damaged file was moved aside, so saving goes through and makes a new one.
        EXPECT_NO_THROW(reg.CloseKey());
    }
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(Contains(notices[0], "The settings file " + file.string() + " is damaged")) << notices[0];
    EXPECT_TRUE(Contains(notices[0], "kept as " + file.string() + ".damaged")) << notices[0];
    EXPECT_TRUE(Contains(notices[0], "default settings")) << notices[0];
    EXPECT_EQ(Contents(folder / "user.ini.damaged"), damaged) << "kept byte for byte";
    TRegistry again;
    ASSERT_TRUE(again.OpenKeyReadOnly("Ostrel\\Broker"));
    EXPECT_EQ(again.ReadString("Server"), "10.0.0.5") << "the new file holds what was written";

    // damaged again: the first copy stays, the second goes beside it
    const std::string second = RandomBytes(700 * 1024, 8);
    std::ofstream(file, std::ios::binary) << second;
    EXPECT_FALSE(TRegistry().KeyExists("Ostrel\\Broker"));
    EXPECT_EQ(Contents(folder / "user.ini.damaged"), damaged);
    EXPECT_EQ(Contents(folder / "user.ini.damaged-2"), second);
    // One notice for each damaged file, not for each access.
    EXPECT_EQ(notices.size(), 2u);
}

TEST_F(RegistryTest, AFileThatCannotBeReadIsLeftAloneAndNothingIsSavedOverIt) {
    // a folder where the file should be: it can be neither read nor renamed over
    const fs::path file = folder / "user.ini";
    fs::create_directory(file);
    // The second pass must read empty text again, which shows that the first pass's write was not
    // kept.
    for (int i = 0; i < 2; ++i) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Ostrel\\Broker", true));
        EXPECT_EQ(reg.ReadString("Server"), "");
        reg.WriteString("Server", "x");
        // Here closing stays silent although nothing is saved, whereas a folder that cannot be
        // written to raises each time.
        EXPECT_NO_THROW(reg.CloseKey()) << "told once, not raised at every write";
    }
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(Contains(notices[0], "The settings file " + file.string() + " could not be read")) << notices[0];
    EXPECT_TRUE(Contains(notices[0], "no settings are saved")) << notices[0];
    EXPECT_TRUE(fs::is_directory(file));
    // Still a folder and still empty: nothing was moved aside, replaced or written into it.
    EXPECT_TRUE(fs::is_empty(file));
}

}  // namespace
