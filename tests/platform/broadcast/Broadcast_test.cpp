// Registered messages: numbers by name, and messages reaching another process on the test's own
// session bus with their names, window and texts, in order.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <memory>

#include "platform/broadcast/Broadcast.h"
#include "platform/shell/Shell.h"
#include "tests/platform/broadcast/PrivateBus.h"

namespace {

// The bus connection needs the toolkit's application object.
class TCoreApplication : public ::testing::Environment {
public:
    // QCoreApplication keeps references to argc and argv and does not copy them, so they are
    // static and outlive this method. The array ends with a null pointer, as for main.
    void SetUp() override {
        static int argc = 1;
        static char name[] = "test_platform_broadcast";
        static char* argv[] = {name, nullptr};
        FApp = std::make_unique<QCoreApplication>(argc, argv);
    }
    // The application object is destroyed here, while the program is still running normally, and
    // not among the static objects at exit.
    void TearDown() override { FApp.reset(); }

private:
    std::unique_ptr<QCoreApplication> FApp;
};

[[maybe_unused]] ::testing::Environment* const CoreApplication =
    ::testing::AddGlobalTestEnvironment(new TCoreApplication);

// A transport that reports no bus and counts the attempts to send, so a test can show that nothing
// was tried.
class TUnreachable : public rtl::IBroadcastTransport {
public:
    bool Available() override { return false; }
    bool Send(const std::string&, int64_t, const std::string&, unsigned) override {
        ++Sends;
        return false;
    }
    int Sends = 0;
};

// Runs the loop until the process has printed Text or has ended.
bool WaitForOutput(rtl::TProcess& Process, std::string& Output, const std::string& Text) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        // Waits at most 50 milliseconds for events, so the output and the process state are looked
        // at many times within the 20 seconds.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        Output += Process.ReadOutput();
        if (Output.find(Text) != std::string::npos) return true;
        if (!Process.Running()) {
            // The process may have written its last lines between the read above and its end, so
            // the output is read once more before the answer is given.
            Output += Process.ReadOutput();
            return Output.find(Text) != std::string::npos;
        }
    }
    return false;
}

// Numbers start at 0xC000, the range Windows uses for registered messages. A name is matched
// without regard to case but kept as first registered. An empty name gives 0, and a number that
// was never given out has no name and cannot be sent.
TEST(RegisteredMessages, OneNameOneNumberWhateverTheCase) {
    const unsigned plain = rtl::RegisterBroadcastMessage("Ostrel Event - Clinical");
    ASSERT_GE(plain, 0xC000u);
    EXPECT_EQ(rtl::RegisterBroadcastMessage("OSTREL EVENT - CLINICAL"), plain);
    const unsigned domain = rtl::RegisterBroadcastMessage("Ostrel Domain Event - Clinical");
    EXPECT_NE(domain, plain);
    EXPECT_EQ(rtl::BroadcastMessageName(plain), "Ostrel Event - Clinical");
    EXPECT_EQ(rtl::RegisterBroadcastMessage(""), 0u);
    EXPECT_EQ(rtl::BroadcastMessageName(0x1234), "");
    EXPECT_FALSE(rtl::BroadcastMessage(0x1234, 1, "never registered", 2000));
}

TEST(RegisteredMessages, NothingRegistersOrGoesOutWhenTheBusCannotBeReached) {
    TUnreachable unreachable;
    rtl::SetBroadcastTransport(&unreachable);
    EXPECT_EQ(rtl::RegisterBroadcastMessage("Some Other Event"), 0u);
    // The replacement is a local object, so it must be taken out before the test ends, or later
    // tests would call through a dangling pointer.
    rtl::SetBroadcastTransport(nullptr);
    EXPECT_EQ(unreachable.Sends, 0);
}

TEST(RegisteredMessages, AnotherProcessOfTheUserReceivesThemInOrder) {
    rtl::TProcess listener;
    ASSERT_TRUE(listener.Start(ZELT_EVENT_LISTENER, {"--count", "3", "--wait", "20000"}));
    // A signal on the bus is not kept for those who connect later, so nothing may be sent until
    // the listener has printed READY.
    std::string output;
    ASSERT_TRUE(WaitForOutput(listener, output, "READY\n")) << output;

    const unsigned plain = rtl::RegisterBroadcastMessage("Ostrel Event - Clinical");
    const unsigned domain = rtl::RegisterBroadcastMessage("Ostrel Domain Event - Clinical");
    EXPECT_TRUE(rtl::BroadcastMessage(domain, 77, "BEG^ZELT;DEV^^42", 2000));
    EXPECT_TRUE(rtl::BroadcastMessage(plain, 77, "BEG^ZELT^^42", 2000));
    EXPECT_TRUE(rtl::BroadcastMessage(plain, 77, "XPT^ZELT^7^666123456^2500101^OAK,ÖLIVE", 2000));

    // The text of the third message is the last thing expected. With its count of 3 reached, the
    // listener ends by itself with code 0; a timeout would give 2.
    ASSERT_TRUE(WaitForOutput(listener, output, "ÖLIVE\n")) << output;
    ASSERT_TRUE(listener.WaitForExit(10000));
    EXPECT_EQ(listener.ExitCode(), 0);
    // Comparing the whole output checks the order and also that no other message came through; the
    // non-ASCII letter shows that UTF-8 survives the way.
    EXPECT_EQ(output,
              "READY\n"
              "Ostrel Domain Event - Clinical|77|BEG^ZELT;DEV^^42\n"
              "Ostrel Event - Clinical|77|BEG^ZELT^^42\n"
              "Ostrel Event - Clinical|77|XPT^ZELT^7^666123456^2500101^OAK,ÖLIVE\n");
}

}  // namespace
