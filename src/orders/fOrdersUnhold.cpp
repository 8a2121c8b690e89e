/*
 * Hands the orders to RunHoldAction with a dialog worded for the release, ReleaseOrderHold as the
 * operation and "=UH" as its code; an empty list returns false before any form is created.
 */
#include "orders/fOrdersUnhold.h"

#include "orders/fOrdersHold.h"
#include "orders/rOrderActions.h"
#include "platform/rtl/Component.h"

namespace zelt {

TfrmUnholdOrders::TfrmUnholdOrders(rtl::TComponent* AOwner)
    : TfrmOrderActionList(AOwner, "frmUnholdOrders", "Release Orders from Hold",
                          "The following orders will be released from hold -") {}

bool ExecuteUnholdOrders(const TOrderRefs& SelectedList) {
    if (SelectedList.empty()) return false;
    auto form = rtl::CreateUnique<TfrmUnholdOrders>(nullptr);
    return RunHoldAction(*form, SelectedList, ReleaseOrderHold, "=UH");
}

}  // namespace zelt
