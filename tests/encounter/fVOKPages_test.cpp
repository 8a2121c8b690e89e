// The item pages' shared mechanism against the demo clinic's form: code lines and grid rows kept
// in step, the inactive problem codes dropped, "Other" items without a category, comments
// without leading question marks, and the detail controls over several selected items.
#include <gtest/gtest.h>

#include "VOKDialogFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "encounter/fExam.h"
#include "encounter/fHFSearch.h"
#include "encounter/fHealthFactor.h"
#include "encounter/fImmunization.h"
#include "encounter/fPatientEd.h"
#include "encounter/fSkinTest.h"
#include "encounter/fVOKOther.h"
#include "encounter/rVOK.h"
#include "foundation/QZUtils.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace zelt::test {

namespace {

using Strings = std::vector<std::string>;

// A page of its own sections and codes, to show the mechanism on lines the demo form lacks.
class TTestPage : public TfrmVOKBaseMain {
public:
    // Gives the page its two hooks: one creates an empty diagnosis item, the other lists the code
    // lines of a section.
    explicit TTestPage(rtl::TComponent* AOwner) : TfrmVOKBaseMain(AOwner) {
        FTabName = "Test";
        // The lambda reads Codes when the lines are asked for, not when the page is built, so a
        // test can fill Codes after construction.
        SetKind("POV", [] { return std::make_unique<TVOKDiag>(); },
                [this](rtl::TStrings* Dest, int Section) {
                    for (const std::string& line : Codes[static_cast<size_t>(Section)]) Dest->Add(line);
                });
    }
    // One list of lines per section, indexed by section number. The tests number their section 1
    // and leave entry 0 empty, and a section used without an entry here would read past the end.
    std::vector<Strings> Codes;
};

// Works the pages on their own, without the surrounding dialog. Each test compares the grid rows
// (Narratives) with the checked code lines (Checks), the two views that the page has to keep in
// step.
class VOKPagesTest : public VOKDialogTest {
protected:
    VOKPagesTest() {
        MakeRecord(FRecord);
        // The pages take their encounter from this global pointer, so it is set before a page is
        // built and cleared again before FRecord goes away.
        uEncVOKData = &FRecord;
        SetRPCEncLocation(21);
    }
    ~VOKPagesTest() override { uEncVOKData = nullptr; }

    template <class T>
    std::unique_ptr<T> Page() {
        // Built without an owner, so the unique_ptr alone frees the page at the end of the test.
        auto page = rtl::CreateUnique<T>(nullptr);
        return page;
    }
    static Strings Narratives(const TfrmVOKBaseMain& Page) {
        Strings names;
        for (int i = 0; i < Page.GridCount(); ++i) names.push_back(Page.GridItem(i)->Narrative);
        return names;
    }
    static Strings Checks(const TfrmVOKBaseMain& Page) {
        Strings checks;
        for (int i = 0; i < Page.lbxSection->Items()->Count(); ++i)
            if (Page.lbxSection->Checked(i)) checks.push_back(Piece(Page.lbxSection->Items()->Strings(i), '^', 2));
        return checks;
    }
    static void SelectRows(TfrmVOKBaseMain& Page, std::initializer_list<int> Rows) {
        // Clears first, so the given rows become the whole selection, and an empty list leaves
        // none selected. UpdateControls is then called by hand to bring the detail controls in
        // line with the new selection.
        Page.lstRenameMe->ClearSelection();
        for (int row : Rows) Page.lstRenameMe->Items()->Item(row)->SetSelected(true);
        Page.UpdateControls();
    }

    TVOKData FRecord;
};

}  // namespace

TEST_F(VOKPagesTest, CheckingAndUncheckingCodeLinesAddsAndRemovesRows) {
    auto page = Page<TfrmImmunizations>();
    // The empty second function supplies no stored items, so the rows that follow come from the
    // checks made in the test.
    page->InitTab(ListImmunizSections, [](TVOKItemRefs&) {});
    EXPECT_EQ(page->lblList->Caption(), "ADULT VACCINES");
    CheckLine(*page, "INFLUENZA");
    CheckLine(*page, "TETANUS DIPHTHERIA");
    EXPECT_EQ(Narratives(*page), (Strings{"INFLUENZA", "TETANUS DIPHTHERIA"}));
    EXPECT_EQ(page->GetGridIndex(), 1) << "only the new row is selected";
    EXPECT_EQ(page->lstRenameMe->SelCount(), 1);
    const auto* added = static_cast<const TVOKImm*>(page->GridItem(0));
    // An item added from a code line takes the category of its section. That is what later ties it
    // back to the line, while an item added through "Other" has none.
    EXPECT_EQ(added->Category, "ADULT VACCINES");
    EXPECT_EQ(added->Code, "101");
    EXPECT_EQ(added->Series, "@");
    EXPECT_FALSE(added->Contraindicated);
    CheckLine(*page, "INFLUENZA", false);
    EXPECT_EQ(Narratives(*page), (Strings{"TETANUS DIPHTHERIA"}));
    // checking again what the grid already holds adds nothing
    page->lbSectionClick(page->lbSection);
    EXPECT_EQ(Checks(*page), (Strings{"TETANUS DIPHTHERIA"}));
    // Runs the check handler again without changing any check, so a second row would mean that it
    // adds without looking at the grid.
    page->lbxSectionClickCheck(page->lbxSection, 2);
    EXPECT_EQ(page->GridCount(), 1);
}

TEST_F(VOKPagesTest, RemoveUnchecksTheLinesOfTheSelectedRowsAndSelectAllTakesEveryRow) {
    auto page = Page<TfrmImmunizations>();
    page->InitTab(ListImmunizSections, [](TVOKItemRefs&) {});
    EXPECT_FALSE(page->btnRemove->Enabled());
    for (const char* name : {"INFLUENZA", "PNEUMOCOCCAL", "TETANUS DIPHTHERIA"}) CheckLine(*page, name);
    EXPECT_TRUE(page->btnRemove->Enabled());
    // Two rows that are not neighbours: taking out row 0 moves row 2 up to 1, so a removal that
    // kept using the old numbers would miss the second one or take the wrong row.
    SelectRows(*page, {0, 2});
    page->btnRemoveClick(page->btnRemove);
    EXPECT_EQ(Narratives(*page), (Strings{"PNEUMOCOCCAL"}));
    // Removal works in both directions. A line left checked without its row would put the two
    // lists out of step.
    EXPECT_EQ(Checks(*page), (Strings{"PNEUMOCOCCAL"}));
    EXPECT_EQ(page->lstRenameMe->SelCount(), 0);
    CheckLine(*page, "INFLUENZA");
    page->btnSelectAllClick(page->btnSelectAll);
    EXPECT_EQ(page->lstRenameMe->SelCount(), 2);
    EXPECT_FALSE(page->edtComment->Enabled()) << "a comment belongs to one row";
}

// An item's code within the line's code, the line's text within the item's narrative, and an
// empty code or text that lies within nothing.
TEST_F(VOKPagesTest, AnItemMatchesALineByCategoryCodeWithinAndTextWithin) {
    TTestPage page(nullptr);
    page.Codes = {{}, {"E11^Type 2 diabetes"}};
    page.lbSection->Items()->Add("1^ENDOCRINE^ENDOCRINE");
    // An item's category is compared with the chosen section, so a section has to be selected
    // before ItemMatches can find anything.
    page.lbSection->SetItemIndex(0);
    struct Case {
        const char* Code;
        const char* Category;
        const char* Narrative;
        const char* Line;
        bool Matches;
    };
    const Case cases[] = {
        {"E11", "ENDOCRINE", "Type 2 diabetes", "E11^Type 2 diabetes", true},
        {"E11", "ENDOCRINE", "Type 2 diabetes with ketosis", "E11.65^Type 2 diabetes", true},  // near duplicates
        {"E11.65", "ENDOCRINE", "Type 2 diabetes", "E11^Type 2 diabetes", false},
        {"E11", "", "Type 2 diabetes", "E11^Type 2 diabetes", false},           // an "Other" item
        {"", "ENDOCRINE", "Type 2 diabetes", "E11^Type 2 diabetes", false},     // no code lies anywhere
        {"E11", "ENDOCRINE", "Type 2 diabetes", "E11^", false},                 // nor an empty text
        {"E11", "ENDOCRINE", "Diabetes", "E11^Type 2 diabetes", false},
    };
    // The two tests for containment run in opposite directions. "E11" lies within the line's
    // "E11.65", and the line's "Type 2 diabetes" lies within "Type 2 diabetes with ketosis", so
    // the second case matches. Turned round, "E11.65" does not lie within "E11", and the third
    // case fails.
    for (const Case& c : cases) {
        TVOKDiag item;
        item.Code = c.Code;
        item.Category = c.Category;
        item.Narrative = c.Narrative;
        EXPECT_EQ(page.ItemMatches(item, c.Line), c.Matches) << c.Code << " / " << c.Narrative << " / " << c.Line;
    }
}

TEST_F(VOKPagesTest, AnInactiveProblemCodeIsDroppedWithItsMessage) {
    struct Case {
        const char* Flags;
        const char* Message;
    };
    const Case cases[] = {
        {"#", "Diagnosis Contains Inactive Code: The diagnosis of \"Leg ulcer\" entered for this encounter contains "
              "an inactive ICD code of \"L97.9 as of the encounter date, and will be removed.\r\n\r\nPlease select "
              "another diagnosis."},
        {"$", "Diagnosis Contains Inactive Code: The diagnosis of \"Leg ulcer\" entered for this encounter contains "
              "an inactive SNOMED CT code as of the encounter date, and will be removed.\r\n\r\nPlease select another "
              "diagnosis."},
        {"#$", nullptr},  // the ICD message wins
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // Messages pile up in the fixture, so each case starts from an empty list to count only
        // its own.
        FBoxes.clear();
        TTestPage page(nullptr);
        // The flags are the fourth piece of a code line: "L97.9^Leg ulcer^^#" marks an inactive
        // ICD code and "$" an inactive SNOMED CT one.
        page.Codes = {{}, {std::string("L97.9^Leg ulcer^^") + c.Flags}};
        // The section's number 1 leads to Codes[1], and the stored item has the same code,
        // category and text as that line, so the match is found at once while the page is being
        // filled.
        page.InitTab(
            [](rtl::TStrings* Dest) { Dest->Add("1^Problem List Items^Problem List Items"); },
            [](TVOKItemRefs& Dest) {
                auto diag = std::make_unique<TVOKDiag>();
                diag->SetFromString("POV^L97.9^Problem List Items^Leg ulcer");
                Dest.push_back(std::move(diag));
            });
        // Either flag is enough to drop the item. The row, the check and the message are then
        // expected together: no row, no check and one box, or one row, a check and no box.
        const bool flagged = std::string(c.Flags).find_first_of("#$") != std::string::npos;
        EXPECT_EQ(page.GridCount(), flagged ? 0 : 1) << c.Flags;
        EXPECT_EQ(page.lbxSection->Checked(0), !flagged) << c.Flags;
        ASSERT_EQ(FBoxes.size(), flagged ? 1u : 0u) << c.Flags;
        // A null Message means that no exact text is compared. For "#$" the wording is tested
        // below, where a single box naming the ICD code shows that the two messages are not both
        // given.
        if (c.Message) {
            EXPECT_EQ(FBoxes[0], c.Message);
        }
        if (std::string(c.Flags) == "#$") {
            EXPECT_NE(FBoxes[0].find("inactive ICD code"), std::string::npos);
        }
    }
}

TEST_F(VOKPagesTest, OtherAddsAnItemWithoutCategoryAndACancelledLookupNothing) {
    auto page = Page<TfrmImmunizations>();
    page->InitTab(ListImmunizSections, [](TVOKItemRefs&) {});
    std::string caption;
    Strings offered;
    // Captures the two locals by reference, so they must be declared before it and are judged
    // after the window has closed.
    FOnOther = [&](TfrmVOKOther& D) {
        caption = D.Caption();
        for (int i = 0; i < D.cboOther->Items()->Count(); ++i) offered.push_back(Piece(D.cboOther->Items()->Strings(i), '^', 2));
        EXPECT_FALSE(D.cmdOK->Enabled());
        D.cboOther->SelectByID("104");
        // The change event is raised by hand after the selection is set in code, and the OK button
        // is expected to be enabled from then on.
        D.cboOther->OnChange(D.cboOther);
        EXPECT_TRUE(D.cmdOK->Enabled());
        D.cmdOK->Click();
        return ui::mrNone;
    };
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        // FOnOther is looked up each time a window opens, so giving it a new function further down
        // is enough for the second, cancelled run. The cast to a reference throws if another
        // window appears.
        return FOnOther(dynamic_cast<TfrmVOKOther&>(Form));
    });
    page->btnOtherClick(page->btnOther);
    EXPECT_EQ(caption, "Other Immunizations");
    EXPECT_EQ(offered, (Strings{"HEPATITIS B", "INFLUENZA", "PNEUMOCOCCAL", "TETANUS DIPHTHERIA"}));
    ASSERT_EQ(page->GridCount(), 1);
    EXPECT_EQ(page->GridItem(0)->Narrative, "HEPATITIS B");
    // Without a category the item matches no code line, as the "Other" case of ItemMatches shows,
    // so it lives in the grid alone.
    EXPECT_EQ(page->GridItem(0)->Category, "");
    EXPECT_EQ(page->GridItem(0)->Code, "104");
    FOnOther = [](TfrmVOKOther& D) {
        D.cmdCancel->Click();
        return ui::mrNone;
    };
    page->btnOtherClick(page->btnOther);
    EXPECT_EQ(page->GridCount(), 1);
}

TEST_F(VOKPagesTest, CommentsLoseLeadingQuestionMarksAndTheHealthFactorCommentIsLimited) {
    auto page = Page<TfrmPatientEd>();
    page->InitTab(ListPatientSections, [](TVOKItemRefs&) {});
    CheckLine(*page, "DIABETES EDUCATION");
    ASSERT_TRUE(page->edtComment->Enabled());
    char32_t key = U'?';
    // The key is passed by reference, and the handler swallows it by setting it to 0. The box is
    // empty here, so the question mark would have been the first character.
    page->edtCommentKeyPress(page->edtComment, key);
    EXPECT_EQ(key, 0u) << "a comment cannot begin with a question mark";
    // Text set as a whole does not pass the key handler, just as a paste does not, so the leading
    // marks have to be taken off when the box is left.
    page->edtComment->SetText("??pasted text");
    page->edtCommentExit(page->edtComment);
    EXPECT_EQ(page->GridItem(0)->Comment(), "pasted text");
    page->edtComment->SetText("ok?");
    // With the caret after "ok?" the typed mark would not come first, so the key has to come
    // through unchanged.
    page->edtComment->SetSelStart(3);
    key = U'?';
    page->edtCommentKeyPress(page->edtComment, key);
    EXPECT_EQ(key, U'?');
    bool allow = true;
    // No exit event is raised this time. The comment reaches the item through AllowTabChange
    // alone, or it would be lost when the user changes pages.
    page->AllowTabChange(allow);  // leaving the page keeps the comment too
    EXPECT_TRUE(allow);
    EXPECT_EQ(page->GridItem(0)->Comment(), "ok?");
    // Zero means no limit, so the limit of 245 below belongs to the health factors page and not to
    // the shared base.
    EXPECT_EQ(page->edtComment->MaxLength(), 0);

    auto factors = Page<TfrmHealthFactors>();
    EXPECT_EQ(factors->edtComment->MaxLength(), 245);
}

TEST_F(VOKPagesTest, SelectedImmunizationsShareTheSeriesReactionAndContraindication) {
    auto page = Page<TfrmImmunizations>();
    page->InitTab(ListImmunizSections, [](TVOKItemRefs&) {});
    CheckLine(*page, "INFLUENZA");
    CheckLine(*page, "PNEUMOCOCCAL");
    EXPECT_TRUE(page->cboImmSeries->Enabled());
    // Written straight into the items, behind the page's back, so the controls know nothing of
    // these values until SelectRows refreshes them.
    auto* first = static_cast<TVOKImm*>(page->GridItem(0));
    auto* second = static_cast<TVOKImm*>(page->GridItem(1));
    first->Series = "P";
    second->Series = "C";
    second->Contraindicated = true;
    SelectRows(*page, {0, 1});
    // Differing values show as blank, and a mixed flag as grayed, so that the controls do not
    // claim one row's value for both.
    EXPECT_EQ(page->cboImmSeries->Text(), "") << "the two series differ";
    EXPECT_EQ(page->ckbContra->State(), ui::cbGrayed);
    page->cboImmSeries->SelectByID("B");
    // The chosen series is written to each selected item, replacing the "P" and the "C" alike, and
    // the row text is rebuilt from the item.
    page->cboImmSeriesChange(page->cboImmSeries);
    EXPECT_EQ(first->Series, "B");
    EXPECT_EQ(second->Series, "B");
    EXPECT_EQ(page->lstRenameMe->Get(0), "BOOSTER^^^INFLUENZA") << "the row shows the item";
    // Setting the state is enough to reach the items, with no handler called by hand as for the
    // series.
    page->ckbContra->SetState(ui::cbChecked);  // the user's click from grayed
    EXPECT_TRUE(first->Contraindicated);
    EXPECT_TRUE(second->Contraindicated);
    // Selecting the same rows again reads the values back from the items. Now that they agree, the
    // controls show them instead of blank and grayed.
    SelectRows(*page, {0, 1});
    EXPECT_EQ(page->cboImmSeries->ItemID(), "B");
    EXPECT_EQ(page->ckbContra->State(), ui::cbChecked);
    SelectRows(*page, {});
    EXPECT_FALSE(page->cboImmSeries->Enabled());
    EXPECT_FALSE(page->ckbContra->Enabled());
    EXPECT_EQ(page->cboImmSeries->Text(), "");
}

TEST_F(VOKPagesTest, TheContraindicationLabelCarriesTheFocusRectangle) {
    auto page = Page<TfrmImmunizations>();
    const ui::TRect rect = page->ContraFocusRect();
    // The rectangle is in the paint box's own coordinates, so the box's position is taken off the
    // label's. With the label at 120, the box at 100 and a width of 60, it runs from 18 to 82, two
    // pixels beyond the text on each side.
    EXPECT_EQ(rect.Left, page->lblContra->Left() - page->pbxContra->Left() - 2);
    EXPECT_EQ(rect.Width(), page->lblContra->Width() + 4);
    EXPECT_EQ(rect.Top, page->lblContra->Top() - page->pbxContra->Top() - 1);
    EXPECT_EQ(rect.Bottom, page->lblContra->Top() - page->pbxContra->Top() + page->lblContra->Height());
    // The rectangle can be worked out at any time, but it is not shown while the check box is
    // without the focus.
    EXPECT_FALSE(page->ShowsContraFocus());
}

TEST_F(VOKPagesTest, SelectedExamsShareAResultAndAReadingThatIsNoNumberIsZero) {
    auto exams = Page<TfrmExams>();
    exams->InitTab(ListExamsSections, [](TVOKItemRefs&) {});
    CheckLine(*exams, "DIABETIC FOOT EXAM");
    CheckLine(*exams, "DIABETIC EYE EXAM");
    exams->btnSelectAllClick(exams->btnSelectAll);
    // Found by its component name, and the assertion stops the test before a missing control would
    // be used.
    auto* results = dynamic_cast<TQBComboBox*>(exams->FindComponent("cboExamResults"));
    ASSERT_NE(results, nullptr);
    results->SelectByID("A");
    results->OnChange(results);
    // The single change has to reach both selected rows, not just the one with the focus.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(static_cast<TVOKExams*>(exams->GridItem(i))->Results(), "A");

    auto skin = Page<TfrmSkinTests>();
    skin->InitTab(ListSkinSections, [](TVOKItemRefs&) {});
    CheckLine(*skin, "PPD");
    skin->EdtReading->SetText("12");
    EXPECT_EQ(static_cast<TVOKSkin*>(skin->GridItem(0))->Reading, 12);
    // Text that cannot be read as a number replaces the earlier 12 with 0, so the old reading does
    // not linger behind an invalid entry.
    skin->EdtReading->SetText("abc");
    EXPECT_EQ(static_cast<TVOKSkin*>(skin->GridItem(0))->Reading, 0);
    EXPECT_EQ(skin->UpDnReading->Max(), 40);
}

TEST_F(VOKPagesTest, TheSectionListTellsAScreenReaderHowManyCodesCame) {
    auto page = Page<TfrmHealthFactors>();
    page->InitTab(ListHealthSections, [](TVOKItemRefs&) {});
    ASSERT_NE(page->amgrMain, nullptr);
    TQZ508ComponentManager* manager = page->amgrMain->ComponentManager(page->lbSection);
    ASSERT_NE(manager, nullptr);
    // Asking for the state also uses it up: the second call returns nothing, so a screen reader
    // does not repeat the count each time it comes back to the list.
    EXPECT_EQ(manager->GetState(page->lbSection), "Health Factors section populated with 2 items");
    EXPECT_EQ(manager->GetState(page->lbSection), "") << "told once";
    // The instructions depend on the focused item, so one is given the focus before they are asked
    // for.
    page->lbSection->SetFocusIndex(0);
    EXPECT_EQ(manager->GetItemInstructions(page->lbSection), "Press space bar to populate Health Factors section");
}

}  // namespace zelt::test
