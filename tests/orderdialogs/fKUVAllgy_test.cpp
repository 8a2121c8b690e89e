// The allergy entry dialog in each mode through the modal and message handlers: adding through
// the lookup, a second dialog refused, the no-known-allergies road, the agent's name and root
// rules, the symptom limit and duplicates, removal in edit mode, future dates refused, the
// validation messages, entered in error with both answers, a refused save that keeps the
// dialog, an edit that leaves the severity on file, and the hooks of the cover and order menus.
#include <gtest/gtest.h>

#include <functional>

#include "AllergyFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "cover/fCover.h"
#include "documents/copypaste/CopyMonitor.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orderdialogs/fAllgyBox.h"
#include "orderdialogs/fAllgyFind.h"
#include "orderdialogs/fKUVAllgy.h"
#include "orders/uOrderMenus.h"
#include "orders/uOrders.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "reports/fRptBox.h"
#include "session/rCore.h"

namespace zelt::test {

// The dialog is not modal: Open returns while it is still on the screen, and the global
// frmKUVAllergy is how the tests get at it. One such dialog may exist at a time, so each test or
// loop pass must have closed it before the next one opens.
class AllergyEntry : public AllergyTest {
protected:
    // Runs before the base fixture is torn down, so the dialog closes while the host and the
    // message handler it may use still exist, even when a test stopped half way.
    ~AllergyEntry() override { CloseDialog(); }

    // The lookup's answer when the dialog opens to add: an agent by its caption under the search,
    // "NKA", or "" to cancel.
    bool Open(int64_t IEN, bool AddNew, bool MarkInError, const std::string& Search = "",
              const std::string& Caption = "") {
        // Lives only as long as Open. A window opened later by the dialog, such as a report, needs
        // a handler of the test's own.
        ui::TModalHandlerScope scope([&](ui::TCustomForm& form) {
            auto* lookup = dynamic_cast<TfrmAllgyFind*>(&form);
            if (!lookup) {
                // An edit or a marking in error opens no lookup, so any window arriving here other
                // than the lookup is a failure.
                ADD_FAILURE() << "unexpected window " << form.Caption();
                return ui::mrCancel;
            }
            if (Search == "NKA") {
                lookup->ckNoKnownAllergies->SetChecked(true);
                lookup->cmdOKClick(lookup);
            } else if (Search.empty()) {
                lookup->cmdCancelClick(lookup);
            } else {
                lookup->txtSearch->SetText(Search);
                lookup->cmdSearchClick(lookup);
                // The caption must match exactly, and there is no break, so the last of several
                // equal captions is taken. The match matters because one search can return several
                // agents.
                for (int i = 0; i < lookup->tvAgent->Items()->Count(); ++i)
                    if (lookup->tvAgent->Items()->Item(i)->Text() == Caption)
                        lookup->tvAgent->SetSelected(lookup->tvAgent->Items()->Item(i));
                lookup->cmdOKClick(lookup);
            }
            return lookup->ModalResult();
        });
        // The answer tells whether something was saved at once, not whether a dialog opened: it is
        // false with the dialog on the screen and also after a cancelled lookup, and true for the
        // lookup's no-known-allergies choice.
        return EnterEditAllergy(IEN, AddNew, MarkInError);
    }
    // To be used only after an Open that has left a dialog; the reference is no longer valid once
    // that dialog has closed.
    TfrmKUVAllergy& Dialog() {
        EXPECT_NE(frmKUVAllergy, nullptr);
        return *frmKUVAllergy;
    }
    void CloseDialog() {
        if (!frmKUVAllergy) return;
        // Cancelling may ask for confirmation, so the answer is Yes for the moment. The test's own
        // answer is put back afterwards because CloseDialog is also called in the middle of tests.
        const ui::TModalResult answer = FBoxAnswer;
        FBoxAnswer = ui::mrYes;
        frmKUVAllergy->cmdCancelClick(frmKUVAllergy);
        // The closing is finished through the message queue; without this the old dialog could
        // still be in the way of the next Open.
        ui::Application->ProcessMessages();
        FBoxAnswer = answer;
    }
    // A historical codeine allergy ready to save.
    TfrmKUVAllergy& CodeineReady() {
        Open(0, true, false, "COD", "CODEINE");
        TfrmKUVAllergy& d = Dialog();
        // Index 1 is HISTORICAL. It makes the entry ready with few fields, as symptoms,
        // observation date and severity are demanded for an observed reaction only.
        d.grpObsHist->SetItemIndex(1);
        d.cboNatureOfReaction->SelectByID("A");
        d.ControlChange(&d);
        return d;
    }
    void Choose(TfrmKUVAllergy& d, int64_t Symptom) {
        // SelectByIEN gives the index found, or a negative number if the symptom is not in the
        // list. The ASSERT leaves only Choose, so the calling test goes on.
        ASSERT_GE(d.cboSymptoms->SelectByIEN(Symptom), 0) << Symptom;
        d.AddSymptom();
    }
};

TEST_F(AllergyEntry, AddingTakesTheAgentFromTheLookupAndSavesIt) {
    // False is right here although the dialog is open, since nothing has been saved yet.
    EXPECT_FALSE(Open(0, true, false, "COD", "CODEINE")) << "the dialog does not wait";
    TfrmKUVAllergy& d = Dialog();
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(d.Caption(), "Enter Allergy or Adverse Reaction");
    EXPECT_EQ(d.cboAllergyType->ItemID(), "D");
    EXPECT_TRUE(d.ckChartMarked->Checked()) << "a new entry is always marked on the chart";
    EXPECT_FALSE(d.tabEnteredInError->TabVisible());
    EXPECT_EQ(d.cboOriginator->ItemIEN(), 1201);
    EXPECT_GT(d.calOriginated->WQDateTime(), 0);
    EXPECT_FALSE(d.cboOriginator->Enabled()) << "shown, not chosen";
    EXPECT_FALSE(d.calOriginated->Enabled());
    EXPECT_FALSE(d.ckChartMarked->Visible());
    EXPECT_EQ(ui::Application->HintHidePause(), 15000);
    // Name, caret, the agent's number and the root it came from, parted by a semicolon: CODEINE,
    // 104 and KJYU(120.82,.
    EXPECT_EQ(AllergyEntryNewRec()->CausativeAgent, "CODEINE^104;KJYU(120.82,");
    d.grpObsHist->SetItemIndex(1);
    d.cboNatureOfReaction->SelectByID("P");
    Choose(d, 4);
    d.cmdOKClick(&d);
    // The save happens in the click, but the form goes away only when the queued messages run; the
    // check for nullptr would come too early without this.
    ui::Application->ProcessMessages();
    EXPECT_EQ(frmKUVAllergy, nullptr) << "closed after the save";
    EXPECT_EQ(SavedUnder("\"KJYZOBHX\""), "h^HISTORICAL");
    // A historical entry must not send a severity at all, which is more than sending an empty one.
    EXPECT_EQ(SavedUnder("\"KJYZSEVR\""), "<none>");
    EXPECT_EQ(SavedUnder("\"KJYZCHT\",0"), "1");
    EXPECT_EQ(Value("SELECT nature || '|' || observed || '|' || reactions FROM allergy WHERE dfn = 100001 AND allergen = 'CODEINE'"),
              "P|h|NAUSEA");
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
}

TEST_F(AllergyEntry, CommentsAreRewrappedWhenTheBoxIsLeft) {
    TfrmKUVAllergy& d = CodeineReady();
    // The line has 99 characters and the limit checked below is 74, so it must become at least two
    // lines.
    const std::string longLine =
        "Developed nausea and vomiting within an hour of the first dose, settled after the drug was stopped.";
    d.memComments->Lines()->Add(longLine);
    ASSERT_TRUE(d.memComments->OnExit);
    // The handler is called directly because no focus really moves in the test; the ASSERT above
    // makes sure that one is attached.
    d.memComments->OnExit(d.memComments);
    const Lines wrapped = LinesOf(*d.memComments->Lines());
    ASSERT_GT(wrapped.size(), 1u);
    for (const std::string& line : wrapped) EXPECT_LE(line.size(), 74u) << line;
    // The record must hold the wrapped lines and not the one long line typed, since the save is
    // built from the record.
    EXPECT_EQ(LinesOf(AllergyEntryNewRec()->NewComments), wrapped);
}

TEST_F(AllergyEntry, ASecondDialogIsRefused) {
    Open(0, true, false, "COD", "CODEINE");
    TfrmKUVAllergy* first = frmKUVAllergy;
    // False alone proves little, as a successful opening also answers false. The unchanged pointer
    // and the message box are what show the refusal.
    EXPECT_FALSE(Open(AshfordLatex, false, false));
    EXPECT_EQ(frmKUVAllergy, first);
    EXPECT_EQ(FBoxes, Lines{"Information: You are already entering/editing an Allergy."});
}

TEST_F(AllergyEntry, TheLookupsNoKnownAllergiesSavesWithoutShowingTheDialog) {
    // This patient has no allergies on file, which the no-known-allergies choice requires; for the
    // other patient the dialog keeps its box disabled.
    SelectPatient(AshfordMyra);
    // True, unlike in the other ways of adding: the assessment is saved inside the call, so there
    // is no dialog left to wait for.
    EXPECT_TRUE(Open(0, true, false, "NKA"));
    EXPECT_EQ(frmKUVAllergy, nullptr);
    EXPECT_EQ(Value("SELECT assessment FROM allergy_assessment WHERE dfn = 100002"), "NKA");
    EXPECT_EQ(FBoxes, Lines{"No Known Allergies: Patient's record has been updated."});
}

TEST_F(AllergyEntry, ACancelledLookupOpensNothing) {
    EXPECT_FALSE(Open(0, true, false));
    EXPECT_EQ(frmKUVAllergy, nullptr);
    // The dialog being absent does not prove that nothing was written, so the save calls are
    // counted as well.
    EXPECT_EQ(CountOf("QBWDAL32 SAVE ALLERGY"), 0u);
}

TEST_F(AllergyEntry, TheNoKnownAllergiesBoxFollowsThePatientsList) {
    const struct {
        const char* DFN;
        bool Enabled;
    } cases[] = {{Ashford, false}, {AshfordMyra, true}};
    for (const auto& c : cases) {
        SelectPatient(c.DFN);
        Open(0, true, false, "COD", "CODEINE");
        EXPECT_EQ(Dialog().ckNoKnownAllergies->Enabled(), c.Enabled) << c.DFN;
        // Needed in the loop, because the second patient's Open would be refused while the first
        // dialog is still there.
        CloseDialog();
    }
}

TEST_F(AllergyEntry, TheAgentsNameAndRootRules) {
    // The line holds number, name, root and type. The first becomes "PENICILLIN^101;KJYU(120.82,":
    // the trailing <PCN> is dropped, and so is the "B") at the end of the root. The XZDRUG line
    // loses its bracketed name in the same way, but the XZNDF line keeps <AMOXIL>, so the cutting
    // of the name depends on the root and not just on the brackets.
    const struct {
        const char* Line;
        const char* Want;
    } cases[] = {
        {"101^PENICILLIN <PCN>^KJYU(120.82,\"B\")^D^1", "PENICILLIN^101;KJYU(120.82,"},
        {"301^PENICILLIN V POTASSIUM 250MG TAB <PEN-VEE K>^XZDRUG(50,\"B\")^D^3",
         "PENICILLIN V POTASSIUM 250MG TAB^301;XZDRUG(50,"},
        {"77^AMOXICILLIN <AMOXIL>^XZNDF(50.6,\"B\")^D^2", "AMOXICILLIN <AMOXIL>^77;XZNDF(50.6,"},
    };
    Open(0, true, false, "COD", "CODEINE");
    TfrmKUVAllergy& d = Dialog();
    for (const auto& c : cases) {
        // One dialog serves all the cases, because TakeAgent replaces the agent taken before.
        d.TakeAgent(c.Line);
        EXPECT_EQ(AllergyEntryNewRec()->CausativeAgent, c.Want) << c.Line;
    }
}

TEST_F(AllergyEntry, ThirtyEightSymptomsAtMostAndEachOnce) {
    TfrmKUVAllergy& d = CodeineReady();
    Choose(d, 1);
    // The repeated choice is dropped silently; the single message expected at the end of the test
    // shows that no box was raised for it.
    Choose(d, 1);
    EXPECT_EQ(d.lstSelectedSymptoms->Items()->Count(), 1) << "the same symptom once";
    // Fills the list past AddSymptom, going from 1 entry to 38 with 37 made-up ones. Their numbers
    // start at 1000, so they cannot be mistaken for symptom 2, which is then the 39th and is
    // refused.
    for (int i = 0; d.lstSelectedSymptoms->Items()->Count() < 38; ++i)
        d.lstSelectedSymptoms->Items()->Add(std::to_string(1000 + i) + "^OTHER " + std::to_string(i));
    Choose(d, 2);
    EXPECT_EQ(d.lstSelectedSymptoms->Items()->Count(), 38);
    EXPECT_EQ(FBoxes, Lines{"Too many signs/symptoms: A maximum of 38 signs/symptoms may be selected."});
}

// The host knows the symptoms on file, so removing one must be told to it: the line is sent with
// "@" as its fifth piece. A symptom added during this edit was never saved, so it simply
// disappears.
TEST_F(AllergyEntry, RemovingInAnEditSendsTheServersSymptomMarkedAndForgetsANewOne) {
    Open(AshfordPenicillin, false, false);
    TfrmKUVAllergy& d = Dialog();
    EXPECT_EQ(d.Caption(), "Edit Allergy/Adverse Reaction");
    EXPECT_FALSE(d.btnAgent->Enabled());
    EXPECT_EQ(d.grpObsHist->ItemIndex(), 0) << "observed on file";
    EXPECT_TRUE(d.btnDetails->Visible());
    ASSERT_EQ(d.lstSelectedSymptoms->Items()->Count(), 2);
    // Copied before the removal, because the line is no longer in the list when the expected value
    // is built from it.
    const std::string hives = d.lstSelectedSymptoms->Items()->Strings(0);
    Choose(d, 2);   // rash, added here
    // The list is hives, wheezing and the new rash, so index 2 is the new one. Taking it out first
    // leaves the other positions as they were.
    d.lstSelectedSymptoms->SetItemIndex(2);
    d.btnRemoveClick(&d);
    d.lstSelectedSymptoms->SetItemIndex(0);
    d.btnRemoveClick(&d);
    std::string marked = hives;
    SetPiece(marked, '^', 5, "@");
    EXPECT_EQ(LinesOf(AllergyEntryDeletedSymptoms()), Lines{marked});
    // The marked line comes first and then the symptom that stays, while the added and removed
    // rash must not show up anywhere.
    const Lines sent = LinesOf(AllergyEntryNewRec()->SignsSymptoms);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], marked);
    EXPECT_EQ(Piece(sent[1], '^', 2), "WHEEZING");
    // The selection moves to the symptom that is left, so the remove button still has a line to
    // act on.
    EXPECT_EQ(d.lstSelectedSymptoms->ItemIndex(), 0);
}

TEST_F(AllergyEntry, AnEditOfAnObservedEntryNeitherDemandsNorOverwritesTheSeverity) {
    Open(AshfordPenicillin, false, false);
    TfrmKUVAllergy& d = Dialog();
    d.cboNatureOfReaction->SelectByID("A");
    // A new observed entry would be refused without a severity. An edit must not ask for it, or
    // every observed entry on file would need its severity chosen anew.
    EXPECT_EQ(d.ValidateMessages(), "");
    d.cmdOKClick(&d);
    ui::Application->ProcessMessages();
    EXPECT_EQ(frmKUVAllergy, nullptr);
    // Nothing is sent for the severity, so the host leaves SEVERE alone; an empty value sent here
    // could have wiped it.
    EXPECT_EQ(SavedUnder("\"KJYZSEVR\""), "<none>");
    EXPECT_EQ(Value("SELECT severity FROM allergy WHERE ien = 9201"), "SEVERE");
}

TEST_F(AllergyEntry, ARefusedSaveKeepsTheDialogWithTheUsersEntries) {
    // Replaces the host's own answer for this call. The text after the caret is the reason that
    // must turn up in the message box.
    FHost.On("QBWDAL32 SAVE ALLERGY", [](const devserver::Request&) { return devserver::Reply::Text("1^The host is busy."); });
    TfrmKUVAllergy& d = CodeineReady();
    Choose(d, 4);
    d.memComments->Lines()->Add("Nausea after each dose.");
    d.cmdOKClick(&d);
    ui::Application->ProcessMessages();
    // The very same form has to survive, after the queued messages too, since a close that was
    // only posted would take effect there.
    ASSERT_EQ(frmKUVAllergy, &d);
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(d.lstSelectedSymptoms->Items()->Count(), 1);
    EXPECT_EQ(d.memComments->Lines()->Text(), "Nausea after each dose.\r\n");
    EXPECT_EQ(FBoxes, Lines{"Unable to Save Allergy/Adverse Reaction: This item cannot be saved for the following "
                            "reason(s):\r\n\r\nThe host is busy."});
}

TEST_F(AllergyEntry, FutureDatesAreRefusedAndThePresentAccepted) {
    TfrmKUVAllergy& d = CodeineReady();
    const struct {
        TQBDateBox* Box;
        const char* Text;
        const char* Want;
    } cases[] = {
        {d.calObservedDate, "T+1", "Reaction dates in the future are not allowed."},
        {d.calObservedDate, "NOW", ""},
        {d.calObservedDate, "ABC", "Observation date must be in the format m/d/y or m/y or y, or T-d."},
        {d.calOriginated, "T+1", "An origination date in the future is not allowed."},
        {d.calOriginated, "NOW", ""},
        {d.calOriginated, "", "Origination date is required."},
    };
    // Both boxes go back to a state that passes before each case, an empty observation date being
    // accepted for a historical entry. Any message then comes from the one box under test.
    for (const auto& c : cases) {
        d.calObservedDate->SetText("");
        d.calOriginated->SetText("NOW");
        c.Box->SetText(c.Text);
        EXPECT_EQ(d.ValidateMessages(), c.Want) << c.Box->Name() << " " << c.Text;
    }
    // a symptom's own date
    Choose(d, 4);
    // The symptom's date has its own check, which runs when its box is left. The refused "T+1"
    // must not reach the symptom's line, so the third piece stays empty.
    d.dlgReactionDateTime->SetText("T+1");
    d.dlgReactionDateTimeExit(&d);
    EXPECT_EQ(Piece(d.lstSelectedSymptoms->Items()->Strings(0), '^', 3), "");
    EXPECT_EQ(FBoxes, Lines{"Invalid date: Reaction dates in the future are not allowed."});
    // A past date with a time is accepted. Its readable form goes into the fourth piece, where
    // only the time is compared because the day changes with the run.
    d.dlgReactionDateTime->SetText("T-1@08:00");
    d.dlgReactionDateTimeExit(&d);
    EXPECT_NE(Piece(d.lstSelectedSymptoms->Items()->Strings(0), '^', 4).find("@08:00"), std::string::npos)
        << d.lstSelectedSymptoms->Items()->Strings(0);
}

TEST_F(AllergyEntry, EveryValidationMessage) {
    // Each case begins with a complete entry and spoils one thing, so the expected text is exactly
    // what that one fault brings up. The first case spoils nothing and proves that the starting
    // point is valid.
    const struct {
        const char* Name;
        std::function<void(TfrmKUVAllergy&)> Set;
        const char* Want;
    } cases[] = {
        {"ready", [](TfrmKUVAllergy&) {}, ""},
        {"no choice", [](TfrmKUVAllergy& d) { d.grpObsHist->SetItemIndex(-1); },
         "You must select either OBSERVED or HISTORICAL for this reaction."},
        {"observed bare",
         [](TfrmKUVAllergy& d) {
             d.grpObsHist->SetItemIndex(0);
             // Choosing observed fills in today's date, so it has to be emptied for the message
             // about the missing date to appear.
             d.calObservedDate->SetText("");
         },
         "Symptoms must be selected for this observed allergy and reaction.\r\n"
         "Observation date is required for observed reactions.\r\nYou must select a Severity."},
        {"no nature", [](TfrmKUVAllergy& d) { d.cboNatureOfReaction->SetItemIndex(-1); },
         "A Nature of Reaction must be entered for this causative agent."},
        {"unknown type", [](TfrmKUVAllergy& d) { d.TakeAgent("999^ODDITY^KJYU(120.82,\"B\")^Z^1"); },
         "An allergy type must be entered for this causative agent."},
        {"no agent",
         [](TfrmKUVAllergy& d) {
             d.lstAllergy->Items()->Clear();
             d.lstAllergy->Items()->Add("-1^Click button to search ---->");
         },
         "A causative agent must be specified."},
        {"no originator", [](TfrmKUVAllergy& d) { d.cboOriginator->SetItemIndex(-1); },
         "An originator must be selected for this allergy and reaction ."},
    };
    for (const auto& c : cases) {
        TfrmKUVAllergy& d = CodeineReady();
        c.Set(d);
        EXPECT_EQ(d.ValidateMessages(), c.Want) << c.Name;
        // Saving goes through the same checks, so the box must hold the same text that
        // ValidateMessages returned, after the heading.
        d.cmdOKClick(&d);
        // An empty Want is the "ready" case, which is saved and has no box to compare.
        if (*c.Want) {
            ASSERT_FALSE(FBoxes.empty());
            EXPECT_EQ(FBoxes.back(), std::string("Unable to Save Allergy/Adverse Reaction: This item cannot be saved for the "
                                                 "following reason(s):\r\n\r\n") + c.Want);
        }
        ui::Application->ProcessMessages();
        CloseDialog();
        // The "ready" case really stores a codeine entry; it is taken out so that every case adds
        // to the same list.
        FHost.DataStore().Execute("DELETE FROM allergy WHERE allergen = 'CODEINE'");
    }
}

TEST_F(AllergyEntry, EnteredInErrorAsksAndOnlyYesSaves) {
    // No comes first because it must leave entry 9202 in place for the second pass; after Yes the
    // entry is gone and the count drops from 1 to 0.
    const struct {
        ui::TModalResult Answer;
        const char* Left;
    } cases[] = {{ui::mrNo, "1"}, {ui::mrYes, "0"}};
    for (const auto& c : cases) {
        Open(AshfordLatex, false, true);
        TfrmKUVAllergy& d = Dialog();
        EXPECT_EQ(d.Caption(), "Mark Allergy/Adverse Reaction Entered In Error");
        EXPECT_TRUE(d.tabEnteredInError->TabVisible());
        EXPECT_FALSE(d.tabGeneral->TabVisible());
        EXPECT_EQ(d.lblEnteredInError->Caption(), "Clicking 'OK' will mark LATEX as 'Entered in Error'.");
        // The entry is only being retracted, so gaps in its old data must not stand in the way of
        // marking it.
        EXPECT_EQ(d.ValidateMessages(), "") << "nothing is checked";
        d.memErrCmts->Lines()->Add("Wrong patient.");
        FBoxAnswer = c.Answer;
        d.cmdOKClick(&d);
        ui::Application->ProcessMessages();
        // Put back, so that no box raised while the next dialog opens is answered with this case's
        // choice.
        FBoxAnswer = ui::mrNone;
        EXPECT_EQ(frmKUVAllergy, nullptr) << "closed either way";
        EXPECT_EQ(Value("SELECT COUNT(*) FROM allergy WHERE ien = 9202"), c.Left);
    }
    // Counted over both passes, so the single call belongs to Yes, and the values read below are
    // from that call.
    EXPECT_EQ(CountOf("QBWDAL32 SAVE ALLERGY"), 1u);
    EXPECT_EQ(SavedUnder("\"KJYZERR\""), "YES") << "the mark is sent though no control changed";
    EXPECT_EQ(SavedUnder("\"KJYZERRBY\""), "1201");
    EXPECT_EQ(SavedUnder("\"KJYZERRCMTS\",1"), "Wrong patient.");
}

TEST_F(AllergyEntry, AScreenReaderHearsTheAgentCommentsAndReadOnlyFields) {
    // Has to exist before the dialog opens: the labels and the separator line are there for a
    // reader, and the next test shows the dialog without them.
    TAllergyReaderProcess reader;
    ASSERT_TRUE(ScreenReaderActive());
    Open(0, true, false, "COD", "CODEINE");
    TfrmKUVAllergy& d = Dialog();
    d.memComments->Lines()->SetText("Hives within the hour.");
    // The text "said by the class" is what would be heard without an override. A single blank in
    // Want means that the override replaced that text, not that it left it standing. The comments'
    // expected value is read from the box after the text has been set, so this table has to come
    // after that line.
    const struct {
        TQZ508ComponentAccessibility* Override;
        ui::TWinControl* Control;
        TManagedType Kind;
        std::string Want;
    } cases[] = {
        {d.QZ508CompAgent, d.lstAllergy, mtCaption, "Causative Agent"},
        {d.QZ508CompAgent, d.lstAllergy, mtComponentName, "List Box"},
        {d.QZ508CompAgent, d.lstAllergy, mtInstructions, "Read Only"},
        {d.QZ508CompAgent, d.lstAllergy, mtItemInstructions, " "},
        {d.QZ508CompAgent, d.lstAllergy, mtState, " "},
        {d.QZ508CompAgent, d.lstAllergy, mtValue, "CODEINE"},
        {d.QZ508CompComments, d.memComments, mtState, "Comments " + d.memComments->Text()},
        {d.QZ508CompErrCmts, d.memErrCmts, mtState, ""},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.Override, nullptr);
        EXPECT_EQ(c.Override->Component(), c.Control) << c.Control->Name();
        EXPECT_EQ(Heard(*c.Override, c.Kind, "said by the class"), c.Want) << c.Control->Name() << " kind " << c.Kind;
    }
    EXPECT_NE(d.memComments->Text().find("Hives within the hour."), std::string::npos);
    // Starts at a value other than 0, so that the 0 found afterwards must have been written by the
    // handler.
    uint64_t item = 42;
    ASSERT_TRUE(d.QZ508CompAgent->OnItemQuery);
    d.QZ508CompAgent->OnItemQuery(d.QZ508CompAgent, item);
    EXPECT_EQ(item, 0u) << "the agent list names no item";

    EXPECT_TRUE(d.lblOriginator508->Visible());
    EXPECT_EQ(d.lblOriginator508->Caption(), "Originator. Read Only. Value is " + d.cboOriginator->Text());
    // The expected caption is built from the same text, so both sides would agree on an empty
    // value; this rules that out.
    EXPECT_FALSE(d.cboOriginator->Text().empty());
    EXPECT_TRUE(d.lblOriginateDate508->Visible());
    EXPECT_EQ(d.lblOriginateDate508->Caption(), "Origination Date. Read Only. Value is " + d.calOriginated->Text());
    EXPECT_FALSE(d.calOriginated->Text().empty());
    EXPECT_TRUE(d.NoAllergylbl508->Visible()) << "allergies on file: the box is read only";
    // The separator begins with a caret, so it has no symptom number in front. It is looked for
    // over the whole list because its place depends on the symptoms before it.
    bool separator = false;
    for (int i = 0; i < d.cboSymptoms->Items()->Count(); ++i)
        separator |= d.cboSymptoms->Items()->Strings(i) == "^----Separator for end of Top Ten signs and symptoms------";
    EXPECT_TRUE(separator) << "a reader hears the end of the top ten";
    CloseDialog();

    // The comments box for errors is heard only with text in it: in the table above it was empty
    // and gave an empty state.
    Open(AshfordLatex, false, true);
    Dialog().memErrCmts->Lines()->SetText("Wrong patient.");
    EXPECT_EQ(Heard(*Dialog().QZ508CompErrCmts, mtState), Dialog().memErrCmts->Text());
    EXPECT_NE(Heard(*Dialog().QZ508CompErrCmts, mtState).find("Wrong patient."), std::string::npos);
    CloseDialog();
    Open(AshfordLatex, false, false);
    EXPECT_EQ(Heard(*Dialog().QZ508CompAgent, mtValue), "LATEX") << "the agent on file";
}

// The counterpart of the test above: the same dialog for the same patient, whose allergies on file
// would make the third label visible if a reader were running.
TEST_F(AllergyEntry, WithoutAScreenReaderTheReadOnlyLabelsStayHidden) {
    ASSERT_FALSE(ScreenReaderActive());
    Open(0, true, false, "COD", "CODEINE");
    TfrmKUVAllergy& d = Dialog();
    // The casts give the labels one common type, which the braced list needs in order to be looped
    // over.
    for (ui::TControl* label : {static_cast<ui::TControl*>(d.lblOriginator508), static_cast<ui::TControl*>(d.lblOriginateDate508),
                                static_cast<ui::TControl*>(d.NoAllergylbl508)})
        EXPECT_FALSE(label->Visible()) << label->Name();
    for (int i = 0; i < d.cboSymptoms->Items()->Count(); ++i)
        EXPECT_EQ(d.cboSymptoms->Items()->Strings(i).find("Separator for end of Top Ten"), std::string::npos);
}

TEST_F(AllergyEntry, ObservedShowsTheSeverityAndReactionDateAndHistoricalHidesThem) {
    TfrmKUVAllergy& d = CodeineReady();
    EXPECT_TRUE(d.grpObsHist->ShowHint()) << "the choice is open while adding";
    // The first 64 characters are the whole first line with its line break, so the place where the
    // hint is broken is checked too.
    EXPECT_EQ(d.grpObsHist->Hint().substr(0, 64), "OBSERVED: directly observed or occurring while the patient was\r\n");
    EXPECT_NE(d.grpObsHist->Hint().find("\r\n\r\nHISTORICAL: reported by the patient"), std::string::npos);
    // Observed is chosen twice, with historical between, to show that the controls come back and
    // that the choice works in both directions.
    const struct {
        int Choice;
        bool Shown;
        const char* Sent;
    } cases[] = {{0, true, "o^OBSERVED"}, {1, false, "h^HISTORICAL"}, {0, true, "o^OBSERVED"}};
    for (const auto& c : cases) {
        // Sets a severity just before switching to historical, so that the -1 below shows it was
        // cleared and not merely never chosen.
        if (c.Choice == 1) d.cboSeverity->SetItemIndex(0);
        d.grpObsHist->SetItemIndex(c.Choice);
        for (ui::TControl* control : {static_cast<ui::TControl*>(d.cboSeverity), static_cast<ui::TControl*>(d.lblSeverity),
                                      static_cast<ui::TControl*>(d.btnSevHelp), static_cast<ui::TControl*>(d.calObservedDate),
                                      static_cast<ui::TControl*>(d.lblObservedDate)})
            EXPECT_EQ(control->Visible(), c.Shown) << control->Name() << " choice " << c.Choice;
        EXPECT_EQ(d.cboSeverity->ItemIndex(), -1) << "a new choice starts without a severity";
        if (c.Shown) {
            EXPECT_FALSE(d.calObservedDate->Text().empty()) << "observed today";
        }
        // The record follows the choice at once, without a save, so a later save cannot send the
        // earlier choice.
        EXPECT_EQ(AllergyEntryNewRec()->Observed_Historical, c.Sent);
    }
    CloseDialog();
    Open(AshfordLatex, false, false);
    EXPECT_FALSE(Dialog().grpObsHist->Enabled());
    EXPECT_FALSE(Dialog().grpObsHist->ShowHint()) << "no hint on a choice that cannot be changed";
}

TEST_F(AllergyEntry, TheNoKnownAllergiesBoxTakesTheEntryControlsAway) {
    // The box can be ticked only for a patient without allergies on file, hence the change of
    // patient.
    SelectPatient(AshfordMyra);
    TfrmKUVAllergy& d = CodeineReady();
    ASSERT_TRUE(d.ckNoKnownAllergies->Enabled());
    ui::TControl* const entry[] = {d.btnAgent, d.cboNatureOfReaction, d.lstAllergy, d.cboSymptoms, d.lstSelectedSymptoms,
                                   d.grpObsHist, d.memComments, d.cboSeverity, d.btnSevHelp, d.dlgReactionDateTime};
    // Ticking and then clearing shows that the controls are given back, so a tick by mistake does
    // not end the entry.
    for (const bool checked : {true, false}) {
        d.ckNoKnownAllergies->SetChecked(checked);
        EXPECT_EQ(d.FNKAOrder, checked);
        for (ui::TControl* control : entry) EXPECT_EQ(control->Enabled(), !checked) << control->Name() << " " << checked;
    }
    d.ckNoKnownAllergies->SetChecked(true);
    // The flag in the record has to follow the box, since the record and not the controls is what
    // the save is made from.
    EXPECT_TRUE(AllergyEntryNewRec()->NoKnownAllergies);
    EXPECT_EQ(d.ValidateMessages(), "") << "no agent, reaction or nature is asked for";
}

TEST_F(AllergyEntry, TheSymptomDateAndRemoveFollowTheSelectedSymptom) {
    TfrmKUVAllergy& d = CodeineReady();
    // Date and remove act on the selected symptom, and a new entry has none, so both start
    // disabled.
    EXPECT_FALSE(d.dlgReactionDateTime->Enabled());
    EXPECT_FALSE(d.btnRemove->Enabled());
    EXPECT_EQ(d.dlgReactionDateTime->Text(), "NOW");
    EXPECT_EQ(d.dlgReactionDateTime->Hint(), "Enter date/time for selected symptom ");
    Choose(d, 4);
    EXPECT_EQ(d.lstSelectedSymptoms->ItemIndex(), 0) << "the new symptom is selected";
    EXPECT_TRUE(d.dlgReactionDateTime->Enabled());
    EXPECT_TRUE(d.btnRemove->Enabled());
    d.lstSelectedSymptoms->SetItemIndex(-1);
    // The click handler is called directly, because setting the index from code is not a click by
    // the user.
    d.lstSelectedSymptomsClick(d.lstSelectedSymptoms);
    EXPECT_FALSE(d.dlgReactionDateTime->Enabled());
    EXPECT_FALSE(d.btnRemove->Enabled());
}

TEST_F(AllergyEntry, TheHelpAndReportButtonsShowTheirTexts) {
    struct TShown {
        std::string Caption, Text;
        bool Print;
    };
    std::vector<TShown> shown;
    // Notes each report window and cancels it at once. The text is copied here because the box may
    // not outlive the call. This handler stays in force for the whole test, as the buttons are
    // clicked after Open has returned.
    ui::TModalHandlerScope scope([&](ui::TCustomForm& form) {
        if (auto* box = dynamic_cast<TfrmReportBox*>(&form))
            shown.push_back({box->Caption(), box->memReport->Lines()->Text(), box->cmdPrint->Visible()});
        return ui::mrCancel;
    });
    // Read before the dialog opens, since the dialog changes this setting for the whole
    // application and has to give it back.
    const int before = ui::Application->HintHidePause();
    Open(AshfordPenicillin, false, false);
    TfrmKUVAllergy& d = Dialog();
    EXPECT_EQ(ui::Application->HintHidePause(), 15000);
    EXPECT_EQ(d.btnSevHelp->Hint(), "Severity Help");
    d.btnSevHelp->Click();
    // The severity help is a message box and not a report window, so it turns up in FBoxes and
    // does not count among the two reports below.
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].substr(0, 66), "Severity Levels: MILD - Requires minimal therapeutic intervention ");
    EXPECT_NE(FBoxes[0].find("\r\nSEVERE - Includes any serious outcome"), std::string::npos);
    ASSERT_TRUE(d.btnDetails->Visible()) << "the entry has comments on file";
    d.btnDetails->Click();
    d.btnCurrent->Click();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Caption, "View previous comments");
    EXPECT_FALSE(shown[0].Print);
    const std::string onFile = Value("SELECT comments FROM allergy WHERE ien = 9201");
    // Searching for an empty text always succeeds, so the check below would prove nothing without
    // comments on file.
    ASSERT_FALSE(onFile.empty());
    // Only the first line is looked for, because the host's line breaks need not be those of the
    // memo.
    EXPECT_NE(shown[0].Text.find(Piece(onFile, '\n', 1)), std::string::npos) << shown[0].Text;
    EXPECT_EQ(shown[1].Caption, "Current Allergies/Adverse Reactions for ASHFORD,MIRA J");
    EXPECT_TRUE(shown[1].Print);
    EXPECT_NE(shown[1].Text.find("PENICILLIN"), std::string::npos);
    CloseDialog();
    EXPECT_EQ(ui::Application->HintHidePause(), before) << "restored on close";
}

TEST_F(AllergyEntry, TheCoverAndTheOrderMenusReachTheEntry) {
    // The cover and the order menus reach the dialog through these hooks, not by calling it
    // directly. Each one is tested for being set before it is called.
    ASSERT_TRUE(CoverAllergyEntry.KUVPatchInstalled);
    EXPECT_TRUE(CoverAllergyEntry.KUVPatchInstalled());
    std::string message;
    ASSERT_TRUE(CoverAllergyEntry.IsKUVClinicalUser);
    EXPECT_TRUE(CoverAllergyEntry.IsKUVClinicalUser(message));
    ASSERT_TRUE(OrderAllergyEntry.EnterNewAllergy);
    {
        ui::TModalHandlerScope scope([](ui::TCustomForm& form) {
            // The cast to a reference throws if the order action opens anything other than the
            // lookup first.
            auto& lookup = dynamic_cast<TfrmAllgyFind&>(form);
            lookup.txtSearch->SetText("EGG");
            lookup.cmdSearchClick(&lookup);
            for (int i = 0; i < lookup.tvAgent->Items()->Count(); ++i)
                if (lookup.tvAgent->Items()->Item(i)->Text() == "EGGS")
                    lookup.tvAgent->SetSelected(lookup.tvAgent->Items()->Item(i));
            lookup.cmdOKClick(&lookup);
            return lookup.ModalResult();
        });
        // Answers true once the entry is open, without waiting for a save; the dialog is still
        // there when the block and its handler end.
        EXPECT_TRUE(ActivateAction("641;1105", nullptr, 0));
    }
    ASSERT_NE(frmKUVAllergy, nullptr);
    ASSERT_TRUE(CoverAllergyEntry.AllergyWindow);
    EXPECT_EQ(CoverAllergyEntry.AllergyWindow(), frmKUVAllergy);
    FBoxAnswer = ui::mrNo;
    // Closing the ordering has to ask about an open allergy entry. No stops the closing and leaves
    // the dialog, so the second call finds it again and can close it with Yes.
    EXPECT_FALSE(CloseOrdering()) << "the user kept the entry";
    FBoxAnswer = ui::mrYes;
    EXPECT_TRUE(CloseOrdering());
    EXPECT_EQ(frmKUVAllergy, nullptr);
}

TEST_F(AllergyEntry, TheDetailBoxAddsAndRetractsAndLaysOutItsButtons) {
    // Has to happen before the box is created, for the retract button is set according to the
    // user's standing at that time.
    FHost.DataStore().Execute("DELETE FROM allergy_clinical_user");
    rtl::TStringList text;
    text.Add("Causative agent: PENICILLIN");
    TfrmAllgyBox* box = CreateAllergyBox(&text, "Allergy\tDetails", false, AshfordPenicillin);
    // The tab in the given title has become a blank in the caption.
    EXPECT_EQ(box->Caption(), "Allergy Details");
    EXPECT_FALSE(box->cmdPrint->Visible());
    EXPECT_TRUE(box->cmdAdd->Enabled());
    EXPECT_FALSE(box->cmdInactivate->Enabled()) << "only a clinical user retracts";
    EXPECT_FALSE(box->cmdEdit->Visible());
    EXPECT_EQ(box->cmdAdd->Left(), 1);
    // The buttons stand in a row with a gap of 1. The edit button is hidden but keeps its width in
    // the reckoning, so the retract button does not move up into its place.
    EXPECT_EQ(box->cmdEdit->Left(), box->cmdAdd->Left() + box->cmdAdd->Width() + 1);
    EXPECT_EQ(box->cmdInactivate->Left(), box->cmdEdit->Left() + box->cmdEdit->Width() + 1);
    EXPECT_EQ(box->cmdClose->Left() + box->cmdClose->Width(), box->pnlButton->ClientWidth());
    // The widths of all five buttons, hidden ones included, plus 20, so that the row on the left
    // cannot run into the close button at the right edge.
    EXPECT_EQ(box->Constraints()->MinWidth(), box->cmdAdd->Width() + box->cmdEdit->Width() + box->cmdInactivate->Width() +
                                                  box->cmdPrint->Width() + box->cmdClose->Width() + 20);
    EXPECT_GE(box->ClientHeight(), 250);
    // a copy from the details is always recorded, under the patient and no document
    ASSERT_TRUE(box->ReadOnlyMonitor->OnCopyToMonitor);
    // Starts as false, so the true below must come from the handler.
    bool allowed = false;
    box->ReadOnlyMonitor->OnCopyToMonitor(box->ReadOnlyMonitor, allowed);
    EXPECT_TRUE(allowed);
    EXPECT_EQ(box->ReadOnlyMonitor->RelatedPackage, "Allergy details;ASHFORD,MIRA J");
    EXPECT_EQ(box->ReadOnlyMonitor->ItemIEN(), -1);
    // The box was made without being shown, and nothing else frees it here, so the test has to.
    delete box;

    Lines shown;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& form) {
        if (auto* detail = dynamic_cast<TfrmAllgyBox*>(&form)) {
            // Copied while the box is open, because the lines are needed after AllergyBox has
            // returned.
            shown = LinesOf(*detail->memReport->Lines());
            detail->cmdCloseClick(detail);
        }
        return form.ModalResult();
    });
    rtl::TStringList empty;
    // A text of nothing but blanks counts as no text: the box then loads the details itself, which
    // is seen as one detail call to the host.
    empty.Add("  ");
    AllergyBox(&empty, "Allergy", true, AshfordPenicillin);
    ASSERT_FALSE(shown.empty()) << "loaded from the host";
    EXPECT_EQ(Sent("QBQQAL DETAIL").size(), 1u);
    EXPECT_NE(shown[0].find("PENICILLIN"), std::string::npos);
}

}  // namespace zelt::test
