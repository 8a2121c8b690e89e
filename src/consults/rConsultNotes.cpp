/*
 * Keeps the signed-on user's consult and clinical procedure titles in memory and passes other
 * title and request queries to the host. The list and default-title functions go through
 * ConsultTitles or ClinProcTitles, which first drop lists belonging to another user and then load
 * on first use. Loading needs the document class, which is asked of the host separately and
 * outlives a change of user. The long lists are not kept here: they are fetched at each call.
 */
#include "consults/rConsultNotes.h"

#include <cstdint>
#include <memory>

#include "broker/QBNet.h"
#include "consults/uConsults.h"
#include "documents/rDNX.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "session/uCore.h"

namespace zelt {

TUnresolvedConsults uUnresolvedConsults;

namespace {

// 0 means not known yet. A reply that is no number also leaves 0, so the next call asks the host
// again.
int uConsultsClass = 0;
int uClinProcClass = 0;
// The user the loaded lists belong to; another user's sign-on loads them again.
int64_t uTitlesUser = 0;
std::unique_ptr<TConsultTitles> uConsultTitles;
std::unique_ptr<TClinProcTitles> uClinProcTitles;

int64_t CurrentUser() { return User ? User->RUR() : 0; }

template <class TTitles>
void LoadTitles(std::unique_ptr<TTitles>& Titles, int DocClass) {
    Titles = std::make_unique<TTitles>();
    LoadPersonalTitles(DocClass, &Titles->ShortList, Titles->DfltTitle, Titles->DfltTitleName);
}

// Must run before a cached list is used. Both lists go together because they share one
// uTitlesUser; clearing only one would leave the other marked as the new user's.
void ForgetOtherUsersTitles() {
    if (uTitlesUser == CurrentUser()) return;
    uConsultTitles.reset();
    uClinProcTitles.reset();
    uTitlesUser = CurrentUser();
}

// The reference is good only until the lists are reset or the user changes, so use it at once and
// don't store it.
TConsultTitles& ConsultTitles() {
    ForgetOtherUsersTitles();
    if (!uConsultTitles) LoadTitles(uConsultTitles, IdentifyConsultsClass());
    return *uConsultTitles;
}

TClinProcTitles& ClinProcTitles() {
    ForgetOtherUsersTitles();
    if (!uClinProcTitles) LoadTitles(uClinProcTitles, IdentifyClinProcClass());
    return *uClinProcTitles;
}

}  // namespace

int IdentifyConsultsClass() {
    if (uConsultsClass == 0) uConsultsClass = rtl::StrToIntDef(sCallV("DNX IDENTIFY CONSULTS CLASS", {}), 0);
    return uConsultsClass;
}

int IdentifyClinProcClass() {
    if (uClinProcClass == 0) uClinProcClass = rtl::StrToIntDef(sCallV("DNX IDENTIFY CLINPROC CLASS", {}), 0);
    return uClinProcClass;
}

void ListConsultTitlesShort(rtl::TStrings* Dest) { ListShortTitles(Dest, ConsultTitles().ShortList); }

void ListClinProcTitlesShort(rtl::TStrings* Dest) { ListShortTitles(Dest, ClinProcTitles().ShortList); }

int DfltConsultTitle() { return ConsultTitles().DfltTitle; }
std::string DfltConsultTitleName() { return ConsultTitles().DfltTitleName; }
int DfltClinProcTitle() { return ClinProcTitles().DfltTitle; }
std::string DfltClinProcTitleName() { return ClinProcTitles().DfltTitleName; }

void ResetConsultTitles() {
    // A list never loaded needs no refresh: its first use will fetch the current titles anyway.
    if (!uConsultTitles) return;
    uConsultTitles.reset();
    ConsultTitles();
}

void ResetClinProcTitles() {
    if (!uClinProcTitles) return;
    uClinProcTitles.reset();
    ClinProcTitles();
}

void FinalizeConsultTitles() {
    uConsultTitles.reset();
    uClinProcTitles.reset();
    uTitlesUser = 0;
    uConsultsClass = 0;
    uClinProcClass = 0;
}

// A reply of "1^0" means that unresolved requests exist but the nag screen is not wanted. An empty
// reply sets both flags to false.
void GetUnresolvedConsultsInfo() {
    const std::string reply = sCallV("QBQQCN UNRESOLVED", {Patient ? Patient->DFN() : std::string()});
    uUnresolvedConsults.UnresolvedConsultsExist = Piece(reply, '^', 1) == "1";
    uUnresolvedConsults.ShowNagScreen = Piece(reply, '^', 2) == "1";
}

void LoadConsultDetail(rtl::TStrings* Dest, int IEN) {
    tCallV(Dest, "QBQQCN DETAIL", {IEN});
}

// The host's consult and clinical procedure title lists take two parameters: the interdisciplinary
// choice is not passed on.
rtl::TStrings& SubSetOfConsultTitles(const std::string& StartFrom, int Direction, bool) {
    // The result is the broker's own list, not a copy, so the rows must be taken before the next
    // host call.
    CallV("DNX LONG LIST CONSULT TITLES", {StartFrom, Direction});
    return RPCBrokerV->Results();
}

rtl::TStrings& SubSetOfClinProcTitles(const std::string& StartFrom, int Direction, bool) {
    CallV("DNX LONG LIST CLINPROC TITLES", {StartFrom, Direction});
    return RPCBrokerV->Results();
}

}  // namespace zelt
