// The problem list's server calls, one wrapper per remote procedure. The parameters go out in the
// host's order, which is not always the order of the arguments. Replies of several lines are
// copied into Dest.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

void InitPt(rtl::TStrings* Dest, const std::string& PatientDFN);
void InitUser(rtl::TStrings* Dest, int64_t ProviderID);
void ProblemList(rtl::TStrings* Dest, const std::string& PatientDFN, const std::string& Status, double ADate);
void GetProblemComments(rtl::TStrings* Dest, const std::string& ProblemIFN);
// The NEW and ORG lines of the problem; none when the host holds no data for it.
void EditLoad(rtl::TStrings* Dest, const std::string& ProblemIFN);
void AddSave(rtl::TStrings* Dest, const std::string& PatientInfo, const std::string& ProviderFacility,
             const rtl::TStrings* ProblemFile, const std::string& AString, int64_t ProviderID);
void EditSave(rtl::TStrings* Dest, const std::string& ProblemIFN, const std::string& ProviderFacility,
              const std::string& PrimeUser, const std::string& SearchText, const rtl::TStrings* ProblemFile,
              int64_t ProviderID);
void ProblemDelete(rtl::TStrings* Dest, const std::string& ProblemIFN, const std::string& ProviderFacility,
                   const std::string& Comment, int64_t ProviderID);
void ProblemUpdate(rtl::TStrings* Dest, const rtl::TStrings* AltProbFile);
void ProblemVerify(rtl::TStrings* Dest, const std::string& ProblemIFN);
void ProblemReplace(rtl::TStrings* Dest, const std::string& ProblemIFN);
// "0" when the patient has no such problem, else IEN ^ status; '' for an empty reply.
std::string CheckForDuplicateProblem(const std::string& TermIEN, const std::string& TermText);
void UserProblemCategories(rtl::TStrings* Dest, int64_t ProviderID, int Location);
void UserProblemList(rtl::TStrings* Dest, const std::string& CategoryIEN);
void ClinicFilterList(rtl::TStrings* Dest, const rtl::TStrings* LocList);
void ServiceFilterList(rtl::TStrings* Dest, const rtl::TStrings* LocList);
// The service search of the problem dialog is ServiceSearch of rServiceSearch.h.
void SaveViewPreferences(const std::string& ViewPref);
void ProblemLexiconSearch(rtl::TStrings* Dest, const std::string& SearchFor, bool Extend, double ADate);
// The problem's detail text for the cover sheet and the problems page, with the encounter's
// date-time (0 when none) behind the DFN; valid until the next server call.
rtl::TStrings& DetailProblem(int64_t IEN);
std::string ProblemKZQYBulletin(const std::string& Term, const std::string& ProviderID,
                                const std::string& PatientID, const std::string& Comment);

}  // namespace zelt
