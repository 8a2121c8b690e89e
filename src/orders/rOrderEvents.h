// Server calls of event-delayed orders: release events (their lists, defaults, dialogs and
// specialties), the patient's events (finding, making, emptying, deleting, ending them, their
// parents and history) and the few questions about an order that the event dialogs ask.
#pragma once

#include <string>

namespace rtl {
class TStrings;
}

namespace zelt {

// True when the patient event has occurred ("QBEVNTX1 COMP" answers more than 0).
bool IsCompletedPtEvt(int APtEvtID);
// The release event's default dialog.
std::string GetEventDefaultDlg(int AEvtID);
// The patient's event of the release event; 0 when none.
int EventExist(const std::string& APtDFN, int AEvt);
// Makes the patient's event when it does not exist, and ties the order to it when one is given.
void SaveEvtForOrder(const std::string& APtDFN, int AEvt, const std::string& AnOrderID);
// True when the release event of that type is a pass (the reply is exactly "1").
bool IsPassEvt1(int AnEvtID, char AnEvtType);
// True when no order is tied to the patient event yet ("QBEVNTX1 EMPTY" answers "1").
bool PtEvtEmpty(const std::string& APtEvtID);
// The release event's own write-orders list at the encounter's location; an empty reply leaves
// Dest as it was.
void LoadWriteOrdersED(rtl::TStrings* Dest, const std::string& EvtID);
// The release event IEN of the patient event, as text.
std::string GetEventIFN(const std::string& AEvntID);
std::string GetEventName(const std::string& AEvntID);
void DeletePtEvent(const std::string& APtEvtID);
// The patient event the order is tied to; empty or "0" for none.
std::string GetOrderPtEvtID(const std::string& AnOrderID);
// True when the patient event of that type is a pass (the reply is exactly "1").
bool IsPassEvt(int APtEvtID, char AnEvtType);
// Deletes a patient event that holds no orders; with Ask the user confirms first. "0" (an event
// not saved yet) counts as deleted. An empty name is filled from the host.
bool DeleteEmptyEvt(const std::string& APtEvntID, std::string& APtEvntName, bool Ask = true);
// Ends a patient event whose orders were all released; with Ask the user confirms first. "0"
// counts as done; an event that still has unreleased orders is not ended and nothing is asked.
bool CompleteEvt(const std::string& APtEvntID, const std::string& APtEvntName, bool Ask = true);

// True when a new event without a default dialog offers to copy the active orders to it.
bool DispOrdersForEvent(const std::string& AEvtID);
// The location and division orders for the release event use; 0 or empty for the encounter's.
std::string GetEventLoc1(const std::string& AnEvtID);
std::string GetEventDiv1(const std::string& AnEvtID);
// The user's default release event; empty or 0 for none.
std::string GetDefaultEvt(const std::string& AProviderIEN);
// True when the patient has an event of the release event; APtEvtID gets its ID.
bool isExistedEvent(const std::string& APtDFN, const std::string& AEvtID, std::string& APtEvtID);
// 0 when the patient has no such event; any other code is the host's.
int TypeOfExistedEvent(const std::string& APtDFN, int AEvtID);
// True when the patient already is where the event would put him; ATs gets the specialty.
bool isMatchedEvent(const std::string& APtDFN, const std::string& AEvtID, std::string& ATs);
// The patient event of the parent release event, "0" or empty for none.
std::string TheParentPtEvt(const std::string& APtEvtID);
// Moves the orders to the patient event, or makes them undelayed when APtEvtID is empty.
void ChangeEvent(const rtl::TStrings* AList, const std::string& APtEvtID);
bool isDCedOrder(const std::string& AnOrderID);
bool isOnholdMedOrder(const std::string& AnOrderID);
// True when the order is an inpatient unit-dose or IV medication (the reply is exactly "1").
bool ForIVandUD(const std::string& AnOrderID);
bool CanManualRelease();

// The prompts of the treating specialty and the attending: domain ^ prompt, "~" between the two.
std::string GetPromptIDs();
std::string GetDefaultTSForEvt(int AnEvtID);
// The event's treating specialties sorted by piece 2 into Dest; an empty reply leaves Dest as it was.
void GetTSListForEvt(rtl::TStrings* Dest, int AnEvtID);
// The order prompt that holds an event; 0 when not numeric.
int GetEventPromptID();

// The rule lines between the groups of an event list: eight "^" and Length underscores.
std::string EventRuleLine(int Length);
inline constexpr const char* EventBlankLine = "^ ";
// The release events to choose from. ALimit: '\0' for all of an inpatient's, 'A' for an
// outpatient's, 'D' discharges only, or another delay type. The location's common events come
// first under a rule of 91 underscores; without a limit the admissions follow the others under
// a rule of 93.
void ListSpecialtiesED(char ALimit, rtl::TStrings* Dest);
// The patient's occurred events: ATotal from the first reply line; when above 0 the rest
// (patient event ^ name ^ when) replaces Dest.
void SetPtEvtList(rtl::TStrings* Dest, const std::string& APtDFN, int& ATotal);

}  // namespace zelt
