#include "chart/uLkUpLocation.h"

#include "platform/rtl/SysUtils.h"

namespace zelt {

namespace {
TLookupLocationForm uLookupLocationForm = nullptr;
}  // namespace

void SetLookupLocationForm(TLookupLocationForm Form) { uLookupLocationForm = Form; }

void LookupLocation(int& IEN, std::string& AName, int AType, const std::string& HelpInfo) {
    if (!uLookupLocationForm) throw rtl::Exception("The location look-up is not available.");
    uLookupLocationForm(IEN, AName, AType, HelpInfo);
}

}  // namespace zelt
