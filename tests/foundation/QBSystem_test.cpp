/*
 * Checks version comparison and splitting, the version of a program file, NAME=value command-line
 * options, path helpers and the memory manager check. Comparison is strict and throws on malformed
 * text, while splitting is lenient and writes zero for what it cannot read, so the two are tested
 * apart. Several tests run a table of cases through one call, and the failure text names the case.
 * The command line is shared by the whole process, so the test that sets it also empties it.
 */
#include "foundation/QBSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/shell/ProgramInfo.h"

using namespace zelt;

namespace {

// Reduces a result to -1, 0 or 1, so the tests depend on the sign of CompareVersion and not on its
// size.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(CompareVersion, ComparesPieceByPiece) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"1.0.32.5", "1.0.32.4", 1},
        {"1.0.31.99", "1.0.32.0", -1},
        {"1.0.32.5", "1.0.32.5", 0},
        {"1.0.32.256", "1.0.33.0", -1},  // a piece above 255 does not spill into the next
        {"1.0.33.0", "1.0.32.300", 1},
        {"128.0.0.0", "127.0.0.0", 1},  // a major version of 128 does not overflow
        {"200.0.0.0", "1.0.0.0", 1},
        {"1.2.3.4.9", "1.2.3.4.1", 0},  // only four pieces count
        {"01.0.0.0", "1.0.0.0", 0},
        {"2147483648.0.0.0", "1.0.0.0", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sign(CompareVersion(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(CompareVersion(c.b, c.a)), -c.sign) << c.b << " vs " << c.a;
    }
}

TEST(CompareVersion, MalformedVersionsRaiseTheConversionError) {
    const char* bad[] = {"2.0", "1.0.0", "", "1.0.0.x", "1.0.-1.0", "1.0. 2.0", "1.0.$10.0"};
    for (const char* v : bad) {
        // Each bad text is tried on both sides against a well-formed version, so a check of just
        // one argument would fail here.
        EXPECT_THROW(CompareVersion(v, "1.0.0.0"), rtl::EConvertError) << v;
        EXPECT_THROW(CompareVersion("1.0.0.0", v), rtl::EConvertError) << v;
    }
}

TEST(VersionStringSplit, ReadsNumbersWithZeroForTheRest) {
    int a = -1, b = -1, c = -1, d = -1;
    VersionStringSplit("10.2", a, b);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 2);
    // a still holds 10 from the call before, so the 0 proves that an unreadable piece overwrites
    // the old value.
    VersionStringSplit("x.5", a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 5);
    VersionStringSplit("", a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    VersionStringSplit("1.0.32.5", a, b, c, d);
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({1, 0, 32, 5}));
    VersionStringSplit("7", a, b, c, d);
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({7, 0, 0, 0}));
}

TEST(ClientVersion, OnlyTheProgramFileHasAVersion) {
    EXPECT_EQ(ClientVersion(rtl::ProgramFileName()), rtl::ProgramVersion());
    EXPECT_EQ(ClientVersion("/proc/self/exe"), rtl::ProgramVersion());  // the same file
    EXPECT_EQ(ClientVersion("/bin/sh"), "");
    EXPECT_EQ(ClientVersion("/nonexistent/file"), "");
    EXPECT_EQ(ClientVersion(""), "");
}

TEST(ParamSearch, FindsNameValueOptionsWithoutCase) {
    struct Case {
        std::vector<std::string> args;
        const char* name;
        const char* want;
    } cases[] = {
        {{"zelt", "S=alpha", "P=9200"}, "S", "ALPHA"},
        {{"zelt", "s=x"}, "S", "X"},
        {{"zelt", "SERVER=x"}, "S", ""},  // names are compared whole
        {{"zelt", "S"}, "S", ""},         // a bare name never matches
        {{"zelt", "ccow=patientonly"}, "CCOW", "PATIENTONLY"},
        {{"zelt", "S=first", "S=second"}, "S", "FIRST"},
        {{"zelt", "S=a=b"}, "S", "A=B"},
        {{"zelt", "S="}, "S", ""},
        {{"S=program"}, "S", ""},  // the program itself is no parameter
        {{"zelt", "=v"}, "", "V"},
    };
    for (const auto& c : cases) {
        rtl::SetCommandLine(c.args);
        EXPECT_EQ(ParamSearch(c.name), c.want) << c.args.back() << " / " << c.name;
    }
    rtl::SetCommandLine(std::vector<std::string>{});
}

TEST(Paths, AppendBackSlashAddsOneDelimiter) {
    struct Case {
        std::string in, want;
    } cases[] = {{"/opt/apps", "/opt/apps/"}, {"/opt/apps/", "/opt/apps/"}, {"", "/"}};
    for (const auto& c : cases) {
        std::string txt = c.in;
        // The result and the argument are both checked, as the call changes the text in place as
        // well as returning it.
        EXPECT_EQ(AppendBackSlash(txt), c.want);
        EXPECT_EQ(txt, c.want);
    }
}

TEST(Paths, FullToPathPartGivesTheFolder) {
    EXPECT_EQ(FullToPathPart("/opt/zelt/zelt"), "/opt/zelt/");
    EXPECT_EQ(FullToPathPart("/opt/zelt/../x/y.txt"), "/opt/x/");
    EXPECT_EQ(FullToPathPart("/zelt"), "/");
    // A bare name is taken relative to the current directory; joining an empty path adds the
    // trailing delimiter to the expected text.
    EXPECT_EQ(FullToPathPart("notes.txt"),
              (std::filesystem::current_path() / "").lexically_normal().string());
    EXPECT_EQ(FullToPathPart(""), "");
}

TEST(MemoryManager, NoSharedLibraryToCheck) {
    EXPECT_TRUE(MemoryManagerVersionOK());
}

}  // namespace
