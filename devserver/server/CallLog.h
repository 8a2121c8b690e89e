// The host's record of the calls it received, for tests and the program's output. Parameters
// that carry signature, access or verify codes are kept only as a placeholder, the others only
// by their first bytes and their length, and the log is bounded by bytes as well as by calls.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devserver/server/Wire.h"

namespace devserver {

inline constexpr const char* SecretPlaceholder = "<hidden>";

// What the log keeps of each parameter: its first bytes (a literal's value; a list's subscripts
// and values in order), enough for any parameter a test looks at.
inline constexpr size_t LoggedParamBytes = 64 * 1024;

struct CallRecord {
    std::string Name{};
    // UTF-8, each cut to its first LoggedParamBytes; secret parameters hold the placeholder
    std::vector<Param> Params{};
    size_t ReplyBytes = 0;       // bytes of the reply put on the wire
    int Connection = 0;          // the connection that carried the call
    // Each parameter's whole length in bytes (of a secret one, the placeholder's); filled from
    // Params when the log is given none. Every record the log hands out has one per parameter.
    std::vector<size_t> ParamBytes{};
};

// Parameter indexes that carry codes in the procedures the client calls with them.
std::vector<int> KnownSecretParams(const std::string& procedure);

// The parameters with each listed index replaced by the placeholder.
std::vector<Param> RedactParams(std::vector<Param> params, const std::vector<int>& secret);

// The bytes of one parameter's text: a literal's value, a list's subscripts and values.
size_t ParamLength(const Param& param);
// The parameters as the log keeps them: the listed ones as the placeholder, the others cut to
// their first LoggedParamBytes. Lengths gets each one's whole length when one of them was cut;
// otherwise it is left empty, each one's whole length being its own.
std::vector<Param> LoggedParams(const std::vector<Param>& params, const std::vector<int>& secret,
                                std::vector<size_t>& lengths);
// The same from parameters that are done with: those short enough are moved, not copied.
std::vector<Param> LoggedParams(std::vector<Param>&& params, const std::vector<int>& secret,
                                std::vector<size_t>& lengths);

// One line: name, parameters (a cut one followed by its whole length), reply size. Control
// characters are shown escaped so that a parameter cannot break the line.
std::string FormatCallRecord(const CallRecord& record);

// The bytes a record holds, as the log counts them against its bound (a length for each
// parameter included, however the record holds them).
size_t RecordBytes(const CallRecord& record);

class CallLog {
public:
    // Only the newest records are held, at most `capacity` of them and at most `maxBytes` in
    // all; Total() still counts every call since the last Clear().
    explicit CallLog(size_t capacity = 100000, size_t maxBytes = 64 * 1024 * 1024)
        : FCapacity(capacity), FMaxBytes(maxBytes) {}

    // Parameters longer than LoggedParamBytes are cut first.
    void Add(CallRecord record);
    std::vector<CallRecord> Records() const;
    size_t Total() const;
    size_t Bytes() const;  // what the held records hold
    void Clear();
    // Waits until at least `count` calls have been received, at most `timeout`.
    bool WaitFor(size_t count, std::chrono::milliseconds timeout) const;
    // Called for each record as it is added, in the order of the log, outside the log's lock: a
    // slow listener holds up only the other listeners' calls, never the log's readers.
    void SetListener(std::function<void(const CallRecord&)> listener);

private:
    // The held records written one after another into blocks of bytes, oldest first: a call
    // costs the log its few bytes in memory it already has, not objects of its own, and a block
    // let go at the front is used again at the back.
    class Held {
    public:
        void Push(const CallRecord& record, size_t bytes);
        void PopFront();
        size_t FrontBytes() const;  // what the oldest record counts against the bound
        size_t Count() const { return FCount; }
        void Clear();
        std::vector<CallRecord> All() const;

    private:
        struct Place {
            size_t Block;
            size_t At;
        };
        void Write(const void* data, size_t size);
        void Read(Place& place, void* data, size_t size) const;
        Place Front() const { return {0, FHead}; }

        std::deque<std::unique_ptr<char[]>> FBlocks;
        std::unique_ptr<char[]> FSpare;
        size_t FHead = 0;  // where the oldest record begins, in the first block
        size_t FTail = 0;  // where the next one goes, in the last block
        size_t FCount = 0;
    };

    void Keep(const CallRecord& record, size_t bytes);

    // A record is held without its lengths when they are those of its parameters, so that a
    // call whose parameters were not cut makes no list of them; readers get them filled in.
    mutable std::mutex FMutex;
    mutable std::condition_variable FAdded;
    mutable size_t FWaiting = 0;  // WaitFor calls under way: only they need to be woken
    Held FRecords;
    size_t FCapacity;
    size_t FMaxBytes;
    size_t FBytes = 0;
    size_t FTotal = 0;
    std::mutex FListenerMutex;  // keeps the listener's calls in the log's order
    std::function<void(const CallRecord&)> FListener;
    // Whether a listener is set, so that a log without one takes only its own lock.
    std::atomic<bool> FListening{false};
};

}  // namespace devserver
