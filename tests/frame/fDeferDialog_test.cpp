// The defer dialog: the presets, the custom date and time with their limits, and its answer.
#include <gtest/gtest.h>

#include "frame/fDeferDialog.h"
#include "platform/ui/Dialogs.h"

namespace zelt {
namespace {

// Checks the defer dialog against a clock fixed at 25 December 2026, 14:30, so expected times and
// captions can be written as literals. The fixture sets that clock, makes the dialog under it and
// takes both down in reverse. Tests pick a preset by index with SetDefaultDeferral, or fill the
// custom pickers, and read the outcome from DeferUntil. Execute runs under a modal handler that
// clicks cmdDefer in the user's place.
rtl::TDateTime At(int Year, int Month, int Day, int Hour, int Minute) {
    return rtl::EncodeDate(Year, Month, Day) + rtl::EncodeTime(Hour, Minute, 0, 0);
}

class DeferDialog : public testing::Test {
protected:
    DeferDialog() {
        // the clock first: the dialog reads it as it is made
        rtl::SetNowProvider([] { return At(2026, 12, 25, 14, 30); });
        dialog = rtl::Create<TfrmDeferDialog>(ui::Application);
    }
    ~DeferDialog() override {
        ui::FreeComponent(dialog);
        rtl::SetNowProvider({});
    }
    TfrmDeferDialog* dialog = nullptr;
};

TEST_F(DeferDialog, StartsAtOneHourWithTheCustomPickersOff) {
    EXPECT_EQ(dialog->Caption(), "Defer Item");
    EXPECT_EQ(dialog->cbxDeferBy->Items()->Count(), 22);
    EXPECT_EQ(dialog->cbxDeferBy->ItemIndex(), 1);
    EXPECT_EQ(dialog->cbxDeferBy->Text(), "1 Hour");
    EXPECT_DOUBLE_EQ(dialog->DeferUntil(), At(2026, 12, 25, 15, 30));
    EXPECT_DOUBLE_EQ(dialog->DeferUntilMax(), At(2027, 1, 8, 14, 30));
    // Derived from 15:30 on 2026-12-25: the year less 1700 gives 326, then 1225, and after the
    // point the time 1530 without its trailing zero.
    EXPECT_EQ(dialog->DeferUntilWQ(), "3261225.153");
    EXPECT_EQ(dialog->stxtDeferUntilDate->Caption(), "Date: Today");
    EXPECT_EQ(dialog->stxtDeferUntilTime->Caption(), "Time: 03:30 PM");
    EXPECT_FALSE(dialog->dtpDate->Enabled());
    EXPECT_FALSE(dialog->lblCustom->Enabled());
    EXPECT_TRUE(dialog->stxtDeferUntilDate->Enabled());
}

TEST_F(DeferDialog, APresetRecomputesTheTimeAndItsTexts) {
    dialog->SetDefaultDeferral(8);   // 1 Day
    EXPECT_EQ(dialog->stxtDeferUntilDate->Caption(), "Date: Tomorrow");
    dialog->SetDefaultDeferral(21);   // 14 Days
    EXPECT_EQ(dialog->stxtDeferUntilDate->Caption(), "Date: Jan 8, 2027");
    // Now plus 14 days is exactly the limit, so the upper bound has to be inclusive for the
    // longest preset to pass.
    EXPECT_DOUBLE_EQ(dialog->DeferUntil(), dialog->DeferUntilMax());
    dialog->SetDefaultDeferral(0);
    EXPECT_TRUE(dialog->dtpDate->Enabled());
    EXPECT_TRUE(dialog->dtpTime->Enabled());
    EXPECT_FALSE(dialog->stxtDeferUntilTime->Enabled());
    // a preset closes with OK, even the longest
    dialog->SetDefaultDeferral(21);
    ui::TModalHandlerScope modal([](ui::TCustomForm& form) {
        // The handler returns mrNone, so Execute can only come out true through the result this
        // click sets.
        static_cast<TfrmDeferDialog&>(form).cmdDefer->Click();
        return ui::mrNone;
    });
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->DeferUntilWQ(), "3270108.143");
}

struct CustomCase {
    rtl::TDateTime when;
    bool accepted;
};

// Both limits are inclusive: 14:30 plus 5 minutes is accepted at 14:35, and 14:30 two weeks later
// still passes. One dialog serves the whole table, so each round selects the custom entry afresh.
TEST_F(DeferDialog, ACustomTimeMustLieFiveMinutesToTwoWeeksAhead) {
    const CustomCase cases[] = {
        {At(2026, 12, 25, 14, 34), false},   // 4 minutes
        {At(2026, 12, 25, 14, 35), true},
        {At(2027, 1, 8, 14, 30), true},
        {At(2027, 1, 9, 14, 30), false},     // 15 days
        {At(2026, 12, 24, 9, 0), false},
    };
    for (const CustomCase& c : cases) {
        dialog->SetDefaultDeferral(0);
        dialog->dtpDate->SetDateTime(rtl::DateOf(c.when));
        // The picker gets a day in 2000 on purpose: only its time of day may count, the day comes
        // from dtpDate.
        dialog->dtpTime->SetDateTime(At(2000, 1, 1, 0, 0) + rtl::TimeOf(c.when));
        std::vector<std::string> boxes;
        ui::TMessageBoxHandlerScope box([&](const ui::TMessageBoxRequest& request) {
            boxes.push_back(request.Text);
            return ui::mrOk;
        });
        bool stayedOpen = false;
        ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
            static_cast<TfrmDeferDialog&>(form).cmdDefer->Click();
            // Read straight after the click: a refused time must leave the result at mrNone, which
            // keeps the form open.
            stayedOpen = form.ModalResult() == ui::mrNone;
            return ui::mrNone;   // then the user gives up
        });
        EXPECT_EQ(dialog->Execute(), c.accepted) << rtl::DateTimeToStr(c.when);
        EXPECT_EQ(stayedOpen, !c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_DOUBLE_EQ(dialog->DeferUntil(), c.when);
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0],
                      "Deferal date/time must be at least 5 minutes in the future and no more than "
                      "Jan 8, 2027 02:30 PM.");
        }
    }
}

TEST_F(DeferDialog, TypedDatesAndTimesAreReadBackIntoThePickers) {
    dialog->SetDefaultDeferral(0);
    dialog->dtpTime->SetText("4:45 PM");
    dialog->dtpTime->ApplyText();
    EXPECT_DOUBLE_EQ(dialog->DeferUntil(), At(2026, 12, 25, 16, 45));
    dialog->dtpTime->SetText("nonsense");
    dialog->dtpTime->ApplyText();
    // Unreadable text is dropped and the last good time shown again.
    EXPECT_EQ(dialog->dtpTime->Text(), "4:45 PM");
}

}  // namespace
}  // namespace zelt
