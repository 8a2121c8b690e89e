// The shared template tree on the demo templates: nodes, placeholders and icons, expansion,
// resync keeping what was open and selected, stored paths, and drawers reloading after a release.
#include <gtest/gtest.h>

#include <filesystem>

#include "TemplatesFixture.h"
#include "chart/uEventHooks.h"
#include "platform/extension/Extension.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Forms.h"
#include "support/ui/UiTestSupport.h"
#include "templates/dShared.h"

namespace zelt::test {
namespace {

// Builds a tree view on a shown form and checks how the shared module turns templates into nodes.
// A node whose template has items to show first gets a placeholder child; ExpandNode replaces it
// with the real children, one level at a time, and Empty counts the placeholders left. Resync
// makes the nodes of a branch anew and brings back what was open and selected. TTestDrawer plays a
// registered drawer, which drops its nodes when the templates are released and adds the roots
// again on reload.
class SharedTree : public TemplatesTest {
protected:
    SharedTree() {
        Form->SetClientSize(300, 400);
        Tree = rtl::Create<TQBTreeView>(Form.get());
        Tree->SetParent(Form.get());
        Tree->SetBounds(0, 0, 300, 400);
        Form->Show();
        LoadTemplateData();
    }
    // The body runs before the members are destroyed, so the module is freed while the form and
    // tree still exist; Shared must not be used after it.
    ~SharedTree() override { FreeShared(); }

    // A null Node means the top level. The first node with the text is returned, or null; only
    // nodes already in the tree are found, so the parent has to be expanded first.
    ui::TTreeNode* Child(ui::TTreeNode* Node, const std::string& Text) {
        for (ui::TTreeNode* n = Node ? Node->getFirstChild() : Tree->Items()->GetFirstNode(); n; n = n->getNextSibling())
            if (n->Text() == Text) return n;
        return nullptr;
    }
    // Adds the shared root and opens it and the nodes named, in order.
    ui::TTreeNode* Open(const std::vector<std::string>& Path) {
        // Adding a root that is already there changes nothing, so a test can call Open several
        // times to open several branches.
        Shared.AddTemplateNode(Tree, Empty, RootTemplate, AllowInactive);
        ui::TTreeNode* node = Child(nullptr, "Shared Templates");
        // ExpandNode must come before the search for the next name: until then the node may hold
        // just its placeholder, and Child would find nothing.
        Shared.ExpandNode(Tree, node, Empty, AllowInactive);
        node->SetExpanded(true);
        for (const std::string& name : Path) {
            node = Child(node, name);
            if (!node) return nullptr;
            Shared.ExpandNode(Tree, node, Empty, AllowInactive);
            node->SetExpanded(true);
        }
        return node;
    }

    std::unique_ptr<ui::TForm> Form = rtl::CreateUnique<ui::TForm>(nullptr);
    TQBTreeView* Tree = nullptr;
    // Refers to the instance that EnsureShared keeps, so the tests and the code they call work on
    // the same module and the same list of drawers.
    TdmodShared& Shared = EnsureShared();
    // The running count of placeholders in Tree. The module's calls change it, so it has to be
    // passed to them as this variable and not as a copy.
    int Empty = 0;
    // Open passes this on, so a test that wants inactive templates sets it before calling Open.
    bool AllowInactive = false;
};

TEST_F(SharedTree, NodesPlaceholdersAndIcons) {
    Shared.AddTemplateNode(Tree, Empty, RootTemplate);
    Shared.AddTemplateNode(Tree, Empty, RootTemplate);
    EXPECT_EQ(Tree->Items()->Count(), 2) << "one node and its placeholder";
    EXPECT_EQ(Empty, 1);
    ui::TTreeNode* root = Tree->Items()->GetFirstNode();
    EXPECT_EQ(root->getFirstChild()->Text(), EmptyNodeText);
    // A node carries the ID and the name of its template in one string, with a caret between them.
    EXPECT_EQ(static_cast<TQBTreeNode*>(root)->StringData(), "5001^Shared Templates");
    EXPECT_EQ(Shared.ImgIdx(root), 0);
    EXPECT_TRUE(Shared.ExpandNode(Tree, root, Empty));
    root->SetExpanded(true);
    // The picture follows the state of the node: the same root has 0 while closed and 1 once it is
    // open.
    EXPECT_EQ(Shared.ImgIdx(root), 1);
    ui::TTreeNode* retired = Child(root, "Retired Forms");
    EXPECT_EQ(retired->Count(), 0) << "a folder that hides its items has no placeholder in a drawer";
    EXPECT_EQ(Shared.ImgIdx(retired), 16);
    EXPECT_EQ(Child(root, "Nursing")->Count(), 1) << "the nursing folder shows its items: a placeholder first";
    ui::TTreeNode* medicine = Open({"Medicine"});
    EXPECT_EQ(Shared.ImgIdx(medicine), 17);
    EXPECT_EQ(Child(medicine, "Old Fall Risk Note"), nullptr) << "inactive ones left out";
    ui::TTreeNode* bundle = Child(medicine, "Admission Bundle");
    EXPECT_EQ(Shared.ImgIdx(bundle), 11);
    Shared.ExpandNode(Tree, bundle, Empty);
    EXPECT_EQ(Shared.ImgIdx(Child(bundle, "Exam")), 13) << "excluded inside a group";
    EXPECT_EQ(Shared.ImgIdx(Child(bundle, "History")), 10);
    ui::TTreeNode* ros = Open({"Dialogs", "Review of Systems"});
    EXPECT_EQ(Shared.ImgIdx(ros), 23) << "a shared dialog group, open";
    EXPECT_TRUE(Shared.InDialog(Child(ros, "Cardiovascular")));
    EXPECT_FALSE(Shared.InDialog(bundle));
    EXPECT_TRUE(Shared.NeedsCollapsing(Tree));
    // A null node is allowed and has no picture.
    EXPECT_EQ(Shared.ImgIdx(nullptr), -1);

    Shared.AddTemplateNode(Tree, Empty, MyTemplate);
    ui::TTreeNode* mine = Child(nullptr, "My Templates");
    Shared.ExpandNode(Tree, mine, Empty);
    EXPECT_EQ(Shared.ImgIdx(Child(mine, "Quick Vitals")), 4);
    // Personal templates have pictures of their own: this closed folder has 2, while the closed
    // shared folder Retired Forms has 16.
    EXPECT_EQ(Shared.ImgIdx(Child(mine, "Clinic")), 2);

    // with the editor open hidden items get their placeholder
    Tree->Items()->Clear();
    Shared.SetInEditor(true);
    // Clearing the tree did not go through the module's count, so a fresh counter starts with the
    // empty tree.
    int empty = 0;
    Shared.AddTemplateNode(Tree, empty, Loaded("5003"));
    EXPECT_EQ(Tree->Items()->GetFirstNode()->Count(), 1);
}

TEST_F(SharedTree, InactiveItemsAreShownCutWhenAllowed) {
    AllowInactive = true;
    ui::TTreeNode* medicine = Open({"Medicine"});
    ui::TTreeNode* old = Child(medicine, "Old Fall Risk Note");
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(old->Cut());
    EXPECT_FALSE(Child(medicine, "SOAP Note")->Cut());

    TTemplate* onlyOld = AddTemplate("9001^C^A^Archive^0^0^0^2");
    int empty = 0;
    Shared.AddTemplateNode(Tree, empty, onlyOld, false);
    EXPECT_EQ(Child(nullptr, "Archive")->Count(), 0) << "only inactive children: no placeholder";
    Shared.AddTemplateNode(Tree, empty, onlyOld, true, medicine);
    ui::TTreeNode* archive = Child(medicine, "Archive");
    ASSERT_EQ(archive->Count(), 1);
    // The placeholder was made with inactive items allowed. Expanding without them finds nothing
    // to show, and the result says so.
    EXPECT_FALSE(Shared.ExpandNode(Tree, archive, empty, false));
}

TEST_F(SharedTree, ResyncKeepsWhatWasOpenTopAndSelected) {
    ui::TTreeNode* medicine = Open({"Medicine"});
    // The group and the item below it are both added with the ID 0, so an ID alone cannot tell
    // them apart when the tree is matched again.
    TTemplate* group = AddTemplate("0^G^A^Chest Pain", Loaded("5002"));
    AddTemplate("0^T^A^Onset", group);
    ExpandTemplate(group);
    ui::TTreeNode* root = Tree->Items()->GetFirstNode();
    // The group was added to the templates after Medicine was opened; this first resync is what
    // gives it a node.
    Shared.Resync(medicine, false, Empty);
    ui::TTreeNode* chest = Child(medicine, "Chest Pain");
    ASSERT_NE(chest, nullptr);
    chest->SetExpanded(true);
    Tree->SetSelected(Child(chest, "Onset"));
    Shared.ExpandNode(Tree, Child(medicine, "Admission Bundle"), Empty);
    Child(medicine, "Admission Bundle")->SetExpanded(true);

    Shared.Resync(root, false, Empty);
    // The resync from the root made the nodes below it anew, so the old pointers must not be used
    // and each node is looked up again. The root node itself stays.
    medicine = Child(root, "Medicine");
    ASSERT_NE(medicine, nullptr);
    EXPECT_TRUE(root->Expanded());
    EXPECT_TRUE(medicine->Expanded());
    chest = Child(medicine, "Chest Pain");
    EXPECT_TRUE(chest->Expanded()) << "the unsaved group matched by its tag";
    EXPECT_TRUE(Child(medicine, "Admission Bundle")->Expanded());
    ASSERT_NE(Tree->Selected(), nullptr);
    EXPECT_EQ(Tree->Selected()->Text(), "Onset");
    EXPECT_EQ(Tree->TopItem(), root);
    // GetNext goes through the whole tree in depth, not just the top level. Placeholders are
    // passed over because they stand for no template.
    for (ui::TTreeNode* n = root; n; n = n->GetNext())
        if (n->Text() != EmptyNodeText) { EXPECT_NE(NodeTemplate(n), nullptr); }
}

TEST_F(SharedTree, ABatchResyncsEachNodeAsAloneWouldAndSettlesTheTreeOnce) {
    ui::TTreeNode* medicine = Open({"Medicine"});
    ui::TTreeNode* ros = Open({"Dialogs", "Review of Systems"});
    Shared.ExpandNode(Tree, Child(medicine, "Admission Bundle"), Empty);
    Child(medicine, "Admission Bundle")->SetExpanded(true);
    Tree->SetSelected(Child(ros, "Cardiovascular"));
    const int empty = Empty;
    const int count = Tree->Items()->Count();
    {
        // The batch settles the tree when it ends, so the inner block closes it before anything is
        // checked.
        TdmodShared::TResyncBatch batch(Shared, Tree);
        batch.Resync(medicine, false, Empty);
        batch.Resync(ros, false, Empty);
        // A null node is accepted and leaves the rest of the batch as it is.
        batch.Resync(nullptr, false, Empty);
    }
    EXPECT_EQ(Tree->Items()->Count(), count);
    EXPECT_EQ(Empty, empty) << "placeholders taken out and made again are counted once";
    ASSERT_NE(Child(medicine, "Admission Bundle"), nullptr);
    EXPECT_TRUE(Child(medicine, "Admission Bundle")->Expanded());
    ASSERT_NE(Tree->Selected(), nullptr);
    EXPECT_EQ(Tree->Selected()->Text(), "Cardiovascular");
    EXPECT_EQ(Tree->Selected()->Parent(), ros);
    EXPECT_EQ(Tree->TopItem(), Tree->Items()->GetFirstNode());
}

TEST_F(SharedTree, AMovedSelectionIsFoundNearItsOldPlace) {
    ui::TTreeNode* medicine = Open({"Medicine"});
    Tree->SetSelected(Child(medicine, "Discharge Instructions"));
    // the template moves into the bundle: its path changes, its ID stays
    TTemplate* discharge = Loaded("5011");
    Loaded("5002")->RemoveChild(discharge);
    // Called for its effect: the bundle's own items are loaded before another child joins them.
    Loaded("5012")->GetItems();
    Loaded("5012")->AddChild(discharge);
    // The resync starts at the root because the move touches two parents, 5002, which lost the
    // child, and 5012, which got it.
    Shared.Resync(Tree->Items()->GetFirstNode(), false, Empty);
    ASSERT_NE(Tree->Selected(), nullptr);
    EXPECT_EQ(Tree->Selected()->Text(), "Discharge Instructions");
    EXPECT_EQ(NodeTemplate(Tree->Selected()->Parent())->ID(), "5012");
}

TEST_F(SharedTree, StoredPathsOpenTheTree) {
    Shared.AddTemplateNode(Tree, Empty, RootTemplate);
    Shared.AddTemplateNode(Tree, Empty, MyTemplate);
    // A path runs from the node up to its root: 5013 lies in 5012, that in 5002, and that in 5001.
    // Nothing below the roots is loaded yet, so SelectNode has to expand its way down.
    Shared.SelectNode(Tree, "5013;5012;5002;5001", Empty);
    ASSERT_NE(Tree->Selected(), nullptr);
    EXPECT_EQ(Tree->Selected()->Text(), "History");
    EXPECT_TRUE(Tree->Selected()->IsVisible());

    // Without this the selection from the path before would remain and hide whether the next call
    // selected anything.
    Tree->SetSelected(nullptr);
    Shared.SelectNode(Tree, "5013;5012;5002", Empty);
    EXPECT_EQ(Tree->Selected(), nullptr) << "the top piece is no top-level node";
    Shared.SelectNode(Tree, "5102;5101;5100", Empty);
    ASSERT_NE(Tree->Selected(), nullptr);
    EXPECT_EQ(Tree->Selected()->Text(), "Diabetes Follow-up");

    Tree->Items()->Clear();
    Empty = 0;
    Shared.AddTemplateNode(Tree, Empty, RootTemplate);
    // Carets separate the paths, and a parent comes before its child. 5001 opens first, then 5004
    // below it; the third piece is empty, so the path to 5002 after it is not reached.
    Shared.ExpandTree(Tree, "5001^5004;5001^^5002;5001", Empty, false);
    ui::TTreeNode* root = Tree->Items()->GetFirstNode();
    EXPECT_TRUE(root->Expanded());
    EXPECT_TRUE(Child(root, "Dialogs")->Expanded());
    EXPECT_FALSE(Child(root, "Medicine")->Expanded()) << "stops at the first empty piece";
}

TEST_F(SharedTree, OpeningAFolderOfAThousandCostsOneCall) {
    Lines items;
    for (int i = 1; i <= 1000; ++i) items.push_back(std::to_string(20000 + i) + "^T^A^Item " + std::to_string(i) + "^0^0^0^0");
    // The answer has to be in place before the folder is expanded, since that is when its items
    // are asked for.
    Answer("DNX TEMPLATE GETITEMS", items);
    TTemplate* big = AddTemplate("19999^C^A^Big Folder^0^0^0^1");
    Shared.AddTemplateNode(Tree, Empty, big);
    // Forgets the calls made so far, so that the list below holds just what opening the folder
    // sent.
    ForgetSent();
    ui::TTreeNode* node = Child(nullptr, "Big Folder");
    EXPECT_TRUE(Shared.ExpandNode(Tree, node, Empty));
    EXPECT_EQ(node->Count(), 1000);
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE GETITEMS(19999)"}));
    // The folder's own placeholder is gone, and none of the thousand items, having no children,
    // brought a new one.
    EXPECT_EQ(Empty, 0);
}

TEST_F(SharedTree, AScreenshotOfTheSharedAndPersonalTrees) {
    Tree->SetImages(Shared.imgTemplates());
    // Stops the test unless all 30 pictures are there; the last caption checked below belongs to
    // index 29.
    ASSERT_EQ(Shared.imgTemplates()->Count(), 30);
    for (auto [index, caption] : {std::pair{0, "Template Root"}, {13, "Shared Template *"}, {23, "Template Dialog"},
                                  {29, "COM Object Template not installed"}}) {
        std::string spoken;
        Shared.imgLblHealthFactorLabels()->ImageIndexQuery(nullptr, index, iltImages, spoken);
        EXPECT_EQ(spoken, caption);
    }
    AllowInactive = true;
    ui::TTreeNode* medicine = Open({"Medicine"});
    Shared.AddTemplateNode(Tree, Empty, MyTemplate, true);
    ui::TTreeNode* mine = Child(nullptr, "My Templates");
    Shared.ExpandNode(Tree, mine, Empty, true);
    mine->SetExpanded(true);
    ui::TTreeNode* clinic = Child(mine, "Clinic");
    Shared.ExpandNode(Tree, clinic, Empty, true);
    clinic->SetExpanded(true);
    for (ui::TTreeNode* n = Tree->Items()->GetFirstNode(); n; n = n->GetNext()) {
        n->SetImageIndex(Shared.ImgIdx(n));
        // The picture of a selected node is a separate setting; it gets the same index so that
        // selecting a node does not change its icon.
        n->SetSelectedIndex(n->ImageIndex());
    }
    EXPECT_TRUE(Child(medicine, "Old Fall Risk Note")->Cut());
    EXPECT_EQ(Child(medicine, "Old Fall Risk Note")->ImageIndex(), 10);
    // DisplayRect(true) covers the text alone, so the difference between its left edge with and
    // without pictures is the room a picture takes.
    const int withPicture = Child(medicine, "SOAP Note")->DisplayRect(true).Left;
    Tree->SetImages(nullptr);
    EXPECT_EQ(withPicture - Child(medicine, "SOAP Note")->DisplayRect(true).Left, 18) << "the text follows the picture";
    Tree->SetImages(Shared.imgTemplates());
    const std::string file = (std::filesystem::current_path() / "template-trees.png").string();
    // A file left by an earlier run would satisfy the size check even if nothing were written now.
    std::filesystem::remove(file);
    ASSERT_TRUE(ui::test::SaveScreenshot(Form.get(), file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
}

// A drawer whose tree shows the roots.
class TTestDrawer : public TDrawerTree {
public:
    TTestDrawer(TQBTreeView* Tree, TdmodShared& Shared) : FTree(Tree), FShared(Shared) {}
    void Show() {
        // After a release the roots are gone, so they are loaded again before nodes are made for
        // them.
        LoadTemplateData();
        int empty = 0;
        FShared.AddTemplateNode(FTree, empty, RootTemplate);
        FShared.AddTemplateNode(FTree, empty, MyTemplate);
    }
    // Runs while the templates still exist. The selection is kept as text, because a pointer would
    // not outlive the release, and the nodes are cleared before the templates they point to are
    // freed.
    void TemplatesReleasing() override {
        if (FTree->Selected()) Pending = static_cast<TQBTreeNode*>(FTree->Selected())->StringData();
        FTree->Items()->Clear();
    }
    void TemplatesReleased() override {}
    void ExternalReloadTemplates() override {
        ++Reloads;
        Show();
    }
    // The ID and name of the node selected at the last release that found one; a release without a
    // selection leaves it unchanged.
    std::string Pending;
    int Reloads = 0;

private:
    TQBTreeView* FTree;
    TdmodShared& FShared;
};

TEST_F(SharedTree, ReloadLeavesNoNodeOnAFreedTemplate) {
    TTestDrawer drawer(Tree, Shared);
    Shared.AddDrawerTree(&drawer);
    // Registering the same drawer again must not add a second entry: otherwise Reload would call
    // it twice, and the one removal at the end would leave it listed.
    Shared.AddDrawerTree(&drawer);
    EXPECT_EQ(Shared.IndexOfDrawer(&drawer), 0);
    drawer.Show();
    ui::TTreeNode* medicine = Open({"Medicine"});
    Tree->SetSelected(medicine);
    Shared.Reload();
    EXPECT_EQ(drawer.Reloads, 1);
    EXPECT_EQ(drawer.Pending, "5002^Medicine");
    int roots = 0;
    for (ui::TTreeNode* n = Tree->Items()->GetFirstNode(); n; n = n->getNextSibling()) ++roots;
    EXPECT_EQ(roots, 2) << "the roots once";
    for (ui::TTreeNode* n = Tree->Items()->GetFirstNode(); n; n = n->GetNext())
        if (TTemplate* t = NodeTemplate(n)) { EXPECT_GE(Templates->IndexOf(t), 0); }
    // The drawer is a local that dies before the fixture frees the module, so it has to leave the
    // module's list here.
    Shared.RemoveDrawerTree(&drawer);
    EXPECT_EQ(Shared.IndexOfDrawer(&drawer), -1);
}

// A COM-object template runs its extension through the chart's event hooks; once that extension
// has failed in this session its icon says it is not usable.
TEST_F(SharedTree, ACOMObjectTemplatesIconShowsWhetherItsExtensionFailed) {
    // Frees the hook objects however the test ends, also when a failed ASSERT returns early.
    auto freeHooks = rtl::TScopeExit([] { FreeEventHookObjects(); });
    rtl::RegisterTypeLib();  // as the program does at start
    // The text before it ends in piece 4, and 15 more carets lead to piece 19, where the number of
    // the COM object stands.
    const std::string toPiece19(15, '^');
    TTemplate* usable = AddTemplate("9901^T^A^Vitals Extension" + toPiece19 + "77");
    TTemplate* failing = AddTemplate("9902^T^A^Broken Extension" + toPiece19 + "78");
    ASSERT_TRUE(usable->IsCOMObject() && failing->IsCOMObject());
    Shared.AddTemplateNode(Tree, Empty, usable);
    Shared.AddTemplateNode(Tree, Empty, failing);
    ui::TTreeNode* usableNode = Child(nullptr, "Vitals Extension");
    ui::TTreeNode* failingNode = Child(nullptr, "Broken Extension");
    ASSERT_TRUE(usableNode && failingNode);
    EXPECT_EQ(Shared.ImgIdx(usableNode), 28);
    EXPECT_EQ(Shared.ImgIdx(failingNode), 28) << "nothing has failed yet";

    // The third piece of the answer is no GUID, so object 78 fails before any extension is
    // started, and the failure is remembered under its number.
    Answer("QBWCOM DETAILS", {"78^BROKEN^not-a-guid"});
    TBoxes boxes;
    std::string data1, data2;
    GetCOMObjectText(78, "T=9902", "", data1, data2);
    EXPECT_EQ(boxes.Texts, (std::vector<std::string>{"COM Object BROKEN has an invalid GUID\r\nnot-a-guid"}));
    EXPECT_EQ(Shared.ImgIdx(failingNode), 29);
    EXPECT_EQ(Shared.ImgIdx(usableNode), 28);
    EXPECT_FALSE(TdmodShared::COMObjectOK(78));
    // Object 77 has never been run, and an object counts as usable until it has failed.
    EXPECT_TRUE(TdmodShared::COMObjectOK(77));
}

}  // namespace
}  // namespace zelt::test
