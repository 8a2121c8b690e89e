// The rename dialog.
#include "foundation/fRename.h"

#include "foundation/QBFn.h"

namespace zelt {

// Builds the dialog with placeholder texts; ExecuteRename replaces the label's caption and fills
// the edit before showing it.
TfrmRename::TfrmRename(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmRename");
    SetCaption("Rename");
    SetClientSize(290, 86);

    lblRename = rtl::Create<ui::TLabel>(this);
    lblRename->SetName("lblRename");
    lblRename->SetParent(this);
    lblRename->SetBounds(8, 8, 274, 13);
    lblRename->SetCaption("Rename Item");
    txtName = rtl::Create<TCaptionEdit>(this);
    txtName->SetName("txtName");
    txtName->SetParent(this);
    txtName->SetBounds(8, 24, 274, 21);
    txtName->SetCaption("Rename Item");
    lblRename->SetFocusControl(txtName);

    cmdOK = rtl::Create<ui::TButton>(this);
    cmdOK->SetName("cmdOK");
    cmdOK->SetParent(this);
    cmdOK->SetBounds(126, 54, 75, 25);
    cmdOK->SetCaption("OK");
    // Enter clicks OK and, through SetCancel below, Esc clicks Cancel.
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel = rtl::Create<ui::TButton>(this);
    cmdCancel->SetName("cmdCancel");
    cmdCancel->SetParent(this);
    cmdCancel->SetBounds(207, 54, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
}

// The flag must be set before the dialog closes, since ExecuteRename reads it as soon as ShowModal
// returns.
void TfrmRename::cmdOKClick(rtl::TObject*) {
    OKPressed = true;
    Close();
}

// Leaves OKPressed alone, which is how ExecuteRename tells a cancelled dialog from a confirmed
// one.
void TfrmRename::cmdCancelClick(rtl::TObject*) { Close(); }

// AName is both the starting text and the result; on cancel it keeps its old value. A true result
// means OK was pressed, not that the name changed or is non-empty.
bool ExecuteRename(std::string& AName, const std::string& APrompt) {
    auto form = rtl::CreateUnique<TfrmRename>(nullptr);
    ResizeFormToFont(form.get());
    form->lblRename->SetCaption(APrompt);
    form->txtName->SetText(AName);
    form->txtName->SelectAll();
    form->ShowModal();
    if (!form->OKPressed) return false;
    AName = form->txtName->Text();
    return true;
}

}  // namespace zelt
