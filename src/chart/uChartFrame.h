// What a page and the units below the main window need of it: the main window puts itself in
// place once it exists, and fills the review of the session's unsigned work.
#pragma once

#include <functional>
#include <string>

#include "platform/rtl/Component.h"

namespace ui {
class TAnimate;
class TButton;
class TCustomForm;
class TImage;
class TLabel;
class TMenuItem;
class TPanel;
}  // namespace ui

namespace zelt {

class TCopyApplicationMonitor;

// The main window's controls that the cover sheet writes: the insurance and portal indicators
// sized against the primary care panel, the postings labels, the reminders picture, Print Setup.
struct TCoverBarControls {
    ui::TPanel* paQZA = nullptr;
    ui::TButton* laQZA2 = nullptr;
    ui::TButton* laTKQ = nullptr;
    ui::TPanel* pnlPrimaryCare = nullptr;
    ui::TLabel* lblPtCWAD = nullptr;
    ui::TLabel* lblPtPostings = nullptr;
    ui::TPanel* pnlPostings = nullptr;
    ui::TImage* imgReminder = nullptr;
    ui::TAnimate* anmtRemSearch = nullptr;
    ui::TMenuItem* mnuFilePrintSetup = nullptr;
};

// What a page needs of the main window, which puts itself in place once it exists.
class IChartFrame {
public:
    virtual ~IChartFrame() = default;
    // Why the frame is changing what it shows: 0 the user, 2 the alert queue.
    virtual int ChangeSource() const = 0;
    // Selects the tab that shows the page.
    virtual void SelectTabOfPage(int PageID) = 0;
    virtual bool Enabled() const = 0;
    virtual bool Visible() const = 0;
    // The context link's busy flag: while it is set (a print dialog and its printing, say) the
    // link waits with what it has to pass on.
    virtual bool GetCCOWBusy() const { return false; }
    virtual void SetCCOWBusy(bool) {}
    // Whether File > Select New Patient may be chosen: not while a modal report box is open.
    virtual void EnablePatientSelection(bool) {}
    // The header's insurance and patient-portal indicators: the cover sheet lays them out itself
    // through CoverBarControls; the two setters are left for the frames of older tests.
    virtual void SetInsuranceIndicator(const std::string&, bool) {}
    virtual void SetPortalIndicator(const std::string&, bool) {}
    virtual TCoverBarControls CoverBarControls() { return {}; }
    // Shows the encounter's location and provider in the patient bar again.
    virtual void DisplayEncounterText() {}
    // File > Update Provider / Location: the provider and visit chosen anew, then shown (the
    // medication dialogs ask for it again after a controlled-substance refusal).
    virtual void UpdateProviderLocation() {}
    // The header's visit panel: the medication and consult order dialogs keep the visit as it
    // is while they are open.
    virtual void SetVisitPanelEnabled(bool) {}
    // The form monitor brings the form to the front after the seconds and then calls the event;
    // an empty event takes the request back.
    virtual void FormMonitorBringToFrontEvent(ui::TCustomForm*, int, rtl::TNotifyEvent) {}
    // The order location dialog switched the encounter to the clinic.
    virtual void SetOrderPrintForm(bool) {}
    // File > Print asks the page of that ID to print; Print Setup is offered with it.
    virtual void EnablePrintFor(int) {}
    // Nothing the page shows now can be printed: Print and Print Selected Items are off.
    virtual void DisablePrint() {}
    // The Chart Tab submenu shows the tabs that exist.
    virtual void ShowChartTabMenus() {}
    // The patient is being changed or the chart closed.
    virtual bool ContextChanging() const { return false; }
    // The run's copy/paste monitor, which every edit monitor uses.
    virtual TCopyApplicationMonitor* CopyMonitor() const { return nullptr; }
    // The main window has a tab for the page (the icon legend shows "Surgery" only then).
    virtual bool TabExists(int) const { return false; }
    // Puts a text into a panel of the main window's status bar (the second, 1, is the pages').
    virtual void SetStatusPanelText(int, const std::string&) {}
    // A page's own Chart Tab and Information items hand the clicked item (its tag) over.
    virtual void ChartTabClick(rtl::TObject*) {}
    virtual void ViewInfoClick(rtl::TObject*) {}
    // Whether the main window's Information item of that tag may be chosen now.
    virtual bool InformationEnabled(int) { return false; }
    // A patient change from the context link is under way.
    virtual bool CCOWDrivenChange() const { return false; }
    // For the review's OK: the chart is closing, the inactivity timeout has struck, the review
    // was asked for from the File menu.
    virtual bool ChartClosing() const { return false; }
    virtual bool InactivityTimedOut() const { return false; }
    virtual bool ReviewFromFileMenu() const { return false; }
    // The header's patient panel, whose exit event a shown page may chain; nullptr for none.
    virtual ui::TPanel* PatientPanel() const { return nullptr; }
    // An external component (a loaded library of the site) is at work on the chart.
    virtual bool DLLActive() const { return false; }
};

// Kept by the main window: a controlled-substance order is being signed (the provider dialog
// then holds the review back), and the review is to wait until the signing is done.
extern bool DEAContext;
extern bool DelayReviewChanges;
// The review-and-sign dialog for the session's unsigned work, where the main window has put
// one in place: true when the caller may go on.
bool ReviewChanges(bool TimedOut, bool IsEvtChange);
using TReviewChanges = std::function<bool(bool TimedOut, bool IsEvtChange)>;
void SetReviewChanges(TReviewChanges Review);

IChartFrame* ChartFrame();
// Not owned; nullptr when the main window goes.
void SetChartFrame(IChartFrame* Frame);

}  // namespace zelt
