// The header-control click fix.
#include "foundation/HeaderControlFix.h"

namespace zelt {

THeaderControl2006BugFixer::THeaderControl2006BugFixer(ui::THeaderControl* HeaderControl)
    : rtl::TComponent(nullptr), FHeaderControl(HeaderControl) {
    FHeaderControl->FreeNotification(this);
    AddMessageHandler(FHeaderControl,
                      TQZMessageEvent(this, &THeaderControl2006BugFixer::HeaderMessage));
}

THeaderControl2006BugFixer::~THeaderControl2006BugFixer() {
    if (!FHeaderControl) return;
    FHeaderControl->RemoveFreeNotification(this);
    RemoveMessageHandler(FHeaderControl,
                         TQZMessageEvent(this, &THeaderControl2006BugFixer::HeaderMessage));
}

void THeaderControl2006BugFixer::HeaderMessage(ui::TMessage& Message, bool& Handled) {
    if (Message.Msg != ui::CN_NOTIFY || !Message.LParam) return;
    auto* header = reinterpret_cast<ui::NMHEADER*>(Message.LParam);
    if (header->hdr.code != ui::HDN_ITEMCLICK) return;
    Handled = true;
    Message.Result = 0;
    ui::THeaderSections* sections = FHeaderControl->Sections();
    if (FHeaderControl->OnSectionClick && header->iItem >= 0 && header->iItem < sections->Count())
        FHeaderControl->OnSectionClick(FHeaderControl, sections->Items(header->iItem));
}

void THeaderControl2006BugFixer::Notification(rtl::TComponent* AComponent,
                                              rtl::TOperation Operation) {
    rtl::TComponent::Notification(AComponent, Operation);
    if (Operation != rtl::opRemove || AComponent != FHeaderControl) return;
    // the control is past its own destruction: the chain goes with it, untouched by us
    FHeaderControl = nullptr;
    delete this;  // owned by no component: it goes with its header control
}

void FixHeaderControl2006Bug(ui::THeaderControl* HeaderControl) {
    if (!HeaderControl) return;
    new THeaderControl2006BugFixer(HeaderControl);  // frees itself with the header control
}

}  // namespace zelt
