// "Date Range Defaults on Cover Sheet": how many days back the cover sheet shows lab results for
// inpatients and outpatients, and its range of appointments and visits around today.
#pragma once

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TUpDown;
}  // namespace ui

namespace zelt {

class TfrmOptionsDays : public TfrmBase508Form {
public:
    explicit TfrmOptionsDays(rtl::TComponent* AOwner);

    ui::TEdit *txtLabInpatient, *txtLabOutpatient, *txtVisitStart, *txtVisitStop;
    ui::TUpDown *spnLabInpatient, *spnLabOutpatient, *spnVisitStart, *spnVisitStop;
    ui::TLabel *txtLabText, *txtVisitText;
    ui::TButton *btnLabDefaults, *btnVisitDefaults, *btnOK, *btnCancel;
    bool FStartEntered = false;
    bool FStopEntered = false;

    // A step of a visit box as by its spin control: +1 up, -1 down.
    void VisitStep(ui::TEdit* Box, int Delta);
    void VisitExit(ui::TEdit* Box);
    void LabChange(ui::TEdit* Box);
    void LabExit(ui::TEdit* Box);
    void LabDefaults();
    void VisitDefaults();
    void btnOKClick();
    void RefreshLabText();
    void RefreshVisitText();

private:
    bool& EnteredFlag(ui::TEdit* Box) { return Box == txtVisitStart ? FStartEntered : FStopEntered; }
};

void DialogOptionsDays(int topvalue, int leftvalue, int fontsize, int& actiontype);

}  // namespace zelt
