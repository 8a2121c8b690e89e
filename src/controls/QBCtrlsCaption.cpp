// The caption controls and the piece list view.
#include "controls/QBCtrlsCaption.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/AccessibleNames.h"

namespace zelt {

// --- list box ------------------------------------------------------------------------------------

void TCaptionListBox::DoEnter() {
    if (FHintOnItem) FHoverItemPos = -1;
    TStaticCaptioned<ui::TListBox>::DoEnter();
}

void TCaptionListBox::MouseMove(ui::TShiftState Shift, int X, int Y) {
    TStaticCaptioned<ui::TListBox>::MouseMove(Shift, X, Y);
    if (!FHintOnItem) return;
    const int row = ItemAtPos(ui::TPoint{X, Y}, true);
    SetHint(row >= 0 ? Items()->Strings(row) : "");
    FHoverItemPos = row;
}

void TCaptionListBox::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
    if (Button == ui::mbRight && FRightClickSelect && ui::PtInRect(ClientRect(), ui::TPoint{X, Y})) {
        const int row = ItemAtPos(ui::TPoint{X, Y}, true);
        SetItemIndex(row);
        if (row >= 0) {
            Items()->BeginUpdate();
            if (!Selected(row))
                for (int i = 0; i < Items()->Count(); ++i) SetSelected(i, false);
            SetSelected(row, true);
            Items()->EndUpdate();
        }
    }
    TStaticCaptioned<ui::TListBox>::MouseUp(Button, Shift, X, Y);
}

void TCaptionListBox::KeyDown(ui::Word& Key, ui::TShiftState Shift) {
    if (MultiSelect() && (Shift & ui::ssCtrl)) {
        const int caret = ItemIndex();
        switch (Key) {
            case ui::VK_SPACE:
                if (caret >= 0) SetSelected(caret, !Selected(caret));
                Key = 0;
                return;
            case ui::VK_LEFT:
            case ui::VK_UP:
                if (caret > 0) SetItemIndex(caret - 1);
                Key = 0;
                return;
            case ui::VK_RIGHT:
            case ui::VK_DOWN:
                if (caret < Items()->Count() - 1) SetItemIndex(caret + 1);
                Key = 0;
                return;
            default:
                break;
        }
    }
    TStaticCaptioned<ui::TListBox>::KeyDown(Key, Shift);
}

// --- rich edit and string grid -------------------------------------------------------------------

bool TCaptionRichEdit::SupportsDynamicProperty(int PropertyID) {
    return PropertyID == DynaPropAccesibilityCaption;
}

std::string TCaptionRichEdit::GetDynamicProperty(int PropertyID) {
    return PropertyID == DynaPropAccesibilityCaption ? FCaption : "";
}

bool TCaptionStringGrid::SupportsDynamicProperty(int PropertyID) {
    return PropertyID == DynaPropAccesibilityCaption;
}

std::string TCaptionStringGrid::GetDynamicProperty(int PropertyID) {
    return PropertyID == DynaPropAccesibilityCaption ? FCaption : "";
}

int TCaptionStringGrid::ColRowToIndex(int ACol, int ARow) const {
    return (ColCount() - FixedCols()) * (ARow - FixedRows()) + ACol - FixedCols() + 1;
}

void TCaptionStringGrid::IndexToColRow(int Index, int& ACol, int& ARow) const {
    const int columns = ColCount() - FixedCols();
    if (columns <= 0) {  // no cell that is not fixed
        ACol = FixedCols();
        ARow = FixedRows();
        return;
    }
    ARow = (Index - 1) / columns + FixedRows();
    ACol = (Index - 1) % columns + FixedCols();
}

void TCaptionStringGrid::KeyUp(ui::Word& Key, ui::TShiftState Shift) {
    const ui::Word key = Key;
    ui::TStringGrid::KeyUp(Key, Shift);
    const ui::TShiftState shifts = Shift & (ui::ssShift | ui::ssCtrl | ui::ssAlt);
    const bool arrow = key == ui::VK_LEFT || key == ui::VK_RIGHT || key == ui::VK_UP ||
                       key == ui::VK_DOWN;
    if ((arrow && shifts == 0) || (key == ui::VK_TAB && (shifts & ~ui::ssShift) == 0))
        ui::NotifyWinEvent(ui::EVENT_OBJECT_FOCUS, this, ui::OBJID_CLIENT,
                           ColRowToIndex(Col(), Row()));
}

// --- the piece list view -------------------------------------------------------------------------

std::unique_ptr<TCaptionListStringList> TCaptionListStringList::CreateWithParent(
    TCaptionListView* Parent) {
    auto list = std::make_unique<TCaptionListStringList>();
    list->fParentCLV = Parent;
    return list;
}

void TCaptionListStringList::Assign(const rtl::TPersistent* Source) {
    rtl::TStringList::Assign(Source);
    if (fParentCLV && !FFilling) fParentCLV->SetItemsStrings(this);
}

TCaptionListView::TCaptionListView(rtl::TComponent* AOwner)
    : ui::TListView(AOwner), FItemsStrings(TCaptionListStringList::CreateWithParent(this)) {}

TCaptionListView::~TCaptionListView() = default;

std::unique_ptr<ui::TListItem> TCaptionListView::CreateListItem() {
    return std::make_unique<TCaptionListItem>(Items());
}

bool TCaptionListView::SupportsDynamicProperty(int PropertyID) {
    return PropertyID == DynaPropAccesibilityCaption;
}

std::string TCaptionListView::GetDynamicProperty(int PropertyID) {
    return PropertyID == DynaPropAccesibilityCaption ? Caption() : "";
}

std::string TCaptionListView::Pieces() const { return QBCtrls::IntArrayToString(FPieces); }

void TCaptionListView::SetPieces(const std::string& Value) {
    QBCtrls::StringToIntArray(Value, FPieces, 40);
}

TCaptionListItem* TCaptionListView::CaptionItem(int Index) const {
    if (Index < 0 || Index >= Items()->Count()) return nullptr;
    return static_cast<TCaptionListItem*>(Items()->Item(Index));
}

void TCaptionListView::ShowPieces(TCaptionListItem* Item) {
    const int n = FPieces[0];
    if (n <= 0) return;
    Item->SetCaption(QBCtrls::Piece(Item->ItemString, '^', FPieces[1]));
    rtl::TStrings* subItems = Item->SubItems();
    // an item may have fewer sub-items than the pieces ask for: add the missing ones
    for (int k = 2; k <= n; ++k) {
        const std::string piece = QBCtrls::Piece(Item->ItemString, '^', FPieces[k]);
        if (k - 2 < subItems->Count())
            subItems->SetStrings(k - 2, piece);
        else
            subItems->Add(piece);
    }
}

int TCaptionListView::Add(const std::string& aStr) { return AddObject(aStr, nullptr); }

int TCaptionListView::Add(const std::string& aStr, rtl::TObject* aObject) {
    return AddObject(aStr, aObject);
}

int TCaptionListView::AddObject(const std::string& aStr, rtl::TObject* aObject) {
    auto* item = static_cast<TCaptionListItem*>(Items()->Add());
    item->ItemString = aStr;
    if (aObject) item->aObject = aObject;
    ShowPieces(item);
    FitColumns(item);
    return item->Index();
}

std::string TCaptionListView::Get(int Index) const {
    const TCaptionListItem* item = CaptionItem(Index);
    return item ? item->ItemString : "";
}

void TCaptionListView::Put(int Index, const std::string& Item) {
    TCaptionListItem* item = CaptionItem(Index);
    if (!item) return;
    item->ItemString = Item;
    ShowPieces(item);
}

void TCaptionListView::EditItem(int Index, const std::string& aStr) { Put(Index, aStr); }

rtl::TObject* TCaptionListView::GetObj(int Index) const {
    const TCaptionListItem* item = CaptionItem(Index);
    return item ? item->aObject : nullptr;
}

void TCaptionListView::PutObj(int Index, rtl::TObject* ItemObject) {
    if (TCaptionListItem* item = CaptionItem(Index)) item->aObject = ItemObject;
}

rtl::TStrings* TCaptionListView::ItemsStrings() {
    FItemsStrings->FFilling = true;
    FItemsStrings->Clear();
    for (int i = 0; i < Items()->Count(); ++i)
        FItemsStrings->AddObject(CaptionItem(i)->ItemString, CaptionItem(i)->aObject);
    FItemsStrings->FFilling = false;
    return FItemsStrings.get();
}

void TCaptionListView::SetItemsStrings(const rtl::TStrings* Value) {
    // Value may be the owned list itself: take the lines before clearing the items
    std::vector<std::pair<std::string, rtl::TObject*>> lines;
    for (int i = 0; Value && i < Value->Count(); ++i)
        lines.emplace_back(Value->Strings(i), Value->Objects(i));
    Items()->BeginUpdate();
    Items()->Clear();
    for (const auto& [text, object] : lines) {
        auto* item = static_cast<TCaptionListItem*>(Items()->Add());
        item->ItemString = text;
        if (object) item->aObject = object;
        ShowPieces(item);
    }
    Items()->EndUpdate();
}

std::int64_t TCaptionListView::ItemIEN() const {
    const int index = ItemIndex();
    return index < 0 ? 0 : rtl::StrToInt64Def(QBCtrls::Piece(Get(index), '^', 1), 0);
}

std::string TCaptionListView::ItemID() const {
    const int index = ItemIndex();
    return index < 0 ? "" : QBCtrls::Piece(Get(index), '^', 1);
}

std::int64_t TCaptionListView::GetIEN(int AnIndex) {
    if (AnIndex < 0 || AnIndex >= Items()->Count()) return 0;
    return rtl::StrToInt64Def(QBCtrls::Piece(Get(AnIndex), '^', 1), 0);
}

int TCaptionListView::SelectByIEN(std::int64_t AnIEN) {
    for (int i = 0; i < Items()->Count(); ++i) {
        if (GetIEN(i) != AnIEN) continue;
        SetSelected(Items()->Item(i));
        Items()->Item(i)->SetFocused(true);
        return i;
    }
    return -1;
}

void TCaptionListView::DoEnter() {
    ui::TListView::DoEnter();
    if (!Selected() && Items()->Count() > 0) Items()->Item(0)->SetFocused(true);
    Repaint();
}

void TCaptionListView::FitColumns(const TCaptionListItem* Item) {
    if (!FAutoSize) return;
    ui::TCanvas canvas;
    canvas.Font()->Assign(Font());
    for (int c = 0; c < Columns()->Count(); ++c) {
        ui::TListColumn* column = Columns()->Items(c);
        std::string text;
        if (c == 0)
            text = Item->Caption();
        else if (c - 1 < Item->SubItems()->Count())
            text = Item->SubItems()->Strings(c - 1);
        const int width = std::max(std::max(canvas.TextWidth(column->Caption()), column->Width()),
                                   canvas.TextWidth(text));
        column->SetWidth(width + 20);
    }
}

}  // namespace zelt
