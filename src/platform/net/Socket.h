// TCP over POSIX sockets in the shape the broker expects: handles (-1 is none), Windows Sockets
// error codes as results, and waits bounded by a deadline over a whole exchange.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace rtl {

using TClock = std::chrono::steady_clock;
// The moment a wait gives up; none waits as long as it takes.
using TDeadline = std::optional<TClock::time_point>;

TDeadline DeadlineIn(std::chrono::milliseconds limit);

constexpr int NoSocket = -1;

// A byte stream: a socket, or text in memory for tests and fuzzing. Results are 0 or a Windows
// Sockets code; WSAETIMEDOUT means the deadline passed.
class ITransport {
public:
    virtual ~ITransport() = default;
    // Sends every byte of data before the deadline.
    virtual int SendAll(std::string_view data, const TDeadline& deadline) = 0;
    // Reads up to size bytes once some are there. Count 0 with Error 0: the peer closed.
    struct TReceived {
        size_t Count = 0;
        int Error = 0;
    };
    virtual TReceived Receive(char* buffer, size_t size, const TDeadline& deadline) = 0;
    // Waits until bytes are there or the peer closed, before the deadline, without reading: for
    // a reply just asked for, which a read tried at once would never find.
    virtual int WaitForInput(const TDeadline& deadline) {
        (void)deadline;
        return 0;
    }
};

// The stream of a socket handle it does not own.
class TSocketTransport : public ITransport {
public:
    explicit TSocketTransport(int handle) : FHandle(handle) {}
    int SendAll(std::string_view data, const TDeadline& deadline) override;
    TReceived Receive(char* buffer, size_t size, const TDeadline& deadline) override;
    int WaitForInput(const TDeadline& deadline) override;

private:
    int FHandle;
};

// Hands out the given chunks one receive at a time (a chunk larger than the buffer is split),
// then reports a closed peer or, with HangAtEnd, a time-out. Everything sent is kept.
class TMemoryTransport : public ITransport {
public:
    void AddInput(std::string_view chunk) {
        FInput.append(chunk);
        FEnds.push_back(FInput.size());
    }
    bool HangAtEnd = false;
    const std::string& Sent() const { return FSent; }

    int SendAll(std::string_view data, const TDeadline& deadline) override;
    TReceived Receive(char* buffer, size_t size, const TDeadline& deadline) override;

private:
    // The chunks one after the other, and where each ends: one string, not one per chunk.
    std::string FInput;
    std::deque<size_t> FEnds;
    size_t FTaken = 0;  // of the input, handed out already
    std::string FSent;
};

// Owns a socket handle and closes it when it goes, unless released.
class TSocketHandle {
public:
    TSocketHandle() = default;
    explicit TSocketHandle(int handle) : FHandle(handle) {}
    TSocketHandle(TSocketHandle&& other) noexcept : FHandle(other.Release()) {}
    TSocketHandle& operator=(TSocketHandle&& other) noexcept;
    ~TSocketHandle();

    int Get() const { return FHandle; }
    bool Valid() const { return FHandle != NoSocket; }
    int Release();
    void Close();

private:
    int FHandle = NoSocket;
};

struct THostEntry {
    std::string Address;  // dotted IPv4 address
    std::string Name;     // official (canonical) name
};

// The name of this machine.
int LocalHostName(std::string& name);
// The first IPv4 address of a name or dotted address, with its official name.
int ResolveHost(const std::string& name, THostEntry& entry);
bool IsDottedAddress(const std::string& text);

// The steps one at a time, so that a caller can tell which one failed.
int OpenTcpSocket(TSocketHandle& socket, bool nonBlocking = false);
// Waits as long as the system does.
int ConnectSocket(int handle, const std::string& address, int port);
int BindSocket(int handle, const std::string& address, int port);
int ListenSocket(int handle, int backlog);

// A connected TCP socket.
int ConnectTcp(const std::string& address, int port, TSocketHandle& socket);
// The same, with the local end bound to localAddress first (tests use other loopback addresses).
int ConnectTcpFrom(const std::string& localAddress, const std::string& address, int port,
                   TSocketHandle& socket);
// A listening socket on address at port (0 lets the system choose; LocalEnd tells which).
int ListenTcp(const std::string& address, int port, int backlog, TSocketHandle& socket);
// Waits for one connection on a listening socket until the deadline.
int AcceptTcp(int listener, const TDeadline& deadline, TSocketHandle& socket,
              std::string& peerAddress);
int LocalEnd(int handle, std::string& address, int& port);
int PeerEnd(int handle, std::string& address, int& port);
// Linger on close, so that a close after the last exchange still delivers what was sent.
int SetLinger(int handle);
// Ends both directions without giving up the handle, so its number cannot be reused meanwhile.
int ShutdownSocket(int handle);
int CloseSocket(int handle);

}  // namespace rtl
