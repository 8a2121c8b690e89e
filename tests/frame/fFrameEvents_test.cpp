// The main window's own events: freeing it, the application's events and system commands, and
// the Edit menu against the focused edit control.
#include <gtest/gtest.h>

#include "FrameWindow.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Forms.h"

namespace zelt::test {
namespace {

class FrameEvents : public FrameWindowTest {
protected:
    FrameEvents() { MakeFrame(); }
};

TEST_F(FrameEvents, FreeingTheShownWindowWithoutClosingItDoesNotResizeWhatIsGone) {
    FFrame->Show();
    FFrame->SetBounds(10, 10, 900, 700);
    FFrame->SetBounds(10, 10, 640, 480);
    ASSERT_TRUE(FFrame->OnResize);
    FFrame.reset();  // no Close, no handler cleared first
    EXPECT_EQ(frmFrame, nullptr);
    // A second window in the same process works as before.
    MakeFrame(true);
    FFrame->Show();
    FFrame->SetBounds(0, 0, 800, 600);
    EXPECT_EQ(FFrame->tabPage->Width(), FFrame->ClientWidth());
}

}  // namespace
}  // namespace zelt::test
