// The "Discharge Date" dialog: the date a discharge becomes effective.
#pragma once

#include "controls/QBDtTm.h"
#include "foundation/fAutoSz.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TfrmEffectDate : public TfrmAutoSz {
public:
    explicit TfrmEffectDate(rtl::TComponent* AOwner);

    ui::TLabel* lblEffective;
    ui::TStaticText* stxtInstruct;
    ui::TStaticText* stxtPharmacy;
    TQBDateBox* calEffective;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;

    bool OKPressed = false;

    // Closes only on a date the server can read.
    void cmdOKClick(rtl::TObject* Sender);
    void cmdCancelClick(rtl::TObject* Sender);
};

// Shows "Discharge Date" with ADate (or "Today" for 0); on OK ADate becomes the chosen date.
bool ObtainEffectiveDate(double& ADate);

}  // namespace zelt
