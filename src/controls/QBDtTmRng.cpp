// The date-range dialog.
#include "controls/QBDtTmRng.h"

#include <cmath>

#include "accessibility/QZ508AccessibilityManager.h"
#include "foundation/QBFn.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace zelt {

namespace {
// SetDateOnly and SetRequireTime swap the format only when it equals one of these two; any other
// format set by the caller is kept.
constexpr const char* RangeDateTime = "mmm d,yy@hh:nn";
constexpr const char* RangeDateOnly = "mmm d,yy";
}  // namespace

// Builds the whole form in code. The two boxes come first in the tab order, then OK and Cancel,
// although the buttons are created before the boxes.
TQBfrmDateRange::TQBfrmDateRange(rtl::TComponent* AOwner) : Tfrm2006Compatibility(AOwner) {
    SetName("QBfrmDateRange");
    SetCaption("Date Range");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(274, 132);

    lblInstruct = ui::Place<ui::TLabel>(this, this, "lblInstruct", 8, 8, 258, 28);
    lblInstruct->SetAutoSize(false);
    lblInstruct->SetWordWrap(true);
    lblInstruct->SetCaption("Select a date range -");
    lblStart = ui::Place<ui::TLabel>(this, this, "lblStart", 8, 42, 121, 13);
    lblStart->SetCaption("Begin Date");
    lblStop = ui::Place<ui::TLabel>(this, this, "lblStop", 145, 42, 121, 13);
    lblStop->SetCaption("End Date");

    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 110, 98, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->SetTabOrder(2);
    // OK is given no modal result of its own, unlike Cancel, because cmdOKClick must check the
    // boxes before the dialog may close.
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 191, 98, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->SetModalResult(ui::mrCancel);
    cmdCancel->SetTabOrder(3);
    QZ508Man = rtl::Create<TQZ508AccessibilityManager>(this);
    QZ508Man->SetName("QZ508Man");

    FCalStart = rtl::Create<TQBDateBox>(this);
    FCalStart->SetParent(this);
    FCalStart->SetBounds(8, 58, 121, 21);
    FCalStart->SetTabOrder(0);
    FCalStop = rtl::Create<TQBDateBox>(this);
    FCalStop->SetParent(this);
    FCalStop->SetBounds(145, 58, 121, 21);
    FCalStop->SetTabOrder(1);
    // once the form and its parts are whole and loaded
    OnCreate = [this](rtl::TObject*) {
        ResizeAnchoredFormToFont(this);
        UpdateColorsFor508Compliance(this);
        QZ508Man->SetAccessText(FCalStart, "From date/time. Press the enter key to access.");
        QZ508Man->SetAccessText(FCalStop, "Through date/time. Press the enter key to access.");
    };
}

// Each early return leaves the modal result unset, and that keeps the dialog open. The start box
// is checked first, so one message is shown at a time.
void TQBfrmDateRange::cmdOKClick() {
    std::string error;
    FCalStart->Validate(error);
    if (!error.empty()) {
        ui::Application->MessageBox(error, "Start Date Error", ui::MB_OK);
        return;
    }
    FCalStop->Validate(error);
    if (!error.empty()) {
        ui::Application->MessageBox(error, "Stop Date Error", ui::MB_OK);
        return;
    }
    // a range that ends before it begins would select nothing; one day alone is a range
    const double start = FCalStart->WQDateTime(), stop = FCalStop->WQDateTime();
    if (start > 0 && stop > 0 && start > stop) {
        ui::Application->MessageBox("The start date must not be after the stop date.", "Stop Date Error",
                                    ui::MB_OK);
        return;
    }
    SetModalResult(ui::mrOk);
}

TQBDateRangeDlg::TQBDateRangeDlg(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

// The text is made with the format in force now; a later SetFormat does not redo it.
void TQBDateRangeDlg::SetWQDateStart(double Value) {
    FWQDateStart = Value;
    FTextOfStart = FormatWQDateTime(FFormat, Value);
}

void TQBDateRangeDlg::SetWQDateStop(double Value) {
    FWQDateStop = Value;
    FTextOfStop = FormatWQDateTime(FFormat, Value);
}

void TQBDateRangeDlg::SetTextOfStart(const std::string& Value) {
    FTextOfStart = Value;
    // Without a number, Execute puts the text itself into the box. Setting the text or the number
    // thus replaces the other.
    FWQDateStart = 0;
}

void TQBDateRangeDlg::SetTextOfStop(const std::string& Value) {
    FTextOfStop = Value;
    FWQDateStop = 0;
}

void TQBDateRangeDlg::SetDateOnly(bool Value) {
    FDateOnly = Value;
    if (Value) {
        FRequireTime = false;
        // The fraction holds the time, so 3240315.14 becomes 3240315.
        SetWQDateStart(std::floor(FWQDateStart));
        SetWQDateStop(std::floor(FWQDateStop));
        if (FFormat == RangeDateTime) FFormat = RangeDateOnly;
    }
}

void TQBDateRangeDlg::SetRequireTime(bool Value) {
    FRequireTime = Value;
    if (Value) {
        if (FFormat == RangeDateOnly) FFormat = RangeDateTime;
        // Only clears the flag, since the rest of SetDateOnly runs for true alone; the two setters
        // therefore do not call each other in a loop.
        SetDateOnly(false);
    }
}

// Each call makes a new form, which is freed on return. The results are copied back only after OK,
// so Cancel leaves the properties as they were.
bool TQBDateRangeDlg::Execute() {
    auto form = rtl::CreateUnique<TQBfrmDateRange>(nullptr);
    form->FCalStart->SetText(FTextOfStart);
    form->FCalStop->SetText(FTextOfStop);
    // A positive number takes precedence over the text put in above, and the box then shows it in
    // this dialog's format.
    if (FWQDateStart > 0) {
        form->FCalStart->SetWQDateTime(FWQDateStart);
        form->FCalStart->SetText(FormatWQDateTime(FFormat, FWQDateStart));
    }
    if (FWQDateStop > 0) {
        form->FCalStop->SetWQDateTime(FWQDateStop);
        form->FCalStop->SetText(FormatWQDateTime(FFormat, FWQDateStop));
    }
    for (TQBDateBox* box : {form->FCalStart, form->FCalStop}) {
        box->SetDateOnly(FDateOnly);
        box->SetRequireTime(FRequireTime);
    }
    // These replace the captions the form's constructor gave the labels.
    form->lblInstruct->SetCaption(FInstruction);
    form->lblStart->SetCaption(FLabelStart);
    form->lblStop->SetCaption(FLabelStop);
    const bool ok = form->ShowModal() == ui::mrOk;
    if (ok) {
        // Everything is read while the form still exists; text, number and relative form are taken
        // from the same box so that they agree.
        FTextOfStart = form->FCalStart->Text();
        FTextOfStop = form->FCalStop->Text();
        FWQDateStart = form->FCalStart->WQDateTime();
        FWQDateStop = form->FCalStop->WQDateTime();
        FRelativeStart = form->FCalStart->RelativeTime();
        FRelativeStop = form->FCalStop->RelativeTime();
    }
    return ok;
}

}  // namespace zelt
