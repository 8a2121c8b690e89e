// The effective-date dialog.
#include "controls/fEffectDate.h"

#include "foundation/QBFn.h"

namespace zelt {

TfrmEffectDate::TfrmEffectDate(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmEffectDate");
    SetCaption("Discharge Date");
    SetBorderStyle(ui::bsDialog);
    SetBorderIcons(0);
    SetPosition(ui::poScreenCenter);
    SetClientSize(290, 130);

    stxtInstruct = ui::Place<ui::TStaticText>(this, this, "stxtInstruct", 8, 8, 274, 17);
    stxtInstruct->SetCaption("Enter the date this discharge will become effective.");
    stxtPharmacy = ui::Place<ui::TStaticText>(this, this, "stxtPharmacy", 8, 26, 274, 17);
    stxtPharmacy->SetCaption("(This aids pharmacy in preparing prescriptions.)");

    lblEffective = ui::Place<ui::TLabel>(this, this, "lblEffective", 8, 54, 70, 13);
    lblEffective->SetCaption("Effective Date");
    calEffective = ui::Place<TQBDateBox>(this, this, "calEffective", 8, 70, 140, 21);
    calEffective->SetDateOnly(true);
    // Stays in the box when ObtainEffectiveDate is given 0, so OK can be pressed at once for the
    // current day.
    calEffective->SetText("Today");
    lblEffective->SetFocusControl(calEffective);

    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 126, 98, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 207, 98, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
}

// Refuses to close while the box holds no valid date, so ObtainEffectiveDate can read the date
// value without checking it again.
void TfrmEffectDate::cmdOKClick(rtl::TObject*) {
    // text the server cannot read is no date: the user corrects it or cancels
    if (!calEffective->IsValid()) {
        // Validate is called here just for its wording of the problem; a general text takes its
        // place when it gives none, so the message box is never blank.
        std::string error;
        calEffective->Validate(error);
        InfoBox(error.empty() ? "Invalid Date/Time" : error, "Unable to interpret date/time entry.",
                0);
        return;
    }
    // ObtainEffectiveDate looks at this after ShowModal to tell OK from a cancel.
    OKPressed = true;
    Close();
}

void TfrmEffectDate::cmdCancelClick(rtl::TObject*) { Close(); }

bool ObtainEffectiveDate(double& ADate) {
    auto form = rtl::CreateUnique<TfrmEffectDate>(nullptr);
    ResizeFormToFont(form.get());
    // 0 stands for no date yet and must not reach the box, where it would replace "Today".
    if (ADate != 0) form->calEffective->SetWQDateTime(ADate);
    form->ShowModal();
    // A cancel returns before ADate is written, so the caller's date survives it.
    if (!form->OKPressed) return false;
    ADate = form->calEffective->WQDateTime();
    return true;
}

}  // namespace zelt
