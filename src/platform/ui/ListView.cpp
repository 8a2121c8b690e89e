// The list view's columns, items, selection, sorting, drawing and the user's clicks and keys.
#include "platform/ui/ListView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/ScrollBar.h"

namespace ui {

namespace {

// How many pixels to either side of a column's right edge still count as grabbing its divider.
constexpr int DividerSlack = 3;

// Does not return, so callers may use the index straight after their range check.
[[noreturn]] void IndexError(int Index) {
    throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

}  // namespace

// --- columns -------------------------------------------------------------------------------------

void TListColumn::SetCaption(const std::string& Value) {
    FCaption = Value;
    FListView->ColumnsChanged();
}

// The maximum is applied after the minimum and so wins if the two conflict; a maximum of 0 means
// no upper limit. With limits 50 and 200, a width of 20 becomes 50 and 300 becomes 200.
int TListColumn::ClampWidth(int Value) const {
    if (Value < FMinWidth) Value = FMinWidth;
    if (FMaxWidth > 0 && Value > FMaxWidth) Value = FMaxWidth;
    return std::max(0, Value);
}

// For an auto-sized column FWidth is kept but not used; the width follows the room the other
// columns leave.
int TListColumn::Width() const { return FAutoSize ? FListView->AutoWidth() : FWidth; }

void TListColumn::SetWidth(int Value) {
    FWidth = ClampWidth(Value);
    FListView->ColumnsChanged();
}

void TListColumn::SetMinWidth(int Value) {
    FMinWidth = std::max(0, Value);
    // Setting the current width again brings it within the new limit and refreshes the layout.
    SetWidth(FWidth);
}

void TListColumn::SetMaxWidth(int Value) {
    FMaxWidth = std::max(0, Value);
    SetWidth(FWidth);
}

void TListColumn::SetAutoSize(bool Value) {
    FAutoSize = Value;
    FListView->ColumnsChanged();
}

void TListColumn::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    FListView->ColumnsChanged();
}

int TListColumn::Index() const { return FListView->Columns()->IndexOf(this); }

// The list owns the column. The pointer returned stays valid while other columns come and go,
// because the vector moves only the owning pointers.
TListColumn* TListColumns::Add() {
    FItems.push_back(std::make_unique<TListColumn>(FListView));
    FListView->ColumnsChanged();
    return FItems.back().get();
}

void TListColumns::Delete(int Index) {
    // Called for its range check: it throws before anything is erased.
    Items(Index);
    FItems.erase(FItems.begin() + Index);
    FListView->ColumnsChanged();
}

void TListColumns::Clear() {
    FItems.clear();
    FListView->ColumnsChanged();
}

TListColumn* TListColumns::Items(int Index) const {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    return FItems[static_cast<size_t>(Index)].get();
}

int TListColumns::IndexOf(const TListColumn* Column) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)].get() == Column) return i;
    return -1;
}

// --- items ---------------------------------------------------------------------------------------

TListItem::TListItem(TListItems* Owner) : FOwner(Owner), FSubItems(std::make_unique<rtl::TStringList>()) {
    // Edits to the sub-item strings go straight to the string list, so this handler is how the
    // view learns of them. It keeps quiet once the item is marked as going.
    FSubItems->OnChange = [this](TObject*) {
        if (!FDeleting) ListView()->Change(this, ctText);
    };
}

TListItem::~TListItem() = default;

TListView* TListItem::ListView() const { return FOwner->Owner(); }

// The notice comes before the sort, so a change handler still sees the item at its old position.
// The sort may then move it.
void TListItem::SetCaption(const std::string& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    ListView()->Change(this, ctText);
    ListView()->SortIfNeeded(true, false);
}

// Gives no change notice: to the view the data is a sort key and nothing it draws.
void TListItem::SetData(void* Value) {
    if (Value == FData) return;
    FData = Value;
    ListView()->SortIfNeeded(false, true);
}

void TListItem::SetImageIndex(int Value) {
    if (Value == FImageIndex) return;
    FImageIndex = Value;
    ListView()->Change(this, ctImage);
}

// Answers -1, meaning no picture, for an index that was not given one.
int TListItem::SubItemImage(int Index) const {
    return Index >= 0 && Index < static_cast<int>(FSubItemImages.size()) ? FSubItemImages[static_cast<size_t>(Index)] : -1;
}

void TListItem::SetSubItemImage(int Index, int Value) {
    if (Index < 0 || SubItemImage(Index) == Value) return;
    // The gap is filled with -1: setting index 3 on an empty list leaves 0 to 2 without a picture.
    // Setting -1 past the end returned above and does not grow the list.
    if (Index >= static_cast<int>(FSubItemImages.size())) FSubItemImages.resize(static_cast<size_t>(Index) + 1, -1);
    FSubItemImages[static_cast<size_t>(Index)] = Value;
    ListView()->Change(this, ctImage);
}

void TListItem::SetSelected(bool Value) { ListView()->SetItemSelected(this, Value); }

void TListItem::SetChecked(bool Value) {
    if (Value == FChecked) return;
    FChecked = Value;
    ListView()->Change(this, ctState);
}

bool TListItem::Focused() const { return ListView()->ItemFocused() == this; }

// Taking the focus away has an effect only if this item holds it, so another item's focus is not
// lost.
void TListItem::SetFocused(bool Value) {
    if (Value) ListView()->SetItemFocused(this);
    else if (Focused()) ListView()->SetItemFocused(nullptr);
}

int TListItem::Index() const { return FOwner->IndexOf(this); }

// The item is destroyed by this call and must not be used afterwards.
void TListItem::Delete() { FOwner->Delete(Index()); }

void TListItem::MakeVisible(bool) { ListView()->EnsureVisible(Index()); }

TListItems::~TListItems() {
    // Marks the items before their members go, so that a late change to one of them raises no
    // notice.
    for (auto& item : FItems) item->FDeleting = true;
}

TListItem* TListItems::Add() { return Insert(Count()); }

std::unique_ptr<TListItem> TListView::CreateListItem() {
    return std::make_unique<TListItem>(Items());
}

// Index may equal Count, which appends. The view is not sorted here; with text sorting on, the
// item finds its place when its caption is set.
TListItem* TListItems::Insert(int Index) {
    if (Index < 0 || Index > Count()) IndexError(Index);
    std::unique_ptr<TListItem> item = FListView->CreateListItem();
    auto it = FItems.insert(FItems.begin() + Index, std::move(item));
    Moved(Index);
    FListView->ItemsChanged();
    return it->get();
}

void TListItems::Delete(int Index) {
    TListItem* item = Item(Index);
    // The order matters: the item is marked so that notices about it stop, the view drops its
    // pointers while the item still exists, and then it is freed and the positions behind it are
    // declared stale.
    item->FDeleting = true;
    FListView->ItemGoing(item);
    FItems.erase(FItems.begin() + Index);
    Moved(Index);
    FListView->ItemsChanged();
}

void TListItems::Clear() {
    for (auto& item : FItems) {
        // As in Delete, each item is marked and forgotten by the view before any is freed, so
        // selection, focus and anchor do not point at dead items.
        item->FDeleting = true;
        FListView->ItemGoing(item.get());
    }
    FItems.clear();
    Moved(0);
    FListView->FTopIndex = 0;  // items added later show from the first
    FListView->ItemsChanged();
}

TListItem* TListItems::Item(int Index) const {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    return FItems[static_cast<size_t>(Index)].get();
}

// Positions below FIndexedTo are taken as numbered; Insert, Delete, Clear and sorting call Moved
// to say from where they no longer are. The numbering is then renewed at the next look-up that
// needs it, so a run of insertions does not renumber the list each time.
int TListItems::IndexOf(const TListItem* Item) const {
    if (!Item || Item->FOwner != this) return -1;
    if (Item->FIndex < 0 || Item->FIndex >= FIndexedTo) {
        // one renumbering after a change serves every later look-up
        for (int i = FIndexedTo; i < Count(); ++i) FItems[static_cast<size_t>(i)]->FIndex = i;
        FIndexedTo = Count();
    }
    int i = Item->FIndex;
    // The stored position counts only if the item is really found there; otherwise the answer is
    // -1.
    return i >= 0 && i < Count() && FItems[static_cast<size_t>(i)].get() == Item ? i : -1;
}

// Calls nest. Until the matching last EndUpdate, item changes do not refresh the scroll bars and
// automatic sorts are put off.
void TListItems::BeginUpdate() { ++FUpdateCount; }

void TListItems::EndUpdate() {
    // An EndUpdate without a BeginUpdate does nothing, and an inner one merely lowers the count.
    if (FUpdateCount == 0 || --FUpdateCount > 0) return;
    // One sort makes up for all those asked for during the update, and it runs before the bars are
    // refreshed.
    if (FListView->FSortPending) FListView->AlphaSort();
    FListView->ItemsChanged();
}

// --- the view ------------------------------------------------------------------------------------

TListView::TListView(TComponent* AOwner)
    : TCustomControl(AOwner),
      FColumns(std::make_unique<TListColumns>(this)),
      FItems(std::make_unique<TListItems>(this)) {
    SetParentColor(false);
    SetColor(clWindow);
    SetBounds(0, 0, 250, 150);
    SetTabStop(true);
}

TListView::~TListView() = default;

// Skipped during an update, since EndUpdate calls it again when the count is back at 0.
void TListView::ItemsChanged() {
    if (FItems->FUpdateCount == 0) UpdateScrollBars();
}

void TListView::ColumnsChanged() { UpdateScrollBars(); }

// The repaint is asked for in every case; the notice is held back for an item being deleted or a
// view being destroyed.
void TListView::Change(TListItem* Item, TItemChange Change) {
    Invalidate();
    if (Item->FDeleting || FDestroying) return;
    if (OnChange) OnChange(this, Item, Change);
}

void TListView::SelectItem(TListItem* Item, bool Selected) {
    if (OnSelectItem) OnSelectItem(this, Item, Selected);
}

void TListView::ColClick(TListColumn* Column) {
    if (OnColumnClick) OnColumnClick(this, Column);
}

// Does nothing by itself. The width is passed by reference, and MouseMove and MouseUp give the
// column whatever value it holds afterwards.
void TListView::ColumnResize(TListColumn*, TColumnResizeNotice, int&) {}

// The one place that switches an item's selection with notices. Setting the state it already has
// is silent.
void TListView::SetItemSelected(TListItem* Item, bool Value) {
    if (Item->FSelected == Value) return;
    // The loop is bounded by the count at the start, so a handler that keeps selecting other items
    // cannot hold it forever.
    if (Value && !FMultiSelect) {
        // one selection at a time: the old one goes first, with its own notices
        for (int left = FSelCount; left > 0; --left) {
            TListItem* other = Selected();
            if (!other || other == Item) break;
            SetItemSelected(other, false);
        }
        if (Item->FSelected) return;  // a notice chose it meanwhile
    }
    // The flag and the count are brought up to date before the notices, so handlers that ask
    // Selected or SelCount get the new state.
    Item->FSelected = Value;
    NoteSelected(Item, Value);
    Change(Item, ctState);
    if (!Item->FDeleting && !FDestroying) SelectItem(Item, Value);
}

// Keeps the count and the cached first selected item in step. A newly selected item replaces the
// cached one if it stands higher; when the cached one is deselected its successor is unknown, and
// Selected looks for it on demand. With rows 2 and 5 selected, dropping 2 marks the cache unknown
// and the next call to Selected finds 5.
void TListView::NoteSelected(TListItem* Item, bool Value) {
    FSelCount += Value ? 1 : -1;
    if (FSelCount == 0) {
        FFirstSelected = nullptr;
        FFirstSelectedKnown = true;
    } else if (Value) {
        if (FFirstSelectedKnown && (!FFirstSelected || Item->Index() < FFirstSelected->Index())) FFirstSelected = Item;
    } else if (FFirstSelected == Item) {
        FFirstSelected = nullptr;
        FFirstSelectedKnown = false;
    }
}

// Called while the item still exists. It corrects the count without OnChange or OnSelectItem, so
// deleting a selected item gives no deselection notice.
void TListView::ItemGoing(TListItem* Item) {
    if (Item->FSelected) NoteSelected(Item, false);
    if (FFocused == Item) FFocused = nullptr;
    if (FAnchor == Item) FAnchor = nullptr;
}

void TListView::SetViewStyle(TViewStyle Value) {
    FViewStyle = Value;
    UpdateScrollBars();
}

// With several items selected this is the topmost one; -1 means nothing is selected.
int TListView::ItemIndex() const {
    TListItem* item = Selected();
    return item ? item->Index() : -1;
}

// An index outside the list clears the selection and does not throw.
void TListView::SetItemIndex(int Value) {
    SetSelected(Value >= 0 && Value < FItems->Count() ? FItems->Item(Value) : nullptr);
}

// Answers the topmost selected item. The list is walked only when the cache is unknown, and the
// result is kept for later calls.
TListItem* TListView::Selected() const {
    if (FSelCount == 0) return nullptr;
    if (!FFirstSelectedKnown) {
        FFirstSelected = nullptr;
        for (const auto& item : FItems->FItems)
            if (item->FSelected) {
                FFirstSelected = item.get();
                break;
            }
        FFirstSelectedKnown = true;
    }
    return FFirstSelected;
}

void TListView::SetSelected(TListItem* Value) {
    // True if anything besides Value is selected. If Value is the sole selected item, nothing is
    // cleared and no notices are given.
    if (FSelCount > (Value && Value->FSelected ? 1 : 0)) {
        // With single selection and one item chosen, the cache gives that item without walking the
        // list.
        if (!FMultiSelect && FSelCount == 1) {
            SetItemSelected(Selected(), false);
        } else {
            for (int i = 0; i < FItems->Count(); ++i) {
                TListItem* item = FItems->Item(i);
                if (item != Value && item->FSelected) SetItemSelected(item, false);
            }
        }
    }
    if (Value) {
        SetItemSelected(Value, true);
        // Selecting through here also moves the focus mark and the anchor of later Shift
        // selections. Passing nullptr leaves both where they are.
        FFocused = Value;
        FAnchor = Value;
    }
}

int TListView::SelCount() const {
    return FSelCount;
}

void TListView::ClearSelection() { SetSelected(nullptr); }

// Rows already selected give no notice, and focus and anchor stay put.
void TListView::SelectAll() {
    if (!FMultiSelect) return;
    for (int i = 0; i < FItems->Count(); ++i) SetItemSelected(FItems->Item(i), true);
}

void TListView::SetItemFocused(TListItem* Value) {
    FFocused = Value;
    Invalidate();
}

void TListView::SetMultiSelect(bool Value) {
    if (Value == FMultiSelect) return;
    FMultiSelect = Value;
    if (!Value) {
        // a single-selection list keeps only its first selected item
        TListItem* first = Selected();
        // The first item was fetched before the loop, so the comparison is with the same item
        // throughout.
        for (int i = 0; i < FItems->Count(); ++i) {
            TListItem* item = FItems->Item(i);
            if (item != first && item->FSelected) SetItemSelected(item, false);
        }
    }
}

void TListView::SetRowSelect(bool Value) {
    FRowSelect = Value;
    Invalidate();
}

void TListView::SetCheckboxes(bool Value) {
    FCheckboxes = Value;
    Invalidate();
}

void TListView::SetShowColumnHeaders(bool Value) {
    FShowColumnHeaders = Value;
    UpdateScrollBars();
}

void TListView::SetHideSelection(bool Value) {
    FHideSelection = Value;
    Invalidate();
}

// Turning sorting off leaves the items in their present order.
void TListView::SetSortType(TSortType Value) {
    if (Value == FSortType) return;
    FSortType = Value;
    if (Value != stNone) AlphaSort();
}

// Sorts only if the changed value is one the sort type uses. Inside an update the sort is noted
// and EndUpdate carries it out.
void TListView::SortIfNeeded(bool TextChanged, bool DataChanged) {
    bool byText = TextChanged && (FSortType == stText || FSortType == stBoth);
    bool byData = DataChanged && (FSortType == stData || FSortType == stBoth);
    if (!byText && !byData) return;
    if (FItems->FUpdateCount > 0) FSortPending = true;
    else AlphaSort();
}

// OnCompare, when set, decides in place of the sort type and must give a consistent order, as
// std::stable_sort requires. Without it, stData compares the data pointers and other types compare
// captions. Equal items keep their order.
bool TListView::AlphaSort() {
    FSortPending = false;
    auto compare = [this](const std::unique_ptr<TListItem>& a, const std::unique_ptr<TListItem>& b) {
        int result = 0;
        if (OnCompare) OnCompare(this, a.get(), b.get(), 0, result);
        else if (FSortType == stData)
            result = a->FData < b->FData ? -1 : a->FData > b->FData ? 1 : 0;
        else
            result = rtl::AnsiCompareText(a->FCaption, b->FCaption);
        return result < 0;
    };
    // Only the owning pointers are moved, so pointers to items stay valid across a sort.
    std::stable_sort(FItems->FItems.begin(), FItems->FItems.end(), compare);
    FItems->Moved(0);
    // The selected items are the same, but a different one may now be the topmost.
    FFirstSelectedKnown = false;
    Invalidate();
    return true;
}

// --- geometry ------------------------------------------------------------------------------------

int TListView::TextHeight() const {
    // measured with the control's font, which the canvas takes only when it paints
    const TFont* font = Font();
    // Name, height and style together identify the measurement. The font is measured again only
    // when one of them has changed.
    std::string key = font->Name() + "/" + std::to_string(font->Height()) + "/" + std::to_string(font->Style());
    if (key != FMeasuredFont) {
        FMeasuredHeight = QFontMetrics(ToQFont(*font)).height();
        FMeasuredFont = std::move(key);
    }
    return FMeasuredHeight;
}

// At least 16 pixels, which leaves room for the 12-pixel check box: a text height of 13 gives 16,
// one of 20 gives 23.
int TListView::RowHeight() const { return std::max(16, TextHeight() + 3); }

int TListView::HeaderHeight() const {
    if (FViewStyle != vsReport || !FShowColumnHeaders) return 0;
    return TextHeight() + 6;
}

// Counts whole rows below the header. A height of 150 with a header of 19 and rows of 16 gives 131
// / 16 = 8.
int TListView::RowsIn(int Height) const { return std::max(0, (Height - HeaderHeight()) / RowHeight()); }

// Shares the room left by the fixed columns among the auto-sized ones. With 300 pixels, fixed
// columns of 100 in total and two auto-sized ones, the share is 100 before the limits are applied.
// It is 0 if the fixed columns already fill the room.
int TListView::AutoWidthIn(int Room) const {
    int fixed = 0, autos = 0;
    for (const auto& c : FColumns->FItems) {
        if (c->FAutoSize) ++autos;
        else fixed += c->FWidth;
    }
    if (autos == 0) return 0;
    int share = std::max(0, Room - fixed) / autos;
    for (const auto& c : FColumns->FItems)
        if (c->FAutoSize) return c->ClampWidth(share);
    return share;
}

int TListView::AutoWidth() const { return AutoWidthIn(ClientWidth()); }

// The width the columns would take if the client area were Room wide. The room is a parameter so
// that BarsShown can try layouts with and without a vertical bar.
int TListView::ContentWidth(int Room) const {
    int width = 0;
    for (const auto& c : FColumns->FItems) width += c->FAutoSize ? AutoWidthIn(Room) : c->FWidth;
    return width;
}

// Decides both bars together, since each takes room from the other. It works from Width and
// Height, not the client size, because ClientRect itself calls this and would recurse.
TListView::TBarsShown TListView::BarsShown() const {
    TBarsShown bars;
    const int bar = SystemScrollBarWidth();
    const int rows = FItems->Count();
    const bool columns = FViewStyle == vsReport && FColumns->Count() > 0;
    auto wide = [&](int Room) { return columns && ContentWidth(Room) > Room; };
    bars.Vert = rows > 0 && rows > RowsIn(Height());
    bars.Horz = wide(Width() - (bars.Vert ? bar : 0));
    // Suppose 8 rows just fit in 150 pixels with a header of 19 and rows of 16. A horizontal bar
    // 17 high leaves 114 / 16 = 7 rows, so the vertical bar is needed too and the width is judged
    // again without its strip.
    if (bars.Horz && !bars.Vert) {
        // the horizontal bar takes a row's room: the rows may no longer fit
        bars.Vert = rows > 0 && rows > RowsIn(Height() - bar);
        if (bars.Vert) bars.Horz = wide(Width() - bar);
    }
    return bars;
}

// The control's area less the strips of the bars shown. Sizes stop at 0 when the control is
// smaller than a bar.
TRect TListView::ClientRect() const {
    const TBarsShown bars = BarsShown();
    const int bar = SystemScrollBarWidth();
    return Rect(0, 0, std::max(0, Width() - (bars.Vert ? bar : 0)), std::max(0, Height() - (bars.Horz ? bar : 0)));
}

// Inside the control but outside the client area, which takes in the corner between two bars.
bool TListView::InScrollBars(int X, int Y) const {
    return X >= 0 && Y >= 0 && X < Width() && Y < Height() && !PtInRect(ClientRect(), TPoint{X, Y});
}

// The highest top row that still fills the page: 20 items with 8 visible give 12. It is 0 if
// everything fits.
int TListView::VertScrollRange() const { return std::max(0, FItems->Count() - VisibleRowCount()); }

int TListView::HorzScrollRange() const {
    if (FViewStyle != vsReport) return 0;
    const int room = ClientWidth();
    return std::max(0, ContentWidth(room) - room);
}

// Index may equal the column count; the result is then the right edge of the last column, which
// ItemRect uses.
int TListView::ColumnLeft(int Index) const {
    int x = 0;
    for (int i = 0; i < Index; ++i) x += FColumns->Items(i)->Width();
    return x - FHorzPos;
}

// The left edge belongs to the column and the right edge to the next one, so a column of width 0
// is not found.
int TListView::ColumnAtPos(int X) const {
    int x = -FHorzPos;
    for (int i = 0; i < FColumns->Count(); ++i) {
        int w = FColumns->Items(i)->Width();
        if (X >= x && X < x + w) return i;
        x += w;
    }
    return -1;
}

// The last match wins. If a column of width 0 follows one of 100, both dividers lie at 100 and the
// hidden column's is taken, so it can be dragged open again.
int TListView::DividerAtPos(int X) const {
    int found = -1, x = -FHorzPos;
    for (int i = 0; i < FColumns->Count(); ++i) {
        x += FColumns->Items(i)->Width();
        if (X >= x - DividerSlack && X <= x + DividerSlack) found = i;
    }
    return found;
}

int TListView::VisibleRowCount() const { return RowsIn(ClientHeight()); }

TRect TListView::ItemRect(int Index) const {
    // Called for its range check, which throws on a bad index.
    FItems->Item(Index);
    // Rows above the top one get positions above the header. With a header of 19, rows of 16 and
    // top row 2, item 5 starts at 19 + 3 * 16 = 67.
    int top = HeaderHeight() + (Index - FTopIndex) * RowHeight();
    int right = FViewStyle == vsReport && FColumns->Count() > 0 ? ColumnLeft(FColumns->Count()) : ClientWidth();
    return Rect(FViewStyle == vsReport ? -FHorzPos : 0, top, right, top + RowHeight());
}

TListItem* TListView::GetItemAt(int X, int Y) const {
    if (Y < HeaderHeight() || X < 0 || !PtInRect(ClientRect(), TPoint{X, Y})) return nullptr;
    int index = FTopIndex + (Y - HeaderHeight()) / RowHeight();
    if (index < 0 || index >= FItems->Count()) return nullptr;
    // In a report, the space to the right of the last column belongs to no item.
    if (X >= ItemRect(index).Right) return nullptr;
    return FItems->Item(index);
}

TListItem* TListView::TopItem() const { return FTopIndex < FItems->Count() ? FItems->Item(FTopIndex) : nullptr; }

// DY is in pixels but the view moves by whole rows, so it is rounded away from zero: with rows of
// 16, 1 moves one row, 17 moves two and -1 moves one back. DX is used as it is.
void TListView::Scroll(int DX, int DY) {
    const int row = RowHeight();
    const int rows = DY >= 0 ? (DY + row - 1) / row : -((-DY + row - 1) / row);
    ScrollTo(FTopIndex + rows, FHorzPos + DX);
}

// Out-of-range targets are clamped, so callers may pass a sum or difference unchecked.
void TListView::ScrollTo(int TopIndex, int HorzPos) {
    FTopIndex = std::clamp(TopIndex, 0, VertScrollRange());
    FHorzPos = std::clamp(HorzPos, 0, HorzScrollRange());
    UpdateScrollBars();
}

void TListView::WheelTurned(int Notches) {
    // the platform's lines a notch, never more than a page
    const int lines = std::min(std::max(1, QApplication::wheelScrollLines()), std::max(1, VisibleRowCount()));
    // A positive turn goes towards the start: from top row 10, one notch at three lines leads to
    // row 7.
    ScrollTo(FTopIndex - Notches * lines, FHorzPos);
}

// Moves as little as needed. With 5 rows visible from row 0, index 7 makes row 3 the top one and
// shows 3 to 7. A negative index is ignored.
void TListView::EnsureVisible(int Index) {
    if (Index < 0) return;
    int rows = std::max(1, VisibleRowCount());
    int top = FTopIndex;
    if (Index < top) top = Index;
    else if (Index >= top + rows) top = Index - rows + 1;
    ScrollTo(top, FHorzPos);
}

int TListView::CheckBoxWidth() const { return FCheckboxes ? 16 : 0; }

void TListView::SetImageList(TCustomImageList*& Field, TCustomImageList* Value) {
    if (Value == Field) return;
    TCustomImageList* old = Field;
    Field = Value;
    // The field already holds the new list here, so the test asks whether any of the three still
    // uses the old one. Its free notification may go only when none does.
    if (old && old != FLargeImages && old != FSmallImages && old != FStateImages) RemoveFreeNotification(old);
    if (Value) FreeNotification(Value);
    Invalidate();
}

void TListView::Notification(TComponent* AComponent, rtl::TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != rtl::opRemove) return;
    // All three fields are checked, because one list may serve in several of them. Clearing them
    // keeps the view from drawing with a list that is gone.
    for (TCustomImageList** field : {&FLargeImages, &FSmallImages, &FStateImages})
        if (AComponent == static_cast<TComponent*>(*field)) *field = nullptr;
}

void TListView::Resize() {
    UpdateScrollBars();
    TCustomControl::Resize();
}

void TListView::FontChanged() {
    TCustomControl::FontChanged();
    UpdateScrollBars();
}

// --- the user ------------------------------------------------------------------------------------

void TListView::UserSelect(int Index, TShiftState Shift) {
    // Fetched first, so a bad index throws before the selection is touched.
    TListItem* item = FItems->Item(Index);
    if (FMultiSelect && (Shift & ssShift) && FAnchor) {
        int from = std::min(FAnchor->Index(), Index), to = std::max(FAnchor->Index(), Index);
        // Selects the range and deselects the rest, and leaves the anchor alone so that the next
        // Shift selection turns about the same row. With the anchor at 5, Shift on row 8 selects 5
        // to 8, and then on row 3 selects 3 to 5.
        for (int i = 0; i < FItems->Count(); ++i) SetItemSelected(FItems->Item(i), i >= from && i <= to);
    } else if (FMultiSelect && (Shift & ssCtrl)) {
        SetItemSelected(item, !item->FSelected);
        FAnchor = item;
    } else {
        SetSelected(item);
    }
    FFocused = item;
    EnsureVisible(Index);
}

void TListView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // a press on a scroll bar is the bar's: no focus, selection or notice of the rows
    FBarPress = InScrollBars(X, Y);
    if (FBarPress) return;
    if (CanFocus() && !Focused()) SetFocus();
    if (Button == mbLeft && Y < HeaderHeight()) {
        // A press near a divider starts a resize; elsewhere on the header it notes the column, and
        // MouseUp decides whether that was a click.
        FTracking = DividerAtPos(X);
        if (FTracking >= 0) {
            TListColumn* column = FColumns->Items(FTracking);
            FTrackStartX = X;
            FTrackStartWidth = column->Width();
            int width = FTrackStartWidth;
            ColumnResize(column, crBeginTrack, width);
        } else {
            FPressedColumn = ColumnAtPos(X);
        }
    } else if (Button == mbLeft || Button == mbRight) {
        TListItem* item = GetItemAt(X, Y);
        if (!item) {
            // With Ctrl or Shift held, a press on empty space keeps the selection.
            if (Button == mbLeft && !(Shift & (ssCtrl | ssShift))) ClearSelection();
        } else if (Button == mbLeft && FCheckboxes && X < CheckBoxWidth()) {
            item->SetChecked(!item->Checked());
        } else if (Button == mbLeft || !item->FSelected) {
            UserSelect(item->Index(), Button == mbLeft ? Shift : 0);
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TListView::MouseMove(TShiftState Shift, int X, int Y) {
    // A drag begun on the rows or on a divider goes on even over the bars; mere movement over them
    // is not reported.
    if (FBarPress || (FTracking < 0 && !(Shift & (ssLeft | ssRight | ssMiddle)) && InScrollBars(X, Y))) return;
    if (FTracking >= 0) {
        TListColumn* column = FColumns->Items(FTracking);
        // Worked out from where the drag began, not from the last move, so limits met on the way
        // add up to no error. A start width of 80 with the pointer 25 to the right gives 105.
        int width = FTrackStartWidth + X - FTrackStartX;
        ColumnResize(column, crTrack, width);
        column->FAutoSize = false;  // the user's width holds from now on
        column->SetWidth(width);
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TListView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FBarPress) {
        FBarPress = false;
        return;
    }
    if (Button == mbLeft && FTracking >= 0) {
        TListColumn* column = FColumns->Items(FTracking);
        // The drag is ended before the notice, so code called from it finds no resize in progress.
        // The index had to be used first to fetch the column.
        FTracking = -1;
        int width = FTrackStartWidth + X - FTrackStartX;
        ColumnResize(column, crEndTrack, width);
        column->FAutoSize = false;
        column->SetWidth(width);
    } else if (Button == mbLeft && FPressedColumn >= 0) {
        int index = FPressedColumn;
        FPressedColumn = -1;
        // It counts as a click only if the button is let go over the header of the column it was
        // pressed on.
        if (Y >= 0 && Y < HeaderHeight() && ColumnAtPos(X) == index) ColClick(FColumns->Items(index));
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TListView::Click() {
    if (FBarPress) return;  // a press on a bar let go over the rows
    TCustomControl::Click();
}

void TListView::DblClick() {
    if (FBarPress) return;  // quick clicks on a bar only scroll
    TCustomControl::DblClick();
}

void TListView::KeyDown(Word& Key, TShiftState Shift) {
    // The inherited handling comes first and may set Key to 0, which means the key has been dealt
    // with.
    TCustomControl::KeyDown(Key, Shift);
    if (Key == 0 || FItems->Count() == 0) return;
    // Is -1 with neither a focused nor a selected row; the clamp below then turns both Up and Down
    // into row 0.
    int current = FFocused ? FFocused->Index() : ItemIndex();
    // One row less than a page, so a row stays in sight as a landmark.
    int page = std::max(1, VisibleRowCount() - 1);
    int target = current;
    switch (Key) {
        case VK_UP: target = current - 1; break;
        case VK_DOWN: target = current + 1; break;
        case VK_HOME: target = 0; break;
        case VK_END: target = FItems->Count() - 1; break;
        case VK_PRIOR: target = current - page; break;
        case VK_NEXT: target = current + page; break;
        case VK_SPACE:
            // With check boxes shown, Space ticks the row, and the Ctrl+Space case below is not
            // reached while there is a current row.
            if (FCheckboxes && current >= 0) {
                TListItem* item = FItems->Item(current);
                item->SetChecked(!item->Checked());
                Key = 0;
            } else if (FMultiSelect && (Shift & ssCtrl) && current >= 0) {
                // Ctrl+Space adds the focused row to the selection or takes it out
                UserSelect(current, ssCtrl);
                Key = 0;
            }
            return;
        default: return;
    }
    target = std::clamp(target, 0, FItems->Count() - 1);
    // Tells the caller the key was used, even if the row stays the same, as with Up on the first
    // row.
    Key = 0;
    if (FMultiSelect && (Shift & ssCtrl) && !(Shift & ssShift)) {
        // Ctrl with a move takes the focus mark along and leaves the selection as it is
        FFocused = FItems->Item(target);
        EnsureVisible(target);
        Invalidate();
        return;
    }
    // At either end of the list the selected row is not selected anew.
    if (target == current && FItems->Item(target)->FSelected) return;
    // Shift alone is passed on, so Ctrl+Shift with a move selects a range just as Shift does.
    UserSelect(target, Shift & ssShift);
}

// --- drawing -------------------------------------------------------------------------------------

void TListView::Paint() {
    TCanvas* c = Canvas();
    // The canvas gets the control's font here, so the drawing agrees with TextHeight, which
    // measured that same font.
    c->Font()->Assign(Font());
    c->Brush()->SetColor(Color());
    c->FillRect(Rect(0, 0, Width(), Height()));
    const TBarsShown bars = BarsShown();
    if (bars.Vert && bars.Horz) {
        // the corner between the two bars
        const int bar = SystemScrollBarWidth();
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(Rect(Width() - bar, Height() - bar, Width(), Height()));
    }
    const int header = HeaderHeight();
    const int bottom = ClientHeight();
    const bool report = FViewStyle == vsReport;
    auto alignFlags = [](TAlignment a) {
        return a == taCenter ? DT_CENTER : a == taRightJustify ? DT_RIGHT : DT_LEFT;
    };
    if (header > 0) {
        for (int i = 0; i < FColumns->Count(); ++i) {
            TListColumn* col = FColumns->Items(i);
            TRect r = Rect(ColumnLeft(i), 0, ColumnLeft(i) + col->Width(), header);
            c->Brush()->SetColor(clBtnFace);
            c->FillRect(r);
            TRect frame = r;
            Frame3D(c, frame, clBtnHighlight, clBtnShadow, 1);
            // Done on a copy, so the text keeps 4 pixels from the frame while the cell itself is
            // filled to its edges.
            InflateRect(frame, -4, 0);
            c->Brush()->SetStyle(bsClear);
            c->DrawText(col->Caption(), frame,
                        DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | alignFlags(col->Alignment()));
            c->Brush()->SetStyle(bsSolid);
        }
    }
    const bool showSelection = Focused() || !FHideSelection;
    for (int i = FTopIndex; i < FItems->Count(); ++i) {
        TRect row = ItemRect(i);
        // Tests the top edge, so a last row that is partly visible is still drawn.
        if (row.Top >= bottom) break;
        TListItem* item = FItems->Item(i);
        // A report without columns still shows the captions, in one cell across the row.
        int columns = report ? std::max(1, FColumns->Count()) : 1;
        for (int col = 0; col < columns; ++col) {
            TRect cell = row;
            if (report && FColumns->Count() > 0) {
                cell.Left = ColumnLeft(col);
                cell.Right = cell.Left + FColumns->Items(col)->Width();
            }
            if (col == 0 && FCheckboxes) {
                TRect box = Rect(cell.Left + 2, cell.Top + (cell.Height() - 12) / 2, cell.Left + 14,
                                 cell.Top + (cell.Height() - 12) / 2 + 12);
                c->Pen()->SetColor(clWindowText);
                c->Brush()->SetColor(clWindow);
                c->Rectangle(box);
                if (item->Checked()) {
                    c->MoveTo(box.Left + 2, box.Top + 6);
                    c->LineTo(box.Left + 5, box.Top + 9);
                    c->LineTo(box.Right - 2, box.Top + 2);
                }
                // The cell begins after the box from here on, so the highlight and the text do not
                // cover it.
                cell.Left += CheckBoxWidth();
            }
            // Without row selection only the first column is highlighted.
            const bool highlight = item->FSelected && showSelection && (col == 0 || FRowSelect);
            c->Brush()->SetColor(highlight ? clHighlight : Color());
            c->Font()->SetColor(highlight ? clHighlightText : Font()->Color());
            c->FillRect(cell);
            // Column 0 is the caption and column n is sub-item n - 1. An item with fewer sub-items
            // than columns gets empty cells.
            std::string text = col == 0 ? item->Caption()
                               : col - 1 < item->SubItems()->Count() ? item->SubItems()->Strings(col - 1)
                                                                     : std::string();
            TRect textRect = cell;
            const int picture = col > 0 ? item->SubItemImage(col - 1) : -1;
            if (picture >= 0 && FSmallImages) {
                TBitmap image;
                if (FSmallImages->GetBitmap(picture, &image)) {
                    c->Draw(cell.Left + 2, cell.Top + (cell.Height() - FSmallImages->Height()) / 2, &image);
                    // The text moves aside only when a picture was really drawn.
                    textRect.Left += FSmallImages->Width() + 2;
                }
            }
            InflateRect(textRect, -3, 0);
            TAlignment a = report && col < FColumns->Count() ? FColumns->Items(col)->Alignment() : taLeftJustify;
            c->Brush()->SetStyle(bsClear);
            c->DrawText(text, textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | alignFlags(a));
            c->Brush()->SetStyle(bsSolid);
        }
        if (item == FFocused && Focused()) c->DrawFocusRect(row);
    }
    // Undoes the highlight colour the last row may have left in the canvas font.
    c->Font()->Assign(Font());
}

// --- the widget and its scroll bars ----------------------------------------------------------------

// The list view's widget: the layer paints the rows; the bars, kept in step with the view's top
// row and column position, move them when the user drags or clicks them, as the wheel does.
class TListViewView : public TPaintView {
public:
    TListViewView(TListView* List, QWidget* Parent)
        : TPaintView(List, Parent), FList(List), FVert(new QScrollBar(Qt::Vertical, this)),
          FHorz(new QScrollBar(Qt::Horizontal, this)) {
        setFocusPolicy(Qt::StrongFocus);
        for (QScrollBar* bar : {FVert, FHorz}) {
            bar->setFocusPolicy(Qt::NoFocus);
            // nor the list's when pressed: the focus stays where it is, as with the platform's bars
            KeepFocusWhenPressed(bar);
            // the list's own menu is not the bar's
            bar->setContextMenuPolicy(Qt::PreventContextMenu);
            bar->hide();
        }
        FHorz->setSingleStep(10);
        // A change of value while Sync runs is the view's own doing. Passing it on would lead
        // through ScrollTo and UpdateScrollBars back into Sync.
        QObject::connect(FVert, &QScrollBar::valueChanged, this, [this](int Value) {
            if (!FSyncing) Guarded(FList, [&] { FList->ScrollTo(Value, FList->FHorzPos); });
        });
        QObject::connect(FHorz, &QScrollBar::valueChanged, this, [this](int Value) {
            if (!FSyncing) Guarded(FList, [&] { FList->ScrollTo(FList->FTopIndex, Value); });
        });
    }

    // Copies the view's state to the bars. The range is set before the value, because a QScrollBar
    // limits its value to the range it has at the time.
    void Sync() {
        FSyncing = true;
        const TListView::TBarsShown bars = FList->BarsShown();
        const int bar = SystemScrollBarWidth();
        const int width = FList->Width(), height = FList->Height();
        FVert->setGeometry(width - bar, 0, bar, std::max(0, height - (bars.Horz ? bar : 0)));
        FVert->setRange(0, FList->VertScrollRange());
        FVert->setPageStep(std::max(1, FList->VisibleRowCount()));
        FVert->setValue(FList->FTopIndex);
        FVert->setVisible(bars.Vert);
        FHorz->setGeometry(0, height - bar, std::max(0, width - (bars.Vert ? bar : 0)), bar);
        FHorz->setRange(0, FList->HorzScrollRange());
        FHorz->setPageStep(std::max(1, FList->ClientWidth()));
        FHorz->setValue(FList->FHorzPos);
        FHorz->setVisible(bars.Horz);
        FSyncing = false;
    }

protected:
    void wheelEvent(QWheelEvent* Event) override {
        // a fine wheel's small turns add up to notches
        FWheel += Event->angleDelta().y();
        const int notches = FWheel / QWheelEvent::DefaultDeltasPerStep;
        // The remainder is kept with its sign. A step is 120, so three turns of 50 add up to 150,
        // which makes one notch and leaves 30.
        FWheel -= notches * QWheelEvent::DefaultDeltasPerStep;
        if (notches != 0) Guarded(FList, [&] { FList->WheelTurned(notches); });
        // Accepting the event keeps the wheel from also scrolling a parent widget.
        Event->accept();
    }

private:
    TListView* FList;
    QScrollBar* FVert;
    QScrollBar* FHorz;
    bool FSyncing = false;
    int FWheel = 0;
};

QWidget* TListView::CreateView(QWidget* ParentWidget) { return new TListViewView(this, ParentWidget); }

// Brings the new bars in line with what was set before the widget existed.
void TListView::InitView() {
    TCustomControl::InitView();
    UpdateScrollBars();
}

// The common end of changes to rows, columns, size, font or position. It first pulls the position
// back into range, as after deletions, and then updates the bars. Without a widget the cast gives
// nullptr and the bars wait for InitView.
void TListView::UpdateScrollBars() {
    FTopIndex = std::clamp(FTopIndex, 0, VertScrollRange());
    FHorzPos = std::clamp(FHorzPos, 0, HorzScrollRange());
    if (auto* view = dynamic_cast<TListViewView*>(FView)) view->Sync();
    Invalidate();
}

}  // namespace ui
