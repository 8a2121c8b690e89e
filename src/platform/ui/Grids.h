// Grids: the draw grid (cells the program paints) and the string grid (cells with text), with
// fixed rows and columns, per-column widths and per-row heights, and the current cell that
// OnSelectCell may refuse, whether the user or the code moves it.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Controls.h"

namespace ui {

class EInvalidGridOperation : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

enum TGridOption : unsigned {
    goFixedVertLine = 1,
    goFixedHorzLine = 2,
    goVertLine = 4,
    goHorzLine = 8,
    goRangeSelect = 16,
    goDrawFocusSelected = 32,
    goRowSizing = 64,
    goColSizing = 128,
    goEditing = 0x400,
    goTabs = 0x800,
    goRowSelect = 0x1000,
};
using TGridOptions = unsigned;

enum TGridDrawStateFlag : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = unsigned;

struct TGridCoord {
    int X = 0;
    int Y = 0;
    bool operator==(const TGridCoord&) const = default;
};

struct TGridRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TGridRect&) const = default;
};

using TDrawCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;
using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;

class TCustomGrid : public TCustomControl {
public:
    explicit TCustomGrid(TComponent* AOwner);

    // At least 1. Fewer than the fixed ones takes the fixed count down with it; the current cell
    // stays inside.
    int ColCount() const { return static_cast<int>(FColWidths.size()); }
    void SetColCount(int Value);
    int RowCount() const { return static_cast<int>(FRowHeights.size()); }
    void SetRowCount(int Value);
    // Must stay below the column (row) count: EInvalidGridOperation otherwise.
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int Value);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int Value);
    // Setting a default gives every column (row) that width (height).
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int Value);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int Value);
    // Outside the grid the default answers; setting there raises EInvalidGridOperation.
    int ColWidths(int Index) const;
    void SetColWidths(int Index, int Value);
    int RowHeights(int Index) const;
    void SetRowHeights(int Index, int Value);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);

    // The current cell. Moving it asks OnSelectCell, which may refuse; a cell outside the grid
    // raises EInvalidGridOperation.
    int Col() const { return FCurrent.X; }
    void SetCol(int Value);
    int Row() const { return FCurrent.Y; }
    void SetRow(int Value);
    // The selected block of cells: the current cell, or the range the user dragged or
    // shift-clicked with goRangeSelect, or the current row with goRowSelect.
    TGridRect Selection() const;
    void SetSelection(const TGridRect& Value);
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions Value);
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value) { FDefaultDrawing = Value; }
    // The first scrolled row and column shown after the fixed ones.
    int TopRow() const { return FTopLeft.Y; }
    void SetTopRow(int Value);
    int LeftCol() const { return FTopLeft.X; }
    void SetLeftCol(int Value);
    int VisibleRowCount() const;
    int VisibleColCount() const;

    // Where a cell is drawn in the client area; empty when it is scrolled out of view.
    TRect CellRect(int ACol, int ARow) const;
    // The cell under a point, or -1, -1 outside the cells.
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
    TGridCoord MouseCoord(int X, int Y) const;
    unsigned DialogCode() const override;

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    // The first scrolled row or column changed (by code or by moving the current cell).
    TNotifyEvent OnTopLeftChanged;

protected:
    virtual bool SelectCell(int ACol, int ARow);
    // Draws one cell; the base fills it and then lets OnDrawCell paint.
    virtual void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState);
    // The grid's size changed from the old counts (for descendants that keep cell data).
    virtual void SizeChanged(int OldColCount, int OldRowCount);
    // Moves the current cell for code or the user; answers whether it moved.
    bool MoveCurrent(int ACol, int ARow, bool MoveAnchor);
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    void ChangeSize(int NewColCount, int NewRowCount);
    void ClampCurrent();
    void MakeCurrentVisible();
    TGridDrawState DrawStateOf(int ACol, int ARow) const;
    int ColLeft(int ACol) const;
    int RowTop(int ARow) const;

    std::vector<int> FColWidths;
    std::vector<int> FRowHeights;
    int FFixedCols = 1;
    int FFixedRows = 1;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    int FGridLineWidth = 1;
    TGridOptions FOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    bool FDefaultDrawing = true;
    TGridCoord FCurrent{1, 1};
    TGridCoord FAnchor{1, 1};
    TGridCoord FTopLeft{1, 1};
    bool FSelecting = false;  // a drag that extends the range
};

class TDrawGrid : public TCustomGrid {
public:
    using TCustomGrid::TCustomGrid;
};

class TStringGrid : public TDrawGrid {
public:
    explicit TStringGrid(TComponent* AOwner);
    // "" for a cell never set. Cells beyond the grid may be set; they go when the grid shrinks
    // past them, so they do not come back when it grows again.
    std::string Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const std::string& Value);
    TObject* Objects(int ACol, int ARow) const;
    void SetObjects(int ACol, int ARow, TObject* Value);

protected:
    void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
    void SizeChanged(int OldColCount, int OldRowCount) override;

private:
    struct TCell {
        std::string Text;
        TObject* Object = nullptr;
    };
    std::map<std::pair<int, int>, TCell> FCells;  // by (column, row)
};

}  // namespace ui
