// The message-box, status-text and font calls the session units make, kept in one place: each
// stands in for the foundation's own until that lands, and then forwards to it.
#pragma once

#include <string>

#include "platform/ui/Forms.h"
#include "platform/ui/Types.h"

namespace zelt::bridge {

// The status-text message the main window handles.
inline constexpr unsigned UM_STATUSTEXT = 0x052E;

// A modal, topmost message box owned by the application; answers the button's identifier.
int InfoBox(const std::string& Text, const std::string& Caption, unsigned Flags);
// Puts the text into the main window's status bar (sent, so it is there on return); nothing
// without a main window that has a window.
void StatusText(const std::string& Text);
// Rescales a form from its own font to the main font. Until the foundation's font functions
// land the form keeps the size it was laid out in.
void ResizeFormToFont(ui::TCustomForm* AForm);
// The average character width of the main form's font (the base font without a main form).
int MainFontWidth();
// Moves the rectangle into the screen's work area.
void ForceInsideWorkArea(ui::TRect& Rect);

}  // namespace zelt::bridge
