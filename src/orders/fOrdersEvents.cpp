// The orders page's side of event-delayed orders that the event dialogs and the main window
// call: placing an event's default dialog, the warning for an event that occurred meanwhile, and
// the change list's orders of an event.
#include "controls/QBCtrls.h"
#include "controls/fEffectDate.h"
#include "foundation/QBFn.h"
#include "orders/fOrders.h"
#include "orders/rOrderEvents.h"
#include "orders/uOrders.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

namespace {

constexpr int OrderChange = 20;  // the change list's item type of orders

}  // namespace

// A number of zero or less means the host holds no such patient event, so it is not asked. After
// true the sheets have been rebuilt, and a view pointer taken earlier may no longer be valid.
bool TfrmOrders::CurrentEventOccurred() {
    if (!FCurrentView || FCurrentView->EventDelay.PtEventIFN <= 0) return false;
    return PtEvtCompleted(FCurrentView->EventDelay.PtEventIFN, FCurrentView->EventDelay.EventName);
}

bool TfrmOrders::PlaceOrderForDefaultDialog(const std::string& ADlgInfo, bool IsDefaultDialog,
                                            const TOrderDelayEvent& AEvent) {
    if (!FCurrentView) {
        if (FSheetViews.empty()) InitOrderSheets();
        if (FSheetViews.empty()) return false;
        FCurrentView = FSheetViews[0].get();
        FCurrentView->InvChrono = true;
        FCurrentView->ByService = true;
    }
    // A given event with a type wins over the current view's. It is a copy, so a date entered
    // below does not reach the view by itself.
    TOrderDelayEvent event = AEvent.EventType != '\0' ? AEvent : FCurrentView->EventDelay;
    if (!ActiveOrdering()) SetConfirmEventDelay();
    // a default dialog that is not placed, or whose discharge date is cancelled, takes its new
    // event's sheet away again: no empty sheet of an event stays behind
    auto dropNewSheet = [this, IsDefaultDialog] {
        if (!IsDefaultDialog) return;
        lstWrite->SetItemIndex(-1);
        const int sheet = lstSheets->ItemIndex();
        if (sheet >= 0) {
            const std::string id = Piece((*lstSheets->Items())[sheet], '^', 1);
            // the sheet of a new event the host does not hold yet goes again
            if (!id.empty() && id[0] != 'C' && id.find("EVT") != std::string::npos) {
                // The pointer is cleared before the view it points to is destroyed, so that the
                // click handler below does not meet a dangling one.
                if (FCurrentView == FSheetViews[static_cast<size_t>(sheet)].get()) FCurrentView = nullptr;
                // View and row go at the same index to keep the two lists in step.
                FSheetViews.erase(FSheetViews.begin() + sheet);
                lstSheets->Items()->Delete(sheet);
                lstSheets->SetItemIndex(0);
                lstSheetsClick();
                lblWrite->SetCaption("Write Orders");
                lstWrite->SetCaption(lblWrite->Caption());
                const std::string first = Piece((*lstSheets->Items())[0], '^', 2);
                lblOrders->SetCaption(first);
                lstOrders->SetCaption(first);
                LoadOrdinaryWriteList();
            }
        }
    };
    if (!ReadyForNewOrder1(event)) {
        lstWrite->SetItemIndex(RefNumFor(this));
        return false;
    }
    const int selected = lstWrite->ItemIndex();
    // With an explicit event no row stays selected, and StartWriteItem is then given -1 as the
    // index.
    lstWrite->SetItemIndex(AEvent.EventType != '\0' ? -1 : selected);
    // Zero means that no date has been entered yet; a discharge event cannot go on without one.
    if (event.EventType == 'D' && event.Effective == 0 && !ObtainEffectiveDate(event.Effective)) {
        lstWrite->SetItemIndex(-1);
        dropNewSheet();
        return false;
    }
    // Keeps the date in the view when the event came from there, so the next order on this sheet
    // does not ask for it again.
    if (AEvent.EventType == '\0' && FCurrentView->EventDelay.EventType == 'D')
        FCurrentView->EventDelay.Effective = event.Effective;
    // A missing or non-numeric third piece counts as position 0.
    PositionTopOrder(rtl::StrToIntDef(Piece(ADlgInfo, ';', 3), 0));
    const bool started = StartWriteItem(Piece(ADlgInfo, '^', 1), event, lstWrite->ItemIndex());
    if (!started) dropNewSheet();
    return started;
}

// False means that nothing was shown or changed. After true the warning has been given and the
// event's changes regrouped; FromMeds alters just the wording.
bool TfrmOrders::PtEvtCompleted(int APtEvtID, const std::string& APtEvtName, bool Signing, bool FromMeds) {
    if (!IsCompletedPtEvt(APtEvtID)) return false;
    const std::string opening = "The event \"Delayed " + APtEvtName + "\"  occurred since you started writing delayed"
                                " orders. The orders that were entered and signed have now been released. Any unsigned"
                                " orders will be released immediately upon signature. \r\n\r\n";
    std::string text;
    if (FromMeds)
        text = opening +
               "To write new delayed orders for this event you need to click the write delayed orders button on the"
               " orders tab and select the appropriate event. Orders delayed to this same event will remain delayed"
               " until the event occurs again.";
    else
        text = opening +
               "To write new delayed orders for this event you need to click the write delayed orders button again"
               " and select the appropriate event. Orders delayed to this same event will remain delayed until the"
               " event occurs again.\r\n\r\n"
               "The Orders tab will now be refreshed and switched to the Active Orders view. If you wish to continue"
               " to write active orders for this patient, close this message window and continue as usual.";
    InfoBox(text, "Warning", ui::MB_OK | ui::MB_ICONWARNING);
    GroupChangesUpdate("Delayed " + APtEvtName);
    // While signing, the sheets are left alone and the caller goes on with its own work.
    if (Signing) return true;
    InitOrderSheetsForEvtDelay();
    lstSheets->SetItemIndex(0);
    lstSheetsClick();
    return true;
}

// The rows of FEvtOrderList are event ^ order. An event with a parent has its rows under the
// parent's number: if 57 has parent 50, the rows beginning with 50 are the ones removed.
void TfrmOrders::ChangesUpdate(const std::string& APtEvtID) {
    const std::string parent = TheParentPtEvt(APtEvtID);
    const std::string event = rtl::StrToIntDef(parent, 0) > 0 ? parent : APtEvtID;
    // Counting down keeps the indexes of the rows still to be visited right after a deletion.
    for (int i = FEvtOrderList.Count() - 1; i >= 0; --i) {
        if (Piece(FEvtOrderList[i], '^', 1) != event) continue;
        if (Changes) Changes->Remove(OrderChange, Piece(FEvtOrderList[i], '^', 2));
        FEvtOrderList.Delete(i);
    }
}

void TfrmOrders::GroupChangesUpdate(const std::string& GrpName) {
    if (!Changes) return;
    Changes->ChangeOrderGrp(GrpName, "");
    // The ids are collected first, so the list of orders is not being walked while its entries are
    // changed.
    std::vector<std::string> ids;
    for (const auto& item : Changes->Orders())
        if (rtl::SameText(item->GroupName, GrpName)) ids.push_back(item->ID);
    for (const std::string& id : ids) Changes->ReplaceODGrpName(id, "");
}

}  // namespace zelt
