// The order menu window against the in-process host: the menu reader, the grid, choosing by mouse
// and keys (headings, disabled and empty cells chosen by neither), submenus with their history,
// Done over several paths, Ctrl selections run as a set, and the menu reused by the controller.
#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>


#include "OrderMenusFixture.h"
#include "foundation/uConst.h"
#include "orders/fODBase.h"
#include "orders/fOMNavA.h"
#include "orders/fOMSet.h"
#include "orders/rOrderMenus.h"
#include "orders/uODBase.h"
#include "orders/uOrderMenus.h"
#include "orders/uOrders.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

// These are ien values of order_menu rows the host's data store holds before a test runs. Several
// tests add rows to order_menu_item under 601, which extends the nursing menu for that test.
constexpr int NursingMenu = 601;
constexpr int VitalsMenu = 602;
constexpr int MonitoringMenu = 603;

}  // namespace

// Cells are addressed by the grid's own column and row, both counted from 0, while the
// order_menu_item table counts from 1. A row stored at column 2, row 6 is therefore reached here
// as (1, 5).
class OrderMenu : public OrderMenusTest {
protected:
    // Takes the midpoint of the cell rectangle in the grid's own coordinates, so the result is
    // only good for mouse events sent to grdMenu. With Left 100 and Right 180 it gives X = 140.
    static ui::TPoint CentreOf(TfrmOMNavA& Menu, int Col, int Row) {
        const ui::TRect r = Menu.grdMenu->CellRect(Col, Row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    static void ClickCell(TfrmOMNavA& Menu, int Col, int Row, ui::TShiftState Shift = 0) {
        const ui::TPoint p = CentreOf(Menu, Col, Row);
        ui::test::ClickMouse(Menu.grdMenu, p.X, p.Y, ui::mbLeft, Shift);
    }
    // The key acts on the grid's current cell, so column and row are set before Return goes out.
    // Setting them in code also makes a heading or an empty cell current, which the test of
    // unchoosable cells relies on.
    static void ReturnOn(TfrmOMNavA& Menu, int Col, int Row, ui::TShiftState Shift = 0) {
        Menu.grdMenu->SetCol(Col);
        Menu.grdMenu->SetRow(Row);
        ui::test::PressKey(Menu.grdMenu, ui::VK_RETURN, Shift);
    }
    // Reads through the global uOrderMenu and not through a reference, so a menu window must be
    // open when it is called.
    std::string Cell(int Col, int Row) const { return uOrderMenu->grdMenu->Cells(Col, Row); }
};

TEST_F(OrderMenu, TheMenuReaderShowsAmpersandsAndCountsCellsFromOne) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    // Only the first ampersand is doubled, and only when it is not doubled already: "Tea & Toast &
    // Jam" keeps its second one single, and "Heart && Lungs" comes back as stored. An ampersand at
    // the very end is doubled as well.
    const Case cases[] = {
        {"Heart & Lungs", "Heart && Lungs"},
        {"Heart && Lungs", "Heart && Lungs"},
        {"Tea & Toast & Jam", "Tea && Toast & Jam"},
        {"Trailing &", "Trailing &&"},
        {"No ampersand", "No ampersand"},
    };
    // The row sets key_vars to two pieces, and its item carries a column, row, form and flag that
    // all differ from each other, so a swapped field would show in the checks below.
    FHost.DataStore().Execute("INSERT INTO order_menu (ien, title, columns, key_vars) VALUES (690, '', 3, 'K1^K2')");
    FHost.DataStore().Execute("INSERT INTO order_menu_item (menu_ien, col, row, type, item_ien, form_id, auto_ack, text,"
                              " mnemonic, display) VALUES (690, 2, 3, 'Q', 503, 7, 1, 'Turn', 'TRN', 0)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        FHost.DataStore().Execute(std::string("UPDATE order_menu SET title = '") + c.stored + "' WHERE ien = 690");
        // A fresh TOrderMenu for each case keeps the title of the case before from passing as the
        // new one.
        TOrderMenu menu;
        LoadOrderMenu(menu, 690);
        EXPECT_EQ(menu.Title, c.shown);
    }
    TOrderMenu menu;
    LoadOrderMenu(menu, 690);
    EXPECT_EQ(menu.NumCols, 3);
    // Pieces 6 to 16 are eleven pieces and so hold ten carets: K1 and K2 fill the first two and
    // the other nine stay empty. Code that picks a key variable by position can count on the full
    // length.
    EXPECT_EQ(menu.KeyVars, "K1^K2^^^^^^^^^") << "pieces 6 to 16";
    // Stops the test here if the item is absent, because the next line dereferences the first
    // element.
    ASSERT_EQ(menu.MenuItems.size(), 1u);
    const TOrderMenuItem& item = *menu.MenuItems[0];
    // Stored column 2 and row 3 become 1 and 2, the indexes the grid uses.
    EXPECT_EQ(item.Col, 1);
    EXPECT_EQ(item.Row, 2);
    EXPECT_EQ(item.DlgType, 'Q');
    EXPECT_EQ(item.IEN, 503);
    EXPECT_EQ(item.FormID, 7);
    EXPECT_TRUE(item.AutoAck);
    EXPECT_EQ(item.ItemText, "Turn");
    EXPECT_EQ(item.Mnemonic, "TRN");
    // a menu the host does not know fills nothing
    TOrderMenu unknown;
    // Loading an unknown menu still ends with one column and not zero.
    LoadOrderMenu(unknown, 699);
    EXPECT_TRUE(unknown.MenuItems.empty());
    EXPECT_EQ(unknown.NumCols, 1);
}

TEST_F(OrderMenu, TheNursingMenuFillsItsGridAndTheScreenshot) {
    TfrmOMNavA& menu = OpenMenu(NursingMenu);
    EXPECT_TRUE(menu.Visible());
    EXPECT_EQ(menu.Caption(), "Order Menu");
    EXPECT_EQ(menu.BorderStyle(), ui::bsNone);
    // A single ampersand in a caption would mark an access key, so the doubled one is what makes
    // the panel show "Nursing & Patient Care".
    EXPECT_EQ(menu.pnlTool->Caption(), "Nursing && Patient Care");
    EXPECT_EQ(menu.grdMenu->ColCount(), 2);
    EXPECT_EQ(menu.grdMenu->RowCount(), 6);
    EXPECT_EQ(Cell(0, 0), "Activity and Positioning");
    EXPECT_EQ(Cell(1, 2), "Text Only Order");
    EXPECT_EQ(menu.cmdDone->Caption(), "Done");
    EXPECT_FALSE(menu.cmdPrev->Enabled());
    EXPECT_FALSE(menu.cmdNext->Enabled());
    EXPECT_EQ(KeyVarLevels(), 1) << "the menu's key variables are pushed while it shows";
    menu.grdMenu->SetCol(0);
    menu.grdMenu->SetRow(1);
    // The value is built from the auto-accept note, the mnemonic and the text, joined by commas.
    // The wound care item has no auto-accept flag, so its value starts with the mnemonic.
    EXPECT_EQ(menu.GridValue(), "Auto Accept, TRN, Turn every 2 hours");
    // Only the column moves; the row stays 1 from the step before, which makes the current cell
    // (1, 1).
    menu.grdMenu->SetCol(1);
    EXPECT_EQ(menu.GridValue(), "WND, Wound care daily");
    // Item 2 is the cell (0, 1). The flag is set directly, without ordering anything, so that the
    // picture also shows how a chosen cell is drawn.
    menu.FindOrderMenu(NursingMenu)->MenuItems[2]->Selected = true;
    EXPECT_TRUE(ui::test::SaveScreenshot(&menu, "order-menu.png"));
}

// Walks back and forth so that the vitals menu is shown four times: by Return, by Next, by Return
// again, and as a second path through the controller. Two menu reads in all, one each for 601 and
// 602, prove that the window keeps what it has read. The style is read once for the whole window.
TEST_F(OrderMenu, EachMenuIsReadOncePerWindowLife) {
    TfrmOMNavA& menu = OpenMenu(NursingMenu);
    ReturnOn(menu, 0, 3);   // Vital Signs...
    ASSERT_EQ(menu.OrderingMenu(), VitalsMenu);
    menu.cmdPrevClick(nullptr);
    menu.cmdNextClick(nullptr);
    menu.cmdPrevClick(nullptr);
    ReturnOn(menu, 0, 3);
    ActivateOrderMenu(std::to_string(VitalsMenu), CurrentRelease(), FOwner.get(), 4);
    EXPECT_EQ(CountOf("QBWDXM MENU"), 2u);
    EXPECT_EQ(CountOf("QBWDXM MSTYLE"), 1u);
}

TEST_F(OrderMenu, TheHistoryKeepsForwardOnlyForTheSameSubmenu) {
    FHost.DataStore().Execute("INSERT INTO order_menu (ien, title, columns) VALUES (605, 'Diets', 1)");
    // Column 2, row 6 is grid cell (1, 5), where Return is pressed at the end of the test. Menu
    // 605 gets an item of its own, so it is not an empty menu.
    FHost.DataStore().Execute("INSERT INTO order_menu_item (menu_ien, col, row, type, item_ien, text, mnemonic)"
                              " VALUES (601, 2, 6, 'M', 605, 'Diets...', 'DT'), (605, 1, 1, 'D', 111, 'Text', 'T')");
    TfrmOMNavA& menu = OpenMenu(NursingMenu);
    ReturnOn(menu, 0, 3);   // into Vital Signs
    ReturnOn(menu, 0, 2);   // into Monitoring
    ASSERT_EQ(menu.OrderingMenu(), MonitoringMenu);
    // One level of key variables is pushed per menu on the way down: 601, 602 and 603 make three.
    // Each step back pops one, so two Backspaces leave a single level.
    EXPECT_EQ(KeyVarLevels(), 3);
    EXPECT_TRUE(menu.cmdPrev->Enabled());
    EXPECT_FALSE(menu.cmdNext->Enabled());
    ui::test::PressKey(menu.grdMenu, ui::VK_BACK);
    ui::test::PressKey(menu.grdMenu, ui::VK_BACK);
    ASSERT_EQ(menu.OrderingMenu(), NursingMenu);
    EXPECT_EQ(KeyVarLevels(), 1);
    EXPECT_FALSE(menu.cmdPrev->Enabled());
    ReturnOn(menu, 0, 3);   // the same submenu again
    EXPECT_EQ(menu.OrderingMenu(), VitalsMenu);
    EXPECT_TRUE(menu.cmdNext->Enabled()) << "the further submenu stays forward";
    menu.cmdNextClick(nullptr);
    EXPECT_EQ(menu.OrderingMenu(), MonitoringMenu);
    menu.cmdPrevClick(nullptr);
    menu.cmdPrevClick(nullptr);
    // The path still holds 602 and 603 ahead of the current menu. Entering 605 cuts both off, so
    // Next is disabled and the path reads 601, 605.
    ReturnOn(menu, 1, 5);   // another submenu
    EXPECT_EQ(menu.OrderingMenu(), 605);
    EXPECT_FALSE(menu.cmdNext->Enabled());
    EXPECT_EQ(menu.TopPath()->IENList, (std::vector<int>{NursingMenu, 605}));
}

TEST_F(OrderMenu, DoneWithTwoPathsShowsTheEarlierAndTellsOnlyTheLaterOwner) {
    ui::TForm other(nullptr);
    std::vector<int> otherTold;
    // The window reports the end of a path by UM_DESTROY, with the reference number given at
    // activation in WParam. This second owner collects its numbers apart from FOwnerTold, so a
    // message sent to the wrong owner would be seen.
    other.SetMessageHandler(UM_DESTROY, [&](ui::TMessage& M) { otherTold.push_back(static_cast<int>(M.WParam)); });
    TfrmOMNavA& menu = OpenMenu(NursingMenu, 5);
    ASSERT_TRUE(ActivateOrderMenu(std::to_string(MonitoringMenu), CurrentRelease(), &other, 7));
    EXPECT_EQ(&menu, uOrderMenu) << "the open window is reused";
    EXPECT_EQ(menu.PathCount(), 2);
    // With a further path waiting underneath, the button reads "Next"; it goes back to "Done" once
    // a single path is left.
    EXPECT_EQ(menu.cmdDone->Caption(), "Next");
    EXPECT_EQ(RefNumFor(&other), 7);
    // Ends only the later path: its owner is told 7, its key variables are popped, and the nursing
    // menu of the first path shows again.
    menu.cmdDoneClick(nullptr);
    EXPECT_EQ(menu.OrderingMenu(), NursingMenu);
    EXPECT_EQ(menu.cmdDone->Caption(), "Done");
    EXPECT_EQ(otherTold, std::vector<int>{7});
    EXPECT_TRUE(FOwnerTold.empty());
    EXPECT_EQ(KeyVarLevels(), 1);
    // Escape ends the last path as Done would. The owner is told and the levels are popped at
    // once, while the window itself may go only after messages have run, hence the wait below.
    ui::test::PressKey(menu.grdMenu, ui::VK_ESCAPE);
    EXPECT_EQ(FOwnerTold, std::vector<int>{5});
    EXPECT_EQ(KeyVarLevels(), 0);
    EXPECT_TRUE(ui::test::WaitFor([] { return uOrderMenu == nullptr; }));
    EXPECT_FALSE(ActiveOrdering());
}

TEST_F(OrderMenu, ADoubleClickOrdersOnce) {
    TfrmOMNavA& menu = OpenMenu(NursingMenu);
    const ui::TPoint p = CentreOf(menu, 0, 1);   // the auto-accepted quick order
    ui::test::DoubleClickMouse(menu.grdMenu, p.X, p.Y);
    // Runs what is still posted, so that a second order started by the second click would be
    // counted below.
    RunMessages();
    EXPECT_EQ(CountOf("QBWDX SAVE"), 1u);
    EXPECT_EQ(ItemsResolved(), Lines{"503"});
    EXPECT_TRUE(menu.FindOrderMenu(NursingMenu)->MenuItems[2]->Selected) << "drawn as chosen";
}

TEST_F(OrderMenu, ThreeCtrlPicksRunAsASetInClickOrder) {
    TfrmOMNavA& menu = OpenMenu(NursingMenu);
    // The picks are made out of grid order, (1, 2) before (0, 1) and (1, 1), so the lines of the
    // set can only match if the order of clicking is kept.
    ClickCell(menu, 1, 2, ui::ssCtrl);   // Text Only Order
    EXPECT_TRUE(menu.Selecting());
    EXPECT_FALSE(menu.cmdDone->Enabled());
    ClickCell(menu, 0, 1, ui::ssCtrl);   // Turn every 2 hours (auto-accepted)
    ClickCell(menu, 1, 1, ui::ssCtrl);   // Wound care daily
    // Calls the handler directly, past the disabled button, so the handler itself must refuse
    // while a selection is being collected.
    menu.cmdDoneClick(nullptr);
    EXPECT_EQ(uOrderMenu, &menu) << "Done waits while a selection is collected";
    EXPECT_EQ(uOrderSet, nullptr);
    EXPECT_TRUE(ItemsResolved().empty());
    // Releasing Ctrl is what ends the selection and starts the set; until then nothing has been
    // resolved by the host.
    ui::test::KeyUp(menu.grdMenu, ui::VK_CONTROL);
    ASSERT_NE(uOrderSet, nullptr);
    EXPECT_FALSE(menu.Selecting());
    EXPECT_TRUE(menu.cmdDone->Enabled());
    EXPECT_EQ(SetLines(), (Lines{"Text Only Order", "Turn every 2 hours", "Wound care daily"}));
    EXPECT_EQ(uOrderSet->Owner(), &menu);
    ASSERT_NE(uOrderDialog, nullptr);
    EXPECT_EQ(ItemsResolved(), Lines{"111"});
    // Quitting the first dialog lets the set move on. Item 503 is auto-accepted and passes without
    // a dialog, then 501 opens one and waits, so all three are resolved but only two lines are
    // ticked.
    uOrderDialog->cmdQuitClick(nullptr);
    ASSERT_TRUE(ui::test::WaitFor([&] { return ItemsResolved().size() == 3; }));
    EXPECT_EQ(ItemsResolved(), (Lines{"111", "503", "501"}));
    EXPECT_EQ(CheckedLines(), (Lines{"Text Only Order", "Turn every 2 hours"}));
    ASSERT_NE(uOrderDialog, nullptr) << "the wound care dialog waits";
    uOrderDialog->cmdQuitClick(nullptr);
    ASSERT_TRUE(ui::test::WaitFor([] { return uOrderSet == nullptr; }));
    EXPECT_TRUE(FBoxes.empty()) << "the last item ends the set without a question";
    EXPECT_EQ(KeyVarLevels(), 1) << "only the menu's own level is left";
}

TEST_F(OrderMenu, CtrlWithReturnOrSpacePicksAndReleasingCtrlRunsThePicks) {
    TfrmOMNavA& menu = OpenMenu(NursingMenu);
    ReturnOn(menu, 0, 1, ui::ssCtrl);
    // The row stays 1 from the Return before, so Space picks cell (1, 1), Wound care daily.
    menu.grdMenu->SetCol(1);
    ui::test::PressKey(menu.grdMenu, ui::VK_SPACE, ui::ssCtrl, " ");
    EXPECT_EQ(uOrderSet, nullptr);
    EXPECT_TRUE(ItemsResolved().empty()) << "nothing is ordered while Ctrl is held";
    ui::test::KeyUp(menu.grdMenu, ui::VK_CONTROL);
    EXPECT_EQ(SetLines(), (Lines{"Turn every 2 hours", "Wound care daily"}));
    EXPECT_EQ(ItemsResolved(), (Lines{"503", "501"}));
}

TEST_F(OrderMenu, ASetOfAnAutomaticAVerifiedAndADialogOrderSavesAllThree) {
    // Stands in for the user while the modal order window is up: it presses the accept button if
    // the form has one and then ends the modal loop with mrOk.
    ui::TModalHandlerScope verify([](ui::TCustomForm& Form) {
        EXPECT_EQ(Form.Caption(), "New Order");
        if (auto* accept = dynamic_cast<ui::TButton*>(Form.FindComponent("cmdAccept"))) accept->Click();
        return ui::mrOk;
    });
    TfrmOMNavA& menu = OpenMenu(NursingMenu, 2);
    ReturnOn(menu, 0, 1, ui::ssCtrl);   // Turn every 2 hours
    ReturnOn(menu, 0, 2, ui::ssCtrl);   // Daily weight, shown first
    ReturnOn(menu, 1, 1, ui::ssCtrl);   // Wound care daily, in its dialog
    ui::test::KeyUp(menu.grdMenu, ui::VK_CONTROL);
    // the set goes from item to item by posted messages
    ASSERT_TRUE(ui::test::WaitFor([] { return uOrderDialog != nullptr; }));
    // The automatic and the verified order are already saved when the third item's dialog opens,
    // so the save made from that dialog has to be the third.
    EXPECT_EQ(CountOf("QBWDX SAVE"), 2u);
    EXPECT_EQ(uOrderDialog->Caption(), "Patient Care Order");
    // Ctrl+Return accepts, and the dialog that closes takes the Return that follows for nobody
    ASSERT_NE(uOrderDialog->ActiveControl(), nullptr);
    ui::test::PressKey(uOrderDialog->ActiveControl(), ui::VK_RETURN, ui::ssCtrl, "\r");
    ASSERT_TRUE(ui::test::WaitFor([] { return uOrderSet == nullptr; }));
    // Gives a leftover Return the chance to reach the menu. If the menu took it, the current cell
    // would be ordered again and the checks for three saves and an idle menu would fail.
    RunMessages();
    EXPECT_EQ(CountOf("QBWDX SAVE"), 3u);
    EXPECT_EQ(uOrderMenu, &menu);
    EXPECT_TRUE(menu.Enabled());
    EXPECT_EQ(KeyVarLevels(), 1);
    menu.cmdDoneClick(nullptr);
    ASSERT_TRUE(ui::test::WaitFor([] { return uOrderMenu == nullptr; }));
    EXPECT_EQ(FOwnerTold, std::vector<int>{2});
}

// The stay-on-top menu window must not cover the order it shows first.
TEST_F(OrderMenu, AnOrderShownFirstComesUpAboveTheMenu) {
    // The order window exists only while the handler runs, so its state is copied out here and
    // checked after the window has closed.
    bool onTop = false, shown = false;
    QWindow* above = nullptr;
    ui::TModalHandlerScope verify([&](ui::TCustomForm& Form) {
        shown = Form.Caption() == "New Order";
        QWidget* view = ui::WidgetOf(&Form);
        onTop = view->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // A widget has no window handle until its native window is created, so null is checked
        // before the parent is asked for.
        above = view->windowHandle() ? view->windowHandle()->transientParent() : nullptr;
        if (auto* accept = dynamic_cast<ui::TButton*>(Form.FindComponent("cmdAccept"))) accept->Click();
        return ui::mrOk;
    });
    TfrmOMNavA& menu = OpenMenu(NursingMenu, 1);
    // Without a stay-on-top menu the checks below would prove nothing, so this is asserted first.
    ASSERT_EQ(menu.FormStyle(), ui::fsStayOnTop);
    ReturnOn(menu, 0, 2);   // Daily weight, shown first
    ASSERT_TRUE(ui::test::WaitFor([&] { return shown; }));
    EXPECT_TRUE(onTop);
    // Being on top alone does not settle the order between two such windows; having the menu's
    // window as transient parent keeps the order above it.
    EXPECT_EQ(above, ui::WidgetOf(&menu)->windowHandle());
    RunMessages();
    menu.cmdDoneClick(nullptr);
    ASSERT_TRUE(ui::test::WaitFor([] { return uOrderMenu == nullptr; }));
}

TEST_F(OrderMenu, HeadingsDisabledAndEmptyCellsAreNotChosen) {
    // Stored row 7 adds grid row 6 but fills only its second column, which puts an empty cell
    // inside the grid.
    FHost.DataStore().Execute("INSERT INTO order_menu_item (menu_ien, col, row, type, item_ien, text, mnemonic)"
                              " VALUES (601, 2, 7, 'D', 111, 'Text', 'T')");   // leaves (0, 6) empty
    TfrmOMNavA& menu = OpenMenu(NursingMenu);
    const struct {
        const char* name;
        int col, row;
    } cells[] = {{"a heading", 0, 0}, {"another heading", 1, 0}, {"a disabled item", 1, 3}, {"an empty cell", 0, 6}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.name);
        // Each cell is tried by click, by Return and by Ctrl+click. The release of Ctrl comes last
        // because that is when a wrongly collected pick would open a set.
        ClickCell(menu, c.col, c.row);
        ReturnOn(menu, c.col, c.row);
        ClickCell(menu, c.col, c.row, ui::ssCtrl);
        ui::test::KeyUp(menu.grdMenu, ui::VK_CONTROL);
        // ItemAt gives null for the empty cell, so the flag is read only where an item stands.
        if (TOrderMenuItem* item = menu.ItemAt(c.col, c.row)) { EXPECT_FALSE(item->Selected); }
    }
    EXPECT_TRUE(ItemsResolved().empty());
    EXPECT_EQ(uOrderSet, nullptr);
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_EQ(menu.OrderingMenu(), NursingMenu);
}

TEST_F(OrderMenu, ADisabledSubmenuAndAPromptAreToldAndOpenNothing) {
    TfrmOMNavA& menu = OpenMenu(NursingMenu);
    ReturnOn(menu, 0, 4);   // Isolation...
    EXPECT_EQ(FBoxes, Lines{"Item Disabled: Isolation orders are written by Infection Control."});
    EXPECT_EQ(menu.OrderingMenu(), NursingMenu);
    FBoxes.clear();
    ClickCell(menu, 1, 4);   // the prompt
    EXPECT_EQ(FBoxes, Lines{"Error: Order Dialogs of type \"Prompt\" cannot be processed."});
    // a disabled menu asked for by the controller opens no window
    delete uOrderMenu;
    FBoxes.clear();
    EXPECT_FALSE(ActivateOrderMenu("604", CurrentRelease(), FOwner.get(), 1));
    EXPECT_EQ(uOrderMenu, nullptr);
    EXPECT_EQ(FBoxes, Lines{"Item Disabled: Isolation orders are written by Infection Control."});
}

TEST_F(OrderMenu, AnActionItemOpensItsFormAndTheMenuTakesTheFocusBack) {
    int shown = 0;
    ui::TModalHandlerScope modal([&](ui::TCustomForm& Form) {
        EXPECT_EQ(Form.Name(), "frmOMAction");
        ++shown;
        return ui::mrOk;
    });
    TfrmOMNavA& menu = OpenMenu(NursingMenu);
    ReturnOn(menu, 0, 5);   // Nursing action
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(uOrderAction, nullptr);
    EXPECT_EQ(Sent("QBWDXM FORMID").back(), Lines{"620"});
    // A menu left disabled after the modal form would take no further choice.
    EXPECT_TRUE(menu.Enabled());
}

TEST_F(OrderMenu, AReusedMenuWindowKeepsItsDelayEvent) {
    TOrderDelayEvent admit;
    admit.EventType = 'A';
    admit.EventIFN = 41;
    admit.EventName = "ADMIT TO MEDICINE";
    ASSERT_TRUE(ActivateOrderMenu(std::to_string(NursingMenu), admit, FOwner.get(), 1));
    // The second call reuses the window and passes the current release, yet the event of the first
    // call stays: still type A and event 41. Orders from the reused window thus keep the event it
    // was opened with.
    ASSERT_TRUE(ActivateOrderMenu(std::to_string(VitalsMenu), CurrentRelease(), FOwner.get(), 2));
    EXPECT_EQ(uOrderMenu->DelayEvent().EventIFN, 41);
    EXPECT_EQ(uOrderMenu->DelayEvent().EventType, 'A');
}

TEST_F(OrderMenu, TheWindowEndsEveryPathWhenItCloses) {
    TfrmOMNavA& menu = OpenMenu(NursingMenu, 5);
    ReturnOn(menu, 0, 3);
    ASSERT_TRUE(ActivateOrderMenu(std::to_string(MonitoringMenu), CurrentRelease(), FOwner.get(), 6));
    // Two levels come from the first path, 601 and 602, and one from the second, 603.
    EXPECT_EQ(KeyVarLevels(), 3);
    EXPECT_TRUE(CloseOrdering());
    EXPECT_EQ(uOrderMenu, nullptr);
    // Paths end from the latest to the earliest, so 6 is told before 5. All three levels are
    // popped on the way, and the window is already gone when the call returns, without messages
    // being run.
    EXPECT_EQ(FOwnerTold, (std::vector<int>{6, 5}));
    EXPECT_EQ(KeyVarLevels(), 0);
}

}  // namespace zelt::test
