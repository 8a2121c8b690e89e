// The caption controls: captions as dynamic property 1, the list box's right-click selection,
// item hints and keyboard multi-selection, the string grid's cell numbers and focus notices, and
// the list view's item strings shown as pieces.
#include "controls/QBCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/AccessibleNames.h"
#include "platform/ui/Forms.h"
#include "support/ui/UiTestSupport.h"

using namespace zelt;

namespace {

// The form owns the controls that Make creates, so tests hold plain pointers that stay valid as
// long as the fixture does.
struct TFormFixture {
    std::unique_ptr<ui::TForm> Form = rtl::CreateUnique<ui::TForm>(nullptr);
    TFormFixture() { Form->SetClientSize(400, 300); }
    template <typename T>
    T* Make() {
        auto* control = rtl::Create<T>(Form.get());
        // The parent is set before the test gets the control, so a caption component created later
        // finds a form to be placed on.
        control->SetParent(Form.get());
        control->SetBounds(10, 10, 200, 150);
        return control;
    }
};

// These controls keep their caption in a separate static text. It does not exist until a caption
// is set, so reading the caption before that must give an empty string and not touch a null
// component.
template <typename T>
void ExpectHiddenCaption(const char* Kind) {
    TFormFixture f;
    T* control = f.Make<T>();
    EXPECT_EQ(control->Caption(), "") << Kind;
    EXPECT_EQ(control->CaptionComponent(), nullptr) << Kind;
    control->SetCaption("First");
    // The second call has to replace the first text; the checks below would see "First" if it were
    // ignored.
    control->SetCaption("Problem list");
    ASSERT_NE(control->CaptionComponent(), nullptr) << Kind;
    EXPECT_EQ(control->CaptionComponent()->Width(), 0) << Kind;
    EXPECT_EQ(control->CaptionComponent()->Height(), 0) << Kind;
    // Owner and parent differ on purpose: the control owns the text, so it is freed along with the
    // control, while the form is the parent that it sits on. Its zero size keeps it from showing
    // there.
    EXPECT_EQ(control->CaptionComponent()->Owner(), control) << Kind;
    EXPECT_EQ(control->CaptionComponent()->Parent(), f.Form.get()) << Kind;
    EXPECT_EQ(control->Caption(), "Problem list") << Kind;
    EXPECT_TRUE(control->SupportsDynamicProperty(1)) << Kind;
    // A number other than 1 is refused, and reading it gives an empty string instead of failing.
    EXPECT_FALSE(control->SupportsDynamicProperty(2)) << Kind;
    EXPECT_EQ(control->GetDynamicProperty(1), "Problem list") << Kind;
    EXPECT_EQ(control->GetDynamicProperty(2), "") << Kind;
}

// For controls that hold the caption themselves and have no component to look at. The outside
// behaviour must match the other kind: empty before the first set, then readable both directly and
// through property 1.
template <typename T>
void ExpectFieldCaption(const char* Kind) {
    TFormFixture f;
    T* control = f.Make<T>();
    EXPECT_EQ(control->Caption(), "") << Kind;
    control->SetCaption("Orders");
    EXPECT_EQ(control->Caption(), "Orders") << Kind;
    EXPECT_TRUE(control->SupportsDynamicProperty(1)) << Kind;
    EXPECT_FALSE(control->SupportsDynamicProperty(0)) << Kind;
    EXPECT_EQ(control->GetDynamicProperty(1), "Orders") << Kind;
    EXPECT_EQ(control->GetDynamicProperty(3), "") << Kind;
}

}  // namespace

// One template body serves all five classes, so the kind passed here is what tells them apart in a
// failure message.
TEST(CaptionControls, HiddenStaticTextCaptions) {
    ExpectHiddenCaption<TCaptionListBox>("list box");
    ExpectHiddenCaption<TCaptionCheckListBox>("check list box");
    ExpectHiddenCaption<TCaptionMemo>("memo");
    ExpectHiddenCaption<TCaptionEdit>("edit");
    ExpectHiddenCaption<TCaptionComboBox>("combo box");
}

TEST(CaptionControls, CaptionsOfTheirOwn) {
    ExpectFieldCaption<TCaptionRichEdit>("rich edit");
    ExpectFieldCaption<TCaptionStringGrid>("string grid");
    ExpectFieldCaption<TCaptionListView>("list view");
}

// An edit's text is what the user typed, so setting the caption must not overwrite it, nor the
// text show up as the caption.
TEST(CaptionControls, AnEditsCaptionIsNotItsText) {
    TFormFixture f;
    auto* edit = f.Make<TCaptionEdit>();
    edit->SetText("typed");
    edit->SetCaption("Search for");
    EXPECT_EQ(edit->Text(), "typed");
    EXPECT_EQ(edit->Caption(), "Search for");
}

namespace {

// The base class is built first, so the form already exists when the initialiser of List calls
// Make.
struct TListBoxFixture : TFormFixture {
    TCaptionListBox* List = Make<TCaptionListBox>();
    TListBoxFixture() {
        for (const char* row : {"Aspirin", "Heparin", "Insulin", "Morphine"}) List->Items()->Add(row);
        // Shown here because a control can take the focus only on a visible form, and the keyboard
        // test calls SetFocus.
        Form->Show();
    }
    // A point 5 pixels in from the left and halfway down the row: a row from 26 to 39 gives y =
    // 32. Staying off the edges keeps the hit from landing on a neighbouring row.
    ui::TPoint RowPoint(int Row) const {
        ui::TRect r = List->ItemRect(Row);
        return {r.Left + 5, (r.Top + r.Bottom) / 2};
    }
};

}  // namespace

// The rule depends on the row that is hit. On a selected row the whole selection is kept, so an
// action can apply to all of it; on an unselected row the selection is replaced by that row alone.
// ItemIndex moves to the row in both cases.
TEST(CaptionListBox, RightClickSelectsTheRowUnderTheMouse) {
    TListBoxFixture f;
    f.List->SetRightClickSelect(true);
    f.List->SetMultiSelect(true);
    f.List->SetSelected(0, true);
    f.List->SetSelected(1, true);
    ui::TPoint p = f.RowPoint(1);  // already selected: the others stay
    ui::test::MouseUp(f.List, p.X, p.Y, ui::mbRight);
    EXPECT_TRUE(f.List->Selected(0));
    EXPECT_TRUE(f.List->Selected(1));
    EXPECT_EQ(f.List->ItemIndex(), 1);
    p = f.RowPoint(3);
    ui::test::MouseUp(f.List, p.X, p.Y, ui::mbRight);
    EXPECT_FALSE(f.List->Selected(0));
    EXPECT_FALSE(f.List->Selected(1));
    EXPECT_TRUE(f.List->Selected(3));
    EXPECT_EQ(f.List->ItemIndex(), 3);
}

TEST(CaptionListBox, RightClickOutsideTheRowsClearsItemIndex) {
    TListBoxFixture f;
    f.List->SetRightClickSelect(true);
    f.List->SetItemIndex(2);
    // Four rows do not fill the 150 pixel high box, so a point 3 pixels above its lower edge lies
    // below the last row.
    ui::test::MouseUp(f.List, 20, f.List->ClientHeight() - 3, ui::mbRight);
    EXPECT_EQ(f.List->ItemIndex(), -1);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(f.List->Selected(i));
    // With the option off a right click changes nothing: row 2 stays current although row 0 is
    // clicked.
    f.List->SetRightClickSelect(false);
    f.List->SetItemIndex(2);
    ui::TPoint p = f.RowPoint(0);
    ui::test::MouseUp(f.List, p.X, p.Y, ui::mbRight);
    EXPECT_EQ(f.List->ItemIndex(), 2);
}

// The hint has to be emptied when the mouse leaves the rows, or the last row's text would stay up
// over blank space.
TEST(CaptionListBox, HintFollowsTheRowUnderTheMouse) {
    TListBoxFixture f;
    f.List->SetHintOnItem(true);
    ui::TPoint p = f.RowPoint(2);
    ui::test::MouseMove(f.List, p.X, p.Y);
    EXPECT_EQ(f.List->Hint(), "Insulin");
    ui::test::MouseMove(f.List, 20, f.List->ClientHeight() - 3);
    EXPECT_EQ(f.List->Hint(), "");
    f.List->SetHintOnItem(false);
    ui::test::MouseMove(f.List, p.X, p.Y);
    // The hint was already empty when the option was switched off, so this shows that moving over
    // "Insulin" no longer fills it.
    EXPECT_EQ(f.List->Hint(), "");
}

// In a multi-select list ItemIndex is the caret and is separate from the selection: Ctrl with an
// arrow moves it without selecting, and Ctrl+Space flips the row it stands on. Right moves it down
// just as Down does.
TEST(CaptionListBox, CtrlKeysMoveTheCaretAndFlipSelections) {
    TListBoxFixture f;
    f.List->SetMultiSelect(true);
    f.List->SetFocus();
    f.List->SetItemIndex(1);
    ui::test::PressKey(f.List, ui::VK_DOWN, ui::ssCtrl);
    EXPECT_EQ(f.List->ItemIndex(), 2);
    EXPECT_FALSE(f.List->Selected(2));
    ui::test::PressKey(f.List, ui::VK_SPACE, ui::ssCtrl);
    EXPECT_TRUE(f.List->Selected(2));
    ui::test::PressKey(f.List, ui::VK_RIGHT, ui::ssCtrl);
    ui::test::PressKey(f.List, ui::VK_RIGHT, ui::ssCtrl);  // stays on the last row
    EXPECT_EQ(f.List->ItemIndex(), 3);
    ui::test::PressKey(f.List, ui::VK_SPACE, ui::ssCtrl);
    ui::test::PressKey(f.List, ui::VK_SPACE, ui::ssCtrl);
    EXPECT_FALSE(f.List->Selected(3));
    // From row 3 three presses reach row 0 and the other two must stay there. Row 2 is still
    // selected afterwards, and it is the single one, since row 3 was flipped twice.
    for (int i = 0; i < 5; ++i) ui::test::PressKey(f.List, ui::VK_UP, ui::ssCtrl);
    EXPECT_EQ(f.List->ItemIndex(), 0);
    EXPECT_TRUE(f.List->Selected(2));
    EXPECT_EQ(f.List->SelCount(), 1);
}

// Cells are numbered from 1, row by row, leaving out the fixed ones: (Row - FixedRows) * (ColCount
// - FixedCols) + (Col - FixedCols) + 1. With four columns and one fixed row and column, column 3
// of row 4 is 3 * 3 + 2 + 1 = 12.
TEST(CaptionStringGrid, CellNumbersCountTheCellsThatAreNotFixed) {
    TFormFixture f;
    auto* grid = f.Make<TCaptionStringGrid>();
    grid->SetColCount(4);
    grid->SetRowCount(5);
    struct Case {
        int FixedCols, FixedRows, Col, Row, Index;
    };
    const Case cases[] = {
        {1, 1, 1, 1, 1},  // the first data cell
        {1, 1, 3, 1, 3},
        {1, 1, 1, 2, 4},
        {1, 1, 3, 4, 12},
        {0, 0, 0, 0, 1},
        {0, 0, 3, 1, 8},
        {2, 1, 2, 1, 1},
    };
    for (const auto& c : cases) {
        grid->SetFixedCols(c.FixedCols);
        grid->SetFixedRows(c.FixedRows);
        EXPECT_EQ(grid->ColRowToIndex(c.Col, c.Row), c.Index) << c.Col << "," << c.Row;
        // Starting at -1, which no case expects, makes a result that was never written fail. The
        // way back for 12 is 11 / 3 = 3 remainder 2, so row 4 and column 3 once the fixed cells
        // are added.
        int col = -1, row = -1;
        grid->IndexToColRow(c.Index, col, row);
        EXPECT_EQ(col, c.Col) << c.Index;
        EXPECT_EQ(row, c.Row) << c.Index;
    }
}

TEST(CaptionStringGrid, ArrowsAndTabTellTheFocusedCell) {
    TFormFixture f;
    auto* grid = f.Make<TCaptionStringGrid>();
    grid->SetColCount(3);
    grid->SetRowCount(3);
    f.Form->Show();
    grid->SetFocus();
    std::vector<int> told;
    // Set after SetFocus, so a notice from taking the focus itself is not recorded.
    ui::WinEventHook = [&](ui::UINT Event, ui::TControl* Control, int ObjectID, int ChildID) {
        EXPECT_EQ(Event, ui::EVENT_OBJECT_FOCUS);
        EXPECT_EQ(Control, grid);
        EXPECT_EQ(ObjectID, ui::OBJID_CLIENT);
        told.push_back(ChildID);
    };
    // Column 2 of row 1 is cell 2, because the grid starts with one fixed row and column and so
    // has two data columns. Row 2 below makes it (2 - 1) * 2 + 1 + 1 = 4.
    grid->SetCol(2);
    grid->SetRow(1);
    ui::test::KeyUp(grid, ui::VK_RIGHT);
    ui::test::KeyUp(grid, ui::VK_DOWN, ui::ssShift);  // arrows with a shift key: no notice
    ui::test::KeyUp(grid, ui::VK_TAB, ui::ssShift);
    ui::test::KeyUp(grid, ui::VK_TAB, ui::ssCtrl);
    ui::test::KeyUp(grid, ui::VK_RETURN);
    grid->SetRow(2);
    ui::test::KeyUp(grid, ui::VK_TAB);
    // The hook is global and its lambda refers to locals of this test, so it must be cleared
    // before they go out of scope.
    ui::WinEventHook = nullptr;
    // The five key releases on cell 2 give two notices, and the plain Tab after the move gives the
    // one for cell 4.
    EXPECT_EQ(told, (std::vector<int>{2, 2, 4}));
    EXPECT_FALSE(grid->JustToTab());
}

namespace {

struct TListViewFixture : TFormFixture {
    TCaptionListView* View = Make<TCaptionListView>();
    TListViewFixture() {
        View->SetViewStyle(ui::vsReport);
        for (int i = 0; i < 3; ++i) View->Columns()->Add();
        // The first number picks the piece for the caption column, and the others fill the
        // sub-items in the order given.
        View->SetPieces("2,4");
    }
};

}  // namespace

// ItemIEN and ItemID both read piece 1 of the selected row, as a number and as text. The number is
// 0 for no selection as well as for text that is not numeric, so ItemID is needed to tell the two
// apart.
TEST(CaptionListView, ItemsShowTheirPieces) {
    TListViewFixture f;
    EXPECT_EQ(f.View->Pieces(), "2,4");
    EXPECT_EQ(f.View->Add("12^Smith^X^Ward 3"), 0);
    auto* item = f.View->CaptionItem(0);
    EXPECT_EQ(item->Caption(), "Smith");
    ASSERT_EQ(item->SubItems()->Count(), 1);
    EXPECT_EQ(item->SubItems()->Strings(0), "Ward 3");
    EXPECT_EQ(f.View->ItemIEN(), 0);  // nothing selected
    EXPECT_EQ(f.View->ItemID(), "");
    f.View->SetItemIndex(0);
    EXPECT_EQ(f.View->ItemIEN(), 12);
    EXPECT_EQ(f.View->ItemID(), "12");
    f.View->Add("abc^Jones");
    f.View->SetItemIndex(1);
    EXPECT_EQ(f.View->ItemIEN(), 0);  // not a number
    EXPECT_EQ(f.View->ItemID(), "abc");
    // "abc^Jones" has no piece 4, yet the sub-item is created empty, so the columns still line up.
    EXPECT_EQ(f.View->CaptionItem(1)->SubItems()->Strings(0), "");
}

TEST(CaptionListView, WithoutPiecesTheCaptionStaysEmpty) {
    TListViewFixture f;
    f.View->SetPieces("");
    f.View->Add("1^Smith");
    EXPECT_EQ(f.View->CaptionItem(0)->Caption(), "");
    EXPECT_EQ(f.View->CaptionItem(0)->SubItems()->Count(), 0);
    // The whole string is kept even when none of it is shown.
    EXPECT_EQ(f.View->Get(0), "1^Smith");
}

// Put must work on a row made under other settings: it creates the missing sub-items and
// overwrites those already there. "2,4,1" puts piece 4 in the first and piece 1 in the second, so
// the order follows the setting and not the string.
TEST(CaptionListView, PutAddsTheSubItemsAnItemLacks) {
    TListViewFixture f;
    f.View->SetPieces("");
    f.View->Add("1^Smith^^Ward 1");  // added without pieces: no sub-items
    f.View->SetPieces("2,4,1");
    f.View->Put(0, "7^Brown^^Ward 9");
    auto* item = f.View->CaptionItem(0);
    EXPECT_EQ(item->Caption(), "Brown");
    ASSERT_EQ(item->SubItems()->Count(), 2);
    EXPECT_EQ(item->SubItems()->Strings(0), "Ward 9");
    EXPECT_EQ(item->SubItems()->Strings(1), "7");
    f.View->EditItem(0, "8^Green^^Ward 2");
    EXPECT_EQ(item->SubItems()->Strings(0), "Ward 2");
    EXPECT_EQ(item->SubItems()->Count(), 2);  // replaced, not added again
    f.View->Put(5, "ignored");
    f.View->Put(-1, "ignored");
    EXPECT_EQ(f.View->Items()->Count(), 1);
}

TEST(CaptionListView, ObjectsAndOutOfRangeIndexes) {
    TListViewFixture f;
    // The marker lives on the stack, so the list must hold just the pointer and never free it.
    rtl::TObject marker;
    f.View->Add("1^A", &marker);
    f.View->AddObject("2^B", nullptr);
    EXPECT_EQ(f.View->GetObj(0), &marker);
    EXPECT_EQ(f.View->GetObj(1), nullptr);
    EXPECT_EQ(f.View->GetObj(2), nullptr);
    EXPECT_EQ(f.View->Get(-1), "");
    EXPECT_EQ(f.View->Get(2), "");
    // Reads outside the list give null, an empty string or 0, and the PutObj on row 7 below is
    // ignored, so callers need not check the index first.
    EXPECT_EQ(f.View->GetIEN(9), 0);
    f.View->PutObj(1, &marker);
    f.View->PutObj(7, &marker);
    EXPECT_EQ(f.View->GetObj(1), &marker);
}

TEST(CaptionListView, ItemsStringsReadAndWriteTheWholeList) {
    TListViewFixture f;
    rtl::TObject marker;
    f.View->Add("1^A^^W1");
    f.View->Add("2^B^^W2", &marker);
    // This is a view onto the rows and not a copy: assigning to it replaces the rows, with
    // captions, sub-items and objects rebuilt from the new strings.
    rtl::TStrings* lines = f.View->ItemsStrings();
    ASSERT_EQ(lines->Count(), 2);
    EXPECT_EQ(lines->Strings(1), "2^B^^W2");
    EXPECT_EQ(lines->Objects(1), &marker);
    rtl::TStringList replacement;
    replacement.Add("5^E^^W5");
    replacement.AddObject("6^F^^W6", &marker);
    replacement.Add("7^G");
    lines->Assign(&replacement);
    ASSERT_EQ(f.View->Items()->Count(), 3);
    EXPECT_EQ(f.View->CaptionItem(0)->Caption(), "E");
    EXPECT_EQ(f.View->CaptionItem(1)->SubItems()->Strings(0), "W6");
    EXPECT_EQ(f.View->GetObj(1), &marker);
    EXPECT_EQ(f.View->GetIEN(2), 7);
    // Assigning normally clears the target first, which here would also empty the source and lose
    // all three rows.
    f.View->SetItemsStrings(f.View->ItemsStrings());  // its own list: kept
    EXPECT_EQ(f.View->Items()->Count(), 3);
    EXPECT_EQ(f.View->Get(2), "7^G");
}

TEST(CaptionListView, SelectByIENTakesTheFirstMatch) {
    TListViewFixture f;
    for (const char* s : {"4^A", "9^B", "9^C"}) f.View->Add(s);
    EXPECT_EQ(f.View->SelectByIEN(9), 1);
    EXPECT_EQ(f.View->Selected(), f.View->Items()->Item(1));
    EXPECT_EQ(f.View->ItemFocused(), f.View->Items()->Item(1));
    EXPECT_EQ(f.View->SelectByIEN(5), -1);
    // A failed search returns -1 and leaves the earlier selection alone.
    EXPECT_EQ(f.View->Selected(), f.View->Items()->Item(1));
}

// The first item gets the focus so that the keyboard has a place to start from, but it must not be
// selected, since nobody has chosen it.
TEST(CaptionListView, FocusWithoutSelectionFocusesTheFirstItem) {
    TListViewFixture f;
    f.View->Add("1^A");
    f.View->Add("2^B");
    f.Form->Show();
    f.View->SetFocus();
    EXPECT_EQ(f.View->ItemFocused(), f.View->Items()->Item(0));
    EXPECT_EQ(f.View->Selected(), nullptr);
}

TEST(CaptionListView, AutoSizeWidensEveryColumnByTheMargin) {
    TListViewFixture f;
    f.View->Columns()->Items(0)->SetWidth(40);
    f.View->Columns()->Items(1)->SetWidth(300);
    f.View->Add("1^Short^^W");  // AutoSize off: untouched
    EXPECT_EQ(f.View->Columns()->Items(0)->Width(), 40);
    f.View->SetAutoSize(true);
    f.View->Add("2^A rather long name indeed^^W");
    ui::TCanvas canvas;
    canvas.Font()->Assign(f.View->Font());
    // The text is measured with the view's own font, so the expected width holds whatever font is
    // in use. The wider of text and present width wins, and the margin of 20 is added to that.
    EXPECT_EQ(f.View->Columns()->Items(0)->Width(),
              std::max(40, canvas.TextWidth("A rather long name indeed")) + 20);
    // "W" is far narrower than 300, so the column keeps its width and still gains the margin: 300
    // + 20.
    EXPECT_EQ(f.View->Columns()->Items(1)->Width(), 320);
}
