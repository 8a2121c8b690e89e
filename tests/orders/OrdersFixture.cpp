// The signed-on demo session of the orders tests.
#include "OrdersFixture.h"

#include "broker/QBNet.h"
#include "orders/rOrders.h"
#include "session/uCore.h"
#include "support/HostSignOn.h"

namespace zelt::test {

// The box handler is installed before the body runs, so a box shown during sign-on is already
// answered. The store is filled before the sign-on that works against it, and the patient is
// selected last.
OrdersTest::OrdersTest()
    : FBoxScope([this](const ui::TMessageBoxRequest& Request) {
          FBoxes.push_back(Request.Caption + ": " + Request.Text);
          // Queued answers go first, one for each box, then FBoxAnswer, then the box's default
          // button, then OK. With No queued and FBoxAnswer set to Yes, the first box gets No and
          // the second Yes.
          if (!FBoxAnswers.empty()) {
              const ui::TModalResult answer = FBoxAnswers.front();
              FBoxAnswers.pop_front();
              return answer;
          }
          if (FBoxAnswer != ui::mrNone) return FBoxAnswer;
          return Request.DefaultButton != ui::mrNone ? Request.DefaultButton : ui::mrOk;
      }) {
    FHost.DataStore().LoadFixture("demo");
    FHost.DataStore().LoadFixture("demo_orderchecks");
    // Errors are only collected here, so a test that expects them can say so through
    // FExpectServerErrors before the destructor looks.
    SetCallLayerScreen({.InfoBox = [this](const std::string& text, const std::string& caption, unsigned) {
        FServerErrors.push_back(caption + ": " + text);
        return 1;
    }});
    ResetOrderChecksEnabled();
    SignOnToHost(FHost, "tallis12;maren.1201", "610");
    User = std::make_unique<TUser>();
    Changes = std::make_unique<TChanges>();
    SelectPatient(Jessup);
}

OrdersTest::~OrdersTest() {
    // The session objects go before the call layer is finalized. The screen callback uses this
    // fixture, so it is removed last, and errors shown during the teardown are still reported
    // below.
    Changes.reset();
    User.reset();
    Patient.reset();
    Encounter.reset();
    ResetOrderChecksEnabled();
    FinalizeCallLayer();
    SetCallLayerScreen({});
    if (!FExpectServerErrors)
        for (const std::string& error : FServerErrors) ADD_FAILURE() << "call layer showed " << error;
}

void OrdersTest::SelectPatient(const std::string& DFN) {
    Patient = std::make_unique<TPatient>();
    Patient->SetDFN(DFN);
    Encounter = std::make_unique<TEncounter>();
    // Both values are read from the new patient, so its DFN must be set before the encounter is
    // filled.
    Encounter->SetInpatient(Patient->Inpatient());
    Encounter->SetLocation(Patient->Location());
}

std::vector<Lines> OrdersTest::Sent(const std::string& Name) const {
    std::vector<Lines> calls;
    for (const devserver::CallRecord& record : FHost.Calls()) {
        if (record.Name != Name) continue;
        Lines params;
        for (const devserver::Param& param : record.Params) {
            if (param.Type != devserver::ParamType::List) {
                params.push_back(param.Value);
                continue;
            }
            std::string list;
            // A list becomes one text, so each parameter stays one entry: the pairs (1, A) and (2,
            // B) give "1=A|2=B".
            for (const auto& [subscript, value] : param.List) list += (list.empty() ? "" : "|") + subscript + "=" + value;
            params.push_back(list);
        }
        calls.push_back(params);
    }
    return calls;
}

size_t OrdersTest::CountOf(const std::string& Name) const { return Sent(Name).size(); }

std::string OrdersTest::Value(const std::string& Sql) const {
    // The cast lets const helpers reach the store, which is not offered on a const host.
    return const_cast<devserver::TestHost&>(FHost).DataStore().QueryValue(Sql).value_or("<null>");
}

std::unique_ptr<rtl::TStringList> OrdersTest::ListOf(const Lines& Values) {
    auto list = std::make_unique<rtl::TStringList>();
    for (const std::string& value : Values) list->Add(value);
    return list;
}

Lines OrdersTest::LinesOf(const rtl::TStrings& List) {
    Lines lines;
    for (int i = 0; i < List.Count(); ++i) lines.push_back(List[i]);
    return lines;
}

}  // namespace zelt::test
