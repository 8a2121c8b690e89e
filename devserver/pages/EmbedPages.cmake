# Writes a C++ source holding the host's HTML ordering pages, so the page server reads no files:
#   cmake -DOUT=<file.cpp> -DPAGES=<a.html|b.css> -P EmbedPages.cmake
string(REPLACE "|" ";" files "${PAGES}")
set(arrays "")
set(entries "")
set(index 0)
foreach(file IN LISTS files)
  if(file STREQUAL "")
    continue()
  endif()
  get_filename_component(name ${file} NAME)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const char page${index}[] = {${bytes}0x00};\n")
  string(APPEND entries "        {\"${name}\", std::string(page${index}, sizeof page${index} - 1)},\n")
  math(EXPR index "${index} + 1")
endforeach()
set(text "// Generated from devserver/pages by EmbedPages.cmake.
#include \"devserver/server/PageServer.h\"

namespace devserver {
namespace {
${arrays}}  // namespace

const PageServer::Pages& HostPageFiles() {
    static const PageServer::Pages pages = {
${entries}    };
    return pages;
}

}  // namespace devserver
")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUT} "${text}")
