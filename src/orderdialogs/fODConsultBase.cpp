/*
 * Builds the shared request controls on the form and turns edits to them into calls of
 * ControlChange, which each derived dialog supplies to rebuild its order. A derived dialog first
 * calls the Place methods, then SetCategory or TakeRequestResponses to fill the fields. While the
 * code itself writes to controls it raises the changing flag, so that handlers testing the flag do
 * not take the write for a user's edit. The diagnosis lives in FProvDx, and its edit box is
 * redrawn from there by ShowProvDx.
 */
#include "orderdialogs/fODConsultBase.h"

#include "consults/rConsults.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "encounter/fVOKLex.h"
#include "encounter/rVOK.h"
#include "foundation/QBFn.h"
#include "orderdialogs/uConsultDialogs.h"
#include "orders/uODBase.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt {

TfrmODConsultBase::TfrmODConsultBase(rtl::TComponent* AOwner) : TfrmODBase(AOwner) {}

TfrmODConsultBase::~TfrmODConsultBase() = default;

ui::TLabel* TfrmODConsultBase::LabelAt(ui::TWinControl* Parent, const char* Name, const char* Caption, int X, int Y,
                                       int W) {
    auto* label = ui::Place<ui::TLabel>(this, Parent, Name, X, Y, W, 13);
    label->SetCaption(Caption);
    return label;
}

void TfrmODConsultBase::PlaceReasonBox(int Top, int Height) {
    pnlReason = ui::Place<ui::TPanel>(this, this, "pnlReason", 8, Top, 574, Height);
    lblReason = LabelAt(pnlReason, "lblReason", "Reason for Request", 0, 0, 260);
    // The label takes the top 16 pixels of the panel, so a Height of 116 leaves a memo 100 pixels
    // high. Height must stay above 16.
    memReason = ui::Place<TCaptionMemo>(this, pnlReason, "memReason", 0, 16, 574, Height - 16);
    memReason->SetCaption("Reason for Request");
    memReason->SetWantTabs(true);
    memReason->SetScrollBars(ui::ssBoth);
    memReason->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    memReason->OnExit = [this](rtl::TObject*) { memReasonExit(); };
    // The popup gets the same handler as OnExit, so text changed through the menu is rewrapped and
    // reported just as when the user leaves the memo.
    popReason = MakeReasonPopup(this, "popReason", [this](TCaptionMemo*) { memReasonExit(); }).Menu;
    memReason->SetPopupMenu(popReason);
    WireReasonKeys(memReason);
}

void TfrmODConsultBase::memReasonExit() {
    // The old flag value is put back instead of plain false, so a call made while a load is under
    // way does not end that load's protection early. Rewrapping edits the memo's lines, and the
    // one ControlChange at the end reports the finished text.
    const bool was = Changing();
    SetChanging(true);
    RewrapReason(memReason->Lines());
    SetChanging(was);
    ControlChange();
}

void TfrmODConsultBase::PlaceRequestFields(int Row) {
    gbInptOpt = ui::Place<ui::TGroupBox>(this, this, "gbInptOpt", 8, Row, 170, 60);
    gbInptOpt->SetCaption("Patient will be seen as an:");
    radInpatient = ui::Place<ui::TRadioButton>(this, gbInptOpt, "radInpatient", 8, 16, 150, 17);
    radInpatient->SetCaption("&Inpatient");
    radInpatient->OnClick = [this](rtl::TObject*) { radInpatientClick(); };
    radOutpatient = ui::Place<ui::TRadioButton>(this, gbInptOpt, "radOutpatient", 8, 36, 150, 17);
    radOutpatient->SetCaption("&Outpatient");
    radOutpatient->OnClick = [this](rtl::TObject*) { radOutpatientClick(); };
    cboCategory = ui::Place<TQBComboBox>(this, this, "cboCategory", 8, Row + 64, 100, 21);
    cboCategory->SetStyle(qbcsDropDown);
    cboCategory->SetPieces("2");
    // The user works with the radio buttons. This hidden box carries the same choice as an ID and
    // text, and SetCategory keeps the two in step.
    cboCategory->SetVisible(false);

    lblUrgency = LabelAt(this, "lblUrgency", "Urgency", 186, Row);
    cboUrgency = ui::Place<TQBComboBox>(this, this, "cboUrgency", 186, Row + 16, 180, 21);
    cboUrgency->SetStyle(qbcsDropDown);
    cboUrgency->SetPieces("2");
    cboUrgency->SetCaption("Urgency");
    cboUrgency->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblPlace = LabelAt(this, "lblPlace", "Place of Consultation", 374, Row);
    cboPlace = ui::Place<TQBComboBox>(this, this, "cboPlace", 374, Row + 16, 208, 21);
    cboPlace->SetStyle(qbcsDropDown);
    cboPlace->SetPieces("2");
    cboPlace->SetCaption("Place of Consultation");
    cboPlace->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblAttn = LabelAt(this, "lblAttn", "Attention", 186, Row + 44);
    txtAttn = ui::Place<TQBComboBox>(this, this, "txtAttn", 186, Row + 60, 180, 21);
    txtAttn->SetStyle(qbcsDropDown);
    txtAttn->SetLongList(true);
    txtAttn->SetPieces("2,3");
    txtAttn->SetLookupPiece(2);
    txtAttn->SetCaption("Attention");
    // The list of persons is not loaded up front: the box asks for a portion starting at From in
    // the given Direction whenever it needs more names.
    txtAttn->OnNeedData = [this](rtl::TObject*, const std::string& From, int Direction, int) {
        txtAttn->ForDataUse(SubSetOfPersons(From, Direction));
    };
    txtAttn->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblEarliest = LabelAt(this, "lblEarliest", "Earliest appropriate date:", 374, Row + 44, 200);
    calEarliest = ui::Place<TQBDateBox>(this, this, "calEarliest", 374, Row + 60, 140, 21);
    calEarliest->SetCaption("Earliest appropriate date");
    calEarliest->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };

    lblProvDiag = LabelAt(this, "lblProvDiag", "Provisional Diagnosis", 8, Row + 90, 200);
    txtProvDiag = ui::Place<TCaptionEdit>(this, this, "txtProvDiag", 8, Row + 106, 470, 21);
    txtProvDiag->SetMaxLength(180);
    txtProvDiag->SetCaption("Provisional Diagnosis");
    txtProvDiag->OnChange = [this](rtl::TObject* Sender) {
        // Typed text becomes the diagnosis only in prompt mode F. The FChanging test keeps
        // ShowProvDx from feeding its own display text back into FProvDx.Text.
        if (FChanging || FProvDx.PromptMode != "F") return;
        FProvDx.Text = txtProvDiag->Text();
        ControlChange(Sender);
    };
    mnuPopProvDx = rtl::Create<ui::TPopupMenu>(this);
    mnuPopProvDx->SetName("mnuPopProvDx");
    auto* deleteItem = rtl::Create<ui::TMenuItem>(this);
    deleteItem->SetName("mnuPopProvDxDelete");
    deleteItem->SetCaption("Delete diagnosis");
    deleteItem->OnClick = [this](rtl::TObject*) { DeleteDiagnosis(); };
    mnuPopProvDx->Items()->Add(deleteItem);
    txtProvDiag->SetPopupMenu(mnuPopProvDx);
    cmdLexSearch = ui::Place<ui::TButton>(this, this, "cmdLexSearch", 486, Row + 104, 96, 25);
    cmdLexSearch->SetCaption("Lexicon");
    cmdLexSearch->OnClick = [this](rtl::TObject*) { cmdLexSearchClick(); };
}

void TfrmODConsultBase::SetCategory(bool Inpatient) {
    // Checking a radio button can fire its click handler, which would call this method again. The
    // flag stops that, and its earlier value is restored at the end because a caller may already
    // have raised it.
    const bool was = FChanging;
    FChanging = true;
    radInpatient->SetChecked(Inpatient);
    radOutpatient->SetChecked(!Inpatient);
    // The list is emptied first, so it holds just the current category and SelectByID has one
    // entry to match.
    cboCategory->Items()->Clear();
    cboCategory->Items()->Add(Inpatient ? "I^Inpatient" : "O^Outpatient");
    cboCategory->SelectByID(Inpatient ? "I" : "O");
    // Place and urgency depend on the category, so both lists are loaded again on each switch. The
    // inpatient urgency list has a name that varies by dialog and comes from the virtual
    // InpatientUrgencies.
    FCtrlInits->SetControl(cboPlace, Inpatient ? "Inpt Place" : "Outpt Place");
    FCtrlInits->SetControl(cboUrgency, Inpatient ? InpatientUrgencies() : "Outpt Urgencies");
    FChanging = was;
}

void TfrmODConsultBase::radInpatientClick() {
    if (FChanging) return;
    SetCategory(true);
    ControlChange();
}

void TfrmODConsultBase::radOutpatientClick() {
    if (FChanging) return;
    SetCategory(false);
    ControlChange();
}

void TfrmODConsultBase::TakeRequestResponses() {
    FResponses->SetControl(cboUrgency, "URGENCY", 1);
    FResponses->SetControl(cboPlace, "PLACE", 1);
    FResponses->SetControl(txtAttn, "PROVIDER", 1);
    FResponses->SetControl(calEarliest, "EARLIEST", 1);
}

void TfrmODConsultBase::ShowProvDx() {
    const bool was = FChanging;
    FChanging = true;
    txtProvDiag->SetText(ProvDxFieldText(FProvDx));
    FChanging = was;
}

void TfrmODConsultBase::GetProvDxandValidateCode() {
    // An empty "MISC" answer leaves the text already in FProvDx as it is.
    if (!FResponses->EValueFor("MISC", 1).empty()) FProvDx.Text = FResponses->EValueFor("MISC", 1);
    const std::string code = FResponses->EValueFor("CODE", 1);
    if (!code.empty()) {
        if (IsActiveICDCode(code)) {
            FProvDx.Code = code;
        } else {
            // Reqd equal to R selects the wording that blocks saving. Any other value tells the
            // user that the order can go on without a code.
            const std::string second = FProvDx.Reqd == "R" ? "Another code must be selected before the order can be saved."
                                                            : "If another code is not selected, no code will be saved.";
            InfoBox("The provisional diagnosis code is not active as of today's date.\r\n" + second, "Inactive ICD Code",
                    ui::MB_OK | ui::MB_ICONWARNING);
            // the message says the code is lost: the text stays
            FProvDx.Code.clear();
            FProvDx.CodeInactive = true;
        }
    }
    ShowProvDx();
}

void TfrmODConsultBase::DeleteDiagnosis() {
    // Text and code are cleared together, so that no code stays behind for a diagnosis the user
    // can no longer see.
    FProvDx.Text.clear();
    FProvDx.Code.clear();
    ShowProvDx();
    ControlChange();
}

void TfrmODConsultBase::cmdLexSearchClick() {
    std::string answer;
    LexiconLookup(answer, LX_ICD);
    // When no usable answer was taken from the lexicon, the field and the order stay untouched.
    if (!TakeLexiconAnswer(answer, FProvDx)) return;
    ShowProvDx();
    ControlChange();
}

}  // namespace zelt
