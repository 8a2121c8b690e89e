// The vitals and GAF pages: the vitals library's table and entry window, the hidden panel's
// closing questions and its store; the GAF page's recent scores, the score entry, the leave
// check, a score saved with the encounter and a refused one; and pictures of the diagnoses page
// and the code lookup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>

#include <QDialog>

#include "VOKDialogFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "controls/mTreeGrid.h"
#include "encounter/fDiagnoses.h"
#include "encounter/fEncVitals.h"
#include "encounter/fGAF.h"
#include "encounter/fVOKLex.h"
#include "encounter/rVOK.h"
#include "encounter/uVitals.h"
#include "foundation/QBFn.h"
#include "platform/extension/ComponentLoader.h"
#include "platform/shell/Shell.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "session/uCore.h"
#include "support/ScratchFolder.h"
#include "support/ui/ModalWatch.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Each test starts from a scratch copy of the vitals library and its own visit record, FRecord.
// Some tests build the vitals page alone and call its handlers directly. The others go through
// Run, whose callback works the whole dialog and ends by clicking the current page's OK or Cancel.
class EncPagesTest : public VOKDialogTest {
protected:
    EncPagesTest() {
        fs::copy_file(ZELT_VITALS_LIBRARY, FFolder / VitalsDLLName, fs::copy_options::overwrite_existing);
        // The copy takes over the permission bits of the source file, so they are set outright to
        // 0644: the owner may write, everybody may read.
        fs::permissions(FFolder / VitalsDLLName, fs::perms(0644));
        rtl::SetSharedComponentsFolder(FFolder.String());
        MakeRecord(FRecord);
        // The global only points at FRecord and owns nothing, so the destructor has to clear it
        // before the fixture's members go.
        uEncVOKData = &FRecord;
        SetRPCEncLocation(21);
    }
    // The body runs before the members are destroyed: the pointer to FRecord is cleared and the
    // library closed while both FRecord and FFolder still exist. The shared folder setting is
    // emptied too, so the next test does not look in this one's folder.
    ~EncPagesTest() override {
        uEncVOKData = nullptr;
        CloseVitalsDLL();
        rtl::SetSharedComponentsFolder("");
    }
    // Message boxes answered in turn, their texts kept in FBoxes.
    void AnswerBoxes(std::vector<ui::TModalResult> Answers) {
        // The answers replace any left from an earlier call, but FBoxes is not emptied. With
        // {mrNo, mrYes} the first box gets No, the second Yes and a third mrOk. Tests that call
        // this more than once therefore look at FBoxes.back() or clear FBoxes first.
        FAnswers.assign(Answers.begin(), Answers.end());
        FBoxScope2.reset();  // the scope before goes first, or its end would undo the new one
        FBoxScope2 = std::make_unique<ui::TMessageBoxHandlerScope>([this](const ui::TMessageBoxRequest& Request) {
            // Caption and text are joined by a colon and a space, which is the form the expected
            // strings below are written in.
            FBoxes.push_back(Request.Caption + ": " + Request.Text);
            if (FAnswers.empty()) return ui::TModalResult(ui::mrOk);
            const ui::TModalResult answer = FAnswers.front();
            FAnswers.pop_front();
            return answer;
        });
    }
    static Strings Columns(TCaptionListView* List) {
        Strings names;
        for (int i = 0; i < List->Columns()->Count(); ++i) names.push_back(List->Columns()->Items(i)->Caption());
        return names;
    }
    // Counts the calls since the host began recording, so a test takes a baseline first and
    // compares against that.
    size_t VitalsCalls() const { return CallsOf("QBQQVI VITALS").size(); }
    // Call this before Run: the dialog is opened on FRecord, and the GAF tests rely on its
    // location already being 25.
    void MentalHealthVisit(const std::string& DFN) {
        SelectPatient(DFN);
        FRecord.FEncLocation = 25;
    }

    TScratchFolder FFolder{"zelt-encvitals"};
    TModalWatch FWatch;
    TVOKData FRecord;
    std::deque<ui::TModalResult> FAnswers;
    // Declared last, so it is destroyed first among the members: the handler uses FAnswers through
    // this and must be gone before the queue is.
    std::unique_ptr<ui::TMessageBoxHandlerScope> FBoxScope2;
};

}  // namespace

TEST_F(EncPagesTest, TheVitalsPageShowsTheLibrarysTableAndReloadsItAfterEntry) {
    auto page = rtl::CreateUnique<TfrmEncVitals>(nullptr);
    // Building the page loads nothing: the measurements still read N/A until DisplayPage has run.
    EXPECT_FALSE(page->pnlmain->Visible());
    EXPECT_EQ(page->lblLastPulse->Caption(), "N/A");
    page->DisplayPage();
    EXPECT_EQ(Columns(page->lvVitals), (Strings{"Vital", "Value", "Date Taken"}));
    EXPECT_GT(page->lvVitals->Items()->Count(), 3);
    EXPECT_TRUE(page->lvVitals->ShowColumnHeaders());
    EXPECT_TRUE(page->DataLoaded());
    EXPECT_NE(page->lblLastPulse->Caption(), "N/A") << "the panel's last measurements";
    EXPECT_EQ(page->cboTemp->Text(), "F");
    EXPECT_EQ(page->txtMeasDate->Text(), "Dec 15,26@10:30");
    // The first display fetches both the table and the panel's last values, so the count is taken
    // here and the later checks speak only of what was added.
    const size_t afterFirst = VitalsCalls();
    page->DisplayPage();
    EXPECT_EQ(VitalsCalls(), afterFirst + 1) << "the table again, the panel not";

    bool shown = false;
    // The reaction is registered before the click because the entry window is modal:
    // btnEnterVitalsClick returns only once something has closed it.
    FWatch.WhenShown("VitalsEntryWindow", [&](QDialog* Window) {
        shown = true;
        TModalWatch::Click(Window, "btnCancel");
    });
    page->btnEnterVitalsClick(page->btnEnterVitals);
    EXPECT_TRUE(shown);
    // The window was cancelled, yet the table is fetched again: the reload follows the window's
    // closing and does not depend on its result.
    EXPECT_EQ(VitalsCalls(), afterFirst + 2) << "reloaded after the entry window";
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
}

TEST_F(EncPagesTest, WithoutTheLibraryThePageSaysSoAndEnterDoesNothing) {
    // The constructor has already pointed the loader at the good copy, so this has to come before
    // the page first looks for the library.
    rtl::SetSharedComponentsFolder((FFolder / "none").string());
    auto page = rtl::CreateUnique<TfrmEncVitals>(nullptr);
    page->DisplayPage();
    EXPECT_EQ(FBoxes, (Strings{std::string("Error: Can't find library ") + VitalsDLLName + "."}));
    EXPECT_EQ(page->lvVitals->Items()->Count(), 0);
    page->btnEnterVitalsClick(page->btnEnterVitals);
    // Still the one box from DisplayPage: pressing Enter Vitals without the library adds no second
    // message.
    EXPECT_EQ(FBoxes.size(), 1u);
}

TEST_F(EncPagesTest, TheHiddenPanelAsksForADateBeforeItsVitalsAreKept) {
    auto page = rtl::CreateUnique<TfrmEncVitals>(nullptr);
    EXPECT_FALSE(page->HasData());
    // An empty panel may be left at once. The checks after this one add a pulse, which is what
    // makes the missing date matter.
    EXPECT_TRUE(page->OK2SaveVitals());
    EXPECT_TRUE(FBoxes.empty()) << "nothing to ask about";

    page->txtMeasPulse->SetText("72");
    // One answer is enough here: Yes to the encounter date fills the date box and ends the
    // questions.
    AnswerBoxes({ui::mrYes});
    EXPECT_TRUE(page->OK2SaveVitals());
    EXPECT_EQ(FBoxes, (Strings{"Missing Vitals Entry Date: Entered vitals information can not be saved without a "
                               "Date.\r\nDo you wish to use the encounter date of Dec 15,26@10:30?"}));
    EXPECT_EQ(page->txtMeasDate->Text(), "Dec 15,26@10:30");
    EXPECT_TRUE(page->OK2SaveVitals()) << "a date now";

    page->txtMeasDate->SetText("");
    // Two questions in turn: No to using the encounter date leads to the discard question, and No
    // to that keeps the pulse and makes OK2SaveVitals return false.
    AnswerBoxes({ui::mrNo, ui::mrNo});
    EXPECT_FALSE(page->OK2SaveVitals());
    EXPECT_EQ(FBoxes.back(), "Missing Vitals Entry Date: Discard entered vitals information?");
    EXPECT_EQ(page->txtMeasPulse->Text(), "72");
    // The same path with Yes at the end: the panel is emptied, so there is nothing left to save
    // and the result is true.
    AnswerBoxes({ui::mrNo, ui::mrYes});
    EXPECT_TRUE(page->OK2SaveVitals());
    EXPECT_EQ(page->txtMeasPulse->Text(), "");
    EXPECT_FALSE(page->HasData());
}

TEST_F(EncPagesTest, AcceptingTheDialogStoresThePanelsVitals) {
    Run(FRecord, false, [&](TfrmEncounterFrame& D, int) {
        frmEncVitals->txtMeasPulse->SetText("72");
        frmEncVitals->txtMeasDate->SetText("Dec 15,26@10:30");
        // The pulse was typed on the vitals page, but OK is pressed on whichever page is current;
        // the vitals are stored all the same.
        D.CurrentPage()->btnOK->Click();
        return ui::mrNone;
    });
    const auto stores = CallsOf("QBQQVI2 VITALS VAL & STORE");
    // The size checks are ASSERTs because the following lines index into the call and its list;
    // going on after a failure would read past the end.
    ASSERT_EQ(stores.size(), 1u);
    ASSERT_GE(stores[0].Params[0].List.size(), 4u);
    // Entry 2 of the list carries the visit's location and entry 3 the first measurement, whose
    // second piece is the vital's type: PU for the pulse typed above.
    EXPECT_EQ(stores[0].Params[0].List[2].second, "VST^HL^21");
    EXPECT_EQ(Piece(stores[0].Params[0].List[3].second, '^', 2), "PU");
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
}

TEST_F(EncPagesTest, TheVitalsPagesOKAndCancelLieInItsBottomPanelAtEverySize) {
    std::vector<std::string> outside;
    Run(FRecord, false, [&](TfrmEncounterFrame& D, int) {
        D.SelectTab(CT_VitNm);
        // The first pass keeps the dialog's size and the second adds 240 to width and height, so
        // both the initial layout and the one after a resize are measured.
        for (int grow : {0, 240}) {
            D.SetBounds(D.Left(), D.Top(), D.Width() + grow, D.Height() + grow);
            ui::TPanel* bottom = frmEncVitals->pnlBottom;
            for (ui::TButton* button : {frmEncVitals->btnOK, frmEncVitals->btnCancel}) {
                // A button counts as inside when it is a child of the bottom panel, starts right
                // of the Enter Vitals button, stays within the client area and is showing. Left
                // and Top are relative to the parent, hence the comparison with the panel's client
                // size.
                const bool inside = button->Parent() == bottom && button->Left() >= frmEncVitals->btnEnterVitals->Left() +
                                                                     frmEncVitals->btnEnterVitals->Width() &&
                                    button->Top() >= 0 && button->Left() + button->Width() <= bottom->ClientWidth() &&
                                    button->Top() + button->Height() <= bottom->ClientHeight() && button->IsShowing();
                // The position is put into words now, because the list is read after Run, when the
                // dialog is no longer there to be measured.
                if (!inside)
                    outside.push_back(button->Caption() + " at " + std::to_string(button->Left()) + "," +
                                      std::to_string(button->Top()) + " of " + std::to_string(bottom->ClientWidth()) +
                                      "x" + std::to_string(bottom->ClientHeight()));
            }
        }
        D.CurrentPage()->btnCancel->Click();
        return ui::mrNone;
    });
    EXPECT_TRUE(outside.empty()) << outside.front();
}

TEST_F(EncPagesTest, AtTheMentalHealthClinicGAFIsTheTenthTabWithTheRecentScores) {
    MentalHealthVisit("100009");
    Strings tabs, scores, by;
    Run(FRecord, true, [&](TfrmEncounterFrame& D, int) {
        // Tabs and scores are copied out inside the callback and compared after Run, when the page
        // is no longer at hand.
        for (int i = 0; i < D.Forms()->Count(); ++i) tabs.push_back(D.Forms()->Strings(i));
        for (int i = 0; i < frmGAF->lstRenameMe->Items()->Count(); ++i) {
            // In each line of the list, piece 1 is the score and piece 3 the name of the person
            // who determined it.
            scores.push_back(Piece(frmGAF->lstRenameMe->Get(i), '^', 1));
            by.push_back(Piece(frmGAF->lstRenameMe->Get(i), '^', 3));
        }
        D.SelectTab("GAF");
        frmGAF->edtScore->SetText("70");
        D.CurrentPage()->btnOK->Click();
        return ui::mrNone;
    });
    EXPECT_EQ(tabs.size(), 10u);
    EXPECT_EQ(tabs.back(), "GAF");
    EXPECT_EQ(scores, (Strings{"61", "58", "52"})) << "the three newest";
    EXPECT_EQ(by.front(), "FAIRWEATHER,CALLUM");
    const auto saves = CallsOf("QBWVOK SAVEGAF");
    ASSERT_EQ(saves.size(), 1u);
    // The parameter's pairs become a map so that the order sent does not matter. The keys carry
    // their own quotation marks, and a key that was not sent reads as an empty string and fails
    // its comparison.
    std::map<std::string, std::string> sent(saves[0].Params[0].List.begin(), saves[0].Params[0].List.end());
    EXPECT_EQ(sent["\"GAF\""], "70");
    EXPECT_EQ(sent["\"DFN\""], "100009");
    EXPECT_EQ(sent["\"STAFF\""], "1201") << "the encounter's provider, filled in";
    // WQToday returns a double, and std::to_string on that would add six decimals; the cast leaves
    // the bare day number.
    EXPECT_EQ(sent["\"DATE\""], std::to_string(static_cast<int64_t>(WQToday())));
    // Read from the store after the save, so the new score is among the five, while the page
    // listed no more than three.
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT COUNT(*) FROM gaf_score WHERE dfn = 100009").value_or(""), "5");
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
}

// At any font the GAF entry's labels show their whole captions beside their boxes, the boxes are
// as tall as the font needs, the rows do not meet, and the panel holds them all.
TEST_F(EncPagesTest, TheGAFEntryIsLaidOutForTheFont) {
    MentalHealthVisit("100009");
    std::vector<std::string> faults;
    Run(FRecord, false, [&](TfrmEncounterFrame& D, int) {
        D.SelectTab("GAF");
        for (const int size : {8, 12, 20}) {
            // Each size is set on the open page, so the layout has to follow a change of font and
            // not just be right when the page is built.
            frmGAF->SetFontSize(size);
            const std::string at = " at " + std::to_string(size) + ": ";
            // Takes the condition that should hold and notes a fault when it does not, so one run
            // reports the faults of all three sizes together.
            auto fault = [&](bool Holds, const std::string& What) {
                if (!Holds) faults.push_back(at + What);
            };
            const ui::TFont* font = frmGAF->Font();
            // A capital and a letter with a descender give the height of a full line of text.
            const int line = TextHeightByFont(font, "Wg");
            const std::pair<ui::TLabel*, ui::TControl*> rows[] = {
                {frmGAF->lblScore, frmGAF->edtScore}, {frmGAF->lblDate, frmGAF->dteGAF},
                {frmGAF->lblDeterminedBy, frmGAF->cboGAFProvider}};
            for (const auto& [label, box] : rows) {
                fault(label->Width() >= TextWidthByFont(font, label->Caption()), label->Caption() + " is cut");
                fault(label->Left() + label->Width() <= box->Left(), label->Caption() + " runs into its box");
                fault(box->Height() >= line + 4, label->Caption() + "'s box is lower than its text");
                fault(box->Top() + box->Height() <= frmGAF->pnlEntry->ClientHeight(),
                      label->Caption() + "'s box is below the panel");
            }
            // Reading from left to right, the arrows must begin where the score box ends, and the
            // date's label where the arrows end.
            fault(frmGAF->udScore->Left() >= frmGAF->edtScore->Left() + frmGAF->edtScore->Width() &&
                      frmGAF->lblDate->Left() >= frmGAF->udScore->Left() + frmGAF->udScore->Width(),
                  "the score's arrows meet another control");
            fault(frmGAF->btnURL->Left() >= frmGAF->dteGAF->Left() + frmGAF->dteGAF->Width() &&
                      frmGAF->btnURL->Width() >= TextWidthByFont(font, frmGAF->btnURL->Caption()),
                  "the reference button meets the date or cuts its caption");
            // The lowest edge among the three controls of the first row. With bottoms at 50, 54
            // and 52 the second row may not start above 54.
            const int firstRowBottom = std::max({frmGAF->edtScore->Top() + frmGAF->edtScore->Height(),
                                                 frmGAF->dteGAF->Top() + frmGAF->dteGAF->Height(),
                                                 frmGAF->btnURL->Top() + frmGAF->btnURL->Height()});
            fault(frmGAF->cboGAFProvider->Top() >= firstRowBottom && frmGAF->lblDeterminedBy->Top() >= firstRowBottom,
                  "the rows meet");
            fault(frmGAF->edtScore->Top() >= frmGAF->lblEntry->Top() + frmGAF->lblEntry->Height(),
                  "the first row is under the heading");
        }
        D.CurrentPage()->btnCancel->Click();
        return ui::mrNone;
    });
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

TEST_F(EncPagesTest, ARefusedGAFScoreIsReportedAndTheEncounterStillSaved) {
    MentalHealthVisit("100009");
    // This reply replaces the host's own handling of the call; the page has to take a 0 as a
    // refusal.
    FHost.On("QBWVOK SAVEGAF", [](const devserver::Request&) { return devserver::Reply::Text("0"); });
    Run(FRecord, true, [&](TfrmEncounterFrame& D, int) {
        frmGAF->edtScore->SetText("45");
        D.CurrentPage()->btnOK->Click();
        return ui::mrNone;
    });
    ASSERT_EQ(FBoxes.size(), 1u);
    // Only the part after the caption is looked for, from the colon that separates the two in
    // FBoxes.
    EXPECT_NE(FBoxes[0].find(": The GAF score could not be saved."), std::string::npos) << FBoxes[0];
    // The refused call's name begins with the same words, so a count of one also shows that
    // CallsOf compares whole names.
    EXPECT_EQ(CallsOf("QBWVOK SAVE").size(), 1u) << "the rest of the save goes on";
}

TEST_F(EncPagesTest, TheGAFEntryIsCheckedBeforeThePageIsLeft) {
    MentalHealthVisit("100010");
    Run(FRecord, false, [&](TfrmEncounterFrame& D, int) {
        EXPECT_EQ(frmGAF->lstRenameMe->Items()->Count(), 1);
        // A patient without scores gets one line of plain text in the list, not an empty list.
        EXPECT_EQ(frmGAF->lstRenameMe->Get(0), "No GAF scores found.");
        // A number above the range and a text that is no number both end up as 0, which the page
        // treats as no score.
        for (const char* typed : {"150", "abc"}) {
            frmGAF->edtScore->SetText(typed);
            EXPECT_EQ(frmGAF->edtScore->Text(), "0") << typed;
        }
        bool allow = true;
        frmGAF->AllowTabChange(allow);
        EXPECT_TRUE(allow) << "no score: the page may be left";
        // The three start at -1, so a sum of 0 shows that GetGAFScore wrote to them; left alone
        // they would add up to -3.
        int score = -1;
        double date = -1;
        int64_t staff = -1;
        frmGAF->GetGAFScore(score, date, staff);
        EXPECT_EQ(score + date + staff, 0);

        // With a score entered, the date and the provider become required; both are emptied to get
        // both messages in one box.
        frmGAF->edtScore->SetText("55");
        frmGAF->dteGAF->SetText("");
        frmGAF->cboGAFProvider->SetItemIndex(-1);
        FBoxes.clear();
        allow = true;
        frmGAF->AllowTabChange(allow);
        // The check fills in today and the provider itself but still refuses this attempt, so the
        // user sees the changed values. The second call finds nothing missing and lets the page
        // go.
        EXPECT_FALSE(allow);
        EXPECT_EQ(FBoxes, (Strings{"Invalid GAF Data: A date is required to enter a GAF score.  Date Determined changed "
                                   "to Today.\r\nA determining party is required to enter a GAF score.  Determined By "
                                   "changed to TALLIS,MAREN."}));
        EXPECT_EQ(frmGAF->dteGAF->WQDateTime(), WQToday());
        EXPECT_EQ(frmGAF->cboGAFProvider->ItemIEN(), 1201);
        allow = true;
        frmGAF->AllowTabChange(allow);
        EXPECT_TRUE(allow) << "corrected";
        frmGAF->GetGAFScore(score, date, staff);
        EXPECT_EQ(score, 55);
        EXPECT_EQ(staff, 1201);
        D.CurrentPage()->btnCancel->Click();
        return ui::mrNone;
    });
    EXPECT_TRUE(CallsOf("QBWVOK SAVEGAF").empty()) << "cancelled";
}

namespace {

// Stands in for the launcher that starts programs: it starts nothing, keeps the arguments and
// reports success. The program's name is ignored, since the address to open is passed as an
// argument.
class TRecordingLauncher : public rtl::IProcessLauncher {
public:
    bool StartDetached(const std::string&, const std::vector<std::string>& Arguments, const std::string&,
                       int64_t* Pid) override {
        Opened.insert(Opened.end(), Arguments.begin(), Arguments.end());
        // Pid is optional for the caller, so it is written only when given.
        if (Pid) *Pid = 1;
        return true;
    }
    Strings Opened;
};

}  // namespace

// A score dated after the patient's death is moved to the date of death; the reference
// address opens in the browser.
TEST_F(EncPagesTest, AGAFDateAfterDeathMovesToItAndTheReferenceOpens) {
    // The death is written before the patient is selected, so that whatever the selection reads
    // already includes it.
    FHost.DataStore().Execute(
        "UPDATE patient SET died_at = date('now', 'localtime', '-10 days') || ' 08:00' WHERE dfn = 100010");
    MentalHealthVisit("100010");
    TRecordingLauncher launcher;
    // The launcher is a local object and the setting keeps a pointer to it, so it is taken out
    // again below, before the function ends.
    rtl::SetProcessLauncher(&launcher);
    LoadURLMon();
    Run(FRecord, false, [&](TfrmEncounterFrame& D, int) {
        const double died = Patient->GetDateDied();
        EXPECT_GT(died, 0);
        // The date of death carries a time, 08:00, as its fraction; the date box holds the day
        // alone, hence the floor.
        EXPECT_EQ(frmGAF->dteGAF->WQDateTime(), std::floor(died)) << "a missing date becomes the date of death";
        frmGAF->edtScore->SetText("40");
        // Today is ten days after the death, so the check has to refuse the date and replace it.
        frmGAF->dteGAF->SetWQDateTime(WQToday());
        FBoxes.clear();
        bool allow = true;
        frmGAF->AllowTabChange(allow);
        EXPECT_FALSE(allow);
        EXPECT_EQ(FBoxes.size(), 1u);
        // With no box recorded the expression gives npos and the check fails plainly, where
        // FBoxes[0] would read past the end.
        EXPECT_NE(FBoxes.empty() ? std::string::npos : FBoxes[0].find("be later than the date of death, and has been changed to Date of Death."),
                  std::string::npos)
            << (FBoxes.empty() ? "" : FBoxes[0]);
        EXPECT_LE(frmGAF->dteGAF->WQDateTime(), died);
        EXPECT_TRUE(frmGAF->btnURL->Visible());
        frmGAF->btnURLClick(frmGAF->btnURL);
        D.CurrentPage()->btnCancel->Click();
        return ui::mrNone;
    });
    rtl::SetProcessLauncher(nullptr);
    EXPECT_NE(std::find(launcher.Opened.begin(), launcher.Opened.end(), "http://localhost/gaf-reference.html"),
              launcher.Opened.end());
}

TEST_F(EncPagesTest, PicturesOfTheDiagnosesPageAndTheLookupTree) {
    SelectPatient("100001");
    const fs::path pagePng = fs::current_path() / "encounter-diagnoses.png";
    const fs::path lexPng = fs::current_path() / "encounter-lexicon.png";
    // Pictures left by an earlier run are removed, so the checks at the end can only be met by
    // files written in this one.
    fs::remove(pagePng);
    fs::remove(lexPng);
    Run(FRecord, false, [&](TfrmEncounterFrame& D, int) {
        D.SelectTab("Diagnoses");
        for (int i = 0; i < frmDiagnoses->lbSection->Items()->Count(); ++i)
            if (frmDiagnoses->lbSection->DisplayText(i) == "CARDIOVASCULAR") {
                // The line is chosen by its text, not by a fixed index, and the click handler is
                // then called by hand to bring up that section's codes.
                frmDiagnoses->lbSection->SetItemIndex(i);
                frmDiagnoses->lbSectionClick(frmDiagnoses->lbSection);
            }
        CheckLine(*frmDiagnoses, "Essential (primary) hypertension");
        EXPECT_TRUE(ui::test::SaveScreenshot(&D, pagePng.string()));
        D.CurrentPage()->btnCancel->Click();
        return ui::mrNone;
    });
    // Installed before LexiconLookup, which shows the lookup form modally. A form of another type
    // is cancelled, and then no second picture is written and the ASSERT below stops the test.
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) -> ui::TModalResult {
        auto* lex = dynamic_cast<TfrmVOKLex*>(&Form);
        if (!lex) return ui::mrCancel;
        lex->txtSearch->SetText("headache");
        lex->cmdSearchClick(lex->cmdSearch);
        // The first result is opened so the picture shows a branch of the tree; false keeps the
        // levels beneath it closed.
        lex->tgfLex->tv->Items()->GetFirstNode()->Expand(false);
        EXPECT_TRUE(ui::test::SaveScreenshot(lex, lexPng.string()));
        return ui::mrCancel;
    });
    std::string code;
    LexiconLookup(code, LX_SCT);
    // These are ASSERTs because file_size throws on a missing file. The minimum size catches a
    // picture that was created but is nearly empty.
    ASSERT_TRUE(fs::exists(pagePng));
    ASSERT_TRUE(fs::exists(lexPng));
    EXPECT_GT(fs::file_size(pagePng), 2000u);
    EXPECT_GT(fs::file_size(lexPng), 2000u);
}

}  // namespace zelt::test
