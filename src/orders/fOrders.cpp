/*
 * Builds the orders page and keeps its list in step with the server, the chosen sheet and the
 * order dialogs. Each row of lstSheets pairs by index with a view in FSheetViews, and FCurrentView
 * points at the one in use. RefreshOrderList loads that view into uOrderList, sorts it and hands
 * it to AddToListBox, whose rows then feed the measure and draw handlers. uOrderList owns the
 * orders while the rows and the two event lists hold bare pointers, so rows must be cleared before
 * orders are freed. NotifyOrder takes in what the order dialogs did and updates the same list.
 */
#include "orders/fOrders.h"

#include <algorithm>
#include <cmath>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/HeaderControlFix.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orders/uODBase.h"
#include "orders/uOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

// Set at the end of the constructor and cleared by the destructor; null whenever no page exists.
TfrmOrders* frmOrders = nullptr;

namespace {

constexpr int ColumnCount = 10;
// These indexes address the Sections table, the header's sections and the cases in CellTextOf
// alike, so moving a column means changing all three.
constexpr int EventColumn = 0;
constexpr int ServiceColumn = 1;
constexpr int OrderColumn = 2;
constexpr int StartStopColumn = 3;
// Bounds for a row's height in pixels, applied by lstOrdersMeasureItem.
constexpr int MinRowHeight = 13;
constexpr int MaxRowHeight = 255;
constexpr int DefaultEventWidth = 65;
constexpr int SheetsMinHeight = 30;

struct SectionDef {
    const char* Caption;
    int Width;
    int MinWidth;
};
// The first entry is the Event column. It starts with no caption and no width, which is the
// collapsed state that CompressEventSection also sets.
constexpr SectionDef Sections[ColumnCount] = {
    {"", 0, 0},           {"Service", 50, 16}, {"Order", 210, 20}, {"Start / Stop", 100, 16},
    {"Provider", 60, 16}, {"Nurse", 40, 16},   {"Clerk", 35, 16},  {"Chart", 35, 16},
    {"Status", 50, 16},   {"Location", 40, 25},
};

const char* ActiveOrdersName = "Active Orders (includes Pending & Recent Activity) - ALL SERVICES";

// The page lives in the main window, never as a dialog of its own.
struct TRegisterOrdersPage {
    // Runs during static initialisation, before any page is created.
    TRegisterOrdersPage() { SpecifyFormIsNotADialog("TfrmOrders"); }
} RegisterOrdersPage;

ui::TLabel* MakeLabel(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, const std::string& Caption) {
    auto* label = rtl::Create<ui::TLabel>(Owner);
    label->SetName(Name);
    label->SetParent(Parent);
    label->SetCaption(Caption);
    label->SetAlign(ui::alTop);
    return label;
}

}  // namespace

// Creates the controls from the left pane to the right, then attaches the handlers that need
// several of them. frmOrders is set last, so code that finds it non-null sees a finished page.
TfrmOrders::TfrmOrders(rtl::TComponent* AOwner) : TfrmHSplit(AOwner) {
    SetName("frmOrders");
    SetCaption("Orders Page");
    SetHelpContext(4000);
    SetHelpFile("overvw");
    SetPageID(CT_ORDERS);

    lblView = MakeLabel(this, pnlLeft, "lblView", "View Orders");
    lstSheets = rtl::Create<TQBListBox>(this);
    lstSheets->SetName("lstSheets");
    lstSheets->SetParent(pnlLeft);
    lstSheets->SetAlign(ui::alTop);
    lstSheets->SetHeight(60);
    // List lines read "id^name". The name is shown, while the first piece stays in the item for
    // refreshes to pass on as the event ID.
    lstSheets->SetPieces("2");
    lstSheets->Constraints()->SetMinHeight(SheetsMinHeight);
    sptVert = rtl::Create<ui::TSplitter>(this);
    sptVert->SetName("sptVert");
    sptVert->SetParent(pnlLeft);
    sptVert->SetAlign(ui::alTop);
    sptVert->SetHeight(3);
    sptVert->SetMinSize(SheetsMinHeight);
    sptVert->OnMoved = [this](rtl::TObject*) { sptVertMoved(); };
    btnDelayedOrder = rtl::Create<ui::TButton>(this);
    btnDelayedOrder->SetName("btnDelayedOrder");
    btnDelayedOrder->SetParent(pnlLeft);
    btnDelayedOrder->SetCaption("Write Delayed Orders");
    btnDelayedOrder->SetAlign(ui::alTop);
    lblWrite = MakeLabel(this, pnlLeft, "lblWrite", "Write Orders");
    lblWrite->SetShowHint(true);
    lblWrite->OnMouseMove = [this](rtl::TObject*, ui::TShiftState, int, int) { lblWrite->SetHint(lblWrite->Caption()); };
    lstWrite = rtl::Create<TQBListBox>(this);
    lstWrite->SetName("lstWrite");
    lstWrite->SetParent(pnlLeft);
    lstWrite->SetAlign(ui::alClient);
    lstWrite->SetPieces("2");
    // alTop controls stack in the order of their tops
    int top = 0;
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{lblView, lstSheets, sptVert, btnDelayedOrder, lblWrite}) {
        control->SetTop(top);
        top += control->Height() + 1;
    }

    lblOrders = MakeLabel(this, pnlRight, "lblOrders", "");
    lblOrders->SetShowAccelChar(false);  // view names hold "&"
    lblWrite->SetShowAccelChar(false);
    imgHide = rtl::Create<ui::TImage>(this);
    imgHide->SetName("imgHide");
    imgHide->SetParent(pnlRight);
    imgHide->SetBounds(pnlRight->Width() - 19, 1, 13, 13);
    imgHide->SetHint("All Active Orders not Visible");
    imgHide->SetShowHint(true);
    imgHide->SetVisible(false);
    {
        ui::TCanvas* canvas = imgHide->ImageCanvas();
        canvas->Brush()->SetColor(ui::clCream);
        canvas->FillRect(ui::Rect(0, 0, 13, 13));
        canvas->Pen()->SetColor(ui::clGray);
        canvas->Brush()->SetColor(ui::clSilver);
        canvas->Rectangle(2, 2, 11, 11);
    }
    hdrOrders = rtl::Create<TOrdersHeader>(this);
    hdrOrders->SetName("hdrOrders");
    hdrOrders->SetParent(pnlRight);
    hdrOrders->SetAlign(ui::alTop);
    hdrOrders->SetTop(lblOrders->Height());
    hdrOrders->SetHeight(17);
    for (const SectionDef& def : Sections) {
        ui::THeaderSection* section = hdrOrders->Sections()->Add();
        section->SetText(def.Caption);
        section->SetMinWidth(def.MinWidth);
        section->SetWidth(def.Width);
    }
    // A maximum of zero keeps the user from dragging the collapsed column open.
    hdrOrders->Sections()->Items(EventColumn)->SetMaxWidth(0);
    FixHeaderControl2006Bug(hdrOrders);
    hdrOrders->OnSectionClick = [this](ui::THeaderControl*, ui::THeaderSection*) { mnuOptimizeFieldsClick(); };
    hdrOrders->OnSectionResize = [this](ui::THeaderControl*, ui::THeaderSection*) { hdrOrdersSectionResize(); };
    // The widths are remembered on mouse down so that mouse up can undo a drag that went too wide.
    hdrOrders->OnMouseDown = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
        hdrOrdersMouseDown();
    };
    hdrOrders->OnMouseUp = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) { hdrOrdersMouseUp(); };

    popOrder = rtl::Create<ui::TPopupMenu>(this);
    popOrder->SetName("popOrder");
    popOrderAdjust = rtl::Create<ui::TMenuItem>(this);
    popOrderAdjust->SetName("popOrderAdjust");
    popOrderAdjust->SetCaption("Adjust Column Size");
    popOrderAdjust->SetVisible(false);
    popOrderAdjust->OnClick = [this](rtl::TObject* Sender) { mnuOptimizeFieldsClick(Sender); };
    popOrder->Items()->Add(popOrderAdjust);
    BuildViewMenu();
    BuildActionMenu();

    lstOrders = rtl::Create<TCaptionListBox>(this);
    lstOrders->SetName("lstOrders");
    lstOrders->SetParent(pnlRight);
    lstOrders->SetAlign(ui::alClient);
    lstOrders->SetColor(ui::clCream);
    lstOrders->SetItemHeight(32);
    lstOrders->SetMultiSelect(true);
    lstOrders->SetPopupMenu(popOrder);
    lstOrders->SetCaption("Active Orders");
    lstOrders->OnMeasureItem = [this](ui::TWinControl*, int Index, int& Height) { lstOrdersMeasureItem(Index, Height); };
    // Measuring and drawing are both attached before the list is switched to owner drawing, and
    // both read the header's sections, which therefore have to exist already.
    lstOrders->OnDrawItem = [this](ui::TWinControl*, int Index, ui::TRect Rect, ui::TOwnerDrawState State) {
        lstOrdersDrawItem(Index, Rect, State);
    };
    lstOrders->SetStyle(ui::lbOwnerDrawVariable);
    lstOrders->OnDblClick = [this](rtl::TObject* Sender) { Guarded([this, Sender] { mnuViewDetailClick(Sender); }); };
    // a right click keeps an existing selection for the popup menu
    lstOrders->OnMouseDown = [this](rtl::TObject*, ui::TMouseButton Button, ui::TShiftState, int, int) {
        if (Button == ui::mbRight) lstOrders->SetRightClickSelect(lstOrders->SelCount() == 0);
    };

    pnlRight->OnResize = [this](rtl::TObject*) { pnlRightResize(); };
    sptHorz->OnMoved = [this](rtl::TObject*) { mnuOptimizeFieldsClick(); };

    // an order window that closes gives up the write-list item that opened it
    SetMessageHandler(UM_DESTROY, [this](ui::TMessage&) { lstWrite->SetItemIndex(-1); });
    lstWrite->OnClick = [this](rtl::TObject* Sender) { lstWriteClick(Sender); };
    lstSheets->OnClick = [this](rtl::TObject* Sender) { lstSheetsClick(Sender); };
    btnDelayedOrder->OnClick = [this](rtl::TObject* Sender) { Guarded([this, Sender] { btnDelayedOrderClick(Sender); }); };

    FEventForCopyActiveOrders.EventType = '\0';
    // True for a black colour scheme whose hint background is not black. Drawing then uses plain
    // blue for unsigned orders rather than the converted colour.
    FHighContrast2Mode = BlackColorScheme() && ui::ColorToRGB(ui::clInfoBk) != ui::ColorToRGB(ui::clBlack);
    frmOrders = this;
}

// Handlers are detached first, because a late resize or paint would reach orders that are being
// freed. The event lists hold bare pointers into uOrderList, so they are emptied before it.
TfrmOrders::~TfrmOrders() {
    pnlRight->OnResize = nullptr;
    sptHorz->OnMoved = nullptr;
    lstOrders->OnDblClick = nullptr;
    lstOrders->OnMeasureItem = nullptr;
    lstOrders->OnDrawItem = nullptr;
    ClearSheets();
    uEvtDCList.clear();
    uEvtRLList.clear();
    ClearOrders(uOrderList);
    FOrderViewForActiveOrders = nullptr;
    // A newer page may have replaced this one in the global, and its pointer must survive.
    if (frmOrders == this) frmOrders = nullptr;
}

// ---- Page operations

bool TfrmOrders::AllowContextChange(std::string& WhyNot) {
    // Unless the change is driven by CCOW, the outcome of CloseOrdering is the answer. A CCOW
    // change closes nothing here: it is refused with a reason while ordering is active, and
    // otherwise the base class decides.
    bool result = TfrmHSplit::AllowContextChange(WhyNot);
    IChartFrame* frame = ChartFrame();
    if (!frame || !frame->CCOWDrivenChange()) return CloseOrdering();
    if (ActiveOrdering()) {
        WhyNot = "Orders in progress will be discarded.";
        return false;
    }
    return result;
}

// Rows go first, then the views, then the bare pointers and finally the orders they point to.
// Cached flag reasons are keyed by order ID and must not carry over to the next patient.
void TfrmOrders::ClearPtData() {
    TfrmHSplit::ClearPtData();
    lstOrders->Clear();
    ClearSheets();
    uEvtDCList.clear();
    uEvtRLList.clear();
    ClearOrders(uOrderList);
    FFlagReasons.clear();
    // the next patient's dialogs show their fillers' display-time checks again
    ClearFillerAppList();
}

void TfrmOrders::DisplayPage() {
    TfrmHSplit::DisplayPage();
    if (IChartFrame* frame = ChartFrame()) {
        frame->ShowChartTabMenus();
        // Each menu item's Tag holds the number of the tab it opens, and items for tabs the frame
        // does not have are hidden.
        for (int i = 0; i < mnuViewChart->Count(); ++i)
            mnuViewChart->Items(i)->SetVisible(frame->TabExists(static_cast<int>(mnuViewChart->Items(i)->Tag())));
        frame->EnablePrintFor(CT_ORDERS);
    }
    if (!FActionMenusSet) SetActionMenusByRole();
    FAskForCancel = true;
    if (InitPatient()) {
        // A user barred from ordering gets an empty write list, but the order sheets are loaded
        // all the same.
        if (User && User->NoOrdering())
            lstWrite->Clear();
        else
            LoadWriteOrders(lstWrite->Items());
        InitOrderSheets();
    }
    // Comes after InitOrderSheets, since showing the default view needs the sheets and their views
    // in place.
    if (CallingContext() == CC_INIT_PATIENT)
        mnuViewDfltShowClick();
    else if (CallingContext() == CC_NOTIFICATION)
        Guarded([this] { ProcessNotifications(); });
}

// Row heights depend on the font, so the list is rebuilt rather than just repainted. The column
// layout is then worked out afresh, which rebuilds it once more at the final widths.
void TfrmOrders::SetFontSize(int NewFontSize) {
    TfrmHSplit::SetFontSize(NewFontSize);
    RedrawOrderList();
    mnuOptimizeFieldsClick();
    lstSheets->Repaint();
    lstWrite->Repaint();
    btnDelayedOrder->Repaint();
}

// ---- Sheets and views

void TfrmOrders::ClearSheets() {
    // FSheetViews owns the views, so both borrowed pointers are set to null with it. Until a new
    // view is chosen, RefreshOrderList does nothing.
    lstSheets->Clear();
    FSheetViews.clear();
    FCurrentView = nullptr;
    FOrderViewForActiveOrders = nullptr;
}

// Adds list items and views in pairs, so that index i in lstSheets always means FSheetViews[i].
// Index 0 is the current-orders sheet and later ones are event sheets.
void TfrmOrders::InitOrderSheets() {
    ClearSheets();
    rtl::TStringList lines;
    LoadOrderSheetsED(&lines);
    // Without a first line starting with 'C' the page stays without sheets and without a current
    // view.
    if (lines.Count() == 0 || lines[0].empty() || lines[0][0] != 'C') return;
    auto current = std::make_unique<TOrderView>();
    current->Filter = 2;
    current->DGroup = DGroupAll();
    current->ViewName = "All Services, Active";
    current->InvChrono = true;
    current->ByService = true;
    current->EventDelay.EventType = 'C';
    current->EventDelay.EventName = "All Services, Active";
    // Taken before the move below. Moving a unique_ptr leaves the object at its address, so both
    // pointers stay valid while FSheetViews holds it.
    FCurrentView = current.get();
    FOrderViewForActiveOrders = current.get();
    lstSheets->Items()->Add(lines[0]);
    FSheetViews.push_back(std::move(current));
    for (int i = 1; i < lines.Count(); ++i) {
        auto view = std::make_unique<TOrderView>();
        // The event type is the first character, followed by number and name: "T^5^Ward" gives
        // type 'T', number 5 and, through the switch below, filter 17. An empty answer gives type
        // '\0', number 0 and filter 0.
        const std::string info = EventInfo(Piece(lines[i], '^', 1));
        view->DGroup = DGroupAll();
        view->EventDelay.EventType = info.empty() ? '\0' : info[0];
        view->EventDelay.EventIFN = rtl::StrToIntDef(Piece(info, '^', 2), 0);
        view->EventDelay.EventName = Piece(info, '^', 3);
        switch (view->EventDelay.EventType) {
            case 'A': view->Filter = 15; break;
            case 'D': view->Filter = 16; break;
            case 'T': view->Filter = 17; break;
            default: view->Filter = 0; break;
        }
        // the sheet's line reads "Delayed <event> Orders" already: its view is not named "... Orders Orders"
        const std::string sheetName = Piece(lines[i], '^', 2);
        // Seven is the length of " Orders". "Delayed Ward Orders" is kept, while "Ward" becomes
        // "Ward Orders".
        const bool named = sheetName.size() >= 7 && sheetName.compare(sheetName.size() - 7, 7, " Orders") == 0;
        view->ViewName = named ? sheetName : sheetName + " Orders";
        // FCurrentView is still the first sheet's view here, so every event sheet starts with its
        // sort and grouping.
        view->InvChrono = FCurrentView->InvChrono;
        view->ByService = FCurrentView->ByService;
        lstSheets->Items()->Add(lines[i]);
        FSheetViews.push_back(std::move(view));
    }
    lblWrite->SetCaption("Write Orders");
    lstWrite->SetCaption(lblWrite->Caption());
}

// Shows the refusal itself, so callers just return on false. The first sheet, or none selected,
// may change at any time.
bool TfrmOrders::CanChangeOrderView() {
    // an event-delayed dialog writes to the event of the sheet it was opened from
    if (lstSheets->ItemIndex() < 1 || !ActiveOrdering()) return true;
    InfoBox("The view of orders may not be changed while an ordering dialog is\r\nactive for an event-delayed order.",
            "Order View Restriction", ui::MB_OK);
    return false;
}

// FDfltSort packs two choices: 0 groups by service with newest first, 1 groups by service with
// oldest first, 2 is newest first without groups, and any other value is oldest first without
// groups.
void TfrmOrders::UseDefaultSort() {
    if (!FCurrentView) return;
    FCurrentView->ByService = FDfltSort == 0 || FDfltSort == 1;
    FCurrentView->InvChrono = FDfltSort == 0 || FDfltSort == 2;
}

// Rewrites the first sheet's view and selects that sheet, but loads nothing; SetOrderView does the
// refresh. The period is zeroed first, so a view without one of the cases below has no time limit.
void TfrmOrders::SetCannedView(int NewFilter, int NewDGroup, const std::string& AViewName, bool AnAlertSort,
                               int ADaysBack) {
    if (!CanChangeOrderView()) return;
    // Creates the item and its view together when no sheets were loaded, so that index 0 is valid
    // for both.
    if (FSheetViews.empty()) {
        lstSheets->Items()->Add("C;0^");
        FSheetViews.push_back(std::make_unique<TOrderView>());
    }
    lstSheets->SetItemIndex(0);
    FCurrentView = FSheetViews[0].get();
    FCurrentView->TimeFrom = 0;
    FCurrentView->TimeThru = 0;
    if (AnAlertSort) {
        FCurrentView->ByService = false;
        FCurrentView->InvChrono = true;
        if (NewFilter == 6 && Notifications) {
            // The alert's date is the third ';' piece of the record ID's second '^' piece. The
            // period opens five days before it, floor dropping the time of day, and runs to the
            // present.
            const double alertDate = MakeWQDateTime(Piece(Piece(Notifications->RecordID(), '^', 2), ';', 3));
            FCurrentView->TimeFrom = std::floor(WQDateTimeOffsetBy(alertDate, -5));
            FCurrentView->TimeThru = WQNow();
        } else if (NewFilter == 8) {
            const double admitted = Patient ? Patient->AdmitTime() : 0;
            // From the day of admission, or from 30 days ago when there is no admission time.
            FCurrentView->TimeFrom =
                admitted > 0 ? std::floor(admitted) : std::floor(WQDateTimeOffsetBy(WQNow(), -30));
            FCurrentView->TimeThru = WQNow();
        }
    } else {
        UseDefaultSort();
    }
    // Placed after the alert cases so that its period wins over theirs, just as a positive
    // ADaysBack below wins over both.
    if (NewFilter == FLTR_RECENTLY_EXPIRED) {
        FCurrentView->TimeFrom = ExpiredOrdersStartDT();
        FCurrentView->TimeThru = WQNow();
    }
    if (ADaysBack > 0) {
        FCurrentView->TimeFrom = std::floor(DateTimeToWQDateTime(rtl::Date() - ADaysBack));
        FCurrentView->TimeThru = WQNow();
    }
    FCurrentView->Filter = NewFilter;
    FCurrentView->DGroup = NewDGroup;
    FCurrentView->CtxtTime = 0;
    FCurrentView->TextView = 0;
    FCurrentView->ViewName = AViewName;
    lstSheets->Items()->SetStrings(0, "C;0^" + AViewName);
    FCurrentView->EventDelay.EventType = 'C';
    FCurrentView->EventDelay.Specialty = 0;
    FCurrentView->EventDelay.Effective = 0;
}

void TfrmOrders::SetOrderView(int NewFilter, int NewDGroup, const std::string& AViewName, bool AnAlertSort,
                              int ADaysBack) {
    // Asked here as well because SetCannedView returns nothing: without this test a refused change
    // would still reload the list.
    if (!CanChangeOrderView()) return;
    SetCannedView(NewFilter, NewDGroup, AViewName, AnAlertSort, ADaysBack);
    RefreshOrderList(true);
}

// Picks the sheet, reloads the default view into the first one and refreshes whichever sheet is
// selected. The default never touches the view of an event sheet.
void TfrmOrders::mnuViewDfltShowClick(rtl::TObject*) {
    if (!CanChangeOrderView()) return;
    FFromDCRelease = false;
    if (FHighlightFromMedsTab > 0) {
        // The selection is dropped first, so that a number with no matching sheet falls through to
        // the first sheet below.
        lstSheets->SetItemIndex(-1);
        for (int i = 0; i < lstSheets->Items()->Count(); ++i)
            if (Piece((*lstSheets->Items())[i], '^', 1) == std::to_string(FHighlightFromMedsTab)) {
                lstSheets->SetItemIndex(i);
                break;
            }
    }
    if (lstSheets->ItemIndex() < 0 && lstSheets->Items()->Count() > 0) lstSheets->SetItemIndex(0);
    const int sheet = lstSheets->ItemIndex();
    if (sheet >= 0 && sheet < static_cast<int>(FSheetViews.size())) FCurrentView = FSheetViews[static_cast<size_t>(sheet)].get();
    if (!FSheetViews.empty()) {
        // LoadOrderViewDefault fills the view in place, so FCurrentView stays valid when it points
        // there. The list item is rewritten to carry the new name.
        LoadOrderViewDefault(*FSheetViews[0]);
        lstSheets->Items()->SetStrings(0, "C;0^" + FSheetViews[0]->ViewName);
    }
    FHighlightFromMedsTab = 0;
    // The first sheet, or no sheet at all, is refreshed without an event ID. For the others the
    // first piece of the line names the event.
    if (sheet <= 0)
        RefreshOrderList(true);
    else
        RefreshOrderList(true, Piece((*lstSheets->Items())[sheet], '^', 1));
}

// ---- The list

void TfrmOrders::CompressEventSection() {
    // The minimum is lowered before the width, since a minimum of 50 would hold the column open.
    // The empty caption is what EventColumnShown tests.
    ui::THeaderSection* section = hdrOrders->Sections()->Items(EventColumn);
    section->SetMinWidth(0);
    section->SetMaxWidth(0);
    section->SetWidth(0);
    section->SetText("");
}

void TfrmOrders::ExpandEventSection() {
    ui::THeaderSection* section = hdrOrders->Sections()->Items(EventColumn);
    // The limits are raised before the width is set, because the collapsed column has a maximum of
    // zero. The last width the user saw is used, or 65 if there was none.
    section->SetMaxWidth(10000);
    section->SetMinWidth(50);
    section->SetWidth(FEvtColWidth > 0 ? FEvtColWidth : DefaultEventWidth);
    section->SetText("Event");
}

bool TfrmOrders::EventColumnShown() const { return hdrOrders->Sections()->Items(EventColumn)->Text() == "Event"; }

// Rebuilds the list from FCurrentView. With FromServer the orders are loaded again; without it the
// ones already in uOrderList are only sorted and listed anew. A nonempty APtEvtID limits the load
// to that event and marks the view as delayed.
void TfrmOrders::RefreshOrderList(bool FromServer, const std::string& APtEvtID) {
    if (!FCurrentView) return;
    // A sheet tied to an event shows the Event column, even if an earlier notification asked for
    // it to be compressed.
    if (FCurrentView->EventDelay.EventIFN > 0) FCompress = false;
    RedrawSuspend(lstOrders->Handle());
    // drawing and the status bar come back however the refresh ends
    rtl::TScopeExit restore([this] {
        RedrawActivate(lstOrders->Handle());
        StatusText("");
    });
    // Rows point into uOrderList, so they must be gone before loading replaces the orders.
    lstOrders->Clear();
    FFlagReasons.clear();
    if (FromServer) {
        StatusText("Retrieving orders list...");
        // After a release, two lists come back. Each is sorted on its own and appended, released
        // orders ahead of discontinued ones, and the common sort further down is skipped so that
        // the two groups do not mix.
        if (FFromDCRelease) {
            uEvtDCList.clear();
            uEvtRLList.clear();
            ClearOrders(uOrderList);
            TOrderList released, discontinued;
            LoadOrdersAbbr(discontinued, released, *FCurrentView, APtEvtID);
            SortOrders(released, true, true);
            SortOrders(discontinued, true, true);
            for (auto& order : released) {
                // The bare pointer is taken before ownership moves to uOrderList; after the move
                // the local unique_ptr is empty.
                uEvtRLList.push_back(order.get());
                uOrderList.push_back(std::move(order));
            }
            for (auto& order : discontinued) {
                uEvtDCList.push_back(order.get());
                uOrderList.push_back(std::move(order));
            }
        } else if (Notifications && Notifications->Active() && Notifications->IndOrderDisplay()) {
            // For an active alert limited to its own orders, the second piece of its record ID is
            // passed along to say which.
            LoadOrdersAbbr(uOrderList, *FCurrentView, APtEvtID, Piece(Notifications->RecordID(), '^', 2));
            StatusText(Notifications->RecordID());
        } else {
            // A filter of -1 means no view has been set, and it is replaced by active orders for
            // all services. The change is made in the view itself, so later refreshes keep it.
            if (FCurrentView->Filter == -1) {
                FCurrentView->Filter = 2;
                FCurrentView->DGroup = DGroupAll();
                FCurrentView->ViewName = ActiveOrdersName;
                FCurrentView->TimeFrom = 0;
                FCurrentView->TimeThru = 0;
            }
            LoadOrdersAbbr(uOrderList, *FCurrentView, APtEvtID);
        }
    }
    const int filter = FCurrentView->Filter;
    // Any one of these marks a delayed view. The Event column appears only if the list is also not
    // compressed, or no sheet is selected, and this is not a release listing. It is settled before
    // rows are added, because their text and height depend on it.
    const bool delayedView = !APtEvtID.empty() || filter == 15 || filter == 16 || filter == 17 || filter == 24 ||
                             FCurrentView->EventDelay.PtEventIFN > 0;
    if (delayedView && (!FCompress || lstSheets->ItemIndex() < 0) && !FFromDCRelease)
        ExpandEventSection();
    else
        CompressEventSection();
    if (!FFromDCRelease) {
        // Just after orders were written to an event, the list is sorted once without service
        // groups and newest first. The flag is cleared at once, so the next refresh uses the
        // view's own sort.
        if (FRightAfterWriteOrderBox && FCurrentView->EventDelay.EventIFN > 0) {
            SortOrders(uOrderList, false, true);
            FRightAfterWriteOrderBox = false;
        } else {
            SortOrders(uOrderList, FCurrentView->ByService, FCurrentView->InvChrono);
        }
    }
    AddToListBox(uOrderList);
    lblOrders->SetCaption(FCurrentView->ViewName);
    lstOrders->SetCaption(FCurrentView->ViewName);
    // The marker is hidden only when filter 1 or 2 is shown for all services; any narrower view
    // displays it.
    imgHide->SetVisible(!((filter == 1 || filter == 2) && FCurrentView->DGroup == DGroupAll()));
}

// Adds one row per order that has a valid time, in the order of Source, and attaches the order's
// address to the row. Source must outlive the rows.
void TfrmOrders::AddToListBox(const TOrderList& Source) {
    lstOrders->Items()->BeginUpdate();
    rtl::TScopeExit endUpdate([this] { lstOrders->Items()->EndUpdate(); });
    const TOrder* above = nullptr;
    for (const auto& order : Source) {
        // Tested before and after fetching, since the fetch can reveal that an order has no valid
        // time. A skipped order does not become "above", so repeated service names are judged
        // against the row actually shown.
        if (order->OrderTime <= 0) continue;
        // the fields come from this order's place in the list on, for the text the row speaks
        if (!order->Retrieved) FetchFrom(order.get());
        if (order->OrderTime <= 0) continue;
        // the row is measured as it is added, with its order attached
        lstOrders->Items()->AddObject(PlainTextOf(order.get(), above), order.get());
        above = order.get();
    }
}

void TfrmOrders::RedrawOrderList() {
    // The scroll position is saved because clearing the list resets it. Rows are added again
    // rather than repainted, since a row's height is worked out when it is added.
    const int top = lstOrders->TopIndex();
    RedrawSuspend(lstOrders->Handle());
    rtl::TScopeExit restore([this] { RedrawActivate(lstOrders->Handle()); });
    lstOrders->Clear();
    AddToListBox(uOrderList);
    lstOrders->SetTopIndex(top);
}

// Rewrites each row's text after its order has changed, without reloading or moving anything, and
// clears the selection as it goes.
void TfrmOrders::SynchListToOrders() {
    for (int i = 0; i < lstOrders->Items()->Count(); ++i) {
        const bool selected = lstOrders->Selected(i);
        lstOrders->Items()->SetStrings(i, GetPlainText(i));
        if (selected) lstOrders->SetSelected(i, false);
    }
    lstOrders->Invalidate();
}

// An index outside the list gives null, which CellText relies on when it asks for the row above
// the first one.
TOrder* TfrmOrders::OrderOfItem(int Index) const {
    if (Index < 0 || Index >= lstOrders->Items()->Count()) return nullptr;
    return static_cast<TOrder*>(lstOrders->Items()->Objects(Index));
}

// Gives -1 if no row has the ID; should several match, the last one wins.
int TfrmOrders::ItemOfID(const std::string& ID) const {
    int found = -1;
    for (int i = 0; i < lstOrders->Items()->Count(); ++i)
        if (TOrder* order = OrderOfItem(i); order && order->ID == ID) found = i;
    return found;
}

// Scrolls to a service group. With newest first it takes the first row at or past the group's
// sequence, otherwise the last row at or before it. For rows with sequences 1, 3 and 5 and a
// target of 4, that is index 2 or index 1. Without a match the list stays where it is.
void TfrmOrders::PositionTopOrder(int DGroup) {
    const int count = lstOrders->Items()->Count();
    if (count == 0 || !FCurrentView) return;
    if (!FCurrentView->ByService) {
        lstOrders->SetTopIndex(FCurrentView->InvChrono ? 0 : count - 1);
        return;
    }
    const int seq = SeqOfDGroup(DGroup);
    if (FCurrentView->InvChrono) {
        for (int i = 0; i < count; ++i)
            if (OrderOfItem(i)->DGroupSeq >= seq) {
                lstOrders->SetTopIndex(i);
                return;
            }
    } else {
        for (int i = count - 1; i >= 0; --i)
            if (OrderOfItem(i)->DGroupSeq <= seq) {
                lstOrders->SetTopIndex(i);
                return;
            }
    }
}

// Reloads the selected sheet and brings the same order back to the top. The order is remembered by
// ID, because its row and its address may both be different after the reload.
void TfrmOrders::SaveSignOrders() {
    if (!PatientViewed()) return;
    if (IChartFrame* frame = ChartFrame(); frame && frame->ContextChanging()) return;
    std::string topID;
    if (TOrder* top = OrderOfItem(lstOrders->TopIndex())) topID = top->ID;
    const int sheet = lstSheets->ItemIndex();
    if (sheet > 0)
        RefreshOrderList(true, Piece((*lstSheets->Items())[sheet], '^', 1));
    else
        RefreshOrderList(true);
    if (!topID.empty()) {
        const int index = ItemOfID(topID);
        if (index >= 0) lstOrders->SetTopIndex(index);
    }
}

// ---- Notifications

void TfrmOrders::NotifyOrder(int OrderAction, TOrder* AnOrder) {
    // The actions below work on rows that need a view for loading and sorting, so without one the
    // notice is dropped.
    if (!FCurrentView) return;
    switch (OrderAction) {
        // The page stores its own copy, leaving the dialog free to dispose of its record. A
        // refresh without the server is enough, since the copy is already in uOrderList.
        case OA_NEW: {
            if (!AnOrder || AnOrder->ID.empty()) return;
            auto copy = std::make_unique<TOrder>();
            copy->Assign(*AnOrder);
            uOrderList.push_back(std::move(copy));
            FCompress = true;
            RefreshOrderList(false);
            PositionTopOrder(0);
            lstOrders->Invalidate();
            break;
        }
        case OA_DISCONTINUE:
            if (AnOrder && !AnOrder->ID.empty()) DiscontinueForDialog(AnOrder);
            break;
        case OA_CHANGE: {
            if (!AnOrder) return;
            // EditOf holds the ID the order had before the edit, which is the ID the row still
            // shows. Assigning in place keeps the row's pointer valid.
            const int index = ItemOfID(AnOrder->EditOf);
            if (index >= 0) OrderOfItem(index)->Assign(*AnOrder);
            break;
        }
        case OA_ACTION: {
            if (!AnOrder) return;
            // Acting on a complex order can touch its children too, so the whole list is loaded
            // again.
            if (IsComplexOrder(AnOrder->ID)) {
                RefreshOrderList(true);
                break;
            }
            // ActionOn starts with the ID acted upon: "123;1=DC" gives "123;1". When the sender
            // passes the listed order itself, there is nothing to copy.
            const int index = ItemOfID(Piece(AnOrder->ActionOn, '=', 1));
            if (index >= 0 && OrderOfItem(index) != AnOrder) OrderOfItem(index)->Assign(*AnOrder);
            FCompress = true;
            RedrawOrderList();
            break;
        }
        case OA_SIGNED:
            FCompress = true;
            SaveSignOrders();
            break;
        // Replaces the children of a renewed complex order with the renewed parent at the top of
        // the list.
        case OA_COMPLEX_RENEW: {
            if (!AnOrder) return;
            rtl::TStringList children;
            const std::string acted = Piece(AnOrder->ActionOn, '=', 1);
            GetChildrenOfComplexOrder(acted, Piece(acted, ';', 2), &children);
            // Runs backwards, so deleting a row does not shift those still to be checked.
            for (int i = lstOrders->Items()->Count() - 1; i >= 0; --i) {
                TOrder* order = OrderOfItem(i);
                if (order && children.IndexOf(order->ID) >= 0) lstOrders->Items()->Delete(i);
            }
            // freed once no row shows them any more
            std::erase_if(uOrderList,
                          [&](const std::unique_ptr<TOrder>& o) { return children.IndexOf(o->ID) >= 0; });
            // the sender keeps its record; the page lists a copy of the renewed parent
            auto parent = std::make_unique<TOrder>();
            parent->Assign(*AnOrder);
            // The row needs the address, and ownership passes to uOrderList on the next line.
            TOrder* listed = parent.get();
            uOrderList.insert(uOrderList.begin(), std::move(parent));
            // Added with empty text first, because GetPlainText finds the order through the row.
            lstOrders->Items()->InsertObject(0, "", listed);
            lstOrders->Items()->SetStrings(0, GetPlainText(0));
            FCompress = true;
            RedrawOrderList();
            break;
        }
        default:
            break;
    }
}

// Another order's dialog asks for a discontinue (a diet that ends tube feeding): the host must
// allow it and the order must be locked first, or nothing is discontinued.
void TfrmOrders::DiscontinueForDialog(TOrder* AnOrder) {
    // The listed order is preferred over the sender's, so that the row shows the result. If it is
    // not in the current view, the sender's record is used.
    const int index = ItemOfID(AnOrder->ID);
    TOrder* target = index >= 0 ? OrderOfItem(index) : AnOrder;
    // Copied, so that the unlock below names the very ID that was locked, whatever DCOrder does to
    // the target.
    const std::string id = target->ID;
    const std::string text = target->Text.empty() ? TextForOrder(id) : target->Text;
    std::string why;
    // An empty reason means the action is allowed.
    ValidateOrderAction(id, "DC", why);
    if (!why.empty()) {
        InfoBox(text + "\r\n\r\nThis order cannot be discontinued.\r\nReason: " + DEARefusalText(why),
                "Unable to Discontinue", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    if (!LockOrder(id, why)) {
        InfoBox(why + "\r\n\r\n" + text, "Unable to Lock Order", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    bool done = false;
    // Covers an exception from any of the calls below. After success the lock is kept, as the
    // discontinue is now a pending change.
    rtl::TScopeExit unlockUnlessDone([&] {
        if (!done) UnlockOrder(id);
    });
    // True for an order written in this session, still among the pending changes, whose recorded
    // action is not itself a discontinue.
    const bool newOrder =
        Changes && Changes->Exist(CH_ORD, id) && target->ActionOn.find("DC") == std::string::npos;
    int dcType = 0;
    DCOrder(*target, GetREQReason(), newOrder, dcType);
    // Signing is offered only if the user is the encounter's provider and may sign orders; a
    // missing user or encounter counts as no.
    const bool canSign = User && Encounter && Encounter->Provider() == User->RUR() && User->CanSignOrders();
    if (Changes)
        Changes->Add(CH_ORD, target->ID, target->Text, "", canSign ? CH_SIGN_YES : CH_SIGN_NA, "", 0,
                     target->DGroupName, true);
    done = true;
    FCompress = true;
    SynchListToOrders();
}

// ---- Texts

std::string TfrmOrders::GetStartStopText(const std::string& StartTime, const std::string& StopTime) {
    auto format = [](const std::string& Time) {
        std::string text = FormatWQDateTimeStr("mm/dd/yy hh:nn", Time);
        // Seven characters hold a date without a time, so the time that formatting adds is cut
        // off: "01/05/24 00:00" becomes "01/05/24".
        if (IsWQDateTime(Time) && Time.size() == 7) text = Piece(text, ' ', 1);
        return text;
    };
    std::string result = format(StartTime);
    if (!result.empty()) result = "Start: " + result;
    const std::string stop = format(StopTime);
    if (!stop.empty()) result += "\r\nStop: " + stop;
    return result;
}

std::string TfrmOrders::CellText(int Index, int Column) const {
    return CellTextOf(OrderOfItem(Index), OrderOfItem(Index - 1), Column);
}

// Takes the two orders rather than row numbers, so that AddToListBox can ask for text before the
// row exists. Event and Service are blank when they repeat the row above, and with no row above
// they are shown.
std::string TfrmOrders::CellTextOf(const TOrder* order, const TOrder* above, int Column) const {
    if (!order) return "";
    switch (Column) {
        case EventColumn: return above && above->EventName == order->EventName ? "" : order->EventName;
        case ServiceColumn: return above && above->DGroupName == order->DGroupName ? "" : order->DGroupName;
        case OrderColumn: {
            std::string text = order->Text;
            if (!order->Flagged) return text;
            // The reasons were cached while the row was measured, so drawing makes no server call.
            // With no active alert, or no reason on hand, a short mark is added instead.
            auto reason = FFlagReasons.find(order->ID);
            if (Notifications && Notifications->Active() && reason != FFlagReasons.end()) {
                text += "\r\n";
                rtl::TStringList lines;
                lines.SetText(reason->second);
                for (int i = 0; i < lines.Count(); ++i) text += lines[i] + "\r\n";
                return text;
            }
            return text + "  *Flagged*";
        }
        case StartStopColumn: return GetStartStopText(order->StartTime, order->StopTime);
        // Keeps the first two comma pieces of the provider's name and drops whatever follows.
        case 4: return Pieces(MixedCase(order->ProviderName), ',', 1, 2);
        case 5: return order->VerNurse;
        case 6: return order->VerClerk;
        case 7: return order->ChartRev;
        case 8: return NameOfStatus(order->Status);
        case 9: return MixedCase(order->OrderLocName);
        default: return "";
    }
}

std::string TfrmOrders::GetPlainText(int Index) const { return PlainTextOf(OrderOfItem(Index), OrderOfItem(Index - 1)); }

// Joins the nonempty cells as "caption: text" lines, such as "Service: Lab" followed by "Order:
// ...". This becomes the item's string, while the visible cells are drawn separately. A collapsed
// Event column is left out.
std::string TfrmOrders::PlainTextOf(const TOrder* AnOrder, const TOrder* Above) const {
    std::string text;
    for (int column = EventColumnShown() ? EventColumn : ServiceColumn; column < ColumnCount; ++column) {
        const std::string cell = CellTextOf(AnOrder, Above, column);
        if (!cell.empty()) text += hdrOrders->Sections()->Items(column)->Text() + ": " + cell + "\r\n";
    }
    return text;
}

// ---- Measuring and drawing

// Brings the fields of up to 101 unread orders from AnOrder's place in the list on.
void TfrmOrders::FetchFrom(const TOrder* AnOrder) {
    if (FCurrentView) RetrieveUnreadFrom(uOrderList, AnOrder, FCurrentView->TextView, FCurrentView->CtxtTime);
}

// Runs as each row is added and gathers whatever its cells need: unread fields and, during an
// active alert, the flag reason. Both have to be there before the text is measured, or the row
// would be too low for what is drawn.
void TfrmOrders::lstOrdersMeasureItem(int Index, int& Height) {
    TOrder* order = OrderOfItem(Index);
    if (order) {
        if (!order->Retrieved) FetchFrom(order);
        // Each reason is loaded once and kept until a refresh or a patient change empties the
        // cache.
        if (order->Flagged && Notifications && Notifications->Active() && !FFlagReasons.count(order->ID)) {
            rtl::TStringList reason;
            LoadFlagReason(&reason, order->ID);
            FFlagReasons[order->ID] = reason.Text();
        }
        ui::TFont* font = lstOrders->Canvas()->Font();
        font->Assign(lstOrders->Font());
        // Orders with pending changes are drawn bold, which can wrap onto more lines, so they are
        // measured bold as well.
        font->SetStyle(Changes && Changes->Exist(CH_ORD, order->ID) ? ui::TFontStyles(ui::fsBold) : ui::TFontStyles());
    }
    const auto needs = [this, Index](int Column) {
        return ListGridCellHeight(lstOrders, hdrOrders, Column, CellText(Index, Column));
    };
    if (EventColumnShown()) Height = std::max(Height, needs(EventColumn));
    // Only columns that wrap count towards the height; the others are drawn on a single line.
    Height = std::max({Height, needs(OrderColumn), needs(StartStopColumn)});
    // A text needing 300 pixels gets a row of 255 and is cut off at the bottom; one needing 5
    // still gets 13.
    Height = std::clamp(Height, MinRowHeight, MaxRowHeight);
}

void TfrmOrders::lstOrdersDrawItem(int Index, ui::TRect Rect, ui::TOwnerDrawState State) {
    ui::TCanvas* canvas = lstOrders->Canvas();
    const bool selected = (State & ui::odSelected) != 0;
    if (selected) {
        canvas->Brush()->SetColor(ui::clHighlight);
        canvas->Font()->SetColor(ui::clHighlightText);
    }
    DrawRowRule(canvas, Rect);
    // Starting at -2 puts each rule in the gap between cells. With widths 0, 50 and 210 the rules
    // fall at -2, 48 and 258, while the Service cell spans 2 to 46 and the Order cell 52 to 256.
    int x = -2;
    for (int i = 0; i < ColumnCount; ++i) {
        x += hdrOrders->Sections()->Items(i)->Width();
        canvas->MoveTo(x, Rect.Bottom - 1);
        canvas->LineTo(x, Rect.Top);
    }
    const TOrder* order = OrderOfItem(Index);
    if (!order) return;
    // The flag colour goes into the first visible column, which is Service while Event is
    // collapsed.
    const int first = EventColumnShown() ? EventColumn : ServiceColumn;
    ui::TRect cell = Rect;
    for (int column = first; column < ColumnCount; ++column) {
        cell.Left = column == first ? 2 : cell.Right + 2;
        cell.Right = cell.Left + hdrOrders->Sections()->Items(column)->Width() - 6;
        cell.Top = Rect.Top;
        cell.Bottom = Rect.Bottom;
        // Saved for each column and restored after its text, so the red of a flagged cell does not
        // spread to the next one.
        const ui::TColor brush = canvas->Brush()->Color();
        if (column == first && order->Flagged) {
            canvas->Brush()->SetColor(Get508CompliantColor(ui::clRed));
            canvas->FillRect(cell);
        }
        if (column == OrderColumn) {
            const bool changed = Changes && Changes->Exist(CH_ORD, order->ID);
            canvas->Font()->SetStyle(changed ? ui::TFontStyles(ui::fsBold) : ui::TFontStyles());
            // Unsigned orders turn blue unless the row is selected, where the highlight's own text
            // colour has to stay readable. Font changes made here carry on to the columns to the
            // right.
            if (!selected && order->Signature == OSS_UNSIGNED)
                canvas->Font()->SetColor(FHighContrast2Mode ? ui::clBlue : Get508CompliantColor(ui::clBlue));
        }
        // The same three columns that lstOrdersMeasureItem measures; wrapping another one here
        // would need it measured there too.
        const bool wrapped = column == EventColumn || column == OrderColumn || column == StartStopColumn;
        ui::TRect textRect = cell;
        // DT_NOPREFIX draws an "&" in an order's text as it is instead of underlining the next
        // letter.
        canvas->DrawText(CellText(Index, column), textRect,
                         (wrapped ? ui::DT_WORDBREAK : ui::DT_SINGLELINE) | ui::DT_NOPREFIX);
        canvas->Brush()->SetColor(brush);
        cell.Right += 4;
    }
}

// ---- Column layout

void TfrmOrders::mnuOptimizeFieldsClick(rtl::TObject*) {
    // Shares the width out in sixteenths. For a panel of 803 the unit is 50: Service gets 50,
    // Start / Stop and Provider 100 each, the last five 50 each, and Order the remaining 298. The
    // Event column is not counted.
    const int width = pnlRight->Width() - 3;
    // Below 16 pixels the unit could round to zero, so the old widths are kept.
    if (width < 16) return;
    const int unit = static_cast<int>(std::nearbyint(width / 16.0));
    auto set = [this](int Column, int Width) { hdrOrders->Sections()->Items(Column)->SetWidth(Width); };
    set(1, unit);
    set(2, pnlRight->Width() - 10 * unit - 5);
    set(3, 2 * unit);
    set(4, 2 * unit);
    for (int column = 5; column < ColumnCount; ++column) set(column, unit);
    // Called directly so that the rows are measured again for the new widths.
    hdrOrdersSectionResize();
    hdrOrders->Repaint();
}

void TfrmOrders::hdrOrdersSectionResize() {
    // a collapsed Event column keeps the width it had when last shown
    const int eventWidth = hdrOrders->Sections()->Items(EventColumn)->Width();
    if (eventWidth > 0) FEvtColWidth = eventWidth;
    // Text wraps differently at a new width, so the rows have to be rebuilt to get new heights.
    RedrawOrderList();
    lstOrders->Invalidate();
    pnlLeft->Invalidate();
    pnlRight->Invalidate();
}

void TfrmOrders::hdrOrdersMouseDown() {
    origWidths.clear();
    for (int i = 0; i < ColumnCount; ++i) origWidths.push_back(hdrOrders->Sections()->Items(i)->Width());
}

void TfrmOrders::hdrOrdersMouseUp() {
    // Without a full set of saved widths there is nothing to go back to.
    if (origWidths.size() != static_cast<size_t>(ColumnCount)) return;
    int total = 0, saved = 0;
    for (int i = 0; i < ColumnCount; ++i) {
        total += hdrOrders->Sections()->Items(i)->Width();
        saved += origWidths[static_cast<size_t>(i)];
    }
    // A drag is undone only if it made the columns wider and they no longer fit. In a list 600
    // wide, going from 580 to 610 is reversed, while going from 620 to 605 is kept because it
    // shrinks them.
    if (total > lstOrders->Width() - 5 && total > saved) {
        for (int i = 0; i < ColumnCount; ++i) hdrOrders->Sections()->Items(i)->SetWidth(origWidths[static_cast<size_t>(i)]);
        lstOrders->Invalidate();
        RefreshOrderList(false);
    }
}

// The same offset from the right edge as in the constructor.
void TfrmOrders::pnlRightResize() { imgHide->SetLeft(pnlRight->Width() - 19); }

void TfrmOrders::sptVertMoved() {
    // Brings a sheet list that was dragged too small back to just above its minimum.
    if (lstSheets->Height() < SheetsMinHeight) lstSheets->SetHeight(SheetsMinHeight + 1);
}

}  // namespace zelt
