#include "platform/ui/DragDrop.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include <cstdlib>
#include <map>
#include <memory>

#include "platform/ui/Forms.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/TreeView.h"

namespace ui {
namespace {

constexpr int DefaultThreshold = 5;

// Holds the events of each control and forgets a control when it is freed.
class TDragRegistry : public TComponent {
public:
    TDragRegistry() : TComponent(nullptr) {}
    std::map<const TComponent*, TDragEvents> Events;
    void Forget(TComponent* Control);

protected:
    void Notification(TComponent* AComponent, rtl::TOperation Operation) override;
};

TDragRegistry& Registry() {
    static TDragRegistry* registry = new TDragRegistry();  // lives as long as the program
    return *registry;
}

struct TDragRun {
    TControl* Source = nullptr;
    bool Started = false;  // false while waiting for the threshold
    TPoint Start;
    int Threshold = DefaultThreshold;
    TControl* Target = nullptr;
    bool Accepted = false;
    TCursor OldCursor = crDefault;
    TPoint Last;  // the pointer's last screen point during the drag
};
TDragRun Run;

void EndRun() {
    if (Run.Started && Screen) Screen->SetCursor(Run.OldCursor);
    Run = TDragRun{};
}

void TDragRegistry::Forget(TComponent* Control) {
    Events.erase(Control);
    if (Run.Source && static_cast<TComponent*>(Run.Source) == Control) EndRun();
    if (Run.Target && static_cast<TComponent*>(Run.Target) == Control) {
        Run.Target = nullptr;
        Run.Accepted = false;
    }
}

void TDragRegistry::Notification(TComponent* AComponent, rtl::TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // the control is half gone by now: it is known by its address alone
    if (Operation == rtl::opRemove) Forget(AComponent);
}

// The point in the control's client coordinates, as the toolkit places its widget.
TPoint ClientOf(TControl* Control, const TPoint& Screen) {
    if (QWidget* view = Control->View()) {
        const QPoint p = view->mapFromGlobal(QPoint(Screen.X, Screen.Y));
        return TPoint{p.x(), p.y()};
    }
    return Control->ScreenToClient(Screen);
}

// The control that takes drops at the point: the innermost shown one with drag events, or the
// one under the point.
TControl* ControlAt(TControl* Receiver, const TPoint& Screen) {
    TControl* found = nullptr;
    if (QWidget* w = QApplication::widgetAt(QPoint(Screen.X, Screen.Y))) found = ControlOfWidget(w);
    if (!found) found = Receiver;
    for (TControl* c = found; c; c = c->Parent())
        if (FindDragEvents(c) && FindDragEvents(c)->OnDragOver) return c;
    return found;
}

void Start() {
    Run.Started = true;
    Run.OldCursor = Screen ? Screen->Cursor() : crDefault;
    if (TDragEvents* events = FindDragEvents(Run.Source))
        if (events->OnStartDrag) events->OnStartDrag(Run.Source);
    if (Run.Source && Screen) Screen->SetCursor(crNoDrop);
}

void Over(TControl* Target, const TPoint& Screen, TDragState State) {
    bool accept = false;
    if (Target) {
        TDragEvents* events = FindDragEvents(Target);
        if (events && events->OnDragOver) {
            const TPoint p = ClientOf(Target, Screen);
            accept = true;  // as the platform: a handler that says nothing takes the source
            events->OnDragOver(Target, Run.Source, p.X, p.Y, State, accept);
        }
    }
    if (State == dsDragLeave) return;
    Run.Target = Target;
    Run.Accepted = accept;
    if (ui::Screen) ui::Screen->SetCursor(accept ? crDrag : crNoDrop);
}

}  // namespace

TDragEvents& DragEventsOf(TControl* Control) {
    TDragRegistry& r = Registry();
    auto at = r.Events.find(Control);
    if (at == r.Events.end()) {
        r.FreeNotification(Control);
        at = r.Events.emplace(Control, TDragEvents{}).first;
    }
    return at->second;
}

TDragEvents* FindDragEvents(const TControl* Control) {
    TDragRegistry& r = Registry();
    auto at = r.Events.find(Control);
    return at == r.Events.end() ? nullptr : &at->second;
}

void BeginDrag(TControl* Control, bool Immediate, int Threshold) {
    if (!Control) return;
    if (Run.Source) CancelDrag();
    DragEventsOf(Control);  // so that the source is forgotten when it goes
    Run.Source = Control;
    Run.Threshold = Threshold < 0 ? DefaultThreshold : Threshold;
    const QPoint at = QCursor::pos();
    Run.Start = TPoint{at.x(), at.y()};
    if (Immediate) Start();
}

TControl* DragSource() { return Run.Source; }
TPoint DragPoint() { return Run.Last; }
void RefreshDragTarget() {
    // the target scrolled or opened under a pointer that did not move: ask it again there
    if (Run.Source && Run.Started && Run.Target) Over(Run.Target, Run.Last, dsDragMove);
}
bool Dragging() { return Run.Source && Run.Started; }
bool DragAccepted() { return Run.Accepted; }
TControl* DragTarget() { return Run.Target; }

void CancelDrag() {
    if (!Run.Source) return;
    TControl* source = Run.Source;
    const bool started = Run.Started;
    if (started && Run.Target) Over(Run.Target, Run.Start, dsDragLeave);
    EndRun();
    if (!started) return;
    if (TDragEvents* events = FindDragEvents(source))
        if (events->OnEndDrag) events->OnEndDrag(source, nullptr, 0, 0);
}

void DragPointerPressed(TControl* Receiver, const TPoint& Screen) {
    if (Run.Source) return;
    TDragEvents* events = FindDragEvents(Receiver);
    // trees start their drags themselves, on a node
    if (!events || events->DragMode != dmAutomatic || dynamic_cast<TTreeView*>(Receiver)) return;
    BeginDrag(Receiver, false);
    Run.Start = Screen;
}

bool DragPointerMoved(TControl* Receiver, const TPoint& Screen, TShiftState Shift) {
    if (!Run.Source) return false;
    if (!(Shift & ssLeft)) {
        CancelDrag();
        return false;
    }
    if (!Run.Started) {
        if (std::abs(Screen.X - Run.Start.X) < Run.Threshold && std::abs(Screen.Y - Run.Start.Y) < Run.Threshold)
            return false;
        Start();
    }
    Run.Last = Screen;
    TControl* target = ControlAt(Receiver, Screen);
    if (Run.Target && Run.Target != target) Over(Run.Target, Screen, dsDragLeave);
    Over(target, Screen, Run.Target == target ? dsDragMove : dsDragEnter);
    return true;
}

bool DragPointerReleased(TControl* Receiver, const TPoint& Screen) {
    if (!Run.Source) return false;
    if (!Run.Started) {
        EndRun();
        return false;
    }
    TControl* target = ControlAt(Receiver, Screen);
    if (target != Run.Target) {
        if (Run.Target) Over(Run.Target, Screen, dsDragLeave);
        Over(target, Screen, dsDragEnter);
    }
    TControl* source = Run.Source;
    const bool accepted = Run.Accepted && Run.Target == target;
    EndRun();
    TPoint p{0, 0};
    if (accepted && target) {
        p = ClientOf(target, Screen);
        if (TDragEvents* events = FindDragEvents(target))
            if (events->OnDragDrop) events->OnDragDrop(target, source, p.X, p.Y);
    }
    if (TDragEvents* events = FindDragEvents(source))
        if (events->OnEndDrag) {
            const TPoint sp = ClientOf(source, Screen);
            events->OnEndDrag(source, accepted ? target : nullptr, sp.X, sp.Y);
        }
    return true;
}

}  // namespace ui
