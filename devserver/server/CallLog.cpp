// Call log and its redaction.
#include "devserver/server/CallLog.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace devserver {

// Gives zero-based positions in the form RedactParams takes: "DNX SIGN RECORD" gives {1}, its
// second parameter. A name without a row gives an empty list, and then nothing is redacted.
std::vector<int> KnownSecretParams(const std::string& procedure) {
    // sign-on codes, the security phrase, hand-off tokens and electronic signature codes; looked
    // up for every call, so a short table compared by length first
    struct Known {
        std::string_view Procedure;
        int Index;
    };
    static constexpr Known known[] = {
        {"YKS AV CODE", 0},     {"YKS CVC", 0},         {"YKS SIGNON SETUP", 0},
        {"QBWU VALIDSIG", 0},   {"DNX SIGN RECORD", 1}, {"QBWDX SEND", 3},
        {"QBWDXA COMPLETE", 1}, {"QBWDXA VERIFY", 1},
    };
    // The match is exact and the first row wins, so a second row for the same procedure would have
    // no effect.
    for (const Known& entry : known)
        if (entry.Procedure == procedure) return {entry.Index};
    return {};
}

std::vector<Param> RedactParams(std::vector<Param> params, const std::vector<int>& secret) {
    for (int index : secret) {
        // A call may carry fewer parameters than the index expects; such an index is skipped.
        if (index < 0 || static_cast<size_t>(index) >= params.size()) continue;
        Param& param = params[index];
        param.Value = SecretPlaceholder;
        for (auto& pair : param.List) pair.second = SecretPlaceholder;
    }
    return params;
}

// The one measure used for the cut, the lengths and the byte bound: the value "AB" with one entry
// "1"="xyz" counts 2 + 1 + 3 = 6.
size_t ParamLength(const Param& param) {
    size_t length = param.Value.size();
    for (const auto& [subscript, value] : param.List) length += subscript.size() + value.size();
    return length;
}

namespace {

// At most `room` bytes of the text, never ending inside a character.
void CutText(std::string& text, size_t& room) {
    if (text.size() > room) {
        // Steps back over UTF-8 continuation bytes. With room 2 and the bytes 61 C3 A9, text[2] is
        // a continuation byte, so end drops to 1 and just the 61 is kept.
        size_t end = room;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text.resize(end);
    }
    // The caller's room shrinks by what was kept, so successive texts share one allowance.
    room -= text.size();
}

// A copy of the parameter's first `room` bytes, made without copying the rest.
Param FirstBytes(const Param& param, size_t room) {
    // The few bytes beyond room let CutText see that the text goes on and whether the cut falls
    // inside a character. A prefix of exactly room bytes would pass as whole and could end in half
    // a character.
    Param kept{param.Type, param.Value.substr(0, std::min(param.Value.size(), room + 4)), {}};
    CutText(kept.Value, room);
    for (const auto& [subscript, value] : param.List) {
        // Entries after the allowance is used up are dropped whole; the last one kept may have a
        // cut or empty value.
        if (room == 0) break;
        std::string first = subscript.substr(0, std::min(subscript.size(), room + 4));
        CutText(first, room);
        std::string second = value.substr(0, std::min(value.size(), room + 4));
        CutText(second, room);
        kept.List.emplace_back(std::move(first), std::move(second));
    }
    return kept;
}

}  // namespace

namespace {

std::vector<Param> Redacted(std::vector<Param> kept, const std::vector<int>& secret,
                            std::vector<size_t>& lengths) {
    // Runs after any cut, so a placeholder is not itself shortened, and the length stored below is
    // that of the redacted parameter.
    kept = RedactParams(std::move(kept), secret);
    // a code's length is not told either
    if (!lengths.empty())
        for (int index : secret)
            if (index >= 0 && static_cast<size_t>(index) < kept.size()) lengths[index] = ParamLength(kept[index]);
    return kept;
}

bool AnyCut(const std::vector<Param>& params) {
    // Strictly greater: a parameter of exactly LoggedParamBytes is kept whole.
    return std::any_of(params.begin(), params.end(),
                       [](const Param& param) { return ParamLength(param) > LoggedParamBytes; });
}

// The record as readers see it: a length for every parameter.
void FillLengths(CallRecord& record) {
    // ParamBytes is either empty, meaning nothing was cut, or holds one length per parameter.
    // Matching counts are left alone, because after a cut the whole lengths can't be worked out
    // again from Params.
    if (record.ParamBytes.size() == record.Params.size()) return;
    record.ParamBytes.clear();
    record.ParamBytes.reserve(record.Params.size());
    for (const Param& param : record.Params) record.ParamBytes.push_back(ParamLength(param));
}

}  // namespace

// For a caller that keeps its parameters: copies no more than the logged part of each. The lengths
// come back empty unless some parameter was cut, and then there is one for each, at the same
// index.
std::vector<Param> LoggedParams(const std::vector<Param>& params, const std::vector<int>& secret,
                                std::vector<size_t>& lengths) {
    std::vector<Param> kept;
    kept.reserve(params.size());
    lengths.clear();
    if (AnyCut(params))
        for (const Param& param : params) lengths.push_back(ParamLength(param));
    for (const Param& param : params) kept.push_back(FirstBytes(param, LoggedParamBytes));
    return Redacted(std::move(kept), secret, lengths);
}

// For a caller that gives its parameters up: they are moved through, and just the oversized ones
// are rebuilt.
std::vector<Param> LoggedParams(std::vector<Param>&& params, const std::vector<int>& secret,
                                std::vector<size_t>& lengths) {
    lengths.clear();
    if (AnyCut(params)) {
        lengths.reserve(params.size());
        for (Param& param : params) {
            // Measured before the next line shortens the parameter.
            lengths.push_back(ParamLength(param));
            if (lengths.back() > LoggedParamBytes) param = FirstBytes(param, LoggedParamBytes);
        }
    }
    return Redacted(std::move(params), secret, lengths);
}

// An estimate of the record's memory, counted against the log's byte bound. It allows one length
// per parameter whether or not ParamBytes is filled, so FillLengths does not change the result.
size_t RecordBytes(const CallRecord& record) {
    size_t bytes = sizeof(CallRecord) + record.Name.size() + record.Params.size() * sizeof(size_t);
    for (const Param& param : record.Params)
        bytes += sizeof(Param) + ParamLength(param) +
                 param.List.size() * sizeof(std::pair<std::string, std::string>);
    return bytes;
}

namespace {

std::string Escaped(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        // The backslash is escaped too, so a logged "\x09" can only mean a tab; a typed backslash
        // shows as "\x5C". Bytes from 0x80 up pass through, which leaves UTF-8 text readable, and
        // escaped line breaks keep a record on one line.
        if (b < 0x20 || b == 0x7F || c == '\\') {
            out += "\\x";
            out += digits[b >> 4];
            out += digits[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

const char* TypeWord(ParamType type) {
    switch (type) {
        case ParamType::Literal: return "literal";
        case ParamType::Reference: return "reference";
        case ParamType::List: return "list";
        case ParamType::Global: return "global";
        case ParamType::Empty: return "empty";
        case ParamType::Stream: return "stream";
    }
    // Reached for a number that matches no enumerator, which the cast in Held::All could produce.
    return "?";
}

}  // namespace

// A call on connection 3 with one literal AB and a 12-byte reply reads: #3 NAME (literal "AB") ->
// 12 bytes.
std::string FormatCallRecord(const CallRecord& record) {
    std::string line = "#" + std::to_string(record.Connection) + " " + Escaped(record.Name) + " (";
    for (size_t i = 0; i < record.Params.size(); ++i) {
        const Param& param = record.Params[i];
        if (i > 0) line += ", ";
        line += TypeWord(param.Type);
        if (param.Type == ParamType::List || param.Type == ParamType::Global) {
            line += " {";
            for (size_t j = 0; j < param.List.size(); ++j) {
                if (j > 0) line += ", ";
                line += "\"" + Escaped(param.List[j].first) + "\"=\"" +
                        Escaped(param.List[j].second) + "\"";
            }
            line += "}";
        } else if (param.Type != ParamType::Empty) {
            line += " \"" + Escaped(param.Value) + "\"";
        }
        // ParamBytes may be empty here, hence the bounds check. A redacted parameter gets no note,
        // since Redacted set its length to that of the placeholder.
        if (i < record.ParamBytes.size() && record.ParamBytes[i] > ParamLength(param))
            line += " (" + std::to_string(record.ParamBytes[i]) + " bytes in all)";
    }
    line += ") -> " + std::to_string(record.ReplyBytes) + " bytes";
    return line;
}

// Parameters already cut by LoggedParams are within the limit, so they skip the first branch and
// keep the whole lengths they came with.
void CallLog::Add(CallRecord record) {
    if (AnyCut(record.Params)) {
        FillLengths(record);  // the whole lengths, before the cut
        for (Param& param : record.Params)
            if (ParamLength(param) > LoggedParamBytes) param = FirstBytes(param, LoggedParamBytes);
    } else if (record.ParamBytes.size() != record.Params.size()) {
        record.ParamBytes.clear();  // filled in for readers
    }
    const size_t bytes = RecordBytes(record);

    // Without a listener, calls avoid FListenerMutex altogether. The flag is just a hint: the
    // listener may be removed before the lock is taken, so it is tested again under it.
    if (FListening.load(std::memory_order_acquire)) {
        // Held across both the listener and Keep, so records are reported in the order they are
        // stored. A listener that calls Add or SetListener would ask for this same mutex again.
        std::lock_guard order(FListenerMutex);
        if (FListener) {
            FillLengths(record);
            FListener(record);
        }
        // Stored after the listener has run, so a WaitFor woken by this record finds it already
        // reported.
        Keep(record, bytes);
        return;
    }
    Keep(record, bytes);
}

void CallLog::Keep(const CallRecord& record, size_t bytes) {
    bool waited;
    {
        std::lock_guard lock(FMutex);
        FRecords.Push(record, bytes);
        FBytes += bytes;
        // Drops the oldest records until both bounds hold. With a byte bound of 1000 and 400 + 500
        // held, adding 300 makes 1200, so the 400 goes and 800 stay. The Count() > 1 test lets a
        // single record larger than the byte bound stay.
        while (FRecords.Count() > FCapacity || (FBytes > FMaxBytes && FRecords.Count() > 1)) {
            FBytes -= FRecords.FrontBytes();
            FRecords.PopFront();
        }
        ++FTotal;
        // Read under the lock but acted on after it, so woken threads don't run straight into a
        // held mutex.
        waited = FWaiting > 0;
    }
    if (waited) FAdded.notify_all();
}

std::vector<CallRecord> CallLog::Records() const {
    std::vector<CallRecord> records;
    {
        std::lock_guard lock(FMutex);
        records = FRecords.All();
    }
    // Done on the copies, outside the lock, so adding calls is not held up by it.
    for (CallRecord& record : records) FillLengths(record);
    return records;
}

// ---- the held records

namespace {

constexpr size_t HeldBlockSize = 64 * 1024;

// A record as it is held: its own size and its bytes against the bound, then its fields.
struct HeldHeader {
    // The bytes the record takes in the blocks, header included; PopFront skips the record by this
    // number.
    uint64_t Size;
    // The RecordBytes estimate, given back to FBytes when the record is dropped; it differs from
    // Size.
    uint64_t Bytes;
    uint64_t ReplyBytes;
    int64_t Connection;
    uint64_t NameSize;
    uint64_t Params;
    uint64_t Lengths;  // 0, or one for each parameter
};

struct HeldParam {
    uint64_t Type;
    uint64_t ValueSize;
    uint64_t Entries;
};

// Must match byte for byte what PutRecord writes: Push relies on it for room and PopFront for
// finding the next record. The name "ABC" with one literal "12" and no lengths takes 56 + 3 + 24 +
// 2 = 85.
size_t HeldSize(const CallRecord& record) {
    size_t size = sizeof(HeldHeader) + record.Name.size() + record.ParamBytes.size() * sizeof(uint64_t);
    for (const Param& param : record.Params) {
        size += sizeof(HeldParam) + param.Value.size();
        for (const auto& [subscript, value] : param.List)
            size += 2 * sizeof(uint64_t) + subscript.size() + value.size();
    }
    return size;
}

}  // namespace

// Appends bytes as one continuous stream, filling each block to its end before starting another,
// so a record or even a single field may span blocks.
void CallLog::Held::Write(const void* data, size_t size) {
    const char* from = static_cast<const char*>(data);
    while (size > 0) {
        if (FBlocks.empty() || FTail == HeldBlockSize) {
            // Takes the block PopFront set aside, if there is one, before allocating; moving from
            // FSpare leaves it null.
            FBlocks.push_back(FSpare ? std::move(FSpare) : std::make_unique_for_overwrite<char[]>(HeldBlockSize));
            FTail = 0;
        }
        const size_t piece = std::min(size, HeldBlockSize - FTail);
        std::memcpy(FBlocks.back().get() + FTail, from, piece);
        FTail += piece;
        from += piece;
        size -= piece;
    }
}

void CallLog::Held::Read(Place& place, void* data, size_t size) const {
    char* to = static_cast<char*>(data);
    while (size > 0) {
        // The step to the next block waits until more bytes are wanted, so a read that ends
        // exactly at a block's end touches no block beyond it.
        if (place.At == HeldBlockSize) {
            ++place.Block;
            place.At = 0;
        }
        const size_t piece = std::min(size, HeldBlockSize - place.At);
        std::memcpy(to, FBlocks[place.Block].get() + place.At, piece);
        place.At += piece;
        to += piece;
        size -= piece;
    }
}

namespace {

// The record's fields in the order they are held, each handed to put(data, size).
template <class Put>
void PutRecord(const CallRecord& record, size_t size, size_t bytes, Put&& put) {
    const HeldHeader header{size,
                            bytes,
                            record.ReplyBytes,
                            record.Connection,
                            record.Name.size(),
                            record.Params.size(),
                            record.ParamBytes.size()};
    // This order is the format: Held::All reads the fields back in the same sequence, so a change
    // here needs the same change there and in HeldSize.
    put(&header, sizeof header);
    put(record.Name.data(), record.Name.size());
    for (const Param& param : record.Params) {
        const HeldParam held{static_cast<uint64_t>(param.Type), param.Value.size(), param.List.size()};
        put(&held, sizeof held);
        put(param.Value.data(), param.Value.size());
        for (const auto& [subscript, value] : param.List) {
            const uint64_t sizes[2] = {subscript.size(), value.size()};
            put(&sizes[0], sizeof sizes[0]);
            put(subscript.data(), subscript.size());
            put(&sizes[1], sizeof sizes[1]);
            put(value.data(), value.size());
        }
    }
    for (size_t length : record.ParamBytes) {
        const uint64_t whole = length;
        put(&whole, sizeof whole);
    }
}

}  // namespace

void CallLog::Held::Push(const CallRecord& record, size_t bytes) {
    const size_t size = HeldSize(record);
    // An exact fit counts, leaving FTail at HeldBlockSize; the next Write then starts a new block.
    if (!FBlocks.empty() && HeldBlockSize - FTail >= size) {
        // the usual case: the record fits in the last block, where it is written straight
        char* at = FBlocks.back().get() + FTail;
        PutRecord(record, size, bytes, [&at](const void* data, size_t n) {
            std::memcpy(at, data, n);
            at += n;
        });
        FTail += size;
    } else {
        PutRecord(record, size, bytes, [this](const void* data, size_t n) { Write(data, n); });
    }
    ++FCount;
}

size_t CallLog::Held::FrontBytes() const {
    Place place = Front();
    HeldHeader header{};
    Read(place, &header, sizeof header);
    return header.Bytes;
}

// Needs at least one held record; the conditions of the loop in Keep ensure that.
void CallLog::Held::PopFront() {
    Place place = Front();
    HeldHeader header{};
    Read(place, &header, sizeof header);
    FHead += header.Size;
    // One large record can free several blocks. From FHead 60000 a record of 80000 ends at 140000,
    // so two blocks go and FHead becomes 8928. The last block stays, as Push still writes to it.
    while (FHead >= HeldBlockSize && FBlocks.size() > 1) {
        FHead -= HeldBlockSize;
        if (!FSpare) FSpare = std::move(FBlocks.front());
        FBlocks.pop_front();
    }
    if (--FCount == 0) {
        // nothing held: the next record starts where this one ended
        FHead = FTail;
    }
}

void CallLog::Held::Clear() {
    FBlocks.clear();
    FHead = FTail = FCount = 0;
}

std::vector<CallRecord> CallLog::Held::All() const {
    std::vector<CallRecord> records;
    records.reserve(FCount);
    // Place is a local cursor, so reading all records leaves FHead and the held bytes as they
    // were.
    Place place = Front();
    auto text = [&](std::string& out, size_t size) {
        out.resize(size);
        Read(place, out.data(), size);
    };
    for (size_t i = 0; i < FCount; ++i) {
        HeldHeader header{};
        Read(place, &header, sizeof header);
        CallRecord& record = records.emplace_back();
        record.ReplyBytes = header.ReplyBytes;
        record.Connection = static_cast<int>(header.Connection);
        text(record.Name, header.NameSize);
        record.Params.resize(header.Params);
        for (Param& param : record.Params) {
            HeldParam held{};
            Read(place, &held, sizeof held);
            param.Type = static_cast<ParamType>(held.Type);
            text(param.Value, held.ValueSize);
            param.List.resize(held.Entries);
            for (auto& [subscript, value] : param.List) {
                uint64_t size = 0;
                Read(place, &size, sizeof size);
                text(subscript, size);
                Read(place, &size, sizeof size);
                text(value, size);
            }
        }
        record.ParamBytes.resize(header.Lengths);
        for (size_t& length : record.ParamBytes) {
            uint64_t whole = 0;
            Read(place, &whole, sizeof whole);
            length = whole;
        }
    }
    return records;
}

// Counts the records added since the last Clear, including those dropped since.
size_t CallLog::Total() const {
    std::lock_guard lock(FMutex);
    return FTotal;
}

size_t CallLog::Bytes() const {
    std::lock_guard lock(FMutex);
    return FBytes;
}

void CallLog::Clear() {
    std::lock_guard lock(FMutex);
    FRecords.Clear();
    FBytes = 0;
    FTotal = 0;
}

// Waits for the running total, not for the number still held, and returns at once if it is already
// reached. False means the time ran out first.
bool CallLog::WaitFor(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(FMutex);
    // Changed under FMutex, which the wait releases as it goes to sleep: Keep either sees the
    // waiter and notifies, or has already raised FTotal before the first check.
    ++FWaiting;
    const bool reached = FAdded.wait_for(lock, timeout, [&] { return FTotal >= count; });
    --FWaiting;
    return reached;
}

void CallLog::SetListener(std::function<void(const CallRecord&)> listener) {
    // Waits for a listener call in progress, so once this returns the previous listener is not
    // called again. An empty function turns listening off.
    std::lock_guard lock(FListenerMutex);
    FListener = std::move(listener);
    FListening.store(static_cast<bool>(FListener), std::memory_order_release);
}

}  // namespace devserver
