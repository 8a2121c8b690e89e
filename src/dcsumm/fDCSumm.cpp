#include "dcsumm/fDCSumm.h"

#include "foundation/uConst.h"

namespace zelt {

TfrmDCSumm* frmDCSumm = nullptr;

TfrmDCSumm::TfrmDCSumm(rtl::TComponent* AOwner) : TfrmHSplit(AOwner) {
    SetName("frmDCSumm");
    SetCaption("Discharge Summaries Page");
    SetPageID(CT_DCSUMM);
    frmDCSumm = this;
}

TfrmDCSumm::~TfrmDCSumm() {
    if (frmDCSumm == this) frmDCSumm = nullptr;
}

}  // namespace zelt
