/*
 * Lists the selected orders for confirmation and, after OK, applies one action to them in turn,
 * with the action and its mark passed in so that RunHoldAction can serve other forms.
 */
#include "orders/fOrdersHold.h"

#include "foundation/QBFn.h"
#include "orders/rOrderActions.h"
#include "platform/rtl/Component.h"

namespace zelt {

TfrmHoldOrders::TfrmHoldOrders(rtl::TComponent* AOwner)
    : TfrmOrderActionList(AOwner, "frmHoldOrders", "Hold Orders", "The following orders will be placed on hold -") {}

bool RunHoldAction(TfrmOrderActionList& Form, const TOrderRefs& SelectedList, void (*Act)(TOrder&), const char* Mark) {
    if (SelectedList.empty()) return false;
    ResizeFormToFont(&Form);
    Form.ListOrders(SelectedList);
    Form.ShowModal();
    if (!Form.OKPressed) {
        for (TOrder* order : SelectedList) UnlockOrder(order->ID);
        return false;
    }
    for (size_t i = 0; i < SelectedList.size(); ++i) {
        TOrder* order = SelectedList[i];
        // The id is saved before the action, as Act may change the order and the mark belongs to
        // the old id.
        const std::string oldID = order->ID;
        try {
            Act(*order);
        } catch (...) {
            // Starts at i: the failing order and those after it are unlocked, while those already
            // done keep their locks.
            for (size_t j = i; j < SelectedList.size(); ++j) UnlockOrder(SelectedList[j]->ID);
            throw;
        }
        order->ActionOn = oldID + Mark;
        SendOrderActionMessage(order);
    }
    return true;
}

bool ExecuteHoldOrders(const TOrderRefs& SelectedList) {
    if (SelectedList.empty()) return false;
    auto form = rtl::CreateUnique<TfrmHoldOrders>(nullptr);
    return RunHoldAction(*form, SelectedList, HoldOrder, "=HD");
}

}  // namespace zelt
