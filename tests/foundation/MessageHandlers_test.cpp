// Chains of window-message handlers in front of a control's own procedure.
#include "foundation/QZUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

using namespace zelt;

namespace {

// A message TakeKeys does not claim, so it travels the whole chain.
constexpr ui::UINT WM_OTHER = ui::WM_USER + 7;

// Shared by handlers and control procedures, so its order is the order of the calls. The fixture
// clears it; a plain TEST that reads it has to clear it itself.
std::vector<std::string> gLog;

class THandlers : public rtl::TObject {
public:
    explicit THandlers(std::string name) : FName(std::move(name)) {}
    // Logs first, then claims WM_KEYDOWN alone. The 42 is what Perform returns to the sender,
    // which shows that the handler's Result survives.
    void TakeKeys(ui::TMessage& Message, bool& Handled) {
        gLog.push_back(FName + ":" + std::to_string(Message.Msg));
        if (Message.Msg == ui::WM_KEYDOWN) {
            Handled = true;
            Message.Result = 42;
        }
    }
    // Leaves Handled as it was, so the message goes on to the next handler.
    void Watch(ui::TMessage& Message, bool&) { gLog.push_back(FName + ":" + std::to_string(Message.Msg)); }
    // Needs Control set beforehand. The event built here is a new one, but it names the same
    // object and method as the registered one and so finds it.
    void RemoveSelf(ui::TMessage& Message, bool&) {
        gLog.push_back(FName + ":" + std::to_string(Message.Msg));
        RemoveMessageHandler(Control, TQZMessageEvent(this, &THandlers::RemoveSelf));
    }
    void RemoveAll(ui::TMessage& Message, bool&) {
        gLog.push_back(FName + ":" + std::to_string(Message.Msg));
        RemoveAllMessageHandlers(Control);
    }
    // Each call makes a fresh event; adding and removing match on object and method, so tests need
    // not keep the event they added.
    TQZMessageEvent Taker() { return TQZMessageEvent(this, &THandlers::TakeKeys); }
    TQZMessageEvent Watcher() { return TQZMessageEvent(this, &THandlers::Watch); }
    ui::TWinControl* Control = nullptr;

private:
    std::string FName;
};

class MessageChains : public ::testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        // The procedure is set before a handler is added, so it is the one the chain ends in and
        // gives back.
        control = rtl::CreateUnique<ui::TWinControl>(nullptr);
        // The control's own procedure, as it was before any chain.
        control->WindowProc = [](ui::TMessage& Message) {
            gLog.push_back("own:" + std::to_string(Message.Msg));
        };
    }
    void TearDown() override {
        // Ends a chain the test left, so the handler count starts at 0 in the next test. The
        // control may already be gone, as in the test that frees it.
        if (control) RemoveAllMessageHandlers(control.get());
    }
    std::unique_ptr<ui::TWinControl> control;
};

TEST_F(MessageChains, AHandledMessageStopsAtTheHandlerThatTookIt) {
    THandlers first("first"), second("second");
    AddMessageHandler(control.get(), first.Taker());
    AddMessageHandler(control.get(), second.Watcher());
    // WM_KEYDOWN is 256: the first handler takes it, so neither the second handler nor the control
    // logs it.
    EXPECT_EQ(control->Perform(ui::WM_KEYDOWN, 13, 0), 42);
    EXPECT_EQ(gLog, (std::vector<std::string>{"first:256"}));
    gLog.clear();
    control->Perform(WM_OTHER, 0, 0);
    const std::string other = std::to_string(WM_OTHER);
    EXPECT_EQ(gLog, (std::vector<std::string>{"first:" + other, "second:" + other, "own:" + other}));
}

TEST_F(MessageChains, EachHandlerIsAddedOnce) {
    THandlers h("h");
    AddMessageHandler(control.get(), h.Watcher());
    AddMessageHandler(control.get(), h.Watcher());
    control->Perform(WM_OTHER, 0, 0);
    EXPECT_EQ(gLog.size(), 2u);   // the handler once, then the control
    EXPECT_EQ(MessageHandlerCount(), 1);
}

// With a gone nobody claims the key any more, so the same message now gets through b to the
// control.
TEST_F(MessageChains, RemovingTheLastHandlerGivesTheOldProcedureBack) {
    THandlers a("a"), b("b");
    AddMessageHandler(control.get(), a.Taker());
    AddMessageHandler(control.get(), b.Watcher());
    RemoveMessageHandler(control.get(), a.Taker());
    RemoveMessageHandler(control.get(), a.Taker());   // no longer there: ignored
    control->Perform(ui::WM_KEYDOWN, 0, 0);
    EXPECT_EQ(gLog, (std::vector<std::string>{"b:256", "own:256"}));
    RemoveMessageHandler(control.get(), b.Watcher());
    EXPECT_EQ(MessageHandlerCount(), 0);
    gLog.clear();
    control->Perform(ui::WM_KEYDOWN, 0, 0);
    EXPECT_EQ(gLog, (std::vector<std::string>{"own:256"}));
}

// With an empty WindowProc the chain must end in the class's own dispatch, which is what reaches
// the handler set with SetMessageHandler.
TEST_F(MessageChains, ControlsWithoutAnOwnProcedureGetTheirClassHandling) {
    auto plain = rtl::CreateUnique<ui::TWinControl>(nullptr);
    plain->WindowProc = nullptr;
    int seen = 0;
    plain->SetMessageHandler(WM_OTHER, [&](ui::TMessage&) { ++seen; });
    THandlers h("h");
    AddMessageHandler(plain.get(), h.Watcher());
    plain->Perform(WM_OTHER, 0, 0);
    EXPECT_EQ(seen, 1);
    // The fixture's TearDown covers its own control only, so this chain is ended here.
    RemoveAllMessageHandlers(plain.get());
}

TEST_F(MessageChains, HandlersMayRemoveThemselvesOrTheWholeChainWhileRunning) {
    THandlers self("self"), watcher("watcher"), all("all");
    self.Control = all.Control = control.get();
    AddMessageHandler(control.get(), TQZMessageEvent(&self, &THandlers::RemoveSelf));
    AddMessageHandler(control.get(), watcher.Watcher());
    // In the first round self removes itself, yet watcher is neither skipped nor told twice; the
    // second round starts with watcher.
    control->Perform(WM_OTHER, 0, 0);
    control->Perform(WM_OTHER, 0, 0);
    const std::string m = std::to_string(WM_OTHER);
    EXPECT_EQ(gLog, (std::vector<std::string>{"self:" + m, "watcher:" + m, "own:" + m,
                                              "watcher:" + m, "own:" + m}));
    gLog.clear();
    // Added last, so watcher has already run when the whole chain is removed.
    AddMessageHandler(control.get(), TQZMessageEvent(&all, &THandlers::RemoveAll));
    control->Perform(WM_OTHER, 0, 0);   // the chain goes while it runs; the control still gets it
    EXPECT_EQ(gLog, (std::vector<std::string>{"watcher:" + m, "all:" + m, "own:" + m}));
    EXPECT_EQ(MessageHandlerCount(), 0);
}

TEST_F(MessageChains, FreeingTheControlEndsItsChain) {
    THandlers h("h");
    AddMessageHandler(control.get(), h.Watcher());
    EXPECT_EQ(MessageHandlerCount(), 1);
    control.reset();
    EXPECT_EQ(MessageHandlerCount(), 0);
    // A chain looked up by a stale address would show up on this new control.
    auto other = rtl::CreateUnique<ui::TWinControl>(nullptr);   // may reuse the address
    EXPECT_EQ(MessageHandlerCount(), 0);
}

// The first control's chain would claim WM_KEYDOWN; the second one's only watches, so the key
// reaches its procedure and the first chain logs nothing.
TEST_F(MessageChains, ControlsHaveChainsOfTheirOwn) {
    auto second = rtl::CreateUnique<ui::TWinControl>(nullptr);
    second->WindowProc = [](ui::TMessage& Message) {
        gLog.push_back("second own:" + std::to_string(Message.Msg));
    };
    THandlers a("a"), b("b");
    AddMessageHandler(control.get(), a.Taker());
    AddMessageHandler(second.get(), b.Watcher());
    EXPECT_EQ(MessageHandlerCount(), 2);
    second->Perform(ui::WM_KEYDOWN, 0, 0);
    EXPECT_EQ(gLog, (std::vector<std::string>{"b:256", "second own:256"}));
    RemoveAllMessageHandlers(second.get());
    EXPECT_EQ(MessageHandlerCount(), 1);
}

TEST_F(MessageChains, AProcedurePutInFrontLaterKeepsWorking) {
    THandlers h("h");
    AddMessageHandler(control.get(), h.Watcher());
    // A copy of the chain's procedure, held by the later one. Simply restoring the old WindowProc
    // on removal would throw the later procedure away.
    ui::TMessageHandler ours = control->WindowProc;
    control->WindowProc = [ours](ui::TMessage& Message) {   // someone else's, in front of ours
        gLog.push_back("later:" + std::to_string(Message.Msg));
        ours(Message);
    };
    RemoveAllMessageHandlers(control.get());
    control->Perform(WM_OTHER, 0, 0);   // theirs stays; ours only passes the message on
    const std::string m = std::to_string(WM_OTHER);
    // The watcher is missing from the log: its handler is gone, though the chain's procedure is
    // still called.
    EXPECT_EQ(gLog, (std::vector<std::string>{"later:" + m, "own:" + m}));
}

TEST(MessageInterceptor, NeedsAControl) {
    try {
        TQZCustomMessageEventInterceptor interceptor(nullptr);
        // Reached only when the constructor did not throw; it records the failure and returns.
        FAIL() << "no error for a nil control";
    } catch (const EInvalidPointer& e) {
        EXPECT_EQ(e.Message(), "Component parameter unassigned");
    }
    THandlers h("h");
    EXPECT_THROW(AddMessageHandler(nullptr, h.Watcher()), EInvalidPointer);
}

// The class used directly claims no message, so the log is the same with it in place and after it
// is gone.
TEST(MessageInterceptor, PassesEverythingOnAndPutsTheProcedureBack) {
    gLog.clear();
    auto control = rtl::CreateUnique<ui::TWinControl>(nullptr);
    control->WindowProc = [](ui::TMessage& Message) { gLog.push_back("own:" + std::to_string(Message.Msg)); };
    {
        // The inner block ends the interceptor's life before the second Perform.
        TQZCustomMessageEventInterceptor interceptor(control.get());
        EXPECT_EQ(interceptor.Component(), control.get());
        control->Perform(WM_OTHER, 0, 0);
    }
    control->Perform(WM_OTHER, 0, 0);
    EXPECT_EQ(gLog.size(), 2u);
    EXPECT_EQ(gLog[0], gLog[1]);
}

TEST(WindowTitle, ReadsTheCaptionOfAWindow) {
    auto control = rtl::CreateUnique<ui::TForm>(nullptr);
    control->SetCaption("Ostrel ZELT in use by: Doe,Jane  (server)");
    EXPECT_EQ(GetWindowTitle(control->Handle()), "Ostrel ZELT in use by: Doe,Jane  (server)");
    std::string longTitle;
    for (int i = 0; i < 300; ++i) longTitle += "\xC3\xA9";   // 300 characters, 600 bytes
    control->SetCaption(longTitle);
    // The cut is counted in characters, not bytes: each one here takes two bytes in UTF-8, so 240
    // characters are 480 bytes and none is split.
    EXPECT_EQ(GetWindowTitle(control->Handle()), longTitle.substr(0, 480));   // 240 characters
    EXPECT_EQ(GetWindowTitle(0), "");
    // Read while the control exists, to ask later for a window that has been destroyed.
    const ui::HWND gone = control->Handle();
    control.reset();
    EXPECT_EQ(GetWindowTitle(gone), "");
}

}  // namespace
