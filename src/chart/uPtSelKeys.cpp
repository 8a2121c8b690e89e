// The patient selection dialog's rules without windows.
#include "chart/uPtSelKeys.h"

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool DigitsIn(const std::string& x, size_t From, size_t Count) {
    if (x.size() < From + Count) return false;
    for (size_t i = From; i < From + Count; ++i)
        if (!IsDigit(x[i])) return false;
    return true;
}

bool NineDigitsAnd(const std::string& x, bool WithP) {
    if (!DigitsIn(x, 0, 9)) return false;
    return !WithP || x[9] == 'P' || x[9] == 'p';
}

int IntOf(const std::string& Text) {
    if (Text.empty() || Text.size() > 9) return 0;
    for (char c : Text)
        if (!IsDigit(c)) return 0;
    return std::stoi(Text);
}

}  // namespace

bool IsLast5(const std::string& x) {
    if (x.size() == 4) return DigitsIn(x, 0, 4);
    if (x.size() == 5) return IsLetter(x[0]) && DigitsIn(x, 1, 4);
    return false;
}

bool IsFullSSN(const std::string& x) {
    switch (x.size()) {
        case 9: return NineDigitsAnd(x, false);
        case 10: return NineDigitsAnd(x, true);
        case 11:
        case 12: {
            if (x[3] != '-' || x[6] != '-') return false;
            std::string bare = x.substr(0, 3) + x.substr(4, 2) + x.substr(7);
            return NineDigitsAnd(bare, x.size() == 12);
        }
        default: return false;
    }
}

std::string SourceWord(int SrcType) {
    switch (SrcType) {
        case TAG_SRC_PROV: return "Provider";
        case TAG_SRC_TEAM: return "Team";
        case TAG_SRC_SPEC: return "Specialty";
        case TAG_SRC_CLIN: return "Clinic";
        case TAG_SRC_WARD: return "Ward";
        case TAG_SRC_PCMM: return "Tqwz Team";
        default: return {};
    }
}

TPtListLayout PtListLayout(int SrcType, const std::string& DfltSrc, const std::string& DfltSrcType) {
    const bool dflt = SrcType == TAG_SRC_DFLT;
    if (dflt && DfltSrc == "Combination") return {"2,3,4,5,9", "20,28,35,45"};
    if (SrcType == TAG_SRC_WARD || (dflt && DfltSrcType == "Ward")) return {"2,3", "35"};
    if (SrcType == TAG_SRC_CLIN || (dflt && DfltSrcType.find("Clinic") != std::string::npos))
        return {"2,3,9", "24,45"};
    return {"2,3", "20,28"};
}

std::string TopListKey(int SrcType, int64_t IEN, const std::string& RangeID) {
    std::string key = std::to_string(SrcType) + "^" + std::to_string(IEN);
    if (SrcType != TAG_SRC_CLIN) return key;
    if (RangeID.empty()) return {};
    return key + "^" + RangeID;
}

std::string PagingStart(const std::string& StartFrom, int Direction, bool HasLongLines,
                        const std::string& LastLine) {
    std::string start = StartFrom;
    if (HasLongLines) {
        start = Piece(LastLine, '^', 1) + "^" + start;
        if (Direction < 0 && !start.empty()) start.pop_back();
    }
    size_t alias = start.find(AliasMark);
    if (alias != std::string::npos) start.erase(alias);
    return start;
}

std::string MarkAlias(const std::string& Line) {
    std::string name = Piece(Line, '^', 2);
    if (rtl::UpperCase(name) == rtl::UpperCase(Piece(Line, '^', 6))) return Line;
    std::string marked = Line;
    SetPiece(marked, '^', 2, name + AliasMark);
    return marked;
}

TVisitSeed SeedFromListLine(int SrcType, int64_t ClinicIEN, char DfltListSrc,
                            const std::string& DfltSrc, const std::string& Line) {
    TVisitSeed seed;
    if (Line.empty()) return seed;
    auto dated = [&](int Location, int DatePiece) {
        const std::string when = Piece(Line, '^', DatePiece);
        if (!IsWQDateTime(when)) return false;
        try {
            seed = {true, Location, MakeWQDateTime(when)};
        } catch (const rtl::EConvertError&) {
            return false;   // of the form, yet no number ("3140101.1x")
        }
        return true;
    };
    if (SrcType == TAG_SRC_CLIN && ClinicIEN > 0 && dated(static_cast<int>(ClinicIEN), 4)) return seed;
    if (SrcType == TAG_SRC_DFLT && DfltListSrc == 'C' && dated(IntOf(Piece(Line, '^', 10)), 4))
        return seed;
    if (SrcType == TAG_SRC_DFLT && DfltSrc == "Combination" &&
        Piece(Line, '^', 3).rfind("Cl", 0) == 0 && dated(IntOf(Piece(Line, '^', 7)), 8))
        return seed;
    return {};
}

}  // namespace zelt
