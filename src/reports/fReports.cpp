#include "reports/fReports.h"

#include "foundation/uConst.h"

namespace zelt {

TfrmReports* frmReports = nullptr;

TfrmReports::TfrmReports(rtl::TComponent* AOwner) : TfrmHSplit(AOwner) {
    SetName("frmReports");
    SetCaption("Reports Page");
    SetPageID(CT_REPORTS);
    frmReports = this;
}

TfrmReports::~TfrmReports() {
    if (frmReports == this) frmReports = nullptr;
}

}  // namespace zelt
