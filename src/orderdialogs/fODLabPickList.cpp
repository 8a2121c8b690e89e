/*
 * Builds a modal window with one list, OK and Cancel, whose texts come from the derived class, and
 * adds the derived window that picks a specimen. The base constructor creates FList and ties the
 * buttons and the double click to the two handlers. These write FChosen before they set the modal
 * result, so a caller reads Chosen after ShowModal. The specimen window turns the list into a long
 * one, which OnNeedData fills a page at a time.
 */
#include "orderdialogs/fODLabPickList.h"

#include <cstdint>

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "orders/rODLab.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmODLabPickList::TfrmODLabPickList(rtl::TComponent* AOwner, const std::string& FormName, const std::string& Caption,
                                     const std::string& ListName, const std::string& ListCaption,
                                     const std::string& What, const std::string& MissingCaption)
    : TfrmBase508Form(AOwner), FWhat(What), FMissingCaption(MissingCaption) {
    SetName(FormName);
    SetCaption(Caption);
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(300, 200);
    pnlBase = ui::Place<TQBAutoPanel>(this, this, "pnlBase", 0, 0, 300, 200);
    FList = ui::Place<TQBComboBox>(this, pnlBase, ListName.c_str(), 8, 8, 284, 150);
    FList->SetStyle(qbcsSimple);
    // Items are "IEN^name" lines; the list shows the name and the IEN stays behind it for
    // cmdOKClick.
    FList->SetPieces("2");
    FList->SetCaption(ListCaption);
    FList->OnDblClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdOK = ui::Place<ui::TButton>(this, pnlBase, "cmdOK", 136, 166, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel = ui::Place<ui::TButton>(this, pnlBase, "cmdCancel", 217, 166, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject*) { cmdCancelClick(); };
}

void TfrmODLabPickList::cmdOKClick() {
    // 0 stands both for no selection and for a line whose IEN is 0, and either keeps the window
    // open.
    const std::int64_t ien = FList->ItemIndex() >= 0 ? FList->ItemIEN() : 0;
    if (ien == 0) {
        InfoBox("Select a " + FWhat + " or press Cancel.", FMissingCaption, ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    // ien is nonzero only with a selected line, so the index is valid here. A negative IEN gives
    // "-1", as Cancel does.
    FChosen = ien > 0 ? FList->Items()->Strings(FList->ItemIndex()) : "-1";
    SetModalResult(ui::mrOk);
}

void TfrmODLabPickList::cmdCancelClick() {
    FChosen = "-1";
    SetModalResult(ui::mrCancel);
}

TfrmODLabOtherSpecimen::TfrmODLabOtherSpecimen(rtl::TComponent* AOwner)
    : TfrmODLabPickList(AOwner, "frmODLabOtherSpecimen", "Select Specimen", "cboOtherSpecimen", "Specimen", "specimen",
                        "Missing Specimen"),
      cboOtherSpecimen(FList) {
    // FList exists by now, since the base constructor ran first; the long-list setup works on that
    // same box under its other name.
    cboOtherSpecimen->SetLongList(true);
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
    // Starts the list from its beginning, before the window is shown.
    form->cboOtherSpecimen->InitLongList("");
    form->ShowModal();
    return form->Chosen();
}

}  // namespace zelt
