// The control library's own helpers and small controls: font measures, comma lists of integers,
// pieces and a range test of its own, the check-box images, the interface of controls with a
// black high-contrast mode, and the proportional panel, offset label, aligned buttons, keyboard
// panel and radio group that many forms place.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// A control that switches itself, and the images it draws, to a black high-contrast look; the
// colour walk of the forms asks every control for it.
class IQBBlackColorModeCompatible {
public:
    virtual void SetBlackColorMode(bool Value) = 0;

protected:
    ~IQBBlackColorModeCompatible() = default;
};

// The library's own routines; the foundation has functions of the same names that differ in small
// ways (FontWidthPixel rounds there), so these keep to their namespace.
namespace QBCtrls {

// How many item tips of the list controls exist now (they share one window while any does).
extern int uItemTipCount;
// The item tip, the drop panel and the long list's scroll bar are drawn in the newer style; the
// desktops this program runs on all have it.
inline constexpr bool uNewStyle = true;

// The average width of the 52 letters A-Z and a-z in the font on the screen, truncated, plus 1.
int FontWidthPixel(const ui::TFont* Font);
// The font's line height on the screen.
int FontHeightPixel(const ui::TFont* Font);
inline int HigherOf(int i, int j) { return i > j ? i : j; }
inline int LowerOf(int i, int j) { return i < j ? i : j; }
// Piece PieceNum (1-based; below 1 reads as 1) of S cut at Delim; '' when S has fewer pieces.
std::string Piece(const std::string& S, char Delim, int PieceNum);
// Replaces piece PieceNum of S, adding delimiters first when S has fewer pieces.
void SetPiece(std::string& S, char Delim, int PieceNum, const std::string& NewPiece);

// Integer arrays of the comma-list properties: element 0 holds the count, the values follow.
// "10,20,30" for (3, 10, 20, 30); '' for a count of 0.
std::string IntArrayToString(std::span<const int> AnArray);
// Clears AnArray and fills it from the comma list S: each part, trimmed, as a number (0 when it is
// none); positive values, and negative ones when AllowNeg, are kept. Stops when the count reaches
// AHighIndex (or the array's last index).
void StringToIntArray(const std::string& AString, std::span<int> AnArray, int AHighIndex,
                      bool AllowNeg = false);
// True when S sorts at or after First and at or before Last, letter case ignored.
bool StringBetween(const std::string& S, const std::string& First, const std::string& Last);

// The 13 x 13 check-box and radio images by index (0-15) in the normal or the black set, made on
// first use from the images the library carries and kept for the life of the program.
ui::TBitmap* GetQBCBBitmap(int Index, bool BlackMode);
// The name of the image of an index in a set ("QBCB_CHECKED", "BLACK_QBLB_FLAT_CHECKED" ...).
const char* QBCBBitmapName(int Index, bool BlackMode);
inline constexpr int QBCB_IMAGE_SIZE = 13;

// A control's place as fractions of its container's client area.
struct TSizeRatio {
    long double CLeft = 0, CTop = 0, CWidth = 0, CHeight = 0;
};

}  // namespace QBCtrls

// A panel that keeps its children's proportions: their places are taken as fractions of its client
// area once it has loaded and re-applied on every resize. Group boxes on it are walked into.
class TQBAutoPanel : public ui::TPanel {
public:
    explicit TQBAutoPanel(rtl::TComponent* AOwner);
    void Loaded() override;
    // How many places were taken (none when the panel had no area at load).
    int RatioCount() const { return static_cast<int>(FSizes.size()); }

protected:
    void Resize() override;

private:
    void BuildSizes(ui::TWinControl* Container);
    void ApplySizes(ui::TWinControl* Container, size_t& Position);
    std::vector<QBCtrls::TSizeRatio> FSizes;
    bool FApplying = false;
};

// A label whose text keeps HorzOffset pixels from the left and VertOffset from the top; it sizes
// itself to its text plus the offsets.
class TQBOffsetLabel : public ui::TGraphicControl {
public:
    explicit TQBOffsetLabel(rtl::TComponent* AOwner);
    int HorzOffset() const { return FHorzOffset; }
    void SetHorzOffset(int Value);
    int VertOffset() const { return FVertOffset; }
    void SetVertOffset(int Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool Transparent() const { return !(ControlStyle() & ui::csOpaque); }
    void SetTransparent(bool Value);
    void Loaded() override;

protected:
    void Paint() override;
    void TextChanged() override;
    void FontChanged() override;

private:
    void AdjustSizeOfSelf();
    int FHorzOffset = 2;
    int FVertOffset = 2;
    bool FWordWrap = false;
};

// A button whose caption may be aligned left, right or centred, top, middle or bottom, and wrap.
class TQBAlignButton : public ui::TButton {
public:
    explicit TQBAlignButton(rtl::TComponent* AOwner);
    ui::TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(ui::TAlignment Value);
    ui::TTextLayout Layout() const { return FLayout; }
    void SetLayout(ui::TTextLayout Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);

private:
    void RecreateWnd();
    ui::TAlignment FAlignment = ui::taCenter;
    bool FWordWrap = false;
    ui::TTextLayout FLayout = ui::tlCenter;
};

// A speed button that shows a focus rectangle while the keyboard panel it sits on has the focus.
class TQBAlignSpeedButton : public ui::TSpeedButton {
public:
    using ui::TSpeedButton::TSpeedButton;
    // Where the focus rectangle is drawn when it is shown.
    ui::TRect FocusRect() const;
    bool ShowsFocus() const;

protected:
    void Paint() override;
};

// An edit of its own class, so that screen readers can be told how to read it.
class TQBAlignEdit : public ui::TEdit {
public:
    using ui::TEdit::TEdit;
};

// A panel worked from the keyboard: Enter, Space (or virtual-key code 1) click it. Its own key
// handling replaces the panel's, so OnKeyDown does not fire.
class TKeyClickPanel : public ui::TPanel {
public:
    explicit TKeyClickPanel(rtl::TComponent* AOwner);

protected:
    void KeyDown(ui::Word& Key, ui::TShiftState Shift) override;
};

// A radio group that takes the Tab key only while nothing is chosen: once a button is chosen, Tab
// reaches the chosen button instead. Enter or Space on the group while nothing is chosen chooses
// the first button.
class TKeyClickRadioGroup : public ui::TRadioGroup {
public:
    explicit TKeyClickRadioGroup(rtl::TComponent* AOwner);
    void Click() override;

protected:
    void KeyDown(ui::Word& Key, ui::TShiftState Shift) override;

private:
    void UpdateTabStop();
};

}  // namespace zelt
