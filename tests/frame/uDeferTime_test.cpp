// When a deferred alert comes back: choices, texts, custom limits and the host's form of a time.
#include <gtest/gtest.h>

#include "frame/uDeferTime.h"

namespace zelt {
namespace {

// Date and time add up to one instant because a TDateTime counts days: the whole part is the date,
// the fraction the time of day.
rtl::TDateTime At(int Year, int Month, int Day, int Hour, int Minute, int Second = 0) {
    return rtl::EncodeDate(Year, Month, Day) + rtl::EncodeTime(Hour, Minute, Second, 0);
}

TEST(DeferTime, OffersTwentyTwoChoicesUpToTwoWeeks) {
    EXPECT_STREQ(DeferChoiceLabels[0], "Custom");
    EXPECT_EQ(DeferChoiceHours[0], 0);
    EXPECT_STREQ(DeferChoiceLabels[1], "1 Hour");
    EXPECT_STREQ(DeferChoiceLabels[14], "7 Days (1 week)");
    EXPECT_EQ(DeferChoiceHours[14], 168);
    EXPECT_STREQ(DeferChoiceLabels[21], "14 Days (2 weeks)");
    EXPECT_EQ(DeferChoiceHours[21], DeferMaximumHours);
    // Strict growth rules out duplicate or misplaced presets, and with the last one equal to
    // DeferMaximumHours no preset can pass the limit.
    for (size_t i = 1; i < DeferChoiceHours.size(); ++i) EXPECT_GT(DeferChoiceHours[i], DeferChoiceHours[i - 1]);
}

TEST(DeferTime, APresetCountsFromNowAndCustomTakesThePickers) {
    const rtl::TDateTime now = At(2026, 12, 31, 22, 30);
    EXPECT_DOUBLE_EQ(DeferUntilFor(1, now, 0, 0), At(2026, 12, 31, 23, 30));
    // Choice 8 lands 24 hours on, here across the year's end; presets are given zero pickers,
    // which leave the result untouched.
    EXPECT_DOUBLE_EQ(DeferUntilFor(8, now, 0, 0), At(2027, 1, 1, 22, 30));
    EXPECT_DOUBLE_EQ(DeferUntilFor(21, now, 0, 0), At(2027, 1, 14, 22, 30));
    // custom: the date of one picker and the time of the other
    EXPECT_DOUBLE_EQ(DeferUntilFor(0, now, At(2027, 1, 3, 5, 5), At(1999, 1, 1, 8, 15)), At(2027, 1, 3, 8, 15));
}

TEST(DeferTime, NamesTodayTomorrowOrTheDate) {
    const rtl::TDateTime now = At(2026, 12, 31, 22, 30);
    EXPECT_EQ(DeferDateText(At(2026, 12, 31, 23, 30), now), "Date: Today");
    // Only 1 hour 40 minutes after now, yet already tomorrow: the calendar day decides, not the
    // hours elapsed.
    EXPECT_EQ(DeferDateText(At(2027, 1, 1, 0, 10), now), "Date: Tomorrow");
    EXPECT_EQ(DeferDateText(At(2027, 1, 2, 9, 0), now), "Date: Jan 2, 2027");
    EXPECT_EQ(DeferTimeText(At(2027, 1, 2, 9, 5)), "Time: 09:05 AM");
    EXPECT_EQ(DeferTimeText(At(2027, 1, 2, 21, 45)), "Time: 09:45 PM");
}

TEST(DeferTime, HoldsACustomTimeBetweenFiveMinutesAndTheLimit) {
    const rtl::TDateTime now = At(2026, 12, 1, 10, 0);
    const rtl::TDateTime max = rtl::IncHour(now, DeferMaximumHours);
    EXPECT_FALSE(DeferralAllowed(At(2026, 12, 1, 10, 4), now, max));
    // Both ends are inclusive: five minutes ahead passes where four fails, and max itself passes.
    EXPECT_TRUE(DeferralAllowed(At(2026, 12, 1, 10, 5), now, max));
    EXPECT_TRUE(DeferralAllowed(max, now, max));
    EXPECT_FALSE(DeferralAllowed(At(2026, 12, 16, 10, 0), now, max));   // 15 days
    EXPECT_TRUE(DeferralAllowed(DeferUntilFor(21, now, 0, 0), now, max));
    EXPECT_EQ(DeferralRefusedText(max),
              "Deferal date/time must be at least 5 minutes in the future and no more than "
              "Dec 15, 2026 10:00 AM.");
}

TEST(DeferTime, WritesTheHostsDateTimeWithoutTrailingZeros) {
    // The date part is the year less 1700, then month and day: 2026 gives 326, so 3261225. The
    // time 1430 loses its last zero and becomes .143, while midnight leaves no fraction or point
    // at all.
    EXPECT_EQ(DeferUntilWQText(At(2026, 12, 25, 14, 30)), "3261225.143");
    EXPECT_EQ(DeferUntilWQText(At(2026, 12, 25, 0, 0)), "3261225");
    // Zeros inside the time stay: 14:30:05 must keep all six digits, as only trailing ones may go.
    EXPECT_EQ(DeferUntilWQText(At(2026, 12, 25, 14, 30, 5)), "3261225.143005");
    EXPECT_EQ(DeferUntilWQText(At(1999, 1, 9, 10, 0)), "2990109.1");
}

}  // namespace
}  // namespace zelt
