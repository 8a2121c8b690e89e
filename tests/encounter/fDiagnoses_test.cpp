// The diagnoses and procedures pages against the demo clinic's form and problems: the primary
// diagnosis, the problem-list flag with its SNOMED CT term, each re-coding of a problem with the
// host's problem updated or the refusal shown, the redundant problem; the procedures' shared
// quantity, provider and modifiers, and the provider check.
#include <gtest/gtest.h>

#include <deque>

#include "VOKDialogFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/mTreeGrid.h"
#include "encounter/fDiagnoses.h"
#include "encounter/fProcedure.h"
#include "encounter/fVOKLex.h"
#include "encounter/rVOK.h"
#include "encounter/uBillingAware.h"
#include "foundation/QBFn.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

using Strings = std::vector<std::string>;

// What the user does in one lookup; the lookup's message is kept for the test.
struct TLexStep {
    std::string Search;  // empty: cancel
    std::string Choose;
    std::string Expand{};  // a "+" term to open first
};

// Drives a page directly, without the dialog around it. The page works on global pointers, so the
// constructor points them at this object's own record and provider list, and AnswerLookups plays
// the user in the term lookups a page opens.
class DiagnosesTest : public VOKDialogTest {
protected:
    DiagnosesTest() {
        SelectPatient("100001");
        MakeRecord(FRecord);
        uEncVOKData = &FRecord;
        SetRPCEncLocation(21);
        Encounter->SetProvider(1201);
        FProviders.AddProvider("1201", "TALLIS,MAREN", true);
        uProviders = &FProviders;
    }
    // The globals point into this object and must be cleared before its members go. The billing
    // flag and list are reset here too, so a test that sets them need not. Steps left over mean
    // that an expected lookup did not open, which fails the test.
    ~DiagnosesTest() override {
        uEncVOKData = nullptr;
        uProviders = nullptr;
        BILLING_AWARE = false;
        BAVOKDiagList.reset();
        EXPECT_TRUE(FSteps.empty()) << FSteps.size() << " lookups never came";
    }

    // Answers every lookup with the next step.
    void AnswerLookups() {
        // The queue is read when a window opens, not now, so tests may push steps after this call.
        // Calling it with no steps queued turns any lookup into a failure.
        FScope = std::make_unique<ui::TModalHandlerScope>([this](ui::TCustomForm& Form) -> ui::TModalResult {
            auto* lex = dynamic_cast<TfrmVOKLex*>(&Form);
            if (!lex || FSteps.empty()) {
                ADD_FAILURE() << "unexpected window " << Form.Caption();
                return ui::mrCancel;
            }
            // A copy, because pop_front destroys the element that front refers to.
            const TLexStep step = FSteps.front();
            FSteps.pop_front();
            // Message and initial search text are kept before the cancel test, so FMessages counts
            // cancelled lookups as well. Only the label's text up to the first carriage return is
            // stored.
            FMessages.push_back(Piece(lex->lblSearch->Caption(), '\r', 1));
            FInputs.push_back(lex->txtSearch->Text());
            if (step.Search.empty()) return ui::mrCancel;
            lex->txtSearch->SetText(step.Search);
            lex->cmdSearchClick(lex->cmdSearch);
            // The parent is opened before Choose is looked up, so that a term below it can be
            // found and selected.
            if (!step.Expand.empty()) Node(*lex, step.Expand)->Expand(false);
            lex->tgfLex->SetSelectedNode(Node(*lex, step.Choose));
            lex->SelectionChanged();
            lex->cmdOKClick(lex->cmdOK);
            return ui::mrNone;
        });
    }
    // Walks the tree's nodes in order and returns the first whose text matches exactly.
    static TLexTreeNode* Node(TfrmVOKLex& Lex, const std::string& Text) {
        for (ui::TTreeNode* node = Lex.tgfLex->tv->Items()->GetFirstNode(); node; node = node->GetNext())
            if (node->Text() == Text) return static_cast<TLexTreeNode*>(node);
        ADD_FAILURE() << "no term " << Text;
        return nullptr;
    }
    // The empty loader starts the page with no diagnoses, so the grid holds only what the test
    // checks.
    std::unique_ptr<TfrmDiagnoses> Diagnoses() {
        auto page = rtl::CreateUnique<TfrmDiagnoses>(nullptr);
        page->InitTab(ListDiagnosisSections, [](TVOKItemRefs&) {});
        return page;
    }
    // Sets the index and then calls the click handler by hand, the two things a user's click
    // brings about. Later CheckLine calls depend on the section chosen here.
    static void Section(TfrmVOKBaseMain& Page, const std::string& Name) {
        for (int i = 0; i < Page.lbSection->Items()->Count(); ++i)
            if (Page.lbSection->DisplayText(i) == Name) {
                Page.lbSection->SetItemIndex(i);
                Page.lbSectionClick(Page.lbSection);
                return;
            }
        ADD_FAILURE() << "no section " << Name;
    }
    // Each row is its columns joined by carets. For a diagnosis they are the problem-list flag,
    // the rank and the narrative, so "^Primary^..." is an unflagged primary one. For a procedure
    // the first piece tells the quantity, as in "4 times".
    static std::vector<std::string> Rows(const TfrmVOKBaseMain& Page) {
        Strings rows;
        for (int i = 0; i < Page.GridCount(); ++i) rows.push_back(Page.lstRenameMe->Get(i));
        return rows;
    }
    // Replaces the selection rather than adding to it, then refreshes the controls, whose enabled
    // and checked states depend on the selected rows.
    static void SelectRows(TfrmVOKBaseMain& Page, std::initializer_list<int> Rows) {
        Page.lstRenameMe->ClearSelection();
        for (int row : Rows) Page.lstRenameMe->Items()->Item(row)->SetSelected(true);
        Page.UpdateControls();
    }
    // Reads the host's own store, so a test can tell what was saved from what the page shows. A
    // NULL column comes back empty, while "(none)" means there is no such problem. The column name
    // is joined into the text because SQL can bind values but not names.
    std::string ProblemColumn(int IEN, const char* Column) {
        return FHost.DataStore()
            .QueryValue(std::string("SELECT COALESCE(") + Column + ", '') FROM problem WHERE ien = ?1", {int64_t{IEN}})
            .value_or("(none)");
    }

    TVOKData FRecord;
    TVOKProviderList FProviders;
    std::deque<TLexStep> FSteps;
    Strings FMessages, FInputs;
    // Declared last and so destroyed first: the handler goes before the steps and messages it
    // uses.
    std::unique_ptr<ui::TModalHandlerScope> FScope;
};

}  // namespace

TEST_F(DiagnosesTest, TheFirstDiagnosisIsPrimaryAndRemovingItMovesThePrimary) {
    auto page = Diagnoses();
    Section(*page, "CARDIOVASCULAR");
    CheckLine(*page, "Essential (primary) hypertension");
    Section(*page, "ENDOCRINE");
    CheckLine(*page, "Type 2 diabetes mellitus without complications");
    EXPECT_EQ(Rows(*page), (Strings{"^Primary^Essential (primary) hypertension",
                                    "^Secondary^Type 2 diabetes mellitus without complications"}));
    // The second row is made primary, which must demote the first, since a list has one primary.
    // Removing the primary afterwards passes the rank to the row that is left.
    SelectRows(*page, {1});
    EXPECT_TRUE(page->cmdDiagPrimary->Enabled());
    page->cmdDiagPrimaryClick(page->cmdDiagPrimary);
    EXPECT_EQ(Piece(Rows(*page)[0], '^', 2), "Secondary");
    EXPECT_EQ(Piece(Rows(*page)[1], '^', 2), "Primary");
    SelectRows(*page, {0, 1});
    EXPECT_FALSE(page->cmdDiagPrimary->Enabled()) << "one row at a time";
    SelectRows(*page, {1});
    page->RemoveClicked();
    EXPECT_EQ(Rows(*page), (Strings{"^Primary^Essential (primary) hypertension"}));
}

TEST_F(DiagnosesTest, AddingToTheProblemListAsksForASnomedTermUnderIcd10) {
    AnswerLookups();
    // neither is among ASHFORD's problems
    auto page = Diagnoses();
    Section(*page, "CARDIOVASCULAR");
    CheckLine(*page, "Atherosclerotic heart disease of native coronary artery");
    Section(*page, "ENDOCRINE");
    CheckLine(*page, "Hyperlipidemia, unspecified");
    SelectRows(*page, {0});
    ASSERT_TRUE(page->ckbDiagProb->Enabled());
    // The step must be queued before SetState, because the lookup opens and is answered inside
    // that call.
    FSteps.push_back({"hypertensive", "Essential hypertension", "Hypertensive disorder"});
    page->ckbDiagProb->SetState(ui::cbChecked);
    EXPECT_EQ(FMessages, (Strings{"Addition of a diagnosis to the problem list requires a SNOMED CT code. Please select "
                                  "the SNOMED CT concept which best describes the diagnosis."}));
    // The chosen term replaces the ICD wording as the narrative and carries its SNOMED CT code in
    // parentheses.
    const auto* first = static_cast<const TVOKDiag*>(page->GridItem(0));
    EXPECT_TRUE(first->AddProb);
    EXPECT_EQ(first->Narrative, "Essential hypertension (SNOMED CT 59621000)");
    EXPECT_EQ(Piece(Rows(*page)[0], '^', 1), "Add");

    // a cancelled term takes the flag off again
    SelectRows(*page, {1});
    FSteps.push_back({});
    page->ckbDiagProb->SetState(ui::cbChecked);
    // The cancel undoes both the item's flag and the box on screen, and the narrative keeps its
    // ICD wording.
    EXPECT_FALSE(static_cast<const TVOKDiag*>(page->GridItem(1))->AddProb);
    EXPECT_EQ(page->ckbDiagProb->State(), ui::cbUnchecked);
    EXPECT_EQ(static_cast<const TVOKDiag*>(page->GridItem(1))->Narrative, "Hyperlipidemia, unspecified");
    SelectRows(*page, {0, 1});
    EXPECT_EQ(page->ckbDiagProb->State(), ui::cbGrayed) << "one of the two is added";
}

TEST_F(DiagnosesTest, AProblemDiagnosisIsNeverAddedToTheProblemList) {
    AnswerLookups();
    // With the SNOMED CT code in its text the problem can be chosen without a lookup. No step is
    // queued yet, so one opening here would fail the test.
    FHost.DataStore().Execute("UPDATE problem SET narrative = 'Type 2 diabetes mellitus (SCT 44054006)' WHERE ien = 7001");
    auto page = Diagnoses();
    Section(*page, "Problem List Items");
    CheckLine(*page, "Type 2 diabetes mellitus (SCT 44054006)");
    Section(*page, "ENDOCRINE");
    CheckLine(*page, "Hyperlipidemia, unspecified");
    ASSERT_EQ(page->GridCount(), 2);
    SelectRows(*page, {0});
    EXPECT_FALSE(page->ckbDiagProb->Enabled());
    // One step is enough for two selected rows: the problem's row is passed over and only the
    // other asks for a term. A mixed selection therefore enables the box although row 0 alone does
    // not.
    FSteps.push_back({"major depressive", "Major depressive disorder"});
    SelectRows(*page, {0, 1});
    ASSERT_TRUE(page->ckbDiagProb->Enabled());
    page->ckbDiagProb->SetState(ui::cbChecked);
    EXPECT_FALSE(static_cast<const TVOKDiag*>(page->GridItem(0))->AddProb);
    EXPECT_TRUE(static_cast<const TVOKDiag*>(page->GridItem(1))->AddProb);
    // After the refresh the box is grayed, as row 1 is flagged and row 0 is not.
    page->UpdateControls();
    EXPECT_EQ(page->ckbDiagProb->State(), ui::cbGrayed);
}

// "#": a new ICD code, then a SNOMED CT term; the problem on the host takes both at once.
TEST_F(DiagnosesTest, AnInactiveIcdCodeIsRecodedAndTheProblemUpdated) {
    AnswerLookups();
    auto page = Diagnoses();
    Section(*page, "Problem List Items");
    // Both lookups open within the one CheckLine below, the ICD code first and the SNOMED CT term
    // second, so the steps are queued in that order.
    FSteps.push_back({"chronic ulcer left", "Non-pressure chronic ulcer of unspecified part of left lower leg with fat "
                                            "layer exposed"});
    FSteps.push_back({"venous ulcer", "Venous ulcer of leg"});
    CheckLine(*page, "#  Chronic venous ulcer of left leg");
    EXPECT_EQ(FMessages[0], "This problem references an ICD code that is not active as of the date of this encounter. "
                            "Please update the ICD Diagnosis.");
    // Only the fixed opening is compared, 40 characters long.
    EXPECT_EQ(FMessages[1].substr(0, 40), "You've selected to update a problem from");
    ASSERT_EQ(page->GridCount(), 1);
    EXPECT_EQ(page->GridItem(0)->Code, "L97.922");
    // The page shows the term with its code in parentheses, while the host stores the bare name
    // and keeps the code in a column of its own.
    EXPECT_EQ(page->GridItem(0)->Narrative, "Venous ulcer of leg (SNOMED CT 402863005)");
    EXPECT_EQ(ProblemColumn(7003, "icd_code"), "L97.922");
    EXPECT_EQ(ProblemColumn(7003, "icd_active"), "1");
    EXPECT_EQ(ProblemColumn(7003, "sct_code"), "402863005");
    EXPECT_EQ(ProblemColumn(7003, "narrative"), "Venous ulcer of leg") << "the name holds no code";
    EXPECT_EQ(ProblemColumn(7003, "provider_ien"), "1201");
    EXPECT_EQ(ProblemColumn(7003, "code_date"), "2026-12-15") << "the encounter's date";
    // Two lookups end in a single save. Its parameters include the encounter's provider, 1201, and
    // 610, the value the fixture signed on with.
    const auto saves = CallsOf("QBQQPL EDIT SAVE");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(Literals(saves[0])[1], "1201");
    EXPECT_EQ(Literals(saves[0])[2], "610");
    EXPECT_EQ(Literals(saves[0])[3], "1");
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
}

TEST_F(DiagnosesTest, AVagueCodeCancelledLeavesTheLineUncheckedAndSendsNothing) {
    AnswerLookups();
    auto page = Diagnoses();
    Section(*page, "Problem List Items");
    // The empty step cancels the lookup. The line must then lose its check, or the list would show
    // a choice that the grid lacks.
    FSteps.push_back({});
    CheckLine(*page, "Ill-defined condition");
    EXPECT_EQ(FMessages, (Strings{"Please enter a more specific ICD Diagnosis for this problem."}));
    EXPECT_EQ(page->GridCount(), 0);
    EXPECT_TRUE(CallsOf("QBQQPL EDIT SAVE").empty());
    for (int i = 0; i < page->lbxSection->Items()->Count(); ++i) EXPECT_FALSE(page->lbxSection->Checked(i));
}

// "$" on GALLOWAY's old infarction, and the refusal the host gives a problem without a provider.
TEST_F(DiagnosesTest, AnInactiveSnomedCodeIsRecodedAndARefusedUpdateIsShown) {
    // Replaces the patient chosen by the fixture, and does so before the page is made, so that the
    // section lists this patient's problems.
    SelectPatient("100010");
    AnswerLookups();
    auto page = Diagnoses();
    Section(*page, "Problem List Items");
    FSteps.push_back({"myocardial", "History of myocardial infarction"});
    CheckLine(*page, "#  Old myocardial infarction");
    EXPECT_EQ(FMessages[0], "This problem references a SNOMED CT code that is not active as of the date of this "
                            "encounter. Please update the SNOMED CT code.");
    EXPECT_EQ(ProblemColumn(7006, "sct_code"), "399211009");
    EXPECT_EQ(ProblemColumn(7006, "sct_active"), "1");
    EXPECT_EQ(ProblemColumn(7006, "icd_code"), "I25.2") << "the ICD code stays";
    ASSERT_EQ(page->GridCount(), 1);
    EXPECT_EQ(page->GridItem(0)->Narrative, "History of myocardial infarction (SNOMED CT 399211009)");
    EXPECT_TRUE(FBoxes.empty());

    // UpdateProblem is called directly to try three outcomes on the same problem. With provider
    // 1201 it succeeds silently; with provider 0 the host refuses and its reason is shown; with an
    // empty reply there is no reason to show, so the box holds the bare message.
    page->UpdateProblem("7006", "", "1755008^1755008^Old myocardial infarction");
    EXPECT_TRUE(FBoxes.empty());
    Encounter->SetProvider(0);
    page->UpdateProblem("7006", "", "1755008^1755008^Old myocardial infarction");
    EXPECT_EQ(FBoxes, (Strings{"Information: Unable to update record: \r\n Unknown responsible provider (7006)"}));
    // From here on the test answers this call itself, with a reply of no lines.
    FHost.On("QBQQPL EDIT SAVE", [](const devserver::Request&) { return devserver::Reply::Lines({}); });
    page->UpdateProblem("7006", "", "1755008^1755008^Old myocardial infarction");
    // The earlier refusal is still in FBoxes, so only the last entry is looked at.
    EXPECT_EQ(FBoxes.back(), "Information: Unable to update record ");
}

TEST_F(DiagnosesTest, BothCodesInactiveAsksSnomedThenIcdAndACancelSendsNothing) {
    // With both codes inactive the order is the reverse of the case where only the ICD code is:
    // SNOMED CT is asked first, then ICD.
    FHost.DataStore().Execute("UPDATE problem SET icd_active = 0, sct_active = 0 WHERE ien = 7002");
    AnswerLookups();
    auto page = Diagnoses();
    Section(*page, "Problem List Items");
    FSteps.push_back({"hypertensive", "Essential hypertension", "Hypertensive disorder"});
    // The first lookup is answered and the second cancelled. The term already chosen must be
    // dropped too: no row is added and nothing is sent, so the host never holds half an update.
    FSteps.push_back({});
    CheckLine(*page, "#  Essential hypertension");
    ASSERT_EQ(FMessages.size(), 2u);
    // The first 39 characters are enough to tell the SNOMED CT message from the ICD one.
    EXPECT_EQ(FMessages[0].substr(0, 39), "This problem references a SNOMED CT cod");
    EXPECT_EQ(FMessages[1].substr(0, 39), "This problem references an ICD code tha");
    EXPECT_EQ(page->GridCount(), 0);
    EXPECT_TRUE(CallsOf("QBQQPL EDIT SAVE").empty());

    // The cancel left the line as it was, so the same text can be checked again, this time with
    // both lookups answered. A different term is chosen, which shows that nothing of the first
    // attempt remains.
    FSteps.push_back({"hypertensive", "Benign essential hypertension", "Hypertensive disorder"});
    FSteps.push_back({"essential primary", "Essential (primary) hypertension"});
    CheckLine(*page, "#  Essential hypertension");
    ASSERT_EQ(page->GridCount(), 1);
    EXPECT_EQ(page->GridItem(0)->Code, "I10");
    EXPECT_EQ(page->GridItem(0)->Narrative, "Benign essential hypertension (SNOMED CT 1201005)");
    EXPECT_EQ(ProblemColumn(7002, "sct_code"), "1201005");
    EXPECT_EQ(ProblemColumn(7002, "icd_active"), "1");
}

// Under ICD-10 a problem whose text names no SNOMED CT concept takes one before it is chosen.
TEST_F(DiagnosesTest, AProblemWithoutASnomedTermTakesOneUnderIcd10) {
    // Two problems lose their code: one is used for the answered lookup, the other for the
    // cancelled one further down.
    FHost.DataStore().Execute("UPDATE problem SET sct_code = '' WHERE ien IN (7001, 7002)");
    AnswerLookups();
    auto page = Diagnoses();
    Section(*page, "Problem List Items");
    FSteps.push_back({"diabetes", "Diabetes mellitus type 2"});
    // The line has no "#", as its codes are not inactive; the lookup opens only because the SNOMED
    // CT code is missing.
    CheckLine(*page, "Type 2 diabetes mellitus");
    EXPECT_EQ(FMessages[0].substr(0, 40), "You've selected to update a problem from");
    ASSERT_EQ(page->GridCount(), 1);
    EXPECT_EQ(page->GridItem(0)->Code, "E11.9") << "the ICD code stays";
    EXPECT_EQ(page->GridItem(0)->Narrative, "Diabetes mellitus type 2 (SNOMED CT 44054006)");
    EXPECT_EQ(ProblemColumn(7001, "narrative"), "Diabetes mellitus type 2") << "the name holds no code";
    EXPECT_EQ(ProblemColumn(7001, "icd_code"), "E11.9");
    // cancelled: the line stays unchecked and nothing is sent
    Section(*page, "Problem List Items");
    FSteps.push_back({});
    CheckLine(*page, "Essential hypertension");
    EXPECT_EQ(page->GridCount(), 1);
    // The one save belongs to the first problem; the cancelled lookup added none.
    EXPECT_EQ(CallsOf("QBQQPL EDIT SAVE").size(), 1u);
}

// A problem the host lists with its SNOMED CT code is chosen without asking for one, also after
// the encounter gave a problem its code.
TEST_F(DiagnosesTest, AProblemWithASnomedCodeIsNotAskedForOneAgain) {
    // No steps are queued, so a lookup for the first problem would fail the test by itself.
    AnswerLookups();
    auto page = Diagnoses();
    Section(*page, "Problem List Items");
    CheckLine(*page, "Essential hypertension");
    EXPECT_TRUE(FMessages.empty()) << FMessages.front();
    ASSERT_EQ(page->GridCount(), 1);
    EXPECT_EQ(page->GridItem(0)->Narrative, "Essential hypertension");
    EXPECT_TRUE(CallsOf("QBQQPL EDIT SAVE").empty()) << "the problem is left as it is";

    // diabetes without its code takes one once; the codes read again list it with the code
    FHost.DataStore().Execute("UPDATE problem SET sct_code = '' WHERE ien = 7001");
    // The update above went straight to the store, past the cached codes. Without this reset the
    // new page could still list the problem with its old code.
    ResetVOKCaches();
    page = Diagnoses();
    Section(*page, "Problem List Items");
    FSteps.push_back({"diabetes", "Diabetes mellitus type 2"});
    CheckLine(*page, "Type 2 diabetes mellitus");
    ASSERT_EQ(FMessages.size(), 1u);
    ASSERT_EQ(ProblemColumn(7001, "sct_code"), "44054006");
    // The second reset makes the page read what the save just wrote. The problem is then listed
    // under its new name, the text CheckLine looks for below.
    ResetVOKCaches();
    page = Diagnoses();
    Section(*page, "Problem List Items");
    CheckLine(*page, "Diabetes mellitus type 2");
    // FMessages is not emptied between pages, so a count still at 1 means that no second lookup
    // opened.
    EXPECT_EQ(FMessages.size(), 1u) << "asked a second time";
    EXPECT_EQ(page->GridCount(), 1);
    EXPECT_EQ(CallsOf("QBQQPL EDIT SAVE").size(), 1u);
}

TEST_F(DiagnosesTest, AProblemAlreadyAmongTheDiagnosesIsRefused) {
    // Gives the problem the wording of the form's diagnosis plus a code in parentheses. The added
    // code must not keep the two from being seen as the same diagnosis.
    FHost.DataStore().Execute(
        "UPDATE problem SET narrative = 'Essential (primary) hypertension (SCT 59621000)' WHERE ien = 7002");
    auto page = Diagnoses();
    Section(*page, "CARDIOVASCULAR");
    CheckLine(*page, "Essential (primary) hypertension");
    Section(*page, "Problem List Items");
    CheckLine(*page, "Essential (primary) hypertension (SCT 59621000)");
    EXPECT_EQ(FBoxes, (Strings{"Redundant Diagnosis: Essential (primary) hypertension (SCT 59621000): The problem that you've "
                               "selected is already included in the list of diagnoses for this encounter. No need to "
                               "select it again..."}));
    // The refused problem adds no row; the count is that of the form's diagnosis.
    EXPECT_EQ(page->GridCount(), 1);
}

TEST_F(DiagnosesTest, WithBillingTheOkListsTheDiagnoses) {
    // Set before the page is made; the fixture's destructor turns it off again and drops the list
    // that OK builds.
    BILLING_AWARE = true;
    auto page = Diagnoses();
    Section(*page, "CARDIOVASCULAR");
    CheckLine(*page, "Essential (primary) hypertension");
    page->btnOKClick(page->btnOK);
    ASSERT_NE(BAVOKDiagList, nullptr);
    // One diagnosis gives two entries: a heading whose first piece is empty, then the code and its
    // text joined by a caret.
    EXPECT_EQ(BAVOKDiagList->Count(), 2);
    EXPECT_EQ((*BAVOKDiagList)[0], "^Encounter Form Diagnoses");
    EXPECT_EQ((*BAVOKDiagList)[1], "I10^Essential (primary) hypertension");
}

// Needs no session, so it is a plain test. The marker may be just the start of a coding system's
// name: "ICD" finds "(ICD-10-CM R51.9)" and yields R51.9, without the rest of the name or the
// closing parenthesis. A text without the marker gives an empty string, even if it holds a code of
// another system.
TEST(ExtractCode, FindsTheCodeAfterItsMarker) {
    EXPECT_EQ(ExtractCode("Migraine (SCT 37796009)", "SCT"), "37796009");
    EXPECT_EQ(ExtractCode("Headache (ICD-10-CM R51.9)", "ICD"), "R51.9");
    EXPECT_EQ(ExtractCode("Headache (ICD-9-CM 784.0)", "ICD"), "784.0");
    EXPECT_EQ(ExtractCode("Headache", "SCT"), "");
    EXPECT_EQ(ExtractCode("Headache (SCT 25064002)", "LOINC"), "");
}

// ---- Procedures

TEST_F(DiagnosesTest, ProceduresShareQuantityProviderAndModifiersOverTheSelectedRows) {
    auto page = rtl::CreateUnique<TfrmProcedures>(nullptr);
    page->InitTab(ListProcedureSections, [](TVOKItemRefs&) {});
    CheckLine(*page, "OFFICE VISIT, ESTABLISHED");
    auto* visit = static_cast<TVOKProc*>(page->GridItem(0));
    EXPECT_EQ(visit->Quantity, 1);
    EXPECT_EQ(visit->ProcProvider, 1201) << "the provider to stamp on items";
    // Modifiers are kept as ids, each followed by a semicolon, so "1;2;" stands for two of them.
    EXPECT_EQ(visit->Modifiers, "1;") << "the line's default modifier, 25";
    EXPECT_EQ(page->lblMod->Caption(), "Modifiers for OFFICE VISIT, ESTABLISHED");
    CheckLine(*page, "ELECTROCARDIOGRAM, COMPLETE");
    auto* ecg = static_cast<TVOKProc*>(page->GridItem(1));
    // These values are set on the items behind the page's back; GridChanged then brings the rows
    // up to date with them.
    ecg->Quantity = 3;
    visit->Quantity = 2;
    ecg->Modifiers = "2;";
    visit->Modifiers = "1;2;";
    page->GridChanged();
    SelectRows(*page, {0, 1});
    EXPECT_EQ(page->txtProcQty->Text(), "") << "the two quantities differ";
    // Typing a quantity writes it to both selected items, 2 and 3 both becoming 4, and redraws
    // their rows.
    page->txtProcQty->SetText("4");
    EXPECT_EQ(visit->Quantity, 4);
    EXPECT_EQ(ecg->Quantity, 4);
    EXPECT_EQ(Piece(page->lstRenameMe->Get(0), '^', 1), "4 times");

    // For several rows the list holds the modifiers that all of them allow, not those they have.
    page->ShowModifiers();
    EXPECT_EQ(page->lblMod->Caption(), "Modifiers Common to Multiple Procedures");
    ASSERT_EQ(page->lbMods->Items()->Count(), 1) << "only 59 is allowed for both";
    EXPECT_EQ(Piece(page->lbMods->Items()->Strings(0), '^', 1), "2");
    // The check state sums up the selected rows: 1 when both have the modifier, 2 when only some
    // do, 0 when none does.
    EXPECT_EQ(page->lbMods->CheckedState(0), 1) << "both have 59";
    ecg->Modifiers.clear();
    page->ShowModifiers();
    EXPECT_EQ(page->lbMods->CheckedState(0), 2) << "one of them has it";
    // From the mixed state a check adds the modifier where it is missing, so the second item goes
    // from empty to "2;" and the first stays "1;2;". Unchecking takes it from both and leaves
    // "1;", which this common list does not show.
    page->lbMods->SetCheckedState(0, 1);
    EXPECT_EQ(ecg->Modifiers, "2;");
    page->lbMods->SetCheckedState(0, 0);
    EXPECT_EQ(ecg->Modifiers, "");
    EXPECT_EQ(visit->Modifiers, "1;");

    // The list is filled from that name before 1212 is selected in it. The change handler is then
    // called by hand and stamps the provider on both selected rows.
    page->cboProvider->InitLongList("FAIRWEATHER");
    page->cboProvider->SelectByIEN(1212);
    page->cboProviderChange(page->cboProvider);
    EXPECT_EQ(visit->ProcProvider, 1212);
    EXPECT_EQ(ecg->ProcProvider, 1212);

    // with nothing selected the list only shows: a click is undone
    page->lstRenameMe->ClearSelection();
    page->UpdateControls();
    page->ShowModifiers();
    EXPECT_TRUE(page->ModsReadOnly());
    EXPECT_FALSE(page->txtProcQty->Enabled());
    // The list may be empty with no row selected, in which case there is nothing to click.
    // Otherwise the state asked for always differs from the present one, so an unchanged state
    // proves that the click was undone.
    if (page->lbMods->Items()->Count() > 0) {
        const int before = page->lbMods->CheckedState(0);
        page->lbMods->SetCheckedState(0, before == 1 ? 0 : 1);
        EXPECT_EQ(page->lbMods->CheckedState(0), before);
    }
}

TEST_F(DiagnosesTest, ANewProcedureWithoutProviderBlocksOkAndOneFromTheHostDoesNot) {
    TVOKData record;
    MakeRecord(record);
    auto old = std::make_unique<TVOKProc>();
    old->SetFromString("CPT+^93000^MINOR PROCEDURES^ELECTROCARDIOGRAM, COMPLETE^1^0");
    record.FProcedures.push_back(std::move(old));
    auto page = rtl::CreateUnique<TfrmProcedures>(nullptr);
    // The loader copies the record's procedures into the page. Items that arrive this way count as
    // read from the host and pass the provider check.
    page->InitTab(ListProcedureSections,
                  [&record](TVOKItemRefs& Dest) { TVOKData::CopyVOKItems(record.FProcedures, Dest); });
    ASSERT_EQ(page->GridCount(), 1);
    EXPECT_TRUE(page->OK2SaveProcedures()) << "read from the host";
    // Emptied only now, so that the item checked next finds no provider to be stamped with and
    // gets 0.
    FProviders.Clear();
    CheckLine(*page, "DEBRIDEMENT, SUBCUTANEOUS TISSUE");
    ASSERT_EQ(page->GridCount(), 2);
    EXPECT_EQ(static_cast<TVOKProc*>(page->GridItem(1))->ProcProvider, 0);
    // One new item without a provider is enough to refuse the whole page, though the loaded row
    // would pass.
    EXPECT_FALSE(page->OK2SaveProcedures());
    EXPECT_EQ(FBoxes, (Strings{"Missing Procedure Provider: Each procedure requires selection of a Provider before it "
                               "can be saved."}));
    // The refusal also moves the selection to the offending row alone, so the user sees which
    // procedure needs a provider.
    EXPECT_TRUE(page->RowSelected(1));
    EXPECT_FALSE(page->RowSelected(0));
}

TEST_F(DiagnosesTest, OnTheProceduresPageTabWalksThroughTheModifiers) {
    Strings walk;
    // Focus needs the real dialog, so this test goes through Run. The names are collected inside
    // and compared after the dialog has closed.
    Run(FRecord, false, [&](TfrmEncounterFrame& D, int) {
        D.SelectTab("Procedures");
        frmProcedures->lbxSection->SetFocus();
        auto focused = [&] { return D.ActiveControl() ? D.ActiveControl()->Name() : std::string("(none)"); };
        // The walk starts only once the list really has the focus; otherwise the first Tab could
        // go to another control.
        ui::test::WaitFor([&] { return focused() == "lbxSection"; });
        for (int step = 0; step < 3; ++step) {
            // Each key goes to the control that has the focus at that moment, so every step starts
            // where the last one ended.
            ui::test::PressKey(D.ActiveControl(), ui::VK_TAB, 0, "");
            walk.push_back(focused());
        }
        // Three steps back with Shift must retrace the three forward ones and end on the code
        // list, which makes six names in all.
        for (int step = 0; step < 3; ++step) {
            ui::test::PressKey(D.ActiveControl(), ui::VK_TAB, ui::ssShift, "");
            walk.push_back(focused());
        }
        D.CurrentPage()->btnCancel->Click();
        return ui::mrNone;
    });
    EXPECT_EQ(walk, (Strings{"lbMods", "btnOther", "lstRenameMe", "btnOther", "lbMods", "lbxSection"}));
}

}  // namespace zelt::test
