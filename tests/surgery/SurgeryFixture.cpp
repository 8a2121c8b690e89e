// Loads the surgery demo data over the documents fixture and puts the surgery caches back after.
#include "SurgeryFixture.h"

#include "surgery/rSurgery.h"

namespace zelt::test {

SurgeryTest::SurgeryTest() {
    FHost.DataStore().LoadFixture("demo_surgery");
    ForgetSent();
}

SurgeryTest::~SurgeryTest() {
    ResetSurgeryTitles();
    ResetShowSurgeryTab();
}

}  // namespace zelt::test
