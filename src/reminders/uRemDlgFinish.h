#pragma once

// Finishing reminder dialogs: the window's Finish turns what the user chose into the note text,
// encounter data, vitals, findings and orders. The window is reached only through this interface,
// so Finish can be driven without it.

#include <string>
#include <vector>

namespace zelt {

class TReminderDialog;

class IRemDlgFinishHost {
public:
    virtual ~IRemDlgFinishHost() = default;
    // The vitals date-time chosen for this window (0 while none is).
    virtual double VitalsDate() const = 0;
    virtual void SetVitalsDate(double Value) = 0;
    // The dialog shown; in template mode the one Finish works on.
    virtual TReminderDialog* Reminder() const = 0;
    virtual bool ProcessingTemplate() const = 0;
    // The wipe IENs of a reminder, gathered as Cancel gathers them.
    virtual std::vector<std::string> WipeIENs(TReminderDialog* Rem) const = 0;
    // Clears what a finished dialog leaves behind.
    virtual void ResetProcessing() = 0;
    virtual void SetFinishEnabled(bool Enabled) = 0;
    virtual void CloseWindow() = 0;
};

void FinishReminderDialog(IRemDlgFinishHost& Host);

}  // namespace zelt
