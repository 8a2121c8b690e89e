// Colours, fonts, pens, brushes, pictures and the canvas that draws and measures text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Types.h"

class QImage;
class QPainter;

namespace ui {

// An RGB value (red in the low byte) or a system colour (0x80000000 + index).
using TColor = std::int32_t;

constexpr TColor MakeColor(std::uint32_t v) { return static_cast<TColor>(v); }

inline constexpr TColor clScrollBar = MakeColor(0x80000000);
inline constexpr TColor clBackground = MakeColor(0x80000001);
inline constexpr TColor clActiveCaption = MakeColor(0x80000002);
inline constexpr TColor clInactiveCaption = MakeColor(0x80000003);
inline constexpr TColor clMenu = MakeColor(0x80000004);
inline constexpr TColor clWindow = MakeColor(0x80000005);
inline constexpr TColor clWindowFrame = MakeColor(0x80000006);
inline constexpr TColor clMenuText = MakeColor(0x80000007);
inline constexpr TColor clWindowText = MakeColor(0x80000008);
inline constexpr TColor clCaptionText = MakeColor(0x80000009);
inline constexpr TColor clActiveBorder = MakeColor(0x8000000A);
inline constexpr TColor clInactiveBorder = MakeColor(0x8000000B);
inline constexpr TColor clAppWorkSpace = MakeColor(0x8000000C);
inline constexpr TColor clHighlight = MakeColor(0x8000000D);
inline constexpr TColor clHighlightText = MakeColor(0x8000000E);
inline constexpr TColor clBtnFace = MakeColor(0x8000000F);
inline constexpr TColor clBtnShadow = MakeColor(0x80000010);
inline constexpr TColor clGrayText = MakeColor(0x80000011);
inline constexpr TColor clBtnText = MakeColor(0x80000012);
inline constexpr TColor clInactiveCaptionText = MakeColor(0x80000013);
inline constexpr TColor clBtnHighlight = MakeColor(0x80000014);
inline constexpr TColor cl3DDkShadow = MakeColor(0x80000015);
inline constexpr TColor cl3DLight = MakeColor(0x80000016);
inline constexpr TColor clInfoText = MakeColor(0x80000017);
inline constexpr TColor clInfoBk = MakeColor(0x80000018);
inline constexpr TColor clHotLight = MakeColor(0x8000001A);
inline constexpr TColor clGradientActiveCaption = MakeColor(0x8000001B);
inline constexpr TColor clGradientInactiveCaption = MakeColor(0x8000001C);
inline constexpr TColor clMenuHighlight = MakeColor(0x8000001D);
inline constexpr TColor clMenuBar = MakeColor(0x8000001E);

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

constexpr TColor RGB(int R, int G, int B) {
    return static_cast<TColor>((R & 0xFF) | ((G & 0xFF) << 8) | ((B & 0xFF) << 16));
}
constexpr int GetRValue(TColor C) { return C & 0xFF; }
constexpr int GetGValue(TColor C) { return (C >> 8) & 0xFF; }
constexpr int GetBValue(TColor C) { return (C >> 16) & 0xFF; }

// Resolves a system colour to its current RGB value; RGB values come back unchanged.
TColor ColorToRGB(TColor Color);
// The current RGB value of a system colour index (COLOR_WINDOW = 5 ...).
TColor GetSysColor(int Index);
// Puts a system colour to a value of its own (RGB), as a changed desktop scheme would; with
// clDefault the colour follows the desktop again. Meant for tests of colour schemes.
void SetSysColorOverride(TColor SystemColor, TColor Value);
void ClearSysColorOverrides();
// True when the desktop runs a high-contrast scheme: window and button face both black, or both
// white with black text.
bool HighContrastActive();

std::string ColorToString(TColor Color);

// --- fonts -------------------------------------------------------------------------------------

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = std::uint8_t;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SYMBOL_CHARSET = 2;

// The family drawn for a font name. The Windows-era faces map to installed faces of the same
// metrics: Arial, MS Sans Serif, Tahoma, Verdana and Segoe UI to Liberation Sans (Arial's metrics;
// MS Sans Serif and Tahoma are close at 8 points), Courier New and Courier to Liberation Mono,
// Times New Roman to Liberation Serif. Other names are asked for as given.
std::string MappedFontFamily(const std::string& Name);

class TFont : public rtl::TPersistent {
public:
    TFont();
    void Assign(const rtl::TPersistent* Source) override;

    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value);
    // Negative: the character height in pixels; positive: the cell height (with the leading).
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    // Points at PixelsPerInch: -Height * 72 / PixelsPerInch, rounded.
    int Size() const;
    void SetSize(int Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset Value);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch Value);
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int Value) { FPixelsPerInch = Value > 0 ? Value : 96; }

    bool SameAs(const TFont& Other) const;

    TNotifyEvent OnChange;

protected:
    virtual void Changed();

private:
    std::string FName = "Tahoma";
    int FHeight = -11;
    TFontStyles FStyle = 0;
    TColor FColor = clWindowText;
    TFontCharset FCharset = DEFAULT_CHARSET;
    TFontPitch FPitch = fpDefault;
    int FPixelsPerInch = 96;
};

// --- pens and brushes --------------------------------------------------------------------------

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

class TPen : public rtl::TPersistent {
public:
    void Assign(const rtl::TPersistent* Source) override;
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value);
    TNotifyEvent OnChange;

private:
    void Changed() { if (OnChange) OnChange(this); }
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
};

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross,
                   bsDiagCross };

class TBrush : public rtl::TPersistent {
public:
    void Assign(const rtl::TPersistent* Source) override;
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value);
    TNotifyEvent OnChange;

private:
    void Changed() { if (OnChange) OnChange(this); }
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

// --- pictures ----------------------------------------------------------------------------------

class TCanvas;
struct TImageData;

// An image in memory (bitmap or icon); files are read and written by their extension (PNG, BMP,
// JPEG, ICO, XPM ...).
class TGraphic : public rtl::TPersistent {
public:
    TGraphic();
    ~TGraphic() override;
    void Assign(const rtl::TPersistent* Source) override;

    int Width() const;
    int Height() const;
    bool Empty() const;
    void LoadFromFile(const std::string& FileName);  // raises rtl::Exception when unreadable
    // A picture compiled into the program under that resource name ("BMP_REMINDERS_DUE"); raises
    // rtl::Exception when there is none.
    void LoadFromResourceName(const std::string& ResName);
    void SaveToFile(const std::string& FileName) const;
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);

    TNotifyEvent OnChange;

    // The pixels, for the layer's painting code.
    TImageData& Data() const { return *FData; }

protected:
    void Changed();
    std::unique_ptr<TImageData> FData;
    bool FTransparent = false;
};

class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;
    void SetWidth(int Value);
    void SetHeight(int Value);
    void SetSize(int AWidth, int AHeight);
    // Draws into the bitmap; the canvas is valid as long as the bitmap.
    TCanvas* Canvas();
    TColor TransparentColor() const;
    // The colour of one pixel as RGB; clNone outside the bitmap.
    TColor Pixel(int X, int Y) const;
    void SetPixel(int X, int Y, TColor Color);

private:
    std::unique_ptr<TCanvas> FCanvas;
};

class TIcon : public TGraphic {};

class TPicture : public rtl::TPersistent {
public:
    TPicture();
    ~TPicture() override;
    void Assign(const rtl::TPersistent* Source) override;
    TGraphic* Graphic() const { return FGraphic.get(); }
    void SetGraphic(const TGraphic* Value);
    TBitmap* Bitmap();  // makes the picture a bitmap when it is not one
    void LoadFromFile(const std::string& FileName);
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }
    TNotifyEvent OnChange;

private:
    void Changed() { if (OnChange) OnChange(this); }
    std::unique_ptr<TGraphic> FGraphic;
};

// The system's message pictures, as its message boxes show them.
enum TSystemIcon { siInformation, siWarning, siError };
// The icon theme's picture of that kind, Size pixels square; the style's when the theme has none,
// and the drawn one (DrawSystemIcon) when neither has.
void LoadSystemIcon(TIcon& Icon, TSystemIcon Kind, int Size = 32);
// The picture drawn in the system's manner: a blue disc with an "i", a yellow triangle with an "!",
// a red disc with a white cross, on a clear background.
void DrawSystemIcon(TGraphic& Image, TSystemIcon Kind, int Size = 32);

// --- canvas ------------------------------------------------------------------------------------

// Flags of DrawText, with the platform's values.
inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_EXPANDTABS = 0x0040;
inline constexpr UINT DT_TABSTOP = 0x0080;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_EXTERNALLEADING = 0x0200;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;
inline constexpr UINT DT_INTERNAL = 0x1000;
inline constexpr UINT DT_EDITCONTROL = 0x2000;
inline constexpr UINT DT_PATH_ELLIPSIS = 0x4000;
inline constexpr UINT DT_END_ELLIPSIS = 0x8000;
inline constexpr UINT DT_MODIFYSTRING = 0x10000;
inline constexpr UINT DT_RTLREADING = 0x20000;
inline constexpr UINT DT_WORD_ELLIPSIS = 0x40000;
inline constexpr UINT DT_HIDEPREFIX = 0x100000;

// Draws on a painter while one is given (during a paint event, or on a bitmap), and only measures
// otherwise: outside painting, drawing calls do nothing, measuring always works.
class TCanvas : public TObject {
public:
    TCanvas();
    ~TCanvas() override;

    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* Value) { FFont->Assign(Value); }
    TBrush* Brush() const { return FBrush.get(); }
    TPen* Pen() const { return FPen.get(); }
    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(TPoint Value) { FPenPos = Value; }
    TRect ClipRect() const { return FClipRect; }

    int TextWidth(const std::string& Text) const;
    int TextHeight(const std::string& Text) const;
    TSize TextExtent(const std::string& Text) const;

    // With a solid brush the text cell is filled with the brush colour; a clear brush leaves it.
    void TextOut(int X, int Y, const std::string& Text);
    void TextRect(const TRect& Rect, int X, int Y, const std::string& Text);
    void FillRect(const TRect& Rect);
    void FrameRect(const TRect& Rect);
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Ellipse(const TRect& Rect) { Ellipse(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    void Polygon(const std::vector<TPoint>& Points);
    void Polyline(const std::vector<TPoint>& Points);
    void DrawFocusRect(const TRect& Rect);
    void Draw(int X, int Y, const TGraphic* Graphic);
    void StretchDraw(const TRect& Rect, const TGraphic* Graphic);
    // Text in Rect by the DT_ flags; answers the height of the text. With DT_CALCRECT nothing is
    // drawn: Rect's right and bottom edges are moved to bound the text (with DT_WORDBREAK the
    // lines are broken to Rect's width, and the width becomes that of the longest line).
    int DrawText(const std::string& Text, TRect& Rect, UINT Format);
    // Text with tab stops in pixels (a negative stop aligns the text before it to the right),
    // starting at X; answers the extent of the text drawn.
    TSize TabbedTextOut(int X, int Y, const std::string& Text, const std::vector<int>& TabStops,
                        int TabOrigin);

    // The layer gives a painter for the time of a paint; nullptr ends it.
    void BeginPaint(QPainter* Painter, const TRect& ClipRect);
    void EndPaint();
    bool Painting() const { return FPainter != nullptr; }
    QPainter* Painter() const { return FPainter; }

private:
    friend class TBitmap;
    template <typename F> void WithPainter(F&& Draw);
    int MeasureText(const std::string& Text, TRect& Rect, UINT Format);
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TPen> FPen;
    TPoint FPenPos;
    TRect FClipRect;
    QPainter* FPainter = nullptr;
    QImage* FTarget = nullptr;  // a bitmap's pixels, drawn on with a painter of its own per call
};

// The same as TCanvas::DrawText, in the platform function's shape.
int DrawText(TCanvas& Canvas, const std::string& Text, TRect& Rect, UINT Format);

}  // namespace ui
