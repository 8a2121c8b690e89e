// Colours by name: "cl" + a colour's name to its value, as form definitions and host settings
// write them.
#pragma once

#include <string>

#include "platform/ui/Graphics.h"

namespace ui {

// False, leaving Color as it was, for a name that is no colour (compared without regard to case).
bool IdentToColor(const std::string& Ident, TColor& Color);

}  // namespace ui
