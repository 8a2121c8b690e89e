// The order-entry controller: readiness, the patient's ordering lock, the dialog launcher and the
// opening and closing of order dialogs.
#include <cctype>
#include <exception>
#include <memory>

#include "chart/uChartFrame.h"
#include "encounter/rVOK.h"
#include "encounter/uEncnt.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orders/fODBase.h"
#include "orders/fOrders.h"
#include "orders/fSaveQuickOrder.h"
#include "orders/rODBase.h"
#include "orders/rOrderEvents.h"
#include "orders/rOrders.h"
#include "orders/uODBase.h"
#include "orders/uOrderDialogs.h"
#include "orders/uOrderEntrySteps.h"
#include "orders/uOrderMenus.h"
#include "orders/uOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "session/rCore.h"
#include "session/rMisc.h"
#include "session/uCore.h"
#include "templates/fields/uTemplateFields.h"

namespace zelt {

// The order dialog now open, or null. CreateOrderDialog sets it and DestroyingOrderDialog clears
// it, so after a Close a value still set here means that the dialog has not gone yet.
TfrmODBase* uOrderDialog = nullptr;
bool uPatientLocked = false;
// While true, UnlockIfAble leaves the patient's lock alone. ReadyCommon raises it around
// CloseOrdering, because a closing dialog would otherwise give back the lock just taken for the
// next one.
bool uKeepLock = false;
// Event type and specialty of the last delayed event announced to the user, such as "A12". An
// empty string makes the next delayed event count as new.
std::string uLastConfirm;
double uOrderSetTime = 0;
// Three states: 0 means not asked yet, 1 means the combined medication dialog is in use and -1
// means it is not. CreateOrderDialog asks once and keeps the answer until the variables are reset.
int uNewMedDialog = 0;
bool uAutoAc = false;
bool NSSchedule = false;
bool PassDrugTstCall = false;

// Display group numbers, 0 until InitialOrderVariables looks them up. Tests against them must
// therefore rule out group 0 first, or an order without a group would match one not loaded.
int InptDisp = 0, OutptDisp = 0, MedsDisp = 0, IVDisp = 0, ClinDisp = 0, ClinIVDisp = 0, NurDisp = 0, CsltDisp = 0,
    ProcDisp = 0, ImgDisp = 0, DietDisp = 0, NonQZDisp = 0;
int ClinMedsDlgIen = 0, ClinIVDlgIen = 0, MedsInDlgIen = 0, MedsOutDlgIen = 0, MedsYQZDlgIen = 0, MedsIVDlgIen = 0;
int MedsInDlgFormId = 0, MedsOutDlgFormId = 0, MedsYQZDlgFormID = 0, MedsIVDlgFormID = 0, ClinIVDlgFormID = 0;

namespace {

constexpr int StatusLockPanel = 4;
constexpr int ProviderFilter = 1;
constexpr int LocationOnlyFilter = 9;
constexpr int PlacementFromLeft = 112;

// Event types that stand for delayed release. The null character and 'C' are not among them, so
// orders with those types are handled as being for current release.
bool IsDelayType(char C) { return C == 'A' || C == 'D' || C == 'M' || C == 'O' || C == 'T'; }

void SetLockPanel(const std::string& Text) {
    if (IChartFrame* frame = ChartFrame()) frame->SetStatusPanelText(StatusLockPanel, Text);
}

void ProcessMessages() {
    if (ui::Application) ui::Application->ProcessMessages();
}

// True when the user is a provider writing orders under his own name. EncounterPresent then asks
// for the location alone, and a delayed order for an outpatient skips the encounter check.
bool ProviderAsHimself() {
    return User && Encounter && User->OrderRole() == OR_PHYSICIAN && Encounter->Provider() == User->RUR() &&
           User->IsProvider();
}

// A provider of 0 does not count as lacking the key, so a missing provider is reported as
// incomplete information and not as a key problem.
bool ProviderLacksKey() {
    return Encounter && Encounter->Provider() > 0 && !PersonHasKey(Encounter->Provider(), "PROVIDER");
}

// True while the chart change came from the shared context. EncounterPresent then still fails but
// holds back its closing message boxes.
bool FromContextManager() {
    IChartFrame* frame = ChartFrame();
    return frame && frame->CCOWDrivenChange();
}

const char* const KeyMessage = "The provider selected for this encounter must\r\nhold the PROVIDER key to enter orders.";
const char* const NoProviderMessage = "A provider and location must be selected before entering orders.";

bool IsCTX(const std::string& AnID) { return !AnID.empty() && (AnID[0] == 'C' || AnID[0] == 'T' || AnID[0] == 'X'); }

// Writes the key for the delayed-ordering message; true when it is new.
bool RememberEventKey(const TOrderDelayEvent& AnEvent) {
    const std::string key = std::string(1, AnEvent.EventType) + std::to_string(AnEvent.Specialty);
    // A transfer in progress returns false without touching the stored key, so the same event can
    // still be announced afterwards.
    if (key == uLastConfirm || XfInToOutNow) return false;
    uLastConfirm = key;
    return true;
}

}  // namespace

// Sets the ordering state back to its starting values and does nothing else: it neither closes a
// dialog nor gives back a patient lock. Display groups and dialog ids are left as they are.
void ResetOrderVariables() {
    uOrderDialog = nullptr;
    uPatientLocked = false;
    uKeepLock = false;
    uLastConfirm.clear();
    uOrderSetTime = 0;
    uNewMedDialog = 0;
    uAutoAc = false;
    NSSchedule = false;
    PassDrugTstCall = false;
}

// Loads the display groups and dialog ids that the rest of the controller compares against. Until
// it has run they are 0, and the pharmacy, consult and clinic tests answer as if nothing matched.
void InitialOrderVariables() {
    ResetOrderVariables();
    InptDisp = DisplayGroupByName("UD RX");
    OutptDisp = DisplayGroupByName("O RX");
    MedsDisp = DisplayGroupByName("RX");
    IVDisp = DisplayGroupByName("IV RX");
    ClinDisp = DisplayGroupByName("C RX");
    ClinIVDisp = DisplayGroupByName("CI RX");
    NurDisp = DisplayGroupByName("NURS");
    CsltDisp = DisplayGroupByName("CSLT");
    ProcDisp = DisplayGroupByName("PROC");
    ImgDisp = DisplayGroupByName("XRAY");
    DietDisp = DisplayGroupByName("DO");
    NonQZDisp = DisplayGroupByName("YQ RX");
    ClinMedsDlgIen = DlgIENForName("XZQ QB CLINIC OE");
    ClinIVDlgIen = DlgIENForName("CLINIC QB PAT FLUID OE");
    MedsInDlgIen = DlgIENForName("XZQ QB PAT OE");
    MedsOutDlgIen = DlgIENForName("XZY OERR");
    MedsYQZDlgIen = DlgIENForName("XZW OERR");
    MedsIVDlgIen = DlgIENForName("XZQK QB PAT FLUID OE");
    // Form ids are looked up from the dialog ids just read, so these lines have to follow the ones
    // above.
    MedsInDlgFormId = FormIDForDialog(MedsInDlgIen);
    MedsOutDlgFormId = FormIDForDialog(MedsOutDlgIen);
    MedsYQZDlgFormID = FormIDForDialog(MedsYQZDlgIen);
    MedsIVDlgFormID = FormIDForDialog(MedsIVDlgIen);
    ClinIVDlgFormID = FormIDForDialog(ClinIVDlgIen);
}

bool IsPharmacyGroup(int DGroup) {
    // Without this test, group 0 would match a pharmacy group that has not been loaded.
    if (DGroup == 0) return false;
    for (int g : {InptDisp, OutptDisp, MedsDisp, IVDisp, NonQZDisp, ClinIVDisp, ClinDisp})
        if (g == DGroup) return true;
    return false;
}

bool IsConsultGroup(int DGroup) { return DGroup != 0 && (DGroup == CsltDisp || DGroup == ProcDisp); }

// ---- Readiness and locks

namespace {
// True means the user is blocked, and the reason has already been shown. Callers return at once
// without a message of their own.
bool MultipleKeys() {
    if (!User || User->OrderRole() != OR_BADKEYS) return false;
    InfoBox("You have mutually exclusive order entry keys (QBES, QBELSE, or QBEMAS).\r\n"
            "This must be resolved before you can take actions on orders.",
            "Multiple Keys", ui::MB_OK);
    return true;
}
}  // namespace

// With no user signed on the answer is false. Conflicting keys are tested first, so that the user
// is told why ordering is refused.
bool AuthorizedUser() {
    if (MultipleKeys()) return false;
    return User && !User->NoOrdering();
}

bool AuthorizedToVerify() {
    if (MultipleKeys()) return false;
    return User && User->EnableVerify();
}

// Makes sure the encounter has a provider who holds the key and a location. If something is
// missing it opens the encounter selection once, then tests again and fails with a message. An
// empty ErrorMsg falls back to the standard text.
bool EncounterPresent(std::string ErrorMsg) {
    if (ErrorMsg.empty()) ErrorMsg = NoProviderMessage;
    if (!Encounter) return false;
    // Taken once before the selection opens, so the user learns why he is asked to choose again
    // even though a provider is already set.
    const bool lacksKey = ProviderLacksKey();
    if (lacksKey) InfoBox(KeyMessage, "PROVIDER Key Required", ui::MB_OK);
    if (Encounter->Provider() == 0 || Encounter->Location() == 0 || lacksKey) {
        UpdateEncounter(ProviderAsHimself() ? LocationOnlyFilter : ProviderFilter);
        if (IChartFrame* frame = ChartFrame()) frame->DisplayEncounterText();
    }
    if (Encounter->Provider() == 0 || Encounter->Location() == 0) {
        if (!FromContextManager()) InfoBox(ErrorMsg, "Incomplete Information", ui::MB_OK | ui::MB_ICONWARNING);
        return false;
    }
    // The key is tested afresh because the selection may have put another provider in place, or
    // the user may have left the old one.
    if (ProviderLacksKey()) {
        if (!FromContextManager()) InfoBox(KeyMessage, "PROVIDER Key Required", ui::MB_OK);
        return false;
    }
    return true;
}

// The variant for delayed orders on an outpatient. It asks for a provider with the key but accepts
// an encounter without a location, and it shows its messages even when the context manager drove
// the change.
bool EncounterPresentEDO() {
    if (!Encounter) return false;
    const bool lacksKey = ProviderLacksKey();
    if (lacksKey) InfoBox(KeyMessage, "PROVIDER Key Required", ui::MB_OK);
    if (Encounter->Provider() == 0 || lacksKey) {
        UpdateEncounter(ProviderFilter, 0, 0, true);
        if (IChartFrame* frame = ChartFrame()) frame->DisplayEncounterText();
    }
    if (Encounter->Provider() == 0) {
        InfoBox(NoProviderMessage, "Incomplete Information", ui::MB_OK | ui::MB_ICONWARNING);
        return false;
    }
    if (ProviderLacksKey()) {
        InfoBox(KeyMessage, "PROVIDER Key Required", ui::MB_OK);
        return false;
    }
    return true;
}

// Takes the patient lock once and remembers it, so repeated calls neither lock again nor stack up.
// A failure shows the reason and leaves uPatientLocked false.
bool LockedForOrdering() {
    if (uPatientLocked) return true;
    std::string errMsg;
    if (!LockPatient(errMsg)) {
        InfoBox(errMsg, "Unable to Lock", ui::MB_OK);
        return false;
    }
    uPatientLocked = true;
    SetLockPanel("LOCK");
    return true;
}

void UnlockIfAble() {
    // Orders still held in Changes need the lock, so it stays until that list is empty. Closing
    // the last dialog is therefore not enough to release the patient.
    if (Changes && !Changes->Orders().empty()) return;
    if (uKeepLock) return;
    if (uPatientLocked) UnlockPatient();
    uPatientLocked = false;
    SetLockPanel("");
}

// Locks a single order and shows it in the status panel. It does not set uPatientLocked, so
// UnlockIfAble will not release this lock; that is done with UnlockOrder.
bool OrderCanBeLocked(const std::string& OrderID) {
    std::string errMsg;
    if (!LockOrder(OrderID, errMsg)) {
        InfoBox(errMsg, "Unable to Lock", ui::MB_OK);
        return false;
    }
    SetLockPanel("LOCK");
    return true;
}

// Unlike OrderCanBeLocked, this depends on the action, leaves the status panel alone and adds the
// order's text to the failure message.
bool OrderIsLocked(const std::string& AnOrderID, const std::string& AnAction) {
    if (AnAction == "RW") return true;
    // For these actions an order already among this session's changes counts as locked, and no new
    // lock is asked for.
    if ((AnAction == "HD" || AnAction == "RL" || AnAction == "RN" || AnAction == "DC" || AnAction == "XX") && Changes &&
        Changes->Exist(CH_ORD, AnOrderID))
        return true;
    std::string errMsg;
    if (LockOrder(AnOrderID, errMsg)) return true;
    InfoBox(errMsg + "\r\n\r\n" + TextForOrder(AnOrderID), "Unable to Lock Order", ui::MB_OK);
    return false;
}

namespace {

// Shared gate for opening an order dialog: user rights, encounter, patient lock, closing of what
// is open, then the delayed-ordering notice. The order matters, since nothing is closed until the
// user is known to be allowed to order and the patient is locked.
bool ReadyCommon(const TOrderDelayEvent& AnEvent, bool ForDefaultDialog) {
    if (!AuthorizedUser()) return false;
    const bool inpatient = Patient && Patient->Inpatient();
    // An inpatient, or an order for current release, needs the full encounter. A delayed order for
    // an outpatient needs the provider alone, and not even that for a default dialog or a provider
    // ordering as himself.
    if (inpatient || AnEvent.EventIFN <= 0) {
        if (!EncounterPresent()) return false;
    } else if (!ForDefaultDialog && !ProviderAsHimself()) {
        if (!EncounterPresentEDO()) return false;
    }
    if (!LockedForOrdering()) return false;
    // CloseOrdering can end in DestroyingOrderDialog, which calls UnlockIfAble. Without this flag
    // the lock obtained on the line above would be lost before the new dialog opens.
    uKeepLock = true;
    // the lock just taken stays with the patient on every way out: a window that refuses to close
    // must not keep it from ever being given back
    rtl::TScopeExit keep([] { uKeepLock = false; });
    try {
        if (!CloseOrdering()) return false;
        uKeepLock = false;
        if (IsDelayType(AnEvent.EventType)) {
            // A default dialog records the event without announcing it, so a later ordinary order
            // for the same event does not bring up the notice either.
            if (ForDefaultDialog) {
                RememberEventKey(AnEvent);
                return true;
            }
            // A delayed event must have a name to show to the user. Discharge is exempt because
            // its name is supplied below.
            if (AnEvent.EventName.empty() && AnEvent.EventType != 'D') return false;
            if (RememberEventKey(AnEvent)) {
                const std::string name = AnEvent.EventType == 'D' ? std::string("Discharge") : AnEvent.EventName;
                const std::string dfn = Patient ? Patient->DFN() : "";
                const int ptEvent = EventExist(dfn, AnEvent.EventIFN);
                // The notice appears when the patient already has this event but no orders are
                // written under it yet. With orders present, the user is taken to know that they
                // are delayed.
                if (ptEvent > 0 && PtEvtEmpty(std::to_string(ptEvent)))
                    InfoBox("Now writing orders for " + name +
                                "\r\n\r\n(To write orders for current release rather than delayed release,\r\n"
                                "close the next window and select Active Orders from the View Orders pane.)",
                            "Ordering Information", ui::MB_OK | ui::MB_ICONWARNING);
            }
        } else {
            // Going back to current release forgets the last event, so returning to that same
            // delayed event later announces it again.
            uLastConfirm.clear();
        }
    } catch (const std::exception&) {
        // The flag must drop before the call below, because UnlockIfAble returns without doing
        // anything while it is set.
        uKeepLock = false;
        UnlockIfAble();
        return false;
    }
    return true;
}

}  // namespace

bool ReadyForNewOrder(const TOrderDelayEvent& AnEvent) { return ReadyCommon(AnEvent, false); }

bool ReadyForNewOrder1(const TOrderDelayEvent& AnEvent) { return ReadyCommon(AnEvent, true); }

// ---- The launcher

TfrmODBase* CreateOrderDialog(rtl::TComponent* Sender, int FormID, const TOrderDelayEvent& AnEvent, int ODEvtID) {
    // The setters with "OnCreate" hold values for the dialog about to be built. They are filled
    // before MakeOrderDialog and emptied after it, so the next dialog cannot inherit this one's
    // event or form id.
    if (IsDelayType(AnEvent.EventType)) {
        SetOrderEventTypeOnCreate(AnEvent.EventType);
        // the generic dialog takes the order dialog's own event when it has one
        SetOrderEventIDOnCreate(FormID == OD_GENERIC && ODEvtID > 0 ? ODEvtID : AnEvent.EventIFN);
    } else {
        SetOrderEventTypeOnCreate('\0');
        SetOrderEventIDOnCreate(0);
    }
    // Stored before the medication swap below, so the form id asked for stays available during
    // creation even when the combined dialog is the one built.
    SetOrderFormIDOnCreate(FormID);
    if (uNewMedDialog == 0) uNewMedDialog = UseNewMedDialogs() ? 1 : -1;
    if (uNewMedDialog > 0 && (FormID == OD_MEDINPT || FormID == OD_MEDOUTPT || FormID == OD_CLINICMED))
        FormID = OD_MEDS;
    rtl::TComponent* owner = Sender ? Sender : ui::Application;
    TfrmODBase* dialog = MakeOrderDialog(FormID, owner);
    if (dialog) {
        uOrderDialog = dialog;
        // This hook clears uOrderDialog and may release the lock. A caller that installs its own
        // must call this one too, as ActivateOrderDialog does.
        dialog->SetCallOnExit([](TfrmODBase*) { DestroyingOrderDialog(); });
    }
    SetOrderEventTypeOnCreate('\0');
    SetOrderEventIDOnCreate(0);
    SetOrderFormIDOnCreate(0);
    return dialog;
}

std::string RetrieveOrderText(const std::string& AnOrderID) { return TextForOrder(AnOrderID); }

bool ActivateOrderDialog(const std::string& AnID, const TOrderDelayEvent& AnEvent, rtl::TComponent* AnOwner,
                         int ARefNum, bool ANeedVerify) {
    PassDrugTstCall = false;
    ProcessMessages();
    // Two order dialogs are not kept open together. Closing may be refused or finished by a later
    // message, so messages are pumped and the pointer looked at again; if it is still set, the new
    // request is dropped.
    if (uOrderDialog) {
        uOrderDialog->Close();
        ProcessMessages();
        if (uOrderDialog) return false;
    }
    // The first character tells what AnID is: 'X' changes, 'C' copies and 'T' transfers the order
    // whose id follows, while a digit starts a dialog id. "X4521;1" gives kind 'X' and order id
    // "4521;1".
    const char kind = AnID.empty() ? '\0' : AnID[0];
    const std::string orderID = IsCTX(AnID) ? AnID.substr(1) : "";
    std::string errMsg;
    bool drugCheckDue = false;
    if (kind == 'X') {
        ValidateOrderAction(orderID, "XX", errMsg);
        // The check for complex orders runs when the first one passed and the change is for
        // current release. It is skipped for a delayed event.
        if (errMsg.empty() && AnEvent.EventIFN <= 0) ValidateComplexOrderAct(orderID, errMsg);
        if (errMsg.find("COMPLEX-XZU") != std::string::npos)
            errMsg = "You can not take this action on a complex medication.\rYou must enter a new order.";
        if (!errMsg.empty()) {
            InfoBox(RetrieveOrderText(orderID) + "\r\n" + errMsg, "Unable to Change Order", ui::MB_OK);
            return false;
        }
        // Changes and copies leave the drug test until the responses are built. A transfer has its
        // own test before validation, so the flag stays false for it.
        drugCheckDue = true;
    } else if (kind == 'C') {
        ValidateOrderAction(orderID, "RW", errMsg);
        if (!errMsg.empty()) {
            InfoBox(RetrieveOrderText(orderID) + "\r\n" + errMsg, "Unable to Copy Order", ui::MB_OK);
            return false;
        }
        drugCheckDue = true;
    } else if (kind == 'T') {
        if (!TransferPassesDrugTest(orderID)) return false;
        ValidateOrderAction(orderID, "XFR", errMsg);
        if (!errMsg.empty()) {
            InfoBox(RetrieveOrderText(orderID) + "\r\n" + errMsg, "Unable to Transfer Order", ui::MB_OK);
            return false;
        }
    }
    bool isIMOOrder = false;
    errMsg.clear();
    // On failure errMsg may be empty: the user has then cancelled a warning himself, and a second
    // box would tell him nothing new.
    if (!IMOActionValidation(AnID, isIMOOrder, errMsg, AnEvent.EventType)) {
        if (!errMsg.empty())
            InfoBox(errMsg, "Inpatient medication order on outpatient authorization required", ui::MB_OK);
        return false;
    }
    // Clinic handling applies to current release alone. A dialog id is judged by the dialog, a
    // copy or change by the order it starts from; a transfer does not reach either branch.
    bool forIMO = false;
    if (!AnID.empty() && std::isdigit(static_cast<unsigned char>(AnID[0])) && AnEvent.EventIFN <= 0)
        forIMO = IsIMODialog(rtl::StrToIntDef(AnID, 0));
    else if (isIMOOrder && AnEvent.EventIFN <= 0)
        forIMO = true;
    int odEvtID = 0;
    if (!orderID.empty()) {
        const std::string ptEvtID = GetOrderPtEvtID(orderID);
        // Stays 0 unless the source order belongs to a patient event. CreateOrderDialog lets a
        // positive value replace the event id for the generic dialog.
        if (rtl::StrToIntDef(ptEvtID, 0) > 0) odEvtID = rtl::StrToIntDef(Piece(EventInfo(ptEvtID), '^', 2), 0);
    }
    // Orders for a delayed event run modally, so the caller gets the real outcome and not just
    // word that a dialog has opened.
    const bool modal = AnEvent.EventIFN > 0;
    if (frmOrders) frmOrders->FNeedShowModal = modal;

    TOrderDialogResolved resolved;
    resolved.InputID = AnID;
    BuildResponses(resolved, GetKeyVars(), AnEvent, forIMO);
    if (!ResolvedPassesDrugTests(resolved, drugCheckDue, orderID)) return false;
    SteerToClinicForm(resolved, AnEvent, GetKeyVars(), forIMO);
    const std::string clinicConfirm = ClinicConfirmText(resolved);
    ResetDialogProperties(AnID, AnEvent, resolved);
    if (!ClinicOrderMayGoOn(resolved, AnEvent, clinicConfirm)) return false;
    const bool pharmacy = IsPharmacyGroup(resolved.DisplayGroup);
    const bool consult = IsConsultGroup(resolved.DisplayGroup);
    // Automatic acceptance must not override a refusal or a cancel, and pharmacy and consult
    // orders are kept out of it so that they go through their usual steps.
    if (uAutoAc && resolved.QuickLevel != QL_REJECT && resolved.QuickLevel != QL_CANCEL && !pharmacy && !consult)
        resolved.QuickLevel = QL_AUTO;
    CheckSchedules(resolved);
    // Template fields have to be filled in by the user, which a plain verify text does not offer,
    // so the full dialog is opened instead.
    if (resolved.QuickLevel == QL_VERIFY && HasTemplateField(resolved.ShowText)) resolved.QuickLevel = QL_DIALOG;
    CheckDietConflict(resolved, AnEvent);
    if (resolved.QuickLevel == QL_REJECT) InfoBox(resolved.ShowText, "Unable to Order", ui::MB_OK);
    // Pharmacy orders are verified whatever the caller asks. Another order at this level with
    // ANeedVerify false skips the text and goes on to its dialog.
    if (resolved.QuickLevel == QL_VERIFY && (ANeedVerify || pharmacy))
        ShowVerifyText(resolved.QuickLevel, resolved.ShowText, resolved.DisplayGroup == InptDisp);
    // Has to come after the steps above that can settle on QL_AUTO, since this is where the
    // order's own form gives way to the auto-accept one.
    if (resolved.QuickLevel == QL_AUTO) resolved.FormID = OD_AUTOACK;
    if (resolved.QuickLevel == QL_REJECT || resolved.QuickLevel == QL_CANCEL) return false;

    // every level pushed here goes again on every way out that leaves no dialog open to pop it
    const int levelsBefore = KeyVarLevels();
    bool dialogOwnsKeyVars = false;
    rtl::TScopeExit popKeyVars([&] {
        if (!dialogOwnsKeyVars)
            while (KeyVarLevels() > levelsBefore) PopKeyVars(1);
    });
    PushKeyVars(resolved.QOKeyVars);
    if (resolved.FormID <= 0) {
        InfoBox("This selection does not have an associated windows form.", "Missing Form ID", ui::MB_OK);
        return false;
    }
    TOrderDelayEvent event = AnEvent;
    // 'C' is not a delay type, so during such a transfer CreateOrderDialog clears the event type
    // and id instead of passing on the caller's event.
    if (XfInToOutNow) {
        event.EventType = 'C';
        event.Effective = 0;
    }
    SetOrderFormDlgIDOnCreate(AnID);
    TfrmODBase* dialog = CreateOrderDialog(AnOwner, resolved.FormID, event, odEvtID);
    if (!dialog) {
        // a form id this program has no dialog for
        InfoBox("The order dialog for this selection is not available.", "Order Dialog Not Available", ui::MB_OK);
        // With no dialog made, DestroyingOrderDialog will not run for it, so the recall data and
        // the lock are given back here.
        ClearOrderRecall();
        UnlockIfAble();
        return false;
    }
    // the messages pumped below may free this dialog and open the next item of a set, whose dialog
    // can take the freed one's address: whether this dialog is still there is asked of it, not of
    // the address
    auto gone = std::make_shared<bool>(false);
    // Wraps the hook that CreateOrderDialog installed and does not replace it, because that one
    // clears uOrderDialog and releases the lock.
    dialog->SetCallOnExit([gone, onExit = dialog->CallOnExit()](TfrmODBase* D) {
        *gone = true;
        if (onExit) onExit(D);
    });
    auto stillOpen = [&] { return !*gone && uOrderDialog == dialog; };
    if (XfInToOutNow) dialog->SetEvtForPassDischarge('D');
    dialog->SetIsSupply(false);
    if (forIMO && !dialog->IsIMO()) dialog->SetIsIMO(true);
    if (resolved.DialogType == 'Q' && resolved.DisplayGroup > 0 &&
        (resolved.DisplayGroup == MedsDisp || resolved.DisplayGroup == OutptDisp || resolved.DisplayGroup == InptDisp))
        dialog->SetIncludeOIPI(DoesOIPIInSigForQO(rtl::StrToIntDef(resolved.InputID, 0)) == 1);
    // A dialog can decide to close while it is being created. It is dropped before any setup, and
    // the guard pops the key variables.
    if (dialog->Closing()) {
        delete dialog;
        return false;
    }
    // Key variables, event, log time, group and ids go in before SetupDialog, so they are in place
    // when it loads the order.
    dialog->SetKeyVariables(GetKeyVars());
    dialog->Responses()->SetEventDelay(event);
    dialog->Responses()->SetLogTime(uOrderSetTime);
    dialog->SetDisplayGroup(resolved.DisplayGroup);
    dialog->SetDialogIEN(resolved.DialogIEN);
    dialog->SetRefNum(ARefNum);
    switch (resolved.DialogType) {
        case 'C': dialog->SetupDialog(OA_COPY, resolved.ResponseID); break;
        case 'Q':
            // The supply flag is set ahead of SetupDialog so that the dialog already knows it
            // while loading the quick order.
            if (IsXZYSupplyDlg(resolved.DialogIEN, 1)) dialog->SetIsSupply(true);
            dialog->SetupDialog(OA_QUICK, resolved.ResponseID);
            break;
        case 'X': dialog->SetupDialog(OA_CHANGE, resolved.ResponseID); break;
        default: dialog->SetupDialog(OA_NEW, ""); break;
    }
    if (resolved.DialogType == 'X' && !dialog->AbortOrder() && !ChangedOrderPassesPrescriberCheck(dialog, resolved)) {
        // ResponseID carries a leading type letter and a suffix after a dash: "X4521;1-7" gives
        // "4521;1". The empty test keeps substr within range.
        const std::string edited = Piece(resolved.ResponseID.substr(resolved.ResponseID.empty() ? 0 : 1), '-', 1);
        // The order under change is unlocked unless Changes now holds something for it, in which
        // case the lock is still needed.
        if (Changes && !Changes->ExistForOrder(edited)) UnlockOrder(edited);
        dialog->SetAbortOrder(true);
    }
    if (dialog->AbortOrder()) {
        // Close may free the dialog while messages are pumped, so stillOpen is asked before the
        // delete to avoid freeing it twice.
        dialog->Close();
        ProcessMessages();
        if (stillOpen()) delete dialog;
        return false;
    }
    // Negative reference numbers mark a transfer: -1 records AnID as its source, -2 records an
    // empty one. Other values leave the transfer order unset.
    if (ARefNum == -2) dialog->Responses()->SetTransferOrder("");
    else if (ARefNum == -1) dialog->Responses()->SetTransferOrder(AnID);
    if (kind == 'C') {
        dialog->SetDefaultCoPay(orderID);
        // a consult or procedure copy goes at once, unless its diagnosis is no longer active
        if (IsConsultGroup(resolved.DisplayGroup)) {
            // A copy without a diagnosis code is accepted at once too; only a code found inactive
            // brings up the dialog. The form was chosen earlier, so this changes how the dialog is
            // run and not which one it is.
            const std::string code = dialog->Responses()->IValueFor("CODE", 1);
            resolved.QuickLevel = !code.empty() && !IsActiveICDCode(code) ? QL_DIALOG : QL_AUTO;
        }
    }
    bool result = false;
    // The dialog is not shown here: its accept button's handler is called directly after the
    // pre-checks. If they fail, result stays false and the dialog is deleted without having been
    // accepted.
    if (resolved.QuickLevel == QL_AUTO) {
        if (AutoAcceptPreChecks(dialog)) {
            dialog->cmdAcceptClick(dialog);
            result = dialog->AcceptOK();
            if (result) AnnounceAutoAccept(dialog);
            // a dialog that closed has popped its level; the messages below may already have
            // opened the next item of a set, whose level must stay
            if (dialog->Closing()) dialogOwnsKeyVars = true;
        }
        ProcessMessages();
        if (stillOpen()) delete dialog;
    } else if (IsCTX(AnID)) {
        dialog->SetPosition(ui::poScreenCenter);
        dialog->SetFormStyle(ui::fsNormal);
        // Set before the dialog is shown, because it may close and pop its level while ShowModal
        // is still running.
        dialogOwnsKeyVars = true;
        dialog->ShowModal();
        result = dialog->AcceptOK();
        if (stillOpen()) delete dialog;
    } else {
        // Places the dialog 112 units in from the main window's left edge with the bottom edges
        // level. With main at top 100 and height 800, a dialog 300 high gets top 600.
        if (ui::TCustomForm* main = ui::Application ? ui::Application->MainForm() : nullptr) {
            dialog->SetPosition(ui::poDesigned);
            dialog->SetLeft(main->Left() + PlacementFromLeft);
            dialog->SetTop(main->Top() + main->Height() - dialog->Height());
        }
        SetFormPosition(dialog);
        dialog->SetFormStyle(ui::fsStayOnTop);
        dialogOwnsKeyVars = true;
        if (modal) {
            dialog->ShowModal();
            result = dialog->AcceptOK();
            // an accepted dialog goes as a shown one does, telling its owner (an order set waits
            // for that word to go on with its next item); a plain delete would skip it
            if (stillOpen()) {
                if (result)
                    ui::FreeComponent(dialog);
                else
                    delete dialog;
            }
        } else {
            // For a dialog left open, true means that it was shown. Whether the order is accepted
            // is settled later, after this function has returned.
            dialog->Show();
            result = true;
        }
    }
    NSSchedule = false;
    // A change has by now been auto-accepted or run modally, so its outcome is known. If Changes
    // holds nothing for the order, it was left as it stood and its lock can go.
    if (kind == 'X') {
        const std::string edited = Piece(resolved.ResponseID.substr(resolved.ResponseID.empty() ? 0 : 1), '-', 1);
        if (Changes && !Changes->ExistForOrder(edited)) UnlockOrder(edited);
    }
    return result;
}

// ---- Closing

bool ActiveOrdering() { return uOrderDialog != nullptr || OrderMenuWindowsActive(); }

// Closes the order set window, allergy entry, order dialog and menus in that order and stops at
// the first one that refuses. Windows closed before the refusal stay closed.
bool CloseOrdering() {
    if (!CloseOrderSetWindow()) return false;
    if (OrderAllergyEntry.CloseAllergyEntry && !OrderAllergyEntry.CloseAllergyEntry()) return false;
    if (uOrderDialog) {
        TfrmODBase* dialog = uOrderDialog;
        dialog->Close();
        ProcessMessages();
        // A modal dialog still up does not count as a refusal, since it leaves through its own
        // ShowModal loop. Comparing with the saved pointer also lets a different dialog, opened
        // while messages were pumped, pass.
        if (uOrderDialog == dialog && !dialog->Modal()) return false;
    }
    return CloseOrderMenuWindows();
}

void DestroyingOrderDialog() {
    // Cleared first, because ActiveOrdering looks at this pointer and would otherwise report
    // ordering as still active. With a menu still open, the recall data and the lock are kept for
    // the next dialog.
    uOrderDialog = nullptr;
    if (!ActiveOrdering()) {
        ClearOrderRecall();
        UnlockIfAble();
    }
}

void PopLastMenu() { PopLastOrderMenu(); }

// Makes the next delayed event count as new, so its notice can appear again even if it is the same
// event as before.
void SetConfirmEventDelay() { uLastConfirm.clear(); }

// The open dialog answers first if it belongs to AnOwner; otherwise the question goes to the order
// menus.
int RefNumFor(rtl::TComponent* AnOwner) {
    if (uOrderDialog && uOrderDialog->Owner() == AnOwner) return uOrderDialog->RefNum();
    return OrderMenuRefNumFor(AnOwner);
}

void SetFontSize(int FontSize) {
    if (uOrderDialog) uOrderDialog->SetFontSize(FontSize);
    ResizeOrderMenuFont();
}

// Each test shows its own reason and stops. The dialog must exist before it can be asked about
// quick orders, and embedded objects rule out saving because they could carry one patient's data
// into later orders.
void QuickOrderSave() {
    if (!uOrderDialog) {
        InfoBox("An ordering dialog must be active to use this action.", "Save as Quick Order", ui::MB_OK);
        return;
    }
    if (!uOrderDialog->AllowQuickOrder()) {
        InfoBox("This ordering dialog does not support quick orders.", "Save/Edit Quick Orders", ui::MB_OK);
        return;
    }
    if (uOrderDialog->Responses()->OrderContainsObjects()) {
        InfoBox("This order contains DNX objects, which may result in patient-specific\r\n"
                "information being included in the order.  For this reason, it may not\r\n"
                "be saved as a personal quick order for later reuse.",
                "Save/Edit Quick Orders", ui::MB_OK | ui::MB_ICONSTOP);
        return;
    }
    SaveAsQuickOrder(*uOrderDialog->Responses());
}

void QuickOrderListEdit() {
    if (!uOrderDialog) {
        InfoBox("An ordering dialog must be active to use this action.", "Edit Common List", ui::MB_OK);
        return;
    }
    if (!uOrderDialog->AllowQuickOrder()) {
        InfoBox("This ordering dialog does not support quick orders.", "Save/Edit Quick Orders", ui::MB_OK);
        return;
    }
    // The list edited is that of the display group in the dialog's responses.
    EditCommonList(uOrderDialog->Responses()->DisplayGroup());
}

// ---- Clinic medication orders

double IMOTimeFrame() {
    const rtl::TDateTime now = WQDateTimeToDateTime(WQNow());
    // The fraction is 23/24 of a day, so the limit lies 23 hours back: at 15:00 it is 16:00 on the
    // day before. The subtraction is done on the converted date-time, where one unit is a day.
    return DateTimeToWQDateTime(now - 0.9583333333333333);
}

namespace {
bool ValidIMOLocation() {
    return Encounter && Patient && IsValidIMOLoc(Encounter->Location(), Patient->DFN());
}
}  // namespace

// Tells whether a dialog would write clinic medication orders: an inpatient medication or IV
// dialog or quick order, for a patient who is not an inpatient, at a valid location and an
// encounter within the last 23 hours or later.
bool IsIMODialog(int DlgID) {
    // The zero test matters because the dialog ids are 0 until loaded, and an id of 0 would then
    // match them.
    const bool medDialog = (DlgID != 0 && (DlgID == MedsInDlgIen || DlgID == MedsIVDlgIen)) || IsInptQO(DlgID) ||
                           IsIVQO(DlgID);
    if (!medDialog || !Patient || Patient->Inpatient()) return false;
    // ValidIMOLocation also tests Encounter for null, so it has to stand to the left of the date
    // test.
    return ValidIMOLocation() && Encounter->DateTime() > IMOTimeFrame();
}

bool AllowActionOnIMO(char AnEvtTyp) {
    if (!Patient || !Encounter) return false;
    // An inpatient is measured against the start of today, others against the 23-hour limit. For
    // an inpatient the event type makes no difference.
    if (Patient->Inpatient()) return ValidIMOLocation() && Encounter->DateTime() > WQToday();
    if (ValidIMOLocation() && Encounter->DateTime() > IMOTimeFrame()) return true;
    // For admission and transfer events ('A' and 'T') the action is allowed even though the
    // location or time does not fit.
    return AnEvtTyp == 'A' || AnEvtTyp == 'T';
}

// Decides whether a copy, change or renewal of a clinic order may go on, and reports through
// IsIMOOD whether it is one. False with an empty ErrMsg means the user cancelled; false with text
// means it is not allowed. Both give back the order's lock.
bool IMOActionValidation(const std::string& AnId, bool& IsIMOOD, std::string& ErrMsg, char AnEventType) {
    bool result = true;
    IsIMOOD = false;
    const bool inpatient = Patient && Patient->Inpatient();
    // Warns inpatients alone; for others it agrees without a box. Cancel releases the order,
    // because the caller stops there.
    auto warned = [&](const std::string& Text, const std::string& OrderID) {
        if (!inpatient) return true;
        if (InfoBox(Text, "Warning", ui::MB_OKCANCEL | ui::MB_ICONWARNING) == ui::IDCANCEL) {
            UnlockOrder(OrderID);
            return false;
        }
        return true;
    };
    if (!AnId.empty() && (AnId[0] == 'C' || AnId[0] == 'X')) {
        const std::string id = AnId.substr(1);
        const std::string verb = AnId[0] == 'X' ? "changing" : "copying";
        IsIMOOD = IsIMOOrder(id);
        if (!IsIMOOD) return true;
        if (AllowActionOnIMO(AnEventType))
            return warned("You are " + verb +
                              " Clinic Orders. The New orders will be saved as Clinic Orders and MAY NOT be available "
                              "in ZUKT\r\r\n" + ErrMsg,
                          id);
        ErrMsg = RetrieveOrderText(id) + "\r\r\nYou cannot " + (AnId[0] == 'X' ? "change" : "copy") +
                 " the clinical medication order.";
        UnlockOrder(id);
        return false;
    }
    // Renewals arrive in another form, the word and the order id joined by a caret: "RENEW^4521;1"
    // gives "4521;1".
    if (Piece(AnId, '^', 1) == "RENEW") {
        const std::string id = Piece(AnId, '^', 2);
        IsIMOOD = IsIMOOrder(id);
        if (!IsIMOOD) return result;
        if (!AllowActionOnIMO(AnEventType)) {
            ErrMsg = RetrieveOrderText(id) + "\r\r\nYou cannot renew the clinical medication order.";
            UnlockOrder(id);
            return false;
        }
        return warned("You are renewing Clinic Orders. The New orders will be saved as Clinic Orders and MAY NOT be "
                      "available in ZUKT",
                      id);
    }
    return result;
}

bool IsMOBVersionOK(const std::string& Version) {
    if (Pieces(Version, '.', 1, 3) != "2.0.0") return false;
    const std::string fourth = Piece(Version, '.', 4);
    return fourth == "*" || rtl::StrToIntDef(fourth, 0) >= 13;
}

// ---- Controlled-substance prescriber checks

std::string DEAMessage(const std::string& Answer, TDEAPlace Place, const std::string& OrderText) {
    const int code = rtl::StrToIntDef(Piece(Answer, '^', 1), 0);
    // Empty text is the sign for "passed" that PassesPrescriberCheck relies on. Codes outside 1 to
    // 6 produce it, and so does an answer that is not a number, since it is read as 0.
    if (code < 1 || code > 6) return "";
    const std::string detail = Piece(Answer, '^', 2);
    if (Place == TDEAPlace::AutoAccept) {
        const std::string head = "Order for controlled substance could not be completed.\r\n";
        switch (code) {
            case 1:
                return head + "Provider does not have a current, valid DEA# on record\r\nand is ineligible to sign the order.";
            case 2:
                return head + "Provider is not authorized to prescribe medications\r\nin Federal Schedule " + detail + ".";
            case 3:
                return head +
                       "Provider does not have a valid Detoxification/Maintenance ID\r\nnumber on record and is ineligible "
                       "to sign the order.";
            case 4:
                return head + "Provider's DEA# expired on " + detail +
                       " and no QZ# is\r\nassigned. Provider is ineligible to sign the order.";
            case 5:
                return head + "Provider's Detoxification/Maintenance ID number\r\nexpired due to an expired DEA# on " +
                       detail + ".\r\nProvider is ineligible to sign the order.";
            default:
                return head +
                       "Electronic prescription of medications in Federal Schedule 1 is prohibited.\r\n\r\n"
                       "Valid Schedule 1 investigational medications require paper prescription.";
        }
    }
    // The automatic path has returned by now. The others name the order in the message, and a
    // changed order gets its text on lines of its own.
    const std::string before = Place == TDEAPlace::ChangeOrder
                                   ? "Order for controlled substance,\r\n\r" + OrderText + "\r"
                                   : "Order for controlled substance " + OrderText;
    switch (code) {
        case 1:
            return before +
                   "\r\ncould not be completed. Provider does not have a\r\ncurrent, valid DEA# on record and is "
                   "ineligible\r\nto sign the order.";
        case 2:
            return before + "\r\ncould not be completed. Provider is not authorized\r\nto prescribe medications in "
                            "Federal Schedule " +
                   detail + ".";
        case 3:
            return before +
                   "\r\ncould not be completed. Provider does not have a\r\nvalid Detoxification/Maintenance ID "
                   "number on\r\nrecord and is ineligible to sign the order.";
        case 4:
            return before + "\r\ncould not be completed. Provider's DEA# expired on " + detail +
                   "\r\nand no QZ# is assigned. Provider is ineligible to sign the order.";
        case 5:
            return before + "\r\ncould not be completed. Provider's Detoxification/Maintenance\r\nID number expired "
                            "due to an expired DEA# on " +
                   detail + ".\r\nProvider is ineligible to sign the order.";
        default:
            if (Place == TDEAPlace::OrderSetItem)
                return before +
                       " could not be completed.\r\nElectronic prescription of medications in Federal Schedule 1 is "
                       "prohibited.\r\n\r\nValid Schedule 1 investigational medications require paper prescription.";
            return before +
                   "\r\ncould not be completed. Electronic prescription of medications in\r\nFederal Schedule 1 is "
                   "prohibited.\r\n\r\nValid Schedule 1 investigational medications require paper prescription.";
    }
}

// Runs Check again after each change of provider until it passes or the user gives up. Check must
// read the current provider on every call, or a retry would repeat the same answer.
bool PassesPrescriberCheck(const std::function<std::string()>& Check, TDEAPlace Place, const std::string& OrderText) {
    const std::string retry = Place == TDEAPlace::OrderSetItem
                                  ? "\r\n\r\nClick RETRY to select another provider.\r\nClick CANCEL to cancel the "
                                    "current order process."
                                  : "\r\n\r\nClick RETRY to select another provider.\r\nClick CANCEL to cancel the "
                                    "current order.";
    for (;;) {
        const std::string answer = Check();
        const std::string message = DEAMessage(answer, Place, OrderText);
        if (message.empty()) return true;
        // Code 6 concerns the drug's schedule and not the provider, so choosing another provider
        // could not help and no retry is offered.
        if (Piece(answer, '^', 1) == "6") {
            InfoBox(message, "Order not completed", ui::MB_OK);
            return false;
        }
        const ui::Word flags = ui::MB_RETRYCANCEL | (Place == TDEAPlace::OrderSetItem ? ui::MB_ICONSTOP : 0);
        if (InfoBox(message + retry, "Order not completed", flags) != ui::IDRETRY) return false;
        // Set before the provider selection opens, so it is already in effect there. Without a
        // chart frame nothing is selected and the loop simply checks again.
        DEAContext = true;
        if (IChartFrame* frame = ChartFrame()) frame->UpdateProviderLocation();
    }
}

}  // namespace zelt
