/*
 * Keeps one fixed table of colours and fills the combo box from it in order, so that a row's index
 * is also its index in the table. Selection, names and drawing all rest on that match: reordering
 * or editing Items would make rows show and return other colours than their text says.
 */
#include "platform/ui/ColorBox.h"

#include <algorithm>

namespace ui {

const std::vector<TNamedColor>& StandardColors() {
    static const std::vector<TNamedColor> colors = {
        {clBlack, "Black"},   {clMaroon, "Maroon"}, {clGreen, "Green"},     {clOlive, "Olive"},
        {clNavy, "Navy"},     {clPurple, "Purple"}, {clTeal, "Teal"},       {clGray, "Gray"},
        {clSilver, "Silver"}, {clRed, "Red"},       {clLime, "Lime"},       {clYellow, "Yellow"},
        {clBlue, "Blue"},     {clFuchsia, "Fuchsia"}, {clAqua, "Aqua"},     {clWhite, "White"},
    };
    return colors;
}

TColorBox::TColorBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
    SetStyle(csOwnerDrawFixed);
    for (const TNamedColor& named : StandardColors()) Items()->Add(named.Name);
}

TColor TColorBox::Colors(int Index) const {
    const auto& colors = StandardColors();
    // Any index outside the table, such as -1 for no selection, gives black, so Selected alone
    // cannot tell black from nothing chosen; ItemIndex can.
    return Index >= 0 && Index < static_cast<int>(colors.size()) ? colors[static_cast<size_t>(Index)].Color : clBlack;
}

std::string TColorBox::ColorNames(int Index) const {
    const auto& colors = StandardColors();
    return Index >= 0 && Index < static_cast<int>(colors.size()) ? colors[static_cast<size_t>(Index)].Name : "";
}

TColor TColorBox::Selected() const { return Colors(ItemIndex()); }

void TColorBox::SetSelected(TColor Value) {
    const auto& colors = StandardColors();
    for (size_t i = 0; i < colors.size(); ++i)
        if (colors[i].Color == Value) {
            SetItemIndex(static_cast<int>(i));
            return;
        }
    SetItemIndex(-1);
}

void TColorBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    // With a handler set, the row is left wholly to the base class.
    if (OnDrawItem) {
        TCustomComboBox::DrawItem(Index, Rect, State);
        return;
    }
    TCanvas* c = Canvas();
    c->FillRect(Rect);
    // A row 16 high gives a swatch 12 wide, with 2 pixels around it, and text starting 18 from the
    // left.
    const int side = std::max(0, Rect.Height() - 4);
    const TColor brush = c->Brush()->Color();
    c->Brush()->SetColor(Colors(Index));
    c->Pen()->SetColor(clBlack);
    c->Rectangle(Rect.Left + 2, Rect.Top + 2, Rect.Left + 2 + side, Rect.Top + 2 + side);
    c->Brush()->SetColor(brush);
    TRect text = Rect;
    text.Left += side + 6;
    // Without a brush fill the name is drawn over the row background laid down by FillRect.
    c->Brush()->SetStyle(bsClear);
    c->DrawText(ColorNames(Index), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace ui
