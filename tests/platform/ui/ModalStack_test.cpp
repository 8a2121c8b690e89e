// Windows opened from a modal window: the one opened last takes the keyboard and the clicks,
// whether it is modal itself or not, while the windows under the modal one stay blocked.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPointF>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "platform/ui/Dialogs.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

// The toolkit's own entry for a mouse event from the window system: unlike an event sent to a
// widget, it passes the modal blocking, as a user's click does.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

using namespace ui;

namespace {

struct TWindow {
    std::unique_ptr<TForm> Form;
    TButton* Button;
    int Clicks = 0;

    TWindow(const char* Caption, int Left) : Form(rtl::CreateUnique<TForm>(nullptr)) {
        Form->SetCaption(Caption);
        Form->SetBounds(Left, 60, 300, 200);
        Button = rtl::Create<TButton>(Form.get());
        Button->SetParent(Form.get());
        Button->SetBounds(20, 20, 100, 30);
        Button->SetCaption("Press");
        Button->OnClick = [this](rtl::TObject*) { ++Clicks; };
    }
};

bool HasKeyboard(TCustomForm* Form) {
    QWidget* view = WidgetOf(Form);
    return view && QGuiApplication::focusWindow() && QGuiApplication::focusWindow() == view->windowHandle();
}

// Clicks the window's button as the window system would deliver it.
void ClickThroughWindowSystem(TWindow& W) {
    QWidget* view = WidgetOf(W.Form.get());
    QWindow* window = view ? view->windowHandle() : nullptr;
    ASSERT_NE(window, nullptr);
    const QPoint local = WidgetOf(W.Button)->mapTo(view, QPoint(50, 15));
    const QPointF global = view->mapToGlobal(local);
    static int time = 1000;
    qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier, time += 10);
    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, Qt::NoModifier, time += 10);
    Application->ProcessMessages();
}

}  // namespace

TEST(ModalStack, TheWindowOpenedLastFromAModalWindowTakesTheKeyboardAndTheClicks) {
    for (const bool secondModal : {false, true}) {
        SCOPED_TRACE(secondModal ? "a modal window over the modal one" : "a plain window over the modal one");
        TWindow main("Chart", 20), editor("Template Editor", 120), preview("Template: Preview", 240);
        main.Form->Show();
        ASSERT_TRUE(test::WaitFor([&] { return HasKeyboard(main.Form.get()); }));
        bool previewChecked = false, editorBack = false;
        int mainClicksMeanwhile = -1;
        TModalHandlerScope scope([&](TCustomForm& f) {
            if (&f == preview.Form.get()) {
                // the modal preview, opened from the modal editor
                EXPECT_TRUE(test::WaitFor([&] { return HasKeyboard(&f); }));
                ClickThroughWindowSystem(preview);
                previewChecked = preview.Clicks == 1;
                return mrCancel;
            }
            EXPECT_TRUE(test::WaitFor([&] { return HasKeyboard(&f); }));
            if (secondModal) {
                preview.Form->ShowModal();
            } else {
                preview.Form->Show();
                EXPECT_TRUE(test::WaitFor([&] { return HasKeyboard(preview.Form.get()); }))
                    << "the window opened from the modal one never had the keyboard";
                ClickThroughWindowSystem(preview);
                previewChecked = preview.Clicks == 1;
                preview.Form->Hide();
            }
            // the window under the modal editor still takes no clicks
            ClickThroughWindowSystem(main);
            mainClicksMeanwhile = main.Clicks;
            editorBack = test::WaitFor([&] { return HasKeyboard(&f); });
            ClickThroughWindowSystem(editor);
            return mrOk;
        });
        EXPECT_EQ(editor.Form->ShowModal(), mrOk);
        EXPECT_TRUE(previewChecked) << "the click on the window opened last did not reach it";
        EXPECT_EQ(mainClicksMeanwhile, 0);
        EXPECT_TRUE(editorBack);
        EXPECT_EQ(editor.Clicks, 1);
        // with the modal window gone the main window takes clicks again
        ASSERT_TRUE(test::WaitFor([&] { return HasKeyboard(main.Form.get()); }));
        ClickThroughWindowSystem(main);
        EXPECT_EQ(main.Clicks, 1);
        main.Form->Hide();
    }
}

TEST(ModalStack, AWindowLeftOpenByAModalWindowWorksOnceItCloses) {
    TWindow main("Chart", 20), editor("Template Editor", 120), preview("Template: Preview", 240);
    main.Form->Show();
    ASSERT_TRUE(test::WaitFor([&] { return HasKeyboard(main.Form.get()); }));
    TModalHandlerScope scope([&](TCustomForm& f) {
        EXPECT_TRUE(test::WaitFor([&] { return HasKeyboard(&f); }));
        preview.Form->Show();
        EXPECT_TRUE(test::WaitFor([&] { return HasKeyboard(preview.Form.get()); }));
        return mrCancel;
    });
    EXPECT_EQ(editor.Form->ShowModal(), mrCancel);
    ASSERT_TRUE(preview.Form->Visible());
    ClickThroughWindowSystem(preview);
    EXPECT_EQ(preview.Clicks, 1);
    ClickThroughWindowSystem(main);
    EXPECT_EQ(main.Clicks, 1);
    preview.Form->Hide();
    main.Form->Hide();
}
