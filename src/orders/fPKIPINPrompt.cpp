// The PIN dialog.
#include "orders/fPKIPINPrompt.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

using ui::Place;

namespace {

constexpr ui::TColor HeadingGrey = 0x595959;
constexpr ui::TColor RuleOrange = 0x0080FF;   // blue-green-red, as the layer's colours are

}  // namespace

TfrmPKIPINPrompt::TfrmPKIPINPrompt(rtl::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("frmPKIPINPrompt");
    SetCaption("PIV card PIN entry");
    SetBorderStyle(ui::bsDialog);
    SetFormStyle(ui::fsStayOnTop);
    SetPosition(ui::poOwnerFormCenter);
    SetClientSize(300, 150);
    if (ui::Application && ui::Application->MainForm()) Font()->Assign(ui::Application->MainForm()->Font());

    pnlHeading = Place<ui::TPanel>(this, this, "pnlHeading", 0, 0, 300, 36);
    pnlHeading->SetAlign(ui::alTop);
    pnlHeading->SetBevelOuter(ui::bvNone);
    pnlHeading->SetColor(HeadingGrey);
    pnlHeading->SetCaption("");
    lblHeading = Place<ui::TLabel>(this, pnlHeading, "lblHeading", 12, 9, 276, 18);
    lblHeading->SetCaption("PIV Card Access");
    lblHeading->SetParentFont(false);
    lblHeading->Font()->Assign(Font());
    lblHeading->Font()->SetColor(ui::clWhite);
    lblHeading->Font()->SetStyle(ui::fsBold);
    pnlRule = Place<ui::TPanel>(this, this, "pnlRule", 0, 36, 300, 3);
    pnlRule->SetAlign(ui::alTop);
    pnlRule->SetBevelOuter(ui::bvNone);
    pnlRule->SetColor(RuleOrange);
    pnlRule->SetCaption("");

    lblInstruction = Place<ui::TLabel>(this, this, "lblInstruction", 12, 50, 276, 16);
    lblInstruction->SetCaption("Please enter your PIV PIN.");
    lblPIN = Place<ui::TLabel>(this, this, "lblPIN", 12, 81, 40, 16);
    lblPIN->SetCaption("PIN");
    edtPINValue = Place<ui::TEdit>(this, this, "edtPINValue", 56, 78, 232, 22);
    edtPINValue->SetPasswordChar(U'*');
    lblPIN->SetFocusControl(edtPINValue);

    btnOK = Place<ui::TButton>(this, this, "btnOK", 132, 114, 75, 25);
    btnOK->SetCaption("&OK");
    btnOK->SetDefault(true);
    btnOK->SetModalResult(ui::mrOk);
    btnCancel = Place<ui::TButton>(this, this, "btnCancel", 213, 114, 75, 25);
    btnCancel->SetCaption("&Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);

    SetActiveControl(edtPINValue);
    OnShow = [this](rtl::TObject*) { SetActiveControl(edtPINValue); };
}

void TfrmPKIPINPrompt::ClearPIN() { edtPINValue->SetText(""); }

std::string TfrmPKIPINPrompt::GetPINValue() {
    auto dialog = rtl::CreateUnique<TfrmPKIPINPrompt>(nullptr);
    dialog->ClearPIN();
    std::string pin;
    if (dialog->ShowModal() == ui::mrOk) pin = dialog->edtPINValue->Text();
    dialog->ClearPIN();
    return pin;
}

TPKIPINResult TfrmPKIPINPrompt::VerifyPKIPIN(const IPKIEncryptionEnginePtr& aPKIEncryptionEngine) {
    auto engine = std::dynamic_pointer_cast<IPKIEncryptionEngineEx>(aPKIEncryptionEngine);
    if (!engine) {
        ui::MessageDlg("Internal error with IPKIEncryptionEngineEx", ui::mtError, ui::mbOK);
        return prError;
    }
    auto dialog = rtl::CreateUnique<TfrmPKIPINPrompt>(nullptr);
    dialog->ClearPIN();
    int attempt = 1;
    while (attempt < 4) {
        const ui::TModalResult answer = dialog->ShowModal();
        if (answer == ui::mrCancel) {
            dialog->ClearPIN();
            if (attempt > 1)
                ui::MessageDlg("PKI PIN Entry Cancelled. Note: The invalid attempts are still logged on your card.",
                               ui::mtConfirmation, ui::mbOK);
            return prCancel;
        }
        if (answer != ui::mrOk) continue;   // closed another way: ask again
        std::string message;
        bool valid = false;
        try {
            valid = engine->getIsValidPIN(dialog->edtPINValue->Text(), message);
        } catch (const std::exception&) {
            dialog->ClearPIN();
            return prError;   // the card left its reader, or the module failed
        }
        dialog->ClearPIN();
        if (valid) return prOK;
        switch (engine->getLastPINCheck()) {
            case pcIncorrect: break;
            case pcLocked:
                ui::MessageDlg("Card is locked due to repeated invalid attempts.", ui::mtError, ui::mbOK);
                return prLocked;
            default: return prError;   // not a wrong PIN: nothing to count
        }
        if (attempt == 1 && !engine->getPINFinalTry())
            ui::MessageDlg("Invalid PIN Value Entered. You have 2 attempts left.", ui::mtInformation, ui::mbOK);
        else if (attempt <= 2)
            ui::MessageDlg("Invalid PIN Value Entered. You have one attempt left before the card is locked.",
                           ui::mtInformation, ui::mbOK);
        ++attempt;
    }
    ui::MessageDlg("Card is locked due to repeated invalid attempts.", ui::mtError, ui::mbOK);
    return prLocked;
}

}  // namespace zelt
