// Undo and redo of edits, memos and rich edits: the user's typing is taken back and put again,
// the control's text and OnChange follow, text set by code starts afresh, read-only has none.
#include <gtest/gtest.h>

#include <functional>

#include <QClipboard>
#include <QGuiApplication>

#include "platform/ui/Forms.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

namespace {

// Pairs a label for failure messages with a function that makes the control, so one test body can
// run over all three kinds through TCustomEdit.
struct Kind {
    const char* Name;
    std::function<TCustomEdit*(TForm*)> Make;
};

// T has to derive from TCustomEdit for the return to compile. The form owns the control, so the
// pointer is good only as long as the form.
template <typename T>
TCustomEdit* Place(TForm* Form) {
    auto* c = rtl::Create<T>(Form);
    c->SetParent(Form);
    c->SetBounds(0, 0, 300, 80);
    return c;
}

const Kind kinds[] = {{"edit", Place<TEdit>}, {"memo", Place<TMemo>}, {"rich edit", Place<TRichEdit>}};

}  // namespace

TEST(EditUndo, TypingIsTakenBackAndPutAgainWithTheTextAndOnChangeFollowing) {
    for (const Kind& k : kinds) {
        auto form = rtl::CreateUnique<TForm>(nullptr);
        TCustomEdit* edit = k.Make(form.get());
        form->Show();
        edit->SetText("x");
        EXPECT_FALSE(edit->CanUndo()) << k.Name << ": text set by code is not the user's";
        edit->SetFocus();
        // Puts the caret behind the "x", so that typing gives "xabc".
        edit->SetSelStart(1);
        test::TypeText(edit, "abc");
        ASSERT_EQ(edit->Text(), "xabc") << k.Name;
        ASSERT_TRUE(edit->CanUndo()) << k.Name;
        EXPECT_FALSE(edit->CanRedo()) << k.Name;
        int changes = 0;
        // Set only after the typing, so the count comes from undoing alone.
        edit->OnChange = [&](rtl::TObject*) { ++changes; };
        // How many steps the typing makes may differ between the kinds, so it undoes until nothing
        // is left. The guard stops after 10 rounds should CanUndo never turn false.
        for (int guard = 0; edit->CanUndo() && guard < 10; ++guard) edit->Undo();
        EXPECT_EQ(edit->Text(), "x") << k.Name;
        EXPECT_GT(changes, 0) << k.Name;
        EXPECT_TRUE(edit->CanRedo()) << k.Name;
        for (int guard = 0; edit->CanRedo() && guard < 10; ++guard) edit->Redo();
        EXPECT_EQ(edit->Text(), "xabc") << k.Name;
        // read-only: nothing to take back, and asking does nothing
        edit->SetReadOnly(true);
        EXPECT_FALSE(edit->CanUndo()) << k.Name;
        // Called although CanUndo says no: the text must stay as it is.
        edit->Undo();
        EXPECT_EQ(edit->Text(), "xabc") << k.Name;
        edit->SetReadOnly(false);
        edit->SetText("new");
        EXPECT_FALSE(edit->CanUndo()) << k.Name << ": new text, new history";
        EXPECT_FALSE(edit->CanRedo()) << k.Name;
    }
}

TEST(EditUndo, WithoutAWindowThereIsNothingToUndo) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* edit = rtl::Create<TEdit>(form.get());  // never placed on a shown form
    edit->SetText("a");
    edit->SetSelText("b");
    // Taken after both changes by code, since the test is only about Undo leaving the text alone,
    // whatever it is.
    const std::string text = edit->Text();
    EXPECT_FALSE(edit->CanUndo());
    edit->Undo();
    EXPECT_EQ(edit->Text(), text);
}

TEST(EditClipboard, HasTextOnlyWhenTextWasCopied) {
    // The clipboard is shared beyond this test, so it is emptied before the first check and again
    // at the end.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(ClipboardHasText());
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* edit = Place<TEdit>(form.get());
    edit->SetText("copied");
    edit->SelectAll();
    edit->CopyToClipboard();
    EXPECT_TRUE(ClipboardHasText());
    QGuiApplication::clipboard()->clear();
}
