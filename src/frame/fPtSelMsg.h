// The patient lookup messages window: what the host said about the patient just chosen, shown
// on top after a patient change, closing itself after the user's hang time.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"
#include "platform/ui/Controls.h"

namespace ui {
class TButton;
class TRichEdit;
}  // namespace ui

namespace zelt {

class TClockTimer;

class TfrmPtSelMsg : public TfrmBase508Form {
public:
    explicit TfrmPtSelMsg(rtl::TComponent* AOwner);
    ~TfrmPtSelMsg() override;

    ui::TRichEdit* memMessages;
    ui::TButton* cmdClose;
    TClockTimer* timClose;

    int Seconds() const { return FSeconds; }
    // Starts the countdown of Seconds (0: the window stays until closed).
    void StartCountdown(int Seconds);
    bool EventsActive() const { return FEventsActive; }

private:
    void timCloseTimer();
    void ActiveFormChanged(rtl::TObject* Sender);
    void TabChanged(rtl::TObject* Sender);
    void HookEvents();
    void UnhookEvents();

    int FSeconds = 0;
    bool FChanging = false;
    bool FEventsActive = false;
    bool FDestroying = false;
    ui::TNotifyEvent FOldActiveFormChanged;
    ui::TNotifyEvent FOldTabChanged;
    ui::TNotifyEvent* FHookedTabEvent = nullptr;   // the event chained, put back as it was
};

// The one messages window, or nullptr.
extern TfrmPtSelMsg* frmPtSelMsg;
// The main window's tab-changed event, which the messages window chains while it lives; the main
// window points it at its own event (nullptr: there is none to chain).
extern ui::TNotifyEvent* PtSelMsgTabChangedEvent;

void ShowPatientSelectMessages(const std::string& AMsg);
void HidePatientSelectMessages();

}  // namespace zelt
