// The silent sign-on setting for unattended runs: the access and verify codes come on a pipe
// the starting program hands down (its descriptor named by ZELT_SIGNON_CODES_FD), never on the
// command line, in the environment or in a log; a user with several divisions names one in
// ZELT_SIGNON_DIVISION.
#pragma once

#include <string>

namespace zelt {

inline constexpr const char* SignOnCodesFdVariable = "ZELT_SIGNON_CODES_FD";
inline constexpr const char* SignOnDivisionVariable = "ZELT_SIGNON_DIVISION";

struct TSilentSignOn {
    bool Given = false;
    std::string Codes;     // access code, ";", verify code
    std::string Division;  // station number, or "" for the user's only division
};

// Reads the codes from the descriptor and closes it (at most once a run: the variable is removed).
// Given stays false when the setting is absent. A setting that names no readable descriptor, or
// whose text is no "access;verify" pair, gives false with Error saying why.
bool ReadSilentSignOn(TSilentSignOn& Setting, std::string& Error);

}  // namespace zelt
