// When a deferred alert comes back: the choices of the defer dialog and their hours, the time a
// choice gives, its date and time texts, the limits of a custom time, and the host's form of it.
#pragma once

#include <array>
#include <string>

#include "platform/rtl/DateTime.h"

namespace zelt {

inline constexpr int DeferChoiceCount = 22;
extern const std::array<const char*, DeferChoiceCount> DeferChoiceLabels;
extern const std::array<int, DeferChoiceCount> DeferChoiceHours;
inline constexpr int DeferCustomChoice = 0;
// A custom time must lie this far ahead at least, and within the longest preset at most.
inline constexpr int DeferMinimumMinutes = 5;
inline constexpr int DeferMaximumHours = 336;

// The time a choice defers to: now plus its hours, or the picked date and time for "Custom".
rtl::TDateTime DeferUntilFor(int Choice, rtl::TDateTime Now, rtl::TDateTime PickedDate,
                             rtl::TDateTime PickedTime);
// "Date: Today", "Date: Tomorrow" or "Date: " + "MMM D, YYYY".
std::string DeferDateText(rtl::TDateTime DeferUntil, rtl::TDateTime Now);
// "Time: " + "hh:mm ampm".
std::string DeferTimeText(rtl::TDateTime DeferUntil);
// A custom time at least five minutes ahead and not after the limit.
bool DeferralAllowed(rtl::TDateTime DeferUntil, rtl::TDateTime Now, rtl::TDateTime DeferUntilMax);
std::string DeferralRefusedText(rtl::TDateTime DeferUntilMax);
// The WQ date-time as the host reads it: six decimals with trailing zeros and point removed.
std::string DeferUntilWQText(rtl::TDateTime DeferUntil);

}  // namespace zelt
