// "Copy Orders": the orders tab's copies released immediately or delayed until a release event.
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

class TfrmCopyOrders : public TfrmBase508Form {
public:
    explicit TfrmCopyOrders(rtl::TComponent* AOwner);

    ui::TPanel* pnlTop;
    ui::TLabel* lblPtInfo;
    ui::TPanel* pnlInfo;
    ui::TLabel* lblInstruction;
    ui::TLabel* lblInstruction2;
    ui::TPanel* pnlMiddle;
    ui::TGroupBox* grpChoice;
    ui::TRadioButton* radRelease;
    ui::TRadioButton* radEvtDelay;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    TfraEvntDelayList* fraEvntDelayList;

    bool OKPressed = false;

    void cmdOKClick(rtl::TObject* Sender = nullptr);
    void cmdCancelClick(rtl::TObject* Sender = nullptr);
    void radEvtDelayClick(rtl::TObject* Sender = nullptr);
    void radReleaseClick(rtl::TObject* Sender = nullptr);
    // The top panel fits the patient line and the hints; the dialog fits the shown parts.
    void AdjustHeight();
};

extern TfrmCopyOrders* frmCopyOrders;

// Asks how the orders tab's copies are released. True when the user confirmed: with a delay
// event the outputs name the destination patient event, whether it had to be made and whether
// it has already occurred.
bool SetViewForCopy(bool& IsNewEvent, bool& DoesDestEvtOccur, int& DestPtEvtID, std::string& DestPtEvtName);

}  // namespace zelt
