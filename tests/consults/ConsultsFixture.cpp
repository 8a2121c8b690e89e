// Loads the consult demo data over the documents fixture and puts the consult caches back after.
#include "ConsultsFixture.h"

#include "consults/rConsultNotes.h"
#include "consults/rConsults.h"
#include "session/uCore.h"

namespace zelt::test {

ConsultsTest::ConsultsTest() {
    FHost.DataStore().LoadFixture("demo_templates");
    FHost.DataStore().LoadFixture("demo_consults");
    FHost.DataStore().LoadFixture("demo_consult_requests");
    Patient->SetDFN("100008");
    ForgetSent();
}

ConsultsTest::~ConsultsTest() {
    ResetConsultCalls();
    FinalizeConsultTitles();
}

}  // namespace zelt::test
