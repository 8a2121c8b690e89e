// The host's calls for acting on existing orders: the nature of a release, discontinue, hold,
// alerts, flags, complete, verify, ward comments, renewals and refills.
#pragma once

#include <string>

#include "orders/rOrders.h"
#include "platform/rtl/Strings.h"

namespace zelt {

// The order's nature is verbal, telephone or policy ("QBWDXZ5 ISVTP").
bool VerbTelPolicyOrder(const std::string& AnOrderID);

}  // namespace zelt
