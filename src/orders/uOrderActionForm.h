// What the dialogs of the actions on existing orders share: the list of the orders' texts with
// OK and Cancel, the order-event message to the main window, and the sign state of an order
// that enters the session's changes.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"
#include "orders/rOrders.h"

namespace ui {
class TButton;
class TLabel;
class TMemo;
class TPanel;
}  // namespace ui

namespace zelt {

class TCaptionListBox;

class TfrmOrderActionList : public TfrmAutoSz {
public:
    // The form's name, caption and the list's heading.
    TfrmOrderActionList(rtl::TComponent* AOwner, const char* Name, const std::string& Caption, const std::string& Heading);

    ui::TPanel *pnlBottom, *pnlOrders;
    ui::TLabel* lblOrders;
    TCaptionListBox* lstOrders;
    ui::TButton *cmdOK, *cmdCancel;
    bool OKPressed = false;

    void ListOrders(const TOrderRefs& Orders);
    // OK's own checks; true lets the form close with OKPressed.
    virtual bool Accept() { return true; }
    void cmdOKClick();

protected:
    void DoShow() override;
};

// UM_NEWORDER with the action code 10 and the order, sent at once to the main window.
void SendOrderActionMessage(TOrder* AnOrder);
// Signed at once when the encounter's provider is the user and may sign orders.
int ActionSignState();
// The order's text alone in a read-only memo, for the one-order dialogs.
void ShowOrderText(ui::TMemo* Memo, const std::string& Text);

}  // namespace zelt
