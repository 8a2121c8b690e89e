// The discharge-summaries page, with its left pane kept at the user's width.
#pragma once

#include "chart/fPage.h"

namespace zelt {

class TfrmDCSumm : public TfrmHSplit {
public:
    explicit TfrmDCSumm(rtl::TComponent* AOwner);
    ~TfrmDCSumm() override;
};

// The page while it exists; nullptr before the main window creates it and after it goes.
extern TfrmDCSumm* frmDCSumm;

}  // namespace zelt
