// The ward's comments on an order.
#pragma once

#include "orders/uOrderActionForm.h"

namespace ui {
class TMemo;
class TRichEdit;
}

namespace zelt {

class TfrmWardComments : public TfrmAutoSz {
public:
    explicit TfrmWardComments(rtl::TComponent* AOwner);
    ui::TMemo* memOrder;
    ui::TLabel* lblComments;
    ui::TRichEdit* memComments;
    ui::TButton *cmdOK, *cmdCancel;
    bool OKPressed = false;
    // Shift+Tab and Escape go back a control, Ctrl+Tab on; a plain Tab is typed.
    void memCommentsKeyDown(ui::Word& Key, ui::TShiftState Shift);
};

// True after OK, also when the host could not save the comments (it is told).
bool ExecuteWardComments(TOrder& AnOrder);

}  // namespace zelt
