#include "orders/uOrderChange.h"

#include <algorithm>
#include <memory>

#include "encounter/uBillingAware.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "meds/rMeds.h"
#include "orders/UBACore.h"
#include "orders/UBAGlobals.h"
#include "orders/fODBase.h"
#include "orders/fODChangeUnreleasedRenew.h"
#include "orders/fODChild.h"
#include "orders/fOrders.h"
#include "orders/rOrderActions.h"
#include "orders/rOrderEvents.h"
#include "orders/uOrderResponses.h"
#include "orders/uOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

namespace {

void ProcessPending() {
    if (ui::Application) ui::Application->ProcessMessages();
}

// The flags a walk hands the controller and the dialogs: a walk that stops half-way must not
// leave the next order saved as a copy or a transfer.
void ClearWalkFlags() {
    XfInToOutNow = false;
    IsUDGroup = false;
    OrderSource.clear();
    EventDefaultOD = 0;
    ImmdCopyAct = false;
    uAutoAc = false;
    DEASig.clear();
}

void SendNewOrderMessage(TOrder* AnOrder) {
    ui::TWinControl* main = dynamic_cast<ui::TWinControl*>(ChartFrame());
    if (!main && ui::Application) main = ui::Application->MainForm();
    if (main)
        ui::SendMessage(main->Handle(), UM_NEWORDER, static_cast<ui::WPARAM>(OA_ACTION),
                        reinterpret_cast<ui::LPARAM>(AnOrder));
}

void CopyBillingOf(const std::string& AnID) {
    SourceOrderID = AnID;
    CopyTreatmentFactorsDxsToCopiedOrder(SourceOrderID, TargetOrderID);
}

bool EventHasOccurred(const TOrderDelayEvent& AnEvent) {
    return AnEvent.PtEventIFN > 0 && IsCompletedPtEvt(AnEvent.PtEventIFN);
}

void MakeCurrent(TOrderDelayEvent& AnEvent) {
    AnEvent.EventType = '\0';
    AnEvent.TheParent = std::make_shared<TParentEvent>();
    AnEvent.EventIFN = 0;
    AnEvent.EventName.clear();
    AnEvent.PtEventIFN = 0;
}

// Yes goes on with a medication the event finds on hold.
bool GoesOnDespiteHold(const std::string& AnID, const TOrderDelayEvent& AnEvent) {
    if (AnEvent.EventIFN <= 0 || !isOnholdMedOrder(AnID)) return true;
    return InfoBox("The following order has been put on-hold, do you still want to continue?\r\r" +
                       RetrieveOrderText(AnID),
                   "Warning", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDNO;
}

enum class TWalk { Copy, Transfer };

bool CopyOrTransfer(TWalk Walk, const rtl::TStrings* AList, const TOrderDelayEvent& AnEvent, bool& DoesEventOccur,
                    bool ANeedVerify) {
    rtl::TScopeExit clearFlags([] { ClearWalkFlags(); });
    TOrderDelayEvent event = AnEvent;
    if (!ReadyForNewOrder(event)) return false;
    rtl::TScopeExit unlock([] { UnlockIfAble(); });
    bool result = false;
    const bool copy = Walk == TWalk::Copy;
    const int count = AList ? AList->Count() : 0;
    for (int i = 0; i < count; ++i) {
        const std::string id = (*AList)[i];
        if (!DoesEventOccur && EventHasOccurred(event)) {
            DoesEventOccur = true;
            MakeCurrent(event);
        }
        if (copy) IsUDGroup = CheckOrderGroup(id) == 1;
        if (!GoesOnDespiteHold(id, event)) {
            IsUDGroup = false;
            continue;
        }
        if (copy) {
            DEASig = GetDrugSchedule(id);
            if (IsUDGroup && ImmdCopyAct && Patient && !Patient->Inpatient() && event.EventType == 'C' &&
                !IsIMOOrder(id) && !ForIVandUD(id))
                XfInToOutNow = true;
        }
        OrderSource = copy ? "C" : "X";
        const int refNum = !copy && i == count - 1 ? -2 : -1;
        if (ActivateOrderDialog((copy ? "C" : "T") + id, event, ui::Application, refNum, ANeedVerify))
            result = true;
        ProcessPending();
        OrderSource.clear();
        DEASig.clear();
        if (!DoesEventOccur && EventHasOccurred(event)) DoesEventOccur = true;
        IsUDGroup = false;
        XfInToOutNow = false;
        if (!copy || BILLING_AWARE) CopyBillingOf(id);
    }
    return result;
}

}  // namespace

void ChangeOrders(const rtl::TStrings* AList, const TOrderDelayEvent& AnEvent) {
    rtl::TScopeExit clearFlags([] { ClearWalkFlags(); });
    if (uOrderDialog) {
        uOrderDialog->Close();
        ProcessPending();
    }
    if (!ActiveOrdering() && !ReadyForNewOrder(AnEvent)) return;
    rtl::TScopeExit unlock([] { UnlockIfAble(); });
    const int count = AList ? AList->Count() : 0;
    for (int i = 0; i < count; ++i) {
        const std::string id = (*AList)[i];
        TOrderRenewFields fields;
        LoadRenewFields(fields, id);
        const int isTextOrder = fields.BaseType == RenewTextOrder ? 1 : 0;
        if (CanEditSuchRenewedOrder(id, isTextOrder)) {
            std::string first = "0", second;
            if (isTextOrder) {
                first = fields.StartTime;
                second = fields.StopTime;
            } else if (fields.BaseType == RenewOutpatientMed) {
                first = std::to_string(fields.Refills);
                second = fields.Pickup;
            }
            SourceOrderID = id;
            // only a confirmed form is saved and sent: Cancel leaves the renewal as it was
            if (!ExecuteChangeRenewedOrder(id, first, second, isTextOrder, AnEvent)) continue;
            auto order = std::make_unique<TOrder>();
            SaveChangesOnRenewOrder(*order, id, first, second, isTextOrder);
            order->ActionOn = order->ID + "=RN";
            SendNewOrderMessage(order.get());
            ProcessPending();
            continue;
        }
        const bool onEvent = AnEvent.PtEventIFN > 0 && rtl::SameText(NameOfStatus(GetOrderStatus(id)), "active");
        if (onEvent) EventDefaultOD = 1;
        ActivateOrderDialog("X" + id, AnEvent, ui::Application, -1, true);
        ProcessPending();
        EventDefaultOD = 0;
        if (BILLING_AWARE) CopyBillingOf(id);
    }
}

bool CopyOrders(const rtl::TStrings* AList, const TOrderDelayEvent& AnEvent, bool& DoesEventOccur,
                bool ANeedVerify) {
    return CopyOrTransfer(TWalk::Copy, AList, AnEvent, DoesEventOccur, ANeedVerify);
}

bool TransferOrders(const rtl::TStrings* AList, const TOrderDelayEvent& AnEvent, bool& DoesEventOccur,
                    bool ANeedVerify) {
    return CopyOrTransfer(TWalk::Transfer, AList, AnEvent, DoesEventOccur, ANeedVerify);
}

void AddSelectedToChanges(const TOrderRefs& AList) {
    if (!Changes) return;
    const bool maySign = Encounter && User && Encounter->Provider() == User->RUR() && User->CanSignOrders();
    for (TOrder* order : AList) {
        if (!order) continue;
        Changes->Add(CH_ORD, order->ID, order->Text, "", maySign ? CH_SIGN_YES : CH_SIGN_NO);
        if (!order->ActionOn.empty()) {
            const std::string actedOn = Piece(order->ActionOn, '=', 1);
            if (!Changes->ExistForOrder(Piece(actedOn, ';', 1))) UnlockOrder(actedOn);
        }
    }
}

namespace {

// The parent's text as the warnings show it: no leading "+" and no first-dose note after the start.
std::string ParentText(const std::string& ParentID) {
    std::string text = RetrieveOrderText(ParentID);
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    const size_t at = text.find("First Dose NOW");
    if (at != std::string::npos && at > 0) text.erase(at, 14);
    return text;
}

bool IsAllChildrenAction(const std::string& AnAction) {
    return AnAction == "DC" || AnAction == "HD" || AnAction == "RL" || AnAction == "VR" || AnAction == "ES";
}

struct TComplexWording {
    const char* Action;
    const char* Statement;
    const char* Question;
    enum { Always, WithoutError, Never } Cancel;
};

const TComplexWording ComplexWordings[] = {
    {"DC",
     "You have requested to discontinue a medication order which was entered as part of a complex order. The "
     "following are all of the associated orders.",
     " Do you want to dicscontinue all of them?", TComplexWording::Always},
    {"ES",
     "You have requested to sign a medication order which was entered as part of a complex order.The following "
     "are the orders associated with the same complex order.",
     " Do you want to sign all of these orders?", TComplexWording::Always},
    {"HD",
     "You have requested to hold a medication order which was entered as part of a complex order. The following "
     "are all of the associated orders.",
     " Do you want to hold all of them?", TComplexWording::WithoutError},
    {"RL",
     "You have requested to release the hold of a medication order which was entered as part of a complex order. "
     "The following are all of the associated orders.",
     " Do you want to release all of them?", TComplexWording::WithoutError},
    {"VR",
     "You have requested to verify a medication order which was entered as part of a complex order. The "
     "following are all of the associated orders.",
     " Do you want to verify all of them?", TComplexWording::WithoutError},
};

}  // namespace

std::function<void(const std::string& ParentOrderID)> MedsTabParentComplexOrder;

namespace {

bool IsMedicationList(const ui::TCustomListBox* AListBox) {
    const std::string& name = AListBox->Name();
    return name == "lstMedsIn" || name == "lstMedsOut" || name == "lstMedsNonQZ";
}

}  // namespace

bool IsValidActionOnComplexOrder(const std::string& AnOrderID, const std::string& AnAction,
                                 ui::TCustomListBox* AListBox, rtl::TStrings* CheckedList, std::string& ErrMsg,
                                 std::string& ParentOrderID) {
    if (AnAction == "RW") return true;
    if (!ErrMsg.empty()) ErrMsg += "\r\r";
    std::string answer;
    ValidateComplexOrderAct(AnOrderID, answer);
    if (answer.find("COMPLEX-XZU") == std::string::npos) return true;
    ParentOrderID = Piece(answer, '^', 2);
    if (CheckedList) {
        if (CheckedList->IndexOf(ParentOrderID) >= 0) {
            ErrMsg.clear();
            return true;
        }
        CheckedList->Add(ParentOrderID);
    }
    rtl::TStringList children, childTexts;
    GetChildrenOfComplexOrder(ParentOrderID, Piece(AnOrderID, ';', 2), &children);
    const bool allChildren = IsAllChildrenAction(AnAction);
    std::vector<int> lines;
    // the orders page's rows are orders, the medications page's medications of an order; any
    // other list finds no siblings
    if (AListBox && (AListBox->Name() == "lstOrders" || IsMedicationList(AListBox))) {
        rtl::TStrings* items = AListBox->Items();
        for (int c = 0; c < children.Count(); ++c) {
            for (int i = 0; i < items->Count(); ++i) {
                std::string text;
                if (auto* order = dynamic_cast<TOrder*>(items->Objects(i)); order && order->ID == children[c]) {
                    order->ParentID = ParentOrderID;
                    text = order->Text;
                } else if (auto* med = dynamic_cast<TMedListRec*>(items->Objects(i)); med && med->OrderID == children[c]) {
                    text = med->Instruct;
                } else {
                    continue;
                }
                if (allChildren) AListBox->SetSelected(i, true);
                childTexts.Add(children[c] + "^" + text);
                if (std::find(lines.begin(), lines.end(), i) == lines.end()) lines.push_back(i);
            }
        }
    }
    auto deselect = [&] {
        for (int i : lines) AListBox->SetSelected(i, false);
    };
    if (lines.empty()) {
        ErrMsg.clear();
        return true;
    }
    if ((AnAction == "RN" || AnAction == "EV") && !IsValidSchedule(ParentOrderID)) {
        InfoBox("Invalid schedule!\r\rThe selected order is a part of a complex order:\r" + ParentText(ParentOrderID) +
                    "\r\r" + " It contains an invalid schedule.",
                "Warning", ui::MB_OK | ui::MB_ICONWARNING);
        deselect();
        ErrMsg.clear();
        return false;
    }
    const bool renewable = AnAction == "RN" && IsRenewableComplexOrder(ParentOrderID);
    const TComplexWording notRenewable{
        "RN", "You can not take the renew action on a complex medication which has the following associated orders.",
        " You must enter a new order.", TComplexWording::Never};
    const TComplexWording* wording = nullptr;
    if (AnAction == "RN" && !renewable) wording = &notRenewable;
    for (const TComplexWording& w : ComplexWordings)
        if (AnAction == w.Action) wording = &w;
    bool result = true;
    if (wording) {
        const std::string message =
            ErrMsg.empty() ? std::string(wording->Statement) + wording->Question : ErrMsg + wording->Statement;
        const bool cancel = wording->Cancel == TComplexWording::Always ||
                            (wording->Cancel == TComplexWording::WithoutError && ErrMsg.empty());
        if (!ActionOnComplexOrder(&childTexts, message, cancel)) {
            deselect();
            result = false;
        }
    }
    if (renewable) {
        std::string selectedText = RetrieveOrderText(AnOrderID);
        if (InfoBox("The selected order for renew: \r" + selectedText + " is a part of a complex order." + "\r\r" +
                        "The following whole complex order will be renewed." + "\r" + ParentText(ParentOrderID),
                    "Warning", ui::MB_OKCANCEL | ui::MB_ICONWARNING) == ui::IDOK) {
            if (AListBox->Name() == "lstOrders" && frmOrders)
                frmOrders->FParentComplexOrderID = ParentOrderID;
            else if (IsMedicationList(AListBox) && MedsTabParentComplexOrder)
                MedsTabParentComplexOrder(ParentOrderID);
        }
        deselect();
    }
    ErrMsg.clear();
    return result;
}

}  // namespace zelt
