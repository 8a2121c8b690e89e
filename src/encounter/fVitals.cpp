/*
 * Opens the vitals view of an external library for the current patient, with a date range that
 * depends on whether the patient is an inpatient. SelectVitals loads the library, looks up the
 * entry point by name, passes the patient, location and dates as UTF-16 text and unloads the
 * library again. A missing library or function ends in an error box. Patient and Encounter may be
 * null, and empty text or location 0 is passed then.
 */
#include "encounter/fVitals.h"

#include "foundation/QBFn.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Dialogs.h"
#include "encounter/uVitals.h"
#include "session/uCore.h"
#include "session/uComponentHost.h"

namespace zelt {

namespace {

using U16 = std::u16string;

// An empty text crosses as a null pointer.
const ZcChar* Z(const U16& Text) { return Text.empty() ? nullptr : reinterpret_cast<const ZcChar*>(Text.c_str()); }

// The header's SSN and age labels, as the main window writes them.
std::string SSNAndAge() {
    if (!Patient) return {};
    return Patient->SSN() + "    " + FormatWQDateTime("mmm dd,yyyy", Patient->DOB()) + " (" +
           std::to_string(Patient->Age()) + ")";
}

}  // namespace

std::string getVitalsStartDate() {
    const rtl::TDateTime now = rtl::Now();
    // An inpatient's range starts 7 days back, otherwise 6 months back, which also covers having
    // no patient.
    const rtl::TDateTime start = Patient && Patient->Inpatient() ? rtl::IncDay(now, -7) : rtl::IncMonth(now, -6);
    return rtl::FormatDateTime("mm/dd/yy", start);
}

void SelectVitals(const std::string& VitalType) {
    LoadVitalsDLL();
    if (!VitalsDLLHandle()) {
        InfoBox(std::string("Can't find library ") + VitalsDLLName + ".", "Error", ui::MB_OK | ui::MB_ICONERROR);
    } else if (auto view = reinterpret_cast<ZvVitalsViewDLGProc>(VitalsDLLProc("KJX_VitalsViewDLG"))) {
        // This object and the host live until the end of the branch, so both are gone before
        // UnloadVitalsDLL runs.
        TVitalsDLLCall running;
        rtl::TComponentHost host(ComponentHostCalls());
        const std::string context = "QB ZELT GUI CHART";
        // The texts need named variables because Z returns pointers into them, which must stay
        // valid during the whole call.
        const U16 dfn = rtl::ComponentText(Patient ? Patient->DFN() : std::string()),
                  location = rtl::ComponentText(std::to_string(Encounter ? Encounter->Location() : 0)),
                  start = rtl::ComponentText(getVitalsStartDate()),
                  end = rtl::ComponentText(rtl::FormatDateTime("mm/dd/yy", rtl::Now())),
                  app = rtl::ComponentText("ZELT"), chart = rtl::ComponentText(context),
                  name = rtl::ComponentText(Patient ? Patient->Name() : std::string()),
                  ssnAge = rtl::ComponentText(SSNAndAge()),
                  place = rtl::ComponentText((Encounter ? Encounter->LocationName() : std::string()) + "^" + VitalType);
        view(host.Table(), host.Host(), Z(dfn), Z(location), Z(start), Z(end), Z(app), Z(chart), Z(chart), Z(name),
             Z(ssnAge), Z(place));
    } else {
        InfoBox("Can't find function \"KJX_VitalsViewDLG\".", "Error", ui::MB_OK | ui::MB_ICONERROR);
    }
    UnloadVitalsDLL();
}

}  // namespace zelt
