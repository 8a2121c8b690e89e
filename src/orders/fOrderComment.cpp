/*
 * Shows an order's text and lets the ward's comments on it be edited in a modal window.
 * ExecuteWardComments loads the comments, runs the window and writes them back only when the OK
 * button has set OKPressed.
 */
#include "orders/fOrderComment.h"

#include "foundation/QBFn.h"
#include "orders/rOrderActions.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmWardComments::TfrmWardComments(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmWardComments");
    SetCaption("Comments for Order");
    SetPosition(ui::poScreenCenter);
    SetClientSize(420, 300);
    memOrder = ui::Place<ui::TMemo>(this, this, "memOrder", 8, 8, 404, 70);
    lblComments = ui::Place<ui::TLabel>(this, this, "lblComments", 8, 84, 404, 16);
    lblComments->SetCaption("Comments:");
    memComments = ui::Place<ui::TRichEdit>(this, this, "memComments", 8, 102, 404, 156);
    // Tabs become text in this box, so the keys that leave it are handled in memCommentsKeyDown.
    memComments->SetWantTabs(true);
    lblComments->SetFocusControl(memComments);
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 256, 266, 75, 25);
    cmdOK->SetCaption("&OK");
    cmdOK->SetDefault(true);
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 337, 266, 75, 25);
    cmdCancel->SetCaption("&Cancel");
    cmdCancel->SetCancel(true);
    memComments->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) { memCommentsKeyDown(Key, Shift); };
    cmdOK->OnClick = [this](rtl::TObject*) {
        OKPressed = true;
        SetModalResult(ui::mrOk);
    };
    cmdCancel->OnClick = [this](rtl::TObject*) { SetModalResult(ui::mrCancel); };
}

void TfrmWardComments::memCommentsKeyDown(ui::Word& Key, ui::TShiftState Shift) {
    // Shift is tested first, so Ctrl+Shift+Tab goes back rather than on. Key is zeroed to keep the
    // box from acting on it as well; a plain Tab matches neither test and is left to the box.
    if ((Key == ui::VK_TAB && (Shift & ui::ssShift)) || Key == ui::VK_ESCAPE) {
        SelectNext(memComments, false, true);
        Key = 0;
    } else if (Key == ui::VK_TAB && (Shift & ui::ssCtrl)) {
        SelectNext(memComments, true, true);
        Key = 0;
    }
}

bool ExecuteWardComments(TOrder& AnOrder) {
    auto form = rtl::CreateUnique<TfrmWardComments>(nullptr);
    ResizeFormToFont(form.get());
    ShowOrderText(form->memOrder, AnOrder.Text);
    LoadWardComments(form->memComments->Lines(), AnOrder.ID);
    form->ShowModal();
    if (!form->OKPressed) return false;
    std::string error;
    PutWardComments(form->memComments->Lines(), AnOrder.ID, error);
    // The error is shown but the result stays true, since it tells that OK was pressed, not that
    // the save worked.
    if (!error.empty()) InfoBox(error, "Unable to Save Comments", ui::MB_OK);
    return true;
}

}  // namespace zelt
