#include "orderdialogs/fMeds.h"

#include "foundation/uConst.h"
#include "platform/ui/ExtCtrls.h"

namespace zelt {

TfrmMeds* frmMeds = nullptr;
int oldFont = 0;

TfrmMeds::TfrmMeds(rtl::TComponent* AOwner) : TfrmPage(AOwner) {
    SetName("frmMeds");
    SetCaption("Medications Page");
    SetPageID(CT_MEDS);
    auto area = [this](const char* Name, ui::TAlign Align) {
        auto* panel = rtl::Create<ui::TPanel>(this);
        panel->SetName(Name);
        panel->SetParent(this);
        panel->SetCaption("");
        panel->SetBevelOuter(ui::bvNone);
        panel->SetAlign(Align);
        return panel;
    };
    pnlBottom = area("pnlBottom", ui::alBottom);
    pnlMedIn = area("pnlMedIn", ui::alTop);
    pnlMedOut = area("pnlMedOut", ui::alClient);
    frmMeds = this;
}

TfrmMeds::~TfrmMeds() {
    if (frmMeds == this) frmMeds = nullptr;
}

void TfrmMeds::InitfMedsSize() {
    const int third = ClientHeight() / 3;
    pnlBottom->SetHeight(third);
    pnlMedIn->SetHeight(third);
}

}  // namespace zelt
