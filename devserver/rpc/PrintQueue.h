// What the lab print procedures share with the report ones: the device queue and its pages, the
// workstation printer's pages, and the text of another facility's report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devserver/rpc/SessionArea.h"

namespace devserver {

Reply QueuePrintedText(Session& session, Store& store, const area::HostNow& clock, const std::string& spool,
                       const std::string& procedure, const std::string& deviceText, std::int64_t dfn,
                       const std::string& title, std::vector<std::string> text);
Reply WindowsPrintedText(Store& store, const area::HostNow& clock, std::int64_t dfn, const std::string& title,
                         const std::vector<std::string>& text);
std::vector<std::string> RemoteSiteText(Session& session, Store& store, const area::HostNow& clock, std::int64_t dfn,
                                        const std::vector<Param>& sites, std::string& refusal);

}  // namespace devserver
