// The steps the event dialogs share once the user chose a release event: the chosen line made
// into a delay event, the default dialog of an event new to the patient, the patient event made
// sure of, and an event's sheet found on the orders tab by its name.
#pragma once

#include <string>

#include "orders/rOrders.h"

namespace zelt {

// Fills AnEvent from a release event line: type, IEN, display name, the parent (a new parent
// object when NewParent, else the event's own one refilled). The parent's type replaces the
// line's always when ParentTypeAlways, else only when the line has none.
void DelayEventFromLine(const std::string& ALine, TOrderDelayEvent& AnEvent, bool NewParent, bool ParentTypeAlways,
                        double AEffective);
// True for a line that names an event (not a rule or blank line).
bool IsEventLine(const std::string& ALine);
// For an event the patient does not have yet: its default dialog (the parent's when it has one)
// is placed modally on the orders tab. IsNew tells whether the event is new; false when the
// dialog was abandoned, the orders tab then back on its current view.
bool OpenDefaultDialogOfNewEvent(const std::string& ALine, TOrderDelayEvent& AnEvent, bool& IsNew);
// Makes the patient event when it does not exist (the parent's first), takes its ID and selects
// its sheet on the orders tab. True when it had to be made.
bool MakeSurePtEventExists(TOrderDelayEvent& AnEvent);
// The patient event of the orders tab's sheet "Delayed " + name + " Orders"; 0 when none.
int PtEvtIDOfSheet(const std::string& AEventName);
// The orders tab builds its sheets again and selects the patient event's; false when it has none
// (or the tab is not made).
bool OrdersTabSelectSheetOf(int APtEvtID);
// The orders tab shows its first sheet.
void OrdersTabToFirstSheet();
// The orders tab shows its selected sheet again without asking to cancel an empty event.
void OrdersTabShowSelectedSheet();
// The patient line of the event dialogs: where the patient is ("on" or "at" a location that is
// not a ward) and the treating specialty, after a line break and Indent; InpatientLead stands
// before an inpatient's line.
std::string EventPatientLine(const std::string& AtWord, const std::string& Indent, const std::string& InpatientLead);
// Where the patient is, as the dialogs of delayed orders word it: InpatientLead + name +
// " is currently admitted to " + location for an inpatient; for an outpatient without a
// location, when Outpatient is given, Lead + name + Outpatient; otherwise Lead + name +
// " is currently " + AtWord + " " + location.
std::string PatientWhereabouts(const std::string& InpatientLead, const std::string& Lead, const std::string& AtWord,
                               const std::string& Outpatient);
// A line break, Indent and the treating specialty, or that none is available.
std::string TreatingSpecialtyLine(const std::string& Specialty, const std::string& Indent);

}  // namespace zelt
