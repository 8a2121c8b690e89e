// The main of UI test binaries: Qt on its offscreen platform (no display needed) unless
// ZELT_UI_TEST_PLATFORM names another (xcb, to run the same tests on an X display, in a folder of
// its own so that files written by name stay apart from the offscreen run's), the layer's
// application object, and handlers that fail the test for any modal window, message box, popup
// menu or common dialog the test did not answer itself.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "support/ui/UiTestSupport.h"

namespace {

class TResetHandlers : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        ui::SetModalHandler({});
        ui::SetMessageBoxHandler({});
        ui::SetPopupMenuHandler({});
        ui::SetOpenDialogHandler({});
        ui::SetColorDialogHandler({});
        ui::SetFontDialogHandler({});
        ui::test::FailOnUnansweredWindows();
        ui::ResetKeyStates();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        ui::Application->ProcessMessages();  // what the test released goes now
    }
};

}  // namespace

int main(int argc, char** argv) {
    const char* platform = std::getenv("ZELT_UI_TEST_PLATFORM");
    setenv("QT_QPA_PLATFORM", platform && *platform ? platform : "offscreen", 1);
    ui::test::EnterDisplayFolder(platform);
    ::testing::InitGoogleTest(&argc, argv);
    ui::Application->Initialize(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TResetHandlers);
    int result = RUN_ALL_TESTS();
    ui::Application->Finalize();
    return result;
}
