// The up-down control drawn as two arrow buttons.
#include "platform/ui/Spin.h"

#include <algorithm>
#include <charconv>

#include "platform/ui/StdCtrls.h"

namespace ui {

TUpDown::TUpDown(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 17, 21);
    SetControlStyle(ControlStyle() & ~csDoubleClicks);
}

void TUpDown::SetMin(int Value) {
    FMin = Value;
    FPosition = std::clamp(FPosition, std::min(FMin, FMax), std::max(FMin, FMax));
}

void TUpDown::SetMax(int Value) {
    FMax = Value;
    FPosition = std::clamp(FPosition, std::min(FMin, FMax), std::max(FMin, FMax));
}

void TUpDown::SetPosition(int Value) {
    FPosition = std::clamp(Value, std::min(FMin, FMax), std::max(FMin, FMax));
    UpdateAssociate();
    Invalidate();
}

void TUpDown::SetAssociate(TCustomEdit* Value) {
    if (Value == FAssociate) return;
    if (FAssociate) FAssociate->RemoveFreeNotification(this);
    FAssociate = Value;
    if (FAssociate) {
        FAssociate->FreeNotification(this);
        UpdateAssociate();
    }
}

std::string TUpDown::PositionText(int Value) const {
    std::string digits = std::to_string(Value < 0 ? -static_cast<long long>(Value) : Value);
    if (!FThousands) return (Value < 0 ? "-" : "") + digits;
    std::string grouped = Value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

void TUpDown::UpdateAssociate() {
    if (FAssociate && FAssociate->Text() != PositionText(FPosition)) FAssociate->SetText(PositionText(FPosition));
}

void TUpDown::Notification(TComponent* AComponent, rtl::TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == rtl::opRemove && AComponent == FAssociate) FAssociate = nullptr;
}

void TUpDown::Click(TUDBtnType Button) {
    int current = FPosition;
    if (FAssociate) {
        // the number typed in the edit is where the step starts
        std::string text = FAssociate->Text();
        text.erase(std::remove(text.begin(), text.end(), ','), text.end());
        int typed = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), typed);
        if (!text.empty() && error == std::errc() && end == text.data() + text.size())
            current = std::clamp(typed, std::min(FMin, FMax), std::max(FMin, FMax));
    }
    int step = Button == btNext ? FIncrement : -FIncrement;
    int next = current + step;
    if (next > FMax) next = FWrap ? FMin : FMax;
    if (next < FMin) next = FWrap ? FMax : FMin;
    bool allow = true;
    if (OnChangingEx) OnChangingEx(this, allow, next, Button == btNext ? updUp : updDown);
    if (allow && OnChanging) OnChanging(this, allow);
    if (allow) {
        SetPosition(next);
        UpdateAssociate();
    }
    if (OnClick) OnClick(this, Button);
}

TRect TUpDown::ButtonRect(TUDBtnType Button) const {
    int half = Height() / 2;
    return Button == btNext ? Rect(0, 0, Width(), half) : Rect(0, half, Width(), Height());
}

void TUpDown::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(ClientRect());
    canvas->Brush()->SetColor(Enabled() ? clBlack : clGray);
    canvas->Pen()->SetColor(Enabled() ? clBlack : clGray);
    for (TUDBtnType button : {btNext, btPrev}) {
        TRect r = ButtonRect(button);
        canvas->Pen()->SetColor(clGray);
        canvas->FrameRect(r);
        canvas->Pen()->SetColor(Enabled() ? clBlack : clGray);
        int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
        if (button == btNext)
            canvas->Polygon({{cx - 3, cy + 1}, {cx + 3, cy + 1}, {cx, cy - 2}});
        else
            canvas->Polygon({{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}});
    }
}

void TUpDown::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled()) return;
    Click(Y < Height() / 2 ? btNext : btPrev);
}

void TUpDown::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_UP || Key == VK_DOWN) {
        Click(Key == VK_UP ? btNext : btPrev);
        Key = 0;
        return;
    }
    TCustomControl::KeyDown(Key, Shift);
}

}  // namespace ui
