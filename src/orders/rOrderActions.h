// The host's calls for acting on existing orders: the nature of a release, discontinue, hold,
// alerts, flags, complete, verify, ward comments, renewals and refills.
#pragma once

#include <cstdint>
#include <string>

#include "orders/rOrders.h"
#include "platform/rtl/Strings.h"

namespace zelt {

// The order's nature is verbal, telephone or policy ("QBWDXZ5 ISVTP").
bool VerbTelPolicyOrder(const std::string& AnOrderID);

// The discontinue reasons: IEN ^ name.
void ListDCReasons(rtl::TStrings* Dest);
// The orders refill themselves from the host's reply blocks.
void HoldOrder(TOrder& AnOrder);
void ReleaseOrderHold(TOrder& AnOrder);
void AlertOrder(TOrder& AnOrder, std::int64_t AlertRecip);
void FlagOrder(TOrder& AnOrder, const std::string& FlagReason, std::int64_t AlertRecip);
void UnflagOrder(TOrder& AnOrder, const std::string& AComment);
void CompleteOrder(TOrder& AnOrder, const std::string& ESCode);
void VerifyOrder(TOrder& AnOrder, const std::string& ESCode);
void VerifyOrderChartReview(TOrder& AnOrder, const std::string& ESCode);
void LoadWardComments(rtl::TStrings* Dest, const std::string& ID);
// ErrMsg is the host's first reply line; empty when the comments were saved.
void PutWardComments(const rtl::TStrings* Src, const std::string& ID, std::string& ErrMsg);
// The original orders the listed pending orders marked for discontinue are active again.
void UnMarkedOriginalOrderDC(const rtl::TStrings* OrderIDs);
// Of the listed orders, those that are pending changes of a still active order (ID in piece 1).
void PendingRenewalsOf(rtl::TStrings* Dest, const rtl::TStrings* OrderIDs);
// Discontinues at once the active order the pending order changes.
void DCOriginalOfPending(const std::string& PendingID);

// ---- Renewals

// The renewal values of one order.
class TOrderRenewFields : public rtl::TObject {
public:
    int BaseType = 0;        // 140 an outpatient medication, 999 a text order
    std::string StartTime;
    std::string StopTime;
    int Refills = 0;
    std::string Pickup;      // "W", "M", "C" or other
    std::string Comments;    // lines joined by CR LF
    std::string NewText;
};
inline constexpr int RenewOutpatientMed = 140;
inline constexpr int RenewTextOrder = 999;

// " (administered in Clinic)", " (deliver by Mail)", " (pick up at Window)" by the first character.
std::string PickupText(const std::string& X);
void LoadRenewFields(TOrderRenewFields& RenewFields, const std::string& ID);
// Sends the renewal with its accepted order checks and refills the order from the reply.
void RenewOrder(TOrder& AnOrder, const TOrderRenewFields& RenewFields, int IsComplex, double AnIMOOrderAppt,
                const rtl::TStrings* OCList);
bool CanEditSuchRenewedOrder(const std::string& AnID, int IsTxtOrder);
void SaveChangesOnRenewOrder(TOrder& AnOrder, const std::string& AnID, const std::string& TheRefills,
                             const std::string& ThePickup, int IsTxtOrder);

}  // namespace zelt
