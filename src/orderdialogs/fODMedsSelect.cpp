// The medication dialog's choosing: the checks that choosing a medication or a quick order runs
// (the lists and the type-ahead are the shared selection's).
#include <algorithm>
#include <cstdint>

#include "chart/uChartFrame.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODMedOIFA.h"
#include "orderdialogs/fODMeds.h"
#include "orders/rODMeds.h"
#include "orders/uOrderResponses.h"
#include "orders/uOrders.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

int IENOf(const ui::TListItem* Item) { return IENOfListItem(Item); }

}  // namespace

void TfrmODMeds::SetupDelayedClick() {
    // Handling the message calls the same method as the button, so a delayed choice goes through
    // the same checks as a direct press.
    SetMessageHandler(UM_DELAYCLICK, [this](ui::TMessage&) { btnSelectClick(); });
}

// ---- Choosing

void TfrmODMeds::btnSelectClick() {
    if (FAbortOrder) return;
    FMedName.clear();
    // The caption holds the state: "Change" means a medication is already chosen, so the press
    // only brings the selection lists back and runs no checks.
    if (btnSelect->Caption() == "Change") {
        ShowMedSelect();
        FNoZERO = false;
        FQOInitial = false;
        return;
    }
    FChanging = true;
    ResetOnMedChange();
    ui::TListView* list = FSelection->ActiveMedList();
    ui::TListItem* item = list ? list->Selected() : nullptr;
    // A quick order needs a number above 0. A row in lstQuick without one falls through to the
    // last branch, which beeps and disables the button.
    const bool quick = list == lstQuick && item && IENOf(item) > 0;
    int itemIEN = 0;
    if (quick) {
        FIsQuickOrder = FQOInitial = true;
        // The responses must be loaded first, because the medication number is read from their
        // ORDERABLE answer. A missing or non-numeric answer gives 0.
        FResponses->SetQuickOrder(IENOf(item));
        SetMedIEN(rtl::StrToIntDef(FResponses->IValueFor("ORDERABLE", 1), 0));
    } else if (list == lstAll && item) {
        itemIEN = IENOf(item);
        FMedName = item->Caption();
    } else {
        btnSelect->SetEnabled(false);
        ui::SystemBeep();
        FChanging = false;
        return;
    }
    // Shared ending for a refused choice. It zeroes the medication number so the refused drug does
    // not stay chosen, and drops FChanging, which would otherwise stay set.
    auto stop = [this] {
        FChanging = false;
        SetMedIEN(0);
        if (FocusableWhenShown(txtMed)) SetActiveControl(txtMed);
    };
    // A quick order has already set MedIEN, while a plain choice is tested from its list row and
    // stored only after it passes.
    const int tested = quick ? MedIEN() : itemIEN;
    if (!PassDrugTest(tested, "N", FInptDlg)) {
        stop();
        return;
    }
    if (!quick) SetMedIEN(itemIEN);
    std::string why;
    IsActivateOI(why, MedIEN());
    if (!why.empty()) {
        btnSelect->SetEnabled(false);
        InfoBox(why, "", ui::MB_OK);
        stop();
        return;
    }
    if (!PassesPrescriber(MedIEN())) {
        stop();
        return;
    }
    if (quick) {
        if (MedIEN() == 0) {
            btnSelect->SetEnabled(false);
            FChanging = false;
            if (FocusableWhenShown(txtMed)) SetActiveControl(txtMed);
            return;
        }
        FAltChecked = true;
        SetOnMedSelect();
        SetOnQuickOrder();
        // The quantity is kept across ShowMedFields and put back if the field then reads "0", so a
        // quick order for 30 still shows 30.
        const std::string quantity = txtQuantity->Text();
        ShowMedFields();
        if (ComplexTab()) lblAdminSch->SetVisible(false);
        if (txtQuantity->Text() == "0") txtQuantity->SetText(quantity);
    } else {
        // A caption containing " NF" goes through the formulary check, which may change the local
        // copy of the number. If it does, the new number is stored and the name cleared, since
        // that name belonged to the first drug.
        if (FMedName.find(" NF") != std::string::npos) {
            int chosen = MedIEN();
            std::string name = FMedName;
            CheckFormularyOI(chosen, name, FInptDlg);
            FAltChecked = true;
            txtMed->SetText("");
            if (chosen != MedIEN()) {
                SetMedIEN(chosen);
                FMedName.clear();
            }
        }
        SetOnMedSelect();
        ShowMedFields();
    }
    FChanging = false;
    ControlChange(btnSelect);
    FNoZERO = false;
    FQOInitial = false;
}

}  // namespace zelt
