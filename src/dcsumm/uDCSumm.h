// The display text of discharge-summary lines, as the discharge-summary tab's tree shows them.
#pragma once

#include <cstdint>
#include <string>

namespace zelt {

// A discharge summary being edited: its dictator stands as the author in the document
// information a COM-object template gets.
struct TEditDCSummRec {
    int64_t Dictator = 0;
};

// Date, title, location, author, status, admission and discharge; the tree's own rows show their
// piece 2. A summary without a discharge shows "Dis: ".
std::string MakeDCSummDisplayText(const std::string& RawText);

// Lets the document tree word discharge summaries (at start-up).
void RegisterDCSummDocTreePart();

}  // namespace zelt
