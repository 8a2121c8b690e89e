/*
 * Asks for the electronic signature code and uses it to complete the selected orders.
 * TfrmOrderCodeAction adds the code box to the order list dialog; its Accept checks the code and
 * leaves the enciphered form in ESCode. ExecuteCompleteOrders then passes ESCode to CompleteOrder
 * for each order while the dialog still exists, and unlocks the orders on the way out.
 */
#include "orders/fOrdersComplete.h"

#include "broker/Hash.h"
#include "broker/Trpcb.h"
#include "foundation/QBFn.h"
#include "orders/rOrderActions.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt {

TfrmOrderCodeAction::TfrmOrderCodeAction(rtl::TComponent* AOwner, const char* Name, const std::string& Caption,
                                         const std::string& Heading, const std::string& MissingText)
    : TfrmOrderActionList(AOwner, Name, Caption, Heading), FMissingText(MissingText) {
    lblESCode = ui::Place<ui::TLabel>(this, pnlBottom, "lblESCode", 8, 0, 200, 14);
    lblESCode->SetCaption("Electronic Signature Code");
    txtESCode = ui::Place<ui::TEdit>(this, pnlBottom, "txtESCode", 8, 14, 160, 21);
    txtESCode->SetPasswordChar(U'*');
    lblESCode->SetFocusControl(txtESCode);
    txtESCode->SetTabOrder(0);
}

void TfrmOrderCodeAction::DoShow() {
    TfrmOrderActionList::DoShow();
    // the code is what the dialog asks for: it is typed at once, and Return then presses OK
    if (txtESCode->CanFocus()) SetActiveControl(txtESCode);
}

// ESCode lasts as long as the dialog, so it must be used before the form is destroyed.
TfrmOrderCodeAction::~TfrmOrderCodeAction() { WipeText(ESCode); }

bool TfrmOrderCodeAction::Accept() {
    std::string code = txtESCode->Text();
    // Clears the plain copy on each way out of Accept, refusals and exceptions included.
    rtl::TScopeExit wipe([&code] { WipeText(code); });
    if (code.empty()) {
        InfoBox(FMissingText, "Electronic Signature Code Required", ui::MB_OK);
        return false;
    }
    if (!ValidESCode(code)) {
        InfoBox("The electronic signature code entered is not valid.", "Invalid Electronic Signature Code", ui::MB_OK);
        // A rejected code stays in the box, selected, so that typing replaces it.
        SetActiveControl(txtESCode);
        txtESCode->SelectAll();
        return false;
    }
    // From here on only the enciphered form is kept; the box is emptied as well.
    ESCode = Encrypt(code);
    txtESCode->SetText("");
    return true;
}

TfrmCompleteOrders::TfrmCompleteOrders(rtl::TComponent* AOwner)
    : TfrmOrderCodeAction(AOwner, "frmCompleteOrders", "Complete Orders", "The following orders will be marked as complete -",
                          "An electronic signature code must be entered to complete orders.") {}

bool ExecuteCompleteOrders(const TOrderRefs& SelectedList) {
    if (SelectedList.empty()) return false;
    // Set up before the dialog is made, so the locks are released on Cancel and if something below
    // throws. Being declared first it also runs last, after the form has gone.
    rtl::TScopeExit unlock([&SelectedList] {
        for (TOrder* order : SelectedList) UnlockOrder(order->ID);
    });
    auto form = rtl::CreateUnique<TfrmCompleteOrders>(nullptr);
    ResizeFormToFont(form.get());
    form->ListOrders(SelectedList);
    form->ShowModal();
    if (!form->OKPressed) return false;
    for (TOrder* order : SelectedList) CompleteOrder(*order, form->ESCode);
    return true;
}

}  // namespace zelt
