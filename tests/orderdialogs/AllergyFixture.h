// The allergy tests: the orders tests' session (TALLIS,MAREN, a user who may enter allergies) with
// the viewers', cover sheet's and allergy entry's demo data, ASHFORD,MIRA J chosen.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "OrdersFixture.h"
#include "accessibility/QZ508AccessibilityManager.h"
#include "accessibility/QZProcesses.h"
#include "platform/shell/Shell.h"

namespace zelt::test {

inline constexpr const char* Ashford = "100001";     // penicillin observed, latex historical
inline constexpr const char* AshfordMyra = "100002"; // no allergy assessment
inline constexpr const char* Underhill = "100062";   // no known allergies
inline constexpr int64_t AshfordPenicillin = 9201;
inline constexpr int64_t AshfordLatex = 9202;

// The reader's process among the running ones, so that the dialogs take their screen-reader road.
class TAllergyReaderProcess : public rtl::IProcessTable {
public:
    TAllergyReaderProcess() { rtl::SetProcessTable(this); }
    ~TAllergyReaderProcess() override { rtl::SetProcessTable(nullptr); }
    std::vector<rtl::TProcessEntry> Processes() const override { return {{7, ScreenReaderProcessName(), "", ""}}; }
};

// What a control's override answers a screen reader for one kind of question, starting from what
// the control's class said (Default): the fixed text when set, then the query event.
inline std::string Heard(const TQZ508ComponentAccessibility& Override, TManagedType Kind,
                         const std::string& Default = "") {
    std::string text = Default;
    const auto answer = [&](const std::string& Fixed, const TQZ508ScreenReaderEvent& Event) {
        if (!Fixed.empty()) text = Fixed;
        if (Event) Event(const_cast<TQZ508ComponentAccessibility*>(&Override), text);
    };
    switch (Kind) {
    case mtCaption: answer(Override.Caption, Override.OnCaptionQuery); break;
    case mtComponentName: answer(Override.ComponentName, Override.OnComponentNameQuery); break;
    case mtInstructions: answer(Override.Instructions, Override.OnInstructionsQuery); break;
    case mtItemInstructions: answer(Override.ItemInstructions, Override.OnItemInstructionsQuery); break;
    case mtValue: answer("", Override.OnValueQuery); break;
    case mtState: answer("", Override.OnStateQuery); break;
    default: ADD_FAILURE() << "no question of kind " << Kind;
    }
    return text;
}

class AllergyTest : public OrdersTest {
protected:
    AllergyTest();
    ~AllergyTest() override;

    // The list of the last "QBWDAL32 SAVE ALLERGY", in the order sent.
    std::vector<std::pair<std::string, std::string>> SavedList() const;
    std::string SavedUnder(const std::string& Subscript) const;   // "<none>" when not sent
};

}  // namespace zelt::test
