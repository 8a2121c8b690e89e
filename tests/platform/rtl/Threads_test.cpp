/*
 * Checks the rtl threads, the hand-over of calls to the main thread, and the locks and events,
 * using real threads. Worker bodies are lambdas run by LambdaThread, and calls they hand over run
 * when the test, acting as the main thread, pumps with CheckSynchronize or, for synchronized
 * calls, waits in WaitFor. Events and joins put the steps in order, so results shared with a
 * worker are read once it has finished or while it is held. Waits that should succeed use the long
 * Bound, while waits meant to time out are short.
 */
#include "platform/rtl/Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using rtl::TEvent;
using rtl::TThread;

// Long enough never to be reached by a working program, short enough to end a broken test.
constexpr unsigned Bound = 10000;

// A thread whose Execute is a function given by the test.
class LambdaThread : public TThread {
public:
    using Body = std::function<void(LambdaThread&)>;
    // The base part is built before FBody, so Execute must not be entered until construction is
    // complete, even for a thread that is not created suspended.
    LambdaThread(bool suspended, Body body) : TThread(suspended), FBody(std::move(body)) {}
    // The condition mirrors WaitFor, which raises EThread for a thread that was never started and
    // for one that frees itself.
    ~LambdaThread() override {
        // FBody goes with us, so the thread must be over first.
        if (Started() && !FreeOnTerminate()) {
            // The stop request has to come before the wait, or a body that loops until Terminated
            // would never end.
            Terminate();
            WaitFor();
        }
    }
    void Sync(const rtl::TThreadMethod& m) { Synchronize(m); }
    // Returns without waiting for m when called on a worker, so whatever m captures by reference
    // must outlive the body.
    void Post(const rtl::TThreadMethod& m) { Queue(m); }
    void Return(int value) { SetReturnValue(value); }

protected:
    // Exceptions from the body are let through on purpose, as the tests check what TThread makes
    // of them.
    void Execute() override { FBody(*this); }

private:
    Body FBody;
};

// The worker may be running before this returns. Tests that set OnTerminate therefore create their
// thread suspended and start it afterwards.
std::unique_ptr<LambdaThread> StartThread(LambdaThread::Body body) {
    return rtl::CreateUnique<LambdaThread>(false, std::move(body));
}

// Pumps the main thread's hand-over queue until Done holds, within the bound.
bool PumpUntil(const std::function<bool()>& done) {
    // Each round counts as 20 even if CheckSynchronize returns sooner, so the limit is 10000 / 20
    // = 500 rounds and not an exact time.
    for (unsigned waited = 0; waited < Bound; waited += 20) {
        if (done()) return true;
        rtl::CheckSynchronize(20);
    }
    // The last round may have made the condition true, so it is asked once more.
    return done();
}

TEST(Threads, TheMainThreadIsTheOneRunningTests) {
    EXPECT_TRUE(rtl::IsMainThread());
    EXPECT_EQ(rtl::MainThreadID(), std::this_thread::get_id());
    // Starts as true so that a false afterwards can only come from the other thread.
    bool otherIsMain = true;
    std::thread([&] { otherIsMain = rtl::IsMainThread(); }).join();
    EXPECT_FALSE(otherIsMain);
}

TEST(Threads, SynchronizeRunsOnTheMainThreadAndWaits) {
    std::vector<int> seenByWorker;
    // A plain int is enough although two threads use it, because the worker stands still while the
    // main thread counts.
    int counter = 0;
    bool allOnMain = true;
    // Atomic because the main thread polls it while the worker is still running.
    std::atomic<bool> done{false};
    auto worker = StartThread([&](LambdaThread& self) {
        for (int i = 0; i < 5; ++i) {
            self.Sync([&] {
                allOnMain = allOnMain && rtl::IsMainThread();
                ++counter;
            });
            seenByWorker.push_back(counter);  // the main thread has already counted
        }
        done = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return done.load(); }));
    worker->WaitFor();
    EXPECT_TRUE(allOnMain);
    EXPECT_EQ(seenByWorker, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(Threads, WaitForOnTheMainThreadServesSynchronize) {
    std::vector<std::string> journal;
    // Created suspended so that OnTerminate is in place, and worker assigned, before anything can
    // run.
    auto worker = rtl::CreateUnique<LambdaThread>(true, [&](LambdaThread& self) {
        self.Sync([&] { journal.push_back("synchronized"); });
        self.Return(42);
    });
    worker->OnTerminate = [&](rtl::TObject* sender) {
        EXPECT_TRUE(rtl::IsMainThread());
        EXPECT_EQ(sender, worker.get());
        journal.push_back("terminated");
    };
    worker->Start();
    EXPECT_EQ(worker->WaitFor(), 42) << "no pumping here: WaitFor itself serves the worker";
    EXPECT_EQ(journal, (std::vector<std::string>{"synchronized", "terminated"}));
    EXPECT_TRUE(worker->Finished());
    EXPECT_EQ(worker->FatalException(), "");
    EXPECT_EQ(worker->WaitFor(), 42) << "waiting again answers at once";
}

TEST(Threads, ExceptionsEndExecuteAndAreKeptAsText) {
    auto worker = rtl::CreateUnique<LambdaThread>(true, [](LambdaThread& self) {
        // Set before the throw, to show that a return value already given survives the exception.
        self.Return(3);
        throw rtl::EConvertError("'x' is not a valid integer value");
    });
    std::string seenInOnTerminate;
    // Reads the text inside the handler, which proves it is stored before OnTerminate is called.
    worker->OnTerminate = [&](rtl::TObject*) { seenInOnTerminate = worker->FatalException(); };
    worker->Start();
    EXPECT_EQ(worker->WaitFor(), 3);
    EXPECT_EQ(worker->FatalException(), "'x' is not a valid integer value");
    EXPECT_EQ(seenInOnTerminate, "'x' is not a valid integer value");

    // An int carries no message, so a fixed text stands in for it.
    auto odd = StartThread([](LambdaThread&) { throw 7; });
    odd->WaitFor();
    EXPECT_EQ(odd->FatalException(), "Unknown exception");
}

TEST(Threads, AnExceptionInASynchronizedCallGoesBackToTheWorker) {
    std::string caught;
    auto worker = StartThread([&](LambdaThread& self) {
        try {
            self.Sync([] { throw std::runtime_error("refused on the main thread"); });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    });
    worker->WaitFor();
    EXPECT_EQ(caught, "refused on the main thread");
    // The body caught the exception itself, so it does not count as one that ended Execute.
    EXPECT_EQ(worker->FatalException(), "");
}

TEST(Threads, QueueDoesNotWaitAndRunsInOrder) {
    std::vector<int> ran;
    TEvent queued;
    std::atomic<int> wakes{0};
    rtl::SetWakeMainThread([&] { wakes++; });
    auto worker = StartThread([&](LambdaThread& self) {
        // The loop variable is captured by value because the calls run after the loop has ended.
        for (int i = 1; i <= 3; ++i) self.Post([&ran, i] { ran.push_back(i); });
        queued.SetEvent();
    });
    // Waiting on an event does not serve the queue, so the signal shows that all three posts
    // returned without help from the main thread.
    ASSERT_EQ(queued.WaitFor(Bound), rtl::wrSignaled) << "the worker went on without the main thread";
    worker->WaitFor();
    // The handler refers to the local counter, so it is removed before that goes out of scope.
    rtl::SetWakeMainThread(nullptr);
    EXPECT_TRUE(ran.empty()) << "queued calls wait for the main loop";
    EXPECT_EQ(wakes.load(), 3);
    EXPECT_TRUE(rtl::CheckSynchronize());
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(rtl::CheckSynchronize()) << "nothing left";
}

TEST(Threads, AFailingQueuedCallReachesTheMainLoopAndTheRestStillRun) {
    std::vector<std::string> ran;
    std::thread([&] {
        TThread::Queue(nullptr, [&] { ran.push_back("first"); });
        TThread::Queue(nullptr, [] { throw rtl::EConvertError("bad reply"); });
        TThread::Queue(nullptr, [&] { ran.push_back("third"); });
    }).join();
    try {
        // The exception leaves CheckSynchronize at the failing call. The calls behind it stay
        // queued, and the next CheckSynchronize runs them.
        rtl::CheckSynchronize();
        ADD_FAILURE() << "the failure was swallowed";
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), "bad reply");
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(rtl::CheckSynchronize());
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
}

TEST(Threads, QueuedCallsOfAFreedThreadAreDropped) {
    bool ran = false;
    {
        // The worker is finished but its call is still queued when the block ends. Destroying the
        // thread object has to remove that call, which would otherwise run for a thread that no
        // longer exists.
        auto worker = StartThread([&](LambdaThread& self) { self.Post([&] { ran = true; }); });
        worker->WaitFor();
    }
    EXPECT_FALSE(rtl::CheckSynchronize());
    EXPECT_FALSE(ran);

    // Calls queued without a thread stay.
    std::thread([&] { TThread::Queue(nullptr, [&] { ran = true; }); }).join();
    EXPECT_TRUE(rtl::CheckSynchronize());
    EXPECT_TRUE(ran);
}

TEST(Threads, OnTheMainThreadSynchronizeAndQueueRunAtOnce) {
    std::vector<std::string> order;
    TThread::Synchronize(nullptr, [&] { order.push_back("sync"); });
    TThread::Queue(nullptr, [&] { order.push_back("queue"); });
    order.push_back("after");
    EXPECT_EQ(order, (std::vector<std::string>{"sync", "queue", "after"}));
    EXPECT_FALSE(rtl::CheckSynchronize());
}

TEST(Threads, CheckSynchronizeBelongsToTheMainThread) {
    std::string message;
    // The exception is caught inside the lambda because one that escapes a std::thread ends the
    // whole program.
    std::thread([&] {
        try {
            rtl::CheckSynchronize();
        } catch (const rtl::EThread& e) {
            message = e.Message();
        }
    }).join();
    EXPECT_EQ(message, "CheckSynchronize called from a thread that is not the main thread");
}

TEST(Threads, SuspendedThreadsStartWhenAsked) {
    std::atomic<int> runs{0};
    auto worker = rtl::CreateUnique<LambdaThread>(true, [&](LambdaThread&) { runs++; });
    EXPECT_FALSE(worker->Started());
    EXPECT_THROW(worker->WaitFor(), rtl::EThread) << "waiting for a thread never started";
    worker->Start();
    try {
        worker->Start();
        ADD_FAILURE() << "started twice";
    } catch (const rtl::EThread& e) {
        EXPECT_EQ(e.Message(), "Cannot call Start on a running or suspended thread");
    }
    worker->WaitFor();
    EXPECT_EQ(runs.load(), 1);

    auto stopped = rtl::CreateUnique<LambdaThread>(true, [&](LambdaThread&) { runs++; });
    stopped->Terminate();
    stopped->Start();
    stopped->WaitFor();
    EXPECT_EQ(runs.load(), 1) << "terminated before it started: Execute does not run";
}

TEST(Threads, TerminateAsksExecuteToStop) {
    // The first event is a manual one by default, while false makes wake reset itself after
    // letting one waiter through.
    TEvent running, wake(false);
    auto worker = StartThread([&](LambdaThread& self) {
        running.SetEvent();
        while (!self.Terminated()) wake.WaitFor();
    });
    ASSERT_EQ(running.WaitFor(Bound), rtl::wrSignaled);
    EXPECT_FALSE(worker->Terminated());
    EXPECT_FALSE(worker->Finished()) << "only Terminate ends this Execute";
    // The flag is set before the event. The other way round, the worker could wake, find no
    // request and wait again with nobody left to signal.
    worker->Terminate();
    EXPECT_TRUE(worker->Terminated());
    wake.SetEvent();
    worker->WaitFor();
    EXPECT_TRUE(worker->Finished());
}

TEST(Threads, DestroyingARunningThreadStopsIt) {
    std::atomic<bool> ended{false};
    TEvent running;
    auto spinner = StartThread([&](LambdaThread& self) {
        running.SetEvent();
        while (!self.Terminated()) std::this_thread::yield();
        ended = true;
    });
    ASSERT_EQ(running.WaitFor(Bound), rtl::wrSignaled);
    EXPECT_FALSE(ended.load());
    // Runs the LambdaThread destructor, which terminates and waits. The flag is the body's last
    // step, so it is true only if the wait was real.
    spinner.reset();
    EXPECT_TRUE(ended.load()) << "terminated and waited for before it went";
}

TEST(Threads, FreeOnTerminateThreadsFreeThemselves) {
    TEvent freed;
    std::atomic<bool> terminatedOnMain{false};
    class SelfFreeing : public TThread {
    public:
        explicit SelfFreeing(TEvent& freed) : TThread(true), FFreed(freed) {}
        // Signalling from the destructor is how the test learns that the object has gone, since it
        // may not touch the pointer after Start.
        ~SelfFreeing() override { FFreed.SetEvent(); }

    protected:
        void Execute() override {}

    private:
        TEvent& FFreed;
    };
    auto thread = rtl::CreateUnique<SelfFreeing>(freed);
    thread->SetFreeOnTerminate(true);
    thread->OnTerminate = [&](rtl::TObject*) { terminatedOnMain = rtl::IsMainThread(); };
    EXPECT_THROW(thread->WaitFor(), rtl::EThread);
    // Ownership is given up before Start, as the thread may delete itself at any time afterwards
    // and the unique_ptr would delete it again.
    SelfFreeing* running = thread.release();  // it is its own owner from here on
    running->Start();
    // WaitFor(0) only polls, which leaves the main thread free to serve the OnTerminate call
    // between looks.
    ASSERT_TRUE(PumpUntil([&] { return freed.WaitFor(0) == rtl::wrSignaled; }));
    EXPECT_TRUE(terminatedOnMain.load());
}

TEST(Locks, CriticalSectionIsReentrantAndExclusive) {
    rtl::TCriticalSection lock;
    lock.Enter();
    EXPECT_TRUE(lock.TryEnter()) << "the holder may enter again";
    bool otherGotIn = true;
    // The attempt needs another thread, because the holder would be let in again.
    std::thread([&] { otherGotIn = lock.TryEnter(); }).join();
    EXPECT_FALSE(otherGotIn);
    lock.Leave();
    std::thread([&] { otherGotIn = lock.TryEnter(); }).join();
    EXPECT_FALSE(otherGotIn) << "still held once";
    lock.Leave();
    std::thread([&] {
        otherGotIn = lock.TryEnter();
        if (otherGotIn) lock.Leave();
    }).join();
    EXPECT_TRUE(otherGotIn);
}

TEST(Locks, ReadersShareAndWritersExclude) {
    rtl::TMultiReadExclusiveWriteSynchronizer sync;
    sync.BeginRead();
    bool otherRead = false;
    std::thread([&] {
        sync.BeginRead();  // would block if reads excluded each other
        otherRead = true;
        sync.EndRead();
    }).join();
    EXPECT_TRUE(otherRead);

    TEvent trying, wrote;
    std::thread writer([&] {
        trying.SetEvent();
        sync.BeginWrite();
        wrote.SetEvent();
        sync.EndWrite();
    });
    ASSERT_EQ(trying.WaitFor(Bound), rtl::wrSignaled);
    // The earlier signal says only that the writer is about to ask. A slow writer still times out
    // here, so a delay cannot make this check fail wrongly.
    EXPECT_EQ(wrote.WaitFor(50), rtl::wrTimeout) << "a reader keeps the writer out";
    sync.EndRead();
    EXPECT_EQ(wrote.WaitFor(Bound), rtl::wrSignaled);
    writer.join();
}

TEST(Locks, TheWriterMayNestAndRead) {
    rtl::TMultiReadExclusiveWriteSynchronizer sync;
    EXPECT_TRUE(sync.BeginWrite());
    EXPECT_TRUE(sync.BeginWrite());
    sync.BeginRead();
    sync.EndRead();
    sync.EndWrite();
    TEvent wrote;
    std::thread other([&] {
        sync.BeginWrite();
        wrote.SetEvent();
        sync.EndWrite();
    });
    // The writer entered twice and has left once, so the other thread must still be kept out.
    EXPECT_EQ(wrote.WaitFor(50), rtl::wrTimeout) << "one EndWrite still to come";
    sync.EndWrite();
    EXPECT_EQ(wrote.WaitFor(Bound), rtl::wrSignaled);
    other.join();

    EXPECT_TRUE(sync.BeginWrite());
    sync.BeginRead();
    sync.EndWrite();  // still reading: a writer must wait for the read to end
    TEvent wroteAgain;
    std::thread late([&] {
        sync.BeginWrite();
        wroteAgain.SetEvent();
        sync.EndWrite();
    });
    EXPECT_EQ(wroteAgain.WaitFor(50), rtl::wrTimeout);
    sync.EndRead();
    EXPECT_EQ(wroteAgain.WaitFor(Bound), rtl::wrSignaled);
    late.join();
}

TEST(Locks, ReadersBecomingWritersLearnWhoCameFirst) {
    rtl::TMultiReadExclusiveWriteSynchronizer sync;
    sync.BeginRead();
    EXPECT_TRUE(sync.BeginWrite()) << "alone: nobody got in between";
    sync.EndWrite();
    sync.EndRead();

    std::latch bothReading(2);
    std::atomic<int> first{0}, second{0};
    auto promote = [&] {
        sync.BeginRead();
        // Both threads hold a read before either asks to write. Without this one could finish
        // before the other began, and both would be told they came first. It also means the lock
        // must let one through while both are asking, or neither join would return.
        bothReading.arrive_and_wait();
        (sync.BeginWrite() ? first : second)++;
        sync.EndWrite();
        sync.EndRead();
    };
    std::thread a(promote), b(promote);
    a.join();
    b.join();
    EXPECT_EQ(first.load(), 1);
    EXPECT_EQ(second.load(), 1) << "the later writer is told the data may have changed";
}

TEST(Events, ManualAndAutomaticReset) {
    TEvent manual;
    EXPECT_EQ(manual.WaitFor(0), rtl::wrTimeout);
    manual.SetEvent();
    EXPECT_EQ(manual.WaitFor(0), rtl::wrSignaled);
    EXPECT_EQ(manual.WaitFor(0), rtl::wrSignaled) << "stays set";
    manual.ResetEvent();
    EXPECT_EQ(manual.WaitFor(0), rtl::wrTimeout);

    // The first argument selects manual reset and the second the starting state, so this event
    // resets itself and begins set.
    TEvent automatic(false, true);
    EXPECT_EQ(automatic.WaitFor(0), rtl::wrSignaled);
    EXPECT_EQ(automatic.WaitFor(0), rtl::wrTimeout) << "one waiter through, then reset";

    // Each signal lets exactly one of three waiters through.
    TEvent across(false), passed(false);
    std::atomic<int> through{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            if (across.WaitFor(Bound) == rtl::wrSignaled) {
                through++;
                passed.SetEvent();
            }
        });
    // The signals go out one at a time, because an event that is already set does not count
    // further signals. Waiting for passed confirms that one thread got through, and through is
    // raised before passed is set, so it equals i here.
    for (int i = 1; i <= 3; ++i) {
        across.SetEvent();
        ASSERT_EQ(passed.WaitFor(Bound), rtl::wrSignaled);
        EXPECT_EQ(through.load(), i);
    }
    for (auto& t : waiters) t.join();
}

}  // namespace
