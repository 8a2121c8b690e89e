/*
 * Asks for a reason and a person to alert, then flags the order. The recipient travels through the
 * global FlagRecip rather than a member: the recipient box is set up with it, ExecuteFlagOrder
 * reads it after OK, and the form's destructor clears it. As it is one value for the whole
 * program, two of these windows must not be open together.
 */
#include "orders/fOrderFlag.h"

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "orders/fOrdersAlert.h"
#include "orders/rOrderActions.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt {

std::int64_t FlagRecip = 0;

TfrmFlagOrder::TfrmFlagOrder(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmFlagOrder");
    SetCaption("Flag Order");
    SetPosition(ui::poScreenCenter);
    SetClientSize(420, 260);
    memOrder = ui::Place<ui::TMemo>(this, this, "memOrder", 8, 8, 404, 70);
    lblFlagReason = ui::Place<ui::TLabel>(this, this, "lblFlagReason", 8, 86, 404, 16);
    lblFlagReason->SetCaption("Reason for Flag    (Enter or select from list)");
    cboFlagReason = ui::Place<TQBComboBox>(this, this, "cboFlagReason", 8, 104, 404, 21);
    cboFlagReason->SetStyle(qbcsDropDown);
    cboFlagReason->SetMaxLength(80);
    cboFlagReason->SetCaption("Reason for Flag");
    lblFlagReason->SetFocusControl(cboFlagReason);
    rtl::TStringList reasons;
    GetUserListParam(&reasons, "QB FLAGGED ORD REASONS");
    cboFlagReason->Items()->Assign(&reasons);
    lblAlertRecipient = ui::Place<ui::TLabel>(this, this, "lblAlertRecipient", 8, 134, 404, 16);
    lblAlertRecipient->SetCaption("Alert Recipient");
    cboAlertRecipient = PlaceRecipientBox(this, this, "cboAlertRecipient", 152, FlagRecip);
    cboAlertRecipient->SetCaption("Alert Recipient");
    lblAlertRecipient->SetFocusControl(cboAlertRecipient);
    cboAlertRecipient->InitLongList("");
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 256, 226, 75, 25);
    cmdOK->SetCaption("&OK");
    cmdOK->SetDefault(true);
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 337, 226, 75, 25);
    cmdCancel->SetCaption("&Cancel");
    cmdCancel->SetCancel(true);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel->OnClick = [this](rtl::TObject*) { SetModalResult(ui::mrCancel); };
}

// Clears the choice after OK and cancel alike, so the next order does not start with this one's
// recipient.
TfrmFlagOrder::~TfrmFlagOrder() { FlagRecip = 0; }

void TfrmFlagOrder::cmdOKClick() {
    // Returning without a modal result keeps the window open, so the user can still fill in the
    // reason.
    if (cboFlagReason->Text().empty()) {
        InfoBox("A reason must be entered to flag an order.", "Reason Required", ui::MB_OK);
        return;
    }
    // Enter can press the default button while the focus is still in the recipient box, so the box
    // is left explicitly before the window ends.
    LeaveRecipientBox(this, cboAlertRecipient);
    SetActiveControl(cmdOK);
    OKPressed = true;
    SetModalResult(ui::mrOk);
}

bool ExecuteFlagOrder(TOrder& AnOrder) {
    auto form = rtl::CreateUnique<TfrmFlagOrder>(nullptr);
    ResizeFormToFont(form.get());
    ShowOrderText(form->memOrder, AnOrder.Text);
    form->ShowModal();
    if (!form->OKPressed) return false;
    // Has to run while the form is alive: its destructor sets FlagRecip to 0, and the reason is
    // read from its combo box.
    FlagOrder(AnOrder, form->cboFlagReason->Text(), FlagRecip);
    return true;
}

}  // namespace zelt
