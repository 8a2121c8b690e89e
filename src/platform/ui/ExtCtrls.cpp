/*
 * Draws and runs a set of basic controls: bevelled panels, bevels, shapes, images, a splitter, a
 * timer and a radio group. The visual ones keep their settings in fields and ask for a repaint
 * when a setter changes one; Paint then works everything out from those fields, with Frame3D as
 * the shared edge painter. A panel's measuring and painting code must agree on border and bevel
 * widths, or its children would cover its edges. The splitter carries a drag through mouse down,
 * move and up, the timer funnels each change through UpdateTimer, and the radio group rebuilds its
 * buttons from a string list.
 */
#include "platform/ui/ExtCtrls.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "platform/ui/QtBridge.h"

namespace ui {

// Rect is both input and output: each ring drawn takes one pixel off every side, so the caller
// gets back the area left inside the frame. A 10 by 10 rectangle at 0, 0 with Width 1 comes back
// as (1, 1, 9, 9). With Width 0 it comes back unchanged.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
    // Right and Bottom lie one past the last pixel, so they are pulled in to land on pixels that
    // belong to the rectangle, and pushed out again after the loop.
    --Rect.Bottom;
    --Rect.Right;
    for (int i = 0; i < Width; ++i) {
        Canvas->Pen()->SetColor(TopColor);
        Canvas->Polyline({{Rect.Left, Rect.Bottom}, {Rect.Left, Rect.Top}, {Rect.Right, Rect.Top}});
        Canvas->Pen()->SetColor(BottomColor);
        // Drawn second, so BottomColor wins the corners that both lines share. The end at Left - 1
        // makes sure the Left pixel is covered even where a line leaves out its last point.
        Canvas->Polyline({{Rect.Right, Rect.Top}, {Rect.Right, Rect.Bottom}, {Rect.Left - 1, Rect.Bottom}});
        InflateRect(Rect, -1, -1);
    }
    ++Rect.Bottom;
    ++Rect.Right;
}

// --- panel -------------------------------------------------------------------------------------

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(ControlStyle() | csAcceptsControls | csOpaque);
    SetParentColor(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 185, 41);
}

void TCustomPanel::SetBevelInner(TPanelBevel Value) {
    if (Value == FBevelInner) return;
    FBevelInner = Value;
    // Bevels take room from aligned children through AdjustClientRect, so the children are laid
    // out again as well as the panel repainted.
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TPanelBevel Value) {
    if (Value == FBevelOuter) return;
    FBevelOuter = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelWidth(int Value) {
    // Widths below 1 are ignored rather than clamped. A panel without a bevel is had through
    // bvNone, not through a width of 0.
    if (Value < 1 || Value == FBevelWidth) return;
    FBevelWidth = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderWidth(int Value) {
    if (Value < 0 || Value == FBorderWidth) return;
    FBorderWidth = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    // The client view has to move and change size before the children are aligned in it, because
    // ClientRect depends on the border.
    UpdateViewGeometry();
    Realign();
    Invalidate();
    // The border line is painted by the outer widget, not by Paint, so that widget needs an update
    // of its own.
    if (FView) FView->update();
}

void TCustomPanel::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    Invalidate();
}

void TCustomPanel::SetVerticalAlignment(TVerticalAlignment Value) {
    if (Value == FVerticalAlignment) return;
    FVerticalAlignment = Value;
    Invalidate();
}

void TCustomPanel::SetShowCaption(bool Value) {
    if (Value == FShowCaption) return;
    FShowCaption = Value;
    Invalidate();
}

// A single border takes one pixel on each side: 185 by 41 leaves a client area of 183 by 39. The
// lower bound of 0 keeps a tiny panel from getting a negative size.
TRect TCustomPanel::ClientRect() const {
    int b = FBorderStyle == bsSingle ? 1 : 0;
    return Rect(0, 0, std::max(0, Width() - 2 * b), std::max(0, Height() - 2 * b));
}

void TCustomPanel::AdjustClientRect(TRect& Rect) const {
    TCustomControl::AdjustClientRect(Rect);
    InflateRect(Rect, -FBorderWidth, -FBorderWidth);
    // Each bevel that is present counts its full width, matching what Paint draws. With border
    // width 3, bevel width 1 and only the outer bevel set, children start 4 pixels in from each
    // side.
    int bevel = (FBevelOuter != bvNone ? FBevelWidth : 0) + (FBevelInner != bvNone ? FBevelWidth : 0);
    InflateRect(Rect, -bevel, -bevel);
}

// Works from the outside in: outer bevel, border, inner bevel, then the fill. Each Frame3D call
// shrinks r, so the order decides where things land, and the caption is placed in whatever
// remains.
void TCustomPanel::Paint() {
    TCanvas* canvas = Canvas();
    TRect r = Rect(0, 0, ClientWidth(), ClientHeight());
    auto colors = [&](TPanelBevel bevel, TColor& top, TColor& bottom) {
        // A bevel that is neither lowered nor raised gets the panel's own colour: it takes up room
        // but does not show.
        top = bevel == bvLowered ? clBtnShadow : bevel == bvRaised ? clBtnHighlight : Color();
        bottom = bevel == bvLowered ? clBtnHighlight : bevel == bvRaised ? clBtnShadow : Color();
    };
    TColor top, bottom;
    if (FBevelOuter != bvNone) {
        colors(FBevelOuter, top, bottom);
        Frame3D(canvas, r, top, bottom, FBevelWidth);
    }
    // The border is a frame in the background colour. It also moves r inward, so the inner bevel
    // starts in the right place.
    Frame3D(canvas, r, Color(), Color(), FBorderWidth);
    if (FBevelInner != bvNone) {
        colors(FBevelInner, top, bottom);
        Frame3D(canvas, r, top, bottom, FBevelWidth);
    }
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
    if (!FShowCaption || Caption().empty()) return;
    // A clear brush keeps the text from painting a box over the background just filled.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->Assign(Font());
    if (!Enabled()) canvas->Font()->SetColor(clGrayText);
    UINT flags = DT_EXPANDTABS | DT_SINGLELINE;
    flags |= FAlignment == taCenter ? DT_CENTER : FAlignment == taRightJustify ? DT_RIGHT : DT_LEFT;
    flags |= FVerticalAlignment == taVerticalCenter ? DT_VCENTER : FVerticalAlignment == taAlignBottom ? DT_BOTTOM : DT_TOP;
    canvas->DrawText(Caption(), r, flags);
}

void TCustomPanel::TextChanged() {
    Invalidate();
    TCustomControl::TextChanged();
}

namespace {

// The single line round a bordered panel, outside its client area.
class TBorderView : public QWidget {
public:
    TBorderView(TCustomPanel* Panel, QWidget* Parent) : QWidget(Parent), FPanel(Panel) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // The lookup comes first, so FPanel is not touched once this widget no longer belongs to a
        // control.
        if (!ControlOfWidget(this) || FPanel->BorderStyle() != bsSingle) return;
        QPainter p(this);
        p.setPen(ToQColor(clWindowFrame));
        // A one pixel pen draws a rectangle one pixel wider and taller than its size, hence the -1
        // on the right and bottom to keep the line inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    TCustomPanel* FPanel;
};

}  // namespace

// Builds two nested widgets: the outer one draws the border line and the inner one is the client
// area where Paint's output goes. Neither takes the focus.
QWidget* TCustomPanel::CreateView(QWidget* ParentWidget) {
    auto* outer = new TBorderView(this, ParentWidget);
    outer->setFocusPolicy(Qt::NoFocus);
    auto* client = new TPaintView(this, outer);
    client->setFocusPolicy(Qt::NoFocus);
    FClientView = client;
    // The inner widget is mapped to the panel too, so that looking up a control from the widget
    // under the pointer finds the panel.
    RegisterView(client, this);
    return outer;
}

void TCustomPanel::UpdateViewGeometry() {
    TCustomControl::UpdateViewGeometry();
    if (FClientView) {
        // The client view is shifted by the same border pixel that ClientRect subtracts; the two
        // must change together.
        int b = FBorderStyle == bsSingle ? 1 : 0;
        TRect client = ClientRect();
        FClientView->setGeometry(b, b, client.Width(), client.Height());
    }
}

void TCustomPanel::DestroyView() {
    // Done before the base class takes down the outer widget, the client view's parent. Clearing
    // the pointer makes the geometry and colour methods skip the view from then on.
    if (FClientView) UnregisterView(FClientView);
    FClientView = nullptr;
    TCustomControl::DestroyView();
}

void TCustomPanel::ApplyViewColors() {
    TCustomControl::ApplyViewColors();
    // Copies the palette the base class has just set on the outer view, so this must come after
    // the inherited call.
    if (FClientView) FClientView->setPalette(FView->palette());
}

// --- bevel, shape, image, paint box ------------------------------------------------------------

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 50, 50); }

void TBevel::SetShape(TBevelShape Value) {
    if (Value == FShape) return;
    FShape = Value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Invalidate();
}

// Every shape uses two colours side by side, dark then light for a lowered look and the reverse
// for a raised one.
void TBevel::Paint() {
    TCanvas* c = Canvas();
    TColor first = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    TColor second = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    int w = Width(), h = Height();
    auto line = [&](TColor color, int x1, int y1, int x2, int y2) {
        c->Pen()->SetColor(color);
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
    };
    c->Pen()->SetWidth(1);
    switch (FShape) {
        case bsBox: {
            TRect r = Rect(0, 0, w, h);
            Frame3D(c, r, first, second, 1);
            break;
        }
        case bsFrame: {
            // Two one-colour frames offset by a pixel give an etched groove. At 50 by 50 the first
            // covers pixels 0 to 48 and the second 1 to 49, painted over the first where they
            // cross.
            TRect r = Rect(0, 0, w - 1, h - 1);
            Frame3D(c, r, first, first, 1);
            r = Rect(1, 1, w, h);
            Frame3D(c, r, second, second, 1);
            break;
        }
        case bsTopLine: line(first, 0, 0, w, 0); line(second, 0, 1, w, 1); break;
        case bsBottomLine: line(first, 0, h - 2, w, h - 2); line(second, 0, h - 1, w, h - 1); break;
        case bsLeftLine: line(first, 0, 0, 0, h); line(second, 1, 0, 1, h); break;
        case bsRightLine: line(first, w - 2, 0, w - 2, h); line(second, w - 1, 0, w - 1, h); break;
        case bsSpacer: break;
    }
}

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {
    SetBounds(0, 0, 65, 65);
    // The pen and brush can be changed directly by callers, so their change events are what
    // triggers the repaint.
    FPen->OnChange = [this](TObject*) { Invalidate(); };
    FBrush->OnChange = [this](TObject*) { Invalidate(); };
}

void TShape::SetShape(TShapeType Value) {
    if (Value == FShape) return;
    FShape = Value;
    Invalidate();
}

void TShape::Paint() {
    TCanvas* c = Canvas();
    c->Pen()->Assign(FPen.get());
    c->Brush()->Assign(FBrush.get());
    int pw = FPen->Width();
    // The outline is centred on the edge, so the shape is inset by half the pen to stay inside the
    // control. At 65 pixels wide, pen width 3 gives x = 1 and w = 63, and the stroke covers pixels
    // 0 to 64.
    int x = pw / 2, y = pw / 2;
    int w = Width() - pw + 1, h = Height() - pw + 1;
    // A pen of width 0 would make the shape one pixel too large; taking it off gives the same box
    // as a width of 1.
    if (pw == 0) { --w; --h; }
    if (w < h && (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle)) {
        // The equal-sided shapes use the shorter side and are centred along the longer one: 65 by
        // 101 moves y down by 18.
        y += (h - w) / 2;
        h = w;
    } else if (h < w && (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle)) {
        x += (w - h) / 2;
        w = h;
    }
    switch (FShape) {
        case stRectangle: case stSquare: c->Rectangle(x, y, x + w, y + h); break;
        case stRoundRect: case stRoundSquare: {
            // Corners scale with the shorter side: a 65 by 40 box gets corner ellipses of 10 by
            // 10.
            int s = std::min(w, h) / 4;
            c->RoundRect(x, y, x + w, y + h, s, s);
            break;
        }
        case stEllipse: case stCircle: c->Ellipse(x, y, x + w, y + h); break;
    }
}

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
    SetBounds(0, 0, 105, 105);
    FPicture->OnChange = [this](TObject*) { PictureChanged(); };
}

void TImage::PictureChanged() {
    // The control is resized first, so the repaint that follows is for its new bounds.
    AdjustSize();
    Invalidate();
}

void TImage::SetStretch(bool Value) { FStretch = Value; Invalidate(); }
void TImage::SetCenter(bool Value) { FCenter = Value; Invalidate(); }
void TImage::SetProportional(bool Value) { FProportional = Value; Invalidate(); }
void TImage::SetTransparent(bool Value) { FTransparent = Value; Invalidate(); }

TCanvas* TImage::ImageCanvas() {
    TBitmap* bitmap = FPicture->Bitmap();
    // An empty bitmap has no pixels to draw on, so it first takes the control's current size. A
    // bitmap that already has content keeps its own size.
    if (bitmap->Empty()) bitmap->SetSize(Width(), Height());
    return bitmap->Canvas();
}

bool TImage::CanAutoSize(int& NewWidth, int& NewHeight) {
    // With no picture to measure, the answer is false and the proposed size is left as it was, so
    // the control does not collapse to nothing.
    if (!FPicture->Graphic() || FPicture->Graphic()->Empty()) return false;
    NewWidth = FPicture->Width();
    NewHeight = FPicture->Height();
    return true;
}

// Gives the picture's place in client coordinates. Without FStretch, FProportional only shrinks a
// picture that is too large and never enlarges a small one.
TRect TImage::DestRect() const {
    int w = FPicture->Width(), h = FPicture->Height();
    int cw = ClientWidth(), ch = ClientHeight();
    if (FStretch || (FProportional && (w > cw || h > ch))) {
        if (FProportional && w > 0 && h > 0) {
            double xy = static_cast<double>(w) / h;
            // Compares the height that the full client width would need with the height there is.
            // A 200 by 100 picture in 105 by 105 has xy = 2 and needs 52.5, so it becomes 105 by
            // 52; a 100 by 200 one would need 210, so it becomes 52 by 105.
            if (cw / xy < ch) { h = static_cast<int>(cw / xy); w = cw; }
            else { w = static_cast<int>(ch * xy); h = ch; }
        } else {
            w = cw;
            h = ch;
        }
    }
    TRect r = Rect(0, 0, w, h);
    // For a picture larger than the client area the offset is negative, so its middle shows: 200
    // wide in 105 gives a left edge of -47.
    if (FCenter) OffsetRect(r, (cw - w) / 2, (ch - h) / 2);
    return r;
}

void TImage::Paint() {
    TGraphic* graphic = FPicture->Graphic();
    if (!graphic || graphic->Empty()) return;
    TRect dest = DestRect();
    if (dest.Width() == graphic->Width() && dest.Height() == graphic->Height()) Canvas()->Draw(dest.Left, dest.Top, graphic);
    else Canvas()->StretchDraw(dest, graphic);
}

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 105, 105); }

void TPaintBox::Paint() {
    // Set before the inherited Paint, so drawing done there starts from the control's own font and
    // colour.
    Canvas()->Font()->Assign(Font());
    Canvas()->Brush()->SetColor(Color());
    TGraphicControl::Paint();
}

// --- splitter ----------------------------------------------------------------------------------

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 3, 100);
    SetAlign(alLeft);
    // The cursor is derived from Align, so this follows SetAlign.
    UpdateCursor();
}

void TSplitter::SetBeveled(bool Value) {
    FBeveled = Value;
    Invalidate();
}

void TSplitter::UpdateCursor() { SetCursor(Align() == alTop || Align() == alBottom ? crVSplit : crHSplit); }

// Finds the visible neighbour the splitter resizes: it must have the same alignment and touch the
// splitter exactly. With alLeft, a panel at 0 with width 150 matches a splitter at Left 150; a gap
// of one pixel gives no match and so no drag.
TControl* TSplitter::ResizeControl() const {
    TWinControl* parent = Parent();
    if (!parent) return nullptr;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c == this || !c->Visible() || c->Align() != Align()) continue;
        switch (Align()) {
            case alLeft: if (c->Left() + c->Width() == Left()) return c; break;
            case alRight: if (c->Left() == Left() + Width()) return c; break;
            case alTop: if (c->Top() + c->Height() == Top()) return c; break;
            case alBottom: if (c->Top() == Top() + Height()) return c; break;
            default: break;
        }
    }
    return nullptr;
}

// Parent is used unchecked: Control comes from ResizeControl, which finds nothing without a
// parent.
int TSplitter::MaxSize(TControl* Control) const {
    // what the others aligned on the same axis leave, keeping MinSize for the client area
    TWinControl* parent = Parent();
    bool horizontal = Align() == alLeft || Align() == alRight;
    int total = horizontal ? parent->ClientWidth() : parent->ClientHeight();
    int used = 0;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c == Control || !c->Visible()) continue;
        if (horizontal && (c->Align() == alLeft || c->Align() == alRight)) used += c->Width();
        if (!horizontal && (c->Align() == alTop || c->Align() == alBottom)) used += c->Height();
    }
    // The splitter counts among the others. In a parent 600 wide with a splitter of 3, a
    // right-aligned panel of 100 and FMinSize 30, the limit is 600 - 103 - 30 = 467. It does not
    // fall below FMinSize, even in a cramped parent.
    return std::max(FMinSize, total - used - FMinSize);
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FControl = ResizeControl();
    if (!FControl) return;
    FDragging = true;
    // X and Y are relative to the splitter, which itself moves as the neighbour is resized. Adding
    // its position gives parent coordinates that stay comparable throughout the drag.
    FDownPos = {Left() + X, Top() + Y};
    bool horizontal = Align() == alLeft || Align() == alRight;
    FOldSize = horizontal ? FControl->Width() : FControl->Height();
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!FDragging || !FControl) return;
    TPoint pos{Left() + X, Top() + Y};
    int delta = 0;
    switch (Align()) {
        case alLeft: delta = pos.X - FDownPos.X; break;
        // A neighbour on the right or bottom grows as the pointer moves away from it, so the sign
        // is reversed: from 500 to 480 is a delta of 20.
        case alRight: delta = FDownPos.X - pos.X; break;
        case alTop: delta = pos.Y - FDownPos.Y; break;
        case alBottom: delta = FDownPos.Y - pos.Y; break;
        default: break;
    }
    // Always measured from the size at mouse down, so clamped or refused steps do not add up to an
    // error.
    int size = FOldSize + delta;
    int max = MaxSize(FControl);
    // With FAutoSnap and FMinSize 30, a size of 14 closes the neighbour to 0, while 20 goes back
    // to 30. Without it, both become 30.
    if (size < FMinSize) size = FAutoSnap && size < FMinSize / 2 ? 0 : FMinSize;
    size = std::min(size, max);
    bool accept = true;
    // Asked after snapping and limiting. A refusal skips just this step; the drag goes on and the
    // next move asks again.
    if (OnCanResize) OnCanResize(this, size, accept);
    if (!accept) return;
    if (Align() == alLeft || Align() == alRight) {
        if (size != FControl->Width()) FControl->SetWidth(size);
    } else if (size != FControl->Height()) {
        FControl->SetHeight(size);
    }
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!FDragging) return;
    // The drag state is cleared before OnMoved, so the handler runs with the drag already over.
    FDragging = false;
    FControl = nullptr;
    if (OnMoved) OnMoved(this);
}

void TSplitter::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    if (!FBeveled) return;
    TRect r = ClientRect();
    // Pushes the short ends of the frame outside the control so that only the long edges show. At
    // 5 by 100, r becomes (1, -2, 4, 102): lines at x = 1 and x = 3, ends at y = -2 and y = 101.
    if (Align() == alLeft || Align() == alRight) InflateRect(r, -1, 2);
    else InflateRect(r, 2, -1);
    Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
}

// --- timer -------------------------------------------------------------------------------------

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) { UpdateTimer(); }

// Defined here, where QTimer is a complete type, as deleting it through FTimer requires.
TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned Value) {
    if (Value == FInterval) return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::Loaded() {
    TComponent::Loaded();
    // Tries again after loading, since an earlier call may have come before the application was
    // initialized and left the timer stopped.
    UpdateTimer();
}

bool TTimer::Active() const { return FTimer && FTimer->isActive(); }

// The single place that starts or stops the timer, from all the conditions together. Starting a
// running QTimer restarts its wait, so a new interval counts from now.
void TTimer::UpdateTimer() {
    // an interval of 0 stops the timer, as on the platform
    bool run = FEnabled && FInterval > 0 && Application->Initialized();
    if (!run) {
        if (FTimer) FTimer->stop();
        return;
    }
    if (!FTimer) {
        // Created on the first real start, so no QTimer exists before the application is
        // initialized. The timer is owned here and is also the connection's context, so the
        // callback holding this ends with it.
        FTimer = std::make_unique<QTimer>();
        QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] { Guarded(this, [&] { Timer(); }); });
    }
    // QTimer takes a signed int; without the cap an interval above 2147483647 would turn negative.
    FTimer->start(static_cast<int>(std::min<unsigned>(FInterval, 0x7FFFFFFF)));
}

void TTimer::Timer() {
    if (OnTimer) OnTimer(this);
}

// --- radio group -------------------------------------------------------------------------------

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner), FItems(std::make_unique<rtl::TStringList>()) {
    FItems->OnChange = [this](TObject*) { UpdateButtons(); };
}

TCustomRadioGroup::~TCustomRadioGroup() {
    // Detached first, so that a change to the list during teardown cannot reach buttons that are
    // going away.
    FItems->OnChange = nullptr;
}

TRadioButton* TCustomRadioGroup::Buttons(int Index) const {
    if (Index < 0 || Index >= ButtonCount()) throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FButtons[static_cast<size_t>(Index)];
}

void TCustomRadioGroup::SetItemIndex(int Value) {
    // -1 means no choice, and values too high pick the last button: 7 becomes 2 with three
    // buttons. An empty group can hold nothing but -1.
    Value = std::clamp(Value, -1, ButtonCount() - 1);
    if (Value == FItemIndex) return;
    // Checking a button from code may raise its OnClick. The flag makes ButtonClicked ignore that,
    // so the group reports one Click for the whole change.
    FUpdating = true;
    if (FItemIndex >= 0) FButtons[static_cast<size_t>(FItemIndex)]->SetChecked(false);
    FItemIndex = Value;
    if (Value >= 0) FButtons[static_cast<size_t>(Value)]->SetChecked(true);
    FUpdating = false;
    Click();
}

void TCustomRadioGroup::SetColumns(int Value) {
    // At least one column also keeps ArrangeButtons from dividing by zero.
    Value = std::clamp(Value, 1, 16);
    if (Value == FColumns) return;
    FColumns = Value;
    ArrangeButtons();
}

void TCustomRadioGroup::ButtonClicked(TRadioButton* Button) {
    // Skips changes made by the group's own code and events from a button that is not checked.
    if (FUpdating || !Button->Checked()) return;
    auto it = std::find(FButtons.begin(), FButtons.end(), Button);
    if (it == FButtons.end()) return;
    FItemIndex = static_cast<int>(it - FButtons.begin());
    Click();
}

// Matches buttons to strings by position, adding and removing at the end and then rewriting every
// caption. The choice is therefore kept by index, not by text.
void TCustomRadioGroup::UpdateButtons() {
    FUpdating = true;
    while (ButtonCount() > FItems->Count()) {
        FreeComponent(FButtons.back());
        FButtons.pop_back();
    }
    while (ButtonCount() < FItems->Count()) {
        auto* button = rtl::Create<TRadioButton>(this);
        button->SetParent(this);
        button->OnClick = [this, button](TObject*) { ButtonClicked(button); };
        FButtons.push_back(button);
    }
    for (int i = 0; i < ButtonCount(); ++i) {
        FButtons[static_cast<size_t>(i)]->SetCaption(FItems->Strings(i));
        FButtons[static_cast<size_t>(i)]->SetChecked(i == FItemIndex);
    }
    // If the chosen position is gone, nothing is chosen: index 2 with two strings left becomes -1.
    // No Click is raised for it.
    if (FItemIndex >= ButtonCount()) FItemIndex = -1;
    FUpdating = false;
    ArrangeButtons();
}

void TCustomRadioGroup::ArrangeButtons() {
    if (FButtons.empty()) return;
    // Leaves room for the group's caption. Before the application is initialized the canvas is not
    // used for measuring and a fixed height stands in.
    int top = Application->Initialized() ? Canvas()->TextHeight("0") + 1 : 14;
    // Rounds up, and the buttons then run down each column. Five buttons in 2 columns make 3 rows:
    // 0 to 2 on the left, 3 and 4 on the right.
    int rows = (ButtonCount() + FColumns - 1) / FColumns;
    int width = (Width() - 10) / FColumns;
    int height = (Height() - 5 - top) / std::max(1, rows);
    for (int i = 0; i < ButtonCount(); ++i) {
        int col = i / rows, row = i % rows;
        FButtons[static_cast<size_t>(i)]->SetBounds(col * width + 8, row * height + top, width, height);
    }
}

void TCustomRadioGroup::Resize() {
    TCustomGroupBox::Resize();
    ArrangeButtons();
}

void TCustomRadioGroup::FontChanged() {
    TCustomGroupBox::FontChanged();
    // The top offset comes from the text height, so a new font moves the buttons.
    ArrangeButtons();
}

}  // namespace ui
