/*
 * Shows formulary alternatives in a small modal list and hands the chosen one back to the caller.
 * Both Check functions load the lines, pass them to ChooseAlternative and split the returned line
 * into an IEN and a name. Their reference arguments are both input and result, and they keep their
 * values when nothing is chosen.
 */
#include "orderdialogs/fODMedOIFA.h"

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orders/rODMeds.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "session/rMisc.h"

namespace zelt {

namespace {

constexpr const char* Alternatives = "The selected drug is not in the formulary.  Alternatives are:";

// Shows the alternatives; the chosen line, or '' when none was taken.
std::string ChooseAlternative(const rtl::TStrings& Lines) {
    // The form lives only for this call, so Selected is returned as a copy before the form is
    // destroyed.
    auto form = rtl::CreateUnique<TfrmODMedOIFA>(nullptr);
    ResizeFormToFont(form.get());
    for (int i = 0; i < Lines.Count(); ++i) form->lstFormAlt->Items()->Add(Lines[i]);
    form->ShowModal();
    return form->Selected();
}

}  // namespace

TfrmODMedOIFA::TfrmODMedOIFA(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmODMedOIFA");
    SetCaption("Formulary Alternatives");
    SetFormStyle(ui::fsStayOnTop);
    SetPosition(ui::poMainFormCenter);
    SetClientSize(340, 220);
    lblNotOnForm = ui::Place<ui::TLabel>(this, this, "lblNotOnForm", 8, 8, 324, 13);
    lblNotOnForm->SetCaption(Alternatives);
    lstFormAlt = ui::Place<TQBListBox>(this, this, "lstFormAlt", 8, 26, 324, 120);
    // Only the name is displayed, but each row keeps its whole line, from which the IEN is later
    // taken.
    lstFormAlt->SetPieces("2");
    lstFormAlt->SetCaption(Alternatives);
    lstFormAlt->SetShowHint(true);
    lstFormAlt->OnClick = [this](rtl::TObject*) { lstFormAltClick(); };
    lblInstead = ui::Place<ui::TStaticText>(this, this, "lblInstead", 8, 152, 324, 17);
    lblInstead->SetCaption("Do you wish to use the selected alternative instead?");
    cmdYes = ui::Place<ui::TButton>(this, this, "cmdYes", 176, 184, 75, 25);
    cmdYes->SetCaption("Yes");
    cmdYes->SetDefault(true);
    // Yes is also the default button, so it stays disabled until a row is selected.
    cmdYes->SetEnabled(false);
    cmdYes->OnClick = [this](rtl::TObject*) { cmdYesClick(); };
    cmdNo = ui::Place<ui::TButton>(this, this, "cmdNo", 257, 184, 75, 25);
    cmdNo->SetCaption("No");
    // Escape acts as No: FSelected stays empty, which callers read as no choice.
    cmdNo->SetCancel(true);
    cmdNo->OnClick = [this](rtl::TObject*) { cmdNoClick(); };
    OnShow = [this](rtl::TObject*) { SetFormPosition(this); };
    OnClose = [this](rtl::TObject*, ui::TCloseAction&) { SaveUserBounds(this); };
}

void TfrmODMedOIFA::lstFormAltClick() { cmdYes->SetEnabled(lstFormAlt->ItemIndex() >= 0); }

void TfrmODMedOIFA::cmdYesClick() {
    const int i = lstFormAlt->ItemIndex();
    if (i < 0) return;
    // This is the only place FSelected is set, so closing the form in another way also counts as
    // no choice.
    FSelected = (*lstFormAlt->Items())[i];
    Close();
}

void TfrmODMedOIFA::cmdNoClick() { Close(); }

void CheckFormularyOI(int& AnIEN, std::string& AName, bool ForInpatient) {
    rtl::TStringList lines;
    LoadFormularyAltOI(&lines, AnIEN, ForInpatient);
    if (lines.Count() == 0) {
        InfoBox("This drug is not in the formulary!\r\nThere are no formulary alternatives entered for this item.\r\n"
                "Please consult with your pharmacy before ordering this item.",
                "Warning", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    const std::string chosen = ChooseAlternative(lines);
    if (chosen.empty()) return;
    // A line "123^NAME" gives AnIEN 123 and AName "NAME". The old AnIEN is the fallback when the
    // first piece is not a number.
    AnIEN = rtl::StrToIntDef(Piece(chosen, '^', 1), AnIEN);
    AName = Piece(chosen, '^', 2);
}

void CheckFormularyDose(int DispDrug, int& OI, std::string& OIName, bool ForInpatient) {
    rtl::TStringList lines;
    LoadFormularyAltDose(&lines, DispDrug, OI, ForInpatient);
    // With no alternatives this returns silently, whereas CheckFormularyOI shows a warning.
    if (lines.Count() == 0) return;
    const std::string chosen = ChooseAlternative(lines);
    if (chosen.empty()) return;
    OI = rtl::StrToIntDef(Piece(chosen, '^', 1), OI);
    OIName = Piece(chosen, '^', 2);
}

}  // namespace zelt
