// The measurement date check: a past date passes without a question; a future one is asked
// about until the user gives another date or declines.
#include <gtest/gtest.h>

#include "EncounterFixture.h"
#include "controls/QBDtTm.h"
#include "encounter/fVitalsDate.h"
#include "foundation/QBFn.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

// Fixture that runs the date check with a handler for its dialog. Act has to press a button, since
// the handler itself returns mrNone.
class VitalsDateTest : public EncounterTest {
protected:
    // Each time the dialog shows, Act works it.
    bool Check(double& Date, bool SkipFirst, bool Show, const std::function<void(TfrmVitalsDate&)>& Act,
               int* Shown = nullptr) {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = dynamic_cast<TfrmVitalsDate&>(Form);
            // Counts each time the dialog opens. The pointer may be null when a test has no use
            // for the number.
            if (Shown) ++*Shown;
            Act(form);
            return ui::mrNone;
        });
        return ValidVitalsDate(Date, SkipFirst, Show);
    }
};

}  // namespace

TEST_F(VitalsDateTest, APastDatePassesWithoutAQuestion) {
    // The time is the fraction of the date number, two digits for hours and two for minutes: 0.08
    // is 08:00 and 0.073 is 07:30.
    double date = WQDateTimeOffsetBy(WQToday(), -1) + 0.08;
    const double before = date;
    int shown = 0;
    EXPECT_TRUE(Check(date, false, true, [](TfrmVitalsDate& D) { D.btnCancel->Click(); }, &shown));
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_DOUBLE_EQ(date, before);
}

TEST_F(VitalsDateTest, AFutureDateDeclinedIsRefusedAndLeftAsItWas) {
    double date = WQDateTimeOffsetBy(WQToday(), 2) + 0.08;
    const double before = date;
    // No here means that the user doesn't want to enter another date. The check then fails without
    // opening the dialog.
    FBoxAnswer = ui::IDNO;
    int shown = 0;
    EXPECT_FALSE(Check(date, false, true, [](TfrmVitalsDate& D) { D.btnCancel->Click(); }, &shown));
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].rfind("Invalid Vital Entry Date/Time: Vital sign Date/Time entered (", 0), 0u) << FBoxes[0];
    EXPECT_NE(FBoxes[0].find(") cannot be in the future.\r\nIf you do not change the entered date/time vitals "
                             "information will be lost.\r\nDo you want to enter a new Date/Time?"),
              std::string::npos);
    EXPECT_DOUBLE_EQ(date, before);
}

TEST_F(VitalsDateTest, ANewDateFromTheDialogEndsTheQuestions) {
    double date = WQDateTimeOffsetBy(WQToday(), 2) + 0.08;
    FBoxAnswer = ui::IDYES;
    int shown = 0;
    std::string caption;
    bool nowShown = true;
    // SkipFirst is false, so the message box comes first and its Yes opens the dialog. With Show
    // false the NOW button is hidden; nowShown starts as true so that the check can't pass by
    // default.
    EXPECT_TRUE(Check(date, false, false, [&](TfrmVitalsDate& D) {
        caption = D.Caption();
        nowShown = D.btnNow->Visible();
        D.dteVitals->SetText("T-1@08:00");
        D.btnOK->Click();
    }, &shown));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(caption, "Vitals Date & Time");
    EXPECT_FALSE(nowShown);
    EXPECT_DOUBLE_EQ(date, WQDateTimeOffsetBy(WQToday(), -1) + 0.08);

    // SkipFirst opens the dialog at once, even for a past date; its NOW button sets NOW
    shown = 0;
    // The date is already in the past from the first half, so it is SkipFirst that opens the
    // dialog.
    EXPECT_TRUE(Check(date, true, true, [&](TfrmVitalsDate& D) {
        nowShown = D.btnNow->Visible();
        D.btnNow->Click();
        EXPECT_EQ(D.dteVitals->Text(), "NOW");
        D.btnOK->Click();
    }, &shown));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(nowShown);
    // Time moves on between the dialog and this line, so the test asks for no later than now and
    // not for equality.
    EXPECT_LE(date, WQNow());
}

// Return in the date box presses OK, the dialog's default button, and takes the typed date; the
// calendar stays closed.
TEST_F(VitalsDateTest, ReturnInTheDateBoxPressesOK) {
    double date = WQDateTimeOffsetBy(WQToday(), -1) + 0.08;
    std::vector<std::string> shown;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        // Captions of all forms are recorded, so a calendar that opened would appear as a second
        // entry.
        shown.push_back(Form.Caption());
        auto* form = dynamic_cast<TfrmVitalsDate*>(&Form);
        // Any other form is cancelled at once, which keeps the test from waiting on it.
        if (!form) return ui::mrCancel;
        // The key goes through the window, so the window must be on screen and active and the date
        // box focused before Return is pressed.
        EXPECT_TRUE(ui::test::WaitUntilOnScreen(form));
        ui::test::ReportWindowActivated(form);
        form->dteVitals->SetFocus();
        form->dteVitals->SetText("T-2@07:30");
        ui::test::PressKeyInWindow(form, ui::VK_RETURN);
        return ui::mrNone;
    });
    EXPECT_TRUE(ValidVitalsDate(date, true, true));
    ASSERT_EQ(shown, std::vector<std::string>{"Vitals Date & Time"}) << "no calendar";
    EXPECT_DOUBLE_EQ(date, WQDateTimeOffsetBy(WQToday(), -2) + 0.073);
}

}  // namespace zelt::test
