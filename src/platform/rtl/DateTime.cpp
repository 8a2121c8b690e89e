/*
 * Converts between TDateTime values, calendar fields and text. A TDateTime holds the day in its
 * whole part, with day 0 on 30 December 1899, and the time of day in its fraction. Decoding goes
 * through ToStamp, which checks the range and rounds to a millisecond; sums and differences go
 * through ToLinear and FromLinear, because before day 0 the fraction runs against the sign.
 * FormatDateTime splits a value into TParts and walks the format string, while the TryStrTo
 * functions drive a TScanner over the text and hand the numbers to TryEncodeDate and
 * TryEncodeTime. The clock is read through Now, whose replaceable provider under NowLock is the
 * one piece of shared mutable state.
 */
#include "platform/rtl/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

#include "platform/rtl/SysUtils.h"

namespace rtl {

namespace {

const char* const ShortDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const LongDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};
const char* const ShortMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const LongMonthNames[] = {"January", "February", "March",     "April",
                                      "May",     "June",     "July",      "August",
                                      "September", "October", "November", "December"};

// None of these four contains c, t or ddddd, so expanding one inside another format goes no
// deeper. The first and last also make up what DateTimeToStr writes, and ScanDate and ScanTime
// accept that order of month, day and year; a change here needs a matching change there.
const char* const ShortDateFormat = "m/d/yyyy";
const char* const LongDateFormat = "dddd, mmmm d, yyyy";
const char* const ShortTimeFormat = "h:nn AMPM";
const char* const LongTimeFormat = "h:nn:ss AMPM";

// Days from 1 January 1970 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // The year is taken to begin in March, which puts the leap day at its very end, so January and
    // February belong to the year before.
    y -= m <= 2;
    // Eras are blocks of 400 years, each 146097 days long. The y - 399 makes the division round
    // down for negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0 and 1 January gives (153 * 10 + 2) / 5 = 306.
    // The 153 is the length of five months in a row from March, 31+30+31+30+31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the distance from 1 March of year 0 to 1 January 1970. For that date era is 4, doe
    // is 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, working in the same March-based years and 400-year eras.
void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365: one per 1460 days, with the century years
    // put back and the last day of the era corrected. Without this the last days of long years
    // would fall into the next one.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March as 0, so 10 and 11 are January and February; the last line then
    // moves those two into the following calendar year.
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

const int64_t DayOf1970 = 25569;  // 1 January 1970 as a TDateTime
const int64_t FirstDay = -693593;  // 1 January 0001
const int64_t LastDay = 2958465;   // 31 December 9999

// A value as its day and the milliseconds into that day, rounded to the nearest millisecond.
struct TStamp {
    // The TDateTime day number, negative before 30 December 1899.
    int64_t Day;
    // From 0 up to one less than MSecsPerDay, counted forward from midnight on negative days too.
    int64_t MSec;
};

TStamp ToStamp(TDateTime Value) {
    // A coarse check first, since llround has no defined result for a NaN or a huge number. One
    // day of slack at each end lets through fractions such as -693593.75, which is 18:00 on the
    // first day.
    if (!std::isfinite(Value) || Value < FirstDay - 1 || Value > LastDay + 1)
        throw EConvertError("Invalid date and time value " + FloatToStr(Value));
    const int64_t total = std::llround(Value * MSecsPerDay);
    // Division and remainder both cut toward zero, which fits the sign rule: -1.25 gives day -1
    // and, after llabs, 21600000 ms, that is 06:00 on 29 December 1899.
    TStamp stamp{total / MSecsPerDay, std::llabs(total % MSecsPerDay)};
    // The exact check comes after rounding, because a value just short of midnight on the last day
    // can round up into a day out of range.
    if (stamp.Day < FirstDay || stamp.Day > LastDay)
        throw EConvertError("Invalid date and time value " + FloatToStr(Value));
    return stamp;
}

// Milliseconds along a straight time line, where the negative days do not run backwards.
int64_t ToLinear(TDateTime Value) {
    TStamp stamp = ToStamp(Value);
    // For -1.25 this is -86400000 + 21600000 = -64800000, so a later moment has the larger number
    // and differences are true durations.
    return stamp.Day * MSecsPerDay + stamp.MSec;
}

// Turns a linear count back into a TDateTime. It does no range check; a result out of range is
// caught when it next passes through ToStamp.
TDateTime FromLinear(int64_t MSecs) {
    int64_t day = MSecs / MSecsPerDay;
    int64_t rest = MSecs % MSecsPerDay;
    // Rounds the day down instead of toward zero: -64800000 first gives day 0 and rest -64800000,
    // then day -1 and rest 21600000, which returns as -1.25.
    if (rest < 0) {
        --day;
        rest += MSecsPerDay;
    }
    double time = static_cast<double>(rest) / MSecsPerDay;
    return day >= 0 ? static_cast<double>(day) + time : static_cast<double>(day) - time;
}

// Guards NowProvider, which may be replaced on one thread while another asks for the time.
std::mutex NowLock;
std::function<TDateTime()> NowProvider;

TDateTime SystemNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same reading as the seconds, so the two cannot straddle a tick.
    auto msec = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0. A leap second can show as 60, which EncodeTime
    // would reject with an exception, so it is held at 59.
    return ComposeDateTime(EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                                      static_cast<int>(msec.count())));
}

// Pads with zeros on the left but does not shorten: 7 with two digits is "07", 12 with one digit
// stays "12".
std::string Number(int64_t Value, int MinDigits) {
    std::string text = IntToStr(Value);
    if (static_cast<int>(text.size()) < MinDigits)
        text.insert(0, static_cast<size_t>(MinDigits) - text.size(), '0');
    return text;
}

// Word must be in capitals, since just the text's own letters are raised before comparing. Text
// that ends before Word does is no match.
bool StartsWithNoCase(const std::string& S, size_t Pos, const char* Word) {
    for (size_t i = 0; Word[i]; ++i) {
        if (Pos + i >= S.size()) return false;
        char c = S[Pos + i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c != Word[i]) return false;
    }
    return true;
}

struct TParts {
    int64_t Year;
    int Month, Day, Hour, Min, Sec, MSec, WeekDay;  // WeekDay 0 = Sunday
};

// Declared ahead because AppendFormat and FormatInto call each other.
void FormatInto(std::string& Out, const std::string& Format, const TParts& P, int Depth);

void AppendFormat(std::string& Out, const char* Format, const TParts& P, int Depth) {
    // The depth limit stops a format that expands into itself from recursing without end; beyond
    // it nothing is added.
    if (Depth < 2) FormatInto(Out, Format, P, Depth + 1);
}

void FormatInto(std::string& Out, const std::string& Format, const TParts& P, int Depth) {
    const size_t n = Format.size();
    // The last letter token seen. Separators and quoted text leave it alone, so in "h:mm m/d" the
    // first m run follows H and means minutes, while the second follows N and means the month.
    char lastToken = ' ';
    size_t i = 0;
    while (i < n) {
        const char starter = Format[i];
        char token = (starter >= 'a' && starter <= 'z') ? static_cast<char>(starter - 32) : starter;
        if (token >= 'A' && token <= 'Z') {
            if (token == 'M' && lastToken == 'H') token = 'N';  // "hh:mm" means minutes
            lastToken = token;
        }
        // Measures the run of the same letter in either case (xor 32 flips the case) and moves i
        // past it. It compares with starter, not token, so a run of m read as minutes is still
        // counted as m.
        auto count = [&]() {
            size_t j = i + 1;
            while (j < n && (Format[j] == starter || Format[j] == static_cast<char>(starter ^ 32)))
                ++j;
            int c = static_cast<int>(j - i);
            i = j;
            return c;
        };
        switch (token) {
            case 'Y': {
                int c = count();
                // One or two letters give the year within its century, three or more the full
                // year: 2005 is "05" or "2005".
                Out += c <= 2 ? Number(P.Year % 100, 2) : Number(P.Year, 4);
                break;
            }
            case 'M': {
                int c = count();
                if (c <= 2) Out += Number(P.Month, c);
                else Out += (c == 3 ? ShortMonthNames : LongMonthNames)[P.Month - 1];
                break;
            }
            case 'D': {
                int c = count();
                if (c <= 2) Out += Number(P.Day, c);
                else if (c == 3) Out += ShortDayNames[P.WeekDay];
                else if (c == 4) Out += LongDayNames[P.WeekDay];
                else AppendFormat(Out, c == 5 ? ShortDateFormat : LongDateFormat, P, Depth);
                break;
            }
            case 'H': {
                int c = count();
                // A 12-hour clock when an am/pm marker follows before the next hour.
                bool twelve = false;
                // The marker stands after the hour, so it must be looked for before the hour is
                // written. The search ends at the next h, which lets each hour in a format have
                // its own clock.
                for (size_t j = i; j < n; ++j) {
                    if (Format[j] == 'h' || Format[j] == 'H') break;
                    if (StartsWithNoCase(Format, j, "AM/PM") || StartsWithNoCase(Format, j, "A/P") ||
                        StartsWithNoCase(Format, j, "AMPM")) {
                        twelve = true;
                        break;
                    }
                }
                int hour = P.Hour;
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                if (twelve) hour = hour % 12 == 0 ? 12 : hour % 12;
                Out += Number(hour, std::min(c, 2));
                break;
            }
            case 'N': Out += Number(P.Min, std::min(count(), 2)); break;
            case 'S': Out += Number(P.Sec, std::min(count(), 2)); break;
            // Milliseconds have no two-digit form: 7 gives "7" for z and "007" for zz or longer.
            case 'Z': Out += Number(P.MSec, count() == 1 ? 1 : 3); break;
            case 'T': AppendFormat(Out, count() == 1 ? ShortTimeFormat : LongTimeFormat, P, Depth); break;
            case 'C':
                // Called just to step over the run; its length does not matter here.
                count();
                AppendFormat(Out, ShortDateFormat, P, Depth);
                // At exactly midnight the time is left out, and TryStrToDateTime reads such a text
                // back as time 0.
                if (P.Hour || P.Min || P.Sec || P.MSec) {
                    Out += ' ';
                    AppendFormat(Out, LongTimeFormat, P, Depth);
                }
                break;
            case 'A':
                if (StartsWithNoCase(Format, i, "AM/PM")) {
                    // The afternoon half starts three characters on, past "AM/".
                    Out += Format.substr(i + (P.Hour >= 12 ? 3 : 0), 2);  // in the case written
                    i += 5;
                } else if (StartsWithNoCase(Format, i, "A/P")) {
                    Out += Format[i + (P.Hour >= 12 ? 2 : 0)];
                    i += 3;
                } else if (StartsWithNoCase(Format, i, "AMPM")) {
                    Out += P.Hour >= 12 ? "PM" : "AM";
                    i += 4;
                } else {
                    // An a that starts no marker is ordinary text.
                    Out += starter;
                    ++i;
                }
                break;
            case '"':
            case '\'': {
                // The other kind of quote can stand inside, as the search is for the one that
                // opened. Without a closing quote the text runs to the end of the format.
                size_t end = Format.find(starter, i + 1);
                if (end == std::string::npos) end = n;
                Out.append(Format, i + 1, end - i - 1);
                i = end + 1;
                break;
            }
            default:  // "/" and ":" are the separators themselves
                Out += starter;
                ++i;
                break;
        }
    }
}

// ---- reading dates and times ----

struct TScanner {
    // A reference, so the text must outlive the scanner.
    const std::string& Text;
    size_t Pos = 0;

    void SkipBlanks() {
        while (Pos < Text.size() && static_cast<unsigned char>(Text[Pos]) <= ' ') ++Pos;
    }
    bool AtEnd() const { return Pos >= Text.size(); }
    // Up to MaxDigits digits; the number of digits read, 0 when there are none.
    int Digits(int& Value, int MaxDigits) {
        int read = 0;
        Value = 0;
        // Stops at MaxDigits and leaves further digits unread, so the next check fails on them:
        // "12345" read as a year leaves "5" where "-" is expected. The small limits also keep
        // Value from overflowing.
        while (Pos < Text.size() && read < MaxDigits && Text[Pos] >= '0' && Text[Pos] <= '9') {
            Value = Value * 10 + (Text[Pos++] - '0');
            ++read;
        }
        return read;
    }
    // Steps over c if it is next; otherwise the position stays, so another form can be tried.
    bool Char(char c) {
        if (Pos < Text.size() && Text[Pos] == c) {
            ++Pos;
            return true;
        }
        return false;
    }
};

// Puts a two-digit year into the hundred years that begin 50 before the current one. With a
// current year of 2020 the window starts at 1970: 70 becomes 1970, and 69 first becomes 1969, then
// 2069. It depends on Now, so a provider set there changes the result.
int FullYear(int Year, int Digits) {
    if (Digits > 2) return Year;
    int current = 0, month = 0, day = 0;
    DecodeDate(Now(), current, month, day);
    int window = current - 50;
    int year = Year + window / 100 * 100;
    if (year < window) year += 100;
    return year;
}

// Accepts yyyy-mm-dd or month/day/year, told apart by the number of leading digits. The caller
// checks what follows the date.
bool ScanDate(TScanner& S, TDateTime& Value) {
    int first = 0, second = 0, third = 0;
    int firstDigits = S.Digits(first, 4);
    if (firstDigits == 0) return false;
    if (firstDigits == 4) {  // yyyy-mm-dd
        if (!S.Char('-') || S.Digits(second, 2) == 0 || !S.Char('-') || S.Digits(third, 2) == 0)
            return false;
        return TryEncodeDate(first, second, third, Value);
    }
    if (firstDigits > 2 || !S.Char('/') || S.Digits(second, 2) == 0 || !S.Char('/')) return false;
    int yearDigits = S.Digits(third, 4);
    // Years of one or three digits are refused, not guessed at.
    if (yearDigits != 2 && yearDigits != 4) return false;
    return TryEncodeDate(FullYear(third, yearDigits), first, second, Value);
}

bool ScanTime(TScanner& S, TDateTime& Value) {
    int hour = 0, min = 0, sec = 0, msec = 0;
    if (S.Digits(hour, 2) == 0) return false;
    bool colon = S.Char(':');
    if (colon) {
        if (S.Digits(min, 2) != 2) return false;
        if (S.Char(':')) {
            if (S.Digits(sec, 2) != 2) return false;
            if (S.Char('.')) {
                int digits = S.Digits(msec, 3);
                if (digits == 0) return false;
                // The digits are a decimal fraction of a second, so ".5" becomes 500 ms and ".05"
                // becomes 50.
                for (; digits < 3; ++digits) msec *= 10;
            }
        }
    }
    S.SkipBlanks();
    bool pm = false, marked = false;
    if (StartsWithNoCase(S.Text, S.Pos, "AM") || StartsWithNoCase(S.Text, S.Pos, "PM")) {
        pm = StartsWithNoCase(S.Text, S.Pos, "PM");
        marked = true;
        S.Pos += 2;
    }
    // A bare number is no time: "7" is refused, while "7 PM" and "7:00" pass.
    if (!colon && !marked) return false;
    if (marked) {
        if (hour < 1 || hour > 12) return false;
        // 12 AM becomes 0 and 12 PM becomes 12; 7 PM becomes 19.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    return TryEncodeTime(hour, min, sec, msec, Value);
}

}  // namespace

bool IsLeapYear(int Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

int DaysInAMonth(int Year, int Month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Zero for a month out of range, so no day of it can be valid.
    if (Month < 1 || Month > 12) return 0;
    return Month == 2 && IsLeapYear(Year) ? 29 : days[Month - 1];
}

// Date is written only on success, so a caller's value survives a refused date.
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date) {
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 ||
        Day > DaysInAMonth(Year, Month))
        return false;
    Date = static_cast<double>(DaysFromCivil(Year, Month, Day) + DayOf1970);
    return true;
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time) {
    if (Hour < 0 || Hour >= 24 || Min < 0 || Min >= 60 || Sec < 0 || Sec >= 60 || MSec < 0 ||
        MSec >= 1000)
        return false;
    // The .0 constants keep the sum in floating point; 18:00 gives 64800000 / 86400000 = 0.75.
    Time = (Hour * 3600000.0 + Min * 60000.0 + Sec * 1000.0 + MSec) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int Year, int Month, int Day) {
    TDateTime result = 0;
    if (!TryEncodeDate(Year, Month, Day, result))
        throw EConvertError("Invalid argument to date encode");
    return result;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec) {
    TDateTime result = 0;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, result))
        throw EConvertError("Invalid argument to time encode");
    return result;
}

TDateTime ComposeDateTime(TDateTime Date, TDateTime Time) {
    // Before 30 December 1899 the fraction still counts forward from the start of the day.
    double day = std::trunc(Date);
    double time = std::fabs(Time - std::trunc(Time));
    // Day -1 with 0.25 gives -1.25; adding would give -0.75, which reads as 18:00 on day 0.
    return day < 0 ? day - time : day + time;
}

void DecodeDateTime(TDateTime Value, int& Year, int& Month, int& Day, int& Hour, int& Min,
                    int& Sec, int& MSec) {
    // Date and time come from one stamp, so a value that rounds up to midnight moves to the next
    // day in both.
    TStamp stamp = ToStamp(Value);
    int64_t year = 0;
    CivilFromDays(stamp.Day - DayOf1970, year, Month, Day);
    Year = static_cast<int>(year);
    int64_t ms = stamp.MSec;
    // For 45296789 ms the four lines give 12, 34, 56 and 789.
    Hour = static_cast<int>(ms / 3600000);
    Min = static_cast<int>(ms / 60000 % 60);
    Sec = static_cast<int>(ms / 1000 % 60);
    MSec = static_cast<int>(ms % 1000);
}

void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day) {
    int hour, min, sec, msec;
    DecodeDateTime(Value, Year, Month, Day, hour, min, sec, msec);
}

void DecodeTime(TDateTime Value, int& Hour, int& Min, int& Sec, int& MSec) {
    int year, month, day;
    DecodeDateTime(Value, year, month, day, Hour, Min, Sec, MSec);
}

TDateTime Now() {
    std::function<TDateTime()> provider;
    {
        std::lock_guard<std::mutex> lock(NowLock);
        // Copied under the lock and called after it is released, so a provider may itself call
        // SetNowProvider without a deadlock, and replacing it does not disturb a call in progress.
        provider = NowProvider;
    }
    return provider ? provider() : SystemNow();
}

// Date and Time each read the clock; to get a matching pair, call Now once and split it with
// DateOf and TimeOf.
TDateTime Date() { return DateOf(Now()); }

TDateTime Time() { return TimeOf(Now()); }

void SetNowProvider(std::function<TDateTime()> Provider) {
    std::lock_guard<std::mutex> lock(NowLock);
    NowProvider = std::move(Provider);
}

// Cuts the fraction off without the rounding and range check of ToStamp.
TDateTime DateOf(TDateTime Value) { return std::trunc(Value); }

TDateTime TimeOf(TDateTime Value) { return std::fabs(Value - std::trunc(Value)); }

TDateTime IncDay(TDateTime Value, int NumberOfDays) {
    // Goes through the linear count so that crossing day 0 works: -1.25 plus 2 days is -64800000 +
    // 172800000 = 108000000, or 1.25. Negative numbers go back.
    return FromLinear(ToLinear(Value) + int64_t{NumberOfDays} * MSecsPerDay);
}

TDateTime IncHour(TDateTime Value, int64_t NumberOfHours) {
    return FromLinear(ToLinear(Value) + NumberOfHours * 3600000);
}

TDateTime IncMinute(TDateTime Value, int64_t NumberOfMinutes) {
    return FromLinear(ToLinear(Value) + NumberOfMinutes * 60000);
}

TDateTime IncMonth(TDateTime Value, int NumberOfMonths) {
    int year, month, day;
    DecodeDate(Value, year, month, day);
    // Counts months from year 0, so carrying over years is plain division: January 2024 plus 1 is
    // 24289, which is 2024 remainder 1, February.
    int64_t months = int64_t{year} * 12 + (month - 1) + NumberOfMonths;
    int newYear = static_cast<int>(months / 12);
    int newMonth = static_cast<int>(months % 12) + 1;
    // Holds the day to the shorter month: 31 January 2024 plus one month is 29 February. Two steps
    // of one month can therefore differ from one step of two.
    day = std::min(day, DaysInAMonth(newYear, newMonth));
    TStamp stamp = ToStamp(Value);
    // Raises EConvertError when the new year falls outside 1 to 9999.
    return ComposeDateTime(EncodeDate(newYear, newMonth, day),
                           static_cast<double>(stamp.MSec) / MSecsPerDay);
}

// 29 February becomes 28 February in a year that is not a leap year.
TDateTime IncYear(TDateTime Value, int NumberOfYears) { return IncMonth(Value, NumberOfYears * 12); }

int DayOfWeek(TDateTime Value) {
    // 1 January 0001, day 1 of the count below, was a Monday.
    int64_t day = ToStamp(Value).Day - FirstDay + 1;
    // 1 is Sunday and 7 is Saturday: day 1 gives 1 % 7 + 1 = 2, Monday. ToStamp's range keeps the
    // count at 1 or more, so the remainder is not negative.
    return static_cast<int>(day % 7) + 1;
}

int DaysInMonth(TDateTime Value) {
    int year, month, day;
    DecodeDate(Value, year, month, day);
    return DaysInAMonth(year, month);
}

int64_t DaysBetween(TDateTime Now, TDateTime Then) {
    // Whole 24-hour spans in either order of arguments, not midnights passed: 23 hours across a
    // midnight count as 0.
    return std::llabs(ToLinear(Now) - ToLinear(Then)) / MSecsPerDay;
}

int YearsBetween(TDateTime Now, TDateTime Then) {
    int64_t early = ToLinear(Now), late = ToLinear(Then);
    if (early > late) std::swap(early, late);
    int earlyYear, lateYear, month, day;
    DecodeDate(FromLinear(early), earlyYear, month, day);
    DecodeDate(FromLinear(late), lateYear, month, day);
    int years = lateYear - earlyYear;
    // Takes one off when the last anniversary is still ahead: 15 June 2000 to 14 June 2020 is 20
    // by the years alone, but 19 in full.
    if (years > 0 && ToLinear(IncYear(FromLinear(early), years)) > late) --years;
    return years;
}

std::string FormatDateTime(const std::string& Format, TDateTime Value) {
    TParts p{};
    int year = 0;
    DecodeDateTime(Value, year, p.Month, p.Day, p.Hour, p.Min, p.Sec, p.MSec);
    p.Year = year;
    // DayOfWeek starts at 1, the name tables at 0.
    p.WeekDay = DayOfWeek(Value) - 1;
    std::string out;
    FormatInto(out, Format.empty() ? std::string("c") : Format, p, 0);
    return out;
}

std::string DateToStr(TDateTime Value) { return FormatDateTime(ShortDateFormat, Value); }

std::string TimeToStr(TDateTime Value) { return FormatDateTime(LongTimeFormat, Value); }

std::string DateTimeToStr(TDateTime Value) { return FormatDateTime("c", Value); }

// The whole text must be a date, with blanks allowed around it; Value stays as it was on failure.
bool TryStrToDate(const std::string& S, TDateTime& Value) {
    TScanner scan{S};
    scan.SkipBlanks();
    TDateTime date = 0;
    if (!ScanDate(scan, date)) return false;
    scan.SkipBlanks();
    if (!scan.AtEnd()) return false;
    Value = date;
    return true;
}

bool TryStrToTime(const std::string& S, TDateTime& Value) {
    TScanner scan{S};
    scan.SkipBlanks();
    TDateTime time = 0;
    if (!ScanTime(scan, time)) return false;
    scan.SkipBlanks();
    if (!scan.AtEnd()) return false;
    Value = time;
    return true;
}

bool TryStrToDateTime(const std::string& S, TDateTime& Value) {
    TScanner scan{S};
    scan.SkipBlanks();
    TDateTime date = 0, time = 0;
    if (!ScanDate(scan, date)) return false;
    size_t afterDate = scan.Pos;
    scan.SkipBlanks();
    if (!scan.AtEnd()) {
        // ScanDate stops after two day digits, so without this "2021-04-071:05" would pass as 7
        // April, 1:05.
        if (scan.Pos == afterDate) return false;  // the time needs a gap
        if (!ScanTime(scan, time)) return false;
        scan.SkipBlanks();
        if (!scan.AtEnd()) return false;
    }
    Value = ComposeDateTime(date, time);
    return true;
}

TDateTime StrToDate(const std::string& S) {
    TDateTime value = 0;
    if (!TryStrToDate(S, value)) throw EConvertError("'" + S + "' is not a valid date");
    return value;
}

TDateTime StrToTime(const std::string& S) {
    TDateTime value = 0;
    if (!TryStrToTime(S, value)) throw EConvertError("'" + S + "' is not a valid time");
    return value;
}

TDateTime StrToDateTime(const std::string& S) {
    TDateTime value = 0;
    if (!TryStrToDateTime(S, value))
        throw EConvertError("'" + S + "' is not a valid date and time");
    return value;
}

}  // namespace rtl
