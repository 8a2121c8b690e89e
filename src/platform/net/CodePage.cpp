// Windows-1252 <-> UTF-8.
#include "platform/net/CodePage.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace rtl {

namespace {

// Code points of the bytes 0x80 to 0x9F; the undefined ones map to the C1 control of that value.
constexpr char32_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int ByteFor(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
    for (int i = 0; i < 32; ++i)
        if (HighControls[i] == code) return 0x80 + i;
    return -1;
}

// The UTF-8 form of each byte from 0x80 up, worked out once.
struct TUtf8Bytes {
    char Bytes[3];
    size_t Length;
};

constexpr std::array<TUtf8Bytes, 128> HighBytes = [] {
    std::array<TUtf8Bytes, 128> table{};
    for (size_t i = 0; i < 128; ++i) {
        char32_t code = i < 32 ? HighControls[i] : static_cast<char32_t>(0x80 + i);
        TUtf8Bytes& out = table[i];
        if (code < 0x800) {
            out.Bytes[0] = static_cast<char>(0xC0 | (code >> 6));
            out.Bytes[1] = static_cast<char>(0x80 | (code & 0x3F));
            out.Length = 2;
        } else {
            out.Bytes[0] = static_cast<char>(0xE0 | (code >> 12));
            out.Bytes[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out.Bytes[2] = static_cast<char>(0x80 | (code & 0x3F));
            out.Length = 3;
        }
    }
    return table;
}();

// Decodes one UTF-8 sequence at text[at]; answers its length, or 0 when it is not valid UTF-8.
size_t DecodeOne(std::string_view text, size_t at, char32_t& code) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t lead = byte(at);
    size_t length;
    char32_t minimum;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// The length of the run of ASCII bytes at the start of text, which both directions copy as it is.
size_t AsciiRun(std::string_view text) {
    const char* data = text.data();
    size_t length = 0;
    // 32 bytes a step while none has its top bit set, then 8, then one by one
    while (length + 32 <= text.size()) {
        uint64_t words[4];
        std::memcpy(words, data + length, 32);
        if ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL) break;
        length += 32;
    }
    while (length + 8 <= text.size()) {
        uint64_t word;
        std::memcpy(&word, data + length, 8);
        if (word & 0x8080808080808080ULL) break;
        length += 8;
    }
    while (length < text.size() && static_cast<unsigned char>(data[length]) < 0x80) ++length;
    return length;
}

}  // namespace

std::string Utf8ToWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendUtf8AsWindows1252(out, text);
    return out;
}

void AppendUtf8AsWindows1252(std::string& out, std::string_view text) {
    size_t at = 0;
    while (at < text.size()) {
        size_t run = AsciiRun(text.substr(at));
        out.append(text.substr(at, run));
        at += run;
        if (at == text.size()) break;
        char32_t code = 0;
        size_t length = DecodeOne(text, at, code);
        if (length == 0) {
            out += '?';
            ++at;
            continue;
        }
        int single = ByteFor(code);
        out += single < 0 ? '?' : static_cast<char>(single);
        at += length;
    }
}

void AppendWindows1252AsUtf8(std::string& out, std::string_view text) {
    size_t at = 0;
    while (at < text.size()) {
        size_t run = AsciiRun(text.substr(at));
        out.append(text.data() + at, run);
        at += run;
        for (; at < text.size() && static_cast<uint8_t>(text[at]) >= 0x80; ++at) {
            const TUtf8Bytes& utf8 = HighBytes[static_cast<uint8_t>(text[at]) - 0x80];
            out.append(utf8.Bytes, utf8.Length);
        }
    }
}

std::string Windows1252ToUtf8(std::string_view text) {
    std::string out;
    // a high byte becomes two or three: room for some of them spares most regrowth
    out.reserve(text.size() + text.size() / 8);
    AppendWindows1252AsUtf8(out, text);
    return out;
}

bool IsAscii(std::string_view text) {
    return AsciiRun(text) == text.size();
}

}  // namespace rtl
