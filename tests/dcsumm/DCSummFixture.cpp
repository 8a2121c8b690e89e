// The signed-on physician with BRANDVOLD,TOBIAS, and the summary and document caches put back
// after each test.
#include "DCSummFixture.h"

#include "dcsumm/rDCSumm.h"
#include "documents/rDNX.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt::test {

DCSummTest::DCSummTest()
    : SessionTest(
          [](devserver::Store& store) {
              store.LoadFixture("demo");
              store.LoadFixture("demo_viewers");
              store.LoadFixture("demo_documents");
              store.LoadFixture("demo_dcsumm");
          },
          "tallis12;maren.1201", "610") {
    User = std::make_unique<TUser>();
    Patient = std::make_unique<TPatient>();
    Encounter = std::make_unique<TEncounter>();
    SelectPatient("100004");
    // the encounter is his stay on 4 South, as the chart sets it for an inpatient
    rtl::TStringList stays;
    ListAdmitAll(&stays, "100004");
    Encounter->SetLocation(12);
    Encounter->SetDateTime(stays.Count() > 0 ? rtl::StrToFloatDef(Piece(stays[0], '^', 1), 0) : 0);
    Encounter->SetVisitCategory('H');
    ForgetSent();
}

DCSummTest::~DCSummTest() {
    FinalizeDCSumm();
    FinalizeDNX();
}

std::string DCSummTest::Query(const std::string& Sql) { return FHost.DataStore().QueryValue(Sql).value_or(""); }

void DCSummTest::SelectPatient(const std::string& DFN) { Patient->SetDFN(DFN); }

}  // namespace zelt::test
