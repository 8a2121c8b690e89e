// Writing notes on the notes tab against the in-process host: the properties dialog through the
// modal handler (its cases, title rows, cosigner, panels and OK checks), New Note with its lock,
// top row, change item and boilerplate, Save without Signature, autosave and its retry, the empty
// note, Edit and its lock refusal, addenda, interdisciplinary entries, the alerts processed as
// smart notifications, and the editor keeping to the host's code page.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "NotesPageFixture.h"
#include "chart/fNotificationProcessor.h"
#include "consults/rConsultNotes.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "controls/QBDtTm.h"
#include "documents/copypaste/CopyMonitor.h"
#include "documents/fNoteProps.h"
#include "documents/fNotesBP.h"
#include "documents/rDNX.h"
#include "documents/uDocCodePage.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "reminders/uRemDlgFinish.h"
#include "reminders/uReminders.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

using Lines = std::vector<std::string>;

// Passed to Start by the tests that need user 1202 at the keyboard. NewRecord takes its author
// from the session's User, so under these codes the records it builds are the nurse's own.
constexpr const char* NurseCodes = "quiller12;jonas.1202";

// Casts the window a modal handler was given to the form the test expects. A wrong window throws
// with its caption in the message, so a dialog that should not have opened ends the test by name
// instead of through a null pointer.
template <typename T>
T& As(ui::TCustomForm& Form) {
    auto* form = dynamic_cast<T*>(&Form);
    if (!form) throw std::runtime_error("unexpected window " + Form.Caption());
    return *form;
}

// Fixture for the whole suite. Modal windows go to FModal, which lets FProps drive the properties
// dialog and cancels the rest; message boxes collect in the inherited FBoxes and take their
// answers from FAnswer. Tests act through Page() and then compare the tab with rows read straight
// from the in-process host's store.
class NoteWriting : public NotesPage {
protected:
    // The Notes tab with a visit on the patient's ward, which a new note needs.
    void ShowNotes() {
        // The base call has to come first: it brings up the session and the patient, and GiveVisit
        // works on the Encounter that belongs to them.
        NotesPage::ShowNotes();
        GiveVisit();
        FDialogs.clear();  // the patient's record flags came up at her selection
    }
    void GiveVisit() {
        // A visit that is already complete stays as it is, so calling this twice does not move the
        // encounter to a new time.
        if (!Encounter->NeedVisit()) return;
        // Location 11 comes back in later checks: a clinical procedure document takes it as its
        // Location, and the reminder test looks for its encounter entry under location_ien 11.
        Encounter->SetLocation(11);
        Encounter->SetDateTime(WQNow());
        Encounter->SetVisitCategory('A');
    }
    // The properties dialog's answer; without one it is cancelled.
    std::function<void(TfrmNoteProperties&)> FProps;
    // Captions of the modal windows this fixture's handler received, in the order they opened.
    // Tests clear it before a step whose dialogs they want to count alone.
    std::vector<std::string> FDialogs;
    // Returning mrNone leaves the outcome to the button FProps clicked, while mrCancel closes a
    // window nobody prepared for, so a test cannot hang on it. The handler is declared after
    // FProps and FDialogs and is therefore destroyed before them; moved above them, it would
    // outlive what it uses.
    ui::TModalHandlerScope FModal{[this](ui::TCustomForm& Form) {
        FDialogs.push_back(Form.Caption());
        if (auto* props = dynamic_cast<TfrmNoteProperties*>(&Form); props && FProps) {
            FProps(*props);
            return ui::mrNone;
        }
        return ui::mrCancel;
    }};

    // Joins the captions of the boxes shown since FBoxes was last cleared, each followed by a bar.
    // One box gives "Empty Note|", two would give "A|B|", and an empty result means no box at all,
    // so a single comparison checks both which boxes came and how many.
    std::string Captions() const {
        std::string out;
        for (const ui::TMessageBoxRequest& box : FBoxes) out += box.Caption + "|";
        return out;
    }
    // A query without a row and a row with an empty value both come back as "". Tests that need to
    // know whether a note still exists therefore ask for COUNT(*), which gives "0" or "1".
    std::string Query(const std::string& Sql) {
        return FHost.DataStore().QueryValue(Sql, {}).value_or("");
    }
    // Takes the highest document number of patient 100001 only. Tests on another patient have to
    // ask the store themselves, and a caller must read this before and after an action to know
    // that a note was added.
    std::string NewestNote() { return Query("SELECT MAX(ien) FROM document WHERE dfn = 100001"); }
    // A new note from the New Note button, its properties taken with OK as offered.
    std::string NewNote() {
        // This answer stays in FProps after the method returns. A test that opens the dialog again
        // later gets OK as offered unless it sets an answer of its own.
        FProps = [](TfrmNoteProperties& f) { f.cmdOK->Click(); };
        const std::string before = NewestNote();
        Page().acNewNoteExecute();
        const std::string ien = NewestNote();
        // A failed creation is reported with the captions of the boxes shown, which usually name
        // the refusal. The check does not stop the test, so the old number would still be
        // returned.
        EXPECT_NE(ien, before) << Captions();
        return ien;
    }
    // Reads the stored text past the editor and the tab, so it shows what really reached the host
    // and not what the screen holds.
    std::string HostText(const std::string& IEN) { return Query("SELECT text FROM document WHERE ien = " + IEN); }
    // The record a new progress note of the physician starts with.
    TEditNoteRec NewRecord(int Title) {
        TEditNoteRec rec;
        rec.DocType = TYP_PROGRESS_NOTE;
        rec.IsNewNote = true;
        rec.Title = Title;
        // No title carries this name, which lets a test see whether the dialog wrote the field:
        // after Cancel it still reads "any", after OK on title 1002 it is that title's print name.
        rec.TitleName = "any";
        rec.DateTime = WQNow();
        // The author is whoever is signed on, so the same helper gives a physician's record after
        // ShowNotes and a nurse's after Start with NurseCodes.
        rec.Author = User->RUR();
        rec.AuthorName = User->Name();
        return rec;
    }
    // The text of the one "Required Information" box the dialog showed, then Cancel.
    std::string OkMessage(TEditNoteRec Rec, const std::function<void(TfrmNoteProperties&)>& Change) {
        // Runs the dialog on a copy of the record, applies Change, presses OK and then Cancel.
        // Texts of several boxes would be strung together, so a check that raised its own box
        // instead of joining the common one would break the exact comparison in the callers.
        std::string shown;
        FProps = [&](TfrmNoteProperties& f) {
            Change(f);
            // Cleared after Change and not before it, because choosing a title can raise a box of
            // its own that is no part of the OK checks.
            FBoxes.clear();
            f.cmdOK->Click();
            for (const ui::TMessageBoxRequest& box : FBoxes)
                if (box.Caption == "Required Information") shown += box.Text;
            // A refused OK leaves the dialog open, so Cancel is needed to end it and to make
            // ExecuteNoteProperties return false.
            f.cmdCancel->Click();
        };
        // Rec is this method's own copy, and a second copy is taken before the call so that the
        // two can be compared once the dialog has had the first by reference.
        const TEditNoteRec before = Rec;
        EXPECT_FALSE(ExecuteNoteProperties(Rec, CT_NOTES, false, false, "", 0));
        EXPECT_EQ(Rec.Title, before.Title) << "Cancel leaves the record as it was";
        EXPECT_EQ(Rec.Author, before.Author);
        return shown;
    }
};

// ---- The properties dialog

TEST_F(NoteWriting, TheDialogOffersTheShortListFirstWithItsSeparatorAndCancelChangesNothing) {
    ShowNotes();
    Lines rows;
    // Starts as the opposite of what is expected. Were the callback never run, the value would
    // stay true and the check below would fail instead of passing by accident.
    bool cosigner = true;
    std::string caption;
    // The callback only copies values out, and they are checked after the dialog has ended. An
    // ASSERT inside a lambda leaves the lambda alone and lets the test body run on.
    FProps = [&](TfrmNoteProperties& f) {
        caption = f.Caption();
        for (int i = 0; i < 6; ++i) rows.push_back(f.cboNewTitle->Items()->Strings(i));
        cosigner = f.cboCosigner->Visible();
        f.cmdCancel->Click();
    };
    TEditNoteRec rec = NewRecord(1001);
    EXPECT_FALSE(ExecuteNoteProperties(rec, CT_NOTES, false, false, "", 0));
    EXPECT_EQ(caption, "Progress Note Properties");
    ASSERT_EQ(rows.size(), 6u);
    // The first piece of a row is the title's number. Rows 0 to 3 are the short list, and rows 4
    // and 5 carry 0, which marks them as rows that are no title.
    EXPECT_EQ(Piece(rows[0], '^', 1), "1001");
    EXPECT_EQ(Piece(rows[3], '^', 1), "1006");
    EXPECT_EQ(Piece(rows[4], '^', 1), "0") << "the separator row";
    EXPECT_EQ(Piece(rows[5], '^', 1), "0") << "and the blank row";
    EXPECT_FALSE(cosigner) << "the physician writes without a cosigner";
    EXPECT_EQ(rec.TitleName, "any");
}

TEST_F(NoteWriting, ASeparatorRowPutsBackTheTitleChosenBefore) {
    ShowNotes();
    int afterSeparator = -1;
    FProps = [&](TfrmNoteProperties& f) {
        f.cboNewTitle->SelectByIEN(1002);
        f.cboNewTitleClick();
        // Index 4 is the separator row behind the four short-list titles. The handler finds 0
        // there and goes back to 1002, the last real choice, rather than to 1001, with which the
        // record came in.
        f.cboNewTitle->SetItemIndex(4);
        f.cboNewTitleClick();
        afterSeparator = f.SelectedTitle();
        f.cmdOK->Click();
    };
    TEditNoteRec rec = NewRecord(1001);
    ASSERT_TRUE(ExecuteNoteProperties(rec, CT_NOTES, false, false, "", 0));
    EXPECT_EQ(afterSeparator, 1002);
    EXPECT_EQ(rec.Title, 1002);
    EXPECT_EQ(rec.TitleName, "Primary Care Note") << "the print name";
    // OK clears the flag in the record, so the caller gets back a record that no longer counts as
    // new.
    EXPECT_FALSE(rec.IsNewNote);
}

TEST_F(NoteWriting, TheOKChecksAreCollectedIntoOneBox) {
    ShowNotes();
    struct Case {
        const char* Name;
        std::function<void(TfrmNoteProperties&)> Change;
        const char* Want;
    };
    // Each case starts from a record that would pass and spoils one thing, or two in the second
    // case. Every message line begins with a line break, so two faults give two lines in a fixed
    // order. "T" is today without a time and is refused as incomplete, while "T+1@08:00" is
    // complete but lies in the future.
    const Case cases[] = {
        {"no title", [](TfrmNoteProperties& f) { f.cboNewTitle->SetItemIndex(-1); }, "\r\nA title must be selected."},
        {"no title and no author",
         [](TfrmNoteProperties& f) {
             f.cboNewTitle->SetItemIndex(-1);
             f.cboAuthor->SetItemIndex(-1);
         },
         "\r\nA title must be selected.\r\nThe author of the note must be identified."},
        {"a date without its time", [](TfrmNoteProperties& f) { f.calNote->SetText("T"); },
         "\r\nA valid date/time for the note must be entered."},
        {"a date tomorrow", [](TfrmNoteProperties& f) { f.calNote->SetText("T+1@08:00"); },
         "\r\nA reference date/time in the future is not allowed."},
        {"a consult title without a request",
         [](TfrmNoteProperties& f) {
             f.cboNewTitle->SelectByIEN(1006);
             f.cboNewTitleClick();
         },
         "\r\nThis title requires the selection of an associated consult request."},
        {"a surgery title without a case",
         [](TfrmNoteProperties& f) {
             // SetExactByIEN is given the title's name along with its number, where SelectByIEN
             // gets the number alone. The click handler is then called by hand, since it is what
             // brings up the panel and the requirement that go with the title.
             f.cboNewTitle->SetExactByIEN(1014, "OPERATION REPORT");
             f.cboNewTitleClick();
         },
         "\r\nThis title requires the selection of an associated surgery case."},
        {"a flag title without an action",
         [](TfrmNoteProperties& f) {
             f.cboNewTitle->SetExactByIEN(8101, "PATIENT RECORD FLAG CATEGORY I - BEHAVIORAL");
             f.cboNewTitleClick();
         },
         "\r\nNotes of this title require the selection of a patient record flag action."},
    };
    // A fresh record goes into every case, so what one case changes cannot reach the next. The
    // case's name is printed on failure because the loop would not tell which one it was.
    for (const Case& c : cases) EXPECT_EQ(OkMessage(NewRecord(1001), c.Change), c.Want) << c.Name;
}

TEST_F(NoteWriting, TheLinkPanelsShowTheirListsForTheirTitles) {
    ShowNotes();
    FProps = [&](TfrmNoteProperties& f) {
        f.cboNewTitle->SetExactByIEN(1014, "OPERATION REPORT");
        f.cboNewTitleClick();
        EXPECT_TRUE(f.pnlSurgery->Visible());
        EXPECT_FALSE(f.pnlPRF->Visible());
        // The count is asserted before row 0 is read. A failure here leaves only the callback, so
        // the lines below are skipped while the test itself goes on after the dialog.
        ASSERT_EQ(f.lstSurgery->Items()->Count(), 1);
        EXPECT_EQ((*f.lstSurgery->Items()->Item(0)->SubItems())[0], "DEBRIDEMENT, LEFT SHIN ULCER");
        EXPECT_EQ((*f.lstSurgery->Items()->Item(0)->SubItems())[1], "TALLIS,MAREN");
        f.cboNewTitle->SetExactByIEN(8101, "PATIENT RECORD FLAG CATEGORY I - BEHAVIORAL");
        // Moving from the surgery title to the flag title has to take the first panel away as well
        // as show the second, because only one kind of link belongs to a title.
        f.cboNewTitleClick();
        EXPECT_FALSE(f.pnlSurgery->Visible());
        EXPECT_TRUE(f.pnlPRF->Visible());
        EXPECT_EQ(f.lblPRF->Caption(), "Which Patient Record Flag Action should this Note be linked to?");
        ASSERT_EQ(f.lvPRF->Items()->Count(), 2);
        // Of the row's columns, index 2 is the action and index 3 tells whether the action already
        // has a note. Row 0 is the newest action, number 7402, which is the one OK writes into the
        // record below.
        EXPECT_EQ((*f.lvPRF->Items()->Item(0)->SubItems())[2], "CONTINUE") << "newest first";
        EXPECT_EQ((*f.lvPRF->Items()->Item(0)->SubItems())[3], "No");
        f.lvPRF->SetItemIndex(0);
        f.cmdOK->Click();
    };
    TEditNoteRec rec = NewRecord(1001);
    ASSERT_TRUE(ExecuteNoteProperties(rec, CT_NOTES, false, false, "", 0));
    EXPECT_EQ(rec.PRF_IEN, 701);
    EXPECT_EQ(rec.ActionIEN, "7402");
    EXPECT_EQ(rec.Title, 8101);
}

TEST_F(NoteWriting, AFlagTitleWithoutActionsSaysSo) {
    ShowNotes();
    FProps = [&](TfrmNoteProperties& f) {
        f.cboNewTitle->SetExactByIEN(8102, "PATIENT RECORD FLAG CATEGORY I - MISSING PATIENT");
        f.cboNewTitleClick();
        // A title that needs an action but finds none for the patient changes the label's wording,
        // so the empty list is explained before the user presses OK.
        EXPECT_EQ(f.lblPRF->Caption(), "No Linkable Actions for this Patient and/or Title.");
        EXPECT_EQ(f.lvPRF->Items()->Count(), 0);
        f.cmdCancel->Click();
    };
    TEditNoteRec rec = NewRecord(1001);
    EXPECT_FALSE(ExecuteNoteProperties(rec, CT_NOTES, false, false, "", 0));
}

TEST_F(NoteWriting, AnAddendumShowsItsParentsTitleGreyed) {
    ShowNotes();
    FProps = [&](TfrmNoteProperties& f) {
        EXPECT_EQ(f.Caption(), "Addendum Properties");
        EXPECT_EQ(f.lblNewTitle->Caption(), "Addendum to:");
        EXPECT_FALSE(f.cboNewTitle->Enabled());
        // An addendum belongs to its parent note, so none of the three link panels may ask for a
        // consult request, a surgery case or a flag action.
        EXPECT_FALSE(f.pnlConsults->Visible() || f.pnlSurgery->Visible() || f.pnlPRF->Visible());
        f.cmdOK->Click();
    };
    TEditNoteRec rec = NewRecord(1001);
    // NewRecord gives a new progress note. The type, the cleared new flag and the parent's number
    // in Addend together turn it into an addendum to note 4704.
    rec.DocType = TYP_ADDENDUM;
    rec.IsNewNote = false;
    rec.Addend = 4704;
    rec.TitleName = "HOSPITALIST PROGRESS NOTE";
    ASSERT_TRUE(ExecuteNoteProperties(rec, CT_NOTES, false, false, "", 0));
    EXPECT_EQ(rec.TitleName, "HOSPITALIST PROGRESS NOTE") << "an addendum's title is not written back";
}

TEST_F(NoteWriting, TheNurseIsAskedForACosignerOnlyForAWoundCareNote) {
    // Signs on with the nurse's codes directly, so the steps ShowNotes would add are missing and
    // the visit has to be given below.
    Start(NurseCodes, NotesPatient, "610");
    // Stops the test when no notes tab came up, before anything works on it.
    ASSERT_NE(frmNotes, nullptr);
    GiveVisit();
    struct Case {
        int Title;
        bool Shown;
        int64_t Cosigner;
    };
    for (const Case c : {Case{1004, true, 1201}, Case{1003, false, 0}}) {
        // Starts as the opposite of the expected value, so the comparison can only hold if the
        // callback really ran and set it.
        bool shown = !c.Shown;
        FProps = [&](TfrmNoteProperties& f) {
            shown = f.cboCosigner->Visible();
            f.cmdOK->Click();
        };
        TEditNoteRec rec = NewRecord(c.Title);
        ASSERT_TRUE(ExecuteNoteProperties(rec, CT_NOTES, false, false, "", 0)) << c.Title;
        EXPECT_EQ(shown, c.Shown) << c.Title;
        // For title 1004 the field is shown and OK takes the offered default, user 1201. For title
        // 1003 the field stays hidden and the record keeps 0, which means no cosigner.
        EXPECT_EQ(rec.Cosigner, c.Cosigner) << "the nurse's default cosigner";
    }
}

TEST_F(NoteWriting, TheCaptionsOfTheOtherTabs) {
    ShowNotes();
    std::string caption, label;
    FProps = [&](TfrmNoteProperties& f) {
        caption = f.Caption();
        label = f.lblNewTitle->Caption();
        f.cmdCancel->Click();
    };
    struct Case {
        int Tab;
        const char* Class;
        const char* Caption;
        const char* Label;
    };
    // The tab does not settle the wording by itself. CT_CONSULTS stands here twice, and the class
    // passed with it decides between a consult note and a clinical procedure document, label
    // included.
    for (const Case c : {Case{CT_CONSULTS, "", "Consult Note Properties", "Progress Note Title:"},
                         Case{CT_CONSULTS, "CLINICAL PROCEDURES", "Clinical Procedure Document Properties",
                              "Document Title:"},
                         Case{CT_SURGERY, "SURGICAL REPORTS", "Surgical Report Properties", "Report Title:"}}) {
        TEditNoteRec rec = NewRecord(0);
        EXPECT_FALSE(ExecuteNoteProperties(rec, c.Tab, false, false, c.Class, 0));
        EXPECT_EQ(caption, c.Caption);
        EXPECT_EQ(label, c.Label);
    }
}

TEST_F(NoteWriting, ACosignerWhoMayNotCosignReplacesTheOtherLinesAndAnInactiveOneIsAskedAbout) {
    Start(NurseCodes, NotesPatient, "610");
    ASSERT_NE(frmNotes, nullptr);
    GiveVisit();
    std::string shown;
    FProps = [&](TfrmNoteProperties& f) {
        ASSERT_TRUE(f.cboCosigner->Visible());
        // The long list is loaded around the name first, because a user who is not among the
        // loaded rows cannot be selected by number. SelectByIEN answers with a row index, so a
        // result below 0 would mean that 1202 was not found.
        f.cboCosigner->InitLongList("QUILLER");
        ASSERT_GE(f.cboCosigner->SelectByIEN(1202), 0);
        // Setting the selection in code does not move the focus, so the exit handler is called by
        // hand to do what leaving the field would do.
        f.cboCosignerExit();  // the field is left
        f.calNote->SetText("T");  // a line the refusal replaces
        FBoxes.clear();
        f.cmdOK->Click();
        // Takes the last box, caption and text in one string, so that the checks after the dialog
        // can look at both. An empty string would mean that OK raised no box.
        shown = FBoxes.empty() ? "" : FBoxes.back().Caption + ": " + FBoxes.back().Text;
        f.cmdCancel->Click();
    };
    TEditNoteRec rec = NewRecord(1004);
    EXPECT_FALSE(ExecuteNoteProperties(rec, CT_NOTES, false, false, "", 0));
    // The prefix "Required Information: " is 22 characters long with its colon and space.
    EXPECT_EQ(shown.substr(0, 22), "Required Information: ");
    EXPECT_NE(shown.find(" is not authorized to cosign this document."), std::string::npos) << shown;
    // The date was set to "T", which alone gives the date/time line. Its absence shows that the
    // cosigner's refusal stands in place of the collected lines and is not added to them.
    EXPECT_EQ(shown.find("date/time"), std::string::npos) << "the other lines are gone: " << shown;
    // the default cosigner's account is disabled: Cancel keeps the dialog open, OK goes on
    FHost.DataStore().Execute("UPDATE user_code SET disabled = 1 WHERE user_ien = 1201", {});
    // Counts the inactive-user questions and steers the answers. The first OK makes it 1 and gets
    // Cancel, so the dialog stays open with mrNone; the second makes it 2 and gets OK, so the
    // dialog closes with the disabled cosigner kept.
    int asked = 0;
    FProps = [&](TfrmNoteProperties& f) {
        FAnswer = [&](const ui::TMessageBoxRequest& Box) {
            if (Box.Caption == "Inactive User Alert") ++asked;
            return asked == 1 ? ui::mrCancel : ui::mrOk;
        };
        f.cmdOK->Click();
        EXPECT_EQ(f.ModalResult(), ui::mrNone) << "Cancel in the question ends OK";
        f.cmdOK->Click();
    };
    rec = NewRecord(1004);
    EXPECT_TRUE(ExecuteNoteProperties(rec, CT_NOTES, false, false, "", 0));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(rec.Cosigner, 1201);
    // The answer holds a reference to the local counter, and the fixture lives longer than this
    // function. Left in place, a box raised while the fixture is torn down would reach a variable
    // that is gone.
    FAnswer = nullptr;
}

TEST_F(NoteWriting, UnresolvedConsultsOpenTheirPanelAndANonConsultTitleIsQuestioned) {
    // The class name is needed: this fixture's own ShowNotes without parameters hides the base
    // method that takes a patient.
    NotesPage::ShowNotes("100008");
    GiveVisit();
    FProps = [&](TfrmNoteProperties& f) {
        EXPECT_TRUE(f.pnlConsults->Visible());
        EXPECT_EQ(f.btnShowList->Caption(), "Show All");
        EXPECT_EQ(f.lblConsult2->Caption(), "The following consults are currently awaiting resolution:");
        ASSERT_EQ(f.lstRequests->Items()->Count(), 1);
        EXPECT_EQ((*f.lstRequests->Items()->Item(0)->SubItems())[0], "CARDIOLOGY");
        EXPECT_FALSE(f.btnDetails->Enabled());
        // Details is tied to a selected request: the button is off while no row is chosen and
        // comes on with the selection.
        f.lstRequests->SetItemIndex(0);
        EXPECT_TRUE(f.btnDetails->Enabled());
        std::string details;
        // A second handler for the details window, which opens while the properties dialog is
        // still running. It ends with this callback, so later windows go back to the fixture's
        // handler.
        ui::TModalHandlerScope box([&](ui::TCustomForm& Form) {
            details = Form.Caption();
            return ui::mrCancel;
        });
        f.btnDetailsClick();
        EXPECT_EQ(details, "Consult Details: #901 - CARDIOLOGY");
        // a title that is no consult title: No clears it and keeps the list
        FAnswer = [](const ui::TMessageBoxRequest&) { return ui::mrNo; };
        f.cboNewTitle->SelectByIEN(1002);
        f.cboNewTitleClick();
        FAnswer = nullptr;
        EXPECT_EQ(Captions(), "Not a consult title|");
        // 0 is the answer for no title. The user said No to the title, so it is cleared and not
        // exchanged for the one chosen before.
        EXPECT_EQ(f.SelectedTitle(), 0);
        EXPECT_TRUE(f.pnlConsults->Visible());
        f.cboNewTitle->SelectByIEN(1006);
        f.cboNewTitleClick();
        // The request is chosen again after the title has changed, so that OK surely has a row to
        // link to.
        f.lstRequests->SetItemIndex(0);
        f.cmdOK->Click();
    };
    TEditNoteRec rec = NewRecord(1001);
    ASSERT_TRUE(ExecuteNoteProperties(rec, CT_NOTES, false, false, "", 0));
    EXPECT_EQ(rec.PkgIEN, 901);
    EXPECT_EQ(rec.PkgPtr, "KJY(123,");
    // The reference is the request's number and its pointer joined by a semicolon: 901 and
    // "KJY(123," give "901;KJY(123,".
    EXPECT_EQ(rec.PkgRef, "901;KJY(123,");
}

TEST_F(NoteWriting, AnInterdisciplinaryEntryKeepsItsTitle) {
    ShowNotes();
    bool enabled = true;
    FProps = [&](TfrmNoteProperties& f) {
        enabled = f.cboNewTitle->Enabled();
        f.cmdCancel->Click();
    };
    TEditNoteRec rec = NewRecord(1003);
    rec.IsNewNote = false;
    // A parent number together with the cleared new flag makes this an existing entry under note
    // 4705.
    rec.IDParent = 4705;
    EXPECT_FALSE(ExecuteNoteProperties(rec, CT_NOTES, true, false, "", 0));
    EXPECT_FALSE(enabled);
    EXPECT_EQ(Captions(), "Title Change Not Allowed|");
    EXPECT_EQ(FBoxes.back().Text, "Interdisciplinary entries may not have their titles changed.");
    // a new entry chooses its title
    FBoxes.clear();
    // The same record goes in again, its own IsNewNote still false. Only the fourth argument
    // differs, so it is this argument and not the record that frees the title.
    EXPECT_FALSE(ExecuteNoteProperties(rec, CT_NOTES, true, true, "", 0));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(Captions(), "");
}

TEST_F(NoteWriting, AClinicalProcedureDocumentNeedsItsCodeAndDateOnlyWhileIncomplete) {
    ShowNotes();
    struct Case {
        int Status;
        const char* Want;
    };
    // The input is the same in both cases, with neither a code nor a date. Only the status
    // differs: the incomplete one gives two lines, the other gives none and lets OK through.
    const Case cases[] = {
        {CP_INSTR_INCOMPLETE,
         "\r\nA procedure summary code for this procedure must be entered.\r\nA valid date/time for the procedure must "
         "be entered."},
        {0, ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        bool fields = false;
        FProps = [&](TfrmNoteProperties& f) {
            fields = f.cboProcSummCode->Visible() && f.calProcDateTime->Visible();
            f.cboNewTitle->SetExactByIEN(1013, "PULMONARY FUNCTION INTERPRETATION");
            f.cboNewTitleClick();
            FBoxes.clear();
            f.cmdOK->Click();
            if (!FBoxes.empty()) shown = FBoxes.back().Text;
            // A refused OK has to be followed by Cancel to end the dialog. After an accepted one,
            // Cancel must not be pressed, as it would overwrite mrOk and make the call return
            // false.
            if (f.ModalResult() != ui::mrOk) f.cmdCancel->Click();
        };
        TEditNoteRec rec = NewRecord(0);
        const bool ok = ExecuteNoteProperties(rec, CT_CONSULTS, false, false, "CLINICAL PROCEDURES", c.Status);
        EXPECT_TRUE(fields);
        EXPECT_EQ(shown, c.Want) << c.Status;
        // An expected text that is empty means that nothing was demanded, so the dialog must have
        // closed with OK. The two expectations cannot drift apart when a case is added.
        EXPECT_EQ(ok, std::string(c.Want).empty()) << c.Status;
        if (ok) {
            EXPECT_EQ(rec.Title, 1013);
            // NewRecord sets no location, so the 11 can only come from the visit GiveVisit chose.
            EXPECT_EQ(rec.Location, 11) << "the encounter's location";
        }
    }
}

TEST_F(NoteWriting, UnresolvedConsultsShowTheirPanelOnlyForTheNotesTabsNotes) {
    ShowNotes();
    // Set by hand, this makes the consult panel due for an ordinary note. The two records below
    // have other reasons not to show it, and those must win over the flags.
    uUnresolvedConsults = {true, true};  // as the last patient's answer left them
    bool shown = true;
    FProps = [&](TfrmNoteProperties& f) {
        shown = f.pnlConsults->Visible();
        f.cmdCancel->Click();
    };
    TEditNoteRec rec = NewRecord(0);
    EXPECT_FALSE(ExecuteNoteProperties(rec, CT_SURGERY, false, false, "SURGICAL REPORTS", 0));
    EXPECT_FALSE(shown) << "a surgical report";
    rec = NewRecord(1001);
    rec.DocType = TYP_ADDENDUM;
    rec.IsNewNote = false;
    rec.Addend = 4704;
    // Put back to true, since the first dialog left it false and the second check would otherwise
    // pass without its callback.
    shown = true;
    EXPECT_FALSE(ExecuteNoteProperties(rec, CT_NOTES, false, false, "", 0));
    EXPECT_FALSE(shown) << "an addendum";
}

// ---- New notes and saving

TEST_F(NoteWriting, NewNoteIsCreatedLockedListedAndFilledWithTheBoilerplate) {
    ShowNotes();
    const std::string ien = NewNote();
    EXPECT_EQ(FDialogs, (Lines{"Progress Note Properties"})) << "the physician confirms every new note's title";
    // New Note also takes the lock: the store names the signed-on user, 1201, as its holder.
    EXPECT_EQ(LockedBy(std::stoll(ien)), 1201);
    ASSERT_TRUE(Changes->Exist(CH_DOC, ien));
    // The index is a row of lstNotes. The note being written is put at the top, row 0, and -1
    // means that nothing is being edited.
    EXPECT_EQ(Page().EditingIndex(), 0);
    const Lines shape = Shape();
    ASSERT_GE(shape.size(), 2u);
    EXPECT_EQ(shape[0], "NEW New Note in Progress");
    // Shape gives one string per tree row with a dot for each level below the top, so a note under
    // its top row starts with "." and its number. The length compared is the number's plus one for
    // the dot.
    EXPECT_EQ(shape[1].substr(0, ien.size() + 1), "." + ien);
    EXPECT_TRUE(Page().pnlWrite->Visible());
    const std::string text = Page().memNewNote->Text();
    EXPECT_NE(text.find("ASHFORD,MIRA J"), std::string::npos) << text;
    EXPECT_NE(text.find("A/P:"), std::string::npos) << text;
    // The flag drives autosave, so text that the title brought along must not set it, or every
    // untouched note would be sent again.
    EXPECT_FALSE(Page().NoteChanged()) << "the boilerplate is not a change";
    EXPECT_NE(Page().lblNewTitle->Caption().find("Hospitalist Progress Note"), std::string::npos);
}

TEST_F(NoteWriting, ANoteOfAFlagTitleIsLinkedToTheChosenAction) {
    ShowNotes();
    FProps = [](TfrmNoteProperties& f) {
        f.cboNewTitle->SetExactByIEN(8101, "PATIENT RECORD FLAG CATEGORY I - BEHAVIORAL");
        f.cboNewTitleClick();
        f.lvPRF->SetItemIndex(0);
        f.cmdOK->Click();
    };
    Page().acNewNoteExecute();
    ASSERT_EQ(Page().EditingIndex(), 0) << Captions();
    const std::string ien = NewestNote();
    EXPECT_EQ(Captions(), "") << "no DNX LINK TO FLAG: FAILED";
    // The link is kept in two places, and both are checked: the action row gets the note's number,
    // and flag_note gets a row for the note with the action's name.
    EXPECT_EQ(Query("SELECT note_ien FROM flag_action WHERE ien = 7402"), ien);
    EXPECT_EQ(Query("SELECT action FROM flag_note WHERE document_ien = " + ien), "CONTINUE");
    // the action now has its note: another new note may not take it
    std::string shown;
    FProps = [&](TfrmNoteProperties& f) {
        f.cboNewTitle->SetExactByIEN(8101, "PATIENT RECORD FLAG CATEGORY I - BEHAVIORAL");
        f.cboNewTitleClick();
        EXPECT_EQ((*f.lvPRF->Items()->Item(0)->SubItems())[3], "Yes");
        f.lvPRF->SetItemIndex(0);
        FBoxes.clear();
        f.cmdOK->Click();
        if (!FBoxes.empty()) shown = FBoxes.back().Text;
        f.cmdCancel->Click();
    };
    // The dialog is opened directly and not through New Note, because the first note is still in
    // the editor and the button would ask about saving it before anything else.
    TEditNoteRec rec = NewRecord(1001);
    EXPECT_FALSE(ExecuteNoteProperties(rec, CT_NOTES, false, false, "", 0));
    EXPECT_EQ(shown, "\r\nThis action has already been assigned to another note.");
}

TEST_F(NoteWriting, ANewNoteWhoseLockIsRefusedIsToldOfAndListedWithTheUnsignedNotes) {
    ShowNotes();
    // Replaces the host's answer to the lock call only, so the creation before it runs for real.
    // The piece after the caret is the reason, and it opens the text the user sees.
    FHost.On("DNX LOCK RECORD", [](const devserver::Request&) {
        return devserver::Reply::Text("1^Another session holds this document.");
    });
    FProps = [](TfrmNoteProperties& f) { f.cmdOK->Click(); };
    const std::string before = NewestNote();
    Page().acNewNoteExecute();
    const std::string ien = NewestNote();
    // The note is created before it is locked, so a refused lock cannot undo it. That is why the
    // user has to be told that an unsigned note now exists.
    ASSERT_NE(ien, before) << "the host made the note";
    ASSERT_EQ(FBoxes.size(), 1u) << Captions();
    EXPECT_EQ(FBoxes[0].Caption, "Note Created Unsigned");
    // With a start position of 0, rfind can match only at the very beginning, so a result of 0
    // means that the text starts with the host's reason.
    EXPECT_EQ(FBoxes[0].Text.rfind("Another session holds this document.", 0), 0u) << FBoxes[0].Text;
    EXPECT_NE(FBoxes[0].Text.find("kept unsigned"), std::string::npos) << FBoxes[0].Text;
    EXPECT_EQ(Page().EditingIndex(), -1);
    // Entries in Changes are what the session still has to sign or save. A note it could not lock
    // must not be among them, though it does appear in the list below.
    EXPECT_FALSE(Changes->Exist(CH_DOC, ien)) << "an unlocked note is not in the session's changes";
    bool listed = false;
    for (int i = 0; i < Page().lstNotes->Items()->Count(); ++i)
        listed = listed || Piece(Page().lstNotes->Items()->Strings(i), '^', 1) == ien;
    EXPECT_TRUE(listed) << "listed again from the host's unsigned notes";
}

TEST_F(NoteWriting, ACancelledDialogCreatesNothing) {
    ShowNotes();
    const std::string before = NewestNote();
    Page().acNewNoteExecute();  // the dialog is cancelled
    EXPECT_EQ(NewestNote(), before);
    EXPECT_EQ(Page().EditingIndex(), -1);
    // FProps was never set, so the fixture's handler answered with mrCancel. Neither the host nor
    // the editor may show a trace of the attempt.
    EXPECT_FALSE(Page().pnlWrite->Visible());
}

TEST_F(NoteWriting, SaveWithoutSignatureStoresTheTextAndShowsTheNote) {
    ShowNotes();
    const std::string ien = NewNote();
    Page().memNewNote->SetText("S: better today\nA/P: home tomorrow");
    Page().acSaveNoSigExecute();
    EXPECT_EQ(HostText(ien), "S: better today\nA/P: home tomorrow");
    EXPECT_EQ(Page().EditingIndex(), -1);
    EXPECT_EQ(Page().lstNotes->ItemID(), ien) << "the saved note is selected";
    EXPECT_NE(NoteText().find("home tomorrow"), std::string::npos);
    // With no note in the editor, the second save only shows its box. As no boxes were cleared in
    // between, the single caption below also proves that the first save went through without one.
    Page().acSaveNoSigExecute();
    EXPECT_EQ(Captions(), "Save Progress Note|");
}

TEST_F(NoteWriting, AutosaveSavesChangedTextAndRetriesAfterARefusedSave) {
    ShowNotes();
    const std::string ien = NewNote();
    // Calls are counted from here because creating the note may already have sent text. Only the
    // difference matters for the unchanged case.
    const size_t calls = CountOf("DNX SET DOCUMENT TEXT");
    Page().DoAutoSave(1);
    EXPECT_EQ(CountOf("DNX SET DOCUMENT TEXT"), calls) << "nothing changed, nothing sent";
    Page().memNewNote->SetText("first draft");
    Page().DoAutoSave(1);
    EXPECT_EQ(HostText(ien), "first draft");
    // A save that went through clears the flag, so the next tick sends nothing until the text
    // changes again.
    EXPECT_FALSE(Page().NoteChanged());
    EXPECT_TRUE(Page().timAutoSave->Enabled());
    // another session takes the lock: the save is refused and the change kept for the next tick
    FHost.DataStore().Execute("UPDATE document SET locked_by = 1202, lock_connection = NULL WHERE ien = " + ien, {});
    Page().memNewNote->SetText("second draft");
    Page().DoAutoSave(1);
    EXPECT_EQ(Captions(), "Error saving note text|");
    EXPECT_NE(FBoxes.back().Text.find("into a word processor or text editor"), std::string::npos);
    // The flag has to survive the refusal. Were it cleared, the next tick would see nothing to do
    // and the second draft would never reach the host.
    EXPECT_TRUE(Page().NoteChanged());
    EXPECT_EQ(HostText(ien), "first draft");
    EXPECT_TRUE(Page().timAutoSave->Enabled()) << "the timer runs on after an error";
    FHost.DataStore().Execute("UPDATE document SET locked_by = 1201 WHERE ien = " + ien, {});
    std::string lockError;
    // Changing the row only names user 1201 again, while the connection that held the lock was set
    // to NULL above. The session has to take the lock anew before a save can succeed.
    ASSERT_TRUE(LockDocument(std::stoll(ien), lockError)) << lockError;
    // Calls the timer's own handler instead of DoAutoSave, so the retry takes the path a real tick
    // takes.
    Page().timAutoSave->OnTimer(Page().timAutoSave);
    EXPECT_EQ(HostText(ien), "second draft");
    EXPECT_FALSE(Page().NoteChanged());
}

TEST_F(NoteWriting, AnEmptyNoteIsDeletedOnYesAndKeptOnNo) {
    ShowNotes();
    const std::string ien = NewNote();
    // Blanks, a tab and a line break count as no text. The test for an empty note looks at what is
    // left after white space and not at the length.
    Page().memNewNote->SetText("  \t\n ");
    FAnswer = [](const ui::TMessageBoxRequest&) { return ui::mrNo; };
    // Starts as true, so the false below must have been written by the call when the user chose
    // No.
    bool saved = true;
    Page().SaveCurrentNote(saved);
    EXPECT_FALSE(saved);
    EXPECT_EQ(Captions(), "Empty Note|");
    EXPECT_EQ(Page().EditingIndex(), 0);
    EXPECT_EQ(Query("SELECT COUNT(*) FROM document WHERE ien = " + ien), "1");
    // With no answer set, a box takes its default, which is Yes for this question. The same call
    // now deletes the note and reports success, since nothing is left to save.
    FAnswer = nullptr;  // Yes
    Page().SaveCurrentNote(saved);
    EXPECT_TRUE(saved);
    EXPECT_EQ(Query("SELECT COUNT(*) FROM document WHERE ien = " + ien), "0");
    EXPECT_FALSE(Changes->Exist(CH_DOC, ien));
    EXPECT_EQ(Page().EditingIndex(), -1);
}

TEST_F(NoteWriting, TheSilentPathDeletesOnlyANoteWithoutText) {
    ShowNotes();
    // a note of letters outside plain ASCII holds text: a context commit saves it
    const std::string kept = NewNote();
    // The letters with accents must count as text. If the check knew only plain ASCII letters as
    // content, a note made up of others could be taken for empty and deleted without a question.
    Page().memNewNote->SetText("Café öl");
    std::string why = "COMMIT";
    EXPECT_TRUE(Page().AllowContextChange(why));
    EXPECT_EQ(HostText(kept), "Café öl");
    EXPECT_EQ(Captions(), "") << "saved without a box";
    // an empty one goes without a question
    const std::string gone = NewNote();
    Page().memNewNote->SetText("\n\n");
    why = "COMMIT";
    EXPECT_TRUE(Page().AllowContextChange(why));
    EXPECT_EQ(Query("SELECT COUNT(*) FROM document WHERE ien = " + gone), "0");
    EXPECT_EQ(Captions(), "");
    // Silence lasts only for the commit. If it stayed on, later failures on this tab would go
    // without their boxes.
    EXPECT_FALSE(Page().Silent());
}

TEST_F(NoteWriting, AnEmptyNoteGoesThroughTheTabsDeleteWithoutItsQuestion) {
    // the tab's own Delete, silent: its clearing up (the visit's encounter data too), never "Delete this progress note?"
    struct TCase {
        const char* Name;
        std::function<void()> End;
    };
    // Two ways to the same end: the first goes through the question and its default Yes, the
    // second asks nothing. Everything checked in the loop has to hold for both.
    const TCase cases[] = {
        {"Yes to the empty note's question",
         [&] {
             bool saved = false;
             Page().SaveCurrentNote(saved);
             EXPECT_TRUE(saved);
         }},
        {"a context commit",
         [&] {
             std::string why = "COMMIT";
             EXPECT_TRUE(Page().AllowContextChange(why));
         }},
    };
    ShowNotes();
    for (const TCase& c : cases) {
        const std::string ien = NewNote();
        Page().memNewNote->SetText(" \r\n ");
        FBoxes.clear();
        // The call count is taken before the delete, so that its growth shows the visit being
        // cleared. Removing the document row alone would leave the counter as it is.
        const size_t visits = CountOf("QBWVOK NOTEVSTR");
        c.End();
        EXPECT_EQ(Query("SELECT COUNT(*) FROM document WHERE ien = " + ien), "0") << c.Name;
        EXPECT_EQ(Captions().find("Confirm Deletion"), std::string::npos) << c.Name << ": " << Captions();
        EXPECT_GT(CountOf("QBWVOK NOTEVSTR"), visits) << c.Name << ": the delete takes the note's visit out too";
        EXPECT_EQ(Page().EditingIndex(), -1) << c.Name;
        // The editor has to give way to the reading panel, or the tab would go on showing a note
        // that no longer exists. The next pass also relies on it, as New Note asks first while
        // something is being edited.
        EXPECT_FALSE(Page().pnlWrite->Visible()) << c.Name << ": the editor goes";
        EXPECT_TRUE(Page().pnlNote->Visible()) << c.Name;
        EXPECT_FALSE(Changes->Exist(CH_DOC, ien)) << c.Name;
    }
}

TEST_F(NoteWriting, ACommitThatCannotSaveKeepsThePatient) {
    ShowNotes();
    NewNote();
    // Real text is needed here. A blank note would take the delete path and never come to the
    // refused save.
    Page().memNewNote->SetText("S: text");
    std::string why;
    // the commit mode keeps the patient while the save fails
    FHost.DataStore().Execute("UPDATE document SET locked_by = 1202, lock_connection = NULL", {});
    EXPECT_FALSE(Page().AllowContextChange(why));
    EXPECT_EQ(Captions(), "Error saving note text|");
}

TEST_F(NoteWriting, StartingANewNoteWhileEditingAsksToSaveFirst) {
    ShowNotes();
    const std::string first = NewNote();
    Page().memNewNote->SetText("S: first note");
    // No cancels the new note altogether; it does not mean going on without saving. The first note
    // stays in the editor at row 0.
    FAnswer = [](const ui::TMessageBoxRequest&) { return ui::mrNo; };
    Page().acNewNoteExecute();
    EXPECT_EQ(Captions(), "Create New Note|");
    EXPECT_NE(FBoxes.back().Text.find("You are currently editing:\r\n\r\n"), std::string::npos);
    EXPECT_EQ(NewestNote(), first) << "No starts nothing";
    EXPECT_EQ(Page().EditingIndex(), 0);
    FAnswer = nullptr;
    // With the answer removed, the box takes its default and the first note is stored before the
    // second is created. NewNote can then be used as usual, because the dialog comes after the
    // question.
    const std::string second = NewNote();
    EXPECT_EQ(HostText(first), "S: first note") << "Yes saved the first note";
    EXPECT_NE(second, first);
}

TEST_F(NoteWriting, EditOpensTheNoteUnderEditAndIsRefusedWhileAnotherUserHoldsIt) {
    ShowNotes();
    FHost.DataStore().Execute("UPDATE document SET locked_by = 1202, lock_connection = NULL WHERE ien = 4708", {});
    Select("4708");
    Page().acEditNoteExecute();
    EXPECT_EQ(Captions(), "Unable to Lock Note|");
    EXPECT_EQ(Page().EditingIndex(), -1);
    // The lock is asked for before anything else changes, so a refusal leaves no editor open and
    // no entry in the session's changes.
    EXPECT_FALSE(Changes->Exist(CH_DOC, "4708"));
    FBoxes.clear();
    FHost.DataStore().Execute("UPDATE document SET locked_by = NULL WHERE ien = 4708", {});
    Page().acEditNoteExecute();
    EXPECT_EQ(Captions(), "");
    EXPECT_EQ(Shape().front(), "EDIT Note being edited");
    EXPECT_TRUE(Changes->Exist(CH_DOC, "4708"));
    EXPECT_EQ(LockedBy(4708), 1201);
    // The text comes from the host's record. Loading it must not count as a change, which the next
    // check confirms.
    EXPECT_NE(Page().memNewNote->Text().find("A/P: (to be completed)"), std::string::npos);
    EXPECT_FALSE(Page().NoteChanged());
    Page().memNewNote->SetText(Page().memNewNote->Text() + "\nAddition.");
    Page().acSaveNoSigExecute();
    EXPECT_NE(HostText("4708").find("Addition."), std::string::npos);
}

TEST_F(NoteWriting, AFailedLoadLeavesTheNoteClosedUnlockedAndUnlisted) {
    ShowNotes();
    // The load answers -1 in place of a record. The lock has been taken by then, so the failure
    // has to be undone step by step: no editor, no change entry and no lock left behind.
    FHost.On("DNX LOAD RECORD FOR EDIT", [](const devserver::Request&) { return devserver::Reply::Lines({"-1"}); });
    Select("4708");
    Page().acEditNoteExecute();
    EXPECT_EQ(Captions(), "Unable to Edit Note|");
    EXPECT_EQ(Page().EditingIndex(), -1);
    EXPECT_FALSE(Page().pnlWrite->Visible());
    EXPECT_FALSE(Changes->Exist(CH_DOC, "4708"));
    // 0 means that nobody holds the note. A lock left here would keep other users out of a note
    // that is not open anywhere.
    EXPECT_EQ(LockedBy(4708), 0);
}

TEST_F(NoteWriting, ChangeTitleRewritesTheHeaderAndOffersTheNewBoilerplate) {
    ShowNotes();
    NewNote();
    Page().memNewNote->SetText("S: typed");
    FProps = [](TfrmNoteProperties& f) {
        f.cboNewTitle->SetExactByIEN(1004, "WOUND CARE NOTE");
        f.cboNewTitleClick();
        f.cmdOK->Click();
    };
    int query = 0;
    // Takes over from the fixture's handler for the rest of the test, so it must serve the
    // properties dialog itself. Any other window counts as the boilerplate choice and is
    // cancelled, which leaves the typed text alone.
    ui::TModalHandlerScope boilerplate([&](ui::TCustomForm& Form) {
        if (auto* props = dynamic_cast<TfrmNoteProperties*>(&Form)) {
            FProps(*props);
            return ui::mrNone;
        }
        ++query;  // the boilerplate choice: ignore
        return ui::mrCancel;
    });
    Page().cmdChangeClick(Page().cmdChange);
    EXPECT_EQ(Page().EditNote().Title, 1004);
    // The header pads the title with a space on each side, and the comparison is exact.
    EXPECT_EQ(Page().lblNewTitle->Caption(), " Wound Care Note ");
    EXPECT_EQ(query, 1) << "the note has text: the user chooses how to use the boilerplate";
    EXPECT_EQ(Page().memNewNote->Text(), "S: typed");
    // The row in the list is rewritten along with the header, so list and editor cannot name two
    // different titles.
    EXPECT_NE(Piece((*Page().lstNotes->Items())[0], '^', 2).find("Wound Care Note"), std::string::npos);
}

TEST_F(NoteWriting, ANoteOfAConsultRequestAsksBeforeItsTitleChangesAndHoldsTheRequestsOrder) {
    NotesPage::ShowNotes("100008");
    GiveVisit();
    FDialogs.clear();
    FProps = [](TfrmNoteProperties& f) {
        f.cboNewTitle->SelectByIEN(1006);
        f.cboNewTitleClick();
        f.lstRequests->SetItemIndex(0);
        f.cmdOK->Click();
    };
    Page().acNewNoteExecute();
    ASSERT_EQ(Page().EditingIndex(), 0) << Captions();
    EXPECT_EQ(Page().EditNote().PkgIEN, 901);
    // NewestNote looks at patient 100001 only, and this note is another patient's, so the highest
    // number of all documents is taken.
    EXPECT_EQ(Query("SELECT consult_ien FROM document WHERE ien = (SELECT MAX(ien) FROM document)"), "901");
    // The first argument is a document and the second a consult request. With 0 for the document,
    // the match can only come from the linked request 901.
    EXPECT_TRUE(Page().ActiveEditOf(0, 901)) << "the consults tab is told the request is being written for";
    EXPECT_EQ(Query("SELECT locked_by FROM order_entry WHERE ien = 5007"), "1201") << "the request's order is held";
    // Cancel in the question leaves everything as it was
    FDialogs.clear();
    // Cancels this one question and takes the first button for any other, so an unexpected box
    // would show up in the captions without changing the course of the test.
    FAnswer = [](const ui::TMessageBoxRequest& Box) {
        return Box.Caption == "Disassociate Consults?" ? ui::mrCancel : Box.Buttons.front();
    };
    Page().cmdChangeClick(Page().cmdChange);
    EXPECT_EQ(Captions(), "Disassociate Consults?|");
    EXPECT_EQ(FBoxes.back().Text, "If this title is changed, Any Consults will be disassociated with this note");
    // The question comes before the properties dialog, so Cancel must mean that the dialog never
    // opened. The list was cleared above, as the creation had put its own dialog there.
    EXPECT_TRUE(FDialogs.empty());
    EXPECT_EQ(Page().EditNote().Title, 1006);
    FAnswer = nullptr;
}

TEST_F(NoteWriting, ReloadBoilerplateWithoutAnySaysSo) {
    ShowNotes();
    FProps = [](TfrmNoteProperties& f) {
        f.cboNewTitle->SelectByIEN(1002);
        f.cboNewTitleClick();
        f.cmdOK->Click();
    };
    Page().acNewNoteExecute();
    ASSERT_EQ(Page().EditingIndex(), 0);
    // Title 1002 has no boilerplate, so the command must say so in a box and has nothing to offer
    // for appending or replacing.
    Page().mnuActLoadBoiler->Click();
    EXPECT_EQ(Captions(), "Load Boilerplate Text|");
}

// ---- Addenda, interdisciplinary entries and alerts

TEST_F(NoteWriting, MakeAddendumCreatesItUnderItsOwnTopRow) {
    ShowNotes();
    Select("4704");
    // No answer is set in FProps, and the fixture would cancel the properties dialog. The addendum
    // is created all the same, so it does not depend on that dialog.
    Page().acAddendumExecute();
    const std::string ien = NewestNote();
    EXPECT_EQ(Query("SELECT addendum_to FROM document WHERE ien = " + ien), "4704");
    EXPECT_EQ(Shape().front(), "ADDENDUM New Addendum in Progress");
    EXPECT_EQ(Page().tvNotes->Items()->GetFirstNode()->getFirstChild()->ImageIndex(), IMG_ADDENDUM);
    EXPECT_TRUE(Changes->Exist(CH_DOC, ien));
    // the header's title, which names the parent's title
    EXPECT_EQ(Piece((*Page().lstNotes->Items())[0], '^', 2), "Addendum to: NURSING NOTE");
    EXPECT_EQ(Page().lblNewTitle->Caption(), " Addendum to: NURSING NOTE ");
    // the unsigned addendum takes no addendum of its own: the host says why
    Page().memNewNote->SetText("Addendum text.");
    Page().acSaveNoSigExecute();
    Select(ien);
    FBoxes.clear();
    // The saved addendum is selected now, and the command is refused with a box. The newest number
    // staying the same shows that nothing was created before the refusal.
    Page().acAddendumExecute();
    EXPECT_EQ(Captions(), "Insufficient Authorization|");
    EXPECT_EQ(NewestNote(), ien);
}

TEST_F(NoteWriting, ANewInterdisciplinaryEntryHangsUnderItsParent) {
    ShowNotes();
    Select("4705");
    bool idOnly = false;
    FProps = [&](TfrmNoteProperties& f) {
        idOnly = f.FIDNoteTitlesOnly;
        f.cmdOK->Click();
    };
    Page().acAddNewEntryIDNExecute();
    const std::string ien = NewestNote();
    EXPECT_TRUE(idOnly);
    EXPECT_EQ(Query("SELECT id_parent FROM document WHERE ien = " + ien), "4705");
    // The node is looked up after the entry was made, since a pointer taken earlier might not
    // survive a rebuild of the tree.
    ui::TTreeNode* parent = Node("4705");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->ImageIndex(), IMG_IDNOTE_OPEN);
    // among the parent's entries (the open parent sorts its entries as it always does)
    ui::TTreeNode* entry = Node(ien);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Parent(), parent);
    EXPECT_EQ(entry->ImageIndex(), IMG_ID_CHILD);
    EXPECT_EQ(Page().tvNotes->Selected(), entry);
}

TEST_F(NoteWriting, ASmartNotificationOffersANoteOfItsTitleAndAGarbledAddendumCreatesNothing) {
    ShowNotes();
    // the demo's smart notification is the nurse's; the physician gets it too
    FHost.DataStore().Execute(
        "INSERT INTO alert_recipient (xqaid, user_ien, forwarded_by, forwarded_at, comment)"
        " VALUES ('DNXSMART,100001,1202;1', 1201, NULL, NULL, '')",
        {});
    // Loads the same notification afresh for every round. Clear drops the one already worked on,
    // and Next makes the added one current, which ProcessNotifications needs.
    auto process = [&] {
        Notifications->Clear();
        Notifications->Add(NotesPatient, 903, "ASHFORD,MIRA J:Wound care review due^DNXSMART,100001,1202;1");
        Notifications->Next();
        Page().ProcessNotifications();
    };
    const std::string before = NewestNote();
    std::function<void(TfrmNotificationProcessor&)> answer;
    // The handler calls whatever is in answer at that moment, so each round only swaps the
    // function. As throws for any other window, which also shows that the new note of the last
    // round opens no properties dialog.
    ui::TModalHandlerScope processor([&](ui::TCustomForm& Form) {
        answer(As<TfrmNotificationProcessor>(Form));
        return ui::mrNone;
    });
    answer = [](TfrmNotificationProcessor& f) { f.btnCancel->Click(); };
    process();
    EXPECT_EQ(Captions(), "Notifications|");
    EXPECT_EQ(FBoxes.back().Text, "Notification Processing Cancelled");
    // an addendum to a note whose number the host garbled: -1 would mean the selected note
    FBoxes.clear();
    // The number in this row has a letter O where a zero belongs, so it cannot be read as a
    // number. The row can still be chosen in the dialog, and the failure comes only when the
    // addendum is about to be made.
    FHost.On("QBB3UTL GET EXISTING NOTES",
             [](const devserver::Request&) { return devserver::Reply::Lines({"1", "47O4^WOUND CARE NOTE^12/30/2026@10:00"}); });
    // A real note is selected on purpose of this check: if the unreadable number fell back to the
    // selection, an addendum to 4704 would appear and the newest number would change.
    Select("4704");
    answer = [](TfrmNotificationProcessor& f) {
        f.rbtnAddendOneOfTheFollowing->SetChecked(true);
        f.lbxCurrentNotesAvailable->SetItemIndex(0);
        f.btnOK->Click();
    };
    process();
    EXPECT_EQ(Captions(), "Unable to Process Alert|");
    EXPECT_EQ(NewestNote(), before) << "nothing is created, on the selected note or any other";
    EXPECT_EQ(Page().EditingIndex(), -1);
    // a new note of the notification's title
    FBoxes.clear();
    answer = [](TfrmNotificationProcessor& f) { f.btnOK->Click(); };
    process();
    const std::string ien = NewestNote();
    ASSERT_NE(ien, before) << Captions();
    // The title comes from the notification and not from a choice of the user, and its boilerplate
    // is in the editor.
    EXPECT_EQ(Query("SELECT title_ien FROM document WHERE ien = " + ien), "1004");
    EXPECT_EQ(Page().EditingIndex(), 0);
    EXPECT_NE(Page().memNewNote->Text().find("Wound location:"), std::string::npos);
}

TEST_F(NoteWriting, ATemplatesAuthorIsTakenCheckedOrRefused) {
    ShowNotes();
    NewNote();
    // Builds the piece of XML a template returns, with the author's number and name in their own
    // elements.
    auto info = [](const std::string& Ien, const std::string& Name) {
        return "<DNX_DOC><AUTHOR_IEN>" + Ien + "</AUTHOR_IEN><AUTHOR_NAME>" + Name + "</AUTHOR_NAME></DNX_DOC>";
    };
    Page().UpdateNoteAuthor(info("999999", "Nobody,Known"));
    EXPECT_EQ(Captions(), "Invalid Author|");
    EXPECT_EQ(FBoxes.back().Text,
              "The author returned by the template (NOBODY,KNOWN) is not valid.\r\nThe note's author will remain as "
              "TALLIS,MAREN");
    // A number the host does not accept leaves the author as he was. The box shows the template's
    // name in capitals, though it was passed in mixed case.
    EXPECT_EQ(Page().EditNote().Author, 1201);
    FBoxes.clear();
    Page().UpdateNoteAuthor(info("1202", "QUILLER,JONAS"));
    EXPECT_EQ(Captions(), "") << "the nurse needs no cosigner for this title";
    EXPECT_EQ(Page().EditNote().Author, 1202);
    // The list keeps the author as number and name joined by a semicolon, so a new author has to
    // be written there as well as into the record and the header.
    EXPECT_EQ(Piece((*Page().lstNotes->Items())[0], '^', 5), "1202;QUILLER,JONAS");
    EXPECT_EQ(Page().stAuthor->Caption(), "QUILLER,JONAS");
    // a wound care note of the nurse needs a cosigner: the properties dialog opens after the box
    Page().UpdateNoteAuthor(info("1201", "TALLIS,MAREN"));
    FProps = [](TfrmNoteProperties& f) {
        f.cboNewTitle->SetExactByIEN(1004, "WOUND CARE NOTE");
        f.cboNewTitleClick();
        f.cmdOK->Click();
    };
    Page().cmdChangeClick(Page().cmdChange);
    ASSERT_EQ(Page().EditNote().Title, 1004);
    FBoxes.clear();
    FDialogs.clear();
    FProps = [](TfrmNoteProperties& f) { f.cmdCancel->Click(); };
    Page().UpdateNoteAuthor(info("1202", "QUILLER,JONAS"));
    EXPECT_EQ(Captions(), "Cosigner Required|");
    EXPECT_EQ(FBoxes.front().Text, "QUILLER,JONAS requires a cosigner for this note.");
    EXPECT_EQ(FDialogs, (Lines{"Progress Note Properties"}));
}

TEST_F(NoteWriting, ReloadBoilerplateAppendsReplacesOrIgnores) {
    ShowNotes();
    NewNote();
    // Kept as the measure for the third case, where replacing must give exactly this text again.
    const std::string boilerplate = Page().memNewNote->Text();
    ASSERT_FALSE(boilerplate.empty());
    struct Case {
        int Choice;  // 0 ignore, 1 append, 2 replace
        bool Changed;
    };
    // Setting the text in code marks the note as changed. Ignoring leaves that mark and appending
    // adds to the text, but replacing puts back the untouched boilerplate, so only the third case
    // ends unchanged.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
        Page().memNewNote->SetText("S: typed");
        ui::TModalHandlerScope choose([&](ui::TCustomForm& Form) {
            auto& form = As<TfrmNotesBP>(Form);
            // For choice 0 no button is set, so the form closes with its default, which ignores
            // the boilerplate.
            if (c.Choice == 1) form.radAppend->SetChecked(true);
            if (c.Choice == 2) form.radReplace->SetChecked(true);
            form.cmdClose->Click();
            return ui::mrNone;
        });
        Page().mnuActLoadBoiler->Click();
        const std::string text = Page().memNewNote->Text();
        if (c.Choice == 0) { EXPECT_EQ(text, "S: typed"); }
        if (c.Choice == 1) { EXPECT_EQ(text.rfind("S: typed\r\n", 0), 0u) << text; }
        if (c.Choice == 1) { EXPECT_NE(text.find("A/P:"), std::string::npos) << text; }
        if (c.Choice == 2) { EXPECT_EQ(text, boilerplate); }
        EXPECT_EQ(Page().NoteChanged(), c.Changed) << c.Choice;
    }
}

TEST_F(NoteWriting, OnTimeoutTheTextIsSavedWithoutABoxAndAnEmptyUncleanNoteGoes) {
    ShowNotes();
    const std::string kept = NewNote();
    Page().memNewNote->SetText("S: written before the timeout");
    Page().CloseOnTimeout();
    EXPECT_EQ(HostText(kept), "S: written before the timeout");
    EXPECT_EQ(Captions(), "");
    // Unlike a context commit, a timeout leaves the tab silent, since there is nobody at the
    // screen to answer a box.
    EXPECT_TRUE(Page().Silent());
    // an empty note whose last save was not clean is deleted; a clean one is left as it is
    const std::string gone = NewNote();
    Page().memNewNote->SetText("");
    // The mark is set in the store directly. Together with the empty text it makes the note one
    // the timeout may delete.
    FHost.DataStore().Execute("UPDATE document SET unclean = 1 WHERE ien = " + gone, {});
    Page().CloseOnTimeout();
    EXPECT_EQ(Query("SELECT COUNT(*) FROM document WHERE ien = " + gone), "0");
    EXPECT_FALSE(Changes->Exist(CH_DOC, gone));
    EXPECT_EQ(Captions(), "");
}

TEST_F(NoteWriting, AnAlertedNoteIsShownAloneAndItsAddendumAlertDeleted) {
    ShowNotes();
    // An alert needs two rows, one for itself and one for each recipient. The note's number stands
    // both in the alert's id and in its data column.
    FHost.DataStore().Execute(
        "INSERT INTO alert (xqaid, dfn, follow_up, info_only, urgency, location, message, data, created_at, removable)"
        " VALUES ('DNXADD,4704,1201;1', 100001, 903, 0, 'Moderate', '3N', 'Addendum added to NURSING NOTE', '4704',"
        " datetime('now'), 1)",
        {});
    FHost.DataStore().Execute(
        "INSERT INTO alert_recipient (xqaid, user_ien, forwarded_by, forwarded_at, comment)"
        " VALUES ('DNXADD,4704,1201;1', 1201, NULL, NULL, '')",
        {});
    Notifications->Add(NotesPatient, 903, "ASHFORD,MIRA J:Addendum added to NURSING NOTE^DNXADD,4704,1201;1");
    Notifications->Next();
    Page().ProcessNotifications();
    EXPECT_EQ(Captions(), "");
    // The whole shape is compared, so any other note left in the tree would fail the test. Only
    // the top row and the alerted note may be there.
    EXPECT_EQ(Shape(), (Lines{"ALERT Alerted Note", ".4704 " + Node("4704")->Text()}));
    EXPECT_NE(NoteText().find("Left shin ulcer photographed"), std::string::npos);
    // Asks for this user's recipient row alone, as processing the alert has to take it off his
    // list.
    EXPECT_EQ(Query("SELECT COUNT(*) FROM alert_recipient WHERE xqaid = 'DNXADD,4704,1201;1' AND user_ien = 1201"),
              "0");
}

TEST_F(NoteWriting, AnAlertWithoutANoteSaysSo) {
    ShowNotes();
    FHost.DataStore().Execute(
        "INSERT INTO alert (xqaid, dfn, follow_up, info_only, urgency, location, message, data, created_at, removable)"
        " VALUES ('DNXADD,0,1201;1', 100001, 903, 0, 'Moderate', '3N', 'Addendum added', '', datetime('now'), 1)",
        {});
    FHost.DataStore().Execute(
        "INSERT INTO alert_recipient (xqaid, user_ien, forwarded_by, forwarded_at, comment)"
        " VALUES ('DNXADD,0,1201;1', 1201, NULL, NULL, '')",
        {});
    // The id has 0 where the note's number would be, and the data column is empty, so neither
    // place leads to a note. The tab has to say so in a box.
    Notifications->Add(NotesPatient, 903, "ASHFORD,MIRA J:Addendum added^DNXADD,0,1201;1");
    Notifications->Next();
    Page().ProcessNotifications();
    EXPECT_EQ(Captions(), "Unable to Process Alert|");
}

TEST_F(NoteWriting, Screenshots) {
    ShowNotes();
    const std::string dialogFile = (std::filesystem::current_path() / "note-properties.png").string();
    // A picture from an earlier run would pass the size check below, so it is removed first.
    std::filesystem::remove(dialogFile);
    FProps = [&](TfrmNoteProperties& f) {
        f.cboNewTitle->SetExactByIEN(8101, "PATIENT RECORD FLAG CATEGORY I - BEHAVIORAL");
        f.cboNewTitleClick();
        // The picture has to be taken inside the callback, the only time the dialog is open.
        EXPECT_TRUE(ui::test::SaveScreenshot(&f, dialogFile));
        f.cmdCancel->Click();
    };
    TEditNoteRec rec = NewRecord(1001);
    EXPECT_FALSE(ExecuteNoteProperties(rec, CT_NOTES, false, false, "", 0));
    // The size only shows that an image with some content was written; how it looks is left to the
    // eye. A missing file makes file_size throw.
    EXPECT_GT(std::filesystem::file_size(dialogFile), 2000u);
    NewNote();
    Page().memNewNote->SetText(Page().memNewNote->Text() + "\nWalked the ward twice.");
    const std::string tabFile = (std::filesystem::current_path() / "notes-writing.png").string();
    std::filesystem::remove(tabFile);
    ASSERT_TRUE(ui::test::SaveScreenshot(FFrame.get(), tabFile));
    EXPECT_GT(std::filesystem::file_size(tabFile), 2000u);
    // the header keeps Change... inside the page
    EXPECT_LE(Page().cmdChange->Left() + Page().cmdChange->Width(), Page().pnlFields->ClientWidth());
}

TEST_F(NoteWriting, OtherSubsystemsAskWhatTheTabIsEditing) {
    ShowNotes();
    EXPECT_FALSE(Page().CanFinishReminder());
    const std::string ien = NewNote();
    EXPECT_TRUE(Page().ActiveEditOf(std::stoll(ien), 0));
    EXPECT_FALSE(Page().ActiveEditOf(4704, 0));
    EXPECT_FALSE(Page().ActiveEditOf(4704, 901)) << "no consult request is linked";
    EXPECT_TRUE(Page().CanFinishReminder());
    Page().AssignRemForm();
    // The reminder dialog gets the tab's own editor and list and not copies, so what it writes
    // lands in the note being edited.
    EXPECT_EQ(RemForm.NewNoteRE, Page().memNewNote);
    EXPECT_EQ(RemForm.NoteList, Page().lstNotes);
    ASSERT_TRUE(RemForm.CanFinishProc);
    EXPECT_TRUE(RemForm.CanFinishProc());
    Page().memNewNote->SetText("S: done");
    bool saved = false;
    Page().SaveCurrentNote(saved);
    EXPECT_TRUE(saved);
    // AssignRemForm was not called again, yet the answer has changed. The function handed over
    // asks for the tab's state at each call, so it cannot go stale when the note is closed.
    EXPECT_FALSE(RemForm.CanFinishProc());
    EXPECT_FALSE(Page().ActiveEditOf(std::stoll(ien), 0));
    saved = false;
    Page().SaveCurrentNote(saved);
    EXPECT_FALSE(saved) << "nothing being edited leaves the answer as it was";
}

// The reminder window's part in Finish, for a note being written.
class NoteReminderWindow : public IRemDlgFinishHost {
public:
    double VitalsDate() const override { return 0; }
    void SetVitalsDate(double) override {}
    // The window offers no reminder of its own, so Finish has to find the ticked element by way of
    // the reminders in process.
    TReminderDialog* Reminder() const override { return nullptr; }
    bool ProcessingTemplate() const override { return false; }
    std::vector<std::string> WipeIENs(TReminderDialog*) const override { return {}; }
    void ResetProcessing() override {
        // The objects are freed before the list is emptied. The other way round, the entries would
        // be gone and KillObjects would find nothing to free.
        RemindersInProcess->KillObjects();
        RemindersInProcess->Clear();
    }
    void SetFinishEnabled(bool) override {}
    void HideWindow() override {}
    // Only notes that Finish asked for the close, which the test takes as the sign that it ran to
    // its end.
    void CloseWindow() override { Closed = true; }
    bool Closed = false;
};

TEST_F(NoteWriting, AFinishedReminderDialogWritesIntoTheNoteBeingEditedAndFilesItsVisit) {
    // The reminder data has to be in the store before the session starts and the patient is
    // selected, so that both see it.
    FHost.DataStore().LoadFixture("demo_reminders");
    ShowNotes();
    NewNote();
    Page().AssignRemForm();
    ASSERT_EQ(RemForm.NewNoteRE, Page().memNewNote);
    Page().memNewNote->SetText("S: seen for a cough");
    TReminder* flu = GetReminder("R601^Influenza Immunization^^^1^1^1");
    ASSERT_NE(flu, nullptr);
    ASSERT_NE(flu->ElementByDlgID("10"), nullptr);
    // Ticks the element as a user would in the dialog. Finish turns this one tick into the note's
    // text, the encounter entry and the finding checked below.
    flu->ElementByDlgID("10")->SetChecked(true);
    NoteReminderWindow window;
    FinishReminderDialog(window);
    EXPECT_TRUE(window.Closed) << Captions();
    // The typed text stays in front, and the reminder's part follows after a blank line with its
    // own heading and indents.
    EXPECT_EQ(Page().memNewNote->Text(), "S: seen for a cough\r\n\r\n  Clinical Reminder Activity\r\n"
                                         "  Influenza Immunization:\r\n    Influenza vaccine given today.\r\n");
    // The entry has to hang on the visit GiveVisit set, patient 100001 at location 11. The join
    // would find nothing if Finish had filed it under another visit.
    EXPECT_EQ(Query("SELECT COUNT(*) FROM encounter_entry e JOIN encounter_visit v ON v.ien = e.visit_ien"
                    " WHERE v.dfn = 100001 AND v.location_ien = 11 AND e.kind = 'IMM' AND e.code = 'FLU'"),
              "1");
    EXPECT_EQ(Query("SELECT COUNT(*) FROM reminder_finding WHERE dfn = 100001 AND finding = 'FLU'"), "1");
    ASSERT_EQ(ProcessedReminders->Count(), 1);
    // The reminder was asked for as "R601", while the processed list keeps the bare number.
    EXPECT_EQ(Piece((*ProcessedReminders)[0], '^', 1), "601");
}

TEST_F(NoteWriting, ShiftOrCtrlTabInTheEditorIsNoTab) {
    ShowNotes();
    NewNote();
    Page().memNewNote->SetText("");
    // Sends the key together with the character it would type, so the test also covers an editor
    // that stops the key but lets the character through.
    ui::test::KeyDown(Page().memNewNote, ui::VK_TAB, 0, "\t");
    EXPECT_EQ(Page().memNewNote->Text(), "\t") << "a plain Tab is typed";
    ui::test::KeyDown(Page().memNewNote, ui::VK_TAB, ui::ssShift, "\t");
    ui::test::KeyDown(Page().memNewNote, ui::VK_TAB, ui::ssCtrl, "\t");
    ui::test::KeyDown(Page().memNewNote, ui::VK_ESCAPE, 0, "\x1b");
    // Still the single tab from the first key: neither of the two combinations nor Escape adds a
    // character or takes one away.
    EXPECT_EQ(Page().memNewNote->Text(), "\t");
}

// ---- The host's code page

TEST(HostCodePage, CharactersOutsideItTakeTheirPlainForms) {
    struct Case {
        const char* In;
        const char* Want;
    };
    // One character may turn into two, as the greater-or-equal sign becomes ">=". The accented e
    // and the plus-minus sign belong to the code page and stay, while the beta has no plain form
    // and becomes a question mark.
    const Case cases[] = {{"BP \u2265 140", "BP >= 140"}, {"K \u2264 3.5", "K <= 3.5"}, {"PO \u2192 IV", "PO -> IV"},
                          {"5\u20137 days", "5-7 days"},   {"\u201Cok\u201D", "\"ok\""},    {"Caf\u00e9 \u00b1", "Caf\u00e9 \u00b1"},
                          {"\u03b2-blocker", "?-blocker"}, {"plain", "plain"}};
    for (const Case& c : cases) EXPECT_EQ(ToHostCodePage(c.In), c.Want) << c.In;
}

TEST_F(NoteWriting, TheEditorShowsWhatTheNoteWillHold) {
    ShowNotes();
    const std::string ien = NewNote();
    Page().memNewNote->SetText("BP \u2265 140 \u2192 recheck");
    // The text is converted when it enters the editor and not at the save, so the user sees the
    // loss or change while it can still be corrected.
    EXPECT_EQ(Page().memNewNote->Text(), "BP >= 140 -> recheck");
    // a paste lands, and is recorded, in the same form, so its record is found in the note again
    ui::Clipboard()->SetAsText("K \u2264 3.5");
    // The caret goes to the end so that the paste follows the text. The size counts bytes, which
    // equals the number of characters here because the converted text is plain ASCII.
    Page().memNewNote->SetSelStart(static_cast<int>(Page().memNewNote->Text().size()));
    Page().memNewNote->Perform(ui::WM_PASTE, 0, 0);
    EXPECT_EQ(Page().memNewNote->Text(), "BP >= 140 -> recheckK <= 3.5");
    TCopyEditMonitor* monitor = Page().NewEditMonitor->EditMonitor();
    ASSERT_NE(monitor, nullptr);
    // The list is checked before back() is used, which is undefined on an empty one.
    ASSERT_FALSE(monitor->PasteText.empty());
    EXPECT_EQ(monitor->PasteText.back().PastedText, (Lines{"K <= 3.5"}));
    Page().memNewNote->SetText("BP \u2265 140 \u2192 recheck");
    Page().acSaveNoSigExecute();
    // What the host stores is the same string the editor showed after SetText, so no second
    // conversion changes the note on its way.
    EXPECT_EQ(HostText(ien), "BP >= 140 -> recheck");
}

}  // namespace
}  // namespace zelt::test
