// A form under a modal window: it lends the activation to the window and, when the window
// closes, takes the focus back on the control that had it, however the window was opened.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <string>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

namespace {

// A main window like the chart's: coming back to it (its OnActivate) puts the focus on its first
// control, and File > Print, a button and Return in its list open a modal window.
struct TMainWindow {
    std::unique_ptr<TForm> Form = rtl::CreateUnique<TForm>(nullptr);
    TEdit* First = rtl::Create<TEdit>(Form.get());
    TListBox* List = rtl::Create<TListBox>(Form.get());
    TButton* Open = rtl::Create<TButton>(Form.get());
    TMenuItem* Print = nullptr;
    int Activations = 0, Deactivations = 0;
    std::function<void()> ShowDialog;

    TMainWindow() {
        Form->SetBounds(40, 40, 400, 300);
        First->SetParent(Form.get());
        First->SetBounds(8, 8, 200, 21);
        List->SetParent(Form.get());
        List->SetBounds(8, 40, 200, 120);
        List->Items()->Add("Cumulative");
        List->Items()->Add("Graph");
        Open->SetParent(Form.get());
        Open->SetBounds(8, 170, 75, 25);
        Open->SetCaption("Open");
        auto* menu = rtl::Create<TMainMenu>(Form.get());
        auto* file = rtl::Create<TMenuItem>(Form.get());
        file->SetCaption("&File");
        menu->Items()->Add(file);
        Print = rtl::Create<TMenuItem>(Form.get());
        Print->SetCaption("&Print...");
        file->Add(Print);
        Form->SetMenu(menu);
        Print->OnClick = [this](rtl::TObject*) { ShowDialog(); };
        Open->OnClick = [this](rtl::TObject*) { ShowDialog(); };
        List->OnKeyDown = [this](rtl::TObject*, Word& Key, TShiftState) {
            if (Key == VK_RETURN) ShowDialog();
        };
        Form->OnActivate = [this](rtl::TObject*) {
            ++Activations;
            First->SetFocus();
        };
        Form->OnDeactivate = [this](rtl::TObject*) { ++Deactivations; };
    }
};

// Presses a key in the open popup menu, as the user does once the menu holds the keyboard.
void PressInPopupMenu(Qt::Key Key, const QString& Text) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) return;
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier, Text);
    QApplication::sendEvent(popup, &press);
    if (QWidget* still = QApplication::activePopupWidget(); still == popup) {
        QKeyEvent release(QEvent::KeyRelease, Key, Qt::NoModifier, Text);
        QApplication::sendEvent(popup, &release);
    }
}

bool HasKeyboard(TCustomForm* Form) {
    QWidget* view = WidgetOf(Form);
    return view && QGuiApplication::focusWindow() && QGuiApplication::focusWindow() == view->windowHandle();
}

}  // namespace

TEST(ModalFocus, TheFocusComesBackToTheControlThatHadItHoweverTheWindowWasOpened) {
    struct Case {
        const char* Name;
        bool FocusOnButton;  // the user goes to the button first
        std::function<void(TMainWindow&)> Open;
        // run while the modal window is open; what the focus should then come back to
        std::function<TWinControl*(TMainWindow&)> Meanwhile;
    };
    auto inList = [](TMainWindow& w) -> TWinControl* { return w.List; };
    const Case cases[] = {
        {"menu by its keys", false,
         [](TMainWindow& w) {
             test::PressKeyInWindow(w.Form.get(), 'F', ssAlt);
             ASSERT_TRUE(test::WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
             PressInPopupMenu(Qt::Key_P, "p");
         },
         inList},
        {"menu chosen", false,
         [](TMainWindow& w) { ASSERT_TRUE(test::ChooseInMenuBar(w.Form.get(), "&File", "&Print...")); }, inList},
        {"button", true, [](TMainWindow& w) { test::ClickMouse(w.Open); },
         [](TMainWindow& w) -> TWinControl* { return w.Open; }},
        {"key", false, [](TMainWindow& w) { test::PressKey(w.List, VK_RETURN); }, inList},
        // a control that no longer shows or takes input leaves the form to its first control
        {"list hidden meanwhile", false, [](TMainWindow& w) { test::PressKey(w.List, VK_RETURN); },
         [](TMainWindow& w) -> TWinControl* {
             w.List->Hide();
             return w.First;
         }},
        {"list disabled meanwhile", false, [](TMainWindow& w) { test::PressKey(w.List, VK_RETURN); },
         [](TMainWindow& w) -> TWinControl* {
             w.List->SetEnabled(false);
             return w.First;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMainWindow w;
        auto dialog = rtl::CreateUnique<TForm>(nullptr);
        dialog->SetCaption("Print Device Selection");
        dialog->SetBorderStyle(bsDialog);
        auto* edit = rtl::Create<TEdit>(dialog.get());
        edit->SetParent(dialog.get());
        auto* cancel = rtl::Create<TButton>(dialog.get());
        cancel->SetParent(dialog.get());
        cancel->SetTop(40);
        cancel->SetCaption("Cancel");
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        int dialogActivations = 0;
        dialog->OnActivate = [&](rtl::TObject*) { ++dialogActivations; };
        TModalResult result = mrNone;
        TWinControl* expected = nullptr;
        w.ShowDialog = [&] { result = dialog->ShowModal(); };
        // the user waits for the window to have the keyboard, then closes it with Escape
        TModalHandlerScope scope([&](TCustomForm& f) {
            EXPECT_TRUE(test::WaitFor([&] { return HasKeyboard(&f); }));
            expected = c.Meanwhile(w);
            test::PressKeyInWindow(&f, VK_ESCAPE);
            return mrNone;
        });

        w.Form->Show();
        ASSERT_TRUE(test::WaitFor([&] { return HasKeyboard(w.Form.get()) && !test::MenuBarTitles(w.Form.get()).empty(); }));
        if (c.FocusOnButton) w.Open->SetFocus();
        else w.List->SetFocus();
        ASSERT_TRUE(test::WaitFor([&] { return test::KeyboardFocusControl() == (c.FocusOnButton ? static_cast<TWinControl*>(w.Open) : w.List); }));
        const int activations = w.Activations, deactivations = w.Deactivations;

        c.Open(w);
        ASSERT_TRUE(test::WaitFor([&] { return result != mrNone; })) << "the modal window never closed";
        EXPECT_EQ(result, mrCancel);
        EXPECT_EQ(dialogActivations, 1);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(Screen->ActiveForm(), w.Form.get());
        EXPECT_EQ(w.Form->ActiveControl(), expected);
        EXPECT_EQ(Screen->ActiveControl(), expected);
        EXPECT_TRUE(test::WaitFor([&] { return test::KeyboardFocusControl() == expected; }))
            << "the keys go to " << (test::KeyboardFocusControl() ? test::KeyboardFocusControl()->Name() : "nothing");
        // the window was only lent to the modal one: it was neither left nor come back to
        EXPECT_EQ(w.Activations, activations);
        EXPECT_EQ(w.Deactivations, deactivations);
        w.Form->Hide();
    }
}

TEST(ModalFocus, AFormActivatedOtherwiseStillHearsOfIt) {
    // only a modal window's own span is quiet: showing another form over it is a real change
    TMainWindow w;
    w.Form->Show();
    w.List->SetFocus();
    auto other = rtl::CreateUnique<TForm>(nullptr);
    const int activations = w.Activations;
    other->Show();
    EXPECT_EQ(w.Deactivations, 1);
    other->Hide();
    Application->ProcessMessages();
    EXPECT_EQ(w.Activations, activations + 1);
    EXPECT_EQ(w.Form->ActiveControl(), w.First);  // where its OnActivate put it
}

TEST(ModalFocus, AWindowOpenedBySpaceOnAButtonTakesItsKeysLikeAnyOther) {
    // Space clicks a button when the key comes up, while the key is still being delivered: the
    // keys typed into the window that click opens are new ones, and its Escape, Return and Tab work
    struct Case {
        const char* Name;
        Word Key;
        TModalResult Expected;
    };
    const Case cases[] = {{"Escape", VK_ESCAPE, mrCancel}, {"Return", VK_RETURN, mrOk}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMainWindow w;
        auto dialog = rtl::CreateUnique<TForm>(nullptr);
        dialog->SetCaption("Release Orders");
        dialog->SetBorderStyle(bsDialog);
        auto* edit = rtl::Create<TEdit>(dialog.get());
        edit->SetParent(dialog.get());
        auto* other = rtl::Create<TEdit>(dialog.get());
        other->SetParent(dialog.get());
        other->SetTop(30);
        auto* ok = rtl::Create<TButton>(dialog.get());
        ok->SetParent(dialog.get());
        ok->SetTop(60);
        ok->SetCaption("OK");
        ok->SetDefault(true);
        ok->SetModalResult(mrOk);
        auto* cancel = rtl::Create<TButton>(dialog.get());
        cancel->SetParent(dialog.get());
        cancel->SetTop(90);
        cancel->SetCaption("Cancel");
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        TModalResult result = mrNone, byKey = mrNone;
        TWinControl* afterTab = nullptr;
        w.ShowDialog = [&] { result = dialog->ShowModal(); };
        TModalHandlerScope scope([&](TCustomForm& f) {
            EXPECT_TRUE(test::WaitFor([&] { return HasKeyboard(&f) && test::KeyboardFocusControl() == edit; }));
            test::PressKeyInWindow(&f, VK_TAB);
            afterTab = dialog->ActiveControl();
            test::PressKeyInWindow(&f, c.Key);
            byKey = f.ModalResult();
            return mrNone;
        });
        w.Form->Show();
        ASSERT_TRUE(test::WaitFor([&] { return HasKeyboard(w.Form.get()); }));
        w.Open->SetFocus();
        ASSERT_TRUE(test::WaitFor([&] { return test::KeyboardFocusControl() == w.Open; }));
        test::PressKey(w.Open, VK_SPACE);
        ASSERT_TRUE(test::WaitFor([&] { return result != mrNone; })) << "the window never closed";
        EXPECT_EQ(afterTab, other) << "Tab did not move the focus to the next box";
        EXPECT_EQ(byKey, c.Expected) << "the key did not press its button";
        EXPECT_EQ(result, c.Expected);
        w.Form->Hide();
    }
}
