#include "orderdialogs/fODLabOtherSpecimen.h"

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "orders/rODLab.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmODLabOtherSpecimen::TfrmODLabOtherSpecimen(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmODLabOtherSpecimen");
    SetCaption("Select Specimen");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(300, 200);
    pnlBase = ui::Place<TQBAutoPanel>(this, this, "pnlBase", 0, 0, 300, 200);
    cboOtherSpecimen = ui::Place<TQBComboBox>(this, pnlBase, "cboOtherSpecimen", 8, 8, 284, 150);
    cboOtherSpecimen->SetStyle(qbcsSimple);
    cboOtherSpecimen->SetPieces("2");
    cboOtherSpecimen->SetCaption("Specimen");
    cboOtherSpecimen->SetLongList(true);
    cboOtherSpecimen->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        rtl::TStringList page;
        SubsetOfSpecimens(&page, StartFrom, Direction);
        cboOtherSpecimen->ForDataUse(page);
    };
    cboOtherSpecimen->OnDblClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdOK = ui::Place<ui::TButton>(this, pnlBase, "cmdOK", 136, 166, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel = ui::Place<ui::TButton>(this, pnlBase, "cmdCancel", 217, 166, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject*) { cmdCancelClick(); };
}

void TfrmODLabOtherSpecimen::cmdOKClick() {
    const std::int64_t ien = cboOtherSpecimen->ItemIndex() >= 0 ? cboOtherSpecimen->ItemIEN() : 0;
    if (ien == 0) {
        InfoBox("Select a specimen or press Cancel.", "Missing Specimen", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    FOtherSpecimen = ien > 0 ? cboOtherSpecimen->Items()->Strings(cboOtherSpecimen->ItemIndex()) : "-1";
    SetModalResult(ui::mrOk);
}

void TfrmODLabOtherSpecimen::cmdCancelClick() {
    FOtherSpecimen = "-1";
    SetModalResult(ui::mrCancel);
}

std::string SelectOtherSpecimen(int FontSize, const rtl::TStrings*) {
    auto form = rtl::CreateUnique<TfrmODLabOtherSpecimen>(nullptr);
    form->Font()->SetSize(FontSize);
    ResizeFormToFont(form.get());
    form->cboOtherSpecimen->InitLongList("");
    form->ShowModal();
    return form->FOtherSpecimen;
}

}  // namespace zelt
