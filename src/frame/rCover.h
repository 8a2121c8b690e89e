// The cover sheet's server calls that the patient header's viewers use: allergies, postings and
// their detail, and the patient inquiry text.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

// "IEN ^ allergy ^ severity ^ signs and symptoms" lines of the current patient, in mixed case.
void ListAllergies(rtl::TStrings* Dest);
// "ID ^ posting type ^ date (mmm dd,yy) ..." lines of the current patient, in mixed case; a line
// "^Allergies^" heads the allergy section.
void ListPostings(rtl::TStrings* Dest);
// The detail text; valid until the next server call.
rtl::TStrings& DetailAllergy(int64_t IEN);
// "A": the allergy report; "": nothing; else the text of the document with that IEN.
rtl::TStrings& DetailPosting(const std::string& ID);
// The patient inquiry text of the current patient.
void LoadDemographics(rtl::TStrings* Dest);

}  // namespace zelt
