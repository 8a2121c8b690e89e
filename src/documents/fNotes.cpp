#include "documents/fNotes.h"

#include "foundation/uConst.h"

namespace zelt {

TfrmNotes* frmNotes = nullptr;

TfrmNotes::TfrmNotes(rtl::TComponent* AOwner) : TfrmHSplit(AOwner) {
    SetName("frmNotes");
    SetCaption("Progress Notes Page");
    SetPageID(CT_NOTES);
    frmNotes = this;
}

TfrmNotes::~TfrmNotes() {
    if (frmNotes == this) frmNotes = nullptr;
}

}  // namespace zelt
