// The encounter dialog through the modal handler against the demo store: its tabs and pages,
// the keys that move between them, the close box, the primary provider check, accepting with
// and without saving, and the condition answers of a refused close.
#include <gtest/gtest.h>

#include "VOKDialogFixture.h"
#include "controls/QBCtrls.h"
#include "documents/rDNX.h"
#include "encounter/fExam.h"
#include "encounter/fHealthFactor.h"
#include "encounter/fImmunization.h"
#include "encounter/fPatientEd.h"
#include "encounter/fSkinTest.h"
#include "encounter/fVOKProvider.h"
#include "encounter/fVisitType.h"
#include "encounter/mVisitRelated.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "accessibility/QZ508AccessibilityRouter.h"
#include "support/RecordingReader.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

using Strings = std::vector<std::string>;

// Copies the items into a vector of strings, so that a test can take them out of the dialog while
// it is open and compare them whole after Run has returned. List must not be null; an empty list
// gives an empty vector.
Strings Lines(const rtl::TStrings* List) {
    Strings lines;
    for (int i = 0; i < List->Count(); ++i) lines.push_back(List->Strings(i));
    return lines;
}

// Adds two canned host answers to the dialog fixture. Each helper registers its reply under the
// call's name with FHost.On, so a test calls it before Run; the dialog then meets the reply when
// it asks.
class EncounterFrameTest : public VOKDialogTest {
protected:
    // Every condition asked but Camp Vuvedev.
    void AskEveryCondition() {
        // Nine entries parted by semicolons, one for each condition. The first caret piece is 1 in
        // eight of them and 0 in the last, which is the one condition left out. With the entry for
        // service connection at 1, the tests can answer it through chkSCYes.
        FHost.On("QBWVOK SCSEL", [](const devserver::Request&) {
            return devserver::Reply::Text("1^0;1^0;1^0;1^0;1^0;1^0;1^0;1^0;0^0");
        });
    }
    // The clinic's default provider is another physician than the user.
    void DefaultProviderIsFairweather() {
        // The reply is number and name joined by a caret. The number has to differ from the user's
        // own, 1201, or the tests could not tell which of the two candidates was asked about or
        // taken.
        FHost.On("DNX GET DEFAULT PROVIDER",
                 [](const devserver::Request&) { return devserver::Reply::Text("1212^FAIRWEATHER,CALLUM"); });
    }
};

}  // namespace

// The values are gathered in the callback, while the dialog is open, and compared after Run. The
// page pointer is the exception to reading later: it is compared with null afterwards and not
// followed, as the page belongs to the dialog.
TEST_F(EncounterFrameTest, TheTabsFollowTheFormListAndOnlyTheFirstPageIsShown) {
    TVOKData record;
    MakeRecord(record);
    Strings forms, tabs;
    std::string caption;
    std::vector<bool> visible;
    TfrmVOKBase* current = nullptr;
    // A callback that returns mrNone gives no answer of its own: the result set by a button it
    // clicked counts, here Cancel. When no button was clicked, the same mrNone stands for the
    // window's close box, as a later test uses it.
    Run(record, false, [&](TfrmEncounterFrame& D, int) {
        caption = D.Caption();
        forms = Lines(D.Forms());
        tabs = Lines(D.TabControl->Tabs());
        // Asks for the page through the tab's position, not through the page's number, so the nine
        // flags stand in the order of the tabs and the first must be the one that is true.
        for (int tab = 0; tab < D.Forms()->Count(); ++tab) visible.push_back(D.PageOfTab(tab)->Visible());
        current = D.CurrentPage();
        EXPECT_EQ(D.TabControl->TabIndex(), 0);
        D.CurrentPage()->btnCancel->Click();
        return ui::mrNone;
    });
    EXPECT_EQ(caption, "Encounter Form for PRIMARY CARE BLUE  (Dec 15,2026@10:30)");
    // "Vitals" is the fourth tab although it is page 9; no GAF outside a mental-health clinic
    const Strings expected{"Visit Type", "Diagnoses",  "Procedures",     "Vitals", "Immunizations",
                           "Skin Tests", "Patient Ed", "Health Factors", "Exams"};
    EXPECT_EQ(forms, expected);
    EXPECT_EQ(tabs, expected);
    EXPECT_EQ(visible, (std::vector<bool>{true, false, false, false, false, false, false, false, false}));
    EXPECT_NE(current, nullptr);
    // The number of a page and the position of its tab are two different things: 9 names "Vitals",
    // whose tab has index 3. Numbers without a page, here 0 and 11, give an empty name instead of
    // failing.
    EXPECT_EQ(FormIDToFName(9), "Vitals");
    EXPECT_EQ(FormIDToFName(0), "");
    EXPECT_EQ(FormIDToFName(11), "");
}

// Calls the dialog's key handler directly, with the dialog as sender, and so checks the handler's
// own rules. That the keys also arrive there from a control on a page is checked by
// TheUsersCtrlTabReachesTheDialogFromAPageControl.
TEST_F(EncounterFrameTest, CtrlTabWrapsBothWaysAndEscapeCancels) {
    TVOKData record;
    MakeRecord(record);
    std::vector<int> tabs;
    std::vector<std::string> shown;
    bool result = Run(record, false, [&](TfrmEncounterFrame& D, int) {
        auto press = [&](ui::Word Key, ui::TShiftState Shift) {
            // FrameKeyDown takes the key by reference and sets it to 0 once it has used it. The
            // copy gives it a variable to write to, and the check after the call reads that
            // variable.
            ui::Word key = Key;
            D.FrameKeyDown(&D, key, Shift);
            EXPECT_EQ(key, 0) << "the dialog keeps its keys";
            tabs.push_back(D.TabControl->TabIndex());
            shown.push_back(D.CurrentPage()->TabName());
        };
        // With nine tabs, one step back from index 0 wraps to 8, "Exams"; the two steps forward
        // that follow go to 0 and then to 1. The recorded indexes are therefore 8, 0, 1.
        press(ui::VK_TAB, ui::ssCtrl | ui::ssShift);  // from the first back to the last
        EXPECT_TRUE(frmExams->Visible());
        EXPECT_FALSE(frmVisitType->Visible());
        press(ui::VK_TAB, ui::ssCtrl);  // from the last on to the first
        press(ui::VK_TAB, ui::ssCtrl);
        // Selecting by name has to move both the tab index and the visible page. "Health Factors"
        // is the eighth of the nine tabs, hence index 7.
        D.SelectTab("Health Factors");
        EXPECT_EQ(D.TabControl->TabIndex(), 7);
        EXPECT_TRUE(frmHealthFactors->Visible());
        ui::Word escape = ui::VK_ESCAPE;
        D.FrameKeyDown(&D, escape, 0);
        EXPECT_EQ(escape, 0);
        return ui::mrNone;
    });
    EXPECT_EQ(tabs, (std::vector<int>{8, 0, 1}));
    EXPECT_EQ(shown, (Strings{"Exams", "Visit Type", "Diagnoses"}));
    EXPECT_FALSE(result);
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on the empty vector of a passing run.
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();  // Escape is the page's Cancel: nothing asked
}

// Runs the same edits twice, with No and with Yes as the answer to the question. The record is
// made inside the loop, so what the first pass did cannot show up in the second.
TEST_F(EncounterFrameTest, TheCloseBoxAsksAndNoLeavesTheRecordWhileYesAccepts) {
    AskEveryCondition();
    for (const ui::TModalResult answer : {ui::mrNo, ui::mrYes}) {
        TVOKData record;
        MakeRecord(record);
        // The boxes shown are collected in the fixture and outlive a pass. Without the clearing,
        // the second pass would count two boxes where one is expected.
        FBoxes.clear();
        FBoxAnswer = answer;
        const bool result = Run(record, false, [&](TfrmEncounterFrame&, int) {
            frmImmunizations->lbSection->SetItemIndex(0);
            CheckLine(*frmImmunizations, "INFLUENZA");
            // Answers a condition as well as ticking a vaccine, because the two reach the record
            // by different fields: the vaccine as an item of a list, the answer as a number with
            // its own changed flag.
            frmVisitType->fraVisitRelated->chkSCYes->SetChecked(true);
            return ui::mrNone;  // the window's close box
        });
        // ASSERT and not EXPECT, since the next line reads the first element, which has to exist.
        ASSERT_EQ(FBoxes.size(), 1u);
        EXPECT_EQ(FBoxes[0], "Save Changes?: Save Changes?");
        if (answer == ui::mrNo) {
            EXPECT_FALSE(result);
            EXPECT_TRUE(record.FImmunizations.empty());
            // -1 is the value of a condition not yet answered and 1 that of Yes. After No the
            // record must still hold -1 with the changed flag off, as if the box had not been
            // ticked.
            EXPECT_EQ(record.FSCRelated, -1);
            EXPECT_FALSE(record.FSCChanged);
        } else {
            EXPECT_TRUE(result) << "accepted without saving: the caller saves";
            ASSERT_EQ(record.FImmunizations.size(), 1u);
            EXPECT_EQ(record.FImmunizations[0]->Narrative, "INFLUENZA");
            EXPECT_EQ(record.FSCRelated, 1);
        }
    }
    // Counts over both passes: with saveOnExit false even the accepted dialog sends nothing to the
    // host. It returns true instead, to tell the caller that there is something to save.
    EXPECT_TRUE(CallsOf("QBWVOK SAVE").empty());
}

// The record starts with one vaccine and one factor. The callback removes the vaccine, adds
// another and adds a factor; the two passes then differ in who saves. Unsaved, the record keeps
// the removed item with its delete flag; saved, the host is told and the item is dropped.
TEST_F(EncounterFrameTest, AcceptingWritesThePagesWithDeletionsMarkedAndSavesWhenAsked) {
    for (const bool saveOnExit : {false, true}) {
        TVOKData record;
        MakeRecord(record);
        auto imm = std::make_unique<TVOKImm>();
        // The pieces are the kind, the code, the category and the narrative. The code 101 turns up
        // again in the line sent on saving, where the item is taken out.
        imm->SetFromString("IMM^101^ADULT VACCINES^INFLUENZA^@^^@^0^0");
        // The record's vector owns its items through unique_ptr, so the item is moved in and imm
        // is null from here on.
        record.FImmunizations.push_back(std::move(imm));
        auto factor = std::make_unique<TVOKHealth>();
        factor->SetFromString("HF^402^TOBACCO USE^NEVER SMOKED^@");
        record.FHealthFactors.push_back(std::move(factor));
        int gridRows = -1;
        bool influenzaChecked = false;
        const bool result = Run(record, saveOnExit, [&](TfrmEncounterFrame&, int) {
            // Read before anything is changed: the item already in the record has to stand in the
            // grid, and its line among the codes has to be ticked.
            gridRows = frmImmunizations->GridCount();
            influenzaChecked = frmImmunizations->lbxSection->Checked(0);
            CheckLine(*frmImmunizations, "INFLUENZA", false);  // the user takes the vaccine out again
            CheckLine(*frmImmunizations, "PNEUMOCOCCAL");
            // The index is set by code and the click handler then called by hand with the list as
            // sender. This makes the second section the current one before a line of it is looked
            // for.
            frmHealthFactors->lbSection->SetItemIndex(1);
            frmHealthFactors->lbSectionClick(frmHealthFactors->lbSection);
            CheckLine(*frmHealthFactors, "MODERATE DRINKER");
            // The OK of the immunizations page accepts the whole dialog: the factor ticked on the
            // health factors page is expected in the record and in the saved lines too.
            frmImmunizations->btnOK->Click();
            return ui::mrNone;
        });
        EXPECT_EQ(gridRows, 1);
        EXPECT_TRUE(influenzaChecked) << "the record's item checks its code line";
        if (!saveOnExit) {
            EXPECT_TRUE(result) << "the caller saves";
            // Two items and not one: the vaccine taken out stays in its place with FDelete set, so
            // that the caller, who still has to save, can tell the host to remove it. The new one
            // is appended behind it.
            ASSERT_EQ(record.FImmunizations.size(), 2u);
            EXPECT_EQ(record.FImmunizations[0]->Narrative, "INFLUENZA");
            EXPECT_TRUE(record.FImmunizations[0]->FDelete);
            EXPECT_EQ(record.FImmunizations[1]->Narrative, "PNEUMOCOCCAL");
            EXPECT_FALSE(record.FImmunizations[1]->FDelete);
            ASSERT_EQ(record.FHealthFactors.size(), 2u);
            EXPECT_FALSE(record.FHealthFactors[0]->FDelete) << "the tobacco factor stays";
            EXPECT_EQ(record.FHealthFactors[1]->Category, "ALCOHOL USE");
            EXPECT_TRUE(CallsOf("QBWVOK SAVE").empty());
            continue;
        }
        EXPECT_FALSE(result) << "saved here, nothing left for the caller";
        const auto saves = CallsOf("QBWVOK SAVE");
        // The pass without saving made no such call, so exactly one call means that the second
        // pass saved once.
        ASSERT_EQ(saves.size(), 1u);
        // Joins the list entries of all parameters into one text, so that the checks depend
        // neither on the parameter that carries a line nor on its subscript.
        std::string lines;
        for (const devserver::Param& param : saves[0].Params)
            for (const auto& entry : param.List) lines += entry.second + "\n";
        // In the saved lines a minus after the kind removes an entry and a plus adds one: 101 is
        // the vaccine that was unticked, 102 and 411 are the vaccine and the factor that were
        // ticked.
        EXPECT_NE(lines.find("IMM-^101"), std::string::npos) << lines;
        EXPECT_NE(lines.find("IMM+^102"), std::string::npos) << lines;
        EXPECT_NE(lines.find("HF+^411"), std::string::npos) << lines;
        ASSERT_EQ(record.FImmunizations.size(), 1u) << "the deleted vaccine is gone once saved";
        EXPECT_EQ(record.FImmunizations[0]->Narrative, "PNEUMOCOCCAL");
    }
}

// The second argument of MakeRecord being false, the record starts without a primary provider. OK
// then leads to questions about the candidates; as each is refused, a box explains what is missing
// and the dialog is shown again, which calls the callback with the next round.
TEST_F(EncounterFrameTest, WithoutAPrimaryProviderTheDialogStaysOpenUntilCancelled) {
    TVOKData record;
    MakeRecord(record, false);
    DefaultProviderIsFairweather();
    int rounds = 0;
    FOnProvider = [](TfrmVOKProvider&) { return ui::mrNo; };  // refuses every candidate
    const bool result = Run(record, false, [&](TfrmEncounterFrame&, int Round) {
        // Round counts from 0, so the value 2 at the end means that OK in round 0 did not close
        // the dialog and Cancel in round 1 did.
        rounds = Round + 1;
        if (Round == 0)
            frmVisitType->btnOK->Click();
        else
            frmVisitType->btnCancel->Click();
        return ui::mrNone;
    });
    EXPECT_EQ(rounds, 2);
    EXPECT_FALSE(result);
    // One box for the whole run: it comes after both candidates were refused, and cancelling in
    // the second round asks nothing more.
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0],
              "Missing Primary Provider for Encounter: A primary encounter provider must be selected before encounter "
              "data can\r\nbe saved.  Select the Primary Encounter Provider on the VISIT TYPE tab.\r\nOtherwise, "
              "press <Cancel> to quit without saving data.");
    // the clinic's default provider first, then the user
    EXPECT_EQ(FProviderQuestions,
              (Strings{"Is FAIRWEATHER,CALLUM the Primary Provider for this Encounter?",
                       "Are You, TALLIS,MAREN, the Primary Provider for this Encounter?"}));
    EXPECT_EQ(record.FProviders.Count(), 0);
}

// Refuses the clinic's default provider and accepts the user, telling the two questions apart by
// FUseDefault. The accepted one must then be primary in the record, and the close goes through
// without the box about the missing provider.
TEST_F(EncounterFrameTest, AProviderAcceptedAtTheQuestionLetsTheDialogCloseWithHimPrimary) {
    TVOKData record;
    MakeRecord(record, false);
    DefaultProviderIsFairweather();
    FOnProvider = [](TfrmVOKProvider& P) { return P.FUseDefault ? ui::mrNo : ui::mrYes; };
    const bool result = Run(record, false, [&](TfrmEncounterFrame&, int) {
        frmVisitType->btnOK->Click();
        return ui::mrNone;
    });
    EXPECT_TRUE(result);
    EXPECT_EQ(record.FProviders.PrimaryIEN(), 1201);
    EXPECT_TRUE(FBoxes.empty());
}

// The answer is given in the round whose OK is refused, and the next round cancels. An answer
// written to the caller's record before the provider check had passed would remain there, although
// the user left without accepting.
TEST_F(EncounterFrameTest, ConditionAnswersOfARefusedCloseDoNotReachTheRecord) {
    TVOKData record;
    MakeRecord(record, false);
    AskEveryCondition();
    FOnProvider = [](TfrmVOKProvider&) { return ui::mrNo; };
    Run(record, false, [&](TfrmEncounterFrame&, int Round) {
        if (Round == 0) {
            frmVisitType->fraVisitRelated->chkSCYes->SetChecked(true);
            frmVisitType->btnOK->Click();  // refused: no primary provider
        } else {
            frmVisitType->btnCancel->Click();
        }
        return ui::mrNone;
    });
    EXPECT_EQ(record.FSCRelated, -1) << "the abandoned answer stayed in the caller's record";
    EXPECT_FALSE(record.FSCChanged);
}

// A width of 120 is asked for and 200 comes back: the dialog holds its own lower limit against a
// change made by code. The width is read in the callback, while the dialog exists.
TEST_F(EncounterFrameTest, ANarrowWidthIsRefused) {
    TVOKData record;
    MakeRecord(record);
    int width = 0;
    Run(record, false, [&](TfrmEncounterFrame& D, int) {
        D.SetWidth(120);
        width = D.Width();
        D.CurrentPage()->btnCancel->Click();
        return ui::mrNone;
    });
    EXPECT_EQ(width, 200);
}

}  // namespace zelt::test

namespace zelt::test {

TEST_F(EncounterFrameTest, TheUsersCtrlTabReachesTheDialogFromAPageControl) {
    TVOKData record;
    MakeRecord(record);
    std::vector<int> tabs;
    Run(record, false, [&](TfrmEncounterFrame& D, int) {
        // Presses the key on a list inside the page, where the user's focus would be, so the event
        // has to find its way up to the dialog. The tab goes from 0 to 1, then back to 0 from the
        // tab control itself.
        ui::test::PressKey(frmVisitType->lbProviders, ui::VK_TAB, ui::ssCtrl, "");
        tabs.push_back(D.TabControl->TabIndex());
        ui::test::PressKey(D.TabControl, ui::VK_TAB, ui::ssCtrl | ui::ssShift, "");
        tabs.push_back(D.TabControl->TabIndex());
        ui::test::PressKey(D.TabControl, ui::VK_ESCAPE, 0, "");
        return ui::mrNone;
    });
    EXPECT_EQ(tabs, (std::vector<int>{1, 0}));
    EXPECT_TRUE(FBoxes.empty());
}

}  // namespace zelt::test

// ---- With a screen reader

namespace zelt::test {

namespace {

// Runs the same dialog with a reader that records what is spoken. As a member, the reader is in
// place before the test body opens the dialog and goes before the base fixture is torn down.
class EncounterFrameSpoken : public EncounterFrameTest {
protected:
    TRecordingReader FReader{"zelt-encounter-reader", ZELT_TEST_READER_PLUGIN};
};

}  // namespace

TEST_F(EncounterFrameSpoken, TheReaderIsToldOnceThatTheWindowHasTabs) {
    // Without an active reader nothing would be spoken, and the count at the end would fail for a
    // reason that has nothing to do with the dialog.
    ASSERT_TRUE(ScreenReaderSystemActive());
    TVOKData record;
    MakeRecord(record);
    Strings spoken;
    Run(record, false, [&](TfrmEncounterFrame& D, int) {
        // Puts the focus on the tabs, takes it to a list of the page and brings it back. The
        // announcement belongs to the first arrival; the second must not repeat it, so the phrase
        // is expected once among all the lines.
        if (!D.TabControl->Focused()) D.TabControl->SetFocus();
        ui::test::WaitFor([&] { return D.TabControl->Focused(); });
        frmVisitType->lbProviders->SetFocus();
        D.TabControl->SetFocus();
        for (const std::string& line : FReader.Spoken()) spoken.push_back(line);
        D.CurrentPage()->btnCancel->Click();
        return ui::mrNone;
    });
    EXPECT_EQ(std::count(spoken.begin(), spoken.end(), "Multi tab form"), 1);
}

}  // namespace zelt::test

namespace zelt::test {

// Yes in "Missing Encounter Information" opens this dialog on the note's record.
TEST_F(EncounterFrameTest, TheSignCheckOpensTheDialogOnTheNotesRecord) {
    FinalizeDNX();
    FHost.On("DNX GET DOCUMENT PARAMETERS",
             [](const devserver::Request&) { return devserver::Reply::Text("1002^1^0^0^0^0^0^0^0^^^^^0^0^1"); });
    FHost.On("QBWVOK CXNOSHOW", [](const devserver::Request&) { return devserver::Reply::Text("1"); });
    FHost.On("QBWVOK ASKVOK", [](const devserver::Request&) { return devserver::Reply::Text("3"); });
    TVOKData record;
    MakeRecord(record);
    record.FNoteIEN = 4702;
    // Used up from the front, one for each box. If a further box came it would get Cancel, and the
    // list of captions, compared with exactly two, would show it.
    std::vector<ui::TModalResult> answers{ui::mrYes, ui::mrNo};  // enter now, then sign without
    Strings captions;
    // The test needs its own box handler because the answers change from box to box, whereas the
    // fixture's FBoxAnswer is a single value.
    ui::TMessageBoxHandlerScope boxes([&](const ui::TMessageBoxRequest& Request) {
        captions.push_back(Request.Caption);
        const ui::TModalResult answer = answers.empty() ? ui::mrCancel : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return answer;
    });
    TVOKData* edited = nullptr;
    bool signable = false;
    int opened = 0;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        // The cast to a reference throws if another form opens, so the test cannot go on by
        // mistake in a dialog it does not know.
        auto& D = dynamic_cast<TfrmEncounterFrame&>(Form);
        ++opened;
        // Keeps the address of the record the dialog works on. Compared with &record afterwards,
        // it shows that the dialog edits the note's own record and no copy.
        edited = uEncVOKData;
        CheckLine(*frmImmunizations, "INFLUENZA");
        D.CurrentPage()->btnOK->Click();
        return ui::mrNone;
    });
    // The whole exchange runs inside this call: the first box answered Yes, the dialog with its
    // new vaccine, the second box answered No, and then the verdict that the note can be signed.
    signable = record.OK2SignNote();
    EXPECT_TRUE(signable);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(edited, &record);
    EXPECT_EQ(captions, (Strings{"Missing Encounter Information", "Missing Encounter Information"}));
    ASSERT_EQ(record.FImmunizations.size(), 1u) << "the dialog wrote into the note's record";
    EXPECT_EQ(CallsOf("QBWVOK SAVE").size(), 1u) << "the dialog leaves the saving to the sign check";
}

}  // namespace zelt::test

namespace zelt::test {

// Checks the way from the focus to the tabs: when a control of a page takes the focus, the tab
// index must follow, even if it was pointing at another tab just before.
TEST_F(EncounterFrameTest, FocusInAPageBringsItsTabAlong) {
    TVOKData record;
    MakeRecord(record);
    int before = -1, after = -1;
    Run(record, false, [&](TfrmEncounterFrame& D, int) {
        D.SelectTab("Exams");
        // From here the index is 0 while the page selected before is "Exams". The index read next
        // confirms that state; otherwise the later 8 could be left over from SelectTab and prove
        // nothing.
        D.TabControl->SetTabIndex(0);  // the tabs say otherwise, as after a change by code
        before = D.TabControl->TabIndex();
        frmExams->lbSection->SetFocus();
        ui::test::WaitFor([&] { return frmExams->lbSection->Focused(); });
        after = D.TabControl->TabIndex();
        D.CurrentPage()->btnCancel->Click();
        return ui::mrNone;
    });
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 8);
}

}  // namespace zelt::test

namespace zelt::test {

// Records the name of the focused control after three Tabs and two Shift+Tabs. The way forward is
// section list, code list, the Other button and the grid, named lstRenameMe; the way back must
// pass the same controls in reverse.
TEST_F(EncounterFrameTest, TabWalksSectionsCodesOtherAndTheGrid) {
    TVOKData record;
    MakeRecord(record);
    Strings walk;
    Run(record, false, [&](TfrmEncounterFrame& D, int) {
        D.SelectTab("Immunizations");
        frmImmunizations->lbSection->SetFocus();
        // Gives "(none)" when nothing has the focus, so a lost focus appears as a readable entry
        // in the comparison instead of a null pointer being followed.
        auto focused = [&] { return D.ActiveControl() ? D.ActiveControl()->Name() : std::string("(none)"); };
        ui::test::WaitFor([&] { return focused() == "lbSection"; });
        for (int step = 0; step < 3; ++step) {
            ui::test::PressKey(D.ActiveControl(), ui::VK_TAB, 0, "");
            walk.push_back(focused());
        }
        ui::test::PressKey(D.ActiveControl(), ui::VK_TAB, ui::ssShift, "");
        walk.push_back(focused());
        ui::test::PressKey(D.ActiveControl(), ui::VK_TAB, ui::ssShift, "");
        walk.push_back(focused());
        D.CurrentPage()->btnCancel->Click();
        return ui::mrNone;
    });
    EXPECT_EQ(walk, (Strings{"lbxSection", "btnOther", "lstRenameMe", "btnOther", "lbxSection"}));
}

}  // namespace zelt::test
