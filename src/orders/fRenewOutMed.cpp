/*
 * Lets the user change the refills and the pick-up place of one order in a modal dialog.
 * ExecuteRenewOutMed reads the order's responses, works out the refill limit, fills the form and
 * shows it; the OK button checks the text against that limit before the form may close. The limit
 * travels from the one to the other through the global RenewMaxRefills, so it has to be set before
 * the dialog is shown.
 */
#include "orders/fRenewOutMed.h"

#include "accessibility/QZProcesses.h"
#include "broker/MFunStr.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "orders/rODMeds.h"
#include "orders/uOrderResponses.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

int RenewMaxRefills = 0;

// Each value is that of the first response with the prompt's name, or empty when there is none. An
// empty ORDERABLE therefore raises the conversion error, while a missing or unreadable SUPPLY
// counts as 0 days.
TRefillLimitsSource RefillSourceOf(const std::string& OrderID) {
    TResponseList responses;
    bool hasObjects = false;
    LoadResponses(responses, "X" + OrderID, hasObjects);
    auto value = [&](const char* Prompt) {
        for (const auto& response : responses)
            if (response->PromptID == Prompt) return response->IValue;
        return std::string();
    };
    TRefillLimitsSource source;
    source.Drug = value("DRUG");
    source.OrderableItem = rtl::StrToInt(value("ORDERABLE"));
    source.DaysSupply = rtl::StrToIntDef(value("SUPPLY"), 0);
    return source;
}

// Empty or non-numeric text becomes -1 and is refused by the same test as a negative number. With
// Max 5, " 3 " passes after trimming, while "6" and "abc" are refused.
std::string RefillsRangeError(const std::string& Text, int Max) {
    const int refills = rtl::StrToIntDef(rtl::Trim(Text), -1);
    if (refills < 0 || refills > Max) return "The number of refills must be in the range of 0 through " + std::to_string(Max);
    return "";
}

TfrmRenewOutMed::TfrmRenewOutMed(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmRenewOutMed");
    SetCaption("Change Refills for Outpatient Medication");
    SetPosition(ui::poScreenCenter);
    SetClientSize(400, 200);
    memOrder = ui::Place<ui::TMemo>(this, this, "memOrder", 8, 8, 384, 90);
    memOrder->SetReadOnly(true);
    memOrder->SetTabStop(false);
    lblPickup = ui::Place<ui::TLabel>(this, this, "lblPickup", 8, 106, 120, 16);
    lblPickup->SetCaption("Pick Up");
    cboPickup = ui::Place<TQBComboBox>(this, this, "cboPickup", 8, 124, 150, 21);
    cboPickup->SetStyle(qbcsDropDown);
    // The items hold a code and a text, as in "W^at Window"; the list shows the second piece and
    // ExecuteRenewOutMed reads back the first.
    cboPickup->SetPieces("2");
    cboPickup->SetListItemsOnly(true);
    cboPickup->SetCaption("Pick Up");
    for (const char* item : {"W^at Window", "M^by Mail", "C^in Clinic"}) cboPickup->Items()->Add(item);
    lblPickup->SetFocusControl(cboPickup);
    lblRefills = ui::Place<ui::TLabel>(this, this, "lblRefills", 170, 106, 80, 16);
    lblRefills->SetCaption("Refills");
    txtRefills = ui::Place<ui::TEdit>(this, this, "txtRefills", 170, 124, 60, 21);
    lblRefills->SetFocusControl(txtRefills);
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 236, 166, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 317, 166, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel->OnClick = [this](rtl::TObject*) { SetModalResult(ui::mrCancel); };
}

// A refused text leaves the modal result unset, so the dialog stays open for a correction.
void TfrmRenewOutMed::cmdOKClick() {
    const std::string error = RefillsRangeError(txtRefills->Text(), RenewMaxRefills);
    if (!error.empty()) {
        InfoBox(error, "Refills", ui::MB_OK);
        return;
    }
    SetModalResult(ui::mrOk);
}

// On Cancel it returns before Refills or Pickup is touched. The Comments parameter is unnamed
// because it is not used.
bool ExecuteRenewOutMed(int& Refills, std::string&, std::string& Pickup, const TOrder& AnOrder) {
    const TRefillLimitsSource source = RefillSourceOf(AnOrder.ID);
    RenewMaxRefills = CalcMaxRefills(source.Drug, source.DaysSupply, source.OrderableItem, AnOrder.EventName == "D");
    auto form = rtl::CreateUnique<TfrmRenewOutMed>(nullptr);
    ResizeFormToFont(form.get());
    form->memOrder->Lines()->SetText(AnOrder.Text);
    form->txtRefills->SetText(std::to_string(Refills));
    // A Pickup that matches no item's code selects nothing here; if the box still has no selection
    // on OK, Pickup keeps its old value.
    for (int i = 0; i < form->cboPickup->Items()->Count(); ++i)
        if (MFunStr::Piece(form->cboPickup->Items()->Strings(i), "^", 1) == Pickup) form->cboPickup->SetItemIndex(i);
    if (ScreenReaderActive()) {
        // read first: the order the refills belong to
        form->memOrder->SetTabStop(true);
        form->SetActiveControl(form->memOrder);
    }
    if (form->ShowModal() != ui::mrOk) return false;
    Refills = rtl::StrToIntDef(rtl::Trim(form->txtRefills->Text()), Refills);
    if (form->cboPickup->ItemIndex() >= 0) Pickup = MFunStr::Piece(form->cboPickup->Items()->Strings(form->cboPickup->ItemIndex()), "^", 1);
    return true;
}

}  // namespace zelt
