// The review of the session's unsigned work through the modal handler against the in-process
// host's demo store: the lists and their headings, the send lines by choice, the host's refusals,
// the signature code, the session checks' return to the orders, the patient lock, the unattended
// run after a timeout, the single-item signature prompt and the unprocessed controlled substances.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

#include "OrdersHostFixture.h"
#include "accessibility/QZ508StaticText.h"
#include "accessibility/QZProcesses.h"
#include "broker/QBNet.h"
#include "chart/fPage.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "foundation/uGlobalVar.h"
#include "orders/fCSRemaining.h"
#include "orders/fCoPayDesc.h"
#include "orders/fOCSession.h"
#include "orders/fReview.h"
#include "orders/fSignItem.h"
#include "orders/rOrders.h"
#include "orders/uOrders.h"
#include "orders/uSignItems.h"
#include "platform/shell/Shell.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/HostSignOn.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

using TReviewAct = std::function<void(TfrmReview&)>;

// Drives the real review form without a screen: a test puts work into Changes, a modal handler
// stands in for the user and works the form's controls, and the outcome is read from four places,
// namely the calls the host recorded, the rows of its store, the message boxes in FBoxes and what
// is left in Changes. The factor registries, the patient lock flag and the save hook are global to
// the process, so one test could leak into the next. The constructor therefore resets them, and
// the destructor puts back the flag and the hook.
class Review : public OrdersHostTest {
protected:
    // The base is built first, then the member initializers run, then this body. FSecondNote can
    // therefore query the store, and FPreviousSave has already taken out the document hook before
    // anything is reset here.
    Review() : OrdersHostTest(WithoutActionOrders) {
        uPatientLocked = false;
        // the session checks have tests of their own; the one here that needs them turns them on
        FHost.DataStore().Execute("INSERT OR REPLACE INTO parameter (entity, name, value) VALUES ('SYS', 'QB ORDER CHECKING', 'D')");
        // The reset follows the write here and in OrderChecksOn. In the other order, an answer
        // taken from the old parameter could still stand.
        ResetOrderChecksEnabled();
        // Factor answers are kept in these registries from one review to the next, which
        // FactorReview relies on within a test. Left filled, they would also carry over from an
        // earlier test.
        SigItems().Clear();
        SigItemsCS().Clear();
    }
    // Must run before the review starts, since the setting decides whether signing passes through
    // the session checks window.
    void OrderChecksOn() {
        // A plain UPDATE is enough because the constructor has inserted the row. Without that row
        // it would change nothing and raise no error.
        FHost.DataStore().Execute("UPDATE parameter SET value = 'E' WHERE entity = 'SYS' AND name = 'QB ORDER CHECKING'");
        ResetOrderChecksEnabled();
    }
    ~Review() override {
        uPatientLocked = false;
        // A test may have installed a hook that writes to one of its own local variables. Left in
        // place, it would point to a variable that is gone, so the hook found at the start goes
        // back.
        SetSaveSignItem(CH_DOC, FPreviousSave);
    }

    // JESSUP's unsigned orders from earlier sessions, then one written in this session.
    void LoadWork() {
        // An order's ID is its number in the store and a second number after the semicolon:
        // "5012;1" belongs to order_entry row 5012. This order is added by hand and the rest come
        // from AddUnsignedToChanges, which is how the lists get both a "This Session" and a
        // "Previous Sessions" heading.
        Changes->Add(CH_ORD, "5012;1", "WARFARIN TAB 5MG", "", CH_SIGN_YES, "", 0, "Inpt. Meds");
        Changes->AddUnsignedToChanges();
    }

    // Runs the review; each showing of a window takes the next act (the review itself, or any
    // other form by its name).
    bool Run(std::vector<TReviewAct> Acts, bool TimedOut = false) {
        // Counts the reviews shown and is also the index of the next act. The handler changes it
        // by reference, so it can be compared with the number of acts after the review has ended.
        size_t next = 0;
        // The handler answers for the modal forms until Run returns. What it returns is the form's
        // modal result, so an act has to press a button of the form to end it with something other
        // than mrNone.
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) -> ui::TModalResult {
            if (auto* review = dynamic_cast<TfrmReview*>(&Form)) {
                // A review beyond the planned ones must not read past the end of Acts. It is
                // recorded as a failure and cancelled, so that the run still comes to an end.
                if (next >= Acts.size()) {
                    ADD_FAILURE() << "the review showed once more";
                    return ui::mrCancel;
                }
                // The index moves on before the act runs, so a failure inside the act cannot make
                // the next review repeat it.
                Acts[next++](*review);
                return review->ModalResult();
            }
            if (auto* remaining = dynamic_cast<TfrmCSRemaining*>(&Form)) {
                for (int i = 0; i < remaining->lstCSRemaining->Count(); ++i)
                    FRemaining.push_back(remaining->lstCSRemaining->Items()->Strings(i));
                return ui::mrOk;
            }
            if (auto* checks = dynamic_cast<TfrmOCSession*>(&Form)) {
                // accepted with a reason
                ++FSessionChecks;
                // The reason goes in before the click, so that Accept finds it already filled.
                checks->txtReason->SetText("Monitored closely");
                checks->cmdAccept->Click();
                return checks->ModalResult();
            }
            FOtherForms.push_back(Form.Name());
            return ui::mrCancel;
        });
        const bool result = TfrmReview::ReviewChanges(TimedOut, false);
        // Catches too few showings, as the handler catches too many. With an empty list of acts it
        // proves that no review appeared, which the empty and the timed-out runs depend on.
        EXPECT_EQ(next, Acts.size()) << "reviews shown";
        return result;
    }

    // Turns a list into text that can be compared in one step. A checked order reads "[x] WARFARIN
    // TAB 5MG", a grayed one starts with "[-] ", an unchecked one with "[ ] " and a heading with
    // "# ".
    static Lines Rows(ui::TCheckListBox* List) {
        Lines rows;
        for (int i = 0; i < List->Count(); ++i) {
            // The missing item is tested before the state, because a heading row has a box state
            // as well and would otherwise pass for an order.
            const char* mark = !TfrmReview::ItemOf(List, i)          ? "# "
                               : List->State(i) == ui::cbChecked   ? "[x] "
                               : List->State(i) == ui::cbGrayed    ? "[-] "
                                                                    : "[ ] ";
            rows.push_back(mark + MFunStrFirstLine(List->Items()->Strings(i)));
        }
        return rows;
    }
    // Text without a carriage return comes back whole, since find then gives npos and substr takes
    // everything. "A\r\nB" gives "A".
    static std::string MFunStrFirstLine(const std::string& Text) { return Text.substr(0, Text.find('\r')); }
    // Finds an order's row and gives -1 when it is not in the list. Headings have no item and are
    // passed over but still counted, so the first order under a single heading is row 1.
    static int RowOf(ui::TCheckListBox* List, const std::string& ID) {
        for (int i = 0; i < List->Count(); ++i)
            if (TChangeItem* item = TfrmReview::ItemOf(List, i); item && item->ID == ID) return i;
        return -1;
    }
    // The send lines of the one QBWDX SEND, in the order sent.
    Lines SendLines() {
        // Sent gives one list of parameters for each call of that name, in the order of the calls.
        std::vector<Lines> calls = Sent("QBWDX SEND");
        // With no send or several there is no single list to return. The helper records a failure
        // and returns an empty one, so the caller's comparison fails as well instead of indexing
        // into nothing.
        if (calls.size() != 1) {
            ADD_FAILURE() << calls.size() << " sends";
            return {};
        }
        Lines lines;
        // The fifth parameter holds the lines as numbered entries joined by bars.
        // "1=5001;1^1^1^E|2=5462;1^3^1^E" becomes the two lines "5001;1^1^1^E" and "5462;1^3^1^E".
        std::string list = calls[0][4];
        size_t start = 0;
        // An empty parameter gives no lines at all. Without that test the loop would run once and
        // add one empty line.
        while (start <= list.size() && !list.empty()) {
            size_t end = list.find('|', start);
            std::string entry = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // An entry without an equals sign is kept whole: find gives npos, and adding 1 wraps
            // it round to 0.
            lines.push_back(entry.substr(entry.find('=') + 1));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return lines;
    }
    // Types the code and, as JESSUP's service connection asks of every order, answers "not
    // related" for the whole column.
    static void Type(TfrmReview& Form, const std::string& Code) {
        // The code alone is not enough to sign, because OK is refused while a checked row still
        // has an open factor question. The ordinary and the controlled substance lists have a
        // registry each, so the column is answered in both. This counts on a column button's first
        // click answering no, and a button that is missing or disabled is passed over.
        Form.txtESCode->SetText(Code);
        for (TSigItems* registry : {&SigItems(), &SigItemsCS()})
            if (ui::TButton* sc = registry->ColumnButton(siServiceConnected); sc && sc->Enabled()) sc->Click();
    }
    static void SetRow(TfrmReview& Form, ui::TCheckListBox* List, const std::string& ID, ui::TCheckBoxState State) {
        const int row = RowOf(List, ID);
        // ASSERT_GE leaves this helper only, and the calling test goes on. The failure is still
        // recorded, with the order's ID.
        ASSERT_GE(row, 0) << ID;
        // The row is selected and its box set before the handler is called by hand, which is the
        // state a user's click would leave behind.
        List->SetItemIndex(row);
        List->SetState(row, State);
        Form.lstReviewClickCheck(List);
    }
    // JESSUP's warfarin and amoxicillin written in this session, the review signing them with her
    // code and Checks answering the session checks; the handler stands until the test ends.
    void SignWarfarinAndAmoxicillin(std::function<ui::TModalResult(TfrmOCSession&)> Checks) {
        // The checks are switched on before the review starts, and both orders carry the signed-on
        // user's number 1201.
        OrderChecksOn();
        Changes->Add(CH_ORD, "5012;1", "WARFARIN", "", CH_SIGN_YES, "", 1201, "Inpt. Meds");
        Changes->Add(CH_ORD, "5014;1", "AMOXICILLIN", "", CH_SIGN_YES, "", 1201, "Inpt. Meds");
        // The scope is a member because the review is started by the caller after this helper
        // returns; a local scope would already have ended. Checks is captured by value for the
        // same reason.
        FSigning = std::make_unique<ui::TModalHandlerScope>([Checks](ui::TCustomForm& Form) -> ui::TModalResult {
            if (auto* review = dynamic_cast<TfrmReview*>(&Form)) {
                // Each showing of the review types the code and presses OK again, so a review
                // shown a second time would be signed too. Tests that care about this count the
                // showings of the checks window.
                Type(*review, "signmt1");
                review->cmdOK->Click();
                return review->ModalResult();
            }
            if (auto* checks = dynamic_cast<TfrmOCSession*>(&Form)) return Checks(*checks);
            return ui::mrCancel;
        });
    }
    std::unique_ptr<ui::TModalHandlerScope> FSigning;
    // Looks among the orders only; a document with the same ID would not be found.
    bool InChanges(const std::string& ID) const { return Changes->Locate(CH_ORD, ID) != nullptr; }

    // The first note that belongs to a patient other than 100013, looked up in the store so that
    // the test does not depend on a fixed number.
    std::string FSecondNote = Value("SELECT ien FROM document WHERE dfn <> 100013 ORDER BY ien LIMIT 1");
    int FSessionChecks = 0;
    Lines FRemaining;
    Lines FOtherForms;
    // Takes the installed document hook out and keeps it for the destructor. Until a test sets its
    // own, documents have no save hook.
    TSaveSignItem FPreviousSave = SetSaveSignItem(CH_DOC, nullptr);
};

TEST_F(Review, NothingToReviewMakesNoCall) {
    // Setting up the fixture has made calls of its own, so the count is compared with this
    // starting point and not with zero.
    const size_t before = FHost.Calls().size();
    // No act is given, so Run also checks that no review is shown. The result is true all the
    // same: having nothing to review does not stop the caller.
    EXPECT_TRUE(Run({}));
    EXPECT_EQ(FHost.Calls().size(), before);
}

TEST_F(Review, ListsTheSessionsOrdersByGroupAndTheControlledSubstancesApart) {
    LoadWork();
    Lines main, cs;
    // The rows are copied out while the form exists and examined after Run, when it has closed.
    Run({[&](TfrmReview& Form) {
        main = Rows(Form.lstReview);
        cs = Rows(Form.lstCSReview);
        // Panel 3 is the provider's, with the field for the signature code. The nurse's review
        // shows panel 2 with the release choices in its place.
        EXPECT_EQ(Form.ShowPanel(), 3);
        EXPECT_TRUE(Form.pnlSignature->Visible());
        // The rows are checked but no code has been typed, and the button's caption follows both.
        EXPECT_EQ(Form.cmdOK->Caption(), "Don't Sign");
        Form.cmdCancel->Click();
    }});
    // Guards the four indexed reads below; a shorter list ends the test here.
    ASSERT_GE(main.size(), 4u);
    EXPECT_EQ(main[0], "# My Unsigned Orders - This Session");
    EXPECT_EQ(main[1], "[x] WARFARIN TAB 5MG");
    // The blank row between two groups has no item either, so it reads as the mark "# " followed
    // by its three spaces.
    EXPECT_EQ(main[2], "#    ");
    EXPECT_EQ(main[3], "# My Unsigned Orders - Previous Sessions");
    // the outside medication of an earlier session is listed like the others
    EXPECT_NE(std::find(main.begin(), main.end(), "[x] Non-QZ ASPIRIN 81MG TAB"), main.end());
    EXPECT_NE(std::find(main.begin(), main.end(), "# Others' Unsigned Orders Orders - All Sessions"), main.end());
    EXPECT_NE(std::find(main.begin(), main.end(), "[x] METOPROLOL TARTRATE TAB 25MG"), main.end());
    // the discontinue and the hold stay with the ordinary orders; the two controlled substances go apart
    EXPECT_NE(std::find(main.begin(), main.end(), "[x] Discontinue NPO"), main.end());
    EXPECT_NE(std::find(main.begin(), main.end(), "[x] Hold WARFARIN TAB 5MG until the INR is back"), main.end());
    ASSERT_EQ(cs.size(), 4u) << ::testing::PrintToString(cs);
    EXPECT_EQ(cs[0], "# My Unsigned Orders - Previous Sessions");
    EXPECT_EQ(cs[1], "[x] OXYCODONE TAB 5MG");
    EXPECT_EQ(cs[2], "[x] LORAZEPAM TAB 1MG");
    // Cancel sends nothing and keeps the work
    EXPECT_EQ(CountOf("QBWDX SEND"), 0u);
    // Cancel leaves the order in Changes, unlike OK and the timed-out run, which take it out.
    EXPECT_TRUE(InChanges("5012;1"));
}

// The provider's lines by each row's state and the code.
TEST_F(Review, ProviderSendLinesFollowTheRowsAndTheCode) {
    // Five orders cover the ways a provider's row can go out. The fourth argument is the group,
    // empty for work of this session, and the sign state decides how the row's box starts.
    Changes->Add(CH_ORD, "5001;1", "CBC", "", CH_SIGN_YES, "", 1201, "LABORATORY");      // checked
    Changes->Add(CH_ORD, "5462;1", "Weigh", "", CH_SIGN_NA, "", 1201, "NURSING");        // grayed, needs none
    Changes->Add(CH_ORD, "5461;3", "Hold", "", CH_SIGN_NA, "", 1201, "Inpt. Meds");     // grayed, needs one
    Changes->Add(CH_ORD, "5004;2", "DC NPO", "Other Unsigned", CH_SIGN_NO, "", 1201, "DIET", true);  // unchecked
    Changes->Add(CH_ORD, "5002;1", "Metoprolol", "", CH_SIGN_NO, "", 1201, "Inpt. Meds");            // unchecked
    bool result = Run({[&](TfrmReview& Form) {
        // The code is typed in capitals here and in small letters elsewhere; both sign.
        Type(Form, "SIGNMT1");
        EXPECT_EQ(Form.cmdOK->Caption(), "Sign");
        Form.cmdOK->Click();
    }});
    EXPECT_TRUE(result);
    const Lines lines = SendLines();
    // A line is the order, its signature, its release and its nature. The checked order goes as
    // 1^1, signed and released. The grayed one that needs no signature goes as 3^1 and is
    // released. The grayed one that needs a signature and the unchecked one of this session go as
    // 2^0, unsigned and held back. The unchecked order in the "Other Unsigned" group gives no
    // line, so five orders make four lines.
    EXPECT_EQ(lines, (Lines{"5001;1^1^1^E", "5462;1^3^1^E", "5461;3^2^0^E", "5002;1^2^0^E"}));
    // the code goes enciphered, never as typed
    ASSERT_EQ(CountOf("QBWDX SEND"), 1u);
    EXPECT_NE(Sent("QBWDX SEND")[0][3], " SIGNMT1");
    EXPECT_EQ(Value("SELECT status FROM order_entry WHERE ien = 5001"), "ACTIVE");
    EXPECT_EQ(Value("SELECT status FROM order_entry WHERE ien = 5462"), "ACTIVE");
    EXPECT_EQ(Value("SELECT status FROM order_entry WHERE ien = 5461"), "UNSIGNED");
    // everything listed left Changes and its locks
    EXPECT_EQ(Changes->Count(), 0);
    // At least one unlock for each of the five orders, including the one that had no line in the
    // send.
    EXPECT_GE(CountOf("QBWDX UNLOCK ORDER"), 5u);
}

TEST_F(Review, CheckedWithoutACodeIsDontSignAndGoesUnsigned) {
    Changes->Add(CH_ORD, "5001;1", "CBC", "", CH_SIGN_YES, "", 1201, "LABORATORY");
    Changes->Add(CH_ORD, "5462;1", "Weigh", "Other Unsigned", CH_SIGN_NO, "", 1201, "NURSING");
    Run({[&](TfrmReview& Form) {
        // A checked row does not make the button say "Sign" while the code is empty.
        EXPECT_EQ(Form.cmdOK->Caption(), "Don't Sign");
        Form.cmdOK->Click();
    }});
    // the unsigned previous-session order gives no line at all
    EXPECT_EQ(SendLines(), (Lines{"5001;1^2^0^E"}));
    EXPECT_EQ(Value("SELECT status FROM order_entry WHERE ien = 5001"), "UNSIGNED");
    // no S or R: nothing printed
    EXPECT_EQ(CountOf("QBWD2 DEVINFO"), 0u);
}

TEST_F(Review, AnInvalidCodeKeepsTheDialogOpenAndSendsNothing) {
    Changes->Add(CH_ORD, "5001;1", "CBC", "", CH_SIGN_YES, "", 1201, "LABORATORY");
    Run({[&](TfrmReview& Form) {
        Type(Form, "wrong1");
        Form.cmdOK->Click();
        // OK has to leave the modal result at mrNone for the dialog to stay open. The act then
        // cancels, so that the handler has a real result to return.
        EXPECT_EQ(Form.ModalResult(), ui::mrNone);
        Form.cmdCancel->Click();
    }});
    // FBoxes keeps each message as its title, a colon and its text. Comparing the whole list also
    // proves that no other box came up.
    EXPECT_EQ(FBoxes, (Lines{"Unrecognized Signature Code: Not a valid electronic signature code.  Enter a valid code or press Cancel."}));
    EXPECT_EQ(CountOf("QBWDX SEND"), 0u);
    EXPECT_TRUE(InChanges("5001;1"));
}

TEST_F(Review, HostRefusalsAreToldWithTheirTailsAndStayToBeOfferedAgain) {
    // One order the host accepts and two it refuses, so the test shows that a refusal does not
    // hold back the rest of the same send.
    Changes->Add(CH_ORD, "5001;1", "CBC", "", CH_SIGN_YES, "", 1201, "LABORATORY");
    Changes->Add(CH_ORD, "5465;1", "FUROSEMIDE TAB 40MG", "", CH_SIGN_YES, "", 1201, "Inpt. Meds");
    Changes->Add(CH_ORD, "5466;1", "KNEE 3 VIEWS RIGHT", "", CH_SIGN_YES, "", 1201, "IMAGING");
    Run({[&](TfrmReview& Form) {
        Type(Form, "signmt1");
        Form.cmdOK->Click();
    }});
    Lines errors;
    // Other boxes may come up as well, so only the refusals are kept. Searching backwards from
    // position 0 can match at the very start alone, which makes rfind a test for a prefix.
    for (const std::string& box : FBoxes)
        if (box.rfind("Error Saving Order: ", 0) == 0) errors.push_back(box);
    // Two refusals give two boxes, one for each order, and both are read by index below.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "Error Saving Order: The error, Invalid Pharmacy order number, occurred while trying to save:\r\n\r\n"
              "FUROSEMIDE TAB 40MG\r\n\r\nThe changes to this order have not been saved.  You must contact Pharmacy "
              "to complete any action on this order.");
    // The closing sentence depends on the service that refused: the pharmacy order sends the user
    // to Pharmacy, this one to Imaging.
    EXPECT_NE(errors[1].find("You must contact the Imaging Department for help completing this order."), std::string::npos);
    // the refused orders are still the user's to sign; the signed one is done
    EXPECT_FALSE(InChanges("5001;1"));
    // Locate gives a null pointer for an order that is gone, so its presence is asserted before
    // the next line reads through it.
    ASSERT_TRUE(InChanges("5465;1"));
    // The order was added as CH_SIGN_YES. After the refusal it is set to CH_SIGN_NO, so it waits
    // in Changes without being marked for signature.
    EXPECT_EQ(Changes->Locate(CH_ORD, "5465;1")->SignState, CH_SIGN_NO);
    EXPECT_TRUE(InChanges("5466;1"));
}

TEST_F(Review, ALineThatOnlyNeedsASignatureIsNoError) {
    rtl::TStringList list;
    // The line claims 3, no signature needed, for an order that does need one.
    list.Add("5461;3^3^1^E");
    SendOrders(&list, "");
    ASSERT_EQ(list.Count(), 1);
    // SendOrders replaces the lines it was given with the host's answers. "5461;3^3^1^E" comes
    // back as the bare "5461;3", with no error text after the ID.
    EXPECT_EQ(list[0], "5461;3");
    // One order that needs a signature is enough to make the answer true. The next line asks about
    // the other order alone to show that it was not the cause.
    EXPECT_TRUE(AnyOrdersRequireSignature(ListOf({"5462;1", "5461;3"}).get()));
    EXPECT_FALSE(AnyOrdersRequireSignature(ListOf({"5462;1"}).get()));
    EXPECT_FALSE(OrderRequiresSignature("5462;1"));
    EXPECT_TRUE(OrderRequiresSignature("5001;1"));
}

TEST_F(Review, AControlledSubstanceDiscontinueSignsWithoutTheCard) {
    // The store has to carry the discontinue before the review opens, since the review sorts its
    // rows into the two lists as it is filled.
    FHost.DataStore().Execute("UPDATE order_entry SET discontinue = 1 WHERE ien = 5451");
    Changes->Add(CH_ORD, "5451;1", "LORAZEPAM", "", CH_SIGN_YES, "", 1201, "Out. Meds", true);
    Lines main;
    Run({[&](TfrmReview& Form) {
        main = Rows(Form.lstReview);
        // Not even a heading is left in the controlled substance list: the discontinue stands
        // among the ordinary orders and is signed with the code alone.
        EXPECT_EQ(Form.lstCSReview->Count(), 0);
        Type(Form, "signmt1");
        Form.cmdOK->Click();
    }});
    EXPECT_EQ(SendLines(), (Lines{"5451;1^1^1^E"}));
}

TEST_F(Review, ReturnToOrdersInTheSessionChecksEndsTheStepWithNothingSent) {
    size_t sessions = 0;
    SignWarfarinAndAmoxicillin([&](TfrmOCSession& checks) {
        ++sessions;
        // The window's own button is pressed first and the handler then answers mrCancel itself,
        // whatever result the button left.
        checks.cmdReturn->Click();
        return ui::mrCancel;
    });
    // ReviewChanges is called directly because Run would install a handler of its own, which
    // accepts the session checks. The false result tells the caller not to go on.
    EXPECT_FALSE(TfrmReview::ReviewChanges(false, false));
    // Once only: going back to the orders does not bring the checks up a second time.
    EXPECT_EQ(sessions, 1u);
    EXPECT_EQ(CountOf("QBWDX SEND"), 0u);
    EXPECT_TRUE(InChanges("5012;1"));
    EXPECT_TRUE(InChanges("5014;1"));
}

TEST_F(Review, AnOrderCancelledInTheSessionChecksLeavesTheRestToBeSigned) {
    size_t sessions = 0;
    SignWarfarinAndAmoxicillin([&](TfrmOCSession& checks) {
        ++sessions;
        // Starts at 1 to pass over the grid's heading row. Rows that are not order rows are
        // skipped too, and column 1 holds the order's ID.
        for (int row = 1; row < checks.grdChecks->RowCount(); ++row)
            if (checks.IsOrderRow(row) && checks.RowState(row, 1) == "5014;1") checks.ToggleCancel(row);
        // Cancels the orders toggled above. If that leaves nothing to check, the window closes by
        // itself, which is why its visibility is tested before anything is accepted.
        checks.cmdCancelOrder->Click();
        if (checks.Visible()) {  // the warfarin's interaction is still there: accepted
            checks.txtReason->SetText("Monitored closely");
            checks.cmdAccept->Click();
        }
        return checks.ModalResult();
    });
    EXPECT_TRUE(TfrmReview::ReviewChanges(false, false));
    // The count is left open upwards because the number of showings is not what this test is
    // about. It must be at least one, or nothing was cancelled in the checks at all.
    EXPECT_GE(sessions, 1u);
    EXPECT_EQ(Sent("QBWDXC DELORD").size(), 1u) << "the amoxicillin is cancelled";
    // Goes through whatever answers were stored. When none were, there is nothing to compare and
    // the check holds.
    for (const Lines& call : Sent("QBWDXZ4 CPINFO")) {
        EXPECT_EQ(call[0].find("5014;1"), std::string::npos) << "no answers are stored for the cancelled order";
    }
    ASSERT_EQ(CountOf("QBWDX SEND"), 1u) << "the rest are sent";
    const Lines lines = SendLines();
    ASSERT_EQ(lines.size(), 1u);
    // Only the ID is compared, since how the order was signed belongs to other tests. Piece counts
    // from 1, so "5012;1^1^1^E" gives "5012;1".
    EXPECT_EQ(Piece(lines[0], '^', 1), "5012;1");
    EXPECT_FALSE(InChanges("5012;1"));
    // Both orders have left Changes, for different reasons: one was signed and the other
    // cancelled.
    EXPECT_FALSE(InChanges("5014;1"));
}

TEST_F(Review, ARefusedPatientLockEndsTheStepBeforeAnythingIsSigned) {
    // Another user, 1202, holds the lock on the patient before OK is pressed.
    FHost.DataStore().Execute("INSERT INTO patient_order_lock (dfn, user_ien, connection) VALUES (100013, 1202, '')");
    Changes->Add(CH_ORD, "5001;1", "CBC", "", CH_SIGN_YES, "", 1201, "LABORATORY");
    Run({[&](TfrmReview& Form) {
        Type(Form, "signmt1");
        Form.cmdOK->Click();
        // The refused lock leaves the dialog open, as a wrong code does, and the act closes it.
        EXPECT_EQ(Form.ModalResult(), ui::mrNone);
        Form.cmdCancel->Click();
    }});
    EXPECT_EQ(CountOf("QBWDX SEND"), 0u);
    EXPECT_EQ(CountOf("QBWDXC SESSION"), 0u);
    EXPECT_TRUE(InChanges("5001;1"));
    ASSERT_FALSE(FBoxes.empty());
    // The last box is the one that matters, and only its start is compared because the rest gives
    // the details of the lock.
    EXPECT_EQ(FBoxes.back().rfind("Unable to Lock: ", 0), 0u) << FBoxes.back();
}

TEST_F(Review, TimedOutSignsNothingShowsNothingAndEmptiesChanges) {
    Changes->Add(CH_ORD, "5001;1", "CBC", "", CH_SIGN_YES, "", 1201, "LABORATORY");
    Changes->Add(CH_ORD, "5465;1", "FUROSEMIDE", "", CH_SIGN_YES, "", 1201, "Inpt. Meds");
    // No act is given, so a review that showed would be a failure. The second argument marks the
    // timeout.
    EXPECT_TRUE(Run({}, true));
    EXPECT_TRUE(FBoxes.empty()) << ::testing::PrintToString(FBoxes);
    // The orders are sent even though nobody is there to sign: 2^0 leaves each one unsigned and
    // unreleased in the store. Both were marked for signature, which a timeout does not honour.
    EXPECT_EQ(SendLines(), (Lines{"5001;1^2^0^E", "5465;1^2^0^E"}));
    EXPECT_EQ(Value("SELECT status FROM order_entry WHERE ien = 5001"), "UNSIGNED");
    EXPECT_EQ(CountOf("QBWDXC SESSION"), 0u);
    // Changes ends up empty, so the caller is not held up by work that nobody will come back to.
    EXPECT_EQ(Changes->Count(), 0);
}

TEST_F(Review, DocumentsAreSavedWithTheCodeOnlyWhenChecked) {
    Lines saved;
    // Stands in for the part of the program that saves notes and records whether a code came with
    // each ID. It writes to a local variable, which is why the destructor takes the hook out
    // again.
    SetSaveSignItem(CH_DOC, [&](const std::string& ID, const std::string& Code) {
        saved.push_back(ID + (Code.empty() ? " unsigned" : " signed"));
    });
    Changes->Add(CH_DOC, "4001", "HOSPITALIST PROGRESS NOTE", "", CH_SIGN_YES);
    Changes->Add(CH_DOC, FSecondNote, "SECOND NOTE", "", CH_SIGN_NO);
    Run({[&](TfrmReview& Form) {
        Type(Form, "signmt1");
        Form.cmdOK->Click();
    }});
    // Both notes reach the hook. The unchecked one arrives with an empty code, which means it is
    // saved but not signed.
    EXPECT_EQ(saved, (Lines{"4001 signed", FSecondNote + " unsigned"}));
    EXPECT_EQ(Changes->Count(), 0);
}

TEST_F(Review, AHeaderRowsBoxChangesNothingSent) {
    Changes->Add(CH_ORD, "5001;1", "CBC", "", CH_SIGN_YES, "", 1201, "LABORATORY");
    Run({[&](TfrmReview& Form) {
        // Row 0 is the group's heading. Its box is cleared and the click handler called as for an
        // order, and the order below must still go out as signed.
        Form.lstReview->SetItemIndex(0);
        Form.lstReview->SetState(0, ui::cbUnchecked);
        Form.lstReviewClickCheck(Form.lstReview);
        Type(Form, "signmt1");
        Form.cmdOK->Click();
    }});
    EXPECT_EQ(SendLines(), (Lines{"5001;1^1^1^E"}));
}

TEST_F(Review, TheChildrenOfAComplexOrderFollowTheirParentsCheck) {
    // This order has no parent and serves as the control: it must keep its check while the two
    // children change.
    Changes->Add(CH_ORD, "5001;1", "CBC", "", CH_SIGN_YES, "", 1201, "LABORATORY");
    // Both children name "5400" as their parent. That shared ID joins them, although no row for
    // the parent is in the list.
    Changes->Add(CH_ORD, "5462;1", "Weigh", "", CH_SIGN_YES, "5400", 1201, "NURSING");
    Changes->Add(CH_ORD, "5463;1", "Diet", "", CH_SIGN_YES, "5400", 1201, "DIET");
    Run({[&](TfrmReview& Form) {
        SetRow(Form, Form.lstReview, "5462;1", ui::cbUnchecked);
        // The other child follows although only the first was clicked, so a complex order cannot
        // be signed in part.
        EXPECT_EQ(Form.lstReview->State(RowOf(Form.lstReview, "5463;1")), ui::cbUnchecked);
        EXPECT_EQ(Form.lstReview->State(RowOf(Form.lstReview, "5001;1")), ui::cbChecked);
        Form.cmdCancel->Click();
    }});
}

// The review's drawing, measuring and hover handlers serve only the caption check lists (the
// factor registry, which draws before them, passes the list on).
TEST_F(Review, TheListHandlersRefuseAnotherKindOfControl) {
    LoadWork();
    Run({[&](TfrmReview& Form) {
        // A check list of the general kind placed on the same form. It shows that the handlers ask
        // for the more exact caption class and are not content with any check list.
        ui::TCheckListBox* plain = ui::Place<ui::TCheckListBox>(&Form, &Form, "lstPlain", 0, 0, 60, 40);
        plain->Items()->Add("a row");
        struct Case {
            const char* handler;
            std::function<void(rtl::TObject*)> call;
            const char* message;
        };
        // Filled in by the measure handler through its reference parameter. It is declared outside
        // the cases so that it can be examined after the loop.
        int height = 0;
        // Draw and measure take a window control and hover takes any object, so the first two
        // cast. A null pointer stays null through the cast and reaches the handler as such.
        const std::vector<Case> cases = {
            {"draw", [&](rtl::TObject* C) { Form.lstReviewDrawItem(dynamic_cast<ui::TWinControl*>(C), 0, Form.lstReview->ItemRect(0), 0); },
             "Invalid Component in Control"},
            {"measure", [&](rtl::TObject* C) { Form.lstReviewMeasureItem(dynamic_cast<ui::TWinControl*>(C), 0, height); },
             "Invalid Component in Sender"},
            {"hover", [&](rtl::TObject* C) { Form.lstReviewMouseMove(C, 0, 4, 4); }, "Invalid component type"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.handler);
            // Three wrong senders: a control of a near class, one of a quite different class and
            // none at all. The casts give the braced list a single element type.
            for (rtl::TObject* wrong : {static_cast<rtl::TObject*>(plain), static_cast<rtl::TObject*>(Form.txtESCode),
                                        static_cast<rtl::TObject*>(nullptr)}) {
                // Caught by hand because the message is compared as well as the type. Each handler
                // has wording of its own, so the message also shows which of them refused.
                try {
                    c.call(wrong);
                    ADD_FAILURE() << "not refused";
                } catch (const rtl::Exception& E) {
                    EXPECT_EQ(E.Message(), c.message);
                }
            }
            // The handlers accept both of the form's own lists. LoadWork has given each at least
            // one row, so row 0 exists in both.
            EXPECT_NO_THROW(c.call(Form.lstCSReview));
            EXPECT_NO_THROW(c.call(Form.lstReview));
        }
        // Shows that the measure handler wrote a usable height into the variable that began at 0.
        EXPECT_GE(height, 13);
        Form.cmdCancel->Click();
    }});
}

TEST_F(Review, HoveringARowMakesItsTextTheListsHintAndLeavingTheRowsClearsIt) {
    LoadWork();
    Run({[&](TfrmReview& Form) {
        ui::TCheckListBox* list = Form.lstReview;
        const int row = RowOf(list, "5012;1");
        ASSERT_GE(row, 0);
        const ui::TRect rect = list->ItemRect(row);
        // The event is raised directly with a point inside the row: 30 pixels from its left edge
        // and halfway down.
        list->OnMouseMove(list, 0, rect.Left + 30, (rect.Top + rect.Bottom) / 2);
        EXPECT_EQ(list->Hint(), list->Items()->Strings(row));
        const ui::TRect last = list->ItemRect(list->Count() - 1);
        // Five pixels below the last row belongs to no row. An old hint left standing there would
        // describe an order the mouse is no longer on.
        list->OnMouseMove(list, 0, 30, last.Bottom + 5);
        EXPECT_EQ(list->Hint(), "");
        Form.cmdCancel->Click();
    }});
}

TEST_F(Review, TheSignaturePromptRetriesUntilAValidCodeOrCancel) {
    int shown = 0;
    // Starts with text in it, so the later checks prove that SignatureForItem writes its result
    // whatever was there before.
    std::string code = "left over";
    {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) -> ui::TModalResult {
            // A cast to a reference throws if a different form opens, which fails the test at
            // once.
            auto& prompt = dynamic_cast<TfrmSignItem&>(Form);
            ++shown;
            EXPECT_EQ(prompt.Caption(), "Electronic Signature");
            // Three tries within one showing: the two wrong codes each bring up a box and leave
            // the prompt open, and the valid one closes it.
            prompt.txtESCode->SetText("nope1");
            prompt.cmdOKClick();
            prompt.txtESCode->SetText("nope2");
            prompt.cmdOKClick();
            EXPECT_EQ(prompt.ModalResult(), ui::mrNone);
            prompt.txtESCode->SetText("signmt1");
            prompt.cmdOKClick();
            return prompt.ModalResult();
        });
        SignatureForItem(10, "Enter your electronic signature to release these orders.", "Electronic Signature", code);
    }
    // The retries happen inside the same window. The prompt is not closed and opened again after a
    // wrong code.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(std::count(FBoxes.begin(), FBoxes.end(),
                         "Unrecognized Signature Code: Not a valid electronic signature code.  Enter a valid code or "
                         "press Cancel."),
              2);
    EXPECT_FALSE(code.empty());
    // The caller gets the code back enciphered and not as it was typed.
    EXPECT_NE(code, "signmt1");
    {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) -> ui::TModalResult {
            auto& prompt = dynamic_cast<TfrmSignItem&>(Form);
            // A valid code is typed, but OK is not pressed. Typing alone must not count as a
            // signature.
            prompt.txtESCode->SetText("signmt1");
            return ui::mrNone;   // the window's close box
        });
        SignatureForItem(10, "text", "Electronic Signature", code);
    }
    // The first prompt had left a code in the variable, so the empty string shows that giving up
    // clears it. A caller can take an empty code to mean that nothing was signed.
    EXPECT_EQ(code, "");
}

TEST_F(Review, TheUnprocessedControlledSubstancesShowOwnBeforeOthers) {
    // Gives this order to another user in the store, as its item's user number 1202 also says.
    FHost.DataStore().Execute("UPDATE order_entry SET entered_by = 1202 WHERE ien = 5003");
    rtl::TStringList orders, csorders;
    // The three items live on the stack of this test, and the lists below hold pointers to them.
    TChangeItem mine(CH_ORD, "5451;1", "", "", 1, "", 1201, "", false, false);
    TChangeItem others(CH_ORD, "5003;1", "", "", 1, "", 1202, "", false, false);
    TChangeItem ordinary(CH_ORD, "5001;1", "", "", 1, "", 1201, "", false, false);
    // The other user's order is added first on purpose. If the form kept the order of the list,
    // the two groups would come out the wrong way round.
    csorders.AddObject("a", &others);
    csorders.AddObject("b", &mine);
    // A heading row without an item has to be passed over and not read.
    csorders.AddObject("header", nullptr);
    // An ordinary unsigned order among the rest. It must not appear in the form, which is about
    // controlled substances.
    orders.AddObject("c", &ordinary);
    Lines rows;
    {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) -> ui::TModalResult {
            auto& form = dynamic_cast<TfrmCSRemaining&>(Form);
            for (int i = 0; i < form.lstCSRemaining->Count(); ++i) rows.push_back(form.lstCSRemaining->Items()->Strings(i));
            return ui::mrOk;
        });
        CSRemaining(&orders, &csorders);
    }
    // Two headings, one order under each and a blank row between the groups make five. The
    // ordinary order and the heading without an item add none.
    ASSERT_EQ(rows.size(), 5u) << ::testing::PrintToString(rows);
    EXPECT_EQ(rows[0], "My Unsigned Controlled Substance Orders");
    // The items were built with empty text, so the drug's name on this row comes from the order
    // itself. It is indented by four spaces under its heading.
    EXPECT_EQ(rows[1].rfind("    LORAZEPAM TAB 1MG ", 0), 0u) << rows[1];
    EXPECT_EQ(rows[2], "");
    EXPECT_EQ(rows[3], "Other User's Unsigned Controlled Substance Orders");
    EXPECT_EQ(rows[4].rfind("    OXYCODONE TAB 5MG ", 0), 0u) << rows[4];
    // with none of the listed orders still unsigned the form does not show
    bool shown = false;
    rtl::TStringList none;
    none.AddObject("c", &ordinary);
    // This handler's one purpose is to notice a form that should not appear. It also answers mrOk,
    // so the test ends even if one does.
    ui::TModalHandlerScope scope([&](ui::TCustomForm&) -> ui::TModalResult {
        shown = true;
        return ui::mrOk;
    });
    // A null second list is accepted and counts as having no controlled substances.
    CSRemaining(&none, nullptr);
    EXPECT_FALSE(shown);
}


TEST_F(Review, ACardThatCannotSignLeavesTheControlledSubstancesUnsignedAndSignsTheRest) {
    // no card reader on this workstation
    Changes->Add(CH_ORD, "5001;1", "CBC", "", CH_SIGN_YES, "", 1201, "LABORATORY");
    Changes->Add(CH_ORD, "5003;1", "OXYCODONE", "", CH_SIGN_YES, "", 1201, "Inpt. Meds");
    Run({[&](TfrmReview& Form) {
        // Row 1, directly under the heading of its list.
        ASSERT_EQ(RowOf(Form.lstCSReview, "5003;1"), 1);
        // The row is checked and the code is typed, so what keeps the order unsigned is the card
        // and nothing the user chose.
        EXPECT_EQ(Form.lstCSReview->State(1), ui::cbChecked);
        EXPECT_TRUE(Form.lblSmartCardNeeded->Visible());
        Type(Form, "signmt1");
        Form.cmdOK->Click();
    }});
    // The box has an empty title, so its record begins with the colon itself.
    bool told = false;
    for (const std::string& box : FBoxes)
        told = told || box.rfind(": The Controlled Substance order(s) will remain unreleased.", 0) == 0;
    EXPECT_TRUE(told) << ::testing::PrintToString(FBoxes);
    // One send carries both: the ordinary order signed by the code, the controlled substance as
    // 2^0.
    EXPECT_EQ(SendLines(), (Lines{"5001;1^1^1^E", "5003;1^2^0^E"}));
    EXPECT_EQ(Value("SELECT status FROM order_entry WHERE ien = 5003"), "UNSIGNED");
    EXPECT_EQ(Value("SELECT status FROM order_entry WHERE ien = 5001"), "ACTIVE");
}

TEST_F(Review, APrescriberCheckThatFailsLeavesTheControlledSubstanceUnsignable) {
    // any answer but a pass: here the prescriber may not order the drug's schedule
    FHost.DataStore().Execute("UPDATE prescriber_dea SET schedules = '3,4,5' WHERE user_ien = 1201");
    FHost.DataStore().Execute("UPDATE order_entry SET orderable_ien = (SELECT MIN(ien) FROM orderable_item) WHERE ien = 5003");
    Changes->Add(CH_ORD, "5003;1", "OXYCODONE", "", CH_SIGN_YES, "", 1201, "Inpt. Meds");
    Run({[&](TfrmReview& Form) {
        ASSERT_EQ(RowOf(Form.lstCSReview, "5003;1"), 1);
        // The order was added as CH_SIGN_YES, but the failed check overrules that. A grayed box
        // marks a row that cannot be signed.
        EXPECT_EQ(Form.lstCSReview->State(1), ui::cbGrayed);
        Form.cmdCancel->Click();
    }});
    // One order, one check. The assertion also guards the indexed read on the next line.
    ASSERT_EQ(CountOf("QBWDXZ1 FAILDEA"), 1u);
    EXPECT_EQ(Sent("QBWDXZ1 FAILDEA")[0][2], "O");
}

TEST_F(Review, ScreenshotWithTheFactorColumnsAndTheControlledSubstances) {
    LoadWork();
    bool saved = false;
    Run({[&](TfrmReview& Form) {
        EXPECT_TRUE(Form.fraCoPay->Visible());
        EXPECT_GT(Form.lstCSReview->Count(), 0);
        EXPECT_GT(SigItems().StsCount(), 0);
        // The lists are laid out again at a known size, so the picture does not depend on the size
        // the form chose for itself.
        Form.SetBounds(0, 0, 760, 720);
        // the rows place their boxes as they are drawn at the new size
        for (int turn = 0; turn < 3; ++turn) ui::Application->ProcessMessages();
        const std::string file = (std::filesystem::current_path() / "review-sign.png").string();
        // A picture from an earlier run is removed first. Otherwise the later test that the file
        // exists could be met by the old one.
        std::filesystem::remove(file);
        saved = ui::test::SaveScreenshot(&Form, file) && std::filesystem::exists(file);
        Form.cmdCancel->Click();
    }});
    EXPECT_TRUE(saved);
}

TEST_F(Review, ListsOfManyRowsGrowTheDialogToTheWorkArea) {
    // two rows of orders showed, and the note was out of sight
    LoadWork();
    Run({[&](TfrmReview& Form) {
        // A list hides rows when the heights of all its rows add up to more than its client
        // height: five rows of 20 need 100 pixels, so a client height of 90 hides something.
        const auto hidden = [](ui::TCheckListBox* List) {
            int rows = 0;
            for (int i = 0; i < List->Count(); ++i) rows += List->LBGetItemHeight(i);
            return rows > List->ClientHeight();
        };
        ASSERT_TRUE(Form.pnlCSReview->Visible());
        EXPECT_FALSE(hidden(Form.lstCSReview));
        // The ordinary list may still need to scroll, but only once the form has taken the whole
        // height of the work area. A smaller form with hidden rows would have had room to grow.
        if (hidden(Form.lstReview)) {
            EXPECT_EQ(Form.Height(), ui::Screen->WorkAreaHeight());
        }
        EXPECT_GE(Form.Top(), ui::Screen->WorkAreaRect().Top);
        EXPECT_LE(Form.Top() + Form.Height(), ui::Screen->WorkAreaRect().Bottom);
        Form.cmdCancel->Click();
    }});
}

TEST_F(Review, EachFactorBoxStaysOnItsOwnRowWhenTheListScrolls) {
    // a box whose row was scrolled away, or never drawn, stayed where the list had put it, on
    // another order's row
    LoadWork();
    int shown = 0;
    std::vector<std::string> misplaced;
    Run({[&](TfrmReview& Form) {
        ui::TCheckListBox* list = Form.lstReview;
        ASSERT_GT(SigItems().StsCount(), 0);
        // One pass over the boxes, repeated after each scroll. The label goes into the failure
        // text, so that a misplaced box can be traced to the step that moved it.
        const auto check = [&](const char* When) {
            // Pending messages and a full repaint come first, because the boxes are put in place
            // as their rows are drawn.
            ui::Application->ProcessMessages();
            list->Repaint();
            for (int row = 0; row < list->Count(); ++row)
                for (int f = 0; f < FlagCount; ++f) {
                    // Null where the row is a heading or the order is not asked this factor.
                    TSigCheckBox* box = SigItems().CheckBoxAt(row, static_cast<TSigItemType>(f));
                    if (!box) continue;
                    // The box's middle decides its row. With a row from 20 to 40, a box at 22 of
                    // height 16 has its middle at 30 and is in place. If the list scrolls by one
                    // row and the box stays behind, its own row is now 0 to 20 and the box is
                    // counted as misplaced.
                    const int middle = box->Top() + box->Height() / 2;
                    // A box outside the visible part of the list cannot mislead anybody, so it is
                    // neither counted nor checked.
                    if (middle < 0 || middle >= list->ClientHeight()) continue;  // out of the list's view
                    ++shown;
                    const ui::TRect rect = list->ItemRect(row);
                    if (middle < rect.Top || middle >= rect.Bottom)
                        misplaced.push_back(std::string(When) + ": row " + std::to_string(row));
                }
        };
        check("first shown");
        // Scrolls down and then only part of the way back, so that boxes both leave the view and
        // return to it.
        list->SetTopIndex(4);
        check("scrolled down");
        list->SetTopIndex(1);
        check("scrolled back");
        Form.cmdCancel->Click();
    }});
    // Without this the test would pass when no box was visible at all.
    EXPECT_GT(shown, 3);
    EXPECT_TRUE(misplaced.empty()) << ::testing::PrintToString(misplaced);
}

// EVERSHED,CORMAC's orders ask whether they are related to his service connection and his combat
// service; the answers are drawn beside the rows and stored with the signature.
class FactorReview : public Review {
protected:
    // The switch's value is saved in the initializer, before the body turns it off, so that the
    // destructor can restore it for other tests.
    FactorReview() : FVuvedev(IsVuvedevActive) {
        // the host without the camp's patch: no CL column
        IsVuvedevActive = false;
        // The patient is chosen before the provider and the orders, since both belong to that
        // patient's visit.
        SelectPatient("100008");
        // The signed-on user is made the encounter's provider.
        Encounter->SetProvider(User->RUR());
        for (const char* id : {"5471;1", "5472;1", "5473;1"}) Changes->Add(CH_ORD, id, id, "", CH_SIGN_YES, "", 1201, "Out. Meds");
    }
    ~FactorReview() override { IsVuvedevActive = FVuvedev; }
    static int Row(TfrmReview& Form, const char* ID) { return RowOf(Form.lstReview, ID); }
    // Reads one answer from the registry's own text, where the first piece is the order's ID and
    // the fourth has one letter for each factor. C stands for yes and U for no. A dash means that
    // the order is not in the registry.
    static char Letter(const std::string& ID, TSigItemType Type) {
        const rtl::TStringList& items = SigItems().Items();
        for (int i = 0; i < items.Count(); ++i)
            if (Piece(items[i], '^', 1) == ID) return Piece(items[i], '^', 4)[Type];
        return '-';
    }
    bool FVuvedev;
};

TEST_F(FactorReview, TheDialogOpensWideEnoughForTheServiceConnectionAndHighEnoughForItsRows) {
    // at its first 620 by 560 the service connection stood in a column a few letters wide and
    // the list showed two rows
    Run({[&](TfrmReview& Form) {
        ASSERT_TRUE(Form.fraCoPay->Visible());
        ui::TCanvas canvas;
        // The canvas measures with the label's own font; with its default one the widths would not
        // match what is drawn.
        canvas.SetFont(Form.fraCoPay->lblSCDisplay->Font());
        // The panel has to reach as far as the label's left edge plus the full width of its
        // caption, or the end of the caption would be cut off.
        EXPECT_GE(Form.fraCoPay->pnlSCandRD->Width(),
                  Form.fraCoPay->lblSCDisplay->Left() + canvas.TextWidth(Form.fraCoPay->lblSCDisplay->Caption()));
        // the memo's lines wrap between words, so the widest word fits its width
        int widestWord = 0;
        const rtl::TStrings* lines = Form.fraCoPay->memSCDisplay->Lines();
        for (int i = 0; i < lines->Count(); ++i) {
            std::istringstream words(lines->Strings(i));
            for (std::string word; words >> word;) widestWord = std::max(widestWord, canvas.TextWidth(word));
        }
        // With an empty memo the widest word would be 0 and the next comparison would prove
        // nothing.
        EXPECT_GT(widestWord, 0);
        EXPECT_LT(widestWord, Form.fraCoPay->memSCDisplay->ClientWidth());
        // every row shows, the form staying inside the work area
        int rows = 0;
        for (int i = 0; i < Form.lstReview->Count(); ++i) rows += Form.lstReview->LBGetItemHeight(i);
        // The three orders and at least one heading, so the comparison of heights covers a filled
        // list.
        EXPECT_GT(Form.lstReview->Count(), 3);
        EXPECT_LE(rows, Form.lstReview->ClientHeight());
        EXPECT_EQ(Form.lstReview->TopIndex(), 0);
        EXPECT_LE(Form.Height(), ui::Screen->WorkAreaHeight());
        EXPECT_LE(Form.Width(), ui::Screen->WorkAreaWidth());
        Form.cmdCancel->Click();
    }});
}

TEST_F(FactorReview, ServiceConnectionAndCombatColumnsWithTheirButtons) {
    Run({[&](TfrmReview& Form) {
        EXPECT_TRUE(Form.fraCoPay->Visible());
        // Two factors apply to this patient. The other buttons are there but disabled, as the
        // Agent Orange one shows.
        EXPECT_EQ(SigItems().StsCount(), 2);
        ASSERT_NE(SigItems().AllButton(), nullptr);
        EXPECT_TRUE(SigItems().ColumnButton(siServiceConnected)->Enabled());
        EXPECT_TRUE(SigItems().ColumnButton(siCombatVeteran)->Enabled());
        EXPECT_FALSE(SigItems().ColumnButton(siAgentOrange)->Enabled());
        // nothing of the camp without its switch
        EXPECT_EQ(SigItems().ColumnButton(siCL), nullptr);
        const int row = Row(Form, "5471;1");
        TSigCheckBox* sc = SigItems().CheckBoxAt(row, siServiceConnected);
        TSigCheckBox* cv = SigItems().CheckBoxAt(row, siCombatVeteran);
        ASSERT_NE(sc, nullptr);
        ASSERT_NE(cv, nullptr);
        EXPECT_EQ(sc->Parent(), Form.lstReview);
        // A box's tag holds both its row and its factor, nine to a row. The service connection box
        // has tag 10 in row 1 and 19 in row 2.
        EXPECT_EQ(sc->Tag(), row * 9 + 1);
        EXPECT_EQ(sc->State(), ui::cbGrayed);
        // an unanswered combat question starts as yes
        EXPECT_EQ(cv->State(), ui::cbChecked);
        // The suggested yes is already in the registry as an answer, so it would be stored even if
        // the user never touched the box.
        EXPECT_EQ(Letter("5471;1", siCombatVeteran), 'C');
        // the answer given when the order was written comes back
        EXPECT_EQ(SigItems().CheckBoxAt(Row(Form, "5473;1"), siServiceConnected)->State(), ui::cbUnchecked);
        // the box's own click: grayed to no, no to yes
        sc->Toggle();
        EXPECT_EQ(Letter("5471;1", siServiceConnected), 'U');
        sc->Toggle();
        EXPECT_EQ(Letter("5471;1", siServiceConnected), 'C');
        // All: first every factor no, then every factor yes
        SigItems().AllButton()->Click();
        for (const char* id : {"5471;1", "5472;1", "5473;1"}) {
            EXPECT_EQ(Letter(id, siServiceConnected), 'U') << id;
            EXPECT_EQ(Letter(id, siCombatVeteran), 'U') << id;
        }
        SigItems().AllButton()->Click();
        EXPECT_EQ(Letter("5472;1", siServiceConnected), 'C');
        // a column button starts at yes: its first click answers no
        SigItems().ColumnButton(siCombatVeteran)->Click();
        EXPECT_EQ(Letter("5472;1", siCombatVeteran), 'U');
        // The column button changes its own column and leaves the service connection as the All
        // button set it.
        EXPECT_EQ(Letter("5472;1", siServiceConnected), 'C');
        Form.cmdCancel->Click();
    }});
    // A single call asks about all three orders.
    EXPECT_EQ(CountOf("QBWDBA1 SCLST"), 1u);
    // asked once: the next review brings the answers back without asking again
    Run({[&](TfrmReview& Form) {
        // The answer no was given by the column button in the review before. It survives although
        // that review was cancelled.
        EXPECT_EQ(SigItems().CheckBoxAt(Row(Form, "5472;1"), siCombatVeteran)->State(), ui::cbUnchecked);
        Form.cmdCancel->Click();
    }});
    EXPECT_EQ(CountOf("QBWDBA1 SCLST"), 1u);
}

TEST_F(FactorReview, AnOrdersTextWrapsLeftOfTheFactorColumnsAndItsRowHoldsAllOfIt) {
    // measured across the whole row, the text lost its later lines under the columns
    TChangeItem* item = Changes->Locate(CH_ORD, "5471;1");
    ASSERT_NE(item, nullptr);
    // The text is changed on the item in Changes before the review opens, so the form builds and
    // measures its row from the long text.
    item->Text = "LISINOPRIL TAB 20MG Take one tablet by mouth every morning, hold for a systolic below 100";
    int rowHeight = 0, lineHeight = 0, needed = 0;
    Run({[&](TfrmReview& Form) {
        ASSERT_GT(SigItems().StsCount(), 0);
        const int row = Row(Form, "5471;1");
        ASSERT_GE(row, 0);
        rowHeight = Form.lstReview->LBGetItemHeight(row);
        ui::TCanvas* canvas = Form.lstReview->Canvas();
        // The canvas gets the list's font first, so that this measurement agrees with the one made
        // for the row.
        canvas->Font()->Assign(Form.lstReview->Font());
        lineHeight = canvas->TextHeight("Xg");
        ui::TRect text = Form.lstReview->ItemRect(row);
        // The text has the space between the check box on the left and the first factor column on
        // the right.
        text.Left = Form.lstReview->CheckWidth();
        text.Right = SigItems().TextRight();
        // With DT_CALCRECT nothing is drawn. The call works out how the text wraps in this width
        // and returns the height it needs.
        needed = canvas->DrawText(Form.lstReview->Items()->Strings(row), text,
                                  ui::DT_CALCRECT | ui::DT_WORDBREAK | ui::DT_NOPREFIX);
        Form.cmdCancel->Click();
    }});
    ASSERT_GT(lineHeight, 0);
    // Makes sure the case is a real one: a text that fits on one line would pass the next check
    // whatever width was used for measuring.
    EXPECT_GE(needed, 2 * lineHeight) << "the text fits beside the columns: the case shows nothing";
    EXPECT_GE(rowHeight, needed);
}

TEST_F(FactorReview, SigningNeedsEveryAnswerOfTheRowsSignedAndStoresThem) {
    Run({[&](TfrmReview& Form) {
        // The code is set directly and not through Type, which would answer the questions this
        // test needs open.
        Form.txtESCode->SetText("signmt1");
        Form.cmdOK->Click();
        // 5471 and 5472 have not been answered
        EXPECT_EQ(Form.ModalResult(), ui::mrNone);
        ASSERT_FALSE(FBoxes.empty());
        EXPECT_EQ(FBoxes.back(),
                  "Sign Orders: All Service Connection and/or Rated Disabilities questions must be answered, \rand at "
                  "least one diagnosis selected for each order that requires a diagnosis.");
        // an unchecked row is not signed: its boxes go off and it needs no answers
        SetRow(Form, Form.lstReview, "5472;1", ui::cbUnchecked);
        EXPECT_FALSE(SigItems().CheckBoxAt(Row(Form, "5472;1"), siServiceConnected)->Enabled());
        // One toggle takes the grayed box to no, which counts as an answer.
        SigItems().CheckBoxAt(Row(Form, "5471;1"), siServiceConnected)->Toggle();
        EXPECT_TRUE(SigItems().OK2SaveSettings());
        Form.cmdOK->Click();
    }});
    ASSERT_EQ(CountOf("QBWDXZ4 CPINFO"), 1u);
    // Each order has nine letters, one for each factor. In "UNNNNNCNN" the U in first place is no
    // to the service connection and the C in seventh place is the suggested yes to combat service.
    // The unchecked 5472 has no entry.
    EXPECT_EQ(Sent("QBWDXZ4 CPINFO")[0], (Lines{"1=5471;1^UNNNNNCNN|2=5473;1^UNNNNNCNN"}));
    // The store keeps the same two answers as 0 and 1, and nothing for the factors that were not
    // asked.
    EXPECT_EQ(Value("SELECT answers FROM order_copay WHERE order_ien = 5471"), "SC;0^CV;1");
    // the CPINFO went before the send
    size_t cpinfo = 0, send = 0;
    for (size_t i = 0; i < FHost.Calls().size(); ++i) {
        if (FHost.Calls()[i].Name == "QBWDXZ4 CPINFO") cpinfo = i;
        if (FHost.Calls()[i].Name == "QBWDX SEND") send = i;
    }
    EXPECT_LT(cpinfo, send);
    // The unchecked order is still in the send, as unsigned and unreleased, though it has no
    // stored answers.
    EXPECT_EQ(SendLines(), (Lines{"5471;1^1^1^E", "5472;1^2^0^E", "5473;1^1^1^E"}));
}

TEST_F(FactorReview, TheLegendNamesTheFactorsAndShowsTheServiceConnection) {
    TfraCoPayDesc* frame = nullptr;
    Run({[&](TfrmReview& Form) {
        frame = Form.fraCoPay;
        EXPECT_EQ(frame->lblCaption->Caption(), "Patient Orders Related To:");
        // The ampersand marks the letter that Windows underlines. Captions for a screen reader are
        // set without it.
        EXPECT_EQ(frame->lblLong[siServiceConnected]->Caption(), "Service &Connected Condition");
        EXPECT_EQ(frame->lblShort[siEnvironmentalContaminants]->Caption(), "SWAC -");
        EXPECT_EQ(frame->lblShort[siCombatVeteran]->Hint(), "Combat Veteran Related");
        // The panel for this factor exists but is hidden, because the fixture has turned its
        // switch off.
        EXPECT_FALSE(frame->pnlFactor[siCL]->Visible());
        EXPECT_EQ(frame->memSCDisplay->Lines()->Count() > 0, true);
        Form.cmdCancel->Click();
    }});
    // One call is enough to fill the service connection text for the whole review.
    EXPECT_EQ(CountOf("QBWVOK SCDIS"), 1u);
}

// The reader's process among the running ones.
class TReaderProcess : public rtl::IProcessTable {
public:
    // The object puts itself in place of the system's list of processes for as long as it lives.
    // It has to be created before anything asks whether a reader is running.
    TReaderProcess() { rtl::SetProcessTable(this); }
    // Null takes this table out again, so that no pointer to a dead object is left behind.
    ~TReaderProcess() override { rtl::SetProcessTable(nullptr); }
    // One process is enough. Its name comes from the same function the program uses, so the two
    // cannot drift apart.
    std::vector<rtl::TProcessEntry> Processes() const override { return {{7, ScreenReaderProcessName(), "", ""}}; }
};

TEST_F(FactorReview, WithAScreenReaderTheLegendReadsTheFullDescriptionsAndRowsTheirState) {
    TReaderProcess reader;
    // Asserted first, because without a recognised reader the captions below would fail for a
    // reason that is hard to see.
    ASSERT_TRUE(ScreenReaderActive());
    Run({[&](TfrmReview& Form) {
        EXPECT_EQ(Form.fraCoPay->lblLong[siServiceConnected]->Caption(), "Service Connected Condition");
        EXPECT_EQ(Form.fraCoPay->lblLong[siCombatVeteran]->Caption(), "Combat Veteran Related");
        // a released Space gives each row its state in words
        ui::Word key = ui::VK_SPACE;
        // The row is selected first, then the key goes down and up. Both events are sent because
        // the form may act on either of them.
        Form.lstReview->SetItemIndex(Row(Form, "5471;1"));
        Form.lstReview->OnKeyDown(Form.lstReview, key, 0);
        Form.lstReview->OnKeyUp(Form.lstReview, key, 0);
        // The state is written into the row's text, where a reader can speak it. The row is still
        // found afterwards, because RowOf goes by the item and not by the text.
        EXPECT_EQ(Form.lstReview->Items()->Strings(Row(Form, "5471;1")), "Checked 5471;1");
        // Rewriting the text of the rows must not move the selection, or the reader's user would
        // lose their place.
        EXPECT_EQ(Form.lstReview->ItemIndex(), Row(Form, "5471;1"));
        Form.cmdCancel->Click();
    }});
}

// The ward nurse (order role 2): the release choices, the nature preset by who the encounter's
// provider is, the release prompt, and the rows she left unchecked.
class NurseReview : public Review {
protected:
    NurseReview() {
        // The base has signed on as the provider. That session is closed first, then the nurse
        // signs on and the user object is built anew, since it describes whoever is signed on. The
        // patient is selected again after that, and the provider is set last.
        FinalizeCallLayer();
        SignOnToHost(FHost, "quiller12;jonas.1202", "");
        User = std::make_unique<TUser>();
        SelectPatient(Jessup);
        // A provider other than the nurse, which makes verbal the nature that is preset. One test
        // replaces this with the nurse herself.
        Encounter->SetProvider(1201);
    }
    // The release prompt answered with the nurse's code.
    std::function<void(TfrmSignItem&)> FPrompt = [](TfrmSignItem& Prompt) {
        Prompt.txtESCode->SetText("signjq2");
        Prompt.cmdOKClick();
    };
    int FPrompts = 0;
    // Like Run, but for a single act, and it answers the release prompt as well. FPrompt is read
    // when the prompt appears, so a test can replace it before the call.
    bool RunNurse(std::function<void(TfrmReview&)> Act) {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) -> ui::TModalResult {
            if (auto* review = dynamic_cast<TfrmReview*>(&Form)) {
                Act(*review);
                // An act whose OK was refused leaves the dialog open. It is cancelled here, so the
                // tests need not do so themselves, and Cancel keeps the orders in Changes for
                // another run.
                if (review->ModalResult() == ui::mrNone) review->cmdCancel->Click();
                return review->ModalResult();
            }
            if (auto* prompt = dynamic_cast<TfrmSignItem*>(&Form)) {
                // Counts over the whole test and is not reset between two runs.
                ++FPrompts;
                FPrompt(*prompt);
                return prompt->ModalResult();
            }
            if (auto* checks = dynamic_cast<TfrmOCSession*>(&Form)) {
                checks->txtReason->SetText("Monitored closely");
                checks->cmdAccept->Click();
                return checks->ModalResult();
            }
            return ui::mrOk;
        });
        return TfrmReview::ReviewChanges(false, false);
    }
};

TEST_F(NurseReview, ReleasingAVerbalOrderSendsTheCheckedRowsReleasedAndTheOthersNot) {
    ASSERT_EQ(User->OrderRole(), OR_NURSE);
    Changes->Add(CH_ORD, "5002;1", "METOPROLOL", "", CH_SIGN_YES, "", 1202, "Inpt. Meds");
    Changes->Add(CH_ORD, "5001;1", "CBC", "", CH_SIGN_YES, "", 1202, "LABORATORY");
    Changes->Add(CH_ORD, "5003;1", "OXYCODONE", "", CH_SIGN_YES, "", 1202, "Inpt. Meds");
    RunNurse([&](TfrmReview& Form) {
        EXPECT_EQ(Form.ShowPanel(), 2);
        EXPECT_TRUE(Form.pnlOrderAction->Visible());
        Form.radRelease->SetChecked(true);
        // the physician is the encounter's provider: a verbal order
        EXPECT_TRUE(Form.radVerbal->Checked());
        // The preset can be overruled: the lines below carry P, for the phone order chosen here.
        Form.radPhone->SetChecked(true);
        SetRow(Form, Form.lstReview, "5001;1", ui::cbUnchecked);
        Form.cmdOK->Click();
    });
    EXPECT_EQ(FPrompts, 1);
    // The checked order goes as 2^1: released, with its signature still owed. The unchecked one is
    // 2^0 with nature W. The controlled substance has the nature P like the first but is not
    // released.
    EXPECT_EQ(SendLines(), (Lines{"5002;1^2^1^P", "5001;1^2^0^W", "5003;1^2^0^P"}));
    // only the row to be released was validated
    ASSERT_EQ(CountOf("QBWDXA VALID"), 1u);
    EXPECT_EQ(Sent("QBWDXA VALID")[0][0], "5002;1");
    EXPECT_EQ(Value("SELECT status FROM order_entry WHERE ien = 5002"), "ACTIVE");
    // released, still owing its provider's signature: that is no work left for the nurse, whose
    // next review does not bring it back
    EXPECT_EQ(Value("SELECT released_unsigned || nature FROM order_entry WHERE ien = 5002"), "1P");
    rtl::TStringList unsigned_;
    // Asks the host afresh what is unsigned, as the next review would. The second list is not
    // wanted here, so null is passed for it.
    LoadUnsignedOrders(&unsigned_, nullptr);
    bool offered = false;
    for (int i = 0; i < unsigned_.Count(); ++i) offered = offered || Piece(unsigned_[i], '^', 1) == "5002;1";
    EXPECT_FALSE(offered);
}

TEST_F(NurseReview, TheLegendsMarkedLettersLeaveAltHRAndVToTheOrderActions) {
    // the factor legend's captions carry H, R and V as the order actions do: the legend's labels
    // lead nowhere, so the keys still choose Hold until Signed, Release to Service and Verbal
    Changes->Add(CH_ORD, "5002;1", "METOPROLOL", "", CH_SIGN_YES, "", 1202, "Inpt. Meds");
    RunNurse([&](TfrmReview& Form) {
        const auto letters = ui::test::Accelerators(&Form);
        // Two controls have to carry each letter, one in the legend and one among the actions.
        // Without that clash the key presses below would prove nothing. A letter that nobody
        // carries makes at throw.
        for (char letter : {'H', 'R', 'V'}) ASSERT_EQ(letters.at(letter).size(), 2u) << letter;
        ui::test::PressKeyInWindow(&Form, 'R', ui::ssAlt);
        EXPECT_TRUE(Form.radRelease->Checked());
        ui::test::PressKeyInWindow(&Form, 'T', ui::ssAlt);
        EXPECT_TRUE(Form.radPhone->Checked());
        ui::test::PressKeyInWindow(&Form, 'V', ui::ssAlt);
        EXPECT_TRUE(Form.radVerbal->Checked());
        ui::test::PressKeyInWindow(&Form, 'H', ui::ssAlt);
        EXPECT_TRUE(Form.radHoldSign->Checked());
        // The choices exclude one another, so choosing to hold also takes back the release.
        EXPECT_FALSE(Form.radRelease->Checked());
    });
}

TEST_F(NurseReview, TheEncounterProviderNurseGetsPolicyWhichSignsWithHerCode) {
    // The nurse takes the provider's place, and with that the preset nature changes from verbal to
    // policy.
    Encounter->SetProvider(User->RUR());
    Changes->Add(CH_ORD, "5002;1", "METOPROLOL", "", CH_SIGN_YES, "", 1202, "Inpt. Meds");
    RunNurse([&](TfrmReview& Form) {
        Form.radRelease->SetChecked(true);
        EXPECT_TRUE(Form.radPolicy->Checked());
        Form.cmdOK->Click();
    });
    EXPECT_EQ(SendLines(), (Lines{"5002;1^1^1^I"}));
    // a policy order needs no signature: nobody is recorded as having signed it
    EXPECT_EQ(Value("SELECT signature || nature FROM order_entry WHERE ien = 5002"), "3I");
}

TEST_F(NurseReview, ARefusedReleaseOrACancelledPromptSendsNothing) {
    // Another user is working on one of the two orders, which is enough to stop the release of
    // both.
    FHost.DataStore().Execute("UPDATE order_entry SET locked_by = 1201, lock_connection = '' WHERE ien = 5001");
    Changes->Add(CH_ORD, "5002;1", "METOPROLOL", "", CH_SIGN_YES, "", 1202, "Inpt. Meds");
    Changes->Add(CH_ORD, "5001;1", "CBC", "", CH_SIGN_YES, "", 1202, "LABORATORY");
    RunNurse([&](TfrmReview& Form) {
        Form.radRelease->SetChecked(true);
        Form.cmdOK->Click();
        EXPECT_EQ(Form.ModalResult(), ui::mrNone);
    });
    ASSERT_FALSE(FBoxes.empty());
    EXPECT_EQ(FBoxes.back(), "Unable to Release Orders: CBC\r\n\r\n- cannot be released to the service(s).\r\n\r\n"
                             "Reason: TALLIS,MAREN is working on this order.");
    // The release is checked before the code is asked for, so the nurse does not sign for
    // something that is then refused.
    EXPECT_EQ(FPrompts, 0);
    // With the lock gone the same orders can be offered again. They are still in Changes because
    // the first run ended with Cancel.
    FHost.DataStore().Execute("UPDATE order_entry SET locked_by = NULL WHERE ien = 5001");
    FPrompt = [](TfrmSignItem& Prompt) { Prompt.cmdCancelClick(); };
    RunNurse([&](TfrmReview& Form) {
        Form.radRelease->SetChecked(true);
        Form.cmdOK->Click();
        EXPECT_EQ(Form.ModalResult(), ui::mrNone);
    });
    // The first run did not reach the prompt, so this one showing comes from the second run.
    EXPECT_EQ(FPrompts, 1);
    EXPECT_EQ(CountOf("QBWDX SEND"), 0u);
    EXPECT_TRUE(InChanges("5002;1"));
}

TEST(FactorBoxDrawing, AFocusedBoxShowsItsAnswerSelectedNotASolidSquare) {
    // the answer is drawn in the highlight's text colour over the highlight, as a selected row is
    struct Case {
        const char* Name;
        ui::TCheckBoxState State;
    };
    const Case cases[] = {{"yes", ui::cbChecked}, {"not answered", ui::cbGrayed}};
    // The highlight is a system colour. It has to be turned into its actual red, green and blue
    // before it can be compared with a pixel.
    const ui::TColor fill = ui::ColorToRGB(ui::clHighlight);
    // Adds the three colour bytes, which gives 0 for black and 765 for white.
    auto lightness = [](ui::TColor C) { return (C & 0xFF) + ((C >> 8) & 0xFF) + ((C >> 16) & 0xFF); };
    for (const auto& c : cases) {
        // The box has no owner and no window around it: it is drawn straight into a bitmap, so
        // this test needs neither the host nor the form.
        auto box = rtl::CreateUnique<TSigCheckBox>(nullptr);
        box->SetBounds(0, 0, 16, 16);
        box->SetState(c.State);
        ui::TBitmap bitmap;
        bitmap.SetSize(16, 16);
        // The second argument draws the box as the focused one.
        box->DrawItem(bitmap.Canvas(), true);
        // the light text colour stands out of the dark highlight wherever the answer is drawn
        int drawn = 0, lightest = 0;
        // The outermost ring of pixels is left out, so a frame or focus line at the edge is not
        // taken for the answer. That leaves 14 by 14 of the 16 by 16 pixels.
        for (int y = 1; y < 15; ++y)
            for (int x = 1; x < 15; ++x) {
                const ui::TColor p = bitmap.Pixel(x, y);
                // Whatever is not the highlight itself belongs to the drawn answer.
                if (p == fill) continue;
                ++drawn;
                lightest = std::max(lightest, lightness(p));
            }
        // A box filled with nothing but the highlight is the solid square this test is there to
        // catch.
        EXPECT_GT(drawn, 0) << c.Name << ": nothing drawn over the highlight";
        // The lightest pixel must stand clearly above the fill. With a fill of 0, 120 and 215,
        // which adds up to 335, it has to exceed 435: white at 765 passes, and black at 0 fails.
        EXPECT_GT(lightest, lightness(fill) + 100) << c.Name << ": the answer is drawn dark on the highlight";
    }
}

}  // namespace
}  // namespace zelt::test
