// When a deferred alert comes back.
#include "frame/uDeferTime.h"

#include <cmath>
#include <cstdio>

namespace zelt {

// Parallel to DeferChoiceHours: the same index must mean the same choice in both. Index 9, for
// example, is "2 Days" here and 48 there. A new choice needs an entry in each table and a larger
// DeferChoiceCount.
const std::array<const char*, DeferChoiceCount> DeferChoiceLabels = {
    "Custom",  "1 Hour",  "2 Hours", "3 Hours", "4 Hours",         "6 Hours", "8 Hours", "12 Hours",
    "1 Day",   "2 Days",  "3 Days",  "4 Days",  "5 Days",          "6 Days",  "7 Days (1 week)",
    "8 Days",  "9 Days",  "10 Days", "11 Days", "12 Days",         "13 Days", "14 Days (2 weeks)"};
const std::array<int, DeferChoiceCount> DeferChoiceHours = {
    0, 1, 2, 3, 4, 6, 8, 12, 24, 48, 72, 96, 120, 144, 168, 192, 216, 240, 264, 288, 312, 336};

rtl::TDateTime DeferUntilFor(int Choice, rtl::TDateTime Now, rtl::TDateTime PickedDate,
                             rtl::TDateTime PickedTime) {
    // A choice outside 0 to 21 gets 0 hours and is therefore treated like "Custom", without
    // reading past the table.
    int hours = Choice >= 0 && Choice < DeferChoiceCount ? DeferChoiceHours[static_cast<size_t>(Choice)] : 0;
    if (hours == 0) return rtl::DateOf(PickedDate) + rtl::TimeOf(PickedTime);
    return rtl::IncMinute(Now, static_cast<int64_t>(hours) * 60);
}

std::string DeferDateText(rtl::TDateTime DeferUntil, rtl::TDateTime Now) {
    // Whole days are compared, so at 23:50 a time twenty minutes later already reads "Tomorrow".
    const rtl::TDateTime day = rtl::DateOf(DeferUntil), today = rtl::DateOf(Now);
    if (day == today) return "Date: Today";
    if (day == rtl::IncDay(today)) return "Date: Tomorrow";
    return "Date: " + rtl::FormatDateTime("mmm d, yyyy", DeferUntil);
}

std::string DeferTimeText(rtl::TDateTime DeferUntil) {
    return "Time: " + rtl::FormatDateTime("hh:nn ampm", DeferUntil);
}

bool DeferralAllowed(rtl::TDateTime DeferUntil, rtl::TDateTime Now, rtl::TDateTime DeferUntilMax) {
    // Both limits are inclusive: at 10:00, 10:05 is accepted and 10:04 is refused.
    return DeferUntil >= rtl::IncMinute(Now, DeferMinimumMinutes) && DeferUntil <= DeferUntilMax;
}

std::string DeferralRefusedText(rtl::TDateTime DeferUntilMax) {
    // The five minutes are written out in this text, so it has to change together with
    // DeferMinimumMinutes.
    return "Deferal date/time must be at least 5 minutes in the future and no more than " +
           rtl::FormatDateTime("mmm d, yyyy hh:nn ampm", DeferUntilMax) + ".";
}

std::string DeferUntilWQText(rtl::TDateTime DeferUntil) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    rtl::DecodeDateTime(DeferUntil, year, month, day, hour, minute, second, msec);
    // whole numbers of the parts, so that no binary fraction of a day creeps into the digits
    long long datePart = static_cast<long long>(year) * 10000 + month * 100 + day - 17000000;
    long long timePart = static_cast<long long>(hour) * 10000 + minute * 100 + second;
    char text[32];
    // For 5 March 2024, 14:30:00, the parts are 20240305 - 17000000 = 3240305 and 143000, giving
    // "3240305.143000" and then "3240305.143". The padding to six digits keeps a morning hour's
    // leading zero, as in ".0905". Trimming stops at the point, so zeros that end the date
    // survive.
    std::snprintf(text, sizeof text, "%lld.%06lld", datePart, timePart);
    std::string result = text;
    while (!result.empty() && result.back() == '0') result.pop_back();
    if (!result.empty() && result.back() == '.') result.pop_back();
    return result;
}

}  // namespace zelt
