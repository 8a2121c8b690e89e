/*
 * Holds the fields, change tracking, checks and sending shared by the consult and procedure
 * dialogs. A derived constructor places its own controls and calls PlaceFields; its InitDialog
 * fills FDefaults, selects the service or procedure and calls LoadRequestFields. From then on
 * ControlChange gathers the fields and rebuilds FNewRec as the difference from FOldRec. Accepting
 * runs Resubmit, which validates and sends FNewRec, and closing with unsent changes offers the
 * same route. FChanging silences the change handlers while code, and not the user, writes to the
 * controls.
 */
#include "consults/fEditRequest.h"

#include "consults/rConsults.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "encounter/fVOKLex.h"
#include "encounter/rVOK.h"
#include "foundation/QBFn.h"
#include "orderdialogs/uConsultDialogs.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "reports/uRptBox.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Only the end is trimmed: "Pain", "", "Fever", "" gives three lines, keeping the blank one in the
// middle. A text of blanks alone gives an empty vector.
std::vector<std::string> LinesOf(const rtl::TStrings* Lines) {
    std::vector<std::string> lines;
    for (int i = 0; i < Lines->Count(); ++i) lines.push_back(Lines->Strings(i));
    // trailing empty lines are no text of the request
    while (!lines.empty() && rtl::Trim(lines.back()).empty()) lines.pop_back();
    return lines;
}

}  // namespace

TfrmEditRequest::TfrmEditRequest(rtl::TComponent* AOwner, TEditResubmitRec Old)
    : TfrmAutoSz(AOwner), FOldRec(std::move(Old)) {
    // Null lists become empty ones, because later code calls Count() and passes the lists on
    // without testing the pointers.
    for (auto* list : {&FOldRec.RequestReason, &FOldRec.DenyComments, &FOldRec.OtherComments, &FOldRec.NewComments})
        if (!*list) *list = std::make_shared<rtl::TStringList>();
    FNewRec.IEN = FOldRec.IEN;
    FNewRec.RequestType = FOldRec.RequestType;
    // The new record gets lists of its own, so it shares no text with FOldRec.
    FNewRec.RequestReason = std::make_shared<rtl::TStringList>();
    FNewRec.DenyComments = std::make_shared<rtl::TStringList>();
    FNewRec.OtherComments = std::make_shared<rtl::TStringList>();
    FNewRec.NewComments = std::make_shared<rtl::TStringList>();
    SetClientSize(590, 520);
    SetBorderIcons({ui::biSystemMenu});
    SetPosition(ui::poMainFormCenter);
    pnlCombatVet = ui::Place<ui::TPanel>(this, this, "pnlCombatVet", 0, 0, 590, 20);
    txtCombatVet = ui::Place<ui::TStaticText>(this, pnlCombatVet, "txtCombatVet", 4, 3, 580, 15);
    // The derived constructors start their controls below this height, so it must be known before
    // they run. Zero means no band is taking up room.
    FCombatHeight = ShowCombatVetBand(pnlCombatVet, txtCombatVet);
    if (FCombatHeight > 0) txtCombatVet->SetTabStop(true);
    OnCloseQuery = [this](rtl::TObject*, bool& CanClose) { FormCloseQuery(CanClose); };
}

TfrmEditRequest::~TfrmEditRequest() = default;

ui::TLabel* TfrmEditRequest::LabelAt(ui::TWinControl* Parent, const char* Name, const char* Caption, int X, int Y,
                                     int W) {
    auto* label = ui::Place<ui::TLabel>(this, Parent, Name, X, Y, W, 13);
    label->SetCaption(Caption);
    return label;
}

// Places all shared controls relative to Top, which the derived constructor sets just below its
// own. It also fixes the form's height: with Top at 52, row is 270, bottom is 410 and the client
// height is 450. A control added here needs the offsets below it moved as well.
void TfrmEditRequest::PlaceFields(int Top, const char* CommentCaption) {
    lblReason = LabelAt(this, "lblReason", "Reason for Request", 8, Top, 260);
    memReason = ui::Place<TCaptionMemo>(this, this, "memReason", 8, Top + 16, 574, 90);
    memReason->SetCaption("Reason for Request");
    memReason->SetWantTabs(true);
    memReason->SetScrollBars(ui::ssBoth);
    memReason->OnChange = [this](rtl::TObject*) { ControlChange(); };
    memReason->OnExit = [this](rtl::TObject*) { memTextExit(memReason); };
    lblComment = LabelAt(this, "lblComment", CommentCaption, 8, Top + 112, 260);
    memComment = ui::Place<TCaptionMemo>(this, this, "memComment", 8, Top + 128, 574, 50);
    memComment->SetCaption(CommentCaption);
    memComment->SetWantTabs(true);
    memComment->SetScrollBars(ui::ssVertical);
    memComment->OnChange = [this](rtl::TObject*) { ControlChange(); };
    memComment->OnExit = [this](rtl::TObject*) { memTextExit(memComment); };
    // One menu serves both text boxes, so the handler is told which box it was opened on.
    const TReasonPopup popup = MakeReasonPopup(this, "popReason", [this](TCaptionMemo* Memo) {
        // the paragraph of the box the popup was opened on, when that box is the one in use
        if (Memo == ActiveControl()) memTextExit(Memo);
    });
    popReason = popup.Menu;
    popReasonReformat = popup.Reformat;
    memReason->SetPopupMenu(popReason);
    memComment->SetPopupMenu(popReason);
    WireReasonKeys(memReason);
    WireReasonKeys(memComment);

    lblComments = LabelAt(this, "lblComments", "Display Comments:", 8, Top + 190, 110);
    btnCmtCancel = ui::Place<ui::TButton>(this, this, "btnCmtCancel", 120, Top + 184, 90, 25);
    btnCmtCancel->SetCaption("Cancellation");
    // The list is read when the button is clicked. LoadRequestFields disables the button when
    // there are no comments to show.
    btnCmtCancel->OnClick = [this](rtl::TObject*) {
        ReportBox(FOldRec.DenyComments.get(), "Cancellation Comments", true);
    };
    btnCmtOther = ui::Place<ui::TButton>(this, this, "btnCmtOther", 216, Top + 184, 90, 25);
    btnCmtOther->SetCaption("Other");
    btnCmtOther->OnClick = [this](rtl::TObject*) { ReportBox(FOldRec.OtherComments.get(), "Added Comments", true); };

    const int row = Top + 218;
    lblInpOutp = LabelAt(this, "lblInpOutp", "Patient will be seen as an:", 8, row, 170);
    radInpatient = ui::Place<ui::TRadioButton>(this, this, "radInpatient", 16, row + 18, 150, 17);
    radInpatient->SetCaption("&Inpatient");
    radInpatient->OnClick = [this](rtl::TObject*) { radInpatientClick(); };
    radOutpatient = ui::Place<ui::TRadioButton>(this, this, "radOutpatient", 16, row + 38, 150, 17);
    radOutpatient->SetCaption("&Outpatient");
    radOutpatient->OnClick = [this](rtl::TObject*) { radOutpatientClick(); };
    cboCategory = ui::Place<TQBComboBox>(this, this, "cboCategory", 8, row + 64, 100, 21);
    cboCategory->SetStyle(qbcsDropDown);
    cboCategory->SetPieces("2");
    // Never shown, but not idle: SetCategory keeps one row in it, and ControlChange reads the "I"
    // or "O" of the request from there.
    cboCategory->SetVisible(false);
    lblUrgency = LabelAt(this, "lblUrgency", "Urgency", 186, row);
    cboUrgency = ui::Place<TQBComboBox>(this, this, "cboUrgency", 186, row + 16, 180, 21);
    cboUrgency->SetStyle(qbcsDropDown);
    cboUrgency->SetPieces("2");
    cboUrgency->SetCaption("Urgency");
    cboUrgency->OnChange = [this](rtl::TObject*) { ControlChange(); };
    lblPlace = LabelAt(this, "lblPlace", "Place of Consultation", 374, row);
    cboPlace = ui::Place<TQBComboBox>(this, this, "cboPlace", 374, row + 16, 208, 21);
    cboPlace->SetStyle(qbcsDropDown);
    cboPlace->SetPieces("2");
    cboPlace->SetCaption("Place of Consultation");
    cboPlace->OnChange = [this](rtl::TObject*) { ControlChange(); };
    lblAttn = LabelAt(this, "lblAttn", "Attention", 186, row + 44);
    txtAttn = ui::Place<TQBComboBox>(this, this, "txtAttn", 186, row + 60, 180, 21);
    txtAttn->SetStyle(qbcsDropDown);
    txtAttn->SetLongList(true);
    txtAttn->SetPieces("2,3");
    txtAttn->SetLookupPiece(2);
    txtAttn->SetCaption("Attention");
    txtAttn->OnNeedData = [this](rtl::TObject*, const std::string& From, int Direction, int) {
        txtAttn->ForDataUse(SubSetOfPersons(From, Direction));
    };
    txtAttn->OnChange = [this](rtl::TObject*) { ControlChange(); };
    lblEarliest = LabelAt(this, "lblEarliest", "Earliest appropriate date:", 374, row + 44, 200);
    calEarliest = ui::Place<TQBDateBox>(this, this, "calEarliest", 374, row + 60, 140, 21);
    calEarliest->SetCaption("Earliest appropriate date");
    // The date is taken when the box loses focus, not at each keystroke, so FEarliestDate keeps
    // its former value while the user types.
    calEarliest->OnExit = [this](rtl::TObject*) { calEarliestExit(); };
    lblLatest = LabelAt(this, "lblLatest", "Latest appropriate date:", 374, row + 88, 200);
    lblLatest->SetVisible(false);
    calLatest = ui::Place<TQBDateBox>(this, this, "calLatest", 374, row + 104, 140, 21);
    calLatest->SetVisible(false);

    lblProvDiag = LabelAt(this, "lblProvDiag", "Provisional Diagnosis", 8, row + 90, 200);
    txtProvDiag = ui::Place<TCaptionEdit>(this, this, "txtProvDiag", 8, row + 106, 470, 21);
    txtProvDiag->SetMaxLength(180);
    txtProvDiag->SetCaption("Provisional Diagnosis");
    // Typing counts only in prompt mode "F"; otherwise the diagnosis comes from the lexicon. The
    // FChanging test keeps text written by ShowProvDx, which may include the code, from being
    // taken as the diagnosis text.
    txtProvDiag->OnChange = [this](rtl::TObject*) {
        if (FChanging || FProvDx.PromptMode != "F") return;
        FProvDx.Text = txtProvDiag->Text();
        ControlChange();
    };
    mnuPopProvDx = rtl::Create<ui::TPopupMenu>(this);
    mnuPopProvDx->SetName("mnuPopProvDx");
    auto* deleteItem = rtl::Create<ui::TMenuItem>(this);
    deleteItem->SetName("mnuPopProvDxDelete");
    deleteItem->SetCaption("Delete diagnosis");
    deleteItem->OnClick = [this](rtl::TObject*) { DeleteDiagnosis(); };
    mnuPopProvDx->Items()->Add(deleteItem);
    txtProvDiag->SetPopupMenu(mnuPopProvDx);
    cmdLexSearch = ui::Place<ui::TButton>(this, this, "cmdLexSearch", 486, row + 104, 96, 25);
    cmdLexSearch->SetCaption("Lexicon");
    cmdLexSearch->OnClick = [this](rtl::TObject*) { cmdLexSearchClick(); };

    const int bottom = row + 140;
    pnlMessage = ui::Place<ui::TPanel>(this, this, "pnlMessage", 8, bottom, 400, 40);
    memMessage = ui::Place<ui::TRichEdit>(this, pnlMessage, "memMessage", 0, 0, 400, 40);
    memMessage->SetReadOnly(true);
    // Stays hidden unless the procedure dialog has a message with visible text for it.
    pnlMessage->SetVisible(false);
    cmdAccept = ui::Place<ui::TButton>(this, this, "cmdAccept", 420, bottom + 4, 76, 25);
    cmdAccept->SetCaption("Resubmit");
    cmdAccept->OnClick = [this](rtl::TObject*) { cmdAcceptClick(); };
    cmdQuit = ui::Place<ui::TButton>(this, this, "cmdQuit", 506, bottom + 4, 76, 25);
    cmdQuit->SetCaption("Cancel");
    cmdQuit->SetCancel(true);
    cmdQuit->OnClick = [this](rtl::TObject*) { cmdQuitClick(); };
    SetClientHeight(bottom + 40);
}

// Switches the request between inpatient and outpatient and reloads the place and urgency lists
// from FDefaults. Both lists are emptied, so earlier selections are lost and a caller must select
// again afterwards.
void TfrmEditRequest::SetCategory(bool Inpatient) {
    // The former value is put back at the end instead of false, so a call made during loading does
    // not switch change tracking on too early.
    const bool was = FChanging;
    FChanging = true;
    radInpatient->SetChecked(Inpatient);
    radOutpatient->SetChecked(!Inpatient);
    cboCategory->Items()->Clear();
    cboCategory->Items()->Add(Inpatient ? "I^Inpatient" : "O^Outpatient");
    cboCategory->SelectByID(Inpatient ? "I" : "O");
    rtl::TStringList items;
    cboPlace->Items()->Clear();
    ExtractItems(&items, &FDefaults, Inpatient ? "Inpt Place" : "Outpt Place");
    cboPlace->Items()->Assign(&items);
    items.Clear();
    cboUrgency->Items()->Clear();
    // The inpatient section name comes from the derived dialog, as consults and procedures have
    // different urgencies; the outpatient section is shared.
    ExtractItems(&items, &FDefaults, Inpatient ? InpatientUrgencies() : "Outpt Urgencies");
    cboUrgency->Items()->Assign(&items);
    FChanging = was;
    ControlChange();
}

void TfrmEditRequest::radInpatientClick() {
    // SetCategory sets the radio buttons itself; this test keeps a click raised by that from
    // calling it again.
    if (FChanging) return;
    SetCategory(true);
}

void TfrmEditRequest::radOutpatientClick() {
    if (FChanging) return;
    SetCategory(false);
}

// Fills the controls from FOldRec. FDefaults must be loaded and the service or procedure selected
// beforehand, since the lists and the diagnosis prompting are built from them. Callers hold
// FChanging true and call ControlChange once it is lowered.
void TfrmEditRequest::LoadRequestFields(bool EarliestDate) {
    if (FOldRec.InpOutp == "I" || FOldRec.InpOutp == "O") SetCategory(FOldRec.InpOutp == "I");
    else SetCategory(Patient && Patient->Inpatient());
    cboPlace->SelectByID(FOldRec.Place);
    // The urgency is found by its name, ignoring case, and the last match wins. No match leaves
    // -1, which clears the selection so that the user has to choose one.
    int urgency = -1;
    for (int i = 0; i < cboUrgency->Items()->Count(); ++i)
        if (rtl::SameText(cboUrgency->DisplayText(i), FOldRec.UrgencyName)) urgency = i;
    cboUrgency->SetItemIndex(urgency);
    // When false, the box and FEarliestDate stay as the caller left them, as for a prosthetics
    // service.
    if (EarliestDate) {
        calEarliest->SetWQDateTime(FOldRec.EarliestDate);
        FEarliestDate = FOldRec.EarliestDate;
    }
    txtProvDiag->SetText(FOldRec.ProvDiagnosis);
    FProvDx.Text = FOldRec.ProvDiagnosis;
    FProvDx.Code = FOldRec.ProvDxCode;
    if (FOldRec.ProvDxCodeInactive) {
        InfoBox("The provisional diagnosis code is not active as of today's date.\r\nAnother code must be selected",
                "Inactive ICD Code", ui::MB_OK | ui::MB_ICONWARNING);
        // Warning the user is not enough: this flag makes ValidateDiagnosis refuse the request
        // until the code is replaced or the diagnosis deleted.
        FProvDx.CodeInactive = true;
    }
    memReason->Lines()->Assign(FOldRec.RequestReason.get());
    memComment->Clear();
    btnCmtCancel->SetEnabled(FOldRec.DenyComments->Count() > 0);
    btnCmtOther->SetEnabled(FOldRec.OtherComments->Count() > 0);
    txtAttn->InitLongList(FOldRec.AttnName);
    if (FOldRec.Attention > 0) txtAttn->SelectByIEN(FOldRec.Attention);
    else txtAttn->SetItemIndex(-1);
    // Asks DiagnosisPointer() for the selected service or procedure, and works on FProvDx, so both
    // must be set by now.
    SetProvDiagPromptingMode();
    if (FCombatHeight > 0) SetActiveControl(txtCombatVet);
}

void TfrmEditRequest::SetProvDiagPromptingMode() {
    TProvDxControls controls;
    controls.Label = lblProvDiag;
    controls.Field = txtProvDiag;
    controls.Button = cmdLexSearch;
    controls.LabelFollows = true;
    controls.LookupHint = "You must use the \"Lexicon\" button to select a provisional diagnosis for this service.";
    SetProvDxPromptingMode(FProvDx, DiagnosisPointer(), controls);
}

// Writes the diagnosis with FChanging raised, so the field's own handler does not copy the
// displayed text back into FProvDx.Text. Callers therefore call ControlChange themselves.
void TfrmEditRequest::ShowProvDx() {
    const bool was = FChanging;
    FChanging = true;
    txtProvDiag->SetText(ProvDxFieldText(FProvDx));
    FChanging = was;
}

void TfrmEditRequest::cmdLexSearchClick() {
    std::string answer;
    LexiconLookup(answer, LX_ICD);
    // The result is kept in a member because the consult dialog's override reads it after this
    // method returns. Without a pick, neither the field nor FNewRec is refreshed.
    FLexiconPicked = TakeLexiconAnswer(answer, FProvDx);
    if (!FLexiconPicked) return;
    ShowProvDx();
    ControlChange();
}

void TfrmEditRequest::DeleteDiagnosis() {
    // Text, code and flag go together; a flag left behind would still block the request after its
    // code was gone.
    FProvDx.Text.clear();
    FProvDx.Code.clear();
    FProvDx.CodeInactive = false;
    ShowProvDx();
    ControlChange();
}

// Rewrapping edits the lines and can raise OnChange many times. FChanging holds those back, and
// one ControlChange follows at the end.
void TfrmEditRequest::memTextExit(TCaptionMemo* Memo) {
    const bool was = FChanging;
    FChanging = true;
    RewrapReason(Memo->Lines());
    FChanging = was;
    ControlChange();
}

void TfrmEditRequest::calEarliestExit() {
    // An empty box is stored as 0, which ValidateEarliest refuses.
    FEarliestDate = calEarliest->Text().empty() ? 0 : calEarliest->WQDateTime();
    ControlChange();
}

// Collects the present state of all fields and rebuilds FNewRec from it. Nothing is carried over
// from the previous FNewRec, so a field set back to its old value is compared afresh. It also
// keeps FProvDx in step with the diagnosis field.
void TfrmEditRequest::ControlChange() {
    if (FChanging) return;
    TEditedRequest now;
    TakeService(now);
    now.InpOutp = cboCategory->ItemID();
    // An unselected list leaves its members of now at their defaults; the same holds for place and
    // attention below.
    if (cboUrgency->ItemIEN() > 0) {
        now.UrgencyPiece3 = Piece((*cboUrgency->Items())[cboUrgency->ItemIndex()], '^', 3);
        now.UrgencyName = cboUrgency->Text();
    }
    now.EarliestDate = FEarliestDate;
    if (!cboPlace->ItemID().empty()) {
        now.Place = cboPlace->ItemID();
        now.PlaceName = cboPlace->Text();
    }
    if (txtAttn->ItemIEN() > 0) {
        now.Attention = txtAttn->ItemIEN();
        now.AttnName = txtAttn->Text();
    }
    if (!HasVisibleText(txtProvDiag->Text())) {
        // Blanking the field also drops the code, so a code can't be sent without visible text or
        // be reported as inactive.
        FProvDx.Code.clear();
        FProvDx.CodeInactive = false;
    } else {
        // the text alone: the field may show the code after it
        now.DxText = FProvDx.Text;
        now.DxCode = FProvDx.Code;
        // The flag follows the code. If the old code A was inactive, picking B clears it and
        // returning to A sets it again. When the old code was active, the flag is not touched
        // here.
        if (FOldRec.ProvDxCodeInactive) FProvDx.CodeInactive = FProvDx.Code == FOldRec.ProvDxCode;
    }
    now.Reason = LinesOf(memReason->Lines());
    now.NewComments = LinesOf(memComment->Lines());
    FNewRec = ResubmitChanges(FOldRec, now);
}

// Puts the line break before each message except the first, so the text has no trailing break and
// stays empty when nothing was wrong, which ValidSave takes as valid.
void TfrmEditRequest::AddLine(std::string& ErrMsg, const std::string& Line) const {
    if (!ErrMsg.empty()) ErrMsg += "\r\n";
    ErrMsg += Line;
}

void TfrmEditRequest::ValidateUrgency(std::string& ErrMsg) const {
    if (cboUrgency->ItemIEN() == 0) AddLine(ErrMsg, "An urgency must be specified.");
}

void TfrmEditRequest::ValidatePlace(std::string& ErrMsg) const {
    // Tests the text ID, not the number used for urgency, matching how ControlChange takes the
    // place.
    if (cboPlace->ItemID().empty()) AddLine(ErrMsg, "A place of consultation must be specified");
}

void TfrmEditRequest::ValidateReason(std::string& ErrMsg, const std::string& Message) const {
    if (!HasVisibleText(memReason->Lines()->Text())) AddLine(ErrMsg, Message);
}

void TfrmEditRequest::ValidateDiagnosis(std::string& ErrMsg) const {
    // a diagnosis of blanks is no diagnosis
    if (FProvDx.Reqd == "R" && !HasVisibleText(txtProvDiag->Text())) {
        if (FProvDx.PromptMode == "F") AddLine(ErrMsg, "A provisional diagnosis must be entered for consults to this service.");
        else AddLine(ErrMsg, "You must use the \"Lexicon\" button to select a diagnosis for consults to this service.");
    }
    if (FProvDx.CodeInactive)
        AddLine(ErrMsg, "The provisional diagnosis code is not active as of today's date.\r\nAnother code must be selected");
}

void TfrmEditRequest::ValidateEarliest(std::string& ErrMsg) const {
    // Whole numbers are compared, so a time on the present day passes: 3250102.14 counts as
    // 3250102. A date of 0 fails.
    if (static_cast<int>(FEarliestDate) < static_cast<int>(WQToday()))
        AddLine(ErrMsg, "Earliest appropriate date must be today or later.");
}

// Brings FNewRec and FProvDx up to date before checking, since the checks read FProvDx and
// Resubmit sends FNewRec. All failures are shown together in one box.
bool TfrmEditRequest::ValidSave() {
    ControlChange();
    std::string messages;
    Validate(messages);
    const bool valid = messages.empty();
    if (!valid)
        InfoBox("This request cannot be saved for the following reason(s):\r\n\r\n" + messages, "Unable to Save Request",
                ui::MB_OK | ui::MB_ICONWARNING);
    // Takes the user straight to the lexicon when that is the only way to supply the missing
    // diagnosis. The result was settled above, so even after a pick this attempt returns false and
    // the user has to accept again.
    if (FProvDx.Reqd == "R" && FProvDx.PromptMode == "L" && !HasVisibleText(txtProvDiag->Text())) cmdLexSearchClick();
    return valid;
}

// Runs the derived dialog's preparation, validates, then sends. False means that nothing was
// accepted and the dialog should stay open.
bool TfrmEditRequest::Resubmit() {
    BeforeResubmit();
    if (!ValidSave()) return false;
    const std::string answer = ResubmitConsult(FNewRec);
    // Only "0" is success. An answer such as "1^Record in use" shows "Record in use"; one without
    // a second piece is shown whole.
    if (answer != "0") {
        // the host refused: the user's changes stay for another try
        const std::string why = Piece(answer, '^', 2);
        InfoBox(why.empty() ? answer : why, "Unable to Resubmit", ui::MB_OK | ui::MB_ICONWARNING);
        return false;
    }
    // Set only after the host accepted: it lets FormCloseQuery pass without a question and becomes
    // the caller's result.
    FChanged = true;
    return true;
}

void TfrmEditRequest::cmdAcceptClick() {
    // After a failed check or a refusal the dialog stays open with its fields intact.
    if (Resubmit()) Close();
}

void TfrmEditRequest::cmdQuitClick() {
    FChanged = false;
    // Must be set before Close(), which leads to FormCloseQuery.
    FQuitting = true;  // Cancel sends nothing and asks nothing
    Close();
}

// Asks about unsent changes when the window is closed by other means than an accepted request or
// Cancel. The early returns leave CanClose as it came in.
void TfrmEditRequest::FormCloseQuery(bool& CanClose) {
    if (FChanged || FQuitting) return;
    // Picks up the latest field values, so that Changed is judged on what the dialog holds now.
    ControlChange();
    if (!FNewRec.Changed) return;
    // Answering No leaves CanClose alone, and the changes are dropped. After Yes, a failed check
    // or a refusal by the host keeps the dialog open.
    if (InfoBox("Resubmit this request?\r\n\r\n", "Unsaved Changes", ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES)
        CanClose = Resubmit();
}

}  // namespace zelt
