// The inactivity timer and its key and mouse hooks.
#include "chart/uInit.h"

#include "chart/fTimeout.h"
#include "platform/ui/Forms.h"
#include "platform/ui/InputHooks.h"
#include "platform/ui/Messages.h"

namespace zelt {

TZELTTimeoutTimer* timTimeout = nullptr;

namespace {

bool uSuspended = false;
bool FTimedOut = false;

constexpr ui::UINT FirstButtonMessage = 513;  // left button down
constexpr ui::UINT LastButtonMessage = 526;   // horizontal wheel: buttons and wheels, not moves

ui::THookHandle uTimeoutKeyHandle = 0;
ui::THookHandle uTimeoutMouseHandle = 0;

void Activity() {
    if (timTimeout && !FTimedOut) timTimeout->ResetTimeout();
}

// The key and mouse hooks of the user-interface thread: a key release, or a button or wheel
// message, restarts the timer; the messages go on to their controls as they would.
void InstallHooks() {
    uTimeoutKeyHandle = ui::AddKeyboardHook([](ui::Word, bool KeyDown, bool) {
        if (!KeyDown) Activity();
    });
    uTimeoutMouseHandle = ui::AddMouseHook([](ui::UINT Message, const ui::TPoint&) {
        if (Message >= FirstButtonMessage && Message <= LastButtonMessage) Activity();
    });
}

void RemoveHooks() {
    ui::RemoveHook(uTimeoutKeyHandle);
    ui::RemoveHook(uTimeoutMouseHandle);
    uTimeoutKeyHandle = uTimeoutMouseHandle = 0;
}

}  // namespace

TZELTTimeoutTimer::TZELTTimeoutTimer(rtl::TComponent* AOwner) : TClockTimer(AOwner) {
    OnTimer = [this](rtl::TObject* Sender) { TimeoutTimer(Sender); };
}

void TZELTTimeoutTimer::ResetTimeout() {
    Stop();
    SetInterval(uTimeoutInterval);
    Start();
}

void TZELTTimeoutTimer::TimeoutTimer(rtl::TObject*) {
    if (uSuspended) {
        ResetTimeout();
        return;
    }
    Stop();
    bool timedOut;
    if (UserCondition)
        timedOut = UserCondition() || AllowTimeout();  // the dialog only when the condition is false
    else
        timedOut = AllowTimeout();
    if (!timedOut) {
        Start();
        return;
    }
    FTimedOut = true;
    if (UserAction) UserAction();
}

void InitTimeOut(std::function<void()> AUserAction, std::function<bool()> AUserCondition) {
    if (timTimeout) return;
    timTimeout = rtl::Create<TZELTTimeoutTimer>(ui::Application);
    timTimeout->UserAction = std::move(AUserAction);
    timTimeout->UserCondition = std::move(AUserCondition);
    timTimeout->uTimeoutInterval = DefaultTimeoutInterval;
    InstallHooks();
    timTimeout->Hooked = true;
    timTimeout->ChangeInterval(timTimeout->uTimeoutInterval);
    timTimeout->Start();
}

void UpdateTimeOutInterval(unsigned NewTime) {
    if (!timTimeout) return;
    timTimeout->uTimeoutInterval = NewTime;
    timTimeout->ChangeInterval(NewTime);
    timTimeout->Start();
}

bool TimedOut() { return FTimedOut; }

void SuspendTimeout() { uSuspended = true; }

void ResumeTimeout() {
    if (timTimeout) timTimeout->ResetTimeout();
    uSuspended = false;
}

void ShutDownTimeOut() {
    if (!timTimeout) return;
    timTimeout->Stop();
    if (timTimeout->Hooked) RemoveHooks();
    ui::FreeAndNil(timTimeout);
}

void ResetTimeoutState() {
    FTimedOut = false;
    uSuspended = false;
}

}  // namespace zelt
