// Grids: sizes, fixed cells, the current cell that OnSelectCell may refuse, string cells and
// what the user's clicks and keys do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/QtBridge.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

namespace {

struct TGridFixture {
    std::unique_ptr<TForm> Form = rtl::CreateUnique<TForm>(nullptr);
    TStringGrid* Grid = nullptr;
    std::vector<std::string> Asked;
    bool Allow = true;
    TGridFixture() {
        Form->SetClientSize(500, 400);
        Grid = rtl::Create<TStringGrid>(Form.get());
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, 400, 300);
        Grid->OnSelectCell = [this](TObject*, int C, int R, bool& CanSelect) {
            Asked.push_back(std::to_string(C) + "," + std::to_string(R));
            CanSelect = Allow;
        };
        Form->Show();
    }
    void ClickCell(int C, int R, TShiftState Shift = 0) {
        TRect r = Grid->CellRect(C, R);
        test::ClickMouse(Grid, r.Left + 3, r.Top + 3, mbLeft, Shift);
    }
};

}  // namespace

TEST(Grid, StartsWithTheClassDefaults) {
    TGridFixture f;
    EXPECT_EQ(f.Grid->ColCount(), 5);
    EXPECT_EQ(f.Grid->RowCount(), 5);
    EXPECT_EQ(f.Grid->FixedCols(), 1);
    EXPECT_EQ(f.Grid->FixedRows(), 1);
    EXPECT_EQ(f.Grid->Col(), 1);
    EXPECT_EQ(f.Grid->Row(), 1);
    EXPECT_EQ(f.Grid->ColWidths(3), 64);
    EXPECT_EQ(f.Grid->RowHeights(3), 24);
}

TEST(Grid, FixedCountsStayBelowTheCounts) {
    TGridFixture f;
    EXPECT_THROW(f.Grid->SetFixedRows(5), EInvalidGridOperation);
    EXPECT_THROW(f.Grid->SetFixedCols(-1), EInvalidGridOperation);
    f.Grid->SetFixedRows(3);
    f.Grid->SetRowCount(2);  // fewer rows take the fixed count down
    EXPECT_EQ(f.Grid->FixedRows(), 1);
    EXPECT_EQ(f.Grid->Row(), 1);
    f.Grid->SetColCount(0);
    EXPECT_EQ(f.Grid->ColCount(), 1);
    EXPECT_EQ(f.Grid->FixedCols(), 0);
}

// A grid without fixed columns or rows shows its first ones, and a click there reaches them.
TEST(Grid, FewerFixedCellsShowTheFirstScrollableOnes) {
    TGridFixture f;
    f.Grid->SetFixedCols(0);
    f.Grid->SetFixedRows(0);
    EXPECT_EQ(f.Grid->LeftCol(), 0);
    EXPECT_EQ(f.Grid->TopRow(), 0);
    f.ClickCell(0, 0);
    EXPECT_EQ(f.Grid->Col(), 0);
    EXPECT_EQ(f.Grid->Row(), 0);
    f.Grid->SetFixedCols(2);  // more fixed columns push the first scrollable one along
    EXPECT_EQ(f.Grid->LeftCol(), 2);
    f.Grid->SetLeftCol(3);
    f.Grid->SetFixedCols(1);  // a scrolled grid keeps its place
    EXPECT_EQ(f.Grid->LeftCol(), 3);
}

TEST(Grid, ShrinkingKeepsTheCurrentCellInside) {
    TGridFixture f;
    f.Grid->SetRowCount(10);
    f.Grid->SetRow(9);
    f.Grid->SetCol(4);
    f.Asked.clear();
    f.Grid->SetRowCount(4);
    f.Grid->SetColCount(3);
    EXPECT_EQ(f.Grid->Row(), 3);
    EXPECT_EQ(f.Grid->Col(), 2);
    EXPECT_TRUE(f.Asked.empty()) << "shrinking asks no one";
}

TEST(Grid, MovingTheCurrentCellByCodeAsksOnSelectCell) {
    TGridFixture f;
    f.Grid->SetRow(3);
    f.Grid->SetCol(2);
    f.Grid->SetCol(2);  // no move: not asked
    EXPECT_EQ(f.Asked, (std::vector<std::string>{"1,3", "2,3"}));
    f.Allow = false;
    f.Grid->SetRow(4);
    EXPECT_EQ(f.Grid->Row(), 3) << "refused";
    EXPECT_THROW(f.Grid->SetRow(5), EInvalidGridOperation);
    EXPECT_THROW(f.Grid->SetCol(-1), EInvalidGridOperation);
}

TEST(Grid, DefaultSizesResetEveryColumnAndRow) {
    TGridFixture f;
    f.Grid->SetColWidths(2, 100);
    f.Grid->SetRowHeights(0, 40);
    EXPECT_EQ(f.Grid->ColWidths(2), 100);
    EXPECT_EQ(f.Grid->CellRect(3, 1).Left, 64 + 1 + 64 + 1 + 100 + 1);
    f.Grid->SetDefaultColWidth(30);
    EXPECT_EQ(f.Grid->ColWidths(2), 30);
    EXPECT_EQ(f.Grid->RowHeights(0), 40);
    f.Grid->SetDefaultRowHeight(18);
    EXPECT_EQ(f.Grid->RowHeights(0), 18);
    EXPECT_EQ(f.Grid->ColWidths(99), 30) << "outside the grid the default answers";
    EXPECT_THROW(f.Grid->SetColWidths(5, 10), EInvalidGridOperation);
    f.Grid->SetColCount(7);
    EXPECT_EQ(f.Grid->ColWidths(6), 30) << "new columns take the default";
}

TEST(Grid, CellsUnderPointsAndBack) {
    TGridFixture f;
    struct Case {
        int X, Y, Col, Row;
    };
    const Case cases[] = {
        {0, 0, 0, 0}, {63, 23, 0, 0}, {65, 25, 1, 1}, {64, 24, 0, 0},  // the line belongs to the cell before
        {4 * 65 + 2, 4 * 25 + 2, 4, 4}, {5 * 65 + 2, 10, -1, -1}, {10, 5 * 25 + 2, -1, -1}, {-1, 5, -1, -1},
    };
    for (const auto& c : cases) {
        TGridCoord cell = f.Grid->MouseCoord(c.X, c.Y);
        EXPECT_EQ(cell, (TGridCoord{c.Col, c.Row})) << c.X << "," << c.Y;
    }
}

TEST(Grid, ScrolledOutCellsHaveNoRect) {
    TGridFixture f;
    f.Grid->SetRowCount(50);
    f.Grid->SetRow(40);
    EXPECT_GT(f.Grid->TopRow(), 1);
    EXPECT_EQ(f.Grid->CellRect(1, 1).Width(), 0);
    TRect current = f.Grid->CellRect(1, 40);
    EXPECT_GT(current.Height(), 0);
    EXPECT_LE(current.Bottom, f.Grid->ClientHeight());
    EXPECT_EQ(f.Grid->CellRect(0, 0).Top, 0) << "fixed rows stay";
    EXPECT_EQ(f.Grid->MouseCoord(current.Left + 2, current.Top + 2), (TGridCoord{1, 40}));
}

TEST(StringGrid, CellsHoldTextAndGoWhenTheGridShrinksPastThem) {
    TGridFixture f;
    f.Grid->SetCells(4, 4, "last");
    f.Grid->SetCells(0, 2, "fixed");
    f.Grid->SetCells(9, 9, "beyond");  // may be set before the grid grows to it
    EXPECT_EQ(f.Grid->Cells(4, 4), "last");
    EXPECT_EQ(f.Grid->Cells(3, 3), "");
    f.Grid->SetRowCount(3);
    f.Grid->SetRowCount(5);
    EXPECT_EQ(f.Grid->Cells(4, 4), "") << "does not come back";
    EXPECT_EQ(f.Grid->Cells(0, 2), "fixed");
    f.Grid->SetColCount(10);
    f.Grid->SetRowCount(10);
    EXPECT_EQ(f.Grid->Cells(9, 9), "beyond");
    EXPECT_THROW(f.Grid->SetCells(-1, 0, "x"), EInvalidGridOperation);
}

TEST(Grid, DrawCellGetsEveryShownCellWithItsState) {
    TGridFixture f;
    f.Grid->SetColCount(3);
    f.Grid->SetRowCount(3);
    std::vector<std::string> drawn;
    f.Grid->OnDrawCell = [&](TObject*, int C, int R, TRect, TGridDrawState S) {
        drawn.push_back(std::to_string(C) + "," + std::to_string(R) + ((S & gdFixed) ? "F" : "") +
                        ((S & gdFocused) ? "*" : "") + ((S & gdSelected) ? "S" : ""));
    };
    f.Grid->Repaint();
    QWidget* w = WidgetOf(f.Grid);
    w->grab();  // paints the grid into a picture, through its paint event
    EXPECT_EQ(drawn, (std::vector<std::string>{"0,0F", "1,0F", "2,0F", "0,1F", "1,1*", "2,1", "0,2F", "1,2", "2,2"}));
}

TEST(Grid, ClicksAndKeysMoveTheCurrentCellAndShiftSelectsARange) {
    TGridFixture f;
    f.ClickCell(2, 2);
    EXPECT_EQ(f.Grid->Col(), 2);
    EXPECT_EQ(f.Grid->Row(), 2);
    f.ClickCell(0, 3);  // a fixed cell is no choice
    EXPECT_EQ(f.Grid->Row(), 2);
    f.ClickCell(4, 3, ssShift);
    EXPECT_EQ(f.Grid->Selection(), (TGridRect{2, 2, 4, 3}));
    test::PressKey(f.Grid, VK_DOWN);
    EXPECT_EQ(f.Grid->Row(), 4);
    EXPECT_EQ(f.Grid->Selection(), (TGridRect{4, 4, 4, 4}));
    test::PressKey(f.Grid, VK_HOME, ssCtrl);
    EXPECT_EQ(f.Grid->Col(), 1);
    EXPECT_EQ(f.Grid->Row(), 1);
    f.Allow = false;
    test::PressKey(f.Grid, VK_RIGHT);
    EXPECT_EQ(f.Grid->Col(), 1) << "refused";
    EXPECT_EQ(f.Asked.back(), "2,1");
}

TEST(Grid, RowSelectSelectsTheWholeRow) {
    TGridFixture f;
    f.Grid->SetOptions(f.Grid->Options() | goRowSelect);
    f.Grid->SetRow(3);
    EXPECT_EQ(f.Grid->Selection(), (TGridRect{1, 3, 4, 3}));
}
