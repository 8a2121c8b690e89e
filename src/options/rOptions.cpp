// The option server calls.
#include "options/rOptions.h"

#include "broker/QBNet.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

void rpcGetRangeForEncs(int& StartDays, int& StopDays, bool SystemDefaults) {
    const std::string values = sCallV(SystemDefaults ? "QBWTPD1 GETEFDAT" : "QBWTPD1 GETEDATS", {});
    StartDays = rtl::StrToIntDef(Piece(values, '^', 1), 0);
    StopDays = rtl::StrToIntDef(Piece(values, '^', 2), 0);
}

void rpcGetEncFutureDays(std::string& FutureDays) { FutureDays = sCallV("QBWTPD1 GETEAFL", {}); }

}  // namespace zelt
