// The reminders panel's menu: its items and their handler belong to the reminder tree, which
// puts a routine in place here; until it does, the menu stays closed.
#pragma once

#include <functional>
#include <string>

namespace ui {
class TPopupMenu;
}  // namespace ui

namespace zelt {

// Fills Menu for the reminder in *Data ("R" + the reminder line) when it opens.
using TCoverReminderMenuRoutine = std::function<void(ui::TPopupMenu* Menu, const std::string* Data)>;
void SetCoverReminderMenuRoutine(TCoverReminderMenuRoutine Routine);

// Called on the page's first display where reminders are interactive: the menu will read its
// reminder from Data.
void SetupCoverReminderMenu(ui::TPopupMenu* Menu, const std::string* Data);
// Opens the menu at the screen point when a routine is in place and the menu has items.
void PopupCoverReminderMenu(ui::TPopupMenu* Menu, int X, int Y);

}  // namespace zelt
