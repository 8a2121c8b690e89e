/*
 * Ends an action form once: whichever of OnDestroy and the destructor comes first runs the exit
 * call, then sends the owner UM_DESTROY with the reference number.
 */
#include "orders/fOMAction.h"

#include "foundation/uConst.h"
#include "platform/ui/Messages.h"

namespace zelt {

TfrmOMAction::TfrmOMAction(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmOMAction");
    SetCaption("frmOMAction");
    OnDestroy = [this](rtl::TObject*) { Destroying(); };
}

TfrmOMAction::~TfrmOMAction() { Destroying(); }

void TfrmOMAction::Destroying() {
    if (FDestroyed) return;
    // Set before the exit call, so that a call leading back here does nothing.
    FDestroyed = true;
    if (FCallOnExit) FCallOnExit(this);
    if (auto* owner = dynamic_cast<ui::TWinControl*>(Owner()))
        ui::SendMessage(owner->Handle(), UM_DESTROY, static_cast<ui::WPARAM>(FRefNum), 0);
}

}  // namespace zelt
