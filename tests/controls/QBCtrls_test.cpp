// The control library's helpers and its small layout and keyboard controls.
#include "controls/QBCtrls.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "support/ui/UiTestSupport.h"

using namespace zelt;

namespace {

// Checks the helper functions, the shared check images and the small controls of QBCtrls through
// their public calls. Place makes a control owned by the form, sets its bounds and then its
// parent, so the form frees it and the tests keep bare pointers. The helper tests run tables of
// inputs and expected results, while the control tests build a form, change a property or send
// keys and mouse moves, and then read back bounds, focus or click counts. Later steps of a test
// often start from the state that earlier ones left, so their order matters.
template <typename T>
T* Place(ui::TForm* Form, ui::TWinControl* Parent, int L, int T_, int W, int H) {
    auto* c = rtl::Create<T>(Form);
    c->SetBounds(L, T_, W, H);
    c->SetParent(Parent);
    return c;
}

}  // namespace

TEST(QBCtrlsHelpers, IntegerArraysAsCommaLists) {
    // Slot 0 holds the count and the items start at slot 1, so {3, 10, 20, 30} is a list of three.
    const std::array<int, 4> three = {3, 10, 20, 30};
    EXPECT_EQ(QBCtrls::IntArrayToString(three), "10,20,30");
    // The 99 must not appear: the count in slot 0 limits the output, not the size of the array.
    const std::array<int, 2> none = {0, 99};
    EXPECT_EQ(QBCtrls::IntArrayToString(none), "");
    struct Case {
        std::string Text;
        bool AllowNeg;
        int High;
        std::vector<int> Want;  // count first
    };
    // With negatives refused, x, 0 and -5 drop out of the first text and 10 and 20 move up to
    // slots 1 and 2. With negatives allowed only -5 comes back, as a zero is dropped either way.
    // Blanks and a plus sign are accepted, but 9z is dropped whole rather than read as 9.
    const Case cases[] = {
        {"10, x, 0, -5, 20", false, 40, {2, 10, 20}},
        {"10, x, 0, -5, 20", true, 40, {3, 10, -5, 20}},
        {"", false, 40, {0}},
        {" 7 ,+8,9z,", false, 40, {2, 7, 8}},
        {"1,2,3,4,5", false, 3, {3, 1, 2, 3}},  // stops at the highest index
        {"-1,-2", false, 40, {0}},
    };
    for (const auto& c : cases) {
        // Slots 0 to 40, so a High of 40 names the last one.
        std::array<int, 41> values{};
        // The filler makes a slot that was left alone show up as 77 instead of passing for a
        // cleared 0.
        values.fill(77);
        QBCtrls::StringToIntArray(c.Text, values, c.High, c.AllowNeg);
        // Copies the count and as many items as it announces: a count of 2 gives three elements,
        // the shape of Want.
        std::vector<int> got(values.begin(), values.begin() + values[0] + 1);
        EXPECT_EQ(got, c.Want) << c.Text;
        // In the case with High 3 this reads slot 4, so the clearing has to reach past High as
        // well.
        EXPECT_EQ(values[static_cast<size_t>(values[0]) + 1], 0) << "the rest is cleared: " << c.Text;
    }
}

TEST(QBCtrlsHelpers, PiecesOfTheirOwn) {
    // Pieces count from 1, and 0 is taken as the first one. A piece past the end and an empty
    // piece both give an empty string, so a caller cannot tell them apart.
    const std::tuple<std::string, int, std::string> pieces[] = {
        {"A^B", 3, ""}, {"A^B", 0, "A"}, {"A^B", 2, "B"}, {"^B", 1, ""}, {"", 1, ""}};
    for (const auto& [s, n, want] : pieces) EXPECT_EQ(QBCtrls::Piece(s, '^', n), want) << s << " " << n;
    // Setting a piece past the end adds the missing delimiters: piece 4 of A^B first needs an
    // empty piece 3, which gives A^B^^N. Position 0 replaces the first piece, as it does when
    // reading.
    const std::tuple<std::string, int, std::string> sets[] = {
        {"A^B", 4, "A^B^^N"}, {"A^B", 2, "A^N"}, {"A^B^C", 1, "N^B^C"}, {"", 2, "^N"}, {"A", 0, "N"}};
    for (const auto& [s, n, want] : sets) {
        // SetPiece edits its argument in place, so it gets a copy and the table stays as it is for
        // the failure message.
        std::string text = s;
        QBCtrls::SetPiece(text, '^', n, "N");
        EXPECT_EQ(text, want) << s << " " << n;
    }
}

TEST(QBCtrlsHelpers, StringBetweenIgnoresCase) {
    // Both ends belong to the range, as the SMYTHE row shows. SMZ falls outside because Z sorts
    // after the Y of the upper bound, and in the last row the bounds are the ones in small
    // letters.
    const std::tuple<const char*, const char*, const char*, bool> cases[] = {
        {"SMI", "SMITH", "SMYTHE", false},  // SMI sorts before SMITH
        {"smith", "SMITH", "SMYTHE", true},
        {"SMYTHE", "SMITH", "SMYTHE", true},
        {"SMZ", "SMITH", "SMYTHE", false},
        {"Smo", "smith", "smythe", true},
    };
    for (const auto& [s, first, last, want] : cases)
        EXPECT_EQ(QBCtrls::StringBetween(s, first, last), want) << s;
}

TEST(QBCtrlsHelpers, FontWidthIsTruncatedPlusOne) {
    for (int size : {8, 10, 12, 18}) {
        ui::TFont font;
        font.SetName("MS Sans Serif");
        font.SetSize(size);
        ui::TCanvas canvas;
        canvas.SetFont(&font);
        const int letters = canvas.TextWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // The 52 letters are averaged with integer division and then one pixel is added, even when
        // nothing was cut off: total widths of 364 and 390 both give 7 + 1 = 8.
        EXPECT_EQ(QBCtrls::FontWidthPixel(&font), letters / 52 + 1) << size;
        EXPECT_EQ(QBCtrls::FontHeightPixel(&font), canvas.TextHeight("")) << size;
    }
}

TEST(QBCtrlsImages, SixteenImagesInTwoSets) {
    for (bool black : {false, true}) {
        for (int i = 0; i < 16; ++i) {
            ui::TBitmap* image = QBCtrls::GetQBCBBitmap(i, black);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->Width(), 13);
            EXPECT_EQ(image->Height(), 13);
            // The second call must return the same pointer. Callers therefore share one bitmap,
            // and drawing on it would change the picture for the others.
            EXPECT_EQ(QBCtrls::GetQBCBBitmap(i, black), image) << "kept once loaded";
        }
    }
    EXPECT_STREQ(QBCtrls::QBCBBitmapName(1, false), "QBCB_CHECKED");
    EXPECT_STREQ(QBCtrls::QBCBBitmapName(15, false), "QBCB_RADIO_DISABLED_CHECKED");
    EXPECT_STREQ(QBCtrls::QBCBBitmapName(3, true), "BLACK_QBCB_QUESTIONMARK");
    // the black set has no sunken boxes: indexes 0 to 2 are its flat ones
    for (int i = 0; i < 3; ++i) EXPECT_EQ(QBCtrls::GetQBCBBitmap(i, true), QBCtrls::GetQBCBBitmap(i + 9, true)) << i;
    // Valid indexes run from 0 to 15. One step outside at either end raises an error instead of
    // returning null or a neighbouring image.
    EXPECT_THROW(QBCtrls::GetQBCBBitmap(16, false), rtl::ERangeError);
    EXPECT_THROW(QBCtrls::GetQBCBBitmap(-1, true), rtl::ERangeError);
}

TEST(QBCtrlsImages, MarksAndSetsLookTheirPart) {
    // Compares the pictures pixel by pixel, since two separate bitmap objects could still look the
    // same. It stops at the first difference.
    auto differs = [](ui::TBitmap* a, ui::TBitmap* b) {
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 13; ++x)
                if (a->Pixel(x, y) != b->Pixel(x, y)) return true;
        return false;
    };
    EXPECT_TRUE(differs(QBCtrls::GetQBCBBitmap(0, false), QBCtrls::GetQBCBBitmap(1, false)));  // checked
    EXPECT_TRUE(differs(QBCtrls::GetQBCBBitmap(3, false), QBCtrls::GetQBCBBitmap(4, false)));  // blue mark
    EXPECT_TRUE(differs(QBCtrls::GetQBCBBitmap(12, false), QBCtrls::GetQBCBBitmap(13, false)));
    // In a 13 by 13 image the pixel (6, 6) is the exact centre, so for these unmarked boxes it
    // shows the fill colour.
    EXPECT_EQ(QBCtrls::GetQBCBBitmap(0, false)->Pixel(6, 6), ui::clWhite);
    EXPECT_EQ(QBCtrls::GetQBCBBitmap(0, true)->Pixel(6, 6), ui::clBlack);
    EXPECT_EQ(QBCtrls::GetQBCBBitmap(5, false)->Pixel(6, 6), ui::clSilver);  // disabled
}

// --- the proportional panel --------------------------------------------------------------------

namespace {

// A form with two proportional panels: one of 200 by 100 with five controls below it, and one that
// has no width. The constructor lays everything out, and the panels' ratios are already there when
// CreateUnique returns, so they describe this layout.
class TfrmPanels : public ui::TForm {
public:
    TQBAutoPanel* pnlAuto;
    ui::TEdit* edtTop;
    ui::TLabel* lblKeep;
    ui::TGroupBox* grpBox;
    ui::TCheckBox* chkIn;
    ui::TButton* btnAfter;
    TQBAutoPanel* pnlEmpty;
    ui::TButton* btnEmpty;

    explicit TfrmPanels(rtl::TComponent* AOwner) : ui::TForm(AOwner) {
        SetClientSize(600, 400);
        pnlAuto = Place<TQBAutoPanel>(this, this, 0, 0, 200, 100);
        pnlAuto->SetBevelOuter(ui::bvNone);
        edtTop = Place<ui::TEdit>(this, pnlAuto, 10, 10, 100, 20);
        lblKeep = rtl::Create<ui::TLabel>(this);
        // Automatic sizing goes off before the bounds are set, so that the label keeps 50 by 13
        // instead of fitting itself to its caption.
        lblKeep->SetAutoSize(false);
        lblKeep->SetBounds(120, 10, 50, 13);
        lblKeep->SetParent(pnlAuto);
        grpBox = Place<ui::TGroupBox>(this, pnlAuto, 10, 40, 100, 50);
        // The check box sits inside the group box, so its bounds count from the group box's corner
        // and not from the panel's.
        chkIn = Place<ui::TCheckBox>(this, grpBox, 5, 20, 50, 20);
        btnAfter = Place<ui::TButton>(this, pnlAuto, 120, 60, 60, 30);
        // A width of 0 leaves the panel without an area to take proportions of.
        pnlEmpty = Place<TQBAutoPanel>(this, this, 300, 0, 0, 100);
        btnEmpty = Place<ui::TButton>(this, pnlEmpty, 10, 10, 30, 20);
    }
};

}  // namespace

TEST(QBAutoPanel, KeepsItsChildrenInProportionWalkingIntoGroupBoxes) {
    auto form = rtl::CreateUnique<TfrmPanels>(nullptr);
    // Two levels are counted: the edit, the label, the group box, the check box inside it and the
    // button. The label has a ratio too, although only its position follows the panel.
    EXPECT_EQ(form->pnlAuto->RatioCount(), 5);
    // The width doubles and the height triples, so left and width go times 2, top and height times
    // 3: the edit's (10, 10, 100, 20) becomes (20, 30, 200, 60).
    form->pnlAuto->SetBounds(0, 0, 400, 300);
    EXPECT_EQ(form->edtTop->BoundsRect(), ui::Bounds(20, 30, 200, 60));
    EXPECT_EQ(form->lblKeep->BoundsRect(), ui::Bounds(240, 30, 50, 13));  // labels keep their size
    EXPECT_EQ(form->grpBox->BoundsRect(), ui::Bounds(20, 120, 200, 150));
    EXPECT_EQ(form->chkIn->BoundsRect(), ui::Bounds(10, 60, 100, 60));    // by the panel's area too
    EXPECT_EQ(form->btnAfter->BoundsRect(), ui::Bounds(240, 180, 120, 90));
    // Going back must restore the first bounds exactly, which works because the ratios stay those
    // of the load and are not taken again from the enlarged layout.
    form->pnlAuto->SetBounds(0, 0, 200, 100);
    EXPECT_EQ(form->btnAfter->BoundsRect(), ui::Bounds(120, 60, 60, 30));
}

TEST(QBAutoPanel, APanelWithoutAreaAtLoadNeverRearranges) {
    auto form = rtl::CreateUnique<TfrmPanels>(nullptr);
    EXPECT_EQ(form->pnlEmpty->RatioCount(), 0);
    // The panel now has an area, but it holds no ratios to apply, so the button stays where it
    // was.
    form->pnlEmpty->SetBounds(300, 0, 200, 200);
    EXPECT_EQ(form->btnEmpty->BoundsRect(), ui::Bounds(10, 10, 30, 20));
}

TEST(QBAutoPanel, AControlAddedLaterShiftsTheRatiosOfThoseAfterIt) {
    auto form = rtl::CreateUnique<TfrmPanels>(nullptr);
    // Ratios are matched to controls by their place in the walk, not by identity. Five exist, and
    // the new edit becomes the fifth control, so it gets the button's (120, 60, 60, 30) scaled to
    // (240, 180, 120, 90), and the button, now sixth, finds none.
    auto* late = Place<ui::TEdit>(form.get(), form->grpBox, 60, 20, 30, 20);  // walked before btnAfter
    form->pnlAuto->SetBounds(0, 0, 400, 300);
    EXPECT_EQ(form->chkIn->BoundsRect(), ui::Bounds(10, 60, 100, 60));
    EXPECT_EQ(late->BoundsRect(), ui::Bounds(240, 180, 120, 90));           // btnAfter's place
    EXPECT_EQ(form->btnAfter->BoundsRect(), ui::Bounds(120, 60, 60, 30));  // the ratios ran out
}

// --- offset label ------------------------------------------------------------------------------

TEST(QBOffsetLabel, SizesItselfToItsTextAndOffsets) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* label = Place<TQBOffsetLabel>(form.get(), form.get(), 5, 6, 10, 10);
    EXPECT_FALSE(label->Transparent());  // opaque once made
    label->SetCaption("Allergies");
    ui::TCanvas canvas;
    canvas.SetFont(label->Font());
    const int w = canvas.TextWidth("Allergies"), h = canvas.TextHeight("Allergies");
    // The label gives up the 10 by 10 it was placed with but keeps its corner. Both offsets start
    // at 2 and are added once to the size of the text, not on both sides.
    EXPECT_EQ(label->BoundsRect(), ui::Bounds(5, 6, w + 2, h + 2));
    label->SetHorzOffset(5);
    label->SetVertOffset(7);
    EXPECT_EQ(label->BoundsRect(), ui::Bounds(5, 6, w + 5, h + 7));
    // The size is changed on the font object itself, so the label has to notice that change and
    // measure its text again.
    label->Font()->SetSize(14);
    canvas.SetFont(label->Font());
    EXPECT_EQ(label->Width(), canvas.TextWidth("Allergies") + 5);
    label->SetTransparent(true);
    EXPECT_TRUE(label->Transparent());
    EXPECT_FALSE(label->ControlStyle() & ui::csOpaque);
}

TEST(QBOffsetLabel, WrappedTextGrowsDownward) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* label = Place<TQBOffsetLabel>(form.get(), form.get(), 0, 0, 60, 10);
    label->SetCaption("one");
    const int oneLine = label->Height();
    label->SetWordWrap(true);
    // The caption "one" had shrunk the label to its own width, so the 60 pixels for the wrapping
    // are set again before the long text arrives.
    label->SetBounds(0, 0, 60, 10);
    label->SetCaption("several words that do not fit on one line");
    // Taking off the offset of 2 leaves the height of a line. If one line made 15, the text height
    // is 13 and the label must exceed 26, which two wrapped lines with their offset (28) already
    // do.
    EXPECT_GT(label->Height(), 2 * (oneLine - 2));
}

// --- keyboard controls -------------------------------------------------------------------------

TEST(KeyClickPanel, EnterAndSpaceClickItAndOnKeyDownNeverFires) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* panel = Place<TKeyClickPanel>(form.get(), form.get(), 0, 0, 100, 40);
    panel->SetTabStop(true);
    auto* ok = Place<ui::TButton>(form.get(), form.get(), 0, 60, 75, 25);
    // A default button would answer Enter if the panel let the key through, so its click count
    // shows whether the panel kept it.
    ok->SetDefault(true);
    int clicks = 0, okClicks = 0, keyDowns = 0;
    panel->OnClick = [&](rtl::TObject*) { ++clicks; };
    ok->OnClick = [&](rtl::TObject*) { ++okClicks; };
    panel->OnKeyDown = [&](rtl::TObject*, ui::Word&, ui::TShiftState) { ++keyDowns; };
    form->Show();
    panel->SetFocus();
    // Enter and Space make the two clicks. The letter clicks nothing, and it does not reach
    // OnKeyDown either.
    for (ui::Word key : {ui::VK_RETURN, ui::VK_SPACE, ui::Word{'A'}}) ui::test::PressKey(panel, key);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(okClicks, 0);  // Enter worked the panel, not the default button
    EXPECT_EQ(keyDowns, 0);
}

TEST(KeyClickRadioGroup, TakesTabOnlyWhileNothingIsChosen) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* group = Place<TKeyClickRadioGroup>(form.get(), form.get(), 0, 0, 150, 90);
    EXPECT_TRUE(group->TabStop());
    for (const char* s : {"Routine", "Urgent", "Stat"}) group->Items()->Add(s);
    // TabStop follows ItemIndex in both directions: a chosen row takes the group out of the tab
    // order, and -1 puts it back.
    group->SetItemIndex(1);
    EXPECT_FALSE(group->TabStop());
    group->SetItemIndex(-1);
    EXPECT_TRUE(group->TabStop());
}

TEST(KeyClickRadioGroup, EnterOrSpaceChoosesTheFirstButton) {
    for (ui::Word key : {ui::VK_RETURN, ui::VK_SPACE}) {
        // Each key gets a new form, because the first one leaves a button chosen and the group
        // would no longer start empty.
        auto form = rtl::CreateUnique<ui::TForm>(nullptr);
        auto* group = Place<TKeyClickRadioGroup>(form.get(), form.get(), 0, 0, 150, 90);
        for (const char* s : {"Routine", "Urgent", "Stat"}) group->Items()->Add(s);
        int clicks = 0;
        group->OnClick = [&](rtl::TObject*) { ++clicks; };
        form->Show();
        group->SetFocus();
        ui::test::PressKey(group, key);
        EXPECT_EQ(group->ItemIndex(), 0) << key;
        EXPECT_EQ(clicks, 1) << key;
        // The focus moves on to the chosen button, so the group itself can leave the tab order.
        EXPECT_EQ(form->ActiveControl(), group->Controls(0)) << key;
        EXPECT_FALSE(group->TabStop());
    }
}

TEST(QBAlignButton, ChangingTheLookMakesANewWindow) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* button = Place<TQBAlignButton>(form.get(), form.get(), 0, 0, 100, 40);
    EXPECT_EQ(button->Alignment(), ui::taCenter);
    EXPECT_EQ(button->Layout(), ui::tlCenter);
    EXPECT_FALSE(button->WordWrap());
    button->SetAlignment(ui::taLeftJustify);  // no window yet: none is made
    // HandleAllocated has to be asked before Handle, because Handle creates the window when there
    // is none.
    EXPECT_FALSE(button->HandleAllocated());
    ui::HWND first = button->Handle();
    button->SetWordWrap(true);
    EXPECT_TRUE(button->HandleAllocated());
    // The new style shows as a different handle, so a handle kept from before a change of look
    // must not be used afterwards.
    EXPECT_NE(button->Handle(), first);
    ui::HWND second = button->Handle();
    button->SetWordWrap(true);  // no change, no new window
    EXPECT_EQ(button->Handle(), second);
    button->SetLayout(ui::tlTop);
    EXPECT_NE(button->Handle(), second);
}

TEST(QBAlignSpeedButton, ShowsFocusWhileItsKeyboardPanelHasIt) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* panel = Place<TKeyClickPanel>(form.get(), form.get(), 0, 0, 100, 40);
    panel->SetTabStop(true);
    auto* other = Place<ui::TButton>(form.get(), form.get(), 0, 60, 75, 25);
    auto* speed = Place<TQBAlignSpeedButton>(form.get(), panel, 5, 5, 30, 30);
    // The focus frame lies 3 pixels inside the 30 by 30 button on every side: 30 - 2 * 3 = 24.
    EXPECT_EQ(speed->FocusRect(), ui::Bounds(3, 3, 24, 24));
    form->Show();
    other->SetFocus();
    EXPECT_FALSE(speed->ShowsFocus());
    panel->SetFocus();
    EXPECT_TRUE(speed->ShowsFocus());
    // This button sits directly on the form. The keyboard panel still has the focus here, and the
    // button must not show it.
    auto* loose = Place<TQBAlignSpeedButton>(form.get(), form.get(), 120, 5, 30, 30);
    EXPECT_FALSE(loose->ShowsFocus());
}

// --- list view -------------------------------------------------------------------------------------

TEST(QBListView, ColumnsKeepWithinTheirLimitsWhenDraggedOrSet) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    form->SetClientSize(700, 200);
    auto* view = Place<TQBListView>(form.get(), form.get(), 0, 0, 700, 150);
    view->SetViewStyle(ui::vsReport);
    ui::TListColumn* limited = view->Columns()->Add();
    limited->SetWidth(100);
    limited->SetMinWidth(60);
    limited->SetMaxWidth(150);
    ui::TListColumn* open = view->Columns()->Add();  // a maximum of 0: no upper limit
    open->SetWidth(100);
    form->Show();
    const int y = view->HeaderHeight() / 2;
    // drags the right edge (at X) of Column by DX; answers the width halfway through
    auto drag = [&](ui::TListColumn* Column, int X, int DX) {
        ui::test::MouseDown(view, X, y);
        // The move is made in two steps so that the width can be read in mid-drag: the limits must
        // hold while the mouse moves, not just when it is released.
        ui::test::MouseMove(view, X + DX / 2, y, ui::ssLeft);
        const int halfway = Column->Width();
        ui::test::MouseMove(view, X + DX, y, ui::ssLeft);
        ui::test::MouseUp(view, X + DX, y);
        return halfway;
    };
    EXPECT_EQ(drag(limited, 100, 200), 150);  // 200 asked for halfway: the maximum holds
    EXPECT_EQ(limited->Width(), 150);
    // Starts from the 150 that the first drag left: halfway 150 - 70 = 80 is allowed, while the
    // full 150 - 140 = 10 stops at the minimum of 60.
    EXPECT_EQ(drag(limited, 150, -140), 80);
    EXPECT_EQ(limited->Width(), 60);
    // Half of 380 gives 100 + 190 = 290 and the whole gives 480, with no maximum in the way.
    EXPECT_EQ(drag(open, 160, 380), 290);  // the second column's edge, after 60 + 100
    EXPECT_EQ(open->Width(), 480);
    // set by code
    limited->SetWidth(10);
    EXPECT_EQ(limited->Width(), 60);
    limited->SetWidth(1000);
    EXPECT_EQ(limited->Width(), 150);
    open->SetWidth(1000);
    EXPECT_EQ(open->Width(), 1000);
    // Without a minimum a column can be closed completely.
    open->SetWidth(0);
    EXPECT_EQ(open->Width(), 0);
}
