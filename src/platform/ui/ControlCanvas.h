// Drawing a control as it is shown onto a canvas (a printer's page), scaled into a rectangle.
#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

namespace ui {

// Draws the control's picture, its children included, stretched into DestRect of a canvas that is
// painting; on a printer's page the lines and texts stay lines and texts. A canvas that is not
// painting, or a control without size, draws nothing and answers false.
bool DrawControl(TCanvas* Canvas, TControl* Control, const TRect& DestRect);

}  // namespace ui
