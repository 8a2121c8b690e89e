// The tree view: building and walking nodes, expansion and selection with their events, scroll
// positions, sorting, deletion, and the user's clicks, keys and drags.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

namespace {

using TLog = std::vector<std::string>;

// A null node gives "(none)", so the tests can compare "nothing selected" as plain text, in the
// event log and in the tables of wanted selections.
std::string NameOf(const TTreeNode* Node) {
    return Node ? Node->Text() : "(none)";
}

// A tree of two top nodes: "A" with children "A1" (child "A1a") and "A2"; "B" with child "B1".
struct TTreeFixture {
    std::unique_ptr<TForm> Form = rtl::CreateUnique<TForm>(nullptr);
    TTreeView* Tree = nullptr;
    // These nodes belong to the tree. After a test deletes a node, its pointer and those of the
    // nodes below it must not be used again: deleting A1 also ends A1a.
    TTreeNode *A, *A1, *A1a, *A2, *B, *B1;
    TLog Log;
    TTreeFixture() {
        Form->SetClientSize(300, 300);
        Tree = rtl::Create<TTreeView>(Form.get());
        Tree->SetParent(Form.get());
        Tree->SetBounds(0, 0, 200, 200);
        TTreeNodes* n = Tree->Items();
        A = n->Add(nullptr, "A");
        A1 = n->AddChild(A, "A1");
        A1a = n->AddChild(A1, "A1a");
        A2 = n->AddChild(A, "A2");
        // The first argument of Add is a node on the wanted level, not a parent, so B becomes a
        // top node beside A. AddChild takes the parent itself.
        B = n->Add(A, "B");
        B1 = n->AddChild(B, "B1");
        // The handlers are set after the nodes are built, so nothing raised while building reaches
        // Log. They keep the fixture's address, so a fixture has to stay where it was constructed.
        Tree->OnChange = [this](TObject*, TTreeNode* N) { Log.push_back("change " + NameOf(N)); };
        Tree->OnExpanded = [this](TObject*, TTreeNode* N) {
            Log.push_back("expanded " + NameOf(N));
        };
        Tree->OnCollapsed = [this](TObject*, TTreeNode* N) {
            Log.push_back("collapsed " + NameOf(N));
        };
        Form->Show();
    }
    // The texts of the rows from top to bottom. Children of a collapsed node are not among them,
    // so a new fixture gives "A", "B" although it holds six nodes.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (TTreeNode* node : Tree->VisibleNodes()) out.push_back(node->Text());
        return out;
    }
    // A point 3 pixels inside the left edge of the node's text, at half the height of its row. It
    // holds only for the present layout: expanding, scrolling or adding pictures moves the text,
    // so ask again after such a change.
    TPoint TextPoint(TTreeNode* Node) const {
        TRect r = Node->DisplayRect(true);
        return {r.Left + 3, (r.Top + r.Bottom) / 2};
    }
};

}  // namespace

TEST(TreeView, NodesAreWalkedInAbsoluteOrder) {
    TTreeFixture f;
    TTreeNodes* n = f.Tree->Items();
    ASSERT_EQ(n->Count(), 6);
    std::vector<std::string> order;
    // Absolute order is depth first, each node before its children: A 0, A1 1, A1a 2, A2 3, B 4,
    // B1 5.
    for (int i = 0; i < n->Count(); ++i) order.push_back(n->Item(i)->Text());
    EXPECT_EQ(order, (std::vector<std::string>{"A", "A1", "A1a", "A2", "B", "B1"}));
    EXPECT_EQ(f.A2->AbsoluteIndex(), 3);
    EXPECT_EQ(f.A1a->Level(), 2);
    // Index counts among siblings and AbsoluteIndex through the whole tree: A2 is 1 under A but 3
    // overall.
    EXPECT_EQ(f.A2->Index(), 1);
    // GetPrev and GetNext cross levels. Before A2 comes A1a, the last node below A1, and not its
    // sibling A1.
    EXPECT_EQ(f.A2->GetPrev(), f.A1a);
    EXPECT_EQ(f.A1a->GetNext(), f.A2);
    EXPECT_EQ(f.B1->GetNext(), nullptr);
    EXPECT_EQ(f.A->getNextSibling(), f.B);
    EXPECT_EQ(f.A1->getPrevSibling(), nullptr);
    EXPECT_TRUE(f.A1a->HasAsParent(f.A));
    EXPECT_FALSE(f.B1->HasAsParent(f.A));
    // Six nodes give the indexes 0 to 5, so 6 is the first one refused, by an exception and not by
    // a null result.
    EXPECT_THROW(n->Item(6), rtl::EListError);
    EXPECT_EQ(n->GetNode(f.B1->ItemId()), f.B1);
    EXPECT_NE(f.A->ItemId(), f.B->ItemId());
}

TEST(TreeView, AttachModesPlaceNodes) {
    TTreeFixture f;
    TTreeNodes* n = f.Tree->Items();
    // B tells only which level is meant: "first" goes ahead of all of B's siblings, so before A.
    // Insert in the next line uses B as the exact place and lands directly in front of it.
    n->AddFirst(f.B, "first");
    n->Insert(f.B, "before B");
    n->AddChildFirst(f.A, "A0");
    std::vector<std::string> top;
    for (TTreeNode* t = n->GetFirstNode(); t; t = t->getNextSibling()) top.push_back(t->Text());
    EXPECT_EQ(top, (std::vector<std::string>{"first", "A", "before B", "B"}));
    EXPECT_EQ(f.A->getFirstChild()->Text(), "A0");
    // The node itself moves, so the pointer A2 stays valid. naAddChild appends, which puts it
    // after B1 as the last child.
    f.A2->MoveTo(f.B, naAddChild);
    EXPECT_EQ(f.A2->Parent(), f.B);
    EXPECT_EQ(f.B->GetLastChild(), f.A2);
}

TEST(TreeView, ExpandingShowsChildrenAndAsksFirst) {
    TTreeFixture f;
    EXPECT_EQ(f.Rows(), (std::vector<std::string>{"A", "B"}));
    // False opens this one level. A1 stays closed, so A1a is not yet a row.
    f.A->Expand(false);
    EXPECT_EQ(f.Rows(), (std::vector<std::string>{"A", "A1", "A2", "B"}));
    // The answer goes back through the reference Allow. B is refused, the other nodes may open.
    f.Tree->OnExpanding = [](TObject*, TTreeNode* N, bool& Allow) { Allow = N->Text() != "B"; };
    f.B->SetExpanded(true);
    EXPECT_FALSE(f.B->Expanded());
    f.A1a->SetExpanded(true);  // no children: nothing to expand
    EXPECT_FALSE(f.A1a->Expanded());
    f.A->Collapse(true);
    // The refused B and the childless A1a left nothing in the log: OnExpanded tells of nodes that
    // did open. A1 was closed already, so the recursive collapse tells of A alone.
    EXPECT_EQ(f.Log, (TLog{"expanded A", "collapsed A"}));
    f.Tree->FullExpand();
    EXPECT_TRUE(f.A1->Expanded());
    EXPECT_FALSE(f.B->Expanded());  // still refused
}

TEST(TreeView, SelectingExpandsTheParentsAndCollapsingMovesTheSelectionUp) {
    TTreeFixture f;
    // A1a lies two levels down in a closed tree, so both A and A1 have to open before it can be a
    // row.
    f.Tree->SetSelected(f.A1a);
    EXPECT_TRUE(f.A->Expanded());
    EXPECT_TRUE(f.A1->Expanded());
    EXPECT_TRUE(f.A1a->Selected());
    f.A->SetExpanded(false);
    EXPECT_EQ(f.Tree->Selected(), f.A);
    // The order counts. Parents open from the outside in before the selection changes, and on
    // collapsing the selection has already moved to A when "collapsed A" is told, so a handler
    // does not find a hidden node selected.
    EXPECT_EQ(f.Log, (TLog{"expanded A", "expanded A1", "change A1a", "change A", "collapsed A"}));
    // OnChanging is asked for a selection made by code as well, so a refusal leaves A selected.
    f.Tree->OnChanging = [](TObject*, TTreeNode*, bool& Allow) { Allow = false; };
    f.Tree->SetSelected(f.B);
    EXPECT_EQ(f.Tree->Selected(), f.A);
}

TEST(TreeView, DeletingANodeFreesItsChildrenAndNotifies) {
    TTreeFixture f;
    TLog gone;
    f.Tree->OnDeletion = [&](TObject*, TTreeNode* N) { gone.push_back(N->Text()); };
    f.Tree->SetSelected(f.A1a);
    f.Log.clear();
    f.A1->Delete();
    // The parent is told before its child, and both texts can still be read inside the handler.
    EXPECT_EQ(gone, (TLog{"A1", "A1a"}));
    // The selected A1a went with A1. The selection becomes empty and does not pass to a neighbour.
    EXPECT_EQ(f.Tree->Selected(), nullptr);
    EXPECT_EQ(f.Tree->Items()->Count(), 4);
    f.B->DeleteChildren();
    EXPECT_FALSE(f.B->HasChildren());
    f.Tree->Items()->Clear();
    EXPECT_EQ(f.Tree->Items()->Count(), 0);
    EXPECT_EQ(f.Tree->Items()->GetFirstNode(), nullptr);
}

TEST(TreeView, SortsByTextIgnoringCaseOrByTheCompareEvent) {
    std::unique_ptr<TForm> form = rtl::CreateUnique<TForm>(nullptr);
    auto* tree = rtl::Create<TTreeView>(form.get());
    TTreeNode* top = tree->Items()->Add(nullptr, "top");
    for (const char* s : {"delta", "Alpha", "charlie", "bravo"}) tree->Items()->AddChild(top, s);
    // Item takes an absolute index, and 1 is the first child of "top". Before any sorting that is
    // "delta", so both "z" and "y" go under it.
    tree->Items()->AddChild(tree->Items()->Item(1), "z");
    tree->Items()->AddChild(tree->Items()->Item(1), "y");
    auto children = [](TTreeNode* N) {
        std::vector<std::string> out;
        for (int i = 0; i < N->Count(); ++i) out.push_back(N->Item(i)->Text());
        return out;
    };
    top->AlphaSort(false);
    EXPECT_EQ(children(top), (std::vector<std::string>{"Alpha", "bravo", "charlie", "delta"}));
    // Sorting moves the nodes themselves, so "delta" is now the last of the four and keeps its own
    // children.
    TTreeNode* delta = top->Item(3);
    EXPECT_EQ(children(delta), (std::vector<std::string>{"z", "y"}));  // not recursive
    tree->AlphaSort(true);
    EXPECT_EQ(children(delta), (std::vector<std::string>{"y", "z"}));
    // A negative Compare puts N1 first. With "charlie" as N1 and "delta" as N2 it is 5 - 7 = -2,
    // so the longer text leads. The sizes are cast before subtracting because an unsigned
    // difference would wrap instead of going below zero.
    tree->OnCompare = [](TObject*, TTreeNode* N1, TTreeNode* N2, int, int& Compare) {
        Compare = static_cast<int>(N2->Text().size()) - static_cast<int>(N1->Text().size());
    };
    top->AlphaSort(false);
    EXPECT_EQ(children(top).front(), "charlie");  // longest first, stable among equals
}

TEST(TreeView, ScrollMessagesMoveWithinTheRange) {
    std::unique_ptr<TForm> form = rtl::CreateUnique<TForm>(nullptr);
    form->SetClientSize(300, 300);
    auto* tree = rtl::Create<TTreeView>(form.get());
    tree->SetParent(form.get());
    for (int i = 0; i < 40; ++i) tree->Items()->Add(nullptr, "row " + std::to_string(i));
    // Room for ten whole rows; the assertion on the next line guards this, since the numbers below
    // rest on it.
    tree->SetBounds(0, 0, 150, tree->RowHeight() * 10 + 4);
    ASSERT_EQ(tree->VisibleRowCount(), 10);
    // The range is the highest row that can stand at the top: 40 rows less the 10 visible ones
    // leave 30.
    EXPECT_EQ(tree->VertScrollRange(), 30);
    struct Case {
        WPARAM Code;
        int Pos;
        int Want;
    };
    // The cases run on one tree, each from where the one before stopped, so their order matters:
    // 12, one down 13, one up 12, a page of ten down 22, 99 cut to 30, top 0, still 0 after a line
    // up, bottom 30. Pos counts for SB_THUMBPOSITION only.
    const Case cases[] = {
        {SB_THUMBPOSITION, 12, 12}, {SB_LINEDOWN, 0, 13}, {SB_LINEUP, 0, 12}, {SB_PAGEDOWN, 0, 22},
        {SB_THUMBPOSITION, 99, 30}, {SB_TOP, 0, 0},       {SB_LINEUP, 0, 0},  {SB_BOTTOM, 0, 30},
    };
    for (const auto& c : cases) {
        // The message carries the scroll code in the low 16 bits and the thumb position in the 16
        // above them.
        tree->Perform(WM_VSCROLL, c.Code | (static_cast<WPARAM>(c.Pos) << 16), 0);
        EXPECT_EQ(tree->VertScrollPosition(), c.Want) << "code " << c.Code << " pos " << c.Pos;
    }
    EXPECT_EQ(tree->TopItem()->Text(), "row 30");
    tree->SetSelected(tree->Items()->Item(2));
    EXPECT_EQ(tree->VertScrollPosition(), 2);  // the selection scrolls into view
    tree->SetTopItem(tree->Items()->Item(5));
    EXPECT_EQ(tree->TopItem()->Text(), "row 5");
    // Row 39 is the last one, so it comes into view with row 30 at the top, the end of the range.
    tree->Items()->Item(39)->MakeVisible();
    EXPECT_EQ(tree->VertScrollPosition(), 30);
}

TEST(TreeView, HorizontalScrollStaysInsideTheWidestRow) {
    std::unique_ptr<TForm> form = rtl::CreateUnique<TForm>(nullptr);
    form->SetClientSize(300, 300);
    auto* tree = rtl::Create<TTreeView>(form.get());
    tree->SetParent(form.get());
    tree->SetBounds(0, 0, 80, 100);
    // Sixty wide letters in a tree 80 pixels wide, so the row is sure to reach past the right
    // edge.
    tree->Items()->Add(nullptr, std::string(60, 'W'));
    int range = tree->HorzScrollRange();
    EXPECT_GT(range, 0);
    tree->Perform(WM_HSCROLL, SB_THUMBPOSITION | (5u << 16), 0);
    EXPECT_EQ(tree->HorzScrollPosition(), 5);
    // The largest position the message can carry, 65535, is cut to the range. The suffix u
    // matters: shifted as a signed int, 0xFFFF would overflow.
    tree->Perform(WM_HSCROLL, SB_THUMBPOSITION | (0xFFFFu << 16), 0);
    EXPECT_EQ(tree->HorzScrollPosition(), range);
}

// Widths are measured once per text and font: a new text or a new font must be measured again.
TEST(TreeView, TheWidestRowFollowsTextsFontsAndExpansion) {
    std::unique_ptr<TForm> form = rtl::CreateUnique<TForm>(nullptr);
    form->SetClientSize(300, 300);
    auto* tree = rtl::Create<TTreeView>(form.get());
    tree->SetParent(form.get());
    tree->SetBounds(0, 0, 80, 100);
    TTreeNode* top = tree->Items()->Add(nullptr, "W");
    TTreeNode* child = tree->Items()->AddChild(top, std::string(40, 'W'));
    EXPECT_EQ(tree->HorzScrollRange(), 0);  // the long child is not a row yet
    top->Expand(false);
    const int wide = tree->HorzScrollRange();
    EXPECT_GT(wide, 0);
    child->SetText(std::string(60, 'W'));
    const int wider = tree->HorzScrollRange();
    EXPECT_GT(wider, wide);
    // The font is changed through the canvas and not through a method of the tree, so the tree has
    // to notice the change by itself.
    tree->Canvas()->Font()->SetSize(tree->Canvas()->Font()->Size() * 2);
    EXPECT_GT(tree->HorzScrollRange(), wider);
    // Doubling and then halving gives back exactly the old size, so the range must return to the
    // same number and not just to a near one.
    tree->Canvas()->Font()->SetSize(tree->Canvas()->Font()->Size() / 2);
    EXPECT_EQ(tree->HorzScrollRange(), wider);
    // a node made again with a text seen before is as wide
    child->Delete();
    EXPECT_EQ(tree->HorzScrollRange(), 0);
    tree->Items()->AddChild(top, std::string(60, 'W'));
    // The deleted child was the only one, so the parent is opened again to make sure the new child
    // is a row; a hidden child would not count for the range.
    top->Expand(false);
    EXPECT_EQ(tree->HorzScrollRange(), wider);
}

// The widest row is kept between changes (a selection must not measure every row again): after
// each change that moves or widens a row, the range is the one a tree built afresh that way has.
TEST(TreeView, TheKeptWidestRowFollowsEveryChangeThatPlacesTheRows) {
    // The lists have no owner and live on the stack. They are declared before the trees that use
    // them, so they outlast those trees.
    TImageList icons(nullptr), states(nullptr);
    icons.SetSize(16, 16);
    states.SetSize(12, 16);
    TBitmap picture;
    picture.SetSize(16, 16);
    icons.Add(&picture);
    picture.SetSize(12, 16);
    // Three state pictures have the indexes 0 to 2. The changes below use 1 as an index inside the
    // list and 5 as one outside it.
    for (int i = 0; i < 3; ++i) states.Add(&picture);
    // One full description of a tree's look. The changes edit it step by step, and the same values
    // go to the long-lived tree and to a newly built one.
    struct TSettings {
        int Indent = 19;
        bool ShowRoot = true, Icons = false, States = false, Wide = false;
        int StateIndex = -1, Expanded = 1;
    };
    struct TTree {
        std::unique_ptr<TForm> Form = rtl::CreateUnique<TForm>(nullptr);
        TTreeView* Tree = rtl::Create<TTreeView>(Form.get());
        TTreeNode *Top, *Long, *Short;
        TTree() {
            Form->SetClientSize(300, 300);
            Tree->SetParent(Form.get());
            Tree->SetBounds(0, 0, 80, 100);
            Top = Tree->Items()->Add(nullptr, "W");
            Long = Tree->Items()->AddChild(Top, std::string(30, 'W'));
            Short = Tree->Items()->AddChild(Top, "WW");
        }
        // Sets each property on every call, changed or not, so that a tree with a history and a
        // new one get the same calls. Wide goes one way only: a text once made longer is not
        // shortened by a later Apply.
        void Apply(const TSettings& S, TImageList& Icons, TImageList& States) {
            Tree->SetIndent(S.Indent);
            Tree->SetShowRoot(S.ShowRoot);
            Tree->SetImages(S.Icons ? &Icons : nullptr);
            Tree->SetStateImages(S.States ? &States : nullptr);
            Long->SetStateIndex(S.StateIndex);
            if (S.Wide) Short->SetText(std::string(50, 'W'));
            if (S.Expanded) Top->Expand(false);
            else Top->Collapse(false);
        }
    };
    TTree kept;
    TSettings settings;
    kept.Apply(settings, icons, states);
    // Moves tells whether the change must alter the range. Without it, a change that did nothing
    // in both trees would still pass the comparison with the fresh one. The lambdas capture
    // nothing, which lets them be stored as plain function pointers.
    const struct {
        const char* Change;
        void (*Make)(TSettings&);
        bool Moves;
    } changes[] = {
        {"wider indent", [](TSettings& S) { S.Indent = 40; }, true},
        {"no root lines", [](TSettings& S) { S.ShowRoot = false; }, true},
        {"pictures", [](TSettings& S) { S.Icons = true; }, true},
        {"state pictures without a state", [](TSettings& S) { S.States = true; }, false},
        {"a state picture on the long row", [](TSettings& S) { S.StateIndex = 1; }, true},
        {"a state outside the list", [](TSettings& S) { S.StateIndex = 5; }, true},
        {"a longer text on another row", [](TSettings& S) { S.Wide = true; }, true},
        {"collapsed", [](TSettings& S) { S.Expanded = 0; }, true},
        {"expanded again", [](TSettings& S) { S.Expanded = 1; }, true},
    };
    int before = kept.Tree->HorzScrollRange();
    for (const auto& c : changes) {
        // The settings are not reset between changes, so each fresh tree is built with all the
        // changes so far. "A longer text on another row", for example, still has the indent of 40
        // and no root lines.
        c.Make(settings);
        kept.Tree->SetSelected(kept.Top);  // asks for the range before the change is applied
        kept.Apply(settings, icons, states);
        TTree fresh;
        fresh.Apply(settings, icons, states);
        const int range = kept.Tree->HorzScrollRange();
        EXPECT_EQ(range, fresh.Tree->HorzScrollRange()) << c.Change;
        // The range may grow or shrink. The state index 5 gives back the room that index 1 took,
        // and collapsing hides both long rows.
        if (c.Moves) EXPECT_NE(range, before) << c.Change << " left the range as it was";
        else EXPECT_EQ(range, before) << c.Change;
        // The next change is measured against this range, not against the one at the start.
        before = range;
        // The lists belong to the test, so each tree lets go of them before it ends.
        fresh.Tree->SetStateImages(nullptr);
        fresh.Tree->SetImages(nullptr);
    }
    kept.Tree->SetStateImages(nullptr);
    kept.Tree->SetImages(nullptr);
}

// Many children deleted at once: notices last to first, rows and order made again, the plus
// button asked for by code kept.
TEST(TreeView, DeletingManyChildrenTellsEachAndLeavesTheRowsRight) {
    TTreeFixture f;
    TLog gone;
    f.Tree->OnDeletion = [&](TObject*, TTreeNode* N) { gone.push_back(N->Text()); };
    // The new children are named "B2" to "B301", which with B1 makes 301 children of B.
    for (int i = 0; i < 300; ++i) f.Tree->Items()->AddChild(f.B, "B" + std::to_string(i + 2));
    f.B->Expand(false);
    // 301 children and the top nodes A and B; A is closed and adds no more rows.
    EXPECT_EQ(f.Tree->VisibleNodes().size(), 303u);
    // B stands at absolute index 4, so child number k stands at 4 + k, and "B301" at 305.
    EXPECT_EQ(f.Tree->Items()->Item(305)->Text(), "B301");
    f.Tree->SetSelected(f.B->Item(150));
    f.B->DeleteChildren();
    ASSERT_EQ(gone.size(), 301u);
    EXPECT_EQ(gone.front(), "B301");
    EXPECT_EQ(gone.back(), "B1");
    EXPECT_EQ(f.Tree->Selected(), nullptr);
    EXPECT_EQ(f.Rows(), (std::vector<std::string>{"A", "B"}));
    // A, A1, A1a, A2 and B are left.
    EXPECT_EQ(f.Tree->Items()->Count(), 5);
    EXPECT_FALSE(f.B->Expanded());

    // The flag is set by code here, though A has real children. That is what makes the difference
    // from B above, which lost both its button and its expansion with its last child.
    f.A->SetHasChildren(true);
    f.A->Expand(false);
    f.A->DeleteChildren();
    EXPECT_TRUE(f.A->HasChildren());
    EXPECT_TRUE(f.A->Expanded());  // the plus button was asked for: it still opens
    gone.clear();
    f.Tree->Items()->Clear();
    // The children of both nodes went earlier, so two notices are left, and the top nodes too are
    // told last to first.
    EXPECT_EQ(gone, (TLog{"B", "A"}));
    EXPECT_TRUE(f.Tree->VisibleNodes().empty());
    EXPECT_EQ(f.Tree->TopItem(), nullptr);
}

TEST(TreeView, ClicksSelectAndTheButtonToggles) {
    TTreeFixture f;
    TPoint b = f.TextPoint(f.B);
    test::ClickMouse(f.Tree, b.X, b.Y);
    EXPECT_EQ(f.Tree->Selected(), f.B);
    TRect row = f.A->DisplayRect(false);
    // The button lies in the indent before the text, half an indent to the left: with an indent of
    // 19, 9 pixels. This holds because the tree has no pictures, which would stand between the
    // button and the text.
    int buttonX = f.A->DisplayRect(true).Left - f.Tree->Indent() / 2;
    test::ClickMouse(f.Tree, buttonX, (row.Top + row.Bottom) / 2);
    EXPECT_TRUE(f.A->Expanded());
    EXPECT_EQ(f.Tree->Selected(), f.B);  // the button does not select
    // Asked for only now, since A1 has had a row only since the button opened A.
    TPoint a1 = f.TextPoint(f.A1);
    test::DoubleClickMouse(f.Tree, a1.X, a1.Y);
    EXPECT_EQ(f.Tree->Selected(), f.A1);
    EXPECT_TRUE(f.A1->Expanded());
    // right of the text selects only with row select
    TRect a2 = f.A2->DisplayRect(true);
    test::ClickMouse(f.Tree, a2.Right + 20, (a2.Top + a2.Bottom) / 2);
    EXPECT_EQ(f.Tree->Selected(), f.A1);
    // GetNodeAt goes by the row and finds A2 even where a click does not select it, so a found
    // node does not mean that its text was hit.
    EXPECT_EQ(f.Tree->GetNodeAt(a2.Right + 20, (a2.Top + a2.Bottom) / 2), f.A2);
    f.Tree->SetRowSelect(true);
    test::ClickMouse(f.Tree, a2.Right + 20, (a2.Top + a2.Bottom) / 2);
    EXPECT_EQ(f.Tree->Selected(), f.A2);
}

TEST(TreeView, KeysMoveTheSelectionAndExpand) {
    TTreeFixture f;
    f.Tree->SetFocus();
    f.Tree->SetSelected(f.A);
    struct Step {
        Word Key;
        const char* Want;
    };
    // Each step starts from the selection the last one left. Right opens a closed node and, on an
    // open one, goes to its first child; Left goes from the childless A2 to its parent and closes
    // the open A. Down from A1 reaches A2 because A1 is closed, and End reaches B1 because Right
    // had just opened B.
    const Step steps[] = {
        {VK_RIGHT, "A"},                                                    // expands
        {VK_RIGHT, "A1"}, {VK_DOWN, "A2"}, {VK_LEFT, "A"}, {VK_LEFT, "A"},  // collapses
        {VK_DOWN, "B"},   {VK_RIGHT, "B"}, {VK_END, "B1"}, {VK_HOME, "A"},
    };
    for (const auto& s : steps) {
        test::PressKey(f.Tree, s.Key);
        EXPECT_EQ(NameOf(f.Tree->Selected()), s.Want) << "key " << s.Key;
    }
    EXPECT_FALSE(f.A->Expanded());
    EXPECT_TRUE(f.B->Expanded());
}

TEST(TreeView, WithNothingSelectedTheFocusShowsOnTheTopRowAndKeysMoveFromThere) {
    // a tree reached with nothing selected: its focus rectangle on the top node, no selection and
    // no OnChange until a key selects; then the keys go on from the focused node
    struct Case {
        std::vector<Word> Keys;
        const char* Selected;
        const char* Log;  // the tree's events, after the focus came
    };
    const Case cases[] = {
        {{}, "(none)", ""},
        {{VK_DOWN}, "B", "change B"},  // from the focused top row to the next
        {{VK_UP}, "A", "change A"},    // no row above: the focused one
        {{VK_SPACE}, "A", "change A"},
        {{VK_SPACE, VK_SPACE}, "A", "change A"},  // Space again changes nothing
        {{VK_HOME}, "A", "change A"},
        {{VK_END}, "B", "change B"},
        {{VK_RIGHT}, "(none)", "expanded A"},  // the focused node opens, still unselected
        {{VK_RIGHT, VK_DOWN}, "A1", "expanded A, change A1"},
        {{VK_RIGHT, VK_RIGHT}, "A1", "expanded A, change A1"},
    };
    for (const auto& c : cases) {
        std::string keys;
        for (Word k : c.Keys) keys += std::to_string(k) + " ";
        SCOPED_TRACE("keys " + keys);
        // Each case gets its own tree, since the keys leave nodes open and a selection behind.
        TTreeFixture f;
        // Another control takes the focus first, so the tree can be pictured without it and the
        // focus then really arrives. The edit starts at 220, below the tree's lower edge at 200,
        // and does not cover it.
        auto* other = rtl::Create<TEdit>(f.Form.get());
        other->SetParent(f.Form.get());
        other->SetBounds(0, 220, 100, 24);
        other->SetFocus();
        ASSERT_TRUE(test::WaitFor([&] { return other->Focused(); }));
        const QImage unfocused = WidgetOf(f.Tree)->grab().toImage();
        f.Tree->SetFocus();
        ASSERT_TRUE(test::WaitFor([&] { return f.Tree->Focused(); }));
        EXPECT_EQ(f.Tree->FocusedNode(), f.A);
        EXPECT_EQ(f.Tree->Selected(), nullptr);
        // Compared only where no key is pressed: a selection or an opened node would change more
        // than the focus rectangle.
        if (c.Keys.empty()) {
            // the picture differs from the unfocused one in the top row only
            const TRect row = f.A->DisplayRect(false);
            QImage focused;
            // The repaint may come after the focus, so the picture is taken again until it differs
            // or the wait ends.
            ASSERT_TRUE(test::WaitFor([&] {
                focused = WidgetOf(f.Tree)->grab().toImage();
                return focused != unfocused;
            })) << "the focused tree looks as it did without the focus";
            for (int y = 0; y < focused.height(); ++y)
                for (int x = 0; x < focused.width(); ++x)
                    if (focused.pixel(x, y) != unfocused.pixel(x, y)) {
                        // Bottom is the first line below the row, so the row runs from Top to
                        // Bottom - 1. The first pixel outside it ends the test.
                        ASSERT_TRUE(y >= row.Top && y < row.Bottom) << "changed at " << x << "," << y;
                    }
        }
        for (Word k : c.Keys) test::PressKey(f.Tree, k);
        std::string log;
        // Log is not cleared when the focus comes, so an event raised by the focus alone would
        // show here too. The case without keys wants an empty text for that reason.
        for (const auto& line : f.Log) log += (log.empty() ? "" : ", ") + line;
        EXPECT_EQ(NameOf(f.Tree->Selected()), c.Selected);
        EXPECT_EQ(log, c.Log);
    }
}

TEST(TreeView, TheFocusStaysWhereTheSelectionWasAndLeavesWithItsNode) {
    TTreeFixture f;
    f.Tree->SetFocus();
    ASSERT_TRUE(test::WaitFor([&] { return f.Tree->Focused(); }));
    // With all six nodes as rows, A2 follows A1a, which the Down key below relies on.
    f.Tree->FullExpand();
    f.Tree->SetSelected(f.A1a);
    // the selection taken away: the focus stays on its node, and Down goes on from there
    f.Tree->SetSelected(nullptr);
    EXPECT_EQ(f.Tree->FocusedNode(), f.A1a);
    test::PressKey(f.Tree, VK_DOWN);
    EXPECT_EQ(f.Tree->Selected(), f.A2);
    f.Tree->SetSelected(nullptr);
    // a collapse that hides the focused node brings the focus up to the collapsed one
    f.A->Collapse(false);
    // The focus stood on A2, where Down had left it. It moves up although nothing is selected,
    // much as a selection does when its parent closes.
    EXPECT_EQ(f.Tree->FocusedNode(), f.A);
    // a node that goes takes the focus with it: back on the top row
    f.Tree->SetSelected(f.B);
    f.Tree->SetSelected(nullptr);
    f.B->Delete();
    EXPECT_EQ(f.Tree->FocusedNode(), f.A);
    EXPECT_EQ(f.Tree->Selected(), nullptr);
    f.Tree->Items()->Clear();
    EXPECT_EQ(f.Tree->FocusedNode(), nullptr);
    test::PressKey(f.Tree, VK_DOWN);  // no rows: nothing to reach
    EXPECT_EQ(f.Tree->Selected(), nullptr);
}

namespace {

// Refuses drags of nodes whose text starts with "x", as a descendant answers the notice.
class TRefusingTree : public TTreeView {
public:
    using TTreeView::TTreeView;
    // The node texts in the order the tree asked, whether refused or not.
    std::vector<std::string> Notices;

protected:
    // Setting Result to 1 refuses the drag. It is set before the inherited handler runs, so the
    // base class sees the answer already given.
    void CNNotify(TTVNotify& Notify) override {
        // A notice may carry the node itself or only its id, and then the node is looked up among
        // the items.
        TTreeNode* node = Notify.Node ? Notify.Node : Items()->GetNode(Notify.ItemId);
        Notices.push_back(NameOf(node));
        if (node && node->Text()[0] == 'x') Notify.Result = 1;
        TTreeView::CNNotify(Notify);
    }
};

}  // namespace

TEST(TreeView, DragStartsAfterTheThresholdUnlessRefused) {
    std::unique_ptr<TForm> form = rtl::CreateUnique<TForm>(nullptr);
    form->SetClientSize(300, 300);
    auto* tree = rtl::Create<TRefusingTree>(form.get());
    tree->SetParent(form.get());
    tree->SetBounds(0, 0, 200, 200);
    TTreeNode* ok = tree->Items()->Add(nullptr, "ok");
    TTreeNode* refused = tree->Items()->Add(nullptr, "xno");
    std::vector<std::string> started;
    tree->OnStartDrag = [&](TObject*, TTreeNode* N) { started.push_back(NameOf(N)); };
    form->Show();
    // Both nodes get the same gesture, so the answer to the notice alone makes the difference.
    for (TTreeNode* node : {ok, refused}) {
        TRect r = node->DisplayRect(true);
        int x = r.Left + 3, y = (r.Top + r.Bottom) / 2;
        test::MouseDown(tree, x, y);
        test::MouseMove(tree, x + 2, y, ssLeft);  // under the threshold
        // Now 8 pixels from where the button went down, far enough to begin a drag. The 2 pixels
        // before were not.
        test::MouseMove(tree, x + 8, y, ssLeft);
        EXPECT_EQ(tree->Dragging(), node == ok);
        test::MouseUp(tree, x + 8, y);
        EXPECT_FALSE(tree->Dragging());
    }
    // Each node was asked about once, though the mouse moved twice: the move under the threshold
    // sends no notice. OnStartDrag follows only for the node that was not refused.
    EXPECT_EQ(tree->Notices, (std::vector<std::string>{"ok", "xno"}));
    EXPECT_EQ(started, (std::vector<std::string>{"ok"}));
}

namespace {

// The inherited constructors let the create event build it from the TTreeNodes alone, as a plain
// node is built.
class TTaggedNode : public TTreeNode {
public:
    using TTreeNode::TTreeNode;
    int Tag = 7;
};

}  // namespace

TEST(TreeView, NodesComeFromTheCreateEvent) {
    std::unique_ptr<TForm> form = rtl::CreateUnique<TForm>(nullptr);
    auto* tree = rtl::Create<TTreeView>(form.get());
    // Set before the first Add, because a node's class is settled when it is made. The unique_ptr
    // hands the new node over to the tree.
    tree->OnCreateNode = [](TTreeNodes* Owner) { return std::make_unique<TTaggedNode>(Owner); };
    // Add returns the base type. The cast gives null if the tree had made a plain node instead of
    // asking the event.
    auto* node = dynamic_cast<TTaggedNode*>(tree->Items()->Add(nullptr, "n"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Tag, 7);
    EXPECT_EQ(node->TreeView(), tree);
}

TEST(TreeView, AStatePictureStandsBeforeThePictureOfItsNodeOnly) {
    TTreeFixture f;
    TImageList icons(nullptr), states(nullptr);
    icons.SetSize(16, 16);
    states.SetSize(12, 16);
    TBitmap picture;
    picture.SetSize(16, 16);
    icons.Add(&picture);
    picture.SetSize(12, 16);
    for (int i = 0; i < 3; ++i) states.Add(&picture);
    f.Tree->SetImages(&icons);
    // Taken with the normal pictures already in place, so any later shift comes from the state
    // picture alone.
    const int plainLeft = f.A->DisplayRect(true).Left;
    f.Tree->SetStateImages(&states);
    EXPECT_EQ(f.A->DisplayRect(true).Left, plainLeft);  // no state picture yet
    f.A->SetStateIndex(2);
    // The state picture is 12 wide and the text moves by 14, so 2 pixels are left as a gap.
    EXPECT_EQ(f.A->DisplayRect(true).Left, plainLeft + 14);
    // Three pictures give the indexes 0 to 2, so 3 is the first one outside.
    f.B->SetStateIndex(3);  // outside the list: no room taken
    EXPECT_EQ(f.B->DisplayRect(true).Left, plainLeft);
    f.Tree->Repaint();
    // a click on the moved text still selects the node
    TPoint at = f.TextPoint(f.A);
    test::ClickMouse(f.Tree, at.X, at.Y);
    EXPECT_EQ(f.Tree->Selected(), f.A);
    f.Tree->SetStateImages(nullptr);
    f.Tree->SetImages(nullptr);
}

TEST(TreeView, AnOverlayPictureIsDrawnOverTheNodesPictureThroughItsMask) {
    TTreeFixture f;
    TImageList icons(nullptr);
    icons.SetSize(16, 16);
    TBitmap picture;
    picture.SetSize(16, 16);
    picture.Canvas()->Brush()->SetColor(clRed);
    // Filled with one pure colour, so every pixel of the picture can be counted later.
    picture.Canvas()->FillRect(Rect(0, 0, 16, 16));
    icons.Add(&picture);
    TBitmap mark;  // white all round but for a blue square in the lower right
    mark.SetSize(16, 16);
    mark.Canvas()->Brush()->SetColor(clWhite);
    mark.Canvas()->FillRect(Rect(0, 0, 16, 16));
    mark.Canvas()->Brush()->SetColor(clBlue);
    // Right and bottom are not part of a Rect, so the square is 4 by 4, 16 pixels, starting 10 in
    // from the left and the top.
    mark.Canvas()->FillRect(Rect(10, 10, 14, 14));
    icons.Add(&mark);
    // Makes picture 1 of the list its overlay number 0. Nodes name an overlay by this second
    // number, not by the picture's index.
    ASSERT_TRUE(icons.Overlay(1, 0));
    f.Tree->SetColor(clWhite);
    f.Tree->SetImages(&icons);
    f.A->SetImageIndex(0);
    f.B->SetImageIndex(0);
    // the red and the blue pixels of the node's row, and where they lie
    struct TSeen {
        int Red = 0, Blue = 0;
        // The boxes start inside out, so the first pixel found sets all four sides: one at 20,5
        // gives left 20, top 5, right 21, bottom 6.
        TRect RedBox{9999, 9999, -1, -1}, BlueBox{9999, 9999, -1, -1};
    };
    auto look = [&](TTreeNode* Node) {
        const QImage image = WidgetOf(f.Tree)->grab().toImage();
        const TRect row = Node->DisplayRect(false);
        TSeen seen;
        auto grow = [](TRect& Box, int X, int Y) {
            Box = Rect(std::min(Box.Left, X), std::min(Box.Top, Y), std::max(Box.Right, X + 1), std::max(Box.Bottom, Y + 1));
        };
        for (int y = row.Top; y < row.Bottom; ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Colours are compared exactly. The white background set above keeps the rest of
                // the tree's ground from being counted.
                const QColor c = image.pixelColor(x, y);
                if (c == QColor(Qt::red)) ++seen.Red, grow(seen.RedBox, x, y);
                if (c == QColor(Qt::blue)) ++seen.Blue, grow(seen.BlueBox, x, y);
            }
        return seen;
    };
    struct TCase {
        const char* Name;
        int Overlay;
        int Blue;  // pixels of the mark
    };
    const TCase cases[] = {{"no overlay", -1, 0}, {"overlay 0", 0, 16}, {"an overlay number with no picture", 3, 0}};
    for (const TCase& c : cases) {
        f.A->SetOverlayIndex(c.Overlay);
        f.Tree->Repaint();
        const TSeen a = look(f.A);
        EXPECT_EQ(a.Blue, c.Blue) << c.Name;
        // The picture has 16 x 16 = 256 pixels. With the mark, 240 stay red and 16 turn blue; if
        // the mark's white were drawn too, the sum would fall short.
        EXPECT_EQ(a.Red + a.Blue, 256) << c.Name << ": the picture shows round the mark";
        EXPECT_EQ(a.RedBox.Width(), 16) << c.Name;
        if (c.Blue) {
            EXPECT_EQ(a.BlueBox.Left - a.RedBox.Left, 10) << c.Name;
            EXPECT_EQ(a.BlueBox.Width(), 4) << c.Name;
        }
        // B shows the same picture without an overlay, so a mark in its row would mean that the
        // overlay had been put on the shared picture and not on A alone.
        EXPECT_EQ(look(f.B).Blue, 0) << c.Name << ": only the node's own picture";
    }
    f.Tree->SetImages(nullptr);
}

namespace {
// Counts its living objects in the caller's variable, so a test can see when a node frees its
// data. It holds a reference, so the variable must last as long as the data does; the test below
// sees both objects gone before it ends.
struct TCounted : rtl::TObject {
    explicit TCounted(int& Live) : FLive(Live) { ++FLive; }
    ~TCounted() override { --FLive; }
    int& FLive;
};
}  // namespace

TEST(TreeView, OwnedDataGoesWithItsNodeOrWhenReplaced) {
    TTreeFixture f;
    int live = 0;
    // The node takes over the object through the unique_ptr and frees it later; Data still gives
    // access to it.
    f.A1->SetOwnedData(std::make_unique<TCounted>(live));
    f.B1->SetOwnedData(std::make_unique<TCounted>(live));
    ASSERT_EQ(live, 2);
    EXPECT_NE(f.A1->Data(), nullptr);
    // Replacing owned data frees the old object at once, even when the new value is null and comes
    // through SetData.
    f.B1->SetData(nullptr);
    EXPECT_EQ(live, 1);
    // A has no data of its own. The count falls because its child A1 goes with it and takes its
    // object along.
    f.A->Delete();  // the subtree goes with its data
    EXPECT_EQ(live, 0);
}
