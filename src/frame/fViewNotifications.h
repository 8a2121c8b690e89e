// The patient notifications viewer: the current patient's alerts page by page, every recipient's,
// with the user's own ones to process (queued for the alert walk) or defer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TLabel;
class TListItem;
class TListView;
class TPanel;
}  // namespace ui

namespace zelt {

// One alert of the viewer, read from a line of "QBB3UTL NOTIFPG".
class TSMARTAlert : public rtl::TObject {
public:
    explicit TSMARTAlert(const std::string& aServerLine);

    const std::string& InfoOnly() const { return FInfoOnly; }
    const std::string& PatientName() const { return FPatientName; }
    const std::string& Location() const { return FLocation; }
    const std::string& Urgency() const { return FUrgency; }
    rtl::TDateTime AlertDateTime() const { return FAlertDateTime; }
    const std::string& AlertMsg() const { return FAlertMsg; }
    const std::string& ForwardedBy() const { return FForwardedBy; }
    const std::string& AlertID() const { return FAlertID; }
    bool IsOwner() const { return FIsOwner; }

    std::string AlertDateTimeAsString() const;   // MM/DD/YYYY@hh:mm
    bool IsInfoOnly() const { return FInfoOnly == "I"; }
    std::string IsOwnerAsString() const { return FIsOwner ? "Yes" : "No"; }
    std::string RecordID() const;
    // Patient, info, location, urgency, date-time, message and forwarder, one a line.
    std::string AsText() const;

    // "width:caption," entries of the viewer's columns; the message takes what the others leave.
    static std::string GetListViewColumns(int aListViewWidth);

private:
    std::string FInfoOnly;
    std::string FPatientName;
    std::string FLocation;
    std::string FUrgency;
    rtl::TDateTime FAlertDateTime = 0;
    std::string FAlertMsg;
    std::string FForwardedBy;
    std::string FAlertID;
    bool FIsOwner = false;
};

class TfrmViewNotifications : public ui::TForm {
public:
    explicit TfrmViewNotifications(rtl::TComponent* AOwner);
    ~TfrmViewNotifications() override;

    ui::TListView* clvNotifications;
    ui::TPanel* pnlButtons;
    ui::TPanel* pnlNavigator;
    ui::TButton* btnFirst;   // acFirst "<<"
    ui::TButton* btnPrev;    // acPrev "<"
    ui::TButton* btnNext;    // acNext ">"
    ui::TButton* btnLast;    // acLast ">>"
    ui::TLabel* lblCurrentPage;
    ui::TButton* btnProcess;   // acProcess
    ui::TButton* btnDefer;     // acDefer
    ui::TButton* btnClose;     // acClose

    int CurrentPage() const { return FCurrentPage; }
    int PageCount() const { return FPageCount; }
    TSMARTAlert* AlertOf(const ui::TListItem* Item) const;
    // Alerts processed here for the walk: DFN, follow-up, record ID and highlight each.
    struct TQueuedAlert {
        std::string DFN;
        int FollowUp = 0;
        std::string RecordID;
        std::string HighLightSection;
    };
    const std::vector<TQueuedAlert>& Queued() const { return FQueued; }

    // The columns from GetListViewColumns for the list's width.
    void BuildColumns();
    void loadPage(int aPage);
    // The enabled state of every action, from the selection and the page.
    void UpdateActions();

    void acFirstExecute(rtl::TObject* Sender);
    void acPrevExecute(rtl::TObject* Sender);
    void acNextExecute(rtl::TObject* Sender);
    void acLastExecute(rtl::TObject* Sender);
    void acProcessExecute(rtl::TObject* Sender);
    void acDeferExecute(rtl::TObject* Sender);
    void acCloseExecute(rtl::TObject* Sender);
    void acClearListExecute(rtl::TObject* Sender);

private:
    void LoadItems(const std::vector<std::string>& Lines);
    void CentreNavigator();
    void ProcessAlert(TSMARTAlert* Alert);
    void Queue(const std::string& DFN, int FollowUp, const std::string& RecordID,
               const std::string& HighLightSection);

    int FCurrentPage = 1;
    int FPageCount = 1;
    // The items' alerts; an item holds its alert as data.
    std::vector<std::unique_ptr<TSMARTAlert>> FAlerts;
    std::vector<TQueuedAlert> FQueued;
};

// Shows the viewer modally for the current patient. What the user processed there joins the alert
// queue: after the current alert of a walk in progress (which goes on), or as a new queue. When
// something was queued, aProcessingEvent (the main window's next-notification command) is called
// with no sender; answers whether something was queued.
bool ShowPatientNotifications(const rtl::TNotifyEvent& aProcessingEvent);

}  // namespace zelt
