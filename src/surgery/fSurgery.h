// The surgery page: the patient's surgery cases, with its left pane kept at the user's width.
#pragma once

#include "chart/fPage.h"

namespace zelt {

class TfrmSurgery : public TfrmHSplit {
public:
    explicit TfrmSurgery(rtl::TComponent* AOwner);
    ~TfrmSurgery() override;
};

// The page while it exists; nullptr before the main window creates it and after it goes.
extern TfrmSurgery* frmSurgery;

}  // namespace zelt
