#include "orders/uOrderActionForm.h"

#include "chart/uChartFrame.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fOrdersRelease.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

TfrmOrderActionList::TfrmOrderActionList(rtl::TComponent* AOwner, const char* Name, const std::string& Caption,
                                         const std::string& Heading)
    : TfrmAutoSz(AOwner) {
    SetName(Name);
    SetCaption(Caption);
    SetPosition(ui::poScreenCenter);
    SetClientSize(460, 300);
    pnlBottom = ui::Place<ui::TPanel>(this, this, "pnlBottom", 0, 260, 460, 40);
    pnlBottom->SetAlign(ui::alBottom);
    pnlBottom->SetBevelOuter(ui::bvNone);
    cmdOK = ui::Place<ui::TButton>(this, pnlBottom, "cmdOK", 298, 8, 75, 25);
    cmdOK->SetCaption("&OK");
    cmdOK->SetDefault(true);
    cmdOK->SetAnchors(ui::akRight | ui::akBottom);
    cmdCancel = ui::Place<ui::TButton>(this, pnlBottom, "cmdCancel", 378, 8, 75, 25);
    cmdCancel->SetCaption("&Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->SetAnchors(ui::akRight | ui::akBottom);
    pnlOrders = ui::Place<ui::TPanel>(this, this, "pnlOrders", 0, 0, 460, 260);
    pnlOrders->SetAlign(ui::alClient);
    pnlOrders->SetBevelOuter(ui::bvNone);
    lblOrders = ui::Place<ui::TLabel>(this, pnlOrders, "lblOrders", 8, 6, 440, 16);
    lblOrders->SetCaption(Heading);
    lstOrders = ui::Place<TCaptionListBox>(this, pnlOrders, "lstOrders", 8, 24, 444, 230);
    lstOrders->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    lstOrders->SetCaption(Heading);
    SetUpOrderTextList(lstOrders);
    pnlOrders->OnResize = [this](rtl::TObject*) { lstOrders->Invalidate(); };
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel->OnClick = [this](rtl::TObject*) { SetModalResult(ui::mrCancel); };
}

void TfrmOrderActionList::DoShow() {
    // OK and Cancel close the tab order, after the panels a dialog adds above them (reasons,
    // recipient, pick-up): Tab walks the dialog from the top down
    pnlBottom->SetTabOrder(ControlCount());
    TfrmAutoSz::DoShow();
}

void TfrmOrderActionList::ListOrders(const TOrderRefs& Orders) {
    for (TOrder* order : Orders) lstOrders->Items()->Add(order->Text);
}

void TfrmOrderActionList::cmdOKClick() {
    if (!Accept()) return;
    OKPressed = true;
    SetModalResult(ui::mrOk);
}

void SendOrderActionMessage(TOrder* AnOrder) {
    ui::TWinControl* main = dynamic_cast<ui::TWinControl*>(ChartFrame());
    if (!main && ui::Application) main = ui::Application->MainForm();
    if (main)
        ui::SendMessage(main->Handle(), UM_NEWORDER, static_cast<ui::WPARAM>(OA_ACTION),
                        reinterpret_cast<ui::LPARAM>(AnOrder));
}

int ActionSignState() {
    return Encounter && User && Encounter->Provider() == User->RUR() && User->CanSignOrders() ? CH_SIGN_YES
                                                                                               : CH_SIGN_NA;
}

void ShowOrderText(ui::TMemo* Memo, const std::string& Text) {
    Memo->SetReadOnly(true);
    Memo->Lines()->SetText(Text);
}

}  // namespace zelt
