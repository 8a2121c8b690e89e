/*
 * Lets a clinician build an imaging order. Picking an imaging type loads that type's host defaults
 * through LoadDefaults, and InitDialog then fills the lists from them. Each later edit reaches
 * ControlChange, which rebuilds FResponses from the controls and shows the order text; an existing
 * or quick order goes the other way, through SetFromResponses. FChanging must be up while code
 * sets controls, or their change handlers would rebuild FResponses half way. Validate can itself
 * open dialogs for the approving radiologist and the ordering location, and writes their answers
 * into FResponses.
 */
#include "orderdialogs/fODRad.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "chart/uChartFrame.h"
#include "chart/uLkUpLocation.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODRadApproval.h"
#include "orderdialogs/fODRadConShRes.h"
#include "orderdialogs/rODRad.h"
#include "orders/rOrderEvents.h"
#include "orders/rOrders.h"
#include "orders/uOrderResponses.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace fODRad {
// Kept as "id^name", the two pieces ControlChange sends as PROVIDER. Like its neighbours it lives
// at namespace level and so outlasts a form; InitDialog empties it so that one order's approval
// does not pass to the next.
std::string Radiologist;
// Also "id^name". Holds the agreement for categories C and S, while Research serves category R;
// cboCategoryChange empties both before filling one, so a change of category leaves no stale
// source behind.
std::string Contract;
// A single text without pieces: ControlChange sends it as both the internal and the external value
// of RESEARCH.
std::string Research;
// 0 means that no other ordering location was chosen, and ControlChange then sends the encounter's
// location instead. Validate sets it together with AName.
int ALocation = 0;
std::string AName;
std::string IsPregnant;
}  // namespace fODRad

using namespace fODRad;

namespace {

constexpr const char* CRLF = "\r\n";
constexpr const char* Portable = "PORTABLE EXAM";
constexpr const char* LocationHelp =
    "The selected location will be used to determine the ordering location when the patient location does not match "
    "the specified category.";

// The line break goes in front of a line and only when text is already there, so the first message
// has no blank line above it and the last has none below.
void AddLine(std::string& Msg, const std::string& Line) {
    if (!Msg.empty()) Msg += CRLF;
    Msg += Line;
}

ui::TLabel* LabelAt(ui::TCustomForm* Form, const char* Name, const char* Caption, int X, int Y, int Width = 180) {
    auto* label = ui::Place<ui::TLabel>(Form, Form, Name, X, Y, Width, 13);
    label->SetCaption(Caption);
    return label;
}

TQBComboBox* DropDownAt(ui::TCustomForm* Form, const char* Name, const char* Caption, int X, int Y, int Width) {
    auto* combo = ui::Place<TQBComboBox>(Form, Form, Name, X, Y, Width, 21);
    combo->SetStyle(qbcsDropDown);
    // Rows are caret-delimited; the box shows piece 2, while the ID used by SelectByID and ItemID
    // comes from piece 1.
    combo->SetPieces("2");
    combo->SetCaption(Caption);
    combo->SetListItemsOnly(true);
    return combo;
}

// Two letters or digits side by side somewhere in the text.
bool HasTwoAlphanumericsInARow(const std::string& Text) {
    // Starting at 1 gives each character a left neighbour and means that empty or one-character
    // text returns false without entering the loop.
    for (size_t i = 1; i < Text.size(); ++i) {
        const auto a = static_cast<unsigned char>(Text[i - 1]);
        const auto b = static_cast<unsigned char>(Text[i]);
        // Bytes of 128 and up are left out, so parts of a multibyte UTF-8 character never count as
        // letters. "a-b" gives false, "x9" gives true. The unsigned casts above keep std::isalnum
        // within its allowed range.
        if (a < 128 && b < 128 && std::isalnum(a) && std::isalnum(b)) return true;
    }
    return false;
}

std::string Quoted(const char* Words) { return std::string("\"") + Words + "\""; }

}  // namespace

// Builds the controls and fills only the imaging types; the other lists stay empty until a type is
// chosen or SetupDialog runs, since their contents depend on the type's defaults.
TfrmODRad::TfrmODRad(rtl::TComponent* AOwner) : TfrmODBase(AOwner) {
    FFormFirstOpened = true;
    ImageTypeChanged = false;
    SetName("frmODRad");
    SetCaption("Order an Imaging Procedure");
    SetClientSize(620, 530);

    lblImageType = LabelAt(this, "lblImageType", "Imaging Type", 8, 8);
    cboImageType = DropDownAt(this, "cboImageType", "Imaging Type", 8, 24, 200);
    // Only notes that the user changed the type. The costly reload waits for the exit or the
    // closing of the list, so moving through the rows does not load defaults for every type
    // passed. Changes made by code under FChanging are not noted.
    cboImageType->OnChange = [this](rtl::TObject*) {
        if (!FChanging) ImageTypeChanged = true;
    };
    // Both exit and list close call the same method; the first to arrive lowers ImageTypeChanged,
    // so the second does nothing.
    cboImageType->OnExit = [this](rtl::TObject*) { cboImageTypeChange(); };
    cboImageType->OnDropDownClose = [this](rtl::TObject*) { cboImageTypeChange(); };

    lblProcedure = LabelAt(this, "lblProcedure", "Imaging Procedure", 8, 52);
    cboProcedure = ui::Place<TQBComboBox>(this, this, "cboProcedure", 8, 68, 290, 150);
    cboProcedure->SetStyle(qbcsSimple);
    cboProcedure->SetLongList(true);
    cboProcedure->SetPieces("2");
    cboProcedure->SetListItemsOnly(true);
    cboProcedure->SetCaption("Imaging Procedure");
    // Rows are fetched for the current FDisplayGroup, so the group has to be set before InitDialog
    // starts the long list.
    cboProcedure->OnNeedData = [this](rtl::TObject*, const std::string& From, int Direction, int) {
        cboProcedure->ForDataUse(SubsetOfRadProcs(FDisplayGroup, From, Direction));
    };
    cboProcedure->OnMouseClick = [this](rtl::TObject*) { cboProcedureSelect(); };
    cboProcedure->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_RETURN) cboProcedureSelect();
    };
    // Leaving the box also counts as a choice, for a user who tabs away without Enter or a click.
    // Here the modifiers already picked are kept. If the procedure was taken earlier, FLastRadID
    // matches and nothing is reloaded.
    cboProcedure->OnExit = [this](rtl::TObject*) {
        cboProcedureSelect(true);
        if (MessageShown() && (TabIsPressed() || EnterIsPressed()) && memMessage->CanFocus()) memMessage->SetFocus();
    };

    lblAvailMod = LabelAt(this, "lblAvailMod", "Available Modifiers", 310, 8);
    cboAvailMod = DropDownAt(this, "cboAvailMod", "Available Modifiers", 310, 24, 200);
    cboAvailMod->OnMouseClick = [this](rtl::TObject*) { cboAvailModSelect(); };
    // With the list dropped, Enter belongs to the list; it adds a modifier only once the list is
    // closed.
    cboAvailMod->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_RETURN && !cboAvailMod->DroppedDown()) cboAvailModSelect();
    };
    lblSelectMod = LabelAt(this, "lblSelectMod", "Selected Modifiers", 310, 52);
    lstSelectMod = ui::Place<TQBListBox>(this, this, "lstSelectMod", 310, 68, 200, 60);
    lstSelectMod->SetPieces("2");
    lstSelectMod->SetCaption("Selected Modifiers");
    cmdRemove = ui::Place<ui::TButton>(this, this, "cmdRemove", 518, 68, 90, 25);
    cmdRemove->SetCaption("Remove");
    cmdRemove->OnClick = [this](rtl::TObject*) { cmdRemoveClick(); };

    lblRequestDate = LabelAt(this, "lblRequestDate", "Date Desired", 310, 136);
    calRequestDate = ui::Place<TQBDateBox>(this, this, "calRequestDate", 310, 152, 140, 21);
    calRequestDate->SetCaption("Date Desired");
    calRequestDate->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblUrgency = LabelAt(this, "lblUrgency", "Urgency", 460, 136, 140);
    cboUrgency = DropDownAt(this, "cboUrgency", "Urgency", 460, 152, 148);
    cboUrgency->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblTransport = LabelAt(this, "lblTransport", "Transport", 310, 180, 140);
    cboTransport = DropDownAt(this, "cboTransport", "Transport", 310, 196, 140);
    cboTransport->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblCategory = LabelAt(this, "lblCategory", "Category", 460, 180, 140);
    cboCategory = DropDownAt(this, "cboCategory", "Category", 460, 196, 148);
    cboCategory->OnChange = [this](rtl::TObject*) { cboCategoryChange(); };
    lblSubmit = LabelAt(this, "lblSubmit", "Submit To", 310, 224, 140);
    cboSubmit = DropDownAt(this, "cboSubmit", "Submit To", 310, 240, 200);
    cboSubmit->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblAskSubmit = LabelAt(this, "lblAskSubmit", "", 518, 244, 80);
    lblAskSubmit->SetVisible(false);
    lblSubmit508 = ui::Place<ui::TStaticText>(this, this, "lblSubmit508", 310, 264, 290, 17);
    lblSubmit508->SetCaption("Submit To (for screen R.)");
    lblSubmit508->SetVisible(false);

    lblLastExam = LabelAt(this, "lblLastExam", "Exams Over the Last 7 Days", 8, 226, 290);
    lstLastExam = ui::Place<TQBListBox>(this, this, "lstLastExam", 8, 242, 290, 56);
    lstLastExam->SetCaption("Exams Over the Last 7 Days");
    lstLastExam->SetTabStop(false);

    lblPreOp = LabelAt(this, "lblPreOp", "PreOp Scheduled", 310, 286, 140);
    calPreOp = ui::Place<TQBDateBox>(this, this, "calPreOp", 310, 302, 140, 21);
    calPreOp->SetCaption("PreOp Scheduled");
    calPreOp->OnChange = [this](rtl::TObject*) { calPreOpChange(); };
    // Moving backwards with no pregnancy answer given, focus is put on the first button by hand;
    // CanFocus keeps this from happening when the buttons are disabled.
    calPreOp->OnExit = [this](rtl::TObject*) {
        if (ShiftTabIsPressed() && !PregnancyChecked() && radPregnant->CanFocus()) radPregnant->SetFocus();
    };
    chkIsolation = ui::Place<ui::TCheckBox>(this, this, "chkIsolation", 8, 306, 120, 20);
    chkIsolation->SetCaption("Isolation");
    chkIsolation->SetHint("Is patient on isolation procedures?");
    chkIsolation->SetShowHint(true);
    chkIsolation->OnClick = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    // The forward counterpart of the date box's exit above: Tab leads to the pregnancy buttons as
    // long as none of them is checked.
    chkIsolation->OnExit = [this](rtl::TObject*) {
        if (TabIsPressed() && !PregnancyChecked() && radPregnant->CanFocus()) radPregnant->SetFocus();
    };
    grpPregnant = ui::Place<ui::TGroupBox>(this, this, "grpPregnant", 460, 286, 148, 40);
    grpPregnant->SetCaption("Pregnant");
    radPregnant = ui::Place<ui::TRadioButton>(this, grpPregnant, "radPregnant", 6, 16, 44, 18);
    radPregnant->SetCaption("Yes");
    radNotPregnant = ui::Place<ui::TRadioButton>(this, grpPregnant, "radNotPregnant", 50, 16, 40, 18);
    radNotPregnant->SetCaption("No");
    radUnknown = ui::Place<ui::TRadioButton>(this, grpPregnant, "radUnknown", 90, 16, 56, 18);
    radUnknown->SetCaption("Unknown");
    for (ui::TRadioButton* button : {radPregnant, radNotPregnant, radUnknown})
        button->OnClick = [this](rtl::TObject* Sender) { ControlChange(Sender); };

    lblReason = LabelAt(this, "lblReason", "Reason for Study (REQUIRED - 64 characters maximum)", 8, 334, 400);
    txtReason = ui::Place<TCaptionEdit>(this, this, "txtReason", 8, 350, 600, 21);
    txtReason->SetCaption("Reason for Study (REQUIRED)");
    // the host keeps no more than the label promises
    txtReason->SetMaxLength(64);
    txtReason->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblHistory = LabelAt(this, "lblHistory", "Clinical History (Optional)", 8, 378, 300);
    memHistory = ui::Place<TCaptionMemo>(this, this, "memHistory", 8, 394, 600, 60);
    memHistory->SetCaption("Clinical History (Optional)");
    memHistory->SetScrollBars(ui::ssVertical);
    memHistory->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    memHistory->OnExit = [this](rtl::TObject*) { memHistoryExit(); };
    lstCommon = ui::Place<TQBListBox>(this, this, "lstCommon", 8, 8, 10, 10);
    lstCommon->SetVisible(false);

    memOrder->SetBounds(8, 462, 430, 60);
    pnlMessage->SetBounds(8, 462, 430, 60);
    cmdAccept->SetBounds(448, 466, 76, 25);
    cmdQuit->SetBounds(532, 466, 76, 25);
    cmdAccept->OnClick = [this](rtl::TObject* Sender) { cmdAcceptRadClick(Sender); };
    // Assigning OnExit replaces the base form's handler, so that one is copied first and called
    // from inside the new one. It is captured by value because this local is gone when the event
    // fires.
    auto baseExit = pnlMessage->OnExit;
    pnlMessage->OnExit = [this, baseExit](rtl::TObject* Sender) {
        if (baseExit) baseExit(Sender);
        if (TabIsPressed() && cboAvailMod->CanFocus()) cboAvailMod->SetFocus();
        else if (ShiftTabIsPressed() && cboProcedure->CanFocus()) cboProcedure->SetFocus();
    };
    pnlMessage->OnClick = [this](rtl::TObject*) {
        if (cboProcedure->CanFocus()) cboProcedure->SetFocus();
    };

    // the keys go down the left column's choices, then the right's, then the texts
    int order = 0;
    for (ui::TWinControl* control : std::initializer_list<ui::TWinControl*>{
             cboImageType, cboProcedure, cboAvailMod, lstSelectMod, cmdRemove, calRequestDate, cboUrgency, cboTransport,
             cboCategory, cboSubmit, calPreOp, chkIsolation, grpPregnant, txtReason, memHistory, memOrder, cmdAccept,
             cmdQuit})
        control->SetTabOrder(order++);

    SetFillerID("JX");
    StatusText("Loading Dialog Definition");
    FResponses->Clear();
    SetDisplayGroup(0);
    SetAllowQuickOrder(true);
    FResponses->SetDialog("JX OERR EXAM");
    StatusText("Loading Default Values");
    FillImagingTypes();
    ReadEventDivision();
    for (ui::TControl* kept : std::initializer_list<ui::TControl*>{cboImageType, calRequestDate, cboUrgency, cboTransport,
                                                                  cboSubmit, cboCategory, calPreOp, txtReason, memHistory})
        PreserveControl(kept);
    // Women aged 12 to 55, both ends included, must answer themselves. At 11 or 56 "No" is preset
    // and the group leaves the tab order, which also satisfies the check in cmdAcceptRadClick.
    if (Patient && Patient->Sex() == 'F') {
        if (Patient->Age() > 55 || Patient->Age() < 12) {
            radNotPregnant->SetChecked(true);
            grpPregnant->SetTabStop(false);
        }
    } else {
        // Disabled buttons make ControlChange send an empty PREGNANT. The group stays a tab stop
        // only for a screen reader, so that its user can still come across it.
        for (ui::TRadioButton* button : {radPregnant, radNotPregnant, radUnknown}) button->SetEnabled(false);
        grpPregnant->SetTabStop(ScreenReaderSystemActive());
    }
    // a new order starts at its type
    if (FocusableWhenShown(cboImageType)) SetActiveControl(cboImageType->EditBox());
    // The list cannot be dropped usefully from the constructor, as the form is not yet on screen;
    // FirstOpened does it when the frame's monitor calls back.
    if (IChartFrame* frame = ChartFrame())
        frame->FormMonitorBringToFrontEvent(this, 3, [this](rtl::TObject*) { FirstOpened(); });
    StatusText("");
}

TfrmODRad::~TfrmODRad() {
    // The callback registered by the constructor captures this form, so it is replaced by a null
    // one before the form is gone.
    if (IChartFrame* frame = ChartFrame()) frame->FormMonitorBringToFrontEvent(this, 0, nullptr);
}

// Drops the imaging type list once, for a new order only. The flag falls before the other tests,
// so later calls return at once whatever the first one found.
void TfrmODRad::FirstOpened() {
    if (!FFormFirstOpened) return;
    FFormFirstOpened = false;
    if (FPredefineOrder || cboImageType->ItemIndex() >= 0 || cboImageType->DroppedDown()) return;
    if (!ui::Application || !ui::Application->Active()) return;
    // the list dropped is for the keys: the box takes them
    if (cboImageType->EditBox()->CanFocus()) cboImageType->EditBox()->SetFocus();
    cboImageType->SetDroppedDown(true);
}

// Gives 0 when the order is not tied to an event or the host's answer is not a number.
// LoadDefaults passes the result on, so it has to be read before the defaults are.
void TfrmODRad::ReadEventDivision() {
    FEvtDelayDiv = FEvtID > 0 ? rtl::StrToIntDef(GetEventDiv1(std::to_string(FEvtID)), 0) : 0;
}

// Restores the earlier value of FChanging rather than setting false, because SetupDialog calls
// this with the flag already up and needs it to stay so.
void TfrmODRad::FillImagingTypes() {
    const bool was = FChanging;
    FChanging = true;
    rtl::TScopeExit restore([&] { FChanging = was; });
    cboImageType->Items()->Clear();
    const rtl::TStrings& types = SubsetOfImagingTypes();
    for (int i = 0; i < types.Count(); ++i) cboImageType->Items()->Add(types[i]);
}

// Keeps the host's answer in FDefaults for ExtractItems and ExtractDefault, and hands the same
// lines to FCtrlInits for SetControl. InitDialog reads from both, so this must run first.
void TfrmODRad::LoadDefaults(int DisplayGroup) {
    FDefaults.Assign(&ODForRad(Patient->DFN(), FEvtDelayDiv, DisplayGroup));
    FCtrlInits->LoadDefaults(&FDefaults);
}

// Starts the dialog over for the newly chosen type. The flag test makes it harmless to call on
// every exit: without a user change, what has been entered stays.
void TfrmODRad::cboImageTypeChange() {
    if (!ImageTypeChanged) return;
    ImageTypeChanged = false;
    FPredefineOrder = false;
    if (FChanging || cboImageType->ItemIndex() < 0) return;
    // Piece 4 of the type's row is its display group. A missing or non-numeric piece becomes 0,
    // and then nothing is loaded.
    SetDisplayGroup(rtl::StrToIntDef(Piece(cboImageType->Items()->Strings(cboImageType->ItemIndex()), '^', 4), 0));
    if (FDisplayGroup == 0) return;
    LoadDefaults(FDisplayGroup);
    InitDialog();
}

// Puts the controls at the defaults of the current type. It forgets the procedure, agreement and
// location too, so SetupDialog has to call SetFromResponses after it, not before.
void TfrmODRad::InitDialog() {
    // While an existing or quick order is being set up, the base reset is skipped and the reason
    // is left alone. For a new order the reason survives a change of type only if
    // ReasonForStudyCarryOn allows it.
    if (!FEditCopy) {
        TfrmODBase::InitDialog();
        if (!ReasonForStudyCarryOn()) txtReason->Clear();
    }
    FPreOpDate.clear();
    FLastRadID.clear();
    Radiologist.clear();
    Contract.clear();
    Research.clear();
    ALocation = 0;
    AName.clear();
    ReadEventDivision();
    {
        // The block ends before ControlChange below, so the flag is back to its former value by
        // then: a change of type rebuilds the responses, while a call from SetupDialog leaves them
        // untouched for SetFromResponses.
        const bool was = FChanging;
        FChanging = true;
        rtl::TScopeExit restore([&] { FChanging = was; });
        cboProcedure->Items()->Clear();
        lstCommon->Items()->Clear();
        rtl::TStringList lines;
        ExtractItems(&lines, &FDefaults, "ShortList");
        for (int i = 0; i < lines.Count(); ++i) cboProcedure->Items()->Add(lines[i]);
        // Separators follow only groups that have rows; an empty short list leaves no stray line
        // at the top.
        if (lines.Count() > 0) cboProcedure->InsertSeparator();
        lines.Clear();
        ExtractItems(&lines, &FDefaults, "Common Procedures");
        for (int i = 0; i < lines.Count(); ++i) {
            cboProcedure->Items()->Add(lines[i]);
            lstCommon->Items()->Add(lines[i]);
        }
        if (lines.Count() > 0) cboProcedure->InsertSeparator();
        FCtrlInits->SetControl(cboAvailMod, "Modifiers");
        cboAvailMod->SetItemIndex(-1);
        FCtrlInits->SetControl(cboUrgency, "Urgencies");
        FCtrlInits->SetControl(cboTransport, "Transport");
        cboTransport->SelectByID(OrderForInpatient() ? "W" : "A");
        FCtrlInits->SetControl(cboCategory, "Category");
        cboCategory->SelectByID(OrderForInpatient() ? "I" : "O");
        SetupSubmitTo();
        chkIsolation->SetChecked(PatientOnIsolationProcedures(Patient->DFN()));
        lstLastExam->Items()->Clear();
        lines.Clear();
        ExtractItems(&lines, &FDefaults, "Last 7 Days");
        for (int i = 0; i < lines.Count(); ++i) lstLastExam->Items()->Add(lines[i]);
        lstSelectMod->Items()->Clear();
    }
    ControlChange();
    StatusText("Initializing Long List");
    // Comes after the short list and common procedures are in place, and starts from the empty
    // string, the beginning of the host's list.
    cboProcedure->InitLongList("");
    StatusText("");
}

// A disabled box cannot be reached by keys, so for a screen reader its value is repeated in a
// static text, such as "Submit To. Read Only. Value is No Value". The text is read at this moment,
// which is why SetupSubmitTo sets the selection first.
void TfrmODRad::SetSubmitEnabled(bool Enabled) {
    cboSubmit->SetEnabled(Enabled);
    lblSubmit->SetEnabled(Enabled);
    cboSubmit->Font()->SetColor(Enabled ? ui::clWindowText : ui::clGrayText);
    if (!Enabled && ScreenReaderSystemActive()) {
        lblSubmit508->SetCaption(std::string("Submit To") + ". Read Only. Value is " +
                                 (cboSubmit->Text().empty() ? std::string("No Value") : cboSubmit->Text()));
        lblSubmit508->SetVisible(true);
    } else {
        lblSubmit508->SetVisible(false);
    }
}

// Decides from the number of locations and the host's "Ask Submit" answer whether the user must
// choose. The enabled state matters beyond display: Validate demands a location only while the box
// is enabled.
void TfrmODRad::SetupSubmitTo() {
    FCtrlInits->SetControl(cboSubmit, "Submit to");
    const std::string ask = ExtractDefault(&FDefaults, "Ask Submit");
    lblAskSubmit->SetCaption(ask);
    const int count = cboSubmit->Items()->Count();
    // With nothing to choose from the box is locked, so Validate does not block the order for lack
    // of a location.
    if (count == 0) {
        cboSubmit->SetItemIndex(-1);
        SetSubmitEnabled(false);
    } else if (ask == "YES") {
        // A single location is chosen and locked even when the host says to ask, as there is no
        // real choice.
        if (count == 1) {
            cboSubmit->SetItemIndex(0);
            SetSubmitEnabled(false);
        } else {
            // Rows are sorted on the name in piece 2 through a copy, and a stable sort leaves
            // equal names in host order. The selection is then cleared, so a default does not
            // stand in for the user's answer.
            std::vector<std::string> rows;
            for (int i = 0; i < count; ++i) rows.push_back(cboSubmit->Items()->Strings(i));
            std::stable_sort(rows.begin(), rows.end(),
                             [](const std::string& a, const std::string& b) { return Piece(a, '^', 2) < Piece(b, '^', 2); });
            cboSubmit->Items()->Clear();
            for (const std::string& row : rows) cboSubmit->Items()->Add(row);
            cboSubmit->SetItemIndex(-1);
            SetSubmitEnabled(true);
        }
    } else if (ask == "NO") {
        // not asked: the only location or the type's default; with neither the user must choose,
        // else the order would go without a location
        if (count == 1) cboSubmit->SetItemIndex(0);
        SetSubmitEnabled(cboSubmit->ItemIndex() < 0);
    } else {
        // Any answer other than YES or NO, including none, leaves the box open with whatever
        // SetControl selected.
        SetSubmitEnabled(true);
    }
}

// Loads an order being changed, copied or made from a quick order; other actions stop after the
// base call. The order of steps is fixed: type, defaults, InitDialog, then the stored answers over
// the defaults.
void TfrmODRad::SetupDialog(int OrderAction, const std::string& ID) {
    TfrmODBase::SetupDialog(OrderAction, ID);
    if (OrderAction != OA_CHANGE && OrderAction != OA_COPY && OrderAction != OA_QUICK) return;
    FPredefineOrder = true;
    FEditCopy = true;
    FChanging = true;
    // Covers an exception in the steps below, which would otherwise leave FChanging up and
    // ControlChange dead. On the normal path it is released and the flags are lowered by hand,
    // because ControlChange must run before the method ends.
    rtl::TScopeExit restore([&] {
        FChanging = false;
        FEditCopy = false;
    });
    FillImagingTypes();
    // The order's own group wins; the dialog's current one serves only when the order has none.
    const int group = FResponses->DisplayGroup() > 0 ? FResponses->DisplayGroup() : FDisplayGroup;
    for (int i = 0; i < cboImageType->Items()->Count(); ++i)
        if (rtl::StrToIntDef(Piece(cboImageType->Items()->Strings(i), '^', 4), 0) == group) cboImageType->SetItemIndex(i);
    // A changed order keeps its imaging type; a copy or quick order may still move to another.
    if (OrderAction == OA_CHANGE) {
        cboImageType->SetEnabled(false);
        cboImageType->SetColor(ui::clBtnFace);
    }
    ReadEventDivision();
    SetDisplayGroup(group);
    LoadDefaults(group);
    InitDialog();
    SetFromResponses();
    restore.Release();
    FChanging = false;
    FEditCopy = false;
    ShowProcedureMessage();
    // Runs only now, with FChanging down and the controls filled. Any earlier it would have
    // cleared FResponses before SetFromResponses had read them.
    ControlChange();
    FPredefineOrder = false;
}

// Copies the stored responses into the controls. Callers hold FChanging up, since a single control
// event reaching ControlChange would clear the responses still to be read.
void TfrmODRad::SetFromResponses() {
    FResponses->SetControl(cboProcedure, "ORDERABLE", 1);
    // Marks the restored procedure as already handled, so that leaving the box does not count as a
    // new choice and wipe the modifiers.
    if (cboProcedure->ItemIndex() >= 0) FLastRadID = cboProcedure->ItemID();
    lstSelectMod->Items()->Clear();
    // Instances start at 1 and may have gaps, so NextInstance walks them until it returns 0.
    for (int i = FResponses->NextInstance("MODIFIER", 0); i > 0; i = FResponses->NextInstance("MODIFIER", i)) {
        const std::string external = FResponses->EValueFor("MODIFIER", i);
        lstSelectMod->Items()->Add(FResponses->IValueFor("MODIFIER", i) + "^" + external);
        // Only a first guess: a stored MODE is applied a few lines down and overrides it.
        if (external == Portable) cboTransport->SelectByID("P");
    }
    FResponses->SetControl(cboUrgency, "URGENCY", 1);
    // MODE, IMLOC and CLASS are set only when the order carries them; otherwise the boxes keep the
    // values they already have.
    if (FResponses->FindResponseByName("MODE", 1)) FResponses->SetControl(cboTransport, "MODE", 1);
    if (FResponses->FindResponseByName("IMLOC", 1)) FResponses->SetControl(cboSubmit, "IMLOC", 1);
    if (FResponses->FindResponseByName("CLASS", 1)) FResponses->SetControl(cboCategory, "CLASS", 1);
    // a stored reason is held to what the box takes
    if (FResponses->FindResponseByName("REASON", 1))
        txtReason->SetText(rtl::Utf8Left(FResponses->EValueFor("REASON", 1), txtReason->MaxLength()));
    if (FResponses->FindResponseByName("COMMENT", 1))
        memHistory->Lines()->SetText(FResponses->EValueFor("COMMENT", 1));
    if (FResponses->FindResponseByName("YN", 1)) chkIsolation->SetChecked(FResponses->IValueFor("YN", 1) == "1");
    if (FResponses->FindResponseByName("PREOP", 1)) {
        FPreOpDate = FResponses->IValueFor("PREOP", 1);
        // the date itself, so a host that words it otherwise reads it back the same
        const double preOp = rtl::StrToFloatDef(FPreOpDate, 0);
        if (preOp > 0) calPreOp->SetWQDateTime(preOp);
        else calPreOp->SetText(FResponses->EValueFor("PREOP", 1));
    }
    TakeStart();
    if (TResponse* provider = FResponses->FindResponseByName("PROVIDER", 1); provider && !provider->EValue.empty())
        Radiologist = provider->IValue + "^" + provider->EValue;
    // Read from the box after CLASS has been applied above, because the category decides whether
    // CONTRACT or RESEARCH is taken over.
    const std::string category = cboCategory->ItemID();
    if (category == "C" || category == "S") {
        if (TResponse* contract = FResponses->FindResponseByName("CONTRACT", 1); contract && !contract->EValue.empty()) {
            Contract = contract->IValue + "^" + contract->EValue;
            Research.clear();
        }
    } else if (category == "R") {
        if (TResponse* research = FResponses->FindResponseByName("RESEARCH", 1); research && !research->EValue.empty()) {
            Research = research->EValue;
            Contract.clear();
        }
    }
    // The external word is compared without regard to case and matches the Yes, No and Unknown
    // that ControlChange writes. Another word leaves the buttons as they are.
    if (TResponse* pregnant = FResponses->FindResponseByName("PREGNANT", 1); pregnant && !pregnant->EValue.empty()) {
        IsPregnant = pregnant->EValue;
        std::string upper = IsPregnant;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper == "YES") radPregnant->SetChecked(true);
        else if (upper == "NO") radNotPregnant->SetChecked(true);
        else if (upper == "UNKNOWN") radUnknown->SetChecked(true);
    }
}

// START may hold words or a numeric date, since ControlChange stores the box's text as typed. A
// value with a letter, like "T+3", goes back as text; one without is converted to a date. An empty
// one leaves the box alone.
void TfrmODRad::TakeStart() {
    TResponse* start = FResponses->FindResponseByName("START", 1);
    if (!start || start->IValue.empty()) return;
    const bool letters = std::any_of(start->IValue.begin(), start->IValue.end(),
                                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
    if (letters) calRequestDate->SetText(start->IValue);
    else calRequestDate->SetWQDateTime(StrToWQDateTime(start->IValue));
}

// Returns 0 when no row is selected, even if text stands in the box; Validate and ControlChange
// treat that as no procedure.
int TfrmODRad::ProcIEN() const {
    return cboProcedure->ItemIndex() >= 0 ? static_cast<int>(cboProcedure->ItemIEN()) : 0;
}

std::string TfrmODRad::ProcLine() const {
    const int index = cboProcedure->ItemIndex();
    return index >= 0 ? cboProcedure->Items()->Strings(index) : std::string();
}

void TfrmODRad::ShowProcedureMessage() {
    if (ProcIEN() > 0) OrderMessage(ImagingMessage(ProcIEN()));
}

// Takes over a newly picked procedure or quick order. Click, Enter and exit all lead here, and
// FLastRadID lets only the first of them act on the same row.
void TfrmODRad::cboProcedureSelect(bool KeepModifiers) {
    if (cboProcedure->ItemIndex() < 0) return;
    const std::string id = cboProcedure->ItemID();
    if (id.empty() || id == FLastRadID) return;
    FLastRadID = id;
    FPredefineOrder = false;
    std::vector<std::string> kept;
    {
        FChanging = true;
        rtl::TScopeExit restore([&] { FChanging = false; });
        if (!FEditCopy) FResponses->Clear();
        if (KeepModifiers)
            for (int i = 0; i < lstSelectMod->Items()->Count(); ++i) kept.push_back(lstSelectMod->Items()->Strings(i));
        lstSelectMod->Items()->Clear();
        lstLastExam->Items()->Clear();
        // IDs starting with Q are quick orders: "Q57" loads number 57. Its responses are then
        // spread over the controls like those of a stored order.
        if (id[0] == 'Q') FResponses->SetQuickOrder(ExtractInteger(id));
        if (FResponses->QuickOrder() > 0) {
            SetFromResponses();
            // SetFromResponses has replaced the Q row with the real procedure. Remembering that ID
            // keeps the next exit from seeing it as another choice.
            FLastRadID = cboProcedure->ItemID();
        }
        // Kept modifiers are added behind those of the quick order, and an identical row is not
        // added twice.
        for (const std::string& line : kept) {
            bool listed = false;
            for (int i = 0; i < lstSelectMod->Items()->Count() && !listed; ++i)
                listed = lstSelectMod->Items()->Strings(i) == line;
            if (!listed) lstSelectMod->Items()->Add(line);
        }
    }
    ShowProcedureMessage();
    // Stands outside the block so that FChanging is down again; inside it the call would return
    // without building the order.
    ControlChange();
}

// Adds the chosen modifier, or only highlights it if it is already listed, so none is sent twice.
void TfrmODRad::cboAvailModSelect() {
    if (cboAvailMod->ItemIndex() < 0) return;
    const std::string line = cboAvailMod->Items()->Strings(cboAvailMod->ItemIndex());
    // Cut to the same "id^name" form that SetFromResponses stores, because duplicates are found by
    // comparing whole rows.
    const std::string modifier = Piece(line, '^', 1) + "^" + Piece(line, '^', 2);
    int index = -1;
    for (int i = 0; i < lstSelectMod->Items()->Count() && index < 0; ++i)
        if (lstSelectMod->Items()->Strings(i) == modifier) index = i;
    if (index < 0) {
        lstSelectMod->Items()->Add(modifier);
        index = lstSelectMod->Items()->Count() - 1;
    }
    lstSelectMod->SetItemIndex(index);
    if (Piece(line, '^', 2) == Portable) {
        const bool was = FChanging;
        // Held up so that the transport box's own event does not rebuild the order; the call at
        // the end does it once.
        FChanging = true;
        cboTransport->SelectByID("P");
        FChanging = was;
    }
    ControlChange();
}

void TfrmODRad::SetTransportForSetting() { cboTransport->SelectByID(OrderForInpatient() ? "W" : "A"); }

void TfrmODRad::cmdRemoveClick() {
    const int index = lstSelectMod->ItemIndex();
    if (index < 0) return;
    // Read before the row is deleted, as the index then points to another row or none.
    const bool portable = Piece(lstSelectMod->Items()->Strings(index), '^', 2) == Portable;
    lstSelectMod->Items()->Delete(index);
    // Selects the last remaining row, so Remove can be pressed again. With the list empty this is
    // -1, no selection.
    lstSelectMod->SetItemIndex(lstSelectMod->Items()->Count() - 1);
    if (portable) {
        const bool was = FChanging;
        FChanging = true;
        // Without the portable modifier, P no longer follows from anything, so transport returns
        // to W or A.
        SetTransportForSetting();
        FChanging = was;
    }
    ControlChange();
}

// Categories C, R and S need an agreement, asked for here. The FChanging test keeps the dialog
// from opening when code sets the category.
void TfrmODRad::cboCategoryChange() {
    if (FChanging) return;
    // The earlier agreement is handed to SelectSource as its starting value, and the same variable
    // brings back the answer.
    std::string source = !Contract.empty() ? Contract : Research;
    Contract.clear();
    Research.clear();
    const std::string letter = cboCategory->ItemID().substr(0, 1);
    if (letter == "C" || letter == "R" || letter == "S") {
        SelectSource(cboCategory->Font()->Size(), letter, source);
        // "-1" reports that there are no agreements. Both sources stay empty then, and Validate
        // refuses the order until the category or source changes.
        if (source == "-1")
            InfoBox("There are no active agreements of the type specified.", "No Agreements on file",
                    ui::MB_OK | ui::MB_ICONWARNING);
        else if (letter == "R")
            Research = source;
        else
            Contract = source;
    }
    ControlChange();
}

void TfrmODRad::calPreOpChange() {
    // Holds the numeric date as text, the internal value of PREOP, beside the words in the box. It
    // must be set before ControlChange sends it.
    FPreOpDate = calPreOp->Text().empty() ? std::string() : rtl::FloatToStr(calPreOp->WQDateTime());
    ControlChange();
}

void TfrmODRad::memHistoryExit() {
    // Lines are held to 74 characters before the rebuild, so the order text shows the history as
    // it will be sent.
    LimitStringLength(memHistory->Lines(), 74);
    ControlChange();
}

bool TfrmODRad::PregnancyChecked() const {
    return radPregnant->Checked() || radNotPregnant->Checked() || radUnknown->Checked();
}

// Rebuilds all responses from the controls instead of updating just the one that changed, so
// Sender is not needed. What a control does not supply is gone after the Clear; a new field must
// therefore be added here as well.
void TfrmODRad::ControlChange(rtl::TObject*) {
    if (FChanging) return;
    FResponses->Clear();
    if (ProcIEN() > 0) FResponses->Update("ORDERABLE", 1, cboProcedure->ItemID(), cboProcedure->Text());
    else FResponses->Update("ORDERABLE", 1, "", "");
    if (!calRequestDate->Text().empty())
        FResponses->Update("START", 1, calRequestDate->Text(), calRequestDate->Text());
    else
        FResponses->Update("START", 1, "", "");
    if (!cboUrgency->ItemID().empty()) FResponses->Update("URGENCY", 1, cboUrgency->ItemID(), cboUrgency->Text());
    if (!cboTransport->ItemID().empty()) FResponses->Update("MODE", 1, cboTransport->ItemID(), cboTransport->Text());
    if (!cboCategory->ItemID().empty()) FResponses->Update("CLASS", 1, cboCategory->ItemID(), cboCategory->Text());
    if (!cboSubmit->ItemID().empty()) FResponses->Update("IMLOC", 1, cboSubmit->ItemID(), cboSubmit->Text());
    // Disabled buttons send an empty answer. If they are enabled but none is checked, no PREGNANT
    // response is made at all.
    if (!radPregnant->Enabled()) FResponses->Update("PREGNANT", 1, "", "");
    else if (radPregnant->Checked()) FResponses->Update("PREGNANT", 1, "Y", "Yes");
    else if (radNotPregnant->Checked()) FResponses->Update("PREGNANT", 1, "N", "No");
    else if (radUnknown->Checked()) FResponses->Update("PREGNANT", 1, "U", "Unknown");
    if (chkIsolation->Checked()) FResponses->Update("YN", 1, "1", "Yes");
    else FResponses->Update("YN", 1, "0", "No");
    if (!calPreOp->Text().empty()) FResponses->Update("PREOP", 1, FPreOpDate, calPreOp->Text());
    if (!txtReason->Text().empty()) FResponses->Update("REASON", 1, txtReason->Text(), txtReason->Text());
    // A history of nothing but blanks trims to empty and is left out.
    const std::string history = rtl::TrimRight(memHistory->Lines()->Text());
    if (!history.empty()) FResponses->Update("COMMENT", 1, "^WP^", history);
    for (int i = 0; i < lstSelectMod->Items()->Count(); ++i) {
        const std::string line = lstSelectMod->Items()->Strings(i);
        // Rows count from 0 but instances from 1, so the first modifier is instance 1, as
        // SetFromResponses expects.
        FResponses->Update("MODIFIER", i + 1, Piece(line, '^', 1), Piece(line, '^', 2));
    }
    FResponses->Update("PROVIDER", 1, Piece(Radiologist, '^', 1), Piece(Radiologist, '^', 2));
    FResponses->Update("CONTRACT", 1, Piece(Contract, '^', 1), Piece(Contract, '^', 2));
    FResponses->Update("RESEARCH", 1, Research, Research);
    // A location chosen in Validate takes precedence over the encounter's, so later edits do not
    // undo that choice.
    if (ALocation > 0) FResponses->Update("LOCATION", 1, std::to_string(ALocation), AName);
    else if (Encounter)
        FResponses->Update("LOCATION", 1, std::to_string(Encounter->Location()), Encounter->LocationName());
    memOrder->Lines()->SetText(FResponses->OrderText());
}

// Collects every problem in AnErrMsg rather than stopping at the first. It is not a pure check: it
// may ask the user for a radiologist or location and change the responses.
void TfrmODRad::Validate(std::string& AnErrMsg) {
    TfrmODBase::Validate(AnErrMsg);
    if (cboProcedure->Text().empty() || ProcIEN() <= 0) {
        AddLine(AnErrMsg, "An Imaging Procedure must be specified.");
    } else {
        if (cboProcedure->ItemID() != FLastRadID) FResponses->Update("PROVIDER", 1, "", "");
        // Piece 4 of the procedure's row is Y when a radiologist has to approve. The question is
        // asked only while none is known, so a second Accept does not repeat it.
        std::string approval = Piece(ProcLine(), '^', 4);
        if ((approval == "Y" || approval == "y") && Radiologist.empty()) {
            SelectApprovingRadiologist(cboProcedure->Font()->Size(), Radiologist);
            if (!Radiologist.empty())
                FResponses->Update("PROVIDER", 1, Piece(Radiologist, '^', 1), Piece(Radiologist, '^', 2));
            else
                AddLine(AnErrMsg, "This procedure requires Radiologist approval.");
        }
    }
    const std::string reason = txtReason->Text();
    // Both tests are needed: "a b" has three characters but no adjacent pair, and "ab" has the
    // pair but is too short.
    if (rtl::Utf8Length(reason) < 3 || !HasTwoAlphanumericsInARow(reason))
        AddLine(AnErrMsg, "A Reason for Study must be entered.");
    const std::string history = memHistory->Lines()->Text();
    // The history is optional, so only a non-empty one is tested.
    if (!history.empty() && !HasTwoAlphanumericsInARow(history)) {
        AddLine(AnErrMsg, "An incomplete or invalid Clinical History has been entered.");
        AddLine(AnErrMsg, "Please correct or clear.");
    }
    const std::string category = cboCategory->ItemID();
    if (category.empty()) AddLine(AnErrMsg, "A category of examination must be specified.");
    else if (((category == "C" || category == "S") && Contract.empty()) || (category == "R" && Research.empty()))
        AddLine(AnErrMsg, "A source must be specified for Contract/Sharing/Research patients.");
    // An order awaiting admission for someone not yet an inpatient may well say inpatient while
    // the present location is no ward, so the mismatch is not questioned.
    const bool waitsForAdmission = FEvtType == 'A' && Patient && !Patient->Inpatient();
    if (ALocation == 0 && !waitsForAdmission && Encounter && (category == "O" || category == "I")) {
        const bool ward = LocationType(Encounter->Location()) == "W";
        const int type = category == "O" && ward ? LOC_OUTP : category == "I" && !ward ? LOC_INP : -1;
        if (type > 0) {
            LookupLocation(ALocation, AName, type, LocationHelp);
            if (ALocation > 0) {
                FResponses->Update("LOCATION", 1, std::to_string(ALocation), AName);
            } else {
                ALocation = 0;
                AName.clear();
                AddLine(AnErrMsg, "Ordering location must be specified if patient type and order category do not match.");
                const bool was = FChanging;
                // Without the flag, setting the category would run ControlChange and rebuild
                // everything. CLASS and LOCATION are instead put right one by one below.
                FChanging = true;
                cboCategory->SelectByID(OrderForInpatient() ? "I" : "O");
                FChanging = was;
                FResponses->Update("CLASS", 1, cboCategory->ItemID(), cboCategory->Text());
                FResponses->Update("LOCATION", 1, std::to_string(Encounter->Location()), Encounter->LocationName());
            }
        }
    }
    if (cboTransport->Text().empty()) AddLine(AnErrMsg, "A mode of transport must be selected.");
    if (cboSubmit->Enabled() && cboSubmit->ItemIndex() < 0)
        AddLine(AnErrMsg, "A  " + Quoted("Submit To") + "  location must be specified.");
    if (calRequestDate->Text().empty()) {
        AddLine(AnErrMsg, "A " + Quoted("Date Desired") + " must be specified.");
    } else if (!calRequestDate->IsValid()) {
        // The casts drop the fraction, so 100.25 and 100 count as the same day; only a smaller
        // whole number is refused as past.
        AddLine(AnErrMsg, "The " + Quoted("Date Desired") + " you have entered is invalid.");
    } else if (static_cast<int>(calRequestDate->WQDateTime()) < static_cast<int>(WQToday())) {
        AddLine(AnErrMsg, Quoted("Date Desired") + " must not be in the past.");
    }
}

// Asks for the pregnancy answer before the base accept starts. No button being checked stops only
// female patients, since for others the buttons are disabled.
void TfrmODRad::cmdAcceptRadClick(rtl::TObject* Sender) {
    if (Patient && Patient->Sex() == 'F' && !PregnancyChecked()) {
        InfoBox(std::string("This order can not be saved for the following reason(s):") + "\r\r" +
                    "A response for the pregnant field must be selected.",
                "Warning", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    cmdAcceptClick(Sender);
}

}  // namespace zelt
