#include "orders/rOrderActions.h"

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "session/uCore.h"

namespace zelt {

namespace {

std::int64_t Provider() { return Encounter ? Encounter->Provider() : 0; }

}  // namespace

bool VerbTelPolicyOrder(const std::string& AnOrderID) { return sCallV("QBWDXZ5 ISVTP", {AnOrderID}) == "1"; }

void ListDCReasons(rtl::TStrings* Dest) {
    rtl::TStringList reply;
    tCallV(&reply, "QBWDX2 DCREASON", {});
    ExtractItems(Dest, &reply, "DCReason");
}

void HoldOrder(TOrder& AnOrder) {
    CallV("QBWDXA HOLD", {AnOrder.ID, Provider()});
    SetOrderFromResults(AnOrder);
}

void ReleaseOrderHold(TOrder& AnOrder) {
    CallV("QBWDXA UNHOLD", {AnOrder.ID, Provider()});
    SetOrderFromResults(AnOrder);
}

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

}  // namespace zelt
