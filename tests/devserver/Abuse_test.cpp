// The host under abusive clients: many at once, one that sends nothing, one that stops inside a
// message, one that sends megabytes of garbage, one that never reads its replies. Each is cut off
// within the host's limits, and a normal client is answered afterwards.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "RawClient.h"
#include "devserver/server/Server.h"
#include "devserver/store/Store.h"

namespace devserver {
namespace {

using namespace std::chrono_literals;
using test::CallMessage;
using test::ConnectMessage;
using test::Lit;
using test::RawClient;

constexpr size_t MessageLimit = 64 * 1024;
constexpr size_t MaxConnections = 40;
constexpr auto ShortIdle = 500ms;  // for the tests of idle clients
constexpr auto ShortFrame = 500ms; // for the test of senders that stall inside a message
constexpr auto LongIdle = 60s;     // for the others, so that a slow machine cuts no one off
constexpr auto Bound = 20s;        // how long a test waits for the host before it fails

// A host with short limits, a procedure to call and its diagnostics kept for the test to read.
class AbusedHost {
public:
    explicit AbusedHost(std::chrono::milliseconds idle = LongIdle, std::chrono::milliseconds frame = LongIdle)
        : FServer(FStore, ServerOptions{.Limits = {.MaxMessageBytes = MessageLimit},
                                        .IdleTimeout = idle,
                                        .FrameTimeout = frame,
                                        .MaxConnections = MaxConnections}) {
        FServer.Procedures().Register(
            {.Name = "ZZ PING",
             .Run = [](const Request&, Session&, Store&) { return Reply::Text("pong"); },
             .BeforeSignOn = true});
        // a reply far larger than the socket buffers
        FServer.Procedures().Register(
            {.Name = "ZZ LARGE",
             .Run = [](const Request&, Session&,
                       Store&) { return Reply::Text(std::string(1 << 20, 'x')); },
             .BeforeSignOn = true});
        FServer.SetDiagnostics([this](const std::string& text) {
            {
                std::lock_guard lock(FMutex);
                FNotes.push_back(text);
            }
            FNoted.notify_all();
        });
        FPort = FServer.Start();
    }

    int Port() const { return FPort; }
    Server& Host() { return FServer; }

    // Waits for `times` diagnostics that hold `text`; a failure lists what was noted.
    testing::AssertionResult Noted(const std::string& text, size_t times = 1) {
        std::unique_lock lock(FMutex);
        bool found = FNoted.wait_for(lock, Bound, [&] {
            size_t count = 0;
            for (const std::string& note : FNotes)
                if (note.find(text) != std::string::npos) ++count;
            return count >= times;
        });
        if (found) return testing::AssertionSuccess();
        testing::AssertionResult failure = testing::AssertionFailure();
        failure << "no " << times << " notes with \"" << text << "\" in:";
        for (const std::string& note : FNotes) failure << "\n  " << note;
        return failure;
    }

    // A client that connects, calls and says goodbye is answered as always.
    void AnswersANormalClient() {
        RawClient client(FPort);
        client.Send(ConnectMessage());
        std::optional<test::RawReply> accepted = client.Read(Bound);
        ASSERT_TRUE(accepted);
        EXPECT_EQ(accepted->Text, "accept");
        client.Send(CallMessage("ZZ PING", Lit("x")));
        std::optional<test::RawReply> reply = client.Read(Bound);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->Text, "pong");
        client.Send(test::ByeMessage);
        EXPECT_TRUE(client.Read(Bound));
    }

private:
    // The notes outlive the host: its connections may still report while it stops.
    std::mutex FMutex;
    std::condition_variable FNoted;
    std::vector<std::string> FNotes;
    Store FStore{Store::InMemory};
    Server FServer;
    int FPort = 0;
};

RawClient Connected(int port) {
    RawClient client(port);
    client.Send(ConnectMessage());
    std::optional<test::RawReply> reply = client.Read(Bound);
    if (!reply || reply->Text != "accept") throw std::runtime_error("connect exchange failed");
    return client;
}

// Sends `head`, then `pattern` over and over, `total` bytes in all, until the host stops taking
// them. Answers the bytes sent.
size_t SendUntilRefused(int fd, const std::string& head, const std::string& pattern, size_t total) {
    if (::send(fd, head.data(), head.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(head.size()))
        return 0;
    size_t sent = head.size();
    while (sent < total) {
        pollfd ready{fd, POLLOUT, 0};
        if (::poll(&ready, 1, static_cast<int>(std::chrono::milliseconds(Bound).count())) <= 0)
            break;
        size_t at = (sent - head.size()) % pattern.size();
        size_t count = std::min(pattern.size() - at, total - sent);
        ssize_t n = ::send(fd, pattern.data() + at, count, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;  // the host closed the connection
        sent += static_cast<size_t>(n);
    }
    return sent;
}

TEST(Abuse, ManyClientsAtOnceAreEachAnswered) {
    AbusedHost host;
    std::vector<RawClient> clients;
    for (size_t i = 0; i < MaxConnections; ++i) clients.push_back(Connected(host.Port()));
    for (RawClient& client : clients) client.Send(CallMessage("ZZ PING"));
    for (RawClient& client : clients) {
        std::optional<test::RawReply> reply = client.Read(Bound);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->Text, "pong");
    }
    clients.clear();
    ASSERT_TRUE(host.Host().WaitForOpenConnections(0, Bound));
    host.AnswersANormalClient();
}

TEST(Abuse, AConnectionPastTheLimitIsRefusedAndTheOthersStay) {
    AbusedHost host;
    std::vector<RawClient> clients;
    for (size_t i = 0; i < MaxConnections; ++i) clients.push_back(Connected(host.Port()));
    ASSERT_EQ(host.Host().OpenConnections(), MaxConnections);

    RawClient extra(host.Port());
    EXPECT_TRUE(extra.WaitClosed(Bound));
    EXPECT_NE(extra.Bytes().find("too many connections"), std::string::npos) << extra.Bytes();
    EXPECT_TRUE(host.Noted("refused a connection"));
    // the open connections are still served
    clients.front().Send(CallMessage("ZZ PING"));
    std::optional<test::RawReply> reply = clients.front().Read(Bound);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Text, "pong");

    clients.pop_back();  // one slot frees
    ASSERT_TRUE(host.Host().WaitForOpenConnections(MaxConnections - 1, Bound));
    host.AnswersANormalClient();
}

TEST(Abuse, AClientThatSendsNothingIsClosedAndOthersAreAnsweredMeanwhile) {
    AbusedHost host(ShortIdle);
    RawClient silent(host.Port());
    host.AnswersANormalClient();
    EXPECT_TRUE(silent.WaitClosed(Bound));
    EXPECT_TRUE(silent.Bytes().empty());  // nothing was asked, nothing is answered
    EXPECT_TRUE(host.Noted("sent nothing for 500 ms: closed"));
    host.AnswersANormalClient();
}

TEST(Abuse, AClientThatStopsInsideAMessageIsClosed) {
    struct Case {
        const char* what;
        bool connectFirst;
        std::string bytes;
    };
    const Case cases[] = {
        {"inside the prefix", false, "[JQ"},
        {"after a count that announces more", false, "[JQW]10304\nTCPConnect50009127.0"},
        {"after the callback form's size", false,
         "{JQW}00500|\x05"
         "1.108"},
        {"inside a call after the connect exchange", true,
         std::string("[JQW]11302\x01"
                     "0\x07ZZ PING50050abc")},
        {"between calls", true, ""},
    };
    AbusedHost host(ShortIdle);
    std::vector<RawClient> clients;
    for (const Case& c : cases) {
        clients.push_back(c.connectFirst ? Connected(host.Port()) : RawClient(host.Port()));
        clients.back().Send(c.bytes);
    }
    for (size_t i = 0; i < clients.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_TRUE(clients[i].WaitClosed(Bound));
        EXPECT_TRUE(clients[i].Bytes().empty()) << clients[i].Bytes();
    }
    EXPECT_TRUE(host.Noted("sent nothing for 500 ms: closed inside a message", 4));
    EXPECT_TRUE(host.Noted("sent nothing for 500 ms: closed", 5));
    host.AnswersANormalClient();
}

// Senders that each stop half-way through a message, in every slot the host has, are closed once
// the frame limit has passed, well before the idle limit; a client that waits between its calls
// is not.
TEST(Abuse, SendersThatStallInsideAMessageDoNotHoldTheSlots) {
    AbusedHost host(LongIdle, ShortFrame);
    RawClient waiting = Connected(host.Port());
    const std::string half = std::string("[JQW]11302\x01"
                                         "0\x07ZZ PING50050abc");
    std::vector<RawClient> stalled;
    for (size_t i = 1; i < MaxConnections; ++i) {
        stalled.push_back(i % 2 ? RawClient(host.Port()) : Connected(host.Port()));
        stalled.back().Send(i % 2 ? std::string("[JQW]10304\nTCPConnect50009127.0") : half);
    }
    for (RawClient& client : stalled) {
        EXPECT_TRUE(client.WaitClosed(Bound));
        EXPECT_TRUE(client.Bytes().empty()) << client.Bytes();
    }
    EXPECT_TRUE(host.Noted("did not finish a message within 500 ms: closed", MaxConnections - 1));
    ASSERT_TRUE(host.Host().WaitForOpenConnections(1, Bound));
    // idle all that while, longer than a frame may take
    waiting.Send(CallMessage("ZZ PING", Lit("x")));
    std::optional<test::RawReply> reply = waiting.Read(Bound);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Text, "pong");
    host.AnswersANormalClient();
}

TEST(Abuse, TenMegabytesOfGarbageEndTheConnectionWithoutBeingKept) {
    std::mt19937 random(19);
    std::string noise(1 << 16, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    noise[0] = 'x';  // not a message prefix
    struct Case {
        const char* what;
        std::string head, pattern;
        std::string note;
    };
    const Case cases[] = {
        {"bytes that are no message", "", noise, "unknown message prefix"},
        // a list whose pairs, joined by "t", go on past any limit
        {"a message that never ends",
         std::string("[JQW]11302\x01"
                     "0\x07ZZ PING52"),
         "001a001bt", "limit of " + std::to_string(MessageLimit) + " bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AbusedHost host;
        RawClient client(host.Port());
        SendUntilRefused(client.Fd(), c.head, c.pattern, 10 * 1024 * 1024);
        EXPECT_TRUE(client.WaitClosed(Bound));
        EXPECT_TRUE(host.Noted(c.note));
        host.AnswersANormalClient();
    }
}

TEST(Abuse, AClientThatNeverReadsItsRepliesIsClosed) {
    AbusedHost host(ShortIdle);
    RawClient greedy = Connected(host.Port());
    std::string calls;
    for (int i = 0; i < 32; ++i) calls += CallMessage("ZZ LARGE");  // 32 MB of replies
    greedy.Send(calls);
    EXPECT_TRUE(host.Noted("the reply to ZZ LARGE was not sent in full"));
    ASSERT_TRUE(host.Host().WaitForOpenConnections(0, Bound));
    host.AnswersANormalClient();
}

}  // namespace
}  // namespace devserver
