// The error window.
#include "broker/RpcbErr.h"

#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmErrMsg::TfrmErrMsg(rtl::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("frmErrMsg");
    SetCaption("Error Encountered");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(420, 190);
    memMessage = ui::Place<ui::TMemo>(this, this, "memMessage", 10, 10, 400, 130);
    memMessage->SetReadOnly(true);
    memMessage->SetWordWrap(true);
    memMessage->SetScrollBars(ui::ssVertical);
    memMessage->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    butOK = rtl::Create<ui::TButton>(this);
    butOK->SetName("butOK");
    butOK->SetParent(this);
    butOK->SetCaption("OK");
    butOK->SetBounds(172, 152, 75, 25);
    butOK->SetDefault(true);
    butOK->SetCancel(true);
    butOK->SetModalResult(ui::mrOk);
    butOK->SetAnchors(ui::akBottom);
}

void TfrmErrMsg::RPCBShowException(rtl::TObject*, const rtl::Exception& E) {
    ShowErrorWindow("Error Encountered", E.Message());
}

void ShowErrorWindow(const std::string& Caption, const std::string& Text) {
    std::unique_ptr<TfrmErrMsg> form = rtl::CreateUnique<TfrmErrMsg>(nullptr);
    form->SetCaption(Caption);
    form->memMessage->Lines()->SetText(Text);
    form->ShowModal();
}

}  // namespace zelt
