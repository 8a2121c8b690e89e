// Releasing orders from hold.
#pragma once

#include "orders/uOrderActionForm.h"

namespace zelt {

class TfrmUnholdOrders : public TfrmOrderActionList {
public:
    explicit TfrmUnholdOrders(rtl::TComponent* AOwner);
};

// As the hold: true when OK was pressed, the orders unlocked after Cancel or an error.
bool ExecuteUnholdOrders(const TOrderRefs& SelectedList);

}  // namespace zelt
