#include "platform/rtl/Threads.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <system_error>

namespace rtl {

namespace {

// The thread that runs static initialisation is the program's main thread.
const std::thread::id TheMainThread = std::this_thread::get_id();

struct THandOver {
    TThread* Thread;
    TThreadMethod Method;
    bool Synchronous;
    bool Done = false;
    std::exception_ptr Error;
};

// One lock for the hand-over queue and for the end of every thread, so that a main thread waiting
// for a worker also wakes for the calls that worker hands over.
std::mutex SyncLock;
std::condition_variable SyncChanged;
std::deque<std::shared_ptr<THandOver>> SyncQueue;
std::function<void()> WakeMainThread;

void HandOver(const std::shared_ptr<THandOver>& Entry) {
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> lock(SyncLock);
        SyncQueue.push_back(Entry);
        wake = WakeMainThread;
    }
    SyncChanged.notify_all();
    if (wake) wake();
}

void RemoveQueuedEvents(TThread* Thread) {
    std::lock_guard<std::mutex> lock(SyncLock);
    std::erase_if(SyncQueue, [Thread](const std::shared_ptr<THandOver>& entry) {
        return !entry->Synchronous && entry->Thread == Thread;
    });
}

std::string MessageOf(std::exception_ptr Error) {
    try {
        std::rethrow_exception(Error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
}

// Whether a caller of Synchronize is waiting; SyncLock is held.
bool SynchronousWaiting() {
    return std::any_of(SyncQueue.begin(), SyncQueue.end(),
                       [](const std::shared_ptr<THandOver>& entry) { return entry->Synchronous; });
}

// Runs up to Limit of the waiting calls, or only those of Synchronize, whose exceptions go back to
// their callers. An exception of a queued call goes to our caller; the rest wait for the next run.
bool RunHandOvers(size_t Limit, bool SynchronousOnly) {
    bool ranAny = false;
    for (size_t i = 0; i < Limit; ++i) {
        std::shared_ptr<THandOver> entry;
        {
            std::lock_guard<std::mutex> lock(SyncLock);
            auto next = SynchronousOnly
                            ? std::find_if(SyncQueue.begin(), SyncQueue.end(),
                                           [](const auto& e) { return e->Synchronous; })
                            : SyncQueue.begin();
            if (next == SyncQueue.end()) break;
            entry = *next;
            SyncQueue.erase(next);
        }
        ranAny = true;
        if (!entry->Synchronous) {
            entry->Method();  // its exception goes to the caller; the rest wait for the next call
            continue;
        }
        try {
            entry->Method();
        } catch (...) {
            entry->Error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(SyncLock);
            entry->Done = true;
        }
        SyncChanged.notify_all();
    }
    return ranAny;
}

}  // namespace

std::thread::id MainThreadID() { return TheMainThread; }

bool IsMainThread() { return std::this_thread::get_id() == TheMainThread; }

void SetWakeMainThread(std::function<void()> Wake) {
    std::lock_guard<std::mutex> lock(SyncLock);
    WakeMainThread = std::move(Wake);
}

bool CheckSynchronize(int Timeout) {
    if (!IsMainThread())
        throw EThread("CheckSynchronize called from a thread that is not the main thread");
    size_t waiting = 0;
    {
        std::unique_lock<std::mutex> lock(SyncLock);
        if (SyncQueue.empty() && Timeout > 0)
            SyncChanged.wait_for(lock, std::chrono::milliseconds(Timeout),
                                 [] { return !SyncQueue.empty(); });
        waiting = SyncQueue.size();
    }
    // Only the calls waiting now: a call that hands over another does not keep us here.
    return RunHandOvers(waiting, false);
}

// ---- TThread ----

TThread::TThread(bool CreateSuspended) : FCreateSuspended(CreateSuspended) {}

TThread::~TThread() {
    if (FFreeingItself) {
        FThread.detach();  // we are that thread, at its very end
    } else if (FStarted) {
        Terminate();
        FFreeOnTerminate = false;
        WaitFor();
    }
    RemoveQueuedEvents(this);
}

void TThread::AfterConstruction() {
    if (!FCreateSuspended) Start();
}

void TThread::Start() {
    if (FStarted.exchange(true))
        throw EThread("Cannot call Start on a running or suspended thread");
    std::lock_guard<std::mutex> lock(FStartLock);  // Run waits until the thread is recorded
    try {
        FThread = std::thread([this] { Run(); });
    } catch (const std::system_error& e) {
        FStarted = false;
        throw EThread(std::string("Thread creation error: ") + e.what());
    }
    FThreadID = FThread.get_id();
}

void TThread::Run() {
    { std::lock_guard<std::mutex> lock(FStartLock); }
    try {
        if (!Terminated()) Execute();
    } catch (...) {
        std::lock_guard<std::mutex> lock(FFatalLock);
        FFatalException = MessageOf(std::current_exception());
    }
    FFinished = true;
    try {
        DoTerminate();
    } catch (...) {
        std::lock_guard<std::mutex> lock(FFatalLock);
        if (FFatalException.empty()) FFatalException = MessageOf(std::current_exception());
    }
    const bool freeIt = FFreeOnTerminate;
    {
        std::lock_guard<std::mutex> lock(SyncLock);
        FDone = true;
    }
    SyncChanged.notify_all();
    if (freeIt) {
        FFreeingItself = true;
        delete this;  // ownership code: the thread frees itself as asked
    }
}

void TThread::DoTerminate() {
    if (OnTerminate) Synchronize([this] { OnTerminate(this); });
}

int TThread::WaitFor() {
    if (!FStarted) throw EThread("Cannot wait for a thread that was never started");
    if (std::this_thread::get_id() == FThreadID) throw EThread("A thread cannot wait for itself");
    if (FFreeOnTerminate) throw EThread("Cannot wait for a thread that frees itself");
    const bool onMain = IsMainThread();
    while (true) {
        {
            std::unique_lock<std::mutex> lock(SyncLock);
            SyncChanged.wait(lock, [&] { return FDone || (onMain && SynchronousWaiting()); });
            if (FDone) break;
        }
        // The worker may be waiting for us in Synchronize; queued calls wait for the loop.
        RunHandOvers(SIZE_MAX, true);
    }
    if (FThread.joinable()) FThread.join();
    return FReturnValue;
}

std::string TThread::FatalException() const {
    std::lock_guard<std::mutex> lock(FFatalLock);
    return FFatalException;
}

void TThread::Synchronize(TThread* AThread, const TThreadMethod& Method) {
    if (IsMainThread()) {
        Method();
        return;
    }
    auto entry = std::make_shared<THandOver>(THandOver{AThread, Method, true, false, nullptr});
    HandOver(entry);
    {
        std::unique_lock<std::mutex> lock(SyncLock);
        SyncChanged.wait(lock, [&] { return entry->Done; });
    }
    if (entry->Error) std::rethrow_exception(entry->Error);
}

void TThread::Queue(TThread* AThread, const TThreadMethod& Method) {
    if (IsMainThread()) {
        Method();
        return;
    }
    HandOver(std::make_shared<THandOver>(THandOver{AThread, Method, false, false, nullptr}));
}

// ---- TMultiReadExclusiveWriteSynchronizer ----

void TMultiReadExclusiveWriteSynchronizer::BeginRead() {
    const auto me = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(FLock);
    int& depth = FReads[me];
    if (depth > 0 || FWriter == me) {  // nested, or the writer reading: no wait
        ++depth;
        return;
    }
    // Waiting writers go first, so that a stream of readers cannot starve them.
    FChanged.wait(lock, [&] { return FWriteDepth == 0 && FWaitingWriters == 0; });
    ++FReads[me];
    ++FReaders;
}

void TMultiReadExclusiveWriteSynchronizer::EndRead() {
    const auto me = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(FLock);
    auto it = FReads.find(me);
    if (it == FReads.end() || it->second == 0) return;  // no read to end
    if (--it->second > 0) return;
    FReads.erase(it);
    if (FWriter != me) {
        --FReaders;
        FChanged.notify_all();
    }
}

bool TMultiReadExclusiveWriteSynchronizer::BeginWrite() {
    const auto me = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(FLock);
    if (FWriteDepth > 0 && FWriter == me) {
        ++FWriteDepth;
        return true;
    }
    const uint64_t seenWrites = FWriteCount;
    auto reads = FReads.find(me);
    const bool wasReader = reads != FReads.end() && reads->second > 0;
    if (wasReader) {
        --FReaders;  // our own read must not keep us out
        FChanged.notify_all();
    }
    ++FWaitingWriters;
    FChanged.wait(lock, [&] { return FWriteDepth == 0 && FReaders == 0; });
    --FWaitingWriters;
    FWriter = me;
    FWriteDepth = 1;
    ++FWriteCount;
    return !wasReader || FWriteCount == seenWrites + 1;
}

void TMultiReadExclusiveWriteSynchronizer::EndWrite() {
    const auto me = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(FLock);
    if (FWriter != me || FWriteDepth == 0) return;  // not ours to end
    if (--FWriteDepth > 0) return;
    FWriter = std::thread::id();
    auto reads = FReads.find(me);
    if (reads != FReads.end() && reads->second > 0) ++FReaders;  // still reading
    FChanged.notify_all();
}

// ---- TEvent ----

void TEvent::SetEvent() {
    // Told under the lock: a waiter that sees the signal may free the event at once.
    std::lock_guard<std::mutex> lock(FLock);
    FSignaled = true;
    if (FManualReset) {
        FChanged.notify_all();
    } else {
        FChanged.notify_one();
    }
}

void TEvent::ResetEvent() {
    std::lock_guard<std::mutex> lock(FLock);
    FSignaled = false;
}

TWaitResult TEvent::WaitFor(unsigned Timeout) {
    std::unique_lock<std::mutex> lock(FLock);
    auto signaled = [&] { return FSignaled; };
    if (Timeout == INFINITE) {
        FChanged.wait(lock, signaled);
    } else if (!FChanged.wait_for(lock, std::chrono::milliseconds(Timeout), signaled)) {
        return wrTimeout;
    }
    if (!FManualReset) FSignaled = false;
    return wrSignaled;
}

void Sleep(unsigned Milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}

uint64_t GetTickCount64() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

}  // namespace rtl
