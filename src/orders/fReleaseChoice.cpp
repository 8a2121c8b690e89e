#include "orders/fReleaseChoice.h"

#include <utility>

#include "controls/QBCtrls.h"
#include "orders/mEvntDelay.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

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

void CloseOnMatchedCancel(ui::TForm* Form, TfraEvntDelayList* Events, bool& OKPressed) {
    Events->OnAfterChange = [Form, Events, &OKPressed] {
        if (!Events->FMatchedCancel) return;
        OKPressed = false;
        Form->Close();
    };
}

void FitCopyDialog(ui::TForm* Form, ui::TPanel* Top, ui::TLabel* PtInfo, ui::TPanel* Hints,
                   ui::TLabel* Instruction, ui::TLabel* Instruction2, ui::TPanel* Middle,
                   TfraEvntDelayList* Events) {
    int top = PtInfo->Height() + 8;
    if (Hints->Visible()) {
        Hints->SetTop(top);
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
