// The main window's own events: freeing it, the application's events and system commands, and
// the Edit menu against the focused edit control.
#include <gtest/gtest.h>

#include "FrameWindow.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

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

struct TKeysUp {
    ~TKeysUp() {
        ui::SetKeyState(ui::VK_LBUTTON, false);
        ui::SetKeyState(ui::VK_MENU, false);
    }
};

TEST_F(FrameEvents, AWheelWhileTheLeftButtonIsHeldGoesNowhereOutsideTheControlsAndNotToARichEdit) {
    TKeysUp keys;
    FFrame->Show();
    auto* rich = rtl::Create<ui::TRichEdit>(FFrame.get());
    rich->SetParent(FFrame.get());
    auto* memo = rtl::Create<ui::TMemo>(FFrame.get());
    memo->SetParent(FFrame.get());
    int told = 0;
    FFrame->SetMessageHandler(UM_WHEELINRICHEDIT, [&](ui::TMessage&) { ++told; });
    struct Case {
        const char* Name;
        ui::HWND Window;
        bool LeftDown;
        bool Dropped;
        int Told;
    };
    const Case cases[] = {
        {"rich edit, button held", rich->Handle(), true, true, 1},
        {"outside the controls, button held", 0, true, true, 0},
        {"memo, button held", memo->Handle(), true, false, 0},
        {"rich edit, button up", rich->Handle(), false, false, 0},
        {"outside, button up", 0, false, false, 0},
    };
    for (const Case& c : cases) {
        told = 0;
        ui::SetKeyState(ui::VK_LBUTTON, c.LeftDown);
        ui::TMsg msg{c.Window, ui::WM_MOUSEWHEEL, 0, 0};
        bool handled = false;
        FFrame->AppEventsMessage(msg, handled);
        EXPECT_EQ(handled, c.Dropped) << c.Name;
        EXPECT_EQ(told, c.Told) << c.Name;
    }
}

TEST_F(FrameEvents, AltF1AndReturningToTheProgramFocusTheStayOnTopForm) {
    TKeysUp keys;
    FFrame->Show();
    auto top = rtl::CreateUnique<ui::TForm>(nullptr);
    top->SetFormStyle(ui::fsStayOnTop);
    top->Show();
    auto hidden = rtl::CreateUnique<ui::TForm>(nullptr);
    hidden->SetFormStyle(ui::fsStayOnTop);  // not shown: never focused
    FFrame->SetFocus();
    ASSERT_TRUE(ui::test::WaitFor([&] { return ui::Screen->ActiveForm() == FFrame.get(); }));

    // F1 alone passes
    ui::TMsg f1{FFrame->Handle(), ui::WM_KEYDOWN, ui::VK_F1, 0};
    bool handled = false;
    FFrame->AppEventsMessage(f1, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(ui::Screen->ActiveForm(), FFrame.get());
    // Alt+F1 is consumed and brings the stay-on-top form forward
    ui::SetKeyState(ui::VK_MENU, true);
    ui::TMsg altF1{FFrame->Handle(), ui::WM_SYSKEYDOWN, ui::VK_F1, 0};
    FFrame->AppEventsMessage(altF1, handled);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(ui::test::WaitFor([&] { return ui::Screen->ActiveForm() == top.get(); }));
    ui::SetKeyState(ui::VK_MENU, false);

    // entering the program: the next change of the active form brings it forward once
    FFrame->SetFocus();
    ASSERT_TRUE(ui::test::WaitFor([&] { return ui::Screen->ActiveForm() == FFrame.get(); }));
    FFrame->AppActivated(nullptr);
    EXPECT_TRUE(FFrame->JustEnteredApp());
    FFrame->ScreenActiveFormChange(nullptr);
    EXPECT_FALSE(FFrame->JustEnteredApp());
    EXPECT_TRUE(ui::test::WaitFor([&] { return ui::Screen->ActiveForm() == top.get(); }));
    // later changes leave the focus where the user put it
    FFrame->SetFocus();
    ASSERT_TRUE(ui::test::WaitFor([&] { return ui::Screen->ActiveForm() == FFrame.get(); }));
    FFrame->ScreenActiveFormChange(nullptr);
    ui::Application->ProcessMessages();  // whatever the change posted has been delivered
    EXPECT_EQ(ui::Screen->ActiveForm(), FFrame.get());
    EXPECT_FALSE(hidden->Visible());
}

}  // namespace
}  // namespace zelt::test
