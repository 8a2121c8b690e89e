// Asking the pharmacy to refill prescriptions, picked up where the user says.
#pragma once

#include <string>

#include "orders/uOrderActionForm.h"

namespace ui {
class TGroupBox;
class TRadioButton;
}  // namespace ui

namespace zelt {

class TfrmRefillOrders : public TfrmOrderActionList {
public:
    explicit TfrmRefillOrders(rtl::TComponent* AOwner);
    ui::TGroupBox* grpPickup;
    ui::TRadioButton *radWindow, *radMail, *radClinic;
    std::string PickupAt;
    bool Accept() override;
};

// True when OK was pressed. A refill the pharmacy refuses is told with the order's text and the
// reason, and that order gets neither mark nor event. Every order is unlocked on return.
bool ExecuteRefillOrders(const TOrderRefs& SelectedList);

}  // namespace zelt
