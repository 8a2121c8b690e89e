// The orders page's View menu (canned, custom and default views, the details, results and
// results history of the highlighted orders, the Chart Tab and Information hand-offs) and the
// processing of alerts about orders.
#include <cctype>

#include "chart/uInit.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orders/fOrderView.h"
#include "orders/fOrders.h"
#include "orders/fOrdersEvntRelease.h"
#include "orders/rMedHist.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fRptBox.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

// When set, this replaces the selection dialog in EventRealeasedOrder1Click. Its return value then
// decides whether to go on, whereas after the built-in dialog the view's Changed flag does.
std::function<bool(TOrderView& View)> TfrmOrders::SelectEvtReleasedOrders;

namespace {

constexpr const char* ActiveName = "Active Orders (includes Pending & Recent Activity) - ALL SERVICES";
constexpr const char* NoneHighlighted =
    "No orders are highlighted.  Highlight the orders\r\nyou wish to take action on.";
constexpr const char* NoneHighlightedTitle = "No Orders Selected";

// The item is owned by Owner but shown under Parent. A null Name leaves it unnamed and a zero Key
// leaves it without a shortcut; the separators made by AddLine use both.
ui::TMenuItem* AddItem(rtl::TComponent* Owner, ui::TMenuItem* Parent, const char* Name, const std::string& Caption,
                       ui::TShortCut Key = 0) {
    auto* item = rtl::Create<ui::TMenuItem>(Owner);
    if (Name) item->SetName(Name);
    item->SetCaption(Caption);
    if (Key) item->SetShortCut(Key);
    Parent->Add(item);
    return item;
}

void AddLine(rtl::TComponent* Owner, ui::TMenuItem* Parent) { AddItem(Owner, Parent, nullptr, "-"); }

// Matches the display group names exactly, case included. mnuViewDetailClick uses it to decide
// whether the administration history follows the order text.
bool IsMedGroupName(const std::string& Name) {
    return Name == "Inpt. Meds" || Name == "Out. Meds" || Name == "Clinic Orders" || Name == "Infusion";
}

std::string Upper(std::string Text) {
    // The cast to unsigned char matters: std::toupper is undefined for negative values, which a
    // plain char can hold for non-ASCII text.
    for (char& c : Text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return Text;
}

// The first run of digits in the text; empty when it has none.
std::string FirstNumber(const std::string& Text) {
    // "ORDER 123;4" gives "123", since the run ends at the semicolon. Without digits both
    // positions stop at the end of the text, and substr there yields an empty string rather than
    // throwing.
    size_t start = 0;
    while (start < Text.size() && !std::isdigit(static_cast<unsigned char>(Text[start]))) ++start;
    size_t end = start;
    while (end < Text.size() && std::isdigit(static_cast<unsigned char>(Text[end]))) ++end;
    return Text.substr(start, end - start);
}

}  // namespace

// Wraps the menu handlers so that no exception leaves a click. What the handler changed before the
// throw stays changed; nothing is rolled back here.
void TfrmOrders::Guarded(const std::function<void()>& Handler) {
    try {
        Handler();
    } catch (...) {
        // a conversion error or a server error ends the operation; the run goes on
        if (ui::Application) ui::Application->HandleException(this);
    }
}

// Builds the View menu and wires each item to its handler. popOrder must already exist, because
// the last step puts three items into it; those popup items run the same handlers as their View
// menu twins.
void TfrmOrders::BuildViewMenu() {
    mnuOrders = rtl::Create<ui::TMainMenu>(this);
    mnuOrders->SetName("mnuOrders");
    mnuView = AddItem(this, mnuOrders->Items(), "mnuView", "&View");
    mnuView->SetGroupIndex(3);  // stands in for the main window's View menu

    mnuViewChart = AddPageChartTabMenu(this, mnuView,
                                       {&mnuChartCover, &mnuChartProbs, &mnuChartMeds, &mnuChartOrders, &mnuChartNotes,
                                        &mnuChartCslts, &mnuChartSurgery, &mnuChartDCSumm, &mnuChartLabs, &mnuChartReports});

    mnuViewInformation = AddItem(this, mnuView, "mnuViewInformation", "Information");
    mnuViewInformation->OnClick = [this](rtl::TObject* Sender) { mnuViewInformationClick(Sender); };
    AddInformationItems(this, mnuViewInformation,
                        {&mnuViewDemo, &mnuViewVisits, &mnuViewPrimaryCare, &mnuViewMyTarvolin, &mnuInsurance,
                         &mnuViewFlags, &mnuViewRemoteData, &mnuViewReminders, &mnuViewPostings},
                        [this](rtl::TObject* Sender) {
                            // The chart frame is looked up at each click, not when the menu is
                            // built, so the item follows whichever frame is current; with none the
                            // click does nothing.
                            Guarded([Sender] {
                                if (IChartFrame* frame = ChartFrame()) frame->ViewInfoClick(Sender);
                            });
                        });
    mnuViewReminders->SetEnabled(false);

    // Turns a member function into a click handler that runs under Guarded. The returned closure
    // holds copies of this and the member pointer, because the local lambda is gone by the time a
    // menu item is clicked.
    auto handler = [this](void (TfrmOrders::*Click)(rtl::TObject*)) {
        return [this, Click](rtl::TObject* Sender) { Guarded([this, Click, Sender] { (this->*Click)(Sender); }); };
    };
    AddLine(this, mnuView);
    mnuViewActive = AddItem(this, mnuView, "mnuViewActive", "&Active Orders (includes pending, recent activity)");
    mnuViewActive->OnClick = handler(&TfrmOrders::mnuViewActiveClick);
    mnuViewCurrent = AddItem(this, mnuView, "mnuViewCurrent", "Current &Orders (active/pending status only)");
    mnuViewCurrent->OnClick = handler(&TfrmOrders::mnuViewCurrentClick);
    EventRealeasedOrder1 = AddItem(this, mnuView, "EventRealeasedOrder1", "Auto DC/Release Event Orders");
    EventRealeasedOrder1->OnClick = handler(&TfrmOrders::EventRealeasedOrder1Click);
    mnuViewExpiring = AddItem(this, mnuView, "mnuViewExpiring", "&Expiring Orders");
    mnuViewExpiring->OnClick = handler(&TfrmOrders::mnuViewExpiringClick);
    mnuViewUnsigned = AddItem(this, mnuView, "mnuViewUnsigned", "&Unsigned Orders");
    mnuViewUnsigned->OnClick = handler(&TfrmOrders::mnuViewUnsignedClick);
    mnuViewExpired = AddItem(this, mnuView, "mnuViewExpired", "&Recently Expired Orders");
    mnuViewExpired->OnClick = handler(&TfrmOrders::mnuViewExpiredClick);
    AddLine(this, mnuView);
    mnuViewCustom = AddItem(this, mnuView, "mnuViewCustom", "&Custom Order View...");
    mnuViewCustom->OnClick = handler(&TfrmOrders::mnuViewCustomClick);
    AddLine(this, mnuView);
    mnuViewDfltSave = AddItem(this, mnuView, "mnuViewDfltSave", "&Save as Default View...");
    mnuViewDfltSave->OnClick = handler(&TfrmOrders::mnuViewDfltSaveClick);
    mnuViewDfltShow = AddItem(this, mnuView, "mnuViewDfltShow", "&Return to Default View");
    mnuViewDfltShow->OnClick = handler(&TfrmOrders::mnuViewDfltShowClick);
    AddLine(this, mnuView);
    mnuViewDetail = AddItem(this, mnuView, "mnuViewDetail", "&Details...");
    mnuViewDetail->OnClick = handler(&TfrmOrders::mnuViewDetailClick);
    mnuViewResult = AddItem(this, mnuView, "mnuViewResult", "&Results...");
    mnuViewResult->OnClick = handler(&TfrmOrders::mnuViewResultClick);
    mnuViewResultsHistory = AddItem(this, mnuView, "mnuViewResultsHistory", "Results History...");
    mnuViewResultsHistory->OnClick = handler(&TfrmOrders::mnuViewResultsHistoryClick);

    // the popup menu opens with the same three
    popOrderDetail = rtl::Create<ui::TMenuItem>(this);
    popOrderDetail->SetName("popOrderDetail");
    popOrderDetail->SetCaption("Detai&ls...");
    popOrderDetail->OnClick = handler(&TfrmOrders::mnuViewDetailClick);
    popOrderResult = rtl::Create<ui::TMenuItem>(this);
    popOrderResult->SetName("popOrderResult");
    popOrderResult->SetCaption("&Results...");
    popOrderResult->OnClick = handler(&TfrmOrders::mnuViewResultClick);
    popResultsHistory = rtl::Create<ui::TMenuItem>(this);
    popResultsHistory->SetName("popResultsHistory");
    popResultsHistory->SetCaption("Results History...");
    popResultsHistory->OnClick = handler(&TfrmOrders::mnuViewResultsHistoryClick);
    // The three go in at positions 0, 1 and 2, ahead of anything already in the popup menu;
    // inserting them in another order would change what the user sees.
    popOrder->Items()->Insert(0, popOrderDetail);
    popOrder->Items()->Insert(1, popOrderResult);
    popOrder->Items()->Insert(2, popResultsHistory);
}

// ---- Views

void TfrmOrders::OrderViewReset() {
    // Status panel 1 is cleared only while an alert is being processed; otherwise its text is left
    // alone. The view commands call this before they load, so the panel no longer speaks of the
    // alert once another view is chosen.
    if (Notifications && Notifications->Active())
        if (IChartFrame* frame = ChartFrame()) frame->SetStatusPanelText(1, "");
}

void TfrmOrders::mnuViewActiveClick(rtl::TObject*) {
    OrderViewReset();
    // The closing false is where ViewAlertedOrders passes true, which sets a view chosen from the
    // menu apart from one opened for an alert. The same holds for the four view commands below.
    SetOrderView(2, DGroupAll(), ActiveName, false);
}

void TfrmOrders::mnuViewCurrentClick(rtl::TObject*) {
    OrderViewReset();
    SetOrderView(23, DGroupAll(), "Current Orders (Active & Pending Status Only) - ALL SERVICES", false);
}

void TfrmOrders::mnuViewExpiringClick(rtl::TObject*) {
    OrderViewReset();
    SetOrderView(5, DGroupAll(), "Expiring Orders - ALL SERVICES", false);
}

void TfrmOrders::mnuViewExpiredClick(rtl::TObject*) {
    OrderViewReset();
    SetOrderView(27, DGroupAll(), "Recently Expired Orders - ALL SERVICES", false);
}

void TfrmOrders::mnuViewUnsignedClick(rtl::TObject*) {
    OrderViewReset();
    SetOrderView(11, DGroupAll(), "Unsigned Orders - ALL SERVICES", false);
}

namespace {

// Packs the two sort switches into one number: 0 and 1 group by service, 2 and 3 do not, and the
// even value of each pair is reverse chronological. A view by service in chronological order gives
// 1; one with neither switch gives 3.
int SortOf(const TOrderView& View) {
    if (View.ByService) return View.InvChrono ? 0 : 1;
    return View.InvChrono ? 2 : 3;
}

}  // namespace

void TfrmOrders::mnuViewCustomClick(rtl::TObject*) {
    if (!CanChangeOrderView() || !FCurrentView) return;
    OrderViewReset();
    // The dialog edits a copy, so leaving it without a change keeps FCurrentView as it was. Only a
    // copy marked Changed is written back, and everything after that point reads FCurrentView.
    TOrderView chosen;
    chosen.Assign(*FCurrentView);
    SelectOrderView(chosen);
    if (!chosen.Changed) return;
    FCurrentView->Assign(chosen);
    const int filter = FCurrentView->Filter;
    // These four filters show the release action in both the menu and the popup, and every other
    // filter hides it. They also turn FCompress off; choosing another filter here does not turn it
    // on again.
    const bool delayedOrders = filter == 15 || filter == 16 || filter == 17 || filter == 24;
    if (delayedOrders) FCompress = false;
    mnuActRel->SetVisible(delayedOrders);
    popOrderRel->SetVisible(delayedOrders);
    // Row 0 is rewritten to carry the new view's name after the "C;0" key, but only when there is
    // a row to replace.
    if (lstSheets->Items()->Count() > 0) lstSheets->Items()->SetStrings(0, "C;0^" + FCurrentView->ViewName);
    lblWrite->SetCaption("Write Orders");
    lstWrite->Clear();
    lstWrite->SetCaption(lblWrite->Caption());
    LoadWriteOrders(lstWrite->Items());
    RefreshOrderList(true);
    FDfltSort = SortOf(*FCurrentView);
}

std::string TfrmOrders::DefaultViewQuestion() const {
    if (!FCurrentView) return "";
    // Only the part of the name before the first parenthesis is shown: "Active Orders (includes
    // Pending & Recent Activity) - ALL SERVICES" becomes "Active Orders ". A time of 0 means no
    // limit and leaves its text out, so a view without dates has an empty line here.
    std::string description = Piece(FCurrentView->ViewName, '(', 1) + "\r\n";
    if (FCurrentView->TimeFrom > 0) description += "From: " + MakeRelativeDateTime(FCurrentView->TimeFrom);
    if (FCurrentView->TimeThru > 0) description += "  Thru: " + MakeRelativeDateTime(FCurrentView->TimeThru);
    description += "\r\n";
    description += FCurrentView->InvChrono ? "Sort order dates in reverse chronological order"
                                           : "Sort order dates in chronological order";
    description += "\r\n";
    description += FCurrentView->ByService ? "Group orders by service" : "Don't group orders by service";
    return "The current order view is: \r\n\r\n" + description + "\r\n\r\nDo you wish to save this as your default view?";
}

void TfrmOrders::mnuViewDfltSaveClick(rtl::TObject*) {
    if (!FCurrentView) return;
    if (InfoBox(DefaultViewQuestion(), "Save Default Order View", ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES)
        SaveOrderViewDefault(*FCurrentView);
}

void TfrmOrders::EventRealeasedOrder1Click(rtl::TObject*) {
    if (!CanChangeOrderView() || !FCurrentView) return;
    // The choice is prepared in a separate view, so the name and sorting of FCurrentView survive
    // the event selection. All services, grouped and newest first, is what the selection starts
    // from.
    TOrderView chosen;
    chosen.Filter = 2;
    chosen.DGroup = DGroupAll();
    chosen.ViewName = "All Services, Active";
    chosen.InvChrono = true;
    chosen.ByService = true;
    chosen.CtxtTime = 0;
    chosen.TextView = 0;
    chosen.EventDelay.EventType = 'C';
    chosen.EventDelay.EventIFN = 0;
    chosen.EventDelay.EventName = "All Services, Active";
    FCurrentView->TimeFrom = 0;
    FCurrentView->TimeThru = 0;
    FFromDCRelease = false;
    // FFromDCRelease is true only from the accepted selection until this method ends. The guard
    // clears it on every way out, including an exception in the refresh; left set, it would mark
    // later ordinary loads as event releases.
    rtl::TScopeExit ordinaryNext([this] { FFromDCRelease = false; });
    if (SelectEvtReleasedOrders) {
        if (!SelectEvtReleasedOrders(chosen)) return;
    } else {
        zelt::SelectEvtReleasedOrders(chosen);
        if (!chosen.Changed) return;
    }
    FFromDCRelease = true;
    mnuActRel->SetVisible(false);
    popOrderRel->SetVisible(false);
    FCompress = true;
    // The list about to be shown belongs to an event and not to any sheet, so no sheet stays
    // highlighted.
    lstSheets->SetItemIndex(-1);
    lblWrite->SetCaption("Write Orders");
    lstWrite->Clear();
    LoadWriteOrders(lstWrite->Items());
    // the event's orders are shown under its name; the view keeps its own, which its sheet shows
    // again when it is chosen
    FCurrentView->DGroup = chosen.DGroup;
    FCurrentView->EventDelay.PtEventIFN = chosen.EventDelay.PtEventIFN;
    // Only a positive patient event number reloads the list, passed on as text; 57 goes out as
    // "57". At 0 the rows stay as they are, while the captions and sort below still follow the
    // choice.
    if (chosen.EventDelay.PtEventIFN > 0) RefreshOrderList(true, std::to_string(chosen.EventDelay.PtEventIFN));
    lblOrders->SetCaption(chosen.ViewName);
    lstOrders->SetCaption(chosen.ViewName);
    FDfltSort = SortOf(chosen);
}

// ---- Details and results

void TfrmOrders::mnuViewDetailClick(rtl::TObject*) {
    if (lstOrders->SelCount() == 0) {
        InfoBox(NoneHighlighted, NoneHighlightedTitle, ui::MB_OK);
        return;
    }
    IChartFrame* frame = ChartFrame();
    // Goes through the highlighted rows from top to bottom and takes the highlight off each one
    // once its box is closed. Leaving the loop early therefore keeps the current row and the rows
    // not yet reached highlighted.
    for (int i = 0; i < lstOrders->Items()->Count(); ++i) {
        if (!lstOrders->Selected(i)) continue;
        rtl::TScopeExit clearStatus([] { StatusText(""); });
        StatusText("Retrieving order details...");
        const TOrder* order = OrderOfItem(i);
        // The ID is copied before the box opens. A missing order gives an empty ID and so no
        // number, which keeps the branch that reads order->DGroupName for real orders. An ID of
        // "123;1" gives number "123"; "0" counts as having no details.
        const std::string id = order ? order->ID : std::string();
        const std::string number = Piece(id, ';', 1);
        if (!number.empty() && number != "0") {
            rtl::TStringList lines;
            // The text is copied into a local list because lines are added to it and removed from
            // it below; the list that DetailOrder hands back stays unaltered.
            lines.Assign(&DetailOrder(id));
            if (IsMedGroupName(order->DGroupName)) {
                lines.Add("");
                lines.Add(std::string(74, '='));
                lines.Add("");
                lines.AddStrings(&MedAdminHistory(number));
            }
            if (CheckOrderGroup(number) == 1) {
                // an inpatient picks nothing up: the outpatient line goes, unless it heads the text
                for (int n = 0; n < lines.Count(); ++n)
                    if (Upper(lines[n]).find("PICK UP") != std::string::npos) {
                        if (n > 0) lines.Delete(n);
                        break;
                    }
            }
            ReportBox(&lines, "Order Details - " + id, true);
        } else {
            ShowMsg("Detail view is not available for selected order.", smiNone, smbOK);
        }
        // Checked after the box closes, since the session can time out or the patient context can
        // change while the user reads. Going on would then open details for a chart that is being
        // left.
        if (TimedOut() || (frame && frame->CCOWDrivenChange())) break;
        lstOrders->SetSelected(i, false);
    }
}

// Serves both results commands; History picks the host call and the title. Unlike the details, a
// row without an order number is passed over without a message, and it loses its highlight like
// the others.
void TfrmOrders::ShowOrderResults(bool History) {
    if (lstOrders->SelCount() == 0) {
        InfoBox(NoneHighlighted, NoneHighlightedTitle, ui::MB_OK);
        return;
    }
    for (int i = 0; i < lstOrders->Items()->Count(); ++i) {
        if (!lstOrders->Selected(i)) continue;
        rtl::TScopeExit clearStatus([] { StatusText(""); });
        StatusText("Retrieving order results...");
        const TOrder* order = OrderOfItem(i);
        const std::string id = order ? order->ID : std::string();
        if (!Piece(id, ';', 1).empty()) {
            rtl::TStringList lines;
            lines.Assign(History ? &ResultOrderHistory(id) : &ResultOrder(id));
            ReportBox(&lines, (History ? "Order Results History- " : "Order Results - ") + id, true);
        }
        lstOrders->SetSelected(i, false);
    }
}

void TfrmOrders::mnuViewResultClick(rtl::TObject*) { ShowOrderResults(false); }

void TfrmOrders::mnuViewResultsHistoryClick(rtl::TObject*) { ShowOrderResults(true); }

void TfrmOrders::mnuViewInformationClick(rtl::TObject*) {
    IChartFrame* frame = ChartFrame();
    // Sets every Information item afresh from the frame, which recognises an item by its Tag.
    // Without a frame all are disabled. This is also where Reminders, disabled when the menu is
    // built, can become available.
    for (int i = 0; i < mnuViewInformation->Count(); ++i) {
        ui::TMenuItem* item = mnuViewInformation->Items(i);
        item->SetEnabled(frame && frame->InformationEnabled(static_cast<int>(item->Tag())));
    }
}

// ---- Alerts

bool TfrmOrders::ViewAlertedOrders(const std::string& OrderNo, int Status, const std::string& DispGrp, bool,
                                   bool, const std::string& Title, int DaysBack) {
    // Loads the view an alert calls for and highlights its orders. The group name is looked up in
    // the second piece of each line and the number taken from the first: "5^PHARMACY" makes
    // PHARMACY group 5. An empty or unknown name keeps all services.
    int group = DGroupAll();
    if (!DispGrp.empty()) {
        rtl::TStringList groups;
        ListDGroupAll(&groups);
        for (int i = 0; i < groups.Count(); ++i)
            if (Piece(groups[i], '^', 2) == DispGrp) group = rtl::StrToIntDef(Piece(groups[i], '^', 1), 0);
    }
    // a view that cannot be loaded ends here, before anything is deleted
    SetOrderView(Status, group, Title, true, DaysBack);
    // Without an order number every row with a number other than "0" is highlighted. With one,
    // only the first matching row is, and it also becomes the current item, which showResults in
    // ProcessNotifications relies on.
    for (int i = 0; i < lstOrders->Items()->Count(); ++i) {
        const std::string number = Piece(OrderOfItem(i)->ID, ';', 1);
        if (OrderNo.empty()) {
            if (number != "0") lstOrders->SetSelected(i, true);
        } else if (number == OrderNo) {
            lstOrders->SetItemIndex(i);
            lstOrders->SetSelected(i, true);
            break;
        }
    }
    // True tells the caller that no order was left to show and the alert has been deleted; false
    // means at least one row is highlighted and the alert still stands.
    if (lstOrders->SelCount() > 0) return false;
    if (Notifications) Notifications->Delete();
    return true;
}

void TfrmOrders::ProcessNotifications() {
    if (!Notifications || !Patient) return;
    const std::string dfn = Patient->DFN();
    const std::string alertID = Piece(Notifications->RecordID(), '^', 2);
    // The order number is the first run of digits in the alert data. When there is none it is
    // empty, and even the views opened for a single order then highlight all numbered rows.
    const std::string orderNo = FirstNumber(Notifications->AlertData());
    const int followUp = Notifications->FollowUp();
    // Shared by the helpers below: view sets it from the outcome of ViewAlertedOrders, and the
    // others read it so that one alert is deleted at most once. A case must therefore call view
    // before its follow-up step.
    bool deleted = false;
    auto view = [&](bool WithOrder, int Filter, const std::string& Group, int Days, const std::string& Title) {
        deleted = ViewAlertedOrders(WithOrder ? orderNo : std::string(), Filter, Group, false, true, Title, Days);
    };
    auto deleteAlert = [&] {
        if (!deleted) Notifications->Delete();
        deleted = true;
    };
    // Opens the results of the current row if it is highlighted, and deletes the alert only after
    // they were shown. When there is no such row or no order number the alert is left as view left
    // it.
    auto showResults = [&] {
        const int index = lstOrders->ItemIndex();
        if (index < 0 || !lstOrders->Selected(index)) return;
        const std::string id = OrderOfItem(index)->ID;
        if (Piece(id, ';', 1).empty()) return;
        rtl::TStringList lines;
        lines.Assign(&ResultOrder(id));
        ReportBox(&lines, "Order Results - " + id, true);
        deleteAlert();
    };
    // an order that can no longer be verified (or signed) takes its alert with it; one already
    // deleted is not deleted twice
    auto validate = [&](const std::string& Action) {
        // Any reason given by ValidateOrderAction deletes the alert; the reason itself is not
        // shown. An order number that is missing or not positive skips the check, as does an alert
        // already gone.
        if (rtl::StrToIntDef(orderNo, 0) <= 0 || deleted) return;
        std::string why;
        ValidateOrderAction(orderNo, Action, why);
        if (why.find("COMPLEX-XZU") != std::string::npos)
            why = "You can not take this action on a complex medication.\rYou must enter a new order.";
        if (!why.empty()) deleteAlert();
    };
    auto ownList = [&](int Filter, const std::string& Title) {
        // The flag must be on before the view loads, and it stays on when orders were found. An
        // empty result switches it off again. Marking the alert deleted at the end keeps
        // deleteAlert from acting on it afterwards.
        Notifications->SetIndOrderDisplay(true);
        view(false, Filter, "", 0, Title);
        if (deleted)
            Notifications->SetIndOrderDisplay(false);
        else
            UpdateIndOrderAlerts();
        deleted = true;
    };
    switch (followUp) {
        // an alert deleted for want of orders has nothing left to follow up, and the host no
        // longer knows it
        case 6:
            view(false, 12, "", 0, "All Services, Flagged");
            if (!deleted) AutoUnflagAlertedOrders(dfn, alertID);
            break;
        case 12:
            view(false, 11, "", 0, "All Services, Unsigned");
            if (!deleted) UnsignedOrderAlertFollowup(alertID);
            break;
        case 26:
            if (Upper(Notifications->Text()).find("HELD") != std::string::npos)
                view(true, 18, "IMAGING", 0, "Imaging, On Hold");
            else
                view(true, 3, "IMAGING", 0, "Imaging, Cancelled");
            deleteAlert();
            break;
        case 30: {
            // The number in this alert identifies the consult, so the host is asked for its order
            // first; a reply of "456;1" highlights order 456.
            const std::string consultOrder = Piece(GetConsultOrderNumber(orderNo), ';', 1);
            deleted = ViewAlertedOrders(consultOrder, 3, "CONSULTS", false, true, "Consults, Cancelled");
            if (lstOrders->ItemIndex() >= 0) lstOrders->SetSelected(lstOrders->ItemIndex(), true);
            break;
        }
        case 32:
            view(true, 4, "", 0, "All Services, Site-Flagged");
            showResults();
            break;
        case 33:
            view(true, 4, "", 0, "All Services, Orderer-Flagged");
            showResults();
            break;
        case 37:
            view(false, 11, "", 0, "All Services, Unsigned");
            break;
        case 42:
            view(true, 3, "LABORATORY", 0, "Lab, Cancelled");
            deleteAlert();
            break;
        case 45:
            view(false, 5, "", 0, "All Services, Expiring");
            break;
        case 47:
        case 72:
            view(false, 5, "PHARMACY", 0, "Medications, Expiring");
            break;
        case 48:
            view(true, 8, "PHARMACY", 0, "Medications, Unverified");
            // The validity check comes before the update of the patient's alerts, so an alert on
            // an order that can no longer be verified is already deleted when the update runs.
            validate("VR");
            UpdateUnverifiedMedAlerts(dfn);
            break;
        case 50:
        case 62:
            view(true, 6, "", 0, "All Services, Recent Activity");
            deleteAlert();
            break;
        case 59:
            view(true, 8, "", 0, "All Services, Unverified");
            validate("ES");
            UpdateUnverifiedOrderAlerts(dfn);
            break;
        case 60:
            view(true, 4, "", 0, "All Services, Orderable Item Flagged");
            showResults();
            break;
        case 64:
        case 65:
            view(false, 5, "", 0, "All Services, Expiring");
            // Both follow-up types share one view; passing followUp on is what tells them apart.
            UpdateExpiringFlaggedOIAlerts(dfn, followUp);
            break;
        case 73:
            // Alert data present means the alert brings its own list of orders; without it the
            // ordinary active view opens and the alert is not deleted here.
            if (!Notifications->AlertData().empty())
                ownList(-1, "Outpatient Medications");
            else
                SetOrderView(2, DGroupAll(), ActiveName, false);
            break;
        case 74:
        case 75:
            // The 30 goes through as DaysBack, where the other alert views pass 0 or leave it out.
            view(true, 3, "PHARMACY", 30, "Pharmacy, PKI Issues");
            deleteAlert();
            break;
        case 78:
            ownList(-1, "Lapsed (never processed) Orders - ALL SERVICES");
            break;
        case 79:
            ownList(-1, "Teratogenic Orders - SINGLE SERVICE");
            break;
        default:
            // An unlisted follow-up type falls back to the unsigned orders, just as if the menu
            // item had been clicked, and this code leaves its alert undeleted.
            mnuViewUnsignedClick();
            break;
    }
}

}  // namespace zelt
