// The cover sheet's server calls: the panel definitions, the start, poll and stop of the
// background assembly, item details, and the allergy, postings, problem and inquiry lists that
// the patient header's viewers use as well.
#pragma once

#include <cstdint>
#include <string>

#include "encounter/rProbs.h"  // DetailProblem, which the problems page shares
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

// The detail texts of the cover sheet's items; valid until the next server call. The problem
// detail procedure also gets the encounter's date-time behind the DFN.
rtl::TStrings& DetailGeneric(int64_t IEN, const std::string& ID, const std::string& aRPC);
rtl::TStrings& DetailMed(const std::string& ID);
// The active problems in mixed case with their coding systems in capitals.
void ListActiveProblems(rtl::TStrings* Dest);

// The panel definition lines, one per panel in panel order.
void LoadCoverSheetList(rtl::TStrings* Dest);
// Asks the host to assemble the patient's lists; the IDs to load now, each followed by ";".
std::string StartCoverSheet(const std::string& IPAddress, const std::string& AHandle,
                            const std::string& DontDo, bool NewReminders);
void StopCoverSheet(const std::string& ADFN, const std::string& IPAddress, const std::string& AHandle);
// One poll of the background lists: each list whose section came is replaced by its shaped
// items; Done when the host says all are sent. Nothing is sent while an external component runs.
void ListAllBackGround(bool& Done, rtl::TStrings* DestProb, rtl::TStrings* DestCWAD,
                       rtl::TStrings* DestMeds, rtl::TStrings* DestRmnd, rtl::TStrings* DestLabs,
                       rtl::TStrings* DestVitl, rtl::TStrings* DestVsit, const std::string& IPAddr,
                       const std::string& AHandle);

// The encounter's date-time as the host reads it: the shortest decimal form, never the locale's.
std::string EncounterDateTimeText();
// DFN, or DFN ^ the encounter date-time when there is one (Always: also when it is 0).
std::string DFNWithEncounterTime(bool Always);
// Upper-cases piece 2's text from its first "(" up to the next "(" (or the end).
void UpperCaseCodeText(std::string& Line);

}  // namespace zelt
