// Flagging an order, with its reason and the person to alert.
#pragma once

#include <cstdint>

#include "orders/uOrderActionForm.h"

namespace ui {
class TMemo;
}

namespace zelt {

class TQBComboBox;

class TfrmFlagOrder : public TfrmAutoSz {
public:
    explicit TfrmFlagOrder(rtl::TComponent* AOwner);
    ~TfrmFlagOrder() override;
    ui::TMemo* memOrder;
    ui::TLabel *lblFlagReason, *lblAlertRecipient;
    TQBComboBox *cboFlagReason, *cboAlertRecipient;
    ui::TButton *cmdOK, *cmdCancel;
    bool OKPressed = false;
    void cmdOKClick();
};

// The recipient chosen; 0 until one is, and again after each use.
extern std::int64_t FlagRecip;

bool ExecuteFlagOrder(TOrder& AnOrder);

}  // namespace zelt
