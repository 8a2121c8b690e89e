// The orders page's sheets against the in-process host: the current view and one sheet per patient
// event, each with its write list and orders; an event sheet without orders offered for
// cancellation when it is shown and when it is left; and the write list's refusals on event sheets.
#include <gtest/gtest.h>

#include "OrdersPageFixture.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "orderdialogs/fMeds.h"
#include "orders/fODBase.h"
#include "orders/fOrdersDC.h"
#include "orders/rOrders.h"
#include "orders/uOrders.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt::test {

using Lines = std::vector<std::string>;

namespace {

constexpr const char* Discharge = "81";  // ASHFORD's discharge: no orders yet, its own write list
constexpr const char* Admission = "82";  // her admission to medicine: one delayed order

}  // namespace

// Two patient events are added to the in-process host's data before ShowOrders loads the page: 81
// without an order, 82 with one. A test then moves between sheets with Select, changes the answer
// to questions through FQuestionAnswer, and compares the page, the recorded boxes and the recorded
// host calls. Events and orders a test adds itself must go in before ShowOrders, so that the page
// loads them.
class OrderSheets : public OrdersPage {
protected:
    OrderSheets() {
        FHost.DataStore().LoadFixture("demo_orderdialogs");
        FHost.DataStore().Execute(
            "INSERT INTO patient_event (ien, dfn, event_type, event_ien, name) VALUES"
            " (81, 100001, 'D', 44, 'DISCHARGE'), (82, 100001, 'A', 41, 'ADMIT TO MEDICINE')");
        // The last column, event_ien 82, ties this order to the admission; event 81 gets no such
        // row, so it is the empty one. The entry time is relative to now, so the order is an hour
        // old whenever the tests run.
        FHost.DataStore().Execute(
            "INSERT INTO order_entry (ien, dfn, action, display_group, dgroup_ien, entered_by, entered_at, status,"
            " discontinue, delayed, controlled, flagged, locked_by, text, event_ien) VALUES (5951, 100001, 1, 'NURSING',"
            " 10, 1201, datetime('now', 'localtime', '-1 hours'), 'UNSIGNED', 0, 1, 0, 0, NULL, 'AMBULATE TID', 82)");
        // the page's encounter has no location: the ward's list is everyone's here
        FHost.DataStore().Execute("INSERT INTO write_orders_item (location_ien, seq, item_id, name) SELECT 0, seq + 1000,"
                                  " item_id, name FROM write_orders_item WHERE location_ien = 11 AND seq < 100");
        // A notice with a single button is answered with that button, so tests need not prepare
        // for it. With two or more buttons the answer is FQuestionAnswer, read when the box
        // appears, so a test may change it between two clicks.
        FAnswer = [this](const ui::TMessageBoxRequest& Box) {
            return Box.Buttons.size() > 1 ? FQuestionAnswer : Box.Buttons.front();
        };
    }
    // The ordering dialog and the medications page are reached through globals that outlive a
    // test. A dialog still open at the end is aborted and deleted here, and the flag one test sets
    // on the medications page is put back, so the next test starts without them.
    ~OrderSheets() override {
        if (uOrderDialog) {
            uOrderDialog->SetAbortOrder(true);
            delete uOrderDialog;
        }
        if (frmMeds) frmMeds->FActionOnMedsTab = false;
        ResetOrderVariables();
    }
    // Compares the whole first piece of the line, not a prefix, and gives -1 when no sheet
    // matches. The answer holds only until the sheets are built again, so tests look the position
    // up anew.
    int SheetOf(const std::string& PtEvtID) const {
        for (int i = 0; i < Page().lstSheets->Items()->Count(); ++i)
            if (Piece((*Page().lstSheets->Items())[i], '^', 1) == PtEvtID) return i;
        return -1;
    }
    // The first sheet's line starts with "C;0", which SheetOf("0") would not find, so "0" is
    // mapped to position 0 directly. A missing sheet ends only this helper, since ASSERT_GE
    // returns from the function it stands in; the test itself runs on with a recorded failure.
    void Select(const std::string& PtEvtID) {
        const int sheet = PtEvtID == "0" ? 0 : SheetOf(PtEvtID);
        ASSERT_GE(sheet, 0) << PtEvtID;
        Page().lstSheets->SetItemIndex(sheet);
        Page().lstSheets->Click();
    }
    // Reads the text as displayed, so that lists can be compared by the names a user sees.
    Lines WriteItems() const {
        Lines items;
        for (int i = 0; i < Page().lstWrite->Items()->Count(); ++i) items.push_back(Page().lstWrite->DisplayText(i));
        return items;
    }
    // Location 11 is the one whose write list the constructor copies for the encounter without a
    // location, and 1201 is the user who entered the event's order. Tests call this after
    // ShowOrders, before they write or discontinue orders.
    void OnTheWard() {
        Encounter->SetLocation(11);
        Encounter->SetProvider(1201);
    }
    // Caption and text are joined in the order the boxes came, so a single comparison covers
    // wording, number and sequence.
    Lines BoxTexts() const {
        Lines texts;
        for (const ui::TMessageBoxRequest& box : FBoxes) texts.push_back(box.Caption + ": " + box.Text);
        return texts;
    }
    // The admission's only order, an unsigned new one, discontinued with OK: the host cancels
    // it. The event fields are those the page's list gives it. Returns DelEvt.
    bool DiscontinueTheAdmissionsOrder() {
        // Must precede GetOrderByIFN, which reads the order from the host; the constructor's
        // insert leaves the signature column out.
        FHost.DataStore().Execute("UPDATE order_entry SET signature = 2 WHERE ien = 5951");
        std::unique_ptr<TOrder> order = GetOrderByIFN("5951;1");
        order->EventPtr = Admission;
        order->EventName = "ADMIT TO MEDICINE";
        // In force until this helper returns, so it covers the whole discontinue. A window other
        // than the discontinue dialog is cancelled.
        ui::TModalHandlerScope dialogs([](ui::TCustomForm& Form) {
            auto* dc = dynamic_cast<TfrmDCOrders*>(&Form);
            if (!dc) return ui::mrCancel;
            dc->cmdOK->Click();
            return dc->ModalResult();
        });
        bool delEvt = false;
        EXPECT_TRUE(ExecuteDCOrders({order.get()}, delEvt));
        // Checks the host's row, not only the return value, so that a test on the event's fate
        // cannot pass with the order still in place. A missing row becomes "" and fails the
        // comparison.
        EXPECT_EQ(FHost.DataStore().QueryValue("SELECT status_no FROM order_entry WHERE ien = 5951").value_or(""), "13");
        return delEvt;
    }
    // No is the default, so an empty event survives being shown or left unless a test asks for
    // Yes.
    ui::TModalResult FQuestionAnswer = ui::mrNo;
};

TEST_F(OrderSheets, AnEventSheetShowsItsOrdersAndTheLocationsListWhenItHasNoneOfItsOwn) {
    ShowOrders(AshfordMira);
    // The current view plus the two patient events.
    ASSERT_EQ(Page().lstSheets->Items()->Count(), 3);
    // Taken before the event sheet is chosen, to be compared with the list shown there.
    const Lines ordinary = WriteItems();
    Select(Admission);
    EXPECT_EQ(Page().lblWrite->Caption().rfind("Write Delayed Admit To Medicine Orders", 0), 0u)
        << Page().lblWrite->Caption();
    EXPECT_EQ(Page().lstWrite->Caption(), Page().lblWrite->Caption());
    // The host is asked with 41, the release event behind patient event 82, not with 82 itself.
    // Release event 41 has no write list of its own here, hence the ordinary list in the next
    // check.
    EXPECT_EQ(Sent("QBEVNTX1 WRLSTED").back(), (Lines{"0", "41"}));
    EXPECT_EQ(WriteItems(), ordinary);
    EXPECT_TRUE(Page().FNeedShowModal);
    // PtEventIFN holds the patient event (82) while EventIFN holds the release event (41); on the
    // current view EventIFN is 0, as checked further down.
    EXPECT_EQ(Page().FCurrentView->EventDelay.PtEventIFN, 82);
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Page().OrderOfItem(0)->ID, "5951;1");
    EXPECT_TRUE(FBoxes.empty()) << "an event with orders is not offered for cancellation";
    // back on the current view: the ordinary list and the current orders
    Select("0");
    EXPECT_EQ(Page().lblWrite->Caption(), "Write Orders");
    EXPECT_FALSE(Page().FNeedShowModal);
    EXPECT_EQ(Page().FCurrentView->EventDelay.EventIFN, 0);
}

TEST_F(OrderSheets, TheViewStaysWhileAnEventDelayedDialogIsOpen) {
    ShowOrders(AshfordMira);
    Select(Admission);
    const std::string caption = Page().lblOrders->Caption();
    // no dialog open: the view may change
    EXPECT_TRUE(Page().CanChangeOrderView());
    // The dialog takes the delay of the view shown, here the admission's, and that is what makes
    // the page hold its view.
    TfrmODBase* dialog = CreateOrderDialog(Page().lstWrite, OD_TEXTONLY, Page().FCurrentView->EventDelay);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ActiveOrdering());
    FBoxes.clear();
    Page().mnuViewActive->Click();
    EXPECT_EQ(BoxTexts(), (Lines{"Order View Restriction: The view of orders may not be changed while an ordering dialog "
                                 "is\r\nactive for an event-delayed order."}));
    // A refused change must leave both the chosen sheet and the orders' caption as they were.
    EXPECT_EQ(Page().lstSheets->ItemIndex(), SheetOf(Admission));
    EXPECT_EQ(Page().lblOrders->Caption(), caption);
    // Removed here because the second half opens a dialog of its own. That second one is left open
    // for the fixture's destructor.
    dialog->SetAbortOrder(true);
    delete dialog;
    // on the current orders' sheet an open dialog does not hold the view
    Select("0");
    dialog = CreateOrderDialog(Page().lstWrite, OD_TEXTONLY, Page().FCurrentView->EventDelay);
    ASSERT_NE(dialog, nullptr);
    FBoxes.clear();
    EXPECT_TRUE(Page().CanChangeOrderView());
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(OrderSheets, ClickingTheCurrentViewAgainReloadsBothLists) {
    ShowOrders(AshfordMira);
    // Showing the page has already loaded both lists, so the counts are taken afterwards and
    // compared by difference.
    const size_t lists = CountOf("QBWDX WRLST"), orders = CountOf("QBWORR AGET");
    Select("0");
    EXPECT_EQ(CountOf("QBWDX WRLST"), lists + 1);
    EXPECT_EQ(CountOf("QBWORR AGET"), orders + 1);
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(OrderSheets, AnEmptyEventSheetIsOfferedForCancellationWhenShown) {
    ShowOrders(AshfordMira);
    const std::string ask = "Confirmation: There are no orders tied to this event, would you like to cancel it?";
    // No keeps it, with its own write list
    Select(Discharge);
    // The boxes were not cleared after ShowOrders, so this also shows that opening the page asked
    // nothing.
    EXPECT_EQ(BoxTexts(), Lines{ask});
    EXPECT_EQ(WriteItems(), (Lines{"Discharge Instructions", "Ambulate three times a day"}));
    EXPECT_EQ(CountOf("QBEVNTX1 DELPTEVT"), 0u);
    EXPECT_EQ(Page().lstSheets->ItemIndex(), SheetOf(Discharge));
    // Yes deletes the patient event and shows the current view
    Select(Admission);
    FBoxes.clear();
    // The answer turns to Yes only after the discharge sheet has been left. Set earlier, it would
    // also have answered the question asked on leaving, and event 81 would be gone before it could
    // be shown again.
    FQuestionAnswer = ui::mrYes;
    Select(Discharge);
    EXPECT_EQ(BoxTexts(), Lines{ask});
    // Exactly one delete call, with the patient event's number 81 as its only argument.
    EXPECT_EQ(Sent("QBEVNTX1 DELPTEVT"), (std::vector<Lines>{{Discharge}}));
    EXPECT_EQ(SheetOf(Discharge), -1);
    EXPECT_EQ(Page().lstSheets->ItemIndex(), 0);
    EXPECT_EQ(Page().lblWrite->Caption(), "Write Orders");
    EXPECT_FALSE(FHost.DataStore().QueryValue("SELECT 1 FROM patient_event WHERE ien = 81"));
}

TEST_F(OrderSheets, LeavingAnEmptyEventSheetAsksInTheEventsName) {
    ShowOrders(AshfordMira);
    Select(Discharge);  // No: kept
    // Showing the sheet has asked its own question; that box is dropped so that just the one asked
    // on leaving is compared. The two differ in wording: "this event" when shown, the event's name
    // when left.
    FBoxes.clear();
    FQuestionAnswer = ui::mrYes;
    Select(Admission);
    EXPECT_EQ(BoxTexts(), Lines{"Confirmation: There are no orders tied to DISCHARGE, Would you like to cancel it?"});
    EXPECT_EQ(Sent("QBEVNTX1 DELPTEVT"), (std::vector<Lines>{{Discharge}}));
    // the sheets are built again and the current view is shown
    EXPECT_EQ(Page().lstSheets->Items()->Count(), 2);
    // The click was on the admission's sheet, yet deleting the left event brings the page back to
    // the first sheet.
    EXPECT_EQ(Page().lstSheets->ItemIndex(), 0);
    EXPECT_EQ(Page().FCurrentView->EventDelay.EventIFN, 0);
}

TEST_F(OrderSheets, NothingIsAskedWhileTheQuestionIsOffOrTheMedicationsPageActs) {
    ShowOrders(AshfordMira);
    Page().lstSheets->SetItemIndex(SheetOf(Discharge));
    // Called directly instead of through the list's Click: the empty sheet is shown without the
    // question.
    Page().ClickLstSheet();
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_TRUE(Page().FAskForCancel) << "asking is on again afterwards";
    // Counted after the discharge sheet is shown, so that just the calls made on leaving it would
    // show up as a difference.
    const size_t looked = CountOf("QBEVNTX1 EMPTY");
    ASSERT_NE(frmMeds, nullptr);
    // With this flag set, leaving the empty discharge sheet must not ask, although FAskForCancel
    // is on again. The fixture's destructor clears the flag.
    frmMeds->FActionOnMedsTab = true;
    Select(Admission);
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_EQ(CountOf("QBEVNTX1 EMPTY"), looked) << "the left event is not even looked at";
}

TEST_F(OrderSheets, TheSheetToShowIsFoundByItsViewName) {
    ShowOrders(AshfordMira);
    // An unknown name falls back to the first sheet, the current view.
    Page().InitOrderSheets2("no such view");
    EXPECT_EQ(Page().lstSheets->ItemIndex(), 0);
    EXPECT_EQ(Page().FCurrentView->EventDelay.EventIFN, 0);
    const std::string admission = (*Page().lstSheets->Items())[SheetOf(Admission)];
    // Written in capitals, while the page's label shows the same words in mixed case; the sheet is
    // found all the same.
    Page().InitOrderSheets2("DELAYED ADMIT TO MEDICINE ORDERS");
    EXPECT_EQ(Page().lstSheets->ItemIndex(), SheetOf(Admission)) << admission;
    EXPECT_EQ(Page().FCurrentView->EventDelay.EventIFN, 41);
    EXPECT_EQ(Rows(), 1);
    // the first line names the default view
    EXPECT_EQ(Piece((*Page().lstSheets->Items())[0], '^', 1), "C;0");
}

TEST_F(OrderSheets, TheEventOfASheetIsTheHostsOrTheNewEventsOwn) {
    ShowOrders(AshfordMira);
    // Patient event 81 belongs to release event 44 in the fixture's insert.
    EXPECT_EQ(Page().GetEvtIFN(SheetOf(Discharge)), "44");
    // A position beyond the last sheet gives an empty string.
    EXPECT_EQ(Page().GetEvtIFN(99), "");
    // A new event's line starts with its release event and ";EVT", so "42;EVT" yields "42" from
    // the line itself without a host call.
    Page().lstSheets->Items()->Add("42;EVT^Delayed Transfer To Surgery Orders");
    const size_t asked = CountOf("QBEVNTX1 EVT");
    EXPECT_EQ(Page().GetEvtIFN(Page().lstSheets->Items()->Count() - 1), "42");
    EXPECT_EQ(CountOf("QBEVNTX1 EVT"), asked) << "a new event is not asked about";
}

TEST_F(OrderSheets, AnOutsideMedicationIsNotWrittenToAnEvent) {
    // Gives release event 41 a write list of its own with this single item, which therefore stands
    // at position 0 of the admission's sheet.
    FHost.DataStore().Execute(
        "INSERT INTO release_event_write_item (event_ien, seq, item_id, name) VALUES (41, 1, '120;145;9;D', 'Herbal/OTC')");
    ShowOrders(AshfordMira);
    OnTheWard();
    Select(Admission);
    Page().lstWrite->SetItemIndex(0);
    Page().lstWrite->Click();
    EXPECT_EQ(BoxTexts(), Lines{"Meds, Non-QZ: Delayed orders cannot be written for Non-QZ Medications."});
    EXPECT_EQ(CountOf("QBWDXM1 BLDQRSP"), 0u);
    // The selection is cleared after the refusal.
    EXPECT_EQ(Page().lstWrite->ItemIndex(), -1);
}

TEST_F(OrderSheets, ADischargeWithoutItsDateStartsNothing) {
    ShowOrders(AshfordMira);
    OnTheWard();
    Select(Discharge);  // No: kept
    // Selecting the empty discharge sheet raised its question; boxes and windows are emptied so
    // that the window recorded below comes from the write item alone.
    FBoxes.clear();
    FWindows.clear();
    Page().lstWrite->SetItemIndex(0);  // "Discharge Instructions"
    Page().lstWrite->Click();
    // The date window is the only one opened. With it cancelled, no dialog is requested from the
    // host and none is left behind.
    EXPECT_EQ(FWindows, Lines{"Discharge Date"}) << "cancelled";
    EXPECT_EQ(CountOf("QBWDXM1 BLDQRSP"), 0u);
    EXPECT_EQ(uOrderDialog, nullptr);
    EXPECT_EQ(Page().lstWrite->ItemIndex(), -1);
    EXPECT_FALSE(Page().FRightAfterWriteOrderBox);
}

TEST_F(OrderSheets, ADietQuickOrderOnAnEventWithOtherDelayedDietsAsksFirst) {
    // A second delayed order on event 82, in display group 11. The quick order added next is in
    // the same group, and that pairing brings up the conflict question.
    FHost.DataStore().Execute(
        "INSERT INTO order_entry (ien, dfn, action, display_group, dgroup_ien, entered_by, entered_at, status,"
        " discontinue, delayed, controlled, flagged, locked_by, text, event_ien) VALUES (5952, 100001, 1, 'DIET',"
        " 11, 1201, datetime('now', 'localtime', '-1 hours'), 'UNSIGNED', 0, 1, 0, 0, NULL, 'REGULAR DIET', 82)");
    FHost.DataStore().Execute(
        "INSERT INTO quick_order (ien, dialog_ien, name, owner_ien, dgroup_ien, crc, quick_level, refusal) VALUES"
        " (593, 110, 'Low sodium diet', 0, 11, '', 1, '')");
    ShowOrders(AshfordMira);
    OnTheWard();
    Select(Admission);
    FBoxes.clear();
    FWindows.clear();
    FQuestionAnswer = ui::mrNo;
    ActivateOrderDialog("593", Page().FCurrentView->EventDelay, &Page(), 1);
    ASSERT_EQ(FBoxes.size(), 1u) << "the other delayed diet of the event is named before the order goes on";
    EXPECT_EQ(FBoxes[0].Caption, "Possible delayed order conflict");
    EXPECT_NE(FBoxes[0].Text.find("There are other delayed diet orders for this release event:\r\n\r\n"
                                  "Release event: ADMIT TO MEDICINE"),
              std::string::npos)
        << FBoxes[0].Text;
    EXPECT_NE(FBoxes[0].Text.find("\tREGULAR DIET\r\n"), std::string::npos) << FBoxes[0].Text;
    // The closing question is 34 characters long, so this compares exactly the end of the text.
    EXPECT_EQ(FBoxes[0].Text.substr(FBoxes[0].Text.size() - 34), "Have you done either of the above?");
    // No: the order is not placed at once but its dialog is shown for the user to change
    EXPECT_EQ(CountOf("QBWDX SAVE"), 0u);
    EXPECT_EQ(FWindows.size(), 1u);
}

TEST_F(OrderSheets, DiscontinuingTheLastOrderOfAnEventSheetDeletesTheEventWithoutAsking) {
    ShowOrders(AshfordMira);
    OnTheWard();
    Select(Admission);
    FBoxes.clear();
    // True says that the event went with its last order.
    EXPECT_TRUE(DiscontinueTheAdmissionsOrder());
    EXPECT_EQ(Sent("QBEVNTX1 DELPTEVT"), (std::vector<Lines>{{Admission}}));
    EXPECT_FALSE(FHost.DataStore().QueryValue("SELECT 1 FROM patient_event WHERE ien = 82"));
    EXPECT_TRUE(BoxTexts().empty()) << "nothing is asked";
    // the sheets are built again without the event, and the first one is shown
    EXPECT_EQ(SheetOf(Admission), -1);
    EXPECT_EQ(Page().lstSheets->Items()->Count(), 2);
    EXPECT_EQ(Page().lstSheets->ItemIndex(), 0);
    EXPECT_EQ(Page().FCurrentView->EventDelay.EventIFN, 0);
    EXPECT_EQ(Page().lblWrite->Caption(), "Write Orders");
}

TEST_F(OrderSheets, AnEventThatKeepsAnOrderIsNotDeletedByTheDiscontinue) {
    // Order 5953 stays on event 82 when 5951 is discontinued, so the event is not empty
    // afterwards.
    FHost.DataStore().Execute(
        "INSERT INTO order_entry (ien, dfn, action, display_group, dgroup_ien, entered_by, entered_at, status,"
        " status_no, signature, discontinue, delayed, controlled, flagged, locked_by, text, event_ien) VALUES"
        " (5953, 100001, 1, 'NURSING', 10, 1201, datetime('now', 'localtime', '-1 hours'), 'DELAYED', 10, 1, 0,"
        " 1, 0, 0, NULL, 'WEIGH DAILY', 82)");
    ShowOrders(AshfordMira);
    OnTheWard();
    Select(Admission);
    FBoxes.clear();
    EXPECT_FALSE(DiscontinueTheAdmissionsOrder());
    EXPECT_EQ(CountOf("QBEVNTX1 DELPTEVT"), 0u);
    EXPECT_TRUE(FHost.DataStore().QueryValue("SELECT 1 FROM patient_event WHERE ien = 82"));
    // The event was kept, so its sheet stays chosen.
    EXPECT_EQ(Page().lstSheets->ItemIndex(), SheetOf(Admission));
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(OrderSheets, WhileTheCurrentOrdersAreShownNoEventIsLookedAt) {
    ShowOrders(AshfordMira);
    OnTheWard();
    Select("0");
    FBoxes.clear();
    // Counted after the current view is chosen, so that calls made on the way there do not matter.
    const size_t looked = CountOf("QBEVNTX1 EMPTY");
    EXPECT_FALSE(DiscontinueTheAdmissionsOrder());
    EXPECT_EQ(CountOf("QBEVNTX1 EMPTY"), looked);
    EXPECT_EQ(CountOf("QBEVNTX1 DELPTEVT"), 0u);
    // Event 82 has lost its only order to the discontinue, but it stays because its sheet was not
    // the one shown.
    EXPECT_TRUE(FHost.DataStore().QueryValue("SELECT 1 FROM patient_event WHERE ien = 82"));
}

}  // namespace zelt::test
