// Changing, copying and transferring orders through the order-entry controller against the
// in-process host, each order dialog met in the modal handler: the transfer's reference numbers,
// the consult copy placed without its dialog, the on-hold question, an event that occurs during a
// copy, the change of an unreleased renewal sent only after OK, and the walk flags cleared on
// every way out.
#include <gtest/gtest.h>

#include <functional>

#include "OrderDialogsFixture.h"
#include "OrdersHostFixture.h"
#include "chart/fPage.h"
#include "foundation/uConst.h"
#include "orders/UBAGlobals.h"
#include "orders/fODBase.h"
#include "orders/fODChangeUnreleasedRenew.h"
#include "orders/uOrderChange.h"
#include "orders/uOrderResponses.h"
#include "orders/uOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

constexpr const char* TextDialog = "QB GXTEXT WORD PROCESSING ORDER";

// Type 'C' with no event named: the orders are for release now and do not wait for an event.
TOrderDelayEvent CurrentRelease() {
    TOrderDelayEvent event;
    event.EventType = 'C';
    return event;
}

// What a dialog looked like while it was open. The values are copied because the form is gone and
// OrderSource is cleared by the time a test checks them.
struct TSeenDialog {
    std::string Name;
    int RefNum = 0;
    std::string TransferOrder;
    std::string Source;  // OrderSource while the dialog is open
};

}  // namespace

class OrderChange : public OrderDialogsTest {
protected:
    // The fixtures are in the host before any order is touched. The provider is the signed-on
    // user, on which the signing test at the end relies.
    OrderChange() {
        FHost.DataStore().LoadFixture("demo_pki");
        FHost.DataStore().LoadFixture("demo_review");
        FHost.DataStore().LoadFixture("demo_orderactions");
        FHost.DataStore().LoadFixture("demo_orderevents");
        FHost.DataStore().LoadFixture("demo_ordchange");
        InitialOrderVariables();
        Encounter->SetProvider(User->RUR());
    }
    // Clears up after a test that stopped halfway: a dialog still open is told to abort before it
    // is deleted, and uKeepLock is put to false before UnlockIfAble, which gives back the
    // patient's lock.
    ~OrderChange() override {
        if (uOrderDialog) {
            uOrderDialog->SetAbortOrder(true);
            delete uOrderDialog;
        }
        uKeepLock = false;
        UnlockIfAble();
        ResetOrderVariables();
    }
    // The order opens in the text dialog, with its text as the answer.
    void WrittenInTheTextDialog(int Ien) {
        const std::string ien = std::to_string(Ien);
        FHost.DataStore().Execute("UPDATE order_entry SET dialog_name = '" + std::string(TextDialog) +
                                  "' WHERE ien = " + ien);
        // The former answers go first, as the new one would otherwise stand beside them and the
        // dialog would open with both.
        FHost.DataStore().Execute("DELETE FROM dialog_response WHERE order_ien = " + ien);
        // The single answer is taken from the order's own row: prompt 15, with "^WP^" as the
        // internal value and the order's text as the external one.
        FHost.DataStore().Execute(
            "INSERT INTO dialog_response (order_ien, prompt_ien, instance, prompt_id, ivalue, evalue) SELECT ien, 15, 1,"
            " 'COMMENT', '^WP^', text FROM order_entry WHERE ien = " + ien);
    }
    // Each order dialog shown is recorded and answered by Act (Cancel by default).
    void OnDialogs(std::function<ui::TModalResult(TfrmODBase&)> Act = nullptr) {
        // The old handler is removed before the new one is made. A plain assignment would build
        // the new scope first and end the old one after it, so the two would overlap in the wrong
        // order.
        FScope.reset();
        FScope = std::make_unique<ui::TModalHandlerScope>([this, Act](ui::TCustomForm& Form) {
            auto* dialog = dynamic_cast<TfrmODBase*>(&Form);
            // A form that is no order dialog is noted by name in FOthers and kept out of FSeen, so
            // that counts of FSeen speak of order dialogs alone.
            if (!dialog) {
                FOthers.push_back(Form.Name());
                return FOtherAnswer ? FOtherAnswer(Form) : ui::mrCancel;
            }
            // Recorded before Act runs, because Act may accept the dialog or alter it.
            FSeen.push_back({Form.Name(), dialog->RefNum(), dialog->Responses()->TransferOrder(), OrderSource});
            return Act ? Act(*dialog) : ui::mrCancel;
        });
    }
    static ui::TModalResult Accept(TfrmODBase& Dialog) {
        Dialog.cmdAcceptClick(&Dialog);
        return Dialog.ModalResult() == ui::mrNone ? ui::mrOk : Dialog.ModalResult();
    }
    // These are globals that the next order would read. A walk that left one set, such as
    // OrderSource at "C", would make a new order look like a copy.
    static void ExpectWalkFlagsCleared() {
        EXPECT_FALSE(XfInToOutNow);
        EXPECT_FALSE(IsUDGroup);
        EXPECT_EQ(OrderSource, "");
        EXPECT_EQ(EventDefaultOD, 0);
        EXPECT_FALSE(ImmdCopyAct);
        EXPECT_FALSE(uAutoAc);
        EXPECT_EQ(DEASig, "");
    }
    std::unique_ptr<ui::TModalHandlerScope> FScope;
    std::vector<TSeenDialog> FSeen;
    Lines FOthers;
    // When empty, forms other than order dialogs are cancelled.
    std::function<ui::TModalResult(ui::TCustomForm&)> FOtherAnswer;
};

// ---- Transfer

TEST_F(OrderChange, ATransferOfThreeOrdersEndsWithTheLast) {
    // The copy test places 5612 without a dialog; put into the text dialog it opens a window here
    // like the other two, so that three dialogs can be counted.
    for (int ien : {5483, 5489, 5612}) WrittenInTheTextDialog(ien);
    OnDialogs();
    bool occurred = false;
    auto list = ListOf({"5483;1", "5489;1", "5612;1"});
    EXPECT_FALSE(TransferOrders(list.get(), CurrentRelease(), occurred, true)) << "every dialog was cancelled";
    // Stops the test here if a dialog is missing, since the loop below reads three entries.
    ASSERT_EQ(FSeen.size(), 3u) << (FBoxes.empty() ? "" : FBoxes.front());
    // The last order of the list is told apart from those before it: its reference number is -2
    // instead of -1, and it carries no transfer order, where the first carries "T5483;1".
    const int refs[] = {-1, -1, -2};
    const char* transfers[] = {"T5483;1", "T5489;1", ""};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(FSeen[i].RefNum, refs[i]);
        EXPECT_EQ(FSeen[i].TransferOrder, transfers[i]);
        EXPECT_EQ(FSeen[i].Source, "X");
    }
    EXPECT_FALSE(occurred);
    ExpectWalkFlagsCleared();
    // The walk has to give back the patient's lock even though no order was placed.
    EXPECT_EQ(Value("SELECT count(*) FROM patient_order_lock WHERE dfn = " + std::string(Jessup)), "0");
}

// ---- Copy

TEST_F(OrderChange, AConsultCopyWithAnActiveCodeIsPlacedWithoutItsDialog) {
    // Order 5612 has the active code: no dialog, one save, and CopyOrders returns true. For 5613
    // the dialog opens and is cancelled, so nothing is saved and the result is false.
    struct Case {
        const char* id;
        bool shown;
    } cases[] = {{"5612;1", false}, {"5613;1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        FSeen.clear();
        OnDialogs();
        // The saves add up over both cases, so each one is measured from its own start.
        const size_t saves = CountOf("QBWDX SAVE");
        bool occurred = false;
        auto list = ListOf({c.id});
        EXPECT_EQ(CopyOrders(list.get(), CurrentRelease(), occurred, true), !c.shown);
        EXPECT_EQ(FSeen.size(), c.shown ? 1u : 0u);
        // A copy walks under "C", where the transfer test sees "X".
        if (c.shown) { EXPECT_EQ(FSeen[0].Source, "C"); }
        EXPECT_EQ(CountOf("QBWDX SAVE"), saves + (c.shown ? 0 : 1)) << (FBoxes.empty() ? "" : FBoxes.back());
        ExpectWalkFlagsCleared();
    }
}

// Order 5611 is on hold and 5483 is not. Answering No must drop the first order without ending the
// walk, so exactly one dialog still opens.
TEST_F(OrderChange, NoToTheOnHoldQuestionSkipsTheOrder) {
    WrittenInTheTextDialog(5611);
    WrittenInTheTextDialog(5483);
    TOrderDelayEvent event;
    event.EventType = 'T';
    event.EventIFN = 62;
    event.EventName = "TRANSFER TO 3 NORTH";
    OnDialogs();
    // This answers No to whatever message box comes up, so the hold question is picked out below
    // by how its text begins.
    FBoxAnswer = ui::mrNo;
    bool occurred = false;
    auto list = ListOf({"5611;1", "5483;1"});
    CopyOrders(list.get(), event, occurred, true);
    Lines holds;
    for (const std::string& box : FBoxes)
        if (box.rfind("Warning: The following order has been put on-hold", 0) == 0) holds.push_back(box);
    // One question for two orders: the order that is not on hold is not asked about.
    ASSERT_EQ(holds.size(), 1u) << (FBoxes.empty() ? "" : FBoxes.front());
    EXPECT_NE(holds[0].find("LISINOPRIL TAB 20MG"), std::string::npos);
    ASSERT_EQ(FSeen.size(), 1u) << "only the order not on hold opens";
    ExpectWalkFlagsCleared();
}

// The walk is handed a transfer event whose patient event is already marked as occurred. It has to
// notice this, report it through occurred, and open both copies without the event.
TEST_F(OrderChange, AnEventThatHasOccurredTurnsTheRestOfTheCopyIntoCurrentOrders) {
    // JESSUP's admission has happened
    FHost.DataStore().Execute("INSERT INTO patient_event (ien, dfn, event_type, event_ien, name, occurred, occurred_at) VALUES"
                              " (9701, 100013, 'T', 62, 'TRANSFER TO 3 NORTH', 1, datetime('now', 'localtime', '-1 hours'))");
    for (int ien : {5483, 5489}) WrittenInTheTextDialog(ien);
    TOrderDelayEvent event;
    event.EventType = 'T';
    event.EventIFN = 62;
    // Ties the event to the row inserted above; without this number there would be no patient
    // event to look up.
    event.PtEventIFN = 9701;
    event.EventName = "TRANSFER TO 3 NORTH";
    std::vector<int> eventsSeen;
    OnDialogs([&](TfrmODBase& Dialog) {
        // Read while the dialog is open. A copy still tied to the event would show a number other
        // than 0 here, such as the 62 that was passed in.
        eventsSeen.push_back(Dialog.Responses()->EventIFN());
        return ui::mrCancel;
    });
    bool occurred = false;
    auto list = ListOf({"5483;1", "5489;1"});
    CopyOrders(list.get(), event, occurred, true);
    EXPECT_TRUE(occurred);
    EXPECT_EQ(eventsSeen, (std::vector<int>{0, 0})) << "both copies are current orders";
    ExpectWalkFlagsCleared();
}

// ---- Change

TEST_F(OrderChange, AnUnreleasedRenewalIsSentOnlyAfterOK) {
    TRecordingFrame frame;
    SetChartFrame(&frame);
    // Declared after the frame, so it runs first on the way out and the global pointer is dropped
    // before the frame is destroyed.
    rtl::TScopeExit unset([] { SetChartFrame(nullptr); });
    // Cancel comes first because OK changes the stored refills from 3 to 4. The message after OK
    // names 5485;2, not the 5485;1 that was handed in.
    struct Case {
        const char* name;
        bool ok;
        Lines messages;
    } cases[] = {{"Cancel", false, {}}, {"OK", true, {std::to_string(OA_ACTION) + ":5485;2=RN"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.Messages.clear();
        // Set anew in each pass, since it refers to that pass's case to decide which button is
        // pressed.
        FOtherAnswer = [&](ui::TCustomForm& Form) {
            auto* change = dynamic_cast<TfrmODChangeUnreleasedRenew*>(&Form);
            if (!change) return ui::mrCancel;
            // The new number is typed in both cases, so the Cancel case shows that an entry
            // already made is thrown away.
            change->edtRefill->SetText("4");
            (c.ok ? change->btnOK : change->btnCancel)->Click();
            return change->ModalResult();
        };
        OnDialogs();
        const size_t saves = CountOf("QBWDXR01 SAVCHG");
        auto list = ListOf({"5485;1"});
        ChangeOrders(list.get(), CurrentRelease());
        EXPECT_EQ(FOthers.size(), 1u);
        // Emptied because the next pass expects one form again, not two.
        FOthers.clear();
        EXPECT_TRUE(FSeen.empty()) << "a renewal is changed through its own form";
        EXPECT_EQ(CountOf("QBWDXR01 SAVCHG"), saves + (c.ok ? 1 : 0));
        EXPECT_EQ(frame.Messages, c.messages);
        // Read from the host's table, so it shows what was stored and not what the form displayed.
        EXPECT_EQ(Value("SELECT refills FROM order_entry WHERE ien = 5485"), c.ok ? "4" : "3");
        ExpectWalkFlagsCleared();
    }
}

// The same event is used twice and differs only in PtEventIFN. Without a patient event
// EventDefaultOD is 0 in the dialog; with 9702 it is 1, and it must be back at 0 after the walk.
TEST_F(OrderChange, AnActiveOrderChangedOnAnEventOpensWithTheEventDefault) {
    WrittenInTheTextDialog(5483);
    TOrderDelayEvent event;
    event.EventType = 'T';
    event.EventIFN = 62;
    event.EventName = "TRANSFER TO 3 NORTH";
    // Starts at a value the flag does not take in this test, so a dialog that never opened cannot
    // pass for a 0.
    int during = -1;
    OnDialogs([&](TfrmODBase&) {
        during = EventDefaultOD;
        return ui::mrCancel;
    });
    auto list = ListOf({"5483;1"});
    ChangeOrders(list.get(), event);
    ASSERT_EQ(FSeen.size(), 1u) << (FBoxes.empty() ? "" : FBoxes.front());
    EXPECT_EQ(during, 0) << "no patient event yet";
    FHost.DataStore().Execute("INSERT INTO patient_event (ien, dfn, event_type, event_ien, name) VALUES (9702, 100013, 'T', 62, 'TRANSFER TO 3 NORTH')");
    event.PtEventIFN = 9702;
    ChangeOrders(list.get(), event);
    ASSERT_EQ(FSeen.size(), 2u) << (FBoxes.empty() ? "" : FBoxes.back());
    EXPECT_EQ(during, 1);
    ExpectWalkFlagsCleared();
}

// ---- The walk flags

TEST_F(OrderChange, AWalkThatStopsLeavesNoFlagsForTheNextOrder) {
    // the patient is locked by another user: the walk stops before any order
    FHost.DataStore().Execute("INSERT INTO patient_order_lock (dfn, user_ien, connection) VALUES (100013, 1214, 0)");
    // The three walks share one list and one locked patient, so they differ in nothing but the
    // entry point.
    struct Case {
        const char* name;
        std::function<void()> walk;
    };
    bool occurred = false;
    auto list = ListOf({"5483;1"});
    const Case cases[] = {
        {"copy", [&] { CopyOrders(list.get(), CurrentRelease(), occurred, true); }},
        {"transfer", [&] { TransferOrders(list.get(), CurrentRelease(), occurred, true); }},
        {"change", [&] { ChangeOrders(list.get(), CurrentRelease()); }},
    };
    OnDialogs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags are made dirty before each walk. If they started out clear, a walk that left
        // early without clearing them would pass unnoticed.
        ImmdCopyAct = true;
        uAutoAc = true;
        XfInToOutNow = true;
        OrderSource = "C";
        c.walk();
        // The lock is met before the first order, so no dialog may have opened.
        EXPECT_TRUE(FSeen.empty());
        ExpectWalkFlagsCleared();
    }
}

// ---- Change list

TEST_F(OrderChange, SelectedOrdersGoToTheChangesSignableOnlyByTheEncountersProvider) {
    // One order is new and the other is an action on an existing order, named in ActionOn as a
    // discontinuation of 5489;1. Both go through the same call.
    TOrder mine, acting;
    mine.ID = "5483;1";
    mine.Text = "Ambulate in the hall twice a day with assistance";
    acting.ID = "5489;2";
    acting.Text = "Intake and output every shift";
    acting.ActionOn = "5489;1=DC";
    // The change list belongs to the session, so it is emptied before use, between the two parts
    // and at the end.
    Changes->Clear();
    AddSelectedToChanges({&mine, &acting});
    ASSERT_NE(Changes->Locate(CH_ORD, "5483;1"), nullptr);
    // The user is also the encounter's provider here, so the state depends only on whether he may
    // sign orders.
    EXPECT_EQ(Changes->Locate(CH_ORD, "5483;1")->SignState, User->CanSignOrders() ? CH_SIGN_YES : CH_SIGN_NO);
    Changes->Clear();
    // Provider 1214 is not the signed-on user; the same order now gets CH_SIGN_NO, whatever the
    // user's own right to sign.
    Encounter->SetProvider(1214);
    AddSelectedToChanges({&mine});
    EXPECT_EQ(Changes->Locate(CH_ORD, "5483;1")->SignState, CH_SIGN_NO);
    Changes->Clear();
}

}  // namespace zelt::test
