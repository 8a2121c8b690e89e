// The patient notifications viewer.
#include "frame/fViewNotifications.h"

#include <algorithm>

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "frame/fDeferDialog.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The highest piece the TSMARTAlert constructor reads is index 10, so a split line must have at
// least 11 pieces.
constexpr int NotificationPieces = 11;

// Cuts a line at each caret and keeps empty pieces, so positions hold: "a^^b" gives "a", "" and
// "b", then eight blanks. An empty line gives 11 blanks. Pieces past the eleventh stay in the
// result.
std::vector<std::string> SplitPieces(const std::string& Line) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t end = Line.find('^', start);
        if (end == std::string::npos) {
            pieces.push_back(Line.substr(start));
            break;
        }
        pieces.push_back(Line.substr(start, end - start));
        start = end + 1;
    }
    // A short line is padded with empty strings, so the constructor can index up to 10 without
    // checking the size.
    if (pieces.size() < NotificationPieces) pieces.resize(NotificationPieces);
    return pieces;
}

// Characters From (1-based) on, Count of them, as the text holds them.
int NumberAt(const std::string& Text, size_t From, size_t Count) {
    // substr throws when its start lies past the end, so text that stops before From counts as 0.
    // A part that is no number also gives 0.
    if (Text.size() < From) return 0;
    return rtl::StrToIntDef(Text.substr(From - 1, Count), 0);
}

// MM/DD/YYYY@HH:MM read by position; 0 when it is no date.
rtl::TDateTime ReadAlertDateTime(const std::string& Text) {
    rtl::TDateTime date = 0, time = 0;
    // For "03/15/2024@14:30" the year is read at 7, the month at 1 and the day at 4. Empty or
    // short text yields zeros, which make no date, so the result is 0.
    if (!rtl::TryEncodeDate(NumberAt(Text, 7, 4), NumberAt(Text, 1, 2), NumberAt(Text, 4, 2), date)) return 0;
    // A missing or bad time does not discard a good date; the alert then counts as midnight of
    // that day.
    if (!rtl::TryEncodeTime(NumberAt(Text, 12, 2), NumberAt(Text, 15, 2), 0, 0, time)) time = 0;
    return rtl::ComposeDateTime(date, time);
}

// Top and height are fixed at 8 and 25, so buttons made here line up in one row; the caller picks
// the left edge and the width. Parent is both owner and visual parent, so the button is freed with
// its panel.
ui::TButton* NewButton(ui::TWinControl* Parent, const char* Name, const char* Caption, int Left, int Width,
                       std::function<void(rtl::TObject*)> OnClick) {
    auto* button = rtl::Create<ui::TButton>(Parent);
    button->SetName(Name);
    button->SetParent(Parent);
    button->SetBounds(Left, 8, Width, 25);
    button->SetCaption(Caption);
    button->OnClick = std::move(OnClick);
    return button;
}

bool StartsWith(const std::string& Text, const char* Prefix) { return Text.rfind(Prefix, 0) == 0; }

}  // namespace

// ---- TSMARTAlert

TSMARTAlert::TSMARTAlert(const std::string& aServerLine) {
    // Pieces are taken by position; 8 and 9 are not read. Piece 10 marks the user's own alert only
    // when it is exactly "1", so a blank or missing one means not owned.
    std::vector<std::string> pieces = SplitPieces(aServerLine);
    FInfoOnly = pieces[0];
    FPatientName = pieces[1];
    FLocation = pieces[2];
    FUrgency = pieces[3];
    FAlertDateTime = ReadAlertDateTime(pieces[4]);
    FAlertMsg = pieces[5];
    FForwardedBy = pieces[6];
    FAlertID = pieces[7];
    FIsOwner = pieces[10] == "1";
}

std::string TSMARTAlert::AlertDateTimeAsString() const {
    // In this format mm is the month and nn the minutes; the @ is quoted so that it is copied
    // literally.
    return rtl::FormatDateTime("mm/dd/yyyy\"@\"hh:nn", FAlertDateTime);
}

// The caret makes the display text piece 1 and the alert ID piece 2. ProcessAlert relies on this:
// it cuts piece 1 out for a message and appends further pieces behind the ID.
std::string TSMARTAlert::RecordID() const { return FPatientName + ": " + FAlertMsg + "^" + FAlertID; }

std::string TSMARTAlert::AsText() const {
    return "Patient: " + FPatientName + "\r\n" + "Info: " + FInfoOnly + "\r\n" + "Location: " + FLocation + "\r\n" +
           "Urgency: " + FUrgency + "\r\n" + "Alert Date/Time: " + AlertDateTimeAsString() + "\r\n" + "Message: " +
           FAlertMsg + "\r\n" + "Forwarded By: " + FForwardedBy;
}

std::string TSMARTAlert::GetListViewColumns(int aListViewWidth) {
    // The other six columns take 535 together and 5 is left spare, so a list 860 wide gives the
    // message 320. The order must match the caption and subitems that LoadItems fills.
    return "40:Info,100:Location,75:Urgency,120:Alert Date/Time," + std::to_string(aListViewWidth - 540) +
           ":Message,150:Forwarded By,50:Mine";
}

// ---- TfrmViewNotifications

TfrmViewNotifications::TfrmViewNotifications(rtl::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("frmViewNotifications");
    SetCaption("Patient Notifications");
    SetPosition(ui::poOwnerFormCenter);
    SetClientSize(860, 420);

    pnlButtons = rtl::Create<ui::TPanel>(this);
    pnlButtons->SetName("pnlButtons");
    pnlButtons->SetParent(this);
    pnlButtons->SetAlign(ui::alBottom);
    pnlButtons->SetHeight(41);
    pnlButtons->SetBevelOuter(ui::bvNone);
    pnlButtons->SetShowCaption(false);

    clvNotifications = rtl::Create<ui::TListView>(this);
    clvNotifications->SetName("clvNotifications");
    clvNotifications->SetParent(this);
    clvNotifications->SetAlign(ui::alClient);
    clvNotifications->SetViewStyle(ui::vsReport);
    clvNotifications->SetMultiSelect(true);
    clvNotifications->SetRowSelect(true);
    clvNotifications->SetReadOnly(true);
    clvNotifications->SetHideSelection(false);
    // Process and Defer depend on the selected row, so their state is worked out again on each
    // selection change.
    clvNotifications->OnSelectItem = [this](rtl::TObject*, ui::TListItem*, bool) { UpdateActions(); };

    // Each button is 75 wide with a gap of 8, placed from the right edge: Close starts at right -
    // 83, and Defer and Process each start 83 further left.
    const int right = pnlButtons->ClientWidth();
    btnClose = NewButton(pnlButtons, "btnClose", "&Close", right - 83, 75, [this](rtl::TObject* s) { acCloseExecute(s); });
    btnDefer = NewButton(pnlButtons, "btnDefer", "&Defer", right - 166, 75, [this](rtl::TObject* s) { acDeferExecute(s); });
    btnProcess =
        NewButton(pnlButtons, "btnProcess", "&Process", right - 249, 75, [this](rtl::TObject* s) { acProcessExecute(s); });
    for (ui::TButton* button : {btnClose, btnDefer, btnProcess}) button->SetAnchors(ui::akRight | ui::akTop);
    btnClose->SetCancel(true);

    pnlNavigator = rtl::Create<ui::TPanel>(pnlButtons);
    pnlNavigator->SetName("pnlNavigator");
    pnlNavigator->SetParent(pnlButtons);
    pnlNavigator->SetBounds(0, 0, 280, 41);
    pnlNavigator->SetBevelOuter(ui::bvNone);
    pnlNavigator->SetShowCaption(false);
    btnFirst = NewButton(pnlNavigator, "btnFirst", "<<", 0, 30, [this](rtl::TObject* s) { acFirstExecute(s); });
    btnPrev = NewButton(pnlNavigator, "btnPrev", "<", 34, 30, [this](rtl::TObject* s) { acPrevExecute(s); });
    lblCurrentPage = rtl::Create<ui::TLabel>(pnlNavigator);
    lblCurrentPage->SetName("lblCurrentPage");
    lblCurrentPage->SetParent(pnlNavigator);
    lblCurrentPage->SetAutoSize(false);
    lblCurrentPage->SetAlignment(ui::taCenter);
    lblCurrentPage->SetBounds(68, 13, 144, 16);
    btnNext = NewButton(pnlNavigator, "btnNext", ">", 216, 30, [this](rtl::TObject* s) { acNextExecute(s); });
    btnLast = NewButton(pnlNavigator, "btnLast", ">>", 250, 30, [this](rtl::TObject* s) { acLastExecute(s); });

    OnResize = [this](rtl::TObject*) { CentreNavigator(); };
    // This has to come after btnProcess is created, because the navigator is placed from that
    // button's left edge.
    CentreNavigator();
    UpdateActions();
}

TfrmViewNotifications::~TfrmViewNotifications() {
    // the items point at the alerts; they go first
    if (clvNotifications) clvNotifications->Items()->Clear();
}

// Gives a borrowed pointer: the alert belongs to FAlerts and lasts until the list is cleared or
// reloaded. No item gives null.
TSMARTAlert* TfrmViewNotifications::AlertOf(const ui::TListItem* Item) const {
    return Item ? static_cast<TSMARTAlert*>(Item->Data()) : nullptr;
}

void TfrmViewNotifications::BuildColumns() {
    clvNotifications->Columns()->Clear();
    // "width:caption" entries separated by commas
    const std::string columns = TSMARTAlert::GetListViewColumns(clvNotifications->Width());
    // Six commas separate seven entries, hence the + 1.
    const int count = DelimCount(columns, ",") + 1;
    for (int i = 1; i <= count; ++i) {
        const std::string entry = Piece(columns, ',', i);
        if (entry.empty()) continue;
        ui::TListColumn* column = clvNotifications->Columns()->Add();
        const size_t colon = entry.find(':');
        // An entry whose width is no number gets 50; one without a colon gets an empty caption.
        column->SetWidth(rtl::StrToIntDef(entry.substr(0, colon), 50));
        column->SetCaption(colon == std::string::npos ? std::string() : entry.substr(colon + 1));
    }
}

void TfrmViewNotifications::CentreNavigator() {
    // Centres the navigator in the space left of Process: with that button at 611 and the
    // navigator 280 wide, the left edge is 165.
    pnlNavigator->SetLeft((btnProcess->Left() - pnlNavigator->Width()) / 2);
}

void TfrmViewNotifications::acClearListExecute(rtl::TObject*) {
    // Items hold raw pointers to the alerts, so they are removed before FAlerts frees what they
    // point at.
    clvNotifications->Items()->Clear();
    FAlerts.clear();
}

void TfrmViewNotifications::loadPage(int aPage) {
    // The old rows go before the call, so a failed call leaves an empty list and not another
    // page's alerts.
    acClearListExecute(nullptr);
    try {
        rtl::TStringList reply;
        tCallV(&reply, "QBB3UTL NOTIFPG", {Patient->DFN(), aPage});
        // Set only after the call has returned: if it throws, the page number and page count keep
        // their former values.
        FCurrentPage = aPage;
        FPageCount = FCurrentPage;
        std::vector<std::string> lines;
        for (int i = 0; i < reply.Count(); ++i) lines.push_back(reply[i]);
        if (!lines.empty()) {
            // The first reply line is a header whose text after the caret is the page count: "1^7"
            // gives 7. Without a caret or a number, the current page counts as the last, so Next
            // and Last are disabled.
            const size_t caret = lines.front().find('^');
            if (caret != std::string::npos)
                FPageCount = rtl::StrToIntDef(lines.front().substr(caret + 1), FCurrentPage);
            // The header is dropped even when it had no caret, so LoadItems sees alert lines only.
            lines.erase(lines.begin());
        }
        LoadItems(lines);
    } catch (const rtl::EAbort&) {
        // the call layer has shown the server's error
    } catch (const rtl::Exception& E) {
        ShowMsg("Error getting notifications: " + E.Message(), smiError, smbOK);
    }
    lblCurrentPage->SetCaption(rtl::Format("Page %d of %d", {FCurrentPage, FPageCount}));
    // The selection went with the old rows and the page may have changed, so all buttons are set
    // anew, after a failure too.
    UpdateActions();
}

void TfrmViewNotifications::LoadItems(const std::vector<std::string>& Lines) {
    ui::TListItems* items = clvNotifications->Items();
    items->BeginUpdate();
    try {
        acClearListExecute(nullptr);
        for (const std::string& line : Lines) {
            auto alert = std::make_unique<TSMARTAlert>(line);
            ui::TListItem* item = items->Add();
            // The caption fills the first column and the subitems the following ones in order. The
            // alert ID comes last and has no column of its own.
            item->SetCaption(alert->InfoOnly());
            for (const std::string& text :
                 {alert->Location(), alert->Urgency(), alert->AlertDateTimeAsString(), alert->AlertMsg(),
                  alert->ForwardedBy(), alert->IsOwnerAsString(), alert->AlertID()})
                item->SubItems()->Add(text);
            // The raw pointer stays good when the unique_ptr moves into FAlerts and when that
            // vector grows, since the alert itself does not move.
            item->SetData(alert.get());
            FAlerts.push_back(std::move(alert));
        }
    } catch (const rtl::Exception& E) {
        // A failure part way drops the rows already added, so the list is either complete or
        // empty. EndUpdate is called on this path as well, to balance BeginUpdate before the
        // message shows.
        acClearListExecute(nullptr);
        items->EndUpdate();
        ShowMsg("Error loading item list: " + E.Message(), smiError, smbOK);
        return;
    }
    items->EndUpdate();
}

void TfrmViewNotifications::UpdateActions() {
    bool ownOne = false;
    // Process and Defer need exactly one selected row, and that alert must be the user's own; with
    // none or several selected both are off.
    if (clvNotifications->SelCount() == 1)
        if (TSMARTAlert* alert = AlertOf(clvNotifications->Selected())) ownOne = alert->IsOwner();
    btnProcess->SetEnabled(ownOne);
    btnDefer->SetEnabled(ownOne);
    btnFirst->SetEnabled(FCurrentPage > 1);
    btnPrev->SetEnabled(FCurrentPage > 1);
    btnNext->SetEnabled(FCurrentPage < FPageCount);
    btnLast->SetEnabled(FCurrentPage < FPageCount);
}

void TfrmViewNotifications::acFirstExecute(rtl::TObject*) {
    // The paging handlers check their button's state, which UpdateActions derives from the page
    // numbers, so a direct call cannot leave the range: Previous on page 1 does nothing.
    if (btnFirst->Enabled()) loadPage(1);
}

void TfrmViewNotifications::acPrevExecute(rtl::TObject*) {
    if (btnPrev->Enabled()) loadPage(FCurrentPage - 1);
}

void TfrmViewNotifications::acNextExecute(rtl::TObject*) {
    if (btnNext->Enabled()) loadPage(FCurrentPage + 1);
}

void TfrmViewNotifications::acLastExecute(rtl::TObject*) {
    if (btnLast->Enabled()) loadPage(FPageCount);
}

void TfrmViewNotifications::Queue(const std::string& DFN, int FollowUp, const std::string& RecordID,
                                  const std::string& HighLightSection) {
    // Alerts are only collected here. ShowPatientNotifications moves them to the alert walk once
    // the viewer has closed.
    FQueued.push_back({DFN, FollowUp, RecordID, HighLightSection});
}

void TfrmViewNotifications::ProcessAlert(TSMARTAlert* Alert) {
    const std::string& id = Alert->AlertID();
    // Tested before the ID is looked at, so an information-only alert is deleted whatever its ID,
    // and nothing is queued for it.
    if (Alert->IsInfoOnly()) {
        DeleteAlert(id);
    } else if (Piece(id, ',', 1) == "QB") {
        // The patient and follow-up come from the ID itself: "QB,123,45;6" queues DFN 123 with
        // follow-up 45. A follow-up that is no number becomes 0.
        Queue(Piece(id, ',', 2), rtl::StrToIntDef(Piece(Piece(id, ';', 1), ',', 3), 0), Alert->RecordID(),
              Alert->AlertDateTimeAsString());
    } else if (StartsWith(id, "DNXERR")) {
        InfoBox(Piece(Alert->RecordID(), '^', 1) + "\r\n\r\n" +
                    "The ZELT GUI cannot yet process this type of alert.  Please use Rostline.",
                "Unable to Process Alert", ui::MB_OK);
    } else if (!StartsWith(id, "DNX")) {
        InfoBox("This alert cannot be processed by the ZELT GUI.", Alert->PatientName() + ": " + Alert->AlertMsg(),
                ui::MB_OK);
    } else {
        // Piece 2 of the answer is the DFN, and piece 3 begins with the follow-up, up to its first
        // semicolon. All of piece 3 also joins the record ID, where the two carets make it piece
        // 4. Without a DFN there is nothing to go to, and the alert is deleted.
        const std::string info = GetDNXAlertInfo(id);
        if (!Piece(info, '^', 2).empty())
            Queue(Piece(info, '^', 2), rtl::StrToIntDef(Piece(Piece(info, '^', 3), ';', 1), 0),
                  Alert->RecordID() + "^^" + Piece(info, '^', 3), "");
        else
            DeleteAlert(id);
    }
}

void TfrmViewNotifications::acProcessExecute(rtl::TObject*) {
    if (!btnProcess->Enabled()) return;
    ui::TListItems* items = clvNotifications->Items();
    for (int i = 0; i < items->Count(); ++i)
        if (items->Item(i)->Selected()) ProcessAlert(AlertOf(items->Item(i)));
    // Setting the modal result closes the viewer, which lets ShowPatientNotifications pick up what
    // was queued.
    SetModalResult(ui::mrOk);
}

void TfrmViewNotifications::acDeferExecute(rtl::TObject*) {
    if (!btnDefer->Enabled()) return;
    // Defer is enabled only with one owned alert selected, so this pointer is not null here. It
    // must not be used after loadPage, which frees the alert.
    TSMARTAlert* alert = AlertOf(clvNotifications->Selected());
    auto dialog = rtl::CreateUnique<TfrmDeferDialog>(this);
    dialog->SetTitle("Defer Patient Notification");
    dialog->SetDescription(alert->AsText());
    if (!dialog->Execute()) {
        ShowMsg("Deferral cancelled", smiInfo, smbOK);
        return;
    }
    const std::string reply = sCallV("QBB3UTL DEFER", {User->RUR(), alert->AlertID(), dialog->DeferUntilWQ()});
    // Exactly "1" means success. For another reply the user sees the text after the first caret,
    // or the whole reply if it has none; the list stays as it was.
    if (reply != "1") {
        const size_t caret = reply.find('^');
        ShowMsg(caret == std::string::npos ? reply : reply.substr(caret + 1), smiError, smbOK);
        return;
    }
    // the deferred alert is no longer before the user: show the page as the host has it now
    loadPage(FCurrentPage);
    // Deferring the sole alert of the last page can leave fewer pages than before: on page 3 of
    // what are now 2, page 2 is loaded instead.
    if (FCurrentPage > FPageCount) loadPage(FPageCount);
}

// Closes with the same result as Process; the caller tells them apart by whether anything was
// queued.
void TfrmViewNotifications::acCloseExecute(rtl::TObject*) { SetModalResult(ui::mrOk); }

// ---- the viewer's entry point

namespace {

// Puts the alerts after the walk's current one, so that its next step takes them and the walk then
// goes on where it was.
void InsertAfterCurrent(TNotifications& Queue, const std::vector<TfrmViewNotifications::TQueuedAlert>& Added) {
    // The queue is rebuilt as walked, added, ahead. With A, B, C and B current, adding X and Y
    // gives A, B, X, Y, C.
    std::vector<TfrmViewNotifications::TQueuedAlert> walked, ahead;
    const int current = Queue.CurrentIndex();
    for (size_t i = 0; i < Queue.List().size(); ++i) {
        const TNotifyItem& item = *Queue.List()[i];
        (static_cast<int>(i) <= current ? walked : ahead)
            .push_back({item.DFN, item.FollowUp, item.RecordID, item.HighLightSection});
    }
    const bool indOrderDisplay = Queue.IndOrderDisplay();
    Queue.Clear();
    using TAlerts = std::vector<TfrmViewNotifications::TQueuedAlert>;
    for (const TAlerts* part : {static_cast<const TAlerts*>(&walked), &Added, static_cast<const TAlerts*>(&ahead)})
        for (const auto& alert : *part) Queue.Add(alert.DFN, alert.FollowUp, alert.RecordID, alert.HighLightSection);
    // Steps once for each alert up to and including the former current one, so index 1 takes two
    // steps. With an index of -1 no step is taken and the added alerts come first.
    for (int i = 0; i <= current; ++i) Queue.Next();
    // Read before Clear and put back last, so that neither emptying the queue nor stepping through
    // it changes the setting.
    Queue.SetIndOrderDisplay(indOrderDisplay);
}

}  // namespace

bool ShowPatientNotifications(const rtl::TNotifyEvent& aProcessingEvent) {
    if (!Patient || Patient->DFN().empty() || !Notifications) return false;
    auto form = rtl::CreateUnique<TfrmViewNotifications>(nullptr);
    // Takes four characters from the ninth-last digit layout's offset 7, as in "000-00-1234",
    // which gives "1234"; a text of seven characters or fewer leaves the parentheses empty.
    const std::string ssn = Patient->SSN().size() > 7 ? Patient->SSN().substr(7, 4) : std::string();
    form->SetCaption(rtl::Format("%s - Patient: %s (%s)", {form->Caption(), Patient->Name(), ssn}));
    // Columns are built before the first page loads, so the rows have their headings when the
    // viewer appears.
    form->BuildColumns();
    form->loadPage(1);
    // a walk in progress keeps its queue; otherwise only what is processed here is walked
    const bool walking = Notifications->Active();
    if (!walking) Notifications->Clear();
    form->ShowModal();
    // A reference into the form, valid because the form lives until this function returns.
    const auto& queued = form->Queued();
    if (queued.empty()) return false;
    if (walking)
        InsertAfterCurrent(*Notifications, queued);
    else
        for (const auto& alert : queued) Notifications->Add(alert.DFN, alert.FollowUp, alert.RecordID, alert.HighLightSection);
    // Called after the queue is complete, so the command finds the new alerts in place.
    if (aProcessingEvent) aProcessingEvent(nullptr);
    return true;
}

}  // namespace zelt
