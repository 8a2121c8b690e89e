// The stay-on-top form monitor: shortly after every activation change it re-orders the program's
// top-level windows, so that a stay-on-top window never covers a modal dialog and the active
// window is in front; a form may ask to be brought to the front again after some seconds.
#pragma once

#include <memory>
#include <vector>

#include "chart/uTimerClock.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

namespace zelt {

// The marks each top-level window keeps.
inline constexpr unsigned FM_NORMALIZED = 1;   // the monitor took its top-most state away
inline constexpr unsigned FM_STAY_ON_TOP = 2;  // stays on top though its form style does not say so
// Menu messages the call-window hook watches.
inline constexpr ui::UINT WM_INITMENU = 278;
inline constexpr ui::UINT WM_INITMENUPOPUP = 279;
inline constexpr ui::UINT WM_MENUSELECT = 287;
inline constexpr ui::UINT WM_ENTERMENULOOP = 529;
inline constexpr ui::UINT WM_EXITMENULOOP = 530;
inline constexpr unsigned FormMonitorDelay = 8;  // milliseconds after the last activation change

// One top-level window of the user-interface thread.
struct TMonitoredWindow {
    ui::HWND Handle = 0;
    ui::TCustomForm* Form = nullptr;  // nullptr: a window that is none of the program's forms
    bool Visible = true;
    bool Enabled = true;
    bool TopMostStyle = false;        // for a foreign window: its style asks to be top-most
};

// What the monitor sees of and does to the windows: the layer's, unless a test puts another in
// place.
class IFormMonitorWindows {
public:
    virtual ~IFormMonitorWindows() = default;
    // The main form exists, has its window and shows.
    virtual bool SystemRunning() = 0;
    virtual ui::TCustomForm* ActiveForm() = 0;
    // The thread's active window, also one that is none of the program's forms.
    virtual ui::HWND ActiveWindow() = 0;
    // The visible top-level windows, the front one first.
    virtual std::vector<TMonitoredWindow> Windows() = 0;
    // Some form of the program is shown modally.
    virtual bool AnyModal() = 0;
    // Makes the window top-most or not, without activating, moving or sizing it.
    virtual void SetTopMost(ui::HWND Window, bool TopMost) = 0;
    virtual void BringToFront(ui::HWND Window) = 0;
    virtual void Focus(ui::HWND Window) = 0;
};

IFormMonitorWindows& FormMonitorWindows();
// Not owned; nullptr puts the layer's back.
void SetFormMonitorWindows(IFormMonitorWindows* Windows);

unsigned WindowMarks(ui::HWND Window);
void SetWindowMarks(ui::HWND Window, unsigned Marks);

class TFormEvent : public rtl::TObject {
public:
    ui::TCustomForm* Form = nullptr;
    rtl::TNotifyEvent Event;  // called with the form
    int Seconds = 0;
    rtl::TDateTime TimeStamp = 0;  // 0 until the event first fires
};

class TFormMonitor : public rtl::TObject {
public:
    TFormMonitor();
    ~TFormMonitor() override;

    void Start();
    void Stop();
    // The call-window hook: a menu opening or closing.
    void CallWndProc(ui::UINT Message);
    // One pass over the windows (the timer's work).
    void ManageForms();

    bool ModifyingZOrder = false;
    bool ModifyPending = false;
    ui::TCustomForm* ActiveForm = nullptr;
    std::vector<ui::HWND> ZOrderHandles;
    std::vector<ui::HWND> TopOnList;
    std::vector<ui::HWND> TopOffList;
    bool LastModal = false;
    TClockTimer* Timer = nullptr;
    int TimerCount = 0;
    bool MenuPending = false;
    bool Running = false;
    ui::HWND LastActiveFormHandle = 0;

private:
    void ActiveFormChange(rtl::TObject* Sender);
    void AppActivate(rtl::TObject* Sender);
    void TimerTick(rtl::TObject* Sender);
    void StartZOrdering();
    void NormalizeReset();
    ui::HWND GetActiveFormHandle(ui::TCustomForm*& Form);

    rtl::TNotifyEvent OldActiveFormChangeEvent;
    rtl::TNotifyEvent OldActivateEvent;
    std::unique_ptr<rtl::TComponent> FTimerOwner;
    bool FStarted = false;
};

extern std::unique_ptr<TFormMonitor> FormMonitor;

// Starts or stops the monitor when its state differs.
void SetFormMonitoring(bool Activate);
void MarkFormAsStayOnTop(ui::TCustomForm* Form, bool IsStayOnTop);
// With an event: registers or updates the form's entry; without: removes it. Entries made while
// no monitor runs are kept for when one starts.
void FormMonitorBringToFrontEvent(ui::TCustomForm* Form, int Seconds, rtl::TNotifyEvent AEvent);
// Its form style says so, it is marked so, or the monitor lowered it for a while.
bool IsFormStayOnTop(ui::TCustomForm* Form);
// Windows of this platform are not ghosted when they stop answering: nothing to turn off.
void DisableGhosting();

}  // namespace zelt
