// The zelt program run as run-demo --offscreen runs it: no user, the server and port on the
// command line, the codes on a descriptor of their own. It signs on and ends cleanly, or ends
// with a non-zero exit code and says why; the codes appear in no log and no output.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "devserver/rpc/Areas.h"
#include "platform/extension/Extension.h"
#include "platform/shell/Shell.h"
#include "support/host/ReservedPort.h"

namespace zelt::test {
namespace {

struct TRun {
    int ExitCode = -1;
    std::string Output;
};

class Program : public DemoHost {
protected:
    // Runs the program with the codes on its standard input, named as the sign-on descriptor.
    TRun Run(const std::vector<std::string>& Arguments, const std::string& Codes, const std::string& Division = "",
             const std::string& CodesFd = "0", const std::string& PatientDFN = "", const std::string& CloseAfterMs = "100") {
        TEnvironmentGuard platform("QT_QPA_PLATFORM", "offscreen");
        TEnvironmentGuard closeAfter("ZELT_CLOSE_AFTER_MS", CloseAfterMs);
        TEnvironmentGuard patient("ZELT_SELECT_PATIENT", PatientDFN);
        TEnvironmentGuard fd("ZELT_SIGNON_CODES_FD", CodesFd);
        TEnvironmentGuard division("ZELT_SIGNON_DIVISION", Division);
        rtl::TProcess process;
        TRun run;
        // an empty input would be no pipe at all: a newline stands for "nothing"
        if (!process.Start(ZELT_PROGRAM, Arguments, FFolder.String(), Codes.empty() ? "\n" : Codes)) {
            ADD_FAILURE() << "zelt did not start";
            return run;
        }
        if (!process.WaitForExit(60000)) {
            process.Terminate();
            ADD_FAILURE() << "zelt did not end";
        }
        run.ExitCode = process.ExitCode();
        run.Output = process.ReadOutput();
        return run;
    }
    std::vector<std::string> HostArguments() const { return {"S=127.0.0.1", "P=" + std::to_string(FHost.Port())}; }
    // Where the first call of that name came in the log; -1 when it never came.
    int FirstIndexOf(const std::string& Name) const {
        const auto calls = FHost.Calls();
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].Name == Name) return static_cast<int>(i);
        return -1;
    }
    void SetHostVersion(const std::string& Version, bool MismatchAllowed) {
        FHost.DataStore().Execute("INSERT OR REPLACE INTO setting (name, value) VALUES ('chart version', ?1)", {Version});
        FHost.DataStore().Execute("INSERT OR REPLACE INTO setting (name, value) VALUES ('version mismatch allowed', ?1)",
                                  {std::string(MismatchAllowed ? "1" : "0")});
    }
};

}  // namespace

TEST_F(Program, SignsOnWithTheCodesItWasHandedAndEndsCleanly) {
    TRun run = Run(HostArguments(), "quiller12;jonas.1202");
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(CallsOf("YKS SIGNON SETUP").size(), 1u) << Log();
    ASSERT_EQ(CallsOf("YKS AV CODE").size(), 1u) << Log();
    EXPECT_NE(CallsOf("YKS AV CODE")[0].find("<hidden>"), std::string::npos) << Log();
    EXPECT_FALSE(CallsOf("YKS GET USER INFO").empty()) << Log();
    EXPECT_FALSE(CallsOf("JQW CREATE CONTEXT").empty()) << Log();
    for (const std::string& text : {Log(), run.Output}) {
        EXPECT_EQ(text.find("quiller12"), std::string::npos) << text;
        EXPECT_EQ(text.find("jonas.1202"), std::string::npos) << text;
    }
}

TEST_F(Program, AUserWithSeveralDivisionsSignsOnWithTheOneNamed) {
    TRun run = Run(HostArguments(), "tallis12;maren.1201\n", "610");
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    ASSERT_EQ(CallsOf("YKS DIVISION SET").size(), 1u) << Log();
    EXPECT_NE(CallsOf("YKS DIVISION SET")[0].find("\"610\""), std::string::npos);
}

TEST_F(Program, ASignOnThatFailsEndsWithAnErrorAndSaysWhy) {
    TReservedPort closed;  // held, so no test beside this one listens there
    const int closedPort = closed.Port();
    struct Case {
        const char* Name;
        std::vector<std::string> Arguments;
        std::string Codes;
        std::string Division;
        const char* Said;
    };
    const Case cases[] = {
        {"wrong codes", HostArguments(), "quiller12;wrong", "", "Invalid Access/Verify Codes"},
        {"no division named", HostArguments(), "tallis12;maren.1201", "", "No Division Selected"},
        {"no host on the port", {"S=127.0.0.1", "P=" + std::to_string(closedPort)}, "quiller12;jonas.1202", "",
         "Error: "},
        {"no server given", {}, "quiller12;jonas.1202", "", "the window \"Connect To\" needs a user"},
    };
    for (const auto& c : cases) {
        TRun run = Run(c.Arguments, c.Codes, c.Division);
        EXPECT_EQ(run.ExitCode, 1) << c.Name << "\n" << run.Output;
        EXPECT_NE(run.Output.find(c.Said), std::string::npos) << c.Name << "\n" << run.Output;
        EXPECT_EQ(run.Output.find(c.Codes.substr(c.Codes.find(';') + 1)), std::string::npos) << c.Name;
    }
    EXPECT_TRUE(CallsOf("JQW CREATE CONTEXT").empty()) << Log();
}

TEST_F(Program, ASignOnSettingThatIsNoneSendsNothing) {
    struct Case {
        const char* Name;
        std::string Codes;
        std::string Fd;
        const char* Said;
    };
    const Case cases[] = {
        {"no separator", "quiller12", "0", "no access;verify pair"},
        {"no verify code", "quiller12;", "0", "no access;verify pair"},
        {"two lines", "quiller12;jonas\n1202", "0", "no access;verify pair"},
        {"too long", std::string(400, 'x') + ";y", "0", "too long"},
        {"a descriptor that is not open", "quiller12;jonas.1202", "57", "could not be read"},
        {"no number", "quiller12;jonas.1202", "three", "names no descriptor"},
    };
    for (const auto& c : cases) {
        TRun run = Run(HostArguments(), c.Codes, "", c.Fd);
        EXPECT_EQ(run.ExitCode, 2) << c.Name << "\n" << run.Output;
        EXPECT_NE(run.Output.find(c.Said), std::string::npos) << c.Name << "\n" << run.Output;
    }
    EXPECT_TRUE(FHost.Calls().empty()) << Log();
}

TEST_F(Program, RunsTheWholeRoadFromSignOnToThePatientsChartAndEndsInOrder) {
    TRun run = Run(HostArguments(), "quiller12;jonas.1202", "", "0", "100001", "1500");
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    // sign-on, the user, the version check, the pages (the medications page reads the user's sizes
    // as it is made, before the surgery tab is asked for), the patient, the header's calls, then
    // the saves at exit
    const char* road[] = {"YKS AV CODE", "QBWU USERINFO", "QBWU VERSRV", "QBWCH LOADALL",
                          "QBWXV SHOW SURG TAB", "QBWPT SELECT", "QBWTAZQ FACLIST", "QBWPT SHARE",
                          "QBPRF HASFLG", "QBWCH SAVFONT", "QBWCH SAVEALL"};
    int last = -1;
    for (const char* name : road) {
        const int at = FirstIndexOf(name);
        EXPECT_GT(at, last) << name << " out of order or missing\n" << Log();
        if (at >= 0) last = at;
    }
    EXPECT_EQ(CallsOf("QBWU DEFAULT DIVISION").size(), 0u) << "asked only when the versions differ";
    ASSERT_EQ(CallsOf("QBWPT SELECT").size(), 1u) << Log();
    EXPECT_NE(CallsOf("QBWPT SELECT")[0].find("100001"), std::string::npos);
    // the patient's record flags pop up (and are closed, as there is no user); nothing else waited
    const std::string flags = "zelt: the window \"Patient Record Flags\" needs a user; it was closed\n";
    std::string rest = run.Output;
    const size_t at = rest.find(flags);
    EXPECT_NE(at, std::string::npos) << run.Output;
    if (at != std::string::npos) rest.erase(at, flags.size());
    EXPECT_EQ(rest.find("zelt: "), std::string::npos) << "no other window waited for a user:\n" << run.Output;
}

TEST_F(Program, WithoutAPatientChosenTheProgramEndsAfterTheSelection) {
    // no close timer: it could close the window before the start-up reached the selection, and
    // the program is to end by itself once the selection is cancelled
    TRun run = Run(HostArguments(), "quiller12;jonas.1202", "", "0", "", "");
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    // the selection dialog opened, and without a user it was closed as Cancel would
    EXPECT_NE(run.Output.find("the window \"Patient Selection\" needs a user"), std::string::npos) << run.Output;
    EXPECT_TRUE(CallsOf("QBWPT SELECT").empty()) << Log();
    // fully started: the preferences are saved on the way out
    EXPECT_EQ(CallsOf("QBWCH SAVEALL").size(), 1u) << Log();
}

TEST_F(Program, RegistersItsTypeLibraryForTheUserAtStart) {
    const auto loaded = [] {
        rtl::LoadRegTypeLib(rtl::LIBID_ZELTChart, rtl::ZELTChartMajorVersion, rtl::ZELTChartMinorVersion);
    };
    EXPECT_THROW(loaded(), rtl::EOleSysError) << "the test's registry starts empty";
    TRun run = Run(HostArguments(), "quiller12;jonas.1202");
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NO_THROW(loaded()) << "the event hooks' objects find the library";
}

TEST_F(Program, TheVersionCheckComparesTheHostsVersionWithTheRequiredOnePieceByPiece) {
    struct Case {
        const char* Name;
        const char* HostVersion;
        bool MismatchAllowed;
        int ExitCode;
        const char* Said;  // "" for no message at all
    };
    const Case cases[] = {
        {"same version", "1.0.0.0", false, 0, ""},
        {"unknown version", "0.0.0.0", false, 1, "Unable to determine current version of server."},
        {"newer host", "1.0.1.0", false, 1, "The program cannot be run until the client is upgraded."},
        {"older host: warned, goes on", "0.9.0.0", false, 0, "It is strongly recommended that you upgrade."},
        // packed into one number this would equal 1.0.0.0
        {"older host with a piece above 255", "0.255.256.0", false, 0, "It is strongly recommended that you upgrade."},
        {"newer by more than a packed piece holds", "1.0.0.256", false, 1,
         "The program cannot be run until the client is upgraded."},
    };
    for (const auto& c : cases) {
        SetHostVersion(c.HostVersion, c.MismatchAllowed);
        const size_t savesBefore = CallsOf("QBWCH SAVEALL").size();
        TRun run = Run(HostArguments(), "quiller12;jonas.1202");
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Name << "\n" << run.Output;
        if (*c.Said) {
            EXPECT_NE(run.Output.find(c.Said), std::string::npos) << c.Name << "\n" << run.Output;
            if (c.ExitCode != 0 && std::string(c.HostVersion) != "0.0.0.0") {
                EXPECT_NE(run.Output.find("The running server version is " + std::string(c.HostVersion) + "."),
                          std::string::npos) << c.Name << "\n" << run.Output;
            }
        } else {
            // the first patient selection, which no user answers here, is the one window named
            std::string said = run.Output;
            const std::string selection = "zelt: the window \"Patient Selection\" needs a user; it was closed\n";
            for (size_t at; (at = said.find(selection)) != std::string::npos;) said.erase(at, selection.size());
            EXPECT_EQ(said.find("zelt: "), std::string::npos) << c.Name << "\n" << run.Output;
        }
        // a start-up that ended before it was complete saves nothing
        if (c.ExitCode != 0) { EXPECT_EQ(CallsOf("QBWCH SAVEALL").size(), savesBefore) << c.Name; }
    }
}

TEST_F(Program, ASignOnErrorIsShownOnce) {
    TReservedPort closed;  // held, so no test beside this one listens there
    const int closedPort = closed.Port();
    TRun run = Run({"S=127.0.0.1", "P=" + std::to_string(closedPort)}, "quiller12;jonas.1202");
    EXPECT_EQ(run.ExitCode, 1);
    size_t count = 0;
    for (size_t at = run.Output.find("zelt: Error: "); at != std::string::npos;
         at = run.Output.find("zelt: Error: ", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << run.Output;
}


TEST_F(Program, AChartContextThatCannotBeRestoredAfterTheWorkloadCheckEndsTheStartUp) {
    // the host grants the contexts as asked, but refuses the chart's once the workload-capture
    // one was tried
    std::atomic<bool> workloadTried{false};
    FHost.On("JQW CREATE CONTEXT", [&workloadTried](const devserver::Request& request) {
        const std::optional<std::string> name =
            devserver::Descramble(request.Params.empty() ? std::string() : request.Params[0].Value);
        if (name && *name == "WZ GUI CONTEXT") {
            workloadTried = true;
            return devserver::Reply::Text("0");
        }
        return devserver::Reply::Text(workloadTried && name && *name == "QB ZELT GUI CHART" ? "0" : "1");
    });
    TRun run = Run(HostArguments(), "quiller12;jonas.1202");
    EXPECT_EQ(run.ExitCode, 1) << run.Output;
    EXPECT_TRUE(workloadTried);
    EXPECT_NE(run.Output.find("The chart's context could not be restored"), std::string::npos) << run.Output;
    EXPECT_TRUE(CallsOf("QBWU USERINFO").empty()) << "nothing is asked outside the chart's context\n" << Log();
}

// A settings file the program cannot use neither stops it nor is lost: the user is told in plain
// words and the chart signs on with its defaults.
TEST_F(Program, ASettingsFileThatCannotBeReadOrWrittenIsToldAndTheChartGoesOn) {
    std::mt19937 random(11);
    std::string damaged(600 * 1024, '\0');
    for (char& c : damaged) c = static_cast<char>(random());
    std::ofstream(FFolder / "user.ini", std::ios::binary) << damaged;
    std::ofstream(FFolder / "blocker") << "a file where the settings folder should be";
    struct TCase {
        const char* Name;
        std::string Folder;
        std::string Told;
    };
    const TCase cases[] = {
        {"damaged", FFolder.String(),
         "The settings file " + (FFolder / "user.ini").string() + " is damaged and could not be read. It has been kept as " +
             (FFolder / "user.ini.damaged").string()},
        {"not writable", (FFolder / "blocker").string(),
         "The settings could not be saved in " + (FFolder / "blocker" / "user.ini").string()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TEnvironmentGuard registry("ZELT_REGISTRY_DIR", c.Folder);
        FHost.Host().Log().Clear();
        TRun run = Run(HostArguments(), "quiller12;jonas.1202");
        EXPECT_EQ(run.ExitCode, 0) << run.Output;
        EXPECT_NE(run.Output.find(c.Told), std::string::npos) << run.Output;
        EXPECT_EQ(CallsOf("YKS AV CODE").size(), 1u) << Log();
        EXPECT_FALSE(CallsOf("JQW CREATE CONTEXT").empty()) << Log();
    }
    std::ifstream kept(FFolder / "user.ini.damaged", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), damaged);
}

}  // namespace zelt::test
