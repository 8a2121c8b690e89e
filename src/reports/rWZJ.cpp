// Server calls of the workload-capture package.
#include "reports/rWZJ.h"

#include "broker/QBNet.h"

namespace zelt {

std::string GetDivisionID() { return sCallV("QBWZJ01 GETDIV", {}); }

void SaveUserPath(const std::string& APathInfo, std::string& CurPath) {
    CurPath = sCallV("QBWZJ01 SAVPATH", {APathInfo});
}

}  // namespace zelt
