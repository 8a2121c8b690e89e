// The standard controls' own rules: check boxes and radio buttons, edits and memos, list and
// combo boxes, labels, group boxes and panels, radio groups, picture and speed buttons, the status
// bar, the splitter, timers and the scroll box.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

namespace {

using TLog = std::vector<std::string>;

// Builds controls on a form and checks their state, their events and their geometry after changes
// made by code, by simulated mouse and keys, or both. Each test makes its own Fixture, so nothing
// carries over from one to the next. Add() gives a control its parent, which decides layout and
// sibling rules, while the form stays the owner. Tests that send input or take pictures show the
// form first. Event handlers count or log into locals of the test, and those totals tell a change
// by code from one by the user.
struct Fixture {
    std::unique_ptr<TForm> Form = rtl::CreateUnique<TForm>(nullptr);
    Fixture() { Form->SetClientSize(400, 300); }
    // The form is the owner even when another parent is given, so the returned pointer is not for
    // the caller to delete and lasts no longer than the fixture.
    template <typename T>
    T* Add(TWinControl* Parent = nullptr, const char* Name = nullptr) {
        auto* c = rtl::Create<T>(Form.get());
        if (Name) c->SetName(Name);
        c->SetParent(Parent ? Parent : Form.get());
        return c;
    }
};

}  // namespace

TEST(CheckBox, ClickCyclesThroughItsStates) {
    struct Case {
        bool AllowGrayed;
        TCheckBoxState From;
        TCheckBoxState To;
    };
    // With AllowGrayed the cycle is unchecked, grayed, checked, unchecked. Without it a box that
    // is grayed already goes to checked, and grayed is not reached again.
    const Case cases[] = {
        {false, cbUnchecked, cbChecked}, {false, cbChecked, cbUnchecked}, {false, cbGrayed, cbChecked},
        {true, cbUnchecked, cbGrayed},   {true, cbGrayed, cbChecked},     {true, cbChecked, cbUnchecked},
    };
    for (const auto& c : cases) {
        Fixture f;
        auto* box = f.Add<TCheckBox>();
        // Graying is allowed while the starting state is set, then switched to the case's own
        // value; this is how the third case can start grayed with AllowGrayed off.
        box->SetAllowGrayed(true);
        box->SetState(c.From);
        box->SetAllowGrayed(c.AllowGrayed);
        box->Toggle();
        EXPECT_EQ(box->State(), c.To) << c.AllowGrayed << " from " << c.From;
    }
}

TEST(CheckBox, ChangesByCodeFireOnClickButTheSameValueDoesNot) {
    Fixture f;
    auto* box = f.Add<TCheckBox>();
    int clicks = 0;
    box->OnClick = [&](TObject*) { ++clicks; };
    box->SetChecked(true);
    box->SetChecked(true);
    box->SetState(cbGrayed);
    // One click for checking and one for graying; the repeated SetChecked(true) changed nothing
    // and adds none.
    EXPECT_EQ(clicks, 2);
    f.Form->Show();
    test::ClickMouse(box);  // the user's click goes the same way
    // AllowGrayed is off here, so a click on the grayed box checks it.
    EXPECT_EQ(box->State(), cbChecked);
    EXPECT_EQ(clicks, 3);
}

TEST(RadioButton, CheckingOneClearsItsSiblingsOnly) {
    Fixture f;
    auto* group = f.Add<TGroupBox>();
    auto* a = f.Add<TRadioButton>(group);
    auto* b = f.Add<TRadioButton>(group);
    auto* other = f.Add<TRadioButton>();
    TLog log;
    a->OnClick = [&](TObject*) { log.push_back("a"); };
    b->OnClick = [&](TObject*) { log.push_back("b"); };
    // This button has no OnClick, so the log holds only what happens inside the group box.
    other->SetChecked(true);
    a->SetChecked(true);
    b->SetChecked(true);
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
    EXPECT_TRUE(other->Checked());  // another parent
    EXPECT_EQ(log, (TLog{"a", "b"}));  // unchecking fires nothing
    // The tab stop moves with the check, so Tab reaches the group at its checked button.
    EXPECT_TRUE(b->TabStop());
    EXPECT_FALSE(a->TabStop());
}

TEST(Edit, MaxLengthLimitsTypingButNotCode) {
    Fixture f;
    auto* edit = f.Add<TEdit>();
    edit->SetMaxLength(3);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    f.Form->Show();
    edit->SetFocus();
    test::TypeText(edit, "abcd");
    EXPECT_EQ(edit->Text(), "abc");
    // One change for each of a, b and c; the refused d fires nothing.
    EXPECT_EQ(changes, 3);
    edit->SetText("abcdef");
    EXPECT_EQ(edit->Text(), "abcdef");
    // The text is already longer than MaxLength, so the typed letter is refused, but the six
    // characters set by code are not cut back. The count goes to 4 for SetText alone.
    test::TypeText(edit, "g");
    EXPECT_EQ(edit->Text(), "abcdef");
    EXPECT_EQ(changes, 4);
}

TEST(Edit, CharCaseAppliesToTypedAndSetText) {
    Fixture f;
    auto* edit = f.Add<TEdit>();
    edit->SetCharCase(ecUpperCase);
    edit->SetText("warfarin 5 mg");
    EXPECT_EQ(edit->Text(), "WARFARIN 5 MG");
    f.Form->Show();
    edit->SetFocus();
    edit->SetSelStart(99);  // to the end
    test::TypeText(edit, "x");
    EXPECT_EQ(edit->Text(), "WARFARIN 5 MGX");
    // A new CharCase also rewrites the text that is already there.
    edit->SetCharCase(ecLowerCase);
    EXPECT_EQ(edit->Text(), "warfarin 5 mgx");
}

TEST(Edit, SelectionCountsCharactersAndSelTextReplacesIt) {
    Fixture f;
    auto* edit = f.Add<TEdit>();
    edit->SetText("Größe 12");
    TLog log;
    edit->OnChange = [&](TObject*) { log.push_back(edit->Text()); };
    // Positions count characters, not UTF-8 bytes: the text has 8 characters in 10 bytes, and
    // three characters from position 2 are "öße", which take 5 bytes.
    edit->SetSelStart(2);
    edit->SetSelLength(3);
    EXPECT_EQ(edit->SelText(), "öße");
    edit->SetSelText("ee");
    EXPECT_EQ(edit->Text(), "Gree 12");
    // The caret lands after the inserted text: start 2 plus the 2 characters of "ee".
    EXPECT_EQ(edit->SelStart(), 4);
    EXPECT_EQ(edit->SelLength(), 0);
    edit->SelectAll();
    EXPECT_EQ(edit->SelLength(), 7);
    // Only the replacement is logged. SetText came before the handler was attached, and moving the
    // selection is no change of text.
    EXPECT_EQ(log, TLog{"Gree 12"});
    edit->SetSelStart(99);  // past the end: at the end
    EXPECT_EQ(edit->SelStart(), 7);
}

TEST(Edit, ReadOnlyAndPasswordEdits) {
    Fixture f;
    auto* edit = f.Add<TEdit>();
    edit->SetReadOnly(true);
    edit->SetPasswordChar(U'*');
    edit->SetText("secret");
    f.Form->Show();
    edit->SetFocus();
    test::TypeText(edit, "x");
    EXPECT_EQ(edit->Text(), "secret");  // typing changes nothing; the text is still the real one
    std::string value;
    // An edit offers its text under the property name Text and reports false for Caption.
    EXPECT_TRUE(edit->GetTextProperty("Text", value));
    EXPECT_FALSE(edit->GetTextProperty("Caption", value));
}

TEST(Memo, LinesAreTheTextCutAtLineBreaks) {
    struct Case {
        const char* Text;
        int Count;
        const char* Second;
    };
    // Second is null where there are fewer than two lines, since Strings() throws for a line that
    // does not exist.
    const Case cases[] = {
        {"", 0, nullptr},
        {"one", 1, nullptr},
        {"one\r\ntwo", 2, "two"},
        {"one\r\ntwo\r\n", 2, "two"},  // the empty line after the last break is no line
        {"one\ntwo\rthree", 3, "two"},  // any break becomes CR LF
        {"one\r\n\r\nthree", 3, ""},
    };
    for (const auto& c : cases) {
        Fixture f;
        auto* memo = f.Add<TMemo>();
        memo->SetText(c.Text);
        EXPECT_EQ(memo->Lines()->Count(), c.Count) << c.Text;
        if (c.Second) {
            EXPECT_EQ(memo->Lines()->Strings(1), c.Second) << c.Text;
        }
    }
}

TEST(Memo, LineChangesRewriteTheTextAndFireOnChange) {
    Fixture f;
    auto* memo = f.Add<TMemo>();
    int changes = 0;
    memo->OnChange = [&](TObject*) { ++changes; };
    memo->Lines()->Add("Subjective:");
    memo->Lines()->Add("Objective:");
    EXPECT_EQ(memo->Text(), "Subjective:\r\nObjective:\r\n");
    memo->Lines()->Insert(1, "no complaints");
    memo->Lines()->SetStrings(0, "S:");
    // The lines are now "S:", "no complaints" and "Objective:", so this removes the last one.
    memo->Lines()->Delete(2);
    EXPECT_EQ(memo->Text(), "S:\r\nno complaints\r\n");
    // Two Adds, one Insert, one SetStrings and one Delete, each firing once.
    EXPECT_EQ(changes, 5);
    EXPECT_THROW(memo->Lines()->Strings(5), rtl::Exception);
    memo->SetCaretPos({3, 1});
    EXPECT_EQ(memo->CaretPos(), (TPoint{3, 1}));
    EXPECT_EQ(memo->SelStart(), 7);
    memo->Lines()->Clear();
    EXPECT_EQ(memo->Text(), "");
}

TEST(Memo, TypedEnterBreaksTheLineUnlessItIsForTheForm) {
    Fixture f;
    auto* memo = f.Add<TMemo>();
    auto* ok = f.Add<TButton>();
    ok->SetDefault(true);
    int clicks = 0;
    ok->OnClick = [&](TObject*) { ++clicks; };
    f.Form->Show();
    memo->SetFocus();
    test::TypeText(memo, "a");
    test::PressKey(memo, VK_RETURN);
    test::TypeText(memo, "b");
    EXPECT_EQ(memo->Lines()->Count(), 2);
    // While the memo wants returns, Enter goes into the text and the form's default button is left
    // alone.
    EXPECT_EQ(clicks, 0);
    // From here Enter passes to the form, which clicks its default button.
    memo->SetWantReturns(false);
    test::PressKey(memo, VK_RETURN);
    EXPECT_EQ(clicks, 1);
}

TEST(ListBox, RowsKeepTheSelectionAsRowsComeAndGo) {
    Fixture f;
    auto* list = f.Add<TListBox>();
    for (const char* s : {"beta", "delta", "gamma"}) list->Items()->Add(s);
    list->SetItemIndex(1);
    list->Items()->Insert(0, "alpha");
    // The index follows the row, not the number: "delta" moves from 1 to 2 when a row goes in
    // above it and back to 1 when that row is deleted.
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(list->Items()->Strings(2), "delta");
    list->Items()->Delete(0);
    EXPECT_EQ(list->ItemIndex(), 1);
    list->Items()->Delete(1);
    // Deleting the selected row leaves no selection; it does not pass to a neighbour.
    EXPECT_EQ(list->ItemIndex(), -1);
    list->SetItemIndex(7);  // no such row
    EXPECT_EQ(list->ItemIndex(), -1);
    // The rows left are "beta" and "gamma", and the search ignores case.
    EXPECT_EQ(list->Items()->IndexOf("GAMMA"), 1);
    EXPECT_THROW(list->Items()->Strings(9), rtl::Exception);
}

// The selection is looked up without searching every row; it must still be the selected row
// whatever moved the caret, cleared the rows or changed the selection mode.
TEST(ListBox, ItemIndexIsTheSelectedRowAfterEveryKindOfChange) {
    Fixture f;
    auto* list = f.Add<TListBox>();
    // The slow way, row by row, gives the answer that ItemIndex() has to agree with.
    auto selectedRow = [list] {
        for (int i = 0; i < list->Count(); ++i)
            if (list->Selected(i)) return i;
        return -1;
    };
    for (const char* s : {"a", "b", "c", "d"}) list->Items()->Add(s);
    EXPECT_EQ(list->ItemIndex(), -1);
    list->SetItemIndex(1);
    list->LBSetCaretIndex(3);  // the caret away from the selection
    EXPECT_EQ(list->ItemIndex(), 1);
    list->ClearSelection();
    EXPECT_EQ(list->ItemIndex(), -1);
    list->SetSelected(2, true);
    EXPECT_EQ(list->ItemIndex(), 2);
    list->SetSelected(2, false);
    EXPECT_EQ(list->ItemIndex(), -1);
    list->SetItemIndex(0);
    list->Items()->Clear();
    // The new rows reuse indexes 0 and 1, so a remembered index 0 that outlived Clear() would show
    // up as a selection here.
    for (const char* s : {"e", "f"}) list->Items()->Add(s);
    EXPECT_EQ(list->ItemIndex(), -1);
    list->SetItemIndex(1);
    list->Items()->SetStrings(1, "g");  // a row replaced keeps its selection
    EXPECT_EQ(list->ItemIndex(), 1);
    list->SetMultiSelect(true);
    list->SetSelected(0, true);
    list->SetMultiSelect(false);
    // Which row stays selected on leaving multi-select is left open; ItemIndex() only has to name
    // the same row as the search.
    EXPECT_EQ(list->ItemIndex(), selectedRow());
    EXPECT_LE(list->ItemIndex(), 1);
}

TEST(ListBox, SortedRowsGoToTheirPlace) {
    Fixture f;
    auto* list = f.Add<TListBox>();
    list->SetSorted(true);
    int objectValue = 7;
    EXPECT_EQ(list->Items()->Add("Smith"), 0);
    // The order ignores case: by character code "Smith" would come before "adams", because
    // capitals have the lower codes.
    EXPECT_EQ(list->Items()->Add("adams"), 0);
    // Add and AddObject return the place the row was sorted into, here between "adams" and
    // "Smith", and the object goes there with it.
    EXPECT_EQ(list->Items()->AddObject("Jones", rtl::IntToObject(objectValue)), 1);
    EXPECT_EQ(list->Items()->Strings(0), "adams");
    EXPECT_EQ(rtl::ObjectToInt(list->Items()->Objects(1)), 7);
}

TEST(ListBox, MultiSelectKeepsASelectionPerRow) {
    Fixture f;
    auto* list = f.Add<TListBox>();
    for (const char* s : {"a", "b", "c", "d"}) list->Items()->Add(s);
    // -1 means that a single-select list has no count, which is different from a count of 0.
    EXPECT_EQ(list->SelCount(), -1);
    list->SetMultiSelect(true);
    list->SetSelected(1, true);
    list->SetSelected(3, true);
    EXPECT_EQ(list->SelCount(), 2);
    list->DeleteSelected();
    EXPECT_EQ(list->Count(), 2);
    // Rows 1 and 3 go together, leaving "a" and "c". The shift caused by removing one must not
    // make the other removal hit the wrong row.
    EXPECT_EQ(list->Items()->Strings(1), "c");
    EXPECT_THROW(list->Selected(5), rtl::EListError);
}

TEST(ListBox, KeysAndClicksSelectAndFireOnClick) {
    Fixture f;
    auto* list = f.Add<TListBox>();
    list->SetBounds(0, 0, 150, 100);
    for (const char* s : {"Apple", "Banana", "Cherry", "Avocado", "Blueberry"}) list->Items()->Add(s);
    int clicks = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    f.Form->Show();
    list->SetFocus();
    // With nothing selected, Down goes to the first row.
    test::PressKey(list, VK_DOWN);
    EXPECT_EQ(list->ItemIndex(), 0);
    test::PressKey(list, VK_END);
    EXPECT_EQ(list->ItemIndex(), 4);
    test::PressKey(list, VK_END);  // no move: no click
    test::PressKey(list, 'A');     // the next row starting with A, round the end
    EXPECT_EQ(list->ItemIndex(), 0);
    // The search starts after the current row, so the same letter moves on from "Apple" at 0 to
    // "Avocado" at 3.
    test::PressKey(list, 'A');
    EXPECT_EQ(list->ItemIndex(), 3);
    TRect row = list->ItemRect(2);
    test::ClickMouse(list, row.Left + 3, row.Top + 3);
    EXPECT_EQ(list->ItemIndex(), 2);
    // Down, the first End, both A keys and the mouse click make 5; the second End did not move the
    // selection.
    EXPECT_EQ(clicks, 5);
}

TEST(ListBox, ItemAtPosAndOwnerDrawnRowHeights) {
    Fixture f;
    auto* list = f.Add<TListBox>();
    list->SetBounds(0, 0, 150, 100);
    list->SetStyle(lbOwnerDrawVariable);
    // The heights are 10, 0, 12 and 13, so row 2 spans 10 to 22 and the rows end at 35.
    list->OnMeasureItem = [](TWinControl*, int Index, int& Height) { Height = Index == 1 ? 0 : 10 + Index; };
    for (const char* s : {"a", "hidden", "c", "d"}) list->Items()->Add(s);
    f.Form->Show();
    EXPECT_EQ(list->LBGetItemHeight(1), 0);
    EXPECT_EQ(list->ItemRect(2), Rect(0, 10, list->ClientWidth(), 22));
    EXPECT_EQ(list->ItemAtPos({5, 5}, true), 0);
    EXPECT_EQ(list->ItemAtPos({5, 12}, true), 2);  // the row of height 0 takes no room
    EXPECT_EQ(list->ItemAtPos({5, 95}, true), -1);
    // Without the demand for an existing row, a point below the last one gives the row count, the
    // place where a new row would go.
    EXPECT_EQ(list->ItemAtPos({5, 95}, false), 4);
    std::vector<int> drawn;
    // Attached only now, so that drawing done before the picture is not recorded.
    list->OnDrawItem = [&](TWinControl*, int Index, TRect, TOwnerDrawState) { drawn.push_back(Index); };
    char path[] = "/tmp/zelt-list-XXXXXX";
    // mkstemp replaces the X's in path with a unique name and creates the file, so runs at the
    // same time do not share a picture.
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(test::SaveScreenshot(f.Form.get(), path));
    std::remove(path);
    // Row 1 has no height and so is not drawn.
    EXPECT_EQ(drawn, (std::vector<int>{0, 2, 3}));
}

TEST(ListBox, AFocusedListDrawsItsFocusOnTheCaretRowOrElseItsFirst) {
    // reached by Tab with nothing chosen, the list still shows where the focus is
    Fixture f;
    auto* list = f.Add<TListBox>();
    list->SetBounds(0, 0, 150, 100);
    list->SetStyle(lbOwnerDrawFixed);
    for (const char* s : {"a", "b", "c"}) list->Items()->Add(s);
    std::set<int> focusedRows;  // a picture may draw a row more than once
    list->OnDrawItem = [&](TWinControl*, int Index, TRect, TOwnerDrawState State) {
        if (State & odFocused) focusedRows.insert(Index);
    };
    f.Form->Show();
    list->SetFocus();
    // Focus may arrive later than SetFocus() returns, and the picture shows the focus only once
    // the list really has it.
    ASSERT_TRUE(test::WaitFor([&] { return test::KeyboardFocusControl() == list; }));
    char path[] = "/tmp/zelt-list-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(test::SaveScreenshot(f.Form.get(), path));
    EXPECT_EQ(focusedRows, (std::set<int>{0})) << "nothing chosen";
    // The rows noted in the first picture are dropped, so that the set describes the second one
    // alone.
    focusedRows.clear();
    list->SetItemIndex(2);
    EXPECT_TRUE(test::SaveScreenshot(f.Form.get(), path));
    std::remove(path);
    EXPECT_EQ(focusedRows, (std::set<int>{2})) << "the chosen row";
}

TEST(ListBox, ARowDragStartsPastTheThresholdAndDropsWhereAccepted) {
    Fixture f;
    auto* list = f.Add<TListBox>();
    list->SetBounds(0, 0, 200, 200);
    for (const char* s : {"a", "b", "c", "d"}) list->Items()->Add(s);
    std::vector<std::string> events;
    list->OnStartDrag = [&](TObject*, int Index) { events.push_back("start " + std::to_string(Index)); };
    // only rows c and d take a drop
    list->OnDragOver = [&](TObject*, int X, int Y, bool& Accept) { Accept = list->ItemAtPos({X, Y}, true) >= 2; };
    list->OnDragDrop = [&](TObject*, int X, int Y) {
        events.push_back("drop " + std::to_string(list->DragIndex()) + ">" + std::to_string(list->ItemAtPos({X, Y}, true)));
    };
    f.Form->Show();
    // The middle of a row, so that a small error in its bounds cannot put the point in a
    // neighbour.
    auto mid = [&](int Row) { const TRect r = list->ItemRect(Row); return (r.Top + r.Bottom) / 2; };

    // without DragRows the button only selects
    test::MouseDown(list, 10, mid(0));
    // Far enough to start a drag if row dragging were on.
    test::MouseMove(list, 10, mid(3), ssLeft);
    EXPECT_FALSE(list->Dragging());
    test::MouseUp(list, 10, mid(3));
    EXPECT_TRUE(events.empty());

    list->SetDragRows(true);
    test::MouseDown(list, 10, mid(0));
    test::MouseMove(list, 12, mid(0), ssLeft);   // under the threshold
    EXPECT_FALSE(list->Dragging());
    test::MouseMove(list, 10, mid(1), ssLeft);
    EXPECT_TRUE(list->Dragging());
    EXPECT_EQ(list->DragIndex(), 0);
    // The drag is under way but row 1 refuses the drop: DragOver accepts from row 2 on.
    EXPECT_FALSE(list->DragAccepted());
    test::MouseMove(list, 10, mid(3), ssLeft);
    EXPECT_TRUE(list->DragAccepted());
    test::MouseUp(list, 10, mid(3));
    EXPECT_FALSE(list->Dragging());
    // DragIndex() still names the row first pressed while OnDragDrop runs, which is how the
    // handler can log where the row came from.
    EXPECT_EQ(events, (std::vector<std::string>{"start 0", "drop 0>3"}));

    // released over a refused row: no drop
    events.clear();
    test::MouseDown(list, 10, mid(2));
    test::MouseMove(list, 10, mid(1), ssLeft);
    test::MouseUp(list, 10, mid(1));
    // The start is reported even though no drop follows.
    EXPECT_EQ(events, (std::vector<std::string>{"start 2"}));
    EXPECT_FALSE(list->Dragging());

    // a press below the last row drags nothing
    events.clear();
    // At y 190 the point is below the four rows but still inside the list, which is 200 high.
    test::MouseDown(list, 10, 190);
    test::MouseMove(list, 10, mid(3), ssLeft);
    test::MouseUp(list, 10, mid(3));
    EXPECT_TRUE(events.empty());

    // a move without the button held is no drag
    test::MouseDown(list, 10, mid(1));
    test::MouseUp(list, 10, mid(1));
    test::MouseMove(list, 10, mid(3), 0);
    EXPECT_FALSE(list->Dragging());
    EXPECT_TRUE(events.empty());
}

TEST(ListBox, AnOwnerDrawnRowIsMeasuredWithItsObjectInPlace) {
    Fixture f;
    auto* list = f.Add<TListBox>();
    list->SetStyle(lbOwnerDrawVariable);
    // Only the addresses matter: the measuring handler compares them to tell the rows apart.
    TObject tall, low;
    // the height comes from the row's object, as a list of records measures it
    list->OnMeasureItem = [&](TWinControl*, int Index, int& Height) {
        // The handler may run while the row is being put in, so the object has to be attached by
        // then; otherwise the row would measure 1.
        TObject* object = list->Items()->Objects(Index);
        Height = object == &tall ? 40 : object == &low ? 12 : 1;
    };
    list->Items()->AddObject("tall", &tall);
    // Inserting at 0 moves "tall" to row 1, and its object and height have to move with it.
    list->Items()->InsertObject(0, "low", &low);
    list->Items()->Add("none");
    EXPECT_EQ(list->LBGetItemHeight(0), 12);
    EXPECT_EQ(list->LBGetItemHeight(1), 40);
    EXPECT_EQ(list->LBGetItemHeight(2), 1);
    list->Items()->SetStrings(1, "still tall");  // the row is put in again and measured again
    EXPECT_EQ(list->LBGetItemHeight(1), 40);
    // Replacing the text keeps the row's object, without which the new measurement could not give
    // 40.
    EXPECT_EQ(list->Items()->Objects(1), &tall);
    list->Items()->Add("after");
    EXPECT_EQ(list->LBGetItemHeight(3), 1) << "a plain row gets no object of an earlier one";
}

TEST(ListBox, ASelectedRowComesIntoViewWithTheLeastScroll) {
    // rows of 14 in a list of four rows' height; row 10 is 40 high and row 15 taller than the list
    struct Case {
        const char* What;
        int TopBefore;
        int Selected;
        int TopAfter;
    };
    // The view holds 56. For row 19, rows 16 to 19 fill it exactly. For row 10, its 40 leave 16,
    // enough for one row of 14, so the top is 9. For row 18, rows 16 to 18 take 42 and row 15 with
    // its 200 does not fit above them, so the top is 16.
    const Case cases[] = {
        {"a row in view keeps the top", 2, 4, 2},
        {"a row above becomes the top", 8, 3, 3},
        {"a row below comes up to the bottom", 0, 19, 16},
        {"a tall row takes the room of more", 0, 10, 9},
        {"a row taller than the list is the top", 0, 15, 15},
        {"far below the top after many rows", 1, 18, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Fixture f;
        auto* list = f.Add<TListBox>();
        list->SetStyle(lbOwnerDrawVariable);
        list->OnMeasureItem = [](TWinControl*, int Index, int& Height) {
            Height = Index == 10 ? 40 : Index == 15 ? 200 : 14;
        };
        for (int i = 0; i < 20; ++i) list->Items()->Add("row " + std::to_string(i));
        // The difference between the outer and the client height is added so that the client area
        // is exactly four rows of 14.
        list->SetBounds(0, 0, 150, 56 + (list->Height() - list->ClientHeight()));
        ASSERT_EQ(list->ClientHeight(), 56);
        // The top row is set before the selection, because how far the list scrolls depends on
        // where the view stood.
        list->SetTopIndex(c.TopBefore);
        list->SetItemIndex(c.Selected);
        EXPECT_EQ(list->TopIndex(), c.TopAfter);
    }
}

TEST(ListBox, OnRowsMovedComesWhenTheRowsMayStandElsewhereDrawnOrNot) {
    // controls placed over a list's rows follow them by this event, also while the list is not
    // shown (nothing is drawn then)
    struct Case {
        const char* What;
        std::function<void(TListBox*)> Change;
        int TopAfter;  // -1: somewhere below the first row
    };
    const std::vector<Case> cases = {
        {"the top row set from code", [](TListBox* l) { l->SetTopIndex(5); }, 5},
        {"a row selected below the view", [](TListBox* l) { l->SetItemIndex(19); }, -1},
        {"a row added", [](TListBox* l) { l->Items()->Add("one more"); }, 0},
        {"a row deleted", [](TListBox* l) { l->Items()->Delete(0); }, 0},
        {"the rows measured again", [](TListBox* l) { l->RemeasureItems(); }, 0},
        {"the rows cleared", [](TListBox* l) { l->Clear(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Fixture f;
        auto* list = f.Add<TListBox>();
        // Twenty rows of 14 need 280, far more than this height, so the list can scroll.
        list->SetBounds(0, 0, 150, 60);
        list->SetStyle(lbOwnerDrawVariable);
        list->OnMeasureItem = [](TWinControl*, int, int& Height) { Height = 14; };
        for (int i = 0; i < 20; ++i) list->Items()->Add("row " + std::to_string(i));
        int moved = 0;
        // Attached after the rows are filled in, so that only the case's own change is counted.
        list->OnRowsMoved = [&](rtl::TObject* Sender) {
            EXPECT_EQ(Sender, list);
            ++moved;
        };
        c.Change(list);
        // The event may come more than once for one change; what counts is that it comes.
        EXPECT_GE(moved, 1);
        if (c.TopAfter >= 0) {
            EXPECT_EQ(list->TopIndex(), c.TopAfter);
        } else {
            EXPECT_GT(list->TopIndex(), 0);
        }
    }
    // within an update the event waits for its end, and comes once
    Fixture f;
    auto* list = f.Add<TListBox>();
    int moved = 0;
    list->OnRowsMoved = [&](rtl::TObject*) { ++moved; };
    // Five rows added inside the update would otherwise report their moves one by one.
    list->Items()->BeginUpdate();
    for (int i = 0; i < 5; ++i) list->Items()->Add("row");
    EXPECT_EQ(moved, 0);
    list->Items()->EndUpdate();
    EXPECT_EQ(moved, 1);
}

TEST(ComboBox, DropDownListTextSelectsAMatchingItem) {
    Fixture f;
    auto* combo = f.Add<TComboBox>();
    combo->SetStyle(csDropDownList);
    for (const char* s : {"ORAL", "IV", "IM"}) combo->Items()->Add(s);
    int events = 0;
    combo->OnChange = [&](TObject*) { ++events; };
    combo->OnSelect = [&](TObject*) { ++events; };
    // The match ignores case, and Text() then gives the item's own spelling.
    combo->SetText("iv");
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "IV");
    // A list-only combo cannot hold text that is not an item, so the selection and the text are
    // both cleared.
    combo->SetText("SUBQ");
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "");
    combo->SetItemIndex(2);
    combo->Items()->Delete(0);
    // "IM" was row 2 and becomes row 1 when "ORAL" goes; deleting row 1 then removes the selected
    // item itself.
    EXPECT_EQ(combo->ItemIndex(), 1);
    combo->Items()->Delete(1);
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "");
    // Neither event fires for changes made by code, even when they change the selection.
    EXPECT_EQ(events, 0);
}

TEST(ComboBox, TypingAndPickingFireTheirEvents) {
    Fixture f;
    auto* combo = f.Add<TComboBox>();
    for (const char* s : {"Daily", "Twice daily"}) combo->Items()->Add(s);
    TLog log;
    combo->OnChange = [&](TObject*) { log.push_back("change " + combo->Text()); };
    combo->OnDropDown = [&](TObject*) { log.push_back("drop down"); };
    combo->OnCloseUp = [&](TObject*) { log.push_back("close up"); };
    combo->SetItemIndex(0);
    f.Form->Show();
    combo->SetFocus();
    // The whole text is selected so that the typed letter replaces "Daily" instead of being added
    // to it.
    combo->SelectAll();
    test::TypeText(combo, "W");
    EXPECT_EQ(combo->ItemIndex(), -1);  // typed text is not the item any more
    combo->SetDroppedDown(true);
    EXPECT_TRUE(combo->DroppedDown());
    combo->SetDroppedDown(false);
    EXPECT_FALSE(combo->DroppedDown());
    // SetItemIndex(0) left no entry, and opening and closing the list without picking an item
    // fires no change.
    EXPECT_EQ(log, (TLog{"change W", "drop down", "close up"}));
}

TEST(Label, AutoSizeFollowsTheTextAndKeepsTheRightEdgeWhenRightJustified) {
    Fixture f;
    auto* label = f.Add<TLabel>();
    label->SetBounds(100, 10, 10, 10);
    label->SetCaption("Allergies:");
    TCanvas* canvas = label->Canvas();
    // The canvas must have the label's font, or the widths and heights it measures would not be
    // comparable.
    canvas->Font()->Assign(label->Font());
    EXPECT_EQ(label->Width(), canvas->TextWidth("Allergies:"));
    int lineHeight = canvas->TextHeight("Ag");
    EXPECT_EQ(label->Height(), lineHeight);
    label->SetCaption("");  // an empty label keeps a line's height
    EXPECT_EQ(label->Height(), lineHeight);
    label->SetAlignment(taRightJustify);
    label->SetCaption("Allergies:");
    // The longer caption that follows has to grow to the left from this edge.
    int right = label->Left() + label->Width();
    label->SetCaption("Allergies and reactions:");
    EXPECT_EQ(label->Left() + label->Width(), right);
    // The ampersand is now an ordinary character and takes up width, instead of marking the next
    // letter.
    label->SetShowAccelChar(false);
    label->SetCaption("A&B");
    EXPECT_EQ(label->Width(), canvas->TextWidth("A&B"));
}

TEST(Label, WordWrapGrowsDownwardsAtItsWidth) {
    Fixture f;
    auto* label = f.Add<TLabel>();
    label->SetWordWrap(true);
    label->SetCaption("one two one two");
    TCanvas* canvas = label->Canvas();
    canvas->Font()->Assign(label->Font());
    // Room for "one two" with 2 to spare but not for a third word, so the caption breaks into two
    // equal lines.
    label->SetWidth(canvas->TextWidth("one two") + 2);
    EXPECT_EQ(label->Height(), 2 * canvas->TextHeight("A"));
    // the width becomes that of the longest line
    EXPECT_EQ(label->Width(), canvas->TextWidth("one two"));
}

TEST(Containers, BevelsBordersAndCaptionsShrinkTheAlignArea) {
    struct Case {
        TPanelBevel Outer;
        TPanelBevel Inner;
        int BorderWidth;
        int Inset;
    };
    // Each bevel other than bvNone takes 1, bvSpace included, and the border width is added:
    // raised plus lowered plus 2 gives 4.
    const Case cases[] = {{bvRaised, bvNone, 0, 1}, {bvNone, bvNone, 0, 0}, {bvRaised, bvLowered, 2, 4}, {bvSpace, bvNone, 0, 1}};
    for (const auto& c : cases) {
        Fixture f;
        auto* panel = f.Add<TPanel>();
        panel->SetBounds(0, 0, 200, 100);
        panel->SetBevelOuter(c.Outer);
        panel->SetBevelInner(c.Inner);
        panel->SetBorderWidth(c.BorderWidth);
        auto* child = f.Add<TPanel>(panel);
        child->SetAlign(alClient);
        EXPECT_EQ(child->BoundsRect(), Rect(c.Inset, c.Inset, 200 - c.Inset, 100 - c.Inset)) << c.Outer << c.Inner;
    }
    Fixture f;
    auto* bordered = f.Add<TPanel>();
    bordered->SetBounds(0, 0, 200, 100);
    bordered->SetBorderStyle(bsSingle);
    // The single border takes 1 on each side.
    EXPECT_EQ(bordered->ClientWidth(), 198);
    auto* group = f.Add<TGroupBox>();
    group->SetBounds(0, 0, 200, 100);
    auto* inside = f.Add<TPanel>(group);
    inside->SetAlign(alClient);
    int caption = group->Canvas()->TextHeight("0");
    // The inset is 2 on all sides, with the caption's line height added at the top.
    EXPECT_EQ(inside->BoundsRect(), Rect(2, caption + 2, 198, 98));
}

TEST(RadioGroup, ItemsMakeButtonsAndItemIndexFiresOnClick) {
    Fixture f;
    auto* group = f.Add<TRadioGroup>();
    int clicks = 0;
    group->OnClick = [&](TObject*) { ++clicks; };
    group->Items()->Add("Inpatient");
    group->Items()->Add("Outpatient");
    group->Items()->Add("Non-VA");
    // An ASSERT, because the lines below use the buttons by index.
    ASSERT_EQ(group->ButtonCount(), 3);
    EXPECT_EQ(group->Buttons(1)->Caption(), "Outpatient");
    group->SetItemIndex(1);
    EXPECT_TRUE(group->Buttons(1)->Checked());
    EXPECT_EQ(clicks, 1);
    group->Buttons(2)->SetChecked(true);  // as the user's click does
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_FALSE(group->Buttons(1)->Checked());
    // Button 1 being unchecked by its sibling adds no click of its own.
    EXPECT_EQ(clicks, 2);
    group->Items()->Delete(2);
    EXPECT_EQ(group->ButtonCount(), 2);
    // The deleted item was the selected one, so the group ends with nothing selected.
    EXPECT_EQ(group->ItemIndex(), -1);
    group->SetItemIndex(9);  // past the end: the last
    EXPECT_EQ(group->ItemIndex(), 1);
}

TEST(BitBtn, KindsSetCaptionResultDefaultAndCancel) {
    struct Case {
        TBitBtnKind Kind;
        const char* Caption;
        TModalResult Result;
        bool Default;
        bool Cancel;
    };
    // OK and Yes become the form's default button, Cancel and No its cancel button. Help and Close
    // have no modal result, so such a button does not end a modal form by its result.
    const Case cases[] = {
        {bkOK, "OK", mrOk, true, false},     {bkCancel, "Cancel", mrCancel, false, true},
        {bkYes, "&Yes", mrYes, true, false}, {bkNo, "&No", mrNo, false, true},
        {bkAbort, "Abort", mrAbort, false, false}, {bkRetry, "&Retry", mrRetry, false, false},
        {bkIgnore, "&Ignore", mrIgnore, false, false}, {bkAll, "&All", mrAll, false, false},
        {bkHelp, "&Help", mrNone, false, false}, {bkClose, "&Close", mrNone, false, false},
    };
    for (const auto& c : cases) {
        Fixture f;
        auto* b = f.Add<TBitBtn>();
        b->SetKind(c.Kind);
        EXPECT_EQ(b->Caption(), c.Caption) << c.Kind;
        EXPECT_EQ(b->ModalResult(), c.Result) << c.Kind;
        EXPECT_EQ(b->Default(), c.Default) << c.Kind;
        EXPECT_EQ(b->Cancel(), c.Cancel) << c.Kind;
    }
}

TEST(BitBtn, CloseKindClosesItsFormInsteadOfOnClick) {
    Fixture f;
    auto* b = f.Add<TBitBtn>();
    b->SetKind(bkClose);
    bool clicked = false, closed = false;
    b->OnClick = [&](TObject*) { clicked = true; };
    f.Form->OnClose = [&](TObject*, TCloseAction&) { closed = true; };
    f.Form->Show();
    // For this kind Click() closes the form and OnClick is passed over, so work that must happen
    // on closing belongs in the form's OnClose.
    b->Click();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(clicked);
    EXPECT_FALSE(f.Form->Visible());
}

TEST(SpeedButton, GroupsKeepOneDown) {
    Fixture f;
    std::vector<TSpeedButton*> b;
    int clicks = 0;
    for (int i = 0; i < 3; ++i) {
        auto* s = rtl::Create<TSpeedButton>(f.Form.get());
        s->SetParent(f.Form.get());
        s->SetLeft(i * 30);
        s->SetGroupIndex(1);
        s->OnClick = [&](TObject*) { ++clicks; };
        b.push_back(s);
    }
    b[0]->SetDown(true);  // by code: no click
    EXPECT_EQ(clicks, 0);
    f.Form->Show();
    test::ClickMouse(b[1]);
    EXPECT_TRUE(b[1]->Down());
    EXPECT_FALSE(b[0]->Down());
    test::ClickMouse(b[1]);  // a group without AllowAllUp keeps one down
    EXPECT_TRUE(b[1]->Down());
    // Set on another button of the group, yet it lets b[1] come up: the setting counts for the
    // whole group.
    b[2]->SetAllowAllUp(true);
    test::ClickMouse(b[1]);
    EXPECT_FALSE(b[1]->Down());
    // All three mouse clicks count, including the second, which left the button down.
    EXPECT_EQ(clicks, 3);
    auto* plain = rtl::Create<TSpeedButton>(f.Form.get());
    plain->SetDown(true);  // without a group a button does not stay down
    EXPECT_FALSE(plain->Down());
}

TEST(SpeedButton, TakesItsMnemonicWhileItShowsAndIsEnabled) {
    Fixture f;
    auto* edit = f.Add<TEdit>();
    auto* button = rtl::Create<TSpeedButton>(f.Form.get());
    button->SetParent(f.Form.get());
    button->SetBounds(0, 40, 75, 22);
    button->SetCaption("&Delete");
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    f.Form->Show();
    edit->SetFocus();
    // The key goes to the edit, which has the focus, and the form's button still takes its
    // mnemonic.
    test::PressKey(edit, 'D', ssAlt);
    EXPECT_EQ(clicks, 1);
    test::PressKey(edit, 'D');  // in an edit the letter alone is text
    EXPECT_EQ(clicks, 1);
    // The earlier Alt+D left no text behind; only the plain key did.
    EXPECT_EQ(edit->Text(), "d");
    // The first pass has the button disabled but visible, the second enabled but hidden, so each
    // condition is tried alone.
    for (bool enabled : {false, true}) {
        button->SetEnabled(enabled);
        button->SetVisible(!enabled);
        test::PressKey(edit, 'D', ssAlt);
        EXPECT_EQ(clicks, 1) << (enabled ? "hidden" : "disabled");
    }
}

TEST(StatusBar, PanelsSitSideBySideAndTheLastFillsTheRest) {
    Fixture f;
    auto* bar = f.Add<TStatusBar>();
    EXPECT_EQ(bar->Align(), alBottom);
    EXPECT_EQ(bar->BoundsRect(), Bounds(0, 300 - 19, 400, 19));
    bar->Panels()->Add()->SetWidth(150);
    bar->Panels()->Add()->SetWidth(100);
    bar->Panels()->Add()->SetWidth(20);
    EXPECT_EQ(bar->PanelRect(0).Left, 0);
    EXPECT_EQ(bar->PanelRect(1).Left, 150);
    EXPECT_EQ(bar->PanelRect(2).Left, 250);
    // The last panel runs from 250 to the bar's right edge at 400, whatever its own width of 20
    // says.
    EXPECT_EQ(bar->PanelRect(2).Right, 400);
    bar->Panels()->Items(0)->SetText("Ready");
    EXPECT_EQ(bar->Panels()->Items(0)->Text(), "Ready");
    EXPECT_EQ(bar->Panels()->Items(1)->Index(), 1);
    EXPECT_THROW(bar->Panels()->Items(3), rtl::EListError);
}

TEST(Splitter, DraggingResizesTheControlBeforeIt) {
    Fixture f;
    auto* left = f.Add<TPanel>();
    left->SetBounds(0, 0, 120, 100);
    left->SetAlign(alLeft);
    auto* splitter = f.Add<TSplitter>();
    // A position to the right of the 120 wide panel decides the order among left-aligned controls;
    // alignment then moves the splitter up against the panel.
    splitter->SetLeft(200);
    auto* client = f.Add<TPanel>();
    client->SetAlign(alClient);
    ASSERT_EQ(splitter->Left(), 120);
    ASSERT_EQ(splitter->ResizeControl(), left);
    int moved = 0;
    splitter->OnMoved = [&](TObject*) { ++moved; };
    f.Form->Show();
    test::MouseDown(splitter, 1, 10);
    // The pointer was pressed at 1 inside the splitter, so 41 means a move of 40 and the panel
    // grows from 120 to 160.
    test::MouseMove(splitter, 41, 10, ssLeft);
    EXPECT_EQ(left->Width(), 160);
    EXPECT_EQ(splitter->Left(), 160);
    test::MouseMove(splitter, 1 - 400, 10, ssLeft);  // past the minimum: it snaps shut
    EXPECT_EQ(left->Width(), 0);
    test::MouseMove(splitter, 1 + 900, 10, ssLeft);  // the client keeps its minimum
    // The form's 400 less the splitter's 3 and the 30 kept for the client panel.
    EXPECT_EQ(left->Width(), 400 - 3 - 30);
    test::MouseUp(splitter, 1, 10);
    // The panel is resized during the drag, but OnMoved comes only once, at the release.
    EXPECT_EQ(moved, 1);
}

TEST(Timer, RunsOnlyEnabledWithAnInterval) {
    Fixture f;
    auto* timer = rtl::Create<TTimer>(f.Form.get());
    int ticks = 0;
    timer->OnTimer = [&](TObject*) { ++ticks; };
    EXPECT_TRUE(timer->Active());
    timer->SetInterval(0);
    EXPECT_FALSE(timer->Active());
    // The interval is valid again, so that Enabled alone accounts for the timer being inactive.
    timer->SetInterval(50);
    timer->SetEnabled(false);
    EXPECT_FALSE(timer->Active());
    // Calling Timer() fires the event even while the timer is off, with no wait for the event
    // loop.
    timer->Timer();  // a test may fire it
    EXPECT_EQ(ticks, 1);
}

TEST(ScrollBox, ContentPastTheEdgeGetsAScrollBarAndScrollingMovesIt) {
    Fixture f;
    auto* box = f.Add<TScrollBox>();
    box->SetBounds(0, 0, 204, 104);  // a client area of 200 x 100 inside the border
    auto* child = f.Add<TPanel>(box);
    child->SetBounds(10, 20, 100, 200);
    // The child's top of 20 plus its height of 200. Across, 10 plus 100 fits in the width, so no
    // horizontal bar appears.
    EXPECT_EQ(box->VertScrollBar()->Range(), 220);
    EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
    EXPECT_FALSE(box->HorzScrollBar()->IsScrollBarVisible());
    EXPECT_EQ(box->ClientWidth(), 200 - GetSystemMetrics(SM_CXVSCROLL));
    box->VertScrollBar()->SetPosition(50);
    // Scrolling moves the child itself: its top becomes 20 less the position of 50.
    EXPECT_EQ(child->Top(), -30);
    box->VertScrollBar()->SetPosition(500);  // no further than the range lets it
    // The range of 220 less the 100 in view leaves 120 as the last position.
    EXPECT_EQ(box->VertScrollBar()->Position(), 120);
    EXPECT_EQ(child->Top(), 20 - 120);
    box->VertScrollBar()->SetPosition(0);
    EXPECT_EQ(child->Top(), 20);
}

TEST(StaticText, HasAWindowAndSizesToItsText) {
    Fixture f;
    auto* text = f.Add<TStaticText>();
    text->SetCaption("Patient");
    EXPECT_GT(text->Width(), 0);
    EXPECT_NE(text->Handle(), 0u);
    text->SetBorderStyle(sbsSunken);
    int bordered = text->Width();
    text->SetBorderStyle(sbsNone);
    // The sunken border takes 2 on each side, and the control sizes itself again when the style
    // changes.
    EXPECT_EQ(text->Width(), bordered - 4);
}
