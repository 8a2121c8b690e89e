#include "orderdialogs/fODMedFA.h"

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "orders/rODBase.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

constexpr const char* Alternatives = "The selected drug is not in the formulary.  Alternatives are:";

}  // namespace

TfrmODMedFA::TfrmODMedFA(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmODMedFA");
    SetCaption("Formulary Alternatives");
    SetFormStyle(ui::fsStayOnTop);
    SetPosition(ui::poScreenCenter);
    SetClientSize(340, 220);
    lblNotOnForm = ui::Place<ui::TLabel>(this, this, "lblNotOnForm", 8, 8, 324, 13);
    lblNotOnForm->SetCaption(Alternatives);
    lstFormAlt = ui::Place<TQBListBox>(this, this, "lstFormAlt", 8, 26, 324, 120);
    lstFormAlt->SetPieces("2");
    lstFormAlt->SetCaption(Alternatives);
    lstFormAlt->OnClick = [this](rtl::TObject*) { lstFormAltClick(); };
    lblInstead = ui::Place<ui::TStaticText>(this, this, "lblInstead", 8, 152, 324, 17);
    lblInstead->SetCaption("Do you wish to use the selected alternative instead?");
    cmdYes = ui::Place<ui::TButton>(this, this, "cmdYes", 176, 184, 75, 25);
    cmdYes->SetCaption("Yes");
    cmdYes->SetDefault(true);
    cmdYes->SetEnabled(false);
    cmdYes->OnClick = [this](rtl::TObject*) { cmdYesClick(); };
    cmdNo = ui::Place<ui::TButton>(this, this, "cmdNo", 257, 184, 75, 25);
    cmdNo->SetCaption("No");
    cmdNo->SetCancel(true);
    cmdNo->OnClick = [this](rtl::TObject*) { cmdNoClick(); };
}

void TfrmODMedFA::lstFormAltClick() { cmdYes->SetEnabled(lstFormAlt->ItemIndex() >= 0); }

void TfrmODMedFA::cmdYesClick() {
    const int i = lstFormAlt->ItemIndex();
    if (i < 0) return;
    FSelected = (*lstFormAlt->Items())[i];
    SetModalResult(ui::mrOk);
}

void TfrmODMedFA::cmdNoClick() { SetModalResult(ui::mrCancel); }

TFormularyAlt SelectFormularyAlt(int AnIEN, char AnOrderType) {
    TFormularyAlt chosen;
    rtl::TStringList lines;
    LoadFormularyAlt(&lines, AnIEN, AnOrderType);
    if (lines.Count() == 0) {
        InfoBox("This drug is not in the formulary!\r\nThere are no formulary alternatives entered for this item.\r\n"
                "Please consult with your pharmacy before ordering this item.",
                "No Formulary Alternatives", ui::MB_OK);
        return chosen;
    }
    auto form = rtl::CreateUnique<TfrmODMedFA>(nullptr);
    ResizeFormToFont(form.get());
    for (int i = 0; i < lines.Count(); ++i) form->lstFormAlt->Items()->Add(lines[i]);
    form->ShowModal();
    const std::string line = form->Selected();
    if (line.empty()) return chosen;
    chosen.DrugIEN = rtl::StrToIntDef(Piece(line, '^', 1), 0);
    chosen.OrderableIEN = rtl::StrToIntDef(Piece(line, '^', 4), 0);
    chosen.DrugName = Piece(line, '^', 2);
    chosen.OrderableName = Piece(line, '^', 5);
    return chosen;
}

}  // namespace zelt
