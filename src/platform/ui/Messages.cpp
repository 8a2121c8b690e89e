#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QObject>

#include <cctype>
#include <deque>
#include <map>
#include <mutex>

#include "platform/rtl/Threads.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/QtBridge.h"

namespace ui {

namespace {

// The tables are made once and never freed: the globals' destructors at exit still use them.
struct TTables {
    std::recursive_mutex TableLock;
    std::map<HWND, TWinControl*> Handles;
    HWND NextHandle = 0x10010;
    std::mutex QueueLock;
    std::deque<TMsg> Queue;
    std::mutex RegisteredLock;
    std::map<std::string, UINT> Registered;
    UINT NextRegistered = 0xC000;
};

TTables& Tables() {
    static auto* tables = new TTables;
    return *tables;
}


// Receives the one event per posted message and delivers the message at the head of the queue.
class TMessageDispatcher : public QObject {
public:
    bool event(QEvent* Event) override {
        if (Event->type() == PostedMessageEvent()) {
            RunSynchronizedCalls();
            DeliverPostedMessages();
            return true;
        }
        return QObject::event(Event);
    }
};

TMessageDispatcher* Dispatcher() {
    static TMessageDispatcher* dispatcher = nullptr;
    static std::mutex made;
    std::lock_guard<std::mutex> lock(made);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return nullptr;
    if (!dispatcher) {
        dispatcher = new TMessageDispatcher;  // lives as long as the process
        dispatcher->moveToThread(app->thread());
    }
    return dispatcher;
}

bool PopMessage(TMsg& Msg) {
    std::lock_guard<std::mutex> lock(Tables().QueueLock);
    if (Tables().Queue.empty()) return false;
    Msg = Tables().Queue.front();
    Tables().Queue.pop_front();
    return true;
}

void Deliver(TMsg& Msg) {
    if (Application && Application->FilterMessage(Msg)) return;
    if (Msg.hwnd == 0) return;
    TWinControl* control = FindControl(Msg.hwnd);
    if (!control) return;  // the window went before its message arrived
    // a window on its way out takes no more: a box its destruction shows serves the queue, and a
    // release queued earlier would free it a second time
    if (TLayerAccess::InDestruction(control)) return;
    if (Msg.message == CM_RELEASE) {
        // a released form goes here, outside any of its own handlers
        if (auto* form = dynamic_cast<TCustomForm*>(control); form && form->Owner()) {
            FreeComponent(form);
            return;
        }
    }
    control->Perform(Msg.message, Msg.wParam, Msg.lParam);
}

}  // namespace

QEvent::Type PostedMessageEvent() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

HWND AllocateHandle(TWinControl* Control) {
    std::lock_guard<std::recursive_mutex> lock(Tables().TableLock);
    HWND handle = Tables().NextHandle;
    Tables().NextHandle += 4;
    Tables().Handles[handle] = Control;
    return handle;
}

void ReleaseHandle(HWND Handle) {
    std::lock_guard<std::recursive_mutex> lock(Tables().TableLock);
    Tables().Handles.erase(Handle);
}

TWinControl* FindControl(HWND Handle) {
    std::lock_guard<std::recursive_mutex> lock(Tables().TableLock);
    auto it = Tables().Handles.find(Handle);
    return it == Tables().Handles.end() ? nullptr : it->second;
}

bool IsWindow(HWND Handle) { return FindControl(Handle) != nullptr; }

bool PostMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (Handle != 0 && !IsWindow(Handle)) return false;
    {
        std::lock_guard<std::mutex> lock(Tables().QueueLock);
        Tables().Queue.push_back(TMsg{Handle, Msg, WParam, LParam});
    }
    if (TMessageDispatcher* d = Dispatcher())
        QCoreApplication::postEvent(d, new QEvent(PostedMessageEvent()));
    return true;
}

LRESULT SendMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam) {
    TWinControl* control = FindControl(Handle);
    if (!control) return 0;
    return control->Perform(Msg, WParam, LParam);
}

int DeliverPostedMessages() {
    // Only what waits now: a handler that posts again is served on the next round.
    size_t waiting;
    {
        std::lock_guard<std::mutex> lock(Tables().QueueLock);
        waiting = Tables().Queue.size();
    }
    int delivered = 0;
    TMsg msg;
    while (waiting-- > 0 && PopMessage(msg)) {
        ++delivered;
        Guarded(nullptr, [&] { Deliver(msg); });
    }
    return delivered;
}

void WakeMainThread() {
    if (TMessageDispatcher* d = Dispatcher()) QCoreApplication::postEvent(d, new QEvent(PostedMessageEvent()));
}

bool RunSynchronizedCalls() {
    if (!rtl::IsMainThread()) return false;
    bool ran = false;
    Guarded(nullptr, [&] { ran = rtl::CheckSynchronize(0); });
    return ran;
}

int PendingMessageCount() {
    std::lock_guard<std::mutex> lock(Tables().QueueLock);
    return static_cast<int>(Tables().Queue.size());
}

UINT RegisterWindowMessage(const std::string& Name) {
    if (Name.empty()) return 0;
    std::string key;
    for (unsigned char c : Name) key += static_cast<char>(std::toupper(c));
    std::lock_guard<std::mutex> lock(Tables().RegisteredLock);
    auto it = Tables().Registered.find(key);
    if (it != Tables().Registered.end()) return it->second;
    if (Tables().NextRegistered > 0xFFFF) return 0;
    UINT id = Tables().NextRegistered++;
    Tables().Registered[key] = id;
    return id;
}

}  // namespace ui
