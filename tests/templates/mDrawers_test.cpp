// The notes tab's drawers frame on the test page: states, heights and events, the reminders
// drawer against a recording implementation, and the templates drawer: loading by access level,
// inserting by double-click, Enter, Space and dragging, the "New Note" button, the line at the top
// of the view, copying, previewing and printing, notes, the default node and the search.
#include <gtest/gtest.h>

#include <QWidget>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "DrawersFixture.h"
#include "broker/QBNet.h"
#include "session/uCore.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/Printers.h"
#include "reports/fRptBox.h"
#include "support/ScratchFolder.h"
#include "support/ui/UiTestSupport.h"
#include "templates/editor/fFindingTemplates.h"
#include "templates/editor/fTemplateView.h"
#include "templates/fields/fTemplateDialog.h"
#include "templates/rTemplates.h"
#include "documents/fIconLegend.h"
#include "reminders/uReminderDialogService.h"

namespace zelt::test {
namespace {

using TLog = std::vector<std::string>;

// A reminder as the reminder dialog hands it over.
class TTestReminder : public TReminder {
public:
    using TReminder::TReminder;
    // Just enough of a reminder for PositionToReminder: it counts as being processed and adds no
    // data. The inherited constructor takes the record, number first and name second, such as
    // R604^Tobacco Use.
    bool Processing() const override { return true; }
    int AddData(rtl::TStrings*, bool, bool) override { return 0; }
};

// The words make the expected logs readable. As the switch has no default, a compiler can warn
// when a state is added without a word for it.
const char* StateName(TDrawerState S) {
    switch (S) {
        case dsEnabled: return "enabled";
        case dsDisabled: return "disabled";
        case dsHidden: return "hidden";
        case dsOpen: return "open";
    }
    return "?";
}

// The editor's text with its line breaks as "\n".
std::string Plain(ui::TRichEdit* Editor) {
    // Dropping the carriage returns lets the tests write their expected text with \n, whichever of
    // the two line ends the editor hands out.
    std::string text;
    for (char c : Editor->Text())
        if (c != '\r') text += c;
    return text;
}

// The frame is made first and its two events are connected after that, so what happens while it is
// being made is not in Log. State changes are kept as number and word, where 1 is Templates, 2
// Encounter, 3 Reminders and 4 Orders. Log is never emptied by itself; a test clears it before the
// step it wants to see.
class FrameTest : public DrawersTest {
protected:
    FrameTest() {
        MakeFrame();
        Frame->OnDrawerStateChange = [this](TDrawer D, TDrawerState S) {
            Log.push_back(std::to_string(static_cast<int>(D)) + ":" + StateName(S));
        };
        Frame->OnDrawerButtonClick = [this](rtl::TObject* Sender) {
            // Closing a drawer reports a null sender, recorded as click none. Another sender is
            // cast without a check, so it has to be a button.
            Log.push_back(Sender ? "click " + static_cast<ui::TButton*>(Sender)->Caption() : "click none");
        };
    }
    // Shows the templates drawer alone, enabled, and opens it with its button.
    void OpenTemplates() {
        // The drawer is shown closed and opened by its button, because a drawer opened through
        // DisplayDrawers does not become the active one.
        Frame->DisplayDrawers(true, odNone, {odTemplates}, {odTemplates});
        Frame->btnTemplate->Click();
        // A failed ASSERT in a helper leaves the helper and not the calling test, which would go
        // on with a closed drawer.
        ASSERT_EQ(Frame->TemplateState(), dsOpen);
    }
    TTemplatesDrawer& T() { return Frame->Templates(); }
    TLog Log;
};

TEST_F(FrameTest, StatesHeightsAndEvents) {
    EXPECT_EQ(Frame->ButtonMargin(), 2);
    EXPECT_EQ(Frame->BaseHeight(), 360);
    EXPECT_EQ(Frame->GetTotalButtonHeight(), 4 * 24) << "all four buttons after Init";
    // The first argument false wins over the others: all four drawers are hidden and the frame has
    // no height, although Templates is named as the one to open.
    Frame->DisplayDrawers(false, odTemplates, {odTemplates}, {odTemplates, odReminders});
    EXPECT_EQ(Frame->Height(), 0);
    for (ui::TPanel* p : {Frame->pnlTemplate, Frame->pnlEncounter, Frame->pnlReminder, Frame->pnlOrder})
        EXPECT_EQ(p->Height(), 1);
    EXPECT_FALSE(Frame->btnTemplate->Visible());
    EXPECT_EQ(Log, (TLog{"1:hidden", "2:hidden", "3:hidden", "4:hidden"}));
    Log.clear();
    // The last set says which drawers are shown and the one before it which of them can be used.
    // Reminders is in the last set alone and comes out disabled; Encounter and Orders are in
    // neither and stay hidden.
    Frame->DisplayDrawers(true, odTemplates, {odTemplates}, {odTemplates, odReminders});
    EXPECT_EQ(Log, (TLog{"1:open", "2:hidden", "3:disabled", "4:hidden"}));
    EXPECT_EQ(Frame->ReminderState(), dsDisabled);
    EXPECT_TRUE(Frame->btnReminder->Visible());
    EXPECT_FALSE(Frame->btnReminder->Enabled()) << "greyed";
    EXPECT_EQ(Frame->ActiveDrawer(), odNone) << "DisplayDrawers leaves the active drawer";
    EXPECT_FALSE(Frame->DrawerIsOpen());
    EXPECT_EQ(Frame->TotalButtonHeight(), 48);
    // The frame's height follows the active drawer, not the open state: two buttons of 24 make 48.
    EXPECT_EQ(Frame->Height(), 48) << "no drawer is the active one yet";
    // The open panel is sized from the base height all the same: its button of 24 plus what two
    // buttons leave of 360, which is 312, gives 336.
    EXPECT_EQ(Frame->pnlTemplate->Height(), 24 + 360 - 48);
    EXPECT_EQ(Frame->pnlTemplates->Height(), 360 - 48);
    EXPECT_TRUE(Frame->pnlTemplates->Visible());
    // the button of a closed templates drawer opens it
    Frame->DisplayDrawers(true, odNone, {odTemplates}, {odTemplates, odReminders});
    Log.clear();
    Frame->btnTemplate->Click();
    EXPECT_EQ(Frame->ActiveDrawer(), odTemplates);
    EXPECT_TRUE(Frame->DrawerIsOpen());
    EXPECT_EQ(Frame->Height(), 360);
    // The state change is reported before the click, so a listener of the click finds the drawer
    // in its new state.
    EXPECT_EQ(Log, (TLog{"1:open", "click Templates"}));
    // a click on the open drawer closes it
    Log.clear();
    Frame->btnTemplate->Click();
    EXPECT_EQ(Frame->TemplateState(), dsEnabled);
    EXPECT_EQ(Frame->ActiveDrawer(), odNone);
    EXPECT_EQ(Frame->Height(), 48);
    EXPECT_EQ(Log, (TLog{"1:enabled", "click none"}));
    // a greyed drawer cannot be opened: its action is off
    EXPECT_FALSE(Frame->acReminders->Execute());
    Frame->SetActiveDrawer(odReminders);
    EXPECT_EQ(Frame->ActiveDrawer(), odNone);
    EXPECT_EQ(Frame->ReminderState(), dsDisabled);
}

// Tab and Shift+Tab go through the drawers' buttons from the top, Templates, Encounter, Reminders,
// Orders, whatever order they were made in; a hidden drawer's button is passed over.
TEST_F(FrameTest, TabGoesThroughTheDrawersFromTheTop) {
    // Starting from no control, this collects the captions of the buttons in the order in which
    // the focus would reach them. It ends at a control that is not a button.
    auto walk = [this](bool Forward) {
        TLog captions;
        ui::TWinControl* at = nullptr;
        // Eight steps are twice the number of buttons. The bound ends the walk even if it never
        // comes back to its first button.
        for (int i = 0; i < 8; ++i) {
            at = Frame->FindNextControl(at, Forward, true, false);
            auto* button = dynamic_cast<ui::TButton*>(at);
            if (!button) break;
            // The search for the next control wraps round, so meeting the first caption again
            // means that the circle is complete.
            if (!captions.empty() && captions.front() == button->Caption()) break;
            captions.push_back(button->Caption());
        }
        return captions;
    };
    const TDrawers all = {odTemplates, odEncounter, odReminders, odOrders};
    Frame->DisplayDrawers(true, odNone, all, all);
    EXPECT_EQ(walk(true), (TLog{"Templates", "Encounter", "Reminders", "Orders"}));
    EXPECT_EQ(walk(false), (TLog{"Orders", "Reminders", "Encounter", "Templates"}));
    Frame->DisplayDrawers(true, odNone, {odTemplates, odReminders}, {odTemplates, odReminders});
    EXPECT_EQ(walk(true), (TLog{"Templates", "Reminders"}));
}

TEST_F(FrameTest, TheActiveDrawerHiddenComesBackEnabledAndBaseHeightWaitsDuringTheUpdate) {
    Frame->DisplayDrawers(true, odNone, {odTemplates, odEncounter}, {odTemplates, odEncounter});
    Frame->btnEncounter->Click();
    ASSERT_EQ(Frame->ActiveDrawer(), odEncounter);
    // Encounter is hidden while it is the active drawer, and hiding it does not make another
    // drawer active.
    Frame->DisplayDrawers(true, odNone, {odTemplates}, {odTemplates});
    EXPECT_EQ(Frame->EncounterState(), dsHidden);
    // Activating Templates first closes the drawer that was active until now. Closing sets the
    // state to enabled, and that is what brings the hidden Encounter back into view.
    Frame->SetActiveDrawer(odTemplates);
    EXPECT_EQ(Frame->EncounterState(), dsEnabled) << "the drawer that was active shows again";
    EXPECT_EQ(Frame->ActiveDrawer(), odTemplates);
    // a resize the update causes asks for another base height: it is ignored
    int asked = 0;
    // The handler stands for a page that answers a resize by setting the height anew. Without the
    // guard, the inner call for 100 would interfere with the outer one for 300 while the panels
    // are still being laid out.
    Frame->pnlTemplates->OnResize = [&](rtl::TObject*) {
        ++asked;
        Frame->SetBaseHeight(100);
    };
    Frame->SetBaseHeight(300);
    // Shows that the handler did run; otherwise the height of 300 below would prove nothing about
    // the guard.
    EXPECT_GT(asked, 0);
    EXPECT_EQ(Frame->BaseHeight(), 300);
    EXPECT_EQ(Frame->Height(), 300);
}

TEST_F(FrameTest, TheRemindersDrawerAgainstTheRecordingReminders) {
    // From here on the frame's calls to the reminders go to this recorder, and its log shows which
    // of them were made and in what order.
    TRecordingReminders rem;
    Frame->DisplayDrawers(true, odNone, {odTemplates, odReminders}, {odTemplates, odReminders});
    EXPECT_EQ(rem.Log, TLog{}) << "the state did not change: no registration";
    // Registration hangs on the change from hidden to shown, so the drawer has to be hidden once
    // before showing it has an effect.
    Frame->DisplayDrawers(true, odNone, {odTemplates}, {odTemplates});
    Frame->DisplayDrawers(true, odNone, {odTemplates, odReminders}, {odTemplates, odReminders});
    EXPECT_EQ(rem.Log, (TLog{"notify changes", "notify processing"})) << "hidden, then shown again";
    EXPECT_EQ(Frame->tvReminders->Items()->Count(), 0) << "not the active drawer: not built";
    rem.Log.clear();
    Frame->btnReminder->Click();
    EXPECT_EQ(rem.Log, (TLog{"startup", "build"}));
    ASSERT_EQ(Frame->ActiveDrawer(), odReminders);
    // a change of the lists rebuilds the open tree
    rem.Log.clear();
    // Stands in for the reminder lists changing elsewhere. The frame is registered for it and
    // rebuilds the tree because the drawer is the active one.
    rem.Changes.Notify(nullptr);
    EXPECT_EQ(rem.Log, TLog{"build"});
    // the item under the mouse, Enter and Space open the reminder's dialog
    ui::TTreeNode* colorectal = Frame->tvReminders->Items()->GetFirstNode()->getFirstChild();
    colorectal->MakeVisible();
    rem.Log.clear();
    // With true the rectangle covers the item's text alone, so 3 pixels inside its left edge hits
    // the text and 30 beyond its right edge misses it.
    const ui::TRect r = colorectal->DisplayRect(true);
    ui::test::ClickMouse(Frame->tvReminders, r.Left + 3, r.Top + 3);
    EXPECT_EQ(rem.Log, TLog{"dialog R602^Colorectal Screening^^^^1 init"});
    rem.Log.clear();
    ui::test::ClickMouse(Frame->tvReminders, r.Right + 30, r.Top + 3);
    EXPECT_EQ(rem.Log, TLog{}) << "right of the item";
    // The keys act on the selected item, wherever the mouse was last. The click beside the text
    // left the selection on Colorectal Screening, so both keys open that reminder.
    ui::test::PressKey(Frame->tvReminders, ui::VK_RETURN);
    ui::test::PressKey(Frame->tvReminders, ui::VK_SPACE);
    EXPECT_EQ(rem.Log, (TLog{"dialog R602^Colorectal Screening^^^^1 init", "dialog R602^Colorectal Screening^^^^1 init"}));
    // a category is no reminder: the dialog is hidden
    Frame->tvReminders->SetSelected(Frame->tvReminders->Items()->GetFirstNode());
    rem.Log.clear();
    ui::test::PressKey(Frame->tvReminders, ui::VK_RETURN);
    EXPECT_EQ(rem.Log, TLog{"dialog (none) init"});
    // the processed reminder is found by its node path, else by its number
    TTestReminder byPath("R604^Tobacco Use");
    // The path is compared with one made of the nodes' first pieces, the item before its category.
    // With the name left in, it matches nothing, and the selection is cleared instead of falling
    // back to the number.
    byPath.SetCurNodeID("R604^Tobacco Use;C-3");
    Frame->PositionToReminder(&byPath);
    EXPECT_EQ(Frame->tvReminders->Selected(), nullptr) << "piece 1 alone makes the path";
    byPath.SetCurNodeID("R604;C-3");
    Frame->PositionToReminder(&byPath);
    ASSERT_NE(Frame->tvReminders->Selected(), nullptr);
    EXPECT_EQ(Frame->tvReminders->Selected()->Text(), "Tobacco Use");
    // The path is emptied once it has led to the item.
    EXPECT_EQ(byPath.CurNodeID(), "");
    // This one has no node path, so the first piece of its record, R602, decides.
    TTestReminder byNumber("R602^Colorectal Screening");
    Frame->PositionToReminder(&byNumber);
    EXPECT_EQ(Frame->tvReminders->Selected()->Text(), "Colorectal Screening");
    Frame->PositionToReminder(nullptr);
    EXPECT_EQ(Frame->tvReminders->Selected(), nullptr);
    // listeners hear expansions
    int heard = 0;
    // A notify method is an object together with one of its methods, so the listener has to be an
    // rtl::TObject. It counts through a pointer to the test's own variable.
    struct TListener : rtl::TObject {
        int* Count;
        void Heard(rtl::TObject*) { ++*Count; }
    } listener;
    listener.Count = &heard;
    Frame->NotifyWhenRemTreeChanges(TNotifyMethod(&listener, &TListener::Heard));
    // Collapsing a node counts as a change of the tree as well, and the listener hears it once.
    Frame->tvReminders->Items()->GetFirstNode()->Collapse(false);
    EXPECT_EQ(heard, 1);
    // The listener is a local of this test while the frame belongs to the fixture and outlives it,
    // so the frame must forget it here. The same pair of object and method identifies the entry to
    // remove.
    Frame->RemoveNotifyWhenRemTreeChanges(TNotifyMethod(&listener, &TListener::Heard));
    // hiding the drawer removes both registrations
    rem.Log.clear();
    Frame->DisplayDrawers(true, odNone, {odTemplates}, {odTemplates});
    EXPECT_EQ(rem.Log, (TLog{"remove changes", "remove processing"}));
}

TEST(ReminderCaptions, TheStatusPieceSaysWhatTheReaderHears) {
    struct Case {
        const char* node;
        const char* suffix;
    };
    // The status is the sixth piece: R1^A^^^^1 has R1, A, three empty pieces and then 1, which is
    // due. A missing piece, an unknown number and a letter all fall to Not Evaluated, so a reader
    // is never left without a status.
    for (const Case& c : {Case{"R1^A^^^^0", " -- Applicable"}, Case{"R1^A^^^^1", " -- DUE"},
                          Case{"R1^A^^^^2", " -- Not Applicable"}, Case{"R1^A^^^^7", " -- Not Evaluated"},
                          Case{"R1^A", " -- Not Evaluated"}, Case{"R1^A^^^^x", " -- Not Evaluated"}})
        EXPECT_EQ(ReminderStatusSuffix(c.node), c.suffix) << c.node;
}

TEST_F(FrameTest, TheTreeLoadsByAccessLevelWithoutDuplicates) {
    OpenTemplates();
    EXPECT_EQ(TopTexts(T().tvTemplates), (TLog{"My Templates", "Shared Templates"}));
    EXPECT_TRUE(T().HasPersonalTemplates());
    // Two clicks close the drawer and open it again, which runs the opening steps a second time on
    // a tree that is already filled.
    Frame->btnTemplate->Click();
    Frame->btnTemplate->Click();
    EXPECT_EQ(TopTexts(T().tvTemplates), (TLog{"My Templates", "Shared Templates"})) << "reopened: nothing twice";
    // the personal templates go at a location where the physician may not use them
    FHost.DataStore().Execute("INSERT INTO template_access (user_ien, location_ien, level) VALUES (1201, 21, 2)");
    Encounter->SetLocation(21);
    // The personal root goes with the change of location itself, before the drawer is closed or
    // reopened.
    EXPECT_EQ(TopTexts(T().tvTemplates), TLog{"Shared Templates"});
    EXPECT_FALSE(T().HasPersonalTemplates());
    Frame->btnTemplate->Click();
    Frame->btnTemplate->Click();
    EXPECT_EQ(TopTexts(T().tvTemplates), TLog{"Shared Templates"}) << "level 2 loads no personal root";
    // Back at the first location the personal root returns, and in front of the shared one rather
    // than appended after it.
    Encounter->SetLocation(11);
    EXPECT_EQ(TopTexts(T().tvTemplates), (TLog{"My Templates", "Shared Templates"})) << "back on top";
}

TEST_F(FrameTest, TheDefaultOpensAtStartAndMarkingTogglesItSentOnlyAtExit) {
    // The default has to be known before the drawer opens, as opening is what selects it.
    // ForgetSent then empties the record of calls, so the loop at the end sees those made from
    // here on.
    GetUserTemplateDefaults(true);
    Frame->ResetTemplates();
    ForgetSent();
    OpenTemplates();
    ASSERT_NE(T().tvTemplates->Selected(), nullptr);
    EXPECT_EQ(T().tvTemplates->Selected()->Text(), "Diabetes Follow-up") << "the demo physician's default";
    // A node path starts with the node's own number and goes up to its root, here 5102 under 5101
    // under 5100.
    EXPECT_EQ(T().NodePath(T().tvTemplates->Selected()), "5102;5101;5100");
    ui::TTreeNode* soap = Walk(T(), {"Shared Templates", "Medicine", "SOAP Note"});
    ASSERT_NE(soap, nullptr);
    // PopupEnable works out what each menu command may do for the current selection. Without the
    // call the actions would still show the state of the earlier one.
    T().PopupEnable();
    EXPECT_FALSE(Frame->acMarkDefault->Checked());
    Frame->acMarkDefault->Execute();
    // SOAP Note, then Medicine, then the shared root. A new mark replaces the demo physician's
    // default, as there is one at a time.
    EXPECT_EQ(GetUserTemplateDefaults(), "5010;5002;5001");
    T().PopupEnable();
    EXPECT_TRUE(Frame->acMarkDefault->Checked());
    EXPECT_TRUE(T().mnuDefault->Checked()) << "the menu item follows its action";
    Frame->acMarkDefault->Execute();
    EXPECT_EQ(GetUserTemplateDefaults(), "") << "marked twice: no default";
    T().PopupEnable();
    EXPECT_FALSE(Frame->acGotoDefault->Enabled());
    // Marked a third time, so that there is a default to go to. The selection is still on SOAP
    // Note.
    Frame->acMarkDefault->Execute();
    T().tvTemplates->SetSelected(T().tvTemplates->Items()->GetFirstNode());
    // With the whole tree closed and another node selected, going to the default has to open the
    // parents as well as select the node.
    T().tvTemplates->FullCollapse();
    T().PopupEnable();
    EXPECT_TRUE(Frame->acGotoDefault->Enabled());
    Frame->acGotoDefault->Execute();
    EXPECT_EQ(T().tvTemplates->Selected(), soap) << GetUserTemplateDefaults() << " sel " << (T().tvTemplates->Selected() ? T().tvTemplates->Selected()->Text() : "-");
    EXPECT_TRUE(soap->IsVisible());
    // The two marks and the clearing in between have changed the default in memory alone; the call
    // that stores it must not be among those sent.
    for (const std::string& call : SentNames()) EXPECT_NE(call, "DNX TEMPLATE SET DEFAULTS") << "only at exit";
}

TEST_F(FrameTest, ADoubleClickInsertsAGroupUnopenedAndAClickOnItsButtonOpensIt) {
    OpenTemplates();
    ui::TTreeNode* bundle = Walk(T(), {"Shared Templates", "Medicine", "Admission Bundle"});
    ASSERT_NE(bundle, nullptr);
    ASSERT_FALSE(bundle->Expanded());
    Editor->Clear();
    const ui::TRect r = bundle->DisplayRect(true);
    // A double-click is preceded by a plain click, as with a real mouse, so the node is already
    // selected when the second press arrives.
    ui::test::ClickMouse(T().tvTemplates, r.Left + 3, r.Top + 3);
    ui::test::DoubleClickMouse(T().tvTemplates, r.Left + 3, r.Top + 3);
    // A double-click would normally open a node with children as well. For a group it has to
    // insert the combined text of its members and leave the node closed.
    EXPECT_FALSE(bundle->Expanded()) << "the group stays as it was";
    EXPECT_NE(Editor->Text().find("History of present illness:"), std::string::npos) << Editor->Text();
    EXPECT_NE(Editor->Text().find("Plan:"), std::string::npos);
    // a click on the group's button opens it once the click is done
    ui::test::ClickMouse(T().tvTemplates, r.Left - T().tvTemplates->Indent() - 2, r.Top + 3);
    EXPECT_TRUE(bundle->Expanded());
    // a folder's double-click only opens or closes it
    ui::TTreeNode* nursing = Walk(T(), {"Shared Templates", "Dialogs"});
    const std::string before = Editor->Text();
    const ui::TRect f = nursing->DisplayRect(true);
    ui::test::ClickMouse(T().tvTemplates, f.Left + 3, f.Top + 3);
    ui::test::DoubleClickMouse(T().tvTemplates, f.Left + 3, f.Top + 3);
    EXPECT_EQ(Editor->Text(), before);
    EXPECT_TRUE(nursing->Expanded());
}

TEST_F(FrameTest, EnterAndSpaceInsertAndTheInsertionLineGoesToTheTop) {
    OpenTemplates();
    rtl::TStringList lines;
    for (int i = 0; i < 80; ++i) lines.Add("line " + std::to_string(i));
    Editor->Lines()->Assign(&lines);
    Editor->SetSelStart(Editor->Text().find("line 40"));
    ui::TTreeNode* plan = Walk(T(), {"Shared Templates", "Medicine", "Admission Bundle", "Plan"});
    ASSERT_NE(plan, nullptr);
    T().tvTemplates->SetFocus();
    ui::test::PressKey(T().tvTemplates, ui::VK_RETURN);
    EXPECT_NE(Plain(Editor).find("line 39\nPlan:\nline 40"), std::string::npos) << "inserted at the caret";
    EXPECT_EQ(Editor->FirstVisibleLine(), 40);
    EXPECT_TRUE(Editor->Focused());
    // Inserting moved the focus to the editor, so the tree needs it back before the next key.
    T().tvTemplates->SetFocus();
    ui::test::PressKey(T().tvTemplates, ui::VK_SPACE);
    // The caret was left behind the inserted text; the second copy therefore follows the first
    // instead of going in front of it.
    EXPECT_NE(Plain(Editor).find("line 39\nPlan:\nPlan:\nline 40"), std::string::npos) << "after the first";
}

TEST_F(FrameTest, ADragIntoTheEditorInsertsAtTheDropPointAndFoldersDoNotDrag) {
    OpenTemplates();
    Editor->SetText("first line\nsecond line\nthird line");
    ui::TTreeNode* plan = Walk(T(), {"Shared Templates", "Medicine", "Admission Bundle", "Plan"});
    ASSERT_NE(plan, nullptr);
    const ui::TRect r = plan->DisplayRect(true);
    ui::test::MouseDown(T().tvTemplates, r.Left + 3, r.Top + 3);
    // Moving from 3 to 30 pixels with the button down goes beyond the small distance that still
    // counts as a click, and so starts the drag.
    ui::test::MouseMove(T().tvTemplates, r.Left + 30, r.Top + 3, ui::ssLeft);
    ASSERT_TRUE(ui::Dragging());
    EXPECT_EQ(T().DragNode(), plan);
    const ui::TPoint at = Editor->PosFromChar(static_cast<int>(Editor->Text().find("second")));
    // Aims at the middle of the text line instead of its upper edge. A negative font height gives
    // the size of the characters, so half of it is used; otherwise 6 pixels do.
    const int mid = Editor->Font()->Height() < 0 ? -Editor->Font()->Height() / 2 : 6;
    // The editor decides about accepting while the mouse moves over it, so this move has to come
    // before the release.
    ui::test::MouseMove(Editor, at.X + 1, at.Y + mid, ui::ssLeft);
    EXPECT_TRUE(ui::DragAccepted());
    // the release goes to the tree, which holds the mouse, over the editor
    const QPoint over = T().tvTemplates->View()->mapFromGlobal(Editor->View()->mapToGlobal(QPoint(at.X + 1, at.Y + mid)));
    ui::test::MouseUp(T().tvTemplates, over.x(), over.y());
    // The drop point is the start of the second line, and the template goes in before it with its
    // own line break.
    EXPECT_EQ(Plain(Editor), "first line\nPlan:\nsecond line\nthird line");
    // a folder cannot be dragged
    ui::TTreeNode* medicine = Walk(T(), {"Shared Templates", "Medicine"});
    const ui::TRect m = medicine->DisplayRect(true);
    ui::test::MouseDown(T().tvTemplates, m.Left + 3, m.Top + 3);
    ui::test::MouseMove(T().tvTemplates, m.Left + 30, m.Top + 3, ui::ssLeft);
    EXPECT_FALSE(ui::Dragging());
    EXPECT_EQ(T().DragNode(), nullptr);
    // Ends the press that started no drag, so the tree is not left holding the mouse.
    ui::test::MouseUp(T().tvTemplates, m.Left + 30, m.Top + 3);
    // a drag from elsewhere goes to the editor's own handler, refused without one
    ui::TDragEvents& events = ui::DragEventsOf(Editor);
    // Starts as true, so the false found afterwards must have been written by the handler and is
    // not just the initial value.
    bool accept = true;
    events.OnDragOver(Editor, NewNote, 1, 1, ui::dsDragMove, accept);
    EXPECT_FALSE(accept);
}

TEST_F(FrameTest, TheNursingTemplatesAndTheDischargeInstructionsInsertWithoutAnObjectError) {
    // The medications must be in the data before a template that names them is inserted, as the
    // text is filled in at that moment.
    FHost.DataStore().LoadFixture("demo_cover");  // her active medications
    OpenTemplates();
    // The first template leads to its parent folder, whose children are then listed in order. An
    // added, missing or moved nursing template shows up in the comparison.
    ui::TTreeNode* first = Walk(T(), {"Shared Templates", "Nursing", "Shift Handoff"});
    ASSERT_NE(first, nullptr);
    ui::TTreeNode* nursing = first->Parent();
    std::vector<std::string> names;
    for (ui::TTreeNode* n = nursing->getFirstChild(); n; n = n->getNextSibling()) names.push_back(n->Text());
    EXPECT_EQ(names, (std::vector<std::string>{"Shift Handoff", "Pain Reassessment", "Vital Signs Check",
                                               "Medication Administration", "Discharge Teaching",
                                               "Fall Risk Reassessment"}));
    // An object the host does not know would be reported in a message box. The boxes are kept over
    // all three insertions and looked at once.
    TBoxes boxes;
    for (const std::vector<std::string>& path :
         {std::vector<std::string>{"Shared Templates", "Medicine", "Discharge Instructions"},
          std::vector<std::string>{"Shared Templates", "Nursing", "Discharge Teaching"},
          std::vector<std::string>{"Shared Templates", "Nursing", "Vital Signs Check"}}) {
        ASSERT_NE(Walk(T(), path), nullptr) << path.back();
        // Needed in every round, because the insertion before it left the focus in the editor.
        T().tvTemplates->SetFocus();
        ui::test::PressKey(T().tvTemplates, ui::VK_RETURN);
    }
    EXPECT_EQ(boxes.Texts, std::vector<std::string>{}) << "every object is one the host knows";
    // the host fills the objects from her record: her two active medications, the inactive ones left out
    const std::string meds = "LISINOPRIL 10MG TAB TAKE ONE TABLET BY MOUTH EVERY MORNING; "
                             "METFORMIN 500MG TAB TAKE ONE TABLET BY MOUTH TWICE A DAY";
    // The three templates follow one another in the same editor, so one text holds what all of
    // them produced.
    const std::string text = Plain(Editor);
    EXPECT_NE(text.find("Medications: " + meds + "\nFollow up"), std::string::npos) << text;
    EXPECT_NE(text.find("Medications reviewed: " + meds + "\nAllergies reviewed: "), std::string::npos) << text;
    EXPECT_EQ(text.find("CEFTRIAXONE"), std::string::npos) << "discontinued";
    // A bar remaining in the text would be the mark of an object that was not replaced.
    EXPECT_EQ(text.find('|'), std::string::npos) << text;
}

TEST_F(FrameTest, WithoutAnEditorShownInsertingStartsANewNote) {
    OpenTemplates();
    // With the editor hidden there is no place for the text, but the New Note button can provide
    // one. That is enough for the command to stay enabled.
    Editor->SetVisible(false);
    ui::TTreeNode* plan = Walk(T(), {"Shared Templates", "Medicine", "Admission Bundle", "Plan"});
    ASSERT_NE(plan, nullptr);
    T().PopupEnable();
    EXPECT_TRUE(Frame->acInsertTemplate->Enabled()) << "the New Note button may start one";
    Frame->acInsertTemplateExecute(nullptr);
    // The button is pressed once on the way, and the editor it brings up receives the text in the
    // same call, without a second command from the user.
    EXPECT_EQ(NewNoteClicks, 1);
    EXPECT_TRUE(Editor->Visible());
    EXPECT_NE(Editor->Text().find("Plan:"), std::string::npos);
    // no button and no editor: nothing to offer
    Editor->SetVisible(false);
    // With the button gone as well, InsertOK refuses even when asked with true, and the menu
    // command follows it.
    Frame->SetNewNoteButton(nullptr);
    T().PopupEnable();
    EXPECT_FALSE(Frame->acInsertTemplate->Enabled());
    EXPECT_FALSE(Frame->InsertOK(true));
}

TEST_F(FrameTest, CopyNotesAndTheMenuByWhatIsSelected) {
    OpenTemplates();
    // A known text goes in first, so a copy that does nothing is caught instead of passing on an
    // older clipboard.
    ui::Clipboard()->SetAsText("before");
    ui::TTreeNode* plan = Walk(T(), {"Shared Templates", "Medicine", "Admission Bundle", "Plan"});
    ASSERT_NE(plan, nullptr);
    T().PopupEnable();
    EXPECT_TRUE(Frame->acCopyTemplateText->Enabled());
    Frame->acCopyTemplateText->Execute();
    EXPECT_EQ(ui::Clipboard()->AsText().substr(0, 5), "Plan:");
    // no notes: the message; notes: the report box titled by the name
    TBoxes boxes;
    T().ViewTemplateNotes();
    ASSERT_EQ(boxes.Texts.size(), 1u);
    EXPECT_EQ(boxes.Texts[0], "No notes found for Plan");
    Walk(T(), {"Shared Templates", "Medicine", "SOAP Note"});
    std::string title, text;
    {
        // The handler takes the place of the user in front of the modal form. Title and text are
        // copied out here, while the report box still exists. The cast to a reference throws if
        // some other form comes up.
        ui::TModalHandlerScope modal([&](ui::TCustomForm& F) {
            title = F.Caption();
            text = dynamic_cast<TfrmReportBox&>(F).memReport->Text();
            return ui::mrOk;
        });
        T().PopupEnable();
        EXPECT_TRUE(Frame->acViewTemplateNotes->Enabled());
        Frame->acViewTemplateNotes->Execute();
    }
    EXPECT_EQ(title, "SOAP Note Notes:");
    EXPECT_NE(text.find("Subjective, objective, assessment and plan."), std::string::npos);
    // a folder: nothing to copy, insert or preview
    Walk(T(), {"Shared Templates", "Medicine"});
    // A folder has no text of its own, so the commands that need one go off, while those for
    // notes, searching and the tree itself stay on.
    T().PopupEnable();
    EXPECT_FALSE(Frame->acCopyTemplateText->Enabled());
    EXPECT_FALSE(Frame->acInsertTemplate->Enabled());
    EXPECT_FALSE(Frame->acPreviewTemplate->Enabled());
    EXPECT_TRUE(Frame->acViewTemplateNotes->Enabled());
    EXPECT_TRUE(Frame->acFindTemplate->Enabled());
    EXPECT_TRUE(Frame->acCollapseTree->Enabled());
    EXPECT_TRUE(Frame->acEditTemplates->Visible() && Frame->acEditTemplates->Enabled()) << "the editor is offered";
    EXPECT_TRUE(Frame->acNewTemplate->Visible() && Frame->acNewTemplate->Enabled());
    // a reminder-dialog template is neither previewed nor copied
    Walk(T(), {"Shared Templates", "Extension Templates", "Colorectal Screening Dialog"});
    // Inserting stays possible for such a template, because that runs the reminder's dialog; there
    // is no plain text to preview or copy.
    T().PopupEnable();
    EXPECT_FALSE(Frame->acPreviewTemplate->Enabled());
    EXPECT_FALSE(Frame->acCopyTemplateText->Enabled());
    EXPECT_TRUE(Frame->acInsertTemplate->Enabled());
    // the drawer closed: the node commands go
    Frame->btnTemplate->Click();
    // The tree still has a selected node after closing, yet the commands that work on it must go
    // off with the drawer.
    T().PopupEnable();
    EXPECT_FALSE(Frame->acMarkDefault->Enabled());
    EXPECT_FALSE(Frame->acViewTemplateNotes->Enabled());
    EXPECT_FALSE(Frame->acFindTemplate->Enabled());
}

TEST_F(FrameTest, PreviewShowsTheViewKeepsStayOnTopAndPrintsToPdf) {
    OpenTemplates();
    Walk(T(), {"Shared Templates", "Medicine", "Admission Bundle", "History"});
    Frame->acPreviewTemplateExecute(nullptr);
    ASSERT_NE(frmTemplateView, nullptr);
    EXPECT_EQ(frmTemplateView->Caption(), "Template: History");
    EXPECT_EQ(frmTemplateView->reMain->Lines()->Strings(0), "History of present illness:");
    EXPECT_FALSE(frmTemplateView->cbStayOnTop->Checked());
    // Ticking the box acts at once on the open window and is passed on through the frame, where
    // the fixture keeps the last value.
    frmTemplateView->cbStayOnTop->SetChecked(true);
    EXPECT_TRUE(LastStayOnTop);
    EXPECT_EQ(frmTemplateView->FormStyle(), ui::fsStayOnTop);
    // printing: the lines, then the closing line
    TScratchFolder folder("zelt-drawers");
    const std::string pdf = folder.String() + "/view.pdf";
    // The printer writes to a file and the print dialog is answered with yes, so the button runs
    // its whole course without a printer or a user.
    ui::SetPrintToFile(pdf);
    ui::SetPrintDialogHandler([](ui::TPrintDialog&) { return true; });
    frmTemplateView->btnPrint->Click();
    // The handler is set for the program and not for this window, so it is taken off once the
    // printing is done.
    ui::SetPrintDialogHandler(nullptr);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::string printed;
    {
        // The program pdftotext must be installed; without it the output is empty and the
        // expectations below fail. The dash sends the text to the pipe, which the smart pointer
        // closes with pclose.
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("pdftotext -layout '" + pdf + "' -").c_str(), "r"), pclose);
        std::array<char, 4096> buffer{};
        while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get())) printed.append(buffer.data(), n);
    }
    EXPECT_NE(printed.find("History of present illness:"), std::string::npos) << printed;
    EXPECT_NE(printed.find("End of template"), std::string::npos);
    frmTemplateView->btnClose->Click();
    // The window is freed some time after the click, and the pointer becomes null with it. The
    // next preview has to start without the old window.
    ASSERT_TRUE(ui::test::WaitFor([] { return frmTemplateView == nullptr; }));
    // the next view comes up on top, the box checked
    Walk(T(), {"Shared Templates", "Medicine", "Admission Bundle", "Plan"});
    Frame->acPreviewTemplateExecute(nullptr);
    ASSERT_NE(frmTemplateView, nullptr);
    // The choice made in the first window has outlived it and applies to a new one.
    EXPECT_TRUE(frmTemplateView->cbStayOnTop->Checked());
    EXPECT_EQ(frmTemplateView->FormStyle(), ui::fsStayOnTop);
    // Takes the setting back, so that windows opened later do not come up on top because of this
    // test.
    frmTemplateView->cbStayOnTop->SetChecked(false);
    frmTemplateView->btnClose->Click();
    ui::test::WaitFor([] { return frmTemplateView == nullptr; });
}

TEST_F(FrameTest, APreviewWithFieldsShowsOnlyAfterTheDialogIsAccepted) {
    OpenTemplates();
    Walk(T(), {"Shared Templates", "Field Dialogs", "Pain Assessment"});
    int dialogs = 0;
    {
        ui::TModalHandlerScope modal([&](ui::TCustomForm&) {
            ++dialogs;
            // The view may already exist while the fields are being asked for, but it must not be
            // visible yet.
            EXPECT_EQ(frmTemplateView == nullptr || !frmTemplateView->Visible(), true) << "not shown before";
            return ui::mrCancel;
        });
        Frame->acPreviewTemplateExecute(nullptr);
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(frmTemplateView, nullptr) << "a cancelled dialog leaves no view";
    {
        // The dialog is accepted as it comes up, so the fields take the values they start with.
        ui::TModalHandlerScope modal([&](ui::TCustomForm&) { return ui::mrOk; });
        Frame->acPreviewTemplateExecute(nullptr);
    }
    ASSERT_NE(frmTemplateView, nullptr);
    EXPECT_NE(frmTemplateView->reMain->Text().find("Pain level"), std::string::npos);
    EXPECT_EQ(frmTemplateView->reMain->Text().find("{FLD:"), std::string::npos) << "the fields filled in";
    frmTemplateView->Close();
    ui::test::WaitFor([] { return frmTemplateView == nullptr; });
}


TEST_F(FrameTest, AGroupOpensOnKeyUpTheEditorMustTakeTheFocusAndTheLegendShowsTemplates) {
    OpenTemplates();
    ui::TTreeNode* bundle = Walk(T(), {"Shared Templates", "Medicine", "Admission Bundle"});
    ASSERT_NE(bundle, nullptr);
    T().tvTemplates->SetFocus();
    // The right arrow normally opens a node as soon as it goes down. For a group this waits for
    // the release, so the two halves of the key press are sent separately.
    ui::test::KeyDown(T().tvTemplates, ui::VK_RIGHT);
    EXPECT_FALSE(bundle->Expanded()) << "not while the key is down";
    ui::test::KeyUp(T().tvTemplates, ui::VK_RIGHT);
    EXPECT_TRUE(bundle->Expanded());
    // the frame inserts nothing into an editor that cannot take the focus
    Walk(T(), {"Shared Templates", "Medicine", "Admission Bundle", "Plan"});
    Editor->SetText("kept");
    Editor->SetEnabled(false);
    // InsertText is called directly, past the menu command. The editor is visible but disabled, so
    // it cannot take the focus and its text must stay.
    T().InsertText();
    EXPECT_EQ(Plain(Editor), "kept");
    Editor->SetEnabled(true);
    // Collapse Tree closes every node and clears the selection
    Frame->acCollapseTree->Execute();
    EXPECT_EQ(T().tvTemplates->Selected(), nullptr);
    // After the collapse no open node is left, so the tree reports that there is nothing more to
    // close.
    EXPECT_FALSE(EnsureShared().NeedsCollapsing(T().tvTemplates));
    Frame->acIconLegend->Execute();
    ASSERT_NE(frmIconLegend, nullptr);
    // The legend has several pages; called from this drawer, it must come up with the one about
    // templates.
    EXPECT_EQ(frmIconLegend->pcIcons->ActivePage(), frmIconLegend->PageOf(ilTemplates));
    frmIconLegend->Close();
}

// Registers itself as the program's reminder dialog service when made and clears the service when
// destroyed, so a test needs just a local of this type. It shows no dialog and writes one entry
// per call.
class TRecordingDialogs : public IReminderDialogService {
public:
    TRecordingDialogs() { SetReminderDialogService(this); }
    ~TRecordingDialogs() override { SetReminderDialogService(nullptr); }
    void ViewRemDlgTemplateFromForm(ui::TForm* OwningForm, rtl::TObject* Template, bool, bool IsTemplate) override {
        // The entry is the owning form's name, the template's print name and the word template if
        // the flag says so. The object is cast without a check, so it must be a TTemplate.
        Log.push_back(std::string(OwningForm ? OwningForm->Name() : "(none)") + " " +
                      (Template ? static_cast<TTemplate*>(Template)->PrintName() : "(none)") + (IsTemplate ? " template" : ""));
    }
    TLog Log;
};

TEST_F(FrameTest, AReminderDialogTemplateRunsItsDialogAndInsertsNothingItself) {
    TRecordingDialogs dialogs;
    // the demo's reminder-dialog templates are refused: this site allows the dialog
    Answer("DNX REM DLG OK AS TEMPLATE", {"1"});
    OpenTemplates();
    Walk(T(), {"Shared Templates", "Extension Templates", "Colorectal Screening Dialog"});
    Editor->SetText("kept");
    T().tvTemplates->SetFocus();
    ui::test::PressKey(T().tvTemplates, ui::VK_RETURN);
    // One call went to the service with the page as its owner, and the editor's text is unchanged:
    // writing the result is left to the dialog.
    ASSERT_EQ(dialogs.Log.size(), 1u);
    EXPECT_EQ(dialogs.Log[0], "DrawersPage Colorectal Screening Dialog template");
    EXPECT_EQ(Plain(Editor), "kept");
}


// The search on a plain tree: only the first occurrence of the text is tested for whole words,
// and a search from the last node reports that nothing more was found.
TEST(FindTemplateOnATree, WholeWordsTestTheFirstOccurrenceOnly) {
    // The tree hangs on a form that is never shown; the search needs the nodes and their texts
    // alone. The three flags of FindTemplate are, in order, to continue after the start node, to
    // ignore case and to match whole words.
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* tree = rtl::Create<ui::TTreeView>(form.get());
    tree->SetParent(form.get());
    ui::TTreeNode* a = tree->Items()->Add(nullptr, "Painful joints");
    ui::TTreeNode* b = tree->Items()->Add(nullptr, "Painless Pain");
    ui::TTreeNode* c = tree->Items()->Add(nullptr, "PAIN SCORE");
    TBoxes boxes;
    // A search that is not a continuation tests the start node too, and so finds the node it
    // starts from.
    EXPECT_EQ(FindTemplate("pain", tree, nullptr, a, false, true, false), a) << "case ignored";
    // With case respected, Painful fails because letters follow. In Painless Pain the first hit is
    // the front of Painless, which ends the test of that node, and PAIN SCORE differs in case.
    EXPECT_EQ(FindTemplate("Pain", tree, nullptr, a, false, false, true), nullptr)
        << "a whole word: 'Pain' stands on its own in the second node, but only its first occurrence counts";
    EXPECT_EQ(boxes.Texts, TLog{"Search Completed.  Text not Found."});
    // Ignoring case lets the third node match: its first occurrence is followed by a space.
    EXPECT_EQ(FindTemplate("pain", tree, nullptr, a, false, true, true), c);
    // Continuing skips the start node, which would match here as well, and stops at the second.
    EXPECT_EQ(FindTemplate("pain", tree, nullptr, a, true, true, false), b) << "continued after the start";
    EXPECT_EQ(FindTemplate("pain", tree, nullptr, c, true, true, false), nullptr);
    EXPECT_EQ(FindTemplate("", tree, nullptr, a, false, true, false), nullptr);
    EXPECT_EQ(boxes.Texts.size(), 2u) << "an empty text is no search and says nothing";
}

TEST_F(FrameTest, TheViewsMenuCopiesTheSelectionAndSelectsAll) {
    OpenTemplates();
    Walk(T(), {"Shared Templates", "Medicine", "Admission Bundle", "History"});
    Frame->acPreviewTemplateExecute(nullptr);
    ASSERT_NE(frmTemplateView, nullptr);
    // A popup menu sets its items when it opens, so the handler is called by hand after each
    // change of the selection.
    frmTemplateView->reMain->SetSelLength(0);
    frmTemplateView->popViewPopup(nullptr);
    EXPECT_FALSE(frmTemplateView->mnuCopy->Enabled()) << "nothing selected";
    EXPECT_TRUE(frmTemplateView->mnuSelectAll->Enabled());
    frmTemplateView->mnuSelectAll->Click();
    frmTemplateView->popViewPopup(nullptr);
    EXPECT_TRUE(frmTemplateView->mnuCopy->Enabled());
    // Emptied first, so the text found afterwards can have come from this copy alone.
    ui::Clipboard()->SetAsText("");
    frmTemplateView->mnuCopy->Click();
    EXPECT_EQ(ui::Clipboard()->AsText().substr(0, 27), "History of present illness:");
    frmTemplateView->Close();
    ui::test::WaitFor([] { return frmTemplateView == nullptr; });
}

// The search reads its time from a replaceable clock. This one advances by Step milliseconds at
// each reading, so how long a search seems to take depends on the number of readings and not on
// the machine.
class FindTest : public FrameTest {
protected:
    FindTest() {
        OldClock = SetFindTemplateClock([this] { return Clock += Step; });
    }
    // The clock refers to this object, so the one that was set before must be back before the
    // object goes.
    ~FindTest() override { SetFindTemplateClock(OldClock); }
    // Enters the text and runs the action behind the Find button. With the same text as before
    // this is a Find Next; with another text the search starts from the top.
    void Find(const std::string& Text) {
        T().edtSearch->SetText(Text);
        Frame->acFind->Execute();
    }
    std::int64_t Clock = 0;
    std::int64_t Step = 1;
    TFindClock OldClock;
};

TEST_F(FindTest, FindAndFindNextIgnoringCaseAndStartingAgainOnAChange) {
    OpenTemplates();
    Frame->acFindTemplate->Execute();
    EXPECT_TRUE(T().pnlTemplateSearch->Visible());
    EXPECT_TRUE(Frame->acFindTemplate->Checked());
    // the frame's button follows the search text at the idle update
    Frame->alDrawers->UpdateActions();
    EXPECT_FALSE(T().btnFind->Enabled());
    T().edtSearch->SetText("x");
    Frame->alDrawers->UpdateActions();
    EXPECT_TRUE(T().btnFind->Enabled());
    TBoxes boxes;
    Find("plan");
    ASSERT_NE(T().tvTemplates->Selected(), nullptr);
    EXPECT_EQ(T().tvTemplates->Selected()->Text(), "Plan") << "case ignored";
    // The caption tells which kind of search comes next: after a hit it continues from there.
    EXPECT_EQ(T().btnFind->Caption(), "Find Next");
    EXPECT_TRUE(boxes.Texts.empty());
    ui::TTreeNode* plan = T().tvTemplates->Selected();
    // Fetched before the second search, to see afterwards what passing through this closed folder
    // did to it.
    ui::TTreeNode* dialogs = Child(T().tvTemplates, Child(T().tvTemplates, nullptr, "Shared Templates"), "Dialogs");
    // continuing from the last hit runs to the end of the tree
    Find("plan");
    ASSERT_EQ(boxes.Texts, TLog{"Search Completed.  Text not Found."});
    EXPECT_EQ(T().tvTemplates->Selected(), plan) << "the selection stays";
    // A search that ran out keeps its place: the next one would again continue after the last hit,
    // not begin at the top.
    EXPECT_TRUE(T().FindNext());
    EXPECT_FALSE(dialogs->Expanded()) << "the search opens nothing it passed";
    EXPECT_GT(dialogs->Count(), 0) << "but loaded what it searched";
    // A closed folder holds a placeholder child until its contents are loaded. The search replaced
    // it with the real children, or it could not have looked at them.
    EXPECT_NE(dialogs->getFirstChild()->Text(), EmptyNodeText);
    // Match Case starts again from the top
    T().cbMatchCase->SetChecked(true);
    // Click runs the box's handler without turning the tick back off, as the search for PLAN below
    // still respects case. The handler is what resets the caption to Find.
    T().cbMatchCase->Click();
    EXPECT_EQ(T().btnFind->Caption(), "Find");
    Find("PLAN");
    EXPECT_EQ(boxes.Texts.size(), 2u) << "no PLAN in capitals";
    T().cbMatchCase->SetChecked(false);
    T().cbWholeWords->SetChecked(true);
    Find("Pai");
    EXPECT_EQ(boxes.Texts.size(), 3u) << "the start of a longer word is no whole word";
    // The text has changed, so the search begins at the top again; the same text once more then
    // moves on to the next match in tree order.
    Find("Note");
    EXPECT_EQ(T().tvTemplates->Selected()->Text(), "SOAP Note");
    Find("Note");
    EXPECT_EQ(T().tvTemplates->Selected()->Text(), "Procedure Note") << "Find Next";
}

TEST_F(FindTest, TheProgressWindowShowsOnlyAfterASecondAndCancelEndsTheSearch) {
    OpenTemplates();
    bool shown = false;
    // a quick search: the clock moves a millisecond a node
    SetFindTemplateClock([&] {
        if (frmFindingTemplates && frmFindingTemplates->Visible()) shown = true;
        return Clock += 1;
    });
    TBoxes boxes;
    Find("Sample Extension Text");
    EXPECT_EQ(T().tvTemplates->Selected()->Text(), "Sample Extension Text");
    EXPECT_FALSE(shown) << "within a second the window never shows";
    // a slow one: 300 ms a node; once the window shows, Cancel
    bool pageDisabled = false, cursorForm = false;
    // At 300 ms a reading the second has passed after a few nodes. From then on the clock finds
    // the window open, notes the state of the page and presses Cancel from inside the search.
    SetFindTemplateClock([&] {
        if (frmFindingTemplates && frmFindingTemplates->Visible()) {
            shown = true;
            pageDisabled = !Page->Enabled();
            cursorForm = AppStartedCursorForm == frmFindingTemplates;
            EXPECT_TRUE(frmFindingTemplates->animSearch->Active()) << "the busy drawing runs while shown";
            EXPECT_EQ(frmFindingTemplates->lblFind->Caption(), "Finding Template");
            frmFindingTemplates->btnCancel->Click();
        }
        return Clock += 300;
    });
    // The earlier hit would make this search continue from that node; it has to run from the top
    // to have enough nodes to become slow.
    T().SetFindNext(false);
    Find("no such template");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(pageDisabled) << "only Cancel may be used meanwhile";
    EXPECT_TRUE(cursorForm);
    // Cancelling has a message of its own, different from the one for a text that was not found.
    EXPECT_EQ(boxes.Texts.back(), "Search Completed.  Find Canceled.");
    // A cancelled search has to undo what it set up: the page can be used again, the cursor form
    // is released and the window is gone. The selection is still the hit of the quick search.
    EXPECT_TRUE(Page->Enabled());
    EXPECT_EQ(AppStartedCursorForm, nullptr);
    EXPECT_EQ(frmFindingTemplates, nullptr);
    EXPECT_EQ(T().tvTemplates->Selected()->Text(), "Sample Extension Text");
}

}  // namespace
}  // namespace zelt::test
