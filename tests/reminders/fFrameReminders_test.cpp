// The reminders panel of the main window's header: shown only where reminders are interactive,
// each state's picture, caption, hint and Tag, the search animation while reminders are evaluated
// in the background, a press that starts them, reminder handling across a patient change, a
// cancelled change and the alert walk, and a picture of the header.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <filesystem>

#include "../frame/FrameWindow.h"
#include "../frame/MainWindowFixture.h"
#include "chart/fTimeout.h"
#include "chart/uInit.h"
#include "chart/uTimerClock.h"
#include "frame/fFrame.h"
#include "platform/extension/ComponentLoader.h"
#include "platform/ui/Animate.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "reminders/uMHDll.h"
#include "reminders/uReminders.h"
#include "session/uCore.h"
#include "support/ScratchFolder.h"

namespace zelt::test {

namespace {

// The reminder data and the checked flag are globals that outlive a test, so they are reset both
// before and after each one; otherwise one test's evaluated reminders would show in the next
// test's panel.
void ForgetReminders() {
    ClearReminderData();
    InteractiveRemindersActiveChecked = false;
}

class ReminderHeader : public MainWindow {
protected:
    // The base class is already built here, so FHost exists, while the tests call Start later and
    // so find the reminder fixture in the store.
    ReminderHeader() {
        ForgetReminders();
        FHost.DataStore().LoadFixture("demo_reminders");
    }
    ~ReminderHeader() override { ForgetReminders(); }

    // Goes through the panel's own mouse handling, down and then up, instead of calling a click
    // handler.
    void Press() {
        ui::test::MouseDown(FFrame->pnlReminders);
        ui::test::MouseUp(FFrame->pnlReminders);
    }
    std::string Caption() const { return FFrame->pnlReminders->Caption(); }
};

}  // namespace

TEST_F(ReminderHeader, APressStartsTheRemindersAndThePanelShowsTheirStatus) {
    Start("tallis12;maren.1201", "100001", "610");
    ASSERT_TRUE(FFrame->pnlReminders->Visible());
    EXPECT_EQ(Caption(), "Reminders");   // not evaluated yet
    EXPECT_EQ(FFrame->pnlReminders->Tag(), 0);
    EXPECT_TRUE(FFrame->mnuViewReminders->Enabled());
    // The number of evaluation calls tells the states apart: 0 after the chart opens, 1 after the
    // first press, and still 1 after the second.
    EXPECT_EQ(CountOf("QBQQKYJW REMINDER EVALUATION"), 0u);
    const std::string before = (std::filesystem::current_path() / "reminders-header-before.png").string();
    ASSERT_TRUE(ui::test::SaveScreenshot(FFrame.get(), before));

    Press();
    EXPECT_TRUE(RemindersStarted);
    EXPECT_EQ(CountOf("QBQQKYJW REMINDER EVALUATION"), 1u);
    EXPECT_EQ(Caption(), "Due Reminders");
    EXPECT_EQ(FFrame->pnlReminders->Hint(), "Click to display reminders");
    EXPECT_TRUE(FFrame->imgReminder->Visible());
    EXPECT_FALSE(FFrame->anmtRemSearch->Visible());
    EXPECT_EQ(FFrame->pnlReminders->BevelOuter(), ui::bvRaised);
    Press();   // already loaded: nothing is asked again
    EXPECT_EQ(CountOf("QBQQKYJW REMINDER EVALUATION"), 1u);

    const std::string file = (std::filesystem::current_path() / "reminders-header.png").string();
    // With the old picture gone, the size check below cannot pass on a file left by an earlier
    // run.
    std::filesystem::remove(file);
    ui::Application->ProcessMessages();  // what is pending is drawn first
    ASSERT_TRUE(ui::test::SaveScreenshot(FFrame.get(), file));
    EXPECT_GT(std::filesystem::file_size(file), 2000u);
}

TEST_F(ReminderHeader, EachStatusHasItsCaptionAndTheMenuStaysEnabled) {
    Start("tallis12;maren.1201", "100001", "610");
    struct Case {
        const char* status;   // "" for no evaluation at all
        const char* caption;
        int tag;
    } cases[] = {{"1", "Due Reminders", 0},
                 {"0", "Applicable Reminders", 0},
                 {"2", "Other Reminders", 0},
                 {"", "Reminders", 0},
                 {"3", "Reminders", 0}};
    for (const Case& c : cases) {
        ClearReminderData();
        // The status is the sixth ^-piece, so "1" makes "601^Influenza Immunization^^^1^1". The
        // empty status skips the call and leaves the cleared data as it is. Status 3 has no
        // caption of its own and shows the same plain "Reminders" as no evaluation.
        if (*c.status) ReminderEvaluated(std::string("601^Influenza Immunization^^^1^") + c.status, true);
        EXPECT_EQ(Caption(), c.caption) << c.status;
        EXPECT_EQ(FFrame->pnlReminders->Tag(), c.tag) << c.status;
        EXPECT_TRUE(FFrame->mnuViewReminders->Enabled()) << c.status;
    }
}

TEST_F(ReminderHeader, APatientWithoutRemindersHereIsToldThereAreNone) {
    // Both replies are replaced before Start, so neither the unevaluated list nor the categories
    // offer anything when the panel is pressed.
    for (const char* name : {"QBQQKYJW REMINDERS UNEVALUATED", "QBQQKYJW REMINDER CATEGORIES"})
        FHost.On(name, [](const devserver::Request&) { return devserver::Reply::Text(""); });
    Start("tallis12;maren.1201", "100001", "610");
    EXPECT_EQ(Caption(), "Reminders");
    Press();
    // The caption changes only with the press: before it, the panel cannot be told from one whose
    // reminders are not evaluated yet.
    EXPECT_EQ(Caption(), "There are currently no reminders available");
    EXPECT_EQ(FFrame->pnlReminders->Hint(), Caption());
    EXPECT_EQ(FFrame->pnlReminders->Tag(), 1);
}

TEST_F(ReminderHeader, WhileRemindersWaitInTheBackgroundTheSearchAnimationRuns) {
    Start("tallis12;maren.1201", "100001", "610");
    BeginReminderUpdate();
    // The waiting state is built by hand: a reminder in the call list and the background flag,
    // both set inside the update bracket so that the panel sees them together when the bracket
    // ends.
    ReminderCallList->Add("601");
    CoverSheetRemindersInBackground = true;
    EndReminderUpdate(true);
    EXPECT_EQ(Caption(), "Evaluating Reminders...  \r\nClick to display reminders.");
    EXPECT_EQ(FFrame->pnlReminders->Hint(), Caption());
    EXPECT_TRUE(FFrame->anmtRemSearch->Visible());
    EXPECT_TRUE(FFrame->anmtRemSearch->Active());
    EXPECT_GT(FFrame->anmtRemSearch->FrameCount(), 1);
    EXPECT_FALSE(FFrame->imgReminder->Visible());
    // The waiting state is undone before the result arrives, since ReminderEvaluated is what makes
    // the panel look at the state again. Status 0 then gives "Applicable Reminders", and the
    // picture takes the place of the animation.
    ReminderCallList->Clear();
    CoverSheetRemindersInBackground = false;
    ReminderEvaluated("601^Influenza Immunization^^^1^0", true);
    EXPECT_EQ(Caption(), "Applicable Reminders");
    EXPECT_FALSE(FFrame->anmtRemSearch->Visible());
    EXPECT_FALSE(FFrame->anmtRemSearch->Active());
    EXPECT_TRUE(FFrame->imgReminder->Visible());
}

TEST_F(ReminderHeader, ReminderHandlingEndsWithAnotherPatientAndGoesOnAfterACancelledChange) {
    Start("tallis12;maren.1201", "100001", "610");
    Press();
    ASSERT_TRUE(RemindersStarted);
    FChoose.clear();   // the user cancels the selection: the chart stays with her
    FFrame->mnuFileOpenClick(FFrame->mnuFileOpen);
    EXPECT_TRUE(RemindersStarted);
    EXPECT_EQ(Caption(), "Due Reminders");

    // The same menu command now chooses a patient, so the difference from the cancelled call above
    // lies in FChoose alone.
    FChoose = "100004";
    FFrame->mnuFileOpenClick(FFrame->mnuFileOpen);
    EXPECT_EQ(Patient->DFN(), "100004");
    EXPECT_FALSE(RemindersStarted);
    EXPECT_EQ(ActiveReminders->Count(), 0);
    EXPECT_EQ(Caption(), "Reminders");
    // Handling can be started again for the new patient. She has reminders but none due, hence the
    // other caption.
    Press();
    EXPECT_EQ(Caption(), "Applicable Reminders");
}

TEST_F(ReminderHeader, WithoutInteractiveRemindersThePanelStaysHidden) {
    // The parameter is removed before Start, so the sign-on and the chart already find it missing.
    // The count of 1 below shows that the answer is remembered and not asked for again.
    FHost.DataStore().Execute("DELETE FROM parameter WHERE name = 'QBQQKY NEW REMINDERS ACTIVE'");
    Start("tallis12;maren.1201", "100001", "610");
    EXPECT_FALSE(FFrame->pnlReminders->Visible());
    EXPECT_EQ(CountOf("QBQQKY NEW REMINDERS ACTIVE"), 1u);
}

TEST_F(ReminderHeader, ATimeOutWithAnInstrumentOpenClosesItAndThenTheWindow) {
    TScratchFolder components("zelt-components");
    std::filesystem::copy_file(ZELT_INSTRUMENT_LIBRARY, components / "ZeltInstruments.so");
    std::filesystem::permissions(components / "ZeltInstruments.so", std::filesystem::perms(0644));
    rtl::SetSharedComponentsFolder(components.String());
    TTestTimerClock clock;
    Start("tallis12;maren.1201", "100001", "610");
    // the countdown runs out with no one there
    ui::TModalHandlerScope countdown([&](ui::TCustomForm& Form) {
        // The handler plays the countdown by moving the test clock 1000 at a time until the form
        // sets a result. The limit of 600000, or 600 steps, keeps a form that never closes from
        // hanging the test.
        const uint64_t shownAt = clock.Now();
        while (Form.ModalResult() == ui::mrNone && clock.Now() - shownAt < 600000) clock.Advance(1000);
        return Form.ModalResult();
    });
    bool activeWhileOpen = false, refused = false;
    // PerformMHTest does not return while the instrument's window is open, so the checks made
    // during that time run from a timer inside the window's event loop.
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!window || window->objectName() != "InstrumentWindow") return;
        // The timer is stopped before the clock is moved, because the time-out can run further
        // event loops in which another tick would repeat these steps.
        timer->stop();
        timer->deleteLater();
        activeWhileOpen = FFrame->DLLActive();
        std::string reason;
        refused = !FFrame->AllowContextChangeAll(reason) && reason == "COM_OBJECT_ACTIVE";
        // One second past the user's limit: a DTIME of 300 would advance the clock by 301000.
        clock.Advance(static_cast<uint64_t>(User->DTIME()) * 1000 + 1000);
    });
    timer->start();
    std::string result;
    PerformMHTest("", "MOOD2", nullptr, result, false);
    // The components folder is a global setting and is reset before the checks, while the scratch
    // folder still exists.
    rtl::SetSharedComponentsFolder("");
    EXPECT_TRUE(activeWhileOpen);
    EXPECT_TRUE(refused);
    EXPECT_EQ(result, "New MH dll^CANCELLED^");
    EXPECT_FALSE(MHDLLHandle());
    EXPECT_FALSE(FFrame->DLLActive());
    EXPECT_TRUE(TimedOut());
    // The window closes through the event loop, so its hiding is waited for, up to 3000 ms.
    EXPECT_TRUE(ui::test::WaitFor([&] { return !FFrame->Visible(); }, 3000));
    ResetTimeoutState();
}

namespace {

// Drives the walk through queued notifications on a frame with scripted replies instead of the
// demo store's chart.
class ReminderAlertWalk : public FrameWindowTest {
protected:
    ReminderAlertWalk() {
        AddPatient({"7", "OAK,OLIVE", "", false});
        AddPatient({"8", "PINE,PETER", "", false});
        Answer("VX SENSITIVE RECORD ACCESS", {"0"});
        Answer("QBWORB GETDATA", {""});
        // the walk's alerts are the test's own: the Labs tab deletes the lab alerts it shows
        Answer("QBB DELETE ALERT", {"1"});
        // A patient selection is cancelled at once, so in these tests the patient changes through
        // the alerts.
        SetSelectPatient([](bool, int, bool& Cancelled) { Cancelled = true; });
        MakeFrame();
    }
    ~ReminderAlertWalk() override {
        SetSelectPatient({});
        ClearReminderData();
    }
    // The alert's identifier travels as the piece after the text: "OAK,OLIVE (O2345): Unsigned
    // orders^QB,7,12;42;1".
    void Queue(const std::string& DFN, int FollowUp, const std::string& Text, const std::string& XQAID) {
        Notifications->Add(DFN, FollowUp, Text + "^" + XQAID);
    }
};

}  // namespace

TEST_F(ReminderAlertWalk, TheWalkEndsReminderHandlingWhenItMovesToAnotherPatient) {
    // Two alerts for patient 7 and then one for 8 give the walk a step within a patient and a step
    // between patients.
    Queue("7", 12, "OAK,OLIVE (O2345): Unsigned orders", "QB,7,12;42;1");
    Queue("7", 3, "OAK,OLIVE (O2345): Abnormal labs", "QB,7,3;42;2");
    Queue("8", 3, "PINE,PETER (P2345): Abnormal labs", "QB,8,3;42;3");
    FFrame->SetUpNextButton();
    FFrame->mnuFileNextClick(FFrame->mnuFileOpen);
    ASSERT_EQ(Patient->DFN(), "7");
    // Set directly, since the test is about who clears the flag and not about how evaluation sets
    // it.
    RemindersStarted = true;
    FFrame->NextButtonClick(nullptr);   // the same patient's next alert
    EXPECT_TRUE(RemindersStarted);
    // a page that refuses keeps the patient, and her reminders with her
    SetReviewChanges([](bool, bool) { return false; });
    Answer("QBWOR UNSIGN", {});
    Answer("DNX UNLOCK RECORD", {"1"});
    Answer("DNX GET REQUEST", {"0"});
    // An unsigned note makes leaving the patient a matter for the review, which the handler set
    // above refuses.
    Changes->Add(CH_DOC, "501", "Progress note", "", CH_SIGN_YES);
    FFrame->NextButtonClick(nullptr);
    EXPECT_EQ(Patient->DFN(), "7");
    EXPECT_TRUE(RemindersStarted);
    SetReviewChanges({});
    // With the note gone and the handler removed, nothing holds the patient back, and the same
    // button now moves on to 8.
    Changes->Clear();
    FFrame->NextButtonClick(nullptr);
    EXPECT_EQ(Patient->DFN(), "8");
    EXPECT_FALSE(RemindersStarted);
}

}  // namespace zelt::test
