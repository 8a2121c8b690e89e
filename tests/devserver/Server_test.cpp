// The host over a real loopback socket: connect exchange of both forms, calls, faults, sessions.
#include "devserver/server/Server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "RawClient.h"
#include "broker/HashPad.h"
#include "support/host/TestHost.h"

namespace devserver {
namespace {

using namespace std::chrono_literals;
using test::CallMessage;
using test::ConnectMessage;
using test::Lit;
using test::RawClient;

// Text of the reply that accepts a connect exchange. Both forms are checked against it, the
// current one here and the callback one in the CallbackForm tests.
const std::string Accept = "accept";

// A client that has made the connect exchange of the current form.
RawClient Connected(const TestHost& host) {
    // The accept reply is read here, so the next Read or Bytes on the returned client starts with
    // the answer to the caller's own first message. Failure is thrown, because the gtest ASSERT
    // macros work only in functions that return void.
    RawClient client(host.Port());
    client.Send(ConnectMessage());
    std::optional<test::RawReply> reply = client.Read();
    if (!reply || reply->Text != Accept) throw std::runtime_error("connect exchange failed");
    return client;
}

// Answers with each parameter's kind and contents, one line each.
Reply DescribeParams(const Request& request) {
    // The first line shows the version as the host parsed it. A CallMessage built without a
    // version arrives as "0", which gives "ZZ DESCRIBE v0".
    std::vector<std::string> lines{request.Name + " v" + request.Version};
    for (const Param& p : request.Params) {
        std::string line = p.Type == ParamType::Literal     ? "literal:" + p.Value
                           : p.Type == ParamType::Reference ? "reference:" + p.Value
                           : p.Type == ParamType::List      ? "list:"
                                                            : "other:";
        // Only a list parameter is expected to hold pairs, so for a literal this loop adds nothing
        // and the line stays "literal:L". The list line ends up as "(1)=QBWU DT;(2)=;(3)=a^b;".
        for (const auto& [subscript, value] : p.List) line += "(" + subscript + ")=" + value + ";";
        lines.push_back(line);
    }
    return Reply::Lines(lines);
}

// Names are spelled with the full devserver:: prefix, as code outside the namespace has to write
// them, so this test also fails to compile if the public surface changes.
TEST(TestHost, WorksAsItsUsersWriteIt) {
    devserver::TestHost host;
    int port = host.Port();
    EXPECT_GT(port, 0);
    host.On("ZZ ECHO", [](const devserver::Request& req) {
        EXPECT_EQ(req.Params[0].Type, devserver::ParamType::Literal);
        return devserver::Reply::Lines({"line 1", "line 2"});
    });
    // Each field named here is at its neutral value, so the reply must come out as if no fault
    // were set. Designated initializers have to follow the order in which the members are
    // declared, so reordering the fields of Fault breaks this line.
    host.SetFault("ZZ ECHO", devserver::Fault{.DelayMs = 0, .U411Times = 0, .SecuritySegment = "",
                                              .CloseBeforeReply = false, .CloseMidReply = false,
                                              .OneByteAtATime = false, .TrickleMs = 0});
    RawClient client = Connected(host);
    client.Send(CallMessage("ZZ ECHO", Lit("x")));
    std::optional<test::RawReply> reply = client.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Text, "line 1\r\nline 2\r\n");
    EXPECT_TRUE(host.WaitForCalls(1, 5s));
    std::vector<devserver::CallRecord> calls = host.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Name, "ZZ ECHO");
    EXPECT_EQ(calls[0].Params[0].Value, "x");
    // ReplyBytes counts the whole reply and not just its text: two zero length bytes for the empty
    // security and application segments, 8 bytes for each line with its CR LF, and the closing
    // \x04, so 2 + 16 + 1 = 19.
    EXPECT_EQ(calls[0].ReplyBytes, 19u);
}

TEST(Server, CallsWithEveryParameterKindRoundTrip) {
    TestHost host;
    host.On("ZZ DESCRIBE", DescribeParams);
    RawClient client = Connected(host);
    // One call mixes the three kinds, so that a mistake in where one parameter ends would spoil
    // the next. The list has an empty value and a value with a caret, and both must arrive
    // unchanged.
    client.Send(CallMessage("ZZ DESCRIBE",
                            Lit("L") + test::Ref("R") +
                                test::ListParam({{"1", "QBWU DT"}, {"2", ""}, {"3", "a^b"}}),
                            "1.1"));
    std::optional<test::RawReply> reply = client.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Security, "");
    EXPECT_EQ(reply->Application, "");
    EXPECT_EQ(reply->Text,
              "ZZ DESCRIBE v1.1\r\nliteral:L\r\nreference:R\r\nlist:(1)=QBWU DT;(2)=;(3)=a^b;\r\n");

    client.Send(CallMessage("ZZ DESCRIBE"));   // no parameters: "54f"
    reply = client.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Text, "ZZ DESCRIBE v0\r\n");

    // The farewell is answered too, with an empty reply, and only then does the host close.
    // Reading that reply first keeps the two steps apart.
    client.Send(test::ByeMessage);
    reply = client.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Text, "");
    EXPECT_TRUE(client.WaitClosed());
}

// Handlers work in UTF-8 while the wire carries one byte per character, so the host converts in
// both directions. Inbound, byte E9 becomes the two bytes C3 A9. Outbound, the three bytes of the
// euro sign become the single byte 80, and the Greek letter, which the code page lacks, becomes a
// question mark.
TEST(Server, TextCrossesTheWireInTheCodePage) {
    TestHost host;
    std::string seen;
    host.On("ZZ TEXT", [&](const Request& request) {
        seen = request.Params[0].Value;
        return Reply::Text("\xe2\x82\xac 5 \xce\xb1");   // euro sign, and a letter outside
    });
    RawClient client = Connected(host);
    client.Send(CallMessage("ZZ TEXT", Lit("caf\xe9")));
    std::optional<test::RawReply> reply = client.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(seen, "caf\xc3\xa9");
    EXPECT_EQ(reply->Text, "\x80 5 ?");
}

// One way for the host to turn away a connect message of the current form. The case is judged by
// the raw bytes received up to the close.
struct ConnectCase {
    const char* what;
    bool refuse;
    bool callbackOnly;
    std::string wantBytes;   // all the host sends before it closes
};

TEST(Server, ConnectExchangeAcceptsRefusesOrDrops) {
    // The length 20 is passed because the text starts with zero bytes, and a string built from the
    // bare literal would end at the first of them. It is 2 length bytes, 17 characters of text and
    // the closing \x04. The callback-only host sends nothing at all before it closes.
    const ConnectCase cases[] = {
        {"refused", true, false, std::string("\0\0(connection lost)\x04", 20)},
        {"callback form only", false, true, ""},
    };
    for (const ConnectCase& c : cases) {
        TestHost host;
        host.SetRefuseConnect(c.refuse);
        host.SetCallbackOnly(c.callbackOnly);
        RawClient client(host.Port());
        client.Send(ConnectMessage());
        // Waiting for the close comes first, since only then is it certain that no more bytes will
        // arrive to be compared.
        EXPECT_TRUE(client.WaitClosed()) << c.what;
        EXPECT_EQ(client.Bytes(), c.wantBytes) << c.what;
    }
    // The control case: a host with neither switch set accepts the same message, so the refusals
    // above come from the switches.
    TestHost host;
    RawClient client(host.Port());
    client.Send(ConnectMessage());
    std::optional<test::RawReply> reply = client.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Text, Accept);
}

// Bytes that break the protocol, and a piece of the error text that tells which rule they broke.
struct WireErrorCase {
    const char* what;
    std::string before;   // sent after the connect exchange; empty: no connect exchange
    std::string bytes;
    const char* fragment;
};

TEST(Server, MalformedOrMisplacedMessagesGetAnErrorReplyAndTheConnectionCloses) {
    // The cases differ in where the mistake sits: before the exchange, inside a frame, or in a
    // valid message that comes at the wrong time or in the other form. The literals are split
    // after \x01 because a hex escape takes in every hex digit that follows, so "\x010" would be
    // one character.
    const WireErrorCase cases[] = {
        {"garbage first", "", "GET / HTTP/1.1\r\n\r\n", "Malformed message: unknown message prefix"},
        {"call before the connect exchange", "", CallMessage("ZZ ANY"), "expected the connect exchange"},
        {"broken frame", ConnectMessage(), "[JQW]11302\x01" "0\x02" "ZZ59", "Malformed message"},
        {"second connect exchange", ConnectMessage(), ConnectMessage(), "already made"},
        {"other form on the connection", ConnectMessage(), "{JQW}0001000005#BYE#",
         "form differs"},
    };
    for (const WireErrorCase& c : cases) {
        TestHost host;
        RawClient client(host.Port());
        if (!c.before.empty()) {
            client.Send(c.before);
            // The accept reply has to be taken off the connection here. Otherwise the Read further
            // down would return it in place of the error reply.
            ASSERT_TRUE(client.Read()) << c.what;
        }
        client.Send(c.bytes);
        std::optional<test::RawReply> reply = client.Read();
        ASSERT_TRUE(reply) << c.what;
        ASSERT_FALSE(reply->Text.empty()) << c.what;
        // \x18 as the first character of the text marks an error reply. The message follows it
        // directly, and the segments before the text are not used for it.
        EXPECT_EQ(reply->Text[0], '\x18') << c.what;
        EXPECT_NE(reply->Text.find(c.fragment), std::string::npos) << c.what << ": " << reply->Text;
        EXPECT_TRUE(client.WaitClosed()) << c.what;
    }
}

TEST(Server, UnknownProcedureIsAnErrorReplyAndTheConnectionGoesOn) {
    TestHost host;
    RawClient client = Connected(host);
    client.Send(CallMessage("ZZ NOWHERE"));
    std::optional<test::RawReply> reply = client.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Text, "\x18Remote procedure \"ZZ NOWHERE\" is not registered on this host.");
    // A second call on the same connection proves that it survived the error. The test registers
    // nothing under this name, so the host answers it by itself, and it does so before any
    // sign-on.
    client.Send(CallMessage("JQW IM HERE", "", "1.106"));
    reply = client.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Text, "1");
}

// Faults: what the client receives, and what the log says went out.
struct FaultCase {
    const char* what;
    Fault fault;
    std::string wantBytes;   // every byte the client gets for the call
    // Tells the test how to check the result: a connection that closes is compared by its raw
    // bytes, one that stays open by the reply parsed from it.
    bool closes;
    // Zero where the fault answers in place of the handler. A reply that is lost or cut short
    // still counts one run, as the handler finished before the fault took effect.
    int handlerRuns;
};

TEST(Server, FaultsShapeTheReplyAsSet) {
    // The layout of a whole reply: length byte and security segment, length byte and application
    // segment, text, \x04. With both segments empty it begins with two zero bytes, which need the
    // explicit length 2 to get into the string.
    const std::string normal = std::string("\0\0", 2) + "one\r\ntwo\r\n\x04";
    // The explicit lengths count the zero bytes in: "denied" is 1 + 6 + 1 = 8 up to the empty
    // application segment, and the error reply is 2 + 1 + 7 + 1 = 11. The literals are split after
    // \x06 and \x18 because the letters d and c would be read as further hex digits. Slow sending,
    // by single bytes, trickle or delay, must leave the bytes the same.
    const FaultCase cases[] = {
        {"none", {}, normal, false, 1},
        {"security segment", {.SecuritySegment = "denied"},
         std::string("\x06" "denied\0", 8) + "one\r\ntwo\r\n\x04", false, 1},
        {"error reply", {.ErrorText = "crashed"}, std::string("\0\0\x18" "crashed\x04", 11), false, 0},
        {"close before the reply", {.CloseBeforeReply = true}, "", true, 1},
        {"close in the middle", {.CloseMidReply = true}, std::string("\0\0", 2) + "one\r\n", true, 1},
        {"one byte at a time", {.OneByteAtATime = true}, normal, false, 1},
        {"trickle", {.TrickleMs = 1}, normal, false, 1},
        {"delay", {.DelayMs = 20}, normal, false, 1},
    };
    for (const FaultCase& c : cases) {
        TestHost host;
        std::atomic<int> runs = 0;  // counted on the host's thread
        host.On("ZZ TWO", [&](const Request&) {
            ++runs;
            return Reply::Lines({"one", "two"});
        });
        host.SetFault("ZZ TWO", c.fault);
        RawClient client = Connected(host);
        client.Send(CallMessage("ZZ TWO"));
        // A reply that is cut off has no closing \x04, so these cases can't go through Read and
        // are compared by what arrived before the close.
        if (c.closes) {
            EXPECT_TRUE(client.WaitClosed()) << c.what;
            EXPECT_EQ(client.Bytes(), c.wantBytes) << c.what;
        } else {
            std::optional<test::RawReply> reply = client.Read();
            ASSERT_TRUE(reply) << c.what;
            // Puts the parsed reply back into wire form, so that both kinds of case share the one
            // expected string. The casts turn each segment's size into its length byte: "denied"
            // gives \x06 and then the six letters.
            std::string got = static_cast<char>(reply->Security.size()) + reply->Security +
                              static_cast<char>(reply->Application.size()) + reply->Application +
                              reply->Text + "\x04";
            EXPECT_EQ(got, c.wantBytes) << c.what;
        }
        EXPECT_EQ(runs.load(), c.handlerRuns) << c.what;
        // The call is logged once whatever the fault, even when no handler ran. ReplyBytes tells
        // what really went out: 0 for the close before the reply, and 7 for the one cut after
        // "\0\0one\r\n".
        ASSERT_EQ(host.Calls().size(), 1u) << c.what;
        EXPECT_EQ(host.Calls()[0].ReplyBytes, c.wantBytes.size()) << c.what;
    }
}

// With the count set to k, the first k calls get the code U411 in the application segment and an
// empty text, and the handler is not run. Call k + 1 is answered normally. For k = 3 that makes
// four calls sent, one handler run and four log entries, since the calls that failed are logged as
// well.
TEST(Server, IncompleteReadsComeKTimesThenTheAnswer) {
    for (int k : {3, 4}) {
        TestHost host;
        std::atomic<int> runs = 0;  // counted on the host's thread
        host.On("ZZ RETRY", [&](const Request&) {
            ++runs;
            return Reply::Text("done");
        });
        host.SetFault("ZZ RETRY", {.U411Times = k});
        RawClient client = Connected(host);
        for (int i = 0; i < k; ++i) {
            client.Send(CallMessage("ZZ RETRY", Lit("same")));
            std::optional<test::RawReply> reply = client.Read();
            ASSERT_TRUE(reply) << k;
            EXPECT_EQ(reply->Application, "U411") << k << " #" << i;
            EXPECT_EQ(reply->Text, "") << k << " #" << i;
        }
        // Checked before the last call, so that a handler run during the failed calls can't be
        // mistaken for the one that is allowed.
        EXPECT_EQ(runs.load(), 0) << k;
        client.Send(CallMessage("ZZ RETRY", Lit("same")));
        std::optional<test::RawReply> reply = client.Read();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->Application, "");
        EXPECT_EQ(reply->Text, "done");
        EXPECT_EQ(runs.load(), 1);
        EXPECT_EQ(host.Calls().size(), static_cast<size_t>(k + 1));
    }
}

// Replies carry nothing that names their call, so a client can match them only by order. The host
// must therefore finish the delayed reply before it answers the next call on the same connection,
// though that call is already waiting.
TEST(Server, ALateReplyIsNeverTakenForTheNextCallsAnswer) {
    TestHost host;
    host.On("ZZ SLOW", [](const Request&) { return Reply::Text("slow"); });
    host.On("ZZ FAST", [](const Request&) { return Reply::Text("fast"); });
    host.SetFault("ZZ SLOW", {.DelayMs = 100});
    RawClient client = Connected(host);
    client.Send(CallMessage("ZZ SLOW"));
    client.Send(CallMessage("ZZ FAST"));   // sent while the first reply is still held back
    std::optional<test::RawReply> first = client.Read();
    std::optional<test::RawReply> second = client.Read();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Text, "slow");
    EXPECT_EQ(second->Text, "fast");
}

TEST(Server, StoppingCutsShortAReplyThatWaits) {
    // Held by pointer so that the test can destroy the host in the middle, while the client is
    // still connected and able to watch the close.
    auto host = std::make_unique<TestHost>();
    host->On("ZZ STUCK", [](const Request&) { return Reply::Text("late"); });
    host->SetFault("ZZ STUCK", {.DelayMs = 600000});
    RawClient client = Connected(*host);
    client.Send(CallMessage("ZZ STUCK"));
    // The call shows in the log while its reply is still held back. Without this wait the host
    // might be stopped before it had read the call, and the cut delay would go untested.
    ASSERT_TRUE(host->WaitForCalls(1, 5s));
    host.reset();   // would take ten minutes if the wait were not cut short
    EXPECT_TRUE(client.WaitClosed());
    EXPECT_EQ(client.Bytes(), "");
}

// The first handler blocks until a handler on another connection sets it free. If one thread
// served both connections, ZZ RELEASE could not run while ZZ WAIT was blocked, and after five
// seconds the answer would be "never released".
TEST(Server, EachConnectionHasItsOwnThread) {
    TestHost host;
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
    host.On("ZZ WAIT", [&](const Request&) {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        // The wait gives up the mutex while it sleeps, which lets the other handler set the flag.
        // The predicate guards against waking without cause, and the time limit turns a deadlock
        // into a wrong answer.
        bool got = changed.wait_for(lock, 5s, [&] { return released; });
        return Reply::Text(got ? "released" : "never released");
    });
    host.On("ZZ RELEASE", [&](const Request&) {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
        return Reply::Text("ok");
    });
    RawClient waiting = Connected(host);
    waiting.Send(CallMessage("ZZ WAIT"));
    {
        // The release may be sent only once the first handler is known to be running. Otherwise
        // the calls could be served one after the other and the test would pass without any
        // overlap.
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return entered; }));
    }
    RawClient other = Connected(host);
    other.Send(CallMessage("ZZ RELEASE"));
    std::optional<test::RawReply> ok = other.Read();
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->Text, "ok");
    std::optional<test::RawReply> reply = waiting.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Text, "released");
    std::vector<CallRecord> calls = host.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].Connection, calls[1].Connection);
}

TEST(Server, ManyClientsAtOnceEachGetTheirOwnAnswers) {
    TestHost host;
    host.On("ZZ ECHO", [](const Request& request) { return Reply::Text(request.Params[0].Value); });
    std::vector<std::thread> clients;
    // Each thread writes only its own element, so no lock is needed. This relies on the elements
    // being separate ints; a vector<bool> packs its elements together and would make the writes
    // race.
    std::vector<int> good(8, 0);
    for (int c = 0; c < 8; ++c) {
        // c is captured by value, because the loop changes it while the threads run.
        clients.emplace_back([&, c] {
            RawClient client = Connected(host);
            for (int i = 0; i < 25; ++i) {
                // The text is different for each call of each client, such as "3/17", so an answer
                // that went to the wrong connection or came out of order is not counted.
                std::string text = std::to_string(c) + "/" + std::to_string(i);
                client.Send(CallMessage("ZZ ECHO", Lit(text)));
                std::optional<test::RawReply> reply = client.Read();
                if (reply && reply->Text == text) ++good[c];
            }
        });
    }
    for (std::thread& t : clients) t.join();
    EXPECT_EQ(good, std::vector<int>(8, 25));
    EXPECT_EQ(host.Calls().size(), 200u);
}

// Scrambled as the client does it.
std::string Scramble(const std::string& text) {
    // The two numbers given to SubstituteRows travel with the text, each raised by 32 into the
    // printable range: 5 goes in front as character 37, a percent sign, and 9 at the end as
    // character 41, a closing parenthesis.
    return static_cast<char>(5 + 32) + zelt::SubstituteRows(text, zelt::CipherPad(), 5, 9) +
           static_cast<char>(9 + 32);
}

// The steps have to run in this order, as each opens the way for the next: no context before
// sign-on, no chart call before the context, and then both succeed. A second connection to the
// same host starts again with nothing.
TEST(Server, SignOnAndContextAreKeptPerConnection) {
    TestHost host;
    host.DataStore().LoadFixture("demo");
    // a stand-in sign-on procedure: the real ones belong to the sign-on area
    host.Host().Procedures().Register({.Name = "ZZ SIGN ON",
                                       .Run = [](const Request&, Session& session, Store&) {
                                           session.User = "1201";
                                           return Reply::Text("1");
                                       },
                                       .BeforeSignOn = true});
    host.Host().Procedures().Register({.Name = "ZZ CHART ONLY",
                                       .Run = [](const Request&, Session&, Store&) {
                                           return Reply::Text("chart");
                                       },
                                       .Context = "QB ZELT GUI CHART"});
    // A missing reply becomes a text of its own, so a dropped connection shows up as a failed
    // comparison and no empty optional is read.
    auto call = [](RawClient& client, const std::string& message) {
        client.Send(message);
        std::optional<test::RawReply> reply = client.Read();
        return reply ? reply->Text : std::string("(no reply)");
    };
    const std::string createContext = CallMessage("JQW CREATE CONTEXT", Lit(Scramble("QB ZELT GUI CHART")));
    RawClient first = Connected(host);
    EXPECT_EQ(call(first, createContext).substr(0, 1), "\x18");
    EXPECT_EQ(call(first, CallMessage("ZZ SIGN ON")), "1");
    EXPECT_EQ(call(first, CallMessage("ZZ CHART ONLY")).substr(0, 1), "\x18");
    EXPECT_EQ(call(first, createContext), "1");
    EXPECT_EQ(call(first, CallMessage("ZZ CHART ONLY")), "chart");

    RawClient second = Connected(host);
    EXPECT_EQ(call(second, CallMessage("ZZ CHART ONLY")),
              "\x18Remote procedure \"ZZ CHART ONLY\" cannot be run before sign-on.");
}

TEST(Server, SignatureCodesReachTheHandlerButNotTheLog) {
    TestHost host;
    std::string received;
    host.On("QBWU VALIDSIG", [&](const Request& request) {
        received = request.Params[0].Value;
        return Reply::Text("1");
    });
    // The value is hidden in the log record only. The handler must still get the real code, or no
    // signature could be checked.
    RawClient client = Connected(host);
    client.Send(CallMessage("QBWU VALIDSIG", Lit("%SECRET-ES%")));
    ASSERT_TRUE(client.Read());
    EXPECT_EQ(received, "%SECRET-ES%");
    ASSERT_EQ(host.Calls().size(), 1u);
    EXPECT_EQ(host.Calls()[0].Params[0].Value, SecretPlaceholder);
    EXPECT_EQ(FormatCallRecord(host.Calls()[0]).find("SECRET"), std::string::npos);
}

// A near miss of a sign-on call is no procedure, so nothing tells which of its parameters carry
// codes: none of them is logged. A registered procedure's are, but for its secret ones.
TEST(Server, AnUnknownCallsParametersAreHiddenAndAKnownOnesAsItAllows) {
    TestHost host;
    host.On("ZZ ECHO", [](const Request&) { return Reply::Text("1"); });
    struct TCase {
        const char* Name;
        std::vector<std::string> Logged;
    };
    // Names match exactly, so lower case or a trailing space makes an unknown call. The number of
    // logged values also decides how many parameters are sent, one or two.
    const TCase cases[] = {
        {"yks av code", {SecretPlaceholder}},
        {"YKS AV CODE ", {SecretPlaceholder}},
        {"ZZ NOT THERE", {SecretPlaceholder, SecretPlaceholder}},
        {"ZZ ECHO", {"#access;verify#", "second"}},
        {"YKS AV CODE", {SecretPlaceholder}},
    };
    RawClient client = Connected(host);
    for (const TCase& c : cases) {
        std::string params = Lit("#access;verify#");
        if (c.Logged.size() > 1) params += Lit("second");
        client.Send(CallMessage(c.Name, params));
        ASSERT_TRUE(client.Read()) << c.Name;
    }
    std::vector<CallRecord> calls = host.Calls();
    ASSERT_EQ(calls.size(), std::size(cases));
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        EXPECT_EQ(calls[i].Name, cases[i].Name);
        ASSERT_EQ(calls[i].Params.size(), cases[i].Logged.size());
        for (size_t j = 0; j < calls[i].Params.size(); ++j) EXPECT_EQ(calls[i].Params[j].Value, cases[i].Logged[j]);
        if (cases[i].Logged[0] == SecretPlaceholder) {
            EXPECT_EQ(FormatCallRecord(calls[i]).find("access"), std::string::npos) << FormatCallRecord(calls[i]);
            // The logged size must be that of the placeholder, since the true byte count would
            // still give away how long the code is.
            EXPECT_EQ(calls[i].ParamBytes[0], std::string(SecretPlaceholder).size()) << "nor the code's length";
        }
    }
}

// --- the callback form ----------------------------------------------------------------------

std::string Pack(const std::string& text, int digits) {
    // Puts a count padded with zeros before the text: Pack("abc", 5) gives "00003abc". The count
    // must fit in the given digits, because the subtraction is unsigned and would wrap round to a
    // huge length.
    std::string count = std::to_string(text.size());
    return std::string(digits - count.size(), '0') + count + text;
}

std::string CallbackConnect(const std::string& address, int port) {
    std::string x = "TCPconnect^" + address + "^" + std::to_string(port) + "^ws1^";
    // The \x05 is the length of "1.108" and stands in a literal of its own, so that the 1 after it
    // is not read as part of the escape. The outer count covers everything that follows it: the
    // bar, the version and the packed connect text.
    std::string rest = std::string("|\x05" "1.108") + Pack(x, 5);
    return "{JQW}" + Pack(rest, 5).substr(0, 5) + rest;
}

// A call of the callback form with literal parameters only.
std::string CallbackCall(const std::string& name, const std::vector<std::string>& literals) {
    std::string params;
    // The leading 0 marks a literal and is included in the count, so "abc" becomes "0040abc". With
    // three digits for the count, a value can have at most 998 characters.
    for (const std::string& value : literals) params += Pack("0" + value, 3);
    // With no parameters the inner Pack still writes "00000", so the count field is there in each
    // call.
    std::string api = Pack("0" + name + "^" + Pack(params, 5), 5);
    std::string rest = std::string("|\x01" "0") + Pack(Pack("JQW;;;;", 3) + api, 5);
    return "{JQW}" + Pack(rest, 5).substr(0, 5) + rest;
}

class CallbackForm : public ::testing::Test {
protected:
    // The fixture plays the client's side, which in this form must listen for the host's
    // connection. The port has to be known before the connect message is built, as the message
    // carries it.
    void SetUp() override { listener = test::ListenLoopback(port); }
    void TearDown() override { ::close(listener); }

    int listener = -1;
    int port = 0;
};

TEST_F(CallbackForm, HostCallsBackAndServesCallsOnTheNewConnection) {
    TestHost host;
    host.On("ZZ ECHO", [](const Request& request) {
        return Reply::Lines({request.Params.at(0).Value, request.Params.at(1).Value});
    });
    RawClient first(host.Port());
    first.Send(CallbackConnect("127.0.0.1", port));
    std::optional<test::RawReply> accepted = first.Read();
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->Text, Accept);
    int back = test::AcceptWithin(listener, 5000ms);
    ASSERT_GE(back, 0);
    // The adopted client takes over the accepted socket, and TearDown closes only the listener.
    RawClient session = RawClient::Adopt(back);
    EXPECT_TRUE(first.WaitClosed());   // the first connection has done its part

    session.Send(CallbackCall("ZZ ECHO", {"abc", "d^e"}));
    std::optional<test::RawReply> reply = session.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Text, "abc\r\nd^e\r\n");
    session.Send("{JQW}0001000005#BYE#");
    ASSERT_TRUE(session.Read());
    EXPECT_TRUE(session.WaitClosed());
    // Only the procedure call is logged; the connect message and the farewell are not.
    ASSERT_EQ(host.Calls().size(), 1u);
}

TEST_F(CallbackForm, CallsBackOnlyTheAddressTheConnectCameFrom) {
    TestHost host;
    RawClient first(host.Port());
    // the message names an address elsewhere; the host must not go there
    first.Send(CallbackConnect("192.0.2.1", port));
    std::optional<test::RawReply> accepted = first.Read();
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->Text, Accept);
    // The callback arrives on the loopback listener, so the host took the port from the message
    // and the address from the connection itself. The address in the message belongs to a block
    // reserved for documentation.
    int back = test::AcceptWithin(listener, 5000ms);
    ASSERT_GE(back, 0);
    RawClient session = RawClient::Adopt(back);
    session.Send(CallbackCall("JQW IM HERE", {}));
    std::optional<test::RawReply> reply = session.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Text, "1");
}

TEST_F(CallbackForm, ARefusedConnectCallsNothingBack) {
    TestHost host;
    host.SetRefuseConnect(true);
    RawClient first(host.Port());
    first.Send(CallbackConnect("127.0.0.1", port));
    EXPECT_TRUE(first.WaitClosed());
    EXPECT_EQ(first.Bytes(), std::string("\0\0(connection lost)\x04", 20));
    // No waiting is needed here, since the refused connection has already closed. The zero
    // time-out only looks whether a connection has come in.
    EXPECT_LT(test::AcceptWithin(listener, 0ms), 0);
}

TEST_F(CallbackForm, StillServedWhenTheCurrentFormIsRefused) {
    TestHost host;
    host.SetCallbackOnly(true);
    // Checks first that the switch is in force for the current form, so that the success below
    // tells the two forms apart.
    RawClient current(host.Port());
    current.Send(ConnectMessage());
    EXPECT_TRUE(current.WaitClosed());
    RawClient first(host.Port());
    first.Send(CallbackConnect("127.0.0.1", port));
    std::optional<test::RawReply> accepted = first.Read();
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->Text, Accept);
    EXPECT_GE(test::AcceptWithin(listener, 5000ms), 0);
}

}  // namespace
}  // namespace devserver
