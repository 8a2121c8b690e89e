// What the signing dialogs ask the laboratory service.
#pragma once

#include "platform/rtl/Strings.h"

namespace zelt {

// Dest receives the lines telling which of the orders (order ID in piece 1) change from lab
// collect to ward collect when released at the location; empty when none does.
void CheckForChangeFromLCtoWCOnRelease(rtl::TStrings* Dest, int EncounterLocation, const rtl::TStrings* OrderList);

}  // namespace zelt
