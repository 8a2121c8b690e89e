/*
 * Shows an order with the reason for its flag and takes an optional comment before the flag is
 * removed. ExecuteUnflagOrder fills the window, runs it modally and reports whether OK was
 * pressed; after a cancel it returns without calling UnflagOrder.
 */
#include "orders/fOrderUnflag.h"

#include "foundation/QBFn.h"
#include "orders/rOrderActions.h"
#include "platform/rtl/Component.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmUnflagOrder::TfrmUnflagOrder(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmUnflagOrder");
    SetCaption("Unflag Order");
    SetPosition(ui::poScreenCenter);
    SetClientSize(420, 250);
    memOrder = ui::Place<ui::TMemo>(this, this, "memOrder", 8, 8, 404, 70);
    memReason = ui::Place<ui::TMemo>(this, this, "memReason", 8, 84, 404, 60);
    memReason->SetReadOnly(true);
    lblComment = ui::Place<ui::TLabel>(this, this, "lblComment", 8, 152, 404, 16);
    lblComment->SetCaption("Comment (optional)");
    txtComment = ui::Place<ui::TEdit>(this, this, "txtComment", 8, 170, 404, 21);
    txtComment->SetMaxLength(80);
    lblComment->SetFocusControl(txtComment);
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 256, 216, 75, 25);
    cmdOK->SetCaption("&OK");
    cmdOK->SetDefault(true);
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 337, 216, 75, 25);
    cmdCancel->SetCaption("&Cancel");
    cmdCancel->SetCancel(true);
    cmdOK->OnClick = [this](rtl::TObject*) {
        OKPressed = true;
        SetModalResult(ui::mrOk);
    };
    cmdCancel->OnClick = [this](rtl::TObject*) { SetModalResult(ui::mrCancel); };
}

bool ExecuteUnflagOrder(TOrder& AnOrder) {
    auto form = rtl::CreateUnique<TfrmUnflagOrder>(nullptr);
    ResizeFormToFont(form.get());
    ShowOrderText(form->memOrder, AnOrder.Text);
    LoadFlagReason(form->memReason->Lines(), AnOrder.ID);
    form->ShowModal();
    // OKPressed starts false and only the OK button's handler sets it, so closing the window by
    // its frame counts as a cancel.
    if (!form->OKPressed) return false;
    // The comment may be empty: unlike the reason for flagging, it is not checked before the
    // window closes.
    UnflagOrder(AnOrder, form->txtComment->Text());
    return true;
}

}  // namespace zelt
