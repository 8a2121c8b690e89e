// The item-string helpers that measure text or test points: word wrapping by pixels, rectangles.
#include "foundation/QBFn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Graphics.h"
#include "support/Lines.h"

using namespace zelt;

namespace {

using zelt::test::LinesOf;

using Lines = std::vector<std::string>;

// The limit is measured on the same canvas that wraps, so the expected lines hold for whatever
// font it uses. A line exactly as wide as the limit still fits.
TEST(WrapTextByPixels, FillsLinesUpToTheWidth) {
    ui::TCanvas canvas;
    const int two = canvas.TextWidth("aa aa");
    // Without this, a limit of two words might not force a break before the third.
    ASSERT_GT(canvas.TextWidth("aa aa aa"), two);
    auto lines = WrapTextByPixels("aa aa aa aa aa", two, &canvas, PreSeparatorChars,
                                  PostSeparatorChars);
    EXPECT_EQ(LinesOf(*lines), (Lines{"aa aa", "aa aa", "aa"}));
}

// An overlong word is never cut; wrapping resumes on a new line after it.
TEST(WrapTextByPixels, AWordWiderThanTheLineStandsAlone) {
    ui::TCanvas canvas;
    auto lines = WrapTextByPixels("aa unbreakablelongword aa", canvas.TextWidth("aa"), &canvas,
                                  PreSeparatorChars, PostSeparatorChars);
    EXPECT_EQ(LinesOf(*lines), (Lines{"aa", "unbreakablelongword", "aa"}));
}

// The hyphen stays with "three" but ends that word, hence the blank after it in "three- four".
TEST(WrapTextByPixels, SplitsAtTheSeparatorsAndJoinsWithOneBlank) {
    ui::TCanvas canvas;
    auto wide = WrapTextByPixels("one\ttwo  three-four", 100000, &canvas, PreSeparatorChars,
                                 PostSeparatorChars);
    EXPECT_EQ(LinesOf(*wide), (Lines{"one two three- four"}));
    // Empty text gives no line at all, not one empty line.
    auto none = WrapTextByPixels("", 100, &canvas, PreSeparatorChars, PostSeparatorChars);
    EXPECT_EQ(none->Count(), 0);
}

// Right and bottom count as inside: x 30 is in, x 31 is out.
TEST(RectContains, IncludesTheEdges) {
    const ui::TRect r{10, 20, 30, 40};
    struct Case {
        ui::TPoint p;
        bool want;
    } cases[] = {
        {{10, 20}, true}, {{30, 40}, true}, {{20, 30}, true}, {{9, 20}, false},
        {{31, 40}, false}, {{10, 41}, false}, {{30, 19}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(RectContains(r, c.p), c.want) << c.p.X << "," << c.p.Y;
}

}  // namespace
