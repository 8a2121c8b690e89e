/*
 * Forwards each location look-up to the form function registered through SetLookupLocationForm,
 * which must happen first, so callers never depend on the form.
 */
#include "chart/uLkUpLocation.h"

#include "foundation/uSeam.h"

namespace zelt {

namespace {
TSeam<void(int&, std::string&, int, const std::string&)> uLookupLocationForm("The location look-up");
}  // namespace

void SetLookupLocationForm(TLookupLocationForm Form) { uLookupLocationForm.Set(Form); }

void LookupLocation(int& IEN, std::string& AName, int AType, const std::string& HelpInfo) {
    uLookupLocationForm(IEN, AName, AType, HelpInfo);
}

}  // namespace zelt
