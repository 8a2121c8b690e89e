#include "encounter/uEncnt.h"

#include "foundation/uConst.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

namespace {
TEncounterForm uEncounterForm = nullptr;
}  // namespace

void SetEncounterForm(TEncounterForm Form) { uEncounterForm = Form; }

void UpdateEncounter(int64_t PersonFilter, double ADate, int DNXLocation, bool DelayedOrder) {
    if (!uEncounterForm) throw rtl::Exception("The encounter dialog is not available.");
    uEncounterForm(PersonFilter, ADate, DNXLocation, DelayedOrder);
}

void UpdateVisit(int) { UpdateEncounter(NPF_SUPPRESS, 0, 0, false); }

void UpdateVisit(int, int DNXLocation) { UpdateEncounter(NPF_SUPPRESS, 0, DNXLocation, false); }

}  // namespace zelt
