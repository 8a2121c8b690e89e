/*
 * Sets up and takes down what the options tests share: it fills the host's store, hooks message
 * boxes, call-layer errors and beeps into the fixture's own vectors and counter, then signs on and
 * creates User and Encounter. Tests afterwards read the host's call log or its store, or put a
 * canned reply in place of a procedure. Because the hooks capture this object, the destructor puts
 * the old beep handler back, closes the call layer and clears its screen before the members they
 * write to are destroyed.
 */
#include "OptionsFixture.h"

#include "broker/QBNet.h"
#include "session/uCore.h"
#include "support/HostSignOn.h"

namespace zelt::test {

OptionsTest::OptionsTest(const std::string& Codes, std::vector<const char*> Extra)
    : FBoxScope([this](const ui::TMessageBoxRequest& Request) {
          FBoxes.push_back(Request.Caption + ": " + Request.Text);
          FBoxButtons.push_back(Request.Buttons);
          if (!FBoxAnswers.empty()) {
              ui::TModalResult answer = FBoxAnswers.front();
              FBoxAnswers.pop_front();
              return answer;
          }
          // With no answer queued the box returns its default button, or its first button when the
          // request names no default, so a test queues answers just for the boxes where the
          // default will not do.
          return Request.DefaultButton != ui::mrNone ? Request.DefaultButton : Request.Buttons.front();
      }) {
    for (const char* fixture : {"demo", "demo_notif", "demo_encounter", "demo_reminders"})
        FHost.DataStore().LoadFixture(fixture);
    // before the options, which add to the documents' preferences as the demo store does
    for (const char* fixture : Extra) FHost.DataStore().LoadFixture(fixture);
    FHost.DataStore().LoadFixture("demo_options");
    SetCallLayerScreen({.InfoBox = [this](const std::string& text, const std::string& caption, unsigned) {
        FServerErrors.push_back(caption + ": " + text);
        return 1;
    }});
    FOldBeep = ui::SetBeepHandler([this] { ++FBeeps; });
    SignOnToHost(FHost, Codes, "610");
    User = std::make_unique<TUser>();
    Encounter = std::make_unique<TEncounter>();
}

OptionsTest::~OptionsTest() {
    ui::SetBeepHandler(std::move(FOldBeep));
    FinalizeCallLayer();
    SetCallLayerScreen({});
}

std::vector<devserver::CallRecord> OptionsTest::CallsOf(const std::string& Name) const {
    std::vector<devserver::CallRecord> calls;
    for (const devserver::CallRecord& call : FHost.Calls())
        if (call.Name == Name) calls.push_back(call);
    return calls;
}

std::string OptionsTest::OnlyLiteral(const std::string& Name, size_t Index) const {
    const auto calls = CallsOf(Name);
    EXPECT_EQ(calls.size(), 1u) << Name;
    // EXPECT_EQ records the failure but lets the function run on, so this check keeps a missing
    // call or parameter from being indexed.
    if (calls.size() != 1 || Index >= calls[0].Params.size()) return "<none>";
    return calls[0].Params[Index].Value;
}

std::vector<std::string> OptionsTest::OnlyList(const std::string& Name, size_t Index) const {
    const auto calls = CallsOf(Name);
    EXPECT_EQ(calls.size(), 1u) << Name;
    std::vector<std::string> values;
    if (calls.size() != 1 || Index >= calls[0].Params.size()) return values;
    for (const auto& [subscript, value] : calls[0].Params[Index].List) values.push_back(value);
    return values;
}

void OptionsTest::Answer(const std::string& Name, const std::string& Text) {
    // Text is captured by value because the host keeps the handler after this call has returned.
    FHost.On(Name, [Text](const devserver::Request&) { return devserver::Reply::Text(Text); });
}

void OptionsTest::AnswerLines(const std::string& Name, const std::vector<std::string>& Lines) {
    FHost.On(Name, [Lines](const devserver::Request&) { return devserver::Reply::Lines(Lines); });
}

std::string OptionsTest::Param(const std::string& Entity, const std::string& Name, const std::string& Instance) {
    return FHost.DataStore()
        .QueryValue("SELECT value FROM parameter WHERE entity = ?1 AND name = ?2 AND instance = ?3",
                    {Entity, Name, Instance})
        .value_or("");
}

}  // namespace zelt::test
