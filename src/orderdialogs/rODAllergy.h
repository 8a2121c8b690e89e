// The allergy and postings calls the main window makes.
#pragma once

#include <string>

namespace zelt {

// The letters of the patient's kinds of postings (crisis notes, warnings, allergies, directives);
// empty when there are none.
std::string GetCWADInfo(const std::string& DFN);

}  // namespace zelt
