// Another program of the same user listening to the chart's events on the session bus: prints
// "READY" once it listens, then one line per message (name|window|text), and ends after --count
// messages, or with exit code 2 when they have not all come within --wait milliseconds.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/broadcast/Broadcast.h"

class TListener : public QObject {
    Q_OBJECT
public:
    explicit TListener(int Count) : FLeft(Count) {}

public slots:
    void Message(const QString& Name, qlonglong Window, const QString& Text) {
        std::printf("%s|%lld|%s\n", Name.toUtf8().constData(), Window, Text.toUtf8().constData());
        std::fflush(stdout);
        if (--FLeft <= 0) QCoreApplication::exit(0);
    }

private:
    int FLeft;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int count = 1;
    int waitMs = 30000;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--count") == 0) count = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--wait") == 0) waitMs = std::atoi(argv[++i]);
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "no session bus\n");
        return 1;
    }
    TListener listener(count);
    if (!bus.connect(QString(), rtl::BroadcastObjectPath, rtl::BroadcastInterface,
                     rtl::BroadcastSignal, &listener, SLOT(Message(QString, qlonglong, QString)))) {
        std::fprintf(stderr, "cannot listen\n");
        return 1;
    }
    // a call answered by the bus after the match rule was added: from now on nothing is missed
    bus.interface()->isServiceRegistered("org.freedesktop.DBus");
    std::printf("READY\n");
    std::fflush(stdout);
    QTimer::singleShot(waitMs, [] { QCoreApplication::exit(2); });
    return app.exec();
}

#include "EventListener.moc"
