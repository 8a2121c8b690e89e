// Worker threads that hand work to the main thread, and the locks and events they share.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/rtl/Component.h"

namespace rtl {

using TThreadMethod = std::function<void()>;

// The thread that started the program; calls handed over by Synchronize and Queue run there.
std::thread::id MainThreadID();
bool IsMainThread();

// Runs the calls handed to the main thread, waiting up to Timeout milliseconds for the first when
// none is waiting. Answers whether it ran any. Only the main thread may call it (EThread).
bool CheckSynchronize(int Timeout = 0);
// Called, on the handing thread, whenever a call is handed to the main thread, so that the
// user-interface loop can wake and call CheckSynchronize.
void SetWakeMainThread(std::function<void()> Wake);

// A worker thread running Execute. A thread not created suspended starts once construction is
// complete (AfterConstruction, which CreateUnique runs); a suspended one starts with Start.
// A descendant whose Execute uses its own fields stops the thread in its own destructor
// (Terminate, then WaitFor): by the time this destructor runs, those fields are gone.
class TThread : public TObject {
public:
    explicit TThread(bool CreateSuspended);
    // Terminates and waits for a running thread; drops its queued calls not yet run.
    ~TThread() override;

    void AfterConstruction() override;

    // Raises EThread when the thread has been started already.
    void Start();
    // Asks Execute to stop; Execute looks at Terminated.
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }
    bool Finished() const { return FFinished; }
    bool Started() const { return FStarted; }

    // Waits until the thread has ended, OnTerminate included, and answers ReturnValue. On the main
    // thread it runs the calls the worker hands over meanwhile. Raises EThread for a thread that
    // was never started, frees itself, or is the caller.
    int WaitFor();

    bool FreeOnTerminate() const { return FFreeOnTerminate; }
    void SetFreeOnTerminate(bool Value) { FFreeOnTerminate = Value; }
    int ReturnValue() const { return FReturnValue; }
    // The message of the exception that ended Execute, "" when it ended normally.
    std::string FatalException() const;
    std::thread::id ThreadID() const { return FThreadID; }

    // Runs on the main thread after Execute has ended.
    TNotifyEvent OnTerminate;

    // Runs Method on the main thread and waits for it; an exception it raises comes back here.
    // On the main thread Method runs at once.
    static void Synchronize(TThread* AThread, const TThreadMethod& Method);
    // Hands Method to the main thread without waiting; on the main thread it runs at once.
    static void Queue(TThread* AThread, const TThreadMethod& Method);

protected:
    virtual void Execute() = 0;
    virtual void DoTerminate();
    void Synchronize(const TThreadMethod& Method) { Synchronize(this, Method); }
    void Queue(const TThreadMethod& Method) { Queue(this, Method); }
    void SetReturnValue(int Value) { FReturnValue = Value; }

private:
    void Run();

    std::mutex FStartLock;
    std::thread FThread;
    std::thread::id FThreadID;
    bool FFreeingItself = false;
    const bool FCreateSuspended;
    std::atomic<bool> FStarted{false};
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    bool FDone = false;  // under the hand-over lock: Run has finished
    std::atomic<bool> FFreeOnTerminate{false};
    std::atomic<int> FReturnValue{0};
    mutable std::mutex FFatalLock;
    std::string FFatalException;
};

// A lock the same thread may take again (each Enter needs its Leave).
class TCriticalSection {
public:
    void Enter() { FLock.lock(); }
    void Leave() { FLock.unlock(); }
    bool TryEnter() { return FLock.try_lock(); }

private:
    std::recursive_mutex FLock;
};

// Many readers or one writer. Reads and writes may nest in the same thread, a writer may read, and
// a reader may become the writer: BeginWrite then answers false when another writer got in first.
class TMultiReadExclusiveWriteSynchronizer {
public:
    void BeginRead();
    void EndRead();
    bool BeginWrite();
    void EndWrite();

private:
    std::mutex FLock;
    std::condition_variable FChanged;
    std::map<std::thread::id, int> FReads;  // read depth by thread
    int FReaders = 0;                       // threads holding a read, the writer left out
    std::thread::id FWriter;
    int FWriteDepth = 0;
    int FWaitingWriters = 0;
    uint64_t FWriteCount = 0;  // writes begun so far
};

enum TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError };

inline constexpr unsigned INFINITE = 0xFFFFFFFFu;

// A signal threads wait for. A manual-reset event stays set until ResetEvent; an automatic one
// lets one waiter through and resets itself.
class TEvent {
public:
    explicit TEvent(bool ManualReset = true, bool InitialState = false)
        : FManualReset(ManualReset), FSignaled(InitialState) {}

    void SetEvent();
    void ResetEvent();
    TWaitResult WaitFor(unsigned Timeout = INFINITE);

private:
    std::mutex FLock;
    std::condition_variable FChanged;
    const bool FManualReset;
    bool FSignaled;
};

void Sleep(unsigned Milliseconds);
// Milliseconds of a steady clock: for measuring spans, not for the time of day.
uint64_t GetTickCount64();

}  // namespace rtl
