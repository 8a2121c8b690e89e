// The deletion reason dialog.
#include "documents/fNoteDR.h"

#include "documents/rDNX.h"
#include "foundation/QBFn.h"
#include "platform/ui/Dialogs.h"

namespace zelt {

// Asks why a document is being deleted and returns the answer as a short code. SelectDeleteReason
// first checks whether a reason is needed, then shows the form modally and reads OKPressed and the
// radio buttons after it closes.
TfrmNoteDelReason::TfrmNoteDelReason(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmNoteDelReason");
    SetCaption("Reason for Deletion");
    SetPosition(ui::poScreenCenter);
    SetClientSize(300, 120);
    lblInstruction = ui::Place<ui::TStaticText>(this, this, "lblInstruction", 8, 8, 284, 17);
    lblInstruction->SetCaption("Select the reason for deletion of this document.");
    radPrivacy = ui::Place<ui::TRadioButton>(this, this, "radPrivacy", 24, 34, 200, 17);
    radPrivacy->SetCaption("&Privacy Act");
    radAdmin = ui::Place<ui::TRadioButton>(this, this, "radAdmin", 24, 56, 200, 17);
    radAdmin->SetCaption("&Administrative Action");
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 136, 86, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 217, 86, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
}

void TfrmNoteDelReason::cmdOKClick(rtl::TObject*) {
    // Neither reason is selected at the start, so OK without a choice gives a message and keeps
    // the dialog open.
    if (!radPrivacy->Checked() && !radAdmin->Checked()) {
        InfoBox(TX_REQRSN, TC_REQRSN, ui::MB_OK);
        return;
    }
    OKPressed = true;
    Close();
}

void TfrmNoteDelReason::cmdCancelClick(rtl::TObject*) { Close(); }

std::string SelectDeleteReason(int ANote) {
    if (!JustifyDocumentDelete(ANote)) return "";
    auto form = rtl::CreateUnique<TfrmNoteDelReason>(nullptr);
    ResizeFormToFont(form.get());
    form->ShowModal();
    // Closing the window without OK counts as a cancel too.
    if (!form->OKPressed) return "CANCEL";
    // cmdOKClick has made sure one button is checked, so not "P" can only mean "A".
    return form->radPrivacy->Checked() ? "P" : "A";
}

}  // namespace zelt
