// The actions on existing orders through the modal handler against the in-process host:
// discontinue (the reason rule, the types and their marks, the original orders given back on
// every way out but OK), hold and release from hold, alerts, flags, complete, verify and chart
// review, ward comments, and the question before a pending renewal is discontinued.
#include <gtest/gtest.h>

#include <map>

#include <cctype>
#include <functional>

#include "OrdersHostFixture.h"
#include "chart/fPage.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/uConst.h"
#include "meds/rMeds.h"
#include "orders/fActivateDeactivate.h"
#include "orders/fOrderComment.h"
#include "orders/fOrderFlag.h"
#include "orders/fOrderUnflag.h"
#include "orders/fOrdersAlert.h"
#include "orders/fOrdersComplete.h"
#include "orders/fOrdersDC.h"
#include "orders/fOrdersHold.h"
#include "orders/fOrdersRefill.h"
#include "orders/fOrdersUnhold.h"
#include "orders/fOrdersVerify.h"
#include "orders/rOrderActions.h"
#include "orders/rOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

// Changes is shared state that the order actions write to, so the fixture empties it before and
// after each test. Without that, an order left by one test would change what Locate finds in the
// next, and also the flag a discontinue sends for orders added in this session.
class OrderActions : public OrdersHostTest {
protected:
    OrderActions() { Changes->Clear(); }
    ~OrderActions() override { Changes->Clear(); }
    // Gives the kinds of activity recorded for one order as a comma list, oldest first, for
    // example "HD,UH" after a hold and its release. The inner query sorts by rowid because
    // group_concat joins rows in the order they reach it. Ien is the part of an order ID before
    // the semicolon, 5483 for "5483;1", and it goes into the SQL as it stands.
    std::string Activities(const std::string& Ien) const {
        return Value("SELECT group_concat(kind, ',') FROM (SELECT kind FROM order_activity WHERE order_ien = " + Ien +
                     " ORDER BY rowid)");
    }
};

// ---- Discontinue

TEST_F(OrderActions, AReasonIsAskedWhenAnyOrderIsMoreThanAnUnsignedNewOne) {
    struct Case {
        const char* Name;
        // One pair per order. As the case names show, status 11 is unreleased, 10 delayed and 6
        // active, while signature 2 is unsigned and 1 signed.
        std::vector<std::pair<int, int>> StatusAndSignature;
        bool Expected;
    };
    // The position of the deciding order matters. It sits in the middle of one case and first in
    // another, so a check that looked at just the last order, or let a later unsigned order
    // overrule an earlier active one, would fail here.
    const std::vector<Case> cases = {
        {"only unsigned unreleased orders", {{11, 2}, {11, 2}}, false},
        {"only unsigned delayed orders", {{10, 2}}, false},
        {"an active order among them", {{11, 2}, {6, 1}, {11, 2}}, true},
        {"active first, an unsigned delayed order last", {{6, 1}, {10, 2}}, true},
        {"an unreleased order already signed", {{11, 1}}, true},
    };
    for (const Case& c : cases) {
        // The vector gets its full size at once and does not grow afterwards, because refs keeps
        // pointers to its elements and a reallocation would leave them dangling.
        std::vector<TOrder> orders(c.StatusAndSignature.size());
        TOrderRefs refs;
        for (size_t i = 0; i < orders.size(); ++i) {
            orders[i].Status = c.StatusAndSignature[i].first;
            orders[i].Signature = c.StatusAndSignature[i].second;
            refs.push_back(&orders[i]);
        }
        EXPECT_EQ(DCReasonNeeded(refs), c.Expected) << c.Name;
    }
}

// Runs two orders through one dialog: 5483 is active and makes the reason necessary, while 5490 is
// an unsigned delayed order of this session. The host answers each with a different type, and the
// checks follow what that does to the order's ID, its ActionOn mark, the changes list and the
// lock.
TEST_F(OrderActions, DiscontinueNeedsAChosenReasonAndMarksEachOrderByItsType) {
    TOrder* active = Order("5483;1");
    TOrder* delayed = Order("5490;1");
    // Being in the changes is what makes 5490 a new order of this session. The sixth parameter of
    // its discontinue call turns from "0" to "1" because of this entry.
    Changes->Add(CH_ORD, "5490;1", delayed->Text, "", CH_SIGN_YES, "", 1201, "Diet", false, true);
    // Mark sets the point from which ValuesSince and Unlocked count, so calls made while the test
    // was being set up do not appear in the results.
    Mark();
    // Starts as true so that the false found afterwards shows ExecuteDCOrders has written the flag
    // itself.
    bool delEvt = true;
    // The handler stands in for the user while the modal dialog is open, and the value it returns
    // becomes the dialog's result. It stays in place for later dialogs until another Handle call
    // replaces it.
    Handle([&](ui::TCustomForm& Form) {
        auto& dc = As<TfrmDCOrders>(Form);
        EXPECT_TRUE(dc.lstReason->Visible());
        EXPECT_EQ(dc.lstOrders->Count(), 2);
        dc.cmdOK->Click();
        // A refused OK leaves the modal result at mrNone, which keeps the dialog open, so the same
        // handler can choose a reason and press OK again.
        EXPECT_EQ(dc.ModalResult(), ui::mrNone);
        dc.lstReason->SetItemIndex(dc.lstReason->Items()->IndexOf("Change in Treatment Plan"));
        dc.cmdOK->Click();
        return dc.ModalResult();
    });
    EXPECT_TRUE(ExecuteDCOrders(Selected(), delEvt));
    EXPECT_FALSE(delEvt);
    // Each message box is recorded as its caption, a colon and its text.
    EXPECT_EQ(FBoxes, Lines{"Missing Discontinue Reason: A reason for discontinue must be selected."});
    const std::vector<Lines> dc = ValuesSince("QBWDXA DC");
    ASSERT_EQ(dc.size(), 2u);
    EXPECT_EQ(dc[0][0], "5483;1");
    // The fourth parameter is the number of the chosen reason. "Change in Treatment Plan" goes out
    // as 20, not as its position in the list.
    EXPECT_EQ(dc[0][3], "20");
    EXPECT_EQ(dc[0][5], "0") << "not in the session's changes";
    EXPECT_EQ(dc[1][5], "1") << "the new order of this session";
    // type 1: the discontinue waits for a signature in the changes, and stays locked
    EXPECT_EQ(active->ID, "5483;2");
    // ActionOn keeps the ID the action was taken on, while the order itself moves to the ID of the
    // new action. Here "5483;1" stays in the mark and "5483;2" becomes the order's ID, which is
    // also the key of its entry in the changes.
    EXPECT_EQ(active->ActionOn, "5483;1=DC");
    TChangeItem* item = Changes->Locate(CH_ORD, "5483;2");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->DCOrder);
    EXPECT_EQ(item->SignState, CH_SIGN_YES);
    // type 2: the unsigned new order is cancelled, leaves the changes and is unlocked
    EXPECT_EQ(delayed->ActionOn, "5490;1=CA");
    EXPECT_EQ(Changes->Locate(CH_ORD, "5490;1"), nullptr);
    EXPECT_EQ(Unlocked(), Lines{"5490;1"});
    EXPECT_EQ(Activities("5483"), "DC");
    EXPECT_EQ(Value("SELECT pending_dc FROM order_entry WHERE ien = 5483"), "1");
}

// With 5490 alone in the selection DCReasonNeeded is false, so the dialog hides the reason list
// and its label and a single OK is enough.
TEST_F(OrderActions, OnlyUnsignedNewOrdersAreCancelledWithoutAReason) {
    TOrder* delayed = Order("5490;1");
    Changes->Add(CH_ORD, "5490;1", delayed->Text, "", CH_SIGN_YES, "", 1201, "Diet", false, true);
    bool delEvt = false;
    Handle([](ui::TCustomForm& Form) {
        auto& dc = As<TfrmDCOrders>(Form);
        EXPECT_FALSE(dc.lstReason->Visible());
        EXPECT_FALSE(dc.lblReason->Visible());
        dc.cmdOK->Click();
        return dc.ModalResult();
    });
    EXPECT_TRUE(ExecuteDCOrders(Selected(), delEvt));
    ASSERT_EQ(Sent("QBWDXA DC").size(), 1u);
    // With no reason asked for, the reason parameter is sent as "0" and not left empty.
    EXPECT_EQ(Sent("QBWDXA DC")[0][3], "0");
}

// Leaving the dialog without OK has to undo what was prepared for the discontinue. One UNDCORIG
// call carries the IDs of the whole selection, joined by "|" in selection order, no DC call goes
// out, and each order is unlocked.
TEST_F(OrderActions, EveryWayOutButOKGivesTheOriginalsBackAndUnlocksAll) {
    Order("5485;1");
    Order("5483;1");
    for (const bool byCancel : {true, false}) {
        SCOPED_TRACE(byCancel ? "Cancel" : "closed");
        Mark();
        Handle([byCancel](ui::TCustomForm& Form) {
            auto& dc = As<TfrmDCOrders>(Form);
            if (byCancel) dc.cmdCancel->Click();
            // Returning mrCancel without pressing a button stands for closing the window by other
            // means, which must end the same way as the Cancel button.
            return byCancel ? dc.ModalResult() : ui::mrCancel;
        });
        bool delEvt = false;
        EXPECT_FALSE(ExecuteDCOrders(Selected(), delEvt));
        const std::vector<Lines> undo = ValuesSince("QBWDX1 UNDCORIG");
        ASSERT_EQ(undo.size(), 1u);
        EXPECT_EQ(undo[0][0], "5485;1|5483;1");
        EXPECT_TRUE(ValuesSince("QBWDXA DC").empty());
        EXPECT_EQ(Unlocked(), (Lines{"5485;1", "5483;1"}));
    }
    // An empty selection gives false and still resets the flag, so a caller cannot go on with a
    // value left from an earlier call.
    bool delEvt = true;
    EXPECT_FALSE(ExecuteDCOrders({}, delEvt));
    EXPECT_FALSE(delEvt);
}

// ---- The pending-order question

TEST_F(OrderActions, APendingRenewalAsksPerOrderAndTheAnswersDecide) {
    // Kept tells whether the pending order stays in the selection to be discontinued, and
    // DCOriginal whether it is marked to take its original order with it. Closing the question
    // counts as Cancel and drops the order.
    struct Case {
        const char* Button;   // "" closes the question another way
        bool Kept;
        bool DCOriginal;
    };
    const std::vector<Case> cases = {
        {"TDeactive", true, true},
        {"TActivate", true, false},
        {"TCancel", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Button);
        // Each pass adds both orders again. Without the clear, the second pass would start with
        // the orders of the first still in the selection, and the size checks would be wrong.
        FOrders.clear();
        Order("5483;1");
        Order("5485;1");
        // The selection is held in a variable because fActivateDeactive edits it in place,
        // removing the orders whose question was cancelled.
        TOrderRefs selected = Selected();
        std::string asked;
        Handle([&](ui::TCustomForm& Form) {
            auto& question = As<TfrmActivateDeactive>(Form);
            EXPECT_EQ(question.Caption(), "Renew Order");
            asked = question.Memo1->Lines()->Strings(2);
            EXPECT_EQ(question.Memo1->Lines()->Strings(0),
                      "This order is in a pending status.  If this pending order is discontinued, the original order "
                      "will still be active.");
            // Copied into a std::string so that == compares the text; between two const char*
            // values it would compare addresses.
            const std::string button = c.Button;
            if (button == "TDeactive") question.TDeactive->Click();
            else if (button == "TActivate") question.TActivate->Click();
            else if (button == "TCancel") question.TCancel->Click();
            else return ui::mrCancel;
            return question.ModalResult();
        });
        // FShown lists the dialogs shown so far, so it is emptied to count the questions of this
        // pass alone.
        FShown.clear();
        fActivateDeactive(selected);
        EXPECT_EQ(FShown.size(), 1u) << "the order that renews nothing is not asked about";
        EXPECT_EQ(asked, "METFORMIN TAB 500MG");
        ASSERT_EQ(selected.size(), c.Kept ? 2u : 1u);
        EXPECT_EQ(selected[0]->ID, "5483;1");
        // The second element exists only if the renewal was kept. After Cancel the selection holds
        // just 5483, and reading index 1 would run past its end.
        if (c.Kept) { EXPECT_EQ(selected[1]->DCOriginalOrder, c.DCOriginal); }
    }
}

// The list box form of fActivateDeactive works on the selected lines and the TMedListRec attached
// to each. It does not mark an order for a later discontinue: the DCORIG call goes to the host
// while the question is being answered, and the line stays selected.
TEST_F(OrderActions, OnTheMedicationsTabDCBothDiscontinuesTheOriginalAtOnce) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* list = ui::Place<ui::TListBox>(form.get(), form.get(), "lstMeds", 0, 0, 300, 200);
    list->SetMultiSelect(true);
    // The list keeps pointers to these two records, so they have to live as long as it is in use.
    TMedListRec pending, other;
    pending.OrderID = "5485;1";
    other.OrderID = "5481;1";
    list->Items()->AddObject("METFORMIN TAB 500MG (renewal)", &pending);
    list->Items()->AddObject("LISINOPRIL TAB 10MG", &other);
    list->SetSelected(0, true);
    list->SetSelected(1, true);
    Mark();
    Handle([](ui::TCustomForm& Form) {
        auto& question = As<TfrmActivateDeactive>(Form);
        question.TDeactive->Click();
        return question.ModalResult();
    });
    fActivateDeactive(list);
    ASSERT_EQ(ValuesSince("QBWDX1 DCORIG").size(), 1u);
    // the pending order names the original the host discontinues
    EXPECT_EQ(ValuesSince("QBWDX1 DCORIG")[0][0], "5485;1");
    EXPECT_EQ(Value("SELECT status FROM order_entry WHERE ien = 5484"), "DISCONTINUED");
    EXPECT_TRUE(list->Selected(0));
    // Two lines were selected but one question came up, since the lisinopril line has no pending
    // renewal to ask about.
    EXPECT_EQ(FShown.size(), 1u);

    // Cancel takes the line out of the selection
    Handle([](ui::TCustomForm& Form) {
        auto& question = As<TfrmActivateDeactive>(Form);
        question.TCancel->Click();
        return question.ModalResult();
    });
    // The first half discontinued the original, 5484. Setting it back to active lets the second
    // half ask the same question from the same starting point.
    FHost.DataStore().Execute("UPDATE order_entry SET status = 'ACTIVE', status_no = 6 WHERE ien = 5484");
    fActivateDeactive(list);
    EXPECT_FALSE(list->Selected(0));
    EXPECT_TRUE(list->Selected(1));
}

// ---- Hold, release from hold

TEST_F(OrderActions, HoldAndReleaseFromHoldMarkTheOrdersAndKeepThemLocked) {
    // The same order object goes through all the steps. Each action moves it to a new ID, "5483;1"
    // to ";2" on hold and ";3" on release, and the later steps rely on Selected picking up the
    // current one.
    TOrder* order = Order("5483;1");
    Mark();
    Handle([](ui::TCustomForm& Form) {
        auto& hold = As<TfrmHoldOrders>(Form);
        EXPECT_EQ(hold.Caption(), "Hold Orders");
        EXPECT_EQ(hold.lstOrders->Items()->Strings(0), "Ambulate in the hall twice a day with assistance");
        hold.cmdOK->Click();
        return hold.ModalResult();
    });
    EXPECT_TRUE(ExecuteHoldOrders(Selected()));
    EXPECT_EQ(order->ID, "5483;2");
    EXPECT_EQ(order->ActionOn, "5483;1=HD");
    // Status 3 is on hold and 6 is active again, so the dialogs update the order in memory as well
    // as on the host.
    EXPECT_EQ(order->Status, 3);
    EXPECT_EQ(Unlocked(), Lines{});
    Handle([](ui::TCustomForm& Form) {
        auto& unhold = As<TfrmUnholdOrders>(Form);
        EXPECT_EQ(unhold.Caption(), "Release Orders from Hold");
        unhold.cmdOK->Click();
        return unhold.ModalResult();
    });
    EXPECT_TRUE(ExecuteUnholdOrders(Selected()));
    EXPECT_EQ(order->ID, "5483;3");
    EXPECT_EQ(order->ActionOn, "5483;2=UH");
    EXPECT_EQ(order->Status, 6);
    EXPECT_EQ(Activities("5483"), "HD,UH");
    // each action waits for its signature: the review offers it
    EXPECT_EQ(order->Signature, 2);

    Mark();
    Handle([](ui::TCustomForm&) { return ui::mrCancel; });
    EXPECT_FALSE(ExecuteHoldOrders(Selected()));
    // The unlock uses the order's present ID, "5483;3", not the one it was first selected under. A
    // cancelled hold sends nothing to the host.
    EXPECT_EQ(Unlocked(), Lines{"5483;3"});
    EXPECT_TRUE(ValuesSince("QBWDXA HOLD").empty());
}

// The frame is told about each order as it is done, with a message that carries its ActionOn mark.
// The order of the recorded messages therefore shows the order in which the selection was worked
// through.
TEST_F(OrderActions, EachDiscontinueAndHoldTellsTheMainWindowBeforeTheNextOrder) {
    auto frame = std::make_unique<TRecordingFrame>();
    SetChartFrame(frame.get());
    // SetChartFrame keeps a plain pointer. The guard is declared after the frame, so it is
    // destroyed first and clears the pointer while the frame still exists, even if an assertion
    // ends the test early.
    rtl::TScopeExit unset([] { SetChartFrame(nullptr); });
    Order("5483;1");
    Order("5489;1");
    Handle([](ui::TCustomForm& Form) {
        auto& hold = As<TfrmHoldOrders>(Form);
        hold.cmdOK->Click();
        return hold.ModalResult();
    });
    EXPECT_TRUE(ExecuteHoldOrders(Selected()));
    EXPECT_EQ(frame->Messages, (Lines{"10:5483;1=HD", "10:5489;1=HD"}));
    frame->Messages.clear();
    // Without this the two held orders would still be selected and be discontinued along with
    // 5481.
    FOrders.clear();
    Order("5481;1");
    Handle([](ui::TCustomForm& Form) {
        auto& dc = As<TfrmDCOrders>(Form);
        dc.lstReason->SetItemIndex(0);
        dc.cmdOK->Click();
        return dc.ModalResult();
    });
    bool delEvt = false;
    EXPECT_TRUE(ExecuteDCOrders(Selected(), delEvt));
    EXPECT_EQ(frame->Messages, Lines{"10:5481;1=DC"});
}

// The refused order stands in the middle so that each outcome is seen once. The first order is
// held and keeps its lock, the second fails, and the third is not tried any more.
TEST_F(OrderActions, AHoldBrokenOffByAnErrorUnlocksTheOrdersNotYetDone) {
    Order("5483;1");
    Order("5490;1");   // not active: the host refuses to hold it
    Order("5489;1");
    Mark();
    FExpectServerErrors = true;
    Handle([](ui::TCustomForm& Form) {
        auto& hold = As<TfrmHoldOrders>(Form);
        hold.cmdOK->Click();
        return hold.ModalResult();
    });
    // The error still reaches the caller. The failed order and the ones after it are unlocked on
    // the way out, as nothing else would release them.
    EXPECT_ANY_THROW(ExecuteHoldOrders(Selected()));
    EXPECT_EQ(Unlocked(), (Lines{"5490;1", "5489;1"}));
    EXPECT_EQ(Value("SELECT status_no FROM order_entry WHERE ien = 5483"), "3");
    EXPECT_EQ(Value("SELECT status_no FROM order_entry WHERE ien = 5489"), "6");
}

// ---- Alert, flag, unflag

TEST_F(OrderActions, TheAlertGoesToTheFirstOrdersProviderOrToNoneWhenTheBoxIsLeftEmpty) {
    Order("5483;1");
    Order("5489;1");
    Mark();
    Handle([](ui::TCustomForm& Form) {
        auto& alert = As<TfrmAlertOrders>(Form);
        alert.cmdOK->Click();
        return alert.ModalResult();
    });
    EXPECT_TRUE(ExecuteAlertOrders(Selected()));
    std::vector<Lines> alerts = ValuesSince("QBWDXA ALERT");
    ASSERT_EQ(alerts.size(), 2u);
    // The recipient box was left as it opened, filled with the first order's provider. That one
    // recipient, 1201, goes with each order of the selection.
    EXPECT_EQ(alerts[0], (Lines{"5483;1", "1201"}));
    EXPECT_EQ(alerts[1], (Lines{"5489;1", "1201"}));
    EXPECT_EQ(Unlocked(), (Lines{"5483;1", "5489;1"}));

    Mark();
    Handle([](ui::TCustomForm& Form) {
        auto& alert = As<TfrmAlertOrders>(Form);
        alert.SetActiveControl(alert.cboAlertRecipient);
        // Both the chosen index and the text are emptied, so neither can still name a recipient.
        alert.cboAlertRecipient->SetItemIndex(-1);
        alert.cboAlertRecipient->SetText("");
        alert.cmdOK->Click();
        return alert.ModalResult();
    });
    EXPECT_TRUE(ExecuteAlertOrders(Selected()));
    alerts = ValuesSince("QBWDXA ALERT");
    ASSERT_EQ(alerts.size(), 2u);
    // No recipient is sent as "-1", and the host stores the same value in the activity.
    EXPECT_EQ(alerts[0][1], "-1");
    // By now 5489 has an alert activity from each of the two rounds, so the newest is sorted to
    // the front.
    EXPECT_EQ(Value("SELECT detail FROM order_activity WHERE order_ien = 5489 AND kind = 'AL' ORDER BY rowid DESC"), "-1");

    // Cancel still unlocks
    Mark();
    Handle([](ui::TCustomForm&) { return ui::mrCancel; });
    EXPECT_FALSE(ExecuteAlertOrders(Selected()));
    // An alert releases its locks after OK and after Cancel alike, unlike a hold, which keeps them
    // once it is done.
    EXPECT_EQ(Unlocked(), (Lines{"5483;1", "5489;1"}));
    EXPECT_FALSE(ExecuteAlertOrders({}));
}

// The handler first presses OK with nothing entered, which is refused, and then types a reason.
// FlagRecip is a variable outside the dialog that is read when the flag is sent, so it has to be
// back at 0 afterwards.
TEST_F(OrderActions, AFlagNeedsAReasonAndItsRecipientStartsAtNoneEachTime) {
    TOrder* order = Order("5483;1");
    Lines offered;
    Handle([&](ui::TCustomForm& Form) {
        auto& flag = As<TfrmFlagOrder>(Form);
        for (int i = 0; i < flag.cboFlagReason->Items()->Count(); ++i) offered.push_back(flag.cboFlagReason->Items()->Strings(i));
        EXPECT_EQ(flag.memOrder->Lines()->Strings(0), "Ambulate in the hall twice a day with assistance");
        flag.cmdOK->Click();
        EXPECT_EQ(flag.ModalResult(), ui::mrNone);
        flag.cboFlagReason->SetText("Clarify the frequency");
        FlagRecip = 1210;   // as if a recipient had been chosen
        flag.cmdOK->Click();
        return flag.ModalResult();
    });
    EXPECT_TRUE(ExecuteFlagOrder(*order));
    EXPECT_EQ(offered, (Lines{"Clarify the dose", "Clarify the frequency", "Wrong patient?"}));
    EXPECT_EQ(FBoxes, Lines{"Reason Required: A reason must be entered to flag an order."});
    ASSERT_EQ(Sent("QBWDXA FLAG").size(), 1u);
    EXPECT_EQ(Sent("QBWDXA FLAG")[0], (Lines{"5483;1", "Clarify the frequency", "1210"}));
    EXPECT_TRUE(order->Flagged);
    // If the 1210 stayed here, the next order flagged would go to that recipient without anyone
    // having chosen one.
    EXPECT_EQ(FlagRecip, 0);
    EXPECT_EQ(Value("SELECT flag_reason FROM order_entry WHERE ien = 5483"), "Clarify the frequency");
}

TEST_F(OrderActions, UnflagShowsTheReasonAndSendsTheComment) {
    TOrder* order = Order("5489;1");
    // The test data has 5489 flagged already. The test stops here if that changes, because the
    // dialog would have no reason to show.
    ASSERT_TRUE(order->Flagged);
    Handle([](ui::TCustomForm& Form) {
        auto& unflag = As<TfrmUnflagOrder>(Form);
        EXPECT_EQ(unflag.memReason->Lines()->Strings(0), "Clarify the frequency with the ward");
        unflag.txtComment->SetText("Every 8 hours");
        unflag.cmdOK->Click();
        return unflag.ModalResult();
    });
    EXPECT_TRUE(ExecuteUnflagOrder(*order));
    EXPECT_EQ(Sent("QBWDXA UNFLAG")[0], (Lines{"5489;1", "Every 8 hours"}));
    EXPECT_FALSE(order->Flagged);
    EXPECT_EQ(Value("SELECT flagged FROM order_entry WHERE ien = 5489"), "0");
}

// ---- Complete, verify, chart review

TEST_F(OrderActions, CompleteAndVerifyRefuseAnEmptyOrWrongCode) {
    struct Case {
        const char* Name;
        // Wraps the two actions in one signature so that the same steps can run on both, with the
        // extra argument of ExecuteVerifyOrders fixed at false.
        std::function<bool(const TOrderRefs&)> Run;
        const char* Missing;
    };
    const std::vector<Case> cases = {
        {"complete", [](const TOrderRefs& o) { return ExecuteCompleteOrders(o); },
         "An electronic signature code must be entered to complete orders."},
        {"verify", [](const TOrderRefs& o) { return ExecuteVerifyOrders(o, false); },
         "An electronic signature code must be entered to verify orders."},
    };
    Order("5483;1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The boxes add up over the passes, so they are cleared to compare exactly the two
        // messages of this one.
        FBoxes.clear();
        Mark();
        Handle([](ui::TCustomForm& Form) {
            // The complete and verify dialogs share this base class, which holds the code box and
            // the OK check, so one handler serves both.
            auto& form = As<TfrmOrderCodeAction>(Form);
            form.cmdOK->Click();
            EXPECT_EQ(form.ModalResult(), ui::mrNone);
            form.txtESCode->SetText("wrong1");
            form.cmdOK->Click();
            EXPECT_EQ(form.ModalResult(), ui::mrNone);
            // A wrong code leaves the dialog open just as an empty one does, so Cancel is the way
            // out. The order must then be unlocked and neither call sent.
            return ui::mrCancel;
        });
        EXPECT_FALSE(c.Run(Selected()));
        EXPECT_EQ(FBoxes, (Lines{std::string("Electronic Signature Code Required: ") + c.Missing,
                                 "Invalid Electronic Signature Code: The electronic signature code entered is not valid."}));
        EXPECT_EQ(Unlocked(), Lines{"5483;1"});
        EXPECT_TRUE(ValuesSince("QBWDXA COMPLETE").empty());
        EXPECT_TRUE(ValuesSince("QBWDXA VERIFY").empty());
    }
}

TEST_F(OrderActions, CompleteVerifyAndChartReviewSendTheirParameters) {
    Order("5483;1");
    // Enters a valid code and presses OK. Kept as a named lambda because it serves as a handler
    // itself and is also called from the one that first reads the captions.
    auto sign = [](ui::TCustomForm& Form) {
        auto& form = As<TfrmOrderCodeAction>(Form);
        form.txtESCode->SetText("signmt1");
        form.cmdOK->Click();
        return form.ModalResult();
    };
    std::string caption, heading;
    Handle([&](ui::TCustomForm& Form) {
        caption = Form.Caption();
        heading = As<TfrmVerifyOrders>(Form).lblOrders->Caption();
        return sign(Form);
    });
    Mark();
    // True asks for a chart review. It uses the same dialog and the same call as a verify, with
    // other captions and a third parameter "R"; a plain verify sends just two parameters.
    EXPECT_TRUE(ExecuteVerifyOrders(Selected(), true));
    EXPECT_EQ(caption, "Chart Review");
    EXPECT_EQ(heading, "The following orders will be marked as reviewed -");
    ASSERT_EQ(ValuesSince("QBWDXA VERIFY").size(), 1u);
    EXPECT_EQ(ValuesSince("QBWDXA VERIFY")[0].size(), 3u);
    EXPECT_EQ(ValuesSince("QBWDXA VERIFY")[0][2], "R");
    EXPECT_NE(Value("SELECT chart_rev FROM order_entry WHERE ien = 5483"), "");

    Mark();
    Handle(sign);
    EXPECT_TRUE(ExecuteVerifyOrders(Selected(), false));
    ASSERT_EQ(ValuesSince("QBWDXA VERIFY").size(), 1u);
    EXPECT_EQ(ValuesSince("QBWDXA VERIFY")[0].size(), 2u);
    EXPECT_EQ(FShown.back(), "frmVerifyOrders");

    // No new handler is set here, so the one from the plain verify signs this dialog too.
    Mark();
    EXPECT_TRUE(ExecuteCompleteOrders(Selected()));
    ASSERT_EQ(ValuesSince("QBWDXA COMPLETE").size(), 1u);
    EXPECT_EQ(Value("SELECT status_no FROM order_entry WHERE ien = 5483"), "2");
    // The three actions left their marks in the order they were run: chart review, verify,
    // complete.
    EXPECT_EQ(Activities("5483"), "CR,VR,CP");
    EXPECT_EQ(Unlocked(), Lines{"5483;1"});
}

// ---- Ward comments

TEST_F(OrderActions, WardCommentsAreLoadedSavedAndAFailedSaveIsTold) {
    TOrder* order = Order("5483;1");
    Handle([](ui::TCustomForm& Form) {
        auto& wc = As<TfrmWardComments>(Form);
        EXPECT_EQ(wc.memComments->Lines()->Strings(0), "Walks with a frame since the fall.");
        // The tab inside the line has to come back unchanged from the saved comment, which the
        // query below checks.
        wc.memComments->Lines()->Add("Needs\ttwo staff on the stairs.");
        // the keys of the comment box: Shift+Tab and Escape leave it backwards, Ctrl+Tab forwards
        for (auto [key, shift] : {std::pair{ui::VK_TAB, ui::TShiftState(ui::ssShift)},
                                  std::pair{ui::VK_ESCAPE, ui::TShiftState(0)},
                                  std::pair{ui::VK_TAB, ui::TShiftState(ui::ssCtrl)}}) {
            // The key handler takes the key by reference and sets it to 0 once it has used it, so
            // each pass works on its own copy.
            ui::Word k = key;
            // Each handled key moves the focus out of the box, so it has to be put back before the
            // next one is tried.
            wc.memComments->SetFocus();
            wc.memCommentsKeyDown(k, shift);
            EXPECT_EQ(k, 0);
            EXPECT_NE(wc.ActiveControl(), wc.memComments);
        }
        ui::Word plain = ui::VK_TAB;
        wc.memCommentsKeyDown(plain, 0);
        EXPECT_EQ(plain, ui::VK_TAB) << "a plain Tab is typed";
        wc.cmdOK->Click();
        return wc.ModalResult();
    });
    EXPECT_TRUE(ExecuteWardComments(*order));
    EXPECT_EQ(Value("SELECT group_concat(line, '|') FROM order_ward_comment WHERE order_ien = 5483"),
              "Walks with a frame since the fall.|Needs\ttwo staff on the stairs.");
    EXPECT_TRUE(FBoxes.empty());

    // a completed order takes no comments: the host says why, and the result is still true
    FHost.DataStore().Execute("UPDATE order_entry SET status = 'COMPLETE', status_no = 2 WHERE ien = 5483");
    Handle([](ui::TCustomForm& Form) {
        auto& wc = As<TfrmWardComments>(Form);
        // OK alone is enough to start a save, although the text was not edited.
        wc.cmdOK->Click();
        return wc.ModalResult();
    });
    EXPECT_TRUE(ExecuteWardComments(*order));
    EXPECT_EQ(FBoxes, Lines{"Unable to Save Comments: Comments may not be entered for an order that is no longer active."});
}

// ---- The keyboard in the action dialogs

// The control of the form that holds the keyboard focus (a combo box for its edit part).
ui::TWinControl* FocusedOf(ui::TCustomForm& Form, const std::vector<ui::TWinControl*>& Controls) {
    ui::TWinControl* focus = ui::test::KeyboardFocusControl();
    // The edit part of a combo box holds the focus itself, so a match on a contained control is
    // reported as the listed control around it.
    for (ui::TWinControl* control : Controls)
        if (focus && (focus == control || control->ContainsControl(focus))) return control;
    // A control of this form that is not in the list is returned as it is, so a stray stop on the
    // Tab walk shows up as a mismatch. Focus in another window, or none at all, gives null, which
    // lets callers wait for it.
    return focus && ui::GetParentForm(focus) == &Form ? focus : nullptr;
}

// Types a code into whatever holds the focus, the way the keys arrive from the display.
void TypeInWindow(ui::TCustomForm& Form, const std::string& Text) {
    // Each character is sent as an upper case key code together with the character itself, so "s"
    // arrives as key S with the text "s". The cast to unsigned char is needed because toupper is
    // undefined for negative values other than EOF. No shift state is sent.
    for (char ch : Text)
        ui::test::PressKeyInWindow(&Form, static_cast<ui::Word>(std::toupper(static_cast<unsigned char>(ch))), 0,
                                   std::string(1, ch));
}

// Walks each dialog with real Tab presses and compares the controls that got the focus with the
// expected round. Every pass leaves by Cancel, so the one order stays active for the next dialog
// and the discontinue dialog still shows its reasons.
TEST_F(OrderActions, TabWalksTheActionDialogsDownToOKAndCancel) {
    // the list first (the code box where a code is asked), what the dialog adds below it, then the
    // buttons
    struct Case {
        const char* Name;
        std::function<bool(const TOrderRefs&)> Run;
        // Returns the expected stops from the open form, since the controls do not exist before
        // the dialog does.
        std::function<std::vector<ui::TWinControl*>(ui::TCustomForm&)> Walk;
    };
    const std::vector<Case> cases = {
        {"discontinue",
         [](const TOrderRefs& o) {
             bool delEvt = false;
             return ExecuteDCOrders(o, delEvt);
         },
         [](ui::TCustomForm& f) -> std::vector<ui::TWinControl*> {
             auto& dc = As<TfrmDCOrders>(f);
             return {dc.lstOrders, dc.lstReason, dc.cmdOK, dc.cmdCancel};
         }},
        {"alert",
         [](const TOrderRefs& o) { return ExecuteAlertOrders(o); },
         [](ui::TCustomForm& f) -> std::vector<ui::TWinControl*> {
             auto& alert = As<TfrmAlertOrders>(f);
             return {alert.lstOrders, alert.cboAlertRecipient, alert.cmdOK, alert.cmdCancel};
         }},
        {"hold",
         [](const TOrderRefs& o) { return ExecuteHoldOrders(o); },
         [](ui::TCustomForm& f) -> std::vector<ui::TWinControl*> {
             auto& hold = As<TfrmOrderActionList>(f);
             return {hold.lstOrders, hold.cmdOK, hold.cmdCancel};
         }},
        {"complete",
         [](const TOrderRefs& o) { return ExecuteCompleteOrders(o); },
         [](ui::TCustomForm& f) -> std::vector<ui::TWinControl*> {
             auto& complete = As<TfrmOrderCodeAction>(f);
             // Here the order list comes last, after the buttons, so that the focus starts in the
             // code box.
             return {complete.txtESCode, complete.cmdOK, complete.cmdCancel, complete.lstOrders};
         }},
    };
    Order("5483;1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // These pointers are compared after the dialog has ended, when the controls may be gone,
        // so they must not be dereferenced there.
        std::vector<ui::TWinControl*> expected, walked;
        Handle([&](ui::TCustomForm& Form) {
            expected = c.Walk(Form);
            // The focus can arrive a little after the dialog is shown. A Tab sent before that
            // would shift the whole walk.
            EXPECT_TRUE(ui::test::WaitFor([&] { return FocusedOf(Form, expected) != nullptr; }));
            walked.push_back(FocusedOf(Form, expected));
            // One Tab per expected control brings the focus back to the start. For the four stops
            // of the discontinue dialog that makes five entries in walked, the first being where
            // the focus began.
            for (size_t i = 1; i <= expected.size(); ++i) {
                ui::test::PressKeyInWindow(&Form, ui::VK_TAB);
                ui::Application->ProcessMessages();  // a combo box hands the focus on to its edit
                walked.push_back(FocusedOf(Form, expected));
            }
            return ui::mrCancel;
        });
        EXPECT_FALSE(c.Run(Selected()));
        ASSERT_FALSE(expected.empty());
        expected.push_back(expected.front());  // and round again
        EXPECT_EQ(walked, expected);
    }
}

// Each action dialog's OK and Cancel carry their marks, and no two of its captions share a letter:
// the refill's pick-up "in &Clinic" has the C, so its Cancel is left to Escape.
TEST_F(OrderActions, EachActionDialogsAcceleratorsAreItsOwn) {
    struct Case {
        const char* Name;
        // Unflag needs an order that is already flagged, hence 5489; the other cases use 5483.
        const char* Order;
        std::function<void(const TOrderRefs&, TOrder&)> Run;
        // The captions expected to own the letter C. The default fits each dialog but the refill,
        // which overrides it.
        std::vector<std::string> C = {"&Cancel"};
    };
    const Case cases[] = {
        {"discontinue", "5483;1", [](const TOrderRefs& o, TOrder&) { bool delEvt = false; ExecuteDCOrders(o, delEvt); }},
        {"hold", "5483;1", [](const TOrderRefs& o, TOrder&) { ExecuteHoldOrders(o); }},
        {"release from hold", "5483;1", [](const TOrderRefs& o, TOrder&) { ExecuteUnholdOrders(o); }},
        {"alert", "5483;1", [](const TOrderRefs& o, TOrder&) { ExecuteAlertOrders(o); }},
        {"flag", "5483;1", [](const TOrderRefs&, TOrder& order) { ExecuteFlagOrder(order); }},
        {"unflag", "5489;1", [](const TOrderRefs&, TOrder& order) { ExecuteUnflagOrder(order); }},
        {"complete", "5483;1", [](const TOrderRefs& o, TOrder&) { ExecuteCompleteOrders(o); }},
        {"verify", "5483;1", [](const TOrderRefs& o, TOrder&) { ExecuteVerifyOrders(o, false); }},
        {"ward comments", "5483;1", [](const TOrderRefs&, TOrder& order) { ExecuteWardComments(order); }},
        {"refill", "5483;1", [](const TOrderRefs& o, TOrder&) { ExecuteRefillOrders(o); }, {"in &Clinic"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TOrder* order = Order(c.Order);
        ASSERT_NE(order, nullptr);
        std::string caption;
        std::vector<std::string> shared;
        std::map<char, std::vector<std::string>> letters;
        Handle([&](ui::TCustomForm& Form) {
            caption = Form.Caption();
            letters = ui::test::Accelerators(&Form);
            shared = ui::test::SharedAccelerators(&Form);
            return ui::mrCancel;
        });
        c.Run(Selected(), *order);
        // The caption is filled in by the handler, so an empty one means no dialog was opened and
        // the checks below would look at nothing.
        ASSERT_FALSE(caption.empty()) << "no dialog";
        EXPECT_EQ(shared, std::vector<std::string>{});
        // A letter that no caption uses gives an empty list from the map, so a missing mark fails
        // the comparison and does not crash.
        EXPECT_EQ(letters['O'], std::vector<std::string>{"&OK"});
        EXPECT_EQ(letters['C'], c.C);
    }
}

TEST_F(OrderActions, TheCodeDialogsTakeTheCodeTypedAtOnceAndReturnPressesOK) {
    struct Case {
        const char* Name;
        std::function<bool(const TOrderRefs&)> Run;
        // Chart review and verify go out under the same call name, so Mark has to separate the
        // passes for the count of one to hold.
        const char* Call;
    };
    const std::vector<Case> cases = {
        {"complete", [](const TOrderRefs& o) { return ExecuteCompleteOrders(o); }, "QBWDXA COMPLETE"},
        {"verify", [](const TOrderRefs& o) { return ExecuteVerifyOrders(o, false); }, "QBWDXA VERIFY"},
        {"chart review", [](const TOrderRefs& o) { return ExecuteVerifyOrders(o, true); }, "QBWDXA VERIFY"},
    };
    Order("5483;1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Mark();
        FBoxes.clear();
        Handle([](ui::TCustomForm& Form) {
            auto& form = As<TfrmOrderCodeAction>(Form);
            // The handler does not set the focus itself. The dialog has to put it in the code box,
            // because TypeInWindow sends its keys to whatever holds the focus.
            EXPECT_TRUE(ui::test::WaitFor([&] { return ui::test::KeyboardFocusControl() == form.txtESCode; }))
                << "the code box does not have the focus";
            TypeInWindow(Form, "signmt1");
            ui::test::PressKeyInWindow(&Form, ui::VK_RETURN);
            // Return must have pressed OK by now; otherwise this is still mrNone and the action
            // below does not report success.
            return Form.ModalResult();
        });
        EXPECT_TRUE(c.Run(Selected()));
        // The message after << is built only when the check fails, so front is not called on an
        // empty list.
        EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
        EXPECT_EQ(Since(c.Call).size(), 1u);
    }
}

TEST_F(OrderActions, TheDiscontinueReasonIsChosenByKeyboard) {
    // from the orders list Tab reaches the reasons, Down chooses the first and Return is OK
    Order("5483;1");
    Mark();
    std::string chosen;
    Handle([&](ui::TCustomForm& Form) {
        auto& dc = As<TfrmDCOrders>(Form);
        EXPECT_TRUE(ui::test::WaitFor([&] { return ui::test::KeyboardFocusControl() == dc.lstOrders; }));
        ui::test::PressKeyInWindow(&Form, ui::VK_TAB);
        ui::test::PressKeyInWindow(&Form, ui::VK_DOWN);
        // If Down chose nothing the index is -1. The guard leaves chosen empty, so the comparison
        // after the dialog fails without reading outside the list.
        if (dc.lstReason->ItemIndex() >= 0) chosen = (*dc.lstReason->Items())[dc.lstReason->ItemIndex()];
        ui::test::PressKeyInWindow(&Form, ui::VK_RETURN);
        return Form.ModalResult();
    });
    bool delEvt = false;
    EXPECT_TRUE(ExecuteDCOrders(Selected(), delEvt));
    EXPECT_EQ(chosen, "Change in Treatment Plan");
    const std::vector<Lines> dc = Since("QBWDXA DC");
    ASSERT_EQ(dc.size(), 1u);
    // Choosing the reason by keyboard sends the same number, 20, as setting the index from code
    // does in the earlier test.
    EXPECT_EQ(dc[0][3], "20");
}

}  // namespace

}  // namespace zelt::test
