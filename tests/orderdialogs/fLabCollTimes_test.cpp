// "Future Lab Collect Times" through the modal handler: a day's routine times at the ward with
// the first one selected, midnight a time like any other, the host's "-1" line refused, the
// calendar's arrow keys moving the day, and Cancel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "OrderDialogsFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBDtTm.h"
#include "controls/QBDtTmCal.h"
#include "foundation/QBFn.h"
#include "orderdialogs/fLabCollTimes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Keyboard.h"

namespace zelt::test {

// Each test drives the real form through Pick, against the in-process host loaded with the demo
// lab data. Nothing here builds the list of times by hand; it comes from the host's reply to the
// request for lab times.
class FutureLabTimes : public OrderDialogsTest {
protected:
    FutureLabTimes() {
        FHost.DataStore().LoadFixture("demo_labs");
        FHost.DataStore().LoadFixture("demo_labordering");
    }

    // The picker's result, the form driven by Drive while it shows.
    std::string Pick(double Day, const std::function<void(TfrmLabCollectTimes&)>& Drive) {
        // The scope must be in place before GetFutureLabTime is called, because that call shows
        // the form modally and returns only when the handler has given a result.
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            // The cast is to a reference, so a form of another type throws here instead of being
            // driven by mistake.
            auto& form = dynamic_cast<TfrmLabCollectTimes&>(Form);
            EXPECT_EQ(form.Caption(), "Future Lab Collect Times");
            Drive(form);
            return form.ModalResult();
        });
        return GetFutureLabTime(Day);
    }
    // A host date-time keeps the day in its whole part and the time in its fraction, so the floor
    // leaves today without a time.
    static double Today() { return std::floor(DateTimeToWQDateTime(rtl::Now())); }
};

TEST_F(FutureLabTimes, TheDaysRoutineTimesAreListedAndMidnightCanBeTaken) {
    const double day = WQDateTimeOffsetBy(Today(), 2);
    Lines shown;
    // The day is passed with a time, 10:30, to show that it is dropped: the request below must
    // hold the bare day.
    const std::string picked = Pick(day + 0.1030, [&](TfrmLabCollectTimes& form) {
        shown = LinesOf(*form.lstLabCollTimes->Items());
        EXPECT_EQ(form.lstLabCollTimes->ItemIndex(), 0);
        form.cmdOKClick();
    });
    EXPECT_EQ(shown, (Lines{"0000^AM Collection:  00:00", "0600^AM Collection:  06:00", "1000^AM Collection:  10:00",
                            "1400^PM Collection:  14:00", "1800^PM Collection:  18:00"}));
    EXPECT_EQ(Sent("QBWDZW32 GET LAB TIMES").back(), (Lines{rtl::FloatToStr(day), "11"})) << "the day without its time";
    EXPECT_EQ(picked, "T+2@0000");
}

TEST_F(FutureLabTimes, ALaterTimeOfTheDay) {
    const std::string picked = Pick(WQDateTimeOffsetBy(Today(), 1), [](TfrmLabCollectTimes& form) {
        // The index counts from zero, so 3 is the fourth row, 1400.
        form.lstLabCollTimes->SetItemIndex(3);
        form.cmdOKClick();
    });
    EXPECT_EQ(picked, "T+1@1400");
}

TEST_F(FutureLabTimes, ADayWithoutTimesCannotBeTakenOnlyCancelled) {
    FHost.On("QBWDZW32 GET LAB TIMES",
             [](const devserver::Request&) { return devserver::Reply::Lines({"-1^No collections that day."}); });
    bool stayedOpen = false;
    const std::string picked = Pick(Today(), [&](TfrmLabCollectTimes& form) {
        ASSERT_EQ(form.lstLabCollTimes->Items()->Count(), 1);
        form.cmdOKClick();
        // Read between OK and Cancel, because Cancel sets a modal result of its own and would hide
        // whether OK had been refused.
        stayedOpen = form.ModalResult() == ui::mrNone && form.FFutureLabCollTime.empty();
        form.cmdCancelClick();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(picked, "");
}

TEST_F(FutureLabTimes, TheCalendarsArrowKeysMoveTheDay) {
    struct Case {
        ui::Word Key;
        int Days;
    } cases[] = {{ui::VK_RIGHT, 1}, {ui::VK_LEFT, -1}, {ui::VK_DOWN, 7}, {ui::VK_UP, -7}};
    for (const Case& c : cases) {
        // Eight days ahead leaves room for the largest step back: Up gives 8 - 7 = 1, so the
        // expected text can start with "T+" in each case.
        const double start = WQDateTimeOffsetBy(Today(), 8);
        const std::string picked = Pick(start, [&](TfrmLabCollectTimes& form) {
            // Counted once the form is up, since opening it has already asked for the start day's
            // times.
            const size_t asked = CountOf("QBWDZW32 GET LAB TIMES");
            // The handler takes the key by reference and sets it to zero once used, so it gets a
            // copy.
            ui::Word key = c.Key;
            form.calMonthKeyDown(key);
            EXPECT_EQ(key, 0) << "the calendar's own move is not made too";
            EXPECT_EQ(form.calLabCollect->WQDateTime(), WQDateTimeOffsetBy(start, c.Days));
            EXPECT_EQ(CountOf("QBWDZW32 GET LAB TIMES"), asked + 1) << "the new day's times";
            form.cmdOKClick();
        });
        EXPECT_EQ(picked, "T+" + std::to_string(8 + c.Days) + "@0000") << c.Key;
    }
    ui::Word other = ui::VK_RETURN;
    // No modal loop is needed here, as only the key handler is under test. The form has no owner,
    // so the unique pointer frees it.
    auto form = rtl::CreateUnique<TfrmLabCollectTimes>(nullptr);
    form->calMonthKeyDown(other);
    EXPECT_EQ(other, ui::VK_RETURN) << "other keys are the calendar's";
}

TEST_F(FutureLabTimes, CancelPicksNothing) {
    EXPECT_EQ(Pick(Today(), [](TfrmLabCollectTimes& form) { form.cmdCancelClick(); }), "");
}

}  // namespace zelt::test
