#pragma once
// The keyboard focus between the toolkit and the X server.

class QWindow;

namespace ui {

// When the toolkit still takes a hidden window (or none) for the focused one while the X server
// has the keyboard on Window, makes the server tell Window again; true when it did. Elsewhere
// (another platform, the focus where the toolkit thinks) nothing happens.
bool ResyncWindowFocus(QWindow* Window);

}  // namespace ui
