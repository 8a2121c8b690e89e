/*
 * Builds the parts these dialogs share at fixed pixel positions and later stacks them to the
 * height they need. The placing functions run while a dialog is being set up and hand the new
 * controls back to it. FitCopyDialog belongs after the texts and the visibility of the parts are
 * settled, because it reads both. Nothing is kept here between calls.
 */
#include "orders/fReleaseChoice.h"

#include <utility>

#include "controls/QBCtrls.h"
#include "orders/mEvntDelay.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// The hints panel starts at 40, the bottom edge of the 40-pixel top panel, so it stays out of view
// until FitCopyDialog moves it up and makes the top panel taller.
void PlaceCopyDialogTop(ui::TForm* Form, const char* HintsName, const std::string& AdmitHint,
                        const std::string& TransferHint, ui::TPanel*& Top, ui::TLabel*& PtInfo, ui::TPanel*& Hints,
                        ui::TLabel*& Instruction, ui::TLabel*& Instruction2, ui::TPanel*& Middle,
                        ui::TGroupBox*& Choice) {
    Top = ui::Place<ui::TPanel>(Form, Form, "pnlTop", 0, 0, 452, 40);
    Top->SetBevelOuter(ui::bvNone);
    PtInfo = ui::Place<ui::TLabel>(Form, Top, "lblPtInfo", 8, 4, 436, 30);
    Hints = ui::Place<ui::TPanel>(Form, Top, HintsName, 8, 40, 436, 56);
    Hints->SetBevelOuter(ui::bvNone);
    Instruction = ui::Place<ui::TLabel>(Form, Hints, "lblInstruction", 28, 2, 404, 26);
    Instruction->SetCaption(AdmitHint);
    WrapToWidth(Instruction, 404);
    Instruction2 = ui::Place<ui::TLabel>(Form, Hints, "lblInstruction2", 28, 28, 404, 26);
    Instruction2->SetCaption(TransferHint);
    WrapToWidth(Instruction2, 404);
    PlaceHintsIcon(Form, Hints);

    Middle = ui::Place<ui::TPanel>(Form, Form, "pnlMiddle", 0, 40, 452, 72);
    Middle->SetBevelOuter(ui::bvNone);
    Choice = ui::Place<ui::TGroupBox>(Form, Middle, "grpChoice", 8, 2, 436, 66);
}

ui::TImage* PlaceHintsIcon(ui::TForm* Form, ui::TPanel* Hints) {
    auto* image = ui::Place<ui::TImage>(Form, Hints, "imgInfo", 2, 4, 20, 20);
    ui::TIcon icon;
    ui::LoadSystemIcon(icon, ui::siInformation, 20);
    image->Picture()->SetGraphic(&icon);
    return image;
}

void PlaceChoiceButtons(ui::TForm* Form, ui::TGroupBox* Choice, ui::TButton*& OK, ui::TButton*& Cancel) {
    OK = ui::Place<ui::TButton>(Form, Choice, "cmdOK", 276, 12, 75, 25);
    OK->SetCaption("OK");
    OK->SetDefault(true);
    Cancel = ui::Place<ui::TButton>(Form, Choice, "cmdCancel", 356, 12, 75, 25);
    Cancel->SetCaption("Cancel");
    Cancel->SetCancel(true);
}

TfraEvntDelayList* PlaceEventList(ui::TForm* Form, int Top, rtl::TNotifyEvent OnOK) {
    auto* events = rtl::Create<TfraEvntDelayList>(Form);
    events->SetParent(Form);
    events->SetBounds(8, Top, 436, 208);
    events->SetVisible(false);
    events->mlstEvents->OnDblClick = std::move(OnOK);
    return events;
}

// OKPressed is captured by reference, so it must live as long as the handler on Events. It is
// cleared before Close, so whoever reads it afterwards finds a cancel.
void CloseOnMatchedCancel(ui::TForm* Form, TfraEvntDelayList* Events, bool& OKPressed) {
    Events->OnAfterChange = [Form, Events, &OKPressed] {
        if (!Events->FMatchedCancel) return;
        OKPressed = false;
        Form->Close();
    };
}

// Works from the top down, each part starting where the last one ended. With a patient line of 30
// the top is 38; hints of 56 make it 94, a middle of 72 brings 166, and events of 208 end at 374.
// Hidden hints or events add nothing.
void FitCopyDialog(ui::TForm* Form, ui::TPanel* Top, ui::TLabel* PtInfo, ui::TPanel* Hints,
                   ui::TLabel* Instruction, ui::TLabel* Instruction2, ui::TPanel* Middle,
                   TfraEvntDelayList* Events) {
    int top = PtInfo->Height() + 8;
    if (Hints->Visible()) {
        Hints->SetTop(top);
        // The first hint may have wrapped to more lines, so the second is placed by its actual
        // height.
        Instruction2->SetTop(Instruction->Top() + Instruction->Height());
        top += Hints->Height();
    }
    Top->SetHeight(top);
    Middle->SetTop(top);
    int height = top + Middle->Height();
    if (Events->Visible()) {
        Events->SetTop(height);
        height += Events->Height();
    }
    Form->SetClientHeight(height);
    Form->VertScrollBar()->SetRange(height);
}

}  // namespace zelt
