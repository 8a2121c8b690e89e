// What the chart lends a component library: its calls go through the call layer in whatever
// context the library set, and the library may read and change that context; afterwards the
// chart's own context is put back.
#pragma once

#include "platform/extension/ComponentLoader.h"

namespace zelt {

// The call table a component library gets in place of the broker.
rtl::TComponentHostCalls ComponentHostCalls();
// Puts "QB ZELT GUI CHART" back when a library left another context (Always: in any case);
// "Error switching broker context" when the host refuses it.
void RestoreChartContext(bool Always = false);

}  // namespace zelt
