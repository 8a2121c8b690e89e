/*
 * Gives reminder tests a clean shared state and ways to script and inspect the host. The
 * constructor loads the store, sends message boxes and the call layer's information boxes into
 * vectors, empties the global reminder state, and then signs on and makes a user and an encounter.
 * The destructor empties the same state and detaches the call layer. In between, tests choose a
 * patient, set replies by call name and read back the recorded calls.
 */
#include "RemindersFixture.h"

#include "broker/QBNet.h"
#include "reminders/rReminders.h"
#include "reminders/uReminders.h"
#include "session/uCore.h"
#include "support/HostSignOn.h"

namespace zelt::test {

RemindersTest::RemindersTest()
    : FBoxScope([this](const ui::TMessageBoxRequest& Request) {
          // The answer is FBoxAnswer if set, else the box's default button, else OK.
          FBoxes.push_back(Request.Caption + ": " + Request.Text);
          if (FBoxAnswer != 0) return FBoxAnswer;
          return Request.DefaultButton != ui::mrNone ? Request.DefaultButton : ui::mrOk;
      }) {
    FHost.DataStore().LoadFixture("demo");
    FHost.DataStore().LoadFixture("demo_reminders");
    SetCallLayerScreen({.InfoBox = [this](const std::string& text, const std::string& caption, unsigned) {
        FServerErrors.push_back(caption + ": " + text);
        return 1;
    }});
    ResetReminderCallCaches();
    ClearReminderData();
    InteractiveRemindersActiveChecked = false;
    SignOnToHost(FHost, "tallis12;maren.1201", "610");
    User = std::make_unique<TUser>();
    Encounter = std::make_unique<TEncounter>();
}

RemindersTest::~RemindersTest() {
    ClearReminderData();
    ResetReminderCallCaches();
    InteractiveRemindersActiveChecked = false;
    FinalizeCallLayer();
    // The InfoBox handler holds this, so it is replaced before the fixture is gone.
    SetCallLayerScreen({});
}

void RemindersTest::SelectPatient(const std::string& DFN, int Location) {
    Patient = std::make_unique<TPatient>();
    Patient->SetDFN(DFN);
    Encounter->SetLocation(Location);
}

std::vector<devserver::CallRecord> RemindersTest::CallsOf(const std::string& Name) const {
    std::vector<devserver::CallRecord> calls;
    for (const devserver::CallRecord& call : FHost.Calls())
        if (call.Name == Name) calls.push_back(call);
    return calls;
}

std::vector<std::string> RemindersTest::Literals(const devserver::CallRecord& Call) {
    std::vector<std::string> values;
    for (const devserver::Param& param : Call.Params) values.push_back(param.Value);
    return values;
}

std::vector<std::string> RemindersTest::ListOf(const devserver::CallRecord& Call, size_t Index) {
    std::vector<std::string> pairs;
    // An index past the last parameter gives an empty list.
    if (Index >= Call.Params.size()) return pairs;
    for (const auto& [subscript, value] : Call.Params[Index].List) pairs.push_back(subscript + "=" + value);
    return pairs;
}

void RemindersTest::Answer(const std::string& Name, const std::string& Text) {
    // Text is captured by value because the handler runs after Answer has returned.
    FHost.On(Name, [Text](const devserver::Request&) { return devserver::Reply::Text(Text); });
}

}  // namespace zelt::test
