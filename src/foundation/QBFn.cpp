/*
 * Supplies the general helpers of the program: text split into pieces by a delimiter, lists of
 * such lines, dates held as numbers, check sums, and the scaling, colouring and drawing of forms
 * and controls. The text and list functions build on SetPiece and on Piece, count pieces and
 * characters from 1, and step through UTF-8 by whole characters where positions matter. Dates
 * travel as a decimal number whose digits are year minus 1700, month, day, then the time after the
 * point, and conversions go through the digits of that number. Rescaling measures an old and a new
 * font, changes the form's client area first, then its children and their fonts, with alignment
 * and OnResize held back by guard objects. The colour functions share flags that are filled from
 * the system colours on the first query. Sorting by piece also passes its key through globals, so
 * these parts belong to one thread.
 */
#include "foundation/QBFn.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "foundation/QBControlTraits.h"
#include "platform/chart/Chart.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Grids.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

inline bool IsAsciiUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
inline bool IsAsciiLower(char c) {
    return c >= 'a' && c <= 'z';
}
inline bool IsAsciiLetter(char c) {
    return IsAsciiUpper(c) || IsAsciiLower(c);
}
inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// The bytes of a multi-byte UTF-8 character lie outside a to z and pass through unchanged, so
// folding cannot damage such a character; accented letters keep their case.
inline char FoldAscii(char c) {
    return IsAsciiLower(c) ? static_cast<char>(c - 32) : c;
}

// The piece scan of SetPiece: the first Delim at or after q, or where the text ends.
inline const char* NextDelim(const char* q, const char* end, char Delim) {
    while (q < end && *q != '\0' && *q != Delim) ++q;
    return q;
}

}  // namespace

// --- Pieces -------------------------------------------------------------------------------------

void SetPiece(std::string& x, char Delim, int PieceNum, std::string_view NewPiece) {
    // NewPiece may look into x itself, which is about to change.
    std::string aliasCopy;
    // A piece of the same line is the usual case. Such a view points into the buffer that the
    // resize, append or replace below rewrites, so it is moved to a copy that lives until the
    // function returns.
    if (!NewPiece.empty() && NewPiece.data() >= x.data() && NewPiece.data() < x.data() + x.size()) {
        aliasCopy.assign(NewPiece);
        NewPiece = aliasCopy;
    }
    // The text counts up to its first NUL; what stands behind it is cut off, so that an appended
    // piece does not end up where no piece scan would reach it.
    const size_t nul = x.find('\0');
    if (nul != std::string::npos) x.resize(nul);

    const char* begin = x.data();
    const char* end = begin + x.size();
    const char* start = begin;
    const char* stop = NextDelim(start, end, Delim);
    int i = 1;
    // [start, stop) is piece number i, and stop == end means that no delimiter is left. For
    // "a^b^c" and piece 2 the loop runs once and leaves start 2 and stop 3, around "b". A PieceNum
    // below 1 never enters the loop and so addresses the first piece.
    while (i < PieceNum && stop < end) {
        ++i;
        start = stop + 1;
        stop = NextDelim(start, end, Delim);
    }
    // The text has too few pieces, so the missing delimiters are added first. "a^b" with piece 5
    // stops at i = 2, gets three delimiters and becomes "a^b^^^" plus the new piece. An empty text
    // counts as one empty piece, so piece 3 gives "^^" plus the new piece.
    if (i < PieceNum) {
        x.append(static_cast<size_t>(PieceNum - i), Delim);
        x.append(NewPiece);
        return;
    }
    // Just the text between the delimiters is exchanged. An empty NewPiece therefore blanks the
    // piece and leaves the numbers of the later pieces as they were.
    x.replace(static_cast<size_t>(start - begin), static_cast<size_t>(stop - start), NewPiece);
}

// Piece n of FromString goes to piece n of x, so both texts must share one layout. The pieces are
// written one after another, and a number beyond the end of x makes SetPiece pad it with
// delimiters.
void SetPieces(std::string& x, char Delim, const std::vector<int>& PieceNums,
               std::string_view FromString) {
    for (int n : PieceNums) SetPiece(x, Delim, n, Piece(FromString, Delim, n));
}

// PieceNums is a list of sort keys in order of weight: the first piece that differs decides, and
// later ones are not looked at. An empty list makes any two lines equal.
int ComparePieces(std::string_view P1, std::string_view P2, const std::vector<int>& PieceNums,
                  char Delim, bool CaseInsensitive) {
    for (int n : PieceNums) {
        const std::string a = Piece(P1, Delim, n);
        const std::string b = Piece(P2, Delim, n);
        const size_t common = a.size() < b.size() ? a.size() : b.size();
        for (size_t k = 0; k < common; ++k) {
            char ca = a[k], cb = b[k];
            if (CaseInsensitive) {
                ca = FoldAscii(ca);
                cb = FoldAscii(cb);
            }
            // Plain char may be signed, which would put bytes from 128 up before the letters.
            // Compared as unsigned they come after ASCII on every platform.
            if (ca != cb)
                return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb) ? -1 : 1;
        }
        // The shared part is equal here, so the shorter piece comes first: "AB" before "ABC", and
        // an empty piece before any text.
        if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    }
    return 0;
}

int DelimCount(std::string_view Str, std::string_view Delim) {
    // An empty delimiter would match at every position without moving on.
    if (Delim.empty()) return 0;
    int count = 0;
    size_t p = 0;
    while ((p = Str.find(Delim, p)) != std::string_view::npos) {
        ++count;
        // Stepping over the whole match keeps matches from overlapping: "aaaa" holds "aa" twice,
        // not three times.
        p += Delim.size();
    }
    return count;
}

// --- Names --------------------------------------------------------------------------------------

std::string MixedCase(std::string_view x) {
    // A letter straight after one of these stays or becomes a capital. The apostrophe is not among
    // them, so "O'BRIEN" turns into "O'brien", while "SMITH-JONES" turns into "Smith-Jones".
    auto isSeparator = [](char c) {
        return c == ' ' || c == ',' || c == '-' || c == '.' || c == '/' || c == '[' || c == '^';
    };
    std::string result(x);
    // The first character has nothing before it and is left as it came: "smith" stays "smith" and
    // "SMITH" gives "Smith".
    for (size_t i = 1; i < x.size(); ++i) {
        const char c = x[i];
        if (!isSeparator(x[i - 1])) {
            if (IsAsciiUpper(c)) result[i] = static_cast<char>(c + 32);
        } else if (IsAsciiLower(c)) {
            result[i] = static_cast<char>(c - 32);
        }
    }
    // Roman numerals and the site suffix stand as words after a blank.
    static const std::pair<std::string_view, std::string_view> kRestore[] = {
        {"Ii", "II"},   {"Iii", "III"},   {"Iv", "IV"}, {"Vi", "VI"},
        {"Vii", "VII"}, {"Viii", "VIII"}, {"Ix", "IX"}, {"-Qz", "-QZ"},
    };
    // A match counts only after a blank and before a non-letter. In "Henry Viii" the entry "Vi" is
    // found but refused because an "i" follows, and the entry "Viii" then restores "VIII". Each
    // replacement is as long as what it replaces, so the position behind the match stays right.
    for (const auto& [search, capital] : kRestore) {
        size_t p = 0;
        while ((p = result.find(search, p)) != std::string::npos) {
            const size_t after = p + search.size();
            if (p > 0 && result[p - 1] == ' ' &&
                (after >= result.size() || !IsAsciiLetter(result[after])))
                result.replace(p, search.size(), capital);
            p = after;
        }
    }
    return result;
}

// --- Small text helpers -------------------------------------------------------------------------

char32_t CharAt(std::string_view x, int APos) {
    // Positions start at 1 and count characters, not bytes. A position below 1 or past the end
    // gives the NUL character. The walk starts at the front on each call, so reading a long text
    // character by character this way costs quadratic time.
    if (APos < 1) return U'\0';
    size_t i = 0;
    for (int n = 1; i < x.size(); ++n) {
        const rtl::TUtf8Char c = rtl::Utf8Decode(x, i);
        if (n == APos) return c.Code;
        i += c.Length;
    }
    return U'\0';
}

bool ContainsAlpha(std::string_view x) {
    for (char c : x)
        if (IsAsciiLetter(c)) return true;
    return false;
}

bool ContainsVisibleChar(std::string_view x) {
    for (char c : x)
        if (c >= '!' && c <= '~') return true;
    return false;
}

bool ContainsUpCarretChar(std::string_view x) {
    return x.find('^') != std::string_view::npos;
}

// The result is filled from its end while x is read from its front, one whole UTF-8 character at a
// time. Turning the bytes round singly would break every character longer than one byte.
std::string ReverseStr(std::string_view x) {
    std::string result(x.size(), '\0');
    size_t out = x.size();
    for (size_t i = 0; i < x.size();) {
        const size_t len = rtl::Utf8Decode(x, i).Length;
        out -= len;
        result.replace(out, len, x.substr(i, len));
        i += len;
    }
    return result;
}

// Takes the first run of digits and ignores all else, signs and decimal points included: "-12 mg"
// gives 12 and "7.5" gives 7. A result of 0 can mean no digits, a written zero or a number above
// INT_MAX.
int ExtractInteger(std::string_view x) {
    size_t i = 0;
    while (i < x.size() && !IsDigit(x[i])) ++i;
    if (i == x.size()) return 0;
    long long value = 0;
    for (; i < x.size() && IsDigit(x[i]); ++i) {
        value = value * 10 + (x[i] - '0');
        // Tested after each digit, so value is at most INT_MAX before the next multiplication and
        // long long cannot overflow however many digits follow.
        if (value > INT_MAX) return 0;
    }
    return static_cast<int>(value);
}

// All four edges belong to the rectangle, so a point at (Right, Bottom) is inside. Two rectangles
// that share an edge both contain the points on it.
bool RectContains(const ui::TRect& Rect, const ui::TPoint& Point) {
    return Point.X >= Rect.Left && Point.X <= Rect.Right && Point.Y >= Rect.Top &&
           Point.Y <= Rect.Bottom;
}

double ExtractFloat(std::string_view x) {
    size_t i = 0;
    while (i < x.size() && !IsDigit(x[i]) && x[i] != '.') ++i;
    // The run takes in digits and points alike: "1.2.3" goes to StrToFloatDef in one piece, with 0
    // as the value for a text that is no number. A minus sign in front is not part of the run.
    size_t end = i;
    while (end < x.size() && (IsDigit(x[end]) || x[end] == '.')) ++end;
    return StrToFloatDef(std::string(x.substr(i, end - i)), 0);
}

double StrToFloatDef(const std::string& S, double Default) {
    return rtl::StrToFloatDef(S, Default);
}

// Points, slashes and all non-ASCII characters are dropped: "Lab/Report 1.txt" becomes "LabReport
// 1txt". An extension has to be added afterwards, and a name without any accepted character comes
// back empty.
std::string ValidFileName(std::string_view InitialFileName) {
    std::string result;
    result.reserve(InitialFileName.size());
    for (char c : InitialFileName)
        if (IsAsciiLetter(c) || IsDigit(c) || c == ' ') result += c;
    return result;
}

// Makes one printable line of a text: tabs become blanks up to the next tab stop, and CR, LF and
// the no-break space become one blank each, so a CR LF pair leaves two. Other control characters
// below 32 vanish, while bytes that are not valid UTF-8 and codes 128 to 159 show as a question
// mark.
std::string FilteredString(std::string_view x, int ATabWidth) {
    // A width below one would divide by zero; such a tab becomes one blank.
    const size_t tabWidth = ATabWidth < 1 ? 1 : static_cast<size_t>(ATabWidth);
    std::string result;
    result.reserve(x.size());
    size_t outChars = 0;  // the tab stops count characters, not bytes
    for (size_t i = 0; i < x.size();) {
        const rtl::TUtf8Char c = rtl::Utf8Decode(x, i);
        if (!c.Valid) {
            result += '?';
            ++outChars;
        } else if (c.Code == 9) {
            // Fills up to the next multiple of the tab width and adds at least one blank. With
            // width 8, a tab after 3 characters adds 5 blanks, and one after 8 characters adds 8.
            const size_t blanks = tabWidth - outChars % tabWidth;
            result.append(blanks, ' ');
            outChars += blanks;
        } else if (c.Code == 10 || c.Code == 13 || c.Code == 160) {
            result += ' ';
            ++outChars;
        } else if (c.Code < 32) {
            // control characters are dropped
        } else if (c.Code < 128) {
            result += static_cast<char>(c.Code);
            ++outChars;
        } else if (c.Code < 160) {
            result += '?';
            ++outChars;
        } else {
            result.append(x.substr(i, c.Length));
            ++outChars;
        }
        i += c.Length;
    }
    // Trailing blanks shrink to a single one but do not disappear. A text of blanks alone comes
    // out as one blank.
    if (!result.empty() && result.back() == ' ') {
        const size_t last = result.find_last_not_of(' ');
        result.resize(last == std::string::npos ? 0 : last + 1);
        result += ' ';
    }
    return result;
}

}  // namespace zelt

namespace zelt {

// --- Pieces into lists ---------------------------------------------------------------------------

void PiecesToList(std::string_view x, char ADelim, rtl::TStrings* AList) {
    if (!AList) return;
    AList->BeginUpdate();
    // EndUpdate runs when the function is left, also after an error in Add; otherwise the list
    // would stay in its updating state.
    rtl::TScopeExit restore([&] { AList->EndUpdate(); });
    // The list is emptied before x is read, so x must not look into text that AList itself holds.
    AList->Clear();
    // The text ends at the first NUL, as for the piece functions.
    const size_t nul = x.find('\0');
    std::string_view rest = nul == std::string_view::npos ? x : x.substr(0, nul);
    // The loop ends as soon as nothing is left, so a delimiter at the very end adds no empty line:
    // "a^^b^" gives "a", "" and "b". An empty text leaves the list empty.
    while (!rest.empty()) {
        const size_t d = rest.find(ADelim);
        AList->Add(std::string(rest.substr(0, d)));
        rest = d == std::string_view::npos ? std::string_view() : rest.substr(d + 1);
    }
}

// The comparison handed to CustomSort captures nothing, so the delimiter and piece number reach it
// through these two variables. SortByPiece sets them before each sort; two sorts must therefore
// not run at the same time.
char SortADelim = '^';
int SortPieceNum = 1;

void SortByPiece(rtl::TStringList* AList, char ADelim, int PieceNum) {
    if (!AList) return;
    SortADelim = ADelim;
    SortPieceNum = PieceNum;
    // Only the chosen piece takes part, compared without regard to case; the rest of the line has
    // no influence on which line comes first.
    AList->CustomSort([](rtl::TStringList* List, int Index1, int Index2) {
        return rtl::AnsiCompareText(Piece(List->Strings(Index1), SortADelim, SortPieceNum),
                                    Piece(List->Strings(Index2), SortADelim, SortPieceNum));
    });
}

// --- Sectioned replies ---------------------------------------------------------------------------

namespace {

// Calls Take(value) for every line of the section with the kind letter, until Take returns false.
template <typename F>
void WalkSection(const rtl::TStrings* Src, std::string_view Section, char Kind, F&& Take) {
    if (!Src) return;
    // A section starts at a line that equals "~" plus its name exactly, case included. With the
    // lines "~Meds", "iAspirin", "tNote", "~Next", section "Meds" and kind 'i' give "Aspirin".
    const std::string header = "~" + std::string(Section);
    const int count = Src->Count();
    int i = 0;
    while (i < count && Src->Strings(i) != header) ++i;
    // Starts behind the header. When no header was found, i already equals count and the loop does
    // not run, so an unknown section yields nothing.
    for (++i; i < count; ++i) {
        const std::string line = Src->Strings(i);
        if (line.empty()) continue;
        // Any further header ends the section, even one with the same name; a second block under
        // that name is not read.
        if (line[0] == '~') break;
        if (line[0] == Kind && !Take(line.substr(1))) break;
    }
}

}  // namespace

// Dest is added to, not cleared, so several sections can be gathered in one list by calling this
// repeatedly.
void ExtractItems(rtl::TStrings* Dest, const rtl::TStrings* Src, std::string_view Section) {
    if (!Dest) return;
    WalkSection(Src, Section, 'i', [&](const std::string& value) {
        Dest->Add(value);
        return true;
    });
}

void ExtractText(rtl::TStrings* Dest, const rtl::TStrings* Src, std::string_view Section) {
    if (!Dest) return;
    WalkSection(Src, Section, 't', [&](const std::string& value) {
        Dest->Add(value);
        return true;
    });
}

std::string ExtractDefault(const rtl::TStrings* Src, std::string_view Section) {
    std::string result;
    WalkSection(Src, Section, 'd', [&](const std::string& value) {
        result = value;
        // The walk goes on while the value is still empty, so a bare "d" line is passed over and
        // the first one with text wins. Without any the result is empty.
        return result.empty();
    });
    return result;
}

// --- Names in lists ------------------------------------------------------------------------------

void MixedCaseList(rtl::TStrings* AList) {
    if (!AList) return;
    for (int i = 0; i < AList->Count(); ++i) AList->SetStrings(i, MixedCase(AList->Strings(i)));
}

void MixedCaseByPiece(rtl::TStrings* AList, char ADelim, int PieceNum) {
    if (!AList) return;
    for (int i = 0; i < AList->Count(); ++i) {
        std::string line = AList->Strings(i);
        // MixedCase has returned its own string before SetPiece changes the line. SetPiece runs on
        // every line, so one with fewer pieces is lengthened: "a" with piece 3 and "^" becomes
        // "a^^".
        SetPiece(line, ADelim, PieceNum, MixedCase(Piece(line, ADelim, PieceNum)));
        AList->SetStrings(i, line);
    }
}

// --- Wrapping and ordering -----------------------------------------------------------------------

namespace {

// Byte offsets of the characters of s, with s.size() at the end.
std::vector<size_t> CharOffsets(std::string_view s) {
    std::vector<size_t> offsets;
    offsets.reserve(s.size() + 1);
    for (size_t i = 0; i < s.size(); i += rtl::Utf8Decode(s, i).Length) offsets.push_back(i);
    // The closing entry makes size() - 1 the number of characters, and lets any character or range
    // be cut out by two neighbouring entries. An empty text gives the single entry 0.
    offsets.push_back(s.size());
    return offsets;
}

}  // namespace

// Breaks lines longer than MaxLength characters, preferably behind a blank. The new lines are
// built in full before the list is touched. They go back as text alone, so objects attached to the
// old lines are not carried over.
void LimitStringLength(rtl::TStrings* AList, int MaxLength) {
    // No line can be made that short; the lines stay as they are rather than loop for ever.
    if (!AList || MaxLength < 1) return;
    const size_t max = static_cast<size_t>(MaxLength);
    std::vector<std::string> lines;
    for (int i = 0; i < AList->Count(); ++i) {
        const std::string line = AList->Strings(i);
        const std::vector<size_t> at = CharOffsets(line);  // at[k]: start of character k + 1
        size_t first = 0;                                  // first character of the rest
        const size_t chars = at.size() - 1;
        while (chars - first > max) {
            // The last blank at positions 2..MaxLength of the rest ends the chunk, blank kept.
            size_t take = max;
            // With a limit of 10, "Take two tablets daily" gives "Take two ", "tablets " and
            // "daily". A blank in position 1 is not used, as it would split off a line with
            // nothing but that blank. Without a usable blank the text is cut hard at the limit.
            for (size_t pos = max; pos >= 2; --pos)
                if (line[at[first + pos - 1]] == ' ') {
                    take = pos;
                    break;
                }
            lines.push_back(line.substr(at[first], at[first + take] - at[first]));
            first += take;
        }
        // A line with any text still has a rest here, because the loop stops while at least one
        // character is left. The second branch thus serves just the empty line, which has to
        // survive as a line.
        if (first < chars)
            lines.push_back(line.substr(at[first]));
        else if (chars == 0)
            lines.push_back(line);
    }
    AList->BeginUpdate();
    rtl::TScopeExit restore([&] { AList->EndUpdate(); });
    AList->Clear();
    for (const auto& l : lines) AList->Add(l);
}

void InvertStringList(rtl::TStrings* AList) {
    if (!AList) return;
    const int count = AList->Count();
    AList->BeginUpdate();
    rtl::TScopeExit restore([&] { AList->EndUpdate(); });
    for (int i = 0; i < count / 2; ++i) AList->Exchange(i, count - 1 - i);
}

// Blanks, tabs and carriage returns part words and are dropped, while separators stay in the text:
// one from PreSeparators opens a new word, one from PostSeparators closes the current word. With
// "(" before and ")," after, "a(b)c,d" gives "a", "(b)", "c," and "d".
std::unique_ptr<rtl::TStringList> SplitUsingSeparators(std::string_view Value,
                                                       std::string_view PreSeparators,
                                                       std::string_view PostSeparators) {
    auto result = std::make_unique<rtl::TStringList>();
    std::string word;
    auto flush = [&] {
        if (!word.empty()) result->Add(word);
        word.clear();
    };
    // The test for a closing separator comes first but needs a word to close. A character in both
    // sets therefore ends a word under way and otherwise starts one. A closing separator with no
    // word before it becomes the start of the next word.
    for (char c : Value) {
        if (c == '\t' || c == '\r' || c == ' ') {
            flush();
        } else if (!word.empty() && PostSeparators.find(c) != std::string_view::npos) {
            word += c;
            flush();
        } else if (PreSeparators.find(c) != std::string_view::npos) {
            flush();
            word = c;
        } else {
            word += c;
        }
    }
    flush();
    return result;
}

// --- Server date-time ----------------------------------------------------------------------------

namespace {

const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

// Fixed-point text with six decimals and "." whatever the locale; the seventh decimal is
// rounded away here.
std::string FixedText(double Value) {
    // The longest fixed text of a double has a sign, 309 digits, the point and six decimals, 317
    // characters in all, so it fits.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::fixed, 6);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

// The number written at [from, from + count); 0 when it is not all digits.
int DigitsAt(const std::string& text, size_t from, size_t count) {
    if (from + count > text.size()) return 0;
    int value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (!IsDigit(text[i])) return 0;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Writes the last two decimal digits of a value that is not negative: 7 gives "07" and 2024 gives
// "24". FormatWQDateTime builds the four-digit year from two such calls.
void AppendTwoDigits(std::string& out, int v) {
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}

}  // namespace

// 5 March 2024, 14:07:09, has the date part 324 * 10000 + 305 = 3240305 and the time part 140709,
// so the result is 3240305.140709. Milliseconds are dropped. Only the years 1800 to 2699 give the
// seven digits that WQDateTimeToDateTime asks for.
double DateTimeToWQDateTime(rtl::TDateTime ADateTime) {
    int y, m, d, h, n, sec, ms;
    rtl::DecodeDateTime(ADateTime, y, m, d, h, n, sec, ms);
    const long long datePart = static_cast<long long>(y - 1700) * 10000 + m * 100 + d;
    const long long timePart = static_cast<long long>(h) * 10000 + n * 100 + sec;
    // Read back from its decimal text, so that the value is the one the text of the same date
    // reads as: adding the parts and rounding twice could land one unit off in the last place.
    char text[32];
    // The time is padded to six digits, since its zeros carry place value: 09:05:00 is 90500 and
    // has to be written ".090500", not ".90500". Midnight gives ".000000" and thus a whole number.
    const int length = std::snprintf(text, sizeof text, "%lld.%06lld", datePart, timePart);
    double value = 0;
    std::from_chars(text, text + length, value);
    return value;
}

// One second is 0.000001, far above the limit, while the limit absorbs the tiny error of the
// subtraction. Midnight has no fraction and therefore counts as a date without time.
bool WQDateTimeHasTime(double ADateTime) { return ADateTime - std::floor(ADateTime) > 1e-9; }

// Both values lose their time and become calendar days before they are subtracted, because the
// packed numbers jump at month ends: from 3240228 to 3240301 is 2 days, not 73. The result is
// negative when ToWQ is the earlier date.
int WQWholeDaysBetween(double FromWQ, double ToWQ) {
    const double from = std::floor(WQDateTimeToDateTime(std::floor(FromWQ)));
    const double to = std::floor(WQDateTimeToDateTime(std::floor(ToWQ)));
    return static_cast<int>(std::lround(to - from));
}

rtl::TDateTime WQDateTimeToDateTime(double ADateTime) {
    const std::string text = FixedText(ADateTime);
    const size_t point = text.find('.');
    const std::string datePart = text.substr(0, point);
    std::string timePart =
        (point == std::string::npos ? std::string() : text.substr(point + 1)) + "000000";
    // Year, month and day are cut out by position, which works only with exactly seven digits in
    // front of the point. Texts such as "nan" or an empty one end here too.
    if (datePart.size() != 7) throw EWQDateTimeError();
    // Hour 24 means the end of the same day and is turned into its last second, so that the date
    // does not move on: 3240305.24 becomes 5 March 2024, 23:59:59. The digits beyond the sixth are
    // not read.
    if (timePart.compare(0, 2, "24") == 0) timePart = "23595959";
    const int year = rtl::StrToInt(datePart.substr(0, 3)) + 1700;
    const int month = rtl::StrToInt(datePart.substr(3, 2));
    const int day = rtl::StrToInt(datePart.substr(5, 2));
    const int hour = rtl::StrToInt(timePart.substr(0, 2));
    const int minute = rtl::StrToInt(timePart.substr(2, 2));
    const int second = rtl::StrToInt(timePart.substr(4, 2));
    return rtl::ComposeDateTime(rtl::EncodeDate(year, month, day),
                                rtl::EncodeTime(hour, minute, second, 0));
}

// The detour through a calendar date handles month and year ends: 3240228.14 moved by 2 days gives
// 3240301.14. The time of day is kept to the second, and a negative DaysDiff goes back.
double WQDateTimeOffsetBy(double ADateTime, int DaysDiff) {
    return DateTimeToWQDateTime(rtl::IncDay(WQDateTimeToDateTime(ADateTime), DaysDiff));
}

std::string FormatWQDateTime(const std::string& AFormat, double ADateTime) {
    // Written as a negated test so that NaN is caught as well. The -1 that MakeWQDateTime returns
    // for a bad text ends here as an empty string.
    if (!(ADateTime > 0)) return {};
    // The positions below count on seven digits before the point: year at 0, month at 3, day at 5,
    // the point at 7, the time from 8. The added zeros keep the time positions inside the text.
    const std::string text = FixedText(ADateTime) + "0000000";
    const int year = DigitsAt(text, 0, 3) + 1700;
    const int month = DigitsAt(text, 3, 2);
    const int day = DigitsAt(text, 5, 2);
    const int hour = DigitsAt(text, 8, 2);
    const int minute = DigitsAt(text, 10, 2);
    const int second = DigitsAt(text, 12, 2);
    std::string yearText;  // four digits
    AppendTwoDigits(yearText, year / 100);
    AppendTwoDigits(yearText, year % 100);

    std::string result;
    result.reserve(AFormat.size() + 16);
    size_t i = 0;
    while (i < AFormat.size()) {
        const char c = AFormat[i];
        // Text in double quotes is copied without being read as a pattern, so words with d, m or y
        // can be used. If the closing quote is missing, the rest of the format is taken literally.
        if (c == '"') {
            const size_t close = AFormat.find('"', i + 1);
            const size_t stop = close == std::string::npos ? AFormat.size() : close;
            result.append(AFormat, i + 1, stop - i - 1);
            i = close == std::string::npos ? AFormat.size() : close + 1;
            continue;
        }
        // The length of a run picks the form: "mmm d, yyyy@hh:nn" with 3240305.140709 gives "Mar
        // 5, 2024@14:07". Minutes are N, as M is the month, and upper and lower case mean the same
        // but do not join into one run.
        size_t run = 1;  // the same character in the same case
        while (i + run < AFormat.size() && AFormat[i + run] == c) ++run;
        const char kind = IsAsciiLower(c) ? static_cast<char>(c - 32) : c;
        // A day or month of zero prints nothing, which suits a date known only to the year, such
        // as 3240000. Hours, minutes and seconds print their zero. A run of three or more writes
        // nothing here.
        auto number = [&](int value, bool zeroIsNothing) {
            if (zeroIsNothing && value == 0) return;
            if (run == 1)
                result += std::to_string(value);
            else if (run == 2)
                AppendTwoDigits(result, value);
        };
        switch (kind) {
            case 'D':
                number(day, true);
                break;
            case 'M':
                if (run <= 2)
                    number(month, true);
                else if (month >= 1 && month <= 12 && run == 3)
                    result += kShortMonths[month - 1];
                else if (month >= 1 && month <= 12 && run == 4)
                    result += kLongMonths[month - 1];
                break;
            case 'Y':
                if (run == 2)
                    result.append(yearText, 2, 2);
                else if (run == 4)
                    result += yearText;
                break;
            case 'H':
                number(hour, false);
                break;
            case 'N':
                number(minute, false);
                break;
            case 'S':
                number(second, false);
                break;
            default:
                result.append(run, c);
                break;
        }
        i += run;
    }
    return result;
}

std::string FormatWQDateTimeStr(const std::string& AFormat, const std::string& ADateTime) {
    // Text without the form of a date comes back unchanged, so a column that mixes dates and words
    // can be passed through as it is.
    if (!IsWQDateTime(ADateTime)) return ADateTime;
    return FormatWQDateTime(AFormat, MakeWQDateTime(ADateTime));
}

// Checks the form and no more: seven digits, then nothing or a point, then a digit if there is
// more. The calendar is not consulted, so 3241399 passes, and nothing after the ninth character is
// looked at, so "3240305.1x" passes too.
bool IsWQDateTime(std::string_view x) {
    if (x.size() < 7) return false;
    for (size_t i = 0; i < 7; ++i)
        if (!IsDigit(x[i])) return false;
    if (x.size() > 7 && x[7] != '.') return false;
    if (x.size() > 8 && !IsDigit(x[8])) return false;
    return true;
}

double MakeWQDateTime(const std::string& AString) {
    // -1 marks "no date" and is no possible date value. A text that passes the form test but is no
    // number, such as "3240305.1x", makes StrToFloat raise EConvertError, which SetListWQDateTime
    // catches.
    if (AString.empty() || !IsWQDateTime(AString)) return -1;
    return rtl::StrToFloat(AString);
}

void SetListWQDateTime(const std::string& AFormat, rtl::TStrings* AList, char ADelim, int PieceNum,
                       bool KeepBad) {
    if (!AList) return;
    for (int i = 0; i < AList->Count(); ++i) {
        std::string line = AList->Strings(i);
        std::string piece = Piece(line, ADelim, PieceNum);
        if (!piece.empty()) {
            // A piece of the form that is no number is not a date either; raising here would
            // leave the list half converted.
            double value = -1;
            try {
                value = MakeWQDateTime(piece);
            } catch (const rtl::EConvertError&) {
                value = -1;
            }
            const std::string formatted = FormatWQDateTime(AFormat, value);
            // A piece that cannot be shown as a date is kept when KeepBad is set and blanked
            // otherwise. A piece that was empty from the start never gets this far.
            if (!(formatted.empty() && KeepBad)) piece = formatted;
        }
        SetPiece(line, ADelim, PieceNum, piece);
        AList->SetStrings(i, line);
    }
}

// --- Chart sessions ------------------------------------------------------------------------------

int ZELTInstances() {
    const std::string program = rtl::ProgramFileName();
    if (program.empty()) return 0;
    const std::string bare = rtl::ExtractFileName(program);
    // Another user's process shows only its short name (15 characters) and its command line.
    const std::string shortName = bare.substr(0, 15);
    int count = 0;
    for (const auto& p : rtl::ProcessTable().Processes()) {
        // A readable path is decisive: the same program started from another folder does not
        // count. The name comparison is used only where there is no path.
        if (!p.ExePath.empty()) {
            if (p.ExePath == program) ++count;
        } else if (p.Name == shortName && rtl::ExtractFileName(p.Arg0) == bare) {
            ++count;
        }
    }
    return count;
}

// Fills each line with as many words as fit. A single word wider than WrapWidth gets a line of its
// own and is not broken. Words are joined by one blank, so runs of blanks shrink, and a blank also
// appears where the split was made at a separator. Without a canvas the width counts as 0.
std::unique_ptr<rtl::TStringList> WrapTextByPixels(std::string_view Value, int WrapWidth,
                                                  const ui::TCanvas* ACanvas,
                                                  std::string_view PreSeparators,
                                                  std::string_view PostSeparators) {
    auto lines = std::make_unique<rtl::TStringList>();
    const auto words = SplitUsingSeparators(Value, PreSeparators, PostSeparators);
    for (int i = 0; i < words->Count(); ++i) {
        const std::string word = words->Strings(i);
        const int last = lines->Count() - 1;
        const std::string joined = last >= 0 ? lines->Strings(last) + " " + word : word;
        const int width = ACanvas ? ACanvas->TextWidth(joined) : 0;
        if (width > WrapWidth || last < 0)
            lines->Add(word);
        else
            lines->SetStrings(last, joined);
    }
    return lines;
}

// --- String lists --------------------------------------------------------------------------------

void FastAssign(const rtl::TStrings* source, rtl::TStrings* destination) {
    // A list assigned to itself must leave early, since the Clear below would empty the source
    // before it is read. A null source just clears the destination.
    if (!destination || source == destination) return;
    destination->BeginUpdate();
    rtl::TScopeExit restore([&] { destination->EndUpdate(); });
    destination->Clear();
    if (source) destination->AddStrings(source);
}

void FastAddStrings(const rtl::TStrings* source, rtl::TStrings* destination) {
    // Line by line, so every line keeps its object and its characters.
    if (!source || !destination) return;
    destination->AddStrings(source);
}

namespace {

// The lines a QuickCopy side stands for; nullptr for an object of another kind. A rich edit is
// read and written apart (below), so it is not one of these.
rtl::TStrings* QuickLines(rtl::TObject* Object) {
    if (auto* strings = dynamic_cast<rtl::TStrings*>(Object)) return strings;
    if (auto* memo = dynamic_cast<ui::TMemo*>(Object)) return memo->Lines();
    if (auto* listBox = dynamic_cast<ui::TCustomListBox*>(Object)) return listBox->Items();
    if (auto* comboBox = dynamic_cast<ui::TCustomComboBox*>(Object)) return comboBox->Items();
    return nullptr;
}

// A rich edit's lines taken alone would copy its text without the plain-text handling; the caller
// is told to pass the control. Both operations raise QuickCopyError for this.
void RaiseForRichLines(rtl::TObject* Object, const char* Operation) {
    if (dynamic_cast<ui::TRichEditStrings*>(Object))
        throw QuickCopyError(std::string("You must pass the TRichEdit object into ") + Operation +
                             ", NOT it's Lines property.");
}

template <typename Error>
void CheckQuickSide(rtl::TObject* Object, const char* Operation) {
    // Comes before the general test, so that the lines object of a rich edit is refused with its
    // own message and not accepted as a plain list.
    RaiseForRichLines(Object, Operation);
    // Past this check the object is either a rich edit or has lines, and ReadQuickLines and
    // WriteQuickLines use the result of QuickLines without testing it for null. Both sides must go
    // through here first.
    if (dynamic_cast<ui::TCustomRichEdit*>(Object) || QuickLines(Object)) return;
    throw Error("Unsupported object type (" + (Object ? Object->ClassName() : std::string("nil")) +
                ") passed into " + Operation + ".");
}

// The rich edit's PlainText switched on until the returned guard goes, also after an error.
auto PlainTextWhile(ui::TCustomRichEdit* Edit) {
    // The caller has to keep the guard in a named variable: if the result were dropped, it would
    // be destroyed at once and plain-text mode would end before the work starts. The earlier
    // setting comes back, not a fixed false.
    const bool saved = Edit->PlainText();
    Edit->SetPlainText(true);
    return rtl::TScopeExit([Edit, saved] { Edit->SetPlainText(saved); });
}

// The lines only, without their objects, as text passes through a buffer.
std::vector<std::string> ReadQuickLines(rtl::TObject* From) {
    std::vector<std::string> lines;
    if (auto* rich = dynamic_cast<ui::TCustomRichEdit*>(From)) {
        // The text goes through a stream while plain-text mode is on, which leaves the formatting
        // behind. The inner block ends that mode before the text is split into lines.
        std::ostringstream buffer;
        {
            auto plain = PlainTextWhile(rich);
            rich->Lines()->SaveToStream(buffer);
        }
        rtl::TStringList split;
        split.SetText(buffer.str());
        for (int i = 0; i < split.Count(); ++i) lines.push_back(split.Strings(i));
        return lines;
    }
    const rtl::TStrings* strings = QuickLines(From);
    lines.reserve(static_cast<size_t>(strings->Count()));
    for (int i = 0; i < strings->Count(); ++i) lines.push_back(strings->Strings(i));
    return lines;
}

void AddLines(const std::vector<std::string>& Lines, rtl::TStrings* To, bool Append) {
    To->BeginUpdate();
    rtl::TScopeExit restore([&] { To->EndUpdate(); });
    if (!Append) To->Clear();
    for (const auto& line : Lines) To->Add(line);
}

// A rich edit takes the lines as plain text, markup and all, and its caret goes to the end. Added
// lines leave the formatting of the text already there.
void WriteRichLines(const std::vector<std::string>& Lines, ui::TCustomRichEdit* To, bool Append) {
    {
        auto plain = PlainTextWhile(To);
        // Adding goes line by line, so the existing text is not written again. Replacing loads the
        // whole text from a stream, and plain-text mode makes lines that look like markup arrive
        // as the characters they are.
        if (Append) {
            AddLines(Lines, To->Lines(), true);
        } else {
            std::string text;
            for (const auto& line : Lines) text += line + rtl::sLineBreak;
            std::istringstream buffer(text);
            To->Lines()->LoadFromStream(buffer);
        }
    }
    // With everything selected, SelLength is the length of the text, which is the position behind
    // its last character. It must be read before SetSelStart changes the selection.
    To->SelectAll();
    To->SetSelStart(To->SelLength());
    To->SetSelLength(0);
}

void WriteQuickLines(const std::vector<std::string>& Lines, rtl::TObject* To, bool Append) {
    // The rich edit has to be recognised first, because QuickLines answers null for it.
    if (auto* rich = dynamic_cast<ui::TCustomRichEdit*>(To)) WriteRichLines(Lines, rich, Append);
    else AddLines(Lines, QuickLines(To), Append);
}

}  // namespace

bool QuickCopy(rtl::TObject* AFrom, rtl::TObject* ATo) {
    CheckQuickSide<QuickCopyError>(AFrom, "QuickCopy");
    CheckQuickSide<QuickCopyError>(ATo, "QuickCopy");
    // All lines are copied out before the target is cleared, so an object copied onto itself keeps
    // its text. Objects attached to the lines are not taken along.
    WriteQuickLines(ReadQuickLines(AFrom), ATo, false);
    return true;
}

bool QuickAdd(rtl::TObject* AFrom, rtl::TObject* ATo) {
    CheckQuickSide<QuickAddError>(AFrom, "QuickAdd");
    CheckQuickSide<QuickAddError>(ATo, "QuickAdd");
    WriteQuickLines(ReadQuickLines(AFrom), ATo, true);
    return true;
}

namespace detail {

void FreeLineObjectsBackwards(rtl::TObject* List) {
    auto* strings = dynamic_cast<rtl::TStrings*>(List);
    if (!strings) return;
    // From the end, so that an object whose destructor removes its own line shifts no line that is
    // still to come. An object must hang on one line only, or it would be deleted twice; lines
    // without an object do no harm.
    for (int i = strings->Count() - 1; i >= 0; --i) {
        rtl::TObject* object = strings->Objects(i);
        strings->SetObjects(i, nullptr);  // a list that owns its objects must not free it again
        delete object;                    // ownership code: the caller asked for the objects to go
    }
}

// The list must not be null, and its entries have to be TObject pointers, as a list of bare
// pointers gives no way to check them. Each entry is cleared before its object goes, so the list
// never holds a dead pointer.
void FreePointerListItemsBackwards(rtl::TList* List) {
    for (int i = List->Count() - 1; i >= 0; --i) {
        auto* object = static_cast<rtl::TObject*>(List->Items(i));
        List->SetItems(i, nullptr);
        delete object;  // ownership code: the caller asked for the objects to go
    }
}

}  // namespace detail

// --- Check sums ---------------------------------------------------------------------------------

uint32_t UpdateCrc32(uint32_t Value, const void* Buffer, size_t Count) {
    const auto* bytes = static_cast<const unsigned char*>(Buffer);
    for (size_t i = 0; i < Count; ++i)
        Value = CRC32_TABLE[(bytes[i] ^ Value) & 0xFF] ^ (Value >> 8);
    return Value;
}

uint32_t CRCForFile(const std::string& AFileName) {
    uint32_t crc = 0xFFFFFFFFu;
    std::ifstream file(AFileName, std::ios::binary);
    if (file) {
        char block[16383];
        // The last read usually falls short and sets the stream to failed, but gcount still tells
        // how many bytes arrived; those must be counted too. If the size is an exact multiple of
        // the block, the next read brings 0 bytes and ends the loop.
        while (file.read(block, sizeof block) || file.gcount() > 0) {
            crc = UpdateCrc32(crc, block, static_cast<size_t>(file.gcount()));
            if (file.gcount() < static_cast<std::streamsize>(sizeof block)) break;
        }
    }
    // A file that cannot be opened leaves crc at its start value and so returns 0, the same as an
    // empty file. A caller that must tell them apart has to test for the file itself.
    return ~crc;
}

// The value is returned without the final inversion that CRCForFile makes, so the two results
// cannot be compared. Line ends are not counted: "ab", "c" and "a", "bc" give the same sum. A null
// or empty list gives 0xFFFFFFFF.
uint32_t CRCForStrings(const rtl::TStrings* AStringList) {
    uint32_t crc = 0xFFFFFFFFu;
    if (!AStringList) return crc;
    for (int i = 0; i < AStringList->Count(); ++i) {
        const std::string line = AStringList->Strings(i);
        for (size_t k = 0; k < line.size();) {
            const rtl::TUtf8Char c = rtl::Utf8Decode(line, k);
            // a character counts by the low eight bits of its code, not by its UTF-8 bytes
            const unsigned char low = c.Valid ? static_cast<unsigned char>(c.Code & 0xFF)
                                              : static_cast<unsigned char>(line[k]);
            // U+00E9 thus feeds the single byte E9, and U+0141 feeds 41, the same as the letter A.
            // Stored sums depend on this step and on the byte taken for invalid input.
            crc = CRC32_TABLE[(low ^ crc) & 0xFF] ^ (crc >> 8);
            k += c.Length;
        }
    }
    return crc;
}

}  // namespace zelt

namespace zelt {

// --- Message boxes and status text ---------------------------------------------------------------

int InfoBox(const std::string& Text, const std::string& Caption, ui::Word Flags) {
    const ui::UINT flags = Flags | ui::MB_TOPMOST;
    // Before the application object exists, or after it is gone, the plain message box of the
    // platform is used, so early errors can be shown too. The result is the button chosen.
    if (ui::Application) return ui::Application->MessageBox(Text, Caption, flags);
    return ui::MessageBox(Text, Caption, flags);
}

// The condition is handed back, so that a caller can show the message and leave in one statement:
// if (ShowMsgOn(...)) return.
bool ShowMsgOn(bool AnExpression, const std::string& AMsg, const std::string& ACaption) {
    if (AnExpression) InfoBox(AMsg, ACaption, 0);
    return AnExpression;
}

void StatusText(const std::string& S) {
    if (!ui::Application) return;
    ui::TCustomForm* main = ui::Application->MainForm();
    // Without a main window there is nowhere to show the text and the call does nothing. The
    // handle is tested first, since asking for it could create the window as a side effect.
    if (!main || !main->HandleAllocated()) return;
    // SendMessage returns only after the message has been handled, so the pointer into S is valid
    // for the receiver during that time. A receiver that wants to keep the text must copy it, and
    // posting the message would leave it a dead pointer.
    ui::SendMessage(main->Handle(), UM_STATUSTEXT, 0, reinterpret_cast<ui::LPARAM>(S.c_str()));
}

// --- Fonts and rescaling -------------------------------------------------------------------------

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Measures in a font on the screen.
ui::TSize ScreenTextExtent(const ui::TFont* AFont, const std::string& Text) {
    ui::TCanvas canvas;
    if (AFont) canvas.SetFont(AFont);
    return canvas.TextExtent(Text);
}

// Trunc(x + 0.5), the rounding the rescaling uses throughout.
int TruncHalfUp(long double x) {
    // 7.5 gives 8 and 7.4 gives 7. The cut is towards zero, so a negative value comes out
    // differently from usual rounding: -2.7 gives -2.
    return static_cast<int>(std::trunc(x + 0.5L));
}

// The children's alignment and anchors, taken off while a form's client area is rescaled. Restore
// gives them back; when an error interrupts, the destructor does.
class TSuspendedAlign {
public:
    explicit TSuspendedAlign(ui::TWinControl* AControl) : FControl(AControl) {
        // Switched off before the loop, so that taking the alignment from one child does not lay
        // out the others in between. With no alignment and no anchors, the children keep their
        // places when the form changes its size.
        FControl->DisableAlign();
        for (int i = 0; i < FControl->ControlCount(); ++i) {
            ui::TControl* c = FControl->Controls(i);
            FSaved.push_back({c, c->Align(), c->Anchors()});
            c->SetAlign(ui::alNone);
            c->SetAnchors(0);
        }
    }
    ~TSuspendedAlign() {
        // An exception that leaves a destructor while another one is under way ends the program,
        // so it is swallowed here. On the normal path Restore is called by name and its errors do
        // get out.
        try {
            Restore();
        } catch (...) {
            // the error that brought us here is the one reported
        }
    }
    void Restore() {
        if (!FControl) return;
        ui::TWinControl* control = FControl;
        // Cleared before the work starts, so the destructor does nothing after a Restore, even one
        // that failed halfway.
        FControl = nullptr;
        for (const auto& s : FSaved) {
            // The anchors follow the alignment, so the saved ones stand whatever SetAlign does to
            // them. EnableAlign comes last, so the layout runs when all the children have their
            // settings back.
            s.Control->SetAlign(s.Align);
            s.Control->SetAnchors(s.Anchors);
        }
        FSaved.clear();
        control->EnableAlign();
    }
    TSuspendedAlign(const TSuspendedAlign&) = delete;
    TSuspendedAlign& operator=(const TSuspendedAlign&) = delete;

private:
    struct TSaved {
        ui::TControl* Control;
        ui::TAlign Align;
        ui::TAnchors Anchors;
    };
    ui::TWinControl* FControl;
    std::vector<TSaved> FSaved;
};

// The form's OnResize, off while it is rescaled. Finish puts it back and calls it once; when an
// error interrupts, the destructor only puts it back.
class TSuspendedResize {
public:
    explicit TSuspendedResize(ui::TCustomForm* AForm) : FForm(AForm), FSaved(AForm->OnResize) {
        FForm->OnResize = nullptr;
    }
    ~TSuspendedResize() {
        if (FForm && FSaved) FForm->OnResize = FSaved;
    }
    void Finish() {
        ui::TCustomForm* form = FForm;
        // Tells the destructor that nothing is left to do. The handler is put back before it is
        // called, so it is in place even if the call raises an error.
        FForm = nullptr;
        if (!FSaved) return;
        form->OnResize = FSaved;
        FSaved(form);
    }
    TSuspendedResize(const TSuspendedResize&) = delete;
    TSuspendedResize& operator=(const TSuspendedResize&) = delete;

private:
    ui::TCustomForm* FForm;
    ui::TNotifyEvent FSaved;
};

// Client area and scroll ranges of a form in the new font, then the form moved into the work
// area (steps shared by both rescalings).
void RescaleClientArea(ui::TCustomForm* AForm, const ui::TFont* OldFont, const ui::TFont* NewFont) {
    ui::TControlScrollBar* horz = AForm->HorzScrollBar();
    ui::TControlScrollBar* vert = AForm->VertScrollBar();
    // This and the client size are taken in the old measure and written in the new one, so a
    // second pass with the same two fonts would scale the form again.
    horz->SetRange(ResizeWidth(OldFont, NewFont, horz->Range()));
    vert->SetRange(ResizeHeight(OldFont, NewFont, vert->Range()));
    AForm->SetClientSize(ResizeWidth(OldFont, NewFont, AForm->ClientWidth()),
                         ResizeHeight(OldFont, NewFont, AForm->ClientHeight()));
    // Read after the client size has changed, because the outer bounds have followed it. A form
    // that grew over the edge of the screen is moved back, and cut if it is too large.
    ui::TRect bounds = AForm->BoundsRect();
    ForceInsideWorkArea(bounds);
    AForm->SetBoundsRect(bounds);
}

}  // namespace

ui::TFont* BaseFont() {
    // Created on the first call and shared from then on. Callers must neither free nor change it,
    // since ResizeToFont takes it as the fixed measure.
    static ui::TFont* font = [] {
        auto* f = new ui::TFont;  // lives as long as the program
        f->SetName(BaseFontName);
        f->SetSize(BaseFontSize);
        return f;
    }();
    return font;
}

ui::TFont* MainFont() {
    // The pointer belongs to the main form, so it follows later changes of that font. Code that
    // needs the present state has to copy it with Assign, as the form rescaling does.
    if (ui::Application && ui::Application->MainForm()) return ui::Application->MainForm()->Font();
    return BaseFont();
}

int MainFontSize() {
    return MainFont()->Size();
}

double FontWidthSubPixel(const ui::TFont* Font) {
    // The mean width of the 52 letters, as a fraction: 390 pixels give 7.5. FontWidthPixel rounds
    // that to 8, while the scaling functions use the fraction.
    return ScreenTextExtent(Font, std::string(kAlphabet)).cx / static_cast<double>(kAlphabet.size());
}

int FontWidthPixel(const ui::TFont* Font) {
    return TruncHalfUp(FontWidthSubPixel(Font));
}

int MainFontWidth() {
    return FontWidthPixel(MainFont());
}

int MainFontHeight() {
    return std::abs(MainFont()->Height());
}

int ResizeWidth(const ui::TFont* OldFont, const ui::TFont* NewFont, int OldWidth) {
    const long double oldAverage = FontWidthSubPixel(OldFont);
    if (oldAverage <= 0) return OldWidth;
    // With alphabets of 338 and 390 pixels the averages are 6.5 and 7.5, so a width of 130 becomes
    // 150. Averages rounded to 7 and 8 would give 149, and such errors would add up across a form.
    // An old average of zero returns the width as it is, above.
    return TruncHalfUp(FontWidthSubPixel(NewFont) * static_cast<long double>(OldWidth) / oldAverage);
}

int ResizeHeight(const ui::TFont* OldFont, const ui::TFont* NewFont, int OldHeight) {
    // A font height may be negative, depending on whether it describes the character or the cell,
    // so its size alone is used. Heights of -13 and -16 turn 26 into 32. A height of 0 leaves the
    // value unchanged and avoids a division by zero.
    const int oldHeight = std::abs(OldFont->Height());
    if (oldHeight == 0) return OldHeight;
    return TruncHalfUp(static_cast<long double>(OldHeight) * std::abs(NewFont->Height()) / oldHeight);
}

// W and H are read and written: they come in as measures for the base font and go out as measures
// for the same font at FontSize. Calling it again with the results would scale them twice.
void ResizeToFont(int FontSize, int& W, int& H) {
    ui::TFont font;
    font.SetName(BaseFontName);
    font.SetSize(FontSize);
    W = ResizeWidth(BaseFont(), &font, W);
    H = ResizeHeight(BaseFont(), &font, H);
}

int TextWidthByFont(const ui::TFont* AFont, const std::string& x) {
    return ScreenTextExtent(AFont, x).cx;
}

int TextHeightByFont(const ui::TFont* AFont, const std::string& x) {
    return std::min(ScreenTextExtent(AFont, x).cy, 255);
}

int WrappedTextHeightByFont(ui::TCanvas* Canvas, const ui::TFont* NewFont,
                            const std::string& ItemText, ui::TRect& ARect) {
    ui::TFont saved;
    saved.Assign(Canvas->Font());
    ui::TFont measuring;
    measuring.Assign(Canvas->Font());
    // Only the height is taken from NewFont; the typeface and style stay those of the canvas.
    measuring.SetHeight(NewFont->Height());
    Canvas->SetFont(&measuring);
    int height = 0;
    // Puts the font back also when DrawText fails. The guard is declared after both fonts and is
    // therefore destroyed before them, so saved still exists when it runs.
    rtl::TScopeExit restoreOnExit([&] { Canvas->SetFont(&saved); });
    // DT_CALCRECT draws nothing: it breaks the text at the width of ARect and changes ARect to fit
    // it, so the caller gets the measured rectangle back as well. The returned height has 2 pixels
    // added and stops at 255.
    height = Canvas->DrawText(ItemText, ARect, ui::DT_CALCRECT | ui::DT_WORDBREAK | ui::DT_NOPREFIX);
    return std::min(height + 2, 255);
}

int NumCharsFitInWidth(const ui::TFont* AFont, const std::string& x, int MaxLen) {
    const std::vector<size_t> offsets = CharOffsets(x);  // offsets of each character, then the end
    const int count = static_cast<int>(offsets.size()) - 1;
    ui::TCanvas canvas;
    if (AFont) canvas.SetFont(AFont);
    auto fits = [&](int chars) {
        return canvas.TextWidth(x.substr(0, offsets[static_cast<size_t>(chars)])) <= MaxLen;
    };
    int low = 0, high = count;  // fits(low) holds for 0 characters; find the largest that fits
    while (low < high) {
        // Rounded up, because with high = low + 1 a middle rounded down would be low again and the
        // loop would not end. With 10 characters of which 6 fit, it tries 5, 8, 6 and 7 and
        // returns 6. The search relies on a longer text never being narrower.
        const int mid = (low + high + 1) / 2;
        if (fits(mid)) low = mid;
        else high = mid - 1;
    }
    return low;
}

void ForceInsideWorkArea(ui::TRect& Rect) {
    const ui::TRect area = ui::Screen ? ui::Screen->WorkAreaRect() : ui::Rect(0, 0, 1024, 768);
    // The bottom edge is handled before the top, so the top wins when both cannot fit. In an area
    // from 0 to 768, a rectangle from 700 to 1000 moves to 468 to 768. One from 0 to 900 moves up,
    // then down again, and is cut to 768. Left and right work the same way.
    if (Rect.Bottom > area.Bottom) ui::OffsetRect(Rect, 0, area.Bottom - Rect.Bottom);
    if (Rect.Top < area.Top) {
        ui::OffsetRect(Rect, 0, area.Top - Rect.Top);
        if (Rect.Bottom > area.Bottom) Rect.Bottom = area.Bottom;
    }
    if (Rect.Right > area.Right) ui::OffsetRect(Rect, area.Right - Rect.Right, 0);
    if (Rect.Left < area.Left) {
        ui::OffsetRect(Rect, area.Left - Rect.Left, 0);
        if (Rect.Right > area.Right) Rect.Right = area.Right;
    }
}

void ResizeFormToFont(ui::TCustomForm* AForm) {
    ui::TFont oldFont, newFont;
    // Copies are needed because the form's font is changed below while the old one still serves as
    // the measure. MainFont may even be the font of this very form; then both copies are equal and
    // the sizes stay the same.
    oldFont.Assign(AForm->Font());
    newFont.Assign(MainFont());
    TSuspendedResize resize(AForm);
    {
        TSuspendedAlign align(AForm);
        RescaleClientArea(AForm, &oldFont, &newFont);
        // Called by name so that an error in the layout reaches the caller; the destructor would
        // swallow it. The children have their alignment back before their fonts change.
        align.Restore();
    }
    ResizeFontsInDescendants(&oldFont, &newFont, AForm);
    // The form's own size is set after the descendants, which are compared with the old size.
    // Controls that use their parent's font are skipped there and take the new size from this
    // line.
    AForm->Font()->SetSize(newFont.Size());
    resize.Finish();
}

void ResizeAnchoredFormToFont(ui::TCustomForm* AForm) {
    ui::TFont oldFont, newFont;
    oldFont.Assign(AForm->Font());
    newFont.Assign(MainFont());
    TSuspendedResize resize(AForm);
    // Alignment and anchors stay active here, unlike in ResizeFormToFont. Anchored children
    // stretch with the client area, and ResizeDescendants counts on that when it works out their
    // margins.
    RescaleClientArea(AForm, &oldFont, &newFont);
    ResizeDescendants(&oldFont, &newFont, AForm);
    ResizeFontsInDescendants(&oldFont, &newFont, AForm);
    AForm->Font()->SetSize(newFont.Size());
    resize.Finish();
}

namespace {

// Pending layout of the control's parent is done before the control is measured; the message queue
// (timers, input) is left alone, as a rescaling must not run other code halfway through.
void FinishPendingLayout(ui::TControl* AControl) {
    ui::TWinControl* parent = AControl->Parent();
    // During the recursion of ResizeDescendants the parent's alignment is switched off, so this
    // takes effect just for the control the rescaling starts with.
    if (AControl->Align() != ui::alNone && parent && !parent->AlignDisabled()) parent->Realign();
}

// The extent a control's children are placed in: its client area, or the scrolled area when that
// is larger.
void ContainerExtent(ui::TWinControl* AControl, int& W, int& H, int& EW, int& EH) {
    W = AControl->ClientWidth();
    H = AControl->ClientHeight();
    EW = W;
    EH = H;
    // W and H are the visible area and EW and EH the area in which children are placed. A range
    // smaller than the client area, such as 0 without scrolling, changes nothing.
    if (auto* scrolling = dynamic_cast<ui::TScrollingWinControl*>(AControl)) {
        EW = std::max(EW, scrolling->HorzScrollBar()->Range());
        EH = std::max(EH, scrolling->VertScrollBar()->Range());
    }
}

// The alignment of a control stays off for a scope; End turns it on again (the destructor, when an
// error interrupts).
class TAlignDisabled {
public:
    explicit TAlignDisabled(ui::TWinControl* AControl) : FControl(AControl) { FControl->DisableAlign(); }
    ~TAlignDisabled() {
        if (!FControl) return;
        try {
            FControl->EnableAlign();
        } catch (...) {
            // the error that brought us here is the one reported
        }
    }
    void End() {
        ui::TWinControl* control = FControl;
        // Cleared first, so that the destructor does not enable the alignment a second time.
        // Disabling and enabling are counted in pairs, and an error in the layout leaves through
        // End.
        FControl = nullptr;
        control->EnableAlign();
    }
    TAlignDisabled(const TAlignDisabled&) = delete;
    TAlignDisabled& operator=(const TAlignDisabled&) = delete;

private:
    ui::TWinControl* FControl;
};

void ResizeSections(const ui::TFont* OldFont, const ui::TFont* NewFont, ui::THeaderControl* Header) {
    ui::THeaderSections* sections = Header->Sections();
    for (int i = 0; i < sections->Count(); ++i) {
        ui::THeaderSection* section = sections->Items(i);
        section->SetWidth(ResizeWidth(OldFont, NewFont, section->Width()));
    }
}

void ResizeColumns(const ui::TFont* OldFont, const ui::TFont* NewFont, ui::TListView* View) {
    ui::TListColumns* columns = View->Columns();
    for (int i = 0; i < columns->Count(); ++i) {
        ui::TListColumn* column = columns->Items(i);
        column->SetWidth(ResizeWidth(OldFont, NewFont, column->Width()));
    }
}

// Only tabs of a fixed width say how wide the control must be: one that sizes its tabs to their
// captions, or has none, keeps its width.
void ResizeFixedTabs(const ui::TFont* OldFont, const ui::TFont* NewFont, ui::TTabControl* Tabs) {
    const int count = Tabs->Tabs()->Count();
    // The width follows from the tabs: 4 tabs of 100, scaled to 120, make the control 4 * 120 + 3
    // = 483 wide.
    if (count == 0 || Tabs->TabWidth() <= 0) return;
    Tabs->SetTabWidth(ResizeWidth(OldFont, NewFont, Tabs->TabWidth()));
    Tabs->SetWidth(count * Tabs->TabWidth() + 3);
}

}  // namespace

// Works in two passes over the children. The first gives them new bounds in this container, the
// second goes down into them and scales their inner measures. Alignment is off throughout, so no
// child is moved by the layout while the next is still being measured.
void ResizeDescendants(const ui::TFont* OldFont, const ui::TFont* NewFont, ui::TWinControl* AControl) {
    FinishPendingLayout(AControl);
    TAlignDisabled disabled(AControl);
    int W, H, EW, EH;
    ContainerExtent(AControl, W, H, EW, EH);
    for (int i = 0; i < AControl->ControlCount(); ++i) {
        ui::TControl* c = AControl->Controls(i);
        if (dynamic_cast<ui::TTabSheet*>(c)) continue;  // its page control places it
        const ui::TAnchors a = c->Anchors();
        // A child anchored on both sides has stretched with its container, so its margins are
        // scaled, not its width. A container went from 500 to 600, and a child with margins of 20
        // is now 560 wide: 600 - 560 = 40 scales to 48 and the width is 552. With left 24 this
        // leaves 24 on the right.
        const int width = ((a & ui::akLeft) && (a & ui::akRight))
                              ? EW - ResizeWidth(OldFont, NewFont, W - c->Width())
                              : ResizeWidth(OldFont, NewFont, c->Width());
        // Without a left anchor the distance from the right edge counts. A button of 80 with a
        // margin of 20 in a width of 600 starts at 500; the distance of 100 scales to 120, so it
        // moves to 480. Its width of 96 then leaves a margin of 24.
        const int left = (a & ui::akLeft) ? ResizeWidth(OldFont, NewFont, c->Left())
                                          : EW - ResizeWidth(OldFont, NewFont, W - c->Left());
        const int height = ((a & ui::akTop) && (a & ui::akBottom))
                               ? EH - ResizeHeight(OldFont, NewFont, H - c->Height())
                               : ResizeHeight(OldFont, NewFont, c->Height());
        const int top = (a & ui::akTop) ? ResizeHeight(OldFont, NewFont, c->Top())
                                        : EH - ResizeHeight(OldFont, NewFont, H - c->Top());
        c->SetBounds(left, top, width, height);
    }
    // Runs after all bounds are set, because the nested call reads the client area of the child. A
    // control that places its own children is not entered, but its own inner measures are still
    // scaled. A list view with an OnResize handler keeps its column widths here.
    for (int i = 0; i < AControl->ControlCount(); ++i) {
        ui::TControl* c = AControl->Controls(i);
        if (auto* w = dynamic_cast<ui::TWinControl*>(c); w && !dynamic_cast<IQBPlacesOwnChildren*>(c))
            ResizeDescendants(OldFont, NewFont, w);
        if (auto* combo = dynamic_cast<ui::TCustomComboBox*>(c))
            combo->SetItemHeight(ResizeHeight(OldFont, NewFont, combo->ItemHeight()));
        else if (auto* list = dynamic_cast<ui::TCustomListBox*>(c))
            list->SetItemHeight(ResizeHeight(OldFont, NewFont, list->ItemHeight()));
        else if (auto* header = dynamic_cast<ui::THeaderControl*>(c))
            ResizeSections(OldFont, NewFont, header);
        else if (auto* view = dynamic_cast<ui::TListView*>(c); view && !view->OnResize)
            ResizeColumns(OldFont, NewFont, view);
        else if (auto* grid = dynamic_cast<ui::TDrawGrid*>(c))
            grid->SetDefaultRowHeight(std::abs(NewFont->Height()) * 3 / 2);
        else if (auto* tabs = dynamic_cast<ui::TTabControl*>(c))
            ResizeFixedTabs(OldFont, NewFont, tabs);
    }
    // Alignment comes back only when the whole subtree below has been scaled, and errors of that
    // layout are passed on.
    disabled.End();
}

namespace {

// A rich edit's text keeps sizes of its own: the text of the old size is given the new one, and so
// is what is typed next.
void ResizeRichEditFont(ui::TCustomRichEdit* Edit, int NewSize) {
    // Setting a size of its own would cut the control off from its parent's font, so this is done
    // only where that link does not exist.
    if (!Edit->ParentFont()) Edit->Font()->SetSize(NewSize);
    const int start = Edit->SelStart(), length = Edit->SelLength();
    // The attributes apply to the selection, so the whole text is selected for a moment and the
    // user's selection is put back at the end.
    Edit->SelectAll();
    Edit->SelAttributes()->SetSize(NewSize);
    Edit->DefAttributes()->SetSize(NewSize);
    Edit->SetSelStart(start);
    Edit->SetSelLength(length);
}

// A chart's texts each have a font of their own: those of the old size take the new one.
void ResizeChartFonts(ui::TCustomChart* Chart, int OldSize, int NewSize) {
    std::vector<ui::TFont*> fonts = {Chart->LeftAxis()->Title()->Font(), Chart->LeftAxis()->LabelsFont(),
                                     Chart->BottomAxis()->Title()->Font(), Chart->BottomAxis()->LabelsFont(),
                                     Chart->Legend()->Font(), Chart->Title()->Font()};
    // The marks of every series have their own font, and they join the list so that one rule holds
    // for all: a font of another size was chosen on purpose of the layout and is left alone.
    for (int i = 0; i < Chart->SeriesCount(); ++i) fonts.push_back(Chart->Series(i)->Marks()->Font());
    for (ui::TFont* font : fonts)
        if (font->Size() == OldSize) font->SetSize(NewSize);
}

}  // namespace

void ResizeFontsInDescendants(const ui::TFont* OldFont, const ui::TFont* NewFont,
                              ui::TWinControl* AControl) {
    // Only fonts of exactly the old size change. From 8 to 10, a label of 8 becomes 10 while a
    // heading of 12 stays 12. Controls that use their parent's font are passed over, apart from
    // rich edits and charts, which have texts with sizes of their own.
    const int oldSize = OldFont->Size(), newSize = NewFont->Size();
    for (int i = 0; i < AControl->ControlCount(); ++i) {
        ui::TControl* c = AControl->Controls(i);
        if (auto* rich = dynamic_cast<ui::TCustomRichEdit*>(c)) {
            if (rich->Font()->Size() == oldSize) ResizeRichEditFont(rich, newSize);
        } else if (auto* chart = dynamic_cast<ui::TCustomChart*>(c)) {
            ResizeChartFonts(chart, oldSize, newSize);
        } else if (!c->ParentFont() && c->Font()->Size() == oldSize) {
            c->Font()->SetSize(newSize);
        }
        if (auto* w = dynamic_cast<ui::TWinControl*>(c)) ResizeFontsInDescendants(OldFont, NewFont, w);
    }
}

void LimitEditWidth(ui::TWinControl* AControl, int NumChars) {
    auto* edit = dynamic_cast<ui::TCustomEdit*>(AControl);
    if (!edit) return;
    ui::TCanvas canvas;
    canvas.SetFont(edit->Font());
    // Measured with one X more than asked for, so 80 characters make room for 81. The format
    // rectangle sets where the text wraps without changing the control's width. Negative counts
    // are raised to 0, as a string length cannot be negative.
    const int width = canvas.TextWidth(std::string(static_cast<size_t>(std::max(0, NumChars + 1)), 'X'));
    edit->SetFormatRect(ui::Rect(4, 0, 4 + width, edit->ClientHeight()));
}

void SetEqualTabStops(ui::TWinControl* AControl, int TabWidth) {
    auto* rich = dynamic_cast<ui::TCustomRichEdit*>(AControl);
    if (!rich) return;
    ui::TCanvas canvas;
    canvas.SetFont(rich->Font());
    const int pixels = canvas.TextWidth(std::string(static_cast<size_t>(std::max(0, TabWidth)), ' '));
    const int perInch = ui::Screen ? ui::Screen->PixelsPerInch() : 96;
    const int start = rich->SelStart(), length = rich->SelLength();
    rich->SelectAll();  // every paragraph, not only the one at the caret
    ui::TParaAttributes* paragraph = rich->Paragraph();
    // Tab stops are given in points, 72 to the inch, so pixels are converted. At 96 pixels per
    // inch, 32 pixels make stops at 24, 48 and so on up to 264. Each stop is computed from its own
    // multiple, so rounding errors do not add up.
    paragraph->SetTabCount(11);
    for (int k = 1; k <= 11; ++k)
        paragraph->SetTab(k - 1, static_cast<int>(std::lround(k * pixels * 72.0 / perInch)));
    rich->SetSelStart(start);
    rich->SetSelLength(length);
}

void AdjustForWindowsXPStyleTitleBar(ui::TCustomForm* AForm) {
    // dy is how much the caption, and the menu if there is one, differ from the default heights.
    // It can be negative, and then the form gets shorter. The width ends as it began.
    int dy = ui::GetSystemMetrics(ui::SM_CYCAPTION) - DEFAULT_CAPTION_HEIGHT;
    if (AForm->Menu()) dy += ui::GetSystemMetrics(ui::SM_CYMENU) - DEFAULT_MENU_HEIGHT;
    if (dy == 0) return;
    // The form changes its size four times below; with alignment suspended the children do not
    // follow the steps in between.
    TSuspendedAlign align(AForm);
    // growing by the scroll bars and back makes the form lay its scroll bars out again
    const int hscroll = ui::GetSystemMetrics(ui::SM_CYHSCROLL);
    const int vscroll = ui::GetSystemMetrics(ui::SM_CXVSCROLL);
    AForm->SetHeight(AForm->Height() + dy + hscroll);
    AForm->SetWidth(AForm->Width() + vscroll);
    AForm->SetHeight(AForm->Height() - hscroll);
    AForm->SetWidth(AForm->Width() - vscroll);
    align.Restore();
}

// Read once while the program starts. A later change of the system setting is not seen, and
// initialisers of globals in other source files cannot count on it being set already.
const int ScrollBarHeight = ui::GetSystemMetrics(ui::SM_CYHSCROLL);

}  // namespace zelt

namespace zelt {

// --- Colour schemes ------------------------------------------------------------------------------

bool uCheckColorScheme = true;
// These are only starting values until CheckColorScheme has run, so they should be read through
// NormalColorScheme and BlackColorScheme. Setting uCheckColorScheme to true again makes the next
// query read the system colours afresh.
bool uNormalColorScheme = true;
bool uBlackColorScheme = false;
bool uWhiteColorScheme = false;
ui::TColor uMaroonColorWhenBlack = ui::clGrayText;

namespace {

void CheckColorScheme() {
    if (!uCheckColorScheme) return;
    uCheckColorScheme = false;
    const ui::TColor window = ui::ColorToRGB(ui::clWindow);
    const ui::TColor windowText = ui::ColorToRGB(ui::clWindowText);
    const ui::TColor face = ui::ColorToRGB(ui::clBtnFace);
    // Normal means black on white with a tinted hint background; any deviation sends colours
    // through the mapping. It is possible that none of the three flags is set, for a scheme with
    // other colours.
    uNormalColorScheme = window == ui::clWhite && windowText == ui::clBlack &&
                         ui::ColorToRGB(ui::clInfoText) == ui::clBlack &&
                         ui::ColorToRGB(ui::clInfoBk) != ui::clWhite;
    uBlackColorScheme = face == ui::clBlack && window == ui::clBlack;
    uWhiteColorScheme = face == ui::clWhite && window == ui::clWhite;
    // If grey text looks the same as ordinary text in this scheme, it could not mark anything, so
    // the highlight text colour stands in for maroon.
    uMaroonColorWhenBlack =
        ui::ColorToRGB(ui::clGrayText) == windowText ? ui::clHighlightText : ui::clGrayText;
}

// Every pure black pixel of the glyph in the window-text colour, so that it shows on black.
void RecolorGlyph(ui::TBitmap* Glyph) {
    // Only exact black is replaced; softened edges in dark grey keep their colour. A missing or
    // empty glyph is passed over.
    if (!Glyph || Glyph->Empty()) return;
    const ui::TColor text = ui::ColorToRGB(ui::clWindowText);
    for (int y = 0; y < Glyph->Height(); ++y)
        for (int x = 0; x < Glyph->Width(); ++x)
            if (Glyph->Pixel(x, y) == PURE_BLACK) Glyph->SetPixel(x, y, text);
}

// Goes through a control and its descendants from the top down. FCutOff holds the level of a
// control that handles black mode itself; INT_MAX means there is none above.
class TColorWalk {
public:
    explicit TColorWalk(bool InputEditControl) : FInputEditControl(InputEditControl) {}

    void Visit(ui::TControl* Control, int Level) {
        MapColors(Control);
        if (uBlackColorScheme) {
            // Controls below such a level keep their glyphs, but their colours are still mapped.
            // If a panel on level 1 takes over, a button on level 2 fails the test 2 < 1 and is
            // left to the panel.
            if (Level < FCutOff) {
                if (auto* compatible = dynamic_cast<IQBBlackColorModeCompatible*>(Control)) {
                    compatible->SetBlackColorMode(true);
                    FCutOff = Level;  // the control draws its own descendants' images
                } else if (auto* bitBtn = dynamic_cast<ui::TBitBtn*>(Control)) {
                    RecolorGlyph(bitBtn->Glyph());
                }
            }
            if (auto* edit = dynamic_cast<ui::TCustomEdit*>(Control);
                edit && FInputEditControl && edit->BorderStyle() == ui::bsNone)
                edit->SetColor(uBorderlessWindowColorWhenBlack);
        }
        if (auto* windowed = dynamic_cast<ui::TWinControl*>(Control)) {
            for (int i = 0; i < windowed->ControlCount(); ++i) Visit(windowed->Controls(i), Level + 1);
        }
        // Leaving the control that set the limit lifts it again, so its siblings are treated
        // normally.
        if (Level == FCutOff) FCutOff = INT_MAX;
    }

private:
    static void MapColors(ui::TControl* Control) {
        const ui::TColor oldBackground = Control->Color();
        const ui::TColor oldFont = Control->Font()->Color();
        const ui::TColor background = Get508CompliantColor(oldBackground);
        ui::TColor font;
        // On the hint background the font becomes the matching hint text colour. Text that had the
        // background's own colour was invisible, and it is given the background colour again so
        // that it stays so.
        if (background == ui::clInfoBk)
            font = (oldFont == ui::clInfoBk || oldFont == ui::clCream) ? ui::clInfoBk : ui::clInfoText;
        else
            font = Get508CompliantColor(oldFont);
        if (background != oldBackground) Control->SetColor(background);
        if (font != oldFont) Control->Font()->SetColor(font);
    }

    bool FInputEditControl;
    int FCutOff = INT_MAX;
};

}  // namespace

bool NormalColorScheme() {
    CheckColorScheme();
    return uNormalColorScheme;
}

bool BlackColorScheme() {
    CheckColorScheme();
    return uBlackColorScheme;
}

ui::TColor Get508CompliantColor(ui::TColor Color) {
    // This call also fills the flags read further down, so it has to stay first. In the normal
    // scheme colours pass unchanged.
    if (NormalColorScheme()) return Color;
    // Fixed colours are exchanged for system colours with the same role, which follow the user's
    // scheme. Colours without an entry here or below come back as they are, so mapping a result
    // again changes little or nothing.
    switch (Color) {
        case ui::clBlack: return ui::clWindowText;
        case ui::clCream: return ui::clInfoBk;
        case ui::clWhite: return ui::clWindow;
        default: break;
    }
    if (uBlackColorScheme) {
        if (Color == ui::clMaroon) return uMaroonColorWhenBlack;
        if (Color == ui::clBlue) return ui::clAqua;
    }
    if (uWhiteColorScheme && Color == ui::clGrayText) return ui::clGray;
    return Color;
}

void UpdateColorsFor508Compliance(ui::TControl* Control, bool InputEditControl) {
    if (!Control || NormalColorScheme()) return;
    // The control itself is level 0. In the normal scheme the walk is left out, so colours already
    // mapped are not turned back by calling this again.
    TColorWalk(InputEditControl).Visit(Control, 0);
}

void UpdateReadOnlyColorScheme(ui::TControl* Control, bool ReadOnly) {
    if (!Control) return;
    if (ReadOnly) {
        // Cream stays cream in the normal scheme and becomes the hint background in others; the
        // hint text colour set next goes with either.
        Control->SetColor(Get508CompliantColor(ui::clCream));
        Control->Font()->SetColor(ui::clInfoText);
    } else {
        Control->SetColor(ui::clWindow);
        Control->Font()->SetColor(ui::clWindowText);
    }
}

// --- Control helpers -----------------------------------------------------------------------------

void ListGridDrawCell(ui::TCustomListBox* AListBox, ui::THeaderControl* AHeader, int ARow, int AColumn,
                      const std::string& AText, bool WordWrap) {
    ui::THeaderSections* sections = AHeader->Sections();
    int left = 2;
    // With columns of 100 and 80, column 1 starts at 2 + 100 = 102 and ends at 102 + 80 - 6 = 176.
    // AColumn has to be an existing section.
    for (int i = 0; i < AColumn; ++i) left += sections->Items(i)->Width();
    const ui::TRect row = AListBox->ItemRect(ARow);
    ui::TRect cell = ui::Rect(left, row.Top, left + sections->Items(AColumn)->Width() - 6, row.Bottom);
    AListBox->Canvas()->DrawText(AText, cell, ui::DT_NOPREFIX | (WordWrap ? ui::DT_WORDBREAK : 0));
}

int ListGridCellHeight(ui::TCustomListBox* AListBox, ui::THeaderControl* AHeader, int AColumn,
                       const std::string& AText) {
    // The same 6 pixels are taken off as in ListGridDrawCell, so the text breaks at the same
    // places when measured and when drawn. A column narrower than that counts as width 0.
    ui::TRect rect = ui::Rect(0, 0, std::max(0, AHeader->Sections()->Items(AColumn)->Width() - 6), 0);
    return WrappedTextHeightByFont(AListBox->Canvas(), AListBox->Font(), AText, rect);
}

void DrawRowRule(ui::TCanvas* Canvas, const ui::TRect& Row) {
    // Fills with the brush the canvas has at this moment, so the caller sets the colour first. It
    // also wipes what was drawn in the row, so the line and any text must follow. Bottom - 1 is
    // the last pixel row that still belongs to the row.
    Canvas->FillRect(Row);
    Canvas->Pen()->SetColor(Get508CompliantColor(ui::clSilver));
    Canvas->MoveTo(Row.Left, Row.Bottom - 1);
    Canvas->LineTo(Row.Right, Row.Bottom - 1);
}

// Has to run before ListGridDrawCell, because the row is filled here. For a selected row the
// highlight font colour stays on the canvas and serves the text drawn next.
void ListGridDrawLines(ui::TCustomListBox* AListBox, ui::THeaderControl* AHeader, int Index,
                       unsigned State) {
    ui::TCanvas* canvas = AListBox->Canvas();
    const ui::TRect row = AListBox->ItemRect(Index);
    if (State & ui::odSelected) {
        canvas->Brush()->SetColor(ui::clHighlight);
        canvas->Font()->SetColor(ui::clHighlightText);
    }
    DrawRowRule(canvas, row);
    ui::THeaderSections* sections = AHeader->Sections();
    int x = 0;
    for (int i = 0; i < sections->Count(); ++i) {
        x += sections->Items(i)->Width();
        // The line stands 2 pixels inside the column's right edge. For a first column of 100 that
        // is 98, just behind the text, which ends at 96.
        canvas->MoveTo(x - 2, row.Bottom);
        canvas->LineTo(x - 2, row.Top);
    }
}

void RedrawSuspend(ui::HWND AHandle) {
    // Must be followed by RedrawActivate, or the window stays frozen on the screen. The setting is
    // a switch and not a counter, so one activation ends any number of suspensions.
    ui::SendMessage(AHandle, ui::WM_SETREDRAW, 0, 0);
}

void RedrawActivate(ui::HWND AHandle) {
    ui::SendMessage(AHandle, ui::WM_SETREDRAW, 1, 0);
    // Changes made in the meantime were not painted, so the whole control is marked for painting.
    // A handle that belongs to no control just gets the message.
    if (ui::TWinControl* control = ui::FindControl(AHandle)) control->Invalidate();
}

void ResetSelectedForList(ui::TCustomListBox* AListBox) {
    if (!AListBox) return;
    for (int i = 0; i < AListBox->Count(); ++i)
        if (AListBox->Selected(i)) AListBox->SetSelected(i, false);
}

namespace {

bool KeyIsDown(int Key) {
    // A pressed key sets the highest bit, which makes the value negative. The state is the one at
    // the message being handled, not that of the keyboard at this instant.
    return ui::GetKeyState(Key) < 0;
}

}  // namespace

bool TabIsPressed() {
    // Together with ShiftTabIsPressed this tells the direction of a focus change. With Control
    // held down neither is true, as that combination does not move the focus to the next field.
    return KeyIsDown(ui::VK_TAB) && !KeyIsDown(ui::VK_SHIFT) && !KeyIsDown(ui::VK_CONTROL);
}

bool ShiftTabIsPressed() {
    return KeyIsDown(ui::VK_TAB) && KeyIsDown(ui::VK_SHIFT) && !KeyIsDown(ui::VK_CONTROL);
}

bool EnterIsPressed() {
    return KeyIsDown(ui::VK_RETURN);
}

namespace {

void SendMoveToDescendants(ui::TWinControl* Control) {
    for (int i = 0; i < Control->ControlCount(); ++i) {
        auto* child = dynamic_cast<ui::TWinControl*>(Control->Controls(i));
        if (!child) continue;
        // The message carries left in the low 16 bits and top in the high 16: left 10 and top 20
        // give 0x0014000A. The mask keeps the sign bits of a negative left out of the upper half.
        const ui::LPARAM position = (child->Left() & 0xFFFF) | ((child->Top() & 0xFFFF) << 16);
        child->Perform(ui::WM_MOVE, 0, position);
        SendMoveToDescendants(child);
    }
}

}  // namespace

void ScrollControl(ui::TScrollingWinControl* Window, bool ScrollingUp, int Amount) {
    if (!Window || Amount <= 0) return;
    ui::TControlScrollBar* bar = Window->VertScrollBar();
    const int position = bar->Position();
    // The step is cut to what is left: at position 30, scrolling up by 50 moves 30. At the end
    // there is nothing left, and the function returns without sending any messages.
    const int step = ScrollingUp ? std::min(Amount, position) : std::min(Amount, bar->Range() - position);
    if (step <= 0) return;
    bar->SetPosition(ScrollingUp ? position - step : position + step);
    SendMoveToDescendants(Window);
}

rtl::TComponent* PopupComponent(rtl::TObject* Sender, ui::TPopupMenu* PopupMenu) {
    // The menu knows its component only when it was opened on one. For another sender, or without
    // that component, the control with the focus is taken; the result can be null.
    if (PopupMenu && Sender == static_cast<rtl::TObject*>(PopupMenu) && PopupMenu->PopupComponent()) return PopupMenu->PopupComponent();
    return ui::Screen ? ui::Screen->ActiveControl() : nullptr;
}

void menuHideAllBut(ui::TMenuItem* aMenuItem, const std::vector<ui::TMenuItem*>& butItems) {
    if (!aMenuItem) return;
    for (int i = 0; i < aMenuItem->Count(); ++i) {
        ui::TMenuItem* item = aMenuItem->Items(i);
        // Only hides: an item from butItems that was invisible before stays so. Entries of
        // submenus are not looked at, just the direct children.
        if (std::find(butItems.begin(), butItems.end(), item) == butItems.end()) item->SetVisible(false);
    }
}

void ReformatMemoParagraph(ui::TMemo* AMemo) {
    if (!AMemo) return;
    rtl::TStrings* lines = AMemo->Lines();
    const int caretLine = AMemo->CaretPos().Y;
    if (caretLine < 0 || caretLine >= lines->Count()) return;
    int last = caretLine;
    // A paragraph goes on until a line that is empty or begins with a blank or control character,
    // so an indented line starts a new one. The lines above the caret are not touched.
    while (last + 1 < lines->Count()) {
        const std::string& next = lines->Strings(last + 1);
        if (next.empty() || static_cast<unsigned char>(next[0]) <= ' ') break;
        ++last;
    }
    // the selection runs from the caret to the end of the paragraph's last line
    int end = 0;
    // Counts characters, with 2 for each line break. For "abc" and "de" that is 5 + 4 = 9, and
    // without the last break 7, the position right behind the "e".
    for (int i = 0; i <= last; ++i) end += static_cast<int>(CharOffsets(lines->Strings(i)).size()) - 1 + 2;
    end -= 2;  // the last line's break stays
    const int start = AMemo->SelStart();
    if (end <= start) return;
    AMemo->SetSelLength(0);
    AMemo->SetSelStart(start);
    AMemo->SetSelLength(end - start);
    const std::string selected = AMemo->SelText();
    std::string joined;
    size_t from = 0;
    while (from <= selected.size()) {
        size_t brk = selected.find("\r\n", from);
        const std::string line = selected.substr(from, brk == std::string::npos ? std::string::npos : brk - from);
        // A blank replaces the line break only when neither side has one already, so "take two"
        // and "tablets" become "take two tablets" and no double blanks arise.
        if (from > 0 && !(!joined.empty() && joined.back() == ' ') && !(!line.empty() && line.front() == ' '))
            joined += ' ';
        joined += line;
        if (brk == std::string::npos) break;
        from = brk + 2;
    }
    // Replaces the selection by the joined text in one step, and the memo wraps it anew. The break
    // after the paragraph was left out of the selection and stays.
    AMemo->SetSelText(joined);
}

}  // namespace zelt
