// The socket layer against the development host over loopback: parameters of every kind round
// trip in both forms, and each failure the host can stage reaches the caller with its code,
// action and text.
#include "broker/Wsockc.h"

#include <gtest/gtest.h>

#include "platform/net/Winsock.h"
#include "support/host/TestHost.h"

namespace zelt {
namespace {

using namespace std::chrono_literals;

// What ZZ ECHO answers for the parameters of FillEveryKind: on each line the type number, a colon,
// the value, then |subscript=value for each list entry. The list has no value of its own, so its
// line goes straight from the colon to the first bar, and entry 3 ends in a bare equals sign.
const std::string EveryKindEchoed =
    "0:caf\xc3\xa9 ^ 1\r\n1:DUZ\r\n2:|1=first|\"A\",2=second^piece|3=\r\n";

struct TOutcome {
    std::string Reply, Security;
    bool Raised = false;
    std::string Action, Message;
    int Code = 0;
};

class HostCalls : public testing::Test {
protected:
    void SetUp() override {
        FHost.On("ZZ ECHO", [](const devserver::Request& request) {
            std::vector<std::string> lines;
            for (const devserver::Param& param : request.Params) {
                std::string line = std::to_string(static_cast<int>(param.Type)) + ":" + param.Value;
                for (const auto& [subscript, value] : param.List)
                    line += "|" + subscript + "=" + value;
                lines.push_back(line);
            }
            return devserver::Reply::Lines(lines);
        });
        FHost.On("ZZ FAST",
                 [](const devserver::Request&) { return devserver::Reply::Text("fast"); });
        // Forty characters give the faults something to cut in the middle, and make the trickled
        // reply outlast a limit of 1.
        FHost.On("ZZ SLOW", [](const devserver::Request&) {
            return devserver::Reply::Text(std::string(40, 's'));
        });
        FHost.On("ZZ FAIL", [](const devserver::Request&) {
            return devserver::Reply::Error("the handler says no");
        });
    }
    // Runs also after tests that have already disconnected or never got a socket;
    // NetworkDisconnect is then called with NoSocket.
    void TearDown() override { Disconnect(); }

    void Connect() {
        FSocket = FLayer->NetworkConnect(false, "127.0.0.1", 30, FHost.Port());
        ASSERT_TRUE(FLayer->IsConnected);
    }
    void Disconnect() {
        FLayer->NetworkDisconnect(FSocket);
        FSocket = rtl::NoSocket;
    }
    // Folds both ways out of tCall into one value: a reply, or the action, code and message of the
    // EBrokerError. The application segment is dropped here; only the security segment is kept.
    TOutcome Call(const std::string& name, int limit = 30) {
        TOutcome outcome;
        std::string application;
        try {
            outcome.Reply =
                FLayer->tCall(FSocket, name, limit, application, outcome.Security, *FParams, "0");
        } catch (const EBrokerError& error) {
            outcome.Raised = true;
            outcome.Action = error.Action();
            outcome.Code = error.Code();
            outcome.Message = error.Message();
        }
        // Cleared after success and failure alike, so parameters do not carry over and a test must
        // fill them again before each call that needs them.
        FParams->Clear();
        return outcome;
    }
    // The values hold characters that mean something elsewhere in the protocol or take more than
    // one byte: a caret, a UTF-8 letter, a subscript with quotes and a comma, and an empty list
    // value.
    void FillEveryKind() {
        (*FParams)[0].SetPType(TParamType::literal);
        (*FParams)[0].SetValue("caf\xc3\xa9 ^ 1");
        (*FParams)[1].SetPType(TParamType::reference);
        (*FParams)[1].SetValue("DUZ");
        (*FParams)[2].SetPType(TParamType::list);
        (*FParams)[2].Mult().SetValue("1", "first");
        (*FParams)[2].Mult().SetValue("\"A\",2", "second^piece");
        (*FParams)[2].Mult().SetValue("3", "");
    }

    // Declared before the layer, so it is destroyed after it and the host outlives its client.
    devserver::TestHost FHost;
    std::unique_ptr<TJQWWinsock> FLayer = std::make_unique<TJQWWinsock>();
    std::unique_ptr<TParams> FParams = rtl::CreateUnique<TParams>(nullptr);
    int FSocket = rtl::NoSocket;
};

TEST_F(HostCalls, LiteralReferenceAndListRoundTripInBothForms) {
    for (bool callbackOnly : {false, true}) {
        // The host has to change its form before Connect, because the connect exchange is where
        // the layer settles on [JQW] or {JQW}.
        FHost.SetCallbackOnly(callbackOnly);
        FLayer = std::make_unique<TJQWWinsock>();
        Connect();
        EXPECT_EQ(FLayer->Prefix, callbackOnly ? "{JQW}" : "[JQW]");
        FillEveryKind();
        TOutcome outcome = Call("ZZ ECHO");
        EXPECT_FALSE(outcome.Raised) << outcome.Message;
        // the empty list value crossed as the character of code 1, which the host reads as empty
        EXPECT_EQ(outcome.Reply, EveryKindEchoed)
            << (callbackOnly ? "callback form" : "current form");
        Disconnect();
    }
    // Both rounds are on record, one call each; the connect and goodbye exchanges are not counted
    // as calls.
    std::vector<devserver::CallRecord> calls = FHost.Calls();
    ASSERT_EQ(calls.size(), 2u);
    for (const devserver::CallRecord& call : calls) {
        EXPECT_EQ(call.Name, "ZZ ECHO");
        ASSERT_EQ(call.Params.size(), 3u);
        EXPECT_EQ(call.Params[0].Type, devserver::ParamType::Literal);
        EXPECT_EQ(call.Params[0].Value, "caf\xc3\xa9 ^ 1");
        EXPECT_EQ(call.Params[1].Type, devserver::ParamType::Reference);
        EXPECT_EQ(call.Params[2].Type, devserver::ParamType::List);
        ASSERT_EQ(call.Params[2].List.size(), 3u);
        EXPECT_EQ(call.Params[2].List[1].first, "\"A\",2");
        EXPECT_EQ(call.Params[2].List[1].second, "second^piece");
    }
}

TEST_F(HostCalls, CallWithoutParametersAndAnEmptyReply) {
    FHost.On("ZZ NOTHING", [](const devserver::Request& request) {
        // A parameter that slipped through would show up as the text params!, so the empty reply
        // proves both halves of the test.
        return devserver::Reply::Text(request.Params.empty() ? "" : "params!");
    });
    Connect();
    TOutcome outcome = Call("ZZ NOTHING");
    EXPECT_FALSE(outcome.Raised) << outcome.Message;
    EXPECT_EQ(outcome.Reply, "");
}

TEST_F(HostCalls, EveryStagedFailureReachesTheCaller) {
    struct Case {
        const char* why;
        const char* procedure;
        devserver::Fault fault;
        int limit;
        const char* action;
        int code;
        const char* mnemonic;
    };
    // The expected action is not always a function name: for an error mark it is the server's own
    // text, and for a closed connection it is "connection lost".
    const Case cases[] = {
        {"four incomplete reads",
         "ZZ FAST",
         {.U411Times = 4},
         30,
         "Repeated Incomplete Reads on the server",
         20008,
         "Server unable to read input data correctly."},
        {"error mark from a fault",
         "ZZ FAST",
         {.ErrorText = "M ERROR: <UNDEFINED>"},
         30,
         "M ERROR: <UNDEFINED>",
         20002,
         "M Error - Use ^ZOVR"},
        {"error mark from the handler",
         "ZZ FAIL",
         {},
         30,
         "the handler says no",
         20002,
         "M Error - Use ^ZOVR"},
        {"closed before the reply",
         "ZZ FAST",
         {.CloseBeforeReply = true},
         30,
         "connection lost",
         rtl::WSAECONNRESET,
         "WSAECONNRESET"},
        {"closed in the middle of the reply",
         "ZZ SLOW",
         {.CloseMidReply = true},
         30,
         "connection lost",
         rtl::WSAECONNRESET,
         "WSAECONNRESET"},
        {"trickling server",
         "ZZ SLOW",
         {.TrickleMs = 100},
         1,
         "recv",
         rtl::WSAETIMEDOUT,
         "WSAETIMEDOUT"},
    };
    for (const Case& c : cases) {
        // Each case gets its own layer and connection, since several of them leave the old one
        // closed or with a reply still owed.
        FLayer = std::make_unique<TJQWWinsock>();
        Connect();
        FHost.SetFault(c.procedure, c.fault);
        TOutcome outcome = Call(c.procedure, c.limit);
        // ZZ FAST and ZZ SLOW serve several cases, so the fault is taken off before the next one.
        FHost.SetFault(c.procedure, {});
        ASSERT_TRUE(outcome.Raised) << c.why;
        EXPECT_EQ(outcome.Action, c.action) << c.why;
        EXPECT_EQ(outcome.Code, c.code) << c.why;
        EXPECT_EQ(outcome.Message, std::string("Error encountered.\r\nFunction was: ") + c.action +
                                       "\r\nError was: " + c.mnemonic)
            << c.why;
        Disconnect();
    }
}

TEST_F(HostCalls, ThreeIncompleteReadsStillGetTheAnswer) {
    Connect();
    // Three incomplete reads are the most the layer absorbs: the fourth sending is answered here,
    // while the case with U411Times = 4 above raises 20008.
    FHost.SetFault("ZZ FAST", {.U411Times = 3});
    TOutcome outcome = Call("ZZ FAST");
    EXPECT_FALSE(outcome.Raised) << outcome.Message;
    EXPECT_EQ(outcome.Reply, "fast");
    EXPECT_EQ(FHost.Calls().size(), 4u);  // sent four times
}

TEST_F(HostCalls, ReplyOneByteAtATime) {
    Connect();
    FHost.SetFault("ZZ ECHO", {.SecuritySegment = "sec", .OneByteAtATime = true});
    FillEveryKind();
    TOutcome outcome = Call("ZZ ECHO");
    EXPECT_FALSE(outcome.Raised) << outcome.Message;
    EXPECT_EQ(outcome.Reply, EveryKindEchoed);
    EXPECT_EQ(outcome.Security, "sec");  // the broker turns it into an error
}

TEST_F(HostCalls, LateReplyIsDrainedAndTheNextCallGetsItsOwnAnswer) {
    Connect();
    // The reply is held for 2 seconds against a limit of 1, so the first call times out and its
    // answer is still on the way when the second starts.
    FHost.SetFault("ZZ SLOW", {.DelayMs = 2000});
    TOutcome late = Call("ZZ SLOW", 1);
    EXPECT_EQ(late.Code, 10060);
    EXPECT_EQ(late.Action, "recv");
    // The limit of 10 leaves time to read off the late reply first and then wait for this call's
    // own.
    TOutcome next = Call("ZZ FAST", 10);
    EXPECT_FALSE(next.Raised) << next.Message;
    EXPECT_EQ(next.Reply, "fast");
    EXPECT_EQ(Call("ZZ FAST").Reply, "fast");
}

TEST_F(HostCalls, RefusedConnectExchange) {
    FHost.SetRefuseConnect(true);
    // A refusal is reported by the return value and IsConnected, not by an exception.
    int socket = FLayer->NetworkConnect(false, "127.0.0.1", 30, FHost.Port());
    EXPECT_EQ(socket, rtl::NoSocket);
    EXPECT_FALSE(FLayer->IsConnected);
}

TEST_F(HostCalls, UnknownProcedureIsAnErrorReply) {
    Connect();
    TOutcome outcome = Call("ZZ NO SUCH PROCEDURE");
    ASSERT_TRUE(outcome.Raised);
    EXPECT_EQ(outcome.Code, 20002);
    EXPECT_FALSE(outcome.Action.empty());
    EXPECT_EQ(Call("ZZ FAST").Reply, "fast");  // the connection stays usable
}

}  // namespace
}  // namespace zelt
