#include "orders/rODBase.h"

#include "broker/QBNet.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

int DisplayGroupByName(const std::string& AName) {
    return rtl::StrToIntDef(sCallV("QBWDX DGNM", {AName}), 0);
}

}  // namespace zelt
