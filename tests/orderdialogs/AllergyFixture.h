// The allergy tests: the orders tests' session (TALLIS,MAREN, a user who may enter allergies) with
// the viewers', cover sheet's and allergy entry's demo data, ASHFORD,MIRA J chosen.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "OrdersFixture.h"

namespace zelt::test {

inline constexpr const char* Ashford = "100001";     // penicillin observed, latex historical
inline constexpr const char* AshfordMyra = "100002"; // no allergy assessment
inline constexpr const char* Underhill = "100062";   // no known allergies
inline constexpr int64_t AshfordPenicillin = 9201;
inline constexpr int64_t AshfordLatex = 9202;

class AllergyTest : public OrdersTest {
protected:
    AllergyTest();
    ~AllergyTest() override;

    // The list of the last "QBWDAL32 SAVE ALLERGY", in the order sent.
    std::vector<std::pair<std::string, std::string>> SavedList() const;
    std::string SavedUnder(const std::string& Subscript) const;   // "<none>" when not sent
};

}  // namespace zelt::test
