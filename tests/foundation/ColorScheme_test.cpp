// The program's fixed colours under the desktop's colour schemes, and the small helpers for
// controls: scrolling, memo paragraphs, menus, lists and key states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace zelt;

namespace {

// A desktop colour scheme for the time of a test; the scheme is examined anew.
class TScheme {
public:
    // One text colour serves windows, buttons and hints alike. The overrides are global and the
    // destructor clears them all, not just those set here, so two schemes must not overlap: the
    // end of the inner one would also end the outer.
    TScheme(ui::TColor Window, ui::TColor Face, ui::TColor Text, ui::TColor InfoBk, ui::TColor GrayText) {
        ui::SetSysColorOverride(ui::clWindow, Window);
        ui::SetSysColorOverride(ui::clBtnFace, Face);
        for (ui::TColor c : {ui::clWindowText, ui::clBtnText, ui::clInfoText}) ui::SetSysColorOverride(c, Text);
        ui::SetSysColorOverride(ui::clInfoBk, InfoBk);
        ui::SetSysColorOverride(ui::clGrayText, GrayText);
        // Without this the remembered answer about the previous scheme would still be given,
        // whatever colours have just been set.
        uCheckColorScheme = true;
    }
    ~TScheme() {
        ui::ClearSysColorOverrides();
        uCheckColorScheme = true;
    }
};

// The object is built directly in the caller's variable, so no temporary copy runs the destructor
// and clears the overrides early. The result has to be kept in a named variable for as long as the
// scheme is needed.
TScheme NormalScheme() { return {ui::clWhite, ui::clSilver, ui::clBlack, ui::RGB(255, 255, 225), ui::clGray}; }
TScheme BlackScheme() { return {ui::clBlack, ui::clBlack, ui::clWhite, ui::clBlack, ui::clLime}; }
TScheme WhiteScheme() { return {ui::clWhite, ui::clWhite, ui::clBlack, ui::clWhite, ui::clGray}; }

// A control with a black mode of its own.
class TBlackAwarePanel : public ui::TPanel, public IQBBlackColorModeCompatible {
public:
    using ui::TPanel::TPanel;
    // Notes each call with its value, which lets a test tell "never called" (an empty list) from
    // "called with false".
    void SetBlackColorMode(bool Value) override { BlackMode.push_back(Value); }
    std::vector<bool> BlackMode;
};

// Form becomes the owner, Parent the control it sits in; nested controls need the two to differ.
template <typename T>
T* Child(ui::TForm* Form, ui::TWinControl* Parent) {
    auto* c = rtl::Create<T>(Form);
    c->SetParent(Parent);
    return c;
}

}  // namespace

// Fixed and system colours alike come back unchanged, including those that the other two schemes
// replace.
TEST(ColorScheme, TheNormalSchemeKeepsEveryColour) {
    TScheme scheme = NormalScheme();
    EXPECT_TRUE(NormalColorScheme());
    EXPECT_FALSE(BlackColorScheme());
    for (ui::TColor c : {ui::clBlack, ui::clWhite, ui::clCream, ui::clMaroon, ui::clBlue, ui::clGrayText, ui::clRed,
                         ui::clWindow, ui::clBtnFace})
        EXPECT_EQ(Get508CompliantColor(c), c) << ui::ColorToString(c);
}

// Fixed pairs turn over together: black text on white becomes clWindowText on clWindow, which here
// is white on black. System colours such as clWindow come back as they are, since they already
// follow the scheme.
TEST(ColorScheme, TheBlackSchemeMapsFixedColoursToReadableOnes) {
    TScheme scheme = BlackScheme();
    EXPECT_FALSE(NormalColorScheme());
    EXPECT_TRUE(BlackColorScheme());
    const std::pair<ui::TColor, ui::TColor> cases[] = {
        {ui::clBlack, ui::clWindowText}, {ui::clCream, ui::clInfoBk}, {ui::clWhite, ui::clWindow},
        {ui::clBlue, ui::clAqua},        {ui::clMaroon, ui::clGrayText},  // grey text differs from window text
        {ui::clGrayText, ui::clGrayText}, {ui::clRed, ui::clRed},         {ui::clWindow, ui::clWindow},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(Get508CompliantColor(in), want) << ui::ColorToString(in);
}

// Maroon normally becomes clGrayText in a black scheme. Here that is white, the same as the window
// text, so marked text would no longer stand out, and clHighlightText is taken instead.
TEST(ColorScheme, MaroonBecomesHighlightTextWhenGreyTextIsTheWindowText) {
    TScheme scheme(ui::clBlack, ui::clBlack, ui::clWhite, ui::clBlack, ui::clWhite);
    EXPECT_EQ(Get508CompliantColor(ui::clMaroon), ui::clHighlightText);
}

// White is a third state, neither normal nor black, and both questions are answered with false.
// Black, white and cream give way to system colours as in the black scheme, but maroon and blue
// stay, being readable on white, and clGrayText becomes the fixed clGray.
TEST(ColorScheme, TheWhiteSchemeGreysGreyText) {
    TScheme scheme = WhiteScheme();
    EXPECT_FALSE(NormalColorScheme());
    EXPECT_FALSE(BlackColorScheme());
    const std::pair<ui::TColor, ui::TColor> cases[] = {
        {ui::clGrayText, ui::clGray}, {ui::clWhite, ui::clWindow}, {ui::clBlack, ui::clWindowText},
        {ui::clCream, ui::clInfoBk},  {ui::clMaroon, ui::clMaroon}, {ui::clBlue, ui::clBlue},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(Get508CompliantColor(in), want) << ui::ColorToString(in);
}

TEST(ColorScheme, TheSchemeIsExaminedOnce) {
    TScheme scheme = NormalScheme();
    EXPECT_TRUE(NormalColorScheme());
    // Set directly and not through a new TScheme, because its constructor would ask for the scheme
    // to be examined again.
    ui::SetSysColorOverride(ui::clWindow, ui::clBlack);
    ui::SetSysColorOverride(ui::clBtnFace, ui::clBlack);
    EXPECT_TRUE(NormalColorScheme());  // the desktop changed, the answer did not
    uCheckColorScheme = true;
    // Only window and button face have been changed and the text is still black, so the answer for
    // black rests on the backgrounds and not on a light text colour.
    EXPECT_TRUE(BlackColorScheme());
}

// The conversion looks at text and background together. Black alone would become clWindowText, but
// on a cream background it becomes clInfoText, to go with clInfoBk.
TEST(ColorScheme, TheWalkGivesEveryControlTheSchemesColours) {
    TScheme scheme = BlackScheme();
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* panel = Child<ui::TPanel>(form.get(), form.get());
    panel->SetColor(ui::clCream);
    panel->SetParentFont(false);
    panel->Font()->SetColor(ui::clBlack);
    // Text made invisible on purpose has to stay so: both colours end as clInfoBk. Converted
    // without regard to the background, the text would appear.
    auto* hidden = Child<ui::TPanel>(form.get(), panel);  // text the colour of its background stays hidden
    hidden->SetColor(ui::clCream);
    hidden->SetParentFont(false);
    hidden->Font()->SetColor(ui::clCream);
    auto* label = Child<ui::TLabel>(form.get(), form.get());
    // Cuts the link to the form's colour, so that the white set next is the label's own.
    label->SetParentColor(false);
    label->SetColor(ui::clWhite);
    label->SetParentFont(false);
    label->Font()->SetColor(ui::clMaroon);
    auto* bare = Child<ui::TEdit>(form.get(), form.get());
    bare->SetBorderStyle(ui::bsNone);

    UpdateColorsFor508Compliance(form.get());

    EXPECT_EQ(panel->Color(), ui::clInfoBk);
    EXPECT_EQ(panel->Font()->Color(), ui::clInfoText);
    EXPECT_EQ(hidden->Color(), ui::clInfoBk);
    EXPECT_EQ(hidden->Font()->Color(), ui::clInfoBk);
    EXPECT_EQ(label->Color(), ui::clWindow);
    EXPECT_EQ(label->Font()->Color(), ui::clGrayText);
    EXPECT_EQ(bare->Color(), ui::clWindow);  // borderless edits change only for input forms

    // The second argument marks an input form. The walk runs here over controls that it has
    // already converted, and the borderless edit, passed over before, now gets its special colour.
    UpdateColorsFor508Compliance(form.get(), true);
    EXPECT_EQ(bare->Color(), uBorderlessWindowColorWhenBlack);
}

// A control with its own black mode is switched and its children are left to it, so neither the
// inner panel nor the inner glyph is touched. The walk then goes on beside it: sibling and button
// are still reached.
TEST(ColorScheme, ControlsWithABlackModeAreSwitchedAndLookAfterTheirChildren) {
    TScheme scheme = BlackScheme();
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* outer = Child<TBlackAwarePanel>(form.get(), form.get());
    auto* inner = Child<TBlackAwarePanel>(form.get(), outer);
    auto* innerGlyph = Child<ui::TBitBtn>(form.get(), outer);
    auto* sibling = Child<TBlackAwarePanel>(form.get(), form.get());
    auto* button = Child<ui::TBitBtn>(form.get(), form.get());
    // One black and one red pixel: the first is to be recoloured, the second shows that the other
    // colours of a picture are kept.
    for (ui::TBitBtn* b : {innerGlyph, button}) {
        b->Glyph()->SetSize(2, 1);
        b->Glyph()->SetPixel(0, 0, ui::clBlack);
        b->Glyph()->SetPixel(1, 0, ui::clRed);
    }

    UpdateColorsFor508Compliance(form.get());

    EXPECT_EQ(outer->BlackMode, std::vector<bool>{true});
    EXPECT_TRUE(inner->BlackMode.empty());      // below a control that draws its own
    EXPECT_EQ(sibling->BlackMode, std::vector<bool>{true});
    EXPECT_EQ(innerGlyph->Glyph()->Pixel(0, 0), ui::clBlack);
    // A bitmap holds real colour values and not system colour numbers, so clWindowText has to be
    // resolved first; in this scheme it is white.
    EXPECT_EQ(button->Glyph()->Pixel(0, 0), ui::ColorToRGB(ui::clWindowText));
    EXPECT_EQ(button->Glyph()->Pixel(1, 0), ui::clRed);
}

// Even with the argument for input forms the walk leaves at once. SetBlackColorMode is not called
// with false either, so a control must not count on being told about a normal scheme.
TEST(ColorScheme, TheWalkDoesNothingInTheNormalScheme) {
    TScheme scheme = NormalScheme();
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* panel = Child<TBlackAwarePanel>(form.get(), form.get());
    panel->SetColor(ui::clCream);
    UpdateColorsFor508Compliance(form.get(), true);
    EXPECT_EQ(panel->Color(), ui::clCream);
    EXPECT_TRUE(panel->BlackMode.empty());
}

TEST(ColorScheme, ReadOnlyLook) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* edit = Child<ui::TEdit>(form.get(), form.get());
    {
        // The inner scope ends this scheme before the black one begins; its destructor clears the
        // overrides.
        TScheme scheme = NormalScheme();
        UpdateReadOnlyColorScheme(edit, true);
        EXPECT_EQ(edit->Color(), ui::clCream);
        EXPECT_EQ(edit->Font()->Color(), ui::clInfoText);
        UpdateReadOnlyColorScheme(edit, false);
        EXPECT_EQ(edit->Color(), ui::clWindow);
        EXPECT_EQ(edit->Font()->Color(), ui::clWindowText);
    }
    TScheme scheme = BlackScheme();
    UpdateReadOnlyColorScheme(edit, true);
    // The read-only cream is passed through the scheme as well: fixed clCream in the normal
    // scheme, clInfoBk in the black one.
    EXPECT_EQ(edit->Color(), ui::clInfoBk);
}

// --- control helpers ---------------------------------------------------------------------------

namespace {

// A scroll box holding a panel that holds an edit, with both inner controls recording the WM_MOVE
// messages they get. That makes visible whom ScrollControl tells, in what order and with which
// position.
class ScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = rtl::CreateUnique<ui::TForm>(nullptr);
        box = Child<ui::TScrollBox>(form.get(), form.get());
        box->SetBorderStyle(ui::bsNone);
        box->SetAutoScroll(false);  // the range set here stays
        box->SetBounds(0, 0, 100, 0);  // no page: every position up to the range can be reached
        box->VertScrollBar()->SetRange(100);
        inner = Child<ui::TPanel>(form.get(), box);
        inner->SetBounds(0, 0, 50, 50);
        deeper = Child<ui::TEdit>(form.get(), inner);
        // WM_MOVE packs x into the low and y into the high 16 bits. Both are signed, since a
        // control scrolled out at the top has a negative y: -50 travels as 0xFFCE, or 65486, and
        // becomes -50 again through int16_t.
        for (ui::TWinControl* c : {static_cast<ui::TWinControl*>(inner), static_cast<ui::TWinControl*>(deeper)})
            c->SetMessageHandler(ui::WM_MOVE, [this, c](ui::TMessage& m) {
                moves.push_back({c, static_cast<int>(static_cast<int16_t>(m.LParam & 0xFFFF)),
                                 static_cast<int>(static_cast<int16_t>((m.LParam >> 16) & 0xFFFF))});
            });
    }
    struct TMove {
        ui::TWinControl* Control;
        int X, Y;
    };
    std::unique_ptr<ui::TForm> form;
    ui::TScrollBox* box = nullptr;
    ui::TPanel* inner = nullptr;
    ui::TEdit* deeper = nullptr;
    std::vector<TMove> moves;
};

}  // namespace

// The amount is cut to what is left in that direction. At 80 with a range of 100, down by 50 moves
// 20 and ends at 100; at 30, down by 10 is free to go to 40.
TEST_F(ScrollTest, ScrollsNoFurtherThanTheContent) {
    struct Case {
        int Position;
        bool Up;
        int Amount;
        int Want;
    };
    const Case cases[] = {
        {20, true, 50, 0},    // up by 50 at 20: by 20
        {80, false, 50, 100}, // down by 50 with range 100 at 80: by 20
        {30, false, 10, 40},
        {30, true, 10, 20},
    };
    for (const auto& c : cases) {
        box->VertScrollBar()->SetPosition(c.Position);
        // If the bar had not taken the starting position, the result below would say nothing about
        // the scrolling.
        ASSERT_EQ(box->VertScrollBar()->Position(), c.Position);
        moves.clear();
        ScrollControl(box, c.Up, c.Amount);
        EXPECT_EQ(box->VertScrollBar()->Position(), c.Want) << c.Position << (c.Up ? " up " : " down ") << c.Amount;
        ASSERT_EQ(moves.size(), 2u);  // every windowed control inside is told
        EXPECT_EQ(moves[0].Control, inner);
        // The message carries the panel's place after scrolling. The edit does not move within the
        // panel, but it is told too, after its parent.
        EXPECT_EQ(moves[0].Y, inner->Top());
        EXPECT_EQ(moves[1].Control, deeper);
    }
}

// The list is not cleared after the bar is set from 0 to 100, so it also shows that changing the
// position alone sends nothing; the messages come from ScrollControl, and it leaves them out when
// there is no way left to go.
TEST_F(ScrollTest, AtTheLimitNothingIsSent) {
    box->VertScrollBar()->SetPosition(0);
    ScrollControl(box, true, 50);
    box->VertScrollBar()->SetPosition(100);
    ScrollControl(box, false, 50);
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(box->VertScrollBar()->Position(), 100);
}

// Joining starts at the caret's line and takes in the following lines until one is empty or begins
// with a blank or tab. One blank is put between two parts unless the first already ends in one. A
// line that starts with a letter outside ASCII counts as ordinary text.
TEST(MemoParagraph, JoinsTheParagraphAtTheCaret) {
    struct Case {
        std::vector<std::string> Lines;
        ui::TPoint Caret;
        std::vector<std::string> Want;
    };
    const Case cases[] = {
        {{"one", "two", "", "three"}, {0, 0}, {"one two", "", "three"}},
        {{"one", "two", "three"}, {0, 0}, {"one two three"}},
        {{"one ", "two"}, {0, 0}, {"one two"}},                  // no second blank
        {{"one", " two"}, {0, 0}, {"one", " two"}},              // a blank begins a new paragraph
        {{"one", "\ttwo"}, {0, 0}, {"one", "\ttwo"}},            // so does a tab
        {{"first", "one", "two"}, {0, 1}, {"first", "one two"}}, // from the caret's line on
        {{"one", "two"}, {0, 1}, {"one", "two"}},                // the last line: nothing to join
        {{"x", "\xC3\xA4rzt", "y"}, {0, 0}, {"x \xC3\xA4rzt y"}},
    };
    for (const auto& c : cases) {
        auto form = rtl::CreateUnique<ui::TForm>(nullptr);
        auto* memo = Child<ui::TMemo>(form.get(), form.get());
        for (const auto& l : c.Lines) memo->Lines()->Add(l);
        memo->SetCaretPos(c.Caret);
        ReformatMemoParagraph(memo);
        std::vector<std::string> got;
        for (int k = 0; k < memo->Lines()->Count(); ++k) got.push_back(memo->Lines()->Strings(k));
        EXPECT_EQ(got, c.Want) << c.Lines.front() << " / line " << c.Caret.Y;
    }
}

// The caret stands in the middle of a line, yet the line is kept whole and the next one joined to
// it. Four lines become three, with the empty line still separating the last paragraph.
TEST(MemoParagraph, TheTextBeforeTheCaretStays) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* memo = Child<ui::TMemo>(form.get(), form.get());
    for (const char* l : {"Plan: continue", "current dose", "", "Follow up"}) memo->Lines()->Add(l);
    memo->SetCaretPos({6, 0});
    ReformatMemoParagraph(memo);
    ASSERT_EQ(memo->Lines()->Count(), 3);
    EXPECT_EQ(memo->Lines()->Strings(0), "Plan: continue current dose");
    EXPECT_EQ(memo->Lines()->Strings(2), "Follow up");
}

TEST(MenuHelpers, HideAllButTheItemsNamed) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* parent = rtl::Create<ui::TMenuItem>(form.get());
    std::vector<ui::TMenuItem*> items;
    for (int i = 0; i < 4; ++i) {
        items.push_back(rtl::Create<ui::TMenuItem>(form.get()));
        parent->Add(items.back());
    }
    // An item that is both named and already hidden shows that the function hides the others but
    // does not make the named ones visible.
    items[3]->SetVisible(false);
    menuHideAllBut(parent, {items[1], items[3]});
    EXPECT_FALSE(items[0]->Visible());
    EXPECT_TRUE(items[1]->Visible());
    EXPECT_FALSE(items[2]->Visible());
    EXPECT_FALSE(items[3]->Visible());  // named items are left as they are
    EXPECT_TRUE(parent->Visible());
}

// The menu's popup component is given just when the sender is the menu itself. For another sender,
// or without a menu, the answer falls back to the screen's active control.
TEST(MenuHelpers, PopupComponentIsTheControlTheMenuWasOpenedOn) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* list = Child<ui::TListBox>(form.get(), form.get());
    auto* menu = rtl::Create<ui::TPopupMenu>(form.get());
    menu->SetPopupComponent(list);
    EXPECT_EQ(PopupComponent(menu, menu), list);
    auto* item = rtl::Create<ui::TMenuItem>(form.get());
    EXPECT_EQ(PopupComponent(item, menu), ui::Screen->ActiveControl());  // an item, not the menu
    EXPECT_EQ(PopupComponent(menu, nullptr), ui::Screen->ActiveControl());
}

TEST(ListHelpers, ResetSelectedDeselectsEveryItem) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* list = Child<ui::TListBox>(form.get(), form.get());
    // Several items can be selected together only in this mode, so it is set first; items 0 and 2
    // leave a gap, which a reset of the first or last item alone would not cover.
    list->SetMultiSelect(true);
    for (const char* s : {"a", "b", "c"}) list->Items()->Add(s);
    list->SetSelected(0, true);
    list->SetSelected(2, true);
    ResetSelectedForList(list);
    EXPECT_EQ(list->SelCount(), 0);
}

// Tab and Shift+Tab exclude each other, and Ctrl rules out both, as Ctrl+Tab is not a move to the
// next control. Enter counts with Shift held as well.
TEST(KeyHelpers, TabShiftTabAndEnterFromTheKeysHeld) {
    struct Case {
        std::vector<int> Down;
        bool Tab, ShiftTab, Enter;
    };
    const Case cases[] = {
        {{}, false, false, false},
        {{ui::VK_TAB}, true, false, false},
        {{ui::VK_TAB, ui::VK_SHIFT}, false, true, false},
        {{ui::VK_TAB, ui::VK_CONTROL}, false, false, false},
        {{ui::VK_TAB, ui::VK_SHIFT, ui::VK_CONTROL}, false, false, false},
        {{ui::VK_RETURN}, false, false, true},
        {{ui::VK_RETURN, ui::VK_SHIFT}, false, false, true},
    };
    for (const auto& c : cases) {
        // Key states are shared and would add up from case to case; the reset after the loop does
        // the same for later tests.
        ui::ResetKeyStates();
        for (int k : c.Down) ui::SetKeyState(k, true);
        EXPECT_EQ(TabIsPressed(), c.Tab) << c.Down.size();
        EXPECT_EQ(ShiftTabIsPressed(), c.ShiftTab) << c.Down.size();
        EXPECT_EQ(EnterIsPressed(), c.Enter) << c.Down.size();
    }
    ui::ResetKeyStates();
}

// The window is told through WM_SETREDRAW, with 0 to stop drawing and 1 to resume. Each call sends
// one message, so a suspend has to be followed by an activate or the list stays undrawn.
TEST(RedrawHelpers, DrawingIsTurnedOffAndOnByMessage) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* list = Child<ui::TListBox>(form.get(), form.get());
    std::vector<ui::WPARAM> seen;
    list->SetMessageHandler(ui::WM_SETREDRAW, [&](ui::TMessage& m) { seen.push_back(m.WParam); });
    RedrawSuspend(list->Handle());
    RedrawActivate(list->Handle());
    EXPECT_EQ(seen, (std::vector<ui::WPARAM>{0, 1}));
    EXPECT_NO_THROW(RedrawActivate(0));  // no window: nothing
}
