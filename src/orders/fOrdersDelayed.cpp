// "Write Delayed Orders" on the orders page: the release event chosen, its sheet found or added
// right after the selected one, its default dialogs placed; and the order menu's word that the
// current sheet's event has occurred.
#include <memory>
#include <string>

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fODActive.h"
#include "orders/fOrders.h"
#include "orders/fOrdersTS.h"
#include "orders/rOrderEvents.h"
#include "orders/uOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

// The zelt:: prefix matters: inside this initializer the bare name would find the member itself,
// and the lambda would call itself without end. OfferActiveCopy tests the function before calling
// it, so an emptied one simply skips the copy.
std::function<void(TOrderView& View, TOrderDelayEvent& Event)> TfrmOrders::CopyActiveOrdersToEvent =
    [](TOrderView& View, TOrderDelayEvent& Event) { zelt::CopyActiveOrdersToEvent(View, Event); };

namespace {

std::string PatientID() { return Patient ? Patient->DFN() : std::string(); }

// An empty list does not count as a set; a first row such as "12^SET" does.
bool FirstIsSet(const rtl::TStringList& List) { return List.Count() > 0 && Piece(List[0], '^', 2) == "SET"; }

}  // namespace

void TfrmOrders::WndProc(ui::TMessage& Message) {
    if (Message.Msg == UM_EVENTOCCUR) {
        Guarded([this] { UMEventOccur(); });
        return;
    }
    TfrmHSplit::WndProc(Message);
}

// The handler takes the event as occurred without asking the host, whereas PtEvtCompleted checks
// first. With no current view the name is empty and the message is still shown.
void TfrmOrders::UMEventOccur() {
    const std::string name = FCurrentView ? FCurrentView->EventDelay.EventName : std::string();
    InfoBox("The event \"Delayed " + name +
                "\"  occurred since you started writing delayed orders. The orders that were entered and signed have"
                " now been released. Any unsigned orders will be released immediately upon signature. \r\n\r\n"
                "To write new delayed orders for this event you need to click the write delayed orders button again"
                " and select the appropriate event. Orders delayed to this same event will remain delayed until the"
                " event occurs again.\r\n\r\n"
                "The Orders tab will now be refreshed and switched to the Active Orders view. If you wish to continue"
                " to write active orders for this patient, close this message window and continue as usual.",
            "Warning", ui::MB_OK | ui::MB_ICONWARNING);
    // The name has to be built just as the order group's name is, "Delayed " and the event's name,
    // because GroupChangesUpdate compares whole names.
    GroupChangesUpdate("Delayed " + name);
    InitOrderSheetsForEvtDelay();
    lstSheets->SetItemIndex(0);
    lstSheetsClick();
}

// Both early returns come before the two flags are set, so a refused start leaves the page's state
// as it was.
void TfrmOrders::btnDelayedOrderClick(rtl::TObject*) {
    if (!EncounterPresentEDO()) return;
    TOrderDelayEvent event;
    rtl::TStringList dlgList;
    bool releaseNow = false;
    if (!CloseOrdering()) return;
    FCalledFromWDO = true;
    FCompress = true;
    {
        // The guard clears both flags even when the dialog or ResetOrderPage throws. Its block
        // closes before the final check, which therefore runs with the flags down.
        rtl::TScopeExit reset([this] {
            FCompress = false;
            FCalledFromWDO = false;
        });
        if (ShowDelayedEventsTreatingSepecialty("  Delay release of new order(s) until", event, dlgList, releaseNow)) {
            // This has to be stored before ResetOrderPage runs, since OfferActiveCopy and
            // DisplayDefaultDlgList read the chosen event from this field and not from a
            // parameter.
            FEventForCopyActiveOrders = event;
            FAskForCancel = false;
            ResetOrderPage(event, dlgList, releaseNow);
        }
    }
    // Runs after a cancelled choice too. The result can be dropped because PtEvtCompleted has by
    // then shown the warning and rebuilt the sheets.
    CurrentEventOccurred();
}

namespace {

// Offers the copy of the patient's active orders to the event, when the host says to.
void OfferActiveCopy(TfrmOrders& Page) {
    // A reference and not a copy, so that the zero written at the end reaches the page's own
    // field.
    TOrderDelayEvent& event = Page.FEventForCopyActiveOrders;
    if (event.EventIFN <= 0) return;
    if (DispOrdersForEvent(std::to_string(event.EventIFN))) {
        std::string ptEvt;
        // The host may have come to hold the event since it was chosen, so its patient event
        // number is looked up again just before the copy.
        if (isExistedEvent(PatientID(), std::to_string(event.EventIFN), ptEvt)) {
            event.PtEventIFN = rtl::StrToIntDef(ptEvt, 0);
            event.IsNewEvent = false;
        }
        if (TfrmOrders::CopyActiveOrdersToEvent && Page.FOrderViewForActiveOrders)
            TfrmOrders::CopyActiveOrdersToEvent(*Page.FOrderViewForActiveOrders, event);
    }
    // Cleared whether or not a copy took place: later calls stop at the first test, and the user
    // gets one offer for a chosen event.
    event.EventIFN = 0;
}

}  // namespace

// Ends in one of four ways: the ordinary list refreshed, an existing sheet selected, a sheet added
// for an event the host holds, or a provisional sheet for one it does not. Default dialogs are
// placed in the last two cases alone.
void TfrmOrders::ResetOrderPage(const TOrderDelayEvent& AnEvent, rtl::TStringList& ADlgLst, bool IsRealeaseNow) {
    FIsDefaultDlg = false;
    // Filled by the fill lambda and moved away by insert, so insert may run just once in a call.
    auto view = std::make_unique<TOrderView>();
    if (!FCurrentView) {
        if (FSheetViews.empty()) {
            // Rows of lstSheets and entries of FSheetViews share their index, so a row and its
            // view are added together.
            lstSheets->Items()->Add("C;0^");
            FSheetViews.push_back(std::make_unique<TOrderView>());
        }
        FCurrentView = FSheetViews[0].get();
        FCurrentView->InvChrono = true;
        FCurrentView->ByService = true;
    }
    if (IsRealeaseNow) lstSheets->SetItemIndex(0);
    if (AnEvent.EventIFN <= 0) {
        lblWrite->SetCaption("Write Orders");
        lstWrite->SetCaption(lblWrite->Caption());
        RefreshOrderList(true);
        return;
    }
    // An event that already has a sheet gets no second one.
    for (int i = 0; i < lstSheets->Items()->Count(); ++i)
        if (GetEvtIFN(i) == std::to_string(AnEvent.EventIFN)) {
            FNewEvent = false;
            lstSheets->SetItemIndex(i);
            lstSheetsClick();
            return;
        }
    FNewEvent = true;
    // A working copy, because the patient event number and the new-event mark change below while
    // AnEvent is const.
    TOrderDelayEvent event = AnEvent;
    const int kind = TypeOfExistedEvent(PatientID(), event.EventIFN);
    // Kind 2 files the event at once and drops the first dialog row unless that is a set. Kind 0
    // files it when there is no dialog or the first row is a set, the parent event before the
    // event itself. In other cases nothing is filed here.
    if (kind == 2) {
        SaveEvtForOrder(PatientID(), event.EventIFN, "");
        event.IsNewEvent = false;
        if (ADlgLst.Count() > 0 && !FirstIsSet(ADlgLst)) ADlgLst.Delete(0);
    } else if (kind == 0 && (ADlgLst.Count() == 0 || FirstIsSet(ADlgLst))) {
        if (event.TheParent && event.TheParent->ParentIFN > 0)
            SaveEvtForOrder(PatientID(), event.TheParent->ParentIFN, "");
        SaveEvtForOrder(PatientID(), event.EventIFN, "");
        event.IsNewEvent = false;
    }
    // The event is captured by reference, so a PtEventIFN set just before the call reaches the
    // view. Types other than A, D and T leave the view's initial filter.
    auto fill = [&](bool CopySort) {
        switch (event.EventType) {
            case 'A': view->Filter = 15; break;
            case 'D': view->Filter = 16; break;
            case 'T': view->Filter = 17; break;
            default: break;
        }
        view->DGroup = DGroupAll();
        view->EventDelay = event;
        view->CtxtTime = -1;
        view->TextView = 0;
        view->ViewName = "Delayed " + event.EventName + " Orders";
        if (CopySort && FCurrentView) {
            view->InvChrono = FCurrentView->InvChrono;
            view->ByService = FCurrentView->ByService;
        }
    };
    // the new sheet goes right after the selected one
    auto insert = [&](const std::string& Line) {
        // With row 1 of four selected the new sheet becomes row 2; with none selected it goes to
        // the end, at 4.
        const int selected = lstSheets->ItemIndex();
        const int at = selected < 0 ? lstSheets->Items()->Count() : selected + 1;
        lstSheets->Items()->Insert(at, Line);
        FSheetViews.insert(FSheetViews.begin() + at, std::move(view));
        lstSheets->SetItemIndex(at);
        // The view belongs to FSheetViews through a unique_ptr, so this raw pointer stays good
        // when later insertions shift the entries, but not once the entry is erased.
        FCurrentView = FSheetViews[static_cast<size_t>(at)].get();
        lblWrite->SetCaption("Write " + FCurrentView->ViewName);
        lstWrite->SetCaption(lblWrite->Caption());
        ClickLstSheet();
        FNewEvent = true;
    };
    std::string ptEvt;
    if (isExistedEvent(PatientID(), std::to_string(event.EventIFN), ptEvt)) {
        event.PtEventIFN = rtl::StrToIntDef(ptEvt, 0);
        fill(true);
        insert(ptEvt + "^" + "Delayed " + event.EventName + " Orders");
        // With dialogs to place, DisplayDefaultDlgList makes the offer itself at the fitting
        // moment.
        if (ADlgLst.Count() == 0)
            OfferActiveCopy(*this);
        else
            DisplayDefaultDlgList(lstWrite, ADlgLst);
        return;
    }
    if (lstSheets->ItemIndex() < 0 && lstSheets->Items()->Count() > 0) lstSheets->SetItemIndex(0);
    FIsDefaultDlg = true;
    fill(true);
    // The ";EVT" in the id, as in "12;EVT", marks a sheet whose event the host does not hold yet.
    // PlaceOrderForDefaultDialog looks for it when it takes a sheet away again.
    insert(std::to_string(event.EventIFN) + ";EVT^" + "Delayed " + event.EventName + " Orders");
    if (ADlgLst.Count() > 0) DisplayDefaultDlgList(lstWrite, ADlgLst);
}

bool TfrmOrders::DisplayDefaultDlgList(TQBListBox* ADest, const rtl::TStringList& ADlgList) {
    for (int i = 0; i < ADlgList.Count(); ++i) {
        const std::string line = ADlgList[i];
        // Just the first row can be the default dialog, and not when it is a set. Of the rows
        // "12^X" and "15^Y", the second clears the flag for itself and for the result.
        if (i > 0 || rtl::SameText(Piece(line, '^', 2), "Set")) FIsDefaultDlg = false;
        const std::string dlgID = Piece(line, '^', 1);
        ADest->SetItemIndex(-1);
        std::string data;
        for (int j = 0; j < ADest->Items()->Count(); ++j)
            if (Piece((*ADest->Items())[j], ';', 1) == dlgID) {
                ADest->SetItemIndex(j);
                data = (*ADest->Items())[j];
                break;
            }
        // A dialog that is not in the write list is still placed, with its data fetched by id and
        // no row selected.
        if (data.empty()) data = GetDlgData(dlgID);
        FNeedShowModal = FIsDefaultDlg;
        // Ordinary dialogs get the offer before they are placed; for the default dialog it waits
        // until the placed order has made the host hold the event.
        if (!FIsDefaultDlg) OfferActiveCopy(*this);
        // The blank event lets the current view's event apply. A failure in the first row ends
        // with false, while a later one merely stops the remaining rows.
        if (!PlaceOrderForDefaultDialog(data, FIsDefaultDlg, TOrderDelayEvent{})) {
            if (i == 0) return false;
            break;
        }
        std::string ptEvt;
        if (FEventForCopyActiveOrders.EventIFN > 0 &&
            isExistedEvent(PatientID(), std::to_string(FEventForCopyActiveOrders.EventIFN), ptEvt)) {
            if (FCurrentView) {
                FCurrentView->EventDelay.PtEventIFN = rtl::StrToIntDef(ptEvt, 0);
                FCurrentView->EventDelay.IsNewEvent = false;
            }
            OfferActiveCopy(*this);
            FEventDefaultOrder.clear();
        }
    }
    return FIsDefaultDlg;
}

}  // namespace zelt
