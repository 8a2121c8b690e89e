// What the document dialogs ask of consults: the patient's unresolved requests, a request's
// detail, and the consult and clinical procedure title lists.
#pragma once

#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

struct TUnresolvedConsults {
    bool UnresolvedConsultsExist = false;
    bool ShowNagScreen = false;
};

// The last answer of GetUnresolvedConsultsInfo since sign-on.
extern TUnresolvedConsults uUnresolvedConsults;

// Asks the host whether the patient has unresolved consult requests ("QBQQCN UNRESOLVED").
void GetUnresolvedConsultsInfo();
void LoadConsultDetail(rtl::TStrings* Dest, int IEN);
// The user's short lists of consult and clinical procedure titles (asked once for the user), and
// after a list that is not empty its separator and blank rows.
void ListConsultTitlesShort(rtl::TStrings* Dest);
void ListClinProcTitlesShort(rtl::TStrings* Dest);
// The IENs of the two document classes, asked once.
int IdentifyConsultsClass();
int IdentifyClinProcClass();
int DfltConsultTitle();
std::string DfltConsultTitleName();
int DfltClinProcTitle();
std::string DfltClinProcTitleName();
// After the user changed personal titles: a loaded list is loaded again.
void ResetConsultTitles();
void ResetClinProcTitles();
// Forgets both lists and classes (at the program's end).
void FinalizeConsultTitles();
rtl::TStrings& SubSetOfConsultTitles(const std::string& StartFrom, int Direction, bool IDNotesOnly);
rtl::TStrings& SubSetOfClinProcTitles(const std::string& StartFrom, int Direction, bool IDNotesOnly);

}  // namespace zelt
