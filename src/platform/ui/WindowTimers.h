// Window timers: a timer set on a window's handle sends that window WM_TIMER with the timer's ID
// every interval, on the main thread, until it is killed or the window goes. A manual clock lets
// tests move time on themselves instead of waiting.
#pragma once

#include <cstdint>

#include "platform/ui/Messages.h"

namespace ui {

// Starts (or restarts with the new interval) timer IDEvent of the window; answers IDEvent, or 0
// when the handle is no window.
std::uintptr_t SetTimer(HWND Handle, std::uintptr_t IDEvent, UINT Elapse);
// Stops the timer; false when the window has no timer of that ID.
bool KillTimer(HWND Handle, std::uintptr_t IDEvent);
// Whether the window has a running timer of that ID.
bool TimerActive(HWND Handle, std::uintptr_t IDEvent);

// The clock window timers run by. Manual, timers fire only as Advance moves the clock on: each
// timer due within the step fires once per interval passed, in order of its due time.
class TWindowTimerClock {
public:
    static bool Manual();
    // Switching the mode keeps the timers that run, rescheduled on the new clock.
    static void SetManual(bool Value);
    // Milliseconds since the manual clock started.
    static std::int64_t Now();
    static void Advance(unsigned Milliseconds);
};

}  // namespace ui
