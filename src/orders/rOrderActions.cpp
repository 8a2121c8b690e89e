/*
 * Acts on orders that already exist, one host call per action. Calls that change an order leave
 * the host's reply in the broker's shared results, and SetOrderFromResults then refills the same
 * TOrder from there, so no other host call may come between the two. Yes/no questions count only
 * the exact reply "1" as yes. A renewal builds its list parameter by hand before it is sent, and
 * passes the old and new order IDs on through SourceOrderID and TargetOrderID.
 */
#include "orders/rOrderActions.h"
#include "orders/UBACore.h"

#include "broker/MFunStr.h"
#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "platform/rtl/SysUtils.h"
#include "foundation/QBFn.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Without an encounter the host gets provider 0.
std::int64_t Provider() { return Encounter ? Encounter->Provider() : 0; }

}  // namespace

bool VerbTelPolicyOrder(const std::string& AnOrderID) { return sCallV("QBWDXZ5 ISVTP", {AnOrderID}) == "1"; }

void ListDCReasons(rtl::TStrings* Dest) {
    rtl::TStringList reply;
    // The reply goes to a local list because ExtractItems then picks the DCReason section out of
    // it for Dest.
    tCallV(&reply, "QBWDX2 DCREASON", {});
    ExtractItems(Dest, &reply, "DCReason");
}

void HoldOrder(TOrder& AnOrder) {
    CallV("QBWDXA HOLD", {AnOrder.ID, Provider()});
    // A reply without a line that starts with "~" leaves the order as it was, so the caller sees
    // no change in AnOrder when the host sends no order block.
    SetOrderFromResults(AnOrder);
}

void ReleaseOrderHold(TOrder& AnOrder) {
    CallV("QBWDXA UNHOLD", {AnOrder.ID, Provider()});
    SetOrderFromResults(AnOrder);
}

// AnOrder is only read for its ID and is not refilled afterwards, unlike in the neighbouring
// actions.
void AlertOrder(TOrder& AnOrder, std::int64_t AlertRecip) { CallV("QBWDXA ALERT", {AnOrder.ID, AlertRecip}); }

void FlagOrder(TOrder& AnOrder, const std::string& FlagReason, std::int64_t AlertRecip) {
    CallV("QBWDXA FLAG", {AnOrder.ID, FlagReason, AlertRecip});
    SetOrderFromResults(AnOrder);
}

void UnflagOrder(TOrder& AnOrder, const std::string& AComment) {
    CallV("QBWDXA UNFLAG", {AnOrder.ID, AComment});
    SetOrderFromResults(AnOrder);
}

void CompleteOrder(TOrder& AnOrder, const std::string& ESCode) {
    CallV("QBWDXA COMPLETE", {AnOrder.ID, ESCode});
    SetOrderFromResults(AnOrder);
}

void VerifyOrder(TOrder& AnOrder, const std::string& ESCode) {
    CallV("QBWDXA VERIFY", {AnOrder.ID, ESCode});
    SetOrderFromResults(AnOrder);
}

void VerifyOrderChartReview(TOrder& AnOrder, const std::string& ESCode) {
    // The third parameter "R" is what tells the host this is a chart review; without it the call
    // is the same as VerifyOrder.
    CallV("QBWDXA VERIFY", {AnOrder.ID, ESCode, "R"});
    SetOrderFromResults(AnOrder);
}

void LoadWardComments(rtl::TStrings* Dest, const std::string& ID) { tCallV(Dest, "QBWDXA WCGET", {ID}); }

void PutWardComments(const rtl::TStrings* Src, const std::string& ID, std::string& ErrMsg) {
    ErrMsg = sCallV("QBWDXA WCPUT", {ID, Src});
}

void UnMarkedOriginalOrderDC(const rtl::TStrings* OrderIDs) { CallV("QBWDX1 UNDCORIG", {OrderIDs}); }

void PendingRenewalsOf(rtl::TStrings* Dest, const rtl::TStrings* OrderIDs) { tCallV(Dest, "QBWDX1 DCREN", {OrderIDs}); }

void DCOriginalOfPending(const std::string& PendingID) { CallV("QBWDX1 DCORIG", {PendingID}); }

std::string PickupText(const std::string& X) {
    // An empty text is switched on as '\0' and ends in the default, as does a lowercase letter:
    // "W" gives the window text, "w" gives nothing.
    switch (X.empty() ? '\0' : X[0]) {
        case 'C': return " (administered in Clinic)";
        case 'M': return " (deliver by Mail)";
        case 'W': return " (pick up at Window)";
        default: return "";
    }
}

void LoadRenewFields(TOrderRenewFields& RenewFields, const std::string& ID) {
    rtl::TStringList reply;
    tCallV(&reply, "QBWDXR RNWFLDS", {ID});
    // With no reply all fields keep their earlier values, the comments included.
    if (reply.Count() == 0) return;
    const std::string first = reply[0];
    // A first line "140^T^T+30^3^W" gives BaseType 140, StartTime "T", StopTime "T+30", Refills 3
    // and Pickup "W"; a number that cannot be read becomes 0.
    RenewFields.BaseType = rtl::StrToIntDef(MFunStr::Piece(first, "^", 1), 0);
    RenewFields.StartTime = MFunStr::Piece(first, "^", 2);
    RenewFields.StopTime = MFunStr::Piece(first, "^", 3);
    RenewFields.Refills = rtl::StrToIntDef(MFunStr::Piece(first, "^", 4), 0);
    RenewFields.Pickup = MFunStr::Piece(first, "^", 5);
    RenewFields.Comments.clear();
    // The break goes before each line but the first, so "a" and "b" become "a", CR LF, "b" with no
    // break at the end.
    for (int i = 1; i < reply.Count(); ++i) RenewFields.Comments += (i > 1 ? "\r\n" : "") + reply[i];
}

void RenewOrder(TOrder& AnOrder, const TOrderRenewFields& RenewFields, int IsComplex, double AnIMOOrderAppt,
                const rtl::TStrings* OCList) {
    // The old ID is kept before the call because SetOrderFromResults overwrites AnOrder.ID from
    // the reply; the copy of treatment factors at the end takes no arguments and runs after both
    // IDs are set.
    SourceOrderID = AnOrder.ID;
    // SetParams fills parameters 0 to 3 only; 4, 5 and 6 are filled below, and nothing is sent
    // before CallBroker.
    SetParams("QBWDXR RENEW", {AnOrder.ID, Patient ? Patient->DFN() : std::string(),
                               std::to_string(Encounter ? Encounter->Provider() : 0),
                               std::to_string(Encounter ? Encounter->Location() : 0)});
    TParamRecord& lines = RPCBrokerV->Param()[4];
    lines.SetPType(TParamType::list);
    int n = 0;
    // Entry 1 is the field line and comment lines follow from entry 2, so the host can tell them
    // apart by number.
    lines.Mult().SetValue(std::to_string(++n), std::to_string(RenewFields.BaseType) + "^" + RenewFields.StartTime + "^" +
                                                    RenewFields.StopTime + "^" + std::to_string(RenewFields.Refills) +
                                                    "^" + RenewFields.Pickup);
    if (!RenewFields.Comments.empty()) {
        rtl::TStringList comments;
        comments.SetText(RenewFields.Comments);
        for (int i = 0; i < comments.Count(); ++i) lines.Mult().SetValue(std::to_string(++n), comments[i]);
    }
    const int checks = OCList ? OCList->Count() : 0;
    // The count is sent even when it is 0, also for a null OCList.
    lines.Mult().SetValue("\"QBCHECK\"", std::to_string(checks));
    for (int i = 0; i < checks; ++i) {
        const std::string line = (*OCList)[i];
        // A first check "12^3^2^Text" is stored under "QBCHECK","12","2","1" with the value
        // "3^2^Text". The running number at the end keeps two checks with the same pieces 1 and 3
        // from overwriting each other.
        const std::string node = "\"QBCHECK\",\"" + MFunStr::Piece(line, "^", 1) + "\",\"" + MFunStr::Piece(line, "^", 3) +
                                 "\",\"" + std::to_string(i + 1) + "\"";
        lines.Mult().SetValue(node, MFunStr::Piece(line, "^", 2, 4));
    }
    RPCBrokerV->Param()[5].SetValue(std::to_string(IsComplex));
    RPCBrokerV->Param()[5].SetPType(TParamType::literal);
    RPCBrokerV->Param()[6].SetValue(AnIMOOrderAppt == 0 ? std::string("0") : rtl::FloatToStr(AnIMOOrderAppt));
    RPCBrokerV->Param()[6].SetPType(TParamType::literal);
    CallBroker();
    SetOrderFromResults(AnOrder);
    TargetOrderID = AnOrder.ID;
    if (BILLING_AWARE) CopyTreatmentFactorsDxsToRenewedOrder();
}

bool CanEditSuchRenewedOrder(const std::string& AnID, int IsTxtOrder) {
    return sCallV("QBWDXR01 CANCHG", {AnID, IsTxtOrder}) == "1";
}

void SaveChangesOnRenewOrder(TOrder& AnOrder, const std::string& AnID, const std::string& TheRefills,
                             const std::string& ThePickup, int IsTxtOrder) {
    // The host is told which order to change by AnID; AnOrder only receives the reply.
    CallV("QBWDXR01 SAVCHG", {AnID, TheRefills, ThePickup, IsTxtOrder});
    SetOrderFromResults(AnOrder);
}

}  // namespace zelt
