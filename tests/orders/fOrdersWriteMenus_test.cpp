// The write-orders list opens order menus, order sets and the generic dialog through the
// controller, owned by the page: the list keeps the item while its window is open and gives it up
// when the window ends.
#include <gtest/gtest.h>

#include "OrdersPageFixture.h"
#include "controls/QBCtrls.h"
#include "platform/ui/ComCtrls.h"
#include "orders/fODGen.h"
#include "orders/fOMNavA.h"
#include "orders/fOMSet.h"
#include "orders/uOrderMenus.h"
#include "orders/uOrders.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

// Each test picks a list item by its shown name and then follows uOrderMenu, uOrderSet or
// uOrderDialog to the window that opened. Those are globals, so the destructor takes down whatever
// a test leaves open before the page goes.
class OrdersWriteMenus : public OrdersPage {
protected:
    OrdersWriteMenus() {
        FHost.DataStore().LoadFixture("demo_orderdialogs");
        FHost.DataStore().LoadFixture("demo_ordermenus");
        // the page's encounter has no location here: the ward's items go on the list of every location
        FHost.DataStore().Execute("INSERT INTO write_orders_item (location_ien, seq, item_id, name) SELECT 0, seq + 1000,"
                                  " item_id, name FROM write_orders_item WHERE location_ien = 11 AND seq > 200");
        // The copied rows must be stored before the page is shown with its list: an item with seq
        // 210 at location 11 is by now also at location 0 with seq 1210. Location and provider are
        // set afterwards, for the ordering itself.
        ShowOrders(AshfordMira);
        Encounter->SetLocation(11);
        Encounter->SetProvider(1201);
    }
    ~OrdersWriteMenus() override {
        if (uOrderDialog) {
            // The abort flag has to be set while the dialog still exists, so it comes before the
            // delete.
            uOrderDialog->SetAbortOrder(true);
            delete uOrderDialog;
        }
        delete uOrderSet;
        delete uOrderMenu;
        // Messages left by the deleted windows run here, while the page is still there: the base
        // fixture is destroyed only after this body.
        ui::Application->ProcessMessages();
        ResetOrderVariables();
    }
    int ItemNamed(const std::string& Name) const {
        for (int i = 0; i < Page().lstWrite->Items()->Count(); ++i)
            if (Page().lstWrite->DisplayText(i) == Name) return i;
        return -1;
    }
    void Choose(const std::string& Name) {
        const int index = ItemNamed(Name);
        // A failed ASSERT leaves only Choose, not the calling test, so the tests check for the
        // opened window themselves.
        ASSERT_GE(index, 0) << Name;
        Page().lstWrite->SetFocus();
        Page().lstWrite->SetItemIndex(index);
        Page().lstWrite->Click();
    }
};

TEST_F(OrdersWriteMenus, TheNursingMenuIsOwnedByThePageUntilItsPathEnds) {
    Choose("Nursing Menu");
    ASSERT_NE(uOrderMenu, nullptr);
    EXPECT_TRUE(uOrderMenu->Visible());
    EXPECT_EQ(uOrderMenu->TopPath()->OwnedBy, &Page());
    EXPECT_EQ(RefNumFor(&Page()), ItemNamed("Nursing Menu"));
    EXPECT_EQ(Page().lstWrite->ItemIndex(), ItemNamed("Nursing Menu")) << "the item stays chosen while the menu shows";
    EXPECT_EQ(FFrame->stsArea->Panels()->Items(4)->Text(), "LOCK");
    uOrderMenu->cmdDoneClick(nullptr);
    // The menu goes away through the message loop, not inside the click, hence the wait before the
    // list is checked.
    ASSERT_TRUE(ui::test::WaitFor([] { return uOrderMenu == nullptr; }));
    EXPECT_EQ(Page().lstWrite->ItemIndex(), -1);
    EXPECT_FALSE(ActiveOrdering());
}

TEST_F(OrdersWriteMenus, TheAdmissionSetRunsFromTheListAndStopEndsIt) {
    Choose("Admission Orders");
    ASSERT_NE(uOrderSet, nullptr);
    EXPECT_EQ(uOrderSet->Caption(), "Admission Orders");
    bool told = false;
    // Running the set may raise several boxes, so the caption is looked for among all of them, in
    // any position.
    for (const auto& box : FBoxes) told = told || box.Caption == "Order not completed";
    EXPECT_TRUE(told) << "the study drug is left out with its message";
    EXPECT_EQ(Page().lstWrite->ItemIndex(), ItemNamed("Admission Orders"));
    uOrderSet->cmdInterupt->Click();
    ASSERT_TRUE(ui::test::WaitFor([] { return uOrderSet == nullptr; }));
    EXPECT_EQ(Page().lstWrite->ItemIndex(), -1) << "the set's end gives the item up";
}

TEST_F(OrdersWriteMenus, TheNursingAssessmentOpensTheGenericDialog) {
    Choose("Nursing Assessment");
    auto* dialog = dynamic_cast<TfrmODGen*>(uOrderDialog);
    // The cast gives null both for no dialog and for a dialog of another type, so this one check
    // covers the two.
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Visible());
    EXPECT_EQ(dialog->Caption(), "Nursing Assessment");
    EXPECT_NE(dialog->CtrlFor("NOTES"), nullptr);
}

}  // namespace zelt::test
