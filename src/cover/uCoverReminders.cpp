/*
 * Holds one menu routine and one data pointer for the whole program and calls the routine whenever
 * the menu opens; Data is kept as a bare pointer, so its string must outlive the menu's use.
 */
#include "cover/uCoverReminders.h"

#include "platform/ui/Menus.h"

namespace zelt {

namespace {

TCoverReminderMenuRoutine uRoutine;
const std::string* uData = nullptr;

}  // namespace

void SetCoverReminderMenuRoutine(TCoverReminderMenuRoutine Routine) { uRoutine = std::move(Routine); }

void SetupCoverReminderMenu(ui::TPopupMenu* Menu, const std::string* Data) {
    uData = Data;
    if (!Menu) return;
    Menu->OnPopup = [Menu](rtl::TObject*) {
        if (uRoutine) uRoutine(Menu, uData);
    };
}

void PopupCoverReminderMenu(ui::TPopupMenu* Menu, int X, int Y) {
    if (!Menu || !uRoutine) return;
    Menu->Popup(X, Y);
}

}  // namespace zelt
