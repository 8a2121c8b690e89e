// The billing-awareness calls.
#include "encounter/uBillingAware.h"

#include "broker/QBNet.h"

namespace zelt {

std::unique_ptr<rtl::TStringList> rpcGetPersonalDxList(int64_t RUR) {
    auto list = std::make_unique<rtl::TStringList>();
    tCallV(list.get(), "QBWDBA2 GETPDL", {RUR});
    return list;
}

void rpcGetProviderPatientDaysDx(int64_t ProviderIEN, const std::string& DFN) {
    // The shared list must exist before its raw pointer is passed on. It is created once, and
    // later calls hand over the same object instead of a new one.
    if (!uDxLst) uDxLst = std::make_unique<rtl::TStringList>();
    tCallV(uDxLst.get(), "QBWDBA2 GETDUDC", {ProviderIEN, DFN});
}

}  // namespace zelt
