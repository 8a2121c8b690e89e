// The imaging order dialog's server calls: imaging types, a type's defaults and procedures, a
// procedure's message, isolation, radiologists, agreements and the reason's carry-over.
#pragma once

#include <string>

namespace rtl {
class TStrings;
}

namespace zelt {

// The sectioned defaults of the imaging type whose display group is ImagingType.
rtl::TStrings& ODForRad(const std::string& PatientDFN, int AnEventDiv, int ImagingType);
// One page of the type's procedures: "ID^name^^approval".
rtl::TStrings& SubsetOfRadProcs(int ImagingType, const std::string& StartFrom, int Direction);
// Every line of the procedure's message, each followed by CR LF.
std::string ImagingMessage(int AnIEN);
// A reply whose first piece is no whole number is shown as the host's error and the action ends.
bool PatientOnIsolationProcedures(const std::string& PatientDFN);
rtl::TStrings& SubsetOfRadiologists();
rtl::TStrings& SubsetOfImagingTypes();
// The active agreements of SrcType ("C" contract, "S" sharing): "IEN^name".
rtl::TStrings& SubsetOfRadSources(const std::string& SrcType);
// A site parameter: asked once and kept for the session.
bool ReasonForStudyCarryOn();
// Forgets the kept answers (tests).
void ResetImagingCache();

}  // namespace zelt
