// The text area of edits, memos and rich edits: the formatting rectangle's x limits reach the
// widget and follow resizes.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QFontMetrics>
#include <QTextEdit>

#include <cmath>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

namespace {

template <typename T>
T* Place(TForm* Form) {
    auto* c = rtl::Create<T>(Form);
    c->SetParent(Form);
    c->SetBounds(0, 0, 300, 80);
    return c;
}

}  // namespace

TEST(EditFormatRect, IsTheClientAreaUntilSet) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* edit = Place<TEdit>(form.get());
    EXPECT_EQ(edit->FormatRect(), edit->ClientRect());
    edit->SetFormatRect(Rect(4, 0, 120, 10));
    EXPECT_EQ(edit->FormatRect(), Rect(4, 0, 120, edit->ClientHeight())) << "the height is the client's";
    edit->SetFormatRect(Rect(-3, 0, -10, 0));  // nonsense comes to an empty area at the left
    EXPECT_EQ(edit->FormatRect().Left, 0);
    EXPECT_EQ(edit->FormatRect().Right, 0);
}

TEST(EditFormatRect, AnEditsTextMarginsFollowItAndItsWidth) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* edit = Place<TEdit>(form.get());
    edit->SetFormatRect(Rect(4, 0, 104, 0));
    auto* line = static_cast<QLineEdit*>(WidgetOf(edit));
    form->Show();
    EXPECT_EQ(line->textMargins().left(), 4);
    EXPECT_EQ(line->textMargins().right(), 300 - 104);
    edit->SetWidth(200);
    EXPECT_EQ(line->textMargins().right(), 200 - 104);
}

TEST(EditFormatRect, AMemoShowsItsTextOnlyInTheArea) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* memo = Place<TMemo>(form.get());
    form->Show();
    memo->SetFormatRect(Rect(4, 0, 154, 0));
    auto* view = static_cast<QPlainTextEdit*>(WidgetOf(memo));
    EXPECT_EQ(view->viewport()->width(), view->contentsRect().width() - 4 - (300 - 154));
}

TEST(EditFormatRect, ARichEditLaysItsTextOutToTheAreasWidth) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* rich = Place<TRichEdit>(form.get());
    rich->SetFormatRect(Rect(4, 0, 1204, 0));  // wider than the window: the text scrolls
    form->Show();
    Application->ProcessMessages();
    auto* view = qobject_cast<QTextEdit*>(WidgetOf(rich));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->lineWrapMode(), QTextEdit::FixedPixelWidth);
    EXPECT_EQ(view->lineWrapColumnOrWidth(), 1200);
}

// A rich edit asks for the size its laid-out text takes whenever that changes: more lines make it
// taller, a larger font taller still, and a narrower area taller again as lines wrap.
TEST(EditFormatRect, ARichEditAsksForTheSizeItsTextTakes) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* rich = Place<TRichEdit>(form.get());
    rich->SetFormatRect(Rect(4, 0, 204, 0));
    std::vector<TRect> asked;
    rich->OnResizeRequest = [&](rtl::TObject* Sender, const TRect& R) {
        EXPECT_EQ(Sender, rich);
        asked.push_back(R);
    };
    form->Show();
    auto* view = qobject_cast<QTextEdit*>(WidgetOf(rich));
    ASSERT_NE(view, nullptr);
    // a request came after Mark, and the last one names the size the text takes now
    auto askedForIt = [&](size_t Mark) {
        return test::WaitFor([&] {
            const QSizeF size = view->document()->size();
            const TRect now = Rect(0, 0, static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
            return asked.size() > Mark && asked.back() == now;
        });
    };

    size_t mark = asked.size();
    rich->SetText("one\r\ntwo\r\nthree\r\nfour");
    ASSERT_TRUE(askedForIt(mark)) << "no request after new lines";
    const TRect fourLines = asked.back();
    EXPECT_LE(fourLines.Right, 200 + 1) << "laid out within the area";
    EXPECT_GT(fourLines.Bottom, 3 * QFontMetrics(view->font()).height());

    mark = asked.size();
    rich->Font()->SetSize(rich->Font()->Size() * 2);
    ASSERT_TRUE(askedForIt(mark)) << "no request after a larger font";
    EXPECT_GT(asked.back().Bottom, fourLines.Bottom);

    mark = asked.size();
    rich->SetText("one two three four five six");
    ASSERT_TRUE(askedForIt(mark)) << "no request after new text";
    const TRect wide = asked.back();
    mark = asked.size();
    rich->SetFormatRect(Rect(4, 0, 64, 0));
    ASSERT_TRUE(askedForIt(mark)) << "no request after a narrower area";
    EXPECT_LE(asked.back().Right, 60 + 1);
    EXPECT_GT(asked.back().Bottom, wide.Bottom) << "the words wrap in the narrower area";
}
