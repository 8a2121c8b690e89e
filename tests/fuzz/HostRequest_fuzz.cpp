// The host's request parser over a stream of messages of both framings, as a connection delivers
// them. Every message read must come back unchanged from its plain encoding, must read the same
// under a size limit when it fits in it (and never take more than the limit), and every call must
// read back unchanged when the client's own framing sends it in either form.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "broker/Trpcb.h"
#include "broker/Wsockc.h"
#include "devserver/server/CodePage.h"
#include "devserver/server/Rpc.h"
#include "devserver/server/Wire.h"
#include "fuzz/FuzzTargets.h"
#include "platform/net/CodePage.h"

namespace zelt::fuzz {
namespace {

using devserver::Form;
using devserver::Message;
using devserver::MessageKind;
using devserver::Param;
using devserver::ParamType;

bool SameParam(const Param& a, const Param& b) {
    return a.Type == b.Type && a.Value == b.Value && a.List == b.List;
}

bool SameParams(const std::vector<Param>& a, const std::vector<Param>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameParam);
}

bool SameMessage(const Message& a, const Message& b) {
    return a.MessageForm == b.MessageForm && a.Kind == b.Kind && a.Version == b.Version &&
           a.Name == b.Name && SameParams(a.Params, b.Params) && a.Address == b.Address &&
           a.Workstation == b.Workstation && a.CallbackPort == b.CallbackPort;
}

// ---- plain encodings of a message read, in the form it came in

// A zero-padded count; nothing when the length does not fit in the digits.
std::optional<std::string> Count(size_t length, int digits) {
    std::string text = std::to_string(length);
    if (static_cast<int>(text.size()) > digits) return std::nullopt;
    return std::string(static_cast<size_t>(digits) - text.size(), '0') + text;
}

struct TEncoder {
    bool Fits = true;
    std::string Counted(std::string_view text, int digits) {
        std::optional<std::string> count = Count(text.size(), digits);
        if (!count) {
            Fits = false;
            return {};
        }
        return *count + std::string(text);
    }
};

std::string Byte(size_t length) {
    return std::string(1, static_cast<char>(length));
}

// The counts are as wide as the longest text needs, and at least three digits.
int CountWidth(const std::vector<Param>& params) {
    size_t longest = 1;
    for (const Param& p : params) {
        longest = std::max(longest, p.Value.size());
        for (const auto& [subscript, value] : p.List)
            longest = std::max({longest, subscript.size(), value.size()});
    }
    return std::max(3, static_cast<int>(std::to_string(longest).size()));
}

std::optional<std::string> EncodeCurrent(const Message& m) {
    std::vector<Param> params = m.Params;
    std::string name = m.Name;
    if (m.Kind == MessageKind::Connect) {
        name = "TCPConnect";
        params = {{ParamType::Literal, m.Address, {}},
                  {ParamType::Literal, "0", {}},
                  {ParamType::Literal, m.Workstation, {}}};
    }
    const int width = CountWidth(params);
    if (width > 9) return std::nullopt;
    TEncoder e;
    std::string out = "[JQW]";
    if (m.Kind == MessageKind::Call)
        out += "11" + std::to_string(width) + "02" + Byte(m.Version.size()) + m.Version;
    else
        out += "10" + std::to_string(width) + "04";
    out += Byte(name.size()) + name;
    if (m.Kind == MessageKind::Call && params.empty()) out += "54f";  // as the client sends it
    if (!params.empty()) out += "5";
    for (const Param& p : params) {
        switch (p.Type) {
            case ParamType::Literal:
            case ParamType::Reference:
            case ParamType::Stream:
                out += (p.Type == ParamType::Literal     ? "0"
                        : p.Type == ParamType::Reference ? "1"
                                                         : "5") +
                       e.Counted(p.Value, width) + "f";
                break;
            case ParamType::Empty:
                out += "4f";
                break;
            case ParamType::List:
            case ParamType::Global: {
                out += p.Type == ParamType::List ? "2" : "3";
                if (p.List.empty()) out += e.Counted("", width);
                for (size_t i = 0; i < p.List.size(); ++i) {
                    const auto& [subscript, value] = p.List[i];
                    if (i > 0) out += "t";
                    out += e.Counted(subscript, width) +
                           e.Counted(value.empty() ? "\x01" : value, width);
                }
                out += "f";
                break;
            }
        }
    }
    out += '\x04';
    if (!e.Fits) return std::nullopt;
    return out;
}

std::optional<std::string> EncodeCallback(const Message& m) {
    TEncoder e;
    std::string body;
    if (!m.Version.empty()) body += "|" + Byte(m.Version.size()) + m.Version;
    if (m.Kind == MessageKind::Connect) {
        body += e.Counted("TCPconnect^" + m.Address + "^" + std::to_string(m.CallbackPort) + "^" +
                              m.Workstation + "^",
                          5);
    } else if (m.Kind == MessageKind::Bye) {
        body += e.Counted("#BYE#", 5);
    } else {
        std::string paramText, listEntries;
        bool lists = false;
        for (const Param& p : m.Params) {
            if (p.Type == ParamType::List) {
                lists = true;
                paramText += e.Counted("2.x", 3);
                for (const auto& [subscript, value] : p.List)
                    listEntries +=
                        e.Counted(subscript, 3) + e.Counted(value.empty() ? "\x01" : value, 3);
                listEntries += "000";
            } else {
                paramText += e.Counted((p.Type == ParamType::Literal ? "0" : "1") + p.Value, 3);
            }
        }
        std::string api = std::string(lists ? "1" : "0") + m.Name + "^" + e.Counted(paramText, 5);
        body += e.Counted(e.Counted("JQW;;;;", 3) + e.Counted(api, 5), 5) + listEntries;
    }
    std::string out = "{JQW}" + e.Counted(body, 5);
    if (!e.Fits) return std::nullopt;
    return out;
}

// The input from a place on, without a copy of what is left of it for every message.
class TViewSource : public devserver::ByteSource {
public:
    explicit TViewSource(std::string_view bytes) : FBytes(bytes) {}
    std::optional<unsigned char> Next() override {
        if (FPos >= FBytes.size()) return std::nullopt;
        return static_cast<unsigned char>(FBytes[FPos++]);
    }
    size_t Position() const { return FPos; }

private:
    std::string_view FBytes;
    size_t FPos = 0;
};

std::optional<Message> ReadAll(const std::string& bytes, size_t& used) {
    devserver::StringSource source(bytes);
    std::optional<Message> m = devserver::ReadMessage(source);
    used = source.Position();
    return m;
}

void CheckPlainEncoding(const Message& m) {
    std::optional<std::string> bytes =
        m.MessageForm == Form::Current ? EncodeCurrent(m) : EncodeCallback(m);
    if (!bytes) return;  // a count that only a wider message could carry
    size_t used = 0;
    std::optional<Message> again = ReadAll(*bytes, used);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(SameMessage(*again, m));
    FUZZ_CHECK(used == bytes->size());
}

// ---- the client's framing of the same call

// The parameters as the client keeps them: a list holds each subscript once, first place, last
// value.
std::vector<Param> AsClientKeepsThem(std::vector<Param> params) {
    for (Param& p : params) {
        std::vector<std::pair<std::string, std::string>> kept;
        std::map<std::string, size_t> at;
        for (auto& [subscript, value] : p.List) {
            auto found = at.find(subscript);
            if (found == at.end()) {
                at.emplace(subscript, kept.size());
                kept.emplace_back(subscript, value);
            } else {
                kept[found->second].second = value;
            }
        }
        p.List = std::move(kept);
    }
    return params;
}

TParamType ClientType(ParamType type) {
    switch (type) {
        case ParamType::Literal:
            return TParamType::literal;
        case ParamType::Reference:
            return TParamType::reference;
        case ParamType::List:
            return TParamType::list;
        case ParamType::Global:
            return TParamType::global;
        case ParamType::Empty:
            return TParamType::empty;
        case ParamType::Stream:
            return TParamType::stream;
    }
    return TParamType::undefined;
}

// The client's texts are UTF-8: the wire's bytes come to it through its code page.
void FillClientParams(const std::vector<Param>& params, TParams& out) {
    for (size_t i = 0; i < params.size(); ++i) {
        TParamRecord& record = out[static_cast<int>(i)];
        record.SetPType(ClientType(params[i].Type));
        record.SetValue(rtl::Windows1252ToUtf8(params[i].Value));
        for (const auto& [subscript, value] : params[i].List)
            record.Mult().SetValue(rtl::Windows1252ToUtf8(subscript),
                                   rtl::Windows1252ToUtf8(value));
    }
}

bool CallbackCanCarry(const Message& m) {
    if (m.Name.find('^') != std::string::npos) return false;  // the name ends at the first caret
    for (const Param& p : m.Params) {
        if (p.Type != ParamType::Literal && p.Type != ParamType::Reference &&
            p.Type != ParamType::List)
            return false;
        for (const auto& pair : p.List)
            if (pair.first.empty()) return false;  // an empty subscript ends the list there
    }
    return true;
}

void CheckClientFraming(const Message& m) {
    const std::vector<Param> kept = AsClientKeepsThem(m.Params);
    const std::string name = rtl::Windows1252ToUtf8(m.Name);
    const std::string version = rtl::Windows1252ToUtf8(m.Version);
    for (bool callback : {false, true}) {
        if (callback && !CallbackCanCarry(m)) continue;
        TParams params(nullptr);
        FillClientParams(m.Params, params);
        TJQWWinsock socket;
        socket.FIsBackwardsCompatible = false;         // lets every parameter kind go out
        socket.Prefix = callback ? "{JQW}" : "[JQW]";  // as the connect of each form sets it
        std::string bytes;
        try {
            bytes = callback ? socket.BuildPar1(name, params, version)
                             : socket.BuildPar(name, params, version);
        } catch (const rtl::Exception&) {
            continue;  // a count the form cannot carry: refused before anything is sent
        }
        size_t used = 0;
        std::optional<Message> read = ReadAll(bytes, used);
        FUZZ_CHECK(read.has_value());
        FUZZ_CHECK(used == bytes.size());
        FUZZ_CHECK(read->MessageForm == (callback ? Form::Callback : Form::Current));
        FUZZ_CHECK(read->Kind == MessageKind::Call);
        FUZZ_CHECK(read->Name == m.Name);
        // the callback form sends an empty version as "0"
        FUZZ_CHECK(read->Version == (callback && m.Version.empty() ? "0" : m.Version));
        FUZZ_CHECK(SameParams(read->Params, kept));
    }
}

// ---- the stream

void CheckDecoded(const Message& m) {
    devserver::Request request = devserver::DecodeRequest(m);
    FUZZ_CHECK(devserver::ToWire(request.Name) == m.Name);
    FUZZ_CHECK(devserver::ToWire(request.Version) == m.Version);
    FUZZ_CHECK(request.Params.size() == m.Params.size());
    for (size_t i = 0; i < m.Params.size(); ++i) {
        FUZZ_CHECK(devserver::ToWire(request.Params[i].Value) == m.Params[i].Value);
        FUZZ_CHECK(request.Params[i].List.size() == m.Params[i].List.size());
        for (size_t j = 0; j < m.Params[i].List.size(); ++j) {
            FUZZ_CHECK(devserver::ToWire(request.Params[i].List[j].first) ==
                       m.Params[i].List[j].first);
            FUZZ_CHECK(devserver::ToWire(request.Params[i].List[j].second) ==
                       m.Params[i].List[j].second);
        }
    }
}

}  // namespace

int HostRequest(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // a limit the fuzzer steers, down to the five bytes of a prefix
    const size_t limit = size > 0 ? 5 + static_cast<unsigned char>(bytes.back()) : 5;
    devserver::StringSource source(bytes);
    for (;;) {
        const size_t start = source.Position();
        std::optional<Message> m;
        try {
            m = devserver::ReadMessage(source);
        } catch (const devserver::ProtocolError& error) {
            FUZZ_CHECK(error.Offset() <= source.Position() - start);
            FUZZ_CHECK(*error.what() != '\0');
            break;  // the host answers once and closes: what follows cannot be trusted
        }
        const size_t used = source.Position() - start;
        if (!m) {
            FUZZ_CHECK(used == 0 && start == bytes.size());
            break;
        }
        FUZZ_CHECK(used > 0);

        TViewSource limited(std::string_view(bytes).substr(start));
        try {
            std::optional<Message> within = devserver::ReadMessage(limited, {limit});
            FUZZ_CHECK(within.has_value());
            FUZZ_CHECK(SameMessage(*within, *m));
            FUZZ_CHECK(limited.Position() == used);
        } catch (const devserver::ProtocolError&) {
            FUZZ_CHECK(used > limit);
            FUZZ_CHECK(limited.Position() <= limit);
        }

        CheckDecoded(*m);
        CheckPlainEncoding(*m);
        if (m->Kind == MessageKind::Call) CheckClientFraming(*m);
    }
    return 0;
}

}  // namespace zelt::fuzz
