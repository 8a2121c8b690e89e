// Asking for an alert when the orders' results are available.
#pragma once

#include <cstdint>
#include <string>

#include "orders/uOrderActionForm.h"

namespace zelt {

class TQBComboBox;

// A person combo box of the alert and flag dialogs: pieces 2 and 3 shown, looked up by piece 2.
// Leaving it takes the chosen person's IEN, or -1 (and an empty box) when none is chosen.
TQBComboBox* PlaceRecipientBox(TfrmAutoSz* Form, ui::TWinControl* Parent, const char* Name, int Top,
                               std::int64_t& Recipient);

// OK takes the recipient as leaving the box would, when the box has the focus.
void LeaveRecipientBox(ui::TCustomForm* Form, TQBComboBox* Box);

class TfrmAlertOrders : public TfrmOrderActionList {
public:
    explicit TfrmAlertOrders(rtl::TComponent* AOwner);
    ui::TLabel* lblAlertRecipient;
    TQBComboBox* cboAlertRecipient;
    bool Accept() override;
};

// The recipient, from the first selected order's provider each time the dialog opens.
extern std::string AlertRecipName;
extern std::int64_t AlertRecip;

// True when OK was pressed; every order is unlocked on return.
bool ExecuteAlertOrders(const TOrderRefs& SelectedList);

}  // namespace zelt
