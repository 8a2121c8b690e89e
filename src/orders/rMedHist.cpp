/*
 * Fetches the history lines by one server call, with an empty patient when none exists.
 */
#include "orders/rMedHist.h"

#include "broker/QBNet.h"
#include "session/uCore.h"

namespace zelt {

const rtl::TStringList& MedAdminHistory(const std::string& OrderID) {
    CallV("QBWXZ MEDHIST", {Patient ? Patient->DFN() : std::string(), OrderID});
    return RPCBrokerV->Results();
}

}  // namespace zelt
