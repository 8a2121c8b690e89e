// links: zelt_base zelt_devserver
// Calls per second over loopback through the broker's socket layer to the development host, for a
// small call, for replies of 1 MB and 10 MB and for a long list (100,000 short lines, split into
// the caller's lines), each beside a raw TCP ping-pong moving the same bytes, so that the
// protocol's cost over the socket and its growth with size show; the small call and the raw
// exchange in turns, their ratio beside its goal (1.1) and the processor time each takes at both
// ends; and the client's share of such replies read from memory, conversion and line split
// included.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "broker/Wsockc.h"
#include "platform/rtl/Strings.h"
#include "devserver/server/Server.h"
#include "devserver/store/Store.h"
#include "platform/net/Socket.h"

namespace {

constexpr size_t MegabyteReply = 1 << 20;
constexpr size_t TenMegabyteReply = 10 << 20;
constexpr int LongListLines = 100000;

// A long list as hosts send them: short lines of pieces, each ended by CR LF.
std::string LongList() {
    std::string text;
    for (int i = 0; i < LongListLines; ++i)
        text += std::to_string(100000 + i) + "^ZZTEST,PATIENT^3050101\r\n";
    return text;
}

const std::string& LongListText() {
    static const std::string text = LongList();
    return text;
}

// The development host on loopback with two procedures of known reply size.
class BenchHost {
public:
    BenchHost() : FStore(devserver::Store::InMemory), FServer(FStore) {
        // the handler makes its reply text afresh for every call, as one reading the store does
        auto text = [](std::string body) {
            auto shared = std::make_shared<const std::string>(std::move(body));
            return [shared](const devserver::Request&, devserver::Session&, devserver::Store&) {
                return devserver::Reply::Text(*shared);
            };
        };
        FServer.Procedures().Register({.Name = "ZZ SMALL", .Run = text("1"), .BeforeSignOn = true});
        FServer.Procedures().Register(
            {.Name = "ZZ BIG", .Run = text(std::string(MegabyteReply, 'x')), .BeforeSignOn = true});
        FServer.Procedures().Register({.Name = "ZZ HUGE",
                                       .Run = text(std::string(TenMegabyteReply, 'x')),
                                       .BeforeSignOn = true});
        FServer.Procedures().Register(
            {.Name = "ZZ LIST", .Run = text(LongListText()), .BeforeSignOn = true});
        FPort = FServer.Start();
    }
    int Port() const { return FPort; }

private:
    devserver::Store FStore;
    devserver::Server FServer;
    int FPort = 0;
};

// With split the reply is also split into lines as the broker gives them to its caller.
void BrokerCalls(benchmark::State& state, const char* procedure, bool split = false) {
    BenchHost host;
    zelt::TJQWWinsock layer;
    int socket = layer.NetworkConnect(false, "127.0.0.1", 30, host.Port());
    if (!layer.IsConnected) {
        state.SkipWithError("no connection to the host");
        return;
    }
    auto params = rtl::CreateUnique<zelt::TParams>(nullptr);
    std::string application, security;
    size_t bytes = 0;
    for (auto _ : state) {
        (*params)[0].SetPType(zelt::TParamType::literal);
        (*params)[0].SetValue("x");
        std::string reply = layer.tCall(socket, procedure, 30, application, security, *params, "0");
        bytes += reply.size();
        if (split) {
            rtl::TStringList lines;
            lines.SetText(reply);
            benchmark::DoNotOptimize(lines.Count());
        }
        benchmark::DoNotOptimize(reply);
    }
    layer.NetworkDisconnect(socket);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// The sizes a broker exchange puts on the wire: the framed call and the reply with its segments.
size_t CallBytes(const char* procedure) {
    zelt::TJQWWinsock layer;
    auto params = rtl::CreateUnique<zelt::TParams>(nullptr);
    (*params)[0].SetPType(zelt::TParamType::literal);
    (*params)[0].SetValue("x");
    return layer.BuildPar(procedure, *params, "0").size();
}

// A server that reads requests of a fixed size and answers each with a fixed number of bytes.
class PingPongServer {
public:
    PingPongServer(size_t requestBytes, size_t replyBytes)
        : FRequest(requestBytes), FReply(replyBytes, 'x') {
        rtl::ListenTcp("127.0.0.1", 0, 1, FListener);
        std::string address;
        rtl::LocalEnd(FListener.Get(), address, FPort);
        FThread = std::thread([this] { Run(); });
    }
    ~PingPongServer() {
        FStopping = true;
        FThread.join();
    }
    int Port() const { return FPort; }

private:
    void Run() {
        rtl::TSocketHandle peer;
        std::string peerAddress;
        while (!FStopping &&
               rtl::AcceptTcp(FListener.Get(), rtl::DeadlineIn(std::chrono::milliseconds(50)), peer,
                              peerAddress) != 0) {
        }
        rtl::TSocketTransport transport(peer.Get());
        std::string buffer(32767, '\0');
        while (!FStopping) {
            size_t got = 0;
            while (got < FRequest) {
                auto received = transport.Receive(buffer.data(), buffer.size(),
                                                  rtl::DeadlineIn(std::chrono::milliseconds(50)));
                if (received.Error == 0 && received.Count == 0) return;  // the client went
                if (FStopping) return;
                got += received.Count;
            }
            transport.SendAll(FReply, std::nullopt);
        }
    }

    size_t FRequest;
    std::string FReply;
    rtl::TSocketHandle FListener;
    int FPort = 0;
    std::atomic<bool> FStopping{false};
    std::thread FThread;
};

void RawPingPong(benchmark::State& state, const char* procedure, size_t replyText) {
    const size_t requestBytes = CallBytes(procedure);
    const size_t replyBytes = 2 + replyText + 1;  // two empty segments, the text, the end mark
    PingPongServer server(requestBytes, replyBytes);
    rtl::TSocketHandle socket;
    if (rtl::ConnectTcp("127.0.0.1", server.Port(), socket) != 0) {
        state.SkipWithError("no connection to the ping-pong server");
        return;
    }
    rtl::TSocketTransport transport(socket.Get());
    const std::string request(requestBytes, 'r');
    std::string buffer(32767, '\0');
    for (auto _ : state) {
        transport.SendAll(request, std::nullopt);
        size_t got = 0;
        while (got < replyBytes)
            got += transport.Receive(buffer.data(), buffer.size(), std::nullopt).Count;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * replyText));
}

// The client's own share of a reply: the same bytes read from memory, converted and split into
// the caller's lines as the broker does, with no host and no socket.
void ClientReadsFromMemory(benchmark::State& state, const std::string& text) {
    zelt::TJQWWinsock layer;
    layer.HookTimeOut = 30;
    const std::string wire = std::string(2, '\0') + text + '\x04';
    for (auto _ : state) {
        state.PauseTiming();
        rtl::TMemoryTransport transport;
        for (size_t at = 0; at < wire.size(); at += 32767)
            transport.AddInput(wire.substr(at, 32767));
        state.ResumeTiming();
        std::string reply = layer.NetCall(transport, "call");
        rtl::TStringList lines;
        lines.SetText(reply);
        benchmark::DoNotOptimize(lines.Count());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ClientReadsMegabyteFromMemory(benchmark::State& state) {
    ClientReadsFromMemory(state, std::string(MegabyteReply, 'x'));
}
void BM_ClientReadsTenMegabytesFromMemory(benchmark::State& state) {
    ClientReadsFromMemory(state, std::string(TenMegabyteReply, 'x'));
}
void BM_ClientReadsLongListFromMemory(benchmark::State& state) {
    ClientReadsFromMemory(state, LongListText());
}

// The processor time of the whole process (every thread) so far, in microseconds.
double ProcessCpuUs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The small call against the raw exchange in turns of a few hundred each, so that both meet the
// same load: the median of the turns' ratios beside its goal.
constexpr double SmallCallGoal = 1.1;
constexpr int CallsPerTurn = 200;

void BM_SmallCallVsRaw(benchmark::State& state) {
    BenchHost host;
    zelt::TJQWWinsock layer;
    const int brokerSocket = layer.NetworkConnect(false, "127.0.0.1", 30, host.Port());
    const size_t requestBytes = CallBytes("ZZ SMALL");
    const size_t replyBytes = 2 + 1 + 1;
    PingPongServer server(requestBytes, replyBytes);
    rtl::TSocketHandle rawSocket;
    if (!layer.IsConnected || rtl::ConnectTcp("127.0.0.1", server.Port(), rawSocket) != 0) {
        state.SkipWithError("no connection to the host or the ping-pong server");
        return;
    }
    rtl::TSocketTransport raw(rawSocket.Get());
    const std::string request(requestBytes, 'r');
    std::string buffer(32767, '\0');
    auto params = rtl::CreateUnique<zelt::TParams>(nullptr);
    std::string application, security;
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    double brokerUs = 0, rawUs = 0, brokerCpuUs = 0, rawCpuUs = 0;
    for (auto _ : state) {
        const double brokerCpuStart = ProcessCpuUs();
        const auto brokerStart = Clock::now();
        for (int i = 0; i < CallsPerTurn; ++i) {
            (*params)[0].SetPType(zelt::TParamType::literal);
            (*params)[0].SetValue("x");
            std::string reply = layer.tCall(brokerSocket, "ZZ SMALL", 30, application, security, *params, "0");
            if (reply != "1") state.SkipWithError("the small call's reply is wrong");
        }
        const double rawCpuStart = ProcessCpuUs();  // on the broker's time, never the raw one's
        const auto rawStart = Clock::now();
        for (int i = 0; i < CallsPerTurn; ++i) {
            raw.SendAll(request, std::nullopt);
            for (size_t got = 0; got < replyBytes;)
                got += raw.Receive(buffer.data(), buffer.size(), std::nullopt).Count;
        }
        const auto rawEnd = Clock::now();
        const double rawCpuEnd = ProcessCpuUs();
        brokerCpuUs += rawCpuStart - brokerCpuStart;
        rawCpuUs += rawCpuEnd - rawCpuStart;
        const double brokerTurn = std::chrono::duration<double, std::micro>(rawStart - brokerStart).count();
        const double rawTurn = std::chrono::duration<double, std::micro>(rawEnd - rawStart).count();
        brokerUs += brokerTurn;
        rawUs += rawTurn;
        ratios.push_back(brokerTurn / rawTurn);
    }
    layer.NetworkDisconnect(brokerSocket);
    if (ratios.empty()) return;
    std::sort(ratios.begin(), ratios.end());
    const double median = ratios[ratios.size() / 2];
    const double calls = static_cast<double>(ratios.size()) * CallsPerTurn;
    state.counters["broker_us"] = brokerUs / calls;
    state.counters["raw_us"] = rawUs / calls;
    // the processor time of both ends (client and host, or client and ping-pong server)
    state.counters["broker_cpu_us"] = brokerCpuUs / calls;
    state.counters["raw_cpu_us"] = rawCpuUs / calls;
    state.counters["broker_vs_raw"] = median;
    state.counters["goal_broker_vs_raw"] = SmallCallGoal;
    state.counters["within_goal"] = median <= SmallCallGoal ? 1 : 0;
}

void BM_BrokerSmallCall(benchmark::State& state) {
    BrokerCalls(state, "ZZ SMALL");
}
void BM_RawPingPongSmall(benchmark::State& state) {
    RawPingPong(state, "ZZ SMALL", 1);
}
void BM_BrokerMegabyteReply(benchmark::State& state) {
    BrokerCalls(state, "ZZ BIG");
}
void BM_RawPingPongMegabyte(benchmark::State& state) {
    RawPingPong(state, "ZZ BIG", MegabyteReply);
}
void BM_BrokerTenMegabyteReply(benchmark::State& state) {
    BrokerCalls(state, "ZZ HUGE");
}
void BM_RawPingPongTenMegabyte(benchmark::State& state) {
    RawPingPong(state, "ZZ HUGE", TenMegabyteReply);
}
void BM_BrokerLongListReply(benchmark::State& state) {
    BrokerCalls(state, "ZZ LIST", true);
}
void BM_RawPingPongLongList(benchmark::State& state) {
    RawPingPong(state, "ZZ LIST", LongListText().size());
}

}  // namespace

BENCHMARK(BM_BrokerSmallCall)->UseRealTime();
BENCHMARK(BM_RawPingPongSmall)->UseRealTime();
BENCHMARK(BM_SmallCallVsRaw)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BrokerMegabyteReply)->UseRealTime();
BENCHMARK(BM_RawPingPongMegabyte)->UseRealTime();
BENCHMARK(BM_BrokerTenMegabyteReply)->UseRealTime();
BENCHMARK(BM_RawPingPongTenMegabyte)->UseRealTime();
BENCHMARK(BM_BrokerLongListReply)->UseRealTime();
BENCHMARK(BM_RawPingPongLongList)->UseRealTime();
BENCHMARK(BM_ClientReadsMegabyteFromMemory);
BENCHMARK(BM_ClientReadsTenMegabytesFromMemory);
BENCHMARK(BM_ClientReadsLongListFromMemory);
