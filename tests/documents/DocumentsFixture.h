// The document calls' tests: signed on to the demo hospital as its physician, with her patient
// ASHFORD,MIRA J selected and a visit on 3 North Medicine.
#pragma once

#include "../session/SessionFixture.h"
#include "platform/rtl/Strings.h"

namespace zelt::test {

class DocumentsTest : public SessionTest {
protected:
    DocumentsTest();
    ~DocumentsTest() override;

    // The first value of a store query, '' when there is none.
    std::string Query(const std::string& Sql);
    // The visit of the encounter the fixture sets.
    static constexpr const char* VisitStr = "11;3261228.094;H";
};

// Lines of a list as a vector, for comparing.
Lines AsLines(const rtl::TStrings& List);

}  // namespace zelt::test
