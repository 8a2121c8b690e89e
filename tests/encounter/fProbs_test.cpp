// The problems page in the main window against the host's demo problems: loading each view with
// its marks, comments, columns and counts, the filters, the default view, and the direct actions.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <numeric>

#include <QImage>

#include "../frame/MainWindowFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "encounter/fProbCmt.h"
#include "encounter/fProbEdt.h"
#include "encounter/fProbFreetext.h"
#include "encounter/fProbLex.h"
#include "encounter/fProbflt.h"
#include "encounter/fVOKLex.h"
#include "reports/fReportsPrint.h"
#include "reports/fRptBox.h"
#include "platform/ui/ComCtrls.h"
#include "encounter/fProbs.h"
#include "frame/fFrame.h"
#include "encounter/rProbs.h"
#include "encounter/uProbs.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "controls/mTreeGrid.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

// The patients' DFNs given to Start. The first is the one most tests use, with five active
// problems, one inactive and one removed; the second is the inpatient whose view goes by service.
constexpr const char* Galloway = "100010";
constexpr const char* Ashford = "100001";

// Starts the main window on the problems page with the demo data. The tests act through the page's
// own methods and menu items, then look in three places: the grid's columns, the boxes shown, and
// the host's tables read with SQL.
class ProblemsPage : public MainWindow {
protected:
    // The data is loaded in the constructor, before Show logs in. A test that needs other data
    // changes the tables before Show as well, or the page has already read the old rows.
    ProblemsPage() {
        for (const char* fixture : {"demo_encounter", "demo_lexicon", "demo_problems"})
            FHost.DataStore().LoadFixture(fixture);
    }
    // The user's settings, the filters and the patient's data are globals that the page shares
    // with its dialogs. They are dropped here so that the next test does not start with this one's
    // view or filters.
    ~ProblemsPage() override {
        PLUser.reset();
        PLFilters.reset();
        PLPt.reset();
    }

    // Logs in, fixes the window's size, opens the tab and waits until the list has been drawn. An
    // ASSERT that fails in here ends this helper and not the calling test.
    void Show(const std::string& DFN, const std::string& Codes = "tallis12;maren.1201") {
        Start(Codes, DFN, "610");
        ASSERT_NE(frmProblems, nullptr);
        FFrame->SetBounds(0, 0, 1100, 720);
        FFrame->SetActiveTab(CT_PROBLEMS);
        // Waiting for at least one line also works for a patient without problems, because the
        // empty list shows a line that says so.
        ASSERT_TRUE(ui::test::WaitFor([&] { return frmProblems->DisplayCount > 0 && frmProblems->lstProbList->Count() > 0; }));
    }
    // The encounter the actions need: the physician at PRIMARY CARE BLUE.
    void SetEncounter() {
        // These two values come back in the tests that file a problem: 1201 as the responsible
        // provider and 21 as the clinic.
        Encounter->SetProvider(1201);
        Encounter->SetLocation(21);
    }
    TfrmProblems& Page() const { return *frmProblems; }
    // The grid line of the problem; -1 when it is not shown.
    int LineOf(const std::string& IEN) const {
        // MString reads one column of a grid line; column 1 is the problem's number. Others used
        // here are 2 for the marks, 3 for the description, 7 to 9 for location, provider and
        // service, 11 for the clinic's number and 12 for the service's.
        for (int i = 0; i < Page().lstProbList->Count(); ++i)
            if (Page().MString(i, 1) == IEN) return i;
        return -1;
    }
    // Clears the selection, selects the given problems and leaves the item index on the last of
    // them. An ASSERT stops the helper if one is not shown, before its line number of -1 could be
    // used.
    void SelectOnly(std::initializer_list<std::string> IENs) {
        for (int i = 0; i < Page().lstProbList->Count(); ++i) Page().lstProbList->SetSelected(i, false);
        for (const std::string& ien : IENs) {
            ASSERT_GE(LineOf(ien), 0) << ien;
            Page().lstProbList->SetSelected(LineOf(ien), true);
            Page().lstProbList->SetItemIndex(LineOf(ien));
        }
        // The selection was changed by code, so the menu states are brought up to date explicitly;
        // the tests read them right after this call.
        Page().UpdateActionStates();
    }
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const ui::TMessageBoxRequest& box : FBoxes) captions.push_back(box.Caption);
        return captions;
    }
    std::string Stored(const std::string& Sql) { return FHost.DataStore().QueryValue(Sql).value_or("<none>"); }
};

TEST_F(ProblemsPage, ActiveViewShowsMarksCountsAndTheInactiveCodeWarningOnce) {
    Show(Galloway);
    EXPECT_EQ(CountOf("QBQQPL PROBLEM LIST"), 1u);
    // active, not removed: 7005, 7006, 7021, 7022, 7023
    EXPECT_EQ(Page().FAllProblems.size(), 5u);
    EXPECT_EQ(Page().lblProbList->Caption(), "Active Problems   (5 of 5)");
    // The mark column has fixed places: the status first, the asterisk for acute third, and from
    // the fifth on "(u)" or "#". The two adjacent literals join into seven characters, as long as
    // "A   (u)".
    EXPECT_EQ(Page().MString(LineOf("7023"), 2), "A * " "   ");  // acute
    EXPECT_EQ(Page().MString(LineOf("7022"), 2), "A   (u)");     // transcribed
    EXPECT_EQ(Page().MString(LineOf("7006"), 2), "A   #");       // SNOMED CT code inactive
    EXPECT_EQ(Page().MString(LineOf("7005"), 7), "Cardiology Clinic");
    EXPECT_EQ(Page().MString(LineOf("7005"), 8), "Tallis,Maren");
    EXPECT_EQ(Page().MString(LineOf("7006"), 11), "0");  // no clinic
    EXPECT_NE(Page().MString(LineOf("7021"), 3).find("ICD-10-CM Text: Essential Hypertension"), std::string::npos);
    // comments only for the problems that have them
    EXPECT_EQ(CountOf("QBQQPL PROB COMMENTS"), 2u);
    ASSERT_EQ(Captions(), std::vector<std::string>{"Inactive SNOMED CT Codes Found"});
    EXPECT_NE(FBoxes[0].Text.find("There are 1 active problem(s)"), std::string::npos);
    // newest update first
    EXPECT_EQ(Page().MString(0, 1), "7023");

    Page().SetView('B');
    Page().SetView('A');
    EXPECT_EQ(Captions().size(), 1u);  // once per patient
    // The first load and the two changes of view make three. Each change of view reads the list
    // again, yet the box about the inactive code stays at one.
    EXPECT_EQ(CountOf("QBQQPL PROBLEM LIST"), 3u);
}

TEST_F(ProblemsPage, ViewsTakeTheirRowsAndColumns) {
    Show(Galloway);
    Page().SetView('I');
    EXPECT_EQ(Page().lblProbList->Caption(), "Inactive Problems   (1 of 1)");
    EXPECT_EQ(Page().MString(0, 1), "7007");
    Page().SetView('R');
    EXPECT_EQ(Page().lblProbList->Caption(), "Removed Problems   (1 of 1)");
    EXPECT_EQ(Page().MString(0, 1), "7024");
    Page().SetView('B');
    EXPECT_EQ(Page().lblProbList->Caption(), "Active and Inactive Problems   (6 of 6)");
    // the outpatient view shows the location, not provider or service
    EXPECT_GT(Page().hdrProbList->Sections()->Items(6)->Width(), 0);
    EXPECT_EQ(Page().hdrProbList->Sections()->Items(7)->Width(), 0);
    EXPECT_GT(Page().hdrProbList->Sections()->Items(1)->Width(), 0);
    // a grid line reads as its column names and values
    EXPECT_NE(Page().lstProbList->Items()->Strings(LineOf("7005")).find("Description: Atrial fibrillation"),
              std::string::npos);
}

TEST_F(ProblemsPage, ThePatientWithoutProblemsReadsNoProblemsFound) {
    Show("100002");
    // The message is itself a line of the grid, in the description column, while the counts stay
    // at 0. Actions that need a problem must be disabled although the grid has a line.
    EXPECT_EQ(Page().MString(0, 3), "No problems found.");
    EXPECT_EQ(Page().lblProbList->Caption(), "Active Problems   (0 of 0)");
    EXPECT_FALSE(Page().mnuActInactivate->Enabled());
}

// A problem without a clinic carries the clinic number 0, while the filter's entry for "none
// recorded" is -1. The cases show that the two are matched, and that a filter holding 0 lets
// everything through.
TEST_F(ProblemsPage, ClinicFilterKeepsNoneRecordedForProblemsWithClinicZero) {
    Show(Galloway);
    struct Case {
        std::vector<std::string> Clinics;
        std::vector<std::string> Shown;
    };
    const std::vector<Case> cases = {
        {{"23"}, {"7005"}},
        {{"23", "-1"}, {"7005", "7006"}},  // "<None recorded>" keeps the problem without clinic
        {{"0"}, {"7005", "7006", "7021", "7022", "7023"}},
    };
    for (const Case& c : cases) {
        PLFilters->ClinicList.Clear();
        for (const std::string& ien : c.Clinics) PLFilters->ClinicList.Add(ien);
        // First the filter decides which problems stay, then the list is drawn from them. Changing
        // ClinicList alone leaves the grid as it was.
        Page().ApplyViewFilters();
        Page().RefreshList();
        std::vector<std::string> shown;
        for (int i = 0; i < Page().lstProbList->Count(); ++i) shown.push_back(Page().MString(i, 1));
        // The grid goes by the newest update, so the numbers are sorted before they are compared
        // with the expected ones.
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, c.Shown) << c.Clinics.size();
    }
    PLFilters->ClinicList.Clear();
    PLFilters->ClinicList.Add("23");
    // The last case left five lines on the page. That the caption now says 1 of 5 shows that a
    // resize applies the current filter too; the second number counts the problems loaded and is
    // not touched by filters.
    Page().pnlRightResize();
    EXPECT_EQ(Page().lblProbList->Caption(), "Active Problems   (1 of 5)");
}

TEST_F(ProblemsPage, ProviderFilterHidesOtherProvidersProblems) {
    // Changed before Show, so that the page loads it. Of the five active problems one now belongs
    // to 1212, and the filter has to leave just that one.
    FHost.DataStore().Execute("UPDATE problem SET provider_ien = 1212 WHERE ien = 7021");
    Show(Galloway);
    PLFilters->ProviderList.Clear();
    PLFilters->ProviderList.Add("1212");
    Page().ApplyViewFilters();
    Page().RefreshList();
    ASSERT_EQ(Page().lstProbList->Count(), 1);
    EXPECT_EQ(Page().MString(0, 1), "7021");
}

TEST_F(ProblemsPage, InpatientRowsCarryTheirServiceAndTheServiceColumns) {
    Show(Ashford);
    EXPECT_EQ(Page().MString(LineOf("7001"), 9), "Medicine");
    EXPECT_EQ(Page().MString(LineOf("7001"), 12), "1");
    // its ICD code is inactive, which ICD-10 coding does not mark
    EXPECT_EQ(Page().MString(LineOf("7003"), 2), "A      ");
    // the inpatient's view is by service: provider and service shown, not the location
    EXPECT_EQ(PLUser->usCurrentView, "S");
    EXPECT_EQ(Page().hdrProbList->Sections()->Items(6)->Width(), 0);
    EXPECT_GT(Page().hdrProbList->Sections()->Items(7)->Width(), 0);
    EXPECT_GT(Page().hdrProbList->Sections()->Items(8)->Width(), 0);
}

TEST_F(ProblemsPage, ShowCommentsAddsNineBlankLinesAndSaveDefaultKeepsIt) {
    Show(Galloway);
    // The nine blanks are part of the search text. They set a comment's line apart from the same
    // words elsewhere in the description.
    const std::string before = Page().MString(LineOf("7021"), 3);
    EXPECT_EQ(before.find("         Home readings"), std::string::npos);
    Page().mnuViewCommentsClick();
    const std::string shown = Page().MString(LineOf("7021"), 3);
    EXPECT_NE(shown.find("\r\n         Home readings under 140/90\r\n         Lisinopril raised to 20 mg\r\n"),
              std::string::npos);
    EXPECT_NE(shown.find("ICD-10-CM Text"), std::string::npos);
    EXPECT_TRUE(Page().mnuViewComments->Checked());

    // Saving the view asks first, and the answer is Yes. The value then stored has the view and
    // its filter before the caret, here outpatient without a filter, and after it the status A,
    // the comments flag 1 and the provider 0 for all.
    FAnswer = [](const ui::TMessageBoxRequest&) { return ui::mrYes; };
    Page().mnuViewSaveClick();
    EXPECT_EQ(Stored("SELECT value FROM parameter WHERE name = 'QBQQPL USER VIEW' AND entity = 'USR.1201'"),
              "C/^;;A;1;0");
    // back to the default view: the saved comments flag returns from the host
    Page().mnuViewCommentsClick();
    EXPECT_FALSE(Page().mnuViewComments->Checked());
    Page().mnuViewResetClick();
    EXPECT_TRUE(Page().mnuViewComments->Checked());
    EXPECT_NE(Page().MString(LineOf("7021"), 3).find("         Lisinopril"), std::string::npos);
}

// The number given to lstProbActsClick names the action: 100 adds, 200 inactivates, 250 verifies,
// 300 shows details, 400 edits, 500 removes, 550 restores and 600 annotates.
TEST_F(ProblemsPage, InactivateAndVerifyWorkOnTheSelectedProblemsOnly) {
    Show(Galloway);
    SetEncounter();
    FBoxes.clear();
    SelectOnly({"7022", "7023"});
    EXPECT_TRUE(Page().mnuActInactivate->Enabled());
    EXPECT_TRUE(Page().mnuActVerify->Enabled());
    Page().lstProbActsClick(250);  // one transcribed, one already verified
    // The condition goes from T, transcribed, to P. The problem that was verified already gets a
    // box of its own and does not stop the other one from being updated.
    EXPECT_EQ(Stored("SELECT condition FROM problem WHERE ien = 7022"), "P");
    EXPECT_EQ(Captions(), std::vector<std::string>{"Problem not updated"});
    EXPECT_EQ(Page().MString(LineOf("7022"), 2), "A   ");
    // Nothing in the selection is waiting for verification any more, so the item is disabled
    // without a new selection being made.
    EXPECT_FALSE(Page().mnuActVerify->Enabled());

    SelectOnly({"7023"});
    Page().lstProbActsClick(200);
    EXPECT_EQ(Stored("SELECT status FROM problem WHERE ien = 7023"), "I");
    EXPECT_EQ(Stored("SELECT status FROM problem WHERE ien = 7022"), "A");
    // An inactivated problem no longer belongs to the active view, so its line goes and both
    // counts fall from 5 to 4.
    EXPECT_EQ(LineOf("7023"), -1);
    EXPECT_EQ(Page().lblProbList->Caption(), "Active Problems   (4 of 4)");
}

// One problem with an inactive code and one that can be verified are selected together. The first
// is reported and skipped, and the second must still be filed.
TEST_F(ProblemsPage, VerifyReportsAnInactiveCode) {
    Show(Galloway);
    SetEncounter();
    FBoxes.clear();
    SelectOnly({"7006", "7022"});
    Page().lstProbActsClick(250);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Inactive Code"});
    EXPECT_EQ(Stored("SELECT condition FROM problem WHERE ien = 7022"), "P");
}

TEST_F(ProblemsPage, RestoreBringsARemovedProblemBackForThePhysicianOnly) {
    Show(Galloway);
    SetEncounter();
    Page().SetView('R');
    SelectOnly({"7024"});
    EXPECT_TRUE(Page().mnuActRestore->Enabled());
    Page().lstProbActsClick(550);
    EXPECT_EQ(Stored("SELECT removed FROM problem WHERE ien = 7024"), "0");
    // The patient had one removed problem. Once it is restored, the removed view is empty and says
    // so.
    EXPECT_EQ(Page().MString(0, 3), "No problems found.");
}

// The right is tested on both sides. The page offers the nurse neither the removed view nor the
// verify item, and the calls are then made directly, past the page, to show that the host refuses
// them too.
TEST_F(ProblemsPage, TheHostRefusesARestoreOrVerifyFromANurse) {
    Show(Galloway, "quiller12;jonas.1202");
    EXPECT_FALSE(PLUser->usPrimeUser);
    EXPECT_EQ(Page().lstView->Items()->Count(), 3);  // no "Removed"
    EXPECT_FALSE(Page().mnuViewRemoved->Enabled());
    SelectOnly({"7022"});
    EXPECT_FALSE(Page().mnuActVerify->Enabled());
    // whatever the client sends, the host checks the right itself
    rtl::TStringList reply;
    // A refusal starts with the line "0", followed by at least one more. The tables are read
    // afterwards to show that nothing was changed.
    ProblemVerify(&reply, "7022");
    ASSERT_GE(reply.Count(), 2);
    EXPECT_EQ(reply[0], "0");
    ProblemReplace(&reply, "7024");
    EXPECT_EQ(reply[0], "0");
    EXPECT_EQ(Stored("SELECT condition || removed FROM problem WHERE ien IN (7022) "), "T0");
    EXPECT_EQ(Stored("SELECT removed FROM problem WHERE ien = 7024"), "1");
}

// Follows a new problem from the category list through the duplicate check and the dialog into the
// tables. A term the patient already has comes first, since declining it must end without a
// dialog.
TEST_F(ProblemsPage, ThePhysicianAddsAProblemFromHerCategoryList) {
    Show(Galloway);
    SetEncounter();
    Page().lstProbActsClick(100);
    ASSERT_TRUE(Page().pnlPick->Visible());
    ASSERT_EQ(Page().lstCatPick->Count(), 2);
    EXPECT_EQ(Page().lstCatPick->Items()->Strings(0), "9701^CARDIOVASCULAR");
    // the category's problems: term, text, ICD code, SNOMED CT concept
    ASSERT_EQ(Page().lstProbPick->Count(), 2);
    EXPECT_EQ(Page().lstProbPick->Items()->Strings(1), "9108^Unspecified atrial fibrillation^I48.91^9108^^^^ICD-10-CM");
    FBoxes.clear();
    // a duplicate of her atrial fibrillation: declined, nothing opens
    FAnswer = [](const ui::TMessageBoxRequest&) { return ui::mrNo; };
    // AddProblem takes the line of the pick list as it stands: the term's number, its text, the
    // ICD code and, in the sixth piece, the SNOMED CT concept.
    Page().AddProblem(Page().lstProbPick->Items()->Strings(1));
    EXPECT_EQ(Captions(), std::vector<std::string>{"Confirmation"});
    EXPECT_EQ(Page().dlgProbs, nullptr);
    EXPECT_EQ(Page().MString(Page().lstProbList->ItemIndex(), 1), "7005");  // highlighted

    // the general category's headache
    Page().lstCatPick->SetItemIndex(1);
    // The index is set by code, so the list's click handler is called by hand to load the problems
    // of the second category.
    Page().lstCatPick->OnClick(Page().lstCatPick);
    ASSERT_EQ(Page().lstProbPick->Count(), 3);
    EXPECT_EQ(Page().lstProbPick->Items()->Strings(0), "9134^Headache^R51.9^9106^^25064002^^ICD-10-CM");
    // With no handler the fixture answers Yes, and a question about adding would let the problem
    // through.
    FAnswer = nullptr;
    Page().AddProblem(Page().lstProbPick->Items()->Strings(0));
    ASSERT_NE(Page().dlgProbs, nullptr);
    EXPECT_EQ(Page().lblProbList->Caption(), "Add Problem");
    TfrmdlgProb& dialog = *Page().dlgProbs;
    EXPECT_EQ(dialog.lblAct->Caption(), "Adding");
    EXPECT_EQ(dialog.edProb->Text(), "Headache");
    // Index 1 is chronic, stored below as C; index 0 is acute and is stored as A in the tests that
    // choose it.
    dialog.rgImmediacy->SetItemIndex(1);
    dialog.AddComment("Worse in the mornings");
    dialog.bbOKClick();
    EXPECT_EQ(Page().dlgProbs, nullptr);
    // The new problem's number is not known beforehand. The highest number among this patient's
    // problems with that text is the one just filed.
    const std::string ien = Stored("SELECT MAX(ien) FROM problem WHERE dfn = 100010 AND narrative = 'Headache'"
                                   " AND removed = 0");
    ASSERT_NE(ien, "<none>");
    // Reads the whole row as one string. The first three values come from the picked line, C from
    // the dialog, P because a physician entered it, and the rest from the encounter and the user.
    EXPECT_EQ(Stored("SELECT lexicon_ien || '/' || icd_code || '/' || sct_code || '/' || priority || '/' ||"
                     " condition || '/' || provider_ien || '/' || clinic_ien || '/' || entered_by FROM problem"
                     " WHERE ien = " + ien),
              "9134/R51.9/25064002/C/P/1201/21/1201");
    EXPECT_EQ(Stored("SELECT group_concat(narrative) FROM problem_comment WHERE problem_ien = " + ien),
              "Worse in the mornings");
    EXPECT_GE(LineOf(ien), 0);  // the list was loaded again
    EXPECT_EQ(Page().lblProbList->Caption(), "Active Problems   (6 of 6)");
}

// The first OK fails on the date after the comments have been edited. The second must send the new
// comment once and the removal once, so the refused attempt may not have used up or doubled the
// pending changes.
TEST_F(ProblemsPage, ASecondOkAfterARefusalSendsEachNewCommentOnce) {
    Show(Galloway);
    SetEncounter();
    SelectOnly({"7021"});
    Page().lstProbActsClick(400);
    ASSERT_NE(Page().dlgProbs, nullptr);
    TfrmdlgProb& dialog = *Page().dlgProbs;
    EXPECT_EQ(dialog.lblAct->Caption(), "Editing:");
    ASSERT_EQ(dialog.lstComments->Count(), 2);
    dialog.AddComment("DELETED");  // a real comment that reads so is kept
    dialog.RemoveComment(0);       // removed by its flag; the line keeps its text
    EXPECT_NE(dialog.lstComments->Items()->Strings(0).find("Home readings"), std::string::npos);
    // the first OK is refused for its date
    dialog.edOnset->SetText("T+5");
    FBoxes.clear();
    dialog.bbOKClick();
    EXPECT_EQ(Captions(), std::vector<std::string>{"Information"});
    EXPECT_EQ(FBoxes[0].Text, "Onset dates in the future are not allowed.");
    ASSERT_NE(Page().dlgProbs, nullptr);
    dialog.edOnset->SetText("");
    Page().dlgProbs->bbOKClick();
    EXPECT_EQ(Page().dlgProbs, nullptr);
    // Two comments were stored, one was removed and one added, which leaves two. A new comment
    // sent twice would appear here a second time.
    EXPECT_EQ(Stored("SELECT group_concat(narrative, '|') FROM problem_comment WHERE problem_ien = 7021"),
              "Lisinopril raised to 20 mg|DELETED");
}

// Removing goes through the same dialog as editing, with its button renamed. The comment typed
// there is filed with the problem and stands as the reason for the removal.
TEST_F(ProblemsPage, RemoveFilesTheLastNewCommentAndTheNurseCannotRemove) {
    Show(Galloway);
    SetEncounter();
    SelectOnly({"7023"});
    Page().lstProbActsClick(500);
    ASSERT_NE(Page().dlgProbs, nullptr);
    EXPECT_EQ(Page().dlgProbs->bbFile->Caption(), "Remove");
    Page().dlgProbs->AddComment("Resolved, entered in error");
    Page().dlgProbs->bbOKClick();
    EXPECT_EQ(Page().dlgProbs, nullptr);
    EXPECT_EQ(Stored("SELECT removed FROM problem WHERE ien = 7023"), "1");
    EXPECT_EQ(Stored("SELECT narrative FROM problem_comment WHERE problem_ien = 7023"), "Resolved, entered in error");
    EXPECT_EQ(LineOf("7023"), -1);
}

TEST_F(ProblemsPage, CancelAsksOnlyAfterAChange) {
    Show(Galloway);
    SetEncounter();
    SelectOnly({"7005"});
    Page().lstProbActsClick(400);
    ASSERT_NE(Page().dlgProbs, nullptr);
    FBoxes.clear();
    Page().dlgProbs->rgImmediacy->SetItemIndex(0);
    // Sets the flag by hand that quitting looks at; with it on, Cancel has to ask.
    Page().dlgProbs->fChanged = true;
    FAnswer = [](const ui::TMessageBoxRequest&) { return ui::mrNo; };
    Page().dlgProbs->bbQuitClick();
    EXPECT_EQ(Captions(), std::vector<std::string>{"Add/Edit a Problem"});
    // Answered No, the dialog is kept and may not be quit. Answered Yes afterwards, it goes, and
    // the caption changes back from the dialog's to the list's with its counts.
    ASSERT_NE(Page().dlgProbs, nullptr);
    EXPECT_FALSE(Page().dlgProbs->FCanQuit);
    FAnswer = nullptr;  // Yes
    Page().dlgProbs->bbQuitClick();
    EXPECT_EQ(Page().dlgProbs, nullptr);
    EXPECT_EQ(Page().lblProbList->Caption(), "Active Problems   (5 of 5)");
}

// The nurse gets an entry field in place of the category list. A typed name has no term number, so
// the first piece of the line is empty, and the code is 799.9.
TEST_F(ProblemsPage, TheNurseTypesANewProblem) {
    Show(Galloway, "quiller12;jonas.1202");
    SetEncounter();
    Page().lstProbActsClick(100);
    EXPECT_TRUE(Page().edProbEnt->Visible());
    EXPECT_FALSE(Page().lstCatPick->Visible());
    Page().AddProblem("^Knee pain^799.9^");
    ASSERT_NE(Page().dlgProbs, nullptr);
    Page().dlgProbs->bbOKClick();
    // a problem she enters waits for a physician's verification
    EXPECT_EQ(Stored("SELECT condition || '/' || entered_by FROM problem WHERE narrative = 'Knee pain'"), "T/1202");
}

TEST_F(ProblemsPage, ScreenshotOfTheTabWithTheEditDialogOpen) {
    Show(Galloway);
    SetEncounter();
    Page().mnuViewCommentsClick();
    SelectOnly({"7021"});
    Page().lstProbActsClick(400);
    ASSERT_NE(Page().dlgProbs, nullptr);
    const std::string file = (std::filesystem::current_path() / "problems-edit-dialog.png").string();
    // Removes an earlier picture, so that the size checked at the end is that of the file written
    // now.
    std::filesystem::remove(file);
    ASSERT_TRUE(ui::test::SaveScreenshot(FFrame.get(), file));
    EXPECT_GT(std::filesystem::file_size(file), 2000u);
}

TEST_F(ProblemsPage, AnnotateFilesTheCommentAndTellsARefusal) {
    Show(Galloway);
    SetEncounter();
    std::string comment = "Seen by cardiology";
    // The handler holds comment by reference, so the second annotation types the new text without
    // a new handler. A form of another kind is cancelled, which keeps the test from hanging on it.
    ui::TModalHandlerScope typed([&](ui::TCustomForm& Form) {
        auto* dialog = dynamic_cast<TfrmProbCmt*>(&Form);
        if (!dialog) return ui::mrCancel;
        EXPECT_EQ(dialog->Caption(), "Annotate a problem");
        dialog->edComment->SetText(comment);
        dialog->bbOK->Click();
        return ui::mrOk;
    });
    SelectOnly({"7005"});
    Page().lstProbActsClick(600);
    EXPECT_EQ(Stored("SELECT group_concat(narrative, '|') FROM problem_comment WHERE problem_ien = 7005"),
              "Anticoagulated, see cardiology|Seen by cardiology");
    // the host refuses a filing whose responsible provider it does not know; the page says so
    // instead of passing it for done
    FHost.DataStore().Execute("UPDATE problem SET provider_ien = 99999 WHERE ien = 7005");
    // The problem now names a provider that the host does not have. The same steps as before are
    // repeated, and this time the filing has to fail.
    FBoxes.clear();
    comment = "INR 2.3";
    SelectOnly({"7005"});
    Page().lstProbActsClick(600);
    ASSERT_EQ(Captions(), std::vector<std::string>{"Information"});
    // rfind with position 0 tests that the text begins with these words. What the host gives as
    // its reason after them is left open.
    EXPECT_EQ(FBoxes[0].Text.rfind("Unable to update record: ", 0), 0u);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM problem_comment WHERE problem_ien = 7005"), "2");
}

// The page has loaded the problem as transcribed when the host's row changes behind it. The
// refused update must show the host's reason and leave the line as loaded, with its "(u)", because
// this client has verified nothing.
TEST_F(ProblemsPage, ARefusedDirectUpdateIsToldAndTheRowKeepsItsMark) {
    Show(Galloway);
    SetEncounter();
    // verified meanwhile elsewhere: the host refuses with "0" and its reason
    FHost.DataStore().Execute("UPDATE problem SET condition = 'P' WHERE ien = 7022");
    FBoxes.clear();
    SelectOnly({"7022"});
    Page().lstProbActsClick(250);
    ASSERT_EQ(Captions(), std::vector<std::string>{"Information"});
    EXPECT_EQ(FBoxes[0].Text, "Unable to update record: \r\n The problem is already verified (7022)");
    EXPECT_EQ(Page().MString(LineOf("7022"), 2), "A   (u)");
}

// The lexicon search run from the page's "Other Problem": Steps drives it while it is shown.
class ProblemLexicon : public ProblemsPage {
protected:
    // Runs the search from the page's button. The lexicon window and the free-text question opened
    // over it go through the same handler, which tells them apart by type; without a Freetext
    // function the question is answered No.
    void Search(const std::function<void(TfrmPLLex&)>& Steps,
                std::function<ui::TModalResult(TfrmProbFreetext&)> Freetext = nullptr) {
        ui::TModalHandlerScope modal([&](ui::TCustomForm& Form) -> ui::TModalResult {
            if (auto* free = dynamic_cast<TfrmProbFreetext*>(&Form)) {
                FFreetextShown.push_back(free->lblUse->Caption());
                return Freetext ? Freetext(*free) : ui::mrNo;
            }
            auto* lex = dynamic_cast<TfrmPLLex*>(&Form);
            if (!lex) return ui::mrCancel;
            Steps(*lex);
            // Steps that leave the window without a result, such as those that only look at it,
            // end it with Cancel; otherwise it would stay open.
            return lex->ModalResult() != ui::mrNone ? lex->ModalResult() : ui::mrCancel;
        });
        Page().bbOtherProbClick();
    }
    // Lists the tree from top to bottom, with two blanks before each term that has a parent, so
    // that a term and those found beneath it can be told apart.
    static std::vector<std::string> Terms(TfrmPLLex& Lex) {
        std::vector<std::string> terms;
        for (ui::TTreeNode* n = Lex.tgfLex->tv->Items()->GetFirstNode(); n; n = n->GetNext())
            terms.push_back((n->Parent() ? "  " : "") + n->Text());
        return terms;
    }
    // Opens the pick panel for a new problem. The boxes are cleared at the end because showing
    // this patient has already brought up the one about inactive codes.
    void Open() {
        Show(Galloway);
        SetEncounter();
        Page().lstProbActsClick(100);
        ASSERT_TRUE(Page().bbOtherProb->Visible());
        FBoxes.clear();
    }
    std::vector<std::string> FFreetextShown;
};

TEST_F(ProblemLexicon, TheSubsetFirstThenTheExtendedSearchAndTheChosenTermReachesThePage) {
    Open();
    Search([&](TfrmPLLex& Lex) {
        EXPECT_EQ(Lex.Caption(), "Problem List  Lexicon Search");
        Lex.ebLex->SetText("hypertens");
        Lex.bbSearchClick();
        // the problem-list subset: the benign form lies outside it
        EXPECT_EQ(Terms(Lex), (std::vector<std::string>{"Hypertensive disorder", "  Essential hypertension"}));
        EXPECT_EQ(Lex.lblStatus->Caption(), "2 matches found.");
        EXPECT_TRUE(Lex.bbExtendSearch->Visible() && Lex.bbExtendSearch->Enabled());
        EXPECT_FALSE(Lex.bbOK->Enabled());
        // OK with none chosen: told, and the extended search offered
        Lex.bbOKClick();
        EXPECT_EQ(Captions(), std::vector<std::string>{"Term not selected"});
        // Noted on the window once the offer has been made. The offer comes with the message that
        // no term was chosen, and OK has closed nothing.
        EXPECT_TRUE(Lex.FExtendOffered);
        Lex.bbExtendSearchClick();
        EXPECT_TRUE(TriedExtend);
        // The extended search covers more than the problem-list subset: the same text now finds
        // three terms, the benign form being the one added.
        EXPECT_EQ(Terms(Lex), (std::vector<std::string>{"Hypertensive disorder", "  Benign essential hypertension",
                                                        "  Essential hypertension"}));
        EXPECT_EQ(Lex.lblStatus->Caption(), "3 matches found by Extended Search.");
        EXPECT_TRUE(Lex.bbFreetext->Visible());
        EXPECT_FALSE(Lex.bbExtendSearch->Enabled());
        // Chooses the second node, the term that only the extended search brought. With a term
        // chosen OK becomes available.
        Lex.tgfLex->SetSelectedNode(static_cast<TLexTreeNode*>(Lex.tgfLex->tv->Items()->GetFirstNode()->GetNext()));
        EXPECT_TRUE(Lex.bbOK->Enabled());
        Lex.bbOKClick();
    });
    // The chosen term's pieces come first; behind the bar stands the text that was searched for,
    // which the dialog takes over as FSearchString.
    EXPECT_EQ(PLProblem, "9133^Benign essential hypertension^I10^9102^SNOMED CT^1201005^^ICD-10-CM^1|hypertens");
    // the page takes the problem from its message and opens the dialog with it
    ASSERT_TRUE(ui::test::WaitFor([&] { return Page().dlgProbs != nullptr; }));
    EXPECT_EQ(Page().dlgProbs->edProb->Text(), "Benign essential hypertension");
    EXPECT_EQ(Page().dlgProbs->FSearchString, "hypertens");
    // The global carries the problem from the search to the page and has to be emptied once it is
    // taken, or the same problem could be added again.
    EXPECT_TRUE(PLProblem.empty());
}

TEST_F(ProblemLexicon, TheTermTypedIsChosenAndItsMarkerDropped) {
    Open();
    // Gives the term a trailing marker. A search for the bare text must still choose it, and the
    // marker must be gone from the name handed to the page.
    FHost.DataStore().Execute("UPDATE lexicon_term SET text = 'Headache *' WHERE ien = 9134");
    Search([&](TfrmPLLex& Lex) {
        Lex.ebLex->SetText("Headache");
        Lex.bbSearchClick();
        ASSERT_NE(Lex.tgfLex->SelectedNode(), nullptr);
        EXPECT_EQ(Lex.tgfLex->SelectedNode()->Text(), "Headache *");
        EXPECT_TRUE(Lex.bbOK->Enabled());
        Lex.bbOKClick();
    });
    EXPECT_EQ(Piece(PLProblem, '^', 2), "Headache");
    EXPECT_EQ(Piece(PLProblem, '|', 2), "Headache");
}

// By the keys alone: Return in the search box searches, and from the box Tab passes the Search
// button to the list of terms, where Down chooses the first term and makes OK the default.
TEST_F(ProblemLexicon, TheTermsAreReachedFromTheSearchBoxByTabAndDown) {
    Open();
    std::string focusAfterTabs, chosen;
    bool okDefault = false;
    Search([&](TfrmPLLex& Lex) {
        // The window is reported as active first and the focus waited for, since keys sent to a
        // window go to the control that has the focus.
        ui::test::ReportWindowActivated(&Lex);
        ASSERT_TRUE(ui::test::WaitFor([&] { return ui::test::KeyboardFocusControl() == Lex.ebLex; }));
        Lex.ebLex->SetText("hypertens");
        ui::test::PressKeyInWindow(&Lex, ui::VK_RETURN);
        ASSERT_EQ(Terms(Lex).size(), 2u);
        // Puts the focus back into the search box, so the two Tabs are counted from there whatever
        // the search did to the focus: the first reaches the Search button, the second the list.
        Lex.ebLex->SetFocus();
        ASSERT_TRUE(ui::test::WaitFor([&] { return ui::test::KeyboardFocusControl() == Lex.ebLex; }));
        ui::test::PressKeyInWindow(&Lex, ui::VK_TAB);
        ui::test::PressKeyInWindow(&Lex, ui::VK_TAB);
        ui::Application->ProcessMessages();
        ui::TWinControl* focus = ui::test::KeyboardFocusControl();
        focusAfterTabs = focus ? focus->Name() : "(none)";
        ui::test::PressKeyInWindow(&Lex, ui::VK_DOWN);
        ui::Application->ProcessMessages();
        chosen = Lex.tgfLex->SelectedNode() ? Lex.tgfLex->SelectedNode()->Text() : "(none)";
        // Return must now accept the term and no longer repeat the search, so OK is enabled and
        // the default, and Search is not.
        okDefault = Lex.bbOK->Enabled() && Lex.bbOK->Default() && !Lex.bbSearch->Default();
        Lex.bbCanClick();
    });
    EXPECT_EQ(focusAfterTabs, "tv");
    EXPECT_EQ(chosen, "Hypertensive disorder");
    EXPECT_TRUE(okDefault);
}

// Space on "Other Problem", the term chosen and accepted by the keys in the lexicon window: the
// "Add Problem" panel that opens once it closes has the focus in its status, where Return files
// the problem (the focus stayed on the button, disabled meanwhile, and Return did nothing).
TEST_F(ProblemLexicon, ReturnFilesTheProblemAddedFromTheLexicon) {
    Open();
    ui::test::ReportWindowActivated(FFrame.get());
    Page().bbOtherProb->SetFocus();
    ASSERT_TRUE(ui::test::WaitFor([&] { return ui::test::KeyboardFocusControl() == Page().bbOtherProb; }));
    Search([&](TfrmPLLex& Lex) {
        ui::test::ReportWindowActivated(&Lex);
        Lex.ebLex->SetText("bronchitis");
        // Three keys do the whole choice: Return searches, Down takes the first term, and Return,
        // now belonging to OK, accepts it.
        ui::test::PressKeyInWindow(&Lex, ui::VK_RETURN);
        ASSERT_FALSE(Terms(Lex).empty());
        ui::test::PressKeyInWindow(&Lex, ui::VK_DOWN);
        ui::test::PressKeyInWindow(&Lex, ui::VK_RETURN);
        // the window's own loop goes on with what is pending before it closes
        ui::Application->ProcessMessages();
    });
    ASSERT_TRUE(ui::test::WaitFor([&] { return Page().dlgProbs != nullptr; })) << ::testing::PrintToString(Captions());
    // The lexicon window had been the active one. The main window is reported active again before
    // its focus is looked at, and pending messages are handled first.
    ui::test::ReportWindowActivated(FFrame.get());
    ui::Application->ProcessMessages();
    ui::TWinControl* focus = FFrame->ActiveControl();
    EXPECT_EQ(focus ? focus->Name() : "nothing", "rgStatus");
    EXPECT_TRUE(Page().dlgProbs->bbFile->Default()) << "the status was never entered";
    ui::test::PressKeyInWindow(FFrame.get(), ui::VK_RETURN);
    EXPECT_TRUE(ui::test::WaitFor([&] { return Page().dlgProbs == nullptr; }));
    // The panel could also have closed without filing. One call to save shows that Return filed
    // the problem, and did so once.
    EXPECT_EQ(CountOf("QBQQPL ADD SAVE"), 1u);
}

// A new problem starts with no date of onset whether its term came from the lexicon or from a
// category list: the form's design text "Today" gives way to the new record's onset, which is
// empty; filed so, the host stores none, and "T" typed files today.
TEST_F(ProblemLexicon, ANewProblemStartsWithoutAnOnsetFromTheLexiconAsFromTheList) {
    Open();
    Search([&](TfrmPLLex& Lex) {
        Lex.ebLex->SetText("bronchitis");
        Lex.bbSearchClick();
        Lex.tgfLex->SetSelectedNode(static_cast<TLexTreeNode*>(Lex.tgfLex->tv->Items()->GetFirstNode()));
        Lex.bbOKClick();
    });
    ASSERT_TRUE(ui::test::WaitFor([&] { return Page().dlgProbs != nullptr; }));
    // An empty field and not the design text. Left as it is, the problem is filed without an
    // onset, which coalesce turns into 'none' so that it can be compared.
    EXPECT_EQ(Page().dlgProbs->edOnset->Text(), "");
    Page().dlgProbs->bbOKClick();
    ASSERT_EQ(Page().dlgProbs, nullptr);
    EXPECT_EQ(Stored("SELECT coalesce(onset, 'none') FROM problem WHERE ien = (SELECT MAX(ien) FROM problem"
                     " WHERE dfn = 100010 AND narrative LIKE '%ronchitis%')"),
              "none");
    // from the list, with today typed
    Page().lstProbActsClick(100);
    Page().lstCatPick->SetItemIndex(1);
    Page().lstCatPick->OnClick(Page().lstCatPick);
    Page().AddProblem(Page().lstProbPick->Items()->Strings(0));
    ASSERT_NE(Page().dlgProbs, nullptr);
    EXPECT_EQ(Page().dlgProbs->edOnset->Text(), "");
    // Typed in the second half of the test, so that an onset does reach the table when one is
    // given. The expected date is asked of the same database, in local time, to match what it
    // stores.
    Page().dlgProbs->edOnset->SetText("T");
    Page().dlgProbs->bbOKClick();
    ASSERT_EQ(Page().dlgProbs, nullptr);
    EXPECT_EQ(Stored("SELECT onset FROM problem WHERE ien = (SELECT MAX(ien) FROM problem WHERE dfn = 100010"
                     " AND narrative = 'Headache')"),
              Stored("SELECT date('now', 'localtime')"));
}

// The focus leaving "Other Problem", disabled while its problem opens, for the dialog is the
// program's move, not a keyboard move from the button to send on to the header's patient panel:
// it stays in the dialog's status, where Return files the problem.
TEST_F(ProblemLexicon, TheFocusLeavingTheDisabledButtonStaysInTheDialog) {
    Open();
    ui::test::ReportWindowActivated(FFrame.get());
    Page().AddProblem("9138^Acute bronchitis^J20.9^9105^SNOMED CT^10509002^^ICD-10-CM^1|bronchitis");
    ASSERT_NE(Page().dlgProbs, nullptr);
    // These checks fix the starting point: the button is disabled and the focus is already in the
    // dialog. Without them the last expectation could hold for other reasons.
    ASSERT_FALSE(Page().bbOtherProb->Enabled());
    ASSERT_EQ(FFrame->ActiveControl(), Page().dlgProbs->rgStatus);
    // Calls the button's exit handler by hand, with the button as sender. The rule that sends
    // keyboard moves on to the patient panel must not apply to this one.
    Page().bbOtherProb->OnExit(Page().bbOtherProb);
    ui::TWinControl* focus = FFrame->ActiveControl();
    EXPECT_EQ(focus ? focus->Name() : "nothing", "rgStatus");
}

// A code typed as the search text is looked up and its description shown, but it cannot be taken
// as a problem: the tree, OK and the extended search are all disabled.
TEST_F(ProblemLexicon, ACodeIsLookedUpButOffersNothingAndAnUnknownCodeFails) {
    Open();
    Search([&](TfrmPLLex& Lex) {
        Lex.ebLex->SetText("I10");
        Lex.bbSearchClick();
        EXPECT_TRUE(Lex.FICDLookup);
        EXPECT_EQ(Terms(Lex), std::vector<std::string>{"Essential (primary) hypertension"});
        EXPECT_FALSE(Lex.tgfLex->tv->Enabled());
        EXPECT_FALSE(Lex.bbOK->Enabled());
        EXPECT_FALSE(Lex.bbExtendSearch->Enabled());

        // The same window is used for a second code, so the first result has to be cleared as
        // well: the tree is empty when the search fails.
        Lex.ebLex->SetText("Z99.89");
        Lex.bbSearchClick();
        EXPECT_EQ(Lex.lblStatus->Caption(), "Code search failed.");
        EXPECT_TRUE(Terms(Lex).empty());
        EXPECT_FALSE(Lex.bbOK->Enabled());
        Lex.bbCanClick();
    });
    EXPECT_TRUE(PLProblem.empty());
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(ProblemLexicon, TooManyMatchesAskForARefinedSearch) {
    Open();
    Search([&](TfrmPLLex& Lex) {
        for (const char* text : {"pain", "disorder"}) {  // counted 5001 and 5000
            Lex.ebLex->SetText(text);
            Lex.bbSearchClick();
        }
        Lex.bbCanClick();
    });
    // The limit lies between the two counts: 5001 is refused with the box, 5000 is still searched.
    // That is why there is one box and just one search call for two searches.
    EXPECT_EQ(Captions(), std::vector<std::string>{"Refine Search"});
    EXPECT_NE(FBoxes[0].Text.find("matched 5001 records"), std::string::npos);
    EXPECT_EQ(CountOf("QBQQPL4 LEX"), 1u);
}

TEST_F(ProblemLexicon, NothingFoundOffersTheExtendedSearchThenTheFreeTextWithANewTermRequest) {
    Open();
    // The question comes up twice, first by itself after the empty extended search, then from its
    // button. This flag lets the first be answered No and the second Yes.
    bool declined = false;
    Search(
        [&](TfrmPLLex& Lex) {
            Lex.ebLex->SetText("knee clicking");
            Lex.bbSearchClick();
            EXPECT_EQ(Lex.lblStatus->Caption(), "No Entries Found  for \"knee clicking\"");
            EXPECT_TRUE(Lex.bbExtendSearch->Enabled());
            EXPECT_FALSE(Lex.bbSearch->Enabled());
            // the extended search finds nothing either: the free text is offered at once
            Lex.bbExtendSearchClick();
            EXPECT_EQ(FFreetextShown.size(), 1u);
            EXPECT_EQ(Lex.ModalResult(), ui::mrNone);  // No keeps the search open
            declined = true;
            Lex.bbFreetextClick();
        },
        [&](TfrmProbFreetext& Free) {
            if (!declined) return ui::mrNo;
            EXPECT_EQ(Free.memMessage->Lines()->Count(), 2);  // ICD-10: the one text
            Free.ckbKZQY->SetChecked(true);
            // Ticking by code is followed by the click handler called by hand, which brings up the
            // comment field.
            Free.ckbKZQY->OnClick(Free.ckbKZQY);
            EXPECT_TRUE(Free.edtComment->Visible());
            Free.edtComment->SetText("Patient's own words");
            Free.bbYes->Click();
            return Free.ModalResult();
        });
    // Both times the question shows the text in capitals, while the problem handed to the page
    // keeps it as it was typed.
    EXPECT_EQ(FFreetextShown, (std::vector<std::string>{"Use  KNEE CLICKING?", "Use  KNEE CLICKING?"}));
    // A free text has 1 where a term's number would stand and R69. as its code under ICD-10. As
    // with a term, the search text follows the bar.
    EXPECT_EQ(PLProblem, "1^knee clicking^R69.^^^^|knee clicking");
    EXPECT_TRUE(RequestKZQY);
    ASSERT_TRUE(ui::test::WaitFor([&] { return Page().dlgProbs != nullptr; }));
    // filed, the request goes out as a bulletin and is cleared
    Page().dlgProbs->bbOKClick();
    EXPECT_EQ(Page().dlgProbs, nullptr);
    EXPECT_EQ(Stored("SELECT term || '/' || provider_ien || '/' || comment FROM problem_term_request"),
              "knee clicking/1201/Patient's own words");
    // The patient is given by name with the surname's initial and the last four digits of the
    // number in brackets. The digits are read from the table and not written into the test.
    EXPECT_EQ(Stored("SELECT patient FROM problem_term_request"), "GALLOWAY,TERRENCE (G" +
                                                                      Stored("SELECT substr(ssn, -4) FROM patient WHERE dfn = 100010") + ")");
    // The request is a global flag. Left on, it would send a bulletin for the next problem as
    // well.
    EXPECT_FALSE(RequestKZQY);
}

// Builds the form directly, without the main window, because the page under test is set to ICD-10.
// Under ICD-9 the message has four lines instead of two and the question keeps the text's own
// case.
TEST(ProblemFreetext, ICD9TextsAndTheUnmappedQuestion) {
    std::unique_ptr<TfrmProbFreetext> form = CreateFreetextMessage("back pain", "ICD^ICD-9-CM");
    EXPECT_EQ(form->memMessage->Lines()->Count(), 4);
    EXPECT_EQ(form->memMessage->Lines()->Strings(1),
              "If you proceed with this nonspecific term, an ICD code of \"799.9 - OTHER ");
    EXPECT_EQ(form->lblUse->Caption(), "Use  back pain?");
    // No is the default as long as nothing is requested; ticking the box makes Yes the default.
    // Both states are checked, as they decide what Return does.
    EXPECT_TRUE(form->bbNo->Default());
    EXPECT_NE(form->ckbKZQY->Hint().find("BACK PAIN to be considered"), std::string::npos);
    // unticking empties the comment
    form->ckbKZQY->SetChecked(true);
    form->ckbKZQY->OnClick(form->ckbKZQY);
    form->edtComment->SetText("x");
    EXPECT_TRUE(form->bbYes->Default());
    form->ckbKZQY->SetChecked(false);
    form->ckbKZQY->OnClick(form->ckbKZQY);
    EXPECT_EQ(form->edtComment->Text(), "");
    EXPECT_FALSE(form->edtComment->Visible());
}

// The view filter dialog over the page: Steps drives it while it is shown.
class ProblemFilters : public ProblemsPage {
protected:
    // Opens the filter dialog from the page's menu item and runs Steps in it. If they leave no
    // result the dialog is cancelled, so a test that wants its choices applied has to press OK.
    void Filter(const std::function<void(TfrmPlVuFilt&)>& Steps) {
        ui::TModalHandlerScope modal([&](ui::TCustomForm& Form) -> ui::TModalResult {
            auto* dialog = dynamic_cast<TfrmPlVuFilt*>(&Form);
            if (!dialog) return ui::mrCancel;
            Steps(*dialog);
            return dialog->ModalResult() != ui::mrNone ? dialog->ModalResult() : ui::mrCancel;
        });
        Page().mnuViewFiltersClick();
    }
    static std::vector<std::string> Chosen(TfrmPlVuFilt& Dialog) {
        std::vector<std::string> chosen;
        for (int i = 0; i < Dialog.lstDest->Count(); ++i) chosen.push_back(Dialog.lstDest->Items()->Strings(i));
        return chosen;
    }
    // Chooses the entry by its number and moves it over with the Add button. The ASSERT ends the
    // helper when the source list has no such entry, before anything is added.
    static void Add(TfrmPlVuFilt& Dialog, const std::string& ID) {
        ASSERT_GE(Dialog.cboSource->SelectByID(ID), 0) << ID;
        Dialog.bbAddClick();
    }
};

TEST_F(ProblemFilters, TheOutpatientViewOffersThePagesClinicsAndBuildsTheFilterString) {
    Show(Galloway);
    Filter([&](TfrmPlVuFilt& Dialog) {
        EXPECT_EQ(Dialog.Caption(), "Problem List View Filters");
        EXPECT_EQ(Dialog.rgVu->ItemIndex(), 0);
        EXPECT_EQ(Dialog.SrcLabel->Caption(), "Source Clinic(s)");
        // the clinics of the problems shown head the list, named in mixed case, then all clinics
        std::vector<std::string> top;
        // ShortCount covers the entries at the head of the list. The separator among them has no
        // number in its first piece and is left out.
        for (int i = 0; i < Dialog.cboSource->ShortCount(); ++i)
            if (!Piece(Dialog.cboSource->Items()->Strings(i), '^', 1).empty())  // not the separator
                top.push_back(Dialog.cboSource->Items()->Strings(i));
        std::sort(top.begin(), top.end());
        EXPECT_EQ(top, (std::vector<std::string>{"-1^<None recorded>", "21^Primary Care Blue", "23^Cardiology Clinic",
                                                 "25^Mental Health Clinic"}));
        EXPECT_FALSE(Dialog.bbAdd->Enabled());
        EXPECT_EQ(Dialog.cboProvider->Items()->Strings(0), "0^All");
        EXPECT_EQ(Dialog.cboProvider->ItemIndex(), 0);
        Add(Dialog, "23");
        Add(Dialog, "23");  // once only
        Add(Dialog, "-1");
        Add(Dialog, "21");
        // Three and not four, as the clinic chosen twice is taken once. The last of them, with
        // index 2, is then removed, which leaves 23 and -1.
        EXPECT_EQ(Chosen(Dialog).size(), 3u);
        // removing the last selects the one before
        Dialog.lstDest->SetItemIndex(2);
        Dialog.bbRemoveClick();
        EXPECT_EQ(Dialog.lstDest->ItemIndex(), 1);
        // The typed word is matched without regard to case: "all" selects the entry "0^All".
        Dialog.cboProvider->SetText("all");
        Dialog.bbOKClick();
    });
    // The string names the view and its clinic, 23. The entry -1 for problems without a clinic is
    // not in it, but does stand in ClinicList, which is what the page filters by.
    EXPECT_EQ(Page().FFilterString, "C/23/");
    EXPECT_EQ(Page().FContextString, ";;A;0;");
    EXPECT_EQ(PLFilters->ClinicList.CommaText(), "23,-1");
    EXPECT_EQ(PLFilters->ProviderList.CommaText(), "0,-1");
    EXPECT_EQ(PLUser->usViewProv, "0^All");
    // the page shows what the filter keeps: the clinic's problem and the one without a clinic
    EXPECT_EQ(Page().lblProbList->Caption(), "Active Problems   (2 of 5)");
}

TEST_F(ProblemFilters, NothingChosenOrNoViewMeansNoClinicFilter) {
    Show(Galloway);
    Filter([&](TfrmPlVuFilt& Dialog) { Dialog.bbOKClick(); });
    EXPECT_EQ(Page().FFilterString, "C/");
    EXPECT_EQ(PLFilters->ClinicList.CommaText(), "0");

    // A view that is neither outpatient nor inpatient: no button is chosen, both lists are
    // disabled and the filter string stays empty. OK must not change the view to another one.
    PLUser->usCurrentView = "U";
    Filter([&](TfrmPlVuFilt& Dialog) {
        EXPECT_EQ(Dialog.rgVu->ItemIndex(), -1);
        EXPECT_FALSE(Dialog.cboSource->Enabled());
        EXPECT_FALSE(Dialog.lstDest->Enabled());
        EXPECT_EQ(Dialog.DstLabel->Caption(), "Selected Locations/Services");
        Dialog.bbOKClick();
    });
    EXPECT_EQ(Page().FFilterString, "");
    EXPECT_EQ(PLFilters->ClinicList.CommaText(), "0");
    EXPECT_EQ(PLUser->usCurrentView, "U");
    EXPECT_EQ(Page().lblProbList->Caption(), "Active Problems   (5 of 5)");
}

TEST_F(ProblemFilters, TheStatusCommentsAndProviderReachThePageAndCancelChangesNoSetting) {
    Show(Galloway);
    // Put in beforehand to show what opening the dialog does to it. The outpatient view works with
    // clinics, so the service filter is expected to be empty afterwards.
    PLFilters->ServiceList.Add("1");
    Filter([&](TfrmPlVuFilt& Dialog) {
        Dialog.bbCancelClick();
    });
    EXPECT_EQ(PLUser->usCurrentView, "C");
    EXPECT_EQ(PLUser->usViewProv, "0^All");
    // showing the outpatient view emptied the service filter even though it was cancelled
    EXPECT_EQ(PLFilters->ServiceList.Count(), 0);
    // Still the one call from the first load: a cancelled dialog does not make the page read its
    // list again.
    EXPECT_EQ(CountOf("QBQQPL PROBLEM LIST"), 1u);

    Filter([&](TfrmPlVuFilt& Dialog) {
        ASSERT_GE(Dialog.cboStatus->SelectByID("B"), 0);
        Dialog.cmOptions->SetChecked(true);
        // Brings the long list to the entries around this name, so that the provider is among
        // those loaded when it is chosen by number.
        Dialog.cboProvider->InitLongList("TALLIS");
        ASSERT_GE(Dialog.cboProvider->SelectByID("1201"), 0);
        Dialog.bbOKClick();
    });
    // The pieces after the two empty ones are the status, the comments flag and the provider: both
    // statuses, comments shown, provider 1201.
    EXPECT_EQ(Page().FContextString, ";;B;1;1201");
    EXPECT_EQ(PLUser->usViewAct, "B");
    EXPECT_EQ(PLUser->usViewComments, "1");
    EXPECT_EQ(PLFilters->ProviderList.CommaText(), "1201");
    EXPECT_EQ(Piece(PLUser->usViewProv, '^', 1), "1201");
    EXPECT_TRUE(Page().mnuViewComments->Checked());
    EXPECT_NE(Page().MString(LineOf("7021"), 3).find("         Home readings"), std::string::npos);
    EXPECT_EQ(Page().lblProbList->Caption(), "Active and Inactive Problems   (6 of 6)");
}

// The problem dialog's parts, opened by the page on the physician's encounter.
class ProblemDialog : public ProblemsPage {
protected:
    // Opens the dialog on one problem, for editing unless another action is given. It checks with
    // EXPECT because an ASSERT returns without a value and cannot stand in a function that returns
    // one.
    TfrmdlgProb& Edit(const std::string& IEN, int Tag = 400) {
        SelectOnly({IEN});
        Page().lstProbActsClick(Tag);
        EXPECT_NE(Page().dlgProbs, nullptr);
        return *Page().dlgProbs;
    }
    // Shows the page for the given user with the encounter set and the boxes cleared, so that a
    // test sees only those its dialog causes.
    void Open(const std::string& Codes = "tallis12;maren.1201") {
        Show(Galloway, Codes);
        SetEncounter();
        FBoxes.clear();
    }
};

TEST_F(ProblemDialog, TreatmentPairsFollowEachOtherAndAPairNotOfferedKeepsTheStoredValue) {
    Open();
    // the patient's settings offer the pairs: agent orange and service connection
    PLPt->PtAgentOrange = true;
    PLPt->PtServiceConnected = true;
    TfrmdlgProb& dialog = Edit("7021");
    EXPECT_TRUE(dialog.ckYes[TfrmdlgProb::tfSC]->Checked());  // stored YES
    EXPECT_FALSE(dialog.ckYes[TfrmdlgProb::tfRAD]->Enabled());
    struct Case {
        int Factor;
        bool Yes, Check;
        const char* Value;
    };
    // The cases build on each other. For the first factor, ticking Yes gives "1", unticking it
    // ticks No and gives "0", and unticking No leads back to "1". For the second, ticking No gives
    // "0" and unticking it leaves both empty, which gives "".
    const Case cases[] = {
        {TfrmdlgProb::tfAO, true, true, "1"},
        {TfrmdlgProb::tfAO, true, false, "0"},  // the partner takes the other state
        {TfrmdlgProb::tfAO, false, false, "1"},
        {TfrmdlgProb::tfSC, false, true, "0"},
        {TfrmdlgProb::tfSC, false, false, ""},  // service connection may be left unknown
    };
    for (const Case& c : cases) {
        ui::TCheckBox* box = c.Yes ? dialog.ckYes[c.Factor] : dialog.ckNo[c.Factor];
        box->SetChecked(c.Check);
        dialog.TreatmentClick(c.Factor, c.Yes);
        EXPECT_EQ(dialog.FactorValue(c.Factor), c.Value) << c.Factor << c.Yes << c.Check;
    }
    dialog.bbOKClick();
    EXPECT_EQ(Page().dlgProbs, nullptr);
    EXPECT_EQ(Stored("SELECT service_connected FROM problem WHERE ien = 7021"), "");

    // a patient not service-connected: the pair is not offered, and a comment-only edit keeps YES
    FHost.DataStore().Execute("UPDATE problem SET service_connected = '1' WHERE ien = 7021");
    PLPt->PtServiceConnected = false;
    TfrmdlgProb& again = Edit("7021");
    EXPECT_FALSE(again.ckYes[TfrmdlgProb::tfSC]->Enabled());
    // The box shows nothing although YES is stored, because the pair is not offered to this
    // patient. Filing what the box shows would wipe the stored answer, so the value has to be kept
    // as it was.
    EXPECT_FALSE(again.ckYes[TfrmdlgProb::tfSC]->Checked());
    again.AddComment("Salt intake discussed");
    again.bbOKClick();
    EXPECT_EQ(Page().dlgProbs, nullptr);
    EXPECT_EQ(Stored("SELECT service_connected FROM problem WHERE ien = 7021"), "1");
}

TEST_F(ProblemDialog, TheChoosersStartAtTheEncounterAndAProviderIsRequired) {
    Open();
    TfrmdlgProb& dialog = Edit("7005");
    EXPECT_EQ(dialog.cbProv->ItemIEN(), 1201);
    EXPECT_TRUE(dialog.cbLoc->Visible());
    EXPECT_EQ(dialog.lblLoc->Caption(), "Clinic:");
    // The problem itself was recorded at another clinic. The chooser starts at the encounter's,
    // and that one is filed below.
    EXPECT_EQ(dialog.cbLoc->ItemIEN(), 21);  // a clinic
    dialog.rgImmediacy->SetItemIndex(0);
    // Takes the provider away, so that OK is refused and the dialog stays open. The refusal is the
    // reason why the same dialog can be used again two lines on.
    dialog.cbProv->SetItemIndex(-1);
    dialog.bbOKClick();
    EXPECT_EQ(Captions(), std::vector<std::string>{"Information"});
    EXPECT_EQ(FBoxes[0].Text, "Status and Responsible Provider are required.");
    dialog.cbProv->SelectByIEN(1201);
    dialog.bbOKClick();
    EXPECT_EQ(Page().dlgProbs, nullptr);
    EXPECT_EQ(Stored("SELECT priority || '/' || clinic_ien || '/' || provider_ien FROM problem WHERE ien = 7005"),
              "A/21/1201");
}

TEST_F(ProblemDialog, AnInpatientEncounterChoosesTheService) {
    Open();
    // Set before the dialog opens, as it then shows the service chooser in place of the clinic's.
    // It is set back at the end of the test, because Encounter is shared.
    Encounter->SetInpatient(true);
    TfrmdlgProb& dialog = Edit("7005");
    EXPECT_TRUE(dialog.cbServ->Visible());
    EXPECT_FALSE(dialog.cbLoc->Visible());
    EXPECT_EQ(dialog.lblLoc->Caption(), "Service:");
    ASSERT_GT(dialog.cbServ->Items()->Count(), 0);  // paged from the host's services
    dialog.cbServ->SelectByIEN(1);
    dialog.bbOKClick();
    EXPECT_EQ(Page().dlgProbs, nullptr);
    EXPECT_EQ(Stored("SELECT service_ien FROM problem WHERE ien = 7005"), "1");
    Encounter->SetInpatient(false);
}

// OK is refused as long as the problem has a concept that is no longer active. The term is then
// changed through the lexicon, and the same dialog has to accept the new one without a box.
TEST_F(ProblemDialog, AnInactiveCodeIsRefusedUntilTheProblemIsChanged) {
    Open();
    TfrmdlgProb& dialog = Edit("7006");  // its SNOMED CT concept is no longer active
    dialog.bbOKClick();
    EXPECT_EQ(Captions(), std::vector<std::string>{"Inactive SNOMED CT Code"});
    ASSERT_NE(Page().dlgProbs, nullptr);
    ui::TModalHandlerScope modal([&](ui::TCustomForm& Form) -> ui::TModalResult {
        auto* lex = dynamic_cast<TfrmPLLex*>(&Form);
        if (!lex) return ui::mrCancel;
        // The text is the full name of the term. The search therefore chooses it, and OK can
        // follow without a selection being made.
        lex->ebLex->SetText("history of myocardial infarction");
        lex->bbSearchClick();
        lex->bbOKClick();
        return lex->ModalResult();
    });
    dialog.bbChangeProbClick();
    EXPECT_EQ(dialog.edProb->Text(), "History of myocardial infarction");
    EXPECT_EQ(dialog.FSearchString, "history of myocardial infarction");
    FBoxes.clear();
    dialog.bbOKClick();
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_EQ(Page().dlgProbs, nullptr);
    // Text, concept and term number must all have been replaced together; if the old concept were
    // kept, the refusal would come again.
    EXPECT_EQ(Stored("SELECT narrative || '/' || sct_code || '/' || lexicon_ien FROM problem WHERE ien = 7006"),
              "History of myocardial infarction/399211009/9140");
}

TEST_F(ProblemDialog, ChangingToAnotherProblemsTermIsADuplicateButItsOwnIsNot) {
    Open();
    TfrmdlgProb& dialog = Edit("7021");
    // The handler reads this by reference, so each of the two changes searches for the text that
    // was set just before it.
    std::string term;
    ui::TModalHandlerScope modal([&](ui::TCustomForm& Form) -> ui::TModalResult {
        auto* lex = dynamic_cast<TfrmPLLex*>(&Form);
        if (!lex) return ui::mrCancel;
        lex->ebLex->SetText(term);
        lex->bbSearchClick();
        lex->bbOKClick();
        return lex->ModalResult();
    });
    term = "Essential hypertension";  // its own term
    dialog.bbChangeProbClick();
    // The term is already in the list, but on the very problem being edited. The duplicate check
    // has to leave that one out.
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_EQ(dialog.edProb->Text(), "Essential hypertension");
    term = "Major depressive disorder";  // 7022's
    dialog.bbChangeProbClick();
    ASSERT_EQ(Captions(), std::vector<std::string>{"Information"});
    EXPECT_EQ(FBoxes[0].Text, "Major depressive disorder\r\n\r\nThis problem would be a duplicate.\r\n"
                              "Return to the list and see the highlighted problem.");
    // After the refusal the dialog still holds the earlier term, and the list has moved its
    // selection to the problem that already has the new one.
    EXPECT_EQ(dialog.edProb->Text(), "Essential hypertension");
    EXPECT_EQ(Page().MString(Page().lstProbList->ItemIndex(), 1), "7022");
}

// For the nurse the change opens a plain name field and no lexicon. A name typed so has no code of
// its own and is filed with 799.9.
TEST_F(ProblemDialog, TheNurseTypesTheNewNameAndHerProblemWaitsForVerification) {
    Open("quiller12;jonas.1202");
    TfrmdlgProb& dialog = Edit("7023");
    EXPECT_TRUE(dialog.ckVerify->Checked());  // stored verified
    ui::TModalHandlerScope modal([&](ui::TCustomForm& Form) -> ui::TModalResult {
        auto* name = dynamic_cast<TfrmProbName*>(&Form);
        if (!name) return ui::mrCancel;
        EXPECT_EQ(name->Caption(), "Change problem");
        EXPECT_EQ(name->lblName->Caption(), "Enter new problem name: ");
        name->edName->SetText("Bronchitis, recurrent");
        return ui::mrOk;
    });
    dialog.bbChangeProbClick();
    EXPECT_EQ(dialog.edProb->Text(), "Bronchitis, recurrent");
    dialog.bbOKClick();
    EXPECT_EQ(Page().dlgProbs, nullptr);
    EXPECT_EQ(Stored("SELECT narrative || '/' || icd_code FROM problem WHERE ien = 7023"), "Bronchitis, recurrent/799.9");
    // whatever the client sends, the host verifies a nurse's new problem no sooner than VERIFY would
    FHost.DataStore().Execute("UPDATE problem SET condition = 'T' WHERE ien = 7023");
    // Opens the problem again, now waiting for verification, and ticks the verify box by code. The
    // condition must still be T afterwards.
    TfrmdlgProb& again = Edit("7023");
    again.ckVerify->SetChecked(true);
    again.bbOKClick();
    EXPECT_EQ(Stored("SELECT condition FROM problem WHERE ien = 7023"), "T");
}

TEST_F(ProblemDialog, EditCommentFilesTheNewTextAndInactiveSetsTheResolvedDate) {
    Open();
    TfrmdlgProb& dialog = Edit("7021");
    EXPECT_FALSE(dialog.bbEditComment->Enabled());
    // Selecting by code is followed by the click handler called by hand; it enables the button for
    // editing the selected comment.
    dialog.lstComments->SetItemIndex(1);
    dialog.lstComments->OnClick(dialog.lstComments);
    EXPECT_TRUE(dialog.bbEditComment->Enabled());
    ui::TModalHandlerScope modal([&](ui::TCustomForm& Form) -> ui::TModalResult {
        auto* comment = dynamic_cast<TfrmProbCmt*>(&Form);
        if (!comment) return ui::mrCancel;
        EXPECT_EQ(comment->edComment->Text(), "Lisinopril raised to 20 mg");
        comment->edComment->SetText("Lisinopril raised to 40 mg");
        comment->bbOK->Click();
        return ui::mrOk;
    });
    dialog.bbEditComment->Click();
    // A line of the comment list has the text in its second piece and its author in the third. The
    // edited comment now carries the user's number.
    EXPECT_EQ(Piece(dialog.lstComments->Items()->Strings(1), '^', 2), "Lisinopril raised to 40 mg");
    EXPECT_EQ(Piece(dialog.lstComments->Items()->Strings(1), '^', 3), "1201");
    dialog.rgStatus->SetItemIndex(1);
    dialog.rgStatus->OnClick(dialog.rgStatus);
    // An inactive problem has no immediacy, so that group disappears, and the resolved date is
    // filled in without being typed.
    EXPECT_FALSE(dialog.rgImmediacy->Visible());
    EXPECT_FALSE(dialog.edResDate->Text().empty());
    dialog.bbOKClick();
    EXPECT_EQ(Page().dlgProbs, nullptr);
    EXPECT_EQ(Stored("SELECT group_concat(narrative, '|') FROM problem_comment WHERE problem_ien = 7021"),
              "Home readings under 140/90|Lisinopril raised to 40 mg");
    // The comparison inside the query gives 1 when the stored date is today, hence "I/1". The date
    // is taken from the database in local time.
    EXPECT_EQ(Stored("SELECT status || '/' || (resolved_at = date('now', 'localtime')) FROM problem WHERE ien = 7021"),
              "I/1");
}

TEST_F(ProblemDialog, ADisabledBoxIsReadAsItsCaptionAndDisabled) {
    Open();
    TfrmdlgProb& dialog = Edit("7005");
    ui::TCheckBox* box = dialog.ckNo[TfrmdlgProb::tfRAD];
    ASSERT_FALSE(box->Enabled());
    // A disabled box cannot take the focus, so its caption would not be read. The box loses its
    // caption and shrinks to 20 wide, and a text that Tab can reach stands in for it.
    dialog.HandleQZ508Caption();
    EXPECT_EQ(box->Caption(), "");
    EXPECT_EQ(box->Width(), 20);
    ui::TStaticText* label = nullptr;
    // The text is found among the controls of the group by its caption, which is the box's caption
    // with "disabled" added.
    for (int i = 0; i < dialog.gbTreat->ControlCount(); ++i)
        if (auto* text = dynamic_cast<ui::TStaticText*>(dialog.gbTreat->Controls(i)))
            if (text->Caption() == "Radiation disabled") label = text;
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->TabStop());
    // enabled again, the box has its caption back
    box->SetEnabled(true);
    dialog.HandleQZ508Caption();
    EXPECT_EQ(box->Caption(), "Radiation ");
    EXPECT_FALSE(label->Visible());
}

TEST_F(ProblemsPage, ADuplicateHiddenByTheFiltersIsShownForTheQuestionOnly) {
    Show(Galloway);
    SetEncounter();
    PLFilters->ClinicList.Clear();
    // The encounter's clinic, which the existing problem does not have. It is loaded but not shown
    // when the duplicate is found.
    PLFilters->ClinicList.Add("21");
    Page().pnlRightResize();
    ASSERT_EQ(LineOf("7005"), -1);
    FBoxes.clear();
    std::string during;
    // Runs while the question is open, and so records what the user sees at that moment: the
    // hidden problem brought in as the first line and selected.
    FAnswer = [&](const ui::TMessageBoxRequest&) {
        during = Page().MString(0, 1) + (Page().lstProbList->Selected(0) ? " selected" : "");
        return ui::mrNo;
    };
    Page().AddProblem("9108^Unspecified atrial fibrillation^I48.91^9108^^^^ICD-10-CM");
    EXPECT_EQ(during, "7005 selected");
    EXPECT_EQ(Captions(), std::vector<std::string>{"Confirmation"});
    EXPECT_EQ(LineOf("7005"), -1);  // the line is gone again
    EXPECT_EQ(Page().dlgProbs, nullptr);
    EXPECT_TRUE(Page().bbCancel->Enabled());
}

TEST_F(ProblemsPage, NoToADuplicateOfAShownProblemLeavesTheListAsItWas) {
    Show(Galloway);
    SetEncounter();
    const int rows = Page().lstProbList->Count();
    const std::string caption = Page().lblProbList->Caption();
    ASSERT_GE(LineOf("7021"), 0);
    // Taken before the question, because the list may scroll to show the duplicate. After No, the
    // scroll position, the caption and the lines must all be as they were.
    const int top = Page().lstProbList->TopIndex();
    FAnswer = [](const ui::TMessageBoxRequest&) { return ui::mrNo; };
    // The line has no term number, so the duplicate has to be recognised by what is left of it,
    // the text and the codes.
    Page().AddProblem("^Essential hypertension^I10^^^59621000^^ICD-10-CM");
    EXPECT_EQ(Captions().back(), "Confirmation");
    EXPECT_EQ(Page().lstProbList->Count(), rows);
    EXPECT_EQ(Page().lstProbList->TopIndex(), top) << "scrolled to the duplicate for the question only";
    EXPECT_EQ(Page().lblProbList->Caption(), caption);
    for (const char* ien : {"7005", "7006", "7021", "7022", "7023"}) EXPECT_GE(LineOf(ien), 0) << ien;
    EXPECT_EQ(Page().dlgProbs, nullptr);
}

// The duplicate stands in the inactive list, which the active view does not show. The page changes
// to that view, selects the problem there and moves the view list along with it.
TEST_F(ProblemsPage, ADuplicateOfAnInactiveProblemSwitchesToTheInactiveView) {
    Show(Galloway);
    SetEncounter();
    FAnswer = [](const ui::TMessageBoxRequest&) { return ui::mrNo; };
    Page().AddProblem("9138^Acute bronchitis^J20.9^9105^^10509002^^ICD-10-CM");
    EXPECT_EQ(PLUser->usViewAct, "I");
    EXPECT_EQ(Page().MString(Page().lstProbList->ItemIndex(), 1), "7007");
    EXPECT_EQ(Piece(Page().lstView->Items()->Strings(Page().lstView->ItemIndex()), '^', 1), "I");
}

TEST_F(ProblemsPage, VerifyChecksTheCodesOnTheHostFirst) {
    // a code the lexicon does not know: not marked in the list, but not active either
    FHost.DataStore().Execute("UPDATE problem SET icd_code = 'F99.X' WHERE ien = 7022");
    Show(Galloway);
    SetEncounter();
    FBoxes.clear();
    SelectOnly({"7022"});
    Page().lstProbActsClick(250);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Inactive ICD code"});
    // The code check comes before the update: no call to verify goes out, and the condition stays
    // T. The record loaded for the check has to be released as well.
    EXPECT_EQ(CountOf("QBQQPL VERIFY"), 0u);
    EXPECT_EQ(Stored("SELECT condition FROM problem WHERE ien = 7022"), "T");
    EXPECT_EQ(ProbRec, nullptr);
}

// Restoring is not possible with an inactive code, so the page offers to edit the problem. No ends
// it there; Yes opens the dialog, and in both cases the problem stays removed and no restoring
// call is made.
TEST_F(ProblemsPage, ARemovedProblemWithAnInactiveCodeIsOfferedForEditingInsteadOfRestored) {
    FHost.DataStore().Execute("UPDATE problem SET icd_code = 'L97.929' WHERE ien = 7024");
    Show(Galloway);
    SetEncounter();
    Page().SetView('R');
    SelectOnly({"7024"});
    FBoxes.clear();
    FAnswer = [](const ui::TMessageBoxRequest&) { return ui::mrNo; };
    Page().lstProbActsClick(550);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Unable to restore"});
    EXPECT_EQ(Page().dlgProbs, nullptr);
    EXPECT_EQ(CountOf("QBQQPL REPLACE"), 0u);
    FAnswer = nullptr;  // Yes: the problem opens for its codes and comments
    Page().lstProbActsClick(550);
    ASSERT_NE(Page().dlgProbs, nullptr);
    EXPECT_EQ(Page().dlgProbs->lblAct->Caption(), "Comment Edit");
    // The dialog is limited to what has to be put right: the status is fixed, while the term can
    // be changed.
    EXPECT_FALSE(Page().dlgProbs->rgStatus->Enabled());
    EXPECT_TRUE(Page().dlgProbs->bbChangeProb->Enabled());
    EXPECT_EQ(Stored("SELECT removed FROM problem WHERE ien = 7024"), "1");
}

TEST_F(ProblemsPage, ThePopupFollowsTheSelectionAndTheView) {
    Show(Galloway);
    SelectOnly({"7021"});
    EXPECT_TRUE(Page().popChange->Enabled());
    EXPECT_TRUE(Page().popAnnotate->Enabled());
    EXPECT_TRUE(Page().popRemove->Enabled());
    EXPECT_TRUE(Page().popDetails->Enabled());
    // This problem is verified already. Verify becomes available in the next selection, which
    // includes a transcribed one.
    EXPECT_FALSE(Page().popVerify->Enabled());
    SelectOnly({"7021", "7022"});
    // Changing and details work on a single problem, so two selected lines disable both items.
    EXPECT_FALSE(Page().popChange->Enabled());
    EXPECT_FALSE(Page().popDetails->Enabled());
    EXPECT_TRUE(Page().popVerify->Enabled());
    Page().SetView('R');
    SelectOnly({"7024"});
    EXPECT_FALSE(Page().popChange->Enabled());
    EXPECT_FALSE(Page().popRemove->Enabled());
    EXPECT_TRUE(Page().popRestore->Enabled());
    EXPECT_TRUE(Page().popDetails->Enabled());
}

TEST_F(ProblemsPage, DetailsShowTheHostsTextAndPrintingAsksForReport21) {
    Show(Galloway);
    SetEncounter();
    std::vector<std::string> shown;
    std::string report;
    ui::TModalHandlerScope modal([&](ui::TCustomForm& Form) -> ui::TModalResult {
        shown.push_back(Form.Caption());
        // The same handler serves the details and the print dialog. It notes every caption, keeps
        // the report's number if it is the print dialog, and closes each with Cancel.
        if (auto* print = dynamic_cast<TfrmReportPrt*>(&Form)) report = print->FReports;
        if (auto* box = dynamic_cast<TfrmReportBox*>(&Form)) {
            EXPECT_GT(box->memReport->Lines()->Count(), 0);
        }
        return ui::mrCancel;
    });
    SelectOnly({"7021"});
    Page().lstProbActsClick(300);
    EXPECT_EQ(CountOf("QBQQPL DETAIL"), 1u);
    ASSERT_EQ(shown.size(), 1u);
    // The details open under the problem's text as their title. Their content comes from the host,
    // fetched by one call.
    EXPECT_EQ(shown[0], "Essential hypertension");
    Page().RequestPrint();
    EXPECT_EQ(report, "21");
}

TEST_F(ProblemsPage, TheInformationItemsFollowTheHeader) {
    Show(Galloway);
    // Fills in the states of the menu items as opening the menu would. Each is then compared with
    // what the chart frame says for the number held in the item's Tag.
    Page().ViewInformationPopup();
    IChartFrame* frame = ChartFrame();
    ASSERT_NE(frame, nullptr);
    int enabled = 0;
    for (int i = 0; i < Page().mnuViewInformation->Count(); ++i) {
        ui::TMenuItem* item = Page().mnuViewInformation->Items(i);
        EXPECT_EQ(item->Enabled(), frame->InformationEnabled(static_cast<int>(item->Tag()))) << item->Caption();
        enabled += item->Enabled() ? 1 : 0;
    }
    // If the frame reported nothing as available, the comparison in the loop would hold for a menu
    // that is disabled throughout.
    EXPECT_GT(enabled, 0);  // the demographics at least
}

TEST_F(ProblemLexicon, AFailedBulletinIsToldAndTheProblemStandsAndThePickButtonsComeBack) {
    Open();
    // The host's answer to the request for a new term starts with 0 and gives the reason, which
    // the box is expected to repeat.
    FHost.On("QBQQPL PROBLEM KZQY BULLETIN",
             [](const devserver::Request&) { return devserver::Reply::Lines({"0^No mail group for term requests"}); });
    Search(
        [&](TfrmPLLex& Lex) {
            Lex.ebLex->SetText("elbow creaking");
            Lex.bbSearchClick();
            Lex.bbExtendSearchClick();
        },
        [&](TfrmProbFreetext& Free) {
            Free.ckbKZQY->SetChecked(true);
            Free.bbYes->Click();
            return Free.ModalResult();
        });
    ASSERT_TRUE(ui::test::WaitFor([&] { return Page().dlgProbs != nullptr; }));
    EXPECT_FALSE(Page().bbOtherProb->Enabled());  // while the problem is in the dialog
    FBoxes.clear();
    Page().dlgProbs->bbOKClick();
    EXPECT_EQ(Page().dlgProbs, nullptr);
    ASSERT_EQ(Captions(), std::vector<std::string>{"Bulletin Failed!"});
    EXPECT_EQ(FBoxes[0].Text, "Your KZQY Request bulletin for elbow creaking could not be generated: \r\n\r\n"
                              "No mail group for term requests\r\n\r\nPlease contact IRM.");
    // The problem is filed although the bulletin failed. The request flag is cleared too, so the
    // failed request is not sent again with the next problem.
    EXPECT_NE(Stored("SELECT ien FROM problem WHERE narrative = 'elbow creaking'"), "<none>");
    EXPECT_FALSE(RequestKZQY);
    EXPECT_TRUE(Page().bbOtherProb->Enabled());
    EXPECT_TRUE(Page().bbCancel->Enabled());
}

TEST_F(ProblemDialog, AFontChangeKeepsTheOpenDialogInItsPanel) {
    Open();
    TfrmdlgProb& dialog = Edit("7005");
    const int size = MainFontSize();
    Page().SetFontSize(size + 2);
    // The dialog has to be the same object after the change, still in its panel and visible. Its
    // font is compared with the main font, which a second scaling would overshoot.
    ASSERT_EQ(Page().dlgProbs, &dialog);
    EXPECT_EQ(dialog.Parent(), Page().pnlProbDlg);
    EXPECT_TRUE(dialog.Visible());
    EXPECT_EQ(dialog.Font()->Size(), MainFontSize());  // scaled once, to the main font
    dialog.bbOKClick();
    EXPECT_EQ(Page().dlgProbs, nullptr);
}

// The page's focus rules under a clock of the test's own: a second after the last mouse event a
// focus change counts as the keyboard's.
class ProblemsFocus : public ProblemsPage {
protected:
    // Replaces the page's clock after it has been shown. From then on time passes only when a test
    // moves FNow, so the limit of one second can be tested without waiting.
    void ShowWithClock() {
        Show(Galloway);
        FNow = std::chrono::steady_clock::now();
        Page().FocusClock = [this] { return FNow; };
    }
    // The control holding the main window's focus.
    ui::TWinControl* Focused() const { return FFrame->ActiveControl(); }
    // Puts the focus on Control as a mouse would, then lets the mouse be long ago.
    void FocusByMouse(ui::TWinControl* Control) {
        // Marks the change of focus as the mouse's, so that the page's rules leave the focus where
        // it is put. The two seconds added after it make the next change count as the keyboard's.
        Page().FMousing = FNow;
        Control->SetFocus();
        FNow += std::chrono::seconds(2);
    }
    std::chrono::steady_clock::time_point FNow;
};

TEST_F(ProblemsFocus, KeyboardMovesBetweenTheListsTheButtonsTheGridAndThePatientPanel) {
    ShowWithClock();
    ui::TPanel* patient = FFrame->PatientPanel();
    ASSERT_NE(patient, nullptr);
    // One row for each move: where the focus starts, whether Shift is held with Tab, and where the
    // focus has to end up after the page has redirected it.
    struct Case {
        const char* Name;
        ui::TWinControl* From;
        ui::TShiftState Shift;
        ui::TWinControl* Expected;
    };
    const Case cases[] = {
        // Tab from the view list passes over the buttons to the grid
        {"view list, Tab", Page().lstView, 0, Page().lstProbList},
        // Shift+Tab from the grid onto New problem goes on to the view list
        {"grid, Shift+Tab", Page().lstProbList, ui::ssShift, Page().lstView},
        // Tab from New problem onto the grid goes on to the patient panel
        {"New problem, Tab", Page().bbNewProb, 0, patient},
        // Shift+Tab from New problem onto the view list goes to the control before the patient panel
        {"New problem, Shift+Tab", Page().bbNewProb, ui::ssShift, FFrame->FindNextControl(patient, false, true, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FocusByMouse(c.From);
        ASSERT_EQ(Focused(), c.From);
        ui::test::PressKey(c.From, ui::VK_TAB, c.Shift);
        EXPECT_EQ(Focused(), c.Expected) << (Focused() ? Focused()->Name() : "none");
        // The default time_point means that no mouse event is on record. The page has to reset to
        // it after its rule has run.
        EXPECT_EQ(Page().FMousing, std::chrono::steady_clock::time_point{});  // reset after
    }
    // from the grid to the patient panel: the control after the view list, New problem
    FocusByMouse(Page().lstProbList);
    patient->SetFocus();
    EXPECT_EQ(Focused(), Page().bbNewProb);
}

TEST_F(ProblemsFocus, CancelByKeyboardPutsTheFocusOnTheViewList) {
    ShowWithClock();
    SetEncounter();
    Page().lstProbActsClick(100);
    ASSERT_TRUE(Page().pnlPick->Visible());
    FocusByMouse(Page().bbCancel);
    // Space presses the focused button. As the keyboard was used, the focus goes to the view list
    // once the panel is hidden.
    ui::test::PressKey(Page().bbCancel, ui::VK_SPACE);
    EXPECT_FALSE(Page().pnlPick->Visible());
    EXPECT_EQ(Focused(), Page().lstView);
}

TEST_F(ProblemsFocus, TheMouseMovesTheFocusWhereItWasPut) {
    ShowWithClock();
    FocusByMouse(Page().lstView);
    // a move over the view list, then Tab within the second: New problem, as the tab order says
    ui::test::MouseMove(Page().lstView, 5, 5);
    ui::test::PressKey(Page().lstView, ui::VK_TAB);
    EXPECT_EQ(Focused(), Page().bbNewProb);
    // a press on the grid records the time before the focus moves
    FNow += std::chrono::seconds(5);
    ui::test::MouseDown(Page().lstProbList, 5, 5);
    ui::test::MouseUp(Page().lstProbList, 5, 5);
    Page().lstProbList->SetFocus();
    EXPECT_EQ(Focused(), Page().lstProbList);
    Page().bbNewProb->SetFocus();
    EXPECT_EQ(Focused(), Page().bbNewProb);  // not moved on to the view list
    // a second and more later the same change is the keyboard's
    FNow += std::chrono::milliseconds(1001);
    Page().lstProbList->SetFocus();
    EXPECT_EQ(Focused(), FFrame->PatientPanel());
    // a press on the patient panel is the mouse's too: from the grid it stays there
    FocusByMouse(Page().lstProbList);
    ui::test::MouseDown(FFrame->PatientPanel(), 5, 5);
    FFrame->PatientPanel()->SetFocus();
    ui::test::MouseUp(FFrame->PatientPanel(), 200, 200);
    EXPECT_EQ(Focused(), FFrame->PatientPanel());
}

// The panel belongs to the frame, and the page hooks its exit event only while it is shown. The
// test tells the handlers apart by their traces: the frame's removes the bevel, the page's resets
// FMousing.
TEST_F(ProblemsFocus, ThePatientPanelsExitIsChainedOnlyWhileThePageShows) {
    ShowWithClock();
    ui::TPanel* patient = FFrame->PatientPanel();
    FFrame->SetActiveTab(CT_COVER);
    ASSERT_TRUE(ui::test::WaitFor([&] { return !Page().Visible(); }));
    // the page's handler given back: the frame's own, which takes the focus look away, alone
    ASSERT_TRUE(patient->OnExit);
    // Sets both traces to values that a handler would change: after the call the bevel must be
    // gone and FMousing must be untouched.
    Page().FMousing = FNow;
    patient->SetBevelInner(ui::bvRaised);
    patient->OnExit(patient);
    EXPECT_EQ(patient->BevelInner(), ui::bvNone);
    EXPECT_EQ(Page().FMousing, FNow);
    // Keeps the frame's own handler, to be put back at the end. The counting one installed next
    // refers to a local variable and must not stay behind.
    const rtl::TNotifyEvent own = patient->OnExit;
    int before = 0;
    patient->OnExit = [&before](rtl::TObject*) { ++before; };
    // Showing the page again makes it hook the handler it finds, which is now the counting one; it
    // has to call that one and then apply its own rule.
    FFrame->SetActiveTab(CT_PROBLEMS);
    ASSERT_TRUE(ui::test::WaitFor([&] { return Page().Visible(); }));
    // leaving the panel for the grid by keyboard: the old handler first, then the page's rule
    FocusByMouse(patient);
    Page().lstProbList->SetFocus();
    EXPECT_EQ(before, 1);
    EXPECT_EQ(Page().FMousing, std::chrono::steady_clock::time_point{});  // the page's rule ran
    EXPECT_EQ(Focused(), FFrame->FindNextControl(Page().pnlProbDlg, false, true, false));
    FFrame->SetActiveTab(CT_COVER);
    ASSERT_TRUE(ui::test::WaitFor([&] { return !Page().Visible(); }));
    ASSERT_TRUE(patient->OnExit);
    Page().FMousing = FNow;
    patient->OnExit(patient);
    // Hiding the page has to give back the handler it had found, which then runs once more without
    // the page's rule.
    EXPECT_EQ(before, 2);  // the old handler alone again
    EXPECT_EQ(Page().FMousing, FNow);
    patient->OnExit = own;
}

// The diagnosis lookup is a lexicon window too, while the page's settings live in the global
// PLUser. Creating and destroying the lookup in the inner block must neither replace that object
// nor change its view.
TEST_F(ProblemsPage, TheDiagnosisLookupLeavesTheProblemsPagesSettingsAlone) {
    Show(Galloway);
    Page().SetView('R');
    const TPLUserParams* settings = PLUser.get();
    ASSERT_NE(settings, nullptr);
    {
        auto lookup = rtl::CreateUnique<TfrmVOKLex>(nullptr);
    }
    EXPECT_EQ(PLUser.get(), settings);
    EXPECT_EQ(PLUser->usViewAct, "R");
    // the page still knows it shows the removed problems
    FBoxes.clear();
    // Adding is refused in the view of the removed problems. The box shows that the page still
    // goes by the view set before the lookup.
    Page().lstProbActsClick(100);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Unable to add"});
}

}  // namespace
}  // namespace zelt::test
namespace zelt::test {

// The status line along the dialog's bottom shows a text with descenders whole: its last rows,
// drawn, hold no ink, and it stands off the window's left edge.
TEST_F(ProblemLexicon, TheStatusLineShowsItsTextWhole) {
    Open();
    const std::filesystem::path png = std::filesystem::current_path() / "lexicon-status-line.png";
    Search([&](TfrmPLLex& Lex) {
        Lex.ebLex->SetText("hypertens");
        Lex.bbSearchClick();
        // Sets a text full of letters that reach below the line, as the search's own result has
        // fewer of them.
        Lex.lblStatus->SetCaption("No Entries Found  for \"gjpqy\"");
        ui::TStaticText* status = Lex.lblStatus;
        EXPECT_GE(status->Left(), 8);
        EXPECT_LE(status->Top() + status->Height(), Lex.ClientHeight());
        ASSERT_TRUE(ui::test::SaveScreenshot(&Lex, png.string()));
        const QImage shot(QString::fromStdString(png.string()));
        ASSERT_FALSE(shot.isNull());
        // One counter for each pixel row of the label, raised for each pixel darker than the
        // middle grey of 128.
        std::vector<int> ink(static_cast<size_t>(status->Height()), 0);
        for (int y = 0; y < status->Height(); ++y)
            for (int x = 0; x < status->Width(); ++x)
                if (qGray(shot.pixel(status->Left() + x, status->Top() + y)) < 128) ++ink[static_cast<size_t>(y)];
        // An empty label would also have a clean last row. The total shows that the text was drawn
        // at all before that row is judged.
        EXPECT_GT(std::accumulate(ink.begin(), ink.end(), 0), 50) << "the text was drawn";
        EXPECT_EQ(ink[ink.size() - 1], 0) << "the line's last row cuts the tails of g, p and y";
        Lex.bbCanClick();
    });
}

// No two captions of the lexicon window (its extended search and free-text buttons shown) or of
// the "Add Problem" panel share an accelerator.
TEST_F(ProblemLexicon, TheLexiconsAndTheProblemPanelsAcceleratorsAreTheirOwn) {
    Open();
    std::map<char, std::vector<std::string>> lexicon;
    std::vector<std::string> lexiconShared;
    Search([&](TfrmPLLex& Lex) {
        Lex.ebLex->SetText("hypertens");
        Lex.bbSearchClick();
        // The free-text button appears with the extended search. It has to be visible, or its
        // accelerator would not be compared with the others.
        Lex.bbExtendSearchClick();
        EXPECT_TRUE(Lex.bbFreetext->Visible());
        // Collected while the window is open and compared after it has closed. The entries are
        // copies and do not refer to its controls.
        lexicon = ui::test::Accelerators(&Lex);
        lexiconShared = ui::test::SharedAccelerators(&Lex);
        Lex.tgfLex->SetSelectedNode(static_cast<TLexTreeNode*>(Lex.tgfLex->tv->Items()->GetFirstNode()));
        Lex.bbOKClick();
    });
    EXPECT_EQ(lexiconShared, std::vector<std::string>{});
    std::string letters;
    // A map goes through its keys in order, so the letters come out sorted and can be compared as
    // one string.
    for (const auto& [letter, captions] : lexicon) letters += letter;
    EXPECT_EQ(letters, "CEFOS");
    ASSERT_TRUE(ui::test::WaitFor([&] { return Page().dlgProbs != nullptr; }));
    EXPECT_EQ(ui::test::SharedAccelerators(Page().dlgProbs), std::vector<std::string>{});
}

}  // namespace zelt::test
