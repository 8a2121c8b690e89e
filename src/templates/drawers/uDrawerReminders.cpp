/*
 * Gives the drawers one access point to the reminders, answered by the reminder lists unless
 * another implementation is installed.
 */
#include "templates/drawers/uDrawerReminders.h"

namespace zelt {
namespace {

class TListReminders : public IDrawerReminders {
public:
    // The zelt:: prefix is needed throughout: without it each method would find itself and call
    // itself without end.
    bool InteractiveRemindersActive() override { return zelt::InteractiveRemindersActive(); }
    bool InitialRemindersLoaded() override { return zelt::InitialRemindersLoaded; }
    void StartupReminders() override { zelt::StartupReminders(); }
    TReminderStatus GetReminderStatus() override { return zelt::GetReminderStatus(); }
    void BuildReminderTree(TQBTreeView* Tree) override { zelt::BuildReminderTree(Tree); }
    void NotifyWhenRemindersChange(const TNotifyMethod& Proc) override { zelt::NotifyWhenRemindersChange(Proc); }
    void RemoveNotifyRemindersChange(const TNotifyMethod& Proc) override { zelt::RemoveNotifyRemindersChange(Proc); }
    // no reminder dialog yet: nothing is ever processed
    void NotifyWhenProcessingReminderChanges(const TNotifyMethod&) override {}
    void RemoveNotifyWhenProcessingReminderChanges(const TNotifyMethod&) override {}
    void ViewReminderDialog(TQBTreeNode*, bool) override {}
};

TListReminders ListReminders;
// Not owned: whoever installs an implementation must keep it alive until it is replaced.
IDrawerReminders* Installed = nullptr;

}  // namespace

IDrawerReminders& DrawerReminders() { return Installed ? *Installed : ListReminders; }

// Takes effect from the next DrawerReminders call; listeners registered earlier stay with the
// previous implementation.
void SetDrawerReminders(IDrawerReminders* Reminders) { Installed = Reminders; }

bool NoReminders() { return DrawerReminders().GetReminderStatus() == rsNone; }

}  // namespace zelt
