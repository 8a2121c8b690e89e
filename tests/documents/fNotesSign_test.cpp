// Ending notes on the notes tab against the in-process host: Sign Note Now (code entered,
// cancelled, refused by the host, the author not signed, a cosignature, another note kept open),
// the signature list, the review dialog's SaveSignItem, deleting (no reason, a reason and its
// retraction, cancel, refusal), the additional signers dialog's actions and refusals,
// interdisciplinary attach, move, detach and dragging rules, and printing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "NotesPageFixture.h"
#include "broker/Hash.h"
#include "orders/fReview.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "documents/fAddlSigners.h"
#include "documents/fNoteDR.h"
#include "documents/fNoteIDParents.h"
#include "documents/fNotePrt.h"
#include "documents/fNoteProps.h"
#include "documents/fPrintList.h"
#include "documents/rDNX.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fSignItem.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

constexpr const char* Unsigned = "4708";    // the physician's own unsigned note
constexpr const char* Uncosigned = "4709";  // the nurse's wound care note she is to cosign
constexpr const char* Signed = "4702";      // the physician's completed note
constexpr const char* Parent = "4705";      // the interdisciplinary care plan
constexpr const char* Entry = "4706";       // the nurse's entry under it

// Answers the dialogs and message boxes that come up when a note is signed, deleted, attached or
// printed, and reads the result from the host's store. Tests steer it through FCode, FReason,
// FSigners, FOther and Answer, and find what was shown in FWindows, FPrompts and FBoxes.
class NoteEnding : public NotesPage {
protected:
    // Hides the inherited method of the same name. It supplies a visit if none is chosen, so that
    // no test is held up by the question for one, and drops the boxes shown so far, so that a test
    // sees only those it causes.
    void ShowNotes() {
        NotesPage::ShowNotes();
        if (Encounter->NeedVisit()) {
            Encounter->SetLocation(11);
            Encounter->SetDateTime(WQNow());
            Encounter->SetVisitCategory('A');
        }
        FBoxes.clear();
    }
    // A missing row and an empty value both come back as "". Tests that must tell them apart use
    // COUNT(*) instead.
    std::string Query(const std::string& Sql) { return FHost.DataStore().QueryValue(Sql, {}).value_or(""); }
    std::string Status(const std::string& IEN) { return Query("SELECT status FROM document WHERE ien = " + IEN); }
    std::string IDParent(const std::string& IEN) {
        return Query("SELECT IFNULL(id_parent, '') FROM document WHERE ien = " + IEN);
    }
    // Joins the captions in the order shown, with a bar after each, so one box gives "Unable to
    // Lock Note|". Compared as a whole, it also proves that no other box appeared; in the other
    // checks it is the message printed on failure.
    std::string Captions() const {
        std::string out;
        for (const ui::TMessageBoxRequest& box : FBoxes) out += box.Caption + "|";
        return out;
    }
    bool Boxed(const std::string& Caption) const {
        for (const ui::TMessageBoxRequest& box : FBoxes)
            if (box.Caption == Caption) return true;
        return false;
    }
    bool Listed(const std::string& IEN) const { return Changes && Changes->Exist(CH_DOC, IEN); }
    // Only the box with this caption gets Result; any other is answered with its first button. A
    // second call replaces the first, so one caption at a time can have an answer of its own. Both
    // arguments are captured by value, because the function is used long after this call has
    // returned.
    void Answer(const std::string& Caption, ui::TModalResult Result) {
        FAnswer = [Caption, Result](const ui::TMessageBoxRequest& Box) {
            if (Box.Caption == Caption) return Result;
            return Box.Buttons.front();
        };
    }

    // The signature prompt takes Code (empty: Cancel); the reason dialog Reason ("" Cancel);
    // the signers dialog FSigners; any other window is cancelled.
    std::string FCode = "signmt1";
    std::string FReason = "A";
    std::vector<std::string> FPrompts;
    std::function<void(TfrmAddlSigners&)> FSigners;
    std::function<void(ui::TCustomForm&)> FOther;
    // The kinds are tried in order, and FOther sees only what the cases above did not take. Where
    // a button is clicked, the click decides the dialog's result and mrNone leaves it alone. A
    // signers dialog with no FSigners set falls through to FOther, and without that it is
    // cancelled.
    ui::TModalHandlerScope FModal{[this](ui::TCustomForm& Form) {
        FWindows.push_back(Form.Caption());
        if (auto* sign = dynamic_cast<TfrmSignItem*>(&Form)) {
            FPrompts.push_back(sign->lblText->Text());
            if (FCode.empty()) return ui::mrCancel;
            sign->txtESCode->SetText(FCode);
            sign->cmdOK->Click();
            return ui::mrNone;
        }
        if (auto* reason = dynamic_cast<TfrmNoteDelReason*>(&Form)) {
            if (FReason.empty()) {
                reason->cmdCancel->Click();
                return ui::mrNone;
            }
            (FReason == "P" ? reason->radPrivacy : reason->radAdmin)->SetChecked(true);
            reason->cmdOK->Click();
            return ui::mrNone;
        }
        if (auto* signers = dynamic_cast<TfrmAddlSigners*>(&Form); signers && FSigners) {
            FSigners(*signers);
            return ui::mrNone;
        }
        if (FOther) {
            FOther(Form);
            return ui::mrNone;
        }
        return ui::mrCancel;
    }};
};

// ---- Sign Note Now

TEST_F(NoteEnding, SignNowWithTheCodeCompletesTheNoteAndTakesItOutOfTheUnsignedWork) {
    ShowNotes();
    Select(Unsigned);
    Page().acAddToSignListExecute();
    ASSERT_TRUE(Listed(Unsigned)) << Captions();
    // The note is chosen again before signing, so the test does not depend on what adding it to
    // the list did to the selection. Other tests here do the same after each action.
    Select(Unsigned);
    Page().acSignExecute();
    EXPECT_EQ(Status(Unsigned), "COMPLETED") << Captions();
    EXPECT_FALSE(Listed(Unsigned));
    ASSERT_EQ(FPrompts.size(), 1u);
    EXPECT_NE(FPrompts[0].find("HOSPITALIST PROGRESS NOTE"), std::string::npos) << FPrompts[0];
    EXPECT_EQ(FWindows.back(), "Sign Note");
    // A lock owner of 0 means that nobody holds the note.
    EXPECT_EQ(LockedBy(4708), 0) << "the signed note is let go";
    EXPECT_EQ(Page().lstNotes->ItemID(), Unsigned) << "the signed note stays selected after the reload";
}

TEST_F(NoteEnding, AddToSignatureListSaysWhenTheLockIsRefusedAndAddsNothing) {
    ShowNotes();
    // Puts another user's lock straight into the store, without a second session. The page cannot
    // know of it and has to learn it from the refusal.
    FHost.DataStore().Execute("UPDATE document SET locked_by = 1202, lock_connection = NULL WHERE ien = 4708", {});
    Select(Unsigned);
    Page().acAddToSignListExecute();
    EXPECT_EQ(Captions(), "Unable to Lock Note|");
    EXPECT_FALSE(Listed(Unsigned));
    EXPECT_EQ(LockedBy(4708), 1202);
}

TEST_F(NoteEnding, CancellingTheCodeKeepsTheNoteUnsignedAndListed) {
    ShowNotes();
    Select(Unsigned);
    Page().acAddToSignListExecute();
    // An empty code makes the handler cancel the prompt. Nothing may be sent to the host then, and
    // the note must still be on the list so that it can be signed later.
    FCode.clear();
    Select(Unsigned);
    Page().acSignExecute();
    EXPECT_EQ(Status(Unsigned), "UNSIGNED");
    EXPECT_TRUE(Listed(Unsigned));
    EXPECT_EQ(CountOf("DNX SIGN RECORD"), 0u);
}

// The opposite of the successful signature: here the host answers with a first piece other than 0,
// followed by its message. The message must reach the user, and neither the note nor the visit's
// items may leave the change list, because nothing has been filed.
TEST_F(NoteEnding, ASignatureTheHostRefusesKeepsTheNoteAndItsEncounterItemsListed) {
    ShowNotes();
    Select(Unsigned);
    Page().acAddToSignListExecute();
    const std::string visit = VisitStrForNote(4708);
    ASSERT_FALSE(visit.empty());
    // An encounter item's ID is one letter followed by the visit string. That is how the page can
    // find the items belonging to a note's visit, and why the note's visit string must not be
    // empty.
    Changes->Add(CH_VOK, "V" + visit, "Visit type", "", CH_SIGN_NA);
    FHost.On("DNX SIGN RECORD", [](const devserver::Request&) {
        return devserver::Reply::Text("1^The signature could not be filed.");
    });
    Select(Unsigned);
    Page().acSignExecute();
    ASSERT_TRUE(Boxed("Unable to Sign Note")) << Captions();
    EXPECT_EQ(FBoxes.back().Text, "The signature could not be filed.");
    EXPECT_TRUE(Listed(Unsigned)) << "the exit review still offers the note";
    EXPECT_TRUE(Changes->Exist(CH_VOK, "V" + visit));
    EXPECT_EQ(Status(Unsigned), "UNSIGNED");
}

TEST_F(NoteEnding, SigningDropsTheVisitsEncounterItemsOnlyAfterSuccess) {
    ShowNotes();
    const std::string visit = VisitStrForNote(4708);
    // One item for each of the nine letters, all for the note's own visit, so a letter left out
    // when the items are dropped shows up by name.
    for (char letter : std::string("VPDISAHET")) Changes->Add(CH_VOK, std::string(1, letter) + visit, "x", "", CH_SIGN_NA);
    // Starts with a letter that is also dropped, but belongs to another visit. It must stay, which
    // shows that the whole ID is compared and not just the letter.
    Changes->Add(CH_VOK, "V1;2;X", "another visit", "", CH_SIGN_NA);
    Select(Unsigned);
    Page().acSignExecute();
    ASSERT_EQ(Status(Unsigned), "COMPLETED") << Captions();
    for (char letter : std::string("VPDISAHET"))
        EXPECT_FALSE(Changes->Exist(CH_VOK, std::string(1, letter) + visit)) << letter;
    EXPECT_TRUE(Changes->Exist(CH_VOK, "V1;2;X"));
}

// The question comes before the signature prompt: after No, FPrompts is still empty and the note
// is unsigned. The same note is then signed with Yes, so the No has left nothing behind that would
// stand in the way.
TEST_F(NoteEnding, AnAuthorWhoHasNotSignedIsAskedAboutAndNoStopsTheSignature) {
    ShowNotes();
    FHost.On("DNX HAS AUTHOR SIGNED?", [](const devserver::Request&) { return devserver::Reply::Text("0"); });
    Answer("Sign Note", ui::mrNo);
    Select(Unsigned);
    Page().acSignExecute();
    ASSERT_TRUE(Boxed("Sign Note")) << Captions();
    // Tests only the beginning of the text, up to the line break, so the details that follow in
    // the box may change.
    EXPECT_EQ(FBoxes.back().Text.rfind("Author has not signed, are you SURE you want to sign.\r\n", 0), 0u);
    EXPECT_TRUE(FPrompts.empty());
    EXPECT_EQ(Status(Unsigned), "UNSIGNED");
    Answer("Sign Note", ui::mrYes);
    Select(Unsigned);
    Page().acSignExecute();
    EXPECT_EQ(Status(Unsigned), "COMPLETED");
}

// One command serves for signing and cosigning, and the state of the note decides which it is. The
// window's caption shows the choice to the user, and the recorded calls show that the host was
// asked about COSIGNATURE, the second parameter of the authorization call.
TEST_F(NoteEnding, TheExpectedCosignerCosignsTheNursesNote) {
    ShowNotes();
    Select(Uncosigned);
    Page().acSignExecute();
    EXPECT_EQ(Status(Uncosigned), "COMPLETED") << Captions();
    EXPECT_EQ(FWindows.back(), "Cosign Note");
    bool cosignAsked = false;
    for (const devserver::CallRecord& call : FHost.Calls())
        if (call.Name == "DNX AUTHORIZATION" && call.Params.size() > 1 && call.Params[1].Value == "COSIGNATURE")
            cosignAsked = true;
    EXPECT_TRUE(cosignAsked);
}

// Two different reasons to stop, both before the code is asked for. The text is emptied in the
// store before the note is chosen; the second note is already complete, so the host does not
// authorize another signature.
TEST_F(NoteEnding, AnEmptyOrRefusedNoteIsNotSigned) {
    ShowNotes();
    FHost.DataStore().Execute("UPDATE document SET text = '' WHERE ien = 4708", {});
    Select(Unsigned);
    Page().acSignExecute();
    EXPECT_TRUE(Boxed("Empty Note")) << Captions();
    EXPECT_TRUE(FPrompts.empty());
    FBoxes.clear();
    Select(Signed);
    Page().acSignExecute();
    EXPECT_TRUE(Boxed("Insufficient Authorization")) << Captions();
    EXPECT_TRUE(FPrompts.empty());
}

// Signing reloads the tree and the list while a note is still in the editor. The row being edited
// has to come back as row 0 with the same ID, under its own node at the top, and its unsaved text
// must not be lost.
TEST_F(NoteEnding, SigningAnotherNoteKeepsTheNoteBeingWrittenOpenUnderItsOwnNode) {
    ShowNotes();
    FOther = [](ui::TCustomForm& Form) {
        if (auto* props = dynamic_cast<TfrmNoteProperties*>(&Form)) props->cmdOK->Click();
    };
    Page().acNewNoteExecute();
    ASSERT_EQ(Page().EditingIndex(), 0) << Captions();
    // The first piece of the row is the note's ID. It is remembered here because an index of 0
    // alone would not show, after the reload, that it is still the same note.
    const std::string editing = Piece((*Page().lstNotes->Items())[0], '^', 1);
    Page().memNewNote->SetText("Still writing.");
    Select(Unsigned);
    Page().acSignExecute();
    EXPECT_EQ(Status(Unsigned), "COMPLETED") << Captions();
    ASSERT_EQ(Page().EditingIndex(), 0);
    EXPECT_EQ(Piece((*Page().lstNotes->Items())[0], '^', 1), editing);
    ui::TTreeNode* top = Page().tvNotes->Items()->GetFirstNode();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Text(), "Note being edited");
    ASSERT_NE(top->getFirstChild(), nullptr);
    EXPECT_EQ(Piece(static_cast<TQBTreeNode*>(top->getFirstChild())->StringData(), '^', 1), editing);
    EXPECT_EQ(Page().memNewNote->Text(), "Still writing.");
    EXPECT_EQ(Page().lstNotes->ItemID(), Unsigned);
}

// ---- The review dialog's signing

TEST_F(NoteEnding, SaveSignItemSignsWithACodeAndOnlySavesWithout) {
    ShowNotes();
    FOther = [](ui::TCustomForm& Form) {
        if (auto* props = dynamic_cast<TfrmNoteProperties*>(&Form)) props->cmdOK->Click();
    };
    Page().acNewNoteExecute();
    ASSERT_EQ(Page().EditingIndex(), 0) << Captions();
    const std::string written = Piece((*Page().lstNotes->Items())[0], '^', 1);
    Page().memNewNote->SetText("Reviewed at the bedside.");
    // With an empty code the note in the editor is saved and closed, but stays unsigned.
    Page().SaveSignItem(written, "");
    EXPECT_EQ(Page().EditingIndex(), -1);
    EXPECT_EQ(Query("SELECT text FROM document WHERE ien = " + written), "Reviewed at the bedside.");
    EXPECT_EQ(Status(written), "UNSIGNED");
    Page().SaveSignItem(Unsigned, Encrypt("signmt1"));
    EXPECT_EQ(Status(Unsigned), "COMPLETED") << Captions();
    // IDs that are no number, and 0, stand for no note. They are passed with a good code, so only
    // the check of the ID can stop them, and the count stays at the one signature made above.
    Page().SaveSignItem("x12", Encrypt("signmt1"));
    Page().SaveSignItem("0", Encrypt("signmt1"));
    EXPECT_EQ(CountOf("DNX SIGN RECORD"), 1u) << "no note behind an ID that is not a number";
}

// Blanks alone count as an empty note. Saving it asks whether to delete it, and after Yes there is
// no note left to sign, so the signing that was to follow must notice this and send nothing.
TEST_F(NoteEnding, SaveSignItemOfAnEmptyNoteDeletedOnItsSaveSignsNothing) {
    ShowNotes();
    FOther = [](ui::TCustomForm& Form) {
        if (auto* props = dynamic_cast<TfrmNoteProperties*>(&Form)) props->cmdOK->Click();
    };
    Page().acNewNoteExecute();
    ASSERT_EQ(Page().EditingIndex(), 0) << Captions();
    const std::string written = Piece((*Page().lstNotes->Items())[0], '^', 1);
    Page().memNewNote->SetText("   ");
    Answer("Empty Note", ui::mrYes);
    Page().SaveSignItem(written, Encrypt("signmt1"));
    EXPECT_EQ(Query("SELECT COUNT(*) FROM document WHERE ien = " + written), "0") << Captions();
    EXPECT_EQ(CountOf("DNX SIGN RECORD"), 0u);
}

TEST_F(NoteEnding, TheReviewDialogReachesTheTabThroughItsSeam) {
    ShowNotes();
    // Setting a handler returns the one set before, so the page's handler is fetched by putting an
    // empty one in its place. The next statements make sure that there was one and put it back, as
    // later signing depends on it.
    TSaveSignItem seam = SetSaveSignItem(CH_DOC, {});
    ASSERT_TRUE(seam);
    SetSaveSignItem(CH_DOC, seam);
    seam(Unsigned, Encrypt("signmt1"));
    EXPECT_EQ(Status(Unsigned), "COMPLETED") << Captions();
}

// ---- Delete

TEST_F(NoteEnding, DeletingAnUnsignedNoteAsksAndRemovesItWithItsChangeItem) {
    // Asks twice: No must leave the note, its status and its place on the list as they were, and
    // Yes must remove all of them. The encounter data are deleted with the note, in one call,
    // which belongs to the confirmed attempt.
    ShowNotes();
    Select(Unsigned);
    Page().acAddToSignListExecute();
    Answer("Confirm Deletion", ui::mrNo);
    Select(Unsigned);
    EXPECT_FALSE(Page().acDeleteExecute());
    EXPECT_EQ(Status(Unsigned), "UNSIGNED");
    EXPECT_TRUE(Listed(Unsigned));
    Answer("Confirm Deletion", ui::mrYes);
    FWindows.clear();
    Select(Unsigned);
    EXPECT_TRUE(Page().acDeleteExecute()) << Captions();
    EXPECT_EQ(Query("SELECT COUNT(*) FROM document WHERE ien = 4708"), "0");
    EXPECT_FALSE(Listed(Unsigned));
    EXPECT_TRUE(FWindows.empty()) << "an unsigned note needs no reason";
    EXPECT_EQ(Node(Unsigned), nullptr);
    EXPECT_EQ(CountOf("QBWVOK DELETE"), 1u);
}

// A completed note is retracted and not removed, so its row stays in the store with a new status
// and the reason. Cancelling the reason dialog ends the deletion although it was already
// confirmed, and nothing is sent.
TEST_F(NoteEnding, DeletingASignedNoteTakesAReasonAndRetractsIt) {
    ShowNotes();
    Answer("Confirm Deletion", ui::mrYes);
    FReason.clear();
    Select(Signed);
    EXPECT_FALSE(Page().acDeleteExecute());
    EXPECT_EQ(Status(Signed), "COMPLETED");
    EXPECT_EQ(CountOf("DNX DELETE RECORD"), 0u);
    FReason = "A";
    Select(Signed);
    EXPECT_TRUE(Page().acDeleteExecute()) << Captions();
    EXPECT_TRUE(Boxed("Retraction Notice"));
    EXPECT_EQ(Status(Signed), "RETRACTED");
    EXPECT_EQ(Query("SELECT delete_reason FROM document WHERE ien = 4702"), "A");
}

// The host's answer has to come before any tidying up. If the list entry, the encounter data or
// the lock went first, a refusal would leave a note on the host that the user could no longer find
// among the work to be signed.
TEST_F(NoteEnding, ADeleteTheHostRefusesKeepsTheNoteItsChangeItemAndItsEncounterData) {
    ShowNotes();
    Select(Unsigned);
    Page().acAddToSignListExecute();
    const std::string visit = VisitStrForNote(4708);
    Changes->Add(CH_VOK, "V" + visit, "Visit type", "", CH_SIGN_NA);
    FHost.On("DNX DELETE RECORD", [](const devserver::Request&) {
        return devserver::Reply::Text("1^The note is held for review.");
    });
    Answer("Confirm Deletion", ui::mrYes);
    Select(Unsigned);
    EXPECT_FALSE(Page().acDeleteExecute());
    ASSERT_TRUE(Boxed("Unable to Delete Note")) << Captions();
    EXPECT_EQ(FBoxes.back().Text, "The note is held for review.");
    EXPECT_EQ(Status(Unsigned), "UNSIGNED");
    EXPECT_TRUE(Listed(Unsigned)) << "the note is still on the host and still to sign";
    EXPECT_TRUE(Changes->Exist(CH_VOK, "V" + visit));
    EXPECT_EQ(CountOf("QBWVOK DELETE"), 0u) << "the visit's encounter data stay";
    EXPECT_EQ(LockedBy(4708), User->RUR()) << "the listed note keeps its lock";
}

// The deletion goes through two dialogs, and the selection can change meanwhile. The note must be
// remembered at the start: reading the selection again afterwards would remove 4708, the note
// chosen while the reason was being asked for.
TEST_F(NoteEnding, DeleteRemovesTheNoteChosenAtTheStartWhateverIsSelectedByThen) {
    ShowNotes();
    Answer("Confirm Deletion", ui::mrYes);
    // another note is chosen while the reason is asked for
    FReason = "A";
    bool moved = false;
    // Takes over from the fixture's handler until the end of this test. The moved flag proves that
    // it really ran; without that the test could pass with no change of selection at all.
    ui::TModalHandlerScope reasonFirst{[&](ui::TCustomForm& Form) {
        if (auto* reason = dynamic_cast<TfrmNoteDelReason*>(&Form)) {
            Select(Unsigned);
            moved = true;
            reason->radAdmin->SetChecked(true);
            reason->cmdOK->Click();
        }
        return ui::mrNone;
    }};
    Select(Signed);
    EXPECT_TRUE(Page().acDeleteExecute()) << Captions();
    EXPECT_TRUE(moved);
    EXPECT_EQ(Status(Signed), "RETRACTED");
    EXPECT_EQ(Status(Unsigned), "UNSIGNED");
}

// The user is the expected cosigner of this note but not its author. That right is not enough to
// delete it, and the refusal comes with a box and without any change.
TEST_F(NoteEnding, DeleteNeedsTheHostsAuthorization) {
    ShowNotes();
    Select(Uncosigned);
    EXPECT_FALSE(Page().acDeleteExecute());
    EXPECT_TRUE(Boxed("Insufficient Authorization")) << Captions();
    EXPECT_EQ(Status(Uncosigned), "UNCOSIGNED");
}

// ---- Additional signers

TEST_F(NoteEnding, IdentifyAdditionalSignersSendsTheAddedSigner) {
    ShowNotes();
    FSigners = [](TfrmAddlSigners& f) {
        EXPECT_EQ(f.txtAuthor->Text(), "Tallis,Maren");
        EXPECT_TRUE(f.pnlAdditional->Visible());
        // Answers the row's index, or a value below 0 if the person is not in the list. ASSERT
        // leaves only this lambda, so on failure the dialog goes unanswered and the test continues
        // behind it.
        const int at = f.cboSrcList->SelectByIEN(1202);
        ASSERT_GE(at, 0);
        f.btnAddSignersClick();
        f.cmdOK->Click();
    };
    Select(Unsigned);
    Page().acIdentifyAddlSignersExecute();
    EXPECT_EQ(Query("SELECT GROUP_CONCAT(user_ien) FROM additional_signer WHERE document_ien = 4708"), "1202")
        << Captions();
    EXPECT_EQ(LockedBy(4708), 0);
}

// Uses the keyboard alone, to show that the dialog opens where the work begins. Return in the
// persons' box has to add the person and must not press OK, so the dialog is still open when the
// list is counted.
TEST_F(NoteEnding, TheSignersDialogOpensInThePersonsAndTakesANameTypedThereWithReturn) {
    ShowNotes();
    std::string focused;
    FSigners = [&](TfrmAddlSigners& f) {
        ui::TWinControl* active = f.ActiveControl();
        focused = active ? active->Name() : "<none>";
        // the name typed where the focus is, Return to add her, then OK
        ui::test::TypeText(f.cboSrcList->EditBox(), "quiller");
        // the list looks the name up after the typing pauses
        EXPECT_TRUE(ui::test::WaitFor([&] { return Piece(f.cboSrcList->ItemID(), '^', 1) == "1202"; }))
            << f.cboSrcList->Text();
        ui::test::PressKey(f.cboSrcList->EditBox(), ui::VK_RETURN);
        EXPECT_EQ(f.DstList->Items()->Count(), 1);
        f.cmdOK->Click();
    };
    Select(Unsigned);
    Page().acIdentifyAddlSignersExecute();
    EXPECT_EQ(focused, "cboSrcList");
    EXPECT_EQ(Query("SELECT GROUP_CONCAT(user_ien) FROM additional_signer WHERE document_ien = 4708"), "1202")
        << Captions();
}

// With an expected cosigner on the note, one dialog offers both changes. Just the cosigner is
// changed here, and the test makes sure that no empty or leftover list of signers is sent with it.
TEST_F(NoteEnding, IdentifyAdditionalSignersChangesTheExpectedCosignerOfANoteThatHasOne) {
    ShowNotes();
    FHost.DataStore().Execute("UPDATE document SET cosigner_ien = 1216 WHERE ien = 4708", {});
    FSigners = [](TfrmAddlSigners& f) {
        EXPECT_TRUE(f.pnlAdditional->Visible()) << "she may name signers and change the cosigner";
        EXPECT_EQ(f.cboCosigner->ItemIEN(), 1216);
        ASSERT_GE(f.cboCosigner->SelectByIEN(1219), 0);
        // A choice made in code does not run the change event, so it is called by hand, as a
        // user's choice would do it.
        f.cboCosignerChange();
        f.cmdOK->Click();
    };
    Select(Unsigned);
    Page().acIdentifyAddlSignersExecute();
    EXPECT_EQ(Query("SELECT cosigner_ien FROM document WHERE ien = 4708"), "1219") << Captions();
    EXPECT_EQ(Query("SELECT COUNT(*) FROM additional_signer WHERE document_ien = 4708"), "0")
        << "no signers were named, so none were sent";
}

// One run of the signers dialog: how it is opened, what the user does in it, the refusals shown
// and the list handed back. Steps must close the dialog itself, with OK or with Cancel after a
// refusal.
struct SignerCase {
    const char* Name;
    int Action;
    std::function<void(TfrmAddlSigners&)> Steps;
    const char* Box;      // the refusal shown, "" none
    bool Changed;
    // Built from pieces 1 and 3 of each returned line. "1210^REMOVE|1210" means that the person is
    // first taken off the note and then added again.
    const char* Signers;  // the lines returned, joined by "|"
    bool WithSigner = false;  // the note has an additional signer already
};

TEST_F(NoteEnding, TheSignersDialogsActionsAndRefusals) {
    ShowNotes();
    // In a refused case the dialog stays open after OK, so the steps go on to press Cancel, and
    // Changed must be false. The duplicate case differs: the second try is refused, but the first
    // choice stands and OK returns it once.
    const std::vector<SignerCase> cases = {
        {"nothing chosen", SG_ADDITIONAL, [](TfrmAddlSigners& f) { f.cmdOK->Click(); f.cmdCancel->Click(); },
         "Select signers or press Cancel.", false, ""},
        {"the author refused", SG_ADDITIONAL,
         [](TfrmAddlSigners& f) {
             f.cboSrcList->SelectByIEN(1201);
             f.btnAddSignersClick();
             f.cmdCancel->Click();
         },
         "Cannot select author, user, expected signer, or expected cosigner", false, ""},
        {"twice refused", SG_ADDITIONAL,
         [](TfrmAddlSigners& f) {
             f.cboSrcList->SelectByIEN(1219);
             f.btnAddSignersClick();
             f.cboSrcList->SelectByIEN(1219);
             f.btnAddSignersClick();
             f.cmdOK->Click();
         },
         "You have already selected that additional signer", true, "1219"},
        {"a current signer removed and added again", SG_ADDITIONAL,
         [](TfrmAddlSigners& f) {
             f.DstList->SetSelected(0, true);
             f.btnRemoveSignersClick();
             f.cboSrcList->SelectByIEN(1210);
             f.btnAddSignersClick();
             f.cmdOK->Click();
         },
         "", true, "1210^REMOVE|1210", true},
        {"the cosigner cleared", SG_COSIGNER,
         [](TfrmAddlSigners& f) {
             EXPECT_FALSE(f.pnlAdditional->Visible());
             EXPECT_TRUE(f.cboCosigner->Enabled());
             f.cboCosigner->SetItemIndex(-1);
             f.cmdOK->Click();
             f.cmdCancel->Click();
         },
         "A cosigner is required", false, ""},
        {"an additional signer made the cosigner", SG_BOTH,
         [](TfrmAddlSigners& f) {
             // Loads the cosigner list from the beginning, so that the person can be found in it
             // whatever part was shown before.
             f.cboCosigner->InitLongList("");
             ASSERT_GE(f.cboCosigner->SelectByIEN(1210), 0);
             f.cboCosignerChange();
             // Nobody may be cosigner and additional signer at once. Choosing the signer as
             // cosigner takes the name off the other list, and the result carries a REMOVE line so
             // that the host drops the old entry as well.
             EXPECT_EQ(f.DstList->Items()->Count(), 0);
             f.cmdOK->Click();
         },
         "", true, "1210^REMOVE", true},
    };
    for (const SignerCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FBoxes.clear();
        FSigners = c.Steps;
        rtl::TStringList exclusions;
        exclusions.Add("1201^Tallis,Maren^Author");
        exclusions.Add("1216^Rask,Helena^Expected Cosigner");
        if (c.WithSigner) exclusions.Add("1210^Ashdown,Percival^Additional Signer");
        TSignerList result;
        SelectAdditionalSigners(8, 4708, c.Action, exclusions, result, CT_NOTES, WQNow());
        std::string boxes;
        // The texts are joined without a separator, so a second box in the same case makes the
        // comparison fail.
        for (const ui::TMessageBoxRequest& box : FBoxes) boxes += box.Text;
        EXPECT_EQ(boxes, c.Box);
        EXPECT_EQ(result.Changed, c.Changed);
        std::string lines;
        // The list is read only if something was changed; a cancelled dialog is compared with an
        // empty string.
        for (int i = 0; result.Changed && i < result.Signers->Count(); ++i)
            lines += (lines.empty() ? "" : "|") + Piece((*result.Signers)[i], '^', 1) +
                     (Piece((*result.Signers)[i], '^', 3) == "REMOVE" ? "^REMOVE" : "");
        EXPECT_EQ(lines, c.Signers);
    }
}

// The same person is refused from the notes and the discharge summary tabs and accepted from the
// surgery tab, so the tab number passed in decides whether and how the cosigner is checked. The
// accepted cases also show that OK works without a new choice.
TEST_F(NoteEnding, TheCosignerIsCheckedByTheCallingTab) {
    ShowNotes();
    struct Case {
        int Tab;
        const char* Cosigner;
        bool Refused;
    };
    const Case cases[] = {{CT_NOTES, "1216^Rask,Helena", false},
                          {CT_NOTES, "1202^Quiller,Jonas", true},
                          {CT_DCSUMM, "1216^Rask,Helena", false},
                          {CT_DCSUMM, "1202^Quiller,Jonas", true},
                          {CT_SURGERY, "1202^Quiller,Jonas", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Tab) + " " + c.Cosigner);
        FBoxes.clear();
        FSigners = [](TfrmAddlSigners& f) {
            f.cmdOK->Click();
            // After a refusal the dialog is still open and has no OK result. Cancel closes it, as
            // it would otherwise go on waiting.
            if (f.ModalResult() != ui::mrOk) f.cmdCancel->Click();
        };
        rtl::TStringList exclusions;
        exclusions.Add("1201^Tallis,Maren^Author");
        exclusions.Add(std::string(c.Cosigner) + "^Expected Cosigner");
        TSignerList result;
        // the wound care note: a nurse may not cosign a title her own notes of need a cosigner for
        SelectAdditionalSigners(8, 4709, SG_COSIGNER, exclusions, result, c.Tab, WQNow());
        EXPECT_EQ(result.Changed, !c.Refused) << Captions();
        EXPECT_EQ(Boxed("Invalid Cosigner"), c.Refused) << Captions();
        if (c.Refused) {
            // Just the end of the message is compared, because it begins with the name of the
            // person refused.
            const std::string tail = " is not authorized to cosign this document.";
            EXPECT_EQ(FBoxes.back().Text.substr(FBoxes.back().Text.size() - tail.size()), tail);
        } else {
            EXPECT_EQ(result.Cosigner, std::stoll(Piece(c.Cosigner, '^', 1)));
        }
    }
}

TEST_F(NoteEnding, AnInactivePersonIsAddedOnlyWhenTheUserAgrees) {
    ShowNotes();
    FHost.On("DNX USER INACTIVE?", [](const devserver::Request& R) {
        return devserver::Reply::Text(R.Params[0].Value == "1219" ? "1" : "0");
    });
    // Starts at -1, a value that no count can have, so a dialog that never opened cannot be taken
    // for one in which nobody was added.
    int added = -1;
    FSigners = [&](TfrmAddlSigners& f) {
        f.cboSrcList->SelectByIEN(1219);
        f.btnAddSignersClick();
        added = f.DstList->Items()->Count();
        f.cmdCancel->Click();
    };
    rtl::TStringList exclusions;
    exclusions.Add("1201^Tallis,Maren^Author");
    TSignerList result;
    Answer("Inactive User Alert", ui::mrCancel);
    SelectAdditionalSigners(8, 4708, SG_ADDITIONAL, exclusions, result, CT_NOTES, WQNow());
    EXPECT_EQ(added, 0);
    EXPECT_TRUE(Boxed("Inactive User Alert"));
    Answer("Inactive User Alert", ui::mrOk);
    SelectAdditionalSigners(8, 4708, SG_ADDITIONAL, exclusions, result, CT_NOTES, WQNow());
    EXPECT_EQ(added, 1);
    // The person was added inside the dialog, but the dialog was then cancelled. Additions count
    // only after OK.
    EXPECT_FALSE(result.Changed) << "Cancel";
}

TEST_F(NoteEnding, ANoteTheUserMayNotSignForOffersToChangeTheCosigner) {
    ShowNotes();
    FHost.On("DNX CAN CHANGE COSIGNER?", [](const devserver::Request&) { return devserver::Reply::Text("1"); });
    // Refuses one action by name and allows the others, so the way to the cosigner stays open. The
    // text after the 0 is the host's reason, which the page has to show in front of its own
    // question.
    FHost.On("DNX AUTHORIZATION", [](const devserver::Request& R) {
        if (R.Params.size() > 1 && R.Params[1].Value == "IDENTIFY SIGNERS")
            return devserver::Reply::Text("0^You may not identify signers.");
        return devserver::Reply::Text("1");
    });
    Answer("Insufficient Authorization", ui::mrNo);
    bool shown = false;
    FSigners = [&](TfrmAddlSigners& f) {
        shown = true;
        // The user may not name signers, so the dialog opened by Yes must come without that panel
        // and offer the cosigner alone.
        EXPECT_FALSE(f.pnlAdditional->Visible());
        f.cmdCancel->Click();
    };
    Select(Unsigned);
    Page().acIdentifyAddlSignersExecute();
    ASSERT_TRUE(Boxed("Insufficient Authorization"));
    EXPECT_EQ(FBoxes.back().Text, "You may not identify signers.\r\n\r\nWould you like to change the cosigner?");
    EXPECT_FALSE(shown);
    Answer("Insufficient Authorization", ui::mrYes);
    Select(Unsigned);
    Page().acIdentifyAddlSignersExecute();
    EXPECT_TRUE(shown);
}

TEST_F(NoteEnding, ScreenshotOfTheSignersDialog) {
    ShowNotes();
    // the offscreen and the X display runs go at once: each writes a file of its own
    const char* platform = std::getenv("ZELT_UI_TEST_PLATFORM");
    // Unset and empty both give no suffix; a value is added with a dash, so "x11" gives
    // note-additional-signers-x11.png.
    const std::string on = platform && *platform ? std::string("-") + platform : std::string();
    const std::string file = (std::filesystem::current_path() / ("note-additional-signers" + on + ".png")).string();
    std::filesystem::remove(file);
    FSigners = [&](TfrmAddlSigners& f) {
        f.cboSrcList->SelectByIEN(1219);
        f.btnAddSignersClick();
        EXPECT_TRUE(ui::test::SaveScreenshot(&f, file));
        f.cmdCancel->Click();
    };
    rtl::TStringList exclusions;
    exclusions.Add("1201^Tallis,Maren^Author");
    exclusions.Add("1210^Ashdown,Percival^Additional Signer");
    TSignerList result;
    SelectAdditionalSigners(8, 4708, SG_BOTH, exclusions, result, CT_NOTES, WQNow());
    EXPECT_FALSE(result.Changed);
    // Asserted first, because file_size throws for a file that does not exist and would hide the
    // real reason for the failure.
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 2000u);
}

// ---- Interdisciplinary notes

TEST_F(NoteEnding, AttachMoveAndDetachAnEntry) {
    ShowNotes();
    ASSERT_TRUE(uIDNotesActive);
    Answer("Confirm Attachment", ui::mrYes);
    // The nodes are looked up by ID at each use and not kept in variables, because the tree is
    // loaded again after an attachment and a node from before would no longer be valid.
    Page().DoAttachIDChild(Node(Unsigned), Node(Parent));
    EXPECT_EQ(IDParent(Unsigned), Parent) << Captions();
    ASSERT_NE(Node(Unsigned), nullptr);
    // Checks the tree as well as the store: the note must hang under its new parent on the page,
    // without another reload by the test.
    EXPECT_EQ(Piece(static_cast<TQBTreeNode*>(Node(Unsigned)->Parent())->StringData(), '^', 1), Parent);
    EXPECT_EQ(Page().lstNotes->ItemID(), Parent);
    // a move detaches and attaches again
    Page().DoAttachIDChild(Node(Unsigned), Node(Signed));
    EXPECT_EQ(IDParent(Unsigned), Signed) << Captions();
    Answer("Confirm Detachment", ui::mrYes);
    Select(Unsigned);
    Page().acDetachIDNExecute();
    EXPECT_EQ(IDParent(Unsigned), "") << Captions();
    EXPECT_EQ(Page().lstNotes->ItemID(), Signed) << "the former parent is selected";
}

// Attach and detach exclude each other: a single note can be attached, an entry can be detached.
// The second half goes through the dialog that chooses the parent, once with Yes and once with No
// to the final question.
TEST_F(NoteEnding, TheMenuFollowsTheSelectionAndAttachGoesThroughTheParentChooser) {
    ShowNotes();
    Select(Unsigned);
    EXPECT_TRUE(Page().acAttachIDN->Visible());
    EXPECT_TRUE(Page().acAttachIDN->Enabled());
    EXPECT_FALSE(Page().acDetachIDN->Enabled());
    // The entry is a child node, so its parent is opened before the entry is selected.
    Node(Parent)->Expand(false);
    Select(Entry);
    EXPECT_TRUE(Page().acDetachIDN->Enabled());
    EXPECT_FALSE(Page().acAttachIDN->Enabled()) << "the nurse's entry is hers to move";
    FOther = [](ui::TCustomForm& Form) {
        if (auto* parents = dynamic_cast<TfrmNoteIDParents*>(&Form)) {
            parents->lstIDParents->SelectByID(Parent);
            parents->cmdOKClick(parents);
        }
    };
    Answer("Confirm Attachment", ui::mrYes);
    Select(Unsigned);
    Page().acAttachIDNExecute();
    EXPECT_EQ(IDParent(Unsigned), Parent) << Captions();
    Answer("Confirm Attachment", ui::mrNo);
    Select(Signed);
    Page().acAttachIDNExecute();
    EXPECT_EQ(IDParent(Signed), "") << "No attaches nothing";
}

// A move is a detach followed by an attach, so between the two steps the note has no parent. If
// the second step is refused, the old parent has to be attached again, or the entry would be left
// on its own.
TEST_F(NoteEnding, AMoveWhoseAttachFailsPutsTheEntryBackUnderItsParent) {
    ShowNotes();
    Answer("Confirm Attachment", ui::mrYes);
    Page().DoAttachIDChild(Node(Unsigned), Node(Parent));
    ASSERT_EQ(IDParent(Unsigned), Parent);
    devserver::Store& store = FHost.DataStore();
    // Stands in for the host's own attach call, so it must also do the work for the attempts that
    // it accepts. Only 4702 is refused; the return to 4705 writes id_parent itself and answers
    // with the entry's ID, which counts as success.
    FHost.On("DNX ID ATTACH ENTRY", [&store](const devserver::Request& R) {
        if (R.Params[1].Value == "4702") return devserver::Reply::Text("0^The parent is closed to entries.");
        store.Execute("UPDATE document SET id_parent = " + R.Params[1].Value + " WHERE ien = " + R.Params[0].Value, {});
        return devserver::Reply::Text(R.Params[0].Value);
    });
    FBoxes.clear();
    Page().DoAttachIDChild(Node(Unsigned), Node(Signed));
    EXPECT_EQ(IDParent(Unsigned), Parent) << Captions();
    // The captions are compared as a whole: the user confirms the move once and is not asked again
    // when the entry goes back to its old parent.
    EXPECT_EQ(Captions(), "Confirm Attachment|Attachment failed|Attachment failed|");
    ASSERT_NE(Node(Unsigned), nullptr);
    EXPECT_EQ(Piece(static_cast<TQBTreeNode*>(Node(Unsigned)->Parent())->StringData(), '^', 1), Parent);
}

TEST_F(NoteEnding, ARefusedDetachReadsAsADetach) {
    ShowNotes();
    // Detaching uses the same permission call as attaching, so the host's reason speaks of
    // attaching "to" a parent. The page has to turn the wording round before it shows the text.
    FHost.On("DNX ID CAN ATTACH", [](const devserver::Request&) {
        return devserver::Reply::Text("0^You may not attach this note to an ID parent.");
    });
    Select(Entry);
    Page().acDetachIDNExecute();
    ASSERT_TRUE(Boxed("Detach failed")) << Captions();
    EXPECT_EQ(FBoxes.back().Text, "You may not DETACH this note from an ID parent.");
    EXPECT_EQ(IDParent(Entry), Parent);
}

TEST_F(NoteEnding, TheTreeTakesOnlyNotesDroppedOnNotesThatReceiveEntries) {
    ShowNotes();
    ui::TDragEvents* drag = ui::FindDragEvents(Page().tvNotes);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->DragMode, ui::dmAutomatic);
    // Asks the drag-over event directly whether a drop would be taken. The dragged note is the
    // selected one, and the point lies 2 px inside the target's text at half its height: a row
    // from 40 to 60 gives 50.
    auto accepts = [&](const std::string& Dragged, const std::string& Target) {
        Select(Dragged);
        const ui::TRect r = Node(Target)->DisplayRect(true);
        bool accept = false;
        drag->OnDragOver(Page().tvNotes, Page().tvNotes, r.Left + 2, (r.Top + r.Bottom) / 2, ui::dsDragMove, accept);
        return accept;
    };
    // Opened with its descendants, so that the entries are shown and the rows have their final
    // places before any rectangle is read.
    Node(Parent)->Expand(true);
    EXPECT_TRUE(accepts(Unsigned, Signed)) << "a single note onto another";
    EXPECT_TRUE(accepts(Unsigned, Parent));
    EXPECT_FALSE(accepts(Parent, Signed)) << "a parent is never taken";
    EXPECT_FALSE(accepts(Parent, Unsigned));
    // the start refuses while a note is being edited
    FOther = [](ui::TCustomForm& Form) {
        if (auto* props = dynamic_cast<TfrmNoteProperties*>(&Form)) props->cmdOK->Click();
    };
    Page().acNewNoteExecute();
    ASSERT_GE(Page().EditingIndex(), 0);
    FBoxes.clear();
    // The event is called without a real drag. The refusal has to come at the start, before any
    // target is looked at, because moving a note reloads the tree under the note being edited.
    drag->OnStartDrag(Page().tvNotes);
    EXPECT_EQ(Captions(), "Item cannot be moved|");
}

// Dropping must lead to the same question and the same result as the menu command. The drop point
// is found as in the drag-over test, and the dragged note is again the selected one.
TEST_F(NoteEnding, DroppingASingleNoteOnAnotherAsksAndAttachesIt) {
    ShowNotes();
    ui::TDragEvents* drag = ui::FindDragEvents(Page().tvNotes);
    ASSERT_NE(drag, nullptr);
    Answer("Confirm Attachment", ui::mrYes);
    Select(Unsigned);
    const ui::TRect r = Node(Signed)->DisplayRect(true);
    drag->OnDragDrop(Page().tvNotes, Page().tvNotes, r.Left + 2, (r.Top + r.Bottom) / 2);
    EXPECT_EQ(IDParent(Unsigned), Signed) << Captions();
    EXPECT_TRUE(Boxed("Confirm Attachment"));
}

// ---- Printing

TEST_F(NoteEnding, PrintingASavedAnUnsavedAndNoNote) {
    ShowNotes();
    Select(Signed);
    Page().RequestPrint();
    ASSERT_FALSE(FWindows.empty());
    EXPECT_EQ(FWindows.back(), "Print PRIMARY CARE NOTE") << Captions();
    FBoxes.clear();
    // A row with a negative ID stands for a note not yet saved on the host. It cannot be printed
    // from there, so the user is told to save it and no print dialog opens.
    Page().lstNotes->Items()->Insert(0, "-20^Addendum to PRIMARY CARE NOTE^3240101^^^^^^^^^^^^");
    Page().lstNotes->SetItemIndex(0);
    Page().RequestPrint();
    EXPECT_EQ(Captions(), "Save Progress Note|");
    FBoxes.clear();
    Page().lstNotes->SetItemIndex(-1);
    Page().RequestPrint();
    EXPECT_EQ(Captions(), "No Note Selected|");
}

// The chooser is answered by selecting two rows, and each print dialog that follows is noted and
// cancelled. Cancelling one must not end the run, since the second note would then be missing.
TEST_F(NoteEnding, PrintSelectedItemsPrintsEachChosenNote) {
    ShowNotes();
    std::vector<std::string> printed;
    FOther = [&](ui::TCustomForm& Form) {
        if (auto* list = dynamic_cast<TfrmPrintList*>(&Form)) {
            for (int i = 0; i < list->lbIDParents->Items()->Count(); ++i) {
                const std::string id = Piece(list->lbIDParents->Items()->Strings(i), '^', 1);
                if (id == Signed || id == Unsigned) list->lbIDParents->SetSelected(i, true);
            }
            list->cmdOK->Click();
            return;
        }
        if (auto* print = dynamic_cast<TfrmNotePrint*>(&Form)) {
            printed.push_back(std::to_string(print->FNote));
            print->cmdCancel->Click();
        }
    };
    Select(Signed);
    Page().LstNotesToPrint();
    // Sorted, so that the test does not depend on the order in which the chooser lists the notes.
    std::sort(printed.begin(), printed.end());
    EXPECT_EQ(printed, (std::vector<std::string>{Signed, Unsigned})) << Captions();
}

TEST_F(NoteEnding, EachNotePrintedFromTheChooserIsTitledAsWhenPrintedAlone) {
    // the chooser's rows carry only the id and the shown text; its print dialogs were titled by
    // the date ("Print Jan 01") instead of the note's title
    ShowNotes();
    std::vector<std::string> titles;
    FOther = [&](ui::TCustomForm& Form) {
        if (auto* list = dynamic_cast<TfrmPrintList*>(&Form)) {
            // the uncosigned note is listed in its group and among the signed: one row of each
            std::vector<std::string> taken;
            for (int i = 0; i < list->lbIDParents->Items()->Count(); ++i) {
                const std::string id = Piece(list->lbIDParents->Items()->Strings(i), '^', 1);
                // The second condition takes just the first row of each note. Without it the note
                // listed twice would be printed twice, and its title would appear twice in the
                // result.
                if ((id == Signed || id == Uncosigned) && std::find(taken.begin(), taken.end(), id) == taken.end()) {
                    list->lbIDParents->SetSelected(i, true);
                    taken.push_back(id);
                }
            }
            list->cmdOK->Click();
            return;
        }
        if (auto* print = dynamic_cast<TfrmNotePrint*>(&Form)) {
            titles.push_back(print->Caption());
            print->cmdCancel->Click();
        }
    };
    Select(Signed);
    Page().LstNotesToPrint();
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"Print PRIMARY CARE NOTE", "Print WOUND CARE NOTE"})) << Captions();
}

TEST_F(NoteEnding, AfterPrintingSelectedItemsTheNoteShownIsTheOneSelected) {
    // each note was selected quietly for its printing; the last of them stayed selected in the
    // tree while the text of the note selected before went on showing
    ShowNotes();
    // Selects one note that is not the one shown on the page, taking its first row and stopping
    // there. The print dialog is cancelled, so what remains to be seen is the selection after the
    // run.
    FOther = [&](ui::TCustomForm& Form) {
        if (auto* list = dynamic_cast<TfrmPrintList*>(&Form)) {
            for (int i = 0; i < list->lbIDParents->Items()->Count(); ++i) {
                const std::string id = Piece(list->lbIDParents->Items()->Strings(i), '^', 1);
                if (id != Uncosigned) continue;
                list->lbIDParents->SetSelected(i, true);
                list->lbIDParents->SetItemIndex(i);  // the row the keyboard is on
                break;
            }
            list->cmdOK->Click();
            return;
        }
        if (auto* print = dynamic_cast<TfrmNotePrint*>(&Form)) print->cmdCancel->Click();
    };
    Select(Signed);
    // Makes sure that the text of the first note is really shown before printing. Otherwise the
    // last check could not tell a text that has changed from one that was there all along.
    ASSERT_NE(Page().memNote->Text().find("Annual review"), std::string::npos);
    Page().LstNotesToPrint();
    ASSERT_NE(Page().tvNotes->Selected(), nullptr);
    EXPECT_EQ(Piece(static_cast<TQBTreeNode*>(Page().tvNotes->Selected())->StringData(), '^', 1), Uncosigned);
    // The tree, the list and the text are three separate places that can drift apart, so all three
    // must name the printed note.
    EXPECT_EQ(Page().lstNotes->ItemID(), Uncosigned);
    EXPECT_NE(Page().memNote->Text().find("Wound location: left shin"), std::string::npos) << Page().memNote->Text();
}

// Goes through the main window's File menu, which has to pass the command on to the notes tab.
// Nothing is set to answer the chooser, so the fixture cancels it, and the caption recorded first
// shows which window was opened.
TEST_F(NoteEnding, PrintSelectedItemsOfTheMainWindowOpensTheNotesChooser) {
    ShowNotes();
    ASSERT_TRUE(FFrame->mnuFilePrintSelectedItems->Enabled());
    Select(Signed);
    FWindows.clear();
    FFrame->mnuFilePrintSelectedItems->Click();
    ASSERT_FALSE(FWindows.empty());
    EXPECT_EQ(FWindows.front(), "Print Selected Items");
}

}  // namespace
}  // namespace zelt::test
