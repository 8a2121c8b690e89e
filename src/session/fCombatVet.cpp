// The combat-veteran details dialog.
#include "session/fCombatVet.h"

#include "platform/ui/StdCtrls.h"
#include "foundation/QBFn.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The label sits three pixels below Top so that its text lines up with the taller edit NewEdit
// places at the same Top.
ui::TLabel* NewLabel(ui::TForm* Form, const char* Name, const char* Caption, int Top) {
    auto* label = rtl::Create<ui::TLabel>(Form);
    label->SetName(Name);
    label->SetParent(Form);
    label->SetBounds(12, Top + 3, 100, 16);
    label->SetCaption(Caption);
    return label;
}

// Label may be null for an edit without a caption; otherwise the label is tied to the edit, so the
// label must be created first.
ui::TEdit* NewEdit(ui::TForm* Form, const char* Name, int Top, ui::TLabel* Label) {
    auto* edit = rtl::Create<ui::TEdit>(Form);
    edit->SetName(Name);
    edit->SetParent(Form);
    edit->SetBounds(116, Top, 260, 21);
    edit->SetReadOnly(true);
    if (Label) Label->SetFocusControl(edit);
    return edit;
}

}  // namespace

// Builds the whole dialog in code, in rows 28 pixels apart from 12 to 124. The texts stay empty
// until FormShow fills them.
TfrmCombatVet::TfrmCombatVet(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmCombatVet");
    SetCaption("Combat Veteran Details");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(388, 196);
    lblServiceBranch = NewLabel(this, "lblServiceBranch", "Service Branch:", 12);
    edtServiceBranch = NewEdit(this, "edtServiceBranch", 12, lblServiceBranch);
    lblStatus = NewLabel(this, "lblStatus", "Status:", 40);
    edtStatus = NewEdit(this, "edtStatus", 40, lblStatus);
    lblSeparationDate = NewLabel(this, "lblSeparationDate", "Separation Date:", 68);
    edtSeparationDate = NewEdit(this, "edtSeparationDate", 68, lblSeparationDate);
    lblExpireDate = NewLabel(this, "lblExpireDate", "Expiration Date:", 96);
    edtExpireDate = NewEdit(this, "edtExpireDate", 96, lblExpireDate);
    edtOEF_OIF = NewEdit(this, "edtOEF_OIF", 124, nullptr);
    // Having no label, this edit replaces the bounds NewEdit gave it and spans the full width from
    // the left margin.
    edtOEF_OIF->SetBounds(12, 124, 364, 21);
    btnOK = ui::Place<ui::TButton>(this, this, "btnOK", 301, 158, 75, 25);
    btnOK->SetCaption("OK");
    btnOK->SetModalResult(ui::mrOk);
    btnOK->SetDefault(true);
    // Default and cancel together let both Enter and Esc close this read-only dialog.
    btnOK->SetCancel(true);
    OnShow = [this](rtl::TObject* Sender) { FormShow(Sender); };
}

// Runs on each showing, so the texts are those of the patient current at that moment. Without a
// patient the edits keep what they held.
void TfrmCombatVet::FormShow(rtl::TObject*) {
    ResizeFormToFont(this);
    if (Patient) {
        TCombatVet* vet = Patient->CombatVet();
        edtServiceBranch->SetText(vet->ServiceBranch());
        edtStatus->SetText(vet->Status());
        edtSeparationDate->SetText(vet->SeperationDate());
        edtExpireDate->SetText(vet->ExpirationDate());
        edtOEF_OIF->SetText(vet->OIF_OEF());
    }
    const int fontWidth = MainFontWidth();
    for (ui::TEdit* edit : {edtServiceBranch, edtStatus, edtSeparationDate, edtExpireDate})
        edit->SetHeight(fontWidth * 2);
    // Has to follow the filling above, since it tests the text; an empty edit keeps its laid-out
    // height.
    if (!edtOEF_OIF->Text().empty()) edtOEF_OIF->SetHeight(fontWidth * 2);
    // Grows from the button's present size: with a font width of 6, 75 by 25 becomes 81 by 31.
    btnOK->SetBounds(btnOK->Left(), btnOK->Top(), btnOK->Width() + fontWidth,
                     btnOK->Height() + fontWidth);
}

}  // namespace zelt
