// The encounter dialog as units reach it: they may not include the form, which fills it at start-up.
#pragma once

#include <cstdint>

namespace zelt {

// Shows the dialog and, when the user accepts, writes the choice into Encounter. ADate is not
// used. DelayedOrder: an event-delayed order, which needs no location.
void UpdateEncounter(int64_t PersonFilter, double ADate = 0, int DNXLocation = 0, bool DelayedOrder = false);
// The location-only form; the font size is not used.
void UpdateVisit(int FontSize);
void UpdateVisit(int FontSize, int DNXLocation);

using TEncounterForm = void (*)(int64_t PersonFilter, double ADate, int DNXLocation, bool DelayedOrder);
void SetEncounterForm(TEncounterForm Form);

}  // namespace zelt
