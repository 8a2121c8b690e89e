// The order-entry controller: the one gate through which new, changed, copied and transferred
// orders and quick orders are opened, with the patient's ordering lock; and the printing that
// signing and release hand orders to.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "orders/rOrders.h"
#include "platform/rtl/Strings.h"

namespace zelt {

class TfrmODBase;

// ---- Unit state

extern TfrmODBase* uOrderDialog;
extern bool uPatientLocked;
extern bool uKeepLock;
extern std::string uLastConfirm;
extern double uOrderSetTime;
extern int uNewMedDialog;
extern bool uAutoAc;
extern bool NSSchedule;
extern bool PassDrugTstCall;

// Display groups and medication dialogs the controller tells orders apart by.
extern int InptDisp, OutptDisp, MedsDisp, IVDisp, ClinDisp, ClinIVDisp, NurDisp, CsltDisp, ProcDisp, ImgDisp,
    DietDisp, NonQZDisp;
extern int ClinMedsDlgIen, ClinIVDlgIen, MedsInDlgIen, MedsOutDlgIen, MedsYQZDlgIen, MedsIVDlgIen;
extern int MedsInDlgFormId, MedsOutDlgFormId, MedsYQZDlgFormID, MedsIVDlgFormID, ClinIVDlgFormID;

// Asks the host for the display groups and medication dialogs; the main window calls it once.
void InitialOrderVariables();
// Back to the state of a program just started (tests and the next session).
void ResetOrderVariables();

// ---- Readiness and locks

bool AuthorizedUser();
bool AuthorizedToVerify();
bool EncounterPresent(std::string ErrorMsg = "");
bool EncounterPresentEDO();
bool LockedForOrdering();
void UnlockIfAble();
bool OrderCanBeLocked(const std::string& OrderID);
bool OrderIsLocked(const std::string& AnOrderID, const std::string& AnAction);
// May ordering start now for the patient in that event: locks the patient and closes open ordering.
bool ReadyForNewOrder(const TOrderDelayEvent& AnEvent);
// The variant for an event's default dialog: no encounter check and no message for a delayed event.
bool ReadyForNewOrder1(const TOrderDelayEvent& AnEvent);

// ---- Opening and closing order windows

TfrmODBase* CreateOrderDialog(rtl::TComponent* Sender, int FormID, const TOrderDelayEvent& AnEvent, int ODEvtID = 0);
bool ActivateOrderDialog(const std::string& AnID, const TOrderDelayEvent& AnEvent, rtl::TComponent* AnOwner,
                         int ARefNum, bool ANeedVerify = true);
bool ActiveOrdering();
bool CloseOrdering();
void DestroyingOrderDialog();
void PopLastMenu();
void SetConfirmEventDelay();
// The reference number of the open order window owned by AnOwner; -1 when none is.
int RefNumFor(rtl::TComponent* AnOwner);
void SetFontSize(int FontSize);
void QuickOrderSave();
void QuickOrderListEdit();
// The order's text, for the refusals of a change, copy or transfer.
std::string RetrieveOrderText(const std::string& AnOrderID);
// A pharmacy or a consult order, by display group.
bool IsPharmacyGroup(int DGroup);
bool IsConsultGroup(int DGroup);

// ---- Quick-order resolution and verification

struct TOrderDialogResolved {
    std::string InputID;
    int QuickLevel = 0;
    std::string ResponseID;
    int DialogIEN = 0;
    char DialogType = '\0';
    int FormID = 0;
    int DisplayGroup = 0;
    std::string ShowText;
    std::string QOKeyVars;
};

void BuildResponses(TOrderDialogResolved& ResolvedDialog, const std::string& KeyVars,
                    const TOrderDelayEvent& AnEvent, bool ForIMO);
void ResetDialogProperties(const std::string& AnID, const TOrderDelayEvent& AnEvent,
                           TOrderDialogResolved& ResolvedDialog);
// Removes the lines labelled supply, quantity, refill, pick up or priority (the text before ":").
std::string WithoutSupplyLines(const std::string& Text);
// The verification window: the user's choice sets QuickLevel to 1 (accept), 0 (edit) or 9.
void ShowVerifyText(int& QuickLevel, std::string& VerifyText, bool InptDispGrp);

// ---- Clinic medication orders

// The server's now less 23 hours: an outpatient's encounter after it counts for clinic orders.
double IMOTimeFrame();
bool IsIMODialog(int DlgID);
bool AllowActionOnIMO(char AnEvtTyp);
// False refuses (ErrMsg, when not empty, says why); IsIMOOD tells whether the order is a clinic one.
bool IMOActionValidation(const std::string& AnId, bool& IsIMOOD, std::string& ErrMsg, char AnEventType);
// The one-step administration library's version is good: 2.0.0 and a fourth piece "*" or 13 and up.
bool IsMOBVersionOK(const std::string& Version);

// ---- Controlled-substance prescriber checks

// Where the check is made; each place words its refusals its own way.
enum class TDEAPlace { ChangeOrder, OrderSetItem, AutoAccept };
// The refusal for the host's answer (code 1 to 6 in piece 1, a schedule or date in piece 2),
// without the retry text; '' when the answer passes.
std::string DEAMessage(const std::string& Answer, TDEAPlace Place, const std::string& OrderText = "");
// Runs Check until it passes (true) or the user cancels (false): codes 1 to 5 offer Retry, which
// lets the user choose another provider first; code 6 only tells.
bool PassesPrescriberCheck(const std::function<std::string()>& Check, TDEAPlace Place,
                           const std::string& OrderText = "");

// ---- Later actions and list walking (uOrderActions.cpp)

// When the order had actions since it was listed, shows them in a report box and returns true.
bool IsInvalidActionWarning(const std::string& AnOrderText, const std::string& AnOrderID);
// The direction a list is walked in with the arrow keys.
struct TNextMoveRec {
    int NextStep = 1;
    int LastIndex = 0;
};
void NextMove(TNextMoveRec& NMRec, int LastIndex, int NewIndex);

// ---- Printing at signature and release

// Prints the sent orders (order ID in piece 1) of the nature at PrintLoc, or, when none is given,
// where the patient now is, the encounter's location, the orders' common location or one the user
// looks up; the print dialog decides the copies, and the host's service copies print in any case.
void PrintOrdersOnSignRelease(rtl::TStrings* OrderList, char Nature, int PrintLoc = 0,
                              const std::string& PrintName = "");
// The orders of the clinic list print at the encounter's location, then those of the ward list at
// the ward.
void PrintOrdersOnSignReleaseMult(const rtl::TStrings* OrderList, const rtl::TStrings* ClinicLst,
                                  const rtl::TStrings* WardLst, char Nature, int EncLoc, int WardLoc,
                                  const std::string& EncLocName, const std::string& WardLocName);

}  // namespace zelt
