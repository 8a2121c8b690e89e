/*
 * Shows a patient's medications in three owner-drawn lists and lays unsigned order changes over
 * them. RefreshMedLists loads the records and builds a matching list of pharmacy and order
 * numbers, and RemeasureList turns the records into rows, so one index serves row, record and
 * number line. NotifyOrder notes each order event in uPendingChanges, which MedRowColumns merges
 * into the row's texts for measuring and drawing until signing clears it. A tag selects the list,
 * header and records that belong together. Rows point at the records, so a list is cleared before
 * its records are.
 */
#include "orderdialogs/fMeds.h"

#include <algorithm>
#include <cmath>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "broker/QBNet.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/HeaderControlFix.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orders/rMedHist.h"
#include "orders/rODMeds.h"
#include "orders/rOrders.h"
#include "orders/uOrderChange.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "reports/uRptBox.h"
#include "session/uCore.h"

namespace zelt {

// Set at the end of the constructor and reset by the destructor, so it is null whenever no page
// exists.
TfrmMeds* frmMeds = nullptr;
int oldFont = 0;

namespace {

// Tags start at 1 because TagOfDGroup and SelectedTag return 0 for "no list".
constexpr int TagOut = 1;
constexpr int TagIn = 2;
constexpr int TagNonQZ = 3;
constexpr int MinRowHeight = 13;
constexpr int MaxRowHeight = 255;
constexpr int MedColumnMinWidth = 100;

// One header column: its caption, its starting width and the least width a drag may leave it.
struct SectionDef {
    const char* Caption;
    int Width;
    int MinWidth;
};
// The order of the columns is fixed by MedRowColumns, which fills them by position: action, drug
// text, date, status, then location or last fill, then refills. A column moved here must be moved
// there too.
const std::vector<SectionDef> OutSections = {{"Action", 42, 42}, {"Outpatient Medications", 100, 20},
                                             {"Expires", 62, 16}, {"Status", 62, 16},
                                             {"Last Filled", 62, 16}, {"Refills Remaining", 78, 16}};
const std::vector<SectionDef> InSections = {{"Action", 42, 42},   {"Inpatient Medications", 100, 20},
                                            {"Stop Date", 62, 16}, {"Status", 62, 16},
                                            {"Location", 20, 16}};
const std::vector<SectionDef> NonQZSections = {{"Action", 42, 42}, {"Non-QZ Medications", 100, 20},
                                               {"Start Date", 62, 16}, {"Status", 62, 16}};

constexpr const char* NoneHighlighted = "No orders are highlighted.  Highlight the orders\r\nyou wish to take action on.";
constexpr const char* NoneHighlightedTitle = "No Orders Selected";

// The page lives in the main window, never as a dialog of its own.
struct TRegisterMedsPage {
    // Runs during static initialisation, so the class name is registered without the page having
    // to be created first.
    TRegisterMedsPage() { SpecifyFormIsNotADialog("TfrmMeds"); }
} RegisterMedsPage;

ui::TPanel* MakePanel(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, ui::TAlign Align) {
    auto* panel = rtl::Create<ui::TPanel>(Owner);
    panel->SetName(Name);
    panel->SetParent(Parent);
    panel->SetCaption("");
    panel->SetBevelOuter(ui::bvNone);
    panel->SetAlign(Align);
    return panel;
}

// Read from the live header instead of the section tables, so that row texts use the captions the
// header really has.
std::vector<std::string> CaptionsOf(const ui::THeaderControl* Header) {
    std::vector<std::string> captions;
    for (int i = 0; i < Header->Sections()->Count(); ++i) captions.push_back(Header->Sections()->Items(i)->Text());
    return captions;
}

// Rounds halves to the even neighbour.
int RoundHalfEven(double Value) { return static_cast<int>(std::nearbyint(Value)); }

}  // namespace

// Builds the page in code: a view line on top, then an upper area and a lower area with a splitter
// between them, the lower one split again. Panels come first because MakeList needs its parent,
// and popMed is created before the lists because each of them attaches it.
TfrmMeds::TfrmMeds(rtl::TComponent* AOwner) : TfrmPage(AOwner) {
    SetName("frmMeds");
    SetCaption("Medications Page");
    SetPageID(CT_MEDS);

    pnlView = MakePanel(this, this, "pnlView", ui::alTop);
    pnlView->SetHeight(18);
    txtView = rtl::Create<ui::TStaticText>(this);
    txtView->SetName("txtView");
    txtView->SetParent(pnlView);
    txtView->SetAlign(ui::alClient);
    txtView->SetTabStop(true);
    txtView->SetShowAccelChar(false);
    txtView->SetCaption("");

    pnlBottom = MakePanel(this, this, "pnlBottom", ui::alBottom);
    // Half the page goes to the lower area and half of that to pnlMedIn. With a height of 600 that
    // gives 300 and 150.
    pnlBottom->SetHeight(Height() / 2);
    splitTop = rtl::Create<ui::TSplitter>(this);
    splitTop->SetName("splitTop");
    splitTop->SetParent(this);
    splitTop->SetAlign(ui::alBottom);
    splitTop->SetHeight(4);
    splitTop->SetMinSize(100);
    splitTop->SetTop(pnlBottom->Top() - 4);
    pnlTop = MakePanel(this, this, "pnlTop", ui::alClient);

    pnlMedIn = MakePanel(this, pnlBottom, "pnlMedIn", ui::alBottom);
    pnlMedIn->SetHeight(pnlBottom->Height() / 2);
    splitBottom = rtl::Create<ui::TSplitter>(this);
    splitBottom->SetName("splitBottom");
    splitBottom->SetParent(pnlBottom);
    splitBottom->SetAlign(ui::alBottom);
    splitBottom->SetHeight(4);
    splitBottom->SetMinSize(100);
    splitBottom->SetTop(pnlMedIn->Top() - 4);
    pnlNonQZ = MakePanel(this, pnlBottom, "pnlNonQZ", ui::alClient);
    // Tab goes down the page: the view, the upper list, the outside list, the lower list
    pnlView->SetTabOrder(0);
    pnlTop->SetTabOrder(1);
    pnlBottom->SetTabOrder(2);
    pnlNonQZ->SetTabOrder(0);
    pnlMedIn->SetTabOrder(1);
    // Each handler captures its own splitter by value, since the loop variable no longer exists
    // when the handler fires.
    for (ui::TSplitter* splitter : {splitTop, splitBottom})
        splitter->OnMoved = [splitter](rtl::TObject*) { splitter->SetHeight(5); };

    popMed = rtl::Create<ui::TPopupMenu>(this);
    popMed->SetName("popMed");
    MakeList(TagOut, pnlTop, hdrMedsOut, lstMedsOut, "hdrMedsOut", "lstMedsOut", "Outpatient Medications");
    MakeList(TagNonQZ, pnlNonQZ, hdrMedsNonQZ, lstMedsNonQZ, "hdrMedsNonQZ", "lstMedsNonQZ", "Non-QZ Medications");
    MakeList(TagIn, pnlMedIn, hdrMedsIn, lstMedsIn, "hdrMedsIn", "lstMedsIn", "Inpatient Medications");
    BuildMenus();

    // only a change of the page's own size shares it out again, not a panel the user or the
    // saved sizes moved within it
    OnResize = [this](rtl::TObject*) {
        if (Width() == FFittedWidth && Height() == FFittedHeight) return;
        // The size is stored before fitting because FitToParent can change the height and so bring
        // the page back here. That inner call sees a new height, fits once more and then finds
        // nothing left to change.
        FFittedWidth = Width();
        FFittedHeight = Height();
        FitToParent();
    };
    // A program-wide hook that holds a pointer to this page, which is why the destructor must
    // reset it.
    MedsTabParentComplexOrder = [this](const std::string& ParentOrderID) { ParentComplexOrderID = ParentOrderID; };
    frmMeds = this;
}

// Handlers and the hook are cut first, so that nothing calls into a page that is being taken down.
// The lists are emptied before the record lists, since each row's object is one of those records.
TfrmMeds::~TfrmMeds() {
    OnResize = nullptr;
    MedsTabParentComplexOrder = nullptr;
    for (TCaptionListBox* list : {lstMedsOut, lstMedsIn, lstMedsNonQZ}) {
        list->OnMeasureItem = nullptr;
        list->OnDrawItem = nullptr;
        list->OnExit = nullptr;
        list->Clear();
    }
    ClearChildODs();
    ClearMedList(&uMedListIn);
    ClearMedList(&uMedListOut);
    ClearMedList(&uMedListNonQZ);
    // Another page may have been created meanwhile and taken over the pointer; then it is left
    // alone.
    if (frmMeds == this) frmMeds = nullptr;
}

// Creates one header and the list below it, and stores both through the reference parameters. The
// handlers capture the tag, not the list, and look up header, list and records by it when they
// run, so they keep working after ArrangeLists moves the controls to another panel.
void TfrmMeds::MakeList(int Tag, ui::TPanel* Parent, TMedsHeader*& Header, TCaptionListBox*& List,
                        const char* HeaderName, const char* ListName, const std::string& Caption) {
    // A tag other than out or in falls to the non-QZ columns here, while ListOfTag and its
    // companions fall back to the outpatient ones. Pass only the three tag constants.
    const std::vector<SectionDef>& sections = Tag == TagOut ? OutSections : Tag == TagIn ? InSections : NonQZSections;
    Header = rtl::Create<TMedsHeader>(this);
    Header->SetName(HeaderName);
    Header->SetParent(Parent);
    Header->SetAlign(ui::alTop);
    for (const SectionDef& def : sections) {
        ui::THeaderSection* section = Header->Sections()->Add();
        section->SetText(def.Caption);
        section->SetMinWidth(def.MinWidth);
        section->SetWidth(def.Width);
    }
    // The drug column is the one whose text wraps, so it gets a floor of its own above the
    // section's minimum width. HeaderMouseUp enforces the same floor after a drag.
    if (Header->Sections()->Items(1)->Width() < MedColumnMinWidth)
        Header->Sections()->Items(1)->SetWidth(MedColumnMinWidth);
    FixHeaderControl2006Bug(Header);
    Header->SetHeight(std::max(17, TextHeightByFont(Header->Font(), sections[0].Caption)));
    Header->OnSectionClick = [this](ui::THeaderControl*, ui::THeaderSection*) { mnuOptimizeFieldsClick(); };
    Header->OnSectionResize = [this, Tag](ui::THeaderControl*, ui::THeaderSection*) { HeaderResized(Tag); };
    Header->OnMouseDown = [this, Tag](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
        HeaderMouseDown(Tag);
    };
    Header->OnMouseUp = [this, Tag](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
        HeaderMouseUp(Tag);
    };
    TMedsHeader* header = Header;
    Header->OnResize = [header](rtl::TObject*) {
        // Keeps the header as high as its caption in the current font. Setting the height can fire
        // this handler again; the comparison ends that, because the second call finds the height
        // already right.
        const int height = TextHeightByFont(header->Font(), header->Sections()->Items(0)->Text());
        if (height > 0 && header->Height() != height) header->SetHeight(height);
    };

    List = rtl::Create<TCaptionListBox>(this);
    List->SetName(ListName);
    List->SetParent(Parent);
    List->SetAlign(ui::alClient);
    List->SetTag(Tag);
    List->SetColor(ui::clCream);
    List->SetMultiSelect(true);
    List->SetCaption(Caption);
    List->SetPopupMenu(popMed);
    List->OnMeasureItem = [this, Tag](ui::TWinControl*, int Index, int& Height) { MeasureRow(Tag, Index, Height); };
    List->OnDrawItem = [this, Tag](ui::TWinControl*, int Index, ui::TRect Rect, ui::TOwnerDrawState State) {
        DrawRow(Tag, Index, Rect, State);
    };
    List->SetStyle(ui::lbOwnerDrawVariable);
    // Selecting in one list clears the other two. SelectedTag relies on this when it takes the
    // first list with a selection as the one meant.
    List->OnClick = [this, Tag](rtl::TObject*) { ClearOtherSelections(Tag); };
    List->OnDblClick = [this](rtl::TObject* Sender) { mnuViewDetailClick(Sender); };
    TCaptionListBox* list = List;
    // a right click selects the row under the mouse only when nothing is selected yet
    List->OnMouseDown = [list](rtl::TObject*, ui::TMouseButton Button, ui::TShiftState, int, int) {
        if (Button == ui::mbRight) list->SetRightClickSelect(list->SelCount() == 0);
    };
    List->OnMouseUp = [this, Tag](rtl::TObject*, ui::TMouseButton Button, ui::TShiftState, int, int) {
        if (Button == ui::mbRight) ClearOtherSelections(Tag);
    };
    List->OnExit = [this, list](rtl::TObject*) {
        // Leaving a list drops its selection. A report box can take the focus while the selected
        // rows are still being walked, and FIterating keeps the selection alive for that time.
        if (!FIterating) ResetSelectedForList(list);
    };
}

// Fills the main menu and the popup. The popup's items call the same handlers as their main menu
// counterparts, and since all three lists share it, the handlers find the list through the
// selection and not through Sender.
void TfrmMeds::BuildMenus() {
    mnuMeds = rtl::Create<ui::TMainMenu>(this);
    mnuMeds->SetName("mnuMeds");
    mnuView = AddMenuItem(this, mnuMeds->Items(), "mnuView", "&View");
    mnuView->SetGroupIndex(3);  // stands in for the main window's View menu
    mnuViewChart = AddPageChartTabMenu(this, mnuView,
                                       {&mnuChartCover, &mnuChartProbs, &mnuChartMeds, &mnuChartOrders, &mnuChartNotes,
                                        &mnuChartCslts, &mnuChartSurgery, &mnuChartDCSumm, &mnuChartLabs, &mnuChartReports});
    mnuViewInformation = AddMenuItem(this, mnuView, "mnuViewInformation", "Information");
    mnuViewInformation->OnClick = [this](rtl::TObject* Sender) { mnuViewInformationClick(Sender); };
    AddInformationItems(this, mnuViewInformation,
                        {&mnuViewDemo, &mnuViewVisits, &mnuViewPrimaryCare, &mnuViewMyTarvolin, &mnuInsurance,
                         &mnuViewFlags, &mnuViewRemoteData, &mnuViewReminders, &mnuViewPostings},
                        [](rtl::TObject* Sender) {
                            // The frame is asked for at each click and may be absent, in which
                            // case the click does nothing.
                            if (IChartFrame* frame = ChartFrame()) frame->ViewInfoClick(Sender);
                        });
    AddMenuItem(this, mnuView, nullptr, "-");
    mnuViewDetail = AddMenuItem(this, mnuView, "mnuViewDetail", "&Details...");
    mnuViewDetail->OnClick = [this](rtl::TObject* Sender) { mnuViewDetailClick(Sender); };
    mnuViewHistory = AddMenuItem(this, mnuView, "mnuViewHistory", "Administration &History...");
    mnuViewHistory->OnClick = [this](rtl::TObject* Sender) { mnuViewHistoryClick(Sender); };
    AddMenuItem(this, mnuView, nullptr, "-");
    // The item's tag is the value that goes into SortView, so mnuViewSortClick needs no case per
    // item. RefreshMedLists pairs the items with 1 to 3 by position, so the tags must keep to that
    // order.
    auto sort = [this](const char* Name, const char* Caption, int View) {
        ui::TMenuItem* item = AddMenuItem(this, mnuView, Name, Caption);
        item->SetTag(View);
        item->SetRadioItem(true);
        item->OnClick = [this](rtl::TObject* Sender) { mnuViewSortClick(Sender); };
        return item;
    };
    mnuViewSort1 = sort("mnuViewSort1", "Sort by Status/Exp. Date (Clinic Orders first on Inpt)", 1);
    mnuViewSort2 = sort("mnuViewSort2", "Sort by Status Group/Status/Location/Drug Name", 2);
    mnuViewSort3 = sort("mnuViewSort3", "Sort by Drug (alphabetically), status active, status recent expired", 3);

    mnuAct = AddMenuItem(this, mnuMeds->Items(), "mnuAct", "&Action");
    mnuAct->SetGroupIndex(4);
    mnuAct->OnClick = [this](rtl::TObject* Sender) { mnuActClick(Sender); };
    using Click = void (TfrmMeds::*)(rtl::TObject*);
    // Takes a pointer to a member function, so each menu line names its handler directly. The
    // handler pointer is captured by value and called on this page.
    auto act = [this](ui::TMenuItem* Parent, const char* Name, const char* Caption, Click Handler) {
        ui::TMenuItem* item = AddMenuItem(this, Parent, Name, Caption);
        item->OnClick = [this, Handler](rtl::TObject* Sender) { (this->*Handler)(Sender); };
        return item;
    };
    mnuActNew = act(mnuAct, "mnuActNew", "&New Medication...", &TfrmMeds::mnuActNewClick);
    AddMenuItem(this, mnuAct, nullptr, "-");
    mnuActChange = act(mnuAct, "mnuActChange", "&Change...", &TfrmMeds::mnuActChangeClick);
    mnuActDC = act(mnuAct, "mnuActDC", "&Discontinue / Cancel...", &TfrmMeds::mnuActDCClick);
    mnuActUnhold = act(mnuAct, "mnuActUnhold", "Re&lease Hold...", &TfrmMeds::mnuActUnholdClick);
    mnuActUnhold->SetHint("Release Hold");
    mnuActHold = act(mnuAct, "mnuActHold", "&Hold...", &TfrmMeds::mnuActHoldClick);
    mnuActRenew = act(mnuAct, "mnuActRenew", "Rene&w...", &TfrmMeds::mnuActRenewClick);
    mnuActCopy = act(mnuAct, "mnuActCopy", "Co&py to New Order...", &TfrmMeds::mnuActCopyClick);
    mnuActTransfer = act(mnuAct, "mnuActTransfer", "&Transfer to...", &TfrmMeds::mnuActTransferClick);
    mnuActRefill = act(mnuAct, "mnuActRefill", "R&efill...", &TfrmMeds::mnuActRefillClick);
    AddMenuItem(this, mnuAct, nullptr, "-");
    mnuActOneStep = act(mnuAct, "mnuActOneStep", "One Step Clinic Admin", &TfrmMeds::mnuActOneStepClick);

    auto pop = [this](const char* Name, const char* Caption, Click Handler) {
        auto* item = rtl::Create<ui::TMenuItem>(this);
        item->SetName(Name);
        item->SetCaption(Caption);
        item->OnClick = [this, Handler](rtl::TObject* Sender) { (this->*Handler)(Sender); };
        popMed->Items()->Add(item);
        return item;
    };
    popMedDetails = pop("popMedDetails", "Detai&ls...", &TfrmMeds::mnuViewDetailClick);
    popMedHistory = pop("popMedHistory", "Administration &History...", &TfrmMeds::mnuViewHistoryClick);
    popMedChange = pop("popMedChange", "&Change...", &TfrmMeds::mnuActChangeClick);
    popMedDC = pop("popMedDC", "&Discontinue...", &TfrmMeds::mnuActDCClick);
    popMedRefill = pop("popMedRefill", "R&efill...", &TfrmMeds::mnuActRefillClick);
    popMedRenew = pop("popMedRenew", "Rene&w...", &TfrmMeds::mnuActRenewClick);
    popMedNew = pop("popMedNew", "&New Medication...", &TfrmMeds::mnuActNewClick);
}

// ---- Page operations

void TfrmMeds::ClearPtData() {
    // The rows go before the records they point at, then the order number lists and the pending
    // changes. All of it belongs to one patient, and a leftover pending change could match an
    // order number of the next one.
    TfrmPage::ClearPtData();
    ClearChildODs();
    for (TCaptionListBox* list : {lstMedsOut, lstMedsIn, lstMedsNonQZ}) list->Clear();
    ClearMedList(&uMedListIn);
    ClearMedList(&uMedListOut);
    ClearMedList(&uMedListNonQZ);
    uPendingChanges.Clear();
    uPharmacyOrdersIn.Clear();
    uPharmacyOrdersOut.Clear();
    uNonQZOrdersOut.Clear();
}

// Runs each time the page is shown. The lists are put in their panels before they are loaded, so
// the rows are measured at the widths they will be drawn with.
void TfrmMeds::DisplayPage() {
    TfrmPage::DisplayPage();
    if (IChartFrame* frame = ChartFrame()) {
        frame->ShowChartTabMenus();
        // Each item's tag is the number of a chart tab; tabs the frame does not have are hidden
        // from the menu.
        for (int i = 0; i < mnuViewChart->Count(); ++i)
            mnuViewChart->Items(i)->SetVisible(frame->TabExists(static_cast<int>(mnuViewChart->Items(i)->Tag())));
    }
    // The user's rights are applied on the first showing only. Disabling mnuAct shuts off its
    // whole submenu at once, while the popup has no such parent and its items are named one by
    // one.
    if (!FMenusSet) {
        FMenusSet = true;
        if (User && User->NoOrdering()) {
            mnuAct->SetEnabled(false);
            for (ui::TMenuItem* item : {popMedChange, popMedDC, popMedRenew, popMedNew}) item->SetEnabled(false);
        }
        if (User && User->DisableHold()) mnuActHold->SetVisible(false);
    }
    ArrangeLists();
    RefreshMedLists();
}

// Column widths are shared out again first, then the rows are reloaded and measured in the new
// font. With no patient selected there is nothing to load.
void TfrmMeds::SetFontSize(int NewFontSize) {
    TfrmPage::SetFontSize(NewFontSize);
    mnuOptimizeFieldsClick();
    if (Patient && !Patient->DFN().empty()) RefreshMedLists();
}

// Writes default panel sizes for a user who has none saved. Any reply line containing the split's
// name counts as saved and ends the method with nothing changed. Otherwise a page 600 high stores
// "300,150,0,0": the lower area, then pnlMedIn.
void TfrmMeds::InitfMedsSize() {
    rtl::TStringList reply;
    tCallV(&reply, "QBWCH LOADALL", {});
    for (int i = 0; i < reply.Count(); ++i)
        if (reply[i].find("frmMedsSplit") != std::string::npos) return;
    pnlBottom->SetHeight(Height() / 2);
    pnlMedIn->SetHeight(pnlBottom->Height() / 2);
    sCallV("QBWCH SAVESIZ", {std::string("frmMedsSplit"), std::to_string(pnlBottom->Height()) + "," +
                                                               std::to_string(pnlMedIn->Height()) + ",0,0"});
}

// Puts the list that matters most on top. For an inpatient the inpatient pair goes to pnlTop and
// the outpatient pair to pnlMedIn; for anyone else it is the other way round. The non-QZ list
// stays between them.
void TfrmMeds::ArrangeLists() {
    const bool inpatient = Patient && Patient->Inpatient();
    ui::TPanel* upper = inpatient ? pnlMedIn : pnlTop;
    ui::TPanel* lower = inpatient ? pnlTop : pnlMedIn;
    // The two headers and two lists always move together, so the parent of one header tells where
    // all four are. When nothing changes, the costly measuring is skipped.
    if (hdrMedsOut->Parent() != upper) {
        hdrMedsOut->SetParent(upper);
        lstMedsOut->SetParent(upper);
        hdrMedsIn->SetParent(lower);
        lstMedsIn->SetParent(lower);
        // A header moved into a panel is put at its top edge, so that it sits above its list.
        hdrMedsOut->SetTop(0);
        hdrMedsIn->SetTop(0);
        // the rows are measured again at their new widths
        for (int tag : {TagOut, TagIn}) RemeasureList(tag);
    }
}

// Shrinks the page to its parent's client height but never enlarges it. Without a parent there is
// nothing to fit to.
void TfrmMeds::FitToParent() {
    ui::TWinControl* parent = Parent();
    if (!parent) return;
    const int available = parent->ClientHeight();
    if (available < Height()) SetHeight(available);
    // the top area takes what the lower one leaves: only a lower area taller than the page is cut
    if (available < pnlView->Height() + splitTop->Height() + pnlBottom->Height()) {
        // Takes 20 off for the fixed parts and gives two thirds of the rest to the lower area.
        // With 320 available, v is 100 and pnlBottom becomes 200 high.
        const int v = RoundHalfEven((available - 20) / 3.0);
        pnlBottom->SetHeight(2 * v);
    }
}

// ---- Lists

TCaptionListBox* TfrmMeds::ListOfTag(int Tag) const {
    return Tag == TagIn ? lstMedsIn : Tag == TagNonQZ ? lstMedsNonQZ : lstMedsOut;
}

TMedsHeader* TfrmMeds::HeaderOfTag(int Tag) const {
    return Tag == TagIn ? hdrMedsIn : Tag == TagNonQZ ? hdrMedsNonQZ : hdrMedsOut;
}

TMedList& TfrmMeds::RecordsOfTag(int Tag) {
    return Tag == TagIn ? uMedListIn : Tag == TagNonQZ ? uMedListNonQZ : uMedListOut;
}

rtl::TStringList& TfrmMeds::PharmacyOrdersOfTag(int Tag) {
    return Tag == TagIn ? uPharmacyOrdersIn : Tag == TagNonQZ ? uNonQZOrdersOut : uPharmacyOrdersOut;
}

// Tells which list an order's display group belongs to, or 0 when it belongs to none of them.
// NotifyOrder uses that 0 to ignore orders this page does not show.
int TfrmMeds::TagOfDGroup(int DGroup) {
    if (DGroup <= 0) return 0;
    // the page is made before the session signs on: the groups are looked up at first use
    if (std::all_of(std::begin(uDGrp), std::end(uDGrp), [](int IEN) { return IEN <= 0; })) {
        // The positions matter: entry 0 is the outpatient group, entry 5 the non-QZ one, and the
        // other five count as inpatient. The lookup runs again as long as no entry has a positive
        // number; one hit is enough to keep the table.
        static const char* const groups[7] = {"O RX", "I RX", "UD RX", "IV RX", "TPN", "YQ RX", "C RX"};
        for (int i = 0; i < 7; ++i) uDGrp[i] = DGroupIEN(groups[i]);
    }
    if (DGroup == uDGrp[0]) return TagOut;
    if (DGroup == uDGrp[5]) return TagNonQZ;
    for (int i : {1, 2, 3, 4, 6})
        if (DGroup == uDGrp[i]) return TagIn;
    return 0;
}

// Gives null for an index outside the list and for a row without a record, so callers must test
// the result.
TMedListRec* TfrmMeds::RecordOf(int Tag, int Index) const {
    TCaptionListBox* list = ListOfTag(Tag);
    if (Index < 0 || Index >= list->Items()->Count()) return nullptr;
    return dynamic_cast<TMedListRec*>(list->Items()->Objects(Index));
}

// Pending changes are kept as "number=code^new order ID^text^location", where number is the part
// of the order ID before the semicolon. A record with order ID "123;1" is therefore looked up as
// "123". An empty string means nothing is pending.
std::string TfrmMeds::PendingOf(const TMedListRec& Med) const {
    const std::string number = Piece(Med.OrderID, ';', 1);
    if (number.empty()) return "";
    const int index = uPendingChanges.IndexOfName(number);
    return index < 0 ? std::string() : uPendingChanges.ValueFromIndex(index);
}

// The header's section count decides how many columns come back, so the fourteenth drug and the
// first go through the same cut to their own list's columns. A missing record gives no columns.
std::vector<TMedColumn> TfrmMeds::RowColumns(int Tag, int Index) {
    TMedListRec* med = RecordOf(Tag, Index);
    if (!med) return {};
    return MedRowColumns(*med, PendingOf(*med), HeaderOfTag(Tag)->Sections()->Count());
}

std::string TfrmMeds::RowPlainText(int Tag, int Index) {
    return MedPlainText(RowColumns(Tag, Index), CaptionsOf(HeaderOfTag(Tag)));
}

void TfrmMeds::ClearOtherSelections(int Tag) {
    for (int tag : {TagOut, TagIn, TagNonQZ})
        if (tag != Tag) ResetSelectedForList(ListOfTag(tag));
}

// Returns the tag of the list that has a selection. With none it tells the user and returns 0, so
// callers just stop without a message of their own.
int TfrmMeds::SelectedTag() {
    for (int tag : {TagOut, TagIn, TagNonQZ})
        if (ListOfTag(tag)->SelCount() > 0) return tag;
    InfoBox(NoneHighlighted, NoneHighlightedTitle, ui::MB_OK);
    return 0;
}

// Rebuilds all rows of one list from its records, because a row's height is asked for only when
// the row is added. Needed after any change to widths, font, records or pending changes. Selection
// and scroll position are carried over by index.
void TfrmMeds::RemeasureList(int Tag) {
    TCaptionListBox* list = ListOfTag(Tag);
    TMedList& records = RecordsOfTag(Tag);
    // Read before the list is cleared, as clearing loses it.
    std::vector<bool> selected;
    for (int i = 0; i < list->Items()->Count(); ++i) selected.push_back(list->Selected(i));
    const int top = list->TopIndex();
    // the rows' objects are the records, index for index; each row is measured as it is added
    const std::vector<std::string> captions = CaptionsOf(HeaderOfTag(Tag));
    const int columns = HeaderOfTag(Tag)->Sections()->Count();
    // Holds back repainting until the rows and their selection are in place again.
    list->Items()->BeginUpdate();
    list->Clear();
    for (int i = 0; i < records.Count(); ++i) {
        TMedListRec* med = records.Items(i);
        list->Items()->AddObject(MedPlainText(MedRowColumns(*med, PendingOf(*med), columns), captions), med);
    }
    for (int i = 0; i < records.Count() && i < static_cast<int>(selected.size()); ++i)
        if (selected[static_cast<size_t>(i)]) list->SetSelected(i, true);
    list->Items()->EndUpdate();
    // Keeps the old top row within the new count: a top of 12 with 5 rows left becomes 4, and an
    // empty list gives 0.
    list->SetTopIndex(std::min(top, std::max(0, list->Items()->Count() - 1)));
    list->Invalidate();
    HeaderOfTag(Tag)->Repaint();
}

// Reloads everything for the current sort. After an inactivity timeout it returns at once and
// leaves the shown rows as they are.
void TfrmMeds::RefreshMedLists() {
    if (IChartFrame* frame = ChartFrame(); frame && frame->InactivityTimedOut()) return;
    // The rows are dropped before the load changes the records they point at. RemeasureList then
    // finds no earlier selection, so a reload leaves nothing selected.
    for (TCaptionListBox* list : {lstMedsOut, lstMedsIn, lstMedsNonQZ}) list->Clear();
    StatusText("Retrieving active medications...");
    std::string range;
    LoadActiveMedLists(&uMedListIn, &uMedListOut, &uMedListNonQZ, SortView, range);
    // Any other sort value leaves the menu marks and the view line unchanged.
    if (SortView >= 1 && SortView <= 3) {
        ui::TMenuItem* items[3] = {mnuViewSort1, mnuViewSort2, mnuViewSort3};
        for (int i = 0; i < 3; ++i) items[i]->SetChecked(i + 1 == SortView);
        std::string caption = items[SortView - 1]->Caption() + " " + range;
        // The view line has accelerators switched off and would show an ampersand as a plain
        // character, so ampersands are taken out.
        caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
        txtView->SetCaption(caption);
    }
    uPharmacyOrdersIn.Clear();
    uPharmacyOrdersOut.Clear();
    uNonQZOrdersOut.Clear();
    // Each number line is "PharmID^OrderID", added in the order of the records. The details and
    // history commands use a row's index straight on this list, so whatever inserts a record must
    // insert a line at the same place.
    for (int tag : {TagIn, TagNonQZ, TagOut}) {
        TMedList& records = RecordsOfTag(tag);
        rtl::TStringList& pharmacy = PharmacyOrdersOfTag(tag);
        for (int i = 0; i < records.Count(); ++i) pharmacy.Add(records.Items(i)->PharmID + "^" + records.Items(i)->OrderID);
        RemeasureList(tag);
    }
    StatusText("");
}

// Works out a row's height from the drug column alone: the wrapped main text plus the indented
// detail below it. The result is kept between 13 and 255, so longer text is cut off when drawn.
void TfrmMeds::MeasureRow(int Tag, int Index, int& Height) {
    TCaptionListBox* list = ListOfTag(Tag);
    TMedListRec* med = RecordOf(Tag, Index);
    if (!med) {
        Height = MinRowHeight;
        return;
    }
    const std::vector<TMedColumn> columns = RowColumns(Tag, Index);
    ui::TFont* font = list->Canvas()->Font();
    font->Assign(list->Font());
    // Rows with a pending change are drawn bold, and bold text is wider and may wrap sooner.
    // Measuring in the plain font could leave such a row too low.
    font->SetStyle(PendingOf(*med).empty() ? ui::TFontStyles() : ui::TFontStyles(ui::fsBold));
    ui::THeaderSections* sections = HeaderOfTag(Tag)->Sections();
    const int first = sections->Items(0)->Width();
    // The margins must equal those in DrawRow. With columns 42 and 100 wide the main text runs
    // from 44 to 136 and the detail from 54 to 136. The std::max calls below keep the rectangle
    // from turning negative in a narrow column.
    const int right = first + sections->Items(1)->Width() - 6;
    int height = 0;
    if (columns.size() > 1) {
        ui::TRect text = ui::Rect(first + 2, 0, std::max(first + 2, right), 0);
        height = WrappedTextHeightByFont(list->Canvas(), font, columns[1].Text, text);
        if (!columns[1].Detail.empty()) {
            ui::TRect detail = ui::Rect(first + 12, 0, std::max(first + 12, right), 0);
            height += WrappedTextHeightByFont(list->Canvas(), font, columns[1].Detail, detail);
        }
    }
    Height = std::clamp(height, MinRowHeight, MaxRowHeight);
}

// Draws the grid lines first, then the cells from left to right. It sets up the bold font and the
// colours before any text is drawn, so that all cells of a pending row look alike.
void TfrmMeds::DrawRow(int Tag, int Index, ui::TRect Rect, ui::TOwnerDrawState State) {
    TCaptionListBox* list = ListOfTag(Tag);
    TMedsHeader* header = HeaderOfTag(Tag);
    ui::TCanvas* canvas = list->Canvas();
    ListGridDrawLines(list, header, Index, State);
    TMedListRec* med = RecordOf(Tag, Index);
    if (!med) return;
    const std::string pending = PendingOf(*med);
    if (!pending.empty()) {
        canvas->Font()->SetStyle(ui::TFontStyles(ui::fsBold));
        const ui::TColor white = Get508CompliantColor(ui::clWhite);
        // A selected pending row gets white on the highlight colour. The test that follows leaves
        // white text alone and turns any other colour blue, which marks pending rows that are not
        // selected.
        if (State & ui::odSelected) {
            canvas->Brush()->SetColor(ui::clHighlight);
            canvas->Font()->SetColor(white);
        }
        if (canvas->Font()->Color() != white) canvas->Font()->SetColor(Get508CompliantColor(ui::clBlue));
        // the location column shows the new order's location
        if (!Piece(pending, '^', 4).empty()) med->Location = Piece(pending, '^', 4);
    }
    // Built only after the location may have been replaced above, because the texts are taken from
    // the record.
    const std::vector<TMedColumn> columns = RowColumns(Tag, Index);
    int left = 0;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const int width = header->Sections()->Items(i)->Width();
        const TMedColumn& column = columns[static_cast<size_t>(i)];
        // Cells without a detail part go through the shared grid routine. A cell with one is drawn
        // here in two pieces, the detail starting 10 pixels further in and directly below the
        // measured height of the main text.
        if (column.Detail.empty()) {
            ListGridDrawCell(list, header, Index, i, column.Text, i == 1);
        } else {
            ui::TRect text = ui::Rect(left + 2, Rect.Top, left + width - 6, Rect.Bottom);
            ui::TRect measure = text;
            const int height = WrappedTextHeightByFont(canvas, canvas->Font(), column.Text, measure);
            canvas->DrawText(column.Text, text, ui::DT_WORDBREAK | ui::DT_NOPREFIX);
            ui::TRect detail = ui::Rect(left + 12, Rect.Top + height, left + width - 6, Rect.Bottom);
            canvas->DrawText(column.Detail, detail, ui::DT_WORDBREAK | ui::DT_NOPREFIX);
        }
        left += width;
    }
}

// ---- Columns

void TfrmMeds::mnuOptimizeFieldsClick(rtl::TObject*) {
    // Shares the width out in sixteenths, less one pixel each. A panel 805 wide gives w 800 and u
    // 49, so the outpatient columns add up to 16 times 49, or 784. Below 16 pixels the page is not
    // laid out yet or too narrow, and the widths stay.
    const int w = pnlTop->Width() - 5;
    if (w < 16) return;
    const int u = w / 16 - 1;
    auto set = [](TMedsHeader* Header, std::initializer_list<int> Widths) {
        int i = 0;
        for (int width : Widths) Header->Sections()->Items(i++)->SetWidth(width);
    };
    set(hdrMedsNonQZ, {u, 8 * u, 2 * u, 2 * u});
    set(hdrMedsIn, {u, 8 * u, 2 * u, 2 * u, 2 * u});
    set(hdrMedsOut, {u, 8 * u, 2 * u, 2 * u, 2 * u, u});
    for (int tag : {TagOut, TagIn, TagNonQZ}) RemeasureList(tag);
}

// Remembers the widths before a drag, so that HeaderMouseUp can put them back.
void TfrmMeds::HeaderMouseDown(int Tag) {
    FSavedWidths.clear();
    ui::THeaderSections* sections = HeaderOfTag(Tag)->Sections();
    for (int i = 0; i < sections->Count(); ++i) FSavedWidths.push_back(sections->Items(i)->Width());
}

// Undoes a drag that made the columns wider than the list. With a list 600 wide and columns that
// went from 590 to 620, the total exceeds both 595 and the old 590, so the saved widths return. A
// drag that narrows the columns is kept even if they are still too wide.
void TfrmMeds::HeaderMouseUp(int Tag) {
    ui::THeaderSections* sections = HeaderOfTag(Tag)->Sections();
    // Saved widths are used only if their count fits this header, which also covers a button
    // release with no press recorded.
    if (FSavedWidths.size() == static_cast<size_t>(sections->Count())) {
        int total = 0, saved = 0;
        for (int i = 0; i < sections->Count(); ++i) {
            total += sections->Items(i)->Width();
            saved += FSavedWidths[static_cast<size_t>(i)];
        }
        if (total > ListOfTag(Tag)->Width() - 5 && total > saved)
            for (int i = 0; i < sections->Count(); ++i) sections->Items(i)->SetWidth(FSavedWidths[static_cast<size_t>(i)]);
    }
    if (sections->Items(1)->Width() < MedColumnMinWidth) sections->Items(1)->SetWidth(MedColumnMinWidth);
    // The row heights depend on the final widths, so this comes after both corrections.
    RemeasureList(Tag);
}

// Called during a drag. Painting of the list is suspended while its rows are rebuilt, which avoids
// flicker.
void TfrmMeds::HeaderResized(int Tag) {
    RedrawSuspend(ListOfTag(Tag)->Handle());
    RemeasureList(Tag);
    RedrawActivate(ListOfTag(Tag)->Handle());
}

// ---- Details and history

void TfrmMeds::mnuViewDetailClick(rtl::TObject*) {
    const int tag = SelectedTag();
    if (!tag) return;
    const char* title = tag == TagOut ? "Outpatient Medication Details"
                        : tag == TagNonQZ ? "Non QZ Medication Details"
                                          : "Inpatient Medication Details";
    FIterating = true;
    TCaptionListBox* list = ListOfTag(tag);
    int row = -1;
    // Only the first selected row is shown, even when several are selected.
    for (int i = 0; i < list->Items()->Count() && row < 0; ++i)
        if (list->Selected(i)) row = i;
    if (row < 0) {
        FIterating = false;
        ResetSelectedForList(list);
        if (list->CanFocus()) list->SetFocus();
        return;
    }
    // The line holds "PharmID^OrderID" and either half can be empty. An order entered in this
    // session has no pharmacy number yet, so its text consists of the history part alone.
    const std::string line = PharmacyOrdersOfTag(tag)[row];
    const std::string medID = Piece(line, '^', 1);
    const std::string orderID = Piece(line, '^', 2);
    rtl::TStringList text;
    if (!medID.empty()) text.Assign(&DetailMedLM(medID));
    if (!orderID.empty()) {
        text.Add("");
        text.Add(std::string(74, '='));
        text.Add("");
        text.AddStrings(&MedAdminHistory(orderID));
    }
    if (CheckOrderGroup(orderID) == 1)
        for (int i = 0; i < text.Count(); ++i)
            if (rtl::UpperCase(text[i]).find("PICK UP") != std::string::npos) {
                if (i > 0) text.Delete(i);
                break;
            }
    if (text.Count() > 0) ReportBox(&text, title, true);
}

// Opens one report after another, one for each selected row that has an order number. Rows without
// one are passed over silently.
void TfrmMeds::mnuViewHistoryClick(rtl::TObject*) {
    const int tag = SelectedTag();
    if (!tag) return;
    const char* title = tag == TagOut ? "Outpatient Medication Administration History"
                        : tag == TagNonQZ ? "Non QZ Medication Documentation History"
                                          : "Inpatient Medication Administration History";
    // Keeps the list's exit handler from clearing the selection when a report takes the focus,
    // which would end the loop after the first row. It is lifted before the selection is reset
    // below.
    FIterating = true;
    TCaptionListBox* list = ListOfTag(tag);
    for (int i = 0; i < list->Items()->Count(); ++i) {
        if (!list->Selected(i)) continue;
        const std::string orderID = Piece(PharmacyOrdersOfTag(tag)[i], '^', 2);
        if (orderID.empty()) continue;
        rtl::TStringList history;
        history.Assign(&MedAdminHistory(orderID));
        ReportBox(&history, title, true);
    }
    FIterating = false;
    ResetSelectedForList(list);
    if (list->CanFocus()) list->SetFocus();
}

void TfrmMeds::mnuViewInformationClick(rtl::TObject*) {
    IChartFrame* frame = ChartFrame();
    for (int i = 0; i < mnuViewInformation->Count(); ++i) {
        ui::TMenuItem* item = mnuViewInformation->Items(i);
        // Worked out anew each time the submenu opens, since what is available depends on the
        // frame's current state. With no frame all items are disabled.
        item->SetEnabled(frame && frame->InformationEnabled(static_cast<int>(item->Tag())));
    }
}

void TfrmMeds::mnuViewSortClick(rtl::TObject* Sender) {
    auto* item = dynamic_cast<ui::TMenuItem*>(Sender);
    if (!item) return;
    // The choice takes effect through a full reload, as the sort value is passed to the load and
    // the rows are not sorted here.
    SortView = static_cast<int>(item->Tag());
    RefreshMedLists();
}

// ---- Order events

int TfrmMeds::PendingIndexOf(const std::string& ID) const {
    // First looks for the entry whose new order has exactly this ID, then for the entry named
    // after this order's number. Given "100=XX^200;1", the ID "200;1" is found by the first loop
    // and "100;1" by the second. Both loops run from the end, so the latest entry wins.
    for (int i = uPendingChanges.Count() - 1; i >= 0; --i)
        if (Piece(uPendingChanges.ValueFromIndex(i), '^', 2) == ID) return i;
    const std::string number = Piece(ID, ';', 1);
    for (int i = uPendingChanges.Count() - 1; i >= 0; --i)
        if (uPendingChanges.Names(i) == number) return i;
    return -1;
}

// Brings the page up to date after an order event without a reload, except on signing. Each branch
// changes the records or the pending changes first and calls RemeasureList last, since that is
// what makes the change visible. A null order is ignored.
void TfrmMeds::NotifyOrder(int OrderAction, TOrder* AnOrder) {
    if (!AnOrder) return;
    const int tag = TagOfDGroup(AnOrder->DGroup);
    auto number = [](const std::string& ID) { return Piece(ID, ';', 1); };
    switch (OrderAction) {
        case ORDER_NEW: {
            if (!tag) return;
            // The new order appears at the top at once, with just its ID and text filled in; the
            // rest comes with the next load.
            auto* med = new TMedListRec;
            med->OrderID = AnOrder->ID;
            med->Instruct = AnOrder->Text;
            med->Inpatient = tag == TagIn;
            RecordsOfTag(tag).Insert(0, med);
            // Inserted at 0 like the record, so the two lists keep matching indexes. The part
            // before "^" is empty because there is no pharmacy number yet.
            PharmacyOrdersOfTag(tag).Insert(0, "^" + AnOrder->ID);
            uPendingChanges.Add(number(AnOrder->ID) + "=NW^" + AnOrder->ID);
            RemeasureList(tag);
            break;
        }
        case ORDER_EDIT: {
            if (!tag) return;
            const std::string value =
                "XX^" + AnOrder->ID + "^" + AnOrder->Text + "^" + AnOrder->OrderLocName;
            // The order being changed may itself be an unsigned change. If row 100 was changed to
            // "200;1" and that is now changed to "300;1", the existing entry is found and becomes
            // "100=XX^300;1" with the new text. It keeps the name 100, the number the listed
            // record still carries.
            const int index = PendingIndexOf(AnOrder->EditOf);
            if (index < 0)
                uPendingChanges.Add(number(AnOrder->EditOf) + "=" + value);
            else
                uPendingChanges.SetStrings(index, uPendingChanges.Names(index) + "=" + value);
            RemeasureList(tag);
            break;
        }
        case ORDER_ACT: {
            if (!tag) return;
            // ActionOn has the form "order ID=code", and the code decides the branch.
            const std::string actedOn = Piece(AnOrder->ActionOn, '=', 1);
            const std::string code = Piece(AnOrder->ActionOn, '=', 2);
            if (code == "CA") {
                // Removes every entry for this order, searching again after each deletion because
                // the indexes shift.
                for (int index = PendingIndexOf(actedOn); index >= 0; index = PendingIndexOf(actedOn))
                    uPendingChanges.Delete(index);
            } else if (code == "DL") {
                const int index = PendingIndexOf(actedOn);
                // The entry is renamed to 0, and the record's order ID becomes "0" below.
                // PendingOf then still pairs the two, so the row stays in the list and reads
                // "Deleted".
                if (index >= 0) uPendingChanges.SetStrings(index, "0=DL");
                rtl::TStringList& pharmacy = PharmacyOrdersOfTag(tag);
                // Only a line with no pharmacy number can match, which is the form given to orders
                // entered here. The "0" replaces the ID so that the line agrees with the record.
                for (int i = 0; i < pharmacy.Count(); ++i)
                    if (pharmacy[i] == "^" + actedOn) pharmacy.SetStrings(i, "^0");
                TMedList& records = RecordsOfTag(tag);
                for (int i = records.Count() - 1; i >= 0; --i)
                    if (records.Items(i)->OrderID == actedOn) {
                        records.Items(i)->OrderID = "0";
                        break;
                    }
            } else {
                // The empty third piece holds the place of the text, so that the location stays
                // fourth, where DrawRow looks for it. An example is "123=DC^456;1^^CLINIC".
                uPendingChanges.Add(number(actedOn) + "=" + code + "^" + AnOrder->ID + "^^" + AnOrder->OrderLocName);
            }
            RemeasureList(tag);
            break;
        }
        case ORDER_SIGN:
            // Cleared before the reload, or the fresh rows would still be drawn bold with actions
            // that are already signed. This branch does not look at the tag, so signing an order
            // of another group refreshes the page too.
            uPendingChanges.Clear();
            RefreshMedLists();
            break;
        case ORDER_CPLXRN: {
            if (tag != TagIn) return;
            const std::string parent = Piece(AnOrder->ActionOn, '=', 1);
            const std::string code = Piece(AnOrder->ActionOn, '=', 2);
            rtl::TStringList children;
            // The action was taken on a parent order, but the list shows its children. Each listed
            // child gets an entry of its own under its own number, except a first-dose-now order,
            // which is passed over.
            GetChildrenOfComplexOrder(parent, Piece(parent, ';', 2), &children);
            for (int i = uMedListIn.Count() - 1; i >= 0; --i) {
                const TMedListRec* med = uMedListIn.Items(i);
                if (children.IndexOf(med->OrderID) < 0 || IsFirstDoseNowOrder(med->OrderID)) continue;
                uPendingChanges.Add(number(med->OrderID) + "=" + code + "^" + AnOrder->ID);
            }
            RemeasureList(tag);
            break;
        }
        default:
            break;
    }
}

void TfrmMeds::ClearChildODs() {
    // The string list only refers to its objects, so they are deleted here. Clearing it right
    // after leaves no pointers behind, and a second call finds nothing to do.
    for (int i = 0; i < ChildODList.Count(); ++i) delete ChildODList.Objects(i);
    ChildODList.Clear();
}

// ---- Row texts

std::string PendingActionText(const std::string& Code) {
    // Turns the code of a pending change into the word in the action column. Any code that starts
    // with X reads "Change", including the "XX" that NotifyOrder writes for an edit. A code not in
    // the table is shown as it is.
    if (Code.empty()) return "";
    if (Code[0] == 'X') return "Change";
    static const struct {
        const char* Code;
        const char* Text;
    } words[] = {{"NW", "New"}, {"RN", "Renew"}, {"RF", "Refill"}, {"HD", "Hold"},
                 {"DL", "Deleted"}, {"DC", "DC"}, {"UH", "Unhold"}};
    for (const auto& word : words)
        if (Code == word.Code) return word.Text;
    return Code;
}

// Joins a record with its pending change into the texts of one row, used alike for measuring,
// drawing and the row's plain text. An empty Pending leaves the action column blank. A negative
// ColumnCount counts as zero.
std::vector<TMedColumn> MedRowColumns(TMedListRec& Med, const std::string& Pending, int ColumnCount) {
    const std::string code = Piece(Pending, '^', 1);
    std::vector<TMedColumn> columns(static_cast<size_t>(std::max(ColumnCount, 0)));
    // Positions past the header's last column are dropped, so the code below can fill all six for
    // every list. A list with four columns simply loses the last two.
    auto set = [&columns](int Index, TMedColumn Column) {
        if (Index < static_cast<int>(columns.size())) columns[static_cast<size_t>(Index)] = std::move(Column);
    };
    set(0, {PendingActionText(code), ""});
    // a changed order shows the text of the change; an infusion breaks before its solution
    const std::string text = !code.empty() && code[0] == 'X' ? Piece(Pending, '^', 3) : Med.Instruct;
    // Splits the text into a main part and a detail at the first line break. "DRUG 5MG\r\nTAKE
    // ONE" breaks at 8 and gives "DRUG 5MG" and "TAKE ONE", the two break characters being
    // skipped. For an infusion only a break followed by "in " counts, so several additive lines
    // stay together and the detail starts with "in".
    const size_t cut = Med.IVFluid ? text.find("\r\nin ") : text.find('\r');
    if (cut == std::string::npos)
        set(1, {text, ""});
    else
        set(1, {text.substr(0, cut), cut + 2 <= text.size() ? text.substr(cut + 2) : std::string()});
    set(2, {FormatWQDateTime("mm/dd/yy", Med.StopDate), ""});
    // Written back to the record, which is why Med is not const. A second call finds the new
    // wording and leaves it.
    if (Med.Status == "Suspended") Med.Status = "Active/Susp";
    set(3, {Med.Status, ""});
    set(4, {Med.Inpatient ? MixedCase(Med.Location) : FormatWQDateTime("mmm dd,yy", Med.LastFill), ""});
    set(5, {Med.Refills, ""});
    return columns;
}

// Makes one "caption: text detail" line for each column that holds something and skips the empty
// ones. A new order may give "Action: New" followed by a line with the drug. Columns beyond the
// captions get an empty caption, and the final trim removes the last line break.
std::string MedPlainText(const std::vector<TMedColumn>& Columns, const std::vector<std::string>& Captions) {
    std::string text;
    for (size_t i = 0; i < Columns.size(); ++i) {
        if (Columns[i].Text.empty() && Columns[i].Detail.empty()) continue;
        text += (i < Captions.size() ? Captions[i] : std::string()) + ": " + Columns[i].Text + " " + Columns[i].Detail +
                "\r\n";
    }
    return rtl::Trim(text);
}

}  // namespace zelt
