// Dragging between controls (automatic mode, the target's answer shown by the cursor, the drop
// and the end), the tree's hit test, actions with their bound buttons and menu items and the idle
// update, speed buttons of one group spread over panels that may all be up, and a splitter whose
// owner refuses the resizing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ActnList.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

namespace {

using TLog = std::vector<std::string>;

// Each test builds its own fixture: a shown form with a tree at the left, a panel at the upper
// right and a list box below it. The tests supply the drag handlers themselves and send mouse
// input to the controls, with Log keeping the order in which handlers ran. Form owns the controls,
// so the raw pointers stay valid until it goes or a test frees one itself.
struct TDragFixture {
    std::unique_ptr<TForm> Form = rtl::CreateUnique<TForm>(nullptr);
    TTreeView* Tree = nullptr;
    TPanel* Panel = nullptr;
    TListBox* Other = nullptr;
    TTreeNode* A = nullptr;
    TLog Log;
    TDragFixture() {
        Form->SetClientSize(400, 300);
        Tree = rtl::Create<TTreeView>(Form.get());
        Tree->SetParent(Form.get());
        Tree->SetBounds(0, 0, 150, 300);
        A = Tree->Items()->Add(nullptr, "A");
        Tree->Items()->Add(nullptr, "B");
        Panel = rtl::Create<TPanel>(Form.get());
        Panel->SetParent(Form.get());
        Panel->SetBounds(200, 0, 200, 150);
        Other = rtl::Create<TListBox>(Form.get());
        Other->SetParent(Form.get());
        Other->SetBounds(200, 160, 200, 140);
        Form->Show();
        // Mouse positions are taken from laid-out controls, so the form has to be showing before a
        // test starts.
        test::WaitFor([&] { return Form->IsShowing(); });
    }
    // An ASSERT that fails in mid-drag returns from the test at once, and the drag would then
    // outlive its controls. The body runs before the members are destroyed, so Form and Log still
    // exist here.
    ~TDragFixture() { CancelDrag(); }
    // Presses on node A's text and moves far enough to start its drag.
    void StartOnA() {
        // The press lands 3 pixels inside the text and the move ends 17 pixels further right, well
        // past the two pixels that another test shows to be too few. The button stays down: the
        // caller has to release it.
        const TRect r = A->DisplayRect(true);
        test::MouseDown(Tree, r.Left + 3, r.Top + 3);
        test::MouseMove(Tree, r.Left + 20, r.Top + 3, ssLeft);
    }
};

TEST(DragDrop, TreeDragGoesToTheControlThatTakesItAndTheCursorShowsTheAnswer) {
    TDragFixture f;
    DragEventsOf(f.Tree).DragMode = dmAutomatic;
    DragEventsOf(f.Tree).OnStartDrag = [&](TObject*) { f.Log.push_back("start"); };
    DragEventsOf(f.Tree).OnEndDrag = [&](TObject*, TObject* Target, int, int) {
        f.Log.push_back(Target == f.Panel ? "end on panel" : "end nowhere");
    };
    DragEventsOf(f.Panel).OnDragOver = [&](TObject* Sender, TObject* Source, int X, int, TDragState, bool& Accept) {
        EXPECT_EQ(Sender, f.Panel);
        EXPECT_EQ(Source, f.Tree);
        // X is relative to the panel, which is 200 wide. At 150 the answer is no and the cursor
        // turns to crNoDrop; at 40 it is yes and the cursor is crDrag.
        Accept = X < 100;  // the left half takes it
    };
    DragEventsOf(f.Panel).OnDragDrop = [&](TObject*, TObject* Source, int X, int Y) {
        EXPECT_EQ(Source, f.Tree);
        f.Log.push_back("drop at " + std::to_string(X) + "," + std::to_string(Y));
    };
    f.StartOnA();
    ASSERT_TRUE(Dragging());
    EXPECT_EQ(DragSource(), f.Tree);
    test::MouseMove(f.Panel, 150, 20, ssLeft);
    EXPECT_FALSE(DragAccepted());
    EXPECT_EQ(Screen->Cursor(), crNoDrop);
    test::MouseMove(f.Panel, 40, 30, ssLeft);
    EXPECT_TRUE(DragAccepted());
    EXPECT_EQ(Screen->Cursor(), crDrag);
    // The release both drops and ends the drag, which also gives the screen its default cursor
    // back.
    test::MouseUp(f.Panel, 40, 30);
    EXPECT_FALSE(Dragging());
    EXPECT_EQ(Screen->Cursor(), crDefault);
    // The order matters here: the target gets its drop before the source hears of the end.
    EXPECT_EQ(f.Log, (TLog{"start", "drop at 40,30", "end on panel"}));
}

TEST(DragDrop, ARefusedOrUnansweredPlaceDropsNothingAndManualTreesDoNotDrag) {
    TDragFixture f;
    bool dropped = false;
    DragEventsOf(f.Panel).OnDragOver = [&](TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = false; };
    DragEventsOf(f.Panel).OnDragDrop = [&](TObject*, TObject*, int, int) { dropped = true; };
    f.StartOnA();
    EXPECT_FALSE(Dragging()) << "a tree in manual mode keeps its drags to itself";
    // Ends the plain press, so that the next StartOnA begins with the button up.
    test::MouseUp(f.Tree);
    DragEventsOf(f.Tree).DragMode = dmAutomatic;
    // Starts out non-null, so the nullptr expected at the end also proves that OnEndDrag ran.
    TObject* endTarget = f.Form.get();
    DragEventsOf(f.Tree).OnEndDrag = [&](TObject*, TObject* Target, int, int) { endTarget = Target; };
    f.StartOnA();
    ASSERT_TRUE(Dragging());
    // The path crosses the panel, which answers no, and ends on the list box, which has no
    // OnDragOver at all. Neither may count as a target.
    test::MouseMove(f.Panel, 40, 30, ssLeft);
    test::MouseMove(f.Other, 40, 30, ssLeft);
    EXPECT_FALSE(DragAccepted()) << "a control without a drag-over answer takes nothing";
    test::MouseUp(f.Other, 40, 30);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(endTarget, nullptr);
}

TEST(DragDrop, AnAutomaticControlStartsAfterTheThresholdAndAFreedTargetIsForgotten) {
    TDragFixture f;
    DragEventsOf(f.Other).DragMode = dmAutomatic;
    int starts = 0;
    DragEventsOf(f.Other).OnStartDrag = [&](TObject*) { ++starts; };
    test::MouseDown(f.Other, 10, 10);
    // Moves 2 across and 1 down from the press at 10,10, which stays under the threshold. The next
    // move is 20 across and starts the drag, once.
    test::MouseMove(f.Other, 12, 11, ssLeft);
    EXPECT_FALSE(Dragging()) << "two pixels are no drag";
    test::MouseMove(f.Other, 30, 11, ssLeft);
    EXPECT_TRUE(Dragging());
    EXPECT_EQ(starts, 1);
    DragEventsOf(f.Panel).OnDragOver = [&](TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = true; };
    test::MouseMove(f.Panel, 10, 10, ssLeft);
    EXPECT_EQ(DragTarget(), f.Panel);
    // The panel is freed while it is the current target. The drag has to let go of it, yet goes on
    // until the button is released.
    FreeComponent(f.Panel);
    EXPECT_EQ(DragTarget(), nullptr);
    // f.Panel dangles from here on and serves only as a value to look up; it must not be
    // dereferenced.
    EXPECT_EQ(FindDragEvents(f.Panel), nullptr);
    test::MouseUp(f.Other, 10, 10);
    EXPECT_FALSE(Dragging());
}

TEST(TreeHitTest, ItemButtonIndentRightAndNowhere) {
    TDragFixture f;
    // The child is what gives A a button; B stays without one for the comparison below.
    f.Tree->Items()->AddChild(f.A, "A1");
    const TRect r = f.A->DisplayRect(true);
    const int mid = (r.Top + r.Bottom) / 2;
    EXPECT_EQ(f.Tree->GetHitTestInfoAt(r.Left + 2, mid), TTreeView::htOnItem);
    // Half an indent to the left of the text is the middle of the column where a node's button
    // sits.
    EXPECT_EQ(f.Tree->GetHitTestInfoAt(r.Left - f.Tree->Indent() / 2, mid), TTreeView::htOnButton);
    EXPECT_EQ(f.Tree->GetHitTestInfoAt(r.Right + 10, mid), TTreeView::htOnRight);
    // A was added first, so the first node's next sibling is B. The same offset from its text is
    // mere indent.
    const TRect b = f.Tree->Items()->GetFirstNode()->getNextSibling()->DisplayRect(true);
    EXPECT_EQ(f.Tree->GetHitTestInfoAt(b.Left - f.Tree->Indent() / 2, (b.Top + b.Bottom) / 2), TTreeView::htOnIndent)
        << "a node without children has no button";
    // Still inside the tree, which is 300 high, but below its last row.
    EXPECT_EQ(f.Tree->GetHitTestInfoAt(10, 290), TTreeView::htNowhere);
}

TEST(Actions, ClientsFollowTheActionAndRunIt) {
    std::unique_ptr<TForm> form = rtl::CreateUnique<TForm>(nullptr);
    auto* list = rtl::Create<TActionList>(form.get());
    auto* action = rtl::Create<TAction>(form.get());
    action->SetActionList(list);
    action->SetCaption("Templates");
    auto* button = rtl::Create<TButton>(form.get());
    button->SetParent(form.get());
    auto* menu = rtl::Create<TPopupMenu>(form.get());
    auto* item = rtl::Create<TMenuItem>(form.get());
    menu->Items()->Add(item);
    int runs = 0;
    action->OnExecute = [&](TObject* Sender) {
        // Whichever client was clicked, the handler sees the action as the sender.
        EXPECT_EQ(Sender, action);
        ++runs;
    };
    // The caption was set before any client existed, so joining has to copy the current state. The
    // shortcut and check mark set later test that changes are passed on as well.
    action->AddClient(button);
    action->AddClient(item);
    EXPECT_EQ(button->Caption(), "Templates");
    EXPECT_EQ(item->Caption(), "Templates");
    action->SetShortCut(ShortCut('F', ssCtrl));
    action->SetChecked(true);
    EXPECT_EQ(item->ShortCut(), ShortCut('F', ssCtrl));
    EXPECT_TRUE(item->Checked());
    button->Click();
    item->Click();
    EXPECT_EQ(runs, 2);
    // IsShortCut does more than answer: a match executes the action, which makes this the third
    // run after the two clicks.
    EXPECT_TRUE(list->IsShortCut(ShortCut('F', ssCtrl)));
    EXPECT_EQ(runs, 3);
    action->SetEnabled(false);
    action->SetVisible(false);
    EXPECT_FALSE(button->Enabled());
    EXPECT_FALSE(button->Visible());
    EXPECT_FALSE(item->Enabled());
    EXPECT_FALSE(item->Visible());
    // A disabled action refuses to run directly and no longer claims its shortcut, so the count
    // stays at 3.
    EXPECT_FALSE(action->Execute());
    EXPECT_FALSE(list->IsShortCut(ShortCut('F', ssCtrl)));
    EXPECT_EQ(runs, 3);
    // The action still had the button as a client. Had it kept the pointer, the next change would
    // write to a freed control.
    FreeComponent(button);
    action->SetEnabled(true);  // a freed client is forgotten
    EXPECT_TRUE(item->Enabled());
}

TEST(Actions, UpdatesRunWhenIdleAndOnDemand) {
    std::unique_ptr<TForm> form = rtl::CreateUnique<TForm>(nullptr);
    auto* list = rtl::Create<TActionList>(form.get());
    auto* action = rtl::Create<TAction>(form.get());
    action->SetActionList(list);
    bool open = false;
    int updates = 0;
    action->OnUpdate = [&](TObject*) {
        ++updates;
        // The handler reads open at each update, so changing the variable shows on the action only
        // after another update has run.
        action->SetEnabled(open);
    };
    list->UpdateActions();
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(action->Enabled());
    open = true;
    form->Show();
    // the application's idle handler runs the updates once the queue is empty
    EXPECT_TRUE(test::WaitFor([&] {
        Application->HandleMessage();
        return action->Enabled();
    }));
    bool handled = true;
    list->OnUpdate = [&](TActionList*, bool& Handled) { Handled = handled; };
    // The idle loop may have run the update more than once, so the count is compared with its
    // value now and not with a fixed number.
    const int before = updates;
    list->UpdateActions();
    EXPECT_EQ(updates, before) << "the list's handler took the update";
}

TEST(SpeedButtons, OneGroupOverSeveralPanelsMayAllBeUp) {
    std::unique_ptr<TForm> form = rtl::CreateUnique<TForm>(nullptr);
    std::vector<TSpeedButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        auto* panel = rtl::Create<TPanel>(form.get());
        panel->SetParent(form.get());
        panel->SetBounds(0, i * 30, 100, 28);
        auto* b = rtl::Create<TSpeedButton>(form.get());
        b->SetParent(panel);
        b->SetBounds(0, 0, 100, 28);
        // The buttons have different parents; sharing the form as group root is what makes equal
        // group indexes one group.
        b->SetGroupRoot(form.get());
        b->SetGroupIndex(1);
        buttons.push_back(b);
    }
    buttons[0]->SetAllowAllUp(true);
    EXPECT_TRUE(buttons[2]->AllowAllUp()) << "the group shares the setting";
    form->Show();
    buttons[0]->SetDown(true);
    buttons[1]->SetDown(true);
    EXPECT_FALSE(buttons[0]->Down()) << "one down at a time across the panels";
    EXPECT_TRUE(buttons[1]->Down());
    // Button 1 is down already. Without AllowAllUp on the group, the click could not release it.
    test::ClickMouse(buttons[1]);
    EXPECT_FALSE(buttons[1]->Down()) << "clicking the down one lets all be up";
    for (TSpeedButton* b : buttons) EXPECT_FALSE(b->Down());
    // From the state with all up, a click puts a button down again.
    test::ClickMouse(buttons[2]);
    EXPECT_TRUE(buttons[2]->Down());
}

TEST(Splitter, TheOwnerRefusesTheResizing) {
    std::unique_ptr<TForm> form = rtl::CreateUnique<TForm>(nullptr);
    form->SetClientSize(200, 300);
    auto* bottom = rtl::Create<TPanel>(form.get());
    bottom->SetParent(form.get());
    bottom->SetAlign(alBottom);
    bottom->SetHeight(100);
    auto* split = rtl::Create<TSplitter>(form.get());
    split->SetParent(form.get());
    split->SetAlign(alBottom);
    split->SetHeight(4);
    // Both controls align to the bottom, so the splitter's top places it on the upper side of the
    // panel it resizes.
    split->SetTop(bottom->Top() - 4);
    bool active = false;
    // Captures active by reference, so one handler refuses the first drag and accepts the second.
    // The proposed size is left as it is.
    split->OnCanResize = [&](TObject*, int&, bool& Accept) { Accept = active; };
    form->Show();
    test::MouseDown(split, 5, 2);
    // From 2 to -38 is 40 pixels up, which would make the panel 140 high.
    test::MouseMove(split, 5, -38, ssLeft);
    test::MouseUp(split, 5, -38);
    EXPECT_EQ(bottom->Height(), 100) << "refused";
    active = true;
    // Repeats the same gesture. The result is 100 + 40 = 140 only if the refused drag left nothing
    // behind.
    test::MouseDown(split, 5, 2);
    test::MouseMove(split, 5, -38, ssLeft);
    test::MouseUp(split, 5, -38);
    EXPECT_EQ(bottom->Height(), 140);
}

}  // namespace
