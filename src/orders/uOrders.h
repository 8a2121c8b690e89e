// The printing that signing and release hand orders to.
#pragma once

#include <cstdint>
#include <string>

#include "orders/rOrders.h"
#include "platform/rtl/Strings.h"

namespace zelt {

// Prints the sent orders (order ID in piece 1) of the nature at PrintLoc, or, when none is given,
// where the patient now is, the encounter's location, the orders' common location or one the user
// looks up; the print dialog decides the copies, and the host's service copies print in any case.
void PrintOrdersOnSignRelease(rtl::TStrings* OrderList, char Nature, int PrintLoc = 0,
                              const std::string& PrintName = "");
// The orders of the clinic list print at the encounter's location, then those of the ward list at
// the ward.
void PrintOrdersOnSignReleaseMult(const rtl::TStrings* OrderList, const rtl::TStrings* ClinicLst,
                                  const rtl::TStrings* WardLst, char Nature, int EncLoc, int WardLoc,
                                  const std::string& EncLocName, const std::string& WardLocName);

}  // namespace zelt
