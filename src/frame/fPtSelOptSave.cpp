// The clinic save dialog of the patient list options.
#include "frame/fPtSelOptSave.h"

#include "foundation/QBFn.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

using ui::Place;

// Asks whether a clinic default is for all days or for the current day, passing question and
// answer through three globals. The caller sets clinDefaults before creating the dialog, because
// the constructor builds the question from it, and reads the two flags after the dialog closes.
// They outlive the dialog, so it may be freed first.
std::string clinDefaults;
bool clinDoSave = false;
bool clinSaveToday = false;

TfrmPtSelOptSave::TfrmPtSelOptSave(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmPtSelOptSave");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(330, 190);
    lblClinSettings = Place<ui::TMemo>(this, this, "lblClinSettings", 8, 8, 314, 54);
    lblClinSettings->SetReadOnly(true);
    rGrpClinSave = Place<ui::TRadioGroup>(this, this, "rGrpClinSave", 8, 68, 314, 80);
    rGrpClinSave->SetCaption("Select Desired Clinic Save Option:");
    rGrpClinSave->Items()->Add("Save For All Days of Week");
    rGrpClinSave->Items()->Add("Save For Current Day Only");
    btnOK = Place<ui::TButton>(this, this, "btnOK", 166, 156, 75, 25);
    btnOK->SetCaption("OK");
    btnOK->SetDefault(true);
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };
    btnCancel = Place<ui::TButton>(this, this, "btnCancel", 247, 156, 75, 25);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);

    ResizeFormToFont(this);
    SetCaption("Save Patient List Settings");
    // Resetting here means that Cancel, which sets neither flag, reads as "do not save" even after
    // an earlier save.
    clinDoSave = false;
    clinSaveToday = false;
    lblClinSettings->SetText("Save " + clinDefaults + "\r\n" + " defaults as follows?");
    // No option is preselected and OK stays disabled until one is clicked, so the user has to
    // choose between the two.
    rGrpClinSave->SetItemIndex(-1);
    btnOK->SetEnabled(false);
    rGrpClinSave->OnClick = [this](rtl::TObject*) { rGrpClinSaveClick(); };
}

void TfrmPtSelOptSave::rGrpClinSaveClick() { btnOK->SetEnabled(rGrpClinSave->ItemIndex() >= 0); }

void TfrmPtSelOptSave::btnOKClick() {
    switch (rGrpClinSave->ItemIndex()) {
        case 0: clinSaveToday = false; break;
        case 1: clinSaveToday = true; break;
        // Returns without a modal result, so the dialog stays open and clinDoSave stays false.
        default: InfoBox("No selection made", "Clinic Save Options", ui::MB_OK); return;
    }
    clinDoSave = true;
    SetModalResult(ui::mrOk);
}

}  // namespace zelt
