#include "chart/uTimerClock.h"

#include <algorithm>
#include <vector>

namespace zelt {

namespace {

TTestTimerClock* TestClock = nullptr;

std::vector<TClockTimer*>& Timers() {
    static std::vector<TClockTimer*> timers;
    return timers;
}

}  // namespace

TClockTimer::TClockTimer(rtl::TComponent* AOwner) : ui::TTimer(AOwner) {
    SetEnabled(false);
    Timers().push_back(this);
}

TClockTimer::~TClockTimer() {
    auto& timers = Timers();
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

void TClockTimer::Restart() {
    SetEnabled(false);
    Start();
}

void TClockTimer::Start() {
    if (Enabled()) return;
    FStartedAt = TestClock ? TestClock->Now() : 0;
    SetEnabled(true);
}

void TClockTimer::Stop() { SetEnabled(false); }

void TClockTimer::ChangeInterval(unsigned Milliseconds) {
    SetInterval(Milliseconds);
    FStartedAt = TestClock ? TestClock->Now() : 0;
}

void TClockTimer::Timer() {
    if (TestClock && !TestClock->FFiring) return;
    ui::TTimer::Timer();
}

TTestTimerClock::TTestTimerClock() {
    TestClock = this;
    for (TClockTimer* timer : Timers()) timer->FStartedAt = 0;
}

TTestTimerClock::~TTestTimerClock() {
    if (TestClock == this) TestClock = nullptr;
}

void TTestTimerClock::Advance(uint64_t Milliseconds) {
    const uint64_t target = FNow + Milliseconds;
    while (true) {
        TClockTimer* next = nullptr;
        uint64_t due = 0;
        for (TClockTimer* timer : Timers()) {
            if (!timer->Enabled() || timer->Interval() == 0) continue;
            const uint64_t at = timer->FStartedAt + timer->Interval();
            if (at <= target && (!next || at < due)) {
                next = timer;
                due = at;
            }
        }
        if (!next) break;
        FNow = std::max(FNow, due);
        next->FStartedAt = FNow;  // the next interval runs from this tick
        ++FFiring;
        next->Timer();
        --FFiring;
    }
    FNow = std::max(FNow, target);
}

}  // namespace zelt
