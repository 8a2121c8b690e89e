// Timers of the session that a test clock can drive. In the program they run on the layer's
// timers; while a test clock is set they fire only as the test moves the clock on, so a test can
// let minutes of idleness pass at once.
#pragma once

#include <cstdint>

#include "platform/ui/ExtCtrls.h"

namespace zelt {

class TClockTimer : public ui::TTimer {
public:
    explicit TClockTimer(rtl::TComponent* AOwner);
    ~TClockTimer() override;

    // Runs the interval from now: starts a stopped timer, restarts a running one.
    void Restart();
    void Start();
    void Stop();
    // A new interval, which runs from now when the timer is on (as on the platform).
    void ChangeInterval(unsigned Milliseconds);
    // Under a test clock the layer's own ticks are ignored.
    void Timer() override;

private:
    friend class TTestTimerClock;
    uint64_t FStartedAt = 0;  // test-clock time the running interval began
};

// The test clock: set while a test runs, it is the only source of ticks for TClockTimers.
class TTestTimerClock {
public:
    TTestTimerClock();
    ~TTestTimerClock();
    TTestTimerClock(const TTestTimerClock&) = delete;
    TTestTimerClock& operator=(const TTestTimerClock&) = delete;

    uint64_t Now() const { return FNow; }
    // Moves the clock on, firing every timer whose interval ends meanwhile, in time order. A
    // timer's handler may move the clock on itself (a modal dialog counting down).
    void Advance(uint64_t Milliseconds);

private:
    friend class TClockTimer;
    uint64_t FNow = 0;
    int FFiring = 0;
};

}  // namespace zelt
