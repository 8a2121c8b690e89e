/*
 * Drives the orders tab of the main window for tests and reads back its rows, cells, sheets and
 * the calls the host received. ShowOrders comes first: it signs on, shows the tab and waits for
 * rows, and the row readers then work on the global frmOrders. The display group map is reset
 * before and after a test because it outlives the fixture.
 */
#include "OrdersPageFixture.h"

#include "controls/QBCtrlsCaption.h"
#include "foundation/uConst.h"
#include "orders/rOrders.h"
#include "support/Lines.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

OrdersPage::OrdersPage() {
    FHost.DataStore().LoadFixture("demo_orders");
    ResetDGroupMap();
}

OrdersPage::~OrdersPage() {
    // The copy function is a static of the form, so a test's replacement would stay in force for
    // later tests.
    TfrmOrders::CopyActiveOrdersToEvent = FCopyActive;
    ResetDGroupMap();
}

void OrdersPage::ShowOrders(const std::string& DFN) {
    Start("tallis12;maren.1201", DFN, "610");
    // A failed assertion returns from ShowOrders alone; the calling test runs on unless it checks
    // for the failure.
    ASSERT_NE(frmOrders, nullptr);
    FFrame->SetBounds(0, 0, 1100, 720);
    FFrame->SetActiveTab(CT_ORDERS);
    ASSERT_TRUE(ui::test::WaitFor([&] { return frmOrders->DisplayCount > 0 && frmOrders->lstOrders->Count() > 0; }));
}

int OrdersPage::RowOf(const std::string& ID) const {
    // A row without an order is passed over, and the first row with the ID is the answer.
    for (int i = 0; i < Rows(); ++i)
        if (TOrder* order = frmOrders->OrderOfItem(i); order && order->ID == ID) return i;
    return -1;
}

int OrdersPage::Rows() const { return frmOrders->lstOrders->Count(); }

std::string OrdersPage::Cell(const std::string& ID, int Column) const {
    return frmOrders->CellText(RowOf(ID), Column);
}

std::vector<std::string> OrdersPage::Sheets() const { return LinesOf(*Page().lstSheets->Items()); }

TOrderDelayEvent OrdersPage::Event(char Type, int IEN, const std::string& Name) {
    TOrderDelayEvent event;
    event.EventType = Type;
    event.EventIFN = IEN;
    event.EventName = Name;
    return event;
}

std::vector<std::vector<std::string>> OrdersPage::Sent(const std::string& Name) const {
    std::vector<std::vector<std::string>> calls;
    for (const devserver::CallRecord& record : FHost.Calls()) {
        // The whole session is searched, sign-on included, as there is no mark to count from.
        if (record.Name != Name) continue;
        std::vector<std::string> params;
        for (const devserver::Param& param : record.Params) {
            if (param.Type != devserver::ParamType::List) {
                params.push_back(param.Value);
                continue;
            }
            std::string list;
            for (const auto& [subscript, value] : param.List) list += (list.empty() ? "" : "|") + subscript + "=" + value;
            params.push_back(list);
        }
        calls.push_back(params);
    }
    return calls;
}

}  // namespace zelt::test
