/*
 * Exercises the command line, program file, version and user account functions against the running
 * test program itself. The kept command line and the replaceable account are shared by the whole
 * process, so the tests that change them put them back before they end.
 */
#include "platform/shell/ProgramInfo.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

using namespace rtl;

namespace {

TEST(CommandLine, KeepsTheParameters) {
    const char* argv[] = {"/opt/zelt/zelt", "S=alpha", "p=9200", "SHOWRPCS"};
    // The count includes the program name: four entries give a ParamCount of 3, indexes 0 to 3
    // hold values, and 4 is the first past the end.
    SetCommandLine(4, argv);
    EXPECT_EQ(ParamCount(), 3);
    EXPECT_EQ(ParamStr(0), "/opt/zelt/zelt");
    EXPECT_EQ(ParamStr(2), "p=9200");
    EXPECT_EQ(ParamStr(4), "");
    EXPECT_EQ(ParamStr(-1), "");
    SetCommandLine(std::vector<std::string>{});
    EXPECT_EQ(ParamCount(), 0);
    EXPECT_EQ(ParamStr(0), ProgramFileName());  // no command line kept: the program file
}

TEST(ProgramFile, IsTheRunningExecutable) {
    const std::string file = ProgramFileName();
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(std::filesystem::path(file).is_absolute());
    // Compares the identity of the files, not the spelling of the paths, since /proc/self/exe is a
    // link.
    EXPECT_TRUE(std::filesystem::equivalent(file, "/proc/self/exe"));
}

TEST(VersionBlock, HoldsTheBuildVersionInFourNumbers) {
    const std::string version = ProgramVersion();
    EXPECT_TRUE(std::regex_match(version, std::regex(R"(\d+\.\d+\.\d+\.\d+)"))) << version;
    EXPECT_EQ(ProgramVersionValue("FileVersion"), version);
    EXPECT_EQ(ProgramVersionValue("ProductVersion"), version);
    // The server version this build requires is the first word of InternalName.
    const std::string internal = ProgramVersionValue("InternalName");
    // Without a space, find gives npos and substr keeps the whole string.
    EXPECT_EQ(internal.substr(0, internal.find(' ')), version);
    EXPECT_FALSE(ProgramVersionValue("ProductName").empty());
    EXPECT_EQ(ProgramVersionValue("NoSuchValue"), "");
    EXPECT_EQ(ProgramVersionValue("fileversion"), "");  // value names are exact
}

TEST(UserAccount, KnowsTheUsersGroups) {
    const struct group* own = getgrgid(getegid());
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(UserAccount().IsGroupMember(own->gr_name));
    EXPECT_FALSE(UserAccount().IsGroupMember("zelt-no-such-group-x"));
    EXPECT_FALSE(UserAccount().IsGroupMember(""));
}

class TFixedAccount : public IUserAccount {
public:
    bool IsSuperUser() const override { return true; }
    bool IsGroupMember(const std::string&) const override { return true; }
};

TEST(UserAccount, CanBeReplacedAndRestored) {
    TFixedAccount fixed;
    SetUserAccount(&fixed);
    EXPECT_TRUE(UserAccount().IsGroupMember("zelt-no-such-group-x"));
    // Null brings the default account back, and must come before the local object goes out of
    // scope.
    SetUserAccount(nullptr);
    EXPECT_FALSE(UserAccount().IsGroupMember("zelt-no-such-group-x"));
}

}  // namespace
