// Dialogs that keep their controls in proportion when resized.
#include "foundation/fAutoSz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/QBFn.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

using namespace zelt;

namespace {

// The form owns the new control even when a panel is its parent. Sizes() lists what the form owns,
// so controls inside panels are recorded and re-placed as well.
template <typename T>
T* Place(ui::TForm* Form, ui::TWinControl* Parent, int L, int T_, int W, int H) {
    auto* c = rtl::Create<T>(Form);
    c->SetBounds(L, T_, W, H);
    c->SetParent(Parent);
    return c;
}

// 400 x 200, with one control reaching past the designed client area.
class TfrmProportional : public TfrmAutoSz {
public:
    ui::TEdit* edtBox;      // 40,20 100x20
    ui::TLabel* lblSized;   // sizes itself
    ui::TLabel* lblFixed;   // does not
    ui::TButton* btnWide;   // 300,150 120x30: past the designed width of 400
    // At 200,20 and 100x100. The bounds of btnInside, 10,10 50x20, are relative to this panel.
    ui::TPanel* pnlBox;
    ui::TButton* btnInside;

    explicit TfrmProportional(rtl::TComponent* AOwner, bool Disabled = false) : TfrmAutoSz(AOwner) {
        // Set in the constructor, so the flag is already in place when loading would grow the form
        // and record the sizes.
        FAutoSizeDisabled = Disabled;
        SetClientSize(400, 200);
        edtBox = Place<ui::TEdit>(this, this, 40, 20, 100, 20);
        lblSized = Place<ui::TLabel>(this, this, 10, 60, 50, 13);
        lblSized->SetCaption("Sized");
        // From here the caption decides the size and the 50x13 above no longer counts; tests read
        // the real width and height back.
        lblSized->SetAutoSize(true);
        lblFixed = rtl::Create<ui::TLabel>(this);
        // Built without Place because self-sizing has to be off before the bounds are set, or the
        // label could replace 60x13 with the size of its text.
        lblFixed->SetAutoSize(false);
        lblFixed->SetBounds(10, 90, 60, 13);
        lblFixed->SetParent(this);
        btnWide = Place<ui::TButton>(this, this, 300, 150, 120, 30);
        pnlBox = Place<ui::TPanel>(this, this, 200, 20, 100, 100);
        btnInside = Place<ui::TButton>(this, pnlBox, 10, 10, 50, 20);
    }
};

}  // namespace

TEST(AutoSz, LoadingGrowsTheClientAreaToHoldEveryControl) {
    auto form = rtl::CreateUnique<TfrmProportional>(nullptr);
    EXPECT_EQ(form->ClientWidth(), 420);  // 300 + 120
    EXPECT_EQ(form->ClientHeight(), 200);
    EXPECT_EQ(form->Sizes().size(), 6u);  // every control the form owns
    // The records follow the order of creation, which makes index 0 the edit box.
    EXPECT_EQ(form->Sizes()[0]->FControl, form->edtBox);
    // The fractions are taken from the grown width of 420, not the designed 400, so placing at 420
    // gives back the original bounds.
    EXPECT_DOUBLE_EQ(static_cast<double>(form->Sizes()[0]->CLeft), 40.0 / 420);
    EXPECT_DOUBLE_EQ(static_cast<double>(form->Sizes()[0]->CHeight), 20.0 / 200);
}

TEST(AutoSz, ResizingKeepsEveryControlInProportion) {
    // btnInside scales by the form's ratio although its position is relative to the panel: at 630
    // x 300 the factor is 1.5 and 10,10 becomes 15,15. At a quarter of the size, 150 gives 37.5,
    // which goes to 38, while a width of 50 gives 12.5, which goes to 12.
    struct Case {
        int W, H;
        ui::TRect Edit, Wide, Inside;
    };
    const Case cases[] = {
        {840, 400, ui::Bounds(80, 40, 200, 40), ui::Bounds(600, 300, 240, 60), ui::Bounds(20, 20, 100, 40)},
        {630, 300, ui::Bounds(60, 30, 150, 30), ui::Bounds(450, 225, 180, 45), ui::Bounds(15, 15, 75, 30)},
        {210, 100, ui::Bounds(20, 10, 50, 10), ui::Bounds(150, 75, 60, 15), ui::Bounds(5, 5, 25, 10)},
        // halves go to the even number: 40 * 105 / 420 = 10, 10 * 105 / 420 = 2.5 -> 2, 20 * 50 / 200 = 5
        {105, 50, ui::Bounds(10, 5, 25, 5), ui::Bounds(75, 38, 30, 8), ui::Bounds(2, 2, 12, 5)},
        {420, 200, ui::Bounds(40, 20, 100, 20), ui::Bounds(300, 150, 120, 30), ui::Bounds(10, 10, 50, 20)},
    };
    auto form = rtl::CreateUnique<TfrmProportional>(nullptr);
    // One form passes through all the sizes. Returning to 420 x 200 restores the exact bounds
    // because they come from the recorded fractions; scaling the rounded 2 up from 105 would give
    // 8, not 10.
    for (const auto& c : cases) {
        form->SetClientSize(c.W, c.H);
        EXPECT_EQ(form->edtBox->BoundsRect(), c.Edit) << c.W << "x" << c.H;
        EXPECT_EQ(form->btnWide->BoundsRect(), c.Wide) << c.W << "x" << c.H;
        EXPECT_EQ(form->btnInside->BoundsRect(), c.Inside) << c.W << "x" << c.H;
    }
}

// A control that resizes the form as it is re-placed (as a tab control fitting its tabs does):
// the form is not re-placed inside its own re-placement, but once more for the size it ends at;
// a control that never stops doing so cannot hold the form in a loop.
TEST(AutoSz, AResizeCausedByTheRePlacingIsFollowedOnceItEnds) {
    auto form = rtl::CreateUnique<TfrmProportional>(nullptr);
    int depth = 0, deepest = 0, bumps = 1;
    // The form's own handler is wrapped, not replaced, so the re-placing still runs while the
    // nesting depth is measured.
    const auto resize = form->OnResize;
    form->OnResize = [&](rtl::TObject* Sender) {
        ++depth;
        deepest = std::max(deepest, depth);
        resize(Sender);
        --depth;
    };
    // The panel was created after the edit box and before btnInside, so this resize arrives with
    // some controls already placed for 630 and others still waiting.
    form->pnlBox->OnResize = [&](rtl::TObject*) {
        if (bumps-- > 0) form->SetClientWidth(840);
    };
    form->SetClientSize(630, 300);
    EXPECT_EQ(form->ClientWidth(), 840);
    // 40 * 840 / 420 = 80 across, and 20 * 300 / 200 = 30 down, since only the width was changed
    // from inside.
    EXPECT_EQ(form->edtBox->BoundsRect(), ui::Bounds(80, 30, 200, 30)) << "placed for the size the form ended at";
    EXPECT_EQ(form->btnInside->BoundsRect(), ui::Bounds(20, 15, 100, 30)) << "the controls after the panel too";
    EXPECT_EQ(deepest, 2) << "the resize from inside was taken, not re-placed inside";

    bumps = 1000;  // every re-placement resizes the form again
    int width = 420;
    form->pnlBox->OnResize = [&](rtl::TObject*) {
        // The width grows by 2 at each call, because setting an unchanged width would not count as
        // a new resize.
        if (bumps-- > 0) form->SetClientWidth(width += 2);
    };
    form->SetClientSize(420, 200);
    // More than 900 left of 1000 means fewer than 100 rounds ran before the form gave up
    // following.
    EXPECT_GT(bumps, 900) << "a few rounds, then the form stays as it is";
}

TEST(AutoSz, LabelsThatSizeThemselvesOnlyMove) {
    auto form = rtl::CreateUnique<TfrmProportional>(nullptr);
    // Measured before the resize, since the size depends on the font and the caption.
    const int sizedWidth = form->lblSized->Width(), sizedHeight = form->lblSized->Height();
    form->SetClientSize(840, 400);
    EXPECT_EQ(form->lblSized->BoundsRect(), ui::Bounds(20, 120, sizedWidth, sizedHeight));
    EXPECT_EQ(form->lblFixed->BoundsRect(), ui::Bounds(20, 180, 120, 26));
}

TEST(AutoSz, SwitchedOffItNeitherGrowsNorRePlaces) {
    auto form = rtl::CreateUnique<TfrmProportional>(nullptr, true);
    // The wide button still reaches 420, so a width of 400 shows that the growth was skipped.
    EXPECT_EQ(form->ClientWidth(), 400);
    EXPECT_TRUE(form->Sizes().empty());
    form->SetClientSize(800, 400);
    EXPECT_EQ(form->edtBox->BoundsRect(), ui::Bounds(40, 20, 100, 20));
}

TEST(AutoSz, AControlFreedWhileTheFormLivesIsLeftOut) {
    auto form = rtl::CreateUnique<TfrmProportional>(nullptr);
    ui::FreeComponent(form->btnWide);
    form->btnWide = nullptr;
    // Freeing the button must also remove its record, or the next resize would go through a
    // pointer to a destroyed control.
    EXPECT_EQ(form->Sizes().size(), 5u);
    form->SetClientSize(840, 400);
    EXPECT_EQ(form->edtBox->BoundsRect(), ui::Bounds(80, 40, 200, 40));
}

TEST(AutoSz, RescaledToTheUsersFontItsControlsFollowTheNewClientArea) {
    ui::TForm* main = ui::Application->CreateForm<ui::TForm>();
    main->Font()->SetName("MS Sans Serif");
    // ResizeFormToFont takes its target from this form's font, so the size must be set before the
    // call below.
    main->Font()->SetSize(12);
    auto form = rtl::CreateUnique<TfrmProportional>(nullptr);
    ResizeFormToFont(form.get());
    // The new size depends on the font's measurements, so the expected bounds are computed from
    // whatever client area results. nearbyint rounds halves to even in the default mode, like the
    // placing itself.
    const long double w = form->ClientWidth(), h = form->ClientHeight();
    // Without real growth the checks below would pass on the untouched layout.
    EXPECT_GT(w, 420);
    EXPECT_EQ(form->edtBox->Left(), static_cast<int>(std::nearbyint(w * 40 / 420)));
    EXPECT_EQ(form->edtBox->Width(), static_cast<int>(std::nearbyint(w * 100 / 420)));
    EXPECT_EQ(form->btnWide->Top(), static_cast<int>(std::nearbyint(h * 150 / 200)));
    EXPECT_EQ(form->edtBox->Font()->Size(), 12);
    // CreateForm returned a plain pointer, so this form is freed by hand, while the other one goes
    // with its unique pointer.
    ui::FreeComponent(main);
}
