// The splash screen the program block shows while the chart starts.
#pragma once

#include "foundation/fBase508Form.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TfrmSplash : public TfrmBase508Form {
public:
    // Fills its version texts from the program file's version block.
    explicit TfrmSplash(rtl::TComponent* AOwner);

    ui::TPanel* pnlMain;
    ui::TStaticText* lblSplash;
    ui::TStaticText* lblVersion;
    ui::TStaticText* lblMaker;
    ui::TImage* imgLogo;
    ui::TMemo* mem508;
};

}  // namespace zelt
