// "Notes".
#include "options/fOptionsNotes.h"

#include "controls/QBCtrls.h"
#include "dcsumm/rDCSumm.h"
#include "documents/rDNX.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "options/rOptions.h"
#include "options/uOptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

using ui::Place;

namespace {

constexpr int AutoSaveMax = 10000;

ui::TLabel* AddLabel(ui::TForm* Form, const char* Name, int Left, int Top, int Width, const char* Text) {
    auto* label = Place<ui::TLabel>(Form, Form, Name, Left, Top, Width, 16);
    label->SetCaption(Text);
    return label;
}

}  // namespace

TfrmOptionsNotes::TfrmOptionsNotes(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmOptionsNotes");
    SetCaption("Notes");
    SetBorderStyle(ui::bsDialog);
    SetClientSize(330, 190);
    AddLabel(this, "lblAutoSave", 8, 10, 130, "Interval for autosave");
    AddLabel(this, "lblSeconds", 8, 26, 130, "of notes (sec):");
    txtAutoSave = Place<ui::TEdit>(this, this, "txtAutoSave", 140, 16, 60, 21);
    txtAutoSave->SetText("5");
    spnAutoSave = Place<ui::TUpDown>(this, this, "spnAutoSave", 200, 16, 16, 21);
    spnAutoSave->SetMin(0);
    spnAutoSave->SetMax(AutoSaveMax);
    spnAutoSave->SetIncrement(5);
    spnAutoSave->SetThousands(false);
    spnAutoSave->SetAssociate(txtAutoSave);
    // the cosigner right after the interval: Tab goes from one to the other
    AddLabel(this, "lblCosigner", 8, 48, 200, "Default cosigner:");
    cboCosigner = Place<TQBComboBox>(this, this, "cboCosigner", 8, 66, 312, 21);
    cboCosigner->SetStyle(qbcsDropDown);
    cboCosigner->SetLongList(true);
    cboCosigner->SetSorted(true);
    cboCosigner->SetPieces("2,3");
    cboCosigner->SetCaption("Default cosigner");
    chkVerifyNote = Place<ui::TCheckBox>(this, this, "chkVerifyNote", 8, 100, 300, 20);
    chkVerifyNote->SetCaption("Verify note title");
    chkAskSubject = Place<ui::TCheckBox>(this, this, "chkAskSubject", 8, 124, 300, 20);
    chkAskSubject->SetCaption("Ask subject for progress notes");
    btnOK = Place<ui::TButton>(this, this, "btnOK", 164, 156, 75, 25);
    btnOK->SetCaption("OK");
    btnOK->SetDefault(true);
    btnCancel = Place<ui::TButton>(this, this, "btnCancel", 245, 156, 75, 25);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);

    txtAutoSave->OnKeyPress = [this](rtl::TObject*, char32_t& Key) {
        if (Key == '\r') {
            Key = 0;
            SelectNext(txtAutoSave, true, true);
        } else if (Key != '\b' && (Key < '0' || Key > '9')) {
            Key = 0;
            ui::SystemBeep();
        }
    };
    txtAutoSave->OnChange = [this](rtl::TObject*) { txtAutoSaveChange(); };
    txtAutoSave->OnExit = [this](rtl::TObject*) { txtAutoSaveExit(); };
    cboCosigner->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboCosigner->ForDataUse(rpcGetCosigners(StartFrom, Direction));
    };
    cboCosigner->OnExit = [this](rtl::TObject*) { cboCosignerExit(); };
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };
    OnShow = [this](rtl::TObject*) { FormShow(); };
}

void TfrmOptionsNotes::FormShow() {
    const std::string other = rpcGetOther();
    const int interval = rtl::StrToIntDef(Piece(other, '^', 3), -1);
    spnAutoSave->SetPosition(interval);
    spnAutoSave->SetTag(interval);
    const int verify = rtl::StrToIntDef(Piece(other, '^', 4), 0);
    chkVerifyNote->SetChecked(verify == 1);
    chkVerifyNote->SetTag(verify);

    const std::string cosigner = rpcGetDefaultCosigner();
    FStartingCosigner = rtl::StrToInt64Def(Piece(cosigner, '^', 1), 0);
    cboCosigner->Items()->Add("0^<none>");
    cboCosigner->InitLongList(Piece(cosigner, '^', 2));
    // the cosigner may lie beyond the first page: the list restarts at his name
    if (FStartingCosigner > 0) cboCosigner->SetExactByIEN(FStartingCosigner, Piece(cosigner, '^', 2));
    else cboCosigner->SelectByIEN(0);

    chkAskSubject->SetChecked(rpcGetSubject());
    chkAskSubject->SetTag(chkAskSubject->Checked() ? 1 : 0);
}

void TfrmOptionsNotes::txtAutoSaveChange() {
    int value = 0;
    if (rtl::TryStrToInt(txtAutoSave->Text(), value) && value > spnAutoSave->Max()) {
        ui::SystemBeep();
        InfoBox("Number must be < " + std::to_string(spnAutoSave->Max()), "Warning", ui::MB_OK | ui::MB_ICONWARNING);
        txtAutoSave->SetText(std::to_string(spnAutoSave->Max()));
    }
}

void TfrmOptionsNotes::txtAutoSaveExit() {
    const std::string text = txtAutoSave->Text();
    if (text.empty()) {
        txtAutoSave->SetText("0");
    } else if (text.size() > 1 && text[0] == '0') {
        const size_t digit = text.find_first_not_of('0');
        txtAutoSave->SetText(digit == std::string::npos ? "0" : text.substr(digit));
    }
}

void TfrmOptionsNotes::cboCosignerExit() {
    if (cboCosigner->Text().empty() || cboCosigner->ItemIndex() < 0) {
        cboCosigner->SetItemIndex(0);
        cboCosigner->SetText(cboCosigner->DisplayText(0));
    }
}

void TfrmOptionsNotes::btnOKClick() {
    txtAutoSaveExit();
    // the spin's position is what the box holds, typed or stepped
    spnAutoSave->SetPosition(rtl::StrToIntDef(txtAutoSave->Text(), spnAutoSave->Position()));
    std::string other = "^^";
    if (spnAutoSave->Position() != spnAutoSave->Tag()) other += std::to_string(spnAutoSave->Position());
    other += "^";
    if (chkVerifyNote->Checked() && chkVerifyNote->Tag() != 1) other += "1";
    else if (!chkVerifyNote->Checked() && chkVerifyNote->Tag() != 0) other += "0";
    rpcSetOther(other);
    if (chkAskSubject->Checked() != (chkAskSubject->Tag() == 1)) rpcSetSubject(chkAskSubject->Checked());
    const std::int64_t cosigner = cboCosigner->ItemIndex() >= 0 ? cboCosigner->ItemIEN() : 0;
    if (cosigner != FStartingCosigner) rpcSetDefaultCosigner(cosigner);
    ResetDNXPreferences();
    ResetDCSummPreferences();
    SetModalResult(ui::mrOk);
}

int DialogOptionsNotes(int topvalue, int leftvalue, int, int& actiontype) {
    actiontype = 0;
    auto form = rtl::CreateUnique<TfrmOptionsNotes>(nullptr);
    PlaceOptionPage(form.get(), topvalue, leftvalue);
    form->ShowModal();
    return form->btnOK->Tag();
}

}  // namespace zelt
