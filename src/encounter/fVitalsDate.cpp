// The vitals date dialog.
#include "encounter/fVitalsDate.h"

#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt {

namespace {

constexpr const char* CRLF = "\r\n";

// The buttons differ only in left edge; all sit 64 down at 75 by 25, so the dialog's client height
// of 98 leaves 9 below them.
ui::TButton* NewButton(ui::TForm* Form, const char* Name, const char* Caption, int Left) {
    auto* button = ui::Place<ui::TButton>(Form, Form, Name, Left, 64, 75, 25);
    button->SetCaption(Caption);
    return button;
}

}  // namespace

TfrmVitalsDate::TfrmVitalsDate(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmVitalsDate");
    SetCaption("Vitals Date & Time");
    SetPosition(ui::poScreenCenter);
    SetClientSize(260, 98);
    lblDate = ui::Place<ui::TLabel>(this, this, "lblDate", 8, 8, 244, 16);
    lblDate->SetCaption("Enter Vital Entry Date and Time:");
    dteVitals = ui::Place<TQBDateBox>(this, this, "dteVitals", 8, 28, 244, 22);
    dteVitals->SetRequireTime(true);
    dteVitals->SetCaption("Enter Vital Entry Date and Time:");
    lblDate->SetFocusControl(dteVitals);
    btnNow = NewButton(this, "btnNow", "NOW", 8);
    btnOK = NewButton(this, "btnOK", "&OK", 96);
    btnOK->SetDefault(true);
    btnCancel = NewButton(this, "btnCancel", "&Cancel", 177);
    btnCancel->SetCancel(true);
    // Only fills in the text; the dialog stays open and the user still has to confirm with OK.
    btnNow->OnClick = [this](rtl::TObject*) { dteVitals->SetText("NOW"); };
    btnOK->OnClick = [this](rtl::TObject*) {
        // The caller reads this flag after the dialog has closed, and no other way of closing sets
        // it.
        OKPressed = true;
        Close();
    };
    btnCancel->OnClick = [this](rtl::TObject*) { Close(); };
    ResizeAnchoredFormToFont(this);
}

// Each pass asks about a future date, shows the dialog, and tests the new value at the loop head.
// With SkipFirst and a past date the dialog comes up once without the question. On false, ADate
// still holds the future date.
bool ValidVitalsDate(double& ADate, bool SkipFirst, bool Show) {
    bool result = true;
    bool first = SkipFirst;
    while (result && (first || ADate > WQNow())) {
        if (!first) {
            const std::string question = "Vital sign Date/Time entered (" + FormatWQDateTime("mmm dd yyyy hh:nn", ADate) +
                                         ") cannot be in the future." + CRLF +
                                         "If you do not change the entered date/time vitals information will be lost." +
                                         CRLF + "Do you want to enter a new Date/Time?";
            if (InfoBox(question, "Invalid Vital Entry Date/Time", ui::MB_YESNO | ui::MB_ICONWARNING) != ui::IDYES) {
                result = false;
                break;
            }
        }
        first = false;
        // A fresh form each round starts with OKPressed false, so an earlier OK cannot carry over.
        auto form = rtl::CreateUnique<TfrmVitalsDate>(nullptr);
        form->dteVitals->SetWQDateTime(ADate);
        form->btnNow->SetVisible(Show);
        form->ShowModal();
        // After Cancel ADate stays as it was: a past date ends the loop with true, a future one
        // brings the question back.
        if (form->OKPressed) ADate = form->dteVitals->WQDateTime();
    }
    return result;
}

}  // namespace zelt
