// The item-string functions on any text a server may send. The first byte is the delimiter, the
// next two are piece numbers (signed, so 0 and below come up), the rest is the text; its lines feed
// the list functions. Each result is checked against a plain reading of the rules.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "fuzz/FuzzTargets.h"
#include "platform/rtl/Strings.h"

namespace zelt::fuzz {
namespace {

// The text as the piece functions see it: up to the first NUL.
std::string_view Seen(std::string_view text) {
    // Without a NUL, find gives npos and substr keeps the whole text.
    return text.substr(0, text.find('\0'));
}

// N delimiters give N + 1 pieces, so "a^^b" is "a", "" and "b", and an empty text is one empty
// piece. The result is never empty, which lets callers index the first piece.
std::vector<std::string> Split(std::string_view text, char delim) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == delim)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

// Undoes Split for the same delimiter. A trailing empty part still shows as a trailing delimiter.
std::string Join(const std::vector<std::string>& parts, char delim) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += delim;
        out += parts[i];
    }
    return out;
}

// Decodes each character in full, so stray continuation bytes, cut sequences, overlong forms,
// surrogates and codes above 0x10FFFF are all refused. The checks that only hold for whole
// characters are made conditional on this answer.
bool ValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        size_t length = b < 0x80         ? 1
                        : (b >> 5) == 6  ? 2
                        : (b >> 4) == 14 ? 3
                        : (b >> 3) == 30 ? 4
                                         : 0;
        if (length == 0 || i + length > text.size()) return false;
        // The shift leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or
        // four bytes. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
        char32_t code = length == 1 ? b : b & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 2) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by length: the smallest code that needs that many bytes. C0 80 decodes to 0,
        // below 0x80, and is refused as overlong.
        static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Counts the bytes that are not continuation bytes, which equals the number of characters only in
// valid UTF-8.
size_t Characters(std::string_view utf8) {
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Bytes from 0x80 up stay as they are, so the result depends on no locale and keeps its length.
std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Comparisons promise a sign, not a magnitude, so results are reduced to -1, 0 or 1 before they
// are set against each other.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

void CheckPieces(std::string_view text, char delim, int num, int other) {
    const std::string_view seen = Seen(text);
    const std::vector<std::string> pieces = Split(seen, delim);
    const int count = static_cast<int>(pieces.size());
    // Piece numbers of 0 and below mean the first piece.
    const int n = std::max(num, 1);

    // A number past the last piece reads as empty; it is not an error.
    const std::string piece = Piece(text, delim, num);
    FUZZ_CHECK(piece == (n <= count ? pieces[n - 1] : ""));

    const std::string range = Pieces(text, delim, num, other);
    if (other < num) {
        FUZZ_CHECK(range.empty());
    } else {
        // piece k as the check above holds Piece to, read from the split text rather than by
        // reading the text again for every k
        std::vector<std::string> wanted;
        // Each number is clamped on its own, so the first piece can repeat: -1 to 2 of "a^b" is
        // "a^a^a^b". Numbers past the end add empty pieces, and so trailing delimiters.
        for (int k = num; k <= other; ++k) {
            int m = std::max(k, 1);
            wanted.push_back(m <= count ? pieces[static_cast<size_t>(m - 1)] : std::string());
        }
        FUZZ_CHECK(range == Join(wanted, delim));
    }

    // a piece set to a text without the delimiter reads back, and the others stay
    const std::string newPiece = Piece(text, delim, other) + (delim == '+' ? "-" : "+");
    // newPiece cannot contain the delimiter: a piece never does, and the added character is "-"
    // when the delimiter is "+". It is also never empty, so reading it back proves that something
    // was written.
    std::string set(text);
    SetPiece(set, delim, num, newPiece);
    std::vector<std::string> want = pieces;
    // Setting a piece past the end fills the gap with empty ones: piece 4 of "a^b" set to "X"
    // gives "a^b^^X". The expected pieces come from the cut text, so whatever follows a NUL must
    // be gone after SetPiece.
    if (n > count) want.resize(static_cast<size_t>(n));
    want[static_cast<size_t>(n - 1)] = newPiece;
    FUZZ_CHECK(set == Join(want, delim));

    if (n <= count) {
        // Writing a piece over itself may only drop what follows the first NUL. This is limited to
        // existing pieces, since setting a missing one adds delimiters.
        std::string same(text);
        SetPiece(same, delim, num, piece);
        FUZZ_CHECK(same == seen);
    }

    // a NUL delimiter would hide every piece after the first from the reading back
    if (delim != '\0') {
        // Pieces num and other are taken over from set, where piece num is newPiece. When both
        // numbers clamp to the first piece, the value is the same.
        std::string copied(text);
        SetPieces(copied, delim, {num, other}, set);
        FUZZ_CHECK(Piece(copied, delim, num) == newPiece);
    }

    // DelimCount gets the cut text, because CheckDelimCount holds it to counting past a NUL, which
    // would not agree with count.
    FUZZ_CHECK(DelimCount(seen, std::string(1, delim)) == count - 1);
}

void CheckPiecesToList(std::string_view text, char delim) {
    if (text.find('\0') != std::string_view::npos) {
        rtl::TStringList lines;
        PiecesToList(text, delim, &lines);  // only that it ends
        return;
    }
    rtl::TStringList lines;
    // An entry put in beforehand shows that PiecesToList replaces the list's contents instead of
    // adding to them.
    lines.Add("left over");
    PiecesToList(text, delim, &lines);
    std::vector<std::string> got;
    for (int i = 0; i < lines.Count(); ++i) got.push_back(lines[i]);
    // Handled apart because Split would give one empty piece here, while the list must have no
    // lines.
    if (text.empty()) {
        FUZZ_CHECK(got.empty());
        return;
    }
    std::string_view whole = text;
    // "a^" gives just "a", but "a^^" gives "a" and an empty line, and "^" alone gives one empty
    // line.
    if (whole.back() == delim) whole.remove_suffix(1);  // a single trailing delimiter adds nothing
    FUZZ_CHECK(got == Split(whole, delim));
}

void CheckDelimCount(std::string_view text) {
    // Delimiters of one to three bytes are cut from the start of the text itself, so each is found
    // at least once. An empty text skips the loop.
    for (size_t length = 1; length <= std::min<size_t>(3, text.size()); ++length) {
        std::string_view delim = text.substr(0, length);
        int want = 0;
        // Matches do not overlap: after a hit the scan goes on behind it, so "aa" counts once in
        // "aaa" and twice in "aaaa".
        for (size_t at = 0; at + length <= text.size();) {
            if (text.substr(at, length) == delim) {
                ++want;
                at += length;
            } else {
                ++at;
            }
        }
        FUZZ_CHECK(DelimCount(text, delim) == want);
    }
    // An empty delimiter matches everywhere without moving on, so it must count as 0 and not loop
    // forever.
    FUZZ_CHECK(DelimCount(text, "") == 0);
}

void CheckCompare(const std::string& a, const std::string& b, char delim, int num, int other) {
    // Two rules of an ordering are held in both case modes: a text equals itself, and swapping the
    // arguments flips the sign.
    for (bool caseInsensitive : {false, true}) {
        std::vector<int> which{num, other};
        FUZZ_CHECK(ComparePieces(a, a, which, delim, caseInsensitive) == 0);
        FUZZ_CHECK(Sign(ComparePieces(a, b, which, delim, caseInsensitive)) ==
                   -Sign(ComparePieces(b, a, which, delim, caseInsensitive)));
    }
    const bool letter = (delim >= 'A' && delim <= 'Z') || (delim >= 'a' && delim <= 'z');
    if (!letter)  // changing case must not move the pieces
        FUZZ_CHECK(ComparePieces(AsciiUpper(a), AsciiLower(a), {num, other}, delim, true) == 0);
}

void CheckTextHelpers(std::string_view text, int num) {
    const bool utf8 = ValidUtf8(text);

    // Equal lengths and equal upper-case forms together mean that only the case of ASCII letters
    // may change. The first byte must not change even in case.
    std::string mixed = MixedCase(text);
    FUZZ_CHECK(mixed.size() == text.size());
    FUZZ_CHECK(AsciiUpper(mixed) == AsciiUpper(text));
    if (!text.empty()) FUZZ_CHECK(mixed.front() == text.front());

    // The mask gives 0 to 7 for negative numbers too, so the width is 1 to 8; -1 gives 8.
    const int tabWidth = 1 + (num & 7);
    std::string filtered = FilteredString(text, tabWidth);
    FUZZ_CHECK(std::none_of(filtered.begin(), filtered.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 32; }));
    // One blank at the end is allowed, two are not.
    FUZZ_CHECK(filtered.size() < 2 || filtered.substr(filtered.size() - 2) != "  ");
    if (utf8) FUZZ_CHECK(ValidUtf8(filtered));

    // Only valid UTF-8 is held to the round trip; for other bytes it is enough that the call
    // returns.
    std::string reversed = ReverseStr(text);
    if (utf8) {
        FUZZ_CHECK(reversed.size() == text.size());
        FUZZ_CHECK(ReverseStr(reversed) == text);
    }

    std::string name = ValidFileName(text);
    FUZZ_CHECK(std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == ' ';
    }));

    FUZZ_CHECK(ExtractInteger(text) >= 0);  // a minus sign is not read
    // The results of these calls are dropped: they only have to return without a fault, also when
    // num is 0 or negative for CharAt.
    ExtractFloat(text);
    StrToFloatDef(std::string(text), 0);
    CharAt(text, num);
    ContainsAlpha(text);
    ContainsVisibleChar(text);

    std::unique_ptr<rtl::TStringList> words =
        SplitUsingSeparators(text, PreSeparatorChars, PostSeparatorChars);
    // Tabs, carriage returns and blanks vanish between words, while every other byte must survive
    // in order, including separators that are visible characters.
    std::string joined, kept;
    for (int i = 0; i < words->Count(); ++i) {
        std::string word = (*words)[i];
        FUZZ_CHECK(!word.empty());
        FUZZ_CHECK(word.find_first_of("\t\r ") == std::string::npos);
        joined += word;
    }
    for (char c : text)
        if (c != '\t' && c != '\r' && c != ' ') kept += c;
    FUZZ_CHECK(joined == kept);
}

std::vector<std::string> Lines(std::string_view text) {
    return Split(text, '\n');
}

void CheckLists(std::string_view text, char delim, int num) {
    const std::vector<std::string> lines = Lines(text);
    rtl::TStringList list;
    for (const std::string& line : lines) list.Add(line);

    // LimitStringLength keeps every character, in order, in lines no longer than the limit
    const int limit = 1 + (num & 31);
    // The mask keeps the limit between 1 and 32 for negative numbers too, so it is never 0.
    rtl::TStringList wrapped;
    for (const std::string& line : lines) wrapped.Add(line);
    LimitStringLength(&wrapped, limit);
    std::string before, after;
    for (const std::string& line : lines) before += line;
    const bool utf8 = ValidUtf8(text);
    for (int i = 0; i < wrapped.Count(); ++i) {
        std::string line = wrapped[i];
        // The limit counts characters, not bytes, so a two-byte letter fits a limit of 1.
        if (utf8) FUZZ_CHECK(Characters(line) <= static_cast<size_t>(limit));
        after += line;
    }
    FUZZ_CHECK(after == before);

    // the sectioned-reply readers against the rules read plainly
    std::string section = "A";
    // The name comes from the first header in the text, so the readers find a section whenever
    // there is one. With no header, "A" is asked for and all results must be empty.
    for (const std::string& line : lines)
        if (!line.empty() && line[0] == '~') {
            section = line.substr(1);
            break;
        }
    std::vector<std::string> items, texts;
    std::string defaultValue;
    auto header = std::find(lines.begin(), lines.end(), "~" + section);
    if (header != lines.end()) {
        // A section runs to the next line that starts with "~", and empty lines do not end it. In
        // "~A", "i1", "", "tB", "~C", "i2" the items are "1" and the texts "B".
        for (auto it = header + 1; it != lines.end() && (it->empty() || (*it)[0] != '~'); ++it) {
            if (it->empty()) continue;
            if ((*it)[0] == 'i') items.push_back(it->substr(1));
            if ((*it)[0] == 't') texts.push_back(it->substr(1));
            // The first default that is not empty wins: "d" followed by "dx" gives "x".
            if ((*it)[0] == 'd' && defaultValue.empty()) defaultValue = it->substr(1);
        }
    }
    rtl::TStringList gotItems, gotTexts;
    // ExtractItems adds to what the list holds, so this entry accounts for the + 1 in the count
    // and in each index below.
    gotItems.Add("kept");
    ExtractItems(&gotItems, &list, section);
    ExtractText(&gotTexts, &list, section);
    FUZZ_CHECK(gotItems.Count() == static_cast<int>(items.size()) + 1);
    for (size_t i = 0; i < items.size(); ++i)
        FUZZ_CHECK(gotItems[static_cast<int>(i) + 1] == items[i]);
    FUZZ_CHECK(gotTexts.Count() == static_cast<int>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) FUZZ_CHECK(gotTexts[static_cast<int>(i)] == texts[i]);
    FUZZ_CHECK(ExtractDefault(&list, section) == defaultValue);

    // sorting by a piece moves lines, it never changes or loses one
    rtl::TStringList sorted;
    for (const std::string& line : lines) sorted.Add(line);
    SortByPiece(&sorted, delim, num);
    std::vector<std::string> out;
    for (int i = 0; i < sorted.Count(); ++i) out.push_back(sorted[i]);
    // Sorting both sides compares the lines without their order, and duplicates still have to
    // match in number.
    std::vector<std::string> in = lines;
    std::sort(in.begin(), in.end());
    std::sort(out.begin(), out.end());
    FUZZ_CHECK(out == in);

    rtl::TStringList mixedByPiece;
    for (const std::string& line : lines) mixedByPiece.Add(line);
    MixedCaseByPiece(&mixedByPiece, delim, num);
    FUZZ_CHECK(mixedByPiece.Count() == list.Count());

    // Split always gives one line, so only the second can be missing.
    if (lines.size() >= 2) CheckCompare(lines[0], lines[1], delim, num, num + 1);
}

}  // namespace

int ItemStrings(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const char delim = static_cast<char>(data[0]);
    // The signed cast turns byte 0xFF into -1, so both numbers lie between -128 and 127 and loops
    // over a range of pieces stay short.
    const int num = static_cast<int8_t>(data[1]);
    const int other = static_cast<int8_t>(data[2]);
    const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);

    // The caret pass runs whatever the first byte is, so texts with carets are still split when
    // that byte does not occur in them.
    for (char d : {delim, '^'}) {
        CheckPieces(text, d, num, other);
        CheckPiecesToList(text, d);
    }
    CheckDelimCount(text);
    CheckTextHelpers(text, num);
    CheckLists(text, delim, num);
    return 0;
}

}  // namespace zelt::fuzz
