// The medications page's order actions: the selection checked against the host and turned into
// orders, which the orders' own actions then take.
#include <memory>

#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orderdialogs/fMeds.h"
#include "orders/fActivateDeactivate.h"
#include "orders/fMedCopy.h"
#include "orders/fODBase.h"
#include "orders/fOrders.h"
#include "orders/fOrdersDC.h"
#include "orders/fOrdersHold.h"
#include "orders/fOrdersRefill.h"
#include "orders/fOrdersRenew.h"
#include "orders/fOrdersUnhold.h"
#include "orders/rODBase.h"
#include "orders/rODMeds.h"
#include "orders/rOrderEvents.h"
#include "orders/rOrders.h"
#include "orders/uOneStepAdmin.h"
#include "orders/uOrderChange.h"
#include "orders/uOrderMenus.h"
#include "orders/uOrderResponses.h"
#include "orders/uOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Zero is the tag of no list, so SelectedTag can answer 0 when nothing is selected and the actions
// can test for that with !tag.
constexpr int TagOut = 1;
constexpr int TagIn = 2;

constexpr const char* NoneHighlighted = "No orders are highlighted.  Highlight the orders\r\nyou wish to take action on.";
constexpr const char* NoneHighlightedTitle = "No Orders Selected";

// Builds the middle of a refusal message. Warning("cannot be changed.") gives a blank line, "-
// cannot be changed.", another blank line and "Reason: "; ValidateSelected then puts the order's
// text in front and the host's reason behind.
std::string Warning(const char* What, const char* Reason = "Reason: ") {
    return std::string("\r\n\r\n- ") + What + "\r\n\r\n" + Reason;
}

TOrderDelayEvent CurrentEvent() {
    TOrderDelayEvent event;
    event.EventType = 'C';
    return event;
}

// The orders page goes back to its first sheet, the current view, without asking about an empty
// event it leaves.
void OrdersToFirstSheet() {
    // Index 0 needs at least one sheet to point at, and the orders page may not have been created
    // yet; in both cases there is nothing to go back to.
    if (!frmOrders || frmOrders->lstSheets->Items()->Count() == 0) return;
    frmOrders->FDontCheck = true;
    // The flag belongs to the shared orders page, so it is lowered on the way out even if the
    // click handler throws.
    rtl::TScopeExit check([] { frmOrders->FDontCheck = false; });
    frmOrders->lstSheets->SetItemIndex(0);
    frmOrders->ClickLstSheet();
}

// The fetched orders of an action, with the plain references the order actions take.
struct TSelectedOrders {
    // Owned keeps the orders alive and Refs points at the same objects. Moving a unique_ptr does
    // not move the order it holds, so the plain pointers stay good while the owners travel to
    // another list.
    TOrderList Owned;
    TOrderRefs Refs;
    // Takes each order ID once. Two selected rows can lead to the same current order; the second
    // copy is then dropped and destroyed here, so that the action does not meet one order twice.
    void Add(std::unique_ptr<TOrder> Order) {
        for (const TOrder* order : Refs)
            if (order->ID == Order->ID) return;
        Refs.push_back(Order.get());
        Owned.push_back(std::move(Order));
    }
};

}  // namespace

// ---- Shared steps

namespace {

// The current order of a row: the pending action's new order, else the row's own.
std::string CurrentOrderOf(TfrmMeds& Page, int Tag, int Index) {
    // The row must have a record, as the result of RecordOf is dereferenced without a test; the
    // loops that call this skip rows without one first. In either source the order ID is the
    // second "^" piece, so "a^b^c" gives "b".
    const std::string pending = Page.PendingOf(*Page.RecordOf(Tag, Index));
    if (!pending.empty()) return Piece(pending, '^', 2);
    return Piece(Page.PharmacyOrdersOfTag(Tag)[Index], '^', 2);
}

// True when a status of the selected rows changed on the host: the chart is refreshed.
bool StatusChanged(TfrmMeds& Page, int Tag) {
    // Sends one "PharmID^Status" line for each selected row and lets the host compare. True means
    // that the caller must stop, because the refresh may have replaced the rows its indexes refer
    // to. With no usable row selected the answer is false and the host is not asked.
    TCaptionListBox* list = Page.ListOfTag(Tag);
    rtl::TStringList lines;
    for (int i = 0; i < list->Items()->Count(); ++i)
        if (list->Selected(i))
            if (const TMedListRec* med = Page.RecordOf(Tag, i)) lines.Add(med->PharmID + "^" + med->Status);
    if (lines.Count() == 0 || !GetMedStatus(lines)) return false;
    InfoBox("The Medication status has change.\r\n\rZELT needs to refresh patient information to display the "
            "correct medication status",
            "", ui::MB_OK | ui::MB_ICONWARNING);
    if (TfrmOrders::RefreshPatient) TfrmOrders::RefreshPatient();
    return true;
}

// The order matters: the lock is asked for last, so a refused user or a missing encounter does not
// leave one behind. After true, the action has to end in UnlockIfAble.
bool UserEncounterAndLock() { return AuthorizedUser() && EncounterPresent() && LockedForOrdering(); }

}  // namespace

void TfrmMeds::ValidateSelected(int Tag, const std::string& Action, const std::string& WarningMsg,
                                const std::string& WarningTitle) {
    // The result is the selection itself: rows that may not take the action are deselected, and
    // MakeSelectedOrders afterwards fetches what is left. It therefore has to run first in the
    // actions that use both.
    TCaptionListBox* list = ListOfTag(Tag);
    // Declared outside the loop so that the complex-order check is given the same list for each
    // row.
    rtl::TStringList checkedParents;
    for (int i = 0; i < list->Items()->Count(); ++i) {
        if (!list->Selected(i) || !RecordOf(Tag, i)) continue;
        const std::string orderID = CurrentOrderOf(*this, Tag, i);
        // an inpatient's active inpatient order is not renewed at a clinic: the row is done with
        if (Action == "RN" && Tag == TagIn && RowPlainText(Tag, i).find("Active") != std::string::npos && Patient &&
            Patient->Inpatient() && Encounter && IsClinicLoc(Encounter->Location())) {
            list->SetSelected(i, false);
            InfoBox("You cannot renew inpatient medication orders from a clinic location for selected patient.", "",
                    ui::MB_OK | ui::MB_ICONWARNING);
            continue;
        }
        std::string reason;
        // An empty reason means that the host allows the action. A refused first-dose-now order is
        // reported by its row text and leaves the loop here, before the complex-order check.
        ValidateOrderAction(orderID, Action, reason);
        if (!reason.empty() && IsFirstDoseNowOrder(orderID)) {
            InfoBox(RowPlainText(Tag, i) + "\r" + WarningMsg + reason, WarningTitle, ui::MB_OK);
            list->SetSelected(i, false);
            continue;
        }
        // The complex check starts from the host's reason in complexError. Its wording replaces
        // the reason only when a parent was found; for a plain order the host's own answer stands.
        std::string parentID, complexError = reason;
        if (!IsValidActionOnComplexOrder(orderID, Action, list, &checkedParents, complexError, parentID))
            list->SetSelected(i, false);
        if (!parentID.empty()) {
            // the complex check answers for the host's refusal of a child
            reason = complexError;
            // Remembers which parent the child belongs to, once per child ID. MakeSelectedOrders
            // looks the pair up again to fill the order's ParentID.
            if (ChildODList.IndexOf(orderID) < 0) {
                auto* child = new TChildOD;
                child->ChildID = orderID;
                child->ParentID = parentID;
                ChildODList.AddObject(orderID, child);
            }
        }
        if (!reason.empty()) {
            InfoBox(TextForOrder(orderID) + WarningMsg + reason, WarningTitle, ui::MB_OK);
            list->SetSelected(i, false);
        }
        // Locking comes last and only for rows that passed all the checks, so refused orders are
        // not locked. An order that cannot be locked drops out of the selection as well.
        if (list->Selected(i) && !OrderIsLocked(orderID, Action)) list->SetSelected(i, false);
    }
}

void TfrmMeds::MakeSelectedOrders(int Tag, TOrderList& Owned, TOrderRefs& Refs, const std::string& AnAction) {
    // Works on the selection as it stands and checks nothing with the host beyond fetching. On
    // return Refs points into Owned, so the caller must keep Owned alive for as long as it uses
    // Refs.
    TCaptionListBox* list = ListOfTag(Tag);
    TSelectedOrders selected;
    for (int i = 0; i < list->Items()->Count(); ++i) {
        if (!list->Selected(i) || !RecordOf(Tag, i)) continue;
        std::unique_ptr<TOrder> order = GetOrderByIFN(CurrentOrderOf(*this, Tag, i));
        // A row whose order cannot be fetched is passed over without a message; callers find out
        // from an empty or shorter Refs.
        if (!order || order->ID.empty()) continue;
        // This rule is only switched on by the "Transfer" argument, so a clinic order can still be
        // copied through the same path.
        if (AnAction == "Transfer" && order->DGroup == ClinDisp) {
            InfoBox(order->Text + "\r\nClinic medication orders can not be transferred", "Unable to transfer.",
                    ui::MB_OK);
            list->SetSelected(i, false);
            continue;
        }
        const int child = ChildODList.IndexOf(order->ID);
        if (child >= 0) order->ParentID = static_cast<TChildOD*>(ChildODList.Objects(child))->ParentID;
        selected.Add(std::move(order));
    }
    // Owned is added to, whereas Refs is replaced: orders already in Owned stay there but are no
    // longer referred to.
    for (auto& order : selected.Owned) Owned.push_back(std::move(order));
    Refs = selected.Refs;
}

int TfrmMeds::ActionListTag() {
    // The flag is raised before the list is looked up and taken back when there is no selection.
    // With a non-zero answer it is still up when the caller goes on.
    FIterating = true;
    const int tag = SelectedTag();
    if (!tag) FIterating = false;
    return tag;
}

void TfrmMeds::EndAction(int Tag) {
    // Counterpart of the set-up done before RunHeldAction: it gives the focus back, lowers
    // FIterating and lets go of the ordering lock.
    TCaptionListBox* list = ListOfTag(Tag);
    if (list->CanFocus()) list->SetFocus();
    FIterating = false;
    UnlockIfAble();
}

void TfrmMeds::ActionSucceeded(int Tag) {
    // Meant for a completed action only. After a cancelled one the selection is left as it was, so
    // the user can try again without highlighting the rows anew.
    ResetSelectedForList(ListOfTag(Tag));
    RemeasureList(Tag);
}

// ---- The actions

void TfrmMeds::mnuActNewClick(rtl::TObject*) {
    const TOrderDelayEvent event = CurrentEvent();
    OrdersToFirstSheet();
    if (!ReadyForNewOrder(event)) return;
    OrdersToFirstSheet();
    const std::string answer = GetNewDialog();
    // The dialog's answer is cut at ";": piece 1 is the ID and the first letter of piece 4 picks
    // the opener. "45;x;y;Q" opens order dialog 45, while an answer without a fourth piece falls
    // to the default message.
    const std::string id = Piece(answer, ';', 1);
    const std::string kind = Piece(answer, ';', 4);
    switch (kind.empty() ? '\0' : kind[0]) {
        case 'A': ActivateAction(id, this, 0); break;
        case 'D':
        case 'Q': ActivateOrderDialog(id, event, this, 0); break;
        case 'M': ActivateOrderMenu(id, event, this, 0); break;
        case 'O': ActivateOrderSet(id, event, this, 0); break;
        default: InfoBox("Unsupported dialog type", "Error", ui::MB_OK); break;
    }
}

void TfrmMeds::mnuActChangeClick(rtl::TObject*) {
    if (!EncounterPresentEDO()) return;
    const int tag = ActionListTag();
    if (!tag || StatusChanged(*this, tag)) return;
    ValidateSelected(tag, "XX", Warning("cannot be changed."), "Unable to Change Order");
    TOrderList owned;
    TOrderRefs orders;
    MakeSelectedOrders(tag, owned, orders);
    // Also reached when rows were highlighted but ValidateSelected turned each of them down, since
    // refused rows are deselected.
    if (orders.empty()) {
        InfoBox(NoneHighlighted, NoneHighlightedTitle, ui::MB_OK);
        return;
    }
    rtl::TStringList ids;
    for (const TOrder* order : orders) ids.Add(order->ID);
    ChangeOrders(&ids, CurrentEvent());
    RemeasureList(tag);
    if (ListOfTag(tag)->CanFocus()) ListOfTag(tag)->SetFocus();
}

void TfrmMeds::mnuActDCClick(rtl::TObject*) {
    const int tag = ActionListTag();
    if (!tag) return;
    // Set up before the lock is tried, so that each return below, including a refusal, lowers the
    // flag and releases what was locked.
    rtl::TScopeExit end([this] {
        FIterating = false;
        UnlockIfAble();
    });
    if (!UserEncounterAndLock()) return;
    ValidateSelected(tag, "DC", Warning("cannot be discontinued."), "Unable to Discontinue");
    // Placed between validation and fetching: it sees only rows that may be discontinued, and the
    // orders are then fetched from the selection as it leaves it.
    fActivateDeactive(ListOfTag(tag));
    TOrderList owned;
    TOrderRefs orders;
    MakeSelectedOrders(tag, owned, orders);
    bool deletedEvent = false;
    if (ExecuteDCOrders(orders, deletedEvent)) ActionSucceeded(tag);
    // The refresh depends on deletedEvent alone, so it also happens when the discontinue itself
    // did not report success.
    if (deletedEvent && TfrmOrders::RefreshPatient) TfrmOrders::RefreshPatient();
}

void TfrmMeds::RunHeldAction(int Tag, const std::string& Action, const std::string& WarningMsg,
                             const std::string& WarningTitle, const std::function<bool(TOrderRefs&)>& Execute,
                             bool AddToChanges) {
    // Common course of hold, release, renew and refill. The caller has already raised FIterating
    // and obtained the lock; from here EndAction undoes both on each way out.
    rtl::TScopeExit end([this, Tag] { EndAction(Tag); });
    ValidateSelected(Tag, Action, WarningMsg, WarningTitle);
    TOrderList owned;
    TOrderRefs orders;
    MakeSelectedOrders(Tag, owned, orders);
    if (Action == "RN" && !ParentComplexOrderID.empty()) {
        // the whole complex order is renewed in place of its child
        if (std::unique_ptr<TOrder> parent = GetOrderByIFN(ParentComplexOrderID)) {
            // Strips the markers from the parent's text: a leading "+" and the 14 characters of
            // "First Dose NOW", the latter only when other text stands before it. "+DRUG First
            // Dose NOW" becomes "DRUG ".
            if (!parent->Text.empty() && parent->Text[0] == '+') parent->Text.erase(0, 1);
            const size_t firstDose = parent->Text.find("First Dose NOW");
            if (firstDose != std::string::npos && firstDose > 0) parent->Text.erase(firstDose, 14);
            orders.push_back(parent.get());
            owned.push_back(std::move(parent));
        }
        // Cleared even when the parent could not be fetched, so that a later renewal does not pick
        // up this one's parent.
        ParentComplexOrderID.clear();
    }
    if (!Execute(orders)) return;
    if (AddToChanges) AddSelectedToChanges(orders);
    ActionSucceeded(Tag);
}

void TfrmMeds::mnuActHoldClick(rtl::TObject*) {
    const int tag = SelectedTag();
    // The status check precedes the lock, so a refresh of the chart ends the action with nothing
    // to release.
    if (!tag || StatusChanged(*this, tag)) return;
    FIterating = true;
    if (!UserEncounterAndLock()) {
        FIterating = false;
        return;
    }
    RunHeldAction(tag, "HD", Warning("cannot be placed on hold.", "Reason:  "), "Unable to Hold",
                  [](TOrderRefs& Orders) { return ExecuteHoldOrders(Orders); }, true);
}

void TfrmMeds::mnuActUnholdClick(rtl::TObject*) {
    const int tag = SelectedTag();
    if (!tag || !UserEncounterAndLock() || StatusChanged(*this, tag)) return;
    FIterating = true;
    RunHeldAction(tag, "RL", Warning("cannot be released from hold."), "Unable to Release from Hold",
                  [](TOrderRefs& Orders) { return ExecuteUnholdOrders(Orders); }, true);
}

void TfrmMeds::mnuActRenewClick(rtl::TObject*) {
    const int tag = ActionListTag();
    if (!tag) return;
    // ActionListTag has already raised FIterating, so this early return has to lower it by hand;
    // RunHeldAction does so on the normal path.
    if (StatusChanged(*this, tag) || !UserEncounterAndLock()) {
        FIterating = false;
        return;
    }
    RunHeldAction(tag, "RN", Warning("cannot be changed."), "Unable to Renew Order",
                  [](TOrderRefs& Orders) { return ExecuteRenewOrders(Orders); }, true);
}

void TfrmMeds::mnuActRefillClick(rtl::TObject*) {
    const int tag = SelectedTag();
    if (!tag || StatusChanged(*this, tag)) return;
    FIterating = true;
    if (!UserEncounterAndLock()) {
        FIterating = false;
        return;
    }
    // refills are not among the unsigned changes
    RunHeldAction(tag, "RF", Warning("cannot be refilled."), "Unable to Refill Order",
                  [](TOrderRefs& Orders) { return ExecuteRefillOrders(Orders); }, false);
}

void TfrmMeds::mnuActOneStepClick(rtl::TObject*) { ShowOneStepAdmin(); }

void TfrmMeds::mnuActTransferClick(rtl::TObject* Sender) { CopyOrTransfer(true, Sender); }

void TfrmMeds::mnuActCopyClick(rtl::TObject* Sender) { CopyOrTransfer(false, Sender); }

void TfrmMeds::CopyOrTransfer(bool Transfer, rtl::TObject*) {
    if (!EncounterPresentEDO()) return;
    std::string refusal;
    CheckAuthForMeds(refusal, "");
    if (!refusal.empty()) {
        ui::ShowMessage(refusal);
        return;
    }
    FActionOnMedsTab = true;
    // Both flags are shared with the ordering code, so they are reset on each return below. The
    // focus guard declared later runs before this one, as scope exits unwind in reverse order.
    rtl::TScopeExit clear([this] {
        FActionOnMedsTab = false;
        uAutoAc = false;
    });
    const int tag = SelectedTag();
    if (!tag || StatusChanged(*this, tag)) return;
    TCaptionListBox* list = ListOfTag(tag);
    rtl::TScopeExit focus([list] {
        if (list->CanFocus()) list->SetFocus();
    });
    if (frmOrders && frmOrders->lstSheets->ItemIndex() > 0) OrdersToFirstSheet();
    const bool inpatient = Patient && Patient->Inpatient();
    const std::string wording = Transfer ? "transferred" : "copied";
    // Passed to SetDelayEventForMed to limit the events on offer. A copy sends none; a transfer
    // from the outpatient list sends C for an inpatient and A otherwise, from the inpatient list D
    // for an inpatient and C otherwise.
    char limit = '\0';
    if (Transfer) {
        IsTransferAction = true;
        if (tag == TagOut) {
            limit = inpatient ? 'C' : 'A';
            XferOuttoInOnMeds = true;
        } else {
            limit = inpatient ? 'D' : 'C';
            if (!inpatient) XfInToOutNow = true;
            XferOuttoInOnMeds = false;
        }
    }
    TOrderDelayEvent event;
    // the shared flags of the order dialogs never outlive the action; a patient event that
    // occurred meanwhile is handed to the orders page
    auto finish = [&] {
        // The lambda captures event by reference, so it hands over whatever SetDelayEventForMed
        // has filled in by the time it is called, or the empty event when the action stops before
        // that.
        RemeasureList(tag);
        IsTransferAction = false;
        XferOuttoInOnMeds = false;
        XfInToOutNow = false;
        if (frmOrders) frmOrders->PtEvtCompleted(event.PtEventIFN, event.EventName, false, true);
    };
    TOrderList owned;
    TOrderRefs orders;
    MakeSelectedOrders(tag, owned, orders, Transfer ? "Transfer" : "");
    rtl::TStringList ids;
    for (const TOrder* order : orders) ids.Add(order->ID);
    if (ShowMsgOn(ids.Count() == 0, NoneHighlighted, NoneHighlightedTitle)) return finish();
    bool isNewEvent = false;
    if (!SetDelayEventForMed(wording, event, isNewEvent, limit)) return finish();
    // A chosen delay event turns the outpatient orders into inpatient ones even for a plain copy,
    // where the flag was not set above.
    if (tag == TagOut && event.EventIFN > 0) XferOuttoInOnMeds = true;
    bool occurred = false;
    // The event took place while the user was choosing. The orders then go to the current event
    // through CopyOrders, for a transfer too, and the flags are lowered here because finish is not
    // used on this path.
    if (event.PtEventIFN > 0 && IsCompletedPtEvt(event.PtEventIFN)) {
        TOrderDelayEvent current = CurrentEvent();
        occurred = true;
        CopyOrders(&ids, current, occurred, false);
        XferOuttoInOnMeds = false;
        IsTransferAction = false;
        XfInToOutNow = false;
        if (frmOrders) frmOrders->PtEvtCompleted(event.PtEventIFN, event.EventName, false, false);
        return;
    }
    const bool chosenEvent = event.EventIFN > 0;
    // False only for a chosen event whose type is not D. With EventIFN 7 and type A, verify is
    // false and uAutoAc true; with no event, or type D, it is the other way round.
    const bool verify = !(chosenEvent && event.EventType != 'D');
    uAutoAc = !verify;
    bool made = false;
    if (Transfer) {
        made = TransferOrders(&ids, event, occurred, verify);
    } else {
        made = CopyOrders(&ids, event, occurred, verify);
        ImmdCopyAct = false;
    }
    XferOuttoInOnMeds = false;
    std::string ptEvtID;
    if (chosenEvent && Patient && isExistedEvent(Patient->DFN(), std::to_string(event.EventIFN), ptEvtID)) {
        if (frmOrders) frmOrders->FHighlightFromMedsTab = rtl::StrToIntDef(ptEvtID, 0);
        // Nothing was ordered and the patient event holds nothing else, so the event is deleted.
        // The sheets are rebuilt before the first is selected, as the old list still had a sheet
        // for it.
        if (!made && PtEvtEmpty(ptEvtID)) {
            DeletePtEvent(ptEvtID);
            if (frmOrders) {
                frmOrders->ChangesUpdate(ptEvtID);
                frmOrders->FEventDefaultOrder.clear();
                frmOrders->InitOrderSheetsForEvtDelay();
                frmOrders->lstSheets->SetItemIndex(0);
                frmOrders->lstSheetsClick();
            }
        }
    }
    finish();
}

void TfrmMeds::mnuActClick(rtl::TObject*) {
    // The outpatient list is asked first, so it decides the caption if both lists have a
    // selection. With neither, the entry is disabled.
    if (lstMedsOut->SelCount() > 0) {
        mnuActTransfer->SetCaption("Transfer to Inpatient...");
        mnuActTransfer->SetEnabled(true);
    } else if (lstMedsIn->SelCount() > 0) {
        mnuActTransfer->SetCaption("Transfer to Outpatient...");
        mnuActTransfer->SetEnabled(true);
    } else {
        mnuActTransfer->SetCaption("&Transfer to...");
        mnuActTransfer->SetEnabled(false);
    }
}

}  // namespace zelt
