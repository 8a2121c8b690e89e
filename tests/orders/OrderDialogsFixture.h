// The order-dialog tests: the orders tests' session (TALLIS,MAREN for JESSUP,WILHELMINA on 3 NORTH
// MEDICINE) with the demo orders and order dialogs loaded, TALLIS as the encounter's provider, and
// a test dialog whose prompts show each rule of the order text.
#pragma once

#include <memory>
#include <string>

#include "OrdersFixture.h"
#include "foundation/uConst.h"
#include "orders/fOrderDialogs.h"
#include "orders/uOrderDialogs.h"
#include "orders/uOrderResponses.h"

namespace zelt::test {

class OrderDialogsTest : public OrdersTest {
protected:
    OrderDialogsTest();
    ~OrderDialogsTest() override;

    // Responses of the rules dialog "ZZ TEXT RULES" (or another), with those answers.
    std::unique_ptr<TResponses> ResponsesOf(const std::string& Dialog = "ZZ TEXT RULES");
    // The value sent under that subscript in the last "QBWDX SAVE"; "<none>" when not sent.
    std::string SavedUnder(const std::string& Subscript) const;
    // Every (subscript, value) of the list of the last "QBWDX SAVE".
    std::vector<std::pair<std::string, std::string>> SavedList() const;
    std::string LastOrderIen() const;
};

// For a scope, the launcher has no older medication dialog for the unit-dose, clinic and
// outpatient forms, as with a chart built without them: the order ends at the launcher.
class WithoutOlderMedDialogs {
public:
    WithoutOlderMedDialogs() {
        for (int form : {OD_MEDINPT, OD_CLINICMED, OD_MEDOUTPT}) RegisterOrderDialog(form, nullptr);
    }
    ~WithoutOlderMedDialogs() { RegisterOrdersDialogs(); }
    WithoutOlderMedDialogs(const WithoutOlderMedDialogs&) = delete;
    WithoutOlderMedDialogs& operator=(const WithoutOlderMedDialogs&) = delete;
};

}  // namespace zelt::test
