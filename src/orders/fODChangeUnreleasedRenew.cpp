/*
 * Edits two values of a renewed order that is not yet released: refills and pickup for category 0,
 * start and stop dates for the others. ExecuteChangeRenewedOrder works out the refill limit, hides
 * the panel that does not apply, fills in the present values and shows the form modally.
 * btnOKClick checks the panel still visible and keeps the form open on an error. The caller's
 * parameters are written back after OK, and otherwise stay as they were.
 */
#include "orders/fODChangeUnreleasedRenew.h"

#include "broker/MFunStr.h"
#include "controls/QBCtrls.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "orders/fRenewOutMed.h"
#include "orders/rODMeds.h"
#include "orders/uOrders.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// Set by ExecuteChangeRenewedOrder before the form is shown and read by btnOKClick as the upper
// limit for refills.
int ChangeRenewMaxRefills = 0;

// Compares in upper case but cuts from the trimmed original, so the letter case of the rest
// survives. The blank after the prefix stays: ">> Renew ABC" gives " ABC".
std::string WithoutRenewPrefix(const std::string& Text) {
    const std::string trimmed = rtl::Trim(Text);
    const std::string upper = rtl::UpperCase(trimmed);
    if (upper.rfind(">> RENEW", 0) == 0) return trimmed.substr(8);
    if (upper.rfind("RENEW", 0) == 0) return trimmed.substr(5);
    return trimmed;
}

TfrmODChangeUnreleasedRenew::TfrmODChangeUnreleasedRenew(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmODChangeUnreleasedRenew");
    SetCaption("Change Unreleased Renewed Order");
    SetPosition(ui::poScreenCenter);
    SetClientSize(420, 230);
    Panel2 = ui::Place<ui::TPanel>(this, this, "Panel2", 0, 0, 420, 50);
    Panel2->SetAlign(ui::alTop);
    Panel2->SetBevelOuter(ui::bvNone);
    lblRefill = ui::Place<ui::TLabel>(this, Panel2, "lblRefill", 8, 4, 80, 16);
    lblRefill->SetCaption("Refills");
    edtRefill = ui::Place<ui::TEdit>(this, Panel2, "edtRefill", 8, 22, 60, 21);
    lblRefill->SetFocusControl(edtRefill);
    lblPickup = ui::Place<ui::TLabel>(this, Panel2, "lblPickup", 90, 4, 80, 16);
    lblPickup->SetCaption("Pick up");
    cboPickup = ui::Place<TQBComboBox>(this, Panel2, "cboPickup", 90, 22, 150, 21);
    cboPickup->SetStyle(qbcsDropDown);
    // The list shows the second piece, while the first is the code exchanged through param2: "W^at
    // Window" appears as "at Window" and stands for W.
    cboPickup->SetPieces("2");
    cboPickup->SetListItemsOnly(true);
    cboPickup->SetCaption("Pick up");
    for (const char* item : {"W^at Window", "M^by Mail", "C^in Clinic"}) cboPickup->Items()->Add(item);
    lblPickup->SetFocusControl(cboPickup);
    Panel3 = ui::Place<ui::TPanel>(this, this, "Panel3", 0, 50, 420, 50);
    Panel3->SetAlign(ui::alTop);
    Panel3->SetBevelOuter(ui::bvNone);
    lblStart = ui::Place<ui::TLabel>(this, Panel3, "lblStart", 8, 4, 120, 16);
    lblStart->SetCaption("Begin Date");
    txtStart = ui::Place<TQBDateBox>(this, Panel3, "txtStart", 8, 22, 180, 21);
    txtStart->SetCaption("Begin Date");
    lblStop = ui::Place<ui::TLabel>(this, Panel3, "lblStop", 200, 4, 120, 16);
    lblStop->SetCaption("End Date");
    txtStop = ui::Place<TQBDateBox>(this, Panel3, "txtStop", 200, 22, 180, 21);
    txtStop->SetCaption("End Date");
    memOrder = ui::Place<ui::TMemo>(this, this, "memOrder", 8, 106, 404, 80);
    memOrder->SetReadOnly(true);
    btnOK = ui::Place<ui::TButton>(this, this, "btnOK", 256, 196, 75, 25);
    btnOK->SetCaption("OK");
    btnOK->SetDefault(true);
    btnCancel = ui::Place<ui::TButton>(this, this, "btnCancel", 337, 196, 75, 25);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };
    btnCancel->OnClick = [this](rtl::TObject*) { SetModalResult(ui::mrCancel); };
}

// Which panel is visible decides what is checked, so exactly one of the two must be hidden before
// the form is shown. OKPressed is set after the checks have passed.
void TfrmODChangeUnreleasedRenew::btnOKClick() {
    if (Panel2->Visible()) {
        const std::string error = RefillsRangeError(edtRefill->Text(), ChangeRenewMaxRefills);
        if (!error.empty()) {
            InfoBox(error, "Refills", ui::MB_OK);
            return;
        }
    } else if (Panel3->Visible()) {
        std::string errors;
        // an empty date is valid: the stop is optional
        std::string startError, stopError;
        txtStart->Validate(startError);
        txtStop->Validate(stopError);
        // Both date errors are collected, so the user sees them in one box.
        if (!startError.empty()) errors += "The start date is not valid.\r\n";
        if (!stopError.empty()) errors += "The stop date is not valid.\r\n";
        // The order of the dates is compared once both are valid and a stop was entered. Equal
        // dates are refused too, because the start must be strictly earlier.
        if (errors.empty() && !txtStop->Text().empty() && !(txtStart->WQDateTime() < txtStop->WQDateTime()))
            errors += "The stop date must be after the start date.";
        if (!errors.empty()) {
            InfoBox(errors, "Unable to interpret date/time entry.", ui::MB_OK);
            return;
        }
    }
    OKPressed = true;
    SetModalResult(ui::mrOk);
}

bool ExecuteChangeRenewedOrder(const std::string& AnID, std::string& param1, std::string& param2, int Category,
                               const TOrderDelayEvent& AnEvent) {
    const TRefillLimitsSource source = RefillSourceOf(AnID);
    // The limit depends on the drug, days' supply and orderable item of this order, and on whether
    // its event type is 'D', so it is worked out anew for each call.
    ChangeRenewMaxRefills = CalcMaxRefills(source.Drug, source.DaysSupply, source.OrderableItem, AnEvent.EventType == 'D');
    const std::string text = WithoutRenewPrefix(RetrieveOrderText(AnID));
    auto form = rtl::CreateUnique<TfrmODChangeUnreleasedRenew>(nullptr);
    form->FCategory = Category;
    ResizeFormToFont(form.get());
    int fallback = 0;
    if (Category == 0) {
        form->Panel3->SetVisible(false);
        // Keeps the incoming number of refills for the way back; a param1 that is not a number
        // counts as 0.
        fallback = rtl::StrToIntDef(param1, 0);
        form->edtRefill->SetText(param1);
        // Selects the entry whose code equals param2. If none matches, nothing is selected, and
        // param2 keeps its value unless the user picks an entry.
        for (int i = 0; i < form->cboPickup->Items()->Count(); ++i)
            if (MFunStr::Piece(form->cboPickup->Items()->Strings(i), "^", 1) == param2) form->cboPickup->SetItemIndex(i);
    } else {
        form->Panel2->SetVisible(false);
        form->txtStart->SetText(param1);
        form->txtStop->SetText(param2);
    }
    form->memOrder->Lines()->SetText(text);
    form->ShowModal();
    if (!form->OKPressed) return false;
    if (Category == 0) {
        // Text that is not a number falls back to the incoming count: " 3 " gives "3", while an
        // unreadable entry with 2 refills before gives "2".
        param1 = std::to_string(rtl::StrToIntDef(rtl::Trim(form->edtRefill->Text()), fallback));
        if (form->cboPickup->ItemIndex() >= 0)
            param2 = MFunStr::Piece(form->cboPickup->Items()->Strings(form->cboPickup->ItemIndex()), "^", 1);
    } else {
        // The dates go back as the text in the boxes, not as converted date values.
        param1 = form->txtStart->Text();
        param2 = form->txtStop->Text();
    }
    return true;
}

}  // namespace zelt
