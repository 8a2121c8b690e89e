#pragma once

// Finishing reminder dialogs: the window's Finish turns what the user chose into the note text,
// encounter data, vitals, findings and orders. The window is reached only through this interface,
// so Finish can be driven without it.

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Strings.h"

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
    // Hides the window while the orders of a finished dialog are opened, before it closes.
    virtual void HideWindow() = 0;
    virtual void CloseWindow() = 0;
};

// Works on every reminder in process (in template mode on the window's dialog) and closes the
// window; a stop on missing items, a missing provider or an empty text leaves it open.
void FinishReminderDialog(IRemDlgFinishHost& Host);

// What Finish asks of the areas above the reminders, filled at start-up: the vitals date dialog
// and order entry, whose orders are placed for the current encounter.
struct TReminderFinishServices {
    // Confirms (or replaces) the measurement date of the vital signs; false drops them.
    std::function<bool(double& Date)> ValidVitalsDate;
    // Ordering may start now for the patient.
    std::function<bool()> ReadyForNewOrder;
    // Opens one order line's kind: "A" an action, "D" or "Q" a dialog, "M" a menu, "O" an order set.
    std::function<void(char Kind, const std::string& ID, rtl::TComponent* Owner)> ActivateOne;
    // Walks item lines (IEN ^ type ^ text) as an order list.
    std::function<void(rtl::TStrings* Items, rtl::TComponent* Owner)> ActivateList;
};
void SetReminderFinishServices(TReminderFinishServices Services);
const TReminderFinishServices& ReminderFinishServices();

}  // namespace zelt
