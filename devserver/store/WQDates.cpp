// Date-times of the host. Only the calendar of std::chrono does arithmetic; everything typed is
// checked for a real day before it is used.
#include "devserver/store/WQDates.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace devserver {

namespace {

using namespace std::chrono;

// Accepts only ASCII digits and refuses empty text. ToInt relies on this, as it checks nothing
// itself.
bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Expects text that passed IsDigits and is short enough for an int; the callers in this file limit
// the length before or after that test.
int ToInt(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

// The calendar's ok() knows month lengths and leap years: 2028-02-29 passes and 2027-02-29 does
// not. The year limits follow from the WQ form, where 000 is 1700 and 999 is 2699.
bool ValidDay(int y, int m, int d) {
    if (y < 1700 || y > 2699) return false;   // the WQ form holds three digits of years
    return year_month_day(year(y), month(static_cast<unsigned>(m)), day(static_cast<unsigned>(d))).ok();
}

// Hour 24 and second 60 are refused, so midnight can only be written as hour 0.
bool ValidClock(int h, int min, int s) { return h >= 0 && h < 24 && min >= 0 && min < 60 && s >= 0 && s < 60; }

// Also drops leading and trailing blanks and squeezes runs of blanks into one, so the readers
// below can count on single blanks between words.
std::string Upper(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (!out.empty() && out.front() == ' ') out.erase(0, 1);
    return out;
}

// Expects a real day; the clock fields play no part, which is why AddDays has to hand them back
// through FromDays.
sys_days ToDays(const LocalTime& t) {
    return sys_days(year_month_day(year(t.Year), month(static_cast<unsigned>(t.Month)),
                                   day(static_cast<unsigned>(t.Day))));
}

LocalTime FromDays(sys_days days, const LocalTime& clock) {
    year_month_day ymd(days);
    LocalTime out = clock;
    out.Year = static_cast<int>(ymd.year());
    out.Month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    out.Day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    return out;
}

// Months are counted from year 0 so that a carry into another year needs no special case. January
// 2026 less one month is 2026 * 12 + 0 - 1 = 24311, which divides into year 2025 and remainder 11,
// December.
LocalTime AddMonths(const LocalTime& t, int months) {
    int index = t.Year * 12 + (t.Month - 1) + months;
    LocalTime out = t;
    out.Year = index / 12;
    out.Month = index % 12 + 1;
    // the last day of a shorter month stands in for a day it lacks
    while (out.Day > 28 && !ValidDay(out.Year, out.Month, out.Day)) --out.Day;
    return out;
}

// Reads the part after "@": NOON, MIDNIGHT or MID, a clock with colons, or bare digits of length
// 1, 2, 4 or 6, the first forms also with AM or PM. Three bare digits are refused, since "815"
// does not say where the hour ends.
std::optional<LocalTime> ReadTime(std::string_view text) {
    std::string t = Upper(text);
    LocalTime out;
    out.HasTime = true;
    if (t == "NOON") {
        out.Hour = 12;
        return out;
    }
    // Midnight leaves the clock fields as LocalTime starts them and differs from a date alone only
    // through HasTime.
    if (t == "MIDNIGHT" || t == "MID") return out;
    int offset = 0;
    if (t.size() > 2 && (t.ends_with("AM") || t.ends_with("PM"))) {
        // The offset is added to the hour once it is read. "5PM" gives 5 + 12 = 17; for hour 12
        // the offset drops by 12, so "12AM" gives 12 - 12 = 0 and "12PM" gives 12 + 0 = 12.
        offset = t.ends_with("PM") ? 12 : 0;
        t = Upper(t.substr(0, t.size() - 2));
        if (t.empty()) return std::nullopt;
        // a 12-hour clock: 12 AM is midnight, 12 PM noon
        std::string hourPart = t.substr(0, t.find(':'));
        if (hourPart.size() <= 2 && IsDigits(hourPart)) {
            int hour = ToInt(hourPart);
            // With AM or PM the hour must be 1 to 12, so "13:30PM" and "0AM" are refused here.
            if (hour < 1 || hour > 12) return std::nullopt;
            if (hour == 12) offset -= 12;
        }
    }
    int h = 0, m = 0, s = 0;
    size_t colon = t.find(':');
    if (colon != std::string::npos) {
        std::string_view rest(t);
        std::string_view hh = rest.substr(0, colon), mm = rest.substr(colon + 1), ss;
        size_t second = mm.find(':');
        if (second != std::string_view::npos) {
            ss = mm.substr(second + 1);
            mm = mm.substr(0, second);
            if (ss.size() != 2 || !IsDigits(ss)) return std::nullopt;
            s = ToInt(ss);
        }
        // The hour may have one digit, but minutes and seconds need two, so "8:15" is read and
        // "8:5" is not.
        if (hh.empty() || hh.size() > 2 || !IsDigits(hh) || mm.size() != 2 || !IsDigits(mm)) return std::nullopt;
        h = ToInt(hh);
        m = ToInt(mm);
    } else if (IsDigits(t) && t.size() <= 2) {
        h = ToInt(t);
    } else if (IsDigits(t) && (t.size() == 4 || t.size() == 6)) {
        h = ToInt(t.substr(0, 2));
        m = ToInt(t.substr(2, 2));
        if (t.size() == 6) s = ToInt(t.substr(4, 2));
    } else {
        return std::nullopt;
    }
    h += offset;
    // Checked after the offset is added, because only the final hour has to fit a 24-hour clock.
    if (!ValidClock(h, m, s)) return std::nullopt;
    out.Hour = h;
    out.Minute = m;
    out.Second = s;
    return out;
}

// Takes any beginning of a month's English name from three letters up: "SEP" and "SEPT" both give
// 9, while "SEPX" gives 0. The name must already be in upper case.
int MonthByName(std::string_view name) {
    static const std::array<const char*, 12> names = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    if (name.size() < 3) return 0;
    static const std::array<const char*, 12> full = {
        "JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER",
        "OCTOBER", "NOVEMBER", "DECEMBER"};
    for (size_t i = 0; i < names.size(); ++i) {
        std::string_view whole(full[i]);
        if (name.size() <= whole.size() && whole.substr(0, name.size()) == name && name.substr(0, 3) == names[i])
            return static_cast<int>(i + 1);
    }
    return 0;
}

// With now in 2026, 46 stays 2046 and 47 becomes 1947.
int FullYear(int twoDigits, const LocalTime& now) {
    int year = 2000 + twoDigits;
    if (year > now.Year + 20) year -= 100;   // a year more than twenty ahead is last century's
    return year;
}

// "+3", "-2W", "+1M"; nothing when malformed.
std::optional<LocalTime> ApplyOffset(const LocalTime& base, std::string_view offset) {
    // No offset is not an error: "T" alone means the base itself.
    if (offset.empty()) return base;
    if (offset[0] != '+' && offset[0] != '-') return std::nullopt;
    int sign = offset[0] == '-' ? -1 : 1;
    std::string_view rest = offset.substr(1);
    // Days are the unit when no letter follows the number.
    char unit = 'D';
    if (!rest.empty() && (rest.back() == 'D' || rest.back() == 'W' || rest.back() == 'M')) {
        unit = rest.back();
        rest.remove_suffix(1);
    }
    // Five digits at most keep the number, and the number times seven for weeks, well inside an
    // int.
    if (rest.empty() || rest.size() > 5 || !IsDigits(rest)) return std::nullopt;
    int amount = sign * ToInt(rest);
    LocalTime out = unit == 'M' ? AddMonths(base, amount) : AddDays(base, unit == 'W' ? amount * 7 : amount);
    // A large offset can leave the years the WQ form can hold, so the result is checked again.
    if (!ValidDay(out.Year, out.Month, out.Day)) return std::nullopt;
    return out;
}

// Tries the forms from the most to the least distinctive and expects text already passed through
// Upper. Once a slash is found the text is read as month, day and year or refused, with no later
// form tried.
std::optional<LocalTime> ReadDate(const std::string& d, const LocalTime& now) {
    auto dated = [](int y, int m, int day) -> std::optional<LocalTime> {
        if (!ValidDay(y, m, day)) return std::nullopt;
        LocalTime out;
        out.Year = y;
        out.Month = m;
        out.Day = day;
        return out;
    };
    LocalTime today = now;
    today.Hour = today.Minute = today.Second = 0;
    today.HasTime = false;
    for (const char* word : {"TODAY", "NOW", "T", "N"}) {
        std::string_view w(word);
        if (d.rfind(w, 0) != 0) continue;
        std::string_view rest = std::string_view(d).substr(w.size());
        // A word counts only when it stands alone or an offset follows, so "NOV 3 2026" is not
        // taken for "N" but goes on to the month names.
        if (!rest.empty() && rest[0] != '+' && rest[0] != '-') continue;
        // NOW and N keep the current clock, while TODAY and T give the bare date. "N-1" is thus
        // this same time yesterday.
        bool withClock = w == "NOW" || w == "N";
        return ApplyOffset(withClock ? now : today, rest);
    }
    // May bring a time along, as "3261230.1015" does, so a date read here can have HasTime set
    // without any "@".
    if (std::optional<LocalTime> wq = ParseWQ(d)) return wq;
    // MM/DD/YYYY or MM/DD/YY
    if (size_t a = d.find('/'); a != std::string::npos) {
        size_t b = d.find('/', a + 1);
        if (b == std::string::npos) return std::nullopt;
        std::string_view mm = std::string_view(d).substr(0, a), dd = std::string_view(d).substr(a + 1, b - a - 1),
                         yy = std::string_view(d).substr(b + 1);
        if (mm.empty() || mm.size() > 2 || !IsDigits(mm) || dd.empty() || dd.size() > 2 || !IsDigits(dd) ||
            !IsDigits(yy) || (yy.size() != 2 && yy.size() != 4))
            return std::nullopt;
        int y = yy.size() == 2 ? FullYear(ToInt(yy), now) : ToInt(yy);
        return dated(y, ToInt(mm), ToInt(dd));
    }
    // YYYY-MM-DD
    if (d.size() == 10 && d[4] == '-' && d[7] == '-' && IsDigits(d.substr(0, 4)) && IsDigits(d.substr(5, 2)) &&
        IsDigits(d.substr(8, 2)))
        return dated(ToInt(d.substr(0, 4)), ToInt(d.substr(5, 2)), ToInt(d.substr(8, 2)));
    // "MMM D,YYYY", "MMM D YYYY" or "D MMM YYYY"
    std::string spaced;
    // Commas become blanks so that "DEC 30,2026" splits into the same three words as "DEC 30
    // 2026".
    for (char c : d) spaced += c == ',' ? ' ' : c;
    std::string words[3];
    int count = 0;
    for (size_t i = 0; i < spaced.size();) {
        while (i < spaced.size() && spaced[i] == ' ') ++i;
        size_t start = i;
        while (i < spaced.size() && spaced[i] != ' ') ++i;
        if (i > start) {
            if (count == 3) return std::nullopt;
            words[count++] = spaced.substr(start, i - start);
        }
    }
    if (count != 3 || !IsDigits(words[2]) || (words[2].size() != 4 && words[2].size() != 2)) return std::nullopt;
    int y = words[2].size() == 2 ? FullYear(ToInt(words[2]), now) : ToInt(words[2]);
    // If the first word is a number it is the day, otherwise the month, which covers both word
    // orders. The year must come last in either case.
    std::string monthWord = IsDigits(words[0]) ? words[1] : words[0];
    std::string dayWord = IsDigits(words[0]) ? words[0] : words[1];
    int m = MonthByName(monthWord);
    if (m == 0 || dayWord.size() > 2 || !IsDigits(dayWord)) return std::nullopt;
    return dated(y, m, ToInt(dayWord));
}

// "MAR 2014", "MARCH,2014", "3/2014", "2014": a date without its day, or without month and day.
std::optional<LocalTime> ReadImpreciseDate(const std::string& d) {
    LocalTime out;
    auto yearOf = [](std::string_view y) { return y.size() == 4 && IsDigits(y) ? ToInt(y) : 0; };
    // A lone year leaves the month and day unset; callers have to expect that before doing
    // calendar arithmetic on the result.
    if (int y = yearOf(d); y >= 1700 && y <= 2699) {
        out.Year = y;
        return out;
    }
    std::string monthPart, yearPart;
    if (size_t slash = d.find('/'); slash != std::string::npos) {
        monthPart = d.substr(0, slash);
        yearPart = d.substr(slash + 1);
        if (monthPart.empty() || monthPart.size() > 2 || !IsDigits(monthPart)) return std::nullopt;
        out.Month = ToInt(monthPart);
    } else {
        size_t cut = d.find_first_of(" ,");
        if (cut == std::string::npos) return std::nullopt;
        monthPart = d.substr(0, cut);
        // Skips all blanks and commas after the month. When nothing follows, the year part is
        // empty, yearOf gives 0 and the range check below refuses it.
        yearPart = d.substr(d.find_first_not_of(" ,", cut) == std::string::npos ? d.size() : d.find_first_not_of(" ,", cut));
        out.Month = MonthByName(monthPart);
    }
    out.Year = yearOf(yearPart);
    if (out.Month < 1 || out.Month > 12 || out.Year < 1700 || out.Year > 2699) return std::nullopt;
    return out;
}

// Appended in place: a list of thousands of orders formats a few dates for each.
void AppendTwoDigits(std::string& out, int value) {
    out += static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
}

}  // namespace

// Uses the time zone of the process. std::tm counts years from 1900 and months from 0, hence the
// two additions.
LocalTime ToLocalTime(std::chrono::system_clock::time_point when) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
            local.tm_sec, true};
}

// The length picks the form before any character is indexed: 10 for the date, 16 with hours and
// minutes, 19 with seconds. Other lengths are refused, so the fixed positions below always exist.
std::optional<LocalTime> ParseStoreTime(std::string_view text) {
    if (text.size() != 10 && text.size() != 16 && text.size() != 19) return std::nullopt;
    const std::string_view t = text;
    if (t[4] != '-' || t[7] != '-' || !IsDigits(t.substr(0, 4)) || !IsDigits(t.substr(5, 2)) ||
        !IsDigits(t.substr(8, 2)))
        return std::nullopt;
    LocalTime out;
    out.Year = ToInt(t.substr(0, 4));
    out.Month = ToInt(t.substr(5, 2));
    out.Day = ToInt(t.substr(8, 2));
    if (!ValidDay(out.Year, out.Month, out.Day)) return std::nullopt;
    if (t.size() == 10) return out;
    if (t[10] != ' ' || t[13] != ':' || !IsDigits(t.substr(11, 2)) || !IsDigits(t.substr(14, 2)))
        return std::nullopt;
    out.Hour = ToInt(t.substr(11, 2));
    out.Minute = ToInt(t.substr(14, 2));
    if (t.size() == 19) {
        if (t[16] != ':' || !IsDigits(t.substr(17, 2))) return std::nullopt;
        out.Second = ToInt(t.substr(17, 2));
    }
    if (!ValidClock(out.Hour, out.Minute, out.Second)) return std::nullopt;
    out.HasTime = true;
    return out;
}

// Text that is not a store time is returned as it came, so the reader still sees it. "2026-12-30
// 10:15:30" is shown as "DEC 30,2026@10:15", without its seconds.
std::string ShownStoreTime(const std::string& storeText) {
    static const std::array<const char*, 12> months = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    std::optional<LocalTime> time = ParseStoreTime(storeText);
    if (!time) return storeText;
    char text[32];
    std::snprintf(text, sizeof text, "%s %02d,%04d", months[static_cast<size_t>(time->Month - 1)], time->Day,
                  time->Year);
    std::string shown = text;
    if (time->HasTime) {
        std::snprintf(text, sizeof text, "@%02d:%02d", time->Hour, time->Minute);
        shown += text;
    }
    return shown;
}

std::string StoreTime(const LocalTime& time) {
    std::string text = std::to_string(time.Year);
    // Room for "-MM-DD" and " HH:MM:SS", 6 + 9 characters, so the appends need no further growth.
    text.reserve(text.size() + 15);
    text += '-';
    AppendTwoDigits(text, time.Month);
    text += '-';
    AppendTwoDigits(text, time.Day);
    // Seconds are written even when zero, so a text with a time has the 19-character form that
    // ParseStoreTime reads back.
    if (time.HasTime) {
        text += ' ';
        AppendTwoDigits(text, time.Hour);
        text += ':';
        AppendTwoDigits(text, time.Minute);
        text += ':';
        AppendTwoDigits(text, time.Second);
    }
    return text;
}

// 2026-12-30 10:15:00 gives year 2026 - 1700 = 326 and clock 101500, which loses its trailing
// zeros: "3261230.1015". Ten o'clock sharp ends in ".1".
std::string WQText(const LocalTime& time) {
    std::string text = std::to_string(time.Year - 1700);
    text.insert(0, 3 - std::min<size_t>(3, text.size()), '0');   // the year part is always three digits
    text.reserve(text.size() + 11);
    AppendTwoDigits(text, time.Month);
    AppendTwoDigits(text, time.Day);
    if (!time.HasTime) return text;
    std::string clock;
    AppendTwoDigits(clock, time.Hour);
    AppendTwoDigits(clock, time.Minute);
    AppendTwoDigits(clock, time.Second);
    while (!clock.empty() && clock.back() == '0') clock.pop_back();
    // Midnight loses all six zeros, so the point is left out too and the text is the same as for a
    // date without a time.
    if (!clock.empty()) {
        text += '.';
        text += clock;
    }
    return text;
}

// Gives an empty text for anything ParseStoreTime refuses, an empty input included.
std::string StoreToWQ(std::string_view storeText) {
    std::optional<LocalTime> time = ParseStoreTime(storeText);
    return time ? WQText(*time) : std::string();
}

// The counterpart of WQText. A month or day of 00 is refused by ValidDay, so only complete dates
// are read here.
std::optional<LocalTime> ParseWQ(std::string_view wq) {
    std::string_view datePart = wq.substr(0, wq.find('.'));
    if (datePart.size() != 7 || !IsDigits(datePart)) return std::nullopt;
    LocalTime out;
    out.Year = ToInt(datePart.substr(0, 3)) + 1700;
    out.Month = ToInt(datePart.substr(3, 2));
    out.Day = ToInt(datePart.substr(5, 2));
    if (!ValidDay(out.Year, out.Month, out.Day)) return std::nullopt;
    if (datePart.size() == wq.size()) return out;
    // The date part is seven characters and the text is longer, so the point is at index 7 and the
    // clock starts at 8.
    std::string clock(wq.substr(8));
    if (clock.empty() || clock.size() > 6 || !IsDigits(clock)) return std::nullopt;
    // Puts back the zeros that WQText drops: "1" becomes 100000, ten o'clock, and "1015" becomes
    // 101500.
    clock.append(6 - clock.size(), '0');
    out.Hour = ToInt(clock.substr(0, 2));
    out.Minute = ToInt(clock.substr(2, 2));
    out.Second = ToInt(clock.substr(4, 2));
    if (!ValidClock(out.Hour, out.Minute, out.Second)) return std::nullopt;
    out.HasTime = true;
    return out;
}

// Splits the text at "@" and reads the two halves apart. A bad clock refuses the whole text rather
// than falling back to the date.
std::optional<LocalTime> ReadDateText(std::string_view text, const LocalTime& now) {
    std::string upper = Upper(text);
    if (upper.empty()) return std::nullopt;
    size_t at = upper.find('@');
    // a time after a blank instead of "@" ("12/30/2026 10:15"), as texts made from a stored
    // date and time carry it
    if (at == std::string::npos) {
        const size_t blank = upper.rfind(' ');
        // The last word counts as a time only if it has a colon and ReadTime accepts it; otherwise
        // the year in "DEC 30 2026" could be cut off as a clock.
        if (blank != std::string::npos && upper.find(':', blank) != std::string::npos &&
            ReadTime(upper.substr(blank + 1)))
            at = blank;
    }
    std::string datePart = Upper(upper.substr(0, at));
    if (datePart.empty()) return std::nullopt;
    std::optional<LocalTime> date = ReadDate(datePart, now);
    // Without a separate time the date is returned as read, including a clock that NOW or a WQ
    // text supplied.
    if (!date || at == std::string::npos) return date;
    std::optional<LocalTime> clock = ReadTime(upper.substr(at + 1));
    if (!clock) return std::nullopt;
    // A typed time replaces any clock the date brought, so "NOW@8:15" is today at 8:15.
    date->Hour = clock->Hour;
    date->Minute = clock->Minute;
    date->Second = clock->Second;
    date->HasTime = true;
    return date;
}

// The flags matter only when some are given: T allows a time, S keeps seconds and X refuses a date
// without its day. They are matched in either case.
std::optional<LocalTime> ReadDateTextWithFlags(std::string_view text, std::string_view flags, const LocalTime& now) {
    auto has = [flags](char flag) {
        for (char c : flags)
            if (std::toupper(static_cast<unsigned char>(c)) == flag) return true;
        return false;
    };
    const bool flagged = !flags.empty();
    const std::string upper = Upper(text);
    // Only "@" counts as a typed time. One written after a blank is not refused for want of T but
    // dropped further down.
    const bool typedTime = upper.find('@') != std::string::npos;
    std::optional<LocalTime> time = ReadDateText(text, now);
    if (!time) {
        // An imprecise date is tried only when no time was typed, since a clock means nothing
        // without a day.
        if (typedTime || (flagged && has('X'))) return std::nullopt;
        return upper.empty() ? std::nullopt : ReadImpreciseDate(upper);
    }
    if (!flagged) return time;
    if (typedTime && !has('T')) return std::nullopt;
    if (typedTime && time->Second != 0 && !has('S')) return std::nullopt;
    // Seconds that were not typed, such as those NOW carries, are cleared silently, whereas typed
    // ones were refused just above.
    if (!has('S')) time->Second = 0;
    if (!has('T')) {
        time->Hour = time->Minute = time->Second = 0;
        time->HasTime = false;
    }
    return time;
}

// Moves the calendar day and keeps the clock and HasTime, so a time of day stays the same across
// the step.
LocalTime AddDays(const LocalTime& time, int days) { return FromDays(ToDays(time) + std::chrono::days(days), time); }

// Compares calendar days only: 23:59 to 00:01 the next day is 1. The result is negative when the
// second date is earlier.
int DaysBetween(const LocalTime& from, const LocalTime& to) {
    return static_cast<int>((ToDays(to) - ToDays(from)).count());
}

}  // namespace devserver
