// The host's record of the calls it received, for tests and the program's output. Parameters
// that carry signature, access or verify codes are kept only as a placeholder.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "devserver/server/Wire.h"

namespace devserver {

inline constexpr const char* SecretPlaceholder = "<hidden>";

struct CallRecord {
    std::string Name{};
    std::vector<Param> Params{}; // UTF-8; secret parameters hold the placeholder
    size_t ReplyBytes = 0;       // bytes of the reply put on the wire
    int Connection = 0;          // the connection that carried the call
};

// Parameter indexes that carry codes in the procedures the client calls with them.
std::vector<int> KnownSecretParams(const std::string& procedure);

// The parameters with each listed index replaced by the placeholder.
std::vector<Param> RedactParams(std::vector<Param> params, const std::vector<int>& secret);

// One line: name, parameters, reply size. Control characters are shown escaped so that a
// parameter cannot break the line.
std::string FormatCallRecord(const CallRecord& record);

class CallLog {
public:
    // Only the newest records are held; Total() still counts every call since the last Clear().
    explicit CallLog(size_t capacity = 100000) : FCapacity(capacity) {}

    void Add(CallRecord record);
    std::vector<CallRecord> Records() const;
    size_t Total() const;
    void Clear();
    // Waits until at least `count` calls have been received, at most `timeout`.
    bool WaitFor(size_t count, std::chrono::milliseconds timeout) const;
    // Called for each record as it is added, in the order of the log (under its lock, so the
    // listener must not use the log).
    void SetListener(std::function<void(const CallRecord&)> listener);

private:
    mutable std::mutex FMutex;
    mutable std::condition_variable FAdded;
    std::deque<CallRecord> FRecords;
    size_t FCapacity;
    size_t FTotal = 0;
    std::function<void(const CallRecord&)> FListener;
};

}  // namespace devserver
