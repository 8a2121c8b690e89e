/*
 * Asks where refills are to be picked up, then requests them from the pharmacy one order at a
 * time. The choice travels as a one-letter code in PickupAt, which Accept sets from the radio
 * buttons and ExecuteRefillOrders passes with each request. A refusal concerns only its own order;
 * the rest of the list goes on.
 */
#include "orders/fOrdersRefill.h"

#include "broker/MFunStr.h"
#include "foundation/QBFn.h"
#include "orders/rODMeds.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "session/rMisc.h"

namespace zelt {

TfrmRefillOrders::TfrmRefillOrders(rtl::TComponent* AOwner)
    : TfrmOrderActionList(AOwner, "frmRefillOrders", "Refill Orders", "Request refills for the following orders -") {
    SetClientSize(460, 340);
    auto* pnlPickup = ui::Place<ui::TPanel>(this, this, "pnlPickup", 0, 250, 460, 50);
    pnlPickup->SetAlign(ui::alBottom);
    pnlPickup->SetBevelOuter(ui::bvNone);
    grpPickup = ui::Place<ui::TGroupBox>(this, pnlPickup, "grpPickup", 8, 2, 330, 44);
    grpPickup->SetCaption(" Pick Up ");
    radWindow = ui::Place<ui::TRadioButton>(this, grpPickup, "radWindow", 8, 18, 100, 20);
    radWindow->SetCaption("at &Window");
    radMail = ui::Place<ui::TRadioButton>(this, grpPickup, "radMail", 114, 18, 100, 20);
    radMail->SetCaption("by &Mail");
    radClinic = ui::Place<ui::TRadioButton>(this, grpPickup, "radClinic", 220, 18, 100, 20);
    radClinic->SetCaption("in &Clinic");
    // the pick-up's clinic has the C: Cancel is left to Escape
    cmdCancel->SetCaption("Cancel");
    const std::string pickup = PickUpDefault();
    // Anything but "M" or "C", an empty default included, falls to the window, so the dialog opens
    // with a choice made.
    if (pickup == "M") radMail->SetChecked(true);
    else if (pickup == "C") radClinic->SetChecked(true);
    else radWindow->SetChecked(true);
}

// PickupAt is written only when a button is checked; otherwise the user is told and false is
// returned.
bool TfrmRefillOrders::Accept() {
    if (radWindow->Checked()) PickupAt = "W";
    else if (radMail->Checked()) PickupAt = "M";
    else if (radClinic->Checked()) PickupAt = "C";
    else {
        InfoBox("A location for the refill must be selected.", "Missing Refill Location", ui::MB_OK);
        return false;
    }
    return true;
}

bool ExecuteRefillOrders(const TOrderRefs& SelectedList) {
    if (SelectedList.empty()) return false;
    // Set up before the dialog, so Cancel, an exception and a finished run all unlock the orders.
    rtl::TScopeExit unlock([&SelectedList] {
        for (TOrder* order : SelectedList) UnlockOrder(order->ID);
    });
    auto form = rtl::CreateUnique<TfrmRefillOrders>(nullptr);
    ResizeAnchoredFormToFont(form.get());
    SetFormPosition(form.get());
    form->ListOrders(SelectedList);
    form->ShowModal();
    SaveUserBounds(form.get());
    if (!form->OKPressed) return false;
    StatusText("Requesting Refill...");
    rtl::TScopeExit clearStatus([] { StatusText(""); });
    for (TOrder* order : SelectedList) {
        // Taken before the request, because the mark in ActionOn must name the order as it was:
        // "123;1" becomes "123;1=RF".
        const std::string oldID = order->ID;
        const std::string reply = Refill(order->ID, form->PickupAt);
        // the pharmacy's refusal is read: the order looks refilled only when it was
        if (MFunStr::Piece(reply, "^", 1) != "1") {
            // A reply such as "0^Too early" shows "Too early" as the reason.
            InfoBox(order->Text + "\r\n\r\n- could not be refilled.\r\n\r\nReason: " + MFunStr::Piece(reply, "^", 2),
                    "Refill Not Requested", ui::MB_OK);
            continue;
        }
        order->ActionOn = oldID + "=RF";
        SendOrderActionMessage(order);
    }
    // True says that OK was pressed, even if the pharmacy refused every order.
    return true;
}

}  // namespace zelt
