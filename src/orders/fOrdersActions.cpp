// The orders page's Action and Options menus and the popup's action items: each action checks the
// highlighted orders with the host, deselects those it may not be taken on (saying why), hands the
// rest to its form, then updates the list and the user's alerts.
#include <algorithm>
#include <string>
#include <vector>

#include "chart/uInit.h"
#include "controls/QBCtrlsCaption.h"
#include "encounter/uBillingAware.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fActivateDeactivate.h"
#include "orders/fOCSession.h"
#include "orders/fODBase.h"
#include "orders/fODReleaseEvent.h"
#include "orders/fODValidateAction.h"
#include "orders/fOrderFlag.h"
#include "orders/fOrderUnflag.h"
#include "orders/fOrders.h"
#include "orders/fOrdersAlert.h"
#include "orders/fOrdersCV.h"
#include "orders/fOrdersComplete.h"
#include "orders/fOrdersCopy.h"
#include "orders/fOrdersDC.h"
#include "orders/fOrdersHold.h"
#include "orders/fOrdersOnChart.h"
#include "orders/fOrdersRelease.h"
#include "orders/fOrdersRenew.h"
#include "orders/fOrdersSign.h"
#include "orders/fOrdersUnhold.h"
#include "orders/fOrdersVerify.h"
#include "orders/rODMeds.h"
#include "orders/rOrderActions.h"
#include "orders/rOrderEvents.h"
#include "orders/uOneStepAdmin.h"
#include "orders/uOrderChange.h"
#include "orders/uOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

// Builds the menus and answers their clicks, with the list box's selection as the state the steps
// share. A typical handler checks that something is highlighted, then the user's rights and the
// ordering lock, and calls ValidateSelected, which takes refused orders out of the selection. What
// is still selected is read afterwards with MakeSelectedList and handed to the action's form, so a
// list built before validation would hold refused orders. Once the form succeeds, Changes, the
// grid and the alerts are brought up to date, and a scope exit gives the lock back on whichever
// path the handler leaves by.
std::function<void()> TfrmOrders::RefreshPatient;

namespace {

constexpr const char* NoSelectionTitle = "No Orders Selected";
constexpr const char* NoSelection = "No orders are highlighted.  Highlight the orders\r\nyou wish to take action on.";
constexpr const char* NoSelectionSign =
    "No orders are highlighted. Highlight orders you want to sign or\r\n"
    "use Review/Sign Changes (File menu) to sign all orders written\r\nin this session.";

// A null Name leaves the item unnamed, which suits separators that no code refers to later. A
// caption of "-" makes the item a separator line.
ui::TMenuItem* NewItem(rtl::TComponent* Owner, const char* Name, const std::string& Caption) {
    auto* item = rtl::Create<ui::TMenuItem>(Owner);
    if (Name) item->SetName(Name);
    item->SetCaption(Caption);
    return item;
}

// The host's numbered prescriber refusals, in words.
std::string DEAReason(const std::string& Reason) {
    // The reason comes as code^detail: "4^JAN 1" becomes "Signing provider's DEA# expired on JAN 1
    // and no QZ# is assigned."
    const std::string code = Piece(Reason, '^', 1);
    const std::string detail = Piece(Reason, '^', 2);
    if (code == "1") return "Signing provider does not have a current, valid DEA# on record.";
    if (code == "2") return "Signing provider is not authorized to prescribe medications in Federal Schedule " + detail + ".";
    if (code == "3") return "Signing provider does not have a valid Detoxification/Maintenance ID number on record.";
    if (code == "4") return "Signing provider's DEA# expired on " + detail + " and no QZ# is assigned.";
    if (code == "5")
        return "Signing provider's Detoxification/Maintenance ID number expired due to an expired DEA# on " + detail + ".";
    // Text without one of the five codes goes back whole. ValidateSelected relies on this, since
    // it looks for the complex-order marker after this call.
    return Reason;
}

// A null view counts as no event sheet. Discontinuing and signing use this to skip the encounter
// question for orders that wait on an event.
bool OnEventSheet(const TOrderView* View) { return View && View->EventDelay.EventIFN > 0; }

// Appends to IDs without clearing it, so callers pass a new list.
void IDsOf(const TOrderRefs& Orders, rtl::TStringList& IDs) {
    for (const TOrder* order : Orders) IDs.Add(order->ID);
}

}  // namespace

// Needs mnuOrders, popOrder and popOrderAdjust to exist already, since it adds to the first two
// and places the popup's items by the third.
void TfrmOrders::BuildActionMenu() {
    // Wraps a click method so that it runs inside Guarded, where an error ends that handler alone.
    // The method pointer is captured by value because the stored handler is called long after this
    // function has returned.
    auto guarded = [this](void (TfrmOrders::*Click)(rtl::TObject*)) {
        return [this, Click](rtl::TObject* Sender) { Guarded([this, Click, Sender] { (this->*Click)(Sender); }); };
    };
    mnuAct = NewItem(this, "mnuAct", "&Action");
    mnuAct->SetGroupIndex(4);
    mnuOrders->Items()->Add(mnuAct);
    auto act = [&](const char* Name, const std::string& Caption, void (TfrmOrders::*Click)(rtl::TObject*)) {
        ui::TMenuItem* item = NewItem(this, Name, Caption);
        if (Click) item->OnClick = guarded(Click);
        mnuAct->Add(item);
        return item;
    };
    auto line = [&] { mnuAct->Add(NewItem(this, nullptr, "-")); };
    mnuActChange = act("mnuActChange", "&Change...", &TfrmOrders::mnuActChangeClick);
    mnuActCopy = act("mnuActCopy", "Copy to &New Order...", &TfrmOrders::mnuActCopyClick);
    mnuActDC = act("mnuActDC", "&Discontinue / Cancel...", &TfrmOrders::mnuActDCClick);
    mnuActRel = act("mnuActRel", "Release Delayed Orders", &TfrmOrders::mnuActRelClick);
    mnuActChgEvnt = act("mnuActChgEvnt", "Change Release Event", &TfrmOrders::mnuActChgEvntClick);
    mnuActHold = act("mnuActHold", "&Hold...", &TfrmOrders::mnuActHoldClick);
    mnuActUnhold = act("mnuActUnhold", "Re&lease Hold...", &TfrmOrders::mnuActUnholdClick);
    mnuActRenew = act("mnuActRenew", "Rene&w...", &TfrmOrders::mnuActRenewClick);
    line();
    mnuActAlert = act("mnuActAlert", "&Alert when Results...", &TfrmOrders::mnuActAlertClick);
    mnuActComplete = act("mnuActComplete", "Co&mplete...", &TfrmOrders::mnuActCompleteClick);
    mnuActFlag = act("mnuActFlag", "&Flag...", &TfrmOrders::mnuActFlagClick);
    mnuActUnflag = act("mnuActUnflag", "&Unflag...", &TfrmOrders::mnuActUnflagClick);
    mnuActVerify = act("mnuActVerify", "&Verify...", &TfrmOrders::mnuActVerifyClick);
    mnuActChartRev = act("mnuActChartRev", "Char&t Review...", &TfrmOrders::mnuActChartRevClick);
    line();
    mnuActRelease = act("mnuActRelease", "R&elease without MD Signature...", &TfrmOrders::mnuActReleaseClick);
    mnuActOnChart = act("mnuActOnChart", "Signature &On Chart...", &TfrmOrders::mnuActOnChartClick);
    mnuActSign = act("mnuActSign", "Si&gn Selected...", &TfrmOrders::mnuActSignClick);
    line();
    mnuActOneStep = act("mnuActOneStep", "One Step Clinic Admin", &TfrmOrders::mnuActOneStepClick);

    // the popup: after the three View items, before the hidden "Adjust Column Size"
    auto pop = [&](const char* Name, const std::string& Caption, void (TfrmOrders::*Click)(rtl::TObject*), int Tag) {
        ui::TMenuItem* item = NewItem(this, Name, Caption);
        if (Click) item->OnClick = guarded(Click);
        // The tag tells SetActionMenusByRole which popup items follow the user's right to order:
        // those above 0 do, while separators and "Release Delayed Orders", at 0, are left as they
        // are.
        item->SetTag(Tag);
        // The position is looked up again for each item because every insertion pushes
        // popOrderAdjust down by one. With it at index 3, the separator takes 3, popOrderAdjust
        // moves to 4 and "Change..." goes there, so the items keep the order of the calls below.
        popOrder->Items()->Insert(popOrder->Items()->IndexOf(popOrderAdjust), item);
        return item;
    };
    pop(nullptr, "-", nullptr, 0);
    popOrderChange = pop("popOrderChange", "&Change...", &TfrmOrders::mnuActChangeClick, 1);
    popOrderRel = pop("popOrderRel", "Release Delayed Orders", &TfrmOrders::mnuActRelClick, 0);
    mnuChgEvnt = pop("mnuChgEvnt", "Change Release Event", &TfrmOrders::mnuActChgEvntClick, 1);
    popOrderCopy = pop("popOrderCopy", "Copy to &New Order...", &TfrmOrders::mnuActCopyClick, 1);
    popOrderDC = pop("popOrderDC", "&Discontinue...", &TfrmOrders::mnuActDCClick, 1);
    popOrderRenew = pop("popOrderRenew", "Rene&w...", &TfrmOrders::mnuActRenewClick, 1);
    // Unlike the first separator this one is kept in a field, so that it can be hidden together
    // with Verify and Chart Review and leave no stray line.
    sepOrderVerify = pop("sepOrderVerify", "-", nullptr, 0);
    popOrderVerify = pop("popOrderVerify", "&Verify...", &TfrmOrders::mnuActVerifyClick, 1);
    popOrderChartRev = pop("popOrderChartRev", "Char&t Review", &TfrmOrders::mnuActChartRevClick, 1);
    popOrderSign = pop("popOrderSign", "&Sign...", &TfrmOrders::mnuActSignClick, 1);

    mnuOpt = NewItem(this, "mnuOpt", "&Options");
    mnuOpt->SetGroupIndex(5);
    mnuOrders->Items()->Add(mnuOpt);
    mnuOptSaveQuick = NewItem(this, "mnuOptSaveQuick", "&Save as Quick Order...");
    mnuOptSaveQuick->OnClick = guarded(&TfrmOrders::mnuOptSaveQuickClick);
    mnuOpt->Add(mnuOptSaveQuick);
    mnuOptEditCommon = NewItem(this, "mnuOptEditCommon", "&Edit Common List...");
    mnuOptEditCommon->OnClick = guarded(&TfrmOrders::mnuOptEditCommonClick);
    mnuOpt->Add(mnuOptEditCommon);
}

// Without a User nothing is set and FActionMenusSet is not raised, so the menus still count as not
// set up.
void TfrmOrders::SetActionMenusByRole() {
    if (!User) return;
    FActionMenusSet = true;
    // The role decides visibility. Role 2 sees Complete, Verify, Chart Review, On Chart and
    // Release without MD Signature, but not Sign; role 1 sees the same without Release; role 3
    // sees Complete and Sign; role 0 sees none of these.
    const int role = User->OrderRole();
    const bool nurseOrClerk = role == 1 || role == 2;
    mnuActComplete->SetVisible(role >= 1 && role <= 3);
    for (ui::TMenuItem* item : {mnuActVerify, popOrderVerify, sepOrderVerify, mnuActChartRev, popOrderChartRev, mnuActOnChart})
        item->SetVisible(nurseOrClerk);
    mnuActRelease->SetVisible(role == 2);
    mnuActSign->SetVisible(role == 3);
    popOrderSign->SetVisible(role == 3);
    // Hidden whatever the role; nothing in this method shows the two items again.
    mnuActRel->SetVisible(false);
    popOrderRel->SetVisible(false);
    // Visibility and enabling are separate: a user who may not order still sees the items of the
    // role, greyed out.
    const bool mayOrder = !User->NoOrdering();
    for (int i = 0; i < mnuAct->Count(); ++i) mnuAct->Items(i)->SetEnabled(mayOrder);
    for (int i = 0; i < popOrder->Items()->Count(); ++i)
        if (popOrder->Items()->Items(i)->Tag() > 0) popOrder->Items()->Items(i)->SetEnabled(mayOrder);
    // Must come after the two loops above, which set these four by the right to order. Verifying
    // has its own right, so a user with NoOrdering can still have them enabled.
    for (ui::TMenuItem* item : {mnuActVerify, popOrderVerify, mnuActChartRev, popOrderChartRev})
        item->SetEnabled(User->EnableVerify());
    if (User->DisableHold()) {
        mnuActHold->SetVisible(false);
        mnuActUnhold->SetVisible(false);
    }
}

// ---- Helpers

bool TfrmOrders::NoneSelected(const std::string& ErrMsg) {
    // Asks the list box, not the orders behind it, and shows the message itself, so a caller just
    // returns on true.
    if (lstOrders->SelCount() > 0) return false;
    InfoBox(ErrMsg, NoSelectionTitle, ui::MB_OK);
    return true;
}

// Returns the orders in the grid's order, skipping rows that have no order behind them, so the
// result can be shorter than SelCount. The pointers refer to orders the page owns; the caller must
// not delete them or keep them past a reload of the list.
TOrderRefs TfrmOrders::MakeSelectedList() const {
    TOrderRefs list;
    for (int i = 0; i < lstOrders->Items()->Count(); ++i)
        if (lstOrders->Selected(i))
            if (TOrder* order = OrderOfItem(i)) list.push_back(order);
    return list;
}

// Works from the list it is given, not from the current highlighting, so the orders dropped are
// exactly those the form was given. Callers run it after the form has succeeded; otherwise
// unsigned orders would vanish from the session's changes.
void TfrmOrders::RemoveSelectedFromChanges(const TOrderRefs& AList) {
    if (!Changes) return;
    for (const TOrder* order : AList) Changes->Remove(CH_ORD, order->ID);
}

bool TfrmOrders::CheckOrderStatus() {
    rtl::TStringList lines;
    // Each line pairs the order with the status the page knows: order 123;1 with status 6 goes as
    // "123;1^6" for the host to compare.
    for (const TOrder* order : MakeSelectedList()) lines.Add(order->ID + "^" + std::to_string(order->Status));
    // With nothing to compare the answer is false, and the calling action goes on to its own
    // checks for an empty selection.
    if (lines.Count() == 0 || DoesOrderStatusMatch(&lines)) return false;
    InfoBox("The Order status has changed.\r\n\rZELT needs to refresh patient information to display the correct order status",
            "", ui::MB_OK);
    // True is returned even when no refresh is set. The caller must stop either way, because the
    // selection was made on statuses that no longer hold.
    if (RefreshPatient) RefreshPatient();
    return true;
}

// Picks out the highlighted orders with status 5 and passes just those on; with none, nothing is
// shown. The discontinue handler calls it after validation, so refused orders are not among them.
void TfrmOrders::ActivateDeactiveRenew() {
    TOrderRefs pending;
    for (TOrder* order : MakeSelectedList())
        if (order->Status == 5) pending.push_back(order);
    if (!pending.empty()) fActivateDeactive(pending);
}

void TfrmOrders::ValidateSelected(const std::string& AnAction, const std::string& WarningMsg,
                                  const std::string& WarningTitle) {
    // For these two actions most refusals are gathered and shown together after the walk, instead
    // of in one box per order.
    const bool eventAction = AnAction == "EV" || AnAction == "MN";
    std::vector<std::string> valid, invalid;
    // the complex parents already asked about in this walk
    rtl::TStringList checkedParents;
    const std::string complexRefusal = "You can not take this action on a complex medication.\rYou must enter a new order.";
    for (int i = 0; i < lstOrders->Items()->Count(); ++i) {
        if (!lstOrders->Selected(i)) continue;
        TOrder* order = OrderOfItem(i);
        if (!order) continue;
        // Shows the refusal at once, even for an event action, and clears the row. The row stays
        // in the list, so the walk's index remains right.
        auto refuse = [&](const std::string& Reason) {
            InfoBox(order->Text + WarningMsg + Reason, WarningTitle, ui::MB_OK);
            lstOrders->SetSelected(i, false);
        };
        // an event action lists what it cannot take together at the end; the others say it at once
        auto deny = [&](const std::string& Reason) {
            // Outside the event actions this is the same as refuse. For them the refusal is stored
            // as text^reason, which the end of the method splits again.
            if (!eventAction) return refuse(Reason);
            lstOrders->SetSelected(i, false);
            invalid.push_back(order->Text + "^" + Reason);
        };
        const bool inError = order->EnteredInError == 1;
        const bool unreleased = order->Status == 1 || order->Status == 13;
        if (AnAction == "RN") {
            // The drug test takes the order number without its action part: "1234;1" gives 1234. A
            // refusal here or in the clinic check below clears the row without leaving the pass;
            // that keeps the order out, because the last step asks for a lock only on rows still
            // selected.
            const int number = std::atoi(Piece(order->ID, ';', 1).c_str());
            if (PassDrugTest(number, "E", true, true)) {
                InfoBox("Cannot renew Clozapine orders.", WarningTitle, ui::MB_OK);
                lstOrders->SetSelected(i, false);
            }
            // All of these must hold together: status 6, the inpatient medication group, a patient
            // who is admitted, and an encounter at a clinic location. A missing Patient or
            // Encounter lets the order through to the later checks.
            if (order->Status == 6 && order->DGroupName == "Inpt. Meds" && Patient && Patient->Inpatient() &&
                Encounter && IsClinicLoc(Encounter->Location())) {
                lstOrders->SetSelected(i, false);
                InfoBox("You cannot renew inpatient medication order on a clinic location for selected inpatient.",
                        WarningTitle, ui::MB_OK);
            }
        }
        // Applies to renewals and event changes alone. An order entered in error skips the
        // schedule test and is judged by the checks below. The refusal is shown at once, also for
        // an event change, and is not repeated in the list at the end.
        if ((AnAction == "RN" || AnAction == "EV") && !inError && !IsValidSchedule(order->ID)) {
            InfoBox(AnAction == "RN" ? "The order contains invalid schedule and can not be renewed."
                                     : "The order contains invalid schedule and can not be changed to event delayed order.",
                    WarningTitle, ui::MB_OK);
            lstOrders->SetSelected(i, false);
            continue;
        }
        // An unreleased order entered in error can still be signed, verified or chart-reviewed;
        // other actions stop here. With a different status it goes on to the host like any other
        // order.
        if (inError && unreleased && AnAction != "ES" && AnAction != "VR" && AnAction != "CR") {
            refuse("This order has been mark as Entered in error.");
            continue;
        }
        // every action but a release without signature is checked with the host, an order
        // entered in error too
        std::string reason;
        // For "RS" the reason stays empty, so the host's refusals play no part and the
        // complex-order check and the lock decide.
        if (AnAction != "RS") ValidateOrderAction(order->ID, AnAction, reason);
        if (!reason.empty()) reason = DEAReason(reason);
        const bool complex = reason.find("COMPLEX-XZU") != std::string::npos;
        // Ordinary refusals end here. Below this point a reason that is not empty can only be one
        // carrying the complex-order marker.
        if (!reason.empty() && !complex) {
            deny(reason);
            continue;
        }
        // a first dose now is refused alone, without the question about its whole complex order;
        // the host's marker is not for the user's eyes
        if (!reason.empty() && AnAction != "RL" && IsFirstDoseNowOrder(order->ID)) {
            deny(complexRefusal);
            continue;
        }
        if (!reason.empty() && eventAction) {
            deny(reason);
            continue;
        }
        // The complex order's own check asks about the whole order; the host's marker goes in as
        // no error, so that the question is asked and the marker never shown. A marker the check
        // leaves unanswered (no parent found, or an action it does not judge) refuses below.
        std::string parentID, complexError;
        if (!IsValidActionOnComplexOrder(order->ID, AnAction, lstOrders, &checkedParents, complexError, parentID))
            lstOrders->SetSelected(i, false);
        // Set even when no parent was found, so a ParentID left by an earlier action cannot linger
        // on the order.
        order->ParentID = parentID;
        // Three cases meet here. With no marker, the complex check's own error, perhaps empty,
        // becomes the reason. With a marker and a parent, that error replaces the marker, so an
        // empty one accepts the order. With a marker and no parent, the marker stays and the order
        // is refused below with complexRefusal.
        if (!complex || !parentID.empty()) reason = complexError;
        // A manual release also wants a signature: an order whose Signature is 2 is refused unless
        // VerbTelPolicyOrder allows it. The test is skipped when a reason already exists, so the
        // earlier one is the one shown.
        if (AnAction == "MN" && reason.empty() && order->Signature == 2 && !VerbTelPolicyOrder(order->ID)) {
            reason = "Need to be signed first.";
            lstOrders->SetSelected(i, false);
        }
        if (!reason.empty()) {
            deny(reason.find("COMPLEX-XZU") != std::string::npos ? complexRefusal : reason);
            continue;
        }
        if (eventAction) valid.push_back(order->Text);
        // The selection is asked again because a step above may have cleared the row without
        // ending the pass. The lock comes last so that it is not sought for an order already
        // refused; an order that does not get it is deselected.
        if (lstOrders->Selected(i) && !OrderIsLocked(order->ID, AnAction)) lstOrders->SetSelected(i, false);
    }
    if (!eventAction || invalid.empty()) return;
    // One refused order and no accepted one needs no lists, so it gets the same plain box as the
    // other actions. One refused and two accepted go to the dialog with both lists.
    if (invalid.size() == 1 && valid.empty()) {
        InfoBox(Piece(invalid[0], '^', 1) + WarningMsg + Piece(invalid[0], '^', 2), WarningTitle, ui::MB_OK);
        return;
    }
    rtl::TStringList invalidList, validList;
    for (const std::string& line : invalid) invalidList.Add(line);
    for (const std::string& line : valid) validList.Add(line);
    DisplayOrdersForAction(invalidList, validList, AnAction);
}

// Does nothing without a patient, so callers need not check. The unsigned-order follow-up runs
// only while an alert with follow-up 12 is being processed, and takes its order from the second
// piece of the alert's record ID.
void TfrmOrders::UpdateOrderAlerts(bool AllAlerts) {
    if (!Patient) return;
    const std::string dfn = Patient->DFN();
    UpdateUnsignedOrderAlerts(dfn);
    if (Notifications && Notifications->Active() && Notifications->FollowUp() == 12)
        UnsignedOrderAlertFollowup(Piece(Notifications->RecordID(), '^', 2));
    if (!AllAlerts) return;
    UpdateExpiringMedAlerts(dfn);
    UpdateUnverifiedMedAlerts(dfn);
    UpdateUnverifiedOrderAlerts(dfn);
}

// Tells the main window that orders were signed or released. After a timeout this is skipped
// unless the caller insists, and without a main form nothing is sent.
void TfrmOrders::NotifyOrdersSigned(bool EvenIfTimedOut) {
    if (!EvenIfTimedOut && TimedOut()) return;
    ui::TCustomForm* main = ui::Application ? ui::Application->MainForm() : nullptr;
    if (main) ui::SendMessage(main->Handle(), UM_NEWORDER, static_cast<ui::WPARAM>(OA_SIGNED), 0);
}

// ---- Handlers

void TfrmOrders::mnuActChangeClick(rtl::TObject*) {
    // The tests run left to right and stop at the first that fails, so the user is not asked about
    // a selection before the encounter is settled, and the host is asked last.
    if (!EncounterPresentEDO() || NoneSelected(NoSelection) || CheckOrderStatus()) return;
    ValidateSelected("XX", "\r\n\r\n- cannot be changed\r\n\r\nReason: ", "Unable to Change Order");
    // Validation may have emptied the selection, so it is counted again here, although
    // NoneSelected passed above.
    if (CurrentEventOccurred() || lstOrders->SelCount() == 0 || !FCurrentView) return;
    rtl::TStringList ids;
    IDsOf(MakeSelectedList(), ids);
    ChangeOrders(&ids, FCurrentView->EventDelay);
    if (!TimedOut()) RedrawOrderList();
}

void TfrmOrders::mnuActCopyClick(rtl::TObject*) {
    if (!EncounterPresentEDO() || NoneSelected(NoSelection) || CheckOrderStatus()) return;
    ValidateSelected("RW", "\r\n\r\n- cannot be copied.\r\n\r\nReason: ", "Unable to Copy Order");
    if (CurrentEventOccurred()) return;
    // the auto-accept flag never outlives the copy
    rtl::TScopeExit clearAutoAccept([] { uAutoAc = false; });
    // The IDs are copied out before the destination is chosen, so the copy no longer depends on
    // what is highlighted or on the order objects.
    rtl::TStringList ids;
    IDsOf(MakeSelectedList(), ids);
    bool isNewEvent = false, destOccurred = false;
    int destPtEvtID = 0;
    std::string destPtEvtName;
    // FCurrentView is tested after SetViewForCopy because the destination event is read from the
    // view that is current at that point.
    if (ids.Count() == 0 || !SetViewForCopy(isNewEvent, destOccurred, destPtEvtID, destPtEvtName) || !FCurrentView)
        return;
    bool needVerify = true;
    if (destOccurred) {
        // the event has happened: the copies are current orders
        TOrderDelayEvent current;
        // With no event type and an empty parent the copies are not tied to any event. The user is
        // told that the event has occurred once the copying is done.
        current.EventType = '\0';
        current.TheParent = std::make_shared<TParentEvent>();
        bool occurred = true;
        CopyOrders(&ids, current, occurred, needVerify);
        ImmdCopyAct = false;
        PtEvtCompleted(destPtEvtID, destPtEvtName);
        return;
    }
    // A reference, not a copy: the name set here stays with the sheet's view, and the copy
    // routines work on that same event.
    TOrderDelayEvent& event = FCurrentView->EventDelay;
    event.EventName = destPtEvtName;
    // On an event sheet the copies are accepted without verification, except for type 'D'. The
    // scope exit above resets uAutoAc.
    if (event.EventIFN > 0 && event.EventType != 'D') {
        needVerify = false;
        uAutoAc = true;
    }
    const bool outpatient = Patient && !Patient->Inpatient();
    bool occurred = false, created = false;
    // Type 'D' always transfers, and 'T' or 'A' transfers only for an outpatient. So 'A' for an
    // admitted patient is a plain copy, as is 'A' when there is no Patient, since outpatient is
    // then false.
    if (event.EventType == 'D' || ((event.EventType == 'T' || event.EventType == 'A') && outpatient))
        created = TransferOrders(&ids, event, occurred, needVerify);
    else
        created = CopyOrders(&ids, event, occurred, needVerify);
    // a patient event made for the copies and left without any goes again
    if (!created && FCurrentView && FCurrentView->EventDelay.EventIFN > 0) {
        // Taken as text before the sheets are rebuilt, because the event belongs to a sheet's view
        // that the rebuild may replace. The event is deleted first, then its orders leave Changes,
        // then the first sheet is shown.
        const std::string ptEvt = std::to_string(FCurrentView->EventDelay.PtEventIFN);
        if (FCurrentView->EventDelay.PtEventIFN > 0 && PtEvtEmpty(ptEvt)) {
            DeletePtEvent(ptEvt);
            ChangesUpdate(ptEvt);
            InitOrderSheetsForEvtDelay();
            lstSheets->SetItemIndex(0);
            lstSheetsClick();
        }
    }
    ImmdCopyAct = false;
    // Comes last because it can move the page to the current view, which would upset the clean-up
    // above.
    if (occurred) PtEvtCompleted(destPtEvtID, destPtEvtName);
}

void TfrmOrders::mnuActDCClick(rtl::TObject*) {
    if (NoneSelected(NoSelection)) return;
    if (!AuthorizedUser()) return;
    if (!OnEventSheet(FCurrentView) && !EncounterPresent()) return;
    if (!LockedForOrdering()) return;
    // Declared only once the lock is held, so the early returns above do not release a lock that
    // was never taken, and those below cannot forget it.
    rtl::TScopeExit unlock([] { UnlockIfAble(); });
    if (CurrentEventOccurred()) return;
    ValidateSelected("DC", "\r\n\r\n- cannot be discontinued.\r\n\r\nReason: ", "Unable to Discontinue");
    if (lstOrders->SelCount() == 0) return;
    ActivateDeactiveRenew();
    bool delEvt = false;
    // The list is built after ActivateDeactiveRenew, so it reflects the selection as that step
    // left it.
    if (ExecuteDCOrders(MakeSelectedList(), delEvt)) SynchListToOrders();
    // Runs whether or not the form was accepted.
    UpdateOrderAlerts();
}

void TfrmOrders::mnuActChgEvntClick(rtl::TObject*) {
    if (!EncounterPresentEDO()) return;
    if (NoneSelected(NoSelection)) return;
    if (!AuthorizedUser() || !LockedForOrdering()) return;
    bool occurred = false;
    int ptEvt = 0;
    std::string name;
    {
        // The inner block ends the lock before PtEvtCompleted runs below. The event's details are
        // declared outside it so that they outlast the block.
        rtl::TScopeExit unlock([] { UnlockIfAble(); });
        if (CheckOrderStatus()) return;
        ValidateSelected("EV", "\r\nThe release event cannot be changed.\r\n\r\nReason: ",
                         "Unable to Change Release Event");
        if (lstOrders->SelCount() == 0) return;
        if (ExecuteChangeEvt(MakeSelectedList(), occurred, ptEvt, name)) {
            SynchListToOrders();
            UpdateOrderAlerts();
        }
    }
    if (occurred) PtEvtCompleted(ptEvt, name);
}

void TfrmOrders::mnuActHoldClick(rtl::TObject*) {
    if (NoneSelected(NoSelection)) return;
    if (!AuthorizedUser() || !EncounterPresent() || !LockedForOrdering()) return;
    rtl::TScopeExit unlock([] { UnlockIfAble(); });
    if (CurrentEventOccurred() || CheckOrderStatus()) return;
    ValidateSelected("HD", "\r\n\r\n- cannot be placed on hold.\r\n\r\nReason:  ", "Unable to Hold");
    if (lstOrders->SelCount() == 0) return;
    // Taken once, so the orders put on hold and those added to Changes for signing are the same
    // ones.
    const TOrderRefs list = MakeSelectedList();
    if (!ExecuteHoldOrders(list)) return;
    AddSelectedToChanges(list);
    SynchListToOrders();
}

void TfrmOrders::mnuActUnholdClick(rtl::TObject*) {
    if (NoneSelected(NoSelection)) return;
    if (!AuthorizedUser() || !EncounterPresent() || !LockedForOrdering()) return;
    rtl::TScopeExit unlock([] { UnlockIfAble(); });
    if (CheckOrderStatus()) return;
    ValidateSelected("RL", "\r\n\r\n- cannot be released from hold.\r\n\r\nReason: ", "Unable to Release from Hold");
    if (lstOrders->SelCount() == 0) return;
    const TOrderRefs list = MakeSelectedList();
    if (!ExecuteUnholdOrders(list)) return;
    AddSelectedToChanges(list);
    SynchListToOrders();
}

void TfrmOrders::mnuActRenewClick(rtl::TObject*) {
    if (NoneSelected(NoSelection)) return;
    if (!AuthorizedUser() || !EncounterPresent() || !LockedForOrdering()) return;
    rtl::TScopeExit unlock([] { UnlockIfAble(); });
    if (CheckOrderStatus()) return;
    ValidateSelected("RN", "\r\n\r\n- cannot be changed.\r\n\r\nReason: ", "Unable to Renew Order");
    // An empty selection is no reason to stop when a complex parent is waiting: the parent is
    // renewed as a whole in place of its parts.
    if (lstOrders->SelCount() == 0 && FParentComplexOrderID.empty()) return;
    TOrderRefs list = MakeSelectedList();
    // Owns the fetched parent order while list merely points to it, so it has to live until the
    // renewal and the update of Changes are over.
    TOrderList parent;
    if (!FParentComplexOrderID.empty()) {
        std::unique_ptr<TOrder> order = GetOrderByIFN(FParentComplexOrderID);
        if (!order) order = std::make_unique<TOrder>();
        if (!order->Text.empty() && order->Text[0] == '+') order->Text.erase(0, 1);
        const size_t at = order->Text.find("First Dose NOW");
        // Removes the 14 characters of "First Dose NOW", unless the text starts with them. With
        // the leading plus gone too, "+DRUG First Dose NOW" becomes "DRUG ".
        if (at != std::string::npos && at > 0) order->Text.erase(at, 14);
        list.push_back(order.get());
        parent.push_back(std::move(order));
        // Cleared so that the next renewal does not pick up the same parent again.
        FParentComplexOrderID.clear();
    }
    if (ExecuteRenewOrders(list)) {
        AddSelectedToChanges(list);
        SynchListToOrders();
    }
    if (Patient) UpdateExpiringMedAlerts(Patient->DFN());
}

void TfrmOrders::mnuActAlertClick(rtl::TObject*) {
    if (NoneSelected(NoSelection)) return;
    if (!AuthorizedUser()) return;
    ValidateSelected("AL", "\r\n\r\n- cannot be set to send an alert.\r\n\r\nReason: ", "Unable to Set Alert");
    if (lstOrders->SelCount() == 0) return;
    ExecuteAlertOrders(MakeSelectedList());
}

void TfrmOrders::mnuActCompleteClick(rtl::TObject*) {
    if (NoneSelected(NoSelection)) return;
    if (!AuthorizedUser()) return;
    ValidateSelected("CP", "\r\n\r\n- cannot be completed.\r\n\r\nReason: ", "Unable to Complete");
    if (lstOrders->SelCount() == 0) return;
    if (ExecuteCompleteOrders(MakeSelectedList())) SynchListToOrders();
}

void TfrmOrders::mnuActFlagClick(rtl::TObject*) {
    if (NoneSelected(NoSelection)) return;
    if (!AuthorizedUser() || CurrentEventOccurred()) return;
    // Runs without the ordering lock or ValidateSelected: each order is checked and flagged in
    // turn, with its own box when refused.
    for (int i = 0; i < lstOrders->Items()->Count(); ++i) {
        if (!lstOrders->Selected(i)) continue;
        TOrder* order = OrderOfItem(i);
        if (!order) continue;
        std::string reason;
        ValidateOrderAction(order->ID, "FL", reason);
        if (reason.empty())
            ExecuteFlagOrder(*order);
        else
            InfoBox(order->Text + "\r\n\r\n- cannot be flagged.\r\n\r\nReason: " + reason, "Unable to Flag Order",
                    ui::MB_OK);
        // Cleared whether the order was flagged or refused, so the same rows are not acted on
        // again by the next command.
        lstOrders->SetSelected(i, false);
    }
    lstOrders->Repaint();
}

void TfrmOrders::mnuActUnflagClick(rtl::TObject*) {
    if (NoneSelected(NoSelection)) return;
    if (!AuthorizedUser()) return;
    for (int i = 0; i < lstOrders->Items()->Count(); ++i) {
        if (!lstOrders->Selected(i)) continue;
        TOrder* order = OrderOfItem(i);
        if (!order) continue;
        std::string reason;
        ValidateOrderAction(order->ID, "UF", reason);
        if (reason.empty())
            ExecuteUnflagOrder(*order);
        else
            InfoBox(order->Text + "\r\n\r\n- cannot be unflagged.\r\n\r\nReason: " + reason, "Unable to Unflag Order",
                    ui::MB_OK);
        lstOrders->SetSelected(i, false);
    }
    lstOrders->Repaint();
    // While an alert is being processed, the host is also asked to deal with the alerts of
    // unflagged orders, using the second piece of the alert's record ID.
    if (Notifications && Notifications->Active() && Patient)
        AutoUnflagAlertedOrders(Patient->DFN(), Piece(Notifications->RecordID(), '^', 2));
}

void TfrmOrders::mnuActVerifyClick(rtl::TObject*) {
    if (NoneSelected(NoSelection)) return;
    if (!AuthorizedToVerify()) return;
    ValidateSelected("VR", "\r\n\r\n- cannot be verified.\r\n\r\nReason: ", "Unable to Verify");
    if (lstOrders->SelCount() == 0) return;
    if (ExecuteVerifyOrders(MakeSelectedList(), false)) SynchListToOrders();
}

void TfrmOrders::mnuActChartRevClick(rtl::TObject*) {
    if (NoneSelected(NoSelection)) return;
    if (!AuthorizedToVerify()) return;
    ValidateSelected("CR", "\r\n\r\n- cannot be verified.\r\n\r\nReason: ", "Unable to Verify");
    if (lstOrders->SelCount() == 0) return;
    // The same form serves verification and chart review; the second argument, true here, tells it
    // which one.
    if (ExecuteVerifyOrders(MakeSelectedList(), true)) SynchListToOrders();
}

namespace {

// The change items of the orders, for the order checks at release; those the checks drop leave
// the selection too.
// Every order to be signed or released is checked, not only those this session changed: an
// allergy or another order may have come since an unsigned order was written.
TOrderRefs CheckedAtRelease(const TOrderRefs& Orders) {
    if (Orders.empty()) return Orders;
    std::vector<std::string> ids;
    for (TOrder* order : Orders) ids.push_back(order->ID);
    // The checks shorten ids in place, so a smaller count means that orders were dropped. The list
    // box is not touched here: callers have to go on with the returned list and not read the
    // selection again.
    ExecuteReleaseOrderChecks(ids);
    if (ids.size() == Orders.size()) return Orders;
    TOrderRefs kept;
    for (TOrder* order : Orders)
        if (std::find(ids.begin(), ids.end(), order->ID) != ids.end()) kept.push_back(order);
    return kept;
}

}  // namespace

void TfrmOrders::mnuActReleaseClick(rtl::TObject*) {
    if (NoneSelected(NoSelection)) return;
    if (!AuthorizedUser() || !EncounterPresent("A location must be selected to release orders.") || !LockedForOrdering())
        return;
    rtl::TScopeExit unlock([] { UnlockIfAble(); });
    ValidateSelected("RS", "\r\nCannot be released to the service(s).\r\n\r\nReason: ", "Unable to be Released to Service");
    if (lstOrders->SelCount() == 0) return;
    const TOrderRefs list = CheckedAtRelease(MakeSelectedList());
    // If the checks leave nothing, or the session has timed out, the form is skipped, but the
    // alerts are still updated.
    if (!list.empty() && !TimedOut() && ExecuteReleaseOrders(list)) RemoveSelectedFromChanges(list);
    UpdateOrderAlerts();
    NotifyOrdersSigned();
}

void TfrmOrders::mnuActRelClick(rtl::TObject*) {
    if (NoneSelected(NoSelectionSign)) return;
    if (!AuthorizedUser()) return;
    if (!CanManualRelease()) {
        InfoBox("You are not authorized to manual release delayed orders.", "", ui::MB_OK);
        return;
    }
    if (!EncounterPresent("A location must be selected to release orders.") || !LockedForOrdering()) return;
    rtl::TScopeExit unlock([] { UnlockIfAble(); });
    ValidateSelected("MN", "\r\nCannot be released to the service(s).\r\n\r\nReason: ", "Unable to be Released to Service");
    if (lstOrders->SelCount() == 0) return;
    if (!ExecuteReleaseEventOrders(MakeSelectedList())) return;
    if (Patient) {
        const std::string dfn = Patient->DFN();
        UpdateExpiringMedAlerts(dfn);
        UpdateUnverifiedMedAlerts(dfn);
        UpdateUnverifiedOrderAlerts(dfn);
    }
    // Set before the main window is told, so that the page already has it if the message leads to
    // a refresh.
    FCompress = true;
    // The main window is told even after a timeout, because the orders have been released by then.
    NotifyOrdersSigned(true);
}

void TfrmOrders::mnuActOnChartClick(rtl::TObject*) {
    if (NoneSelected(NoSelection)) return;
    if (!AuthorizedUser() || !EncounterPresent("A location must be selected to mark orders \"signed on chart\".") ||
        !LockedForOrdering())
        return;
    rtl::TScopeExit unlock([] { UnlockIfAble(); });
    ValidateSelected("OC", "\r\n\r\n- cannot be marked \"Signed on Chart\".\r\n\r\nReason: ", "Unable to Release Orders");
    if (lstOrders->SelCount() == 0) return;
    const TOrderRefs list = CheckedAtRelease(MakeSelectedList());
    if (!list.empty() && !TimedOut() && ExecuteOnChartOrders(list)) RemoveSelectedFromChanges(list);
    UpdateOrderAlerts();
    NotifyOrdersSigned();
}

void TfrmOrders::mnuActSignClick(rtl::TObject*) {
    if (NoneSelected(NoSelectionSign)) return;
    if (!AuthorizedUser()) return;
    const int role = User ? User->OrderRole() : 0;
    if (role != 2 && role != 3) {
        InfoBox("Sorry, You don't have the permission to release selected orders manually", "", ui::MB_OK);
        return;
    }
    if (!OnEventSheet(FCurrentView) && !EncounterPresent("A location must be selected to sign orders.")) return;
    if (!LockedForOrdering()) return;
    bool eventOccurred = false;
    // Runs on every return from here on, also when nothing could be signed. The lock goes first,
    // then the patient refresh, and the sheets are rebuilt last. eventOccurred is captured by
    // reference because it is set later.
    rtl::TScopeExit after([this, &eventOccurred] {
        UnlockIfAble();
        if (OneStepRefreshPatient) OneStepRefreshPatient();
        if (eventOccurred) {
            InitOrderSheets2();
            RefreshOrderList(true);
        }
    });
    // The signing argument keeps the page where it is, so the highlighted orders can still be
    // signed. The move to fresh sheets waits for the scope exit above.
    if (FCurrentView && FCurrentView->EventDelay.PtEventIFN > 0)
        eventOccurred = PtEvtCompleted(FCurrentView->EventDelay.PtEventIFN, FCurrentView->EventDelay.EventName, true);
    ValidateSelected("ES", "\r\n\r\n- cannot be signed.\r\n\r\nReason: ", "Unable to Sign Order");
    TOrderRefs list = MakeSelectedList();
    if (list.empty()) return;
    // the billing step runs in ExecuteSignOrders, once for the orders it lists
    list = CheckedAtRelease(list);
    if (!list.empty() && !TimedOut() && ExecuteSignOrders(list)) RemoveSelectedFromChanges(list);
    // The expiring and unverified alerts are updated only while the page is visible; the unsigned
    // ones are updated in any case.
    UpdateOrderAlerts(Visible());
    if (!TimedOut()) {
        NotifyOrdersSigned();
        // Marks the first sheet when none is marked, without running lstSheetsClick, so the orders
        // shown are not reloaded by this line.
        if (lstSheets->ItemIndex() < 0 && lstSheets->Items()->Count() > 0) lstSheets->SetItemIndex(0);
    }
}

void TfrmOrders::mnuActOneStepClick(rtl::TObject*) { ShowOneStepAdmin(); }

void TfrmOrders::mnuOptSaveQuickClick(rtl::TObject*) { QuickOrderSave(); }

void TfrmOrders::mnuOptEditCommonClick(rtl::TObject*) { QuickOrderListEdit(); }

}  // namespace zelt
