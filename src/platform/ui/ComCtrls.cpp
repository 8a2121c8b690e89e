/*
 * Keeps a status bar's panels and paints them. A change to a panel or to the list ends in
 * Invalidate on the bar, so painting happens later, in Paint, from whatever state holds by then.
 * Paint asks PanelRect for each place, draws the bevel, then either the text or the owner's
 * handler. In simple mode the panels stay in the list but are passed over, and one text fills the
 * bar.
 */
#include "platform/ui/ComCtrls.h"

#include <algorithm>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/QtBridge.h"

namespace ui {

void TStatusPanel::SetText(const std::string& Value) {
    if (Value == FText) return;
    FText = Value;
    Changed();
}

void TStatusPanel::SetWidth(int Value) {
    if (Value == FWidth) return;
    // A negative width is stored as 0, so a panel never pushes the ones after it to the left.
    FWidth = std::max(0, Value);
    Changed();
}

void TStatusPanel::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    Changed();
}

void TStatusPanel::SetBevel(TStatusPanelBevel Value) {
    FBevel = Value;
    Changed();
}

void TStatusPanel::SetStyle(TStatusPanelStyle Value) {
    FStyle = Value;
    Changed();
}

// Searches the bar's list for this very object, so the answer follows insertions and deletions; -1
// means the list does not hold it.
int TStatusPanel::Index() const {
    auto& items = FStatusBar->Panels()->FItems;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == this) return static_cast<int>(i);
    return -1;
}

void TStatusPanel::Changed() { FStatusBar->Invalidate(); }

TStatusPanel* TStatusPanels::Add() { return Insert(Count()); }

TStatusPanel* TStatusPanels::Insert(int Index) {
    // An index outside the list is pulled in, not refused: with two panels, -3 inserts at 0 and 99
    // at 2, the end.
    Index = std::clamp(Index, 0, Count());
    auto panel = std::make_unique<TStatusPanel>(FStatusBar);
    // Taken before the move below, which leaves panel empty. The list owns the object and the
    // caller only borrows it.
    TStatusPanel* result = panel.get();
    FItems.insert(FItems.begin() + Index, std::move(panel));
    FStatusBar->Invalidate();
    return result;
}

void TStatusPanels::Delete(int Index) {
    // Called for its range check alone: a bad index throws here, before erase could be given an
    // invalid iterator.
    Items(Index);
    FItems.erase(FItems.begin() + Index);
    FStatusBar->Invalidate();
}

void TStatusPanels::Clear() {
    FItems.clear();
    FStatusBar->Invalidate();
}

TStatusPanel* TStatusPanels::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FItems[static_cast<size_t>(Index)].get();
}

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner), FPanels(std::make_unique<TStatusPanels>(this)) {
    SetParentColor(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 200, 19);
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetSimplePanel(bool Value) {
    FSimplePanel = Value;
    Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& Value) {
    FSimpleText = Value;
    Invalidate();
}

void TStatusBar::SetSizeGrip(bool Value) {
    FSizeGrip = Value;
    Invalidate();
}

TRect TStatusBar::PanelRect(int Index) const {
    // In simple mode the index is not looked at, so Paint may ask for panel 0 of an empty list.
    if (FSimplePanel) return Rect(0, 2, Width(), Height());
    FPanels->Items(Index);
    int x = 0;
    for (int i = 0; i < Index; ++i) x += FPanels->Items(i)->Width();
    bool last = Index == FPanels->Count() - 1;
    // Two pixels stay free between panels. With widths 50 and 80 on a bar 200 wide, the first
    // spans 0 to 48 and the second, being last, 50 to 200, its own width ignored.
    int right = last ? Width() : x + FPanels->Items(Index)->Width() - 2;
    return Rect(x, 2, std::max(x, right), Height());
}

void TStatusBar::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    c->Font()->Assign(Font());
    auto drawText = [&](const std::string& text, TRect r, TAlignment alignment) {
        InflateRect(r, -2, -1);
        // Text is drawn without a background so the bar's fill stays visible; the brush goes back
        // to solid for what is painted next.
        c->Brush()->SetStyle(bsClear);
        UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
        flags |= alignment == taCenter ? DT_CENTER : alignment == taRightJustify ? DT_RIGHT : DT_LEFT;
        c->DrawText(text, r, flags);
        c->Brush()->SetStyle(bsSolid);
    };
    if (FSimplePanel) {
        drawText(FSimpleText, PanelRect(0), taLeftJustify);
        return;
    }
    for (int i = 0; i < FPanels->Count(); ++i) {
        TStatusPanel* panel = FPanels->Items(i);
        TRect r = PanelRect(i);
        if (panel->Bevel() != pbNone) {
            // Frame3D works on a copy, so that r still holds the panel's whole rectangle for the
            // text or the handler.
            TRect frame = r;
            Frame3D(c, frame, panel->Bevel() == pbLowered ? clBtnShadow : clBtnHighlight,
                    panel->Bevel() == pbLowered ? clBtnHighlight : clBtnShadow, 1);
        }
        if (panel->Style() == psOwnerDraw) {
            // Without a handler an owner-drawn panel shows its bevel only; its Text is not used as
            // a substitute.
            if (OnDrawPanel) OnDrawPanel(this, panel, r);
        } else {
            drawText(panel->Text(), r, panel->Alignment());
        }
    }
}

}  // namespace ui
