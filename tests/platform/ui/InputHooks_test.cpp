// The pointer position and the application-wide key and mouse hooks.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWheelEvent>

#include <algorithm>

#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/InputHooks.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

namespace {

struct THookFixture {
    std::unique_ptr<TForm> Form = rtl::CreateUnique<TForm>(nullptr);
    TEdit* Edit = nullptr;
    std::vector<std::string> Log;
    std::vector<THookHandle> Hooks;
    THookFixture() {
        Form->SetClientSize(300, 200);
        Edit = rtl::Create<TEdit>(Form.get());
        Edit->SetParent(Form.get());
        Form->Show();
    }
    ~THookFixture() {
        for (THookHandle h : Hooks) RemoveHook(h);
    }
    void WatchKeys() {
        Hooks.push_back(AddKeyboardHook([this](Word Key, bool Down, bool Alt) {
            Log.push_back(std::string("key ") + std::to_string(Key) + (Down ? " down" : " up") +
                          (Alt ? " alt" : ""));
        }));
    }
    void WatchMouse() {
        Hooks.push_back(AddMouseHook([this](UINT Message, const TPoint&) {
            Log.push_back("mouse " + std::to_string(Message));
        }));
    }
};

void Wheel(TControl* Control) {
    QWidget* w = WidgetOf(Control);
    QPointF local(5, 5);
    QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

}  // namespace

TEST(Pointer, CursorPosAnswersWhereItWasPut) {
    const TPoint places[] = {{10, 20}, {0, 0}, {640, 2}};
    for (const TPoint& p : places) {
        Mouse->SetCursorPos(p);
        EXPECT_EQ(Mouse->CursorPos(), p) << p.X << "," << p.Y;
    }
}

TEST(KeyboardHook, SeesEveryKeyDownAndUpWithTheAltFlag) {
    THookFixture f;
    f.WatchKeys();
    test::PressKey(f.Edit, 'A');
    test::PressKey(f.Edit, VK_F1, ssAlt, "");
    const std::vector<std::string> want = {
        "key 65 down", "key 65 up", "key " + std::to_string(VK_F1) + " down alt",
        "key " + std::to_string(VK_F1) + " up alt"};
    EXPECT_EQ(f.Log, want);
}

TEST(KeyboardHook, SeesKeysTheControlConsumes) {
    THookFixture f;
    f.WatchKeys();
    bool sawKey = false;
    f.Edit->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { sawKey = true; Key = 0; };
    test::PressKey(f.Edit, VK_RETURN);
    EXPECT_TRUE(sawKey);
    ASSERT_FALSE(f.Log.empty());
    EXPECT_EQ(f.Log.front(), "key " + std::to_string(VK_RETURN) + " down");
}

TEST(MouseHook, SeesButtonsAndWheelButNotPlainMoves) {
    THookFixture f;
    f.WatchMouse();
    test::MouseMove(f.Edit, 3, 3);
    test::ClickMouse(f.Edit, 4, 4, mbRight);
    test::DoubleClickMouse(f.Edit);
    Wheel(f.Edit);
    ASSERT_GE(f.Log.size(), 4u);
    EXPECT_EQ(f.Log[0], "mouse " + std::to_string(WM_RBUTTONDOWN));
    EXPECT_EQ(f.Log[1], "mouse " + std::to_string(WM_RBUTTONUP));
    EXPECT_NE(std::find(f.Log.begin(), f.Log.end(), "mouse " + std::to_string(WM_LBUTTONDBLCLK)),
              f.Log.end());
    EXPECT_EQ(f.Log.back(), "mouse " + std::to_string(WM_MOUSEWHEEL));
    EXPECT_EQ(std::count(f.Log.begin(), f.Log.end(), "mouse " + std::to_string(WM_MOUSEMOVE)), 0);
}

TEST(MouseHook, GivesTheScreenPositionOfTheClick) {
    THookFixture f;
    TPoint seen{-1, -1};
    f.Hooks.push_back(AddMouseHook([&](UINT, const TPoint& P) { seen = P; }));
    test::MouseDown(f.Edit, 7, 9);
    test::MouseUp(f.Edit, 7, 9);
    const QPoint want = WidgetOf(f.Edit)->mapToGlobal(QPoint(7, 9));
    EXPECT_EQ(seen, (TPoint{want.x(), want.y()}));
}

TEST(Hooks, ARemovedHookIsNotCalledAndMayRemoveItselfWhileRunning) {
    THookFixture f;
    int selfRemoving = 0, other = 0;
    THookHandle self = 0;
    self = AddKeyboardHook([&](Word, bool, bool) {
        ++selfRemoving;
        EXPECT_TRUE(RemoveHook(self));
    });
    THookHandle second = AddKeyboardHook([&](Word, bool, bool) { ++other; });
    f.Hooks.push_back(second);
    test::PressKey(f.Edit, 'B');
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(other, 2);
    EXPECT_TRUE(RemoveHook(second));
    EXPECT_FALSE(RemoveHook(second));
    EXPECT_NE(self, 0);
    test::PressKey(f.Edit, 'B');
    EXPECT_EQ(other, 2);
}

TEST(ApplicationHelp, OnHelpTakesCommandDataAndCallHelp) {
    THelpEvent saved = Application->OnHelp;
    Word gotCommand = 0;
    int gotData = 0;
    Application->OnHelp = [&](Word Command, int Data, bool& CallHelp) {
        gotCommand = Command;
        gotData = Data;
        CallHelp = false;
        return true;
    };
    bool callHelp = true;
    EXPECT_TRUE(Application->OnHelp(1, 4711, callHelp));
    EXPECT_FALSE(callHelp);
    EXPECT_EQ(gotCommand, 1);
    EXPECT_EQ(gotData, 4711);
    Application->OnHelp = saved;
}
