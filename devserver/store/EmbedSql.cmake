# Writes a C++ source holding the host's SQL scripts as byte arrays, so the program needs no
# files beside it:  cmake -DOUT=<file.cpp> -DSCHEMA=<a.sql|b.sql> -DFIXTURES=<c.sql> -P EmbedSql.cmake
function(embed_scripts prefix files out_arrays out_entries)
  string(REPLACE "|" ";" files "${files}")
  set(arrays "")
  set(entries "")
  set(index 0)
  foreach(file IN LISTS files)
    if(file STREQUAL "")
      continue()
    endif()
    get_filename_component(name ${file} NAME_WE)
    file(READ ${file} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND arrays "const char ${prefix}${index}[] = {${bytes}0x00};\n")
    string(APPEND entries "        {\"${name}\", std::string_view(${prefix}${index}, sizeof ${prefix}${index} - 1)},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out_arrays} "${arrays}" PARENT_SCOPE)
  set(${out_entries} "${entries}" PARENT_SCOPE)
endfunction()

embed_scripts(schema "${SCHEMA}" schema_arrays schema_entries)
embed_scripts(fixture "${FIXTURES}" fixture_arrays fixture_entries)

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
# rewrite only on change, so a rebuild does not recompile for nothing
if(EXISTS ${OUT})
  file(READ ${OUT} old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUT} "${text}")
