// Button captions placed as the button asks: left, right or centred, top, middle or bottom, and
// wrapped onto more lines; found from where the caption's ink lands in the drawn button.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "platform/ui/Forms.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StdCtrls.h"

using namespace ui;

namespace {

// Shows one button on a form, renders its widget to an image and compares the box round the dark
// pixels with fractions of the button's size. Placement is held in plain fields that the
// overridden virtual methods return, so a test sets the fields after the form is shown and before
// it asks for the ink. The grab paints the button anew, which is when the new values count. The
// button is owned by the fixture's form and its pointer is good as long as the fixture.
class TPlacedButton : public TButton {
public:
    using TButton::TButton;
    TAlignment Alignment = taCenter;
    TTextLayout Layout = tlCenter;
    bool Wrap = false;
    TAlignment CaptionAlignment() const override { return Alignment; }
    TTextLayout CaptionLayout() const override { return Layout; }
    bool CaptionWordWrap() const override { return Wrap; }
};

// The box round the dark pixels inside the bevel, or an empty rect when there are none.
QRect InkBox(TControl* Control) {
    QImage image = WidgetOf(Control)->grab().toImage();
    // A default QRect is null, and uniting it with a pixel's rect gives that pixel alone, so the
    // first dark pixel needs no case of its own.
    QRect box;
    // For a 200 by 80 button this scans x from 5 to 194 and y from 5 to 74; an image under 11
    // pixels in either direction yields the empty rect.
    for (int y = 5; y < image.height() - 5; ++y)
        for (int x = 5; x < image.width() - 5; ++x)
            if (qGray(image.pixel(x, y)) < 100) box |= QRect(x, y, 1, 1);
    return box;
}

struct TButtonFixture {
    std::unique_ptr<TForm> Form = rtl::CreateUnique<TForm>(nullptr);
    TPlacedButton* Button = nullptr;
    TButtonFixture(int Width, int Height, const char* Caption) {
        Form->SetClientSize(300, 200);
        Button = rtl::Create<TPlacedButton>(Form.get());
        Button->SetParent(Form.get());
        Button->SetBounds(10, 10, Width, Height);
        Button->SetCaption(Caption);
        Form->Show();
    }
};

}  // namespace

TEST(ButtonCaption, SitsWhereAlignmentAndLayoutPutIt) {
    struct Case {
        TAlignment Alignment;
        TTextLayout Layout;
    };
    const Case cases[] = {
        {taLeftJustify, tlCenter}, {taRightJustify, tlCenter}, {taCenter, tlTop},
        {taCenter, tlBottom},      {taLeftJustify, tlTop},     {taCenter, tlCenter},
    };
    for (const auto& c : cases) {
        TButtonFixture f(200, 80, "OK");
        f.Button->Alignment = c.Alignment;
        f.Button->Layout = c.Layout;
        QRect ink = InkBox(f.Button);
        ASSERT_FALSE(ink.isEmpty()) << "no caption drawn";
        const int w = f.Button->Width(), h = f.Button->Height();
        const QPoint middle = ink.center();
        // With w = 200 the ink must end before 66, start after 133, or have its middle within 25
        // of 100. The two axes are judged apart, so a left and top caption has to pass both.
        switch (c.Alignment) {
            case taLeftJustify: EXPECT_LT(ink.right(), w / 3) << c.Alignment; break;
            case taRightJustify: EXPECT_GT(ink.left(), 2 * w / 3) << c.Alignment; break;
            default: EXPECT_NEAR(middle.x(), w / 2, w / 8) << c.Alignment; break;
        }
        // With h = 80 the limits are 26 and 53, and 40 give or take 13 for the middle.
        switch (c.Layout) {
            case tlTop: EXPECT_LT(ink.bottom(), h / 3) << c.Layout; break;
            case tlBottom: EXPECT_GT(ink.top(), 2 * h / 3) << c.Layout; break;
            default: EXPECT_NEAR(middle.y(), h / 2, h / 6) << c.Layout; break;
        }
    }
}

TEST(ButtonCaption, WordWrapBreaksALongCaptionOntoMoreLines) {
    TButtonFixture oneLine(70, 90, "Sign selected orders");
    TButtonFixture wrapped(70, 90, "Sign selected orders");
    wrapped.Button->Wrap = true;
    wrapped.Button->Alignment = taLeftJustify;  // drawn by the layer, like the one-line one below
    oneLine.Button->Alignment = taLeftJustify;
    QRect single = InkBox(oneLine.Button);
    QRect several = InkBox(wrapped.Button);
    // An empty rect has height 0, which any wrapped ink would beat, so the comparison below means
    // something only when both captions were drawn.
    ASSERT_FALSE(single.isEmpty());
    ASSERT_FALSE(several.isEmpty());
    EXPECT_GT(several.height(), 2 * single.height());
}
