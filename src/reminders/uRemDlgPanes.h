// The note-text and encounter panes of the reminder dialog window: lines, some of them bold.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/RichEdit.h"

namespace zelt {

// The lines of a pane, each with whether it is bold.
using TPaneLines = std::vector<std::pair<std::string, bool>>;

// Shows the lines in the pane, the marked ones bold; Shown holds what the pane shows and is
// updated. The pane is not drawn meanwhile and keeps the line it showed first. Text someone else
// put in the pane is written over whole.
void SetPaneLines(ui::TRichEdit* Pane, const TPaneLines& Lines, TPaneLines& Shown);

}  // namespace zelt
