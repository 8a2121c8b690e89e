// The image-list labeler and the picture texts it gives tree and list views: labels added for
// unlabelled pictures, indexes checked against the list, texts by picture and overlay, a remote
// labeler's texts, and nodes and items named through the platform's accessibility.
#include "accessibility/QZ508ImageListLabeler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ReaderFixture.h"
#include "accessibility/QZ508MSAA.h"
#include "accessibility/QZ508StandardComponents.h"
#include "platform/ui/AccessibleNames.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"

using namespace zelt;

namespace {

// Fixture for the labeler tests. The form owns each picture list, labeler and view the helpers
// make, so a test may delete one itself or leave it to go with the form in TearDown.
class LabelerTest : public zelt::test::RouterTest {
protected:
    void SetUp() override {
        RouterTest::SetUp();
        // The plug-in is linked before a labeler exists, because names are registered only while
        // support is on; the test with the empty plug-in folder shows the other case.
        LinkedRouter(fake);
        form = rtl::CreateUnique<ui::TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
    }
    void TearDown() override {
        // The form goes before the base fixture is taken down, so labelers and views are destroyed
        // while the accessibility system they registered with is still in place.
        form.reset();
        RouterTest::TearDown();
    }
    // Adds the same blank 16x16 bitmap Count times. Only the number of pictures matters: valid
    // indexes run from 0 to Count - 1.
    ui::TImageList* Pictures(int Count) {
        auto* list = rtl::Create<ui::TImageList>(form.get());
        ui::TBitmap picture;
        picture.SetSize(16, 16);
        for (int i = 0; i < Count; ++i) list->Add(&picture);
        return list;
    }
    // Setting the list adds one label per picture, so on a fresh labeler the label at position i
    // stands for picture i. Tests that use Items(1) or Items(2) directly rely on this.
    TQZ508ImageListLabeler* Labeler(ui::TImageList* List) {
        auto* labeler = rtl::Create<TQZ508ImageListLabeler>(form.get());
        labeler->SetImageList(List);
        return labeler;
    }
    // Finds labels by picture index, not by position, and captions every match. With no match it
    // does nothing, so a wrong index shows up only in a later expectation.
    void Caption(TQZ508ImageListLabeler* Labeler, int ImageIndex, const std::string& Text) {
        for (int i = 0; i < Labeler->Labels()->Count(); ++i)
            if (Labeler->Labels()->Items(i)->ImageIndex() == ImageIndex) Labeler->Labels()->Items(i)->SetCaption(Text);
    }
    // The text starts as "unchanged" so that a query that leaves it alone can be told from one
    // that empties it: with 3 pictures, index -1 gives "unchanged" and index 3 gives "".
    std::string Query(TQZ508ImageListLabeler* Labeler, int Index, TQZ508ImageListType Type = iltImages) {
        std::string text = "unchanged";
        Labeler->ImageIndexQuery(nullptr, Index, Type, text);
        return text;
    }
    // A shown tree with the labeler's list as its pictures: "Notes" (picture 0) holding "Draft"
    // (picture 1, overlay 2).
    ui::TTreeView* Tree(ui::TImageList* List) {
        auto* tree = rtl::Create<ui::TTreeView>(form.get());
        tree->SetParent(form.get());
        tree->SetBounds(0, 0, 200, 200);
        tree->SetImages(List);
        ui::TTreeNode* notes = tree->Items()->Add(nullptr, "Notes");
        notes->SetImageIndex(0);
        // The selected picture equals the normal one, so a node's expected name does not depend on
        // whether it is selected.
        notes->SetSelectedIndex(0);
        ui::TTreeNode* draft = tree->Items()->AddChild(notes, "Draft");
        draft->SetImageIndex(1);
        draft->SetSelectedIndex(1);
        draft->SetOverlayIndex(2);
        return tree;
    }

    zelt::test::TFakeReader* fake = nullptr;
    std::unique_ptr<ui::TForm> form;
};

}  // namespace

TEST_F(LabelerTest, AnImageListGainsALabelForEveryPictureWithoutOne) {
    auto* labeler = rtl::Create<TQZ508ImageListLabeler>(form.get());
    int changes = 0;
    labeler->OnChange = [&](rtl::TObject*) { ++changes; };
    ui::TImageList* first = Pictures(4);
    labeler->SetImageList(first);
    ASSERT_EQ(labeler->Labels()->Count(), 4);
    // labels for 0 and 3 kept on a list of 5: labels for 1, 2 and 4 are added
    labeler->Labels()->Delete(2);
    // Deletes from the higher position down. Removing position 1 first would move label 3 to
    // position 2, and the second delete would take it, leaving 0 and 2 instead of 0 and 3.
    labeler->Labels()->Delete(1);
    ui::TImageList* second = Pictures(5);
    // The first list and the deletes may have raised changes of their own; from here only the
    // second list counts. Its three added labels must be told as one change.
    changes = 0;
    labeler->SetImageList(second);
    EXPECT_EQ(changes, 1);
    std::vector<int> indexes;
    for (int i = 0; i < labeler->Labels()->Count(); ++i) indexes.push_back(labeler->Labels()->Items(i)->ImageIndex());
    // The kept labels stay in front and new ones are appended in picture order, so the labels are
    // not sorted by index.
    EXPECT_THAT(indexes, ::testing::ElementsAre(0, 3, 1, 2, 4));
    // the list going leaves the labeler without one
    delete second;
    EXPECT_EQ(labeler->ImageList(), nullptr);
}

TEST_F(LabelerTest, PictureAndOverlayIndexesAreChecked) {
    TQZ508ImageListLabeler* labeler = Labeler(Pictures(5));
    TQZ508ImageListLabel* label = labeler->Labels()->Add();
    // On a list of 5 the valid indexes are 0 to 4: 5 is the first one past the end, 7 lies further
    // out and -3 is negative. Each one ends as -1.
    for (int index : {7, 5, -3}) {
        label->SetImageIndex(index);
        EXPECT_EQ(label->ImageIndex(), -1) << index;
    }
    label->SetImageIndex(4);
    EXPECT_EQ(label->ImageIndex(), 4);
    // An overlay index is not measured against the list: 15 holds although there are only 5
    // pictures.
    label->SetOverlayIndex(15);
    EXPECT_EQ(label->OverlayIndex(), 15);
    label->SetOverlayIndex(16);  // refused: the last one stays
    EXPECT_EQ(label->OverlayIndex(), 15);
    // without an image list no index holds
    auto* bare = rtl::Create<TQZ508ImageListLabeler>(form.get());
    TQZ508ImageListLabel* loose = bare->Labels()->Add();
    loose->SetImageIndex(0);
    EXPECT_EQ(loose->ImageIndex(), -1);
}

TEST_F(LabelerTest, TextsComeByPictureAndOverlayIndexAndAreEmptyBeyondTheLast) {
    TQZ508ImageListLabeler* labeler = Labeler(Pictures(3));
    Caption(labeler, 0, "folder");
    Caption(labeler, 2, "document");
    // This label keeps picture index 1 and gains overlay index 1, so its one caption can answer
    // for either kind of index.
    labeler->Labels()->Items(1)->SetOverlayIndex(1);
    labeler->Labels()->Items(1)->SetCaption("addendum");
    EXPECT_EQ(Query(labeler, 0), "folder");
    EXPECT_EQ(Query(labeler, 2), "document");
    EXPECT_EQ(Query(labeler, 3), "");
    EXPECT_EQ(Query(labeler, -1), "unchanged");
    EXPECT_EQ(Query(labeler, 1, iltOverlayImages), "addendum");
    // Picture 0 has the text "folder", yet overlay 0 has none: the two kinds of index are looked
    // up apart.
    EXPECT_EQ(Query(labeler, 0, iltOverlayImages), "");
    // a later label for the same picture wins
    TQZ508ImageListLabel* again = labeler->Labels()->Add();
    again->SetImageIndex(0);
    again->SetCaption("open folder");
    EXPECT_EQ(Query(labeler, 0), "open folder");
}

TEST_F(LabelerTest, ARemoteLabelersTextsAnswerAndTheOwnListGoes) {
    TQZ508ImageListLabeler* shared = Labeler(Pictures(2));
    Caption(shared, 1, "signed");
    TQZ508ImageListLabeler* local = Labeler(Pictures(3));
    // The local labeler already has 3 pictures and 3 labels. Setting the remote one drops both,
    // and index 1 is then answered by the shared caption "signed".
    local->SetRemoteLabeler(shared);
    EXPECT_EQ(local->ImageList(), nullptr);
    EXPECT_EQ(local->Labels()->Count(), 0);
    EXPECT_EQ(local->EffectiveImageList(), shared->ImageList());
    EXPECT_EQ(Query(local, 1), "signed");
    local->SetImageList(Pictures(1));  // refused while the remote labeler is set
    EXPECT_EQ(local->ImageList(), nullptr);
}

TEST_F(LabelerTest, OnlyTreeAndListViewsCanBeLabelled) {
    TQZ508ImageListLabeler* labeler = Labeler(Pictures(1));
    auto* edit = rtl::Create<ui::TEdit>(form.get());
    TQZ508ImageListComponent* entry = labeler->Components()->Add();
    try {
        entry->SetComponent(edit);
        FAIL() << "an edit was taken";
    } catch (const EQZ508AccessibilityException& e) {
        EXPECT_STREQ(e.what(), "Invalid component class used in TQZ508ImageListComponent");
    }
    // The same refusal holds when a control is registered directly, without going through a
    // labeler's component entry.
    EXPECT_THROW(RegisterComponentImageListQueryEvent(
                     edit, ImageListTypes({iltImages}),
                     TQZ508OnImageIndexQueryEvent(labeler, &TQZ508ImageListLabeler::ImageIndexQuery)),
                 EQZ508AccessibilityException);
}

TEST_F(LabelerTest, TreeNodesAreNamedWithTheirPictureTextsInFront) {
    ui::TImageList* list = Pictures(3);
    TQZ508ImageListLabeler* labeler = Labeler(list);
    Caption(labeler, 0, "folder");
    // Label 2 now stands for both picture 2 and overlay 2, the overlay of "Draft". The caption set
    // by picture index on the next line therefore also names that overlay.
    labeler->Labels()->Items(2)->SetOverlayIndex(2);
    Caption(labeler, 2, "addendum");
    ui::TTreeView* tree = Tree(list);
    labeler->Components()->Add()->SetComponent(tree);
    EXPECT_TRUE(labeler->RegisteredComponents().empty());  // nothing before the form is loaded
    // Called by hand because the form is built in code rather than loaded. Entries added before
    // this call are registered only now.
    labeler->Loaded();
    form->Show();
    EXPECT_THAT(labeler->RegisteredComponents(), ::testing::ElementsAre(tree));
    // Both nodes count, although "Draft" is a child of "Notes" and nothing here expands it; child
    // 1 is "Draft".
    ASSERT_EQ(ui::ReportedAccessibleChildCount(tree), 2);
    EXPECT_EQ(ui::ReportedAccessibleChildName(tree, 0), "folder Notes");
    // picture 1 has no text: the overlay's and the node's own
    EXPECT_EQ(ui::ReportedAccessibleChildName(tree, 1), "addendum Draft");
    tree->Items()->Item(1)->SetOverlayIndex(-1);
    EXPECT_EQ(ui::ReportedAccessibleChildName(tree, 1), "Draft");  // no picture text: the text alone

    // state pictures count when the tree has them and the node's state index is above 0
    tree->SetStateImages(list);
    // The tree was registered before it had state pictures, so the labeler is told to look at its
    // components again.
    labeler->ComponentImageListChanged();
    // State index 2 takes the text of label 2, which comes before the picture's own: "addendum",
    // then "folder", then "Notes".
    tree->Items()->Item(0)->SetStateIndex(2);
    EXPECT_EQ(ui::ReportedAccessibleChildName(tree, 0), "addendum folder Notes");
    // Picture 0 does have a text, so counting state 0 as a picture would give "folder folder
    // Notes".
    tree->Items()->Item(0)->SetStateIndex(0);
    EXPECT_EQ(ui::ReportedAccessibleChildName(tree, 0), "folder Notes");

    // the tree going clears its entry and leaves nothing to take back
    delete tree;
    EXPECT_EQ(labeler->Components()->Items(0)->Component(), nullptr);
    // The entry is still in the collection but holds no control. Going over the components again
    // must cope with that and register nothing.
    labeler->ComponentImageListChanged();
    EXPECT_TRUE(labeler->RegisteredComponents().empty());
    EXPECT_TRUE(AccessibilitySystem().MSAAServers().Servers.empty());
}

TEST_F(LabelerTest, ListItemsInReportViewAreNamedByPicturesHeaderAndCaption) {
    ui::TImageList* list = Pictures(2);
    TQZ508ImageListLabeler* labeler = Labeler(list);
    Caption(labeler, 1, "urgent");
    auto* view = rtl::Create<ui::TListView>(form.get());
    view->SetParent(form.get());
    view->SetBounds(0, 0, 300, 150);
    view->SetViewStyle(ui::vsReport);
    view->SetSmallImages(list);
    auto* first = view->Columns()->Add();
    first->SetCaption("Order");
    first->SetWidth(100);
    auto* hidden = view->Columns()->Add();
    hidden->SetCaption("Status");
    // Width 0 hides the column, which keeps both its header "Status" and the sub-item "pending"
    // out of the item's name.
    hidden->SetWidth(0);
    ui::TListItem* item = view->Items()->Add();
    item->SetCaption("CBC");
    item->SubItems()->Add("pending");
    item->SetImageIndex(1);
    view->Items()->Add();  // no caption, no picture
    labeler->Components()->Add()->SetComponent(view);
    labeler->Loaded();
    form->Show();
    ASSERT_EQ(ui::ReportedAccessibleChildCount(view), 2);
    // the hidden column adds nothing
    EXPECT_EQ(ui::ReportedAccessibleChildName(view, 0), "urgent Order CBC");
    // An empty caption is spoken as "blank" after the column header, so the item still has
    // something to read.
    EXPECT_EQ(ui::ReportedAccessibleChildName(view, 1), "Order blank");
    // in icon view the large pictures are asked for, which this list is not
    view->SetViewStyle(ui::vsIcon);
    // Outside report view the column header falls away too, leaving the caption alone.
    EXPECT_EQ(ui::ReportedAccessibleChildName(view, 0), "CBC");
    // an index beyond the items has an empty name
    EXPECT_EQ(AccessibilitySystem().MSAAServers().Servers.at(view).ItemName(5), "");

    // the labeler going takes its names back
    delete labeler;
    EXPECT_TRUE(AccessibilitySystem().MSAAServers().Servers.empty());
}

TEST_F(LabelerTest, NothingIsRegisteredWhileSupportIsOff) {
    // The fixture's form belongs to the linked system, so it goes before that system is replaced;
    // the new form is built with no plug-in to be found.
    form.reset();
    SetAccessibilitySystem(nullptr);
    MakeSystem({Folder("empty")});
    form = rtl::CreateUnique<ui::TForm>(nullptr);
    ui::TImageList* list = Pictures(1);
    TQZ508ImageListLabeler* labeler = Labeler(list);
    ui::TTreeView* tree = Tree(list);
    labeler->Components()->Add()->SetComponent(tree);
    // The same steps register a tree when a plug-in is linked; here both the labeler's list and
    // the table of names stay empty.
    labeler->Loaded();
    EXPECT_TRUE(labeler->RegisteredComponents().empty());
    EXPECT_TRUE(AccessibilitySystem().MSAAServers().Servers.empty());
}

TEST_F(LabelerTest, ALabelerNeedsAFormAsOwner) {
    try {
        TQZ508ImageListLabeler orphan(nullptr);
        FAIL() << "made without owner";
    } catch (const EQZ508AccessibilityException& e) {
        EXPECT_STREQ(e.what(), "Cannot create a TQZ508ImageListLabeler component without an owner");
    }
}

TEST_F(LabelerTest, AChangedImageListTellsOnceWhenItInvalidatesALabel) {
    ui::TImageList* list = Pictures(3);
    TQZ508ImageListLabeler* labeler = Labeler(list);
    int changes = 0;
    labeler->OnChange = [&](rtl::TObject*) { ++changes; };
    // Two pictures remain, so indexes 0 and 1 still hold and only label 2 falls back to -1, which
    // makes exactly one change.
    list->Delete(2);  // label 2 now points past the list
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(labeler->Labels()->Items(2)->ImageIndex(), -1);
    ui::TBitmap picture;
    picture.SetSize(16, 16);
    list->Add(&picture);  // no label changes
    EXPECT_EQ(changes, 1);
    labeler->Labels()->Items(0)->SetImageIndex(1);  // a label change of its own tells at once
    EXPECT_EQ(changes, 2);
}

TEST_F(LabelerTest, ViewsForgetAnImageListThatGoes) {
    ui::TImageList* list = Pictures(1);
    ui::TTreeView* tree = Tree(list);
    tree->SetStateImages(list);
    auto* view = rtl::Create<ui::TListView>(form.get());
    view->SetLargeImages(list);
    view->SetSmallImages(list);
    view->SetStateImages(list);
    // One list fills five places in two views. Each must be cleared when it goes, or a view would
    // keep a pointer to a destroyed list.
    delete list;
    EXPECT_EQ(tree->Images(), nullptr);
    EXPECT_EQ(tree->StateImages(), nullptr);
    EXPECT_EQ(view->LargeImages(), nullptr);
    EXPECT_EQ(view->SmallImages(), nullptr);
    EXPECT_EQ(view->StateImages(), nullptr);
}
