// The orders area's own order dialogs (patient care, text only, generic, auto-accept) in the
// order dialog table.
#pragma once

namespace zelt {

void RegisterOrdersDialogs();

}  // namespace zelt
