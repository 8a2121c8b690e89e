// The signed-on demo session of the encounter tests.
#include "EncounterFixture.h"

#include "broker/QBNet.h"
#include "encounter/rVOK.h"
#include "session/uCore.h"
#include "support/HostSignOn.h"

namespace zelt::test {

EncounterTest::EncounterTest() : EncounterTest({"demo", "demo_encounter", "demo_lexicon"}) {}

EncounterTest::EncounterTest(const std::vector<std::string>& Fixtures)
    : FBoxScope([this](const ui::TMessageBoxRequest& Request) {
          // The box is recorded before it is answered, so a test sees it whatever the answer. A
          // nonzero FBoxAnswer wins; otherwise the request's default button is returned, or mrOk
          // when it names none.
          FBoxes.push_back(Request.Caption + ": " + Request.Text);
          if (FBoxAnswer != 0) return FBoxAnswer;
          return Request.DefaultButton != ui::mrNone ? Request.DefaultButton : ui::mrOk;
      }) {
    // The store is filled before the sign-on below, which already runs against it.
    for (const std::string& fixture : Fixtures) FHost.DataStore().LoadFixture(fixture);
    SetCallLayerScreen({.InfoBox = [this](const std::string& text, const std::string& caption, unsigned) {
        FServerErrors.push_back(caption + ": " + text);
        return 1;
    }});
    // Cleared here and again in the destructor, so codes read from one test's store never answer
    // for the next one's.
    ResetVOKCaches();
    SignOnToHost(FHost, "tallis12;maren.1201", "610");
    User = std::make_unique<TUser>();
    Encounter = std::make_unique<TEncounter>();
    Changes = std::make_unique<TChanges>();
}

EncounterTest::~EncounterTest() {
    ResetVOKCaches();
    FinalizeCallLayer();
    // The handler set in the constructor captures this, so it is replaced before the members go.
    // Call-layer errors still held in FServerErrors then fail the test, even if its own
    // expectations passed.
    SetCallLayerScreen({});
    for (const std::string& error : FServerErrors) ADD_FAILURE() << "call layer showed " << error;
}

void EncounterTest::SelectPatient(const std::string& DFN) {
    Patient = std::make_unique<TPatient>();
    Patient->SetDFN(DFN);
}

std::vector<devserver::CallRecord> EncounterTest::CallsOf(const std::string& Name) const {
    std::vector<devserver::CallRecord> calls;
    for (const devserver::CallRecord& call : FHost.Calls())
        if (call.Name == Name) calls.push_back(call);
    return calls;
}

std::vector<std::string> EncounterTest::Literals(const devserver::CallRecord& Call) {
    std::vector<std::string> values;
    for (const devserver::Param& param : Call.Params) values.push_back(param.Value);
    return values;
}

}  // namespace zelt::test
