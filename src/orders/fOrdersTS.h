// "Release Orders": release the new orders immediately or delay them until the release event the
// user picks, with the patient's place and treating specialty above the choice.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"
#include "orders/rOrders.h"

namespace ui {
class TButton;
class TGroupBox;
class TLabel;
class TPanel;
class TRadioButton;
}  // namespace ui

namespace zelt {

class TfraEvntDelayList;

class TfrmOrdersTS : public TfrmAutoSz {
public:
    explicit TfrmOrdersTS(rtl::TComponent* AOwner);

    ui::TPanel* pnlTop;
    ui::TLabel* lblPtInfo;
    ui::TPanel* pnldif;
    ui::TLabel* lblInstruction;
    ui::TLabel* lblInstruction2;
    ui::TGroupBox* grpChoice;
    ui::TRadioButton* radReleaseNow;
    ui::TRadioButton* radDelayed;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    TfraEvntDelayList* fraEvntDelayList;

    bool OKPressed = false;
    bool FResult = false;
    bool FImmediatelyRelease = false;
    bool F1stClick = true;
    std::string FCurrSpecialty;

    void cmdOKClick(rtl::TObject* Sender = nullptr);
    void cmdCancelClick(rtl::TObject* Sender = nullptr);
    void radReleaseNowClick(rtl::TObject* Sender = nullptr);
    void radDelayedClick(rtl::TObject* Sender = nullptr);

private:
    void StillDelay();
    void Refuse(const std::string& Text);
};

// The open dialog, while it is shown.
extern TfrmOrdersTS* frmOrdersTS;

// Asks whether new orders are released now or delayed. ACaption, when given, names the delay
// choice; a positive AnEvent.EventIFN is the event to preselect. True with a confirmed event in
// AnEvent and its default dialog and order set in ADlgLst; false with IsRealeaseNow set when the
// orders are to be released now; false and nothing changed after Cancel.
bool ShowDelayedEventsTreatingSepecialty(const std::string& ACaption, TOrderDelayEvent& AnEvent,
                                         rtl::TStringList& ADlgLst, bool& IsRealeaseNow,
                                         char AnLimitEvtType = '\0');

}  // namespace zelt
