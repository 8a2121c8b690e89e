// The vitals server calls: the latest measurements, those of a visit or a note, the range check
// of one value, and the store.
#pragma once

#include <string>

#include "foundation/QBClasses.h"
#include "platform/rtl/Strings.h"

namespace zelt {

void GetLastVital(rtl::TStrings* Dest, const std::string& PatientID);
void GetVitalsFromEncDateTime(rtl::TStrings* Dest, const std::string& PatientID, double DateTime);
void GetVitalFromNoteIEN(rtl::TStrings* Dest, const std::string& PatientID, int NoteIEN);
bool VerifyVital(const std::string& Typ, const std::string& Rte, const std::string& Unt);
// "True" when the host stored the list; else the host's reason (type: reason Value: value), or
// its first line, or "Vitals could not be stored.".
std::string ValAndStoreVitals(const rtl::TStrings* VitalList);
// Told after the host has stored a list, whoever sent it: what shows the patient's latest
// measurements need not wait for a manual refresh.
void NotifyWhenVitalsStored(const TNotifyMethod& Proc);
void RemoveNotifyVitalsStored(const TNotifyMethod& Proc);
// Tells them: the store above does on success, and so does whoever opened the vitals library's
// entry window, which stores on its own.
void NotifyVitalsStored();

}  // namespace zelt
