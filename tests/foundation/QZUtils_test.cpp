/*
 * Checks how text is cut into delimited pieces counted from 1, and how a range of pieces is joined
 * again. Both calls stop at the first NUL and read piece numbers below 1 as piece 1. Fixed cases
 * pin the edges first; then ranges are compared with a text built from single pieces, which ties
 * the two calls together.
 */
#include "foundation/QZUtils.h"

#include <gtest/gtest.h>

#include <string>

using namespace zelt;

namespace {

struct PieceCase {
    std::string text;
    char delim;
    int num;
    std::string want;
};

TEST(Piece, CutsByOneBasedIndex) {
    const PieceCase cases[] = {
        {"a^b^c", '^', 1, "a"},
        {"a^b^c", '^', 2, "b"},
        {"a^b^c", '^', 3, "c"},
        {"a^b^c", '^', 4, ""},   // past the end
        {"a^b^c", '^', 0, "a"},  // 0 and below read as 1
        {"a^b^c", '^', -1, "a"},
        {"", '^', 1, ""},
        {"", '^', 2, ""},
        {"a^b^", '^', 3, ""},  // a trailing delimiter opens an empty last piece
        {"a^b^", '^', 2, "b"},
        {"a^b^", '^', 4, ""},
        {"^x", '^', 1, ""},
        {"^x", '^', 2, "x"},
        {"a^^c", '^', 2, ""},
        {"a^^c", '^', 3, "c"},
        {"1;2;3", ';', 2, "2"},
        {"1;2;3", '^', 1, "1;2;3"},  // other delimiters are plain text
        {"x", '^', 1000000, ""},
        {std::string("a\0^b", 4), '^', 2, ""},  // a NUL ends the text
        {std::string("ab\0c^d", 6), '^', 1, "ab"},
        {std::string("a^b\0c^d", 7), '^', 2, "b"},
        {"Jos\xC3\xA9^M\xC3\xBCller", '^', 2, "M\xC3\xBCller"},  // UTF-8 passes through whole
    };
    for (const auto& c : cases)
        EXPECT_EQ(Piece(c.text, c.delim, c.num), c.want) << c.text << " piece " << c.num;
}

// The text ends at its first NUL before any delimiter is looked for, so piece 1 is everything up
// to there and piece 2 does not exist.
TEST(Piece, NulDelimiterNeverSplits) {
    EXPECT_EQ(Piece(std::string("a\0b", 3), '\0', 1), "a");
    EXPECT_EQ(Piece(std::string("a\0b", 3), '\0', 2), "");
}

struct PiecesCase {
    std::string text;
    int first;
    int last;
    std::string want;
};

// A range from first to last yields last - first delimiters even where pieces are missing: pieces
// 3 to 5 of a^b^c give c^^. A range whose last lies below its first gives an empty text.
TEST(Pieces, JoinsARangeAndKeepsTheDelimiterCount) {
    const PiecesCase cases[] = {
        {"a^b^c", 2, 3, "b^c"},
        {"a^b^c", 1, 3, "a^b^c"},
        {"a^b^c", 2, 2, "b"},
        {"a", 1, 3, "a^^"},  // missing pieces still get their delimiters
        {"a^b", 3, 2, ""},   // reversed range
        {"a^b^c", 3, 5, "c^^"},
        {"a^b^c", 4, 6, "^^"},  // wholly past the end
        {"", 1, 2, "^"},
        {"a^b^c", 0, 2, "a^a^b"},  // piece 0 reads as piece 1 again
        {"a^b^c", -1, 0, "a^a"},
        {"a^^c^d", 2, 3, "^c"},
        {std::string("a^b\0^c", 6), 1, 3, "a^b^"},  // nothing after the NUL is seen
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pieces(c.text, '^', c.first, c.last), c.want)
            << c.text << " pieces " << c.first << ".." << c.last;
}

// last starts at first, so reversed ranges are left to the cases above. With first running from -1
// to 6 that makes 36 ranges for each text.
TEST(Pieces, AgreesWithPieceByPiece) {
    const std::string texts[] = {"", "a", "a^b", "^^", "a^^c^", "1^22^333^4444"};
    for (const auto& text : texts)
        for (int first = -1; first <= 6; ++first)
            for (int last = first; last <= 6; ++last) {
                std::string joined;
                for (int n = first; n <= last; ++n) {
                    joined += Piece(text, '^', n);
                    if (n < last) joined += '^';
                }
                EXPECT_EQ(Pieces(text, '^', first, last), joined)
                    << text << " " << first << ".." << last;
            }
}

}  // namespace
