// The problems page: the patient's problem list, with its left pane kept at the user's width.
#pragma once

#include "frame/fPage.h"

namespace zelt {

class TfrmProblems : public TfrmHSplit {
public:
    explicit TfrmProblems(rtl::TComponent* AOwner);
    ~TfrmProblems() override;
};

// The page while it exists; nullptr before the main window creates it and after it goes.
extern TfrmProblems* frmProblems;

}  // namespace zelt
