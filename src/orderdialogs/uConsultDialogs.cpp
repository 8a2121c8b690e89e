#include "orderdialogs/uConsultDialogs.h"

#include <algorithm>
#include <cctype>

#include "chart/uChartFrame.h"
#include "consults/rConsults.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "encounter/rVOK.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fODBase.h"
#include "orders/uODBase.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

std::string ProvDxFieldText(const TProvisionalDiagnosis& ProvDx) {
    if (ProvDx.Code.empty()) return ProvDx.Text;
    return ProvDx.Text + " (" + ProvDx.Code + ")";
}

bool TakeLexiconAnswer(const std::string& Answer, TProvisionalDiagnosis& ProvDx) {
    if (Answer.empty()) return false;
    ProvDx.Code = Piece(Piece(Answer, '^', 1), '/', 1);
    std::string text = Piece(Answer, '^', 2);
    const size_t icd = text.find(" (ICD");
    if (icd != std::string::npos) {
        text = text.substr(0, icd);
        // a starred term ends in " *"
        if (!text.empty() && text.back() == '*') text = text.substr(0, text.size() >= 2 ? text.size() - 2 : 0);
    }
    ProvDx.Text = text;
    ProvDx.CodeInactive = false;
    return true;
}

namespace {

void Grey(TCaptionEdit* Field) {
    Field->SetEnabled(false);
    Field->SetReadOnly(true);
    Field->SetColor(ui::clBtnFace);
    Field->SetHint("");
    Field->SetShowHint(false);
}

}  // namespace

void DisableProvDx(const TProvDxControls& C) {
    if (C.Button) C.Button->SetEnabled(false);
    Grey(C.Field);
    C.Field->Font()->SetColor(ui::clGrayText);
    if (C.Label) C.Label->SetEnabled(false);
}

bool SetProvDxPromptingMode(TProvisionalDiagnosis& ProvDx, const std::string& Pointer, const TProvDxControls& C) {
    if (C.Button) C.Button->SetEnabled(false);
    Grey(C.Field);
    if (C.LabelFollows && C.Label) C.Label->SetEnabled(false);
    if (Pointer.empty()) return false;
    ProvDx.PreviousPromptMode = ProvDx.PromptMode;
    GetProvDxMode(ProvDx, Pointer);
    if (ProvDx.Reqd.empty() || ProvDx.PromptMode.empty()) {
        // a service that asks none ("S") has no prompt mode
        if (C.Label && ProvDx.Reqd == "S") C.Label->SetCaption("Provisional Diagnosis");
        return false;
    }
    bool changed = false;
    if (!ProvDx.PreviousPromptMode.empty() && ProvDx.PromptMode != ProvDx.PreviousPromptMode) {
        ProvDx.Code.clear();
        changed = true;
    }
    if (C.Label) C.Label->SetCaption(ProvDx.Reqd == "R" ? "Provisional Dx (REQUIRED)" : "Provisional Diagnosis");
    if (ProvDx.Reqd == "S") return changed;
    if (ProvDx.PromptMode == "F") {
        C.Field->SetEnabled(true);
        C.Field->SetReadOnly(false);
        C.Field->SetColor(ui::clWindow);
        C.Field->Font()->SetColor(ui::clWindowText);
        if (C.LabelFollows && C.Label) C.Label->SetEnabled(true);
    } else if (ProvDx.PromptMode == "L") {
        if (C.Button) C.Button->SetEnabled(true);
        C.Field->SetEnabled(true);
        C.Field->SetReadOnly(true);
        C.Field->SetColor(ui::clInfoBk);
        C.Field->Font()->SetColor(ui::clInfoText);
        C.Field->SetHint(C.LookupHint);
        C.Field->SetShowHint(true);
        if (C.LabelFollows && C.Label) C.Label->SetEnabled(true);
    }
    return changed;
}

bool ReasonIsEditable(const std::string& Rule, int OrderAction) {
    switch (Rule.empty() ? '\0' : Rule[0]) {
        case '1': return OrderAction == OA_CHANGE || OrderAction == OA_COPY;
        case '2': return false;
        default: return true;
    }
}

void ShowReasonEditable(TCaptionMemo* Memo, ui::TLabel* Label, bool Editable) {
    Memo->SetReadOnly(!Editable);
    Memo->SetColor(Editable ? ui::clWindow : ui::clInfoBk);
    Memo->Font()->SetColor(Editable ? ui::clWindowText : ui::clInfoText);
    const std::string caption = Editable ? "Reason for Request" : "Reason for Request  (not editable)";
    if (Label) Label->SetCaption(caption);
    Memo->SetCaption(caption);
}

void RewrapReason(rtl::TStrings* Lines) { LimitStringLength(Lines, 74); }

bool HasVisibleText(const std::string& Text) {
    return std::any_of(Text.begin(), Text.end(), [](char c) { return static_cast<unsigned char>(c) > ' '; });
}

int ShowCombatVetBand(ui::TPanel* Band, ui::TStaticText* Text) {
    TCombatVet* vet = Patient ? Patient->CombatVet() : nullptr;
    if (vet && vet->IsEligible()) {
        Text->SetCaption("Combat Veteran Eligibility Expires on " + vet->ExpirationDate());
        Band->SetVisible(true);
        return Band->Height();
    }
    Text->SetEnabled(false);
    Band->SetVisible(false);
    Band->SendToBack();
    return 0;
}

std::string OrderableNameOf(const std::string& ComboText) {
    const size_t open = ComboText.find('<');
    if (open == std::string::npos) return ComboText;
    std::string name = ComboText.substr(open + 1);
    name = name.substr(0, std::min<size_t>(name.find('>'), 99));
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

TVisitPanelHold::TVisitPanelHold() {
    if (IChartFrame* frame = ChartFrame()) {
        frame->SetVisitPanelEnabled(false);
        FRestore.emplace([] {
            if (IChartFrame* f = ChartFrame()) f->SetVisitPanelEnabled(true);
        });
    }
}

ui::TLabel* LabelAt(ui::TCustomForm* Form, ui::TWinControl* Parent, const char* Name, const char* Caption, int X,
                    int Y, int W) {
    auto* label = ui::Place<ui::TLabel>(Form, Parent, Name, X, Y, W, 13);
    label->SetCaption(Caption);
    return label;
}

ui::TMenuItem* AddItem(rtl::TComponent* Owner, ui::TMenuItem* Parent, const char* Name, const std::string& Caption) {
    auto* item = rtl::Create<ui::TMenuItem>(Owner);
    item->SetName(Name);
    item->SetCaption(Caption);
    Parent->Add(item);
    return item;
}

void PlaceRequestFields(TfrmODBase* Form, int Row, TProvisionalDiagnosis& ProvDx, TRequestFields& F,
                        const TRequestFieldEvents& E) {
    F.gbInptOpt = ui::Place<ui::TGroupBox>(Form, Form, "gbInptOpt", 8, Row, 170, 60);
    F.gbInptOpt->SetCaption("Patient will be seen as an:");
    F.radInpatient = ui::Place<ui::TRadioButton>(Form, F.gbInptOpt, "radInpatient", 8, 16, 150, 17);
    F.radInpatient->SetCaption("&Inpatient");
    F.radInpatient->OnClick = [E](rtl::TObject*) { E.InpatientClick(); };
    F.radOutpatient = ui::Place<ui::TRadioButton>(Form, F.gbInptOpt, "radOutpatient", 8, 36, 150, 17);
    F.radOutpatient->SetCaption("&Outpatient");
    F.radOutpatient->OnClick = [E](rtl::TObject*) { E.OutpatientClick(); };
    F.cboCategory = ui::Place<TQBComboBox>(Form, Form, "cboCategory", 8, Row + 64, 100, 21);
    F.cboCategory->SetStyle(qbcsDropDown);
    F.cboCategory->SetPieces("2");
    F.cboCategory->SetVisible(false);

    F.lblUrgency = LabelAt(Form, Form, "lblUrgency", "Urgency", 186, Row);
    F.cboUrgency = ui::Place<TQBComboBox>(Form, Form, "cboUrgency", 186, Row + 16, 180, 21);
    F.cboUrgency->SetStyle(qbcsDropDown);
    F.cboUrgency->SetPieces("2");
    F.cboUrgency->SetCaption("Urgency");
    F.cboUrgency->OnChange = E.Changed;
    F.lblPlace = LabelAt(Form, Form, "lblPlace", "Place of Consultation", 374, Row);
    F.cboPlace = ui::Place<TQBComboBox>(Form, Form, "cboPlace", 374, Row + 16, 208, 21);
    F.cboPlace->SetStyle(qbcsDropDown);
    F.cboPlace->SetPieces("2");
    F.cboPlace->SetCaption("Place of Consultation");
    F.cboPlace->OnChange = E.Changed;
    F.lblAttn = LabelAt(Form, Form, "lblAttn", "Attention", 186, Row + 44);
    F.txtAttn = ui::Place<TQBComboBox>(Form, Form, "txtAttn", 186, Row + 60, 180, 21);
    F.txtAttn->SetStyle(qbcsDropDown);
    F.txtAttn->SetLongList(true);
    F.txtAttn->SetPieces("2,3");
    F.txtAttn->SetLookupPiece(2);
    F.txtAttn->SetCaption("Attention");
    F.txtAttn->OnNeedData = [Attn = F.txtAttn](rtl::TObject*, const std::string& From, int Direction, int) {
        Attn->ForDataUse(SubSetOfPersons(From, Direction));
    };
    F.txtAttn->OnChange = E.Changed;
    F.lblEarliest = LabelAt(Form, Form, "lblEarliest", "Earliest appropriate date:", 374, Row + 44, 200);
    F.calEarliest = ui::Place<TQBDateBox>(Form, Form, "calEarliest", 374, Row + 60, 140, 21);
    F.calEarliest->SetCaption("Earliest appropriate date");
    F.calEarliest->OnChange = E.Changed;

    F.lblProvDiag = LabelAt(Form, Form, "lblProvDiag", "Provisional Diagnosis", 8, Row + 90, 200);
    F.txtProvDiag = ui::Place<TCaptionEdit>(Form, Form, "txtProvDiag", 8, Row + 106, 470, 21);
    F.txtProvDiag->SetMaxLength(180);
    F.txtProvDiag->SetCaption("Provisional Diagnosis");
    F.txtProvDiag->OnChange = [Form, &ProvDx, Field = F.txtProvDiag, E](rtl::TObject* Sender) {
        if (Form->Changing() || ProvDx.PromptMode != "F") return;
        ProvDx.Text = Field->Text();
        E.Changed(Sender);
    };
    F.mnuPopProvDx = rtl::Create<ui::TPopupMenu>(Form);
    F.mnuPopProvDx->SetName("mnuPopProvDx");
    AddItem(Form, F.mnuPopProvDx->Items(), "mnuPopProvDxDelete", "Delete diagnosis")->OnClick =
        [E](rtl::TObject*) { E.DeleteDiagnosis(); };
    F.txtProvDiag->SetPopupMenu(F.mnuPopProvDx);
    F.cmdLexSearch = ui::Place<ui::TButton>(Form, Form, "cmdLexSearch", 486, Row + 104, 96, 25);
    F.cmdLexSearch->SetCaption("Lexicon");
    F.cmdLexSearch->OnClick = [E](rtl::TObject*) { E.LexSearchClick(); };
}

void TakeRequestResponses(TResponses* Responses, const TRequestFields& F) {
    Responses->SetControl(F.cboUrgency, "URGENCY", 1);
    Responses->SetControl(F.cboPlace, "PLACE", 1);
    Responses->SetControl(F.txtAttn, "PROVIDER", 1);
    Responses->SetControl(F.calEarliest, "EARLIEST", 1);
}

void ShowProvDx(TfrmODBase* Form, TCaptionEdit* Field, const TProvisionalDiagnosis& ProvDx) {
    const bool was = Form->Changing();
    Form->SetChanging(true);
    Field->SetText(ProvDxFieldText(ProvDx));
    Form->SetChanging(was);
}

void TakeProvDxResponses(TfrmODBase* Form, TCaptionEdit* Field, TProvisionalDiagnosis& ProvDx) {
    TResponses* responses = Form->Responses();
    if (!responses->EValueFor("MISC", 1).empty()) ProvDx.Text = responses->EValueFor("MISC", 1);
    const std::string code = responses->EValueFor("CODE", 1);
    if (!code.empty()) {
        if (IsActiveICDCode(code)) {
            ProvDx.Code = code;
        } else {
            const std::string second = ProvDx.Reqd == "R" ? "Another code must be selected before the order can be saved."
                                                           : "If another code is not selected, no code will be saved.";
            InfoBox("The provisional diagnosis code is not active as of today's date.\r\n" + second,
                    "Inactive ICD Code", ui::MB_OK | ui::MB_ICONWARNING);
            // the message says the code is lost: the text stays
            ProvDx.Code.clear();
            ProvDx.CodeInactive = true;
        }
    }
    ShowProvDx(Form, Field, ProvDx);
}

}  // namespace zelt
