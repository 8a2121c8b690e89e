// The broker component against a scripted host over loopback: connect with sign-on, calls and
// their error policy, results, contexts, keep-alive, shared sockets, lost connections.
#include <dirent.h>

#include <gtest/gtest.h>

#include "platform/ui/Forms.h"

#include "BrokerFixture.h"
#include "broker/EBrokerError.h"
#include "broker/Jqwut1.h"
#include "broker/Wsockc.h"
#include "platform/registry/Registry.h"

namespace zelt::test {
namespace {

// Counts the entries of /proc/self/fd, which include "." and ".." and the descriptor that opendir
// itself holds. The number alone therefore means little; the tests compare two calls, where these
// extras cancel out.
int OpenDescriptors() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) ++count;
        closedir(dir);
    }
    return count;
}

using Broker = BrokerFixture;

// The length test must come first: with text "ab" and end "abc" the unsigned subtraction would
// wrap to a huge position and compare would throw std::out_of_range.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Makes the broker directly and not through NewBroker, which would set a server and port and so
// hide the defaults.
TEST_F(Broker, DefaultsComeFromSettingsAndAreWrittenBack) {
    auto broker = rtl::CreateUnique<TRPCBroker>(nullptr);
    EXPECT_EQ(broker->Server(), "BROKERSERVER");
    EXPECT_EQ(broker->ListenerPort(), 9200);
    EXPECT_TRUE(broker->ClearParameters());
    EXPECT_TRUE(broker->ClearResults());
    // Nothing between the constructor and this line saves a setting, so finding the values in the
    // store shows that making a broker is enough to write them.
    EXPECT_EQ(ReadRegData(rtl::HKEY_CURRENT_USER, BrokerRegistryKey, "Server"), "BROKERSERVER");
    EXPECT_EQ(ReadRegData(rtl::HKEY_CURRENT_USER, BrokerRegistryKey, "ListenerPort"), "9200");
    EXPECT_EQ(ReadRegData(rtl::HKEY_CURRENT_USER, BrokerRegistryKey, "ClearParameters"), "1");

    EXPECT_FALSE(broker->Connected());
    EXPECT_EQ(broker->Socket(), -1);
    EXPECT_EQ(broker->RpcVersion(), "0");
    EXPECT_EQ(broker->RPCTimeLimit(), 30);
    EXPECT_TRUE(broker->KernelLogIn());
    EXPECT_EQ(broker->ShowErrorMsgs(), semRaise);
    EXPECT_EQ(broker->BrokerVersion(), "JQW*1.1*50");
    EXPECT_TRUE(broker->IsBackwardCompatibleConnection());
    EXPECT_FALSE(broker->OldConnectionOnly());
    EXPECT_EQ(broker->UseSecureConnection(), secureNone);
    // The interval of a broker that has not yet heard a time-out from a host. Connecting may
    // change it, as PulseIntervalFollowsTheHostTimeOut shows.
    EXPECT_EQ(broker->PulseTimer().Interval(), 81000);
    EXPECT_FALSE(broker->PulseTimer().Enabled());
}

TEST_F(Broker, SettingsGivenBeforeAreKept) {
    // The settings must be in the store before the broker is made, because the constructor takes
    // them over.
    WriteRegData(rtl::HKEY_CURRENT_USER, BrokerRegistryKey, "Server", "chart.ostrel.test");
    WriteRegData(rtl::HKEY_CURRENT_USER, BrokerRegistryKey, "ListenerPort", "9300");
    WriteRegData(rtl::HKEY_CURRENT_USER, BrokerRegistryKey, "ClearParameters", "0");
    WriteRegData(rtl::HKEY_CURRENT_USER, BrokerRegistryKey, "ClearResults", "0");
    auto broker = rtl::CreateUnique<TRPCBroker>(nullptr);
    EXPECT_EQ(broker->Server(), "chart.ostrel.test");
    EXPECT_EQ(broker->ListenerPort(), 9300);
    EXPECT_FALSE(broker->ClearParameters());
    EXPECT_FALSE(broker->ClearResults());
}

TEST_F(Broker, TimeLimitHasAFloorOfThirtySeconds) {
    struct Case { int given, want; };
    // One broker goes through all cases, so the last one also shows that -5 after 300 falls to the
    // floor of 30 and does not leave the 300 standing.
    const Case cases[] = {{10, 30}, {29, 30}, {30, 30}, {300, 300}, {-5, 30}};
    auto broker = NewBroker();
    for (const Case& c : cases) {
        broker->SetRPCTimeLimit(c.given);
        EXPECT_EQ(broker->RPCTimeLimit(), c.want) << c.given;
    }
}

// SetConnected is never called here: Call itself opens the connection, signs on and only then
// sends the procedure.
TEST_F(Broker, ACallOnADisconnectedBrokerConnectsAndSignsOnFirst) {
    FHost.Host().On("ZZ ECHO", [](const devserver::Request&) {
        return devserver::Reply::Lines({"one", "two"});
    });
    auto broker = NewBroker();
    broker->SetRemoteProcedure("ZZ ECHO");
    broker->Call();
    EXPECT_TRUE(broker->Connected());
    EXPECT_GE(broker->Socket(), 0);
    ASSERT_EQ(broker->Results().Count(), 2);
    EXPECT_EQ(broker->Results()[1], "two");
    std::vector<std::string> names = FHost.CallNames();
    // The whole exchange in its exact order, with the user info asked for twice. The caller's
    // procedure comes last, after a context has been created, so an added, dropped or moved call
    // in the sign-on fails this test.
    std::vector<std::string> want = {"YKS SIGNON SETUP", "YKS AV CODE", "YKS DIVISION GET",
                                     "YKS GET USER INFO", "YKS GET USER INFO",
                                     "JQW GET BROKER INFO", "JQW CREATE CONTEXT", "ZZ ECHO"};
    EXPECT_EQ(names, want);
    EXPECT_EQ(FHost.Seen().AVCodes.front(), "ADA1234;ADA1234!!");
    // The context made while connecting is the empty one; a named context needs a CreateContext
    // call of its own.
    EXPECT_EQ(FHost.Seen().Contexts.front(), "");
    EXPECT_TRUE(broker->PulseTimer().Enabled());
    EXPECT_EQ(broker->User().Name, "MOSS,ADA");
    EXPECT_EQ(broker->LogIn().RUR, "42");
}

// Since the codes are gone after a sign-on, a broker that used them has nothing left to sign on
// with a second time. Tests that connect again use NewTokenBroker or hand the codes over anew.
TEST_F(Broker, CodesAreWipedOnceSignedOn) {
    auto broker = NewBroker();
    broker->SetConnected(true);
    ASSERT_TRUE(broker->Connected());
    EXPECT_EQ(broker->AccessVerifyCodes(), "");
    EXPECT_EQ(broker->LogIn().AccessCode, "");
    EXPECT_EQ(broker->LogIn().VerifyCode, "");
}

// With clearing off, the one line of the first reply stays and the two of the second follow it: 1
// + 2 = 3 lines, "1" at index 0 and "2b" at index 2.
TEST_F(Broker, ResultsAccumulateWhenNotCleared) {
    FHost.Host().On("ZZ ONE", [](const devserver::Request&) { return devserver::Reply::Text("1"); });
    FHost.Host().On("ZZ TWO", [](const devserver::Request&) {
        return devserver::Reply::Lines({"2a", "2b"});
    });
    auto broker = NewBroker();
    broker->SetClearResults(false);
    broker->SetRemoteProcedure("ZZ ONE");
    broker->Call();
    broker->SetRemoteProcedure("ZZ TWO");
    broker->Call();
    ASSERT_EQ(broker->Results().Count(), 3);
    EXPECT_EQ(broker->Results()[0], "1");
    EXPECT_EQ(broker->Results()[2], "2b");
    broker->SetClearResults(true);  // clears at once
    EXPECT_EQ(broker->Results().Count(), 0);
}

TEST_F(Broker, ParametersAreClearedAfterTheCallOnlyWhenAsked) {
    // The host answers with the number of parameters it received, so a reply of "1" proves the
    // parameter was sent before any clearing took place.
    FHost.Host().On("ZZ COUNT", [](const devserver::Request& request) {
        return devserver::Reply::Text(std::to_string(request.Params.size()));
    });
    auto broker = NewBroker();
    for (bool clear : {true, false}) {
        broker->SetClearParameters(clear);
        broker->SetRemoteProcedure("ZZ COUNT");
        broker->Param()[0].SetPType(TParamType::literal);
        broker->Param()[0].SetValue("x");
        EXPECT_EQ(broker->strCall(), "1");
        EXPECT_EQ(broker->Param().Count(), clear ? 0 : 1) << clear;
    }
}

TEST_F(Broker, ReplyLinesSplitAtAnyLineBreak) {
    FHost.Host().On("ZZ MIXED", [](const devserver::Request&) {
        // The text mixes all three line breaks. "\r\n" counts as one break and not two, and the
        // break at the very end adds no empty fifth line, which leaves a, b, c and d.
        return devserver::Reply::Text("a\r\nb\rc\nd\r\n");
    });
    auto broker = NewBroker();
    rtl::TStringList lines;
    broker->SetRemoteProcedure("ZZ MIXED");
    broker->lstCall(lines);
    ASSERT_EQ(lines.Count(), 4);
    EXPECT_EQ(lines[3], "d");
}

TEST_F(Broker, OnRPCCallSeesEveryReply) {
    FHost.Host().On("ZZ ONE", [](const devserver::Request&) { return devserver::Reply::Text("x"); });
    auto broker = NewBroker();
    // Connecting before the handler is attached keeps the sign-on's own calls out of the list, so
    // exactly one reply is expected in it.
    broker->SetConnected(true);
    std::vector<std::string> seen;
    broker->OnRPCCall = [&](rtl::TObject* sender) {
        seen.push_back(static_cast<TRPCBroker*>(sender)->OnCallResultStr());
    };
    broker->SetRemoteProcedure("ZZ ONE");
    broker->Call();
    EXPECT_EQ(seen, std::vector<std::string>{"x"});
}

// ---- Failures of calls

struct TFailure {
    // Stays false when the call returns normally; Action and Code then keep their defaults.
    bool Raised = false;
    std::string Action;
    // The default is -1 and not 0 because 0 is a code a real error can carry, as in
    // ASecuritySegmentIsAnError.
    int Code = -1;
};

// Turns a thrown EBrokerError into values a test can compare. Other exception types pass through
// and fail the test. The broker keeps the given name as its remote procedure afterwards.
TFailure CallCatching(TRPCBroker& broker, const std::string& name) {
    TFailure failure;
    broker.SetRemoteProcedure(name);
    try {
        broker.Call();
    } catch (const EBrokerError& error) {
        failure.Raised = true;
        failure.Action = error.Action();
        failure.Code = error.Code();
    }
    return failure;
}

// One failing procedure is called three times on one connection: with errors raised, with errors
// kept quiet, and with a failure handler set.
TEST_F(Broker, FailuresFollowTheErrorPolicy) {
    FHost.Host().On("ZZ FAIL", [](const devserver::Request&) {
        return devserver::Reply::Error("no such patient");
    });
    auto broker = NewBroker();
    broker->SetConnected(true);

    TFailure raised = CallCatching(*broker, "ZZ FAIL");
    EXPECT_TRUE(raised.Raised);
    EXPECT_EQ(raised.Code, 20002);
    EXPECT_EQ(raised.Action, "no such patient");
    EXPECT_NE(broker->RPCBError().find("no such patient"), std::string::npos);

    // In quiet mode the call returns as if it had worked, so RPCBError is where the caller learns
    // of the failure.
    broker->SetShowErrorMsgs(semQuiet);
    TFailure quiet = CallCatching(*broker, "ZZ FAIL");
    EXPECT_FALSE(quiet.Raised);
    EXPECT_NE(broker->RPCBError().find("no such patient"), std::string::npos);

    // Raising is switched back on so that the handler alone can be the reason no exception comes:
    // a set OnRPCBFailure takes the place of the throw.
    broker->SetShowErrorMsgs(semRaise);
    int failures = 0;
    broker->OnRPCBFailure = [&](TRPCBroker*) { ++failures; };
    TFailure handled = CallCatching(*broker, "ZZ FAIL");
    EXPECT_FALSE(handled.Raised);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(broker->Results().Count(), 0);
    EXPECT_TRUE(broker->Connected());  // a server error keeps the connection
}

TEST_F(Broker, ASecuritySegmentIsAnError) {
    FHost.Host().On("ZZ GUARDED", [](const devserver::Request&) {
        return devserver::Reply::Text("kept");
    });
    // The procedure itself answers normally with "kept"; the error comes from the security segment
    // alone. Its text lands in RPCBError, while Action holds only the general "Error Returned".
    devserver::Fault fault;
    fault.SecuritySegment = "not for you";
    FHost.Host().SetFault("ZZ GUARDED", fault);
    auto broker = NewBroker();
    broker->SetConnected(true);
    TFailure failure = CallCatching(*broker, "ZZ GUARDED");
    EXPECT_TRUE(failure.Raised);
    EXPECT_EQ(failure.Code, 0);
    EXPECT_EQ(failure.Action, "Error Returned");
    EXPECT_EQ(broker->RPCBError(), "not for you");
}

TEST_F(Broker, ALostConnectionDisconnectsAndTheNextCallConnectsAgain) {
    FHost.Host().On("ZZ DATA", [](const devserver::Request&) {
        return devserver::Reply::Text("allergy list");
    });
    // A token broker is needed because the reconnect further down must sign on again, and access
    // and verify codes would have been wiped by the first sign-on.
    auto broker = NewTokenBroker();
    broker->SetConnected(true);
    // Signing on with a token also goes through YKS AV CODE, so one more such call than this count
    // proves a second sign-on.
    int firstSignOns = FHost.Count("YKS AV CODE");

    devserver::Fault drop;
    drop.CloseBeforeReply = true;
    FHost.Host().SetFault("ZZ DATA", drop);
    TFailure lost = CallCatching(*broker, "ZZ DATA");
    EXPECT_TRUE(lost.Raised);
    EXPECT_EQ(lost.Action, "connection lost");
    EXPECT_FALSE(broker->Connected());
    EXPECT_EQ(broker->Socket(), -1);
    EXPECT_FALSE(broker->PulseTimer().Enabled());

    // An empty fault takes the old one away; otherwise the host would drop the connection on the
    // repeated call too.
    FHost.Host().SetFault("ZZ DATA", {});
    broker->SetRemoteProcedure("ZZ DATA");
    broker->Call();
    EXPECT_TRUE(broker->Connected());
    ASSERT_EQ(broker->Results().Count(), 1);
    EXPECT_EQ(broker->Results()[0], "allergy list");
    EXPECT_EQ(FHost.Count("YKS AV CODE"), firstSignOns + 1);  // signed on again
}

TEST_F(Broker, AFailedReconnectReachesTheCaller) {
    FHost.Host().On("ZZ DATA", [](const devserver::Request&) { return devserver::Reply::Text("x"); });
    auto broker = NewTokenBroker();
    broker->SetConnected(true);
    devserver::Fault drop;
    drop.CloseBeforeReply = true;
    FHost.Host().SetFault("ZZ DATA", drop);
    CallCatching(*broker, "ZZ DATA");
    // Without a lost connection the next call would go out on the old socket and no reconnect
    // would be tested.
    ASSERT_FALSE(broker->Connected());

    // The host forgets the token, so the sign-on inside the next Call is turned down. Its error,
    // 20004, must come out of Call, although the caller asked only for data.
    FHost.Script([](THostScript& script) { script.Tokens.clear(); });
    FHost.Host().SetFault("ZZ DATA", {});
    TFailure failure = CallCatching(*broker, "ZZ DATA");
    EXPECT_TRUE(failure.Raised);
    EXPECT_EQ(failure.Code, 20004);
    EXPECT_FALSE(broker->Connected());
}

// ---- Connecting

TEST_F(Broker, AFailedSignOnLeavesTheBrokerClosedAndAbleToConnect) {
    FHost.Script([](THostScript& script) { script.VerifyCode = "OTHER"; });
    // Taken before the broker exists, so that an equal count later means the failed attempt left
    // no descriptor open.
    int before = OpenDescriptors();
    auto broker = NewBroker();
    TFailure failure;
    try {
        broker->SetConnected(true);
    } catch (const EBrokerError& error) {
        failure.Raised = true;
        failure.Code = error.Code();
    }
    EXPECT_TRUE(failure.Raised);
    EXPECT_EQ(failure.Code, 20004);
    EXPECT_FALSE(broker->Connected());
    EXPECT_EQ(broker->Socket(), -1);
    EXPECT_EQ(OpenDescriptors(), before);  // the socket was closed
    const std::string& text = broker->RPCBError();
    // rfind with position 0 can match only at the start, so this checks that the text begins with
    // these words.
    EXPECT_EQ(text.rfind("Error encountered.", 0), 0u) << text;
    EXPECT_NE(text.find("Sign-on was not completed."), std::string::npos) << text;
    EXPECT_TRUE(EndsWith(text, "\nInvalid Access/Verify Codes")) << text;

    // The same broker object is used again: a failed sign-on must leave nothing behind that blocks
    // a later one.
    FHost.Script([](THostScript& script) { script.VerifyCode = "ADA1234!!"; });
    broker->SetAccessVerifyCodes("ADA1234;ADA1234!!");
    broker->SetConnected(true);
    EXPECT_TRUE(broker->Connected());
}

TEST_F(Broker, AnErrorCreatingTheEmptyContextLeavesTheBrokerClosed) {
    FHost.Script([](THostScript& script) { script.ForbiddenContexts = {}; });
    // Creating the context is the last step of connecting, so the sign-on has already succeeded
    // when this error comes. The broker must then undo everything: close the socket and leave the
    // list of brokers on that server.
    FHost.Host().On("JQW CREATE CONTEXT", [](const devserver::Request&) {
        return devserver::Reply::Error("context table is locked");
    });
    int before = OpenDescriptors();
    auto broker = NewBroker();
    EXPECT_THROW(broker->SetConnected(true), EBrokerError);
    EXPECT_FALSE(broker->Connected());
    EXPECT_EQ(broker->Socket(), -1);
    EXPECT_EQ(BrokersOnServer("127.0.0.1:" + std::to_string(FHost.Port())), 0);
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(Broker, AQuietConnectFailureCallsTheHandlerOrStaysQuiet) {
    FHost.Script([](THostScript& script) { script.AccessCode = "SOMEONE ELSE"; });
    auto broker = NewBroker();
    broker->SetShowErrorMsgs(semQuiet);
    EXPECT_EQ(broker->strCall(), "");  // nothing is sent without a connection
    EXPECT_FALSE(broker->Connected());
    EXPECT_NE(broker->RPCBError().find("Sign-on was not completed."), std::string::npos);

    int failures = 0;
    broker->SetShowErrorMsgs(semRaise);
    // Raising is on, yet SetConnected must not throw here: the handler takes the failure instead,
    // and is called exactly once for it.
    broker->OnRPCBFailure = [&](TRPCBroker*) { ++failures; };
    broker->SetAccessVerifyCodes("ADA1234;WRONG");
    broker->SetConnected(true);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(broker->Connected());
}

TEST_F(Broker, ARefusedConnectExchangeIsAnError) {
    FHost.Host().SetRefuseConnect(true);
    auto broker = NewBroker();
    broker->SetIsBackwardCompatibleConnection(false);
    EXPECT_THROW(broker->SetConnected(true), EBrokerError);
    EXPECT_FALSE(broker->Connected());
    EXPECT_EQ(broker->Socket(), -1);
    EXPECT_EQ(FHost.Count("YKS SIGNON SETUP"), 0);  // no codes over a refused connection
}

TEST_F(Broker, ChangingTheServerWhileConnectedDisconnects) {
    auto broker = NewBroker();
    broker->SetConnected(true);
    ASSERT_TRUE(broker->Connected());
    // The open socket belongs to the old server, so it cannot be kept under the new name. The new
    // name need not exist, as no connection to it is tried here.
    broker->SetServer("elsewhere.ostrel.test");
    EXPECT_FALSE(broker->Connected());
    EXPECT_EQ(broker->Socket(), -1);
}

TEST_F(Broker, ATunnelAskedForButNotAvailableIsRefused) {
    SetSecureConnectionHooks({});  // no tunnel on this workstation
    auto broker = NewBroker();
    // NewBroker points at a host that is running, so a silent fall back to a plain connection
    // would succeed and show up as a YKS SIGNON SETUP call.
    broker->SetUseSecureConnection(securePlink);
    EXPECT_THROW(broker->SetConnected(true), EBrokerError);
    EXPECT_FALSE(broker->Connected());
    EXPECT_EQ(FHost.Count("YKS SIGNON SETUP"), 0);
}

TEST_F(Broker, ATunnelConnectsToItsLocalEndAndEndsWithTheLastBroker) {
    int stops = 0;
    const int hostPort = FHost.Port();
    // The first hook starts the tunnel, replaces address and port with its local end and returns
    // true for success; the second stops it.
    SetSecureConnectionHooks({
        [hostPort](TRPCBroker&, std::string& address, int& port) {
            address = "127.0.0.1";
            port = hostPort;
            return true;
        },
        [&stops](TRPCBroker&) { ++stops; },
    });
    auto broker = NewBroker();
    // Server and port are deliberately not those of the test host. The connection can succeed only
    // if the broker uses the address and port the hook filled in.
    broker->SetServer("far.ostrel.test");
    broker->SetListenerPort(9999);
    broker->SetConnected(true);
    EXPECT_TRUE(broker->Connected());
    EXPECT_EQ(stops, 0);
    broker->SetConnected(false);
    EXPECT_EQ(stops, 1);
    // The hooks are not held by the broker, so they outlast it. One of them refers to the local
    // variable stops and must be gone before this function returns.
    SetSecureConnectionHooks({});
}

TEST_F(Broker, TheOwnerFormsCaptionSaysWhileTheTunnelRuns) {
    const int hostPort = FHost.Port();
    SetSecureConnectionHooks({
        [hostPort](TRPCBroker&, std::string& address, int& port) {
            address = "127.0.0.1";
            port = hostPort;
            return true;
        },
        [](TRPCBroker&) {},
    });
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    form->SetCaption("Chart");
    // The form owns this broker, hence the plain pointer with no delete. The owner is also the
    // form whose caption the broker changes and later puts back.
    auto* broker = rtl::Create<TRPCBroker>(form.get());
    broker->SetServer("far.ostrel.test");
    broker->SetAccessVerifyCodes("ADA1234;ADA1234!!");
    broker->SetConnected(true);
    EXPECT_EQ(form->Caption(), "Chart (SSH Secure connection)");
    broker->SetConnected(false);
    EXPECT_EQ(form->Caption(), "Chart");
    SetSecureConnectionHooks({});
}

// ---- Contexts and shared sockets

TEST_F(Broker, CreatingContexts) {
    struct Case { const char* context; bool want; bool raises; };
    const Case cases[] = {
        {"QB ZELT GUI CHART", true, false},
        {"QB UNKNOWN", false, false},        // "0"
        {"QB FORBIDDEN", false, false},      // "does not have access to option"
    };
    auto broker = NewBroker();
    broker->SetConnected(true);
    // The granted context comes first on purpose: the refusals after it show that a failed
    // CreateContext also empties CurrentContext and does not keep the earlier name. A refusal
    // returns false without throwing.
    for (const Case& c : cases) {
        EXPECT_EQ(broker->CreateContext(c.context), c.want) << c.context;
        EXPECT_EQ(broker->CurrentContext(), c.want ? c.context : "") << c.context;
    }
    EXPECT_EQ(FHost.Seen().Contexts.back(), "QB FORBIDDEN");  // sent scrambled, unscrambled there

    FHost.Host().On("JQW CREATE CONTEXT", [](const devserver::Request&) {
        return devserver::Reply::Error("context table is locked");
    });
    // An error reply, unlike a refusal, is thrown. The connection survives it.
    EXPECT_THROW(broker->CreateContext("QB ZELT GUI CHART"), EBrokerError);
    EXPECT_EQ(broker->CurrentContext(), "");
    EXPECT_TRUE(broker->Connected());
}

TEST_F(Broker, TheContextIsMadeOnTheSameSocketByASecondHolder) {
    auto broker = NewBroker();
    broker->SetConnected(true);
    int socket = broker->Socket();
    int holdersDuringCall = 0;
    // The handler is replaced only after connecting, since connecting creates a context too and
    // the socket number is not known before. It counts the holders while the call is being served,
    // when the second one still exists.
    FHost.Host().On("JQW CREATE CONTEXT", [&](const devserver::Request&) {
        holdersDuringCall = BrokersOnSocket(socket);
        return devserver::Reply::Text("1");
    });
    EXPECT_TRUE(broker->CreateContext("QB ZELT GUI CHART"));
    EXPECT_EQ(holdersDuringCall, 2);
    // the second holder is gone and the socket is still open
    EXPECT_EQ(BrokersOnSocket(socket), 1);
    EXPECT_TRUE(broker->Connected());
    // A real call proves more than the count: the second holder must not have closed the socket it
    // shared when it went away.
    FHost.Host().On("ZZ ONE", [](const devserver::Request&) { return devserver::Reply::Text("1"); });
    broker->SetRemoteProcedure("ZZ ONE");
    broker->Call();
    EXPECT_EQ(broker->Results()[0], "1");
}

TEST_F(Broker, SharedConnectionListsFollowConnectAndDisconnect) {
    std::string key = "127.0.0.1:" + std::to_string(FHost.Port());
    auto first = NewBroker();
    auto second = NewBroker();
    first->SetConnected(true);
    second->SetConnected(true);
    EXPECT_EQ(BrokersOnServer(key), 2);
    // Both brokers are on the same server but each has its own socket, so the server's count is 2
    // while the socket's is 1.
    EXPECT_EQ(BrokersOnSocket(first->Socket()), 1);
    first->SetConnected(false);
    EXPECT_EQ(BrokersOnServer(key), 1);
    second.reset();  // destroying a broker disconnects it
    EXPECT_EQ(BrokersOnServer(key), 0);
}

// ---- Keep-alive

TEST_F(Broker, PulseIntervalFollowsTheHostTimeOut) {
    struct Case { const char* timeout; int want; };
    // From 15 seconds up the interval is the time-out times 450 milliseconds: 15 gives 6750 and
    // 600 gives 270000. 14, an empty text and "abc" fall back to 81000, which is also what 180
    // gives. The last value would not fit an int and stops at its largest value.
    const Case cases[] = {
        {"14", 81000}, {"15", 6750}, {"180", 81000}, {"600", 270000},
        {"", 81000},   {"abc", 81000}, {"99999999999", 2147483647},
    };
    for (const Case& c : cases) {
        // The host's time-out has to be set before the broker connects, so each case uses a new
        // broker.
        FHost.Script([&](THostScript& script) { script.BrokerTimeout = c.timeout; });
        auto broker = NewBroker();
        broker->SetConnected(true);
        EXPECT_EQ(broker->PulseTimer().Interval(), c.want) << c.timeout;
    }
}

TEST_F(Broker, AKeepAliveKeepsWhatACallerHadSetUp) {
    auto broker = NewBroker();
    broker->SetConnected(true);
    broker->SetRemoteProcedure("QBWU DT");
    broker->SetRpcVersion("7");
    // The version and this switch are set to something other than their defaults, so a keep-alive
    // that reset them instead of restoring them would be noticed.
    broker->SetClearParameters(false);
    broker->Param()[0].SetPType(TParamType::literal);
    broker->Param()[0].SetValue("T-30");
    // A list parameter is included besides the literal one because its entries are nested and have
    // to be restored as well.
    broker->Param()[1].SetPType(TParamType::list);
    broker->Param()[1].Mult().SetValue("1", "a");

    // Fires the timer by hand instead of waiting for the interval. The keep-alive goes out with
    // its own version and no parameters, and afterwards the caller's half-prepared call must be
    // untouched.
    broker->PulseTimer().Tick();

    THostSeen seen = FHost.Seen();
    ASSERT_EQ(seen.PulseVersions.size(), 1u);
    EXPECT_EQ(seen.PulseVersions[0], "1.106");
    EXPECT_EQ(seen.PulseParamCount, 0);
    EXPECT_EQ(broker->RemoteProcedure(), "QBWU DT");
    EXPECT_EQ(broker->RpcVersion(), "7");
    EXPECT_FALSE(broker->ClearParameters());
    ASSERT_EQ(broker->Param().Count(), 2);
    EXPECT_EQ(broker->Param()[0].Value(), "T-30");
    EXPECT_EQ(broker->Param()[1].Mult().Value("1"), "a");
    EXPECT_TRUE(broker->PulseTimer().Enabled());
}

// An ordinary Call connects when needed; a keep-alive must not, or an idle broker would sign on by
// itself.
TEST_F(Broker, TheTimerIsOffWhileDisconnected) {
    auto broker = NewBroker();
    broker->PulseTimer().Tick();  // not running: nothing is sent
    EXPECT_EQ(FHost.Count("JQW IM HERE"), 0);
    EXPECT_FALSE(broker->Connected());
}

TEST_F(Broker, AFailedKeepAliveGoesToItsHandlerOrIsRaised) {
    auto broker = NewBroker();
    broker->SetConnected(true);
    FHost.Host().On("JQW IM HERE", [](const devserver::Request&) {
        return devserver::Reply::Error("session expired");
    });
    std::string reported;
    broker->OnPulseError = [&](TRPCBroker*, const std::string& text) { reported = text; };
    broker->PulseTimer().Tick();
    EXPECT_NE(reported.find("session expired"), std::string::npos);
    // Without a handler the error leaves Tick as an exception, so it reaches whoever runs the
    // timer.
    broker->OnPulseError = nullptr;
    EXPECT_THROW(broker->PulseTimer().Tick(), EBrokerError);
}

// Checks only the flag each class sets when it is made; neither broker connects.
TEST_F(Broker, ThreadBrokerNeverTouchesTheCursor) {
    auto broker = rtl::CreateUnique<TRPCThreadBroker>(nullptr);
    EXPECT_FALSE(broker->JQWWinsock().IsVisual);
    auto plain = NewBroker();
    EXPECT_TRUE(plain->JQWWinsock().IsVisual);
}

TEST(OstrelLogin, FailedLoginRaisesUnlessHandled) {
    TOstrelLogin logIn;
    try {
        logIn.FailedLogin(&logIn);
        // Reached only if FailedLogin returns, which it must not do while no handler is set.
        ADD_FAILURE() << "no error";
    } catch (const EBrokerError& error) {
        EXPECT_EQ(error.Code(), 20004);
    }
    TOstrelLogin* seen = nullptr;
    // With a handler set the same call returns normally, and the handler receives the login object
    // that was passed in.
    logIn.OnFailedLogin = [&](TOstrelLogin* sender) { seen = sender; };
    logIn.FailedLogin(&logIn);
    EXPECT_EQ(seen, &logIn);
    logIn.SetNTToken("abc");
    // The getter gives back an empty text even after a token was set.
    EXPECT_EQ(logIn.NTToken(), "");
}

}  // namespace
}  // namespace zelt::test
