// The "Available Reminders" window over the demo patient's reminders: its placement, the rows kept
// beside the visible tree rows through expanding and collapsing, sorting by a column, the font
// rule, the header while reminders are evaluated, the Action menu's states, and a picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "RemindersFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsMenus.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Forms.h"
#include "reminders/fReminderTree.h"
#include "reminders/uReminders.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

using Strings = std::vector<std::string>;

// The window and its remembered place live in globals, so the fixture resets both around each
// test. Otherwise a test would inherit the position or the open window of the one before it.
class ReminderWindowTest : public RemindersTest {
protected:
    // All four numbers must be zero for the first Open to use the window's own size and the centre
    // of the work area. A place left by an earlier test would be taken as the one to restore.
    ReminderWindowTest() {
        ResetReminderTreeData();
        RemTreeDlgLeft = RemTreeDlgTop = RemTreeDlgWidth = RemTreeDlgHeight = 0;
        SelectPatient(Ashford);
    }
    // Tests that free the window themselves leave frmReminderTree null, so the check prevents a
    // second free. Freeing the window also writes the RemTreeDlg globals again, which is why the
    // constructor zeroes them.
    ~ReminderWindowTest() override {
        if (frmReminderTree) ui::FreeComponent(frmReminderTree);
        ResetReminderTreeData();
    }
    // The pointer returned is the global itself. It is valid only until the window is freed, by
    // FreeComponent or by ClearReminderData.
    TfrmReminderTree* Open() {
        ViewReminderTree();
        return frmReminderTree;
    }
    // The tree's visible rows as "text|due|last|priority", one per list row, checked row for row.
    Strings Rows(TfrmReminderTree* Form) const {
        // GetNext also steps into collapsed folders, so a node counts as visible only when every
        // ancestor is expanded. A node without a parent passes without a check.
        Strings rows;
        std::vector<ui::TTreeNode*> visible;
        for (ui::TTreeNode* node = Form->tvRem->Items()->GetFirstNode(); node; node = node->GetNext()) {
            bool shown = true;
            for (ui::TTreeNode* p = node->Parent(); p; p = p->Parent()) shown = shown && p->Expanded();
            if (shown) visible.push_back(node);
        }
        // The checks here are EXPECT because ASSERT cannot be used in a function that returns a
        // value. After a count mismatch the loop still runs, bounded by both counts.
        EXPECT_EQ(Form->lbRem->Items()->Count(), static_cast<int>(visible.size()));
        for (int i = 0; i < Form->lbRem->Items()->Count() && i < static_cast<int>(visible.size()); ++i) {
            // Compares node pointers, not texts, so two reminders with the same name in different
            // places cannot be mistaken for each other.
            EXPECT_EQ(Form->lbRem->Items()->Objects(i), visible[static_cast<size_t>(i)]) << i;
            rows.push_back(visible[static_cast<size_t>(i)]->Text() + "|" + Form->lbRem->Items()->Strings(i));
        }
        return rows;
    }
    // Looks up a node by the first piece of its data: "C-2" for a folder, "R901" for a reminder.
    // The cast passes null through, so callers check for it where the node may be absent.
    static TQBTreeNode* Find(TfrmReminderTree* Form, const std::string& Id) {
        return static_cast<TQBTreeNode*>(Form->tvRem->FindPieceNode(Id, 1));
    }
    // The names of a folder's reminders in tree order.
    static Strings Children(ui::TTreeNode* Node) {
        Strings names;
        for (int i = 0; i < Node->Count(); ++i) names.push_back(Node->Item(i)->Text());
        return names;
    }
};

}  // namespace

TEST_F(ReminderWindowTest, TheWindowOpensCentredReopensWhereLeftAndFallsBackWhenItNoLongerFits) {
    TfrmReminderTree* form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Caption(), "Available Reminders");
    EXPECT_EQ(form->HelpContext(), 11200);
    EXPECT_EQ(form->FormStyle(), ui::fsStayOnTop);
    const ui::TRect area = ui::Screen->WorkAreaRect();
    // The right and bottom edges are counted as inside the area, hence the + 1. The placement code
    // must count the same way or the centred positions differ by a pixel.
    const int W = area.Right - area.Left + 1, H = area.Bottom - area.Top + 1;
    EXPECT_EQ(form->Left(), area.Left + (W - form->Width()) / 2);
    EXPECT_EQ(form->Top(), area.Top + (H - form->Height()) / 2);
    // Four different numbers, so that a mix-up of left with top or width with height shows up.
    form->SetBounds(area.Left + 20, area.Top + 30, 420, 260);
    ui::FreeComponent(form);
    EXPECT_EQ(frmReminderTree, nullptr);
    // The place is kept relative to the work area: the window stood at area.Left + 20 and 20 is
    // stored. Reopening adds the area's origin back.
    EXPECT_EQ(RemTreeDlgLeft, 20);
    EXPECT_EQ(RemTreeDlgTop, 30);

    form = Open();
    EXPECT_EQ(form->Left(), area.Left + 20);
    EXPECT_EQ(form->Top(), area.Top + 30);
    EXPECT_EQ(form->Width(), 420);
    EXPECT_EQ(form->Height(), 260);
    ui::FreeComponent(form);

    // a place kept from a bigger screen: back to the centre, keeping the size
    RemTreeDlgLeft = W - 100;
    // At W - 100 a window 420 wide would reach 320 pixels past the right edge. Both coordinates
    // then return to the centre, although the kept top of 30 would still fit.
    form = Open();
    EXPECT_EQ(form->Left(), area.Left + (W - 420) / 2);
    EXPECT_EQ(form->Top(), area.Top + (H - 260) / 2);
}

TEST_F(ReminderWindowTest, PlacementRulesForGivenDefaults) {
    ui::TForm form(nullptr);
    const ui::TRect area = ui::Screen->WorkAreaRect();
    const int W = area.Right - area.Left + 1, H = area.Bottom - area.Top + 1;
    // Def* is the default place and L, T, Wd, Ht the remembered one. The last four fields are the
    // expected result, with Left and Top relative to the work area.
    struct Case {
        int DefX, DefY, DefW, DefH, L, T, Wd, Ht;
        int Left, Top, Width, Height;
    };
    // In the third case the top is 400 - 200 = 200. In the fourth it is 100 - 200 = -100, raised
    // to 0, and the T of 5 is ignored because the remembered size is zero. In the last, left W and
    // top H + 200 - 200 = H are pulled back until the window touches the right and bottom edges.
    const Case cases[] = {
        {0, 0, 300, 200, 0, 0, 0, 0, (W - 300) / 2, (H - 200) / 2, 300, 200},  // centred
        {0, 0, 300, 200, 10, 15, 320, 210, 10, 15, 320, 210},                  // kept
        {50, 400, 300, 200, 0, 0, 0, 0, 50, 200, 300, 200},                    // DefY is the bottom edge
        {-5, 100, 300, 200, 0, 5, 0, 0, 0, 0, 300, 200},                       // moved inside
        {W, H + 200, 300, 200, 0, 0, 0, 0, W - 300, H - 200, 300, 200},
    };
    for (const Case& c : cases) {
        // One form serves all cases, so each call has to set all four bounds; anything left unset
        // would carry over from the case before.
        SetReminderFormBounds(&form, c.DefX, c.DefY, c.DefW, c.DefH, c.L, c.T, c.Wd, c.Ht);
        EXPECT_EQ(form.Left(), area.Left + c.Left) << c.DefX << "," << c.DefY;
        EXPECT_EQ(form.Top(), area.Top + c.Top) << c.DefX << "," << c.DefY;
        EXPECT_EQ(form.Width(), c.Width);
        EXPECT_EQ(form.Height(), c.Height);
    }
}

TEST_F(ReminderWindowTest, RowsFollowTheVisibleTreeRowsThroughExpandingAndCollapsing) {
    TfrmReminderTree* form = Open();
    // Due is open on the first build; the due reminders show their dates beside them
    const Strings first = Rows(form);
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0], "Due|^^");
    ui::TTreeNode* appl = Find(form, "C-3");
    ui::TTreeNode* other = Find(form, "C-6");
    ASSERT_NE(appl, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(appl->Expanded());
    const int before = form->lbRem->Items()->Count();
    // Expand(false) opens one level only. The categories inside stay closed, so the list grows by
    // exactly other->Count() rows.
    other->Expand(false);
    const int row = form->RowOf(other);
    ASSERT_GT(row, 0);
    EXPECT_EQ(form->lbRem->Items()->Count(), before + other->Count());
    EXPECT_EQ(form->lbRem->Items()->Objects(row + 1), other->Item(0));
    ui::TTreeNode* category = other->Item(0);
    category->Expand(false);
    EXPECT_EQ(form->lbRem->Items()->Objects(form->RowOf(category) + 1), category->Item(0));
    // Called for the row-by-row checks inside it; the returned texts are not needed.
    Rows(form);
    // The category underneath was still open, yet its rows must go as well, since a row needs all
    // its ancestors expanded. The count therefore returns to the starting value.
    other->Collapse(false);
    EXPECT_EQ(form->lbRem->Items()->Count(), before);
    Rows(form);
}

TEST_F(ReminderWindowTest, SortingByDueDateAndBackToTheBuildOrder) {
    // Piece 3 is the due date, with the year counted from 1700: 3260105 is January 5, 2026. Piece
    // 5 is the priority, and a 1 in piece 6 puts the reminder in the Due folder.
    EvaluatedReminders->Add("901^Alpha^3260105^^1^1^0");
    EvaluatedReminders->Add("902^Bravo^3260301^^3^1^0");
    EvaluatedReminders->Add("903^Charlie^^^2^1^0");
    EvaluatedReminders->Add("904^Delta^3260201^^2^1^0");
    RemindersStarted = InitialRemindersLoaded = true;  // only these
    TfrmReminderTree* form = Open();
    ui::TTreeNode* due = Find(form, "C-2");
    ASSERT_NE(due, nullptr);
    EXPECT_EQ(Children(due), (Strings{"Alpha", "Bravo", "Charlie", "Delta"}));
    ui::THeaderSection* dueDate = form->hcRem->Sections()->Items(1);
    form->hcRemSectionClick(form->hcRem, dueDate);
    // the first click gives decreasing dates; no date sorts lowest
    EXPECT_EQ(Children(due), (Strings{"Bravo", "Delta", "Alpha", "Charlie"}));
    // Sorting must not close the folder, and the list beside the tree has to be reordered with it,
    // which Rows checks.
    EXPECT_TRUE(due->Expanded());
    Rows(form);
    form->hcRemSectionClick(form->hcRem, dueDate);
    EXPECT_EQ(Children(due), (Strings{"Charlie", "Alpha", "Delta", "Bravo"}));
    ui::THeaderSection* name = form->hcRem->Sections()->Items(0);
    // Unlike the date column, the name column starts in increasing order on its first click and
    // reverses on the second.
    form->hcRemSectionClick(form->hcRem, name);
    EXPECT_EQ(Children(due), (Strings{"Alpha", "Bravo", "Charlie", "Delta"}));
    form->hcRemSectionClick(form->hcRem, name);
    EXPECT_EQ(Children(due), (Strings{"Delta", "Charlie", "Bravo", "Alpha"}));
    // The priorities are Bravo 3, Delta 2, Charlie 2, Alpha 1, and the first click sorts them
    // decreasing. Delta and Charlie tie and are expected in the order the preceding name sort left
    // them.
    form->hcRemSectionClick(form->hcRem, form->hcRem->Sections()->Items(3));
    EXPECT_EQ(Children(due), (Strings{"Bravo", "Delta", "Charlie", "Alpha"}));
    const Strings rows = Rows(form);
    // Row 0 is the Due folder itself, so row 1 is its first reminder. The empty middle piece is
    // the missing last date, and priority 3 is shown as Low.
    EXPECT_EQ(rows[1], "Bravo|03/01/2026^^Low");
}

TEST_F(ReminderWindowTest, RowsGrowWithTheFontAndTwoPixelsMoreAbove12Points) {
    TfrmReminderTree* form = Open();
    for (int size : {8, 10, 12, 14, 18}) {
        form->SetFontSize(size);
        // Integer division rounds the height down to an even number: a font 13 pixels high gives
        // (13 + 6) / 2 * 2 = 18, one of 14 gives 20. The extra 2 keeps it even, and size 12 itself
        // does not get it.
        const int rule = (QBCtrls::FontHeightPixel(form->Font()) + 6) / 2 * 2 + (size > 12 ? 2 : 0);
        EXPECT_EQ(form->lbRem->ItemHeight(), rule) << size;
        EXPECT_EQ(form->lbRem->ItemHeight() % 2, 0) << size;
        EXPECT_EQ(form->hcRem->Sections()->Items(1)->Width(), form->DateColWidth);
        EXPECT_EQ(form->pnlTopRight->Width() >= form->DateColWidth + form->LastDateColWidth + form->PriorityColWidth + 4, true);
    }
}

TEST_F(ReminderWindowTest, TheHeaderSaysWhileRemindersAreEvaluatedInTheBackground) {
    TfrmReminderTree* form = Open();
    EXPECT_EQ(form->hcRem->Sections()->Items(0)->Text(), "Available Reminders");
    CoverSheetRemindersInBackground = true;
    // The header is read only after a Begin/End pair, so the open window has been told of an
    // update since the flag changed.
    BeginReminderUpdate();
    EndReminderUpdate(true);
    EXPECT_EQ(form->hcRem->Sections()->Items(0)->Text(), "Available Reminders (Evaluating Reminders...)");
    CoverSheetRemindersInBackground = false;
    BeginReminderUpdate();
    EndReminderUpdate(true);
    EXPECT_EQ(form->hcRem->Sections()->Items(0)->Text(), "Available Reminders");
}

TEST_F(ReminderWindowTest, TheActionMenuFollowsTheSelectionAndTheProcessedReminders) {
    TfrmReminderTree* form = Open();
    ui::TTreeNode* due = Find(form, "C-2");
    ASSERT_NE(due, nullptr);
    ASSERT_GT(due->Count(), 0);
    form->tvRem->SetSelected(due->Item(0));
    EXPECT_TRUE(form->memEval->Enabled());
    EXPECT_FALSE(form->memEvalCat->Enabled());
    // The View menu carries the data string of the selected node, so its entries know which
    // reminder they are for.
    EXPECT_EQ(form->memView->Data(), static_cast<TQBTreeNode*>(due->Item(0))->StringData());
    form->tvRem->SetSelected(due);
    EXPECT_FALSE(form->memEval->Enabled());
    EXPECT_TRUE(form->memEvalCat->Enabled());
    // The category entry keeps the selected folder's pointer as an integer in its Tag, so the Tag
    // is meaningful only while that node exists.
    EXPECT_EQ(form->memEvalCat->Tag(), reinterpret_cast<long long>(due));
    // This folder holds categories rather than reminders directly, and evaluating it as one
    // category is not offered.
    form->tvRem->SetSelected(Find(form, "C-6"));
    EXPECT_FALSE(form->memEvalCat->Enabled());
    EXPECT_TRUE(form->memRefresh->Enabled());
    EXPECT_FALSE(form->memEvalAll->Enabled());
    ProcessedReminders->Add("601^Influenza Immunization");
    // EnableActions is not called in between: the entry has to follow the change of the list by
    // itself.
    EXPECT_TRUE(form->memEvalAll->Enabled());
    EXPECT_TRUE(form->memAction->Enabled());
    ReminderDialogActiveProc = [] { return true; };
    // Replacing the callback notifies nobody, so the states are recomputed by hand here. While a
    // reminder dialog is reported active, refreshing is not allowed.
    form->EnableActions();
    EXPECT_FALSE(form->memRefresh->Enabled());
    // The callback is a global and would affect later tests. The checks before it are EXPECT, so a
    // failed one does not skip this reset.
    ReminderDialogActiveProc = nullptr;
    // the View menu is rebuilt with the folder entries on opening
    form->memView->Click();
    EXPECT_EQ(form->memView->Items(form->memView->Count() - 1)->Caption(), "Reminder Icon Legend");
    EXPECT_NE(form->memView->Find("Other Categories"), nullptr);
}

// The View menu opened from the window's menu bar, as the user opens it: the folder entries with
// nothing selected, the selected reminder's entries above them; its entries do what they say.
TEST_F(ReminderWindowTest, TheViewMenuOpenedFromTheMenuBarListsItsEntriesAndTheyWork) {
    TfrmReminderTree* form = Open();
    // The menu is driven through the real menu bar, which needs the window to be on screen first.
    ASSERT_TRUE(ui::test::WaitUntilOnScreen(form));
    auto captions = [form] {
        Strings shown;
        for (const auto& [caption, enabled] : ui::test::OpenMenuInMenuBar(form, "&View")) shown.push_back(caption);
        return shown;
    };
    const Strings folders = {"Due", "Applicable", "Not Applicable", "All Evaluated", "Other Categories",
                             "Reminder Icon Legend"};
    form->tvRem->SetSelected(nullptr);
    EXPECT_EQ(captions(), folders);
    ui::TTreeNode* due = Find(form, "C-2");
    ASSERT_NE(due, nullptr);
    ASSERT_GT(due->Count(), 0);
    ui::TTreeNode* reminder = due->Item(0);
    form->tvRem->SetSelected(reminder);
    Strings withReminder = {"Clinical Maintenance", "Education Topic Definition", "Reminder Inquiry",
                            "Reference Information"};
    withReminder.insert(withReminder.end(), folders.begin(), folders.end());
    EXPECT_EQ(captions(), withReminder);
    // and back to the folders alone: the reminder's entries do not stay behind
    form->tvRem->SetSelected(nullptr);
    EXPECT_EQ(captions(), folders);

    // Clinical Maintenance of the selected reminder: its text in a report box
    form->tvRem->SetSelected(reminder);
    const std::string name = Piece(static_cast<TQBTreeNode*>(reminder)->StringData(), '^', 2);
    std::string shown;
    {
        // The handler answers the report box in place of a user, so the test does not block on it,
        // and records its caption. The scope must stay alive until the wait below has ended.
        ui::TModalHandlerScope scope([&shown](ui::TCustomForm& Form) {
            shown = Form.Caption();
            return ui::mrOk;
        });
        // Opening the menu once rebuilds its entries for the reminder just selected; the last
        // opening was made with nothing selected.
        captions();
        ASSERT_TRUE(ui::test::ChooseInMenuBar(form, "&View", "Clinical Maintenance"));
        EXPECT_TRUE(ui::test::WaitFor([&shown] { return !shown.empty(); }));
    }
    EXPECT_EQ(shown, "Clinical Maintenance: " + name);
    EXPECT_EQ(CallsOf("QBQQKYJW REMINDER DETAIL").size(), 1u);

    // a folder entry shows or hides its folder, and the host keeps the choice
    ASSERT_EQ(Find(form, "C-4"), nullptr);
    captions();
    ASSERT_TRUE(ui::test::ChooseInMenuBar(form, "&View", "Not Applicable"));
    // The node is looked up afresh on each try, because the folder appears only once the menu
    // choice has been carried out.
    EXPECT_TRUE(ui::test::WaitFor([&] { return Find(form, "C-4") != nullptr; }));
    ASSERT_FALSE(CallsOf("QBQQKY SET FOLDERS").empty());
    // The folder choice is sent as letters in the first literal, where N stands for Not
    // Applicable. The last call is the one that holds the new choice.
    EXPECT_NE(Literals(CallsOf("QBQQKY SET FOLDERS").back())[0].find('N'), std::string::npos);
}

TEST_F(ReminderWindowTest, EscapeClosesTheWindowAndClearingTheRemindersFreesIt) {
    TfrmReminderTree* form = Open();
    EXPECT_EQ(form->mnuExit->ShortCut(), ui::ShortCut(ui::VK_ESCAPE, 0));
    ClearReminderData();
    // ClearReminderData frees the window and clears the global, so form dangles from here on and
    // the destructor has nothing left to free.
    EXPECT_EQ(frmReminderTree, nullptr);
}

TEST_F(ReminderWindowTest, APictureOfTheWindow) {
    TfrmReminderTree* form = Open();
    Find(form, "C-6")->Expand(false);
    const std::string file = (std::filesystem::current_path() / "reminder-tree.png").string();
    // A picture from an earlier run would let the size check pass without a new one being written.
    // Removing a file that does not exist is not an error.
    std::filesystem::remove(file);
    ui::Application->ProcessMessages();  // what is pending is drawn first
    ASSERT_TRUE(ui::test::SaveScreenshot(form, file));
    EXPECT_GT(std::filesystem::file_size(file), 2000u);
}

TEST_F(ReminderWindowTest, NodeCaptionsSayTheStatusForTheScreenReader) {
    EvaluatedReminders->Add("901^Alpha^^^2^1^0");
    EvaluatedReminders->Add("902^Bravo^^^2^0^0");
    EvaluatedReminders->Add("903^Charlie^^^2^2^0");
    EvaluatedReminders->Add("904^Delta^^^2^3^0");
    RemindersStarted = InitialRemindersLoaded = true;
    // Must be set before Open, which builds the tree. With E the All Evaluated folder C-5 is
    // present, so reminders of all four statuses can be found in the tree.
    Answer("QBQQKY GET FOLDERS", "E");
    TfrmReminderTree* form = Open();
    const std::pair<const char*, const char*> cases[] = {
        {"R901", "Alpha -- DUE"}, {"R902", "Bravo -- Applicable"}, {"R903", "Charlie -- Not Applicable"},
        {"R904", "Delta -- Not Evaluated"}, {"C-5", "All Evaluated"}};
    for (const auto& [id, caption] : cases) {
        TQBTreeNode* node = Find(form, id);
        ASSERT_NE(node, nullptr) << id;
        std::string text = node->Text();
        // The handler changes the copy in text, not the node. Reminders get their status from
        // piece 6 (1 due, 0 applicable, 2 not applicable, 3 not evaluated), while a folder's
        // caption stays as it is.
        form->tvRem->OnNodeCaptioning(node, text);
        EXPECT_EQ(text, caption);
    }
}

}  // namespace zelt::test
