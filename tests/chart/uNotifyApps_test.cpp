// The event broadcast: texts, order, the worker's wake-ups, shut-down; and another process on the
// test's own session bus receiving the chart's events.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "../frame/FrameFixture.h"
#include "chart/uNotifyApps.h"
#include "platform/broadcast/Broadcast.h"
#include "platform/shell/Shell.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

constexpr const char* NotifyingUser = "42^MOSS,ADA^3^1^1^1^0^300^10^0^1^5^DEV.OSTREL.TEST";
// Differs from NotifyingUser in the eleventh piece, 0 for 1, which turns the broadcast off.
constexpr const char* QuietUser = "42^MOSS,ADA^3^1^1^1^0^300^10^0^0^5^DEV.OSTREL.TEST";
constexpr const char* OakRecord = "OAK,OLIVE^F^2500101^666123456";

// Takes the messages in memory; a gate, while closed, holds the worker in its send.
class TRecordingTransport : public rtl::IBroadcastTransport {
public:
    bool Available() override { return true; }
    bool Send(const std::string& Name, int64_t Window, const std::string& Text, unsigned TimeoutMs) override {
        std::unique_lock<std::mutex> lock(FLock);
        if (std::this_thread::get_id() != FMainThread) {
            // Counted before the wait, so that WaitWorkerSending can return while the gate is
            // closed. A message held at the gate is not yet in FSent, whose order is therefore
            // that in which sends finish.
            ++FWorkerSends;
            FChanged.notify_all();
            // The wait gives the lock up, so while the worker is held the test thread can still
            // send, read the lists and open the gate.
            FChanged.wait(lock, [this] { return FGateOpen; });
        }
        FSent.push_back(Name + "|" + std::to_string(Window) + "|" + Text);
        FTimeouts.push_back(TimeoutMs);
        FChanged.notify_all();
        return true;
    }
    std::vector<std::string> Sent() {
        std::lock_guard<std::mutex> lock(FLock);
        return FSent;
    }
    std::vector<unsigned> Timeouts() {
        std::lock_guard<std::mutex> lock(FLock);
        return FTimeouts;
    }
    // Waits (bounded) until Count messages were sent.
    bool WaitSent(size_t Count) {
        std::unique_lock<std::mutex> lock(FLock);
        return FChanged.wait_for(lock, std::chrono::seconds(10), [&] { return FSent.size() >= Count; });
    }
    bool WaitWorkerSending() {
        std::unique_lock<std::mutex> lock(FLock);
        // The count is not lowered after a send, so this tells of the first worker send since
        // Reset and not of later ones.
        return FChanged.wait_for(lock, std::chrono::seconds(10), [&] { return FWorkerSends > 0; });
    }
    void SetGate(bool Open) {
        std::lock_guard<std::mutex> lock(FLock);
        FGateOpen = Open;
        FChanged.notify_all();
    }
    void Reset() {
        std::lock_guard<std::mutex> lock(FLock);
        FSent.clear();
        FTimeouts.clear();
        FGateOpen = true;
        FWorkerSends = 0;
    }

private:
    std::mutex FLock;
    std::condition_variable FChanged;
    std::vector<std::string> FSent;
    std::vector<unsigned> FTimeouts;
    bool FGateOpen = true;
    int FWorkerSends = 0;
    // Taken when the object is built, which happens in the first fixture's constructor and so on
    // the thread that runs the tests; a send from another thread counts as the worker's.
    std::thread::id FMainThread = std::this_thread::get_id();
};

// Outlives the tests: a worker given up at shut-down may still finish its send into it.
TRecordingTransport& Transport() {
    static TRecordingTransport transport;
    return transport;
}

class NotifyApps : public FrameTest {
protected:
    NotifyApps() : FTransport(Transport()) {
        ResetAppNotification();
        FTransport.Reset();
        rtl::SetBroadcastTransport(&FTransport);
    }
    // The gate is opened first, or a worker held in its send could not finish. The transport is
    // taken out last, when the notification has been released.
    ~NotifyApps() override {
        FTransport.SetGate(true);
        ReleaseAppNotification();
        ResetAppNotification();
        rtl::SetBroadcastTransport(nullptr);
    }
    std::string Plain(const std::string& Text) { return std::string(ZELT_EVENT_MSG) + "|" + Window() + "|" + Text; }
    std::string Domain(const std::string& Text) { return std::string(ZELT_DOMAIN_EVENT_MSG) + "|" + Window() + "|" + Text; }
    std::string Window() { return std::to_string(MainFormHandle()); }

    TRecordingTransport& FTransport;
};

TEST_F(NotifyApps, EachEventGoesOutAsTheDomainMessageFirstThenThePlainOne) {
    MakeUser(NotifyingUser);
    SelectPatient("7", OakRecord);
    NotifyOtherApps("XPT", "666123456^2500101^OAK,OLIVE");
    // The worker sends on its own thread, so the lists are read after both messages have come
    // through.
    ASSERT_TRUE(FTransport.WaitSent(2));
    // The text is the event, the program, the patient's number and the data. The domain message
    // adds the last piece of the user record to the program: ZELT;DEV.OSTREL.TEST.
    EXPECT_EQ(FTransport.Sent(), (std::vector<std::string>{
        Domain("XPT^ZELT;DEV.OSTREL.TEST^7^666123456^2500101^OAK,OLIVE"),
        Plain("XPT^ZELT^7^666123456^2500101^OAK,OLIVE")}));
    EXPECT_EQ(FTransport.Timeouts(), (std::vector<unsigned>{NotifyAppsTimeout, NotifyAppsTimeout}));
}

TEST_F(NotifyApps, AnEventBeforeAPatientIsChosenHasAnEmptyPatientPiece) {
    MakeUser(NotifyingUser);
    NotifyOtherApps("BEG", "42");
    ASSERT_TRUE(FTransport.WaitSent(2));
    EXPECT_EQ(FTransport.Sent(), (std::vector<std::string>{Domain("BEG^ZELT;DEV.OSTREL.TEST^^42"),
                                                          Plain("BEG^ZELT^^42")}));
}

TEST_F(NotifyApps, NothingIsQueuedOrSentWhenTheUserDoesNotNotifyOrThereIsNoUser) {
    NotifyOtherApps("BEG", "42");  // no user yet
    EXPECT_FALSE(AppNotificationEnabled());
    MakeUser(QuietUser);
    EXPECT_FALSE(AppNotificationEnabled());
    NotifyOtherApps("BEG", "42");
    EXPECT_FALSE(QueuePending());
    TerminateOtherAppNotification();
    EXPECT_TRUE(FTransport.Sent().empty());
}

TEST_F(NotifyApps, NoEventWaitsForTheNextOneToWakeTheWorker) {
    // a worker that looked at the empty queue just before an event came must still send it
    MakeUser(NotifyingUser);
    // Each round waits for its two messages, so the queue is empty when the next event comes and
    // the worker may just be going to sleep. 200 rounds give that moment many chances; a lost
    // wake-up would end in the ten-second limit.
    for (size_t i = 1; i <= 200; ++i) {
        NotifyOtherApps("ORD", "NW^" + std::to_string(i));
        ASSERT_TRUE(FTransport.WaitSent(2 * i)) << "event " << i << " was not sent";
    }
}

TEST_F(NotifyApps, EventsQueuedAtCloseAreSentInOrderBeforeTheEnd) {
    MakeUser(NotifyingUser);
    FTransport.SetGate(false);  // the receivers are slow: everything is still queued at close
    NotifyOtherApps("XPT", "1^2^A");
    NotifyOtherApps("ORD", "DC^5");
    // Makes sure the worker has taken the first text and is held with it, so that messages really
    // are waiting when the close begins.
    ASSERT_TRUE(FTransport.WaitWorkerSending());
    FTransport.SetGate(true);
    FlushNotifierBuffer();
    NotifyOtherApps("END", "");
    // Returns when the queue has been sent, so Sent() can be read without waiting.
    TerminateOtherAppNotification();
    std::vector<std::string> events;
    for (const std::string& sent : FTransport.Sent())
        if (sent.rfind(ZELT_EVENT_MSG, 0) == 0) events.push_back(sent.substr(sent.rfind('|') + 1, 3));
    // The loop keeps the plain messages and cuts the three letters after the last |, so
    // XPT^ZELT^^1^2^A gives XPT.
    EXPECT_EQ(events, (std::vector<std::string>{"XPT", "ORD", "END"}));
    EXPECT_EQ(FTransport.Sent().size(), 6u);
}

TEST_F(NotifyApps, AfterShutDownNothingIsQueued) {
    MakeUser(NotifyingUser);
    NotifyOtherApps("END", "");
    TerminateOtherAppNotification();
    ReleaseAppNotification();  // a second time is harmless
    ASSERT_EQ(FTransport.Sent().size(), 2u);
    EXPECT_FALSE(AppNotificationEnabled());
    NotifyOtherApps("XPT", "late");
    EXPECT_FALSE(QueuePending());
    EXPECT_EQ(FTransport.Sent().size(), 2u);
}

TEST_F(NotifyApps, AWorkerStuckInASendDoesNotHoldUpTheExitAndTheRestIsSentByTheCaller) {
    MakeUser(NotifyingUser);
    FTransport.SetGate(false);
    NotifyOtherApps("ORD", "NW^1");
    ASSERT_TRUE(FTransport.WaitWorkerSending());  // the worker holds the first text in its send
    NotifyOtherApps("END", "");
    TerminateOtherAppNotification();  // gives up on the worker after its bounded wait
    // The worker holds the domain message for ORD, which is not recorded yet, and the caller has
    // sent the other three: ORD plain, END domain, END plain. The copy is taken before the gate
    // opens, as the held message then becomes the fourth.
    std::vector<std::string> sent = FTransport.Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], Plain("ORD^ZELT^^NW^1"));
    EXPECT_EQ(sent[1], Domain("END^ZELT;DEV.OSTREL.TEST^^"));
    EXPECT_EQ(sent[2], Plain("END^ZELT^^"));
    // At the close each send gets the short time-out and not NotifyAppsTimeout, so slow receivers
    // delay the exit less.
    EXPECT_EQ(FTransport.Timeouts(), (std::vector<unsigned>{NotifyAppsShortTimeout, NotifyAppsShortTimeout,
                                                            NotifyAppsShortTimeout}));
    FTransport.SetGate(true);  // the worker finishes its send, ends and frees itself
    // Waits for the worker's late send, so that it does not land in the next test's lists.
    ASSERT_TRUE(FTransport.WaitSent(4));
}

// ---- Across processes, on the test's own session bus

// The notification state is put back around each test by the session listener.
class NotifyOtherProgram : public FrameTest {};

TEST_F(NotifyOtherProgram, AnotherProcessReceivesBeginPatientOrderAndEndInOrder) {
    rtl::TProcess listener;
    // Four events in two forms make eight messages, after which the listener ends by itself.
    ASSERT_TRUE(listener.Start(ZELT_EVENT_LISTENER, {"--count", "8", "--wait", "20000"}));
    std::string output;
    // A broadcast reaches those listening at the time, so the first event waits for the listener's
    // READY.
    ASSERT_TRUE(ui::test::WaitFor([&] {
        output += listener.ReadOutput();
        return output.find("READY\n") != std::string::npos;
    }, 10000)) << output;

    MakeUser(NotifyingUser);
    // Sent before a patient is selected, so its patient piece is empty, while the three events
    // after it carry 7.
    NotifyOtherApps("BEG", "42");
    SelectPatient("7", OakRecord);
    NotifyOtherApps("XPT", "666123456^2500101^OAK,OLIVE");
    NotifyOtherApps("ORD", "NW^301;1");
    FlushNotifierBuffer();
    NotifyOtherApps("END", "");
    TerminateOtherAppNotification();

    ASSERT_TRUE(ui::test::WaitFor([&] {
        output += listener.ReadOutput();
        return !listener.Running();
    }, 20000)) << output;
    // Picks up what the listener wrote between the last reading and its end.
    output += listener.ReadOutput();
    EXPECT_EQ(listener.ExitCode(), 0) << output;
    const std::string w = std::to_string(MainFormHandle());
    const std::string d = std::string(ZELT_DOMAIN_EVENT_MSG) + "|" + w + "|";
    const std::string p = std::string(ZELT_EVENT_MSG) + "|" + w + "|";
    EXPECT_EQ(output, "READY\n" +
                          d + "BEG^ZELT;DEV.OSTREL.TEST^^42\n" + p + "BEG^ZELT^^42\n" +
                          d + "XPT^ZELT;DEV.OSTREL.TEST^7^666123456^2500101^OAK,OLIVE\n" +
                          p + "XPT^ZELT^7^666123456^2500101^OAK,OLIVE\n" +
                          d + "ORD^ZELT;DEV.OSTREL.TEST^7^NW^301;1\n" + p + "ORD^ZELT^7^NW^301;1\n" +
                          d + "END^ZELT;DEV.OSTREL.TEST^7^\n" + p + "END^ZELT^7^\n");
}

}  // namespace
}  // namespace zelt::test
