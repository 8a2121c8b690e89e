// The socket layer against raw loopback servers: the exact bytes of the connect exchange, of
// calls and of the goodbye in both forms, and every failure of the exchange for real.
#include "broker/Wsockc.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <atomic>

#include "ScriptedServer.h"
#include "support/host/ReservedPort.h"
#include "platform/net/Winsock.h"

namespace zelt {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using test::Reply;
using test::TScriptedServer;
using test::TServerPeer;

// Writes the one-byte lengths and end marks of the expected messages: Byte(10) stands before the
// ten letters of TCPConnect, and Byte(4) closes a message of the current form.
std::string Byte(int code) {
    return std::string(1, static_cast<char>(code));
}

// Keeps empty parts, so n delimiters give n + 1 parts: "a^^b" split at the caret gives "a", "" and
// "b", and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char delimiter) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(delimiter, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    // What follows the last delimiter, or the whole text when there is none.
    parts.push_back(text.substr(start));
    return parts;
}

// This machine's address and name as the connect message carries them.
rtl::THostEntry Workstation() {
    std::string name;
    rtl::LocalHostName(name);
    rtl::THostEntry entry;
    rtl::ResolveHost(name, entry);
    return entry;
}

// The current form's connect exchange, answered "accept".
void AcceptConnect(TServerPeer& peer) {
    peer.ReadMessage();
    peer.Write(Reply("accept"));
}

// Reads calls and answers each with its handler until the client says goodbye or goes.
void Serve(TServerPeer& peer, const std::function<void(TServerPeer&, const std::string&)>& answer) {
    for (;;) {
        std::string message = peer.ReadMessage();
        // An empty message means that the client has gone without a goodbye.
        if (message.empty()) return;
        // Searched for anywhere in the message, because the two forms put different headers in
        // front of it.
        if (message.find("#BYE#") != std::string::npos) {
            peer.Write(Reply("#BYE#"));
            return;
        }
        answer(peer, message);
    }
}

std::unique_ptr<TParams> NewParams() {
    return rtl::CreateUnique<TParams>(nullptr);
}

// The result of one call, with both segments kept so that tests can check them beside the reply or
// the error.
struct TCallOutcome {
    std::string Reply, Application, Security;
    bool Raised = false;
    std::string Action;
    int Code = 0;
    std::string Message;
};

// Turns an EBrokerError into fields of the outcome, so one set of checks serves success and
// failure. The parameters are left as they are and stay the caller's to reuse or change.
TCallOutcome Call(TJQWWinsock& layer, int socket, const std::string& name, int limit,
                  TParams& params) {
    TCallOutcome outcome;
    try {
        outcome.Reply =
            layer.tCall(socket, name, limit, outcome.Application, outcome.Security, params, "0");
    } catch (const EBrokerError& error) {
        outcome.Raised = true;
        outcome.Action = error.Action();
        outcome.Code = error.Code();
        outcome.Message = error.Message();
    }
    return outcome;
}

TEST(SocketLayer, ConnectExchangeAndGoodbyeAreByteExact) {
    // Atomic because the server's script sets it while the test's own thread is busy as the
    // client.
    std::atomic<bool> closed{false};
    TScriptedServer server([&](TServerPeer& peer) {
        AcceptConnect(peer);
        peer.ReadMessage();
        peer.Write(Reply("#BYE#"));
        closed = peer.WaitForClose(5s);
    });
    TJQWWinsock layer;
    int socket = layer.NetworkConnect(false, "127.0.0.1", 30, server.Port());
    EXPECT_GE(socket, 0);
    EXPECT_TRUE(layer.IsConnected);
    EXPECT_TRUE(layer.IsNewStyle);
    EXPECT_EQ(layer.Prefix, "[JQW]");
    EXPECT_EQ(layer.XHookTimeOut, 30u);
    layer.NetworkDisconnect(socket);
    EXPECT_FALSE(layer.IsConnected);
    // The goodbye may still be on its way into the server's record when NetworkDisconnect returns,
    // so the messages are read only once both are there.
    ASSERT_TRUE(server.WaitForMessages(2, 5s));

    rtl::THostEntry workstation = Workstation();
    std::string address = workstation.Address, name = workstation.Name;
    auto count = [](const std::string& text) {
        return std::to_string(1000 + text.size()).substr(1);
    };
    std::vector<std::string> messages = server.Messages();
    // After the name come "5" and three literal parameters, each written as "0", a three-digit
    // length, the value and "f": the address, the value "0" and the host name.
    EXPECT_EQ(messages[0], "[JQW]"s + "10" + "3" + "0" + "4" + Byte(10) + "TCPConnect" + "5" + "0" +
                               count(address) + address + "f" + "0" + "001" + "0" + "f" + "0" +
                               count(name) + name + "f" + Byte(4));
    EXPECT_EQ(messages[1], "[JQW]"s + "10" + "3" + "0" + "4" + Byte(5) + "#BYE#" + Byte(4));
    // The script sets closed only at its end, after up to 5 seconds in WaitForClose, so the test
    // waits for the script before it looks.
    ASSERT_TRUE(server.WaitForScripts(1, 10s));
    EXPECT_TRUE(closed) << "the client did not close its socket";
}

TEST(SocketLayer, WorkedExampleOverLoopback) {
    TScriptedServer server([](TServerPeer& peer) {
        AcceptConnect(peer);
        Serve(peer, [](TServerPeer& p, const std::string&) { p.Write(Reply("1\r\n1\r\n")); });
    });
    TJQWWinsock layer;
    int socket = layer.NetworkConnect(false, "127.0.0.1", 30, server.Port());
    auto params = NewParams();
    (*params)[0].SetPType(TParamType::literal);
    (*params)[0].SetValue("L");
    (*params)[1].SetPType(TParamType::list);
    (*params)[1].Mult().SetValue("1", "QBWU DT");
    (*params)[1].Mult().SetValue("2", "QBWU USERINFO");
    TCallOutcome outcome = Call(layer, socket, "JQW ARE RPCS AVAILABLE", 30, *params);
    EXPECT_FALSE(outcome.Raised) << outcome.Message;
    EXPECT_EQ(outcome.Reply, "1\r\n1\r\n");
    layer.NetworkDisconnect(socket);
    ASSERT_TRUE(server.WaitForMessages(3, 5s));
    // Message 0 was the connect. The byte 1 counts the version "0", and the byte 22 the letters of
    // the procedure name. In "0001Lf" the type 0 is followed by the length 001, the value L and
    // the end mark f. The list has type 2, and its entries carry a length for both subscript and
    // value: "0011007QBWU DT" is 001, 1, 007 and seven characters. A "t" says that another entry
    // follows, an "f" that the list ends.
    EXPECT_EQ(server.Messages()[1],
              "[JQW]11302"s + Byte(1) + "0" + Byte(22) + "JQW ARE RPCS AVAILABLE" + "5" + "0001Lf" +
                  "2" + "0011007QBWU DT" + "t" + "0012013QBWU USERINFO" + "f" + Byte(4));
}

TEST(SocketLayer, RefusedConnectExchangeLeavesNoSocketBehind) {
    std::atomic<bool> closed{false};
    TScriptedServer server([&](TServerPeer& peer) {
        peer.ReadMessage();
        // This one text is taken as a refusal and gives NoSocket; the next test shows that another
        // unexpected answer raises an error.
        peer.Write(Reply("(connection lost)"));
        closed = peer.WaitForClose(5s);
    });
    TJQWWinsock layer;
    int socket = layer.NetworkConnect(false, "127.0.0.1", 30, server.Port());
    EXPECT_EQ(socket, rtl::NoSocket);  // never the closed handle: its number may be reused
    EXPECT_FALSE(layer.IsConnected);
    ASSERT_TRUE(server.WaitForScripts(1, 10s));
    EXPECT_TRUE(closed);
    EXPECT_EQ(server.Connections(), 1);  // a refusal is an answer, not a reason to fall back

    // the sign-on that follows fails with a socket error
    auto params = NewParams();
    // The call goes in with NoSocket, so it fails at the first send and the server is not
    // contacted again.
    TCallOutcome outcome = Call(layer, socket, "YKS SIGNON SETUP", 30, *params);
    EXPECT_TRUE(outcome.Raised);
    EXPECT_EQ(outcome.Action, "send");
    EXPECT_EQ(outcome.Code, rtl::WSAENOTSOCK);
}

TEST(SocketLayer, OtherConnectReplyIsAServerError) {
    TScriptedServer server([](TServerPeer& peer) {
        peer.ReadMessage();
        peer.Write(Reply("who are you"));
        peer.WaitForClose(5s);
    });
    TJQWWinsock layer;
    // Keeps the layer to the current form, so the error that arrives comes from this exchange and
    // not from a second try in the callback form.
    layer.FIsBackwardsCompatible = false;
    try {
        layer.NetworkConnect(false, "127.0.0.1", 30, server.Port());
        FAIL() << "an unknown connect reply was taken";
    } catch (const EBrokerError& error) {
        EXPECT_EQ(error.Action(), "NetCall");
        EXPECT_EQ(error.Code(), 20002);
    }
    EXPECT_FALSE(layer.IsConnected);
}

// A server of the older kind: it drops the current form and calls the client back.
void CallbackServer(TServerPeer& peer, const std::string& strangerAddress,
                    std::atomic<bool>& strangerTurnedAway) {
    // The script runs once for each connection. A client that starts with the current form is
    // dropped here and comes back on a second connection with {JQW}.
    std::string first = peer.ReadMessage();
    if (first.rfind("[JQW]", 0) == 0) return;  // closes: it does not speak the current form
    // The fields between the carets are TCPconnect, the address and port where the client listens,
    // and its host name.
    std::vector<std::string> x = Split(first.substr(first.find("TCPconnect")), '^');
    ASSERT_GE(x.size(), 4u);
    peer.Write(Reply("accept"));
    if (!strangerAddress.empty()) {
        // The stranger calls first and is waited for until the client closes it. Only then does
        // the real call-back go out, so the listener has to go on listening after it has turned
        // somebody away.
        std::unique_ptr<TServerPeer> stranger =
            peer.ConnectBack(x[1], std::stoi(x[2]), strangerAddress);
        ASSERT_NE(stranger, nullptr);
        strangerTurnedAway = stranger->WaitForClose(10s);
    }
    std::unique_ptr<TServerPeer> back = peer.ConnectBack(x[1], std::stoi(x[2]));
    ASSERT_NE(back, nullptr);
    // Calls are served on the connection made back to the client, not on the one that brought the
    // TCPconnect message.
    Serve(*back, [](TServerPeer& p, const std::string&) { p.Write(Reply("pong")); });
    back->WaitForClose(5s);
}

TEST(SocketLayer, FallsBackToTheCallbackFormByteForByte) {
    std::atomic<bool> unused{false};
    TScriptedServer server([&](TServerPeer& peer) { CallbackServer(peer, "", unused); });
    TJQWWinsock layer;
    int socket = layer.NetworkConnect(false, "127.0.0.1", 30, server.Port());
    ASSERT_GE(socket, 0);
    EXPECT_TRUE(layer.IsConnected);
    EXPECT_FALSE(layer.IsNewStyle);
    EXPECT_EQ(layer.Prefix, "{JQW}");

    auto params = NewParams();
    (*params)[0].SetPType(TParamType::reference);
    (*params)[0].SetValue("DUZ");
    std::string application, security;
    EXPECT_EQ(layer.tCall(socket, "PING", 30, application, security, *params, "1.106"), "pong");
    layer.NetworkDisconnect(socket);
    // Counted over all connections: the current form's connect that was dropped, the TCPconnect
    // message, the call and the goodbye.
    ASSERT_TRUE(server.WaitForMessages(4, 5s));
    std::vector<std::string> messages = server.Messages();
    EXPECT_EQ(messages[0].substr(0, 5), "[JQW]");

    std::string x = messages[1].substr(messages[1].find("TCPconnect"));
    std::vector<std::string> fields = Split(x, '^');
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[1], "127.0.0.1");  // where the listener is, so the call-back can reach it
    EXPECT_EQ(fields[3], Workstation().Name);
    // Lengths in this form have five digits, made by the same trick as above: 100000 + 40 without
    // its first digit is "00040". The inner length counts x alone.
    std::string rest = "|"s + Byte(5) + "1.108" + std::to_string(100000 + x.size()).substr(1) + x;
    // The outer length counts everything after itself: the bar, the version with its length byte,
    // the inner length and x.
    EXPECT_EQ(messages[1], "{JQW}" + std::to_string(100000 + rest.size()).substr(1) + rest);

    // The lengths nest, each counting all that follows it. "0041DUZ" is the length 004 over the
    // type 1 and DUZ, 7 characters in all, hence 00007. With "0PING^" (6) and that length field
    // (5) this makes 18, hence 00018. Adding its own 5 digits and the 10 of "007JQW;;;;" gives 33,
    // hence 00033. The 7 characters up to the version and 5 more digits bring the whole to 45.
    std::string call = "|"s + Byte(5) + "1.106" + "00033" + "007JQW;;;;" + "00018" + "0PING^" +
                       "00007" + "0041DUZ";
    EXPECT_EQ(messages[2], "{JQW}00045" + call);
    // The goodbye has no version part: 00005 counts #BYE#, and 00010 counts those five digits and
    // the five characters after them.
    EXPECT_EQ(messages[3], "{JQW}0001000005#BYE#");
}

TEST(SocketLayer, CallbackListenerTurnsAwayAnyoneButTheServer) {
    std::atomic<bool> strangerTurnedAway{false};
    TScriptedServer server(
        [&](TServerPeer& peer) { CallbackServer(peer, "127.0.0.2", strangerTurnedAway); });
    TJQWWinsock layer;
    // Skips the attempt in the current form, so the first message the server sees is already the
    // callback one.
    layer.FOldConnectionOnly = true;
    int socket = layer.NetworkConnect(false, "127.0.0.1", 30, server.Port());
    ASSERT_GE(socket, 0);
    // Set before the server makes its own call-back, so the value is settled by the time
    // NetworkConnect returns with that connection.
    EXPECT_TRUE(strangerTurnedAway);
    std::string peerAddress;
    int peerPort = 0;
    // Asks the socket itself who is at the other end, which shows that the accepted connection is
    // the server's and not the one from 127.0.0.2.
    rtl::PeerEnd(socket, peerAddress, peerPort);
    EXPECT_EQ(peerAddress, "127.0.0.1");
    auto params = NewParams();
    EXPECT_EQ(Call(layer, socket, "PING", 30, *params).Reply, "pong");
    layer.NetworkDisconnect(socket);
    EXPECT_EQ(server.Messages().front().substr(0, 5), "{JQW}");  // the callback form alone
}

TEST(SocketLayer, DebugModeShowsTheCallbackInstructions) {
    std::atomic<bool> unused{false};
    TScriptedServer server([&](TServerPeer& peer) { CallbackServer(peer, "", unused); });
    TJQWWinsock layer;
    layer.FOldConnectionOnly = true;
    std::string shown;
    layer.OnDebugInstructions = [&](const std::string& text) { shown = text; };
    int socket = layer.NetworkConnect(true, "127.0.0.1", 30, server.Port());
    ASSERT_GE(socket, 0);
    ASSERT_TRUE(server.WaitForMessages(1, 5s));
    std::vector<std::string> x =
        Split(server.Messages()[0].substr(server.Messages()[0].find("TCPconnect")), '^');
    // The port shown must be the one sent to the server in the same exchange, since the listener's
    // port differs from run to run.
    EXPECT_EQ(shown, "Start M job D EN^JQWTCP\r\nAddr = 127.0.0.1\r\nPort = " + x[2]);
    layer.NetworkDisconnect(socket);
}


TEST(SocketLayer, RefusedTcpConnectTriesBothFormsAndReportsTheCallbackForm) {
    struct Case {
        bool backwardsCompatible;
        const char* prefix;
    };
    // With compatibility on, both forms are tried and the callback form fails last; with it off,
    // the current form is the only one tried.
    for (Case c : {Case{true, "{JQW}"}, Case{false, "[JQW]"}}) {
        TJQWWinsock layer;
        layer.FIsBackwardsCompatible = c.backwardsCompatible;
        try {
            test::TReservedPort unused;  // held, so no test beside this one listens there
            layer.NetworkConnect(false, "127.0.0.1", 30, unused.Port());
            // Records the failure without leaving the test, so that the second case still runs;
            // FAIL would return here.
            ADD_FAILURE() << "connected to a closed port";
        } catch (const EBrokerError& error) {
            EXPECT_EQ(error.Action(), "connect");
            EXPECT_EQ(error.Code(), 10061);
            EXPECT_EQ(error.Mnemonic(), "WSAECONNREFUSED");
            EXPECT_EQ(error.Message(),
                      "Error encountered.\r\nFunction was: connect\r\nError was: WSAECONNREFUSED");
        }
        EXPECT_EQ(layer.Prefix, c.prefix) << "the form that met the error last";
        EXPECT_FALSE(layer.IsConnected);
    }
}

TEST(SocketLayer, CallbackPortWithoutBackwardsCompatibilityIsExplained) {
    std::atomic<bool> unused{false};
    TScriptedServer server([&](TServerPeer& peer) { CallbackServer(peer, "", unused); });
    TJQWWinsock layer;
    layer.FIsBackwardsCompatible = false;
    try {
        layer.NetworkConnect(false, "127.0.0.1", 30, server.Port());
        FAIL() << "connected to a callback-only port";
    } catch (const EBrokerError& error) {
        EXPECT_EQ(error.Message(),
                  "Broker requires a UCX or single connection protocol and this port uses the "
                  "callback protocol.  The application is specified to be non-backwards "
                  "compatible.  Installing patch JQW*1.1*35 and activating this port number for "
                  "UCX connections will correct the problem.");
        EXPECT_EQ(error.Action(), "connection lost");
    }
    // The script closes the first connection on seeing [JQW]; a second connection would mean that
    // the layer had fallen back all the same.
    EXPECT_EQ(server.Connections(), 1);
}

TEST(SocketLayer, ServerNameThatDoesNotResolveIsReportedAsSuch) {
    TJQWWinsock layer;
    try {
        // The top-level name "invalid" is reserved and never assigned, so no real host can answer
        // to this name.
        layer.NetworkConnect(false, "no-such-host.invalid", 30, 9200);
        FAIL() << "connected to a name that does not exist";
    } catch (const EBrokerError& error) {
        EXPECT_EQ(error.Action(), "gethostbyname");
        // Which resolver error comes back depends on the machine and its network, so a range of
        // codes is accepted.
        EXPECT_GE(error.Code(), 11001);
        EXPECT_LE(error.Code(), 11004);
    }
}

// A connection whose calls are answered by one script, reached through the current form.
class Exchange : public testing::Test {
protected:
    // The handler is captured by value because the server's script calls it long after Start has
    // returned.
    void Start(std::function<void(TServerPeer&, const std::string&)> answer) {
        FServer = std::make_unique<TScriptedServer>([answer](TServerPeer& peer) {
            AcceptConnect(peer);
            Serve(peer, answer);
        });
        FSocket = FLayer->NetworkConnect(false, "127.0.0.1", 30, FServer->Port());
        ASSERT_GE(FSocket, 0);
    }
    void TearDown() override { Stop(); }
    // Also called before the first Start, when there is no server yet, and again from TearDown.
    // The client says goodbye first, then the gate is opened, and only then is the server
    // destroyed, so no script is left waiting at the gate. The new layer carries over nothing,
    // such as a set xFlush, from the old connection.
    void Stop() {
        FLayer->NetworkDisconnect(FSocket);
        if (FServer) FServer->Open();  // lets a held script go
        FServer.reset();
        FLayer = std::make_unique<TJQWWinsock>();
        FSocket = rtl::NoSocket;
    }
    // Sends one literal parameter "x", set anew on each call, so repeated calls of the same name
    // differ in nothing but the limit.
    TCallOutcome CallWithLimit(int limit, const std::string& name = "ZZ TEST") {
        (*FParams)[0].SetPType(TParamType::literal);
        (*FParams)[0].SetValue("x");
        return Call(*FLayer, FSocket, name, limit, *FParams);
    }
    // Holds only between Start and Stop: it needs a server, and the goodbye would be counted as a
    // call.
    size_t CallsReceived() const { return FServer->Messages().size() - 1; }  // less the connect

    std::unique_ptr<TScriptedServer> FServer;
    std::unique_ptr<TJQWWinsock> FLayer = std::make_unique<TJQWWinsock>();
    int FSocket = rtl::NoSocket;
    std::unique_ptr<TParams> FParams = NewParams();
};

TEST_F(Exchange, FailuresOfTheReplyCarryTheirCodeActionAndText) {
    struct Case {
        const char* why;
        std::function<void(TServerPeer&)> answer;
        const char* action;
        int code;
        const char* mnemonic;
    };
    const Case cases[] = {
        {"error mark",
         [](TServerPeer& p) {
             p.Write(
                 Reply("\x18"
                       "M ERROR: no such routine"));
         },
         "M ERROR: no such routine", 20002, "M Error - Use ^ZOVR"},
        {"four incomplete reads", [](TServerPeer& p) { p.Write(Reply("", "", "U411")); },
         "Repeated Incomplete Reads on the server", 20008,
         "Server unable to read input data correctly."},
        {"closed before the reply", [](TServerPeer& p) { p.Close(); }, "connection lost",
         rtl::WSAECONNRESET, "WSAECONNRESET"},
        {"closed in the middle of the reply",
         [](TServerPeer& p) {
             // Two zero lengths stand for empty security and application segments, and the closing
             // byte 4 is missing. The s suffix matters: as a plain C string the text would end at
             // the first zero byte.
             p.Write("\0\0half a rep"s);
             p.Close();
         },
         "connection lost", rtl::WSAECONNRESET, "WSAECONNRESET"},
        {"closed inside a segment",
         [](TServerPeer& p) {
             // The first segment announces 5 bytes and only 2 arrive. The literal is split because
             // a and b are hex digits and would otherwise be read as part of the \x05 escape.
             p.Write(
                 "\x05"
                 "ab"s);
             p.Close();
         },
         "connection lost", rtl::WSAECONNRESET, "WSAECONNRESET"},
    };
    for (const Case& c : cases) {
        // Ends the previous case's connection and server; in the first round there is nothing to
        // end.
        Stop();
        Start([&c](TServerPeer& p, const std::string&) { c.answer(p); });
        TCallOutcome outcome = CallWithLimit(30);
        ASSERT_TRUE(outcome.Raised) << c.why;
        EXPECT_EQ(outcome.Action, c.action) << c.why;
        EXPECT_EQ(outcome.Code, c.code) << c.why;
        EXPECT_EQ(outcome.Message, "Error encountered.\r\nFunction was: "s + c.action +
                                       "\r\nError was: " + c.mnemonic)
            << c.why;
    }
}

TEST_F(Exchange, ThreeIncompleteReadsAreResentAndTheFourthAnswerCounts) {
    std::atomic<int> seen{0};
    Start([&](TServerPeer& p, const std::string&) {
        // Sendings 1 to 3 are answered with the incomplete-read mark, sending 4 with the text.
        p.Write(++seen <= 3 ? Reply("", "", "U411") : Reply("read at last"));
    });
    TCallOutcome outcome = CallWithLimit(30);
    EXPECT_FALSE(outcome.Raised) << outcome.Message;
    EXPECT_EQ(outcome.Reply, "read at last");
    ASSERT_EQ(CallsReceived(), 4u);
    std::vector<std::string> messages = FServer->Messages();
    // Message 0 is the connect and message 1 the first sending; each resend must match it byte for
    // byte.
    for (size_t i = 2; i < messages.size(); ++i) EXPECT_EQ(messages[i], messages[1]);
}

TEST_F(Exchange, FourIncompleteReadsSendTheCallFourTimes) {
    // The server never relents, so the count shows where the layer gives up: after the fourth
    // sending, not after a fifth.
    Start([](TServerPeer& p, const std::string&) { p.Write(Reply("", "", "U411")); });
    EXPECT_EQ(CallWithLimit(30).Code, 20008);
    EXPECT_EQ(CallsReceived(), 4u);
}

TEST_F(Exchange, ReplyWrittenOneByteAtATime) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "^piece\r\n";
    // Without a pause between the bytes the speed is not the point; the layer must put segments,
    // text and end mark together from reads of any size.
    Start([&](TServerPeer& p, const std::string&) { p.Trickle(Reply(text, "", "APP"), 0ms); });
    TCallOutcome outcome = CallWithLimit(30);
    EXPECT_FALSE(outcome.Raised) << outcome.Message;
    EXPECT_EQ(outcome.Reply, text);
    EXPECT_EQ(outcome.Application, "APP");
}

TEST_F(Exchange, SegmentsAreHandedBack) {
    Start([](TServerPeer& p, const std::string&) { p.Write(Reply("text", "not allowed", "app")); });
    TCallOutcome outcome = CallWithLimit(30);
    EXPECT_FALSE(outcome.Raised);
    EXPECT_EQ(outcome.Reply, "text");
    EXPECT_EQ(outcome.Security, "not allowed");
    EXPECT_EQ(outcome.Application, "app");
    EXPECT_EQ(FLayer->SecuritySegment, "not allowed");
}

TEST_F(Exchange, TimeLimitCoversTheWholeReplyOfATricklingServer) {
    // every byte comes well inside the limit; the reply as a whole does not
    Start(
        [](TServerPeer& p, const std::string&) { p.Trickle(Reply(std::string(40, 'x')), 100ms); });
    TCallOutcome outcome = CallWithLimit(1);
    ASSERT_TRUE(outcome.Raised);
    EXPECT_EQ(outcome.Action, "recv");
    EXPECT_EQ(outcome.Code, 10060);
    EXPECT_EQ(outcome.Message,
              "Error encountered.\r\nFunction was: recv\r\nError was: WSAETIMEDOUT");
    // The flag notes that a reply is still owed on this connection, which the next call has to
    // deal with before it sends.
    EXPECT_TRUE(FLayer->xFlush);
}

TEST_F(Exchange, LateReplyIsNeverTakenForTheNextCallsAnswer) {
    std::atomic<int> seen{0};
    Start([&](TServerPeer& p, const std::string&) {
        if (++seen == 1) {
            p.Write(
                "\0\0"
                "answer to the f"s);  // part of it now, the rest when the test says
            // Holds back the end of the first answer until the test has seen the time-out, so the
            // order does not hang on timing.
            FServer->WaitForGate(20s);
            p.Write("irst call\x04"s);
        } else {
            p.Write(Reply("answer to the second call"));
        }
    });
    TCallOutcome first = CallWithLimit(1);
    EXPECT_EQ(first.Code, 10060);
    FServer->Open();
    // Before it sends, this call has to read on to the byte 4 that ends the first answer.
    // Otherwise "irst call" would be taken for its own reply.
    TCallOutcome second = CallWithLimit(20);
    EXPECT_FALSE(second.Raised) << second.Message;
    EXPECT_EQ(second.Reply, "answer to the second call");
    EXPECT_FALSE(FLayer->xFlush);
}

TEST_F(Exchange, LateReplyThatDoesNotComeEndsTheConnection) {
    std::atomic<bool> closed{false};
    // Answers nothing and waits for the client to hang up, so the reply owed to the first call
    // never arrives.
    Start([&](TServerPeer& p, const std::string&) { closed = p.WaitForClose(20s); });
    TCallOutcome first = CallWithLimit(1);  // nothing ever comes: the wait for the reply runs out
    EXPECT_EQ(first.Code, 10060);
    EXPECT_EQ(first.Action, "recv");
    // The wait for the owed reply runs out as well. The layer then closes the connection instead
    // of sending, as the next reply could no longer be matched to its call.
    TCallOutcome second = CallWithLimit(1);
    ASSERT_TRUE(second.Raised);
    EXPECT_EQ(second.Action, "connection lost");
    EXPECT_EQ(second.Code, rtl::WSAECONNABORTED);  // in the range on which the broker disconnects
    ASSERT_TRUE(FServer->WaitForScripts(1, 20s));
    EXPECT_TRUE(closed) << "the connection stayed open";
    EXPECT_EQ(CallsReceived(), 1u) << "a call went out on a connection out of step";
}

TEST_F(Exchange, TextCrossesInTheCodePage) {
    std::string received;
    Start([&](TServerPeer& p, const std::string& message) {
        received = message;
        // Single bytes of the Windows code page: E9 is the accented e and 80 the euro sign, which
        // the caller gets back as two and three bytes of UTF-8.
        p.Write(Reply("r\xe9sum\xe9 \x80"));
    });
    (*FParams)[0].SetPType(TParamType::literal);
    (*FParams)[0].SetValue("caf\xc3\xa9");
    TCallOutcome outcome = Call(*FLayer, FSocket, "ZZ", 30, *FParams);
    EXPECT_EQ(outcome.Reply, "r\xc3\xa9sum\xc3\xa9 \xe2\x82\xac");
    // The length 0004 counts bytes after conversion; in UTF-8 the same word has 5. The closing f
    // stands in a literal of its own because it is a hex digit and would extend the \xe9 escape.
    EXPECT_NE(received.find("0004caf\xe9"
                            "f"),
              std::string::npos);
}

TEST(SocketLayer, GoodbyeClosesTheSocketEvenWhenTheServerIsGone) {
    TScriptedServer server([](TServerPeer& peer) {
        AcceptConnect(peer);
        peer.Close();
    });
    TJQWWinsock layer;
    int socket = layer.NetworkConnect(false, "127.0.0.1", 30, server.Port());
    ASSERT_GE(socket, 0);
    // Makes sure that the server has closed its end before the goodbye is tried.
    ASSERT_TRUE(server.WaitForScripts(1, 5s));
    layer.NetworkDisconnect(socket);
    EXPECT_FALSE(layer.IsConnected);
    // fcntl gives -1 for a descriptor that is not open, which shows that the socket was closed
    // although the goodbye got no answer.
    EXPECT_EQ(fcntl(socket, F_GETFD), -1) << "the socket was left open";
}

TEST(SocketLayer, SocketHandleZeroIsASocket) {
    TScriptedServer server([](TServerPeer& peer) {
        AcceptConnect(peer);
        Serve(peer, [](TServerPeer& p, const std::string&) { p.Write(Reply("on zero")); });
    });
    // Standard input is kept under another number so that it can be put back after the test.
    int savedInput = dup(0);
    ASSERT_GE(savedInput, 0);
    // POSIX hands out the lowest free descriptor. The server is built before this line, so its
    // listening socket does not take 0.
    close(0);  // the next socket gets handle 0
    TJQWWinsock layer;
    int socket = layer.NetworkConnect(false, "127.0.0.1", 30, server.Port());
    auto params = NewParams();
    TCallOutcome outcome = Call(layer, socket, "ZZ", 30, *params);
    layer.NetworkDisconnect(socket);
    // Kept in a variable rather than asserted, because a fatal check here would return before
    // standard input is restored. The checks all come after dup2.
    bool goodbyeSent = server.WaitForMessages(3, 5s);
    dup2(savedInput, 0);
    close(savedInput);
    ASSERT_EQ(socket, 0) << "the test needs handle 0";
    EXPECT_EQ(outcome.Reply, "on zero");
    EXPECT_TRUE(goodbyeSent);
    EXPECT_FALSE(layer.IsConnected);
}

TEST(SocketLayer, HourglassDuringCallsButNotForTheKeepAliveOrOffTheMainThread) {
    TScriptedServer server([](TServerPeer& peer) {
        AcceptConnect(peer);
        Serve(peer, [](TServerPeer& p, const std::string&) { p.Write(Reply("")); });
    });
    int shown = 0, restored = 0;
    bool otherCursor = false;
    // The first hook says whether the cursor may be changed, the second sets the hourglass and the
    // third puts the old cursor back.
    SetSocketCursorHooks({[&] { return !otherCursor; }, [&] { ++shown; }, [&] { ++restored; }});
    struct Case {
        bool threadLayer;
        const char* name;
        bool other;
        int wantShown;
    };
    const Case cases[] = {
        {false, "ZZ CALL", false, 1},
        {false, "JQW IM HERE", false, 0},
        {false, "ZZ CALL", true, 0},  // another cursor is set: leave it
        {true, "ZZ CALL", false, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TJQWWinsock> layer =
            c.threadLayer ? std::make_unique<TJQWThreadWinsock>() : std::make_unique<TJQWWinsock>();
        int socket = layer->NetworkConnect(false, "127.0.0.1", 30, server.Port());
        otherCursor = c.other;
        // Reset after the connect, so that only the call itself is counted.
        shown = restored = 0;
        auto params = NewParams();
        Call(*layer, socket, c.name, 30, *params);
        EXPECT_EQ(shown, c.wantShown) << c.name << (c.threadLayer ? " on the thread variant" : "");
        // Each hourglass shown must be taken back once, and none taken back that was not shown.
        EXPECT_EQ(restored, c.wantShown) << c.name;
        otherCursor = false;
        layer->NetworkDisconnect(socket);
    }
    // The hooks refer to local variables of this test, so they must be gone before it returns.
    SetSocketCursorHooks({});
}

}  // namespace
}  // namespace zelt
