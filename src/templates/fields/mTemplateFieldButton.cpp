// The field button: a panel whose bevel shows the press, the value on a label, a focus frame.
#include "templates/fields/mTemplateFieldButton.h"

#include "accessibility/QZ508AccessibilityRouter.h"
#include "foundation/QBFn.h"
#include "platform/ui/Keyboard.h"

namespace zelt {

namespace {
// the reader does not announce each button as a dialog window
struct TRegisterFieldButton {
    TRegisterFieldButton() { SpecifyFormIsNotADialog("TfraTemplateFieldButton"); }
} RegisterFieldButton;
}  // namespace

TfraTemplateFieldButton::TfraTemplateFieldButton(rtl::TComponent* AOwner)
    : ui::TFrame(AOwner), TZELTDialogData(this, "multi value button"), FItems(std::make_unique<rtl::TStringList>()) {
    SetBounds(0, 0, 136, 14);
    SetTabStop(true);
    Font()->SetName("Courier New");
    Font()->SetSize(MainFontSize());
    pnlBtn = rtl::Create<ui::TPanel>(this);
    pnlBtn->SetParent(this);
    pnlBtn->SetAlign(ui::alClient);
    pnlBtn->SetCaption("");
    pnlBtn->SetBevelOuter(ui::bvRaised);
    lblText = rtl::Create<ui::TLabel>(pnlBtn);
    lblText->SetParent(pnlBtn);
    lblText->SetAutoSize(false);
    lblText->SetAlign(ui::alClient);
    lblText->SetAlignment(ui::taCenter);
    lblText->SetLayout(ui::tlCenter);
    lblText->SetTransparent(true);
    lblText->SetCaption("");
    pbFocus = rtl::Create<ui::TPaintBox>(pnlBtn);
    pbFocus->SetParent(pnlBtn);
    pbFocus->SetAlign(ui::alClient);
    // The paint box and the label both fill the panel, so the press and release handlers go on the
    // panel and on both of them; whichever part receives the mouse runs the same pair.
    pbFocus->OnPaint = [this](rtl::TObject*) { PaintFocus(); };
    auto down = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) { Press(); };
    auto up = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) { Release(); };
    for (ui::TControl* part : std::initializer_list<ui::TControl*>{pnlBtn, lblText, pbFocus}) {
        part->OnMouseDown = down;
        part->OnMouseUp = up;
    }
    OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        // A held space key may repeat this event; Press ignores the repeats until Release has run.
        if (Key == ui::VK_SPACE) Press();
    };
    OnKeyUp = [this](rtl::TObject*, ui::Word&, ui::TShiftState) { Release(); };
    // PaintFocus draws only while the button has focus, so gaining or losing focus must force a
    // repaint for the frame to appear or vanish.
    OnEnter = [this](rtl::TObject*) { pbFocus->Invalidate(); };
    OnExit = [this](rtl::TObject*) { pbFocus->Invalidate(); };
    pnlBtn->OnExit = OnExit;
}

// The description is still alive here, because base classes are destroyed after this body; the
// grouping asks it for its control.
TfraTemplateFieldButton::~TfraTemplateFieldButton() { ScreenReaderSystem_Forget(this); }

void TfraTemplateFieldButton::Press() {
    if (FBtnDown) return;
    FBtnDown = true;
    pnlBtn->SetBevelOuter(ui::bvLowered);
    if (FItems->Count() > 0) {
        // the shown value must be an item exactly (a list's IndexOf ignores case)
        int current = -1;
        for (int i = 0; i < FItems->Count() && current < 0; ++i)
            if ((*FItems)[i] == ButtonText()) current = i;
        // Steps to the following item and wraps at the end. With Yes, No, Maybe: No is at 1, so
        // next is 2; Maybe is at 2, and 2 + 1 reaches the count of 3, so next is 0. A caption that
        // matches no item leaves current at -1 and also starts at 0.
        const int next = current < 0 || current + 1 >= FItems->Count() ? 0 : current + 1;
        SetButtonText((*FItems)[next]);
        if (ScreenReaderSystemActive()) {
            const std::string item = (*FItems)[next];
            GetScreenReader()->Speak(item.find_first_not_of(' ') == std::string::npos ? "blank" : item);
        }
        // Runs after the caption has changed, so a handler that reads ButtonText gets the new
        // value. With a single item it still fires, though the text stays the same.
        if (OnChange) OnChange(this);
    }
    ui::TCustomForm* form = ui::GetParentForm(this);
    // Focus is taken only on a visible form, so a press before the form shows changes the value
    // and leaves focus alone.
    if (form && form->Visible() && CanFocus()) SetFocus();
}

void TfraTemplateFieldButton::Release() {
    // The key-up handler calls this for whichever key is released, so a release without a press
    // must do nothing.
    if (!FBtnDown) return;
    FBtnDown = false;
    pnlBtn->SetBevelOuter(ui::bvRaised);
}

void TfraTemplateFieldButton::PaintFocus() {
    if (!Focused()) return;
    pbFocus->Canvas()->DrawFocusRect(ui::Rect(1, 0, pnlBtn->Width() - 3, pnlBtn->Height() - 2));
}

}  // namespace zelt
