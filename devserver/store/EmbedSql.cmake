# Writes a C++ source holding the host's SQL scripts as byte arrays, so the program needs no
# files beside it:  cmake -DOUT=<file.cpp> -DSCHEMA=<a.sql|b.sql> -DFIXTURES=<c.sql> -P EmbedSql.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../EmbedFiles.cmake)

embed_files(schema "${SCHEMA}" NAME_WE std::string_view schema_arrays schema_entries)
embed_files(fixture "${FIXTURES}" NAME_WE std::string_view fixture_arrays fixture_entries)

set(text "// Generated from devserver/store/schema and devserver/fixtures by EmbedSql.cmake.
#include \"devserver/store/EmbeddedSql.h\"

namespace devserver {
namespace {
${schema_arrays}${fixture_arrays}}  // namespace

const std::vector<SqlScript>& SchemaScripts() {
    static const std::vector<SqlScript> scripts = {
${schema_entries}    };
    return scripts;
}

const std::vector<SqlScript>& FixtureScripts() {
    static const std::vector<SqlScript> scripts = {
${fixture_entries}    };
    return scripts;
}

}  // namespace devserver
")
write_if_changed(${OUT} "${text}")
