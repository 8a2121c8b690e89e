// The host stores document text in a single-byte code page: a character outside it would be
// saved as "?" without the writer seeing it. Every document editor keeps its text to what the
// host can store, so the editor shows what the document will hold.
#pragma once

#include <string>
#include <string_view>

namespace ui {
class TCustomEdit;
}

namespace zelt {

// The text with each character the host cannot store replaced by its plain form (">=" for the
// greater-or-equal sign, "->" for a right arrow, "-" for dashes, straight quotes) or by "?".
std::string ToHostCodePage(std::string_view Utf8);
// Rewrites the editor's text in the host's code page when it holds anything else, keeping the
// caret after the same text; True when it changed something. Called at each change (typing and
// paste).
bool KeepToHostCodePage(ui::TCustomEdit* Editor);

}  // namespace zelt
