/*
 * Settles one print location for a batch of orders, then prints the batch there. The split form
 * sorts the order lines into a clinic and a ward batch and runs the single form on each, clinic
 * first. Both runs share Encounter, so a location the user picks for the clinic batch also serves
 * a ward batch that comes without one.
 */
#include "orders/uOrders.h"

#include "chart/uChartFrame.h"
#include "chart/uLkUpLocation.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orders/fOrdersPrint.h"
#include "orders/rOrders.h"
#include "platform/ui/Dialogs.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

void PrintOrdersOnSignRelease(rtl::TStrings* OrderList, char Nature, int PrintLoc, const std::string& PrintName) {
    // A yes changes the encounter, not PrintLoc; the next block then reads the new location from
    // there. After a no the encounter's old location stands.
    if (PrintLoc == 0 && Patient && Encounter) {
        int location = 0;
        std::string name, service;
        CurrentLocationForPatient(Patient->DFN(), location, name, service);
        if (location > 0 && location != Encounter->Location() &&
            InfoBox("The patient's location has changed to " + name +
                        ".\r\nShould the orders be printed using the new location?",
                    "New Patient Location", ui::MB_YESNO) == ui::IDYES)
            Encounter->SetLocation(location);
    }
    if (PrintLoc == 0) {
        if (Encounter && Encounter->Location() > 0) {
            PrintLoc = Encounter->Location();
        } else {
            // A common location serves this batch alone, while one the user looks up is also kept
            // in the encounter, so the next batch need not ask.
            PrintLoc = CommonLocationForOrders(OrderList);
            if (PrintLoc == 0) {
                std::string name;
                LookupLocation(PrintLoc, name, LOC_ALL,
                               "The selected location will be used to determine where orders are printed.");
                if (PrintLoc > 0 && Encounter) Encounter->SetLocation(PrintLoc);
            }
        }
    }
    // Still 0 means the lookup gave nothing; leaving here skips the service copies too.
    if (PrintLoc == 0) {
        if (IChartFrame* frame = ChartFrame()) frame->DisplayEncounterText();
        InfoBox("No location was selected.  Orders could not be printed!", "Orders Not Printed",
                ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    std::string deviceInfo;
    bool printIt = false;
    // printIt selects just one of the two calls below; deviceInfo matters only when it is true.
    SetupOrdersPrint(OrderList, deviceInfo, Nature, false, printIt, PrintName, PrintLoc);
    if (printIt)
        PrintOrdersOnReview(OrderList, deviceInfo, PrintLoc);
    else
        PrintServiceCopies(OrderList, PrintLoc);
}

void PrintOrdersOnSignReleaseMult(const rtl::TStrings* OrderList, const rtl::TStrings* ClinicLst,
                                  const rtl::TStrings* WardLst, char Nature, int EncLoc, int WardLoc,
                                  const std::string& EncLocName, const std::string& WardLocName) {
    // Copies whole lines in OrderList's order, matched by the ID in piece 1. An ID on both lists
    // prints in both batches, one on neither list in none, and a null list gives no lines.
    auto linesOf = [OrderList](const rtl::TStrings* IDs, rtl::TStringList& Lines) {
        for (int i = 0; i < OrderList->Count(); ++i)
            if (IDs && IDs->IndexOf(Piece((*OrderList)[i], '^', 1)) >= 0) Lines.Add((*OrderList)[i]);
    };
    rtl::TStringList clinicLines;
    linesOf(ClinicLst, clinicLines);
    if (clinicLines.Count() > 0) PrintOrdersOnSignRelease(&clinicLines, Nature, EncLoc, EncLocName);
    rtl::TStringList wardLines;
    linesOf(WardLst, wardLines);
    if (wardLines.Count() > 0) PrintOrdersOnSignRelease(&wardLines, Nature, WardLoc, WardLocName);
}

}  // namespace zelt
