// Server date-times on the host: the store's local time texts, their WQ form (YYYMMDD.HHMMSS with
// the year less 1700) and the reading of the date texts users type ("T-3@14:30", "NOW", "05/12/2024").
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

struct LocalTime {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    bool HasTime = false;   // a date alone has none

    bool operator==(const LocalTime&) const = default;
};

// The host's local time at a moment of its clock.
LocalTime ToLocalTime(std::chrono::system_clock::time_point when);

// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM[:SS]", as the store keeps times; nothing when malformed or
// not a day of the calendar.
std::optional<LocalTime> ParseStoreTime(std::string_view text);
std::string StoreTime(const LocalTime& time);   // with the time only when it has one
// The store's text as users read it, "JAN 05,2026@14:30" (the date alone when the store keeps no
// time); a text that is not the store's form comes back as it is.
std::string ShownStoreTime(const std::string& storeText);

// The WQ text: "3240512" for a date, "3240512.103" for 10:30 (trailing zeros dropped).
std::string WQText(const LocalTime& time);
// The store's text as a WQ text; empty for an empty or malformed text.
std::string StoreToWQ(std::string_view storeText);
// A WQ text as sent by the client ("3240512", "3240512.1030"); nothing when it is not one.
std::optional<LocalTime> ParseWQ(std::string_view wq);

// A date as people type it, read against `now`: NOW or N, T or TODAY, either with +n or -n days
// (D), weeks (W) or months (M); a date as MM/DD/YYYY, MM/DD/YY, YYYY-MM-DD, "MMM D,YYYY" or "D MMM
// YYYY"; a WQ date-time. Any of them may take "@" and a time: HH:MM[:SS], HHMM, H, with AM or PM,
// NOON or MIDNIGHT. NOW carries the current time. Nothing when the text is no date.
std::optional<LocalTime> ReadDateText(std::string_view text, const LocalTime& now);

// A date text read as "QBWU DT" reads it with its flags: T a time may be given (without it a typed
// time is refused and NOW gives the date alone), S seconds may be given (without it typed seconds
// are refused and NOW's are dropped), X the date must be exact. Without X, and without flags, a
// month and year ("MAR 2014", "3/2014") or a year alone ("2014") is a date whose missing parts are
// 00. No flags at all read every form with its time.
std::optional<LocalTime> ReadDateTextWithFlags(std::string_view text, std::string_view flags, const LocalTime& now);

// Days added to a date (the time is kept).
LocalTime AddDays(const LocalTime& time, int days);
// Whole days from `from` to `to`, counting dates only.
int DaysBetween(const LocalTime& from, const LocalTime& to);

}  // namespace devserver
