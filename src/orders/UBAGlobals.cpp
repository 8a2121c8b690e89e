/*
 * Holds the billing state shared by the order dialogs' code, chiefly a list with one diagnosis
 * record per order ID, and builds the problem-list entry for a diagnosis. A record is first added,
 * seeded from the shared Dx1 to Dx4, then overwritten through PutBADxListForOrder and read back
 * through GetBADxListForOrder. Diagnoses are stored as "description^code" but read back with ":"
 * in place of "^". The checks on flags and billability search lists that UBACore fills from the
 * host, so they reflect its latest calls.
 */
#include "orders/UBAGlobals.h"

#include "broker/QBNet.h"
#include "chart/uChartFrame.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orders/UBACore.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// A diagnosis copied out of a record: every "^" becomes ":".
std::string GridForm(std::string Dx) {
    for (char& c : Dx)
        if (c == '^') c = ':';
    return Dx;
}

// Compares the whole ID, so "123;1" and "123;2" are different orders, and returns the first match.
// The pointer dies when its record is removed or the list is cleared.
TBADxRecord* Stored(const std::string& OrderID) {
    for (auto& rec : tempDxList)
        if (rec->FOrderID == OrderID) return rec.get();
    return nullptr;
}

}  // namespace

void InitializeNewDxRec(TBADxRecord& Rec) {
    Rec.FExistingRecordID.clear();
    Rec.FOrderID.clear();
    Rec.FBADxCode.clear();
    Rec.FBASecDx1.clear();
    Rec.FBASecDx2.clear();
    Rec.FBASecDx3.clear();
}

void InitializeUnsignedOrderRec(TBAUnsignedBillingRec& Rec) { Rec = TBAUnsignedBillingRec{}; }
void InitializeConsultOrderRec(TBAConsultOrderRec& Rec) { Rec = TBAConsultOrderRec{}; }

rtl::TStringList& BAPCEDiagList() {
    // Created on first use, so callers can rely on getting a list.
    if (!BAVOKDiagList) BAVOKDiagList = std::make_unique<rtl::TStringList>();
    return *BAVOKDiagList;
}

void SetBADxList() {
    // Drops the diagnosis records of all orders, not just those already saved.
    tempDxList.clear();
    tempDxListMade = true;
}

bool tempDxNodeExists(const std::string& OrderID) { return Stored(OrderID) != nullptr; }

std::unique_ptr<TBADxRecord> LoadTempRec(const std::string& OrderID) {
    // After an inactivity timeout there is no record, and SimpleAddTempDxList then adds nothing;
    // callers cannot assume that the order is stored.
    if (IChartFrame* frame = ChartFrame(); frame && frame->InactivityTimedOut()) return nullptr;
    auto rec = std::make_unique<TBADxRecord>();
    InitializeNewDxRec(*rec);
    rec->FOrderID = OrderID;
    // Stripping is limited to texts with "(", because StripTFactors would repeat the code of any
    // other.
    auto strip = [](const std::string& Dx) { return Dx.find('(') != std::string::npos ? StripTFactors(Dx) : Dx; };
    rec->FBADxCode = strip(Dx1);
    rec->FBASecDx1 = strip(Dx2);
    rec->FBASecDx2 = strip(Dx3);
    rec->FBASecDx3 = strip(Dx4);
    return rec;
}

void SimpleAddTempDxList(const std::string& OrderID) {
    // Does not look for an existing record: callers test tempDxNodeExists first, as a second
    // record would stay hidden behind the first.
    if (std::unique_ptr<TBADxRecord> rec = LoadTempRec(OrderID)) tempDxList.push_back(std::move(rec));
}

void PutBADxListForOrder(const TBADxRecord& Rec, const std::string& OrderID) {
    TBADxRecord* stored = Stored(OrderID);
    // Updates but never adds, so an order that was not added before is ignored.
    if (!stored) return;
    stored->FBADxCode = Rec.FBADxCode;
    stored->FBASecDx1 = Rec.FBASecDx1;
    stored->FBASecDx2 = Rec.FBASecDx2;
    stored->FBASecDx3 = Rec.FBASecDx3;
    stored->FTreatmentFactors = Rec.FTreatmentFactors;
}

void GetBADxListForOrder(TBADxRecord& Rec, const std::string& OrderID) {
    const TBADxRecord* stored = Stored(OrderID);
    // Rec keeps its old contents when nothing is stored, so a caller that reuses a record must
    // clear it first.
    if (!stored) return;
    Rec.FOrderID = stored->FOrderID;
    // The ":" form lets a diagnosis sit inside a line split at "^"; AttachDxToOrderList takes the
    // code after the ":". The treatment factors are not copied.
    Rec.FBADxCode = GridForm(stored->FBADxCode);
    Rec.FBASecDx1 = GridForm(stored->FBASecDx1);
    Rec.FBASecDx2 = GridForm(stored->FBASecDx2);
    Rec.FBASecDx3 = GridForm(stored->FBASecDx3);
}

void RemoveOrderFromDxList(const std::string& OrderID) {
    for (auto it = tempDxList.begin(); it != tempDxList.end(); ++it) {
        if ((*it)->FOrderID != OrderID) continue;
        tempDxList.erase(it);
        // The copy state shared by all orders goes too, but only when a record was found.
        // Returning at once matters, as the erase has invalidated the iterator.
        BACopiedOrderFlags.Clear();
        SourceOrderID.clear();
        TargetOrderID.clear();
        return;
    }
}

std::string GetUnsignedOrderFlags(const std::string& OrderID, const rtl::TStrings& List) {
    for (int i = 0; i < List.Count(); ++i)
        if (Piece(List[i], '^', 1) == OrderID) return Piece(List[i], '^', 2);
    return {};
}

std::string GetConsultFlags(const std::string& OrderID, const rtl::TStrings& List, const std::string& Flags) {
    for (int i = 0; i < List.Count(); ++i)
        if (Piece(List[i], '^', 1) == OrderID) return SetConsultFlags(Piece(List[i], '^', 2), Flags);
    // An order that is not in the list gives an empty text, not the flags passed in.
    return {};
}

std::string PrepOrderID(const std::string& OrderID) { return Piece(OrderID, ';', 1); }

bool IsOrderBillable(const std::string& OrderID) {
    // An ID ending in ";2" is never billable, whatever the host answered.
    if (Piece(OrderID, ';', 2) == "2") return false;
    const std::string ien = PrepOrderID(OrderID);
    // Compares the part before ";", so an entry "123;1^NA" also rules out "123;3". An order that
    // the last host call did not cover counts as billable.
    for (int i = 0; i < NonBillableOrderList.Count(); ++i)
        if (PrepOrderID(Piece(NonBillableOrderList[i], '^', 1)) == ien) return false;
    return true;
}

// Needs the full ID exactly as rpcBuildSCIEList stored it.
bool OrderRequiresSCEI(const std::string& OrderID) { return OrderListSCEI.IndexOf(OrderID) >= 0; }

// Runs backwards so that a deletion does not shift entries still to be visited. OrderID must be
// the bare number: "123" removes "123;1^...", whereas "123;1" would match nothing.
void DeleteDCOrdersFromCopiedList(const std::string& OrderID) {
    for (int i = BACopiedOrderFlags.Count() - 1; i >= 0; --i)
        if (Piece(BACopiedOrderFlags[i], ';', 1) == OrderID) BACopiedOrderFlags.Delete(i);
}

// Whether a copied order should carry its source's billing data is undecided: nothing is made.
void BACopyOrder(const rtl::TStrings&) {}

// ---- The problem-list entry

TBAPLPt::TBAPLPt(const rtl::TStrings& Reply) {
    // A reply that is too short gives empty texts and false flags instead of a read past its end.
    auto line = [&](int i) { return i < Reply.Count() ? Reply[i] : std::string(); };
    auto yes = [&](int i) { return line(i) == "1"; };
    PtQZMC = line(0).substr(0, 999);
    PtDead = line(1);
    PtServiceConnected = yes(2);
    PtAgentOrange = yes(3);
    PtRadiation = yes(4);
    PtEnvironmental = yes(5);
    PtBid = line(6);
    PtHNC = yes(7);
    PtMST = yes(8);
    PtSHAD = yes(9);
    PtCL = yes(10);
}

void TBAPLPt::rpcInitPt(const std::string& DFN, rtl::TStrings* Dest) { tCallV(Dest, "QBQQPL INIT PT", {DFN}); }

void TBAPLPt::LoadPatientParams(rtl::TStrings* Dest) {
    rtl::TStringList reply;
    rpcInitPt(Patient ? Patient->DFN() : std::string(), &reply);
    // Dest gets the raw reply and may be null; BAPLPt is replaced either way, which destroys the
    // former object.
    if (Dest) Dest->Assign(&reply);
    BAPLPt = std::make_unique<TBAPLPt>(reply);
}

std::unique_ptr<rtl::TStringList> TBAPLRec::BuildProblemListDxEntry(const std::string& Dx) {
    // Dx is "code^description", as AttachPLTFactorsToDx builds it, the reverse of the stored
    // records.
    const std::string code = Piece(Dx, '^', 1);
    const std::string description = Piece(Dx, '^', 2);
    BALocation = Encounter ? Encounter->Location() : 0;
    const std::string provider =
        Encounter ? std::to_string(Encounter->Provider()) + "^" + Encounter->ProviderName() : std::string("^");
    const std::string location = std::to_string(BALocation) + "^" + (Encounter ? Encounter->LocationName() : "");
    const std::string codeIEN = sCallV("QBWDBA7 GETIEN9", {code});
    rtl::TStringList patient;
    // Called to refresh the shared BAPLPt; the lines themselves are not used in the entry.
    TBAPLPt::LoadPatientParams(&patient);
    // The cast drops any time fraction, leaving the date as a whole number.
    const std::string today = std::to_string(static_cast<int64_t>(WQToday()));
    auto list = std::make_unique<rtl::TStringList>();
    auto add = [&](const char* field, const std::string& value) {
        // Each line reads like an assignment, for example KJWFLD(.12)="A^ACTIVE". In values with
        // "^" either side may be empty.
        list->Add(std::string(field) + "=\"" + value + "\"");
    };
    add("KJWFLD(.01)", codeIEN + "^" + code);
    add("KJWFLD(.03)", "0^");
    add("KJWFLD(.05)", "^" + description);
    add("KJWFLD(.08)", "^" + today);
    add("KJWFLD(.12)", "A^ACTIVE");
    add("KJWFLD(.13)", "^");
    add("KJWFLD(1.01)", description);
    add("KJWFLD(1.02)", "P");
    add("KJWFLD(1.03)", provider);
    add("KJWFLD(1.04)", provider);
    add("KJWFLD(1.05)", provider);
    add("KJWFLD(1.08)", location);
    add("KJWFLD(1.09)", today);
    add("KJWFLD(10,0)", "0");
    return list;
}

}  // namespace zelt
