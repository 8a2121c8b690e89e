// The clinic save dialog of the patient list options: whether a clinic and its appointment range
// become the default list for every day of the week or for today only.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TMemo;
class TRadioGroup;
}  // namespace ui

namespace zelt {

class TfrmPtSelOptSave : public TfrmBase508Form {
public:
    explicit TfrmPtSelOptSave(rtl::TComponent* AOwner);

    ui::TMemo* lblClinSettings;
    ui::TRadioGroup* rGrpClinSave;
    ui::TButton* btnOK;
    ui::TButton* btnCancel;

    void btnOKClick();

private:
    void rGrpClinSaveClick();
};

// The clinic and range the dialog names, and its answer.
extern std::string clinDefaults;
extern bool clinDoSave;
extern bool clinSaveToday;

}  // namespace zelt
