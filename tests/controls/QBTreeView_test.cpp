// The library's tree: piece display, node IDs, expanded-node strings, captions, scrolling and
// the drag veto.
#include "controls/QBCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "support/ui/UiTestSupport.h"

using namespace zelt;

namespace {

// A tree showing piece 2 of nodes "id^name": "1^Notes" with children "11^Signed" (child
// "111^Today") and "12^Unsigned"; "2^Consults" with child "21^Pending".
struct TQBTreeFixture {
    std::unique_ptr<ui::TForm> Form = rtl::CreateUnique<ui::TForm>(nullptr);
    TQBTreeView* Tree = nullptr;
    // These have no initial values; the constructor body fills each one, and the nodes themselves
    // belong to the tree's item list.
    TQBTreeNode *Notes, *Signed, *Today, *Unsigned, *Consults, *Pending;
    TQBTreeFixture() {
        Form->SetClientSize(300, 300);
        Tree = rtl::Create<TQBTreeView>(Form.get());
        Tree->SetParent(Form.get());
        Tree->SetBounds(0, 0, 200, 200);
        Tree->SetNodePiece(2);
        Notes = Add(nullptr, "1^Notes");
        Signed = Add(Notes, "11^Signed");
        Today = Add(Signed, "111^Today");
        Unsigned = Add(Notes, "12^Unsigned");
        Consults = Add(nullptr, "2^Consults");
        Pending = Add(Consults, "21^Pending");
        Form->Show();
    }
    TQBTreeNode* Add(TQBTreeNode* Parent, const std::string& Data) {
        // The cast relies on the tree creating its nodes as TQBTreeNode. The node is added with
        // empty text, which SetStringData then fills from piece 2, so "11^Signed" shows as
        // "Signed".
        auto* node = static_cast<TQBTreeNode*>(Tree->Items()->AddChild(Parent, ""));
        node->SetStringData(Data);
        return node;
    }
};

}  // namespace

TEST(QBTreeView, NodesShowTheirPieceAndWriteTextBack) {
    TQBTreeFixture f;
    EXPECT_EQ(f.Signed->Text(), "Signed");
    // Writing the text replaces only the displayed piece of the string, so the ID in piece 1
    // survives.
    f.Signed->SetText("All signed");
    EXPECT_EQ(f.Signed->StringData(), "11^All signed");
    f.Signed->SetPiece(1, "15");
    EXPECT_EQ(f.Signed->StringData(), "15^All signed");
    EXPECT_EQ(f.Signed->Text(), "All signed");
    f.Signed->SetPiece(2, "Recent");
    EXPECT_EQ(f.Signed->Text(), "Recent");
    // The string has two pieces, so writing the fourth leaves an empty third one between the
    // delimiters.
    f.Signed->SetPiece(4, "x");  // pads with delimiters
    EXPECT_EQ(f.Signed->StringData(), "15^Recent^^x");
    // Changing the displayed piece refreshes nodes that already exist, not just those added later.
    f.Tree->SetNodePiece(1);
    EXPECT_EQ(f.Signed->Text(), "15");
    EXPECT_EQ(f.Notes->Text(), "1");
}

TEST(QBTreeView, WithoutPieceDisplayTextAndStringAreIndependent) {
    struct Case {
        char Delim;
        int Piece;
    };
    // Either a piece of 0 or a null delimiter is enough to switch piece display off. Each case
    // builds its own tree, since the checks change the node.
    const Case cases[] = {{'^', 0}, {'\0', 2}};
    for (const auto& c : cases) {
        TQBTreeFixture f;
        f.Tree->SetNodePiece(c.Piece);
        f.Tree->SetNodeDelim(c.Delim);
        f.Signed->SetText("Other");
        EXPECT_EQ(f.Signed->StringData(), "11^Signed") << "piece " << c.Piece;
        f.Signed->SetStringData("9^Nine");
        EXPECT_EQ(f.Signed->Text(), "Other") << "piece " << c.Piece;
        EXPECT_EQ(f.Signed->Caption(), "Other");
    }
}

TEST(QBTreeView, NodeIDsFollowTheParents) {
    TQBTreeFixture f;
    struct Case {
        // A pointer to member lets each row name a fixture node, which is looked up in f inside
        // the loop.
        TQBTreeNode* TQBTreeFixture::*Node;
        int Piece;
        char ParentDelim;
        const char* Want;
    };
    // An ID starts with the node's own piece and continues upwards, so Today gives 111, then 11
    // from Signed, then 1 from Notes. A null parent delimiter leaves the parents out. Pending has
    // no piece 3 and neither has its parent, so only the delimiter between two empty pieces
    // remains.
    const Case cases[] = {
        {&TQBTreeFixture::Today, 1, '\0', "111"},
        {&TQBTreeFixture::Today, 1, ';', "111;11;1"},
        {&TQBTreeFixture::Today, 2, ';', "Today;Signed;Notes"},
        {&TQBTreeFixture::Today, 1, '^', "111"},  // the node delimiter ignores the parents
        {&TQBTreeFixture::Notes, 1, ';', "1"},
        {&TQBTreeFixture::Pending, 3, ';', ";"},  // out-of-range pieces are empty
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.Tree->GetNodeID(f.*c.Node, c.Piece, c.ParentDelim), c.Want) << c.Want;
    EXPECT_EQ(f.Tree->GetNodeID(nullptr, 1), "");
    EXPECT_EQ(f.Tree->GetNodeID(f.Signed), "Signed");  // NodePiece
}

TEST(QBTreeView, FindPieceNodeSearchesAfterTheStartNode) {
    TQBTreeFixture f;
    // A second node with ID 11, later in the tree and under another parent, makes the start node
    // and the parent path matter.
    TQBTreeNode* again = f.Add(f.Consults, "11^Signed");
    EXPECT_EQ(f.Tree->FindPieceNode("11", 1), f.Signed);
    // The start node itself is excluded, so searching from Signed finds the later duplicate.
    // Searching from the duplicate finds nothing, because the search does not wrap round to the
    // top.
    EXPECT_EQ(f.Tree->FindPieceNode("11", 1, '\0', f.Signed), again);
    EXPECT_EQ(f.Tree->FindPieceNode("11", 1, '\0', again), nullptr);
    // With a parent delimiter the whole path is compared: Signed is "11;1" and the duplicate is
    // "11;2".
    EXPECT_EQ(f.Tree->FindPieceNode("11;2", 1, ';'), again);
    EXPECT_EQ(f.Tree->FindPieceNode("signed", 2), nullptr);  // case matters
    EXPECT_EQ(f.Tree->FindPieceNode("Unsigned"), f.Unsigned);
}

TEST(QBTreeView, ExpandedNodesAreSavedAndRestoredAsOneString) {
    TQBTreeFixture f;
    EXPECT_EQ(f.Tree->GetExpandedIDStr(1), "");
    f.Signed->Expand(false);  // its parent stays collapsed
    f.Consults->Expand(false);
    // IDs appear in tree order, joined by the node delimiter. Signed is listed although its
    // collapsed parent hides it, and Notes is not listed.
    EXPECT_EQ(f.Tree->GetExpandedIDStr(1), "11^2");
    EXPECT_EQ(f.Tree->GetExpandedIDStr(1, ';'), "11;1^2");
    const std::string saved = f.Tree->GetExpandedIDStr(1, ';');
    f.Tree->FullCollapse();
    // Restoring must not open the parents of a listed node, so Notes stays collapsed even though
    // Signed is expanded beneath it.
    f.Tree->SetExpandedIDStr(1, ';', saved);
    EXPECT_TRUE(f.Signed->Expanded());
    EXPECT_TRUE(f.Consults->Expanded());
    EXPECT_FALSE(f.Notes->Expanded());
    // The string replaces the previous state instead of adding to it: Signed was expanded before
    // this call and is not listed, so it ends up collapsed.
    f.Tree->SetExpandedIDStr(1, "1^nothing^2");  // an unknown ID is skipped
    EXPECT_TRUE(f.Notes->Expanded());
    EXPECT_TRUE(f.Consults->Expanded());
    EXPECT_FALSE(f.Signed->Expanded());
}

TEST(QBTreeView, AnEmptyExpandedStringKeepsOnlyThePathToTheSelection) {
    TQBTreeFixture f;
    f.Tree->FullExpand();
    // Today lies two levels down, so keeping it reachable needs both Notes and Signed open.
    // Consults is not on that path and closes.
    f.Tree->SetSelected(f.Today);
    f.Tree->SetExpandedIDStr(1, "");
    EXPECT_TRUE(f.Notes->Expanded());
    EXPECT_TRUE(f.Signed->Expanded());
    EXPECT_FALSE(f.Consults->Expanded());
    EXPECT_EQ(f.Tree->Selected(), f.Today);
}

TEST(QBTreeView, ShortNamesDropTheSharedHead) {
    // The shared head is cut back to its last blank and moved into brackets behind the rest. "Née
    // Müller" and "Née Meier" share "Née M", which is cut to "Née", leaving "Müller (Née)". Equal
    // names are handled apart, so "Flu" needs no blank to become "Same as above (Flu)".
    struct Case {
        const char* Name;
        const char* Prev;
        const char* Want;
    };
    // clang-format off
    const Case cases[] = {
        {"Pneumonia, viral", "Pneumonia, bacterial", "viral (Pneumonia,)"},
        {"Diabetes type 1", "Diabetes type 2", "1 (Diabetes type)"},
        {"Asthma", "Asthmatic bronchitis", "Asthma"},  // no blank before the difference
        {"Flu shot", "Flu shot", "Same as above (Flu shot)"},
        {"Flu", "Flu", "Same as above (Flu)"},
        {"Flu", "Fever", "Flu"},
        {"Née Müller", "Née Meier", "Müller (Née)"},  // characters, not bytes
        {"", "anything", ""},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(CalcShortName(c.Name, c.Prev), c.Want) << c.Name;
}

TEST(QBTreeView, NodeCaptionsAreShortenedAgainstThePreviousSibling) {
    TQBTreeFixture f;
    f.Tree->SetShortNodeCaptions(true);
    TQBTreeNode* first = f.Add(f.Pending, "1^Pneumonia, bacterial");
    TQBTreeNode* second = f.Add(f.Pending, "2^Pneumonia, viral");
    // The comparison uses the previous sibling's full text, not its shortened caption; against
    // "viral (Pneumonia,)" this node would not count as the same.
    TQBTreeNode* third = f.Add(f.Pending, "3^Pneumonia, viral");
    EXPECT_EQ(first->Caption(), "Pneumonia, bacterial");  // the first of a level stays whole
    EXPECT_EQ(second->Caption(), "viral (Pneumonia,)");
    EXPECT_EQ(third->Caption(), "Same as above (Pneumonia, viral)");
    // The handler gets the caption by reference and may rewrite it. With shortening off it
    // receives the full text, so the prefix lands in front of "Pneumonia, viral".
    f.Tree->OnNodeCaptioning = [](rtl::TObject*, std::string& Caption) {
        Caption = "Note: " + Caption;
    };
    f.Tree->SetShortNodeCaptions(false);
    EXPECT_EQ(second->Caption(), "Note: Pneumonia, viral");
}

TEST(QBTreeView, AdditionFiresBeforeTheNodeHasText) {
    std::unique_ptr<ui::TForm> form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* tree = rtl::Create<TQBTreeView>(form.get());
    std::vector<std::string> seen;
    tree->OnAddition = [&](rtl::TObject* Sender, ui::TTreeNode* Node) {
        EXPECT_EQ(Sender, tree);
        // ASSERT returns only from this lambda; the test body carries on, and the missing entry in
        // seen would then fail the later comparison.
        ASSERT_NE(dynamic_cast<TQBTreeNode*>(Node), nullptr);
        // The brackets make an empty text visible in the list. A handler for this event can't rely
        // on the node's text, even when Add was given one.
        seen.push_back("[" + Node->Text() + "]");
    };
    tree->Items()->Add(nullptr, "a");
    tree->Items()->Add(nullptr, "b");
    EXPECT_EQ(seen, (std::vector<std::string>{"[]", "[]"}));
    EXPECT_EQ(tree->NodeDelim(), '^');
}

TEST(QBTreeView, ScrollPositionsAreWrittenAsThumbPositions) {
    std::unique_ptr<ui::TForm> form = rtl::CreateUnique<ui::TForm>(nullptr);
    form->SetClientSize(300, 300);
    auto* tree = rtl::Create<TQBTreeView>(form.get());
    tree->SetParent(form.get());
    for (int i = 0; i < 30; ++i) tree->Items()->Add(nullptr, "row " + std::to_string(i));
    // Room for ten of the thirty rows, which makes 30 - 10 = 20 the highest scroll position.
    // Positions count rows, and values outside 0 to 20 are clamped.
    tree->SetBounds(0, 0, 150, tree->RowHeight() * 10 + 4);
    tree->SetVertScrollPos(7);
    EXPECT_EQ(tree->VertScrollPos(), 7);
    tree->SetVertScrollPos(-3);
    EXPECT_EQ(tree->VertScrollPos(), 0);
    tree->SetVertScrollPos(500);
    EXPECT_EQ(tree->VertScrollPos(), 20);
    tree->SetHorzScrollPos(4);
    EXPECT_EQ(tree->HorzScrollPos(), 0);  // nothing wider than the tree
}

TEST(QBTreeView, EnsureVisibleScrollsTheWholeRowIn) {
    std::unique_ptr<ui::TForm> form = rtl::CreateUnique<ui::TForm>(nullptr);
    form->SetClientSize(300, 300);
    auto* tree = rtl::Create<TQBTreeView>(form.get());
    tree->SetParent(form.get());
    auto* top = static_cast<TQBTreeNode*>(tree->Items()->Add(nullptr, "top"));
    for (int i = 0; i < 30; ++i) tree->Items()->AddChild(top, "child " + std::to_string(i));
    tree->SetBounds(0, 0, 150, tree->RowHeight() * 10 + 4);
    // Row 21 counting the parent as row 0, so it is hidden at first by the collapsed parent and,
    // once that opens, still lies below the ten visible rows.
    auto* deep = static_cast<TQBTreeNode*>(top->Item(20));
    deep->EnsureVisible();
    EXPECT_TRUE(top->Expanded());
    // False asks for the full row instead of just the text, so the checks cover the row's whole
    // height.
    ui::TRect r = deep->DisplayRect(false);
    EXPECT_GE(r.Top, 0);
    EXPECT_LE(r.Bottom, tree->ClientHeight());
    top->EnsureVisible();
    EXPECT_EQ(tree->TopItem(), top);
}

TEST(QBTreeView, CaptionIsTheTreesTextAndItsDynamicProperty) {
    std::unique_ptr<ui::TForm> form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* tree = rtl::Create<TQBTreeView>(form.get());
    tree->SetParent(form.get());
    EXPECT_EQ(tree->Caption(), "");
    // The component behind the caption doesn't exist until a caption is set; the second SetCaption
    // below must be reflected in it too.
    EXPECT_EQ(tree->CaptionComponent(), nullptr);
    tree->SetCaption("Notes tree");
    tree->SetCaption("Progress notes");
    ASSERT_NE(tree->CaptionComponent(), nullptr);
    EXPECT_EQ(tree->CaptionComponent()->Caption(), "Progress notes");
    // It takes up no width on the form: the tree's parent is its parent, while the tree is its
    // owner.
    EXPECT_EQ(tree->CaptionComponent()->Width(), 0);
    EXPECT_EQ(tree->CaptionComponent()->Parent(), form.get());
    EXPECT_EQ(tree->CaptionComponent()->Owner(), tree);
    EXPECT_EQ(tree->Text(), "Progress notes");
    // Number 1 is the caption and is the supported one here; asking for number 2 yields an empty
    // string, not an error.
    EXPECT_TRUE(tree->SupportsDynamicProperty(1));
    EXPECT_FALSE(tree->SupportsDynamicProperty(2));
    EXPECT_EQ(tree->GetDynamicProperty(1), "Progress notes");
    EXPECT_EQ(tree->GetDynamicProperty(2), "");
}

TEST(QBTreeView, AVetoedDragSelectsTheNodeUnderTheDragStart) {
    TQBTreeFixture f;
    std::vector<std::string> asked, started;
    f.Tree->OnDragging = [&](rtl::TObject*, ui::TTreeNode* Node, bool& CanDrag) {
        asked.push_back(Node->Text());
        // Allows Notes and vetoes Consults, so the loop covers one drag of each kind.
        CanDrag = Node != f.Consults;
    };
    f.Tree->OnStartDrag = [&](rtl::TObject*, ui::TTreeNode* Node) {
        started.push_back(Node->Text());
    };
    for (TQBTreeNode* node : {f.Notes, f.Consults}) {
        f.Tree->SetSelected(f.Notes);
        // True limits the rectangle to the node's text, so a point 3 pixels in from its left edge
        // hits the node itself.
        ui::TRect r = node->DisplayRect(true);
        int x = r.Left + 3, y = (r.Top + r.Bottom) / 2;
        // the press selects; move the selection away so the veto shows its own selecting
        ui::test::MouseDown(f.Tree, x, y);
        f.Tree->SetSelected(f.Notes);
        ui::test::MouseMove(f.Tree, x + 10, y, ui::ssLeft);
        ui::test::MouseUp(f.Tree, x + 10, y);
    }
    // Both nodes are asked about exactly once, but only the allowed one starts. The selection was
    // put back on Notes after the press, so finding Consults selected at the end shows that the
    // veto selected it.
    EXPECT_EQ(asked, (std::vector<std::string>{"Notes", "Consults"}));
    EXPECT_EQ(started, (std::vector<std::string>{"Notes"}));
    EXPECT_EQ(f.Tree->Selected(), f.Consults);
}
