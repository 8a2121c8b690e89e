// "Copy Medication Orders" and "Transfer Medication Orders": the medications tab's copies and
// transfers released immediately or delayed until a release event.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"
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

class TfrmMedCopy : public TfrmBase508Form {
public:
    explicit TfrmMedCopy(rtl::TComponent* AOwner);

    ui::TPanel* pnlTop;
    ui::TLabel* lblPtInfo;
    ui::TPanel* pnlInpatient;
    ui::TLabel* lblInstruction;
    ui::TLabel* lblInstruction2;
    ui::TPanel* pnlMiddle;
    ui::TGroupBox* grpChoice;
    ui::TRadioButton* radDelayed;
    ui::TRadioButton* radRelease;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    TfraEvntDelayList* fraEvntDelayList;

    TOrderDelayEvent FDelayEvent;
    bool FOKPressed = false;

    void cmdOKClick(rtl::TObject* Sender = nullptr);
    void cmdCancelClick(rtl::TObject* Sender = nullptr);
    void radDelayedClick(rtl::TObject* Sender = nullptr);
    void radReleaseClick(rtl::TObject* Sender = nullptr);
    void AdjustHeight();
};

extern TfrmMedCopy* frmMedCopy;

// ARadioText is "copied" or "transferred"; ALimit '\0' for a copy, else the transfer's limit
// ('C' no dialog and no delay, 'A' an outpatient's orders to inpatient, 'D' to outpatient).
// True when AnEvent is ready for the copy or transfer.
bool SetDelayEventForMed(const std::string& ARadioText, TOrderDelayEvent& AnEvent, bool& IsNewEvent, char ALimit);

}  // namespace zelt
