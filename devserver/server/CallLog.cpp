// Call log and its redaction.
#include "devserver/server/CallLog.h"

#include <algorithm>
#include <map>

namespace devserver {

std::vector<int> KnownSecretParams(const std::string& procedure) {
    // sign-on codes, the security phrase, hand-off tokens and electronic signature codes
    static const std::map<std::string, std::vector<int>> known = {
        {"YKS AV CODE", {0}},     {"YKS CVC", {0}},         {"YKS SIGNON SETUP", {0}},
        {"QBWU VALIDSIG", {0}},   {"DNX SIGN RECORD", {1}}, {"QBWDX SEND", {3}},
        {"QBWDXA COMPLETE", {1}}, {"QBWDXA VERIFY", {1}},
    };
    auto it = known.find(procedure);
    return it == known.end() ? std::vector<int>{} : it->second;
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
    }
    line += ") -> " + std::to_string(record.ReplyBytes) + " bytes";
    return line;
}

void CallLog::Add(CallRecord record) {
    {
        std::lock_guard lock(FMutex);
        if (FListener) FListener(record);
        FRecords.push_back(std::move(record));
        while (FRecords.size() > FCapacity) FRecords.pop_front();
        ++FTotal;
    }
    FAdded.notify_all();
}

std::vector<CallRecord> CallLog::Records() const {
    std::lock_guard lock(FMutex);
    return {FRecords.begin(), FRecords.end()};
}

size_t CallLog::Total() const {
    std::lock_guard lock(FMutex);
    return FTotal;
}

void CallLog::Clear() {
    std::lock_guard lock(FMutex);
    FRecords.clear();
    FTotal = 0;
}

bool CallLog::WaitFor(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(FMutex);
    return FAdded.wait_for(lock, timeout, [&] { return FTotal >= count; });
}

void CallLog::SetListener(std::function<void(const CallRecord&)> listener) {
    std::lock_guard lock(FMutex);
    FListener = std::move(listener);
}

}  // namespace devserver
