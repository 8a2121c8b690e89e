/*
 * Provides the drawing layer on top of Qt: colours, fonts, pens, brushes, pictures and the canvas
 * that uses them. A colour may be a plain value or a negative system colour, which is looked up
 * when it is converted for drawing, so overrides and palette changes show at the next paint.
 * Property setters do nothing for an equal value and otherwise signal through OnChange. The canvas
 * sends its drawing through WithPainter, to a painter lent between BeginPaint and EndPaint, else
 * to the image of a bitmap, else nowhere. Measuring text needs a running QGuiApplication, and
 * measured sizes are kept in one memo shared by all canvases.
 */
#include "platform/ui/Graphics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QStyle>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <unordered_map>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/QtBridge.h"

namespace ui {

// --- colours -----------------------------------------------------------------------------------

namespace {

std::map<int, TColor>& SysColorOverridesMap() {
    // Allocated once and never freed, so the map can still be used while other static objects are
    // being destroyed.
    static auto* overrides = new std::map<int, TColor>;
    return *overrides;
}

// The classic desktop colours, used before the widget toolkit runs.
TColor ClassicSysColor(int Index) {
    static const TColor table[] = {
        0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
        0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,
        0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
        0xE1FFFF, 0xB5B5B5, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,
    };
    // The table covers indexes 0 to 30; an index outside it gives black rather than reading past
    // the end.
    if (Index < 0 || Index >= static_cast<int>(std::size(table))) return clBlack;
    return table[Index];
}

TColor FromQColor(const QColor& C) { return RGB(C.red(), C.green(), C.blue()); }

// Maps a system colour index to the nearest role of the current palette. The palette is read on
// each call, so a theme change takes effect without any reset. Indexes with no role here, such as
// 25, fall through to the classic table.
TColor PaletteSysColor(int Index) {
    const QPalette p = QGuiApplication::palette();
    switch (Index) {
        case 0: return FromQColor(p.color(QPalette::Button));
        case 1: return FromQColor(p.color(QPalette::Dark));
        case 2: case 27: case 29: return FromQColor(p.color(QPalette::Highlight));
        case 3: case 12: case 28: return FromQColor(p.color(QPalette::Mid));
        case 4: case 30: return FromQColor(p.color(QPalette::Window));
        case 5: return FromQColor(p.color(QPalette::Base));
        case 6: return FromQColor(p.color(QPalette::Shadow));
        case 7: case 19: return FromQColor(p.color(QPalette::WindowText));
        case 8: return FromQColor(p.color(QPalette::Text));
        case 9: case 14: return FromQColor(p.color(QPalette::HighlightedText));
        case 10: case 11: case 15: return FromQColor(p.color(QPalette::Button));
        case 13: return FromQColor(p.color(QPalette::Highlight));
        case 16: return FromQColor(p.color(QPalette::Dark));
        // Grey text is the ordinary text role read from the disabled colour group, since the
        // palette has no separate role for it.
        case 17: return FromQColor(p.color(QPalette::Disabled, QPalette::Text));
        case 18: return FromQColor(p.color(QPalette::ButtonText));
        case 20: return FromQColor(p.color(QPalette::Light));
        case 21: return FromQColor(p.color(QPalette::Shadow));
        case 22: return FromQColor(p.color(QPalette::Midlight));
        case 23: return FromQColor(p.color(QPalette::ToolTipText));
        case 24: return FromQColor(p.color(QPalette::ToolTipBase));
        case 26: return FromQColor(p.color(QPalette::Link));
        default: return ClassicSysColor(Index);
    }
}

}  // namespace

// An override wins over everything, even before the toolkit runs. The cast yields null both when
// there is no application object and when it is a plain QCoreApplication, which has no palette;
// both cases use the classic table.
TColor GetSysColor(int Index) {
    auto it = SysColorOverridesMap().find(Index);
    if (it != SysColorOverridesMap().end()) return it->second;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return ClassicSysColor(Index);
    return PaletteSysColor(Index);
}

TColor ColorToRGB(TColor Color) {
    // A negative value marks a system colour and its low byte is the index: 0xFF000005 held as a
    // signed number looks up index 5. Other values pass through unchanged.
    if (Color < 0) return GetSysColor(Color & 0xFF);
    return Color;
}

// Only the low byte of SystemColor is used and its sign is not checked, so pass a system colour
// here. Passing clDefault as the value removes the override.
void SetSysColorOverride(TColor SystemColor, TColor Value) {
    int index = SystemColor & 0xFF;
    if (Value == clDefault) SysColorOverridesMap().erase(index);
    else SysColorOverridesMap()[index] = ColorToRGB(Value);
}

void ClearSysColorOverrides() { SysColorOverridesMap().clear(); }

// Judges by the resolved colours instead of asking the desktop, so overrides count too. Window and
// button face must both be black, or both be white with black window text.
bool HighContrastActive() {
    TColor window = ColorToRGB(clWindow), face = ColorToRGB(clBtnFace);
    if (window == clBlack && face == clBlack) return true;
    return window == clWhite && face == clWhite && ColorToRGB(clWindowText) == clBlack;
}

// Compares the unresolved value, so a system colour keeps its own name and is not reported as the
// plain colour it currently shows.
std::string ColorToString(TColor Color) {
    static const std::pair<TColor, const char*> names[] = {
        {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
        {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
        {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
        {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
        {clBtnFace, "clBtnFace"}, {clWindow, "clWindow"}, {clWindowText, "clWindowText"},
        {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clInfoBk, "clInfoBk"},
        {clInfoText, "clInfoText"}, {clGrayText, "clGrayText"}, {clNone, "clNone"},
        {clDefault, "clDefault"}, {clCream, "clCream"},
    };
    for (const auto& n : names)
        if (n.first == Color) return n.second;
    // Unnamed colours become a dollar sign and eight hex digits, so 0x123456 gives $00123456. That
    // is nine characters and the terminator, which fits the buffer.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "$%08X", static_cast<unsigned>(Color));
    return buffer;
}

QColor ToQColor(TColor Color) {
    TColor rgb = ColorToRGB(Color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// --- fonts -------------------------------------------------------------------------------------

std::string MappedFontFamily(const std::string& Name) {
    std::string key;
    // The loop variable is unsigned because tolower is undefined for negative values, which the
    // bytes of non-ASCII names could be in a signed char.
    for (unsigned char c : Name) key += static_cast<char>(std::tolower(c));
    static const std::pair<const char*, const char*> table[] = {
        {"ms sans serif", "Liberation Sans"}, {"microsoft sans serif", "Liberation Sans"},
        {"tahoma", "Liberation Sans"},        {"arial", "Liberation Sans"},
        {"segoe ui", "Liberation Sans"},      {"verdana", "Liberation Sans"},
        {"ms shell dlg", "Liberation Sans"},  {"ms shell dlg 2", "Liberation Sans"},
        {"courier new", "Liberation Mono"},   {"courier", "Liberation Mono"},
        {"lucida console", "Liberation Mono"}, {"fixedsys", "Liberation Mono"},
        {"times new roman", "Liberation Serif"}, {"ms serif", "Liberation Serif"},
    };
    for (const auto& entry : table)
        if (key == entry.first) return entry.second;
    // A family that is not in the table is returned with its original spelling and case, not as
    // the lowered key.
    return Name;
}

// Turns the font's height into a Qt pixel size. A negative height is the character height and is
// used directly, so -11 gives 11 pixels; a positive one is the height of the whole cell; zero
// gives the default of 11. The properties read here must also be part of the key in TMeasureMemo,
// or stale sizes would be returned.
QFont ToQFont(const TFont& Font) {
    QFont f(ToQ(MappedFontFamily(Font.Name())));
    int height = Font.Height();
    if (height < 0) {
        f.setPixelSize(-height);
    } else if (height > 0) {
        // A cell height: find the character height whose ascent and descent fill it.
        QFont probe = f;
        // Measures the family at 100 pixels and scales in proportion. If ascent and descent come
        // to 115 there, a cell height of 23 gives 23 * 100 / 115 = 20 pixels.
        probe.setPixelSize(100);
        QFontMetricsF fm(probe);
        double cell = fm.ascent() + fm.descent();
        // Qt refuses a pixel size below 1, so a tiny cell is raised to that, and a font reporting
        // no height is treated as filling 100.
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(height * 100.0 / (cell > 0 ? cell : 100)))));
    } else {
        f.setPixelSize(11);
    }
    f.setBold(Font.Style() & fsBold);
    f.setItalic(Font.Style() & fsItalic);
    f.setUnderline(Font.Style() & fsUnderline);
    f.setStrikeOut(Font.Style() & fsStrikeOut);
    if (Font.Pitch() == fpFixed) f.setFixedPitch(true);
    return f;
}

TFont::TFont() {
    // Fonts take the screen's density at creation, as on the platform.
    FPixelsPerInch = 96;
}

void TFont::Assign(const rtl::TPersistent* Source) {
    if (auto* other = dynamic_cast<const TFont*>(Source)) {
        // SameAs leaves out the density, so it is compared separately. Without that test, a font
        // differing only in density would not be copied, and Size would go on using the old one.
        if (SameAs(*other) && FPixelsPerInch == other->FPixelsPerInch) return;
        FName = other->FName;
        FHeight = other->FHeight;
        FStyle = other->FStyle;
        FColor = other->FColor;
        FCharset = other->FCharset;
        FPitch = other->FPitch;
        FPixelsPerInch = other->FPixelsPerInch;
        // Signals once, after all the fields are set, so a handler never sees a half copied font.
        // The handler itself stays with its owner and is not copied.
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

bool TFont::SameAs(const TFont& Other) const {
    return FName == Other.FName && FHeight == Other.FHeight && FStyle == Other.FStyle &&
           FColor == Other.FColor && FCharset == Other.FCharset && FPitch == Other.FPitch;
}

void TFont::SetName(const std::string& Value) {
    // An empty name is ignored, so the font keeps the family it had.
    if (Value.empty() || Value == FName) return;
    FName = Value;
    Changed();
}

void TFont::SetHeight(int Value) {
    if (Value == FHeight) return;
    FHeight = Value;
    Changed();
}

// Points are derived from the height, which is the value really stored. At a density of 96, a
// height of -11 gives 8.25, so 8 points. A positive cell height comes out as a negative size.
int TFont::Size() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }

// The minus sign makes this a character height, not a cell height. At a density of 96, 8 points
// come to 10.67, so the height becomes -11 when rounded to nearest.
void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, FPixelsPerInch, 72)); }

void TFont::SetStyle(TFontStyles Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Changed();
}

void TFont::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    Changed();
}

void TFont::SetCharset(TFontCharset Value) {
    if (Value == FCharset) return;
    FCharset = Value;
    Changed();
}

void TFont::SetPitch(TFontPitch Value) {
    if (Value == FPitch) return;
    FPitch = Value;
    Changed();
}

void TFont::Changed() {
    // The handler runs at once, inside the setter, with the new value already stored. A handler
    // that sets the same value again does not recurse, because the setters return early on an
    // equal value.
    if (OnChange) OnChange(this);
}

// --- pens and brushes --------------------------------------------------------------------------

void TPen::Assign(const rtl::TPersistent* Source) {
    if (auto* other = dynamic_cast<const TPen*>(Source)) {
        FColor = other->FColor;
        FWidth = other->FWidth;
        FStyle = other->FStyle;
        // Unlike TFont::Assign this does not compare first, so assigning an identical pen signals
        // as well.
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TPen::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    Changed();
}

void TPen::SetWidth(int Value) {
    // Negative widths are stored as 0, which ToQPen later draws one pixel wide.
    if (Value < 0) Value = 0;
    if (Value == FWidth) return;
    FWidth = Value;
    Changed();
}

void TPen::SetStyle(TPenStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Changed();
}

void TBrush::Assign(const rtl::TPersistent* Source) {
    if (auto* other = dynamic_cast<const TBrush*>(Source)) {
        FColor = other->FColor;
        FStyle = other->FStyle;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TBrush::SetColor(TColor Value) {
    // An equal colour is skipped only when the brush is not hollow. Setting the same colour on a
    // hollow brush still has to go on, since it turns the brush solid.
    if (Value == FColor && FStyle != bsClear) return;
    FColor = Value;
    if (FStyle == bsClear) FStyle = bsSolid;  // a colour makes a hollow brush solid again
    Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Changed();
}

// --- pictures ----------------------------------------------------------------------------------

TGraphic::TGraphic() : FData(std::make_unique<TImageData>()) {}
TGraphic::~TGraphic() = default;

// Accepts any kind of graphic as the source, so a bitmap can take its pixels from an icon. A null
// source empties the picture but leaves the transparent flag as it was.
void TGraphic::Assign(const rtl::TPersistent* Source) {
    if (auto* other = dynamic_cast<const TGraphic*>(Source)) {
        // QImage shares its pixels until one of the copies is written to, so this is cheap and the
        // two graphics still stay independent.
        FData->Image = other->FData->Image;
        FTransparent = other->FTransparent;
        Changed();
        return;
    }
    if (!Source) {
        FData->Image = QImage();
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

int TGraphic::Width() const { return FData->Image.width(); }
int TGraphic::Height() const { return FData->Image.height(); }
bool TGraphic::Empty() const { return FData->Image.isNull(); }

void TGraphic::LoadFromFile(const std::string& FileName) {
    QImageReader reader(ToQ(FileName));
    QImage image = reader.read();
    // The check comes before the store, so a file that cannot be read leaves the present picture
    // in place.
    if (image.isNull())
        throw rtl::Exception("Cannot read the picture " + FileName + ": " + FromQ(reader.errorString()));
    // Pictures are brought to one format whatever the file held; premultiplied alpha is the one
    // QPainter blends fastest.
    FData->Image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Changed();
}

void TGraphic::LoadFromResourceName(const std::string& ResName) {
    QImageReader reader(ResourcePath(ResName));
    QImage image = reader.read();
    // As with files, a failed read throws before the present picture is touched.
    if (image.isNull()) throw rtl::Exception("There is no picture resource " + ResName);
    FData->Image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Changed();
}

void TGraphic::SaveToFile(const std::string& FileName) const {
    // Qt chooses the file format from the suffix of the name. An unknown suffix fails, and so does
    // an empty picture, and both end in the exception.
    if (!FData->Image.save(ToQ(FileName)))
        throw rtl::Exception("Cannot write the picture " + FileName);
}

void TGraphic::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    Changed();
}

void TGraphic::Changed() {
    if (OnChange) OnChange(this);
}

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

// Makes a new white image and copies the old one to its top left corner, so growing adds white at
// the right and bottom and shrinking crops there. Negative sizes count as 0.
void TBitmap::SetSize(int AWidth, int AHeight) {
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    if (AWidth == Width() && AHeight == Height()) return;
    QImage image(AWidth, AHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // A painter can only be opened on an image that has pixels, so the copy is skipped when either
    // side is zero.
    if (!FData->Image.isNull() && AWidth > 0 && AHeight > 0) {
        QPainter p(&image);
        p.drawImage(0, 0, FData->Image);
    }
    FData->Image = image;
    Changed();
}

void TBitmap::SetWidth(int Value) { SetSize(Value, Height()); }
void TBitmap::SetHeight(int Value) { SetSize(Width(), Value); }

// The canvas is made on first use and then kept, with its font, pen and brush. Target and clip
// rectangle are set again on each call, so call this again after a resize to get the new bounds.
// Drawing through the canvas does not fire the bitmap's OnChange.
TCanvas* TBitmap::Canvas() {
    if (!FCanvas) FCanvas = std::make_unique<TCanvas>();
    FCanvas->FTarget = &FData->Image;
    FCanvas->FClipRect = Rect(0, 0, Width(), Height());
    return FCanvas.get();
}

TColor TBitmap::Pixel(int X, int Y) const {
    const QImage& image = FData->Image;
    // Points outside the picture read as clNone; SetPixel ignores them.
    if (X < 0 || Y < 0 || X >= image.width() || Y >= image.height()) return clNone;
    QColor c = image.pixelColor(X, Y);
    return RGB(c.red(), c.green(), c.blue());
}

void TBitmap::SetPixel(int X, int Y, TColor Color) {
    QImage& image = FData->Image;
    if (X < 0 || Y < 0 || X >= image.width() || Y >= image.height()) return;
    // A system colour is resolved here, so the pixel keeps the plain colour and does not follow
    // later overrides.
    image.setPixelColor(X, Y, ToQColor(Color));
}

// Rows count from the top, so a picture 16 pixels high is read at row 15. An empty picture has no
// such pixel and gives clNone.
TColor TBitmap::TransparentColor() const {
    // The bottom-left pixel says which colour is see-through.
    return Height() > 0 ? Pixel(0, Height() - 1) : clNone;
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// Takes another picture, a bare graphic, or null to clear. The content is copied in either case,
// so the source keeps its own graphic.
void TPicture::Assign(const rtl::TPersistent* Source) {
    if (!Source) {
        FGraphic.reset();
        Changed();
        return;
    }
    if (auto* other = dynamic_cast<const TPicture*>(Source)) {
        SetGraphic(other->Graphic());
        return;
    }
    if (auto* graphic = dynamic_cast<const TGraphic*>(Source)) {
        SetGraphic(graphic);
        return;
    }
    TPersistent::Assign(Source);
}

// Stores a private copy, as an icon if the source is one and as a bitmap otherwise. The former
// graphic is destroyed, so pointers to it obtained earlier must not be used afterwards.
void TPicture::SetGraphic(const TGraphic* Value) {
    if (!Value) {
        FGraphic.reset();
    } else {
        std::unique_ptr<TGraphic> copy;
        if (dynamic_cast<const TIcon*>(Value)) copy = std::make_unique<TIcon>();
        else copy = std::make_unique<TBitmap>();
        // The copy is complete before the old graphic is released, so passing in the graphic this
        // picture already holds works.
        copy->Assign(Value);
        FGraphic = std::move(copy);
    }
    Changed();
}

// Hands out a bitmap to edit, replacing the content if it is not one already: an empty picture
// gets an empty bitmap, and an icon is converted and then destroyed. The picture owns the result,
// which lasts until its graphic is next replaced.
TBitmap* TPicture::Bitmap() {
    auto* bitmap = dynamic_cast<TBitmap*>(FGraphic.get());
    if (!bitmap) {
        auto made = std::make_unique<TBitmap>();
        if (FGraphic) made->Assign(FGraphic.get());
        bitmap = made.get();
        FGraphic = std::move(made);
        // Connected after the conversion, so making the bitmap does not signal a change; later
        // changes to it are passed on as changes of the picture.
        bitmap->OnChange = [this](TObject*) { Changed(); };
    }
    return bitmap;
}

void TPicture::LoadFromFile(const std::string& FileName) {
    std::string lower;
    for (unsigned char c : FileName) lower += static_cast<char>(std::tolower(c));
    std::unique_ptr<TGraphic> graphic;
    // The suffix is compared in lower case, so ICO and ico are the same. A name must have
    // something before the suffix to count as an icon.
    if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".ico") == 0)
        graphic = std::make_unique<TIcon>();
    else
        graphic = std::make_unique<TBitmap>();
    // Loads into a new object first. If this throws, the picture keeps its old graphic and nothing
    // is signalled.
    graphic->LoadFromFile(FileName);
    FGraphic = std::move(graphic);
    Changed();
}

// --- canvas ------------------------------------------------------------------------------------

namespace {

// Font metrics cannot be used without a QGuiApplication, and Qt would stop the program; this turns
// that into an exception the caller can handle. TextExtent, DrawText and TabbedTextOut call it
// before they measure.
void RequireToolkit() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw rtl::EInvalidOperation("Text cannot be measured before Application->Initialize");
}

Qt::PenStyle ToQPenStyle(TPenStyle Style) {
    switch (Style) {
        case psDash: return Qt::DashLine;
        case psDot: return Qt::DotLine;
        case psDashDot: return Qt::DashDotLine;
        case psDashDotDot: return Qt::DashDotDotLine;
        case psClear: return Qt::NoPen;
        default: return Qt::SolidLine;
    }
}

Qt::BrushStyle ToQBrushStyle(TBrushStyle Style) {
    switch (Style) {
        case bsClear: return Qt::NoBrush;
        case bsHorizontal: return Qt::HorPattern;
        case bsVertical: return Qt::VerPattern;
        case bsFDiagonal: return Qt::FDiagPattern;
        case bsBDiagonal: return Qt::BDiagPattern;
        case bsCross: return Qt::CrossPattern;
        case bsDiagCross: return Qt::DiagCrossPattern;
        default: return Qt::SolidPattern;
    }
}

QPen ToQPen(const TPen& Pen) {
    QPen pen(ToQColor(Pen.Color()));
    // Qt takes width 0 as a cosmetic pen that ignores scaling, so the width is at least 1 and
    // lines scale with the painter.
    pen.setWidth(std::max(1, Pen.Width()));
    pen.setStyle(ToQPenStyle(Pen.Style()));
    return pen;
}

QBrush ToQBrush(const TBrush& Brush) {
    return QBrush(ToQColor(Brush.Color()), ToQBrushStyle(Brush.Style()));
}

// One laid-out line of DrawText: its text and where a prefix underline goes (-1: none).
struct TTextLine {
    QString Text;
    int Underline = -1;
};

// Takes out the ampersands that mark a shortcut letter and reports where that letter sits in the
// result, not in the source. "Save && E&xit" becomes "Save & Exit" with Underline 8. With several
// marks the last one wins, and a lone ampersand at the very end is dropped.
QString RemovePrefixes(const QString& Text, int& Underline) {
    QString result;
    Underline = -1;
    for (int i = 0; i < Text.size(); ++i) {
        if (Text[i] == QLatin1Char('&')) {
            if (i + 1 < Text.size() && Text[i + 1] == QLatin1Char('&')) {
                result += QLatin1Char('&');
                ++i;
            } else if (i + 1 < Text.size()) {
                Underline = static_cast<int>(result.size());
            }
            continue;
        }
        result += Text[i];
    }
    return result;
}

// Replaces tabs by blanks up to the next multiple of TabWidth, measured in pixels from the start
// of the text. A width of zero or less leaves the text alone, as there would be no next stop to
// divide by.
QString ExpandTabs(const QString& Text, const QFontMetrics& Metrics, int TabWidth) {
    if (!Text.contains(QLatin1Char('\t')) || TabWidth <= 0) return Text;
    QString result;
    for (QChar c : Text) {
        if (c == QLatin1Char('\t')) {
            int width = Metrics.horizontalAdvance(result);
            // Always goes to a later stop: with stops of 40, a text 65 wide goes to 80, and one
            // exactly 80 wide goes to 120.
            int next = (width / TabWidth + 1) * TabWidth;
            int spaceWidth = std::max(1, Metrics.horizontalAdvance(QLatin1Char(' ')));
            // The loop adds at least one blank, and the last blank may pass the stop when the
            // blank's width does not divide the gap.
            do { result += QLatin1Char(' '); } while (Metrics.horizontalAdvance(result) < next &&
                                                      spaceWidth > 0);
        } else {
            result += c;
        }
    }
    return result;
}

// Breaks one paragraph into lines no wider than Width, at blanks; a word wider than the line
// stands alone on its line.
void WrapParagraph(const QString& Text, int Underline, const QFontMetrics& Metrics, int Width,
                   std::vector<TTextLine>& Lines) {
    // An empty paragraph still yields a line, so blank lines in the text keep their height.
    if (Text.isEmpty()) {
        Lines.push_back({Text, -1});
        return;
    }
    int start = 0;
    const int length = static_cast<int>(Text.size());
    while (start < length) {
        int lineEnd = start;   // end of the last word that fits
        int pos = start;
        // Adds one word at a time, with the blanks before it, and measures the whole line again.
        // With room for ten equal characters, "one two three" stops after "one two", and "three"
        // starts the next line.
        while (pos < length) {
            int wordEnd = pos;
            while (wordEnd < length && Text[wordEnd] == QLatin1Char(' ')) ++wordEnd;
            while (wordEnd < length && Text[wordEnd] != QLatin1Char(' ')) ++wordEnd;
            QString candidate = Text.mid(start, wordEnd - start);
            while (candidate.endsWith(QLatin1Char(' '))) candidate.chop(1);
            // Too wide, but an earlier word fits: the line ends there. When this is the first word
            // it is accepted whole instead, and the check further down closes the line after it.
            if (Metrics.horizontalAdvance(candidate) > Width && lineEnd > start) break;
            lineEnd = wordEnd;
            pos = wordEnd;
            if (Metrics.horizontalAdvance(candidate) > Width) break;  // a lone long word
        }
        if (lineEnd == start) lineEnd = length;
        QString line = Text.mid(start, lineEnd - start);
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        // Turns the position in the paragraph into one in this line: a mark at 20 in a line that
        // starts at 12 becomes 8. Lines that do not hold the mark get -1.
        int underline = (Underline >= start && Underline < lineEnd) ? Underline - start : -1;
        Lines.push_back({line, underline});
        start = lineEnd;
        while (start < length && Text[start] == QLatin1Char(' ')) ++start;  // blanks at a break go
    }
}

// Measured sizes by font and text. A reminder dialog or a template measures the same captions
// and prompts again on every rebuild; shaping them is the costly part. Bounded by clearing.
class TMeasureMemo {
public:
    // Measure runs only when the size is not known yet. Its result may depend on nothing but what
    // goes into the key. Colour is left out because it does not change a size.
    template <typename F>
    TRect Get(const TFont& Font, const std::string& Text, unsigned Format, int Width, F&& Measure) {
        std::string key = Font.Name();
        // The separator keeps the family name from running into the numbers, so different fonts
        // cannot build the same key by accident.
        key += '\x1f';
        key += std::to_string(Font.Height()) + ',' + std::to_string(Font.Style()) + ',' +
               std::to_string(static_cast<int>(Font.Pitch())) + ',' + std::to_string(Format) + ',' +
               std::to_string(Width);
        key += '\x1f';
        key += Text;
        if (auto it = FSizes.find(key); it != FSizes.end()) return it->second;
        // Empties the whole memo at the limit instead of tracking the age of entries. Results are
        // returned by value, so sizes handed out before stay good.
        if (FSizes.size() >= 20000) FSizes.clear();
        const TRect measured = Measure();
        FSizes.emplace(std::move(key), measured);
        return measured;
    }

private:
    std::unordered_map<std::string, TRect> FSizes;
};

TMeasureMemo& MeasureMemo() {
    static TMeasureMemo memo;
    return memo;
}

}  // namespace

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()), FBrush(std::make_unique<TBrush>()), FPen(std::make_unique<TPen>()) {}

TCanvas::~TCanvas() = default;

// Runs Draw at once, so the callers' lambdas may capture locals by reference. A lent painter comes
// first and keeps its state between calls, which is why the drawing methods set the pen and brush
// they need. For a bitmap, a painter is opened and closed around the one call.
template <typename F>
void TCanvas::WithPainter(F&& Draw) {
    if (FPainter) {
        Draw(*FPainter);
        return;
    }
    if (FTarget && !FTarget->isNull()) {
        QPainter painter(FTarget);
        Draw(painter);
    }
    // outside painting: nothing to draw on
}

int TCanvas::TextWidth(const std::string& Text) const { return TextExtent(Text).cx; }

int TCanvas::TextHeight(const std::string& Text) const { return TextExtent(Text).cy; }

// Measures the text as one line, without splitting at line breaks. Empty text has no width but the
// full font height.
TSize TCanvas::TextExtent(const std::string& Text) const {
    RequireToolkit();
    // Format 0 keeps these entries apart from those of DrawText, which always have DT_CALCRECT set
    // in the key.
    const TRect size = MeasureMemo().Get(*FFont, Text, 0, 0, [&] {
        QFontMetrics fm(ToQFont(*FFont));
        return TRect{0, 0, fm.horizontalAdvance(ToQ(Text)), fm.height()};
    });
    return {size.Right, size.Bottom};
}

// Y is the top of the text, while Qt draws from the baseline, so the ascent is added. Unless the
// brush is hollow, the area behind the text is filled with its colour first.
void TCanvas::TextOut(int X, int Y, const std::string& Text) {
    QString text = ToQ(Text);
    WithPainter([&](QPainter& p) {
        QFont font = ToQFont(*FFont);
        QFontMetrics fm(font);
        if (FBrush->Style() != bsClear)
            p.fillRect(QRect(X, Y, fm.horizontalAdvance(text), fm.height()), ToQColor(FBrush->Color()));
        p.setFont(font);
        p.setPen(ToQColor(FFont->Color()));
        p.drawText(X, Y + fm.ascent(), text);
    });
    // The pen moves to the end of the text even when there is nothing to draw on, so a following
    // LineTo or MoveTo sequence behaves the same.
    MoveTo(X + TextWidth(Text), Y);
}

// Fills all of Rect, not just the area behind the text as TextOut does, and does not move the pen.
void TCanvas::TextRect(const TRect& Rect, int X, int Y, const std::string& Text) {
    QString text = ToQ(Text);
    WithPainter([&](QPainter& p) {
        p.save();
        // Intersecting keeps the drawing inside any clip the lent painter already has; the restore
        // at the end brings that clip back.
        p.setClipRect(ToQRect(Rect), Qt::IntersectClip);
        if (FBrush->Style() != bsClear) p.fillRect(ToQRect(Rect), ToQColor(FBrush->Color()));
        QFont font = ToQFont(*FFont);
        QFontMetrics fm(font);
        p.setFont(font);
        p.setPen(ToQColor(FFont->Color()));
        p.drawText(X, Y + fm.ascent(), text);
        p.restore();
    });
}

void TCanvas::FillRect(const TRect& Rect) {
    if (FBrush->Style() == bsClear) return;
    WithPainter([&](QPainter& p) { p.fillRect(ToQRect(Rect), ToQBrush(*FBrush)); });
}

// Draws a frame one pixel wide inside Rect, in the brush colour whatever the brush style. Right
// and Bottom are exclusive, so a rectangle from 0 to 10 is framed at 0 and 9.
void TCanvas::FrameRect(const TRect& Rect) {
    if (IsRectEmpty(Rect)) return;
    WithPainter([&](QPainter& p) {
        QColor c = ToQColor(FBrush->Color());
        p.fillRect(QRect(Rect.Left, Rect.Top, Rect.Width(), 1), c);
        p.fillRect(QRect(Rect.Left, Rect.Bottom - 1, Rect.Width(), 1), c);
        p.fillRect(QRect(Rect.Left, Rect.Top, 1, Rect.Height()), c);
        p.fillRect(QRect(Rect.Right - 1, Rect.Top, 1, Rect.Height()), c);
    });
}

// With a one pixel pen, Qt's outline covers one pixel more than the size it is given, so
// Rectangle(0, 0, 10, 10) passes a size of 9 and paints pixels 0 to 9.
void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    WithPainter([&](QPainter& p) {
        p.setPen(ToQPen(*FPen));
        p.setBrush(ToQBrush(*FBrush));
        // The right and bottom edges lie outside, as on the platform.
        p.drawRect(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
    });
}

// X3 and Y3 are the full width and height of the corner ellipse, while Qt wants radii. Dividing by
// 2.0 keeps the half for odd values: 7 gives 3.5.
void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
    WithPainter([&](QPainter& p) {
        p.setPen(ToQPen(*FPen));
        p.setBrush(ToQBrush(*FBrush));
        p.drawRoundedRect(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1), X3 / 2.0, Y3 / 2.0);
    });
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
    WithPainter([&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(ToQPen(*FPen));
        p.setBrush(ToQBrush(*FBrush));
        p.drawEllipse(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
        // Switched off again because a lent painter keeps its hints, and straight lines drawn
        // later would otherwise be smoothed.
        p.setRenderHint(QPainter::Antialiasing, false);
    });
}

void TCanvas::MoveTo(int X, int Y) { FPenPos = {X, Y}; }

void TCanvas::LineTo(int X, int Y) {
    TPoint from = FPenPos;
    WithPainter([&](QPainter& p) {
        p.setPen(ToQPen(*FPen));
        p.drawLine(from.X, from.Y, X, Y);
    });
    // The position moves whether or not anything was drawn, so chained calls go on from the right
    // point.
    FPenPos = {X, Y};
}

// Qt closes the outline from the last point to the first and fills it with the brush. Polyline
// does neither, but it moves the pen to its last point, which this does not.
void TCanvas::Polygon(const std::vector<TPoint>& Points) {
    QPolygon polygon;
    for (const auto& pt : Points) polygon << QPoint(pt.X, pt.Y);
    WithPainter([&](QPainter& p) {
        p.setPen(ToQPen(*FPen));
        p.setBrush(ToQBrush(*FBrush));
        p.drawPolygon(polygon);
    });
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
    QPolygon polygon;
    for (const auto& pt : Points) polygon << QPoint(pt.X, pt.Y);
    WithPainter([&](QPainter& p) {
        p.setPen(ToQPen(*FPen));
        p.drawPolyline(polygon);
    });
    if (!Points.empty()) FPenPos = Points.back();
}

// Paints over what is there in the window text colour, so a second call does not remove the
// rectangle; the area has to be repainted for that.
void TCanvas::DrawFocusRect(const TRect& Rect) {
    WithPainter([&](QPainter& p) {
        QPen pen(ToQColor(clWindowText));
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(Rect.Left, Rect.Top, Rect.Width() - 1, Rect.Height() - 1));
    });
}

void TCanvas::Draw(int X, int Y, const TGraphic* Graphic) {
    if (!Graphic || Graphic->Empty()) return;
    WithPainter([&](QPainter& p) { p.drawImage(X, Y, Graphic->Data().Image); });
}

void TCanvas::StretchDraw(const TRect& Rect, const TGraphic* Graphic) {
    if (!Graphic || Graphic->Empty()) return;
    WithPainter([&](QPainter& p) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(ToQRect(Rect), Graphic->Data().Image);
    });
}

int TCanvas::DrawText(const std::string& Text, TRect& Rect, UINT Format) {
    RequireToolkit();
    if (Format & DT_TABSTOP) Format &= ~(DT_CALCRECT | DT_EXTERNALLEADING | DT_INTERNAL | DT_NOCLIP | DT_NOPREFIX);
    if (Format & DT_CALCRECT) {
        // a measure only: the size depends on the font, the text, the format and the width
        const TRect from = Rect;
        // Only the size is stored, not the position, so the entry serves any rectangle of the same
        // width.
        const TRect size = MeasureMemo().Get(*FFont, Text, Format, from.Width(), [&] {
            TRect measured = from;
            MeasureText(Text, measured, Format);
            return TRect{0, 0, measured.Right - measured.Left, measured.Bottom - measured.Top};
        });
        // Places the size at the caller's corner: 50 by 13 at (10, 20) gives a right edge of 60
        // and a bottom of 33.
        Rect.Right = Rect.Left + size.Right;
        Rect.Bottom = Rect.Top + size.Bottom;
        return size.Bottom;
    }
    return MeasureText(Text, Rect, Format);
}

// Does the layout for both uses of DrawText. With DT_CALCRECT it sets Rect to the size of the text
// and draws nothing; without it, it draws and leaves Rect alone. It returns the height of the text
// either way.
int TCanvas::MeasureText(const std::string& Text, TRect& Rect, UINT Format) {
    const QFont font = ToQFont(*FFont);
    const QFontMetrics fm(font);
    const int lineHeight = fm.height() + ((Format & DT_EXTERNALLEADING) ? fm.leading() : 0);
    const int tabChars = (Format & DT_TABSTOP) ? ((Format >> 8) & 0xFF) : 8;
    const int tabWidth = tabChars * std::max(1, fm.averageCharWidth());
    const bool single = Format & DT_SINGLELINE;

    if (Text.empty()) {
        // no text has no lines, but a single line keeps its height
        if (Format & DT_CALCRECT) {
            Rect.Right = Rect.Left;
            Rect.Bottom = Rect.Top + (single ? lineHeight : 0);
        }
        return single ? lineHeight : 0;
    }

    // Paragraphs split at line breaks (not on a single line), prefixes taken out per paragraph.
    QString all = ToQ(Text);
    QStringList paragraphs;
    if (single) {
        // The pair is replaced before the single characters, or one line break would turn into two
        // blanks; the other branch keeps the same order so that it does not gain an empty line.
        all.replace(QLatin1String("\r\n"), QLatin1String(" "));
        all.replace(QLatin1Char('\r'), QLatin1Char(' '));
        all.replace(QLatin1Char('\n'), QLatin1Char(' '));
        paragraphs << all;
    } else {
        all.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        paragraphs = all.split(QLatin1Char('\n'));
    }
    std::vector<TTextLine> lines;
    for (const QString& paragraph : paragraphs) {
        int underline = -1;
        // Prefixes go before wrapping and measuring, so the ampersands take up no width.
        QString text = (Format & DT_NOPREFIX) ? paragraph : RemovePrefixes(paragraph, underline);
        if (Format & DT_EXPANDTABS) text = ExpandTabs(text, fm, tabWidth);
        if ((Format & DT_WORDBREAK) && !single)
            WrapParagraph(text, underline, fm, std::max(0, Rect.Width()), lines);
        else
            lines.push_back({text, underline});
    }
    // Done after wrapping, so each line is shortened by itself, including one holding a long word
    // that WrapParagraph left too wide.
    if (Format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
        for (auto& line : lines)
            if (fm.horizontalAdvance(line.Text) > Rect.Width())
                line.Text = fm.elidedText(line.Text, Qt::ElideRight, std::max(0, Rect.Width()));
    }

    int widest = 0;
    for (const auto& line : lines) widest = std::max(widest, fm.horizontalAdvance(line.Text));
    const int height = lineHeight * static_cast<int>(lines.size());

    if (Format & DT_CALCRECT) {
        Rect.Right = Rect.Left + widest;
        Rect.Bottom = Rect.Top + height;
        return height;
    }

    int top = Rect.Top;
    if (single && (Format & DT_VCENTER)) top = Rect.Top + (Rect.Height() - lineHeight) / 2;
    else if (single && (Format & DT_BOTTOM)) top = Rect.Bottom - lineHeight;
    WithPainter([&](QPainter& p) {
        p.save();
        if (!(Format & DT_NOCLIP)) p.setClipRect(ToQRect(Rect), Qt::IntersectClip);
        p.setFont(font);
        QColor textColor = ToQColor(FFont->Color());
        int y = top;
        for (const auto& line : lines) {
            int w = fm.horizontalAdvance(line.Text);
            int x = Rect.Left;
            if (Format & DT_CENTER) x = Rect.Left + (Rect.Width() - w) / 2;
            else if (Format & DT_RIGHT) x = Rect.Right - w;
            // Only the area behind the text of this line is filled, so the rest of Rect keeps what
            // was there.
            if (FBrush->Style() != bsClear) p.fillRect(QRect(x, y, w, lineHeight), ToQColor(FBrush->Color()));
            p.setPen(textColor);
            p.drawText(x, y + fm.ascent(), line.Text);
            // DT_HIDEPREFIX hides the underline although the ampersand has already been removed.
            // The last test covers a line shortened by an ellipsis, whose marked letter may be
            // gone.
            if (line.Underline >= 0 && !(Format & DT_HIDEPREFIX) && line.Underline < line.Text.size()) {
                int ux = x + fm.horizontalAdvance(line.Text.left(line.Underline));
                int uw = fm.horizontalAdvance(line.Text.at(line.Underline));
                // drawLine includes both end points, hence the minus one: a letter 7 wide at 10 is
                // underlined from 10 to 16.
                p.drawLine(ux, y + fm.ascent() + 1, ux + uw - 1, y + fm.ascent() + 1);
            }
            y += lineHeight;
        }
        p.restore();
    });
    return height;
}

// Works in two passes: the parts between tabs are placed first, then drawn, because the background
// needs the full width before any text goes on it. It returns that width and the height of one
// line, and does not move the pen.
TSize TCanvas::TabbedTextOut(int X, int Y, const std::string& Text, const std::vector<int>& TabStops,
                             int TabOrigin) {
    RequireToolkit();
    const QFont font = ToQFont(*FFont);
    const QFontMetrics fm(font);
    const QStringList parts = ToQ(Text).split(QLatin1Char('\t'));
    const int defaultStep = 8 * std::max(1, fm.averageCharWidth());
    // A single stop repeats at its distance, and no stop at all repeats every eight average
    // characters. Two or more are used as fixed positions measured from TabOrigin.
    const int step = TabStops.size() == 1 ? std::abs(TabStops[0]) : defaultStep;
    const bool repeating = TabStops.size() <= 1;

    struct TPart { int X; QString Text; };
    std::vector<TPart> placed;
    int x = X;
    for (int i = 0; i < parts.size(); ++i) {
        int w = fm.horizontalAdvance(parts[i]);
        if (i > 0) {
            int stop = 0;
            bool right = false;
            bool found = false;
            if (repeating) {
                if (step > 0) {
                    // With origin 0 and a step of 50, text ending at 65 goes on at 100. A negative
                    // single stop has the same distance but aligns the part to its left.
                    stop = TabOrigin + ((x - TabOrigin) / step + 1) * step;
                    right = TabStops.size() == 1 && TabStops[0] < 0;
                    found = true;
                }
            } else {
                for (int t : TabStops) {
                    // Takes the first stop to the right of the current position, so the stops must
                    // be given in rising order of distance. The sign tells only the alignment.
                    if (TabOrigin + std::abs(t) > x) {
                        stop = TabOrigin + std::abs(t);
                        right = t < 0;
                        found = true;
                        break;
                    }
                }
            }
            if (!found) x += fm.horizontalAdvance(QLatin1Char(' '));  // past the last stop
            else if (right) x = std::max(x, stop - w);
            else x = stop;
        }
        placed.push_back({x, parts[i]});
        x += w;
    }
    WithPainter([&](QPainter& p) {
        p.setFont(font);
        if (FBrush->Style() != bsClear)
            p.fillRect(QRect(X, Y, x - X, fm.height()), ToQColor(FBrush->Color()));
        p.setPen(ToQColor(FFont->Color()));
        for (const auto& part : placed) p.drawText(part.X, Y + fm.ascent(), part.Text);
    });
    return {x - X, fm.height()};
}

// The painter is only borrowed and must stay active until EndPaint. While it is set, drawing goes
// to it even if the canvas also has a bitmap as its target.
void TCanvas::BeginPaint(QPainter* Painter, const TRect& ClipRect) {
    FPainter = Painter;
    FClipRect = ClipRect;
}

// Forgets the painter without ending it; that remains the caller's task. Later drawing goes to the
// bitmap, if the canvas has one, or nowhere.
void TCanvas::EndPaint() { FPainter = nullptr; }

int DrawText(TCanvas& Canvas, const std::string& Text, TRect& Rect, UINT Format) {
    return Canvas.DrawText(Text, Rect, Format);
}

}  // namespace ui

namespace ui {

// Draws the icon from plain shapes, so it needs neither a theme nor a widget style. The former
// image is replaced by a transparent one of Size by Size, so Size must be positive.
void DrawSystemIcon(TGraphic& Image, TSystemIcon Kind, int Size) {
    QImage& pixels = Image.Data().Image;
    pixels = QImage(Size, Size, QImage::Format_ARGB32);
    pixels.fill(Qt::transparent);
    QPainter p(&pixels);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Margins and outlines grow with the icon: at 32 pixels the edge is 2 and the box runs from 2
    // to 30.
    const qreal edge = Size / 16.0;
    const QRectF box(edge, edge, Size - 2 * edge, Size - 2 * edge);
    QFont font;
    font.setBold(true);
    // The letter takes five eighths of the icon, so 20 pixels at 32, but no less than 6 to stay
    // readable in small icons.
    font.setPixelSize(std::max(6, Size * 5 / 8));
    p.setFont(font);
    switch (Kind) {
    case siInformation:
        p.setPen(QPen(QColor(0x1C, 0x4E, 0x9C), edge));
        p.setBrush(QColor(0x2F, 0x6F, 0xD0));
        p.drawEllipse(box);
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, QStringLiteral("i"));
        break;
    case siWarning: {
        QPainterPath triangle;
        triangle.moveTo(Size / 2.0, edge);
        triangle.lineTo(Size - edge, Size - edge);
        triangle.lineTo(edge, Size - edge);
        triangle.closeSubpath();
        p.setPen(QPen(QColor(0x80, 0x60, 0x00), edge));
        p.setBrush(QColor(0xF5, 0xC2, 0x11));
        p.drawPath(triangle);
        p.setPen(Qt::black);
        // Moving only the top of the box down by an eighth lowers its centre by a sixteenth, which
        // puts the mark in the wider part of the triangle.
        p.drawText(box.adjusted(0, Size / 8.0, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
        break;
    }
    case siError:
        p.setPen(QPen(QColor(0x8C, 0x10, 0x10), edge));
        p.setBrush(QColor(0xD8, 0x22, 0x22));
        p.drawEllipse(box);
        p.setPen(QPen(Qt::white, Size / 8.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(Size * 0.34, Size * 0.34), QPointF(Size * 0.66, Size * 0.66));
        p.drawLine(QPointF(Size * 0.66, Size * 0.34), QPointF(Size * 0.34, Size * 0.66));
        break;
    }
}

// Tries the desktop theme, then the widget style, and draws the icon itself when neither gives
// pixels. The image is set directly, so OnChange is not fired.
void LoadSystemIcon(TIcon& Icon, TSystemIcon Kind, int Size) {
    // Both tables are indexed by Kind, so they must keep the order of TSystemIcon and grow with
    // it.
    static const char* const ThemeNames[] = {"dialog-information", "dialog-warning", "dialog-error"};
    static const QStyle::StandardPixmap StylePictures[] = {QStyle::SP_MessageBoxInformation,
                                                           QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical};
    QIcon icon = QIcon::fromTheme(QLatin1String(ThemeNames[Kind]));
    // The style belongs to the widgets module, so it is asked only when the application is a
    // QApplication; a plain QGuiApplication goes straight on to the drawn icon.
    if (icon.isNull() && qobject_cast<QApplication*>(QCoreApplication::instance()))
        icon = QApplication::style()->standardIcon(StylePictures[Kind]);
    const QImage image = icon.isNull() ? QImage() : icon.pixmap(Size, Size).toImage();
    if (image.isNull()) {
        DrawSystemIcon(Icon, Kind, Size);
        return;
    }
    // An icon may come in another size than asked for, so it is scaled to fit. The proportions are
    // kept, so a picture that is not square ends up shorter than Size on one side.
    Icon.Data().Image = image.width() == Size && image.height() == Size
                            ? image.convertToFormat(QImage::Format_ARGB32)
                            : image.scaled(Size, Size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_ARGB32);
}

}  // namespace ui
