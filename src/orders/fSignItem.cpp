/*
 * Runs a modal prompt and hands its result back through a reference. SignatureForItem builds the
 * form, fills in its texts and blocks in ShowModal; the button handlers end that wait by setting
 * the modal result. cmdOKClick stores the enciphered code in FESCode before it reports mrOk,
 * because SignatureForItem reads the field only after such a result.
 */
#include "orders/fSignItem.h"

#include "broker/Hash.h"
#include "broker/Trpcb.h"
#include "foundation/QBFn.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt {

TfrmSignItem::TfrmSignItem(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmSignItem");
    SetCaption("Electronic Signature");
    SetBorderIcons(ui::biSystemMenu);
    SetPosition(ui::poMainFormCenter);
    SetClientSize(360, 170);
    lblText = ui::Place<ui::TMemo>(this, this, "lblText", 8, 8, 344, 70);
    lblText->SetReadOnly(true);
    lblText->SetTabStop(false);
    lblESCode = ui::Place<ui::TLabel>(this, this, "lblESCode", 8, 88, 120, 16);
    lblESCode->SetCaption("Signature Code");
    txtESCode = ui::Place<ui::TEdit>(this, this, "txtESCode", 8, 106, 180, 24);
    txtESCode->SetPasswordChar(U'*');
    lblESCode->SetFocusControl(txtESCode);
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 196, 136, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 277, 136, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel->OnClick = [this](rtl::TObject*) { cmdCancelClick(); };
    SetActiveControl(txtESCode);
}

// SignatureForItem copies the code out before its form is destroyed, so this wipe does not touch
// the caller's string.
TfrmSignItem::~TfrmSignItem() { WipeText(FESCode); }

void TfrmSignItem::cmdOKClick() {
    std::string code = txtESCode->Text();
    // An empty entry fails here without a call to ValidESCode and gets the same message as a wrong
    // code.
    if (!code.empty() && ValidESCode(code)) {
        FESCode = Encrypt(code);
        WipeText(code);
        txtESCode->SetText("");
        SetModalResult(ui::mrOk);
        return;
    }
    WipeText(code);
    InfoBox("Not a valid electronic signature code.  Enter a valid code or press Cancel.",
            "Unrecognized Signature Code", ui::MB_OK);
    // No modal result is set on this path, so the prompt stays open, with the rejected entry
    // selected for the next typing to replace.
    SetActiveControl(txtESCode);
    txtESCode->SelectAll();
}

void TfrmSignItem::cmdCancelClick() {
    WipeText(FESCode);
    FESCode.clear();
    SetModalResult(ui::mrCancel);
}

// The prompt scales to the application's base font, which the caller's size follows.
void SignatureForItem(int, const std::string& AText, const std::string& ACaption, std::string& ESCode) {
    auto form = rtl::CreateUnique<TfrmSignItem>(nullptr);
    ResizeAnchoredFormToFont(form.get());
    form->SetCaption(ACaption);
    form->lblText->SetText(AText);
    // closing with the window's box counts as Cancel
    if (form->ShowModal() != ui::mrOk) ESCode.clear();
    else ESCode = form->ESCode();
}

}  // namespace zelt
