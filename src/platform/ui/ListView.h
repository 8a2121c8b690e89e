// The list view: items with a caption, sub-items, data, an image and check and selection states,
// shown in columns in the report style. Changes by code fire OnChange and OnSelectItem as the
// user's do; columns keep their widths between their limits however they are set. A vertical scroll
// bar shows when the rows do not fit, a horizontal one when the columns are wider than the view;
// the client area is what the bars leave.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/ui/Controls.h"

namespace ui {

class TCustomImageList;

class TListView;
class TListItems;
class TListViewView;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TSortType { stNone, stData, stText, stBoth };
enum TItemChange { ctText, ctImage, ctState };
// The phases of a column drag the header reports.
enum TColumnResizeNotice { crBeginTrack, crTrack, crEndTrack };

class TListColumn : public rtl::TPersistent {
public:
    explicit TListColumn(TListView* ListView) : FListView(ListView) {}
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    // Kept at or above MinWidth, and at or below MaxWidth when that is above 0. An auto-sized
    // column shares the room the others leave.
    int Width() const;
    void SetWidth(int Value);
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value);
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    int Index() const;
    // The width a request comes to within the limits.
    int ClampWidth(int Value) const;

private:
    friend class TListView;
    TListView* FListView;
    std::string FCaption;
    int FWidth = 50;
    int FMinWidth = 0;
    int FMaxWidth = 0;
    bool FAutoSize = false;
    TAlignment FAlignment = taLeftJustify;
};

class TListColumns {
public:
    explicit TListColumns(TListView* ListView) : FListView(ListView) {}
    TListColumn* Add();
    void Delete(int Index);
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    TListColumn* Items(int Index) const;
    TListColumn* operator[](int Index) const { return Items(Index); }
    int IndexOf(const TListColumn* Column) const;

private:
    friend class TListView;
    TListView* FListView;
    std::vector<std::unique_ptr<TListColumn>> FItems;
};

class TListItem : public TObject {
public:
    explicit TListItem(TListItems* Owner);
    ~TListItem() override;
    TListView* ListView() const;
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    // The texts of the second and later columns; changes are text changes of the item.
    rtl::TStrings* SubItems() const { return FSubItems.get(); }
    void* Data() const { return FData; }
    void SetData(void* Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    // The picture (from the view's small images) drawn in front of sub-item Index's text; -1
    // for none, as for every sub-item not given one.
    int SubItemImage(int Index) const;
    void SetSubItemImage(int Index, int Value);
    // The state and overlay pictures' indexes, -1 for none; told to assistive programs.
    int StateIndex() const { return FStateIndex; }
    void SetStateIndex(int Value) { FStateIndex = Value; }
    int OverlayIndex() const { return FOverlayIndex; }
    void SetOverlayIndex(int Value) { FOverlayIndex = Value; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool Focused() const;
    void SetFocused(bool Value);
    int Index() const;
    // Removes the item from its list and frees it.
    void Delete();
    void MakeVisible(bool PartialOK = false);

private:
    friend class TListView;
    friend class TListItems;
    TListItems* FOwner;
    std::string FCaption;
    std::unique_ptr<rtl::TStringList> FSubItems;
    void* FData = nullptr;
    int FImageIndex = -1;
    std::vector<int> FSubItemImages;
    int FStateIndex = -1;
    int FOverlayIndex = -1;
    bool FSelected = false;
    bool FChecked = false;
    bool FDeleting = false;
    mutable int FIndex = -1;  // its place, valid below the list's FIndexedTo
};

class TListItems {
public:
    explicit TListItems(TListView* ListView) : FListView(ListView) {}
    ~TListItems();
    TListView* Owner() const { return FListView; }
    TListItem* Add();
    TListItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises rtl::EListError outside the items.
    TListItem* Item(int Index) const;
    TListItem* operator[](int Index) const { return Item(Index); }
    int IndexOf(const TListItem* Item) const;
    // Sorting and repainting wait until the outermost EndUpdate.
    void BeginUpdate();
    void EndUpdate();

private:
    friend class TListView;
    friend class TListItem;
    TListView* FListView;
    std::vector<std::unique_ptr<TListItem>> FItems;
    int FUpdateCount = 0;
    // Items below it know their place; an insert, delete or sort lowers it.
    mutable int FIndexedTo = 0;
    void Moved(int From) { FIndexedTo = std::min(FIndexedTo, From); }
};

using TLVChangeEvent = std::function<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVColumnClickEvent = std::function<void(TObject* Sender, TListColumn* Column)>;
using TLVCompareEvent =
    std::function<void(TObject* Sender, TListItem* Item1, TListItem* Item2, int Data, int& Compare)>;

class TListView : public TCustomControl {
public:
    explicit TListView(TComponent* AOwner);
    ~TListView() override;

    TListColumns* Columns() const { return FColumns.get(); }
    TListItems* Items() const { return FItems.get(); }
    TViewStyle ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle Value);
    // The image lists of the items' pictures in icon view, in the other views, and of their
    // state pictures; cleared when a list goes.
    TCustomImageList* LargeImages() const { return FLargeImages; }
    void SetLargeImages(TCustomImageList* Value) { SetImageList(FLargeImages, Value); }
    TCustomImageList* SmallImages() const { return FSmallImages; }
    void SetSmallImages(TCustomImageList* Value) { SetImageList(FSmallImages, Value); }
    TCustomImageList* StateImages() const { return FStateImages; }
    void SetStateImages(TCustomImageList* Value) { SetImageList(FStateImages, Value); }
    // The first selected item's index, or -1; setting selects that one item (-1 clears).
    int ItemIndex() const;
    void SetItemIndex(int Value);
    // The first selected item; setting selects only it (nullptr clears the selection).
    TListItem* Selected() const;
    void SetSelected(TListItem* Value);
    int SelCount() const;
    void ClearSelection();
    void SelectAll();
    TListItem* ItemFocused() const { return FFocused; }
    void SetItemFocused(TListItem* Value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool Value);
    bool Checkboxes() const { return FCheckboxes; }
    void SetCheckboxes(bool Value);
    bool ShowColumnHeaders() const { return FShowColumnHeaders; }
    void SetShowColumnHeaders(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    // Setting it to other than stNone sorts at once; later caption changes (stText, stBoth) and
    // data changes (stData, stBoth) sort again.
    TSortType SortType() const { return FSortType; }
    void SetSortType(TSortType Value);
    // Sorts by OnCompare when set, else by caption ignoring case (data for stData); stable.
    bool AlphaSort();
    int TopIndex() const { return FTopIndex; }
    // Puts the row Value at the top, within the scroll range (the last rows stay at the bottom).
    void SetTopIndex(int Value) { ScrollTo(Value, FHorzPos); }
    // The first item shown, or nullptr in an empty list.
    TListItem* TopItem() const;
    // Scrolls the rows by DY pixels, in whole rows (a part of a row counts as a row), and the
    // columns by DX pixels, within the scroll ranges.
    void Scroll(int DX, int DY);
    // How far the columns are scrolled to the left, in pixels.
    int HorzScrollPosition() const { return FHorzPos; }
    // The control less the scroll bars it shows.
    TRect ClientRect() const override;

    // Where things are in the client area.
    int HeaderHeight() const;
    int RowHeight() const;
    TRect ItemRect(int Index) const;
    TListItem* GetItemAt(int X, int Y) const;
    // The column whose header is under X, or -1.
    int ColumnAtPos(int X) const;
    int VisibleRowCount() const;
    unsigned DialogCode() const override { return dlgcWantArrows | dlgcKeyDownFirst; }
    // No click for a press on a scroll bar let go over the rows.
    void Click() override;

    TLVChangeEvent OnChange;
    TLVSelectItemEvent OnSelectItem;
    TLVColumnClickEvent OnColumnClick;
    TLVCompareEvent OnCompare;

protected:
    friend class TListColumn;
    friend class TListColumns;
    friend class TListItem;
    friend class TListItems;
    // The header's notices while the user drags a column edge; Width is what the drag asks for
    // and may be changed. The column then takes it within its limits.
    virtual void ColumnResize(TListColumn* Column, TColumnResizeNotice Notice, int& Width);
    // Makes every new item; a descendant gives its own item class.
    virtual std::unique_ptr<TListItem> CreateListItem();
    virtual void Change(TListItem* Item, TItemChange Change);
    virtual void SelectItem(TListItem* Item, bool Selected);
    virtual void ColClick(TListColumn* Column);
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void DblClick() override;
    void Resize() override;
    void FontChanged() override;
    void Notification(TComponent* AComponent, rtl::TOperation Operation) override;
    QWidget* CreateView(QWidget* ParentWidget) override;
    void InitView() override;

private:
    friend class TListViewView;
    struct TBarsShown {
        bool Vert = false;
        bool Horz = false;
    };
    TBarsShown BarsShown() const;
    int TextHeight() const;
    int RowsIn(int Height) const;
    int ContentWidth(int Room) const;
    int AutoWidthIn(int Room) const;
    int VertScrollRange() const;
    int HorzScrollRange() const;
    // Moves the top row and the columns' scroll position within the ranges, and the bars with them.
    void ScrollTo(int TopIndex, int HorzPos);
    void WheelTurned(int Notches);
    // After a change of the rows, columns, size or font: the positions within the new ranges,
    // the bars in step.
    void UpdateScrollBars();
    bool InScrollBars(int X, int Y) const;
    void SetImageList(TCustomImageList*& Field, TCustomImageList* Value);
    void ItemsChanged();
    void ColumnsChanged();
    void SortIfNeeded(bool TextChanged, bool DataChanged);
    void SetItemSelected(TListItem* Item, bool Value);
    void ItemGoing(TListItem* Item);
    void NoteSelected(TListItem* Item, bool Value);
    void UserSelect(int Index, TShiftState Shift);
    void EnsureVisible(int Index);
    int CheckBoxWidth() const;
    int ColumnLeft(int Index) const;
    int DividerAtPos(int X) const;
    int AutoWidth() const;

    std::unique_ptr<TListColumns> FColumns;
    std::unique_ptr<TListItems> FItems;
    TViewStyle FViewStyle = vsIcon;
    TCustomImageList* FLargeImages = nullptr;
    TCustomImageList* FSmallImages = nullptr;
    TCustomImageList* FStateImages = nullptr;
    bool FMultiSelect = false;
    bool FRowSelect = false;
    bool FCheckboxes = false;
    bool FShowColumnHeaders = true;
    bool FReadOnly = false;
    bool FHideSelection = true;
    TSortType FSortType = stNone;
    TListItem* FFocused = nullptr;
    TListItem* FAnchor = nullptr;
    // The selection's count and its first item, kept so that asking costs no walk of the list;
    // the first is looked for again only when it goes or the items are sorted.
    int FSelCount = 0;
    mutable TListItem* FFirstSelected = nullptr;
    mutable bool FFirstSelectedKnown = true;
    int FTopIndex = 0;
    int FHorzPos = 0;
    bool FBarPress = false;  // the mouse went down on a scroll bar: the bar's, not the rows'
    // the text height measured for a font: name, height and style
    mutable std::string FMeasuredFont;
    mutable int FMeasuredHeight = 0;
    bool FSortPending = false;
    int FTracking = -1;  // the column whose edge is dragged
    int FTrackStartX = 0;
    int FTrackStartWidth = 0;
    int FPressedColumn = -1;
};

}  // namespace ui
