#include "orderdialogs/rODAllergy.h"

#include "broker/QBNet.h"

namespace zelt {

std::string GetCWADInfo(const std::string& DFN) { return sCallV("QBWPT CWAD", {DFN}); }

}  // namespace zelt
