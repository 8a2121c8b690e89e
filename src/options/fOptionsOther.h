// "Other Parameters": the chart tab shown first, whether the last selected tab stays on patient
// change, the Meds tab's date range and the encounter appointments' range of days.
#pragma once

#include <string>
#include <vector>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TUpDown;
}  // namespace ui

namespace zelt {

class TQBDateBox;

class TfrmOptionsOther : public TfrmBase508Form {
public:
    explicit TfrmOptionsOther(rtl::TComponent* AOwner);

    ui::TComboBox* cboTab;
    ui::TCheckBox* chkLastTab;
    TQBDateBox *dtStart, *dtStop;
    ui::TEdit *txtEncStart, *txtEncStop;
    ui::TUpDown *spnEncStart, *spnEncStop;
    ui::TButton *btnEncDefaults, *btnOK, *btnCancel;

    double FstartDt = 0;
    double FstopDt = 0;
    int FEncStartDays = 0, FEncStopDays = 0, FEncDefStartDays = 0, FEncDefStopDays = 0;
    bool OK2Closed = true;
    int FLastTab = -1;      // the initial tab as loaded
    int FLastTabFlag = 0;   // the last-tab flag as loaded

    void dtStartExit();
    void dtStopExit();
    void EncChange(ui::TEdit* Box);
    void EncExit(ui::TEdit* Box);
    void btnEncDefaultsClick();
    void btnOKClick();
    void btnCancelClick();
    // The tab ID of the list's choice, -1 for none.
    int SelectedTab() const;

private:
    // Every range check, before anything is sent; false leaves the dialog open.
    bool RangesValid();
    std::vector<int> FTabIDs;  // in the list's order
};

void DialogOptionsOther(int topvalue, int leftvalue, int fontsize, int& actiontype);

}  // namespace zelt
