// The one-step clinic administration: a component library of the shared components folder that
// records a clinic medication as ordered and given in one step. It is loaded for one use only,
// under the folder's file rules, and only a library that passed them is handed the session's
// hand-off token.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/extension/ComponentLibrary.h"

namespace zelt {

inline constexpr const char* MOBLibraryName = "ZUKTOrderCom.so";

extern "C" {
// Its version as four dot-separated pieces.
typedef const ZcChar* (*ZmobVersionProc)(void);
// Connection: application handle ^ server address ^ listener port ^ division. Function: patient
// DFN ^ "ZELT" ^ user ^ ^ encounter location ^ job. Result: not 0 when something was recorded.
typedef void (*ZmobLaunchProc)(const ZcChar* Connection, const ZcChar* Function, int32_t* Result);
}

// Where the library is looked for.
std::string MOBDLLPath();
// The library's version is good; otherwise the user is told what was found and where.
bool IsMOBDLLVersionOK();
bool LoadMOBDLL();
void UnloadMOBDLL();
// Records a clinic medication through the library for the patient at the encounter's location.
void ShowOneStepAdmin();
// What refreshes the patient's information in the main window after something was recorded.
extern std::function<void()> OneStepRefreshPatient;

}  // namespace zelt
