// The consults page writing a result note against the in-process host: Complete/Update Results
// with each note-selection case and the visit requirement, a new note linked to its consult, the
// editor and its header, an empty save, a failed autosave kept for the next tick, Save without
// Signature, Sign Note Now (the host completes the request) and the locks the notes tab's edit
// refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "ConsultsFixture.h"
#include "chart/uChartFrame.h"
#include "consults/fConsMedRslt.h"
#include "consults/fConsults.h"
#include "consults/fCsltNote.h"
#include "consults/fNoteCPFields.h"
#include "consults/rConsults.h"
#include "consults/uConsults.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "orders/fODBase.h"
#include "documents/copypaste/CopyMonitor.h"
#include "documents/fNoteProps.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "broker/Hash.h"
#include "orders/fReview.h"
#include "orders/fSignItem.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "reports/fRptBox.h"
#include "reports/uRptBox.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"
#include "templates/drawers/fDrawers.h"

using namespace zelt;
using zelt::test::Lines;

namespace {

// Takes the document number from a note line: "4795;DNX(8925,^..." gives "4795;DNX(8925," as its
// first piece and 4795 before the semicolon. std::stoll throws if no number stands there, so it
// must be given a real document line.
int64_t LineIEN(const std::string& Line) { return std::stoll(Piece(Piece(Line, '^', 1), ';', 1)); }

// Holds a live consults page together with the handlers that answer what the page opens. A test
// steers the answers through FNoCaption, FCode, FPick and FProcCode before it clicks, then reads
// FBoxes, FWindows and FOffered or asks the host's database what was stored.
class ConsultsWriting : public zelt::test::ConsultsTest {
protected:
    ConsultsWriting()
        : FBoxScope([this](const ui::TMessageBoxRequest& Request) {
              FBoxes.push_back(Request.Caption + ": " + Request.Text);
              // The box whose caption equals FNoCaption is answered No, and other boxes get the
              // first button they offer. A test that sets FNoCaption has to clear it again before
              // it wants the same question answered the other way.
              return Request.Caption == FNoCaption ? ui::mrNo : Request.Buttons.front();
          }),
          FModal([this](ui::TCustomForm& Form) -> ui::TModalResult {
              // The caption is kept before the window is handled, so windows that end up cancelled
              // are recorded too.
              FWindows.push_back(Form.Caption());
              if (auto* props = dynamic_cast<TfrmNoteProperties*>(&Form)) {
                  // her consult title, where she has no default
                  if (props->cboNewTitle->ItemIEN() <= 0) props->cboNewTitle->SelectByIEN(1006);
                  props->cmdOK->Click();
                  return ui::mrNone;
              }
              if (auto* pick = dynamic_cast<TfrmCsltNote*>(&Form)) {
                  for (int i = 0; i < pick->cboCsltNote->Items()->Count(); ++i)
                      FOffered.push_back(Piece((*pick->cboCsltNote->Items())[i], '^', 1));
                  // FPick is 0 unless a test changes it, which takes the first entry, the new
                  // note. 1 takes the first unfinished note.
                  pick->cboCsltNote->SetItemIndex(FPick);
                  pick->cmdOK->Click();
                  return ui::mrNone;
              }
              if (auto* fields = dynamic_cast<TfrmNoteCPFields*>(&Form)) {
                  // a code given is saved with yesterday's date; none: Enter Later
                  if (FProcCode <= 0) {
                      fields->cmdCancel->Click();
                      return ui::mrNone;
                  }
                  // The list counts from 0 and the codes from 1, so FProcCode 2 selects entry 1.
                  fields->cboProcSummCode->SetItemIndex(FProcCode - 1);
                  fields->calProcDateTime->SetText("T-1");
                  fields->cmdOK->Click();
                  return ui::mrNone;
              }
              if (auto* sign = dynamic_cast<TfrmSignItem*>(&Form)) {
                  // An empty FCode stands for a user who closes the signature window. The other
                  // branch types the code and leaves the result to the dialog's own check.
                  if (FCode.empty()) return ui::mrCancel;
                  sign->txtESCode->SetText(FCode);
                  sign->cmdOK->Click();
                  return ui::mrNone;
              }
              // Windows not handled above, such as the encounter dialog, are cancelled, so none of
              // them can hold up a test.
              return ui::mrCancel;
          }) {
        // The list of unsigned work is made before the page, as the page records the notes it
        // writes there. The handlers are already installed by now, since members are set up before
        // this body runs.
        Changes = std::make_unique<TChanges>();
        FPage = rtl::CreateUnique<TfrmConsults>(nullptr);
        FPage->SetBounds(0, 0, 900, 600);
        FPage->Show();
        FPage->DisplayPage();
        // Lists the requests of every status, so Select finds a request whatever state a test
        // gives it.
        FPage->mnuViewAll->Click();
    }
    ~ConsultsWriting() override {
        // The page goes first, while Changes still exists; the reverse order would leave the page
        // without the list during its own destruction.
        FPage.reset();
        Changes.reset();
    }

    // Finds the node by the first piece of its data and selects it as a click would. A failed
    // ASSERT leaves just this helper and not the calling test, so the test runs on with the old
    // selection.
    void Select(TQBTreeView* Tree, const std::string& ID) {
        ui::TTreeNode* node = Tree->FindPieceNode(ID, 1, '\0', nullptr);
        ASSERT_NE(node, nullptr) << ID;
        Tree->SetSelected(node);
    }
    std::string Q(const std::string& Sql) { return Query(Sql); }
    // The highest document number, which is the note just created as long as it is read before
    // anything else makes a document. With no documents at all it is empty.
    std::string Newest() { return Q("SELECT COALESCE(MAX(ien), '') FROM document"); }
    // Completes the consult with a new note and types Text into it.
    void WriteNote(const std::string& Consult, const std::string& Text) {
        Select(FPage->tvConsults, Consult);
        FPage->mnuActComplete->Click();
        // A new note stands at the top of the page's list, so its index is 0. If a visit is
        // missing or a lock is refused the index stays -1, and the joined boxes and windows tell
        // why.
        ASSERT_EQ(FPage->EditingIndex(), 0) << Joined();
        FPage->memResults->Lines()->SetText(Text);
    }
    // Puts the boxes and window captions seen so far into one line for failure messages, boxes
    // ending in '|' and windows in brackets.
    std::string Joined() const {
        std::string out;
        for (const std::string& b : FBoxes) out += b + "|";
        for (const std::string& w : FWindows) out += "[" + w + "]";
        return out;
    }

    Lines FBoxes, FWindows, FOffered;
    std::string FNoCaption;
    std::string FCode;
    int FPick = 0;
    int FProcCode = 0;
    ui::TMessageBoxHandlerScope FBoxScope;
    ui::TModalHandlerScope FModal;
    // Declared last, so among the members it would be the first to go, ahead of the two handler
    // scopes, and those go ahead of the strings and lists they use.
    std::unique_ptr<TfrmConsults> FPage;
};

TEST_F(ConsultsWriting, CompleteOffersTheUsersUnfinishedNoteAndWritesANewOneLinkedToTheConsult) {
    Select(FPage->tvConsults, "901");
    ASSERT_TRUE(FPage->mnuActConsultResults->Enabled());
    ASSERT_TRUE(FPage->mnuActComplete->Enabled());
    FPage->mnuActComplete->Click();
    // her unsigned note 4002 on the request, after the new note
    EXPECT_EQ(FOffered, (Lines{"-30", "4002"}));
    ASSERT_EQ(FPage->EditingIndex(), 0) << Joined();
    const std::string ien = Newest();
    // The new document belongs to the request from the moment it is created, before any text is
    // saved, so the link does not depend on a later save.
    EXPECT_EQ(Q("SELECT consult_ien || '/' || kind FROM document WHERE ien = " + ien), "901/15");
    EXPECT_TRUE(FPage->pnlWrite->Visible());
    EXPECT_FALSE(FPage->tvConsults->Enabled()) << "the list waits for the note";
    EXPECT_TRUE(FPage->GetDrawers()->Visible());
    EXPECT_EQ(FPage->tvCsltNotes->Items()->GetFirstNode()->Text(), "New Note in Progress");
    EXPECT_FALSE(FPage->lblNewTitle->Caption().empty());
    EXPECT_FALSE(FPage->lblAuthor->Caption().empty());
    EXPECT_TRUE(Changes->Exist(CH_CON, ien));
    // The question can be put by note or by request, with 0 for the one not asked about. The tabs
    // use it to find out whether an edit is under way.
    EXPECT_TRUE(FPage->ActiveEditOf(std::stoll(ien), 0));
    EXPECT_TRUE(FPage->ActiveEditOf(0, 901)) << "a note of the same request";
    EXPECT_FALSE(FPage->ActiveEditOf(0, 903));
    EXPECT_FALSE(FPage->OrderID().empty()) << "the request stays locked while its note is written";

    FPage->memResults->Lines()->SetText("Seen; rate controlled on metoprolol.");
    FPage->mnuActSignatureSave->Click();
    EXPECT_EQ(FPage->EditingIndex(), -1) << Joined();
    EXPECT_EQ(Q("SELECT text FROM document WHERE ien = " + ien), "Seen; rate controlled on metoprolol.");
    EXPECT_TRUE(FPage->tvConsults->Enabled());
    // The order lock taken for the request is given back when the note is saved, and an empty
    // OrderID is the page's sign that it holds none.
    EXPECT_TRUE(FPage->OrderID().empty());
    ui::TTreeNode* selected = FPage->tvCsltNotes->Selected();
    ASSERT_NE(selected, nullptr);
    // The node's first piece may be the bare number or the full pointer, so it is cut at the
    // semicolon before it is compared.
    EXPECT_EQ(Piece(Piece(static_cast<TQBTreeNode*>(selected)->StringData(), '^', 1), ';', 1), ien);
}

TEST_F(ConsultsWriting, NoteSelectionCases) {
    // the unfinished note chosen opens for editing; Cancel does nothing
    FPick = 1;
    Select(FPage->tvConsults, "901");
    FPage->mnuActComplete->Click();
    // An existing note need not stand at the top of the list, so the test asks for an index of 0
    // or more and then checks the line itself.
    ASSERT_GE(FPage->EditingIndex(), 0) << Joined();
    EXPECT_EQ(Piece((*FPage->lstNotes->Items())[FPage->EditingIndex()], '^', 1), "4002;DNX(8925,");
    EXPECT_NE(FPage->memResults->Lines()->Text().find("Asked to see for new atrial fibrillation."), std::string::npos);
    EXPECT_TRUE(Changes->Exist(CH_CON, "4002"));
}

TEST_F(ConsultsWriting, ANewNoteNeedsAVisit) {
    // No location and no time leave the encounter without a visit, which a new note needs. The
    // refusal must come before the editor opens.
    Encounter->SetLocation(0);
    Encounter->SetDateTime(0);
    Select(FPage->tvConsults, "903");
    FPage->mnuActComplete->Click();
    EXPECT_EQ(FPage->EditingIndex(), -1);
    bool said = false;
    for (const std::string& b : FBoxes)
        said = said || b == "Insufficient Visit Information: A visit is required before creating a new consult result.";
    EXPECT_TRUE(said) << Joined();
}

TEST_F(ConsultsWriting, AnEmptyNoteIsDeletedOnSaveOrKeptOnNo) {
    // Three blanks count as an empty note: the check goes by what is left once white space is
    // ignored, not by length.
    WriteNote("903", "   ");
    const std::string ien = Newest();
    FNoCaption = "Empty Note";
    bool saved = false;
    FPage->SaveCurrentNote(saved);
    // With No the save reports false and the editor stays open. Callers that save before going on
    // must stop at that answer.
    EXPECT_FALSE(saved);
    EXPECT_EQ(FPage->EditingIndex(), 0) << "No keeps the note";
    FNoCaption.clear();
    FPage->SaveCurrentNote(saved);
    EXPECT_TRUE(saved);
    EXPECT_EQ(FPage->EditingIndex(), -1);
    // A deleted note may be gone from the table or still be there with status DELETED. Counting
    // the rows with any other status accepts both.
    EXPECT_EQ(Q("SELECT COUNT(*) FROM document WHERE ien = " + ien + " AND status <> 'DELETED'"), "0") << Joined();
    EXPECT_FALSE(Changes->Exist(CH_CON, ien));
    EXPECT_TRUE(FPage->OrderID().empty());
}

TEST_F(ConsultsWriting, AutosaveSendsTheTextAndAFailureKeepsItChanged) {
    WriteNote("903", "First line.");
    const std::string ien = Newest();
    ASSERT_TRUE(FPage->Changed());
    FPage->DoAutoSave(true);
    EXPECT_FALSE(FPage->Changed());
    EXPECT_EQ(Q("SELECT text FROM document WHERE ien = " + ien), "First line.");
    // the host lets the lock go: the next save of the text is refused and the change kept
    FPage->memResults->Lines()->SetText("Second line.");
    // The lock is removed directly in the database, behind the page's back. The host takes text
    // just from the holder of the lock, so the next save has to fail although the page still
    // believes it may write.
    FHost.DataStore().Execute("UPDATE document SET locked_by = NULL WHERE ien = ?1", {std::stoll(ien)});
    FPage->DoAutoSave(true);
    // The changed mark must survive the failure, since it is what makes the next timer tick try
    // again. If it were cleared, the typed text would count as saved and be lost.
    EXPECT_TRUE(FPage->Changed()) << Joined();
    ASSERT_FALSE(FBoxes.empty());
    // Just the caption before the first colon is compared, as the rest of the message comes from
    // the host.
    EXPECT_EQ(FBoxes.back().substr(0, FBoxes.back().find(':')), "Error saving note text");
}

TEST_F(ConsultsWriting, SignNoteNowCompletesTheRequest) {
    WriteNote("903", "Colonoscopy advised.");
    const std::string ien = Newest();
    // With a code set, the signature window is filled in and accepted instead of cancelled.
    FCode = "signmt1";
    FPage->mnuActSignatureSign->Click();
    EXPECT_EQ(FPage->EditingIndex(), -1) << Joined();
    EXPECT_EQ(Q("SELECT status FROM document WHERE ien = " + ien), "COMPLETED") << Joined();
    // The page does not set this status itself: completing the request follows from signing the
    // note linked to it.
    EXPECT_EQ(Q("SELECT status FROM consult WHERE ien = 903"), "COMPLETE");
    EXPECT_FALSE(Changes->Exist(CH_CON, ien));
    EXPECT_TRUE(FPage->OrderID().empty());
    EXPECT_FALSE(FPage->GetDrawers()->Visible()) << "the drawers go with the editor";
}

TEST_F(ConsultsWriting, SigningWithoutACodeLeavesTheNoteUnsignedAndPending) {
    WriteNote("903", "Colonoscopy advised.");
    const std::string ien = Newest();
    // Without a code the handler cancels the signature window. The text is saved nevertheless, the
    // note stays unsigned and the request keeps its PENDING status.
    FCode.clear();
    FPage->mnuActSignatureSign->Click();
    EXPECT_EQ(Q("SELECT status FROM document WHERE ien = " + ien), "UNSIGNED");
    EXPECT_EQ(Q("SELECT status FROM consult WHERE ien = 903"), "PENDING");
    EXPECT_TRUE(Changes->Exist(CH_CON, ien)) << "it waits for the review";
}

TEST_F(ConsultsWriting, TheReviewSavesTheNoteBeingEditedAndSignsItWithItsCode) {
    WriteNote("903", "Colonoscopy advised.");
    const std::string ien = Newest();
    // the page answers for its type in the review
    TSaveSignItem review = SetSaveSignItem(CH_CON, nullptr);
    ASSERT_TRUE(review);
    SetSaveSignItem(CH_CON, review);
    // The codes are handed over encrypted. "x" matches no document, so even a valid code must
    // leave the open editor alone.
    review("x", Encrypt("signmt1"));
    EXPECT_EQ(FPage->EditingIndex(), 0) << "no such note: nothing is done";
    // An empty code asks for no signature, but the note being edited is still saved and closed
    // first, and then its lock and the order's lock are released.
    review(ien, "");
    EXPECT_EQ(FPage->EditingIndex(), -1) << Joined();
    EXPECT_EQ(Q("SELECT text || '/' || status FROM document WHERE ien = " + ien), "Colonoscopy advised./UNSIGNED");
    EXPECT_EQ(Q("SELECT COALESCE(locked_by, 0) FROM document WHERE ien = " + ien), "0") << "an empty code only unlocks";
    EXPECT_TRUE(FPage->OrderID().empty());
    review(ien, Encrypt("signmt1"));
    EXPECT_EQ(Q("SELECT status FROM document WHERE ien = " + ien), "COMPLETED") << Joined();
    EXPECT_EQ(Q("SELECT status FROM consult WHERE ien = 903"), "COMPLETE");
    // Exactly one entry: the earlier call that just saved and unlocked must not have recorded a
    // completion.
    EXPECT_EQ(Q("SELECT COUNT(*) FROM consult_activity WHERE consult_ien = 903 AND action = 'COMPLETE/UPDATE'"), "1");
}

}  // namespace

namespace {

// Adds nothing to the writing fixture but a suite name of its own. Tests on medicine results start
// with the same page, handlers and data.
class ConsultsMedResults : public ConsultsWriting {};

TEST_F(ConsultsMedResults, AttachAndRemoveAMedicineResultOfTheProcedureRequest) {
    FHost.DataStore().Execute("UPDATE consult SET status = 'COMPLETE' WHERE ien = 905", {});
    // The status was changed in the database, so the list is read again; the page decides on its
    // menu items from what it loaded.
    FPage->mnuViewAll->Click();
    Select(FPage->tvConsults, "905");
    // a complete request of her service: its results may be removed, none attached
    EXPECT_FALSE(FPage->mnuActAttachMed->Enabled());
    EXPECT_TRUE(FPage->mnuActRemoveMed->Enabled());
    struct Case {
        const char* Action;
        const char* Result;
        const char* Count;  // results the request holds afterwards
    };
    // The request starts with one result. Attaching 7102 makes two, and removing 7101 then leaves
    // one, so the order of the two cases matters. The page's method is called directly, because
    // the attach item is off for a complete request.
    for (const Case& c : {Case{"ATTACH", "7102;WKZQ(691.5,", "2"}, Case{"REMOVE", "7101;WKZQ(691.5,", "1"}}) {
        std::string caption;
        // This inner handler takes the place of the fixture's while the body runs and gives way to
        // it again at the end of each pass.
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) -> ui::TModalResult {
            auto* form = dynamic_cast<TfrmConsMedRslt*>(&Form);
            if (!form) return ui::mrCancel;
            caption = form->Caption();
            for (int i = 0; i < form->ResultIDs().Count(); ++i)
                if (form->ResultIDs()[i] == c.Result) form->lstMedResults->SetItemIndex(i);
            form->cmdOK->Click();
            return ui::mrNone;
        });
        ForgetSent();
        FPage->ProcessMedResults(c.Action);
        // "Attach" and "Remove" both have six letters, so a single length serves to compare the
        // start of the caption.
        EXPECT_EQ(caption.substr(0, 6), std::string(c.Action) == "ATTACH" ? "Attach" : "Remove") << Joined();
        EXPECT_EQ(Q("SELECT COUNT(*) FROM consult_med_result WHERE consult_ien = 905"), c.Count) << c.Action;
        // The list is disabled while the action runs and read again after it. It has to be usable
        // once more, with the same request selected.
        EXPECT_TRUE(FPage->tvConsults->Enabled());
        ui::TTreeNode* selected = FPage->tvConsults->Selected();
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(Piece(static_cast<TQBTreeNode*>(selected)->StringData(), '^', 1), "905");
    }
    // a medicine result read is no note to edit, sign or ask signers of
    ForgetSent();
    Select(FPage->tvCsltNotes, "7102;WKZQ(691.5,");
    EXPECT_FALSE(FPage->mnuActEditNote->Enabled());
    EXPECT_FALSE(FPage->mnuActSignatureSign->Enabled());
    // rfind with start position 0 looks at the beginning of the call alone, and a result of 0
    // means that it starts with that name. The host must not be asked about signers of something
    // that is not a document.
    for (const std::string& call : Sent()) EXPECT_NE(call.rfind("DNX GET ADDITIONAL SIGNERS(", 0), 0u) << call;
}

TEST_F(ConsultsMedResults, NothingToAttachIsSaidAndALockHeldByAnotherStopsTheAction) {
    // 901's order is being worked on by another user: nothing opens, and her lock stays hers
    FHost.DataStore().Execute("UPDATE order_entry SET locked_by = 1210, lock_connection = NULL WHERE ien = 5007", {});
    Select(FPage->tvConsults, "901");
    int shown = 0;
    ui::TModalHandlerScope scope([&](ui::TCustomForm&) {
        ++shown;
        return ui::mrCancel;
    });
    FPage->ProcessMedResults("ATTACH");
    EXPECT_EQ(shown, 0);
    // A refused action must not release a lock it never got; the other user's number has to be
    // there still.
    EXPECT_EQ(Q("SELECT locked_by FROM order_entry WHERE ien = 5007"), "1210");
    EXPECT_TRUE(FPage->tvConsults->Enabled());
    EXPECT_EQ(shown, 0);
    // once his one free result is held by another request, 903 has none to offer
    AttachMedicineResult(905, "7102;WKZQ(691.5,", WQNow(), 1201, "");
    FBoxes.clear();
    Select(FPage->tvConsults, "903");
    FPage->ProcessMedResults("ATTACH");
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(FBoxes, (Lines{"No Results: There are no results available to associate with this procedure."}));
}

}  // namespace

namespace {

// Adds the order dialogs' data to the writing fixture and clears away an order dialog that a
// failed test left open.
class ConsultsOrdering : public ConsultsWriting {
protected:
    ConsultsOrdering() {
        // The base fixture has already built the page when this runs, so the extra data is there
        // for the dialogs the test opens and not for the page's first display.
        for (const char* fixture : {"demo_orders", "demo_orderdialogs", "demo_lexicon", "demo_consultorders"})
            FHost.DataStore().LoadFixture(fixture);
    }
    ~ConsultsOrdering() override {
        // A dialog that is still open has to go before the base destructor takes the page down.
        // The test deletes its dialogs itself, so frmODBase must be null again after a delete, or
        // the same dialog would be deleted twice here.
        if (frmODBase) {
            frmODBase->SetAbortOrder(true);
            delete frmODBase;
        }
    }
};

TEST_F(ConsultsOrdering, NewConsultAndNewProcedureOpenTheHostsOrderDialogs) {
    struct Case {
        ui::TButton* Button;
        const char* Type;
        const char* Caption;
    };
    Encounter->SetProvider(User->RUR());
    for (const Case& c : {Case{FPage->cmdNewConsult, "C", "Order a Consult"},
                          Case{FPage->cmdNewProc, "P", "Order a Procedure"}}) {
        ForgetSent();
        ASSERT_TRUE(c.Button->Enabled());
        c.Button->Click();
        bool asked = false;
        // The call must start with the name and the type letter, "QBWDCN32 NEWDLG(C" for a consult
        // and "P" in place of the "C" for a procedure. The parameters after that are not compared.
        for (const std::string& call : Sent()) asked = asked || call.rfind(std::string("QBWDCN32 NEWDLG(") + c.Type, 0) == 0;
        EXPECT_TRUE(asked) << c.Type;
        ASSERT_NE(frmODBase, nullptr) << Joined();
        EXPECT_EQ(frmODBase->Caption(), c.Caption);
        frmODBase->SetAbortOrder(true);
        // The dialog is removed inside the loop, so a non-null frmODBase in the next pass can only
        // be the procedure's own dialog.
        delete frmODBase;
    }
    EXPECT_TRUE(FPage->mnuActNewConsultRequest->Enabled());
    EXPECT_FALSE(FPage->cmdEditResubmit->Visible()) << "no cancelled request selected";
}

}  // namespace

namespace {

TEST_F(ConsultsWriting, EditNoteOpensTheUsersNoteAndAnotherAuthorsIsRefused) {
    Select(FPage->tvConsults, "901");
    Select(FPage->tvCsltNotes, "4002;DNX(8925,");
    ASSERT_TRUE(FPage->mnuActEditNote->Enabled());
    FPage->mnuActEditNote->Click();
    ASSERT_GE(FPage->EditingIndex(), 0) << Joined();
    EXPECT_NE(FPage->memResults->Lines()->Text().find("Asked to see for new atrial fibrillation."), std::string::npos);
    EXPECT_NE(Q("SELECT COALESCE(locked_by, 0) FROM document WHERE ien = 4002"), "0");
    bool saved = false;
    // The page edits one note at a time, so this one is saved and closed before the refusal is
    // tried. The -1 below then shows that no editor was opened.
    FPage->SaveCurrentNote(saved);
    ASSERT_TRUE(saved);
    // his completed note: the host does not let her edit it
    FBoxes.clear();
    Select(FPage->tvCsltNotes, "4720;DNX(8925,");
    // The handler is called directly and not through the menu item, so the host's refusal is
    // reached whether or not the item is enabled for this note.
    FPage->mnuActEditNoteClick();
    EXPECT_EQ(FPage->EditingIndex(), -1);
    ASSERT_EQ(FBoxes.size(), 1u) << Joined();
    EXPECT_EQ(FBoxes[0].substr(0, FBoxes[0].find(':')), "Insufficient Authorization");
}

TEST_F(ConsultsWriting, DeleteNoteAsksThenGoesAndARefusalKeepsTheNote) {
    WriteNote("903", "A line to go.");
    const std::string ien = Newest();
    FPage->mnuActSignatureSave->Click();
    ASSERT_EQ(FPage->EditingIndex(), -1) << Joined();
    // Once saved, the note is listed under its full pointer, so the suffix is needed. A note still
    // being written is found by its bare number instead.
    Select(FPage->tvCsltNotes, ien + ";DNX(8925,");
    // No to the confirmation keeps it
    FNoCaption = "Confirm Deletion";
    // The question has to be asked before anything is sent to the host: with No, the note keeps
    // its UNSIGNED status.
    FPage->mnuActDeleteNoteClick(true);
    EXPECT_EQ(Q("SELECT status FROM document WHERE ien = " + ien), "UNSIGNED");
    FNoCaption.clear();
    FPage->mnuActDeleteNoteClick(true);
    EXPECT_EQ(Q("SELECT COUNT(*) FROM document WHERE ien = " + ien + " AND status <> 'DELETED'"), "0") << Joined();
    EXPECT_TRUE(FPage->OrderID().empty());
    // The note was the request's only document, so the tree falls back to its placeholder line
    // instead of staying empty.
    EXPECT_EQ(FPage->tvCsltNotes->Items()->GetFirstNode()->Text(), "No related documents found");
}

TEST_F(ConsultsWriting, AddToSignatureListPutsTheNoteAmongTheUnsignedWork) {
    Select(FPage->tvConsults, "901");
    Select(FPage->tvCsltNotes, "4002;DNX(8925,");
    ASSERT_TRUE(FPage->mnuActSignatureList->Enabled());
    FPage->mnuActSignatureList->Click();
    EXPECT_TRUE(Changes->Exist(CH_CON, "4002")) << Joined();
    // Two locks are told apart here. The note's own lock is kept until the review deals with it,
    // while the lock on the request's order is given back right away.
    EXPECT_NE(Q("SELECT COALESCE(locked_by, 0) FROM document WHERE ien = 4002"), "0") << "it waits locked for the review";
    EXPECT_TRUE(FPage->OrderID().empty()) << "the request's order is not held meanwhile";
}

TEST_F(ConsultsWriting, ScreenshotOfAResultNoteBeingWritten) {
    WriteNote("901", "Rate controlled; continue metoprolol.\r\nAnticoagulation discussed.");
    const std::string file = (std::filesystem::current_path() / "consults-result-note.png").string();
    // An image from an earlier run is removed first, or the check that the file exists could pass
    // without a new one having been written.
    std::filesystem::remove(file);
    EXPECT_TRUE(FPage->GetDrawers()->Visible());
    EXPECT_TRUE(FPage->memVOKShow->Visible()) << "the encounter summary under the editor";
    EXPECT_TRUE(ui::test::SaveScreenshot(FPage.get(), file) && std::filesystem::exists(file));
}

}  // namespace

namespace {

TEST_F(ConsultsWriting, AnAddendumToASavedNoteIsTiedToItsRequestAndRefusalsAreSaid) {
    Select(FPage->tvConsults, "901");
    Select(FPage->tvCsltNotes, "4720;DNX(8925,");
    ASSERT_TRUE(FPage->mnuActMakeAddendum->Enabled());
    FPage->mnuActMakeAddendum->Click();
    ASSERT_EQ(FPage->EditingIndex(), 0) << Joined();
    const std::string ien = Newest();
    // The addendum is a document of its own that points to its parent through addendum_to, so
    // Newest gives the addendum and not 4720.
    EXPECT_EQ(Q("SELECT COALESCE(addendum_to, '') FROM document WHERE ien = " + ien), "4720");
    EXPECT_EQ(FPage->tvCsltNotes->Items()->GetFirstNode()->Text(), "New Addendum in Progress");
    // The prefix " Addendum to: " is 14 characters long, counting the blank at each end. The
    // parent's title follows and is not compared.
    EXPECT_EQ(FPage->lblNewTitle->Caption().substr(0, 14), " Addendum to: ");
    FPage->memResults->Lines()->SetText("Rate now 80.");
    bool saved = false;
    // The addendum has to be saved and closed first, because the note for 903 written next needs
    // the one editor.
    FPage->SaveCurrentNote(saved);
    ASSERT_TRUE(saved) << Joined();
    // the note being edited is refused
    WriteNote("903", "Being written.");
    FPage->mnuActMakeAddendumClick();
    EXPECT_EQ(FBoxes.back(), "Unable to Make Addendum: Cannot make an addendum to a note that is being edited");
}

TEST_F(ConsultsWriting, ClearingTheUnsignedWorkUnlocksOnlyTheOrdersRequestsHave) {
    // 903 has no order, 901 has 5007
    WriteNote("903", "Being written.");
    const std::string ien = Newest();
    // Note 4002 is put on the list directly, without being opened, so the page holds no lock of
    // its own for it. Its order has to be found through the note's request, 901.
    Changes->Add(CH_CON, "4002", "note of 901", "", CH_SIGN_YES);
    // Forgets the calls made so far, so the unlocks collected below are those sent by Clear.
    ForgetSent();
    Changes->Clear();
    Lines unlocks;
    for (const std::string& call : Sent())
        if (call.rfind("QBWDX UNLOCK ORDER(", 0) == 0) unlocks.push_back(call);
    // Both notes leave the list, yet one unlock is sent: the request of the first note has no
    // order, and no call with an empty order number may go out for it.
    EXPECT_EQ(unlocks, Lines{"QBWDX UNLOCK ORDER(5007)"});
    EXPECT_FALSE(Changes->Exist(CH_CON, ien));
}

TEST_F(ConsultsWriting, PrintNoteSavesTheNoteBeingEditedFirst) {
    WriteNote("903", "To print.");
    const std::string ien = Newest();
    int printDialogs = 0;
    // Cancels the print dialog, so nothing is printed. The text must be in the database all the
    // same, because saving comes before the dialog.
    ui::TModalHandlerScope scope([&](ui::TCustomForm&) {
        ++printDialogs;
        return ui::mrCancel;
    });
    FPage->mnuActPrintNoteClick();
    EXPECT_EQ(FPage->EditingIndex(), -1);
    EXPECT_EQ(Q("SELECT text FROM document WHERE ien = " + ien), "To print.");
    EXPECT_EQ(printDialogs, 1) << "the print dialog for the saved note";
}

}  // namespace

namespace {

// A global, because the report box hook takes a plain function, which cannot capture anything from
// the test.
std::string ReportShown;
void CatchReport(const rtl::TStrings* Text, const std::string& Title, bool) { ReportShown = Title + "|" + Text->Text(); }

TEST_F(ConsultsWriting, TheEditorsPopupOffersTheWritingItemsAndTheConsultsDetails) {
    WriteNote("901", "Seen.");
    // The items depend on the text the menu was opened over, so the component has to be set before
    // the popup handler runs. The same menu serves both the editor and the read-only text.
    FPage->popNoteMemo->SetPopupComponent(FPage->memResults);
    FPage->popNoteMemoPopup();
    for (ui::TMenuItem* item : {FPage->popNoteMemoReplace, FPage->popNoteMemoInsTemplate, FPage->popNoteMemoViewCslt})
        EXPECT_TRUE(item->Enabled()) << item->Name();
    ReportShown.clear();
    SetReportBoxForm(&CatchReport);
    FPage->popNoteMemoViewCslt->Click();
    // Puts the real report box back in place of the catching function, so later tests are not left
    // with the replacement.
    RegisterReportBox();
    const std::string shown = ReportShown;
    EXPECT_EQ(shown.substr(0, shown.find('|')), "Consult Details: #901");
    EXPECT_NE(shown.find("New atrial fibrillation, rate 130."), std::string::npos);
    // the request's text shown beside is read, not written
    FPage->popNoteMemo->SetPopupComponent(FPage->memConsult);
    FPage->popNoteMemoPopup();
    EXPECT_FALSE(FPage->popNoteMemoViewCslt->Enabled());
}

}  // namespace

namespace {

// The result items by the user's level on the request's service (0: not one of its users) and the
// request's status.
TEST_F(ConsultsWriting, TheResultItemsFollowTheUsersLevelAndTheRequestsStatus) {
    struct Case {
        int Level;
        const char* Status;
        bool Results, Complete, Attach, Remove;
    };
    // Level 0, or a cancelled or discontinued request, switches all four items off. Level 3 may
    // attach but not complete, as the ACTIVE case shows beside level 4. Attach and Remove exclude
    // each other: an open request can be given results, a complete one can just lose them.
    const Case cases[] = {
        {2, "PENDING", true, true, true, false},       {0, "PENDING", false, false, false, false},
        {3, "ACTIVE", true, false, true, false},       {4, "ACTIVE", true, true, true, false},
        {2, "COMPLETE", true, true, false, true},      {5, "SCHEDULED", true, true, true, false},
        {2, "CANCELLED", false, false, false, false},  {5, "DISCONTINUED", false, false, false, false},
        {0, "COMPLETE", false, false, false, false},
    };
    for (const Case& c : cases) {
        // The old row is deleted first in every case, so the user has exactly one level on the
        // service or, for level 0, no row at all.
        FHost.DataStore().Execute("DELETE FROM consult_service_user WHERE service_ien = 11 AND user_ien = 1201", {});
        if (c.Level > 0)
            FHost.DataStore().Execute(
                "INSERT INTO consult_service_user (service_ien, user_ien, level) VALUES (11, 1201, ?1)", {c.Level});
        FHost.DataStore().Execute("UPDATE consult SET status = ?1 WHERE ien = 903", {std::string(c.Status)});
        // Level and status were both changed directly in the database, so the list is read again
        // and the request selected anew before the menu items are looked at.
        FPage->mnuViewAll->Click();
        Select(FPage->tvConsults, "903");
        const std::string name = std::to_string(c.Level) + " " + c.Status;
        EXPECT_EQ(FPage->mnuActConsultResults->Enabled(), c.Results) << name;
        EXPECT_EQ(FPage->mnuActComplete->Enabled(), c.Complete) << name;
        EXPECT_EQ(FPage->mnuActAttachMed->Enabled(), c.Attach) << name;
        EXPECT_EQ(FPage->mnuActRemoveMed->Enabled(), c.Remove) << name;
        // no note chosen: nothing to save, sign or edit
        EXPECT_FALSE(FPage->mnuActSignatureSign->Enabled()) << name;
        EXPECT_FALSE(FPage->mnuActEditNote->Enabled()) << name;
    }
}

}  // namespace

namespace {

TEST_F(ConsultsWriting, AChangeOfPatientSavesTheNoteBeingWrittenOrDeletesAnEmptyOne) {
    struct Case {
        const char* Text;
        const char* Why;
        const char* Left;  // the note's text afterwards, or "gone"
    };
    // An empty reason is the ordinary change, which may ask; "COMMIT" is one that is already
    // decided, where the blank note must go without a question.
    for (const Case& c : {Case{"Keep me.", "", "Keep me."}, Case{"  ", "COMMIT", "gone"}}) {
        WriteNote("903", c.Text);
        const std::string ien = Newest();
        std::string why = c.Why;
        FBoxes.clear();
        // The answer true lets the change of patient go ahead, so by then the editor must be
        // closed, with its text saved or its note deleted.
        EXPECT_TRUE(FPage->AllowContextChange(why)) << c.Text;
        EXPECT_EQ(FPage->EditingIndex(), -1) << c.Text;
        const std::string left = Q("SELECT CASE WHEN status = 'DELETED' THEN 'gone' ELSE text END FROM document "
                                   "WHERE ien = " + ien);
        // A row that has been removed gives an empty answer and one marked DELETED gives "gone",
        // and both count as gone.
        EXPECT_EQ(left.empty() ? "gone" : left, c.Left) << Joined();
        if (std::string(c.Why) == "COMMIT") {
            EXPECT_EQ(FBoxes, Lines{}) << "a committed change asks nothing";
        }
    }
}

}  // namespace

namespace {

TEST_F(ConsultsWriting, AnAdditionalSignerMaySignThoughTheRequestsRulesSayNo) {
    // not one of the service's users: the request offers her no result items
    FHost.DataStore().Execute("DELETE FROM consult_service_user WHERE service_ien = 1 AND user_ien = 1201", {});
    FHost.DataStore().Execute("DELETE FROM additional_signer WHERE document_ien = 4720 AND user_ien = 1201", {});
    // The same note is looked at twice, before and after she is named as additional signer. The
    // signer row is the one difference, so it alone must switch the signature items on; editing
    // stays off in both passes.
    for (const bool signer : {false, true}) {
        if (signer) FHost.DataStore().Execute("INSERT INTO additional_signer (document_ien, user_ien) VALUES (4720, 1201)", {});
        // Read again in each pass, so that the page's rights come from the data as it now stands.
        FPage->mnuViewAll->Click();
        Select(FPage->tvConsults, "901");
        Select(FPage->tvCsltNotes, "4720;DNX(8925,");
        EXPECT_EQ(FPage->mnuActSignatureSign->Enabled(), signer);
        EXPECT_EQ(FPage->mnuActSignatureList->Enabled(), signer);
        EXPECT_EQ(FPage->mnuActConsultResults->Enabled(), signer);
        EXPECT_FALSE(FPage->mnuActEditNote->Enabled());
    }
}

TEST_F(ConsultsWriting, AProcedureNoteWithoutItsSummaryCodeIsSavedButNotSignedUntilTheFieldsAreEntered) {
    // the stress test's tracing awaits her interpretation in the note the procedure made
    Select(FPage->tvConsults, "910");
    ASSERT_TRUE(FPage->MenuAccessRec().IsClinicalProcedure);
    ASSERT_EQ(FPage->MenuAccessRec().ClinProcFlag, 3);
    FPage->mnuActComplete->Click();
    ASSERT_GE(FPage->EditingIndex(), 0) << Joined();
    EXPECT_EQ(LineIEN((*FPage->lstNotes->Items())[FPage->EditingIndex()]), 4795);
    // the fields are asked for first; she enters them later
    EXPECT_EQ(FWindows, (Lines{"Enter Required Fields"}));
    FPage->memResults->Lines()->SetText("Exercise tolerance fair; no ischaemic changes.");
    FWindows.clear();
    FBoxes.clear();
    FPage->mnuActSignatureSave->Click();
    // told what lacks, offered the fields once more, and the text kept all the same
    ASSERT_FALSE(FBoxes.empty());
    EXPECT_EQ(FBoxes[0],
              "Missing Information for Clinical Procedures Document: A procedure summary code and valid date/time "
              "for the procedure must be entered.");
    // The save offers the fields dialog once more. It is cancelled again, and that must not stop
    // the text from being stored.
    EXPECT_EQ(FWindows.size(), 1u) << Joined();
    EXPECT_EQ(FPage->EditingIndex(), -1) << Joined();
    EXPECT_EQ(Q("SELECT text FROM document WHERE ien = 4795"), "Exercise tolerance fair; no ischaemic changes.");

    // the signature waits for the fields, and so does the signature list
    FCode = "signmt1";
    FBoxes.clear();
    Select(FPage->tvCsltNotes, "4795;DNX(8925,");
    FPage->mnuActSignatureSign->Click();
    EXPECT_EQ(Q("SELECT status FROM document WHERE ien = 4795"), "UNSIGNED");
    ASSERT_EQ(FBoxes.size(), 1u) << Joined();
    EXPECT_EQ(FBoxes[0].substr(0, FBoxes[0].find(':')), "Missing Information for Clinical Procedures Document");
    // The note is taken off the list first, so finding it there after the next click could only
    // mean that the signature list accepted it without its fields.
    Changes->Remove(CH_CON, "4795");
    Select(FPage->tvCsltNotes, "4795;DNX(8925,");
    FPage->mnuActSignatureList->Click();
    EXPECT_FALSE(Changes->Exist(CH_CON, "4795")) << Joined();

    // opened again with the fields given, the note signs
    FProcCode = 2;
    FWindows.clear();
    Select(FPage->tvCsltNotes, "4795;DNX(8925,");
    FPage->mnuActEditNote->Click();
    ASSERT_GE(FPage->EditingIndex(), 0) << Joined();
    EXPECT_EQ(FWindows, (Lines{"Enter Required Fields"}));
    EXPECT_EQ(FPage->EditNote().ClinProcSummCode, 2);
    EXPECT_GT(FPage->EditNote().ClinProcDateTime, 0);
    FBoxes.clear();
    FPage->mnuActSignatureSign->Click();
    // The code reaches the document itself, not just the page's copy of it, before the note counts
    // as completed.
    EXPECT_EQ(Q("SELECT clinproc_code FROM document WHERE ien = 4795"), "2") << Joined();
    EXPECT_EQ(Q("SELECT status FROM document WHERE ien = 4795"), "COMPLETED") << Joined();
}

TEST_F(ConsultsWriting, AProcedureNoteLeftEmptyWithoutItsFieldsIsClosedNotDeleted) {
    Select(FPage->tvConsults, "910");
    FPage->mnuActComplete->Click();
    ASSERT_GE(FPage->EditingIndex(), 0) << Joined();
    // An emptied note is normally deleted on saving. This one was made by the procedure and still
    // lacks its fields, so it has to be closed, kept unsigned and left on the list.
    FPage->memResults->Clear();
    bool saved = false;
    FPage->SaveCurrentNote(saved);
    EXPECT_TRUE(saved);
    EXPECT_EQ(FPage->EditingIndex(), -1);
    EXPECT_EQ(Q("SELECT status FROM document WHERE ien = 4795"), "UNSIGNED") << Joined();
    EXPECT_TRUE(Changes->Exist(CH_CON, "4795")) << "left for the review";
}

TEST_F(ConsultsWriting, SaveAndContinueEditingKeepsTheEditorOpenAndTheChecksAreWrappedInSaves) {
    WriteNote("903", "First thoughts.");
    const std::string ien = Newest();
    // Counts how often text was sent to the host so far. The checks compare differences between
    // two counts, so the saves made while the note was being set up do not matter.
    auto saves = [this] {
        const Lines names = SentNames();
        return std::count(names.begin(), names.end(), "DNX SET DOCUMENT TEXT");
    };
    // Ctrl+Shift+S, from a menu item never shown
    EXPECT_FALSE(FPage->popNoteMemoSaveContinue->Visible());
    EXPECT_EQ(FPage->popNoteMemoSaveContinue->ShortCut(), ui::ShortCut('S', ui::ssCtrl | ui::ssShift));
    FPage->popNoteMemoSaveContinue->Click();
    EXPECT_EQ(Q("SELECT text FROM document WHERE ien = " + ien), "First thoughts.");
    EXPECT_EQ(FPage->EditingIndex(), 0) << "still writing";
    EXPECT_FALSE(FPage->Changed());
    // even unchanged text is sent again: the user asked for a save
    const auto before = saves();
    FPage->popNoteMemoSaveContinue->Click();
    EXPECT_EQ(saves(), before + 1);

    // the popup's writing items are on in the editor
    FPage->popNoteMemo->SetPopupComponent(FPage->memResults);
    FPage->popNoteMemoPopup();
    for (ui::TMenuItem* item : {FPage->popNoteMemoSpell, FPage->popNoteMemoGrammar, FPage->popNoteMemoReformat})
        EXPECT_TRUE(item->Enabled()) << item->Name();

    // a check: saved before (as typed) and after (as the check left it), the timer off meanwhile
    FPage->memResults->Lines()->SetText("Second thoughts.");
    const auto start = saves();
    FPage->popNoteMemoSpell->Click();
    // Two more saves: one for the changed text before the check and one for the text as the check
    // left it.
    EXPECT_EQ(saves(), start + 2) << Joined();
    EXPECT_EQ(Q("SELECT text FROM document WHERE ien = " + ien), "Second thoughts.");
    EXPECT_FALSE(FPage->Changed());
    // The timer is stopped while a check runs and has to be on again afterwards, except where an
    // interval of 0 means that autosave is off.
    EXPECT_EQ(FPage->timAutoSave->Enabled(), FPage->timAutoSave->Interval() != 0);
    FPage->popNoteMemoGrammar->Click();
    // The save after the spelling check left nothing unsaved, so the grammar check sends text just
    // once, after it has run: start + 2 becomes start + 3.
    EXPECT_EQ(saves(), start + 3) << "nothing changed before it: only the save after";

    // read-only text offers none of them
    FPage->mnuActSignatureSave->Click();
    // With the note saved the editor is closed, and the popup is now opened over the read-only
    // text, where a check would have nothing to change.
    FPage->popNoteMemo->SetPopupComponent(FPage->memConsult);
    FPage->popNoteMemoPopup();
    for (ui::TMenuItem* item : {FPage->popNoteMemoSpell, FPage->popNoteMemoGrammar, FPage->popNoteMemoReformat})
        EXPECT_FALSE(item->Enabled()) << item->Name();
}

TEST_F(ConsultsWriting, TheEncounterOfTheNoteBeingWrittenShowsWithItsButtonAndAnotherNotesWithout) {
    WriteNote("901", "Rate controlled.");
    // the note's own encounter, editable from the button in the order buttons' place
    EXPECT_TRUE(FPage->memVOKShow->Visible());
    EXPECT_FALSE(FPage->memVOKShow->Lines()->Text().empty());
    EXPECT_TRUE(FPage->cmdVOK->Visible());
    EXPECT_FALSE(FPage->cmdNewConsult->Visible());
    EXPECT_FALSE(FPage->cmdNewProc->Visible());
    // The menu item and the button have to agree, as they lead to the same dialog.
    EXPECT_EQ(FPage->popNoteMemoVOK->Enabled(), FPage->cmdVOK->Enabled());
    EXPECT_EQ(FPage->popNoteMemoVOK->ShortCut(), ui::ShortCut('E', ui::ssCtrl));
    ASSERT_TRUE(FPage->cmdVOK->Enabled());
    FWindows.clear();
    FPage->cmdVOK->Click();
    // The fixture's handler cancels this dialog. The button is off while it is open, so it must
    // come back on after a cancel too.
    EXPECT_EQ(FWindows.size(), 1u) << "the encounter dialog";
    EXPECT_TRUE(FPage->cmdVOK->Enabled()) << "on again after it";

    // the cardiologist's note read beside it: its own encounter, no button, no drawers
    Select(FPage->tvCsltNotes, "4720;DNX(8925,");
    // Reading another note does not end the edit, but the button and the drawers act on the note
    // being written, so they are hidden as long as another one is shown.
    EXPECT_FALSE(FPage->cmdVOK->Visible());
    EXPECT_TRUE(FPage->cmdNewConsult->Visible());
    EXPECT_FALSE(FPage->GetDrawers()->Visible());
    EXPECT_NE(FPage->memVOKShow->Lines()->Text().find("atrial fibrillation"), std::string::npos)
        << FPage->memVOKShow->Lines()->Text();

    // back to the note being written, and once it is saved the buttons come back
    Select(FPage->tvCsltNotes, Newest());
    // The edit was still open in the background; choosing its node brings its button and drawers
    // back without opening the note again.
    EXPECT_TRUE(FPage->cmdVOK->Visible());
    EXPECT_TRUE(FPage->GetDrawers()->Visible());
    FPage->mnuActSignatureSave->Click();
    EXPECT_FALSE(FPage->cmdVOK->Visible());
    EXPECT_TRUE(FPage->cmdNewConsult->Visible());
    EXPECT_TRUE(FPage->cmdNewProc->Visible());
}

// A main window that only lends its copy/paste monitor.
struct CopyFrame : IChartFrame {
    // Borrowed and not owned: it points at the monitor inside the fixture, which has to live as
    // long as this frame is installed.
    TCopyApplicationMonitor* Monitor = nullptr;
    int ChangeSource() const override { return 0; }
    void SelectTabOfPage(int) override {}
    bool Enabled() const override { return true; }
    bool Visible() const override { return true; }
    TCopyApplicationMonitor* CopyMonitor() const override { return Monitor; }
};

// Installs a frame with a real copy monitor and builds the page a second time so that it picks the
// monitor up. What is copied from the read-only text and pasted into the editor can then be
// followed to the host's records.
class ConsultPastes : public ConsultsWriting {
protected:
    ConsultPastes() {
        // a short passage is tracked in these tests
        FHost.DataStore().Execute("INSERT OR REPLACE INTO setting (name, value) VALUES ('copy words', '3^500')", {});
        FMonitor.MonitoringApplication = "ZELT";
        FMonitor.MonitoringPackage = "QB";
        FFrame.Monitor = &FMonitor;
        // The frame in place before is remembered, because it is global and has to be put back for
        // the tests that follow.
        FPrevious = ChartFrame();
        SetChartFrame(&FFrame);
        // the page takes the window's monitor as it is made
        FPage.reset();
        FPage = rtl::CreateUnique<TfrmConsults>(nullptr);
        FPage->SetBounds(0, 0, 900, 600);
        FPage->Show();
        FPage->DisplayPage();
        FPage->mnuViewAll->Click();
    }
    ~ConsultPastes() override {
        // The page is destroyed here and not left to the base class: the monitor and frame it uses
        // are members of this class and are gone by the time the base destructor runs.
        FPage.reset();
        SetChartFrame(FPrevious);
    }
    TCopyApplicationMonitor FMonitor{nullptr};
    CopyFrame FFrame;
    IChartFrame* FPrevious = nullptr;
    // The calls of that name sent, with their parameters.
    Lines SentOf(const std::string& Name) const {
        Lines out;
        for (const std::string& call : Sent())
            if (call.rfind(Name + "(", 0) == 0) out.push_back(call);
        return out;
    }
    void SelectText(const std::string& Text) {
        ui::TRichEdit* memo = FPage->memConsult;
        // The passage must stand in the shown text exactly as given. A negative position means it
        // was not found, and then nothing may be copied.
        const int at = memo->FindText(Text, 0, static_cast<int>(memo->Text().size()), {});
        ASSERT_GE(at, 0) << Text;
        memo->SetSelStart(at);
        memo->SetSelLength(static_cast<int>(Text.size()));
    }
};

TEST_F(ConsultPastes, TheRequestsOwnTextIsPackage123AndANoteIs8925) {
    ForgetSent();
    // Another request is chosen first, so that choosing 901 is a real change of selection and its
    // text is shown anew.
    Select(FPage->tvConsults, "903");
    Select(FPage->tvConsults, "901");
    TCopyEditMonitor* read = FPage->ReadOnlyMonitor->EditMonitor();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->RelatedPackage, "123");
    EXPECT_EQ(read->ItemIEN(), 901);
    ASSERT_FALSE(SentOf("QBWDNX VIEWCOPY").empty());
    // A request is named with its package, "901;123", while a note is named by its number alone,
    // as the check for 4720 further down shows.
    EXPECT_NE(SentOf("QBWDNX VIEWCOPY").back().find(",901;123,"), std::string::npos) << SentOf("QBWDNX VIEWCOPY").back();
    EXPECT_TRUE(SentOf("QBWDNX GETPASTE").empty()) << "the host keeps no pastes of a request's text";
    ForgetSent();
    Select(FPage->tvCsltNotes, "4720;DNX(8925,");
    EXPECT_EQ(read->RelatedPackage, "8925");
    EXPECT_EQ(read->ItemIEN(), 4720);
    ASSERT_FALSE(SentOf("QBWDNX VIEWCOPY").empty());
    EXPECT_NE(SentOf("QBWDNX VIEWCOPY").back().find(",4720,"), std::string::npos) << SentOf("QBWDNX VIEWCOPY").back();
    EXPECT_EQ(SentOf("QBWDNX GETPASTE").size(), 1u);
}

TEST_F(ConsultPastes, APasteFromTheCardiologistsNoteIntoTheResultNoteIsSavedWithItsSource) {
    Select(FPage->tvConsults, "901");
    Select(FPage->tvCsltNotes, "4720;DNX(8925,");
    SelectText("Plan: rate control with metoprolol; anticoagulation discussed and started.");
    FPage->memConsult->CopyToClipboard();
    // Selects request 901 again and starts a new note there. The copied passage has to survive
    // this, as the source is known from the copying and not from what is shown at the time of
    // pasting.
    WriteNote("901", "Agree with: ");
    const std::string ien = Newest();
    // The caret goes to the end, so the passage is added after "Agree with: " and replaces
    // nothing.
    FPage->memResults->SetSelStart(static_cast<int>(FPage->memResults->Text().size()));
    ForgetSent();
    FPage->memResults->PasteFromClipboard();
    EXPECT_NE(FPage->memResults->Text().find("anticoagulation discussed"), std::string::npos);
    ASSERT_FALSE(SentOf("QBWDNX EXCCOPY").empty()) << "asked whether the note's pastes are tracked";
    EXPECT_EQ(SentOf("QBWDNX EXCCOPY").back(), "QBWDNX EXCCOPY(" + ien + ")");
    FPage->mnuActSignatureSave->Click();
    ASSERT_EQ(FPage->EditingIndex(), -1) << Joined();
    // The paste record is written when the note is saved. One row for one paste, with the
    // cardiologist's note as its source.
    EXPECT_EQ(Q("SELECT COUNT(*) FROM document_paste WHERE document_ien = " + ien), "1");
    EXPECT_EQ(Q("SELECT source_ien FROM document_paste WHERE document_ien = " + ien), "4720");
}

TEST_F(ConsultPastes, APasteFromTheRequestsTextNamesTheRequestAsItsSource) {
    Select(FPage->tvConsults, "901");
    SelectText("Please advise on rate control and anticoagulation.");
    FPage->memConsult->CopyToClipboard();
    WriteNote("901", "Asked: ");
    const std::string ien = Newest();
    FPage->memResults->SetSelStart(static_cast<int>(FPage->memResults->Text().size()));
    FPage->memResults->PasteFromClipboard();
    FPage->mnuActSignatureSave->Click();
    ASSERT_EQ(FPage->EditingIndex(), -1) << Joined();
    // The request is not a document, so source_ien stays null, which COALESCE shows as "none", and
    // package 123 alone tells where the passage came from.
    EXPECT_EQ(Q("SELECT COALESCE(source_ien, 'none') || '/' || source_package FROM document_paste WHERE document_ien = " +
                ien),
              "none/123");
}

TEST_F(ConsultsWriting, TheNursePractitionersResultNoteIsCosignedByHer) {
    Select(FPage->tvConsults, "909");
    Select(FPage->tvCsltNotes, "4796;DNX(8925,");
    ASSERT_TRUE(FPage->mnuActSignatureSign->Enabled()) << Joined();
    FCode = "signmt1";
    FWindows.clear();
    FPage->mnuActSignatureSign->Click();
    // The same menu item serves for signing and cosigning. The window's caption shows that the
    // host's answer for this user and note led to the cosigning path.
    EXPECT_EQ(FWindows, (Lines{"Cosign Note"})) << Joined();
    EXPECT_EQ(Q("SELECT status FROM document WHERE ien = 4796"), "COMPLETED") << Joined();
}

}  // namespace
