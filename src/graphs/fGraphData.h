// The hidden graph-data form: keeps the chart's graph data of one patient, which goes with every
// patient change.
#pragma once

#include <string>

#include "platform/ui/Forms.h"

namespace ui {
class TPanel;
}  // namespace ui

namespace zelt {

class TfrmGraphData : public ui::TForm {
public:
    explicit TfrmGraphData(rtl::TComponent* AOwner);
    ~TfrmGraphData() override;

    bool AllowContextChange(std::string& WhyNot);
    // Forgets the patient whose data are cached.
    void ClearPtData();

    ui::TPanel* pnlData;  // its hint holds the DFN of the cached patient
};

extern TfrmGraphData* frmGraphData;

}  // namespace zelt
