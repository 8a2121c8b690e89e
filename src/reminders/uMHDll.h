// The mental-health instrument library: found by the user's setting in the shared components
// folder, loaded for each call and unloaded after it, given a call table instead of the broker;
// the chart's context is put back after each call.
#pragma once

#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

// The library is loaded (the main window counts it as an active component).
bool MHDLLHandle();
// The library's file name as last read from the setting.
extern std::string MHDLLName;

void LoadMHDLL();
void UnloadMHDLL();
bool CheckforMHDll();
// Runs one instrument; Result becomes "New MH dll^" + the status word and, when complete, the
// scores; QText, when given, the question texts.
void PerformMHTest(const std::string& InitialAnswers, const std::string& TestName, rtl::TStrings* QText,
                   std::string& Result, bool Required);
// Files the instrument's answers; false when the library or its export is missing.
bool SaveMHTest(const std::string& TestName, const std::string& Date, const std::string& Loc);
void RemoveMHTest(const std::string& TestName);
// Asks the library to close; it is unloaded at once, or when a call still running returns.
void CloseMHDLL();

}  // namespace zelt
