// The icon legend beside the real main window: its Surgery page follows the window's tabs, and
// the user's font change re-sizes and re-centres the open legend.
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "documents/fIconLegend.h"
#include "foundation/uConst.h"
#include "frame/fFrame.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

namespace zelt::test {

TEST_F(MainWindow, TheFontChangeReachesTheOpenIconLegend) {
    Start("quiller12;jonas.1202", "100001");
    ShowIconLegend(ilNotes, true);
    ASSERT_NE(frmIconLegend, nullptr);
    EXPECT_EQ(frmIconLegend->tsSurgery->TabVisible(), FFrame->TabExists(CT_SURGERY));
    frmIconLegend->SetLeft(3);
    FFrame->mnuFontSize[2]->Click();  // 12 pt
    EXPECT_EQ(frmIconLegend->Font()->Size(), 12);
    EXPECT_EQ(frmIconLegend->Left(), (ui::Screen->Width() - frmIconLegend->Width()) / 2);
    ui::FreeComponent(frmIconLegend);
    EXPECT_EQ(frmIconLegend, nullptr);
}

}  // namespace zelt::test
