/*
 * Exchanges billing data with the host: whether billing awareness applies, which orders are
 * billable, and the diagnoses and treatment factors of orders. Replies are parsed here and kept in
 * the shared lists and records of UBAGlobals, above all the diagnosis record held per order.
 * Saving runs the other way: SaveBillingData joins each order line with the diagnoses stored for
 * it and sends the result, so the record has to be stored before the save. IsOrderBillable reads
 * the list that rpcNonBillableOrders filled last, so that call comes before the check.
 */
#include "orders/UBACore.h"

#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "foundation/QZUtils.h"
#include "orders/rOrders.h"
#include "platform/rtl/SysUtils.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The pointer is good while L lives, so it is built for the length of one call and not kept.
const rtl::TStrings* ListArg(const rtl::TStrings& L) { return &L; }

bool Contains(const std::string& Text, const std::string& Part) { return Text.find(Part) != std::string::npos; }

// An order IEN the host can file under: a whole number above 0.
bool PositiveNumber(const std::string& S) {
    // At most 15 digits keep std::stoll within range, where a longer text could make it throw.
    // Signs and spaces fail the digit test, and "0" fails the comparison below.
    if (S.empty() || S.size() > 15 || S.find_first_not_of("0123456789") != std::string::npos) return false;
    return std::stoll(S) > 0;
}

std::string Trimmed(const std::string& S) {
    const size_t first = S.find_first_not_of(' ');
    // A text of nothing but spaces must end here, since substr throws on a start of npos. Tabs and
    // line breaks are not trimmed.
    if (first == std::string::npos) return {};
    return S.substr(first, S.find_last_not_of(' ') - first + 1);
}

// One record serves all calls, so the values of the last line stay in it until the next call
// clears it.
TBAUnsignedBillingRec& UnsignedBillingRec() {
    static TBAUnsignedBillingRec rec;
    return rec;
}

TBAConsultOrderRec& ConsultOrderRec() {
    static TBAConsultOrderRec rec;
    return rec;
}

}  // namespace

// ---- The switch

void GetBAStatus(int64_t UserIEN, const std::string& DFN) {
    rpcSetBillingAwareSwitch(UserIEN, DFN);
    BAPCEDiagList().Clear();
    SetBADxList();
    // The flag is set once a reply held at least one hint; after an empty reply the next call asks
    // the host again.
    if (!BAFactorsRec.FBAFactorActive) BuildTFHintRec();
}

void rpcSetBillingAwareSwitch(int64_t UserIEN, const std::string& DFN) {
    // Off first, so every early return below leaves it off. It goes on when the user has the
    // PROVIDER key, the master switch is on, the host answers "1" for the user and the patient is
    // insured; the later host calls are skipped once an earlier test fails.
    BILLING_AWARE = false;
    if (UserIEN == 0 || !PersonHasKey(UserIEN, "PROVIDER")) return;
    if (!rpcGetBAMasterSwStatus()) return;
    if (sCallV("QBWDBA4 GETBAUSR", {UserIEN}) == "1" && rpcIsPatientInsured(DFN)) BILLING_AWARE = true;
}

bool rpcGetBAMasterSwStatus() { return sCallV("QBWDBA1 BASTATUS", {}) == "1"; }

// The comparison is between texts, not numbers: an empty reply and "0" mean no, "1" means yes.
bool rpcIsPatientInsured(const std::string& DFN) { return sCallV("QBWDBA7 ISWITCH", {DFN}) > "0"; }

bool IsWUZQProvider(int64_t UserIEN) {
    // Asks the host for the master switch on each call and ignores BILLING_AWARE, so the answer
    // does not depend on the patient.
    return rpcGetBAMasterSwStatus() && UserIEN != 0 && PersonHasKey(UserIEN, "PROVIDER");
}

bool IsUserNurseProvider(int64_t UserIEN) {
    // Relies on BILLING_AWARE, so rpcSetBillingAwareSwitch must have run for the current user and
    // patient.
    return BILLING_AWARE && UserIEN != 0 && PersonHasKey(UserIEN, "PROVIDER") && User && User->OrderRole() == 2;
}

// ---- Billable orders

rtl::TStringList& rpcNonBillableOrders(const rtl::TStrings& Orders) {
    // The result is a reference to the shared list, which the next call empties and refills.
    // Orders must not be that same list, as it would be empty before it is sent.
    NonBillableOrderList.Clear();
    rtl::TStringList reply;
    tCallV(&reply, "QBWDBA1 QBPKGTYP", {ListArg(Orders)});
    // Reply lines match the orders by position. Any answer but "1" lists the order, while an order
    // beyond the end of a short reply is not listed and so passes as billable.
    for (int i = 0; i < reply.Count() && i < Orders.Count(); ++i)
        if (reply[i] != "1") NonBillableOrderList.Add(Orders[i] + "^NA");
    return NonBillableOrderList;
}

// Asks the same question as rpcNonBillableOrders but keeps the orders answered "1", with their
// full IDs; an order without a reply line is left out. The pointers must not be null.
void rpcBuildSCIEList(const std::vector<TOrder*>& Orders) {
    OrderListSCEI.Clear();
    rtl::TStringList ids;
    for (const TOrder* order : Orders) ids.Add(order->ID);
    if (ids.Count() == 0) return;
    rtl::TStringList reply;
    tCallV(&reply, "QBWDBA1 QBPKGTYP", {ListArg(ids)});
    for (int i = 0; i < reply.Count() && i < ids.Count(); ++i)
        if (reply[i] == "1") OrderListSCEI.Add(ids[i]);
}

void rpcGetSC4Orders() {
    EnsureBroker();
    RPCBrokerV->SetRemoteProcedure("QBWDBA1 SCLST");
    TParamRecord& dfn = RPCBrokerV->Param()[0];
    dfn.SetPType(TParamType::literal);
    dfn.SetValue(Patient ? Patient->DFN() : std::string());
    CallBroker();
}

std::string GetPatientTFactors(const rtl::TStrings& Orders) {
    rtl::TStringList reply;
    tCallV(&reply, "QBWDBA1 SCLST", {Patient ? Patient->DFN() : std::string(), ListArg(Orders)});
    return reply.Count() > 0 ? reply[0] : std::string();
}

std::unique_ptr<rtl::TStringList> rpcRetrieveSelectedOrderInfo(const rtl::TStrings& Orders) {
    auto result = std::make_unique<rtl::TStringList>();
    // No orders means an empty list without a call to the host; the result itself is never null.
    if (Orders.Count() == 0) return result;
    rtl::TStringList iens;
    // The host gets the part before ";": "123;1" is sent as "123".
    for (int i = 0; i < Orders.Count(); ++i) iens.Add(Piece(Orders[i], ';', 1));
    tCallV(result.get(), "QBWDBA4 GETTFCI", {ListArg(iens)});
    return result;
}

std::unique_ptr<rtl::TStringList> rpcGetUnsignedOrdersBillingData(const rtl::TStrings& Orders) {
    return rpcRetrieveSelectedOrderInfo(Orders);
}

// ---- Unsigned orders

void LoadUnsignedOrderRec(TBAUnsignedBillingRec& Rec, const std::string& Line) {
    // Turns the host's code and description around into the "description^code" form of the stored
    // records: with "123^CN^250.00^Diabetes", dx(3) gives "Diabetes^250.00". When both pieces are
    // empty the result is empty, not a lone "^", so that later tests for an empty diagnosis work.
    auto dx = [&](int code) {
        std::string d = Piece(Line, '^', code + 1) + "^" + Piece(Line, '^', code);
        return d == "^" ? std::string() : d;
    };
    // The reply has the bare number; ";1" makes it the ID under which the diagnosis record is
    // stored and found.
    Rec.FBAOrderID = Piece(Line, '^', 1) + ";1";
    Rec.FBASTSFlags = Piece(Line, '^', 2);
    Rec.FBADxCode = dx(3);
    Rec.FBASecDx1 = dx(5);
    Rec.FBASecDx2 = dx(7);
    Rec.FBASecDx3 = dx(9);
}

void CompleteUnsignedBillingInfo(const rtl::TStrings& Reply) {
    rtl::TStringList saveLines;
    BAUnSignedOrders.Clear();
    TBAUnsignedBillingRec& rec = UnsignedBillingRec();
    InitializeUnsignedOrderRec(rec);
    for (int i = 0; i < Reply.Count(); ++i) {
        LoadUnsignedOrderRec(rec, Reply[i]);
        // An order that comes twice in the reply is stored the first time and reaches this branch
        // the second time.
        if (tempDxNodeExists(rec.FBAOrderID)) {
            // every known order sends the lines gathered so far again with its own
            saveLines.Add(rec.FBAOrderID + "^" + rec.FBASTSFlags);
            SaveBillingData(saveLines);
        } else {
            // The record has to be added first, because PutBADxListForOrder ignores an order that
            // has none. After an inactivity timeout nothing is added, and the put then has no
            // effect.
            SimpleAddTempDxList(rec.FBAOrderID);
            TBADxRecord dx;
            dx.FBADxCode = rec.FBADxCode;
            dx.FBASecDx1 = rec.FBASecDx1;
            dx.FBASecDx2 = rec.FBASecDx2;
            dx.FBASecDx3 = rec.FBASecDx3;
            dx.FTreatmentFactors = rec.FBASTSFlags;
            PutBADxListForOrder(dx, rec.FBAOrderID);
            BAUnSignedOrders.Add(rec.FBAOrderID + "^" + rec.FBASTSFlags);
        }
    }
}

// ---- Saving

std::unique_ptr<rtl::TStringList> AttachDxToOrderList(const rtl::TStrings& Orders) {
    auto lines = std::make_unique<rtl::TStringList>();
    TBADxRecord rec;
    for (int i = 0; i < Orders.Count(); ++i) {
        // Cleared for each order because GetBADxListForOrder leaves the record alone when nothing
        // is stored; without this the order would be sent with the diagnoses of the one before it.
        InitializeNewDxRec(rec);
        GetBADxListForOrder(rec, Piece(Orders[i], ';', 1) + ";1");
        // The stored diagnosis comes back as "description:code", so piece 2 is the code:
        // "123;1^CN" with "Diabetes:250.00" gives "123;1^CN^250.00". The primary's "^" is added
        // even when there is no code, but an empty secondary adds nothing and those after it move
        // up.
        std::string line = Orders[i] + "^" + Piece(rec.FBADxCode, ':', 2);
        for (const std::string* dx : {&rec.FBASecDx1, &rec.FBASecDx2, &rec.FBASecDx3})
            if (!dx->empty()) line += "^" + Piece(*dx, ':', 2);
        lines->Add(line);
    }
    return lines;
}

void rpcSaveWUZQData(const rtl::TStrings& Lines) {
    rtl::TStringList send;
    for (int i = 0; i < Lines.Count(); ++i) {
        // Lines whose text before ";" is not a number above 0 are dropped without notice, and when
        // none remain the host is not called.
        if (PositiveNumber(Piece(Lines[i], ';', 1))) send.Add(Lines[i]);
    }
    if (send.Count() > 0) CallV("QBWDBA1 RCVORCI", {ListArg(send)});
}

void rpcSaveNurseConsultOrder(const rtl::TStrings& Lines) { rpcSaveWUZQData(Lines); }

// Each line starts with the order ID and carries its flags; the diagnoses come from the stored
// records. BAOrderList is emptied at the end even if no line qualified for sending.
void SaveBillingData(const rtl::TStrings& Orders) {
    std::unique_ptr<rtl::TStringList> lines = AttachDxToOrderList(Orders);
    rpcSaveWUZQData(*lines);
    BAOrderList.Clear();
}

// ---- Consult orders

void LoadConsultOrderRec(TBAConsultOrderRec& Rec, const std::string& OrderID, rtl::TStrings& DxList) {
    std::string dx[4];
    std::string factors;
    // Position decides the role: the first line is the primary diagnosis, the next three are the
    // secondaries, and further lines are ignored.
    for (int i = 0; i < DxList.Count() && i < 4; ++i) {
        const std::string line = DxList[i];
        const std::string entry = Piece(line, '^', 2);
        if (!Contains(line, "(")) {
            // "1^Diabetes:250.00" becomes "Diabetes^250.00".
            dx[i] = Piece(entry, ':', 1) + "^" + Piece(line, ':', 2);
        } else {
            // The factors in parentheses are cut from the description: "1^Asthma (SC/AO):493.90"
            // gives "Asthma ^493.90", with the space kept, and for the first line the factors
            // "SC/AO".
            dx[i] = Piece(entry, '(', 1) + "^" + Piece(line, ':', 2);
            if (i == 0) {
                factors = Piece(Piece(line, '(', 2), ')', 1);
                BAConsultPLFlags.Add(OrderID + "^" + factors);
            }
        }
    }
    Rec.FBAOrderID = OrderID;
    Rec.FBADxCode = dx[0];
    Rec.FBASecDx1 = dx[1];
    Rec.FBASecDx2 = dx[2];
    Rec.FBASecDx3 = dx[3];
    Rec.FBATreatmentFactors = factors;
}

void CompleteConsultOrderRec(const std::string& OrderID, rtl::TStrings& DxList) {
    TBAConsultOrderRec& rec = ConsultOrderRec();
    InitializeConsultOrderRec(rec);
    NonBillableOrderList.Clear();
    rtl::TStringList one;
    one.Add(BAOrderID);
    rpcNonBillableOrders(one);
    // The first test reads the list filled just above. The second keeps an existing record from
    // being replaced or doubled.
    if (!IsOrderBillable(BAOrderID) || tempDxNodeExists(BAOrderID)) return;
    // Sorted before loading because the order of the lines picks the primary diagnosis. This
    // reorders the caller's own list; a list of another type keeps its order.
    if (auto* sorted = dynamic_cast<rtl::TStringList*>(&DxList)) sorted->Sort();
    LoadConsultOrderRec(rec, OrderID, DxList);
    SimpleAddTempDxList(OrderID);
    TBADxRecord dx;
    dx.FBADxCode = rec.FBADxCode;
    dx.FBASecDx1 = rec.FBASecDx1;
    dx.FBASecDx2 = rec.FBASecDx2;
    dx.FBASecDx3 = rec.FBASecDx3;
    dx.FTreatmentFactors = rec.FBATreatmentFactors;
    PutBADxListForOrder(dx, OrderID);
    if (IsUserNurseProvider(User ? User->RUR() : 0)) {
        rtl::TStringList order;
        order.Add(OrderID);
        rtl::TStringList line;
        line.Add(OrderID + ConvertPIMTreatmentFactors(GetPatientTFactors(order)));
        SaveBillingData(line);
    }
}

// ---- Treatment-factor spellings

std::string ConvertPIMTreatmentFactors(const std::string& Text) {
    std::string flags;
    // One character per factor in this fixed order, "?" when its name occurs anywhere in the text:
    // "SC;IR" gives "?N?NNNN". As substrings are matched, "NSC" also counts as "SC".
    for (const char* name : {"SC", "AO", "IR", "EC", "MST", "HNC", "CV"}) flags += Contains(Text, name) ? '?' : 'N';
    return flags;
}

std::string SetConsultFlags(const std::string& Factors, const std::string& Flags) {
    static const char* const names[] = {"SC", "AO", "IR", "EC", "MST", "HNC", "CV", "SHD", "CL"};
    std::string letters[9];
    for (int i = 0; i < 9; ++i) letters[i] = i < static_cast<int>(Flags.size()) ? Flags.substr(i, 1) : "";
    // An "N" is final: a factor named in the text does not change it. Other letters become "C"
    // when the factor is named.
    for (int i = 0; i < 9; ++i)
        if (letters[i] != "N" && Contains(Factors, names[i])) letters[i] = "C";
    if (letters[0] != "N" && Contains(Factors, "NSC")) letters[0] = "U";
    std::string result;
    for (int i = 0; i < 8; ++i) result += letters[i];
    // The ninth letter is given back when the flags came with one, so eight flags stay eight.
    if (Flags.size() >= 9) result += letters[8];
    return result;
}

rtl::TStringList& rpcGetTFHintData() {
    BATFHints.Clear();
    tCallV(&BATFHints, "QBWDBA3 HINTS", {});
    return BATFHints;
}

void BuildTFHintRec() {
    rtl::TStringList& hints = rpcGetTFHintData();
    if (hints.Count() > 0) BAFactorsRec.FBAFactorActive = true;
    for (int i = 0; i < hints.Count(); ++i) {
        const std::string name = Piece(hints[i], '^', 1);
        std::string* field = nullptr;
        if (name == "SC") field = &BAFactorsRec.FBAFactorSC;
        else if (name == "AO") field = &BAFactorsRec.FBAFactorAO;
        else if (name == "IR") field = &BAFactorsRec.FBAFactorIR;
        else if (name == "EC") field = &BAFactorsRec.FBAFactorEC;
        else if (name == "HNC") field = &BAFactorsRec.FBAFactorHNC;
        else if (name == "MST") field = &BAFactorsRec.FBAFactorMST;
        else if (name == "CV") field = &BAFactorsRec.FBAFactorCV;
        else if (name == "SHD") field = &BAFactorsRec.FBAFactorSHAD;
        else if (name == "CL") field = &BAFactorsRec.FBAFactorCL;
        if (!field) continue;
        const std::string text = Piece(hints[i], '^', 3);
        // The text numbered "1" replaces the field and the others are appended on new lines, so it
        // has to come first for its factor. "SC^1^One" and "SC^2^Two" give "One", CR LF, "Two";
        // loading again starts afresh instead of doubling the text.
        if (Piece(hints[i], '^', 2) == "1") *field = text;
        else *field += "\r\n" + text;
    }
}

// Takes the last parenthesised part, since a description may have parentheses of its own: "Asthma
// (mild) (SC/AO)" gives "SC/AO". A text without "(" would come back whole, so the caller tests for
// one first.
std::string ProcessProblemTFactors(const std::string& Text) {
    std::string last;
    for (int i = 1;; ++i) {
        const std::string part = Piece(Text, '(', i);
        if (part.empty()) break;
        last = part;
    }
    return Piece(last, ')', 1);
}

// Builds "code^description" with the mark and factors in parentheses: "7^Asthma
// (AO/IR)^493.90^^NSC" gives "493.90^Asthma   (NSC/AO/IR)  ". The code comes first here, unlike in
// the stored diagnosis records.
std::string AttachPLTFactorsToDx(const std::string& ProblemLine) {
    const std::string description = Piece(Piece(ProblemLine, '(', 1), '^', 2);
    const std::string code = Piece(ProblemLine, '^', 3);
    const std::string scMark = Piece(ProblemLine, '^', 5);
    const std::string factors =
        Contains(ProblemLine, "(") ? ProcessProblemTFactors(Piece(ProblemLine, '^', 2)) : std::string();
    if (!factors.empty()) return code + "^" + description + "  (" + scMark + "/" + factors + ")  ";
    if (!scMark.empty()) return code + "^" + description + "  (" + scMark + ")  ";
    return code + "^" + description;
}

// "Asthma (AO)^493.90" becomes "Asthma ^493.90". The text must contain "(": without it the first
// piece is the whole text and the code would appear twice.
std::string StripTFactors(const std::string& Text) { return Piece(Text, '(', 1) + "^" + Piece(Text, '^', 2); }

// ---- Copies

void CopyTreatmentFactorsDxsToCopiedOrder(const std::string& Source, const std::string& Target) {
    rtl::TStringList target;
    target.Add(Target);
    // Refills the list that IsOrderBillable consults; without it the check would answer from an
    // earlier call's orders.
    rpcNonBillableOrders(target);
    if (!IsOrderBillable(Target)) return;
    rtl::TStringList source;
    source.Add(Piece(Source, ';', 1));
    std::unique_ptr<rtl::TStringList> reply = rpcRetrieveSelectedOrderInfo(source);
    BACopyOrder(*reply);
}

// Works on the shared SourceOrderID and TargetOrderID, which must be set beforehand;
// RemoveOrderFromDxList clears both.
void CopyTreatmentFactorsDxsToRenewedOrder() { CopyTreatmentFactorsDxsToCopiedOrder(SourceOrderID, TargetOrderID); }

// ---- The personal list and the code check

bool rpcAddToPersonalDxList(int64_t UserIEN, const rtl::TStrings& Codes) {
    return sCallV("QBWDBA2 ADDPDL", {UserIEN, ListArg(Codes)}) == "1";
}

int rpcDeleteFromPersonalDxList(int64_t UserIEN, const rtl::TStrings& Codes) {
    // A reply that is not a number counts as 0. The result is also kept in the shared variable.
    uDeleteFromPDL = rtl::StrToIntDef(sCallV("QBWDBA2 DELPDL", {UserIEN, ListArg(Codes)}), 0);
    return uDeleteFromPDL;
}

bool IsICD9CodeActive(const std::string& Code, const std::string& LexApp, double ADate) {
    // Whatever follows "#" is cut off, then the spaces around the code: "250.00 #2" is checked as
    // "250.00".
    return sCallV("QBWVOK ACTIVE CODE", {Trimmed(Piece(Code, '#', 1)), LexApp, ADate}) == "1";
}

}  // namespace zelt
