// The date range dialog of the view "Signed notes by date range".
#include "documents/fNotesBD.h"

#include "documents/uDateRangeBoxes.h"
#include "foundation/QBFn.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keyboard.h"
#include "session/rCore.h"

namespace zelt {

// Asks for a begin date, an end date and a sort order for the list of signed notes.
// SelectNoteDateRange presets the controls, runs the form modally and returns its FRange as a
// whole. Only the OK handler, once the dates pass its check, puts the entered values into FRange.
TfrmNotesByDate::TfrmNotesByDate(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    pnlBase = PlaceDialogBase(this, "frmNotesByDate", "List Signed Notes by Date Range", 340, 150);
    PlaceDateBoxes(this, pnlBase, 180, 56, lblBeginDate, calBeginDate, lblEndDate, calEndDate);
    radSort = PlaceSortOrder(this, pnlBase, 200, 8, 132, "&Ascending (oldest first)", "&Descending (newest first)");
    PlaceOKCancel(this, pnlBase, 176, 114, 257, 114, cmdOK, cmdCancel);
    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
    for (TQBDateBox* box : {calBeginDate, calEndDate})
        box->OnKeyDown = [this](rtl::TObject* Sender, ui::Word& Key, ui::TShiftState) {
            // Enter in either date box acts as OK; the key is zeroed first to mark it as handled.
            if (Key != ui::VK_RETURN) return;
            Key = 0;
            cmdOKClick(Sender);
        };
}

void TfrmNotesByDate::cmdOKClick(rtl::TObject*) {
    const std::string beginText = calBeginDate->Text(), endText = calEndDate->Text();
    // An empty box counts as 0. An empty begin with a later end therefore passes (0 is not
    // greater), while a begin date with an empty end is refused. Equal values pass, two empty
    // boxes included.
    const double beginValue = beginText.empty() ? 0 : StrToWQDateTime(beginText);
    const double endValue = endText.empty() ? 0 : StrToWQDateTime(endText);
    if (beginValue > endValue) {
        InfoBox("Enter valid beginning and ending dates or press Cancel.", "Error in Date Range",
                ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    FRange.Changed = true;
    // Both forms are kept: the text as entered, which can preset the boxes next time, and the
    // converted number.
    FRange.BeginDate = beginText;
    FRange.EndDate = endText;
    FRange.WQBeginDate = beginValue;
    FRange.WQEndDate = endValue;
    FRange.Ascending = radSort->ItemIndex() == 0;
    Close();
}

// Leaves FRange untouched, so the caller gets no dates from the boxes.
void TfrmNotesByDate::cmdCancelClick(rtl::TObject*) { Close(); }

void SelectNoteDateRange(int FontSize, const TDNXContext& CurrentContext, TNoteDateRange& NoteDateRange) {
    auto form = rtl::CreateUnique<TfrmNotesByDate>(nullptr);
    FitDialogToFont(form.get(), form->pnlBase, FontSize);
    form->calBeginDate->SetText(CurrentContext.BeginDate);
    // An open end is preset to today, whereas an empty begin date stays empty.
    form->calEndDate->SetText(CurrentContext.EndDate.empty() ? "TODAY" : CurrentContext.EndDate);
    form->radSort->SetItemIndex(CurrentContext.TreeAscending ? 0 : 1);
    // Keeps the view's sort order in the result when the dialog is cancelled.
    form->FRange.Ascending = CurrentContext.TreeAscending;
    form->ShowModal();
    NoteDateRange = form->FRange;
}

}  // namespace zelt
