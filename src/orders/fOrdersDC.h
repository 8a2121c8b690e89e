// Discontinuing or cancelling orders, with the reason when any of them is more than an
// unsigned, unreleased or delayed new order.
#pragma once

#include "orders/uOrderActionForm.h"

namespace ui {
class TListBox;
}

namespace zelt {

class TfrmDCOrders : public TfrmOrderActionList {
public:
    explicit TfrmDCOrders(rtl::TComponent* AOwner);
    ~TfrmDCOrders() override;

    ui::TLabel* lblReason;
    TCaptionListBox* lstReason;
    int DCReason = 0;
    rtl::TStringList OrderIDArr;

    bool Accept() override;
    // The original orders of the listed pending orders are active again.
    void unMarkedOrignalOrderDC(const rtl::TStrings* OrderArr);

private:
    rtl::TStringList FReasons;   // IEN ^ name, one per row of lstReason
};

// A reason is asked unless every order is an unsigned new order not yet released, or an
// unsigned delayed one.
bool DCReasonNeeded(const TOrderRefs& Orders);
// True when OK was pressed. DelEvt tells that emptied release events were removed.
bool ExecuteDCOrders(const TOrderRefs& SelectedList, bool& DelEvt);

}  // namespace zelt
