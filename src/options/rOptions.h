// The option server calls the encounter dialog reads: the range of days its appointment list
// shows and how far ahead a visit may lie without a question.
#pragma once

#include <string>

namespace zelt {

// Days before and after today for the encounter appointment list: the site's defaults when
// SystemDefaults, else the user's own; 0 for a value that is no number.
void rpcGetRangeForEncs(int& StartDays, int& StopDays, bool SystemDefaults);
// The number of days into the future a visit may lie, as the host sends it.
void rpcGetEncFutureDays(std::string& FutureDays);

}  // namespace zelt
