/*
 * Loads the demo store's medication-related parts and drives the medications page for the tests:
 * sign on, choose a patient, find a row by order number, click or measure it. ShowMeds has to come
 * first, because the row helpers work through the page it brings up. What the page asked of the
 * host, and which message boxes it raised, are read back from the records the base fixture keeps.
 */
#include "MedsPageFixture.h"

#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/rOrders.h"

namespace zelt::test {

MedsPage::MedsPage() {
    // the main window's fixture has loaded the demo's first part; the medication lists stand on
    // the orders and pharmacy parts after it
    for (const char* name :
         {"allpatients", "demo_viewers", "demo_ptsel", "demo_notif", "demo_walk", "demo_documents", "demo_dcsumm",
          "demo_pastes", "demo_reports", "demo_labs", "demo_pki", "demo_orderchecks", "demo_encounter",
          "demo_lexicon", "demo_reminders", "demo_templates", "demo_consults", "demo_consult_requests",
          "demo_surgery", "demo_orders", "demo_orderdialogs", "demo_consultorders", "demo_ordermenus",
          "demo_orderhtml", "demo_cover", "demo_problems", "demo_options", "demo_review", "demo_billing",
          "demo_orderactions", "demo_orderevents", "demo_eventrelease", "demo_quickorders", "demo_ordchange",
          "demo_actionmenu", "demo_pharmacy", "demo_medorders", "demo_labordering", "demo_medlists"})
        FHost.DataStore().LoadFixture(name);
    ResetDGroupMap();
}

void MedsPage::ShowMeds(const std::string& DFN) {
    Start("tallis12;maren.1201", DFN, "610");
    ASSERT_NE(frmMeds, nullptr);
    FFrame->SetBounds(0, 0, 1100, 720);
    FFrame->SetActiveTab(CT_MEDS);
    // A failed ASSERT leaves this method only, so the calling test still runs on after it.
    ASSERT_TRUE(ui::test::WaitFor([&] { return frmMeds->DisplayCount > 0; }));
}

int MedsPage::RowOfOrder(int Tag, const std::string& Number) const {
    TCaptionListBox* list = Page().ListOfTag(Tag);
    // OrderID carries a suffix after ';', so "8501;1" is found as "8501"; a row without a record
    // is skipped.
    for (int i = 0; i < list->Items()->Count(); ++i)
        if (const TMedListRec* med = Page().RecordOf(Tag, i); med && Piece(med->OrderID, ';', 1) == Number) return i;
    return -1;
}

void MedsPage::Click(int Tag, int Row) {
    TCaptionListBox* list = Page().ListOfTag(Tag);
    ResetSelectedForList(list);
    list->SetSelected(Row, true);
    // The handler is called by hand after the selection is set, so it sees the new row as
    // selected.
    if (list->OnClick) list->OnClick(list);
}

int MedsPage::Measured(int Tag, int Row) const {
    TCaptionListBox* list = Page().ListOfTag(Tag);
    int height = 0;
    list->OnMeasureItem(list, Row, height);
    return height;
}

std::vector<std::string> MedsPage::CaptionsOfBoxes() const {
    std::vector<std::string> captions;
    for (const ui::TMessageBoxRequest& box : FBoxes) captions.push_back(box.Caption);
    return captions;
}

std::vector<std::vector<std::string>> MedsPage::Sent(const std::string& Name) const {
    std::vector<std::vector<std::string>> calls;
    for (const devserver::CallRecord& record : FHost.Calls()) {
        if (record.Name != Name) continue;
        std::vector<std::string> params;
        // Takes Value only; what a parameter carries in its List does not appear here.
        for (const devserver::Param& param : record.Params) params.push_back(param.Value);
        calls.push_back(params);
    }
    return calls;
}

}  // namespace zelt::test
