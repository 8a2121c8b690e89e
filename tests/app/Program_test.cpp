// The zelt program run as run-demo --offscreen runs it: no user, the server and port on the
// command line, the codes on a descriptor of their own. It signs on and ends cleanly, or ends
// with a non-zero exit code and says why; the codes appear in no log and no output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "platform/shell/Shell.h"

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
             const std::string& CodesFd = "0") {
        TEnvScope platform("QT_QPA_PLATFORM", "offscreen");
        TEnvScope closeAfter("ZELT_CLOSE_AFTER_MS", "100");
        TEnvScope fd("ZELT_SIGNON_CODES_FD", CodesFd);
        TEnvScope division("ZELT_SIGNON_DIVISION", Division);
        rtl::TProcess process;
        TRun run;
        // an empty input would be no pipe at all: a newline stands for "nothing"
        if (!process.Start(ZELT_PROGRAM, Arguments, FFolder.string(), Codes.empty() ? "\n" : Codes)) {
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
    int closedPort = 0;
    {
        devserver::TestHost gone;
        closedPort = gone.Port();
    }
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

}  // namespace zelt::test
