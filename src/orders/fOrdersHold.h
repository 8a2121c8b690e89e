// Placing orders on hold.
#pragma once

#include "orders/uOrderActionForm.h"

namespace zelt {

class TfrmHoldOrders : public TfrmOrderActionList {
public:
    explicit TfrmHoldOrders(rtl::TComponent* AOwner);
};

// True when OK was pressed; the orders stay locked for the session's changes then, and are
// unlocked after Cancel or when an error breaks off the work (those not yet held).
bool ExecuteHoldOrders(const TOrderRefs& SelectedList);

// The hold and the release from hold: each order in turn acted on, marked and announced.
bool RunHoldAction(TfrmOrderActionList& Form, const TOrderRefs& SelectedList, void (*Act)(TOrder&), const char* Mark);

}  // namespace zelt
