/*
 * Holds what the older medication dialogs share: the controls, the choice of medication and
 * dispense drug, and the passage of values between controls and order responses. A derived dialog
 * calls CreateDialog, which checks authority and loads defaults, and then InitDialog and
 * StartMedicationList. The first medication is picked in cboMedication; SetAltCombo then puts the
 * drop-down cboMedAlt in its place, and FMedCombo points to whichever is current. FLastMedID and
 * FLastDrug remember the last choices handled, so that click, exit and Return do not repeat the
 * work. FChanging marks the times when controls are being filled by code.
 */
#include "orderdialogs/fODMedOld.h"

#include <cctype>

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "orderdialogs/fODMedFA.h"
#include "orderdialogs/fODMeds.h"
#include "orders/rODBase.h"
#include "orders/uODBase.h"
#include "orders/uOrderResponses.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

// Owner serves as both owner and parent, and the unchecked cast requires it to be a TWinControl.
ui::TLabel* LabelAt(rtl::TComponent* Owner, const char* Name, const char* Caption, int X, int Y, int W = 120) {
    auto* form = static_cast<ui::TWinControl*>(Owner);
    auto* label = ui::Place<ui::TLabel>(Owner, form, Name, X, Y, W, 13);
    label->SetCaption(Caption);
    return label;
}

// Gives the whole caret-delimited line behind the selection, not just the displayed pieces, or an
// empty string when nothing is selected.
std::string SelectedLine(const TQBComboBox* Box) {
    const int i = Box->ItemIndex();
    return i >= 0 && i < Box->Items()->Count() ? (*Box->Items())[i] : std::string();
}

}  // namespace

TfrmODMedOld::TfrmODMedOld(rtl::TComponent* AOwner, char AnOrderType) : TfrmODBase(AOwner), FOrderType(AnOrderType) {
    SetClientSize(600, 440);
    memOrder->SetBounds(8, 364, 420, 68);
    memOrder->SetAnchors(ui::akLeft | ui::akRight | ui::akBottom);
    cmdAccept->SetBounds(436, 372, 76, 25);
    cmdAccept->SetAnchors(ui::akRight | ui::akBottom);
    cmdQuit->SetBounds(520, 372, 72, 25);
    cmdQuit->SetAnchors(ui::akRight | ui::akBottom);
    cmdQuit->SetCancel(true);
    pnlMessage->SetBounds(8, 356, 420, 80);

    lblMedication = LabelAt(this, "lblMedication", "Medication", 8, 4);
    cboMedication = ui::Place<TQBComboBox>(this, this, "cboMedication", 8, 20, 270, 330);
    cboMedication->SetStyle(qbcsSimple);
    // It occupies the same spot as cboMedication and stays hidden until SetAltCombo swaps the two.
    cboMedAlt = ui::Place<TQBComboBox>(this, this, "cboMedAlt", 8, 20, 270, 21);
    cboMedAlt->SetStyle(qbcsDropDown);
    cboMedAlt->SetVisible(false);
    for (TQBComboBox* combo : {cboMedication, cboMedAlt}) {
        combo->SetLongList(true);
        combo->SetPieces("2");
        combo->SetCaption("Medication");
        combo->OnNeedData = [this, combo](rtl::TObject*, const std::string& From, int Direction, int) {
            cboMedicationNeedData(combo, From, Direction);
        };
        // A click followed by leaving the combo calls cboMedicationSelect twice; the second call
        // finds the same ID in FLastMedID and returns.
        combo->OnExit = [this, combo](rtl::TObject*) { cboMedicationSelect(combo); };
        combo->OnMouseClick = [this, combo](rtl::TObject*) { cboMedicationSelect(combo); };
        // Return chooses the highlighted medication, as leaving the list does
        combo->OnKeyDown = [this, combo](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
            if (Key != ui::VK_RETURN || combo->ItemIndex() < 0) return;
            // Clearing the key marks Return as handled here, so it is not processed further.
            Key = 0;
            cboMedicationSelect(combo);
        };
    }

    lblDispense = LabelAt(this, "lblDispense", "Dispense Drug", 288, 4);
    cboDispense = ui::Place<TQBComboBox>(this, this, "cboDispense", 288, 20, 304, 21);
    cboDispense->SetStyle(qbcsDropDown);
    cboDispense->SetListItemsOnly(true);
    // The fourth piece, shown second, is the one CheckFormAlt compares with "NF".
    cboDispense->SetPieces("2,4,3");
    cboDispense->SetTabPositions("30,33");
    cboDispense->SetCaption("Dispense Drug");
    cboDispense->OnExit = [this](rtl::TObject*) { cboDispenseExit(); };
    cboDispense->OnMouseClick = [this](rtl::TObject*) { cboDispenseMouseClick(); };
    cboDispense->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };

    // Controls from here on that are placed at 0, 0 get their real position from the derived
    // dialog.
    lblRoute = LabelAt(this, "lblRoute", "Route", 0, 0);
    cboRoute = ui::Place<TQBComboBox>(this, this, "cboRoute", 0, 0, 120, 21);
    cboRoute->SetStyle(qbcsDropDown);
    cboRoute->SetPieces("2");
    cboRoute->SetCaption("Route");
    lblSchedule = LabelAt(this, "lblSchedule", "Schedule", 0, 0);
    cboSchedule = ui::Place<TQBComboBox>(this, this, "cboSchedule", 0, 0, 120, 21);
    cboSchedule->SetStyle(qbcsDropDown);
    cboSchedule->SetCaption("Schedule");
    lblPriority = LabelAt(this, "lblPriority", "Priority", 0, 0);
    cboPriority = ui::Place<TQBComboBox>(this, this, "cboPriority", 0, 0, 120, 21);
    cboPriority->SetStyle(qbcsDropDown);
    cboPriority->SetListItemsOnly(true);
    cboPriority->SetPieces("2");
    cboPriority->SetCaption("Priority");
    lblComments = LabelAt(this, "lblComments", "Comments", 0, 0);
    memComments = ui::Place<ui::TMemo>(this, this, "memComments", 0, 0, 300, 44);
    for (TQBComboBox* combo : {cboRoute, cboSchedule, cboPriority})
        combo->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    memComments->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
}

TfrmODMedOld::~TfrmODMedOld() = default;

// Returns false with FAbortOrder set when the user may not order medications; the other methods
// test that flag and do nothing. Defaults is called only after that check has passed.
bool TfrmODMedOld::CreateDialog(const std::string& AFillerID, const std::string& ADialog,
                                const rtl::TStrings& (*Defaults)()) {
    SetAllowQuickOrder(true);
    std::string refusal;
    CheckAuthForMeds(refusal, "");
    if (!refusal.empty()) {
        // the launcher closes a dialog that aborted its order
        InfoBox(refusal, "Ordering Restrictions", ui::MB_OK);
        FAbortOrder = true;
        return false;
    }
    SetFillerID(AFillerID);
    StatusText("Loading Dialog Definition");
    FResponses->SetDialog(ADialog);
    StatusText("Loading Default Values");
    FCtrlInits->LoadDefaults(&Defaults());
    return true;
}

void TfrmODMedOld::InitDialog() {
    if (FAbortOrder) return;
    TfrmODBase::InitDialog();
    FLastDrug = 0;
    FLastMedID.clear();
    // MedIEN and the restoring methods work through FMedCombo, so it has to be set before a
    // medication can be read or selected.
    FMedCombo = cboMedication;
    FCtrlInits->SetControl(cboMedication, "ShortList");
    // The separator divides the short list from the long list that follows, and is left out when
    // there is no short list.
    if (cboMedication->Items()->Count() > 0) cboMedication->InsertSeparator();
    FCtrlInits->SetControl(cboSchedule, "Schedules");
    FCtrlInits->SetControl(cboPriority, "Priorities");
}

void TfrmODMedOld::StartMedicationList(const std::string& AStatus) {
    StatusText(AStatus);
    cboMedAlt->SetVisible(false);
    cboMedication->SetVisible(true);
    cboMedication->InitLongList("");
    if (FocusableWhenShown(cboMedication)) SetActiveControl(cboMedication);
    StatusText("");
}

// The order matters: SetOnOISelect needs the medication's IEN and fills the drug list that the
// saved drug is then selected from. Clearing must come before that filling.
void TfrmODMedOld::RestoreMedicationAndDrug() {
    SelectMedicationFromResponses();
    ResetOnMedChange();
    SetOnOISelect();
    SetAltCombo();
    SelectDispenseFromResponses();
    // Recording the restored drug keeps DispenseChosen from running the formulary check on it
    // until another drug is picked.
    FLastDrug = DrugIEN();
}

int TfrmODMedOld::MedIEN() const { return FMedCombo ? static_cast<int>(FMedCombo->ItemIEN()) : 0; }

int TfrmODMedOld::DrugIEN() const { return static_cast<int>(cboDispense->ItemIEN()); }

std::string TfrmODMedOld::DrugLine() const { return SelectedLine(cboDispense); }

// ---- The medication

void TfrmODMedOld::cboMedicationSelect(rtl::TObject* Sender) {
    if (FAbortOrder) return;
    auto* combo = dynamic_cast<TQBComboBox*>(Sender);
    // A sender that is not a combo stands for the current medication combo.
    if (!combo) combo = FMedCombo;
    const std::string id = combo->ItemIndex() >= 0 ? combo->ItemID() : std::string();
    if (id == FLastMedID) return;
    FLastMedID = id;
    FMedCombo = combo;
    FChanging = true;
    // Answers belonging to the previous medication are dropped, unless the dialog itself is the
    // sender.
    if (Sender != this) FResponses->Clear();
    ResetOnMedChange();
    // An ID starting with Q names a quick order: "Q123" loads quick order 123, and reading stops
    // at the first character that is not a digit. The real medication then comes from the
    // responses it loaded.
    if (!id.empty() && id[0] == 'Q') {
        std::string digits;
        for (size_t i = 1; i < id.size() && std::isdigit(static_cast<unsigned char>(id[i])); ++i) digits += id[i];
        FResponses->SetQuickOrder(rtl::StrToIntDef(digits, 0));
        SelectMedicationFromResponses();
    }
    // Item defaults go in first, so that the quick order's own values can then replace them.
    if (MedIEN() > 0) SetOnOISelect();
    if (FResponses->QuickOrder() > 0) RestoreQuickOrder();
    FChanging = false;
    // ControlChange was held back while the fields were filled, so the responses are written once
    // here, after FChanging is released.
    ControlChange(this);
    if (FMedCombo == cboMedication) SetAltCombo();
    // A drug filled in by code gets the same formulary check and message as one the user clicks.
    if (DrugIEN() > 0) cboDispenseMouseClick();
}

void TfrmODMedOld::cboMedicationNeedData(TQBComboBox* Combo, const std::string& StartFrom, int Direction) {
    // Order type 'U' searches the "S.UD RX" set and other types search "S.O RX".
    Combo->ForDataUse(SubSetOfOrderItems(StartFrom, Direction, FOrderType == 'U' ? "S.UD RX" : "S.O RX",
                                         FResponses->QuickOrder()));
}

void TfrmODMedOld::SetAltCombo() {
    // This must be read before FMedCombo is switched below, because MedIEN reads from the current
    // combo.
    const int ien = MedIEN();
    std::string text = cboMedication->Text();
    // The synonym is cut off for the name match: "NAME <SYNONYM>" becomes "NAME" once the trailing
    // space is trimmed.
    if (const size_t synonym = text.find('<'); synonym != std::string::npos) text.resize(synonym);
    text = rtl::TrimRight(text);
    FMedCombo = cboMedAlt;
    // The short list is copied only the first time; later calls find the items already there.
    if (cboMedAlt->Items()->Count() == 0) {
        FCtrlInits->SetListOnly(cboMedAlt, "ShortList");
        if (FOrderType == 'U' && cboMedAlt->Items()->Count() > 0) cboMedAlt->InsertSeparator();
    }
    // The caller may already have FChanging set, as when an order is being restored, so the
    // earlier value is put back and not simply false.
    const bool changing = FChanging;
    FChanging = true;
    // IEN and name together are tried first; if no row matches both, the IEN alone decides.
    if (cboMedAlt->SetExactByIEN(ien, text) < 0) cboMedAlt->SelectByIEN(ien);
    FChanging = changing;
    // the list is not asked again for the medication already chosen
    FLastMedID = cboMedAlt->ItemIndex() >= 0 ? cboMedAlt->ItemID() : FLastMedID;
    // the focus stays on the medication as the other combo takes its place
    ui::TWinControl* active = ActiveControl();
    // Focus may be on a control inside the combo, and it has to be tested before the combo is
    // hidden.
    const bool focused = active && (active == cboMedication || cboMedication->ContainsControl(active));
    cboMedication->SetVisible(false);
    cboMedAlt->SetVisible(true);
    if (focused && cboMedAlt->CanFocus()) SetActiveControl(cboMedAlt);
}

void TfrmODMedOld::SelectMedicationFromResponses() {
    const TResponse* r = FResponses->FindResponseByName("ORDERABLE", 1);
    if (!r) return;
    const int ien = rtl::StrToIntDef(r->IValue, 0);
    if (ien <= 0) return;
    if (FMedCombo->SetExactByIEN(ien, r->EValue) < 0) {
        // The medication may lie outside the rows loaded so far, so the long list is restarted at
        // its name before selecting by IEN.
        FMedCombo->InitLongList(r->EValue);
        FMedCombo->SelectByIEN(ien);
    }
}

// ---- The dispense drug

void TfrmODMedOld::cboDispenseExit() { DispenseChosen(false); }

void TfrmODMedOld::cboDispenseMouseClick() { DispenseChosen(true); }

std::string TfrmODMedOld::DispenseMessageText(int Drug) const { return DispenseMessage(Drug); }

// Handles both click and exit. The formulary check runs only when the drug differs from FLastDrug,
// and FLastDrug is updated last so that the check can still see the difference.
void TfrmODMedOld::DispenseChosen(bool OnClick) {
    if (FAbortOrder) return;
    BeforeDispense();
    if (DrugIEN() != FLastDrug) CheckFormAlt();
    // The drug is read again because CheckFormAlt may have replaced it with an alternative.
    const int drug = DrugIEN();
    if (drug > 0) {
        const std::string message = DispenseMessageText(drug);
        // A click always shows the message again; leaving the field does so only if it is not
        // already on display.
        if (OnClick || !MessageShown() || message != memMessage->Lines()->Text()) OrderMessage(message);
    }
    FLastDrug = drug;
}

void TfrmODMedOld::CheckFormAlt() {
    const int drug = DrugIEN();
    if (drug > 0 && Piece(DrugLine(), '^', 4) == "NF") {
        const TFormularyAlt alt = SelectFormularyAlt(drug, FOrderType);
        if (alt.DrugIEN > 0) {
            // An alternative under another orderable item changes the medication too, which
            // reloads the drug list before the drug is selected below. One under the same item
            // changes only the drug.
            if (alt.OrderableIEN != MedIEN()) {
                FMedCombo->InitLongList(alt.OrderableName);
                FMedCombo->SelectByIEN(alt.OrderableIEN);
                // the drug is not asked about again once the new medication brings it
                FLastDrug = alt.DrugIEN;
                cboMedicationSelect(FMedCombo);
            }
            cboDispense->SelectByIEN(alt.DrugIEN);
        }
    }
    // Runs on every check, whether or not the drug was non-formulary or an alternative was taken.
    AfterFormularyAlt();
}

// ---- Restoring fields

void TfrmODMedOld::SelectDispenseFromResponses() {
    const std::string drug = FResponses->IValueFor("DRUG", 1);
    if (!drug.empty()) cboDispense->SelectByID(drug);
}

void TfrmODMedOld::SelectRouteFromResponses(int AnInstance) {
    const TResponse* r = FResponses->FindResponseByName("ROUTE", AnInstance);
    cboRoute->SetItemIndex(-1);
    if (!r) return;
    // A route missing from the list is shown as plain text. ItemIndex then stays negative, which
    // makes ValidateRoute look it up.
    if (r->IValue.empty() || cboRoute->SelectByID(r->IValue) < 0) cboRoute->SetText(r->EValue);
}

void TfrmODMedOld::SelectScheduleText(const std::string& AText) {
    cboSchedule->SetItemIndex(-1);
    // The first piece must equal the text exactly; a schedule not in the list is kept as typed
    // text.
    for (int i = 0; i < cboSchedule->Items()->Count(); ++i)
        if (Piece((*cboSchedule->Items())[i], '^', 1) == AText) {
            cboSchedule->SetItemIndex(i);
            return;
        }
    cboSchedule->SetText(AText);
}

void TfrmODMedOld::SelectPriorityFromResponses() {
    const std::string urgency = FResponses->IValueFor("URGENCY", 1);
    if (!urgency.empty()) cboPriority->SelectByID(urgency);
}

// Trailing line breaks are removed, so a memo holding nothing but line breaks counts as no
// comment.
std::string TfrmODMedOld::CommentText() const {
    std::string text = memComments->Lines()->Text();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

void TfrmODMedOld::SetCommentText(const std::string& AText) { memComments->Lines()->SetText(AText); }

// ---- Responses

void TfrmODMedOld::WriteResponse(const std::string& APromptID, const std::string& AnIValue,
                                 const std::string& AnEValue) {
    // a field the user cleared must not keep its old answer in the saved order
    FResponses->Clear(APromptID, 0);
    // Two empty values leave the prompt cleared, which is how the callers below remove an answer.
    if (!AnIValue.empty() || !AnEValue.empty()) FResponses->Update(APromptID, 1, AnIValue, AnEValue);
}

void TfrmODMedOld::WriteCommonResponses() {
    const int med = MedIEN();
    // The order text takes the third piece of the medication line, while the dispense drug below
    // uses its second.
    if (med > 0) WriteResponse("ORDERABLE", FMedCombo->ItemID(), Piece(SelectedLine(FMedCombo), '^', 3));
    else WriteResponse("ORDERABLE", "", "");
    if (DrugIEN() > 0) WriteResponse("DRUG", cboDispense->ItemID(), Piece(DrugLine(), '^', 2));
    else WriteResponse("DRUG", "", "");
    if (cboPriority->ItemIndex() >= 0) WriteResponse("URGENCY", cboPriority->ItemID(), cboPriority->Text());
    else WriteResponse("URGENCY", "", "");
    const std::string comment = CommentText();
    // The internal value is just the marker "^WP^"; the comment itself travels as the external
    // value.
    WriteResponse("COMMENT", comment.empty() ? std::string() : "^WP^", comment);
}

void TfrmODMedOld::WriteRouteResponse() {
    if (cboRoute->ItemIndex() >= 0) WriteResponse("ROUTE", cboRoute->ItemID(), Piece(SelectedLine(cboRoute), '^', 3));
    else WriteResponse("ROUTE", cboRoute->Text(), cboRoute->Text());
}

void TfrmODMedOld::ShowOrderText() { memOrder->SetText(FResponses->OrderText()); }

// ---- Validation

void TfrmODMedOld::ValidateMedication(std::string& AnErrMsg) {
    // A chosen medication ends up in cboMedAlt through SetAltCombo, so an empty text there means
    // none has been chosen.
    if (cboMedAlt->Text().empty()) AddMessageLine(AnErrMsg, "Medication must be entered.");
}

// Besides checking, this can change the order: a typed route that is found replaces the ROUTE
// response with its ID and abbreviation.
void TfrmODMedOld::ValidateRoute(std::string& AnErrMsg, bool EmptyAllowed) {
    if (cboRoute->Text().empty()) {
        if (!EmptyAllowed) AddMessageLine(AnErrMsg, "Route must be entered.");
        return;
    }
    // A route picked from the list already has its ID in the response.
    if (cboRoute->ItemIndex() >= 0) return;
    std::string id, abbreviation;
    LookupRoute(cboRoute->Text(), id, abbreviation);
    // a host that knows no such route answers "0", or nothing
    if (!id.empty() && id != "0") WriteResponse("ROUTE", id, abbreviation);
    else AddMessageLine(AnErrMsg, "Route not found in the Medication Routes file.");
}

void TfrmODMedOld::ValidateScheduleEntered(std::string& AnErrMsg) {
    if (cboSchedule->Text().empty()) AddMessageLine(AnErrMsg, "Schedule must be entered.");
}

void TfrmODMedOld::ValidateScheduleText(std::string& AnErrMsg, const std::string& Q0Message) {
    const std::string schedule = cboSchedule->Text();
    // An empty schedule is left to ValidateScheduleEntered, so it is not reported twice.
    if (schedule.empty()) return;
    // both dialogs ask as for an inpatient schedule
    const int valid = ValidSchedule(schedule, 'I');
    // A result of -1 means malformed and 0 means unresolved; other values add no message.
    if (valid == -1) AddMalformedScheduleMessages(AnErrMsg, schedule, Q0Message);
    else if (valid == 0) AddMessageLine(AnErrMsg, "Unable to resolve non-standard schedule.");
}

}  // namespace zelt
