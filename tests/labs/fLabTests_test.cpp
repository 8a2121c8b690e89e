// The lab test dialogs: test groups with their owners, and the test description.
#include <gtest/gtest.h>

#include "LabsFixture.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "labs/fLabTests.h"
#include "labs/fLabs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

// Opens TfrmLabTestDialog in its different forms and checks its lists, button states, prompts and
// server calls. A test first hands AnswerDialogs a callback, then opens a dialog through
// SelectTests, SelectTest, SelectTestGroups or ExecuteLabInfo; the callback works on the form and
// has to close it before the opening call returns. Counts of dialogs and calls are compared after
// that return. List lines are number, caret, name, and Items copies a list box into Lines so that
// order and content are compared in one go.
Lines Items(const TQBListBox* List) {
    Lines items;
    for (int i = 0; i < List->Items()->Count(); ++i) items.push_back(List->Items()->Strings(i));
    return items;
}

}  // namespace

class LabGroupsTest : public LabsTest {
protected:
    // Opens the group dialog, runs Steps in it, then cancels it.
    void InGroupDialog(std::function<void(TfrmLabTestDialog&)> Steps) {
        // Steps is captured by value, so the handler stays valid for as long as the fixture holds
        // it. A failed ASSERT in Steps returns from Steps alone; Cancel is still clicked and the
        // dialog still ends.
        AnswerDialogs([Steps](TfrmLabTestDialog& d) {
            Steps(d);
            d.cmdCancel->Click();
        });
        // The handler has to be in place by now: SelectTestGroups comes back only once the dialog
        // has been answered, and callers read their counters straight after.
        Page();
        SelectTestGroups(8);
    }
};

// The buttons follow two things: whose groups are listed and whether one is chosen. In the demo
// data groups 1 and 2 are the user's own, and group 3 belongs to user 1204.
TEST_F(LabGroupsTest, TheUsersOwnGroupsCanBeReplacedAndDeletedAndAnothersOnlyRead) {
    InGroupDialog([this](TfrmLabTestDialog& d) {
        EXPECT_EQ(d.Caption(), "Select Lab Tests");
        // Fatal, because the next check reads the IEN of the selected entry and means nothing
        // without one.
        ASSERT_GE(d.cboUsers->ItemIndex(), 0) << "at the user's own name";
        EXPECT_EQ(d.cboUsers->ItemIEN(), User->RUR());
        EXPECT_EQ(Items(d.lstTestGroups), (Lines{"1^Renal", "2^Anaemia"}));
        EXPECT_FALSE(d.cmdDelete->Enabled()) << "no group chosen yet";
        d.lstTestGroups->SetItemIndex(0);
        // The tests set an index and then call the handler themselves, so they don't depend on a
        // selection made in code raising the click.
        d.lstTestGroupsClick();
        EXPECT_EQ(Items(d.lstList), (Lines{"1^Sodium", "2^Potassium", "3^Creatinine"}));
        EXPECT_TRUE(d.cmdNew->Enabled());
        EXPECT_TRUE(d.cmdDelete->Enabled());
        EXPECT_TRUE(d.cmdReplace->Enabled());
        // another user's groups: their tests can be taken, the groups not changed
        d.cboUsers->InitLongList("HALVORSEN");
        // The long list is first positioned at the name, so that 1204 is among the entries
        // SelectByIEN can find.
        ASSERT_GE(d.cboUsers->SelectByIEN(1204), 0);
        d.cboUsersChange();
        EXPECT_EQ(Items(d.lstTestGroups), (Lines{"3^Diabetes"}));
        d.lstTestGroups->SetItemIndex(0);
        d.lstTestGroupsClick();
        EXPECT_EQ(Items(d.lstList), (Lines{"4^Glucose"}));
        // New stays on for another user's group because it stores the listed tests as a new group
        // of the current user and leaves the source group alone.
        EXPECT_TRUE(d.cmdNew->Enabled());
        EXPECT_FALSE(d.cmdDelete->Enabled());
        EXPECT_FALSE(d.cmdReplace->Enabled());
    });
    // Proves that the steps ran. Had no dialog opened, the checks inside the callback would have
    // been skipped without a failure.
    EXPECT_EQ(DialogsShown, 1);
}

TEST_F(LabGroupsTest, NewReplaceAndDeleteAskFirstAndChangeTheUsersGroups) {
    // Declared outside the callback and captured by reference: the answer can be switched between
    // prompts, and it holds for every prompt until it is changed.
    TLabMessages messages;
    messages.Answer = ui::mrYes;
    InGroupDialog([&messages](TfrmLabTestDialog& d) {
        d.AddTest("5^Wbc");
        d.AddTest("6^Hemoglobin");
        d.cmdNewClick();
        ASSERT_EQ(messages.Texts.size(), 1u);
        EXPECT_EQ(messages.Captions[0], "Confirmation");
        // The prompt shows names without numbers, one to a line and indented by two spaces:
        // "5^Wbc" becomes "  Wbc".
        EXPECT_EQ(messages.Texts[0],
                  "Do you wish to create a NEW test group with these tests: \r\n  Wbc\r\n  Hemoglobin");
        // Two groups from the demo data and the new one. Fatal, since the next steps use index 2.
        ASSERT_EQ(d.lstTestGroups->Items()->Count(), 3) << "the new group is the user's";
        // replace the new group's tests
        d.lstTestGroups->SetItemIndex(2);
        // The new group's number is read from its line instead of being fixed in the test. It has
        // to be a copy, because the line is gone from the list when the DELETE prompt is compared
        // below.
        const std::string group = d.lstTestGroups->Items()->Strings(2);
        d.lstList->Clear();
        d.AddTest("7^Platelets");
        d.UpdateButtons();
        ASSERT_TRUE(d.cmdReplace->Enabled());
        d.cmdReplaceClick();
        EXPECT_EQ(messages.Texts.back(),
                  "Do you want to REPLACE your test group -" + Piece(group, '^', 2) + " with:\r\n  Platelets");
        d.lstTestGroups->SelectByID(Piece(group, '^', 1));
        // Platelets was put in the list by hand above; choosing the group again loads its stored
        // tests, which shows that the replacement was saved.
        d.lstTestGroupsClick();
        EXPECT_EQ(Items(d.lstList), (Lines{"7^Platelets"}));
        // a No keeps the group
        messages.Answer = ui::mrNo;
        d.cmdDeleteClick();
        EXPECT_EQ(d.lstTestGroups->Items()->Count(), 3);
        messages.Answer = ui::mrYes;
        // Chosen again so that the second attempt surely hits the new group, and the two demo
        // groups remain.
        d.lstTestGroups->SelectByID(Piece(group, '^', 1));
        d.cmdDeleteClick();
        EXPECT_EQ(messages.Texts.back(), "Do you wish to DELETE your test group:" + Piece(group, '^', 2));
        EXPECT_EQ(d.lstTestGroups->Items()->Count(), 2);
    });
    EXPECT_EQ(CallsOf("QBWZWR UTGA"), 1);
    EXPECT_EQ(CallsOf("QBWZWR UTGR"), 1);
    // The delete handler ran twice, but the attempt answered with No sent nothing, hence one call.
    EXPECT_EQ(CallsOf("QBWZWR UTGD"), 1);
}

TEST_F(LabGroupsTest, UpAndDownAreReachedThroughPanelsThatShowTheFocusAndTakeSpaceAndEnter) {
    InGroupDialog([](TfrmLabTestDialog& d) {
        ASSERT_NE(d.pnlUp, nullptr);
        ASSERT_NE(d.pnlDown, nullptr);
        EXPECT_EQ(d.cmdUp->Parent(), d.pnlUp);
        EXPECT_EQ(d.cmdDown->Parent(), d.pnlDown);
        EXPECT_TRUE(d.pnlUp->TabStop());
        EXPECT_FALSE(d.cmdUp->TabStop()) << "one stop for each, the panel";
        // An added test becomes the selected one, so the cases below start with Creatinine
        // selected at index 2.
        for (const char* test : {"1^Sodium", "2^Potassium", "3^Creatinine"}) d.AddTest(test);
        EXPECT_EQ(d.pnlUp->BevelOuter(), ui::bvRaised);
        d.pnlUp->SetFocus();
        // The focus change may arrive a little later through the event loop, so the bevel is read
        // after the wait.
        ui::test::WaitFor([&] { return d.pnlUp->Focused(); });
        EXPECT_EQ(d.pnlUp->BevelOuter(), ui::bvLowered) << "focused";
        // The cases run in order on one list, and each starts from the result of the one before.
        // Creatinine goes from index 2 to 1 to 0, stays there when Up has nowhere to go, and comes
        // back to 1 with Down. Adding or reordering a case changes what the later ones expect.
        struct Case {
            ui::TPanel* Panel;
            ui::Word Key;
            const char* Moved;   // the list after the key, "" when nothing moves
            int Selected;
        } cases[] = {
            {d.pnlUp, ui::VK_SPACE, "1^Sodium|3^Creatinine|2^Potassium", 1},
            {d.pnlUp, ui::VK_RETURN, "3^Creatinine|1^Sodium|2^Potassium", 0},
            {d.pnlUp, ui::VK_SPACE, "3^Creatinine|1^Sodium|2^Potassium", 0},   // Up is off at the top
            {d.pnlDown, ui::VK_RETURN, "1^Sodium|3^Creatinine|2^Potassium", 1},
            {d.pnlDown, 'A', "1^Sodium|3^Creatinine|2^Potassium", 1},            // other keys pass
        };
        for (const Case& c : cases) {
            ui::Word key = c.Key;
            c.Panel->OnKeyDown(c.Panel, key, {});
            std::string list;
            for (int i = 0; i < d.lstList->Items()->Count(); ++i)
                list += (i ? "|" : "") + d.lstList->Items()->Strings(i);
            EXPECT_EQ(list, c.Moved) << c.Key;
            EXPECT_EQ(d.lstList->ItemIndex(), c.Selected) << c.Key;
        }
        d.pnlDown->SetFocus();
        ui::test::WaitFor([&] { return d.pnlDown->Focused(); });
        EXPECT_EQ(d.pnlUp->BevelOuter(), ui::bvRaised) << "left";
        EXPECT_EQ(d.pnlDown->BevelOuter(), ui::bvLowered);
    });
}

// Size limits and movement in one list of eight. Moving swaps the selected test with its neighbour
// and the selection travels with it: Culture goes from index 7 to 6 and Platelets drops to 7.
TEST_F(LabGroupsTest, NewTakesOneToSevenTestsAndUpAndDownMoveTheSelectedOne) {
    InGroupDialog([](TfrmLabTestDialog& d) {
        EXPECT_FALSE(d.cmdNew->Enabled()) << "nothing chosen";
        for (const char* test : {"1^Sodium", "2^Potassium", "3^Creatinine", "4^Glucose", "5^Wbc", "6^Hemoglobin",
                                 "7^Platelets"})
            d.AddTest(test);
        EXPECT_TRUE(d.cmdNew->Enabled());
        d.AddTest("8^Culture");
        EXPECT_FALSE(d.cmdNew->Enabled()) << "eight are too many";
        EXPECT_FALSE(d.cmdReplace->Enabled());
        EXPECT_TRUE(d.cmdUp->Enabled());
        EXPECT_FALSE(d.cmdDown->Enabled()) << "the last is selected";
        d.cmdUpClick();
        EXPECT_EQ(d.lstList->ItemIndex(), 6);
        EXPECT_EQ(d.lstList->Items()->Strings(6), "8^Culture");
        EXPECT_EQ(d.lstList->Items()->Strings(7), "7^Platelets");
        d.lstList->SetItemIndex(0);
        // Called by hand after the index is set in code, so that Up and Down are judged for the
        // new position.
        d.UpdateButtons();
        EXPECT_FALSE(d.cmdUp->Enabled());
        d.cmdDownClick();
        EXPECT_EQ(d.lstList->Items()->Strings(1), "1^Sodium");
        // Remove One keeps the place, or the one before at the end; Remove All empties
        d.lstList->SetItemIndex(7);
        d.cmdRemoveClick();
        // Index 7 was the last of eight. Seven are left after the removal, so the selection falls
        // back to 6.
        EXPECT_EQ(d.lstList->ItemIndex(), 6);
        d.cmdClearClick();
        EXPECT_EQ(d.lstList->Items()->Count(), 0);
        EXPECT_FALSE(d.cmdRemove->Enabled());
    });
}

TEST_F(LabGroupsTest, OkWithNoTestsSaysSoAndKeepsTheDialogOpen) {
    TLabMessages messages;
    bool stillOpen = false;
    AnswerDialogs([&](TfrmLabTestDialog& d) {
        d.lstList->Clear();
        d.cmdOK->Click();
        // OKPressed tells a refused OK from an accepted one. The dialog is still waiting after the
        // refusal, so Cancel has to end it.
        stillOpen = !d.OKPressed;
        d.cmdCancel->Click();
    });
    Page();
    SelectTests(8);
    ASSERT_EQ(messages.Texts.size(), 1u);
    EXPECT_EQ(messages.Texts[0], "No tests were selected.");
    EXPECT_TRUE(stillOpen);
    // and the graph's dialog without a test
    AnswerDialogs([&](TfrmLabTestDialog& d) {
        d.cmdOK->Click();
        stillOpen = !d.OKPressed;
        d.cmdCancel->Click();
    });
    SelectTest(8);
    EXPECT_EQ(messages.Texts.back(), "No test was selected.");
    EXPECT_TRUE(stillOpen);
}

TEST_F(LabGroupsTest, TheDescriptionDialogShowsTheChosenTestsText) {
    AnswerDialogs([](TfrmLabTestDialog& d) {
        EXPECT_EQ(d.Caption(), "Lab Test Description");
        ASSERT_GE(d.cboTests->SelectByID("2"), 0);
        // The change event is raised by hand with the box as sender; this is what fetches the
        // description into memInfo.
        d.cboTests->OnChange(d.cboTests);
        EXPECT_NE(d.memInfo->Text().find("Haemolysed samples read falsely high."), std::string::npos)
            << d.memInfo->Text();
        d.cmdOK->Click();
    });
    EXPECT_TRUE(ExecuteLabInfo());
    // The request carries the whole line, number and name, not the number alone.
    EXPECT_EQ(SentTo("QBWZWR INFO"), (Lines{"2^Potassium"}));
}

// Return in the tests adds the chosen one; once the focus leaves them Return is OK, never Add
// as well (both dialogs that share the list part).
TEST_F(LabGroupsTest, ReturnAddsInTheTestsAndIsOkOnceTheFocusLeavesThem) {
    // Both openers take one int, so a function pointer lets the same steps run on each dialog.
    for (void (*open)(int) : {&SelectTests, &SelectTestGroups}) {
        bool pressed = false;
        AnswerDialogs([&pressed](TfrmLabTestDialog& d) {
            d.cboTests->SetFocus();
            ASSERT_TRUE(ui::test::WaitFor([&] { return d.cmdAdd->Default(); }));
            EXPECT_FALSE(d.cmdOK->Default()) << "Add alone while the tests have the focus";
            ASSERT_GE(d.cboTests->SelectByID("2"), 0);
            // The key goes to the combo's inner edit box, which is where typing lands.
            ui::test::PressKey(d.cboTests->EditBox(), ui::VK_RETURN);
            // Kept so that the Return pressed later in the list can be shown to add nothing more.
            const int added = d.lstList->Items()->Count();
            EXPECT_GT(added, 0) << "Return added potassium";
            d.lstList->SetFocus();
            ASSERT_TRUE(ui::test::WaitFor([&] { return d.lstList->Focused(); }));
            EXPECT_TRUE(d.cmdOK->Default());
            EXPECT_FALSE(d.cmdAdd->Default()) << "Add is no longer the default";
            ui::test::PressKey(d.lstList, ui::VK_RETURN);
            pressed = d.OKPressed;
            EXPECT_EQ(d.lstList->Items()->Count(), added);
            // If Return did not act as OK, the dialog is still open; cancelling lets the test fail
            // instead of hang.
            if (!pressed) d.cmdCancel->Click();
        });
        Page();
        open(8);
        EXPECT_TRUE(pressed) << "Return in the chosen tests is OK";
    }
}

}  // namespace zelt::test
