/*
 * Offers the orders of a view in a modal list and copies or transfers the highlighted ones into a
 * delayed event. CopyActiveOrdersToEvent fills in the event, the view and the default order before
 * it calls LoadActiveOrders, which reads all three. The loaded orders stay in ActiveOrderList, and
 * the list box rows only point into it, so measuring, drawing and cell texts go back to the same
 * order objects. OK collects the IDs of the selected rows and hands them to TransferOrders or
 * CopyOrders while uAutoAc is on.
 */
#include "orders/fODActive.h"

#include <algorithm>

#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fOrders.h"
#include "orders/rOrderEvents.h"
#include "orders/uOneStepAdmin.h"
#include "orders/uOrderChange.h"
#include "orders/uOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

namespace {

constexpr int ActiveFilter = 2;

struct SectionDef {
    const char* Caption;
    int Width;
    int MinWidth;
};
// The position here is the column number used by CellText, lstMeasureItem and lstDrawItem: column
// 1 is "Orders", 280 wide and never under 200. Moving an entry means renumbering those three.
constexpr SectionDef Sections[] = {{"Service", 100, 50}, {"Orders", 280, 200}, {"Start / Stop", 112, 50}, {"Status", 80, 50}};

}  // namespace

TfrmODActive::TfrmODActive(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmODActive");
    SetCaption("Copy active orders for selected event");
    SetPosition(ui::poScreenCenter);
    SetClientSize(600, 380);
    pnlBottom = ui::Place<ui::TPanel>(this, this, "pnlBottom", 0, 340, 600, 40);
    pnlBottom->SetAlign(ui::alBottom);
    pnlBottom->SetBevelOuter(ui::bvNone);
    btnOK = ui::Place<ui::TButton>(this, pnlBottom, "btnOK", 436, 8, 75, 25);
    btnOK->SetCaption("OK");
    btnOK->SetDefault(true);
    btnOK->SetAnchors(ui::akRight | ui::akBottom);
    btnCancel = ui::Place<ui::TButton>(this, pnlBottom, "btnCancel", 517, 8, 75, 25);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetAnchors(ui::akRight | ui::akBottom);
    pnlClient = ui::Place<ui::TPanel>(this, this, "pnlClient", 0, 0, 600, 340);
    pnlClient->SetTabOrder(0);  // the list of orders before OK and Cancel
    pnlClient->SetAlign(ui::alClient);
    pnlClient->SetBevelOuter(ui::bvNone);
    lblCaption = ui::Place<ui::TLabel>(this, pnlClient, "lblCaption", 0, 0, 600, 30);
    lblCaption->SetAlign(ui::alTop);
    lblCaption->SetWordWrap(true);
    lblCaption->SetCaption("  Highlight orders to be copied to delayed release event");
    hdControl = rtl::Create<ui::THeaderControl>(this);
    hdControl->SetName("hdControl");
    hdControl->SetParent(pnlClient);
    hdControl->SetAlign(ui::alTop);
    hdControl->SetTop(30);
    hdControl->SetHeight(17);
    for (const SectionDef& def : Sections) {
        ui::THeaderSection* section = hdControl->Sections()->Add();
        section->SetText(def.Caption);
        section->SetMinWidth(def.MinWidth);
        section->SetWidth(def.Width);
    }
    lstActiveOrders = ui::Place<TCaptionListBox>(this, pnlClient, "lstActiveOrders", 0, 47, 600, 293);
    lstActiveOrders->SetAlign(ui::alClient);
    lstActiveOrders->SetCaption("  Copy selected active orders to the release event");
    lstActiveOrders->SetMultiSelect(true);
    // With variable owner drawing the list asks for a row's height when the row is added, so the
    // handlers below have to be in place before ListOrders runs.
    lstActiveOrders->SetStyle(ui::lbOwnerDrawVariable);
    lstActiveOrders->OnMeasureItem = [this](ui::TWinControl*, int Index, int& Height) { lstMeasureItem(Index, Height); };
    lstActiveOrders->OnDrawItem = [this](ui::TWinControl*, int Index, ui::TRect Rect, ui::TOwnerDrawState State) {
        lstDrawItem(Index, Rect, State);
    };
    lstActiveOrders->OnDblClick = [this](rtl::TObject* Sender) { btnOKClick(Sender); };
    // New column widths change how the text wraps, and the heights are only asked for on adding,
    // so the rows are added again.
    hdControl->OnSectionResize = [this](ui::THeaderControl*, ui::THeaderSection*) { RedrawActiveList(); };
    btnOK->OnClick = [this](rtl::TObject* Sender) { btnOKClick(Sender); };
    btnCancel->OnClick = [this](rtl::TObject*) { SetModalResult(ui::mrCancel); };
}

TOrder* TfrmODActive::OrderOfLine(int Index) const {
    // CellText asks for the row above row 0, so an index of -1 has to give null here.
    if (Index < 0 || Index >= lstActiveOrders->Items()->Count()) return nullptr;
    return dynamic_cast<TOrder*>(lstActiveOrders->Items()->Objects(Index));
}

void TfrmODActive::LoadActiveOrders() {
    ClearOrders(ActiveOrderList);
    if (!FOrderView) return;
    LoadOrdersAbbr(ActiveOrderList, *FOrderView, "");
    // An event without a parent compares as "0".
    const std::string parent = FEvent.TheParent ? std::to_string(FEvent.TheParent->ParentIFN) : std::string("0");
    // Goes from the last order to the first, so erasing one shifts only orders already looked at:
    // after erasing index 3 of 5, index 2 is still the next to check.
    for (size_t i = ActiveOrderList.size(); i-- > 0;) {
        const TOrder& order = *ActiveOrderList[i];
        const std::string ptEvt = GetOrderPtEvtID(order.ID);
        // An order without a numeric event ID counts as 0 and is not looked up by EventInfo; it
        // can still be dropped by the two other tests.
        const bool drop = (rtl::StrToIntDef(ptEvt, 0) > 0 && rtl::SameText(Piece(EventInfo(ptEvt), '^', 2), parent)) ||
                          order.ID == FDefaultEventOrder || isDCedOrder(order.ID);
        if (drop) ActiveOrderList.erase(ActiveOrderList.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Sorting comes before listing because CellText blanks a service name by comparing
    // neighbouring rows.
    SortOrders(ActiveOrderList, FOrderView->ByService, FOrderView->InvChrono);
    ListOrders();
}

// Each row carries the order ID as its text, which btnOKClick collects, and a borrowed pointer to
// the order. ActiveOrderList keeps ownership, so the rows must be filled again whenever its orders
// are replaced.
void TfrmODActive::ListOrders() {
    lstActiveOrders->Items()->BeginUpdate();
    lstActiveOrders->Items()->Clear();
    // the default dialog's order and the discontinued ones left the list when it was loaded
    for (const auto& order : ActiveOrderList) lstActiveOrders->Items()->AddObject(order->ID, order.get());
    lstActiveOrders->Items()->EndUpdate();
}

void TfrmODActive::RedrawActiveList() {
    // Clearing the rows loses the scroll place, so it is read before ListOrders and put back
    // after.
    const int top = lstActiveOrders->TopIndex();
    ListOrders();
    lstActiveOrders->SetTopIndex(top);
    lstActiveOrders->Invalidate();
}

std::string TfrmODActive::CellText(int Index, int Column) const {
    const TOrder* order = OrderOfLine(Index);
    if (!order) return "";
    switch (Column) {
        case 0: {
            // For rows of groups A, A, B the column shows A, blank, B; row 0 has no row above and
            // shows its group.
            const TOrder* above = OrderOfLine(Index - 1);
            return above && above->DGroupName == order->DGroupName ? "" : order->DGroupName;
        }
        case 1: return order->Text;
        case 2: return TfrmOrders::GetStartStopText(order->StartTime, order->StopTime);
        case 3: return NameOfStatus(order->Status);
        default: return "";
    }
}

// Order details are fetched on first need, when a row is measured. The height is the larger of the
// two wrapping columns: an order text 39 high beside a start and stop 26 high gives 39. A row
// without an order keeps the height passed in.
void TfrmODActive::lstMeasureItem(int Index, int& Height) {
    TOrder* order = OrderOfLine(Index);
    if (!order) return;
    // the block follows the order list, not the lines: lines are measured while they are added
    if (!order->Retrieved) RetrieveUnreadFrom(ActiveOrderList, order, 2, -1);
    Height = std::max(ListGridCellHeight(lstActiveOrders, hdControl, 1, CellText(Index, 1)),
                      ListGridCellHeight(lstActiveOrders, hdControl, 2, CellText(Index, 2)));
}

void TfrmODActive::lstDrawItem(int Index, ui::TRect, ui::TOwnerDrawState State) {
    ListGridDrawLines(lstActiveOrders, hdControl, Index, State);
    // the order and its start and stop wrap; the service and the status stand on one line
    for (int column = 0; column < 4; ++column)
        ListGridDrawCell(lstActiveOrders, hdControl, Index, column, CellText(Index, column), column == 1 || column == 2);
}

void TfrmODActive::btnOKClick(rtl::TObject*) {
    btnOK->SetEnabled(false);
    uAutoAc = true;
    // auto-accept is off again and OK back however the copy ends
    rtl::TScopeExit restore([this] {
        // This also runs on the early return for an empty selection, where the dialog stays open
        // and OK must work again.
        uAutoAc = false;
        btnOK->SetEnabled(true);
    });
    if (OneStepRefreshPatient) OneStepRefreshPatient();
    rtl::TStringList ids;
    for (int i = 0; i < lstActiveOrders->Items()->Count(); ++i)
        if (lstActiveOrders->Selected(i)) ids.Add((*lstActiveOrders->Items())[i]);
    // No modal result is set on this path, so the user can highlight orders and press OK again.
    if (ids.Count() == 0) {
        InfoBox("No orders are highlighted.  Select the orders\r\nyou wish to take action on.", "No Orders Selected",
                ui::MB_OK);
        return;
    }
    // With no patient loaded this counts as outpatient. Type 'D' transfers for everyone; 'T' and
    // 'A' transfer for an outpatient but copy for an inpatient, as does every other type.
    const bool outpatient = !(Patient && Patient->Inpatient());
    const char type = FEvent.EventType;
    const bool transfer = type == 'D' || (outpatient && (type == 'T' || type == 'A'));
    bool occurred = false;
    if (transfer)
        TransferOrders(&ids, FEvent, occurred, false);
    else
        CopyOrders(&ids, FEvent, occurred, false);
    // The orders form is told only when the call above set occurred; the dialog closes with OK
    // either way.
    if (occurred && frmOrders) frmOrders->PtEvtCompleted(FEvent.PtEventIFN, FEvent.EventName);
    SetModalResult(ui::mrOk);
}

void CopyActiveOrdersToEvent(TOrderView& AnOrderView, const TOrderDelayEvent& AnEvtInfo) {
    auto form = rtl::CreateUnique<TfrmODActive>(nullptr);
    ResizeFormToFont(form.get());
    form->FEvent = AnEvtInfo;
    form->FOrderView = &AnOrderView;
    // Set before LoadActiveOrders, which passes this view on to fetch the orders.
    AnOrderView.Filter = ActiveFilter;
    if (frmOrders && !frmOrders->FEventDefaultOrder.empty()) form->FDefaultEventOrder = frmOrders->FEventDefaultOrder;
    form->lblCaption->SetCaption(form->lblCaption->Caption() + " Delayed " + AnEvtInfo.EventName + ":");
    form->LoadActiveOrders();
    // The form is released on return by its owning pointer, shown or not.
    if (form->ActiveOrderList.empty()) return;
    form->ShowModal();
}

}  // namespace zelt
