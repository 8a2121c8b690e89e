// The patient selection dialog's rules without windows: the identifier tests, the source types
// and their list layout, the key of the loaded list, the start text of a page, the alias mark,
// and the visit a chosen patient's list line seeds.
#pragma once

#include <cstdint>
#include <string>

namespace zelt {

// Source types, the tags of the options form's buttons.
inline constexpr int TAG_SRC_DFLT = 11;
inline constexpr int TAG_SRC_PROV = 12;
inline constexpr int TAG_SRC_TEAM = 13;
inline constexpr int TAG_SRC_SPEC = 14;
inline constexpr int TAG_SRC_CLIN = 16;
inline constexpr int TAG_SRC_WARD = 17;
inline constexpr int TAG_SRC_PCMM = 18;
inline constexpr int TAG_SRC_ALL = 19;

// 4 digits, or a letter and 4 digits.
bool IsLast5(const std::string& x);
// 9 digits, 9 digits and "P", or either with dashes after the third and fifth digit.
bool IsFullSSN(const std::string& x);

// "Provider", "Team", ... for the types that need a source picked; '' for the others.
std::string SourceWord(int SrcType);
// The three prompt lines put above the patients while no source is picked.
inline const std::string PromptSeparator = "^" + std::string(76, '_');

struct TPtListLayout {
    std::string Pieces;
    std::string TabPositions;
};
// How the patient box shows the lines of a source; DfltSrc and DfltSrcType are the default's.
TPtListLayout PtListLayout(int SrcType, const std::string& DfltSrc, const std::string& DfltSrcType);

// type ^ IEN, and for a clinic ^ the date range ID; '' when a clinic has no range yet.
std::string TopListKey(int SrcType, int64_t IEN, const std::string& RangeID);

// The start text of a page of all patients: after long-list lines, the last line's DFN ^ the
// text (less its last character going up); a text cut before " -- ALIAS".
std::string PagingStart(const std::string& StartFrom, int Direction, bool HasLongLines,
                        const std::string& LastLine);
inline constexpr const char* AliasMark = " -- ALIAS";
// A line of all patients found under another name (piece 2 not piece 6) gets the mark.
std::string MarkAlias(const std::string& Line);

// The visit a chosen line seeds: the clinic and appointment of clinic lists, the default's
// clinic lines and a combination's clinic lines; none for other lines.
struct TVisitSeed {
    bool Found = false;
    int Location = 0;
    double DateTime = 0;
};
TVisitSeed SeedFromListLine(int SrcType, int64_t ClinicIEN, char DfltListSrc,
                            const std::string& DfltSrc, const std::string& Line);

}  // namespace zelt
