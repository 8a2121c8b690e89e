// The main window and the vitals library: the library counts as an active component while its
// view is open, and the session's time-out closes the view, frees the library and the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <filesystem>

#include "../frame/MainWindowFixture.h"
#include "chart/uInit.h"
#include "chart/uTimerClock.h"
#include "encounter/fVitals.h"
#include "encounter/uVitals.h"
#include "frame/fFrame.h"
#include "platform/extension/ComponentLoader.h"
#include "session/uCore.h"
#include "support/ScratchFolder.h"

namespace zelt::test {

// Selecting the vitals opens a modal view and does not return until it closes, so the checks made
// while it is open run from a timer. That timer also moves the clock past the time-out, which has
// to end the view, the library and the window in turn.
TEST_F(MainWindow, ATimeOutWithTheVitalsViewOpenClosesItAndThenTheWindow) {
    FHost.DataStore().LoadFixture("demo_encounter");
    TScratchFolder components("zelt-components");
    std::filesystem::copy_file(ZELT_VITALS_LIBRARY, components / VitalsDLLName);
    std::filesystem::permissions(components / VitalsDLLName, std::filesystem::perms(0644));
    rtl::SetSharedComponentsFolder(components.String());
    TTestTimerClock clock;
    Start("tallis12;maren.1201", "100010", "610");
    EXPECT_FALSE(FFrame->DLLActive());
    // the countdown runs out with no one there
    ui::TModalHandlerScope countdown([&](ui::TCustomForm& Form) {
        // Steps the test clock by one second until the countdown form closes itself. The bound of
        // 600000 ms of test time ends the loop if it does not.
        const uint64_t shownAt = clock.Now();
        while (Form.ModalResult() == ui::mrNone && clock.Now() - shownAt < 600000) clock.Advance(1000);
        return Form.ModalResult();
    });
    bool activeWhileOpen = false, refused = false, shown = false;
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    // Looks every 5 ms for the view as the active modal window. The timer is stopped before the
    // clock is advanced, so the block cannot run a second time, and deleteLater is used because
    // its own signal is being handled.
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!window || window->objectName() != "VitalsViewWindow") return;
        timer->stop();
        timer->deleteLater();
        shown = true;
        activeWhileOpen = FFrame->DLLActive();
        std::string reason;
        refused = !FFrame->AllowContextChangeAll(reason) && reason == "COM_OBJECT_ACTIVE";
        // DTIME is in seconds and the clock in milliseconds; one second is added to be past the
        // limit. A DTIME of 300 would give 301000.
        clock.Advance(static_cast<uint64_t>(User->DTIME()) * 1000 + 1000);
    });
    timer->start();
    SelectVitals("Pulse");
    rtl::SetSharedComponentsFolder("");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(activeWhileOpen);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(VitalsDLLHandle());
    EXPECT_FALSE(FFrame->DLLActive());
    EXPECT_TRUE(TimedOut());
    EXPECT_TRUE(ui::test::WaitFor([&] { return !FFrame->Visible(); }, 3000));
    ResetTimeoutState();
}

}  // namespace zelt::test
