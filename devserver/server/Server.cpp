// Each connection runs on its own thread: connect exchange, then calls until "#BYE#" or close.
#include "devserver/server/Server.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "devserver/server/CodePage.h"
#include "devserver/server/ReplyWriter.h"

namespace devserver {

// A connection's socket is closed only by its own thread; Stop() only shuts it down, so a
// descriptor number is never acted on after it may have been reused.
struct Server::Connection {
    int Id = 0;
    std::mutex Mutex;
    // Guarded by Mutex, since Stop() reaches it from another thread while the owner may be
    // replacing or closing it.
    Fd Socket;
    // Remembers a shutdown, so that a socket put in place afterwards is shut down as well.
    bool Stopped = false;
    std::thread Thread;
    // Atomic because the accept loop reads it without taking Mutex. Once it is true the thread has
    // nothing left to do that needs a lock, and can be joined at once.
    std::atomic<bool> Done{false};

    // The bare number stays good after the lock is released only for the connection's own thread,
    // as no other thread replaces or closes the socket.
    int Get() {
        std::lock_guard lock(Mutex);
        return Socket.Get();
    }
    void Shutdown() {
        std::lock_guard lock(Mutex);
        Stopped = true;
        // Shutting down ends a recv or send that the connection's thread is blocked in; that
        // thread then unwinds and closes the descriptor itself.
        if (Socket.Valid()) ::shutdown(Socket.Get(), SHUT_RDWR);
    }
    // Closes the first connection and takes the call-back socket in its place.
    void Replace(Fd next) {
        std::lock_guard lock(Mutex);
        Socket = std::move(next);
        if (Stopped && Socket.Valid()) ::shutdown(Socket.Get(), SHUT_RDWR);
    }
    // Called as the thread ends, because the Connection object may stay in the list until the next
    // accept; the client should not have to wait that long for the close.
    void Close() {
        std::lock_guard lock(Mutex);
        Socket.Reset();
    }
};

// Only a reference to the store is kept, so the store must outlive the server.
Server::Server(Store& store, ServerOptions options) : FStore(store), FOptions(std::move(options)) {}

Server::~Server() { Stop(); }

void Server::SetDiagnostics(std::function<void(const std::string&)> diagnostics) {
    FDiagnostics = std::move(diagnostics);
}

int Server::Start() {
    {
        std::lock_guard lock(FStopMutex);
        // A stop also rules out a later start, even if the server never ran. A Start() that failed
        // on the way, say on a port in use, leaves FStarted false and may be tried again.
        if (FStarted || FStopping) throw std::logic_error("a server starts only once");
    }
    FListener = ListenTcp(FOptions.ListenAddress, FOptions.Port, 64);
    // Asked of the socket rather than taken from the options, where port 0 leaves the choice to
    // the system.
    FPort = LocalPort(FListener.Get());
    // Nothing reads this descriptor, so one write in Stop() leaves it readable for good and wakes
    // the accept loop as well as every call-back connect in progress.
    FWake = Fd(::eventfd(0, EFD_CLOEXEC));
    if (!FWake.Valid()) throw std::system_error(errno, std::generic_category(), "eventfd");
    FStarted = true;
    FAcceptThread = std::thread(&Server::AcceptLoop, this);
    return FPort;
}

void Server::Stop() {
    {
        std::lock_guard lock(FStopMutex);
        if (FStopping || !FStarted) {
            // Nothing to take down, or another call is already doing it; in that case this one
            // returns without waiting for it to finish.
            FStopping = true;
            return;
        }
        FStopping = true;
    }
    // Cuts short the pauses in WaitUnlessStopped; the flag was set under the same mutex, so no
    // waiter can miss it.
    FStopped.notify_all();
    uint64_t one = 1;
    if (::write(FWake.Get(), &one, sizeof one) < 0) Diagnose({}, "could not wake the listener");
    // The accept thread must be gone before the list is taken, or it could add a connection that
    // nobody shuts down or joins.
    if (FAcceptThread.joinable()) FAcceptThread.join();
    std::list<std::unique_ptr<Connection>> connections;
    {
        std::lock_guard lock(FConnectionsMutex);
        // Taken out under the lock but joined without it: each ending thread needs this mutex in
        // Ended(), and joining while holding it would deadlock.
        connections.swap(FConnections);
    }
    // All are shut down before the first join, so the threads wind down side by side instead of
    // one after another.
    for (auto& connection : connections) connection->Shutdown();
    for (auto& connection : connections)
        if (connection->Thread.joinable()) connection->Thread.join();
    FListener.Reset();
}

size_t Server::OpenConnections() const {
    std::lock_guard lock(FConnectionsMutex);
    // The counter, not the size of the list: finished connections stay listed until the accept
    // loop or Stop() joins them.
    return FOpen;
}

bool Server::WaitForOpenConnections(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(FConnectionsMutex);
    // True at once if few enough are open already, false if the time ran out with more than count
    // still open.
    return FConnectionEnded.wait_for(lock, timeout, [&] { return FOpen <= count; });
}

void Server::Ended() {
    {
        std::lock_guard lock(FConnectionsMutex);
        --FOpen;
    }
    FConnectionEnded.notify_all();
}

// Answered without reading: the client learns why, and the host keeps its threads for the open
// connections.
void Server::Refuse(int fd) {
    // Takes over the accepted descriptor, which is closed on return. The send below does not block
    // and its result is ignored, since this runs on the accept thread with FConnectionsMutex held.
    Fd socket(fd);
    std::string bytes =
        WireReply(Reply::Error("The host has too many connections; try again later."));
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    Diagnose({}, "refused a connection: " + std::to_string(FOptions.MaxConnections) +
                     " connections are open");
}

bool Server::WaitUnlessStopped(std::chrono::milliseconds pause) {
    std::unique_lock lock(FStopMutex);
    // True after the full pause, false as soon as the server stops. The predicate also covers a
    // stop that came before the wait.
    return !FStopped.wait_for(lock, pause, [&] { return FStopping; });
}

void Server::Diagnose(const Session& session, const std::string& text) {
    // Called without a lock of its own, from the accept thread, from connection threads and from
    // Stop(), so the callback must bear calls at the same time. A refusal is reported with
    // FConnectionsMutex held, so it must not ask for the open connections either. Notes of the
    // host itself appear as connection 0.
    if (FDiagnostics) FDiagnostics("connection " + std::to_string(session.Connection) + ": " + text);
}

void Server::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{FListener.Get(), POLLIN, 0}, {FWake.Get(), POLLIN, 0}};
        // No time limit is needed, as Stop() makes the second descriptor readable.
        int n = ::poll(fds, 2, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        int accepted = ::accept4(FListener.Get(), nullptr, nullptr, SOCK_CLOEXEC);
        if (accepted < 0) {
            // out of descriptors and the like: do not spin, try again shortly
            if (errno != EINTR && errno != ECONNABORTED && !WaitUnlessStopped(std::chrono::milliseconds(100)))
                return;
            continue;
        }
        SetNoDelay(accepted);
        // A client that does not read its replies would otherwise hold its thread in send without
        // end.
        SetSendLimit(accepted, FOptions.IdleTimeout);
        // Held to the end of the pass: clearing out, the limit check, and adding the connection
        // with its thread form one step for OpenConnections() and for threads that are ending.
        std::lock_guard lock(FConnectionsMutex);
        for (auto it = FConnections.begin(); it != FConnections.end();) {
            // Finished threads are joined here, on the next accept, because a thread cannot join
            // itself.
            if ((*it)->Done) {
                (*it)->Thread.join();
                it = FConnections.erase(it);
            } else {
                ++it;
            }
        }
        // With a limit of 64 and 64 open, the next one is refused. It never enters the list and
        // takes no connection number.
        if (FOpen >= FOptions.MaxConnections) {
            Refuse(accepted);
            continue;
        }
        auto connection = std::make_unique<Connection>();
        connection->Id = ++FNextConnection;
        connection->Socket = Fd(accepted);
        // Stays good while the list changes, since the list holds pointers and the Connection
        // itself does not move.
        Connection& ref = *connection;
        FConnections.push_back(std::move(connection));
        ++FOpen;
        try {
            ref.Thread = std::thread([this, &ref] {
                try {
                    Serve(ref);
                } catch (const std::exception& e) {
                    Diagnose({.Connection = ref.Id},
                             std::string("ended by an error: ") + e.what());
                }
                ref.Close();
                // Must come before Done is set. Ended() takes FConnectionsMutex, and the accept
                // loop joins Done threads while holding it; the other way round, the two could
                // wait for each other.
                Ended();
                ref.Done = true;
            });
        } catch (const std::system_error& e) {
            // out of threads: this connection goes, the host and the others stay
            const int id = ref.Id;
            --FOpen;
            FConnections.pop_back();
            Diagnose({.Connection = id}, std::string("no thread for the connection: ") + e.what());
        }
    }
}

namespace {

void SendReply(int fd, const Reply& reply) {
    std::string bytes = WireReply(reply);
    SendAll(fd, bytes.data(), bytes.size());
}

std::string IdleText(std::chrono::milliseconds limit) {
    return "sent nothing for " + std::to_string(limit.count()) + " ms: closed";
}

}  // namespace

void Server::Serve(Connection& connection) {
    Session session;
    session.Connection = connection.Id;
    // however the connection ends, its session lets go of what it held
    struct SessionEnd {
        Server& Host;
        Session& Ended;
        ~SessionEnd() { Host.FProcedures.EndSession(Ended, Host.FStore); }
    } end{*this, session};
    int fd = connection.Get();
    session.HostPort = LocalPort(fd);
    SocketSource source(fd, FOptions.IdleTimeout, FOptions.FrameTimeout);
    // Nothing is served before a connect message; its form decides whether calls run on this
    // socket or on one the host opens back.
    std::optional<Message> first = NextMessage(fd, source, session);
    if (!first) return;
    if (first->Kind != MessageKind::Connect) {
        SendReply(fd, Reply::Error("The host expected the connect exchange first."));
        return;
    }
    session.ConnectionForm = first->MessageForm;
    session.ClientAddress = FromWire(first->Address);
    session.Workstation = FromWire(first->Workstation);

    if (first->MessageForm == Form::Current) {
        if (FCallbackOnly) return;
        if (FRefuseConnect) {
            SendReply(fd, Reply::Text("(connection lost)"));
            return;
        }
        SendReply(fd, Reply::Text("accept"));
        RunCalls(fd, source, session);
        return;
    }

    // The callback form: call back only the address this connection came from, whatever
    // address the message names, so the host cannot be sent to connect elsewhere.
    std::string peer = PeerAddress(fd);
    if (FRefuseConnect) {
        SendReply(fd, Reply::Text("(connection lost)"));
        return;
    }
    SendReply(fd, Reply::Text("accept"));
    if (session.ClientAddress != peer)
        Diagnose(session, "calls back " + peer + " in place of the named " + session.ClientAddress);
    // From here the first connection is given up: Replace closes it, and neither fd nor source may
    // be used again.
    Fd back = NewTcpSocket();
    int backFd = back.Get();
    // Put in place before connecting, so that Stop() can reach the new socket too; the connect
    // attempt itself is cut short through FWake.
    connection.Replace(std::move(back));
    if (!ConnectWithin(backFd, peer, first->CallbackPort, FOptions.CallbackConnectTimeout,
                       FWake.Get())) {
        Diagnose(session, "could not call back " + peer + ":" + std::to_string(first->CallbackPort));
        return;
    }
    SetNoDelay(backFd);
    SetSendLimit(backFd, FOptions.IdleTimeout);
    // A fresh source for the new socket, so nothing buffered from the first connection is taken
    // for a call.
    SocketSource backSource(backFd, FOptions.IdleTimeout, FOptions.FrameTimeout);
    RunCalls(backFd, backSource, session);
}

std::optional<Message> Server::NextMessage(int fd, SocketSource& source, Session& session) {
    // Must come before each read: it drops the last message's deadline, which would otherwise cut
    // off the next message.
    source.NextFrame();
    try {
        std::optional<Message> message = ReadMessage(source, FOptions.Limits);
        // Without a message and without an idle time-out the connection simply ended, which is not
        // worth a note.
        if (!message && source.IdledOut()) Diagnose(session, IdleText(FOptions.IdleTimeout));
        return message;
    } catch (const ProtocolError& e) {
        // a client that stopped inside a message is not waiting for an answer
        if (source.IdledOut()) {
            Diagnose(session, IdleText(FOptions.IdleTimeout) + " inside a message");
            return std::nullopt;
        }
        if (source.FrameTimedOut()) {
            Diagnose(session, "did not finish a message within " + std::to_string(FOptions.FrameTimeout.count()) +
                                  " ms: closed");
            return std::nullopt;
        }
        // what follows a broken frame cannot be trusted: answer once and close
        Diagnose(session, e.what());
        SendReply(fd, Reply::Error(std::string("Malformed message: ") + e.what()));
        return std::nullopt;
    }
}

void Server::RunCalls(int fd, SocketSource& source, Session& session) {
    // One call at a time: the next message is read only after the last one was answered, so
    // replies keep the order of the calls.
    for (;;) {
        std::optional<Message> message = NextMessage(fd, source, session);
        if (!message) return;
        if (message->MessageForm != session.ConnectionForm) {
            SendReply(fd, Reply::Error("The message's form differs from the connection's."));
            return;
        }
        if (message->Kind == MessageKind::Connect) {
            SendReply(fd, Reply::Error("The connect exchange was already made on this connection."));
            return;
        }
        if (message->Kind == MessageKind::Bye) {
            Diagnose(session, "signed off (#BYE#)");
            SendReply(fd, Reply::Text(""));
            return;
        }
        if (!Answer(fd, std::move(*message), session)) return;
    }
}

namespace {

// Bytes up to the middle of the reply text: both segments go out, the end mark never does.
size_t MiddleOfReply(const std::string& wire) {
    // Each segment is preceded by one byte with its length, and one end byte follows the text.
    // With two empty segments and 10 bytes of text the wire has 13 bytes: header 2, text 13 - 2 -
    // 1 = 10, result 2 + 5 = 7.
    size_t security = static_cast<unsigned char>(wire[0]);
    size_t application = static_cast<unsigned char>(wire[1 + security]);
    size_t header = 2 + security + application;
    size_t text = wire.size() - header - 1;
    return header + text / 2;
}

}  // namespace

bool Server::Answer(int fd, Message&& message, Session& session) {
    Request request = DecodeRequest(std::move(message));
    // Looked up once, so the call and its log entry go by the same registration even if the name
    // is replaced meanwhile.
    std::shared_ptr<const Procedure> procedure = FProcedures.Get(request.Name);
    std::optional<FaultTable::ForCall> fault = FFaults.Take(request.Name);
    const Fault* settings = fault ? &fault->Settings : nullptr;

    // A name that is not registered may be a near miss of a sign-on call: none of its
    // parameters is logged.
    std::vector<int> secret = KnownSecretParams(request.Name);
    if (procedure)
        secret.insert(secret.end(), procedure->SecretParams.begin(), procedure->SecretParams.end());
    else
        for (size_t i = 0; i < request.Params.size(); ++i) secret.push_back(static_cast<int>(i));
    // made once the call has run: the parameters go to the log rather than being copied
    auto logged = [&](size_t replyBytes) {
        CallRecord record{request.Name, {}, replyBytes, session.Connection};
        // Empties the request's parameters, so this may run only once and only after the handler.
        // The name is copied, as the notes below still use it.
        record.Params = LoggedParams(std::move(request.Params), secret, record.ParamBytes);
        if (procedure && procedure->Redact) {
            procedure->Redact(record.Params);
            // nor does the length of a whole parameter tell what was hidden in it (without a
            // list of lengths, each is the logged parameter's own)
            for (size_t i = 0; i < record.ParamBytes.size() && i < record.Params.size(); ++i)
                if (record.ParamBytes[i] <= LoggedParamBytes) record.ParamBytes[i] = ParamLength(record.Params[i]);
        }
        return record;
    };

    if (!fault) {
        // converted as it goes out: the client reads the first bytes while the rest are made
        Reply reply = Dispatch(procedure.get(), request, session, FStore);
        ReplyStream stream(reply);
        // Logged before sending, so a client that has its reply can already find the call in the
        // log. The size is that of the whole reply, also when sending then fails.
        FLog.Add(logged(stream.Size()));
        if (!stream.SendGathered([fd](std::span<const std::string_view> pieces) {
                return SendAll(fd, pieces);
            })) {
            Diagnose(session, "the reply to " + request.Name + " was not sent in full: closed");
            return false;
        }
        return true;
    }

    std::string wire;
    size_t count = 0;
    bool close = false;
    // This fault answers in place of the procedure: the handler does not run.
    if (fault->IncompleteRead) {
        wire = EncodeReply({}, IncompleteRead, {});
        count = wire.size();
    } else {
        // A set error text also stands in for the handler. With the other faults the handler does
        // run, so what it changed in the store stays, even if the reply is then cut or withheld.
        Reply reply = settings && !settings->ErrorText.empty()
                          ? Reply::Error(settings->ErrorText)
                          : Dispatch(procedure.get(), request, session, FStore);
        wire = WireReply(reply, settings ? ToWire(settings->SecuritySegment) : std::string());
        count = wire.size();
        if (settings && settings->CloseBeforeReply) {
            // Nothing is sent and the log shows 0 bytes; Write succeeds with a count of 0, and the
            // return value below closes the connection.
            count = 0;
            close = true;
        } else if (settings && settings->CloseMidReply) {
            count = MiddleOfReply(wire);
            close = true;
        }
    }

    FLog.Add(logged(count));

    // The pause falls between the finished call and its reply; a stop during it ends the
    // connection with the reply unsent.
    if (settings && settings->DelayMs > 0 &&
        !WaitUnlessStopped(std::chrono::milliseconds(settings->DelayMs)))
        return false;
    if (!Write(fd, wire, count, settings)) {
        Diagnose(session, "the reply to " + request.Name + " was not sent in full: closed");
        return false;
    }
    return !close;
}

bool Server::Write(int fd, const std::string& bytes, size_t count, const Fault* fault) {
    // Either setting sends byte by byte; only TrickleMs adds pauses, and those only between bytes:
    // 5 bytes at 20 ms take four pauses, 80 ms in all.
    bool single = fault && (fault->OneByteAtATime || fault->TrickleMs > 0);
    if (!single) return SendAll(fd, bytes.data(), count);
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && fault->TrickleMs > 0 &&
            !WaitUnlessStopped(std::chrono::milliseconds(fault->TrickleMs)))
            return false;
        if (!SendAll(fd, &bytes[i], 1)) return false;
    }
    return true;
}

}  // namespace devserver
