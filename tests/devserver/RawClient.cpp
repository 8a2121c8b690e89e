// Raw loopback client for the host's tests.
#include "RawClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace devserver::test {

namespace {

// Gives the byte count as exactly three digits: "ws1" has 3 bytes and gives "003", an empty value
// gives "000". A value of 1000 bytes or more needs a fourth digit and throws, since a longer count
// would shift all that follows it in the message.
std::string Count3(const std::string& value) {
    std::string digits = std::to_string(value.size());
    if (digits.size() > 3) throw std::invalid_argument("value too long for a 3-digit count");
    return std::string(3 - digits.size(), '0') + digits;
}

}  // namespace

// Either leaves a connected socket or throws. The destructor does not run for an object whose
// constructor threw, so the failing path has to close the descriptor itself.
RawClient::RawClient(int port) {
    FFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (FFd < 0) throw std::system_error(errno, std::generic_category(), "socket");
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(FFd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        // Taken before close(), which may overwrite errno and hide why the connect failed.
        int error = errno;
        ::close(FFd);
        throw std::system_error(error, std::generic_category(), "connect");
    }
    // Turns off Nagle's algorithm, so small messages sent one after another leave at once instead
    // of waiting for an acknowledgement.
    int on = 1;
    ::setsockopt(FFd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// The unnamed bool only tells this constructor apart from the one that takes a port, as both start
// with an int.
RawClient::RawClient(int fd, bool) : FFd(fd) {}

// The returned client owns the descriptor and closes it in its destructor, so the caller must not
// close it as well.
RawClient RawClient::Adopt(int connectedFd) { return RawClient(connectedFd, true); }

RawClient::RawClient(RawClient&& other) noexcept
    : FFd(other.FFd), FBuffer(std::move(other.FBuffer)), FClosed(other.FClosed) {
    // -1 marks the source as empty. Without it both destructors would close the same descriptor
    // number.
    other.FFd = -1;
}

RawClient::~RawClient() {
    if (FFd >= 0) ::close(FFd);
}

void RawClient::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // May take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a closed
        // connection into an error that is thrown here, where SIGPIPE would end the whole test
        // process.
        ssize_t n = ::send(FFd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::system_error(errno, std::generic_category(), "send");
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

// Appends at most one chunk to FBuffer and returns, so callers loop and look at the buffer after
// each true.
bool RawClient::Fill(std::chrono::steady_clock::time_point deadline) {
    if (FClosed) return false;
    for (;;) {
        // Worked out anew each round, so an interrupted poll does not lengthen the wait. The cast
        // cuts toward zero: a deadline passed by less than a millisecond gives 0, and even a wait
        // of zero still polls once for bytes already there.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() < 0) return false;
        pollfd fd{FFd, POLLIN, 0};
        int n = ::poll(&fd, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        char chunk[4096];
        ssize_t got = ::recv(FFd, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR) continue;
        // An orderly end (0) and a receive error both count as closed. The flag stays set, so
        // later calls return at once, and FBuffer keeps what came before.
        if (got <= 0) {
            FClosed = true;
            return false;
        }
        FBuffer.append(chunk, static_cast<size_t>(got));
        return true;
    }
}

// Looks in the buffer before it touches the socket, so a second reply that came in the same chunk
// is handed out by the next call, even after the host has closed.
std::optional<RawReply> RawClient::Read(std::chrono::milliseconds wait) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // a whole reply: length, security, length, application, text, end mark
        if (!FBuffer.empty()) {
            // Through unsigned char, because a length above 127 would be negative in a signed char
            // and turn into a huge size_t.
            size_t security = static_cast<unsigned char>(FBuffer[0]);
            if (FBuffer.size() > 1 + security) {
                size_t application = static_cast<unsigned char>(FBuffer[1 + security]);
                // For "\0\0accept\x04" both lengths are 0, the text starts at 2 and the end mark
                // is found at 8. The search must not start earlier: an application segment of four
                // bytes has a length byte that is itself \x04.
                size_t textStart = 2 + security + application;
                size_t end = FBuffer.size() >= textStart ? FBuffer.find('\x04', textStart)
                                                         : std::string::npos;
                if (end != std::string::npos) {
                    RawReply reply{FBuffer.substr(1, security),
                                   FBuffer.substr(2 + security, application),
                                   FBuffer.substr(textStart, end - textStart)};
                    // Drops this reply with its end mark; bytes of a following reply stay for the
                    // next Read().
                    FBuffer.erase(0, end + 1);
                    return reply;
                }
            }
        }
        if (!Fill(deadline)) return std::nullopt;
    }
}

bool RawClient::WaitClosed(std::chrono::milliseconds wait) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    // Fill() returns false both for a close and for a late host, and only FClosed tells them
    // apart. Arriving bytes keep the loop going under the same deadline.
    while (!FClosed)
        if (!Fill(deadline) && !FClosed) return false;
    return true;
}

// The "\n" is the length byte 10 of the name TCPConnect. With the defaults the parameters after
// the "5" read "0009127.0.0.1f", "00010f" and "0003ws1f", each in the form Lit() builds.
std::string ConnectMessage(const std::string& address, const std::string& workstation) {
    return std::string("[JQW]10304\nTCPConnect5") + "0" + Count3(address) + address + "f" +
           "0" + "001" + "0" + "f" + "0" + Count3(workstation) + workstation + "f" + "\x04";
}

// "ab" becomes "0002abf": the kind 0, the count, the value and the closing f.
std::string Lit(const std::string& value) { return "0" + Count3(value) + value + "f"; }

// Same packing as Lit() with the kind 1 in front.
std::string Ref(const std::string& value) { return "1" + Count3(value) + value + "f"; }

// The pair "1" and "x" gives "20011001xf": kind 2, then counted name and counted value. Further
// pairs follow after a "t", and an empty list is "2000f".
std::string ListParam(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string out = "2";
    if (pairs.empty()) out += "000";
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (i > 0) out += "t";
        // An empty value travels as the single byte \x01 with the count 001, never as a count of
        // 000.
        std::string value = pairs[i].second.empty() ? std::string("\x01") : pairs[i].second;
        out += Count3(pairs[i].first) + pairs[i].first + Count3(value) + value;
    }
    return out + "f";
}

// Expects params already packed by Lit(), Ref() or ListParam() and simply joined. Version and name
// each have a one-byte length in front, so neither may exceed 255 bytes.
std::string CallMessage(const std::string& name, const std::string& params,
                        const std::string& version) {
    return std::string("[JQW]11302") + static_cast<char>(version.size()) + version +
           static_cast<char>(name.size()) + name + "5" + (params.empty() ? "4f" : params) + "\x04";
}

int ListenLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, which lets the system pick a free one; getsockname() below reads back
    // which it was. Tests running side by side thus do not compete for a fixed port.
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
        ::listen(fd, 1) != 0)
        throw std::system_error(errno, std::generic_category(), "listen");
    socklen_t length = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &length);
    port = ntohs(sa.sin_port);
    return fd;
}

// Gives -1 also when poll or accept fails. The listener stays open, and an accepted descriptor
// belongs to the caller, who can hand it to RawClient::Adopt().
int AcceptWithin(int listenFd, std::chrono::milliseconds wait) {
    pollfd fd{listenFd, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(wait.count())) <= 0) return -1;
    return ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
}

}  // namespace devserver::test
