// The program's first main window: it connects and signs on to the host as it is created, then
// shows who uses the chart on which server, a menu to leave, and the status bar that status texts
// go to. Later issues replace it with the chart's main window.
#pragma once

#include <string>

#include "foundation/QBFn.h"  // UM_STATUSTEXT, the message that carries a status-bar text
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// The application context the chart runs in.
inline constexpr const char* ChartContext = "QB ZELT GUI CHART";

// "Ostrel ZELT in use by: " + the user's name in mixed case + "  (" + the server + ")".
std::string InUseCaption(const std::string& UserName, const std::string& ServerName);

class TfrmFirstWindow : public ui::TForm {
public:
    explicit TfrmFirstWindow(ui::TComponent* AOwner);

    // Whether the window's creation connected and signed on; when not, the user has been told
    // why (unless the choice of server was cancelled) and the program ends.
    bool SignedOn() const { return FSignedOn; }

    ui::TMainMenu* mnuMain;
    ui::TMenuItem* mnuFile;
    ui::TMenuItem* mnuFileExit;
    ui::TPanel* pnlClient;
    ui::TLabel* lblTitle;
    ui::TStatusBar* stsArea;

protected:
    void DoCreate() override;

private:
    bool FSignedOn = false;
};

}  // namespace zelt
