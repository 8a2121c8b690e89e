// The administration history of a medication order, which the orders page adds to its details.
#pragma once

#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

// The call layer's own result lines: copy them before the next server call.
const rtl::TStringList& MedAdminHistory(const std::string& OrderID);

}  // namespace zelt
