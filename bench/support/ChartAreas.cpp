// What the program puts in place for the areas before its first window, for every benchmark that
// links the chart: the forms units reach, the change list's owners, the order dialog table.
#include "frame/uChartAreas.h"

namespace {

const bool gInstalled = [] {
    zelt::InstallChartAreas();
    return true;
}();

}  // namespace
