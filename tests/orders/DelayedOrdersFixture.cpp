/*
 * Puts two waiting events for one patient into the host's store and drives the orders tab over
 * them. A test shows the patient with ShowOnWard, picks a sheet, highlights rows, then reads back
 * orders, box texts or store values. Rows are looked up in the list on display, so the right sheet
 * has to be shown before its orders are highlighted or fetched. The order dialog and its settings
 * are globals, which the destructor puts back for the next test.
 */
#include "DelayedOrdersFixture.h"

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "orders/fODBase.h"
#include "orders/uOrders.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

DelayedOrders::DelayedOrders() {
    FHost.DataStore().LoadFixture("demo_orderdialogs");
    FHost.DataStore().LoadFixture("demo_ordermenus");
    FHost.DataStore().LoadFixture("demo_orderevents");
    // a second waiting event, so that delayed orders can move between two
    FHost.DataStore().Execute(
        "INSERT INTO patient_event (ien, dfn, event_type, event_ien, name, active, occurred, done) VALUES"
        " (312, 100008, 'T', 63, 'TRANSFER TO SURGERY', 1, 0, 0)");
    // The order hangs on event 312 inserted just above. Its entry time is counted back from now,
    // so it is two hours old whenever the test runs.
    FHost.DataStore().Execute(
        "INSERT INTO order_entry (ien, dfn, action, display_group, dgroup_ien, entered_by, provider_ien, entered_at,"
        " status, status_no, signature, delayed, location_ien, event_ien, text) VALUES (8410, 100008, 1, 'NURSING', 10,"
        " 1201, 1201, datetime('now', 'localtime', '-2 hours'), 'DELAYED', 10, 1, 1, 13, 312,"
        " 'Incentive spirometry' || char(10) || 'Every 2 hours while awake')");
    // A box with several buttons counts as a question. FQuestionAnswer is read when the box opens,
    // so a test may change it between two boxes. A box with a single button gets that button.
    FAnswer = [this](const ui::TMessageBoxRequest& Box) {
        return Box.Buttons.size() > 1 ? FQuestionAnswer : Box.Buttons.front();
    };
}

DelayedOrders::~DelayedOrders() {
    // A dialog left open by a test outlives the test body, because only the global points to it.
    // It is marked as aborted while it still exists, then deleted.
    if (uOrderDialog) {
        uOrderDialog->SetAbortOrder(true);
        delete uOrderDialog;
    }
    uAutoAc = false;
    ResetOrderVariables();
}

void DelayedOrders::ShowOnWard(const std::string& DFN) {
    ShowOrders(DFN);
    Encounter->SetLocation(13);
    Encounter->SetProvider(1201);
}

void DelayedOrders::ShowSheet(const std::string& PtEvtID) {
    TfrmOrders& page = Page();
    for (int i = 0; i < page.lstSheets->Items()->Count(); ++i)
        if (Piece((*page.lstSheets->Items())[i], '^', 1) == PtEvtID) {
            // The click handler is called by hand, so the new row must be selected before it runs.
            page.lstSheets->SetItemIndex(i);
            page.lstSheetsClick();
            return;
        }
    // This failure does not stop the test: the sheet shown before stays on display.
    ADD_FAILURE() << "no sheet for patient event " << PtEvtID;
}

std::vector<std::string> DelayedOrders::SheetIDs() const {
    std::vector<std::string> ids;
    for (int i = 0; i < Page().lstSheets->Items()->Count(); ++i)
        ids.push_back(Piece((*Page().lstSheets->Items())[i], '^', 1));
    return ids;
}

void DelayedOrders::Highlight(const std::vector<std::string>& IDs) {
    Page().lstOrders->ClearSelection();
    for (const std::string& id : IDs) {
        // A missing row ends only this helper: the rows before it stay selected and the calling
        // test runs on.
        ASSERT_GE(RowOf(id), 0) << id;
        Page().lstOrders->SetSelected(RowOf(id), true);
    }
}

TOrderRefs DelayedOrders::OrdersOf(const std::vector<std::string>& IDs) const {
    TOrderRefs orders;
    for (const std::string& id : IDs) {
        const int row = RowOf(id);
        EXPECT_GE(row, 0) << id;
        // An order that is not listed is reported and left out, so the result can be shorter than
        // the IDs asked for.
        if (row >= 0) orders.push_back(Page().OrderOfItem(row));
    }
    return orders;
}

std::string DelayedOrders::Store(const std::string& Sql) {
    return FHost.DataStore().QueryValue(Sql).value_or("<none>");
}

std::vector<std::string> DelayedOrders::BoxTexts() const {
    std::vector<std::string> texts;
    for (const ui::TMessageBoxRequest& box : FBoxes) texts.push_back(box.Caption + ": " + box.Text);
    return texts;
}

void DelayedOrders::WrittenInTheTextDialog(int Ien) {
    const std::string ien = std::to_string(Ien);
    FHost.DataStore().Execute(
        "UPDATE order_entry SET dialog_name = 'QB GXTEXT WORD PROCESSING ORDER' WHERE ien = " + ien);
    // The old responses go first, or they would stand beside the single COMMENT response added
    // next. That one takes its value from the order's own text, so an unknown order number adds
    // nothing.
    FHost.DataStore().Execute("DELETE FROM dialog_response WHERE order_ien = " + ien);
    FHost.DataStore().Execute(
        "INSERT INTO dialog_response (order_ien, prompt_ien, instance, prompt_id, ivalue, evalue) SELECT ien, 15, 1,"
        " 'COMMENT', '^WP^', text FROM order_entry WHERE ien = " + ien);
}

}  // namespace zelt::test
