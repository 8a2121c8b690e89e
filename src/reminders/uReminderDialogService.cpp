/*
 * Routes each request for the reminder dialog service through one replaceable pointer, with a
 * do-nothing object standing in while it is null.
 */
#include "reminders/uReminderDialogService.h"

namespace zelt {

namespace {

class TNoInteractiveReminders : public IReminderDialogService {
public:
    void ViewRemDlgTemplateFromForm(ui::TForm*, rtl::TObject*, bool, bool) override {}
};

TNoInteractiveReminders NoReminderDialogs;
// Not owned and never deleted here, so a service must outlive its installation.
IReminderDialogService* Installed = nullptr;

}  // namespace

IReminderDialogService& ReminderDialogService() { return Installed ? *Installed : NoReminderDialogs; }

void SetReminderDialogService(IReminderDialogService* Service) { Installed = Service; }

}  // namespace zelt
