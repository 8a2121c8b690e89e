// The icon legend as units reach it: they may not include the form, which fills it at start-up.
#pragma once

namespace zelt {

enum TIconLegendType { ilNotes, ilTemplates, ilReminders, ilConsults, ilSurgery, ilLast };

// Shows the legend (a new one when Restart) at the page of IconType; ilLast keeps the page.
void ShowIconLegend(TIconLegendType IconType, bool Restart = false);

using TIconLegendForm = void (*)(TIconLegendType IconType, bool Restart);
void SetIconLegendForm(TIconLegendForm Form);

}  // namespace zelt
