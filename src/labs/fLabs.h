// The labs page: the patient's laboratory results, with its left pane kept at the user's width.
#pragma once

#include "frame/fPage.h"

namespace zelt {

class TfrmLabs : public TfrmHSplit {
public:
    explicit TfrmLabs(rtl::TComponent* AOwner);
    ~TfrmLabs() override;
};

// The page while it exists; nullptr before the main window creates it and after it goes.
extern TfrmLabs* frmLabs;

}  // namespace zelt
