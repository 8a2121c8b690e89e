// Window handles and messages: handles on demand, posting in order after the running handler,
// sending at once, handlers by number, registered messages, Application->OnMessage.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/rtl/Threads.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

namespace {

// Both numbers must stay apart from WM_USER + 1, which some tests give a handler of their own
// beside the two set in Window.
constexpr UINT UM_FIRST = WM_USER + 10;
constexpr UINT UM_SECOND = WM_USER + 11;

// The handlers capture this, so a Window has to stay where it was built: a copied or moved one
// would still record into the old object.
struct Window {
    std::unique_ptr<TForm> Form = rtl::CreateUnique<TForm>(nullptr);
    TWinControl* Control;
    std::vector<std::pair<UINT, WPARAM>> Seen;
    Window() {
        Control = rtl::Create<TWinControl>(Form.get());
        Control->SetParent(Form.get());
        for (UINT msg : {UM_FIRST, UM_SECOND})
            Control->SetMessageHandler(msg, [this](TMessage& m) {
                Seen.emplace_back(m.Msg, m.WParam);
                // Doubling the parameter gives each call a result that can be recognised: 21 comes
                // back as 42, while 0 means that no handler answered.
                m.Result = static_cast<LRESULT>(m.WParam * 2);
            });
    }
};

}  // namespace

TEST(Handles, AreMadeWhenAskedForAndGoWithTheControl) {
    Window w;
    EXPECT_FALSE(w.Control->HandleAllocated());
    // The first call makes the window, so the check that nothing is allocated yet has to come
    // before it.
    HWND h = w.Control->Handle();
    EXPECT_NE(h, 0u);
    EXPECT_TRUE(w.Control->HandleAllocated());
    EXPECT_TRUE(w.Form->HandleAllocated());  // a child's window needs its parent's
    EXPECT_EQ(w.Control->Handle(), h);
    EXPECT_EQ(FindControl(h), w.Control);
    EXPECT_NE(w.Form->Handle(), h);
    // From here on w.Control dangles, and the remaining checks use only the number kept in h.
    FreeComponent(w.Control);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(FindControl(h), nullptr);
}

TEST(Handles, ControlWithoutParentHasNoWindow) {
    auto lone = rtl::CreateUnique<TWinControl>(nullptr);
    EXPECT_THROW(lone->Handle(), rtl::EInvalidOperation);
    EXPECT_FALSE(lone->HandleAllocated());
}

TEST(Messages, PostedArriveInOrderAfterTheRunningHandler) {
    Window w;
    HWND h = w.Control->Handle();
    // It posts before it records itself. Were the post delivered at once, UM_SECOND would stand
    // ahead of WM_USER + 1 in Seen; queued, it lands behind the UM_FIRST with 2 that was already
    // waiting.
    w.Control->SetMessageHandler(WM_USER + 1, [&](TMessage&) {
        PostMessage(h, UM_SECOND, 3, 0);
        w.Seen.emplace_back(WM_USER + 1, 0);
    });
    EXPECT_TRUE(PostMessage(h, UM_FIRST, 1, 0));
    EXPECT_TRUE(PostMessage(h, WM_USER + 1, 0, 0));
    EXPECT_TRUE(PostMessage(h, UM_FIRST, 2, 0));
    EXPECT_TRUE(w.Seen.empty());
    // One call also delivers what a handler posts while it runs, hence four entries from three
    // posts and an empty queue afterwards.
    Application->ProcessMessages();
    std::vector<std::pair<UINT, WPARAM>> want = {{UM_FIRST, 1}, {WM_USER + 1, 0}, {UM_FIRST, 2}, {UM_SECOND, 3}};
    EXPECT_EQ(w.Seen, want);
    EXPECT_EQ(PendingMessageCount(), 0);
}

TEST(Messages, SentAndPerformedArriveAtOnceWithTheirResult) {
    Window w;
    EXPECT_EQ(SendMessage(w.Control->Handle(), UM_FIRST, 21, 0), 42);
    EXPECT_EQ(w.Control->Perform(UM_SECOND, 5, 0), 10);
    // No ProcessMessages has run, so both entries got here without the queue.
    ASSERT_EQ(w.Seen.size(), 2u);
    EXPECT_EQ(SendMessage(0x7FFFFFF0, UM_FIRST, 1, 0), 0);
}

TEST(Messages, ToAWindowThatWentAreDropped) {
    Window w;
    HWND h = w.Control->Handle();
    EXPECT_FALSE(PostMessage(0x7FFFFFF0, UM_FIRST, 1, 0));
    // The post succeeds because the window still exists; the message is lost only when its window
    // is destroyed before the queue is processed.
    EXPECT_TRUE(PostMessage(h, UM_FIRST, 1, 0));
    w.Control->DestroyHandle();
    EXPECT_FALSE(w.Control->HandleAllocated());
    Application->ProcessMessages();
    EXPECT_TRUE(w.Seen.empty());
    EXPECT_NE(w.Control->Handle(), h);  // a new window gets a new number
}

TEST(Messages, WindowProcCanBeReplacedAndChained) {
    Window w;
    std::vector<UINT> spied;
    // The old procedure must be copied before the assignment below, since it is the way on to the
    // handlers set with SetMessageHandler.
    TMessageHandler old = w.Control->WindowProc;
    w.Control->WindowProc = [&](TMessage& m) {
        spied.push_back(m.Msg);
        // Returning without calling old leaves Result at 0, so Perform gives 0 here instead of 8.
        if (m.Msg == UM_SECOND) return;  // swallowed
        old(m);
    };
    EXPECT_EQ(w.Control->Perform(UM_FIRST, 4, 0), 8);
    EXPECT_EQ(w.Control->Perform(UM_SECOND, 4, 0), 0);
    EXPECT_EQ(spied, (std::vector<UINT>{UM_FIRST, UM_SECOND}));
    EXPECT_EQ(w.Seen.size(), 1u);
}

TEST(Messages, ApplicationOnMessageSeesPostedMessagesAndMaySwallowThem) {
    Window w;
    std::vector<TMsg> seen;
    Application->OnMessage = [&](TMsg& m, bool& Handled) {
        seen.push_back(m);
        // Handled stops the message before it reaches the control: OnMessage hears all three,
        // w.Seen gets just the first.
        Handled = m.message == UM_SECOND;
    };
    PostMessage(w.Control->Handle(), UM_FIRST, 1, 0);
    PostMessage(w.Control->Handle(), UM_SECOND, 2, 0);
    PostMessage(0, UM_FIRST, 3, 0);  // to the thread: only OnMessage hears it
    Application->ProcessMessages();
    // Application outlives this test and the handler refers to the local seen, so it is cleared
    // before an ASSERT can return early.
    Application->OnMessage = nullptr;
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].hwnd, w.Control->Handle());
    EXPECT_EQ(seen[2].hwnd, 0u);
    EXPECT_EQ(seen[2].wParam, 3u);
    EXPECT_EQ(w.Seen, (std::vector<std::pair<UINT, WPARAM>>{{UM_FIRST, 1}}));
}

TEST(Messages, PostedFromAnotherThreadArriveOnTheMainThreadInOrder) {
    Window w;
    HWND h = w.Control->Handle();
    std::thread::id mainThread = std::this_thread::get_id();
    bool onMain = true;
    w.Control->SetMessageHandler(UM_FIRST, [&](TMessage& m) {
        // Once false, onMain stays false, so a single delivery on a wrong thread is enough to
        // fail.
        onMain = onMain && std::this_thread::get_id() == mainThread;
        w.Seen.emplace_back(m.Msg, m.WParam);
    });
    // The worker gets only the number, made beforehand on the main thread, and never touches the
    // control.
    std::thread worker([h] {
        for (WPARAM i = 0; i < 50; ++i) PostMessage(h, UM_FIRST, i, 0);
    });
    worker.join();
    // This has to be an ASSERT, because the loop below indexes Seen up to 49.
    ASSERT_TRUE(test::WaitFor([&] { return w.Seen.size() == 50; }));
    EXPECT_TRUE(onMain);
    for (WPARAM i = 0; i < 50; ++i) EXPECT_EQ(w.Seen[i].second, i);
}

TEST(Messages, AnExceptionInAHandlerGoesToTheApplication) {
    Window w;
    w.Control->SetMessageHandler(UM_FIRST, [](TMessage&) { throw rtl::Exception("no such order"); });
    std::string shown;
    // The exception ends in this handler and not in the caller of ProcessMessages, so the lines
    // after that call still run.
    Application->OnException = [&](TObject*, const rtl::Exception& e) { shown = e.Message(); };
    PostMessage(w.Control->Handle(), UM_FIRST, 0, 0);
    Application->ProcessMessages();
    Application->OnException = nullptr;
    EXPECT_EQ(shown, "no such order");
}

TEST(RegisteredMessages, SameNameSameNumberWhateverTheCase) {
    UINT a = RegisterWindowMessage("Ostrel Event - Clinical");
    UINT b = RegisterWindowMessage("OSTREL EVENT - CLINICAL");
    UINT c = RegisterWindowMessage("Ostrel Domain Event - Clinical");
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

TEST(Threads, SynchronizedCallsRunOnTheMainThreadFromTheMessageLoop) {
    // Seen needs no lock, as its three additions are handed to the main thread. TThread(true)
    // creates the thread suspended, so nothing runs before Start.
    struct TWorker : rtl::TThread {
        std::vector<int>& Seen;
        std::thread::id& RanOn;
        TWorker(std::vector<int>& S, std::thread::id& R) : TThread(true), Seen(S), RanOn(R) {}
        void Execute() override {
            Queue([this] { Seen.push_back(1); });
            // Synchronize holds the worker until the main thread has run the call, whereas Queue
            // returns at once. So 3 is not even queued until 2 is recorded.
            Synchronize([this] {
                Seen.push_back(2);
                RanOn = std::this_thread::get_id();
            });
            Queue([this] { Seen.push_back(3); });
        }
    };
    std::vector<int> seen;
    std::thread::id ranOn;
    // Declared after seen and ranOn, the worker is destroyed before the two variables it holds
    // references to.
    auto worker = rtl::CreateUnique<TWorker>(seen, ranOn);
    worker->Start();
    // the loop runs what the worker hands over, without anyone calling CheckSynchronize
    ASSERT_TRUE(test::WaitFor([&] { return seen.size() == 3; }));
    // All three calls have run by now, so Execute needs nothing more from the main thread while
    // that waits here.
    worker->WaitFor();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}
