/*
 * Starts each allergy test on loaded demo data with one patient selected and the session's answers
 * reset, and resets them again at the end. Saves are checked through the host's call log, from
 * which SavedList takes the list and SavedUnder a single value.
 */
#include "AllergyFixture.h"

#include "orderdialogs/fKUVAllgy.h"
#include "orderdialogs/rODAllergy.h"

namespace zelt::test {

AllergyTest::AllergyTest() {
    FHost.DataStore().LoadFixture("demo_viewers");
    FHost.DataStore().LoadFixture("demo_cover");
    FHost.DataStore().LoadFixture("demo_allergies");
    SelectPatient(Ashford);
    // as the program does at start-up; the answers are the session's, asked afresh in each test
    RegisterAllergyEntry();
    ResetAllergySessionAnswers();
}

AllergyTest::~AllergyTest() { ResetAllergySessionAnswers(); }

std::vector<std::pair<std::string, std::string>> AllergyTest::SavedList() const {
    std::vector<std::pair<std::string, std::string>> list;
    // A later save overwrites an earlier one, and no save leaves the list empty.
    for (const devserver::CallRecord& record : FHost.Calls())
        if (record.Name == "QBWDAL32 SAVE ALLERGY" && record.Params.size() > 2) list = record.Params[2].List;
    return list;
}

std::string AllergyTest::SavedUnder(const std::string& Subscript) const {
    for (const auto& [subscript, value] : SavedList())
        if (subscript == Subscript) return value;
    return "<none>";
}

}  // namespace zelt::test
