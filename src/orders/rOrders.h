// Server calls of orders: the patient's unsigned orders, an order's text and its edit lock.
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

}  // namespace zelt
