// The signed-on physician with a patient and a visit, and the document calls' caches put back
// after each test.
#include "DocumentsFixture.h"

#include "documents/rDNX.h"
#include "session/uCore.h"

namespace zelt::test {

DocumentsTest::DocumentsTest()
    : SessionTest(
          [](devserver::Store& store) {
              store.LoadFixture("demo");
              store.LoadFixture("demo_viewers");
              store.LoadFixture("demo_documents");
          },
          "tallis12;maren.1201", "610") {
    User = std::make_unique<TUser>();
    Patient = std::make_unique<TPatient>();
    Patient->SetDFN("100001");
    Encounter = std::make_unique<TEncounter>();
    Encounter->SetLocation(11);
    Encounter->SetDateTime(3261228.094);
    Encounter->SetVisitCategory('H');
    ForgetSent();
}

DocumentsTest::~DocumentsTest() {
    FinalizeDNX();
}

std::string DocumentsTest::Query(const std::string& Sql) {
    return FHost.DataStore().QueryValue(Sql).value_or("");
}

Lines AsLines(const rtl::TStrings& List) {
    Lines lines;
    for (int i = 0; i < List.Count(); ++i) lines.push_back(List[i]);
    return lines;
}

}  // namespace zelt::test
