// Order dialog server calls.
#pragma once

#include <string>

namespace zelt {

// The number of the display group of that name ("QBWDX DGNM"); 0 when there is none.
int DisplayGroupByName(const std::string& AName);

}  // namespace zelt
