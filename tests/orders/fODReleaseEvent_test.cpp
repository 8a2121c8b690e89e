// Releasing delayed orders by hand through the modal handler against the in-process host: the
// dialog's heading and check list, OK with nothing checked, unchecked orders unlocked but kept
// waiting, an event completed once when its last orders go, the host's refusal told and not
// printed, every order unlocked after an error; and the orders tab's "Release Delayed Orders".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "EventReleaseFixture.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "orders/fODReleaseEvent.h"
#include "orders/fODValidateAction.h"
#include "orders/fOrderView.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

using Lines = std::vector<std::string>;

// The order of the entries counts: Unlocked() is compared with this list as it stands, the check
// list shows its rows in the same order, and the numbers in the sent list follow it, so 8401 is
// row 0, 8402 row 1 and 8436 row 2.
const Lines Discharge = {"8401;1", "8402;1", "8436;1"};  // all waiting for his discharge home (301)

// The offscreen and the X display runs go at once: each names its screenshot for its display.
std::string OnDisplay() {
    // An unset or empty variable adds nothing to the name; a value such as "abc" gives "-abc", so
    // two runs in one directory do not overwrite each other's picture.
    const char* platform = std::getenv("ZELT_UI_TEST_PLATFORM");
    return platform && *platform ? std::string("-") + platform : std::string();
}

}  // namespace

// Every test here starts on the orders tab with the sheet of event 301 chosen. The tests either
// call ExecuteReleaseEventOrders directly or go through the tab's menu items, and then read back
// the calls the host received, the boxes shown and the database rows.
class ReleaseEventOrders : public EventRelease {
protected:
    void SetUp() override {
        ShowOnWard();
        ShowSheet("301");
        // A fatal check in SetUp keeps the test body from running, so no test goes on with a sheet
        // that lacks the refused order.
        ASSERT_GE(RowOf("8436;1"), 0);
    }
    // One line for each call, not for each order: a call releasing two orders gives the single
    // line "1=8401;1|2=8402;1". A call without parameters still counts, as an empty line, and its
    // missing first parameter is not read.
    Lines Released() const {
        Lines lines;
        for (const Lines& call : Sent("QBWDX SENDED")) lines.push_back(call.empty() ? "" : call[0]);
        return lines;
    }
    // group_concat gives NULL when there are no rows, and COALESCE turns that into an empty text,
    // so an empty answer stands for no print job. Several jobs come back as one text joined with
    // bars.
    std::string Printed() {
        return Value("SELECT COALESCE(group_concat(orders, '|'), '') FROM print_job");
    }
};

TEST_F(ReleaseEventOrders, TheDialogListsEveryOrderCheckedUnderThePatientsPlace) {
    std::string heading, caption;
    Lines checked;
    bool saved = false;
    // The handler is only registered here and runs while ExecuteReleaseEventOrders shows the
    // dialog. It copies what it sees into the locals above, which are checked once the dialog has
    // closed.
    Handle<TfrmOrdersReleaseEvent>([&](TfrmOrdersReleaseEvent& F) {
        heading = F.lblRelease->Caption();
        caption = F.cklstOrders->Caption();
        // Each row becomes its tick and the first ten characters of its text: a checked "Ambulate
        // three times a day" is kept as "x Ambulate t".
        for (int i = 0; i < F.cklstOrders->Count(); ++i)
            checked.push_back((F.cklstOrders->Checked(i) ? "x " : "  ") + F.cklstOrders->Items()->Strings(i).substr(0, 10));
        const std::string file = (std::filesystem::current_path() / ("release-to-service" + OnDisplay() + ".png")).string();
        // A picture left by an earlier run would satisfy the exists() check below, so it is
        // removed first.
        std::filesystem::remove(file);
        saved = ui::test::SaveScreenshot(&F, file) && std::filesystem::exists(file);
        F.btnCancel->Click();
    });
    EXPECT_FALSE(ExecuteReleaseEventOrders(Orders(Discharge)));
    EXPECT_EQ(FShown, 1);
    EXPECT_TRUE(saved);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the place named after "admitted to" is left open.
    EXPECT_EQ(heading.rfind("  EVERSHED,CORMAC is currently admitted to ", 0), 0u) << heading;
    EXPECT_NE(heading.find("\r\n  The current treating specialty is CARDIOLOGY\r\n\r\n"
                           "  The following orders will be released to service:"),
              std::string::npos)
        << heading;
    EXPECT_EQ(caption, heading);
    EXPECT_EQ(checked, (Lines{"x Ambulate t", "x LISINOPRIL", "x METOPROLOL"}));
    // Cancel sends nothing and gives every order back
    EXPECT_TRUE(Released().empty());
    EXPECT_EQ(Unlocked(), Discharge);
}

TEST_F(ReleaseEventOrders, OKWithNothingCheckedIsRefusedAndTheDialogStays) {
    // Starts as mrOk so that the mrNone expected below can only come from the handler having run
    // and the click having left the dialog open.
    ui::TModalResult afterOK = ui::mrOk;
    Handle<TfrmOrdersReleaseEvent>([&](TfrmOrdersReleaseEvent& F) {
        for (int i = 0; i < F.cklstOrders->Count(); ++i) F.cklstOrders->SetChecked(i, false);
        F.btnOK->Click();
        afterOK = F.ModalResult();
        // The refused OK does not end the dialog, so the handler has to leave it by Cancel, which
        // also makes the call answer false.
        F.btnCancel->Click();
    });
    EXPECT_FALSE(ExecuteReleaseEventOrders(Orders(Discharge)));
    EXPECT_EQ(afterOK, ui::mrNone);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Text, "You have to select at least one order!");
    EXPECT_EQ(FBoxes[0].Caption, ui::Application->Title());
    EXPECT_TRUE(Released().empty());
}

TEST_F(ReleaseEventOrders, UncheckedOrdersAreUnlockedButStillWait) {
    Handle<TfrmOrdersReleaseEvent>([&](TfrmOrdersReleaseEvent& F) {
        // Rows 1 and 2 are 8402 and 8436, which leaves only 8401 checked.
        F.cklstOrders->SetChecked(1, false);
        F.cklstOrders->SetChecked(2, false);
        F.btnOK->Click();
    });
    EXPECT_TRUE(ExecuteReleaseEventOrders(Orders(Discharge)));
    EXPECT_EQ(Released(), Lines{"1=8401;1"});
    // The first index picks the call and the second the parameter, both from 0: this is the third
    // parameter of the first call.
    EXPECT_EQ(Sent("QBWDX SENDED")[0][2], "13") << "the encounter's location";
    // The bars join the two columns as text: "60" is status 6 with delayed 0, a released order,
    // and "101" is status 10 with delayed 1, one still waiting.
    EXPECT_EQ(Value("SELECT status_no || delayed FROM order_entry WHERE ien = 8401"), "60");
    EXPECT_EQ(Value("SELECT status_no || delayed FROM order_entry WHERE ien = 8402"), "101");
    EXPECT_EQ(Unlocked(), Discharge);
    EXPECT_EQ(Value("SELECT done FROM patient_event WHERE ien = 301"), "0") << "two orders still wait for it";
    EXPECT_EQ(CountOf("QBEVNTX1 DONE"), 0u);
}

TEST_F(ReleaseEventOrders, TheKeyboardUnchecksAnOrderInTheListAndReleasesWithOK) {
    // the dialog opens in its list: Down and Space uncheck the second order, Tab goes to OK
    FHost.DataStore().Execute("DELETE FROM send_refusal WHERE order_ien = 8436");
    Handle<TfrmOrdersReleaseEvent>([&](TfrmOrdersReleaseEvent& F) {
        // Focus may reach the list only after some messages have run, so the test waits for it;
        // keys pressed earlier could go to another control.
        EXPECT_TRUE(ui::test::WaitFor([&] { return ui::test::KeyboardFocusControl() == F.cklstOrders; }))
            << "the dialog did not open in its list";
        // Two presses are needed: the first Down lands on row 0 and the second on row 1, which is
        // why 8402 is the order left waiting below.
        ui::test::PressKeyInWindow(&F, ui::VK_DOWN);
        ui::test::PressKeyInWindow(&F, ui::VK_DOWN);
        ui::test::PressKeyInWindow(&F, ui::VK_SPACE);
        ui::test::PressKeyInWindow(&F, ui::VK_TAB);
        EXPECT_EQ(ui::test::KeyboardFocusControl(), F.btnOK);
        // With the focus on OK, Space presses the button, so the dialog is finished without the
        // mouse.
        ui::test::PressKeyInWindow(&F, ui::VK_SPACE);
    });
    EXPECT_TRUE(ExecuteReleaseEventOrders(Orders(Discharge)));
    // The sent list is numbered without gaps: 8436 is the third row of the dialog but goes out as
    // entry 2 because 8402 was left out.
    EXPECT_EQ(Released(), Lines{"1=8401;1|2=8436;1"});
    EXPECT_EQ(Value("SELECT status_no || delayed FROM order_entry WHERE ien = 8402"), "101");
    EXPECT_EQ(Unlocked(), Discharge);
}

TEST_F(ReleaseEventOrders, TheLastOrdersOfAnEventCompleteItOnce) {
    // The fixture's data makes the host refuse 8436. Without this row gone, that order would go on
    // waiting and the event could not be completed.
    FHost.DataStore().Execute("DELETE FROM send_refusal WHERE order_ien = 8436");
    Handle<TfrmOrdersReleaseEvent>([&](TfrmOrdersReleaseEvent& F) { F.btnOK->Click(); });
    EXPECT_TRUE(ExecuteReleaseEventOrders(Orders(Discharge)));
    EXPECT_EQ(Released(), Lines{"1=8401;1|2=8402;1|3=8436;1"});
    ASSERT_EQ(Sent("QBEVNTX1 DONE").size(), 1u) << "three orders of one event, one after the other";
    EXPECT_EQ(Sent("QBEVNTX1 DONE")[0][0], "301");
    EXPECT_EQ(Value("SELECT done FROM patient_event WHERE ien = 301"), "1");
    // The text after << is evaluated only when the check fails, and then there is at least one
    // box, so the index is never out of range.
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts()[0];
    // the ended event's sheet is gone from the rebuilt sheets
    for (int i = 0; i < Page().lstSheets->Items()->Count(); ++i)
        EXPECT_NE(Piece((*Page().lstSheets->Items())[i], '^', 1), "301");
    EXPECT_EQ(Unlocked(), Discharge);
}

// A refusal of one order does not fail the whole call: the other two are released and printed, the
// answer is true, and the event stays open because 8436 still waits.
TEST_F(ReleaseEventOrders, TheRefusedOrderIsToldAndNotPrinted) {
    Handle<TfrmOrdersReleaseEvent>([&](TfrmOrdersReleaseEvent& F) { F.btnOK->Click(); });
    EXPECT_TRUE(ExecuteReleaseEventOrders(Orders(Discharge))) << "sent, though one order failed";
    const Lines boxes = BoxTexts();
    ASSERT_FALSE(boxes.empty());
    // BoxTexts() puts the caption, a colon and a blank before the message, so "Error Saving Order"
    // is the title of the box.
    EXPECT_EQ(boxes[0],
              "Error Saving Order: The error, Invalid Pharmacy order number, occurred while trying to release:\r\n\r\n"
              "METOPROLOL TARTRATE 25MG TAB\r\nTAKE ONE TABLET BY MOUTH TWICE A DAY Quantity: 60 Refills: 3\r\n\r\n"
              "The changes to this order have not been saved.  You must contact Pharmacy to complete any action on "
              "this order.");
    EXPECT_EQ(Value("SELECT status_no || delayed FROM order_entry WHERE ien = 8436"), "101");
    const std::string printed = Printed();
    EXPECT_NE(printed.find("8401;1"), std::string::npos) << printed;
    EXPECT_NE(printed.find("8402;1"), std::string::npos) << printed;
    // Searched without the ";1", so the order's number may not turn up in any form.
    EXPECT_EQ(printed.find("8436"), std::string::npos) << printed;
    EXPECT_EQ(CountOf("QBEVNTX1 DONE"), 0u) << "the refused order still waits for the discharge";
    EXPECT_EQ(Unlocked(), Discharge);
}

// The failing lab call comes after the release and before the printing: one release call is
// recorded, no print job is, and the answer is true because the orders have already gone.
TEST_F(ReleaseEventOrders, AnErrorAfterTheReleaseStillAnswersTrueAndUnlocksEveryOrder) {
    FHost.On("QBCDZW2 CHECK ALL LC TO WC", [](const devserver::Request&) { return devserver::Reply::Error("lab is down"); });
    Handle<TfrmOrdersReleaseEvent>([&](TfrmOrdersReleaseEvent& F) { F.btnOK->Click(); });
    EXPECT_TRUE(ExecuteReleaseEventOrders(Orders(Discharge)));
    EXPECT_EQ(Released().size(), 1u);
    bool shown = false;
    for (const std::string& box : BoxTexts()) shown = shown || box.find("lab is down") != std::string::npos;
    EXPECT_TRUE(shown) << "the call layer showed the error";
    EXPECT_TRUE(Printed().empty()) << "the release stopped at the error";
    EXPECT_EQ(Unlocked(), Discharge);
}

TEST_F(ReleaseEventOrders, AFailedReleaseAnswersFalseAndUnlocksEveryOrder) {
    // Here the release call itself fails, so nothing has changed at the host: the answer is false
    // and all three orders keep status 10.
    FHost.On("QBWDX SENDED", [](const devserver::Request&) { return devserver::Reply::Error("release is refused"); });
    Handle<TfrmOrdersReleaseEvent>([&](TfrmOrdersReleaseEvent& F) { F.btnOK->Click(); });
    EXPECT_FALSE(ExecuteReleaseEventOrders(Orders(Discharge)));
    EXPECT_EQ(Value("SELECT group_concat(status_no, ',') FROM order_entry WHERE ien IN (8401, 8402, 8436)"), "10,10,10");
    EXPECT_EQ(Unlocked(), Discharge);
}

TEST_F(ReleaseEventOrders, TheRowUnderTheMouseIsTheHintAndOffTheRowsThereIsNone) {
    Lines hints;
    Handle<TfrmOrdersReleaseEvent>([&](TfrmOrdersReleaseEvent& F) {
        // The blanks at the end are there to show that the hint is the row's text with trailing
        // blanks cut.
        F.cklstOrders->Items()->SetStrings(0, "Ambulate three times a day   ");
        const ui::TRect first = F.cklstOrders->ItemRect(0);
        F.ListMouseMove(first.Left + 30, first.Top + 2);
        hints.push_back(F.cklstOrders->Hint());
        // Two pixels above the bottom edge lies below the last of the three rows. The hint set by
        // the move before must be cleared, not left standing.
        F.ListMouseMove(first.Left + 30, F.cklstOrders->Height() - 2);
        hints.push_back(F.cklstOrders->Hint());
        F.btnCancel->Click();
    });
    ExecuteReleaseEventOrders(Orders(Discharge));
    EXPECT_EQ(hints, (Lines{"Ambulate three times a day", ""}));
}

// ---- From the orders tab

TEST_F(ReleaseEventOrders, TheItemsAreOfferedOnAnEventSheetOnly) {
    EXPECT_TRUE(Page().mnuActRel->Visible());
    EXPECT_TRUE(Page().popOrderRel->Visible());
    EXPECT_TRUE(Page().mnuActRel->Enabled());
    Page().lstSheets->SetItemIndex(0);
    // The click handler is called by hand after the index is set, so that the tab really switches
    // to the sheet and updates its menu items.
    Page().lstSheetsClick();
    EXPECT_FALSE(Page().mnuActRel->Visible());
    EXPECT_FALSE(Page().popOrderRel->Visible());
}

TEST_F(ReleaseEventOrders, ADelayedOrdersCustomViewOffersTheItemsAndAnotherViewDoesNot) {
    Page().lstSheets->SetItemIndex(0);
    Page().lstSheetsClick();
    // The handler below holds this by reference. It is registered once but serves three dialogs,
    // reading whatever filter the loop has set just before each one opens.
    std::string filter;
    Handle<TfrmOrderView>([&](TfrmOrderView& F) {
        for (ui::TTreeNode* node = F.trFilters->Items()->GetFirstNode(); node; node = node->GetNext())
            if (node->Text() == filter) F.trFilters->SetSelected(node);
        F.cmdOK->Click();
    });
    struct Case {
        std::string Filter;
        bool Offered;
    };
    // "All" stands between the two delayed views so that the items are seen to appear, disappear
    // and appear again.
    for (const Case& c : {Case{"Delayed Discharge", true}, Case{"All", false}, Case{"Delayed", true}}) {
        filter = c.Filter;
        Page().mnuViewCustom->Click();
        EXPECT_EQ(Page().mnuActRel->Visible(), c.Offered) << c.Filter;
        EXPECT_EQ(Page().popOrderRel->Visible(), c.Offered) << c.Filter;
    }
    EXPECT_EQ(FShown, 3);
}

TEST_F(ReleaseEventOrders, AUserWithoutTheRightIsRefusedBeforeAnythingIsChecked) {
    RevokeManualRelease();
    Highlight({"8401;1"});
    Page().mnuActRel->Click();
    // The box has no caption, hence the text starting with the colon.
    EXPECT_EQ(BoxTexts(), Lines{": You are not authorized to manual release delayed orders."});
    EXPECT_EQ(CountOf("QBWDXA VALID"), 0u);
    EXPECT_EQ(FShown, 0);
}

TEST_F(ReleaseEventOrders, TheMenuReleasesTheHighlightedOrdersAndReloadsTheTab) {
    Highlight({"8401;1", "8402;1"});
    Handle<TfrmOrdersReleaseEvent>([&](TfrmOrdersReleaseEvent& F) { F.btnOK->Click(); });
    Page().popOrderRel->Click();
    EXPECT_EQ(FShown, 1);
    EXPECT_TRUE(FOthers.empty()) << FOthers[0];
    // Each order is validated by a call of its own, while both are released in a single call
    // further down; the alerts are also cleared once for the whole release, not once per order.
    ASSERT_EQ(Sent("QBWDXA VALID").size(), 2u);
    EXPECT_EQ(Sent("QBWDXA VALID")[0][1], "MN");
    EXPECT_EQ(Released(), Lines{"1=8401;1|2=8402;1"});
    EXPECT_EQ(Unlocked(), (Lines{"8401;1", "8402;1"}));
    for (const char* alert : {"QBWORB KILL EXPIR MED ALERT", "QBWORB KILL UNVER MEDS ALERT", "QBWORB KILL UNVER ORDERS ALERT"})
        EXPECT_EQ(CountOf(alert), 1u) << alert;
    EXPECT_TRUE(Page().FCompress);
}

// The menu has locked the order before the dialog opens, so Cancel must still give it back. The
// alerts are cleared only after a release.
TEST_F(ReleaseEventOrders, CancelledFromTheMenuNothingIsReleasedAndNoAlertIsTouched) {
    Highlight({"8401;1"});
    Handle<TfrmOrdersReleaseEvent>([&](TfrmOrdersReleaseEvent& F) { F.btnCancel->Click(); });
    Page().mnuActRel->Click();
    EXPECT_EQ(FShown, 1);
    EXPECT_TRUE(Released().empty());
    EXPECT_EQ(Unlocked(), Lines{"8401;1"});
    EXPECT_EQ(CountOf("QBWORB KILL EXPIR MED ALERT"), 0u);
}

TEST_F(ReleaseEventOrders, RefusedAndValidOrdersAreShownTogetherAndOnlyTheValidGoOn) {
    // released meanwhile, the host no longer lets it be released by hand
    FHost.DataStore().Execute("UPDATE order_entry SET status_no = 6, delayed = 0 WHERE ien = 8402");
    Highlight({"8401;1", "8402;1"});
    Lines denied, valid;
    std::string caption;
    Lines released;
    // Receives the windows that are not the release dialog. Any form but the list of refused
    // orders is cancelled, so an unexpected one cannot hold up the test.
    FOtherAct = [&](ui::TCustomForm& Form) {
        auto* list = dynamic_cast<TfrmInvalidActionList*>(&Form);
        if (!list) return ui::mrCancel;
        caption = list->Caption();
        for (int i = 0; i < list->lstActDeniedOrders->Count(); ++i) denied.push_back(list->lstActDeniedOrders->Items()->Strings(i));
        for (int i = 0; i < list->lstValidOrders->Count(); ++i) valid.push_back(list->lstValidOrders->Items()->Strings(i));
        list->btnOK->Click();
        return list->ModalResult();
    };
    Handle<TfrmOrdersReleaseEvent>([&](TfrmOrdersReleaseEvent& F) {
        for (int i = 0; i < F.cklstOrders->Count(); ++i) released.push_back(F.cklstOrders->Items()->Strings(i));
        F.btnOK->Click();
    });
    Page().mnuActRel->Click();
    EXPECT_EQ(caption, "Release Order(s) To Service");
    EXPECT_EQ(denied, (Lines{"LISINOPRIL 10MG TAB\r\nTAKE ONE TABLET BY MOUTH DAILY Quantity: 30 Refills: 3 "
                             "The order is not waiting for a release event."}));
    EXPECT_EQ(valid, Lines{"Ambulate three times a day\r\nWith assistance"});
    EXPECT_EQ(FBeeps, 1);
    // The release dialog gets just the orders from the valid list, so 8402 is neither offered nor
    // sent.
    EXPECT_EQ(released, valid);
    EXPECT_EQ(Released(), Lines{"1=8401;1"});
}

// With a single order and nothing valid beside it, the reason comes in a message box: no list
// opens, no beep sounds and the release dialog is not reached.
TEST_F(ReleaseEventOrders, OneRefusedOrderAloneIsToldInABox) {
    FHost.DataStore().Execute("UPDATE order_entry SET status_no = 6, delayed = 0 WHERE ien = 8402");
    Highlight({"8402;1"});
    Page().mnuActRel->Click();
    EXPECT_EQ(BoxTexts(),
              (Lines{"Unable to be Released to Service: LISINOPRIL 10MG TAB\r\nTAKE ONE TABLET BY MOUTH DAILY Quantity: 30 "
                     "Refills: 3\r\nCannot be released to the service(s).\r\n\r\nReason: The order is not waiting for a "
                     "release event."}));
    EXPECT_TRUE(FOthers.empty());
    EXPECT_EQ(FShown, 0);
    EXPECT_EQ(FBeeps, 0);
    EXPECT_TRUE(Released().empty());
}

}  // namespace zelt::test
