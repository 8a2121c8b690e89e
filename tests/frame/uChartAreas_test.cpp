// What the main window puts in place for the areas at start-up, as the areas' units see it.
#include <gtest/gtest.h>

#include "chart/uChartFrame.h"
#include "encounter/uVOK.h"
#include "frame/uChartAreas.h"

namespace zelt::test {
namespace {

class TClosingFrame : public IChartFrame {
public:
    bool Closing = false;
    int ChangeSource() const override { return 0; }
    void SelectTabOfPage(int) override {}
    bool Enabled() const override { return true; }
    bool Visible() const override { return true; }
    bool ChartClosing() const override { return Closing; }
};

TEST(ChartAreas, TheEncounterChecksKnowWhenTheMainWindowIsClosing) {
    InstallChartAreas();
    EXPECT_FALSE(VOKFrameClosing()) << "no main window";
    TClosingFrame frame;
    SetChartFrame(&frame);
    EXPECT_FALSE(VOKFrameClosing());
    frame.Closing = true;
    EXPECT_TRUE(VOKFrameClosing());
    SetChartFrame(nullptr);
    EXPECT_FALSE(VOKFrameClosing());
}

}  // namespace
}  // namespace zelt::test
