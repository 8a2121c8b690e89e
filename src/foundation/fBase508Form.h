// The base of every window: its accessibility manager, Ctrl+Enter for the default button, F1 and
// title-bar help, high-contrast colours, the caption-height correction, and arrow keys that pass
// over panels and group boxes that take no focus.
#pragma once

#include <bitset>
#include <vector>

#include "accessibility/QZ508AccessibilityManager.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

enum TAccessibilityAction { aaColorConversion, aaTitleBarHeightAdjustment, aaFixTabStopArrowNavigationBug };
// A set of them, indexed by the action.
using TAccessibilityActions = std::bitset<3>;

// WParam of UM_508: correct the height for the caption.
inline constexpr ui::WPARAM MSG_508_CODE_TITLE_BAR = 1;

// The virtual-key code of the last key seen by the program's forms (Alt held: not recorded); 0
// once a form is activated.
extern ui::Word Last508KeyCode;

class TfrmBase508Form : public ui::TForm {
public:
    explicit TfrmBase508Form(rtl::TComponent* AOwner);
    ~TfrmBase508Form() override;

    // The form's accessibility manager.
    TQZ508AccessibilityManager* amgrMain = nullptr;
    // Toggled by each use of the title-bar help; every second use opens help.
    bool HelpClicked = false;
    // The screen cursor saved by the title-bar help.
    ui::TCursor OldCursor = 0;

    // The button Ctrl+Enter clicks; none: the first button marked Default.
    ui::TButton* DefaultButton() const { return FDefaultButton; }
    void SetDefaultButton(ui::TButton* Value);
    // Clicks the default button when it is visible and it and its parents are enabled (a button
    // the form has disabled is never pressed from the keyboard).
    void ClickDefaultButton();
    // The first button marked Default among the components OwnerComponent owns, in creation order,
    // searching frames among them the same way; nullptr when there is none.
    static ui::TButton* GetDefaultButton(rtl::TComponent* OwnerComponent);

    // Ctrl+Enter clicks the default button; F1 opens help for the active control, Shift+F1 for the
    // control under the pointer (as the title bar's help button would). These keys are consumed,
    // others pass.
    void FormKeyDown(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);
    // Help for the context Data; with Data 0, the active control's or its nearest parent's.
    bool DoOnHelp(ui::Word Command, int Data, bool& CallHelp);
    // Opens the help page of context Data.
    bool FormHelp(ui::Word Command, int Data, bool& CallHelp);
    // The title-bar help button released with the pointer at ScreenPos: every second
    // use opens help for the control under the pointer (the nearest context on it or its parents;
    // the form's where there is no control).
    void TitleBarHelpRelease(const ui::TPoint& ScreenPos);
    // Opens help for the control at a point of the screen: the nearest context on it or its
    // parents, the topmost parent's when none has one, the form's where there is no control.
    void HelpForControlAt(const ui::TPoint& ScreenPos);
    // The deepest visible control of the form at a point of the screen, or nullptr.
    ui::TControl* ControlAtScreenPoint(const ui::TPoint& ScreenPos);

    // The enter handler of panels and group boxes that take no focus: Up or Left onto one moves the
    // focus back to the control before it, Down or Right on to the next control.
    void UnfocusableControlEnter(rtl::TObject* Sender);
    // Gives such a control the enter handler (Add), or takes it away again.
    void ModifyUnfocusableControl(ui::TWinControl* Control, bool Add);

    bool LoadedCalled() const { return FLoadedCalled; }
    const TAccessibilityActions& Actions() const { return FActions; }
    void SetParent(ui::TWinControl* AParent) override;

protected:
    // A descendant takes out the adjustments it does not want.
    virtual void UpdateAccessibilityActions(TAccessibilityActions& Actions);
    void Loaded() override;
    // The adjustments are made once the form's controls exist, before OnCreate.
    void DoCreate() override;
    void Activate() override;
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
    // The form sees every key before its controls: it notes the last one.
    bool DoKeyDown(ui::Word& Key, ui::TShiftState Shift) override;
    bool DoKeyUp(ui::Word& Key, ui::TShiftState Shift) override;

private:
    void MakeAdjustments();
    void Handle508Message(ui::TMessage& Message);
    void TakeInsertedControls();
    void OfferUnfocusableControls(ui::TWinControl* Container);
    // The help context of a control, or of its nearest parent that has one.
    static int NearestHelpContext(const ui::TControl* Control);

    ui::TButton* FDefaultButton = nullptr;
    TAccessibilityActions FActions;
    bool FLoadedCalled = false;
    bool FAdjusted = false;
    // Components inserted after loading, given the enter handler before the next key.
    std::vector<rtl::TComponent*> FInserted;
};

}  // namespace zelt
