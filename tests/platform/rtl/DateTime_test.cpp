/*
 * Pins down date and time values held as one number: the whole part counts days from 30 December
 * 1899 and the fraction is the time of day, which runs forward even when the day is negative.
 * Encoding, decoding, calendar steps, formatting and reading are checked through tables of cases,
 * and the helpers At and Show turn parts into values and values into legible text. Tests that
 * depend on the present moment replace the clock for their own scope, because the provider is
 * shared by the whole process.
 */
#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using rtl::TDateTime;

struct Moment {
    int year, month, day, hour, min, sec, msec;
    bool operator==(const Moment&) const = default;
};

Moment Decoded(TDateTime value) {
    Moment m{};
    rtl::DecodeDateTime(value, m.year, m.month, m.day, m.hour, m.min, m.sec, m.msec);
    return m;
}

// Comparing texts makes a failed check show both moments in words. A four-digit year gives 23
// characters, well inside the buffer.
std::string Show(const Moment& m) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", m.year, m.month, m.day,
                  m.hour, m.min, m.sec, m.msec);
    return text;
}

// Goes through ComposeDateTime because adding would be wrong before the epoch: 29 December 1899 at
// 06:00 is day -1 with time 0.25, which is -1.25 and not -0.75.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return rtl::ComposeDateTime(rtl::EncodeDate(y, mo, d), rtl::EncodeTime(h, mi, s, ms));
}

// Holds the clock still for one test and gives the real one back afterwards.
class FixedClock {
public:
    explicit FixedClock(TDateTime now) {
        // The value is captured by copy, so the provider does not depend on the constructor's
        // argument after it returns.
        rtl::SetNowProvider([now] { return now; });
    }
    // A null provider brings the system clock back. Being in a destructor, this also happens when
    // a test leaves early.
    ~FixedClock() { rtl::SetNowProvider(nullptr); }
};

TEST(DateTime, EncodeDateCountsDaysFromTheEpoch) {
    struct Case {
        int year, month, day;
        double value;
    };
    // These are whole numbers that a double holds exactly, so plain equality is right. The rows on
    // both sides of zero check that the count carries on without a gap: 29 December is -1, 30
    // December 0, 31 December 1.
    const Case cases[] = {
        {1899, 12, 30, 0},   {1899, 12, 31, 1},  {1900, 1, 1, 2},         {1899, 12, 29, -1},
        {2000, 2, 29, 36585}, {2014, 1, 1, 41640}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
        {1800, 1, 1, -36522},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::EncodeDate(c.year, c.month, c.day), c.value) << c.year << "-" << c.month;
        int y = 0, m = 0, d = 0;
        rtl::DecodeDate(c.value, y, m, d);
        // Packs the three parts into one value so that a single comparison covers them.
        EXPECT_EQ(Moment({y, m, d, 0, 0, 0, 0}), Moment({c.year, c.month, c.day, 0, 0, 0, 0}))
            << c.value;
    }
}

TEST(DateTime, InvalidPartsAreRefused) {
    struct DateCase {
        int year, month, day;
    };
    // Years run from 1 to 9999 and months and days start at 1. 29 February is refused in 1900 as
    // well as in 2023, because a century year is a leap year only when 400 divides it.
    const DateCase dates[] = {{2023, 2, 29}, {2024, 4, 31}, {2024, 13, 1}, {2024, 0, 1},
                              {0, 1, 1},     {10000, 1, 1}, {2024, 1, 0},  {1900, 2, 29}};
    for (const auto& c : dates) {
        // A value that no valid call here would give, so that any write to the output on failure
        // shows.
        TDateTime value = -7;
        EXPECT_FALSE(rtl::TryEncodeDate(c.year, c.month, c.day, value)) << c.year << "-" << c.month;
        EXPECT_EQ(value, -7) << "left alone on failure";
        try {
            rtl::EncodeDate(c.year, c.month, c.day);
            // Reached only if the call did not raise; without it a missing exception would pass
            // unnoticed.
            ADD_FAILURE() << c.year << "-" << c.month << "-" << c.day << " encoded";
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to date encode");
        }
    }
    struct TimeCase {
        int hour, min, sec, msec;
    };
    // The first values past each upper limit, then negative parts. 24:00 is refused and not read
    // as midnight of the next day.
    const TimeCase times[] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000},
                              {-1, 0, 0, 0}, {0, -1, 0, 0}};
    for (const auto& c : times) {
        TDateTime value = 0;
        EXPECT_FALSE(rtl::TryEncodeTime(c.hour, c.min, c.sec, c.msec, value)) << c.hour << ":" << c.min;
        try {
            rtl::EncodeTime(c.hour, c.min, c.sec, c.msec);
            ADD_FAILURE() << c.hour << ":" << c.min << " encoded";
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to time encode");
        }
    }
    // Halves and quarters of a day are exact in binary, so these two can be compared directly.
    EXPECT_EQ(rtl::EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(rtl::EncodeTime(6, 0, 0, 0), 0.25);
}

TEST(DateTime, DecodingReadsNegativeValuesAndRoundsToMilliseconds) {
    struct Case {
        double value;
        Moment want;
    };
    // The whole part is cut towards zero and the fraction is read without its sign. So -2.75 is
    // day -2, 28 December, at 0.75 of a day, 18:00; and -0.5 has day 0, which makes it the same
    // noon as 0.5. The value just below 1 is short of midnight by about 86 nanoseconds, and
    // rounding to milliseconds has to carry into the day instead of giving 24:00.
    const Case cases[] = {
        {-1.25, {1899, 12, 29, 6, 0, 0, 0}},  // the day counts down, the time still forward
        {-0.5, {1899, 12, 30, 12, 0, 0, 0}},
        {-2.75, {1899, 12, 28, 18, 0, 0, 0}},
        {0.999999999999, {1899, 12, 31, 0, 0, 0, 0}},  // rounds into the next day
        {41640.5, {2014, 1, 1, 12, 0, 0, 0}},
        {41640 + (12 * 3600 + 30 * 60 + 45) / 86400.0, {2014, 1, 1, 12, 30, 45, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(Show(Decoded(c.value)), Show(c.want)) << c.value;

    // Round trips at the edges of the range. Near the year 9999 neighbouring doubles lie about 40
    // microseconds apart, so a millisecond survives only because decoding rounds; cutting off
    // could give 998 for 999.
    const Moment moments[] = {
        {2016, 2, 29, 6, 5, 4, 999}, {1850, 1, 1, 12, 0, 0, 0}, {1899, 12, 29, 23, 59, 59, 999},
        {1, 1, 1, 0, 0, 0, 1},       {9999, 12, 31, 23, 59, 59, 999},
    };
    for (const auto& m : moments)
        EXPECT_EQ(Show(Decoded(At(m.year, m.month, m.day, m.hour, m.min, m.sec, m.msec))), Show(m));

    EXPECT_THROW(Decoded(1e10), rtl::EConvertError);
    EXPECT_THROW(Decoded(-1e10), rtl::EConvertError);
    // NaN is neither below nor above any limit, so a range check has to be written in a way that
    // still refuses it.
    EXPECT_THROW(Decoded(std::nan("")), rtl::EConvertError);
}

TEST(DateTime, ComposeKeepsTheTimeForwardBefore1900) {
    // 1 January 1850 is day -18260, so noon gives -18260.5. DateOf must give back -18260 and
    // TimeOf a positive 0.5.
    TDateTime composed = rtl::ComposeDateTime(rtl::EncodeDate(1850, 1, 1), 0.5);
    EXPECT_EQ(Show(Decoded(composed)), "1850-01-01 12:00:00.000");
    EXPECT_EQ(rtl::DateOf(composed), rtl::EncodeDate(1850, 1, 1));
    EXPECT_EQ(rtl::TimeOf(composed), 0.5);
    EXPECT_EQ(rtl::ComposeDateTime(2, 0.25), 2.25);
    EXPECT_EQ(rtl::DateOf(41640.75), 41640);
    EXPECT_EQ(rtl::TimeOf(41640.75), 0.75);
}

TEST(DateTime, CalendarFacts) {
    struct Case {
        TDateTime value;
        int dayOfWeek;
        int daysInMonth;
    };
    // Days of the week run from 1 for Sunday to 7 for Saturday. The dates before the epoch matter
    // because a remainder of a negative number is negative in C++, and -1.25 matters because
    // rounding down would land on day -2, a Thursday, instead of Friday.
    const Case cases[] = {
        {rtl::EncodeDate(1899, 12, 30), 7, 31}, {rtl::EncodeDate(2024, 6, 2), 1, 30},
        {rtl::EncodeDate(2000, 1, 1), 7, 31},   {rtl::EncodeDate(1850, 1, 1), 3, 31},
        {rtl::EncodeDate(2024, 2, 10), 7, 29},  {rtl::EncodeDate(2023, 2, 10), 6, 28},
        {-1.25, 6, 31},  // Friday 29 December 1899
        {rtl::EncodeDate(1, 1, 1), 2, 31},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::DayOfWeek(c.value), c.dayOfWeek) << c.value;
        EXPECT_EQ(rtl::DaysInMonth(c.value), c.daysInMonth) << c.value;
    }
    // 2000 and 1600 are divisible by 400, while 1900 and 2100 below are divisible by 100 only.
    const int leap[] = {2000, 2024, 1600, 4};
    const int common[] = {1900, 2023, 2100, 1};
    for (int y : leap) EXPECT_TRUE(rtl::IsLeapYear(y)) << y;
    for (int y : common) EXPECT_FALSE(rtl::IsLeapYear(y)) << y;
    EXPECT_EQ(rtl::DaysInAMonth(2024, 4), 30);
    // A month that does not exist gives 0 days and no exception.
    EXPECT_EQ(rtl::DaysInAMonth(2024, 13), 0);
}

TEST(DateTime, IncrementsWalkTheCalendar) {
    struct Case {
        const char* what;
        TDateTime result;
        const char* want;
    };
    // Steps across the epoch cannot be plain sums. One day before 0.25 is -1.25, 06:00 on 29
    // December, whereas 0.25 - 1 = -0.75 would read as 18:00 on the 30th; in the same way -1.25
    // plus two days is 1.25 and not 0.75. Month and year steps keep the day where they can and
    // otherwise take the last day of the month reached, so 31 January goes to 29 February in 2024
    // and to 28 February in 2023.
    const Case cases[] = {
        {"day over leap day", rtl::IncDay(At(2024, 2, 28, 9, 30)), "2024-02-29 09:30:00.000"},
        {"days back", rtl::IncDay(At(2024, 3, 1), -366), "2023-03-01 00:00:00.000"},
        {"day into 1899", rtl::IncDay(0.25, -1), "1899-12-29 06:00:00.000"},
        {"day out of 1899", rtl::IncDay(-1.25, 2), "1899-12-31 06:00:00.000"},
        {"hours past midnight", rtl::IncHour(At(2024, 1, 1, 18), 8), "2024-01-02 02:00:00.000"},
        {"hours before 1900", rtl::IncHour(-1.25, 20), "1899-12-30 02:00:00.000"},
        {"minutes back", rtl::IncMinute(At(2024, 1, 1, 0, 30), -60), "2023-12-31 23:30:00.000"},
        {"month end", rtl::IncMonth(At(2024, 1, 31, 8)), "2024-02-29 08:00:00.000"},
        {"month end, common year", rtl::IncMonth(At(2023, 1, 31)), "2023-02-28 00:00:00.000"},
        {"month back", rtl::IncMonth(At(2024, 3, 31), -1), "2024-02-29 00:00:00.000"},
        {"over new year", rtl::IncMonth(At(2023, 12, 15), 1), "2024-01-15 00:00:00.000"},
        {"many back", rtl::IncMonth(At(2024, 1, 15), -13), "2022-12-15 00:00:00.000"},
        {"month before 1900", rtl::IncMonth(At(1899, 11, 30, 6), 1), "1899-12-30 06:00:00.000"},
        {"leap day + 1 year", rtl::IncYear(At(2024, 2, 29)), "2025-02-28 00:00:00.000"},
        {"leap day + 4 years", rtl::IncYear(At(2024, 2, 29), 4), "2028-02-29 00:00:00.000"},
    };
    for (const auto& c : cases) EXPECT_EQ(Show(Decoded(c.result)), c.want) << c.what;
    // Compares the numbers themselves, since the texts above would hide a tiny fraction left
    // behind by the step.
    EXPECT_EQ(rtl::IncDay(rtl::EncodeDate(2024, 5, 1), 3), rtl::EncodeDate(2024, 5, 4))
        << "a date stays a whole number";
}

TEST(DateTime, DaysAndYearsBetween) {
    struct DaysCase {
        TDateTime a, b;
        int64_t days;
    };
    // Counts whole periods of 24 hours and ignores the order of the arguments: 47 hours and 59
    // minutes is 1 day, 23 hours is 0. For -1.75 and 0.25 a plain subtraction would give 2, so the
    // values have to be put on an even time line first.
    const DaysCase days[] = {
        {At(2024, 1, 1), At(2024, 1, 2, 23, 59), 1},
        {At(2024, 1, 2, 23, 59), At(2024, 1, 1), 1},
        {At(2024, 1, 1, 12), At(2024, 1, 1, 11), 0},
        {At(2023, 1, 1), At(2024, 1, 1), 365},
        {-1.75, 0.25, 0},  // 18:00 on 29 December to 06:00 on 30 December: half a day
        {At(1850, 1, 1), At(1850, 1, 31), 30},
    };
    for (const auto& c : days) EXPECT_EQ(rtl::DaysBetween(c.a, c.b), c.days) << c.a << " " << c.b;

    struct YearsCase {
        TDateTime a, b;
        int years;
    };
    // A year counts once its anniversary is reached, time of day included, so one minute short of
    // a year is 0. Someone born on 29 February completes a year on 28 February when the year has
    // no 29th, as in 2025, which agrees with what IncYear gives.
    const YearsCase years[] = {
        {At(1980, 6, 15), At(2024, 6, 14), 43},
        {At(1980, 6, 15), At(2024, 6, 15), 44},
        {At(2024, 6, 15), At(1980, 6, 15), 44},
        {At(2000, 2, 29), At(2024, 2, 28), 23},  // 2024 has its own 29 February
        {At(2000, 2, 29), At(2025, 2, 28), 25},
        {At(2000, 1, 1, 12), At(2001, 1, 1, 11, 59), 0},
        {At(2024, 3, 3), At(2024, 3, 3), 0},
        {At(1850, 5, 1), At(1950, 4, 30), 99},
    };
    for (const auto& c : years) EXPECT_EQ(rtl::YearsBetween(c.a, c.b), c.years) << c.a << " " << c.b;
}

TEST(DateTime, FormatDateTimePatterns) {
    // The parts are chosen to tell patterns apart: month 1, day 5, hour 15, minute 4 and second 7
    // differ, and all but the hour have one digit, so padding shows.
    const TDateTime value = At(2014, 1, 5, 15, 4, 7, 89);  // a Sunday afternoon
    struct Case {
        const char* format;
        const char* text;
    };
    // The letter m means the month unless it follows an hour. An am/pm mark turns the hour into
    // 12-hour form even when it comes later in the pattern, so h gives 3 and hh gives 03. A single
    // z is the plain number of milliseconds, so 89 ms appears as .89 and not as a decimal
    // fraction. Quoted text is copied as it stands, and two quoted pieces side by side simply
    // join, which is why 'o''clock' gives oclock. An empty pattern acts like c.
    const Case cases[] = {
        {"d", "5"},
        {"dd", "05"},
        {"ddd", "Sun"},
        {"dddd", "Sunday"},
        {"ddddd", "1/5/2014"},
        {"dddddd", "Sunday, January 5, 2014"},
        {"m", "1"},
        {"mm", "01"},
        {"mmm", "Jan"},
        {"mmmm", "January"},
        {"yy", "14"},
        {"yyyy", "2014"},
        {"h", "15"},
        {"hh", "15"},
        {"n", "4"},
        {"nn", "04"},
        {"s", "7"},
        {"ss", "07"},
        {"z", "89"},
        {"zzz", "089"},
        {"hh:mm", "15:04"},  // m right after an hour is the minute
        {"mm/dd/yyyy", "01/05/2014"},
        {"DD/MM/YYYY", "05/01/2014"},
        {"yyyymmdd", "20140105"},
        {"h:nn am/pm", "3:04 pm"},
        {"h:nn AM/PM", "3:04 PM"},
        {"h:nn a/p", "3:04 p"},
        {"hh:nn ampm", "03:04 PM"},
        {"hh:nn:ss.z a/p", "03:04:07.89 p"},
        {"t", "3:04 PM"},
        {"tt", "3:04:07 PM"},
        {"c", "1/5/2014 3:04:07 PM"},
        {"", "1/5/2014 3:04:07 PM"},
        {"mmm dd,yy hh:nn", "Jan 05,14 15:04"},
        {"mmmm d, yyyy", "January 5, 2014"},
        {"'Today is' dddd", "Today is Sunday"},
        {"\"at\" h 'o''clock'", "at 15 oclock"},
        {"d-m", "5-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(rtl::FormatDateTime(c.format, value), c.text) << c.format;

    struct ClockCase {
        TDateTime value;
        const char* text;
    };
    // The two ends of the 12-hour clock: hour 0 is shown as 12 AM and hour 12 as 12 PM, so neither
    // may come out as 0.
    const ClockCase clocks[] = {
        {At(2014, 1, 5, 0, 30), "12:30 AM"},
        {At(2014, 1, 5, 12, 0), "12:00 PM"},
        {At(2014, 1, 5, 11, 59), "11:59 AM"},
        {At(2014, 1, 5, 23, 0), "11:00 PM"},
    };
    for (const auto& c : clocks) EXPECT_EQ(rtl::FormatDateTime("h:nn AM/PM", c.value), c.text);
    EXPECT_EQ(rtl::FormatDateTime("m/d/yyyy hh:nn", -1.25), "12/29/1899 06:00");
}

TEST(DateTime, FixedUsTexts) {
    // The value carries 09:00, which DateToStr must leave out.
    EXPECT_EQ(rtl::DateToStr(At(2024, 7, 4, 9)), "7/4/2024");
    EXPECT_EQ(rtl::TimeToStr(At(2024, 7, 4, 9, 5, 3)), "9:05:03 AM");
    EXPECT_EQ(rtl::DateTimeToStr(At(2024, 7, 4, 21, 5, 3)), "7/4/2024 9:05:03 PM");
    EXPECT_EQ(rtl::DateTimeToStr(At(2024, 7, 4)), "7/4/2024") << "no time at midnight";
}

TEST(DateTime, ReadingDates) {
    // The century of a two-digit year depends on the current year, so without a fixed clock the
    // rows with 75 and 74 would change their meaning over time.
    FixedClock clock(At(2025, 6, 1, 10));
    struct Case {
        const char* text;
        bool valid;
        int year, month, day;
    };
    // Slashes mean month, day, year and dashes mean year, month, day; the two are not
    // interchangeable. Blanks around the date are allowed, anything else after it is not. A year
    // has two or four digits, so 014 is refused. The window for two digits starts 50 years back:
    // 75 gives 1975, while 1974 would lie before it and so 74 becomes 2074.
    const Case cases[] = {
        {"1/5/2014", true, 2014, 1, 5},
        {" 12/31/1999 ", true, 1999, 12, 31},
        {"02/29/2024", true, 2024, 2, 29},
        {"2/29/24", true, 2024, 2, 29},
        {"1/1/75", true, 1975, 1, 1},  // two-digit years: 1975 to 2074 in 2025
        {"1/1/74", true, 2074, 1, 1},
        {"2014-01-05", true, 2014, 1, 5},
        {"2014-1-5", true, 2014, 1, 5},
        {"", false, 0, 0, 0},
        {"2/30/2024", false, 0, 0, 0},
        {"13/1/2024", false, 0, 0, 0},
        {"1/5", false, 0, 0, 0},
        {"1-5-2014", false, 0, 0, 0},
        {"2014/01/05", false, 0, 0, 0},
        {"1/5/2014x", false, 0, 0, 0},
        {"1/5/014", false, 0, 0, 0},
        {"1/5/2014 10:00", false, 0, 0, 0},
        {"today", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TDateTime value = -7;
        EXPECT_EQ(rtl::TryStrToDate(c.text, value), c.valid) << '"' << c.text << '"';
        if (c.valid) {
            EXPECT_EQ(value, rtl::EncodeDate(c.year, c.month, c.day)) << c.text;
            continue;
        }
        // A failed reading must leave the output as it was, so that callers can put a default
        // there first.
        EXPECT_EQ(value, -7) << c.text;
        try {
            rtl::StrToDate(c.text);
            ADD_FAILURE() << '"' << c.text << "\" was read";
        } catch (const rtl::EConvertError& e) {
            // The message quotes the text exactly as it was given, even when it is empty.
            EXPECT_EQ(e.Message(), "'" + std::string(c.text) + "' is not a valid date");
        }
    }
}

TEST(DateTime, ReadingTimesAndDateTimes) {
    struct Case {
        const char* text;
        bool valid;
        TDateTime value;
    };
    // A bare hour is read only with AM or PM, and then it must lie between 1 and 12, which refuses
    // both 0:30 AM and 13:00 PM. Minutes need two digits. The part after the seconds is a decimal
    // fraction, so .5 is 500 ms; formatting with a single z works differently.
    const Case times[] = {
        {"15:04", true, rtl::EncodeTime(15, 4, 0, 0)},
        {"3:04:07 pm", true, rtl::EncodeTime(15, 4, 7, 0)},
        {"12:00 AM", true, 0},
        {"12 PM", true, 0.5},
        {"23:59:59.5", true, rtl::EncodeTime(23, 59, 59, 500)},
        {"13:00 PM", false, 0},
        {"0:30 AM", false, 0},
        {"7", false, 0},
        {"15:4", false, 0},
        {"24:00", false, 0},
        {"10:60", false, 0},
        {"", false, 0},
    };
    for (const auto& c : times) {
        TDateTime value = -7;
        EXPECT_EQ(rtl::TryStrToTime(c.text, value), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(value, c.value) << c.text;
        } else {
            EXPECT_THROW(rtl::StrToTime(c.text), rtl::EConvertError) << c.text;
        }
    }
    // The date may stand alone, but a time must be set off by a blank and nothing may follow it.
    // The row of 1899 joins day -1 and time 0.25 into -1.25, so reading has to compose the parts
    // as At does.
    const Case moments[] = {
        {"1/5/2014 3:04 PM", true, At(2014, 1, 5, 15, 4)},
        {"2014-01-05 15:04:07", true, At(2014, 1, 5, 15, 4, 7)},
        {"1/5/2014", true, At(2014, 1, 5)},
        {"1/5/2014 3 PM", true, At(2014, 1, 5, 15)},
        {"12/29/1899 06:00", true, -1.25},
        {"1/5/2014 25:00", false, 0},
        {"1/5/20143:04", false, 0},
        {"1/5/2014 3:04 PM x", false, 0},
    };
    for (const auto& c : moments) {
        TDateTime value = -7;
        EXPECT_EQ(rtl::TryStrToDateTime(c.text, value), c.valid) << c.text;
        // In the rows marked invalid the value column is not used; the output must still hold -7.
        EXPECT_EQ(value, c.valid ? c.value : -7) << c.text;
    }
    try {
        rtl::StrToDateTime("soon");
        ADD_FAILURE() << "read";
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), "'soon' is not a valid date and time");
    }
    EXPECT_EQ(rtl::StrToTime("9:15"), rtl::EncodeTime(9, 15, 0, 0));
    EXPECT_EQ(rtl::StrToDateTime("7/4/2024 9:05:03 PM"), At(2024, 7, 4, 21, 5, 3))
        << "DateTimeToStr reads back";
}

TEST(DateTime, NowGoesThroughTheProvider) {
    const TDateTime fixed = At(2030, 3, 4, 5, 6, 7);
    {
        // The inner scope ends the fixed clock before the real one is read below.
        FixedClock clock(fixed);
        EXPECT_EQ(rtl::Now(), fixed);
        EXPECT_EQ(rtl::Date(), rtl::EncodeDate(2030, 3, 4));
        // Compares with TimeOf and not with EncodeTime: the fraction taken from a number in the
        // tens of thousands may differ in its last bits from the same time encoded alone.
        EXPECT_EQ(rtl::Time(), rtl::TimeOf(fixed));
    }
    TDateTime real = rtl::Now();
    EXPECT_NE(real, fixed);
    // The wide limits show that a plausible clock is running without tying the test to the day it
    // runs on.
    EXPECT_GT(real, rtl::EncodeDate(2020, 1, 1)) << "the system clock is back";
    EXPECT_LT(real, rtl::EncodeDate(2200, 1, 1));
}

}  // namespace
