/*
 * Asks the host for a page of services and puts the broker's own result list into mixed case.
 */
#include "encounter/rServiceSearch.h"

#include "broker/QBNet.h"
#include "foundation/QBFn.h"

namespace zelt {

rtl::TStrings& ServiceSearch(const std::string& StartFrom, int Direction, bool All) {
    CallV("QBQQPL SRVC SRCH", {StartFrom, Direction, All});
    rtl::TStringList& results = RPCBrokerV->Results();
    MixedCaseList(&results);
    return results;
}

}  // namespace zelt
