// Server calls of the workload-capture package.
#include "reports/rWZJ.h"

#include "broker/QBNet.h"

namespace zelt {

std::string GetDivisionID() { return sCallV("QBWZJ01 GETDIV", {}); }

}  // namespace zelt
