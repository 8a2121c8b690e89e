#include "orders/rODMeds.h"

#include "broker/MFunStr.h"
#include "broker/QBNet.h"

namespace zelt {

std::string DEACheckFailedAtSignature(int OrderableItem, std::int64_t User, const std::string& PatientType) {
    return MFunStr::Piece(sCallV("QBWDXZ1 FAILDEA", {OrderableItem, User, PatientType}), "^", 1);
}

}  // namespace zelt
