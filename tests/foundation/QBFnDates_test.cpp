// The server date-time (WQ) conversions, pattern formatting, the form test and the list routine.
#include "foundation/QBFn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zelt;

namespace {

// Builds the expected values. Date and time are composed, not added: a TDateTime before 30
// December 1899 is negative and its time fraction counts away from zero, so a plain sum would give
// the wrong moment there.
rtl::TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return rtl::ComposeDateTime(rtl::EncodeDate(y, mo, d), rtl::EncodeTime(h, mi, s, ms));
}

// The whole part is (year - 1700) * 10000 + month * 100 + day, and the decimals are the time as
// hhmmss. For 2014 the year part is 314, so 1 January gives 3140101, and 12:30:45 adds .123045.
TEST(DateTimeToWQDateTime, PacksDateAndTime) {
    struct Case {
        rtl::TDateTime value;
        double want;
    } cases[] = {
        {At(2014, 1, 1), 3140101},
        {At(2014, 1, 1, 12, 30, 45), 3140101.123045},
        {At(1999, 12, 31, 23, 59, 59), 2991231.235959},
        {At(2016, 2, 29, 6, 5, 4, 999), 3160229.060504},  // milliseconds are dropped
        {At(1800, 1, 1, 0, 0, 1), 1000101.000001},
        {At(1850, 6, 15, 18, 0, 0), 1500615.18},  // before 30 December 1899
        {At(2699, 12, 31, 12, 0, 0), 9991231.12},
        {At(1999, 12, 31, 21, 20, 23), 2991231.212023},  // the sum of the parts rounds twice
    };
    // The comparison is exact: the result must be the very double that the literal reads as, and
    // one that is off in the last bit fails.
    for (const auto& c : cases) EXPECT_EQ(DateTimeToWQDateTime(c.value), c.want) << c.want;
}

// The decimals are read in pairs from the left, and absent pairs count as zero: .12 is 12:00:00
// and .1203 is 12:03:00. They are first rounded to six digits, so .1230449999 becomes .123045 and
// gives 45 seconds, not 44.
TEST(WQDateTimeToDateTime, ReadsDateAndTime) {
    struct Case {
        double value;
        rtl::TDateTime want;
    } cases[] = {
        {3140101, At(2014, 1, 1)},
        {3140101.123045, At(2014, 1, 1, 12, 30, 45)},
        {3140101.12, At(2014, 1, 1, 12, 0, 0)},  // trailing zeros vanish in the number
        {3140101.1203, At(2014, 1, 1, 12, 3, 0)},
        {3140101.24, At(2014, 1, 1, 23, 59, 59)},  // hour 24 is the end of the day
        {3140101.2430, At(2014, 1, 1, 23, 59, 59)},
        {3140101.1230449999, At(2014, 1, 1, 12, 30, 45)},  // a seventh digit is rounded away
        {1500615.18, At(1850, 6, 15, 18, 0, 0)},
        {1000101, At(1800, 1, 1)},
    };
    for (const auto& c : cases) EXPECT_EQ(WQDateTimeToDateTime(c.value), c.want) << c.value;
}

// Holds for values in their usual form. A time of .24 would not survive the trip, because it is
// read as 23:59:59 and written back as .235959.
TEST(WQDateTimeToDateTime, RoundTripsWithDateTimeToWQDateTime) {
    for (double v : {3140101.0, 3140101.123045, 2991231.235959, 3160229.060504, 1000101.000001})
        EXPECT_EQ(DateTimeToWQDateTime(WQDateTimeToDateTime(v)), v) << v;
}

// Two error types are kept apart. EWQDateTimeError means the number does not have the seven-digit
// whole part of a date, as with 990101 or 31401010. A number of the right size with an impossible
// field, such as day 0, 31 April or minute 60, raises EConvertError, so a caller that wants to
// handle both must catch both.
TEST(WQDateTimeToDateTime, RejectsWhatIsNoDate) {
    for (double v : {0.0, -1.0, 990101.0, -3140101.0, 31401010.0, 0.5})
        EXPECT_THROW(WQDateTimeToDateTime(v), EWQDateTimeError) << v;
    try {
        WQDateTimeToDateTime(0);
    } catch (const EWQDateTimeError& e) {
        EXPECT_EQ(e.Message(), "Invalid Lodex Date");
    }
    // Fields out of range fail with the run time's encoding error instead.
    for (double v : {3140100.0, 3140000.0, 3141301.0, 3140431.0, 3140101.1260, 3140229.0})
        EXPECT_THROW(WQDateTimeToDateTime(v), rtl::EConvertError) << v;
}

// The value is moved as a calendar date and not as a number, so 3140131.1 plus one day is
// 3140201.1, with the time digits kept.
TEST(WQDateTimeOffsetBy, MovesWholeDays) {
    struct Case {
        double value;
        int days;
        double want;
    } cases[] = {
        {3140131.1, 1, 3140201.1},
        {3140301, -1, 3140228},
        {3160228.0815, 1, 3160229.0815},  // a leap year
        {3141231.235959, 1, 3150101.235959},
        {3140101.24, 0, 3140101.235959},  // hour 24 comes back as .235959
        {1991230, 1, 1991231},            // across 30 December 1899
        {1991231.06, -2, 1991229.06},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WQDateTimeOffsetBy(c.value, c.days), c.want) << c.value << " " << c.days;
    // Errors of the conversion come through unchanged. A day of 0 is not repaired by the offset:
    // 3140100 plus one day raises an error and does not give 3140101.
    EXPECT_THROW(WQDateTimeOffsetBy(0, 1), EWQDateTimeError);
    EXPECT_THROW(WQDateTimeOffsetBy(3140100, 1), rtl::EConvertError);
}

struct FormatCase {
    const char* format;
    double value;
    const char* want;
};

// A field is a run of one letter in one case, and its length picks the form: for day 5, "d" gives
// 5 and "dd" gives 05. An empty literal splits a run, so d""d on day 2 gives 22 where dd would
// give 02. Fields are taken from the digits of the number without checking the date, so a day or
// month of 0 writes nothing.
TEST(FormatWQDateTime, WritesThePattern) {
    const FormatCase cases[] = {
        {"mmm d,yyyy@hh:nn", 3140101.123045, "Jan 1,2014@12:30"},
        {"mm/dd/yy hh:nn:ss", 3140101.123045, "01/01/14 12:30:45"},
        {"mmm dd,yyyy hh:nn", 3140101, "Jan 01,2014 00:00"},
        {"\"Due\" d mmmm", 3141225, "Due 25 December"},
        {"MMM dd yyyy", 3141225, "Dec 25 2014"},  // letters in either case
        {"mM/Dd", 3140305, "33/55"},              // mM is two runs of one
        {"mm/dd/yy", 3140100, "01//14"},          // separators of a missing day stay
        {"mmm d, yyyy", 3140000, " , 2014"},
        {"mmm", 3141300, ""},  // no name for month 13
        {"h:n:s", 3140101.090507, "9:5:7"},
        {"hh", 3140101, "00"},
        {"h", 3140101, "0"},
        {"ddd y yyy hhh nnn sss mmmmm", 3140101.123045, "      "},  // other run lengths: nothing
        {"dd", 0, ""},
        {"dd", -1, ""},
        {"\"open quote d", 3140101, "open quote d"},  // a literal runs to the end
        {"d\"\"d", 3140102, "22"},
        {"x-_z ", 3140101, "x-_z "},  // other characters are copied
        {"yyyy", 1000101, "1800"},
        {"yy", 3000101, "00"},
        {"hh:nn", 3140101.24, "24:00"},  // the formatter does not convert
        {"", 3140101, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatWQDateTime(c.format, c.value), c.want) << c.format << " / " << c.value;
}

// Only the form is checked: seven digits, then optionally a point, then optionally a digit. Later
// characters are not looked at, so passing does not mean that the text is a number or a real date;
// 0000000 passes too.
TEST(IsWQDateTime, ChecksTheForm) {
    struct Case {
        const char* text;
        bool want;
    } cases[] = {
        {"3140101", true},
        {"3140101.", true},
        {"3140101.1x", true},  // only 9 characters seen
        {"3140101.123045", true},
        {"314010", false},
        {"31401012", false},
        {"3140101.x", false},
        {"", false},
        {" 3140101", false},
        {"314a101", false},
        {"0000000", true},
        {"3140101,1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsWQDateTime(c.text), c.want) << c.text;
}

// Text that is not of the form gives -1 without an error. Text that passes the form check but is
// no number, such as 3140101.1x, raises EConvertError, so callers have two kinds of failure to
// handle.
TEST(MakeWQDateTime, ReadsTextOfTheForm) {
    EXPECT_EQ(MakeWQDateTime("3140101.1203"), 3140101.1203);
    EXPECT_EQ(MakeWQDateTime("3140101"), 3140101);
    EXPECT_EQ(MakeWQDateTime("3140101."), 3140101);
    EXPECT_EQ(MakeWQDateTime(""), -1);
    EXPECT_EQ(MakeWQDateTime("abc"), -1);
    EXPECT_EQ(MakeWQDateTime("T-30"), -1);
    EXPECT_THROW(MakeWQDateTime("3140101.1x"), rtl::EConvertError);
}

// Text not of the form comes back unchanged, whereas text of the form that holds no date comes
// back empty.
TEST(FormatWQDateTimeStr, FormatsTextOfTheFormOnly) {
    EXPECT_EQ(FormatWQDateTimeStr("mmm dd,yy", "3140101"), "Jan 01,14");
    EXPECT_EQ(FormatWQDateTimeStr("mmm dd,yy", "not a date"), "not a date");
    EXPECT_EQ(FormatWQDateTimeStr("mmm dd,yy", ""), "");
    EXPECT_EQ(FormatWQDateTimeStr("mmm dd,yy", "0000000"), "");  // of the form, but no date
}

// A piece that is no date is emptied, or left as it is when keepBad is set. A line too short to
// have the piece gains the delimiter in both cases, so "7" becomes "7^".
TEST(SetListWQDateTime, FormatsOnePieceOfEveryLine) {
    struct Case {
        const char* line;
        bool keepBad;
        const char* want;
    } cases[] = {
        {"5^3140101^x", false, "5^Jan 01,14^x"},
        {"6^abc", false, "6^"},
        {"6^abc", true, "6^abc"},
        {"7", false, "7^"},  // padded up to the piece
        {"7", true, "7^"},
        {"8^^y", false, "8^^y"},
        {"9^3140101.1x^z", false, "9^^z"},  // of the form but no number: not a date
        {"9^3140101.1x^z", true, "9^3140101.1x^z"},
        {"10^0000000", false, "10^"},
    };
    for (const auto& c : cases) {
        rtl::TStringList list;
        list.Add(c.line);
        SetListWQDateTime("mmm dd,yy", &list, '^', 2, c.keepBad);
        EXPECT_EQ(list.Strings(0), c.want) << c.line << " keepBad " << c.keepBad;
    }
}

// The middle line holds text for which MakeWQDateTime raises an error. That error must not leave
// the routine, or the third line would stay unformatted.
TEST(SetListWQDateTime, AMalformedPieceDoesNotStopTheList) {
    rtl::TStringList list;
    for (const char* l : {"1^3140101", "2^3140101.1x", "3^3150202"}) list.Add(l);
    EXPECT_NO_THROW(SetListWQDateTime("mm/dd/yy", &list, '^', 2, false));
    // Text ends every line with CR LF, the last one included.
    EXPECT_EQ(list.Text(), "1^01/01/14\r\n2^\r\n3^02/02/15\r\n");
}

}  // namespace
