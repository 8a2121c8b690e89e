// What the templates ask of the reminder dialogs: opening the reminder dialog of a reminder-dialog
// template for a document form. The reminder dialogs install their own service; until then the
// site answers as one without interactive reminders (nothing opens).
#pragma once

namespace rtl {
class TObject;
}
namespace ui {
class TForm;
}

namespace zelt {

class IReminderDialogService {
public:
    virtual ~IReminderDialogService() = default;
    // Opens the reminder dialog of Template for OwningForm, which gets the dialog's text; with no
    // form or template, closes any open reminder dialog.
    virtual void ViewRemDlgTemplateFromForm(ui::TForm* OwningForm, rtl::TObject* Template, bool InitDlg,
                                            bool IsTemplate) = 0;
};

// The installed service, never null; nullptr puts the site without interactive reminders back.
IReminderDialogService& ReminderDialogService();
void SetReminderDialogService(IReminderDialogService* Service);

}  // namespace zelt
