/*
 * Turns key, focus and window events into accessible behaviour for the forms derived from the
 * class. DoCreate runs the start-up adjustments once, after asking the descendant which to drop,
 * and posts the caption correction to be handled later. Key events store their code in
 * Last508KeyCode, which all these forms share; when the focus then lands on a panel or group box,
 * the enter handler reads the code and moves the focus along. Notification drops pointers to
 * removed components from the stored button and from the list of new arrivals.
 */
#include "foundation/fBase508Form.h"

#include <algorithm>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "foundation/uHelpManager.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/InputHooks.h"

namespace zelt {

// UnfocusableControlEnter sets it back to 0 on use, so one recorded code moves the focus at most
// once.
ui::Word Last508KeyCode = 0;

namespace {

// The enter handler given to panels and group boxes that take no focus; its type tells it apart
// from a handler the form's own code set.
struct TUnfocusableEnter {
    TfrmBase508Form* Form;
    void operator()(rtl::TObject* Sender) const { Form->UnfocusableControlEnter(Sender); }
};

bool IsUnfocusableContainer(const ui::TWinControl* Control) {
    return dynamic_cast<const ui::TCustomPanel*>(Control) || dynamic_cast<const ui::TCustomGroupBox*>(Control);
}

// The button and every parent up to its form can be pressed.
bool EnabledUpToForm(const ui::TControl* Control) {
    // The walk starts at the control itself, so an enabled button on a disabled panel gives false.
    for (const ui::TControl* c = Control; c; c = c->Parent())
        if (!c->Enabled()) return false;
    return true;
}

struct TRegisterBaseForms {
    TRegisterBaseForms() { SpecifyFormIsNotADialog("TfrmBase508Form"); }
} RegisterBaseForms;

}  // namespace

TfrmBase508Form::TfrmBase508Form(rtl::TComponent* AOwner) : ui::TForm(AOwner) {
    amgrMain = rtl::Create<TQZ508AccessibilityManager>(this);
    amgrMain->SetName("amgrMain");
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    SetColor(ui::clBtnFace);
    // Lets the form's OnKeyDown see Ctrl+Enter and F1 before the focused control does.
    SetKeyPreview(true);
    OnKeyDown = [this](rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) {
        FormKeyDown(Sender, Key, Shift);
    };
    SetMessageHandler(UM_508, [this](ui::TMessage& Message) { Handle508Message(Message); });
}

TfrmBase508Form::~TfrmBase508Form() = default;

void TfrmBase508Form::UpdateAccessibilityActions(TAccessibilityActions& /*Actions*/) {}

void TfrmBase508Form::Loaded() {
    ui::TForm::Loaded();
    FLoadedCalled = true;
}

void TfrmBase508Form::DoCreate() {
    MakeAdjustments();
    ui::TForm::DoCreate();
}

void TfrmBase508Form::MakeAdjustments() {
    if (FAdjusted) return;
    FAdjusted = true;
    HelpClicked = false;
    OldCursor = 0;
    if (!Parent()) SetAutoScroll(true);
    // Starts from the full set, so a descendant just clears what it refuses; the flags must be
    // settled before the tests below.
    FActions.set();
    UpdateAccessibilityActions(FActions);
    if (FActions.test(aaColorConversion)) UpdateColorsFor508Compliance(this, false);
    // Posted, not called: the correction runs from the message loop, once the creation in progress
    // has returned.
    if (FActions.test(aaTitleBarHeightAdjustment))
        ui::PostMessage(Handle(), UM_508, MSG_508_CODE_TITLE_BAR, 0);
    if (FActions.test(aaFixTabStopArrowNavigationBug)) OfferUnfocusableControls(this);
    Last508KeyCode = 0;
}

void TfrmBase508Form::Handle508Message(ui::TMessage& Message) {
    if (Message.WParam != MSG_508_CODE_TITLE_BAR || Parent()) return;
    // The correction may resize the form. With OnResize detached the form's own resize code does
    // not run for it, and the scope exit restores the handler even when an exception is thrown.
    ui::TNotifyEvent saved = OnResize;
    OnResize = nullptr;
    rtl::TScopeExit restore([&] { OnResize = saved; });
    AdjustForWindowsXPStyleTitleBar(this);
}

// Works with MakeAdjustments in either order: a parent set earlier keeps scrolling from being
// switched on there, one set later switches it off here.
void TfrmBase508Form::SetParent(ui::TWinControl* AParent) {
    ui::TForm::SetParent(AParent);
    if (AParent) SetAutoScroll(false);
}

void TfrmBase508Form::Activate() {
    // Cleared before the base call, so a key pressed in another form cannot steer a focus change
    // made during activation.
    Last508KeyCode = 0;
    ui::TForm::Activate();
}

// --- the default button ------------------------------------------------------------------------

void TfrmBase508Form::SetDefaultButton(ui::TButton* Value) {
    if (Value == FDefaultButton) return;
    // The form asks to be told when the button is freed, so that Notification can clear the
    // pointer; the old button's request is withdrawn first.
    if (FDefaultButton) FDefaultButton->RemoveFreeNotification(this);
    FDefaultButton = Value;
    if (FDefaultButton) FDefaultButton->FreeNotification(this);
}

ui::TButton* TfrmBase508Form::GetDefaultButton(rtl::TComponent* OwnerComponent) {
    if (!OwnerComponent) return nullptr;
    for (int i = 0; i < OwnerComponent->ComponentCount(); ++i) {
        rtl::TComponent* c = OwnerComponent->Components(i);
        if (auto* button = dynamic_cast<ui::TButton*>(c); button && button->Default()) return button;
        if (auto* frame = dynamic_cast<ui::TCustomFrame*>(c))
            if (ui::TButton* inFrame = GetDefaultButton(frame)) return inFrame;
    }
    return nullptr;
}

void TfrmBase508Form::ClickDefaultButton() {
    // A button set explicitly is the sole candidate: when it is hidden or disabled, nothing is
    // clicked and no search follows.
    ui::TButton* button = FDefaultButton ? FDefaultButton : GetDefaultButton(this);
    if (button && button->Visible() && EnabledUpToForm(button)) button->Click();
}

// --- keys and help -----------------------------------------------------------------------------

void TfrmBase508Form::FormKeyDown(rtl::TObject* /*Sender*/, ui::Word& Key, ui::TShiftState Shift) {
    // Key becomes 0 before the action, which marks the press as used. Shift+F1 is tested ahead of
    // plain F1, whose branch would otherwise take it.
    if (Key == ui::VK_RETURN && (Shift & ui::ssCtrl)) {
        Key = 0;
        ClickDefaultButton();
    } else if (Key == ui::VK_F1 && (Shift & ui::ssShift)) {
        Key = 0;  // what the title bar's help button does: help for what the pointer is on
        HelpForControlAt(ui::Mouse->CursorPos());
    } else if (Key == ui::VK_F1) {
        Key = 0;
        ui::TWinControl* active = ActiveControl();
        bool callHelp = true;
        DoOnHelp(HELP_CONTEXT, active ? active->HelpContext() : HelpContext(), callHelp);
    }
}

// An edit with context 0 on a panel with 0 in a form with 120 gives 120; a chain without any
// context gives 0.
int TfrmBase508Form::NearestHelpContext(const ui::TControl* Control) {
    for (const ui::TControl* c = Control; c; c = c->Parent())
        if (c->HelpContext() != 0) return c->HelpContext();
    return 0;
}

bool TfrmBase508Form::DoOnHelp(ui::Word Command, int Data, bool& CallHelp) {
    CallHelp = false;
    ui::TWinControl* active = ui::Screen ? ui::Screen->ActiveControl() : nullptr;
    if (!active) {
        // no control to ask: the application-wide help event, which the main window sets, answers
        if (ui::Application && ui::Application->OnHelp) return ui::Application->OnHelp(Command, Data, CallHelp);
        return false;
    }
    if (Data == 0) Data = NearestHelpContext(active);
    return FormHelp(Command, Data, CallHelp);
}

bool TfrmBase508Form::FormHelp(ui::Word Command, int Data, bool& CallHelp) {
    return THelpManager::GetInstance()->ExecHelp(Command, Data, CallHelp);
}

// Goes one level deeper per round. Bounds are relative to the parent, so the point is converted
// anew for each container, and children are tried from the last index down because later ones lie
// in front. A point on the bare form gives nullptr.
ui::TControl* TfrmBase508Form::ControlAtScreenPoint(const ui::TPoint& ScreenPos) {
    ui::TWinControl* container = this;
    ui::TControl* found = nullptr;
    for (;;) {
        const ui::TPoint p = container->ScreenToClient(ScreenPos);
        ui::TControl* hit = nullptr;
        for (int i = container->ControlCount() - 1; i >= 0 && !hit; --i) {
            ui::TControl* c = container->Controls(i);
            if (c->Visible() && ui::PtInRect(c->BoundsRect(), p)) hit = c;
        }
        if (!hit) return found;
        found = hit;
        auto* inner = dynamic_cast<ui::TWinControl*>(hit);
        if (!inner) return found;
        container = inner;
    }
}

void TfrmBase508Form::HelpForControlAt(const ui::TPoint& ScreenPos) {
    const ui::TControl* control = ControlAtScreenPoint(ScreenPos);
    int context = HelpContext();
    if (control) {
        context = NearestHelpContext(control);
        if (context == 0) {
            const ui::TControl* top = control;
            while (top->Parent()) top = top->Parent();
            context = top->HelpContext();
        }
    }
    bool callHelp = true;
    FormHelp(HELP_CONTEXT, context, callHelp);
}

void TfrmBase508Form::TitleBarHelpRelease(const ui::TPoint& ScreenPos) {
    OldCursor = ui::Screen->Cursor();
    ui::Screen->SetCursor(ui::crHelp);
    // HelpClicked starts false: the first use just sets it, the second opens help and clears it.
    if (HelpClicked) HelpForControlAt(ScreenPos);
    ui::Screen->SetCursor(OldCursor);  // the help cursor shows only while the button is handled
    HelpClicked = !HelpClicked;
}

// --- arrow keys over unfocusable containers ----------------------------------------------------

bool TfrmBase508Form::DoKeyDown(ui::Word& Key, ui::TShiftState Shift) {
    // Comes first, so a panel inserted since the last key has its handler before this key can move
    // the focus onto it.
    TakeInsertedControls();
    // Stored before the base call, which may move the focus and so run the enter handler that
    // reads it. With Alt held the earlier code stays.
    if (!(Shift & ui::ssAlt)) Last508KeyCode = Key;
    return ui::TForm::DoKeyDown(Key, Shift);
}

bool TfrmBase508Form::DoKeyUp(ui::Word& Key, ui::TShiftState Shift) {
    if (!(Shift & ui::ssAlt)) Last508KeyCode = Key;
    return ui::TForm::DoKeyUp(Key, Shift);
}

void TfrmBase508Form::OfferUnfocusableControls(ui::TWinControl* Container) {
    for (int i = 0; i < Container->ControlCount(); ++i) {
        auto* w = dynamic_cast<ui::TWinControl*>(Container->Controls(i));
        if (!w) continue;
        if (!w->TabStop()) ModifyUnfocusableControl(w, true);
        OfferUnfocusableControls(w);
    }
}

// Handlers set by the form's own code survive: adding fills only an empty OnEnter, and removing
// requires a TUnfocusableEnter that holds this same form.
void TfrmBase508Form::ModifyUnfocusableControl(ui::TWinControl* Control, bool Add) {
    if (!Control || !IsUnfocusableContainer(Control)) return;
    if (Add) {
        if (!Control->TabStop() && !Control->OnEnter) Control->OnEnter = TUnfocusableEnter{this};
    } else if (const auto* ours = Control->OnEnter.target<TUnfocusableEnter>(); ours && ours->Form == this) {
        Control->OnEnter = nullptr;
    }
}

void TfrmBase508Form::TakeInsertedControls() {
    if (FInserted.empty()) return;
    std::vector<rtl::TComponent*> inserted;
    // The swap empties the member before the loop, so a component inserted meanwhile waits for the
    // next round and does not disturb the iteration.
    inserted.swap(FInserted);
    for (rtl::TComponent* c : inserted)
        if (auto* w = dynamic_cast<ui::TWinControl*>(c)) ModifyUnfocusableControl(w, true);
}

void TfrmBase508Form::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    ui::TForm::Notification(AComponent, Operation);
    // Stands before the early return, so the button pointer is cleared whatever the actions are,
    // even before loading.
    if (Operation == rtl::opRemove && AComponent == FDefaultButton) FDefaultButton = nullptr;
    if (!FLoadedCalled || !FActions.test(aaFixTabStopArrowNavigationBug) || AComponent == this) return;
    if (Operation == rtl::opInsert) {
        // a component is told of before it is whole: it is looked at before the next key
        FInserted.push_back(AComponent);
    } else {
        // a component is told of once; controls mostly go in the order they came, so the search
        // from the front ends early where a whole dialog is freed
        if (auto it = std::find(FInserted.begin(), FInserted.end(), AComponent); it != FInserted.end())
            FInserted.erase(it);
        // A component in destruction takes its handler with it and may already have lost its
        // derived class, so the cast is kept for one that merely leaves.
        if (!(AComponent->ComponentState() & rtl::csDestroying))
            if (auto* w = dynamic_cast<ui::TWinControl*>(AComponent)) ModifyUnfocusableControl(w, false);
    }
}

void TfrmBase508Form::UnfocusableControlEnter(rtl::TObject* Sender) {
    auto* control = dynamic_cast<ui::TWinControl*>(Sender);
    // only the container itself taking the focus: not one of its children, say by a click
    if (!control || ActiveControl() != control) return;
    switch (Last508KeyCode) {
        case ui::VK_UP:
        case ui::VK_LEFT: {
            // Cleared before the focus moves: an enter event caused by SetFocus then finds 0 and
            // moves nothing further.
            Last508KeyCode = 0;
            ui::TWinControl* parent = control->Parent();
            if (!parent) return;
            ui::TWinControl* before = parent->FindNextControl(control, false, false, true);
            if (before && before != control) before->SetFocus();
            break;
        }
        case ui::VK_DOWN:
        case ui::VK_RIGHT:
            Last508KeyCode = 0;
            SelectNext(control, true, true);  // what a Tab key does here
            break;
        default:
            break;
    }
}

}  // namespace zelt
