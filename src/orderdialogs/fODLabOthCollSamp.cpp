#include "orderdialogs/fODLabOthCollSamp.h"

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmODLabOthCollSamp::TfrmODLabOthCollSamp(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmODLabOthCollSamp");
    SetCaption("Select Collection Sample");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(300, 200);
    pnlBase = ui::Place<TQBAutoPanel>(this, this, "pnlBase", 0, 0, 300, 200);
    cboOtherCollSamp = ui::Place<TQBComboBox>(this, pnlBase, "cboOtherCollSamp", 8, 8, 284, 150);
    cboOtherCollSamp->SetStyle(qbcsSimple);
    cboOtherCollSamp->SetPieces("2");
    cboOtherCollSamp->SetCaption("Collection Sample");
    cboOtherCollSamp->OnDblClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdOK = ui::Place<ui::TButton>(this, pnlBase, "cmdOK", 136, 166, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel = ui::Place<ui::TButton>(this, pnlBase, "cmdCancel", 217, 166, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject*) { cmdCancelClick(); };
}

void TfrmODLabOthCollSamp::cmdOKClick() {
    const std::int64_t ien = cboOtherCollSamp->ItemIndex() >= 0 ? cboOtherCollSamp->ItemIEN() : 0;
    if (ien == 0) {
        InfoBox("Select a collection sample or press Cancel.", "Missing Collection Sample", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    FOtherCollSamp = ien > 0 ? cboOtherCollSamp->Items()->Strings(cboOtherCollSamp->ItemIndex()) : "-1";
    SetModalResult(ui::mrOk);
}

void TfrmODLabOthCollSamp::cmdCancelClick() {
    FOtherCollSamp = "-1";
    SetModalResult(ui::mrCancel);
}

std::string SelectOtherCollSample(int FontSize, int Skip,
                                  const std::vector<std::unique_ptr<fODLab::TCollSamp>>& CollSampList) {
    auto form = rtl::CreateUnique<TfrmODLabOthCollSamp>(nullptr);
    form->Font()->SetSize(FontSize);
    ResizeFormToFont(form.get());
    for (size_t i = Skip > 0 ? static_cast<size_t>(Skip) : 0; i < CollSampList.size(); ++i) {
        const fODLab::TCollSamp& sample = *CollSampList[i];
        std::string name = sample.CollSampName;
        if (!sample.TubeColor.empty()) name += " (" + sample.TubeColor + ")";
        form->cboOtherCollSamp->Items()->Add(std::to_string(sample.CollSampID) + "^" + name);
    }
    form->ShowModal();
    return form->FOtherCollSamp;
}

}  // namespace zelt
