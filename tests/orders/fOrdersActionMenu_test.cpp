// The orders page's Action menu on BRANDVOLD,TOBIAS's orders: the validation of the highlighted
// orders as a table of cases, each handler's refusal, a status changed on the host, change and
// copy through the controller, signing by role and on an event sheet, and the event sheet's
// screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "OrdersPageFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/fEffectDate.h"
#include "foundation/QBFn.h"
#include "orders/fODBase.h"
#include "orders/fODValidateAction.h"
#include "orders/fOrdersCopy.h"
#include "orders/mEvntDelay.h"
#include "orders/rOrders.h"
#include "orders/fOMSet.h"
#include "orders/fOMVerify.h"
#include "orders/uOrderMenus.h"
#include "orders/uOrders.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

// The SQL in the tests below writes this number out as the dfn, so the constant and those queries
// have to change together.
constexpr const char* Brandvold = "100004";
using Lines = std::vector<std::string>;

}  // namespace

// Holds what the tests share. A test highlights orders, clicks a menu item or calls
// ValidateSelected, then compares three records: the message boxes in FBoxes, the modal windows in
// FSeen and the host calls returned by Sent. The records grow through a test, so a test with
// several steps clears FBoxes and FSeen between them.
class ActionMenu : public OrdersPage {
protected:
    // The demo data goes in here because the constructor runs before SetUp, which opens the page
    // on it.
    ActionMenu() {
        FHost.DataStore().LoadFixture("demo_orderdialogs");
        FHost.DataStore().LoadFixture("demo_ordermenus");
        FHost.DataStore().LoadFixture("demo_orderevents");
        FHost.DataStore().LoadFixture("demo_actionmenu");
    }
    // An order dialog still open is told to abort before it is deleted; then the lock is given up
    // and the order globals are reset. The body runs before the members are destroyed, so FForms
    // still answers a modal window opened during this teardown.
    ~ActionMenu() override {
        if (uOrderDialog) {
            uOrderDialog->SetAbortOrder(true);
            delete uOrderDialog;
        }
        UnlockIfAble();
        ResetOrderVariables();
    }
    void SetUp() override { Show(); }
    // Kept apart from SetUp so that a test can call it again after Restart. Provider and location
    // are set once the page is up; a test of the case without a location sets it back to 0 itself.
    void Show() {
        ShowOrders(Brandvold);
        Encounter->SetProvider(1201);
        Encounter->SetLocation(12);
    }

    // Replaces the selection rather than adding to it. The assertion leaves this helper only: if
    // an order is not in the list, the failure is recorded and the calling test goes on with the
    // orders selected so far.
    void Highlight(const Lines& IDs) {
        Page().lstOrders->ClearSelection();
        for (const std::string& id : IDs) {
            ASSERT_GE(RowOf(id), 0) << id;
            Page().lstOrders->SetSelected(RowOf(id), true);
        }
    }
    // Walks the rows from the top, so the IDs come back in list order, not in the order they were
    // given to Highlight. An expected list of several orders has to be written in that order.
    Lines Highlighted() const {
        Lines ids;
        for (int i = 0; i < Rows(); ++i)
            if (Page().lstOrders->Selected(i)) ids.push_back(Page().OrderOfItem(i)->ID);
        return ids;
    }
    // Gives an empty string for an order not in the list, so expected texts are best read while
    // its row is still shown.
    std::string TextOf(const std::string& ID) const {
        const int row = RowOf(ID);
        return row < 0 ? std::string() : Page().OrderOfItem(row)->Text;
    }
    // A query without a result gives an empty string. Where the value goes into an expected text,
    // assert first that it is not empty.
    std::string Value(const std::string& Sql) { return FHost.DataStore().QueryValue(Sql).value_or(""); }
    // Asked of the host for that order and action.
    bool Asked(const std::string& Call, const std::string& ID, size_t From = 0) const {
        // From is a count of earlier calls to skip: with 3 calls already made, From = 3 starts at
        // the fourth. It is capped at the number of calls so that the start iterator cannot pass
        // the end. The first parameter of a call is the order's ID.
        const std::vector<Lines> calls = Sent(Call);
        return std::any_of(calls.begin() + static_cast<std::ptrdiff_t>(std::min(From, calls.size())), calls.end(),
                           [&](const Lines& p) { return !p.empty() && p[0] == ID; });
    }
    // Finds the sheet by the first '^' piece of its item, the patient event number. The index is
    // set before the click handler is called, so the handler runs with the new sheet selected. If
    // no sheet matches, the failure is recorded and the previous sheet stays selected.
    void ShowSheetOf(const std::string& PtEvt) {
        for (int i = 0; i < Page().lstSheets->Items()->Count(); ++i)
            if (Piece((*Page().lstSheets->Items())[i], '^', 1) == PtEvt) {
                Page().lstSheets->SetItemIndex(i);
                Page().lstSheetsClick();
                return;
            }
        ADD_FAILURE() << "no sheet " << PtEvt;
    }

    // The modal windows: the order dialogs are recorded with the walk's source and cancelled,
    // the copy dialog answered by FCopy, the others by FOther (Cancel by default).
    struct TSeen {
        std::string Caption;
        // Taken from the global OrderSource at the moment the window opens, because the global may
        // have changed by the time the test looks.
        std::string Source;
    };
    std::vector<TSeen> FSeen;
    std::function<void(TfrmCopyOrders&)> FCopy;
    // Receives neither copy dialogs nor windows derived from TfrmODBase: the handler below answers
    // those first.
    std::function<ui::TModalResult(ui::TCustomForm&)> FOther;
    // Records the window before answering it, so cancelled windows count too. For a copy dialog it
    // returns mrNone, as the callback answers by clicking a button on the form. The member stands
    // after FSeen, FCopy and FOther so that it is destroyed before the members its lambda uses.
    ui::TModalHandlerScope FForms{[this](ui::TCustomForm& Form) {
        FSeen.push_back({Form.Caption(), OrderSource});
        if (auto* copy = dynamic_cast<TfrmCopyOrders*>(&Form)) {
            if (FCopy) FCopy(*copy);
            return ui::mrNone;
        }
        if (dynamic_cast<TfrmODBase*>(&Form)) return ui::mrCancel;
        return FOther ? FOther(Form) : ui::mrCancel;
    }};
    Lines Captions() const {
        Lines captions;
        for (const TSeen& seen : FSeen) captions.push_back(seen.Caption);
        return captions;
    }
    // Joins caption and text with ": ", so a box without a caption gives a line that starts with
    // the colon.
    Lines BoxTexts() const {
        Lines texts;
        for (const auto& box : FBoxes) texts.push_back(box.Caption + ": " + box.Text);
        return texts;
    }
};

// Calls ValidateSelected directly with the action code, warning and title, without the menu
// handlers. The cases share one page and one data store and run in the order written. What a
// Before step writes to the store stays for the later cases; the location is put back.
TEST_F(ActionMenu, ValidationTableOfCases) {
    // A refusal is usually the order's text, then the warning, then the reason. The renewal and
    // schedule refusals in the table show their sentence alone.
    const std::string renewW = "\r\n\r\n- cannot be changed.\r\n\r\nReason: ", renewT = "Unable to Renew Order";
    const std::string dcW = "\r\n\r\n- cannot be discontinued.\r\n\r\nReason: ", dcT = "Unable to Discontinue";
    const std::string holdW = "\r\n\r\n- cannot be placed on hold.\r\n\r\nReason:  ", holdT = "Unable to Hold";
    const std::string signW = "\r\n\r\n- cannot be signed.\r\n\r\nReason: ", signT = "Unable to Sign Order";
    const std::string evW = "\r\nThe release event cannot be changed.\r\n\r\nReason: ",
                      evT = "Unable to Change Release Event";
    const std::string mnW = "\r\nCannot be released to the service(s).\r\n\r\nReason: ",
                      mnT = "Unable to be Released to Service";
    // Compared character for character with what the page shows, so the wording must stay exactly
    // as it is.
    const std::string inError = "This order has been mark as Entered in error.";
    const std::string complexText = "You can not take this action on a complex medication.\rYou must enter a new order.";
    // Left tells refusal from acceptance: a refused order loses its highlight and an accepted one
    // keeps it. With 8452;1 and 8453;1 highlighted for renewal, the first is refused with one box
    // and Left is 8453;1 alone.
    struct Case {
        std::string Name, Action, Warning, Title;
        Lines IDs;
        std::function<void()> Before;
        Lines Shown;       // the boxes' texts, in order
        Lines Left;        // highlighted afterwards
        Lines Windows;     // modal windows shown
        bool AskedFirst;   // the host was asked about the first order
    };
    auto text = [&](const std::string& ID) { return TextOf(ID); };
    // The order texts are read while the table is built, before the first Before step runs. The
    // same order can fare differently by action: 8450;1 is refused for HD without a host call,
    // refused for ES after one, and accepted for VR and CR after one.
    const std::vector<Case> cases = {
        {"in error, discontinued, hold", "HD", holdW, holdT, {"8450;1"}, nullptr, {text("8450;1") + holdW + inError},
         {}, {}, false},
        {"in error, discontinued, signed", "ES", signW, signT, {"8450;1"}, nullptr,
         {text("8450;1") + signW + "This order does not need a signature."}, {}, {}, true},
        {"in error, discontinued, verified", "VR", "\r\n\r\n- cannot be verified.\r\n\r\nReason: ", "Unable to Verify",
         {"8450;1"}, nullptr, {}, {"8450;1"}, {}, true},
        {"in error, discontinued, chart review", "CR", "\r\n\r\n- cannot be verified.\r\n\r\nReason: ",
         "Unable to Verify", {"8450;1"}, nullptr, {}, {"8450;1"}, {}, true},
        {"in error, active, discontinued: asked", "DC", dcW, dcT, {"8451;1"}, nullptr, {}, {"8451;1"}, {}, true},
        {"clozapine renewal", "RN", renewW, renewT, {"8452;1", "8453;1"}, nullptr, {"Cannot renew Clozapine orders."},
         {"8453;1"}, {}, true},
        {"inpatient medication renewed at a clinic", "RN", renewW, renewT, {"8453;1"},
         [] { Encounter->SetLocation(21); },
         {"You cannot renew inpatient medication order on a clinic location for selected inpatient."}, {}, {}, true},
        {"invalid schedule, renew", "RN", renewW, renewT, {"8454;1"}, nullptr,
         {"The order contains invalid schedule and can not be renewed."}, {}, {}, false},
        {"invalid schedule, release event", "EV", evW, evT, {"8454;1"}, nullptr,
         {"The order contains invalid schedule and can not be changed to event delayed order."}, {}, {}, false},
        {"expired DEA registration", "ES", signW, signT, {"8458;1"},
         [this] {
             // The row belongs to provider 1201, whom Show makes the encounter's provider. Its
             // expiry date comes back in the expected reason, written with the month's name, so
             // the two must be changed together.
             FHost.DataStore().Execute("INSERT INTO prescriber_dea (user_ien, dea_number, detox_number, address, smart_card,"
                                       " dea_expires) VALUES (1201, 'BT0123453', '', '', 0, '2026-06-30')");
         },
         {text("8458;1") + signW + "Signing provider's DEA# expired on JUN 30,2026 and no QZ# is assigned."}, {}, {},
         true},
        // the whole complex order is offered; cancelled, no part of it stays highlighted
        {"complex, discontinued", "DC", dcW, dcT, {"8462;1"}, nullptr, {}, {}, {"Associated Complex Orders"}, true},
        {"complex first dose now", "DC", dcW, dcT, {"8461;1"}, nullptr, {text("8461;1") + dcW + complexText}, {}, {},
         true},
        {"locked by another user", "HD", holdW, holdT, {"8459;1"},
         [this] { FHost.DataStore().Execute("UPDATE order_entry SET locked_by = 1202 WHERE ien = 8459"); },
         {text("8459;1") + holdW + "QUILLER,JONAS is working on this order."}, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set before Before runs, so the clinic case can move to location 21 and the case after it
        // starts at 12 again.
        Encounter->SetLocation(12);
        if (c.Before) c.Before();
        FBoxes.clear();
        FSeen.clear();
        Highlight(c.IDs);
        // Marks where this case's calls begin. 8450;1 is asked about in the second case, so
        // without the mark the third and fourth would pass on that earlier call.
        const size_t before = Sent("QBWDXA VALID").size();
        Page().ValidateSelected(c.Action, c.Warning, c.Title);
        EXPECT_EQ(Asked("QBWDXA VALID", c.IDs[0], before), c.AskedFirst);
        Lines shown;
        for (const auto& box : FBoxes) {
            shown.push_back(box.Text);
            EXPECT_EQ(box.Caption, c.Title);
        }
        // Compares whole lists, so an extra box or a different order of boxes fails as well.
        EXPECT_EQ(shown, c.Shown);
        EXPECT_EQ(Highlighted(), c.Left);
        EXPECT_EQ(Captions(), c.Windows);
        // ValidateSelected tries to lock the orders, as the case locked by another user shows, and
        // no handler follows here to give the locks back. They are released so that a later case
        // starts without them.
        for (const std::string& id : c.IDs) UnlockOrder(id);
    }
}

// One refused order gets a message box. When several orders are highlighted, a single list window
// takes the place of the boxes.
TEST_F(ActionMenu, ReleaseRefusalsAreShownAloneOrOnceForAllTheOrders) {
    const std::string warning = "\r\nCannot be released to the service(s).\r\n\r\nReason: ";
    ShowSheetOf("320");
    Highlight({"8456;1"});
    Page().ValidateSelected("MN", warning, "Unable to be Released to Service");
    EXPECT_EQ(BoxTexts(), Lines{"Unable to be Released to Service: " + TextOf("8456;1") + warning +
                                "Need to be signed first."});
    EXPECT_TRUE(Highlighted().empty());

    // Cleared so that the check for no boxes further down covers the second step alone.
    FBoxes.clear();
    Lines denied, valid;
    FOther = [&](ui::TCustomForm& Form) {
        // The lines are copied while the window is open, because the lists belong to the form.
        // Another kind of window would be cancelled and would leave both vectors empty.
        auto* list = dynamic_cast<TfrmInvalidActionList*>(&Form);
        if (!list) return ui::mrCancel;
        for (int i = 0; i < list->lstActDeniedOrders->Count(); ++i) denied.push_back(list->lstActDeniedOrders->Items()->Strings(i));
        for (int i = 0; i < list->lstValidOrders->Count(); ++i) valid.push_back(list->lstValidOrders->Items()->Strings(i));
        return ui::mrOk;
    };
    Highlight({"8456;1", "8457;1"});
    Page().ValidateSelected("MN", warning, "Unable to be Released to Service");
    // the verbal order may go before its signature; the other must be signed first. Both stand
    // in one list window, refused and valid apart.
    EXPECT_EQ(Highlighted(), Lines{"8457;1"});
    EXPECT_TRUE(FBoxes.empty());
    // Asserted, not expected, because denied[0] is read next.
    ASSERT_EQ(denied.size(), 1u);
    EXPECT_NE(denied[0].find(TextOf("8456;1")), std::string::npos) << denied[0];
    EXPECT_NE(denied[0].find("Need to be signed first."), std::string::npos) << denied[0];
    EXPECT_EQ(valid, Lines{TextOf("8457;1")});
}

// Goes through the menu items, so the warnings and titles below have to match what the handlers
// themselves pass to the validation. The table above supplies its own and cannot notice a change
// there.
TEST_F(ActionMenu, EachHandlersRefusalHasItsTitleAndText) {
    // the discontinued order entered in error is refused by every action but signing, verifying
    // and chart review; signing and unflagging are refused by the host
    struct Case {
        ui::TMenuItem* Item;
        std::string Warning, Title, Reason;
    };
    TfrmOrders& page = Page();
    const std::string inError = "This order has been mark as Entered in error.";
    // The texts are compared whole, so small differences count: the hold warning ends in two
    // spaces where the others end in one, and the change warning has no full stop after "changed".
    const std::vector<Case> cases = {
        {page.mnuActChange, "\r\n\r\n- cannot be changed\r\n\r\nReason: ", "Unable to Change Order", inError},
        {page.popOrderCopy, "\r\n\r\n- cannot be copied.\r\n\r\nReason: ", "Unable to Copy Order", inError},
        {page.mnuActDC, "\r\n\r\n- cannot be discontinued.\r\n\r\nReason: ", "Unable to Discontinue", inError},
        {page.mnuActHold, "\r\n\r\n- cannot be placed on hold.\r\n\r\nReason:  ", "Unable to Hold", inError},
        {page.mnuActUnhold, "\r\n\r\n- cannot be released from hold.\r\n\r\nReason: ", "Unable to Release from Hold",
         inError},
        {page.popOrderRenew, "\r\n\r\n- cannot be changed.\r\n\r\nReason: ", "Unable to Renew Order", inError},
        {page.mnuActAlert, "\r\n\r\n- cannot be set to send an alert.\r\n\r\nReason: ", "Unable to Set Alert", inError},
        {page.mnuActComplete, "\r\n\r\n- cannot be completed.\r\n\r\nReason: ", "Unable to Complete", inError},
        {page.mnuActUnflag, "\r\n\r\n- cannot be unflagged.\r\n\r\nReason: ", "Unable to Unflag Order",
         "This order is not flagged."},
        {page.mnuActRelease, "\r\nCannot be released to the service(s).\r\n\r\nReason: ",
         "Unable to be Released to Service", inError},
        {page.mnuActOnChart, "\r\n\r\n- cannot be marked \"Signed on Chart\".\r\n\r\nReason: ", "Unable to Release Orders",
         inError},
        {page.mnuActSign, "\r\n\r\n- cannot be signed.\r\n\r\nReason: ", "Unable to Sign Order",
         "This order does not need a signature."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Item->Name());
        FBoxes.clear();
        FSeen.clear();
        Highlight({"8450;1"});
        c.Item->Click();
        // A failure here ends the whole test, not just this case, because the next lines read
        // FBoxes[0].
        ASSERT_EQ(FBoxes.size(), 1u);
        EXPECT_EQ(FBoxes[0].Caption, c.Title);
        EXPECT_EQ(FBoxes[0].Text, TextOf("8450;1") + c.Warning + c.Reason);
        // The streamed part is evaluated only when the check fails, and then FSeen is not empty,
        // so front() is valid. The same pattern is used with FBoxes in later tests.
        EXPECT_TRUE(FSeen.empty()) << FSeen.front().Caption;
        EXPECT_TRUE(Highlighted().empty());
    }
    // flagging asks the host about each order alone
    FHost.DataStore().Execute("UPDATE order_entry SET flagged = 1 WHERE ien = 8450");
    // The flag was set after the loop because the Unflag row needs the order unflagged to be
    // refused.
    FBoxes.clear();
    Highlight({"8450;1"});
    page.mnuActFlag->Click();
    EXPECT_EQ(BoxTexts(), Lines{"Unable to Flag Order: " + TextOf("8450;1") +
                                "\r\n\r\n- cannot be flagged.\r\n\r\nReason: This order is already flagged."});
    // The refusals must leave no lock of this patient behind; Value returns the count as text.
    EXPECT_EQ(Value("SELECT count(*) FROM patient_order_lock WHERE dfn = 100004"), "0");
}

// The list still shows status 5 when Hold is clicked, while the host changes it to 6 during the
// locking. The handler has to notice this before going on: one box, no hold window, no HOLD call,
// and then a refresh that brings 6 into the list.
TEST_F(ActionMenu, AStatusChangedOnTheHostStopsTheHoldAndRefreshesThePatient) {
    // the pharmacy makes the pending order active once his orders are locked for the hold
    ASSERT_EQ(Page().OrderOfItem(RowOf("8455;1"))->Status, 5);
    Highlight({"8455;1"});
    Page().mnuActHold->Click();
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Text,
              "The Order status has changed.\r\n\rZELT needs to refresh patient information to display the correct "
              "order status");
    EXPECT_TRUE(Captions().empty()) << "no hold window";
    EXPECT_TRUE(Sent("QBWDXA HOLD").empty());
    // File > Refresh read the patient again: the list shows the host's status
    EXPECT_TRUE(ui::test::WaitFor([&] {
        // The row is looked up again on every poll because the refresh fills the list anew. The
        // row is tested before OrderOfItem is called, as the order may not be listed yet.
        const int row = RowOf("8455;1");
        return row >= 0 && Page().OrderOfItem(row)->Status == 6;
    }));
}

TEST_F(ActionMenu, ChangeOpensTheOrderInItsDialogForTheCurrentView) {
    Highlight({"8459;1"});
    Page().popOrderChange->Click();
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front().Text;
    ASSERT_TRUE(Asked("QBWDXA VALID", "8459;1"));
    // Parameter 1 is the action code, and Change validates with XX. The assertion above guarantees
    // that there is a last call to read.
    EXPECT_EQ(Sent("QBWDXA VALID").back()[1], "XX");
    ASSERT_EQ(FSeen.size(), 1u);
    EXPECT_EQ(FSeen[0].Caption, "Text Only Order");
    // The dialog was cancelled by the fixture's handler, and the lock taken for the change must be
    // gone even so.
    EXPECT_EQ(Value("SELECT count(*) FROM patient_order_lock WHERE dfn = 100004"), "0");
}

// Both halves click the same menu item. What differs is the sheet and the answer in the copy
// dialog, and the result shows in the order source: C for a copy, X for a transfer.
TEST_F(ActionMenu, CopyFromTheCurrentViewCopiesAndFromADischargeSheetTransfers) {
    // released now from the current view: a copy
    FCopy = [](TfrmCopyOrders& Form) { Form.cmdOK->Click(); };
    Highlight({"8459;1"});
    Page().mnuActCopy->Click();
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front().Text;
    // Two windows are due, the copy dialog and then the order's own dialog. The assertion protects
    // the two indexed reads below.
    ASSERT_EQ(FSeen.size(), 2u);
    EXPECT_EQ(FSeen[0].Caption, "Copy Orders");
    EXPECT_EQ(FSeen[1].Caption, "Text Only Order");
    EXPECT_EQ(FSeen[1].Source, "C");
    // Both are globals of the ordering code, so a value left on here would carry over into the
    // next order.
    EXPECT_FALSE(uAutoAc);
    EXPECT_FALSE(ImmdCopyAct);

    // from his discharge sheet, delayed to the same discharge: a transfer
    FSeen.clear();
    ShowSheetOf("320");
    ASSERT_GE(RowOf("8456;1"), 0);
    // The delay option is chosen before the event is picked from the list, and OK comes last. The
    // event is found by the first '^' piece, 68, the number the later tests use for the discharge
    // to a nursing home.
    FCopy = [](TfrmCopyOrders& Form) {
        Form.radEvtDelay->SetChecked(true);
        TfraEvntDelayList& list = *Form.fraEvntDelayList;
        for (int i = 0; i < list.mlstEvents->Items()->Count(); ++i)
            if (Piece((*list.mlstEvents->Items())[i], '^', 1) == "68") {
                list.mlstEvents->SetItemIndex(i);
                break;
            }
        Form.cmdOK->Click();
    };
    Highlight({"8456;1"});
    Page().mnuActCopy->Click();
    // The message tests FBoxes first, since a wrong number of windows does not mean that a box was
    // shown.
    ASSERT_EQ(FSeen.size(), 2u) << (FBoxes.empty() ? "" : FBoxes.front().Text);
    EXPECT_EQ(FSeen[1].Caption, "Text Only Order (Delayed Discharge to Nursing Home)");
    EXPECT_EQ(FSeen[1].Source, "X");
    // nothing was made, and the discharge keeps its orders and its sheet
    EXPECT_EQ(Value("SELECT count(*) FROM patient_event WHERE ien = 320"), "1");
    // Compares the event number of the sheet selected now, so it fails if the copy moved the page
    // to another sheet.
    EXPECT_EQ(Piece((*Page().lstSheets->Items())[Page().lstSheets->ItemIndex()], '^', 1), "320");
    EXPECT_FALSE(uAutoAc);
    EXPECT_FALSE(ImmdCopyAct);
}

TEST_F(ActionMenu, SigningNeedsNoLocationOnAnEventSheetButDoesOnTheCurrentView) {
    Encounter->SetLocation(0);
    FOther = [](ui::TCustomForm&) { return ui::mrCancel; };
    Highlight({"8458;1"});
    Page().popOrderSign->Click();
    EXPECT_EQ(BoxTexts(), Lines{"Incomplete Information: A location must be selected to sign orders."});
    // The location check comes before validation, so the host must not have been asked about this
    // order.
    EXPECT_FALSE(Asked("QBWDXA VALID", "8458;1"));

    FBoxes.clear();
    ShowSheetOf("320");
    // Set to 0 again after the sheet is chosen, so the condition holds whatever showing the sheet
    // did to the encounter.
    Encounter->SetLocation(0);
    Highlight({"8456;1"});
    Page().popOrderSign->Click();
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front().Text;
    EXPECT_TRUE(Asked("QBWDXA VALID", "8456;1"));
    EXPECT_EQ(Value("SELECT count(*) FROM patient_order_lock WHERE dfn = 100004"), "0");

    // the event sheet as the user sees it
    const std::string file = (std::filesystem::current_path() / "event-sheet.png").string();
    // A picture from an earlier run is removed first, so finding the file afterwards proves that
    // this run wrote it.
    std::filesystem::remove(file);
    EXPECT_TRUE(ui::test::SaveScreenshot(FFrame.get(), file) && std::filesystem::exists(file));
}

TEST_F(ActionMenu, SignSelectedIsRefusedToAnOrderEntryClerk) {
    // SetUp has already opened the page with the former role. The role is changed between Restart
    // and Show so that the new session reads it, and the assertion on OrderRole confirms that it
    // did.
    Restart();
    FHost.DataStore().Execute("UPDATE user_chart SET order_role = 1 WHERE user_ien = 1201");
    Show();
    ASSERT_EQ(User->OrderRole(), 1);
    Highlight({"8458;1"});
    Page().popOrderSign->Click();
    // The line begins with a colon because this box has an empty caption.
    EXPECT_EQ(BoxTexts(), Lines{": Sorry, You don't have the permission to release selected orders manually"});
    EXPECT_TRUE(Sent("QBWDXA VALID").empty());
    EXPECT_EQ(Value("SELECT count(*) FROM patient_order_lock WHERE dfn = 100004"), "0");
}

TEST_F(ActionMenu, VerifyIsTheNursesAndRefusedForAnOrderAlreadyVerified) {
    // the demo ward nurse has the verify right of his own: Verify and Chart Review are his
    Restart();
    // Written before the session starts, so the order is already verified by a nurse when the list
    // is first read.
    FHost.DataStore().Execute("UPDATE order_entry SET ver_nurse = 'JQ' WHERE ien = 8451");
    Start("quiller12;jonas.1202", Brandvold);
    // Show is not used here because another user signs on, so the steps it would take are done by
    // hand: check the page, open its tab and wait until the list has orders.
    ASSERT_NE(frmOrders, nullptr);
    FFrame->SetActiveTab(CT_ORDERS);
    ASSERT_TRUE(ui::test::WaitFor([&] { return frmOrders->lstOrders->Count() > 0; }));
    ASSERT_EQ(User->OrderRole(), 2);
    for (ui::TMenuItem* item : {Page().mnuActVerify, Page().popOrderVerify, Page().mnuActChartRev})
        EXPECT_TRUE(item->Visible() && item->Enabled()) << item->Name();
    Highlight({"8451;1"});
    Page().popOrderVerify->Click();
    EXPECT_EQ(BoxTexts(), Lines{"Unable to Verify: " + TextOf("8451;1") +
                                "\r\n\r\n- cannot be verified.\r\n\r\nReason: This order has already been verified."});
    EXPECT_TRUE(Highlighted().empty());
}

// ---- Writing delayed orders for events with default dialogs, on ASHFORD,MIRA J

class EventDefaults : public ActionMenu {
protected:
    EventDefaults() { FHost.DataStore().LoadFixture("demo_orderhtml"); }
    // Runs before the base destructor, so ordering is closed before an open order dialog is
    // deleted and the order globals are reset.
    ~EventDefaults() override { CloseOrdering(); }
    // Replaces the base SetUp without calling it, since these tests need another patient and
    // location. FSeen is cleared last so that windows shown while the page opened do not count in
    // the tests.
    void SetUp() override {
        ShowOrders(AshfordMira);
        Encounter->SetProvider(1201);
        Encounter->SetLocation(11);
        Page().FAskForCancel = false;  // as Write Delayed Orders leaves it
        Page().lstSheets->SetItemIndex(0);
        FSeen.clear();
    }
    // Returns the whole item, event number and caption joined by '^', or an empty string when no
    // sheet is selected.
    std::string SelectedSheet() const {
        const int index = Page().lstSheets->ItemIndex();
        return index < 0 ? std::string() : (*Page().lstSheets->Items())[index];
    }
};

// Cancelling one item does not end the set: the three expected captions are three items, shown in
// turn although each was cancelled.
TEST_F(EventDefaults, AnAdmissionWhoseFirstDefaultIsASetKeepsTheDefaultFlagOffAndStartsTheSet) {
    rtl::TStringList defaults;
    defaults.Add("612^SET");
    Page().ResetOrderPage(Event('A', 69, "ADMIT TO SURGERY"), defaults, false);
    EXPECT_FALSE(Page().FIsDefaultDlg);
    // the patient event is made at once, so the sheet carries its number
    ASSERT_EQ(Sent("QBEVNTX1 PUTEVNT").size(), 1u);
    const std::string made = Value("SELECT ien FROM patient_event WHERE dfn = 100001 AND event_ien = 69");
    // The event's number is made during the test and so is read from the store. If it were empty,
    // the expected sheet below would shrink to a bare caption with '^' before it.
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(SelectedSheet(), made + "^Delayed ADMIT TO SURGERY Orders");
    // the skin care set wrote its items on the event (each dialog cancelled here)
    EXPECT_EQ(Captions(), (Lines{"Patient Care Order (Delayed ADMIT TO SURGERY)", "New Order",
                                 "Patient Care Order (Delayed ADMIT TO SURGERY)"}));
}

TEST_F(EventDefaults, AnEventWhoseOnlyDefaultDialogIsNotWrittenLeavesNoSheet) {
    // The sheets as they stood before, to show that the temporary sheet of the event is gone
    // again.
    const Lines before = Sheets();
    rtl::TStringList defaults;
    // the discharge date cancelled
    defaults.Add("8470");
    Page().ResetOrderPage(Event('D', 68, "DISCHARGE TO NURSING HOME"), defaults, false);
    EXPECT_EQ(Captions(), Lines{"Discharge Date"});
    EXPECT_EQ(Sheets(), before);
    EXPECT_EQ(Page().lstSheets->ItemIndex(), 0);
    EXPECT_EQ(Page().lblWrite->Caption(), "Write Orders");

    // the date given and the text-only quick order cancelled
    FSeen.clear();
    // Accepts the date window so that ordering goes on to the next dialog. That one is an order
    // dialog, which the fixture's handler cancels before FOther is reached.
    FOther = [](ui::TCustomForm& Form) {
        if (auto* date = dynamic_cast<TfrmEffectDate*>(&Form)) {
            date->cmdOK->Click();
            return ui::mrNone;
        }
        return ui::mrCancel;
    };
    Page().ResetOrderPage(Event('D', 68, "DISCHARGE TO NURSING HOME"), defaults, false);
    ASSERT_EQ(FSeen.size(), 2u);
    // rfind with position 0 tests for a prefix, as more may follow the dialog's name in the
    // caption.
    EXPECT_EQ(FSeen[1].Caption.rfind("Text Only Order", 0), 0u) << FSeen[1].Caption;
    EXPECT_EQ(Sheets(), before);
    // Covers both runs, the one stopped at the date and the one stopped at the order dialog.
    EXPECT_TRUE(Sent("QBEVNTX1 PUTEVNT").empty()) << "no patient event was made";
}

TEST_F(EventDefaults, ADefaultHTMLPageOpensHTMLOrdering) {
    const Lines before = Sheets();
    rtl::TStringList defaults;
    defaults.Add("630");
    Page().ResetOrderPage(Event('A', 71, "ADMIT TO TELEMETRY"), defaults, false);
    // FOther is not set here, so the window is cancelled as soon as it opens.
    EXPECT_EQ(Captions(), Lines{"HTML Ordering"});
    // closed without orders: the new event's sheet goes again
    EXPECT_EQ(Sheets(), before);
}

TEST_F(EventDefaults, ATransferWithoutDefaultDialogsOffersTheCopyOfActiveOrdersWhenTheHostAsks) {
    std::vector<TOrderDelayEvent> offered;
    // The hook records a copy of the event instead of copying orders. The copy is needed because
    // FEventForCopyActiveOrders is expected to be cleared by the time of the checks.
    TfrmOrders::CopyActiveOrdersToEvent = [&](TOrderView&, TOrderDelayEvent& Event) { offered.push_back(Event); };
    rtl::TStringList none;
    Page().FEventForCopyActiveOrders = Event('T', 70, "TRANSFER TO CARDIAC CARE");
    Page().ResetOrderPage(Event('T', 70, "TRANSFER TO CARDIAC CARE"), none, false);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].EventIFN, 70);
    const std::string made = Value("SELECT ien FROM patient_event WHERE dfn = 100001 AND event_ien = 70");
    // The offered event already carries the number of the new patient event, so that event is made
    // before the offer.
    EXPECT_EQ(std::to_string(offered[0].PtEventIFN), made);
    EXPECT_EQ(Page().FEventForCopyActiveOrders.EventIFN, 0);
    EXPECT_EQ(SelectedSheet(), made + "^Delayed TRANSFER TO CARDIAC CARE Orders");
}

TEST_F(EventDefaults, EachAcceptedItemOfTheDefaultSetLetsTheSetGoOnToTheNext) {
    // the dialogs of an event's set are modal: the set hears of each end as of a shown dialog's
    ui::TModalHandlerScope accept([this](ui::TCustomForm& Form) {
        // This handler answers in place of the fixture's while it is in scope, so it has to record
        // the windows itself.
        FSeen.push_back({Form.Caption(), OrderSource});
        auto* dialog = dynamic_cast<TfrmODBase*>(&Form);
        if (auto* verify = dynamic_cast<TfrmOMVerify*>(&Form)) {  // the daily weight as it stands
            verify->cmdAccept->Click();
            return ui::mrNone;
        }
        if (!dialog) return ui::mrCancel;
        // The current window is already in FSeen, so more than 2 means the third. The first is
        // accepted through its dialog, the second through the verify window, and the third is
        // cancelled, which makes the two saves expected below.
        if (FSeen.size() > 2) return ui::mrCancel;  // the plain patient care dialog
        dialog->cmdAcceptClick(dialog);
        // When accepting leaves no modal result, mrOk is returned so that the modal call ends and
        // the set can go on.
        return dialog->ModalResult() == ui::mrNone ? ui::mrOk : dialog->ModalResult();
    });
    rtl::TStringList defaults;
    defaults.Add("612^SET");
    Page().ResetOrderPage(Event('A', 69, "ADMIT TO SURGERY"), defaults, false);
    EXPECT_EQ(Captions(), (Lines{"Patient Care Order (Delayed ADMIT TO SURGERY)", "New Order",
                                 "Patient Care Order (Delayed ADMIT TO SURGERY)"}));
    const std::vector<Lines> saves = Sent("QBWDX SAVE");
    ASSERT_EQ(saves.size(), 2u);
    const std::string event = Value("SELECT ien FROM patient_event WHERE dfn = 100001 AND event_ien = 69");
    // Parameter 7 holds the order's responses as text. For an event numbered 5 the search is for
    // "QBEVENT"=5, which shows that the order was saved on the event.
    for (const Lines& save : saves) EXPECT_NE(save[7].find("\"QBEVENT\"=" + event), std::string::npos) << save[7];
    // Polled, because the set may still be finishing when ResetOrderPage returns.
    EXPECT_TRUE(ui::test::WaitFor([] { return uOrderSet == nullptr; })) << "the set ends after its last item";
}

}  // namespace zelt::test
