// The reminders panel of the patient header: shown only where reminders are interactive, its
// picture, caption, hint and Tag following the reminder status, and the search animation while
// reminders are evaluated in the background. A press on it starts the reminders.
#include "frame/fFrame.h"

#include "reminders/uReminders.h"
#include "session/uCore.h"
#include "platform/ui/Animate.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"

namespace zelt {

using namespace ui;

void TfrmFrame::BuildRemindersPanel() {
    imgReminder = rtl::Create<TImage>(this);
    imgReminder->SetName("imgReminder");
    imgReminder->SetParent(pnlReminders);
    imgReminder->SetAlign(alClient);
    imgReminder->SetCenter(true);
    anmtRemSearch = rtl::Create<TAnimate>(this);
    anmtRemSearch->SetName("anmtRemSearch");
    anmtRemSearch->SetParent(pnlReminders);
    anmtRemSearch->SetVisible(false);
    // The image fills the panel and would take the mouse itself, so both controls pass their
    // events to the same handlers.
    for (TControl* control : std::initializer_list<TControl*>{pnlReminders, imgReminder}) {
        control->OnMouseDown = [this](rtl::TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
            pnlRemindersMouseDown(Sender, Button, Shift, X, Y);
        };
        control->OnMouseUp = [this](rtl::TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
            pnlRemindersMouseUp(Sender, Button, Shift, X, Y);
        };
    }
}

void TfrmFrame::SetUpReminders() {
    const bool interactive = InteractiveRemindersActive();
    // The flag keeps registration to a single time, so this may be called again whenever the
    // panel's visibility has to be worked out anew.
    if (interactive && !FRemindersRegistered) {
        NotifyWhenRemindersChange(TNotifyMethod(this, &TfrmFrame::RemindersChanged));
        FRemindersRegistered = true;
    }
    pnlReminders->SetVisible(interactive);
    // shown late, it takes its place between the primary care and the postings panels again
    if (interactive) pnlReminders->SetLeft(pnlPostings->Left() - 1);
}

// Rebuilds the whole panel from the current status on each notification. Tag is the shared switch:
// 0 means the panel can be pressed, 1 that there are no reminders, and both mouse handlers and the
// menu item obey it.
void TfrmFrame::RemindersChanged(rtl::TObject*) {
    pnlReminders->SetTag(0);
    std::string hint = "Click to display reminders";
    std::string caption;
    std::string picture;
    switch (GetReminderStatus()) {
        case rsDue:
            picture = "BMP_REMINDERS_DUE";
            caption = "Due Reminders";
            break;
        case rsApplicable:
            picture = "BMP_REMINDERS_APPLICABLE";
            caption = "Applicable Reminders";
            break;
        case rsNotApplicable:
            picture = "BMP_REMINDERS_OTHER";
            caption = "Other Reminders";
            break;
        case rsUnknown:
            picture = "BMP_REMINDERS_UNKNOWN";
            caption = "Reminders";
            break;
        default:
            picture = "BMP_REMINDERS_NONE";
            caption = hint = "There are currently no reminders available";
            pnlReminders->SetTag(1);
            break;
    }
    imgReminder->Picture()->Bitmap()->LoadFromResourceName(picture);
    if (RemindersEvaluatingInBackground()) {
        // An empty resource name marks the first evaluation, so the animation is loaded once. It
        // covers the panel's centre while the image is hidden, hence it borrows the panel's mouse
        // handlers.
        if (anmtRemSearch->ResName().empty()) {
            anmtRemSearch->SetResName("REMSEARCHAVI");
            anmtRemSearch->OnMouseDown = pnlReminders->OnMouseDown;
            anmtRemSearch->OnMouseUp = pnlReminders->OnMouseUp;
        }
        if (!hint.empty()) hint = "\r\n" + hint + ".";
        // For due reminders the text becomes "Evaluating Reminders...  ", a line break and "Click
        // to display reminders.", and it replaces the caption as well.
        hint = "Evaluating Reminders...  " + hint;
        caption = hint;
        // Centred anew each time from the current sizes: a panel 100 wide and an animation 40 wide
        // give a left edge of 30.
        anmtRemSearch->SetLeft((pnlReminders->ClientWidth() - anmtRemSearch->Width()) / 2);
        anmtRemSearch->SetTop((pnlReminders->ClientHeight() - anmtRemSearch->Height()) / 2);
        imgReminder->SetVisible(false);
        anmtRemSearch->SetVisible(true);
        anmtRemSearch->SetActive(true);
    } else {
        anmtRemSearch->SetActive(false);
        anmtRemSearch->SetVisible(false);
        imgReminder->SetVisible(true);
    }
    pnlReminders->SetHint(hint);
    pnlReminders->SetShowHint(!hint.empty());
    pnlReminders->SetCaption(caption);
    mnuViewReminders->SetEnabled(pnlReminders->Tag() == 0);
}

// The first press with a patient selected loads the reminders, and the panel is lowered only if
// Tag allows it.
void TfrmFrame::pnlRemindersMouseDown(rtl::TObject*, TMouseButton, TShiftState, int, int) {
    // without a patient there is nothing to evaluate
    if (!InitialRemindersLoaded && Patient && !Patient->DFN().empty()) StartupReminders();
    if (pnlReminders->Tag() == 0 && pnlReminders->BevelOuter() != bvLowered) pnlReminders->SetBevelOuter(bvLowered);
}

void TfrmFrame::pnlRemindersMouseUp(rtl::TObject*, TMouseButton, TShiftState, int, int) {
    // Raised whatever Tag says, so the panel cannot stay lowered if the status changed to no
    // reminders between press and release.
    if (pnlReminders->BevelOuter() != bvRaised) pnlReminders->SetBevelOuter(bvRaised);
    // Passing the menu item makes a click on the panel open the same view as that menu item.
    if (pnlReminders->Tag() == 0) ViewInfo(mnuViewReminders);
}

}  // namespace zelt
