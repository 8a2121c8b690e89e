#pragma once
// The keyboard focus between the toolkit and the X server.

class QWindow;

namespace ui {

// When the toolkit still takes a hidden window (or none) for the focused one while the X server
// has the keyboard on Window, makes the server tell Window again; true when it did. Elsewhere
// (another platform, the focus where the toolkit thinks) nothing happens.
bool ResyncWindowFocus(QWindow* Window);

// When another of the program's windows (or none) has the X server's keyboard while Window, shown,
// should have it, gives it to Window; true when it did. A window of another program keeps it.
bool ClaimWindowFocus(QWindow* Window);

}  // namespace ui
