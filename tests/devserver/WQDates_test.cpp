// The host's dates: the WQ form both ways, the store's texts, and the date texts users type.
#include "devserver/store/WQDates.h"

#include <gtest/gtest.h>

namespace devserver {
namespace {

// Wednesday 15 May 2024, 14:05:09
const LocalTime Now{2024, 5, 15, 14, 5, 9, true};

struct ReadCase {
    const char* text;
    const char* want;   // WQ text, or "" when the text is no date
};

// Now is fixed, so relative texts have fixed answers. T stands for the day alone, while N keeps
// the clock: T-1 gives 3240514 but N-1 gives 3240514.140509. The year is written less 1700 (2024
// is 324) and zeros at the end of the clock are dropped, so 2:30PM, or 14:30, ends in .143.
TEST(WQDates, ReadsTheDateTextsUsersType) {
    const ReadCase cases[] = {
        {"NOW", "3240515.140509"},
        {"n", "3240515.140509"},
        {"T", "3240515"},
        {"today", "3240515"},
        {"T-1", "3240514"},
        {"T+30", "3240614"},
        {"T-15", "3240430"},               // across a month
        {"T+2W", "3240529"},
        {"T-3M", "3240215"},
        {"T+1@08:00", "3240516.08"},
        {"T+7@0830", "3240522.083"},
        {"T@2:30PM", "3240515.143"},
        {"T@12AM", "3240515"},              // midnight carries no clock
        {"T@12PM", "3240515.12"},
        {"T@NOON", "3240515.12"},
        {"T@23:59:59", "3240515.235959"},
        {"N-1", "3240514.140509"},
        {"05/12/2024", "3240512"},
        {"5/2/24", "3240502"},
        {"1/2/60", "2600102"},              // more than twenty years ahead: last century
        {"2024-02-29", "3240229"},
        {"MAY 3,2024", "3240503"},
        {"3 May 2024", "3240503"},
        {"december 25, 1999@18:00", "2991225.18"},
        {"12/30/2026 10:15", "3261230.1015"},
        {"DEC 30, 2026 10:15", "3261230.1015"},
        {"3240512.103", "3240512.103"},
        {"  t-2  ", "3240513"},
        // not dates
        {"", ""},
        {"@10:00", ""},
        {"T+", ""},
        {"T*3", ""},
        {"TOMORROW", ""},
        {"02/30/2024", ""},
        {"2023-02-29", ""},
        {"13/01/2024", ""},
        {"T@25:00", ""},
        {"T@13PM", ""},
        {"T@10:6", ""},
        {"12/30/2026 25:15", ""},
        {"MAYBE 3,2024", ""},
        {"3241301", ""},
        {"3240512.", ""},
        {"3240512.1060", ""},
        {"T+999999", ""},
        {"1/2/3/4", ""},
    };
    for (const auto& c : cases) {
        // An unreadable text comes back as an empty optional and is compared as "", so one table
        // serves dates and non-dates, and the optional is dereferenced just when it holds a time.
        std::optional<LocalTime> time = ReadDateText(c.text, Now);
        EXPECT_EQ(time ? WQText(*time) : std::string(), c.want) << "\"" << c.text << "\"";
    }
}

TEST(WQDates, MonthOffsetsKeepToTheLastDayOfShorterMonths) {
    LocalTime endOfJanuary{2024, 1, 31, 0, 0, 0, false};
    // One month after 31 January 2024 there is no 31st, so the day drops to 29; thirteen months
    // on, in February 2025, it drops to 28. The day must not spill over into March.
    EXPECT_EQ(WQText(*ReadDateText("T+1M", endOfJanuary)), "3240229");
    EXPECT_EQ(WQText(*ReadDateText("T+13M", endOfJanuary)), "3250228");
}

struct StoreCase {
    const char* store;
    const char* wq;
};

TEST(WQDates, StoreTextsAndWQTextsCrossBothWays) {
    const StoreCase cases[] = {
        {"2024-05-12", "3240512"},
        {"2024-05-12 10:30:00", "3240512.103"},
        {"2024-05-12 10:30", "3240512.103"},
        {"2024-05-12 10:30:05", "3240512.103005"},
        {"1999-12-31 23:59:59", "2991231.235959"},
        {"1700-01-01", "0000101"},
        {"2024-05-12 00:00:00", "3240512"},   // midnight has no clock of its own
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StoreToWQ(c.store), c.wq) << c.store;
        // The way back is checked from WQ text to time to WQ text, not to the store's text: 10:30
        // and 10:30:00 both become .103, so the store's own spelling can't be recovered.
        std::optional<LocalTime> back = ParseWQ(c.wq);
        ASSERT_TRUE(back) << c.wq;
        EXPECT_EQ(WQText(*back), c.wq);
    }
    // Year 1700 is 000 in the WQ form, so 1699 has no spelling there. The other texts miss the
    // store's fixed layout or name a day or hour that doesn't exist.
    for (const char* bad : {"", "2024-5-12", "2024-02-30", "2024-05-12T10:30:00", "2024-05-12 24:00:00",
                            "1699-12-31"})
        EXPECT_EQ(StoreToWQ(bad), "") << bad;
}

TEST(WQDates, DayArithmeticCrossesYearsAndLeapDays) {
    LocalTime leap{2024, 2, 28, 9, 0, 0, true};
    EXPECT_EQ(StoreTime(AddDays(leap, 1)), "2024-02-29 09:00:00");
    EXPECT_EQ(StoreTime(AddDays(leap, 2)), "2024-03-01 09:00:00");
    EXPECT_EQ(StoreTime(AddDays(LocalTime{2023, 12, 31}, 1)), "2024-01-01");
    // One day to 1 January, 31 for January and 29 for the leap February make 61; swapped arguments
    // give the same count negated.
    EXPECT_EQ(DaysBetween(LocalTime{2023, 12, 31}, LocalTime{2024, 3, 1}), 61);
    EXPECT_EQ(DaysBetween(LocalTime{2024, 3, 1}, LocalTime{2023, 12, 31}), -61);
}

}  // namespace
}  // namespace devserver
