// Taking the flag off an order, with an optional comment.
#pragma once

#include "orders/uOrderActionForm.h"

namespace ui {
class TEdit;
class TMemo;
}

namespace zelt {

class TfrmUnflagOrder : public TfrmAutoSz {
public:
    explicit TfrmUnflagOrder(rtl::TComponent* AOwner);
    ui::TMemo *memOrder, *memReason;
    ui::TLabel* lblComment;
    ui::TEdit* txtComment;
    ui::TButton *cmdOK, *cmdCancel;
    bool OKPressed = false;
};

bool ExecuteUnflagOrder(TOrder& AnOrder);

}  // namespace zelt
