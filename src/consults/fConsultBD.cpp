// The date range view dialog.
#include "consults/fConsultBD.h"

#include "documents/uDateRangeBoxes.h"
#include "foundation/QBFn.h"
#include "platform/ui/Dialogs.h"
#include "session/rCore.h"

namespace zelt {

namespace {

// The host's reading of a date text; 0 when it reads none.
double ServerDate(const std::string& Text) {
    // Only a conversion error is turned into 0, which lets ValidConsultDates treat it with the
    // same test as a missing date. Other exceptions pass on to the caller.
    try {
        return StrToWQDateTime(Text);
    } catch (const rtl::EConvertError&) {
        return 0;
    }
}

}  // namespace

// Without AllowEmpty both dates must be readable. With it, two empty texts pass, and so does an
// end alone, since 0 is not later than it. Equal dates are a valid range of one day.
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
    pnlBase = PlaceDialogBase(this, "frmConsultsByDate", "List Consults by Date Range", 340, 150);
    PlaceDateBoxes(this, pnlBase, 180, 56, lblBeginDate, calBeginDate, lblEndDate, calEndDate);
    radSort = PlaceSortOrder(this, pnlBase, 200, 8, 132, "&Ascending (oldest first)", "&Descending (newest first)");
    PlaceOKCancel(this, pnlBase, 176, 114, 257, 114, cmdOK, cmdCancel);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel->OnClick = [this](rtl::TObject*) { Close(); };
}

void TfrmConsultsByDate::cmdOKClick() {
    // The texts are kept, not the numbers they were checked as, so an entry such as TODAY is
    // returned just as typed.
    const std::string beginText = calBeginDate->Text(), endText = calEndDate->Text();
    if (!ValidConsultDates(beginText, endText, false)) {
        InfoBox("Enter valid beginning and ending dates or press Cancel.", "Error in Date Range",
                ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    FBeginDate = beginText;
    FEndDate = endText;
    // Item 0 is the ascending choice, following the order of the captions given to PlaceSortOrder.
    FAscending = radSort->ItemIndex() == 0;
    FChanged = true;
    Close();
}

bool SelectConsultDateRange(int FontSize, const TSelectContext& CurrentContext, TConsultDateRange& ConsultDateRange) {
    auto form = rtl::CreateUnique<TfrmConsultsByDate>(nullptr);
    FitDialogToFont(form.get(), form->pnlBase, FontSize);
    // Newest first is the starting order on each run; the context's earlier order is not
    // consulted.
    form->radSort->SetItemIndex(1);
    if (!CurrentContext.BeginDate.empty()) form->calBeginDate->SetText(CurrentContext.BeginDate);
    form->calEndDate->SetText(CurrentContext.EndDate.empty() ? "TODAY" : CurrentContext.EndDate);
    form->ShowModal();
    // The fields are copied after Cancel as well, overwriting the caller's earlier range, so the
    // dates mean something only when Changed is true.
    ConsultDateRange.Changed = form->FChanged;
    ConsultDateRange.BeginDate = form->FBeginDate;
    ConsultDateRange.EndDate = form->FEndDate;
    ConsultDateRange.Ascending = form->FAscending;
    return ConsultDateRange.Changed;
}

}  // namespace zelt
