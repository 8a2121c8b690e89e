// "Vital Measurement Order": a vital sign measured on a schedule, from a start and until an
// optional stop, with free-text instructions for the nurses.
#pragma once

#include "orderdialogs/uConsultDialogs.h"
#include "orders/fODBase.h"

namespace ui {
class TLabel;
}  // namespace ui

namespace zelt {

class TCaptionEdit;
class TQBComboBox;
class TQBDateBox;

class TfrmODVitals : public TfrmODBase {
public:
    explicit TfrmODVitals(rtl::TComponent* AOwner);

    void InitDialog() override;
    void SetupDialog(int OrderAction, const std::string& ID) override;
    void Validate(std::string& AnErrMsg) override;
    // The responses written again from the five controls.
    void ControlChange(rtl::TObject* Sender = nullptr);

    ui::TLabel *lblMeasurement, *lblSchedule, *lblStart, *lblStop, *lblComment;
    TQBComboBox* cboMeasurement;
    TQBComboBox* cboSchedule;
    TQBDateBox* calStart;
    TQBDateBox* calStop;
    TCaptionEdit* txtComment;

private:
    // the encounter may not change under an order being written
    TVisitPanelHold FVisitPanel;
};

}  // namespace zelt
