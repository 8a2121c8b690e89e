// The host's listener: one thread per connection, the connect exchange of both forms, calls
// through the procedure table with the faults in force, and the call log.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "devserver/server/CallLog.h"
#include "devserver/server/Fault.h"
#include "devserver/server/Rpc.h"
#include "devserver/server/Socket.h"
#include "devserver/server/Wire.h"

namespace devserver {

class Store;

inline constexpr std::chrono::milliseconds FrameTimeLimit{15000};

struct ServerOptions {
    std::string ListenAddress = "127.0.0.1";
    int Port = 0;   // 0: the system picks a free port
    ParseLimits Limits{};   // what one connection may buffer: one message of at most this size
    std::chrono::milliseconds CallbackConnectTimeout{5000};
    // A connection that sends nothing for this long, or leaves a reply unread this long, is
    // closed. The default is the time-out the host announces to clients ("JQW GET BROKER INFO"),
    // whose keep-alive comes well within it.
    std::chrono::milliseconds IdleTimeout{180000};
    // A message once begun must be whole within this, or the connection is closed: a sender that
    // stalls inside a frame cannot hold a slot for the whole idle time.
    std::chrono::milliseconds FrameTimeout{FrameTimeLimit};
    // Connections open at once; one more is answered with an error and closed.
    size_t MaxConnections = 64;
};

class Server {
public:
    explicit Server(Store& store, ServerOptions options = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    RpcTable& Procedures() { return FProcedures; }
    FaultTable& Faults() { return FFaults; }
    CallLog& Log() { return FLog; }
    const CallLog& Log() const { return FLog; }
    Store& DataStore() { return FStore; }

    // Answer the connect exchange with "(connection lost)".
    void SetRefuseConnect(bool refuse) { FRefuseConnect = refuse; }
    // Close a connection that opens in the current form without answering, as a host that only
    // speaks the callback form does, so that clients fall back.
    void SetCallbackOnly(bool callbackOnly) { FCallbackOnly = callbackOnly; }
    // Notes on what went wrong with a connection (malformed messages, a failed call-back).
    // Set it before Start().
    void SetDiagnostics(std::function<void(const std::string&)> diagnostics);

    // Binds, listens and starts accepting; gives the port. Failures are std::system_error.
    int Start();
    // Closes the listener and every connection and joins their threads; faults that wait are cut
    // short. Called by the destructor.
    void Stop();
    int Port() const { return FPort; }
    // Connections whose thread still runs.
    size_t OpenConnections() const;
    // Waits until at most `count` connections are open, at most `timeout`.
    bool WaitForOpenConnections(size_t count, std::chrono::milliseconds timeout) const;

private:
    struct Connection;

    void AcceptLoop();
    void Serve(Connection& connection);
    void RunCalls(int fd, SocketSource& source, Session& session);
    // The next message, or nothing when the connection is to end (closed, idle, or a broken frame,
    // which is answered once); the reason goes to the log.
    std::optional<Message> NextMessage(int fd, SocketSource& source, Session& session);
    void Refuse(int fd);
    void Ended();
    bool Answer(int fd, Message&& message, Session& session);
    bool Write(int fd, const std::string& bytes, size_t count, const Fault* fault);
    bool WaitUnlessStopped(std::chrono::milliseconds pause);
    void Diagnose(const Session& session, const std::string& text);

    Store& FStore;
    ServerOptions FOptions;
    RpcTable FProcedures;
    FaultTable FFaults;
    CallLog FLog;
    std::atomic<bool> FRefuseConnect{false};
    std::atomic<bool> FCallbackOnly{false};
    std::function<void(const std::string&)> FDiagnostics;

    Fd FListener;
    Fd FWake;   // readable once the server stops
    int FPort = 0;
    std::thread FAcceptThread;
    mutable std::mutex FConnectionsMutex;
    mutable std::condition_variable FConnectionEnded;
    std::list<std::unique_ptr<Connection>> FConnections;
    size_t FOpen = 0;   // connections whose thread has not finished
    int FNextConnection = 0;

    std::mutex FStopMutex;
    std::condition_variable FStopped;
    bool FStopping = false;
    bool FStarted = false;
};

}  // namespace devserver
