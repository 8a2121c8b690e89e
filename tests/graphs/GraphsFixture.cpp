/*
 * Gives each graph test a signed-on session and records what the program shows or calls. Message
 * boxes, beeps and the call layer's errors are diverted first, then the demo data is loaded, the
 * sign-on made and the user, encounter and patient objects built on it. The host keeps one growing
 * call log; ForgetCalls moves a mark in it, and CallNames and CallsOf read from that mark on. The
 * destructor undoes the hooks that refer to the fixture.
 */
#include "GraphsFixture.h"

#include "broker/QBNet.h"
#include "session/uCore.h"
#include "support/HostSignOn.h"

namespace zelt::test {

GraphsTest::GraphsTest(const std::string& Codes, bool WithGraphs)
    : FBoxScope([this](const ui::TMessageBoxRequest& Request) {
          FBoxes.push_back(Request.Caption + ": " + Request.Text);
          if (!FBoxAnswers.empty()) {
              ui::TModalResult answer = FBoxAnswers.front();
              FBoxAnswers.pop_front();
              return answer;
          }
          // With no queued answer and no default button the first button is pressed, so a request
          // must then list at least one.
          return Request.DefaultButton != ui::mrNone ? Request.DefaultButton : Request.Buttons.front();
      }) {
    FOldBeep = ui::SetBeepHandler([this] { ++FBeeps; });
    for (const char* fixture : {"demo", "demo_labs", "demo_encounter", "demo_cover", "demo_documents"}) FHost.DataStore().LoadFixture(fixture);
    if (WithGraphs) FHost.DataStore().LoadFixture("demo_graphs");
    // Set before the sign-on, so errors during it are recorded too.
    SetCallLayerScreen({.InfoBox = [this](const std::string& text, const std::string& caption, unsigned) {
        FServerErrors.push_back(caption + ": " + text);
        return 1;
    }});
    SignOnToHost(FHost, Codes, "610");
    User = std::make_unique<TUser>();
    Encounter = std::make_unique<TEncounter>();
    Patient = std::make_unique<TPatient>();
    ForgetCalls();
}

GraphsTest::~GraphsTest() {
    ui::SetBeepHandler(std::move(FOldBeep));
    FinalizeCallLayer();
    SetCallLayerScreen({});
}

std::vector<std::string> GraphsTest::CallNames() const {
    std::vector<std::string> names;
    const std::vector<devserver::CallRecord> calls = FHost.Calls();
    for (size_t i = FFirst; i < calls.size(); ++i) names.push_back(calls[i].Name);
    return names;
}

std::vector<devserver::CallRecord> GraphsTest::CallsOf(const std::string& Name) const {
    std::vector<devserver::CallRecord> found;
    const std::vector<devserver::CallRecord> calls = FHost.Calls();
    for (size_t i = FFirst; i < calls.size(); ++i)
        if (calls[i].Name == Name) found.push_back(calls[i]);
    return found;
}

void GraphsTest::AnswerLines(const std::string& Name, const std::vector<std::string>& Lines) {
    // The lines are captured by value, so the handler stays valid after the caller's vector is
    // gone and answers each call alike.
    FHost.On(Name, [Lines](const devserver::Request&) { return devserver::Reply::Lines(Lines); });
}

void GraphsTest::SelectPatient(const std::string& DFN) { Patient->SetDFN(DFN); }

}  // namespace zelt::test
