// The older inpatient medication order dialog: a unit-dose order of a medication, its dispense
// drug, a typed dosage, route, schedule, priority and comments.
#pragma once

#include <string>

#include "orderdialogs/fODMedOld.h"

namespace ui {
class TEdit;
}  // namespace ui

namespace zelt {

class TfrmODMedIn : public TfrmODMedOld {
public:
    explicit TfrmODMedIn(rtl::TComponent* AOwner);

    void InitDialog() override;
    void SetupDialog(int OrderAction, const std::string& ID) override;
    void Validate(std::string& AnErrMsg) override;
    void ControlChange(rtl::TObject* Sender = nullptr) override;
    void ResetOnMedChange() override;
    void SetOnOISelect() override;

    ui::TLabel* lblDosage;
    ui::TEdit* txtDosage;

protected:
    void RestoreQuickOrder() override;
};

}  // namespace zelt
