#include "labs/fLabs.h"

#include "foundation/uConst.h"

namespace zelt {

TfrmLabs* frmLabs = nullptr;

TfrmLabs::TfrmLabs(rtl::TComponent* AOwner) : TfrmHSplit(AOwner) {
    SetName("frmLabs");
    SetCaption("Laboratory Results Page");
    SetPageID(CT_LABS);
    frmLabs = this;
}

TfrmLabs::~TfrmLabs() {
    if (frmLabs == this) frmLabs = nullptr;
}

}  // namespace zelt
