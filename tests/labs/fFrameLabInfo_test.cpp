// The main window's Tools > Lab Test Information opens the test description.
#include <gtest/gtest.h>

#include <algorithm>

#include "../frame/MainWindowFixture.h"
#include "frame/fFrame.h"
#include "platform/ui/Menus.h"

namespace zelt::test {

TEST_F(MainWindow, ToolsLabTestInformationIsOfferedAndOpensTheDescription) {
    Start("tallis12;maren.1201", "100001", "610");
    ASSERT_TRUE(FFrame);
    EXPECT_TRUE(FFrame->mnuToolsLabInfo->Enabled());
    EXPECT_FALSE(FFrame->mnuToolsGraphing->Enabled()) << "graphing is not configured at this site";
    FFrame->mnuToolsLabInfo->Click();
    EXPECT_NE(std::find(FWindows.begin(), FWindows.end(), "Lab Test Description"), FWindows.end());
}

}  // namespace zelt::test
