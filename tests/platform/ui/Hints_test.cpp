// Hints: the application's hint handler sees each hint before it shows and may change its text,
// keep it hidden or keep it up longer; the mouse resting on a control takes that way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>
#include <string>

#include "platform/rtl/ScopeExit.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

namespace ui {

namespace {

struct HintForm {
    std::unique_ptr<TForm> Form = rtl::CreateUnique<TForm>(nullptr);
    TButton* Button;
    HintForm() {
        Button = rtl::Create<TButton>(Form.get());
        Button->SetParent(Form.get());
        Button->SetHint("Short text|The long text for the status bar");
        Button->SetShowHint(true);
        Form->Show();
    }
};

}  // namespace

TEST(Hints, TheHandlerSeesEachHintAndMayChangeItsTextAndTime) {
    HintForm f;
    rtl::TScopeExit restore([] {
        Application->OnShowHint = nullptr;
        Application->SetShowHint(true);
    });
    THintInfo info;
    ASSERT_TRUE(Application->HintFor(f.Button, {5, 6}, info));
    EXPECT_EQ(info.HintControl, f.Button);
    EXPECT_EQ(info.HintStr, "Short text");
    EXPECT_EQ(info.CursorPos.X, 5);
    EXPECT_EQ(info.HideTimeout, Application->HintHidePause());

    struct Case {
        const char* Name;
        bool CanShow;
        const char* Text;
        bool Shown;
    } cases[] = {{"kept", true, "Other text", true}, {"refused", false, "Other text", false}, {"emptied", true, "", false}};
    for (const Case& c : cases) {
        TControl* seen = nullptr;
        Application->OnShowHint = [&](std::string& HintStr, bool& CanShow, THintInfo& Info) {
            seen = Info.HintControl;
            HintStr = c.Text;
            CanShow = c.CanShow;
            Info.HideTimeout = 30000;
        };
        info = {};
        EXPECT_EQ(Application->HintFor(f.Button, {0, 0}, info), c.Shown) << c.Name;
        EXPECT_EQ(seen, f.Button) << c.Name;
        EXPECT_EQ(info.HideTimeout, 30000) << c.Name;
    }
    // no hint to show: the handler is not asked
    int asked = 0;
    Application->OnShowHint = [&](std::string&, bool&, THintInfo&) { ++asked; };
    f.Button->SetShowHint(false);
    EXPECT_FALSE(Application->HintFor(f.Button, {0, 0}, info));
    f.Button->SetShowHint(true);
    Application->SetShowHint(false);
    EXPECT_FALSE(Application->HintFor(f.Button, {0, 0}, info));
    EXPECT_EQ(asked, 0);
}

TEST(Hints, TheMouseRestingOnAControlShowsTheHintTheHandlerGives) {
    HintForm f;
    rtl::TScopeExit restore([] {
        Application->OnShowHint = nullptr;
        QToolTip::hideText();
    });
    int asked = 0;
    Application->OnShowHint = [&](std::string& HintStr, bool&, THintInfo& Info) {
        ++asked;
        EXPECT_EQ(Info.HintControl, f.Button);
        HintStr = "Changed by the handler";
    };
    QWidget* widget = WidgetOf(f.Button);
    ASSERT_TRUE(widget);
    const QPoint local(3, 3);
    QHelpEvent event(QEvent::ToolTip, local, widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &event);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(test::WaitFor([] { return QToolTip::isVisible(); }, 2000));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Changed by the handler"));
}

}  // namespace ui
