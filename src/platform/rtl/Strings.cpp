/*
 * Provides UTF-8 and UTF-16 helpers and two layers of string lists. TStrings builds its operations
 * on a few virtual primitives such as Get, Insert, Delete and Clear; TStringList supplies these
 * over TItems, a vector of lines that breaks into blocks when a long list takes insertions in the
 * middle. Changes are bracketed by Changing and Changed, and BeginUpdate with EndUpdate folds a
 * group of them into one pair of events. A sorted list finds the place of a line by binary search,
 * so its lines must stay in CompareStrings order and operations that set a line by index are
 * refused.
 */
#include "platform/rtl/Strings.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <algorithm>

#include "platform/rtl/ScopeExit.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rtl {

namespace {

bool IsBlank(unsigned char c) { return c >= 1 && c <= ' '; }

// Runs Action between BeginUpdate and EndUpdate, also when it throws.
template <typename F>
void WithUpdate(TStrings& List, F&& Action) {
    // BeginUpdate stands before the guard: if it throws, the count has not been raised and no
    // EndUpdate may follow.
    List.BeginUpdate();
    rtl::TScopeExit restore([&] { List.EndUpdate(); });
    Action();
}

// The first CR or LF from At on, or End. One look at each byte, sixty-four at a step where the
// machine has the registers: a long line is not read twice, once for each of the two bytes.
const char* FindLineBreak(const char* At, const char* End) {
#if defined(__SSE2__)
    // Each compare turns a matching byte into 0xFF and the others into 0. The movemask below then
    // gives one bit per byte, lowest address first, so a break at byte 5 sets bit 5 and the count
    // of trailing zeros is 5. That count is undefined for 0, which is why each mask is tested
    // first.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    auto breaks = [&](const char* p) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf));
    };
    // short lines, the usual ones, are found in the first sixteen bytes
    if (End - At >= 16) {
        if (unsigned m = static_cast<unsigned>(_mm_movemask_epi8(breaks(At))))
            return At + __builtin_ctz(m);
        At += 16;
    }
    for (; End - At >= 64; At += 64) {
        // The four results are joined so that a step without a break costs one test. Only when the
        // joined mask is not zero does the inner loop look for the register with the first break,
        // and it then always returns.
        __m128i a = breaks(At), b = breaks(At + 16), c = breaks(At + 32), d = breaks(At + 48);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) == 0) continue;
        for (__m128i x : {a, b, c, d}) {
            if (unsigned m = static_cast<unsigned>(_mm_movemask_epi8(x))) return At + __builtin_ctz(m);
            At += 16;
        }
    }
    for (; End - At >= 16; At += 16)
        if (unsigned m = static_cast<unsigned>(_mm_movemask_epi8(breaks(At))))
            return At + __builtin_ctz(m);
#endif
    // The tail of fewer than sixteen bytes goes byte by byte, as a full load would read beyond
    // End. Without the vector registers this loop does all the work.
    for (; At < End; ++At)
        if (*At == '\r' || *At == '\n') return At;
    return End;
}

// Calls Line with each line of Text, whose lines end at CR LF, CR or LF.
template <typename F>
void ForEachLine(std::string_view Text, F&& Line) {
    // A break ends a line and does not begin another: "a\n" gives one line, "a\n\nb" gives "a", ""
    // and "b", and an empty text gives none. The view handed to Line points into Text, so Line
    // must copy what it wants to keep.
    const char* at = Text.data();
    const char* end = at + Text.size();
    while (at < end) {
        const char* stop = FindLineBreak(at, end);
        Line(std::string_view(at, static_cast<size_t>(stop - at)));
        if (stop == end) break;
        // CR LF is stepped over as one break; the test against end comes before the look at
        // stop[1], because a CR may be the last byte.
        at = *stop == '\r' && stop + 1 < end && stop[1] == '\n' ? stop + 2 : stop + 1;
    }
}

// Reads a quoted item starting at Pos (on the opening quote): doubled quotes stand for one, the
// item ends at the closing quote or, when there is none, at the end of the text.
std::string ExtractQuoted(const std::string& Text, size_t& Pos, char Quote) {
    std::string result;
    size_t p = Pos + 1;
    while (p < Text.size()) {
        if (Text[p] == Quote) {
            if (p + 1 < Text.size() && Text[p + 1] == Quote) {
                result += Quote;
                p += 2;
                continue;
            }
            ++p;  // the closing quote
            Pos = p;
            return result;
        }
        result += Text[p++];
    }
    Pos = p;
    return result;
}

}  // namespace

// ---- UTF-8 text ----

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// Counts the bytes that start a character, so a two-byte letter counts once. Stray continuation
// bytes add nothing.
int Utf8Length(std::string_view S) {
    int n = 0;
    for (char c : S)
        if (!IsContinuation(c)) ++n;
    return n;
}

// Gives the byte offset of the character with the zero-based number Chars. In "aéb", number 2 is
// at byte 3, because é takes two bytes. A number past the last character gives the size of S, so
// callers can use the result in substr unchecked.
size_t Utf8Offset(std::string_view S, int Chars) {
    if (Chars <= 0) return 0;
    int n = 0;
    for (size_t i = 0; i < S.size(); ++i)
        if (!IsContinuation(S[i]) && n++ == Chars) return i;
    return S.size();
}

// Start counts characters from 0. Characters asked for before the start of the text are lost from
// Count: Start -1 with Count 3 gives the first two characters. A negative Count gives an empty
// string.
std::string Utf8Copy(std::string_view S, int Start, int Count) {
    const size_t a = Utf8Offset(S, Start);
    const size_t b = std::max(a, Utf8Offset(S, Start + std::max(Count, 0)));
    return std::string(S.substr(a, b - a));
}

std::string Utf8Left(std::string_view S, int Count) { return std::string(S.substr(0, Utf8Offset(S, Count))); }

// Every byte lands in exactly one item, so joining the items gives S back even when S is not valid
// UTF-8; a byte that begins no complete sequence becomes an item of its own.
std::vector<std::string> Utf8Chars(std::string_view S) {
    std::vector<std::string> result;
    size_t at = 0;
    while (at < S.size()) {
        auto lead = static_cast<unsigned char>(S[at]);
        size_t length = lead < 0x80             ? 1
                        : (lead & 0xE0) == 0xC0 ? 2
                        : (lead & 0xF0) == 0xE0 ? 3
                        : (lead & 0xF8) == 0xF0 ? 4
                                                : 1;
        // This must come before the loop below, which reads length - 1 bytes after the lead byte.
        if (at + length > S.size()) length = 1;
        for (size_t i = 1; i < length; ++i)
            if (!IsContinuation(S[at + i])) length = 1;
        result.emplace_back(S.substr(at, length));
        at += length;
    }
    return result;
}

bool IsValidUtf8(std::string_view S) {
    for (size_t i = 0; i < S.size();) {
        auto c = static_cast<unsigned char>(S[i]);
        // The high bits of the lead byte tell how many continuation bytes follow: 0xE2 >> 4 is
        // 0xE, so two. The value -1 marks a byte that cannot begin a character, such as a lone
        // continuation byte.
        int follow = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // With follow bytes to come, the last of them must lie inside S. For a one-byte character
        // the limit is one higher, and the test then never fails.
        if (follow < 0 || i + static_cast<size_t>(follow) >= S.size() + (follow ? 0 : 1)) return false;
        for (int k = 1; k <= follow; ++k)
            if (!IsContinuation(S[i + static_cast<size_t>(k)])) return false;
        i += static_cast<size_t>(follow) + 1;
    }
    return true;
}

// Moves at least one byte on unless At is already at the end, so a loop that steps with it comes
// to an end.
size_t Utf8CharEnd(std::string_view S, size_t At) {
    size_t end = std::min(At + 1, S.size());
    while (end < S.size() && IsContinuation(S[end])) ++end;
    return end;
}

// At must be less than S.size(). A malformed sequence gives U+FFFD with Length 1, so a caller
// adding Length moves on one byte and tries again there. The flag tells this result from a U+FFFD
// that is really in the text.
TUtf8Char Utf8Decode(std::string_view S, size_t At) {
    constexpr TUtf8Char invalid{0xFFFD, 1, false};
    const auto lead = static_cast<unsigned char>(S[At]);
    if (lead < 0x80) return {lead, 1, true};
    size_t follow;
    char32_t code;
    char32_t least;  // below it the sequence is an overlong form
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 only codes past
    // 0x10FFFF, so these ranges leave them out.
    if (lead >= 0xC2 && lead <= 0xDF) {
        follow = 1;
        code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        follow = 2;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        follow = 3;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return invalid;
    }
    if (At + follow >= S.size()) return invalid;
    for (size_t k = 1; k <= follow; ++k) {
        const auto next = static_cast<unsigned char>(S[At + k]);
        if ((next & 0xC0) != 0x80) return invalid;
        // Each continuation byte adds six bits. For E2 82 AC the code goes from 0x2 to 0x82 to
        // 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    // These cases can be told only from the finished code: E0 80 80 would give 0, which is below
    // the least value 0x800 for three bytes. Surrogates are not characters and are refused as
    // well.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return invalid;
    return {code, follow + 1, true};
}

// The reverse of Utf8Decode: the lead byte takes the top bits and each later byte six more, so
// 0x20AC becomes E2 82 AC. Surrogates and codes past 0x10FFFF are written as U+FFFD, which keeps
// what is appended valid UTF-8.
void AppendUtf8(std::string& Out, char32_t Code) {
    if (Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF)) Code = 0xFFFD;
    if (Code < 0x80) {
        Out += static_cast<char>(Code);
    } else if (Code < 0x800) {
        Out += static_cast<char>(0xC0 | (Code >> 6));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
        Out += static_cast<char>(0xE0 | (Code >> 12));
        Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (Code >> 18));
        Out += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    }
}

std::u16string Utf8ToUtf16(std::string_view S) {
    std::u16string out;
    // Enough for the whole result: a sequence of one to three bytes gives one unit, four bytes
    // give two, and each malformed byte gives one.
    out.reserve(S.size());
    for (size_t at = 0; at < S.size();) {
        const TUtf8Char c = Utf8Decode(S, at);
        at += c.Length;
        if (c.Code >= 0x10000) {
            // Codes above 0xFFFF need a surrogate pair holding ten bits each. For 0x1F600, v is
            // 0xF600, the high part is 0xD83D and the low part 0xDE00.
            const char32_t v = c.Code - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            out += static_cast<char16_t>(c.Code);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view S) {
    std::string out;
    out.reserve(S.size());
    for (size_t at = 0; at < S.size(); ++at) {
        char32_t code = S[at];
        // A high surrogate is joined only with a low one directly after it: D83D DE00 gives
        // 0x1F600. An unpaired one goes on unchanged, and AppendUtf8 turns it into U+FFFD.
        if (code >= 0xD800 && code < 0xDC00 && at + 1 < S.size() && S[at + 1] >= 0xDC00 && S[at + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (S[at + 1] - 0xDC00);
            ++at;
        }
        AppendUtf8(out, code);
    }
    return out;
}

// Lets a list keep a plain number in the object slot of a line; ObjectToInt reads it back. Such a
// pointer must never be followed or deleted, so a list that owns its objects cannot hold one.
TObject* IntToObject(intptr_t Value) { return reinterpret_cast<TObject*>(Value); }

intptr_t ObjectToInt(const TObject* Object) { return reinterpret_cast<intptr_t>(Object); }

// ---- TStrings ----

TObject* TStrings::GetObject(int) const { return nullptr; }

// Together with GetObject above this makes objects optional: a descendant that stores none
// overrides neither, and its lines simply have a null object.
void TStrings::PutObject(int, TObject*) {}

// Replaces a line by deleting it and inserting the new text, for descendants that have no direct
// way to do it. The object is carried over to the new line.
void TStrings::Put(int Index, const std::string& S) {
    WithUpdate(*this, [&] {
        TObject* object = GetObject(Index);
        PutObject(Index, nullptr);  // so that a list owning its objects keeps this one
        Delete(Index);
        InsertObject(Index, S, object);
    });
}

void TStrings::InsertObject(int Index, const std::string& S, TObject* AObject) {
    Insert(Index, S);
    PutObject(Index, AObject);
}

int TStrings::Add(const std::string& S) {
    int result = GetCount();
    Insert(result, S);
    return result;
}

int TStrings::AddObject(const std::string& S, TObject* AObject) {
    int result = Add(S);
    // The index comes from Add and not from the count, because an override of Add may put the line
    // somewhere other than the end.
    PutObject(result, AObject);
    return result;
}

// The object pointers are copied, not the objects, so at most one of the two lists may own them.
void TStrings::AddStrings(const TStrings* Strings) {
    if (!Strings) return;
    WithUpdate(*this, [&] {
        int count = Strings->GetCount();  // fixed first: the source may be this list
        for (int i = 0; i < count; ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
    });
}

void TStrings::Exchange(int Index1, int Index2) {
    WithUpdate(*this, [&] {
        // The first line's text and object are held aside, since the next two calls overwrite
        // them.
        std::string text = Get(Index1);
        TObject* object = GetObject(Index1);
        Put(Index1, Get(Index2));
        PutObject(Index1, GetObject(Index2));
        Put(Index2, text);
        PutObject(Index2, object);
    });
}

void TStrings::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    if (NewIndex < 0 || NewIndex >= GetCount()) IndexError(NewIndex);  // before anything is lost
    WithUpdate(*this, [&] {
        std::string text = Get(CurIndex);
        TObject* object = GetObject(CurIndex);
        // Taken off the line first, so that Delete in a list owning its objects does not free the
        // object about to be inserted again. NewIndex is the place after the removal.
        PutObject(CurIndex, nullptr);
        Delete(CurIndex);
        InsertObject(NewIndex, text, object);
    });
}

// Equality is what the virtual CompareStrings says, so a descendant changes the search by
// overriding that alone. The first match wins.
int TStrings::IndexOf(const std::string& S) const {
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (CompareStrings(Get(i), S) == 0) return i;
    return -1;
}

// The name is what stands before the first separator: with '=', the line "a=b=c" has the name "a"
// and the value "b=c". A line without a separator has no name and is never found.
int TStrings::IndexOfName(const std::string& Name) const {
    for (int i = 0, n = GetCount(); i < n; ++i) {
        std::string line = Get(i);
        auto sep = line.find(FNameValueSeparator);
        if (sep != std::string::npos && CompareStrings(line.substr(0, sep), Name) == 0) return i;
    }
    return -1;
}

// Compares pointers, not contents; a null AObject finds the first line without an object.
int TStrings::IndexOfObject(const TObject* AObject) const {
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (GetObject(i) == AObject) return i;
    return -1;
}

void TStrings::Assign(const TPersistent* Source) {
    if (Source == this) return;  // clearing first would lose every line
    // A null source, or one that is not a string list, is left to the inherited method. The
    // separator, delimiter and quote settings are taken over along with the lines.
    if (auto source = dynamic_cast<const TStrings*>(Source)) {
        WithUpdate(*this, [&] {
            Clear();
            FNameValueSeparator = source->FNameValueSeparator;
            FDelimiter = source->FDelimiter;
            FQuoteChar = source->FQuoteChar;
            FStrictDelimiter = source->FStrictDelimiter;
            AddStrings(source);
        });
        return;
    }
    TPersistent::Assign(Source);
}

std::string TStrings::Names(int Index) const {
    std::string line = Get(Index);
    auto sep = line.find(FNameValueSeparator);
    return sep == std::string::npos ? std::string() : line.substr(0, sep);
}

// Answers an empty string both when the name is missing and when its value is empty; IndexOfName
// tells the two apart.
std::string TStrings::Values(const std::string& Name) const {
    int i = IndexOfName(Name);
    return i >= 0 ? ValueFromIndex(i) : std::string();
}

// Setting an empty value removes the line. Otherwise the first line with this name is replaced, or
// a new one is added when there is none.
void TStrings::SetValues(const std::string& Name, const std::string& Value) {
    int i = IndexOfName(Name);
    if (Value.empty()) {
        if (i >= 0) Delete(i);
        return;
    }
    std::string line = Name + FNameValueSeparator + Value;
    if (i < 0) {
        Add(line);
    } else if (KeepsOrder()) {
        // A sorted list takes no line by index: the new line goes to its place, object kept.
        WithUpdate(*this, [&] {
            TObject* object = GetObject(i);
            PutObject(i, nullptr);
            Delete(i);
            AddObject(line, object);
        });
    } else {
        Put(i, line);
    }
}

std::string TStrings::ValueFromIndex(int Index) const {
    std::string line = Get(Index);
    auto sep = line.find(FNameValueSeparator);
    return sep == std::string::npos ? std::string() : line.substr(sep + 1);
}

// Each line is followed by a break, the last one too. A list with one empty line therefore differs
// from an empty list, and SetText reads the same lines back as long as none of them contains a
// break itself.
std::string TStrings::Text() const {
    std::string result;
    for (int i = 0, n = GetCount(); i < n; ++i) {
        result += Get(i);
        result += sLineBreak;
    }
    return result;
}

void TStrings::SetText(const std::string& Value) {
    WithUpdate(*this, [&] {
        Clear();
        ForEachLine(Value, [&](std::string_view line) { Add(std::string(line)); });
    });
}

std::string TStrings::DelimitedWith(char Delim, char Quote, bool Strict) const {
    int count = GetCount();
    if (count == 1 && Get(0).empty()) return std::string(2, Quote);  // one empty line is not none
    std::string result;
    for (int i = 0; i < count; ++i) {
        std::string line = Get(i);
        // Quotes are needed where reading would otherwise split or misread the line. With a comma
        // and not Strict, the lines "a b" and "c" give "a b",c with quotes around the first one
        // only.
        bool needsQuotes = false;
        for (char c : line) {
            if (c == Quote || c == Delim || c == '\0' || (!Strict && IsBlank(c))) {
                needsQuotes = true;
                break;
            }
        }
        if (i > 0) result += Delim;
        result += needsQuotes ? AnsiQuotedStr(line, Quote) : line;
    }
    return result;
}

// The reverse of DelimitedWith. Unless Strict is set, blanks part items just as the delimiter
// does: a b,c gives three lines, while Strict gives "a b" and "c". Two delimiters in a row enclose
// an empty line.
void TStrings::SetDelimitedWith(const std::string& Value, char Delim, char Quote, bool Strict) {
    WithUpdate(*this, [&] {
        Clear();
        size_t p = 0, n = Value.size();
        auto skipBlanks = [&] {
            if (!Strict)
                while (p < n && IsBlank(Value[p])) ++p;
        };
        skipBlanks();
        while (p < n) {
            std::string item;
            if (Value[p] == Quote) {
                // Moves p behind the closing quote, so delimiters and blanks inside the quotes
                // stay part of the item.
                item = ExtractQuoted(Value, p, Quote);
            } else {
                size_t first = p;
                while (p < n && Value[p] != Delim &&
                       (Strict || static_cast<unsigned char>(Value[p]) > ' '))
                    ++p;
                item = Value.substr(first, p - first);
            }
            Add(item);
            skipBlanks();
            if (p < n && Value[p] == Delim) {
                // The loop ends once p reaches n, so the empty item after a last delimiter has to
                // be added here: "a," gives "a" and "".
                if (p + 1 == n) Add("");  // a delimiter at the very end ends an empty item
                ++p;
                skipBlanks();
            }
        }
    });
}

std::string TStrings::DelimitedText() const {
    return DelimitedWith(FDelimiter, FQuoteChar, FStrictDelimiter);
}

void TStrings::SetDelimitedText(const std::string& Value) {
    SetDelimitedWith(Value, FDelimiter, FQuoteChar, FStrictDelimiter);
}

std::string TStrings::CommaText() const { return DelimitedWith(',', '"', false); }

void TStrings::SetCommaText(const std::string& Value) { SetDelimitedWith(Value, ',', '"', false); }

void TStrings::BeginUpdate() {
    // The hook runs before the count goes up, and in EndUpdate after it has come down. TStringList
    // needs this order, because Changing and Changed fire only while the count is 0.
    if (FUpdateCount == 0) SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate() {
    if (FUpdateCount == 0) return;  // unmatched: nothing is pending
    --FUpdateCount;
    if (FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::LoadFromFile(const std::string& FileName) {
    // Binary mode leaves the line ends as they are in the file; SetText understands all three
    // kinds. The content is read in full before SetText clears the list, so an error while opening
    // or reading leaves the old lines in place.
    std::ifstream in(FileName, std::ios::binary);
    if (!in.is_open())
        throw EFOpenError("Cannot open file \"" + FileName + "\". " + std::strerror(errno));
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw EReadError("Stream read error");
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) content.erase(0, 3);  // UTF-8 mark
    SetText(content);
}

void TStrings::SaveToFile(const std::string& FileName) const {
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    if (!out.is_open())
        throw EFCreateError("Cannot create file \"" + FileName + "\". " + std::strerror(errno));
    std::string content = Text();
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // The stream buffers its output, so a write error may show only on closing; the state is
    // tested after that.
    out.close();
    if (out.fail()) throw EWriteError("Stream write error");
}

void TStrings::SetUpdateState(bool) {}

// The one place that decides whether two lines or names are equal; IndexOf and IndexOfName both go
// through it.
int TStrings::CompareStrings(std::string_view S1, std::string_view S2) const {
    return AnsiCompareText(S1, S2);
}

void TStrings::Error(const std::string& Message) { throw EStringListError(Message); }

void TStrings::IndexError(int Index) {
    Error("List index out of bounds (" + std::to_string(Index) + ")");
}

// ---- TStringList ----

namespace {
const char* const SSortedListError = "Operation not allowed on sorted list";
const char* const SDuplicateString = "String list does not allow duplicates";
}  // namespace

std::pair<size_t, size_t> TStringList::TItems::Locate(size_t Index) const {
    const size_t block = static_cast<size_t>(std::upper_bound(FStarts.begin(), FStarts.end(), Index) - FStarts.begin()) - 1;
    return {block, Index - FStarts[block]};
}

void TStringList::TItems::reserve(size_t Count) {
    // Room is made only while the lines lie in one vector; once there are several blocks,
    // push_back reserves each new one by itself.
    if (FBlocks.size() > 1) return;
    if (FBlocks.empty()) {
        FBlocks.emplace_back();
        FStarts.push_back(0);
    }
    FBlocks.front().reserve(Count);
}

// A list in one block grows in that block without limit, so one that is only appended to stays a
// single vector. Once it has been split, a last block holding Block lines or more is followed by a
// new one.
void TStringList::TItems::push_back(TStringItem Item) {
    if (FBlocks.empty()) {
        FBlocks.emplace_back();
        FStarts.push_back(0);
    } else if (FBlocks.size() > 1 && FBlocks.back().size() >= Block) {
        FBlocks.emplace_back().reserve(Block);
        // FSize is not yet raised here, so it is the index the new block begins with.
        FStarts.push_back(FSize);
    }
    FBlocks.back().push_back(std::move(Item));
    ++FSize;
}

// Expects exactly one block and cuts it into pieces of Block lines, the last perhaps shorter. The
// lines are moved and their number does not change, so FSize stays as it is.
void TStringList::TItems::SplitIntoBlocks() {
    std::vector<TStringItem> all;
    all.swap(FBlocks.front());
    FBlocks.clear();
    FStarts.clear();
    for (size_t from = 0; from < all.size(); from += Block) {
        const size_t to = std::min(from + Block, all.size());
        FBlocks.emplace_back(std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(from)),
                             std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(to)));
        FStarts.push_back(from);
    }
}

void TStringList::TItems::insert(size_t Index, TStringItem Item) {
    if (Index >= FSize) {
        push_back(std::move(Item));
        return;
    }
    if (FBlocks.size() == 1) {
        std::vector<TStringItem>& lines = FBlocks.front();
        // One vector is kept while it is short enough to shift cheaply. From 2 * Block lines on it
        // is split, so that an insertion moves the lines of one block and not the whole tail of
        // the list.
        if (lines.size() < 2 * Block) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(Index), std::move(Item));
            ++FSize;
            return;
        }
        SplitIntoBlocks();
    }
    const auto [block, at] = Locate(Index);
    std::vector<TStringItem>& lines = FBlocks[block];
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(Item));
    ++FSize;
    // The lines of the later blocks have each moved on by one, so their starts must follow or
    // Locate would answer wrongly.
    for (size_t b = block + 1; b < FStarts.size(); ++b) ++FStarts[b];
    if (lines.size() > 2 * Block) {
        // Split in two halves: the next lines put here move half as many.
        std::vector<TStringItem> tail(std::make_move_iterator(lines.begin() + Block), std::make_move_iterator(lines.end()));
        // The block is shortened before the new one goes into FBlocks, as that insertion may move
        // the blocks and leave the reference lines dangling. Of 2 * Block + 1 lines, Block stay
        // and Block + 1 go to the new block.
        lines.erase(lines.begin() + Block, lines.end());
        FBlocks.insert(FBlocks.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(tail));
        FStarts.insert(FStarts.begin() + static_cast<std::ptrdiff_t>(block) + 1, FStarts[block] + Block);
    }
}

void TStringList::TItems::erase(size_t Index) {
    if (FBlocks.size() == 1) {
        std::vector<TStringItem>& lines = FBlocks.front();
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(Index));
        --FSize;
        return;
    }
    const auto [block, at] = Locate(Index);
    std::vector<TStringItem>& lines = FBlocks[block];
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
    --FSize;
    for (size_t b = block + 1; b < FStarts.size(); ++b) --FStarts[b];
    // An emptied block is removed together with its start, so FBlocks and FStarts keep the same
    // length and no two blocks share a start.
    if (lines.empty()) {
        FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(block));
        FStarts.erase(FStarts.begin() + static_cast<std::ptrdiff_t>(block));
    }
}

// Hands over the lines in order and leaves the container empty. A single block is swapped out
// whole; several are joined by moving line after line.
std::vector<TStringList::TStringItem> TStringList::TItems::take() {
    std::vector<TStringItem> all;
    if (FBlocks.size() == 1) {
        all.swap(FBlocks.front());
    } else {
        all.reserve(FSize);
        for (auto& lines : FBlocks)
            for (auto& item : lines) all.push_back(std::move(item));
    }
    FBlocks.clear();
    FStarts.clear();
    FSize = 0;
    return all;
}

TStringList::~TStringList() {
    // No event may reach a handler while the list is being destroyed.
    OnChange = nullptr;
    OnChanging = nullptr;
    if (!FOwnsObjects) return;
    std::vector<TStringItem> items = FList.take();
    for (auto& item : items) delete item.FObject;  // ownership code: the list owns its objects
}

void TStringList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= GetCount()) IndexError(Index);
}

std::string TStringList::Get(int Index) const {
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].FString;
}

// Spares the copy that Get makes. The reference holds only until the list is next changed.
const std::string& TStringList::LineRef(int Index) const {
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].FString;
}

TObject* TStringList::GetObject(int Index) const {
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].FObject;
}

void TStringList::Put(int Index, const std::string& S) {
    // A new text could belong in another place, so a sorted list refuses it. The line's object
    // stays as it was.
    if (FSorted) Error(SSortedListError);
    CheckIndex(Index);
    Changing();
    FList[static_cast<size_t>(Index)].FString = S;
    Changed();
}

// Allowed on a sorted list too, since objects play no part in the order. The object replaced is
// not freed even when the list owns its objects; TStrings::SetValues relies on this when it moves
// an object to a new line.
void TStringList::PutObject(int Index, TObject* AObject) {
    CheckIndex(Index);
    Changing();
    FList[static_cast<size_t>(Index)].FObject = AObject;
    Changed();
}

// Insert leads to InsertObject here, while in TStrings InsertObject leads to Insert. Both must
// stay overridden together, or the two would call each other without end; the same holds for Add
// and AddObject.
void TStringList::Insert(int Index, const std::string& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(int Index, const std::string& S, TObject* AObject) {
    if (FSorted) Error(SSortedListError);
    if (Index < 0 || Index > GetCount()) IndexError(Index);
    InsertItem(Index, S, AObject);
}

// Does not check the index or the sorted flag. AddObject needs it so, because it puts lines into
// the middle of a sorted list at the place Find gave.
void TStringList::InsertItem(int Index, const std::string& S, TObject* AObject) {
    Changing();
    FList.insert(static_cast<size_t>(Index), TStringItem{S, AObject});
    Changed();
}

void TStringList::Delete(int Index) {
    CheckIndex(Index);
    Changing();
    TObject* object = FList[static_cast<size_t>(Index)].FObject;
    FList.erase(static_cast<size_t>(Index));
    if (FOwnsObjects) delete object;  // freed once the line is gone
    Changed();
}

void TStringList::Clear() {
    // An empty list returns without raising any event.
    if (FList.empty()) return;
    Changing();
    std::vector<TStringItem> items = FList.take();
    // The list is already empty when the objects go, first line first.
    if (FOwnsObjects)
        for (auto& item : items) delete item.FObject;
    Changed();
}

int TStringList::Add(const std::string& S) { return AddObject(S, nullptr); }

int TStringList::AddObject(const std::string& S, TObject* AObject) {
    int result = GetCount();
    // Find sets result to the line's place even when it answers false, so the new line goes in
    // where the order wants it. An unsorted list skips the search: the line goes to the end and
    // FDuplicates is not looked at.
    if (FSorted && Find(S, result)) {
        switch (FDuplicates) {
            // The answer is the index of the line already there; AObject is not stored and remains
            // the caller's.
            case dupIgnore: return result;
            case dupError: Error(SDuplicateString);
            case dupAccept: break;
        }
    }
    InsertItem(result, S, AObject);
    return result;
}

void TStringList::AddStrings(const TStrings* Strings) {
    auto* list = dynamic_cast<const TStringList*>(Strings);
    // A sorted list needs a place found for each line, and another kind of source can be read only
    // through its virtual methods; both take the general way, which also handles null.
    if (!list || FSorted) {
        TStrings::AddStrings(Strings);
        return;
    }
    // line for line as TStrings does it, without the copies its Get and Add make on the way
    WithUpdate(*this, [&] {
        size_t count = list->FList.size();  // fixed first: the source may be this list
        FList.reserve(FList.size() + count);
        for (size_t i = 0; i < count; ++i) FList.push_back(list->FList[i]);
    });
}

void TStringList::SetText(const std::string& Value) {
    if (FSorted) {
        TStrings::SetText(Value);  // each line goes to its place
        return;
    }
    WithUpdate(*this, [&] {
        Clear();
        // room for the lines guessed from the first ones: a long list then does not move its
        // lines again and again into ever larger fresh memory
        constexpr size_t Sample = 64;
        size_t sampled = 0;
        ForEachLine(Value, [&](std::string_view line) {
            FList.push_back(TStringItem{std::string(line), nullptr});
            if (FList.size() == Sample) {
                sampled = static_cast<size_t>(line.data() + line.size() - Value.data());
                // The bytes used by the first 64 lines give an average length, and an eighth is
                // added for safety. If 64 lines take 1280 bytes of a 64000-byte text, that is 20 a
                // line, so 3200 lines and a guess of 3600; the limit of 4000 leaves it alone and
                // room is made for 3664. The max keeps the divisor from being 0 when the first
                // lines are empty.
                const size_t guess = Value.size() / std::max<size_t>(sampled / Sample, 1) * 9 / 8;
                // a few short lines first may not stand for the rest: kept near the text's size
                FList.reserve(std::min(guess, Value.size() / 16) + Sample);
            }
        });
    });
}

// Swaps text and object together, without checks or events; Exchange and QuickSort bring those
// themselves.
void TStringList::ExchangeItems(int Index1, int Index2) {
    std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
}

void TStringList::Exchange(int Index1, int Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    // Equal indexes change nothing, so they are accepted even on a sorted list and raise no event.
    if (Index1 == Index2) return;
    if (FSorted) Error(SSortedListError);
    Changing();
    ExchangeItems(Index1, Index2);
    Changed();
}

void TStringList::Move(int CurIndex, int NewIndex) {
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    if (CurIndex == NewIndex) return;
    if (FSorted) Error(SSortedListError);
    Changing();
    // Works on the container itself and not through Delete, so an owned object travels with its
    // line and is not freed.
    TStringItem item = std::move(FList[static_cast<size_t>(CurIndex)]);
    FList.erase(static_cast<size_t>(CurIndex));
    FList.insert(static_cast<size_t>(NewIndex), std::move(item));
    Changed();
}

// Looks at line after line when unsorted and by binary search when sorted. Where a sorted list
// accepts duplicates, both ways answer the first equal line.
int TStringList::IndexOf(const std::string& S) const {
    if (!FSorted) {
        const size_t at = FList.IndexWhere([&](const TStringItem& Item) { return CompareStrings(Item.FString, S) == 0; });
        return at == TItems::npos ? -1 : static_cast<int>(at);
    }
    int index = 0;
    return Find(S, index) ? index : -1;
}

// Goes through the lines in order even when the list is sorted, and compares names as views to
// avoid copying each line.
int TStringList::IndexOfName(const std::string& Name) const {
    const char separator = NameValueSeparator();
    const size_t at = FList.IndexWhere([&](const TStringItem& Item) {
        std::string_view line = Item.FString;
        auto sep = line.find(separator);
        return sep != std::string_view::npos && CompareStrings(line.substr(0, sep), Name) == 0;
    });
    return at == TItems::npos ? -1 : static_cast<int>(at);
}

// The lines must already be in CompareStrings order. Index becomes the place of the line found, or
// the place where S belongs: in a, c, e the search for d ends with false and Index 2.
bool TStringList::Find(const std::string& S, int& Index) const {
    bool found = false;
    int low = 0, high = GetCount() - 1;
    while (low <= high) {
        int mid = (low + high) / 2;
        int c = CompareStrings(FList[static_cast<size_t>(mid)].FString, S);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0) {
                found = true;
                // With high now at mid - 1, this ends the loop with Index on mid. When duplicates
                // are accepted, low is left alone and the search goes on to the left until Index
                // is the first equal line.
                if (FDuplicates != dupAccept) low = mid;  // any equal line will do
            }
        }
    }
    Index = low;
    return found;
}

void TStringList::QuickSort(int L, int R, const TStringListSortCompare& Compare) {
    // Middle pivot, as the lists have always sorted; the scans stay inside [L, R] even when
    // Compare is not a consistent order.
    int i;
    do {
        i = L;
        // The pivot is known by its position, because Compare is given indexes and not lines.
        // Compare may read the list but must not change it.
        int j = R, p = (L + R) / 2;
        do {
            while (i < R && Compare(this, i, p) < 0) ++i;
            while (j > L && Compare(this, j, p) > 0) --j;
            if (i <= j) {
                if (i != j) ExchangeItems(i, j);
                // When the swap has moved the pivot line, p follows it; otherwise the scans would
                // go on comparing with a different line.
                if (p == i) {
                    p = j;
                } else if (p == j) {
                    p = i;
                }
                ++i;
                --j;
            }
        } while (i <= j);
        if (L < j) QuickSort(L, j, Compare);
        L = i;
    } while (i < R);
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
    // A sorted list is left as it is, since another order would break the binary search in Find.
    if (FSorted || GetCount() <= 1 || !Compare) return;
    Changing();
    QuickSort(0, GetCount() - 1, Compare);
    Changed();
}

void TStringList::Sort() {
    CustomSort([](TStringList* list, int a, int b) {
        return list->CompareStrings(list->FList[static_cast<size_t>(a)].FString,
                                    list->FList[static_cast<size_t>(b)].FString);
    });
}

void TStringList::SetSorted(bool Value) {
    if (FSorted == Value) return;
    // Sorted before the flag is set, because CustomSort does nothing on a list already marked as
    // sorted. Switching the flag off leaves the lines where they are.
    if (Value) Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
    if (FCaseSensitive == Value) return;
    FCaseSensitive = Value;
    // The comparison has changed, so the old order may no longer suit Find and the lines are
    // sorted anew.
    if (FSorted) {
        FSorted = false;  // Sort leaves a sorted list alone
        SetSorted(true);
    }
}

// Silent while an update is open; EndUpdate then brings the one call for the whole group through
// SetUpdateState.
void TStringList::Changed() {
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
    if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::SetUpdateState(bool Updating) {
    if (Updating) {
        Changing();
    } else {
        Changed();
    }
}

// Sorting, Find, IndexOf and IndexOfName share this comparison, so the order of the lines and the
// search in them agree.
int TStringList::CompareStrings(std::string_view S1, std::string_view S2) const {
    return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

}  // namespace rtl
