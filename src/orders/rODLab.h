// What the laboratory and blood bank order dialogs, their pickers and the signing dialogs ask the
// laboratory and blood bank services. No state: each operation is one call.
#pragma once

#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

// The lab dialog's sections (collection types, short list, schedules, default urgency, routine
// collection times) for the location and division.
void ODForLab(rtl::TStrings* Dest, int Location, int Division);
// The same for an order dialog: a delayed order's event gives its location (when it has one) and
// division, kept in DelayLoc and Division; without an event the encounter's location.
void ODForLabOrder(rtl::TStrings* Dest, int EvtID, int EncounterLoc, int& DelayLoc, int& Division);
// One test's sections: name, subscript, required comment, samples, specimens, urgencies.
void LoadLabTestData(rtl::TStrings* Dest, const std::string& LabTestIEN);
// Every collection sample of the laboratory, in the test's "CollSamp" and "Specimens" sections.
void LoadSamples(rtl::TStrings* Dest);
void GetOneCollSamp(rtl::TStrings* Dest, int SampleIEN);
// The short list of specimens, IEN^name.
void LoadSpecimens(rtl::TStrings* Dest);
// One page of the long list of every specimen after (or before) StartFrom.
void SubsetOfSpecimens(rtl::TStrings* Dest, const std::string& StartFrom, int Direction);
// IEN^name of one specimen.
std::string GetOneSpecimen(int SpecimenIEN);

// These six read the host's whole number; any other reply shows the "Server Error" box with the
// procedure and the reply and ends the action, as an error reply does.
// The most days a continuous order of the schedule may run; schedule 0 and a negative answer:
// the location places one-time orders only.
int MaxDays(int Location, int Schedule);
bool IsLabCollectTime(double ADateTime, int Location);
// Days ahead a lab collect may be ordered; 0 when the site sets none.
int LabCollectFutureDays(int Location, int Division);
bool NursAdminSuppress();
bool RemoveCollTimeDefault();
bool GetDiagnosticPanelLocation();

// When immediate collection is available, as text.
void ImmediateCollectTimes(rtl::TStrings* Dest);
// The earliest immediate collection time; 0 when the host names none.
double GetDefaultImmCollTime();
// "1" when the time may be collected at once, else "0^why".
std::string ValidImmCollTime(double CollTime);
// type^time of the collection the host offers to recall.
std::string GetLastCollectionTime();
// The day's routine lab collection times as hhmm^"AM Collection:  hh:mm" (or PM); the host's
// "-1" line as it came when there are none.
void GetLabTimesForDate(rtl::TStrings* Dest, double ADate, int Location);

// The text telling that a new order's lab collections become ward collections at the location;
// empty when none does.
void CheckForChangeFromLCtoWCOnAccept(rtl::TStrings* Dest, int Location, const std::string& OrderStart,
                                      const std::string& CollType, const std::string& Schedule,
                                      const std::string& Duration);
// The same for the orders being signed or released (order ID in piece 1 of each line).
void CheckForChangeFromLCtoWCOnRelease(rtl::TStrings* Dest, int EncounterLocation, const rtl::TStrings* OrderList);
// The site's instructions for ward collection.
std::string GetLCtoWCInstructions(int Location);

// The blood bank's look-ups. Its quick-order lists are the medication dialogs' calls
// (ListForQuickOrders, SubsetOfQuickOrders in rODMeds): the same procedures and replies.
void GetBloodComponents(rtl::TStrings* Dest);
void GetDiagnosticTests(rtl::TStrings* Dest);
void GetPatientBBInfo(rtl::TStrings* Dest, const std::string& PatientDFN, int Location);
void GetPatientBloodResults(rtl::TStrings* Dest, const std::string& PatientDFN, const rtl::TStrings* TestList);
void GetPatientBloodResultsRaw(rtl::TStrings* Dest, const std::string& PatientDFN, const rtl::TStrings* TestList);
// A one-letter subtype; "t" for a diagnostic test.
std::string GetSubtype(const std::string& TestName);
// Days back a type and screen counts; 3 when the host answers no number.
int TNSDaysBack();

}  // namespace zelt
