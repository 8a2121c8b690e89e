// The signed-on session of the frame tests.
#include "FrameFixture.h"

#include "broker/QBNet.h"
#include "devserver/store/Users.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Forms.h"
#include "session/uCore.h"
#include "support/host/TestUsers.h"

namespace zelt::test {

namespace {
// The same name is registered in the store, granted to the user and asked for at sign-on, so the
// three must agree.
constexpr const char* ChartContext = "QB ZELT GUI CHART";
}

// The form is kept in a static, so later calls return the same window's handle.
int64_t MainFormHandle() {
    static ui::TForm* form = nullptr;
    if (!form) {
        form = ui::Application->CreateForm<ui::TForm>();
        form->SetCaption("Ostrel ZELT in use by: MOSS,ADA");
    }
    return static_cast<int64_t>(form->Handle());
}

// The contexts go into the store before the user who is granted them, and both before the broker
// signs on. A box raised by the call layer fails the test instead of waiting for an answer.
FrameTest::FrameTest() {
    MainFormHandle();
    devserver::Store& store = FHost.DataStore();
    store.Execute("INSERT INTO app_context (name) VALUES (?1)", {ChartContext});
    store.Execute("INSERT INTO app_context (name) VALUES (?1)", {ExtensionContext});
    devserver::AddUser(store, MossUser({ChartContext, ExtensionContext}));
    SetCallLayerScreen({.InfoBox = [](const std::string& text, const std::string& caption, unsigned) {
        ADD_FAILURE() << "call layer box " << caption << ": " << text;
        return 1;
    }});
    EnsureBroker();
    RPCBrokerV->SetAccessVerifyCodes("moss42;moss.verify42");
    SetBrokerServer("127.0.0.1", FHost.Port(), false);
    EXPECT_TRUE(AuthorizedOption(ChartContext));
}

FrameTest::~FrameTest() {
    // the session objects go with the session's state after the test (support/session)
    FinalizeCallLayer();
    // Cleared last, so a box raised while the call layer shuts down still fails the test.
    SetCallLayerScreen({});
}

void FrameTest::Answer(const std::string& Name, const Lines& Reply) {
    // The lines are captured by copy, as the handler runs after the caller's list may be gone.
    FHost.On(Name, [Reply](const devserver::Request&) { return devserver::Reply::Lines(Reply); });
}

void FrameTest::MakeUser(const std::string& UserInfo) {
    Answer("QBWU USERINFO", {UserInfo});
    Answer("QBWRP GET DEFAULT PRINTER", {});
    User = std::make_unique<TUser>();
}

// The record is returned whatever DFN the call names. An existing Patient is reused and only moved
// to the new DFN.
void FrameTest::SelectPatient(const std::string& DFN, const std::string& Record) {
    Answer("QBWPT SELECT", {Record});
    Answer("QBWPT1 PRCARE", {});
    if (!Patient) Patient = std::make_unique<TPatient>();
    Patient->SetDFN(DFN);
}

}  // namespace zelt::test
