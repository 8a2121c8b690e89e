// The expanded list of every IV route, for the infusion dialog's route.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"

namespace ui {
class TButton;
}  // namespace ui

namespace zelt {

class TQBComboBox;

class TfrmIVRoutes : public TfrmAutoSz {
public:
    explicit TfrmIVRoutes(rtl::TComponent* AOwner);
    ~TfrmIVRoutes() override;

    TQBComboBox* cboAllIVRoutes;
    ui::TButton *btnOK, *btnCancel;

    void btnOKClick();
    void btnCancelClick();
};

// The open list; nullptr otherwise.
extern TfrmIVRoutes* frmIVRoutes;

// True when the list closed with OK: Route is the chosen route line marked as taken from the
// expanded list, or '' when the user chose none.
bool ShowOtherRoutes(std::string& Route);

}  // namespace zelt
