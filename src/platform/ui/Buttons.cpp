#include "platform/ui/Buttons.h"

#include <vector>

#include <QApplication>
#include <QIcon>
#include <QPushButton>
#include <QStyle>

#include "platform/ui/QtBridge.h"

namespace ui {

namespace {

struct TKindInfo {
    const char* Caption;
    TModalResult Result;
    QStyle::StandardPixmap Picture;
};

const TKindInfo KindInfo[] = {
    {"", mrNone, QStyle::SP_CustomBase},
    {"OK", mrOk, QStyle::SP_DialogOkButton},
    {"Cancel", mrCancel, QStyle::SP_DialogCancelButton},
    {"&Help", mrNone, QStyle::SP_DialogHelpButton},
    {"&Yes", mrYes, QStyle::SP_DialogYesButton},
    {"&No", mrNo, QStyle::SP_DialogNoButton},
    {"&Close", mrNone, QStyle::SP_DialogCloseButton},
    {"Abort", mrAbort, QStyle::SP_DialogAbortButton},
    {"&Retry", mrRetry, QStyle::SP_DialogRetryButton},
    {"&Ignore", mrIgnore, QStyle::SP_DialogIgnoreButton},
    {"&All", mrAll, QStyle::SP_DialogYesToAllButton},
};

}  // namespace

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    FGlyph->OnChange = [this](TObject*) { UpdateGlyph(); };
}

void TBitBtn::SetKind(TBitBtnKind Value) {
    if (Value == FKind) return;
    if (Value != bkCustom) {
        const TKindInfo& info = KindInfo[Value];
        SetDefault(Value == bkOK || Value == bkYes);
        SetCancel(Value == bkCancel || Value == bkNo);
        // while the form is being made, a caption given already stays
        if (!IsLoading() || Caption().empty()) SetCaption(info.Caption);
        SetModalResult(info.Result);
    }
    FKind = Value;
    UpdateGlyph();
}

void TBitBtn::SetLayout(TButtonLayout Value) {
    FLayout = Value;
    if (FView) FView->setLayoutDirection(Value == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}

void TBitBtn::Click() {
    if (FKind == bkClose) {
        if (TCustomForm* form = GetParentForm(this)) {
            form->Close();
            return;
        }
    }
    TButton::Click();
}

void TBitBtn::InitView() {
    TButton::InitView();
    UpdateGlyph();
    SetLayout(FLayout);
}

void TBitBtn::UpdateGlyph() {
    auto* button = qobject_cast<QPushButton*>(FView);
    if (!button) return;
    if (!FGlyph->Empty()) {
        // several glyphs side by side: the first is the normal look
        QImage image = FGlyph->Data().Image;
        int w = image.width() / FNumGlyphs;
        QImage first = image.copy(0, 0, w, image.height());
        // a glyph's bottom-left colour is see-through
        QColor see = first.pixelColor(0, first.height() - 1);
        first = first.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x)
                if (first.pixelColor(x, y) == see) first.setPixelColor(x, y, Qt::transparent);
        button->setIcon(QIcon(QPixmap::fromImage(first)));
        button->setIconSize(first.size());
    } else if (FKind != bkCustom) {
        button->setIcon(QApplication::style()->standardIcon(KindInfo[FKind].Picture));
    } else {
        button->setIcon(QIcon());
    }
}

// --- speed button ------------------------------------------------------------------------------

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    SetControlStyle(ControlStyle() & ~csClickEvents);
    SetBounds(0, 0, 23, 22);
    SetParentColor(true);
    FGlyph->OnChange = [this](TObject*) { Invalidate(); };
}

bool TSpeedButton::DoDialogChar(char32_t Key) {
    if (!IsAccel(Key, Caption()) || !Enabled() || !Visible() || !Parent() || !Parent()->IsShowing()) return false;
    Click();
    return true;
}

void TSpeedButton::SetGroupIndex(int Value) {
    if (Value == FGroupIndex) return;
    FGroupIndex = Value;
    UpdateExclusive();
}

void TSpeedButton::SetDown(bool Value) {
    if (FGroupIndex == 0) Value = false;  // only a grouped button stays down
    if (Value == FDown) return;
    if (FDown && !Value && !FAllowAllUp) return;  // one of the group stays down
    FDown = Value;
    if (Value) UpdateExclusive();
    Invalidate();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
    if (Value == FAllowAllUp) return;
    FAllowAllUp = Value;
    UpdateExclusive();
}

void TSpeedButton::SetFlat(bool Value) {
    FFlat = Value;
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
    FLayout = Value;
    Invalidate();
}

void TSpeedButton::UpdateExclusive() {
    if (FGroupIndex == 0 || !Parent()) return;
    auto visit = [this](TSpeedButton* other) {
        if (!other || other == this || other->FGroupIndex != FGroupIndex) return;
        if (FDown && other->FDown) {
            other->FDown = false;
            other->Invalidate();
        }
        other->FAllowAllUp = FAllowAllUp;  // a group shares the setting
    };
    if (!FGroupRoot) {
        for (int i = 0; i < Parent()->ControlCount(); ++i) visit(dynamic_cast<TSpeedButton*>(Parent()->Controls(i)));
        return;
    }
    std::vector<TWinControl*> pending{FGroupRoot};
    while (!pending.empty()) {
        TWinControl* at = pending.back();
        pending.pop_back();
        for (int i = 0; i < at->ControlCount(); ++i) {
            TControl* c = at->Controls(i);
            if (auto* w = dynamic_cast<TWinControl*>(c)) pending.push_back(w);
            else if (auto* b = dynamic_cast<TSpeedButton*>(c); b && b->FGroupRoot == FGroupRoot) visit(b);
        }
    }
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft && Enabled()) {
        FPressed = true;
        Invalidate();
    }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    bool pressed = FPressed;
    FPressed = false;
    if (pressed && Button == mbLeft && PtInRect(ClientRect(), TPoint{X, Y})) {
        if (FGroupIndex != 0) {
            if (FDown && FAllowAllUp) SetDown(false);
            else if (!FDown) SetDown(true);
        }
        Invalidate();
        Click();
    }
    Invalidate();
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    bool sunken = FDown || FPressed;
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    if (!FFlat || sunken) {
        TRect frame = r;
        auto frame3d = [&](TColor top, TColor bottom) {
            c->Pen()->SetColor(top);
            c->Polyline({{frame.Left, frame.Bottom - 1}, {frame.Left, frame.Top}, {frame.Right - 1, frame.Top}});
            c->Pen()->SetColor(bottom);
            c->Polyline({{frame.Right - 1, frame.Top}, {frame.Right - 1, frame.Bottom - 1}, {frame.Left - 1, frame.Bottom - 1}});
        };
        if (sunken) frame3d(clBtnShadow, clBtnHighlight);
        else frame3d(clBtnHighlight, clBtnShadow);
    }
    int offset = sunken ? 1 : 0;
    int glyphWidth = FGlyph->Empty() ? 0 : FGlyph->Width() / FNumGlyphs;
    int glyphHeight = FGlyph->Empty() ? 0 : FGlyph->Height();
    c->Font()->Assign(Font());
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    TSize text;
    if (!Caption().empty()) {
        TRect measure = Rect(0, 0, 0, 0);
        c->DrawText(Caption(), measure, DT_CALCRECT | DT_SINGLELINE);
        text = {measure.Width(), measure.Height()};
    }
    int spacing = glyphWidth > 0 && text.cx > 0 ? FSpacing : 0;
    int total = glyphWidth + spacing + text.cx;
    int x = FMargin >= 0 ? FMargin : (r.Width() - total) / 2;
    if (glyphWidth > 0) {
        TBitmap first;
        first.SetSize(glyphWidth, glyphHeight);
        first.Data().Image = FGlyph->Data().Image.copy(0, 0, glyphWidth, glyphHeight);
        c->Draw(x + offset, (r.Height() - glyphHeight) / 2 + offset, &first);
    }
    if (text.cx > 0) {
        TRect tr = Bounds(x + glyphWidth + spacing + offset, offset, text.cx + 1, r.Height());
        c->Brush()->SetStyle(bsClear);
        c->DrawText(Caption(), tr, DT_SINGLELINE | DT_VCENTER);
    }
}

}  // namespace ui
