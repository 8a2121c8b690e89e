#include "foundation/QBFn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zelt;

namespace {

struct SetPieceCase {
    std::string text;
    int num;
    std::string newPiece;
    std::string want;
};

TEST(SetPiece, ReplacesOrPadsThePiece) {
    const SetPieceCase cases[] = {
        {"a^b^c", 2, "X", "a^X^c"},
        {"a^b^c", 1, "X", "X^b^c"},
        {"a^b^c", 3, "X", "a^b^X"},
        {"a^b^c", 5, "X", "a^b^c^^X"},  // padded with delimiters
        {"a^b", 4, "new", "a^b^^new"},
        {"", 1, "X", "X"},
        {"", 3, "new", "^^new"},
        {"a^b^c", 0, "X", "X^b^c"},  // 0 and below replace piece 1
        {"a^b^c", -5, "X", "X^b^c"},
        {"a^b^c", 2, "", "a^^c"},
        {"a^b^", 3, "X", "a^b^X"},
        {"a^^c", 2, "longer text", "a^longer text^c"},
        {"a^b^c", 2, "x^y", "a^x^y^c"},  // the new piece is not checked for delimiters
        {std::string("a^b\0tail", 8), 2, "X", "a^X"},  // nothing after a NUL is kept
        {std::string("a\0^b", 4), 3, "X", "a^^X"},
    };
    for (const auto& c : cases) {
        std::string x = c.text;
        SetPiece(x, '^', c.num, c.newPiece);
        EXPECT_EQ(x, c.want) << c.text << " piece " << c.num;
    }
}

TEST(SetPiece, NewPieceMayComeFromTheSameText) {
    std::string x = "abc^def^ghi";
    SetPiece(x, '^', 1, std::string_view(x).substr(4, 3));
    EXPECT_EQ(x, "def^def^ghi");
    x = "abc^def";
    SetPiece(x, '^', 5, std::string_view(x));
    EXPECT_EQ(x, "abc^def^^^abc^def");
}

TEST(SetPieces, CopiesListedPiecesInOrder) {
    std::string x = "1^2^3^4";
    SetPieces(x, '^', {2, 4, 6}, "a^b^c^d^e^f");
    EXPECT_EQ(x, "1^b^3^d^^f");
    std::string y = "keep";
    SetPieces(y, '^', {}, "a^b");
    EXPECT_EQ(y, "keep");
}

struct CompareCase {
    std::string p1;
    std::string p2;
    std::vector<int> pieces;
    bool caseInsensitive;
    int wantSign;
};

TEST(ComparePieces, ComparesListedPiecesInOrder) {
    const CompareCase cases[] = {
        {"1^b", "2^a", {2}, false, 1},
        {"1^b", "2^a", {1}, false, -1},
        {"1^a", "2^a", {2, 1}, false, -1},  // equal first piece, second decides
        {"x^A", "y^a", {2}, false, -1},     // ordinal: 'A' before 'a'
        {"x^A", "y^a", {2}, true, 0},
        {"x^ab", "y^AB", {2}, true, 0},
        {"x^a", "y^ab", {2}, false, -1},  // a prefix sorts first
        {"x^a", "x^a", {1, 2, 3}, false, 0},
        {"x", "x^", {2}, false, 0},           // missing and empty are both ''
        {"x^\xC3\xA9", "x^z", {2}, true, 1},  // non-ASCII is not folded, code order
        {"x^[", "x^a", {2}, true, 1},         // letters fold to capitals: "[" sorts after "A"
    };
    for (const auto& c : cases) {
        const int r = ComparePieces(c.p1, c.p2, c.pieces, '^', c.caseInsensitive);
        const int sign = (r > 0) - (r < 0);
        EXPECT_EQ(sign, c.wantSign) << c.p1 << " vs " << c.p2;
    }
}

TEST(DelimCount, CountsNonOverlappingOccurrences) {
    EXPECT_EQ(DelimCount("a^@@^b^@@^", "^@@^"), 2);
    EXPECT_EQ(DelimCount("aaa", "aa"), 1);
    EXPECT_EQ(DelimCount("aaaa", "aa"), 2);
    EXPECT_EQ(DelimCount("a^b^c", "^"), 2);
    EXPECT_EQ(DelimCount("", "^"), 0);
    EXPECT_EQ(DelimCount("abc", "abcd"), 0);
    EXPECT_EQ(DelimCount("aBab", "ab"), 1);  // case-sensitive
}

TEST(DelimCount, EmptyDelimiterCountsNothing) {
    EXPECT_EQ(DelimCount("abc", ""), 0);
}

struct TextCase {
    std::string in;
    std::string want;
};

TEST(MixedCase, CapitalisesNames) {
    const TextCase cases[] = {
        {"SMITH,JOHN III", "Smith,John III"},
        {"JONES,MARY ANN II", "Jones,Mary Ann II"},
        {"O'BRIEN-JONES,MARY", "O'brien-Jones,Mary"},
        {"II", "Ii"},  // no blank before the numeral
        {"", ""},
        {"x", "x"},  // the first character never changes
        {"smith,john", "smith,John"},
        {"DOE,JANE VIII", "Doe,Jane VIII"},
        {"DOE,JANE IV", "Doe,Jane IV"},
        {"DOE,JANE IX", "Doe,Jane IX"},
        {"DOE,JANE VI", "Doe,Jane VI"},
        {"DOE,JANE VII", "Doe,Jane VII"},
        {"DOE,JANE IVY", "Doe,Jane Ivy"},  // a numeral only as a whole word
        {"DOE,JANE II,MD", "Doe,Jane II,Md"},
        {"DOE,VIC", "Doe,Vic"},
        {"LAB -QZ", "Lab -QZ"},
        {"LAB-QZ", "Lab-Qz"},  // the suffix needs a blank before it
        {"A.B/C[D^E", "A.B/C[D^E"},
        {"M\xC3\x9C"
         "LLER,ANNA",
         "M\xC3\x9C"
         "ller,Anna"},  // non-ASCII letters stay
        {"JOHN  II", "John  II"},
    };
    for (const auto& c : cases) EXPECT_EQ(MixedCase(c.in), c.want) << c.in;
}

TEST(CharAt, CountsCharactersFromOne) {
    EXPECT_EQ(CharAt("abc", 1), U'a');
    EXPECT_EQ(CharAt("abc", 3), U'c');
    EXPECT_EQ(CharAt("abc", 4), U'\0');
    EXPECT_EQ(CharAt("abc", 0), U'\0');
    EXPECT_EQ(CharAt("", 1), U'\0');
    EXPECT_EQ(CharAt("\xC3\xA9t\xC3\xA9", 2), U't');
    EXPECT_EQ(CharAt("\xC3\xA9t\xC3\xA9", 3), U'\u00E9');
}

TEST(TextTests, ContainsHelpers) {
    EXPECT_TRUE(ContainsAlpha("12a"));
    EXPECT_FALSE(ContainsAlpha("12 \xC3\xA9"));
    EXPECT_FALSE(ContainsAlpha(""));
    EXPECT_TRUE(ContainsVisibleChar("  ~ "));
    EXPECT_TRUE(ContainsVisibleChar("!"));
    EXPECT_FALSE(ContainsVisibleChar(" \t\r\n"));
    EXPECT_FALSE(ContainsVisibleChar("\x7F"));
    EXPECT_TRUE(ContainsUpCarretChar("a^b"));
    EXPECT_FALSE(ContainsUpCarretChar("ab"));
}

TEST(ReverseStr, ReversesCharactersNotBytes) {
    EXPECT_EQ(ReverseStr("abc"), "cba");
    EXPECT_EQ(ReverseStr(""), "");
    EXPECT_EQ(ReverseStr("a\xC3\xA9z"),
              "z\xC3\xA9"
              "a");
    EXPECT_EQ(ReverseStr("\xE2\x80\x99x"), "x\xE2\x80\x99");
}

struct IntCase {
    std::string in;
    int want;
};

TEST(ExtractInteger, ReadsTheFirstRunOfDigits) {
    const IntCase cases[] = {
        {"abc123def456", 123},
        {"  42", 42},
        {"-17", 17},  // a minus sign is not read
        {"none", 0},
        {"", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"2147483648", 0},  // does not fit 32 bits
        {"99999999999999999999", 0},
        {"x1.5", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtractInteger(c.in), c.want) << c.in;
}

TEST(ExtractFloat, ReadsTheFirstRunOfDigitsAndPoints) {
    struct Case {
        std::string in;
        double want;
    } cases[] = {
        {"dose 2.5 mg", 2.5}, {"abc", 0},      {"1.2.3", 0},  // not a number as a whole
        {".5 ml", 0.5},       {"-3.25", 3.25},                // the sign is not read
        {"x12y", 12},         {"", 0},         {"1,5", 1},    // "," is no decimal point
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ExtractFloat(c.in), c.want) << c.in;
}

TEST(StrToFloatDef, UsesThePointWhateverTheLocale) {
    EXPECT_DOUBLE_EQ(StrToFloatDef("3.75", -1), 3.75);
    EXPECT_DOUBLE_EQ(StrToFloatDef("3,75", -1), -1);
    EXPECT_DOUBLE_EQ(StrToFloatDef("", 9), 9);
    EXPECT_DOUBLE_EQ(StrToFloatDef("abc", 9), 9);
}

TEST(ValidFileName, KeepsLettersDigitsAndBlanks) {
    EXPECT_EQ(ValidFileName("My Note: 1/2*?.txt"), "My Note 12txt");
    EXPECT_EQ(ValidFileName("../etc/passwd"), "etcpasswd");
    EXPECT_EQ(ValidFileName("Caf\xC3\xA9"), "Caf");
    EXPECT_EQ(ValidFileName(""), "");
}

struct FilterCase {
    std::string in;
    int tab;
    std::string want;
};

TEST(FilteredString, MakesTextDisplayable) {
    const FilterCase cases[] = {
        {"a\tb", 4, "a   b"},
        {"x   ", 8, "x "},  // trailing blanks become one
        {"\tb", 4, "    b"},
        {"abcd\te", 4, "abcd    e"},  // a tab at a stop goes a whole width
        {"ab\tc\td", 3, "ab c  d"},
        {"line1\r\nline2", 8, "line1  line2"},
        {"a\x01\x1F"
         "b",
         8, "ab"},  // other control codes are dropped
        {"a\x7F"
         "b",
         8,
         "a\x7F"
         "b"},
        {"\xC2\x80\xC2\x9F", 8, "??"},  // C1 codes
        {"a\xC2\xA0"
         "b",
         8, "a b"},  // no-break space
        {"\xC2\xA9 \xC3\xBF", 8, "\xC2\xA9 \xC3\xBF"},
        {"", 8, ""},
        {"   ", 8, " "},
        {"\t", 4, " "},
        {"a\xFF"
         "b",
         8, "a?b"},                          // a byte that is no UTF-8 at all
        {"\xC3\xA9\tx", 4, "\xC3\xA9   x"},  // tab stops count characters, not bytes
    };
    for (const auto& c : cases) EXPECT_EQ(FilteredString(c.in, c.tab), c.want) << c.in;
}

TEST(FilteredString, KeepsCharactersAbove255) {
    // Right quote, left and right double quotes, en and em dash, A with macron, C with dot above:
    // their low bytes are control codes, but they are ordinary characters.
    const std::string text =
        "it\xE2\x80\x99s \xE2\x80\x9Cok\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\x94 \xC4\x80\xC4\x8A";
    EXPECT_EQ(FilteredString(text, 8), text);
    EXPECT_EQ(FilteredString("\xE2\x82\xAC\t1", 4), "\xE2\x82\xAC   1");  // one character wide
}

TEST(FilteredString, TabWidthBelowOneActsAsOne) {
    EXPECT_EQ(FilteredString("a\tb", 0), "a b");
    EXPECT_EQ(FilteredString("a\tb", -3), "a b");
}

TEST(HigherLower, PickTheLargerAndTheSmaller) {
    EXPECT_EQ(HigherOf(3, -4), 3);
    EXPECT_EQ(HigherOf(-4, 3), 3);
    EXPECT_EQ(LowerOf(3, -4), -4);
    EXPECT_EQ(LowerOf(5, 5), 5);
}

}  // namespace
