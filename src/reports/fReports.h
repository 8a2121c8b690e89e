// The reports page: the patient's reports by tree, with its left pane kept at the user's width.
#pragma once

#include "frame/fPage.h"

namespace zelt {

class TfrmReports : public TfrmHSplit {
public:
    explicit TfrmReports(rtl::TComponent* AOwner);
    ~TfrmReports() override;
};

// The page while it exists; nullptr before the main window creates it and after it goes.
extern TfrmReports* frmReports;

}  // namespace zelt
