// The standard controls' adapters: what a grid, a check list box and a list-view item are read
// as, and item identities that stay apart in large grids and lists.
#include "accessibility/QZ508StandardComponents.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/ui/CheckLst.h"
#include "platform/ui/Grids.h"
#include "platform/ui/ListView.h"

using namespace zelt;

TEST(GridAdapter, ValueNamesColumnRowAndCell) {
    struct Case {
        const char* name;
        // The column and row are zero-based grid positions that count the fixed cells too.
        int fixedCols, fixedRows, col, row;
        std::string value;
    };
    // Spoken positions start at one and leave out the fixed cells. With none fixed, column 1 of 5
    // is read as "column 2 of 5"; with one fixed column, column 3 is read as "column 3 of 4". A
    // header text replaces the count for its own direction only, so the last case mixes a counted
    // column with the row name Aspirin.
    const Case cases[] = {
        {"no fixed cells", 0, 0, 1, 0, "column 2 of 5, row 1 of 12, blank"},
        {"headers from the fixed cells", 1, 1, 2, 3, "column Dose, row Aspirin, 81 mg"},
        {"an empty header counts instead", 1, 1, 3, 3, "column 3 of 4, row Aspirin, blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = rtl::CreateUnique<ui::TStringGrid>(nullptr);
        grid->SetColCount(5);
        grid->SetRowCount(12);
        grid->SetFixedCols(c.fixedCols);
        grid->SetFixedRows(c.fixedRows);
        grid->SetCells(2, 0, "Dose^mg");  // read up to the "^"
        grid->SetCells(0, 3, "Aspirin");
        // Cell texts are cut at the "^" just as headers are, so the second case expects "81 mg".
        grid->SetCells(2, 3, "81 mg^x");
        grid->SetCol(c.col);
        grid->SetRow(c.row);
        TCustomGrid508Manager adapter;
        EXPECT_EQ(adapter.GetValue(grid.get()), c.value);
        // The blanks around the word are part of the name and are compared exactly.
        EXPECT_EQ(adapter.GetComponentName(grid.get()), " grid ");
    }
}

TEST(GridAdapter, InstructionsNameTheTabKeyWhenItMovesBetweenCells) {
    auto grid = rtl::CreateUnique<ui::TStringGrid>(nullptr);
    TCustomGrid508Manager adapter;
    // Cleared explicitly so that the first expectation does not depend on the options a new grid
    // starts with.
    grid->SetOptions(grid->Options() & ~ui::goTabs);
    EXPECT_EQ(adapter.GetInstructions(grid.get()), "To move to items use the arrow keys");
    grid->SetOptions(grid->Options() | ui::goTabs);
    // The two blanks before "or" belong to the expected text.
    EXPECT_EQ(adapter.GetInstructions(grid.get()), "To move to items use the arrow  or tab keys");
}

TEST(GridAdapter, EveryCellOfAWideGridHasItsOwnIdentity) {
    auto grid = rtl::CreateUnique<ui::TStringGrid>(nullptr);
    grid->SetColCount(1100);  // wider than the thousand a row once made room for
    grid->SetRowCount(3);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    TCustomGrid508Manager adapter;
    std::set<uint64_t> seen;
    // The columns lie on both sides of one thousand, where identities built as row times 1000 plus
    // column would collide: row 0, column 1000 and row 1, column 0 would both give 1000. The set
    // refuses a value it already holds, so a repeat among the 21 cells fails and names its row and
    // column.
    for (int row = 0; row < 3; ++row)
        for (int col : {0, 1, 998, 999, 1000, 1001, 1099}) {
            grid->SetCol(col);
            grid->SetRow(row);
            EXPECT_TRUE(seen.insert(adapter.GetItem(grid.get())).second) << row << "," << col;
        }
}

TEST(CheckListAdapter, DescribesTheCurrentOrFirstItemAndNothingWhenEmpty) {
    auto list = rtl::CreateUnique<ui::TCheckListBox>(nullptr);
    TCheckListBox508Manager adapter;
    EXPECT_EQ(adapter.GetComponentName(list.get()), "Check List Box");
    // With no items there is nothing to describe, so the instructions and the state are empty,
    // while the component name is still given.
    EXPECT_EQ(adapter.GetItemInstructions(list.get()), "");
    EXPECT_EQ(adapter.GetState(list.get()), "");
    list->Items()->Add("Penicillin");
    list->Items()->Add("Latex");
    list->SetChecked(0, true);
    list->SetItemIndex(-1);
    EXPECT_EQ(adapter.GetState(list.get()), "checked");  // none selected: the first
    EXPECT_EQ(adapter.GetItemInstructions(list.get()), "to clear check mark press space bar");
    // Latex was never checked, so the answer has to change with the selection alone.
    list->SetItemIndex(1);
    EXPECT_EQ(adapter.GetState(list.get()), "not checked");
    // Allowing the grayed state also changes the component name, which is checked last.
    list->SetAllowGrayed(true);
    list->SetState(1, ui::cbGrayed);
    EXPECT_EQ(adapter.GetState(list.get()), "Partially Checked");
    EXPECT_EQ(adapter.GetComponentName(list.get()), "Three State Check List Box");
}

TEST(CheckListAdapter, LargeListsKeepItemIdentitiesApart) {
    // a list of 10001 rows at its last row and one of 10002 rows at its first once had one identity
    auto list = rtl::CreateUnique<ui::TCheckListBox>(nullptr);
    // An identity made of the count times 10000 plus the index would be 100020000 both for 10001
    // rows at index 10000 and for 10002 rows at index 0. The two positions below are exactly that
    // pair.
    for (int i = 0; i < 10001; ++i) list->Items()->Add("row");
    list->SetItemIndex(10000);
    TCheckListBox508Manager adapter;
    const uint64_t lastOfShorter = adapter.GetItem(list.get());
    list->Items()->Add("row");
    list->SetItemIndex(0);
    EXPECT_NE(adapter.GetItem(list.get()), lastOfShorter);
    const uint64_t first = adapter.GetItem(list.get());
    EXPECT_EQ(adapter.GetItem(list.get()), first);  // the same while nothing moved
}

TEST(ListViewNames, ReportViewReadsHeadersAndTextsOfVisibleColumns) {
    struct Case {
        const char* name;
        ui::TViewStyle style;
        int firstWidth, secondWidth;
        std::string caption;
        std::string expected;
    };
    // The item has no sub-items, so the Dose column reads "blank" wherever it is visible. A width
    // of 0 hides a column together with its header, and outside the report style the caption is
    // read without headers.
    const Case cases[] = {
        {"report view", ui::vsReport, 80, 60, "Aspirin", "Drug, Aspirin, Dose, blank,"},
        {"first column hidden", ui::vsReport, 0, 60, "Aspirin", "Dose, blank,"},
        {"second column hidden", ui::vsReport, 80, 0, "Aspirin", "Drug, Aspirin,"},
        {"empty caption", ui::vsReport, 80, 0, "", "Drug, blank,"},
        {"list view", ui::vsList, 80, 60, "Aspirin", "Aspirin,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = rtl::CreateUnique<ui::TListView>(nullptr);
        view->SetViewStyle(c.style);
        auto* first = view->Columns()->Add();
        first->SetCaption("Drug");
        first->SetWidth(c.firstWidth);
        auto* second = view->Columns()->Add();
        second->SetCaption("Dose");
        second->SetWidth(c.secondWidth);
        view->Items()->Add()->SetCaption(c.caption);
        // Starts out filled to show that the procedure replaces the text and does not append to
        // it.
        std::string text = "left over";
        ListViewIndexQueryProc(view.get(), 0, text);
        EXPECT_EQ(text, c.expected);
        // The view has one item, so index 1 is the first one out of range; the text of the
        // previous call must be cleared, not kept.
        ListViewIndexQueryProc(view.get(), 1, text);  // beyond the items
        EXPECT_EQ(text, "");
    }
}
