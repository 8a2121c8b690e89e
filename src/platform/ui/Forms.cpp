#include "platform/ui/Forms.h"

#include <cstdlib>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSize>
#include <QStyleFactory>
#include <QTimer>
#include <QVariant>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <iostream>
#include <utility>
#include <vector>
#include <unistd.h>

#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Threads.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/InputHooks.h"
#include "platform/ui/Menus.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/WindowFocus.h"

namespace ui {

namespace {

constexpr int ScrollBarSize = 17;
constexpr int MenuBarHeight = 19;

// The layer activates forms at once, as the program expects, and asks the window system to follow.
// The window system gets to a request when it can (a window shown a moment ago only once it is
// mapped), so its reports can trail behind and name a form the program has since left: such a
// report, for a form the layer itself activated a moment before, is not the user's choice.
struct TActivationRequests {
    TCustomForm* Latest = nullptr;
    std::vector<std::pair<const TCustomForm*, QDeadlineTimer>> Recent;  // each until it is stale
};

TActivationRequests& ActivationRequests() {
    static auto* requests = new TActivationRequests;
    return *requests;
}

constexpr int ActivationEchoMs = 2000;
// A window manager activates a window on the user's press before the press itself arrives.
constexpr int ActivationPressMs = 100;
// How long a state change waits for the window's new size before the form hears of it.
constexpr int SysCommandSizeWaitMs = 100;
// How long the focus events the server sent when a modal window closed have to reach the toolkit
// before the layer takes them for lost.
constexpr int FocusResyncWaitMs = 250;
// the sizes asked of a window that the window system may still answer late
constexpr std::size_t MaxAskedSizes = 8;

// Client sizes asked of a shown window, oldest first, kept with the window itself: the window
// system's answers to all but the last come late and are no size of the user's.
const char* const AskedSizesProperty = "zeltAskedSizes";

QList<QSize> AskedSizes(const QWidget* View) {
    return View ? View->property(AskedSizesProperty).value<QList<QSize>>() : QList<QSize>();
}

void SetAskedSizes(QWidget* View, const QList<QSize>& Sizes) {
    if (View) View->setProperty(AskedSizesProperty, QVariant::fromValue(Sizes));
}

void RequestActivation(TCustomForm* Form) {
    TActivationRequests& r = ActivationRequests();
    r.Latest = Form;
    std::erase_if(r.Recent, [&](const auto& e) { return e.first == Form || e.second.hasExpired(); });
    r.Recent.emplace_back(Form, QDeadlineTimer(ActivationEchoMs));
}

// On X the toolkit keeps the activation of a window not yet mapped until the map, which a busy
// window manager may bring after the program has shown and activated another window (a modal
// one over it): the late activation would take the keyboard from that window for a moment, and
// the first keys typed there would go to the window under it. Such a window is activated when it
// is first exposed, and only while it is still the one the layer asked for last.
class TActivateWhenExposed : public QObject {
public:
    TActivateWhenExposed(QWindow* Window, QWidget* View, const TCustomForm* Form)
        : QObject(Window), FView(View), FForm(Form) {
        Window->installEventFilter(this);
    }
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::Expose || !static_cast<QWindow*>(Watched)->isExposed()) return false;
        Watched->removeEventFilter(this);
        if (FView && FView->isVisible() && ActivationRequests().Latest == FForm) FView->activateWindow();
        deleteLater();
        return false;
    }

private:
    QPointer<QWidget> FView;
    const TCustomForm* FForm;
};

void ActivateFormWindow(const TCustomForm* Form, QWidget* View) {
    QWindow* window = View->windowHandle();
    if (window && !window->isExposed() && QGuiApplication::platformName() == QLatin1String("xcb")) {
        new TActivateWhenExposed(window, View, Form);
        return;
    }
    View->activateWindow();
}

void ForgetActivation(const TCustomForm* Form) {
    TActivationRequests& r = ActivationRequests();
    if (r.Latest == Form) r.Latest = nullptr;
    std::erase_if(r.Recent, [&](const auto& e) { return e.first == Form; });
}

// Whether a report that Form is active only echoes an activation the layer has since overtaken.
bool IsLateActivation(const TCustomForm* Form) {
    const TActivationRequests& r = ActivationRequests();
    if (!r.Latest || r.Latest == Form) return false;
    return std::any_of(r.Recent.begin(), r.Recent.end(),
                       [&](const auto& e) { return e.first == Form && !e.second.hasExpired(); });
}

// The forms a modal window has taken the activation from while it runs, innermost last. Such a
// form is only lent away: its own activation events do not run for it, and when the modal window
// closes it comes back to the control that had the focus (its OnActivate handler may well put the
// focus elsewhere, on the first control, which would lose the user's place).
struct TModalCover {
    const TCustomForm* Form;
    int Id;
};

std::vector<TModalCover>& ModalCovers() {
    static auto* covers = new std::vector<TModalCover>;
    return *covers;
}

bool IsCoveredByModal(const TCustomForm* Form) {
    const auto& covers = ModalCovers();
    return std::any_of(covers.begin(), covers.end(), [&](const TModalCover& c) { return c.Form == Form; });
}

void ForgetModalCovers(const TCustomForm* Form) {
    std::erase_if(ModalCovers(), [&](const TModalCover& c) { return c.Form == Form; });
}

// The modal windows running, innermost last. The toolkit blocks every window outside the
// innermost one, so a window shown while one runs is made its own (owned) window: the window
// opened last takes the keyboard and the clicks, as the user expects.
std::vector<const TCustomForm*>& RunningModals() {
    static auto* running = new std::vector<const TCustomForm*>;
    return *running;
}

// The widget toolkit's application object: every event passes the layer first.
class TQtApplication : public QApplication {
public:
    TQtApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* Receiver, QEvent* Event) override {
        // Only a widget's delivery counts: the window system hands a key to the top-level window
        // first, which passes it on to the focus widget, and that is where the layer routes it.
        const bool key = (Event->type() == QEvent::KeyPress || Event->type() == QEvent::KeyRelease) &&
                         Receiver->isWidgetType();
        try {
            if (RouteEvent(Receiver, Event)) return true;
            bool result;
            {
                TPressFocusHold hold(Receiver, Event);
                if (key) ++KeyDeliveryDepth();
                rtl::TScopeExit leaveKey([key] {
                    if (key) --KeyDeliveryDepth();
                });
                result = QApplication::notify(Receiver, Event);
            }
            AfterEvent(Receiver, Event);
            return result;
        } catch (...) {
            if (Application) Application->HandleException(nullptr);
            return true;
        }
    }
};

std::unique_ptr<QApplication>& QtApp() {
    static auto* app = new std::unique_ptr<QApplication>;  // outlives the globals that use it
    return *app;
}

int DefaultArgc = 1;
char DefaultName[] = "zelt";
char* DefaultArgv[] = {DefaultName, nullptr};

bool InHandleMessage = false;

// A top-level form's window: closing, resizing and moving by the user reach the form.
class TFormView : public QWidget {
public:
    TFormView(TCustomForm* Form, QWidget* Parent) : QWidget(Parent), FForm(Form) {}

protected:
    void closeEvent(QCloseEvent* Event) override {
        Event->ignore();  // the form decides, through OnCloseQuery and OnClose
        if (!ControlOfWidget(this)) return;
        Guarded(FForm, [&] { TLayerAccess::FormCloseRequested(FForm); });
    }
    void resizeEvent(QResizeEvent* Event) override {
        QWidget::resizeEvent(Event);
        if (isWindow() && ControlOfWidget(this))
            Guarded(FForm, [&] { TLayerAccess::FormViewResized(FForm, width(), height()); });
    }
    void moveEvent(QMoveEvent* Event) override {
        QWidget::moveEvent(Event);
        if (isWindow() && ControlOfWidget(this))
            Guarded(FForm, [&] { TLayerAccess::FormViewMoved(FForm, x(), y()); });
    }
    void changeEvent(QEvent* Event) override {
        QWidget::changeEvent(Event);
        if (Event->type() == QEvent::WindowStateChange && isWindow() && ControlOfWidget(this))
            Guarded(FForm, [&] { TLayerAccess::FormViewStateChanged(FForm); });
    }

private:
    TCustomForm* FForm;
};

// The frame of the platform: side frame width and caption height by border style.
int FrameWidth(TBorderStyle Style) {
    switch (Style) {
        case bsNone: return 0;
        case bsSizeable: case bsSizeToolWin: return GetSystemMetrics(SM_CXFRAME);
        default: return GetSystemMetrics(SM_CXDLGFRAME);
    }
}

int CaptionHeight(TBorderStyle Style) {
    switch (Style) {
        case bsNone: return 0;
        case bsToolWindow: case bsSizeToolWin: return GetSystemMetrics(SM_CYSMCAPTION);
        default: return GetSystemMetrics(SM_CYCAPTION);
    }
}

void LoadOwned(TComponent* Owner) {
    for (int i = 0; i < Owner->ComponentCount(); ++i) {
        TComponent* c = Owner->Components(i);
        if (dynamic_cast<TCustomForm*>(c)) continue;  // a form loads itself
        LoadOwned(c);
        c->Loaded();
    }
}

void FreeOwned(TComponent* Owner) {
    while (Owner->ComponentCount() > 0) FreeComponent(Owner->Components(Owner->ComponentCount() - 1));
}

}  // namespace

int GetSystemMetrics(int Index) {
    switch (Index) {
        case SM_CXSCREEN: return Screen ? Screen->Width() : 1024;
        case SM_CYSCREEN: return Screen ? Screen->Height() : 768;
        case SM_CXVSCROLL: case SM_CYHSCROLL: return ScrollBarSize;
        case SM_CYCAPTION: return 19;
        case SM_CXBORDER: case SM_CYBORDER: return 1;
        case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
        case SM_CYMENU: return MenuBarHeight;
        case SM_CXFRAME: case SM_CYFRAME: return 4;
        case SM_CYSMCAPTION: return 15;
        default: return 0;
    }
}

// --- scroll bars -------------------------------------------------------------------------------

TControlScrollBar::TControlScrollBar(TScrollingWinControl* AControl, TScrollBarKind AKind)
    : FControl(AControl), FKind(AKind) {}

void TControlScrollBar::SetRange(int Value) {
    Value = std::max(0, Value);
    if (Value == FRange) return;
    FRange = Value;
    FControl->UpdateScrollBars();
}

void TControlScrollBar::SetPosition(int Value) {
    TRect client = FControl->ClientRect();
    int size = FKind == sbHorizontal ? client.Width() : client.Height();
    Value = std::clamp(Value, 0, std::max(0, FRange - size));
    int delta = Value - FPosition;
    if (delta == 0) return;
    FPosition = Value;
    if (FKind == sbHorizontal) FControl->ScrollBy(-delta, 0);
    else FControl->ScrollBy(0, -delta);
    FControl->LayoutScrollViews();
}

void TControlScrollBar::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    FControl->UpdateScrollBars();
}

bool TControlScrollBar::IsScrollBarVisible() const {
    if (!FVisible) return false;
    TRect area = FControl->ScrollArea();
    const TControlScrollBar* other =
        FKind == sbHorizontal ? FControl->FVertScrollBar.get() : FControl->FHorzScrollBar.get();
    int size = FKind == sbHorizontal ? area.Width() : area.Height();
    int otherSize = FKind == sbHorizontal ? area.Height() : area.Width();
    if (other && other->FVisible && other->FRange > otherSize) size -= ScrollBarSize;
    return FRange > size;
}

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TWinControl(AOwner),
      FHorzScrollBar(std::make_unique<TControlScrollBar>(this, sbHorizontal)),
      FVertScrollBar(std::make_unique<TControlScrollBar>(this, sbVertical)) {
    SetControlStyle(ControlStyle() | csAcceptsControls);
}

TScrollingWinControl::~TScrollingWinControl() {
    FDestroying = true;
    FreeOwned(this);
    DestroyView();
}

void TScrollingWinControl::SetAutoScroll(bool Value) {
    if (Value == FAutoScroll) return;
    FAutoScroll = Value;
    if (!Value) {
        FHorzScrollBar->FRange = 0;
        FVertScrollBar->FRange = 0;
    }
    UpdateScrollBars();
}

TRect TScrollingWinControl::ClientRect() const {
    TRect area = ScrollArea();
    int w = area.Width() - (FVertScrollBar->IsScrollBarVisible() ? ScrollBarSize : 0);
    int h = area.Height() - (FHorzScrollBar->IsScrollBarVisible() ? ScrollBarSize : 0);
    return Rect(0, 0, std::max(0, w), std::max(0, h));
}

void TScrollingWinControl::ScrollBy(int DeltaX, int DeltaY) {
    if (DeltaX == 0 && DeltaY == 0) return;
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        c->SetBoundsFromLayout(c->Left() + DeltaX, c->Top() + DeltaY, c->Width(), c->Height());
    }
    EnableAlign();
    MakeViewsInSight();
}

void TScrollingWinControl::SetLazyChildViews(bool Value) {
    if (Value == FLazyChildViews) return;
    FLazyChildViews = Value;
    if (Value || !ContainerView() || InDestruction()) return;
    for (int i = 0; i < ControlCount(); ++i)
        if (TControl* c = Controls(i); !c->View()) c->EnsureView();
}

bool TScrollingWinControl::InSight(const TControl* Child) const {
    // a client area's worth above and below: a short scroll finds its widgets made
    const TRect client = ClientRect();
    const int w = std::max(client.Width(), 1), h = std::max(client.Height(), 1);
    return Child->Left() < 2 * w && Child->Left() + Child->Width() > -w && Child->Top() < 2 * h &&
           Child->Top() + Child->Height() > -h;
}

bool TScrollingWinControl::ChildViewWanted(const TControl* Child) const {
    return !FLazyChildViews || InSight(Child);
}

void TScrollingWinControl::ChildViewMade(TControl* Child) {
    if (!FLazyChildViews || !Child->View()) return;
    // made late, it goes below the later children that have theirs, as if made in order
    bool after = false;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (c == Child) {
            after = true;
        } else if (after && c->View() && c->View()->parentWidget() == Child->View()->parentWidget()) {
            Child->View()->stackUnder(c->View());
            return;
        }
    }
}

void TScrollingWinControl::MakeViewsInSight() {
    if (!FLazyChildViews || !ContainerView() || InDestruction()) return;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->View() && !c->InDestruction() && InSight(c)) c->EnsureView();
    }
}

void TScrollingWinControl::ScrollInView(TControl* AControl) {
    if (!AControl || AControl->Parent() != this) return;
    TRect client = ClientRect();
    if (AControl->Left() < 0) FHorzScrollBar->SetPosition(FHorzScrollBar->Position() + AControl->Left());
    else if (AControl->Left() + AControl->Width() > client.Width())
        FHorzScrollBar->SetPosition(FHorzScrollBar->Position() + AControl->Left() + AControl->Width() - client.Width());
    if (AControl->Top() < 0) FVertScrollBar->SetPosition(FVertScrollBar->Position() + AControl->Top());
    else if (AControl->Top() + AControl->Height() > client.Height())
        FVertScrollBar->SetPosition(FVertScrollBar->Position() + AControl->Top() + AControl->Height() - client.Height());
}

void TScrollingWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    // Aligned children fill the scrolled area, which reaches as far as the ranges.
    TRect client = ClientRect();
    Rect = Bounds(-FHorzScrollBar->ScrollPos(), -FVertScrollBar->ScrollPos(),
                  std::max(FHorzScrollBar->Range(), client.Width()),
                  std::max(FVertScrollBar->Range(), client.Height()));
    AdjustClientRect(Rect);
    TWinControl::AlignControls(AControl, Rect);
    UpdateScrollBars();
    MakeViewsInSight();
}

void TScrollingWinControl::CalcAutoRange() {
    int horz = 0, vert = 0, right = 0, bottom = 0;
    int hpos = FHorzScrollBar->Position(), vpos = FVertScrollBar->Position();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible()) continue;
        switch (c->Align()) {
            case alNone:
                horz = std::max(horz, hpos + c->Left() + c->Width());
                vert = std::max(vert, vpos + c->Top() + c->Height());
                break;
            case alLeft: horz = std::max(horz, hpos + c->Left() + c->Width()); break;
            case alTop: vert = std::max(vert, vpos + c->Top() + c->Height()); break;
            case alRight: right += c->Width(); break;
            case alBottom: bottom += c->Height(); break;
            default: break;
        }
    }
    FHorzScrollBar->FRange = horz + right;
    FVertScrollBar->FRange = vert + bottom;
}

void TScrollingWinControl::UpdateScrollBars() {
    if (FUpdatingScrollBars || InDestruction()) return;
    FUpdatingScrollBars = true;
    TRect before = ClientRect();
    if (FAutoScroll) CalcAutoRange();
    // a shorter range pulls the position back
    for (TControlScrollBar* bar : {FHorzScrollBar.get(), FVertScrollBar.get()}) {
        TRect client = ClientRect();
        int size = bar->FKind == sbHorizontal ? client.Width() : client.Height();
        int limit = bar->IsScrollBarVisible() ? std::max(0, bar->FRange - size) : 0;
        if (bar->FPosition > limit) {
            int delta = bar->FPosition - limit;
            bar->FPosition = limit;
            if (bar->FKind == sbHorizontal) ScrollBy(delta, 0);
            else ScrollBy(0, delta);
        }
    }
    LayoutScrollViews();
    FUpdatingScrollBars = false;
    if (!(ClientRect() == before)) Realign();
}

void TScrollingWinControl::CreateScrollViews(QWidget* Outer) {
    auto* client = new TPaintView(this, Outer);
    client->setFocusPolicy(Qt::NoFocus);
    client->setAutoFillBackground(true);
    FClientView = client;
    RegisterView(client, this);
    auto* horz = new QScrollBar(Qt::Horizontal, Outer);
    auto* vert = new QScrollBar(Qt::Vertical, Outer);
    horz->hide();
    vert->hide();
    FHorzBarView = horz;
    FVertBarView = vert;
    QObject::connect(horz, &QScrollBar::valueChanged, horz, [this](int v) {
        Guarded(this, [&] { FHorzScrollBar->SetPosition(v); });
    });
    QObject::connect(vert, &QScrollBar::valueChanged, vert, [this](int v) {
        Guarded(this, [&] { FVertScrollBar->SetPosition(v); });
    });
}

void TScrollingWinControl::LayoutScrollViews() {
    if (!FView || !FClientView) return;
    TRect area = ScrollArea();
    TRect client = ClientRect();
    FClientView->setGeometry(area.Left, area.Top, client.Width(), client.Height());
    auto place = [&](QWidget* view, TControlScrollBar* bar, bool horizontal) {
        auto* sb = static_cast<QScrollBar*>(view);
        bool shown = bar->IsScrollBarVisible();
        sb->setVisible(shown);
        if (!shown) return;
        int size = horizontal ? client.Width() : client.Height();
        QSignalBlocker block(sb);
        sb->setRange(0, std::max(0, bar->FRange - size));
        sb->setPageStep(std::max(1, size));
        sb->setSingleStep(bar->FIncrement);
        sb->setValue(bar->FPosition);
        if (horizontal) sb->setGeometry(area.Left, area.Top + client.Height(), client.Width(), ScrollBarSize);
        else sb->setGeometry(area.Left + client.Width(), area.Top, ScrollBarSize, client.Height());
        sb->raise();
    };
    place(FHorzBarView, FHorzScrollBar.get(), true);
    place(FVertBarView, FVertScrollBar.get(), false);
}

QWidget* TScrollingWinControl::CreateView(QWidget* ParentWidget) {
    auto* outer = new QWidget(ParentWidget);
    outer->setFocusPolicy(Qt::NoFocus);
    CreateScrollViews(outer);
    return outer;
}

void TScrollingWinControl::InitView() {
    TWinControl::InitView();
    LayoutScrollViews();
}

void TScrollingWinControl::DestroyView() {
    if (FClientView) UnregisterView(FClientView);
    FClientView = nullptr;
    FHorzBarView = nullptr;
    FVertBarView = nullptr;
    TWinControl::DestroyView();
}

void TScrollingWinControl::UpdateViewGeometry() {
    TWinControl::UpdateViewGeometry();
    LayoutScrollViews();
}

void TScrollingWinControl::Resize() {
    TWinControl::Resize();
    LayoutScrollViews();
    MakeViewsInSight();
}

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
    SetParentColor(true);
    SetAutoScroll(true);
}

void TScrollBox::SetBorderStyle(TBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    Realign();
    Invalidate();
}

TRect TScrollBox::ScrollArea() const {
    int b = FBorderStyle == bsNone ? 0 : 2;
    return Rect(b, b, std::max(b, Width() - b), std::max(b, Height() - b));
}

TRect TScrollBox::ClientRect() const { return TScrollingWinControl::ClientRect(); }

namespace {

class TScrollBoxView : public QWidget {
public:
    TScrollBoxView(TScrollBox* Box, QWidget* Parent) : QWidget(Parent), FBox(Box) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (FBox->BorderStyle() == bsNone || !ControlOfWidget(this)) return;
        QPainter p(this);
        QRect r = rect();
        p.setPen(ToQColor(clBtnShadow));
        p.drawLine(r.left(), r.top(), r.right(), r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
        p.setPen(ToQColor(clBtnHighlight));
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        p.setPen(ToQColor(cl3DDkShadow));
        p.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
        p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
    }

private:
    TScrollBox* FBox;
};

}  // namespace

QWidget* TScrollBox::CreateView(QWidget* ParentWidget) {
    auto* outer = new TScrollBoxView(this, ParentWidget);
    outer->setFocusPolicy(Qt::NoFocus);
    CreateScrollViews(outer);
    return outer;
}

TCustomFrame::TCustomFrame(TComponent* AOwner) : TScrollingWinControl(AOwner) {
    SetComponentState(ComponentState() | rtl::csLoading);
    SetBounds(0, 0, 320, 240);
    SetTabStop(true);
}

void TCustomFrame::AfterConstruction() {
    TScrollingWinControl::AfterConstruction();
    // Inside a form being made, the form loads the frame with the rest; otherwise it loads now.
    if (Owner() && Owner() != Application) {
        for (const TComponent* c = Owner(); c; c = c->Owner())
            if (c->ComponentState() & rtl::csLoading) return;
    }
    LoadOwned(this);
    Loaded();
    Realign();
}

// --- forms -------------------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* AOwner)
    : TScrollingWinControl(AOwner), FIcon(std::make_unique<TIcon>()), FCanvas(std::make_unique<TCanvas>()) {
    SetComponentState(ComponentState() | rtl::csLoading);
    FVisible = false;
    SetParentFont(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 320, 240);
    FPixelsPerInch = Screen ? Screen->PixelsPerInch() : 96;
    if (Screen) Screen->AddForm(this);
    FIcon->OnChange = [this](TObject*) {
        if (FView && !FIcon->Empty() && !Parent())
            FView->setWindowIcon(QIcon(QPixmap::fromImage(FIcon->Data().Image)));
    };
}

TCustomForm::~TCustomForm() {
    ForgetActivation(this);
    ForgetModalCovers(this);
    std::erase(RunningModals(), this);
    FDestroying = true;
    if (!FDestroyDone) {
        FDestroyDone = true;
        try {
            DoDestroy();
        } catch (...) {
            if (Application) Application->HandleException(this);
        }
    }
    // The controls go while the form is whole, so focus bookkeeping sees a complete form.
    FreeOwned(this);
    while (ControlCount() > 0) RemoveControl(Controls(ControlCount() - 1));
    DestroyView();
    if (Screen) Screen->RemoveForm(this);
    if (Application && Application->FMainForm == this) Application->FMainForm = nullptr;
}

void TCustomForm::AfterConstruction() {
    TScrollingWinControl::AfterConstruction();
    LoadOwned(this);
    Loaded();
    Realign();
    FCreated = true;
    DoCreate();
}

void TCustomForm::BeforeDestruction() {
    if (!FDestroyDone) {
        FDestroyDone = true;
        if (FVisible && !Parent()) {
            FVisible = false;
            if (FView) FView->hide();
            if (FActive && Screen) Screen->SetActiveForm(nullptr);
        }
        DoDestroy();
    }
    TScrollingWinControl::BeforeDestruction();
}

void TCustomForm::DoCreate() {
    if (OnCreate) OnCreate(this);
}

void TCustomForm::DoDestroy() {
    if (OnDestroy) OnDestroy(this);
}

void TCustomForm::DoShow() {
    if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
    if (OnHide) OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& Action) {
    if (OnClose) OnClose(this, Action);
}

void TCustomForm::Activate() {
    if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
    if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::Paint() {
    if (OnPaint) OnPaint(this);
}

int TCustomForm::BorderWidthX() const { return Parent() ? 0 : FrameWidth(FBorderStyle); }

int TCustomForm::CaptionAndMenuHeight() const {
    if (Parent()) return 0;
    return FrameWidth(FBorderStyle) + CaptionHeight(FBorderStyle) + (FMenu ? MenuBarHeight : 0);
}

TRect TCustomForm::ScrollArea() const {
    if (Parent()) return Rect(0, 0, Width(), Height());
    int frame = FrameWidth(FBorderStyle);
    int menu = FMenu ? MenuBarHeight : 0;
    int w = Width() - 2 * frame;
    int h = Height() - 2 * frame - CaptionHeight(FBorderStyle) - menu;
    return Bounds(0, menu, std::max(0, w), std::max(0, h));
}

void TCustomForm::SetBorderStyle(TBorderStyle Value) {
    if (Value == FBorderStyle) return;
    // The client area keeps its size; the frame around it changes.
    TRect client = ClientRect();
    FBorderStyle = Value;
    SetClientSize(client.Width(), client.Height());
    UpdateWindowFlags();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
    if (Value == FBorderIcons) return;
    FBorderIcons = Value;
    UpdateWindowFlags();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
    if (Value == FFormStyle) return;
    FFormStyle = Value;
    UpdateWindowFlags();
}

void TCustomForm::SetWindowState(TWindowState Value) {
    if (Value == FWindowState) return;
    FWindowState = Value;
    if (FView && FShowing && !Parent()) {
        switch (Value) {
            case wsMaximized: FView->showMaximized(); break;
            case wsMinimized: FView->showMinimized(); break;
            default: FView->showNormal(); break;
        }
    }
}

void TCustomForm::SetMenu(TMainMenu* Value) {
    if (Value == FMenu) return;
    TRect client = ClientRect();
    if (FMenu) FMenu->SetWindowForm(nullptr);
    FMenu = Value;
    if (FMenu) {
        FMenu->SetWindowForm(this);
        FreeNotification(FMenu);
    }
    SetClientSize(client.Width(), client.Height());
    UpdateMenuView();
}

void TCustomForm::UpdateMenuView() {
    if (!FView || Parent()) return;
    if (FMenu && !FMenuBarView) FMenuBarView = CreateMenuBar(FView);
    if (!FMenuBarView) return;
    FMenuBarView->setVisible(FMenu != nullptr);
    FMenuBarView->setGeometry(0, 0, ScrollArea().Width(), MenuBarHeight);
    BuildMenuBar(FMenuBarView, FMenu);
}

void TCustomForm::TextChanged() {
    if (FView && !Parent()) FView->setWindowTitle(ToQ(Caption()));
    TScrollingWinControl::TextChanged();
}

QWidget* TCustomForm::CreateView(QWidget* ParentWidget) {
    auto* view = new TFormView(this, ParentWidget);
    view->setFocusPolicy(Qt::StrongFocus);
    CreateScrollViews(view);
    return view;
}

void TCustomForm::InitView() {
    TScrollingWinControl::InitView();
    if (!Parent()) {
        UpdateWindowFlags();
        FView->setWindowTitle(ToQ(Caption()));
        if (!FIcon->Empty()) FView->setWindowIcon(QIcon(QPixmap::fromImage(FIcon->Data().Image)));
    } else {
        FView->setVisible(FVisible);
    }
    UpdateMenuView();
}

void TCustomForm::DestroyView() {
    FMenuBarView = nullptr;
    FShowing = false;
    TScrollingWinControl::DestroyView();
}

void TCustomForm::UpdateWindowFlags() {
    if (!FView || Parent()) return;
    Qt::WindowFlags flags = Qt::Window;
    switch (FBorderStyle) {
        case bsNone: flags |= Qt::FramelessWindowHint; break;
        case bsDialog: flags = Qt::Dialog; break;
        case bsToolWindow: case bsSizeToolWin: flags = Qt::Tool; break;
        default: break;
    }
    if (FBorderStyle != bsNone) {
        flags |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
        if (FBorderIcons & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if ((FBorderIcons & biMinimize) && FBorderStyle != bsDialog && FBorderStyle != bsToolWindow &&
            FBorderStyle != bsSizeToolWin)
            flags |= Qt::WindowMinimizeButtonHint;
        if ((FBorderIcons & biMaximize) && (FBorderStyle == bsSizeable || FBorderStyle == bsSingle))
            flags |= Qt::WindowMaximizeButtonHint;
        if (FBorderIcons & biHelp) flags |= Qt::WindowContextHelpButtonHint;
    }
    if (FFormStyle == fsStayOnTop || FAboveOnTop) flags |= Qt::WindowStaysOnTopHint;
    bool shown = FView->isVisible();
    if (FView->windowFlags() != flags) FView->setWindowFlags(flags);
    UpdateViewGeometry();
    if (shown && !FView->isVisible()) FView->show();
}

void TCustomForm::UpdateViewGeometry() {
    if (!FView) return;
    if (Parent()) {
        TScrollingWinControl::UpdateViewGeometry();
        return;
    }
    TRect area = ScrollArea();
    QSize size(area.Width(), area.Height() + area.Top);
    // a maximised or minimised window is the window manager's to size and place: a move of it
    // there would be taken as the user's and keep it from being restored
    if (FView->isVisible() && (FView->isMaximized() || FView->isMinimized())) {
        LayoutScrollViews();
        if (FMenuBarView) FMenuBarView->setGeometry(0, 0, area.Width(), MenuBarHeight);
        return;
    }
    if (FView->isVisible() && FView->size() != size) {
        QList<QSize> asked = AskedSizes(FView);
        if (asked.isEmpty() || asked.back() != size) asked.push_back(size);
        if (std::size_t(asked.size()) > MaxAskedSizes) asked.pop_front();
        SetAskedSizes(FView, asked);
    }
    bool fixed = FBorderStyle != bsSizeable && FBorderStyle != bsSizeToolWin;
    if (fixed) FView->setFixedSize(size);
    else {
        FView->setMinimumSize(0, 0);
        FView->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        FView->resize(size);
    }
    FView->move(Left(), Top());  // also when equal: a window's position is its frame's
    // A window moved while the window manager is still framing it lands by its client area, its
    // caption above the place the form holds (off the screen at its top): once the frame is
    // there, the window goes where the form said. A bare server frames nothing; the checks end.
    ++FPlaceRequest;
    if (FView->isVisible() && FBorderStyle != bsNone && FView->frameGeometry() == FView->geometry())
        PlaceOnceFramed(FPlaceRequest, TPoint{Left(), Top()}, 20);
    LayoutScrollViews();
    if (FMenuBarView) FMenuBarView->setGeometry(0, 0, area.Width(), MenuBarHeight);
}

void TCustomForm::PlaceOnceFramed(unsigned Request, TPoint Wanted, int Tries) {
    QPointer<QWidget> view = FView;
    QTimer::singleShot(50, view, [this, view, Request, Wanted, Tries] {
        // a window the user maximised or minimised meanwhile is the window manager's to place
        if (!view || !view->isVisible() || Request != FPlaceRequest || FWindowState != wsNormal ||
            (view->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
            return;
        if (view->frameGeometry() == view->geometry()) {
            if (Tries > 1) PlaceOnceFramed(Request, Wanted, Tries - 1);
            return;
        }
        if (view->frameGeometry().topLeft() != QPoint(Wanted.X, Wanted.Y)) view->move(Wanted.X, Wanted.Y);
    });
}

void TLayerAccess::FormViewResized(TCustomForm* F, int ClientW, int ClientH) {
    if (F->Parent()) return;
    int frame = FrameWidth(F->FBorderStyle);
    int w = ClientW + 2 * frame;
    int h = ClientH + 2 * frame + CaptionHeight(F->FBorderStyle);
    if (w == F->Width() && h == F->Height()) return;
    // An earlier size the form asked for is the window system catching up (the window manager's
    // first sizing of a busy program comes after its saved bounds): the form keeps its bounds
    // and asks for them again. Any other size is the user's or the window manager's own.
    QList<QSize> asked = AskedSizes(F->FView);
    const qsizetype late = asked.indexOf(QSize(ClientW, ClientH));
    if (late >= 0 && late + 1 < asked.size() && !F->FView->isMaximized() && !F->FView->isMinimized()) {
        SetAskedSizes(F->FView, asked.mid(late + 1));
        F->UpdateViewGeometry();
        return;
    }
    SetAskedSizes(F->FView, {});
    if (F->FView) {
        if (F->FView->isMaximized()) F->FWindowState = wsMaximized;
        else if (F->FView->isMinimized()) F->FWindowState = wsMinimized;
        else F->FWindowState = wsNormal;
    }
    F->SetBounds(F->Left(), F->Top(), w, h);
    SendPendingSysCommand(F);
}

void TLayerAccess::FormViewStateChanged(TCustomForm* F) {
    if (F->Parent() || !F->FView) return;
    SetAskedSizes(F->FView, {});  // the window manager sizes it now
    const TWindowState now = F->FView->isMinimized()   ? wsMinimized
                             : F->FView->isMaximized() ? wsMaximized
                                                       : wsNormal;
    // the program's own SetWindowState set the state first: only the user's change is a command
    if (now == F->FWindowState) return;
    F->FWindowState = now;
    // the form hears of it once the window system's handling is done, as after the platform's own:
    // with the window's new size, or a moment later when the size stays
    F->FPendingSysCommand = now == wsMinimized ? SC_MINIMIZE : now == wsMaximized ? SC_MAXIMIZE : SC_RESTORE;
    QTimer::singleShot(SysCommandSizeWaitMs, F->FView, [F] { TLayerAccess::SendPendingSysCommand(F); });
}

void TLayerAccess::SendPendingSysCommand(TCustomForm* F) {
    if (!F->FPendingSysCommand || !ControlOfWidget(F->FView)) return;
    const WPARAM command = std::exchange(F->FPendingSysCommand, 0);
    PostMessage(F->Handle(), WM_SYSCOMMAND, command, 0);
}

void TLayerAccess::FormViewMoved(TCustomForm* F, int X, int Y) {
    if (F->FPlacingView || F->Parent() || (X == F->Left() && Y == F->Top())) return;
    F->SetBounds(X, Y, F->Width(), F->Height());
}

void TLayerAccess::FormActivated(TCustomForm* F) {
    // Every widget of a window hears of its activation, an embedded form's among them; that form
    // is active with the window's own form, never in its place.
    if (F->Parent()) return;
    if (IsLateActivation(F)) {
        TCustomForm* latest = ActivationRequests().Latest;
        if (latest->FVisible && latest->Enabled() && latest->FView) {
            // The window system went back: ask again for the latest, unless the report came with
            // the user's press on that window, which is the user's choice.
            QPointer<QWidget> latestView = latest->FView;
            QPointer<QWidget> reportedView = F->FView;
            QTimer::singleShot(ActivationPressMs, latestView, [latest, latestView, reportedView] {
                if (ActivationRequests().Latest == latest) {
                    latestView->activateWindow();
                    return;
                }
                auto* reported = reportedView ? dynamic_cast<TCustomForm*>(ControlOfWidget(reportedView)) : nullptr;
                if (reported && reported->FVisible && reportedView->isActiveWindow())
                    TLayerAccess::FormActivated(reported);
            });
            return;
        }
    }
    if (Screen && F->FVisible && Screen->ActiveForm() != F) Screen->SetActiveForm(F);
}

void TLayerAccess::UserPressedMouse() {
    // the user's choice of window wins over what the layer asked for
    ActivationRequests() = {};
}

void TCustomForm::ApplyPosition() {
    if (Parent()) return;
    TCustomForm* center = nullptr;
    switch (FPosition) {
        case poMainFormCenter:
            center = Application ? Application->MainForm() : nullptr;
            break;
        case poOwnerFormCenter:
            center = dynamic_cast<TCustomForm*>(Owner());
            if (!center && Application) center = Application->MainForm();
            break;
        default:
            break;
    }
    if (center == this || (center && !center->IsShowing())) center = nullptr;
    int x = Left(), y = Top();
    if (FPosition == poScreenCenter || FPosition == poDesktopCenter ||
        ((FPosition == poMainFormCenter || FPosition == poOwnerFormCenter) && !center)) {
        TRect area = FPosition == poDesktopCenter ? Screen->DesktopRect() : Bounds(0, 0, Screen->Width(), Screen->Height());
        x = area.Left + (area.Width() - Width()) / 2;
        y = area.Top + (area.Height() - Height()) / 2;
    } else if (center) {
        // an owner shown inside another window (a chart page) is centred on where it is on the
        // screen, not on its place in its parent
        TPoint origin{center->Left(), center->Top()};
        if (center->Parent()) origin = center->Parent()->ClientToScreen(origin);
        x = origin.X + (center->Width() - Width()) / 2;
        y = origin.Y + (center->Height() - Height()) / 2;
    }
    // inside the screen's work area: the right and bottom edges first, so that a window larger
    // than the area keeps its top left corner (and its caption) in view
    TRect work = Screen->WorkAreaRect();
    x = std::max(std::min(x, work.Right - Width()), work.Left);
    y = std::max(std::min(y, work.Bottom - Height()), work.Top);
    if (x != Left() || y != Top()) SetBounds(x, y, Width(), Height());
}

void TCustomForm::Show() {
    SetVisible(true);
    BringToFront();
}

void TCustomForm::SetVisible(bool Value) {
    if (Parent()) {
        if (Value == FVisible) return;
        TScrollingWinControl::SetVisible(Value);
        if (Value) DoShow();
        else DoHide();
        return;
    }
    if (Value == FVisible) {
        if (Value && FView) FView->raise();
        return;
    }
    if (Value) {
        FVisible = true;
        rtl::TScopeExit notShown([this] { FVisible = false; });
        HandleNeeded();
        ApplyPosition();
        DoShow();
        notShown.Release();
        if (!FVisible) return;  // OnShow hid it again
        UpdateWindowFlags();
        // a window shown beside the others stays over the one it belongs to, as on the platform:
        // the modal window open, else the main window (a window manager would put it behind)
        const TCustomForm* mainForm = Application ? Application->MainForm() : nullptr;
        if (FModal) FView->setWindowModality(Qt::ApplicationModal);
        else if (!RunningModals().empty() || (mainForm && mainForm != this && mainForm->FView && mainForm->FVisible)) {
            const TCustomForm* owner = !RunningModals().empty() ? RunningModals().back() : mainForm;
            FView->winId();
            QWindow* own = FView->windowHandle();
            QWindow* ownerWindow = owner->FView ? owner->FView->windowHandle() : nullptr;
            if (own && ownerWindow && own != ownerWindow) own->setTransientParent(ownerWindow);
        }
        // a window not yet shown may be placed by its client area; it goes where the form says
        FPlacingView = true;
        switch (FWindowState) {
            case wsMaximized: FView->showMaximized(); break;
            case wsMinimized: FView->showMinimized(); break;
            default: FView->show(); break;
        }
        FPlacingView = false;
        // the window is mapped at this size: the window manager's first answer may bring it late
        SetAskedSizes(FView, FWindowState == wsNormal ? QList<QSize>{FView->size()} : QList<QSize>());
        if (FWindowState == wsNormal) FView->move(Left(), Top());
        FShowing = true;
        if (Screen) Screen->SetActiveForm(this);
        RequestActivation(this);
        ActivateFormWindow(this, FView);
        // A window manager may pass over the request (one still starting does) or take it without
        // the toolkit hearing: still the one asked for, with none of the program's windows
        // holding the keyboard, it is told again or asked again, once.
        QPointer<QWidget> view = FView;
        QTimer::singleShot(FocusResyncWaitMs, view, [this, view] {
            if (!view || !view->isVisible() || ActivationRequests().Latest != this) return;
            QWindow* has = QGuiApplication::focusWindow();
            if (has && has->isVisible()) return;
            if (!ResyncWindowFocus(view->windowHandle())) ActivateFormWindow(this, view);
        });
    } else {
        FVisible = false;
        FShowing = false;
        ForgetActivation(this);
        if (FView) {
            FView->hide();
            FView->setWindowModality(Qt::NonModal);
        }
        DoHide();
        if (FActive && Screen) {
            // the most recently active form still shown takes over
            TCustomForm* next = nullptr;
            for (int i = 0; i < Screen->FormCount(); ++i) {
                TCustomForm* f = Screen->Forms(i);
                if (f != this && f->FVisible && !f->Parent()) {
                    next = f;
                    break;
                }
            }
            Screen->SetActiveForm(next);
            // the window system may leave the focus nowhere (with no window manager it does)
            if (next && next->FView) {
                RequestActivation(next);
                next->FView->activateWindow();
                // or, with one, on the window already, the toolkit not told (see ResyncWindowFocus):
                // looked at once the server's focus events of now have had time to come in
                QPointer<QWidget> nextView = next->FView;
                QTimer::singleShot(FocusResyncWaitMs, nextView, [nextView] {
                    if (nextView && nextView->isVisible()) ResyncWindowFocus(nextView->windowHandle());
                });
            }
        }
    }
}

bool TCustomForm::IsShowing() const {
    if (Parent()) return TScrollingWinControl::IsShowing();
    return FVisible;
}

bool TCustomForm::CanFocus() const {
    if (Parent()) return TScrollingWinControl::CanFocus();
    return FVisible && Enabled();
}

void TCustomForm::SetParent(TWinControl* AParent) {
    if (AParent == Parent()) return;
    TRect client = ClientRect();
    if (!Parent() && FView) {
        if (FActive && Screen) Screen->SetActiveForm(nullptr);
        DestroyView();
    }
    TScrollingWinControl::SetParent(AParent);
    if (!AParent) {
        FVisible = false;
        SetClientSize(client.Width(), client.Height());
    }
}

void TCustomForm::SetFocus() {
    if (Parent()) {
        TScrollingWinControl::SetFocus();
        return;
    }
    if (!FActive) {
        if (!FVisible || !Enabled()) throw rtl::EInvalidOperation("Cannot focus a disabled or invisible window");
        if (Screen) Screen->SetActiveForm(this);
        RequestActivation(this);
        if (FView) FView->activateWindow();
    }
}

void TCustomForm::SetActive(bool Value) {
    if (Value == FActive) return;
    FActive = Value;
    const bool lent = IsCoveredByModal(this);  // to a modal window, or back from it
    if (Value) {
        if (!lent) {
            Activate();
            if (!FActive) return;
        }
        TWinControl* target = FActiveControl;
        if (!target || !target->CanFocus()) target = FindNextControl(nullptr, true, true, false);
        if (target) SetFocusedControl(target);
        else if (FView) FView->setFocus(Qt::ActiveWindowFocusReason);
    } else if (!lent) {
        Deactivate();
    }
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
    // a hidden form keeps the control for when it is shown
    if (Control && (Control == this || !ContainsControl(Control) || (!IsLoading() && !CanFocusWhenShown(Control))))
        throw rtl::EInvalidOperation("Cannot focus a disabled or invisible window");
    if (Parent()) {
        // an embedded form's focus belongs to the form that holds it
        FActiveControl = Control;
        if (TCustomForm* outer = GetParentForm(this); outer && outer != this && Control)
            outer->SetActiveControl(Control);
        return;
    }
    FActiveControl = Control;
    // An active form is on screen even when it still counts as being made (one made without
    // Create never finishes): the keyboard goes where the form's focus goes, or Tab would move
    // only the bookkeeping and the keys stay on the first control.
    if (FActive && (!IsLoading() || !Control || Control->CanFocus())) SetFocusedControl(Control);
}

void TCustomForm::FocusControl(TWinControl* Control) {
    if (Parent()) {
        if (TCustomForm* outer = GetParentForm(this); outer && outer != this) outer->FocusControl(Control);
        return;
    }
    bool wasActive = FActive;
    SetActiveControl(Control);
    if (!wasActive) SetFocus();
}

void TCustomForm::SelectFirst() {
    if (TWinControl* c = FindNextControl(nullptr, true, true, false)) c->SetFocus();
}

void TCustomForm::SetFocusedControl(TWinControl* Control) {
    if (Control == this) Control = nullptr;
    FActiveControl = Control;
    if (Control != FFocusedControl) {
        TWinControl* old = FFocusedControl;
        FFocusedControl = Control;
        // what both draw of the focus has changed (their own painting asks Focused())
        if (old && !old->InDestruction()) old->Invalidate();
        if (Control) Control->Invalidate();
        if (Screen && Screen->ActiveForm() == this) Screen->SetActiveControl(Control);
        // OnExit from the control that had the focus up to the container both share, then OnEnter
        // from below that container down to the new control.
        TWinControl* common = old;
        while (common && Control && !common->ContainsControl(Control)) common = common->Parent();
        if (!Control) common = this;
        for (TWinControl* c = old; c && c != common && c != this; c = c->Parent()) {
            if (c->InDestruction()) break;
            c->DoExit();
            if (FFocusedControl != Control) return;  // a handler moved the focus itself
        }
        std::vector<TWinControl*> entering;
        for (TWinControl* c = Control; c && c != common && c != this; c = c->Parent()) entering.push_back(c);
        for (auto it = entering.rbegin(); it != entering.rend(); ++it) {
            (*it)->DoEnter();
            if (FFocusedControl != Control) return;
        }
    }
    // a control of a scroll box that makes its widgets in sight only may have none yet
    if (Control && FActive && !Control->View()) Control->EnsureView();
    if (Control && FActive && Control->View() && !Control->View()->hasFocus()) {
        QWidget* target = Control->View();
        if (target->focusProxy()) target = target->focusProxy();
        target->setFocus(Qt::OtherFocusReason);
    }
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
    if (!Control) return;
    if (Removing) {
        if (FActiveControl && Control->ContainsControl(FActiveControl)) FActiveControl = nullptr;
        if (FFocusedControl && Control->ContainsControl(FFocusedControl)) {
            FFocusedControl = nullptr;
            if (Screen && Screen->ActiveControl() && Control->ContainsControl(Screen->ActiveControl()))
                Screen->SetActiveControl(nullptr);
        }
        return;
    }
    if (FActiveControl && Control->ContainsControl(FActiveControl)) {
        FActiveControl = nullptr;
        if (FActive) SetFocusedControl(nullptr);
    }
}

void TCustomForm::ControlRemoved(TControl* Control) {
    if (auto* w = dynamic_cast<TWinControl*>(Control)) DefocusControl(w, true);
    if (Screen && Screen->ActiveControl() == Control) Screen->SetActiveControl(nullptr);
}

void TCustomForm::Close() {
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = FFormStyle == fsMDIChild ? caMinimize : caHide;
    DoClose(action);
    if (action == caNone) return;
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
        case caHide: Hide(); break;
        case caMinimize: SetWindowState(wsMinimized); break;
        case caFree: Release(); break;
        default: break;
    }
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Release() {
    if (!Owner()) {
        // Someone else holds a form without an owner; it can only be put away.
        Hide();
        return;
    }
    if (FReleasing) return;
    FReleasing = true;
    Hide();
    PostMessage(Handle(), CM_RELEASE, 0, 0);
}

void TCustomForm::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
        case WM_CLOSE: Close(); break;
        case CM_RELEASE: FReleasing = false; Release(); break;
        default: TScrollingWinControl::DefaultHandler(Message); break;
    }
}

bool TCustomForm::DialogChar(char32_t Key) { return TScrollingWinControl::DialogChar(Key); }

bool TCustomForm::HandleDialogKey(Word Key, TShiftState Shift) {
    if (!(Shift & ssAlt)) {
        if (Key == VK_TAB && !(Shift & ssCtrl)) {
            SelectNext(FActiveControl, !(Shift & ssShift), true);
            return true;
        }
        if (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN) {
            if (FActiveControl && FActiveControl->Parent()) {
                FActiveControl->Parent()->SelectNext(FActiveControl, Key == VK_RIGHT || Key == VK_DOWN, false);
                return true;
            }
            return false;
        }
    }
    return TScrollingWinControl::HandleDialogKey(Key, Shift);
}

TModalResult TCustomForm::ShowModal() {
    if (FVisible || !Enabled() || FModal || Parent())
        throw rtl::EInvalidOperation("Cannot make a visible window modal");
    FModal = true;
    FModalResult = mrNone;
    if (Application) ++Application->FModalLevel;
    // the form active now lends the activation to this window until it closes
    static int lastCoverId = 0;
    const int coverId = ++lastCoverId;
    TCustomForm* covered = Screen ? Screen->ActiveForm() : nullptr;
    if (covered == this) covered = nullptr;
    if (covered) ModalCovers().push_back({covered, coverId});
    RunningModals().push_back(this);
    struct TEndModal {
        TCustomForm* F;
        int CoverId;
        ~TEndModal() {
            F->FModal = false;
            if (Application) --Application->FModalLevel;
            std::erase(RunningModals(), F);
            // windows it owned while it ran stay open on their own
            if (QWindow* own = F->FView ? F->FView->windowHandle() : nullptr)
                for (QWindow* w : QGuiApplication::topLevelWindows())
                    if (w != own && w->transientParent() == own && w->modality() == Qt::NonModal) w->setTransientParent(nullptr);
            std::erase_if(ModalCovers(), [&](const TModalCover& c) { return c.Id == CoverId; });
            if (F->FAboveOnTop) {
                F->FAboveOnTop = false;
                F->UpdateWindowFlags();
            }
            if (QWindow* own = F->FView ? F->FView->windowHandle() : nullptr) own->setTransientParent(nullptr);
        }
    } endModal{this, coverId};
    // Above the window it covers, as an owned window stays above its owner; a stay-on-top owner
    // lends it its place on top, or it would open beneath it.
    if (covered && covered->FView) {
        FAboveOnTop = covered->FFormStyle == fsStayOnTop || covered->FAboveOnTop;
        EnsureView();
        UpdateWindowFlags();
        if (FView) {
            FView->winId();
            if (QWindow* own = FView->windowHandle()) own->setTransientParent(covered->FView->windowHandle());
        }
    }
    rtl::TScopeExit hide([this] {
        if (FVisible) Hide();
    });
    Show();
    return RunModalLoop();
}

// The test's handler, when installed, stands in for the user; see Dialogs.cpp.
TModalHandler ActiveModalHandler();

TModalResult TCustomForm::RunModalLoop() {
    // A window opened while a key is being delivered (Space clicks a button when it comes up)
    // takes new keys from here on, and they go through the layer like any others: left at its
    // depth, Escape, Return and the accelerators would reach only the toolkit.
    struct TKeyDepth {
        int Saved = std::exchange(KeyDeliveryDepth(), 0);
        ~TKeyDepth() { KeyDeliveryDepth() = Saved; }
    } keyDepth;
    if (TModalHandler handler = ActiveModalHandler(); handler) {
        for (int round = 0;; ++round) {
            if (round == 100)
                throw rtl::EInvalidOperation("The modal handler did not close the window \"" + Caption() + "\"");
            TModalResult answer = handler(*this);
            if (FModalResult == mrNone) {
                if (answer == mrNone) FModalResult = mrCancel;  // closed by the window's close box
                else FModalResult = answer;
            }
            CloseModal();
            if (FModalResult != mrNone) break;
            if (!FVisible) {
                FModalResult = mrCancel;
                break;
            }
        }
        return FModalResult;
    }
    while (true) {
        Application->HandleMessage();
        if (Application->Terminated()) FModalResult = mrCancel;
        else if (FModalResult != mrNone) CloseModal();
        if (FModalResult != mrNone) break;
        if (!FVisible) {
            // hidden without an answer: the modal state ends as if cancelled
            FModalResult = mrCancel;
            break;
        }
    }
    return FModalResult;
}

void TCustomForm::CloseModal() {
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    switch (action) {
        case caNone: FModalResult = mrNone; break;
        case caFree: Release(); break;
        default: break;
    }
}

// --- application -------------------------------------------------------------------------------

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

namespace {

// Set once the process's exit handlers run: the toolkit's globals made after the layer's exit
// handler was registered are gone by then, and a widget's destructor reaches some of them.
bool ExitStarted = false;

// Windows whose deletion is posted go while the toolkit is whole; at exit they are dropped and
// go with the process.
void EndPendingDeletions() {
    if (ExitStarted) QCoreApplication::removePostedEvents(nullptr, QEvent::DeferredDelete);
    else QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

TApplication::~TApplication() {
    FreeOwned(this);
    if (QtApp()) {
        EndPendingDeletions();
        // The widget toolkit's own globals are gone by the time the globals' destructors run at
        // exit; its application object is left to the end of the process.
        (void)QtApp().release();
    }
    if (Application == this) Application = nullptr;
}

namespace {

// For a program that leaves without Finalize: the forms still go (their OnDestroy runs) before
// the globals' destructors. Qt's application object and the windows are left alone: some of Qt's
// own globals are made after this handler was registered (the pointer device, on the first mouse
// event; the graphics context's per-thread store, which a window's destructor asks) and are gone
// by now.
void TearDownAtExit() {
    ExitStarted = true;
    if (!QtApp()) return;
    if (Application) FreeOwned(Application);
    EndPendingDeletions();
}

}  // namespace

void TApplication::Initialize(int& argc, char** argv) {
    if (QCoreApplication::instance()) return;
    QtApp() = std::make_unique<TQtApplication>(argc, argv);
    std::atexit(TearDownAtExit);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    TFont standard;
    QApplication::setFont(ToQFont(standard));
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [](Qt::ApplicationState state) {
        if (Application) Guarded(Application, [&] { Application->SetActive(state == Qt::ApplicationActive); });
    });
    // calls that worker threads hand to the main thread wake the loop and run in it
    rtl::SetWakeMainThread([] { WakeMainThread(); });
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, [] {
            if (Application && InHandleMessage) Guarded(Application, [] { Application->Idle(); });
        });
    }
}

void TApplication::Initialize() { Initialize(DefaultArgc, DefaultArgv); }

void TApplication::Finalize() {
    FreeOwned(this);
    if (!QtApp()) return;
    EndPendingDeletions();
    QtApp().reset();
}

bool TApplication::Initialized() const { return QCoreApplication::instance() != nullptr; }

void TApplication::Run() {
    if (!Initialized()) Initialize();
    FRunning = true;
    if (FMainForm && !FTerminated) FMainForm->Show();
    while (!FTerminated) HandleMessage();
    FRunning = false;
}

void TApplication::Terminate() {
    FTerminated = true;
    PostMessage(0, WM_QUIT, 0, 0);  // wakes the loop
}

void TApplication::ProcessMessages() {
    if (!Initialized()) {
        RunSynchronizedCalls();
        DeliverPostedMessages();
        return;
    }
    for (int round = 0; round < 1000; ++round) {
        bool synchronized = RunSynchronizedCalls();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (DeliverPostedMessages() == 0 && !synchronized) break;
    }
}

void TApplication::HandleMessage() {
    if (!Initialized()) Initialize();
    bool was = InHandleMessage;
    InHandleMessage = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    InHandleMessage = was;
    RunSynchronizedCalls();
    DeliverPostedMessages();
}

void TApplication::Idle() {
    bool done = true;
    if (OnIdle) OnIdle(this, done);
    UpdateAllActionLists();  // actions keep up with the program while it waits
    if (!done) PostMessage(0, WM_NULL, 0, 0);  // keeps the loop from waiting
}

bool TApplication::FilterMessage(TMsg& Msg) {
    if (!OnMessage) return false;
    bool handled = false;
    OnMessage(Msg, handled);
    return handled;
}

void TApplication::HandleException(TObject* Sender) {
    std::exception_ptr error = std::current_exception();
    if (!error) return;
    try {
        try {
            std::rethrow_exception(error);
        } catch (const rtl::EAbort&) {
            return;  // the user has already been told
        } catch (const rtl::Exception& e) {
            if (OnException) OnException(Sender, e);
            else ShowException(e);
        } catch (const std::exception& e) {
            rtl::Exception wrapped(e.what());
            if (OnException) OnException(Sender, wrapped);
            else ShowException(wrapped);
        } catch (...) {
            rtl::Exception wrapped("Unknown exception");
            if (OnException) OnException(Sender, wrapped);
            else ShowException(wrapped);
        }
    } catch (const std::exception& e) {
        // the handler itself failed: nowhere left to show it but the console
        std::cerr << "Exception in the exception handler: " << e.what() << std::endl;
    } catch (...) {
        std::cerr << "Unknown exception in the exception handler" << std::endl;
    }
}

void TApplication::ShowException(const std::exception& E) {
    std::string message = E.what();
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    MessageBox(message, FTitle, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, UINT Flags) {
    return ui::MessageBox(Text, Caption, Flags);
}

void TApplication::SetTitle(const std::string& Value) { FTitle = Value; }

std::string TApplication::ExeName() const {
    if (Initialized()) return FromQ(QCoreApplication::applicationFilePath());
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

void TApplication::SetShowHint(bool Value) { FShowHint = Value; }

bool TApplication::HintFor(TControl* Control, const TPoint& CursorPos, THintInfo& Info) {
    if (!Control || !FShowHint || !Control->ShowHint()) return false;
    std::string hint = Control->Hint();
    if (const size_t bar = hint.find('|'); bar != std::string::npos) hint.erase(bar);
    if (hint.empty()) return false;
    Info = THintInfo{Control, CursorPos, hint, FHintHidePause};
    bool canShow = true;
    if (OnShowHint) OnShowHint(Info.HintStr, canShow, Info);
    return canShow && !Info.HintStr.empty();
}

void TApplication::BringToFront() {
    if (Screen && Screen->ActiveForm()) Screen->ActiveForm()->BringToFront();
    else if (FMainForm) FMainForm->BringToFront();
}

void TApplication::SetActive(bool Value) {
    if (Value == FActive) return;
    FActive = Value;
    if (Value) {
        if (OnActivate) OnActivate(this);
    } else {
        if (OnDeactivate) OnDeactivate(this);
    }
    CallActivationHooks(Value);
}

void TApplication::Notification(TComponent* AComponent, rtl::TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == rtl::opRemove && AComponent == FMainForm) FMainForm = nullptr;
}

// --- screen ------------------------------------------------------------------------------------

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}
TScreen::~TScreen() = default;

TCustomForm* TScreen::Forms(int Index) const {
    if (Index < 0 || Index >= FormCount()) throw rtl::EListError("Form index out of bounds (" + std::to_string(Index) + ")");
    return FForms[static_cast<size_t>(Index)];
}

void TScreen::AddForm(TCustomForm* Form) { FForms.push_back(Form); }

void TScreen::RemoveForm(TCustomForm* Form) {
    FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
    if (FActiveForm == Form) {
        FActiveForm = nullptr;
        FActiveControl = nullptr;
        if (OnActiveFormChange) OnActiveFormChange(this);
    }
}

void TScreen::SetActiveForm(TCustomForm* Form) {
    if (Form == FActiveForm) return;
    TCustomForm* old = FActiveForm;
    FActiveForm = Form;
    if (old) old->SetActive(false);
    if (Form) {
        auto it = std::find(FForms.begin(), FForms.end(), Form);
        if (it != FForms.end()) {
            FForms.erase(it);
            FForms.insert(FForms.begin(), Form);
        }
        SetActiveControl(Form->FFocusedControl);
        if (OnActiveFormChange) OnActiveFormChange(this);
        if (FActiveForm == Form) Form->SetActive(true);
    } else {
        SetActiveControl(nullptr);
        if (OnActiveFormChange) OnActiveFormChange(this);
    }
}

void TScreen::SetActiveControl(TWinControl* Control) {
    if (Control == FActiveControl) return;
    FActiveControl = Control;
    if (OnActiveControlChange) OnActiveControlChange(this);
}

void TScreen::SetCursor(TCursor Value) {
    if (Value == FCursor) return;
    TCursor old = FCursor;
    FCursor = Value;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (Value == crDefault) QApplication::restoreOverrideCursor();
    else if (old == crDefault) QApplication::setOverrideCursor(QCursor(CursorShapeOf(Value)));
    else QApplication::changeOverrideCursor(QCursor(CursorShapeOf(Value)));
}

TRect TScreen::WorkAreaRect() const {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = app->primaryScreen()) return FromQRect(s->availableGeometry());
    return Rect(0, 0, 1024, 768);
}

TRect TScreen::DesktopRect() const {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = app->primaryScreen()) return FromQRect(s->virtualGeometry());
    return Rect(0, 0, 1024, 768);
}

int TScreen::Width() const {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = app->primaryScreen()) return s->geometry().width();
    return 1024;
}

int TScreen::Height() const {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = app->primaryScreen()) return s->geometry().height();
    return 768;
}

rtl::TStrings* TScreen::Fonts() {
    if (!FFonts) {
        FFonts = std::make_unique<rtl::TStringList>();
        FFonts->SetSorted(true);
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            for (const QString& family : QFontDatabase::families()) FFonts->Add(FromQ(family));
    }
    return FFonts.get();
}

// The two globals: the screen first, so that it outlives the application's forms.
namespace {
TScreen TheScreen(nullptr);
TApplication TheApplication(nullptr);
}  // namespace

TScreen* Screen = &TheScreen;
TApplication* Application = &TheApplication;

}  // namespace ui
