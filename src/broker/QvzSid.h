// The logon identity of the user running the program, sent at sign-on setup.
#pragma once

#include <string>

namespace zelt {

// The account's name and numeric id as "name:uid"; "" when they cannot be read.
std::string GetNTLogonSid();

}  // namespace zelt
