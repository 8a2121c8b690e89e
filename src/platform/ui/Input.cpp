// Input routing: every key, mouse, focus and activation event reaches the layer before (or just
// after) Qt handles it, so that events come in the class library's order and with its rules.
#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>

#include <vector>

#include "platform/ui/Dialogs.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/InputHooks.h"
#include "platform/ui/Menus.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StdCtrls.h"

namespace ui {

namespace {


// Translates Qt input into virtual keys, shift states and window messages and runs the controls'
// handlers around Qt's own processing. RouteEvent acts before Qt: a true result means the event is
// used up, false lets the widget have it. AfterEvent acts once Qt is done and raises the mouse
// handlers and the form's focus changes. Key presses take the longest path, through hooks, message
// filter, shortcuts, dialog keys and the control's handlers, and may end in a replacement event.
// KeyDeliveryDepth marks such deliveries so that they are not routed again, and TPressFocusHold
// keeps certain clicks from moving the focus.
struct TKeyMap {
    int Qt;
    Word Vk;
};

const TKeyMap KeyMap[] = {
    {Qt::Key_Backspace, VK_BACK},   {Qt::Key_Tab, VK_TAB},          {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},      {Qt::Key_Return, VK_RETURN},    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},      {Qt::Key_Control, VK_CONTROL},  {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},      {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},      {Qt::Key_PageUp, VK_PRIOR},     {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},          {Qt::Key_Home, VK_HOME},        {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},            {Qt::Key_Right, VK_RIGHT},      {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Select, VK_SELECT},    {Qt::Key_Print, VK_SNAPSHOT},   {Qt::Key_Execute, VK_EXECUTE},
    {Qt::Key_Insert, VK_INSERT},    {Qt::Key_Delete, VK_DELETE},    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Meta, VK_LWIN},        {Qt::Key_Menu, VK_APPS},        {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL}, {Qt::Key_Semicolon, VK_OEM_1}, {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},   {Qt::Key_Plus, VK_OEM_PLUS},    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},   {Qt::Key_Minus, VK_OEM_MINUS},  {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Greater, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},   {Qt::Key_QuoteLeft, VK_OEM_3},  {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4}, {Qt::Key_BraceLeft, VK_OEM_4}, {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},        {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7}, {Qt::Key_QuoteDbl, VK_OEM_7},
};

// Shifted digits on the usual layout come back to their digit keys.
const char ShiftedDigits[] = ")!@#$%^&*(";

// A modifier pressed by itself is never looked up as a shortcut; RouteKeyPress uses this test to
// skip the lookup.
bool IsModifierKey(Word Key) {
    return Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU || Key == VK_CAPITAL ||
           Key == VK_LWIN || Key == VK_RWIN || Key == VK_NUMLOCK;
}

// A control that is not a TWinControl cannot take keys, so the search climbs to the nearest parent
// that is one. Null means the receiver belongs to no such control.
TWinControl* WindowedControlOf(QObject* Receiver) {
    TControl* c = ControlOfWidget(Receiver);
    while (c && !dynamic_cast<TWinControl*>(c)) c = c->Parent();
    return static_cast<TWinControl*>(c);
}

HWND HandleOf(TControl* Control) {
    TControl* c = Control;
    while (c && !dynamic_cast<TWinControl*>(c)) c = c->Parent();
    auto* w = static_cast<TWinControl*>(c);
    // Asks HandleAllocated first, so that building a message does not call Handle() on a control
    // that has none yet; the message then carries 0.
    return w && w->HandleAllocated() ? w->Handle() : 0;
}

// The control is still there after a handler ran (it may have freed the form).
bool StillThere(const QPointer<QObject>& Receiver, TControl* Control) {
    // QPointer turns null when the widget is destroyed. The second test catches a widget that
    // lives on but now belongs to another control or to none.
    return Receiver && ControlOfWidget(Receiver.data()) == Control;
}

// Takes the three modifiers from the event itself, which also corrects a state left over from a
// press or release that never came through here.
void SyncModifiers(Qt::KeyboardModifiers Modifiers) {
    SetKeyState(VK_SHIFT, Modifiers & Qt::ShiftModifier);
    SetKeyState(VK_CONTROL, Modifiers & Qt::ControlModifier);
    SetKeyState(VK_MENU, Modifiers & Qt::AltModifier);
}

void SendKeyText(QWidget* Target, QKeyEvent* Original, int Key, const QString& Text) {
    QKeyEvent replacement(QEvent::KeyPress, Key, Original->modifiers(), Text, Original->isAutoRepeat());
    // While the depth is above 0, RouteEvent lets key events pass straight to the widget. Without
    // it the replacement would run the key handlers again, and a handler that changes every
    // character would never end.
    ++KeyDeliveryDepth();
    QCoreApplication::sendEvent(Target, &replacement);
    --KeyDeliveryDepth();
}

// As on the platform, the focus is drawn once the user moves it by the keyboard in a window.
void ShowFocusCues(QWidget* Receiver, Word Key) {
    if (Key != VK_TAB && Key != VK_LEFT && Key != VK_RIGHT && Key != VK_UP && Key != VK_DOWN && Key != VK_MENU)
        return;
    QWidget* window = Receiver->window();
    // The attribute stays set once the cues are on, so later arrow keys do not repaint the whole
    // window.
    if (window->testAttribute(Qt::WA_KeyboardFocusChange)) return;
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    window->update();
}

// The focused button is the one Return presses and is drawn as the default; with the focus
// elsewhere the default button is.
void ShowActiveButton(QWidget* Window) {
    // Sets the flag on each button of the window, false as well as true, so the mark leaves the
    // old button when it moves to the new one.
    for (auto* view : Window->findChildren<QPushButton*>())
        if (auto* button = dynamic_cast<TCustomButton*>(ControlOfWidget(view))) view->setDefault(button->Active());
}

// Where a menu asked for by the keyboard opens: at the current row of a list or tree, at the
// text caret of a box, else in the middle of the control.
QPoint KeyboardMenuPoint(QWidget* Widget) {
    if (auto* view = qobject_cast<QAbstractItemView*>(Widget)) {
        // visualRect answers in viewport coordinates, so the row is compared with the viewport's
        // area and then mapped to the widget. A current row that is scrolled out of sight falls
        // through to the caret or the centre.
        const QRect row = view->visualRect(view->currentIndex());
        if (row.isValid() && view->viewport()->rect().intersects(row))
            return view->viewport()->mapTo(Widget, row.center());
    }
    const QRect caret = Widget->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (caret.isValid() && Widget->rect().contains(caret.center())) return caret.center();
    return Widget->rect().center();
}

// Shift+F10 asks for the control's menu as the menu key does.
void OpenKeyboardContextMenu(QWidget* Widget) {
    const QPoint at = KeyboardMenuPoint(Widget);
    // The event carries both the local and the global point; the ContextMenu branch of RouteEvent
    // places the menu by the global one.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, Widget->mapToGlobal(at));
    QApplication::sendEvent(Widget, &event);
}

// Each stage may use up the key, and any handler may free the control or its form, so StillThere
// follows the calls before control is touched again. A vanished control counts as handled, because
// Qt must not go on with a dead receiver.
bool RouteKeyPress(QWidget* Receiver, QKeyEvent* Event) {
    TWinControl* control = WindowedControlOf(Receiver);
    if (!control) return false;
    QPointer<QObject> guard(Receiver);
    // May be a control without a window of its own, and so differ from control. StillThere needs
    // this one, since it is what ControlOfWidget gives for the receiver.
    TControl* registered = ControlOfWidget(Receiver);
    TCustomForm* form = GetParentForm(control);
    const Word vk = VirtualKeyOf(Event->key(), Event->modifiers());
    const TShiftState shift = ShiftStateOf(Event->modifiers());
    SyncModifiers(Event->modifiers());
    // Follows SyncModifiers so that a modifier key being pressed counts as down even if the
    // event's flags do not include it yet.
    if (vk) SetKeyState(vk, true);
    ShowFocusCues(Receiver, vk);

    // A key held with Alt goes out as a system key message, as on the platform. The filter sees
    // the key before shortcuts and handlers do, and also when vk is 0.
    TMsg msg{HandleOf(control), (shift & ssAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, 0};
    if (Application->FilterMessage(msg)) return true;
    if (!StillThere(guard, registered)) return true;

    if (vk && !IsModifierKey(vk)) {
        bool taken = false;
        // Shortcuts run before the key-down handler, so a key that is taken here never reaches
        // OnKeyDown or the dialog keys.
        Guarded(control, [&] { taken = DispatchShortCut(control, ShortCut(vk, shift)); });
        if (taken || !StillThere(guard, registered)) return true;
    }

    // Read once, before the key-down handler. The stages below go by this answer even if the
    // handler changes what the control wants.
    const unsigned code = control->DialogCode();
    // True when the control leaves the key to the form. With only dlgcWantReturn set, Return stays
    // in the control while Escape, Tab and the arrows still go to the form.
    auto isDialogKey = [code](Word Key) {
        switch (Key) {
            case VK_TAB: return !(code & (dlgcWantTab | dlgcWantAllKeys));
            case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: return !(code & dlgcWantArrows);
            case VK_RETURN: case VK_EXECUTE: return !(code & (dlgcWantAllKeys | dlgcWantReturn));
            case VK_ESCAPE: case VK_CANCEL: return !(code & dlgcWantAllKeys);
            default: return false;
        }
    };
    // Enter and Escape that the control does not want go to the form's default and cancel
    // buttons before its key-down, as on the platform, unless it asks to see them first.
    auto isButtonKey = [](Word Key) {
        return Key == VK_RETURN || Key == VK_EXECUTE || Key == VK_ESCAPE || Key == VK_CANCEL;
    };
    const bool buttonsFirst = !(code & dlgcKeyDownFirst);
    // Only Return, Execute, Escape and Cancel get this early turn. Tab and the arrows wait until
    // the control's key-down handler has seen them.
    if (form && buttonsFirst && isButtonKey(vk) && isDialogKey(vk)) {
        bool handled = false;
        Guarded(form, [&] { handled = TLayerAccess::HandleDialogKey(form, vk, shift); });
        if (handled || !StillThere(guard, registered)) return true;
    }

    // Handed to the handler by reference, so it may be replaced. The untouched vk is kept to tell
    // later whether that happened.
    Word key = vk;
    bool keyConsumed = false;
    // A key without a virtual code has no key-down, but the text it types still reaches DoKeyPress
    // below.
    if (vk) {
        Guarded(control, [&] { keyConsumed = TLayerAccess::DoKeyDown(control, key, shift); });
        if (!StillThere(guard, registered)) return true;
    }

    // Tests key rather than vk, so a key-down handler can prevent the menu by using up or changing
    // F10. The exact comparison leaves out combinations such as Ctrl+Shift+F10.
    if (!keyConsumed && key == VK_F10 && shift == ssShift) {
        OpenKeyboardContextMenu(Receiver);
        return true;
    }

    // Tab and the arrows move the focus where the control leaves them, and the buttons take the
    // Enter and Escape its key-down left.
    if (!keyConsumed && form && !(buttonsFirst && isButtonKey(key)) && isDialogKey(key)) {
        // Reached by Tab and the arrows, and by Enter and Escape only when the control asked to
        // see them first; otherwise the form has already had its chance at those two.
        bool handled = false;
        Guarded(form, [&] { handled = TLayerAccess::HandleDialogKey(form, key, shift); });
        if (handled || !StillThere(guard, registered)) return true;
    }

    const QString text = Event->text();
    // Reads a whole code point, so a character stored as a surrogate pair counts as one. Keys
    // without text, such as the arrows, give 0 and skip both text branches.
    const char32_t typed = text.isEmpty() ? 0 : static_cast<char32_t>(text.toUcs4().value(0));
    // Alt with a letter never becomes a key-press character: whatever the accelerators leave goes
    // back to Qt, unless the key-down handler used the key.
    if (typed && (shift & ssAlt) && !(shift & ssCtrl)) {
        // Alt+letter: the accelerators of the form's controls, then those of its menu bar
        bool handled = false;
        if (form) Guarded(form, [&] { handled = TLayerAccess::DialogChar(form, typed); });
        if (!handled && form && form->Menu())
            handled = OpenMenuAccelerator(TLayerAccess::MenuBarView(form), form->Menu(), typed);
        return handled || keyConsumed;
    }
    if (typed && !(shift & ssAlt)) {
        // Characters below 32, such as the 13 of Return, are control codes and cannot be
        // accelerators. A control with dlgcWantChars gets its letters without this search.
        if (typed >= 32 && !(code & dlgcWantChars) && form) {
            // a letter alone works as an accelerator where the focus takes no text
            bool handled = false;
            Guarded(form, [&] { handled = TLayerAccess::DialogChar(form, typed); });
            if (handled || !StillThere(guard, registered)) return true;
        }
        char32_t ch = typed;
        bool charConsumed = false;
        // The handler receives ch by reference and can swap the character or use it up; the cases
        // below sort out which it did.
        Guarded(control, [&] { charConsumed = TLayerAccess::DoKeyPress(control, ch); });
        if (!StillThere(guard, registered)) return true;
        if (charConsumed) return true;
        // If the handler turned "a" into "A", the original event still holds "a". It is stopped
        // and a new one with "A" goes to the widget. After a consumed key-down the key code is
        // withheld too, so that only the text has an effect.
        if (ch != typed) {
            SendKeyText(Receiver, Event, keyConsumed ? Qt::Key_unknown : Event->key(),
                        QString::fromUcs4(reinterpret_cast<const char32_t*>(&ch), 1));
            return true;
        }
        // Nothing is sent on for a code below 32: a Return that the key-down handler used up must
        // not act a second time through its character.
        if (keyConsumed) {
            // the key did its work in the handler, but its character still arrives
            if (ch >= 32) SendKeyText(Receiver, Event, Qt::Key_unknown, text);
            return true;
        }
        // Neither handler changed anything, so the widget gets the original event.
        return false;
    }
    if (keyConsumed) return true;
    // The key-down handler chose another key for one that types no text. If Up became Down, the
    // widget gets a Key_Down press in place of the original.
    if (key != vk && key) {
        SendKeyText(Receiver, Event, QtKeyOf(key), QString());
        return true;
    }
    return false;
}

bool RouteKeyRelease(QWidget* Receiver, QKeyEvent* Event) {
    TWinControl* control = WindowedControlOf(Receiver);
    SyncModifiers(Event->modifiers());
    const Word vk = VirtualKeyOf(Event->key(), Event->modifiers());
    // Must follow SyncModifiers: if the event's flags still include the modifier being released,
    // that call has just marked it as down.
    if (vk) SetKeyState(vk, false);
    if (Event->key() == Qt::Key_Shift) SetKeyState(VK_SHIFT, false);
    if (Event->key() == Qt::Key_Control) SetKeyState(VK_CONTROL, false);
    if (Event->key() == Qt::Key_Alt) SetKeyState(VK_MENU, false);
    // The key state is brought up to date before this exit, so a release outside the program's
    // controls does not leave a key looking pressed.
    if (!control) return false;
    const TShiftState shift = ShiftStateOf(Event->modifiers());
    TMsg msg{HandleOf(control), (shift & ssAlt) ? WM_SYSKEYUP : WM_KEYUP, vk, 0};
    if (Application->FilterMessage(msg)) return true;
    // The filter also sees keys without a virtual code, but the key-up handler does not.
    if (!vk) return false;
    Word key = vk;
    bool consumed = false;
    Guarded(control, [&] { consumed = TLayerAccess::DoKeyUp(control, key, shift); });
    return consumed;
}

// Buttons other than right and middle count as left; MouseMessage and VkOfButton fall back in the
// same way, so the three agree.
TMouseButton ButtonOf(Qt::MouseButton Button) {
    switch (Button) {
        case Qt::RightButton: return mbRight;
        case Qt::MiddleButton: return mbMiddle;
        default: return mbLeft;
    }
}

UINT MouseMessage(QEvent::Type Type, Qt::MouseButton Button) {
    // The platform numbers down, up and double-click in a row for each button: WM_RBUTTONDOWN is
    // 0x204, so release gives 0x205 and double-click 0x206.
    int base = Button == Qt::RightButton ? WM_RBUTTONDOWN : Button == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    switch (Type) {
        case QEvent::MouseButtonPress: return static_cast<UINT>(base);
        case QEvent::MouseButtonRelease: return static_cast<UINT>(base + 1);
        case QEvent::MouseButtonDblClick: return static_cast<UINT>(base + 2);
        default: return WM_MOUSEMOVE;
    }
}

// The point in the control's client coordinates.
QPoint ClientPoint(TControl* Control, QMouseEvent* Event) {
    QWidget* area = nullptr;
    // A windowed control may keep its children and client area in an inner widget, whose origin
    // can differ from that of its outer view, so that one is preferred.
    if (auto* w = dynamic_cast<TWinControl*>(Control)) area = TLayerAccess::ContainerView(w);
    if (!area) area = Control->View();
    if (!area) return Event->position().toPoint();
    // Goes through global coordinates because the event may have arrived at another widget of the
    // control, with an origin of its own. Only a control without any view uses the event's local
    // position.
    return area->mapFromGlobal(Event->globalPosition().toPoint());
}

int VkOfButton(Qt::MouseButton Button) {
    return Button == Qt::RightButton ? VK_RBUTTON : Button == Qt::MiddleButton ? VK_MBUTTON : VK_LBUTTON;
}

void CallKeyHooksFor(QKeyEvent* Event, bool Down) {
    Word vk = VirtualKeyOf(Event->key(), Event->modifiers());
    // 0 means no virtual code, and the hooks are not called for such a key.
    if (!vk) return;
    CallKeyboardHooks(vk, Down, Event->modifiers() & Qt::AltModifier);
}

}  // namespace

int& KeyDeliveryDepth() {
    // One counter shared by every caller. A count, unlike a flag, stays right when one delivery
    // leads to another inside it.
    static int depth = 0;
    return depth;
}

// Answers 0 for a key without a virtual code, which callers must test for. The checks run from the
// special to the general, so their order matters.
Word VirtualKeyOf(int QtKey, Qt::KeyboardModifiers Modifiers) {
    // Qt uses the same key code for a keypad digit and a main one and tells them apart by this
    // modifier: 5 gives VK_NUMPAD5 with it and '5' without. Keypad keys not listed here, such as
    // Enter, go on to the table.
    if (Modifiers & Qt::KeypadModifier) {
        if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9) return static_cast<Word>(VK_NUMPAD0 + (QtKey - Qt::Key_0));
        switch (QtKey) {
            case Qt::Key_Asterisk: return VK_MULTIPLY;
            case Qt::Key_Plus: return VK_ADD;
            case Qt::Key_Minus: return VK_SUBTRACT;
            case Qt::Key_Period: case Qt::Key_Comma: return VK_DECIMAL;
            case Qt::Key_Slash: return VK_DIVIDE;
            default: break;
        }
    }
    if (QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z) return static_cast<Word>('A' + (QtKey - Qt::Key_A));
    if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9) return static_cast<Word>('0' + (QtKey - Qt::Key_0));
    if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F24) return static_cast<Word>(VK_F1 + (QtKey - Qt::Key_F1));
    // The position in the string is the digit: "*" stands at 8 and gives '8'. The keypad's "*"
    // never gets here, as it has already returned VK_MULTIPLY.
    for (int i = 0; i < 10; ++i)
        if (QtKey == ShiftedDigits[i]) return static_cast<Word>('0' + i);
    // Both characters of a punctuation key lead to one code: semicolon and colon each give
    // VK_OEM_1.
    for (const auto& k : KeyMap)
        if (k.Qt == QtKey) return k.Vk;
    if (QtKey >= 0xC0 && QtKey <= 0xDE && QtKey != 0xD7) {
        // Latin-1 letters typed on other layouts: their capital as the code
        return 0;
    }
    return 0;
}

// Not an exact inverse of VirtualKeyOf: VK_NUMPAD5 comes back as plain Key_5, and codes without an
// entry, such as VK_ADD, give Key_unknown.
int QtKeyOf(Word VirtualKey) {
    if (VirtualKey >= 'A' && VirtualKey <= 'Z') return Qt::Key_A + (VirtualKey - 'A');
    if (VirtualKey >= '0' && VirtualKey <= '9') return Qt::Key_0 + (VirtualKey - '0');
    if (VirtualKey >= VK_F1 && VirtualKey <= VK_F24) return Qt::Key_F1 + (VirtualKey - VK_F1);
    if (VirtualKey >= VK_NUMPAD0 && VirtualKey <= VK_NUMPAD9) return Qt::Key_0 + (VirtualKey - VK_NUMPAD0);
    // The first match wins, so the table's order counts: VK_TAB gives Key_Tab rather than
    // Key_Backtab, and VK_RETURN gives Key_Return rather than Key_Enter.
    for (const auto& k : KeyMap)
        if (k.Vk == VirtualKey) return k.Qt;
    return Qt::Key_unknown;
}

// Builds a bit set from both arguments: Shift held with the left button down gives ssShift |
// ssLeft.
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
    TShiftState s = 0;
    if (Modifiers & Qt::ShiftModifier) s |= ssShift;
    if (Modifiers & Qt::ControlModifier) s |= ssCtrl;
    if (Modifiers & Qt::AltModifier) s |= ssAlt;
    if (Buttons & Qt::LeftButton) s |= ssLeft;
    if (Buttons & Qt::RightButton) s |= ssRight;
    if (Buttons & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

namespace {

// Name of the dynamic property through which KeepFocusWhenPressed marks a widget and
// TPressFocusHold recognises it.
const char* const KeepsFocusProperty = "zeltKeepsFocusWhenPressed";

// Whether Qt's focus on a click would give the widget the focus (its focus proxy's policy too).
bool TakesClickFocus(const QWidget* Widget) {
    // A proxy may have a proxy of its own, so the chain is followed to the widget that would
    // really receive the focus.
    const QWidget* target = Widget;
    while (target->focusProxy()) target = target->focusProxy();
    return Widget->isEnabled() && (Widget->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus &&
           (target->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus;
}

// A form's own widget, which takes the focus only for the form's sake (a form without controls).
bool IsFormView(QWidget* Widget) {
    // The comparison with WidgetOf rules out other widgets that also lead back to the form.
    auto* form = dynamic_cast<TCustomForm*>(ControlOfWidget(Widget));
    return form && WidgetOf(form) == Widget;
}

}  // namespace

void KeepFocusWhenPressed(QWidget* Widget) { Widget->setProperty(KeepsFocusProperty, true); }

// Takes the click focus away from the widgets that should not gain it, for as long as this object
// lives. It therefore has to exist while Qt handles the press and be destroyed afterwards.
TPressFocusHold::TPressFocusHold(QObject* Receiver, QEvent* Event) {
    const QEvent::Type type = Event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return;
    // Qt gives the focus for a click only for the window system's events
    if (!Event->spontaneous() || !Receiver->isWidgetType()) return;
    auto* widget = static_cast<QWidget*>(Receiver);
    QWidget* focused = QApplication::focusWidget();
    // With no focus in the pressed window there is nothing to protect, and the click may move the
    // focus as usual.
    if (!focused || focused->window() != widget->window()) return;
    const bool keeps = widget->property(KeepsFocusProperty).toBool();
    // Qt walks up from the widget pressed to the first that takes the focus on a click; a form's
    // own widget there, or any for a widget that keeps the focus, would take it from the control
    // that has it
    std::vector<QWidget*> takers;
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        // From the focused widget upwards a click cannot take the focus from another control, so
        // the walk ends here.
        if (w->hasFocus()) break;
        if (TakesClickFocus(w)) {
            // An ordinary widget that takes the focus on a click should get it. Returning here
            // leaves every policy as it was.
            if (!keeps && !IsFormView(w)) return;
            takers.push_back(w);
        }
        if (w->isWindow()) break;
    }
    // Policies change only after the whole walk, so the early return above never leaves some of
    // them altered. Each old value is stored before it is replaced.
    for (QWidget* w : takers) {
        FHeld.push_back({w, w->focusPolicy()});
        w->setFocusPolicy(Qt::NoFocus);
    }
}

TPressFocusHold::~TPressFocusHold() {
    // A widget may be gone by now, since the press could have run handlers, so its pointer is
    // tested before the policy is put back.
    for (auto& held : FHeld)
        if (held.Widget) held.Widget->setFocusPolicy(held.Policy);
}

bool RouteEvent(QObject* Receiver, QEvent* Event) {
    if (!Application) return false;
    switch (Event->type()) {
        case QEvent::ShortcutOverride:
            // keys reach the layer as key presses; Qt's own shortcuts do not jump the queue
            if (!KeyDeliveryDepth() && WindowedControlOf(Receiver)) {
                // Accepting the override makes Qt send the key as an ordinary KeyPress instead of
                // firing a shortcut of its own. RouteKeyPress can then run DispatchShortCut at its
                // proper place.
                Event->accept();
                return true;
            }
            return false;
        case QEvent::KeyPress:
            // a widget passing a key on to a widget inside it is not routed a second time
            if (KeyDeliveryDepth() || !Receiver->isWidgetType()) return false;
            // Hooks come first and see the key whether or not the receiver belongs to a control.
            CallKeyHooksFor(static_cast<QKeyEvent*>(Event), true);
            return RouteKeyPress(static_cast<QWidget*>(Receiver), static_cast<QKeyEvent*>(Event));
        case QEvent::KeyRelease:
            if (KeyDeliveryDepth() || !Receiver->isWidgetType()) return false;
            CallKeyHooksFor(static_cast<QKeyEvent*>(Event), false);
            return RouteKeyRelease(static_cast<QWidget*>(Receiver), static_cast<QKeyEvent*>(Event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            if (!Receiver->isWidgetType()) return false;
            if (Event->type() == QEvent::MouseButtonPress) TLayerAccess::UserPressedMouse();
            auto* e = static_cast<QMouseEvent*>(Event);
            const QPoint global = e->globalPosition().toPoint();
            CallMouseHooks(MouseMessage(Event->type(), e->button()), TPoint{global.x(), global.y()});
            TControl* control = ControlOfWidget(Receiver);
            // Called before the null test, so these hooks also learn of presses outside the
            // program's controls, with a null control.
            CallMouseTargetHooks(MouseMessage(Event->type(), e->button()), control);
            if (!control) return false;
            SetKeyState(VkOfButton(e->button()), Event->type() != QEvent::MouseButtonRelease);
            QPoint p = ClientPoint(control, e);
            // Packs the client point as the platform does, x in the low 16 bits and y in the high
            // ones: (10, 20) becomes 20 * 65536 + 10 = 1310730. The masks keep a negative x from
            // spilling into y.
            TMsg msg{HandleOf(control), MouseMessage(Event->type(), e->button()), 0,
                     static_cast<LPARAM>((p.x() & 0xFFFF) | ((p.y() & 0xFFFF) << 16))};
            return Application->FilterMessage(msg);
        }
        case QEvent::Wheel: {
            if (!Receiver->isWidgetType()) return false;
            const QPoint global = static_cast<QWheelEvent*>(Event)->globalPosition().toPoint();
            CallMouseHooks(WM_MOUSEWHEEL, TPoint{global.x(), global.y()});
            // the application may take a wheel message away; its window is 0 outside the program's controls
            auto* wheel = static_cast<QWheelEvent*>(Event);
            // The wheel distance goes into the high word, so a turn of 120 gives 0x780000. Unlike
            // the button messages, the position here is in screen coordinates.
            TMsg msg{HandleOf(ControlOfWidget(Receiver)), WM_MOUSEWHEEL,
                     static_cast<WPARAM>(static_cast<std::uint16_t>(wheel->angleDelta().y()) << 16),
                     static_cast<LPARAM>((global.x() & 0xFFFF) | ((global.y() & 0xFFFF) << 16))};
            return Application && Application->FilterMessage(msg);
        }
        case QEvent::ToolTip: {
            // the application's hint handler may change the text and how long it stays
            TControl* control = ControlOfWidget(Receiver);
            // a control without a hint of its own leaves the event to the widgets around it
            if (!control || !Receiver->isWidgetType() || static_cast<QWidget*>(Receiver)->toolTip().isEmpty())
                return false;
            auto* help = static_cast<QHelpEvent*>(Event);
            THintInfo info;
            bool show = false;
            Guarded(control, [&] {
                show = Application->HintFor(control, TPoint{help->globalX(), help->globalY()}, info);
            });
            // A HideTimeout of 0 or less becomes -1, which leaves the duration to Qt. The event is
            // used up either way, so Qt does not show the widget's plain tip after a refusal.
            if (show)
                QToolTip::showText(help->globalPos(), ToQ(info.HintStr), static_cast<QWidget*>(Receiver), QRect(),
                                   info.HideTimeout > 0 ? info.HideTimeout : -1);
            else
                QToolTip::hideText();
            return true;
        }
        case QEvent::ContextMenu: {
            TControl* control = ControlOfWidget(Receiver);
            // Looks outwards from the control that was hit. The first enabled one whose handler
            // takes the request, or that has an automatic menu, ends the search; disabled ones are
            // passed over.
            for (TControl* c = control; c; c = c->Parent()) {
                if (c->OnContextPopup && c->Enabled()) {
                    // the control may choose or clear its menu for the place, or open none
                    auto* e = static_cast<QContextMenuEvent*>(Event);
                    bool handled = false;
                    // The handler expects the place in its own control's coordinates, which differ
                    // at each step outwards, so the point is mapped again for each parent.
                    const QPoint at = c->View() ? c->View()->mapFromGlobal(e->globalPos()) : e->pos();
                    const TPoint local{at.x(), at.y()};
                    Guarded(c, [&] { c->OnContextPopup(c, local, handled); });
                    if (handled) return true;
                }
                // Read after the handler has run, so a menu that it assigned or cleared just now
                // takes effect at once.
                TPopupMenu* menu = c->PopupMenu();
                if (!menu || !menu->AutoPopup() || !c->Enabled()) continue;
                auto* e = static_cast<QContextMenuEvent*>(Event);
                // Set before the menu opens, so that its handlers can tell which control it was
                // opened for.
                menu->SetPopupComponent(c);
                Guarded(menu, [&] { menu->Popup(e->globalPos().x(), e->globalPos().y()); });
                return true;
            }
            return false;
        }
        default:
            return false;
    }
}

// Runs after the widget has handled the event, so the handlers find its state already changed.
// Events not listed are ignored.
void AfterEvent(QObject* Receiver, QEvent* Event) {
    if (!Application) return;
    switch (Event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            if (!Receiver->isWidgetType()) return;
            TControl* control = ControlOfWidget(Receiver);
            if (!control || !control->Enabled()) return;
            auto* e = static_cast<QMouseEvent*>(Event);
            QPoint p = ClientPoint(control, e);
            // Takes the modifiers and the buttons still held; on a release, Qt no longer lists the
            // button that was let go.
            TShiftState shift = ShiftStateOf(e->modifiers(), e->buttons());
            QPointer<QObject> guard(Receiver);
            // a drag between controls follows the pointer wherever the events go
            const QPoint global = e->globalPosition().toPoint();
            // The drag code hears of left presses, moves and left releases before the control's
            // own handlers do. A drop may free the control, hence the check that follows.
            Guarded(control, [&] {
                if (Event->type() == QEvent::MouseButtonPress && e->button() == Qt::LeftButton)
                    DragPointerPressed(control, TPoint{global.x(), global.y()});
                else if (Event->type() == QEvent::MouseMove)
                    DragPointerMoved(control, TPoint{global.x(), global.y()}, shift);
                else if (Event->type() == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton)
                    DragPointerReleased(control, TPoint{global.x(), global.y()});
            });
            if (!StillThere(guard, control)) return;
            Guarded(control, [&] {
                switch (Event->type()) {
                    case QEvent::MouseButtonPress:
                        // Remembers that the left press began on this control; the release turns
                        // into a click only if this is set.
                        if (e->button() == Qt::LeftButton) TLayerAccess::Clicked(control) = true;
                        // Adds the pressed button to shift explicitly, so the handler finds it
                        // there whatever buttons() reports.
                        TLayerAccess::MouseDown(control, ButtonOf(e->button()), shift | ShiftStateOf({}, e->button()), p.x(), p.y());
                        break;
                    case QEvent::MouseButtonDblClick:
                        // Clicked is not set here, so after a double-click the second release
                        // raises no further Click: the order is down, click, up, down,
                        // double-click, up.
                        TLayerAccess::MouseDown(control, ButtonOf(e->button()), shift | ssDouble, p.x(), p.y());
                        if (StillThere(guard, control) && e->button() == Qt::LeftButton &&
                            (control->ControlStyle() & csDoubleClicks))
                            TLayerAccess::DblClick(control);
                        break;
                    case QEvent::MouseButtonRelease: {
                        // The flag is read and then cleared before Click runs, so one press gives
                        // at most one click, even if the handler starts another event loop.
                        bool clicked = e->button() == Qt::LeftButton && TLayerAccess::Clicked(control);
                        if (e->button() == Qt::LeftButton) TLayerAccess::Clicked(control) = false;
                        // A press that is dragged off the control and released outside its client
                        // area gives no click, though MouseUp still follows.
                        if (clicked && (control->ControlStyle() & csClickEvents) &&
                            PtInRect(control->ClientRect(), TPoint{p.x(), p.y()}))
                            control->Click();
                        // Click comes before MouseUp and may close or free the form, so the
                        // control is checked again.
                        if (StillThere(guard, control))
                            TLayerAccess::MouseUp(control, ButtonOf(e->button()), shift, p.x(), p.y());
                        break;
                    }
                    default:
                        TLayerAccess::MouseMove(control, shift, p.x(), p.y());
                        break;
                }
            });
            return;
        }
        case QEvent::FocusIn: {
            TWinControl* control = WindowedControlOf(Receiver);
            if (!control) return;
            TCustomForm* form = GetParentForm(control);
            if (!form) return;
            // The form is made active before its focused control changes. A control that is
            // already the active one is left alone, so a focus change that began in the form is
            // not reported back to it.
            Guarded(control, [&] {
                TLayerAccess::FormActivated(form);
                if (control != form && form->ActiveControl() != control && control->CanFocus())
                    TLayerAccess::SetFocusedControl(form, control);
            });
            // Moves the default mark to the button that Return would now press.
            if (Receiver->isWidgetType()) ShowActiveButton(static_cast<QWidget*>(Receiver)->window());
            return;
        }
        case QEvent::WindowActivate: {
            auto* form = dynamic_cast<TCustomForm*>(ControlOfWidget(Receiver));
            // Only the form's own view counts; other widgets that lead back to the form do not
            // activate it.
            if (form && Receiver == form->View()) Guarded(form, [&] { TLayerAccess::FormActivated(form); });
            return;
        }
        default:
            return;
    }
}

}  // namespace ui
