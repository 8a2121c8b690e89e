// Changing an unreleased renewal: its refills and pick-up place, or its start and stop.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"
#include "orders/rOrders.h"

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TMemo;
class TPanel;
}  // namespace ui

namespace zelt {

class TQBComboBox;
class TQBDateBox;

class TfrmODChangeUnreleasedRenew : public TfrmAutoSz {
public:
    explicit TfrmODChangeUnreleasedRenew(rtl::TComponent* AOwner);
    ui::TPanel *Panel2, *Panel3;
    ui::TLabel *lblRefill, *lblPickup, *lblStart, *lblStop;
    ui::TEdit* edtRefill;
    TQBComboBox* cboPickup;
    TQBDateBox *txtStart, *txtStop;
    ui::TMemo* memOrder;
    ui::TButton *btnOK, *btnCancel;
    bool OKPressed = false;
    int FCategory = 0;   // 0 refills and pick-up, 1 start and stop
    void btnOKClick();
};

// The most refills the renewal may have, set each time the dialog opens.
extern int ChangeRenewMaxRefills;

// The order text without its leading ">> RENEW" or "RENEW".
std::string WithoutRenewPrefix(const std::string& Text);
// True when OK was pressed, the two values then holding the user's entries; after Cancel they are
// unchanged and nothing is to be saved.
bool ExecuteChangeRenewedOrder(const std::string& AnID, std::string& param1, std::string& param2, int Category,
                               const TOrderDelayEvent& AnEvent);

}  // namespace zelt
