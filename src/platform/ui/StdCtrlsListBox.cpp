// The standard list box: its items, its widget and drawing, selection, keys and the mouse.
#include "platform/ui/StdCtrls.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StdCtrlsShared.h"

namespace ui {

using stdctrls::SameTextNoCase;
using stdctrls::TextLineHeight;

// --- list box ----------------------------------------------------------------------------------

std::string TListBoxStrings::Get(int Index) const {
    if (Index < 0 || Index >= FListBox->Count()) IndexError(Index);
    return FListBox->LBGetText(Index);
}

int TListBoxStrings::GetCount() const { return FListBox->Count(); }

rtl::TObject* TListBoxStrings::GetObject(int Index) const {
    if (Index < 0 || Index >= FListBox->Count()) IndexError(Index);
    return reinterpret_cast<rtl::TObject*>(FListBox->LBGetItemData(Index));
}

void TListBoxStrings::Put(int Index, const std::string& S) {
    if (Index < 0 || Index >= FListBox->Count()) IndexError(Index);
    FListBox->LBSetText(Index, S);
}

void TListBoxStrings::PutObject(int Index, rtl::TObject* AObject) {
    if (Index < 0 || Index >= FListBox->Count()) IndexError(Index);
    FListBox->LBSetItemData(Index, reinterpret_cast<std::intptr_t>(AObject));
}

void TListBoxStrings::Insert(int Index, const std::string& S) {
    if (Index < 0 || Index > FListBox->Count()) IndexError(Index);
    FListBox->LBInsertString(Index, S);
}

void TListBoxStrings::Delete(int Index) {
    if (Index < 0 || Index >= FListBox->Count()) IndexError(Index);
    FListBox->LBDeleteString(Index);
}

void TListBoxStrings::Clear() { FListBox->LBResetContent(); }

int TListBoxStrings::Add(const std::string& S) { return FListBox->LBAddString(S); }

// LBInsertString copies FInsertData into the new row, so a measuring handler finds the object
// there already. It goes back to 0 on any way out, or the next plain Add would give its row this
// object too.
int TListBoxStrings::AddObject(const std::string& S, rtl::TObject* AObject) {
    FListBox->FInsertData = reinterpret_cast<std::intptr_t>(AObject);
    rtl::TScopeExit reset([this] { FListBox->FInsertData = 0; });
    int index = Add(S);
    if (index >= 0) PutObject(index, AObject);
    return index;
}

void TListBoxStrings::InsertObject(int Index, const std::string& S, rtl::TObject* AObject) {
    if (Index < 0 || Index > FListBox->Count()) IndexError(Index);
    FListBox->FInsertData = reinterpret_cast<std::intptr_t>(AObject);
    rtl::TScopeExit reset([this] { FListBox->FInsertData = 0; });
    FListBox->LBInsertString(Index, S);
    PutObject(Index, AObject);
}

int TListBoxStrings::IndexOf(const std::string& S) const {
    // the platform's exact search ignores case
    for (int i = 0; i < FListBox->Count(); ++i)
        if (SameTextNoCase(FListBox->LBGetText(i), S)) return i;
    return -1;
}

// Counts nested updates: two calls with true make it 2, the first false leaves 1 and refreshes
// nothing, the second reaches 0 and refreshes once. Calls must come in pairs, since UpdateView
// does nothing while the count is above 0.
void TListBoxStrings::SetUpdateState(bool Updating) {
    FListBox->FUpdating += Updating ? 1 : -1;
    if (!Updating && FListBox->FUpdating == 0) FListBox->UpdateView();
}

// The list's widget: draws the rows through the layer and gives the user's clicks and keys to it.
class TListBoxView : public QAbstractScrollArea {
public:
    TListBoxView(TCustomListBox* List, QWidget* Parent) : QAbstractScrollArea(Parent), FList(List) {
        setFocusPolicy(Qt::StrongFocus);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        viewport()->setAutoFillBackground(true);
        // The bar counts rows, not pixels, so its value is the top row itself. SetTopIndex leads
        // back to Sync, which sets the bar again; FSyncing breaks that circle.
        QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
            if (FSyncing) return;
            Guarded(FList, [&] { FList->SetTopIndex(v); });
        });
    }

    // Brings the scroll bar in line with the list. With 20 rows and 6 visible the range is 0 to 14
    // and a page is 6. TopIndex can be larger than 14; the bar then stops at its end, and FSyncing
    // keeps that smaller value from being written back to the list.
    void Sync() {
        FSyncing = true;
        setVerticalScrollBarPolicy(FList->ShowsNativeScrollBar() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        int rows = FList->Count();
        int visible = std::max(1, FList->VisibleRowCount());
        verticalScrollBar()->setRange(0, std::max(0, rows - visible));
        verticalScrollBar()->setPageStep(visible);
        verticalScrollBar()->setValue(FList->TopIndex());
        FSyncing = false;
        viewport()->update();
    }

protected:
    void paintEvent(QPaintEvent* Event) override {
        if (!ControlOfWidget(this)) return;
        Guarded(FList, [&] {
            QPainter painter(viewport());
            TCanvas* canvas = FList->Canvas();
            canvas->BeginPaint(&painter, FromQRect(Event->rect()));
            // Declared after the painter, so EndPaint runs before the painter is destroyed, also
            // when a draw handler throws.
            struct TEnd { TCanvas* C; ~TEnd() { C->EndPaint(); } } end{canvas};
            int y = 0;
            const int width = viewport()->width(), height = viewport()->height();
            // as on the platform, a list's caret starts on its first row: the focus shows there
            const int caret = FList->FCaretIndex >= 0 ? FList->FCaretIndex : 0;
            for (int i = FList->TopIndex(); i < FList->Count() && y < height; ++i) {
                int h = FList->LBGetItemHeight(i);
                // A row measured as 0 high is hidden. ItemAtPos skips such rows in the same way,
                // so clicks land on the rows as drawn.
                if (h <= 0) continue;
                TOwnerDrawState state = 0;
                if (FList->FRows[static_cast<size_t>(i)].Selected) state |= odSelected;
                if (i == caret && FList->Focused()) state |= odFocused;
                if (!FList->Enabled()) state |= odDisabled;
                FList->DoDrawItem(i, Rect(0, y, width, y + h), state);
                y += h;
            }
        });
    }
    void mousePressEvent(QMouseEvent* Event) override {
        QAbstractScrollArea::mousePressEvent(Event);
        if (Event->button() != Qt::LeftButton) return;
        Guarded(FList, [&] {
            // Below the last row this gives -1, and a click there leaves the selection as it is.
            int index = FList->ItemAtPos({Event->position().toPoint().x(), Event->position().toPoint().y()}, true);
            if (index >= 0) FList->UserSelect(index, ShiftStateOf(Event->modifiers()));
        });
    }
    void keyPressEvent(QKeyEvent* Event) override {
        Word key = VirtualKeyOf(Event->key(), Event->modifiers());
        Guarded(FList, [&] {
            switch (key) {
                case VK_UP: case VK_DOWN: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT: case VK_SPACE:
                    FList->UserKey(key, ShiftStateOf(Event->modifiers()));
                    break;
                default:
                    if (!Event->text().isEmpty() && Event->text().at(0).isPrint())
                        FList->UserChar(static_cast<char32_t>(Event->text().toUcs4().value(0)));
                    else
                        QAbstractScrollArea::keyPressEvent(Event);
            }
        });
    }
    void wheelEvent(QWheelEvent* Event) override {
        int steps = Event->angleDelta().y() / 120;
        // A wheel notch is 120 units and moves three rows: a delta of 240 takes the top row from
        // 10 to 4. SetTopIndex clamps the result.
        Guarded(FList, [&] { FList->SetTopIndex(FList->TopIndex() - steps * 3); });
    }
    void focusInEvent(QFocusEvent* Event) override {
        QAbstractScrollArea::focusInEvent(Event);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* Event) override {
        QAbstractScrollArea::focusOutEvent(Event);
        viewport()->update();
    }

private:
    TCustomListBox* FList;
    bool FSyncing = false;
};

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TListBoxStrings>(this)), FCanvas(std::make_unique<TCanvas>()) {
    SetControlStyle(ControlStyle() & ~csClickEvents);
    SetParentColor(false);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
}

TCustomListBox::~TCustomListBox() {
    // The widget goes first, while the rows and the canvas it draws from still exist.
    FDestroying = true;
    DestroyView();
}

// With multiple selection the answer is the caret, selected or not. Otherwise FMaySelect false
// says that no row is selected and saves the search; a search that finds none sets it, even in
// this const method. LBSetCurSel is what raises the flag, so a single selection made by setting
// Selected directly could be missed here.
int TCustomListBox::ItemIndex() const {
    if (FMultiSelect) return FCaretIndex;
    if (!FMaySelect) return -1;
    // one row at most is selected, and it is nearly always the caret's
    if (FCaretIndex >= 0 && FCaretIndex < Count() && FRows[static_cast<size_t>(FCaretIndex)].Selected) return FCaretIndex;
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].Selected) return static_cast<int>(i);
    FMaySelect = false;
    return -1;
}

void TCustomListBox::SetItemIndex(int Value) {
    if (ItemIndex() == Value) return;
    if (FMultiSelect) LBSetCaretIndex(Value);
    else LBSetCurSel(Value);
}

// An index out of range, such as -1, clears the selection and leaves caret and anchor where they
// are.
void TCustomListBox::LBSetCurSel(int Index) {
    for (auto& row : FRows) row.Selected = false;
    FMaySelect = false;
    if (Index >= 0 && Index < Count()) {
        FRows[static_cast<size_t>(Index)].Selected = true;
        FMaySelect = true;
        FCaretIndex = Index;
        FAnchorIndex = Index;
        EnsureVisible(Index);
    }
    UpdateView();
}

void TCustomListBox::LBSetCaretIndex(int Index) {
    if (Index < -1 || Index >= Count()) return;
    FCaretIndex = Index;
    if (Index >= 0) EnsureVisible(Index);
    UpdateView();
}

// Turning multiple selection on needs no change to the rows, as one selected row is valid there
// too.
void TCustomListBox::SetMultiSelect(bool Value) {
    if (Value == FMultiSelect) return;
    FMultiSelect = Value;
    if (!Value) {
        // one selection at most: the caret's row, if it was selected
        int keep = FCaretIndex >= 0 && FCaretIndex < Count() && FRows[static_cast<size_t>(FCaretIndex)].Selected ? FCaretIndex : -1;
        LBSetCurSel(keep);
    }
    UpdateView();
}

bool TCustomListBox::Selected(int Index) const {
    if (Index < 0 || Index >= Count()) throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FRows[static_cast<size_t>(Index)].Selected;
}

void TCustomListBox::SetSelected(int Index, bool Value) {
    if (Index < 0 || Index >= Count()) throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
    // With a single selection, switching off a row that is not selected must do nothing, or it
    // would clear the selection of another row.
    if (!FMultiSelect) {
        if (Value) LBSetCurSel(Index);
        else if (FRows[static_cast<size_t>(Index)].Selected) LBSetCurSel(-1);
        return;
    }
    FRows[static_cast<size_t>(Index)].Selected = Value;
    UpdateView();
}

int TCustomListBox::SelCount() const {
    if (!FMultiSelect) return -1;  // as on the platform: no count for a single selection
    return static_cast<int>(std::count_if(FRows.begin(), FRows.end(), [](const TRow& r) { return r.Selected; }));
}

void TCustomListBox::ClearSelection() {
    for (auto& row : FRows) row.Selected = false;
    UpdateView();
}

void TCustomListBox::SelectAll() {
    if (!FMultiSelect) return;
    for (auto& row : FRows) row.Selected = true;
    UpdateView();
}

void TCustomListBox::DeleteSelected() {
    // Runs from the end because a deletion moves the later rows up: with rows 1 and 2 selected, a
    // forward loop would delete 1, find the old 2 at place 1 and pass it by.
    for (int i = Count() - 1; i >= 0; --i)
        if (FRows[static_cast<size_t>(i)].Selected) FItems->Delete(i);
}

void TCustomListBox::SetSorted(bool Value) {
    if (Value == FSorted) return;
    FSorted = Value;
    if (!Value) return;
    // Text, data, height and the selected mark move together as one row, and rows of equal text
    // keep their order. ItemIndex finds a moved single selection by its search.
    std::stable_sort(FRows.begin(), FRows.end(),
                     [](const TRow& a, const TRow& b) { return rtl::AnsiCompareText(a.Text, b.Text) < 0; });
    UpdateView();
}

void TCustomListBox::SetTopIndex(int Value) {
    // The last row may become the top one. In an empty list the upper bound is held at 0, as
    // std::clamp needs bounds in order.
    Value = std::clamp(Value, 0, std::max(0, Count() - 1));
    if (Value == FTopIndex) return;
    FTopIndex = Value;
    UpdateView();
}

int TCustomListBox::ItemHeight() const {
    if (FStyle == lbStandard && Application->Initialized()) return TextLineHeight(Font());
    return FItemHeight;
}

void TCustomListBox::SetItemHeight(int Value) {
    if (Value <= 0 || Value == FItemHeight) return;
    FItemHeight = Value;
    if (FStyle == lbOwnerDrawFixed) UpdateView();
}

void TCustomListBox::SetStyle(TListBoxStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    if (Value == lbOwnerDrawVariable) RemeasureItems();
    else UpdateView();
}

void TCustomListBox::RemeasureItems() {
    if (FStyle != lbOwnerDrawVariable) return;
    for (int i = 0; i < Count(); ++i) {
        // The common height is the starting value, which stays when there is no handler. A
        // negative answer becomes 0 and hides the row.
        int h = FItemHeight;
        MeasureItem(i, h);
        FRows[static_cast<size_t>(i)].Height = std::max(0, h);
    }
    UpdateView();
}

int TCustomListBox::LBGetItemHeight(int Index) const {
    if (Index < 0 || Index >= Count()) return ItemHeight();
    if (FStyle == lbOwnerDrawVariable) return FRows[static_cast<size_t>(Index)].Height;
    return ItemHeight();
}

// With variable heights this changes the one row; in the other styles Index is ignored and the
// common height is set.
void TCustomListBox::LBSetItemHeight(int Index, int Height) {
    if (FStyle == lbOwnerDrawVariable) {
        if (Index >= 0 && Index < Count()) FRows[static_cast<size_t>(Index)].Height = std::max(0, Height);
    } else {
        SetItemHeight(Height);
    }
    UpdateView();
}

// Counts whole rows: a height of 97 with rows of 16 gives 6. With variable heights it is an
// estimate from the common height, not a count of the rows really shown.
int TCustomListBox::VisibleRowCount() const {
    int h = ItemHeight();
    return h > 0 ? ClientHeight() / h : 0;
}

// Walks down from the top row adding heights: with rows of 16 and top row 3, Y 40 passes rows 3
// and 4 and falls in row 5, which spans 32 to 47. A miss gives -1 if Existing is set, otherwise
// the count, the place after the last row.
int TCustomListBox::ItemAtPos(const TPoint& Pos, bool Existing) const {
    TRect client = ClientRect();
    if (PtInRect(client, Pos)) {
        int y = 0;
        for (int i = FTopIndex; i < Count(); ++i) {
            int h = LBGetItemHeight(i);
            if (h <= 0) continue;
            if (Pos.Y >= y && Pos.Y < y + h) return i;
            y += h;
            if (y > client.Height()) break;
        }
    }
    return Existing ? -1 : Count();
}

// Positions are relative to the top row, so rows above it get negative ones: with top row 5 and
// rows of 16, row 3 spans -32 to -16. Index may equal the count and gives the place after the last
// row; beyond that the rectangle is empty.
TRect TCustomListBox::ItemRect(int Index) const {
    int width = ClientWidth();
    if (Index < 0 || Index > Count()) return TRect{};
    int y = 0;
    if (Index >= FTopIndex) {
        for (int i = FTopIndex; i < Index; ++i) y += LBGetItemHeight(i);
    } else {
        for (int i = Index; i < FTopIndex; ++i) y -= LBGetItemHeight(i);
    }
    return Rect(0, y, width, y + LBGetItemHeight(Index));
}

// Changes FTopIndex without refreshing the widget; the callers do that with UpdateView afterwards.
void TCustomListBox::EnsureVisible(int Index) {
    if (Index < 0 || Index >= Count()) return;
    if (Index < FTopIndex) {
        FTopIndex = Index;
        return;
    }
    // the highest top row at or below the current one that still shows Index: walked back from
    // Index over the rows that fit, not forward from the top over every row between
    const int height = ClientHeight();
    // With height 97, rows of 16 and top row 0, index 10 walks back to 5, as six rows take 96 and
    // a seventh would not fit. If Index is in view already, the walk ends at the present top row
    // and nothing scrolls.
    int top = Index;
    int y = LBGetItemHeight(Index);
    while (top > FTopIndex && y + LBGetItemHeight(top - 1) <= height) y += LBGetItemHeight(--top);
    FTopIndex = top;
}

int TCustomListBox::LBAddString(const std::string& S) {
    int index = Count();
    if (FSorted) {
        index = 0;
        while (index < Count() && rtl::AnsiCompareText(FRows[static_cast<size_t>(index)].Text, S) <= 0) ++index;
    }
    return LBInsertString(index, S);
}

// Puts the row at Index even in a sorted list; LBAddString is what finds the sorted place. An
// Index out of range appends. The row starts unselected, and caret and anchor move down with their
// own rows.
int TCustomListBox::LBInsertString(int Index, const std::string& S) {
    if (Index < 0 || Index > Count()) Index = Count();
    FRows.insert(FRows.begin() + Index, TRow{S, FInsertData, FItemHeight, false});
    if (FCaretIndex >= Index) ++FCaretIndex;
    if (FAnchorIndex >= Index) ++FAnchorIndex;
    if (FStyle == lbOwnerDrawVariable) {
        int h = FItemHeight;
        // Called after the insert, so the handler can read the new row's text and object by its
        // index.
        MeasureItem(Index, h);
        FRows[static_cast<size_t>(Index)].Height = std::max(0, h);
    }
    UpdateView();
    return Index;
}

void TCustomListBox::LBDeleteString(int Index) {
    if (Index < 0 || Index >= Count()) return;
    FRows.erase(FRows.begin() + Index);
    // With multiple selection the caret stays in place, on the row that moved up, or goes to the
    // new last row; an emptied list gives -1. With a single selection it is lost with its row.
    if (FCaretIndex == Index) FCaretIndex = FMultiSelect ? std::min(Index, Count() - 1) : -1;
    else if (FCaretIndex > Index) --FCaretIndex;
    // A lost anchor becomes -1, and the next Shift click then selects as if Shift were not held.
    if (FAnchorIndex >= Index) FAnchorIndex = FAnchorIndex == Index ? -1 : FAnchorIndex - 1;
    if (FTopIndex > 0 && FTopIndex >= Count()) FTopIndex = std::max(0, Count() - 1);
    UpdateView();
}

void TCustomListBox::LBResetContent() {
    FRows.clear();
    FCaretIndex = -1;
    FAnchorIndex = -1;
    FTopIndex = 0;
    UpdateView();
}

std::string TCustomListBox::LBGetText(int Index) const {
    if (Index < 0 || Index >= Count()) return "";
    return FRows[static_cast<size_t>(Index)].Text;
}

void TCustomListBox::LBSetText(int Index, const std::string& S) {
    if (Index < 0 || Index >= Count()) return;
    // the platform replaces a row by deleting and inserting it, keeping its data
    std::intptr_t data = FRows[static_cast<size_t>(Index)].Data;
    bool selected = FRows[static_cast<size_t>(Index)].Selected;
    LBDeleteString(Index);
    // the row is measured again with its data in place
    FInsertData = data;
    rtl::TScopeExit reset([this] { FInsertData = 0; });
    // In a sorted list the new text may belong elsewhere, so the place is searched again, and the
    // data and selection are put back at the index returned.
    int at = FSorted ? LBAddString(S) : LBInsertString(Index, S);
    FRows[static_cast<size_t>(at)].Data = data;
    if (selected) {
        if (FMultiSelect) FRows[static_cast<size_t>(at)].Selected = true;
        else LBSetCurSel(at);
    }
    UpdateView();
}

std::intptr_t TCustomListBox::LBGetItemData(int Index) const {
    if (Index < 0 || Index >= Count()) return 0;
    return FRows[static_cast<size_t>(Index)].Data;
}

void TCustomListBox::LBSetItemData(int Index, std::intptr_t Data) {
    if (Index < 0 || Index >= Count()) return;
    FRows[static_cast<size_t>(Index)].Data = Data;
}

void TCustomListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    if (OnDrawItem && FStyle != lbStandard) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    FCanvas->FillRect(Rect);
    if (Index < Count()) {
        TRect r = Rect;
        r.Left += 2;
        // The brush is clear for the text and then put back, or the next row's background would be
        // filled with a clear brush.
        TBrushStyle style = FCanvas->Brush()->Style();
        FCanvas->Brush()->SetStyle(bsClear);
        FCanvas->DrawText(LBGetText(Index), r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        FCanvas->Brush()->SetStyle(style);
    }
}

void TCustomListBox::MeasureItem(int Index, int& Height) {
    if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

// The order matters: the font and colour are reset from the last row, the highlight goes over
// them, and grey text for a disabled list overrides the highlight's. The focus frame is drawn
// last, on top of whatever a handler drew.
void TCustomListBox::DoDrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    FCanvas->Font()->Assign(Font());
    FCanvas->Brush()->SetColor(Color());
    if (State & odSelected) {
        FCanvas->Brush()->SetColor(clHighlight);
        FCanvas->Font()->SetColor(clHighlightText);
    }
    if (State & odDisabled) FCanvas->Font()->SetColor(clGrayText);
    DrawItem(Index, Rect, State);
    if (State & odFocused) FCanvas->DrawFocusRect(Rect);
}

// --- row drags ---------------------------------------------------------------------------------

namespace {
// In pixels along either axis: after a press at 20, 20 a move to 24, 24 is still a click, and 25,
// 20 starts a drag.
constexpr int RowDragThreshold = 5;
}

void TCustomListBox::SetDragRows(bool Value) {
    FDragRows = Value;
    if (!Value) EndDrag();
}

// Back to rest, with no event sent. FPressIndex is the row pressed but not yet dragged, FDragIndex
// the row being dragged; -1 means none.
void TCustomListBox::EndDrag() {
    FPressIndex = -1;
    FDragIndex = -1;
    FDragAccept = false;
}

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FDragRows && Button == mbLeft) {
        // Clears what an earlier press left behind, should its release not have arrived. A press
        // on blank space gives -1 and cannot start a drag.
        EndDrag();
        FPressIndex = ItemAtPos({X, Y}, true);
        FPressX = X;
        FPressY = Y;
    }
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TCustomListBox::MouseMove(TShiftState Shift, int X, int Y) {
    if (FDragRows && (Shift & ssLeft)) {
        if (FDragIndex < 0 && FPressIndex >= 0 && FPressIndex < Count() &&
            (std::abs(X - FPressX) >= RowDragThreshold || std::abs(Y - FPressY) >= RowDragThreshold)) {
            // The row passes from FPressIndex to FDragIndex, so OnStartDrag comes once for one
            // press, and it is set before the handler runs.
            FDragIndex = FPressIndex;
            FPressIndex = -1;
            if (OnStartDrag) OnStartDrag(this, FDragIndex);
        }
        // Tested again because the start handler may have ended the drag. The answer begins as
        // false on each move, so a list without OnDragOver accepts nothing.
        if (FDragIndex >= 0) {
            bool accept = false;
            if (OnDragOver) OnDragOver(this, X, Y, accept);
            FDragAccept = accept;
        }
    }
    TWinControl::MouseMove(Shift, X, Y);
}

void TCustomListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && FDragIndex >= 0) {
        // a row removed while it was dragged takes the drag with it
        bool accept = false;
        // Asks again at the point of release and does not rely on the answer from the last move.
        if (FDragIndex < Count() && OnDragOver) OnDragOver(this, X, Y, accept);
        if (accept && OnDragDrop) {
            // The drag ends after the handler, which can still see the dragged row, and it ends
            // even if the handler throws.
            rtl::TScopeExit done([this] { EndDrag(); });
            OnDragDrop(this, X, Y);
        } else {
            EndDrag();
        }
    } else if (Button == mbLeft) {
        FPressIndex = -1;
    }
    TWinControl::MouseUp(Button, Shift, X, Y);
}

// Plain multiple selection toggles the row. In extended selection Shift selects from the anchor:
// with anchor 2, a Shift click on 5 selects 2 to 5, and one on 3 then leaves 2 and 3, as the
// anchor stays. Ctrl with Shift keeps the rows selected before; Ctrl alone toggles one row and
// moves the anchor. Click comes last, when the state is complete.
void TCustomListBox::UserSelect(int Index, TShiftState Shift) {
    if (Index < 0 || Index >= Count()) return;
    if (!FMultiSelect) {
        LBSetCurSel(Index);
    } else if (!FExtendedSelect) {
        FRows[static_cast<size_t>(Index)].Selected = !FRows[static_cast<size_t>(Index)].Selected;
        FCaretIndex = Index;
    } else if ((Shift & ssShift) && FAnchorIndex >= 0) {
        if (!(Shift & ssCtrl))
            for (auto& row : FRows) row.Selected = false;
        for (int i = std::min(FAnchorIndex, Index); i <= std::max(FAnchorIndex, Index); ++i)
            FRows[static_cast<size_t>(i)].Selected = true;
        FCaretIndex = Index;
    } else if (Shift & ssCtrl) {
        FRows[static_cast<size_t>(Index)].Selected = !FRows[static_cast<size_t>(Index)].Selected;
        FCaretIndex = FAnchorIndex = Index;
    } else {
        for (auto& row : FRows) row.Selected = false;
        FRows[static_cast<size_t>(Index)].Selected = true;
        FCaretIndex = FAnchorIndex = Index;
    }
    EnsureVisible(Index);
    UpdateView();
    Click();
}

void TCustomListBox::UserKey(Word Key, TShiftState Shift) {
    if (Count() == 0) return;
    int current = FMultiSelect ? FCaretIndex : ItemIndex();
    // One row less than is visible, so a row of the old page stays in view: 6 visible rows give a
    // page of 5, and a very low list still moves by 1.
    int page = std::max(1, VisibleRowCount() - 1);
    int target = current;
    switch (Key) {
        case VK_UP: target = current - 1; break;
        case VK_DOWN: target = current + 1; break;
        case VK_HOME: target = 0; break;
        case VK_END: target = Count() - 1; break;
        case VK_PRIOR: target = current - page; break;
        case VK_NEXT: target = current + page; break;
        case VK_SPACE:
            // Ctrl makes UserSelect toggle the caret's row and leave the other rows alone; without
            // extended selection it toggles anyway.
            if (FMultiSelect && current >= 0) UserSelect(current, FExtendedSelect ? TShiftState(ssCtrl) : TShiftState(0));
            return;
        default: return;
    }
    // With nothing current, -1, Down gives 0 and Up gives -2, which becomes 0. At either end the
    // target equals the current row and no Click follows.
    target = std::clamp(target, 0, Count() - 1);
    if (target == current) return;
    if (FMultiSelect && (Shift & ssCtrl)) {
        LBSetCaretIndex(target);  // moves the caret only
        return;
    }
    UserSelect(target, Shift & ssShift);
}

// Looks for the next row beginning with the typed character, case ignored, so typing it again goes
// through the matches. The search wraps round: with 5 rows and row 3 current it tries 4, 0, 1, 2
// and at last 3 itself. With -1 it starts at row 0.
void TCustomListBox::UserChar(char32_t Key) {
    if (Count() == 0) return;
    QString prefix = QString::fromUcs4(&Key, 1);
    int start = FMultiSelect ? FCaretIndex : ItemIndex();
    for (int n = 1; n <= Count(); ++n) {
        int i = (start + n) % Count();
        if (ToQ(LBGetText(i)).startsWith(prefix, Qt::CaseInsensitive)) {
            UserSelect(i, 0);
            return;
        }
    }
}

QWidget* TCustomListBox::CreateView(QWidget* ParentWidget) { return new TListBoxView(this, ParentWidget); }

void TCustomListBox::InitView() {
    TWinControl::InitView();
    UpdateView();
}

void TCustomListBox::FontChanged() {
    TWinControl::FontChanged();
    // In the standard style the row height comes from the font, so the scroll range changes with
    // it.
    UpdateView();
}

void TCustomListBox::Resize() {
    TWinControl::Resize();
    // A new height changes the number of visible rows, and with it the scroll bar's range and
    // page.
    UpdateView();
}

// The common end of changes to rows, selection or scrolling. During an update neither the widget
// nor OnRowsMoved is told; the last SetUpdateState makes up for it with one call. OnRowsMoved is
// called even when there is no widget yet.
void TCustomListBox::UpdateView() {
    if (FUpdating > 0) return;
    if (auto* view = dynamic_cast<TListBoxView*>(FView)) view->Sync();
    if (OnRowsMoved) OnRowsMoved(this);
}

// Repaints and nothing more: the scroll bar is not set again and OnRowsMoved is not called, so it
// suits changes in the look of rows, not in their number or height.
void TCustomListBox::InvalidateRows() {
    if (auto* view = dynamic_cast<TListBoxView*>(FView)) view->viewport()->update();
}

void TCustomListBox::Changed() { UpdateView(); }

}  // namespace ui
