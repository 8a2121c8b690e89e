// The scripted loopback server.
#include "ScriptedServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <stdexcept>

namespace zelt::test {

namespace {

// Runs a loopback listener whose accept thread starts one thread per connection, and each of those
// calls the shared script with a peer around the socket. The script pulls bytes through Fill into
// a pending buffer, from which ReadMessage cuts whole messages and hands them to Record. One mutex
// guards the messages, the finished count and the gate, and one condition variable wakes the waits
// on them. The destructor joins the threads, so scripts have to return for it to complete.
constexpr std::chrono::milliseconds Slice(50);  // how often waits look at the stop flag

}  // namespace

std::string Reply(const std::string& text, const std::string& security,
                  const std::string& application) {
    // The length byte is written even for an empty segment: Reply("OK", "ab") gives the bytes 2,
    // 'a', 'b', 0, 'O', 'K', 4. A segment's length has to fit in that one byte.
    return std::string(1, static_cast<char>(security.size())) + security +
           std::string(1, static_cast<char>(application.size())) + application + text + '\x04';
}

TServerPeer::TServerPeer(TScriptedServer& server, rtl::TSocketHandle socket,
                         std::string peerAddress)
    : FServer(server), FSocket(std::move(socket)), FPeerAddress(std::move(peerAddress)) {
    // Turns off Nagle's algorithm, which could hold back Trickle's one-byte sends and join them
    // into larger packets.
    int on = 1;
    setsockopt(FSocket.Get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

bool TServerPeer::Fill() {
    rtl::TSocketTransport transport(FSocket.Get());
    char buffer[4096];
    while (!FServer.Stopping()) {
        auto got = transport.Receive(buffer, sizeof buffer, rtl::DeadlineIn(Slice));
        if (got.Error == rtl::WSAETIMEDOUT) continue;
        if (got.Error != 0 || got.Count == 0) return false;
        FPending.append(buffer, got.Count);
        return true;
    }
    return false;
}

std::string TServerPeer::ReadMessage() {
    for (;;) {
        if (FPending.size() >= 5 && FPending.compare(0, 5, "[JQW]") == 0) {
            size_t end = FPending.find('\x04');
            if (end != std::string::npos) {
                std::string message = FPending.substr(0, end + 1);
                // Bytes past this message stay in FPending, so two messages that arrive in one
                // receive are returned by two calls.
                FPending.erase(0, end + 1);
                FServer.Record(message);
                return message;
            }
        } else if (FPending.size() >= 10 && FPending.compare(0, 5, "{JQW}") == 0) {
            // The size counts what follows the ten-byte header and is read as decimal despite
            // leading zeros: {JQW}00012 needs 22 bytes pending.
            size_t size = std::stoul(FPending.substr(5, 5));
            if (FPending.size() >= 10 + size) {
                std::string message = FPending.substr(0, 10 + size);
                FPending.erase(0, 10 + size);
                FServer.Record(message);
                return message;
            }
        } else if (FPending.size() >= 5) {
            throw std::runtime_error("not a broker message: " + FPending);
        }
        if (!Fill()) return {};
    }
}

// Bytes that arrive meanwhile are dropped, not added to FPending, and an error other than a
// timeout counts as closed. The stop flag is not looked at, so the destructor's join may wait
// until limit runs out.
bool TServerPeer::WaitForClose(std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    rtl::TSocketTransport transport(FSocket.Get());
    char buffer[256];
    while (std::chrono::steady_clock::now() < until) {
        auto got = transport.Receive(buffer, sizeof buffer, rtl::DeadlineIn(Slice));
        if (got.Error == rtl::WSAETIMEDOUT) continue;
        if (got.Error != 0 || got.Count == 0) return true;
    }
    return false;
}

void TServerPeer::Write(const std::string& bytes) {
    rtl::TSocketTransport transport(FSocket.Get());
    transport.SendAll(bytes, rtl::DeadlineIn(std::chrono::seconds(10)));
}

void TServerPeer::Trickle(const std::string& bytes, std::chrono::milliseconds gap) {
    for (char c : bytes) {
        if (FServer.Stopping()) return;
        Write(std::string(1, c));
        FServer.Pause(gap);
    }
}

// The new peer shares this one's server, so its messages land in the same list, but it is not
// counted in Connections. Null when the connection fails.
std::unique_ptr<TServerPeer> TServerPeer::ConnectBack(const std::string& address, int port,
                                                      const std::string& fromAddress) {
    rtl::TSocketHandle socket;
    if (rtl::ConnectTcpFrom(fromAddress, address, port, socket) != 0) return nullptr;
    return std::make_unique<TServerPeer>(FServer, std::move(socket), address);
}

TScriptedServer::TScriptedServer(TScript script, const std::string& address)
    : FScript(std::move(script)) {
    if (rtl::ListenTcp(address, 0, 8, FListener) != 0)
        throw std::runtime_error("cannot listen on " + address);
    std::string bound;
    // Port 0 above lets the system pick a free port, which is read back here for Port to return.
    rtl::LocalEnd(FListener.Get(), bound, FPort);
    FAcceptThread = std::thread([this] { AcceptLoop(); });
}

TScriptedServer::~TScriptedServer() {
    FStopping = true;
    FChanged.notify_all();
    // The accept thread is joined first: it alone adds to FPeerThreads, so the loop below must not
    // run until it has ended.
    FAcceptThread.join();
    for (std::thread& peer : FPeerThreads) peer.join();
}

void TScriptedServer::AcceptLoop() {
    while (!FStopping) {
        rtl::TSocketHandle socket;
        std::string peerAddress;
        int result = rtl::AcceptTcp(FListener.Get(), rtl::DeadlineIn(Slice), socket, peerAddress);
        if (result != 0) continue;
        ++FConnections;
        FPeerThreads.emplace_back([this, s = std::move(socket), peerAddress]() mutable {
            {
                // The peer is destroyed at the end of this block, before the script is counted, so
                // WaitForScripts does not count a script whose peer still exists.
                TServerPeer peer(*this, std::move(s), peerAddress);
                FScript(peer);
            }
            {
                std::lock_guard lock(FMutex);
                ++FFinished;
            }
            FChanged.notify_all();
        });
    }
}

std::vector<std::string> TScriptedServer::Messages() const {
    std::lock_guard lock(FMutex);
    return FMessages;
}

bool TScriptedServer::WaitForMessages(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(FMutex);
    return FChanged.wait_for(lock, limit, [&] { return FMessages.size() >= count; });
}

bool TScriptedServer::WaitForScripts(int count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(FMutex);
    return FChanged.wait_for(lock, limit, [&] { return FFinished >= count; });
}

void TScriptedServer::Record(const std::string& message) {
    {
        std::lock_guard lock(FMutex);
        FMessages.push_back(message);
    }
    FChanged.notify_all();
}

void TScriptedServer::Open() {
    {
        std::lock_guard lock(FMutex);
        FGateOpen = true;
    }
    FChanged.notify_all();
}

bool TScriptedServer::WaitForGate(std::chrono::milliseconds limit) {
    std::unique_lock lock(FMutex);
    // Stopping ends the wait too, so the gate is tested once more: a stop with the gate shut gives
    // false.
    return FChanged.wait_for(lock, limit, [&] { return FGateOpen || FStopping.load(); }) &&
           FGateOpen;
}

void TScriptedServer::Pause(std::chrono::milliseconds gap) {
    std::unique_lock lock(FMutex);
    // Record and Open signal the same variable, but the predicate ignores them, so the gap is not
    // cut short by a message.
    FChanged.wait_for(lock, gap, [&] { return FStopping.load(); });
}

}  // namespace zelt::test
