/*
 * Turns a chosen release event line into a delay event, makes sure the patient has that event, and
 * keeps the orders tab in step with it. DelayEventFromLine fills the TOrderDelayEvent that
 * OpenDefaultDialogOfNewEvent and MakeSurePtEventExists then work on, so it comes first. The tab
 * functions act on the global frmOrders and do nothing when it is null. The remaining functions
 * only word where the patient is, from the global Patient and Encounter.
 */
#include "orders/uOrderEvents.h"

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "orders/fOrders.h"
#include "orders/rOrderEvents.h"
#include "platform/rtl/SysUtils.h"
#include "session/uCore.h"

namespace zelt {

namespace {

std::string DFN() { return Patient ? Patient->DFN() : std::string(); }

}  // namespace

// Needs an ID in piece 1 and a name in piece 2 that is more than blanks: "5^Admit" is an event,
// "5^ " is not.
bool IsEventLine(const std::string& ALine) {
    return !Piece(ALine, '^', 1).empty() && !rtl::Trim(Piece(ALine, '^', 2)).empty();
}

void DelayEventFromLine(const std::string& ALine, TOrderDelayEvent& AnEvent, bool NewParent, bool ParentTypeAlways,
                        double AEffective) {
    const std::string type = Piece(ALine, '^', 3);
    AnEvent.EventType = type.empty() ? '\0' : type[0];
    AnEvent.EventIFN = rtl::StrToIntDef(Piece(ALine, '^', 1), 0);
    // TheParent is a shared pointer. A new object leaves copies of the event that hold the old
    // parent untouched, while refilling the old one changes it for every holder.
    if (NewParent || !AnEvent.TheParent) AnEvent.TheParent = std::make_shared<TParentEvent>();
    const int parent = rtl::StrToIntDef(Piece(ALine, '^', 13), 0);
    // Assign comes first because it fills the ParentType read on the next line. A line without a
    // parent empties a reused object, or the previous event's parent would stay; a new object
    // needs no emptying.
    if (parent > 0) {
        AnEvent.TheParent->Assign(std::to_string(parent));
        if (ParentTypeAlways || type.empty()) AnEvent.EventType = AnEvent.TheParent->ParentType;
    } else if (!NewParent) {
        *AnEvent.TheParent = TParentEvent();
    }
    AnEvent.EventName = Piece(ALine, '^', 9);
    AnEvent.Specialty = 0;
    AnEvent.Effective = AEffective;
}

// Returns true when there is nothing to open: the event exists already, has no dialog with a
// positive number, or the orders tab is not made. The caller reads IsNew to tell an existing event
// from a new one.
bool OpenDefaultDialogOfNewEvent(const std::string& ALine, TOrderDelayEvent& AnEvent, bool& IsNew) {
    IsNew = TypeOfExistedEvent(DFN(), AnEvent.EventIFN) == 0;
    if (!IsNew) return true;
    std::string dialog = Piece(ALine, '^', 5);
    // A parent's dialog wins over piece 5 of the line, but only when its number is positive.
    if (AnEvent.TheParent && AnEvent.TheParent->ParentIFN > 0 && rtl::StrToIntDef(AnEvent.TheParent->ParentDlg, 0) > 0)
        dialog = AnEvent.TheParent->ParentDlg;
    if (rtl::StrToIntDef(dialog, 0) <= 0 || !frmOrders) return true;
    const std::string data = GetDlgData(dialog);
    // Both flags belong to the shared orders form, so they are put back to their earlier values
    // once the dialog is done.
    const bool modal = frmOrders->FNeedShowModal, isDefault = frmOrders->FIsDefaultDlg;
    frmOrders->FNeedShowModal = true;
    frmOrders->FIsDefaultDlg = true;
    const bool placed = !data.empty() && frmOrders->PlaceOrderForDefaultDialog(data, true, AnEvent);
    frmOrders->FNeedShowModal = modal;
    frmOrders->FIsDefaultDlg = isDefault;
    if (!placed) OrdersTabToFirstSheet();
    return placed;
}

// The parent event is saved before its child, and only when the patient does not have the child's
// type yet. Afterwards the event is looked up again, because the ID of the new patient event comes
// from that lookup and not from SaveEvtForOrder.
bool MakeSurePtEventExists(TOrderDelayEvent& AnEvent) {
    std::string ptEvtID;
    if (isExistedEvent(DFN(), std::to_string(AnEvent.EventIFN), ptEvtID)) {
        AnEvent.PtEventIFN = rtl::StrToIntDef(ptEvtID, 0);
        AnEvent.IsNewEvent = false;
        OrdersTabSelectSheetOf(AnEvent.PtEventIFN);
        return false;
    }
    if (AnEvent.TheParent && AnEvent.TheParent->ParentIFN > 0 && TypeOfExistedEvent(DFN(), AnEvent.EventIFN) == 0)
        SaveEvtForOrder(DFN(), AnEvent.TheParent->ParentIFN, "");
    SaveEvtForOrder(DFN(), AnEvent.EventIFN, "");
    if (isExistedEvent(DFN(), std::to_string(AnEvent.EventIFN), ptEvtID)) {
        AnEvent.PtEventIFN = rtl::StrToIntDef(ptEvtID, 0);
        AnEvent.IsNewEvent = false;
        OrdersTabSelectSheetOf(AnEvent.PtEventIFN);
    }
    return true;
}

// Sheet lines hold the ID in piece 1 and the title in piece 2, compared without regard to case.
// With "12^Delayed Admit Orders" in the list, "admit" gives 12.
int PtEvtIDOfSheet(const std::string& AEventName) {
    if (!frmOrders) return 0;
    const std::string wanted = "Delayed " + AEventName + " Orders";
    for (int i = 0; i < frmOrders->lstSheets->Items()->Count(); ++i) {
        const std::string& line = (*frmOrders->lstSheets->Items())[i];
        if (rtl::SameText(Piece(line, '^', 2), wanted)) return rtl::StrToIntDef(Piece(line, '^', 1), 0);
    }
    return 0;
}

bool OrdersTabSelectSheetOf(int APtEvtID) {
    if (!frmOrders) return false;
    // The sheets are built again before the search; the line of an event made a moment ago would
    // otherwise be missing.
    frmOrders->InitOrderSheetsForEvtDelay();
    const std::string id = std::to_string(APtEvtID);
    for (int i = 0; i < frmOrders->lstSheets->Items()->Count(); ++i)
        if (Piece((*frmOrders->lstSheets->Items())[i], '^', 1) == id) {
            frmOrders->lstSheets->SetItemIndex(i);
            return true;
        }
    return false;
}

void OrdersTabToFirstSheet() {
    if (!frmOrders || frmOrders->lstSheets->Items()->Count() == 0) return;
    frmOrders->lstSheets->SetItemIndex(0);
    // Called explicitly so that the tab shows the sheet's orders; OrdersTabSelectSheetOf sets the
    // index without this call.
    frmOrders->lstSheetsClick();
}

void OrdersTabShowSelectedSheet() {
    if (frmOrders && frmOrders->lstSheets->ItemIndex() >= 0) frmOrders->ClickLstSheet();
}

// The inpatient case comes first, so the Outpatient wording is never used for an admitted patient,
// even one without a location name.
std::string PatientWhereabouts(const std::string& InpatientLead, const std::string& Lead, const std::string& AtWord,
                               const std::string& Outpatient) {
    const std::string name = Patient ? Patient->Name() : std::string();
    const std::string location = Encounter ? Encounter->LocationName() : std::string();
    if (Patient && Patient->Inpatient()) return InpatientLead + name + " is currently admitted to " + location;
    if (location.empty() && !Outpatient.empty()) return Lead + name + Outpatient;
    return Lead + name + " is currently " + AtWord + " " + location;
}

std::string TreatingSpecialtyLine(const std::string& Specialty, const std::string& Indent) {
    return "\r\n" + Indent +
           (Specialty.empty() ? std::string("No treating specialty is available.")
                              : "The current treating specialty is " + Specialty);
}

// Takes the specialty's name from piece 1 of the host's answer; an empty one gives the "not
// available" wording.
std::string EventPatientLine(const std::string& AtWord, const std::string& Indent, const std::string& InpatientLead) {
    return PatientWhereabouts(InpatientLead, "", AtWord, " currently is an outpatient.") +
           TreatingSpecialtyLine(Piece(GetCurrentSpec(), '^', 1), Indent);
}

}  // namespace zelt
