// links: zelt_base zelt_devserver
// Calls per second over loopback through the broker's socket layer to the development host, for a
// small call and for a 1 MB reply, beside a raw TCP ping-pong moving the same bytes, so that the
// protocol's cost over the socket shows; and the client's share of a 1 MB reply read from memory.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "broker/Wsockc.h"
#include "devserver/server/Server.h"
#include "devserver/store/Store.h"
#include "platform/net/Socket.h"

namespace {

constexpr size_t MegabyteReply = 1 << 20;

// The development host on loopback with two procedures of known reply size.
class BenchHost {
public:
    BenchHost() : FStore(devserver::Store::InMemory), FServer(FStore) {
        auto text = [](std::string body) {
            return [body](const devserver::Request&, devserver::Session&, devserver::Store&) {
                return devserver::Reply::Text(body);
            };
        };
        FServer.Procedures().Register({.Name = "ZZ SMALL", .Run = text("1"), .BeforeSignOn = true});
        FServer.Procedures().Register(
            {.Name = "ZZ BIG", .Run = text(std::string(MegabyteReply, 'x')), .BeforeSignOn = true});
        FPort = FServer.Start();
    }
    int Port() const { return FPort; }

private:
    devserver::Store FStore;
    devserver::Server FServer;
    int FPort = 0;
};

void BrokerCalls(benchmark::State& state, const char* procedure) {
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

// The client's own share of a 1 MB reply: the same bytes read from memory, no host and no socket.
void BM_ClientReadsMegabyteFromMemory(benchmark::State& state) {
    zelt::TJQWWinsock layer;
    layer.HookTimeOut = 30;
    const std::string wire = std::string(2, '\0') + std::string(MegabyteReply, 'x') + '\x04';
    for (auto _ : state) {
        state.PauseTiming();
        rtl::TMemoryTransport transport;
        for (size_t at = 0; at < wire.size(); at += 32767)
            transport.AddInput(wire.substr(at, 32767));
        state.ResumeTiming();
        std::string reply = layer.NetCall(transport, "call");
        benchmark::DoNotOptimize(reply);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MegabyteReply));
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

}  // namespace

BENCHMARK(BM_BrokerSmallCall)->UseRealTime();
BENCHMARK(BM_RawPingPongSmall)->UseRealTime();
BENCHMARK(BM_BrokerMegabyteReply)->UseRealTime();
BENCHMARK(BM_RawPingPongMegabyte)->UseRealTime();
BENCHMARK(BM_ClientReadsMegabyteFromMemory);
