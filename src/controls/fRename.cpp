// The rename dialog.
#include "controls/fRename.h"

#include "foundation/QBFn.h"

namespace zelt {

TfrmRename::TfrmRename(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmRename");
    SetCaption("Rename");
    SetClientSize(290, 86);

    lblRename = ui::Place<ui::TLabel>(this, this, "lblRename", 8, 8, 274, 13);
    lblRename->SetCaption("Rename Item");
    txtName = ui::Place<TCaptionEdit>(this, this, "txtName", 8, 24, 274, 21);
    txtName->SetCaption("Rename Item");
    lblRename->SetFocusControl(txtName);

    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 126, 54, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 207, 54, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
}

// Nothing is checked here: whatever stands in the edit is accepted, and a caller with rules for
// names must apply them to the result.
void TfrmRename::cmdOKClick(rtl::TObject*) {
    OKPressed = true;
    Close();
}

void TfrmRename::cmdCancelClick(rtl::TObject*) { Close(); }

bool ExecuteRename(std::string& AName, const std::string& APrompt) {
    auto form = rtl::CreateUnique<TfrmRename>(nullptr);
    ResizeFormToFont(form.get());
    // The prompt replaces the label's text even when it is empty; the edit's own caption stays
    // "Rename Item".
    form->lblRename->SetCaption(APrompt);
    form->txtName->SetText(AName);
    // With the old name selected, the first key typed replaces it.
    form->txtName->SelectAll();
    form->ShowModal();
    // On a cancel AName keeps the name it came with.
    if (!form->OKPressed) return false;
    AName = form->txtName->Text();
    return true;
}

}  // namespace zelt
