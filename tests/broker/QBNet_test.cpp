// The call layer against a scripted host: argument lists as parameters, the base context, the
// call log and its limit, server errors, lost connections and the start-up connection.
#include <clocale>

#include <gtest/gtest.h>

#include "BrokerFixture.h"
#include "broker/EBrokerError.h"
#include "broker/Hash.h"
#include "broker/QBNet.h"
#include "support/host/ReservedPort.h"
#include "platform/net/Socket.h"
#include "platform/shell/ProgramInfo.h"

namespace zelt::test {
namespace {

struct TBox {
    std::string Text, Caption;
    unsigned Flags = 0;
};

class CallLayer : public BrokerFixture {
protected:
    void SetUp() override {
        FHost.Host().On("ZZ ECHO", [](const devserver::Request& request) {
            std::vector<std::string> lines;
            for (const devserver::Param& param : request.Params) {
                std::string line = std::to_string(static_cast<int>(param.Type)) + ":" + param.Value;
                for (const auto& [subscript, value] : param.List) line += "|" + subscript + "=" + value;
                lines.push_back(line);
            }
            return devserver::Reply::Lines(lines);
        });
        FHost.Host().On("ZZ NOTHING", [](const devserver::Request&) { return devserver::Reply::Text(""); });
        FHost.Host().On("ZZ FAIL", [](const devserver::Request&) {
            return devserver::Reply::Error("the note is locked");
        });
        SetCallLayerScreen({.InfoBox = [this](const std::string& text, const std::string& caption,
                                              unsigned flags) {
            FBoxes.push_back({text, caption, flags});
            return 1;
        }});
        rtl::SetCommandLine(std::vector<std::string>{"zelt"});
    }
    void TearDown() override {
        FinalizeCallLayer();
        SetCallLayerScreen({});
        SetServerChooser({});
        rtl::SetCommandLine(std::vector<std::string>{"zelt"});
    }
    // The program's broker, signed on with a hand-off token (again after a reconnect), in the
    // program's base context.
    void Connect() {
        PrepareBroker();
        SetBrokerServer("127.0.0.1", FHost.Port(), false);
        ASSERT_TRUE(AuthorizedOption("QB ZELT GUI CHART"));
    }
    void PrepareBroker() {
        EnsureBroker();
        RPCBrokerV->SetKernelLogIn(false);
        RPCBrokerV->LogIn().LogInHandle = "T0KEN-42";
    }
    std::vector<std::string> Echo(const TRPCArgs& args) {
        rtl::TStringList lines;
        tCallV(&lines, "ZZ ECHO", args);
        std::vector<std::string> out;
        for (int i = 0; i < lines.Count(); ++i) out.push_back(lines[i]);
        return out;
    }
    std::vector<std::string> LogEntry(int id) {
        rtl::TStringList entry;
        LoadRPCData(entry, id);
        std::vector<std::string> out;
        for (int i = 0; i < entry.Count(); ++i) out.push_back(entry[i]);
        return out;
    }

    std::vector<TBox> FBoxes;
};

// ---- Parameters

TEST_F(CallLayer, ValuesOfEachKindBecomeParameters) {
    Connect();
    // a locale with a decimal comma must not change what goes out
    const char* comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    rtl::TStringList list;
    list.Add("first");
    list.Add("");
    list.Add("third");
    rtl::TObject other;
    std::vector<std::string> got = Echo({5, int64_t{-9007199254740993}, true, false, 'x', '\0',
                                         1.5, -2.25, 0.00000000000001, 3240101.1230,
                                         "T-30", std::string("\x01" "DUZ"), &list, &other,
                                         u'\u00e9'});
    if (comma) std::setlocale(LC_NUMERIC, "C");
    std::vector<std::string> want = {
        "0:5", "0:-9007199254740993", "0:1", "0:0", "0:x", "0:",
        "0:1.5", "0:-2.25", "0:0", "0:3240101.123",
        "0:T-30", "1:DUZ", "2:|1=first|2=|3=third", "0:", "0:\xc3\xa9"};
    EXPECT_EQ(got, want);
}

TEST_F(CallLayer, NilDropsWhatCameBefore) {
    Connect();
    FHost.Host().On("ZZ COUNT", [](const devserver::Request& request) {
        return devserver::Reply::Text(std::to_string(request.Params.size()));
    });
    EXPECT_EQ(sCallV("ZZ COUNT", {nullptr}), "0");
    EXPECT_EQ(Echo({"a", "b", nullptr, "c"}), std::vector<std::string>{"0:c"});
    EXPECT_EQ(sCallV("ZZ COUNT", {}), "0");
}

TEST_F(CallLayer, BadArgumentsAreRefusedBeforeAnythingIsSent) {
    Connect();
    size_t before = FHost.Host().Calls().size();
    int value = 3;
    struct Case { std::function<void()> call; const char* message; };
    const Case cases[] = {
        {[&] { CallV("ZZ ECHO", {"a", static_cast<const void*>(&value)}); }, "Pointer type must be nil."},
        {[] { CallV("", {"a"}); }, "No RPC Name"},
        {[] { tCallV(nullptr, "ZZ ECHO", {"a"}); }, "TString not created"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const rtl::Exception& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
    }
    EXPECT_EQ(FHost.Host().Calls().size(), before);
}

TEST_F(CallLayer, ResultsOfACall) {
    Connect();
    EXPECT_EQ(sCallV("ZZ NOTHING", {}), "");
    CallV("ZZ ECHO", {"a", "b"});
    EXPECT_EQ(RPCBrokerV->Results().Count(), 2);
    rtl::TStringList into;
    into.Add("old line");
    tCallV(&into, "ZZ ECHO", {"z"});
    ASSERT_EQ(into.Count(), 1);
    EXPECT_EQ(into[0], "0:z");
}

// ---- The call log

TEST_F(CallLayer, TheLogHoldsEachCallWithItsParametersAndResults) {
    Connect();
    rtl::TStringList list;
    list.Add("a");
    CallV("ZZ ECHO", {"T-30", &list});
    ASSERT_EQ(RetainedRPCCount(), 1);  // the sign-on and context calls go around the log
    std::vector<std::string> entry = LogEntry(0);
    ASSERT_EQ(entry.size(), 11u);
    EXPECT_EQ(entry[0], "ZZ ECHO");
    EXPECT_EQ(entry[1].rfind("Ran at:", 0), 0u);
    EXPECT_NE(entry[1].find("\r\nRun time:00:00:"), std::string::npos) << entry[1];
    EXPECT_EQ(entry[2], " ");
    EXPECT_EQ(entry[3], "Params " + std::string(66, '-'));
    EXPECT_EQ(entry[4], "literal\tT-30");
    EXPECT_EQ(entry[5], "list\t");
    EXPECT_EQ(entry[6], "\t(1)=a");
    EXPECT_EQ(entry[7], " ");
    EXPECT_EQ(entry[8], "Results " + std::string(65, '-'));
    EXPECT_EQ(entry[9], "0:T-30");
    EXPECT_EQ(entry[10], "2:|1=a");
    EXPECT_EQ(RPCLastCall, "ZZ ECHO (completed)");
}

TEST_F(CallLayer, TheLogGivesBackTheResultsLineForLine) {
    Connect();
    std::string list;
    for (int i = 0; i < 2000; ++i) list += std::to_string(i) + "^PATIENT,NAME " + std::to_string(i) + "\r\n";
    FHost.Host().On("ZZ LIST", [list](const devserver::Request&) {
        return devserver::Reply::Text("first\r\n\r\n" + list + "\r\n");
    });
    rtl::TStringList got;
    tCallV(&got, "ZZ LIST", {});
    ASSERT_EQ(got.Count(), 2003);
    std::vector<std::string> entry = LogEntry(0);
    ASSERT_EQ(entry.size(), 6u + 2003u);  // heading, parameters (none), results
    EXPECT_EQ(entry[5], "Results " + std::string(65, '-'));
    for (int i = 0; i < got.Count(); ++i)
        ASSERT_EQ(entry[6 + static_cast<size_t>(i)], got[i]) << i;
    EXPECT_EQ(entry[7], "") << "empty lines keep their place";
    EXPECT_EQ(entry.back(), "") << "and so does an empty last line";

    // lines the caller put in Results with a break inside them come back whole
    RPCBrokerV->SetClearResults(false);
    RPCBrokerV->Results().Clear();
    RPCBrokerV->Results().Add("a\rb");
    CallV("ZZ ECHO", {"x"});
    entry = LogEntry(1);
    ASSERT_GE(entry.size(), 2u);
    EXPECT_EQ(entry[entry.size() - 2], "a\rb");
    EXPECT_EQ(entry.back(), "0:x");
    RPCBrokerV->SetClearResults(true);
}

TEST_F(CallLayer, SignatureCodesNeverReachTheLog) {
    Connect();
    FHost.Host().On("QBWU VALIDSIG", [](const devserver::Request&) { return devserver::Reply::Text("1"); });
    FHost.Host().On("DNX SIGN RECORD", [](const devserver::Request&) { return devserver::Reply::Text("0"); });
    std::string scrambled = Encrypt("MYSIG123");
    CallV("QBWU VALIDSIG", {scrambled});
    CallV("DNX SIGN RECORD", {"4711", scrambled});
    std::vector<std::string> validation = LogEntry(0);
    std::vector<std::string> signing = LogEntry(1);
    EXPECT_EQ(validation[4], "literal\t<hidden>");
    EXPECT_EQ(signing[4], "literal\t4711");
    EXPECT_EQ(signing[5], "literal\t<hidden>");
    for (const auto* entry : {&validation, &signing})
        for (const std::string& line : *entry) EXPECT_EQ(line.find(scrambled), std::string::npos) << line;
}

TEST_F(CallLayer, AnOrderingPagesChoicesNeverReachTheLog) {
    Connect();
    FHost.Host().On("QBWDHTM NV2SET", [](const devserver::Request&) { return devserver::Reply::Text("1"); });
    rtl::TStringList choices;
    choices.Add("PIN\tsecret-pin");
    CallV("QBWDHTM NV2SET", {&choices});
    std::vector<std::string> entry = LogEntry(0);
    ASSERT_GE(entry.size(), 6u);
    EXPECT_EQ(entry[4], "list\t<hidden>");
    for (const std::string& line : entry) EXPECT_EQ(line.find("secret-pin"), std::string::npos) << line;
}

TEST_F(CallLayer, TheLogKeepsItsMaximum) {
    Connect();
    for (int i = 0; i < 101; ++i) CallV("ZZ ECHO", {i});
    EXPECT_EQ(RetainedRPCCount(), 100);
    EXPECT_EQ(LogEntry(0)[4], "literal\t1");  // the oldest went
    SetRetainedRPCMax(0);
    SetRetainedRPCMax(-4);
    EXPECT_EQ(GetRPCMax(), 100);
    SetRetainedRPCMax(5);  // lowered below what is held
    EXPECT_EQ(RetainedRPCCount(), 5);
    CallV("ZZ ECHO", {"last"});
    EXPECT_EQ(RetainedRPCCount(), 5);
    EXPECT_EQ(LogEntry(4)[4], "literal\tlast");

    rtl::TStringList untouched;
    untouched.Add("kept");
    for (int id : {-1, 5, 99}) {
        LoadRPCData(untouched, id);
        EXPECT_EQ(untouched.Count(), 1) << id;
    }
}

// ---- Failures

TEST_F(CallLayer, AServerErrorIsShownAndEndsTheCallersAction) {
    Connect();
    bool ranOn = false;
    try {
        CallV("ZZ FAIL", {"x"});
        ranOn = true;
    } catch (const rtl::EAbort&) {
    }
    EXPECT_FALSE(ranOn);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Text, "An error occurred on the server.\r\n\r\nthe note is locked");
    EXPECT_EQ(FBoxes[0].Caption, "Server Error");
    EXPECT_EQ(FBoxes[0].Flags, 0u);
    ASSERT_EQ(RetainedRPCCount(), 1);  // logged, without results
    std::vector<std::string> entry = LogEntry(0);
    EXPECT_EQ(entry.back(), "Results " + std::string(65, '-'));
    EXPECT_TRUE(RPCBrokerV->Connected());
}

TEST_F(CallLayer, OtherBrokerErrorsReachTheCallerUnlogged) {
    Connect();
    FHost.Host().On("ZZ SLOW", [](const devserver::Request&) { return devserver::Reply::Text("x"); });
    devserver::Fault drop;
    drop.CloseBeforeReply = true;
    FHost.Host().SetFault("ZZ SLOW", drop);
    EXPECT_THROW(CallV("ZZ SLOW", {}), EBrokerError);
    EXPECT_EQ(RetainedRPCCount(), 0);
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(CallLayer, ACallAfterALostConnectionConnectsAgainInTheBaseContext) {
    Connect();
    FHost.Host().On("ZZ ALLERGIES", [](const devserver::Request&) {
        return devserver::Reply::Lines({"PENICILLIN", "LATEX"});
    });
    devserver::Fault drop;
    drop.CloseBeforeReply = true;
    FHost.Host().SetFault("ZZ ALLERGIES", drop);
    EXPECT_THROW(CallV("ZZ ALLERGIES", {}), EBrokerError);
    ASSERT_FALSE(RPCBrokerV->Connected());

    FHost.Host().SetFault("ZZ ALLERGIES", {});
    size_t contextsBefore = FHost.Seen().Contexts.size();
    rtl::TStringList allergies;
    tCallV(&allergies, "ZZ ALLERGIES", {});
    ASSERT_EQ(allergies.Count(), 2);  // not an empty list
    EXPECT_EQ(allergies[0], "PENICILLIN");
    std::vector<std::string> contexts = FHost.Seen().Contexts;
    ASSERT_EQ(contexts.size(), contextsBefore + 2);
    EXPECT_EQ(contexts.back(), "QB ZELT GUI CHART");
    EXPECT_EQ(RPCBrokerV->CurrentContext(), "QB ZELT GUI CHART");
}

TEST_F(CallLayer, AReconnectThatFailsIsAnErrorNotAnEmptyAnswer) {
    Connect();
    FHost.Host().On("ZZ ALLERGIES", [](const devserver::Request&) { return devserver::Reply::Text("x"); });
    devserver::Fault drop;
    drop.CloseBeforeReply = true;
    FHost.Host().SetFault("ZZ ALLERGIES", drop);
    EXPECT_THROW(CallV("ZZ ALLERGIES", {}), EBrokerError);
    FHost.Script([](THostScript& script) { script.Tokens.clear(); });
    try {
        sCallV("ZZ ALLERGIES", {});
        ADD_FAILURE() << "an empty answer was given";
    } catch (const EBrokerError& error) {
        EXPECT_EQ(error.Code(), 20004);
    }
}

// ---- Contexts

TEST_F(CallLayer, AFailedContextSwitchFallsBackToTheBaseContext) {
    Connect();
    EXPECT_TRUE(IsBaseContext());
    EXPECT_FALSE(UpdateContext("QB FORBIDDEN"));
    std::vector<std::string> contexts = FHost.Seen().Contexts;
    ASSERT_GE(contexts.size(), 2u);
    EXPECT_EQ(contexts[contexts.size() - 2], "QB FORBIDDEN");
    EXPECT_EQ(contexts.back(), "QB ZELT GUI CHART");
    EXPECT_TRUE(IsBaseContext());
    size_t before = contexts.size();
    CallV("ZZ ECHO", {"x"});
    EXPECT_EQ(FHost.Seen().Contexts.size(), before);  // already in the base context
}

TEST_F(CallLayer, CallsGoBackToTheBaseContext) {
    Connect();
    ASSERT_TRUE(UpdateContext("QB OTHER"));
    EXPECT_FALSE(IsBaseContext());
    SetParams("ZZ ECHO", {"in other"});
    CallBrokerInContext();
    EXPECT_EQ(LogEntry(0)[2], "Context: QB OTHER");
    CallV("ZZ ECHO", {"in base"});
    EXPECT_EQ(FHost.Seen().Contexts.back(), "QB ZELT GUI CHART");
    EXPECT_TRUE(IsBaseContext());
    EXPECT_EQ(LogEntry(1)[2], " ");
}

// ---- Start-up connection

TEST_F(CallLayer, StartUpFromTheCommandLine) {
    rtl::SetCommandLine(std::vector<std::string>{"zelt", "s=127.0.0.1", "Port=" + std::to_string(FHost.Port()), "showrpcs"});
    PrepareBroker();
    std::vector<std::string> status;
    SetCallLayerScreen({.StatusText = [&](const std::string& text) { status.push_back(text); }});
    EXPECT_TRUE(ConnectToServer("QB ZELT GUI CHART"));
    EXPECT_EQ(RPCBrokerV->RPCTimeLimit(), 300);
    EXPECT_EQ(RPCBrokerV->CurrentContext(), "QB ZELT GUI CHART");
    EXPECT_TRUE(ShowRPCList());
    CallV("ZZ ECHO", {});
    EXPECT_EQ(status, (std::vector<std::string>{"ZZ ECHO", ""}));
}

TEST_F(CallLayer, APortThatIsNoNumberMeans9200) {
    rtl::SetCommandLine(std::vector<std::string>{"zelt", "SERVER=127.0.0.1", "P=abc"});
    PrepareBroker();
    SetCallLayerScreen({.InfoBox = [](const std::string&, const std::string&, unsigned) { return 1; }});
    ConnectToServer("QB ZELT GUI CHART");
    EXPECT_EQ(RPCBrokerV->ListenerPort(), 9200);
}

TEST_F(CallLayer, TheServerChooserFillsInWhatTheCommandLineLacks) {
    int asked = 0;
    SetServerChooser([&](std::string& server, std::string& port) {
        ++asked;
        server = "127.0.0.1";
        port = std::to_string(FHost.Port());
        return true;
    });
    rtl::SetCommandLine(std::vector<std::string>{"zelt", "S=elsewhere.ostrel.test"});  // no port
    PrepareBroker();
    EXPECT_TRUE(ConnectToServer("QB ZELT GUI CHART"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(RPCBrokerV->Server(), "127.0.0.1");
}

TEST_F(CallLayer, CancellingTheServerChooserEndsQuietly) {
    SetServerChooser([](std::string&, std::string&) { return false; });
    EXPECT_FALSE(ConnectToServer("QB ZELT GUI CHART"));
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_EQ(FHost.Host().Calls().size(), 0u);
}

TEST_F(CallLayer, AStartUpFailureIsShownUnlessTheSignOnToldTheUser) {
    // a port nobody listens on, held so that no test beside this one listens there
    test::TReservedPort unused;
    const int freePort = unused.Port();
    ASSERT_GT(freePort, 0);
    rtl::SetCommandLine(std::vector<std::string>{"zelt", "S=127.0.0.1", "P=" + std::to_string(freePort)});
    PrepareBroker();
    EXPECT_FALSE(ConnectToServer("QB ZELT GUI CHART"));
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Caption, "Error");
    EXPECT_EQ(FBoxes[0].Flags, MB_ICONERROR_FLAG);
    EXPECT_NE(FBoxes[0].Text.find("WSAECONNREFUSED"), std::string::npos) << FBoxes[0].Text;

    FBoxes.clear();
    FHost.Script([](THostScript& script) { script.Tokens.clear(); });
    rtl::SetCommandLine(std::vector<std::string>{"zelt", "S=127.0.0.1", "P=" + std::to_string(FHost.Port())});
    EXPECT_FALSE(ConnectToServer("QB ZELT GUI CHART"));
    EXPECT_TRUE(FBoxes.empty());  // 20004
    EXPECT_NE(RPCBrokerV->RPCBError().find("Sign-on was not completed."), std::string::npos);
}

TEST_F(CallLayer, ACallShowsTheBusyCursorAndPutsTheOldOneBack) {
    Connect();
    int16_t cursor = 0;
    std::vector<int16_t> shown;
    bool underMouse = false;
    SetCallLayerScreen({.Cursor = [&] { return cursor; },
                        .SetCursor = [&](int16_t value) { cursor = value; shown.push_back(value); },
                        .AppStartedCursorFormUnderMouse = [&] { return underMouse; }});
    CallV("ZZ ECHO", {});
    underMouse = true;
    CallV("ZZ ECHO", {});
    EXPECT_EQ(shown, (std::vector<int16_t>{crHourGlassCursor, 0, crAppStartCursor, 0}));
}

TEST_F(CallLayer, SmallHelpers) {
    std::string address = DottedIPStr();
    EXPECT_TRUE(address == "No IP Address" || rtl::IsDottedAddress(address)) << address;
    SetRPCFlaged("ZZ ECHO");
    EXPECT_EQ(GetRPCFlaged(), "ZZ ECHO");
    EXPECT_FALSE(ShowRPCList());
}

}  // namespace
}  // namespace zelt::test
