/*
 * Draws a focusable text made of a panel and a chain of labels, and keeps that chain linked. Each
 * label holds raw pointers to its head and both neighbours, so links have to change in both
 * directions together. Entering or leaving the head repaints the whole chain, and the labels take
 * their pen from the head, which lets separate outlines look like one frame. Labels leave the
 * chain in two ways: DeleteChain destroys a run of them, while CutChainAt unlinks a label that is
 * already being destroyed.
 */
#include "accessibility/QZ508StaticText.h"

#include <algorithm>

#include "accessibility/QZProcesses.h"
#include "platform/ui/Graphics.h"

namespace zelt {

namespace {

// The left and right ends of Other's span in Control's coordinates (both share a parent).
void SpanIn(const ui::TControl* Control, const ui::TControl* Other, int& Left, int& Right) {
    // With Control at 10 and Other at 30 with width 50, the span is 20 to 70; it may be negative
    // or run past Control's width.
    Left = Other->Left() - Control->Left();
    Right = Left + Other->Width();
}

// A horizontal edge at Y, leaving out the span [SkipLeft, SkipRight) another control covers.
void EdgeAround(ui::TCanvas* Canvas, int Y, int Width, int SkipLeft, int SkipRight) {
    // A width of 100 and a span of 20 to 70 draw 0 to 20 and 70 to 99. A span wholly to one side
    // leaves the full edge, thanks to min and max, and one covering the full width draws nothing.
    if (SkipLeft > 0) {
        Canvas->MoveTo(0, Y);
        Canvas->LineTo(std::min(SkipLeft, Width - 1), Y);
    }
    if (SkipRight < Width - 1) {
        Canvas->MoveTo(std::max(SkipRight, 0), Y);
        Canvas->LineTo(Width - 1, Y);
    }
}

void FullEdge(ui::TCanvas* Canvas, int Y, int Width) {
    Canvas->MoveTo(0, Y);
    Canvas->LineTo(Width - 1, Y);
}

void SideEdges(ui::TCanvas* Canvas, int Width, int Height) {
    Canvas->MoveTo(0, 0);
    Canvas->LineTo(0, Height - 1);
    Canvas->MoveTo(Width - 1, 0);
    Canvas->LineTo(Width - 1, Height - 1);
}

}  // namespace

// --- Static text ----------------------------------------------------------------------------------

TQZ508StaticText::TQZ508StaticText(rtl::TComponent* AOwner) : ui::TPanel(AOwner) {
    SetControlStyle(ControlStyle() & ~ui::csAcceptsControls);
    SetBevelOuter(ui::bvNone);
    SetShowCaption(false);
    // The call is qualified because this class's own SetCaption writes to FLabel, which does not
    // exist yet.
    ui::TPanel::SetCaption("");
    SetTabStop(false);
    FLabel = rtl::Create<ui::TLabel>(this);
    FLabel->SetParent(this);
    FLabel->SetTransparent(true);  // the outline shows round it
    FLabel->SetAlign(ui::alClient);
}

TQZ508StaticText::~TQZ508StaticText() {
    // Set before the chain goes, so CutChainAt does nothing from here on.
    FDestroying = true;
    DeleteChain(FNextLabel, nullptr);
}

std::string TQZ508StaticText::Caption() const { return FLabel->Caption(); }

void TQZ508StaticText::SetCaption(const std::string& Value) {
    if (Value == FLabel->Caption()) return;
    FLabel->SetCaption(Value);
    UpdateSize();
}

void TQZ508StaticText::SetName(const std::string& NewName) {
    const std::string old = Name();
    // Compared before the rename, while the old name is still known. Renaming "Text1" to "Intro"
    // changes a label showing "Text1" but leaves one showing "Hello".
    const bool followed = FLabel->Caption() == old;
    ui::TPanel::SetName(NewName);
    if (followed) SetCaption(NewName);
    ui::TPanel::SetCaption("");
}

void TQZ508StaticText::SetParent(ui::TWinControl* AParent) {
    ui::TPanel::SetParent(AParent);
    if (!AParent) return;
    // Done for the first parent only, so a later move to another parent keeps whatever tab stop
    // setting the control has by then.
    if (FInitTabStop) {
        FInitTabStop = false;
        SetTabStop(!(ComponentState() & rtl::csDesigning) && ScreenReaderActive());
    }
    UpdateSize();
}

// Measures the text with DT_CALCRECT, which fills in r without drawing. An empty caption is
// measured as a space so the control keeps the height of a line. The panel is made 2 larger each
// way to leave room for the outline: a text of 80 by 13 gives 82 by 15.
void TQZ508StaticText::UpdateSize() {
    ui::TCanvas canvas;
    canvas.Font()->Assign(FLabel->Font());
    ui::TRect r = ui::Rect(0, 0, 0, 0);
    const std::string text = FLabel->Caption().empty() ? " " : FLabel->Caption();
    canvas.DrawText(text, r, ui::DT_CALCRECT | ui::DT_EXPANDTABS | (FLabel->ShowAccelChar() ? 0 : ui::DT_NOPREFIX));
    // Alignment is off while the sizes are set, since alClient would tie the label's bounds to the
    // panel's.
    FLabel->SetAlign(ui::alNone);
    FLabel->SetBounds(0, 0, r.Width(), r.Height());
    SetBounds(Left(), Top(), r.Width() + 2, r.Height() + 2);
    FLabel->SetAlign(ui::alClient);
}

void TQZ508StaticText::FontChanged() {
    ui::TPanel::FontChanged();
    // FLabel is null before the constructor makes it and after Notification has seen it removed.
    if (FLabel) UpdateSize();
}

void TQZ508StaticText::RepaintChain() {
    Invalidate();
    for (TQZ508ChainedLabel* label = FNextLabel; label; label = label->FNextLabel) label->Invalidate();
}

void TQZ508StaticText::DoEnter() {
    // the inherited step calls OnEnter; the outline has to be redrawn first
    RepaintChain();
    ui::TPanel::DoEnter();
}

void TQZ508StaticText::DoExit() {
    RepaintChain();
    ui::TPanel::DoExit();
}

// Focus wins over Transparent, so a transparent label still shows the dotted line. Without focus
// the solid pen in the background colour paints over the old dots, and a transparent label draws
// no line. Both colours are the head's, also when a chained label is outlined.
void TQZ508StaticText::SetOutlinePen(ui::TCanvas* Canvas, bool Transparent) const {
    Canvas->Pen()->SetWidth(1);
    Canvas->Brush()->SetStyle(ui::bsClear);
    if (Focused()) {
        Canvas->Pen()->SetStyle(ui::psDot);
        Canvas->Pen()->SetColor(Font()->Color());
    } else if (Transparent) {
        Canvas->Pen()->SetStyle(ui::psClear);
    } else {
        Canvas->Pen()->SetStyle(ui::psSolid);
        Canvas->Pen()->SetColor(Color());
    }
}

void TQZ508StaticText::PaintOutline(ui::TCanvas* Canvas) {
    SetOutlinePen(Canvas, false);
    const int w = Width(), h = Height();
    FullEdge(Canvas, 0, w);
    SideEdges(Canvas, w, h);
    // The bottom edge is left open where a lower label joins on; a label beside this one leaves
    // the edge whole.
    if (FNextLabel && FNextLabel->Top() > Top()) {
        int left = 0, right = 0;
        SpanIn(this, FNextLabel, left, right);
        EdgeAround(Canvas, h - 1, w, left, right);
    } else {
        FullEdge(Canvas, h - 1, w);
    }
}

void TQZ508StaticText::Paint() {
    ui::TPanel::Paint();
    PaintOutline(Canvas());
}

void TQZ508StaticText::SetNextLabel(TQZ508ChainedLabel* Value) {
    if (Value == FNextLabel) return;
    // If Value is already further down the chain, only the labels before it are destroyed: with A,
    // B, C linked, passing C deletes A and B. Null deletes them all.
    DeleteChain(FNextLabel, Value);
    FNextLabel = Value;
    if (Value) {
        Value->FPreviousLabel = this;
        for (TQZ508ChainedLabel* label = Value; label; label = label->FNextLabel) label->FStaticLabelParent = this;
    }
    RepaintChain();
}

// Walks from the head to find FromLabel and the control before it, destroys labels until ToLabel
// or the end, then joins the two sides. A FromLabel that is not in this chain changes nothing.
void TQZ508StaticText::DeleteChain(TQZ508ChainedLabel* FromLabel, TQZ508ChainedLabel* ToLabel) {
    if (FDeletingChain || FromLabel == ToLabel || !FromLabel) return;
    ui::TControl* before = this;
    TQZ508ChainedLabel* label = FNextLabel;
    while (label && label != FromLabel) {
        before = label;
        label = label->FNextLabel;
    }
    if (!label) return;
    FDeletingChain = true;
    while (label && label != ToLabel) {
        TQZ508ChainedLabel* next = label->FNextLabel;
        // Unlinked before the delete, so the label's destructor finds no head and does not call
        // CutChainAt.
        label->FStaticLabelParent = nullptr;
        label->FPreviousLabel = nullptr;
        label->FNextLabel = nullptr;
        delete label;
        label = next;
    }
    FDeletingChain = false;
    if (before == this)
        FNextLabel = ToLabel;
    else
        static_cast<TQZ508ChainedLabel*>(before)->FNextLabel = ToLabel;
    if (ToLabel) ToLabel->FPreviousLabel = before;
}

// Runs from the label's destructor. With A, B, C linked, destroying B ends the chain at A; C is
// not destroyed but becomes a plain label without a head.
void TQZ508StaticText::CutChainAt(TQZ508ChainedLabel* Label) {
    if (FDeletingChain || FDestroying) return;
    if (Label->FPreviousLabel == this)
        FNextLabel = nullptr;
    else if (auto* previous = dynamic_cast<TQZ508ChainedLabel*>(Label->FPreviousLabel))
        previous->FNextLabel = nullptr;
    // the labels after it are no longer part of this text
    for (TQZ508ChainedLabel* rest = Label->FNextLabel; rest;) {
        TQZ508ChainedLabel* next = rest->FNextLabel;
        rest->FStaticLabelParent = nullptr;
        rest->FPreviousLabel = nullptr;
        rest->FNextLabel = nullptr;
        rest = next;
    }
    RepaintChain();
}

void TQZ508StaticText::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    ui::TPanel::Notification(AComponent, Operation);
    if (Operation == rtl::opRemove && AComponent == static_cast<rtl::TComponent*>(FLabel)) FLabel = nullptr;
}

// --- Chained label --------------------------------------------------------------------------------

TQZ508ChainedLabel::~TQZ508ChainedLabel() {
    if (FStaticLabelParent) FStaticLabelParent->CutChainAt(this);
}

void TQZ508ChainedLabel::SetNextLabel(TQZ508ChainedLabel* Value) {
    // A label without a head has no chain to extend, so the call does nothing.
    if (!FStaticLabelParent || Value == FNextLabel) return;
    TQZ508StaticText* head = FStaticLabelParent;
    // Starts at the label after this one, so the head and the labels up to this one are kept.
    head->DeleteChain(FNextLabel, Value);
    FNextLabel = Value;
    if (Value) {
        Value->FPreviousLabel = this;
        for (TQZ508ChainedLabel* label = Value; label; label = label->FNextLabel) label->FStaticLabelParent = head;
    }
    head->RepaintChain();
}

void TQZ508ChainedLabel::PaintOutline(ui::TCanvas* Canvas) {
    if (!FStaticLabelParent) return;
    FStaticLabelParent->SetOutlinePen(Canvas, Transparent());
    const int w = Width(), h = Height();
    // The previous control may be the head itself or another label, so only its position is used.
    // The top edge opens towards it when it lies higher, matching the gap in its bottom edge.
    if (FPreviousLabel && FPreviousLabel->Top() < Top()) {
        int left = 0, right = 0;
        SpanIn(this, FPreviousLabel, left, right);
        EdgeAround(Canvas, 0, w, left, right);
    } else {
        FullEdge(Canvas, 0, w);
    }
    SideEdges(Canvas, w, h);
    if (FNextLabel && FNextLabel->Top() > Top()) {
        int left = 0, right = 0;
        SpanIn(this, FNextLabel, left, right);
        EdgeAround(Canvas, h - 1, w, left, right);
    } else {
        FullEdge(Canvas, h - 1, w);
    }
}

void TQZ508ChainedLabel::Paint() {
    if (!FStaticLabelParent) {
        ui::TLabel::Paint();
        return;
    }
    ui::TCanvas* canvas = Canvas();
    if (!Transparent()) {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(ClientRect());
    }
    const bool focused = FStaticLabelParent->Focused();
    auto text = [&] {
        canvas->Brush()->SetStyle(ui::bsClear);
        canvas->Font()->Assign(Font());
        ui::TRect r = ClientRect();
        canvas->DrawText(Caption(), r, ui::DT_EXPANDTABS | (ShowAccelChar() ? 0 : ui::DT_NOPREFIX));
    };
    // With focus the outline goes on last, so the dotted line stays visible over the text. Without
    // focus the text goes last, so the line in the background colour cannot cut into it.
    if (focused) text();
    PaintOutline(canvas);
    if (!focused) text();
}

}  // namespace zelt
