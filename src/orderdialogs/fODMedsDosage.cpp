// The medication dialog's Dosage tab: a dose picked or typed, a route that changes the tab's
// caption, a schedule still to build, the guideline and the quantity the drug is dispensed in.
#include <algorithm>

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orderdialogs/fODMeds.h"
#include "orderdialogs/uMedFormularyAlt.h"
#include "orders/rODBase.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "reports/uRptBox.h"

namespace zelt {

namespace {

// An empty message gives an empty caption, so the label goes blank instead of framing nothing.
std::string QuantityDispensed(const std::string& Message) {
    return Message.empty() ? std::string() : ">> Quantity Dispensed: " + Message + " <<";
}

}  // namespace

void TfrmODMeds::cboDosageClick() {
    if (FChanging) return;
    const TODMedsValues v = Values();
    // Text that is no number counts as drug 0; the dispense message and the quantity caption then
    // stay as they are.
    const int drug = rtl::StrToIntDef(ValueOf(v, 3, -1), 0);
    if (drug > 0) {
        ShowDispenseMessage(drug);
        lblQtyMsg->SetCaption(QuantityDispensed(QuantityMessage(drug)));
    }
    const std::string label = ValueOf(v, 56, -1);
    // Up to 10 characters are shown whole; a longer label is cut to 7 and three dots, so it takes
    // 10 as well. "MILLILITERS" (11) shows as "MILLILI..." with the full word in the hint, and a
    // short label empties the hint so that an earlier one does not linger.
    if (label.size() <= 10) {
        lblQuantity->SetCaption(label.empty() ? "Quantity" : label);
        lblQuantity->SetHint("");
    } else {
        lblQuantity->SetCaption(label.substr(0, 7) + "...");
        lblQuantity->SetHint(label);
    }
    const int i = cboDosage->ItemIndex();
    // A typed dose has no item index, so the check needs a picked line whose third piece is "NF".
    if (i >= 0 && Piece((*cboDosage->Items())[i], '^', 3) == "NF") CheckFormAltDose(drug);
    ControlChange(cboDosage);
    UpdateRelated(false);
}

void TfrmODMeds::cboDosageChange() {
    if (FChanging) return;
    std::string text = cboDosage->Text();
    const size_t caret = text.find('^');
    if (caret != std::string::npos) {
        InfoBox("An ^ is not allowed in the dosage value", "Dosage Warning", ui::MB_OK);
        text.erase(caret, 1);
        // The corrected text is written under FChanging, so the change it raises returns at the
        // top and the message is not shown again.
        FChanging = true;
        cboDosage->SetText(text);
        FChanging = false;
    }
    ControlChange(cboDosage);
}

void TfrmODMeds::cboDosageExit() {
    if (FChanging) return;
    const std::string text = cboDosage->Text();
    if (rtl::Trim(text).empty()) {
        cboDosage->SetItemIndex(-1);
    } else if (const int i = cboDosage->ItemIndex(); i >= 0) {
        // a line chosen and then typed over keeps the typed dose
        const std::string typed = rtl::Trim(text.substr(0, text.find('\t')));
        // The line's fifth piece is its dose. With "500MG" picked and "250MG" typed over it the
        // two differ, so the line is dropped and "250MG" is put back as plain text; it was copied
        // before the selection went.
        if (rtl::Trim(Piece((*cboDosage->Items())[i], '^', 5)) != typed) {
            FChanging = true;
            cboDosage->SetItemIndex(-1);
            cboDosage->SetText(typed);
            FChanging = false;
            ControlChange(cboDosage);
        }
    }
    // Moving to btnSelect leaves the order message showing.
    if (pnlMessage->Visible() && ActiveControl() != btnSelect) ShowOrderMessage(false);
    UpdateRelated(false);
}

void TfrmODMeds::cboRouteExit() {
    // An emptied box may still have its line selected; dropping the index keeps the old route from
    // counting as chosen.
    if (rtl::Trim(cboRoute->Text()).empty() && cboRoute->ItemIndex() >= 0) cboRoute->SetItemIndex(-1);
}

void TfrmODMeds::txtSupplyChange() {
    if (FChanging || FLoading) return;
    if (Visible()) FNoZERO = true;
    // The tag marks that a value other than "0" has been in the box; going back to "0" does not
    // clear it here.
    if (txtSupply->Text() != "0") txtSupply->SetTag(1);
    ControlChange(txtSupply);
}

void TfrmODMeds::txtQuantityChange() {
    if (FChanging || FLoading) return;
    if (Visible()) FNoZERO = true;
    if (txtQuantity->Text() != "0") txtQuantity->SetTag(1);
    ControlChange(txtQuantity);
}

void TfrmODMeds::cboRouteChange() {
    const int i = cboRoute->ItemIndex();
    // This comes before the FChanging test, so the caption also follows a route set by code. A
    // typed route has no line and leaves the caption alone.
    if (i >= 0) {
        const bool rate = Piece((*cboRoute->Items())[i], '^', 5) == "1";
        tabDose->Tabs()->Put(0, rate ? "Dosage / Rate" : "Dosage");
        cboDosage->SetCaption(tabDose->Tabs()->Get(0));
    }
    if (FChanging) return;
    ControlChange(cboRoute);
    UpdateRelated(false);
}

void TfrmODMeds::cboScheduleClick() {
    if (FChanging) return;
    if (FInptDlg && rtl::UpperCase(cboSchedule->Text()) == "OTHER") {
        std::string built;
        CreateOtherScheduel(built);
    }
    FScheduleChanged = true;
    ControlChange(cboSchedule);
    UpdateRelated(false);
}

void TfrmODMeds::lblGuidelineClick() {
    rtl::TStringList text;
    for (const std::string& line : FGuideline) text.Add(line);
    ReportBox(&text, "Restrictions/Guidelines", true);
}

void TfrmODMeds::CheckFormAltDose(int DispDrug) {
    if (!FAltChecked) TakeFormularyAltDose(*this, DispDrug, FInptDlg);
}

void TfrmODMeds::ShowDispenseMessage(int Drug) {
    if (!FSuppressMsg) DispOrderMessage(DispenseMessage(Drug));
}

// Shows or hides the drug message and shifts the controls by its height plus 2. FShrinkDrugMsg
// remembers that the space is closed up, so two blank messages in a row shift once: with a height
// of 40, -42 at the first, nothing at the second, and +42 at the next readable one.
void TfrmODMeds::DispOrderMessage(const std::string& AMessage) {
    // The cast matters where char is signed: bytes from 128 up would be negative and count as
    // blank.
    const bool readable = std::any_of(AMessage.begin(), AMessage.end(),
                                      [](char c) { return static_cast<unsigned char>(c) > ' '; });
    const int by = memDrugMsg->Height() + 2;
    if (readable) {
        Image1->SetVisible(true);
        memDrugMsg->Lines()->SetText(AMessage);
        memDrugMsg->SetVisible(true);
        if (FShrinkDrugMsg) {
            FShrinkDrugMsg = false;
            MoveBottom(by);
        }
        return;
    }
    Image1->SetVisible(false);
    memDrugMsg->SetVisible(false);
    if (!FShrinkDrugMsg) {
        FShrinkDrugMsg = true;
        MoveBottom(-by);
    }
}

void TfrmODMeds::QuantityMessageCheck(int ARow) {
    if (FInptDlg) return;
    const int drug = rtl::StrToIntDef(ValueOf(Values(), 3, ARow), 0);
    if (drug <= 0) {
        // Without a drug in this row, the caption would go on showing the quantity of another row.
        lblQtyMsg->SetCaption("");
        return;
    }
    ShowDispenseMessage(drug);
    lblQtyMsg->SetCaption(QuantityDispensed(QuantityMessage(drug)));
}

}  // namespace zelt
