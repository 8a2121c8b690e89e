// Marking unsigned orders as signed on the paper chart and releasing them.
#pragma once

#include "foundation/fAutoSz.h"
#include "orders/rOrders.h"

namespace ui {
class TButton;
class TLabel;
class TPanel;
}  // namespace ui

namespace zelt {

class TCaptionListBox;

class TfrmOnChartOrders : public TfrmAutoSz {
public:
    explicit TfrmOnChartOrders(rtl::TComponent* AOwner);

    ui::TPanel *Panel1, *Panel2;
    ui::TLabel* Label1;
    TCaptionListBox* lstOrders;
    ui::TButton *cmdOK, *cmdCancel;
    bool OKPressed = false;
};

// True when OK was pressed; every selected order is unlocked on return.
bool ExecuteOnChartOrders(const TOrderRefs& SelectedList);

}  // namespace zelt
