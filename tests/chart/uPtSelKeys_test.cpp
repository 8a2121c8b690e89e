// The selection dialog's rules: identifier tests, list layouts, the loaded list's key, page start
// texts, the alias mark and the visit a chosen line seeds.
#include <gtest/gtest.h>

#include "chart/uPtSelKeys.h"
#include "foundation/QBFn.h"

namespace zelt {
namespace {

struct IdCase {
    const char* text;
    bool last5;
    bool fullSSN;
};

TEST(PtSelKeys, TellsLastFourFromFullIdentifiers) {
    // The short form is four digits with at most one letter in front, so "x1234" passes while
    // "12345" and "1x234" fail. The full form is nine digits, run together or dashed 3-2-4, with
    // an optional P in either case at the end: "123-45-6789P" passes, "123-456-789" and
    // "123456789X" do not.
    const IdCase cases[] = {
        {"1234", true, false},          {"x1234", true, false},       {"Z0000", true, false},
        {"12345", false, false},        {"x123", false, false},       {"1x234", false, false},
        {"!1234", false, false},        {"123", false, false},        {"", false, false},
        {"123456789", false, true},     {"123456789P", false, true},  {"123456789p", false, true},
        {"123456789X", false, false},   {"12345678x", false, false},  {"123-45-6789", false, true},
        {"123-45-6789P", false, true},  {"123-456-789", false, false}, {"123-45-678x", false, false},
        {"1234-5-6789", false, false},  {"123-45-6789Q", false, false}, {"1234567890123", false, false},
        {"12345678", false, false},
    };
    for (const IdCase& c : cases) {
        EXPECT_EQ(IsLast5(c.text), c.last5) << c.text;
        EXPECT_EQ(IsFullSSN(c.text), c.fullSSN) << c.text;
    }
}

TEST(PtSelKeys, ChoosesTheLayoutBySourceAndDefault) {
    struct Case {
        int type;
        const char *dflt, *dfltType, *pieces, *tabs;
    };
    // The default source takes its layout from the default's type: "Ward" gives the same tab as
    // TAG_SRC_WARD, and "Clinic for Today" the same pieces and tabs as TAG_SRC_CLIN. "Team" has no
    // layout of its own here and gets "2,3" with "20,28".
    const Case cases[] = {
        {TAG_SRC_PROV, "", "", "2,3", "20,28"},
        {TAG_SRC_ALL, "", "", "2,3", "20,28"},
        {TAG_SRC_WARD, "", "", "2,3", "35"},
        {TAG_SRC_CLIN, "", "", "2,3,9", "24,45"},
        {TAG_SRC_DFLT, "3 NORTH", "Ward", "2,3", "35"},
        {TAG_SRC_DFLT, "CARDIOLOGY", "Clinic for Today", "2,3,9", "24,45"},
        {TAG_SRC_DFLT, "Combination", "Combination", "2,3,4,5,9", "20,28,35,45"},
        {TAG_SRC_DFLT, "MEDICINE A", "Team", "2,3", "20,28"},
        // the default's type only counts for the default
        {TAG_SRC_TEAM, "3 NORTH", "Ward", "2,3", "20,28"},
    };
    for (const Case& c : cases) {
        TPtListLayout layout = PtListLayout(c.type, c.dflt, c.dfltType);
        EXPECT_EQ(layout.Pieces, c.pieces) << c.type << " " << c.dfltType;
        EXPECT_EQ(layout.TabPositions, c.tabs) << c.type << " " << c.dfltType;
    }
}

TEST(PtSelKeys, NamesTheSourcesThatNeedAChoice) {
    EXPECT_EQ(SourceWord(TAG_SRC_PROV), "Provider");
    EXPECT_EQ(SourceWord(TAG_SRC_TEAM), "Team");
    EXPECT_EQ(SourceWord(TAG_SRC_SPEC), "Specialty");
    EXPECT_EQ(SourceWord(TAG_SRC_CLIN), "Clinic");
    EXPECT_EQ(SourceWord(TAG_SRC_WARD), "Ward");
    EXPECT_EQ(SourceWord(TAG_SRC_PCMM), "Tqwz Team");
    EXPECT_EQ(SourceWord(TAG_SRC_DFLT), "");
    EXPECT_EQ(SourceWord(TAG_SRC_ALL), "");
    EXPECT_EQ(PromptSeparator.size(), 77u);
}

TEST(PtSelKeys, KeysAClinicListByItsRange) {
    EXPECT_EQ(TopListKey(TAG_SRC_WARD, 11, ""), "17^11");
    // A range handed in with a ward is dropped; the clinic key below carries it as a third piece.
    EXPECT_EQ(TopListKey(TAG_SRC_WARD, 11, "T;T+7"), "17^11");
    EXPECT_EQ(TopListKey(TAG_SRC_ALL, 0, ""), "19^0");
    EXPECT_EQ(TopListKey(TAG_SRC_CLIN, 31, "T;T+7"), "16^31^T;T+7");
    EXPECT_EQ(TopListKey(TAG_SRC_CLIN, 31, ""), "");   // no range: nothing loads
}

TEST(PtSelKeys, StartsPagesAfterTheLastLineAndWithoutTheAliasMark) {
    struct Case {
        const char* start;
        int direction;
        bool longLines;
        const char *last, *want;
    };
    // With long lines the start is prefixed by the first piece of the last line, so "5^X"
    // contributes only "5". Going back (-1) then takes one character off the end: "100012^SMITH"
    // becomes "100012^SMIT", and with an empty start "5^" becomes "5". Without long lines the
    // direction changes nothing. The alias mark is cut in both modes.
    const Case cases[] = {
        {"SMITH", 1, false, "", "SMITH"},
        {"SMITH", -1, false, "", "SMITH"},
        {"SMITH", 1, true, "100012^IVERSEN,KAJ", "100012^SMITH"},
        {"SMITH", -1, true, "100012^IVERSEN,KAJ", "100012^SMIT"},
        {"IVERSON,KAJ -- ALIAS", 1, false, "", "IVERSON,KAJ"},
        {"IVERSON,KAJ -- ALIAS", 1, true, "100012^IVERSON,KAJ -- ALIAS", "100012^IVERSON,KAJ"},
        {"", -1, true, "5^X", "5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PagingStart(c.start, c.direction, c.longLines, c.last), c.want)
            << c.start << " " << c.direction;
}

TEST(PtSelKeys, MarksPatientsFoundUnderAnotherName) {
    // Piece 2 is the name shown and piece 6 the other name. They differ here, so the mark goes
    // onto the end of piece 2 and the later pieces keep their positions.
    EXPECT_EQ(MarkAlias("100012^IVERSON,KAJ^^^^IVERSEN,KAJ"),
              "100012^IVERSON,KAJ -- ALIAS^^^^IVERSEN,KAJ");
    // Names that differ only in case count as the same, so the line comes back unchanged.
    EXPECT_EQ(MarkAlias("100012^Iversen,Kaj^^^^IVERSEN,KAJ"), "100012^Iversen,Kaj^^^^IVERSEN,KAJ");
}

TEST(PtSelKeys, SeedsTheVisitOnlyFromAClinicLine) {
    // The date and time sit in piece 4 here and in dfltClinic, but in piece 8 of combination. The
    // clinic comes from the caller for this line, from piece 10 of dfltClinic (31) and from piece
    // 7 of combination (32).
    const std::string clinicLine = "100002^ASHFORD,MYRA^Mar 04 09:30^3261225.093";
    const std::string dfltClinic = "100002^ASHFORD,MYRA^x^3261225.093^^^^^^31";
    const std::string combination = "100002^ASHFORD,MYRA^Cl CARDIO^^^^32^3261225.1";
    struct Case {
        int type;
        int64_t clinic;
        char dfltSrc;
        const char* dflt;
        std::string line;
        bool found;
        int location;
        double when;
    };
    // The date must read as a number to its end: "3261225.1x" seeds nothing. A clinic that is no
    // number is milder, since "xx" still gives a found visit with location 0. Of the two
    // combination lines, the one with "Cl" in piece 3 seeds a visit and the one with "Wd" does
    // not.
    const Case cases[] = {
        {TAG_SRC_CLIN, 31, 'W', "", clinicLine, true, 31, 3261225.093},
        {TAG_SRC_CLIN, 0, 'W', "", clinicLine, false, 0, 0},
        {TAG_SRC_CLIN, 31, 'W', "", "100002^ASHFORD,MYRA^Mar 04^", false, 0, 0},
        {TAG_SRC_CLIN, 31, 'W', "", "100002^A^b^3261225.1x", false, 0, 0},
        {TAG_SRC_DFLT, 0, 'C', "CARDIOLOGY", dfltClinic, true, 31, 3261225.093},
        {TAG_SRC_DFLT, 0, 'C', "CARDIOLOGY", "100002^A^x^3261225.093^^^^^^xx", true, 0, 3261225.093},
        {TAG_SRC_DFLT, 0, 'W', "3 NORTH", dfltClinic, false, 0, 0},
        {TAG_SRC_DFLT, 0, 'M', "Combination", combination, true, 32, 3261225.1},
        {TAG_SRC_DFLT, 0, 'M', "Combination", "100002^A^Wd 3N^^^^32^3261225.1", false, 0, 0},
        {TAG_SRC_WARD, 11, 'W', "", clinicLine, false, 0, 0},
        {TAG_SRC_CLIN, 31, 'W', "", "", false, 0, 0},
    };
    for (const Case& c : cases) {
        TVisitSeed seed = SeedFromListLine(c.type, c.clinic, c.dfltSrc, c.dflt, c.line);
        EXPECT_EQ(seed.Found, c.found) << c.line;
        EXPECT_EQ(seed.Location, c.location) << c.line;
        EXPECT_DOUBLE_EQ(seed.DateTime, c.when) << c.line;
    }
}

}  // namespace
}  // namespace zelt
