// POSIX sockets and poll() behind the broker's socket interface.
#include "platform/net/Socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/net/Winsock.h"

namespace rtl {

namespace {

// Each call returns 0 or a Windows Sockets code: a POSIX failure goes through LastCode, which
// reads errno and so must run before another call can change it. Timed sends, receives and accepts
// share WaitFor, the one place that calls poll(). Deadlines are points in time, not durations, so
// an exchange of many calls can pass the same one along without stretching the total wait. The
// connect and listen helpers build a socket in a local TSocketHandle and move it to the caller
// after the last step, so an early return closes it.
int LastCode() {
    return WinsockCodeFromErrno(errno);
}

// Milliseconds poll() may wait: -1 without a deadline, 0 once it has passed.
int PollWait(const TDeadline& deadline) {
    if (!deadline) return -1;
    // Rounding up matters: 0.4 ms left gives 1, whereas rounding down would give 0 and make
    // WaitFor spin through the last fraction of a millisecond.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - TClock::now()).count();
    if (left <= 0) return 0;
    // poll() takes an int, about 24.8 days at most. A longer wait is cut to that, and WaitFor
    // starts another round when it runs out.
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

// Waits until the handle is ready for events; 0, WSAETIMEDOUT or the failure's code.
int WaitFor(int handle, short events, const TDeadline& deadline) {
    // Each round works out the remaining time again, so signals that interrupt poll() do not
    // lengthen the wait.
    for (;;) {
        pollfd entry{handle, events, 0};
        int ready = poll(&entry, 1, PollWait(deadline));
        if (ready > 0) {
            // poll() counts a handle that is not open as ready, so without this check the caller
            // would take it for a usable one.
            if (entry.revents & POLLNVAL) return WSAENOTSOCK;
            return 0;  // errors and hang-ups show in the call that follows
        }
        if (ready == 0) {
            // A zero from poll() is not yet a time-out: the wait may have been capped by PollWait,
            // so the clock decides.
            if (deadline && TClock::now() >= *deadline) return WSAETIMEDOUT;
            continue;
        }
        if (errno != EINTR) return LastCode();
    }
}

// Takes dotted IPv4 text only and answers false for a host name, which has to go through
// ResolveHost first.
bool FillAddress(const std::string& address, int port, sockaddr_in& out) {
    std::memset(&out, 0, sizeof out);
    out.sin_family = AF_INET;
    out.sin_port = htons(static_cast<uint16_t>(port));
    return inet_pton(AF_INET, address.c_str(), &out.sin_addr) == 1;
}

std::string DottedText(const in_addr& address) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

int EndOf(int handle, bool peer, std::string& address, int& port) {
    sockaddr_in end{};
    socklen_t size = sizeof end;
    int result = peer ? getpeername(handle, reinterpret_cast<sockaddr*>(&end), &size)
                      : getsockname(handle, reinterpret_cast<sockaddr*>(&end), &size);
    if (result != 0) return LastCode();
    // Checked before the address is read, since another family lays out its bytes differently.
    // Both outputs stay untouched on failure.
    if (end.sin_family != AF_INET) return WSAEAFNOSUPPORT;
    address = DottedText(end.sin_addr);
    port = ntohs(end.sin_port);
    return 0;
}

}  // namespace

TDeadline DeadlineIn(std::chrono::milliseconds limit) {
    return TClock::now() + limit;
}

int TSocketTransport::SendAll(std::string_view data, const TDeadline& deadline) {
    if (FHandle < 0) return WSAENOTSOCK;  // poll() would ignore it and wait out the deadline
    // the bytes go at once while the socket takes them; the wait comes only when it is full
    while (!data.empty()) {
        // MSG_DONTWAIT keeps this call from blocking on a handle opened in blocking mode, so that
        // waiting happens in WaitFor, where the deadline counts. MSG_NOSIGNAL turns the SIGPIPE of
        // a vanished peer, which would end the process by default, into EPIPE, reported as
        // WSAECONNRESET.
        ssize_t sent = ::send(FHandle, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EINTR) continue;
            if (errno == EBADF) return WSAENOTSOCK;  // as the wait reports a closed handle
            if (errno != EAGAIN && errno != EWOULDBLOCK) return LastCode();
            if (int waited = WaitFor(FHandle, POLLOUT, deadline)) return waited;
            continue;
        }
        // A send may take part of the data: of 100 bytes it may accept 60, and the next round
        // offers the other 40. After an error the caller is not told how many bytes had already
        // gone.
        data.remove_prefix(static_cast<size_t>(sent));
    }
    return 0;
}

ITransport::TReceived TSocketTransport::Receive(char* buffer, size_t size,
                                                const TDeadline& deadline) {
    if (FHandle < 0) return {0, WSAENOTSOCK};
    // bytes already there are taken at once; the wait comes only when there are none
    for (;;) {
        ssize_t got = ::recv(FHandle, buffer, size, MSG_DONTWAIT);
        // Zero bytes is passed on as {0, 0}, the sign that the peer closed, so callers should ask
        // with a size above 0.
        if (got >= 0) return {static_cast<size_t>(got), 0};
        if (errno == EBADF) return {0, WSAENOTSOCK};  // as the wait reports a closed handle
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return {0, LastCode()};
        int waited = WaitFor(FHandle, POLLIN, deadline);
        if (waited != 0) return {0, waited};
    }
}

int TSocketTransport::WaitForInput(const TDeadline& deadline) {
    if (FHandle < 0) return WSAENOTSOCK;
    return WaitFor(FHandle, POLLIN, deadline);
}

int TMemoryTransport::SendAll(std::string_view data, const TDeadline&) {
    FSent.append(data);
    return 0;
}

ITransport::TReceived TMemoryTransport::Receive(char* buffer, size_t size, const TDeadline&) {
    while (!FEnds.empty() && FTaken == FEnds.front()) FEnds.pop_front();  // empty chunks too
    if (FEnds.empty()) return {0, HangAtEnd ? WSAETIMEDOUT : 0};
    // One receive never crosses a chunk's end. With chunks "abc" and "de", FEnds is 3, 5; a buffer
    // of 2 gets "ab", then min(2, 3 - 2) = 1 byte "c", then "de".
    size_t count = std::min(size, FEnds.front() - FTaken);
    std::memcpy(buffer, FInput.data() + FTaken, count);
    FTaken += count;
    return {count, 0};
}

TSocketHandle& TSocketHandle::operator=(TSocketHandle&& other) noexcept {
    // Without this check, assigning a handle to itself would close it and leave NoSocket.
    if (this != &other) {
        Close();
        FHandle = other.Release();
    }
    return *this;
}

TSocketHandle::~TSocketHandle() {
    Close();
}

int TSocketHandle::Release() {
    int handle = FHandle;
    FHandle = NoSocket;
    return handle;
}

// Resetting the field makes a second call, such as the destructor's, do nothing. Otherwise it
// could close an unrelated descriptor that had since been given the same number.
void TSocketHandle::Close() {
    if (FHandle != NoSocket) ::close(FHandle);
    FHandle = NoSocket;
}

int LocalHostName(std::string& name) {
    char text[256] = {};
    // The last byte is held back and stays zero, because a name cut to fit may come without a
    // terminator.
    if (gethostname(text, sizeof text - 1) != 0) return LastCode();
    name = text;
    return 0;
}

bool IsDottedAddress(const std::string& text) {
    in_addr address{};
    return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

int ResolveHost(const std::string& name, THostEntry& entry) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    // Text that is already an address needs no name lookup, and this flag rules one out.
    if (IsDottedAddress(name)) hints.ai_flags |= AI_NUMERICHOST;
    addrinfo* found = nullptr;
    // WinsockCodeFromResolver reads errno for EAI_SYSTEM; clearing it keeps an older failure from
    // being reported as this one.
    errno = 0;
    int result = getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (result != 0) return WinsockCodeFromResolver(result);
    if (!found) return WSANO_DATA;
    // Address and name are copied into strings here because freeaddrinfo() below releases the
    // memory they come from.
    entry.Address = DottedText(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr);
    entry.Name = found->ai_canonname ? found->ai_canonname : name;
    freeaddrinfo(found);
    return 0;
}

int OpenTcpSocket(TSocketHandle& socket, bool nonBlocking) {
    int handle =
        ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
    if (handle < 0) return LastCode();
    socket = TSocketHandle(handle);
    return 0;
}

int ConnectSocket(int handle, const std::string& address, int port) {
    sockaddr_in server{};
    if (!FillAddress(address, port, server)) return WSAEINVAL;
    int result;
    // Calling connect() again after a signal does not start over: while the first attempt is under
    // way it answers EALREADY, which leads to the wait below.
    do {
        result = ::connect(handle, reinterpret_cast<sockaddr*>(&server), sizeof server);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return 0;
    if (errno != EINPROGRESS && errno != EALREADY) return LastCode();
    // an interrupted connect goes on in the background: wait for its outcome
    if (int waited = WaitFor(handle, POLLOUT, std::nullopt)) return waited;
    // Writable means finished, not connected: a refused attempt wakes poll() too. SO_ERROR tells
    // them apart, with 0 for success and, say, ECONNREFUSED becoming 10061.
    int failure = 0;
    socklen_t size = sizeof failure;
    if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &failure, &size) != 0) return LastCode();
    return WinsockCodeFromErrno(failure);
}

int BindSocket(int handle, const std::string& address, int port) {
    sockaddr_in local{};
    if (!FillAddress(address, port, local)) return WSAEINVAL;
    if (bind(handle, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return LastCode();
    return 0;
}

int ListenSocket(int handle, int backlog) {
    if (listen(handle, backlog) != 0) return LastCode();
    return 0;
}

int ConnectTcpFrom(const std::string& localAddress, const std::string& address, int port,
                   TSocketHandle& socket) {
    TSocketHandle fresh;
    if (int code = OpenTcpSocket(fresh)) return code;
    // Binding must come before connecting, which would otherwise pick the local address itself.
    // Port 0 leaves the local port to the system.
    if (!localAddress.empty())
        if (int code = BindSocket(fresh.Get(), localAddress, 0)) return code;
    if (int code = ConnectSocket(fresh.Get(), address, port)) return code;
    socket = std::move(fresh);
    return 0;
}

int ConnectTcp(const std::string& address, int port, TSocketHandle& socket) {
    return ConnectTcpFrom({}, address, port, socket);
}

int ListenTcp(const std::string& address, int port, int backlog, TSocketHandle& socket) {
    TSocketHandle fresh;
    // accept() must not block when a waiting connection went away after poll() saw it
    if (int code = OpenTcpSocket(fresh, true)) return code;
    // Has to be set before the bind to have effect. It lets a restarted listener take its port
    // again while old connections linger in TIME_WAIT. The result is ignored, as a port that is
    // really taken shows up in BindSocket.
    int reuse = 1;
    setsockopt(fresh.Get(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    if (int code = BindSocket(fresh.Get(), address, port)) return code;
    if (int code = ListenSocket(fresh.Get(), backlog)) return code;
    socket = std::move(fresh);
    return 0;
}

int AcceptTcp(int listener, const TDeadline& deadline, TSocketHandle& socket,
              std::string& peerAddress) {
    for (;;) {
        if (int waited = WaitFor(listener, POLLIN, deadline)) return waited;
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        int handle = accept4(listener, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_CLOEXEC);
        if (handle < 0) {
            // The connection that woke poll() may be gone by now, or a signal came in. Neither is
            // a fault of the listener, so the wait resumes with the same deadline.
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED)
                continue;
            return LastCode();
        }
        // Owned before anything else happens, so the handle is closed if building the address
        // string throws.
        TSocketHandle accepted(handle);
        peerAddress = DottedText(peer.sin_addr);
        socket = std::move(accepted);
        return 0;
    }
}

int LocalEnd(int handle, std::string& address, int& port) {
    return EndOf(handle, false, address, port);
}

int PeerEnd(int handle, std::string& address, int& port) {
    return EndOf(handle, true, address, port);
}

int SetLinger(int handle) {
    // Switches lingering on with a limit of one second, so close() on a blocking socket can hold
    // the caller that long while unsent data drains.
    linger value{1, 1};
    if (setsockopt(handle, SOL_SOCKET, SO_LINGER, &value, sizeof value) != 0) return LastCode();
    return 0;
}

int ShutdownSocket(int handle) {
    if (::shutdown(handle, SHUT_RDWR) != 0) return LastCode();
    return 0;
}

int CloseSocket(int handle) {
    if (::close(handle) != 0) return LastCode();
    return 0;
}

}  // namespace rtl
