// The host's SQL scripts, built into the program: the versioned schema and the fixtures.
#pragma once

#include <string_view>
#include <vector>

namespace devserver {

struct SqlScript {
    std::string_view Name;   // file name without ".sql", e.g. "001_core" or "demo"
    std::string_view Sql;
};

// Schema scripts in file-name order; each name begins with its version number.
const std::vector<SqlScript>& SchemaScripts();
const std::vector<SqlScript>& FixtureScripts();

}  // namespace devserver
