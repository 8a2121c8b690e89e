// The system helpers of the shared utilities: version values, folders, processes, hex texts.
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uTokenTools.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/shell/Shell.h"
#include "support/ScratchFolder.h"

using namespace zelt;
using zelt::test::TScratchFolder;

namespace {

// Hands out whatever entries the test put in List, so that the process checks do not depend on
// what runs on the machine.
class TFakeTable : public rtl::IProcessTable {
public:
    std::vector<rtl::TProcessEntry> Processes() const override { return List; }
    std::vector<rtl::TProcessEntry> List;
};

// Machine settings in a folder of the test's own, and a process table the test fills.
class SystemFixture : public ::testing::Test {
protected:
    // The registry folder and the process table are process-wide settings, so both must be
    // replaced before a test calls the helpers.
    void SetUp() override {
        rtl::SetRegistryFolder(folder.String());
        rtl::SetProcessTable(&table);
    }
    // Detaches both settings while table and folder still exist; gtest runs TearDown before it
    // destroys the fixture, so no pointer to a dead table stays behind.
    void TearDown() override {
        rtl::SetProcessTable(nullptr);
        rtl::SetRegistryFolder("");
    }
    // Writes below the local machine root, the one the tested settings are read from. ASSERT_TRUE
    // returns from this helper alone, so after a failed open the test goes on without the value.
    void SetMachineValue(const std::string& name, const std::string& value) {
        rtl::TRegistry registry(rtl::HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.OpenKey("Software\\Ostrel\\ZELT", true));
        registry.WriteString(name, value);
        registry.CloseKey();
    }
    void SetUserValue(const std::string& name, const std::string& value) {
        rtl::TRegistry registry(rtl::HKEY_CURRENT_USER);
        ASSERT_TRUE(registry.OpenKey("Software\\Ostrel\\ZELT", true));
        registry.WriteString(name, value);
        registry.CloseKey();
    }
    TScratchFolder folder{"zelt_foundation_settings"};
    TFakeTable table;
};

// An entry can match by its name, its full path, the file name of that path, or the first command
// word, whole or without its folder. Entry 11 is found as orca by its name and as python3 by the
// file part of its command word. Part of a name is no match: bas does not find bash.
TEST_F(SystemFixture, ProcessExistsMatchesNamePathOrFirstWordWithoutCase) {
    table.List = {{10, "bash", "/usr/bin/bash", "-bash"},
                  {11, "orca", "", "/usr/bin/python3"},
                  {12, "wine-preloader", "/usr/bin/wine64-preloader", "C:\\Apps\\Reader.EXE"}};
    struct Case {
        const char* name;
        bool want;
    } cases[] = {
        {"bash", true},
        {"BASH", true},
        {"/usr/bin/bash", true},
        {"orca", true},
        {"python3", true},
        {"reader.exe", true},  // the bare name of a Windows-style first word
        {"C:\\Apps\\Reader.exe", true},
        {"wine64-preloader", true},
        {"bas", false},
        {"", false},
        {"zsh", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ProcessExists(c.name), c.want) << c.name;
    // The last name, zsh, matches nothing, and after that search PIDList holds the ids of all
    // three processes.
    EXPECT_EQ(PIDList.Count, 3);
    EXPECT_EQ(std::set<uint32_t>(PIDList.Data.begin(), PIDList.Data.begin() + PIDList.Count),
              (std::set<uint32_t>{10, 11, 12}));
}

TEST_F(SystemFixture, ScreenReaderProcessComesFromTheMachineSetting) {
    // No setting is stored yet, so the default name is returned.
    EXPECT_EQ(ScreenReaderProcessName(), "jfw.exe");
    table.List = {{5, "jfw.exe", "", ""}};
    EXPECT_TRUE(ScreenReaderActive());
    SetUserValue("ScreenReaderProcess", "orca");  // a user's own setting is not read
    EXPECT_EQ(ScreenReaderProcessName(), "jfw.exe");
    SetMachineValue("ScreenReaderProcess", " orca ");
    EXPECT_EQ(ScreenReaderProcessName(), "orca");
    // The table holds jfw.exe alone, which no longer counts once the setting names orca.
    EXPECT_FALSE(ScreenReaderActive());
    table.List.push_back({6, "orca", "", "/usr/bin/orca"});
    EXPECT_TRUE(ScreenReaderActive());
}

TEST_F(SystemFixture, ScreenReaderSupportIsTestedOnce) {
    // Setting the flag asks for a new test; the next call runs it and later calls return the
    // stored answer. The flag is global, so it is set here rather than relying on what earlier
    // tests left.
    CheckScreenReaderSupport = true;
    table.List = {{5, "jfw.exe", "", ""}};
    EXPECT_TRUE(ScreenReaderSupportEnabled());
    table.List.clear();
    EXPECT_TRUE(ScreenReaderSupportEnabled());  // kept from the first test
    EXPECT_FALSE(ScreenReaderActive());         // while the live test follows the processes
    CheckScreenReaderSupport = true;
    EXPECT_FALSE(ScreenReaderSupportEnabled());
}

TEST_F(SystemFixture, ZELTInstancesCountsProcessesOfThisProgram) {
    const std::string program = rtl::ProgramFileName();
    const std::string bare = std::filesystem::path(program).filename().string();
    // Linux cuts process names to 15 characters, so the entries carry the shortened name.
    table.List = {{1, bare.substr(0, 15), program, program},           // this user's session
                  {2, bare.substr(0, 15), "", "/elsewhere/" + bare},   // another user's
                  {3, bare.substr(0, 15), "/other/copy/" + bare, ""},  // another program file
                  {4, "bash", "/usr/bin/bash", "bash"}};
    // Processes 1 and 2 count: 1 by its full path, 2 by the file name of its command word, since
    // its path is empty. Process 3 has the same name but a known, different path, which rules it
    // out.
    EXPECT_EQ(ZELTInstances(), 2);
    table.List.clear();
    EXPECT_EQ(ZELTInstances(), 0);
}

class TAccount : public rtl::IUserAccount {
public:
    bool IsSuperUser() const override { return Super; }
    bool IsGroupMember(const std::string& Group) const override { return Groups.count(Group) > 0; }
    bool Super = false;
    std::set<std::string> Groups;
};

TEST_F(SystemFixture, AdministratorsBySuperUserOrGroup) {
    TAccount account;
    rtl::SetUserAccount(&account);
    struct Case {
        bool super;
        std::set<std::string> groups;
        bool want;
    } cases[] = {
        {false, {}, false},
        {true, {}, true},
        {false, {"sudo"}, true},
        {false, {"wheel"}, true},
        {false, {"users", "clinic"}, false},
        {false, {"zeltadmin"}, false},  // not configured yet
    };
    for (const auto& c : cases) {
        account.Super = c.super;
        account.Groups = c.groups;
        EXPECT_EQ(IsUserAnAdmin(), c.want);
    }
    account.Super = false;
    account.Groups = {"zeltadmin"};
    SetUserValue("AdministratorGroup", "zeltadmin");  // a user cannot make himself administrator
    EXPECT_FALSE(IsUserAnAdmin());
    SetMachineValue("AdministratorGroup", "zeltadmin");
    EXPECT_TRUE(IsUserAnAdmin());
    // The two built-in groups come first, followed by the configured one.
    EXPECT_EQ(AdministratorGroups(), (std::vector<std::string>{"sudo", "wheel", "zeltadmin"}));
    // account is a local variable, so its address must be withdrawn before the test returns.
    rtl::SetUserAccount(nullptr);
}

TEST(FileVersionValue, ReadsTheProgramsVersionBlock) {
    const std::string program = rtl::ProgramFileName();
    EXPECT_EQ(FileVersionValue(program, FILE_VER_FILEVERSION), rtl::ProgramVersion());
    EXPECT_EQ(FileVersionValue(program, FILE_VER_PRODUCTNAME),
              rtl::ProgramVersionValue("ProductName"));
    EXPECT_EQ(FileVersionValue(program, "NoSuchValue"), "");
    EXPECT_EQ(FileVersionValue("/bin/sh", FILE_VER_FILEVERSION), "");
}

TEST(Folders, ProgramFilesAndSpecialFolders) {
    EXPECT_EQ(GetProgramFilesPath(), "/usr/lib/");
    EXPECT_EQ(GetSpecialFolderPath(12345), "");
    const std::string home = GetSpecialFolderPath(CSIDL_PERSONAL);
    if (!home.empty()) {
        EXPECT_EQ(home.back(), '/');
    }
    // Beside the program's installation: <prefix>/lib/ for <prefix>/<folder>/<program>.
    const auto program = std::filesystem::path(rtl::ProgramFileName());
    const std::string alternate = GetAlternateProgramFilesPath();
    EXPECT_EQ(alternate, (program.parent_path().parent_path() / "lib" / "").string());
}

TEST(DataArray, CapacityAndCount) {
    TDataArray a;
    a.Clear();
    EXPECT_EQ(a.FCapacity, 128);
    EXPECT_EQ(a.Size(), 512);
    a.Count = 100;
    // Count is cut to one below the new capacity: 100 with a capacity of 50 becomes 49. Growing to
    // 60 afterwards leaves it at 49.
    a.SetCapacity(50);
    EXPECT_EQ(a.Count, 49);
    EXPECT_EQ(a.Data.size(), 50u);
    a.SetCapacity(60);
    EXPECT_EQ(a.Count, 49);
}

TEST(Hex, FastConversions) {
    struct Case {
        uint32_t value;
        const char* hex;
    } cases[] = {{255, "000000FF"}, {0, "00000000"}, {0xDEADBEEF, "DEADBEEF"}, {0x10, "00000010"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FastIntToHex(c.value), c.hex);
        EXPECT_EQ(static_cast<uint32_t>(FastHexToInt(c.hex)), c.value);
    }
    EXPECT_EQ(FastIntToHex(static_cast<uint32_t>(-1)), "FFFFFFFF");
    // All 32 bits set reads back as -1 because the result is signed; the loop above casts to
    // unsigned to compare DEADBEEF.
    EXPECT_EQ(FastHexToInt("FFFFFFFF"), -1);
    EXPECT_EQ(FastHexToByte("7F"), 127);
    EXPECT_EQ(FastHexToByte("FF"), 255);
    EXPECT_EQ(FastHexToByte("00"), 0);
    EXPECT_EQ(FastHexToByte("7Fxyz"), 127);  // only the first two characters
    EXPECT_NE(FastHexToByte("7f"), 127);     // lower case is no hex digit here
    // Entries are read with an explicit length, so the test does not rely on a terminating NUL.
    EXPECT_EQ(std::string(HexChars[0].data(), 2), "00");
    EXPECT_EQ(std::string(HexChars[0xAB].data(), 2), "AB");
    EXPECT_EQ(std::string(BinChars[5].data(), 4), "0101");
    EXPECT_EQ(std::string(BinChars[15].data(), 4), "1111");
}

}  // namespace
