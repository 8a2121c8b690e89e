/*
 * Passes encounter requests through one replaceable function slot: SetEncounterForm fills it,
 * UpdateEncounter calls it, and both UpdateVisit overloads reach it with NPF_SUPPRESS, so it must
 * be set first.
 */
#include "encounter/uEncnt.h"

#include "foundation/uConst.h"
#include "foundation/uSeam.h"

namespace zelt {

namespace {
TSeam<void(int64_t, double, int, bool)> uEncounterForm("The encounter dialog");
}  // namespace

void SetEncounterForm(TEncounterForm Form) { uEncounterForm.Set(Form); }

void UpdateEncounter(int64_t PersonFilter, double ADate, int DNXLocation, bool DelayedOrder) {
    uEncounterForm(PersonFilter, ADate, DNXLocation, DelayedOrder);
}

void UpdateVisit(int) { UpdateEncounter(NPF_SUPPRESS, 0, 0, false); }

void UpdateVisit(int, int DNXLocation) { UpdateEncounter(NPF_SUPPRESS, 0, DNXLocation, false); }

}  // namespace zelt
