# Writes a C++ source holding the host's HTML ordering pages, so the page server reads no files:
#   cmake -DOUT=<file.cpp> -DPAGES=<a.html|b.css> -P EmbedPages.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../EmbedFiles.cmake)

embed_files(page "${PAGES}" NAME std::string arrays entries)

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
write_if_changed(${OUT} "${text}")
