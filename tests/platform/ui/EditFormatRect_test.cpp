// The text area of edits, memos and rich edits: the formatting rectangle's x limits reach the
// widget and follow resizes.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/ui/Forms.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"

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
