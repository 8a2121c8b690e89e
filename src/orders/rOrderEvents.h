// Server calls of event-delayed orders that the order dialogs make: whether a patient event has
// occurred, a release event's default dialog, the patient's event of a release event, tying an
// order to it, and whether a transfer event is a pass.
#pragma once

#include <string>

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

}  // namespace zelt
