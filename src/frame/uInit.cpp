// The inactivity timer and its hooks on the application's messages.
#include "frame/uInit.h"

#include "frame/fTimeout.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"

namespace zelt {

TZELTTimeoutTimer* timTimeout = nullptr;

namespace {

bool uSuspended = false;
bool FTimedOut = false;

constexpr ui::UINT FirstButtonMessage = 513;  // left button down
constexpr ui::UINT LastButtonMessage = 526;   // horizontal wheel: buttons and wheels, not moves

bool IsActivity(ui::UINT Message) {
    return Message == ui::WM_KEYUP || Message == ui::WM_SYSKEYUP ||
           (Message >= FirstButtonMessage && Message <= LastButtonMessage);
}

// The key and mouse hooks: they see every message the layer hands the application, restart the
// timer on a key release or a button or wheel message, and pass the message on.
struct TTimeoutMessageHook {
    ui::TMessageEvent Next;
    void operator()(ui::TMsg& Msg, bool& Handled) const {
        if (timTimeout && !FTimedOut && IsActivity(Msg.message)) timTimeout->ResetTimeout();
        if (Next) Next(Msg, Handled);
    }
};

void InstallHooks() {
    ui::Application->OnMessage = TTimeoutMessageHook{std::move(ui::Application->OnMessage)};
}

void RemoveHooks() {
    // A handler put in front of ours since keeps ours behind it, inert without the timer.
    if (auto* hook = ui::Application->OnMessage.target<TTimeoutMessageHook>()) {
        ui::TMessageEvent next = std::move(hook->Next);
        ui::Application->OnMessage = std::move(next);
    }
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
