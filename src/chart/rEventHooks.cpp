/*
 * Each function passes its arguments to one broker call and hands on the server's answer unparsed,
 * as a string or as lines.
 */
#include "chart/rEventHooks.h"

#include "broker/QBNet.h"

namespace zelt {

std::string GetPatientChangeGUIDs() { return sCallV("QBWCOM PTOBJ", {}); }

std::string GetOrderAcceptGUIDs(int DisplayGroup) { return sCallV("QBWCOM ORDEROBJ", {DisplayGroup}); }

std::string GetCOMObjectDetails(int IEN) { return sCallV("QBWCOM DETAILS", {IEN}); }

void GetAllActiveCOMObjects(rtl::TStrings* Dest) { tCallV(Dest, "QBWCOM GETOBJS", {}); }

}  // namespace zelt
