// The pointer's screen position, and application-wide hooks that see every key message and every
// mouse button and wheel message of the user-interface thread before the controls do.
#pragma once

#include <functional>

#include "platform/ui/Keyboard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

namespace ui {

class TControl;

class TMouse {
public:
    // Where the pointer is on the screen.
    TPoint CursorPos() const;
    // Moves the pointer. Where the platform cannot move it (no pointer, offscreen), the position
    // given is what CursorPos answers until the next real mouse event.
    void SetCursorPos(const TPoint& Value);

private:
    friend void CallMouseHooks(UINT Message, const TPoint& ScreenPos);
void CallMouseTargetHooks(UINT Message, TControl* Target);
// The application calls it when it becomes active or inactive.
void CallActivationHooks(bool Active);
    bool FHasOverride = false;
    TPoint FOverride{};
};

extern TMouse* Mouse;

// A key message: the virtual-key code, pressed or released, and whether Alt was held.
using TKeyboardHookProc = std::function<void(Word Key, bool KeyDown, bool AltDown)>;
// A mouse message other than a plain move (WM_LBUTTONDOWN ... WM_MOUSEWHEEL) and where it happened.
using TMouseHookProc = std::function<void(UINT Message, const TPoint& ScreenPos)>;
// A mouse button message and the control that receives it (nullptr when it is none of the
// program's controls).
using TMouseTargetHookProc = std::function<void(UINT Message, TControl* Target)>;
// The application became active (true) or inactive (false).
using TActivationHookProc = std::function<void(bool Active)>;
using THookHandle = int;

// Hooks only watch: they cannot take a message away from its control. A hook may remove itself
// (or another) while it runs; one removed is not called again. Handles are never 0.
THookHandle AddKeyboardHook(TKeyboardHookProc Proc);
THookHandle AddMouseHook(TMouseHookProc Proc);
THookHandle AddMouseTargetHook(TMouseTargetHookProc Proc);
THookHandle AddActivationHook(TActivationHookProc Proc);
// Answers whether the handle named a hook; removing twice is harmless.
bool RemoveHook(THookHandle Handle);

// The layer's event routing calls these for each message as it arrives.
void CallKeyboardHooks(Word Key, bool KeyDown, bool AltDown);
void CallMouseHooks(UINT Message, const TPoint& ScreenPos);
void CallMouseTargetHooks(UINT Message, TControl* Target);
// The application calls it when it becomes active or inactive.
void CallActivationHooks(bool Active);

}  // namespace ui
