// A modal dialog whose first control is a page control: Ctrl+Tab turns to a page, then Tab and
// Shift+Tab take the keyboard itself through the page's controls, not only the form's record of
// its active control, so the keys pressed next reach the control the user sees focused.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

namespace {

bool HasKeyboard(TCustomForm* Form) {
    QWidget* view = WidgetOf(Form);
    return view && QGuiApplication::focusWindow() && QGuiApplication::focusWindow() == view->windowHandle();
}

std::string NameOf(TWinControl* Control) { return Control ? Control->Name() : "<nothing>"; }

// An options-like dialog: the pages first, a General page with one button, a Notifications page
// with buttons, a check box and a list, and OK below the pages.
struct TPagedDialog {
    TForm* Form = nullptr;
    TPageControl* Pages = nullptr;
    TTabSheet* General = nullptr;
    TTabSheet* Notifications = nullptr;
    TButton* Remove = nullptr;
    TCheckBox* Flagged = nullptr;
    TButton* Change = nullptr;
    TListBox* List = nullptr;
    TButton* Ok = nullptr;

    template <class T>
    T* Add(TWinControl* Parent, const char* Name, int Top) {
        auto* c = rtl::Create<T>(Form);
        c->SetName(Name);
        c->SetParent(Parent);
        c->SetBounds(8, Top, 120, 24);
        return c;
    }

    explicit TPagedDialog(TForm* Made) : Form(Made) {
        Form->SetCaption("Paged Options");
        Form->SetBorderStyle(bsDialog);
        Form->SetClientSize(360, 320);
        Pages = rtl::Create<TPageControl>(Form);
        Pages->SetName("Pages");
        Pages->SetParent(Form);
        Pages->SetBounds(8, 8, 340, 260);
        General = rtl::Create<TTabSheet>(Form);
        General->SetCaption("General");
        General->SetPageControl(Pages);
        Add<TButton>(General, "Dates", 8)->SetCaption("&Dates...");
        Notifications = rtl::Create<TTabSheet>(Form);
        Notifications->SetCaption("Notifications");
        Notifications->SetPageControl(Pages);
        Remove = Add<TButton>(Notifications, "Remove", 8);
        Remove->SetCaption("Remove");
        Flagged = Add<TCheckBox>(Notifications, "Flagged", 40);
        Flagged->SetCaption("Flagged");
        Change = Add<TButton>(Notifications, "Change", 72);
        Change->SetCaption("Change");
        List = Add<TListBox>(Notifications, "List", 104);
        List->SetHeight(100);
        for (const char* item : {"Abnormal lab", "Consult", "Flagged order"}) List->Items()->Add(item);
        List->SetItemIndex(2);
        Ok = Add<TButton>(Form, "Ok", 280);
        Ok->SetCaption("OK");
        Ok->SetModalResult(mrOk);
    }
};

}  // namespace

TEST(PageFocus, TabTakesTheKeyboardThroughAPagesControlsAndShiftTabBack) {
    struct Case {
        const char* Name;
        std::unique_ptr<TForm> (*Make)();
    };
    // a dialog made without Create still counts as being made while it shows; its keyboard
    // must follow Tab all the same
    const Case cases[] = {
        {"made through Create", [] { return rtl::CreateUnique<TForm>(nullptr); }},
        {"made without Create", [] { return std::make_unique<TForm>(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TForm> made = c.Make();
        TPagedDialog d(made.get());
        std::vector<std::string> forward, back;
        TModalHandlerScope scope([&](TCustomForm& f) {
            EXPECT_TRUE(test::WaitFor([&] { return HasKeyboard(&f); }));
            EXPECT_TRUE(test::WaitFor([&] { return test::KeyboardFocusControl() == d.Pages; }))
                << "the keys go to " << NameOf(test::KeyboardFocusControl());
            test::PressKeyInWindow(&f, VK_TAB, ssCtrl, "");
            EXPECT_EQ(d.Pages->ActivePage(), d.Notifications);
            for (TWinControl* expected : {static_cast<TWinControl*>(d.Remove), static_cast<TWinControl*>(d.Flagged),
                                          static_cast<TWinControl*>(d.Change), static_cast<TWinControl*>(d.List)}) {
                test::PressKeyInWindow(&f, VK_TAB, 0, "\t");
                test::WaitFor([&] { return test::KeyboardFocusControl() == expected; });
                forward.push_back(NameOf(test::KeyboardFocusControl()));
                if (expected == d.Flagged) {
                    // Space reaches the check box the focus is on
                    test::PressKeyInWindow(&f, VK_SPACE, 0, " ");
                    EXPECT_TRUE(test::WaitFor([&] { return d.Flagged->Checked(); }));
                }
            }
            // Home goes to the list, not to the tabs: the page stays and the first row is chosen
            test::PressKeyInWindow(&f, VK_HOME, 0, "");
            EXPECT_EQ(d.Pages->ActivePage(), d.Notifications);
            EXPECT_TRUE(test::WaitFor([&] { return d.List->ItemIndex() == 0; }));
            for (TWinControl* expected : {static_cast<TWinControl*>(d.Change), static_cast<TWinControl*>(d.Flagged),
                                          static_cast<TWinControl*>(d.Remove), static_cast<TWinControl*>(d.Pages)}) {
                test::PressKeyInWindow(&f, VK_TAB, ssShift, "");
                test::WaitFor([&] { return test::KeyboardFocusControl() == expected; });
                back.push_back(NameOf(test::KeyboardFocusControl()));
            }
            EXPECT_EQ(f.ActiveControl(), d.Pages);
            return mrOk;
        });
        EXPECT_EQ(d.Form->ShowModal(), mrOk);
        EXPECT_EQ(forward, (std::vector<std::string>{"Remove", "Flagged", "Change", "List"}));
        EXPECT_EQ(back, (std::vector<std::string>{"Change", "Flagged", "Remove", "Pages"}));
    }
}
