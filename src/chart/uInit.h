// The inactivity timeout: a timer restarted by every key release and mouse click in the program;
// when it runs out the countdown dialog gives the user a last chance, then the session's time-out
// action closes the chart. Suspended while outside components run.
#pragma once

#include <functional>

#include "chart/uTimerClock.h"

namespace zelt {

// The interval until the user's own time-out is known.
inline constexpr unsigned DefaultTimeoutInterval = 120000;

class TZELTTimeoutTimer : public TClockTimer {
public:
    explicit TZELTTimeoutTimer(rtl::TComponent* AOwner);

    bool Hooked = false;                  // the key and mouse hooks are installed
    std::function<bool()> UserCondition;  // true: the session may time out without asking
    std::function<void()> UserAction;     // run when the session times out
    unsigned uTimeoutInterval = DefaultTimeoutInterval;

    // The full interval starts anew.
    void ResetTimeout();

private:
    void TimeoutTimer(rtl::TObject* Sender);
};

// The one timer, owned by the application; nullptr before InitTimeOut and after shut-down.
extern TZELTTimeoutTimer* timTimeout;

// Creates the timer and installs the hooks; a second call does nothing.
void InitTimeOut(std::function<void()> AUserAction, std::function<bool()> AUserCondition);
// Milliseconds; the main window passes the user's time-out after sign-on.
void UpdateTimeOutInterval(unsigned NewTime);
// Once timed out, the session stays timed out.
bool TimedOut();
void SuspendTimeout();
void ResumeTimeout();
// Stops and frees the timer and removes the hooks.
void ShutDownTimeOut();

// For tests: not timed out and not suspended, as at program start.
void ResetTimeoutState();

}  // namespace zelt
