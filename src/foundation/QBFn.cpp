#include "foundation/QBFn.h"

#include <climits>

namespace zelt {

namespace {

// --- UTF-8 ---------------------------------------------------------------------------------------

struct TUtf8Char {
    char32_t Code;   // U+FFFD for a byte that starts no valid sequence
    size_t Length;   // bytes taken, at least 1
    bool Valid;
};

TUtf8Char DecodeUtf8(std::string_view s, size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {b0, 1, true};
    size_t need;
    char32_t code;
    char32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF) { need = 1; code = b0 & 0x1F; min = 0x80; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) { need = 2; code = b0 & 0x0F; min = 0x800; }
    else if (b0 >= 0xF0 && b0 <= 0xF4) { need = 3; code = b0 & 0x07; min = 0x10000; }
    else return {0xFFFD, 1, false};
    if (i + need >= s.size()) return {0xFFFD, 1, false};
    for (size_t k = 1; k <= need; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return {0xFFFD, 1, false};
        code = (code << 6) | (b & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {0xFFFD, 1, false};
    return {code, need + 1, true};
}

inline bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
inline bool IsAsciiLetter(char c) { return IsAsciiUpper(c) || IsAsciiLower(c); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline char FoldAscii(char c) { return IsAsciiLower(c) ? static_cast<char>(c - 32) : c; }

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
    if (!NewPiece.empty() && NewPiece.data() >= x.data() && NewPiece.data() < x.data() + x.size()) {
        aliasCopy.assign(NewPiece);
        NewPiece = aliasCopy;
    }
    const size_t nul = x.find('\0');
    if (nul != std::string::npos) x.resize(nul);

    const char* begin = x.data();
    const char* end = begin + x.size();
    const char* start = begin;
    const char* stop = NextDelim(start, end, Delim);
    int i = 1;
    while (i < PieceNum && stop < end) {
        ++i;
        start = stop + 1;
        stop = NextDelim(start, end, Delim);
    }
    if (i < PieceNum) {
        x.append(static_cast<size_t>(PieceNum - i), Delim);
        x.append(NewPiece);
        return;
    }
    x.replace(static_cast<size_t>(start - begin), static_cast<size_t>(stop - start), NewPiece);
}

void SetPieces(std::string& x, char Delim, const std::vector<int>& PieceNums,
               std::string_view FromString) {
    for (int n : PieceNums) SetPiece(x, Delim, n, Piece(FromString, Delim, n));
}

int ComparePieces(std::string_view P1, std::string_view P2, const std::vector<int>& PieceNums,
                  char Delim, bool CaseInsensitive) {
    for (int n : PieceNums) {
        const std::string a = Piece(P1, Delim, n);
        const std::string b = Piece(P2, Delim, n);
        const size_t common = a.size() < b.size() ? a.size() : b.size();
        for (size_t k = 0; k < common; ++k) {
            char ca = a[k], cb = b[k];
            if (CaseInsensitive) { ca = FoldAscii(ca); cb = FoldAscii(cb); }
            if (ca != cb)
                return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb) ? -1 : 1;
        }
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
        p += Delim.size();
    }
    return count;
}

// --- Names --------------------------------------------------------------------------------------

std::string MixedCase(std::string_view x) {
    auto isSeparator = [](char c) {
        return c == ' ' || c == ',' || c == '-' || c == '.' || c == '/' || c == '[' || c == '^';
    };
    std::string result(x);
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
        {"Ii", "II"}, {"Iii", "III"}, {"Iv", "IV"}, {"Vi", "VI"}, {"Vii", "VII"},
        {"Viii", "VIII"}, {"Ix", "IX"}, {"-Qz", "-QZ"},
    };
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
    if (APos < 1) return U'\0';
    size_t i = 0;
    for (int n = 1; i < x.size(); ++n) {
        const TUtf8Char c = DecodeUtf8(x, i);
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

bool ContainsUpCarretChar(std::string_view x) { return x.find('^') != std::string_view::npos; }

std::string ReverseStr(std::string_view x) {
    std::string result(x.size(), '\0');
    size_t out = x.size();
    for (size_t i = 0; i < x.size();) {
        const size_t len = DecodeUtf8(x, i).Length;
        out -= len;
        result.replace(out, len, x.substr(i, len));
        i += len;
    }
    return result;
}

int ExtractInteger(std::string_view x) {
    size_t i = 0;
    while (i < x.size() && !IsDigit(x[i])) ++i;
    if (i == x.size()) return 0;
    long long value = 0;
    for (; i < x.size() && IsDigit(x[i]); ++i) {
        value = value * 10 + (x[i] - '0');
        if (value > INT_MAX) return 0;
    }
    return static_cast<int>(value);
}

std::string ValidFileName(std::string_view InitialFileName) {
    std::string result;
    result.reserve(InitialFileName.size());
    for (char c : InitialFileName)
        if (IsAsciiLetter(c) || IsDigit(c) || c == ' ') result += c;
    return result;
}

std::string FilteredString(std::string_view x, int ATabWidth) {
    // A width below one would divide by zero; such a tab becomes one blank.
    const size_t tabWidth = ATabWidth < 1 ? 1 : static_cast<size_t>(ATabWidth);
    std::string result;
    result.reserve(x.size());
    size_t outChars = 0;  // the tab stops count characters, not bytes
    for (size_t i = 0; i < x.size();) {
        const TUtf8Char c = DecodeUtf8(x, i);
        if (!c.Valid) {
            result += '?';
            ++outChars;
        } else if (c.Code == 9) {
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
    if (!result.empty() && result.back() == ' ') {
        const size_t last = result.find_last_not_of(' ');
        result.resize(last == std::string::npos ? 0 : last + 1);
        result += ' ';
    }
    return result;
}

}  // namespace zelt
