// Key presses sent to the program as the window system delivers them (to the window with the
// keyboard focus), carrying an extra-information value the receiver can read while it handles them.
#pragma once

#include <cstdint>

#include "platform/ui/Keyboard.h"
#include "platform/ui/Types.h"

namespace ui {

// A press and a release of Key (VK_TAB, letters, digits) with Shift held; the focused window
// handles both before this returns. False when no window of the program has the focus.
bool SendKeyPressAndRelease(Word Key, TShiftState Shift, std::uintptr_t ExtraInfo);
// The extra information of the key being handled; 0 outside a sent key.
std::uintptr_t GetMessageExtraInfo();

}  // namespace ui
