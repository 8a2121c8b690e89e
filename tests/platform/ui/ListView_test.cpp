// The list view: events for changes by code and by the user, sorting, selection, column limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/ListView.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

namespace {

using TLog = std::vector<std::string>;

// A kind other than text or image is logged as "state", so that word in a log stands for whatever
// is left over.
const char* ChangeName(TItemChange C) { return C == ctText ? "text" : C == ctImage ? "image" : "state"; }

// A report view in its own form, whose change and selection notices are turned into lines of Log
// in the order they arrive. The handlers hold this, so a fixture must stay where it was built and
// not be moved. View is a plain pointer, as the form owns the view.
struct TViewFixture {
    std::unique_ptr<TForm> Form = rtl::CreateUnique<TForm>(nullptr);
    TListView* View = nullptr;
    TLog Log;
    // No argument gives the three default rows, while an empty list gives a view with no rows at
    // all.
    explicit TViewFixture(std::initializer_list<const char*> Captions = {"beta", "alpha", "gamma"}) {
        Form->SetClientSize(400, 300);
        View = rtl::Create<TListView>(Form.get());
        View->SetParent(Form.get());
        View->SetBounds(0, 0, 300, 200);
        View->SetViewStyle(vsReport);
        View->Columns()->Add()->SetCaption("Name");
        View->Columns()->Add()->SetCaption("Date");
        for (const char* caption : Captions) View->Items()->Add()->SetCaption(caption);
        // Hooked up after the rows are in, so Log starts empty and tests need not skip the notices
        // of building.
        View->OnChange = [this](TObject*, TListItem* I, TItemChange C) {
            Log.push_back(std::string("change ") + I->Caption() + " " + ChangeName(C));
        };
        View->OnSelectItem = [this](TObject*, TListItem* I, bool S) {
            Log.push_back(std::string(S ? "select " : "unselect ") + I->Caption());
        };
        Form->Show();
    }
    TListItem* Item(int I) const { return View->Items()->Item(I); }
    std::vector<std::string> Captions() const {
        std::vector<std::string> out;
        for (int i = 0; i < View->Items()->Count(); ++i) out.push_back(Item(i)->Caption());
        return out;
    }
    // The centre of a row, in the view's client area.
    TPoint RowPoint(int I) const {
        // Just the height is the middle of the row. Across, the point lies 30 pixels from the left
        // edge, well clear of the 6 at which the check box test clicks.
        TRect r = View->ItemRect(I);
        return {r.Left + 30, (r.Top + r.Bottom) / 2};
    }
    void ClickRow(int I, TShiftState Shift = 0) {
        TPoint p = RowPoint(I);
        test::ClickMouse(View, p.X, p.Y, mbLeft, Shift);
    }
};

}  // namespace

TEST(ListView, SelectingByCodeFiresTheNoticesOldSelectionFirst) {
    TViewFixture f;
    f.View->SetItemIndex(0);
    // The first selection has logged its own notices, which would otherwise stand before the four
    // looked for.
    f.Log.clear();
    f.View->SetSelected(f.Item(2));
    // Each item tells its state change before its selection notice, and the item that loses the
    // selection is done before the one that gains it.
    EXPECT_EQ(f.Log, (TLog{"change beta state", "unselect beta", "change gamma state", "select gamma"}));
    EXPECT_EQ(f.View->ItemIndex(), 2);
    f.Log.clear();
    f.View->SetItemIndex(2);  // already so: nothing happens
    EXPECT_TRUE(f.Log.empty());
    f.View->SetItemIndex(-1);
    EXPECT_EQ(f.Log, (TLog{"change gamma state", "unselect gamma"}));
    EXPECT_EQ(f.View->Selected(), nullptr);
}

TEST(ListView, ItemChangesFireOnChangeOnlyWhenSomethingChanged) {
    TViewFixture f;
    TListItem* item = f.Item(1);
    // These three calls give the item the values it already has: a new item has image -1 and no
    // check mark. The setters must compare before they tell.
    item->SetCaption("alpha");
    item->SetImageIndex(-1);
    item->SetChecked(false);
    EXPECT_TRUE(f.Log.empty());
    item->SetCaption("delta");
    item->SetImageIndex(3);
    item->SetChecked(true);
    item->SubItems()->Add("today");
    item->SetData(&f);  // data is no visible change
    // Four entries for five calls: the added sub item counts as a text change, and SetData adds
    // none.
    EXPECT_EQ(f.Log, (TLog{"change delta text", "change delta image", "change delta state", "change delta text"}));
}

TEST(ListView, SingleSelectionKeepsOneItemMultiSelectMore) {
    TViewFixture f;
    f.Item(0)->SetSelected(true);
    f.Item(1)->SetSelected(true);
    EXPECT_EQ(f.View->SelCount(), 1);
    EXPECT_FALSE(f.Item(0)->Selected());
    f.View->SetMultiSelect(true);
    f.Item(2)->SetSelected(true);
    EXPECT_EQ(f.View->SelCount(), 2);
    // Selected gives the lowest selected place, not the latest choice: with items 1 and 2 selected
    // it is 1.
    EXPECT_EQ(f.View->Selected(), f.Item(1));
    f.View->SetMultiSelect(false);  // back to one: the first selected stays
    EXPECT_EQ(f.View->SelCount(), 1);
    EXPECT_EQ(f.View->ItemIndex(), 1);
}

TEST(ListView, DeletingTheSelectedItemFiresNoSelectionNotice) {
    TViewFixture f;
    f.View->SetItemIndex(1);
    f.Log.clear();
    // The item takes the selection and the focus with it, and neither passes to a neighbour.
    f.Item(1)->Delete();
    EXPECT_TRUE(f.Log.empty());
    EXPECT_EQ(f.View->Selected(), nullptr);
    EXPECT_EQ(f.View->ItemFocused(), nullptr);
    EXPECT_EQ(f.Captions(), (std::vector<std::string>{"beta", "gamma"}));
    // Two rows are left, so the valid places are 0 and 1, and 2 is the first one out of range.
    EXPECT_THROW(f.View->Items()->Item(2), rtl::EListError);
}

TEST(ListView, SortTypeSortsAtOnceAndAfterCaptionChanges) {
    TViewFixture f({"beta", "Alpha", "gamma", "alpha"});
    f.View->SetSortType(stText);
    EXPECT_EQ(f.Captions(), (std::vector<std::string>{"Alpha", "alpha", "beta", "gamma"}));
    // The renamed item moves to the end at once, so place 0 now belongs to "alpha". The next
    // rename by place therefore hits another item.
    f.Item(0)->SetCaption("zeta");
    EXPECT_EQ(f.Captions(), (std::vector<std::string>{"alpha", "beta", "gamma", "zeta"}));
    f.View->Items()->BeginUpdate();
    f.Item(0)->SetCaption("omega");
    EXPECT_EQ(f.Item(0)->Caption(), "omega") << "no sorting inside an update";
    // The sort held back since BeginUpdate is done here: omega, beta, gamma, zeta becomes beta,
    // gamma, omega, zeta.
    f.View->Items()->EndUpdate();
    EXPECT_EQ(f.Captions(), (std::vector<std::string>{"beta", "gamma", "omega", "zeta"}));
}

TEST(ListView, OnCompareOrdersTheItems) {
    TViewFixture f({"aa", "b", "cccc", "ddd"});
    f.View->OnCompare = [](TObject*, TListItem* A, TListItem* B, int, int& Compare) {
        // A positive result puts A after B: "b" against "cccc" gives 4 - 1 = 3, so the longer
        // caption comes first. The sizes are made int before subtracting because size() is
        // unsigned and cannot go below 0.
        Compare = static_cast<int>(B->Caption().size()) - static_cast<int>(A->Caption().size());
    };
    // The handler must be in place by now, since setting the sort type sorts at once. By text the
    // rows would have stayed as they were given.
    f.View->SetSortType(stBoth);
    EXPECT_EQ(f.Captions(), (std::vector<std::string>{"cccc", "ddd", "aa", "b"}));
}

TEST(ListView, DataSortFollowsDataChanges) {
    TViewFixture f({"x", "y", "z"});
    // Just the addresses count here. Taking them from one array gives them a defined order.
    int slots[3] = {};
    f.Item(0)->SetData(&slots[2]);
    f.Item(1)->SetData(&slots[0]);
    f.Item(2)->SetData(&slots[1]);
    f.View->SetSortType(stData);
    EXPECT_EQ(f.Captions(), (std::vector<std::string>{"y", "z", "x"}));
    // Place 0 holds "y" by now. One past the array's end may be formed and compared, though not
    // read, and it lies above the other two, so "y" goes last.
    f.Item(0)->SetData(&slots[2] + 1);
    EXPECT_EQ(f.Captions(), (std::vector<std::string>{"z", "x", "y"}));
    f.Item(0)->SetCaption("a");  // text changes do not sort by data
    EXPECT_EQ(f.Captions(), (std::vector<std::string>{"a", "x", "y"}));
}

TEST(ListView, SetTopIndexPutsTheRowAtTheTopWithinTheRange) {
    TViewFixture f({});
    for (int i = 0; i < 60; ++i) f.View->Items()->Add()->SetCaption("row " + std::to_string(i));
    // The number of rows that fit is asked for rather than written down. The two checks below make
    // sure that the list really has to scroll.
    const int visible = f.View->VisibleRowCount();
    ASSERT_GT(visible, 1);
    ASSERT_LT(visible, 60);
    f.View->SetTopIndex(20);
    EXPECT_EQ(f.View->TopIndex(), 20);
    EXPECT_EQ(f.View->TopItem(), f.Item(20));
    f.View->SetTopIndex(59);
    // The top stops where the last row still touches the bottom: if 10 rows fitted, asking for 59
    // would give 50.
    EXPECT_EQ(f.View->TopIndex(), 60 - visible) << "the last rows fill the view";
    f.View->SetTopIndex(-3);
    EXPECT_EQ(f.View->TopIndex(), 0);
}

TEST(ListColumn, WidthKeepsWithinMinimumAndMaximum) {
    struct Case {
        // A 0 in Min or Max means that side has no limit, and Want is the width read back after
        // asking for Set.
        int Min, Max, Set, Want;
    };
    const Case cases[] = {
        {0, 0, 120, 120},   // no limits
        {40, 0, 10, 40},    // raised to the minimum
        {0, 90, 200, 90},   // lowered to the maximum
        {0, 0, -5, 0},      // never below 0
        {30, 60, 45, 45},
    };
    for (const auto& c : cases) {
        // A new view for each case, so the limits of one do not reach the next.
        TViewFixture f;
        TListColumn* col = f.View->Columns()->Items(0);
        col->SetMinWidth(c.Min);
        col->SetMaxWidth(c.Max);
        // Comes after both limits, so it is this call that has to bring the width into range.
        col->SetWidth(c.Set);
        EXPECT_EQ(col->Width(), c.Want) << c.Min << ".." << c.Max << " set " << c.Set;
    }
}

TEST(ListColumn, AnAutoSizedColumnTakesTheRoomLeft) {
    TViewFixture f;
    f.View->Columns()->Items(0)->SetWidth(100);
    TListColumn* rest = f.View->Columns()->Items(1);
    rest->SetAutoSize(true);
    EXPECT_EQ(rest->Width(), f.View->ClientWidth() - 100);
    // The maximum wins over the automatic width and takes effect at once, without setting AutoSize
    // again.
    rest->SetMaxWidth(50);
    EXPECT_EQ(rest->Width(), 50);
}

namespace {

// Logs the header's notices and keeps a drag off 77 pixels, as a descendant may.
class TNoticeListView : public TListView {
public:
    using TListView::TListView;
    TLog Notices;

protected:
    void ColumnResize(TListColumn* Column, TColumnResizeNotice Notice, int& Width) override {
        // Written before the width is altered, so the log holds what the drag asked for: 77,
        // though the column ends up at 78.
        Notices.push_back(std::to_string(Column->Index()) + ":" + std::to_string(Notice) + ":" + std::to_string(Width));
        if (Width == 77) Width = 78;
    }
};

}  // namespace

TEST(ListColumn, DraggingAnEdgeGivesNoticesAndStaysWithinTheLimits) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    form->SetClientSize(400, 300);
    auto* view = rtl::Create<TNoticeListView>(form.get());
    view->SetParent(form.get());
    view->SetViewStyle(vsReport);
    TListColumn* col = view->Columns()->Add();
    // The first column starts at 0, so its right edge lies at x = 60, where the mouse is pressed
    // below. From then on the mouse's x is the width asked for.
    col->SetWidth(60);
    col->SetMaxWidth(100);
    view->Columns()->Add();
    form->Show();
    const int y = view->HeaderHeight() / 2;
    test::MouseDown(view, 60, y);
    test::MouseMove(view, 77, y, ssLeft);
    EXPECT_EQ(col->Width(), 78);
    test::MouseMove(view, 300, y, ssLeft);
    // The notice gets the full 300 and the column ends at 100, so the maximum is applied after
    // ColumnResize has had its say.
    EXPECT_EQ(col->Width(), 100);
    test::MouseUp(view, 10, y);
    EXPECT_EQ(col->Width(), 10);
    // The middle number is 0 at the press, 1 for each move and 2 at the release. The release
    // carries a width of its own, 10, which becomes the final one.
    EXPECT_EQ(view->Notices, (TLog{"0:0:60", "0:1:77", "0:1:300", "0:2:10"}));
}

TEST(ListView, AClickOnAColumnHeaderFiresOnColumnClick) {
    TViewFixture f;
    std::string clicked;
    f.View->OnColumnClick = [&](TObject*, TListColumn* C) { clicked += C->Caption() + ";"; };
    // With the columns' default widths, 75 falls in the second one, so "Date" is expected.
    test::ClickMouse(f.View, 75, f.View->HeaderHeight() / 2);
    test::ClickMouse(f.View, 250, f.View->HeaderHeight() / 2);  // past the columns
    EXPECT_EQ(clicked, "Date;");
    EXPECT_EQ(f.View->ItemIndex(), -1) << "a header click selects no item";
}

TEST(ListView, ClicksSelectWithCtrlAndShiftInAMultiSelectList) {
    TViewFixture f({"a", "b", "c", "d"});
    f.View->SetMultiSelect(true);
    int clicks = 0;
    f.View->OnClick = [&](TObject*) { ++clicks; };
    f.ClickRow(0);
    // Shift selects from the row clicked before, 0, through 2, which makes three rows.
    f.ClickRow(2, ssShift);
    EXPECT_EQ(f.View->SelCount(), 3);
    // Ctrl turns this one row over and leaves 0 and 2 selected.
    f.ClickRow(1, ssCtrl);
    EXPECT_FALSE(f.Item(1)->Selected());
    EXPECT_EQ(f.View->SelCount(), 2);
    f.ClickRow(3);
    EXPECT_EQ(f.View->SelCount(), 1);
    EXPECT_EQ(f.View->ItemIndex(), 3);
    // Each row click counts once, whatever key is held. The count is read before the click below
    // the rows, which is not part of it.
    EXPECT_EQ(clicks, 4);
    test::ClickMouse(f.View, 30, f.View->ClientHeight() - 3);  // below the rows
    EXPECT_EQ(f.View->SelCount(), 0);
}

TEST(ListView, CheckBoxesToggleByClickAndSpace) {
    TViewFixture f;
    f.View->SetCheckboxes(true);
    TPoint p = f.RowPoint(1);
    test::ClickMouse(f.View, 6, p.Y);
    EXPECT_TRUE(f.Item(1)->Checked());
    EXPECT_FALSE(f.Item(1)->Selected()) << "the box is not the row";
    // Space works on the current row, so one is chosen first. That adds to the log, which is why
    // just its front entry is compared at the end.
    f.View->SetItemIndex(0);
    test::PressKey(f.View, VK_SPACE);
    EXPECT_TRUE(f.Item(0)->Checked());
    EXPECT_EQ(f.Log.front(), "change alpha state");
}

TEST(ListView, ArrowKeysMoveTheSelection) {
    TViewFixture f;
    f.View->SetFocus();
    // Nothing is selected yet, so the first Down lands on row 0 and does not skip to 1.
    test::PressKey(f.View, VK_DOWN);
    EXPECT_EQ(f.View->ItemIndex(), 0);
    test::PressKey(f.View, VK_DOWN);
    test::PressKey(f.View, VK_END);
    test::PressKey(f.View, VK_DOWN);  // stays on the last
    EXPECT_EQ(f.View->ItemIndex(), 2);
    test::PressKey(f.View, VK_HOME);
    EXPECT_EQ(f.View->ItemIndex(), 0);
}

TEST(ListView, CtrlMovesTheFocusAndCtrlSpaceAddsToAMultiSelection) {
    TViewFixture f({"a", "b", "c", "d"});
    f.View->SetMultiSelect(true);
    f.View->SetFocus();
    test::PressKey(f.View, VK_DOWN);
    test::PressKey(f.View, VK_DOWN, ssCtrl);
    test::PressKey(f.View, VK_DOWN, ssCtrl);
    EXPECT_EQ(f.View->SelCount(), 1) << "Ctrl with a move selects nothing";
    EXPECT_EQ(f.View->ItemFocused(), f.Item(2));
    // Ctrl+Space turns over the focused row, 2, and leaves row 0 selected. Row 1 was merely passed
    // through.
    test::PressKey(f.View, VK_SPACE, ssCtrl);
    EXPECT_TRUE(f.Item(0)->Selected());
    EXPECT_FALSE(f.Item(1)->Selected());
    EXPECT_TRUE(f.Item(2)->Selected());
    test::PressKey(f.View, VK_SPACE, ssCtrl);
    EXPECT_FALSE(f.Item(2)->Selected()) << "again takes it out";
    // a plain move selects the row it reaches alone
    test::PressKey(f.View, VK_DOWN);
    EXPECT_EQ(f.View->SelCount(), 1);
    EXPECT_TRUE(f.Item(3)->Selected());
}

TEST(ListView, SubItemPicturesAreNoneUntilGivenAndTheirChangeIsAnImageChange) {
    TViewFixture f;
    TListItem* item = f.Item(0);
    item->SubItems()->Add("x");
    f.Log.clear();
    EXPECT_EQ(item->SubItemImage(0), -1);
    // An index past the sub items gives -1 like one without a picture, and does not throw.
    EXPECT_EQ(item->SubItemImage(5), -1);
    // The arguments are the sub item's index and then the picture. There is one sub item, so index
    // 2 lies beyond the texts and is still kept.
    item->SetSubItemImage(2, 1);
    EXPECT_EQ(item->SubItemImage(2), 1);
    EXPECT_EQ(item->SubItemImage(1), -1) << "those before it stay without one";
    item->SetSubItemImage(2, 1);
    // A negative index is ignored. Neither this call nor the repeated one before it reaches the
    // log.
    item->SetSubItemImage(-1, 3);
    EXPECT_EQ(f.Log, (TLog{"change beta image"})) << "only a real change is told";
    f.View->Repaint();   // drawn without an image list, and with one that lacks the picture
    auto images = rtl::CreateUnique<TImageList>(nullptr);
    f.View->SetSmallImages(images.get());
    f.View->Repaint();
    // The image list is destroyed before the view when the test ends, so the view is parted from
    // it first.
    f.View->SetSmallImages(nullptr);
}

// Places and the first selected item are kept rather than looked for, so they must follow every
// insert, delete, clear and sort.
TEST(ListView, PlacesAndTheFirstSelectedFollowInsertsDeletesAndSorts) {
    TViewFixture f({"delta", "bravo", "echo", "alpha", "charlie"});
    f.View->SetMultiSelect(true);
    // Compares the place each item reports with the place it is found at.
    auto checkPlaces = [&f] {
        for (int i = 0; i < f.View->Items()->Count(); ++i) EXPECT_EQ(f.Item(i)->Index(), i) << i;
    };
    checkPlaces();
    f.Item(2)->SetSelected(true);  // echo
    f.Item(4)->SetSelected(true);  // charlie
    EXPECT_EQ(f.View->Selected()->Caption(), "echo");
    f.Item(0)->SetSelected(true);  // an earlier one becomes the first
    EXPECT_EQ(f.View->ItemIndex(), 0);

    // Each item moves up by one: delta, the first selected, goes from 0 to 1 without any change of
    // selection.
    f.View->Items()->Insert(0)->SetCaption("foxtrot");
    checkPlaces();
    EXPECT_EQ(f.View->ItemIndex(), 1);
    f.Item(1)->Delete();  // delta, the first selected, goes: echo is first again
    checkPlaces();
    EXPECT_EQ(f.View->Selected()->Caption(), "echo");
    EXPECT_EQ(f.View->SelCount(), 2);
    f.Item(2)->SetSelected(false);  // echo
    EXPECT_EQ(f.View->Selected()->Caption(), "charlie");

    f.Item(1)->SetSelected(true);  // bravo
    f.View->SetSortType(stText);   // alpha bravo charlie echo foxtrot
    checkPlaces();
    EXPECT_EQ(f.Captions(), (std::vector<std::string>{"alpha", "bravo", "charlie", "echo", "foxtrot"}));
    EXPECT_EQ(f.View->ItemIndex(), 1);
    // With bravo out, charlie at place 2 is the first selected. It was selected before the sort
    // and was carried along by it.
    f.Item(1)->SetSelected(false);
    EXPECT_EQ(f.View->ItemIndex(), 2);
    // Renaming alpha sends it to the end, so charlie moves from 2 to 1. The selection belongs to
    // the item and not to its place.
    f.Item(0)->SetCaption("zulu");  // re-sorted: charlie now sits first of all
    checkPlaces();
    EXPECT_EQ(f.View->ItemIndex(), 1);

    // Made for the list but never put into it, so it has no place. The unique_ptr frees it, not
    // the list.
    std::unique_ptr<TListItem> stray = std::make_unique<TListItem>(f.View->Items());
    EXPECT_EQ(stray->Index(), -1);
    f.View->Items()->Clear();
    EXPECT_EQ(f.View->SelCount(), 0);
    EXPECT_EQ(f.View->Selected(), nullptr);
    // Count and first selected must start afresh after Clear. A leftover from the cleared items
    // would show here.
    f.View->Items()->Add()->SetSelected(true);
    EXPECT_EQ(f.View->ItemIndex(), 0);
    EXPECT_EQ(f.View->SelCount(), 1);
}
