/*
 * Prepares a session for the order dialog tests and reads back what was sent to the host. The
 * constructor adds dialog 190 to the demo data and clears the module state that outlives a test,
 * which the destructor clears again. Tests fill the responses from ResponsesOf and save them;
 * SavedList and SavedUnder then find the answers in the host's record of calls.
 */
#include "OrderDialogsFixture.h"

#include "orders/rODBase.h"
#include "orders/uODBase.h"
#include "session/uCore.h"

namespace zelt::test {

OrderDialogsTest::OrderDialogsTest() {
    FHost.DataStore().LoadFixture("demo_orders");
    FHost.DataStore().LoadFixture("demo_orderdialogs");
    // one prompt for each rule of the order text
    FHost.DataStore().Execute(
        "INSERT INTO order_dialog (ien, name, display_name, dgroup_ien, again) VALUES (190, 'ZZ TEXT RULES', 'Rules', 10, 0)");
    // DOSE names prompt 6 as its child, which is UNITS, the only row here marked as a child.
    FHost.DataStore().Execute(
        "INSERT INTO dialog_prompt (dialog_ien, prompt_id, prompt_ien, sequence, fmt_code, omit, leading, trailing,"
        " new_line, children, is_child) VALUES"
        " (190, 'HIDDEN', 1, 0, '', '', '', '', 0, '', 0),"
        " (190, 'SCHEDULE', 2, 1, '', '', '', '', 0, '', 0),"
        " (190, 'NOTE', 3, 2, '', '', 'Note:', '', 1, '', 0),"
        " (190, 'ROUTE', 4, 3, '', 'ORAL', '', '', 0, '', 0),"
        " (190, 'DOSE', 5, 4, '', '', '', '', 0, '6', 0),"
        " (190, 'UNITS', 6, 0, '', '', 'of', 'each', 0, '', 1),"
        " (190, 'NEVER', 7, 5, '@', '', '', '', 0, '', 0),"
        " (190, 'UNLESS', 8, 6, '@2', '', '', '', 0, '', 0),"
        " (190, 'WITH', 9, 7, '*4', '', '', '', 0, '', 0),"
        " (190, 'IFIV', 10, 8, '#4=IV', '', '', '', 0, '', 0),"
        " (190, 'NOTIN', 11, 9, '=2', '', '', '', 0, '', 0),"
        " (190, 'VARIABLE', 12, 10, '', '', '@', '@', 0, '', 0)");
    Encounter->SetProvider(1201);
    ResetODBaseCache();
    ClearFillerAppList();
    // Popping as many levels as there are leaves the stack of key variables empty, whatever an
    // earlier test pushed.
    PopKeyVars(KeyVarLevels());
}

OrderDialogsTest::~OrderDialogsTest() {
    ResetODBaseCache();
    ClearFillerAppList();
    PopKeyVars(KeyVarLevels());
}

std::unique_ptr<TResponses> OrderDialogsTest::ResponsesOf(const std::string& Dialog) {
    auto responses = std::make_unique<TResponses>();
    responses->SetDialog(Dialog);
    return responses;
}

std::vector<std::pair<std::string, std::string>> OrderDialogsTest::SavedList() const {
    std::vector<std::pair<std::string, std::string>> list;
    // The loop runs to the end, so a later save replaces an earlier one. The list is the eighth
    // parameter, and calls with fewer are passed over.
    for (const devserver::CallRecord& record : FHost.Calls())
        if (record.Name == "QBWDX SAVE" && record.Params.size() > 7) list = record.Params[7].List;
    return list;
}

std::string OrderDialogsTest::SavedUnder(const std::string& Subscript) const {
    for (const auto& [subscript, value] : SavedList())
        if (subscript == Subscript) return value;
    return "<none>";
}

// The highest number stands for the newest order, which holds as long as new orders get rising
// numbers.
std::string OrderDialogsTest::LastOrderIen() const { return Value("SELECT MAX(ien) FROM order_entry"); }

}  // namespace zelt::test
