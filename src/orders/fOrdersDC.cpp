#include "orders/fOrdersDC.h"

#include "broker/MFunStr.h"
#include "chart/fPage.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/UBACore.h"
#include "orders/fOrders.h"
#include "orders/rOrderActions.h"
#include "orders/rOrderEvents.h"
#include "orders/rOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "session/rMisc.h"
#include "session/uCore.h"

namespace zelt {

namespace {

constexpr int StatusDelayed = 10;
constexpr int StatusUnreleased = 11;
constexpr int Unsigned = 2;

// The patient events (ID ^ name) of the discontinued orders that are left without orders are
// deleted; the orders tab drops their orders from the changes and shows its sheets again from the
// first. True when one was deleted. Nothing is done while the tab shows its current orders.
bool RemoveEmptiedEvents(const rtl::TStrings& Events) {
    if (!frmOrders || !Patient) return false;
    const int sheet = frmOrders->lstSheets->ItemIndex();
    if (sheet >= 0 && sheet < frmOrders->lstSheets->Items()->Count() &&
        (*frmOrders->lstSheets->Items())[sheet].rfind('C', 0) == 0)
        return false;
    bool refresh = false;
    rtl::TStringList done;
    for (int i = 0; i < Events.Count(); ++i) {
        if (Events[i].size() <= 1) continue;
        const std::string ptEvtID = Piece(Events[i], '^', 1);
        std::string name = Piece(Events[i], '^', 2);
        // several orders of one event ask about it once
        if (rtl::StrToIntDef(ptEvtID, 0) <= 0 || done.IndexOf(ptEvtID) >= 0) continue;
        done.Add(ptEvtID);
        const std::string evtID = Piece(EventInfo(ptEvtID), '^', 2);
        if (rtl::StrToIntDef(evtID, 0) <= 0) continue;
        std::string existing;
        if (!isExistedEvent(Patient->DFN(), evtID, existing)) continue;
        if (!DeleteEmptyEvt(ptEvtID, name, false)) continue;
        refresh = true;
        frmOrders->ChangesUpdate(ptEvtID);
    }
    if (!refresh) return false;
    frmOrders->InitOrderSheetsForEvtDelay();
    frmOrders->lstSheets->SetItemIndex(0);
    frmOrders->lstSheetsClick();
    return true;
}

}  // namespace

TfrmDCOrders::TfrmDCOrders(rtl::TComponent* AOwner)
    : TfrmOrderActionList(AOwner, "frmDCOrders", "Discontinue / Cancel Orders", "The following orders will be discontinued -") {
    SetClientSize(460, 420);
    auto* pnlReason = ui::Place<ui::TPanel>(this, this, "pnlReason", 0, 260, 460, 120);
    pnlReason->SetAlign(ui::alBottom);
    pnlReason->SetBevelOuter(ui::bvNone);
    lblReason = ui::Place<ui::TLabel>(this, pnlReason, "lblReason", 8, 4, 440, 16);
    lblReason->SetCaption("Reason for Discontinue (select one)");
    lstReason = ui::Place<TCaptionListBox>(this, pnlReason, "lstReason", 8, 22, 444, 94);
    lstReason->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    lstReason->SetCaption("Reason for Discontinue (select one)");
    ListDCReasons(&FReasons);
    for (int i = 0; i < FReasons.Count(); ++i) lstReason->Items()->Add(MFunStr::Piece(FReasons[i], "^", 2));
    lstReason->SetItemIndex(-1);
}

TfrmDCOrders::~TfrmDCOrders() = default;

bool TfrmDCOrders::Accept() {
    DCReason = 0;
    const int row = lstReason->ItemIndex();
    if (row >= 0 && row < FReasons.Count()) DCReason = rtl::StrToIntDef(MFunStr::Piece(FReasons[row], "^", 1), 0);
    if (lstReason->Visible() && DCReason <= 0) {
        InfoBox("A reason for discontinue must be selected.", "Missing Discontinue Reason", ui::MB_OK);
        return false;
    }
    return true;
}

void TfrmDCOrders::unMarkedOrignalOrderDC(const rtl::TStrings* OrderArr) {
    if (OrderArr->Count() > 0) UnMarkedOriginalOrderDC(OrderArr);
}

bool DCReasonNeeded(const TOrderRefs& Orders) {
    // any order but an unsigned new one (unreleased or delayed) needs the reason; the last
    // order alone no longer decides
    for (const TOrder* order : Orders) {
        const bool unsignedNew = order->Signature == Unsigned &&
                                 (order->Status == StatusUnreleased || order->Status == StatusDelayed);
        if (!unsignedNew) return true;
    }
    return false;
}

bool ExecuteDCOrders(const TOrderRefs& SelectedList, bool& DelEvt) {
    DelEvt = false;
    if (SelectedList.empty()) return false;
    auto dialog = rtl::CreateUnique<TfrmDCOrders>(nullptr);
    TfrmDCOrders* form = dialog.get();
    bool done = false;
    rtl::TScopeExit unlock([&] {
        SaveUserBounds(form);
        if (!done)
            for (TOrder* order : SelectedList) UnlockOrder(order->ID);
    });
    SetFormPosition(form);
    ResizeFormToFont(form);
    for (TOrder* order : SelectedList) {
        form->lstOrders->Items()->Add(order->Text);
        form->OrderIDArr.Add(order->ID);
    }
    const bool reason = DCReasonNeeded(SelectedList);
    form->lblReason->SetVisible(reason);
    form->lstReason->SetVisible(reason);
    form->ShowModal();
    if (!form->OKPressed) {
        // every way out but OK gives the original orders back: nothing stays marked behind the user
        form->unMarkedOrignalOrderDC(&form->OrderIDArr);
        return false;
    }
    const int signState = ActionSignState();
    rtl::TStringList events;
    for (size_t i = 0; i < SelectedList.size(); ++i) {
        TOrder* order = SelectedList[i];
        const std::string oldID = order->ID;
        events.Add(order->EventPtr + "^" + order->EventName);
        const bool newOrder = Changes && Changes->Exist(CH_ORD, order->ID) && order->ActionOn.find("DC") == std::string::npos;
        int dcType = 0;
        // a discontinued order's copied factor answers are of no more use
        if (BILLING_AWARE) DeleteDCOrdersFromCopiedList(PrepOrderID(order->ID));
        try {
            DCOrder(*order, form->DCReason, newOrder, dcType);
        } catch (...) {
            // broken off: the orders not yet done are given back
            for (size_t j = i; j < SelectedList.size(); ++j) UnlockOrder(SelectedList[j]->ID);
            done = true;
            throw;
        }
        switch (dcType) {
            case 1:
                if (Changes)
                    Changes->Add(CH_ORD, order->ID, order->Text, "", signState, order->ParentID, User ? User->RUR() : 0,
                                 order->DGroupName, true);
                order->ActionOn = oldID + "=DC";
                break;
            case 2:
                order->ActionOn = oldID + (order->ID.empty() || order->ID == "0" ? "=DL" : "=CA");
                // taken out of the changes, it is unlocked with them
                if (Changes && Changes->Exist(CH_ORD, oldID)) Changes->Remove(CH_ORD, oldID);
                else UnlockOrder(oldID);
                break;
            case 3:
                order->ActionOn = oldID + "=DC";
                UnlockOrder(oldID);
                break;
            default:
                UnlockOrder(oldID);
        }
        SendOrderActionMessage(order);
    }
    done = true;
    DelEvt = RemoveEmptiedEvents(events);
    return true;
}

}  // namespace zelt
