// The health-factor lookup over the demo clinics' factors (the list and the category tree that
// follow each other), and screenshots of the visit type page and the lookup.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "VOKDialogFixture.h"
#include "accessibility/QZ508ImageListLabeler.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "encounter/fHFSearch.h"
#include "encounter/fVisitType.h"
#include "encounter/rVOK.h"
#include "foundation/QZUtils.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

using Strings = std::vector<std::string>;

// Opens the lookup on a record of its own. The dialog finds the record through the global
// uEncVOKData, which the fixture points at FRecord and has to clear again.
class HFSearchTest : public VOKDialogTest {
protected:
    HFSearchTest() { MakeRecord(FRecord); }
    // The body runs before the members are destroyed, so the global is null before FRecord goes
    // and does not point into a dead object.
    ~HFSearchTest() override { uEncVOKData = nullptr; }
    // The clinic and the global are set before the form is created, since the list and the tree it
    // comes up with depend on the clinic. The caller owns the form.
    std::unique_ptr<TfrmHFSearch> Open(int Location) {
        FRecord.FEncLocation = Location;
        uEncVOKData = &FRecord;
        return rtl::CreateUnique<TfrmHFSearch>(nullptr);
    }
    // Writes the tree as text, one entry for each node with two blanks for each level, so that
    // order and nesting are compared in one expectation.
    static Strings Tree(const TfrmHFSearch& D) {
        Strings nodes;
        for (ui::TTreeNode* node = D.tvSearch->Items()->GetFirstNode(); node; node = node->GetNext())
            nodes.push_back(std::string(static_cast<size_t>(node->Level()) * 2, ' ') + node->Text());
        return nodes;
    }
    // Returns the first node with exactly this text, or null. The tests follow the result
    // directly, so the text has to be one that the clinic's tree holds.
    static ui::TTreeNode* Node(const TfrmHFSearch& D, const std::string& Text) {
        for (ui::TTreeNode* node = D.tvSearch->Items()->GetFirstNode(); node; node = node->GetNext())
            if (node->Text() == Text) return node;
        return nullptr;
    }
    TVOKData FRecord;
};

}  // namespace

TEST_F(HFSearchTest, FactorsStandUnderTheirCategoriesAndExcludedCategoriesAreLeftOut) {
    auto all = Open(21);
    Strings combo;
    for (int i = 0; i < all->cbxSearch->Items()->Count(); ++i) combo.push_back(all->cbxSearch->Items()->Strings(i));
    // in the host's order (by name), each factor under its category
    EXPECT_EQ(combo, (Strings{"401^CURRENT SMOKER", "411^MODERATE DRINKER", "402^NEVER SMOKED", "412^NON-DRINKER"}));
    EXPECT_EQ(Tree(*all), (Strings{"ALCOHOL USE", "  MODERATE DRINKER", "  NON-DRINKER", "TOBACCO USE", "  CURRENT SMOKER",
                                   "  NEVER SMOKED"}));
    ui::TTreeNode* tobacco = Node(*all, "TOBACCO USE");
    // Pictures belong to the categories: a closed one has the closed image, and opening it changes
    // both the normal and the selected image. A factor has -1, no picture.
    EXPECT_EQ(tobacco->ImageIndex(), HF_CLOSED_IMAGE);
    EXPECT_EQ(Node(*all, "CURRENT SMOKER")->ImageIndex(), -1);
    tobacco->Expand(false);
    EXPECT_EQ(tobacco->ImageIndex(), HF_OPEN_IMAGE);
    EXPECT_EQ(tobacco->SelectedIndex(), HF_OPEN_IMAGE);
    tobacco->Collapse(false);
    EXPECT_EQ(tobacco->ImageIndex(), HF_CLOSED_IMAGE);
    // the pictures are spoken through the shared labels
    ASSERT_NE(all->imgLblHF->RemoteLabeler(), nullptr);
    EXPECT_EQ(all->imgLblHF->Components()->Count(), 1);

    auto mental = Open(25);  // does not record alcohol use
    EXPECT_EQ(Tree(*mental), (Strings{"TOBACCO USE", "  CURRENT SMOKER", "  NEVER SMOKED"}));
    // Of the four factors the two about alcohol use go with their category, so two are left. The
    // exclusion has to act on the list as well as on the tree.
    EXPECT_EQ(mental->cbxSearch->Items()->Count(), 2);
}

TEST_F(HFSearchTest, TheListAndTheTreeFollowEachOther) {
    auto D = Open(21);
    EXPECT_FALSE(D->btnOK->Enabled());
    D->cbxSearch->SelectByID("402");
    // Choosing by code is followed by the change handler, called by hand as a user's choice would
    // call it. The tree, the category line and the OK button are all updated from there.
    D->cbxSearchChange(D->cbxSearch);
    EXPECT_EQ(D->tvSearch->Selected(), Node(*D, "NEVER SMOKED"));
    EXPECT_EQ(D->lblCat->Caption(), "Category: TOBACCO USE");
    EXPECT_EQ(D->cbxSearch->Caption(), "Category: TOBACCO USE");
    EXPECT_TRUE(D->btnOK->Enabled());
    EXPECT_TRUE(Node(*D, "TOBACCO USE")->Expanded());
    // a factor of another category closes the tree first
    D->cbxSearch->SelectByID("411");
    D->cbxSearchChange(D->cbxSearch);
    EXPECT_FALSE(Node(*D, "TOBACCO USE")->Expanded());
    EXPECT_TRUE(Node(*D, "ALCOHOL USE")->Expanded());
    EXPECT_EQ(D->lblCat->Caption(), "Category: ALCOHOL USE");
    // a category chosen in the tree is no factor
    D->tvSearch->SetSelected(Node(*D, "TOBACCO USE"));
    // Selecting in the tree works back on the list: a category has no entry there, so the list
    // loses its selection and OK is disabled; a factor selects its own entry and enables OK again.
    EXPECT_EQ(D->cbxSearch->ItemIndex(), -1);
    EXPECT_FALSE(D->btnOK->Enabled());
    EXPECT_EQ(D->lblCat->Caption(), "Category: TOBACCO USE");
    D->tvSearch->SetSelected(Node(*D, "NON-DRINKER"));
    EXPECT_EQ(D->cbxSearch->ItemID(), "412");
    EXPECT_TRUE(D->btnOK->Enabled());
}

TEST_F(HFSearchTest, TheLookupAnswersTheChosenFactorOrNothing) {
    FRecord.FEncLocation = 21;
    uEncVOKData = &FRecord;
    for (const bool choose : {true, false}) {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& D = dynamic_cast<TfrmHFSearch&>(Form);
            EXPECT_EQ(D.Caption(), "Other Health Factors");
            if (!choose) {
                D.btnCancel->Click();
                return ui::mrNone;
            }
            // The first node is "ALCOHOL USE" and its first child "MODERATE DRINKER", which is why
            // the chosen answer begins with 411.
            D.tvSearch->SetSelected(D.tvSearch->Items()->GetFirstNode()->getFirstChild());
            D.btnOK->Click();
            return ui::mrNone;
        });
        // The text put in beforehand shows that a cancelled lookup empties the caller's string and
        // does not just leave it alone.
        std::string code = "left over";
        HFLookup(code);
        EXPECT_EQ(code, choose ? "411^MODERATE DRINKER" : "");
    }
}

TEST_F(HFSearchTest, ScreenshotsOfTheVisitTypePageAndTheLookup) {
    // the offscreen and the X display runs go at once: each writes files of its own
    const char* platform = std::getenv("ZELT_UI_TEST_PLATFORM");
    // The platform's name becomes part of the file name: "offscreen" gives
    // encounter-visit-type-offscreen.png. Unset or empty, the name has no suffix.
    const std::string on = platform && *platform ? std::string("-") + platform : std::string();
    const std::string page = (std::filesystem::current_path() / ("encounter-visit-type" + on + ".png")).string();
    const std::string lookup = (std::filesystem::current_path() / ("encounter-hf-lookup" + on + ".png")).string();
    // A picture of an earlier run would satisfy the size check at the end, so both files are
    // removed first. If one is then not written, file_size throws and the test fails.
    std::filesystem::remove(page);
    std::filesystem::remove(lookup);
    Run(FRecord, false, [&](TfrmEncounterFrame& D, int) {
        EXPECT_TRUE(ui::test::SaveScreenshot(&D, page));
        D.CurrentPage()->btnCancel->Click();
        return ui::mrNone;
    });
    uEncVOKData = &FRecord;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& D = dynamic_cast<TfrmHFSearch&>(Form);
        D.cbxSearch->SelectByID("402");
        D.cbxSearchChange(D.cbxSearch);
        EXPECT_TRUE(ui::test::SaveScreenshot(&D, lookup));
        D.btnCancel->Click();
        return ui::mrNone;
    });
    std::string code;
    HFLookup(code);
    EXPECT_GT(std::filesystem::file_size(page), 2000u);
    EXPECT_GT(std::filesystem::file_size(lookup), 2000u);
}

}  // namespace zelt::test
