// The consults page: the patient's consult requests, with its left pane kept at the user's width.
#pragma once

#include "frame/fPage.h"

namespace zelt {

class TfrmConsults : public TfrmHSplit {
public:
    explicit TfrmConsults(rtl::TComponent* AOwner);
    ~TfrmConsults() override;
};

// The page while it exists; nullptr before the main window creates it and after it goes.
extern TfrmConsults* frmConsults;

}  // namespace zelt
