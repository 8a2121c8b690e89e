// The tree grid frame: lookup lines loaded as a tree, parent links that name no node, finding a
// term, the detail area's rows and the row tooltips.
#include "controls/mTreeGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/QBFn.h"
#include "platform/ui/Forms.h"

using namespace zelt;

namespace {

// Form is the owner handed to Frame, so the unique_ptr to the form is the one owning handle here
// and Frame is a plain pointer into it. The client size matters to the layout and tooltip tests,
// which measure against the frame's aligned area.
struct TTreeGridFixture {
    std::unique_ptr<ui::TForm> Form = rtl::CreateUnique<ui::TForm>(nullptr);
    TTreeGridFrame* Frame = nullptr;
    TTreeGridFixture() {
        Form->SetClientSize(426, 400);
        Frame = rtl::Create<TTreeGridFrame>(Form.get());
        Frame->SetParent(Form.get());
        Frame->SetAlign(ui::alClient);
    }
    // The string list is a local that is gone when Load returns, so every later check on a node,
    // its ResultLine included, relies on the frame having kept its own copy of the text.
    void Load(const std::vector<std::string>& Lines) {
        rtl::TStringList result;
        for (const auto& line : Lines) result.Add(line);
        Frame->SetColumnTreeModel(&result);
    }
    // Follows GetNext through the whole tree, parents before their children, and puts one dot per
    // level before the text, so ".Type 2 diabetes" is a child of the entry without a dot above it.
    std::vector<std::string> Walk() const {
        std::vector<std::string> out;
        for (ui::TTreeNode* n = Frame->tv->Items()->GetFirstNode(); n; n = n->GetNext())
            out.push_back(std::string(static_cast<size_t>(n->Level()), '.') + n->Text());
        return out;
    }
};

// VUID^term^target code^IEN^code system^code^unused^target system^parent
const std::vector<std::string> kResult = {
    "V1^Diabetes mellitus^E11.9^77^SNOMED CT^44054006^x^ICD-10-CM^",
    "V2^Type 2 diabetes^E11.8^78^SNOMED CT^44054007^x^ICD-10-CM^1",
    "V3^Asthma^J45^90^SNOMED CT^195967001^^ICD-10-CM^",
    "V4^Acute diabetic foot^E11.6^79^SNOMED CT^1111^^ICD-10-CM^1",
};

}  // namespace

TEST(TreeGridFrame, LinesBecomeSortedNodesWithTheirFields) {
    TTreeGridFixture f;
    f.Load(kResult);
    // Parent numbers count nodes in load order, not in sorted order. The fourth line's parent 1 is
    // Diabetes mellitus, the first node added, although Asthma stands first in the finished tree.
    EXPECT_EQ(f.Walk(), (std::vector<std::string>{"Asthma", "Diabetes mellitus",
                                                  ".Acute diabetic foot", ".Type 2 diabetes"}));
    auto* node = f.Frame->FindNode("type 2 diabetes");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->VUID, "V2");
    EXPECT_EQ(node->CodeDescription, "Type 2 diabetes");
    EXPECT_EQ(node->TargetCode, "E11.8");
    EXPECT_EQ(node->CodeIEN, "78");
    // Both IEN fields are filled from the same fourth piece.
    EXPECT_EQ(node->TargetCodeIEN, "78");
    EXPECT_EQ(node->CodeSys, "SNOMED CT");
    EXPECT_EQ(node->Code, "44054007");
    EXPECT_EQ(node->TargetCodeSys, "ICD-10-CM");
    // The ninth piece counts from 1 and ParentIndex from 0, so "1" is kept as "0". An empty piece
    // stays empty and does not become "-1", as the Asthma check below shows.
    EXPECT_EQ(node->ParentIndex, "0");
    EXPECT_EQ(node->ResultLine, kResult[1]);
    EXPECT_EQ(f.Frame->FindNode("asthma")->ParentIndex, "");
}

TEST(TreeGridFrame, ParentLinksThatNameNoNodeGoToTheTopLevel) {
    struct Case {
        const char* Parent;
        bool Top;
    };
    // Alpha is the one node present when Beta is added, so "1" is the one link that holds. "2"
    // would be Beta itself, and "0" would turn into index -1.
    const Case cases[] = {
        {"1", false}, {"2", true},    // only one node was added before
        {"0", true},  {"-3", true},   // no node before the first
        {"99", true}, {"abc", true},  // out of range, not a number
        {"", true},
    };
    for (const auto& c : cases) {
        // A new frame for each case keeps nodes of the previous case from becoming possible
        // parents.
        TTreeGridFixture f;
        f.Load({"A^Alpha^^^^^^^", std::string("B^Beta^^^^^^^") + c.Parent});
        ui::TTreeNode* beta = f.Frame->FindNode("Beta");
        ASSERT_NE(beta, nullptr) << c.Parent;
        EXPECT_EQ(beta->Parent() == nullptr, c.Top) << "parent " << c.Parent;
    }
}

TEST(TreeGridFrame, LinesWithoutATermAreSkippedAndNotCounted) {
    TTreeGridFixture f;
    // The X line has an empty term. Gamma's parent 2 must therefore mean Beta; if the skipped line
    // were counted, 2 would point at the place of X.
    f.Load({"A^Alpha^^^^^^^", "X^^^^^^^^", "B^Beta^^^^^^^", "C^Gamma^^^^^^^2"});
    EXPECT_EQ(f.Walk(), (std::vector<std::string>{"Alpha", "Beta", ".Gamma"}));
    EXPECT_EQ(f.Frame->tv->Items()->Count(), 3);
}

TEST(TreeGridFrame, FindNodeIgnoresCaseAndTheStarredTail) {
    TTreeGridFixture f;
    f.Load({"A^HYPERTENSION^^^^^^^", "B^Gout * see also arthritis^^^^^^^", "C^Gouty^^^^^^^"});
    // A find also selects the node it returns, which the next check and the SelectedNode check
    // after "gout" depend on.
    EXPECT_EQ(f.Frame->FindNode("hypertension")->VUID, "A");
    EXPECT_EQ(f.Frame->tv->Selected(), f.Frame->FindNode("hypertension"));
    EXPECT_EQ(f.Frame->FindNode("gout")->VUID, "B");
    EXPECT_EQ(f.Frame->SelectedNode()->VUID, "B");
    // The tail from the star on is dropped from the node's text and not from the term asked for,
    // so "Gout *" matches nothing. The rest must match as a whole: "gou" finds neither Gout nor
    // Gouty.
    EXPECT_EQ(f.Frame->FindNode("Gout *"), nullptr);
    EXPECT_EQ(f.Frame->FindNode("gou"), nullptr);
}

TEST(TreeGridFrame, AnEmptyResultClearsTheFrame) {
    TTreeGridFixture f;
    f.Frame->SetShowDescription(true);
    f.Load(kResult);
    // A null model is accepted as an empty result. It also switches ShowDescription back off, so a
    // caller has to set it again before the next load.
    f.Frame->SetColumnTreeModel(nullptr);
    EXPECT_EQ(f.Frame->tv->Items()->Count(), 0);
    EXPECT_FALSE(f.Frame->ShowDescription());
    EXPECT_EQ(f.Frame->SelectedNode(), nullptr);
    f.Load(kResult);
    // A list that exists but holds no lines takes the tree down to zero nodes just as null does.
    f.Load({});
    EXPECT_EQ(f.Frame->tv->Items()->Count(), 0);
}

TEST(TreeGridFrame, SelectingFillsTheDetailRows) {
    TTreeGridFixture f;
    f.Frame->SetShowDescription(true);
    f.Frame->SetShowCode(true);
    f.Frame->SetShowTargetCode(true);
    f.Load(kResult);
    // Selecting through the frame and selecting in the tree itself must both fill the memos; the
    // second way is used further down. Titles are the code system's name, a colon and two spaces.
    f.Frame->SetSelectedNode(f.Frame->FindNode("Asthma"));
    EXPECT_EQ(f.Frame->mmoDesc->Text(), "Asthma");
    EXPECT_EQ(f.Frame->CodeTitle(), "SNOMED CT:  ");
    EXPECT_EQ(f.Frame->mmoCode->Text(), "195967001");
    EXPECT_EQ(f.Frame->TargetTitle(), "ICD-10-CM:  ");
    EXPECT_EQ(f.Frame->mmoTargetCode->Text(), "J45");
    f.Frame->tv->SetSelected(f.Frame->FindNode("Diabetes mellitus"));  // the user's choice
    EXPECT_EQ(f.Frame->mmoTargetCode->Text(), "E11.9");
    f.Frame->SetSelectedNode(nullptr);
    EXPECT_EQ(f.Frame->mmoDesc->Text(), "");
    EXPECT_EQ(f.Frame->mmoCode->Text(), "");
}

TEST(TreeGridFrame, HiddenRowsTakeOnePixelEach) {
    TTreeGridFixture f;
    // Three hidden rows at one pixel each and one pixel more make 4. Showing the code row replaces
    // its pixel by the text height h, which gives the h + 3 expected next.
    EXPECT_EQ(f.Frame->pnlHint->Height(), 4);
    f.Frame->SetShowCode(true);
    const int h = TextHeightByFont(f.Frame->Font(), "");
    EXPECT_EQ(f.Frame->pnlHint->Height(), 1 + 1 + h + 1);
    EXPECT_EQ(f.Frame->pnlCode->Top(), 2);
    EXPECT_EQ(f.Frame->pnlTarget->Top(), 2 + h + 1);
    // the detail area sits on the separator space at the bottom of the frame
    EXPECT_EQ(f.Frame->pnlSpace->Top() + f.Frame->pnlSpace->Height(), f.Frame->ClientHeight());
    EXPECT_EQ(f.Frame->pnlHint->Top() + f.Frame->pnlHint->Height(), f.Frame->pnlSpace->Top());
    // Both setters have to lay the frame out themselves, since nothing else is called before the
    // positions are read. The detail area must still end exactly where the separator space begins.
    f.Frame->SetSeparatorSpace(12);
    f.Frame->SetShowDescription(true);
    EXPECT_EQ(f.Frame->pnlSpace->Top(), f.Frame->ClientHeight() - 12);
    EXPECT_EQ(f.Frame->pnlHint->Top() + f.Frame->pnlHint->Height(), f.Frame->pnlSpace->Top());
}

TEST(TreeGridFrame, AWrappedDescriptionGrowsItsRow) {
    TTreeGridFixture f;
    f.Frame->SetShowDescription(true);
    f.Frame->SetVertPanelSpace(2);
    f.Frame->SetDescTitle("Description");
    f.Frame->SetHorizPanelSpace(6);
    std::string text;
    for (int i = 0; i < 40; ++i) text += "word ";
    f.Frame->mmoDesc->SetText(text);
    ui::TCanvas canvas;
    // The wrapping measures with the canvas font, so it must be the memo's own font or the count
    // of lines could differ from the frame's.
    canvas.Font()->Assign(f.Frame->mmoDesc->Font());
    // The value is the 2 already set, so the setter has to lay out even when nothing changes.
    f.Frame->SetVertPanelSpace(2);  // lay out again with the text in the memo
    auto lines = WrapTextByPixels(f.Frame->mmoDesc->Text(), f.Frame->mmoDesc->Width(), &canvas,
                             PreSeparatorChars, PostSeparatorChars);
    const int n = lines->Count();
    // With a single line the gap term (n - 1) * 2 is zero and the checks below would not show
    // whether gaps are counted.
    ASSERT_GT(n, 1);
    const int h = TextHeightByFont(f.Frame->Font(), f.Frame->mmoDesc->Text());
    // The vertical space lies between wrapped lines and not after the last. Three lines of 13
    // pixels give 39 + 4 = 43 for the row and 46 for the whole area.
    EXPECT_EQ(f.Frame->pnlDesc->Height(), n * h + (n - 1) * 2);
    EXPECT_EQ(f.Frame->pnlHint->Height(), n * h + (n - 1) * 2 + 1 + 1 + 1);
    // The label column is as wide as the title plus the horizontal space, and the code row takes
    // the same width so that the columns line up.
    const int labelWidth = TextWidthByFont(f.Frame->Font(), "Description") + 6;
    EXPECT_EQ(f.Frame->pnlDescText->Width(), labelWidth);
    EXPECT_EQ(f.Frame->pnlCodeSys->Width(), labelWidth);
}

TEST(TreeGridFrame, TooltipsShowTheRowUnderTheCursor) {
    TTreeGridFixture f;
    f.Load(kResult);
    f.Form->Show();
    ui::TTreeView* tv = f.Frame->tv;
    std::vector<ui::UINT> passedOn;
    // The tree's present procedure is captured here, before WindowProc is replaced below. In the
    // other order def would lead back into TreeViewWndProc, and a message passed on would go round
    // without end.
    f.Frame->SetDefTreeViewWndProc([&, def = tv->WindowProc](ui::TMessage& Message) {
        passedOn.push_back(Message.Msg);
        def(Message);
    });
    tv->WindowProc = [&](ui::TMessage& Message) { f.Frame->TreeViewWndProc(Message); };
    ui::TTreeNode* asthma = f.Frame->FindNode("Asthma");
    ui::TRect r = asthma->DisplayRect(true);
    ui::TToolTipText tip;
    // Two pixels inside the text's rectangle, in screen coordinates, so the frame has to convert
    // the point back to find the node.
    tip.Cursor = tv->ClientToScreen(ui::TPoint{r.Left + 2, r.Top + 2});
    tip.Margins = ui::Rect(3, 1, 3, 1);
    EXPECT_EQ(tv->Perform(ui::WM_NOTIFY, 0, reinterpret_cast<ui::LPARAM>(&tip)), 1);
    EXPECT_EQ(tip.Text, "Asthma");
    EXPECT_EQ(f.Frame->HintText(), "Asthma");
    EXPECT_EQ(tip.MaxWidth, 250);
    ASSERT_TRUE(tip.Moved);
    // The tip is moved up and left by its own margins, 3 and 1, so that its text lies exactly over
    // the node's text. A node scrolled out to the left is clamped to the tree's edge.
    ui::TPoint corner = tv->ClientToScreen(ui::TPoint{std::max(r.Left, 0), r.Top});
    EXPECT_EQ(tip.Position.X, corner.X - 3);
    EXPECT_EQ(tip.Position.Y, corner.Y - 1);
    ui::TToolTipText below;
    // Four rows do not reach the bottom of the tree, so no node lies here. The answer is then 0
    // and the request keeps its empty text and its width of 100.
    below.Cursor = tv->ClientToScreen(ui::TPoint{5, tv->ClientHeight() - 2});
    below.MaxWidth = 100;
    EXPECT_EQ(tv->Perform(ui::WM_NOTIFY, 0, reinterpret_cast<ui::LPARAM>(&below)), 0);
    EXPECT_EQ(below.Text, "");
    EXPECT_EQ(below.MaxWidth, 100);
    // other messages reach the tree's own procedure; notifications do not
    tv->Perform(ui::WM_VSCROLL, ui::SB_LINEDOWN, 0);
    EXPECT_EQ(passedOn, (std::vector<ui::UINT>{ui::WM_VSCROLL}));
}
