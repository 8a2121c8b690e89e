// Copying lines between string lists and the controls that show lines.
#include "foundation/QBFn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "support/Lines.h"

using namespace zelt;

namespace {

using zelt::test::LinesOf;

using Lines = std::vector<std::string>;

// Gives each test an empty memo, list box and combo box on one form, plus a source list of three
// lines. The control pointers are borrowed: the controls are created with the form as their
// argument, and the fixture deletes none of them.
class QuickCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = rtl::CreateUnique<ui::TForm>(nullptr);
        memo = rtl::Create<ui::TMemo>(form.get());
        list = rtl::Create<ui::TListBox>(form.get());
        combo = rtl::Create<ui::TComboBox>(form.get());
        for (auto* c : std::vector<ui::TControl*>{memo, list, combo}) c->SetParent(form.get());
        // The empty line and the curly quotes in UTF-8 make a copy that skips empty lines or
        // garbles characters fail the comparisons.
        source.Add("first line");
        source.Add("");
        source.Add("\xE2\x80\x9Cthird\xE2\x80\x9D");
    }
    std::unique_ptr<ui::TForm> form;
    ui::TMemo* memo = nullptr;
    ui::TListBox* list = nullptr;
    ui::TComboBox* combo = nullptr;
    rtl::TStringList source;
};

// The copies form a chain, each target being the next source, so a line lost at one hop also shows
// at the later ones. The expected lines are read from the source before the first copy.
TEST_F(QuickCopyTest, CopiesBetweenListsAndControls) {
    const Lines want = LinesOf(source);
    rtl::TStringList back;
    back.Add("old");
    EXPECT_TRUE(QuickCopy(&source, memo));
    EXPECT_EQ(LinesOf(*memo->Lines()), want);
    EXPECT_TRUE(QuickCopy(memo, list));
    EXPECT_EQ(LinesOf(*list->Items()), want);
    EXPECT_TRUE(QuickCopy(list, combo));
    EXPECT_EQ(LinesOf(*combo->Items()), want);
    EXPECT_TRUE(QuickCopy(combo, &back));
    EXPECT_EQ(LinesOf(back), want);   // the old line is gone
}

// Adding keeps what the target holds, where QuickCopy replaces it. With one list as both source
// and target, only the lines present at the start may be added; a loop that kept reading the
// growing count would not end.
TEST_F(QuickCopyTest, QuickAddAppends) {
    list->Items()->Add("kept");
    EXPECT_TRUE(QuickAdd(&source, list));
    EXPECT_EQ(LinesOf(*list->Items()),
              (Lines{"kept", "first line", "", "\xE2\x80\x9Cthird\xE2\x80\x9D"}));
    rtl::TStringList self;
    self.Add("a");
    EXPECT_TRUE(QuickAdd(&self, &self));   // onto itself: doubled once
    EXPECT_EQ(LinesOf(self), (Lines{"a", "a"}));
}

// The message carries the class name of the object that does not fit, whether it is the source
// (the plain object) or the target (the form).
TEST_F(QuickCopyTest, OtherObjectsRaiseTheirErrors) {
    rtl::TObject plain;
    try {
        QuickCopy(&plain, memo);
        // FAIL records the failure and returns without throwing, so the handler below sees only
        // errors from the call.
        FAIL() << "no error";
    } catch (const QuickCopyError& e) {
        EXPECT_EQ(e.Message(), "Unsupported object type (TObject) passed into QuickCopy.");
    }
    try {
        QuickAdd(memo, form.get());
        FAIL() << "no error";
    } catch (const QuickAddError& e) {
        EXPECT_EQ(e.Message(), "Unsupported object type (TForm) passed into QuickAdd.");
    }
    // A null source raises the same error type as an unsupported object.
    EXPECT_THROW(QuickCopy(nullptr, memo), QuickCopyError);
    EXPECT_EQ(memo->Lines()->Count(), 0);   // nothing changed
}

// A rich edit on the form with a bold first line.
class QuickCopyRichTest : public QuickCopyTest {
protected:
    void SetUp() override {
        // This must run first, since it creates the form that the rich edit is placed on.
        QuickCopyTest::SetUp();
        rich = rtl::Create<ui::TRichEdit>(form.get());
        rich->SetParent(form.get());
        rich->SetText("Allergies: penicillin\r\nNo other findings\r\n");
        rich->SetSelStart(0);
        // Ten characters cover "Allergies:" with its colon. The style applies to the selection,
        // which is then collapsed.
        rich->SetSelLength(10);
        rich->SelAttributes()->SetStyle(ui::fsBold);
        rich->SetSelLength(0);
    }
    // Reads the style by selecting the same ten characters, so it moves the caret to the start and
    // drops any selection the test had made.
    bool FirstWordBold() {
        rich->SetSelStart(0);
        rich->SetSelLength(10);
        const bool bold = (rich->SelAttributes()->Style() & ui::fsBold) != 0;
        rich->SetSelLength(0);
        return bold;
    }
    ui::TRichEdit* rich = nullptr;
};

// Both settings are tried because code that always put back the same value would pass with one of
// them and fail with the other. The closing line break of the text gives no third line.
TEST_F(QuickCopyRichTest, ARichEditIsReadAsPlainLines) {
    for (bool plainText : {false, true}) {
        rich->SetPlainText(plainText);
        rtl::TStringList to;
        to.Add("old");
        EXPECT_TRUE(QuickCopy(rich, &to));
        EXPECT_EQ(LinesOf(to), (Lines{"Allergies: penicillin", "No other findings"})) << plainText;
        EXPECT_EQ(rich->PlainText(), plainText);  // its own setting is given back
        EXPECT_TRUE(FirstWordBold());
    }
}

TEST_F(QuickCopyRichTest, ARichEditTakesTheLinesAsTextWithTheCaretAtTheEnd) {
    rtl::TStringList from;
    from.Add("{\\rtf1 \\b not markup\\b0}");  // shown as written, not read as rich text
    from.Add("second");
    rich->SetSelStart(2);
    EXPECT_TRUE(QuickCopy(&from, rich));
    EXPECT_EQ(LinesOf(*rich->Lines()), LinesOf(from));
    EXPECT_FALSE(rich->PlainText());
    EXPECT_EQ(rich->SelLength(), 0);
    // Selecting everything measures the text in the control's own positions. The same lines are
    // then copied again, so the length still applies, and the copy has to turn the full selection
    // into a bare caret at the end.
    rich->SelectAll();
    const int length = rich->SelLength();
    QuickCopy(&from, rich);
    EXPECT_EQ(rich->SelStart(), length);
    EXPECT_EQ(rich->SelLength(), 0);
}

TEST_F(QuickCopyRichTest, AddingToARichEditKeepsItsFormatting) {
    rtl::TStringList from;
    from.Add("Plan: follow up");
    EXPECT_TRUE(QuickAdd(&from, rich));
    EXPECT_EQ(LinesOf(*rich->Lines()), (Lines{"Allergies: penicillin", "No other findings", "Plan: follow up"}));
    rich->SelectAll();
    const int length = rich->SelLength();
    // This check also leaves the caret at 0, so a caret beyond the old length afterwards must come
    // from the next addition.
    EXPECT_TRUE(FirstWordBold());
    QuickAdd(&source, rich);
    // Two lines from the setup, one plan line and three source lines make six; index 5 is the
    // last.
    EXPECT_EQ(rich->Lines()->Count(), 6);
    EXPECT_EQ(rich->Lines()->Strings(5), "\xE2\x80\x9Cthird\xE2\x80\x9D");
    EXPECT_GT(rich->SelStart(), length);  // at the new end
    // a rich edit as the source of an addition
    EXPECT_TRUE(QuickAdd(rich, memo));
    EXPECT_EQ(memo->Lines()->Count(), 6);
}

// The lines object is refused as source and as target, by both routines, and the message names the
// routine that was called.
TEST_F(QuickCopyRichTest, ARichEditsLinesInPlaceOfTheControlAreRefused) {
    const struct {
        bool Add;
        bool LinesFirst;
        const char* Want;
    } cases[] = {
        {false, true, "You must pass the TRichEdit object into QuickCopy, NOT it's Lines property."},
        {false, false, "You must pass the TRichEdit object into QuickCopy, NOT it's Lines property."},
        {true, true, "You must pass the TRichEdit object into QuickAdd, NOT it's Lines property."},
        {true, false, "You must pass the TRichEdit object into QuickAdd, NOT it's Lines property."},
    };
    for (const auto& c : cases) {
        rtl::TObject* lines = rich->Lines();
        rtl::TObject* from = c.LinesFirst ? lines : &source;
        rtl::TObject* to = c.LinesFirst ? static_cast<rtl::TObject*>(memo) : lines;
        try {
            if (c.Add) QuickAdd(from, to);
            else QuickCopy(from, to);
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.Want;
        } catch (const QuickCopyError& e) {  // QuickAdd raises the copy's error for this too
            EXPECT_EQ(e.Message(), c.Want);
        }
    }
    EXPECT_EQ(rich->Lines()->Count(), 2);  // nothing changed
    EXPECT_EQ(memo->Lines()->Count(), 0);
}

}  // namespace
