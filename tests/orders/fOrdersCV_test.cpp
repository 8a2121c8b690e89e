// Changing or removing the release event of delayed orders through the modal handler against the
// in-process host: the dialog's top line and action button, the question before removing, an
// occurred destination, a patient event emptied by the move, and the orders re-filed in the
// session's changes with their locks kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "DelayedOrdersFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fODChangeEvtDisp.h"
#include "orders/fOrdersCV.h"
#include "orders/rOrders.h"
#include "orders/uOrders.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

using Lines = std::vector<std::string>;

// Starts on the sheet of patient event 301 with orders 8401;1 and 8402;1 in view. A test first
// installs its choice with OnDialog, then calls Execute, which opens the dialog and runs that
// choice. What the dialogs showed and what the call returned is left in the fields below.
class ChangeEvent : public DelayedOrders {
protected:
    void SetUp() override {
        ShowOnWard(Evershed);
        ShowSheet("301");
        // Tests look these rows up at once, so setup waits until both are on the page.
        ASSERT_TRUE(ui::test::WaitFor([&] { return RowOf("8401;1") >= 0 && RowOf("8402;1") >= 0; }));
    }
    static int LineOf(TfrmChgEvent& Dialog, const std::string& IEN, int From = 0) {
        for (int i = From; i < Dialog.cboSpecialty->Items()->Count(); ++i)
            if (Piece((*Dialog.cboSpecialty->Items())[i], '^', 1) == IEN) return i;
        return -1;
    }
    // The change dialog: what it showed on opening is kept, Act chooses; the confirmation is
    // answered with FConfirm.
    void OnDialog(std::function<void(TfrmChgEvent&)> Act) {
        // One handler serves both forms, since the removal question opens while the change dialog
        // is still up. Act is captured by value because it runs after OnDialog has returned.
        // FConfirm is read when the question opens, so a test can change it between two runs.
        FOnForm = [this, Act](ui::TCustomForm& Form) {
            if (auto* confirm = dynamic_cast<TfrmChangeEventDisp*>(&Form)) {
                FConfirmText = confirm->lblTop->Lines()->Text();
                for (int i = 0; i < confirm->lstCVOrders->Items()->Count(); ++i)
                    FConfirmed.push_back((*confirm->lstCVOrders->Items())[i]);
                (FConfirm ? confirm->cmdOK : confirm->cmdCancel)->Click();
                return confirm->ModalResult();
            }
            auto* dialog = dynamic_cast<TfrmChgEvent*>(&Form);
            if (!dialog) return ui::mrCancel;
            // FTop is the second line, where the rule stands when there is a present event, and
            // FFirst is the event number of the line above it. These and the button are read
            // before Act, which may change the selection.
            FTop = dialog->cboSpecialty->Items()->Count() > 1 ? (*dialog->cboSpecialty->Items())[1] : "";
            FFirst = dialog->cboSpecialty->Items()->Count() > 0 ? Piece((*dialog->cboSpecialty->Items())[0], '^', 1) : "";
            FButtonAtOpen = dialog->btnAction->Visible() ? dialog->btnAction->Caption() : "<hidden>";
            FPatientLine = dialog->lblPtInfo->Caption();
            if (Act) Act(*dialog);
            // A dialog that Act left open counts as cancelled, so a press that had no effect shows
            // up as Execute returning false.
            return dialog->ModalResult() == ui::mrNone ? ui::mrCancel : dialog->ModalResult();
        };
    }
    // The user's choice of a line: the list's change as a click raises it.
    static void Select(TfrmChgEvent& Dialog, int Line) {
        // The index is set first, because the change has to find the new line selected.
        Dialog.cboSpecialty->SetItemIndex(Line);
        Dialog.cboSpecialtyChange();
    }
    // Chooses the line of the event (after From) and presses the action button.
    static void Choose(TfrmChgEvent& Dialog, const std::string& IEN, int From = 0) {
        // With From at 0 the present event is found at its top line.
        const int line = LineOf(Dialog, IEN, From);
        ASSERT_GE(line, 0) << IEN;
        Select(Dialog, line);
        Dialog.btnAction->Click();
    }
    // The results are reset so that what a test reads belongs to this run. FConfirmed and the
    // boxes are not reset and add up over several runs.
    bool Execute(const std::vector<std::string>& IDs) {
        FOccurred = false;
        FPtEvt = 0;
        FName.clear();
        return ExecuteChangeEvt(OrdersOf(IDs), FOccurred, FPtEvt, FName);
    }
    // Gives the patient event and the delayed flag in one string: "301/1" is an order waiting on
    // event 301, "none/0" one that waits on nothing.
    std::string EventOfOrder(int Ien) {
        return Store("SELECT COALESCE(event_ien, 'none') || '/' || delayed FROM order_entry WHERE ien = " +
                     std::to_string(Ien));
    }

    bool FConfirm = true;
    std::string FConfirmText, FTop, FFirst, FButtonAtOpen, FPatientLine;
    Lines FConfirmed;
    bool FOccurred = false;
    int FPtEvt = 0;
    std::string FName;
};

TEST_F(ChangeEvent, OrdersWithoutAnEventHaveNoTopLineAndOnlyChange) {
    Page().lstSheets->SetItemIndex(0);
    Page().lstSheetsClick();
    ASSERT_TRUE(ui::test::WaitFor([&] { return RowOf("8411;1") >= 0; }));
    Lines captions;
    OnDialog([&](TfrmChgEvent& Dialog) {
        // All three read "Change", though for different reasons. Choosing 61 raises the warning,
        // and its cancelling moves the selection on, so the last caption belongs to the line after
        // 61.
        for (const char* ien : {"64", "62", "61"}) {
            Select(Dialog, LineOf(Dialog, ien));
            captions.push_back(Dialog.btnAction->Visible() ? Dialog.btnAction->Caption() : "<hidden>");
        }
        Dialog.btnCancel->Click();
    });
    // Set after OnDialog but still in time, as the choices are made inside Execute.
    FQuestionAnswer = ui::mrCancel;  // 61 puts him where he already is: the warning is cancelled
    EXPECT_FALSE(Execute({"8411;1"}));
    EXPECT_EQ(FButtonAtOpen, "<hidden>");
    EXPECT_NE(FTop.rfind("^^^^^^^^_", 0), 0u) << "no rule under a top line";
    EXPECT_EQ(captions, (Lines{"Change", "Change", "Change"}));
    EXPECT_EQ(FPatientLine, "   " + Patient->Name() + " is currently admitted to " + Encounter->LocationName() +
                                "\r\n  The current treating specialty is CARDIOLOGY");
    EXPECT_EQ(CountOf("QBEVNTX1 CHGEVT"), 0u);
}

TEST_F(ChangeEvent, AnEventsSheetIsHeadedWithItsNameOnce) {
    EXPECT_EQ(Page().lblOrders->Caption().rfind("Delayed Discharge Home Orders", 0), 0u) << Page().lblOrders->Caption();
    // The event's name may itself end in "Orders", and the heading must not add the word a second
    // time.
    EXPECT_EQ(Page().lblOrders->Caption().find("Orders Orders"), std::string::npos) << Page().lblOrders->Caption();
}

// By keyboard: the dialog opens in the events' box, the typed name chooses the event and Return
// presses Change.
TEST_F(ChangeEvent, TheEventIsTypedAndReturnChangesIt) {
    std::string chosen, caption;
    OnDialog([&](TfrmChgEvent& Dialog) {
        // The focus may sit on the box or on a control inside it. Keys typed before it arrives
        // would not reach the list, hence the wait.
        EXPECT_TRUE(ui::test::WaitFor([&] {
            ui::TWinControl* focus = ui::test::KeyboardFocusControl();
            return focus && (focus == Dialog.cboSpecialty || Dialog.cboSpecialty->ContainsControl(focus));
        })) << "the events' box does not have the focus";
        // A key press carries the upper case letter as its key code and the typed character as its
        // text. The cast to unsigned char is needed because toupper is undefined for negative
        // values.
        for (char ch : std::string("Transfer to 3"))
            ui::test::PressKeyInWindow(&Dialog, static_cast<ui::Word>(std::toupper(static_cast<unsigned char>(ch))), 0,
                                       std::string(1, ch));
        // Lets pending messages from the typing be handled before the selection is read.
        ui::Application->ProcessMessages();
        if (Dialog.cboSpecialty->ItemIndex() >= 0)
            chosen = Piece((*Dialog.cboSpecialty->Items())[Dialog.cboSpecialty->ItemIndex()], '^', 1);
        caption = Dialog.btnAction->Caption();
        // Return goes to the window and not to the button, so the test fails if the dialog does
        // not pass it on to Change.
        ui::test::PressKeyInWindow(&Dialog, ui::VK_RETURN);
    });
    EXPECT_TRUE(Execute({"8401;1"}));
    EXPECT_EQ(chosen, "62");
    EXPECT_EQ(caption, "Change");
    EXPECT_EQ(CountOf("QBEVNTX1 CHGEVT"), 1u);
}

TEST_F(ChangeEvent, ThePresentEventOffersRemoveAndAsksBeforeMakingTheOrdersUndelayed) {
    Lines downBelow;
    OnDialog([&](TfrmChgEvent& Dialog) {
        // its copy further down is the present event too
        Select(Dialog, LineOf(Dialog, "64", 2));
        downBelow.push_back(Dialog.btnAction->Caption());
        Select(Dialog, LineOf(Dialog, "62"));
        downBelow.push_back(Dialog.btnAction->Caption());
        Choose(Dialog, "64");
    });
    // The first run cancels the question and the second confirms it, with the same dialog handler.
    // The orders gathered by the first are cleared in between, or the list would hold four.
    FConfirm = false;
    EXPECT_FALSE(Execute({"8401;1", "8402;1"}));
    EXPECT_EQ(FFirst, "64");
    // Eight empty pieces and then the line itself in the ninth. As its first piece is empty,
    // LineOf does not find a rule when looking for an event number.
    EXPECT_EQ(FTop, "^^^^^^^^" + std::string(82, '_'));
    EXPECT_EQ(FButtonAtOpen, "Remove");
    EXPECT_EQ(downBelow, (Lines{"Remove", "Change"}));
    EXPECT_EQ(rtl::Trim(FConfirmText), "The release event will be deleted for the following orders:");
    ASSERT_EQ(FConfirmed.size(), 2u);
    EXPECT_EQ(Piece(FConfirmed[0], '\r', 1), "Ambulate three times a day");
    EXPECT_EQ(CountOf("QBEVNTX1 CHGEVT"), 0u) << "Cancel changes nothing";

    FConfirm = true;
    FConfirmed.clear();
    EXPECT_TRUE(Execute({"8401;1", "8402;1"}));
    // The first parameter is the destination and is empty for a removal. The second lists the
    // orders as numbered entries. One call is expected over both runs, which also shows that the
    // cancelled one sent nothing.
    EXPECT_EQ(Sent("QBEVNTX1 CHGEVT"), (std::vector<Lines>{{"", "1=8401;1|2=8402;1"}}));
    EXPECT_EQ(EventOfOrder(8401), "none/0");
    EXPECT_EQ(EventOfOrder(8402), "none/0");
    EXPECT_FALSE(FOccurred);
    // the discharge is left without orders and goes; the tab is back on its first sheet
    EXPECT_EQ(Store("SELECT count(*) FROM patient_event WHERE ien = 301"), "0");
    EXPECT_EQ(SheetIDs(), (Lines{"C;0", "312"}));
    EXPECT_EQ(Page().lstSheets->ItemIndex(), 0);
}

TEST_F(ChangeEvent, ReturnAnswersTheRemovalQuestionWithOK) {
    // the question opened in its read-only text, which kept Return from the OK button
    OnDialog([&](TfrmChgEvent& Dialog) { Choose(Dialog, "64"); });
    // A copy of the handler is kept before FOnForm is replaced. The new one takes over the
    // question and hands the change dialog back to the copy.
    const auto onDialog = FOnForm;
    bool listFocused = false;
    FOnForm = [&](ui::TCustomForm& Form) {
        auto* confirm = dynamic_cast<TfrmChangeEventDisp*>(&Form);
        if (!confirm) return onDialog(Form);
        listFocused = ui::test::WaitFor([&] { return ui::test::KeyboardFocusControl() == confirm->lstCVOrders; });
        ui::test::PressKeyInWindow(confirm, ui::VK_RETURN);
        // If Return did not reach OK, the form has no result yet and is cancelled, so the Execute
        // below returns false instead of the test hanging.
        return confirm->ModalResult() == ui::mrNone ? ui::mrCancel : confirm->ModalResult();
    };
    EXPECT_TRUE(Execute({"8402;1"}));
    EXPECT_TRUE(listFocused) << "the orders' list does not have the focus";
    EXPECT_EQ(Sent("QBEVNTX1 CHGEVT"), (std::vector<Lines>{{"", "1=8402;1"}}));
}

TEST_F(ChangeEvent, AnOccurredDestinationMakesTheOrdersUndelayedAndIsReported) {
    // the transfer to surgery has its sheet and occurs while the user chooses
    FHost.DataStore().Execute("UPDATE patient_event SET occurred = 1 WHERE ien = 312");
    OnDialog([&](TfrmChgEvent& Dialog) { Choose(Dialog, "63"); });
    // The call still succeeds: the order loses event 301 without joining 312, and the occurred
    // event is reported through the three output values. The host gets the same empty destination
    // as for a removal.
    EXPECT_TRUE(Execute({"8401;1"}));
    EXPECT_TRUE(FOccurred);
    EXPECT_EQ(FPtEvt, 312);
    EXPECT_EQ(FName, "Transfer to 4 South Surgery");
    EXPECT_EQ(Sent("QBEVNTX1 CHGEVT"), (std::vector<Lines>{{"", "1=8401;1"}}));
    EXPECT_EQ(EventOfOrder(8401), "none/0");
    EXPECT_EQ(CountOf("QBEVNTX1 PUTEVNT"), 0u) << "no patient event is made for it";
}

TEST_F(ChangeEvent, MovingTheLastOrdersAwayDeletesTheirPatientEventWithoutAQuestion) {
    OnDialog([&](TfrmChgEvent& Dialog) { Choose(Dialog, "62"); });
    EXPECT_TRUE(Execute({"8401;1", "8402;1"}));
    // The patient event for 62 is made during the move, so its number is not known beforehand and
    // is read from the store. It must then appear as the destination sent, as the event of the
    // order and as the sheet shown.
    const std::string made = Store("SELECT ien FROM patient_event WHERE dfn = 100008 AND event_ien = 62 AND occurred = 0");
    ASSERT_NE(made, "<none>");
    EXPECT_EQ(Sent("QBEVNTX1 CHGEVT"), (std::vector<Lines>{{made, "1=8401;1|2=8402;1"}}));
    EXPECT_EQ(EventOfOrder(8401), made + "/1");
    EXPECT_EQ(Store("SELECT count(*) FROM patient_event WHERE ien = 301"), "0");
    // The old patient event goes without a message, although the move emptied it.
    EXPECT_TRUE(FBoxes.empty()) << BoxTexts().front();
    // the tab's sheets are rebuilt and the destination's is shown
    EXPECT_EQ(SheetIDs(), (Lines{"C;0", "312", made}));
    EXPECT_EQ(Piece((*Page().lstSheets->Items())[Page().lstSheets->ItemIndex()], '^', 1), made);
}

TEST_F(ChangeEvent, AReFiledOrderKeepsItsLockAndItsNewGroupIsListedForTheReview) {
    std::string why;
    // Locked before the move, as an order written in this session would be. The checks below look
    // for the lock in the host's store and for the absence of an unlock call, because an unlock
    // followed by a new lock would leave the same row.
    ASSERT_TRUE(LockOrder("8401;1", why)) << why;
    Changes->Add(CH_ORD, "8401;1", "Ambulate three times a day", "Delayed DISCHARGE HOME", CH_SIGN_NA);
    // an order of the discharge that stays there keeps the old group
    Changes->Add(CH_ORD, "8402;1", "LISINOPRIL 10MG TAB", "Delayed DISCHARGE HOME", CH_SIGN_YES);
    OnDialog([&](TfrmChgEvent& Dialog) { Choose(Dialog, "63"); });
    EXPECT_TRUE(Execute({"8401;1"}));
    const std::string group = "Delayed Transfer to 4 South Surgery";
    // Only the group may change. Sign state and text must be those the entry was added with, so
    // that the signature review treats the order as before.
    TChangeItem* moved = Changes->Locate(CH_ORD, "8401;1");
    ASSERT_NE(moved, nullptr) << "still in the changes";
    EXPECT_EQ(moved->GroupName, group);
    EXPECT_EQ(moved->SignState, CH_SIGN_NA);
    EXPECT_EQ(moved->Text, "Ambulate three times a day");
    EXPECT_EQ(Store("SELECT COALESCE(locked_by, 0) FROM order_entry WHERE ien = 8401"), "1201") << "the lock is held";
    for (const auto& call : Sent("QBWDX UNLOCK ORDER")) EXPECT_NE(call.front(), "8401;1");
    // the review lists the orders by the groups: the new one is there, and the old one still
    Lines groups;
    for (int i = 0; i < Changes->OrderGrp().Count(); ++i) groups.push_back(Changes->OrderGrp()[i]);
    EXPECT_NE(std::find(groups.begin(), groups.end(), group), groups.end());
    EXPECT_NE(std::find(groups.begin(), groups.end(), "Delayed DISCHARGE HOME"), groups.end());
    EXPECT_EQ(EventOfOrder(8401), "312/1");
    // The changes are shared by the session, so the entries added here are taken out again.
    Changes->Remove(CH_ORD, "8401;1");
    Changes->Remove(CH_ORD, "8402;1");
}

TEST_F(ChangeEvent, AnOrderNotInTheChangesJoinsThemUnderTheNewGroupWithSignState1) {
    OnDialog([&](TfrmChgEvent& Dialog) { Choose(Dialog, "64"); });
    // 8410 waits on the other sheet: the order as the host gives it
    std::unique_ptr<TOrder> order = GetOrderByIFN("8410;1");
    EXPECT_TRUE(ExecuteChangeEvt({order.get()}, FOccurred, FPtEvt, FName));
    TChangeItem* added = Changes->Locate(CH_ORD, "8410;1");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GroupName, "Delayed Discharge Home");
    EXPECT_EQ(added->SignState, CH_SIGN_YES);
    EXPECT_EQ(Piece(added->Text, '\r', 1), "Incentive spirometry");
    // 8410 moves from 312 to 301. The destination already has a patient event, so that one is
    // used.
    EXPECT_EQ(EventOfOrder(8410), "301/1");
    // its transfer is left without orders and goes
    EXPECT_EQ(Store("SELECT count(*) FROM patient_event WHERE ien = 312"), "0");
    Changes->Remove(CH_ORD, "8410;1");
}

// Runs the whole path from the menu item: validation with the host under EV, the dialog, the move
// and the report of the occurred event. A single form is expected, so losing the event this way
// asks no removal question.
TEST_F(ChangeEvent, TheActionMenuValidatesWithEVAndReportsAnOccurredDestination) {
    FHost.DataStore().Execute("UPDATE patient_event SET occurred = 1 WHERE ien = 312");
    Highlight({"8401;1"});
    OnDialog([&](TfrmChgEvent& Dialog) { Choose(Dialog, "63"); });
    Page().mnuActChgEvnt->Click();
    ASSERT_EQ(FForms.size(), 1u);
    EXPECT_EQ(FForms[0], "Change Release Event");
    const auto valid = Sent("QBWDXA VALID");
    ASSERT_FALSE(valid.empty());
    EXPECT_EQ(valid.back()[1], "EV");
    EXPECT_EQ(EventOfOrder(8401), "none/0");
    ASSERT_FALSE(FBoxes.empty());
    EXPECT_EQ(FBoxes.back().Caption, "Warning");
    // The rest of the message is left open; just its beginning, with the event's name, is
    // compared.
    EXPECT_EQ(FBoxes.back().Text.rfind("The event \"Delayed Transfer to 4 South Surgery\"  occurred", 0), 0u);
    EXPECT_EQ(Store("SELECT count(*) FROM patient_order_lock WHERE dfn = 100008"), "0") << "unlocked at the end";
}

TEST_F(ChangeEvent, NothingChosenOrARuleLineIsRefused) {
    OnDialog([&](TfrmChgEvent& Dialog) {
        Dialog.cboSpecialty->SetItemIndex(-1);
        Dialog.btnActionClick();
        Select(Dialog, 1);
        Dialog.btnActionClick();
        Dialog.btnCancel->Click();
    });
    EXPECT_FALSE(Execute({"8401;1"}));
    EXPECT_EQ(BoxTexts(), (Lines{"No Selection made: A Delayed Event must be selected.",
                                 "No Selection Made: Invalid release event selected."}));
}

TEST_F(ChangeEvent, Screenshot) {
    OnDialog([&](TfrmChgEvent& Dialog) {
        Select(Dialog, LineOf(Dialog, "62"));
        EXPECT_TRUE(ui::test::SaveScreenshot(&Dialog, "change-event.png"));
        Dialog.btnCancel->Click();
    });
    EXPECT_FALSE(Execute({"8401;1", "8402;1"}));
    // The picture is written to the working directory under the same relative name.
    EXPECT_TRUE(std::filesystem::exists("change-event.png"));
}

}  // namespace zelt::test

namespace zelt::test {

TEST_F(ChangeEvent, AMatchedEventIsWarnedAboutAndCancelMovesOnInTheDirectionOfTheMove) {
    int line = -1, after = -1;
    std::string caption;
    OnDialog([&](TfrmChgEvent& Dialog) {
        // the admission to cardiology puts him where he already is
        line = LineOf(Dialog, "61");
        Select(Dialog, line);
        after = Dialog.cboSpecialty->ItemIndex();
        caption = Dialog.btnAction->Caption();
        Dialog.btnCancel->Click();
    });
    FQuestionAnswer = ui::mrCancel;
    EXPECT_FALSE(Execute({"8401;1"}));
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Caption, "Warning");
    EXPECT_EQ(FBoxes[0].Text, Patient->Name() + " is already assigned to CARDIOLOGY on " + Encounter->LocationName() +
                                  "\r\nDo you still want to write delayed orders?");
    // moved down from the top line: one line further down
    EXPECT_EQ(after, line + 1);
    EXPECT_EQ(caption, "Change");
    EXPECT_EQ(CountOf("QBEVNTX1 CHGEVT"), 0u);
}

}  // namespace zelt::test
