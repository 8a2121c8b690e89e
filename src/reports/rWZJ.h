// Server calls of the workload-capture package that the chart's Tools menu uses.
#pragma once

#include <string>

namespace zelt {

// The user's division's number, as the workload-capture program is told it.
std::string GetDivisionID();

}  // namespace zelt
