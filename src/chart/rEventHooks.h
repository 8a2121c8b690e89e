// Server calls that name the extensions of the chart's events.
#pragma once

#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

// The description line (IEN ^ name ^ class identifier ^ ^ parameter) of the patient-change
// extension; "" or "0" when there is none.
std::string GetPatientChangeGUIDs();
// The same for an order accepted in the display group.
std::string GetOrderAcceptGUIDs(int DisplayGroup);
// The description line of an extension by its IEN.
std::string GetCOMObjectDetails(int IEN);
// Every active extension, one description line each.
void GetAllActiveCOMObjects(rtl::TStrings* Dest);

}  // namespace zelt
