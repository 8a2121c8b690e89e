// Server calls of event-delayed orders that the order dialogs make: whether a patient event has
// occurred, a release event's default dialog, the patient's event of a release event, tying an
// order to it, and whether a transfer event is a pass.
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

}  // namespace zelt
