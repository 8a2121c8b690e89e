// The grids' sizes, current cell and selection, drawing, clicks and keys, and the string cells.
#include "platform/ui/Grids.h"

#include <algorithm>

#include "platform/ui/ExtCtrls.h"

namespace ui {

namespace {

// Keeps a grid as two lists of column widths and row heights plus three coordinates: the current
// cell, the anchor opposite it in the selection, and the first scrolling cell shown at the top
// left. Changes of size or fixed counts pass through ClampCurrent, which brings all three back
// into range. Clicks, drags and keys are turned into a target cell and go through MoveCurrent,
// where SelectCell can refuse the move. Painting and hit testing both lay cells out as the fixed
// ones first and then those from the scroll position on, so the two must change together. The
// string grid adds a sparse map of cell contents and drops entries when the grid shrinks.
[[noreturn]] void IndexOutOfRange() { throw EInvalidGridOperation("Grid index out of range"); }

}  // namespace

// Fills the two size lists directly, giving a 5 by 5 grid, without going through ChangeSize and
// its SizeChanged hook.
TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
    SetParentColor(false);
    SetColor(clWindow);
    SetBounds(0, 0, 320, 120);
    SetTabStop(true);
    FColWidths.assign(5, FDefaultColWidth);
    FRowHeights.assign(5, FDefaultRowHeight);
}

// Tab is asked for only with goTabs, matching KeyDown, which leaves the key alone without that
// option.
unsigned TCustomGrid::DialogCode() const {
    return dlgcWantArrows | dlgcKeyDownFirst | ((FOptions & goTabs) ? dlgcWantTab : 0u);
}

// --- size ----------------------------------------------------------------------------------------

void TCustomGrid::ChangeSize(int NewColCount, int NewRowCount) {
    // The old counts must be read before the lists are resized, because SizeChanged needs them to
    // tell which cells were cut off. Existing widths and heights are kept, and only added columns
    // and rows get the defaults.
    const int oldCols = ColCount(), oldRows = RowCount();
    FColWidths.resize(static_cast<size_t>(NewColCount), FDefaultColWidth);
    FRowHeights.resize(static_cast<size_t>(NewRowCount), FDefaultRowHeight);
    ClampCurrent();
    SizeChanged(oldCols, oldRows);
    Invalidate();
}

// Hook for descendants, called when the new counts already apply; the arguments are the old ones.
void TCustomGrid::SizeChanged(int, int) {}

void TCustomGrid::ClampCurrent() {
    // the current cell, the anchor and the scroll position stay inside the scrolling cells
    auto clamp = [this](TGridCoord& C) {
        // The lower bound is capped at the last column because std::clamp needs its low bound not
        // to exceed its high one.
        C.X = std::clamp(C.X, std::min(FFixedCols, ColCount() - 1), ColCount() - 1);
        C.Y = std::clamp(C.Y, std::min(FFixedRows, RowCount() - 1), RowCount() - 1);
    };
    clamp(FCurrent);
    clamp(FAnchor);
    clamp(FTopLeft);
}

void TCustomGrid::SetColCount(int Value) {
    // A grid keeps at least one column, so zero or a negative count becomes 1.
    Value = std::max(1, Value);
    if (Value == ColCount()) return;
    // Fixed columns must stay fewer than all columns: shrinking to 2 columns with 3 fixed leaves 1
    // fixed. This comes before ChangeSize, whose clamping reads the fixed count.
    if (FFixedCols >= Value) FFixedCols = Value - 1;
    ChangeSize(Value, RowCount());
}

void TCustomGrid::SetRowCount(int Value) {
    Value = std::max(1, Value);
    if (Value == RowCount()) return;
    if (FFixedRows >= Value) FFixedRows = Value - 1;
    ChangeSize(ColCount(), Value);
}

void TCustomGrid::SetFixedCols(int Value) {
    if (Value < 0) IndexOutOfRange();
    if (Value >= ColCount()) throw EInvalidGridOperation("Fixed column count must be less than column count");
    // An unscrolled grid starts right after its fixed columns, whatever their count.
    if (FTopLeft.X == FFixedCols || FTopLeft.X < Value) FTopLeft.X = Value;
    // Set after the scroll test above, which compares with the old count. With 1 fixed column and
    // the view starting at column 1, a change to 2 moves the start to 2; a view scrolled to column
    // 5 stays there.
    FFixedCols = Value;
    // Moves the current cell and the anchor out of columns that have just become fixed.
    ClampCurrent();
    Invalidate();
}

void TCustomGrid::SetFixedRows(int Value) {
    if (Value < 0) IndexOutOfRange();
    if (Value >= RowCount()) throw EInvalidGridOperation("Fixed row count must be less than row count");
    if (FTopLeft.Y == FFixedRows || FTopLeft.Y < Value) FTopLeft.Y = Value;
    FFixedRows = Value;
    ClampCurrent();
    Invalidate();
}

void TCustomGrid::SetDefaultColWidth(int Value) {
    FDefaultColWidth = std::max(0, Value);
    // Overwrites every column's width, including those set one by one with SetColWidths, so
    // individual widths have to be set afterwards.
    std::fill(FColWidths.begin(), FColWidths.end(), FDefaultColWidth);
    Invalidate();
}

void TCustomGrid::SetDefaultRowHeight(int Value) {
    FDefaultRowHeight = std::max(0, Value);
    std::fill(FRowHeights.begin(), FRowHeights.end(), FDefaultRowHeight);
    Invalidate();
}

int TCustomGrid::ColWidths(int Index) const {
    // Reading outside the grid answers the default width, whereas SetColWidths throws for the same
    // index.
    if (Index < 0 || Index >= ColCount()) return FDefaultColWidth;
    return FColWidths[static_cast<size_t>(Index)];
}

void TCustomGrid::SetColWidths(int Index, int Value) {
    if (Index < 0 || Index >= ColCount()) IndexOutOfRange();
    FColWidths[static_cast<size_t>(Index)] = std::max(-1, Value);  // -1 hides the column
    Invalidate();
}

int TCustomGrid::RowHeights(int Index) const {
    if (Index < 0 || Index >= RowCount()) return FDefaultRowHeight;
    return FRowHeights[static_cast<size_t>(Index)];
}

void TCustomGrid::SetRowHeights(int Index, int Value) {
    if (Index < 0 || Index >= RowCount()) IndexOutOfRange();
    FRowHeights[static_cast<size_t>(Index)] = std::max(-1, Value);
    Invalidate();
}

void TCustomGrid::SetGridLineWidth(int Value) {
    FGridLineWidth = std::max(0, Value);
    Invalidate();
}

void TCustomGrid::SetOptions(TGridOptions Value) {
    FOptions = Value;
    // Collapses a range that was selected before row selection was switched on, leaving only the
    // current row.
    if (FOptions & goRowSelect) FAnchor = FCurrent;
    Invalidate();
}

// --- the current cell ----------------------------------------------------------------------------

bool TCustomGrid::SelectCell(int ACol, int ARow) {
    bool canSelect = true;
    // The handler gets canSelect by reference and can veto the move; without a handler each cell
    // may be selected.
    if (OnSelectCell) OnSelectCell(this, ACol, ARow, canSelect);
    return canSelect;
}

// Answers false when SelectCell refuses, with nothing changed, and throws when the target is
// outside the grid. Callers working from user input therefore clamp or test the cell first.
bool TCustomGrid::MoveCurrent(int ACol, int ARow, bool MoveAnchor) {
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) IndexOutOfRange();
    if (!SelectCell(ACol, ARow)) return false;
    FCurrent = {ACol, ARow};
    // Keeping the anchor is what extends a selection. Without goRangeSelect the anchor follows
    // regardless of MoveAnchor, so the selection stays a single cell.
    if (MoveAnchor || !(FOptions & goRangeSelect)) FAnchor = FCurrent;
    MakeCurrentVisible();
    Invalidate();
    return true;
}

void TCustomGrid::SetCol(int Value) {
    // Setting the same column again does nothing, so OnSelectCell is not asked.
    if (Value != FCurrent.X) MoveCurrent(Value, FCurrent.Y, true);
}

void TCustomGrid::SetRow(int Value) {
    if (Value != FCurrent.Y) MoveCurrent(FCurrent.X, Value, true);
}

TGridRect TCustomGrid::Selection() const {
    // The anchor may lie on any side of the current cell, so the corners are sorted: anchor (3,4)
    // with current cell (1,2) gives left 1, top 2, right 3, bottom 4.
    TGridRect r{std::min(FAnchor.X, FCurrent.X), std::min(FAnchor.Y, FCurrent.Y),
                std::max(FAnchor.X, FCurrent.X), std::max(FAnchor.Y, FCurrent.Y)};
    if (FOptions & goRowSelect) {
        // Row selection covers all scrolling columns, whichever column is current.
        r.Left = FFixedCols;
        r.Right = ColCount() - 1;
    }
    return r;
}

void TCustomGrid::SetSelection(const TGridRect& Value) {
    auto inside = [this](int C, int R) { return C >= 0 && R >= 0 && C < ColCount() && R < RowCount(); };
    if (!inside(Value.Left, Value.Top) || !inside(Value.Right, Value.Bottom)) IndexOutOfRange();
    // The corners are set directly rather than through MoveCurrent, so OnSelectCell is not asked
    // and the view does not scroll. The top left corner becomes the current cell.
    FAnchor = {Value.Right, Value.Bottom};
    FCurrent = {Value.Left, Value.Top};
    Invalidate();
}

void TCustomGrid::SetTopRow(int Value) {
    const int old = FTopLeft.Y;
    FTopLeft.Y = std::clamp(Value, std::min(FFixedRows, RowCount() - 1), RowCount() - 1);
    Invalidate();
    // Fires only when the clamped row differs from the old one; asking for a row beyond the end
    // while already at the last one stays silent.
    if (FTopLeft.Y != old && OnTopLeftChanged) OnTopLeftChanged(this);
}

void TCustomGrid::SetLeftCol(int Value) {
    const int old = FTopLeft.X;
    FTopLeft.X = std::clamp(Value, std::min(FFixedCols, ColCount() - 1), ColCount() - 1);
    Invalidate();
    if (FTopLeft.X != old && OnTopLeftChanged) OnTopLeftChanged(this);
}

// --- geometry ------------------------------------------------------------------------------------

int TCustomGrid::ColLeft(int ACol) const {
    int x = 0;
    for (int c = 0; c < FFixedCols && c < ACol; ++c) x += std::max(0, ColWidths(c)) + FGridLineWidth;
    for (int c = std::max(FFixedCols, FTopLeft.X); c < ACol; ++c) x += std::max(0, ColWidths(c)) + FGridLineWidth;
    return x;
}

int TCustomGrid::RowTop(int ARow) const {
    int y = 0;
    for (int r = 0; r < FFixedRows && r < ARow; ++r) y += std::max(0, RowHeights(r)) + FGridLineWidth;
    for (int r = std::max(FFixedRows, FTopLeft.Y); r < ARow; ++r) y += std::max(0, RowHeights(r)) + FGridLineWidth;
    return y;
}

TRect TCustomGrid::CellRect(int ACol, int ARow) const {
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) return Rect(0, 0, 0, 0);
    // Scrolled-out cells lie between the fixed cells and the first one shown, and get an empty
    // rectangle, which Paint skips.
    if ((ACol >= FFixedCols && ACol < FTopLeft.X) || (ARow >= FFixedRows && ARow < FTopLeft.Y))
        return Rect(0, 0, 0, 0);
    int x = ColLeft(ACol), y = RowTop(ARow);
    if (x >= ClientWidth() || y >= ClientHeight()) return Rect(0, 0, 0, 0);
    // The rectangle leaves out the grid line, which lies at its right and bottom edges. A cell
    // partly beyond the client area is still given in full.
    return Rect(x, y, x + std::max(0, ColWidths(ACol)), y + std::max(0, RowHeights(ARow)));
}

void TCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
    TGridCoord c = MouseCoord(X, Y);
    ACol = c.X;
    ARow = c.Y;
}

// Answers {-1, -1} when the point misses the cells in either direction, so callers can reject it
// by comparing with the fixed counts.
TGridCoord TCustomGrid::MouseCoord(int X, int Y) const {
    auto find = [](int P, int Fixed, int First, int Count, auto Size, int Line) {
        if (P < 0) return -1;
        int at = 0;
        auto walk = [&](int From, int To) {
            for (int i = From; i < To; ++i) {
                int size = std::max(0, Size(i));
                // The line after a cell counts as part of it: with widths of 64 and lines of 1,
                // position 64 hits the first column and 65 the next.
                if (P >= at && P < at + size + Line) return i;
                at += size + Line;
            }
            return -1;
        };
        // The second walk goes on from the position the first one reached, since both share the
        // running offset.
        int found = walk(0, Fixed);
        return found >= 0 ? found : walk(std::max(Fixed, First), Count);
    };
    int col = find(X, FFixedCols, FTopLeft.X, ColCount(), [this](int i) { return ColWidths(i); }, FGridLineWidth);
    int row = find(Y, FFixedRows, FTopLeft.Y, RowCount(), [this](int i) { return RowHeights(i); }, FGridLineWidth);
    if (col < 0 || row < 0) return {-1, -1};
    return {col, row};
}

int TCustomGrid::VisibleRowCount() const {
    // RowTop of the first scrolling row is the height taken by the fixed rows, so this is the room
    // left for scrolling ones.
    int room = ClientHeight() - RowTop(std::max(FFixedRows, FTopLeft.Y));
    int n = 0;
    for (int r = std::max(FFixedRows, FTopLeft.Y); r < RowCount(); ++r) {
        room -= std::max(0, RowHeights(r)) + FGridLineWidth;
        // Only rows that fit whole, with their line, are counted: a room of 75 holds three rows of
        // 24 plus 1, a room of 74 only two.
        if (room < 0) break;
        ++n;
    }
    return n;
}

int TCustomGrid::VisibleColCount() const {
    int room = ClientWidth() - ColLeft(std::max(FFixedCols, FTopLeft.X));
    int n = 0;
    for (int c = std::max(FFixedCols, FTopLeft.X); c < ColCount(); ++c) {
        room -= std::max(0, ColWidths(c)) + FGridLineWidth;
        if (room < 0) break;
        ++n;
    }
    return n;
}

// Scrolls just far enough to show the current cell. Upwards it jumps straight to the cell;
// downwards it steps row by row, because rows differ in height and the visible count changes with
// the start. With three equal rows visible from row 1, current row 5 moves the start to 3.
// Counting at least one visible row ends the loop at the current cell even when it does not fit.
void TCustomGrid::MakeCurrentVisible() {
    const TGridCoord old = FTopLeft;
    if (FCurrent.Y >= FFixedRows) {
        if (FCurrent.Y < FTopLeft.Y) FTopLeft.Y = FCurrent.Y;
        while (FTopLeft.Y < FCurrent.Y && FCurrent.Y >= FTopLeft.Y + std::max(1, VisibleRowCount())) ++FTopLeft.Y;
    }
    if (FCurrent.X >= FFixedCols) {
        if (FCurrent.X < FTopLeft.X) FTopLeft.X = FCurrent.X;
        while (FTopLeft.X < FCurrent.X && FCurrent.X >= FTopLeft.X + std::max(1, VisibleColCount())) ++FTopLeft.X;
    }
    if ((FTopLeft.X != old.X || FTopLeft.Y != old.Y) && OnTopLeftChanged) OnTopLeftChanged(this);
}

// --- the user ------------------------------------------------------------------------------------

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (CanFocus() && !Focused()) SetFocus();
    if (Button == mbLeft) {
        TGridCoord cell = MouseCoord(X, Y);
        // Also rejects a miss, since -1 is below any fixed count.
        if (cell.X >= FFixedCols && cell.Y >= FFixedRows) {
            const bool extend = (Shift & ssShift) && (FOptions & goRangeSelect);
            // Dragging starts only if the move was accepted and ranges are allowed.
            if (MoveCurrent(cell.X, cell.Y, !extend)) FSelecting = (FOptions & goRangeSelect) != 0;
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
    if (FSelecting && (Shift & ssLeft)) {
        TGridCoord cell = MouseCoord(X, Y);
        // The test against the current cell keeps OnSelectCell from being asked on each small
        // movement within one cell. The anchor stays where the button went down.
        if (cell.X >= FFixedCols && cell.Y >= FFixedRows && !(cell == FCurrent)) MoveCurrent(cell.X, cell.Y, false);
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) FSelecting = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomGrid::KeyDown(Word& Key, TShiftState Shift) {
    // Runs first and takes Key by reference, so the switch below acts on whatever it leaves there.
    TCustomControl::KeyDown(Key, Shift);
    TGridCoord to = FCurrent;
    // A page is at least one row, so the paging keys still move when no row fits whole.
    const int page = std::max(1, VisibleRowCount());
    switch (Key) {
        case VK_UP: --to.Y; break;
        case VK_DOWN: ++to.Y; break;
        case VK_LEFT: --to.X; break;
        case VK_RIGHT: ++to.X; break;
        case VK_PRIOR: to.Y -= page; break;
        case VK_NEXT: to.Y += page; break;
        // The condition covers only the row: Home goes to the first scrolling column, and with
        // Ctrl also to the first scrolling row. End works the same way towards the last cell.
        case VK_HOME: if (Shift & ssCtrl) to.Y = FFixedRows; to.X = FFixedCols; break;
        case VK_END: if (Shift & ssCtrl) to.Y = RowCount() - 1; to.X = ColCount() - 1; break;
        case VK_TAB:
            if (!(FOptions & goTabs)) return;
            // Tab moves along the row and on to the next row
            if (Shift & ssShift) {
                if (--to.X < FFixedCols) { to.X = ColCount() - 1; --to.Y; }
            } else if (++to.X >= ColCount()) {
                // In a grid of 5 columns with 1 fixed, Tab in column 4 of row 2 goes to column 1
                // of row 3.
                to.X = FFixedCols;
                ++to.Y;
            }
            break;
        default: return;
    }
    // Marks the key as used, even when the clamping below leaves the cell where it was. Keys not
    // handled have returned earlier with Key untouched.
    Key = 0;
    // Arrow and paging steps may have left the grid; without the clamp MoveCurrent would throw.
    to.X = std::clamp(to.X, std::min(FFixedCols, ColCount() - 1), ColCount() - 1);
    to.Y = std::clamp(to.Y, std::min(FFixedRows, RowCount() - 1), RowCount() - 1);
    if (to == FCurrent) return;
    const bool extend = (Shift & ssShift) && (FOptions & goRangeSelect) && !(FOptions & goRowSelect);
    MoveCurrent(to.X, to.Y, !extend);
}

// --- drawing -------------------------------------------------------------------------------------

TGridDrawState TCustomGrid::DrawStateOf(int ACol, int ARow) const {
    // Fixed cells never show as selected or focused.
    if (ACol < FFixedCols || ARow < FFixedRows) return gdFixed;
    TGridDrawState state = 0;
    TGridRect sel = Selection();
    if (ACol >= sel.Left && ACol <= sel.Right && ARow >= sel.Top && ARow <= sel.Bottom) state |= gdSelected;
    if (ACol == FCurrent.X && ARow == FCurrent.Y) {
        // Means the current cell, whether or not the grid has the keyboard focus; Paint checks
        // that separately for the focus rectangle.
        state |= gdFocused;
        // the focused cell shows as selected only when asked, or in row selection
        if (!(FOptions & (goDrawFocusSelected | goRowSelect))) state &= ~gdSelected;
    }
    return state;
}

void TCustomGrid::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) {
    if (FDefaultDrawing) {
        TCanvas* c = Canvas();
        c->Brush()->SetColor((AState & gdFixed) ? clBtnFace : (AState & gdSelected) ? clHighlight : Color());
        c->FillRect(ARect);
    }
    // Runs after the default fill, so the handler paints over it; with default drawing off it is
    // the only one to draw the cell's content.
    if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

void TCustomGrid::Paint() {
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    auto draw = [&](int col, int row) {
        TRect r = CellRect(col, row);
        if (r.Width() <= 0 || r.Height() <= 0) return;
        TGridDrawState state = DrawStateOf(col, row);
        // Set anew for each cell, because the highlight colour or a drawing handler may have
        // changed the canvas font for the one before.
        c->Font()->Assign(Font());
        if (state & gdSelected) c->Font()->SetColor(clHighlightText);
        DrawCell(col, row, r, state);
        if ((state & gdFocused) && Focused() && FDefaultDrawing && !(FOptions & goRowSelect)) c->DrawFocusRect(r);
        const bool fixed = state & gdFixed;
        if (FGridLineWidth > 0) {
            c->Pen()->SetColor(fixed ? clBtnShadow : clBtnFace);
            if (fixed ? (FOptions & goFixedVertLine) : (FOptions & goVertLine)) {
                // Drawn at the right edge of the cell's rectangle, in the gap ColLeft leaves
                // between columns, so it does not cover the cell's content.
                c->MoveTo(r.Right, r.Top);
                c->LineTo(r.Right, r.Bottom + 1);
            }
            if (fixed ? (FOptions & goFixedHorzLine) : (FOptions & goHorzLine)) {
                c->MoveTo(r.Left, r.Bottom);
                c->LineTo(r.Right + 1, r.Bottom);
            }
        }
    };
    for (int row = 0; row < RowCount(); ++row) {
        if (row >= FFixedRows && row < FTopLeft.Y) continue;
        // Later rows lie no higher than this one, so the loop can stop; scrolled-out rows are
        // skipped instead, as visible ones follow them.
        if (RowTop(row) >= ClientHeight()) break;
        for (int col = 0; col < ColCount(); ++col) {
            if (col >= FFixedCols && col < FTopLeft.X) continue;
            if (ColLeft(col) >= ClientWidth()) break;
            draw(col, row);
        }
    }
}

// --- the string grid -----------------------------------------------------------------------------

TStringGrid::TStringGrid(TComponent* AOwner) : TDrawGrid(AOwner) {}

std::string TStringGrid::Cells(int ACol, int ARow) const {
    // Only cells that were set have an entry; the others read as empty text without creating one.
    auto it = FCells.find({ACol, ARow});
    return it == FCells.end() ? std::string() : it->second.Text;
}

void TStringGrid::SetCells(int ACol, int ARow, const std::string& Value) {
    // Only negative positions are refused. A cell beyond the present size is stored and shows once
    // the grid grows to include it.
    if (ACol < 0 || ARow < 0) IndexOutOfRange();
    FCells[{ACol, ARow}].Text = Value;
    Invalidate();
}

TObject* TStringGrid::Objects(int ACol, int ARow) const {
    auto it = FCells.find({ACol, ARow});
    return it == FCells.end() ? nullptr : it->second.Object;
}

void TStringGrid::SetObjects(int ACol, int ARow, TObject* Value) {
    if (ACol < 0 || ARow < 0) IndexOutOfRange();
    // Text and object share one entry, so setting either keeps the other. No repaint is asked for,
    // as the default drawing shows only the text.
    FCells[{ACol, ARow}].Object = Value;
}

void TStringGrid::SizeChanged(int OldColCount, int OldRowCount) {
    TDrawGrid::SizeChanged(OldColCount, OldRowCount);
    // cells the grid shrank past are gone: growing again shows empty cells
    std::erase_if(FCells, [&](const auto& cell) {
        const auto [col, row] = cell.first;
        // The counts are already the new ones here. Shrinking from 5 to 3 columns removes columns
        // 3 and 4, while an entry stored beforehand in column 7 stays; growing removes nothing.
        return (col >= ColCount() && col < OldColCount) || (row >= RowCount() && row < OldRowCount);
    });
}

void TStringGrid::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) {
    if (DefaultDrawing()) {
        TCanvas* c = Canvas();
        c->Brush()->SetColor((AState & gdFixed) ? clBtnFace : (AState & gdSelected) ? clHighlight : Color());
        c->FillRect(ARect);
        TRect text = ARect;
        InflateRect(text, -2, -2);
        // A clear brush keeps the text from filling its own background over the cell.
        c->Brush()->SetStyle(bsClear);
        c->DrawText(Cells(ACol, ARow), text, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP);
        // All cells share the canvas brush, so the solid style is restored before the handler and
        // the next cell use it.
        c->Brush()->SetStyle(bsSolid);
    }
    // Comes last so that a handler can draw on top of the finished text.
    if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

}  // namespace ui
