// Vital signs without windows: the types with their codes and labels, conversion to the units
// the host keeps (F, IN, LB), the store list, the check of a typed value, and the note text.
#pragma once

#include <array>
#include <string>

#include "platform/extension/ComponentLoader.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TControl;
}

namespace zelt {

class TQBComboBox;

enum TVitalType { vtUnknown, vtTemp, vtPulse, vtResp, vtBP, vtHeight, vtWeight, vtPain, vtPO2, vtCVP, vtCircum };

inline constexpr TVitalType FirstVital = vtTemp;
inline constexpr TVitalType LastVital = vtCircum;

// Indexed by type; vtUnknown has an empty entry (a description in VitalDesc).
extern const std::array<const char*, 11> VitalVOKCodes;      // store lines and the range check
extern const std::array<const char*, 11> VitalCodes;         // the host's replies
extern const std::array<const char*, 11> VitalDesc;
extern const std::array<const char*, 11> VitalFormatedDesc;  // note labels, blanks kept
// The type a vitals panel control's tag stands for, tags 1 to 10 at indexes 1 to 10.
extern const std::array<TVitalType, 11> VitalTagCodes;

// Converts C, CM and KG to F, IN and LB. A value that is no number above 0 is left as typed,
// unit and all, so that the host's check refuses it.
void ConvertVital(TVitalType VType, std::string& VValue, std::string& VUnit);
// One "VIT" line of the store list; empty for an empty value.
std::string GetVitalStr(TVitalType VType, std::string Rte, std::string Unt, const std::string& UserStr,
                        const std::string& DateStr);
// The encounter provider when there is one, else the signed-on user.
std::string GetVitalUser();
// The date-time as the store list writes it: its shortest decimal form with a point.
std::string VitalDateText(double WQDateTime);
void AssignVitals2List(rtl::TStrings* List, double ADateTime, const std::string& ALocation,
                       const std::string& ABP, const std::string& ATemp, const std::string& ATempUnits,
                       const std::string& AResp, const std::string& APulse, const std::string& AHeight,
                       const std::string& AHeightUnits, const std::string& AWeight,
                       const std::string& AWeightUnits, const std::string& APain);
// True, after saying so, when the value typed is refused. OverrideValue "^None^": the control's.
bool VitalInvalid(ui::TControl* VitalControl, ui::TControl* UnitsControl = nullptr,
                  const std::string& OverrideValue = "^None^");
std::string VitalErrorText(TVitalType VType);
// The tag of the type's value control, or of its unit control; -1 when it has none.
int VitalControlTag(TVitalType VType, bool UnitControl = false);
bool IsNumericWeight(const std::string& x);
// Feet and inches (5'10") as inches; a part that is no number leaves the text as it is.
std::string ConvertHeight2Inches(const std::string& Ht);
// The value with its other unit beside it: "98.6 F (37 C)".
std::string ConvertVitalData(const std::string& Value, TVitalType VitalType, const std::string& UnitType = "");
// A vitals reply line as one line of note text.
std::string FormatVitalForNote(const std::string& VitalStr);
void InitPainCombo(TQBComboBox* cboPain);

// The vitals library, looked up under this name in the shared components folder.
inline constexpr const char* VitalsDLLName = "ZeltVitals.so";
// The library is loaded (the main window counts it as an active component).
bool VitalsDLLHandle();
// Loads the library unless it is loaded; no message when it cannot be (the callers say so).
void LoadVitalsDLL();
// Frees it; while a call into it is still running, once that call returns.
void UnloadVitalsDLL();
// Asks the library to close its windows, then frees it (at a session time-out).
void CloseVitalsDLL();
// The export of that name, nullptr when the library is not loaded or has none.
void* VitalsDLLProc(const char* Name);

// Held around a call into the library: the library stays loaded until the call returns, and the
// chart's context is put back when the library left another one.
class TVitalsDLLCall {
public:
    TVitalsDLLCall();
    ~TVitalsDLLCall();
    TVitalsDLLCall(const TVitalsDLLCall&) = delete;
    TVitalsDLLCall& operator=(const TVitalsDLLCall&) = delete;
};

}  // namespace zelt
