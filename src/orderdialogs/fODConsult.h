// The consult order dialog's values that the diagnosis dialog of billing awareness reports to.
#pragma once

#include <string>

namespace zelt {

// True while a quick order's diagnosis is being confirmed; the diagnosis dialog's OK ends it.
inline bool consultQuickOrder = false;
// The primary diagnosis chosen there (description:code), "DXCANCEL" after its Cancel, empty
// once its grid was emptied.
inline std::string displayDXCode;

}  // namespace zelt
