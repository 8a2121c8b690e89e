// A standalone scroll bar on a QScrollBar: the widget's actions become the layer's scroll codes.
#include "platform/ui/ScrollBar.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "platform/ui/QtBridge.h"

namespace ui {

class TScrollBarView : public QScrollBar {
public:
    TScrollBarView(TScrollBar* Bar, QWidget* Parent)
        : QScrollBar(Bar->Kind() == sbVertical ? Qt::Vertical : Qt::Horizontal, Parent), FBar(Bar) {
        setFocusPolicy(Qt::NoFocus);
        // the layer decides each step; the widget only reports what the user did
        QObject::connect(this, &QAbstractSlider::actionTriggered, this, [this](int Action) { Act(Action); });
    }
    void Sync() {
        FBar->FSyncing = true;
        setOrientation(FBar->Kind() == sbVertical ? Qt::Vertical : Qt::Horizontal);
        setRange(FBar->Min(), FBar->Max());
        setPageStep(FBar->LargeChange());
        setSingleStep(FBar->SmallChange());
        setValue(FBar->Position());
        FBar->FSyncing = false;
    }

private:
    void Act(int Action) {
        if (FBar->FSyncing) return;
        TScrollCode code;
        switch (Action) {
            case SliderSingleStepSub: code = scLineUp; break;
            case SliderSingleStepAdd: code = scLineDown; break;
            case SliderPageStepSub: code = scPageUp; break;
            case SliderPageStepAdd: code = scPageDown; break;
            case SliderToMinimum: code = scTop; break;
            case SliderToMaximum: code = scBottom; break;
            case SliderMove: code = scTrack; break;
            default: return;
        }
        int pos = sliderPosition();
        Guarded(FBar, [&] { FBar->Scroll(code, pos); });
        // the layer's position wins over the step the widget was about to take
        setSliderPosition(FBar->Position());
    }
    void mouseReleaseEvent(QMouseEvent* Event) override {
        bool dragging = isSliderDown();
        QScrollBar::mouseReleaseEvent(Event);
        Guarded(FBar, [&] {
            if (dragging) FBar->Scroll(scPosition, sliderPosition());
            FBar->Scroll(scEndScroll, FBar->Position());
        });
        setSliderPosition(FBar->Position());
    }

    TScrollBar* FBar;
};

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
    SetControlStyle(ControlStyle() & ~(csClickEvents | csDoubleClicks | csCaptureMouse));
    SetBounds(0, 0, 121, SystemScrollBarWidth());
    SetTabStop(true);
}

TScrollBar::~TScrollBar() {
    FDestroying = true;
    DestroyView();
}

void TScrollBar::SetKind(TScrollBarKind Value) {
    if (Value == FKind) return;
    FKind = Value;
    if (!IsLoading()) SetBounds(Left(), Top(), Height(), Width());
    UpdateView();
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
    if (AMax < AMin) throw rtl::Exception("Scroll bar property out of range");
    APosition = std::clamp(APosition, AMin, AMax);
    bool moved = APosition != FPosition;
    FMin = AMin;
    FMax = AMax;
    FPosition = APosition;
    UpdateView();
    if (moved && OnChange) OnChange(this);
}

void TScrollBar::SetLargeChange(int Value) {
    FLargeChange = std::max(1, Value);
    UpdateView();
}

int TScrollBar::StepPosition(TScrollCode ScrollCode, int ScrollPos) const {
    switch (ScrollCode) {
        case scLineUp: return std::max(FMin, FPosition - FSmallChange);
        case scLineDown: return std::min(FMax, FPosition + FSmallChange);
        case scPageUp: return std::max(FMin, FPosition - FLargeChange);
        case scPageDown: return std::min(FMax, FPosition + FLargeChange);
        case scTop: return FMin;
        case scBottom: return FMax;
        case scPosition: case scTrack: return std::clamp(ScrollPos, FMin, FMax);
        case scEndScroll: return FPosition;
    }
    return FPosition;
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int ScrollPos) {
    int pos = StepPosition(ScrollCode, ScrollPos);
    if (OnScroll) OnScroll(this, ScrollCode, pos);
    SetPosition(pos);
}

QWidget* TScrollBar::CreateView(QWidget* ParentWidget) { return new TScrollBarView(this, ParentWidget); }

void TScrollBar::InitView() {
    TWinControl::InitView();
    UpdateView();
}

void TScrollBar::UpdateView() {
    if (auto* view = dynamic_cast<TScrollBarView*>(FView)) view->Sync();
}

void ScrollView(QWidget* View, int Code, int Position) {
    auto* area = qobject_cast<QAbstractScrollArea*>(View);
    if (!area) return;
    QScrollBar* bar = area->verticalScrollBar();
    switch (static_cast<WPARAM>(Code)) {
        case SB_LINEUP: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        case SB_LINEDOWN: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        case SB_PAGEUP: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
        case SB_PAGEDOWN: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
        case SB_THUMBPOSITION: case SB_THUMBTRACK: bar->setValue(Position); break;
        case SB_TOP: bar->setValue(bar->minimum()); break;
        case SB_BOTTOM: bar->setValue(bar->maximum()); break;
        default: break;
    }
}

int SystemScrollBarWidth() {
    if (!qApp) return 16;
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

}  // namespace ui
