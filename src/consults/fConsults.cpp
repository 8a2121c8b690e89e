#include "consults/fConsults.h"

#include "controls/QBCtrls.h"
#include "foundation/uConst.h"

namespace zelt {

TfrmConsults* frmConsults = nullptr;

TfrmConsults::TfrmConsults(rtl::TComponent* AOwner) : TfrmHSplit(AOwner) {
    SetName("frmConsults");
    SetCaption("Consults Page");
    SetPageID(CT_CONSULTS);
    frmConsults = this;
    lstNotes = rtl::Create<TQBListBox>(this);
    lstNotes->SetName("lstNotes");
    lstNotes->SetParent(pnlLeft);
    lstNotes->SetVisible(false);
}

TfrmConsults::~TfrmConsults() {
    if (frmConsults == this) frmConsults = nullptr;
}

void TfrmConsults::SaveCurrentNote(bool&) {}

bool TfrmConsults::ActiveEditOf(int64_t, int) const { return false; }

}  // namespace zelt
