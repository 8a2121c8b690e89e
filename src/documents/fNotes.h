// The notes page: the patient's progress notes, with its left pane kept at the user's width.
#pragma once

#include "frame/fPage.h"

namespace zelt {

class TfrmNotes : public TfrmHSplit {
public:
    explicit TfrmNotes(rtl::TComponent* AOwner);
    ~TfrmNotes() override;
};

// The page while it exists; nullptr before the main window creates it and after it goes.
extern TfrmNotes* frmNotes;

}  // namespace zelt
