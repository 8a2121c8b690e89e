// The date range dialog of the view "Signed notes by date range".
#include "documents/fNotesBD.h"

#include "foundation/QBFn.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keyboard.h"
#include "session/rCore.h"

namespace zelt {

TfrmNotesByDate::TfrmNotesByDate(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmNotesByDate");
    SetCaption("List Signed Notes by Date Range");
    SetBorderIcons({});
    SetPosition(ui::poScreenCenter);
    SetClientSize(340, 150);
    pnlBase = ui::Place<ui::TPanel>(this, this, "pnlBase", 0, 0, 340, 150);
    pnlBase->SetBevelOuter(ui::bvNone);
    lblBeginDate = ui::Place<ui::TLabel>(this, pnlBase, "lblBeginDate", 8, 8, 150, 13);
    lblBeginDate->SetCaption("Beginning Date");
    calBeginDate = ui::Place<TQBDateBox>(this, pnlBase, "calBeginDate", 8, 24, 180, 21);
    calBeginDate->SetCaption("Beginning Date");
    lblBeginDate->SetFocusControl(calBeginDate);
    lblEndDate = ui::Place<ui::TLabel>(this, pnlBase, "lblEndDate", 8, 56, 150, 13);
    lblEndDate->SetCaption("Ending Date");
    calEndDate = ui::Place<TQBDateBox>(this, pnlBase, "calEndDate", 8, 72, 180, 21);
    calEndDate->SetCaption("Ending Date");
    lblEndDate->SetFocusControl(calEndDate);
    radSort = ui::Place<ui::TRadioGroup>(this, pnlBase, "radSort", 200, 8, 132, 70);
    radSort->SetCaption("Sort Order");
    radSort->Items()->Add("&Ascending (oldest first)");
    radSort->Items()->Add("&Descending (newest first)");
    cmdOK = ui::Place<ui::TButton>(this, pnlBase, "cmdOK", 176, 114, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel = ui::Place<ui::TButton>(this, pnlBase, "cmdCancel", 257, 114, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
    for (TQBDateBox* box : {calBeginDate, calEndDate})
        box->OnKeyDown = [this](rtl::TObject* Sender, ui::Word& Key, ui::TShiftState) {
            if (Key != ui::VK_RETURN) return;
            Key = 0;
            cmdOKClick(Sender);
        };
}

void TfrmNotesByDate::cmdOKClick(rtl::TObject*) {
    const std::string beginText = calBeginDate->Text(), endText = calEndDate->Text();
    const double beginValue = beginText.empty() ? 0 : StrToWQDateTime(beginText);
    const double endValue = endText.empty() ? 0 : StrToWQDateTime(endText);
    if (beginValue > endValue) {
        InfoBox("Enter valid beginning and ending dates or press Cancel.", "Error in Date Range",
                ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    FRange.Changed = true;
    FRange.BeginDate = beginText;
    FRange.EndDate = endText;
    FRange.WQBeginDate = beginValue;
    FRange.WQEndDate = endValue;
    FRange.Ascending = radSort->ItemIndex() == 0;
    Close();
}

void TfrmNotesByDate::cmdCancelClick(rtl::TObject*) { Close(); }

void SelectNoteDateRange(int FontSize, const TDNXContext& CurrentContext, TNoteDateRange& NoteDateRange) {
    auto form = rtl::CreateUnique<TfrmNotesByDate>(nullptr);
    form->Font()->SetSize(FontSize);
    int w = form->ClientWidth(), h = form->ClientHeight();
    ResizeToFont(FontSize, w, h);
    form->SetClientSize(w, h);
    form->pnlBase->SetAlign(ui::alClient);
    form->calBeginDate->SetText(CurrentContext.BeginDate);
    form->calEndDate->SetText(CurrentContext.EndDate.empty() ? "TODAY" : CurrentContext.EndDate);
    form->radSort->SetItemIndex(CurrentContext.TreeAscending ? 0 : 1);
    form->FRange.Ascending = CurrentContext.TreeAscending;
    form->ShowModal();
    NoteDateRange = form->FRange;
}

}  // namespace zelt
