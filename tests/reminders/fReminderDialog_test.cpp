// The reminder dialog window over the notes tab of the main window, against the demo store with
// its reminders and dialogs: opening from the drawers' reminder tree and its refusals, a click
// rebuilding the controls, both panes, Next and Back, Clear and Cancel with both answers, and
// leaving without Cancel.
#include <gtest/gtest.h>

#include "NotesPageFixture.h"
#include "controls/QBCtrlsTree.h"
#include "documents/fNoteProps.h"
#include "foundation/QBFn.h"
#include "encounter/fRemVisitInfo.h"
#include "encounter/uVOK.h"
#include "frame/fFrame.h"
#include "templates/drawers/mDrawers.h"
#include "platform/ui/Forms.h"
#include "reminders/fReminderDialog.h"
#include "reminders/uReminders.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "platform/extension/ComponentLoader.h"
#include "platform/rtl/ScopeExit.h"
#include "reminders/uMHDll.h"
#include "support/ScratchFolder.h"
#include "platform/ui/Messages.h"
#include "support/ui/UiTestSupport.h"

#include <filesystem>
#include "reminders/uReminderDialogService.h"
#include "templates/drawers/uDrawerReminders.h"
#include "templates/uTemplates.h"

namespace zelt::test {
namespace {

using Lines = std::vector<std::string>;

// A test starts a note with WriteNote, opens a reminder from the drawers' tree with Open and then
// works the one dialog window, which the code reaches through the global frmRemDlgWindow. Checks
// rebuild the controls, so boxes are fetched anew after messages have run. Message boxes land in
// FBoxes and are answered by FAnswer, while modal forms go to FModal. WriteNote has to come first,
// since the tree's reminders are waited for there.
class ReminderWindow : public NotesPage {
protected:
    ReminderWindow() {
        FHost.DataStore().LoadFixture("demo_reminders");
        // answered here until the host knows them
        FHost.On("QBQQKYJW PROGRESS NOTE HEADER",
                 [](const devserver::Request&) { return devserver::Reply::Text("Clinical Reminder Activity"); });
        FHost.On("QBQQKY GET DEF LOCATIONS", [](const devserver::Request&) { return devserver::Reply::Lines({}); });
    }
    // Closes a window that a failed or unfinished test left open, while the notes page of the base
    // class still exists. The window is global and would otherwise reach into the next test.
    ~ReminderWindow() override { KillReminderDialog(nullptr); }

    // The notes tab writing a new note with a visit, the reminders drawer open.
    void WriteNote() {
        ShowNotes();
        // The encounter is filled in only when it lacks a visit, so one that is already set stays
        // as it is.
        if (Encounter->NeedVisit()) {
            Encounter->SetLocation(11);
            Encounter->SetDateTime(WQNow());
            Encounter->SetVisitCategory('A');
        }
        // Set before the new note is started: the properties form opens during that call, and
        // without FProps the modal handler would answer it with Cancel.
        FProps = [](TfrmNoteProperties& f) { f.cmdOK->Click(); };
        Page().acNewNoteExecute();
        ASSERT_TRUE(Page().memNewNote->Visible());
        // Drops the message boxes that starting the note may have raised, so a test counts its
        // own.
        FBoxes.clear();
        if (Page().Drawers->ActiveDrawer() != odReminders) Page().Drawers->btnReminder->Click();
        // The tree need not be filled when the click returns. Reminder 601 showing up is the sign
        // that its nodes can be used.
        ASSERT_TRUE(ui::test::WaitFor([&] { return Node("601") != nullptr; }));
    }
    // The drawers' node of a reminder.
    TQBTreeNode* Node(const std::string& IEN) const {
        // A node is known by the first piece of its data: "601" is looked up as "R601". The first
        // match is returned, or nullptr when there is none, and the cast relies on the tree
        // holding TQBTreeNode items.
        ui::TTreeNodes* items = Page().Drawers->tvReminders->Items();
        for (int i = 0; i < items->Count(); ++i) {
            auto* node = static_cast<TQBTreeNode*>(items->Item(i));
            if (Piece(node->StringData(), '^', 1) == "R" + IEN) return node;
        }
        return nullptr;
    }
    // A failed ASSERT in here ends this helper and not the calling test, and the opening itself
    // may be refused. That is why the tests check frmRemDlgWindow after the call.
    void Open(const std::string& IEN) {
        TQBTreeNode* node = Node(IEN);
        ASSERT_NE(node, nullptr) << IEN;
        node->MakeVisible();
        Page().Drawers->tvReminders->SetSelected(node);
        DrawerReminders().ViewReminderDialog(node, true);
    }
    // Dereferences the global, so it may be called only while the window is open.
    TfrmRemDlg& Window() const { return *frmRemDlgWindow; }
    // Reads the box that is shown at the moment of the call. A rebuild fills the other box and
    // swaps the two, so a list or pointer from before a click is out of date once messages have
    // run.
    std::vector<TZELTDialogParentCheckBox*> Boxes() const {
        std::vector<TZELTDialogParentCheckBox*> found;
        ui::TScrollBox* box = Window().VisibleBox();
        for (int i = 0; i < box->ControlCount(); ++i)
            if (auto* cb = dynamic_cast<TZELTDialogParentCheckBox*>(box->Controls(i))) found.push_back(cb);
        return found;
    }
    // Joins all recorded boxes as "caption: text|", so comparing with one such entry also proves
    // that no second box appeared. It is empty when there was none.
    std::string Captions() const {
        std::string out;
        for (const ui::TMessageBoxRequest& box : FBoxes) out += box.Caption + ": " + box.Text + "|";
        return out;
    }

    std::function<void(TfrmNoteProperties&)> FProps;
    // The properties form gets mrNone because the click on OK inside FProps has already set its
    // result. Other modal forms are cancelled, so that none waits for a user. FProps is declared
    // first and therefore outlives the handler that uses it.
    ui::TModalHandlerScope FModal{[this](ui::TCustomForm& Form) {
        if (auto* props = dynamic_cast<TfrmNoteProperties*>(&Form); props && FProps) {
            FProps(*props);
            return ui::mrNone;
        }
        return ui::mrCancel;
    }};
};

TEST_F(ReminderWindow, OpensFromTheDrawersTreeWithTheReminderBuilt) {
    WriteNote();
    Open("601");
    ASSERT_NE(frmRemDlgWindow, nullptr) << Captions();
    EXPECT_EQ(Window().Caption(), "Reminder Resolution: Influenza Immunization");
    ASSERT_FALSE(Boxes().empty());
    // the built box is the one shown, over the window's upper part, its controls in it
    ui::TScrollBox* shown = Window().VisibleBox();
    EXPECT_TRUE(shown->Visible());
    EXPECT_FALSE(Window().HiddenBox()->Visible());
    EXPECT_GT(shown->Height(), 100);
    EXPECT_TRUE(Boxes().front()->Visible());
    EXPECT_TRUE(ReminderDialogActive());
    ASSERT_NE(CurrentReminderInDialog(), nullptr);
    EXPECT_EQ(CurrentReminderInDialog()->GetIEN(), "601");
    // The notes page is registered as the host of the reminder, which the later refusals for other
    // tabs depend on.
    EXPECT_EQ(RemForm.Form, &Page());
    EXPECT_EQ(Window().reData->Lines()->Strings(0), "<No encounter information entered>");
    EXPECT_EQ(Window().reText->Text(), "");
    EXPECT_TRUE(Window().btnFinish->Enabled());
}

TEST_F(ReminderWindow, ACheckRebuildsTheControlsAndFillsBothPanes) {
    WriteNote();
    Open("601");
    ASSERT_NE(frmRemDlgWindow, nullptr) << Captions();
    ui::TScrollBox* before = Window().VisibleBox();
    Boxes().front()->SetChecked(true);
    // Lets the rebuild that the click asked for finish before the window is looked at.
    ui::Application->ProcessMessages();
    EXPECT_NE(Window().VisibleBox(), before) << "built in the other box and swapped";
    EXPECT_TRUE(Boxes().front()->Checked());
    const std::string text = Window().reText->Text();
    EXPECT_EQ(Window().reText->Lines()->Strings(0), "Clinical Reminder Activity") << text;
    EXPECT_GT(Window().reText->Lines()->Count(), 1);
    EXPECT_NE(Window().reData->Lines()->Strings(0), "<No encounter information entered>");
    // the immunization the element files, under its category's caption
    bool immunization = false;
    // Searching backwards from position 0 tests for a prefix, so the caption has to begin the line
    // and not merely occur in it.
    for (int i = 0; i < Window().reData->Lines()->Count(); ++i)
        immunization |= Window().reData->Lines()->Strings(i).rfind("Immunizations: ", 0) == 0;
    EXPECT_TRUE(immunization) << Window().reData->Text();
}

TEST_F(ReminderWindow, TheNotePaneKeepsItsFirstShownLineThroughAClick) {
    WriteNote();
    Open("601");
    ASSERT_NE(frmRemDlgWindow, nullptr) << Captions();
    // every click rebuilds: the boxes are looked up again after each
    for (size_t i = 0; i < Boxes().size(); ++i) {
        // The list is fetched again for the condition and for the body, because checking an
        // element can bring further boxes into view and the count can grow during the loop.
        Boxes()[i]->SetChecked(true);
        ui::Application->ProcessMessages();
    }
    // With fewer lines there would be nothing to scroll, and the check at the end would prove
    // nothing.
    ASSERT_GE(Window().reText->Lines()->Count(), 3) << Window().reText->Text();
    // a pane of about two lines, scrolled down one
    Window().pnlFrmBottom->SetHeight(Window().lblFootnotes->Height() + 110);
    Window().reData->SetHeight(20);
    ui::Application->ProcessMessages();
    Window().reText->LineScroll(1);
    // Makes sure the scroll took effect, so that the same check after UpdateText compares with a
    // line other than the first.
    ASSERT_EQ(Window().reText->FirstVisibleLine(), 1);
    // Called directly, so that the pane is refilled without a click or a rebuild in between.
    Window().UpdateText();
    EXPECT_EQ(Window().reText->FirstVisibleLine(), 1);
}

TEST_F(ReminderWindow, ABuildRunsNoPendingMessages) {
    WriteNote();
    Open("601");
    ASSERT_NE(frmRemDlgWindow, nullptr) << Captions();
    // a message waiting when a build starts (a click, a Cancel, another rebuild) runs after it
    ui::TScrollBox* before = Window().VisibleBox();
    // Queues a second rebuild ahead of the direct call, so it is waiting while BuildControls runs.
    ui::PostMessage(Window().Handle(), UM_RESYNCREM, 0, 0);
    Window().BuildControls();
    // The window has two boxes and swaps them once per build. One build shows the other box and
    // two builds show the first again, so a posted rebuild run inside this call would have brought
    // back the old box.
    EXPECT_NE(Window().VisibleBox(), before) << "one build, one swap: the posted rebuild waited";
    EXPECT_FALSE(Window().Busy());
    ui::Application->ProcessMessages();
    EXPECT_EQ(Window().VisibleBox(), before) << "then it ran";
    EXPECT_FALSE(Boxes().empty());
}

TEST_F(ReminderWindow, OpeningIsRefusedWhereNoReminderCanBeProcessed) {
    WriteNote();
    // a form that is no host tab
    ui::TForm other(nullptr);
    // The last argument tells a template from a reminder; it is false here and true in the third
    // refusal below.
    ViewRemDlgFromForm(&other, Node("601"), nullptr, true, false);
    EXPECT_EQ(frmRemDlgWindow, nullptr);
    EXPECT_EQ(Captions(), "Reminders in Process: Can not process reminder dialogs on this tab.|");
    // another tab while the notes tab is the host
    Open("601");
    ASSERT_NE(frmRemDlgWindow, nullptr) << Captions();
    FBoxes.clear();
    ViewRemDlgFromForm(&other, Node("604"), nullptr, true, false);
    EXPECT_EQ(Captions(), "Reminders in Process: Reminders currently begin processed on another tab.|");
    // A refusal leaves the reminder that is already open as it was.
    EXPECT_EQ(CurrentReminderInDialog()->GetIEN(), "601");
    // a template while a reminder is open
    FBoxes.clear();
    // Neither a reminder nor a template is passed, as the refusal comes before either would be
    // needed.
    ViewRemDlgFromForm(&Page(), nullptr, nullptr, true, true);
    EXPECT_EQ(Captions(),
              "Reminders in Process: Can not process template while another reminder dialog is being processed.|");
}

TEST_F(ReminderWindow, AFutureOrInvalidEncounterOpensNothing) {
    WriteNote();
    struct Case { double date; const char* box; };
    const Case cases[] = {
        {WQNow() + 2, "Reminders in Process: Can not process a reminder dialog for a future encounter date.|"},
        {-1, "Warning: The parent note has an invalid encounter date. Please contact IRM support for assistance.|"},
    };
    for (const Case& c : cases) {
        FBoxes.clear();
        // AssignRemForm comes first so that VOKObj is in place to take the date; Open then meets
        // the encounter date set here.
        Page().AssignRemForm();
        RemForm.VOKObj->FEncDateTime = c.date;
        Open("601");
        // Both cases are refused before a window is made, so the second starts from the same state
        // as the first.
        EXPECT_EQ(frmRemDlgWindow, nullptr) << c.box;
        EXPECT_EQ(Captions(), c.box);
    }
}

TEST_F(ReminderWindow, NextAndBackStepThroughTheTreesRemindersWithDialogs) {
    WriteNote();
    Open("601");
    ASSERT_NE(frmRemDlgWindow, nullptr) << Captions();
    ASSERT_TRUE(Window().btnNext->Enabled());
    // 601 is the first reminder with a dialog in the tree, so there is nothing to go back to.
    EXPECT_FALSE(Window().btnBack->Enabled());
    std::vector<std::string> seen{CurrentReminderInDialog()->GetIEN()};
    // The size limit ends the loop if Next never became disabled; the test then fails on a check
    // below instead of hanging.
    while (Window().btnNext->Enabled() && seen.size() < 10) {
        Window().btnNext->Click();
        seen.push_back(CurrentReminderInDialog()->GetIEN());
    }
    EXPECT_GT(seen.size(), 1u);
    for (const std::string& ien : seen) EXPECT_NE(ien, "602") << "no dialog: passed over";
    EXPECT_TRUE(Window().btnBack->Enabled());
    Window().btnBack->Click();
    // The last entry is the reminder shown before the click, so Back must give the one before it:
    // with three visited, that is index 1.
    EXPECT_EQ(CurrentReminderInDialog()->GetIEN(), seen[seen.size() - 2]);
    // every reminder visited stays in process
    EXPECT_EQ(RemindersInProcess->Count(), static_cast<int>(seen.size()));
}

TEST_F(ReminderWindow, OnlyTheShownRemindersTextIsBoldAfterNext) {
    WriteNote();
    Open("601");
    ASSERT_NE(frmRemDlgWindow, nullptr) << Captions();
    Boxes().front()->SetChecked(true);
    ui::Application->ProcessMessages();
    // the second character of a line, counted as the pane counts: a line break is two
    auto boldAt = [](ui::TRichEdit* Pane, int Line) {
        int at = 0;
        for (int i = 0; i < Line; ++i) at += rtl::Utf8Length(Pane->Lines()->Strings(i)) + 2;
        Pane->SetSelStart(at + 1);
        Pane->SetSelLength(1);
        return (Pane->SelAttributes()->Style() & ui::fsBold) != 0;
    };
    ASSERT_GE(Window().reText->Lines()->Count(), 2);
    EXPECT_FALSE(boldAt(Window().reText, 0)) << "the heading";
    EXPECT_TRUE(boldAt(Window().reText, 1)) << "the shown reminder's text";
    EXPECT_TRUE(boldAt(Window().reData, 0)) << Window().reData->Text();
    ASSERT_TRUE(Window().btnNext->Enabled());
    Window().btnNext->Click();
    // The bold check that follows means something only if another reminder is now shown.
    ASSERT_NE(CurrentReminderInDialog()->GetIEN(), "601");
    // the influenza lines stay, no longer bold: another reminder is shown
    ASSERT_GE(Window().reText->Lines()->Count(), 2);
    EXPECT_FALSE(boldAt(Window().reText, 1)) << Window().reText->Text();
    EXPECT_FALSE(boldAt(Window().reData, 0)) << Window().reData->Text();
}

TEST_F(ReminderWindow, NextGoesOnFromTheShownReminderWhereverTheTreesSelectionIs) {
    WriteNote();
    Open("601");
    ASSERT_NE(frmRemDlgWindow, nullptr) << Captions();
    // the reminder after the shown one in the tree, among those with a dialog
    Window().btnNext->Click();
    // The expected reminder is learned by stepping once and back, so the test does not depend on
    // the order of the demo tree.
    const std::string after = CurrentReminderInDialog()->GetIEN();
    ASSERT_NE(after, "601");
    Window().btnBack->Click();
    ASSERT_EQ(CurrentReminderInDialog()->GetIEN(), "601");
    // the user moves the tree's selection to another reminder without opening it
    TQBTreeNode* elsewhere = Node("605");
    ASSERT_NE(elsewhere, nullptr);
    // Moves the selection without opening anything. If Next started from the selection, it would
    // go on from 605 instead of 601.
    Page().Drawers->tvReminders->SetSelected(elsewhere);
    Window().btnNext->Click();
    EXPECT_EQ(CurrentReminderInDialog()->GetIEN(), after);
}

TEST_F(ReminderWindow, CancelAsksWhileSomethingIsChosenAndTellsTheHost) {
    WriteNote();
    Open("601");
    ASSERT_NE(frmRemDlgWindow, nullptr) << Captions();
    Boxes().front()->SetChecked(true);
    ui::Application->ProcessMessages();
    FBoxes.clear();
    FAnswer = [](const ui::TMessageBoxRequest&) { return ui::mrNo; };
    // The focus is placed on Cancel first, so the check after No can tell that the question did
    // not move it.
    Window().btnCancel->SetFocus();
    ASSERT_EQ(Window().ActiveControl(), Window().btnCancel);
    // The handler is called directly. With an element checked it has to ask, and the recorded box
    // shows the full question with the reminder's name in it.
    Window().btnCancelClick(nullptr);
    EXPECT_EQ(Window().ActiveControl(), Window().btnCancel) << "No leaves the keyboard on Cancel";
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Caption, "Cancel Reminder Processing");
    EXPECT_EQ(FBoxes[0].Text,
              "The Following Reminder is being processed: \r\n\r\n  Influenza Immunization\r\n\r\nCanceling will cause "
              "all processing information to be lost.\r\nDo you still want to cancel out of reminder processing?");
    EXPECT_NE(frmRemDlgWindow, nullptr) << "No keeps the window";
    // The host hears of the cancel only after Yes: no call up to here, exactly one after the
    // second answer.
    EXPECT_EQ(CountOf("KYJWRPCG CANCEL"), 0u);
    FAnswer = [](const ui::TMessageBoxRequest&) { return ui::mrYes; };
    Window().btnCancelClick(nullptr);
    EXPECT_EQ(frmRemDlgWindow, nullptr);
    EXPECT_EQ(CountOf("KYJWRPCG CANCEL"), 1u);
    EXPECT_EQ(RemindersInProcess->Count(), 0);
    // The window's global is already cleared, but ReminderDialogActive is checked only after the
    // pending messages have run.
    ui::Application->ProcessMessages();
    EXPECT_FALSE(ReminderDialogActive());
}

TEST_F(ReminderWindow, ClearAsksOnlyForAReminderBeingProcessed) {
    WriteNote();
    Open("601");
    ASSERT_NE(frmRemDlgWindow, nullptr) << Captions();
    FBoxes.clear();
    Window().btnClear->Click();
    EXPECT_EQ(FBoxes.size(), 0u) << "nothing chosen: cleared without asking";
    Boxes().front()->SetChecked(true);
    ui::Application->ProcessMessages();
    FAnswer = [](const ui::TMessageBoxRequest&) { return ui::mrNo; };
    Window().btnClear->SetFocus();
    ASSERT_EQ(Window().ActiveControl(), Window().btnClear);
    Window().btnClear->Click();
    EXPECT_EQ(Window().ActiveControl(), Window().btnClear) << "No leaves the keyboard on Clear";
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Caption, "Clear Reminder Processing");
    EXPECT_EQ(FBoxes[0].Text, "Clear all reminder resolutions for Influenza Immunization");
    // No leaves the chosen answers in place, so the reminder still counts as being processed.
    EXPECT_TRUE(CurrentReminderInDialog()->Processing());
    FAnswer = [](const ui::TMessageBoxRequest&) { return ui::mrYes; };
    Window().btnClear->Click();
    // Yes empties the reminder but does not close it: the same window stays, with its first box
    // unchecked again.
    ASSERT_NE(CurrentReminderInDialog(), nullptr);
    EXPECT_FALSE(CurrentReminderInDialog()->Processing());
    EXPECT_FALSE(Boxes().front()->Checked());
}

TEST_F(ReminderWindow, TheFontSizeIsNotChangedWhileTheWindowIsOpen) {
    WriteNote();
    Open("601");
    ASSERT_NE(frmRemDlgWindow, nullptr) << Captions();
    const int size = FFrame->Font()->Size();
    FBoxes.clear();
    // A menu item carries its font size in Tag. The first one that differs from the current size
    // is clicked, so an accepted click would show as a change.
    for (ui::TMenuItem* item : FFrame->mnuFontSize)
        if (item->Tag() != size) {
            FFrame->mnuFontSizeClick(item);
            break;
        }
    EXPECT_EQ(FFrame->Font()->Size(), size);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Text, "Please close the reminder dialog before changing font sizes.");
}

TEST_F(ReminderWindow, VisitInfoShowsTheProgramsDialogAndTakesItsAnswers) {
    WriteNote();
    Open("601");
    ASSERT_NE(frmRemDlgWindow, nullptr) << Captions();
    EXPECT_TRUE(Window().btnVisit->Enabled()) << "the program put the dialog in place";
    // the dialog as the program puts it, answered here
    struct Seen {
        std::array<int, 9> Answers{};
        double Date = -1;
        int Calls = 0;
    } seen;
    std::array<int, 9> give{};
    double giveDate = 0;
    bool giveOK = true;
    SetRemVisitInfoDialog([&](const TSCConditions&, std::array<int, 9>& Answers, double& Date) {
        ++seen.Calls;
        seen.Answers = Answers;
        seen.Date = Date;
        Answers = give;
        Date = giveDate;
        return giveOK;
    });
    // The installed dialog refers to locals of this test. The scope exit is declared after them
    // and so runs first, which puts the program's own dialog back before they are gone.
    rtl::TScopeExit restore([] { SetRemVisitInfoDialog(&ShowRemVisitInfo); });
    // Known starting values, so that the checks below can tell what the window passes in from what
    // the dialog gives back.
    Window().FSCRelated = 0;
    Window().FVitalsDate = 0;
    const double past = WQDateTimeOffsetBy(WQToday(), -1) + 0.09;
    // Answers 0 and 6 are set to 1, and the pane names exactly two conditions for them. The -1
    // entries add no text.
    give = {1, -1, -1, -1, -1, -1, 1, -1, -1};
    giveDate = past;
    Window().btnVisit->Click();
    ASSERT_EQ(seen.Calls, 1);
    EXPECT_EQ(seen.Answers[0], 0) << "the window's own answers go in";
    EXPECT_EQ(seen.Date, 0);
    EXPECT_EQ(Window().FSCRelated, 1);
    EXPECT_EQ(Window().FCVRelated, 1);
    EXPECT_DOUBLE_EQ(Window().FVitalsDate, past);
    EXPECT_EQ(Window().reData->Lines()->Strings(0),
              " related to:  Service Connected Condition, Combat Veteran Related")
        << "the encounter pane shows the answers at once";

    // a future date is not taken; the answers still are
    give = {0, -1, -1, -1, -1, -1, -1, -1, -1};
    giveDate = WQDateTimeOffsetBy(WQToday(), 2) + 0.09;
    Window().btnVisit->Click();
    EXPECT_DOUBLE_EQ(seen.Date, past);
    EXPECT_DOUBLE_EQ(Window().FVitalsDate, past);
    // Answers and date are judged apart: the date two days ahead is refused and the earlier one
    // kept, while the 0 is taken and removes the condition from the pane.
    EXPECT_EQ(Window().FSCRelated, 0);
    EXPECT_EQ(Window().reData->Lines()->Strings(0), "<No encounter information entered>");

    // Cancel changes nothing
    give = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    giveDate = past - 1;
    // The dialog still overwrites both the answers and the date before it returns false, and the
    // date would be acceptable as it lies in the past. The window must therefore go by the result
    // and drop what was written.
    giveOK = false;
    Window().btnVisit->Click();
    EXPECT_EQ(Window().FSCRelated, 0);
    EXPECT_DOUBLE_EQ(Window().FVitalsDate, past);
}

TEST_F(ReminderWindow, ClinicalMaintOpensOneBoxBesideTheWindowUntilItCloses) {
    WriteNote();
    Open("601");
    ASSERT_NE(frmRemDlgWindow, nullptr) << Captions();
    ASSERT_TRUE(Window().btnClinMaint->Enabled());
    // no modal handler is asked: the box does not wait
    Window().btnClinMaint->Click();
    ui::TCustomForm* box = Window().FClinMainBox;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Caption(), "Clinical Maintenance: Influenza Immunization");
    EXPECT_TRUE(box->Visible());
    EXPECT_FALSE(Window().btnClinMaint->Enabled());
    // The button is disabled now, so the handler is called directly to show that it opens no
    // second box by itself.
    Window().btnClinMaintClick(nullptr);
    EXPECT_EQ(Window().FClinMainBox, box) << "one box at a time";
    box->Close();
    // The window's pointer and button are reset some time after Close returns, hence the wait.
    ASSERT_TRUE(ui::test::WaitFor([&] { return Window().FClinMainBox == nullptr; }));
    EXPECT_TRUE(Window().btnClinMaint->Enabled());
}

TEST_F(ReminderWindow, AClinicalMaintBoxOutlivesTheWindow) {
    WriteNote();
    Open("601");
    ASSERT_NE(frmRemDlgWindow, nullptr) << Captions();
    Window().btnClinMaint->Click();
    ui::TCustomForm* box = Window().FClinMainBox;
    ASSERT_NE(box, nullptr);
    // Compares pointers with the screen's list of forms and never reads through box, which may
    // already be freed when the answer is false.
    auto boxOpen = [box] {
        for (int i = 0; i < ui::Screen->FormCount(); ++i)
            if (ui::Screen->Forms(i) == box) return true;
        return false;
    };
    // Closes the dialog window first, so that the box is left without the window that opened it.
    KillReminderDialog(nullptr);
    ui::Application->ProcessMessages();
    EXPECT_FALSE(ReminderDialogActive());
    ASSERT_TRUE(boxOpen());
    // closing it afterwards reaches no freed window
    box->Close();
    ASSERT_TRUE(ui::test::WaitFor([&] { return !boxOpen(); }));
}

TEST_F(ReminderWindow, LeavingWithoutCancelRemovesTheInstrumentAnswersItStarted) {
    TScratchFolder components("zelt-components");
    std::filesystem::copy_file(ZELT_INSTRUMENT_LIBRARY, components / "ZeltInstruments.so");
    std::filesystem::permissions(components / "ZeltInstruments.so", std::filesystem::perms(0644));
    rtl::SetSharedComponentsFolder(components.String());
    // The library is closed before its folder is unset, and the scratch folder, declared earlier,
    // is removed last, after nothing from it is in use.
    rtl::TScopeExit folder([] {
        CloseMHDLL();
        rtl::SetSharedComponentsFolder("");
    });
    WriteNote();
    Open("605");
    ASSERT_NE(frmRemDlgWindow, nullptr) << Captions();
    // the mood screen was started: the library keeps its answers on the host until filed
    FHost.DataStore().Execute("INSERT INTO mh_answer_kept (dfn, instrument, answers, user_ien, kept_at)"
                              " VALUES (100001, 'MOOD2', '1,1', 1201, '3261115.143')");
    TReminderDialog* mood = CurrentReminderInDialog();
    // The list of started instruments is filled by hand, as the test does not run the instrument
    // itself. It names the same MOOD2 as the row stored above.
    mood->FMHTestArray = std::make_unique<TQBStringList>();
    mood->FMHTestArray->Add("MOOD2^605");
    // Gives the count as text. A query without a value gives an empty string, which matches
    // neither the "1" nor the "0" expected below.
    auto kept = [&] {
        return FHost.DataStore().QueryValue("SELECT COUNT(*) FROM mh_answer_kept WHERE dfn = 100001", {}).value_or("");
    };
    // Shows that the row was there before leaving, so the "0" at the end is a removal and not an
    // insert that failed.
    ASSERT_EQ(kept(), "1");
    // the host stops editing the note: no Cancel, yet the started answers go
    KillReminderDialogProc(&Page());
    EXPECT_EQ(frmRemDlgWindow, nullptr);
    EXPECT_EQ(kept(), "0");
    EXPECT_TRUE(FBoxes.empty()) << Captions();
}

TEST_F(ReminderWindow, LeavingWithoutCancelAsksNothingAndClosesTheWindow) {
    WriteNote();
    Open("601");
    ASSERT_NE(frmRemDlgWindow, nullptr) << Captions();
    Boxes().front()->SetChecked(true);
    ui::Application->ProcessMessages();
    FBoxes.clear();
    // the host stops editing its note
    KillReminderDialogProc(&Page());
    EXPECT_EQ(frmRemDlgWindow, nullptr);
    EXPECT_EQ(FBoxes.size(), 0u) << Captions();
    EXPECT_EQ(RemindersInProcess->Count(), 0);
    // Unlike the Cancel button, this way out sends the host no cancel call and asks nothing,
    // although an element is checked. The list of reminders in process is emptied all the same.
    EXPECT_EQ(CountOf("KYJWRPCG CANCEL"), 0u);
}

TEST_F(ReminderWindow, AReminderDialogTemplateRunsAloneAndCancelAsksForIt) {
    WriteNote();
    // the demo's fall-risk dialog as a template names it: dialog 610, no wipe
    TTemplate fallRisk("5614^T^A^Fall Risk Dialog^^^^^^^^^^^^610^Fall Risk Screen^^^^^^^^0");
    // A template goes through the service and not through the tree, so no drawers' node takes
    // part.
    ReminderDialogService().ViewRemDlgTemplateFromForm(&Page(), &fallRisk, true, true);
    ASSERT_NE(frmRemDlgWindow, nullptr) << Captions();
    EXPECT_TRUE(Window().FProcessingTemplate);
    EXPECT_EQ(Window().Caption(), "Reminder Dialog Template: Fall Risk Dialog");
    // These four buttons are hidden, not just disabled, while a template runs.
    for (ui::TButton* hidden : {Window().btnClear, Window().btnClinMaint, Window().btnBack, Window().btnNext})
        EXPECT_FALSE(hidden->Visible()) << hidden->Name();
    EXPECT_EQ(RemindersInProcess->Count(), 0) << "a template is not a reminder in process";
    Boxes().front()->SetChecked(true);
    ui::Application->ProcessMessages();
    ASSERT_GT(Window().reText->Lines()->Count(), 0);
    EXPECT_NE(Window().reText->Lines()->Strings(0), "Clinical Reminder Activity") << "no heading for a template";
    // a reminder waits until the template is done
    FBoxes.clear();
    // The template stays open, so this attempt must end in the refusal and leave the window in
    // template mode.
    Open("601");
    EXPECT_EQ(Captions(),
              "Reminders in Process: Can not process reminder while a reminder dialog template is being processed.|");
    EXPECT_TRUE(Window().FProcessingTemplate);
    FBoxes.clear();
    FAnswer = [](const ui::TMessageBoxRequest&) { return ui::mrYes; };
    Window().btnCancelClick(nullptr);
    ASSERT_EQ(FBoxes.size(), 1u);
    // A template's question uses the plural wording and a list, even with one name in it, unlike
    // the question for a single reminder.
    EXPECT_EQ(FBoxes[0].Text,
              "The Following Reminders are being processed:\r\n\r\n  Fall Risk Dialog\r\n\r\nCanceling will cause "
              "all processing information to be lost.\r\nDo you still want to cancel out of reminder processing?");
    EXPECT_EQ(frmRemDlgWindow, nullptr);
    ui::Application->ProcessMessages();
    EXPECT_FALSE(ReminderDialogActive());
}

}  // namespace
}  // namespace zelt::test
