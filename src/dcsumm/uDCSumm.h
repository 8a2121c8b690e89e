// The display text of discharge-summary lines, as the discharge-summary tab's tree shows them.
#pragma once

#include <string>

namespace zelt {

// Date, title, location, author, status, admission and discharge; the tree's own rows show their
// piece 2. A summary without a discharge shows "Dis: ".
std::string MakeDCSummDisplayText(const std::string& RawText);

}  // namespace zelt
