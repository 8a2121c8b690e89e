// The orders page's write-orders list: a click opens the item through the order-entry controller.
#include "chart/fPage.h"
#include "controls/QBCtrls.h"
#include "controls/fEffectDate.h"
#include "foundation/QBFn.h"
#include "orderdialogs/fODConsult.h"
#include "orders/UBAGlobals.h"
#include "orders/fOrders.h"
#include "orders/uOrderMenus.h"
#include "orders/uOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

namespace zelt {

bool TfrmOrders::StartWriteItem(const std::string& AnItemID, const TOrderDelayEvent& AnEvent, int ARefNum) {
    const std::string id = Piece(AnItemID, ';', 1);
    const std::string kind = Piece(AnItemID, ';', 4);
    if (kind == "D" || kind == "Q") return ActivateOrderDialog(id, AnEvent, this, ARefNum, true);
    if (kind == "A") return ActivateAction(id, this, ARefNum);
    if (kind == "H") return ActivateOrderHTML(id, AnEvent, this, ARefNum);
    if (kind == "M") return ActivateOrderMenu(id, AnEvent, this, ARefNum);
    if (kind == "O") return ActivateOrderSet(id, AnEvent, this, ARefNum);
    InfoBox("This item is a type that is not supported in the graphical interface.", "Unsupported Ordering Item",
            ui::MB_OK);
    return false;
}

void TfrmOrders::lstWriteClick(rtl::TObject*) {
    if (OrderListClickProcessing) return;
    OrderListClickProcessing = true;
    rtl::TScopeExit guard([this] { OrderListClickProcessing = false; });
    // the diagnosis the consult dialog showed belongs to the last order
    if (BILLING_AWARE) displayDXCode.clear();
    const int index = lstWrite->ItemIndex();
    if (index < 0 || !FCurrentView) return;
    if (!ActiveOrdering()) SetConfirmEventDelay();
    if (CurrentEventOccurred()) return;
    if (!ReadyForNewOrder(FCurrentView->EventDelay)) {
        lstWrite->SetItemIndex(RefNumFor(this));
        return;
    }
    const std::string itemID = Piece((*lstWrite->Items())[index], '^', 1);
    if (FCurrentView->EventDelay.EventIFN > 0) {
        if (Piece(itemID, ';', 2) == "145") {
            InfoBox("Delayed orders cannot be written for Non-QZ Medications.", "Meds, Non-QZ", ui::MB_OK);
            lstWrite->SetItemIndex(-1);
            return;
        }
    }
    FRightAfterWriteOrderBox = true;
    lstWrite->SetItemIndex(index);
    TOrderDelayEvent& event = FCurrentView->EventDelay;
    if (event.EventType == 'D' && event.Effective == 0 && !ObtainEffectiveDate(event.Effective)) {
        lstWrite->SetItemIndex(-1);
        FRightAfterWriteOrderBox = false;
        return;
    }
    if (IChartFrame* frame = ChartFrame(); frame && frame->CCOWDrivenChange()) return;
    PositionTopOrder(rtl::StrToIntDef(Piece(itemID, ';', 3), 0));
    const bool started = StartWriteItem(itemID, event, index);
    if (!started) {
        lstWrite->SetItemIndex(-1);
        FRightAfterWriteOrderBox = false;
    }
    const int sheet = lstSheets->ItemIndex();
    if (sheet >= 0 && Piece((*lstSheets->Items())[sheet], '^', 1).find("EVT") != std::string::npos) {
        InitOrderSheetsForEvtDelay();
        lstSheets->SetItemIndex(0);
        lstSheetsClick();
    }
    // an event that occurred while the dialog was opening
    CurrentEventOccurred();
}

}  // namespace zelt
