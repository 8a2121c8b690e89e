// For the windows a component library shows with the toolkit itself (outside the program's
// layer): runs an action on the active modal window of a name once it is shown, and the lookups
// of its children by name. #include "support/ui/ModalWatch.h".
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTimer>

#include <functional>

namespace zelt::test {

class TModalWatch {
public:
    // Runs Action on the modal window named Name once it is the active one.
    void WhenShown(const char* Name, std::function<void(QDialog*)> Action) {
        Shown = false;
        auto* timer = new QTimer(qApp);
        timer->setInterval(5);
        const QString name(Name);
        QObject::connect(timer, &QTimer::timeout, [this, timer, Action, name] {
            auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!window || window->objectName() != name) return;
            timer->stop();
            timer->deleteLater();
            Shown = true;
            Action(window);
        });
        timer->start();
    }
    static void Click(QDialog* Window, const char* Name) {
        auto* button = Window->findChild<QAbstractButton*>(Name);
        ASSERT_NE(button, nullptr) << Name;
        button->click();
    }

    bool Shown = false;  // the last awaited window came
};

}  // namespace zelt::test
