/*
 * Shows a dialog listing the selected orders and sends an alert for each to one chosen recipient.
 * The recipient lives in two namespace-level variables: ExecuteAlertOrders fills them before it
 * builds the form, the constructor reads them to preselect the box, and the box's exit handler
 * writes the choice back. The number is therefore read for sending only after the modal form has
 * closed.
 */
#include "orders/fOrdersAlert.h"

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "orders/rOrderActions.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt {

std::string AlertRecipName;
std::int64_t AlertRecip = 0;

// Recipient is captured by reference in the exit handler, so it must outlive the box; a local of
// the calling function would dangle.
TQBComboBox* PlaceRecipientBox(TfrmAutoSz* Form, ui::TWinControl* Parent, const char* Name, int Top,
                               std::int64_t& Recipient) {
    auto* box = ui::Place<TQBComboBox>(Form, Parent, Name, 8, Top, 300, 21);
    box->SetStyle(qbcsDropDown);
    box->SetLongList(true);
    box->SetPieces("2,3");
    box->SetLookupPiece(2);
    box->SetListItemsOnly(true);
    box->OnNeedData = [box](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        box->ForDataUse(SubSetOfPersons(StartFrom, Direction));
    };
    box->OnExit = [box, &Recipient](rtl::TObject*) {
        if (box->ItemIndex() >= 0 && !box->Text().empty()) {
            Recipient = box->ItemIEN();
        } else {
            // Text that matches no list item counts as no choice: the box is cleared and Recipient
            // becomes -1, replacing any earlier value.
            Recipient = -1;
            box->SetText("");
        }
    };
    return box;
}

void LeaveRecipientBox(ui::TCustomForm* Form, TQBComboBox* Box) {
    ui::TWinControl* active = Form->ActiveControl();
    // Focus may sit on the combo itself or on its inner edit or list, so all three are checked.
    if ((active == Box || active == Box->EditBox() || active == Box->ListBox()) && Box->OnExit) Box->OnExit(Box);
}

TfrmAlertOrders::TfrmAlertOrders(rtl::TComponent* AOwner)
    : TfrmOrderActionList(AOwner, "frmAlertOrders", "Alert when Results Available",
                          "The following orders will send alerts when results are available -") {
    SetClientSize(460, 360);
    auto* pnlRecipient = ui::Place<ui::TPanel>(this, this, "pnlRecipient", 0, 260, 460, 60);
    pnlRecipient->SetAlign(ui::alBottom);
    pnlRecipient->SetBevelOuter(ui::bvNone);
    lblAlertRecipient = ui::Place<ui::TLabel>(this, pnlRecipient, "lblAlertRecipient", 8, 4, 200, 16);
    lblAlertRecipient->SetCaption("Alert Recipient:");
    cboAlertRecipient = PlaceRecipientBox(this, pnlRecipient, "cboAlertRecipient", 22, AlertRecip);
    cboAlertRecipient->SetCaption("Alert Recipient:");
    lblAlertRecipient->SetFocusControl(cboAlertRecipient);
    cboAlertRecipient->InitLongList(AlertRecipName);
    cboAlertRecipient->SelectByIEN(AlertRecip);
}

bool TfrmAlertOrders::Accept() {
    // leaving the recipient box takes its choice
    LeaveRecipientBox(this, cboAlertRecipient);
    SetActiveControl(cmdOK);
    return true;
}

bool ExecuteAlertOrders(const TOrderRefs& SelectedList) {
    if (SelectedList.empty()) return false;
    // Set up after the empty check, this unlocks every order on each later way out, including
    // cancel and exceptions.
    rtl::TScopeExit unlock([&SelectedList] {
        for (TOrder* order : SelectedList) UnlockOrder(order->ID);
    });
    // The first order's provider is the default for the whole list: with providers 12 and 40, the
    // box starts at 12 and both alerts go to whoever is finally chosen.
    AlertRecipName = SelectedList[0]->ProviderName;
    AlertRecip = SelectedList[0]->Provider;
    auto form = rtl::CreateUnique<TfrmAlertOrders>(nullptr);
    ResizeFormToFont(form.get());
    form->ListOrders(SelectedList);
    form->ShowModal();
    if (!form->OKPressed) return false;
    for (TOrder* order : SelectedList) AlertOrder(*order, AlertRecip);
    return true;
}

}  // namespace zelt
