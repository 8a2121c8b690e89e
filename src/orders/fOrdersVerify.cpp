/*
 * Lists the orders in a signature-code dialog and, after OK, marks each one verified or, for a
 * chart review, reviewed, passing on the entered code. Both uses share one form and differ in two
 * captions and the final call.
 */
#include "orders/fOrdersVerify.h"

#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "orders/rOrderActions.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmVerifyOrders::TfrmVerifyOrders(rtl::TComponent* AOwner)
    : TfrmOrderCodeAction(AOwner, "frmVerifyOrders", "Verify Orders", "The following orders will be marked as verified -",
                          "An electronic signature code must be entered to verify orders.") {}

bool ExecuteVerifyOrders(const TOrderRefs& SelectedList, bool ChartReview) {
    if (SelectedList.empty()) return false;
    // Set up before the form so that Cancel, an exception and success all unlock the orders; the
    // unlocking comes last, after the marking and after the form is gone.
    rtl::TScopeExit unlock([&SelectedList] {
        for (TOrder* order : SelectedList) UnlockOrder(order->ID);
    });
    auto form = rtl::CreateUnique<TfrmVerifyOrders>(nullptr);
    if (ChartReview) {
        form->SetCaption("Chart Review");
        form->lblOrders->SetCaption("The following orders will be marked as reviewed -");
    }
    ResizeFormToFont(form.get());
    form->ListOrders(SelectedList);
    form->ShowModal();
    if (!form->OKPressed) return false;
    for (TOrder* order : SelectedList) {
        if (ChartReview) VerifyOrderChartReview(*order, form->ESCode);
        else VerifyOrder(*order, form->ESCode);
    }
    return true;
}

}  // namespace zelt
