#include "foundation/QZUtils.h"

namespace zelt {

namespace {

// The first Delim at or after q, or the end of the text (end, or the first NUL, which ends it).
inline const char* NextDelim(const char* q, const char* end, char Delim) {
    while (q < end && *q != '\0' && *q != Delim) ++q;
    return q;
}

inline bool IsDelimAt(const char* q, const char* end) { return q < end && *q != '\0'; }

}  // namespace

std::string Piece(std::string_view S, char Delim, int PieceNum) {
    const char* end = S.data() + S.size();
    const char* start = S.data();
    const char* stop = NextDelim(start, end, Delim);
    for (int i = 1; i < PieceNum; ++i) {
        if (!IsDelimAt(stop, end)) return {};
        start = stop + 1;
        stop = NextDelim(start, end, Delim);
    }
    return std::string(start, stop);
}

std::string Pieces(std::string_view S, char Delim, int FirstNum, int LastNum) {
    if (LastNum < FirstNum) return {};
    std::string result;
    long long n = FirstNum;
    // Piece numbers of 0 and below each give piece 1 again.
    if (n < 1) {
        const std::string first = Piece(S, Delim, 1);
        for (; n < 1 && n <= LastNum; ++n) {
            result += first;
            if (n < LastNum) result += Delim;
        }
        if (n > LastNum) return result;
    }
    // Pieces n..LastNum lie side by side in S: copy that span, then pad for the missing ones.
    const char* end = S.data() + S.size();
    const char* start = S.data();
    const char* stop = NextDelim(start, end, Delim);
    for (long long i = 1; i < n; ++i) {
        if (!IsDelimAt(stop, end)) {
            result.append(static_cast<size_t>(LastNum - n), Delim);
            return result;
        }
        start = stop + 1;
        stop = NextDelim(start, end, Delim);
    }
    long long last = n;
    while (last < LastNum && IsDelimAt(stop, end)) {
        stop = NextDelim(stop + 1, end, Delim);
        ++last;
    }
    result.append(start, stop);
    result.append(static_cast<size_t>(LastNum - last), Delim);
    return result;
}

namespace detail {

void FreeLineObjectsForwards(rtl::TStrings* List) {
    for (int i = 0; i < List->Count(); ++i) {
        rtl::TObject* object = List->Objects(i);
        List->SetObjects(i, nullptr);  // a list that owns its objects must not free it again
        delete object;                 // ownership code: the caller hands over the objects
    }
}

}  // namespace detail

}  // namespace zelt
