// The check list box: states by code without events, the user's toggle with and without grayed,
// and states that stay with their rows.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/CheckLst.h"
#include "platform/ui/Forms.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

namespace {

// Builds a shown form with a three-row check list and counts the list's check events, so a test
// can tell states set by code from those set by the user. Code goes through SetChecked and
// SetState, while the user's side is played by mouse clicks and key presses sent to the list. Rows
// are addressed by index, which shifts as items are inserted, deleted or sorted, so the row tests
// follow a state by its caption from one index to the next. The event handler keeps a pointer to
// the fixture, which therefore has to stay where it was built.
struct TCheckFixture {
    std::unique_ptr<TForm> Form = rtl::CreateUnique<TForm>(nullptr);
    TCheckListBox* List = nullptr;
    int ClickChecks = 0;
    TCheckFixture() {
        Form->SetClientSize(300, 300);
        List = rtl::Create<TCheckListBox>(Form.get());
        List->SetParent(Form.get());
        List->SetBounds(0, 0, 200, 200);
        for (const char* s : {"Allergies", "Problems", "Vitals"}) List->Items()->Add(s);
        List->OnClickCheck = [this](TObject*) { ++ClickChecks; };
        Form->Show();
    }
    // Aims 5 pixels in from the row's left edge at half its height, which lands on the check box;
    // a click 60 pixels in lands on the text.
    void ClickBox(int Index) {
        TRect r = List->ItemRect(Index);
        test::ClickMouse(List, r.Left + 5, (r.Top + r.Bottom) / 2);
    }
};

}  // namespace

TEST(CheckListBox, StatesSetByCodeFireNoEvent) {
    TCheckFixture f;
    f.List->SetChecked(1, true);
    f.List->SetState(2, cbGrayed);
    EXPECT_TRUE(f.List->Checked(1));
    EXPECT_FALSE(f.List->Checked(2)) << "grayed is not checked";
    EXPECT_EQ(f.List->State(2), cbGrayed);
    EXPECT_EQ(f.List->State(0), cbUnchecked);
    EXPECT_EQ(f.ClickChecks, 0);
    // With three rows the valid indexes are 0 to 2, so 3 and -1 are the nearest ones outside on
    // either side.
    EXPECT_THROW(f.List->Checked(3), rtl::EListError);
    EXPECT_THROW(f.List->SetState(-1, cbChecked), rtl::EListError);
}

TEST(CheckListBox, TheUsersToggleCyclesByAllowGrayed) {
    struct Case {
        bool AllowGrayed;
        TCheckBoxState From, To;
    };
    // Without grayed, the toggle swaps the two plain states and takes a grayed row to checked.
    // With it, the round is unchecked, grayed, checked, unchecked.
    const Case cases[] = {
        {false, cbUnchecked, cbChecked}, {false, cbChecked, cbUnchecked}, {false, cbGrayed, cbChecked},
        {true, cbUnchecked, cbGrayed},   {true, cbGrayed, cbChecked},     {true, cbChecked, cbUnchecked},
    };
    for (const auto& c : cases) {
        TCheckFixture f;
        f.List->SetAllowGrayed(c.AllowGrayed);
        // Sets the start state without an event, so the count of 1 below belongs to the click
        // alone.
        f.List->SetState(0, c.From);
        f.ClickBox(0);
        EXPECT_EQ(f.List->State(0), c.To) << c.AllowGrayed << " from " << c.From;
        EXPECT_EQ(f.ClickChecks, 1);
    }
}

TEST(CheckListBox, SpaceTogglesTheCurrentRowAndAClickOnTheTextDoesNot) {
    TCheckFixture f;
    TRect r = f.List->ItemRect(1);
    // The click selects row 1 and leaves its state as it was; the space key then acts on that
    // current row, so the count ends at 1.
    test::ClickMouse(f.List, r.Left + 60, (r.Top + r.Bottom) / 2);
    EXPECT_EQ(f.List->ItemIndex(), 1);
    EXPECT_FALSE(f.List->Checked(1));
    test::PressKey(f.List, VK_SPACE);
    EXPECT_TRUE(f.List->Checked(1));
    EXPECT_EQ(f.ClickChecks, 1);
}

TEST(CheckListBox, StatesStayWithTheirRows) {
    TCheckFixture f;
    f.List->SetChecked(2, true);   // Vitals
    f.List->SetState(1, cbGrayed);  // Problems
    // The rows are now Orders, Allergies, Problems, Vitals, so the checked state moves from index
    // 2 to 3. Deleting Allergies brings Problems to 1 and Vitals to 2.
    f.List->Items()->Insert(0, "Orders");
    EXPECT_TRUE(f.List->Checked(3));
    f.List->Items()->Delete(1);  // Allergies
    EXPECT_EQ(f.List->State(1), cbGrayed);
    EXPECT_TRUE(f.List->Checked(2));
    f.List->SetSorted(true);  // Orders, Problems, Vitals: already in order after Orders moves
    // A sorted list puts Labs at 0, ahead of Orders, so Problems and Vitals move on to 2 and 3
    // with their states.
    f.List->Items()->Add("Labs");
    EXPECT_EQ(f.List->Items()->Strings(0), "Labs");
    EXPECT_EQ(f.List->State(0), cbUnchecked);
    EXPECT_EQ(f.List->State(2), cbGrayed);
    EXPECT_TRUE(f.List->Checked(3));
    f.List->Items()->Clear();
    f.List->Items()->Add("New");
    EXPECT_EQ(f.List->State(0), cbUnchecked);
}

TEST(CheckListBox, SortingTakesTheStatesAlong) {
    TCheckFixture f;
    f.List->Items()->Clear();
    // The rows go in out of order, so sorting has to carry the state at 0 to index 2 and the one
    // at 2 to index 1.
    for (const char* s : {"c", "a", "b"}) f.List->Items()->Add(s);
    f.List->SetChecked(0, true);  // c
    f.List->SetState(2, cbGrayed);  // b
    f.List->SetSorted(true);
    EXPECT_EQ(f.List->State(0), cbUnchecked);  // a
    EXPECT_EQ(f.List->State(1), cbGrayed);     // b
    EXPECT_EQ(f.List->State(2), cbChecked);    // c
}
