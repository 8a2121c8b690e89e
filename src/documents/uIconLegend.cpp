#include "documents/uIconLegend.h"

#include "platform/rtl/SysUtils.h"

namespace zelt {

namespace {
TIconLegendForm uIconLegendForm = nullptr;
}  // namespace

void SetIconLegendForm(TIconLegendForm Form) { uIconLegendForm = Form; }

void ShowIconLegend(TIconLegendType IconType, bool Restart) {
    if (!uIconLegendForm) throw rtl::Exception("The icon legend is not available.");
    uIconLegendForm(IconType, Restart);
}

}  // namespace zelt
