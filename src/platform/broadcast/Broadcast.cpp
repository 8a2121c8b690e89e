// Registered messages on the session bus.
#include "platform/broadcast/Broadcast.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/rtl/SysUtils.h"

namespace rtl {

namespace {

// A message's number is this base plus its index in Names(), so the third name registered gets
// 0xC002.
constexpr unsigned FirstMessage = 0xC000;

class TSessionBusTransport : public IBroadcastTransport {
public:
    bool Available() override {
        // the bus connection needs the toolkit's application object
        if (!QCoreApplication::instance()) return false;
        return QDBusConnection::sessionBus().isConnected();
    }

    bool Send(const std::string& Name, int64_t Window, const std::string& Text,
              unsigned TimeoutMs) override {
        if (!Available()) return false;
        QDBusConnection bus = QDBusConnection::sessionBus();
        QDBusMessage signal = QDBusMessage::createSignal(BroadcastObjectPath, BroadcastInterface,
                                                         BroadcastSignal);
        // Receivers read the arguments by position, so name, window and text must keep this order.
        // The cast sends the window as a 64-bit D-Bus integer.
        signal << QString::fromStdString(Name) << static_cast<qlonglong>(Window)
               << QString::fromUtf8(Text.data(), static_cast<int>(Text.size()));
        if (!bus.send(signal)) return false;
        // The bus handles one connection's messages in order: its answer to a call made after the
        // signal means the signal has left the program, so one sent just before exit is not lost.
        QDBusMessage ping = QDBusMessage::createMethodCall(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Peer", "Ping");
        QDBusMessage reply = bus.call(ping, QDBus::Block, static_cast<int>(TimeoutMs));
        // An error answer or a timeout comes back as another message type, so both give false even
        // though the signal was already handed over.
        return reply.type() == QDBusMessage::ReplyMessage;
    }
};

TSessionBusTransport SessionBus;
// Null stands for SessionBus, so BroadcastTransport() has something to return before a transport
// is set.
std::atomic<IBroadcastTransport*> Current{nullptr};

std::mutex NamesLock;
std::vector<std::string>& Names() {
    static std::vector<std::string> names;  // index = number - FirstMessage
    return names;
}

}  // namespace

IBroadcastTransport& BroadcastTransport() {
    IBroadcastTransport* t = Current.load();
    return t ? *t : SessionBus;
}

void SetBroadcastTransport(IBroadcastTransport* Transport) { Current = Transport; }

unsigned RegisterBroadcastMessage(const std::string& Name) {
    if (Name.empty() || !BroadcastTransport().Available()) return 0;
    std::lock_guard<std::mutex> lock(NamesLock);
    auto& names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (SameText(names[i], Name)) return FirstMessage + static_cast<unsigned>(i);
    // Names are appended and not removed, so a number handed out keeps its meaning until the
    // program ends.
    names.push_back(Name);
    return FirstMessage + static_cast<unsigned>(names.size() - 1);
}

std::string BroadcastMessageName(unsigned Message) {
    std::lock_guard<std::mutex> lock(NamesLock);
    const auto& names = Names();
    // The lower bound is tested first because the unsigned subtraction would wrap for a smaller
    // number. With two names registered, 0xC001 is found and 0xC002 gives "".
    if (Message < FirstMessage || Message - FirstMessage >= names.size()) return {};
    return names[Message - FirstMessage];
}

bool BroadcastMessage(unsigned Message, int64_t Window, const std::string& Text, unsigned TimeoutMs) {
    // The name is copied out and the lock released before Send, so a wait on the bus does not hold
    // up registrations on other threads.
    const std::string name = BroadcastMessageName(Message);
    if (name.empty()) return false;
    return BroadcastTransport().Send(name, Window, Text, TimeoutMs);
}

}  // namespace rtl
