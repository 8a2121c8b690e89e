/*
 * Shows a modal list of radiologists and hands the chosen line back through a string reference.
 * SelectApprovingRadiologist builds the window, fills the list before showing it and copies the
 * choice out afterwards. OK and a double click on a row both end in cmdOKClick, which stores the
 * row and closes the window.
 */
#include "orderdialogs/fODRadApproval.h"

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "orderdialogs/rODRad.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmODRadApproval::TfrmODRadApproval(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmODRadApproval");
    SetCaption("Select Approving Radiologist");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(300, 220);
    lblRadiologist = ui::Place<ui::TLabel>(this, this, "lblRadiologist", 8, 8, 284, 13);
    lblRadiologist->SetCaption("Select or enter name");
    cboRadiologist = ui::Place<TQBComboBox>(this, this, "cboRadiologist", 8, 24, 284, 150);
    cboRadiologist->SetStyle(qbcsSimple);
    // Only the second piece, the name, is displayed; the items keep the whole line, so the IEN is
    // still there to return.
    cboRadiologist->SetPieces("2");
    cboRadiologist->SetCaption("Select or enter name");
    cboRadiologist->OnDblClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 136, 186, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 217, 186, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject*) { cmdCancelClick(); };
}

void TfrmODRadApproval::cmdOKClick() {
    // Text typed without a selected row, or a row whose IEN is 0, keeps the window open, so
    // FChosen is filled only from a real row.
    if (cboRadiologist->ItemIndex() < 0 || cboRadiologist->ItemIEN() == 0) {
        InfoBox("Select radiologist or press Cancel.", "No Radiologist Selected", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    FChosen = cboRadiologist->Items()->Strings(cboRadiologist->ItemIndex());
    SetModalResult(ui::mrOk);
}

void TfrmODRadApproval::cmdCancelClick() {
    FChosen.clear();
    SetModalResult(ui::mrCancel);
}

void SelectApprovingRadiologist(int FontSize, std::string& Radiologist) {
    auto form = rtl::CreateUnique<TfrmODRadApproval>(nullptr);
    form->Font()->SetSize(FontSize);
    ResizeFormToFont(form.get());
    const rtl::TStrings& radiologists = SubsetOfRadiologists();
    for (int i = 0; i < radiologists.Count(); ++i) form->cboRadiologist->Items()->Add(radiologists[i]);
    // The empty test backs up the modal result: a blank line can never replace the radiologist the
    // caller already holds.
    if (form->ShowModal() == ui::mrOk && !form->Chosen().empty()) Radiologist = form->Chosen();
}

}  // namespace zelt
