// Verifying orders (nurse or clerk) or marking them reviewed in chart review.
#pragma once

#include "orders/fOrdersComplete.h"

namespace zelt {

class TfrmVerifyOrders : public TfrmOrderCodeAction {
public:
    explicit TfrmVerifyOrders(rtl::TComponent* AOwner);
};

// True when OK was pressed; every order is unlocked on return.
bool ExecuteVerifyOrders(const TOrderRefs& SelectedList, bool ChartReview);

}  // namespace zelt
