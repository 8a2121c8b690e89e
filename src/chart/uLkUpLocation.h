// The location look-up as units reach it: they may not include the form, which fills it at
// start-up.
#pragma once

#include <string>

#include "foundation/uConst.h"  // LOC_ALL, LOC_OUTP, LOC_INP: what the lookup pages

namespace zelt {

// IEN and AName of the chosen location; 0 and empty after Cancel. AType: LOC_ALL, LOC_OUTP or
// LOC_INP (any other type pages nothing).
void LookupLocation(int& IEN, std::string& AName, int AType, const std::string& HelpInfo);

using TLookupLocationForm = void (*)(int& IEN, std::string& AName, int AType, const std::string& HelpInfo);
void SetLookupLocationForm(TLookupLocationForm Form);

}  // namespace zelt
