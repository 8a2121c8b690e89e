// The program's first main window: the title, a menu to leave, and the status bar that status
// texts go to. Later issues replace it with the chart's main window.
#pragma once

#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// The message that carries a status-bar text (LParam points to the text).
inline constexpr ui::UINT UM_STATUSTEXT = 0x052E;

class TfrmFirstWindow : public ui::TForm {
public:
    explicit TfrmFirstWindow(ui::TComponent* AOwner);

    ui::TMainMenu* mnuMain;
    ui::TMenuItem* mnuFile;
    ui::TMenuItem* mnuFileExit;
    ui::TPanel* pnlClient;
    ui::TLabel* lblTitle;
    ui::TStatusBar* stsArea;
};

}  // namespace zelt
