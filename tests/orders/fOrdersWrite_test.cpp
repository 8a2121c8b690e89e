// The orders page's write-orders list: an item chosen by the user opens through the order-entry
// controller; the refusals of the list itself.
#include <gtest/gtest.h>

#include "OrdersPageFixture.h"
#include "controls/QBCtrls.h"
#include "orderdialogs/fODConsult.h"
#include "orders/UBAGlobals.h"
#include "orders/fODBase.h"
#include "orders/fODMisc.h"
#include "orders/uOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

// Tests add their own rows if they need them, call ShowOnTheWard, then Choose an item; the dialog
// that opens is reached through uOrderDialog. A dialog still open at the end is aborted and
// deleted by the destructor, because the pointer is global and would outlive the test.
class OrdersWriteList : public OrdersPage {
protected:
    OrdersWriteList() {
        FHost.DataStore().LoadFixture("demo_orderdialogs");
        // the page's encounter has no location here: the ward's items go on the list of every location
        FHost.DataStore().Execute("INSERT INTO write_orders_item (location_ien, seq, item_id, name) SELECT 0, seq + 1000,"
                                  " item_id, name FROM write_orders_item WHERE location_ien = 11 AND seq < 100");
    }
    // Kept out of the constructor so that a test can still insert list rows first; rows added
    // after the page is shown would come too late for its list.
    void ShowOnTheWard() {
        ShowOrders(AshfordMira);
        Encounter->SetLocation(11);
        Encounter->SetProvider(1201);
    }
    ~OrdersWriteList() override {
        if (uOrderDialog) {
            uOrderDialog->SetAbortOrder(true);
            delete uOrderDialog;
        }
        ResetOrderVariables();
    }
    int ItemNamed(const std::string& Name) const {
        for (int i = 0; i < Page().lstWrite->Items()->Count(); ++i)
            if (Page().lstWrite->DisplayText(i) == Name) return i;
        // No match gives -1, the same value the list uses for no selection; Choose turns it into a
        // failure that names the item.
        return -1;
    }
    // The user's choice of that item.
    void Choose(const std::string& Name) {
        const int index = ItemNamed(Name);
        ASSERT_GE(index, 0) << Name;
        Page().lstWrite->SetFocus();
        // Click takes no index and acts on the selected row, so the selection is set first.
        Page().lstWrite->SetItemIndex(index);
        Page().lstWrite->Click();
    }
};

TEST_F(OrdersWriteList, TheTextOnlyItemOpensItsDialogAndTheOrderStandsAtTheTop) {
    ShowOnTheWard();
    Choose("Text Only Order");
    auto* dialog = dynamic_cast<TfrmODText*>(uOrderDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Visible());
    // The dialog is placed relative to the main window, so the expected position is computed from
    // the frame's own left edge.
    EXPECT_EQ(dialog->Left(), FFrame->Left() + 112);
    EXPECT_EQ(FFrame->stsArea->Panels()->Items(4)->Text(), "LOCK");
    EXPECT_EQ(RefNumFor(&Page()), ItemNamed("Text Only Order"));
    dialog->memText->Lines()->SetText("Elevate the head of the bed 30 degrees");
    dialog->cmdAccept->Click();
    // Row 0 is read next, so both the single save and a non-empty list are required before going
    // on.
    ASSERT_EQ(CountOf("QBWDX SAVE"), 1u);
    ASSERT_GT(Rows(), 0);
    EXPECT_NE(Page().OrderOfItem(0)->Text.find("Elevate the head of the bed"), std::string::npos)
        << "the new order stands at the top";
    dialog->cmdQuitClick(nullptr);
    // Quit leaves the dialog to be destroyed by the message loop. After this call the local
    // pointer is no longer valid, and only the global is looked at.
    ui::Application->ProcessMessages();
    EXPECT_EQ(uOrderDialog, nullptr);
    EXPECT_EQ(Page().lstWrite->ItemIndex(), -1) << "the closed dialog gives its item up";
    EXPECT_EQ(FFrame->stsArea->Panels()->Items(4)->Text(), "LOCK") << "an unsigned order keeps the patient locked";
    // giving an order's own lock back leaves the patient's showing
    UnlockOrderIfAble(Page().OrderOfItem(0)->ID);
    EXPECT_EQ(FFrame->stsArea->Panels()->Items(4)->Text(), "LOCK");
}

TEST_F(OrdersWriteList, TheArrowsMoveThroughTheListAndReturnChooses) {
    ShowOnTheWard();
    Page().lstWrite->SetFocus();
    ui::test::PressKey(Page().lstWrite, ui::VK_END);
    const int last = Page().lstWrite->Items()->Count() - 1;
    // Starts at the end of the list and goes up one row per key press, so the test does not depend
    // on how many items follow the wanted one.
    while (Page().lstWrite->ItemIndex() > ItemNamed("Text Only Order"))
        ui::test::PressKey(Page().lstWrite, ui::VK_UP);
    EXPECT_EQ(CountOf("QBWDXM1 BLDQRSP"), 0u) << "moving opens nothing";
    // The wanted item lies above the last one, which proves that the loop pressed the arrow at
    // least once and that the zero count means something.
    EXPECT_LT(ItemNamed("Text Only Order"), last);
    ui::test::PressKey(Page().lstWrite, ui::VK_RETURN);
    ASSERT_NE(dynamic_cast<TfrmODText*>(uOrderDialog), nullptr);
}

TEST_F(OrdersWriteList, AnItemOfAnUnknownTypeIsRefused) {
    // The constructor has already copied the ward's rows, so a row added now must be written for
    // location 0 as well; that is the one the page lists.
    FHost.DataStore().Execute(
        "INSERT INTO write_orders_item (location_ien, seq, item_id, name) VALUES (11, 50, '111;999;10;Z', 'Strange'), (0, 2000, '111;999;10;Z', 'Strange')");
    ShowOnTheWard();
    Choose("Strange");
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Caption, "Unsupported Ordering Item");
    EXPECT_EQ(FBoxes[0].Text, "This item is a type that is not supported in the graphical interface.");
    EXPECT_EQ(uOrderDialog, nullptr);
    // A refused item is not left selected, so the same item can be chosen again.
    EXPECT_EQ(Page().lstWrite->ItemIndex(), -1);
}

TEST_F(OrdersWriteList, AClickForgetsTheLastOrdersDiagnosisWhileBillingIsOn) {
    FHost.DataStore().Execute(
        "INSERT INTO write_orders_item (location_ien, seq, item_id, name) VALUES (11, 50, '111;999;10;Z', 'Strange'), (0, 2000, '111;999;10;Z', 'Strange')");
    ShowOnTheWard();
    // Both variables are globals; the scope exit restores them even when an assertion ends the
    // test early.
    rtl::TScopeExit reset([] {
        BILLING_AWARE = false;
        displayDXCode.clear();
    });
    // The refused item serves here because no dialog opens and it can be chosen twice. With the
    // switch off the text must survive the click; with it on the same click empties it.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        BILLING_AWARE = on;
        displayDXCode = "Essential (primary) hypertension:I10";
        Choose("Strange");
        EXPECT_EQ(displayDXCode, on ? "" : "Essential (primary) hypertension:I10");
    }
}

TEST_F(OrdersWriteList, ChangingThePatientAsksTheOpenDialogToClose) {
    ShowOnTheWard();
    Choose("Text Only Order");
    ASSERT_NE(uOrderDialog, nullptr);
    // The handler stands in for a user who refuses to close. The page must then refuse the change
    // of patient; once the handler is gone, the same question closes the dialog and is answered
    // with yes.
    uOrderDialog->OnCloseQuery = [](rtl::TObject*, bool& CanClose) { CanClose = false; };
    std::string why;
    EXPECT_FALSE(Page().AllowContextChange(why));
    uOrderDialog->OnCloseQuery = nullptr;
    EXPECT_TRUE(Page().AllowContextChange(why));
    // The dialog has agreed to close, but the global becomes null only after the pending messages
    // have run.
    ui::Application->ProcessMessages();
    EXPECT_EQ(uOrderDialog, nullptr);
}

}  // namespace zelt::test

namespace zelt::test {

// The dialog's text box has the keyboard when the dialog opens and again once an order is
// accepted and the dialog offers another; Tab leaves the box for the dialog's other controls.
TEST_F(OrdersWriteList, TheTextOnlyDialogGivesItsTextBoxTheKeyboard) {
    ShowOnTheWard();
    Choose("Text Only Order");
    auto* dialog = dynamic_cast<TfrmODText*>(uOrderDialog);
    ASSERT_NE(dialog, nullptr);
    // Focus arrives through the window system some time after the dialog shows, so it is waited
    // for and not read at once.
    ASSERT_TRUE(ui::test::WaitFor([&] { return dialog->memText->Focused(); }));
    dialog->memText->Lines()->SetText("Elevate the head of the bed 30 degrees");
    // Ctrl+Return accepts the order from the keyboard, where the earlier test clicks the button;
    // the single save shows that it was taken.
    ui::test::PressKeyInWindow(dialog, ui::VK_RETURN, ui::ssCtrl);
    ASSERT_TRUE(ui::test::WaitFor([&] { return CountOf("QBWDX SAVE") == 1; }));
    ASSERT_EQ(uOrderDialog, dialog) << "the dialog offers another order";
    ASSERT_TRUE(ui::test::WaitFor([&] { return dialog->memText->Focused(); }));
    ui::test::PressKeyInWindow(dialog, ui::VK_TAB);
    // Both conditions are needed: a box that merely lost the keyboard would still be the dialog's
    // active control, while Tab has to move on to another one.
    EXPECT_TRUE(ui::test::WaitFor([&] { return !dialog->memText->Focused() && dialog->ActiveControl() != dialog->memText; }));
    dialog->cmdQuitClick(nullptr);
    ui::Application->ProcessMessages();
}

}  // namespace zelt::test
