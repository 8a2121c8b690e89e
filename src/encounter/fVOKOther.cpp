// The other-item lookup.
#include "encounter/fVOKOther.h"

#include "controls/QBCtrls.h"
#include "encounter/rVOK.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmVOKOther::TfrmVOKOther(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmVOKOther");
    SetPosition(ui::poScreenCenter);
    SetClientSize(330, 300);
    cboOther = rtl::Create<TQBComboBox>(this);
    cboOther->SetName("cboOther");
    cboOther->SetParent(this);
    cboOther->SetStyle(qbcsSimple);
    cboOther->SetBounds(8, 8, 314, 250);
    cboOther->SetCaption("Other Items");
    cboOther->SetPieces("2");
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 166, 266, 75, 25);
    cmdOK->SetCaption("OK");
    // OK stays disabled until the list has a selected line; the OnChange handler below switches it
    // on and off with the selection.
    cmdOK->SetEnabled(false);
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 247, 266, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cboOther->OnChange = [this](rtl::TObject*) { cmdOK->SetEnabled(cboOther->ItemIndex() >= 0); };
    cboOther->OnDblClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
    // The focus is set when the form is shown rather than here in the constructor, and only if the
    // list can take it.
    OnShow = [this](rtl::TObject*) {
        if (cboOther->CanFocus()) cboOther->SetFocus();
    };
}

TfrmVOKOther::~TfrmVOKOther() = default;

// A double click in the list also ends up here without passing the OK button, so the selection is
// checked again. With no line selected the dialog simply stays open. FCode takes the whole line,
// not just the displayed piece.
void TfrmVOKOther::cmdOKClick(rtl::TObject*) {
    const int index = cboOther->ItemIndex();
    if (index < 0) return;
    FCode = cboOther->Items()->Strings(index);
    SetModalResult(ui::mrOk);
}

void TfrmVOKOther::cmdCancelClick(rtl::TObject*) {
    FCode.clear();
    SetModalResult(ui::mrCancel);
}

void OtherLookup(std::string& Code, int OtherApp) {
    auto form = rtl::CreateUnique<TfrmVOKOther>(nullptr);
    form->fOtherApp = OtherApp;
    std::string caption = "OtherItems";
    switch (OtherApp) {
        case VOK_IMM: caption = "Other Immunizations"; break;
        case VOK_SK: caption = "Other Skin Tests"; break;
        case VOK_PED: caption = "Other Education Topics"; break;
        case VOK_XAM: caption = "Other Examinations"; break;
        default: break;
    }
    form->SetCaption(caption);
    form->cboOther->SetCaption(caption);
    // Without encounter data the list is loaded for location 0. OtherApp picks both the caption
    // above and the items loaded here.
    LoadcboOther(form->cboOther->Items(), uEncVOKData ? uEncVOKData->FEncLocation : 0, OtherApp);
    ResizeFormToFont(form.get());
    form->ShowModal();
    // The result is read while the form still exists. Closing it by anything but OK empties Code,
    // so a value the caller passed in does not survive.
    Code = form->ModalResult() == ui::mrOk ? form->FCode : std::string();
}

}  // namespace zelt
