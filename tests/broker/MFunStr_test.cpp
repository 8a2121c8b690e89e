// The broker library's Piece and Translate, at the edges where they differ from item strings.
#include "broker/MFunStr.h"

#include <gtest/gtest.h>

namespace zelt {
namespace {

TEST(MFunStrPiece, CutsPiecesWithoutADanglingDelimiter) {
    struct Case {
        const char* x;
        const char* del;
        int piece1;
        int piece2;
        const char* want;
    };
    const Case cases[] = {
        {"a^b^c", "^", 2, 0, "b"},
        {"a^b^c", "^", 2, 3, "b^c"},
        {"a^b^c", "^", 4, 0, ""},
        {"a^b^c", "^", 1, 0, "a"},
        {"a^b^c", "^", 1, 3, "a^b^c"},
        {"a^b^", "^", 2, 3, "b"},  // no trailing "^"
        {"a^b^^", "^", 2, 4, "b"},
        {"a^^d", "^", 1, 3, "a^^d"},  // empty pieces inside are kept
        {"a^b^c", "^", 3, 2, ""},     // piece2 below piece1 takes nothing
        {"x~~y", "~~", 1, 0, "x"},
        {"x~~y", "~~", 2, 0, "y"},
        {"x~~y~~z", "~~", 2, 3, "y~~z"},
        {"abc", "^", 1, 0, "abc"},  // no delimiter: the whole text is piece 1
        {"abc", "^", 2, 0, ""},
        {"", "^", 1, 0, ""},
        {"a^b", "", 1, 0, "a^b"},  // an empty delimiter splits nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(MFunStr::Piece(c.x, c.del, c.piece1, c.piece2), c.want)
            << c.x << " with " << c.del << ", " << c.piece1 << " to " << c.piece2;
}

TEST(MFunStrTranslate, SubstitutesByFirstPositionInTheIdentifier) {
    struct Case {
        const char* text;
        const char* identifier;
        const char* associator;
        const char* want;
    };
    const Case cases[] = {
        {"abc", "cb", "XY", "aYX"},
        {"abc", "abc", "X", "X"},    // associator shorter: b and c are dropped
        {"aaa", "aa", "XY", "XXX"},  // the first position wins
        {"abc", "", "", "abc"},
        {"", "a", "b", ""},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9", "e", "ete"},  // characters, not bytes
        {"e", "e", "\xc3\xa9", "\xc3\xa9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MFunStr::Translate(c.text, c.identifier, c.associator), c.want) << c.text;
}

TEST(MFunStrU, IsTheCaret) {
    EXPECT_EQ(MFunStr::U, "^");
}

}  // namespace
}  // namespace zelt
