// Server calls of orders: the patient's unsigned orders, an order's text and its edit lock; order
// checks, the printing of orders and the location orders belong to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"

namespace zelt {

// ---- Release events

// The parent release event of a child event; shared by the copies of the record that names it.
class TParentEvent {
public:
    int ParentIFN = 0;
    std::string ParentName;
    char ParentType = '\0';
    std::string ParentDlg = "0";
    // Reads the event's information line from the host; EventID must be a number.
    void Assign(const std::string& EventID);
};

// The release event an order, a view, a dialog or a copy waits for; "C" is no delay.
struct TOrderDelayEvent {
    char EventType = '\0';
    std::shared_ptr<TParentEvent> TheParent = std::make_shared<TParentEvent>();
    int EventIFN = 0;
    std::string EventName;
    int PtEventIFN = 0;
    int Specialty = 0;
    double Effective = 0;
    bool IsNewEvent = false;
};

// The release event's information line: type ^ ^ name ^ display name ^ default dialog.
std::string EventInfo1(const std::string& EventID);

// ---- Orders and views

// One order as the host lists it. Its ID is "internal number;action number".
class TOrder : public rtl::TObject {
public:
    std::string ICD9Code;
    std::string ID;
    int DGroup = 0;
    double OrderTime = 0;
    std::string StartTime;
    std::string StopTime;
    int Status = 0;
    int Signature = 0;      // 2 not yet signed, 3 none required
    std::string VerNurse;
    std::string VerClerk;
    std::string ChartRev;
    std::int64_t Provider = 0;
    std::string ProviderName;
    std::string ProviderDEA;
    std::string ProviderQz;
    std::string DigSigReq;
    std::string XMLText;
    std::string Text;       // lines joined by CR LF
    int DGroupSeq = 0;
    std::string DGroupName;
    bool Flagged = false;
    bool Retrieved = false; // the full fields have been read
    std::string EditOf;
    std::string ActionOn;   // the acted-on order's ID, "=" and a two-letter mark
    std::string EventPtr;
    std::string EventName;
    std::string OrderLocIEN;
    std::string OrderLocName;
    std::string ParentID;
    rtl::TObject* LinkObject = nullptr;  // not owned
    int EnteredInError = 0;
    bool DCOriginalOrder = false;
    bool IsOrderPendDC = false;
    bool IsDelayOrder = false;
    bool IsControlledSubstance = false;
    bool IsDetox = false;

    // Empties the fields the host's full read fills; the event fields of the abbreviated list
    // and the flags outside the header stay.
    void Clear();
    // Copies every field (LinkObject as a reference), so an order acted on keeps no old flags.
    void Assign(const TOrder& Source);
};

// A list of orders that owns them.
using TOrderList = std::vector<std::unique_ptr<TOrder>>;
// Orders another list owns.
using TOrderRefs = std::vector<TOrder*>;

// Which orders a list shows and how they are sorted.
class TOrderView : public rtl::TObject {
public:
    bool Changed = false;
    int DGroup = 0;
    int Filter = 0;
    bool InvChrono = false;
    bool ByService = false;
    double TimeFrom = 0;
    double TimeThru = 0;
    double CtxtTime = 0;
    int TextView = 0;
    std::string ViewName;
    TOrderDelayEvent EventDelay;

    // The event's parent, patient event and new-event flag are not copied.
    void Assign(const TOrderView& Source);
};

inline constexpr int STS_FLAGGED = 4;
inline constexpr int STS_UNRELEASED = 11;
inline constexpr int FLTR_EXPIRING = 5;
inline constexpr int FLTR_ALERT = 12;
inline constexpr int FLTR_RECENTLY_EXPIRED = 27;

std::string NameOfStatus(int Status);

// The display-group map, read once per run.
int SeqOfDGroup(int IEN);
std::string TopNameOfDGroup(int IEN);
std::string NameOfDGroup(int IEN);
// Forgets the map and the "ALL" group (tests: another host).
void ResetDGroupMap();
int DGroupAll();
int DGroupIEN(const std::string& AName);
void ListDGroupAll(rtl::TStrings* Dest);
void ListOrderFiltersAll(rtl::TStrings* Dest);

void ClearOrders(TOrderList& AList);

// The view's order shells; APtEvtID names the patient event whose delayed orders are wanted.
void LoadOrdersAbbr(TOrderList& Dest, TOrderView& AView, const std::string& APtEvtID);
// The orders of an alert's follow-up.
void LoadOrdersAbbr(TOrderList& Dest, TOrderView& AView, const std::string& APtEvtID,
                    const std::string& AlertID);
// The orders a patient event released (DestRL) and discontinued (DestDC); the lists are not
// emptied first.
void LoadOrdersAbbr(TOrderList& DestDC, TOrderList& DestRL, TOrderView& AView, const std::string& APtEvtID);
// The full fields of the orders, in one call; the n-th block fills the n-th order.
void RetrieveOrderFields(const TOrderRefs& OrderList, int ATextView, double ACtxtTime);
// The full fields of up to 101 unread orders of the list, from AnOrder's place on, in one call.
void RetrieveUnreadFrom(const TOrderList& List, const TOrder* AnOrder, int ATextView, double ACtxtTime);
// A new order read from the host; the caller owns it.
std::unique_ptr<TOrder> GetOrderByIFN(const std::string& ID);
// Fills the order from one block: header line, text lines and XML.
void SetOrderFields(TOrder& AnOrder, const std::string& x, const std::string& y, const std::string& z);
// Reads the blocks of the last reply into the order (the last one wins).
void SetOrderFromResults(TOrder& AnOrder);
void LoadOrderViewDefault(TOrderView& AView);
void SaveOrderViewDefault(const TOrderView& AView);
// The WQ date-time from which orders count as recently expired.
double ExpiredOrdersStartDT();
void SortOrders(TOrderList& AList, bool ByGroup, bool InvChron);

// ---- Locks and validation

// True when the patient's orders are locked for this user; else ErrMsg says why.
bool LockPatient(std::string& ErrMsg);
void UnlockPatient();
bool LockOrder(const std::string& OrderID, std::string& ErrMsg);
// An empty ErrMsg allows the action; a controlled-substance refusal (1-5) is worded for the user.
void ValidateOrderAction(const std::string& ID, const std::string& Action, std::string& ErrMsg);
void ValidateOrderActionNature(const std::string& ID, const std::string& Action, const std::string& Nature,
                               std::string& ErrMsg);
// The refusal text for a signing provider's controlled-substance answer (piece 1 from 1 to 5);
// other answers unchanged.
std::string DEARefusalText(const std::string& Answer);
// The actions that happened to the order since it was listed, into ErrList when there are any.
void IsLatestAction(const std::string& ID, rtl::TStrings* ErrList);
bool IsComplexOrder(const std::string& AnOrderID);
bool IsRenewableComplexOrder(const std::string& AnParentID);
void ValidateComplexOrderAct(const std::string& AnOrderID, std::string& ErrMsg);
void GetChildrenOfComplexOrder(const std::string& AnParentID, const std::string& CurrAct, rtl::TStrings* ChildList);

// ---- Order-entry calls

int FormIDForDialog(int IEN);
int DlgIENForName(const std::string& DlgName);
std::string OrderDisabledMessage(int DlgIEN);
int DialogForOrder(const std::string& ID);
std::string GetDlgData(const std::string& ADlgID);
int DoesOIPIInSigForQO(int AnQOID);
std::string FillerIDForDialog(int IEN);
bool UseNewMedDialogs();
std::string LocationType(int Location);
bool IsValidIMOLoc(int LocID, const std::string& PatientID);
bool IsIMOOrder(const std::string& OrderID);
bool IsInptQO(int DlgID);
bool IsIVQO(int DlgID);
bool IsClinicLoc(int ALoc);
bool IsValidSchedule(const std::string& AnOrderID);
std::string IsValidQOSch(const std::string& QOID);
void LoadWriteOrders(rtl::TStrings* Dest);

// ---- Event-delayed orders and actions the orders page uses

// The sheets: the current view ("C;...") and one line per delayed event of the patient.
void LoadOrderSheetsED(rtl::TStrings* Dest);
// A patient event: type ^ event IEN ^ name ...
std::string EventInfo(const std::string& APtEvtID);
// The reason the host requires for a discontinue.
int GetREQReason();
// Discontinues the order on the host and refreshes it from the reply.
void DCOrder(TOrder& AnOrder, int AReason, bool NewOrder, int& DCType);
// The flag reason, one line each.
void LoadFlagReason(rtl::TStrings* Dest, const std::string& ID);

// The current patient's unsigned orders that HaveList does not hold yet, one line each:
// order ID ^ entering user ^ display group ^ discontinue ("1") ^ event-delayed ("1") ^ controlled
// substance ("1").
void LoadUnsignedOrders(rtl::TStrings* IDList, const rtl::TStrings* HaveList);
// All lines of the order's text, separated by CR LF.
std::string TextForOrder(const std::string& ID);
void UnlockOrder(const std::string& OrderID);
// Unlocks the order and empties the main window's order-lock panel (status panel 5).
void UnlockOrderIfAble(const std::string& OrderID);

// ---- Smart-card signing of controlled substances ----
// Smart-card signing of controlled-substance orders is in use at the site ("QBWOR PKISITE").
bool GetPKISite();
// The signed-on user signs controlled-substance orders with a smart card ("QBWOR PKIUSE").
bool GetPKIUse();
// The drug schedule of the order's drug.
std::string GetDrugSchedule(const std::string& anOrderID);
// Stores an order's signature ("QBWOR1 SIG"). ErrorText becomes "1" when the host did not store
// it, after the user was told.
void StoreDigitalSig(const std::string& AID, const std::string& AHash, std::int64_t AProvider,
                     const std::string& ASig, const std::string& ACrlUrl, const std::string& DFN,
                     std::string& AError);
// ---- end of smart-card signing ----

// ---- Signing and sending the session's orders (rOrderSend.cpp) ----
// Sends the lines ID^signature^release^nature with the enciphered code ("" for none) and puts the
// host's reply in their place: ID^letters^^error, of which E, R and S are read. A line that only
// says the order needs a signature comes back as its bare ID.
void SendOrders(rtl::TStrings* OrderList, const std::string& ESCode);
// Releases the bare order IDs of event-delayed orders; the reply replaces the list as above.
void SendReleaseOrders(rtl::TStrings* OrderList);
bool AnyOrdersRequireSignature(const rtl::TStrings* OrderList);
bool OrderRequiresSignature(const std::string& ID);
// The patient's current treating specialty: name^IEN^"1" when transfers do not apply.
std::string GetCurrentSpec();

// ---- Order queries: one question about an order or one piece of its text
// The functions that give lines hand back the call layer's own result list, good only until the
// next server call: copy it first.

const rtl::TStringList& DetailOrder(const std::string& ID);
const rtl::TStringList& ResultOrder(const std::string& ID);
const rtl::TStringList& ResultOrderHistory(const std::string& ID);
// The order's status number; 0 when the host's answer is no number.
int GetOrderStatus(const std::string& ID);
// 1 an inpatient (unit dose) medication order, 2 an outpatient one; an answer that is no number
// raises the conversion error.
int CheckOrderGroup(const std::string& ID);
// The quick order belongs to a medication group; an answer that is no number raises.
bool CheckQOGroup(const std::string& AQOId);
void ClearOrderRecall();
int GetOrderableIen(const std::string& ID);
// The namespace of the package that fills the order ("XZY" outpatient pharmacy ...).
std::string GetPackageByOrderID(const std::string& ID);
bool IsXZYSupplyDlg(int DlgID, int QODlg);
// Every listed "ID^status" still has that status on the host.
bool DoesOrderStatusMatch(const rtl::TStrings* OrderArray);
bool OrderIsReleased(const std::string& ID);
std::string GetConsultOrderNumber(const std::string& ConsultIEN);
bool IsPendingHold(const std::string& OrderID);
// Selects the patient again, so that the inpatient state is current, and for an inpatient whose
// order the host says is an inpatient one for outpatients moves it to its display group.
void UpdateOrderDGIfNeeded(const std::string& AnID);
// The display groups ("^" between) whose changed lab orders the electronic-ordering check sees.
std::string GetDispGroupForLES();
// The reasons the changed lab order is rejected; RejectedReason is left alone when there are none.
void LESValidationForChangedLabOrder(rtl::TStrings* RejectedReason, const std::string& AnOrderInfo);

// ---- Order checks, printing of orders and the location orders belong to

// Asks the host once per run ("QBWDXC ON"); true when its answer begins with "E".
bool OrderChecksEnabled();
// Forgets the kept answer (tests).
void ResetOrderChecksEnabled();
// The display-time checks for the filler, each line followed by CR LF.
std::string OrderChecksOnDisplay(const std::string& FillerID);
// Accept-time checks of one order into ListOfChecks. Without orderable items only the first four
// parameters go.
void OrderChecksOnAccept(rtl::TStrings* ListOfChecks, const std::string& FillerID, const std::string& StartDtTm,
                         const rtl::TStrings* OIList, const std::string& DupORIFN, const std::string& Renewal);
// The checks of all the orders (order ID in piece 1 of each line) into ListOfChecks.
void OrderChecksForSession(rtl::TStrings* ListOfChecks, const rtl::TStrings* OrderList);
// Saves the accepted check lines with the override reason; lines longer than 255 characters go
// in pieces of 255.
void SaveOrderChecksForSession(const std::string& AReason, const rtl::TStrings* ListOfChecks);
// True when the host deleted the order.
bool DeleteCheckedOrder(const std::string& OrderID);
std::string DataForOrderCheck(const std::string& OrderID);
bool IsMonograph();
void GetMonographList(rtl::TStrings* ListOfMonographs);
void GetMonograph(rtl::TStrings* Monograph, int X);
void DeleteMonograph();
void GetXtraTxt(rtl::TStrings* OCText, const std::string& x, const std::string& y);
// The location IEN the orders (order ID in piece 1) share; 0 when none.
int CommonLocationForOrders(const rtl::TStrings* OrderList);

// How the host prints orders at a location: a prompt character per kind of copy and its device
// (IEN "^" name).
struct TPrintParams {
    char PromptForChartCopy = '\0';
    std::string ChartCopyDevice;
    char PromptForLabels = '\0';
    std::string LabelDevice;
    char PromptForRequisitions = '\0';
    std::string RequisitionDevice;
    char PromptForWorkCopy = '\0';
    std::string WorkCopyDevice;
    bool AnyPrompts = false;
};

// Fills Dest from "QBWD2 DEVINFO" (with a nature; the order lines then become the host's lines)
// or "QBWD2 MANUAL" (Nature '\0'); ALocation 0 or less means the encounter's.
void OrderPrintDeviceInfo(rtl::TStrings* OrderList, TPrintParams& Dest, char Nature, int ALocation);
// ALocation 0 or less means the encounter's.
void PrintOrdersOnReview(const rtl::TStrings* OrderList, const std::string& DeviceInfo, int PrintLoc);
void PrintServiceCopies(const rtl::TStrings* OrderList, int PrintLoc);
// Always at the encounter's location.
void ExecutePrintOrders(const rtl::TStrings* SelectedList, const std::string& DeviceInfo);

// Lets the session's change list unlock, load and word orders (at start-up).
void RegisterOrderChangeOwner();

}  // namespace zelt
