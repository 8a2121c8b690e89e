// Writing surgery reports on the surgery page against the host's demo cases of ASHFORD,MIRA J,
// signed on as TALLIS,MAREN: a report for a case (and the refusals when no case is chosen), an
// addendum, editing, an empty save, a failed save, deleting, and signing now, from the signature
// list and through the review dialog; a context change with a report open.
#include <gtest/gtest.h>

#include "SurgeryPageFixture.h"
#include "broker/Hash.h"
#include "chart/fTimeout.h"
#include "chart/uInit.h"
#include "chart/uTimerClock.h"
#include "chart/uChartFrame.h"
#include "consults/fConsults.h"
#include "orders/fReview.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "documents/fNoteProps.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/TreeView.h"
#include "session/uCore.h"
#include "surgery/fSurgery.h"
#include "surgery/uCaseTree.h"
#include "templates/drawers/fDrawers.h"

namespace zelt::test {
namespace {

// Reads the host's own rows and the tree's lines, so that a test can compare what the page shows
// with what was stored. The IEN is put straight into the SQL and must be a number, which is why
// the tests assert that a new one is not empty before they use it.
class SurgeryReports : public SurgeryWriting {
protected:
    std::string Status(const std::string& IEN) { return Query("SELECT status FROM document WHERE ien = " + IEN); }
    std::string HostText(const std::string& IEN) { return Query("SELECT text FROM document WHERE ien = " + IEN); }
    // The line behind a node, its pieces parted by '^'; '' when the tree has no such node, so a
    // missing node shows up as a failed comparison and not as a crash.
    std::string Line(const std::string& ID) {
        const TQBTreeNode* node = static_cast<TQBTreeNode*>(Node(ID));
        return node ? node->StringData() : std::string();
    }
};

TEST_F(SurgeryReports, ANewReportNeedsAVisitAndACaseChosenInTheTree) {
    ShowSurgery();
    const std::string before = NewestReport();
    Select("7302");
    // No visit has been given yet, and the fixture cancels the location window, so the page is
    // left without one and has to refuse.
    Page().mnuActNewClick();
    EXPECT_EQ(FWindows.back(), "Location for Current Activities") << "the visit is asked for first";
    EXPECT_TRUE(Boxed("Insufficient Visit Information")) << Captions();
    // With the visit settled, the refusals below can only come from the choice in the tree.
    GiveVisit();
    // the top node and a report are no case
    for (const std::string& id : {std::string("1"), std::string("4851")}) {
        // The top node is reached by its position in the tree, the report by its ID.
        if (id == "1")
            Page().tvSurgery->SetSelected(Page().tvSurgery->Items()->GetFirstNode());
        else
            Select(id);
        // Cleared on each round, or the box of the round before would satisfy the check.
        FBoxes.clear();
        Page().mnuActNewClick();
        EXPECT_TRUE(Boxed("Select a case")) << id << Captions();
        EXPECT_EQ(Page().EditingIndex(), -1) << id;
    }
    // The refusals must come before the host is asked to create anything: no new row and no create
    // call.
    EXPECT_EQ(NewestReport(), before);
    EXPECT_EQ(CountOf("DNX CREATE RECORD"), 0u);
}

TEST_F(SurgeryReports, ANewReportIsTiedToItsCaseSavedAndSignedNowAndTheConsultsPageIsTold) {
    ShowSurgery();
    std::vector<ui::WPARAM> told;
    ASSERT_NE(frmConsults, nullptr);
    // Set before the report is made, so that told holds every such message of the whole test; the
    // check at the end then also proves that there was just one.
    frmConsults->SetMessageHandler(UM_NEWORDER, [&](ui::TMessage& Message) { told.push_back(Message.WParam); });

    const std::string ien = NewReport("7302");
    ASSERT_FALSE(ien.empty()) << Captions();
    EXPECT_EQ(FWindows.back(), "Surgical Report Properties") << "her default title is a progress note's";
    // The row's kind, its case and its title in one string: 7302 is the case chosen and 1031 the
    // title NewReport takes by default.
    EXPECT_EQ(Query("SELECT kind || ' ' || surgery_case_ien || ' ' || title_ien FROM document WHERE ien = " + ien),
              "18 7302 1031");
    EXPECT_TRUE(Changes->Exist(CH_SUR, ien));
    EXPECT_EQ(LockedBy(std::stoll(ien)), 1201);
    EXPECT_TRUE(Page().pnlWrite->Visible());
    EXPECT_TRUE(Page().frmDrawers->Visible() && Page().frmDrawers->Height() > 0) << "the templates drawer offered";
    for (ui::TMenuItem* item : {Page().mnuActSave, Page().mnuActSign, Page().mnuActChange, Page().mnuActLoadBoiler})
        EXPECT_TRUE(item->Enabled()) << item->Caption() << " while the new report is written";
    // the report's node under its holder, a report for the tree: its line names the case
    ui::TTreeNode* node = Page().tvSurgery->Selected();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Parent()->Text(), "New Note in Progress");
    // The tenth piece ties the line to its case: the case's number, a semicolon and the file
    // reference. The object behind the node has to carry the same reference.
    EXPECT_EQ(Piece(Line(ien), '^', 10), "7302;XVF(");
    EXPECT_EQ(CaseTreeObject(node)->PkgRef, "7302;XVF(");
    EXPECT_NE(Page().memNewNote->Text().find("ESTIMATED BLOOD LOSS:"), std::string::npos) << "the title's boilerplate";
    EXPECT_NE(Page().lblNewTitle->Caption().find("Brief Op Note"), std::string::npos);

    Page().memNewNote->SetText("PROCEDURE: cholecystectomy\r\nFINDINGS: none");
    Page().mnuActSaveClick();
    EXPECT_EQ(Page().EditingIndex(), -1);
    // The editor parts its lines with CR LF, the host's row with LF alone.
    EXPECT_EQ(HostText(ien), "PROCEDURE: cholecystectomy\nFINDINGS: none");
    // The node is looked up again and not taken from the pointer above, because the save moves the
    // report from the progress holder to its case.
    ASSERT_NE(Node(ien), nullptr);
    // The first piece of a line is the node's own ID, so looking up that piece must lead back to
    // the same line.
    EXPECT_EQ(Piece(Line(Piece(Line(ien), '^', 1)), '^', 1), ien);
    EXPECT_EQ(Node(ien)->Parent(), Node("7302")) << "the saved report stands under its case";
    EXPECT_EQ(Page().lstNotes->ItemID(), ien);

    // The signature prompt is answered with FCode, which holds the valid code unless a test
    // changes it. Signing completes the report, takes it off the unsigned work and frees its lock,
    // whereas a save alone keeps the lock.
    Page().mnuActSignClick();
    EXPECT_EQ(Status(ien), "COMPLETED") << Log();
    EXPECT_FALSE(Changes->Exist(CH_SUR, ien));
    EXPECT_EQ(LockedBy(std::stoll(ien)), 0);
    EXPECT_EQ(told, (std::vector<ui::WPARAM>{11}));
    EXPECT_EQ(Node(ien)->Parent(), Node("7302"));
}

// The item is hidden on every node, so Enabled is what decides whether its shortcut works: on for
// a case, off for a report and for the top node.
TEST_F(SurgeryReports, TheHiddenNewReportItemAnswersItsShortcutOnACaseOnly) {
    ShowSurgery();
    Page().tvSurgery->FullExpand();
    struct Case { const char* ID; bool Enabled; };
    const Case cases[] = {{"7302", true}, {"4851", false}};
    for (const Case& c : cases) {
        Select(c.ID);
        EXPECT_FALSE(Page().mnuActNew->Visible());
        EXPECT_EQ(Page().mnuActNew->Enabled(), c.Enabled) << c.ID;
    }
    Page().tvSurgery->SetSelected(Page().tvSurgery->Items()->GetFirstNode());
    EXPECT_FALSE(Page().mnuActNew->Enabled()) << "the top node";
    // Given first, so that the shortcut leads straight to the properties dialog and not to the
    // location window.
    GiveVisit();
    Select("7302");
    FProps = [](TfrmNoteProperties& f) {
        f.cboNewTitle->SelectByIEN(1031);
        f.cmdOK->Click();
    };
    // IsShortCut does not just compare the keys, it also runs the matching item, which is why a
    // report is being written on the next line.
    EXPECT_TRUE(Page().mnuSurgery->IsShortCut(ui::ShortCut('N', ui::ssCtrl | ui::ssShift)));
    EXPECT_EQ(Page().EditingIndex(), 0) << Captions();
}

TEST_F(SurgeryReports, ANonORCaseOffersTheTitlesOfItsOwnClass) {
    ShowSurgery();
    std::string shortList;
    FProps = [&](TfrmNoteProperties& f) {
        // Copies the titles offered while the dialog is still open, then cancels; the list is
        // checked after the click has returned.
        for (int i = 0; i < f.cboNewTitle->Items()->Count(); ++i) shortList += f.cboNewTitle->Items()->Strings(i) + "|";
        f.cmdCancel->Click();
    };
    GiveVisit();
    Select("7304");
    Page().mnuActNewClick();
    EXPECT_NE(shortList.find("MINOR PROCEDURE REPORT"), std::string::npos) << shortList;
    EXPECT_EQ(shortList.find("OPERATIVE NOTE - BRIEF"), std::string::npos) << shortList;
    EXPECT_EQ(Page().EditingIndex(), -1) << "cancelled";
    EXPECT_EQ(CountOf("DNX CREATE RECORD"), 0u);
}

// Takes an addendum from its creation to its place under the report, then tries the two refusals
// on an addendum: first the host's, then the page's own.
TEST_F(SurgeryReports, AnAddendumStaysWithItsCaseAndAnAddendumToAnAddendumIsRefused) {
    ShowSurgery();
    Page().tvSurgery->FullExpand();
    Select("4851");
    const std::string before = NewestReport();
    Page().mnuActAddendClick();
    const std::string ien = NewestReport();
    ASSERT_NE(ien, before) << Captions();
    // the host ties it to the case through its parent
    EXPECT_EQ(Query("SELECT kind || ' ' || addendum_to FROM document WHERE ien = " + ien), "18 4851");
    EXPECT_EQ(Page().tvSurgery->Selected()->Parent()->Text(), "New Addendum in Progress");
    EXPECT_EQ(Page().tvSurgery->Selected()->ImageIndex(), IMG_SURG_ADDENDUM);
    EXPECT_EQ(Piece(Line(ien), '^', 2).rfind("Addendum to", 0), 0u) << Line(ien);
    EXPECT_EQ(Piece(Line(ien), '^', 10), "7302;XVF(") << "its parent's case";
    EXPECT_NE(Page().lblNewTitle->Caption().find("Addendum to"), std::string::npos);
    EXPECT_TRUE(Changes->Exist(CH_SUR, ien));
    Page().memNewNote->SetText("Drain removed on day two.");
    Page().mnuActSaveClick();
    EXPECT_EQ(Node(ien)->Parent(), Node("4851")) << "saved, it stands under its report";

    // 4852 is itself an addendum of 4851: the host refuses, and so does the tab when the host allows
    Select("4852");
    FBoxes.clear();
    Page().mnuActAddendClick();
    EXPECT_TRUE(Boxed("Insufficient Authorization")) << Captions();
    // From here on the host allows everything, so the refusal that follows has to be the page's
    // own.
    FHost.On("DNX AUTHORIZATION", [](const devserver::Request&) { return devserver::Reply::Text("1"); });
    FBoxes.clear();
    Page().mnuActAddendClick();
    EXPECT_TRUE(Boxed("Unable to Make Addendum")) << Captions();
    // The highest IEN is still the first addendum's, so neither refused attempt left a row behind.
    EXPECT_EQ(NewestReport(), ien);
}

TEST_F(SurgeryReports, EditingAnUnsignedReportLocksItAndSavesTheChangedText) {
    ShowSurgery();
    Page().tvSurgery->FullExpand();
    Select("4853");
    Page().mnuActEditClick();
    ASSERT_GE(Page().EditingIndex(), 0) << Log();
    EXPECT_EQ(LockedBy(4853), 1201);
    EXPECT_TRUE(Changes->Exist(CH_SUR, "4853"));
    EXPECT_EQ(Page().tvSurgery->Selected()->Parent()->Text(), "Note being edited");
    EXPECT_NE(Page().memNewNote->Text().find("Open repair of right inguinal hernia"), std::string::npos);
    // Loading the text into the editor must not count as a change; only the line added next does.
    EXPECT_FALSE(Page().NoteChanged());
    Page().memNewNote->Lines()->Add("Mesh placed without tension.");
    EXPECT_TRUE(Page().NoteChanged());
    Page().mnuActSaveClick();
    EXPECT_EQ(Page().EditingIndex(), -1);
    EXPECT_NE(HostText("4853").find("Mesh placed without tension."), std::string::npos);
    EXPECT_EQ(Node("4853")->Parent(), Node("7303"));
    // Saving does not release the lock, as the report still waits for a signature; signing it
    // would.
    EXPECT_EQ(LockedBy(4853), 1201) << "it waits, locked, among the unsigned work";
}

TEST_F(SurgeryReports, AnEmptyReportIsDeletedOnlyWhenTheUserSaysSo) {
    ShowSurgery();
    const std::string ien = NewReport("7302");
    ASSERT_FALSE(ien.empty()) << Captions();
    // Blanks, a tab and line ends only: text without a visible character counts as empty.
    Page().memNewNote->SetText("  \r\n\t\r\n");
    AnswerBox("Empty Report", ui::mrNo);
    Page().mnuActSaveClick();
    EXPECT_TRUE(Boxed("Empty Report"));
    EXPECT_EQ(Page().EditingIndex(), 0) << "No keeps it being written";
    // No must leave the host's row alone as well, not just the editor.
    EXPECT_EQ(Query("SELECT COUNT(*) FROM document WHERE ien = " + ien), "1");

    FBoxes.clear();
    AnswerBox("Empty Report", ui::mrYes);
    Page().mnuActSaveClick();
    EXPECT_EQ(Page().EditingIndex(), -1);
    // Holds whether the host removes the row or keeps it marked DELETED.
    EXPECT_EQ(Query("SELECT COUNT(*) FROM document WHERE ien = " + ien + " AND status <> 'DELETED'"), "0");
    EXPECT_FALSE(Changes->Exist(CH_SUR, ien));
    EXPECT_EQ(Node(ien), nullptr);

    // the next report saves and reloads as any other
    const std::string next = NewReport("7302");
    ASSERT_FALSE(next.empty()) << Captions();
    Page().memNewNote->SetText("Second attempt.");
    Page().mnuActSaveClick();
    EXPECT_EQ(Page().lstNotes->ItemID(), next);
    ASSERT_NE(Node(next), nullptr);
    EXPECT_EQ(Node(next)->Parent(), Node("7302")) << "listed again under its case";
}

TEST_F(SurgeryReports, AFailedSaveKeepsTheReportBeingWrittenWithItsText) {
    ShowSurgery();
    const std::string ien = NewReport("7302");
    ASSERT_FALSE(ien.empty()) << Captions();
    Page().memNewNote->SetText("Text that must not be lost.");
    // A reply that starts with 0 means the save failed, and the text after '^' is the reason. The
    // override stays for the rest of the test, so the save tried by the view change fails too.
    FHost.On("DNX UPDATE RECORD",
             [](const devserver::Request&) { return devserver::Reply::Text("0^The record could not be filed."); });
    FBoxes.clear();
    Page().mnuActSaveClick();
    EXPECT_TRUE(Boxed("Error saving note text"));
    EXPECT_EQ(Page().EditingIndex(), 0);
    EXPECT_EQ(Page().memNewNote->Text(), "Text that must not be lost.");
    EXPECT_TRUE(Changes->Exist(CH_SUR, ien));
    // a view change saves first, and stops when that fails
    const size_t lists = CountOf("QBWXV LIST");
    Page().mnuViewAll->Click();
    EXPECT_EQ(CountOf("QBWXV LIST"), lists);
}

TEST_F(SurgeryReports, DeleteAsksFirstAndTakesTheReportFromTheCase) {
    ShowSurgery();
    Page().tvSurgery->FullExpand();
    Select("4853");
    // No is tried first, while the report is still there to be checked; the same click answered
    // with Yes then deletes it.
    AnswerBox("Confirm Deletion", ui::mrNo);
    Page().mnuActDeleteClick(Page().mnuActDelete);
    EXPECT_TRUE(Boxed("Confirm Deletion"));
    EXPECT_EQ(Status("4853"), "UNSIGNED");

    AnswerBox("Confirm Deletion", ui::mrYes);
    Page().mnuActDeleteClick(Page().mnuActDelete);
    EXPECT_EQ(Query("SELECT COUNT(*) FROM document WHERE ien = 4853 AND status <> 'DELETED'"), "0") << Log();
    EXPECT_EQ(Node("4853"), nullptr);
    EXPECT_FALSE(Changes->Exist(CH_SUR, "4853"));
}

TEST_F(SurgeryReports, TheSignatureListAndTheReviewSignAReportByItsID) {
    ShowSurgery();
    Page().tvSurgery->FullExpand();
    Select("4853");
    // Puts the report on the list of work to sign and locks it, but does not sign it yet.
    Page().mnuActSignListClick();
    EXPECT_TRUE(Changes->Exist(CH_SUR, "4853"));
    EXPECT_EQ(LockedBy(4853), 1201);
    // Neither call may sign: the first names no report, the second brings no code. The status is
    // checked after both.
    Page().SaveSignItem("x", "code");
    Page().SaveSignItem("4853", "");
    EXPECT_EQ(Status("4853"), "UNSIGNED") << "no code, no signature";
    // SaveSignItem expects the code already encrypted, as the signature prompt would hand it over.
    Page().SaveSignItem("4853", Encrypt("signmt1"));
    EXPECT_EQ(Status("4853"), "COMPLETED") << Log();
    EXPECT_EQ(Page().lstNotes->ItemID(), "4853") << "shown again after the reload";
}

TEST_F(SurgeryReports, SigningAnEmptyReportIsRefusedBeforeTheHostIsAskedForTheRight) {
    ShowSurgery();
    Page().tvSurgery->FullExpand();
    Select("4853");
    // Empties the row directly in the store, without the page taking part.
    FHost.DataStore().Execute("UPDATE document SET text = '' WHERE ien = 4853", {});
    const size_t asked = CountOf("DNX AUTHORIZATION");
    // Runs both ways of signing through member pointers, since each has to stop at the empty text
    // by itself.
    for (auto sign : {&TfrmSurgery::mnuActSignClick, &TfrmSurgery::mnuActSignListClick}) {
        FBoxes.clear();
        (Page().*sign)();
        EXPECT_TRUE(Boxed("Empty Report"));
    }
    // The count has not moved, so the empty text was found before the host was asked for the right
    // to sign.
    EXPECT_EQ(CountOf("DNX AUTHORIZATION"), asked);
    EXPECT_FALSE(Changes->Exist(CH_SUR, "4853"));
    EXPECT_EQ(Status("4853"), "UNSIGNED");
}

// Covers the lock in both situations: a report that is not pending is locked for the dialog and
// freed afterwards, while one on the signature list must come out still locked.
TEST_F(SurgeryReports, IdentifySignersLocksTheReportForTheDialogAndKeepsTheLockOfAPendingOne) {
    ShowSurgery();
    Page().tvSurgery->FullExpand();
    Select("4853");
    const size_t locks = CountOf("DNX LOCK RECORD"), unlocks = CountOf("DNX UNLOCK RECORD");
    FWindows.clear();
    // The fixture knows no answer for the signers dialog and cancels it; the lock taken for it has
    // to be given back even so.
    Page().mnuActIdentifyAddlSignersClick();
    ASSERT_FALSE(FWindows.empty()) << Captions();
    EXPECT_EQ(CountOf("DNX LOCK RECORD"), locks + 1) << "locked before the dialog";
    EXPECT_EQ(CountOf("DNX UNLOCK RECORD"), unlocks + 1);
    EXPECT_EQ(LockedBy(4853), 0);

    // Now the report is pending and its lock belongs to the signature list. Freeing it when the
    // dialog closes would leave unsigned work unlocked.
    Page().mnuActSignListClick();
    ASSERT_TRUE(Changes->Exist(CH_SUR, "4853"));
    Page().mnuActIdentifyAddlSignersClick();
    EXPECT_EQ(LockedBy(4853), 1201) << "the signature list's lock stays";
}

TEST_F(SurgeryReports, AUserWhoMayOnlyChangeTheCosignerIsAskedWithTheQuestionIconAndNoLeavesTheReportUnlocked) {
    ShowSurgery();
    Page().tvSurgery->FullExpand();
    Select("4853");
    FHost.On("DNX CAN CHANGE COSIGNER?", [](const devserver::Request&) { return devserver::Reply::Text("1"); });
    // Refuses just the one action and allows the others, so the page gets as far as the offer to
    // change the cosigner. The size is checked first because not every request need have a second
    // parameter.
    FHost.On("DNX AUTHORIZATION", [](const devserver::Request& R) {
        if (R.Params.size() > 1 && R.Params[1].Value == "IDENTIFY SIGNERS")
            return devserver::Reply::Text("0^You may not identify signers.");
        return devserver::Reply::Text("1");
    });
    AnswerBox("Insufficient Authorization", ui::mrNo);
    const size_t locks = CountOf("DNX LOCK RECORD");
    FWindows.clear();
    FBoxes.clear();
    Page().mnuActIdentifyAddlSignersClick();
    ASSERT_TRUE(Boxed("Insufficient Authorization")) << Captions();
    // The reason comes from the host's reply after the '^'; the page adds a blank line and its
    // question.
    EXPECT_EQ(FBoxes.back().Text, "You may not identify signers.\r\n\r\nWould you like to change the cosigner?");
    EXPECT_EQ(FBoxes.back().Type, ui::mtConfirmation) << "the question's icon";
    EXPECT_EQ(FBoxes.back().Buttons, (std::vector<ui::TModalResult>{ui::mrYes, ui::mrNo}));
    EXPECT_TRUE(FWindows.empty()) << "No opens no signers dialog";
    EXPECT_EQ(CountOf("DNX LOCK RECORD"), locks);
}

TEST_F(SurgeryReports, AnInactivityTimeOutSavesTheReportBeingWrittenWithoutAsking) {
    // Set up before the window starts, so that the session's timers run on this clock and the test
    // need not wait in real time.
    TTestTimerClock clock;
    ShowSurgery();
    const std::string ien = NewReport("7302");
    ASSERT_FALSE(ien.empty()) << Captions();
    Page().memNewNote->SetText("Written before the time-out.");
    // the session's own review: on a time-out it saves the unsigned work through the tabs
    SetReviewChanges([](bool TimedOut, bool IsEvtChange) { return TfrmReview::ReviewChanges(TimedOut, IsEvtChange); });
    // Stands in for the fixture's handler while it is in scope: it deals with the countdown and
    // cancels any other window.
    ui::TModalHandlerScope countdown([&](ui::TCustomForm& Form) {
        if (!dynamic_cast<TfrmTimeout*>(&Form)) return ui::mrCancel;
        // the countdown runs out with no one there
        const uint64_t shownAt = clock.Now();
        while (Form.ModalResult() == ui::mrNone && clock.Now() - shownAt < 600000) clock.Advance(1000);
        return Form.ModalResult();
    });
    FBoxes.clear();
    // DTIME is in seconds and the clock in milliseconds, with one second more to be past the
    // limit: 300 would give 301000.
    clock.Advance(static_cast<uint64_t>(User->DTIME()) * 1000 + 1000);
    EXPECT_TRUE(TimedOut());
    EXPECT_TRUE(ui::test::WaitFor([&] { return !FFrame->Visible(); }));
    EXPECT_EQ(HostText(ien), "Written before the time-out.");
    EXPECT_FALSE(Boxed("Empty Report")) << Captions();
    // The timed-out state outlives the window, so it is put back for the tests that follow.
    ResetTimeoutState();
}

// A frame whose context change comes from outside (the clinical context manager).
class TOutsideChangeFrame : public IChartFrame {
public:
    int ChangeSource() const override { return 0; }
    void SelectTabOfPage(int) override {}
    bool Enabled() const override { return true; }
    bool Visible() const override { return true; }
    // The answer this test is about; the other members only give the page a frame that is visible
    // and enabled.
    bool CCOWDrivenChange() const override { return true; }
};

TEST_F(SurgeryReports, AnOutsideContextChangeNamesTheReportInProgressAndACommitSavesIt) {
    ShowSurgery();
    const std::string ien = NewReport("7302");
    ASSERT_FALSE(ien.empty()) << Captions();
    {
        TOutsideChangeFrame frame;
        IChartFrame* previous = ChartFrame();
        SetChartFrame(&frame);
        // The frame is a local object, so the earlier one must be back before it goes. Declared
        // after it, the guard runs first, also when a check leaves the block early.
        rtl::TScopeExit restore([previous] { SetChartFrame(previous); });
        struct Case { const char* Text; const char* Why; };
        // The two spaces at the end belong to the expected text. The second case holds only a
        // blank and a line end, which counts as empty.
        const Case cases[] = {{"Op note.", "A report in progress will be saved as unsigned.  "},
                              {" \r\n", "An empty report in progress will be deleted.  "}};
        for (const Case& c : cases) {
            Page().memNewNote->SetText(c.Text);
            std::string why;
            // Called with an empty reason, the page only answers: it says no, fills in why, and
            // leaves the report open.
            EXPECT_FALSE(Page().AllowContextChange(why));
            EXPECT_EQ(why, c.Why);
            EXPECT_EQ(Page().EditingIndex(), 0) << "nothing saved yet";
        }
    }
    Page().memNewNote->SetText("Op note.");
    FBoxes.clear();
    // The same parameter also carries a word in: with COMMIT the page acts on the report and
    // agrees to the change, without a message box.
    std::string why = "COMMIT";
    EXPECT_TRUE(Page().AllowContextChange(why));
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_EQ(HostText(ien), "Op note.");
    EXPECT_EQ(Page().EditingIndex(), -1);
}

TEST_F(SurgeryReports, ACommitWithAnEmptyReportDeletesItWithoutAsking) {
    ShowSurgery();
    const std::string ien = NewReport("7302");
    ASSERT_FALSE(ien.empty()) << Captions();
    // With an ordinary save an empty text brings up the Empty Report question; a commit must
    // delete without it, as the change can no longer wait for an answer.
    Page().memNewNote->SetText("");
    FBoxes.clear();
    std::string why = "COMMIT";
    EXPECT_TRUE(Page().AllowContextChange(why));
    EXPECT_FALSE(Boxed("Empty Report"));
    EXPECT_EQ(Query("SELECT COUNT(*) FROM document WHERE ien = " + ien + " AND status <> 'DELETED'"), "0");
}

}  // namespace
}  // namespace zelt::test

