// Font measures and the rescaling of forms from the base font (8 points) to the user's font, on the
// installed fonts the layer draws the old faces with.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "foundation/QBFn.h"
#include "platform/chart/Chart.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"

using namespace zelt;

namespace {

// There are 52 letters here, and Average divides by that number, so a change to the string needs a
// change to the divisor.
constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The size is in points, and SetSize turns it into a negative pixel height, such as -11 for 8
// points of MS Sans Serif. The caller owns the font and has to keep it alive while raw pointers to
// it are in use.
std::unique_ptr<ui::TFont> MakeFont(const std::string& Name, int Size, ui::TFontStyles Style = 0) {
    auto f = std::make_unique<ui::TFont>();
    f->SetName(Name);
    f->SetSize(Size);
    f->SetStyle(Style);
    return f;
}

// The average letter width measured here, apart from the unit under test.
double Average(const ui::TFont& Font) {
    // The canvas is given no window, so fonts can be measured before a form exists. The average
    // stays a fraction, because rounding it here would shift the widths that Scaled derives from
    // it.
    ui::TCanvas canvas;
    canvas.SetFont(&Font);
    return canvas.TextWidth(kLetters) / 52.0;
}

// The width rule worked by hand from two measured averages.
int Scaled(const ui::TFont& From, const ui::TFont& To, int Width) {
    // Adding 0.5 before truncating rounds positive widths to the nearest pixel. With averages of 5
    // and 7.5, a width of 75 gives 112.5 + 0.5 = 113. A negative width is cut towards zero after
    // the addition, so -20 gives -30 + 0.5, which becomes -29.
    return static_cast<int>(std::trunc(Average(To) * Width / Average(From) + 0.5));
}

// Heights follow the ratio of the font heights, not that of the letter widths, so the two
// directions of a form can grow by different factors. Font heights are negative here, hence the
// absolute values. From 8 to 12 points, 25 gives 25 * 16 / 11 + 0.5 = 36.86, which is cut to 36.
int ScaledHeight(const ui::TFont& From, const ui::TFont& To, int Height) {
    return static_cast<int>(std::trunc(static_cast<double>(Height) * std::abs(To.Height()) / std::abs(From.Height()) + 0.5));
}

// Builds a control inside Parent and returns a plain pointer that the test must not delete,
// because the owner frees it. The bounds are relative to the parent's client area.
template <typename T>
T* Make(ui::TWinControl* Parent, int L, int T_, int W, int H, ui::TAnchors Anchors = ui::akLeft | ui::akTop) {
    // The enclosing form becomes the owner even for a control nested in a panel or a tab sheet, so
    // nested controls live as long as the form. Without an enclosing form the parent itself is the
    // owner.
    rtl::TComponent* owner = ui::GetParentForm(Parent) ? static_cast<rtl::TComponent*>(ui::GetParentForm(Parent)) : Parent;
    auto* c = rtl::Create<T>(owner);
    c->SetBounds(L, T_, W, H);
    c->SetParent(Parent);
    c->SetAnchors(Anchors);
    return c;
}

// A main form with the user's font of 12 points, for the rescaling to read.
class MainFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // CreateForm makes the first form it creates the main form. A form left over from another
        // test would keep that role, and MainFont would then read the wrong font.
        ASSERT_EQ(ui::Application->MainForm(), nullptr);
        main = ui::Application->CreateForm<ui::TForm>();
        main->Font()->SetName("MS Sans Serif");
        main->Font()->SetSize(12);
        // The same face and size as DesignedForm uses, so the expected sizes are worked from the
        // font the forms were laid out in.
        base = MakeFont("MS Sans Serif", 8);
    }
    // The main form has to go after each test, because the next SetUp and the test of the fallback
    // to the base font both require that there is none. Forms held by a test body are gone by
    // then.
    void TearDown() override { ui::FreeComponent(main); }
    // A form laid out in the base font.
    std::unique_ptr<ui::TForm> DesignedForm(int ClientWidth, int ClientHeight) {
        // The form has no owner, so the returned pointer alone decides how long it and its
        // controls live.
        auto form = rtl::CreateUnique<ui::TForm>(nullptr);
        form->Font()->SetName("MS Sans Serif");
        form->Font()->SetSize(8);
        form->SetBounds(10, 10, 100, 100);
        // The client size comes last and replaces the provisional 100 by 100 outer size. The tests
        // work with client sizes, since the border and title bar do not scale with the font.
        form->SetClientSize(ClientWidth, ClientHeight);
        return form;
    }
    ui::TForm* main = nullptr;
    std::unique_ptr<ui::TFont> base;
};

}  // namespace

TEST(FontMeasures, AverageLetterWidthOfRealFonts) {
    for (int size : {8, 10, 12, 14}) {
        auto font = MakeFont("MS Sans Serif", size);
        // The fractional measure has to agree with the average taken here, and the pixel measure
        // is the same number rounded to the nearest whole pixel, so 5.5 would give 6.
        EXPECT_DOUBLE_EQ(FontWidthSubPixel(font.get()), Average(*font)) << size;
        EXPECT_EQ(FontWidthPixel(font.get()), static_cast<int>(std::floor(Average(*font) + 0.5))) << size;
    }
    auto small = MakeFont("MS Sans Serif", 8), large = MakeFont("MS Sans Serif", 12);
    EXPECT_GT(FontWidthSubPixel(large.get()), FontWidthSubPixel(small.get()));
    EXPECT_GT(FontWidthSubPixel(small.get()), 3.0);  // a real face was measured, not a blank one
}

TEST(FontMeasures, ResizeWidthToTheSameFontKeepsTheWidth) {
    const std::unique_ptr<ui::TFont> fonts[] = {
        MakeFont("MS Sans Serif", 8), MakeFont("MS Sans Serif", 12), MakeFont("Tahoma", 10, ui::fsBold),
        MakeFont("Courier New", 9), MakeFont("Times New Roman", 11, ui::fsItalic)};
    // With equal fonts the ratio is 1, so 37 + 0.5 is cut back to 37. Bold, italic and fixed pitch
    // faces are included because their averages are fractions of different kinds.
    for (const auto& f : fonts) {
        EXPECT_EQ(ResizeWidth(f.get(), f.get(), 37), 37) << f->Name() << " " << f->Size();
        EXPECT_EQ(ResizeHeight(f.get(), f.get(), 37), 37) << f->Name() << " " << f->Size();
    }
}

TEST(FontMeasures, EightToTwelvePointsScalesByTheFontsRatios) {
    auto from = MakeFont("MS Sans Serif", 8), to = MakeFont("MS Sans Serif", 12);
    // The wanted heights below are worked from the ratio 16 / 11. If the installed font gave other
    // heights the table would mean nothing, so the test stops here.
    ASSERT_EQ(from->Height(), -11);
    ASSERT_EQ(to->Height(), -16);
    // Zero has to stay zero, and -20 checks that a negative width is rounded the way Scaled does
    // it.
    for (int w : {0, 1, 8, 75, 185, 400, -20}) EXPECT_EQ(ResizeWidth(from.get(), to.get(), w), Scaled(*from, *to, w)) << w;
    // For 21 the sum is 30.55 + 0.5 = 31.05, cut to 31. For -21 it is -30.55 + 0.5 = -30.05, cut
    // to -30, so a negative height does not mirror the positive one.
    const std::pair<int, int> heights[] = {{0, 0}, {11, 16}, {21, 31}, {25, 36}, {41, 60}, {300, 436}, {-21, -30}};
    for (const auto& [h, want] : heights) EXPECT_EQ(ResizeHeight(from.get(), to.get(), h), want) << h;
    // and back down
    EXPECT_EQ(ResizeHeight(to.get(), from.get(), 31), 21);
}

TEST(FontMeasures, AFontWithoutAHeightLeavesTheHeightAlone) {
    auto normal = MakeFont("MS Sans Serif", 8);
    ui::TFont noHeight;
    noHeight.SetHeight(0);
    // A source height of zero would be a division by zero, so the height comes back unchanged.
    EXPECT_EQ(ResizeHeight(&noHeight, normal.get(), 50), 50);
    // In this direction the rule holds as it stands: 50 * 0 / 11 + 0.5 is cut to 0.
    EXPECT_EQ(ResizeHeight(normal.get(), &noHeight, 50), 0);
}

TEST(FontMeasures, ResizeToFontScalesFromTheBaseFont) {
    int w = 400, h = 300;
    // Width and height are changed in place. The height becomes 300 * 16 / 11 + 0.5 = 436.86, cut
    // to 436.
    ResizeToFont(12, w, h);
    auto twelve = MakeFont("MS Sans Serif", 12);
    EXPECT_EQ(w, Scaled(*BaseFont(), *twelve, 400));
    EXPECT_EQ(h, 436);
    w = 400, h = 300;
    // The target is the size of the base font, so both numbers have to come back as they went in.
    ResizeToFont(8, w, h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
}

TEST(FontMeasures, BaseAndMainFont) {
    EXPECT_EQ(BaseFont()->Name(), "MS Sans Serif");
    EXPECT_EQ(BaseFont()->Size(), 8);
    // Without a main form, MainFont falls back to the base font, and the same object is returned,
    // not an equal one. The size, height and width helpers follow that choice.
    ASSERT_EQ(ui::Application->MainForm(), nullptr);
    EXPECT_EQ(MainFont(), BaseFont());
    EXPECT_EQ(MainFontSize(), 8);
    // The helper gives the height as a positive number, although the font itself holds -11.
    EXPECT_EQ(MainFontHeight(), 11);
    EXPECT_EQ(MainFontWidth(), FontWidthPixel(BaseFont()));
}

TEST(FontMeasures, TextWidthAndHeightInAFont) {
    auto font = MakeFont("MS Sans Serif", 10);
    ui::TCanvas canvas;
    canvas.SetFont(font.get());
    EXPECT_EQ(TextWidthByFont(font.get(), "Discontinue"), canvas.TextWidth("Discontinue"));
    EXPECT_EQ(TextHeightByFont(font.get(), "Discontinue"), canvas.TextHeight("Discontinue"));
    ui::TFont huge;
    // A font of 400 pixels is far taller than the largest result, so the measured height is cut to
    // 255.
    huge.SetHeight(-400);
    EXPECT_EQ(TextHeightByFont(&huge, "X"), 255);
}

TEST(FontMeasures, CharactersThatFitInAWidth) {
    auto font = MakeFont("MS Sans Serif", 8);
    ui::TCanvas canvas;
    canvas.SetFont(font.get());
    const std::string text = "Aspirin 81 mg";
    // The limits in the table are taken from measured widths, so the cases hold whatever the
    // installed face measures.
    const int all = canvas.TextWidth(text), seven = canvas.TextWidth("Aspirin");
    struct Case {
        std::string Text;
        int MaxLen;
        int Want;
    };
    // A text that exactly fills the width fits, so the full width gives 13 and one pixel less
    // gives 12. Extra room does not raise the count above the length of the text. The last text
    // has six bytes in UTF-8 but three characters.
    const Case cases[] = {
        {text, all, 13},
        {text, all + 50, 13},
        {text, all - 1, 12},
        {text, seven, 7},
        {text, 0, 0},
        {"", 100, 0},
        {"\xC3\xA4\xC3\xB6\xC3\xBC", 1000, 3},  // characters, not bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumCharsFitInWidth(font.get(), c.Text, c.MaxLen), c.Want) << c.Text << " in " << c.MaxLen;
}

TEST(FontMeasures, WrappedTextHeightInTheNewFontsHeight) {
    ui::TCanvas canvas;
    canvas.Font()->SetName("MS Sans Serif");
    canvas.Font()->SetSize(8);
    canvas.Font()->SetStyle(ui::fsBold);
    auto twelve = MakeFont("MS Sans Serif", 12);
    ui::TCanvas measure;
    measure.SetFont(twelve.get());
    // The measured text takes its face and size from the new font but its style from the canvas,
    // so the line height to compare with has to be bold too.
    measure.Font()->SetStyle(ui::fsBold);
    const int line = measure.TextHeight("X");
    // The rectangle has room for "one two" and little more, so the longer text must break into at
    // least two lines. Its height starts at zero and is filled in by the call.
    ui::TRect r = ui::Rect(0, 0, measure.TextWidth("one two") + 2, 0);
    const int height = WrappedTextHeightByFont(&canvas, twelve.get(), "one two three & four", r);
    EXPECT_EQ(height % line, 2);  // whole lines, plus 2
    EXPECT_GE(height, 2 * line + 2);
    // The rectangle receives the bare text height, while the result adds 2 to it.
    EXPECT_EQ(r.Height() + 2, height);
    EXPECT_EQ(canvas.Font()->Size(), 8);  // the canvas keeps its font
    EXPECT_TRUE(canvas.Font()->Style() & ui::fsBold);
    // Forty words at five pixels wide need far more than 255 pixels, so the result stops at that
    // limit.
    ui::TRect narrow = ui::Rect(0, 0, 5, 0);
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "word ";
    EXPECT_EQ(WrappedTextHeightByFont(&canvas, twelve.get(), longText, narrow), 255);
}

TEST(FontMeasures, RectanglesAreMovedIntoTheWorkArea) {
    const ui::TRect f = ui::Screen->WorkAreaRect();
    // The samples are 100 by 80 with offsets of up to 40, so a smaller work area could not hold
    // them as the table expects.
    ASSERT_GT(f.Width(), 200);
    ASSERT_GT(f.Height(), 200);
    struct Case {
        ui::TRect In;
        ui::TRect Want;
    };
    // A rectangle that sticks out is moved, not shrunk, as long as it fits. With its top 30 above
    // the bottom edge and a height of 80, it moves up by 50 and ends on that edge.
    const Case cases[] = {
        {ui::Bounds(f.Left + 10, f.Top + 10, 100, 80), ui::Bounds(f.Left + 10, f.Top + 10, 100, 80)},
        {ui::Bounds(f.Left + 10, f.Bottom - 30, 100, 80), ui::Bounds(f.Left + 10, f.Bottom - 80, 100, 80)},
        {ui::Bounds(f.Left + 10, f.Top - 30, 100, 80), ui::Bounds(f.Left + 10, f.Top, 100, 80)},
        {ui::Bounds(f.Right - 40, f.Top + 10, 100, 80), ui::Bounds(f.Right - 100, f.Top + 10, 100, 80)},
        {ui::Bounds(f.Left - 40, f.Top + 10, 100, 80), ui::Bounds(f.Left, f.Top + 10, 100, 80)},
        // larger than the area: the top left corner lands on the area's, the rest is cut
        {ui::Bounds(f.Left + 5, f.Top + 5, f.Width() + 50, f.Height() + 60), f},
    };
    for (const auto& c : cases) {
        ui::TRect r = c.In;
        ForceInsideWorkArea(r);
        EXPECT_EQ(r, c.Want) << c.In.Left << "," << c.In.Top << " " << c.In.Width() << "x" << c.In.Height();
    }
}

TEST_F(MainFontTest, MainFontIsTheMainFormsFont) {
    EXPECT_EQ(MainFont(), main->Font());
    EXPECT_EQ(MainFontSize(), 12);
    EXPECT_EQ(MainFontHeight(), 16);
}

TEST_F(MainFontTest, ResizeFormToFontScalesTheClientAreaAndFonts) {
    auto form = DesignedForm(300, 200);
    // The 10 by 10 bounds do not matter, since alClient stretches the panel over the form's client
    // area.
    auto* client = Make<ui::TPanel>(form.get(), 0, 0, 10, 10);
    client->SetAlign(ui::alClient);
    auto* anchored = Make<ui::TButton>(form.get(), 216, 168, 75, 25, ui::akRight | ui::akBottom);
    auto* own = Make<ui::TLabel>(client, 8, 8, 60, 13);
    own->Font()->SetSize(8);  // a font of its own in the old size
    auto* other = Make<ui::TLabel>(client, 8, 30, 60, 13);
    other->Font()->SetSize(10);  // another size: left as it is
    auto* follower = Make<ui::TLabel>(client, 8, 50, 60, 13);  // takes its parent's font
    int resized = 0;
    // The counter is attached after the form is laid out, so it counts just the calls made by the
    // rescaling.
    form->OnResize = [&](rtl::TObject*) { ++resized; };

    // The main form's font gives the target size, so the form goes from 8 to 12 points. Its client
    // height becomes 200 * 16 / 11 + 0.5 = 291.4, cut to 291.
    ResizeFormToFont(form.get());

    EXPECT_EQ(form->ClientWidth(), Scaled(*base, *main->Font(), 300));
    EXPECT_EQ(form->ClientHeight(), ScaledHeight(*base, *main->Font(), 200));
    EXPECT_EQ(resized, 1);  // once, at the end
    // The handler has to be in place again after the call, or later resizes by the user would go
    // unnoticed.
    ASSERT_TRUE(form->OnResize);
    EXPECT_EQ(client->Align(), ui::alClient);
    EXPECT_EQ(client->BoundsRect(), ui::Rect(0, 0, form->ClientWidth(), form->ClientHeight()));
    EXPECT_EQ(anchored->Anchors(), ui::akRight | ui::akBottom);
    EXPECT_EQ(anchored->BoundsRect(), ui::Bounds(216, 168, 75, 25));  // only a proportional form re-places
    EXPECT_EQ(form->Font()->Size(), 12);
    EXPECT_EQ(own->Font()->Size(), 12);
    EXPECT_EQ(other->Font()->Size(), 10);
    EXPECT_TRUE(follower->ParentFont());
    EXPECT_EQ(follower->Font()->Size(), 12);
    // alignment works as before once it is given back
    form->SetClientSize(500, 400);
    EXPECT_EQ(client->BoundsRect(), ui::Rect(0, 0, 500, 400));
    // The button was still at 216 when the client area had its scaled width. Growing from there to
    // 500 moves a right anchored control by the difference.
    EXPECT_EQ(anchored->Left(), 216 + 500 - Scaled(*base, *main->Font(), 300));
}

TEST_F(MainFontTest, ResizeFormToFontMovesAFormInsideTheWorkArea) {
    const ui::TRect f = ui::Screen->WorkAreaRect();
    auto form = DesignedForm(300, 200);
    // With two pixels left to the right and bottom edges, any real growth passes them, so the form
    // has to be moved.
    form->SetLeft(f.Right - form->Width() - 2);
    form->SetTop(f.Bottom - form->Height() - 2);
    ResizeFormToFont(form.get());
    EXPECT_LE(form->BoundsRect().Right, f.Right);
    EXPECT_LE(form->BoundsRect().Bottom, f.Bottom);
    EXPECT_GE(form->Left(), f.Left);
    // The move must not cost any size: the client area still has its full scaled width.
    EXPECT_EQ(form->ClientWidth(), Scaled(*base, *main->Font(), 300));
}

TEST_F(MainFontTest, ResizeFormToFontGivesBackAlignmentAndOnResizeAfterAnError) {
    auto form = DesignedForm(300, 200);
    auto* client = Make<ui::TPanel>(form.get(), 0, 0, 10, 10);
    client->SetAlign(ui::alClient);
    bool fail = true;
    // The handler is attached after SetAlign, so the first alignment does not throw. The rescaling
    // then stretches the panel with the form, and the exception comes in the middle of the work.
    client->OnResize = [&](rtl::TObject*) {
        if (fail) throw rtl::Exception("panel refused");
    };
    int resized = 0;
    form->OnResize = [&](rtl::TObject*) { ++resized; };
    EXPECT_THROW(ResizeFormToFont(form.get()), rtl::Exception);
    fail = false;
    EXPECT_EQ(client->Align(), ui::alClient);
    // A form left with alignment switched off would no longer lay out its aligned children, so the
    // state has to be restored on the way out of an exception too.
    EXPECT_FALSE(form->AlignDisabled());
    ASSERT_TRUE(form->OnResize);
    // The form's own handler is held back during the rescaling and is not called when that fails.
    // The next ordinary resize reaches it once.
    EXPECT_EQ(resized, 0);
    form->SetClientSize(400, 300);
    EXPECT_EQ(client->BoundsRect(), ui::Rect(0, 0, 400, 300));
    EXPECT_EQ(resized, 1);
}

TEST_F(MainFontTest, AnchoredFormRescalesEveryControlByItsAnchors) {
    auto form = DesignedForm(400, 300);
    auto* panel = Make<ui::TPanel>(form.get(), 0, 0, 400, 300, ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    panel->SetBevelOuter(ui::bvNone);
    // The right anchored button starts 400 - 316 = 84 from the right edge. That distance is scaled
    // and taken from the new width, so its right edge carries one rounding from the distance and
    // one from the button's width.
    auto* right = Make<ui::TButton>(panel, 316, 8, 75, 25, ui::akTop | ui::akRight);
    // The distances are 60 on the left and 10 on the right. The expected width scales their sum,
    // 400 - 330 = 70, in one step, because scaling the two apart could differ by a pixel of
    // rounding.
    auto* stretched = Make<ui::TEdit>(panel, 60, 40, 330, 21, ui::akLeft | ui::akTop | ui::akRight);
    auto* bottom = Make<ui::TButton>(panel, 8, 267, 75, 25, ui::akLeft | ui::akBottom);
    // The distances are 70 above and 50 below, together 120, which scale to 175. With a new form
    // height of 436 the memo becomes 261 high.
    auto* tall = Make<ui::TMemo>(panel, 8, 70, 120, 180, ui::akLeft | ui::akTop | ui::akBottom);

    ResizeAnchoredFormToFont(form.get());

    const ui::TFont& to = *main->Font();
    const int w = Scaled(*base, to, 400), h = ScaledHeight(*base, to, 300);
    EXPECT_EQ(form->ClientWidth(), w);
    EXPECT_EQ(form->ClientHeight(), h);
    EXPECT_EQ(panel->BoundsRect(), ui::Rect(0, 0, w, h));
    // anchored right: the distance to the right edge is scaled
    EXPECT_EQ(right->BoundsRect(), ui::Bounds(w - Scaled(*base, to, 400 - 316), ScaledHeight(*base, to, 8),
                                              Scaled(*base, to, 75), ScaledHeight(*base, to, 25)));
    // anchored left and right: both distances are
    EXPECT_EQ(stretched->Left(), Scaled(*base, to, 60));
    EXPECT_EQ(stretched->Width(), w - Scaled(*base, to, 400 - 330));
    // anchored bottom: the distance to the bottom edge
    EXPECT_EQ(bottom->Top(), h - ScaledHeight(*base, to, 300 - 267));
    // anchored top and bottom: the height keeps both distances scaled
    EXPECT_EQ(tall->Top(), ScaledHeight(*base, to, 70));
    EXPECT_EQ(tall->Height(), h - ScaledHeight(*base, to, 300 - 180));
    EXPECT_EQ(right->Font()->Size(), 12);
    EXPECT_EQ(form->Font()->Size(), 12);
}

TEST_F(MainFontTest, AnchoredRescalingScalesAlignedChildrenAndItemHeights) {
    auto form = DesignedForm(400, 300);
    auto* top = Make<ui::TPanel>(form.get(), 0, 0, 400, 41);
    // The height of 41 becomes 41 * 16 / 11 + 0.5 = 60.1, cut to 60. The panel below has to start
    // there and fill the rest without a gap.
    top->SetAlign(ui::alTop);
    auto* rest = Make<ui::TPanel>(form.get(), 0, 41, 400, 259);
    rest->SetAlign(ui::alClient);
    auto* list = Make<ui::TListBox>(rest, 8, 8, 200, 200);
    // In a fixed owner-drawn list the item height is a stored number that does not follow the
    // font, so it has to be scaled as well: 16 becomes 23, and the combo box's 18 becomes 26.
    list->SetStyle(ui::lbOwnerDrawFixed);
    list->SetItemHeight(16);
    auto* combo = Make<ui::TComboBox>(rest, 220, 8, 150, 21);
    combo->SetStyle(ui::csOwnerDrawFixed);
    combo->SetItemHeight(18);

    ResizeAnchoredFormToFont(form.get());

    const ui::TFont& to = *main->Font();
    const int w = Scaled(*base, to, 400), h = ScaledHeight(*base, to, 300);
    EXPECT_EQ(top->BoundsRect(), ui::Rect(0, 0, w, 60));
    EXPECT_EQ(rest->BoundsRect(), ui::Rect(0, 60, w, h));
    EXPECT_EQ(list->ItemHeight(), 23);
    EXPECT_EQ(combo->ItemHeight(), 26);
    EXPECT_EQ(list->BoundsRect(), ui::Bounds(Scaled(*base, to, 8), ScaledHeight(*base, to, 8), Scaled(*base, to, 200),
                                             ScaledHeight(*base, to, 200)));
}

TEST_F(MainFontTest, RescalingRunsNoQueuedMessagesMidway) {
    auto form = DesignedForm(300, 200);
    auto* top = Make<ui::TPanel>(form.get(), 0, 0, 300, 41);
    top->SetAlign(ui::alTop);
    bool delivered = false;
    constexpr ui::UINT UM_PROBE = ui::WM_USER + 77;
    top->SetMessageHandler(UM_PROBE, [&](ui::TMessage&) { delivered = true; });
    // The message is posted, not sent, so it waits in the queue until something pumps messages.
    ASSERT_TRUE(ui::PostMessage(top->Handle(), UM_PROBE, 0, 0));
    ResizeAnchoredFormToFont(form.get());
    EXPECT_FALSE(delivered);  // a timer or key waiting in the queue does not run inside the layout
    // Delivery at this point shows that the message really was waiting, so the check before it was
    // not met by a lost message.
    ui::Application->ProcessMessages();
    EXPECT_TRUE(delivered);
}

TEST_F(MainFontTest, ResizeFontsInDescendantsChangesOnlyFontsOfTheOldSize) {
    auto form = DesignedForm(300, 200);
    auto* panel = Make<ui::TPanel>(form.get(), 0, 0, 300, 200);
    // The panel keeps the 8 points it has now but no longer follows the form. The form's font
    // stays at 8 in this test, so any change must come from the call itself.
    panel->SetParentFont(false);  // fonts of their own, of the old size
    auto* inner = Make<ui::TEdit>(panel, 10, 10, 100, 21);
    inner->SetParentFont(false);
    auto* bigger = Make<ui::TEdit>(panel, 10, 40, 100, 21);
    bigger->Font()->SetSize(14);
    auto* follows = Make<ui::TEdit>(panel, 10, 70, 100, 21);
    // This edit has to inherit its font, otherwise its 12 points at the end would not show that
    // the size came through the panel.
    ASSERT_TRUE(follows->ParentFont());
    ResizeFontsInDescendants(base.get(), main->Font(), form.get());
    EXPECT_EQ(panel->Font()->Size(), 12);
    EXPECT_EQ(inner->Font()->Size(), 12);
    EXPECT_EQ(bigger->Font()->Size(), 14);
    EXPECT_EQ(follows->Font()->Size(), 12);  // through its parent
    EXPECT_EQ(form->Font()->Size(), 8);       // the container itself is left to the caller
}

TEST_F(MainFontTest, AChartsTextsOfTheOldSizeTakeTheNewSize) {
    auto form = DesignedForm(400, 300);
    auto* panel = Make<ui::TPanel>(form.get(), 0, 0, 400, 300);
    auto* chart = Make<ui::TChart>(panel, 0, 0, 400, 300);
    // The legend, the bottom axis title and the second series' marks get sizes other than 8, so
    // that they can be told from the texts that have to change.
    chart->Legend()->Font()->SetSize(10);
    chart->BottomAxis()->Title()->Font()->SetSize(9);
    auto* values = rtl::Create<ui::TChartSeries>(form.get());
    values->SetParentChart(chart);
    auto* high = rtl::Create<ui::TChartSeries>(form.get());
    high->SetParentChart(chart);
    high->Marks()->Font()->SetSize(14);
    // The chart's texts start at the old size without being set. If they did not, the expected 12
    // points below would have no basis.
    ASSERT_EQ(chart->Title()->Font()->Size(), 8);

    ResizeFontsInDescendants(base.get(), main->Font(), form.get());

    // The fonts are compared one by one because a chart's texts have separate fonts: the bottom
    // axis keeps its title at 9 while its labels go to 12.
    const struct {
        const char* What;
        const ui::TFont* Font;
        int Want;
    } cases[] = {
        {"left axis title", chart->LeftAxis()->Title()->Font(), 12},
        {"left axis labels", chart->LeftAxis()->LabelsFont(), 12},
        {"bottom axis title", chart->BottomAxis()->Title()->Font(), 9},
        {"bottom axis labels", chart->BottomAxis()->LabelsFont(), 12},
        {"legend", chart->Legend()->Font(), 10},
        {"title", chart->Title()->Font(), 12},
        {"first series' marks", values->Marks()->Font(), 12},
        {"second series' marks", high->Marks()->Font(), 14},
    };
    for (const auto& c : cases) EXPECT_EQ(c.Font->Size(), c.Want) << c.What;
}

TEST_F(MainFontTest, TitleBarOfTheStandardHeightNeedsNoCorrection) {
    auto form = DesignedForm(300, 200);
    const ui::TRect before = form->BoundsRect();
    // With a title bar of the standard height the bounds stay as they are, and alignment must not
    // be left switched off.
    AdjustForWindowsXPStyleTitleBar(form.get());
    EXPECT_EQ(form->BoundsRect(), before);
    EXPECT_FALSE(form->AlignDisabled());
}

TEST_F(MainFontTest, RichEditsOfTheOldSizeTakeTheNewSizeInTheirTextToo) {
    auto form = DesignedForm(300, 200);
    auto* note = Make<ui::TRichEdit>(form.get(), 10, 10, 200, 100);
    note->SetParentFont(false);
    note->SetText("Subjective: no complaints\r\nPlan: continue");
    // A selection that is neither empty nor at the start would show if the text were reformatted
    // through the selection and the old one not put back.
    note->SetSelStart(3);
    note->SetSelLength(5);
    auto* other = Make<ui::TRichEdit>(form.get(), 10, 120, 200, 60);
    other->SetParentFont(false);
    other->Font()->SetSize(10);
    other->SetText("ten points");

    ResizeFontsInDescendants(base.get(), main->Font(), form.get());

    EXPECT_EQ(note->Font()->Size(), 12);
    // The default attributes apply to new text and the selection's attributes to text already
    // there, so both are checked. Changing one alone would leave mixed sizes in the note.
    EXPECT_EQ(note->DefAttributes()->Size(), 12);
    EXPECT_EQ(note->SelStart(), 3);  // the selection is given back
    EXPECT_EQ(note->SelLength(), 5);
    note->SelectAll();
    EXPECT_EQ(note->SelAttributes()->Size(), 12);
    EXPECT_EQ(other->Font()->Size(), 10);
    other->SelectAll();
    EXPECT_EQ(other->SelAttributes()->Size(), 10);
}

TEST(FontMeasures, EqualTabStopsInARichEdit) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* note = rtl::Create<ui::TRichEdit>(form.get());
    note->SetParent(form.get());
    note->SetText("a\tb\r\nc\td");
    note->SetSelStart(2);
    ui::TCanvas canvas;
    canvas.SetFont(note->Font());
    // The distance between stops is the width of eight blanks in the edit's own font, measured in
    // pixels.
    const int blanks = canvas.TextWidth("        ");
    SetEqualTabStops(note, 8);
    EXPECT_EQ(note->SelStart(), 2);
    // Tab stops belong to a paragraph, so they are read in both. Position 4 is the start of the
    // second one, with the paragraph break counted as one position.
    for (int start : {0, 4}) {  // every paragraph
        note->SetSelStart(start);
        ASSERT_EQ(note->Paragraph()->TabCount(), 11) << start;
        // Tab positions are in points, so pixels are converted at 96 to the inch. Each multiple is
        // rounded by itself, which keeps errors from adding up: with 25 pixels the stops are 19,
        // 38 and 56, not 19, 38 and 57.
        for (int k = 1; k <= 11; ++k)
            EXPECT_EQ(note->Paragraph()->Tab(k - 1), static_cast<int>(std::lround(k * blanks * 72.0 / 96))) << k;
    }
    auto* memo = rtl::Create<ui::TMemo>(form.get());
    EXPECT_NO_THROW(SetEqualTabStops(memo, 8));  // not a rich edit: nothing to set
}

TEST_F(MainFontTest, AnchoredRescalingScalesHeaderSectionsListColumnsAndGridRows) {
    auto form = DesignedForm(400, 300);
    auto* header = Make<ui::THeaderControl>(form.get(), 0, 0, 400, 17);
    const int sectionWidths[] = {100, 185, 75, 40};
    for (int w : sectionWidths) header->Sections()->Add()->SetWidth(w);
    header->Sections()->Items(3)->SetMaxWidth(50);  // a limit holds through the rescaling
    auto* view = Make<ui::TListView>(form.get(), 0, 20, 400, 100);
    view->SetViewStyle(ui::vsReport);
    for (int w : {120, 60}) view->Columns()->Add()->SetWidth(w);
    auto* sized = Make<ui::TListView>(form.get(), 0, 125, 400, 60);  // places its columns itself
    sized->SetViewStyle(ui::vsReport);
    sized->Columns()->Add()->SetWidth(120);
    // Even an empty handler marks the list as one that sets its own column widths, so its column
    // stays at 120 while those of the other list are scaled.
    sized->OnResize = [](rtl::TObject*) {};
    auto* grid = Make<ui::TDrawGrid>(form.get(), 0, 190, 200, 100);
    grid->SetRowCount(4);
    grid->SetDefaultRowHeight(18);
    // One row gets a height of its own, to check that it ends at the same new height as the
    // others.
    grid->SetRowHeights(2, 40);
    auto* checks = Make<ui::TCheckListBox>(form.get(), 210, 190, 180, 100);
    checks->SetStyle(ui::lbOwnerDrawFixed);
    checks->SetItemHeight(16);

    ResizeAnchoredFormToFont(form.get());

    const ui::TFont& to = *main->Font();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(header->Sections()->Items(i)->Width(), Scaled(*base, to, sectionWidths[i])) << i;
    // The fourth section must want more than its limit of 50, or the next check would pass without
    // the limit having any effect.
    ASSERT_GT(Scaled(*base, to, 40), 50);
    EXPECT_EQ(header->Sections()->Items(3)->Width(), 50);
    EXPECT_EQ(view->Columns()->Items(0)->Width(), Scaled(*base, to, 120));
    EXPECT_EQ(view->Columns()->Items(1)->Width(), Scaled(*base, to, 60));
    EXPECT_EQ(sized->Columns()->Items(0)->Width(), 120);
    // The old row height plays no part: scaled by the font ratio, 18 would have become 26.
    EXPECT_EQ(grid->DefaultRowHeight(), 24);  // one and a half times the new font's height of 16
    for (int r = 0; r < grid->RowCount(); ++r) EXPECT_EQ(grid->RowHeights(r), 24) << r;
    EXPECT_EQ(checks->ItemHeight(), 23);
    EXPECT_EQ(header->Width(), Scaled(*base, to, 400));
    EXPECT_EQ(grid->BoundsRect(), ui::Bounds(0, ScaledHeight(*base, to, 190), Scaled(*base, to, 200),
                                             ScaledHeight(*base, to, 100)));
}

TEST_F(MainFontTest, ControlsOnTabSheetsAreRescaledInTheSheetsNewArea) {
    auto form = DesignedForm(400, 300);
    auto* pages = Make<ui::TPageControl>(form.get(), 8, 8, 380, 280);
    auto* sheet = rtl::Create<ui::TTabSheet>(form.get());
    sheet->SetPageControl(pages);
    sheet->SetCaption("Orders");
    // The sheet's area depends on the page control's tabs and borders, so it is read here instead
    // of being written as a number.
    const int oldWidth = sheet->ClientWidth(), oldHeight = sheet->ClientHeight();
    // 83 and 33 are the button's size of 75 by 25 plus a gap of 8 to the right and bottom edges.
    auto* ok = Make<ui::TButton>(sheet, oldWidth - 83, oldHeight - 33, 75, 25, ui::akRight | ui::akBottom);
    // The memo leaves 8 on either side, together 16, and 8 above and 42 below, together 50. The
    // checks below scale these sums.
    auto* memo = Make<ui::TMemo>(sheet, 8, 8, oldWidth - 16, oldHeight - 50,
                                 ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);

    ResizeAnchoredFormToFont(form.get());

    // the page control places its sheet; the sheet's controls keep their distances to its edges,
    // scaled, in the area the sheet has now
    const ui::TFont& to = *main->Font();
    const int w = sheet->ClientWidth(), h = sheet->ClientHeight();
    // If the sheet had not grown, the distances would be checked against the old area and would
    // say nothing about the new one.
    ASSERT_GT(w, oldWidth);
    EXPECT_EQ(sheet->BoundsRect(), pages->DisplayRect());
    EXPECT_EQ(ok->Left(), w - Scaled(*base, to, 83));
    EXPECT_EQ(ok->Top(), h - ScaledHeight(*base, to, 33));
    EXPECT_EQ(memo->Width(), w - Scaled(*base, to, 16));
    EXPECT_EQ(memo->Height(), h - ScaledHeight(*base, to, 50));
}

TEST_F(MainFontTest, OnlyATabControlWithFixedWidthTabsIsSizedToItsTabs) {
    auto form = DesignedForm(400, 300);
    auto* fixed = Make<ui::TTabControl>(form.get(), 8, 8, 250, 30);
    for (const char* t : {"Active", "Pending", "Expired"}) fixed->Tabs()->Add(t);
    fixed->SetTabWidth(80);
    auto* byCaption = Make<ui::TTabControl>(form.get(), 8, 50, 250, 30);
    for (const char* t : {"Active", "Pending"}) byCaption->Tabs()->Add(t);
    auto* empty = Make<ui::TTabControl>(form.get(), 8, 90, 250, 30);
    empty->SetTabWidth(60);
    auto* pages = Make<ui::TPageControl>(form.get(), 8, 130, 250, 120);
    auto* sheet = rtl::Create<ui::TTabSheet>(form.get());
    sheet->SetPageControl(pages);
    sheet->SetCaption("Notes");
    pages->SetTabWidth(70);
    auto* onSheet = Make<ui::TButton>(sheet, 8, 8, 75, 25);

    ResizeAnchoredFormToFont(form.get());

    const ui::TFont& to = *main->Font();
    EXPECT_EQ(fixed->TabWidth(), Scaled(*base, to, 80));
    // Three tabs of the scaled width plus 3 pixels make up the control's width, and its old width
    // of 250 is not used.
    EXPECT_EQ(fixed->Width(), 3 * Scaled(*base, to, 80) + 3);
    // tabs sized to their captions, or no tabs: the width is scaled as any control's
    EXPECT_EQ(byCaption->TabWidth(), 0);
    EXPECT_EQ(byCaption->Width(), Scaled(*base, to, 250));
    // Without tabs there is nothing to fit the width to, and the tab width stays at 60, unscaled.
    EXPECT_EQ(empty->TabWidth(), 60);
    EXPECT_EQ(empty->Width(), Scaled(*base, to, 250));
    // a page control is no tab control of that kind; its sheets' controls are rescaled
    EXPECT_EQ(pages->TabWidth(), 70);
    EXPECT_EQ(pages->Width(), Scaled(*base, to, 250));
    EXPECT_EQ(onSheet->Width(), Scaled(*base, to, 75));
}

TEST(FontMeasures, LimitEditWidthSetsTheTextAreaOfEditsOnly) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    form->SetClientSize(800, 400);
    auto* edit = Make<ui::TEdit>(form.get(), 8, 8, 700, 21);
    auto* memo = Make<ui::TMemo>(form.get(), 8, 40, 700, 100);
    auto* rich = Make<ui::TRichEdit>(form.get(), 8, 150, 700, 100);
    rich->Font()->SetName("Courier New");
    rich->Font()->SetSize(10);
    auto* panel = Make<ui::TPanel>(form.get(), 8, 260, 100, 50);
    // The three kinds of edit are handled through their common base class, so one rule for the
    // text area holds for all of them.
    for (ui::TCustomEdit* e : std::vector<ui::TCustomEdit*>{edit, memo, rich}) {
        for (int chars : {0, 10, 79}) {
            LimitEditWidth(e, chars);
            ui::TCanvas canvas;
            canvas.SetFont(e->Font());
            // The area has room for one letter more than the limit, so a limit of 0 still leaves
            // the width of one "X".
            const int width = canvas.TextWidth(std::string(static_cast<size_t>(chars + 1), 'X'));
            // The text area starts 4 pixels from the left and takes the full client height. Only
            // its width depends on the limit.
            EXPECT_EQ(e->FormatRect(), ui::Rect(4, 0, 4 + width, e->ClientHeight())) << e->ClassName() << " " << chars;
        }
    }
    // 79 characters give room for 80 letters "X" of the edit's font, and not for 81
    EXPECT_EQ(NumCharsFitInWidth(rich->Font(), std::string(100, 'X'), rich->FormatRect().Width()), 80);
    // A control that is no edit, or no control at all, is passed over without an exception, so
    // callers need no check of their own.
    EXPECT_NO_THROW(LimitEditWidth(panel, 10));
    EXPECT_NO_THROW(LimitEditWidth(nullptr, 10));
}
