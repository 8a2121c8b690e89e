// The inactivity timeout on the test clock: what keeps the session alive, the countdown dialog,
// suspension, and the user's own time-out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>

#include "../frame/FrameFixture.h"
#include "chart/fTimeout.h"
#include "chart/uInit.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

// Piece 8: seconds of idleness; piece 9: seconds the dialog counts down.
std::string UserWithCountDown(int CountDown) {
    // UserWithCountDown(3) gives 300 idle seconds and a countdown of 3. After InitTimeOut alone
    // the tests still reckon with 120 seconds; a longer time comes in through
    // UpdateTimeOutInterval.
    return "42^MOSS,ADA^3^1^1^1^0^300^" + std::to_string(CountDown) + "^0^1^5^DEV.OSTREL.TEST";
}

// A turn of the mouse wheel over the control, as the user's arrives.
void TurnWheel(ui::TControl* Control) {
    QWidget* widget = ui::WidgetOf(Control);
    const QPointF at(5, 5);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers at once and takes no ownership, so the event can live on the stack. The
    // -120 is one notch of the wheel.
    QApplication::sendEvent(widget, &wheel);
}

class Timeout : public FrameTest {
protected:
    Timeout() {
        MakeUser(UserWithCountDown(10));
        FForm = rtl::Create<ui::TForm>(ui::Application);
        FForm->SetBounds(0, 0, 300, 200);
        FEdit = rtl::Create<ui::TEdit>(FForm);
        FEdit->SetParent(FForm);
        FEdit->SetBounds(10, 10, 200, 24);
        FForm->Show();
        SetTimeoutBeep([this] { ++FBeeps; });
    }
    // The timer is shut down while the form and the clock still exist. The beep handler holds this
    // and has to go, and the form is freed by hand because its owner, the application, outlives
    // the test; FEdit goes with it as the form's own component.
    ~Timeout() override {
        ShutDownTimeOut();
        ResetTimeoutState();
        SetTimeoutBeep({});
        ui::FreeComponent(FForm);
    }
    // Starts the timer; the condition says whether to time out without the dialog.
    void Start(bool TimeOutWithoutAsking) {
        InitTimeOut([this] { ++FActions; }, [this, TimeOutWithoutAsking] { return TimeOutWithoutAsking; });
    }

    TTestTimerClock FClock;
    ui::TForm* FForm = nullptr;
    ui::TEdit* FEdit = nullptr;
    int FActions = 0;
    int FBeeps = 0;
};

TEST_F(Timeout, KeyReleasesClicksAndWheelTurnsKeepTheSessionAliveMovingTheMouseDoesNot) {
    struct Case {
        const char* what;
        std::function<void(ui::TEdit*)> act;
        bool keepsAlive;
    };
    const Case cases[] = {
        {"a key pressed and released", [](ui::TEdit* e) { ui::test::PressKey(e, 'A'); }, true},
        {"a modifier key released", [](ui::TEdit* e) { ui::test::PressKey(e, ui::VK_SHIFT, ui::ssShift, ""); }, true},
        {"a left click", [](ui::TEdit* e) { ui::test::ClickMouse(e); }, true},
        {"a right button press", [](ui::TEdit* e) { ui::test::MouseDown(e, 5, 5, ui::mbRight); ui::test::MouseUp(e, 5, 5, ui::mbRight); }, true},
        {"a double click", [](ui::TEdit* e) { ui::test::DoubleClickMouse(e); }, true},
        {"a wheel turn", [](ui::TEdit* e) { TurnWheel(e); }, true},
        {"the mouse moved", [](ui::TEdit* e) { ui::test::MouseMove(e, 20, 5); ui::test::MouseMove(e, 40, 8); }, false},
        {"a key held down, not released", [](ui::TEdit* e) { ui::test::KeyDown(e, 'B'); }, false},
    };
    for (const auto& c : cases) {
        // A second InitTimeOut keeps the first timer, and a session that timed out stays so;
        // without these two calls a case would run on the state of the one before.
        ShutDownTimeOut();
        ResetTimeoutState();
        FActions = 0;
        Start(true);
        // Activity at 100 s moves the end from 120 s to 220 s, so the check at 120 s finds no
        // action and the one at 220 s finds one. Without activity the action comes at 120 s and is
        // not repeated.
        FClock.Advance(100000);
        c.act(FEdit);
        FClock.Advance(20000);  // 120 s since the start
        EXPECT_EQ(FActions, c.keepsAlive ? 0 : 1) << c.what;
        EXPECT_EQ(TimedOut(), !c.keepsAlive) << c.what;
        FClock.Advance(100000);  // 120 s since the activity
        EXPECT_EQ(FActions, 1) << c.what;
        EXPECT_TRUE(TimedOut()) << c.what;
        // The last case leaves B held down.
        ui::ResetKeyStates();
    }
}

TEST_F(Timeout, WithAConditionThatHoldsTheSessionTimesOutWithoutTheDialog) {
    Start(true);  // a modal window would fail the test
    // One millisecond short of 120 seconds, then the last one: the limit is exact.
    FClock.Advance(119999);
    EXPECT_EQ(FActions, 0);
    FClock.Advance(1);
    EXPECT_EQ(FActions, 1);
    EXPECT_TRUE(TimedOut());
    FClock.Advance(1000000);  // timed out for good: no second action
    EXPECT_EQ(FActions, 1);
}

TEST_F(Timeout, TheDialogCountsDownAndClosesTheSessionWhenNobodyAnswers) {
    struct Case {
        int countDown;
        uint64_t closesAfter;
    };
    // The number stays for four seconds and drops on each second from the fifth on, so the dialog
    // closes after countDown + 4 seconds. With 3 it shows 3 up to second 4, 2 at 5, 1 at 6 and 0
    // at 7, hence 7000.
    const Case cases[] = {{10, 14000}, {3, 7000}, {1, 5000}};
    for (const auto& c : cases) {
        ShutDownTimeOut();
        ResetTimeoutState();
        FActions = 0;
        FBeeps = 0;
        MakeUser(UserWithCountDown(c.countDown));
        Start(false);
        uint64_t shownAt = 0, closedAt = 0;
        std::vector<std::string> counts;
        // Takes the place of the modal loop and runs inside the Advance below, so it has to be
        // installed first and moves the clock itself. The cast throws if another form is shown.
        ui::TModalHandlerScope dialog([&](ui::TCustomForm& form) {
            auto& timeout = dynamic_cast<TfrmTimeout&>(form);
            EXPECT_EQ(form.Caption(), "ZELT Timeout");
            EXPECT_EQ(FBeeps, 1);
            shownAt = FClock.Now();
            counts.push_back(timeout.lblCount->Caption());
            // The 60-second bound ends the loop even if the dialog does not close by itself.
            while (form.ModalResult() == ui::mrNone && FClock.Now() - shownAt < 60000) {
                FClock.Advance(1000);
                counts.push_back(timeout.lblCount->Caption());
            }
            closedAt = FClock.Now();
            return form.ModalResult();
        });
        FClock.Advance(120000);
        EXPECT_EQ(closedAt - shownAt, c.closesAfter) << c.countDown;
        EXPECT_EQ(counts.front(), std::to_string(c.countDown));
        EXPECT_EQ(counts.back(), "0");
        // The shortest case, 1, gives one caption at the start and five more, just the six that
        // the two indexes below need.
        ASSERT_GE(counts.size(), 6u);
        EXPECT_EQ(counts[4], std::to_string(c.countDown)) << "unchanged for five seconds";
        EXPECT_EQ(counts[5], std::to_string(c.countDown - 1));
        EXPECT_EQ(FBeeps, 2) << "on creation and on the first tick";
        EXPECT_EQ(FActions, 1) << c.countDown;
        EXPECT_TRUE(TimedOut());
    }
}

TEST_F(Timeout, EscapeOrDontCloseKeepsTheSessionAndStartsTheFullIntervalAgainCloseEndsIt) {
    struct Case {
        const char* what;
        std::function<void(TfrmTimeout&)> answer;
        bool keeps;
    };
    const Case cases[] = {
        {"Escape", [](TfrmTimeout& f) { ui::test::PressKey(f.cmdContinue, ui::VK_ESCAPE); }, true},
        {"Enter", [](TfrmTimeout& f) { ui::test::PressKey(f.cmdContinue, ui::VK_RETURN); }, true},
        {"Don't Close ZELT", [](TfrmTimeout& f) { f.cmdContinue->Click(); }, true},
        {"Close ZELT", [](TfrmTimeout& f) { f.btnClose->Click(); }, false},
    };
    for (const auto& c : cases) {
        ShutDownTimeOut();
        ResetTimeoutState();
        FActions = 0;
        Start(false);
        int shown = 0;
        // Called for each showing with the same answer, so a kept session brings shown to 2 when
        // the dialog returns.
        ui::TModalHandlerScope dialog([&](ui::TCustomForm& form) {
            ++shown;
            form.Show();  // keys reach a form that shows
            c.answer(dynamic_cast<TfrmTimeout&>(form));
            return form.ModalResult();
        });
        FClock.Advance(120000);
        EXPECT_EQ(shown, 1) << c.what;
        EXPECT_EQ(TimedOut(), !c.keeps) << c.what;
        EXPECT_EQ(FActions, c.keeps ? 0 : 1) << c.what;
        // The interval starts anew at the answer: 119999 ms show nothing, and one more brings the
        // second dialog. After a close the timer does not come back, so shown stays 1.
        FClock.Advance(119999);
        EXPECT_EQ(shown, 1) << c.what;
        FClock.Advance(1);
        EXPECT_EQ(shown, c.keeps ? 2 : 1) << c.what << ": re-armed only when kept";
    }
}

TEST_F(Timeout, WhileSuspendedTheTimeOutNeverComesAndResumingStartsTheIntervalAgain) {
    Start(true);
    SuspendTimeout();
    FClock.Advance(600000);  // a long spell check
    EXPECT_EQ(FActions, 0);
    // 650 seconds suspended in all, and none of them count: after resuming, the full 120 seconds
    // have to pass.
    FClock.Advance(50000);
    ResumeTimeout();
    FClock.Advance(119999);
    EXPECT_EQ(FActions, 0);
    FClock.Advance(1);
    EXPECT_EQ(FActions, 1);
}

TEST_F(Timeout, ASecondInitKeepsTheFirstTimerAndItsMethods) {
    Start(true);
    TZELTTimeoutTimer* first = timTimeout;
    int secondActions = 0;
    // The second pair of functions is dropped: the first timer runs out after its 120 seconds and
    // calls the first action.
    InitTimeOut([&] { ++secondActions; }, [] { return true; });
    EXPECT_EQ(timTimeout, first);
    FClock.Advance(120000);
    EXPECT_EQ(FActions, 1);
    EXPECT_EQ(secondActions, 0);
}

TEST_F(Timeout, TheUsersTimeOutReplacesTheFirstInterval) {
    Start(true);
    FClock.Advance(60000);
    // Set at 60 s, the new end is 360 s; the old one at 120 s passes inside the next Advance
    // without an action.
    UpdateTimeOutInterval(300 * 1000);  // from now on
    FClock.Advance(299999);
    EXPECT_EQ(FActions, 0);
    FClock.Advance(1);
    EXPECT_EQ(FActions, 1);
}

TEST_F(Timeout, AfterShutDownNothingTimesOutAndTheHooksAreGone) {
    Start(true);
    ShutDownTimeOut();
    EXPECT_EQ(timTimeout, nullptr);
    ui::test::PressKey(FEdit, 'A');
    FClock.Advance(1000000);
    EXPECT_EQ(FActions, 0);
}

// Programs of this program file that run: with two, the dialog warns which patient this
// session holds.
class TSessions : public rtl::IProcessTable {
public:
    explicit TSessions(int Count) : FCount(Count) {}
    std::vector<rtl::TProcessEntry> Processes() const override {
        // The test program's own path makes the entries count as sessions of this program; the
        // bash entry must not count.
        const std::string self = rtl::ProgramFileName();
        std::vector<rtl::TProcessEntry> entries;
        for (int i = 1; i <= FCount; ++i) entries.push_back({i, "zelt", self, self});
        entries.push_back({99, "bash", "/usr/bin/bash", "bash"});
        return entries;
    }

private:
    int FCount;
};

TEST_F(Timeout, TheWarningPanelShowsOnlyWhenAnotherSessionRuns) {
    SelectPatient("7", "OAK,OLIVE^F^2500101^666123456");
    TSessions two(2), one(1);
    // Given as a pointer to a local, so it has to be set before the dialog is made and put back to
    // null before the test ends.
    rtl::SetProcessTable(&two);
    auto* dialog = rtl::Create<TfrmTimeout>(ui::Application);
    dialog->Show();
    EXPECT_TRUE(dialog->pnlWarning->Visible());
    EXPECT_EQ(dialog->lblWarningPatient->Caption(), "OAK,OLIVE");
    EXPECT_EQ(dialog->lblWarning->Font()->Size(), dialog->lblWarningPatient->Font()->Size() + 4);
    // Taken before the dialog is freed; the second dialog has to be shorter by just the hidden
    // panel's height.
    const int withPanel = dialog->ClientHeight();
    const int panelHeight = dialog->pnlWarning->Height();
    ui::FreeComponent(dialog);

    rtl::SetProcessTable(&one);  // this session alone
    dialog = rtl::Create<TfrmTimeout>(ui::Application);
    dialog->Show();
    EXPECT_FALSE(dialog->pnlWarning->Visible());
    EXPECT_EQ(dialog->ClientHeight(), withPanel - panelHeight);
    ui::FreeComponent(dialog);
    rtl::SetProcessTable(nullptr);
}

}  // namespace
}  // namespace zelt::test
