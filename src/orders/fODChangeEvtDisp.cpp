/*
 * Asks for confirmation before a change of release event, showing the affected orders under the
 * question. DispOrdersForEventChange creates the form, sizes it, fills it through SetUp and shows
 * it modally; the answer comes back in FOKPressed, which the two buttons set. The rows are drawn
 * by the form itself, so the measuring and drawing handlers have to agree on font and wrapping.
 */
#include "orders/fODChangeEvtDisp.h"

#include <algorithm>

#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmChangeEventDisp::TfrmChangeEventDisp(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmChangeEventDisp");
    SetCaption("Change release event");
    SetPosition(ui::poDesktopCenter);
    SetClientSize(420, 260);
    pnlTop = ui::Place<ui::TPanel>(this, this, "pnlTop", 0, 0, 420, 40);
    pnlTop->SetAlign(ui::alTop);
    pnlTop->SetBevelOuter(ui::bvNone);
    lblTop = ui::Place<ui::TMemo>(this, pnlTop, "lblTop", 8, 6, 404, 30);
    lblTop->SetBorderStyle(ui::bsNone);
    lblTop->SetReadOnly(true);
    lblTop->SetColor(ui::clBtnFace);
    // the question is read, not typed into: the keyboard starts in the orders, where Return
    // answers OK
    lblTop->SetTabStop(false);
    pnlBottom = ui::Place<ui::TPanel>(this, this, "pnlBottom", 0, 220, 420, 40);
    pnlBottom->SetAlign(ui::alBottom);
    pnlBottom->SetBevelOuter(ui::bvNone);
    cmdOK = ui::Place<ui::TButton>(this, pnlBottom, "cmdOK", 256, 8, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->SetAnchors(ui::akRight | ui::akBottom);
    cmdCancel = ui::Place<ui::TButton>(this, pnlBottom, "cmdCancel", 337, 8, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->SetAnchors(ui::akRight | ui::akBottom);
    lstCVOrders = ui::Place<TCaptionListBox>(this, this, "lstCVOrders", 0, 40, 420, 180);
    lstCVOrders->SetAlign(ui::alClient);
    lstCVOrders->SetTabOrder(0);
    lstCVOrders->SetStyle(ui::lbOwnerDrawVariable);
    // The first height is a fallback for an index outside the list. Otherwise the text is measured
    // at the client width less 2 pixels and the result held between 13 and 255: a text 300 pixels
    // high gets a row of 255, and one of 8 gets 13.
    lstCVOrders->OnMeasureItem = [this](ui::TWinControl*, int Index, int& Height) {
        Height = MainFontHeight() + 3;
        if (Index < 0 || Index >= lstCVOrders->Count()) return;
        ui::TRect rect = ui::Rect(0, 0, std::max(0, lstCVOrders->ClientWidth() - 2), 0);
        // the wrapped height carries its own 2 pixels of room
        Height = std::clamp(WrappedTextHeightByFont(lstCVOrders->Canvas(), lstCVOrders->Font(),
                                                    lstCVOrders->Items()->Strings(Index), rect),
                            13, 255);
    };
    lstCVOrders->OnDrawItem = [this](ui::TWinControl*, int Index, ui::TRect Rect, ui::TOwnerDrawState) {
        ui::TCanvas* canvas = lstCVOrders->Canvas();
        DrawRowRule(canvas, Rect);
        ui::TRect text = Rect;
        // Word wrapping must match the measured height, and DT_NOPREFIX prints an ampersand in an
        // order text as it is instead of underlining the next letter.
        canvas->DrawText(lstCVOrders->Items()->Strings(Index), text, ui::DT_WORDBREAK | ui::DT_NOPREFIX);
    };
    cmdOK->OnClick = [this](rtl::TObject*) {
        FOKPressed = true;
        SetModalResult(ui::mrOk);
    };
    cmdCancel->OnClick = [this](rtl::TObject*) {
        FOKPressed = false;
        SetModalResult(ui::mrCancel);
    };
}

// Adds to the list without emptying it, so it is meant for a fresh form. The order pointers must
// not be null.
void TfrmChangeEventDisp::SetUp(const TOrderRefs& Orders, const std::string& Caption) {
    lblTop->Lines()->SetText(Caption);
    lstCVOrders->SetCaption(Caption);
    for (const TOrder* order : Orders) lstCVOrders->Items()->Add(order->Text);
}

// The form has no owner and is freed by the unique pointer on return. It is resized before SetUp
// so that rows are measured with the final font. Closing the window without a button leaves
// FOKPressed false, the same as Cancel.
bool DispOrdersForEventChange(const TOrderRefs& AnOrderList, const std::string& ACaption) {
    auto form = rtl::CreateUnique<TfrmChangeEventDisp>(nullptr);
    ResizeFormToFont(form.get());
    form->SetUp(AnOrderList, ACaption);
    form->ShowModal();
    return form->FOKPressed;
}

}  // namespace zelt
