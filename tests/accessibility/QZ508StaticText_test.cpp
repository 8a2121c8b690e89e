// The focusable static text: a tab stop only while the reader's process runs, sized to its text,
// its chain of further labels cut and destroyed as told, outlined as one shape while focused, and
// read by the reader as a "label" whose value is the whole chain.
#include "accessibility/QZ508StaticText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "ReaderFixture.h"
#include "accessibility/QZ508AccessibilityManager.h"
#include "accessibility/QZ508ComponentRegistry.h"
#include "accessibility/QZ508StandardComponents.h"
#include "foundation/QZUtils.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "support/ui/UiTestSupport.h"

using namespace zelt;

namespace {

// Hands out a copy of its list on each call, so a test can start or end the reader's process
// between two steps by changing List.
class TFakeTable : public rtl::IProcessTable {
public:
    std::vector<rtl::TProcessEntry> Processes() const override { return List; }
    std::vector<rtl::TProcessEntry> List;
};

// A form with two edits around a static text, and a process table the test fills.
class StaticTextTest : public ::testing::Test {
protected:
    // The table is installed before any control exists, because a static text consults it when it
    // decides whether to be a tab stop.
    void SetUp() override {
        rtl::SetProcessTable(&table);
        form = rtl::CreateUnique<ui::TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
    }
    // The form is destroyed while the table is still installed. The table is then taken out
    // because it is a member of the fixture and the global pointer would outlive it.
    void TearDown() override {
        form.reset();
        rtl::SetProcessTable(nullptr);
    }
    ui::TEdit* Edit(int Top) {
        auto* edit = rtl::Create<ui::TEdit>(form.get());
        edit->SetParent(form.get());
        edit->SetBounds(10, Top, 100, 20);
        return edit;
    }
    // The parent is set last, once place and caption are known. The tab stop is settled by then,
    // so a test that wants one must call ReaderRuns first.
    TQZ508StaticText* Text(int Top, const std::string& Caption) {
        auto* text = rtl::Create<TQZ508StaticText>(form.get());
        text->SetLeft(10);
        text->SetTop(Top);
        text->SetCaption(Caption);
        text->SetParent(form.get());
        return text;
    }
    // Automatic sizing is turned off before the bounds are set, so the label keeps its width of 60
    // whatever the caption; the outline test measures against that width. The label belongs to no
    // chain until SetNextLabel links it.
    TQZ508ChainedLabel* Chained(int Left, int Top, const std::string& Caption) {
        auto* label = rtl::Create<TQZ508ChainedLabel>(form.get());
        label->SetParent(form.get());
        label->SetAutoSize(false);
        label->SetBounds(Left, Top, 60, 16);
        label->SetCaption(Caption);
        return label;
    }
    // Takes the process name from the code under test, so the entry matches whatever name is
    // looked for there.
    void ReaderRuns() { table.List = {{7, ScreenReaderProcessName(), "", ""}}; }

    TFakeTable table;
    std::unique_ptr<ui::TForm> form;
};

}  // namespace

TEST_F(StaticTextTest, TheTabKeySkipsItUnlessTheReadersProcessRuns) {
    for (bool running : {false, true}) {
        SCOPED_TRACE(running);
        table.List.clear();
        if (running) ReaderRuns();
        // Each pass needs a fresh form, because the static text decides about its tab stop only
        // once.
        form = rtl::CreateUnique<ui::TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
        ui::TEdit* first = Edit(10);
        TQZ508StaticText* text = Text(40, "Allergies: none known");
        ui::TEdit* last = Edit(70);
        EXPECT_EQ(text->TabStop(), running);
        form->Show();
        first->SetFocus();
        ui::test::PressKey(first, ui::VK_TAB);
        // From the first edit, Tab lands on the static text if it is a tab stop and otherwise
        // passes on to the last edit.
        EXPECT_EQ(form->ActiveControl(), running ? static_cast<ui::TWinControl*>(text) : last);
        // a later parent does not decide again
        table.List.clear();
        text->SetParent(nullptr);
        text->SetParent(form.get());
        EXPECT_EQ(text->TabStop(), running);
    }
}

TEST_F(StaticTextTest, ItIsAsLargeAsItsTextPlusTwoAndTakesNoChildren) {
    TQZ508StaticText* text = Text(10, "Short");
    ui::TCanvas canvas;
    // The measuring canvas needs the label's own font, or its widths would not be comparable with
    // the control's.
    canvas.Font()->Assign(text->InnerLabel()->Font());
    const int shortWidth = text->Width();
    EXPECT_EQ(shortWidth, canvas.TextWidth("Short") + 2);
    EXPECT_EQ(text->Height(), canvas.TextHeight("Short") + 2);
    text->SetCaption("A much longer text to be read");
    // The new size is expected straight after the caption changes, with no call to ask for it.
    EXPECT_EQ(text->Width(), canvas.TextWidth("A much longer text to be read") + 2);
    EXPECT_GT(text->Width(), shortWidth);
    EXPECT_EQ(text->InnerLabel()->Align(), ui::alClient);
    EXPECT_FALSE(text->ControlStyle() & ui::csAcceptsControls);
}

TEST_F(StaticTextTest, RenamingRenamesATextThatShowedTheName) {
    auto* text = rtl::Create<TQZ508StaticText>(form.get());
    text->SetCaption("stxtOld");
    text->SetName("stxtOld");
    // The caption still equals the old name, so it follows the new one. Further down "Real text"
    // differs from the name and is left as it is.
    text->SetName("stxtNew");
    EXPECT_EQ(text->Caption(), "stxtNew");
    text->SetCaption("Real text");
    text->SetName("stxtOther");
    EXPECT_EQ(text->Caption(), "Real text");
    // The qualified call reads the base panel's caption, which stays empty although the control's
    // own Caption returns the text.
    EXPECT_EQ(text->ui::TPanel::Caption(), "");
}

TEST_F(StaticTextTest, ReplacingTheNextLabelDestroysTheLabelsCutOff) {
    TQZ508StaticText* text = Text(10, "First line");
    TQZ508ChainedLabel* a = Chained(10, 30, "second");
    TQZ508ChainedLabel* b = Chained(10, 50, "third");
    TQZ508ChainedLabel* c = Chained(10, 70, "fourth");
    text->SetNextLabel(a);
    a->SetNextLabel(b);
    b->SetNextLabel(c);
    // Each label in a chain knows the static text at its head, not just the label before it.
    EXPECT_EQ(c->StaticLabelParent(), text);
    EXPECT_EQ(c->PreviousLabel(), b);
    // The form owns the text and its labels, so its component count shows how many have been
    // destroyed.
    const int before = form->ComponentCount();

    // skipping b: b goes, c follows a
    a->SetNextLabel(c);
    // b was destroyed by the call, so its pointer must not be used from here on.
    EXPECT_EQ(form->ComponentCount(), before - 1);
    EXPECT_EQ(a->NextLabel(), c);
    EXPECT_EQ(c->PreviousLabel(), a);

    // none: every chained label goes
    text->SetNextLabel(nullptr);
    // Three fewer than at the start: b from the step before, and now a and c.
    EXPECT_EQ(form->ComponentCount(), before - 3);
    EXPECT_EQ(text->NextLabel(), nullptr);

    // a label outside a chain cannot start one
    TQZ508ChainedLabel* loose = Chained(10, 30, "loose");
    TQZ508ChainedLabel* other = Chained(10, 50, "other");
    loose->SetNextLabel(other);
    EXPECT_EQ(loose->NextLabel(), nullptr);
}

TEST_F(StaticTextTest, ALabelDestroyedOtherwiseCutsTheChainBeforeIt) {
    TQZ508StaticText* text = Text(10, "First line");
    TQZ508ChainedLabel* a = Chained(10, 30, "second");
    TQZ508ChainedLabel* b = Chained(10, 50, "third");
    text->SetNextLabel(a);
    a->SetNextLabel(b);
    // Deleted directly and not through SetNextLabel, so the label itself has to tell the chain.
    // The labels after it survive, unlike those cut off by replacing a next label.
    delete a;
    EXPECT_EQ(text->NextLabel(), nullptr);
    EXPECT_EQ(b->StaticLabelParent(), nullptr);  // left alone, no longer part of the text
    // the static text going destroys its chain
    TQZ508ChainedLabel* d = Chained(10, 30, "again");
    text->SetNextLabel(d);
    const int before = form->ComponentCount();
    delete text;
    // Two components go, the static text and d. b stays because it left the chain when a was
    // deleted.
    EXPECT_EQ(form->ComponentCount(), before - 2);
}

TEST_F(StaticTextTest, AChainOnTwoLinesIsOutlinedAsOneShapeWhileFocused) {
    // Has to come before the text is made, so that it becomes a tab stop.
    ReaderRuns();
    TQZ508StaticText* text = Text(10, "Allergies");
    // The label starts 10 pixels to the right of the text and directly at its bottom edge, so the
    // two shapes touch without lining up on the left.
    TQZ508ChainedLabel* next = Chained(10 + 10, 10 + text->Height(), "none known");
    text->SetNextLabel(next);
    form->Show();
    text->SetFocus();
    ASSERT_TRUE(text->Focused());
    // Paints a control's outline on a white bitmap of the control's size, so coordinates in the
    // checks are relative to that control. The parameter is generic because the static text and
    // the chained label are different types.
    auto draw = [](auto* Control) {
        auto shot = std::make_unique<ui::TBitmap>();
        shot->SetSize(Control->Width(), Control->Height());
        shot->Canvas()->Brush()->SetColor(ui::clWhite);
        shot->Canvas()->FillRect(ui::Rect(0, 0, Control->Width(), Control->Height()));
        Control->PaintOutline(shot->Canvas());
        return shot;
    };
    // Counts the pixels in row Y that are not white, from FromX up to but not including ToX.
    auto lineAt = [](const ui::TBitmap& Shot, int FromX, int ToX, int Y) {
        int marked = 0;
        for (int x = FromX; x < ToX; ++x) marked += Shot.Pixel(x, Y) != ui::ColorToRGB(ui::clWhite);
        return marked;
    };
    auto head = draw(text);
    const int w = text->Width(), h = text->Height();
    // left, top and right edges; the bottom edge only left of where the next line starts
    EXPECT_GT(lineAt(*head, 0, w, 0), 0);
    EXPECT_GT(lineAt(*head, 0, 10, h - 1), 0);
    // In the text's coordinates the next label covers 10 to 70, and no bottom edge may be drawn
    // there. The range starts at 12 and stops before w - 1 to stay clear of the corner at the left
    // and the text's right edge.
    EXPECT_EQ(lineAt(*head, 12, std::min(w - 1, 10 + next->Width()), h - 1), 0);
    // the next line: no top edge under the line above, but its sides and bottom
    auto tail = draw(next);
    // Seen from the label, the text above ends at w - 10. The first pixel is left out because the
    // label's left edge is drawn there, and the range stops one pixel short at the other end.
    EXPECT_EQ(lineAt(*tail, 1, std::min(next->Width(), w - 10) - 1, 0), 0);
    EXPECT_GT(lineAt(*tail, 0, next->Width(), next->Height() - 1), 0);
    // dotted: not every pixel of an edge is drawn
    EXPECT_LT(lineAt(*tail, 0, next->Width(), next->Height() - 1), next->Width());

    // without the focus the outline is in the background colour: nothing shows on the form
    ui::TEdit* edit = Edit(200);
    edit->SetFocus();
    ASSERT_FALSE(text->Focused());
    auto unfocused = std::make_unique<ui::TBitmap>();
    unfocused->SetSize(w, h);
    // Filled with the text's own colour and not white, since an outline in the background colour
    // would show up on white.
    unfocused->Canvas()->Brush()->SetColor(text->Color());
    unfocused->Canvas()->FillRect(ui::Rect(0, 0, w, h));
    text->PaintOutline(unfocused->Canvas());
    for (int x = 0; x < w; ++x) EXPECT_EQ(unfocused->Pixel(x, 0), ui::ColorToRGB(text->Color()));
}

namespace {
// Built on the router fixture because this test needs the recording plug-in linked, which
// StaticTextTest does not provide.
class StaticTextReaderTest : public zelt::test::RouterTest {};
}  // namespace

TEST_F(StaticTextReaderTest, TheReaderHearsALabelWhoseValueIsTheWholeChain) {
    zelt::test::TFakeReader* fake = nullptr;
    LinkedRouter(fake);
    RegisterStandardComponents();
    // LinkedRouter cleared the log, so this line was recorded by the registration just made.
    EXPECT_THAT(fake->Lines(), ::testing::Contains("RegisterCustomBehavior 2 TQZ508StaticText|StaticText"));
    // A local form is destroyed at the end of the test body, before TearDown takes away the
    // framework state and the plug-in.
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    auto* text = rtl::Create<TQZ508StaticText>(form.get());
    text->SetCaption("Allergies:");
    text->SetParent(form.get());
    auto* next = rtl::Create<TQZ508ChainedLabel>(form.get());
    next->SetParent(form.get());
    next->SetCaption("none known");
    text->SetNextLabel(next);
    rtl::Create<TQZ508AccessibilityManager>(form.get());
    form->Show();
    AccessibilitySystem().GlobalRegistry()->CheckPendingList();
    // Drops what was recorded while the form was shown; the exact match below allows just the one
    // answer to the request.
    fake->ClearLog();
    fake->Request(text->Handle(), DATA_CAPTION | DATA_VALUE | DATA_CONTROL_TYPE);
    // The two captions arrive joined by a blank as one value, with "label" as the control type;
    // entries without data are recorded as <null>.
    EXPECT_THAT(fake->Lines(),
                ::testing::ElementsAre("ComponentData " + std::to_string(text->Handle()) +
                                       " 7  |Allergies: none known|<null>|label|<null>|<null>|<null>"));
}
