// What the development component libraries share: UTF-8 and UTF-16 texts at the boundary, "^"
// pieces, and calls through the chart's call table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/extension/ComponentLibrary.h"

namespace component {

// Carries text between UTF-8 strings and the zero-ended UTF-16 of the call table, cuts and joins
// delimited lines, and wraps the table in a small caller. A component fills a TCaller with the
// table and host it was given and asks Usable first, since the other methods follow both pointers
// unchecked. It then enters a context and calls procedures by name, and gets the reply back as
// UTF-8 lines that Split and At take apart.
inline std::u16string ToUtf16(const std::string& Text) {
    std::u16string out;
    for (size_t i = 0; i < Text.size();) {
        const unsigned char c = static_cast<unsigned char>(Text[i]);
        char32_t code = c;
        size_t more = 0;
        // The lead byte gives the top bits and the number of bytes to follow: 0xC3 0xA9 starts
        // with 3 and one more byte, and (3 << 6) | 0x29 makes 0xE9.
        if (c >= 0xF0) code = c & 0x07, more = 3;
        else if (c >= 0xE0) code = c & 0x0F, more = 2;
        else if (c >= 0xC0) code = c & 0x1F, more = 1;
        ++i;
        // The size check ends a sequence that the text cuts short, so nothing past the end is
        // read.
        for (; more > 0 && i < Text.size(); --more, ++i) code = (code << 6) | (static_cast<unsigned char>(Text[i]) & 0x3F);
        if (code >= 0x10000) {
            // Codes beyond 16 bits become two units: 0x1F600 less 0x10000 is 0xF600, which gives
            // 0xD83D and 0xDE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

// A text the chart handed over, as UTF-8; an empty text for null.
inline std::string Text(const ZcChar* Utf16) {
    std::string out;
    if (!Utf16) return out;
    const char16_t* p = reinterpret_cast<const char16_t*>(Utf16);
    for (; *p; ++p) {
        char32_t code = *p;
        // Reading p[1] stays inside the text, because at worst it is the closing zero, which fails
        // the range test. The ++p uses up the second unit, so the loop does not meet it again.
        if (code >= 0xD800 && code < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) code = 0x10000 + ((code - 0xD800) << 10) + (*++p - 0xDC00);
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

inline std::vector<std::string> Split(const std::string& Line, char Delimiter) {
    // Starting with one piece means that an empty line gives one empty piece and "a^" gives two,
    // so piece 0 can be read without a check.
    std::vector<std::string> pieces(1);
    for (char c : Line) {
        if (c == Delimiter) pieces.emplace_back();
        else pieces.back() += c;
    }
    return pieces;
}

// Piece Index (from 0) of a split line, empty past its end.
inline std::string At(const std::vector<std::string>& Pieces, size_t Index) {
    return Index < Pieces.size() ? Pieces[Index] : std::string();
}

inline std::string Join(const std::vector<std::string>& Pieces, char Delimiter) {
    std::string out;
    for (size_t i = 0; i < Pieces.size(); ++i) {
        if (i > 0) out += Delimiter;
        out += Pieces[i];
    }
    return out;
}

struct TCaller {
    const ZcCallTable* Table;
    ZcHost* Host;

    // A larger table is accepted, but a smaller one is refused because members used here could lie
    // beyond its end.
    bool Usable() const { return Table && Host && Table->Version >= 1 && Table->Size >= sizeof(ZcCallTable); }
    // Works in Context; unless Always, nothing is asked when it is the current one already.
    bool EnterContext(const std::string& Context, bool Always) const {
        // With no context named there is nothing to enter, and that counts as success.
        if (Context.empty()) return true;
        if (!Always && Text(Table->CurrentContext(Host)) == Context) return true;
        const std::u16string name = ToUtf16(Context);
        return Table->CreateContext(Host, reinterpret_cast<const ZcChar*>(name.c_str())) == 1;
    }
    bool Call(const std::string& Procedure, const std::vector<ZcParam>& Params, std::vector<std::string>& Reply) const {
        const std::u16string name = ToUtf16(Procedure);
        if (Table->Call(Host, reinterpret_cast<const ZcChar*>(name.c_str()), Params.data(),
                        static_cast<int32_t>(Params.size())) != 1)
            return false;
        // Cleared only after the call succeeded; on failure Reply still holds what it held before.
        Reply.clear();
        for (int32_t i = 0; i < Table->ReplyCount(Host); ++i) Reply.push_back(Text(Table->ReplyLine(Host, i)));
        return true;
    }
    // Literal parameters only.
    bool Call(const std::string& Procedure, const std::vector<std::string>& Literals,
              std::vector<std::string>& Reply) const {
        // Two loops on purpose: a growing vector moves its strings, and with them the characters
        // of short ones, so pointers are taken only when all texts are in place.
        std::vector<std::u16string> texts;
        for (const std::string& literal : Literals) texts.push_back(ToUtf16(literal));
        std::vector<ZcParam> params;
        for (const std::u16string& text : texts)
            params.push_back({ZC_LITERAL, reinterpret_cast<const ZcChar*>(text.c_str()), 0, nullptr, nullptr});
        return Call(Procedure, params, Reply);
    }
};

}  // namespace component
