/*
 * Runs a modal window that picks one specimen from a list loaded page by page. SelectOtherSpecimen
 * starts the list with InitLongList, and the OnNeedData handler set in the constructor supplies
 * the pages. OK and a double click share cmdOKClick; it and cmdCancelClick leave the result in
 * FOtherSpec, which is read after ShowModal returns.
 */
#include "orderdialogs/fODLabOthSpec.h"

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "orders/rODLab.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmODLabOthSpec::TfrmODLabOthSpec(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmODLabOthSpec");
    SetCaption("Select Specimen");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(300, 200);
    pnlBase = ui::Place<TQBAutoPanel>(this, this, "pnlBase", 0, 0, 300, 200);
    cboOtherSpec = ui::Place<TQBComboBox>(this, pnlBase, "cboOtherSpec", 8, 8, 284, 150);
    cboOtherSpec->SetStyle(qbcsSimple);
    // Items are "IEN^name" lines; piece 2 shows the name alone.
    cboOtherSpec->SetPieces("2");
    cboOtherSpec->SetCaption("Specimen");
    cboOtherSpec->SetLongList(true);
    // Each request fetches the specimens from StartFrom in the given Direction into a local list,
    // which ForDataUse passes to the box.
    cboOtherSpec->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        rtl::TStringList page;
        SubsetOfSpecimens(&page, StartFrom, Direction);
        cboOtherSpec->ForDataUse(page);
    };
    cboOtherSpec->OnDblClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdOK = ui::Place<ui::TButton>(this, pnlBase, "cmdOK", 136, 166, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel = ui::Place<ui::TButton>(this, pnlBase, "cmdCancel", 217, 166, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject*) { cmdCancelClick(); };
}

void TfrmODLabOthSpec::cmdOKClick() {
    // No selection is turned into 0, so one test below refuses both that and a line whose IEN is
    // 0.
    const std::int64_t ien = cboOtherSpec->ItemIndex() >= 0 ? cboOtherSpec->ItemIEN() : 0;
    if (ien == 0) {
        InfoBox("Select a specimen or press Cancel.", "Missing Specimen", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    // A nonzero ien proves that ItemIndex is at least 0, so the lookup has a valid index. A
    // negative IEN closes the window with "-1", the same text as Cancel.
    FOtherSpec = ien > 0 ? cboOtherSpec->Items()->Strings(cboOtherSpec->ItemIndex()) : "-1";
    SetModalResult(ui::mrOk);
}

void TfrmODLabOthSpec::cmdCancelClick() {
    FOtherSpec = "-1";
    SetModalResult(ui::mrCancel);
}

std::string SelectOtherSpecimen(int FontSize, const rtl::TStrings*) {
    auto form = rtl::CreateUnique<TfrmODLabOthSpec>(nullptr);
    form->Font()->SetSize(FontSize);
    ResizeFormToFont(form.get());
    form->cboOtherSpec->InitLongList("");
    form->ShowModal();
    return form->FOtherSpec;
}

}  // namespace zelt
