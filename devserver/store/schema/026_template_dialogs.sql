-- Reminder dialogs used as templates: the person classes that may not open a reminder's dialog
-- from a template (the dialog itself is the reminder's, active or not).
CREATE TABLE reminder_dialog_denied_class (
    reminder_ien INTEGER NOT NULL,   -- a reminder (demo_reminders may load after the templates)
    person_class TEXT NOT NULL CHECK (person_class <> ''),
    PRIMARY KEY (reminder_ien, person_class)
);
