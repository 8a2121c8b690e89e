// The check list box's states kept beside its rows, the toggle, and the boxes drawn.
#include "platform/ui/CheckLst.h"

#include <algorithm>

namespace ui {

TCheckListBox::TCheckListBox(TComponent* AOwner) : TListBox(AOwner) {}

// Guards the direct indexing of FStates; the state getters and setters all pass through it.
void TCheckListBox::CheckIndex(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(FStates.size()))
        throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

bool TCheckListBox::Checked(int Index) const { return State(Index) == cbChecked; }

void TCheckListBox::SetChecked(int Index, bool Value) { SetState(Index, Value ? cbChecked : cbUnchecked); }

TCheckBoxState TCheckListBox::State(int Index) const {
    CheckIndex(Index);
    return FStates[static_cast<size_t>(Index)];
}

// Fires no event, so code may call it from an OnClickCheck handler without setting off another
// one. An unchanged state costs no repaint.
void TCheckListBox::SetState(int Index, TCheckBoxState Value) {
    CheckIndex(Index);
    if (FStates[static_cast<size_t>(Index)] == Value) return;
    FStates[static_cast<size_t>(Index)] = Value;
    InvalidateRows();
}

int TCheckListBox::CheckWidth() const { return 15; }

// FStates has to be reordered before the base call, while FRows still has the old order to
// compare. Rows "b" (checked) and "a" give the order 1, 0, so the states become unchecked,
// checked. An already sorted list skips this, as its states are in place.
void TCheckListBox::SetSorted(bool Value) {
    if (Value && !Sorted()) {
        // the same stable order the list gives its rows
        std::vector<int> order(FStates.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            return rtl::AnsiCompareText(FRows[static_cast<size_t>(a)].Text, FRows[static_cast<size_t>(b)].Text) < 0;
        });
        std::vector<TCheckBoxState> sorted;
        for (int i : order) sorted.push_back(FStates[static_cast<size_t>(i)]);
        FStates = std::move(sorted);
    }
    TListBox::SetSorted(Value);
}

int TCheckListBox::LBInsertString(int Index, const std::string& S) {
    int at = TListBox::LBInsertString(Index, S);
    // The state goes where the base really put the row, which need not be Index. The clamp keeps
    // the insertion point within the vector.
    FStates.insert(FStates.begin() + std::clamp(at, 0, static_cast<int>(FStates.size())), cbUnchecked);
    return at;
}

void TCheckListBox::LBDeleteString(int Index) {
    // An index outside the states erases nothing here but is still passed to the base.
    if (Index >= 0 && Index < static_cast<int>(FStates.size())) FStates.erase(FStates.begin() + Index);
    TListBox::LBDeleteString(Index);
}

void TCheckListBox::LBResetContent() {
    FStates.clear();
    TListBox::LBResetContent();
}

void TCheckListBox::ToggleClickCheck(int Index) {
    // Also catches the -1 that KeyPress passes on when there is no current row.
    if (Index < 0 || Index >= Count() || !Enabled()) return;
    TCheckBoxState next = cbUnchecked;
    switch (State(Index)) {
        // With grayed allowed the cycle is unchecked, grayed, checked; without it, a row grayed by
        // code still moves on to checked and then stays out of grayed.
        case cbUnchecked: next = FAllowGrayed ? cbGrayed : cbChecked; break;
        case cbChecked: next = cbUnchecked; break;
        case cbGrayed: next = cbChecked; break;
    }
    // The state is stored before ClickCheck, so a handler reads the new one.
    SetState(Index, next);
    ClickCheck();
}

void TCheckListBox::ClickCheck() {
    if (OnClickCheck) OnClickCheck(this);
}

void TCheckListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        int index = ItemAtPos(TPoint{X, Y}, true);
        // Only the box strip toggles: with the row at Left 0, X = 14 does and X = 15 does not. The
        // base gets the click in both cases.
        if (index >= 0 && X - ItemRect(index).Left < CheckWidth()) ToggleClickCheck(index);
    }
    TListBox::MouseDown(Button, Shift, X, Y);
}

void TCheckListBox::KeyPress(char32_t& Key) {
    if (Key == U' ') ToggleClickCheck(ItemIndex());
    TListBox::KeyPress(Key);
}

void TCheckListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    if (Index >= 0 && Index < static_cast<int>(FStates.size())) {
        TCanvas* c = Canvas();
        TRect box = Rect;
        box.Right = box.Left + CheckWidth();
        // Filled before the brush changes, so the strip takes the row's own background.
        c->FillRect(box);
        // The square leaves a pixel above and below in low rows: a height of 10 gives 8, while 16
        // gives the full 13.
        const int size = std::min(13, std::max(0, Rect.Height() - 2));
        TRect square = Bounds(box.Left + 1, Rect.Top + (Rect.Height() - size) / 2, size, size);
        TColor brush = c->Brush()->Color();
        TColor pen = c->Pen()->Color();
        TCheckBoxState s = FStates[static_cast<size_t>(Index)];
        c->Brush()->SetColor(s == cbGrayed ? clBtnFace : clWindow);
        c->Pen()->SetColor(Enabled() ? clWindowText : clGrayText);
        c->Rectangle(square);
        if (s != cbUnchecked) {
            c->Pen()->SetColor(s == cbGrayed ? clGrayText : clWindowText);
            // For a size of 13 the tick runs from (3, 6) through (5, 9) to (10, 3) within the
            // square.
            c->MoveTo(square.Left + 3, square.Top + size / 2);
            c->LineTo(square.Left + size / 2 - 1, square.Bottom - 4);
            c->LineTo(square.Right - 3, square.Top + 3);
        }
        // The base draws the rest of the row on the same canvas, so it must find the colours it
        // set up; the shifted Rect keeps its text clear of the box.
        c->Brush()->SetColor(brush);
        c->Pen()->SetColor(pen);
        Rect.Left += CheckWidth();
    }
    TListBox::DrawItem(Index, Rect, State);
}

}  // namespace ui
