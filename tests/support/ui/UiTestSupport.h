// Helpers for UI tests: real key and mouse events sent to a control's widget (so they take the
// same way as the user's), a bounded wait, and a screenshot of a form to a PNG file.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

namespace ui::test {

// Presses and releases a key on the control's widget. Text is the character the key types
// ("" for none: it is taken from the key for letters, digits, blank, Enter, Escape, Tab and
// Backspace).
void PressKey(TWinControl* Control, Word Key, TShiftState Shift = 0, const std::string& Text = "\x01");
void KeyDown(TWinControl* Control, Word Key, TShiftState Shift = 0, const std::string& Text = "\x01");
void KeyUp(TWinControl* Control, Word Key, TShiftState Shift = 0);
// Installs the last-resort handlers of the UI test main: any modal window, message box, popup
// menu or common dialog that the test did not answer itself fails the test, naming it.
void FailOnUnansweredWindows();

// The control whose widget has the toolkit's keyboard focus, where keys of the display go; null
// when none of the layer's controls has it.
TWinControl* KeyboardFocusControl();

// Chooses Caption in the menu bar's menu Title as the toolkit does when the user picks it; false
// when there is no such item (captions as the menu items have them, with their '&').
bool ChooseInMenuBar(TCustomForm* Form, const std::string& Title, const std::string& Caption);

// Reports the form's window active as the window system does, which may come late.
void ReportWindowActivated(TCustomForm* Form);

// Presses and releases a key the way the window system delivers it: to the form's window, which
// hands it to its focused control (Text as for PressKey).
void PressKeyInWindow(TCustomForm* Form, Word Key, TShiftState Shift = 0, const std::string& Text = "\x01");
// Types the text one character at a time, as key presses.
void TypeText(TWinControl* Control, const std::string& Text);

// Mouse events at a point of the control's client area (its centre for Centre). A move holds the
// buttons its shift state names (ssLeft ...).
inline constexpr int Centre = -0x40000000;
void MouseDown(TControl* Control, int X = Centre, int Y = Centre, TMouseButton Button = mbLeft, TShiftState Shift = 0);
void MouseUp(TControl* Control, int X = Centre, int Y = Centre, TMouseButton Button = mbLeft, TShiftState Shift = 0);
void MouseMove(TControl* Control, int X, int Y, TShiftState Shift = 0);
void ClickMouse(TControl* Control, int X = Centre, int Y = Centre, TMouseButton Button = mbLeft, TShiftState Shift = 0);
void DoubleClickMouse(TControl* Control, int X = Centre, int Y = Centre);
// A left click at a point of the form's client area, given to the form's window, which hands it
// to whatever control lies at that point (not one chosen beforehand).
void ClickInWindow(TCustomForm* Form, int X, int Y);
// The same click as the window system's own, so that the toolkit gives the focus for it as it
// does on a display (Qt does that for the window system's clicks only).
void WindowSystemClick(TCustomForm* Form, int X, int Y);

// The context-menu request a right click makes, at a point of the control's client area.
void ContextMenu(TControl* Control, int X = Centre, int Y = Centre);

// Runs the message loop until Condition holds or the time is up; answers whether it held.
bool WaitFor(const std::function<bool()>& Condition, int TimeoutMs = 5000);

// The captions of the form's menu bar as it shows them, and how many drop-down menus the bar holds
// (those shown and any left behind by a rebuild).
std::vector<std::string> MenuBarTitles(TCustomForm* Form);
// Opens the bar's drop-down menu Title and in it the submenu Caption, as the user would (each
// opening tells its item), and answers the submenu's captions, each with whether it is enabled,
// as it shows them; both menus are closed again. Empty when there is no such submenu.
std::vector<std::pair<std::string, bool>> OpenSubMenuInMenuBar(TCustomForm* Form, const std::string& Title,
                                                               const std::string& Caption);
int MenuBarMenuCount(TCustomForm* Form);
// Opens the bar's drop-down menu Title as the user would (its opening tells its item) and answers
// its captions, each with whether it is enabled, as it shows them; the menu is closed again. Empty
// when the bar has no such menu.
std::vector<std::pair<std::string, bool>> OpenMenuInMenuBar(TCustomForm* Form, const std::string& Title);

// The window system changes the form's window state, as the user's title bar buttons do.
void UserSetsWindowState(TCustomForm* Form, TWindowState State);
// Waits until the form's window is on the screen (mapped and exposed: a window manager may take a
// while to frame it, and ignores a state asked of a window it has not mapped yet).
bool WaitUntilOnScreen(TCustomForm* Form, int TimeoutMs = 5000);

// Draws the form (shown or not) into a PNG file; false when it could not be written.
bool SaveScreenshot(TCustomForm* Form, const std::string& FileName);

// The offscreen run and the run on another display (xcb) of a test binary go at once, so the run
// on another display works in a folder of its own below the starting one, named for the display:
// the files both write by one name (screenshots) stay apart. The UI test main enters it.
std::filesystem::path DisplayFolder(const std::filesystem::path& Start, const char* Platform);
void EnterDisplayFolder(const char* Platform);
// The folder the binary was started in.
const std::filesystem::path& StartFolder();

// The accelerator letters (upper case) of what Alt+letter reaches on a form: the captions of its
// shown buttons, check and radio boxes, speed buttons, labels and static texts that show the mark,
// and the items of its radio groups; each letter with the captions that carry it.
std::map<char, std::vector<std::string>> Accelerators(TWinControl* Root);
// The letters that more than one of those captions carry, each with its captions ("C: &Clinic,
// &Cancel"); empty when every accelerator is unique.
std::vector<std::string> SharedAccelerators(TWinControl* Root);

}  // namespace ui::test
