// The discharge summaries page against the in-process host: the views with their labels and the
// contexts they ask for, the list view's sort, a summary read, and writing, saving and signing a
// summary through the properties dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "DCSummPageFixture.h"
#include "accessibility/QZ508StaticText.h"
#include "broker/Hash.h"
#include "chart/uChartFrame.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "controls/QBDtTm.h"
#include "controls/QBSplitter.h"
#include "dcsumm/fDCSummProps.h"
#include "documents/copypaste/CopyMonitor.h"
#include "documents/fAddlSigners.h"
#include "documents/fDNXView.h"
#include "documents/fIconLegend.h"
#include "documents/fNotesBA.h"
#include "documents/fNotesBD.h"
#include "documents/rDNX.h"
#include "documents/uDNX.h"
#include "encounter/fEncounterFrame.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FindDialogs.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"
#include "templates/drawers/mDrawers.h"
#include "templates/editor/fTemplateEditor.h"
#include "templates/fields/fTemplateDialog.h"
#include "templates/rTemplates.h"

namespace zelt::test {
namespace {

// Drives the page through its menu handlers and checks each step in three places: the captions and
// rows on the page, the calls sent to the host and the rows of the document table. A test arms the
// properties dialog with FillProperties, or lets WriteSummary do it, before the click that opens
// the dialog, because the dialog is answered while that click is still running. Sent calls and
// recorded boxes add up over a test, so a step that counts them clears them first with ForgetSent
// or FBoxes.clear.
class DCSummPage : public DCSummPageTest {
protected:
    // Keeps the list calls in the order they were sent since the last ForgetSent. The rfind with
    // position 0 is a test for the beginning of the string, so other calls sent in between don't
    // count.
    Lines ListCalls() const {
        Lines calls;
        for (const std::string& call : Sent())
            if (call.rfind("DNX DOCUMENTS BY CONTEXT", 0) == 0) calls.push_back(call);
        return calls;
    }
    // Fills the properties dialog: the title, the admission row and the attending, then OK.
    void FillProperties(int Title, int Row, int64_t Attending) {
        // The arguments are copied because the lambda runs later, when the dialog opens. It stays
        // armed for later dialogs until FProperties is set again. A Title of 0, a Row of -1 or an
        // Attending of 0 leaves that field as the dialog itself filled it.
        FProperties = [=](TfrmDCSummProperties& f) {
            if (Title > 0) {
                f.cboNewTitle->SelectByIEN(Title);
                // The handler is called by hand after the choice made in code, so that what the
                // dialog does on a new title happens here too.
                f.cboNewTitleClick();
            }
            if (Row >= 0 && Row < f.lstAdmissions->Items()->Count())
                f.lstAdmissions->SetSelected(f.lstAdmissions->Items()->Item(Row));
            if (Attending > 0) {
                // The long list is started at the attending's name before the entry is picked by
                // number, so that the entry is among those loaded.
                f.cboAttending->InitLongList("OSTROVA");
                f.cboAttending->SelectByIEN(Attending);
            }
            f.cmdOK->Click();
            // An OK that the dialog refused leaves its result at mrNone. Cancel then ends it, so a
            // refused case comes back to the caller as a cancelled dialog.
            if (f.ModalResult() == ui::mrNone) f.cmdCancel->Click();
        };
    }
    // Takes the highest number as the newest, so it has to be read before another summary is made.
    // Addenda count as well, since they are stored with kind 12 too.
    std::string NewestSummary() {
        return Query("SELECT MAX(ien) FROM document WHERE kind = 12 AND dfn = " + Patient->DFN());
    }
    // A new summary for the stay of the row, written and saved.
    std::string WriteSummary(int Title, int Row) {
        // The attending is fixed at 1211, someone other than the signed-on 1201, which is why a
        // summary signed in these tests goes on to wait for a cosignature.
        FillProperties(Title, Row, 1211);
        Page().mnuActNewClick();
        // A new summary is edited at index 0. Anything else means that none was started, and the
        // empty string lets the caller's ASSERT stop the test.
        if (Page().EditingIndex() != 0) return "";
        // The document is already on the host here, but this text is in the editor alone until
        // mnuActSaveClick, DoAutoSave or a committed patient change sends it. Tests of the
        // autosave and of a refused save depend on that.
        Page().memNewSumm->SetText("Hospital course uneventful.");
        return NewestSummary();
    }
};

TEST_F(DCSummPage, TheFirstDisplayShowsTheSavedViewWithTheUnsignedAndUncosignedGroups) {
    Show();
    // The second argument is the status asked for: 2 for the unsigned group, 3 for the uncosigned
    // group and 1 for the signed summaries of the saved view. The order is checked as well: both
    // groups come before the view's own list.
    EXPECT_EQ(ListCalls(), (Lines{"DNX DOCUMENTS BY CONTEXT(244,2,100004,0,0,0,0,D,1)",
                                  "DNX DOCUMENTS BY CONTEXT(244,3,100004,0,0,0,0,D,1)",
                                  "DNX DOCUMENTS BY CONTEXT(244,1,100004,0,0,0,0,D,1)"}));
    EXPECT_EQ(Page().lblSumms->Caption(), "All Signed Summaries") << "the saved view has no maximum";
    const Lines rows = Rows();
    ASSERT_GE(rows.size(), 4u);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "All unsigned summaries for TALLIS,MAREN"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "All uncosigned summaries for TALLIS,MAREN"), rows.end());
    // the unsigned summary is shown first
    EXPECT_EQ(Page().lstSumms->ItemID(), "4802");
    EXPECT_NE(Page().memSumm->Text().find("small bowel obstruction"), std::string::npos);
}

TEST_F(DCSummPage, EachViewHasItsLabelAndContext) {
    Show();
    struct Case { ui::TMenuItem* item; const char* label; const char* call; size_t calls; };
    // The last column is the number of list calls for the view. All Signed needs three, the two
    // groups and its own list. For Unsigned and Uncosigned the view's list is itself one of the
    // groups, so two are enough, and the view's own call is still the last.
    const Case cases[] = {
        {Page().mnuViewAll, "All Signed Summaries", "DNX DOCUMENTS BY CONTEXT(244,1,100004,0,0,0,0,D,1)", 3},
        {Page().mnuViewUnsigned, "All Unsigned Summaries for TALLIS,MAREN",
         "DNX DOCUMENTS BY CONTEXT(244,2,100004,0,0,0,0,D,1)", 2},
        {Page().mnuViewUncosigned, "All Uncosigned Summaries for TALLIS,MAREN",
         "DNX DOCUMENTS BY CONTEXT(244,3,100004,0,0,0,0,D,1)", 2},
    };
    for (const Case& c : cases) {
        // Without this the calls of the first display and of the earlier cases would be counted
        // too.
        ForgetSent();
        c.item->Click();
        EXPECT_EQ(Page().lblSumms->Caption(), c.label);
        const Lines calls = ListCalls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), c.call) << c.label;
        // the unsigned and uncosigned groups come with every view, each asked for once
        EXPECT_EQ(calls.size(), c.calls) << c.label;
    }
}

TEST_F(DCSummPage, TheTreesPopupChoosesViewsAndFoldsTheTree) {
    Show();
    // The item is taken by its position in the popup, so the caption check that follows catches a
    // changed order before the click is judged.
    ui::TMenuItem* unsigned_ = Page().popSummList->Items()->Items(1);
    EXPECT_EQ(unsigned_->Caption(), "&Unsigned Discharge Summaries");
    unsigned_->Click();
    EXPECT_EQ(Page().lblSumms->Caption(), "All Unsigned Summaries for TALLIS,MAREN");
    Page().popSummListCollapseAll->Click();
    // Folding the tree also moves the selection to the first node. The summary selected until then
    // would otherwise lie hidden in a closed branch.
    EXPECT_EQ(Page().tvSumms->Selected(), Page().tvSumms->Items()->GetFirstNode());
    EXPECT_FALSE(Page().tvSumms->Items()->GetFirstNode()->Expanded());
    Page().popSummListExpandAll->Click();
    EXPECT_TRUE(Page().tvSumms->Items()->GetFirstNode()->Expanded());
}

TEST_F(DCSummPage, TheTextPopupCopiesASelectionAndPastesOnlyWhileWriting) {
    Show();
    Page().memSumm->SetSelStart(0);
    Page().memSumm->SetSelLength(10);
    Page().popSummMemo->SetPopupComponent(Page().memSumm);
    // The popup isn't really opened. Its handler is called directly, after the popup component is
    // set, because it decides from that component which items are enabled.
    Page().popSummMemo->OnPopup(Page().popSummMemo);
    EXPECT_TRUE(Page().popSummMemoCopy->Enabled());
    EXPECT_FALSE(Page().popSummMemoCut->Enabled()) << "the summary shown is read-only";
    EXPECT_FALSE(Page().popSummMemoPaste->Enabled());
    EXPECT_FALSE(Page().popSummMemoReformat->Enabled());
    Page().memSumm->SetFocus();
    Page().popSummMemoCopy->Click();
    EXPECT_EQ(ui::Clipboard()->AsText(), Page().memSumm->SelText());
}

TEST_F(DCSummPage, ASavedContextWithAStatusOutsideOneToFiveLoadsAllSigned) {
    // The canned answer has to be in place before Show, as the first display reads the saved view.
    // Its third piece between semicolons is the status, here 9, and the page falls back to status
    // 1.
    SessionTest::Answer("QBWDNX GET DCSUMM CONTEXT", {";;9;;0;0;R;0;0;;;"});
    Show();
    EXPECT_EQ(Page().lblSumms->Caption(), "All Signed Summaries");
    EXPECT_EQ(Page().CurrentContext().Status, "1");
}

TEST_F(DCSummPage, TheDateColumnSortsByTheHiddenDate) {
    SelectPatient("100002");
    Show();
    ui::TTreeNode* group = nullptr;
    // Steps from sibling to sibling along the top rows alone. The row whose first piece is 1 heads
    // the signed summaries, and selecting such a group row brings up the list view.
    for (ui::TTreeNode* n = Page().tvSumms->Items()->GetFirstNode(); n; n = n->getNextSibling())
        if (Piece(static_cast<TQBTreeNode*>(n)->StringData(), '^', 1) == "1") group = n;
    ASSERT_NE(group, nullptr);
    Page().tvSumms->SetSelected(group);
    ASSERT_TRUE(Page().lvSumms->Visible());
    auto order = [this] {
        Lines iens;
        // Subitem 5 holds the document number, so the order can be compared by number instead of
        // by the dates shown.
        for (int i = 0; i < Page().lvSumms->Items()->Count(); ++i)
            iens.push_back((*Page().lvSumms->Items()->Item(i)->SubItems())[5]);
        return iens;
    };
    ASSERT_EQ(Page().lvSumms->Items()->Count(), 4);
    // The first click on the column sorts ascending and a second click on the same column turns it
    // round, with the column's picture following. The same four numbers come back reversed.
    Page().lvSummsColumnClick(0);
    const Lines ascending = order();
    EXPECT_EQ(ascending, (Lines{"4803", "4804", "4805", "4808"})) << "by date, the addendum last";
    EXPECT_EQ(Page().ColumnImage(0), IMG_ASCENDING);
    Page().lvSummsColumnClick(0);
    EXPECT_EQ(order(), (Lines{"4808", "4805", "4804", "4803"}));
    EXPECT_EQ(Page().ColumnImage(0), IMG_DESCENDING);
    Page().lvSummsColumnClick(1);
    EXPECT_EQ(Page().CurrentContext().SortBy, "D");
}

// Show is left out on purpose of the case: the page exists but has displayed no patient, so there
// is no summary to print and one box is the whole answer.
TEST_F(DCSummPage, PrintWithNothingSelectedSaysSo) {
    Page().RequestPrint();
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Caption, "No Summary Selected");
    EXPECT_EQ(FBoxes[0].Text, "No Discharge Summary is currently being edited");
}

// Follows one summary through its states: written at editing index 0, UNSIGNED after the save with
// the index back at -1, and UNCOSIGNED after the signature. It is in Changes from the start and
// leaves when the user has signed, although the attending's signature is still due.
TEST_F(DCSummPage, ANewSummaryIsWrittenSavedAndSignedNow) {
    Show();
    const std::string before = NewestSummary();
    const std::string ien = WriteSummary(2004, 2);  // the pneumonia stay, whose summary is completed
    ASSERT_FALSE(ien.empty()) << "no summary being written";
    ASSERT_NE(ien, before);
    EXPECT_TRUE(Page().pnlWrite->Visible());
    EXPECT_TRUE(Changes->Exist(CH_SUM, ien));
    // the row's stay, even though it has a completed summary
    EXPECT_EQ(Query("SELECT admission_ien FROM document WHERE ien = " + ien), "8801");
    EXPECT_EQ(Query("SELECT attending_ien || ' ' || cosigner_ien FROM document WHERE ien = " + ien), "1211 1211");

    Page().mnuActSaveClick();
    EXPECT_EQ(Page().EditingIndex(), -1);
    EXPECT_EQ(Query("SELECT text FROM document WHERE ien = " + ien), "Hospital course uneventful.");
    EXPECT_EQ(Status(ien), "UNSIGNED");
    EXPECT_EQ(Page().lstSumms->ItemID(), ien) << "the saved summary stays selected";

    // The signature prompt opened here is filled by the fixture with FCode. An empty FCode would
    // cancel it and leave the summary unsigned.
    Page().mnuActSignClick();
    EXPECT_EQ(Status(ien), "UNCOSIGNED") << "the attending cosigns";
    EXPECT_FALSE(Changes->Exist(CH_SUM, ien));
}

// The answer decides both the status and the unsigned work. No leaves the document UNRELEASED and
// out of Changes, since there is nothing to sign yet; Yes makes it UNSIGNED and keeps it listed
// for signing.
TEST_F(DCSummPage, ADraftTitleAsksToReleaseAndNoKeepsTheDraft) {
    Show();
    struct Case { ui::TModalResult answer; const char* status; bool listed; };
    const Case cases[] = {{ui::mrNo, "UNRELEASED", false}, {ui::mrYes, "UNSIGNED", true}};
    int row = 0;
    for (const Case& c : cases) {
        // 2002 is held as a draft; each case on a stay of its own (rows 0 and 2: row 1 has an
        // unsigned summary, which the dialog offers to go on with)
        const std::string ien = WriteSummary(2002, row);
        row += 2;
        ASSERT_FALSE(ien.empty());
        AnswerBox("Release Document", c.answer);
        Page().mnuActSaveClick();
        EXPECT_TRUE(Boxed("Release Document"));
        EXPECT_EQ(Status(ien), c.status);
        EXPECT_EQ(Changes->Exist(CH_SUM, ien), c.listed) << c.status << " " << ien;
        // Boxed looks through everything recorded, so a box left from the first case would satisfy
        // the check of the second.
        FBoxes.clear();
    }
}

TEST_F(DCSummPage, ASummaryWithoutAttendingIsNotSavedButItsPropertiesAreAskedFor) {
    Show();
    FillProperties(2004, 2, 1211);
    Page().mnuActNewClick();
    ASSERT_EQ(Page().EditingIndex(), 0);
    const std::string ien = NewestSummary();
    Page().memNewSumm->SetText("Text.");
    // the attending is cleared on the host's record and the page's
    const_cast<TEditDCSummRec&>(Page().EditDCSumm()).Attending = 0;
    // Forgets the dialog that opened for the new summary, so that the one window recorded below is
    // the one the refused save brings up.
    FWindows.clear();
    FProperties = nullptr;  // the dialog is cancelled
    Page().mnuActSaveClick();
    EXPECT_TRUE(Boxed("Unable to save"));
    EXPECT_EQ(FWindows, (Lines{"Discharge Summary Properties"}));
    EXPECT_EQ(Page().EditingIndex(), 0) << "still being written";
    // The refused save has sent no text. The summary stays open at index 0 with the text still in
    // the editor, so nothing typed is lost.
    EXPECT_EQ(Query("SELECT text FROM document WHERE ien = " + ien), "");
}

TEST_F(DCSummPage, AnEmptySummaryIsDeletedWhenTheUserSaysSo) {
    Show();
    const std::string ien = WriteSummary(2004, 2);
    ASSERT_FALSE(ien.empty());
    Page().memNewSumm->SetText("");
    AnswerBox("Empty Note", ui::mrYes);
    Page().mnuActSaveClick();
    EXPECT_TRUE(Boxed("Empty Note"));
    // The count leaves out documents marked DELETED, so the check holds whether the host removes
    // the row or keeps it with that status.
    EXPECT_EQ(Query("SELECT COUNT(*) FROM document WHERE ien = " + ien + " AND status NOT IN ('DELETED')"), "0");
    EXPECT_FALSE(Changes->Exist(CH_SUM, ien));
}

TEST_F(DCSummPage, TheReviewSignsASummaryByItsID) {
    Show();
    const std::string ien = WriteSummary(2004, 2);
    ASSERT_FALSE(ien.empty());
    Page().mnuActSaveClick();
    // The first two calls must leave the summary as it is: one has an ID that is no document
    // number, the other has the right ID with an empty code.
    Page().SaveSignItem("x", "code");
    Page().SaveSignItem(ien, "");
    EXPECT_EQ(Status(ien), "UNSIGNED") << "no code, no signature";
    // SaveSignItem takes the code already encrypted, while the signature prompt in the fixture is
    // given it as plain text.
    Page().SaveSignItem(ien, Encrypt("signmt1"));
    EXPECT_EQ(Status(ien), "UNCOSIGNED");
}

// ---- The properties dialog's admission cases and OK checks

struct OKCase {
    // The first three fields go straight to FillProperties, so a row of -1 selects no admission
    // and an attending of 0 leaves that field unset.
    int title;
    int row;
    int64_t attending;
    const char* message;  // the "Required Information" box, "" for none
};

TEST_F(DCSummPage, ThePropertiesDialogChecksItsFieldsInOneBox) {
    // Each refused case breaks one rule, so the box text has one line after its leading line
    // break. Row 2 appears with two titles: 2004 accepts the stay that has a completed summary,
    // while 2001 refuses it, which leaves no admission selected when OK is pressed.
    const OKCase cases[] = {
        {2004, -1, 1211, "\r\nAn admission must be selected"},
        {2004, 2, 0, "\r\nAn attending must be identified."},
        // the stay's summary is completed and the title allows one: refused as the row is chosen
        {2001, 2, 1211, "\r\nAn admission must be selected"},
        {2004, 2, 1211, ""},
    };
    for (const OKCase& c : cases) {
        FBoxes.clear();
        // A fresh record for each case, so that nothing an earlier dialog wrote into it can make a
        // missing field look filled.
        TEditDCSummRec rec;
        rec.DocType = 244;
        rec.Dictator = 1201;
        rec.DictatorName = "TALLIS,MAREN";
        rec.DictDateTime = 3261201.1;
        std::string item;
        FillProperties(c.title, c.row, c.attending);
        const bool ok = ExecuteDCSummProperties(rec, item, true, false);
        // Stays empty when no such box appears, which is what the accepted case expects in its
        // message column. The same column gives the expected result: an empty message means that
        // the dialog returns true.
        std::string required;
        for (const ui::TMessageBoxRequest& box : FBoxes)
            if (box.Caption == "Required Information") required = box.Text;
        EXPECT_EQ(required, c.message) << c.title << " row " << c.row;
        EXPECT_EQ(ok, std::string(c.message).empty());
        if (c.title == 2001) {
            EXPECT_TRUE(Boxed("Unable to Edit"));
        }
        if (ok) {
            EXPECT_EQ(rec.Title, c.title);
            EXPECT_EQ(rec.Location, 11);
            // The visit string begins with the location, so for location 11 it has to start with
            // "11;". The two are checked together because the dialog fills both from the chosen
            // admission.
            EXPECT_EQ(rec.VisitStr.rfind("11;", 0), 0u) << rec.VisitStr;
            EXPECT_GT(rec.DischargeDateTime, rec.AdmitDateTime);
            // The dialog was given an attending and no cosigner. The cosigner in the record
            // follows from the attending.
            EXPECT_EQ(rec.Cosigner, 1211);
        }
    }
}

TEST_F(DCSummPage, AnAdmissionWithAnUnsignedSummaryOffersToGoOnWithIt) {
    TEditDCSummRec rec;
    rec.DocType = 244;
    rec.Dictator = 1201;
    rec.DictatorName = "TALLIS,MAREN";
    rec.DictDateTime = 3261201.1;
    std::string item;
    AnswerBox("Unsigned document in progress", ui::mrYes);
    // Row 1 is answered with Yes while it is being chosen, and the dialog then accepts OK without
    // an attending from the test, because the record now stands for the existing summary and not
    // for a new one.
    FillProperties(2004, 1, 0);  // the obstruction stay, whose summary 4802 is unsigned
    ASSERT_TRUE(ExecuteDCSummProperties(rec, item, true, false));
    EXPECT_EQ(rec.EditIEN, 4802);
    EXPECT_EQ(Piece(item, '^', 1), "4802");
    ASSERT_TRUE(rec.Lines);
    // Going on with a summary means that its text comes back in the record, here the two lines of
    // 4802.
    EXPECT_EQ(rec.Lines->size(), 2u);
    bool asked = false;
    // The match ends just before the date, so the wording and the ward are checked and the date
    // isn't.
    for (const ui::TMessageBoxRequest& box : FBoxes)
        if (box.Caption == "Unsigned document in progress")
            asked = box.Text.find("for the EMERGENCY addminsion to 4 SOUTH SURGERY on ") != std::string::npos;
    EXPECT_TRUE(asked);
}

// ---- Addenda, editing, signers and alerts

TEST_F(DCSummPage, AnAddendumToASignedSummaryIsASummaryOfItsStay) {
    Show();
    Select("4801");
    // These checks run inside the dialog, while mnuActAddendClick is still at work. The title is
    // locked and the admissions are hidden because both are taken from the summary being added to,
    // so the attending is the one field left to fill.
    FProperties = [](TfrmDCSummProperties& f) {
        EXPECT_FALSE(f.cboNewTitle->Enabled()) << "an addendum keeps its summary's title";
        EXPECT_EQ(f.lblNewTitle->Caption(), "Addendum to:");
        EXPECT_FALSE(f.pnlAdmissions->Visible());
        f.cboAttending->InitLongList("OSTROVA");
        f.cboAttending->SelectByIEN(1211);
        f.cmdOK->Click();
    };
    Page().mnuActAddendClick();
    ASSERT_EQ(Page().EditingIndex(), 0) << "no addendum being written";
    const std::string ien = NewestSummary();
    // The addendum is a document of kind 12 of its own. It points to 4801 and carries the same
    // admission, 8801, without one having been chosen in the dialog.
    EXPECT_EQ(Query("SELECT kind || ' ' || addendum_to || ' ' || admission_ien FROM document WHERE ien = " + ien),
              "12 4801 8801");
    EXPECT_EQ(Page().lblNewTitle->Caption().rfind("Addendum to", 0), 0u) << Page().lblNewTitle->Caption();
    EXPECT_TRUE(Changes->Exist(CH_SUM, ien));
    // an addendum of an addendum is refused
    Page().memNewSumm->SetText("Follow-up arranged.");
    Page().mnuActSaveClick();
    // The addendum has to be saved and then selected in the tree, because Make Addendum works on
    // the selected document.
    Select(ien);
    FBoxes.clear();
    Page().mnuActAddendClick();
    // Either box is a refusal: the page may turn the addendum down itself or show that the user
    // isn't allowed the action.
    EXPECT_TRUE(Boxed("Unable to Make Addendum") || Boxed("Insufficient Authorization"));
}

// Opening a summary for editing takes a lock on the host in the name of the signed-on user, 1201,
// and lists the summary in Changes. The text is compared in the editor and, after the save, in the
// table.
TEST_F(DCSummPage, EditingAnUnsignedSummaryLocksItAndLoadsItsText) {
    Show();
    Select("4802");
    Page().mnuActEditClick();
    ASSERT_GE(Page().EditingIndex(), 0);
    EXPECT_NE(Page().memNewSumm->Text().find("small bowel obstruction"), std::string::npos);
    EXPECT_EQ(Query("SELECT locked_by FROM document WHERE ien = 4802"), "1201");
    EXPECT_TRUE(Changes->Exist(CH_SUM, "4802"));
    EXPECT_EQ(Page().lblCosigner->Caption(), "Attending: OSTROVA,LENKA");
    Page().memNewSumm->SetText("Settled without surgery; home on day 5.");
    Page().mnuActSaveClick();
    EXPECT_EQ(Query("SELECT text FROM document WHERE ien = 4802"), "Settled without surgery; home on day 5.");
    // edited again: one top row for the summary being edited
    Select("4802");
    Page().mnuActEditClick();
    const Lines rows = Rows();
    // The row of the first round must be gone by now. If it were left behind, the second edit
    // would add another one and the count would be 2.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Summary being edited"), 1);
}

TEST_F(DCSummPage, IdentifySignersPagesTheCosignersWithTheSummaryAndMakesTheChoiceTheAttending) {
    Show();
    Select("4802");
    // Runs while the signers dialog is open. A failed ASSERT in here leaves the lambda alone; the
    // dialog is then left without an OK, and the checks on the table after the click fail in turn.
    FOther = [this](ui::TCustomForm& Form) {
        auto* signers = dynamic_cast<TfrmAddlSigners*>(&Form);
        ASSERT_NE(signers, nullptr) << Form.Caption();
        // Cleared inside the dialog, so that the last call seen is the one for the list of
        // cosigners and not one made while the dialog was opening.
        ForgetSent();
        signers->cboCosigner->InitLongList("FAIRWEATHER");
        const Lines sent = Sent();
        ASSERT_FALSE(sent.empty());
        EXPECT_NE(sent.back().find("QBWU2 COSIGNER("), std::string::npos) << sent.back();
        // the wire carries the document type before the title
        EXPECT_NE(sent.back().find(",4802,0)"), std::string::npos) << "the selected summary as document type";
        signers->cboCosigner->SelectByIEN(1212);
        signers->cmdOK->Click();
    };
    Page().mnuActIdentifyAddlSignersClick();
    // One choice in the dialog changes both columns, because the cosigner of a summary is its
    // attending.
    EXPECT_EQ(Query("SELECT attending_ien || ' ' || cosigner_ien FROM document WHERE ien = 4802"), "1212 1212");
    EXPECT_EQ(Query("SELECT COALESCE(locked_by, '') FROM document WHERE ien = 4802"), "") << "unlocked again";
}

// Uses two alerts, one that names document 4801 and one that names 0. The first replaces the tree
// with a single summary; the second has nothing to show and must leave that tree alone.
TEST_F(DCSummPage, AnAlertShowsItsSummaryAloneOrSaysItHasNone) {
    Show();
    FHost.DataStore().Execute(
        "INSERT INTO alert (xqaid, dfn, follow_up, info_only, urgency, location, message, data, created_at, removable)"
        " VALUES ('DNXADD,4801,1201;1', 100004, 901, 0, 'Moderate', '4S', 'Summary', '4801', datetime('now'), 1)",
        {});
    FHost.DataStore().Execute(
        "INSERT INTO alert_recipient (xqaid, user_ien, forwarded_by, forwarded_at, comment)"
        " VALUES ('DNXADD,4801,1201;1', 1201, NULL, NULL, '')",
        {});
    // The part after the caret is the ID of the alert and has to equal the xqaid inserted above.
    // Next then makes this alert the current one, which ProcessNotifications works on.
    Notifications->Add("100004", 901, "BRANDVOLD,TOBIAS:Discharge summary available^DNXADD,4801,1201;1");
    Notifications->Next();
    Page().ProcessNotifications();
    // The dot marks depth 1, so the tree is one heading with one summary below it, and the two
    // groups that other views bring along are absent.
    EXPECT_EQ(Rows(), (Lines{"Alerted Note", "." + NodeOf("4801")->Text()}));
    EXPECT_EQ(Page().lstSumms->ItemID(), "4801");
    EXPECT_NE(Page().memSumm->Text().find("community-acquired pneumonia"), std::string::npos);

    const Lines before = Rows();
    FBoxes.clear();
    FHost.DataStore().Execute(
        "INSERT INTO alert (xqaid, dfn, follow_up, info_only, urgency, location, message, data, created_at, removable)"
        " VALUES ('DNXADD,0,1201;1', 100004, 901, 0, 'Moderate', '4S', 'Summary', '', datetime('now'), 1)",
        {});
    FHost.DataStore().Execute(
        "INSERT INTO alert_recipient (xqaid, user_ien, forwarded_by, forwarded_at, comment)"
        " VALUES ('DNXADD,0,1201;1', 1201, NULL, NULL, '')",
        {});
    Notifications->Add("100004", 901, "BRANDVOLD,TOBIAS:Summary^DNXADD,0,1201;1");
    Notifications->Next();
    // With document 0 and no data the alert leads to one box. The rows are compared with those
    // taken before it, so a tree cleared too early would show up.
    Page().ProcessNotifications();
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Caption, "Unable to Process Alert");
    EXPECT_EQ(Rows(), before) << "the tree stays as it was";
}

TEST_F(DCSummPage, TheWrittenSummarysPastesAndAutosaveGoToTheHost) {
    Show();
    const std::string ien = WriteSummary(2004, 2);
    ASSERT_FALSE(ien.empty());
    TCopyEditMonitor* monitor = Page().NewEditMonitor->EditMonitor();
    ASSERT_NE(monitor, nullptr);
    ForgetSent();
    bool allow = false;
    // The monitor's events are called directly in place of a real paste, which shows that the page
    // has connected them and passes on the number of the summary being written.
    monitor->OnPasteToMonitor(monitor, allow);
    EXPECT_EQ(Sent(), (Lines{"QBWDNX EXCCOPY(" + ien + ")"}));
    rtl::TStringList percentages;
    // Entry 0 doesn't appear in the call: the braces hold entry 1 alone, with the document number
    // and its 42 percent.
    percentages.Add("0=1");
    percentages.Add("1=" + ien + "^42");
    ForgetSent();
    monitor->RecalculatePercentage(monitor, &percentages);
    const Lines sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().rfind("QBWDNX SVPERC({1=" + ien + "^42}", 0), 0u) << sent.back();
    // the autosave sends the text unclean; a change is needed for it to send anything
    ForgetSent();
    // The text set by WriteSummary counts as a change, so the first tick sends it and the host
    // marks it unclean. The second tick finds no change and must send no call at all.
    Page().DoAutoSave(1);
    EXPECT_NE(Query("SELECT text FROM document WHERE ien = " + ien), "") << "the typed text is autosaved";
    EXPECT_EQ(Query("SELECT unclean FROM document WHERE ien = " + ien), "1");
    ForgetSent();
    Page().DoAutoSave(1);
    EXPECT_TRUE(Sent().empty()) << "nothing changed since";
}

// Compares the page before and during writing: the encounter button and the template drawers
// appear, and the button for a new summary gives way until the writing is over.
TEST_F(DCSummPage, TheSummaryBeingWrittenShowsItsEncounterAndTheEncounterButton) {
    Show();
    EXPECT_FALSE(Page().cmdPCE->Visible());
    ASSERT_FALSE(WriteSummary(2004, 2).empty());
    EXPECT_TRUE(Page().cmdPCE->Visible());
    EXPECT_FALSE(Page().cmdNewSumm->Visible());
    EXPECT_TRUE(Page().pnlDrawers->Visible());
}

// This title follows another path on saving than 2004 does. The document goes to UNVERIFIED
// instead of UNSIGNED, so there is nothing for the author to sign: it leaves Changes, and its lock
// is released with the save.
TEST_F(DCSummPage, AVerifiedTitleGoesToTheAdmissionsOfficeAndLeavesTheUnsignedWork) {
    Show();
    const std::string ien = WriteSummary(2003, 2);
    ASSERT_FALSE(ien.empty());
    Page().mnuActSaveClick();
    EXPECT_FALSE(Boxed("Release Document")) << "no draft title";
    EXPECT_EQ(Status(ien), "UNVERIFIED");
    EXPECT_FALSE(Changes->Exist(CH_SUM, ien));
    EXPECT_EQ(Query("SELECT COALESCE(locked_by, '') FROM document WHERE ien = " + ien), "");
}

TEST_F(DCSummPage, TheReviewRefusesAnEmptySummaryAndAsksAboutPossiblyMissingText) {
    Show();
    struct Case { const char* text; int unclean; ui::TModalResult answer; const char* box; const char* status; };
    // An empty text is refused whatever the button, so its answer is plain OK. With text and the
    // unclean mark set, the user decides: No leaves the status as it was, and Yes lets the same
    // call go on and sign.
    const Case cases[] = {
        {"", 0, ui::mrOk, "Empty Note", "UNSIGNED"},
        {"Some text.", 1, ui::mrNo, "Possible Missing Text", "UNSIGNED"},
        {"Some text.", 1, ui::mrYes, "Possible Missing Text", "UNCOSIGNED"},
    };
    for (const Case& c : cases) {
        FBoxes.clear();
        // Writes the row directly for each case. Text, mark and status are all set again, so no
        // case depends on what the one before it did to 4802.
        FHost.DataStore().Execute("UPDATE document SET text = ?1, unclean = ?2, status = 'UNSIGNED', cosigner_ien = 1211"
                                  " WHERE ien = 4802",
                                  {std::string(c.text), std::int64_t{c.unclean}});
        AnswerBox(c.box, c.answer);
        Page().SaveSignItem("4802", Encrypt("signmt1"));
        EXPECT_TRUE(Boxed(c.box)) << c.box;
        EXPECT_EQ(Status("4802"), c.status) << c.box << " answered " << c.answer;
    }
}

TEST_F(DCSummPage, ACommittedPatientChangeSavesTextSilentlyAndDeletesOnlyAnEmptySummary) {
    Show();
    struct Case { const char* text; bool kept; };
    // Three spaces count as no text. That summary is deleted, while the one with words is kept and
    // saved.
    const Case cases[] = {{"Discharged home.", true}, {"   ", false}};
    int row = 0;
    for (const Case& c : cases) {
        // a draft title: the silent save asks no release question and keeps the draft
        const std::string ien = WriteSummary(2002, row);
        row += 2;
        ASSERT_FALSE(ien.empty());
        Page().memNewSumm->SetText(c.text);
        FBoxes.clear();
        // The string works in both directions. COMMIT on the way in says that the change is
        // certain, so the page finishes its work and agrees instead of asking.
        std::string why = "COMMIT";
        EXPECT_TRUE(Page().AllowContextChange(why));
        // The message is evaluated when the check fails, and then there is a first box to name.
        // With an empty list the front call isn't reached.
        EXPECT_TRUE(FBoxes.empty()) << FBoxes.front().Caption;
        EXPECT_EQ(Query("SELECT COUNT(*) FROM document WHERE ien = " + ien), c.kept ? "1" : "0") << c.text;
        if (c.kept) {
            EXPECT_EQ(Query("SELECT text FROM document WHERE ien = " + ien), c.text);
            EXPECT_EQ(Status(ien), "UNRELEASED");
        }
        EXPECT_EQ(Page().EditingIndex(), -1);
    }
}

// Boilerplate arrives with the title and doesn't count as typing, so SummChanged stays false. On a
// change of title the page asks before it clears the old text, since the user may have worked with
// it.
TEST_F(DCSummPage, ANewSummaryGetsItsTitlesBoilerplateAndAChangedTitleOffersToClearIt) {
    SelectPatient("100002");
    Show();
    FillProperties(2001, 2, 1211);  // the chest pain stay has no DISCHARGE SUMMARY yet
    Page().mnuActNewClick();
    ASSERT_EQ(Page().EditingIndex(), 0);
    EXPECT_EQ(Page().memNewSumm->Lines()->Strings(0), "Admission diagnosis:");
    EXPECT_FALSE(Page().SummChanged()) << "the boilerplate is no change of the user's";
    // the interim title has no boilerplate: a change to it offers to clear the old one
    FillProperties(2004, -1, 1211);
    AnswerBox("Clear Previous Boilerplate Text", ui::mrYes);
    Page().cmdChangeClick(Page().cmdChange);
    EXPECT_TRUE(Boxed("Clear Previous Boilerplate Text"));
    EXPECT_EQ(Page().EditDCSumm().Title, 2004);
    EXPECT_EQ(Page().memNewSumm->Text(), "");
    FBoxes.clear();
    Page().mnuActLoadBoiler->Click();
    // The title is now 2004, and asking for its boilerplate by hand ends in a box instead of
    // changing the text silently.
    EXPECT_TRUE(Boxed("Load Boilerplate Text"));
}

TEST_F(DCSummPage, Screenshots) {
    SelectPatient("100002");
    Show();
    ui::TTreeNode* group = nullptr;
    for (ui::TTreeNode* n = Page().tvSumms->Items()->GetFirstNode(); n; n = n->getNextSibling())
        if (Piece(static_cast<TQBTreeNode*>(n)->StringData(), '^', 1) == "1") group = n;
    ASSERT_NE(group, nullptr);
    Page().tvSumms->SetSelected(group);
    // The pictures go to the directory the test is run from and stay there afterwards, to be
    // looked at. The test itself checks that saving worked and that each file is larger than 2000
    // bytes.
    const std::string listFile = (std::filesystem::current_path() / "dcsumm-list.png").string();
    EXPECT_TRUE(ui::test::SaveScreenshot(&Page(), listFile));
    EXPECT_GT(std::filesystem::file_size(listFile), 2000u);
    // The same page is shown again for another patient, so the writing view is drawn on a page
    // that has already been in use.
    SelectPatient("100004");
    Show();
    ASSERT_FALSE(WriteSummary(2004, 2).empty());
    const std::string writeFile = (std::filesystem::current_path() / "dcsumm-writing.png").string();
    EXPECT_TRUE(ui::test::SaveScreenshot(&Page(), writeFile));
    EXPECT_GT(std::filesystem::file_size(writeFile), 2000u);
}

TEST_F(DCSummPage, TheTextPopupFindsInTheSummaryShownAndChangesOnlyTheOneBeingWritten) {
    Show();
    TfrmDCSumm& p = Page();
    // Does what a right click on the given memo would do: it names the memo as the popup's
    // component and then lets the popup handler set the items.
    auto open = [&p](ui::TCustomEdit* On) {
        p.popSummMemo->SetPopupComponent(On);
        p.popSummMemo->OnPopup(p.popSummMemo);
    };
    const std::string shown = p.memSumm->Text();
    const size_t at = shown.find("small bowel obstruction");
    ASSERT_NE(at, std::string::npos);
    p.memSumm->SetSelStart(static_cast<int>(at));
    // 11 characters from the place found are "small bowel", five letters, a space and five
    // letters. The template editor has to receive exactly this selection.
    p.memSumm->SetSelLength(11);
    open(p.memSumm);
    EXPECT_TRUE(p.popSummMemoFind->Enabled());
    EXPECT_EQ(p.popSummMemoTemplate->Enabled(), p.GetDrawers()->CanEditTemplates());
    ASSERT_TRUE(p.popSummMemoTemplate->Enabled()) << "the physician edits her own templates";
    for (ui::TMenuItem* item : {p.popSummMemoSpell, p.popSummMemoGrammar, p.popSummMemoReformat, p.popSummMemoReplace,
                                p.popSummMemoPreview, p.popSummMemoInsTemplate})
        EXPECT_FALSE(item->Enabled()) << item->Caption() << ": the summary shown is not changed";

    // the selection becomes the boilerplate of a new template
    std::string boilerplate;
    // Reads the editor's text and cancels, so no template is stored. The lambda holds references
    // to locals of this test, and it is taken away again after the click.
    FOther = [&](ui::TCustomForm& Form) {
        if (auto* editor = dynamic_cast<TfrmTemplateEditor*>(&Form)) {
            boilerplate = editor->reBoil->Text();
            editor->btnCancel->Click();
        }
    };
    p.popSummMemoTemplate->Click();
    EXPECT_EQ(boilerplate, "small bowel");
    FOther = nullptr;

    // find searches the summary shown from its top, the dialog beside the tree
    p.popSummMemoFind->Click();
    ASSERT_TRUE(p.dlgFindText->Showing());
    // The selection made for the template isn't carried into the dialog; the search text starts
    // empty.
    EXPECT_EQ(p.dlgFindText->FindText(), "");
    EXPECT_TRUE(p.dlgFindText->Options() & ui::frHideUpDown);
    p.dlgFindText->SetFindText("obstruction");
    p.dlgFindText->FindNext();
    EXPECT_EQ(p.memSumm->SelText(), "obstruction");
    // leaving the view closes it
    p.SetViewContext(p.CurrentContext());
    EXPECT_FALSE(p.dlgFindText->Showing());

    // while writing: replace, reformat and the checks act on the editor
    ASSERT_FALSE(WriteSummary(2004, 2).empty());
    p.memNewSumm->SetText("BP high. Recheck BP in a week.");
    open(p.memNewSumm);
    for (ui::TMenuItem* item : {p.popSummMemoSpell, p.popSummMemoGrammar, p.popSummMemoReformat, p.popSummMemoReplace})
        EXPECT_TRUE(item->Enabled()) << item->Caption();
    EXPECT_FALSE(p.popSummMemoInsTemplate->Enabled()) << "no template chosen in the drawer";
    p.popSummMemoReplace->Click();
    ASSERT_TRUE(p.dlgReplaceText->Showing());
    p.dlgReplaceText->SetFindText("BP");
    p.dlgReplaceText->SetReplaceText("blood pressure");
    // Both places have to change in one step: "BP" occurs once in each of the two sentences.
    p.dlgReplaceText->ReplaceAll();
    EXPECT_EQ(p.memNewSumm->Text(), "blood pressure high. Recheck blood pressure in a week.");
    p.dlgReplaceText->CloseDialog();
}

TEST_F(DCSummPage, TheOptionsMenuOpensTheTemplateEditorsByTheUsersRights) {
    Show();
    TfrmDCSumm& p = Page();
    // The handler that runs as the menu opens sets the items. They are compared with the user's
    // rights as the program reports them, so the test follows those rights instead of fixing a
    // value for each item.
    p.OptionsMenuOpened();
    EXPECT_EQ(p.mnuEditTemplates->Enabled(), p.GetDrawers()->CanEditTemplates());
    EXPECT_EQ(p.mnuNewTemplate->Enabled(), p.GetDrawers()->CanEditTemplates());
    EXPECT_EQ(p.mnuEditSharedTemplates->Enabled(), p.GetDrawers()->CanEditShared());
    EXPECT_EQ(p.mnuEditDialgFields->Enabled(), CanEditTemplateFields());
    ASSERT_TRUE(p.mnuNewTemplate->Enabled());
    FOther = [](ui::TCustomForm& Form) {
        // The editor is cancelled, so the click on New Template leaves no template behind. That it
        // opened is seen from the window captions.
        if (auto* editor = dynamic_cast<TfrmTemplateEditor*>(&Form)) editor->btnCancel->Click();
    };
    p.mnuNewTemplate->Click();
    EXPECT_NE(std::find(FWindows.begin(), FWindows.end(), "Template Editor"), FWindows.end());
}

// Two things protect the editor's width: starting to write shrinks the left pane where needed, and
// the splitter's OnCanResize limits a drag. Both use EditorMinWidth, which is more than the width
// of 79 X in the editor's font.
TEST_F(DCSummPage, WhileWritingTheTreeGivesWayToTheEditorsEightyColumns) {
    Show();
    TfrmDCSumm& p = Page();
    const int least = p.EditorMinWidth();
    EXPECT_GT(least, TextWidthByFont(p.memNewSumm->Font(), std::string(79, 'X')));
    int size = 600;
    bool accept = true;
    // reading: the splitter goes where it is dragged
    p.sptHorz->OnCanResize(p.sptHorz, size, accept);
    EXPECT_EQ(size, 600);
    // Makes the page 40 pixels too narrow for the left pane, the splitter and the least editor
    // width together, so that writing can't begin without the left pane giving way.
    p.SetBounds(0, 0, p.pnlLeft->Width() + p.sptHorz->Width() + least - 40, 600);
    ASSERT_FALSE(WriteSummary(2004, 2).empty());
    EXPECT_GE(p.pnlRight->Width(), least) << "the left pane takes only the rest";
    size = 600;
    p.sptHorz->OnCanResize(p.sptHorz, size, accept);
    // The left pane may have what remains after the splitter and the editor's least width, but no
    // less than the splitter's own minimum, which wins on a very narrow page.
    EXPECT_EQ(size, std::max(p.sptHorz->MinSize(), p.ClientWidth() - p.sptHorz->Width() - least));
    // a wider page leaves a narrow drag alone
    p.SetBounds(0, 0, 1400, 600);
    size = 200;
    p.sptHorz->OnCanResize(p.sptHorz, size, accept);
    // The limit is an upper bound. On a page 1400 wide, 200 lies below it and is returned
    // unchanged.
    EXPECT_EQ(size, 200);
}

TEST_F(DCSummPage, ShiftOrCtrlTabAndEscapeLeaveTheEditorAndPlainTabIsTyped) {
    Show();
    TfrmDCSumm& p = Page();
    ASSERT_FALSE(WriteSummary(2004, 2).empty());
    p.memNewSumm->SetText("");
    // Each key comes with the character it would type. The focus must move and the character must
    // not reach the text, so both are checked.
    const struct { ui::Word Key; ui::TShiftState Shift; const char* Text; } keys[] = {
        {ui::VK_TAB, ui::ssShift, "\t"}, {ui::VK_TAB, ui::ssCtrl, "\t"}, {ui::VK_ESCAPE, 0, "\x1b"}};
    for (const auto& k : keys) {
        // The key before has moved the focus away, so the editor needs it back, and the ASSERT
        // makes sure that the next key starts from there.
        p.memNewSumm->SetFocus();
        ASSERT_TRUE(p.memNewSumm->Focused());
        ui::test::KeyDown(p.memNewSumm, k.Key, k.Shift, k.Text);
        EXPECT_FALSE(p.memNewSumm->Focused()) << k.Key << "/" << k.Shift;
    }
    EXPECT_EQ(p.memNewSumm->Text(), "");
    p.memNewSumm->SetFocus();
    ui::test::KeyDown(p.memNewSumm, ui::VK_TAB, 0, "\t");
    EXPECT_EQ(p.memNewSumm->Text(), "\t") << "a plain Tab is typed";
}

// Checks both pairs of splitter and paste panel, one for reading and one for writing. Each
// splitter belongs to the pane of its panel and follows it in being shown and hidden.
TEST_F(DCSummPage, TheSplitterAboveEachPastePanelShowsWithIt) {
    Show();
    TfrmDCSumm& p = Page();
    Select("4802");
    EXPECT_FALSE(p.spReadDetails->Visible()) << "no pastes shown";
    p.ReadOnlyMonitor->ShowInfoPanel(true);
    EXPECT_TRUE(p.spReadDetails->Visible());
    EXPECT_EQ(p.spReadDetails->Parent(), p.pnlRead);
    // Positions grow downwards, so the lower edge of the splitter at or before the top of the
    // panel means that it lies above it.
    EXPECT_LE(p.spReadDetails->Top() + p.spReadDetails->Height(), p.ReadOnlyMonitor->Top()) << "above the panel";
    p.ReadOnlyMonitor->ShowInfoPanel(false);
    EXPECT_FALSE(p.spReadDetails->Visible());
    // the editor's panel has its own
    ASSERT_FALSE(WriteSummary(2004, 2).empty());
    EXPECT_FALSE(p.spEditDetails->Visible());
    p.NewEditMonitor->ShowInfoPanel(true);
    EXPECT_TRUE(p.spEditDetails->Visible());
    EXPECT_EQ(p.spEditDetails->Parent(), p.pnlWrite);
    EXPECT_LE(p.spEditDetails->Top() + p.spEditDetails->Height(), p.NewEditMonitor->Top());
    p.NewEditMonitor->ShowInfoPanel(false);
    EXPECT_FALSE(p.spEditDetails->Visible());
    // a patient change leaves both monitors without a summary
    p.ClearPtData();
    // -1 stands for no document, so a paste after the change of patient can't be counted for the
    // summary of the patient before.
    EXPECT_EQ(p.ReadOnlyMonitor->EditMonitor()->ItemIEN(), -1);
    EXPECT_EQ(p.NewEditMonitor->EditMonitor()->ItemIEN(), -1);
}

// The main window in a patient change driven from outside, which only asks what would be lost.
class TOutsideChangeFrame : public IChartFrame {
public:
    int ChangeSource() const override { return 0; }
    void SelectTabOfPage(int) override {}
    bool Enabled() const override { return true; }
    bool Visible() const override { return true; }
    // Together with a reason other than COMMIT, this makes AllowContextChange answer false and put
    // into the reason what the change would cost.
    bool CCOWDrivenChange() const override { return true; }
};

TEST_F(DCSummPage, AnOutsideChangeNamesTheTemplateTheSummaryAndTheEncounterInProgress) {
    Show();
    TfrmDCSumm& p = Page();
    ASSERT_FALSE(WriteSummary(2004, 2).empty());
    TOutsideChangeFrame frame;
    IChartFrame* previous = ChartFrame();
    SetChartFrame(&frame);
    // Puts the previous frame back at the end of the test, even when an ASSERT leaves it early. It
    // is declared after frame and so runs before frame is destroyed, which keeps the global
    // pointer from being left on a dead object.
    rtl::TScopeExit restore([previous] { SetChartFrame(previous); });
    // Open makes the dialog that lies over the page in that case, or returns nullptr when there is
    // none. Why is the text that the page is expected to give.
    struct Case { const char* Name; std::function<ui::TCustomForm*()> Open; const char* Text; const char* Why; };
    // The dialogs are owned out here because Open returns a bare pointer, and the form has to live
    // until its round of the loop is over.
    std::unique_ptr<TfrmTemplateDialog> templ;
    std::unique_ptr<TfrmEncounterFrame> encounter;
    const Case cases[] = {
        {"a summary with text", [] { return nullptr; }, "Hospital course uneventful.",
         "A discharge summary in progress will be saved as unsigned.  "},
        {"an empty summary", [] { return nullptr; }, " \r\n",
         "An empty discharge summary in progress will be deleted.  "},
        {"a template over the summary",
         [&]() -> ui::TCustomForm* {
             templ = rtl::CreateUnique<TfrmTemplateDialog>(nullptr);
             return templ.get();
         },
         "text", "A template in progress will be aborted.  A discharge summary in progress will be saved as unsigned.  "},
        {"the encounter dialog",
         [&]() -> ui::TCustomForm* {
             encounter = rtl::CreateUnique<TfrmEncounterFrame>(nullptr);
             return encounter.get();
         },
         "text", "A discharge summary in progress will be saved as unsigned.  "
                 "Encounter information being edited will not be saved"},
    };
    for (const Case& c : cases) {
        p.memNewSumm->SetText(c.Text);
        if (ui::TCustomForm* form = c.Open()) {
            form->Show();
            // Tells the screen that the window is in front. The page finds the template or
            // encounter dialog as the active form, so without this it would see none.
            ui::test::ReportWindowActivated(form);
            ASSERT_EQ(ui::Screen->ActiveForm(), form) << c.Name;
        }
        // Starts with a text of its own to show how the reason is built: the summary and the
        // encounter are added to it, while the template overwrites it.
        std::string why = "an earlier reason. ";
        EXPECT_FALSE(p.AllowContextChange(why)) << c.Name;
        if (std::string(c.Name).find("template") == std::string::npos)
            EXPECT_EQ(why, std::string("an earlier reason. ") + c.Why) << c.Name;
        else
            EXPECT_EQ(why, c.Why) << c.Name << ": the template's reason replaces the others";
        // The question may be answered with a no elsewhere, so asking must leave the summary open
        // for editing and its dialog on the screen.
        EXPECT_EQ(p.EditingIndex(), 0) << c.Name << ": asking saves nothing";
        if (templ) templ->Hide();
        if (encounter) {
            EXPECT_TRUE(encounter->Visible()) << "asking leaves the dialog open";
        }
        if (encounter) encounter->Hide();
        templ.reset();
        encounter.reset();
    }
}

// COMMIT is the second half of an outside change: what was only named when asked is now carried
// out. The template dialog gets mrCancel, the encounter dialog is cancelled and hidden, and the
// summary is saved without a box.
TEST_F(DCSummPage, ACommitCancelsTheTemplateAndEncounterDialogsAndSavesTheSummaryQuietly) {
    Show();
    TfrmDCSumm& p = Page();
    const std::string ien = WriteSummary(2004, 2);
    ASSERT_FALSE(ien.empty());
    auto templ = rtl::CreateUnique<TfrmTemplateDialog>(nullptr);
    templ->Show();
    ui::test::ReportWindowActivated(templ.get());
    ASSERT_EQ(ui::Screen->ActiveForm(), templ.get());
    FBoxes.clear();
    std::string why = "COMMIT";
    EXPECT_TRUE(p.AllowContextChange(why));
    EXPECT_EQ(templ->ModalResult(), ui::mrCancel);
    EXPECT_EQ(p.EditingIndex(), -1);
    EXPECT_EQ(Query("SELECT text FROM document WHERE ien = " + ien), "Hospital course uneventful.");
    EXPECT_TRUE(FBoxes.empty()) << "the commit asks nothing, not even the release question";
    // Hidden so that the encounter dialog can become the active form for the next part.
    templ->Hide();

    auto encounter = rtl::CreateUnique<TfrmEncounterFrame>(nullptr);
    encounter->Show();
    ui::test::ReportWindowActivated(encounter.get());
    ASSERT_EQ(ui::Screen->ActiveForm(), encounter.get());
    // The first call wrote to the same string or may have, so it is set to COMMIT again before the
    // second.
    why = "COMMIT";
    EXPECT_TRUE(p.AllowContextChange(why));
    EXPECT_TRUE(encounter->Cancel());
    EXPECT_FALSE(encounter->Abort()) << "cancelled, not aborted";
    EXPECT_FALSE(encounter->Visible());
    // the user's own change closes neither
    encounter->SetCancel(false);
    encounter->Show();
    ui::test::ReportWindowActivated(encounter.get());
    // An empty reason stands for the user's own change. The summary is already saved, so the open
    // encounter dialog is the one thing this call could touch, and it stays.
    why.clear();
    EXPECT_TRUE(p.AllowContextChange(why));
    EXPECT_TRUE(encounter->Visible());
    encounter->Hide();
}

TEST_F(DCSummPage, TheAuthorViewListsThatAuthorsSignedSummariesAndCancelKeepsTheView) {
    SelectPatient("100002");
    Show();
    TfrmDCSumm& p = Page();
    // Begins from a known view, so that the label and status after the cancelled dialog have
    // something definite to be compared with.
    p.mnuViewAll->Click();
    const std::string before = p.lblSumms->Caption();
    ForgetSent();
    // The cast to a reference throws if another window opens, which fails the test instead of
    // leaving the wrong dialog unanswered.
    FOther = [](ui::TCustomForm& Form) { dynamic_cast<TfrmNotesByAuthor&>(Form).cmdCancel->Click(); };
    p.mnuViewByAuthor->Click();
    EXPECT_TRUE(ListCalls().empty()) << "a cancelled dialog loads nothing";
    EXPECT_EQ(p.lblSumms->Caption(), before);
    EXPECT_EQ(p.CurrentContext().Status, "1");

    FOther = [](ui::TCustomForm& Form) {
        auto& f = dynamic_cast<TfrmNotesByAuthor&>(Form);
        f.cboAuthor->InitLongList("FAIRWEATHER");
        f.cboAuthor->SelectByIEN(1212);
        // Sort item 0 is ascending. It comes back as TreeAscending in the context and as A in the
        // call, where the other views send D.
        f.radSort->SetItemIndex(0);
        f.cmdOK->Click();
    };
    p.mnuViewByAuthor->Click();
    EXPECT_EQ(p.CurrentContext().Status, "4");
    EXPECT_EQ(p.CurrentContext().Author, 1212);
    EXPECT_TRUE(p.CurrentContext().TreeAscending);
    EXPECT_EQ(p.lblSumms->Caption(), "All Signed Summaries for FAIRWEATHER,CALLUM");
    EXPECT_EQ(p.tvSumms->Caption(), p.lblSumms->Caption());
    ASSERT_FALSE(ListCalls().empty());
    // Status 4 is the author's view, and the author's number 1212 is the sixth argument, which is
    // 0 in the other views.
    EXPECT_EQ(ListCalls().back(), "DNX DOCUMENTS BY CONTEXT(244,4,100002,0,0,1212,0,A,1)");
    EXPECT_NE(NodeOf("4805"), nullptr) << "his summary";
    EXPECT_EQ(NodeOf("4803"), nullptr) << "the physician's signed summary is not his";
    EXPECT_NE(NodeOf("4806"), nullptr) << "the unsigned group comes with every view";
}

TEST_F(DCSummPage, TheDateRangeViewListsTheSignedSummariesOfTheRange) {
    SelectPatient("100002");
    Show();
    TfrmDCSumm& p = Page();
    ForgetSent();
    FOther = [](ui::TCustomForm& Form) {
        auto& f = dynamic_cast<TfrmNotesByDate&>(Form);
        // Both dates count back from today, as the demo stays do, so the range keeps its meaning
        // on whatever day the test runs. A discharge 84 days ago lies between 100 and 20; one 290
        // days ago doesn't.
        f.calBeginDate->SetText("T-100");
        f.calEndDate->SetText("T-20");
        f.cmdOK->Click();
    };
    p.mnuViewByDate->Click();
    EXPECT_EQ(p.CurrentContext().Status, "5");
    EXPECT_GT(p.CurrentContext().WQBeginDate, 0);
    EXPECT_GT(p.CurrentContext().WQEndDate, p.CurrentContext().WQBeginDate);
    EXPECT_EQ(p.lblSumms->Caption(), "All Signed Summaries  from T-100 to T-20");
    ASSERT_FALSE(ListCalls().empty());
    const std::string call = ListCalls().back();
    EXPECT_EQ(call.rfind("DNX DOCUMENTS BY CONTEXT(244,5,100002,", 0), 0u) << call;
    // Cut at commas, the first piece is the call's name with 244, the second the status and the
    // third the patient, so the begin date is the fourth.
    EXPECT_EQ(Piece(call, ',', 4), rtl::FloatToStr(p.CurrentContext().WQBeginDate)) << call;
    EXPECT_NE(NodeOf("4805"), nullptr) << "discharged 84 days ago";
    EXPECT_EQ(NodeOf("4803"), nullptr) << "discharged 290 days ago";
    // a range that ends before it begins is refused and the view stays
    FBoxes.clear();
    FOther = [](ui::TCustomForm& Form) {
        auto& f = dynamic_cast<TfrmNotesByDate&>(Form);
        f.calBeginDate->SetText("T-20");
        f.calEndDate->SetText("T-100");
        f.cmdOK->Click();
        // The refused OK leaves the dialog open, and Cancel is what ends it. The page then keeps
        // the range it had.
        f.cmdCancel->Click();
    };
    p.mnuViewByDate->Click();
    EXPECT_TRUE(Boxed("Error in Date Range"));
    EXPECT_EQ(p.lblSumms->Caption(), "All Signed Summaries  from T-100 to T-20");
}

TEST_F(DCSummPage, TheCustomViewTakesTheDialogsStatusAndMaximum) {
    SelectPatient("100002");
    Show();
    TfrmDCSumm& p = Page();
    ForgetSent();
    FOther = [](ui::TCustomForm& Form) {
        auto& f = dynamic_cast<TfrmDNXView&>(Form);
        f.lstStatus->SelectByID("1");
        // The choice by ID is made in code, so the handler that takes it over is called by hand
        // before the maximum is entered.
        f.lstStatusSelect(f.lstStatus);
        f.edMaxDocs->SetText("2");
        f.cmdOK->Click();
    };
    p.mnuViewCustom->Click();
    EXPECT_EQ(FWindows.back(), "List Selected Documents");
    EXPECT_EQ(p.CurrentContext().Status, "1");
    EXPECT_EQ(p.CurrentContext().MaxDocs, 2);
    EXPECT_EQ(p.lblSumms->Caption(), "Last 2 Signed Summaries");
    ASSERT_FALSE(ListCalls().empty());
    // Counted in the same way by commas, the seventh piece is the maximum, 2 here and 0 for a view
    // without one.
    EXPECT_EQ(Piece(ListCalls().back(), ',', 7), "2") << ListCalls().back();
    // a custom view cancelled changes nothing
    const size_t calls = ListCalls().size();
    FOther = [](ui::TCustomForm& Form) { dynamic_cast<TfrmDNXView&>(Form).cmdCancel->Click(); };
    p.mnuViewCustom->Click();
    // The sent calls aren't cleared in this part. An equal count before and after shows that the
    // cancelled dialog asked for no list.
    EXPECT_EQ(ListCalls().size(), calls);
    EXPECT_EQ(p.lblSumms->Caption(), "Last 2 Signed Summaries");
}

// Goes through the two questions in turn. Without a maximum the warning comes first, and No leads
// to the custom view without a confirmation. With a maximum the warning is skipped and the
// confirmation alone decides whether the stored text changes.
TEST_F(DCSummPage, SaveAsDefaultWarnsWithoutAMaximumAndStoresTheViewWhenConfirmed) {
    Show();
    TfrmDCSumm& p = Page();
    const std::string stored = Query("SELECT dcsumm_view FROM doc_preference WHERE user_ien = 1201");
    ASSERT_EQ(p.CurrentContext().MaxDocs, 0) << "the demo's saved view has no maximum";
    // No to the warning opens the custom view instead, and nothing is stored
    AnswerBox("Warning", ui::mrNo);
    FOther = [](ui::TCustomForm& Form) { dynamic_cast<TfrmDNXView&>(Form).cmdCancel->Click(); };
    p.mnuViewSaveAsDefault->Click();
    EXPECT_TRUE(Boxed("Warning"));
    EXPECT_FALSE(Boxed("Confirmation"));
    EXPECT_EQ(FWindows.back(), "List Selected Documents");
    EXPECT_EQ(Query("SELECT dcsumm_view FROM doc_preference WHERE user_ien = 1201"), stored);

    // with a maximum only the confirmation is asked; No stores nothing
    FOther = [](ui::TCustomForm& Form) {
        auto& f = dynamic_cast<TfrmDNXView&>(Form);
        f.lstStatus->SelectByID("1");
        f.lstStatusSelect(f.lstStatus);
        f.edMaxDocs->SetText("5");
        f.cmdOK->Click();
    };
    p.mnuViewCustom->Click();
    ASSERT_EQ(p.CurrentContext().MaxDocs, 5);
    FBoxes.clear();
    // This also replaces the answer to the warning. Were the warning to come up now, it would get
    // its first button, and the check below would report it.
    AnswerBox("Confirmation", ui::mrNo);
    p.mnuViewSaveAsDefault->Click();
    EXPECT_FALSE(Boxed("Warning"));
    EXPECT_TRUE(Boxed("Confirmation"));
    EXPECT_EQ(Query("SELECT dcsumm_view FROM doc_preference WHERE user_ien = 1201"), stored);

    // Yes stores it, and it is the view Return to Default brings back
    AnswerBox("Confirmation", ui::mrYes);
    p.mnuViewSaveAsDefault->Click();
    // The stored text is compared with the page's current context written in the same form, so the
    // whole view is covered and not just its maximum.
    EXPECT_EQ(Query("SELECT dcsumm_view FROM doc_preference WHERE user_ien = 1201"),
              DNXContextToStoredText(p.CurrentContext()));
    EXPECT_EQ(p.DefaultContext().MaxDocs, 5);
    // Leaves the view first, so that Return to Default has to bring the maximum of 5 back instead
    // of finding it still set.
    p.mnuViewUnsigned->Click();
    p.mnuViewReturntoDefault->Click();
    EXPECT_EQ(p.CurrentContext().MaxDocs, 5);
    EXPECT_EQ(p.lblSumms->Caption(), "Last 5 Signed Summaries");
}

TEST_F(DCSummPage, DeleteAsksFirstAndDropsTheSummaryAndItsEncounterOnlyWhenTheHostDeletedIt) {
    Show();
    TfrmDCSumm& p = Page();
    Select("4802");
    // Editing and saving puts 4802 into Changes, which the later checks need, as they watch the
    // entry stay or go.
    p.mnuActEditClick();
    ASSERT_EQ(p.lstSumms->ItemID(), "4802");
    ASSERT_GE(p.EditingIndex(), 0);
    p.memNewSumm->SetText("Settled without surgery.");
    p.mnuActSaveClick();
    ASSERT_TRUE(Changes->Exist(CH_SUM, "4802")) << "saved, still to be signed";
    const std::string visit = VisitStrForNote(4802);
    // Adds a piece of encounter work under the summary's own visit. The page has to tie the two
    // together by this visit string when the summary is deleted.
    Changes->Add(CH_VOK, "V" + visit, "Visit type", "", CH_SIGN_NA);
    Select("4802");

    // No to the question leaves it
    AnswerBox("Confirm Deletion", ui::mrNo);
    p.mnuActDeleteClick();
    EXPECT_TRUE(Boxed("Confirm Deletion"));
    EXPECT_EQ(Status("4802"), "UNSIGNED");

    // a refusal of the host keeps it among the unsigned work, its encounter with it
    FHost.DataStore().Execute(
        "INSERT INTO document (ien, dfn, kind, title, written_at, status, addendum_to) "
        "VALUES (4899, 100004, 12, 'DISCHARGE SUMMARY', datetime('now'), 'UNSIGNED', 4802)",
        {});
    FBoxes.clear();
    AnswerBox("Confirm Deletion", ui::mrYes);
    p.mnuActDeleteClick();
    EXPECT_TRUE(Boxed("Unable to Delete Summary"));
    EXPECT_EQ(Status("4802"), "UNSIGNED");
    EXPECT_TRUE(Changes->Exist(CH_SUM, "4802"));
    EXPECT_TRUE(Changes->Exist(CH_VOK, "V" + visit)) << "the encounter stays with its summary";

    // deleted on the host: both leave
    FHost.DataStore().Execute("DELETE FROM document WHERE ien = 4899", {});
    // Selects the summary again for the second attempt. The answer Yes set above is still in
    // force, as AnswerBox holds until it is replaced.
    Select("4802");
    FBoxes.clear();
    p.mnuActDeleteClick();
    EXPECT_FALSE(Boxed("Unable to Delete Summary"));
    EXPECT_EQ(Query("SELECT COUNT(*) FROM document WHERE ien = 4802"), "0");
    EXPECT_FALSE(Changes->Exist(CH_SUM, "4802"));
    EXPECT_FALSE(Changes->Exist(CH_VOK, "V" + visit));
    EXPECT_EQ(NodeOf("4802"), nullptr) << "the list is loaded again";
}

TEST_F(DCSummPage, AFailedAutosaveKeepsTheTextChangedSoTheNextTickTriesAgain) {
    Show();
    TfrmDCSumm& p = Page();
    const std::string ien = WriteSummary(2004, 2);
    ASSERT_FALSE(ien.empty());
    ASSERT_TRUE(p.SummChanged());
    // another session holds the summary: the host refuses the text
    const std::string lock = Query("SELECT locked_by || ',' || lock_connection FROM document WHERE ien = " + ien);
    // Gives the lock to user 1202, so the host turns down the text of the signed-on user. The page
    // isn't told and learns of it from the failed save.
    FHost.DataStore().Execute("UPDATE document SET locked_by = 1202, lock_connection = NULL WHERE ien = " + ien, {});
    FBoxes.clear();
    p.DoAutoSave(1);
    EXPECT_TRUE(Boxed("Error saving note text"));
    // The changed mark may be cleared after a successful save alone. If the failure cleared it,
    // the next tick would find nothing to send and the typed text would stay unsaved.
    EXPECT_TRUE(p.SummChanged()) << "the text is still to be saved";
    EXPECT_EQ(Query("SELECT text FROM document WHERE ien = " + ien), "");
    EXPECT_TRUE(p.timAutoSave->Enabled()) << "the timer runs on";
    // the lock back, the next tick saves it
    FHost.DataStore().Execute("UPDATE document SET locked_by = " + Piece(lock, ',', 1) + ", lock_connection = '" +
                                  Piece(lock, ',', 2) + "' WHERE ien = " + ien,
                              {});
    p.DoAutoSave(1);
    EXPECT_FALSE(p.SummChanged());
    EXPECT_EQ(Query("SELECT text FROM document WHERE ien = " + ien), "Hospital course uneventful.");
}

TEST_F(DCSummPage, IconLegendOpensOnTheNotesPictures) {
    Show();
    // The legend is registered before the menu item is used; the click then fills the global
    // frmIconLegend.
    RegisterIconLegend();
    Page().mnuIconLegend->Click();
    ASSERT_NE(frmIconLegend, nullptr);
    EXPECT_EQ(frmIconLegend->pcIcons->ActivePage(), frmIconLegend->tsNotes) << "a summary's pictures are a note's";
    // The window is reached through a global and not owned by the page, so the test frees it
    // itself.
    ui::FreeComponent(frmIconLegend);
}

}  // namespace
}  // namespace zelt::test
