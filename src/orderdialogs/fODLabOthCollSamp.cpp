/*
 * Fills a pick-one window with the collection samples from a given position on and returns the
 * chosen line. OK, Cancel and the result come from TfrmODLabPickList; this code adds the lines.
 */
#include "orderdialogs/fODLabOthCollSamp.h"

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// cboOtherCollSamp is a second name for FList, which the base constructor has already created.
TfrmODLabOthCollSamp::TfrmODLabOthCollSamp(rtl::TComponent* AOwner)
    : TfrmODLabPickList(AOwner, "frmODLabOthCollSamp", "Select Collection Sample", "cboOtherCollSamp",
                        "Collection Sample", "collection sample", "Missing Collection Sample"),
      cboOtherCollSamp(FList) {}

std::string SelectOtherCollSample(int FontSize, int Skip,
                                  const std::vector<std::unique_ptr<fODLab::TCollSamp>>& CollSampList) {
    auto form = rtl::CreateUnique<TfrmODLabOthCollSamp>(nullptr);
    form->Font()->SetSize(FontSize);
    ResizeFormToFont(form.get());
    // A negative Skip counts as 0, and one at or past the end leaves the list empty. Skip 2 of 5
    // samples lists positions 2, 3 and 4.
    for (size_t i = Skip > 0 ? static_cast<size_t>(Skip) : 0; i < CollSampList.size(); ++i) {
        const fODLab::TCollSamp& sample = *CollSampList[i];
        std::string name = sample.CollSampName;
        if (!sample.TubeColor.empty()) name += " (" + sample.TubeColor + ")";
        // ID 12, name BLOOD and tube RED give "12^BLOOD (RED)".
        form->cboOtherCollSamp->Items()->Add(std::to_string(sample.CollSampID) + "^" + name);
    }
    form->ShowModal();
    return form->Chosen();
}

}  // namespace zelt
