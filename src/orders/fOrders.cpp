#include "orders/fOrders.h"

#include "foundation/uConst.h"

namespace zelt {

TfrmOrders* frmOrders = nullptr;

TfrmOrders::TfrmOrders(rtl::TComponent* AOwner) : TfrmHSplit(AOwner) {
    SetName("frmOrders");
    SetCaption("Orders Page");
    SetPageID(CT_ORDERS);
    frmOrders = this;
}

TfrmOrders::~TfrmOrders() {
    if (frmOrders == this) frmOrders = nullptr;
}

}  // namespace zelt
