// Writing delayed orders from the orders page: the event's sheet selected when the patient has
// one, the patient event prepared by its kind, the new sheet right after the selected one with its
// view, the copy of active orders offered when there are no default dialogs, and the order menu's
// word that the event has occurred.
#include <gtest/gtest.h>

#include "OrdersPageFixture.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/rOrders.h"
#include "orders/uOrders.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Controls.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

class OrdersDelayed : public OrdersPage {
protected:
    OrdersDelayed() {
        FHost.DataStore().LoadFixture("demo_orderdialogs");
        FHost.DataStore().Execute(
            "INSERT INTO patient_event (ien, dfn, event_type, event_ien, name) VALUES (81, 100001, 'D', 44, 'DISCHARGE')");
    }
    ~OrdersDelayed() override { ResetOrderVariables(); }
    void SetUp() override {
        ShowOrders(AshfordMira);
        Encounter->SetLocation(11);
        Encounter->SetProvider(1201);
        // as "Write Delayed Orders" leaves it: an empty event sheet shown is not offered for cancelling
        Page().FAskForCancel = false;
    }
};

TEST_F(OrdersDelayed, AnEventThePatientHasASheetForSelectsThatSheet) {
    Page().InitOrderSheets();
    const std::vector<std::string> before = Sheets();
    ASSERT_GE(before.size(), 2u);
    rtl::TStringList none;
    Page().ResetOrderPage(Event('D', 44, "DISCHARGE"), none, false);
    EXPECT_EQ(Sheets(), before);
    EXPECT_FALSE(Page().FNewEvent);
    EXPECT_EQ(Page().GetEvtIFN(Page().lstSheets->ItemIndex()), "44");
    EXPECT_TRUE(Sent("QBEVNTX1 PUTEVNT").empty());
}

TEST_F(OrdersDelayed, ANewEventWithoutDialogsIsSavedAndGetsItsSheetAfterTheSelectedOne) {
    int offered = 0;
    TfrmOrders::CopyActiveOrdersToEvent = [&](TOrderView&, TOrderDelayEvent& Event) {
        ++offered;
        EXPECT_EQ(Event.EventIFN, 41);
    };
    Page().InitOrderSheets();
    Page().lstSheets->SetItemIndex(0);
    rtl::TStringList none;
    Page().ResetOrderPage(Event('A', 41, "ADMIT TO MEDICINE"), none, false);
    // kind 0 without a parent and no dialogs: the patient event is made at once
    ASSERT_EQ(Sent("QBEVNTX1 PUTEVNT").size(), 1u);
    const std::vector<std::string> sheets = Sheets();
    ASSERT_GE(sheets.size(), 2u);
    EXPECT_EQ(Piece(sheets[1], '^', 2), "Delayed ADMIT TO MEDICINE Orders");
    // the patient event exists on the host: the line carries its ID, not "IEN;EVT"
    EXPECT_GT(rtl::StrToIntDef(Piece(sheets[1], '^', 1), 0), 0) << sheets[1];
    EXPECT_EQ(Page().lstSheets->ItemIndex(), 1);
    ASSERT_NE(Page().FCurrentView, nullptr);
    EXPECT_EQ(Page().FCurrentView->Filter, 15);
    EXPECT_EQ(Page().FCurrentView->EventDelay.EventIFN, 41);
    EXPECT_EQ(Page().lblWrite->Caption(), "Write Delayed ADMIT TO MEDICINE Orders");
    EXPECT_TRUE(Page().FNewEvent);
    // the copy is offered only when the host says so for the event; this one does not
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(Page().FEventForCopyActiveOrders.EventIFN, 0);
}

TEST_F(OrdersDelayed, TheOrderMenusEventOccurredWarnsAndGoesBackToTheCurrentView) {
    Page().InitOrderSheets();
    rtl::TStringList none;
    Page().ResetOrderPage(Event('D', 44, "DISCHARGE"), none, false);
    ASSERT_GT(Page().lstSheets->ItemIndex(), 0);
    FBoxes.clear();
    ui::SendMessage(Page().Handle(), UM_EVENTOCCUR, 0, 0);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Caption, "Warning");
    EXPECT_EQ(FBoxes[0].Text.rfind("The event \"Delayed DISCHARGE\"  occurred since you started writing delayed orders.", 0),
              0u);
    EXPECT_EQ(Page().lstSheets->ItemIndex(), 0);
}

TEST_F(OrdersDelayed, WriteDelayedOrdersPressedWithSpaceOpensThePickerWhoseEscapeCancelsIt) {
    // Space presses the button when it comes up: the picker opens while that key is delivered,
    // and still takes its own keys
    Page().InitOrderSheets();
    const std::vector<std::string> before = Sheets();
    std::string shown;
    ui::TModalResult byEscape = ui::mrNone;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        shown = Form.Caption();
        EXPECT_TRUE(ui::test::WaitFor([&] {
            ui::TWinControl* focus = ui::test::KeyboardFocusControl();
            return focus && ui::GetParentForm(focus) == &Form;
        }));
        ui::test::PressKeyInWindow(&Form, ui::VK_ESCAPE);
        byEscape = Form.ModalResult();
        return ui::mrNone;
    });
    ui::test::PressKey(Page().btnDelayedOrder, ui::VK_SPACE);
    EXPECT_EQ(shown, "Release Orders");
    EXPECT_EQ(byEscape, ui::mrCancel) << "Escape did not cancel the picker";
    EXPECT_EQ(Sheets(), before);
    EXPECT_TRUE(Sent("QBEVNTX1 PUTEVNT").empty());
}

}  // namespace zelt::test
