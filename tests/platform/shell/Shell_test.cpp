/*
 * Covers opening documents, starting detached programs, running a child with its input and output,
 * listing processes and finding the documents folder. The document tests put a recording launcher
 * in place of the real one, so they check what would be started without starting it. The TProcess
 * tests run small system programs and wait for their exit before reading output or exit code. The
 * process table is read first from a made-up folder laid out like /proc, then from the real
 * system.
 */
#include "platform/shell/Shell.h"
#include "platform/shell/ProgramInfo.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/EnvironmentGuard.h"
#include "support/ScratchFolder.h"

using namespace rtl;

namespace {

// Keeps what the last call passed and starts nothing. Each call overwrites the record, so a test
// has to check it before the next call, or clear it to show that no call came.
class TRecordingLauncher : public IProcessLauncher {
public:
    bool StartDetached(const std::string& Program, const std::vector<std::string>& Arguments,
                       const std::string& WorkingDirectory, int64_t* Pid) override {
        Program_ = Program;
        Arguments_ = Arguments;
        WorkingDirectory_ = WorkingDirectory;
        // The caller may pass null when it does not want the number; 4242 is an arbitrary value
        // the tests can recognise.
        if (Pid) *Pid = 4242;
        return Answer;
    }
    std::string Program_;
    std::vector<std::string> Arguments_;
    std::string WorkingDirectory_;
    bool Answer = true;
};

// Installs the recording launcher for the length of one test. The launcher in use is shared by the
// process, so TearDown has to withdraw this one before the fixture that owns it is destroyed;
// otherwise a dangling pointer would stay installed.
class LauncherSeam : public ::testing::Test {
protected:
    void SetUp() override { SetProcessLauncher(&launcher); }
    void TearDown() override { SetProcessLauncher(nullptr); }
    TRecordingLauncher launcher;
};

TEST_F(LauncherSeam, OpenDocumentPassesTheTargetAsOneArgumentToTheOpener) {
    struct Case {
        std::string target;
        std::string want;
    } cases[] = {
        {"https://example.org/a b?c=1;d", "https://example.org/a b?c=1;d"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
        {"/usr/share/doc/x.html", "/usr/share/doc/x.html"},
        {"Help/zelt.htm", (std::filesystem::current_path() / "Help/zelt.htm").string()},
        // A target that would read as an option of the opener becomes a path.
        {"--help", (std::filesystem::current_path() / "--help").string()},
        {"x:file", (std::filesystem::current_path() / "x:file").string()},  // not a scheme
        {"a; rm -rf ~", (std::filesystem::current_path() / "a; rm -rf ~").string()},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(OpenDocument(c.target)) << c.target;
        EXPECT_EQ(launcher.Program_, "xdg-open");
        // Comparing with a list of one element shows that spaces and semicolons do not split the
        // target: "a; rm -rf ~" arrives as one path under the current folder.
        EXPECT_EQ(launcher.Arguments_, std::vector<std::string>{c.want}) << c.target;
    }
}

TEST_F(LauncherSeam, OpenDocumentReportsFailure) {
    launcher.Answer = false;
    EXPECT_FALSE(OpenDocument("/tmp/x.html"));
    // Clears the program left by the call above, so that a name found afterwards could come only
    // from the empty target.
    launcher.Program_.clear();
    EXPECT_FALSE(OpenDocument(""));
    EXPECT_TRUE(launcher.Program_.empty());  // nothing is started for no target
}

TEST_F(LauncherSeam, StartDetachedGoesThroughTheLauncher) {
    int64_t pid = 0;
    EXPECT_TRUE(StartDetachedProcess("tool", {"a", "b c"}, "/tmp", &pid));
    EXPECT_EQ(launcher.Program_, "tool");
    EXPECT_EQ(launcher.Arguments_, (std::vector<std::string>{"a", "b c"}));
    EXPECT_EQ(launcher.WorkingDirectory_, "/tmp");
    EXPECT_EQ(pid, 4242);
}

TEST(RealLauncher, StartsProgramsAndReportsMissingOnes) {
    int64_t pid = 0;
    EXPECT_TRUE(StartDetachedProcess("/bin/true", {}, {}, &pid));
    EXPECT_GT(pid, 0);
    EXPECT_FALSE(StartDetachedProcess("/nonexistent/program", {}, {}, &pid));
    // The number from the successful start is still in pid here, so the zero shows that a failed
    // start resets it.
    EXPECT_EQ(pid, 0);
    EXPECT_FALSE(StartDetachedProcess("", {}));
}

TEST(Process, PassesArgumentsLiterallyWithoutAShell) {
    TProcess p;
    // The first argument is the printf format, which printf repeats until its arguments run out.
    // Each of the other five therefore comes back followed by a bar, and a shell expanding "$(id)"
    // or "*" on the way would change the output.
    const std::vector<std::string> args = {"%s|", "a b", "$(id)", ";rm x", "*", "'q'"};
    ASSERT_TRUE(p.Start("printf", args));
    ASSERT_TRUE(p.WaitForExit(10000));
    EXPECT_EQ(p.ReadOutput(), "a b|$(id)|;rm x|*|'q'|");
    EXPECT_EQ(p.ExitCode(), 0);
    EXPECT_FALSE(p.Running());
}

TEST(Process, WritesStandardInputAndReportsTheExitCode) {
    TProcess cat;
    // With no file arguments cat copies its input until the input ends, so the wait below succeeds
    // only if Start closes the pipe after writing the text.
    ASSERT_TRUE(cat.Start("/bin/cat", {}, {}, "secret\n"));
    ASSERT_TRUE(cat.WaitForExit(10000));
    EXPECT_EQ(cat.ReadOutput(), "secret\n");

    TProcess failing;
    ASSERT_TRUE(failing.Start("/bin/sh", {"-c", "exit 3"}));
    ASSERT_TRUE(failing.WaitForExit(10000));
    EXPECT_EQ(failing.ExitCode(), 3);
}

TEST(Process, WorkingDirectoryIsUsed) {
    TProcess pwd;
    // The system's temporary folder may be reached through a link, while pwd can print the
    // resolved path; canonical makes the two comparable.
    const std::string dir = std::filesystem::canonical(std::filesystem::temp_directory_path());
    ASSERT_TRUE(pwd.Start("/bin/pwd", {}, dir));
    ASSERT_TRUE(pwd.WaitForExit(10000));
    EXPECT_EQ(pwd.ReadOutput(), dir + "\n");
}

TEST(Process, TerminateEndsARunningProgram) {
    TProcess p;
    // Sleeps far longer than the test waits, so the end of the program has to come from Terminate.
    ASSERT_TRUE(p.Start("/bin/sleep", {"60"}));
    EXPECT_TRUE(p.Running());
    EXPECT_GT(p.Pid(), 0);
    EXPECT_EQ(p.ExitCode(), -1);  // still running
    p.Terminate(5000);
    EXPECT_FALSE(p.Running());
    EXPECT_EQ(p.ExitCode(), -1);  // ended by a signal, not by itself
}

TEST(Process, StartFailsForAMissingProgram) {
    TProcess p;
    EXPECT_FALSE(p.Start("/nonexistent/program", {}));
    EXPECT_FALSE(p.Running());
    EXPECT_EQ(p.ExitCode(), -1);
    EXPECT_FALSE(p.Start("", {}));
}

// Builds a small copy of the /proc layout in a scratch folder: one folder for each process number,
// holding comm, exe and cmdline. Three entries describe processes and two are there to be passed
// over.
class FakeProc : public ::testing::Test {
protected:
    void SetUp() override {
        // The length is given because a string made from a plain literal would stop at the first
        // null. The name takes 10 bytes, its null 1, "--x" 3 and the last null 1, which makes 15.
        MakeProcess("1", "init\n", "/sbin/init", std::string("/sbin/init\0--x\0", 15));
        MakeProcess("42", "reader.exe\n", "", std::string("C:\\Tools\\reader.exe\0", 20));
        MakeProcess("77", "", "/usr/bin/long-program-name", "");
        std::filesystem::create_directories(root / "self");  // not a process number
        std::filesystem::create_directories(root / "99");    // ended while being read
    }

    // An empty value leaves that file out altogether, so process 77 has neither comm nor cmdline.
    // The exe link may point at a program that does not exist, because a link can be made and read
    // without its target.
    void MakeProcess(const std::string& pid, const std::string& comm, const std::string& exe,
                     const std::string& cmdline) {
        const auto dir = root / pid;
        std::filesystem::create_directories(dir);
        if (!comm.empty()) std::ofstream(dir / "comm") << comm;
        if (!exe.empty()) std::filesystem::create_symlink(exe, dir / "exe");
        if (!cmdline.empty()) std::ofstream(dir / "cmdline", std::ios::binary) << cmdline;
    }

    zelt::test::TScratchFolder root{"zelt_fake_proc"};
};

TEST_F(FakeProc, ReadsNameExecutableAndFirstArgument) {
    TProcFileSystemTable table(root.String());
    auto list = table.Processes();
    // Folder entries come in no fixed order, so the list is sorted before it is indexed.
    std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.Pid < b.Pid; });
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Pid, 1);
    EXPECT_EQ(list[0].Name, "init");
    EXPECT_EQ(list[0].ExePath, "/sbin/init");
    EXPECT_EQ(list[0].Arg0, "/sbin/init");
    EXPECT_EQ(list[1].Name, "reader.exe");
    EXPECT_EQ(list[1].ExePath, "");
    EXPECT_EQ(list[1].Arg0, "C:\\Tools\\reader.exe");
    EXPECT_EQ(list[2].ExePath, "/usr/bin/long-program-name");
}

// A process that ends between opening its files and reading them fails the reads; so does a
// folder in a file's place, which shows it here.
TEST_F(FakeProc, FilesThatFailToReadArePassedOver) {
    std::filesystem::create_directories(root / "55" / "comm");
    std::filesystem::create_directories(root / "55" / "cmdline");
    std::filesystem::create_directories(root / "56" / "cmdline");
    std::ofstream(root / "56" / "comm") << "still-here\n";
    TProcFileSystemTable table(root.String());
    std::vector<TProcessEntry> list;
    ASSERT_NO_THROW(list = table.Processes());
    std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.Pid < b.Pid; });
    // Processes 1, 42 and 77 come from the fixture and 56 is added here, which puts 56 at index 2
    // after sorting.
    ASSERT_EQ(list.size(), 4u);  // 55 has nothing left to know it by
    EXPECT_EQ(list[2].Pid, 56);
    EXPECT_EQ(list[2].Name, "still-here");
    EXPECT_EQ(list[2].Arg0, "");
    EXPECT_EQ(list[3].Pid, 77);
}

TEST_F(FakeProc, AMissingRootGivesNoProcesses) {
    TProcFileSystemTable table((root / "nothing").string());
    EXPECT_TRUE(table.Processes().empty());
}

TEST(RealProcessTable, FindsThisProgram) {
    const auto list = ProcessTable().Processes();
    const auto self = std::find_if(list.begin(), list.end(),
                                   [](const TProcessEntry& e) { return e.Pid == getpid(); });
    ASSERT_NE(self, list.end());
    EXPECT_EQ(self->ExePath, ProgramFileName());
}

}  // namespace

namespace {

TEST(DocumentsFolder, IsTheDocumentsFolderWhereItExistsElseHome) {
    zelt::test::TScratchFolder home("zelt-home");
    zelt::test::TEnvironmentGuard homeGuard("HOME", home.String());
    // Desktop settings under this folder can name another documents folder, so it is pointed at a
    // place inside the scratch home that does not exist.
    zelt::test::TEnvironmentGuard xdg("XDG_CONFIG_HOME", (home / "config").string());
    EXPECT_EQ(std::filesystem::path(DocumentsFolder()), home.Path());
    std::filesystem::create_directory(home / "Documents");
    // The same call now gives another answer, so the folder is looked up again and not remembered
    // from the first call.
    EXPECT_EQ(std::filesystem::path(DocumentsFolder()), home / "Documents");
}

}  // namespace
