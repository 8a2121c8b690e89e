// POSIX sockets; every send uses MSG_NOSIGNAL so a vanished client never raises SIGPIPE.
#include "devserver/server/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace devserver {

// Wraps the system's socket calls: an owning descriptor, set-up of listening and calling sockets,
// sends that go on until everything is out, and a buffered source that reads under time limits.
// Setting up a socket reports failure by exception, while connecting, sending and filling return
// false, as a lost client is an ordinary event. The senders and the source expect a blocking
// socket, so ConnectWithin switches to non-blocking only for the attempt. A source's limits rest
// on NextFrame being called before each message and Fill whenever more bytes are needed.
Fd& Fd::operator=(Fd&& other) noexcept {
    if (this != &other) {
        Reset();
        FFd = other.FFd;
        other.FFd = -1;
    }
    return *this;
}

void Fd::Reset() {
    // An empty Fd holds -1, so a second Reset closes nothing; descriptor 0 is a valid one.
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
}

namespace {

sockaddr_in Address(const std::string& address, int port) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    // Accepts dotted IPv4 only: names are not resolved, and an empty text is refused.
    if (::inet_pton(AF_INET, address.c_str(), &sa.sin_addr) != 1)
        throw std::invalid_argument("not a dotted IPv4 address: \"" + address + "\"");
    return sa;
}

[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

Fd NewTcpSocket() {
    Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) ThrowErrno("socket");
    return fd;
}

Fd ListenTcp(const std::string& address, int port, int backlog) {
    // Port 0 passes and lets the system choose; LocalPort then tells which one it took.
    if (port < 0 || port > 65535) throw std::invalid_argument("port out of range");
    sockaddr_in sa = Address(address, port);
    Fd fd = NewTcpSocket();
    int on = 1;
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd.Get(), reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0)
        ThrowErrno("bind " + address + ":" + std::to_string(port));
    if (::listen(fd.Get(), backlog) != 0) ThrowErrno("listen");
    return fd;
}

int LocalPort(int fd) {
    sockaddr_in sa{};
    socklen_t length = sizeof sa;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &length) != 0) ThrowErrno("getsockname");
    return ntohs(sa.sin_port);
}

std::string PeerAddress(int fd) {
    sockaddr_in sa{};
    socklen_t length = sizeof sa;
    // Failure gives an empty text, which ConnectWithin in turn turns down as an address.
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&sa), &length) != 0 ||
        sa.sin_family != AF_INET)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    if (!::inet_ntop(AF_INET, &sa.sin_addr, text, sizeof text)) return {};
    return text;
}

void SetNoDelay(int fd) {
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

bool ConnectWithin(int fd, const std::string& address, int port, std::chrono::milliseconds timeout,
                   int wakeFd) {
    sockaddr_in sa{};
    try {
        sa = Address(address, port);
    } catch (const std::invalid_argument&) {
        return false;
    }
    // Kept to be put back after success. After a failure the socket may stay non-blocking, so the
    // caller should drop it.
    int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        // EINPROGRESS means the attempt goes on in the background; a connect that succeeds at once
        // skips the wait.
        if (errno != EINPROGRESS) return false;
        // A fixed end point: interrupted waits go on with what is left instead of starting the
        // time-out anew.
        auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd fds[2] = {{fd, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
            int n = ::poll(fds, wakeFd >= 0 ? 2 : 1, static_cast<int>(left.count()));
            if (n < 0 && errno == EINTR) continue;
            // The wake descriptor is looked at first, so a stop wins even if the connection came
            // up at the same moment.
            if (n < 0 || (wakeFd >= 0 && fds[1].revents)) return false;
            if (fds[0].revents) break;
        }
        // A socket also becomes writable when connecting fails; only SO_ERROR tells the two apart.
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return false;
    }
    // Back to blocking: SendAll would take a full send buffer on a non-blocking socket for a
    // failure.
    return ::fcntl(fd, F_SETFL, flags) == 0;
}

bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        // An expired send limit also ends up here, as an error other than EINTR. The limit holds
        // for each send, so a slow client that keeps reading is not cut off.
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool SendAll(int fd, std::span<const std::string_view> pieces) {
    constexpr size_t MostAtOnce = 64;  // well under any system's limit of pieces to a write
    iovec parts[MostAtOnce];
    size_t next = 0;     // the first piece not yet (wholly) sent
    size_t skip = 0;     // bytes of that piece already sent
    while (next < pieces.size()) {
        size_t count = 0;
        // Empty pieces take no slot, so a count of 0 means that nothing but empty pieces is left.
        for (size_t i = next; i < pieces.size() && count < MostAtOnce; ++i) {
            std::string_view piece = pieces[i].substr(i == next ? skip : 0);
            if (piece.empty()) continue;
            parts[count].iov_base = const_cast<char*>(piece.data());
            parts[count].iov_len = piece.size();
            ++count;
        }
        if (count == 0) return true;
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = count;
        ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // step over what went
        auto sent = static_cast<size_t>(n);
        // For pieces of 3, 5 and 4 bytes with 6 sent: the first is done, 3 bytes remain, fewer
        // than 5, so next is 1 and skip 3. If 2 more go out, 2 >= 5 - 3 finishes the second piece
        // and skip returns to 0.
        while (next < pieces.size() && sent >= pieces[next].size() - skip) {
            sent -= pieces[next].size() - skip;
            skip = 0;
            ++next;
        }
        skip += sent;
    }
    return true;
}

void SetSendLimit(int fd, std::chrono::milliseconds limit) {
    timeval tv{};
    // Split into whole seconds and microseconds: 1500 ms becomes 1 s and 500000 us. A limit of 0
    // means no limit to the system.
    tv.tv_sec = static_cast<time_t>(limit.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((limit.count() % 1000) * 1000);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

void SocketSource::NextFrame() {
    FFrameDeadline.reset();
    // Bytes left over from the last read already begin the next frame, so its time runs from now.
    // With none held the deadline stays unset, and a quiet connection falls under the idle limit
    // alone.
    if (FFrameLimit && !Held().empty()) FFrameDeadline = std::chrono::steady_clock::now() + *FFrameLimit;
}

bool SocketSource::Fill() {
    for (;;) {
        // the idle limit runs from the last byte, the frame limit from the frame's first; an
        // interrupted wait starts again with what is left
        long long wait = FIdleLimit ? FIdleLimit->count() : -1;
        bool frameFirst = false;
        if (FFrameDeadline) {
            const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                       *FFrameDeadline - std::chrono::steady_clock::now())
                                       .count();
            // checked before every read, so that bytes that trickle in never stretch it
            if (left <= 0) {
                FFrameTimedOut = true;
                return false;
            }
            // The nearer limit sets the wait and gets the blame: with 180000 ms of idle time and
            // 3000 ms left for the frame, the wait is 3000 and running out marks the frame as
            // timed out.
            if (wait < 0 || left < wait) {
                wait = left;
                frameFirst = true;
            }
        }
        if (wait >= 0) {
            pollfd fd{FFd, POLLIN, 0};
            int ready = ::poll(&fd, 1, static_cast<int>(std::min<long long>(wait, INT_MAX)));
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 0) {
                (frameFirst ? FFrameTimedOut : FIdledOut) = true;
                return false;
            }
            if (ready < 0) return false;
        }
        ssize_t n = ::recv(FFd, FBuffer, sizeof FBuffer, 0);
        if (n < 0 && errno == EINTR) continue;
        // A close by the client or a socket error sets neither flag, which is how the caller tells
        // it from a time-out.
        if (n <= 0) return false;
        Hold(FBuffer, FBuffer + n);
        // Set by the first bytes of a frame only; later reads leave it alone, so the limit covers
        // the whole message.
        if (FFrameLimit && !FFrameDeadline) FFrameDeadline = std::chrono::steady_clock::now() + *FFrameLimit;
        return true;
    }
}

}  // namespace devserver
