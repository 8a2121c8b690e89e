// "Change release event": the question before orders lose their release event, over their texts.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"
#include "orders/rOrders.h"

namespace ui {
class TButton;
class TMemo;
class TPanel;
}  // namespace ui

namespace zelt {

class TCaptionListBox;

class TfrmChangeEventDisp : public TfrmAutoSz {
public:
    explicit TfrmChangeEventDisp(rtl::TComponent* AOwner);

    ui::TPanel *pnlTop, *pnlBottom;
    ui::TMemo* lblTop;
    TCaptionListBox* lstCVOrders;
    ui::TButton *cmdOK, *cmdCancel;
    bool FOKPressed = false;

    // The question and the list's caption; one line per order text.
    void SetUp(const TOrderRefs& Orders, const std::string& Caption);
};

// Shows the orders' texts under the caption; true when OK was pressed.
bool DispOrdersForEventChange(const TOrderRefs& AnOrderList, const std::string& ACaption);

}  // namespace zelt
