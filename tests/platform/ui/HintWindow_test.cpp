// The hint window: the rectangle its text needs, shown at a place and released.
#include "platform/ui/HintWindow.h"

#include <gtest/gtest.h>

#include "platform/ui/Forms.h"

using namespace ui;

namespace {

TEST(HintWindow, ShowsTheTextAtItsRectangleUntilReleased) {
    THintWindow hint(nullptr);
    const TRect one = hint.CalcHintRect(1000, "Pulse  Jan 7, 2026");
    const TRect two = hint.CalcHintRect(1000, "Pulse  Jan 7, 2026\nVital: Pulse");
    EXPECT_GT(one.Width(), 0);
    EXPECT_GT(two.Height(), one.Height());  // a line more
    EXPECT_LE(hint.CalcHintRect(60, "a long hint of many words that cannot stand on one line").Width(), 60 + 6);
    EXPECT_FALSE(hint.Showing());
    hint.ActivateHint(Rect(100, 120, 100 + one.Width(), 120 + one.Height()), "Pulse  Jan 7, 2026");
    EXPECT_TRUE(hint.Showing());
    EXPECT_EQ(hint.Caption(), "Pulse  Jan 7, 2026");
    EXPECT_EQ(hint.BoundsRect().Top, 120);
    hint.ReleaseHandle();
    EXPECT_FALSE(hint.Showing());
}

}  // namespace
