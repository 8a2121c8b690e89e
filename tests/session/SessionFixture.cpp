// The signed-on session over loopback for the session tests.
#include "SessionFixture.h"

#include <iostream>

#include "broker/QBNet.h"
#include "devserver/store/Users.h"
#include "session/rCore.h"
#include "session/rMisc.h"
#include "session/uCore.h"
#include "support/host/TestUsers.h"
#include "support/session/SessionState.h"

namespace zelt::test {

namespace {

// The same text is stored as a context, granted to the user and asked for at sign-on; if one of
// the three differed, AuthorizedOption would fail.
constexpr const char* ChartContext = "QB ZELT GUI CHART";

// Writes one parameter the way the tests spell it: two list entries become {a=1;b=2}, an empty
// list becomes {}, and a plain value stays as it is.
std::string ParamText(const devserver::Param& Param) {
    switch (Param.Type) {
        case devserver::ParamType::Reference: return "@" + Param.Value;
        case devserver::ParamType::List: {
            std::string text = "{";
            for (size_t i = 0; i < Param.List.size(); ++i)
                text += (i ? ";" : "") + Param.List[i].first + "=" + Param.List[i].second;
            return text + "}";
        }
        default: return Param.Value;
    }
}

}  // namespace

void ResetSessionGlobals() {
    ResetSessionState();
    SizeHolder.reset();
    uToolMenuItems.clear();
    ResetDfltSort();
    TEncounter().EmptySaved();  // the saved visit is the session's, kept outside any encounter
    // A test may have let go of the web opener with ReleaseURLMon. Without loading it again, users
    // in later tests would have no web access.
    LoadURLMon();
}

SessionTest::SessionTest()
    : SessionTest(
          [](devserver::Store& store) {
              store.Execute("INSERT INTO app_context (name) VALUES (?1)", {ChartContext});
              devserver::AddUser(store, MossUser({ChartContext}));
          },
          "moss42;moss.verify42", "") {}

SessionTest::SessionTest(const std::function<void(devserver::Store&)>& Fill, const std::string& Codes,
                         const std::string& Station) {
    // The store is filled first because sign-on needs the user in it. The message handler follows
    // before the broker is used, so errors during sign-on are collected too.
    Fill(FHost.DataStore());
    SetCallLayerScreen({.InfoBox = [this](const std::string& text, const std::string& caption,
                                          unsigned) {
        FCallLayerBoxes.push_back(caption + ": " + text);
        return 1;
    }});
    EnsureBroker();
    // Codes, division and server address must be in place before AuthorizedOption asks for the
    // context.
    RPCBrokerV->SetAccessVerifyCodes(Codes);
    RPCBrokerV->LogIn().Division = Station;
    SetBrokerServer("127.0.0.1", FHost.Port(), false);
    // An EXPECT, since googletest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(AuthorizedOption(ChartContext));
    ForgetSent();
}

DemoHospitalTest::DemoHospitalTest()
    : SessionTest([](devserver::Store& store) { store.LoadFixture("demo"); }, "tallis12;maren.1201",
                  "610") {}

// No value comes back as an empty text, which is why the tests assert that a key is not empty
// before building on it.
std::string DemoHospitalTest::Query(const std::string& Sql) {
    return FHost.DataStore().QueryValue(Sql).value_or("");
}

SessionTest::~SessionTest() {
    // what the host refused explains most failures
    if (HasFailure()) {
        for (const std::string& box : FCallLayerBoxes) std::cout << "  call layer showed " << box << "\n";
        for (const std::string& call : Sent()) std::cout << "  sent " << call << "\n";
    }
    // FHost is a member and is destroyed only after this body, so the host still exists while the
    // session is taken down. The handler goes last: it holds this object's address and must not
    // outlive it.
    ResetSessionGlobals();
    FinalizeCallLayer();
    SetCallLayerScreen({});
}

void SessionTest::Answer(const std::string& Name, const Lines& Reply) {
    // The reply is captured by value because the handler is kept and runs after Answer has
    // returned.
    FHost.On(Name, [Reply](const devserver::Request&) { return devserver::Reply::Lines(Reply); });
}

void SessionTest::AnswerBy(const std::string& Name, const std::map<std::string, Lines>& Replies) {
    FHost.On(Name, [Replies](const devserver::Request& request) {
        // A call without parameters is looked up under the empty text.
        std::string first = request.Params.empty() ? std::string() : request.Params[0].Value;
        auto found = Replies.find(first);
        return devserver::Reply::Lines(found == Replies.end() ? Lines{} : found->second);
    });
}

void SessionTest::AnswerError(const std::string& Name, const std::string& Text) {
    FHost.On(Name, [Text](const devserver::Request&) { return devserver::Reply::Error(Text); });
}

Lines SessionTest::Sent() const {
    std::vector<devserver::CallRecord> calls = FHost.Calls();
    Lines sent;
    // FHost.Calls() holds the full history; FSeen is the index of the first call still of
    // interest.
    for (size_t i = FSeen; i < calls.size(); ++i) {
        std::string text = calls[i].Name + "(";
        for (size_t p = 0; p < calls[i].Params.size(); ++p)
            text += (p ? "," : "") + ParamText(calls[i].Params[p]);
        sent.push_back(text + ")");
    }
    return sent;
}

Lines SessionTest::SentNames() const {
    std::vector<devserver::CallRecord> calls = FHost.Calls();
    Lines names;
    for (size_t i = FSeen; i < calls.size(); ++i) names.push_back(calls[i].Name);
    return names;
}

// Only moves the mark to the end of the history. With five calls made, the sixth is the next one
// Sent reports.
void SessionTest::ForgetSent() { FSeen = FHost.Calls().size(); }

}  // namespace zelt::test
