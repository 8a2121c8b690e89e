// A tiny raw TCP client for the host's tests: sends exact bytes and reads replies (two segments,
// text, end mark) with a bounded wait, independent of the chart's broker code.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devserver::test {

struct RawReply {
    std::string Security;
    std::string Application;
    std::string Text;   // without the end mark
};

class RawClient {
public:
    explicit RawClient(int port);            // connects to 127.0.0.1
    static RawClient Adopt(int connectedFd);  // a socket the test accepted itself
    ~RawClient();
    RawClient(RawClient&& other) noexcept;
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    void Send(std::string_view bytes);
    // One whole reply; nothing when the host closes first or the wait runs out. Bytes() then holds
    // what did arrive. The wait only guards against a host that never answers: a sign-on's code
    // check under the sanitizers on a busy machine takes seconds.
    std::optional<RawReply> Read(std::chrono::milliseconds wait = std::chrono::seconds(30));
    // True when the host closes the connection within the wait; bytes that came are kept.
    bool WaitClosed(std::chrono::milliseconds wait = std::chrono::seconds(5));
    // Bytes received and not yet taken by Read().
    const std::string& Bytes() const { return FBuffer; }
    int Fd() const { return FFd; }

private:
    explicit RawClient(int fd, bool);
    bool Fill(std::chrono::steady_clock::time_point deadline);   // false when closed or late

    int FFd = -1;
    std::string FBuffer;
    bool FClosed = false;
};

// Connect exchange of the current form, then "accept" checked by the caller.
std::string ConnectMessage(const std::string& address = "127.0.0.1",
                           const std::string& workstation = "ws1");
inline const std::string ByeMessage = std::string("[JQW]10304\x05#BYE#\x04", 17);

// Parameters of the current form, each packed with 3-digit counts.
std::string Lit(const std::string& value);
std::string Ref(const std::string& value);
std::string ListParam(const std::vector<std::pair<std::string, std::string>>& pairs);
// A call of the current form; no parameters gives "54f".
std::string CallMessage(const std::string& name, const std::string& params = "",
                        const std::string& version = "0");

// A listening socket on 127.0.0.1 for call-back tests; gives its descriptor and port.
int ListenLoopback(int& port);
// Accepts one connection within the wait; -1 when none came.
int AcceptWithin(int listenFd, std::chrono::milliseconds wait);

}  // namespace devserver::test
