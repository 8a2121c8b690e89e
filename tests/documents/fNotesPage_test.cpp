// The notes page around its list: what the first display sets up (interdisciplinary actions,
// spelling items, the editor's tab stops, picture texts), a context change with dialogs open over
// the page in both modes, the splitters placed and dragged, the date-range and custom views, the
// tree popup, interdisciplinary children ordered on expand and the sizes kept across sessions.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "NotesPageFixture.h"
#include "accessibility/QZ508ImageListLabeler.h"
#include "accessibility/QZ508StaticText.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "controls/QBSplitter.h"
#include "documents/fDNXView.h"
#include "documents/fNotesBD.h"
#include "documents/uDocTree.h"
#include "documents/uSpell.h"
#include "encounter/fEncounterFrame.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/TreeView.h"
#include "support/ui/UiTestSupport.h"
#include "templates/dShared.h"
#include "templates/drawers/mDrawers.h"
#include "templates/fields/fTemplateDialog.h"

namespace zelt::test {
namespace {

using Lines = std::vector<std::string>;

// Every modal window opened in these tests ends in the handler below, so none waits for a user.
// Its caption is recorded, and it is cancelled unless the test has put an answer into FDialog. The
// remaining helpers measure controls in page coordinates and drag the splitters with mouse
// messages.
class NotesPageParts : public NotesPage {
protected:
    // Empty by default, which means cancel. A test can set it at any point, even after the page is
    // shown, because the handler looks at it each time a window opens. What it returns becomes the
    // window's modal result.
    std::function<ui::TModalResult(ui::TCustomForm&)> FDialog;
    std::vector<std::string> FDialogs;
    // Declared after FDialog and FDialogs on purpose: members are destroyed in reverse order, so
    // the handler is gone before the function and the list that it uses through this.
    ui::TModalHandlerScope FModal{[this](ui::TCustomForm& Form) {
        FDialogs.push_back(Form.Caption());
        return FDialog ? FDialog(Form) : ui::mrCancel;
    }};

    // Cuts each line of Shape() at its first blank. A line without a blank is kept whole, since
    // substr with npos runs to the end. Leading dots stay part of the ID, which is why a test
    // looks for ".4704" and not for "4704".
    std::vector<std::string> IDs() const {
        std::vector<std::string> out;
        for (const std::string& line : Shape()) out.push_back(line.substr(0, line.find(' ')));
        return out;
    }
    // A control's top and bottom in the page's coordinates.
    int TopOf(ui::TControl* Control) const {
        // Adds up the tops of the parents until the page is reached and leaves the page's own top
        // out. A control that does not sit on the page would be summed up to its outermost parent,
        // so pass only the page's own controls.
        int top = Control->Top();
        for (ui::TWinControl* p = Control->Parent(); p && p != &Page(); p = p->Parent()) top += p->Top();
        return top;
    }
    // The row just below the control's last one. Two controls touch without a gap or an overlap
    // exactly when the bottom of the upper equals the top of the lower.
    int BottomOf(ui::TControl* Control) const { return TopOf(Control) + Control->Height(); }
    // Drags a bar by Dy pixels with the mouse.
    static void DragBy(TQBSplitter* Bar, int Dy) {
        // The grab point is 5,1 inside the bar, and the same offset is used for the move and the
        // release, so the distance dragged is exactly Dy. With Dy = 40 the mouse goes from 1 to
        // 41; a negative Dy drags upwards.
        ui::test::MouseDown(Bar, 5, 1);
        ui::test::MouseMove(Bar, 5, 1 + Dy, ui::ssLeft);
        ui::test::MouseUp(Bar, 5, 1 + Dy);
    }
};

// Checks what ShowNotes leaves behind without any further action. The second half then switches
// interdisciplinary notes off and applies the flag again, which shows that the setup works in both
// directions.
TEST_F(NotesPageParts, TheFirstDisplaySetsUpInterdisciplinaryNotesSpellingAndTheEditorsTabStops) {
    ShowNotes();
    EXPECT_TRUE(uIDNotesActive);
    for (ui::TAction* action : {Page().acAttachIDN, Page().acDetachIDN, Page().acAddNewEntryIDN})
        EXPECT_TRUE(action->Visible()) << action->Caption();
    EXPECT_EQ(Page().acAttachIDN->Caption(), "A&ttach to Interdisciplinary Note");
    EXPECT_EQ(ui::DragEventsOf(Page().tvNotes).DragMode, ui::dmAutomatic);
    // the physician has spelling on
    ASSERT_TRUE(SpellCheckAvailable());
    for (ui::TMenuItem* item : {Page().popNoteMemoSpellSep, Page().popNoteMemoGrammar, Page().popNoteMemoSpell})
        EXPECT_TRUE(item->Visible()) << item->Caption();
    EXPECT_EQ(Page().popNoteMemoSpell->Caption(), "C&heck Spelling");
    // tab stops every 8 blanks of the editor's font
    ui::TParaAttributes* paragraph = Page().memNewNote->Paragraph();
    ASSERT_EQ(paragraph->TabCount(), 11);
    EXPECT_GT(paragraph->Tab(0), 0);
    // The stops are evenly spaced, so the second lies at twice the first. One unit of difference
    // is allowed for rounding: with the first stop at 36, anything from 71 to 73 passes.
    EXPECT_NEAR(paragraph->Tab(1), 2 * paragraph->Tab(0), 1);
    // without interdisciplinary notes the actions hide and the tree drags only under program control
    uIDNotesActive = false;
    // Changing the global flag does not touch the page by itself. This call carries it over to the
    // actions' visibility and to the tree's drag mode, so it has to follow the assignment.
    Page().EnableDisableIDNotes();
    EXPECT_FALSE(Page().acDetachIDN->Visible());
    EXPECT_EQ(ui::DragEventsOf(Page().tvNotes).DragMode, ui::dmManual);
}

// The order matters here. The parameter is changed first, then the remembered answer is dropped,
// and then the page is shown, so that its setup sees spelling switched off. The reset at the end
// keeps this answer from reaching a later test in the same process.
TEST_F(NotesPageParts, WithoutASpellingCheckTheTextPopupHasNoSpellingItems) {
    FHost.DataStore().Execute(
        "UPDATE parameter SET value = '0' WHERE entity = 'USR.1201' AND name = 'QBWOR SPELL CHECK ENABLED?'", {});
    ResetSpellCheckAvailable();
    ShowNotes();
    ASSERT_FALSE(SpellCheckAvailable());
    for (ui::TMenuItem* item : {Page().popNoteMemoSpellSep, Page().popNoteMemoGrammar, Page().popNoteMemoSpell})
        EXPECT_FALSE(item->Visible()) << item->Caption();
    ResetSpellCheckAvailable();
}

// The two text boxes share one popup menu, so the menu has to find out at each opening which box
// it belongs to. The test sets the popup component and calls the OnPopup event itself, without
// opening a menu on the screen.
TEST_F(NotesPageParts, TheTextPopupOffersTheChecksOnlyOnTheEditor) {
    ShowNotes();
    ui::TPopupMenu* popup = Page().popNoteMemo;
    EXPECT_EQ(Page().memNote->PopupMenu(), popup);
    EXPECT_EQ(Page().memNewNote->PopupMenu(), popup);
    popup->SetPopupComponent(Page().memNote);
    popup->OnPopup(popup);
    // The event stores the box it was opened on in FEditCtrl. The check items depend on that box,
    // so they are disabled for the read-only text and enabled once the editor is the component.
    EXPECT_EQ(Page().FEditCtrl, Page().memNote);
    EXPECT_FALSE(Page().popNoteMemoSpell->Enabled());
    EXPECT_FALSE(Page().popNoteMemoGrammar->Enabled());
    // the editor shown while a note is written
    Page().pnlWrite->SetVisible(true);
    popup->SetPopupComponent(Page().memNewNote);
    popup->OnPopup(popup);
    EXPECT_EQ(Page().FEditCtrl, Page().memNewNote);
    EXPECT_TRUE(Page().popNoteMemoSpell->Enabled());
    EXPECT_TRUE(Page().popNoteMemoGrammar->Enabled());
    Page().pnlWrite->SetVisible(false);
}

TEST_F(NotesPageParts, TheTreesPicturesAreNamedForAReaderAndTheCaptionsAreNoTabStopsWithoutOne) {
    ShowNotes();
    TdmodShared& shared = EnsureShared();
    EXPECT_EQ(Page().tvNotes->Images(), shared.imgNotes());
    // One row for each labeler on the page: the labeler itself, the shared one it must pass its
    // questions to, and the control whose pictures it names. A control added to the page with
    // pictures of its own needs a row here.
    const struct {
        TQZ508ImageListLabeler* Labeler;
        TQZ508ImageListLabeler* Shared;
        ui::TWinControl* Control;
    } cases[] = {
        {Page().imgLblNotes, shared.imgLblNotes(), Page().tvNotes},
        {Page().imgLblImages, shared.imgLblImages(), Page().lvNotes},
        {Page().imgLblReminders, shared.imgLblReminders(), Page().Drawers->tvReminders},
        {Page().imgLblHealthFactors, shared.imgLblHealthFactorLabels(), Page().Drawers->tvTemplates()},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.Labeler, nullptr);
        EXPECT_EQ(c.Labeler->RemoteLabeler(), c.Shared) << c.Labeler->Name();
        // Exactly one component is expected, so a labeler that also served a second control would
        // fail here even if the first entry were right.
        ASSERT_EQ(c.Labeler->Components()->Count(), 1) << c.Labeler->Name();
        EXPECT_EQ(c.Labeler->Components()->Items(0)->Component(), c.Control) << c.Labeler->Name();
    }
    // a note's picture is told by its text
    std::string text;
    // The query hands its answer back through the last argument. It is called directly with the
    // picture index of a parent note, so no accessibility client is needed to see the text.
    Page().imgLblNotes->ImageIndexQuery(Page().tvNotes, IMG_PARENT, iltImages, text);
    EXPECT_EQ(text, "Note with Addenda");
    // the tests run without a screen reader
    EXPECT_FALSE(Page().stTitle->TabStop());
    EXPECT_FALSE(Page().stNotes->TabStop());
}

// A reminder dialog open over the note, as the reminder dialogs will set it.
class TFakeRemDlg : public IRemDlgInProgress {
public:
    // Records the last value passed to SetSilent. The tests use it to tell a forced change, which
    // silences the dialog, from the user's own change, where the dialog may still ask.
    bool Silent = false;
    int Cancels = 0;
    // Set by a test to play a user who declines to close the dialog: the cancel is counted, but
    // frmRemDlg goes on pointing to it, and that is how the page can tell that the dialog is still
    // open.
    bool StaysOpen = false;
    void SetSilent(bool Value) override { Silent = Value; }
    void btnCancelClick() override {
        ++Cancels;
        if (!StaysOpen) frmRemDlg = nullptr;
    }
};

// Ask mode is reached with CCOWDrivedChange set and an empty reason string. The page then collects
// one sentence for each piece of open work and returns false, while the dialogs and the note stay
// as they are.
TEST_F(NotesPageParts, AskModeExplainsEveryDialogAndTheNoteAndAnswersFalse) {
    ShowNotes();
    TFakeRemDlg reminder;
    // The global points to an object on the test's stack, so it has to be set back to null before
    // the test ends. The same holds for the other test that uses the fake dialog.
    frmRemDlg = &reminder;
    auto encounter = rtl::CreateUnique<TfrmEncounterFrame>(nullptr);
    encounter->Show();
    // The page decides by the screen's active form, not by which forms are visible. The activation
    // is therefore reported by hand, and the assertion below makes sure that it arrived before the
    // page is asked.
    ui::test::ReportWindowActivated(encounter.get());
    ASSERT_EQ(ui::Screen->ActiveForm(), encounter.get());
    // Marks the first row as the note being written without going through the new-note dialogs.
    // The index is put back to -1 at the end, so that closing the page finds no note in progress.
    Page().SetEditingIndex(0);
    Page().memNewNote->SetText("Seen today.");
    FFrame->CCOWDrivedChange = true;
    std::string why;
    EXPECT_FALSE(Page().AllowContextChange(why));
    // The sentences come in a fixed order: reminder, note, encounter. Two blanks part them, and
    // the encounter sentence, being the last, has none after it.
    EXPECT_EQ(why,
              "All current reminder processing information will be discarded.  "
              "A note in progress will be saved as unsigned.  "
              "Encounter information being edited will not be saved");
    EXPECT_EQ(reminder.Cancels, 0) << "ask mode only explains";
    EXPECT_TRUE(encounter->Visible());
    // an empty note says it will go
    frmRemDlg = nullptr;
    Page().memNewNote->SetText("");
    // The string is both input and output: its content selects the mode on the way in and carries
    // the explanation on the way out. Without clearing it, the text of the previous question would
    // go in with the next one.
    why.clear();
    EXPECT_FALSE(Page().AllowContextChange(why));
    EXPECT_EQ(why, "An empty note in progress will be deleted.  Encounter information being edited will not be saved");
    FFrame->CCOWDrivedChange = false;
    Page().SetEditingIndex(-1);
    encounter->Hide();
}

// Runs both modes over one template dialog. Ask mode only names it and returns false; commit mode,
// with the flag off and "COMMIT" in the string, gives the dialog a cancelled result and lets the
// change go on.
TEST_F(NotesPageParts, AskModeNamesATemplateInProgress) {
    ShowNotes();
    auto dialog = rtl::CreateUnique<TfrmTemplateDialog>(nullptr);
    dialog->Show();
    ui::test::ReportWindowActivated(dialog.get());
    ASSERT_EQ(ui::Screen->ActiveForm(), dialog.get());
    FFrame->CCOWDrivedChange = true;
    std::string why;
    EXPECT_FALSE(Page().AllowContextChange(why));
    EXPECT_EQ(why, "A template in progress will be aborted.  ");
    FFrame->CCOWDrivedChange = false;
    // commit mode closes it as cancelled
    why = "COMMIT";
    EXPECT_TRUE(Page().AllowContextChange(why));
    // The dialog was opened with Show, so no modal loop is there to act on the result. The test
    // reads the stored value and hides the window itself.
    EXPECT_EQ(dialog->ModalResult(), ui::mrCancel);
    dialog->Hide();
}

// The two halves differ in who asks for the change. With "COMMIT" the dialog is silenced,
// cancelled once and gone. With an empty string and the flag off it is cancelled without being
// silenced, and if it is still open afterwards, the change is refused.
TEST_F(NotesPageParts, CommitModeCancelsTheReminderDialogAndWaitsWhileTheUserKeepsIt) {
    ShowNotes();
    TFakeRemDlg reminder;
    frmRemDlg = &reminder;
    std::string why = "COMMIT";
    EXPECT_TRUE(Page().AllowContextChange(why));
    EXPECT_TRUE(reminder.Silent);
    EXPECT_EQ(reminder.Cancels, 1);
    EXPECT_EQ(frmRemDlg, nullptr);
    // asked by the user's own change: the dialog asks, and the user keeps it open
    reminder = TFakeRemDlg{};
    reminder.StaysOpen = true;
    frmRemDlg = &reminder;
    why.clear();
    EXPECT_FALSE(Page().AllowContextChange(why));
    EXPECT_FALSE(reminder.Silent);
    EXPECT_EQ(reminder.Cancels, 1);
    frmRemDlg = nullptr;
    why.clear();
    // The same question as before, now with no reminder dialog in the way, succeeds. So it was the
    // open dialog alone that held the change back.
    EXPECT_TRUE(Page().AllowContextChange(why));
}

TEST_F(NotesPageParts, CommitModeCancelsTheEncounterDialogWithoutAborting) {
    ShowNotes();
    auto encounter = rtl::CreateUnique<TfrmEncounterFrame>(nullptr);
    encounter->Show();
    ui::test::ReportWindowActivated(encounter.get());
    ASSERT_EQ(ui::Screen->ActiveForm(), encounter.get());
    std::string why = "COMMIT";
    EXPECT_TRUE(Page().AllowContextChange(why));
    // The two flags are separate results of the encounter dialog. Closing it for a context change
    // must set Cancel and leave Abort false, and code that reads the dialog afterwards can tell
    // the two apart.
    EXPECT_TRUE(encounter->Cancel());
    EXPECT_FALSE(encounter->Abort());
    EXPECT_FALSE(encounter->Visible());
}

// The panes on the right are stacked between two bars, and each bar limits the other. The test
// checks the whole stack after each kind of move, because a bar that moves without its neighbours
// leaves a gap or an overlap that a check of the bar alone would miss.
TEST_F(NotesPageParts, TheListAndEncounterSplittersMeetTheirPanesAndFollowADrag) {
    ShowNotes();
    Select("1");
    Page().ShowVOKControls(true);
    ASSERT_TRUE(Page().lvNotes->Visible());
    ASSERT_TRUE(Page().splVert->Visible());
    // Walks the stack from top to bottom: title, a gap of 3 px, list, list bar, note, encounter
    // bar, encounter text, lower edge of the right panel. Both bars must also reach from the right
    // edge of the vertical splitter to the edge of the page.
    auto placedExactly = [&] {
        SCOPED_TRACE("list " + std::to_string(Page().splList->Top()) + ", encounter " +
                     std::to_string(Page().splVert->Top()));
        EXPECT_EQ(TopOf(Page().lvNotes), BottomOf(Page().stTitle) + 3);
        EXPECT_EQ(BottomOf(Page().lvNotes), Page().splList->Top());
        EXPECT_EQ(TopOf(Page().pnlNote), Page().splList->Top() + Page().splList->Height());
        EXPECT_EQ(BottomOf(Page().pnlNote), Page().splVert->Top());
        EXPECT_EQ(TopOf(Page().memVOKShow), Page().splVert->Top() + Page().splVert->Height());
        EXPECT_EQ(BottomOf(Page().memVOKShow), BottomOf(Page().pnlRight));
        const int right = Page().splHorz->Left() + Page().splHorz->Width();
        for (TQBSplitter* bar : {Page().splList, Page().splVert}) {
            EXPECT_EQ(bar->Left(), right);
            EXPECT_EQ(bar->Left() + bar->Width(), Page().ClientWidth());
        }
    };
    placedExactly();
    const int list = Page().splList->Top();
    DragBy(Page().splList, 40);
    EXPECT_EQ(Page().splList->Top(), list + 40);
    placedExactly();
    const int vert = Page().splVert->Top();
    DragBy(Page().splVert, -30);
    EXPECT_EQ(Page().splVert->Top(), vert - 30);
    placedExactly();
    // the encounter bar stops 70 px above the bottom, and 3 px below the list bar
    DragBy(Page().splVert, Page().ClientHeight());
    // The drag asks for a full page height, which is more than the room left from any starting
    // point, so the bar must end at its limit. In a page 700 px high that is 700 - 70 = 630.
    EXPECT_EQ(Page().splVert->Top(), Page().ClientHeight() - MIN_VOK_HEIGHT);
    placedExactly();
    DragBy(Page().splVert, -Page().ClientHeight());
    EXPECT_EQ(Page().splVert->Top(), Page().splList->Top() + 3);
    // the list bar stops 3 px above the encounter bar
    DragBy(Page().splVert, 100);
    // The encounter bar was just moved 100 px down from its place 3 px below the list bar, which
    // gives the list bar room again. This drag asks for more than that room, so the list bar must
    // stop at the other bar's edge.
    DragBy(Page().splList, Page().ClientHeight());
    EXPECT_EQ(Page().splList->Top(), Page().splVert->Top() - 3);
    // a window resize keeps the encounter panel's height
    DragBy(Page().splList, -100);
    const int height = Page().ClientHeight() - Page().splVert->Top();
    FFrame->SetBounds(0, 0, 1100, 640);
    // The new layout follows the resize through the message queue, so the height is waited for and
    // not read at once.
    ASSERT_TRUE(ui::test::WaitFor([&] { return Page().ClientHeight() - Page().splVert->Top() == height; }))
        << Page().ClientHeight() - Page().splVert->Top() << " for " << height;
    placedExactly();
}

// Starts from the view of all signed notes, so that a cancelled dialog has a known caption and
// status to leave alone. FDialog is still empty at the first click, which cancels; the second
// click is answered with a range.
TEST_F(NotesPageParts, ADateRangeViewCancelledKeepsTheViewAndConfirmedListsTheRange) {
    ShowNotes();
    Page().mnuViewAll->Click();
    FDialogs.clear();
    Page().mnuViewByDate->Click();
    ASSERT_EQ(FDialogs.size(), 1u);
    EXPECT_EQ(Page().stNotes->Caption(), "All Signed Notes (Total: 11)");
    EXPECT_EQ(Page().CurrentContext().Status, "1");
    // Fills in the dialog's result as its OK button would leave it, with each date as text and as
    // a number. In the number the year counts from 1700: 3200101 is 320 + 1700 = 2020, then month
    // 01 and day 01. The reference cast throws if some other dialog is opened.
    FDialog = [](ui::TCustomForm& Form) {
        auto& dialog = dynamic_cast<TfrmNotesByDate&>(Form);
        dialog.FRange.Changed = true;
        dialog.FRange.BeginDate = "Jan 01,2020";
        dialog.FRange.EndDate = "TODAY";
        dialog.FRange.WQBeginDate = 3200101;
        dialog.FRange.WQEndDate = 3991231;
        return ui::mrOk;
    };
    Page().mnuViewByDate->Click();
    EXPECT_EQ(Page().CurrentContext().Status, "5");
    EXPECT_EQ(Page().stNotes->Caption(), "All Signed Notes  from JAN 01,2020 to TODAY (Total: 11)");
    const Lines ids = IDs();
    EXPECT_NE(std::find(ids.begin(), ids.end(), "5"), ids.end()) << "the range's root";
    EXPECT_NE(std::find(ids.begin(), ids.end(), ".4704"), ids.end());
}

// The same pattern as for the date range, with the custom view dialog: cancelled first, then
// confirmed. The status chosen is the one already shown, so the caption and the total must not
// change and the grouping is the only difference.
TEST_F(NotesPageParts, ACustomViewGroupedByVisitDateListsItsGroupsAndCancelledChangesNothing) {
    ShowNotes();
    Page().mnuViewAll->Click();
    // The context is a global that outlives a page. Starting from an empty one keeps the choices
    // of an earlier test out of this dialog.
    uDNXContext = TDNXContext{};
    Page().mnuViewCustom->Click();
    EXPECT_EQ(Page().CurrentContext().Status, "1") << "a cancelled custom view keeps the view";
    EXPECT_EQ(Page().stNotes->Caption(), "All Signed Notes (Total: 11)");
    FDialog = [](ui::TCustomForm& Form) {
        auto& dialog = dynamic_cast<TfrmDNXView&>(Form);
        dialog.FChanged = true;
        dialog.FStatus = "1";
        dialog.FGroupBy = "D";
        dialog.FTreeAscending = false;
        dialog.FListAscending = false;
        dialog.FSortBy = "R";
        return ui::mrOk;
    };
    Page().mnuViewCustom->Click();
    EXPECT_EQ(Page().CurrentContext().GroupBy, "D");
    EXPECT_EQ(Page().stNotes->Caption(), "All Signed Notes (Total: 11)");
    // the view's notes hang under visit-date groups below the view's root
    ui::TTreeNode* root = Node("1");
    ASSERT_NE(root, nullptr);
    ASSERT_GT(root->Count(), 0);
    // Group pictures have the lowest indexes, up to IMG_GROUP_OPEN, and those of notes lie above.
    // A note hung directly under the root would therefore fail here.
    EXPECT_LE(root->Item(0)->ImageIndex(), IMG_GROUP_OPEN) << "a group under the root";
    // the note the user was on stays chosen under its new group
    ASSERT_NE(Page().tvNotes->Selected(), nullptr);
    EXPECT_EQ(Piece(static_cast<TQBTreeNode*>(Page().tvNotes->Selected())->StringData(), '^', 1), "4708");
    EXPECT_EQ(Page().tvNotes->Selected()->Level(), 3);
}

// The list and the tree share this popup, but expanding makes sense for the tree only, so the
// items and their separator N1 come and go with the component. The later steps depend on each
// other: what is collapsed in one is expanded in the next.
TEST_F(NotesPageParts, TheTreePopupExpandsAndCollapsesOnlyOnTheTree) {
    ShowNotes();
    ui::TPopupMenu* popup = Page().popNoteList;
    popup->SetPopupComponent(Page().lvNotes);
    popup->OnPopup(popup);
    EXPECT_FALSE(Page().popNoteListExpandAll->Visible());
    EXPECT_FALSE(Page().N1->Visible());
    popup->SetPopupComponent(Page().tvNotes);
    popup->OnPopup(popup);
    EXPECT_TRUE(Page().popNoteListExpandAll->Visible());
    Page().popNoteListExpandAll->Click();
    ui::TTreeNode* parent = Node("4705");
    ASSERT_NE(parent, nullptr);
    EXPECT_TRUE(parent->Expanded());
    Page().popNoteListCollapseAll->Click();
    EXPECT_FALSE(Node("1")->Expanded());
    EXPECT_FALSE(parent->Expanded());
    // The root that was above the selected note is now shut. The selection must not stay on a
    // hidden node, so it moves to the first node of the tree.
    EXPECT_EQ(Page().tvNotes->Selected(), Page().tvNotes->Items()->GetFirstNode());
    // a selected note without children cannot be expanded from the popup
    Select("4704");
    EXPECT_FALSE(Page().popNoteListExpandSelected->Enabled());
    Select("1");
    EXPECT_TRUE(Page().popNoteListExpandSelected->Enabled());
    Page().popNoteListCollapseSelected->Click();
    EXPECT_FALSE(Node("1")->Expanded());
    Page().popNoteListExpandSelected->Click();
    EXPECT_TRUE(Node("1")->Expanded());
    EXPECT_TRUE(Node("4705")->Expanded()) << "with its descendants";
}

// The addendum is inserted before ShowNotes, so the page loads it with the rest. It is the newest
// of the three children, which makes the test meaningful: by date alone 4790 would come last, but
// it has to come first.
TEST_F(NotesPageParts, AnInterdisciplinaryParentPutsItsAddendaFirstThenItsEntriesByDateWhenExpanded) {
    // an addendum to the care plan, written after both entries
    FHost.DataStore().Execute(
        "INSERT INTO document (ien, dfn, kind, title, title_ien, author_ien, written_at, status, location_ien,"
        " visit_at, visit_category, subject, images, addendum_to, entered_at, signed_at, text)"
        " SELECT 4790, dfn, kind, title, title_ien, 1201, datetime('now', 'localtime', 'start of day', '-1 days',"
        " '+16 hours'), 'COMPLETED', location_ien, visit_at, visit_category, '', 0, 4705,"
        " datetime('now', 'localtime', 'start of day', '-1 days', '+16 hours'),"
        " datetime('now', 'localtime', 'start of day', '-1 days', '+16 hours'), 'Plan agreed with the family.'"
        " FROM document WHERE ien = 4705",
        {});
    ShowNotes();
    Page().mnuViewAll->Click();
    ui::TTreeNode* parent = Node("4705");
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(DocTreeObject(parent), nullptr);
    // The '<' in this field is what marks an interdisciplinary parent. It is asserted before the
    // order is checked, because the rule tested here is meant for such parents.
    ASSERT_NE(DocTreeObject(parent)->DocHasChildren.find('<'), std::string::npos) << "an interdisciplinary parent";
    auto children = [&] {
        Lines out;
        for (int i = 0; i < parent->Count(); ++i)
            out.push_back(Piece(static_cast<TQBTreeNode*>(parent->Item(i))->StringData(), '^', 1));
        return out;
    };
    ASSERT_EQ(parent->Count(), 3) << "the addendum and both entries";
    // Shut first, so that the Expand below is a real change and runs the code that orders the
    // children, even if the tree was loaded with the node already open.
    parent->Collapse(false);
    EXPECT_EQ(parent->ImageIndex() % 2, 1) << "the shut picture";
    parent->Expand(false);
    EXPECT_EQ(children(), (Lines{"4790", "4706", "4707"}));
    EXPECT_EQ(parent->ImageIndex() % 2, 0) << "the open picture";
}

// Only the sizes are compared, as they come back from SaveUserSettings, and not the pixels on the
// screen. The first page gets a known width of 280 and a dragged list bar, then Restart begins a
// new session in which nothing is set by the test.
TEST_F(NotesPageParts, TheSplitterPositionsComeBackInANewSession) {
    ShowNotes();
    Page().LoadUserSettings(0, 280, 0, 0);
    Select("1");
    Page().ShowVOKControls(true);
    DragBy(Page().splList, 30);
    int d = 0, h = 0, l = 0, v = 0;
    // The four values are filled in through references and told apart by position only. They must
    // be passed in the same order as to LoadUserSettings, where 280 is the second.
    Page().SaveUserSettings(d, h, l, v);
    ASSERT_EQ(h, 280);
    Restart();
    ShowNotes();
    int d2 = 0, h2 = 0, l2 = 0, v2 = 0;
    Page().SaveUserSettings(d2, h2, l2, v2);
    EXPECT_EQ(h2, 280);
    EXPECT_EQ(l2, l);
    EXPECT_EQ(d2, d);
}

}  // namespace
}  // namespace zelt::test
