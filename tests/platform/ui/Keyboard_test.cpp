// Keys in the class library's order: the form's preview first, then the focused control, dialog
// keys (Tab, arrows, Enter, Escape) for the form when the control leaves them, then the character;
// accelerators; key states; shortcut texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Grids.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "support/ui/UiTestSupport.h"

#include <QImage>
#include <QPushButton>

#include "platform/ui/QtBridge.h"

using namespace ui;

namespace {

using TLog = std::vector<std::string>;

struct KeyForm {
    std::unique_ptr<TForm> Form = rtl::CreateUnique<TForm>(nullptr);
    TEdit* Edit;
    TButton* OK;
    TButton* Cancel;
    TLog Log;
    KeyForm() {
        Edit = rtl::Create<TEdit>(Form.get());
        Edit->SetParent(Form.get());
        OK = rtl::Create<TButton>(Form.get());
        OK->SetParent(Form.get());
        OK->SetCaption("&Accept");
        OK->SetTop(40);
        OK->SetDefault(true);
        Cancel = rtl::Create<TButton>(Form.get());
        Cancel->SetParent(Form.get());
        Cancel->SetCaption("Cancel");
        Cancel->SetTop(80);
        Cancel->SetCancel(true);
        OK->OnClick = [this](TObject*) { Log.push_back("ok"); };
        Cancel->OnClick = [this](TObject*) { Log.push_back("cancel"); };
        Edit->OnKeyDown = [this](TObject*, Word& K, TShiftState) { Log.push_back("edit down " + std::to_string(K)); };
        Edit->OnKeyPress = [this](TObject*, char32_t& K) { Log.push_back("edit press " + std::to_string(static_cast<int>(K))); };
        Form->Show();
        Edit->SetFocus();
    }
};

}  // namespace

TEST(Keys, KeyPreviewGivesTheFormTheKeyFirst) {
    KeyForm f;
    f.Form->SetKeyPreview(true);
    f.Form->OnKeyDown = [&](TObject*, Word& K, TShiftState) { f.Log.push_back("form down " + std::to_string(K)); };
    f.Form->OnKeyPress = [&](TObject*, char32_t& K) { f.Log.push_back("form press " + std::to_string(static_cast<int>(K))); };
    test::PressKey(f.Edit, 'X', ssShift);
    EXPECT_EQ(f.Log, (TLog{"form down 88", "edit down 88", "form press 88", "edit press 88"}));
    EXPECT_EQ(f.Edit->Text(), "X");
}

TEST(Keys, KeyDownSetToZeroStopsTheKeyButTheCharacterStillArrives) {
    KeyForm f;
    f.Form->SetKeyPreview(true);
    f.Form->OnKeyDown = [&](TObject*, Word& K, TShiftState) {
        f.Log.push_back("form down " + std::to_string(K));
        K = 0;
    };
    test::PressKey(f.Edit, 'A');
    // as on the platform, the character of a consumed key is still typed
    EXPECT_EQ(f.Log, (TLog{"form down 65", "edit press 97"}));
    EXPECT_EQ(f.Edit->Text(), "a");
    f.Log.clear();
    f.Edit->SetText("abc");
    f.Edit->SetSelStart(3);
    test::PressKey(f.Edit, VK_LEFT);  // consumed: the caret does not move
    EXPECT_EQ(f.Edit->SelStart(), 3);
}

TEST(Keys, KeyPressMayChangeOrSwallowTheCharacter) {
    KeyForm f;
    f.Edit->OnKeyPress = [](TObject*, char32_t& K) {
        if (K == U'a') K = U'A';
        if (K == U'!') K = 0;
    };
    test::TypeText(f.Edit, "a!b");
    EXPECT_EQ(f.Edit->Text(), "Ab");
}

TEST(Keys, EnterAndEscapeGoToTheDefaultAndCancelButtons) {
    struct Case {
        Word Key;
        TShiftState Shift;
        bool DisableOK;
        const char* Focus;  // which control has the focus
        TLog Want;
    };
    const Case cases[] = {
        {VK_RETURN, 0, false, "edit", {"edit down 13", "ok"}},
        {VK_ESCAPE, 0, false, "edit", {"edit down 27", "cancel"}},
        // Ctrl+Enter is not the default button's: the key and its character reach the edit
        {VK_RETURN, ssCtrl, false, "edit", {"edit down 13"}},
        // a disabled default button is not pressed; Enter then types its character
        {VK_RETURN, 0, true, "edit", {"edit down 13", "edit press 13"}},
        // with the focus on another button, Enter presses that one
        {VK_RETURN, 0, false, "cancel", {"cancel"}},
    };
    for (const auto& c : cases) {
        KeyForm f;
        f.OK->SetEnabled(!c.DisableOK);
        TWinControl* target = f.Edit;
        if (std::string(c.Focus) == "cancel") {
            f.Cancel->SetFocus();
            target = f.Cancel;
        }
        f.Log.clear();
        test::PressKey(target, c.Key, c.Shift, c.Shift & ssCtrl ? "" : "\x01");
        EXPECT_EQ(f.Log, c.Want) << c.Key << " shift " << c.Shift << " focus " << c.Focus;
    }
}

TEST(Keys, KeysFromTheWindowSystemTakeTheSameWayAsKeysToTheControl) {
    // On a display the key reaches the form's window first, which hands it to the focused control;
    // the layer must route it there as it routes a key sent to the control.
    struct Case {
        Word Key;
        TShiftState Shift;
        TLog Want;
        const char* Active;  // the focused control afterwards
    };
    const Case cases[] = {
        {VK_RETURN, 0, {"edit down 13", "ok"}, "edit"},
        {VK_ESCAPE, 0, {"edit down 27", "cancel"}, "edit"},
        {VK_TAB, 0, {"edit down 9"}, "ok"},
        {'A', 0, {"edit down 65", "edit press 97"}, "edit"},
    };
    for (const auto& c : cases) {
        KeyForm f;
        f.Log.clear();
        test::PressKeyInWindow(f.Form.get(), c.Key, c.Shift);
        EXPECT_EQ(f.Log, c.Want) << "key " << c.Key;
        TWinControl* active = std::string(c.Active) == "ok" ? static_cast<TWinControl*>(f.OK) : f.Edit;
        EXPECT_EQ(f.Form->ActiveControl(), active) << "key " << c.Key;
    }
}

TEST(Keys, TabAndArrowsMoveTheFocusWhereTheControlLeavesThem) {
    KeyForm f;
    test::PressKey(f.Edit, VK_TAB);
    EXPECT_EQ(f.Form->ActiveControl(), f.OK);
    test::PressKey(f.OK, VK_DOWN);  // a button takes no arrows: the next sibling
    EXPECT_EQ(f.Form->ActiveControl(), f.Cancel);
    test::PressKey(f.Cancel, VK_TAB);  // round to the first
    EXPECT_EQ(f.Form->ActiveControl(), f.Edit);
    f.Edit->SetText("ab");
    f.Edit->SetSelStart(2);
    test::PressKey(f.Edit, VK_LEFT);  // an edit keeps its arrows
    EXPECT_EQ(f.Form->ActiveControl(), f.Edit);
    EXPECT_EQ(f.Edit->SelStart(), 1);
}

TEST(Keys, AcceleratorsActWithAltAndAloneWhereTheFocusTakesNoText) {
    KeyForm f;
    auto* check = rtl::Create<TCheckBox>(f.Form.get());
    check->SetParent(f.Form.get());
    check->SetTop(120);
    check->SetCaption("&Urgent");
    auto* label = rtl::Create<TLabel>(f.Form.get());
    label->SetParent(f.Form.get());
    label->SetCaption("&Name");
    label->SetFocusControl(f.Edit);
    test::PressKey(f.Edit, 'A', ssAlt);
    EXPECT_EQ(f.Log, (TLog{"edit down 65", "ok"}));
    test::PressKey(f.Edit, 'U', ssAlt);
    EXPECT_TRUE(check->Checked());
    EXPECT_EQ(f.Form->ActiveControl(), check);
    f.Log.clear();
    test::PressKey(check, 'A');  // the check box takes no text: A alone presses Accept
    EXPECT_EQ(f.Log, TLog{"ok"});
    test::PressKey(check, 'N');  // the label's accelerator focuses its control
    EXPECT_EQ(f.Form->ActiveControl(), f.Edit);
    f.Log.clear();
    test::PressKey(f.Edit, 'A');  // in an edit a letter is text
    EXPECT_EQ(f.Edit->Text(), "a");
}

TEST(Keys, GetKeyStateFollowsTheKeysTheLayerSaw) {
    KeyForm f;
    std::vector<bool> shiftDown;
    f.Edit->OnKeyDown = [&](TObject*, Word&, TShiftState Shift) {
        shiftDown.push_back(GetKeyState(VK_SHIFT) < 0);
        EXPECT_EQ((Shift & ssShift) != 0, shiftDown.back());
    };
    test::PressKey(f.Edit, 'A', ssShift);
    test::PressKey(f.Edit, 'B');
    EXPECT_EQ(shiftDown, (std::vector<bool>{true, false}));
    EXPECT_GE(GetKeyState('B'), 0);  // released
    EXPECT_EQ(KeyboardStateToShiftState(), 0u);
}

TEST(Keys, ApplicationOnMessageSeesKeysFirst) {
    KeyForm f;
    std::vector<UINT> seen;
    Application->OnMessage = [&](TMsg& m, bool& Handled) {
        seen.push_back(m.message);
        Handled = m.message == WM_KEYDOWN && m.wParam == 'Q';
    };
    test::PressKey(f.Edit, 'Q');
    test::PressKey(f.Edit, 'W');
    Application->OnMessage = nullptr;
    EXPECT_EQ(f.Edit->Text(), "w");
    EXPECT_EQ(seen, (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP, WM_KEYDOWN, WM_KEYUP}));
}

TEST(ShortCuts, TextAndKeysConvertBothWays) {
    struct Case {
        TShortCut Value;
        const char* Text;
    };
    const Case cases[] = {
        {ShortCut('S', ssCtrl), "Ctrl+S"}, {ShortCut(VK_F10, ssShift), "Shift+F10"},
        {ShortCut(VK_DELETE, ssAlt), "Alt+Del"}, {ShortCut(VK_RETURN, ssCtrl | ssShift), "Shift+Ctrl+Enter"},
        {ShortCut(VK_F1, 0), "F1"}, {ShortCut(VK_PRIOR, 0), "PgUp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortCutToText(c.Value), c.Text);
        EXPECT_EQ(TextToShortCut(c.Text), c.Value) << c.Text;
    }
    EXPECT_EQ(TextToShortCut("ctrl+s"), ShortCut('S', ssCtrl));
    EXPECT_EQ(TextToShortCut("Ctrl+Nothing"), 0);
    EXPECT_EQ(ShortCutToText(0), "");
    Word key;
    TShiftState shift;
    ShortCutToKey(ShortCut('P', ssCtrl | ssAlt), key, shift);
    EXPECT_EQ(key, 'P');
    EXPECT_EQ(shift, ssCtrl | ssAlt);
}

TEST(Keys, AMemoThatTakesReturnLeavesEscapeAndTabToTheDialog) {
    // As a multi-line edit of the platform: Return makes a new line, Escape still closes the
    // dialog, and Tab moves on unless the memo wants tabs.
    struct Case {
        const char* Name;
        Word Key;
        bool WantTabs;
        const char* Log;     // the buttons pressed
        bool MemoKeepsFocus;
    };
    const Case cases[] = {
        {"Return", VK_RETURN, false, "", true},
        {"Escape", VK_ESCAPE, false, "cancel", true},
        {"Tab", VK_TAB, false, "", false},
        {"Tab, memo wants tabs", VK_TAB, true, "", true},
    };
    for (const auto& c : cases) {
        KeyForm f;
        auto* memo = rtl::Create<TMemo>(f.Form.get());
        memo->SetParent(f.Form.get());
        memo->SetTop(120);
        memo->SetWantReturns(true);
        memo->SetWantTabs(c.WantTabs);
        memo->SetFocus();
        test::PressKeyInWindow(f.Form.get(), c.Key);
        std::string pressed;
        for (const auto& line : f.Log) pressed += line;
        EXPECT_EQ(pressed, c.Log) << c.Name;
        EXPECT_EQ(f.Form->ActiveControl() == memo, c.MemoKeepsFocus) << c.Name;
    }
}

TEST(Keys, ControlsThatTakeEnterInTheirKeyDownStillLeaveItToTheDefaultButton) {
    // A list whose key-down chooses its row on Enter: the form's default button answers first,
    // as on the platform, so the dialog closes with what was chosen before; the list has Enter
    // when no button takes it. A focused panel working as a button keeps Enter for itself.
    struct Case {
        const char* Name;
        const char* Focus;
        bool OKDefault;
        TLog Want;
    };
    const Case cases[] = {
        {"list, default button", "list", true, {"ok"}},
        {"list, no default button", "list", false, {"list down 13"}},
        {"panel, default button", "panel", true, {"panel down 13"}},
        {"list, Escape", "list", true, {"cancel"}},
    };
    for (const auto& c : cases) {
        KeyForm f;
        f.OK->SetDefault(c.OKDefault);
        auto* list = rtl::Create<TListBox>(f.Form.get());
        list->SetParent(f.Form.get());
        list->SetTop(120);
        list->Items()->Add("one");
        list->OnKeyDown = [&f](TObject*, Word& K, TShiftState) {
            f.Log.push_back("list down " + std::to_string(K));
            K = 0;
        };
        auto* panel = rtl::Create<TPanel>(f.Form.get());
        panel->SetParent(f.Form.get());
        panel->SetTop(200);
        panel->SetTabStop(true);
        panel->OnKeyDown = [&f](TObject*, Word& K, TShiftState) {
            f.Log.push_back("panel down " + std::to_string(K));
            K = 0;
        };
        const bool onList = std::string(c.Focus) == "list";
        if (onList) list->SetFocus();
        else panel->SetFocus();
        f.Log.clear();
        test::PressKeyInWindow(f.Form.get(), std::string(c.Name).find("Escape") != std::string::npos ? VK_ESCAPE : VK_RETURN);
        EXPECT_EQ(f.Log, c.Want) << c.Name;
    }
}

namespace {

// A form with one control of a kind before its default (OK) and cancel buttons, the control focused.
struct KindForm : KeyForm {
    TWinControl* Control = nullptr;
    explicit KindForm(const std::string& Kind) {
        TWinControl* c = nullptr;
        if (Kind == "edit") {
            c = rtl::Create<TEdit>(Form.get());
        } else if (Kind == "memo" || Kind == "read-only memo") {
            auto* memo = rtl::Create<TMemo>(Form.get());
            memo->SetReadOnly(Kind == "read-only memo");
            c = memo;
        } else if (Kind == "rich edit") {
            c = rtl::Create<TRichEdit>(Form.get());
        } else if (Kind == "list box") {
            auto* list = rtl::Create<TListBox>(Form.get());
            list->Items()->Add("one");
            list->Items()->Add("two");
            c = list;
        } else if (Kind == "combo box" || Kind == "dropped combo box") {
            auto* combo = rtl::Create<TComboBox>(Form.get());
            combo->Items()->Add("one");
            combo->Items()->Add("two");
            c = combo;
        } else if (Kind == "grid") {
            c = rtl::Create<TStringGrid>(Form.get());
        } else if (Kind == "tree" || Kind == "tree with nothing selected") {
            auto* tree = rtl::Create<TTreeView>(Form.get());
            c = tree;
        } else if (Kind == "check box") {
            c = rtl::Create<TCheckBox>(Form.get());
        } else if (Kind == "button") {
            auto* button = rtl::Create<TButton>(Form.get());
            button->OnClick = [this](TObject*) { Log.push_back("button"); };
            c = button;
        }
        Control = c;
        Edit->SetVisible(false);  // the control is the first of the form
        c->SetParent(Form.get());
        c->SetBounds(0, 120, 150, 60);
        c->SetTabOrder(0);
        if (auto* tree = dynamic_cast<TTreeView*>(c)) {
            tree->Items()->Add(nullptr, "one");
            tree->Items()->Add(nullptr, "two");
        }
        c->OnKeyDown = [this](TObject*, Word& K, TShiftState) { Log.push_back("down " + std::to_string(K)); };
        c->SetFocus();
        if (Kind == "dropped combo box") static_cast<TComboBox*>(c)->SetDroppedDown(true);
    }
    std::string Focus() const {
        TWinControl* a = Form->ActiveControl();
        return a == Control ? "kept" : a == OK ? "OK" : a == Cancel ? "Cancel" : a == Edit ? "edit" : "?";
    }
};

}  // namespace

TEST(Keys, EachKindOfControlKeepsTheKeysItWantsAndLeavesTheRestToTheForm) {
    // what the focused control's key-down saw, the buttons pressed, and where the focus is after
    struct Case {
        const char* Kind;
        Word Key;
        const char* Want;
    };
    const Case cases[] = {
        {"edit", VK_RETURN, "down 13, ok | kept"},  // what was typed is looked up first
        {"edit", VK_ESCAPE, "down 27, cancel | kept"},
        {"edit", VK_TAB, "down 9 | OK"},
        {"edit", VK_DOWN, "down 40 | kept"},
        {"memo", VK_RETURN, "down 13 | kept"},
        {"memo", VK_ESCAPE, "down 27, cancel | kept"},
        {"memo", VK_TAB, "down 9 | OK"},
        {"memo", VK_DOWN, "down 40 | kept"},
        // a read-only memo breaks no line: Enter is the default button's
        {"read-only memo", VK_RETURN, "down 13, ok | kept"},
        {"rich edit", VK_RETURN, "down 13 | kept"},
        {"rich edit", VK_ESCAPE, "down 27, cancel | kept"},
        {"rich edit", VK_TAB, "down 9 | OK"},
        {"rich edit", VK_DOWN, "down 40 | kept"},
        // a list has no Enter or Escape of its own: the buttons answer before its key-down
        {"list box", VK_RETURN, "ok | kept"},
        {"list box", VK_ESCAPE, "cancel | kept"},
        {"list box", VK_TAB, "down 9 | OK"},
        {"list box", VK_DOWN, "down 40 | kept"},
        {"combo box", VK_RETURN, "down 13, ok | kept"},
        {"combo box", VK_ESCAPE, "down 27, cancel | kept"},
        {"combo box", VK_TAB, "down 9 | OK"},
        {"combo box", VK_DOWN, "down 40 | kept"},
        // a dropped list takes every key: Enter and Escape close it, not the dialog
        {"dropped combo box", VK_RETURN, "down 13 | kept"},
        {"dropped combo box", VK_ESCAPE, "down 27 | kept"},
        {"dropped combo box", VK_TAB, "down 9 | kept"},
        {"dropped combo box", VK_DOWN, "down 40 | kept"},
        {"grid", VK_RETURN, "down 13, ok | kept"},
        {"grid", VK_ESCAPE, "down 27, cancel | kept"},
        {"grid", VK_TAB, "down 9 | OK"},
        {"grid", VK_DOWN, "down 40 | kept"},
        {"tree", VK_RETURN, "down 13, ok | kept"},
        {"tree", VK_ESCAPE, "down 27, cancel | kept"},
        {"tree", VK_TAB, "down 9 | OK"},
        {"tree", VK_DOWN, "down 40 | kept"},
        {"check box", VK_RETURN, "ok | kept"},
        {"check box", VK_ESCAPE, "cancel | kept"},
        {"check box", VK_TAB, "down 9 | OK"},
        {"check box", VK_DOWN, "down 40 | OK"},  // no arrows of its own: the next control
        // a focused button is the one Enter presses
        {"button", VK_RETURN, "button | kept"},
        {"button", VK_ESCAPE, "cancel | kept"},
        {"button", VK_TAB, "down 9 | OK"},
        {"button", VK_DOWN, "down 40 | OK"},
    };
    for (const auto& c : cases) {
        KindForm f(c.Kind);
        f.Log.clear();
        test::PressKey(f.Control, c.Key);
        std::string got;
        for (const auto& line : f.Log) got += (got.empty() ? "" : ", ") + line;
        got += " | " + f.Focus();
        EXPECT_EQ(got, c.Want) << c.Kind << " key " << c.Key;
    }
}

TEST(FocusDrawing, TheFocusedButtonIsDrawnAsTheDefaultOtherwiseTheDefaultButtonIs) {
    // Return presses the focused button: it is the one drawn as the default
    KeyForm f;
    auto* ok = qobject_cast<QPushButton*>(WidgetOf(f.OK));
    auto* cancel = qobject_cast<QPushButton*>(WidgetOf(f.Cancel));
    ASSERT_TRUE(ok && cancel);
    ASSERT_TRUE(test::WaitFor([&] { return test::KeyboardFocusControl() == f.Edit; }));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(cancel->isDefault());
    f.Cancel->SetFocus();
    ASSERT_TRUE(test::WaitFor([&] { return test::KeyboardFocusControl() == f.Cancel; }));
    EXPECT_TRUE(cancel->isDefault());
    EXPECT_FALSE(ok->isDefault());
    f.Edit->SetFocus();
    ASSERT_TRUE(test::WaitFor([&] { return test::KeyboardFocusControl() == f.Edit; }));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(cancel->isDefault());
}

TEST(FocusDrawing, AButtonReachedByTabLooksFocused) {
    // a button that is not the default one, before and after Tab brings the focus to it
    KeyForm f;
    auto* cancel = WidgetOf(f.Cancel);
    ASSERT_TRUE(test::WaitFor([&] { return test::KeyboardFocusControl() == f.Edit; }));
    const QImage unfocused = cancel->grab().toImage();
    test::PressKeyInWindow(f.Form.get(), VK_TAB);
    test::PressKeyInWindow(f.Form.get(), VK_TAB);
    ASSERT_TRUE(test::WaitFor([&] { return test::KeyboardFocusControl() == f.Cancel; }));
    EXPECT_NE(cancel->grab().toImage(), unfocused) << "the focused button looks as it did without the focus";
}

TEST(FocusDrawing, EachKindOfControlLooksDifferentWithTheFocus) {
    // Tab from the control to the next and back: its picture with the focus differs from its
    // picture without (the focus rectangle of a list's row, the frame of an edit, a box's text)
    for (const char* kind : {"edit", "memo", "rich edit", "list box", "combo box", "grid", "tree",
                             "tree with nothing selected", "check box", "button"}) {
        SCOPED_TRACE(kind);
        KindForm f(kind);
        if (auto* box = dynamic_cast<TCheckBox*>(f.Control)) box->SetCaption("Box");
        auto* tree = dynamic_cast<TTreeView*>(f.Control);
        if (tree && std::string(kind) == "tree") tree->SetSelected(tree->Items()->GetFirstNode());
        QWidget* view = WidgetOf(f.Control);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(test::WaitFor([&] { return test::KeyboardFocusControl() == f.Control; }));
        test::PressKeyInWindow(f.Form.get(), VK_TAB);
        ASSERT_TRUE(test::WaitFor([&] { return test::KeyboardFocusControl() == f.OK; }));
        const QImage unfocused = view->grab().toImage();
        test::PressKeyInWindow(f.Form.get(), VK_TAB, ssShift);
        ASSERT_TRUE(test::WaitFor([&] { return test::KeyboardFocusControl() == f.Control; }));
        EXPECT_TRUE(test::WaitFor([&] { return view->grab().toImage() != unfocused; }))
            << "the focused " << kind << " looks as it did without the focus";
        // the focus shows on a node without selecting it
        if (tree && std::string(kind) != "tree") {
            EXPECT_EQ(tree->Selected(), nullptr);
        }
    }
}
