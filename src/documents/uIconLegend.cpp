/*
 * Hands each request to show the icon legend on to the function set beforehand, through one shared
 * seam.
 */
#include "documents/uIconLegend.h"

#include "foundation/uSeam.h"

namespace zelt {

namespace {
TSeam<void(TIconLegendType, bool)> uIconLegendForm("The icon legend");
}  // namespace

void SetIconLegendForm(TIconLegendForm Form) { uIconLegendForm.Set(Form); }

void ShowIconLegend(TIconLegendType IconType, bool Restart) { uIconLegendForm(IconType, Restart); }

}  // namespace zelt
