// The library's check box: the toggle order, groups, associates, image indexes, images and
// layout.
#include "controls/QBCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "support/ui/UiTestSupport.h"

using namespace zelt;
using ui::cbChecked, ui::cbGrayed, ui::cbUnchecked;

namespace {

// The helpers pass the form to each control they create and return plain pointers, so a box or
// panel must not be used once the fixture is gone.
struct TCheckBoxFixture {
    std::unique_ptr<ui::TForm> Form = rtl::CreateUnique<ui::TForm>(nullptr);
    TCheckBoxFixture() { Form->SetClientSize(400, 300); }
    // The group index goes in after the parent because a group is made of boxes under one parent.
    // Group 0, the default, puts the box in no group.
    TQBCheckBox* Box(ui::TWinControl* Parent, int Group = 0, const std::string& Caption = "Box") {
        auto* box = rtl::Create<TQBCheckBox>(Form.get());
        box->SetParent(Parent);
        box->SetCaption(Caption);
        box->SetGroupIndex(Group);
        return box;
    }
    ui::TPanel* Panel(ui::TWinControl* Parent) {
        auto* panel = rtl::Create<ui::TPanel>(Form.get());
        panel->SetParent(Parent);
        return panel;
    }
};

}  // namespace

// With GrayedToChecked the cycle is unchecked, grayed, checked, unchecked; without it, unchecked,
// checked, grayed, unchecked. Without AllowGrayed the grayed step drops out, so {true, false,
// cbUnchecked} gives checked.
TEST(QBCheckBox, ToggleFollowsGrayedToChecked) {
    struct Case {
        bool GrayedToChecked, AllowGrayed;
        ui::TCheckBoxState From, Want;
    };
    const Case cases[] = {
        {true, true, cbUnchecked, cbGrayed},   {true, true, cbGrayed, cbChecked},
        {true, true, cbChecked, cbUnchecked},  {true, false, cbUnchecked, cbChecked},
        {false, true, cbUnchecked, cbChecked}, {false, true, cbChecked, cbGrayed},
        {false, true, cbGrayed, cbUnchecked},  {false, false, cbChecked, cbUnchecked},
    };
    // A new box for every case keeps the check of the default below meaningful, since the case
    // before may have switched GrayedToChecked off.
    for (const auto& c : cases) {
        TCheckBoxFixture f;
        TQBCheckBox* box = f.Box(f.Form.get());
        EXPECT_TRUE(box->GrayedToChecked());  // the default
        box->SetGrayedToChecked(c.GrayedToChecked);
        box->SetAllowGrayed(c.AllowGrayed);
        box->SetState(c.From);
        box->Toggle();
        EXPECT_EQ(box->State(), c.Want)
            << "grayed to checked " << c.GrayedToChecked << " allow grayed " << c.AllowGrayed
            << " from " << c.From;
    }
}

TEST(QBCheckBox, AClickOnTheWindowToggles) {
    TCheckBoxFixture f;
    TQBCheckBox* box = f.Box(f.Form.get());
    box->SetAllowGrayed(true);
    f.Form->Show();
    ui::test::ClickMouse(box);
    EXPECT_EQ(box->State(), cbGrayed);
    ui::test::ClickMouse(box);
    EXPECT_EQ(box->State(), cbChecked);
    EXPECT_EQ(box->Perform(ui::BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(box->Perform(ui::BM_GETSTATE, 0, 0), 0);
    box->Perform(ui::BM_SETCHECK, ui::cbGrayed, 0);
    EXPECT_EQ(box->State(), cbGrayed);
    // A grayed box answers 0 here, where a standard Windows button would answer 2
    // (BST_INDETERMINATE). Code that must recognise grayed has to read State() instead.
    EXPECT_EQ(box->Perform(ui::BM_GETCHECK, 0, 0), 0);
}

TEST(QBCheckBox, TheSetCheckMessageRunsTheGroupRule) {
    TCheckBoxFixture f;
    TQBCheckBox* a = f.Box(f.Form.get(), 3);
    TQBCheckBox* b = f.Box(f.Form.get(), 3);
    a->SetChecked(true);
    // a was checked through the property and b is checked by message. a must still give way, so
    // the message needs the same group handling as SetChecked.
    b->Perform(ui::BM_SETCHECK, ui::cbChecked, 0);
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
}

TEST(QBCheckBox, AGroupKeepsAtMostOneChecked) {
    for (bool allowAllUnchecked : {false, true}) {
        TCheckBoxFixture f;
        TQBCheckBox* a = f.Box(f.Form.get(), 1);
        TQBCheckBox* b = f.Box(f.Form.get(), 1);
        TQBCheckBox* c = f.Box(f.Form.get(), 1);
        c->SetAllowAllUnchecked(allowAllUnchecked);  // copied to the whole group
        EXPECT_EQ(a->AllowAllUnchecked(), allowAllUnchecked);
        a->SetChecked(true);
        b->SetChecked(true);
        EXPECT_FALSE(a->Checked());
        EXPECT_TRUE(b->Checked());
        c->SetChecked(true);
        EXPECT_FALSE(b->Checked());
        // Unchecking the one checked member puts the flag to work: with false the box refuses and
        // stays checked, with true the group ends up with none checked.
        c->SetChecked(false);
        EXPECT_EQ(c->Checked(), !allowAllUnchecked) << "allow all unchecked " << allowAllUnchecked;
        EXPECT_FALSE(a->Checked() || b->Checked());
    }
}

// A group is one parent plus one non-zero index. a and b share index 1 under different panels, a
// and other share a panel but not an index, and none1 and none2 share both yet stay independent
// because their index is 0.
TEST(QBCheckBox, GroupsStayWithinTheirParentAndIndex) {
    TCheckBoxFixture f;
    ui::TPanel* left = f.Panel(f.Form.get());
    ui::TPanel* right = f.Panel(f.Form.get());
    TQBCheckBox* a = f.Box(left, 1);
    TQBCheckBox* b = f.Box(right, 1);
    TQBCheckBox* other = f.Box(left, 2);
    TQBCheckBox* none1 = f.Box(left, 0);
    TQBCheckBox* none2 = f.Box(left, 0);
    a->SetAllowAllUnchecked(false);
    EXPECT_TRUE(b->AllowAllUnchecked());  // another parent
    EXPECT_TRUE(other->AllowAllUnchecked());
    // All five are checked before any is looked at. Checking and looking in a single loop would
    // miss a later box clearing an earlier one.
    for (TQBCheckBox* box : {a, b, other, none1, none2}) box->SetChecked(true);
    for (TQBCheckBox* box : {a, b, other, none1, none2}) EXPECT_TRUE(box->Checked());
}

// Windowed controls directly on the associate follow the box, and what lies inside them follows
// too, labels included. The associate itself and a label placed straight on it are left alone.
TEST(QBCheckBox, TheAssociatesControlsFollowTheBox) {
    TCheckBoxFixture f;
    ui::TPanel* associate = f.Panel(f.Form.get());
    auto* edit = rtl::Create<ui::TEdit>(f.Form.get());
    edit->SetParent(associate);
    ui::TPanel* inner = f.Panel(associate);
    auto* innerLabel = rtl::Create<ui::TLabel>(f.Form.get());
    innerLabel->SetParent(inner);
    auto* directLabel = rtl::Create<ui::TLabel>(f.Form.get());
    directLabel->SetParent(associate);
    TQBCheckBox* box = f.Box(f.Form.get());
    box->SetChecked(true);
    box->SetAssociate(associate);
    EXPECT_TRUE(edit->Enabled());
    box->SetChecked(false);
    EXPECT_FALSE(edit->Enabled());
    EXPECT_FALSE(inner->Enabled());
    EXPECT_FALSE(innerLabel->Enabled());
    EXPECT_TRUE(directLabel->Enabled());  // not windowed, directly on the associate
    EXPECT_TRUE(associate->Enabled());
    box->SetChecked(true);
    EXPECT_TRUE(edit->Enabled());
    EXPECT_TRUE(innerLabel->Enabled());
    // Freeing the associate must clear the box's pointer to it; otherwise the uncheck that follows
    // would reach into a destroyed panel.
    ui::FreeComponent(associate);
    EXPECT_EQ(box->Associate(), nullptr);
    box->SetChecked(false);  // no associate left to touch
}

TEST(QBCheckBox, ImageIndexStrings) {
    // Set goes in and Want reads back. A position without a usable number is held as -1 and
    // written as nothing, with its comma kept; when all six are unset the whole string is empty.
    struct Case {
        const char* Set;
        const char* Want;
        int CheckedEnabled, GrayedEnabled, UncheckedDisabled;
    };
    const Case cases[] = {
        {"", "", -1, -1, -1},
        {",,,,,", "", -1, -1, -1},
        {"1,2,3,4,5,6", "1,2,3,4,5,6", 1, 2, 6},
        {"0,,2", "0,,2,,,", 0, -1, -1},
        {"x,3", ",3,,,,", -1, 3, -1},            // not a number
        {"1,2,3,4,5,6,7,8", "1,2,3,4,5,6", 1, 2, 6},  // beyond the sixth
        {" 4 ,-1", "4,,,,,", 4, -1, -1},
    };
    for (const auto& c : cases) {
        TCheckBoxFixture f;
        TQBCheckBox* box = f.Box(f.Form.get());
        // Filling all six positions with 9 first shows that a new string replaces the whole set:
        // after "0,,2" the blank second position must read -1, not a leftover 9.
        box->SetImageIndexes("9,9,9,9,9,9");
        box->SetImageIndexes(c.Set);
        EXPECT_EQ(box->ImageIndexes(), c.Want) << c.Set;
        EXPECT_EQ(box->CustomImages()->CheckedEnabledIndex(), c.CheckedEnabled) << c.Set;
        EXPECT_EQ(box->CustomImages()->GrayedEnabledIndex(), c.GrayedEnabled) << c.Set;
        EXPECT_EQ(box->CustomImages()->UncheckedDisabledIndex(), c.UncheckedDisabled) << c.Set;
    }
}

// The radio style has no picture for grayed and shows it as unchecked. For an ordinary box
// GrayedStyle picks one of three pictures while enabled, but both question mark styles share
// iiDisQMark when disabled.
TEST(QBCheckBox, BuiltInImagesByStateStyleAndEnabling) {
    struct Case {
        bool Radio, Enabled;
        ui::TCheckBoxState State;
        TGrayedStyle Style;
        TQBCBImage Want;
    };
    const Case cases[] = {
        {true, true, cbChecked, gsNormal, iiRadioChecked},
        {true, true, cbGrayed, gsNormal, iiRadioUnchecked},
        {true, false, cbChecked, gsNormal, iiRadioDisChecked},
        {true, false, cbUnchecked, gsNormal, iiRadioDisUnchecked},
        {false, true, cbUnchecked, gsNormal, iiUnchecked},
        {false, true, cbChecked, gsNormal, iiChecked},
        {false, true, cbGrayed, gsNormal, iiGrayed},
        {false, true, cbGrayed, gsQuestionMark, iiQMark},
        {false, true, cbGrayed, gsBlueQuestionMark, iiBlueQMark},
        {false, false, cbUnchecked, gsNormal, iiDisUnchecked},
        {false, false, cbChecked, gsNormal, iiDisChecked},
        {false, false, cbGrayed, gsNormal, iiDisGrayed},
        {false, false, cbGrayed, gsQuestionMark, iiDisQMark},
        {false, false, cbGrayed, gsBlueQuestionMark, iiDisQMark},
    };
    for (const auto& c : cases) {
        TCheckBoxFixture f;
        TQBCheckBox* box = f.Box(f.Form.get());
        box->SetAllowGrayed(true);
        box->SetRadioStyle(c.Radio);
        box->SetEnabled(c.Enabled);
        box->SetState(c.State);
        box->SetGrayedStyle(c.Style);
        EXPECT_EQ(box->BuiltInImage(), c.Want) << "case wanting " << c.Want;
    }
}

TEST(QBCheckBox, CustomImagesWithinTheListOnly) {
    TCheckBoxFixture f;
    auto* images = rtl::Create<ui::TImageList>(f.Form.get());
    ui::TBitmap picture;
    picture.SetSize(16, 16);
    for (int i = 0; i < 3; ++i) images->Add(&picture);
    TQBCheckBox* box = f.Box(f.Form.get());
    box->SetImageList(images);
    // This sets checked enabled to 3, unchecked enabled to 1 and checked disabled to 0, and leaves
    // the other positions unset. With three images in the list, 0 to 2 are usable.
    box->SetImageIndexes("3,,1,0,,");
    EXPECT_EQ(box->CustomImageIndex(), 1);  // unchecked, enabled
    box->SetChecked(true);
    EXPECT_EQ(box->CustomImageIndex(), -1);  // 3 is not below the count: built-in
    box->SetEnabled(false);
    EXPECT_EQ(box->CustomImageIndex(), 0);
    box->SetChecked(false);
    EXPECT_EQ(box->CustomImageIndex(), -1);
    ui::FreeComponent(images);
    EXPECT_EQ(box->ImageList(), nullptr);
    box->SetChecked(true);
    // Checked and disabled gave 0 while the list existed. The indexes are unchanged, so it is the
    // freed list that brings back -1.
    EXPECT_EQ(box->CustomImageIndex(), -1);
}

TEST(QBCheckBox, AcceleratorMarksAreNotMeasured) {
    TCheckBoxFixture f;
    TQBCheckBox* box = f.Box(f.Form.get());
    box->SetBounds(0, 0, 300, 17);
    ui::TCanvas canvas;
    canvas.Font()->Assign(box->Font());
    struct Case {
        const char* Caption;
        int Marks;  // ampersands that are not measured
    };
    // A lone ampersand marks an accelerator and a doubled one draws a single ampersand. "Save &&
    // &Close" holds three and draws one, so two are taken off the plain width.
    const Case cases[] = {{"&File", 1}, {"A&&B", 1}, {"Save && &Close", 2}, {"Plain", 0}};
    for (const auto& c : cases) {
        box->SetCaption(c.Caption);
        ui::UINT format = 0;
        ui::TRect r = box->CaptionLayout(&canvas, format);
        EXPECT_EQ(r.Left, QBCtrls::QBCB_IMAGE_SIZE + 5);
        EXPECT_EQ(r.Right - r.Left, canvas.TextWidth(c.Caption) - c.Marks * canvas.TextWidth("&"))
            << c.Caption;
        EXPECT_EQ(format, ui::DT_SINGLELINE | ui::DT_VCENTER);
        EXPECT_TRUE(box->SingleLine());
    }
    box->SetAlignment(ui::taLeftSide);
    ui::UINT format = 0;
    EXPECT_EQ(box->CaptionLayout(&canvas, format).Left, 2);
}

TEST(QBCheckBox, AutoSizeFitsImageAndCaption) {
    TCheckBoxFixture f;
    TQBCheckBox* box = f.Box(f.Form.get(), 0, "Allergies reviewed");
    box->SetBounds(10, 10, 300, 40);
    box->SetAutoSize(true);
    ui::TCanvas canvas;
    canvas.Font()->Assign(box->Font());
    const int textWidth = canvas.TextWidth("Allergies reviewed");
    // The fitted width is the image, a gap of 5, the text and 1 more pixel: a text 100 wide gives
    // the image size plus 106. The height below goes by the taller of text and image.
    EXPECT_EQ(box->Width(), QBCtrls::QBCB_IMAGE_SIZE + 5 + textWidth + 1);
    const int h = std::max(canvas.TextHeight("Allergies reviewed"), QBCtrls::QBCB_IMAGE_SIZE);
    EXPECT_EQ(box->Height(), h + 3);
    EXPECT_EQ(box->Left(), 10);
}

TEST(QBCheckBox, WordWrapBreaksLongCaptions) {
    TCheckBoxFixture f;
    TQBCheckBox* box = f.Box(f.Form.get(), 0,
                             "A caption long enough to need several lines in a narrow box");
    box->SetBounds(0, 0, 120, 100);
    box->SetWordWrap(true);
    ui::TCanvas canvas;
    canvas.Font()->Assign(box->Font());
    ui::UINT format = 0;
    ui::TRect r = box->CaptionLayout(&canvas, format);
    EXPECT_FALSE(box->SingleLine());
    EXPECT_EQ(format, ui::DT_WORDBREAK);
    EXPECT_EQ(r.Top, 1);
    EXPECT_EQ(r.Right, 119);
    EXPECT_GT(r.Bottom - r.Top, 2 * canvas.TextHeight("A"));
    box->SetCaption("Short");
    // The layout is run again before SingleLine is read. Word wrap is still on, so SingleLine
    // tells how the caption came out, not how the box is set.
    box->CaptionLayout(&canvas, format);
    EXPECT_TRUE(box->SingleLine());
}

TEST(QBCheckBox, PaintsItselfOffscreen) {
    TCheckBoxFixture f;
    TQBCheckBox* box = f.Box(f.Form.get(), 0, "Painted");
    box->SetBounds(5, 5, 120, 20);
    box->SetChecked(true);
    f.Form->Show();
    ui::TBitmap shot;
    shot.SetSize(120, 20);
    box->DrawItem(shot.Canvas(), true);
    // the built-in checked image sits at the left edge, vertically centred
    bool drewMark = false;
    // Pixel (60, 0) serves as the background colour. One pixel in the image strip that differs
    // from it is enough, and both loops then end.
    for (int y = 0; y < 20 && !drewMark; ++y)
        for (int x = 0; x < QBCtrls::QBCB_IMAGE_SIZE && !drewMark; ++x)
            drewMark = shot.Pixel(x, y) != shot.Pixel(60, 0);
    EXPECT_TRUE(drewMark);
}
