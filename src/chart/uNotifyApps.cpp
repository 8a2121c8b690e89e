// The event broadcast's queue, lock and worker thread.
#include "chart/uNotifyApps.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/broadcast/Broadcast.h"
#include "platform/rtl/Threads.h"
#include "platform/ui/Forms.h"
#include "session/uCore.h"

namespace zelt {

namespace {

class TNotifyAppsThread;

std::atomic<bool> uNotifyAppsActive{true};
std::unique_ptr<std::deque<std::string>> uNotifyAppsQueue;
std::unique_ptr<rtl::TMultiReadExclusiveWriteSynchronizer> uSynchronizer;
TNotifyAppsThread* uNotifyAppsThread = nullptr;  // owned: freed by ReleaseAppNotification
unsigned uEventMessage = 0;
unsigned uDomainEventMessage = 0;

// The worker sleeps on a condition variable: an event queued between its look at the queue and
// its wait still wakes it, since the waker takes the same lock.
class TNotifyAppsThread : public rtl::TThread {
public:
    TNotifyAppsThread() : rtl::TThread(true) {}
    ~TNotifyAppsThread() override {
        ResumeAndTerminate();
        if (Started() && !FreeOnTerminate()) WaitFor();
    }

    bool Running() const { return FRunning; }

    void ResumeIfIdle() {
        if (!Started()) {
            Start();
            return;
        }
        Wake();
    }

    void ResumeAndTerminate() {
        Terminate();
        if (!Started()) return;
        Wake();
    }

    // Waits at most Milliseconds for Execute to end.
    bool WaitStopped(unsigned Milliseconds) { return FStopped.WaitFor(Milliseconds) == rtl::wrSignaled; }

    // Waits at most Milliseconds until the queue is empty and nothing is being sent.
    bool WaitSent(unsigned Milliseconds) {
        std::unique_lock<std::mutex> lock(FWakeLock);
        return FSent.wait_for(lock, std::chrono::milliseconds(Milliseconds),
                              [this] { return !FSending && !QueuePending(); });
    }

protected:
    void Execute() override {
        while (!Terminated()) {
            if (QueuePending()) {
                FSending = true;
                ProcessQueue(false);
                {
                    std::lock_guard<std::mutex> lock(FWakeLock);
                    FSending = false;
                }
                FSent.notify_all();
                continue;
            }
            std::unique_lock<std::mutex> lock(FWakeLock);
            FWake.wait(lock, [this] { return Terminated() || QueuePending(); });
        }
        FRunning = false;
    }
    // Also when terminated before Execute began.
    void DoTerminate() override {
        FStopped.SetEvent();
        rtl::TThread::DoTerminate();
    }

private:
    void Wake() {
        { std::lock_guard<std::mutex> lock(FWakeLock); }
        FWake.notify_one();
    }

    std::atomic<bool> FRunning{true};
    std::atomic<bool> FSending{false};
    std::mutex FWakeLock;
    std::condition_variable FWake;
    std::condition_variable FSent;
    rtl::TEvent FStopped{true, false};
};

std::string PatientDFN() { return Patient ? Patient->DFN() : std::string(); }

int64_t MainWindow() {
    ui::TCustomForm* form = ui::Application ? ui::Application->MainForm() : nullptr;
    return form && form->HandleAllocated() ? static_cast<int64_t>(form->Handle()) : 0;
}

}  // namespace

bool AppNotificationEnabled() {
    if (!uNotifyAppsActive) return false;
    if (!ui::Application || !ui::Application->MainForm()) return false;
    if (!User || !User->NotifyAppsWM()) return false;
    if (!uEventMessage) uEventMessage = rtl::RegisterBroadcastMessage(ZELT_EVENT_MSG);
    if (!uDomainEventMessage) uDomainEventMessage = rtl::RegisterBroadcastMessage(ZELT_DOMAIN_EVENT_MSG);
    if (!uEventMessage || !uDomainEventMessage) return false;
    if (!uSynchronizer) uSynchronizer = std::make_unique<rtl::TMultiReadExclusiveWriteSynchronizer>();
    if (!uNotifyAppsQueue) uNotifyAppsQueue = std::make_unique<std::deque<std::string>>();
    if (!uNotifyAppsThread) uNotifyAppsThread = new TNotifyAppsThread;  // ownership code: see Release
    return true;
}

void NotifyOtherApps(const std::string& AppEvent, const std::string& AppData) {
    if (!AppNotificationEnabled()) return;
    const std::string rest = "^" + PatientDFN() + "^" + AppData;
    const std::string domainText = std::string(MSG_TYPE[1]) + AppEvent + "^ZELT;" + User->Domain() + rest;
    const std::string plainText = std::string(MSG_TYPE[0]) + AppEvent + "^ZELT" + rest;
    uSynchronizer->BeginWrite();
    uNotifyAppsQueue->push_back(domainText);
    uNotifyAppsQueue->push_back(plainText);
    uSynchronizer->EndWrite();
    uNotifyAppsThread->ResumeIfIdle();
}

void FlushNotifierBuffer() {
    // Dropping the queue here lost the patient and order events of the last moments before
    // closing; they are sent instead, and the shut-down sends whatever is left.
    if (!uNotifyAppsThread || !QueuePending()) return;
    uNotifyAppsThread->ResumeIfIdle();
    uNotifyAppsThread->WaitSent(NotifyAppsShortTimeout);
}

bool QueuePending() {
    if (!uSynchronizer || !uNotifyAppsQueue) return false;
    uSynchronizer->BeginRead();
    const bool pending = !uNotifyAppsQueue->empty();
    uSynchronizer->EndRead();
    return pending;
}

void ProcessQueue(bool ShortTimout) {
    if (!QueuePending()) return;
    std::string text;
    uSynchronizer->BeginWrite();
    if (!uNotifyAppsQueue->empty()) {
        text = uNotifyAppsQueue->front();
        uNotifyAppsQueue->pop_front();
    }
    uSynchronizer->EndWrite();
    if (text.empty()) return;
    const unsigned message = text[0] == MSG_TYPE[0][0] ? uEventMessage : uDomainEventMessage;
    // sent outside the lock: the main thread never waits for a slow receiver
    rtl::BroadcastMessage(message, MainWindow(), text.substr(1),
                          ShortTimout ? NotifyAppsShortTimeout : NotifyAppsTimeout);
}

void ReleaseAppNotification() {
    uNotifyAppsActive = false;
    if (uNotifyAppsThread) {
        TNotifyAppsThread* worker = uNotifyAppsThread;
        uNotifyAppsThread = nullptr;
        worker->ResumeAndTerminate();
        if (worker->WaitStopped(NotifyAppsStopWait)) {
            delete worker;  // ownership code: the worker has ended, joining is immediate
        } else {
            // Stuck in a send: it holds no lock then, so it is left to end and free itself
            // rather than killed or waited for.
            worker->SetFreeOnTerminate(true);
        }
    }
    while (QueuePending()) ProcessQueue(true);
    // the lock and the queue stay: a worker left running above may still look at them
}

void TerminateOtherAppNotification() { ReleaseAppNotification(); }

void ResetAppNotification() {
    ReleaseAppNotification();
    if (uSynchronizer && uNotifyAppsQueue) {
        uSynchronizer->BeginWrite();
        uNotifyAppsQueue->clear();
        uSynchronizer->EndWrite();
    }
    uNotifyAppsActive = true;
}

}  // namespace zelt
