// The other visit information a reminder dialog files with its encounter data: the service
// connection and exposure answers, and the date and time its vital signs were taken.
#pragma once

#include <array>

#include "encounter/rVOK.h"
#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TLabel;
}  // namespace ui

namespace zelt {

class TfraVisitRelated;
class TQBDateBox;

// The nine answers in the frame's order: service connection, agent orange, ionizing radiation,
// southwest Asia, MST, head and neck cancer, combat veteran, the camp's exposure, and the one
// after it; 1 yes, 0 no, -1 not asked.
using TVisitRelatedAnswers = std::array<int, 9>;

class TfrmRemVisitInfo : public TfrmBase508Form {
public:
    explicit TfrmRemVisitInfo(rtl::TComponent* AOwner);

    TfraVisitRelated* fraVisitRelated;
    ui::TLabel* lblVital;
    TQBDateBox* dteVitals;
    ui::TButton* btnNow;
    ui::TButton* btnOK;
    ui::TButton* btnCancel;
};

// Shows the dialog with the allowed questions, the answers and the vitals date (now when 0).
// On OK the answers and the date entered are given back and the answer is true.
bool ShowRemVisitInfo(const TSCConditions& SCCond, TVisitRelatedAnswers& Answers, double& VitalsDate);

}  // namespace zelt
