// Where the keyboard focus goes for a click from the window system: to a control that takes it,
// and nowhere for a click on a form's bare area (a panel, a label, the form or a form placed in
// it), as on the platform, where typing goes on into the control that had the focus.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

namespace {

// A form with two edits, a panel holding a label, and a borderless form placed in a second panel
// as the chart places its pages.
struct TClickFocusForm {
    std::unique_ptr<TForm> Form = rtl::CreateUnique<TForm>(nullptr);
    TEdit* First = nullptr;
    TEdit* Second = nullptr;
    TPanel* Panel = nullptr;
    TLabel* Label = nullptr;
    TForm* Page = nullptr;
    TEdit* PageEdit = nullptr;
    TClickFocusForm() {
        Form->SetClientSize(400, 400);
        First = Add<TEdit>(Form.get(), 10, 10, 100, 24);
        First->SetName("First");
        Second = Add<TEdit>(Form.get(), 150, 10, 100, 24);
        Second->SetName("Second");
        Panel = Add<TPanel>(Form.get(), 10, 60, 200, 100);
        Label = Add<TLabel>(Panel, 10, 10, 80, 20);
        Label->SetCaption("Patients");
        auto* holder = Add<TPanel>(Form.get(), 10, 200, 300, 150);
        Page = rtl::Create<TForm>(Form.get());
        Page->SetBorderStyle(bsNone);
        Page->SetParent(holder);
        Page->SetBounds(0, 0, 300, 150);
        PageEdit = Add<TEdit>(Page, 10, 100, 100, 24);
        PageEdit->SetName("PageEdit");
        Page->Show();
        Form->Show();
        First->SetFocus();
    }
    template <class T>
    T* Add(TWinControl* Parent, int X, int Y, int W, int H) {
        T* control = rtl::Create<T>(Form.get());
        control->SetParent(Parent);
        control->SetBounds(X, Y, W, H);
        return control;
    }
    // The name of the control with the keyboard focus, or "none".
    static std::string Focused() {
        TWinControl* control = test::KeyboardFocusControl();
        return control ? (control->Name().empty() ? "unnamed" : control->Name()) : "none";
    }
};

}  // namespace

TEST(ClickFocus, AClickOnABareAreaLeavesTheFocusAndOneOnAControlTakesIt) {
    TClickFocusForm f;
    ASSERT_TRUE(test::WaitFor([&] { return f.Focused() == "First"; }));
    struct Case {
        const char* Where;
        int X, Y;
    };
    const Case bare[] = {
        {"the panel", 150, 140},
        {"the label", 30, 80},
        {"the form", 350, 100},
        {"the form placed in it", 200, 230},
    };
    for (const auto& c : bare) {
        test::WindowSystemClick(f.Form.get(), c.X, c.Y);
        EXPECT_EQ(f.Focused(), "First") << c.Where;
        EXPECT_EQ(f.Form->ActiveControl(), f.First) << c.Where;
    }
    test::WindowSystemClick(f.Form.get(), 160, 20);
    EXPECT_EQ(f.Focused(), "Second") << "a click on the other edit";
    test::WindowSystemClick(f.Form.get(), 30, 312);
    EXPECT_EQ(f.Focused(), "PageEdit") << "a click on the placed form's edit";
    test::WindowSystemClick(f.Form.get(), 200, 230);
    EXPECT_EQ(f.Focused(), "PageEdit") << "its bare area leaves it there";
}
