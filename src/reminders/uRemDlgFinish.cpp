#include "reminders/uRemDlgFinish.h"

namespace zelt {

// Until the note text and the findings are written here, Finish only ends processing.
void FinishReminderDialog(IRemDlgFinishHost& Host) {
    Host.ResetProcessing();
    Host.CloseWindow();
}

}  // namespace zelt
