// Drawing and measuring: the canvas measures off screen, DrawText lays text out by its flags,
// bitmaps are drawn on, colours resolve, and a high-contrast scheme is seen.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <string>

#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/QtBridge.h"

using namespace ui;

namespace {

struct Measure {
    TCanvas Canvas;
    int Line = Canvas.TextHeight("Ag");
    int Width(const char* S) { return Canvas.TextWidth(S); }
    TRect Calc(const std::string& Text, int RectWidth, UINT Flags) {
        TRect r = Rect(10, 20, 10 + RectWidth, 20);
        int height = Canvas.DrawText(Text, r, Flags | DT_CALCRECT);
        EXPECT_EQ(height, r.Height()) << Text;
        return r;
    }
};

}  // namespace

TEST(Canvas, MeasuresOffScreenByTheFont) {
    Measure m;
    EXPECT_GT(m.Width("W"), m.Width("i"));
    EXPECT_EQ(m.Canvas.TextExtent("Patient").cx, m.Width("Patient"));
    EXPECT_EQ(m.Canvas.TextExtent("Patient").cy, m.Line);
    EXPECT_EQ(m.Width(""), 0);
    int small = m.Line;
    m.Canvas.Font()->SetSize(14);
    EXPECT_GT(m.Canvas.TextHeight("Ag"), small);
    m.Canvas.Font()->SetStyle(fsBold);
    int bold = m.Canvas.TextWidth("Patient");
    m.Canvas.Font()->SetStyle(0);
    EXPECT_GT(bold, m.Canvas.TextWidth("Patient"));
}

// Sizes are kept once measured: the same text measures again by what it is measured with.
TEST(DrawText, AMeasureAgainFollowsTheWidthTheFontAndTheFlags) {
    Measure m;
    const std::string text = "Fall risk screen done, with a gait and balance exam and a referral";
    const TRect narrow = m.Calc(text, 120, DT_WORDBREAK);
    const TRect wide = m.Calc(text, 2000, DT_WORDBREAK);
    EXPECT_GT(narrow.Height(), wide.Height());
    const int size = m.Canvas.Font()->Size();
    EXPECT_EQ(m.Calc(text, 120, DT_WORDBREAK).Height(), narrow.Height()) << "measured again, the same";
    EXPECT_EQ(m.Calc(text, 120, DT_SINGLELINE).Height(), m.Line) << "other flags, another size";
    m.Canvas.Font()->SetSize(size * 2);
    EXPECT_GT(m.Calc(text, 120, DT_WORDBREAK).Height(), narrow.Height());
    EXPECT_GT(m.Canvas.TextWidth(text), wide.Width());
    m.Canvas.Font()->SetSize(size);
    m.Canvas.Font()->SetStyle(fsBold);
    EXPECT_GT(m.Canvas.TextWidth(text), wide.Width());
}

TEST(DrawText, CalcRectBoundsTheTextByItsFlags) {
    Measure m;
    const int oneTwo = m.Width("one two");
    struct Case {
        std::string Text;
        int RectWidth;
        UINT Flags;
        int WantWidth;
        int WantLines;
        const char* Name;
    };
    const Case cases[] = {
        {"Vitals", 200, DT_SINGLELINE, m.Width("Vitals"), 1, "one line"},
        {"&File", 200, DT_SINGLELINE, m.Width("File"), 1, "a prefix is not drawn"},
        {"&File", 200, DT_SINGLELINE | DT_NOPREFIX, m.Width("&File"), 1, "no prefix processing"},
        {"A&&B", 200, DT_SINGLELINE, m.Width("A&B"), 1, "a doubled mark is one"},
        {"one two one two", oneTwo + 1, DT_WORDBREAK, oneTwo, 2, "broken at blanks"},
        {"one two one two", 500, DT_WORDBREAK, m.Width("one two one two"), 1, "room enough"},
        {"extraordinarily", 5, DT_WORDBREAK, m.Width("extraordinarily"), 1, "a long word stands alone"},
        {"one\r\ntwo\nthree", 500, 0, m.Width("three"), 3, "line breaks"},
        {"one\r\ntwo", 500, DT_SINGLELINE, m.Width("one two"), 1, "one line ignores breaks"},
        {"", 100, DT_SINGLELINE, 0, 1, "empty on one line"},
        {"", 100, DT_WORDBREAK, 0, 0, "empty"},
    };
    for (const auto& c : cases) {
        TRect r = m.Calc(c.Text, c.RectWidth, c.Flags);
        EXPECT_EQ(r.Left, 10) << c.Name;
        EXPECT_EQ(r.Top, 20) << c.Name;
        EXPECT_EQ(r.Width(), c.WantWidth) << c.Name;
        EXPECT_EQ(r.Height(), c.WantLines * m.Line) << c.Name;
    }
}

TEST(DrawText, ExpandsTabsToEightAverageCharacters) {
    Measure m;
    TRect plain = m.Calc("a\tb", 500, DT_SINGLELINE | DT_EXPANDTABS);
    EXPECT_GT(plain.Width(), m.Width("ab"));
    TRect twice = m.Calc("a\t\tb", 500, DT_SINGLELINE | DT_EXPANDTABS);
    EXPECT_GT(twice.Width(), plain.Width());
}

TEST(Bitmap, CanvasDrawsIntoItsPixels) {
    TBitmap bitmap;
    bitmap.SetSize(20, 10);
    EXPECT_EQ(bitmap.Pixel(5, 5), clWhite);
    TCanvas* c = bitmap.Canvas();
    c->Brush()->SetColor(clRed);
    c->FillRect(Rect(0, 0, 10, 10));
    EXPECT_EQ(bitmap.Pixel(9, 9), clRed);
    EXPECT_EQ(bitmap.Pixel(10, 9), clWhite);  // the right edge is outside
    c->Brush()->SetColor(clYellow);
    c->Pen()->SetColor(clBlue);
    c->Rectangle(10, 0, 20, 10);
    EXPECT_EQ(bitmap.Pixel(10, 0), clBlue);
    EXPECT_EQ(bitmap.Pixel(15, 5), clYellow);
    EXPECT_EQ(bitmap.Pixel(25, 5), clNone);
    c->TextOut(1, 1, "x");
    EXPECT_EQ(c->PenPos(), (TPoint{1 + c->TextWidth("x"), 1}));
    EXPECT_EQ(bitmap.TransparentColor(), clRed);  // the bottom-left pixel
}

TEST(Bitmap, DrawingOnAnotherBitmapCopiesIt) {
    TBitmap source;
    source.SetSize(4, 4);
    source.Canvas()->Brush()->SetColor(clGreen);
    source.Canvas()->FillRect(Rect(0, 0, 4, 4));
    TBitmap target;
    target.SetSize(10, 10);
    target.Canvas()->Draw(3, 3, &source);
    EXPECT_EQ(target.Pixel(3, 3), clGreen);
    EXPECT_EQ(target.Pixel(7, 7), clWhite);
    target.Canvas()->StretchDraw(Rect(0, 0, 10, 10), &source);
    EXPECT_EQ(target.Pixel(9, 9), clGreen);
}

TEST(TabbedText, StopsPlaceTheColumnsAndNegativeOnesAlignRight) {
    TBitmap bitmap;
    bitmap.SetSize(300, 20);
    TCanvas* c = bitmap.Canvas();
    int w = c->TextWidth("12");
    TSize left = c->TabbedTextOut(0, 0, "a\t12", {100}, 0);
    EXPECT_EQ(left.cx, 100 + w);
    TSize right = c->TabbedTextOut(0, 0, "a\t12", {-100}, 0);
    EXPECT_EQ(right.cx, 100);  // the text before the right-aligned stop ends at it
    TSize repeated = c->TabbedTextOut(0, 0, "a\tb\t12", {40}, 0);
    EXPECT_EQ(repeated.cx, 80 + w);  // one stop repeats at its distance
    TSize origin = c->TabbedTextOut(10, 0, "a\t12", {100}, 10);
    EXPECT_EQ(origin.cx, 100 + w);
}

TEST(Colors, SystemColoursResolveAndFollowTheScheme) {
    ClearSysColorOverrides();
    EXPECT_EQ(ColorToRGB(clRed), clRed);
    EXPECT_GE(ColorToRGB(clWindow), 0);
    EXPECT_FALSE(HighContrastActive());
    struct Case {
        TColor Window, Face, Text;
        bool High;
    };
    const Case cases[] = {
        {clBlack, clBlack, clWhite, true},
        {clWhite, clWhite, clBlack, true},
        {clWhite, clSilver, clBlack, false},
    };
    for (const auto& c : cases) {
        SetSysColorOverride(clWindow, c.Window);
        SetSysColorOverride(clBtnFace, c.Face);
        SetSysColorOverride(clWindowText, c.Text);
        EXPECT_EQ(ColorToRGB(clWindow), c.Window);
        EXPECT_EQ(HighContrastActive(), c.High) << ColorToString(c.Window);
    }
    SetSysColorOverride(clWindow, clDefault);  // back to the desktop's
    ClearSysColorOverrides();
    EXPECT_FALSE(HighContrastActive());
    EXPECT_EQ(RGB(1, 2, 3), 0x030201);
    EXPECT_EQ(GetBValue(clNavy), 0x80);
    EXPECT_EQ(ColorToString(clCream), "clCream");
    EXPECT_EQ(ColorToString(0x123456), "$00123456");
}

TEST(FontObject, ReportsEachChangeOnceAndCopies) {
    TFont font;
    int changes = 0;
    font.OnChange = [&](TObject*) { ++changes; };
    font.SetName("MS Sans Serif");
    font.SetName("MS Sans Serif");
    font.SetStyle(fsBold | fsItalic);
    font.SetColor(clMaroon);
    EXPECT_EQ(changes, 3);
    TFont copy;
    copy.Assign(&font);
    EXPECT_TRUE(copy.SameAs(font));
    EXPECT_EQ(copy.Name(), "MS Sans Serif");
    TBrush brush;
    EXPECT_THROW(copy.Assign(&brush), rtl::EConvertError);
}

TEST(SystemIcons, EachKindIsASquarePictureOfTheSizeAsked) {
    for (TSystemIcon kind : {siInformation, siWarning, siError})
        for (int size : {16, 20, 32}) {
            TIcon icon;
            LoadSystemIcon(icon, kind, size);
            EXPECT_EQ(icon.Width(), size) << kind;
            EXPECT_EQ(icon.Height(), size) << kind;
            const QImage& image = icon.Data().Image;
            int seen = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) seen += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
            EXPECT_GT(seen, size * size / 4) << kind << " at " << size << ": the picture is not drawn";
        }
}

TEST(SystemIcons, TheDrawnPicturesShowTheirKindsColourOnAClearGround) {
    struct TCase {
        TSystemIcon Kind;
        const char* Name;
        int X, Y;  // inside the sign, off its mark
        bool (*Looks)(QColor);
    };
    const TCase cases[] = {
        {siInformation, "information: blue", 8, 16, [](QColor c) { return c.blue() > 150 && c.red() < 100; }},
        {siWarning, "warning: yellow", 10, 26, [](QColor c) { return c.red() > 200 && c.green() > 150 && c.blue() < 80; }},
        {siError, "error: red", 16, 8, [](QColor c) { return c.red() > 180 && c.green() < 80 && c.blue() < 80; }},
    };
    for (const TCase& c : cases) {
        TBitmap image;
        DrawSystemIcon(image, c.Kind, 32);
        const QImage& pixels = image.Data().Image;
        ASSERT_EQ(pixels.size(), QSize(32, 32)) << c.Name;
        EXPECT_EQ(qAlpha(pixels.pixel(0, 0)), 0) << c.Name << ": the corner is see-through";
        const QColor inside = pixels.pixelColor(c.X, c.Y);
        EXPECT_TRUE(c.Looks(inside)) << c.Name << ": " << inside.name().toStdString();
    }
}
