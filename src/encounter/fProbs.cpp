#include "encounter/fProbs.h"

#include "foundation/uConst.h"

namespace zelt {

TfrmProblems* frmProblems = nullptr;

TfrmProblems::TfrmProblems(rtl::TComponent* AOwner) : TfrmHSplit(AOwner) {
    SetName("frmProblems");
    SetCaption("Problem List Page");
    SetPageID(CT_PROBLEMS);
    frmProblems = this;
}

TfrmProblems::~TfrmProblems() {
    if (frmProblems == this) frmProblems = nullptr;
}

}  // namespace zelt
