/*
 * Runs a modal window that lists the laboratory's immediate collection times and hands back one it
 * accepts, as text. SelectImmediateCollectTime puts the starting time in FCollTime before
 * ShowModal, because FormShow reads it from there to fill the date box. The same field carries the
 * result out: cmdOKClick stores the box's text once ValidImmCollTime agrees, and cmdCancelClick
 * stores "-1". A refused OK sets no modal result, so the window stays open for another try.
 */
#include "orderdialogs/fODLabImmedColl.h"

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orders/rODLab.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmODLabImmedColl::TfrmODLabImmedColl(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmODLabImmedColl");
    SetCaption("Immediate Collection Times");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(360, 240);
    pnlBase = ui::Place<TQBAutoPanel>(this, this, "pnlBase", 0, 0, 360, 240);
    memImmedCollect = ui::Place<TCaptionMemo>(this, pnlBase, "memImmedCollect", 8, 8, 344, 140);
    memImmedCollect->SetCaption("Collection times");
    memImmedCollect->SetReadOnly(true);
    lblImmedColl = ui::Place<ui::TLabel>(this, pnlBase, "lblImmedColl", 8, 156, 344, 16);
    lblImmedColl->SetCaption("Enter or select a collection time");
    calImmedCollect = ui::Place<TQBDateBox>(this, pnlBase, "calImmedCollect", 8, 174, 200, 21);
    calImmedCollect->SetCaption("Enter or select a collection time");
    calImmedCollect->SetRequireTime(true);
    lblImmedColl->SetFocusControl(calImmedCollect);
    calImmedCollect->OnKeyUp = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) { calImmedCollectKeyUp(Key); };
    cmdOK = ui::Place<TQBAlignButton>(this, pnlBase, "cmdOK", 196, 208, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel = ui::Place<TQBAlignButton>(this, pnlBase, "cmdCancel", 277, 208, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->OnClick = [this](rtl::TObject*) { cmdCancelClick(); };
    OnShow = [this](rtl::TObject*) { FormShow(); };
}

void TfrmODLabImmedColl::FormShow() {
    rtl::TStringList times;
    ImmediateCollectTimes(&times);
    memImmedCollect->Lines()->Assign(&times);
    // The default is asked for just when the caller gave no time; a given time goes back in as
    // text, the form in which an earlier call returned it.
    if (FCollTime.empty()) calImmedCollect->SetWQDateTime(GetDefaultImmCollTime());
    else calImmedCollect->SetText(FCollTime);
    if (calImmedCollect->CanFocus()) calImmedCollect->SetFocus();
}

// The value of the date box decides: 0 is reported as missing, a negative value counts as Cancel,
// and a positive one goes to ValidImmCollTime.
void TfrmODLabImmedColl::cmdOKClick() {
    const double at = calImmedCollect->WQDateTime();
    if (at == 0) {
        InfoBox("Enter or select a collection time or press Cancel.", "Missing Date/Time", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    if (at < 0) {
        cmdCancelClick();
        return;
    }
    // The answer is split at '^': a first piece of "1" accepts the time, and with any other the
    // second piece is shown as the reason. "0^TOO LATE" would keep the window open and show TOO
    // LATE in mixed case.
    const std::string answer = ValidImmCollTime(at);
    if (Piece(answer, '^', 1) != "1") {
        InfoBox(MixedCase(Piece(answer, '^', 2)), "Invalid Immediate Collect Time", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    FCollTime = calImmedCollect->Text();
    SetModalResult(ui::mrOk);
}

void TfrmODLabImmedColl::cmdCancelClick() {
    FCollTime = "-1";
    SetModalResult(ui::mrCancel);
}

// Escape in the date box ends the window as Cancel does, so the caller gets "-1". Key is zeroed to
// mark it as used.
void TfrmODLabImmedColl::calImmedCollectKeyUp(ui::Word& Key) {
    if (Key != ui::VK_ESCAPE) return;
    Key = 0;
    cmdCancelClick();
}

std::string SelectImmediateCollectTime(int FontSize, const std::string& CollTime) {
    auto form = rtl::CreateUnique<TfrmODLabImmedColl>(nullptr);
    form->Font()->SetSize(FontSize);
    // The font size must be set before this call, which fits the window to the font.
    ResizeAnchoredFormToFont(form.get());
    form->FCollTime = CollTime;
    form->ShowModal();
    return form->FCollTime;
}

}  // namespace zelt
