// The discharge summaries' tests: signed on to the demo hospital as its physician, with
// BRANDVOLD,TOBIAS selected and his stay on 4 South as the encounter.
#pragma once

#include "../session/SessionFixture.h"

namespace zelt::test {

class DCSummTest : public SessionTest {
protected:
    DCSummTest();
    ~DCSummTest() override;

    // The first value of a store query, '' when there is none.
    std::string Query(const std::string& Sql);
    // Selects another patient (the calls' caches stay).
    void SelectPatient(const std::string& DFN);
};

}  // namespace zelt::test
