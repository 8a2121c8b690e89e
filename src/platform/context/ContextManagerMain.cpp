// The context manager program: serves the user's shared clinical context on the session bus. The
// bus starts it when a program first joins; it ends once no program has been joined for a while,
// or when the bus goes.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QTimer>

#include <cstdio>

#include "platform/context/DBusContext.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    rtl::TContextManager manager;
    rtl::TContextManagerService service(manager);
    if (!service.Register()) {
        std::fprintf(stderr, "zelt-context-manager: the session bus cannot be reached or a manager runs already\n");
        return 1;
    }
    constexpr int CheckEveryMs = 1000;
    constexpr int IdleChecks = 30;
    int idle = 0;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (!QDBusConnection::sessionBus().isConnected()) QCoreApplication::exit(0);
        idle = service.ParticipantCount() == 0 ? idle + 1 : 0;
        if (idle >= IdleChecks) QCoreApplication::exit(0);
    });
    check.start(CheckEveryMs);
    return app.exec();
}
