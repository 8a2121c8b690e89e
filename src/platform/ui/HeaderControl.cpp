// The header control's sections, drawing, clicks and drags.
#include "platform/ui/HeaderControl.h"

#include <algorithm>

#include "platform/ui/ExtCtrls.h"

namespace ui {

namespace {

// An edge at x 50 is grabbed from 47 to 53, both ends included.
constexpr int DividerSlack = 3;  // pixels either side of an edge that grab it

}  // namespace

// --- sections ------------------------------------------------------------------------------------

void THeaderSection::Changed() { FHeader->SectionsChanged(); }

void THeaderSection::SetText(const std::string& Value) {
    if (Value == FText) return;
    FText = Value;
    Changed();
}

void THeaderSection::SetWidth(int Value) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With limits 20 and 100, a request for 150 gives 100 and one for 5 gives 20.
    Value = std::clamp(Value, FMinWidth, std::max(FMinWidth, FMaxWidth));
    if (Value == FWidth) return;
    FWidth = Value;
    Changed();
}

void THeaderSection::SetMinWidth(int Value) {
    FMinWidth = std::max(0, Value);
    // A minimum raised past the maximum takes it along: minimum 80 over maximum 60 leaves both at
    // 80. SetMaxWidth settles the same conflict in favour of the minimum.
    if (FMaxWidth < FMinWidth) FMaxWidth = FMinWidth;
    // Setting the current width again clamps it to the new limits, and repaints only if that
    // changes it.
    SetWidth(FWidth);
}

void THeaderSection::SetMaxWidth(int Value) {
    FMaxWidth = std::max(Value, FMinWidth);
    SetWidth(FWidth);
}

void THeaderSection::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    Changed();
}

int THeaderSection::Index() const { return FHeader->Sections()->IndexOf(this); }

// Edges are summed on each call, not stored, so no width change has to update them. With widths
// 50, 30 and 40 the third section starts at 80. A section not in the list gets the total width.
int THeaderSection::Left() const {
    int x = 0;
    THeaderSections* sections = FHeader->Sections();
    for (int i = 0; i < sections->Count(); ++i) {
        if (sections->Items(i) == this) return x;
        x += sections->Items(i)->Width();
    }
    return x;
}

THeaderSection* THeaderSections::Add() { return Insert(Count()); }

THeaderSection* THeaderSections::Insert(int Index) {
    // Out-of-range positions are accepted here, unlike in Items: -1 inserts at the front, and
    // anything past the end appends.
    Index = std::clamp(Index, 0, Count());
    auto it = FItems.insert(FItems.begin() + Index, std::make_unique<THeaderSection>(FHeader));
    FHeader->SectionsChanged();
    return it->get();
}

void THeaderSections::Delete(int Index) {
    // Called only for its range check, which throws before erase can be given an invalid iterator.
    Items(Index);
    FItems.erase(FItems.begin() + Index);
    FHeader->SectionsChanged();
}

void THeaderSections::Clear() {
    FItems.clear();
    FHeader->SectionsChanged();
}

THeaderSection* THeaderSections::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FItems[static_cast<size_t>(Index)].get();
}

int THeaderSections::IndexOf(const THeaderSection* Section) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)].get() == Section) return i;
    return -1;
}

// --- the control ---------------------------------------------------------------------------------

THeaderControl::THeaderControl(TComponent* AOwner)
    : TCustomControl(AOwner), FSections(std::make_unique<THeaderSections>(this)) {
    SetParentColor(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 170, 17);
    SetAlign(alTop);
}

THeaderControl::~THeaderControl() = default;

// Must run after the list has changed, since the indexes are checked against the new count. With
// two sections left, a stored index of 2 becomes -1, while 0 and 1 stay.
void THeaderControl::SectionsChanged() {
    // a section that shrank or went away cannot stay pressed or in a drag
    if (FTracking >= FSections->Count()) FTracking = -1;
    if (FPressed >= FSections->Count()) FPressed = -1;
    Invalidate();
}

int THeaderControl::SectionAtPos(int X) const {
    for (int i = 0; i < FSections->Count(); ++i) {
        THeaderSection* s = FSections->Items(i);
        // The right edge belongs to the next section: with widths 50 and 30, x 50 gives 1 and x 80
        // gives -1. A section of width 0 is never found.
        if (X >= s->Left() && X < s->Right()) return i;
    }
    return -1;
}

int THeaderControl::DividerAtPos(int X) const {
    // the last edge under the point wins, so a section dragged to width 0 can be widened again
    int found = -1;
    for (int i = 0; i < FSections->Count(); ++i) {
        int edge = FSections->Items(i)->Right();
        if (X >= edge - DividerSlack && X <= edge + DividerSlack) found = i;
    }
    return found;
}

LRESULT THeaderControl::SendHeaderNotify(int Code, int Item, int Width) {
    // The structure lives on this stack frame, so a handler must not keep its address after the
    // call.
    NMHEADER header;
    header.hdr.hwndFrom = HandleAllocated() ? Handle() : 0;
    header.hdr.code = Code;
    header.iItem = Item;
    header.cxy = Width;
    return Perform(CN_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
}

void THeaderControl::DefaultHandler(TMessage& Message) {
    if (Message.Msg == CN_NOTIFY && Message.LParam) {
        auto* header = reinterpret_cast<NMHEADER*>(Message.LParam);
        HeaderNotify(*header, Message);
        return;
    }
    TCustomControl::DefaultHandler(Message);
}

void THeaderControl::HeaderNotify(NMHEADER& Header, TMessage& Message) {
    Message.Result = 0;
    // Items would throw for such an index, so the notification is dropped instead.
    if (Header.iItem < 0 || Header.iItem >= FSections->Count()) return;
    THeaderSection* section = FSections->Items(Header.iItem);
    switch (Header.hdr.code) {
        case HDN_ITEMCLICK:
            if (OnSectionClick) OnSectionClick(this, section);
            break;
        case HDN_TRACK:
            section->SetWidth(Header.cxy);
            break;
        case HDN_ENDTRACK:
            // The width is set before the event fires, so the handler reads the clamped result,
            // not the raw cxy.
            section->SetWidth(Header.cxy);
            if (OnSectionResize) OnSectionResize(this, section);
            break;
        default:
            break;
    }
}

void THeaderControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && !(Shift & ssDouble)) {
        // Edges are tested before sections because their grab zone overlaps them: x 48 in a first
        // section 50 wide starts a drag, not a click.
        FTracking = DividerAtPos(X);
        if (FTracking >= 0) {
            FTrackStartX = X;
            FTrackStartWidth = FSections->Items(FTracking)->Width();
            SendHeaderNotify(HDN_BEGINTRACK, FTracking, FTrackStartWidth);
        } else {
            FPressed = SectionAtPos(X);
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void THeaderControl::MouseMove(TShiftState Shift, int X, int Y) {
    // The width is reckoned from the start of the drag, so clamping adds no drift: pressed at 49
    // with width 50, a move to 79 asks for 80.
    if (FTracking >= 0)
        SendHeaderNotify(HDN_TRACK, FTracking, FTrackStartWidth + X - FTrackStartX);
    TCustomControl::MouseMove(Shift, X, Y);
}

void THeaderControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        if (FTracking >= 0) {
            int index = FTracking;
            // Cleared before the notification, so handlers it runs already find the drag ended.
            FTracking = -1;
            SendHeaderNotify(HDN_ENDTRACK, index, FTrackStartWidth + X - FTrackStartX);
        } else if (FPressed >= 0) {
            int index = FPressed;
            FPressed = -1;
            // a click is a release over the section that was pressed
            if (SectionAtPos(X) == index && Y >= 0 && Y < Height() &&
                FSections->Items(index)->AllowClick())
                SendHeaderNotify(HDN_ITEMCLICK, index, 0);
        }
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void THeaderControl::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    c->Font()->Assign(Font());
    for (int i = 0; i < FSections->Count(); ++i) {
        THeaderSection* s = FSections->Items(i);
        TRect r = Rect(s->Left(), 0, s->Right(), Height());
        TRect frame = r;
        Frame3D(c, frame, clBtnHighlight, clBtnShadow, 1);
        // Insets the text 3 pixels left and right of the frame.
        InflateRect(frame, -3, 0);
        UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
        flags |= s->Alignment() == taCenter ? DT_CENTER : s->Alignment() == taRightJustify ? DT_RIGHT : DT_LEFT;
        // Text is drawn without a filled background; the solid style is restored afterwards for
        // the next section.
        c->Brush()->SetStyle(bsClear);
        c->DrawText(s->Text(), frame, flags);
        c->Brush()->SetStyle(bsSolid);
    }
}

}  // namespace ui
