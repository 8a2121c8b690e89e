// The service list paged for long-list choosers.
#pragma once

#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

// One page of services before (Direction -1) or after (1) StartFrom, as IEN^name lines in mixed
// case; All takes in services that are not for patient care. The broker's result list.
rtl::TStrings& ServiceSearch(const std::string& StartFrom, int Direction, bool All = false);

}  // namespace zelt
