// The orders page's Action and Options menus: the items, their order and captions, what the
// physician sees, the refusals when nothing is highlighted, the validation of the highlighted
// orders with the host, the status check, and hold started from the menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "OrdersPageFixture.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/uConst.h"
#include "orders/UBAGlobals.h"
#include "orders/fOCSession.h"
#include "orders/fOrdersHold.h"
#include "orders/rOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

// The menu actions under test open modal forms, so the fixture answers them itself: hold is
// carried through with OK and the rest are cancelled. The captions gathered in FWindows let a test
// count which dialogs an action reached.
class OrdersActions : public OrdersPage {
protected:
    // The caption is recorded before the answer, so a cancelled form counts as shown too. The hold
    // form is answered by its own OK button and the result that click left, which runs the form's
    // code instead of just faking a result.
    ui::TModalHandlerScope FForms{[this](ui::TCustomForm& Form) {
        FWindows.push_back(Form.Caption());
        if (auto* hold = dynamic_cast<TfrmHoldOrders*>(&Form)) {
            hold->cmdOK->Click();
            return hold->ModalResult();
        }
        return ui::mrCancel;
    }};

    // The page is shown first because the encounter's location is taken from Patient, which has to
    // be the one just opened.
    void SetUp() override {
        ShowOrders(AshfordMira);
        Encounter->SetProvider(1201);
        Encounter->SetLocation(Patient->Location());
    }

    // Replaces the highlight rather than adding to it. A fatal assertion leaves just this helper,
    // so after an unknown ID the calling test still runs on with whatever was highlighted so far.
    void Highlight(const std::vector<std::string>& IDs) {
        Page().lstOrders->ClearSelection();
        for (const std::string& id : IDs) {
            ASSERT_GE(RowOf(id), 0) << id;
            Page().lstOrders->SetSelected(RowOf(id), true);
        }
    }
    // The IDs come back in row order, not in the order they were highlighted, so an expected list
    // of several orders must follow the page.
    std::vector<std::string> Highlighted() const {
        std::vector<std::string> ids;
        for (int i = 0; i < Rows(); ++i)
            if (Page().lstOrders->Selected(i)) ids.push_back(Page().OrderOfItem(i)->ID);
        return ids;
    }
    // Gives the page's own order object. Tests write to its fields to put an order in a state the
    // host did not send, and the page's next action then works on that state.
    TOrder* Order(const std::string& ID) const { return Page().OrderOfItem(RowOf(ID)); }
    static std::vector<std::string> Captions(ui::TMenuItem* Parent) {
        std::vector<std::string> captions;
        for (int i = 0; i < Parent->Count(); ++i) captions.push_back(Parent->Items(i)->Caption());
        return captions;
    }
    // A running total of the calls recorded so far. A test that makes several of them has to take
    // the figure beforehand and compare.
    size_t ValidCalls() const { return Sent("QBWDXA VALID").size(); }
};

// The lists are compared whole, so an item added, moved or recaptioned fails here. The ampersand
// marks the access key and a lone dash is a separator. The two menus word some items differently,
// for example "&Discontinue / Cancel..." in one and "&Discontinue..." in the other.
TEST_F(OrdersActions, MenusHoldTheItemsInOrderWithTheirSeparators) {
    EXPECT_EQ(Captions(Page().mnuAct),
              (std::vector<std::string>{"&Change...", "Copy to &New Order...", "&Discontinue / Cancel...",
                                        "Release Delayed Orders", "Change Release Event", "&Hold...", "Re&lease Hold...",
                                        "Rene&w...", "-", "&Alert when Results...", "Co&mplete...", "&Flag...",
                                        "&Unflag...", "&Verify...", "Char&t Review...", "-",
                                        "R&elease without MD Signature...", "Signature &On Chart...",
                                        "Si&gn Selected...", "-", "One Step Clinic Admin"}));
    EXPECT_EQ(Captions(Page().popOrder->Items()),
              (std::vector<std::string>{"Detai&ls...", "&Results...", "Results History...", "-", "&Change...",
                                        "Release Delayed Orders", "Change Release Event", "Copy to &New Order...",
                                        "&Discontinue...", "Rene&w...", "-", "&Verify...", "Char&t Review", "&Sign...",
                                        "Adjust Column Size"}));
    EXPECT_EQ(Captions(Page().mnuOpt), (std::vector<std::string>{"&Save as Quick Order...", "&Edit Common List..."}));
}

TEST_F(OrdersActions, ThePhysicianSeesSigningButNotVerifying) {
    // What is expected below holds for this role, so another role in the demo data stops the test
    // here instead of failing item by item.
    ASSERT_EQ(User->OrderRole(), 3);
    TfrmOrders& page = Page();
    EXPECT_TRUE(page.mnuActSign->Visible());
    EXPECT_TRUE(page.popOrderSign->Visible());
    EXPECT_TRUE(page.mnuActComplete->Visible());
    // These are checked for being hidden, while the next group is checked for being enabled. The
    // item's name is printed because one line serves the whole loop.
    for (ui::TMenuItem* item : {page.mnuActVerify, page.popOrderVerify, page.sepOrderVerify, page.mnuActChartRev,
                                page.popOrderChartRev, page.mnuActOnChart, page.mnuActRelease, page.mnuActRel,
                                page.popOrderRel})
        EXPECT_FALSE(item->Visible()) << item->Name();
    for (ui::TMenuItem* item : {page.mnuActHold, page.popOrderDC, page.mnuActChange, page.popOrderChange,
                                page.mnuActCopy, page.popOrderCopy, page.mnuActChgEvnt, page.mnuChgEvnt})
        EXPECT_TRUE(item->Enabled()) << item->Name();
}

// Hold gets the general text and signing its own, which also points to the File menu. The boxes
// are kept in the order of the clicks. No validation call may have gone out, so the refusal has to
// come before the host is asked.
TEST_F(OrdersActions, NothingHighlightedIsRefusedWithTheActionsText) {
    Page().lstOrders->ClearSelection();
    Page().mnuActHold->Click();
    Page().popOrderSign->Click();
    ASSERT_EQ(FBoxes.size(), 2u);
    EXPECT_EQ(FBoxes[0].Caption, "No Orders Selected");
    EXPECT_EQ(FBoxes[0].Text, "No orders are highlighted.  Highlight the orders\r\nyou wish to take action on.");
    EXPECT_EQ(FBoxes[1].Caption, "No Orders Selected");
    EXPECT_EQ(FBoxes[1].Text,
              "No orders are highlighted. Highlight orders you want to sign or\r\n"
              "use Review/Sign Changes (File menu) to sign all orders written\r\nin this session.");
    EXPECT_EQ(ValidCalls(), 0u);
}

// Each case puts its first order in a given state, validates the highlight and compares three
// things: whether the host was asked about that order, what stays highlighted and which box was
// shown.
TEST_F(OrdersActions, ValidationRefusesOrderByOrderAndLeavesTheRestHighlighted) {
    struct Case {
        std::string Name;
        std::string Action, Warning, Title;
        std::vector<std::string> IDs;
        int EnteredInError;  // on the first order
        int Status;          // of the first order; 0 keeps the host's
        // In row order, as Highlighted returns them.
        std::vector<std::string> Left;
        std::string Shown;  // the box's text, '' for none
        bool AskedHost;     // of the first order
    };
    const std::string holdW = "\r\n\r\n- cannot be placed on hold.\r\n\r\nReason:  ";
    // In the first case 6009;1 and 6001;1 are highlighted for HD. 6009;1 is refused, so the box
    // shows its text, then the warning, then the reason, and the order drops out of the highlight
    // while 6001;1 stays. The two cases after it pair up: an order in error with status 1 is
    // refused for HD without asking the host, but with status 13 under VR the host is asked and it
    // stays highlighted.
    const std::vector<Case> cases = {
        {"pending not held", "HD", holdW, "Unable to Hold", {"6009;1", "6001;1"}, 0, 0, {"6001;1"},
         "BASIC METABOLIC PANEL BLOOD   SP WC\r\nCollect daily for three days" + holdW +
             "Only active orders may be placed on hold.",
         true},
        {"in error, unreleased, hold", "HD", holdW, "Unable to Hold", {"6001;1"}, 1, 1, {},
         "Vital signs Q4H\r\nNotify provider if systolic BP > 170 or < 90" + holdW +
             "This order has been mark as Entered in error.",
         false},
        {"in error, unreleased, verify", "VR", "\r\n\r\n- cannot be verified.\r\n\r\nReason: ", "Unable to Verify",
         {"6008;1"}, 1, 13, {"6008;1"}, "", true},
        // an order in error in any other status is still checked with the host
        {"in error, active, hold", "HD", holdW, "Unable to Hold", {"6001;1"}, 1, 0, {"6001;1"}, "", true},
        {"release without signature is not asked", "RS", "\r\nCannot be released", "Unable to be Released",
         {"6010;1"}, 0, 0, {"6010;1"}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FBoxes.clear();
        TOrder* first = Order(c.IDs[0]);
        ASSERT_NE(first, nullptr);
        // The order object outlives the case, so its status is kept here and put back at the end.
        // Otherwise 6001;1 would carry status 1 from the second case into the fourth, which relies
        // on the host's value.
        const int oldStatus = first->Status;
        first->EnteredInError = c.EnteredInError;
        if (c.Status) first->Status = c.Status;
        Highlight(c.IDs);
        // Calls from earlier cases are still in the record. The search below starts at this
        // offset, so a call made for 6001;1 two cases ago is not taken for one made now.
        const size_t before = ValidCalls();
        // Called directly rather than through a menu item, so the validation is seen alone and no
        // hold dialog follows it.
        Page().ValidateSelected(c.Action, c.Warning, c.Title);
        std::vector<std::vector<std::string>> asked = Sent("QBWDXA VALID");
        const bool askedFirst = std::any_of(asked.begin() + before, asked.end(),
                                            [&](const std::vector<std::string>& p) { return !p.empty() && p[0] == c.IDs[0]; });
        EXPECT_EQ(askedFirst, c.AskedHost);
        EXPECT_EQ(Highlighted(), c.Left);
        if (c.Shown.empty()) {
            // The streamed text is evaluated just when the expectation fails, so front() is not
            // reached on an empty list.
            EXPECT_TRUE(FBoxes.empty()) << FBoxes.front().Text;
        } else {
            ASSERT_EQ(FBoxes.size(), 1u);
            EXPECT_EQ(FBoxes[0].Text, c.Shown);
            EXPECT_EQ(FBoxes[0].Caption, c.Title);
        }
        first->EnteredInError = 0;
        first->Status = oldStatus;
        // a check that passed took the order's lock: the next case starts from none
        UnlockOrder(c.IDs[0]);
    }
}

TEST_F(OrdersActions, AChangedStatusStopsTheActionAndRefreshesThePatient) {
    int refreshed = 0;
    // The callback is static and refers to a local of this test. It is reset right after the
    // click, ahead of the first fatal assertion, because an early return would leave it pointing
    // at a counter that is gone.
    TfrmOrders::RefreshPatient = [&] { ++refreshed; };
    // The row is changed in the host's store after the page has loaded, so the page still holds
    // the old status when the hold is started.
    FHost.DataStore().Execute("UPDATE order_entry SET status = 'HOLD', status_no = 3 WHERE ien = 6001");
    Highlight({"6001;1"});
    Page().mnuActHold->Click();
    TfrmOrders::RefreshPatient = nullptr;
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Text,
              "The Order status has changed.\r\n\rZELT needs to refresh patient information to display the correct "
              "order status");
    EXPECT_EQ(refreshed, 1);
    // The mismatch must be found before the hold dialog opens, not after the physician has filled
    // it in.
    EXPECT_EQ(std::count(FWindows.begin(), FWindows.end(), "Hold Orders"), 0);
}

// The fixture's handler presses OK in the hold dialog. The host is sent the highlighted 6001;1,
// but the entry waiting for signature is 6001;2, so looking for the highlighted ID in the changes
// would be wrong.
TEST_F(OrdersActions, HoldFromTheActionMenuHoldsTheOrderAndListsItForSigning) {
    Highlight({"6001;1"});
    Page().mnuActHold->Click();
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front().Text;
    EXPECT_EQ(std::count(FWindows.begin(), FWindows.end(), "Hold Orders"), 1);
    ASSERT_EQ(Sent("QBWDXA HOLD").size(), 1u);
    EXPECT_EQ(Sent("QBWDXA HOLD")[0][0], "6001;1");
    ASSERT_NE(Changes, nullptr);
    EXPECT_TRUE(Changes->Exist(CH_ORD, "6001;2"));
}

TEST_F(OrdersActions, SigningFromTheActionMenuAsksBillingOnceWithTheSwitchOn) {
    FHost.DataStore().Execute("UPDATE order_entry SET signature = 2 WHERE ien = 6001");
    // Set on the page's object as well as in the store, since the page loaded the order before the
    // update.
    Order("6001;1")->Signature = 2;
    BILLING_AWARE = true;
    // The switch and these lists are global. The scope exit clears them on every way out, failed
    // assertions included, so later tests do not start with billing on.
    rtl::TScopeExit off([] {
        BILLING_AWARE = false;
        tempDxList.clear();
        for (rtl::TStringList* list : {&NonBillableOrderList, &OrderListSCEI, &BAUnSignedOrders}) list->Clear();
    });
    Highlight({"6001;1"});
    // Both counts are taken just before the click, so calls made while the page was loading do not
    // count towards the one expected of each.
    const size_t kinds = Sent("QBWDBA1 QBPKGTYP").size(), fetched = Sent("QBWDBA4 GETTFCI").size();
    Page().mnuActSign->Click();
    ASSERT_EQ(std::count(FWindows.begin(), FWindows.end(), "Sign Orders"), 1) << ::testing::PrintToString(FWindows);
    // the billing data of the unsigned orders is fetched once, and which orders need answers
    // is asked once, by the list that shows them
    const std::vector<std::vector<std::string>> fetches = Sent("QBWDBA4 GETTFCI");
    ASSERT_EQ(fetches.size(), fetched + 1);
    // This call names the order without its action part, 6001, while the other one below sends
    // 6001;1.
    EXPECT_EQ(fetches.back()[0], "1=6001");
    const std::vector<std::vector<std::string>> asked = Sent("QBWDBA1 QBPKGTYP");
    ASSERT_EQ(asked.size(), kinds + 1);
    EXPECT_EQ(asked.back()[0], "1=6001;1");
}

// Orders written earlier (not in this session's changes) are checked before they are signed: an
// allergy may have come since.
class OrdersSignChecks : public OrdersPage {
protected:
    // Loaded in the constructor, which runs before SetUp, so the order check data is there when
    // the page first reads the patient's orders.
    OrdersSignChecks() { FHost.DataStore().LoadFixture("demo_orderchecks"); }
    void SetUp() override {
        ShowOrders(JessupWilhelmina);
        Encounter->SetProvider(1201);
        Encounter->SetLocation(Patient->Location());
        // Emptied so that 5014;1 counts as an order the session did not write, which is the
        // condition for the checks tested here.
        Changes->Clear();
    }
    void Highlight(const std::string& ID) {
        Page().lstOrders->ClearSelection();
        ASSERT_GE(RowOf(ID), 0) << ID;
        Page().lstOrders->SetSelected(RowOf(ID), true);
    }
};

// The same order goes through three answers in turn. The checks must run each time, but Sign
// Orders may follow just when the warning was accepted with a reason.
TEST_F(OrdersSignChecks, SignSelectedChecksAnUnsignedOrderTheSessionDidNotWrite) {
    enum TAnswer { ReturnToOrders, AcceptWithReason, CancelTheOrder };
    struct Case {
        const char* name;
        TAnswer answer;
        int signWindows;  // Sign Orders shown after the checks
    };
    // the cancel comes last: the host deletes the cancelled order
    for (const Case& c : {Case{"returned to the orders", ReturnToOrders, 0},
                          Case{"accepted with a reason", AcceptWithReason, 1},
                          Case{"the order cancelled", CancelTheOrder, 0}}) {
        SCOPED_TRACE(c.name);
        // Checked on every pass, since an earlier answer that put the order among the changes
        // would make the next pass test something else.
        ASSERT_FALSE(Changes->Exist(CH_ORD, "5014;1"));
        Highlight("5014;1");
        std::vector<std::string> windows, checks;
        ui::TModalHandlerScope forms([&](ui::TCustomForm& Form) {
            windows.push_back(Form.Caption());
            auto* session = dynamic_cast<TfrmOCSession*>(&Form);
            // Any other form, Sign Orders included, is counted above and then cancelled. That is
            // why no order is sent at the end even when the checks were accepted.
            if (!session) return ui::mrCancel;
            // Row 0 is passed over and the text of the check is read from column 1.
            for (int row = 1; row < session->grdChecks->RowCount(); ++row)
                checks.push_back(session->grdChecks->Cells(1, row));
            if (c.answer == ReturnToOrders) {
                session->cmdReturn->Click();
            } else if (c.answer == AcceptWithReason) {
                session->txtReason->SetText("Rash years ago, tolerated since");
                session->cmdAccept->Click();
            } else {
                // The order has to be marked before the button is pressed. Going by the order's
                // own row and ID keeps the test independent of where the grid places it.
                for (int row = 1; row < session->grdChecks->RowCount(); ++row)
                    if (session->IsOrderRow(row) && session->RowState(row, 1) == "5014;1") session->ToggleCancel(row);
                session->cmdCancelOrder->Click();
            }
            return ui::mrNone;
        });
        const size_t before = Sent("QBWDXC SESSION").size();
        Page().mnuActSign->Click();
        ASSERT_EQ(Sent("QBWDXC SESSION").size(), before + 1) << "the session checks ran on the order";
        EXPECT_EQ(Sent("QBWDXC SESSION").back()[1], "1=5014;1^^1");
        EXPECT_EQ(std::count(windows.begin(), windows.end(), "Order Checks"), 1) << ::testing::PrintToString(windows);
        const std::string all = ::testing::PrintToString(checks);
        EXPECT_NE(all.find("PENICILLIN"), std::string::npos) << all;
        EXPECT_EQ(std::count(windows.begin(), windows.end(), "Sign Orders"), c.signWindows)
            << ::testing::PrintToString(windows);
        // The record covers the whole test, so this also holds for the passes before.
        EXPECT_TRUE(Sent("QBWDX SEND").empty()) << "nothing is signed here";
        if (c.answer == CancelTheOrder) {
            EXPECT_FALSE(Sent("QBWDXC DELORD").empty()) << "the cancelled order is deleted";
        }
    }
}

}  // namespace zelt::test
