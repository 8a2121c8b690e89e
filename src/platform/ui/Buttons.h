// Buttons with pictures: TBitBtn with the standard kinds, and the flat TSpeedButton.
#pragma once

#include <algorithm>
#include <memory>

#include "platform/ui/StdCtrls.h"

namespace ui {

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* AOwner);
    TBitBtnKind Kind() const { return FKind; }
    // A standard kind sets the caption, the modal result, Default (OK, Yes), Cancel (Cancel, No)
    // and the picture.
    void SetKind(TBitBtnKind Value);
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(const TBitmap* Value) { FGlyph->Assign(Value); }
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int Value) { FNumGlyphs = std::max(1, Value); UpdateGlyph(); }
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    int Margin() const { return FMargin; }
    void SetMargin(int Value) { FMargin = Value; }
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value) { FSpacing = Value; }
    // A Close button closes its form instead of firing OnClick.
    void Click() override;

protected:
    void InitView() override;

private:
    void UpdateGlyph();
    TBitBtnKind FKind = bkCustom;
    std::unique_ptr<TBitmap> FGlyph;
    int FNumGlyphs = 1;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
};

class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* AOwner);
    // Buttons of one parent with the same non-zero GroupIndex stay down one at a time.
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool Down() const { return FDown; }
    // Sets the state without OnClick; pressing one of a group lets the others up.
    void SetDown(bool Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    // The control whose descendants make up the group (buttons sitting on panels of their own);
    // nullptr: the buttons of the same parent.
    TWinControl* GroupRoot() const { return FGroupRoot; }
    void SetGroupRoot(TWinControl* Value) { FGroupRoot = Value; }
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(const TBitmap* Value) { FGlyph->Assign(Value); }
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int Value) { FNumGlyphs = std::max(1, Value); Invalidate(); }
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    int Margin() const { return FMargin; }
    void SetMargin(int Value) { FMargin = Value; Invalidate(); }
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value) { FSpacing = Value; Invalidate(); }
    void Click() override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // Its caption's mnemonic clicks it while it shows and is enabled.
    bool DoDialogChar(char32_t Key) override;

private:
    void UpdateExclusive();
    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    TWinControl* FGroupRoot = nullptr;
    bool FFlat = false;
    bool FPressed = false;
    std::unique_ptr<TBitmap> FGlyph;
    int FNumGlyphs = 1;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
};

}  // namespace ui
