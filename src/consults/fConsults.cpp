#include "consults/fConsults.h"

#include "foundation/uConst.h"

namespace zelt {

TfrmConsults* frmConsults = nullptr;

TfrmConsults::TfrmConsults(rtl::TComponent* AOwner) : TfrmHSplit(AOwner) {
    SetName("frmConsults");
    SetCaption("Consults Page");
    SetPageID(CT_CONSULTS);
    frmConsults = this;
}

TfrmConsults::~TfrmConsults() {
    if (frmConsults == this) frmConsults = nullptr;
}

}  // namespace zelt
