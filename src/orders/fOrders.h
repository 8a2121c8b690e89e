// The orders page: the patient's orders by view, with its left pane kept at the user's width.
#pragma once

#include "frame/fPage.h"

namespace zelt {

class TfrmOrders : public TfrmHSplit {
public:
    explicit TfrmOrders(rtl::TComponent* AOwner);
    ~TfrmOrders() override;
};

// The page while it exists; nullptr before the main window creates it and after it goes.
extern TfrmOrders* frmOrders;

}  // namespace zelt
