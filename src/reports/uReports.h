// Shared pieces of the printed reports: the patient header that heads every printed page.
#pragma once

#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

// Printed pages are this many columns wide.
inline constexpr int ReportColumns = 74;

// Appends the eight header lines for the current patient and encounter, titled PageTitle.
void CreatePatientHeader(rtl::TStrings& HeaderList, const std::string& PageTitle);

}  // namespace zelt
