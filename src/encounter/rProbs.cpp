// The problem list's server calls.
#include "encounter/rProbs.h"

#include <charconv>

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Empty when no patient is selected; the calls below still go out then, with an empty DFN.
std::string CurrentDFN() { return Patient ? Patient->DFN() : std::string(); }

// Reads the broker's shared result list, so it has to follow its CallV directly, before another
// call replaces the lines.
std::string FirstLine() {
    const rtl::TStringList& lines = RPCBrokerV->Results();
    return lines.Count() > 0 ? lines[0] : std::string();
}

}  // namespace

void InitPt(rtl::TStrings* Dest, const std::string& PatientDFN) { tCallV(Dest, "QBQQPL INIT PT", {PatientDFN}); }

void InitUser(rtl::TStrings* Dest, int64_t ProviderID) { tCallV(Dest, "QBQQPL INIT USER", {ProviderID}); }

void ProblemList(rtl::TStrings* Dest, const std::string& PatientDFN, const std::string& Status, double ADate) {
    tCallV(Dest, "QBQQPL PROBLEM LIST", {PatientDFN, Status, ADate});
}

void GetProblemComments(rtl::TStrings* Dest, const std::string& ProblemIFN) {
    tCallV(Dest, "QBQQPL PROB COMMENTS", {ProblemIFN});
}

void EditLoad(rtl::TStrings* Dest, const std::string& ProblemIFN) { tCallV(Dest, "QBQQPL EDIT LOAD", {ProblemIFN}); }

void AddSave(rtl::TStrings* Dest, const std::string& PatientInfo, const std::string& ProviderFacility,
             const rtl::TStrings* ProblemFile, const std::string& AString, int64_t ProviderID) {
    // The order within the braces is what the host sees: ProviderID goes second, though it is the
    // last argument.
    tCallV(Dest, "QBQQPL ADD SAVE", {PatientInfo, ProviderID, ProviderFacility, ProblemFile, AString});
}

void EditSave(rtl::TStrings* Dest, const std::string& ProblemIFN, const std::string& ProviderFacility,
              const std::string& PrimeUser, const std::string& SearchText, const rtl::TStrings* ProblemFile,
              int64_t ProviderID) {
    // Two moves against the argument list: ProviderID goes second, and SearchText goes last,
    // behind ProblemFile.
    tCallV(Dest, "QBQQPL EDIT SAVE", {ProblemIFN, ProviderID, ProviderFacility, PrimeUser, ProblemFile, SearchText});
}

void ProblemDelete(rtl::TStrings* Dest, const std::string& ProblemIFN, const std::string& ProviderFacility,
                   const std::string& Comment, int64_t ProviderID) {
    tCallV(Dest, "QBQQPL DELETE", {ProblemIFN, ProviderID, ProviderFacility, Comment});
}

void ProblemUpdate(rtl::TStrings* Dest, const rtl::TStrings* AltProbFile) {
    tCallV(Dest, "QBQQPL UPDATE", {AltProbFile});
}

void ProblemVerify(rtl::TStrings* Dest, const std::string& ProblemIFN) { tCallV(Dest, "QBQQPL VERIFY", {ProblemIFN}); }

void ProblemReplace(rtl::TStrings* Dest, const std::string& ProblemIFN) {
    tCallV(Dest, "QBQQPL REPLACE", {ProblemIFN});
}

// Always checks the current patient, unlike the calls that take a DFN from the caller.
std::string CheckForDuplicateProblem(const std::string& TermIEN, const std::string& TermText) {
    CallV("QBQQPL CHECK DUP", {CurrentDFN(), TermIEN, TermText});
    return FirstLine();
}

void UserProblemCategories(rtl::TStrings* Dest, int64_t ProviderID, int Location) {
    tCallV(Dest, "QBQQPL USER PROB CATS", {ProviderID, Location});
}

void UserProblemList(rtl::TStrings* Dest, const std::string& CategoryIEN) {
    tCallV(Dest, "QBQQPL USER PROB LIST", {CategoryIEN});
}

void ClinicFilterList(rtl::TStrings* Dest, const rtl::TStrings* LocList) {
    tCallV(Dest, "QBQQPL CLIN FILTER LIST", {LocList});
    // Works on the copied lines in Dest, so it can only follow the call that fills them.
    MixedCaseList(Dest);
}

void ServiceFilterList(rtl::TStrings* Dest, const rtl::TStrings* LocList) {
    tCallV(Dest, "QBQQPL SERV FILTER LIST", {LocList});
    MixedCaseList(Dest);
}

void SaveViewPreferences(const std::string& ViewPref) { CallV("QBQQPL SAVEVIEW", {ViewPref}); }

void ProblemLexiconSearch(rtl::TStrings* Dest, const std::string& SearchFor, bool Extend, double ADate) {
    // Extend selects the second parameter, the search scope; the closing true is the same for
    // both.
    tCallV(Dest, "QBQQPL4 LEX", {SearchFor, Extend ? "CLF" : "PLS", ADate, true});
}

// Returns the broker's own list without a copy, so a caller that needs the text for longer must
// copy it.
rtl::TStrings& DetailProblem(int64_t IEN) {
    char when[64];
    // to_chars writes the shortest text that reads back as the same number, whatever the locale,
    // and adds no terminator; hence the string is built from the start and end pointers.
    const auto end = std::to_chars(when, when + sizeof when, Encounter ? Encounter->DateTime() : 0.0).ptr;
    // DFN and date-time travel as one parameter: DFN 123 without an encounter gives "123^0".
    CallV("QBQQPL DETAIL", {CurrentDFN() + "^" + std::string(when, end), IEN, ""});
    return RPCBrokerV->Results();
}

// Patient and provider come from the arguments, not from the session. An empty reply gives an
// empty string.
std::string ProblemKZQYBulletin(const std::string& Term, const std::string& ProviderID,
                                const std::string& PatientID, const std::string& Comment) {
    CallV("QBQQPL PROBLEM KZQY BULLETIN", {Term, ProviderID, PatientID, Comment});
    return FirstLine();
}

}  // namespace zelt
