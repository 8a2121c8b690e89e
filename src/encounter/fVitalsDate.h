// The small dialog that asks for a measurement date-time, and the check that measurements do not
// lie in the future.
#pragma once

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TLabel;
}  // namespace ui

namespace zelt {

class TQBDateBox;

class TfrmVitalsDate : public TfrmBase508Form {
public:
    explicit TfrmVitalsDate(rtl::TComponent* AOwner);

    ui::TLabel* lblDate;
    TQBDateBox* dteVitals;
    ui::TButton* btnOK;
    ui::TButton* btnCancel;
    ui::TButton* btnNow;
    bool OKPressed = false;
};

// True when ADate may be used: a date in the future is asked about until the user gives a date
// that is not, or declines (false; the measurements are then dropped). SkipFirst opens the dialog
// at once; Show offers its "NOW" button.
bool ValidVitalsDate(double& ADate, bool SkipFirst = false, bool Show = true);

}  // namespace zelt
