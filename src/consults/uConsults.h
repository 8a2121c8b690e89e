// The display text of a consult's document lines, as the consults tab's document tree shows them.
#pragma once

#include <string>

namespace zelt {

// Date, title with its document number, and (unless a medicine result) location and author; the
// tree's own rows show their piece 2.
std::string MakeConsultNoteDisplayText(const std::string& RawText);

// Lets the document tree word consult notes and find their consult's order (at start-up).
void RegisterConsultDocTreePart();

}  // namespace zelt
