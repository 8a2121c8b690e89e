/*
 * Turns a test's keys, clicks and menu choices into Qt events and calls on the widgets behind the
 * layer's controls, and reads back what menus and captions show. Most input goes straight to a
 * control's widget, while the InWindow helpers send to the form's QWindow and leave Qt to find the
 * receiver. sendEvent runs the handlers before it returns, so one event may destroy the receiver
 * of the next; QPointer guards notice that where a release follows a press. Forms without a widget
 * mostly give an empty or false answer rather than a failure.
 */
#include "support/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/QtBridge.h"

namespace ui::test {

namespace {

// A widget with a focus proxy hands its keyboard focus to the proxy, so the event must go there to
// reach what the user would type into. Null when the control has no widget.
QWidget* KeyTarget(TWinControl* Control) {
    QWidget* w = WidgetOf(Control);
    if (w && w->focusProxy()) w = w->focusProxy();
    return w;
}

// The character a key types when the test names none. Ctrl is tested before Alt: 'C' gives
// character 3 with ssCtrl, also with both held, and "c" with ssAlt alone; other keys type nothing
// with either held.
QString DefaultText(Word Key, TShiftState Shift) {
    if (Shift & (ssCtrl | ssAlt)) {
        if ((Shift & ssCtrl) && Key >= 'A' && Key <= 'Z') return QString(QChar(Key - 'A' + 1));
        if (Shift & ssAlt) {
            if (Key >= 'A' && Key <= 'Z') return QString(QChar(Key - 'A' + 'a'));
        }
        return QString();
    }
    // Letter keys carry upper-case codes, so 'A' without Shift becomes "a". Shift leaves a digit
    // as it is; a test that wants the symbol above it passes Text itself.
    if (Key >= 'A' && Key <= 'Z') return QString(QChar((Shift & ssShift) ? Key : Key - 'A' + 'a'));
    if (Key >= '0' && Key <= '9') return QString(QChar(Key));
    switch (Key) {
        case VK_SPACE: return QStringLiteral(" ");
        case VK_RETURN: return QStringLiteral("\r");
        case VK_ESCAPE: return QString(QChar(27));
        case VK_TAB: return QStringLiteral("\t");
        case VK_BACK: return QString(QChar(8));
        default: return QString();
    }
}

Qt::KeyboardModifiers ModifiersOf(TShiftState Shift) {
    Qt::KeyboardModifiers m;
    if (Shift & ssShift) m |= Qt::ShiftModifier;
    if (Shift & ssCtrl) m |= Qt::ControlModifier;
    if (Shift & ssAlt) m |= Qt::AltModifier;
    return m;
}

// Qt reports Shift+Tab as a key of its own, Key_Backtab, and code that moves the focus backwards
// looks for that one.
int QtKeyFor(Word Key, TShiftState Shift) {
    if (Key == VK_TAB && (Shift & ssShift)) return Qt::Key_Backtab;
    return QtKeyOf(Key);
}

// X and Y go in as a point of the control's client area and come out as the same point in the
// coordinates of the widget returned, so the two belong together.
QWidget* MouseTarget(TControl* Control, int& X, int& Y) {
    QWidget* view = WidgetOf(Control);
    QWidget* area = view;
    // A windowed control may keep its children in an inner container view; points then count from
    // that view's corner.
    if (auto* w = dynamic_cast<TWinControl*>(Control))
        if (QWidget* c = TLayerAccess::ContainerView(w)) area = c;
    // Centre in either coordinate replaces both, so a point must be given whole. A client area of
    // 200 by 40 gives (100, 20).
    if (X == Centre || Y == Centre) {
        TRect r = Control->ClientRect();
        X = r.Width() / 2;
        Y = r.Height() / 2;
    }
    // the deepest widget at the point receives it, as the user's click would
    QWidget* child = area->childAt(X, Y);
    // With no child at the point, the area itself is the target. For a child at (30, 10), a click
    // at (35, 12) reaches it as (5, 2).
    QWidget* target = child ? child : area;
    QPoint local = target->mapFrom(area, QPoint(X, Y));
    X = local.x();
    Y = local.y();
    return target;
}

Qt::MouseButton QtButton(TMouseButton Button) {
    switch (Button) {
        case mbRight: return Qt::RightButton;
        case mbMiddle: return Qt::MiddleButton;
        default: return Qt::LeftButton;
    }
}

// X and Y are copies, so MouseTarget may change them while the caller's point stays in control
// coordinates for its next event.
void SendMouse(TControl* Control, QEvent::Type Type, int X, int Y, TMouseButton Button, TShiftState Shift) {
    QWidget* target = MouseTarget(Control, X, Y);
    QPointF local(X, Y);
    QPointF global = target->mapToGlobal(local.toPoint());
    // Qt's convention: a move names no button of its own, and the button set of a release no
    // longer holds the one let go.
    Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : QtButton(Button);
    // the buttons held: the one pressed, and while moving those the shift state names
    Qt::MouseButtons buttons = Type == QEvent::MouseButtonRelease || Type == QEvent::MouseMove ? Qt::NoButton : button;
    if (Type == QEvent::MouseMove) {
        if (Shift & ssLeft) buttons |= Qt::LeftButton;
        if (Shift & ssRight) buttons |= Qt::RightButton;
        if (Shift & ssMiddle) buttons |= Qt::MiddleButton;
    }
    QMouseEvent event(Type, local, global, button, buttons, ModifiersOf(Shift));
    QApplication::sendEvent(target, &event);
}

}  // namespace

void KeyDown(TWinControl* Control, Word Key, TShiftState Shift, const std::string& Text) {
    // "\x01", the default, asks for the text that belongs to the key; "" sends a key press without
    // text, and anything else is sent as given.
    QString text = Text == "\x01" ? DefaultText(Key, Shift) : ToQ(Text);
    QKeyEvent event(QEvent::KeyPress, QtKeyFor(Key, Shift), ModifiersOf(Shift), text);
    QApplication::sendEvent(KeyTarget(Control), &event);
}

void KeyUp(TWinControl* Control, Word Key, TShiftState Shift) {
    QWidget* target = KeyTarget(Control);
    if (!target) return;  // the key closed the window
    QKeyEvent event(QEvent::KeyRelease, QtKeyFor(Key, Shift), ModifiersOf(Shift), QString());
    QApplication::sendEvent(target, &event);
}

void PressKey(TWinControl* Control, Word Key, TShiftState Shift, const std::string& Text) {
    // The target is fixed before the press, so the release goes to the same widget even when the
    // press moves the focus, and is left out when the press destroyed it.
    QPointer<QWidget> target = KeyTarget(Control);
    KeyDown(Control, Key, Shift, Text);
    if (!target) return;
    QKeyEvent event(QEvent::KeyRelease, QtKeyFor(Key, Shift), ModifiersOf(Shift), QString());
    QApplication::sendEvent(target, &event);
}

// Each handler records a failure, which does not stop the test, and then answers as a user who
// cancels would, so that the code waiting on the window goes on instead of hanging.
void FailOnUnansweredWindows() {
    SetUnattendedHandlers({
        [](TCustomForm& Form) {
            ADD_FAILURE() << "Unexpected modal window \"" << Form.Caption() << "\": " << FormText(Form);
            return mrCancel;
        },
        [](const TMessageBoxRequest& Request) {
            ADD_FAILURE() << "Unexpected message box \"" << Request.Caption << "\": " << Request.Text;
            // A box without a cancel button gets its first one, so Buttons must not be empty then.
            return Request.CancelButton != mrNone ? Request.CancelButton : Request.Buttons.front();
        },
        [](TPopupMenu& Menu, int, int) -> TMenuItem* {
            ADD_FAILURE() << "Unexpected popup menu " << Menu.Name();
            return nullptr;
        },
        [](TOpenDialog& Dialog) {
            ADD_FAILURE() << "Unexpected open dialog \"" << Dialog.Title() << "\"";
            return false;
        },
        [](TColorDialog&) {
            ADD_FAILURE() << "Unexpected colour dialog";
            return false;
        },
        [](TFontDialog& Dialog) {
            ADD_FAILURE() << "Unexpected font dialog on \"" << Dialog.Font()->Name() << "\"";
            return false;
        },
        [](TPrintDialog&) {
            ADD_FAILURE() << "Unexpected print dialog";
            return false;
        },
    });
}

TWinControl* KeyboardFocusControl() {
    // The focus may be on an inner widget that has no control of its own, so the search climbs the
    // parents to the nearest one that belongs to a windowed control.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* control = dynamic_cast<TWinControl*>(ControlOfWidget(w))) return control;
    return nullptr;
}

// Only the event is sent; which window Qt itself takes for active does not change.
void ReportWindowActivated(TCustomForm* Form) {
    QWidget* view = WidgetOf(Form);
    if (!view) return;
    QEvent event(QEvent::WindowActivate);
    QApplication::sendEvent(view, &event);
}

void PressKeyInWindow(TCustomForm* Form, Word Key, TShiftState Shift, const std::string& Text) {
    QWidget* view = WidgetOf(Form);
    // A widget has no window handle until its native window is created, so for a form never shown
    // the key goes nowhere, without a failure.
    QPointer<QWindow> window = view ? view->window()->windowHandle() : nullptr;
    if (!window) return;
    QString text = Text == "\x01" ? DefaultText(Key, Shift) : ToQ(Text);
    QKeyEvent press(QEvent::KeyPress, QtKeyFor(Key, Shift), ModifiersOf(Shift), text);
    QApplication::sendEvent(window, &press);
    if (!window) return;  // the key closed the window
    QKeyEvent release(QEvent::KeyRelease, QtKeyFor(Key, Shift), ModifiersOf(Shift), QString());
    QApplication::sendEvent(window, &release);
}

void TypeText(TWinControl* Control, const std::string& Text) {
    // Going by code points rather than UTF-16 units makes a character beyond 0xFFFF one key press
    // instead of two halves.
    for (uint c : ToQ(Text).toUcs4()) {
        // A code point too large for one QChar becomes the null character here, which is neither
        // letter nor digit, so its key stays 0.
        QChar ch = c < 0x10000 ? QChar(static_cast<char16_t>(c)) : QChar();
        Word key = 0;
        TShiftState shift = 0;
        // Only ASCII letters, digits and the blank have a key code. "A" is sent as key 'A' with
        // ssShift, "a" as key 'A' without it, and "!" as key 0 with only its text.
        if (ch.isLetter() && ch.unicode() < 128) {
            key = static_cast<Word>(ch.toUpper().unicode());
            if (ch.isUpper()) shift = ssShift;
        } else if (ch.isDigit() && ch.unicode() < 128) {
            key = static_cast<Word>(ch.unicode());
        } else if (c == ' ') {
            key = VK_SPACE;
        }
        char32_t u = static_cast<char32_t>(c);
        // The text is passed along each time, so characters with key 0 arrive as well.
        PressKey(Control, key, shift, FromQ(QString::fromUcs4(&u, 1)));
    }
}

void MouseDown(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift) {
    SendMouse(Control, QEvent::MouseButtonPress, X, Y, Button, Shift);
}

void MouseUp(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift) {
    SendMouse(Control, QEvent::MouseButtonRelease, X, Y, Button, Shift);
}

void MouseMove(TControl* Control, int X, int Y, TShiftState Shift) {
    // mbLeft only fills the parameter: SendMouse ignores the button for a move and takes the held
    // ones from Shift.
    SendMouse(Control, QEvent::MouseMove, X, Y, mbLeft, Shift);
}

// The release looks for its target afresh, so the control must outlive its own press, and a widget
// that the press put at the point receives the release.
void ClickMouse(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift) {
    MouseDown(Control, X, Y, Button, Shift);
    MouseUp(Control, X, Y, Button, Shift);
}

// Qt's own order for a double click is press, release, double click, release: the double-click
// event stands in for the second press.
void DoubleClickMouse(TControl* Control, int X, int Y) {
    ClickMouse(Control, X, Y);
    SendMouse(Control, QEvent::MouseButtonDblClick, X, Y, mbLeft, 0);
    MouseUp(Control, X, Y);
}

namespace {

void ClickInWindowAs(TCustomForm* Form, int X, int Y, bool FromWindowSystem) {
    QWidget* view = WidgetOf(Form);
    QPointer<QWindow> window = view ? view->window()->windowHandle() : nullptr;
    if (!window) return;
    // A QWindow takes positions from the corner of the top-level window, so the point is shifted
    // by the view's place in it; nothing changes when the view is the window itself.
    const QPointF at = view->mapTo(view->window(), QPoint(X, Y));
    const QPointF global = view->mapToGlobal(QPoint(X, Y));
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    if (FromWindowSystem) QSpontaneKeyEvent::setSpontaneous(&press);
    QApplication::sendEvent(window, &press);
    // The press may have closed the form and destroyed its window.
    if (!window) return;
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    if (FromWindowSystem) QSpontaneKeyEvent::setSpontaneous(&release);
    QApplication::sendEvent(window, &release);
}

}  // namespace

void ClickInWindow(TCustomForm* Form, int X, int Y) { ClickInWindowAs(Form, X, Y, false); }

void WindowSystemClick(TCustomForm* Form, int X, int Y) { ClickInWindowAs(Form, X, Y, true); }

void ContextMenu(TControl* Control, int X, int Y) {
    // After this X and Y count from the target's corner, as both the event's position and the
    // mapping to the screen below need.
    QWidget* target = MouseTarget(Control, X, Y);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(X, Y), target->mapToGlobal(QPoint(X, Y)));
    QApplication::sendEvent(target, &event);
}

// The condition is tested before the clock, so one that already holds answers true without running
// any event, and one that comes true in the last pass still counts. A timeout of 0 tests it once.
bool WaitFor(const std::function<bool()>& Condition, int TimeoutMs) {
    QDeadlineTimer deadline(TimeoutMs);
    while (!Condition()) {
        if (deadline.hasExpired()) return false;
        // wake at the deadline at the latest, so that a wait for nothing ends
        QTimer wake;
        wake.setSingleShot(true);
        // At least 1 ms, as the time may run out between the check above and this line.
        wake.start(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        // Sleeps until an event comes instead of spinning; the layer's own messages then get their
        // turn before the condition is tested again.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        Application->ProcessMessages();
    }
    return true;
}

namespace {

// The search goes through all levels below the form's widget and takes the first bar found; null
// without a widget or a bar.
QMenuBar* MenuBarOf(TCustomForm* Form) {
    QWidget* view = WidgetOf(Form);
    return view ? view->findChild<QMenuBar*>() : nullptr;
}

}  // namespace

// Looks only at the items directly in the menu, not in its submenus, and does not open it. True
// means that the item was found and triggered, whatever its handler did.
bool ChooseInMenuBar(TCustomForm* Form, const std::string& Title, const std::string& Caption) {
    QMenuBar* bar = MenuBarOf(Form);
    if (!bar) return false;
    for (QAction* top : bar->actions()) {
        if (!top->menu() || FromQ(top->text()) != Title) continue;
        for (QAction* action : top->menu()->actions()) {
            // An action's text may carry its shortcut after a tab: "&Open\tCtrl+O" is compared as
            // "&Open".
            if (FromQ(action->text().section(QLatin1Char('\t'), 0, 0)) != Caption) continue;
            action->trigger();
            // Leaves at once, since the item's handler may have rebuilt the bar whose actions the
            // loops walk.
            return true;
        }
    }
    return false;
}

std::vector<std::pair<std::string, bool>> OpenSubMenuInMenuBar(TCustomForm* Form, const std::string& Title,
                                                               const std::string& Caption) {
    Application->ProcessMessages();  // the bar is built a moment after its menu changes
    std::vector<std::pair<std::string, bool>> items;
    QMenuBar* bar = MenuBarOf(Form);
    if (!bar) return items;
    for (QAction* top : bar->actions()) {
        if (!top->menu() || FromQ(top->text()) != Title) continue;
        QPointer<QMenu> menu = top->menu();
        // popup returns at once where exec would wait for the user. It also emits aboutToShow, so
        // the actions are read only afterwards, when handlers of the opening have set them.
        menu->popup(bar->mapToGlobal(QPoint(0, bar->height())));
        for (QAction* action : menu->actions()) {
            if (!action->menu() || FromQ(action->text()) != Caption) continue;
            QPointer<QMenu> sub = action->menu();
            sub->popup(menu->mapToGlobal(QPoint(menu->width(), 0)));
            for (QAction* item : sub->actions())
                if (!item->isSeparator())
                    items.emplace_back(FromQ(item->text().section(QLatin1Char('\t'), 0, 0)), item->isEnabled());
            // The inner menu is hidden before the outer one; the guards skip a menu deleted in the
            // meantime.
            if (sub) sub->hide();
            break;
        }
        if (menu) menu->hide();
        break;
    }
    return items;
}

std::vector<std::pair<std::string, bool>> OpenMenuInMenuBar(TCustomForm* Form, const std::string& Title) {
    Application->ProcessMessages();  // the bar is built a moment after its menu changes
    std::vector<std::pair<std::string, bool>> items;
    QMenuBar* bar = MenuBarOf(Form);
    if (!bar) return items;
    for (QAction* top : bar->actions()) {
        if (!top->menu() || FromQ(top->text()) != Title) continue;
        QPointer<QMenu> menu = top->menu();
        // Opened before it is read, for the same reason as in OpenSubMenuInMenuBar; the check that
        // follows covers a menu that its own opening handler replaced.
        menu->popup(bar->mapToGlobal(QPoint(0, bar->height())));
        if (menu)
            for (QAction* item : menu->actions())
                if (!item->isSeparator())
                    items.emplace_back(FromQ(item->text().section(QLatin1Char('\t'), 0, 0)), item->isEnabled());
        if (menu) menu->hide();
        break;
    }
    return items;
}

void UserSetsWindowState(TCustomForm* Form, TWindowState State) {
    QWidget* view = WidgetOf(Form);
    if (!view) return;
    // setWindowState replaces the whole state, so maximizing a minimized form also ends the
    // minimizing. Any state other than the two named restores the window.
    view->setWindowState(State == wsMaximized   ? Qt::WindowMaximized
                         : State == wsMinimized ? Qt::WindowMinimized
                                                : Qt::WindowNoState);
}

bool WaitUntilOnScreen(TCustomForm* Form, int TimeoutMs) {
    QWidget* view = WidgetOf(Form);
    if (!view) return false;
    // The handle is asked for anew on each pass because it may not exist yet. The view is held as
    // a plain pointer, so the form must live until the wait ends.
    return WaitFor([view] { return view->windowHandle() && view->windowHandle()->isExposed(); }, TimeoutMs);
}

// Reads the bar as it stands, without letting pending messages run first, so a rebuild still
// waiting does not show. Titles keep their '&'.
std::vector<std::string> MenuBarTitles(TCustomForm* Form) {
    std::vector<std::string> titles;
    if (QMenuBar* bar = MenuBarOf(Form))
        for (QAction* action : bar->actions()) titles.push_back(FromQ(action->text()));
    return titles;
}

int MenuBarMenuCount(TCustomForm* Form) {
    QMenuBar* bar = MenuBarOf(Form);
    // Only menus whose parent is the bar itself count; a form without a bar gives 0.
    return bar ? static_cast<int>(bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size()) : 0;
}

// Null, "" and "offscreen" all give Start itself; "xcb" below /tmp/run gives /tmp/run/xcb.
std::filesystem::path DisplayFolder(const std::filesystem::path& Start, const char* Platform) {
    const std::string platform = Platform ? Platform : "";
    return platform.empty() || platform == "offscreen" ? Start : Start / platform;
}

const std::filesystem::path& StartFolder() {
    // Fixed at the first call, which must therefore come before the current folder changes;
    // EnterDisplayFolder sees to that by asking for it first.
    static const std::filesystem::path start = std::filesystem::current_path();
    return start;
}

void EnterDisplayFolder(const char* Platform) {
    // Built from the starting folder, not the current one, so a second call does not nest xcb/xcb.
    const std::filesystem::path folder = DisplayFolder(StartFolder(), Platform);
    if (folder == StartFolder()) return;
    // A folder that exists already is fine. Both calls throw on failure, so files do not end up in
    // the wrong folder unnoticed.
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
}

bool SaveScreenshot(TCustomForm* Form, const std::string& FileName) {
    QWidget* view = WidgetOf(Form);
    if (!view) return false;
    // A form never shown may not have its style applied yet, and the picture would differ without
    // this. A relative FileName is taken from the current folder, which EnterDisplayFolder may
    // have set.
    view->ensurePolished();
    QPixmap pixmap = view->grab();
    return pixmap.save(ToQ(FileName), "PNG");
}

namespace {

// The letter after the caption's mark ("&&" is a plain ampersand), or 0.
char AcceleratorOf(const std::string& Caption) {
    // The bound i + 1 < size ignores a lone '&' at the end and copes with an empty caption. "Save
    // && E&xit" skips the pair and gives 'X'.
    for (size_t i = 0; i + 1 < Caption.size(); ++i) {
        if (Caption[i] != '&') continue;
        if (Caption[i + 1] == '&') {
            ++i;
            continue;
        }
        // toupper is undefined for negative values, which a plain char may hold for bytes of
        // non-ASCII text, hence the cast. Only the first mark counts.
        return static_cast<char>(std::toupper(static_cast<unsigned char>(Caption[i + 1])));
    }
    return 0;
}

void CollectAccelerators(TControl* Control, std::map<char, std::vector<std::string>>& Letters) {
    // A hidden control takes everything inside it out of the search, as none of it can be reached.
    if (!Control->Visible()) return;
    auto add = [&](const std::string& Caption) {
        if (char letter = AcceleratorOf(Caption)) Letters[letter].push_back(Caption);
    };
    if (auto* group = dynamic_cast<TCustomRadioGroup*>(Control)) {
        for (int i = 0; i < group->Items()->Count(); ++i) add(group->Items()->Strings(i));
        // Going on to the child controls would count each item a second time.
        return;  // its buttons are its items
    }
    if (auto* label = dynamic_cast<TCustomLabel*>(Control)) {
        // Without ShowAccelChar the '&' is ordinary text and marks no letter.
        if (label->ShowAccelChar()) add(label->Caption());
    } else if (auto* text = dynamic_cast<TCustomStaticText*>(Control)) {
        if (text->ShowAccelChar()) add(text->Caption());
    } else if (dynamic_cast<TButtonControl*>(Control) || dynamic_cast<TSpeedButton*>(Control)) {
        add(Control->Caption());
    }
    // Any windowed control may hold others, so the search goes down whatever was collected above.
    if (auto* parent = dynamic_cast<TWinControl*>(Control))
        for (int i = 0; i < parent->ControlCount(); ++i) CollectAccelerators(parent->Controls(i), Letters);
}

}  // namespace

std::map<char, std::vector<std::string>> Accelerators(TWinControl* Root) {
    std::map<char, std::vector<std::string>> letters;
    // Starts at Root's children: its own caption and visibility do not matter, so a form can be
    // examined before it is shown.
    for (int i = 0; i < Root->ControlCount(); ++i) CollectAccelerators(Root->Controls(i), letters);
    return letters;
}

std::vector<std::string> SharedAccelerators(TWinControl* Root) {
    std::vector<std::string> shared;
    // The map is ordered, so the lines come sorted by letter. Equal captions on two controls count
    // as two: a pair of "&OK" buttons gives "O: &OK, &OK".
    for (const auto& [letter, captions] : Accelerators(Root)) {
        if (captions.size() < 2) continue;
        std::string line = std::string(1, letter) + ":";
        for (size_t i = 0; i < captions.size(); ++i) line += (i ? ", " : " ") + captions[i];
        shared.push_back(line);
    }
    return shared;
}

}  // namespace ui::test
