// The countdown dialog shown when the session has been idle: it counts the user's count-down
// seconds (after a first pause of five) and closes the session unless the user asks to go on.
#pragma once

#include <functional>

#include "chart/uTimerClock.h"
#include "foundation/fAutoSz.h"

namespace ui {
class TButton;
class TImage;
class TLabel;
class TPanel;
class TStaticText;
}  // namespace ui

namespace zelt {

class TfrmTimeout : public TfrmAutoSz {
public:
    explicit TfrmTimeout(rtl::TComponent* AOwner);

    ui::TStaticText* lblIdle;
    ui::TStaticText* lblPress;
    ui::TLabel* lblCount;
    ui::TButton* cmdContinue;
    ui::TButton* btnClose;
    ui::TPanel* pnlWarning;
    ui::TImage* imgWarning;
    ui::TLabel* lblWarning;
    ui::TLabel* lblWarningMultiple;
    ui::TLabel* lblWarningAppliesTo;
    ui::TLabel* lblWarningPatient;
    TClockTimer* timCountDown;

    bool Continue = false;  // the user chose to go on
    int Count = 0;

private:
    void FormCreate(rtl::TObject* Sender);
    void FormShow(rtl::TObject* Sender);
    void timCountDownTimer(rtl::TObject* Sender);
    void cmdContinueClick(rtl::TObject* Sender);
    void btnCloseClick(rtl::TObject* Sender);
};

// Shows the dialog; true when the session is to close.
bool AllowTimeout();

// The information beep of the dialog; answers the one it replaces. The layer offers no beep of
// its own yet, so none sounds until the program puts one in place.
using TBeepProc = std::function<void()>;
TBeepProc SetTimeoutBeep(TBeepProc Beep);

}  // namespace zelt
