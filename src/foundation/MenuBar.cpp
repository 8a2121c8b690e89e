// The menu bar made of tool buttons.
#include "foundation/MenuBar.h"

namespace zelt {

// No menu is attached yet and no button exists until SetMenu is called.
TMenuBar::TMenuBar(rtl::TComponent* AOwner) : ui::TToolBar(AOwner) {
    SetFlat(true);
    SetShowCaptions(true);
    SetEdgeBorders(0);
    SetControlStyle(ui::csCaptureMouse | ui::csClickEvents | ui::csDoubleClicks |
                    ui::csAcceptsControls);
}

TMenuBar::~TMenuBar() {
    // A menu that outlives the bar must not keep a pointer to it for later notices.
    if (FMenu) FMenu->RemoveFreeNotification(this);
}

void TMenuBar::SetMenu(ui::TMainMenu* Value) {
    if (Value == FMenu) return;
    if (FMenu) {
        FMenu->RemoveFreeNotification(this);
        // Going from the last button down keeps the remaining indexes valid while buttons are
        // freed.
        for (int i = ButtonCount() - 1; i >= 0; --i) ui::FreeComponent(Buttons(i));
    }
    FMenu = Value;
    if (!FMenu) return;
    FMenu->FreeNotification(this);
    ui::TMenuItem* items = FMenu->Items();
    // Only missing buttons are made: with 2 present and 5 items, i runs from 2 to 4.
    for (int i = ButtonCount(); i < items->Count(); ++i) {
        auto* button = rtl::Create<ui::TToolButton>(this);
        button->SetAutoSize(true);
        button->SetGrouped(true);
        button->SetParent(this);
    }
    for (int i = 0; i < items->Count(); ++i) Buttons(i)->SetMenuItem(items->Items(i));
}

void TMenuBar::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    ui::TToolBar::Notification(AComponent, Operation);
    // Forgetting the dying menu keeps the destructor and SetMenu from calling into it.
    if (Operation == rtl::opRemove && AComponent == FMenu) FMenu = nullptr;
}

}  // namespace zelt
