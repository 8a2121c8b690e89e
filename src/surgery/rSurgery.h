// The surgery area's server calls that the main window needs.
#pragma once

namespace zelt {

// Whether the site shows the surgery tab: asked of the host once, then kept.
bool ShowSurgeryTab();
// For tests: the next use asks the host again.
void ResetShowSurgeryTab();

}  // namespace zelt
