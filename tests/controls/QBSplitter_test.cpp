// The free splitter bar: orientation, dragging by the mouse's movement, refusals, aligned bars and
// Escape during a drag.
#include "controls/QBSplitter.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

using namespace zelt;

namespace {

// The form is held by unique_ptr, while edit and bar are raw pointers to controls created with
// that form as owner, so they are valid only as long as the form lives.
class SplitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = rtl::CreateUnique<ui::TForm>(nullptr);
        form->SetClientSize(400, 300);
        edit = rtl::Create<ui::TEdit>(form.get());
        edit->SetBounds(250, 10, 100, 21);
        edit->SetParent(form.get());
        bar = rtl::Create<TQBSplitter>(form.get());
        bar->SetBounds(100, 0, 4, 300);
        bar->SetParent(form.get());
        bar->SetSplitOrientation(soVertical);
        // With snapping off and the smallest minimum, the sizes proposed by the drags pass through
        // unchanged, so the expected positions are plain arithmetic.
        bar->SetMinSize(1);
        bar->SetAutoSnap(false);
        bar->SetResizeStyle(ui::rsLine);
        // Records the position at the moment of the event, so moved shows both how often the form
        // was told and where the bar stood each time.
        bar->OnMoved = [this](rtl::TObject*) { moved.push_back(bar->Left()); };
        form->Show();
        edit->SetFocus();
    }
    // X values are relative to the bar, not the form, so the bar shifts by ToX - FromX. It stays
    // put until the release, which keeps both values on the same origin.
    void Drag(int FromX, int ToX) {
        ui::test::MouseDown(bar, FromX, 50);
        ui::test::MouseMove(bar, ToX, 50, ui::ssLeft);
        ui::test::MouseUp(bar, ToX, 50);
    }
    std::unique_ptr<ui::TForm> form;
    ui::TEdit* edit = nullptr;
    TQBSplitter* bar = nullptr;
    std::vector<int> moved;
};

}  // namespace

TEST(QBSplitterOrientation, FollowsTheAlignmentElseWhatWasSet) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* bar = rtl::Create<TQBSplitter>(form.get());
    bar->SetParent(form.get());
    EXPECT_EQ(bar->SplitOrientation(), soHorizontal);  // as made
    EXPECT_TRUE(bar->AutoSnap());
    EXPECT_EQ(bar->MinSize(), 0);
    EXPECT_EQ(bar->ResizeStyle(), ui::rsNone);
    EXPECT_FALSE(bar->Beveled());
    // Each row holds alignment, stored orientation and expected orientation. The four edge
    // alignments store the opposite value, so they pass only if the alignment wins; alNone,
    // alClient and alCustom must return what was stored.
    const std::tuple<ui::TAlign, TSplitOrientation, TSplitOrientation> cases[] = {
        {ui::alTop, soVertical, soHorizontal},   {ui::alBottom, soVertical, soHorizontal},
        {ui::alLeft, soHorizontal, soVertical},  {ui::alRight, soHorizontal, soVertical},
        {ui::alNone, soVertical, soVertical},    {ui::alNone, soHorizontal, soHorizontal},
        {ui::alClient, soVertical, soVertical},  {ui::alCustom, soHorizontal, soHorizontal},
    };
    for (const auto& [align, stored, want] : cases) {
        bar->SetAlign(align);
        bar->SetSplitOrientation(stored);
        EXPECT_EQ(bar->SplitOrientation(), want) << align << " " << stored;
    }
}

TEST(QBSplitterOrientation, SplitCursorsFollowTheOrientation) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* bar = rtl::Create<TQBSplitter>(form.get());
    bar->SetParent(form.get());
    // A horizontal bar pairs with crVSplit and a vertical one with crHSplit. The bar starts out
    // horizontal, so the cursor must come out right even though the next call sets the orientation
    // it already has.
    bar->SetCursor(ui::crHSplit);
    bar->SetSplitOrientation(soHorizontal);
    EXPECT_EQ(bar->Cursor(), ui::crVSplit);
    bar->SetAlign(ui::alLeft);
    EXPECT_EQ(bar->Cursor(), ui::crHSplit);
    bar->SetCursor(ui::crHandPoint);  // another cursor is left alone
    bar->SetAlign(ui::alTop);
    EXPECT_EQ(bar->Cursor(), ui::crHandPoint);
}

TEST(QBSplitterOrientation, SizesAtOrBelowTheMinimumSnapToNothing) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* bar = rtl::Create<TQBSplitter>(form.get());
    bar->SetMinSize(10);
    struct Case {
        bool AutoSnap;
        int Size;
        int Want;
    };
    // The minimum itself still snaps: with 10 set, 10 and 5 become 0 while 11 stays. Without
    // AutoSnap, 5 is kept although it is below the minimum.
    const Case cases[] = {{true, 10, 0}, {true, 5, 0}, {true, 11, 11}, {false, 5, 5}};
    for (const auto& c : cases) {
        bar->SetAutoSnap(c.AutoSnap);
        int size = c.Size;
        EXPECT_TRUE(bar->DoCanResize(size));
        EXPECT_EQ(size, c.Want) << c.AutoSnap << " " << c.Size;
    }
    bar->OnCanResize = [](rtl::TObject*, int&, bool& Accept) { Accept = false; };
    int size = 5;
    EXPECT_FALSE(bar->DoCanResize(size));
    EXPECT_EQ(size, 5);  // a refused size is not snapped
}

TEST_F(SplitterTest, ADragMovesTheBarByTheMouseMovement) {
    ui::test::MouseDown(bar, 1, 50);
    ui::test::MouseMove(bar, 41, 50, ui::ssLeft);
    ASSERT_NE(bar->Line(), nullptr);
    EXPECT_EQ(bar->Line()->BoundsRect(), ui::Bounds(140, 0, 4, 300));  // the line follows the mouse
    EXPECT_EQ(bar->Left(), 100);                                      // the bar waits for the release
    ui::test::MouseUp(bar, 41, 50);
    EXPECT_EQ(bar->Left(), 140);
    EXPECT_EQ(bar->Line(), nullptr);
    EXPECT_EQ(moved, std::vector<int>{140});
    // The second drag starts from the new place: -58 - 2 is -60, and 140 - 60 gives 80.
    Drag(2, -58);
    EXPECT_EQ(bar->Left(), 80);
}

TEST_F(SplitterTest, ClicksWithoutMovementDoNotCreep) {
    // The press lands 2 pixels inside the bar. If that offset counted as movement, each click
    // would push the bar along.
    for (int i = 0; i < 5; ++i) ui::test::ClickMouse(bar, 2, 50);
    EXPECT_EQ(bar->Left(), 100);
    EXPECT_EQ(moved, std::vector<int>(5, 100));  // each release still tells the form
}

TEST_F(SplitterTest, ARefusedSizeKeepsTheLastAcceptedLine) {
    int calls = 0;
    // Accepts the first proposal and refuses all later ones. The first move offers 100 + 20 = 120;
    // the second would give 160, so both the line and the released bar must stay at 120.
    bar->OnCanResize = [&](rtl::TObject*, int&, bool& Accept) { Accept = ++calls == 1; };
    ui::test::MouseDown(bar, 1, 50);
    ui::test::MouseMove(bar, 21, 50, ui::ssLeft);
    ui::test::MouseMove(bar, 61, 50, ui::ssLeft);
    ASSERT_NE(bar->Line(), nullptr);
    EXPECT_EQ(bar->Line()->Left(), 120);
    ui::test::MouseUp(bar, 61, 50);
    EXPECT_EQ(bar->Left(), 120);
}

TEST_F(SplitterTest, AnAlignedBarDoesNotFollowButStillTellsTheForm) {
    bar->SetAlign(ui::alLeft);
    // Read after aligning, because the alignment may itself have moved the bar.
    const int left = bar->Left();
    Drag(1, 60);
    EXPECT_EQ(bar->Left(), left);
    EXPECT_EQ(moved, std::vector<int>{left});
}

TEST_F(SplitterTest, EscapeDuringADragKeepsTheMoveSoFar) {
    std::vector<ui::Word> keys;
    // The drag intercepts the edit's keys while it lasts. The handler is set before the press, so
    // the final list proves that Escape never reached it and that it was put back afterwards.
    edit->OnKeyDown = [&](rtl::TObject*, ui::Word& Key, ui::TShiftState) { keys.push_back(Key); };
    ui::test::MouseDown(bar, 1, 50);
    ui::test::MouseMove(bar, 31, 50, ui::ssLeft);
    ui::test::PressKey(edit, 'A');  // other keys reach the control's own handler
    ui::test::PressKey(edit, ui::VK_ESCAPE);
    EXPECT_FALSE(bar->Dragging());
    EXPECT_EQ(bar->Left(), 130);
    EXPECT_EQ(moved, std::vector<int>{130});
    ui::test::MouseUp(bar, 31, 50);  // the release after it changes nothing
    EXPECT_EQ(moved.size(), 1u);
    ui::test::PressKey(edit, 'B');   // the control has its own handler back
    EXPECT_EQ(keys, (std::vector<ui::Word>{'A', 'B'}));
}

TEST_F(SplitterTest, AHorizontalBarMovesUpAndDown) {
    bar->SetSplitOrientation(soHorizontal);
    // Only the Y movement counts here: -29 - 1 is -30, taking Top from 100 to 70 while Left stays
    // 0.
    bar->SetBounds(0, 100, 400, 4);
    ui::test::MouseDown(bar, 50, 1);
    ui::test::MouseMove(bar, 50, -29, ui::ssLeft);
    ui::test::MouseUp(bar, 50, -29);
    EXPECT_EQ(bar->Top(), 70);
    EXPECT_EQ(bar->Left(), 0);
}

TEST_F(SplitterTest, WithoutALineStyleNoLineIsShown) {
    // The line is only a display aid: the movement is still tracked without it and applied on
    // release, 100 + 20 = 120.
    bar->SetResizeStyle(ui::rsNone);
    ui::test::MouseDown(bar, 1, 50);
    ui::test::MouseMove(bar, 21, 50, ui::ssLeft);
    EXPECT_EQ(bar->Line(), nullptr);
    ui::test::MouseUp(bar, 21, 50);
    EXPECT_EQ(bar->Left(), 120);
}
