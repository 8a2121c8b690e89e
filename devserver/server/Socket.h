// Small POSIX socket helpers for the host: an owning descriptor, the listener, the call-back
// connect and a byte source over a connected socket.
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "devserver/server/Wire.h"

namespace devserver {

// Owns a descriptor; -1 is "none" (0 is a valid descriptor).
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : FFd(fd) {}
    ~Fd() { Reset(); }
    Fd(Fd&& other) noexcept : FFd(other.FFd) { other.FFd = -1; }
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int Get() const { return FFd; }
    bool Valid() const { return FFd >= 0; }
    void Reset();

private:
    int FFd = -1;
};

// A listening TCP socket on a dotted IPv4 address; port 0 lets the system choose. Failures are
// std::system_error, a bad address std::invalid_argument.
Fd ListenTcp(const std::string& address, int port, int backlog);
int LocalPort(int fd);
std::string PeerAddress(int fd);   // dotted form, empty when it cannot be read
void SetNoDelay(int fd);

// A new TCP socket, not yet connected.
Fd NewTcpSocket();
// Connects `fd` within `timeout`; gives up early when `wakeFd` becomes readable. False on failure.
bool ConnectWithin(int fd, const std::string& address, int port, std::chrono::milliseconds timeout,
                   int wakeFd);

// Writes all of the bytes; false when the peer has gone.
bool SendAll(int fd, const char* data, size_t size);
// The pieces one after the other, each write taking as many of them as it can: a large reply
// goes from where its pieces lie without being put together first.
bool SendAll(int fd, std::span<const std::string_view> pieces);

// Reads a connected socket in bounded chunks, each held for the parser to take as it needs. With
// an idle limit the input ends once no byte has come for that long; with a frame limit it ends
// once a frame, from its first byte, has taken that long.
class SocketSource : public ByteSource {
public:
    explicit SocketSource(int fd, std::optional<std::chrono::milliseconds> idleLimit = {},
                          std::optional<std::chrono::milliseconds> frameLimit = {})
        : FFd(fd), FIdleLimit(idleLimit), FFrameLimit(frameLimit) {}
    // The next byte handed out starts a new frame: its time runs from now when that byte is
    // already at hand, else from when it comes.
    void NextFrame();
    // The input ended because the peer sent nothing within the idle limit.
    bool IdledOut() const { return FIdledOut; }
    // The input ended because a frame did not end within the frame limit.
    bool FrameTimedOut() const { return FFrameTimedOut; }

private:
    int FFd;
    std::optional<std::chrono::milliseconds> FIdleLimit;
    std::optional<std::chrono::milliseconds> FFrameLimit;
    std::optional<std::chrono::steady_clock::time_point> FFrameDeadline;
    bool FIdledOut = false;
    bool FFrameTimedOut = false;
    char FBuffer[16384];

    bool Fill() override;
};

// Makes a send that the peer does not drain within the limit fail instead of waiting for ever.
void SetSendLimit(int fd, std::chrono::milliseconds limit);

}  // namespace devserver
