// The session dialog of order checks through the modal handler against the host's demo store:
// the grid's rows, the reason rules, cancelling, returning to the orders and saving.
#include <gtest/gtest.h>

#include <filesystem>

#include "OrdersFixture.h"
#include "accessibility/QZ508AccessibilityRouter.h"
#include "chart/fPage.h"
#include "foundation/uConst.h"
#include "orders/fOCSession.h"
#include "orders/rOrders.h"
#include "platform/ui/AccessibleNames.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StdCtrls.h"
#include "session/rMisc.h"
#include "session/uCore.h"
#include "support/RecordingReader.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

class TRecordingFrame : public IChartFrame {
public:
    int ChangeSource() const override { return 0; }
    void SelectTabOfPage(int PageID) override { Tabs.push_back(PageID); }
    bool Enabled() const override { return true; }
    bool Visible() const override { return true; }
    std::vector<int> Tabs;
};

using TAct = std::function<void(TfrmOCSession&)>;

// Fixture for the dialog tests. The constructor puts in the recording frame and a counting beep
// and lists four orders as changes. Run then plays one act per showing of the dialog, and the
// destructor takes the hooks out again. A test builds its list with ListOf, hands it to Run with
// the acts, and afterwards checks the list, the boxes, the calls sent and the store.
class SessionDialog : public OrdersTest {
protected:
    SessionDialog() {
        SetChartFrame(&FFrame);
        // The setter hands back the beep it replaces, which is kept for the destructor. The new
        // one captures this, so it must not stay installed after the fixture is gone.
        FPreviousBeep = SetOrderChecksBeep([this] { ++FBeeps; });
        // Without these entries the later checks that a cancelled order has left Changes would
        // pass for nothing, and the release test would have no items to locate.
        for (const char* id : {"5012;1", "5014;1", "5002;1", "5001;1"}) Changes->Add(CH_ORD, id, id, "", 1);
    }
    ~SessionDialog() override {
        // Both hooks point into this object, the frame to FFrame and the beep to FBeeps, so they
        // are replaced before the members are destroyed.
        SetChartFrame(nullptr);
        SetOrderChecksBeep(FPreviousBeep);
    }

    // Runs the checks for the orders; each time the dialog shows, the next act answers it.
    bool Run(rtl::TStrings* Orders, std::vector<TAct> Acts) {
        // Index of the act that answers the next showing, and so also the number of showings
        // answered.
        size_t next = 0;
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = dynamic_cast<TfrmOCSession&>(Form);
            // A showing beyond the planned acts is reported and closed with Return. Return empties
            // the list of orders, so the loop below ends instead of asking forever.
            if (next >= Acts.size()) {
                ADD_FAILURE() << "the dialog showed once more";
                form.cmdReturn->Click();
            } else {
                Acts[next++](form);
            }
            // The handler gives no result of its own. An act ends the dialog through its buttons,
            // and one that leaves it open gets the handler called again, which uses up the next
            // act.
            return ui::mrNone;
        });
        // as the callers do: again while the user cancelled orders and some remain
        bool accepted = false;
        // Cancelling orders gives false with the rest still listed, so the checks run again.
        // Accepting ends the loop with true, and returning to the orders ends it with an empty
        // list and false.
        do {
            accepted = ExecuteSessionOrderChecks(Orders);
        } while (!accepted && Orders->Count() > 0);
        // Catches the opposite case to the guard above: fewer showings than acts.
        EXPECT_EQ(next, Acts.size()) << "dialogs shown";
        return accepted;
    }
    // Finds the first row that stands for the order itself. Check rows carry the same order ID in
    // their state, hence the IsOrderRow test. Row 0 is skipped, and -1 means the order isn't in
    // the grid.
    static int RowOf(TfrmOCSession& Form, const std::string& OrderID) {
        for (int row = 1; row < Form.grdChecks->RowCount(); ++row)
            if (Form.IsOrderRow(row) && Form.RowState(row, 1) == OrderID) return row;
        return -1;
    }
    static Lines Rows(TfrmOCSession& Form) {
        Lines rows;
        for (int row = 1; row < Form.grdChecks->RowCount(); ++row)
            rows.push_back(Form.grdChecks->Cells(2, row) + " | " + Form.grdChecks->Cells(1, row));
        return rows;
    }
    // Sets the reason, even an empty one, and presses Accept. The press may be refused, so a
    // caller that expects this must look at ModalResult and close the dialog in some other way.
    static void Accept(TfrmOCSession& Form, const std::string& Reason) {
        Form.txtReason->SetText(Reason);
        Form.cmdAccept->Click();
    }

    TRecordingFrame FFrame;
    TOCBeep FPreviousBeep;
    int FBeeps = 0;
};

}  // namespace

TEST_F(SessionDialog, ChecksOfAnOrderArrivingApartGiveItTwoRowsEachWithAllItsChecks) {
    // Replaces the host's answer so that the checks of 5012 come on both sides of the one for
    // 5014. The third piece, 2, returns in the check rows' state and here goes with a non-critical
    // dialog.
    FHost.On("QBWDXC SESSION", [](const devserver::Request&) {
        return devserver::Reply::Lines({"5012;1^7^2^first of warfarin", "5014;1^7^2^only of amoxicillin",
                                        "5012;1^7^2^second of warfarin"});
    });
    auto orders = ListOf({"5012;1^^1", "5014;1^^1"});
    Lines rows;
    EXPECT_TRUE(Run(orders.get(), {[&](TfrmOCSession& form) {
                    rows = Rows(form);
                    EXPECT_FALSE(form.FCritical);
                    EXPECT_FALSE(form.txtReason->Visible());
                    // Two orders give three entries, because 5012 opens a new one each time its
                    // checks resume after another order.
                    EXPECT_EQ(form.CheckedOrders().size(), 3u);
                    Accept(form, "");
                }}));
    const std::string warfarin = "WARFARIN TAB 5MG\r\nGive: 5MG PO QPM";
    const std::string amoxicillin = "AMOXICILLIN CAP 500MG\r\nGive: 500MG PO TID";
    // Eight rows: 5012 with its two checks, 5014 with its one, then 5012 again with the same two.
    // The count "of 2" covers all checks of the order, not just the adjacent ones.
    EXPECT_EQ(rows, (Lines{"5012;1^O^0^R | " + warfarin, "5012;1^I^2 | (1 of 2)  first of warfarin",
                           "5012;1^I^2 | (2 of 2)  second of warfarin", "5014;1^O^0^R | " + amoxicillin,
                           "5014;1^I^2 | (1 of 1)  only of amoxicillin", "5012;1^O^0^R | " + warfarin,
                           "5012;1^I^2 | (1 of 2)  first of warfarin", "5012;1^I^2 | (2 of 2)  second of warfarin"}));
    // One beep for the showing, however many checks it holds.
    EXPECT_EQ(FBeeps, 1);
    // only non-critical checks: the reason goes empty
    ASSERT_EQ(Sent("QBWDXC SAVECHK").size(), 1u);
    EXPECT_EQ(Sent("QBWDXC SAVECHK")[0][1], "");
}

TEST_F(SessionDialog, CriticalChecksAreMarkedAndExtraTextIsNumberedLikeAnyCheck) {
    auto orders = ListOf({"5012;1^^1", "5001;1^^1"});
    Lines rows;
    TOCRec* cbc = nullptr;
    Lines cbcChecks;
    Run(orders.get(), {[&](TfrmOCSession& form) {
            rows = Rows(form);
            EXPECT_TRUE(form.FCritical);
            EXPECT_TRUE(form.txtReason->Visible());
            EXPECT_TRUE(form.memNote->Visible());
            EXPECT_TRUE(form.cmdMonograph->Enabled());
            EXPECT_EQ(ui::ReportedAccessibleName(form.txtReason),
                      "Enter justification for overriding critical order checks -");
            cbc = form.CheckedOrders()[1].get();
            // The lines are copied while the dialog is still up, since cbc is a plain pointer to
            // an entry the form's list holds.
            cbcChecks = LinesOf(cbc->Checks);
            form.cmdReturn->Click();
        }});
    // Two orders with one check row each.
    ASSERT_EQ(rows.size(), 4u);
    // The heading stands above the numbered text in the critical row, whose state ends in 1. The
    // row for 5001 ends in 2 and has no heading.
    EXPECT_EQ(rows[1], std::string("5012;1^I^1 | ") + CriticalCheckHeading +
                           "\r\n(1 of 1)  CRITICAL drug-drug interaction: WARFARIN and ASPIRIN - increased risk of bleeding");
    // Three entries in the order's Checks fill this single row and count as one check, "(1 of 1)".
    // The line break and six spaces at the end belong to the expected text.
    EXPECT_EQ(rows[3], "5001;1^I^2 | (1 of 1)  WBC 7.2 K/uL drawn yesterday 06:10\r\n"
                       "      HGB 11.9 g/dL (L) drawn yesterday 06:10\r\n      PLT 214 K/uL drawn yesterday 06:10\r\n      ");
    EXPECT_EQ(cbcChecks, (Lines{"4^2^WBC 7.2 K/uL drawn yesterday 06:10", "4^2^      HGB 11.9 g/dL (L) drawn yesterday 06:10",
                                "4^2^      PLT 214 K/uL drawn yesterday 06:10"}));
}

// Empty, one-character and blank reasons all get the same refusal, and a caret gets its own.
// Eighty characters, the most that can be typed, are accepted.
TEST_F(SessionDialog, AReasonIsRequiredForCriticalChecks) {
    struct Case {
        std::string reason;
        const char* box;   // nullptr: accepted
    } cases[] = {
        {"", "Justification Required: A justification for overriding critical order checks is required."},
        {"x", "Justification Required: A justification for overriding critical order checks is required."},
        {"   ", "Justification Required: A justification for overriding critical order checks is required."},
        {"a^b", "Justification Required: The justification may not contain the ^ character."},
        {std::string(80, 'r'), nullptr},
    };
    for (const Case& c : cases) {
        // Boxes left from the case before would spoil the exact comparison at the end of the loop.
        FBoxes.clear();
        auto orders = ListOf({"5012;1^^1"});
        bool stayed = false;
        const bool accepted = Run(orders.get(), {[&](TfrmOCSession& form) {
                                      Accept(form, c.reason);
                                      stayed = form.ModalResult() == ui::mrNone;
                                      // A refused Accept leaves the dialog open, so it has to be
                                      // closed here. Otherwise it would come up again with no act
                                      // left to answer it.
                                      if (stayed) form.cmdReturn->Click();
                                  }});
        EXPECT_EQ(accepted, c.box == nullptr) << c.reason;
        EXPECT_EQ(stayed, c.box != nullptr) << c.reason;
        EXPECT_EQ(FBoxes, c.box ? Lines{c.box} : Lines{}) << c.reason;
    }
    // The accepted case is the one that reaches the store, so the refused reasons have left no row
    // there.
    EXPECT_EQ(Value("SELECT reason FROM order_check_saved"), std::string(80, 'r'));
}

TEST_F(SessionDialog, NoEightyFirstCharacterCanBeTyped) {
    auto orders = ListOf({"5012;1^^1"});
    std::string typed;
    Run(orders.get(), {[&](TfrmOCSession& form) {
            form.txtReason->SetFocus();
            // Typed key by key rather than set as text, so that the limit on input applies: of 81
            // characters the last is dropped.
            ui::test::TypeText(form.txtReason, std::string(81, 'q'));
            typed = form.txtReason->Text();
            form.cmdReturn->Click();
        }});
    EXPECT_EQ(typed, std::string(80, 'q'));
}

// The first act cancels 5014, which ends that showing without accepting. Run then checks what is
// left in the list, and the second act accepts it.
TEST_F(SessionDialog, CancellingOneOfTwoOrdersChecksTheOtherAgain) {
    auto orders = ListOf({"5012;1^^1", "5014;1^^1"});
    const bool accepted = Run(orders.get(), {[](TfrmOCSession& form) {
                                                 form.ToggleCancel(RowOf(form, "5014;1"));
                                                 EXPECT_TRUE(form.MarkedToCancel(RowOf(form, "5014;1")));
                                                 form.cmdCancelOrder->Click();
                                             },
                                             [](TfrmOCSession& form) {
                                                 EXPECT_EQ(RowOf(form, "5014;1"), -1);
                                                 Accept(form, "Monitoring INR daily");
                                             }});
    EXPECT_TRUE(accepted);
    // The list passed in is itself shortened, and this is what makes the second round ask about
    // 5012 alone.
    EXPECT_EQ(LinesOf(*orders), Lines{"5012;1^^1"});
    EXPECT_FALSE(Changes->Exist(CH_ORD, "5014;1"));
    EXPECT_TRUE(Changes->Exist(CH_ORD, "5012;1"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM order_entry WHERE ien = 5014"), "0");
    const auto sessions = Sent("QBWDXC SESSION");
    ASSERT_EQ(sessions.size(), 2u);
    // The second call carries the remaining order, numbered from 1 again.
    EXPECT_EQ(sessions[1], (Lines{Jessup, "1=5012;1^^1"}));
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
    EXPECT_EQ(CountOf("QBCHECK DELMONO"), 2u) << "every close drops the monographs";
}

// The host keeps 5002, so both orders stay in the list and the dialog comes back. The second act
// is there to close it.
TEST_F(SessionDialog, ARefusedCancelNamesTheOrderThatStays) {
    auto orders = ListOf({"5002;1^^1", "5012;1^^1"});
    Run(orders.get(), {[](TfrmOCSession& form) {
                           form.ToggleCancel(RowOf(form, "5002;1"));
                           form.cmdCancelOrder->Click();
                       },
                       [](TfrmOCSession& form) { form.cmdReturn->Click(); }});
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0],
              "Error: The following order(s) could not be cancelled:\r\n\r\n"
              "METOPROLOL TARTRATE TAB 25MG  Give: 25MG PO BID  *Verbal order read back, awaiting signature*");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM order_entry WHERE ien = 5002"), "1");
}

// Pressing Cancel with no mark shows the error and still ends that showing. The list is unchanged,
// so the checks run again and a second act is needed.
TEST_F(SessionDialog, CancelWithNothingMarkedSaysSoAndChecksAgain) {
    auto orders = ListOf({"5012;1^^1"});
    Run(orders.get(), {[](TfrmOCSession& form) { form.cmdCancelOrder->Click(); },
                       [](TfrmOCSession& form) { form.cmdReturn->Click(); }});
    EXPECT_EQ(FBoxes, (Lines{"Error: No orders are marked to cancel. Check the Cancel box by the orders to cancel. "}));
}

TEST_F(SessionDialog, AcceptWithAnOrderStillMarkedStays) {
    auto orders = ListOf({"5012;1^^1"});
    Run(orders.get(), {[](TfrmOCSession& form) {
            form.ToggleCancel(1);
            // A reason is given so that the mark on row 1, the order's own row, is what makes
            // Accept refuse.
            Accept(form, "reason given");
            EXPECT_EQ(form.ModalResult(), ui::mrNone);
            form.cmdReturn->Click();
        }});
    ASSERT_EQ(FBoxes.size(), 1u);
    // A search from the end limited to position 0 is a starts-with test, so the text after the
    // heading is left open.
    EXPECT_EQ(FBoxes[0].rfind("Error: One or more orders have been marked to cancel!\r\n\r\n", 0), 0u) << FBoxes[0];
    EXPECT_EQ(CountOf("QBWDXC SAVECHK"), 0u);
}

TEST_F(SessionDialog, ReturnToOrdersUnlocksEveryOrderAndEmptiesTheList) {
    auto orders = ListOf({"5012;1^^1", "5014;1^^1"});
    EXPECT_FALSE(Run(orders.get(), {[](TfrmOCSession& form) { form.cmdReturn->Click(); }}));
    EXPECT_EQ(orders->Count(), 0);
    // One call for each order, in the order of the list, although the list itself is empty by now.
    EXPECT_EQ(Sent("QBWDX UNLOCK ORDER"), (std::vector<Lines>{{"5012;1"}, {"5014;1"}}));
    EXPECT_EQ(FFrame.Tabs, std::vector<int>{CT_ORDERS});
    EXPECT_EQ(CountOf("QBWDXC SAVECHK"), 0u);
}

// Uses its own handler because the first answer must press nothing. The checks are run once, so
// the second round shows the same run still waiting, and Return then ends it.
TEST_F(SessionDialog, TheCloseBoxDoesNothing) {
    auto orders = ListOf({"5012;1^^1"});
    int rounds = 0;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmOCSession&>(Form);
        if (rounds++ == 0) return ui::mrNone;   // the close box (Alt+F4)
        form.cmdReturn->Click();
        return ui::mrNone;
    });
    EXPECT_FALSE(ExecuteSessionOrderChecks(orders.get()));
    EXPECT_EQ(rounds, 2);
}

TEST_F(SessionDialog, AFailedSaveKeepsTheDialogAndTheReason) {
    FExpectServerErrors = true;
    // Makes the save fail at the host, after the dialog has already accepted the reason.
    FHost.On("QBWDXC SAVECHK", [](const devserver::Request&) { return devserver::Reply::Error("store is busy"); });
    auto orders = ListOf({"5012;1^^1"});
    std::string kept;
    const bool accepted = Run(orders.get(), {[&](TfrmOCSession& form) {
                                  Accept(form, "Monitoring INR daily");
                                  // With no result set, the user can try again without retyping.
                                  // The act then closes the dialog itself, and the run counts as
                                  // not accepted.
                                  EXPECT_EQ(form.ModalResult(), ui::mrNone) << "the dialog stays";
                                  kept = form.txtReason->Text();
                                  form.cmdReturn->Click();
                              }});
    EXPECT_FALSE(accepted);
    EXPECT_EQ(kept, "Monitoring INR daily");
    EXPECT_EQ(FServerErrors.size(), 1u);
}

TEST_F(SessionDialog, TabWalksTheGridRowByRowAndCtrlTabLeavesIt) {
    auto orders = ListOf({"5012;1^^1", "5014;1^^1"});
    std::vector<std::pair<int, int>> cells;
    std::string leftTo;
    Run(orders.get(), {[&](TfrmOCSession& form) {
            ui::TStringGrid* grid = form.grdChecks;
            grid->SetFocus();
            // A failed ASSERT leaves just this act, not the test. Return would then stay
            // unpressed, and the guard in Run would close the dialog at its next showing.
            ASSERT_TRUE(ui::test::WaitFor([&] { return grid->Focused(); }));
            cells.push_back({grid->Col(), grid->Row()});
            for (int i = 0; i < 4; ++i) {
                ui::test::PressKey(grid, ui::VK_TAB);
                cells.push_back({grid->Col(), grid->Row()});
            }
            ui::test::PressKey(grid, ui::VK_TAB, ui::ssShift);
            cells.push_back({grid->Col(), grid->Row()});
            ui::test::PressKey(grid, ui::VK_TAB, ui::ssShift);
            cells.push_back({grid->Col(), grid->Row()});
            ui::test::PressKey(grid, ui::VK_TAB, ui::ssCtrl);
            leftTo = form.ActiveControl() ? form.ActiveControl()->Name() : "";
            form.cmdReturn->Click();
        }});
    // rows: 1 warfarin, 2 its check, 3 amoxicillin, 4 its check
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {1, 2}, {0, 3}, {1, 3}, {0, 3}, {1, 2}}));
    // The reason box can take the focus because 5012 brings a critical check, without which it
    // would be hidden.
    EXPECT_EQ(leftTo, "txtReason");
}

TEST_F(SessionDialog, TheCancelBoxTogglesOnAClickInsideItOrTheSpaceBar) {
    auto orders = ListOf({"5012;1^^1"});
    std::vector<bool> marks;
    Run(orders.get(), {[&](TfrmOCSession& form) {
            ui::TRect box = form.CancelBoxRect(1);
            // The middle of the box turns the mark on.
            ui::test::ClickMouse(form.grdChecks, (box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
            marks.push_back(form.MarkedToCancel(1));
            // Still within the box's width but at the top of the cell, so height alone decides
            // that this click leaves the mark as it was.
            ui::test::ClickMouse(form.grdChecks, box.Left + 1, form.grdChecks->CellRect(0, 1).Top + 2);
            marks.push_back(form.MarkedToCancel(1));   // the caption above the box
            form.grdChecks->SetFocus();
            // Selects the single cell at column 0, row 1, so that the space bar acts on the box
            // and turns the mark off again.
            form.grdChecks->SetSelection({0, 1, 0, 1});
            ui::test::PressKey(form.grdChecks, ui::VK_SPACE);
            marks.push_back(form.MarkedToCancel(1));
            form.cmdReturn->Click();
        }});
    EXPECT_EQ(marks, (std::vector<bool>{true, true, false}));
}

TEST_F(SessionDialog, ItsBoundsAreKeptPerUser) {
    SizeHolder = std::make_unique<TSizeHolder>();
    // Stored as left, top, width, height.
    SizeHolder->SetSize("frmOCSession", "20,30,700,650");
    auto orders = ListOf({"5012;1^^1"});
    std::vector<int> shown;
    Run(orders.get(), {[&](TfrmOCSession& form) {
            shown = {form.Left(), form.Top(), form.Width()};
            form.SetBounds(40, 50, 800, 700);
            form.cmdReturn->Click();
        }});
    // Height is left out here and in the saved text below, so just the first three numbers are
    // held to exact values.
    EXPECT_EQ(shown, (std::vector<int>{20, 30, 700}));
    const std::string saved = SizeHolder->GetSize("frmOCSession");
    // The holder is shared by the program, so it is dropped before the checks, once its saved
    // value has been read.
    SizeHolder.reset();
    EXPECT_EQ(saved.rfind("40,50,800,", 0), 0u) << saved;
}

TEST_F(SessionDialog, HoveringACutShortTextShowsItWholeForLonger) {
    std::string longText;
    // 3,500 characters, enough to make the row at least as tall as the grid's visible area, which
    // the ASSERT in the act confirms before hovering.
    for (int i = 0; i < 700; ++i) longText += "word ";
    FHost.On("QBWDXC SESSION", [&](const devserver::Request&) {
        return devserver::Reply::Lines({"5012;1^7^2^" + longText});
    });
    const int before = HintHidePause();
    auto orders = ListOf({"5012;1^^1"});
    std::string hint;
    int pause = 0;
    Run(orders.get(), {[&](TfrmOCSession& form) {
            ui::TStringGrid* grid = form.grdChecks;
            ASSERT_GE(grid->RowHeights(2), grid->ClientHeight());
            const ui::TRect cell = grid->CellRect(1, 2);
            ui::test::MouseMove(grid, cell.Left + 20, cell.Top + 5);
            hint = grid->Hint();
            pause = HintHidePause();
            form.cmdReturn->Click();
        }});
    // Compared as a condition, so a failure prints the first 40 characters instead of the whole
    // text.
    EXPECT_TRUE(hint == "(1 of 1)  " + longText) << hint.substr(0, 40);
    EXPECT_EQ(pause, LongHintHidePause);
    // The longer pause is a setting outside the dialog, so it must be back at its earlier value
    // once the run is over.
    EXPECT_EQ(HintHidePause(), before) << "given back with the dialog's orders";
}

// The release checks repeat by themselves, so they are called once without Run. The handler tells
// the rounds apart by the grid: while 5014 has a row it is cancelled, and once it is gone the rest
// is accepted.
TEST_F(SessionDialog, ReleaseChecksDropTheCancelledItemsFromTheSelectionAndChanges) {
    std::vector<TChangeItem*> selection{Changes->Locate(CH_ORD, "5012;1"), Changes->Locate(CH_ORD, "5014;1")};
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmOCSession&>(Form);
        const int row = RowOf(form, "5014;1");
        if (row > 0) {
            form.ToggleCancel(row);
            form.cmdCancelOrder->Click();
        } else {
            Accept(form, "Monitoring INR daily");
        }
        return ui::mrNone;
    });
    ExecuteReleaseOrderChecks(selection);
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0]->ID, "5012;1");
    EXPECT_FALSE(Changes->Exist(CH_ORD, "5014;1"));
    // The first call still names both items, numbered from 1 and joined by a bar. The cancelled
    // one leaves the selection afterwards.
    EXPECT_EQ(Sent("QBWDXC SESSION")[0], (Lines{Jessup, "1=5012;1^^1|2=5014;1^^1"}));
}

TEST_F(SessionDialog, Screenshot) {
    auto orders = ListOf({"5012;1^^1", "5014;1^^1", "5001;1^^1"});
    bool saved = false;
    Run(orders.get(), {[&](TfrmOCSession& form) {
            form.ToggleCancel(RowOf(form, "5014;1"));
            form.txtReason->SetText("Monitoring INR daily");
            form.SetBounds(0, 0, 760, 700);
            const std::string file = (std::filesystem::current_path() / "order-checks-session.png").string();
            // A picture left by an earlier run would satisfy the exists check, so it is removed
            // first.
            std::filesystem::remove(file);
            saved = ui::test::SaveScreenshot(&form, file) && std::filesystem::exists(file);
            form.cmdReturn->Click();
        }});
    EXPECT_TRUE(saved);
}

}  // namespace zelt::test

// ---- With a screen reader

namespace zelt::test {

namespace {

// The accessibility tests' recording reader, linked as the program links its reader.
class SessionDialogSpoken : public SessionDialog {
protected:
    TRecordingReader FReader{"zelt-orders-reader", ZELT_TEST_READER_PLUGIN};
};

}  // namespace

TEST_F(SessionDialogSpoken, TheGridAndItsCancelBoxesAreSpoken) {
    ASSERT_TRUE(ScreenReaderSystemActive());
    ASSERT_TRUE(FReader.Recording());
    auto orders = ListOf({"5012;1^^1"});
    bool instructionFirst = false;
    Run(orders.get(), {[&](TfrmOCSession& form) {
            // Read before the focus is moved: with a reader active the dialog opens on its
            // instruction label, which is then a tab stop.
            instructionFirst = form.ActiveControl() == form.lblInstr && form.lblInstr->TabStop();
            // Drops what was spoken while the dialog opened, so the log holds just what the steps
            // below cause.
            FReader.ClearLog();
            form.grdChecks->SetFocus();
            ui::test::WaitFor([&] { return form.grdChecks->Focused(); });
            // Two toggles, so both the checked and the unchecked wording are spoken and the order
            // ends unmarked.
            form.ToggleCancel(1);
            form.ToggleCancel(1);
            form.cmdReturn->Click();
        }});
    EXPECT_TRUE(instructionFirst);
    // Entering the grid speaks its instruction and then the current box with its state and order.
    // Each toggle after that speaks just the new state.
    EXPECT_EQ(FReader.Spoken(), (Lines{"Navigate through the grid to reviews the orders and the order checks",
                               "Cancel checkbox Not Checked press spacebar to check it to cancel the WARFARIN TAB "
                               "5MG  Give: 5MG PO QPM Order",
                               "Cancel checkbox checked", "Cancel checkbox unChecked"}));
}

}  // namespace zelt::test
