// The cover-sheet reminder list editor through the modal handler: the physician's own list in
// user mode, saved and reloaded; the status buttons and their captions by the selected status and
// the edited level; the sequence box; Delete in the edited list; the preview; a picture; another
// user's choosers; the move buttons' focus; the level title's strip; what a running reader hears.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "RemindersFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCheckBox.h"
#include "encounter/uVOK.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "reminders/fRemCoverSheet.h"
#include "reminders/uRemCoverSheet.h"
#include "reminders/uReminders.h"
#include "session/uCore.h"
#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZProcesses.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Graphics.h"
#include "support/RecordingReader.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

using Strings = std::vector<std::string>;

// Opens the editor the way the program does and works on it from inside the modal handler, since
// the opening call returns only after the form has closed.
class CoverSheetEditorTest : public RemindersTest {
protected:
    CoverSheetEditorTest() { SelectPatient(Ashford, 11); }

    // Opens the editor and runs Body on it while it is shown; Body answers how it closes.
    void Edit(bool AsUser, const std::function<ui::TModalResult(TfrmRemCoverSheet&)>& Body,
              const std::function<ui::TModalResult(TfrmRemCoverPreview&)>& Preview = nullptr) {
        // One handler serves both forms, because the preview opens from within the editor while
        // Body is still running. The preview is looked for first; one that a test did not announce
        // fails the test and is cancelled, so that nothing waits for a user.
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            if (auto* preview = dynamic_cast<TfrmRemCoverPreview*>(&Form)) {
                EXPECT_TRUE(Preview) << "an unexpected preview";
                return Preview ? Preview(*preview) : ui::mrCancel;
            }
            auto* editor = dynamic_cast<TfrmRemCoverSheet*>(&Form);
            EXPECT_NE(editor, nullptr);
            return editor ? Body(*editor) : ui::mrCancel;
        });
        EditCoverSheetReminderList(AsUser);
    }
    // One string for each row, name and sequence, in the order shown: a row at sequence 40 ends in
    // "|40".
    static Strings Rows(ui::TListView* List) {
        Strings rows;
        for (int i = 0; i < List->Items()->Count(); ++i)
            rows.push_back(List->Items()->Item(i)->Caption() + "|" + List->Items()->Item(i)->SubItems()->Strings(0));
        return rows;
    }
    // GetNext goes through the tree in order, children included, so an entry inside a folder is
    // found too. The caption must match in full, and the first match is taken.
    static void SelectInTree(TfrmRemCoverSheet& Form, const std::string& Caption) {
        for (ui::TTreeNode* node = Form.tvAll->Items()->GetFirstNode(); node; node = node->GetNext())
            if (node->Text() == Caption) {
                Form.tvAll->SetSelected(node);
                return;
            }
        ADD_FAILURE() << Caption << " is not in the tree";
    }
    // Selects the first row whose caption begins with Prefix; rfind with position 0 matches at the
    // start of the string and nowhere else. A missing row fails the test but does not end it, so
    // callers that need the row check the selection themselves.
    static void SelectRow(TfrmRemCoverSheet& Form, const std::string& Prefix) {
        for (int i = 0; i < Form.lvCover->Items()->Count(); ++i)
            if (Form.lvCover->Items()->Item(i)->Caption().rfind(Prefix, 0) == 0) {
                Form.lvCover->SetItemIndex(i);
                // the status buttons act only while the focus is on the edited list
                Form.SetActiveControl(Form.lvCover);
                Form.UpdateButtons();
                return;
            }
        ADD_FAILURE() << Prefix << " is not in the edited list";
    }
};

}  // namespace

TEST_F(CoverSheetEditorTest, ThePhysicianEditsHerOwnListAndTheReloadShowsIt) {
    StartupReminders();
    // A negative index means that 612 is not among the active reminders yet. The last check of the
    // test looks for it again after the save.
    EXPECT_LT(ActiveReminders->IndexOfPiece("612"), 0);
    Edit(true, [&](TfrmRemCoverSheet& Form) -> ui::TModalResult {
        EXPECT_EQ(Form.Caption(), "Clinical Reminders and Reminder Categories Displayed on Cover Sheet");
        EXPECT_TRUE(Form.UserMode());
        EXPECT_FALSE(Form.pnlLevels->Visible());
        EXPECT_TRUE(Form.pnlUser->Visible());
        EXPECT_FALSE(Form.btnLock->Visible());
        EXPECT_EQ(Form.EditingLevel(), dlUser);
        EXPECT_EQ(Form.EditingIEN(), 1201);
        EXPECT_EQ(Form.lblEdit->Caption().rfind("  Editing Cover Sheet Reminders for User: ", 0), 0u);
        EXPECT_EQ(Form.lvCover->Columns()->Items(0)->Caption(), "User Level Reminders");
        // Her stored list has three rows, at sequences 10, 20 and 30. The addition below therefore
        // gets 40 and goes to the end.
        EXPECT_EQ(Rows(Form.lvCover).size(), 3u);
        // a cumulative row of another level changes nothing in user mode
        Form.lvView->SetItemIndex(0);
        Form.lvView->OnClick(Form.lvView);
        EXPECT_EQ(Form.EditingLevel(), dlUser);

        SelectInTree(Form, "WEIGHT AND NUTRITION SCREEN (Weight and Nutrition Screen - Local)");
        Form.CopyIn();
        EXPECT_EQ(Rows(Form.lvCover).back(), "WEIGHT AND NUTRITION SCREEN (Weight and Nutrition Screen - Local)|40");
        EXPECT_TRUE(Form.btnApply->Enabled());
        // the same one again is refused
        Form.CopyIn();
        // The fixture records a box as caption, colon and text, so a box without a caption begins
        // with the colon.
        EXPECT_EQ(FBoxes.back(), ": List already contains this Reminder");
        EXPECT_EQ(Rows(Form.lvCover).size(), 4u);
        const std::string file = (std::filesystem::current_path() / "remcoversheet.png").string();
        std::filesystem::remove(file);
        ui::Application->ProcessMessages();  // what is pending is drawn first
        EXPECT_TRUE(ui::test::SaveScreenshot(&Form, file));
        EXPECT_GT(std::filesystem::file_size(file), 2000u);
        // OK is clicked while the form is shown, so the save has been made by the time Edit
        // returns.
        Form.btnOK->Click();
        return ui::mrOk;
    });
    ASSERT_EQ(CallsOf("QBQQKY SAVELVL").size(), 1u);
    // The third parameter is the list. Its last entry has subscript 4 for the fourth row, then
    // sequence 40, the status letter N and the row's ID R612. The active reminders below carry the
    // number without the R.
    EXPECT_EQ(ListOf(CallsOf("QBQQKY SAVELVL")[0], 2).back(), "4=40^NR612");
    EXPECT_GE(ActiveReminders->IndexOfPiece("612"), 0);
}

// Opened for her own list (as from Tools > Options) the cumulative list is there at once: her
// three reminders among those of the other levels, one row each.
TEST_F(CoverSheetEditorTest, InUserModeTheCumulativeListShowsAtOnceWithHerOwnRows) {
    Edit(true, [&](TfrmRemCoverSheet& Form) -> ui::TModalResult {
        const std::vector<TRemCoverRow>& rows = Form.CumulativeRows();
        EXPECT_EQ(Form.lvView->Items()->Count(), static_cast<int>(rows.size()));
        // Counting by level shows that her rows are present without relying on where the sort puts
        // them.
        const auto own = std::count_if(rows.begin(), rows.end(), [](const TRemCoverRow& r) { return r.Level == dlUser; });
        EXPECT_EQ(own, 3) << "her own list";
        EXPECT_GT(rows.size(), 3u) << "the other levels' reminders too";
        return ui::mrCancel;
    });
}

TEST_F(CoverSheetEditorTest, TheStatusButtonsFollowTheSelectedStatusAndTheEditedLevel) {
    Edit(false, [&](TfrmRemCoverSheet& Form) -> ui::TModalResult {
        EXPECT_TRUE(Form.pnlLevels->Visible());
        EXPECT_FALSE(Form.pnlUser->Visible());
        Form.EditLevel(dlSystem);
        EXPECT_TRUE(Form.cbSystem->Checked());
        SelectRow(Form, "Influenza");
        struct Case {
            char Status;
            const char* Caption;
        };
        // R comes last on purpose: the clicks that follow start from it. The first click turns
        // "Add && Lock" into locked, with caption "Unlock", and the second turns locked into the
        // plain status, with caption "Lock".
        for (const Case& c : {Case{'L', "Unlock"}, Case{'N', "Lock"}, Case{'R', "Add && Lock"}}) {
            Form.SetStatus(c.Status);
            EXPECT_EQ(Form.btnLock->Caption(), c.Caption) << c.Status;
            // The row's picture follows the status: 5 for L, 4 for R and 3 for N.
            EXPECT_EQ(Form.lvCover->Selected()->StateIndex(), c.Status == 'L' ? 5 : c.Status == 'R' ? 4 : 3);
        }
        EXPECT_NE(Form.btnLock->Hint().find("Add and Lock a Reminder"), std::string::npos);
        Form.LockClick();  // "Add && Lock" locks
        EXPECT_EQ(Form.btnLock->Caption(), "Unlock");
        Form.LockClick();
        EXPECT_EQ(Form.btnLock->Caption(), "Lock");
        // Remove is never offered at the system level
        EXPECT_FALSE(Form.btnRemove->Enabled());
        EXPECT_TRUE(Form.btnLock->Enabled());
        EXPECT_EQ(Form.btnRemove->Hint(), "Removes Reminders from the Coversheet display.");

        // At the user level the rules are reversed: Remove is offered and Lock is not. The level
        // check boxes act as a group, so checking User leaves System unchecked.
        Form.EditLevel(dlUser);
        EXPECT_TRUE(Form.cbUser->Checked());
        EXPECT_FALSE(Form.cbSystem->Checked());
        SelectRow(Form, "Mood");
        EXPECT_TRUE(Form.btnRemove->Enabled());
        EXPECT_FALSE(Form.btnLock->Enabled());
        EXPECT_EQ(Form.btnAdd->Hint(), "Adds Reminders to the Coversheet at the User level.");

        Form.EditLevel(dlLocation);
        // 11 is the encounter's location, which the test class set through SelectPatient before
        // the editor opened.
        EXPECT_EQ(Form.EditingIEN(), 11);
        EXPECT_NE(Form.btnRemove->Hint().find("locked at the Service level or higher."), std::string::npos);
        // a cumulative row of the system level switches the edited level
        for (int i = 0; i < Form.lvView->Items()->Count(); ++i)
            if (Form.lvView->Items()->Item(i)->SubItems()->Strings(1) == "System") {
                // SubItems start after the caption, so SubItems 1 is the third column, which holds
                // the level's name. The first system row will do.
                Form.lvView->SetItemIndex(i);
                break;
            }
        // The selection is made from code, so the click handler that reads it is called by hand.
        Form.lvView->OnClick(Form.lvView);
        EXPECT_EQ(Form.EditingLevel(), dlSystem);
        if (!Form.lvCover->Selected()) {
            ADD_FAILURE() << "no row selected";
            return ui::mrCancel;
        }
        return ui::mrCancel;
    });
    // cancelled: nothing saved
    EXPECT_TRUE(CallsOf("QBQQKY SAVELVL").empty());
}

TEST_F(CoverSheetEditorTest, TheSequenceBoxTakesBackspaceAndOnlyNumbersFrom1To999) {
    Edit(true, [&](TfrmRemCoverSheet& Form) -> ui::TModalResult {
        SelectRow(Form, "Mood");
        // The handler takes the key by reference and swallows it by setting it to 0. Backspace
        // comes back unchanged and the letter x comes back as 0.
        char32_t key = U'\b';
        Form.edtSeq->OnKeyPress(Form.edtSeq, key);
        EXPECT_EQ(key, U'\b');
        key = U'x';
        Form.edtSeq->OnKeyPress(Form.edtSeq, key);
        EXPECT_EQ(key, 0u);
        // The row starts at 10. Both 0 and 1500 lie outside 1 to 999 and leave it there, while 25
        // is taken over at once, without leaving the box.
        Form.edtSeq->SetText("0");
        EXPECT_EQ(Form.lvCover->Selected()->SubItems()->Strings(0), "10");
        Form.edtSeq->SetText("1500");
        EXPECT_EQ(Form.lvCover->Selected()->SubItems()->Strings(0), "10");
        Form.edtSeq->SetText("25");
        // Taking over 25 reorders the list, so the selection is checked before it is used again.
        if (!Form.lvCover->Selected()) {
            ADD_FAILURE() << "no row selected";
            return ui::mrCancel;
        }
        EXPECT_EQ(Form.lvCover->Selected()->SubItems()->Strings(0), "25");
        // the list is in sequence order: 20, 25, 30
        EXPECT_EQ(Rows(Form.lvCover)[1].substr(0, 4), "Mood");
        // moving up swaps the sequence with the row above
        Form.Move(true);
        EXPECT_EQ(Rows(Form.lvCover)[0].substr(0, 4), "Mood");
        EXPECT_EQ(Form.lvCover->Selected()->SubItems()->Strings(0), "20");
        // Delete removes the row like the remove button
        ui::Word del = ui::VK_DELETE;
        // The key goes straight to the list's own handler, with no shift keys. Of the three rows
        // two are left.
        Form.lvCover->OnKeyDown(Form.lvCover, del, 0);
        EXPECT_EQ(Rows(Form.lvCover).size(), 2u);
        return ui::mrCancel;
    });
}

TEST_F(CoverSheetEditorTest, TheUpDownStepsOverNumbersOtherRowsUse) {
    Edit(true, [&](TfrmRemCoverSheet& Form) -> ui::TModalResult {
        SelectRow(Form, "Mood");  // 10; the other rows hold 20 and 30
        struct Case {
            int NewValue;
            ui::TUpDownDirection Direction;
            bool Allowed;   // the step is taken as asked
            int Sequence;   // the row's sequence afterwards
        };
        // The cases run in order on one row and build on each other. 11 is free, so the step is
        // allowed and the row keeps 10, because the handler alone does not move it. 20 is taken:
        // going up the handler sets 21 itself and refuses the step, and going down it sets 19. 30
        // becomes 31 in the same way. 1000 and 0 are out of range, so the row stays at 31.
        for (const Case& c : {Case{11, ui::updUp, true, 10}, Case{20, ui::updUp, false, 21},
                              Case{20, ui::updDown, false, 19}, Case{30, ui::updUp, false, 31},
                              Case{1000, ui::updUp, false, 31}, Case{0, ui::updDown, false, 31}}) {
            // Starts as true for each case, as the handler reports a refusal by changing it.
            bool allow = true;
            Form.udSeq->OnChangingEx(Form.udSeq, allow, c.NewValue, c.Direction);
            EXPECT_EQ(allow, c.Allowed) << c.NewValue;
            if (!Form.lvCover->Selected()) {
                ADD_FAILURE() << "no row selected after " << c.NewValue;
                return ui::mrCancel;
            }
            EXPECT_EQ(Form.lvCover->Selected()->SubItems()->Strings(0), std::to_string(c.Sequence)) << c.NewValue;
            EXPECT_EQ(Form.lvCover->Selected()->Caption().substr(0, 4), "Mood");
        }
        return ui::mrCancel;
    });
}

TEST_F(CoverSheetEditorTest, ColumnClicksSortBothListsAndTheSameColumnReverses) {
    Edit(false, [&](TfrmRemCoverSheet& Form) -> ui::TModalResult {
        Form.EditLevel(dlUser);
        // These are the sort columns the editor opens with. For the lower list, 2 is the sequence
        // column: it is already ascending further down, and one click on that column reverses it.
        EXPECT_EQ(Form.TopSortTag(), 3);
        EXPECT_EQ(Form.BottomSortTag(), 2);
        // Reads one column as shown: column 0 is the caption and column n is SubItems n - 1.
        auto column = [](ui::TListView* List, int Column) {
            Strings values;
            for (int i = 0; i < List->Items()->Count(); ++i)
                values.push_back(Column == 0 ? List->Items()->Item(i)->Caption()
                                             : List->Items()->Item(i)->SubItems()->Strings(Column - 1));
            return values;
        };
        // Compares neighbours, so equal values pass in both directions. With Numbers the values go
        // through stoi, which puts 9 before 10; as text "10" would come first.
        auto ordered = [](const Strings& Values, bool Up, bool Numbers) {
            for (size_t i = 1; i < Values.size(); ++i) {
                const int c = Numbers ? std::stoi(Values[i - 1]) - std::stoi(Values[i])
                                      : rtl::AnsiCompareText(Values[i - 1], Values[i]);
                if (Up ? c > 0 : c < 0) return false;
            }
            return true;
        };
        // A list with no neighbours to compare would pass the order checks without showing
        // anything.
        if (Form.lvView->Items()->Count() < 3 || Form.lvCover->Items()->Count() < 2) {
            ADD_FAILURE() << "the demo lists are too short to show an order";
            return ui::mrCancel;
        }
        Form.lvView->OnColumnClick(Form.lvView, Form.lvView->Columns()->Items(0));
        EXPECT_TRUE(ordered(column(Form.lvView, 0), true, false));
        Form.lvView->OnColumnClick(Form.lvView, Form.lvView->Columns()->Items(0));
        EXPECT_FALSE(Form.TopSortUp());
        EXPECT_TRUE(ordered(column(Form.lvView, 0), false, false));
        // Another column starts ascending again, although the last sort was descending.
        Form.lvView->OnColumnClick(Form.lvView, Form.lvView->Columns()->Items(1));
        EXPECT_TRUE(Form.TopSortUp());
        EXPECT_TRUE(ordered(column(Form.lvView, 1), true, true));  // 9 before 10: padded
        // the rows the editor acts on follow the order shown
        for (int i = 0; i < Form.lvView->Items()->Count(); ++i)
            EXPECT_EQ(Form.lvView->Items()->Item(i)->Caption(), Form.CumulativeRows()[static_cast<size_t>(i)].Name);

        EXPECT_TRUE(ordered(column(Form.lvCover, 1), true, true));
        Form.lvCover->OnColumnClick(Form.lvCover, Form.lvCover->Columns()->Items(1));
        EXPECT_TRUE(ordered(column(Form.lvCover, 1), false, true));
        // The lower list follows the same rule: a change of column brings back the ascending
        // order.
        Form.lvCover->OnColumnClick(Form.lvCover, Form.lvCover->Columns()->Items(0));
        EXPECT_TRUE(ordered(column(Form.lvCover, 0), true, false));
        return ui::mrCancel;
    });
}

TEST_F(CoverSheetEditorTest, TheStatusButtonsWaitForTheFocusAndTheFocusHookIsRestored) {
    int earlier = 0;
    // Stands in for a hook that was there before the editor. The editor has to call it along with
    // its own work and put it back on closing.
    ui::Screen->OnActiveControlChange = [&](rtl::TObject*) { ++earlier; };
    // The hook refers to the local counter, so it is removed however the test ends.
    rtl::TScopeExit unhook([] { ui::Screen->OnActiveControlChange = nullptr; });
    Edit(false, [&](TfrmRemCoverSheet& Form) -> ui::TModalResult {
        Form.EditLevel(dlUser);
        SelectRow(Form, "Mood");
        EXPECT_TRUE(Form.btnAdd->Enabled());
        EXPECT_TRUE(Form.btnRemove->Enabled());
        // the focus moves to the tree: the screen's hook updates the buttons, after the earlier hook
        const int before = earlier;
        Form.SetActiveControl(Form.tvAll);
        // The hook is called by hand, so the check does not depend on when the platform reports
        // the focus change.
        ui::Screen->OnActiveControlChange(ui::Screen);
        EXPECT_GT(earlier, before);
        EXPECT_FALSE(Form.btnAdd->Enabled());
        EXPECT_FALSE(Form.btnRemove->Enabled());
        EXPECT_TRUE(Form.sbCopyLeft->Enabled());  // the copy buttons do not need the focus
        Form.SetActiveControl(Form.btnOK);
        ui::Screen->OnActiveControlChange(ui::Screen);
        // With the focus on OK, Add is available again, so the edited list is not the one control
        // that keeps it on.
        EXPECT_TRUE(Form.btnAdd->Enabled());
        return ui::mrCancel;
    });
    const int before = earlier;
    ui::Screen->OnActiveControlChange(ui::Screen);
    // Exactly one more call: the earlier hook is back in place and is reached directly, not
    // through a closed editor.
    EXPECT_EQ(earlier, before + 1);
    // The global pointer to the form is cleared as well, so later code does not take the editor
    // for an open one.
    EXPECT_EQ(frmRemCoverSheet, nullptr);
}

TEST_F(CoverSheetEditorTest, AChooserChangeWaitsUntilItsDropDownCloses) {
    Edit(false, [&](TfrmRemCoverSheet& Form) -> ui::TModalResult {
        Form.EditLevel(dlUser);
        const int64_t first = Form.EditingIEN();
        TQBComboBox* chooser = Form.cbxUser;
        int other = -1;
        // Looks for the first entry whose IEN, the first ^-piece, differs from the user being
        // edited. Without a second user the change below could not be seen.
        for (int i = 0; i < chooser->Items()->Count() && other < 0; ++i)
            if (rtl::StrToInt64Def(Piece(chooser->Items()->Strings(i), '^', 1), 0) != first) other = i;
        if (other < 0) {
            ADD_FAILURE() << "the demo needs a second user";
            return ui::mrCancel;
        }
        const int64_t second = rtl::StrToInt64Def(Piece(chooser->Items()->Strings(other), '^', 1), 0);
        chooser->SetDroppedDown(true);
        EXPECT_TRUE(chooser->DroppedDown());
        chooser->SetItemIndex(other);
        // Selecting from code is followed by the change handler, called here as if the user had
        // moved through the open list.
        if (chooser->OnChange) chooser->OnChange(chooser);
        EXPECT_EQ(Form.EditingIEN(), first);  // browsing the open list
        // Closing the list applies the change held back until then, and it also makes the user
        // level the edited one.
        chooser->SetDroppedDown(false);
        EXPECT_EQ(Form.EditingIEN(), second);
        EXPECT_TRUE(Form.cbUser->Checked());
        return ui::mrCancel;
    });
}

TEST_F(CoverSheetEditorTest, TabLeavesTheListsAndTheViewButtonByTheFocusTable) {
    Edit(false, [&](TfrmRemCoverSheet& Form) -> ui::TModalResult {
        Form.EditLevel(dlSystem);
        struct Case {
            ui::TWinControl* From;
            bool Back;
            ui::TWinControl* To;
        };
        // without a screen reader: the static text is passed over
        for (const Case& c : {Case{Form.lvView, false, Form.btnView}, Case{Form.btnView, true, Form.lvView},
                              Case{Form.btnView, false, Form.cbSystem}, Case{Form.cbSystem, true, Form.btnView},
                              Case{Form.stxtLevels, false, Form.cbSystem}}) {
            Form.SetActiveControl(c.From);
            // The form itself must report the key as handled; otherwise the default tab order
            // would decide where the focus goes.
            EXPECT_TRUE(Form.HandleDialogKey(ui::VK_TAB, c.Back ? ui::TShiftState(ui::ssShift) : ui::TShiftState(0)));
            EXPECT_EQ(Form.ActiveControl(), c.To) << c.From->Name() << (c.Back ? " back" : "");
        }
        EXPECT_FALSE(Form.stxtLevels->TabStop());
        return ui::mrCancel;
    });
}

TEST_F(CoverSheetEditorTest, ThePreviewShowsWhatTheCoverSheetWouldShow) {
    Strings shown;
    Edit(false, [&](TfrmRemCoverSheet& Form) -> ui::TModalResult {
        // The click opens the preview inside the editor, and the second function below runs before
        // it returns.
        Form.btnView->Click();
        return ui::mrCancel;
    }, [&](TfrmRemCoverPreview& Preview) -> ui::TModalResult {
        EXPECT_EQ(Preview.Caption(), "Cover Sheet Reminders");
        // The sequences are gathered before the sorting below changes the order of the rows.
        for (int i = 0; i < Preview.lvMain->Items()->Count(); ++i)
            shown.push_back(Preview.lvMain->Items()->Item(i)->SubItems()->Strings(0));
        // the name column sorts by name
        Preview.SortBy(1);
        const std::string first = Preview.lvMain->Items()->Item(0)->Caption();
        Preview.SortBy(1);
        // A second sort by the same column reverses it, so another name comes first.
        EXPECT_NE(Preview.lvMain->Items()->Item(0)->Caption(), first);
        return ui::mrOk;
    });
    // The rows come in sequence order as numbers. Equal sequences are kept as separate rows, which
    // is why 10 and 20 appear three times each.
    EXPECT_EQ(shown, (Strings{"10", "10", "10", "20", "20", "20", "30", "40", "50", "60"}));
}

TEST_F(CoverSheetEditorTest, ChoosingAnotherUserShowsThatUsersDivisionAndServiceAndEmptiesTheClass) {
    // the division chooser lists the institutions of historical visits
    FHost.DataStore().LoadFixture("demo_encounter");
    // The code sets are kept between tests, so they are dropped after the fixture is loaded and
    // again at the end. Otherwise the division chooser could show a list read without these
    // visits.
    ResetVOKCodeSets();
    rtl::TScopeExit forget([] { ResetVOKCodeSets(); });
    Edit(false, [&](TfrmRemCoverSheet& Form) -> ui::TModalResult {
        // the physician: Kestrel Vale Hospital and Medicine
        EXPECT_EQ(Form.cbxDivision->ItemIEN(), 1);
        EXPECT_EQ(Form.cbxService->ItemIEN(), 1);
        // A class is chosen first, so that there is something for the change of user to empty.
        Form.cbxClass->SetExactByIEN(1, "PHYSICIAN");
        Form.cbxClass->OnChange(Form.cbxClass);
        EXPECT_EQ(Form.EditingLevel(), dlUserClass);
        EXPECT_TRUE(Form.cbUserClass->Checked());
        // the clerk works at the hillside clinic, in health information
        Form.cbxUser->SetExactByIEN(1203, "BRENT,OTTILIE");
        // Setting the chooser by IEN is followed by its change handler, which brings in the user's
        // division and service, empties the class and moves the editing to the user level.
        Form.cbxUser->OnChange(Form.cbxUser);
        EXPECT_EQ(Form.cbxDivision->ItemIEN(), 2);
        EXPECT_EQ(Form.cbxService->ItemIEN(), 6);
        EXPECT_EQ(rtl::AnsiCompareText(Form.cbxService->Text(), "HEALTH INFORMATION"), 0) << Form.cbxService->Text();
        EXPECT_EQ(Form.cbxClass->ItemIndex(), -1);
        EXPECT_EQ(Form.cbxClass->Text(), "");
        // the chosen user's level is the one edited now
        EXPECT_EQ(Form.EditingLevel(), dlUser);
        EXPECT_EQ(Form.EditingIEN(), 1203);
        EXPECT_TRUE(Form.cbUser->Checked());
        EXPECT_FALSE(Form.cbUserClass->Checked());
        // the cumulative list is the clerk's: her division's and service's levels, no class
        bool division = false;
        // Each row is checked against the entity its level now stands for: division 2, service 6
        // and user 1203. A row left over from the physician would show 1 or 1201.
        for (const TRemCoverRow& row : Form.CumulativeRows()) {
            if (row.Level == dlDivision) {
                EXPECT_EQ(row.EntityIEN, 2);
                division = true;
            }
            if (row.Level == dlService) { EXPECT_EQ(row.EntityIEN, 6); }
            if (row.Level == dlUser) { EXPECT_EQ(row.EntityIEN, 1203); }
            EXPECT_NE(row.Level, dlUserClass);
        }
        // A missing division row is accepted only if the division has no list of its own to show.
        EXPECT_TRUE(division || Form.Lists().GetCurrent(dlDivision, 2) == nullptr);
        // and back: the physician's division and service again
        Form.cbxUser->SetExactByIEN(1201, "TALLIS,MAREN");
        Form.cbxUser->OnChange(Form.cbxUser);
        EXPECT_EQ(Form.cbxDivision->ItemIEN(), 1);
        EXPECT_EQ(Form.cbxService->ItemIEN(), 1);
        EXPECT_EQ(Form.EditingIEN(), 1201);
        return ui::mrCancel;
    });
}

TEST_F(CoverSheetEditorTest, AMoveToTheEndOfTheListLeavesTheFocusOnTheOtherMoveButton) {
    Edit(true, [&](TfrmRemCoverSheet& Form) -> ui::TModalResult {
        if (Form.lvCover->Items()->Count() < 3) {
            ADD_FAILURE() << "the physician's list needs three rows";
            return ui::mrCancel;
        }
        // The middle row is the starting point, because both move buttons have somewhere to go
        // from there. With three rows the selection then runs 1, 0, 1, 2.
        Form.lvCover->SetItemIndex(1);
        Form.UpdateButtons();
        // A button that is still disabled or not yet shown cannot take the focus, so the test
        // waits until it can.
        ui::test::WaitFor([&] { return Form.sbUp->CanFocus(); });
        Form.sbUp->SetFocus();
        EXPECT_EQ(Form.ActiveControl(), Form.sbUp);
        Form.sbUp->Click();  // to the top: Up is done
        EXPECT_EQ(Form.lvCover->ItemIndex(), 0);
        EXPECT_FALSE(Form.sbUp->Enabled());
        // A disabled button cannot keep the focus. Handing it to the opposite button lets a
        // keyboard user go on moving the row.
        EXPECT_EQ(Form.ActiveControl(), Form.sbDown);
        // Down twice reaches the bottom: the focus goes back to Up
        Form.sbDown->Click();
        EXPECT_EQ(Form.ActiveControl(), Form.sbDown) << "Down still has somewhere to go";
        Form.sbDown->Click();
        EXPECT_EQ(Form.lvCover->ItemIndex(), Form.lvCover->Items()->Count() - 1);
        EXPECT_FALSE(Form.sbDown->Enabled());
        EXPECT_EQ(Form.ActiveControl(), Form.sbUp);
        return ui::mrCancel;
    });
}

TEST_F(CoverSheetEditorTest, TheLevelTitleIsAsHighAsItsTextAndTheLevelsStayBelowIt) {
    for (const bool asUser : {false, true}) {
        Edit(asUser, [&](TfrmRemCoverSheet& Form) -> ui::TModalResult {
            ui::TBitmap measure;
            // The text is measured on a separate bitmap in the title's own font, so the expected
            // height follows the font in use and is not a fixed number.
            measure.Canvas()->Font()->Assign(Form.stxtLevels->Font());
            const int text = measure.Canvas()->TextHeight(Form.stxtLevels->Caption());
            // Makes sure that the measurement itself worked; a height of 0 would let the next
            // check pass for a title of no height.
            EXPECT_GT(text, 8);
            EXPECT_GE(Form.stxtLevels->Height(), text) << "the title is cut off";
            const int below = Form.stxtLevels->Top() + Form.stxtLevels->Height();
            ui::TPanel* panel = asUser ? Form.pnlUser : Form.pnlLevels;
            EXPECT_TRUE(panel->Visible());
            EXPECT_GE(panel->Top(), below) << "the title is under the panel";
            // the level boxes and choosers fit in their panel, and the panel ends above the list's title
            for (ui::TControl* c : std::initializer_list<ui::TControl*>{Form.cbUser, Form.cbxUser})
                EXPECT_LE(c->Top() + c->Height(), Form.pnlLevels->Height()) << c->Name();
            // The label is looked up by its component name, and the cast gives null if it is
            // missing or is not a control.
            auto* lblView = dynamic_cast<ui::TControl*>(Form.FindComponent("lblView"));
            if (!lblView) {
                ADD_FAILURE() << "no title over the cumulative list";
                return ui::mrCancel;
            }
            EXPECT_LE(panel->Top() + panel->Height(), lblView->Top());
            return ui::mrCancel;
        });
    }
}

// Opened from a window, the editor comes up centred over it, inside the screen's work area, also
// when that window is near the screen's edge.
TEST_F(CoverSheetEditorTest, TheEditorOpensOverTheWindowItIsOpenedFrom) {
    const ui::TRect work = ui::Screen->WorkAreaRect();
    auto opener = rtl::CreateUnique<ui::TForm>(nullptr);
    opener->SetCaption("Opener");
    struct Case {
        int X, Y, W, H;
        bool Clamped;   // the editor cannot be centred over it: it is moved inside the work area
    };
    // The first opener nearly fills the work area, so the centred editor fits. The second is a 200
    // by 150 window in the bottom right corner, where a centred editor would reach past the right
    // and lower edges.
    const Case cases[] = {{work.Left + 10, work.Top + 10, work.Width() - 20, work.Height() - 20, false},
                          {work.Right - 200, work.Bottom - 150, 200, 150, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.X);
        opener->SetBounds(c.X, c.Y, c.W, c.H);
        opener->Show();
        ui::test::ReportWindowActivated(opener.get());
        // The opener must be the active form before the editor opens. Activation can arrive late,
        // so it is reported and then waited for.
        ASSERT_TRUE(ui::test::WaitFor([&] { return ui::Screen->ActiveForm() == opener.get(); }));
        Edit(true, [&](TfrmRemCoverSheet& Form) -> ui::TModalResult {
            // Half the difference in width is added to the opener's left edge: an opener at 10
            // that is 1000 wide and an editor 800 wide would give 110. The height works the same
            // way.
            const int x = opener->Left() + (opener->Width() - Form.Width()) / 2;
            const int y = opener->Top() + (opener->Height() - Form.Height()) / 2;
            if (c.Clamped) {
                // The editor is moved just far enough: its right and lower edges lie on those of
                // the work area.
                EXPECT_EQ(Form.Left(), work.Right - Form.Width());
                EXPECT_EQ(Form.Top(), work.Bottom - Form.Height());
            } else {
                EXPECT_EQ(Form.Left(), x);
                EXPECT_EQ(Form.Top(), y);
            }
            EXPECT_GE(Form.Left(), work.Left);
            EXPECT_GE(Form.Top(), work.Top);
            return ui::mrCancel;
        });
        // The opener is hidden before the next case gives it new bounds and shows and activates it
        // again.
        opener->Hide();
    }
}

// In user mode the levels are hidden: the cumulative list starts under the user's location and
// takes the room they leave, rather than an empty area above it; an addition to her list shows in
// it; and no level's reminder is listed twice (a reminder two levels list shows once for each).
TEST_F(CoverSheetEditorTest, InUserModeTheCumulativeListTakesTheLevelsRoomAndShowsWhatIsAdded) {
    // The list's height with the levels shown is measured first and serves as the base for user
    // mode.
    int levelsHeight = 0;
    Edit(false, [&](TfrmRemCoverSheet& Form) -> ui::TModalResult {
        levelsHeight = Form.lvView->Height();
        return ui::mrCancel;
    });
    Edit(true, [&](TfrmRemCoverSheet& Form) -> ui::TModalResult {
        auto* lblView = dynamic_cast<ui::TControl*>(Form.FindComponent("lblView"));
        if (!lblView) {
            ADD_FAILURE() << "no title over the cumulative list";
            return ui::mrCancel;
        }
        const int panelBottom = Form.pnlUser->Top() + Form.pnlUser->Height();
        EXPECT_GE(lblView->Top(), panelBottom);
        EXPECT_LE(lblView->Top(), panelBottom + 8) << "an empty area over the cumulative list";
        EXPECT_GE(Form.lvView->Top(), lblView->Top() + lblView->Height());
        // The list must gain more than 60 in height, so that moving its title up without enlarging
        // the list would not pass.
        EXPECT_GT(Form.lvView->Height(), levelsHeight + 60);
        EXPECT_LE(Form.lvView->Top() + Form.lvView->Height(), Form.lblEdit->Top());

        // Level, entity and ID together identify a row. The same reminder at the user and system
        // levels gives two different keys; a key seen twice means that one level lists it twice,
        // and insert then reports false.
        auto key = [](const TRemCoverRow& Row) {
            return std::to_string(Row.Level) + "/" + std::to_string(Row.EntityIEN) + "/" + Row.ID;
        };
        std::set<std::string> seen;
        for (const TRemCoverRow& row : Form.CumulativeRows()) EXPECT_TRUE(seen.insert(key(row)).second) << key(row);

        SelectInTree(Form, "WEIGHT AND NUTRITION SCREEN (Weight and Nutrition Screen - Local)");
        Form.CopyIn();
        // The rows are fetched after CopyIn, so they include the addition.
        const std::vector<TRemCoverRow>& rows = Form.CumulativeRows();
        const auto added = std::find_if(rows.begin(), rows.end(), [](const TRemCoverRow& Row) {
            return Row.Level == dlUser && Row.ID == "R612";
        });
        if (added == rows.end()) {
            ADD_FAILURE() << "the addition is not in the cumulative list";
            return ui::mrCancel;
        }
        // The position among the rows is also the position in the list view, since both are kept
        // in the same order.
        const int index = static_cast<int>(added - rows.begin());
        EXPECT_EQ(Form.lvView->Items()->Item(index)->SubItems()->Strings(1), "User");
        EXPECT_GE(index, Form.lvView->TopIndex());
        // The visible range runs from TopIndex up to, but not including, TopIndex plus the number
        // of visible rows. The list has to scroll when the new row falls outside it.
        EXPECT_LT(index, Form.lvView->TopIndex() + Form.lvView->VisibleRowCount()) << "the addition is out of view";
        return ui::mrCancel;
    });
}

namespace {

// The reader's process among the running ones.
class TReaderProcess : public rtl::IProcessTable {
public:
    TReaderProcess() { rtl::SetProcessTable(this); }
    ~TReaderProcess() override { rtl::SetProcessTable(nullptr); }
    std::vector<rtl::TProcessEntry> Processes() const override { return {{7, ScreenReaderProcessName(), "", ""}}; }
};

// The members are built in the order written: the process is listed before the recording reader is
// set up, and it stays listed until the reader is gone.
class CoverSheetEditorSpokenTest : public CoverSheetEditorTest {
protected:
    TReaderProcess FProcess;
    TRecordingReader FReader{"zelt-remcover-reader", ZELT_TEST_READER_PLUGIN};
};

}  // namespace

TEST_F(CoverSheetEditorSpokenTest, AddingRemovingAndMovingAreSpoken) {
    // Without an active reader nothing would be spoken, and the checks below would say nothing
    // about the editor, so the test stops here.
    ASSERT_TRUE(ScreenReaderSystemActive());
    ASSERT_TRUE(FReader.Recording());
    Edit(true, [&](TfrmRemCoverSheet& Form) -> ui::TModalResult {
        const std::string weight = "WEIGHT AND NUTRITION SCREEN (Weight and Nutrition Screen - Local)";
        SelectInTree(Form, weight);
        // The log is cleared just before each action, because selecting a row or moving the focus
        // can be spoken too.
        FReader.ClearLog();
        Form.CopyIn();
        EXPECT_EQ(FReader.Spoken(), Strings{weight + "added to User level reminders list"});
        FReader.ClearLog();
        // The row just added is still the selected one, at the end of the list, so it can move up
        // and then down again.
        Form.Move(true);
        EXPECT_EQ(FReader.Spoken(), Strings{"Reminder Moved up in Sequence"});
        FReader.ClearLog();
        Form.Move(false);
        EXPECT_EQ(FReader.Spoken(), Strings{"Reminder Moved down in Sequence"});
        FReader.ClearLog();
        SelectRow(Form, "Mood");
        // The caption is kept before the removal, as the row is gone when the spoken text is
        // compared.
        const std::string mood = Form.lvCover->Selected()->Caption();
        FReader.ClearLog();
        Form.CopyOut();
        EXPECT_EQ(FReader.Spoken(), Strings{mood + "removed from User level reminders list"});
        // a refused addition says nothing
        SelectInTree(Form, weight);
        FReader.ClearLog();
        // The reminder is still in the list from the first step, so the addition ends in a message
        // box and the log stays empty.
        Form.CopyIn();
        EXPECT_EQ(FBoxes.back(), ": List already contains this Reminder");
        EXPECT_TRUE(FReader.Spoken().empty());
        return ui::mrCancel;
    });
}

TEST_F(CoverSheetEditorSpokenTest, WithAReaderTheLevelTitleIsATabStopInTheFocusTable) {
    Edit(false, [&](TfrmRemCoverSheet& Form) -> ui::TModalResult {
        EXPECT_TRUE(Form.stxtLevels->TabStop());
        EXPECT_TRUE(Form.stxtLevels->Visible());
        struct Case {
            ui::TWinControl* From;
            bool Back;
            ui::TWinControl* To;
        };
        // With a reader the title becomes a stop of its own between the view button and the first
        // level box, in both directions. The two controls that lead straight to each other without
        // a reader now both lead to the title.
        for (const Case& c : {Case{Form.btnView, false, Form.stxtLevels}, Case{Form.cbSystem, true, Form.stxtLevels},
                              Case{Form.stxtLevels, false, Form.cbSystem}, Case{Form.stxtLevels, true, Form.btnView}}) {
            Form.SetActiveControl(c.From);
            EXPECT_TRUE(Form.HandleDialogKey(ui::VK_TAB, c.Back ? ui::TShiftState(ui::ssShift) : ui::TShiftState(0)));
            // The control the focus came from is named in the message, with the direction, since
            // the four cases share this one check.
            EXPECT_EQ(Form.ActiveControl(), c.To) << c.From->Name() << (c.Back ? " back" : "");
        }
        return ui::mrCancel;
    });
}

}  // namespace zelt::test
