#include "documents/uDocCodePage.h"

#include <utility>

#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

// The code point of one UTF-8 character.
char32_t CodePoint(const std::string& Ch) {
    const auto* s = reinterpret_cast<const unsigned char*>(Ch.data());
    if (Ch.size() == 1) return s[0];
    if (Ch.size() == 2) return ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
    if (Ch.size() == 3) return ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
    if (Ch.size() == 4)
        return ((s[0] & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
    return U'?';
}

const char* PlainForm(char32_t C) {
    static const std::pair<char32_t, const char*> forms[] = {
        {U'\u2265', ">="}, {U'\u2264', "<="}, {U'\u2260', "!="}, {U'\u2192', "->"}, {U'\u2190', "<-"},
        {U'\u2194', "<->"}, {U'\u21D2', "=>"}, {U'\u2013', "-"}, {U'\u2014', "-"}, {U'\u2212', "-"},
        {U'\u2018', "'"}, {U'\u2019', "'"}, {U'\u201C', "\""}, {U'\u201D', "\""}, {U'\u2026', "..."},
        {U'\u2022', "*"}, {U'\u2248', "~"}, {U'\u2122', "TM"}};
    for (const auto& [ch, form] : forms)
        if (ch == C) return form;
    return nullptr;
}

}  // namespace

std::string ToHostCodePage(std::string_view Utf8) {
    std::string out;
    out.reserve(Utf8.size());
    for (const std::string& ch : rtl::Utf8Chars(Utf8)) {
        const char32_t c = CodePoint(ch);
        if (c < 0x80) {
            out += ch;
        } else if (c >= 0xA0 && c <= 0xFF) {
            out += ch;  // in the code page
        } else if (const char* form = PlainForm(c)) {
            out += form;
        } else {
            out += '?';
        }
    }
    return out;
}

bool KeepToHostCodePage(ui::TCustomEdit* Editor) {
    if (!Editor) return false;
    const std::string text = Editor->Text();
    const std::string stored = ToHostCodePage(text);
    if (stored == text) return false;
    // the caret stays after the same text, which may have grown
    const int caret = Editor->SelStart();
    const std::string before = ToHostCodePage(rtl::Utf8Left(text, caret));
    Editor->SetText(stored);
    Editor->SetSelStart(rtl::Utf8Length(before));
    return true;
}

}  // namespace zelt
