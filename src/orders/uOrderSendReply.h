// What the sign, release and signed-on-chart dialogs share after sending: the per-order error
// boxes of the host's reply and the release announcements.
#pragma once

#include <string>

#include "orders/rOrders.h"
#include "platform/rtl/Strings.h"

namespace zelt {

// The text of an "Error Saving Order" box for the host's error about the order.
std::string SendErrorText(const std::string& Error, const std::string& OrderText);
// Shows a box for each reply line with E in piece 2 (the order's text from Orders) and, with
// Announce, tells the other programs of each order released (R).
void ReportSendReply(const rtl::TStrings& Reply, const TOrderRefs& Orders, bool Announce);
// Each order unlocked; the dialogs do it on every way out.
void UnlockOrders(const TOrderRefs& Orders);

}  // namespace zelt
