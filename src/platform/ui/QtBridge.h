// Private to the layer and the platform units that must reach a control's widget (printing,
// accessibility, the UI test support): text, colour and font conversions, the map from widgets to
// controls, the widget that paints a control, and guarded calls from Qt into the layer.
// Program code never includes this header.
#pragma once

#include <QColor>
#include <QImage>
#include <QEvent>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <exception>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

class QPainter;
class QMimeData;

namespace ui {

inline QString ToQ(const std::string& S) { return QString::fromUtf8(S.data(), static_cast<int>(S.size())); }
inline std::string FromQ(const QString& S) { return S.toUtf8().toStdString(); }
QColor ToQColor(TColor Color);
QFont ToQFont(const TFont& Font);
// A scroll message's step (SB_TOP, SB_LINEDOWN ...) on a scrolling view's vertical bar; Position is
// the thumb's for SB_THUMBPOSITION and SB_THUMBTRACK. Other views do not scroll.
void ScrollView(QWidget* View, int Code, int Position);
inline QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }
inline TRect FromQRect(const QRect& R) { return Bounds(R.x(), R.y(), R.width(), R.height()); }
// The resource path of a named picture or animation compiled into the program.
inline QString ResourcePath(const std::string& ResName) { return QStringLiteral(":/zelt/") + ToQ(ResName); }
// The pixels behind a TGraphic.
struct TImageData {
    QImage Image;
};

// Characters (code points) of text and UTF-16 positions of the same text; the UTF-8 side of
// the count is rtl::Utf8Length and rtl::Utf8Offset.
// While a drop or the selection's middle-click paste is handed to a control as WM_PASTE, the
// clipboard's readers see that data in place of the clipboard's (nullptr: the clipboard again).
void SetPasteSource(const QMimeData* Source);
const QMimeData* PasteSource();

int CharsToUtf16(const QString& S, int Chars);
int Utf16ToChars(const QString& S, int Units);

// Which control a widget (or one of the widgets inside it) shows; nullptr for none.
// The control and its parents up to its form are shown and enabled: it may take the focus once the
// form is on screen (tab order and a hidden form's active control ask this).
bool CanFocusWhenShown(const TWinControl* Control);

TControl* ControlOfWidget(const QObject* Object);
void RegisterView(QWidget* View, TControl* Control);
void UnregisterView(QWidget* View);
void UnregisterViewsOf(const TControl* Control);
// The widget of a control, made if needed (for platform units and tests).
QWidget* WidgetOf(TControl* Control);

// Runs a call from Qt into the layer; what it raises goes to Application->HandleException, since
// no exception may cross Qt's event loop.
template <typename F>
void Guarded(TObject* Sender, F&& f) {
    try {
        f();
    } catch (...) {
        if (Application) Application->HandleException(Sender);
    }
}

// The widget of a control that paints itself: graphic controls, panels, forms' client areas.
class TPaintView : public QWidget {
public:
    TPaintView(TControl* Control, QWidget* Parent);
    TControl* Control() const { return FControl; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    TControl* FControl;
};

// Reaches the protected parts of the controls from the widget code.
struct TLayerAccess {
    static void Paint(TControl* Control, QPainter& Painter, const QRect& Area);
    static void MouseDown(TControl* C, TMouseButton B, TShiftState S, int X, int Y) { C->MouseDown(B, S, X, Y); }
    static void MouseUp(TControl* C, TMouseButton B, TShiftState S, int X, int Y) { C->MouseUp(B, S, X, Y); }
    static void MouseMove(TControl* C, TShiftState S, int X, int Y) { C->MouseMove(S, X, Y); }
    static void DblClick(TControl* C) { C->DblClick(); }
    // Being freed: a form from the moment its OnDestroy starts.
    static bool InDestruction(const TControl* C) {
        const auto* form = dynamic_cast<const TCustomForm*>(C);
        return C->InDestruction() || (form && form->FDestroyDone);
    }
    static bool& Clicked(TControl* C) { return C->FClicked; }
    static bool DoKeyDown(TWinControl* C, Word& Key, TShiftState S) { return C->DoKeyDown(Key, S); }
    static bool DoKeyPress(TWinControl* C, char32_t& Key) { return C->DoKeyPress(Key); }
    static bool DoKeyUp(TWinControl* C, Word& Key, TShiftState S) { return C->DoKeyUp(Key, S); }
    static bool DialogChar(TWinControl* C, char32_t Key) { return C->DialogChar(Key); }
    static bool HandleDialogKey(TWinControl* C, Word Key, TShiftState S) { return C->HandleDialogKey(Key, S); }
    static void SetFocusedControl(TCustomForm* F, TWinControl* C) { F->SetFocusedControl(C); }
    // The window system reports a form active (the layer may ask again for one it activated since).
    static void FormActivated(TCustomForm* F);
    // A mouse button pressed in any window: the user's choice of window wins over the layer's own.
    static void UserPressedMouse();
    static void FormCloseRequested(TCustomForm* F) { F->Close(); }
    static void FormViewResized(TCustomForm* F, int ClientW, int ClientH);
    static void FormViewMoved(TCustomForm* F, int X, int Y);
    // The window system changed the window's state (the user's title bar or system menu).
    static void FormViewStateChanged(TCustomForm* F);
    static void SendPendingSysCommand(TCustomForm* F);
    static void ApplicationActivated(bool Active) { Application->SetActive(Active); }
    static QWidget* ContainerView(TWinControl* C) { return C->ContainerView(); }
    static TPoint ClientOffsetInView(TWinControl* C) { return C->ClientOffsetInView(); }
    static void EnsureView(TControl* C) { C->EnsureView(); }
    static QWidget* MenuBarView(TCustomForm* F) { return F->FMenuBarView; }
};

// The handle table: a new number for a control's window, never used again once released.
HWND AllocateHandle(TWinControl* Control);
void ReleaseHandle(HWND Handle);

class TMainMenu;
// Fills a form's menu bar from its main menu.
void BuildMenuBar(QWidget* MenuBar, TMainMenu* Menu);
QWidget* CreateMenuBar(QWidget* Parent);
// Opens the menu-bar item whose accelerator is Key; true when there was one.
bool OpenMenuAccelerator(QWidget* MenuBar, TMainMenu* Menu, char32_t Key);
Qt::CursorShape CursorShapeOf(TCursor Cursor);

// Menu shortcuts: the popup menus of Target and its parents, then the form's main menu; true when
// an item took the shortcut.
bool DispatchShortCut(TControl* Target, TShortCut ShortCut);
// Whether Key is the accelerator of Caption ("&Save" has S), ignoring case.
bool IsAccel(char32_t Key, const std::string& Caption);

// The custom event type that carries posted messages and wakes the loop for worker threads.
QEvent::Type PostedMessageEvent();
// Routes input and window events to the layer; true when the layer consumed the event. The
// application object calls it for every event before Qt delivers it.
bool RouteEvent(QObject* Receiver, QEvent* Event);
// How deep Qt is in delivering a key event the layer let through.
int& KeyDeliveryDepth();
// What the layer does after Qt delivered an event: mouse events, focus, activation.
void AfterEvent(QObject* Receiver, QEvent* Event);
// Marks a widget whose presses leave the keyboard focus where it is, as the platform's scroll
// bars do: Qt would give it to the nearest parent that takes the focus on a click.
void KeepFocusWhenPressed(QWidget* Widget);
// While the application object delivers a mouse button of the window system, the widgets that
// Qt's focus on a click would give the focus to take none when the press is on a widget so
// marked, or on a form's bare area (a panel, a label, the form itself): there the platform
// leaves the focus on the control that has it.
class TPressFocusHold {
public:
    TPressFocusHold(QObject* Receiver, QEvent* Event);
    ~TPressFocusHold();
    TPressFocusHold(const TPressFocusHold&) = delete;
    TPressFocusHold& operator=(const TPressFocusHold&) = delete;

private:
    struct THeld {
        QPointer<QWidget> Widget;  // the event may destroy it (a press that closes its window)
        Qt::FocusPolicy Policy;
    };
    std::vector<THeld> FHeld;
};
// Wakes the main thread's loop (from any thread) to run the calls worker threads handed over.
void WakeMainThread();
// Runs the calls handed to the main thread by worker threads; answers whether there were any.
bool RunSynchronizedCalls();
// Delivers the posted messages waiting now; answers how many.
int DeliverPostedMessages();
// Key codes of the platform for Qt keys, and back.
Word VirtualKeyOf(int QtKey, Qt::KeyboardModifiers Modifiers);
int QtKeyOf(Word VirtualKey);
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons = Qt::NoButton);

}  // namespace ui
