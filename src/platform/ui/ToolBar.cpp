// The tool bar and its buttons.
#include "platform/ui/ToolBar.h"

namespace ui {

// Lays out a row of buttons and lets each stand for a menu item. A button does not place itself: a
// new parent, caption or auto-size setting makes the bar it sits in run its layout again, which
// asks the buttons for their widths. The menu item is not owned, so the button registers for its
// free notification and drops the pointer when the item goes.
TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 23, 22);
}

TToolButton::~TToolButton() {
    if (FMenuItem) FMenuItem->RemoveFreeNotification(this);
}

TToolBar* TToolButton::Bar() const { return dynamic_cast<TToolBar*>(Parent()); }

void TToolButton::SetAutoSize(bool Value) {
    TGraphicControl::SetAutoSize(Value);
    if (TToolBar* bar = Bar()) bar->ArrangeButtons();
}

void TToolButton::SetMenuItem(TMenuItem* Value) {
    if (Value == FMenuItem) return;
    if (FMenuItem) FMenuItem->RemoveFreeNotification(this);
    FMenuItem = Value;
    if (FMenuItem) {
        FMenuItem->FreeNotification(this);
        SetCaption(FMenuItem->Caption());
    }
}

void TToolButton::Notification(TComponent* AComponent, rtl::TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == rtl::opRemove && AComponent == FMenuItem) FMenuItem = nullptr;
}

// The base call comes first, so that Bar() already sees the new parent.
void TToolButton::SetParent(TWinControl* AParent) {
    TGraphicControl::SetParent(AParent);
    if (TToolBar* bar = Bar()) bar->ArrangeButtons();
}

void TToolButton::TextChanged() {
    TGraphicControl::TextChanged();
    if (TToolBar* bar = Bar()) bar->ArrangeButtons();
    Invalidate();
}

// A fixed width unless the button sizes itself. Then the caption is measured without its hotkey
// mark, and 14 is added: a text 40 wide gives 54.
int TToolButton::ButtonWidth() const {
    if (!AutoSize()) return Width();
    TCanvas canvas;
    canvas.Font()->Assign(Font());
    return canvas.TextWidth(StripHotkey(Caption())) + 14;
}

// An item with sub-items opens them at the button's lower left corner, one without is clicked
// itself. The button's own click follows in either case.
void TToolButton::Click() {
    if (FMenuItem && FMenuItem->Count() > 0) {
        TPoint below = ClientToScreen(TPoint{0, Height()});
        PopupMenuItems(FMenuItem, below.X, below.Y);
    } else if (FMenuItem) {
        FMenuItem->Click();
    }
    TGraphicControl::Click();
}

void TToolButton::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsClear);
    TRect r = ClientRect();
    canvas->DrawText(Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

TToolBar::TToolBar(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(ControlStyle() | csAcceptsControls);
    SetBounds(0, 0, 150, 29);
    SetAlign(alTop);
}

void TToolBar::SetFlat(bool Value) {
    FFlat = Value;
    Invalidate();
}

void TToolBar::SetShowCaptions(bool Value) {
    FShowCaptions = Value;
    ArrangeButtons();
}

void TToolBar::SetEdgeBorders(TEdgeBorders Value) {
    FEdgeBorders = Value;
    Invalidate();
}

int TToolBar::ButtonCount() const {
    int count = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (dynamic_cast<TToolButton*>(Controls(i))) ++count;
    return count;
}

// Index counts tool buttons alone and skips other controls on the bar. An index out of range gives
// nullptr.
TToolButton* TToolBar::Buttons(int Index) const {
    for (int i = 0, n = 0; i < ControlCount(); ++i)
        if (auto* button = dynamic_cast<TToolButton*>(Controls(i)))
            if (n++ == Index) return button;
    return nullptr;
}

// Each button starts where the one before it ends: with a left edge and widths of 23 and 50 they
// stand at 2 and 25.
void TToolBar::ArrangeButtons() {
    int x = (FEdgeBorders & ebLeft) ? 2 : 0;
    const int y = (FEdgeBorders & ebTop) ? 2 : 0;
    for (int i = 0; i < ButtonCount(); ++i) {
        TToolButton* button = Buttons(i);
        const int width = button->ButtonWidth();
        button->SetBounds(x, y, width, FButtonHeight);
        x += width;
    }
}

void TToolBar::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    if (FEdgeBorders & ebTop) {
        canvas->Pen()->SetColor(clBtnShadow);
        canvas->MoveTo(0, 0);
        canvas->LineTo(Width(), 0);
    }
}

}  // namespace ui
