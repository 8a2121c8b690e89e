#include "orders/rOrderActions.h"

#include "broker/QBNet.h"

namespace zelt {

bool VerbTelPolicyOrder(const std::string& AnOrderID) { return sCallV("QBWDXZ5 ISVTP", {AnOrderID}) == "1"; }

}  // namespace zelt
