// The form shown while the chart starts: the program's title on a plain panel.
#pragma once

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TfrmSplash : public ui::TForm {
public:
    explicit TfrmSplash(ui::TComponent* AOwner);

    ui::TPanel* pnlMain;
    ui::TLabel* lblTitle;
    ui::TLabel* lblVersion;
};

// Whether the command line lets the splash form show (SPLASH=OFF, in any case, does not).
bool SplashWanted();

}  // namespace zelt
