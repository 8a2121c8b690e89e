/*
 * Draws a bar that the user drags with the left button and that moves when the drag ends.
 * MouseDown notes where the bar was gripped and borrows the active control's key handler, so that
 * Escape can be caught. MouseMove updates the offset and, in the line styles, a panel that marks
 * the new place. MouseUp and Escape both end in StopSizing, which returns the key handler, moves
 * the bar and raises OnMoved. No neighbouring control is resized here, so that is left to the
 * event handlers.
 */
#include "controls/QBSplitter.h"

#include "platform/ui/Forms.h"

namespace zelt {

namespace {

// The key handler the active control gets during a drag. Escape ends the drag, which gives the
// control its own handler back while this one runs: nothing here is touched after that.
struct TDragKeyHandler {
    TQBSplitter* Splitter;
    void (TQBSplitter::*Handle)(rtl::TObject*, ui::Word&, ui::TShiftState);
    void operator()(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) const {
        // Copied to the stack because ending the drag replaces OnKeyDown and may destroy this
        // object during the call.
        TQBSplitter* splitter = Splitter;
        auto handle = Handle;
        (splitter->*handle)(Sender, Key, Shift);
    }
};

}  // namespace

TQBSplitter::TQBSplitter(rtl::TComponent* AOwner) : ui::TGraphicControl(AOwner) {}

// If the bar is destroyed during a drag, the control must get its own handler back, or it would go
// on calling a splitter that is gone.
TQBSplitter::~TQBSplitter() {
    if (FActiveControl) {
        FActiveControl->OnKeyDown = FOldKeyDown;
        FActiveControl->RemoveFreeNotification(this);
    }
}

void TQBSplitter::SetBeveled(bool Value) {
    if (Value == FBeveled) return;
    FBeveled = Value;
    Repaint();
}

// A docked bar takes its direction from the edge it is docked to; the stored value counts only for
// other alignments.
TSplitOrientation TQBSplitter::SplitOrientation() const {
    switch (Align()) {
        case ui::alTop:
        case ui::alBottom: return soHorizontal;
        case ui::alLeft:
        case ui::alRight: return soVertical;
        default: return fSplitOrientation;
    }
}

void TQBSplitter::SetSplitOrientation(TSplitOrientation Value) {
    fSplitOrientation = Value;
    UpdateCursor();
}

void TQBSplitter::SetAlign(ui::TAlign Value) {
    ui::TGraphicControl::SetAlign(Value);
    UpdateCursor();
}

void TQBSplitter::UpdateCursor() {
    // A cursor other than the two split cursors was chosen by the caller and is left alone.
    if (Cursor() != ui::crVSplit && Cursor() != ui::crHSplit) return;
    SetCursor(SplitOrientation() == soHorizontal ? ui::crVSplit : ui::crHSplit);
}

bool TQBSplitter::CanResize(int& NewSize) {
    bool accept = true;
    if (OnCanResize) OnCanResize(this, NewSize, accept);
    return accept;
}

// OnCanResize can change the size or refuse it. Snapping comes after, so it works on the size the
// event left.
bool TQBSplitter::DoCanResize(int& NewSize) {
    const bool accept = CanResize(NewSize);
    if (accept && FAutoSnap && NewSize <= FMinSize) NewSize = 0;
    return accept;
}

void TQBSplitter::CalcSplitSize(int X, int Y, int& NewSize, int& Split) const {
    // the bar moves by as much as the mouse did; the size only tells OnCanResize and AutoSnap
    Split = SplitOrientation() == soVertical ? X - FDownPos.X : Y - FDownPos.Y;
    NewSize = 0;
    if (FMinSize > 0) NewSize = FMinSize;
    else if (FMaxSize < 0) NewSize = FMaxSize;
}

// Each call flips between shown and hidden, so calls must come in pairs around a change of FSplit.
// The flag flips even when there is no panel, which keeps the pairs in step.
void TQBSplitter::DrawLine() {
    FLineVisible = !FLineVisible;
    if (!FLine) return;
    if (!FLineVisible) {
        FLine->Hide();
        return;
    }
    ui::TRect r = BoundsRect();
    if (SplitOrientation() == soVertical) ui::OffsetRect(r, FSplit, 0);
    else ui::OffsetRect(r, 0, FSplit);
    FLine->SetBoundsRect(r);
    FLine->Show();
    FLine->BringToFront();
}

void TQBSplitter::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
    ui::TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != ui::mbLeft || FDragging) return;
    FDragging = true;
    FDownPos = {X, Y};
    CalcSplitSize(X, Y, FNewSize, FSplit);
    if (Parent() && FResizeStyle != ui::rsNone && FResizeStyle != ui::rsUpdate) {
        FLine = rtl::CreateUnique<ui::TPanel>(nullptr);
        FLine->SetBevelOuter(ui::bvNone);
        FLine->SetColor(FResizeStyle == ui::rsPattern ? ui::clGray : ui::clBlack);
        FLine->Hide();
        FLine->SetParent(Parent());
    }
    if (ui::TCustomForm* form = ui::GetParentForm(this)) {
        FActiveControl = form->ActiveControl();
        if (FActiveControl) {
            // The old handler is saved before it is replaced. The free notification lets the
            // splitter hear if the control is destroyed during the drag.
            FOldKeyDown = FActiveControl->OnKeyDown;
            FActiveControl->OnKeyDown = TDragKeyHandler{this, &TQBSplitter::ActiveControlKeyDown};
            FActiveControl->FreeNotification(this);
        }
    }
    if (FResizeStyle == ui::rsLine || FResizeStyle == ui::rsPattern) DrawLine();
}

void TQBSplitter::MouseMove(ui::TShiftState Shift, int X, int Y) {
    ui::TGraphicControl::MouseMove(Shift, X, Y);
    if (!FDragging || !(Shift & ui::ssLeft) || Align() != ui::alNone) return;
    int newSize = 0, split = 0;
    CalcSplitSize(X, Y, newSize, split);
    // A refused move keeps the last accepted offset, and the bar goes there when the drag ends.
    if (!DoCanResize(newSize)) return;
    const bool drawn = FResizeStyle == ui::rsLine || FResizeStyle == ui::rsPattern;
    // Hides the line at the old offset; the second call shows it at the new one.
    if (drawn) DrawLine();
    FNewSize = newSize;
    FSplit = split;
    if (drawn) DrawLine();
}

void TQBSplitter::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
    ui::TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!FDragging) return;
    if (FLineVisible && (FResizeStyle == ui::rsLine || FResizeStyle == ui::rsPattern)) DrawLine();
    StopSizing();
}

void TQBSplitter::ActiveControlKeyDown(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) {
    if (Key == ui::VK_ESCAPE) {
        StopSizing();  // what was dragged so far is kept
        Key = 0;
    } else if (FOldKeyDown) {
        FOldKeyDown(Sender, Key, Shift);
    }
}

// The flag is cleared first, so a call made from within this one returns at once. The key handler
// is returned before the bar moves, and OnMoved comes last, when the drag state is cleared and the
// position final: a bar at 100 dragged by 42 is then at 142.
void TQBSplitter::StopSizing() {
    if (!FDragging) return;
    FDragging = false;
    if (FLineVisible) DrawLine();
    FLine.reset();
    if (FActiveControl) {
        FActiveControl->OnKeyDown = FOldKeyDown;
        FActiveControl->RemoveFreeNotification(this);
        FActiveControl = nullptr;
    }
    FOldKeyDown = nullptr;
    if (SplitOrientation() == soVertical) SetLeft(Left() + FSplit);
    else SetTop(Top() + FSplit);
    FSplit = 0;
    if (OnMoved) OnMoved(this);
}

void TQBSplitter::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    ui::TGraphicControl::Notification(AComponent, Operation);
    if (Operation == rtl::opRemove && AComponent == FActiveControl) {
        // The control is going away, so its handler is not put back; only the references to it are
        // dropped.
        FActiveControl = nullptr;
        FOldKeyDown = nullptr;
    }
}

void TQBSplitter::Paint() {
    ui::TCanvas* canvas = Canvas();
    ui::TRect r = ClientRect();
    canvas->Brush()->SetStyle(ui::bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
    if (FBeveled) {
        // a raised edge: inset across the bar, stretched along it
        if (SplitOrientation() == soVertical) {
            // Stretching by 2 pushes the short ends of both frames outside the client area, so
            // only the long edges show. The highlight is shifted by 1 and the shadow ends up at
            // -1.
            ui::InflateRect(r, -1, 2);
        } else {
            ui::InflateRect(r, 2, -1);
        }
        ui::OffsetRect(r, 1, 1);
        canvas->Brush()->SetColor(ui::clBtnHighlight);
        canvas->FrameRect(r);
        ui::OffsetRect(r, -2, -2);
        canvas->Brush()->SetColor(ui::clBtnShadow);
        canvas->FrameRect(r);
    }
    if (OnPaint) OnPaint(this);
}

}  // namespace zelt
