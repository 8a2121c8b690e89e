// The question before a pending change of a still active order is discontinued: both orders,
// only the pending one (the original goes back to active), or nothing.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"
#include "orders/rOrders.h"

namespace ui {
class TButton;
class TListBox;
class TMemo;
}  // namespace ui

namespace zelt {

class TfrmActivateDeactive : public TfrmAutoSz {
public:
    explicit TfrmActivateDeactive(rtl::TComponent* AOwner);
    ui::TMemo* Memo1;
    ui::TButton *TDeactive, *TActivate, *TCancel;
    bool Act = false, Deact = false, CancelProcess = false;
    // "D" both, "A" the pending order only, "C" nothing; closed without a button: "C".
    char Answer() const;
};

extern TfrmActivateDeactive* frmActivateDeactive;

// The question for one order's text.
char AskActivateDeactive(const std::string& OrderText);
// The orders tab: each selected pending order that changes a still active order is asked for;
// "D" and "A" set its DCOriginalOrder, "C" takes it out of the selection.
void fActivateDeactive(TOrderRefs& Selected);
// The medications tab: the selected lines' records carry the order ID; "D" discontinues the
// original order on the host at once, "C" deselects the line.
void fActivateDeactive(ui::TListBox* List);

}  // namespace zelt
