// What the drawers ask of the clinical reminders: whether they are active and loaded, their
// status, the reminder tree, the change notices and the reminder dialog. The reminder lists answer
// through uReminders; the reminder dialog is not built yet, so no dialog opens and no reminder is
// ever being processed. Tests put a recording implementation in place.
#pragma once

#include "foundation/QBClasses.h"
#include "reminders/uReminders.h"

namespace zelt {

class IDrawerReminders {
public:
    virtual ~IDrawerReminders() = default;
    virtual bool InteractiveRemindersActive() = 0;
    virtual bool InitialRemindersLoaded() = 0;
    virtual void StartupReminders() = 0;
    virtual TReminderStatus GetReminderStatus() = 0;
    virtual void BuildReminderTree(TQBTreeView* Tree) = 0;
    // Registering calls Proc once at once (Sender nullptr).
    virtual void NotifyWhenRemindersChange(const TNotifyMethod& Proc) = 0;
    virtual void RemoveNotifyRemindersChange(const TNotifyMethod& Proc) = 0;
    // Proc hears the reminder the reminder dialog works on (a TReminder), or nullptr.
    virtual void NotifyWhenProcessingReminderChanges(const TNotifyMethod& Proc) = 0;
    virtual void RemoveNotifyWhenProcessingReminderChanges(const TNotifyMethod& Proc) = 0;
    // Opens the reminder dialog of a reminder node; nullptr hides the dialog.
    virtual void ViewReminderDialog(TQBTreeNode* RemNode, bool InitDlg) = 0;
};

// The installed implementation, never null.
IDrawerReminders& DrawerReminders();
// nullptr puts the reminder lists' own answers back.
void SetDrawerReminders(IDrawerReminders* Reminders);

// The one test of both drawers: the reminder status says there are no reminders.
bool NoReminders();

}  // namespace zelt
