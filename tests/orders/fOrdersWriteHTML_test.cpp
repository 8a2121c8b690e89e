// The write-orders list's HTML ordering item: the host's pages open in the HTML window owned by
// the page, and what was chosen runs as an order set; Cancel gives the item up.
#include <gtest/gtest.h>

#include "OrdersPageFixture.h"
#include "controls/QBCtrls.h"
#include "orders/fODBase.h"
#include "orders/fOMHTML.h"
#include "orders/fOMSet.h"
#include "orders/fOrders.h"
#include "orders/uOrderMenus.h"
#include "orders/uOrders.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/StdCtrls.h"
#include "platform/web/WebPageScript.h"
#include "platform/web/WebView.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

class OrdersWriteHTML : public OrdersPage {
protected:
    OrdersWriteHTML() {
        FHost.DataStore().LoadFixture("demo_orderdialogs");
        FHost.DataStore().LoadFixture("demo_ordermenus");
        FHost.DataStore().LoadFixture("demo_orderhtml");
        // the page's encounter has no location here: the ward's items go on the list of every location
        FHost.DataStore().Execute("INSERT INTO write_orders_item (location_ien, seq, item_id, name) SELECT 0, seq + 1000,"
                                  " item_id, name FROM write_orders_item WHERE location_ien = 11 AND seq >= 200");
        ShowOrders(AshfordMira);
        Encounter->SetLocation(11);
        Encounter->SetProvider(1201);
    }
    ~OrdersWriteHTML() override {
        if (uOrderDialog) {
            uOrderDialog->SetAbortOrder(true);
            delete uOrderDialog;
        }
        delete uOrderSet;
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
        ASSERT_GE(index, 0) << Name;
        Page().lstWrite->SetFocus();
        Page().lstWrite->SetItemIndex(index);
        Page().lstWrite->Click();
    }
    // Answers the HTML window: ticks the boxes of the first page by id, then OK (or Cancel).
    ui::TModalHandler Tick(std::vector<std::string> Ids, bool Ok) {
        return [this, Ids = std::move(Ids), Ok](ui::TCustomForm& F) {
            auto* form = dynamic_cast<TfrmOMHTML*>(&F);
            if (!form) return ui::mrCancel;
            FOwnerWhileOpen = form->Owner();
            const bool shown = ui::test::WaitFor(
                [&] { return form->CurrentIndex() >= 0 && !form->webView->Busy(); }, 60000);
            EXPECT_TRUE(shown);
            for (const std::string& id : Ids)
                ui::test::RunPageScript(form->webView, "document.getElementById('" + id + "').checked = true; ''");
            (Ok ? form->btnOK : form->btnCancel)->Click();
            return Ok ? ui::mrOk : ui::mrCancel;
        };
    }
    rtl::TComponent* FOwnerWhileOpen = nullptr;
};

TEST_F(OrdersWriteHTML, ThePagesChoicesRunAsASetOwnedByThePage) {
    ui::TModalHandlerScope modal(Tick({"TURN", "WOUND"}, true));
    Choose("Nursing Admission Pages");
    EXPECT_EQ(FOwnerWhileOpen, &Page());
    ASSERT_NE(uOrderSet, nullptr);
    EXPECT_EQ(uOrderSet->lstSet->Items()->Count(), 2);
    EXPECT_EQ((*uOrderSet->lstSet->Items())[0], "Turn every 2 hours");
    EXPECT_EQ((*uOrderSet->lstSet->Items())[1], "Wound care daily");
    // the window told the page it ended; the set it started answers for the item
    EXPECT_EQ(uOrderSet->Owner(), &Page());
    EXPECT_EQ(RefNumFor(&Page()), ItemNamed("Nursing Admission Pages"));
    EXPECT_EQ(uOrderHTML, nullptr);
}

TEST_F(OrdersWriteHTML, CancelGivesTheItemUpAndEndsOrdering) {
    ui::TModalHandlerScope modal(Tick({"TURN"}, false));
    Choose("Nursing Admission Pages");
    ui::Application->ProcessMessages();
    EXPECT_EQ(uOrderSet, nullptr);
    EXPECT_EQ(uOrderHTML, nullptr);
    EXPECT_EQ(Page().lstWrite->ItemIndex(), -1);
    EXPECT_FALSE(ActiveOrdering());
}

}  // namespace zelt::test
