// Server calls of orders: the patient's unsigned orders, an order's text and its edit lock.
#pragma once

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

}  // namespace zelt
