// Windows-1252 is Latin-1 but for the range 0x80-0x9F, which holds typographic characters.
#include "devserver/server/CodePage.h"

#include <cstdint>
#include <cstring>

namespace devserver {
namespace {

// Characters of the bytes 0x80 to 0x9F; the unassigned ones keep their own number.
constexpr char32_t HighRange[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One character from UTF-8 at pos; a malformed sequence gives U+FFFD and skips one byte.
char32_t NextUtf8(std::string_view text, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<std::uint8_t>(text[i]); };
    std::uint8_t lead = byte(pos);
    int extra = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, least = 0x10000;
    } else {
        ++pos;
        return 0xFFFD;
    }
    if (pos + extra >= text.size()) {  // sequence cut short
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += extra + 1;
    return c;
}

// The length of the run of ASCII bytes at the start of text, which both directions copy as it is.
size_t AsciiRun(std::string_view text) {
    const char* data = text.data();
    size_t length = 0;
    // 32 bytes a step while none has its top bit set, then 8, then one by one
    while (length + 32 <= text.size()) {
        std::uint64_t words[4];
        std::memcpy(words, data + length, 32);
        if ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL) break;
        length += 32;
    }
    while (length + 8 <= text.size()) {
        std::uint64_t word;
        std::memcpy(&word, data + length, 8);
        if (word & 0x8080808080808080ULL) break;
        length += 8;
    }
    while (length < text.size() && static_cast<unsigned char>(data[length]) < 0x80) ++length;
    return length;
}

}  // namespace

std::string FromWire(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    size_t at = 0;
    while (at < bytes.size()) {
        size_t run = AsciiRun(bytes.substr(at));
        out.append(bytes.data() + at, run);
        at += run;
        for (; at < bytes.size() && static_cast<std::uint8_t>(bytes[at]) >= 0x80; ++at) {
            auto b = static_cast<std::uint8_t>(bytes[at]);
            AppendUtf8(out, b < 0xA0 ? HighRange[b - 0x80] : b);
        }
    }
    return out;
}

void FromWireInPlace(std::string& text) {
    // plain ASCII reads the same in both
    if (AsciiRun(text) != text.size()) text = FromWire(text);
}

void AppendToWire(std::string& out, std::string_view utf8) {
    size_t pos = 0;
    while (pos < utf8.size()) {
        size_t run = AsciiRun(utf8.substr(pos));
        out.append(utf8.data() + pos, run);
        pos += run;
        if (pos == utf8.size()) break;
        char32_t c = NextUtf8(utf8, pos);
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i) {
            if (HighRange[i] == c) {
                mapped = static_cast<char>(0x80 + i);
                break;
            }
        }
        out += mapped;
    }
}

size_t WireLength(std::string_view utf8) {
    size_t length = 0;
    size_t pos = 0;
    while (pos < utf8.size()) {
        size_t run = AsciiRun(utf8.substr(pos));
        length += run;
        pos += run;
        if (pos == utf8.size()) break;
        NextUtf8(utf8, pos);  // one character, one byte
        ++length;
    }
    return length;
}

std::string ToWire(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    AppendToWire(out, utf8);
    return out;
}

}  // namespace devserver
