// File > Print on the orders tab: the highlighted orders to the printer the user picks, at the
// encounter's location or one that stands for it.
#include "chart/fLkUpLocation.h"
#include "chart/fPage.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "orderdialogs/fClinicWardMeds.h"
#include "orders/fOrders.h"
#include "orders/fOrdersPrint.h"
#include "orders/rOrders.h"
#include "platform/ui/Dialogs.h"
#include "session/rCore.h"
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
    // a patient on a ward seen at a clinic: the orders print where the user says they belong
    if (Patient && Encounter) {
        int ward = 0;
        std::string wardName, service;
        CurrentLocationForPatient(Patient->DFN(), ward, wardName, service);
        if (ward > 0 && ward != Encounter->Location())
            Encounter->SetLocation(TfrmClinicWardMeds::ClinicOrWardLocation(Encounter->Location()));
    }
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
