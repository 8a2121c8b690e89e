// The control model: alignment order and slots, margins, padding, constraints, anchors, align
// nesting, visibility, fonts and colours from the parent, owners versus parents, tab order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/QtBridge.h"

#include <QPointer>
#include <QWidget>

using namespace ui;

namespace {

// A bare container to lay children out in; not on a form, so no window is made.
struct Box {
    // Owns the children made by Add as well as being their parent, so they go with it at the end
    // of the test.
    std::unique_ptr<TWinControl> Parent = rtl::CreateUnique<TWinControl>(nullptr);
    Box(int W, int H) { Parent->SetBounds(0, 0, W, H); }
    // The bounds are set before the parent and the alignment, because the Top a control brings
    // along decides its place among those with the same alignment. SetAlign comes last and lays
    // the parent out.
    TWinControl* Add(TAlign Align, int W, int H, int L = 0, int T = 0) {
        auto* c = rtl::Create<TWinControl>(Parent.get());
        c->SetBounds(L, T, W, H);
        c->SetParent(Parent.get());
        c->SetAlign(Align);
        return c;
    }
};

TRect B(const TControl* C) { return C->BoundsRect(); }

}  // namespace

TEST(Align, PlacesTopBottomLeftRightThenClient) {
    Box box(400, 300);
    // The controls are made in the reverse of the order in which they get their slots, so the
    // result must come from the kind of alignment and not from the order of creation.
    auto* client = box.Add(alClient, 10, 10);
    auto* right = box.Add(alRight, 60, 10);
    auto* left = box.Add(alLeft, 50, 10);
    // A Top of 500 is far below the box and serves to rank this control as the lowest; it ends at
    // 300 - 25 = 275.
    auto* bottom1 = box.Add(alBottom, 10, 25, 0, 500);
    auto* bottom2 = box.Add(alBottom, 10, 15, 0, 0);
    auto* top1 = box.Add(alTop, 10, 30, 0, 0);
    auto* top2 = box.Add(alTop, 10, 20, 0, 100);

    EXPECT_EQ(B(top1), Bounds(0, 0, 400, 30));
    EXPECT_EQ(B(top2), Bounds(0, 30, 400, 20));
    // alBottom goes from the bottom up, the lowest first
    EXPECT_EQ(B(bottom1), Bounds(0, 275, 400, 25));
    EXPECT_EQ(B(bottom2), Bounds(0, 260, 400, 15));
    // The tops take 30 + 20 and the bottoms 25 + 15, which leaves a height of 300 - 90 = 210 from
    // 50 down. The client then gets the width 400 - 50 - 60 = 290.
    EXPECT_EQ(B(left), Bounds(0, 50, 50, 210));
    EXPECT_EQ(B(right), Bounds(340, 50, 60, 210));
    EXPECT_EQ(B(client), Bounds(50, 50, 290, 210));

    // Growing the parent lays the children out again: the lowest bottom goes to 400 - 25 = 375,
    // and the middle becomes 310 high and 500 - 110 = 390 wide.
    box.Parent->SetBounds(0, 0, 500, 400);
    EXPECT_EQ(B(bottom1), Bounds(0, 375, 500, 25));
    EXPECT_EQ(B(right), Bounds(440, 50, 60, 310));
    EXPECT_EQ(B(client), Bounds(50, 50, 390, 310));
}

TEST(Align, NewControlAtTheTopGoesAboveTheOthers) {
    // As on the platform: a control aligned to the top at Top 0 comes first; one meant to come
    // last is given a Top below the others.
    Box box(200, 100);
    auto* first = box.Add(alTop, 10, 30);
    auto* above = box.Add(alTop, 10, 20);
    // The 1000 counts as a rank and not as a place: the control ends right below the other two, at
    // 20 + 30 = 50.
    auto* below = box.Add(alTop, 10, 10, 0, 1000);
    EXPECT_EQ(above->Top(), 0);
    EXPECT_EQ(first->Top(), 20);
    EXPECT_EQ(below->Top(), 50);
}

TEST(Align, ControlMovedAboveAnotherTakesTheFirstSlot) {
    Box box(200, 100);
    auto* first = box.Add(alTop, 10, 30);
    auto* second = box.Add(alTop, 10, 20, 0, 50);
    ASSERT_EQ(second->Top(), 30);
    second->SetTop(0);  // ties with first: the control that moved wins
    EXPECT_EQ(second->Top(), 0);
    EXPECT_EQ(first->Top(), 20);
    // second covers 0 to 20 here, so a Top of 25 ranks first after it, and the layout then pulls
    // first back up to 20.
    first->SetTop(25);  // below second's top: stays second
    EXPECT_EQ(first->Top(), 20);
}

TEST(Align, HiddenControlGivesUpItsSlotAndTakesItBack) {
    Box box(200, 100);
    auto* first = box.Add(alTop, 10, 30);
    auto* second = box.Add(alTop, 10, 20, 0, 100);
    ASSERT_EQ(second->Top(), 30);
    first->Hide();
    EXPECT_EQ(second->Top(), 0);
    // second sits at 0 by now, where first was. Showing first has to push it down to 30 again and
    // not queue first below it.
    first->Show();
    EXPECT_EQ(first->Top(), 0);
    EXPECT_EQ(second->Top(), 30);
}

TEST(Align, MarginsShrinkTheSlotAndPaddingTheArea) {
    Box box(400, 300);
    // The four numbers are left, top, right and bottom, here and for the margins below.
    box.Parent->Padding()->SetBounds(5, 6, 7, 8);
    auto* top = box.Add(alTop, 10, 30);
    top->SetAlignWithMargins(true);  // default margins are 3
    auto* next = box.Add(alTop, 10, 20, 0, 1000);
    auto* client = box.Add(alClient, 10, 10);
    client->Margins()->SetBounds(1, 2, 3, 4);
    client->SetAlignWithMargins(true);

    // The padding and the margins add up: left 5 + 3 = 8, top 6 + 3 = 9, width 382. The height
    // stays 30, as the margins take from the slot and not from a top control's own height.
    EXPECT_EQ(B(top), Bounds(8, 9, 400 - 5 - 7 - 6, 30));
    // The slot above used 3 + 30 + 3 = 36, so this one starts at 42. Its own margins are not
    // switched on, so it fills the padded width of 388.
    EXPECT_EQ(B(next), Bounds(5, 6 + 3 + 30 + 3, 400 - 12, 20));
    int clientTop = 6 + 36 + 20;
    // The top slots end at 62. With its margins of 1, 2, 3 and 4 the client lands at 6, 64 with a
    // size of 384 by 224.
    EXPECT_EQ(B(client), Bounds(5 + 1, clientTop + 2, 400 - 12 - 4, 300 - 8 - clientTop - 6));
}

TEST(Align, ConstraintsClipTheSizeAnAlignmentAsksFor) {
    Box box(400, 300);
    auto* top = box.Add(alTop, 10, 10);
    top->Constraints()->SetMinHeight(40);
    top->Constraints()->SetMaxWidth(150);
    auto* client = box.Add(alClient, 10, 10);
    // The alignment asks for 400 by 10; the maximum cuts the width to 150 and the minimum raises
    // the height to 40.
    EXPECT_EQ(B(top), Bounds(0, 0, 150, 40));
    // the next slot starts below the constrained height
    EXPECT_EQ(client->Top(), 40);
    top->SetHeight(5);
    EXPECT_EQ(top->Height(), 40);
}

TEST(Align, NestedDisableAlignLaysOutOnceAtTheEnd) {
    Box box(400, 300);
    // The calls are counted: after two of them the first EnableAlign still leaves the control at
    // its own width of 10, and the second one lays it out to 400.
    box.Parent->DisableAlign();
    box.Parent->DisableAlign();
    auto* top = box.Add(alTop, 10, 30);
    EXPECT_EQ(top->Width(), 10);
    box.Parent->EnableAlign();
    EXPECT_EQ(top->Width(), 10);
    box.Parent->EnableAlign();
    EXPECT_EQ(top->Width(), 400);
}

TEST(Align, CustomAlignmentAsksTheParent) {
    Box box(400, 300);
    // The handler gets the bounds by reference and changes them in place. R is the area to place
    // the control in, so with R.Right at 400 the left edge becomes 360. It has to be set before
    // the control is added, because SetAlign in Add is what asks for it.
    box.Parent->OnAlignPosition = [](TWinControl*, TControl*, int& L, int& T, int& W, int& H, TRect& R) {
        L = R.Right - 40; T = 10; W = 40; H = 40;
    };
    auto* custom = box.Add(alCustom, 10, 10);
    EXPECT_EQ(B(custom), Bounds(360, 10, 40, 40));
}

TEST(Align, ChildrenAreLaidOutBeforeOnResizeFires) {
    Box box(400, 300);
    auto* panel = box.Add(alClient, 10, 10);
    // The owner is the box but the parent is the panel, so the inner control follows the panel's
    // size.
    auto* inner = rtl::Create<TWinControl>(box.Parent.get());
    inner->SetParent(panel);
    inner->SetAlign(alClient);
    std::vector<int> seen;
    int resizes = 0;
    // Attached after the first layout, so that one is not counted. Reading the inner width inside
    // the handler shows the order: it must be the new 300 already and not the old 400.
    panel->OnResize = [&](TObject*) { ++resizes; seen.push_back(inner->Width()); };
    box.Parent->SetBounds(0, 0, 300, 300);
    box.Parent->SetBounds(0, 0, 300, 300);  // the same size: nothing moves
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(seen, std::vector<int>{300});
}

struct AnchorCase {
    // The anchors to set, the bounds wanted once the parent has grown from 400 by 300 to 500 by
    // 360, and the words that name the case in a failure.
    TAnchors Anchors;
    TRect Want;
    const char* Name;
};

TEST(Anchors, KeepDistancesToTheAnchoredEdges) {
    // The parent gains 100 in width and 60 in height. A control anchored at both edges of an axis
    // stretches by that much, and one at the far edge alone moves by it. With no anchors the
    // centre keeps its share: 60 of 400 becomes 75 of 500 and 45 of 300 becomes 54 of 360, which
    // puts the corner at 25, 29.
    const AnchorCase cases[] = {
        {akLeft | akTop, Bounds(10, 20, 100, 50), "left top"},
        {akLeft | akTop | akRight, Bounds(10, 20, 200, 50), "left right stretches"},
        {akTop | akRight, Bounds(110, 20, 100, 50), "right moves"},
        {akLeft | akBottom, Bounds(10, 80, 100, 50), "bottom moves"},
        {akLeft | akTop | akRight | akBottom, Bounds(10, 20, 200, 110), "all four stretch"},
        {0, Bounds(25, 29, 100, 50), "none keeps the centre's share"},
    };
    for (const auto& c : cases) {
        Box box(400, 300);
        auto* child = box.Add(alNone, 100, 50, 10, 20);
        child->SetAnchors(c.Anchors);
        box.Parent->SetBounds(0, 0, 500, 360);
        EXPECT_EQ(B(child), c.Want) << c.Name;
        // Going back must give the first bounds to the pixel, so rounding on the way out may not
        // leave a trace.
        box.Parent->SetBounds(0, 0, 400, 300);
        EXPECT_EQ(B(child), Bounds(10, 20, 100, 50)) << c.Name << " back to the first size";
    }
}

TEST(Anchors, MovingTheControlByCodeTakesNewDistances) {
    Box box(400, 300);
    auto* child = box.Add(alNone, 100, 50, 10, 20);
    child->SetAnchors(akTop | akRight);
    child->SetLeft(200);  // now 100 from the right edge
    // The control keeps the 100 pixels to the right edge, so its left becomes 450 - 100 - 100 =
    // 250.
    box.Parent->SetWidth(450);
    EXPECT_EQ(child->Left(), 250);
}

TEST(ParentFontAndColor, FollowTheParentUntilSetThemselves) {
    Box box(100, 100);
    auto* child = box.Add(alNone, 10, 10);
    // Owned by the box but placed in child, so a change at the top has to pass through child to
    // reach it.
    auto* grandchild = rtl::Create<TWinControl>(box.Parent.get());
    grandchild->SetParent(child);
    box.Parent->Font()->SetSize(12);
    box.Parent->SetColor(clCream);
    EXPECT_EQ(child->Font()->Size(), 12);
    EXPECT_EQ(grandchild->Font()->Size(), 12);
    EXPECT_EQ(child->Color(), clCream);
    EXPECT_TRUE(child->ParentFont());

    child->Font()->SetStyle(fsBold);  // its own font now
    EXPECT_FALSE(child->ParentFont());
    // The chain is cut at child: the grandchild still follows its own parent, so it keeps 12
    // points and has become bold with it.
    box.Parent->Font()->SetSize(14);
    EXPECT_EQ(child->Font()->Size(), 12);
    EXPECT_EQ(grandchild->Font()->Size(), 12);
    EXPECT_EQ(grandchild->Font()->Style(), fsBold);

    // Following again takes the parent's whole font, so the bold style set above is lost along
    // with the size.
    child->SetParentFont(true);
    EXPECT_EQ(child->Font()->Size(), 14);
    EXPECT_EQ(child->Font()->Style(), 0u);
}

TEST(Fonts, HeightKeepsTheNegativeCharacterHeight) {
    struct Case { int Size; int Height; };
    // The height is the size times 96 over 72, rounded and made negative: 8 points give 10.67, so
    // -11, and 10 give 13.33, so -13. The way back rounds as well, 11 times 72 over 96 being 8.25,
    // and must return the same size.
    const Case cases[] = {{8, -11}, {10, -13}, {12, -16}, {14, -19}, {9, -12}};
    for (const auto& c : cases) {
        TFont font;
        font.SetSize(c.Size);
        EXPECT_EQ(font.Height(), c.Height) << c.Size << " pt";
        font.SetHeight(c.Height);
        EXPECT_EQ(font.Size(), c.Size) << c.Height << " px";
    }
    TFont font;
    EXPECT_EQ(font.Name(), "Tahoma");
    EXPECT_EQ(font.Height(), -11);
    // The resolution is set before the size, which is then converted with it: 8 times 120 over 72
    // is 13.33, so -13.
    font.SetPixelsPerInch(120);
    font.SetSize(8);
    EXPECT_EQ(font.Height(), -13);
}

TEST(Fonts, OldFaceNamesMapToMetricCompatibleFaces) {
    struct Case { const char* Name; const char* Family; };
    // The lower-case row shows that a name is found without its capitals, and the last row that a
    // family can come back as itself.
    const Case cases[] = {
        {"MS Sans Serif", "Liberation Sans"}, {"Tahoma", "Liberation Sans"}, {"Arial", "Liberation Sans"},
        {"segoe ui", "Liberation Sans"}, {"Courier New", "Liberation Mono"},
        {"Times New Roman", "Liberation Serif"}, {"DejaVu Sans", "DejaVu Sans"},
    };
    for (const auto& c : cases) EXPECT_EQ(MappedFontFamily(c.Name), c.Family) << c.Name;
}

TEST(Ownership, ParentAndOwnerAreSeparate) {
    auto owner = rtl::CreateUnique<TWinControl>(nullptr);
    owner->SetBounds(0, 0, 100, 100);
    auto* panel = rtl::Create<TWinControl>(owner.get());
    panel->SetParent(owner.get());
    auto* child = rtl::Create<TWinControl>(owner.get());
    child->SetParent(panel);
    child->SetName("child");
    // Frees the parent and not the owner. The child is left without a parent; it does not move up
    // into the owner, whose control count drops to 0.
    FreeComponent(panel);
    // the child belongs to the owner: it outlives its parent, without one
    EXPECT_EQ(owner->FindComponent("child"), child);
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_EQ(owner->ControlCount(), 0);
}

TEST(Ownership, AControlCannotSitInsideItself) {
    Box box(100, 100);
    auto* outer = box.Add(alNone, 10, 10);
    auto* inner = rtl::Create<TWinControl>(box.Parent.get());
    inner->SetParent(outer);
    // Either call would close a circle of parents. Both must throw before anything is changed, so
    // outer is still in the box afterwards.
    EXPECT_THROW(outer->SetParent(inner), rtl::EInvalidOperation);
    EXPECT_THROW(outer->SetParent(outer), rtl::EInvalidOperation);
    EXPECT_EQ(outer->Parent(), box.Parent.get());
}

TEST(Controls, GraphicControlsComeBeforeWindowedOnesInControls) {
    Box box(100, 100);
    auto* windowed = box.Add(alNone, 10, 10);
    auto* graphic = rtl::Create<TGraphicControl>(box.Parent.get());
    graphic->SetParent(box.Parent.get());
    ASSERT_EQ(box.Parent->ControlCount(), 2);
    // The graphic control was added second and still comes first. With two controls, index 2 is
    // the first one outside.
    EXPECT_EQ(box.Parent->Controls(0), graphic);
    EXPECT_EQ(box.Parent->Controls(1), windowed);
    EXPECT_THROW(box.Parent->Controls(2), rtl::EListError);
}

TEST(Controls, TextPropertiesAreReadableByName) {
    auto c = rtl::CreateUnique<TWinControl>(nullptr);
    c->SetName("pnlTop");
    c->SetCaption("&Orders");
    c->SetHint("Orders of the patient|Shows the orders");
    std::string value;
    struct Case { const char* Prop; bool Found; const char* Want; };
    // Property names are matched without regard to case. A name that is not readable here returns
    // false and leaves the value empty, and Text is one of those although it holds the same string
    // as Caption.
    const Case cases[] = {
        {"Caption", true, "&Orders"}, {"caption", true, "&Orders"}, {"Hint", true, "Orders of the patient|Shows the orders"},
        {"Name", true, "pnlTop"}, {"Text", false, ""}, {"Color", false, ""},
    };
    for (const auto& k : cases) {
        // Emptied for each case, or the text found for the row before would still be there when a
        // name is not found.
        value.clear();
        EXPECT_EQ(c->GetTextProperty(k.Prop, value), k.Found) << k.Prop;
        EXPECT_EQ(value, k.Want) << k.Prop;
    }
    EXPECT_TRUE(c->SetTextProperty("Caption", "Notes"));
    EXPECT_EQ(c->Caption(), "Notes");
    EXPECT_EQ(c->Text(), "Notes");  // one window text
}

TEST(TabOrder, NextControlSkipsThoseThatCannotTakeTheFocus) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    std::vector<TWinControl*> c;
    for (int i = 0; i < 4; ++i) {
        auto* w = rtl::Create<TWinControl>(form.get());
        w->SetParent(form.get());
        w->SetTabStop(true);
        c.push_back(w);
    }
    c[1]->SetTabStop(false);
    c[2]->SetEnabled(false);
    // Forward from 0 this passes 1, which is no tab stop, and 2, which is disabled. Backward from
    // 0 it wraps to the end and gives 3 as well.
    EXPECT_EQ(form->FindNextControl(c[0], true, true, false), c[3]);
    EXPECT_EQ(form->FindNextControl(c[3], true, true, false), c[0]);  // wraps round
    EXPECT_EQ(form->FindNextControl(c[0], false, true, false), c[3]);
    EXPECT_EQ(form->FindNextControl(c[0], true, false, false), c[1]);  // tab stops not asked
    // Moves the last control to the front and the others one place on, giving the order 3, 0, 1,
    // 2. A search that starts from null then begins with 3.
    c[3]->SetTabOrder(0);
    EXPECT_EQ(c[3]->TabOrder(), 0);
    EXPECT_EQ(c[0]->TabOrder(), 1);
    EXPECT_EQ(form->FindNextControl(nullptr, true, true, false), c[3]);
    // An order past the end is cut to the last place, 3 among four controls.
    c[0]->SetTabOrder(99);
    EXPECT_EQ(c[0]->TabOrder(), 3);
}

TEST(Focus, AControlOfAHiddenFormCannotTakeTheFocusButMayBeItsActiveControl) {
    // "if it can take the focus, focus it" on a form not yet shown must not raise
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* first = rtl::Create<TWinControl>(form.get());
    first->SetParent(form.get());
    first->SetTabStop(true);
    auto* inner = rtl::Create<TWinControl>(form.get());
    inner->SetParent(form.get());
    auto* second = rtl::Create<TWinControl>(form.get());
    second->SetParent(inner);
    second->SetTabStop(true);
    EXPECT_FALSE(second->CanFocus());
    EXPECT_THROW(second->SetFocus(), rtl::EInvalidOperation);
    // the tab order and the control the form will focus are known before it is shown
    EXPECT_EQ(form->FindNextControl(first, true, true, false), second);
    // Accepted while the form is hidden, where SetFocus throws; the choice is still in force after
    // Show.
    form->SetActiveControl(second);
    form->Show();
    EXPECT_TRUE(second->CanFocus());
    EXPECT_EQ(form->ActiveControl(), second);
    // second is visible itself, but a hidden parent is enough to keep the focus from it.
    inner->SetVisible(false);
    EXPECT_FALSE(second->CanFocus());
    inner->SetVisible(true);
    form->Hide();
    EXPECT_FALSE(second->CanFocus());
    EXPECT_FALSE(first->CanFocus());
}

TEST(MulDivTest, RoundsHalfAwayFromZero) {
    struct Case { int N, Num, Den, Want; };
    // Halves go away from zero: 3 times 1 over 2 is 1.5 and gives 2, and -1.5 gives -2. A zero
    // divisor gives -1 and no exception.
    const Case cases[] = {{8, 96, 72, 11}, {-8, 96, 72, -11}, {11, 72, 96, 8}, {3, 1, 2, 2},
                          {-3, 1, 2, -2}, {5, 3, 0, -1}, {7, -1, 1, -7}};
    for (const auto& c : cases) EXPECT_EQ(MulDiv(c.N, c.Num, c.Den), c.Want) << c.N << "*" << c.Num << "/" << c.Den;
}

// A freed control's widgets, its own and those made inside it, no longer lead back to it, while
// they wait for their deferred deletion; a neighbour's widget still leads to the neighbour.
TEST(Views, FreedControlLeavesNoViewBehind) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* box = rtl::Create<TScrollBox>(form.get());
    box->SetParent(form.get());
    auto* edit = rtl::Create<TWinControl>(form.get());
    edit->SetParent(form.get());
    QWidget* boxView = WidgetOf(box);
    QWidget* editView = WidgetOf(edit);
    ASSERT_NE(boxView, nullptr);
    std::vector<QWidget*> inner;
    // Gathers the widgets that lead to the scroll box without being its main one; they have to let
    // go of it too when it is freed.
    for (QWidget* w : boxView->findChildren<QWidget*>())
        if (ControlOfWidget(w) == box && w != boxView) inner.push_back(w);
    ASSERT_FALSE(inner.empty()) << "a scroll box shows its client area in a widget of its own";
    ASSERT_EQ(ControlOfWidget(boxView), box);
    ASSERT_EQ(ControlOfWidget(editView), edit);

    // A QPointer turns null when its widget is deleted, so the widgets can be asked about after
    // the control is gone without touching a dead one.
    const QPointer<QWidget> boxAlive(boxView);
    std::vector<QPointer<QWidget>> innerAlive(inner.begin(), inner.end());
    FreeComponent(box);
    ASSERT_FALSE(boxAlive.isNull()) << "the view goes later, with the events";
    // still inside the form's window, so they lead to the form at most
    EXPECT_EQ(ControlOfWidget(boxAlive.data()), form.get());
    for (auto& w : innerAlive)
        if (!w.isNull()) { EXPECT_EQ(ControlOfWidget(w.data()), form.get()); }
    EXPECT_EQ(ControlOfWidget(editView), edit);
}

// Graphic controls paint below the windowed ones of their parent, later ones above earlier ones,
// whichever order they were put in.
TEST(Views, GraphicControlsStackBelowTheWindowedOnes) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* first = rtl::Create<TGraphicControl>(form.get());
    first->SetParent(form.get());
    auto* edit = rtl::Create<TWinControl>(form.get());
    edit->SetParent(form.get());
    auto* panel = rtl::Create<TWinControl>(form.get());
    panel->SetParent(form.get());
    auto* second = rtl::Create<TGraphicControl>(form.get());
    second->SetParent(form.get());
    QWidget* parentView = WidgetOf(edit)->parentWidget();
    ASSERT_NE(parentView, nullptr);
    ASSERT_EQ(WidgetOf(first)->parentWidget(), parentView);
    ASSERT_EQ(WidgetOf(second)->parentWidget(), parentView);
    std::vector<QWidget*> order;  // bottom first
    // Qt keeps a widget's children in stacking order, the lowest first, so the order of this list
    // is the order of painting. Other children are left out.
    for (QObject* o : parentView->children())
        if (auto* w = qobject_cast<QWidget*>(o))
            if (w == WidgetOf(first) || w == WidgetOf(second) || w == WidgetOf(edit) || w == WidgetOf(panel))
                order.push_back(w);
    EXPECT_EQ(order, (std::vector<QWidget*>{WidgetOf(first), WidgetOf(second), WidgetOf(edit), WidgetOf(panel)}));
}

// A scroll box that makes its children's widgets in sight only: those near the client area have
// theirs, the others get them when scrolled near or focused, in their places among the others;
// every child is a whole control meanwhile, and turning it off gives every child its widget.
TEST(Views, AScrollBoxMakesWidgetsOnlyForTheChildrenInSightWhenAsked) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    form->SetClientSize(300, 200);
    auto* box = rtl::Create<TScrollBox>(form.get());
    box->SetParent(form.get());
    box->SetBounds(0, 0, 300, 104);   // a client area of 100 inside the border
    box->SetLazyChildViews(true);
    std::vector<TWinControl*> rows;
    std::vector<TGraphicControl*> marks;
    for (int i = 0; i < 40; ++i) {
        auto* mark = rtl::Create<TGraphicControl>(form.get());
        mark->SetParent(box);
        mark->SetBounds(0, i * 50, 20, 40);
        marks.push_back(mark);
        auto* row = rtl::Create<TWinControl>(form.get());
        row->SetParent(box);
        row->SetBounds(10, i * 50, 200, 40);
        row->SetTabStop(true);
        rows.push_back(row);
    }
    form->Show();
    const int height = box->ClientHeight();
    ASSERT_GT(height, 0);
    auto shown = [&](int i) { return rows[i]->View() != nullptr; };
    for (int i = 0; i < 40; ++i) {
        // Near means within two client heights from the top: with a height of 100, the rows at 0,
        // 50, 100 and 150 have widgets, and the one at 200 has none yet.
        const bool near = i * 50 < 2 * height;
        EXPECT_EQ(shown(i), near) << i;
        EXPECT_EQ(marks[i]->View() != nullptr, near) << i;
    }
    // The last row starts at 39 times 50 and is 40 high, so the range is 1990, although most rows
    // have no widget.
    EXPECT_EQ(box->VertScrollBar()->Range(), 39 * 50 + 40) << "the range counts every child";

    // Row 20 starts at 20 times 50 = 1000 and comes to the top of the view. Row 39, at 1950, is
    // still too far off to get its widget.
    box->VertScrollBar()->SetPosition(1000);
    EXPECT_TRUE(shown(20));
    EXPECT_TRUE(shown(0)) << "a made widget stays";
    EXPECT_FALSE(shown(39));
    // the late mark paints below the rows, the late row above the earlier ones
    QWidget* parent = rows[20]->View()->parentWidget();
    std::vector<QWidget*> order;
    for (QObject* o : parent->children())
        if (auto* w = qobject_cast<QWidget*>(o))
            if (w == marks[20]->View() || w == rows[0]->View() || w == rows[20]->View()) order.push_back(w);
    EXPECT_EQ(order, (std::vector<QWidget*>{marks[20]->View(), rows[0]->View(), rows[20]->View()}));

    rows[39]->SetFocus();
    ASSERT_NE(rows[39]->View(), nullptr) << "the focus makes the widget";
    EXPECT_EQ(form->ActiveControl(), rows[39]);
    EXPECT_EQ(form->FindNextControl(rows[38], true, true, false), rows[39]) << "the tab order holds them all";

    // Makes the missing widgets at once, without a scroll or a focus to ask for them.
    box->SetLazyChildViews(false);
    for (int i = 0; i < 40; ++i) {
        EXPECT_NE(rows[i]->View(), nullptr) << i;
        EXPECT_NE(marks[i]->View(), nullptr) << i;
    }
}
