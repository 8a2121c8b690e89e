#include "surgery/fSurgery.h"

#include "foundation/uConst.h"

namespace zelt {

TfrmSurgery* frmSurgery = nullptr;

TfrmSurgery::TfrmSurgery(rtl::TComponent* AOwner) : TfrmHSplit(AOwner) {
    SetName("frmSurgery");
    SetCaption("Surgery Page");
    SetPageID(CT_SURGERY);
    frmSurgery = this;
}

TfrmSurgery::~TfrmSurgery() {
    if (frmSurgery == this) frmSurgery = nullptr;
}

}  // namespace zelt
