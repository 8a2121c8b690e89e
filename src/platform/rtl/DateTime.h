// Calendar dates and times as TDateTime: whole days since 30 December 1899 with the time of day as
// the fraction. Before that day the value is negative and only the day counts down: -1.25 is
// 29 December 1899, 06:00. Texts use US forms (m/d/yyyy, h:nn:ss AM) and English names.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/rtl/Exceptions.h"

namespace rtl {

using TDateTime = double;

inline constexpr int HoursPerDay = 24;
inline constexpr int MinsPerDay = 24 * 60;
inline constexpr int SecsPerDay = 24 * 60 * 60;
inline constexpr int MSecsPerDay = SecsPerDay * 1000;

// Years 1 to 9999. The Encode forms raise EConvertError "Invalid argument to date encode" or
// "Invalid argument to time encode" where the Try forms answer false.
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date);
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time);
TDateTime EncodeDate(int Year, int Month, int Day);
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);
// A date and a time of day joined as one value, also for days before 30 December 1899.
TDateTime ComposeDateTime(TDateTime Date, TDateTime Time);

// Values are read to the nearest millisecond, so 23:59:59.9999 is midnight of the next day.
// A value outside years 1 to 9999 raises EConvertError.
void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day);
void DecodeTime(TDateTime Value, int& Hour, int& Min, int& Sec, int& MSec);
void DecodeDateTime(TDateTime Value, int& Year, int& Month, int& Day, int& Hour, int& Min,
                    int& Sec, int& MSec);

// The local clock, through the provider tests may set; an empty provider restores the clock.
TDateTime Now();
TDateTime Date();
TDateTime Time();
void SetNowProvider(std::function<TDateTime()> Provider);

// The whole day, and the time of day (never negative).
TDateTime DateOf(TDateTime Value);
TDateTime TimeOf(TDateTime Value);

// Moves along the calendar; the time of day is kept. IncMonth and IncYear stop at the last day of
// a shorter month (31 January + 1 month is 28 or 29 February).
TDateTime IncDay(TDateTime Value, int NumberOfDays = 1);
TDateTime IncMonth(TDateTime Value, int NumberOfMonths = 1);
TDateTime IncYear(TDateTime Value, int NumberOfYears = 1);
TDateTime IncHour(TDateTime Value, int64_t NumberOfHours = 1);
TDateTime IncMinute(TDateTime Value, int64_t NumberOfMinutes = 1);

// 1 is Sunday, 7 Saturday.
int DayOfWeek(TDateTime Value);
bool IsLeapYear(int Year);
int DaysInAMonth(int Year, int Month);
int DaysInMonth(TDateTime Value);
// Whole days between the two moments, never negative.
int64_t DaysBetween(TDateTime Now, TDateTime Then);
// Whole calendar years: the later moment must have reached the anniversary of the earlier one
// (a 29 February counts its anniversary on 28 February).
int YearsBetween(TDateTime Now, TDateTime Then);

// Pattern letters: d dd (day), ddd dddd (day name), ddddd (m/d/yyyy), dddddd (long date),
// m mm (month, or minutes right after an hour), mmm mmmm (month name), yy yyyy, h hh, n nn,
// s ss, z zzz, t (h:nn AM), tt (h:nn:ss AM), c (date, and the long time unless midnight),
// am/pm a/p ampm (12-hour clock), / and : separators, and "..." or '...' as literal text.
// An empty pattern is "c".
std::string FormatDateTime(const std::string& Format, TDateTime Value);
std::string DateToStr(TDateTime Value);      // m/d/yyyy
std::string TimeToStr(TDateTime Value);      // h:nn:ss AM
std::string DateTimeToStr(TDateTime Value);  // m/d/yyyy h:nn:ss AM, the time left out at midnight

// Dates as m/d/yyyy, m/d/yy or yyyy-mm-dd; two-digit years fall within 50 years before and after
// the current year. Times as h:nn[:ss[.zzz]] with an optional AM or PM, or h AM.
// Failures raise EConvertError "'x' is not a valid date" (time, date and time).
bool TryStrToDate(const std::string& S, TDateTime& Value);
bool TryStrToTime(const std::string& S, TDateTime& Value);
bool TryStrToDateTime(const std::string& S, TDateTime& Value);
TDateTime StrToDate(const std::string& S);
TDateTime StrToTime(const std::string& S);
TDateTime StrToDateTime(const std::string& S);

}  // namespace rtl
