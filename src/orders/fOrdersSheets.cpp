// The orders page's sheets: the current view and one sheet per release event the patient's orders
// wait for; selecting one sets the view, the write-orders list and the orders shown.
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "orderdialogs/fMeds.h"
#include "orders/fOrders.h"
#include "orders/rOrderEvents.h"
#include "orders/uOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

namespace {

bool MedsTabActing() { return frmMeds && frmMeds->FActionOnMedsTab; }

}  // namespace

// A user who may not order gets an empty list; with no User set the list is loaded as usual.
void TfrmOrders::LoadOrdinaryWriteList() {
    if (User && User->NoOrdering())
        lstWrite->Clear();
    else
        LoadWriteOrders(lstWrite->Items());
}

// Switches the sheet in steps: close open ordering, read the row's event, settle the event being
// left, then fill the write list and orders. A refusal from CloseOrdering ends it before any view
// state changes. It calls itself again after a sheet is dropped, always on row 0.
void TfrmOrders::lstSheetsClick(rtl::TObject*) {
    if (!CloseOrdering()) return;
    FCompress = true;
    const int sheet = lstSheets->ItemIndex();
    if (sheet < 0 || sheet >= static_cast<int>(FSheetViews.size())) return;
    TOrderView* view = FSheetViews[static_cast<size_t>(sheet)].get();
    // Piece 1 of the row is the patient event's number. The first row starts with "C;0", which is
    // no integer, so StrToIntDef gives 0 and the sheet counts as having no event.
    const std::string ptEvtID = Piece((*lstSheets->Items())[sheet], '^', 1);
    view->EventDelay.PtEventIFN = rtl::StrToIntDef(ptEvtID, 0);
    if (view->EventDelay.PtEventIFN > 0) FCompress = false;
    FNeedShowModal = view->EventDelay.EventIFN > 0;

    // leaving an event sheet that holds no orders offers to drop the event
    if (FCurrentView && FCurrentView->EventDelay.EventIFN > 0 &&
        FCurrentView->EventDelay.EventIFN != view->EventDelay.EventIFN) {
        if (MedsTabActing()) return;
        if (CurrentEventOccurred()) return;
        std::string name = FCurrentView->EventDelay.EventName;
        const std::string leftEvent = std::to_string(FCurrentView->EventDelay.PtEventIFN);
        // The rebuild replaces the sheets that view was taken from, so the method selects row 0,
        // runs again and returns without touching view.
        if (!FDontCheck && DeleteEmptyEvt(leftEvent, name, true)) {
            ChangesUpdate(leftEvent);
            FCompress = true;
            InitOrderSheetsForEvtDelay();
            lstSheets->SetItemIndex(0);
            lstSheetsClick();
            return;
        }
    }

    const auto showCurrent = [this] {
        mnuActRel->SetVisible(false);
        popOrderRel->SetVisible(false);
        lblWrite->SetCaption("Write Orders");
        lstWrite->SetCaption(lblWrite->Caption());
        LoadOrdinaryWriteList();
        RefreshOrderList(true);
        FCompress = true;
    };
    // Clicking the current non-event sheet again only refreshes it; unlike the branch below,
    // FNewEvent keeps its value.
    if (view == FCurrentView && view->EventDelay.EventIFN <= 0) {
        showCurrent();
        return;
    }
    FCurrentView = view;
    if (view->EventDelay.EventIFN <= 0) {
        FNewEvent = false;
        showCurrent();
        return;
    }
    FCompress = false;
    lstWrite->Clear();
    lblWrite->SetCaption("Write " + view->ViewName);
    lstWrite->SetCaption(lblWrite->Caption());
    LoadWriteOrdersED(lstWrite->Items(), std::to_string(view->EventDelay.EventIFN));
    // An event with no write list of its own falls back to the ordinary one.
    if (lstWrite->Items()->Count() == 0) LoadOrdinaryWriteList();
    RefreshOrderList(true, ptEvtID);
    mnuActRel->SetVisible(true);
    popOrderRel->SetVisible(true);
    // An event just created is naturally empty, so FNewEvent spares it the question once. The flag
    // is cleared below, and the next click on the still empty sheet may ask.
    if (OrderList().empty() && !FNewEvent) {
        if (MedsTabActing()) return;
        if (CurrentEventOccurred()) return;
        if (PtEvtEmpty(ptEvtID) && FAskForCancel &&
            InfoBox("There are no orders tied to this event, would you like to cancel it?", "Confirmation",
                    ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES) {
            DeletePtEvent(ptEvtID);
            FCompress = true;
            // FSheetViews owns the views, so the pointer is cleared before the erase destroys its
            // target. With it null, the repeated click also skips the check for leaving an event.
            // The row and the view go together because both are found by the same index.
            FCurrentView = nullptr;
            lstSheets->Items()->Delete(sheet);
            FSheetViews.erase(FSheetViews.begin() + sheet);
            FOrderViewForActiveOrders = FSheetViews.empty() ? nullptr : FSheetViews[0].get();
            lstSheets->SetItemIndex(0);
            lstSheetsClick();
            return;
        }
    } else if (FNewEvent) {
        FNewEvent = false;
    }
    FCompress = true;
}

// Selects like a click but without the offer to cancel an empty event. The scope exit restores the
// flag on early returns and exceptions too. The check for leaving another event still runs, since
// that depends on FDontCheck.
void TfrmOrders::ClickLstSheet() {
    FAskForCancel = false;
    rtl::TScopeExit ask([this] { FAskForCancel = true; });
    lstSheetsClick();
}

void TfrmOrders::DfltViewForEvtDelay() {
    if (!CanChangeOrderView() || FSheetViews.empty()) return;
    lstSheets->SetItemIndex(0);
    FCurrentView = FSheetViews[0].get();
    LoadOrderViewDefault(*FCurrentView);
    lstSheets->Items()->SetStrings(0, "C;0^" + FCurrentView->ViewName);
}

void TfrmOrders::InitOrderSheetsForEvtDelay() {
    InitOrderSheets();
    DfltViewForEvtDelay();
}

// Rebuilds the sheets and selects the first whose name matches, ignoring case, or row 0 if none
// does. FCurrentView is set to the match before the click, so the click sees no change of event
// and does not offer to drop one.
void TfrmOrders::InitOrderSheets2(const std::string& AnItem) {
    InitOrderSheetsForEvtDelay();
    lstSheets->SetItemIndex(-1);
    for (size_t i = 0; i < FSheetViews.size(); ++i)
        if (rtl::SameText(FSheetViews[i]->ViewName, AnItem)) {
            lstSheets->SetItemIndex(static_cast<int>(i));
            FCurrentView = FSheetViews[i].get();
            break;
        }
    if (lstSheets->ItemIndex() < 0 && lstSheets->Items()->Count() > 0) lstSheets->SetItemIndex(0);
    lstSheetsClick();
}

// Refreshes the orders directly instead of through lstSheetsClick, so the write list, its captions
// and the release menus stay as they were.
void TfrmOrders::RefreshToFirstItem() {
    InitOrderSheetsForEvtDelay();
    lstSheets->SetItemIndex(0);
    RefreshOrderList(true);
}

// Takes the number from the row itself when it is marked: "12;EVT^Name" gives "12". Other ids are
// looked up with GetEventIFN, and an index outside the list gives an empty string.
std::string TfrmOrders::GetEvtIFN(int AnIndex) {
    if (AnIndex < 0 || AnIndex >= lstSheets->Items()->Count()) return "";
    const std::string id = Piece((*lstSheets->Items())[AnIndex], '^', 1);
    if (Piece(id, ';', 2) == "EVT") return Piece(id, ';', 1);
    return GetEventIFN(id);
}

}  // namespace zelt
