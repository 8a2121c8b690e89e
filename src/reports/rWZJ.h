// Server calls of the workload-capture package that the chart's Tools menu uses.
#pragma once

#include <string>

namespace zelt {

// The user's division's number, as the workload-capture program is told it.
std::string GetDivisionID();
// Stores APathInfo ("Tarsel Interface=" + path) as the user's program path; CurPath gets the path
// the host now holds.
void SaveUserPath(const std::string& APathInfo, std::string& CurPath);

}  // namespace zelt
