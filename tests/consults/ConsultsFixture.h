// The consult calls' tests: the documents fixture's physician with EVERSHED,CORMAC and his consult
// requests in every status, their services, results and saved views.
#pragma once

#include "DocumentsFixture.h"

namespace zelt::test {

class ConsultsTest : public DocumentsTest {
protected:
    ConsultsTest();
    ~ConsultsTest() override;
};

}  // namespace zelt::test
