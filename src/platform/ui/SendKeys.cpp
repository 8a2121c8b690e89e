#include "platform/ui/SendKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

namespace ui {

namespace {

std::uintptr_t uExtraInfo = 0;

int QtKeyOf(Word Key, TShiftState Shift) {
    if (Key == VK_TAB) return (Shift & ssShift) ? Qt::Key_Backtab : Qt::Key_Tab;
    if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return Key;
    return 0;
}

Qt::KeyboardModifiers ModifiersOf(TShiftState Shift) {
    Qt::KeyboardModifiers m = Qt::NoModifier;
    if (Shift & ssShift) m |= Qt::ShiftModifier;
    if (Shift & ssCtrl) m |= Qt::ControlModifier;
    if (Shift & ssAlt) m |= Qt::AltModifier;
    return m;
}

}  // namespace

bool SendKeyPressAndRelease(Word Key, TShiftState Shift, std::uintptr_t ExtraInfo) {
    QPointer<QWindow> window = QGuiApplication::focusWindow();
    const int qtKey = QtKeyOf(Key, Shift);
    if (!window || qtKey == 0) return false;
    const std::uintptr_t before = uExtraInfo;
    uExtraInfo = ExtraInfo;
    const QString text = Key == VK_TAB ? QStringLiteral("\t") : QString(QChar(Key));
    QKeyEvent press(QEvent::KeyPress, qtKey, ModifiersOf(Shift), text);
    QApplication::sendEvent(window, &press);
    if (window) {
        QKeyEvent release(QEvent::KeyRelease, qtKey, ModifiersOf(Shift), QString());
        QApplication::sendEvent(window, &release);
    }
    uExtraInfo = before;
    return true;
}

std::uintptr_t GetMessageExtraInfo() { return uExtraInfo; }

}  // namespace ui
