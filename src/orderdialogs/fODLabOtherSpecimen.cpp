/*
 * Picks one specimen from a list loaded page by page, on top of the pick-one window of
 * TfrmODLabPickList. The constructor sets the page handler, SelectOtherSpecimen starts the list
 * and then returns what the base class stored.
 */
#include "orderdialogs/fODLabOtherSpecimen.h"

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "orders/rODLab.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmODLabOtherSpecimen::TfrmODLabOtherSpecimen(rtl::TComponent* AOwner)
    : TfrmODLabPickList(AOwner, "frmODLabOtherSpecimen", "Select Specimen", "cboOtherSpecimen", "Specimen", "specimen",
                        "Missing Specimen"),
      cboOtherSpecimen(FList) {
    cboOtherSpecimen->SetLongList(true);
    // The handler must be in place before InitLongList asks for data. Each call fetches one page
    // from StartFrom in the given Direction.
    cboOtherSpecimen->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        rtl::TStringList page;
        SubsetOfSpecimens(&page, StartFrom, Direction);
        cboOtherSpecimen->ForDataUse(page);
    };
}

std::string SelectOtherSpecimen(int FontSize, const rtl::TStrings*) {
    auto form = rtl::CreateUnique<TfrmODLabOtherSpecimen>(nullptr);
    form->Font()->SetSize(FontSize);
    ResizeFormToFont(form.get());
    form->cboOtherSpecimen->InitLongList("");
    form->ShowModal();
    return form->Chosen();
}

}  // namespace zelt
