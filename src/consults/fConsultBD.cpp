// The date range view dialog.
#include "consults/fConsultBD.h"

#include "foundation/QBFn.h"
#include "platform/ui/Dialogs.h"
#include "session/rCore.h"

namespace zelt {

namespace {

// The host's reading of a date text; 0 when it reads none.
double ServerDate(const std::string& Text) {
    try {
        return StrToWQDateTime(Text);
    } catch (const rtl::EConvertError&) {
        return 0;
    }
}

}  // namespace

bool ValidConsultDates(const std::string& BeginText, const std::string& EndText, bool AllowEmpty) {
    const double begin = BeginText.empty() ? 0 : ServerDate(BeginText);
    const double end = EndText.empty() ? 0 : ServerDate(EndText);
    if (!AllowEmpty && (begin <= 0 || end <= 0)) return false;
    if (begin <= 0 && end <= 0) return true;
    // a date typed but not understood is refused, never kept as no date
    if ((!BeginText.empty() && begin <= 0) || (!EndText.empty() && end <= 0)) return false;
    // an empty text counts as 0, so a beginning without an end is later than it
    return begin <= end;
}

TfrmConsultsByDate::TfrmConsultsByDate(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmConsultsByDate");
    SetCaption("List Consults by Date Range");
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
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel = ui::Place<ui::TButton>(this, pnlBase, "cmdCancel", 257, 114, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject*) { Close(); };
}

void TfrmConsultsByDate::cmdOKClick() {
    const std::string beginText = calBeginDate->Text(), endText = calEndDate->Text();
    if (!ValidConsultDates(beginText, endText, false)) {
        InfoBox("Enter valid beginning and ending dates or press Cancel.", "Error in Date Range",
                ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    FBeginDate = beginText;
    FEndDate = endText;
    FAscending = radSort->ItemIndex() == 0;
    FChanged = true;
    Close();
}

bool SelectConsultDateRange(int FontSize, const TSelectContext& CurrentContext, TConsultDateRange& ConsultDateRange) {
    auto form = rtl::CreateUnique<TfrmConsultsByDate>(nullptr);
    form->Font()->SetSize(FontSize);
    int w = form->ClientWidth(), h = form->ClientHeight();
    ResizeToFont(FontSize, w, h);
    form->SetClientSize(w, h);
    form->pnlBase->SetAlign(ui::alClient);
    form->radSort->SetItemIndex(1);
    if (!CurrentContext.BeginDate.empty()) form->calBeginDate->SetText(CurrentContext.BeginDate);
    form->calEndDate->SetText(CurrentContext.EndDate.empty() ? "TODAY" : CurrentContext.EndDate);
    form->ShowModal();
    ConsultDateRange.Changed = form->FChanged;
    ConsultDateRange.BeginDate = form->FBeginDate;
    ConsultDateRange.EndDate = form->FEndDate;
    ConsultDateRange.Ascending = form->FAscending;
    return ConsultDateRange.Changed;
}

}  // namespace zelt
