// The stay-on-top form monitor.
#include "frame/uFormMonitor.h"

#include <algorithm>
#include <map>

#include "platform/ui/Messages.h"

namespace zelt {

std::unique_ptr<TFormMonitor> FormMonitor;

namespace {

// Upper limit for ticks after a restart. At 8 milliseconds each this is about one second, after
// which TimerTick gives up and drops its pending flags.
constexpr int MaxTimerCount = 125;

// The user-data word of each window, by handle.
std::map<ui::HWND, unsigned>& Marks() {
    static std::map<ui::HWND, unsigned> marks;
    return marks;
}

// The entries are held by pointer, so the addresses that EventOf hands out stay valid when the
// list grows.
std::vector<std::unique_ptr<TFormEvent>>& FormEvents() {
    static std::vector<std::unique_ptr<TFormEvent>> events;
    return events;
}

// Looks the pointer up in the screen's list without dereferencing it, so it may also be asked
// about a form that has since been destroyed.
bool FormValid(ui::TCustomForm* Form) {
    if (!Form || !ui::Screen) return false;
    for (int i = 0; i < ui::Screen->FormCount(); ++i)
        if (ui::Screen->Forms(i) == Form) return true;
    return false;
}

TFormEvent* EventOf(ui::TCustomForm* Form) {
    for (const auto& e : FormEvents())
        if (e->Form == Form) return e.get();
    return nullptr;
}

// The layer's forms. Top-most follows the form style, which the layer turns into the window's
// stay-on-top flag; the screen lists the active form first.
class TLayerWindows : public IFormMonitorWindows {
public:
    bool SystemRunning() override {
        ui::TCustomForm* main = ui::Application ? ui::Application->MainForm() : nullptr;
        return main && main->HandleAllocated() && main->Visible();
    }
    ui::TCustomForm* ActiveForm() override { return ui::Screen ? ui::Screen->ActiveForm() : nullptr; }
    ui::HWND ActiveWindow() override {
        ui::TCustomForm* form = ActiveForm();
        return form && form->HandleAllocated() ? form->Handle() : 0;
    }
    std::vector<TMonitoredWindow> Windows() override {
        std::vector<TMonitoredWindow> windows;
        if (!ui::Screen) return windows;
        const bool modal = AnyModal();
        for (int i = 0; i < ui::Screen->FormCount(); ++i) {
            ui::TCustomForm* form = ui::Screen->Forms(i);
            // Forms placed inside another control, hidden forms and forms without a window handle
            // are not top-level windows to be ordered.
            if (form->Parent() || !form->Visible() || !form->HandleAllocated()) continue;
            // a modal form disables the program's other windows
            const bool enabled = form->Enabled() && (!modal || form->Modal());
            windows.push_back({form->Handle(), form, true, enabled, false});
        }
        return windows;
    }
    bool AnyModal() override {
        if (!ui::Screen) return false;
        for (int i = 0; i < ui::Screen->FormCount(); ++i)
            if (ui::Screen->Forms(i)->Modal()) return true;
        return false;
    }
    void SetTopMost(ui::HWND Window, bool TopMost) override {
        // A handle that belongs to no form fails the cast, and the call does nothing.
        if (auto* form = dynamic_cast<ui::TCustomForm*>(ui::FindControl(Window)))
            form->SetFormStyle(TopMost ? ui::fsStayOnTop : ui::fsNormal);
    }
    void BringToFront(ui::HWND Window) override {
        if (ui::TWinControl* control = ui::FindControl(Window)) control->BringToFront();
    }
    void Focus(ui::HWND Window) override {
        if (ui::TWinControl* control = ui::FindControl(Window); control && control->CanFocus()) control->SetFocus();
    }
};

TLayerWindows LayerWindows;
IFormMonitorWindows* CurrentWindows = nullptr;

}  // namespace

IFormMonitorWindows& FormMonitorWindows() { return CurrentWindows ? *CurrentWindows : LayerWindows; }
void SetFormMonitorWindows(IFormMonitorWindows* Windows) { CurrentWindows = Windows; }

unsigned WindowMarks(ui::HWND Window) {
    auto found = Marks().find(Window);
    return found == Marks().end() ? 0 : found->second;
}

void SetWindowMarks(ui::HWND Window, unsigned Value) {
    // Zero removes the entry, so the map holds marked windows only. WindowMarks returns 0 for a
    // missing entry, so callers see no difference.
    if (Value)
        Marks()[Window] = Value;
    else
        Marks().erase(Window);
}

// ---- The monitor

TFormMonitor::TFormMonitor() = default;

TFormMonitor::~TFormMonitor() { Stop(); }

void TFormMonitor::Start() {
    if (FStarted) return;
    FStarted = true;
    FTimerOwner = std::make_unique<rtl::TComponent>(nullptr);
    Timer = rtl::Create<TClockTimer>(FTimerOwner.get());
    Timer->ChangeInterval(FormMonitorDelay);
    // The timer stays idle until StartZOrdering restarts it.
    Timer->Stop();
    Timer->OnTimer = [this](rtl::TObject* Sender) { TimerTick(Sender); };
    ModifyingZOrder = ModifyPending = MenuPending = Running = LastModal = false;
    TimerCount = 0;
    // each handler calls the one it replaces first
    OldActiveFormChangeEvent = std::move(ui::Screen->OnActiveFormChange);
    ui::Screen->OnActiveFormChange = [this](rtl::TObject* Sender) { ActiveFormChange(Sender); };
    OldActivateEvent = std::move(ui::Application->OnActivate);
    ui::Application->OnActivate = [this](rtl::TObject* Sender) { AppActivate(Sender); };
}

void TFormMonitor::Stop() {
    if (!FStarted) return;
    FStarted = false;
    // The handlers installed by Start capture this object, so they have to be replaced before it
    // is destroyed; the destructor calls Stop for that reason. Screen or application may already
    // be gone at shutdown.
    if (ui::Application) ui::Application->OnActivate = std::move(OldActivateEvent);
    if (ui::Screen) ui::Screen->OnActiveFormChange = std::move(OldActiveFormChangeEvent);
    ZOrderHandles.clear();
    TopOnList.clear();
    TopOffList.clear();
    // FTimerOwner owns the timer, so the plain pointer is cleared before the owner is released.
    Timer = nullptr;
    FTimerOwner.reset();
}

void TFormMonitor::ActiveFormChange(rtl::TObject* Sender) {
    if (OldActiveFormChangeEvent) OldActiveFormChangeEvent(Sender);
    StartZOrdering();
}

void TFormMonitor::AppActivate(rtl::TObject* Sender) {
    if (OldActivateEvent) OldActivateEvent(Sender);
    // Lowered windows are raised first; the pass that follows lowers again those that a modal form
    // still requires to be down.
    NormalizeReset();
    StartZOrdering();
}

// Undoes what the monitor did: the windows it lowered are top-most again. (Clearing the mark
// alone would leave them lowered for good, since only marked windows are raised again.)
void TFormMonitor::NormalizeReset() {
    IFormMonitorWindows& windows = FormMonitorWindows();
    for (const TMonitoredWindow& w : windows.Windows()) {
        const unsigned marks = WindowMarks(w.Handle);
        // Windows without the mark were not lowered by the monitor and are left alone.
        if (!(marks & FM_NORMALIZED)) continue;
        windows.SetTopMost(w.Handle, true);
        SetWindowMarks(w.Handle, marks & ~FM_NORMALIZED);
    }
}

void TFormMonitor::StartZOrdering() {
    // While a pass is pending, further activation changes join it without restarting the timer, so
    // a burst of them leads to one pass. Nothing is scheduled before the main window shows.
    if (ModifyPending || !FormMonitorWindows().SystemRunning()) return;
    ModifyPending = true;
    TimerCount = 0;
    Timer->Restart();
}

void TFormMonitor::CallWndProc(ui::UINT Message) {
    switch (Message) {
        // Remembers whether a menu is open, for TimerTick to read. Selecting an item or leaving
        // the menu loop clears the flag again.
        case WM_INITMENU: case WM_INITMENUPOPUP: case WM_ENTERMENULOOP: MenuPending = true; break;
        case WM_MENUSELECT: case WM_EXITMENULOOP: MenuPending = false; break;
        default: break;
    }
}

void TFormMonitor::TimerTick(rtl::TObject*) {
    ++TimerCount;
    if (TimerCount > MaxTimerCount) {
        Timer->Stop();
        MenuPending = false;
        ModifyPending = false;
    }
    // StartZOrdering set the count to 0, so the first tick after a restart does the work and stops
    // the timer. Clearing ModifyPending afterwards lets the next activation change schedule a new
    // pass, also when this one was skipped for a menu.
    if (TimerCount == 1) {
        Timer->Stop();
        // a menu opened meanwhile: re-ordering now would close it
        if (!MenuPending && FormMonitorWindows().SystemRunning()) ManageForms();
        MenuPending = false;
        ModifyPending = false;
    }
}

// Finds the window to be treated as active, in three steps: the screen's active form if it is
// listed, visible and enabled; then the thread's active window if it is none of the program's
// forms; then the only such foreign window. A handle returned with Form null therefore means a
// foreign window, and 0 means that nothing suitable was found.
ui::HWND TFormMonitor::GetActiveFormHandle(ui::TCustomForm*& Form) {
    IFormMonitorWindows& windows = FormMonitorWindows();
    const std::vector<TMonitoredWindow> all = windows.Windows();
    auto info = [&](ui::HWND h) -> const TMonitoredWindow* {
        for (const auto& w : all)
            if (w.Handle == h) return &w;
        return nullptr;
    };
    Form = windows.ActiveForm();
    if (Form && !Form->Parent() && Form->HandleAllocated()) {
        const TMonitoredWindow* w = info(Form->Handle());
        if (w && w->Visible && w->Enabled) return Form->Handle();
    }
    Form = nullptr;
    auto proper = [](const TMonitoredWindow* w) { return w && !w->Form && w->Visible && w->Enabled; };
    const ui::HWND active = windows.ActiveWindow();
    if (proper(info(active))) return active;
    // The last resort counts only when it is unambiguous: with two usable foreign windows the
    // result is 0.
    ui::HWND only = 0;
    int count = 0;
    for (const auto& w : all)
        if (proper(&w)) {
            only = w.Handle;
            ++count;
        }
    return count == 1 ? only : 0;
}

void TFormMonitor::ManageForms() {
    IFormMonitorWindows& windows = FormMonitorWindows();
    // Bringing windows forward or firing a form's event can change the activation and lead back
    // here; Running turns such a nested pass away.
    if (Running || !windows.SystemRunning()) return;
    Running = true;
    ui::TCustomForm* active = nullptr;
    const ui::HWND activeHandle = GetActiveFormHandle(active);
    // An active foreign window, such as a system dialog, is treated as modal even when no form of
    // the program is.
    const bool modal = (activeHandle && !active) || windows.AnyModal();
    LastModal = modal;
    const std::vector<TMonitoredWindow> all = windows.Windows();
    ZOrderHandles.clear();
    TopOnList.clear();
    TopOffList.clear();
    const TMonitoredWindow* activeInfo = nullptr;
    for (const auto& w : all) {
        ZOrderHandles.push_back(w.Handle);
        if (w.Handle == activeHandle) activeInfo = &w;
        // Skips foreign windows, the active one (handled further down), forms no longer on the
        // screen and ordinary forms. IsFormStayOnTop also accepts forms that the monitor lowered
        // earlier, which is what lets them reach TopOnList again.
        if (!w.Form || w.Handle == activeHandle || !FormValid(w.Form) || !IsFormStayOnTop(w.Form)) continue;
        // With a modal form showing, only enabled stay-on-top windows keep their place and the
        // disabled ones go down. Without one, all of them belong on top.
        if (!modal || w.Enabled)
            TopOnList.push_back(w.Handle);
        else
            TopOffList.push_back(w.Handle);
    }
    // Windows are listed front first, so both loops run backwards and treat the front window last.
    for (auto h = TopOffList.rbegin(); h != TopOffList.rend(); ++h) {
        const unsigned marks = WindowMarks(*h);
        // Already lowered by an earlier pass. The mark makes each window change once, not on every
        // pass.
        if (marks & FM_NORMALIZED) continue;
        windows.SetTopMost(*h, false);
        SetWindowMarks(*h, marks | FM_NORMALIZED);
    }
    for (auto h = TopOnList.rbegin(); h != TopOnList.rend(); ++h) {
        const unsigned marks = WindowMarks(*h);
        // Only windows that the monitor lowered are raised; the others are still top-most.
        if (!(marks & FM_NORMALIZED)) continue;
        windows.SetTopMost(*h, true);
        SetWindowMarks(*h, marks & ~FM_NORMALIZED);
    }
    if (active) {
        TFormEvent* entry = EventOf(active);
        const rtl::TDateTime now = rtl::Now();
        // A form without an entry is brought forward on every pass. One with an entry is brought
        // forward when it has just become active, when its event has never fired, or when its
        // seconds have run out. With Seconds 5 and a firing at 10:00:00, a pass at 10:00:03 with
        // the same window active does nothing, while one at 10:00:06 acts. The factor 86400 turns
        // days into seconds.
        const bool act = !entry || activeHandle != LastActiveFormHandle || entry->TimeStamp == 0 ||
                         (now - entry->TimeStamp) * 86400.0 > entry->Seconds;
        if (act) {
            // The active form was left out of both lists, so if it had been lowered it gets its
            // top-most state back here.
            if (IsFormStayOnTop(active)) {
                windows.SetTopMost(activeHandle, true);
                SetWindowMarks(activeHandle, WindowMarks(activeHandle) & ~FM_NORMALIZED);
            }
            windows.BringToFront(activeHandle);
            if (entry && FormValid(entry->Form) && entry->Event) {
                // The waiting time counts from the last firing of the event.
                entry->TimeStamp = now;
                entry->Event(active);
            }
        }
    } else if (activeHandle) {
        // A foreign window has no entry and no marks to update; it gets the focus, comes to the
        // front and is made top-most only if its own style asks for it.
        windows.Focus(activeHandle);
        windows.BringToFront(activeHandle);
        if (activeInfo && activeInfo->TopMostStyle) windows.SetTopMost(activeHandle, true);
    }
    ActiveForm = active;
    // Kept for the next pass, which compares it to tell a newly active window from one that stayed
    // active.
    LastActiveFormHandle = activeHandle;
    Running = false;
}

// ---- The unit's functions

void SetFormMonitoring(bool Activate) {
    // The monitor's existence is the on/off state, so a repeated request changes nothing.
    if (Activate == static_cast<bool>(FormMonitor)) return;
    if (Activate) {
        FormMonitor = std::make_unique<TFormMonitor>();
        FormMonitor->Start();
    } else {
        FormMonitor->Stop();
        FormMonitor.reset();
    }
}

void MarkFormAsStayOnTop(ui::TCustomForm* Form, bool IsStayOnTop) {
    if (!Form) return;
    const ui::HWND handle = Form->Handle();
    FormMonitorWindows().SetTopMost(handle, IsStayOnTop);
    // An explicit choice overrides the monitor's temporary lowering. If FM_NORMALIZED stayed set,
    // a form switched off here would still count as stay-on-top and be raised by a later pass.
    // Marks 3 become 0 when switched off and 2 when switched on.
    const unsigned marks = WindowMarks(handle) & ~FM_NORMALIZED;
    SetWindowMarks(handle, IsStayOnTop ? marks | FM_STAY_ON_TOP : marks & ~FM_STAY_ON_TOP);
}

void FormMonitorBringToFrontEvent(ui::TCustomForm* Form, int Seconds, rtl::TNotifyEvent AEvent) {
    auto& events = FormEvents();
    if (!AEvent) {
        // Removing a form that has no entry does nothing.
        std::erase_if(events, [&](const std::unique_ptr<TFormEvent>& e) { return e->Form == Form; });
        return;
    }
    TFormEvent* entry = EventOf(Form);
    // There is one entry for each form. An update replaces the seconds and the event but keeps the
    // time stamp, so a wait already running goes on from the last firing.
    if (!entry) {
        events.push_back(std::make_unique<TFormEvent>());
        entry = events.back().get();
        entry->Form = Form;
    }
    entry->Seconds = Seconds;
    entry->Event = std::move(AEvent);
}

bool IsFormStayOnTop(ui::TCustomForm* Form) {
    if (!Form) return false;
    // The style is tested first because it needs no window; marks are kept by handle, so a form
    // without one has none. FM_NORMALIZED has to count, since lowering sets the form style to
    // normal and the form would otherwise look like an ordinary one and never be raised again.
    if (Form->FormStyle() == ui::fsStayOnTop) return true;
    if (!Form->HandleAllocated()) return false;
    return (WindowMarks(Form->Handle()) & (FM_STAY_ON_TOP | FM_NORMALIZED)) != 0;
}

void DisableGhosting() {}

}  // namespace zelt
