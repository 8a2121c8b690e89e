// Billing awareness in the dialogs that act on orders, through the modal handler against the
// in-process host: signing selected orders fetches the unsigned orders' billing data, release
// stores a nurse provider's consult lines, discontinue prunes the copied answers and renewal
// fetches the source order's billing data for a billable renewal. Each with the switch off too.
// Besides, the sign dialog's row hints and the legend's hint window.
#include <gtest/gtest.h>

#include <functional>

#include "OrdersHostFixture.h"
#include "foundation/QZUtils.h"
#include "foundation/uGlobalVar.h"
#include "controls/QBCtrlsCaption.h"
#include "accessibility/QZ508StaticText.h"
#include "orders/UBACore.h"
#include "orders/fCoPayDesc.h"
#include "orders/fOrdersDC.h"
#include "orders/fOrdersRelease.h"
#include "orders/fOrdersRenew.h"
#include "orders/fOrdersSign.h"
#include "orders/rOrders.h"
#include "orders/uSignItems.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

// Fixture for dialogs that run modally while billing state sits in globals. Two separate switches
// are in play: BILLING_AWARE, a global that tests set directly, and the site row in the host's
// database, set through SiteOn. A test registers orders with Order, installs an act with Handle,
// runs an Execute function on Selected, and then compares the calls the host received and the
// lists left behind.
class BillingActions : public OrdersHostTest {
protected:
    // The initializer list saves IsVuvedevActive before the body turns it off, so the destructor
    // can put the earlier value back. With it off, an order that is asked nothing carries eight
    // letters instead of nine.
    BillingActions() : FVuvedev(IsVuvedevActive) {
        FHost.DataStore().LoadFixture("demo_lexicon");
        FHost.DataStore().LoadFixture("demo_billing");   // laboratory orders are not billable
        IsVuvedevActive = false;
        Changes->Clear();
        Reset();
    }
    ~BillingActions() override {
        Reset();
        Changes->Clear();
        IsVuvedevActive = FVuvedev;
    }
    // Clears globals that outlive a fixture. The looping tests call it at the start of each pass,
    // so nothing the "on" pass collected can make the "off" pass succeed or fail. It also turns
    // BILLING_AWARE off, so a test must set that switch after calling it. Dx1, Changes and the
    // host's database are left as they are.
    static void Reset() {
        BILLING_AWARE = false;
        SigItems().Clear();
        SigItemsCS().Clear();
        tempDxList.clear();
        for (rtl::TStringList* list : {&NonBillableOrderList, &OrderListSCEI, &BAUnSignedOrders, &BACopiedOrderFlags,
                                       &BANurseConsultOrders, &BAOrderList})
            list->Clear();
        SourceOrderID.clear();
        TargetOrderID.clear();
    }
    // Changes the host's own row and leaves BILLING_AWARE alone, so a test can vary one switch
    // while the other stays put.
    void SiteOn(bool On) {
        FHost.DataStore().Execute("UPDATE billing_site SET enabled = ?1 WHERE id = 1", {std::int64_t{On ? 1 : 0}});
    }
    // The dialog of the given type takes the act; every other window is cancelled.
    template <typename TForm>
    void Handle(std::function<void(TForm&)> Act) {
        // The old scope must end before the new one begins. Assigning directly would construct the
        // new scope while the old one still existed and destroy the old one last.
        FScope.reset();
        // Act is copied into the handler, which stays installed after Handle returns, until the
        // next Handle or the fixture's end. Locals that an act captures by reference must
        // therefore still exist whenever a dialog of that type opens.
        FScope = std::make_unique<ui::TModalHandlerScope>([Act](ui::TCustomForm& Form) -> ui::TModalResult {
            auto* form = dynamic_cast<TForm*>(&Form);
            if (!form) return ui::mrCancel;
            Act(*form);
            // An act that leaves the dialog without a result counts as a cancel, so a refused OK
            // shows up as a failed Execute call.
            return form->ModalResult() == ui::mrNone ? ui::mrCancel : form->ModalResult();
        });
    }
    // Finds the registry row whose first piece is the order ID and returns its fourth piece, the
    // letters. An order that is not registered gives "-", which cannot be confused with empty
    // letters.
    std::string Flags(const std::string& ID) const {
        const rtl::TStringList& items = SigItems().Items();
        for (int i = 0; i < items.Count(); ++i)
            if (Piece(items[i], '^', 1) == ID) return Piece(items[i], '^', 4);
        return "-";
    }

    // Value of IsVuvedevActive from before the test, put back by the destructor.
    bool FVuvedev;
};

// ---- Signing selected orders

TEST_F(BillingActions, SigningFetchesAndCompletesTheUnsignedOrdersBillingData) {
    // The stored answers stay in place for both passes, so when the second pass shows other
    // letters, the switch is the cause and not missing data.
    FHost.DataStore().Execute("INSERT INTO billing_order (order_ien, flags, dx1, saved_at, saved_by) VALUES (5002, 'UNNNNNCNN', 'I10', datetime('now'), 1201)");
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        Reset();
        BILLING_AWARE = on;
        FOrders.clear();
        Order("5001;1");   // laboratory: not billable
        Order("5002;1");
        // The host's call log keeps growing over both passes. These counts mark where this pass
        // begins, and asked[kinds] below is then its first question.
        const size_t kinds = CountOf("QBWDBA1 QBPKGTYP"), fetched = CountOf("QBWDBA4 GETTFCI");
        std::string shownFlags, labFlags;
        // The letters are copied out while the dialog is still open, and then it is cancelled. The
        // checks further down work on these copies.
        Handle<TfrmSignOrders>([&](TfrmSignOrders& F) {
            shownFlags = Flags("5002;1");
            labFlags = Flags("5001;1");
            F.cmdCancel->Click();
        });
        // Cancelling makes the call return false, yet the billing data has been fetched by then,
        // because fetching belongs to opening the dialog and not to signing.
        EXPECT_FALSE(ExecuteSignOrders(Selected()));
        if (!on) {
            EXPECT_EQ(CountOf("QBWDBA1 QBPKGTYP"), kinds);
            EXPECT_EQ(CountOf("QBWDBA4 GETTFCI"), fetched);
            EXPECT_EQ(BAUnSignedOrders.Count(), 0);
            EXPECT_TRUE(tempDxList.empty());
            EXPECT_NE(shownFlags, "UNNNNNCNN") << "the host's billing answers are not read";
            continue;
        }
        // which orders need answers: both orders asked, the billable one listed
        const std::vector<Lines> asked = Sent("QBWDBA1 QBPKGTYP");
        // Guards the index on the next line. Further questions may follow the first, so only a
        // minimum is required here, while the fetch below must happen exactly once.
        ASSERT_GT(asked.size(), kinds);
        EXPECT_EQ(asked[kinds][0], "1=5001;1|2=5002;1");
        const std::vector<Lines> fetches = Sent("QBWDBA4 GETTFCI");
        ASSERT_EQ(fetches.size(), fetched + 1);
        // The fetch names orders by number alone, so "5002;1" is sent as 5002. The laboratory
        // order is included although it is not billable.
        EXPECT_EQ(fetches.back()[0], "1=5001|2=5002");
        // the unsigned order's record and letters come from the host, and its boxes show them
        EXPECT_EQ(LinesOf(BAUnSignedOrders), (Lines{"5001;1^", "5002;1^UNNNNNCNN"}));
        TBADxRecord rec;
        // The stored row holds only the code I10. The description before the colon has to be
        // looked up on the way into the record.
        GetBADxListForOrder(rec, "5002;1");
        EXPECT_EQ(rec.FBADxCode, "Essential (primary) hypertension:I10");
        EXPECT_EQ(shownFlags, "UNNNNNCNN");
        EXPECT_EQ(labFlags, "NNNNNNNN") << "the laboratory order is asked nothing";
    }
}

// Covers an order that already has a diagnosis record when the dialog opens. The record is sent to
// the host, and neither tempDxList nor BAUnSignedOrders gains an entry.
TEST_F(BillingActions, AnAlreadyKnownOrderIsSavedInsteadOfRecordedAgain) {
    BILLING_AWARE = true;
    FHost.DataStore().Execute("INSERT INTO billing_order (order_ien, flags, dx1, saved_at, saved_by) VALUES (5002, 'CNNNNNNNN', 'I10', datetime('now'), 1201)");
    // SimpleAddTempDxList is given only the order ID and takes the diagnosis from the global Dx1,
    // written as description^code. Dx1 is emptied straight afterwards because Reset does not touch
    // it.
    Dx1 = "Essential hypertension^I10";
    SimpleAddTempDxList("5002;1");
    Dx1.clear();
    Order("5002;1");
    Handle<TfrmSignOrders>([](TfrmSignOrders& F) { F.cmdCancel->Click(); });
    ExecuteSignOrders(Selected());
    const std::vector<Lines> saved = Sent("QBWDBA1 RCVORCI");
    ASSERT_EQ(saved.size(), 1u);
    // The line holds the order ID, the letters from the stored row and the bare code. The
    // description set in Dx1 is not sent.
    EXPECT_EQ(saved[0][0], "1=5002;1^CNNNNNNNN^I10");
    EXPECT_EQ(tempDxList.size(), 1u);
    EXPECT_EQ(BAUnSignedOrders.Count(), 0);
}

// The sign dialog's rows show their text as the hint, as the review's do.
TEST_F(BillingActions, HoveringASignRowMakesItsTextTheListsHintAndLeavingTheRowsClearsIt) {
    Order("5001;1");
    Order("5002;1");
    Handle<TfrmSignOrders>([](TfrmSignOrders& F) {
        ui::TCheckListBox* list = F.clstOrders;
        // A failing ASSERT leaves only this lambda. The dialog then has no result, so the handler
        // cancels it and the test still ends.
        ASSERT_EQ(list->Count(), 2);
        const ui::TRect rect = list->ItemRect(1);
        // Calls the list's event directly with a point halfway down the second row, so no real
        // pointer is involved.
        list->OnMouseMove(list, 0, rect.Left + 30, (rect.Top + rect.Bottom) / 2);
        EXPECT_EQ(list->Hint(), list->Items()->Strings(1));
        const ui::TRect last = list->ItemRect(list->Count() - 1);
        // Five pixels below the last row there is no item, and the hint must go instead of keeping
        // the last row's text.
        list->OnMouseMove(list, 0, 30, last.Bottom + 5);
        EXPECT_EQ(list->Hint(), "");
        ui::TButton other(nullptr);
        try {
            // The handler accepts only a list it knows as sender. A button must raise the
            // exception, and reaching the next line is a failure.
            F.ListMouseMove(&other, 4, 4);
            ADD_FAILURE() << "another sender was taken";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Invalid sender in MouseMove");
        }
        F.cmdCancel->Click();
    });
    EXPECT_FALSE(ExecuteSignOrders(Selected()));
}

// The legend's hint window: at the label's place, the host's text, one at a time, and the labels'
// own hints off while it is up.
TEST_F(BillingActions, TheLegendsHintWindowShowsTheTextAtTheLabelOneAtATime) {
    BILLING_AWARE = true;
    BAFactorsRec = TBAFactorsRec{};
    // The hint texts must be loaded before the frame is built, since its labels take their hints
    // during construction. Emptying the record first keeps texts from an earlier test out.
    BuildTFHintRec();
    ui::TForm host(nullptr);
    // The form sits away from the screen's corner, so client and screen coordinates differ and the
    // position checks below can tell them apart.
    host.SetBounds(100, 80, 640, 220);
    auto* frame = new TfraCoPayDesc(&host);
    frame->SetParent(&host);
    host.Show();
    EXPECT_FALSE(FOSTFHintWndActive);
    TQZ508StaticText* sc = frame->lblLong[siServiceConnected];
    const std::string text = sc->Hint();
    EXPECT_EQ(text, "Care for a condition rated as service connected.\r\nAnswer no when the care is for another condition.");
    frame->ShowTreatmentFactorHints(text, sc);
    ASSERT_TRUE(FOSTFHintWndActive);
    ASSERT_NE(FOSTFhintWindow, nullptr);
    EXPECT_TRUE(FOSTFhintWindow->Visible());
    EXPECT_EQ(FOSTFhintWindow->Color(), ui::clInfoBk);
    const ui::TPoint at = sc->ClientToScreen({0, 0});
    EXPECT_EQ(FOSTFhintWindow->Left(), at.X);
    EXPECT_EQ(FOSTFhintWindow->Top(), at.Y);
    // The window may not run past the right edge of the screen, however long the text is.
    EXPECT_LE(FOSTFhintWindow->Left() + FOSTFhintWindow->Width(), ui::Screen->Width());
    auto* label = dynamic_cast<ui::TLabel*>(FOSTFhintWindow->FindComponent("lblHint"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), text);
    EXPECT_FALSE(sc->ShowHint()) << "the labels' own hints are off while the window is up";
    EXPECT_FALSE(frame->lblShort[siAgentOrange]->ShowHint());
    // the next one replaces it: one such window at a time
    auto windows = [] {
        int n = 0;
        // Counts by name over all open forms, so a replaced window that was never destroyed would
        // be noticed even though the global pointer has moved on.
        for (int i = 0; i < ui::Screen->FormCount(); ++i) n += ui::Screen->Forms(i)->Name() == "FOSTFhintWindow";
        return n;
    };
    EXPECT_EQ(windows(), 1);
    TQZ508StaticText* ao = frame->lblShort[siAgentOrange];
    // Called while the first window is still up, with no closing in between.
    frame->ShowTreatmentFactorHints(ao->Hint(), ao);
    ASSERT_NE(FOSTFhintWindow, nullptr);
    EXPECT_EQ(windows(), 1);
    EXPECT_EQ(FOSTFhintWindow->Left(), ao->ClientToScreen({0, 0}).X);
    EXPECT_EQ(dynamic_cast<ui::TLabel*>(FOSTFhintWindow->FindComponent("lblHint"))->Caption(), ao->Hint());
    host.Close();
    // The frame is deleted by hand while its owner still exists, so the checks below can see that
    // the window, the flag and the pointer went with it.
    delete frame;
    EXPECT_EQ(windows(), 0);
    EXPECT_FALSE(FOSTFHintWndActive);
    EXPECT_EQ(FOSTFhintWindow, nullptr);
    BAFactorsRec = TBAFactorsRec{};
}

// ---- Release: a nurse provider's consult lines

TEST_F(BillingActions, ReleaseStoresTheNurseConsultLinesOnlyWhileTheSiteIsOn) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "site on" : "site off");
        Reset();
        // Reset has left BILLING_AWARE off in both passes, so the site's row alone decides whether
        // the lines are stored.
        SiteOn(on);
        FHost.DataStore().Execute("DELETE FROM billing_order");
        // The first pass releases this order, so the second needs it put back to unsigned. The
        // billing row stored by the first pass is deleted above for the same reason.
        FHost.DataStore().Execute("UPDATE order_entry SET status = 'UNSIGNED', status_no = 11, signature = 3, "
                                  "released_unsigned = 0 WHERE ien = 5001");
        FOrders.clear();
        TOrder* lab = Order("5001;1");
        lab->Signature = 3;
        // The waiting line belongs to 5002 while 5001 is the order being released, so the whole
        // list is stored and not just the selected orders' lines. The letters follow the ID
        // without a separator.
        BANurseConsultOrders.Add("5002;1?NNNNNN");
        const size_t saves = CountOf("QBWDBA1 RCVORCI");
        Handle<TfrmReleaseOrders>([](TfrmReleaseOrders& F) { F.cmdOKClick(); });
        EXPECT_TRUE(ExecuteReleaseOrders(Selected()));
        EXPECT_EQ(CountOf("QBWDBA1 RCVORCI"), saves + (on ? 1 : 0));
        // Stored lines leave the list. With the site off, the line stays and no row is written.
        EXPECT_EQ(BANurseConsultOrders.Count(), on ? 0 : 1);
        EXPECT_EQ(Value("SELECT flags FROM billing_order WHERE order_ien = 5002"), on ? "?NNNNNN" : "<null>");
    }
}

// ---- Discontinue: the copied answers of the order go

TEST_F(BillingActions, DiscontinueDropsTheOrdersCopiedAnswersOnlyWithTheSwitchOn) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        Reset();
        BILLING_AWARE = on;
        // Each pass has its own order, because the first pass really discontinues the one it uses.
        const std::string id = on ? "5483;1" : "5481;1";
        FOrders.clear();
        Order(id);
        BACopiedOrderFlags.Add(id + "^CNNNNNNNN");
        // An entry for an order that is not selected, which must survive in both passes and so
        // shows that pruning goes by order ID.
        BACopiedOrderFlags.Add("5490;1^UNNNNNNNN");
        Handle<TfrmDCOrders>([](TfrmDCOrders& F) {
            // The reason is picked by its text, so the test does not depend on its position in the
            // list.
            F.lstReason->SetItemIndex(F.lstReason->Items()->IndexOf("Change in Treatment Plan"));
            F.cmdOK->Click();
        });
        bool delEvt = false;
        EXPECT_TRUE(ExecuteDCOrders(Selected(), delEvt));
        ASSERT_FALSE(Sent("QBWDXA DC").empty());
        EXPECT_EQ(Sent("QBWDXA DC").back()[0], id);
        EXPECT_EQ(LinesOf(BACopiedOrderFlags),
                  on ? Lines{"5490;1^UNNNNNNNN"} : (Lines{id + "^CNNNNNNNN", "5490;1^UNNNNNNNN"}));
    }
}

// ---- Renewal: the source's billing data for a billable renewal

TEST_F(BillingActions, RenewalAsksAboutTheRenewedOrderAndFetchesTheSourceWhenBillable) {
    struct Case {
        const char* Name;
        bool On;
        const char* ID;
        const char* Group;   // the display group, which the renewal keeps
        // Number of billing fetches this renewal should cause.
        size_t Fetches;
    };
    const std::vector<Case> cases = {
        {"switch on, billable", true, "5483;1", "NURSING", 1},
        {"switch on, a supply is not billable", true, "5481;1", "SUPPLIES", 0},
        {"switch off", false, "5486;1", "INFUSION", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Reset();
        BILLING_AWARE = c.On;
        const std::string source = c.ID;
        // The group decides whether the order is billable, so it is set before the renewal. For
        // "5483;1" the part before the semicolon gives the number 5483.
        FHost.DataStore().Execute("UPDATE order_entry SET display_group = ?1 WHERE ien = ?2",
                                  {std::string(c.Group), std::stoll(Piece(source, ';', 1))});
        FOrders.clear();
        Order(source);
        // Kept in a variable because the renewal puts the new order's ID into this same list,
        // where it is read back below.
        TOrderRefs selected = Selected();
        const size_t kinds = CountOf("QBWDBA1 QBPKGTYP"), fetched = CountOf("QBWDBA4 GETTFCI");
        Handle<TfrmRenewOrders>([](TfrmRenewOrders& F) { F.cmdOK->Click(); });
        EXPECT_TRUE(ExecuteRenewOrders(selected));
        ASSERT_EQ(selected.size(), 1u);
        const std::string renewed = selected[0]->ID;
        EXPECT_NE(renewed, source);
        // The source and target are recorded in all three cases, even with the switch off.
        EXPECT_EQ(SourceOrderID, source);
        EXPECT_EQ(TargetOrderID, renewed);
        const std::vector<Lines> asked = Sent("QBWDBA1 QBPKGTYP");
        const std::vector<Lines> fetches = Sent("QBWDBA4 GETTFCI");
        EXPECT_EQ(fetches.size() - fetched, c.Fetches);
        if (!c.On) {
            EXPECT_EQ(asked.size(), kinds);
            continue;
        }
        // before the renewal nothing is its target yet; after it, the new order is asked about
        ASSERT_EQ(asked.size(), kinds + 2);
        // With the switch on there are two questions. The one at index kinds comes before the
        // renewal, and the one after it must name the new order.
        EXPECT_EQ(asked[kinds + 1][0], "1=" + renewed);
        if (c.Fetches > 0) {
            // The fetch asks for the source, not the new order: "5483;1" is sent as "1=5483".
            EXPECT_EQ(fetches.back()[0], "1=" + Piece(source, ';', 1));
        }
    }
}

}  // namespace
}  // namespace zelt::test
