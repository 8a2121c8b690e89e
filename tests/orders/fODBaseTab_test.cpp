// An order accepted in a dialog reaches the main window, whose orders tab lists it at once, bold
// (a change of the session) and blue (waiting for its signature).
#include <gtest/gtest.h>

#include "OrdersPageFixture.h"
#include "foundation/uConst.h"
#include "orders/fODMisc.h"
#include "orders/uODBase.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt::test {

// Joins the order dialog to the orders page: a text order is accepted in the dialog and then
// looked up as a row of the page, without the test asking for a refresh. Bold and blue are checked
// through the data behind them, the session's changes and the order's signature state. The demo
// data has to be loaded before the page is shown.
TEST_F(OrdersPage, AnAcceptedTextOrderIsListedBoldAndBlueOnTheTab) {
    FHost.DataStore().LoadFixture("demo_orderdialogs");
    ShowOrders(JessupWilhelmina);
    Encounter->SetProvider(1201);
    Encounter->SetLocation(11);
    const int before = Rows();
    SetOrderFormIDOnCreate(OD_TEXTONLY);
    auto* dialog = new TfrmODText(FFrame.get());
    dialog->SetDisplayGroup(10);
    dialog->SetDialogIEN(111);
    dialog->SetupDialog(OA_NEW, "");
    dialog->Show();
    dialog->memText->Lines()->SetText("Elevate the left leg on two pillows.");
    dialog->cmdAccept->Click();
    const std::string id = FHost.DataStore().QueryValue("SELECT MAX(ien) FROM order_entry").value_or("") + ";1";
    ASSERT_GE(RowOf(id), 0) << "the tab lists the new order";
    EXPECT_EQ(Rows(), before + 1);
    EXPECT_NE(Cell(id, 2).find("Elevate the left leg on two pillows."), std::string::npos) << Cell(id, 2);
    TOrder* order = Page().OrderOfItem(RowOf(id));
    EXPECT_EQ(order->Signature, OSS_UNSIGNED) << "drawn in blue";
    EXPECT_TRUE(Changes->Exist(CH_ORD, id)) << "drawn in bold";
    // The dialog stays open after its accept, so it is told to abort before it is closed.
    dialog->SetAbortOrder(true);
    dialog->Close();
}

TEST_F(OrdersPage, ThePatientsDataClearedForgetsTheFillersWhoseChecksWereShown) {
    ShowOrders(JessupWilhelmina);
    ClearFillerAppList();
    // The first call returns true because the filler is new to the list, the second false because
    // it is already there. After ClearPtData the same call returns true again.
    EXPECT_TRUE(AddFillerAppID("QB"));
    EXPECT_FALSE(AddFillerAppID("QB"));
    Page().ClearPtData();
    EXPECT_TRUE(AddFillerAppID("QB")) << "asked again for the next patient";
}

}  // namespace zelt::test
