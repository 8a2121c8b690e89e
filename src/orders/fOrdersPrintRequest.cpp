// File > Print on the orders tab: the highlighted orders to the printer the user picks, at the
// encounter's location or one that stands for it.
#include "chart/fLkUpLocation.h"
#include "chart/fPage.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "orders/fOrders.h"
#include "orders/fOrdersPrint.h"
#include "orders/rOrders.h"
#include "platform/ui/Dialogs.h"
#include "session/uCore.h"

namespace zelt {

void TfrmOrders::RequestPrint() {
    TfrmHSplit::RequestPrint();
    TOrderRefs selected;
    rtl::TStringList printList;
    for (int i = 0; i < lstOrders->Items()->Count(); ++i) {
        if (!lstOrders->Selected(i)) continue;
        if (TOrder* order = OrderOfItem(i)) {
            selected.push_back(order);
            printList.Add(Piece(order->ID, '^', 1));
        }
    }
    if (printList.Count() == 0) {
        InfoBox("No orders are highlighted.  Highlight the orders\r\nyou wish to take action on.",
                "No Orders Selected", ui::MB_OK);
        return;
    }
    // the clinic-or-ward choice for an inpatient seen in a clinic is not offered here yet: the
    // encounter's location stands
    if (Encounter && Encounter->Location() <= 0) {
        int location = CommonLocationForOrders(&printList);
        if (location <= 0) {
            std::string name;
            LookupLocation(location, name, LOC_ALL,
                           "The selected location will be used to determine where orders are printed.");
        }
        if (location > 0) Encounter->SetLocation(location);
        if (IChartFrame* frame = ChartFrame()) frame->DisplayEncounterText();
    }
    if (!Encounter || Encounter->Location() <= 0) {
        InfoBox("A location must be selected to print orders.", "Location Required", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    std::string deviceInfo;
    bool printIt = false;
    SetupOrdersPrint(&printList, deviceInfo, '\0', false, printIt, "", 0);
    if (printIt) ExecutePrintOrders(&printList, deviceInfo);
    if (FCurrentView) RetrieveOrderFields(selected, FCurrentView->TextView, FCurrentView->CtxtTime);
    RedrawOrderList();
}

}  // namespace zelt
