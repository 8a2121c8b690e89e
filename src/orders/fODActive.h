// "Copy active orders for selected event": the patient's active orders offered for a new delayed
// event, the highlighted ones copied or transferred into it by the order-entry controller with
// their dialogs accepted automatically.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"
#include "orders/rOrders.h"

namespace ui {
class TButton;
class THeaderControl;
class TLabel;
class TPanel;
}  // namespace ui

namespace zelt {

class TCaptionListBox;

class TfrmODActive : public TfrmAutoSz {
public:
    explicit TfrmODActive(rtl::TComponent* AOwner);

    ui::TPanel* pnlClient;
    ui::TLabel* lblCaption;
    ui::THeaderControl* hdControl;
    TCaptionListBox* lstActiveOrders;
    ui::TPanel* pnlBottom;
    ui::TButton *btnOK, *btnCancel;

    TOrderView* FOrderView = nullptr;  // the caller's, not owned
    TOrderDelayEvent FEvent;
    TOrderList ActiveOrderList;
    std::string FDefaultEventOrder;

    // The view's orders without those already delayed for the destination's parent event, the
    // default dialog's order and discontinued ones, sorted by the view and listed.
    void LoadActiveOrders();
    // The list filled again from ActiveOrderList at the same scroll place.
    void RedrawActiveList();
    void btnOKClick(rtl::TObject* Sender = nullptr);
    // The text of a cell: 0 service (blank under the same group), 1 order, 2 start and stop, 3 status.
    std::string CellText(int Index, int Column) const;
    TOrder* OrderOfLine(int Index) const;

private:
    void lstMeasureItem(int Index, int& Height);
    void lstDrawItem(int Index, ui::TRect Rect, ui::TOwnerDrawState State);
    void ListOrders();
};

// Offers the view's active orders for copying into the delay event (PtEventIFN set when the
// patient event exists); shows nothing when none is left to offer. The view's filter becomes
// active orders.
void CopyActiveOrdersToEvent(TOrderView& AnOrderView, const TOrderDelayEvent& AnEvtInfo);

}  // namespace zelt
