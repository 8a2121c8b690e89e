// The ostrel-devserver program: starts on a free port, answers over a real socket, keeps its
// store in the file it is given, and stops on SIGTERM.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "RawClient.h"
#include "SignonSupport.h"
#include "devserver/store/Store.h"

extern char** environ;

namespace devserver {
namespace {

using namespace std::chrono_literals;

// The program with its standard output and error on pipes.
class Program {
public:
    explicit Program(std::vector<std::string> args) {
        int out[2], err[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        args.insert(args.begin(), DEVSERVER_PROGRAM);
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        int rc = posix_spawn(&FPid, DEVSERVER_PROGRAM, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        FOut = out[0];
        FErr = err[0];
        if (rc != 0) throw std::runtime_error("spawn failed");
    }
    ~Program() {
        if (FPid > 0) {
            ::kill(FPid, SIGKILL);
            ::waitpid(FPid, nullptr, 0);
        }
        if (FDrain.joinable()) FDrain.join();
        ::close(FOut);
        ::close(FErr);
    }

    // Reads standard error as it comes, counting its bytes and lines without keeping them, so
    // that a program that writes much never waits for the test.
    void DrainErrors() {
        FDrain = std::thread([this] {
            char chunk[65536];
            for (ssize_t n; (n = ::read(FErr, chunk, sizeof chunk)) > 0;) {
                std::lock_guard lock(FDrainMutex);
                FErrBytes += static_cast<size_t>(n);
                for (ssize_t i = 0; i < n; ++i) FErrLines += chunk[i] == '\n';
                FDrained.notify_all();
            }
        });
    }
    // Waits until standard error holds at least that many lines; gives its bytes so far.
    size_t ErrorBytesAfter(size_t lines, std::chrono::milliseconds wait = 30s) {
        std::unique_lock lock(FDrainMutex);
        EXPECT_TRUE(FDrained.wait_for(lock, wait, [&] { return FErrLines >= lines; })) << FErrLines << " lines";
        return FErrBytes;
    }
    // The program's resident memory.
    size_t ResidentBytes() const {
        std::ifstream statm("/proc/" + std::to_string(FPid) + "/statm");
        size_t pages = 0, resident = 0;
        statm >> pages >> resident;
        return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    }

    // The first line of standard output, within the wait.
    std::optional<std::string> FirstLine(std::chrono::milliseconds wait = 10s) {
        auto deadline = std::chrono::steady_clock::now() + wait;
        while (FOutText.find('\n') == std::string::npos)
            if (!ReadSome(FOut, FOutText, deadline)) return std::nullopt;
        return FOutText.substr(0, FOutText.find('\n'));
    }

    // Waits for the program to end (its output closes), at most the wait; gives its exit status.
    std::optional<int> Exit(std::chrono::milliseconds wait = 10s) {
        auto deadline = std::chrono::steady_clock::now() + wait;
        while (ReadSome(FOut, FOutText, deadline)) {
        }
        if (!FDrain.joinable()) {
            while (ReadSome(FErr, FErrText, deadline)) {
            }
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        if (FDrain.joinable()) FDrain.join();  // its output has ended: so does standard error
        int status = 0;
        if (::waitpid(FPid, &status, 0) != FPid) return std::nullopt;
        FPid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    void Signal(int signal) { ::kill(FPid, signal); }
    // Kills the program at once, as a crash or kill -9 would, and waits until it is gone.
    void Kill() {
        ::kill(FPid, SIGKILL);
        ::waitpid(FPid, nullptr, 0);
        FPid = -1;
    }
    const std::string& Errors() const { return FErrText; }

private:
    // False at end of output or when the deadline has passed.
    static bool ReadSome(int fd, std::string& into, std::chrono::steady_clock::time_point deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        char chunk[4096];
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) return false;
        into.append(chunk, static_cast<size_t>(n));
        return true;
    }

    pid_t FPid = -1;
    int FOut = -1;
    int FErr = -1;
    std::string FOutText;
    std::string FErrText;
    std::thread FDrain;
    std::mutex FDrainMutex;
    std::condition_variable FDrained;
    size_t FErrBytes = 0;
    size_t FErrLines = 0;
};

int PortOf(const std::string& line) {
    const std::string lead = "ostrel-devserver listening on 127.0.0.1:";
    if (line.rfind(lead, 0) != 0) return -1;
    return std::stoi(line.substr(lead.size()));
}

std::string TempStorePath() {
    return (std::filesystem::temp_directory_path() /
            ("devserver-program-" + std::to_string(::getpid()) + ".db"))
        .string();
}

TEST(Program, StartsOnAFreePortAnswersAndStopsOnTerm) {
    std::string db = TempStorePath();
    std::filesystem::remove(db);
    {
        Program program({"--port", "0", "--db", db});
        std::optional<std::string> line = program.FirstLine();
        ASSERT_TRUE(line) << program.Errors();
        int port = PortOf(*line);
        ASSERT_GT(port, 0) << *line;

        test::RawClient client(port);
        client.Send(test::ConnectMessage());
        std::optional<test::RawReply> reply = client.Read();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->Text, "accept");
        client.Send(test::CallMessage("JQW IM HERE", "", "1.106"));
        reply = client.Read();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->Text, "1");
        client.Send(test::CallMessage("JQW GET BROKER INFO"));
        reply = client.Read();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->Text, "\x18Remote procedure \"JQW GET BROKER INFO\" cannot be run before sign-on.");
        client.Send(test::CallMessage("YKS AV CODE", test::Lit("#access;verify#")));
        reply = client.Read();
        ASSERT_TRUE(reply);
        client.Send(test::ByeMessage);
        EXPECT_TRUE(client.WaitClosed());

        program.Signal(SIGTERM);
        EXPECT_EQ(program.Exit(), 0);
        // each call is logged on standard error, codes hidden
        EXPECT_NE(program.Errors().find("JQW IM HERE () -> 4 bytes"), std::string::npos)
            << program.Errors();
        EXPECT_NE(program.Errors().find("YKS AV CODE (literal \"<hidden>\")"), std::string::npos)
            << program.Errors();
        EXPECT_EQ(program.Errors().find("access;verify"), std::string::npos) << program.Errors();
    }
    // a new file became a demo store, and a second start keeps it as it is
    {
        Store store(db);
        EXPECT_EQ(store.QueryValue("SELECT name FROM user_account WHERE ien = ?1", {1201}),
                  "TALLIS,MAREN");
        store.Execute("UPDATE setting SET value = ?1 WHERE name = ?2", {"15", "broker timeout"});
    }
    {
        Program program({"--port", "0", "--db", db});
        ASSERT_TRUE(program.FirstLine()) << program.Errors();
        program.Signal(SIGINT);
        EXPECT_EQ(program.Exit(), 0) << program.Errors();
    }
    Store store(db);
    EXPECT_EQ(store.Setting("broker timeout", ""), "15");
    Store demo;   // the demo data went in once, when the file was new (every area's, with its people)
    demo.LoadDemo();
    EXPECT_EQ(store.QueryValue("SELECT COUNT(*) FROM user_account"),
              demo.QueryValue("SELECT COUNT(*) FROM user_account"));
    std::filesystem::remove(db);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr size_t AddressSanitizerQuarantine = 256;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr size_t AddressSanitizerQuarantine = 256;
#else
constexpr size_t AddressSanitizerQuarantine = 0;
#endif
#else
constexpr size_t AddressSanitizerQuarantine = 0;
#endif

// A call of the current form with one literal, its counts nine digits wide.
std::string CallWithLongLiteral(const std::string& name, const std::string& value) {
    std::string count = std::to_string(value.size());
    count.insert(0, 9 - count.size(), '0');
    return std::string("[JQW]11902") + '\0' + static_cast<char>(name.size()) + name + "50" + count + value + "f\x04";
}

// Each call is logged on standard error and held in the log, but only by its parameters' first
// bytes: sixty calls of 15 MiB leave the host about as large as it was.
TEST(Program, LongCallsLeaveItsMemoryAndItsErrorOutputBounded) {
    constexpr size_t Calls = 60;
    constexpr size_t CallBytes = 15u * 1024u * 1024u;
    // the calls themselves are 900 MiB; the address sanitizer holds up to 256 MiB of freed memory
    // back before it reuses it
    constexpr size_t MemoryGrowthBound = (256u + AddressSanitizerQuarantine) * 1024u * 1024u;
    constexpr size_t ErrorOutputBound = 8u * 1024u * 1024u;
    Program program({"--port", "0"});
    std::optional<std::string> line = program.FirstLine();
    ASSERT_TRUE(line) << program.Errors();
    const int port = PortOf(*line);
    ASSERT_GT(port, 0) << *line;
    program.DrainErrors();
    test::RawClient client(port);
    client.Send(test::ConnectMessage());
    ASSERT_TRUE(client.Read());
    client.Send(test::CallMessage("JQW IM HERE", "", "1.106"));
    ASSERT_TRUE(client.Read());
    const size_t before = program.ResidentBytes();
    const std::string call = CallWithLongLiteral("JQW IM HERE", std::string(CallBytes, 'x'));
    for (size_t i = 0; i < Calls; ++i) {
        client.Send(call);
        std::optional<test::RawReply> reply = client.Read();
        ASSERT_TRUE(reply) << "call " << i;
        ASSERT_EQ(reply->Text, "1");
    }
    const size_t after = program.ResidentBytes();
    EXPECT_LT(after, before + MemoryGrowthBound) << before << " bytes before the calls, " << after << " after";
    EXPECT_LT(program.ErrorBytesAfter(Calls + 1), ErrorOutputBound);
}

// A connection signed on as the demo physician in the chart's context; nothing when the host
// went away.
std::optional<test::RawClient> ChartClient(int port) {
    test::RawClient client(port);
    auto call = [&client](const std::string& name, const std::string& params) {
        client.Send(test::CallMessage(name, params));
        std::optional<test::RawReply> reply = client.Read();
        return reply ? reply->Text : std::string("\x18");
    };
    client.Send(test::ConnectMessage());
    if (!client.Read()) return std::nullopt;
    if (call("YKS AV CODE", test::Lit(test::Scramble("tallis12;maren.1201"))).rfind("1201", 0) != 0) return std::nullopt;
    if (call("JQW CREATE CONTEXT", test::Lit(test::Scramble("QB ZELT GUI CHART", 6, 15))) != "1") return std::nullopt;
    return client;
}

std::string Bounds(size_t client, size_t write) { return std::to_string(write) + "," + std::to_string(client) + ",1,1"; }
std::string KeyOf(size_t client, size_t write) {
    return "KILLED-" + std::to_string(client) + "-" + std::to_string(write);
}

// The host killed in a burst of settings saves from many clients keeps every save it answered:
// the store commits through its write-ahead journal, which a killed process cannot lose.
TEST(Program, AKilledHostKeepsEveryWriteItAnswered) {
    constexpr size_t Clients = 8;
    constexpr size_t KillAfter = 400;  // answered writes in all, then the host is killed
    const std::string db = TempStorePath() + "-killed";
    auto removeStore = [&db] {
        for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(db + end);
    };
    removeStore();
    std::vector<size_t> answered(Clients, 0);  // each client's writes 0 .. n-1 were answered
    {
        Program program({"--port", "0", "--db", db});
        std::optional<std::string> line = program.FirstLine(60s);
        ASSERT_TRUE(line) << program.Errors();
        const int port = PortOf(*line);
        ASSERT_GT(port, 0) << *line;
        program.DrainErrors();  // a line a call: a full pipe would hold the host up
        std::mutex mutex;
        std::condition_variable progress;
        size_t total = 0;
        size_t writing = 0;  // clients with a write answered
        size_t refused = 0;  // clients that could not sign on
        std::vector<std::thread> writers;
        for (size_t c = 0; c < Clients; ++c) {
            writers.emplace_back([&, c] {
                std::optional<test::RawClient> client = ChartClient(port);
                if (!client) {
                    {
                        std::lock_guard lock(mutex);
                        ++refused;
                    }
                    progress.notify_all();
                    return;
                }
                for (size_t n = 0;; ++n) {
                    client->Send(test::CallMessage("QBWCH SAVEALL",
                                                   test::ListParam({{"1", "B^" + KeyOf(c, n) + "^" + Bounds(c, n)}})));
                    std::optional<test::RawReply> reply = client->Read();
                    if (!reply || reply->Text != "1") return;  // the host is gone
                    {
                        std::lock_guard lock(mutex);
                        writing += n == 0;
                        answered[c] = n + 1;
                        ++total;
                    }
                    progress.notify_all();
                }
            });
        }
        {
            // killed while every client is in the midst of its writes
            std::unique_lock lock(mutex);
            const bool burst = progress.wait_for(
                lock, 60s, [&] { return refused > 0 || (writing == Clients && total >= KillAfter); });
            EXPECT_TRUE(burst && refused == 0) << total << " writes answered, " << writing << " clients writing, "
                                               << refused << " refused";
        }
        program.Kill();
        for (std::thread& writer : writers) writer.join();
    }
    {
        Program program({"--port", "0", "--db", db});
        std::optional<std::string> line = program.FirstLine(60s);
        ASSERT_TRUE(line) << program.Errors();
        program.DrainErrors();
        std::optional<test::RawClient> client = ChartClient(PortOf(*line));
        ASSERT_TRUE(client) << "the host starts again on the store it left";
        size_t checked = 0;
        for (size_t c = 0; c < Clients; ++c)
            for (size_t n = 0; n < answered[c]; ++n, ++checked) {
                client->Send(test::CallMessage("QBWCH LOADSIZ", test::Lit(KeyOf(c, n))));
                std::optional<test::RawReply> reply = client->Read();
                ASSERT_TRUE(reply);
                ASSERT_EQ(reply->Text, Bounds(c, n)) << KeyOf(c, n) << " was answered but is lost";
            }
        EXPECT_GE(checked, KillAfter);
        program.Signal(SIGTERM);
        EXPECT_EQ(program.Exit(), 0);
    }
    {
        Store store(db);
        EXPECT_EQ(store.QueryValue("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(store.QueryValue("PRAGMA journal_mode"), "wal");
    }
    removeStore();
}

struct ArgsCase {
    std::vector<std::string> args;
    int exit;
    const char* fragment;   // in standard error
};

TEST(Program, RefusesBadArgumentsAndBadPlaces) {
    const ArgsCase cases[] = {
        {{"--port"}, 2, "--port needs a value"},
        {{"--port", "70000"}, 2, "is not a port number"},
        {{"--port", "-1"}, 2, "is not a port number"},
        {{"--verbose"}, 2, "unknown option"},
        {{"--port", "0", "--listen", "not-an-address"}, 1, "not a dotted IPv4 address"},
        {{"--port", "0", "--db", "/no/such/folder/x.db"}, 1, "cannot open the store"},
    };
    for (const ArgsCase& c : cases) {
        Program program(c.args);
        EXPECT_EQ(program.Exit(), c.exit) << c.args[0];
        EXPECT_NE(program.Errors().find(c.fragment), std::string::npos)
            << c.args[0] << ": " << program.Errors();
    }
}

}  // namespace
}  // namespace devserver
