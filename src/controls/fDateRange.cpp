// The date-range dialog and its check of the two dates.
#include "controls/fDateRange.h"

#include "foundation/QBFn.h"

namespace {
const std::string CRLF = "\r\n";
}

namespace zelt {

TfrmDateRange::TfrmDateRange(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmDateRange");
    SetCaption("Date Range");
    SetPosition(ui::poScreenCenter);
    SetClientSize(241, 137);

    lblInstruct = rtl::Create<TQBOffsetLabel>(this);
    lblInstruct->SetName("lblInstruct");
    lblInstruct->SetParent(this);
    lblInstruct->SetAlign(ui::alTop);
    lblInstruct->SetHorzOffset(8);
    lblInstruct->SetVertOffset(8);
    lblInstruct->SetWordWrap(true);
    lblInstruct->SetCaption("Select a date range -");

    lblStart = ui::Place<ui::TLabel>(this, this, "lblStart", 8, 36, 53, 13);
    lblStart->SetCaption("Begin Date");
    txtStart = ui::Place<TQBDateBox>(this, this, "txtStart", 8, 52, 108, 21);
    txtStart->SetDateOnly(false);
    txtStart->SetRequireTime(false);
    lblStart->SetFocusControl(txtStart);

    lblStop = ui::Place<ui::TLabel>(this, this, "lblStop", 124, 36, 45, 13);
    lblStop->SetCaption("End Date");
    txtStop = ui::Place<TQBDateBox>(this, this, "txtStop", 124, 52, 108, 21);
    txtStop->SetDateOnly(false);
    txtStop->SetRequireTime(false);
    lblStop->SetFocusControl(txtStop);

    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 76, 100, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 157, 100, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
}

// Both boxes are checked before anything is shown, so two bad dates are reported in one message
// and the dialog stays open until none is left. The stop date must be strictly later: two equal
// date-times are refused. An empty stop box skips the comparison, which leaves the range open at
// its end.
void TfrmDateRange::cmdOKClick(rtl::TObject*) {
    std::string messages, error;
    txtStart->Validate(error);
    // An empty error text is what marks the date as valid; Validate's other results are not used.
    const bool startValid = error.empty();
    if (!startValid) messages += "The start date is not valid." + CRLF;
    txtStop->Validate(error);
    const bool stopValid = error.empty();
    if (!stopValid) messages += "The stop date is not valid." + CRLF;
    // dates that could not be read are not compared
    if (startValid && stopValid && !txtStop->Text().empty() &&
        !(txtStart->WQDateTime() < txtStop->WQDateTime()))
        messages += "The stop date must be after the start date." + CRLF;
    if (!messages.empty()) {
        InfoBox(messages, "Unable to interpret date/time entry.", 0);
        return;
    }
    // Set just on this path and before Close, because ExecuteDateRange reads it once ShowModal
    // returns. Cancel leaves it false.
    OKPressed = true;
    Close();
}

void TfrmDateRange::cmdCancelClick(rtl::TObject*) { Close(); }

// The form has no owner, so the unique pointer frees it on each way out. Start and Stop are
// written on OK alone; after a cancel the caller still has its own texts.
bool ExecuteDateRange(std::string& Start, std::string& Stop, const std::string&,
                      const std::string& ATitle, const std::string& Instruct,
                      const std::string& StartLabel, const std::string& StopLabel) {
    auto form = rtl::CreateUnique<TfrmDateRange>(nullptr);
    ResizeFormToFont(form.get());
    if (!ATitle.empty()) form->SetCaption(ATitle);
    if (!Instruct.empty()) form->lblInstruct->SetCaption(Instruct);
    if (!StartLabel.empty()) form->lblStart->SetCaption(StartLabel);
    if (!StopLabel.empty()) form->lblStop->SetCaption(StopLabel);
    // The texts go into the boxes unparsed, so a start or stop that cannot be read is first
    // reported when the user presses OK.
    form->txtStart->SetText(Start);
    form->txtStop->SetText(Stop);
    form->ShowModal();
    if (!form->OKPressed) return false;
    // The text is returned, not the date value, so a caller that needs a date has to convert it.
    Start = form->txtStart->Text();
    Stop = form->txtStop->Text();
    return true;
}

}  // namespace zelt
