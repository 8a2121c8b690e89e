// The surgery tests: the documents fixture's physician with ASHFORD,MIRA J and her surgery cases,
// their reports and the physician's saved view.
#pragma once

#include "DocumentsFixture.h"

namespace zelt::test {

class SurgeryTest : public DocumentsTest {
protected:
    SurgeryTest();
    ~SurgeryTest() override;
};

}  // namespace zelt::test
