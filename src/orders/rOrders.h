// Server calls of orders: the patient's unsigned orders, an order's text and its edit lock; order
// checks, the printing of orders and the location orders belong to.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

// The current patient's unsigned orders that HaveList does not hold yet, one line each:
// order ID ^ entering user ^ display group ^ discontinue ("1") ^ event-delayed ("1").
void LoadUnsignedOrders(rtl::TStrings* IDList, const rtl::TStrings* HaveList);
// All lines of the order's text, separated by CR LF.
std::string TextForOrder(const std::string& ID);
void UnlockOrder(const std::string& OrderID);
// Unlocks the order and empties the main window's order-lock panel (status panel 5).
void UnlockOrderIfAble(const std::string& OrderID);

// ---- Smart-card signing of controlled substances ----
// Smart-card signing of controlled-substance orders is in use at the site ("QBWOR PKISITE").
bool GetPKISite();
// The signed-on user signs controlled-substance orders with a smart card ("QBWOR PKIUSE").
bool GetPKIUse();
// The drug schedule of the order's drug.
std::string GetDrugSchedule(const std::string& anOrderID);
// Stores an order's signature ("QBWOR1 SIG"). ErrorText becomes "1" when the host did not store
// it, after the user was told.
void StoreDigitalSig(const std::string& AID, const std::string& AHash, std::int64_t AProvider,
                     const std::string& ASig, const std::string& ACrlUrl, const std::string& DFN,
                     std::string& AError);
// ---- end of smart-card signing ----

// ---- Order checks, printing of orders and the location orders belong to

// Asks the host once per run ("QBWDXC ON"); true when its answer begins with "E".
bool OrderChecksEnabled();
// Forgets the kept answer (tests).
void ResetOrderChecksEnabled();
// The display-time checks for the filler, each line followed by CR LF.
std::string OrderChecksOnDisplay(const std::string& FillerID);
// Accept-time checks of one order into ListOfChecks. Without orderable items only the first four
// parameters go.
void OrderChecksOnAccept(rtl::TStrings* ListOfChecks, const std::string& FillerID, const std::string& StartDtTm,
                         const rtl::TStrings* OIList, const std::string& DupORIFN, const std::string& Renewal);
// The checks of all the orders (order ID in piece 1 of each line) into ListOfChecks.
void OrderChecksForSession(rtl::TStrings* ListOfChecks, const rtl::TStrings* OrderList);
// Saves the accepted check lines with the override reason; lines longer than 255 characters go
// in pieces of 255.
void SaveOrderChecksForSession(const std::string& AReason, const rtl::TStrings* ListOfChecks);
// True when the host deleted the order.
bool DeleteCheckedOrder(const std::string& OrderID);
std::string DataForOrderCheck(const std::string& OrderID);
bool IsMonograph();
void GetMonographList(rtl::TStrings* ListOfMonographs);
void GetMonograph(rtl::TStrings* Monograph, int X);
void DeleteMonograph();
void GetXtraTxt(rtl::TStrings* OCText, const std::string& x, const std::string& y);
// The location IEN the orders (order ID in piece 1) share; 0 when none.
int CommonLocationForOrders(const rtl::TStrings* OrderList);

// How the host prints orders at a location: a prompt character per kind of copy and its device
// (IEN "^" name).
struct TPrintParams {
    char PromptForChartCopy = '\0';
    std::string ChartCopyDevice;
    char PromptForLabels = '\0';
    std::string LabelDevice;
    char PromptForRequisitions = '\0';
    std::string RequisitionDevice;
    char PromptForWorkCopy = '\0';
    std::string WorkCopyDevice;
    bool AnyPrompts = false;
};

// Fills Dest from "QBWD2 DEVINFO" (with a nature; the order lines then become the host's lines)
// or "QBWD2 MANUAL" (Nature '\0'); ALocation 0 or less means the encounter's.
void OrderPrintDeviceInfo(rtl::TStrings* OrderList, TPrintParams& Dest, char Nature, int ALocation);
// ALocation 0 or less means the encounter's.
void PrintOrdersOnReview(const rtl::TStrings* OrderList, const std::string& DeviceInfo, int PrintLoc);
void PrintServiceCopies(const rtl::TStrings* OrderList, int PrintLoc);
// Always at the encounter's location.
void ExecutePrintOrders(const rtl::TStrings* SelectedList, const std::string& DeviceInfo);

}  // namespace zelt
