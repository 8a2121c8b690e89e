// The parser reads exactly the bytes each count announces, from what the source holds where it
// can; it never takes a byte past the message, and a message may never grow past the limit,
// whatever its counts say.
#include "devserver/server/Wire.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace devserver {

std::optional<unsigned char> ByteSource::Next() {
    if (FHeld == FHeldEnd && !Fill()) return std::nullopt;
    return static_cast<unsigned char>(*FHeld++);
}

size_t ByteSource::Read(char* out, size_t most) {
    if (most == 0) return 0;
    if (FHeld == FHeldEnd) {
        // a source without a buffer of its own gives what Next() gives
        std::optional<unsigned char> first = Next();
        if (!first) return 0;
        out[0] = static_cast<char>(*first);
        size_t n = 1;
        if (FHeld == FHeldEnd) {
            for (std::optional<unsigned char> b; n < most && (b = Next()); ++n) out[n] = static_cast<char>(*b);
            return n;
        }
        const size_t rest = std::min<size_t>(most - 1, FHeldEnd - FHeld);
        std::memcpy(out + 1, FHeld, rest);
        FHeld += rest;
        return rest + 1;
    }
    const size_t n = std::min<size_t>(most, FHeldEnd - FHeld);
    std::memcpy(out, FHeld, n);
    FHeld += n;
    return n;
}

namespace {

constexpr unsigned char EndMark = 4;

std::string Show(unsigned char b) {
    if (b >= 0x20 && b < 0x7F) return std::string("'") + static_cast<char>(b) + "'";
    static const char digits[] = "0123456789ABCDEF";
    return std::string("byte 0x") + digits[b >> 4] + digits[b & 15];
}

std::string Printable(const std::string& text) {
    std::string out;
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        out += (b >= 0x20 && b < 0x7F) ? c : '?';
    }
    return out;
}

class Reader {
public:
    Reader(ByteSource& source, size_t limit, size_t base = 0)
        : FSource(source), FLimit(limit), FBase(base) {}

    size_t Offset() const { return FBase + FRead; }

    // A fault in the byte just read.
    ProtocolError Fail(const std::string& what) const {
        size_t at = Offset() > 0 ? Offset() - 1 : 0;
        return ProtocolError(what + " at byte " + std::to_string(at), at);
    }
    // A fault at the byte that would come next (the message ends, or goes past the limit).
    ProtocolError FailNext(const std::string& what) const {
        return ProtocolError(what + " at byte " + std::to_string(Offset()), Offset());
    }

    // What is being read is named by the caller as `before` + `what`; the text is put together
    // only for an error, not for every byte. A byte at hand is taken here, anything else out of
    // line, so that the usual case costs a few instructions where it is read.
    unsigned char Byte(std::string_view what, std::string_view before = {}) {
        std::string_view held = FSource.Held();
        if (FRead < FLimit && !held.empty()) [[likely]] {
            FSource.Take(1);
            ++FRead;
            return static_cast<unsigned char>(held[0]);
        }
        return ByteFromSource(what, before);
    }

    std::string Bytes(size_t n, std::string_view what) {
        std::string_view held = FSource.Held();
        if (n <= FLimit - FRead && held.size() >= n) [[likely]] {
            // the usual case: the whole piece is at hand
            FSource.Take(n);
            FRead += n;
            return std::string(held.substr(0, n));
        }
        return BytesFromSource(n, what);
    }

    // A decimal count of `digits` digits; `first` is its first digit when already read.
    size_t Count(int digits, std::string_view what, std::optional<unsigned char> first = {}) {
        size_t value = 0;
        for (int i = 0; i < digits; ++i) {
            unsigned char d = (i == 0 && first) ? *first : Byte(what, "the count of ");
            if (d < '0' || d > '9')
                throw Fail("expected a digit in the count of " + std::string(what) + ", got " +
                           Show(d));
            value = value * 10 + (d - '0');
        }
        return value;
    }

    void Expect(unsigned char want, std::string_view what) {
        unsigned char got = Byte(what);
        if (got != want)
            throw Fail("expected " + Show(want) + " " + std::string(what) + ", got " + Show(got));
    }

    // For a reader over a finished piece of text: there must be nothing left.
    void ExpectEnd(std::string_view what) {
        size_t extra = 0;
        while (FSource.Next()) ++extra;
        if (extra > 0)
            throw FailNext(std::to_string(extra) + " bytes left over after " + std::string(what));
    }

private:
    [[gnu::noinline]] unsigned char ByteFromSource(std::string_view what, std::string_view before) {
        if (FRead >= FLimit)
            throw FailNext("message exceeds the limit of " + std::to_string(LimitShown()) + " bytes");
        std::string_view held = FSource.Held();
        if (!held.empty()) {
            FSource.Take(1);
            ++FRead;
            return static_cast<unsigned char>(held[0]);
        }
        std::optional<unsigned char> b = FSource.Next();
        if (!b) throw FailNext("message ends inside " + Named(before, what));
        ++FRead;
        return *b;
    }

    [[gnu::noinline]] std::string BytesFromSource(size_t n, std::string_view what) {
        if (n > FLimit - FRead)
            throw FailNext("a count of " + std::to_string(n) + " bytes for " + std::string(what) +
                       " goes past the limit of " + std::to_string(LimitShown()) + " bytes");
        std::string out;
        out.reserve(std::min<size_t>(n, 64 * 1024));
        char chunk[4096];
        while (out.size() < n) {
            std::string_view held = FSource.Held();
            if (!held.empty()) {
                const size_t got = std::min(held.size(), n - out.size());
                out.append(held.data(), got);
                FSource.Take(got);
                FRead += got;
                continue;
            }
            const size_t got = FSource.Read(chunk, std::min(sizeof chunk, n - out.size()));
            if (got == 0) throw FailNext("message ends inside " + Named({}, what));
            FRead += got;
            out.append(chunk, got);
        }
        return out;
    }

    static std::string Named(std::string_view before, std::string_view what) {
        std::string text(before);
        text += what;
        return text;
    }

    size_t LimitShown() const {
        return FLimit == std::numeric_limits<size_t>::max() ? FLimit : FLimit + FBase;
    }

    ByteSource& FSource;
    size_t FLimit;
    size_t FBase;
    size_t FRead = 0;
};

// --- current form ---------------------------------------------------------------------------

std::string ReadSPack(Reader& r, std::string_view what) {
    unsigned char n = r.Byte(what, "the length of ");
    return r.Bytes(n, what);
}

void ReadList(Reader& r, int width, Param& param) {
    for (;;) {
        size_t subLength = r.Count(width, "a list subscript");
        std::string subscript = r.Bytes(subLength, "a list subscript");
        unsigned char next = r.Byte("a list value");
        if (next == 'f' && subLength == 0 && param.List.empty()) return;   // a list without pairs
        size_t valueLength = r.Count(width, "a list value", next);
        std::string value = r.Bytes(valueLength, "a list value");
        if (value == "\x01") value.clear();   // the client sends an empty value as code 1
        param.List.emplace_back(std::move(subscript), std::move(value));
        unsigned char separator = r.Byte("the list separator");
        if (separator == 'f') return;
        if (separator != 't')
            throw r.Fail("expected 't' or 'f' after a list value, got " + Show(separator));
    }
}

std::vector<Param> ReadParams(Reader& r, int width) {
    std::vector<Param> params;
    for (;;) {
        unsigned char type = r.Byte("the parameters");
        if (type == EndMark) break;
        Param param;
        switch (type) {
            case '0':
            case '1':
            case '5': {
                param.Type = type == '0'   ? ParamType::Literal
                             : type == '1' ? ParamType::Reference
                                           : ParamType::Stream;
                size_t length = r.Count(width, "a parameter value");
                param.Value = r.Bytes(length, "a parameter value");
                r.Expect('f', "after a parameter value");
                break;
            }
            case '4':
                param.Type = ParamType::Empty;
                r.Expect('f', "after an empty parameter");
                break;
            case '2':
            case '3':
                param.Type = type == '2' ? ParamType::List : ParamType::Global;
                ReadList(r, width, param);
                break;
            default:
                throw r.Fail("unknown parameter type " + Show(type));
        }
        params.push_back(std::move(param));
    }
    // "54f" is how a call without parameters is sent
    if (params.size() == 1 && params[0].Type == ParamType::Empty) params.clear();
    return params;
}

Message ReadCurrent(Reader& r) {
    Message m;
    m.MessageForm = Form::Current;
    std::string kind = r.Bytes(2, "the message kind");
    if (kind != "10" && kind != "11")
        throw r.Fail("unknown message kind \"" + Printable(kind) + "\"");
    unsigned char width = r.Byte("the count width");
    if (width < '1' || width > '9')
        throw r.Fail("the count width must be a digit from 1 to 9, got " + Show(width));
    r.Expect('0', "after the count width");
    unsigned char mark = r.Byte("the header mark");
    if (kind == "11") {
        if (mark != '2') throw r.Fail("a call's header mark must be '2', got " + Show(mark));
        m.Version = ReadSPack(r, "the version");
    } else if (mark != '4') {
        throw r.Fail("a command's header mark must be '4', got " + Show(mark));
    }
    m.Name = ReadSPack(r, "the procedure name");
    unsigned char next = r.Byte("the parameters");
    if (next == '5')
        m.Params = ReadParams(r, width - '0');
    else if (next != EndMark)
        throw r.Fail("expected the parameters ('5') or the end mark, got " + Show(next));

    if (kind == "11") {
        if (m.Name.empty()) throw r.Fail("a call without a procedure name");
        m.Kind = MessageKind::Call;
    } else if (m.Name == "TCPConnect") {
        if (m.Params.size() != 3 ||
            !std::all_of(m.Params.begin(), m.Params.end(),
                         [](const Param& p) { return p.Type == ParamType::Literal; }))
            throw r.Fail("the connect exchange carries three literal parameters");
        m.Kind = MessageKind::Connect;
        m.Address = m.Params[0].Value;
        m.Workstation = m.Params[2].Value;
        m.Params.clear();
    } else if (m.Name == "#BYE#") {
        m.Kind = MessageKind::Bye;
    } else {
        throw r.Fail("unknown command \"" + Printable(m.Name) + "\"");
    }
    return m;
}

// A call of the current form that is already at hand, as almost every call is, read straight
// from the held bytes. Anything else (a message not wholly there, a command, any fault) is left
// untouched for the reader above, which says what is wrong and where.
class HeldCall {
public:
    explicit HeldCall(std::string_view bytes) : FBytes(bytes) {}

    // The message and how many bytes it took, or nothing.
    std::optional<Message> Read(size_t& used) {
        if (!Literal("JQW]11")) return std::nullopt;
        unsigned char width = 0;
        if (!Next(width) || width < '1' || width > '9' || !Literal("02")) return std::nullopt;
        Message m;
        m.MessageForm = Form::Current;
        m.Kind = MessageKind::Call;
        if (!SPack(m.Version) || !SPack(m.Name) || m.Name.empty()) return std::nullopt;
        unsigned char next = 0;
        if (!Next(next)) return std::nullopt;
        if (next == '5') {
            if (!Params(width - '0', m.Params)) return std::nullopt;
        } else if (next != EndMark) {
            return std::nullopt;
        }
        used = FAt;
        return m;
    }

private:
    bool Next(unsigned char& b) {
        if (FAt >= FBytes.size()) return false;
        b = static_cast<unsigned char>(FBytes[FAt++]);
        return true;
    }
    bool Literal(std::string_view text) {
        if (FBytes.substr(FAt, text.size()) != text) return false;
        FAt += text.size();
        return true;
    }
    // into a string still empty
    bool Take(size_t n, std::string& out) {
        if (FBytes.size() - FAt < n) return false;
        out.append(FBytes.data() + FAt, n);
        FAt += n;
        return true;
    }
    bool Count(int digits, size_t& value, std::optional<unsigned char> first = {}) {
        value = 0;
        for (int i = 0; i < digits; ++i) {
            unsigned char d = 0;
            if (i == 0 && first)
                d = *first;
            else if (!Next(d))
                return false;
            if (d < '0' || d > '9') return false;
            value = value * 10 + (d - '0');
        }
        return true;
    }
    bool SPack(std::string& out) {
        unsigned char n = 0;
        return Next(n) && Take(n, out);
    }
    bool Expect(unsigned char want) {
        unsigned char got = 0;
        return Next(got) && got == want;
    }
    bool List(int width, Param& param) {
        for (;;) {
            size_t subLength = 0, valueLength = 0;
            std::string subscript, value;
            unsigned char next = 0;
            if (!Count(width, subLength) || !Take(subLength, subscript) || !Next(next)) return false;
            if (next == 'f' && subLength == 0 && param.List.empty()) return true;
            if (!Count(width, valueLength, next) || !Take(valueLength, value)) return false;
            if (value == "\x01") value.clear();
            param.List.emplace_back(std::move(subscript), std::move(value));
            unsigned char separator = 0;
            if (!Next(separator)) return false;
            if (separator == 'f') return true;
            if (separator != 't') return false;
        }
    }
    bool Params(int width, std::vector<Param>& params) {
        for (;;) {
            unsigned char type = 0;
            if (!Next(type)) return false;
            if (type == EndMark) break;
            Param param;
            switch (type) {
                case '0':
                case '1':
                case '5': {
                    param.Type = type == '0'   ? ParamType::Literal
                                 : type == '1' ? ParamType::Reference
                                               : ParamType::Stream;
                    size_t length = 0;
                    if (!Count(width, length) || !Take(length, param.Value) || !Expect('f'))
                        return false;
                    break;
                }
                case '4':
                    param.Type = ParamType::Empty;
                    if (!Expect('f')) return false;
                    break;
                case '2':
                case '3':
                    param.Type = type == '2' ? ParamType::List : ParamType::Global;
                    if (!List(width, param)) return false;
                    break;
                default:
                    return false;
            }
            params.push_back(std::move(param));
        }
        if (params.size() == 1 && params[0].Type == ParamType::Empty) params.clear();
        return true;
    }

    std::string_view FBytes;
    size_t FAt = 0;
};

// --- callback form --------------------------------------------------------------------------

std::vector<std::string> SplitCarets(const std::string& text) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == '^')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

void ReadCallbackConnect(const Reader& r, const std::string& text, Message& m) {
    std::vector<std::string> pieces = SplitCarets(text);
    if (pieces.size() < 4 || pieces[1].empty())
        throw r.Fail("the callback connect needs an address, a port and a workstation name");
    const std::string& port = pieces[2];
    bool digits = !port.empty() && port.size() <= 5 &&
                  std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
    int number = digits ? std::stoi(port) : 0;
    if (number < 1 || number > 65535)
        throw r.Fail("the callback port \"" + Printable(port) + "\" is not a port number");
    m.Kind = MessageKind::Connect;
    m.Address = pieces[1];
    m.CallbackPort = number;
    m.Workstation = pieces[3];
}

// The call text: flag, name, "^", then the parameter text packed with a 5-digit count.
void ReadCallbackCall(Reader& api, const std::string& apiText, Message& m, int& lists) {
    unsigned char flag = api.Byte("the list flag");
    if (flag != '0' && flag != '1')
        throw api.Fail("the list flag must be '0' or '1', got " + Show(flag));
    size_t caret = apiText.find('^', 1);
    if (caret == std::string::npos) throw api.Fail("the procedure name has no closing '^'");
    m.Name = api.Bytes(caret - 1, "the procedure name");
    if (m.Name.empty()) throw api.Fail("a call without a procedure name");
    api.Expect('^', "after the procedure name");
    size_t textLength = api.Count(5, "the parameter text");
    std::string text = api.Bytes(textLength, "the parameter text");
    api.ExpectEnd("the parameter text");

    StringSource source(text);
    Reader params(source, std::numeric_limits<size_t>::max(), api.Offset() - textLength);
    lists = 0;
    while (source.Position() < text.size()) {
        size_t length = params.Count(3, "a parameter");
        if (length == 0) throw params.Fail("a parameter without its type");
        unsigned char type = params.Byte("a parameter");
        Param param;
        param.Value = params.Bytes(length - 1, "a parameter value");
        switch (type) {
            case '0': param.Type = ParamType::Literal; break;
            case '1': param.Type = ParamType::Reference; break;
            case '2':
                param.Type = ParamType::List;
                param.Value.clear();   // the list's name on the server, of no use here
                ++lists;
                break;
            default: throw params.Fail("unknown parameter type " + Show(type));
        }
        m.Params.push_back(std::move(param));
    }
    if ((flag == '1') != (lists > 0))
        throw api.Fail(std::string("the list flag is '") + static_cast<char>(flag) +
                       "' but the call has " + std::to_string(lists) + " list parameters");
}

Message ReadCallback(Reader& r) {
    Message m;
    m.MessageForm = Form::Callback;
    size_t size = r.Count(5, "the message size");
    std::string body = r.Bytes(size, "the message");
    StringSource source(body);
    Reader b(source, std::numeric_limits<size_t>::max(), r.Offset() - size);

    if (!body.empty() && body[0] == '|') {
        b.Byte("the version");
        unsigned char length = b.Byte("the length of the version");
        m.Version = b.Bytes(length, "the version");
    }
    size_t callLength = b.Count(5, "the call");
    std::string call = b.Bytes(callLength, "the call");

    if (call.rfind("TCPconnect^", 0) == 0) {
        ReadCallbackConnect(b, call, m);
        b.ExpectEnd("the connect text");
        return m;
    }
    if (call == "#BYE#") {
        m.Kind = MessageKind::Bye;
        b.ExpectEnd("the disconnect");
        return m;
    }

    StringSource callSource(call);
    Reader c(callSource, std::numeric_limits<size_t>::max(), b.Offset() - callLength);
    size_t headerLength = c.Count(3, "the header");
    std::string header = c.Bytes(headerLength, "the header");
    if (header.substr(0, header.find(';')) != "JQW")
        throw c.Fail("the header \"" + Printable(header) + "\" does not begin with \"JQW;\"");
    size_t apiLength = c.Count(5, "the call part");
    std::string apiText = c.Bytes(apiLength, "the call part");
    c.ExpectEnd("the call part");

    StringSource apiSource(apiText);
    Reader api(apiSource, std::numeric_limits<size_t>::max(), c.Offset() - apiLength);
    int lists = 0;
    ReadCallbackCall(api, apiText, m, lists);

    // List entries follow the call, one run of subscript/value pairs ended by "000" per list.
    for (Param& param : m.Params) {
        if (param.Type != ParamType::List) continue;
        for (;;) {
            size_t subLength = b.Count(3, "a list subscript");
            if (subLength == 0) break;
            std::string subscript = b.Bytes(subLength, "a list subscript");
            size_t valueLength = b.Count(3, "a list value");
            std::string value = b.Bytes(valueLength, "a list value");
            if (value == "\x01") value.clear();
            param.List.emplace_back(std::move(subscript), std::move(value));
        }
    }
    b.ExpectEnd("the list entries");
    m.Kind = MessageKind::Call;
    return m;
}

}  // namespace

std::optional<Message> ReadMessage(ByteSource& source, const ParseLimits& limits) {
    std::optional<unsigned char> first = source.Next();
    if (!first) return std::nullopt;
    if (*first != '[' && *first != '{')
        throw ProtocolError("unknown message prefix starting with " + Show(*first) + " at byte 0", 0);
    // the first byte is already read and counts against the limit
    const size_t limit = std::max<size_t>(limits.MaxMessageBytes, 5) - 1;
    if (*first == '[') {
        size_t used = 0;
        std::optional<Message> call = HeldCall(source.Held().substr(0, limit)).Read(used);
        if (call) {
            source.Take(used);
            return call;
        }
    }
    Reader r(source, limit, 1);
    std::string prefix(1, static_cast<char>(*first));
    prefix += r.Bytes(4, "the message prefix");
    if (prefix == "[JQW]") return ReadCurrent(r);
    if (prefix == "{JQW}") return ReadCallback(r);
    throw ProtocolError("unknown message prefix \"" + Printable(prefix) + "\" at byte 0", 0);
}

}  // namespace devserver
