// A raw loopback server for the socket layer's tests: each connection runs a script that reads
// whole messages and writes exact bytes, and every message received is kept.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Socket.h"
#include "platform/net/Winsock.h"

namespace zelt::test {

// A reply as the server writes it: two segments, each after its length byte, text, end mark.
std::string Reply(const std::string& text, const std::string& security = "",
                  const std::string& application = "");

class TScriptedServer;

// One accepted (or called-back) connection, seen from the server's side.
class TServerPeer {
public:
    TServerPeer(TScriptedServer& server, rtl::TSocketHandle socket, std::string peerAddress);

    // The next whole message: a "[JQW]" message up to its end mark, a "{JQW}" message by its
    // five-digit size. Empty when the client closed (or the server stops).
    std::string ReadMessage();
    // True when the client closed its end (reads nothing more) before the wait ends.
    bool WaitForClose(std::chrono::milliseconds limit);
    void Write(const std::string& bytes);
    // One send per byte, with a pause between them, as a slow server would.
    void Trickle(const std::string& bytes, std::chrono::milliseconds gap);
    void Close() { FSocket.Close(); }
    int Handle() const { return FSocket.Get(); }
    const std::string& PeerAddress() const { return FPeerAddress; }
    // Opens the callback form's connection to the client's listener.
    std::unique_ptr<TServerPeer> ConnectBack(const std::string& address, int port,
                                             const std::string& fromAddress = "");

private:
    bool Fill();  // reads more; false when closed or stopping

    TScriptedServer& FServer;
    rtl::TSocketHandle FSocket;
    std::string FPeerAddress;
    std::string FPending;
};

class TScriptedServer {
public:
    using TScript = std::function<void(TServerPeer& peer)>;

    explicit TScriptedServer(TScript script, const std::string& address = "127.0.0.1");
    ~TScriptedServer();

    int Port() const { return FPort; }
    // Every message read by any connection, in the order read.
    std::vector<std::string> Messages() const;
    bool WaitForMessages(size_t count, std::chrono::milliseconds limit) const;
    int Connections() const { return FConnections; }
    // Waits until count scripts have run to their end.
    bool WaitForScripts(int count, std::chrono::milliseconds limit) const;

    // A gate that scripts wait at until the test opens it.
    void Open();
    bool WaitForGate(std::chrono::milliseconds limit);
    bool Stopping() const { return FStopping; }
    // Waits between trickled bytes; ends early when the server stops.
    void Pause(std::chrono::milliseconds gap);

    void Record(const std::string& message);

private:
    void AcceptLoop();

    TScript FScript;
    rtl::TSocketHandle FListener;
    int FPort = 0;
    std::atomic<bool> FStopping{false};
    std::atomic<int> FConnections{0};
    mutable std::mutex FMutex;
    mutable std::condition_variable FChanged;
    std::vector<std::string> FMessages;
    int FFinished = 0;
    bool FGateOpen = false;
    std::vector<std::thread> FPeerThreads;
    std::thread FAcceptThread;
};

}  // namespace zelt::test
