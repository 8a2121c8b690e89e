// The patient's vitals over time in the vitals library's view.
#pragma once

#include <string>

namespace zelt {

// Opens the view for the vital type of the entry the user opened; the library is unloaded after.
void SelectVitals(const std::string& VitalType);
// "mm/dd/yy": a week back for an inpatient, six calendar months back otherwise.
std::string getVitalsStartDate();

}  // namespace zelt
