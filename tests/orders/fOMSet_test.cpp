// The order set window against the in-process host: sets read and nested in place, items opened
// in turn and ticked, Stop and its question, the prescriber check per item, the controller's
// list of items for a screen reader, and the faults mended (a list's owner and key variables when
// its last line is left out, a failed item ending a menu's list, the spoken name of a set).
#include <gtest/gtest.h>

#include "OrderMenusFixture.h"
#include "foundation/uConst.h"
#include "orders/fODBase.h"
#include "orders/fOMNavA.h"
#include "orders/fOMSet.h"
#include "orders/rOrderMenus.h"
#include "orders/uODBase.h"
#include "orders/uOrderMenus.h"
#include "orders/uOrders.h"
#include "platform/shell/Shell.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/StdCtrls.h"
#include "accessibility/QZProcesses.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

class OrderSet : public OrderMenusTest {
protected:
    // Each entry of Items is the tail of an SQL VALUES list: item number, type, text, orderables
    // and package, with its own quotes. The caption is pasted between quotes unescaped, so it must
    // hold no apostrophe. Sequence numbers start at 1 and follow the order of Items.
    void AddSet(int IEN, const std::string& Caption, const Lines& Items) {
        FHost.DataStore().Execute("INSERT INTO order_set (ien, caption, key_vars) VALUES (" + std::to_string(IEN) +
                                  ", '" + Caption + "', '')");
        int seq = 0;
        for (const std::string& item : Items) {
            FHost.DataStore().Execute("INSERT INTO order_set_item (set_ien, seq, item_ien, type, text, orderables,"
                                      " package) VALUES (" + std::to_string(IEN) + ", " + std::to_string(++seq) +
                                      ", " + item + ")");
        }
    }
    // Quits the open order dialog without ordering; the set goes on once it is gone.
    void QuitDialog() {
        // A failed ASSERT leaves only this helper, and the calling test runs on, so callers check
        // the position for themselves afterwards.
        ASSERT_NE(uOrderDialog, nullptr);
        const int before = Current();
        // Any question raised by quitting is answered with No. The answer is put back to mrNone at
        // the end so that it does not reach later boxes.
        FBoxAnswer = ui::mrNo;
        uOrderDialog->cmdQuitClick(nullptr);
        // a new dialog may stand where the old one stood: the set's own step tells
        ASSERT_TRUE(ui::test::WaitFor([&] { return Current() != before; }));
        RunMessages();
        FBoxAnswer = ui::mrNone;
    }
    // Gives -2 when no set is open, a value apart from every list index and from the -1 of a list
    // with no selection. QuitDialog therefore also sees a change when the last item closes the
    // set, for instance from 4 to -2.
    int Current() const { return uOrderSet ? uOrderSet->lstSet->ItemIndex() : -2; }
    // Boxes are recorded as caption, colon and text. The search is tied to position 0 and includes
    // the colon, so neither a caption quoted inside a message nor a longer caption with the same
    // start counts.
    bool Asked(const std::string& Caption) const {
        for (const std::string& box : FBoxes)
            if (box.rfind(Caption + ":", 0) == 0) return true;
        return false;
    }
};

TEST_F(OrderSet, TheSetReaderTakesCaptionAndKeyVariablesFromTheFirstLine) {
    rtl::TStringList items;
    // Both strings start with a stale value, so the checks prove that the reader overwrites them.
    std::string keyVars = "old", caption = "old";
    FHost.DataStore().Execute("UPDATE order_set SET key_vars = 'A^B' WHERE ien = 611");
    LoadOrderSet(&items, 611, keyVars, caption);
    EXPECT_EQ(caption, "Admission Orders");
    EXPECT_EQ(keyVars, "A^B");
    ASSERT_EQ(items.Count(), 5);
    // A line holds item, type, text, orderables and package. Empty pieces keep their carets, so
    // the positions stay the same for every item.
    EXPECT_EQ(items[1], "612^O^Skin care set^^");
    EXPECT_EQ(items[2], "111^D^Investigational study drug^351^XZQ");
    // An unknown set clears the list and both strings; nothing of set 611 is left over.
    LoadOrderSet(&items, 699, keyVars, caption);
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(caption, "");
    EXPECT_EQ(keyVars, "");
}

TEST_F(OrderSet, ANestedSetOfThreeInASetOfThreeOrdersFiveItemsInOrder) {
    AddAutoQuickOrders(5);
    // Set 692 stands second in 691, so in-place nesting must give 701, then 702 to 704, then 705.
    // Nesting at the end of the list would put 705 before 702.
    AddSet(691, "Outer", {"701, 'Q', 'First', '', ''", "692, 'O', 'Nested', '', ''", "705, 'Q', 'Last', '', ''"});
    AddSet(692, "", {"702, 'Q', 'N1', '', ''", "703, 'Q', 'N2', '', ''", "704, 'Q', 'N3', '', ''"});
    // every item is accepted without a window: the set may be over before the call returns
    ActivateOrderSet("691", CurrentRelease(), FOwner.get(), 8);
    ASSERT_TRUE(ui::test::WaitFor([] { return uOrderSet == nullptr; }));
    EXPECT_EQ(ItemsResolved(), (Lines{"701", "702", "703", "704", "705"}));
    EXPECT_EQ(CountOf("QBWDX SAVE"), 5u);
    EXPECT_FALSE(Asked("Interrupt Order Set")) << "the last item ends the set without a question";
    // The owner hears once, for the outer set; the end of the nested set is not reported to it.
    EXPECT_EQ(FOwnerTold, std::vector<int>{8});
    EXPECT_EQ(uOrderSetTime, 0.0);
    EXPECT_EQ(KeyVarLevels(), 0);
}

TEST_F(OrderSet, TheNestedItemsStandRightAfterTheirSet) {
    // Type D items open a dialog and wait, so the list can be looked at between steps, which the
    // auto-accepted quick orders above do not allow.
    AddSet(691, "Outer", {"111, 'D', 'First', '', ''", "692, 'O', 'Nested', '', ''", "111, 'D', 'Last', '', ''"});
    AddSet(692, "", {"111, 'D', 'N1', '', ''", "111, 'D', 'N2', '', ''", "111, 'D', 'N3', '', ''"});
    ASSERT_TRUE(ActivateOrderSet("691", CurrentRelease(), FOwner.get(), 8));
    EXPECT_EQ(uOrderSet->Caption(), "Outer");
    EXPECT_NE(uOrderSetTime, 0.0) << "the set's orders share one time";
    // The nested set is still a single line: its items are read only when its turn comes.
    EXPECT_EQ(SetLines(), (Lines{"First", "Nested", "Last"}));
    QuitDialog();
    EXPECT_EQ(SetLines(), (Lines{"First", "Nested", "N1", "N2", "N3", "Last"}));
    EXPECT_EQ(Current(), 2);
    QuitDialog();
    QuitDialog();
    QuitDialog();
    EXPECT_EQ(Current(), 5) << "the nested set ticks off and the outer set goes on";
    EXPECT_EQ(CheckedLines(), (Lines{"First", "Nested", "N1", "N2", "N3"}));
}

TEST_F(OrderSet, StopAsksAndNoGoesOnWhileYesEndsTheSetAndTellsTheOwners) {
    AddSet(696, "Care", {"111, 'D', 'First', '', ''", "111, 'D', 'Second', '', ''", "111, 'D', 'Third', '', ''",
                         "111, 'D', 'Fourth', '', ''", "111, 'D', 'Fifth', '', ''"});
    // The same set is run twice, once for each answer, so each round has to begin with no set open
    // and with both records cleared.
    for (ui::TModalResult answer : {ui::mrNo, ui::mrYes}) {
        SCOPED_TRACE(answer == ui::mrNo ? "No" : "Yes");
        FOwnerTold.clear();
        FBoxes.clear();
        ASSERT_TRUE(ActivateOrderSet("696", CurrentRelease(), FOwner.get(), 4));
        QuitDialog();
        QuitDialog();
        ASSERT_EQ(Current(), 2) << "the third item is open";
        // Emptied just before Stop, so that the first box recorded is the question itself.
        FBoxes.clear();
        FBoxAnswer = answer;
        uOrderSet->cmdInterupt->Click();
        FBoxAnswer = ui::mrNone;
        EXPECT_TRUE(Asked("Interrupt Order Set"));
        EXPECT_EQ(FBoxes.front(), "Interrupt Order Set: Do you want to stop entering the current set of orders?");
        if (answer == ui::mrNo) {
            ASSERT_NE(uOrderSet, nullptr);
            QuitDialog();
            EXPECT_EQ(Current(), 3) << "the set goes on with the next item";
            EXPECT_TRUE(FOwnerTold.empty());
            // Ends the unfinished set by hand, so that the second round opens a set of its own and
            // does not add to this one.
            delete uOrderSet;
            RunMessages();
        } else {
            RunMessages();
            EXPECT_EQ(uOrderSet, nullptr);
            EXPECT_EQ(FOwnerTold, std::vector<int>{4});
        }
    }
}

TEST_F(OrderSet, AScheduleOneItemIsLeftOutAndALaterStopAsksNothing) {
    ASSERT_TRUE(ActivateOrderSet("611", CurrentRelease(), FOwner.get(), 4));
    ASSERT_TRUE(Asked("Order not completed"));
    EXPECT_EQ(FBoxes.front(),
              "Order not completed: Order for controlled substance Investigational study drug could not be completed.\r\n"
              "Electronic prescription of medications in Federal Schedule 1 is prohibited.\r\n\r\n"
              "Valid Schedule 1 investigational medications require paper prescription.");
    // the drug is checked once, by the set; the quick orders' own dialogs check theirs
    std::vector<Lines> check;
    // Other dialogs send the same call for their own drugs, so only calls whose first parameter is
    // orderable 351 are counted.
    for (const Lines& sent : Sent("QBWDXZ1 FAILDEA"))
        if (!sent.empty() && sent[0] == "351") check.push_back(sent);
    ASSERT_EQ(check.size(), 1u);
    // The last parameter follows the package of the item: this one with XZQ sends I, while the XZY
    // item in the next test sends O.
    EXPECT_EQ(check[0], (Lines{"351", "1201", "I"}));
    for (const std::string& line : SetLines()) EXPECT_NE(line, "Investigational study drug");
    FBoxes.clear();
    // Unlike in the test before, Stop closes the set here without its question.
    uOrderSet->cmdInterupt->Click();
    RunMessages();
    EXPECT_EQ(uOrderSet, nullptr);
    EXPECT_FALSE(Asked("Interrupt Order Set"));
}

TEST_F(OrderSet, CancelInTheRetryQuestionOpensNothing) {
    // The second piece of the answer is the schedule that the message names: 2N turns up in the
    // text checked below.
    FHost.DataStore().Execute("UPDATE prescriber_refusal SET answer = '2^2N'");
    AddSet(693, "Pain", {"111, 'D', 'Text', '', ''", "111, 'D', 'Investigational study drug', '351', 'XZY'"});
    // Cancel gives up the whole activation and not just the refused drug: the Text item ahead of
    // it has no drug to check, yet it is not opened either.
    FBoxAnswer = ui::mrCancel;
    ActivateOrderSet("693", CurrentRelease(), FOwner.get(), 4);
    RunMessages();
    FBoxAnswer = ui::mrNone;
    // Exactly one box must be there before its text is read by index.
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_NE(FBoxes[0].find("Provider is not authorized\r\nto prescribe medications in Federal Schedule 2N."),
              std::string::npos);
    EXPECT_NE(FBoxes[0].find("Click CANCEL to cancel the current order process."), std::string::npos);
    EXPECT_EQ(Sent("QBWDXZ1 FAILDEA")[0][2], "O") << "an outpatient package";
    EXPECT_EQ(uOrderSet, nullptr);
    EXPECT_TRUE(ItemsResolved().empty());
    EXPECT_EQ(KeyVarLevels(), 0);
}

TEST_F(OrderSet, RetryChecksOnceMoreAndASecondFailureLeavesTheItemOut) {
    // The host keeps giving the same answer, so the check made after Retry fails again. That
    // second failure adds no box; the item is just left out and the set opens with Text alone.
    FHost.DataStore().Execute("UPDATE prescriber_refusal SET answer = '1'");
    AddSet(693, "Pain", {"111, 'D', 'Text', '', ''", "111, 'D', 'Investigational study drug', '351', 'XZQ'"});
    FBoxAnswer = ui::mrRetry;
    ActivateOrderSet("693", CurrentRelease(), FOwner.get(), 4);
    FBoxAnswer = ui::mrNone;
    EXPECT_EQ(FBoxes.size(), 1u) << "no message for the second failure";
    EXPECT_EQ(CountOf("QBWDXZ1 FAILDEA"), 2u);
    EXPECT_EQ(SetLines(), Lines{"Text"});
}

// The list's owner and its key variables went with its last line: when the prescriber check left
// that line out, nobody popped and the owner was never told.
TEST_F(OrderSet, TheLastItemInsertedCarriesTheListsOwner) {
    AddAutoQuickOrders(1);
    // The level count is taken before the list starts and compared at the end, which shows that
    // the key variables K^V were popped again.
    const int levels = KeyVarLevels();
    // The refused drug stands last, so 701 becomes the last line really inserted. It must carry
    // the owner and the key variables, or nothing would report 9 or pop the level when the set
    // ends.
    auto list = ListOf({"701^Q^Auto", "111^D^Investigational study drug^351^XZQ"});
    ActivateOrderList(list.get(), CurrentRelease(), FOwner.get(), 9, "K^V", "");
    ASSERT_TRUE(ui::test::WaitFor([] { return uOrderSet == nullptr; }));
    EXPECT_EQ(ItemsResolved(), Lines{"701"});
    EXPECT_EQ(FOwnerTold, std::vector<int>{9});
    EXPECT_EQ(KeyVarLevels(), levels);
}

TEST_F(OrderSet, AListOfWhichNothingIsInsertedTellsItsOwnerAtOnce) {
    const int levels = KeyVarLevels();
    // The only item is refused, so no line exists that could carry the owner. The report and the
    // pop must then come without a set running.
    auto list = ListOf({"111^D^Investigational study drug^351^XZQ"});
    ActivateOrderList(list.get(), CurrentRelease(), FOwner.get(), 9, "K^V", "");
    RunMessages();
    EXPECT_EQ(FOwnerTold, std::vector<int>{9});
    EXPECT_EQ(KeyVarLevels(), levels);
    EXPECT_EQ(uOrderSet, nullptr) << "an empty set does not stay open";
}

// A failed item that ended a list the menu window asked for, not the set's last, was ticked and
// the set waited for nothing.
TEST_F(OrderSet, AFailedItemEndingAMenusListTellsTheMenuAndTheSetGoesOn) {
    ASSERT_TRUE(ActivateOrderMenu("601", CurrentRelease(), FOwner.get(), 1));
    AddSet(694, "Two", {"111, 'D', 'First', '', ''", "111, 'D', 'Second', '', ''"});
    ASSERT_TRUE(ActivateOrderSet("694", CurrentRelease(), FOwner.get(), 4));
    ASSERT_EQ(Current(), 0);
    // Puts the menu in the state of waiting for an order it has asked for. Only word that the list
    // has ended enables it again, which the last check looks for.
    uOrderMenu->SetEnabled(false);
    auto list = ListOf({"505^Q^Restraints"});   // refused by the host
    // The menu is the owner here, not FOwner. The list goes in right after the current line, so
    // Restraints lands between First and Second.
    ActivateOrderList(list.get(), CurrentRelease(), uOrderMenu, 0, "", "");
    RunMessages();
    EXPECT_TRUE(Asked("Unable to Order"));
    EXPECT_EQ(SetLines(), (Lines{"First", "Restraints", "Second"}));
    EXPECT_EQ(Current(), 2) << "the next item opens";
    EXPECT_NE(uOrderDialog, nullptr);
    EXPECT_TRUE(uOrderMenu->Enabled()) << "the menu learns that its list ended";
}

TEST_F(OrderSet, AnItemThatCannotBeOpenedIsTickedAndTheNextOpens) {
    // Quick order 505 is refused by the host. It is ticked all the same, as a tick means that the
    // set is done with the line and not that an order was saved.
    AddSet(695, "Three", {"505, 'Q', 'Restraints', '', ''", "111, 'D', 'Text', '', ''"});
    ASSERT_TRUE(ActivateOrderSet("695", CurrentRelease(), FOwner.get(), 4));
    EXPECT_EQ(CheckedLines(), Lines{"Restraints"});
    EXPECT_EQ(Current(), 1);
    EXPECT_NE(uOrderDialog, nullptr);
}

TEST_F(OrderSet, AnEventsDefaultDialogIsDroppedFromTheSet) {
    // Makes quick order 503 the default dialog of event 41, the event the set is then started
    // under. The set must not offer 503 a second time.
    FHost.DataStore().Execute("UPDATE release_event SET default_dialog = '503' WHERE ien = 41");
    FHost.DataStore().Execute(
        "INSERT INTO patient_event (ien, dfn, event_type, event_ien, name) VALUES (77, 100013, 'A', 41, 'ADMIT TO MEDICINE')");
    TOrderDelayEvent admit;
    admit.EventType = 'A';
    admit.EventIFN = 41;
    admit.EventName = "ADMIT TO MEDICINE";
    // a delayed order's dialogs are modal: each is left
    ui::TModalHandlerScope modal([](ui::TCustomForm&) { return ui::mrCancel; });
    ActivateOrderSet("611", admit, FOwner.get(), 4);
    // The check for an empty record comes before the indexing. If no dialog was built, the
    // comparison with 501 fails normally instead of reading past the end.
    EXPECT_EQ(Sent("QBWDXM1 BLDQRSP").empty() ? "" : Sent("QBWDXM1 BLDQRSP")[0][0], "501")
        << "the set starts with the skin care set's first item";
    FBoxes.clear();
}

namespace {
// Makes the program believe that a screen reader runs, by a process table with a single entry
// under the reader's name. It installs itself on construction and the destructor sets the table to
// null, not to an earlier one, so two of these must not overlap.
class TReaderProcess : public rtl::IProcessTable {
public:
    TReaderProcess() { rtl::SetProcessTable(this); }
    ~TReaderProcess() override { rtl::SetProcessTable(nullptr); }
    std::vector<rtl::TProcessEntry> Processes() const override { return {{7, ScreenReaderProcessName(), "", ""}}; }
};
}  // namespace

TEST_F(OrderSet, AScreenReaderHearsTheItemsFirstAndCancelOpensNothing) {
    // Has to live until the end of the test, as the table is taken away when it goes out of scope.
    TReaderProcess reader;
    ASSERT_TRUE(ScreenReaderActive());
    // One item of each type, so that every type letter is matched with its spoken name: Q, O, M, A
    // and D give Quick Order, Order Set, Order Menu, Order Action and Order Dialog.
    auto list = ListOf({"503^Q^Turn", "612^O^Skin care set", "602^M^Vitals", "9^A^Act", "111^D^Text"});
    FBoxAnswer = ui::mrCancel;
    EXPECT_FALSE(ActivateOrderList(list.get(), CurrentRelease(), FOwner.get(), 1, "", ""));
    ASSERT_EQ(FBoxes.size(), 1u);
    // The literal is broken right after a hex escape because such an escape takes in all hex
    // digits that follow, and the A of Alt is one.
    EXPECT_EQ(FBoxes[0],
              "Starting Order Set: This order set contains the following items:\r\n\r\nQuick Order Turn\r\n"
              "Order Set Skin care set\r\nOrder Menu Vitals\r\nOrder Action Act\r\nOrder Dialog Text\r\n\r\n"
              "Select the OK button to start this order set.To stop the order set while it is in process, press "
              "\xE2\x80\x9C" "Alt +F6\xE2\x80\x9D to navigate to the order set dialog, and select the Stop Order Set Button.");
    EXPECT_EQ(uOrderSet, nullptr);
    EXPECT_TRUE(ItemsResolved().empty());
}

TEST_F(OrderSet, AnActionFormOpensModallyAndReportsItsEnd) {
    FHost.DataStore().Execute("INSERT INTO order_action (ien, name, form_id) VALUES (621, 'Allergies', 1105),"
                              " (622, 'Other', 155)");
    int shown = 0;
    ui::TModalHandlerScope modal([&](ui::TCustomForm& Form) {
        EXPECT_EQ(Form.Name(), "frmOMAction");
        // Checked inside the handler, because the action counts as active ordering only while its
        // form is open; the last line of the test finds it over.
        EXPECT_TRUE(ActiveOrdering());
        ++shown;
        return ui::mrOk;
    });
    // The action number is the part before the semicolon, 620. The call returns after the modal
    // form has closed, so the owner has been told by then and no messages need to be run.
    EXPECT_TRUE(ActivateAction("620;999999", FOwner.get(), 6));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(uOrderAction, nullptr);
    EXPECT_EQ(FOwnerTold, std::vector<int>{6});
    EXPECT_FALSE(ActivateAction("621", FOwner.get(), 6)) << "allergy entry is not here yet";
    EXPECT_FALSE(ActivateAction("622", FOwner.get(), 6));
    // Still 1: neither of the two refused actions has opened a form.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(ActiveOrdering());
}

}  // namespace zelt::test
