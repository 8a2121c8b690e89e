/*
 * Asks for the source of a contract, sharing or research exam in one window with two faces: a pick
 * list of agreements or a free text box. The type code given to the constructor decides which
 * control is visible and which check cmdOKClick applies. SelectSource screens the type, preloads
 * the control from the caller's present value, runs the window and writes the outcome back into
 * the same string.
 */
#include "orderdialogs/fODRadConShRes.h"

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orderdialogs/rODRad.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmODRadConShRes::TfrmODRadConShRes(rtl::TComponent* AOwner, const std::string& SrcType)
    : TfrmBase508Form(AOwner), FSrcType(SrcType) {
    SetName("frmODRadConShRes");
    SetCaption("Contract/Sharing/Research Source");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(300, 220);
    lblSource = ui::Place<ui::TLabel>(this, this, "lblSource", 8, 8, 284, 13);
    lblSource->SetCaption("Select or enter source:");
    cboSource = ui::Place<TQBComboBox>(this, this, "cboSource", 8, 24, 284, 150);
    cboSource->SetStyle(qbcsSimple);
    cboSource->SetPieces("2");
    cboSource->SetCaption("Select or enter source:");
    cboSource->OnDblClick = [this](rtl::TObject*) { cmdOKClick(); };
    txtResearch = ui::Place<TCaptionEdit>(this, this, "txtResearch", 8, 24, 284, 21);
    txtResearch->SetCaption("Enter Source:");
    // Both controls are created at the same place whatever the type, so either pointer can be
    // used; the type only decides which one is hidden.
    if (FSrcType == "R") {
        cboSource->SetVisible(false);
        lblSource->SetCaption("Enter Source:");
    } else {
        txtResearch->SetVisible(false);
    }
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 136, 186, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 217, 186, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject*) { cmdCancelClick(); };
}

void TfrmODRadConShRes::cmdOKClick() {
    if (FSrcType == "R") {
        const int length = rtl::Utf8Length(txtResearch->Text());
        // Both ends are allowed: 3 and 40 characters pass, 2 and 41 are refused and the window
        // stays open with the text in place.
        if (length < 3 || length > 40) {
            InfoBox("Enter Source (3-40 characters), or press Cancel.", "No Source", ui::MB_OK | ui::MB_ICONWARNING);
            return;
        }
        FChosen = txtResearch->Text();
    } else {
        if (cboSource->ItemIndex() < 0 || cboSource->ItemIEN() == 0) {
            InfoBox("Select Source, or press Cancel.", "No Source", ui::MB_OK | ui::MB_ICONWARNING);
            return;
        }
        FChosen = cboSource->Items()->Strings(cboSource->ItemIndex());
    }
    SetModalResult(ui::mrOk);
}

// Cancel gives no source for every type: a research text typed and then cancelled is not taken.
void TfrmODRadConShRes::cmdCancelClick() {
    FChosen.clear();
    SetModalResult(ui::mrCancel);
}

void SelectSource(int FontSize, const std::string& SrcType, std::string& Source) {
    if (SrcType != "C" && SrcType != "S" && SrcType != "R") {
        Source.clear();
        return;
    }
    auto form = rtl::CreateUnique<TfrmODRadConShRes>(nullptr, SrcType);
    form->Font()->SetSize(FontSize);
    ResizeFormToFont(form.get());
    if (SrcType == "R") {
        form->txtResearch->SetText(Source);
    } else {
        const rtl::TStrings& sources = SubsetOfRadSources(SrcType);
        // The marker "-1" lets a caller tell a type without agreements from a cancelled window,
        // which yields an empty string.
        if (sources.Count() == 0) {
            Source = "-1";
            return;
        }
        for (int i = 0; i < sources.Count(); ++i) form->cboSource->Items()->Add(sources[i]);
        // The old choice is found again by its number: a Source of "12^COUNTY" gives "12", and
        // that row is selected if it is still listed.
        const std::string current = Piece(Source, '^', 1);
        if (!current.empty()) form->cboSource->SelectByID(current);
    }
    form->ShowModal();
    // The modal result needs no test, because FChosen starts empty and only a passed check in
    // cmdOKClick fills it. Any other way of closing therefore wipes the source the caller had
    // before.
    Source = form->Chosen();
}

}  // namespace zelt
