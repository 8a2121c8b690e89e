// Faults a test sets per procedure, so that every failure path of a client can be met for real.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace devserver {

struct Fault {
    int DelayMs = 0;               // wait this long before each reply
    int U411Times = 0;             // answer the next k calls with the incomplete-read segment
    std::string SecuritySegment{}; // put this in the security segment of the reply
    bool CloseBeforeReply = false; // run the call, then close without a byte of reply
    bool CloseMidReply = false;    // send the segments and half the text, then close
    bool OneByteAtATime = false;   // write each byte of the reply on its own
    int TrickleMs = 0;             // one byte at a time with this pause between bytes
    std::string ErrorText{};       // answer with the server's error mark and this text instead
};

// The faults in force, by procedure name. Incomplete-read replies count down per call.
class FaultTable {
public:
    struct ForCall {
        Fault Settings;
        bool IncompleteRead = false;   // this call is answered "U411" without running
    };

    // A fault with a security segment longer than one length byte can say is refused
    // (std::invalid_argument). Setting a default Fault clears the procedure's fault.
    void Set(const std::string& name, const Fault& fault);
    void Clear(const std::string& name);
    void ClearAll();
    std::optional<ForCall> Take(const std::string& name);

private:
    std::mutex FMutex;
    std::map<std::string, Fault> FFaults;
    // Whether any fault is in force: a call meets no lock while none is.
    std::atomic<bool> FAny{false};
};

}  // namespace devserver
