// The first window signs on as it is created: the server and port from the command line, the
// codes the program was given, the caption naming the user and the server; a connect that fails
// shows the broker's error once, a sign-on that was not completed says why.
#include <gtest/gtest.h>

#include <vector>

#include "AppFixture.h"
#include "app/fFirstWindow.h"
#include "broker/QBNet.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/ui/Dialogs.h"

namespace zelt::test {
namespace {

// The broker, the command line and the server chooser belong to the whole process and not to a
// window, so every test sets them through Open or by hand and the destructor puts them back.
class FirstWindow : public DemoHost {
protected:
    // This body runs before the members of the base class are destroyed, so the call layer is
    // closed while the test host still exists.
    ~FirstWindow() override {
        FinalizeCallLayer();
        rtl::SetCommandLine(std::vector<std::string>{"zelt"});
        SetServerChooser({});
    }

    // The window made as the program makes it, with these arguments and codes.
    std::unique_ptr<TfrmFirstWindow> Open(const std::vector<std::string>& Arguments, const std::string& Codes,
                                          const std::string& Division = "") {
        std::vector<std::string> commandLine{"zelt"};
        commandLine.insert(commandLine.end(), Arguments.begin(), Arguments.end());
        rtl::SetCommandLine(commandLine);
        // The order counts: the broker must exist before codes and division can be put into it,
        // and both must be there before the window is made, because its constructor signs on.
        EnsureBroker();
        RPCBrokerV->SetAccessVerifyCodes(Codes);
        RPCBrokerV->LogIn().Division = Division;
        return rtl::CreateUnique<TfrmFirstWindow>(nullptr);
    }
    // The host's port is known only once it runs, so it is asked for and not written down.
    std::vector<std::string> HostArguments() const { return {"S=127.0.0.1", "P=" + std::to_string(FHost.Port())}; }

    std::vector<ui::TMessageBoxRequest> FBoxes;
    // Declared after FBoxes, which it writes to, and therefore destroyed before it. It answers
    // with the first button, so no test waits for a user.
    ui::TMessageBoxHandlerScope FBoxHandler{[this](const ui::TMessageBoxRequest& box) {
        FBoxes.push_back(box);
        return box.Buttons.front();
    }};
};

}  // namespace

TEST(FirstWindowCaption, NamesTheUserInMixedCaseAndTheServer) {
    EXPECT_EQ(InUseCaption("QUILLER,JONAS", "127.0.0.1"), "Ostrel ZELT in use by: Quiller,Jonas  (127.0.0.1)");
    // An empty name leaves the spacing as it is: one space after the colon and two before the
    // bracket give three in a row.
    EXPECT_EQ(InUseCaption("", "DEVHOST"), "Ostrel ZELT in use by:   (DEVHOST)");
}

TEST_F(FirstWindow, SignsOnAndShowsWhoUsesTheChartOnWhichServer) {
    struct Case {
        const char* Who;
        const char* Codes;
        const char* Division;
        const char* Caption;
    };
    const Case cases[] = {
        {"nurse", "quiller12;jonas.1202", "", "Ostrel ZELT in use by: Quiller,Jonas  (127.0.0.1)"},
        {"physician with two divisions", "tallis12;maren.1201", "610HC",
         "Ostrel ZELT in use by: Tallis,Maren  (127.0.0.1)"},
    };
    for (const auto& c : cases) {
        auto window = Open(HostArguments(), c.Codes, c.Division);
        EXPECT_TRUE(window->SignedOn()) << c.Who;
        EXPECT_EQ(window->Caption(), c.Caption) << c.Who;
        EXPECT_TRUE(RPCBrokerV->Connected()) << c.Who;
        EXPECT_EQ(RPCBrokerV->CurrentContext(), ChartContext) << c.Who;
        EXPECT_EQ(RPCBrokerV->RPCTimeLimit(), 300) << c.Who;
        EXPECT_TRUE(RPCBrokerV->AccessVerifyCodes().empty()) << c.Who << ": the codes are wiped once used";
        // The window goes first and the call layer after it, so the window never outlives the
        // broker it was made with. The next case then connects and signs on anew, which gives the
        // two sign-on calls counted below.
        window.reset();
        FinalizeCallLayer();
    }
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_EQ(CallsOf("YKS AV CODE").size(), 2u);
    // Only the second case names a division, so one call is expected from two sign-ons.
    ASSERT_EQ(CallsOf("YKS DIVISION SET").size(), 1u);
    EXPECT_NE(CallsOf("YKS DIVISION SET")[0].find("\"610HC\""), std::string::npos);
    EXPECT_EQ(Log().find("jonas.1202"), std::string::npos) << "codes never reach the log";
}

TEST_F(FirstWindow, AHostThatDoesNotAnswerShowsTheBrokersErrorOnce) {
    int closedPort = 0;
    {
        // A host that has run and ended yields a port number that nothing listens on any more,
        // without relying on a fixed number that might be in use.
        devserver::TestHost gone;
        closedPort = gone.Port();
    }
    auto window = Open({"S=127.0.0.1", "P=" + std::to_string(closedPort)}, "quiller12;jonas.1202");
    EXPECT_FALSE(window->SignedOn());
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Caption, "Error");
    EXPECT_EQ(FBoxes[0].Type, ui::mtError);
    // The wording is the broker's, so the test asks only that there is some.
    EXPECT_FALSE(FBoxes[0].Text.empty());
    EXPECT_EQ(window->Caption().find(TX_IN_USE), std::string::npos);
}

TEST_F(FirstWindow, ASignOnThatWasNotCompletedSaysWhy) {
    struct Case {
        const char* Name;
        const char* Codes;
        const char* Division;
        const char* Reason;
    };
    // The codes of the second case are valid, as the test above signs on with them and division
    // 610HC; the missing division alone stops it here.
    const Case cases[] = {
        {"wrong verify code", "quiller12;jonas.9999", "", "Invalid Access/Verify Codes"},
        {"several divisions and none named", "tallis12;maren.1201", "", "No Division Selected"},
        {"expired verify code", "brent12;ottilie.1203", "", "Expired Verify Code"},
    };
    for (const auto& c : cases) {
        // The boxes pile up over the whole test, so they are cleared for the count of one to apply
        // to this case.
        FBoxes.clear();
        auto window = Open(HostArguments(), c.Codes, c.Division);
        EXPECT_FALSE(window->SignedOn()) << c.Name;
        ASSERT_EQ(FBoxes.size(), 1u) << c.Name;
        EXPECT_EQ(FBoxes[0].Caption, "Error") << c.Name;
        EXPECT_EQ(FBoxes[0].Type, ui::mtError) << c.Name;
        EXPECT_NE(FBoxes[0].Text.find("Sign-on was not completed."), std::string::npos) << c.Name;
        EXPECT_NE(FBoxes[0].Text.find(c.Reason), std::string::npos) << c.Name << ": " << FBoxes[0].Text;
        window.reset();
        FinalizeCallLayer();
    }
    // Checked once for all three cases, as the host's log runs on through them: a sign-on that
    // fails must end before a context is requested.
    EXPECT_TRUE(CallsOf("JQW CREATE CONTEXT").empty());
}

TEST_F(FirstWindow, WithoutAServerTheChooserIsAskedAndCancellingItEndsQuietly) {
    int asked = 0;
    // Returning false means that the user cancelled; the two strings are then left alone.
    SetServerChooser([&](std::string&, std::string&) {
        ++asked;
        return false;
    });
    // A port without a server is not enough to connect, so the chooser is still asked.
    auto window = Open({"P=9200"}, "quiller12;jonas.1202");
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(window->SignedOn());
    EXPECT_TRUE(FBoxes.empty());
    // Cancelling is a choice and not an error: no box appears and the host is never called.
    EXPECT_TRUE(FHost.Calls().empty());

    // the chosen server and port are the ones connected to
    SetServerChooser([&](std::string& Server, std::string& Port) {
        ++asked;
        // The choice is handed back through the two references, and true tells the window to use
        // it.
        Server = "127.0.0.1";
        Port = std::to_string(FHost.Port());
        return true;
    });
    window.reset();
    FinalizeCallLayer();
    window = Open({}, "quiller12;jonas.1202");
    // The count goes on from the first part, so 2 means that each window asked once.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(window->SignedOn());
}

}  // namespace zelt::test
