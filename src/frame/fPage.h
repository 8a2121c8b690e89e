// The base of every chart tab: the one protocol the main window calls on all pages (may the
// context change, clear the patient's data, display, an order was acted on, print, font size),
// and the counts that tell a page whether it is shown for the first time and why.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/fAutoSz.h"
#include "foundation/uConst.h"  // CC_CLICK ...: why a page is being shown

namespace ui {
class TAnimate;
class TButton;
class TImage;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPanel;
class TShape;
class TSplitter;
}  // namespace ui

namespace zelt {

class TCopyApplicationMonitor;

class TOrder;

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

// The View menu's "Chart Tab" items in their order, in the main window's menu and in a page's own
// View menu alike: Ctrl+letter each, tagged with the page it shows. Fields receive the items.
inline constexpr int ChartTabItemCount = 10;
void AddChartTabItems(rtl::TComponent* Owner, ui::TMenuItem* Parent,
                      ui::TMenuItem** const (&Fields)[ChartTabItemCount], const rtl::TNotifyEvent& OnClick);

// The View menu's "Information" items in their order, tagged 1 to 9 with the header's viewer each
// opens, in the main window's menu and in a page's own View menu alike.
inline constexpr int InformationItemCount = 9;
void AddInformationItems(rtl::TComponent* Owner, ui::TMenuItem* Parent,
                         ui::TMenuItem** const (&Fields)[InformationItemCount], const rtl::TNotifyEvent& OnClick);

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
    // The order location dialog switched the encounter to the clinic.
    virtual void SetOrderPrintForm(bool) {}
    // File > Print asks the page of that ID to print; Print Setup is offered with it.
    virtual void EnablePrintFor(int) {}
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

IChartFrame* ChartFrame();
// Not owned; nullptr when the main window goes.
void SetChartFrame(IChartFrame* Frame);

class TfrmPage : public TfrmBase508Form {
public:
    explicit TfrmPage(rtl::TComponent* AOwner);

    // The page's protocol, in this order after the base form's.
    virtual bool AllowContextChange(std::string& WhyNot);
    virtual void ClearPtData();
    virtual void DisplayPage();
    virtual void NotifyOrder(int OrderAction, TOrder* AnOrder);
    virtual void RequestPrint();
    virtual void SetFontSize(int NewFontSize);
    // The page's own menus, merged into the main menu while the page shows; nullptr for none.
    virtual ui::TMainMenu* PageMenu() const { return nullptr; }

    // The very first display in the session.
    bool InitPage() const { return DisplayCount == 1; }
    // The first display for the current patient.
    bool InitPatient() const { return PatientCount == 1; }
    bool PatientViewed() const { return PatientCount > 0; }
    int CallingContext() const { return FCallingContext; }
    int PageID() const { return FPageID; }
    // Given by the main window when it creates the tab.
    void SetPageID(int Value) { FPageID = Value; }

    // Focuses the first control in tab order, unless the main window cannot take it or the
    // session has timed out.
    void FocusFirstControl();

    int DisplayCount = 0;  // displays since creation
    int PatientCount = 0;  // displays since the last patient change
    rtl::TNotifyEvent OldEnter;  // the form's own enter handler, chained
    ui::TShape* shpPageBottom = nullptr;

protected:
    void Loaded() override;
    void DoCreate() override;

private:
    void frmPageEnter(rtl::TObject* Sender);
    void FormClose(rtl::TObject* Sender, ui::TCloseAction& Action);

    int FCallingContext = CC_CLICK;
    int FPageID = 0;
    int FDesignedWidth = 0;
    int FDesignedHeight = 0;
};

// A page of two panes side by side, divided by a splitter.
class TfrmHSplit : public TfrmPage {
public:
    explicit TfrmHSplit(rtl::TComponent* AOwner);

    ui::TPanel* pnlLeft;
    ui::TSplitter* sptHorz;
    ui::TPanel* pnlRight;
};

// A page that keeps its direct children in proportion to its size.
class TfrmAutoResize : public TfrmPage {
public:
    explicit TfrmAutoResize(rtl::TComponent* AOwner);
    const std::vector<std::unique_ptr<TSizeRatio>>& Sizes() const { return FSizes; }

protected:
    void Loaded() override;
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    void FormResize(rtl::TObject* Sender);
    std::vector<std::unique_ptr<TSizeRatio>> FSizes;
};

}  // namespace zelt
