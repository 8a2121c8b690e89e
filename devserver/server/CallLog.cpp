// Call log and its redaction.
#include "devserver/server/CallLog.h"

#include <algorithm>
#include <string_view>

namespace devserver {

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
    for (const Known& entry : known)
        if (entry.Procedure == procedure) return {entry.Index};
    return {};
}

std::vector<Param> RedactParams(std::vector<Param> params, const std::vector<int>& secret) {
    for (int index : secret) {
        if (index < 0 || static_cast<size_t>(index) >= params.size()) continue;
        Param& param = params[index];
        param.Value = SecretPlaceholder;
        for (auto& pair : param.List) pair.second = SecretPlaceholder;
    }
    return params;
}

size_t ParamLength(const Param& param) {
    size_t length = param.Value.size();
    for (const auto& [subscript, value] : param.List) length += subscript.size() + value.size();
    return length;
}

namespace {

// At most `room` bytes of the text, never ending inside a character.
void CutText(std::string& text, size_t& room) {
    if (text.size() > room) {
        size_t end = room;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text.resize(end);
    }
    room -= text.size();
}

// A copy of the parameter's first `room` bytes, made without copying the rest.
Param FirstBytes(const Param& param, size_t room) {
    Param kept{param.Type, param.Value.substr(0, std::min(param.Value.size(), room + 4)), {}};
    CutText(kept.Value, room);
    for (const auto& [subscript, value] : param.List) {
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
    kept = RedactParams(std::move(kept), secret);
    // a code's length is not told either
    if (!lengths.empty())
        for (int index : secret)
            if (index >= 0 && static_cast<size_t>(index) < kept.size()) lengths[index] = ParamLength(kept[index]);
    return kept;
}

bool AnyCut(const std::vector<Param>& params) {
    return std::any_of(params.begin(), params.end(),
                       [](const Param& param) { return ParamLength(param) > LoggedParamBytes; });
}

// The record as readers see it: a length for every parameter.
void FillLengths(CallRecord& record) {
    if (record.ParamBytes.size() == record.Params.size()) return;
    record.ParamBytes.clear();
    record.ParamBytes.reserve(record.Params.size());
    for (const Param& param : record.Params) record.ParamBytes.push_back(ParamLength(param));
}

}  // namespace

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

std::vector<Param> LoggedParams(std::vector<Param>&& params, const std::vector<int>& secret,
                                std::vector<size_t>& lengths) {
    lengths.clear();
    if (AnyCut(params)) {
        lengths.reserve(params.size());
        for (Param& param : params) {
            lengths.push_back(ParamLength(param));
            if (lengths.back() > LoggedParamBytes) param = FirstBytes(param, LoggedParamBytes);
        }
    }
    return Redacted(std::move(params), secret, lengths);
}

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
    return "?";
}

}  // namespace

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
        if (i < record.ParamBytes.size() && record.ParamBytes[i] > ParamLength(param))
            line += " (" + std::to_string(record.ParamBytes[i]) + " bytes in all)";
    }
    line += ") -> " + std::to_string(record.ReplyBytes) + " bytes";
    return line;
}

void CallLog::Add(CallRecord record) {
    if (AnyCut(record.Params)) {
        FillLengths(record);  // the whole lengths, before the cut
        for (Param& param : record.Params)
            if (ParamLength(param) > LoggedParamBytes) param = FirstBytes(param, LoggedParamBytes);
    } else if (record.ParamBytes.size() != record.Params.size()) {
        record.ParamBytes.clear();  // filled in for readers
    }
    const size_t bytes = RecordBytes(record);

    if (FListening.load(std::memory_order_acquire)) {
        std::lock_guard order(FListenerMutex);
        if (FListener) {
            FillLengths(record);
            FListener(record);
        }
        Keep(std::move(record), bytes);
        return;
    }
    Keep(std::move(record), bytes);
}

void CallLog::Keep(CallRecord&& record, size_t bytes) {
    bool waited;
    {
        std::lock_guard lock(FMutex);
        FRecords.push_back(std::move(record));
        FBytes += bytes;
        while (FRecords.size() > FCapacity || (FBytes > FMaxBytes && FRecords.size() > 1)) {
            FBytes -= RecordBytes(FRecords.front());
            FRecords.pop_front();
        }
        ++FTotal;
        waited = FWaiting > 0;
    }
    if (waited) FAdded.notify_all();
}

std::vector<CallRecord> CallLog::Records() const {
    std::vector<CallRecord> records;
    {
        std::lock_guard lock(FMutex);
        records.assign(FRecords.begin(), FRecords.end());
    }
    for (CallRecord& record : records) FillLengths(record);
    return records;
}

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
    FRecords.clear();
    FBytes = 0;
    FTotal = 0;
}

bool CallLog::WaitFor(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(FMutex);
    ++FWaiting;
    const bool reached = FAdded.wait_for(lock, timeout, [&] { return FTotal >= count; });
    --FWaiting;
    return reached;
}

void CallLog::SetListener(std::function<void(const CallRecord&)> listener) {
    std::lock_guard lock(FListenerMutex);
    FListener = std::move(listener);
    FListening.store(static_cast<bool>(FListener), std::memory_order_release);
}

}  // namespace devserver
