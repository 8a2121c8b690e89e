/*
 * Lets a user add an allergy, edit one or mark one as entered in error, and sends the result to
 * SaveAllergy. EnterEditAllergy sets the mode flags, builds the dialog, calls Create, loads the
 * record or runs the agent lookup, and then shows the form. Control events lead to ControlChange,
 * which copies the controls into NewRec unless Changing is true, while OldRec keeps the record as
 * loaded. cmdOKClick calls ControlChange, then ValidateMessages, which also writes the dates, and
 * then saves. Flags, records and lists live at file level, so the code depends on one dialog at a
 * time.
 */
#include "orderdialogs/fKUVAllgy.h"

#include "accessibility/QZ508AccessibilityManager.h"
#include "accessibility/QZProcesses.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "cover/fCover.h"
#include "cover/rCover.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orderdialogs/fAllgyBox.h"
#include "orderdialogs/fAllgyFind.h"
#include "orders/uOrderMenus.h"
#include "orders/uOrders.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "reports/uRptBox.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

// The open dialog, or nullptr. EnterEditAllergy refuses to start a second one while this is set,
// and the destructor clears it.
TfrmKUVAllergy* frmKUVAllergy = nullptr;

namespace {

// The mode of the dialog. EnterEditAllergy must set these before Create, because
// InitDialogControls reads them to decide what is enabled. uEditing is the case where neither
// adding nor marking in error was asked for.
bool uAddingNew = false;
bool uEditing = false;
bool uEnteredInError = false;
// The record as loaded, used to fill the controls and to tell which symptoms were already on it.
// Both records are made in Create and released by the destructor.
std::unique_ptr<TAllergyRec> OldRec;
// The record to be saved, built up by ControlChange and completed by ValidateMessages.
std::unique_ptr<TAllergyRec> NewRec;
// The sectioned defaults from ODForAllergies; "Top Ten", "Severity" and the other sections are
// picked out by name with ExtractItems.
rtl::TStringList Defaults;
rtl::TStringList AllergyList;
// Symptoms removed during an edit, each with "@" in its fifth piece. ControlChange puts them ahead
// of the selected ones, so the save carries the removals too.
rtl::TStringList uDeletedSymptoms;
// While true, ControlChange returns at once. Code that fills several controls sets it so that a
// half-filled dialog is not copied into NewRec, and must set it back to false before the final
// ControlChange.
bool Changing = false;
// While true, closing a visible dialog asks for confirmation first. cmdOKClick sets it to false
// just before its own Close.
bool FAbort = true;

// The limit AddSymptom applies to the selected list. Its message spells out the number 38 in text,
// so the two have to change together.
constexpr int MaxSymptoms = 38;
const char* const CannotSave = "This item cannot be saved for the following reason(s):";
const char* const CannotSaveCaption = "Unable to Save Allergy/Adverse Reaction";

std::string ObsHistHint() {
    return "OBSERVED: directly observed or occurring while the patient was\r\n"
           "on the suspected causative agent.  Use for new information about\r\n"
           "an allergy/adverse reaction and for recent reactions caused by\r\n"
           "QZ-prescribed medications.\r\n"
           "\r\n"
           "HISTORICAL: reported by the patient as occurring in the past;\r\n"
           "no longer requires intervention";
}

std::string SeverityText() {
    return "MILD - Requires minimal therapeutic intervention \r\n"
           "such as discontinuation of drug(s)\r\n"
           "\r\n"
           "MODERATE - Requires active treatment of adverse reaction, \r\n"
           "or further testing or evaluation to assess extent of non-serious\r\n"
           "outcome (see SEVERE for definition of serious).\r\n"
           "\r\n"
           "SEVERE - Includes any serious outcome, resulting in life- or\r\n"
           "organ-threatening situation or death, significant or permanent\r\n"
           "disability, requiring intervention to prevent permanent impairment \r\n"
           "or damage, or requiring/prolonging hospitalization.";
}

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char can hold for non-ASCII text.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Replaces the combo's items with one named section of Defaults, so Defaults must be loaded first.
void FillCombo(TQBComboBox* Combo, const std::string& Section) {
    rtl::TStringList items;
    ExtractItems(&items, &Defaults, Section);
    Combo->Items()->Assign(&items);
}

// Puts each message on its own line with no blank first line: "" and "A" give "A", then "A" and
// "B" give "A\r\nB".
std::string Joined(const std::string& Sum, const std::string& Message) {
    return Sum.empty() ? Message : Sum + "\r\n" + Message;
}

// Only whether the text is empty matters: any text turns on the hourglass and "" restores the
// default cursor. A run of calls therefore has to end with an empty one, as InitDialogControls
// does for Create.
void SetStatus(const std::string& Text) { ui::Screen->SetCursor(Text.empty() ? ui::crDefault : ui::crHourGlass); }

// The shown date of a symptom line.
std::string ShownDate(double WQ) { return FormatWQDateTime("mmm dd,yyyy@hh:nn", WQ); }

// Called when the dialog closes and when it is discarded unshown, so that no mode carries over to
// the next entry.
void ClearMode() {
    uAddingNew = false;
    uEditing = false;
    uEnteredInError = false;
}

}  // namespace

// Lends out the record being built and does not pass on ownership. It is nullptr until Create has
// run and again once the dialog is destroyed, so callers must check it and not keep it.
const TAllergyRec* AllergyEntryNewRec() { return NewRec.get(); }
const rtl::TStrings& AllergyEntryDeletedSymptoms() { return uDeletedSymptoms; }

// Builds the controls and connects their events, but loads no data. Create does that afterwards,
// and NewRec stays null until then, which is why ControlChange also tests for it.
TfrmKUVAllergy::TfrmKUVAllergy(rtl::TComponent* AOwner) : TfrmOMAction(AOwner) {
    SetName("frmKUVAllergy");
    SetCaption("Enter Allergy or Adverse Reaction");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(600, 500);
    auto label = [this](ui::TWinControl* Parent, const char* Name, const char* Caption, int X, int Y, int W = 160) {
        auto* l = ui::Place<ui::TLabel>(this, Parent, Name, X, Y, W, 15);
        l->SetCaption(Caption);
        return l;
    };
    lblAllergyType = label(this, "lblAllergyType", "Allergy Type:", 0, 0);
    lblAllergyType->SetVisible(false);
    cboAllergyType = ui::Place<TQBComboBox>(this, this, "cboAllergyType", 0, 0, 100, 21);
    cboAllergyType->SetStyle(qbcsDropDown);
    cboAllergyType->SetPieces("2");
    cboAllergyType->SetVisible(false);
    cboAllergyType->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    pgAllergy = ui::Place<ui::TPageControl>(this, this, "pgAllergy", 4, 4, 592, 456);
    tabGeneral = rtl::Create<ui::TTabSheet>(this);
    tabGeneral->SetName("tabGeneral");
    tabGeneral->SetPageControl(pgAllergy);
    tabGeneral->SetCaption("General");
    tabEnteredInError = rtl::Create<ui::TTabSheet>(this);
    tabEnteredInError->SetName("tabEnteredInError");
    tabEnteredInError->SetPageControl(pgAllergy);
    tabEnteredInError->SetCaption("Entered In Error");
    ui::TTabSheet* g = tabGeneral;

    lblAgent = label(g, "lblAgent", "Causative agent:", 8, 8);
    lstAllergy = ui::Place<TQBListBox>(this, g, "lstAllergy", 8, 24, 300, 21);
    lstAllergy->SetPieces("2");
    lstAllergy->SetCaption("Causative Agent");
    lstAllergy->SetTabOrder(0);
    // The list serves as a display of the one chosen agent, so a click drops the selection again;
    // the agent is changed through btnAgent.
    lstAllergy->OnClick = [this](rtl::TObject*) { lstAllergy->SetItemIndex(-1); };
    btnAgent = ui::Place<ui::TButton>(this, g, "btnAgent", 312, 23, 24, 23);
    btnAgent->SetCaption("...");
    btnAgent->SetHint("Causative agent lookup");
    btnAgent->SetTabOrder(1);
    btnAgent->OnClick = [this](rtl::TObject* Sender) { btnAgentClick(Sender); };
    lblNatureOfReaction = label(g, "lblNatureOfReaction", "Nature of Reaction:", 344, 8);
    cboNatureOfReaction = ui::Place<TQBComboBox>(this, g, "cboNatureOfReaction", 344, 24, 236, 21);
    cboNatureOfReaction->SetStyle(qbcsDropDown);
    cboNatureOfReaction->SetPieces("2");
    cboNatureOfReaction->SetCaption("Nature of Reaction");
    cboNatureOfReaction->SetTabOrder(2);
    cboNatureOfReaction->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblNatureOfReaction->SetFocusControl(cboNatureOfReaction);

    lblOriginator = label(g, "lblOriginator", "Originator:", 8, 52);
    cboOriginator = ui::Place<TQBComboBox>(this, g, "cboOriginator", 8, 68, 200, 21);
    cboOriginator->SetStyle(qbcsDropDown);
    cboOriginator->SetLongList(true);
    cboOriginator->SetPieces("2,3");
    cboOriginator->SetCaption("Originator");
    cboOriginator->SetEnabled(false);
    // The long list asks for its names piece by piece: each request passes the text to start from
    // and the direction to SubSetOfPersons.
    cboOriginator->OnNeedData = [this](rtl::TObject*, const std::string& From, int Direction, int) {
        cboOriginator->ForDataUse(SubSetOfPersons(From, Direction));
    };
    cboOriginator->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblOriginator508 = ui::Place<ui::TStaticText>(this, g, "lblOriginator508", 8, 68, 200, 17);
    lblOriginator508->SetVisible(false);
    lblOriginateDate = label(g, "lblOriginateDate", "Origination Date:", 216, 52);
    calOriginated = ui::Place<TQBDateBox>(this, g, "calOriginated", 216, 68, 140, 21);
    calOriginated->SetCaption("Origination Date");
    calOriginated->SetEnabled(false);
    calOriginated->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblOriginateDate508 = ui::Place<ui::TStaticText>(this, g, "lblOriginateDate508", 216, 68, 140, 17);
    lblOriginateDate508->SetVisible(false);
    ckIDBand = ui::Place<ui::TCheckBox>(this, g, "ckIDBand", 364, 70, 120, 17);
    ckIDBand->SetCaption("&ID Band Marked");
    ckIDBand->SetTabOrder(3);
    ckIDBand->OnClick = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    ckChartMarked = ui::Place<ui::TCheckBox>(this, g, "ckChartMarked", 488, 70, 100, 17);
    ckChartMarked->SetCaption("&Marked On Chart");
    ckChartMarked->SetVisible(false);
    ckChartMarked->OnClick = [this](rtl::TObject* Sender) { ControlChange(Sender); };

    lblSymptoms = label(g, "lblSymptoms", "Signs/Symptoms:", 8, 96);
    cboSymptoms = ui::Place<TQBComboBox>(this, g, "cboSymptoms", 8, 112, 200, 150);
    cboSymptoms->SetStyle(qbcsSimple);
    cboSymptoms->SetLongList(true);
    cboSymptoms->SetPieces("2");
    cboSymptoms->SetCaption("Signs and Symptoms");
    cboSymptoms->SetTabOrder(4);
    cboSymptoms->OnNeedData = [this](rtl::TObject*, const std::string& From, int Direction, int) {
        cboSymptoms->ForDataUse(SubsetofSymptoms(From, Direction));
    };
    cboSymptoms->OnMouseClick = [this](rtl::TObject*) { AddSymptom(); };
    // Return adds the highlighted symptom just as a mouse click does. Setting Key to 0 marks the
    // key as used, so nothing further acts on it.
    cboSymptoms->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_RETURN) {
            AddSymptom();
            Key = 0;
        }
    };
    lblSymptoms->SetFocusControl(cboSymptoms);
    lblSelectedSymptoms = label(g, "lblSelectedSymptoms", "Selected Symptoms:", 216, 96);
    lstSelectedSymptoms = ui::Place<TQBListBox>(this, g, "lstSelectedSymptoms", 216, 112, 260, 120);
    lstSelectedSymptoms->SetPieces("2,4");
    lstSelectedSymptoms->SetCaption("Selected Symptoms");
    lstSelectedSymptoms->SetTabOrder(5);
    lstSelectedSymptoms->OnClick = [this](rtl::TObject* Sender) { lstSelectedSymptomsClick(Sender); };
    dlgReactionDateTime = ui::Place<TQBDateBox>(this, g, "dlgReactionDateTime", 216, 238, 160, 21);
    dlgReactionDateTime->SetHint("Enter date/time for selected symptom ");
    dlgReactionDateTime->SetCaption("Symptom date/time");
    dlgReactionDateTime->SetText("NOW");
    dlgReactionDateTime->SetEnabled(false);
    dlgReactionDateTime->SetTabOrder(6);
    dlgReactionDateTime->OnExit = [this](rtl::TObject* Sender) { dlgReactionDateTimeExit(Sender); };
    btnRemove = ui::Place<ui::TButton>(this, g, "btnRemove", 482, 112, 90, 23);
    btnRemove->SetCaption("&Remove");
    btnRemove->SetEnabled(false);
    btnRemove->SetTabOrder(7);
    btnRemove->OnClick = [this](rtl::TObject* Sender) { btnRemoveClick(Sender); };

    grpObsHist = ui::Place<ui::TRadioGroup>(this, g, "grpObsHist", 8, 268, 200, 44);
    grpObsHist->SetColumns(2);
    grpObsHist->Items()->Add("O&bserved");
    grpObsHist->Items()->Add("&Historical");
    grpObsHist->SetTabOrder(8);
    grpObsHist->OnClick = [this](rtl::TObject* Sender) { grpObsHistClick(Sender); };
    lblSeverity = label(g, "lblSeverity", "Severity:", 216, 268);
    cboSeverity = ui::Place<TQBComboBox>(this, g, "cboSeverity", 216, 284, 120, 21);
    cboSeverity->SetStyle(qbcsDropDown);
    cboSeverity->SetPieces("2");
    cboSeverity->SetCaption("Severity");
    cboSeverity->SetTabOrder(9);
    cboSeverity->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    cboSeverity->OnExit = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblSeverity->SetFocusControl(cboSeverity);
    btnSevHelp = ui::Place<ui::TButton>(this, g, "btnSevHelp", 340, 283, 24, 23);
    btnSevHelp->SetCaption("&?");
    btnSevHelp->SetHint("Severity Help");
    btnSevHelp->SetTabOrder(10);
    btnSevHelp->OnClick = [](rtl::TObject*) {
        InfoBox(SeverityText(), "Severity Levels", ui::MB_OK | ui::MB_ICONINFORMATION);
    };
    lblObservedDate = label(g, "lblObservedDate", "Reaction Date/Time:", 372, 268);
    calObservedDate = ui::Place<TQBDateBox>(this, g, "calObservedDate", 372, 284, 160, 21);
    calObservedDate->SetCaption("Reaction Date/Time");
    calObservedDate->SetTabOrder(11);
    calObservedDate->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    // The error text from Validate is not shown here; a date that cannot be read is reported by
    // ValidateMessages when the user presses OK.
    calObservedDate->OnExit = [this](rtl::TObject* Sender) {
        std::string error;
        calObservedDate->Validate(error);
        ControlChange(Sender);
    };

    lblComments = label(g, "lblComments", "Comments:", 8, 318);
    memComments = ui::Place<TCaptionRichEdit>(this, g, "memComments", 8, 334, 440, 56);
    memComments->SetPlainText(true);
    memComments->SetHint("Comments");
    memComments->SetCaption("Comments");
    memComments->SetScrollBars(ui::ssVertical);
    memComments->SetTabOrder(12);
    // The lines are limited to 74 characters before ControlChange copies them, so NewRec receives
    // them in their limited form.
    memComments->OnExit = [this](rtl::TObject* Sender) {
        LimitStringLength(memComments->Lines(), 74);
        ControlChange(Sender);
    };
    lblComments->SetFocusControl(memComments);
    btnDetails = ui::Place<ui::TButton>(this, g, "btnDetails", 456, 318, 128, 23);
    btnDetails->SetCaption("&View Previous Comments");
    btnDetails->SetVisible(false);
    // Reads OldRec when clicked, not when connected, so it shows whichever record was loaded last.
    // FillForEdit makes the button visible only if that record has comments with visible text.
    btnDetails->OnClick = [](rtl::TObject*) { ReportBox(&OldRec->Comments, "View previous comments", false); };
    btnPrevObs = ui::Place<ui::TButton>(this, g, "btnPrevObs", 456, 344, 128, 23);
    btnPrevObs->SetCaption("View &Previous Observations");
    btnPrevObs->SetVisible(false);
    btnPrevObs->OnClick = [](rtl::TObject*) { ReportBox(&OldRec->Observations, "View previous observations", false); };
    btnCurrent = ui::Place<ui::TButton>(this, g, "btnCurrent", 456, 370, 128, 23);
    btnCurrent->SetCaption("&Active Allergies");
    btnCurrent->SetTabOrder(13);
    btnCurrent->OnClick = [](rtl::TObject*) {
        ReportBox(&DetailPosting("A"), "Current Allergies/Adverse Reactions for " + (Patient ? Patient->Name() : ""),
                  true);
    };
    ckNoKnownAllergies = ui::Place<ui::TCheckBox>(this, g, "ckNoKnownAllergies", 8, 396, 160, 17);
    ckNoKnownAllergies->SetCaption("&No Known Allergies");
    ckNoKnownAllergies->SetTabOrder(14);
    ckNoKnownAllergies->OnClick = [this](rtl::TObject* Sender) { ckNoKnownAllergiesClick(Sender); };
    NoAllergylbl508 = ui::Place<ui::TStaticText>(this, g, "NoAllergylbl508", 24, 396, 200, 17);
    NoAllergylbl508->SetCaption("No Known Allergies. Read Only.");
    NoAllergylbl508->SetVisible(false);

    ui::TTabSheet* e = tabEnteredInError;
    ckEnteredInError = ui::Place<ui::TCheckBox>(this, e, "ckEnteredInError", 8, 8, 300, 17);
    ckEnteredInError->SetCaption("&Mark this allergy as \"Entered In Error\"");
    ckEnteredInError->SetVisible(false);
    ckEnteredInError->OnClick = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblEnteredInError = label(e, "lblEnteredInError", "", 8, 32, 560);
    lblEnteredInError->SetAutoSize(false);
    lblEnteredInError->SetWordWrap(true);
    lblErrCmts = label(e, "lblErrCmts", "Comments (optional):", 8, 72, 200);
    memErrCmts = ui::Place<TCaptionRichEdit>(this, e, "memErrCmts", 8, 88, 560, 120);
    memErrCmts->SetPlainText(true);
    memErrCmts->SetCaption("Entered in error comments");
    memErrCmts->SetScrollBars(ui::ssVertical);
    memErrCmts->OnExit = [this](rtl::TObject* Sender) {
        LimitStringLength(memErrCmts->Lines(), 74);
        ControlChange(Sender);
    };
    lblErrCmts->SetFocusControl(memErrCmts);

    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 440, 468, 75, 25);
    cmdOK->SetCaption("&OK");
    cmdOK->SetTabOrder(1);
    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 521, 468, 75, 25);
    cmdCancel->SetCaption("&Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->SetTabOrder(2);
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
    // These helpers answer a screen reader's questions about a control. The two comment boxes
    // return their current text each time they are asked.
    QZ508CompComments = new TQZ508ComponentAccessibility(this);
    QZ508CompComments->SetComponent(memComments);
    QZ508CompComments->OnStateQuery = [this](rtl::TObject*, std::string& Text) { Text = "Comments " + memComments->Text(); };
    // the agent is chosen through the lookup: the reader hears it as a read-only value, not as items
    QZ508CompAgent = new TQZ508ComponentAccessibility(this);
    QZ508CompAgent->SetComponent(lstAllergy);
    QZ508CompAgent->Caption = "Causative Agent";
    QZ508CompAgent->ComponentName = "List Box";
    QZ508CompAgent->Instructions = "Read Only";
    QZ508CompAgent->ItemInstructions = " ";
    QZ508CompAgent->OnStateQuery = [](rtl::TObject*, std::string& Text) { Text = " "; };
    // Speaks the second piece of the only line, the agent's name: "12^PENICILLIN" is read as
    // "PENICILLIN". An empty list gives an empty value.
    QZ508CompAgent->OnValueQuery = [this](rtl::TObject*, std::string& Text) {
        Text = lstAllergy->Items()->Count() > 0 ? Piece(lstAllergy->Items()->Strings(0), '^', 2) : std::string();
    };
    QZ508CompAgent->OnItemQuery = [](rtl::TObject*, uint64_t& Item) { Item = 0; };
    QZ508CompErrCmts = new TQZ508ComponentAccessibility(this);
    QZ508CompErrCmts->SetComponent(memErrCmts);
    QZ508CompErrCmts->OnStateQuery = [this](rtl::TObject*, std::string& Text) { Text = memErrCmts->Text(); };
    OnCloseQuery = [this](rtl::TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    OnClose = [this](rtl::TObject* Sender, ui::TCloseAction& Action) { FormClose(Sender, Action); };
}

// Releases the file-level records and lists together with the dialog, so pointers from
// AllergyEntryNewRec end here. The global pointer is cleared before the cover's allergy list is
// refreshed, so AllergyWindow already reports no window by then.
TfrmKUVAllergy::~TfrmKUVAllergy() {
    OldRec.reset();
    NewRec.reset();
    Defaults.Clear();
    AllergyList.Clear();
    uDeletedSymptoms.Clear();
    if (frmKUVAllergy == this) frmKUVAllergy = nullptr;
    if (frmCover) frmCover->UpdateAllergiesList();
    Destroying();
}

// Resets the file-level state and loads the choices for a new dialog. Runs once after construction
// and before any record is loaded. Changing stays true until the controls have their starting
// values.
void TfrmKUVAllergy::Create() {
    Changing = true;
    FAbort = true;
    SetAbortAction(false);
    uDeletedSymptoms.Clear();
    OldRec = std::make_unique<TAllergyRec>();
    NewRec = std::make_unique<TAllergyRec>();
    SetStatus("Loading Default Values");
    Defaults.Assign(&ODForAllergies());
    SetStatus("Initializing Long List");
    rtl::TStringList topTen;
    ExtractItems(&topTen, &Defaults, "Top Ten");
    cboSymptoms->Items()->Assign(&topTen);
    // A screen reader gets the separator as a text line. Its id piece is empty, so AddSymptom
    // turns it down if the user picks it.
    if (ScreenReaderActive()) cboSymptoms->Items()->Add("^----Separator for end of Top Ten signs and symptoms------");
    else cboSymptoms->InsertSeparator();
    cboSymptoms->InitLongList("");
    // Proposes the current user as originator. The list is first positioned at the user's name so
    // that the entry is there to be selected by number.
    if (User) {
        cboOriginator->InitLongList(User->Name());
        cboOriginator->SelectByIEN(User->RUR());
    }
    pgAllergy->SetActivePage(tabGeneral);
    InitDialogControls();
    Changing = false;
}

// Puts the controls into their starting state for the current mode. Defaults must already be
// loaded, since the combos are filled from its sections.
void TfrmKUVAllergy::InitDialogControls() {
    // The earlier pause is kept so that FormClose, or discard in EnterEditAllergy, can put it
    // back. The setting belongs to the whole application; the longer one gives time to read the
    // Observed/Historical hint.
    FOldHintPause = ui::Application->HintHidePause();
    ui::Application->SetHintHidePause(15000);
    FillCombo(cboAllergyType, "Allergy Types");
    FillCombo(cboSeverity, "Severity");
    FillCombo(cboNatureOfReaction, "Nature of Reaction");
    lstAllergy->Items()->Clear();
    // The first piece "-1" marks this line as a prompt and not an agent. ControlChange,
    // lstAllergySelect and ValidateMessages all test for it.
    lstAllergy->Items()->Add("-1^Click button to search ---->");
    grpObsHist->SetItemIndex(-1);
    calObservedDate->SetText("");
    cboSeverity->SetItemIndex(-1);
    // Severity and reaction date apply to observed reactions, so they stay hidden until
    // grpObsHistClick shows them.
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{cboSeverity, lblSeverity, btnSevHelp, calObservedDate,
                                                               lblObservedDate})
        c->SetVisible(false);
    lstSelectedSymptoms->Items()->Clear();
    memComments->Lines()->Clear();
    // The agent and the observed/historical choice are open for a new entry only; an edit shows
    // them as they were recorded.
    btnAgent->SetEnabled(uAddingNew);
    grpObsHist->SetEnabled(uAddingNew);
    grpObsHist->SetHint(ObsHistHint());
    grpObsHist->SetShowHint(grpObsHist->Enabled());
    ckEnteredInError->SetEnabled(uEditing || uEnteredInError);
    // Marking the ID band needs a patient who is an inpatient and a MarkIDBand setting that allows
    // it. The patient is tested first because there may be none.
    ckIDBand->SetEnabled(Patient && Patient->Inpatient() && MarkIDBand());
    ckChartMarked->SetChecked(uAddingNew);
    ListAllergies(&AllergyList);
    // Decides whether "No Known Allergies" may be chosen. An empty list allows it, and so does a
    // first line with no id and some other text, such as "^Not assessed". Both "12^PENICILLIN" and
    // "^No Known Allergies" fall through to the last branch, where the box is disabled and the
    // list of current allergies can be opened.
    if (AllergyList.Count() == 0) {
        btnCurrent->SetEnabled(false);
        ckNoKnownAllergies->SetEnabled(true);
    } else if (Piece(AllergyList[0], '^', 1).empty() && Piece(AllergyList[0], '^', 2) != "No Known Allergies") {
        ckNoKnownAllergies->SetEnabled(true);
    } else {
        ckNoKnownAllergies->SetEnabled(false);
        btnCurrent->SetEnabled(true);
        NoAllergylbl508->SetVisible(ScreenReaderActive());
    }
    SetStatus("");
    // Has to come before the next call, which would otherwise return without doing anything.
    Changing = false;
    ControlChange(this);
    lblOriginator508->SetVisible(ScreenReaderActive());
    lblOriginateDate508->SetVisible(ScreenReaderActive());
}

// Fills the controls from OldRec, or prepares the entered-in-error page. An IEN of -1 means the
// record could not be loaded; after the message here, EnterEditAllergy sees the same value and
// discards the dialog.
void TfrmKUVAllergy::FillForEdit() {
    if (OldRec->IEN == -1) {
        InfoBox("Unable to load record for editing", "Error Encountered", ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    Changing = true;
    if (uEditing) {
        // Comes before btnAgent is disabled, because ckNoKnownAllergiesClick enables that button
        // when the box is not checked.
        ckNoKnownAllergies->SetChecked(OldRec->NoKnownAllergies);
        btnAgent->SetEnabled(false);
        lstAllergy->Items()->Clear();
        // The leading "^" leaves the id piece empty and puts the agent in the second piece, which
        // the list displays. An empty id is not "-1", so the line counts as a real agent.
        lstAllergy->Items()->Add("^" + OldRec->CausativeAgent);
        lstAllergy->SetItemIndex(0);
        lstAllergySelect();
        cboAllergyType->SelectByID(Piece(OldRec->AllergyType, '^', 1));
        cboNatureOfReaction->SelectByID(Piece(OldRec->NatureOfReaction, '^', 1));
        lstSelectedSymptoms->Items()->Assign(&OldRec->SignsSymptoms);
        calOriginated->SetWQDateTime(OldRec->Originated);
        cboOriginator->InitLongList(OldRec->OriginatorName);
        cboOriginator->SelectByIEN(OldRec->Originator);
        ckIDBand->SetChecked(OldRec->IDBandMarked.Count() > 0);
        ckChartMarked->SetChecked(OldRec->ChartMarked.Count() > 0);
        // Only the first letter counts, in either case: "h^HISTORICAL" gives 'H' and index 1,
        // "o^OBSERVED" gives 'O' and index 0. Empty or other text gives -1, no choice.
        const char kind = OldRec->Observed_Historical.empty()
                              ? ' '
                              : static_cast<char>(std::toupper(static_cast<unsigned char>(OldRec->Observed_Historical[0])));
        grpObsHist->SetItemIndex(kind == 'H' ? 1 : kind == 'O' ? 0 : -1);
        // The date and the severity are set after the group because grpObsHistClick clears the
        // severity and, for an observed reaction, fills in today's date.
        calObservedDate->SetWQDateTime(OldRec->ReactionDate);
        cboSeverity->SelectByID(Piece(OldRec->Severity, '^', 1));
        // Each button appears only if there is text to view; lines holding nothing visible count
        // as none.
        const bool comments = ContainsVisibleChar(OldRec->Comments.Text());
        const bool observations = ContainsVisibleChar(OldRec->Observations.Text());
        btnDetails->SetVisible(comments);
        btnDetails->SetEnabled(comments);
        btnPrevObs->SetVisible(observations);
        btnPrevObs->SetEnabled(observations);
        SetupEnteredInErrorPage();
        // From here changes count again, so the next call copies the whole loaded entry into
        // NewRec without waiting for the user to touch a control.
        Changing = false;
        ControlChange(this);
    } else if (uEnteredInError) {
        SetupEnteredInErrorPage();
        Changing = false;
    }
}

// Shows exactly one of the two pages, according to uEnteredInError. ControlChange and
// ValidateMessages test which page is visible to know what kind of entry they have, so this must
// run before either is relied on.
void TfrmKUVAllergy::SetupEnteredInErrorPage() {
    tabEnteredInError->SetTabVisible(uEnteredInError);
    tabGeneral->SetTabVisible(!uEnteredInError);
    // The check box is hidden, so this line is what sets the mark that ControlChange copies into
    // NewRec->EnteredInError.
    ckEnteredInError->SetChecked(uEnteredInError);
    if (uEnteredInError) {
        pgAllergy->SetActivePage(tabEnteredInError);
        lblEnteredInError->SetCaption("Clicking 'OK' will mark " + Upper(OldRec->CausativeAgent) +
                                      " as 'Entered in Error'.");
        // EnableErrorComments decides whether a comment may be typed. If not, the box is greyed
        // and the focus goes to OK instead.
        if (EnableErrorComments()) {
            memErrCmts->SetEnabled(true);
            memErrCmts->SetColor(ui::clWindow);
            lblErrCmts->SetEnabled(true);
            lblErrCmts->SetCaption("Comments (optional)");
            // EnterEditAllergy gets here before it shows the dialog, so the focus is requested
            // only if the control can take it at that moment.
            if (memErrCmts->CanFocus()) memErrCmts->SetFocus();
        } else {
            memErrCmts->SetEnabled(false);
            memErrCmts->SetColor(ui::clBtnFace);
            lblErrCmts->SetEnabled(false);
            lblErrCmts->SetCaption("Comments (disabled)");
            if (cmdOK->CanFocus()) cmdOK->SetFocus();
        }
    } else {
        pgAllergy->SetActivePage(tabGeneral);
    }
    // Does nothing when called while Changing is true, as it is when EnterEditAllergy loads a
    // record. cmdOKClick therefore calls ControlChange again before it saves.
    ControlChange(this);
}

// Copies the controls into NewRec. There are three ways through: no known allergies takes only the
// originator and the flag, the entered-in-error page takes only the error fields, and otherwise
// the full entry is taken once there is an agent. It can run any number of times, since lists are
// replaced and not extended. The reaction and origination dates are left to ValidateMessages.
void TfrmKUVAllergy::ControlChange(rtl::TObject*) {
    if (Changing || !NewRec) return;
    const double now = WQNow();
    // Zero marks an entry that has no record yet; an edit keeps the number EnterEditAllergy copied
    // from OldRec.
    if (uAddingNew) NewRec->IEN = 0;
    // With no originator selected, the values already in NewRec are kept.
    const auto takeOriginator = [this] {
        if (cboOriginator->ItemIEN() > 0) {
            NewRec->Originator = cboOriginator->ItemIEN();
            NewRec->OriginatorName = Piece(cboOriginator->Items()->Strings(cboOriginator->ItemIndex()), '^', 2);
        }
    };
    if (ckNoKnownAllergies->Checked()) {
        takeOriginator();
        NewRec->NoKnownAllergies = true;
        return;
    }
    if (tabEnteredInError->TabVisible()) {
        NewRec->EnteredInError = ckEnteredInError->Checked();
        if (NewRec->EnteredInError) {
            NewRec->DateEnteredInError = now;
            NewRec->UserEnteringInError = User ? User->RUR() : 0;
            if (ContainsVisibleChar(memErrCmts->Lines()->Text())) NewRec->ErrorComments.Assign(memErrCmts->Lines());
        }
        return;
    }
    if (lstAllergy->Items()->Count() == 0) return;
    const std::string line = lstAllergy->Items()->Strings(0);
    // With the prompt line or a blank agent still showing, nothing below is taken.
    if (Piece(line, '^', 1) == "-1" || lstAllergy->DisplayText(0).empty()) return;
    // Cuts the third piece down to its file root. A piece of KJYU(12,"B" is cut at the first
    // comma, which is then put back, giving KJYU(12, as the root. For XZDRUG the text is also cut
    // at the first double quote, so XZDRUG("T",5 first becomes XZDRUG("T", and then XZDRUG( with
    // nothing after it.
    std::string root = Piece(Piece(line, '^', 3), ',', 1) + ",";
    if (root.find("XZDRUG") != std::string::npos) root = Piece(root, '"', 1);
    // For these two roots, text in angle brackets is dropped along with the one character before
    // it. In "PENICILLIN <PCN>" the bracket is at position 11; the 11 characters before it lose
    // their last one, the space, and leave "PENICILLIN".
    std::string name = Piece(line, '^', 2);
    const size_t bracket = name.find('<');
    if ((root.find("KJYU") != std::string::npos || root.find("XZDRUG") != std::string::npos) &&
        bracket != std::string::npos) {
        const std::string before = name.substr(0, bracket);
        name = before.empty() ? before : before.substr(0, before.size() - 1);
    }
    // Stored as name^id;root. An agent with id 125, name PENICILLIN and root KJYU(12, becomes
    // PENICILLIN^125;KJYU(12, in the record.
    NewRec->CausativeAgent = name + "^" + Piece(line, '^', 1) + ";" + root;
    if (!cboAllergyType->ItemID().empty()) NewRec->AllergyType = cboAllergyType->ItemID() + "^" + cboAllergyType->Text();
    if (!cboNatureOfReaction->ItemID().empty())
        NewRec->NatureOfReaction = cboNatureOfReaction->ItemID() + "^" + cboNatureOfReaction->Text();
    takeOriginator();
    // Assign replaces the whole list, so repeated calls do not pile up duplicates. The removals
    // marked "@" come first and the symptoms still selected follow.
    NewRec->SignsSymptoms.Assign(&uDeletedSymptoms);
    NewRec->SignsSymptoms.AddStrings(lstSelectedSymptoms->Items());
    // Cleared first so that it holds at most one entry, the time of the latest call. An unchecked
    // box leaves it empty; the ID band works the same way.
    NewRec->ChartMarked.Clear();
    if (ckChartMarked->Checked()) NewRec->ChartMarked.Add(rtl::FloatToStr(now));
    NewRec->IDBandMarked.Clear();
    if (ckIDBand->Checked()) NewRec->IDBandMarked.Add(rtl::FloatToStr(now));
    if (grpObsHist->ItemIndex() == 1) NewRec->Observed_Historical = "h^HISTORICAL";
    else if (grpObsHist->ItemIndex() == 0) NewRec->Observed_Historical = "o^OBSERVED";
    // Severity is stored as the bare id, unlike the type and nature above, which are stored as
    // id^text. If the text was wiped out, the old selection is dropped as well, so that control
    // and record agree.
    if (!cboSeverity->ItemID().empty() && !cboSeverity->Text().empty()) {
        NewRec->Severity = cboSeverity->ItemID();
    } else {
        cboSeverity->SetItemIndex(-1);
        NewRec->Severity.clear();
    }
    if (ContainsVisibleChar(memComments->Lines()->Text())) NewRec->NewComments.Assign(memComments->Lines());
}

// Takes the agent on the first line into NewRec if it is neither the prompt nor the one taken last
// time.
void TfrmKUVAllergy::lstAllergySelect() {
    if (lstAllergy->Items()->Count() == 0) return;
    const std::string id = Piece(lstAllergy->Items()->Strings(0), '^', 1);
    if (id != "-1" && id != FLastAllergyID) {
        FLastAllergyID = id;
        ControlChange(this);
    }
}

// Puts a lookup result into the dialog. The pieces read from the line are 1 the id, 2 the name, 3
// the source of the root and 4 the allergy type.
void TfrmKUVAllergy::TakeAgent(const std::string& Line) {
    lstAllergy->Items()->Clear();
    lstAllergy->Items()->Add(Line);
    // The type is selected before lstAllergySelect, whose ControlChange copies the type into
    // NewRec with the agent.
    cboAllergyType->SelectByID(Piece(Line, '^', 4));
    lstAllergySelect();
}

// Handles the three results of the lookup: "-1" means no known allergies, a full line is a chosen
// agent, and an empty string closes the dialog. FAbort is still true in the last case, so
// FormCloseQuery asks the user first.
void TfrmKUVAllergy::btnAgentClick(rtl::TObject*) {
    std::string agent;
    AllergyLookup(agent, ckNoKnownAllergies->Enabled());
    if (Piece(agent, '^', 1) == "-1") {
        ckNoKnownAllergies->SetChecked(true);
        ControlChange(this);
    } else if (!agent.empty()) {
        TakeAgent(agent);
        // Needed when the same agent is picked again: lstAllergySelect skips an id it has already
        // taken.
        ControlChange(this);
    } else {
        Close();
    }
}

// Copies the highlighted symptom to the selected list and selects it there, ready for a date to be
// entered.
void TfrmKUVAllergy::AddSymptom() {
    if (cboSymptoms->ItemIndex() < 0) return;
    const std::string item = cboSymptoms->Items()->Strings(cboSymptoms->ItemIndex());
    const std::string id = cboSymptoms->ItemID();
    if (cboSymptoms->Text().empty() || id.empty()) return;
    rtl::TStrings* selected = lstSelectedSymptoms->Items();
    // A symptom is listed once. The duplicate test comes before the limit, so picking one that is
    // already there is ignored quietly even when the list is full.
    for (int i = 0; i < selected->Count(); ++i)
        if (Piece((*selected)[i], '^', 1) == id || (*selected)[i] == item) return;
    if (selected->Count() >= MaxSymptoms) {
        InfoBox("A maximum of 38 signs/symptoms may be selected.", "Too many signs/symptoms",
                ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    // The third piece, if there is one, is used as the name in place of the second:
    // "7^HIVES^URTICARIA" is added as "7^URTICARIA", and "7^HIVES" stays "7^HIVES". The date
    // pieces 3 and 4 are filled in later by dlgReactionDateTimeExit.
    const std::string name = Piece(item, '^', 3).empty() ? Piece(item, '^', 2) : Piece(item, '^', 3);
    selected->Add(id + "^" + name);
    lstSelectedSymptoms->SetItemIndex(selected->Count() - 1);
    lstSelectedSymptomsClick(this);
    ControlChange(this);
}

void TfrmKUVAllergy::btnRemoveClick(rtl::TObject*) {
    const int index = lstSelectedSymptoms->ItemIndex();
    if (index < 0) return;
    rtl::TStrings* selected = lstSelectedSymptoms->Items();
    // A copy, because the line is still needed for the list of removals and the item itself is
    // about to be deleted.
    const std::string line = (*selected)[index];
    // Only a symptom that came with the loaded record needs a removal mark: "7^HIVES" is kept as
    // "7^HIVES^^^@". One that was added in this dialog is simply dropped, as there is nothing
    // recorded to take back.
    if (uEditing && OldRec && OldRec->SignsSymptoms.IndexOf(line) >= 0) {
        std::string removed = line;
        SetPiece(removed, '^', 5, "@");
        uDeletedSymptoms.Add(removed);
    }
    selected->Delete(index);
    // Selects the neighbour above, or the new first line if the first was removed. Removing index
    // 2 selects 1. If the list is now empty, the call below disables the date box and the button.
    if (index > 0) lstSelectedSymptoms->SetItemIndex(index - 1);
    else if (selected->Count() > 0) lstSelectedSymptoms->SetItemIndex(0);
    lstSelectedSymptomsClick(this);
    ControlChange(this);
}

// Brings the date box and the Remove button in line with the selection. Other methods call it
// after they change the selection in code.
void TfrmKUVAllergy::lstSelectedSymptomsClick(rtl::TObject*) {
    const int index = lstSelectedSymptoms->ItemIndex();
    dlgReactionDateTime->SetEnabled(index >= 0);
    btnRemove->SetEnabled(index >= 0);
    if (index < 0) return;
    const std::string date = Piece(lstSelectedSymptoms->Items()->Strings(index), '^', 3);
    // A symptom without a date leaves the box as it is, so it still shows "NOW" or the date of an
    // earlier symptom.
    if (!date.empty()) dlgReactionDateTime->SetWQDateTime(rtl::StrToFloatDef(date, 0));
}

// Writes the entered date into the selected symptom as the user leaves the box. Without a
// selection or a readable date the line is not touched, and a date later than now is refused with
// a message.
void TfrmKUVAllergy::dlgReactionDateTimeExit(rtl::TObject*) {
    const int index = lstSelectedSymptoms->ItemIndex();
    if (index < 0) return;
    const double when = dlgReactionDateTime->WQDateTime();
    if (when <= 0) return;
    if (when > WQNow()) {
        InfoBox("Reaction dates in the future are not allowed.", "Invalid date", ui::MB_OK | ui::MB_ICONWARNING);
    } else {
        std::string line = lstSelectedSymptoms->Items()->Strings(index);
        // The third piece holds the value that is saved, and the fourth the same moment as text,
        // which the list displays beside the name. They must be set together.
        SetPiece(line, '^', 3, rtl::FloatToStr(when));
        SetPiece(line, '^', 4, ShownDate(when));
        lstSelectedSymptoms->Items()->SetStrings(index, line);
        lstSelectedSymptoms->SetItemIndex(index);
    }
    ControlChange(this);
}

// Shows the severity and date controls for an observed reaction and hides them otherwise. A
// severity picked earlier is cleared either way.
void TfrmKUVAllergy::grpObsHistClick(rtl::TObject*) {
    Changing = true;
    {
        // The guard ends with the inner block, so Changing is false again when ControlChange runs
        // below. Without the braces it would still be true there and the choice would not reach
        // NewRec.
        rtl::TScopeExit changing([] { Changing = false; });
        cboSeverity->SetItemIndex(-1);
        const bool observed = grpObsHist->ItemIndex() == 0;
        for (ui::TControl* c : std::initializer_list<ui::TControl*>{cboSeverity, lblSeverity, btnSevHelp,
                                                                   calObservedDate, lblObservedDate})
            c->SetVisible(observed);
        if (observed) calObservedDate->SetWQDateTime(WQToday());
    }
    ControlChange(this);
}

// Turns the entry controls off when no known allergies is checked and on again when it is cleared,
// then passes the new state to NewRec.
void TfrmKUVAllergy::ckNoKnownAllergiesClick(rtl::TObject*) {
    FNKAOrder = ckNoKnownAllergies->Checked();
    const bool entering = !FNKAOrder;
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{
             btnAgent, cboAllergyType, lblAllergyType, cboNatureOfReaction, lblNatureOfReaction, lstAllergy, lblAgent,
             cboSymptoms, lblSymptoms, lstSelectedSymptoms, lblSelectedSymptoms, grpObsHist, memComments,
             lblComments, calObservedDate, lblObservedDate, cboSeverity, lblSeverity, btnSevHelp,
             dlgReactionDateTime})
        c->SetEnabled(entering);
    tabEnteredInError->SetTabVisible(uEnteredInError);
    tabGeneral->SetTabVisible(!uEnteredInError);
    ControlChange(this);
}

// Returns the reasons the entry cannot be saved, one to a line, or an empty string if there are
// none. It is more than a check: it writes the nature of reaction and both dates into NewRec, so
// it must run before SaveAllergy.
std::string TfrmKUVAllergy::ValidateMessages() {
    std::string messages;
    // Marking an entry in error needs neither an agent nor dates, so nothing is checked for it.
    if (tabEnteredInError->TabVisible()) return messages;
    if (!ckNoKnownAllergies->Checked()) {
        const bool noAgent = lstAllergy->Items()->Count() == 0 || lstAllergy->DisplayText(0).empty() ||
                             Piece(lstAllergy->Items()->Strings(0), '^', 1) == "-1";
        if (noAgent) messages = Joined(messages, "A causative agent must be specified.");
        if (grpObsHist->ItemIndex() < 0)
            messages = Joined(messages, "You must select either OBSERVED or HISTORICAL for this reaction.");
        // An observed reaction needs symptoms in each mode. The comments, date and severity are
        // asked for only while the group is enabled, and InitDialogControls enables it just for a
        // new entry.
        if (grpObsHist->ItemIndex() == 0) {
            if (lstSelectedSymptoms->Items()->Count() == 0)
                messages = Joined(messages, "Symptoms must be selected for this observed allergy and reaction.");
            if (grpObsHist->Enabled() && RequireOriginatorComments() &&
                !ContainsVisibleChar(memComments->Lines()->Text()))
                messages = Joined(messages, "Comments are required for 'Observed' reactions.");
            if (grpObsHist->Enabled() && calObservedDate->Text().empty())
                messages = Joined(messages, "Observation date is required for observed reactions.");
            // an edit shows no severity on file and need not send one
            if (grpObsHist->Enabled() && cboSeverity->ItemIndex() < 0)
                messages = Joined(messages, "You must select a Severity.");
        }
        if (cboAllergyType->ItemID().empty())
            messages = Joined(messages, "An allergy type must be entered for this causative agent.");
        if (!cboNatureOfReaction->ItemID().empty() && cboNatureOfReaction->ItemIndex() >= 0 &&
            !cboNatureOfReaction->Text().empty())
            NewRec->NatureOfReaction = cboNatureOfReaction->ItemID() + "^" + cboNatureOfReaction->Text();
        else
            messages = Joined(messages, "A Nature of Reaction must be entered for this causative agent.");
    }
    // This and the date checks below also apply when no known allergies is checked.
    if (cboOriginator->ItemIEN() == 0 || cboOriginator->Text().empty())
        messages = Joined(messages, "An originator must be selected for this allergy and reaction .");
    // An empty box leaves NewRec->ReactionDate alone. Text has to convert to a value above zero
    // that is not later than now before it is stored.
    if (!calObservedDate->Text().empty()) {
        const double when = ValidDateTimeStr(calObservedDate->Text(), "TS");
        if (when > 0) {
            if (when > WQNow()) messages = Joined(messages, "Reaction dates in the future are not allowed.");
            else NewRec->ReactionDate = when;
        } else {
            messages = Joined(messages, "Observation date must be in the format m/d/y or m/y or y, or T-d.");
            pgAllergy->SetActivePage(tabGeneral);
        }
    }
    // Unlike the reaction date, this one may not be empty. Where the text is missing or
    // unreadable, the General page is brought forward so that the user can see the box.
    if (calOriginated->Text().empty()) {
        messages = Joined(messages, "Origination date is required.");
        pgAllergy->SetActivePage(tabGeneral);
    } else {
        const double when = ValidDateTimeStr(calOriginated->Text(), "TS");
        if (when > 0) {
            if (when > WQNow()) messages = Joined(messages, "An origination date in the future is not allowed.");
            else NewRec->Originated = when;
        } else {
            messages = Joined(messages, "Origination date must be in the format m/d/y or m/y or y, or T-d.");
            pgAllergy->SetActivePage(tabGeneral);
        }
    }
    return messages;
}

// Collects, checks, confirms and saves the entry, then closes the dialog. Messages from the
// checks, or a refused save, leave it open with the typed values in place.
void TfrmKUVAllergy::cmdOKClick(rtl::TObject*) {
    // the entry as the controls now hold it: a mode whose page was set up quietly has had no change
    ControlChange(this);
    const std::string messages = ValidateMessages();
    if (!messages.empty()) {
        InfoBox(std::string(CannotSave) + "\r\n\r\n" + messages, CannotSaveCaption, ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    // Answering No to this question saves nothing, yet the dialog still closes, with FChanged
    // false.
    if (uEnteredInError &&
        InfoBox("Mark this entry as 'Entered in Error'?", "Are you sure?", ui::MB_YESNO | ui::MB_ICONQUESTION) !=
            ui::IDYES) {
        FChanged = false;
    } else {
        // A reply whose first piece is "0" means saved. Otherwise the second piece is the reason:
        // "1^Record in use" would show "Record in use".
        const std::string reply = SaveAllergy(*NewRec);
        FChanged = Piece(reply, '^', 1) == "0";
        if (!FChanged) {
            // the entry is not on file: the user keeps what was typed and may correct it
            InfoBox(std::string(CannotSave) + "\r\n\r\n" + Piece(reply, '^', 2), CannotSaveCaption,
                    ui::MB_OK | ui::MB_ICONWARNING);
            return;
        }
        // Posted to the main window, and so handled when messages are processed, not inside this
        // call. ProcessMessages below gives it that chance before the dialog closes.
        if (ui::TCustomForm* main = ui::Application ? ui::Application->MainForm() : nullptr)
            ui::PostMessage(main->Handle(), UM_NEWORDER, 11, 0);
        ui::Application->ProcessMessages();
    }
    // Has to precede Close, or FormCloseQuery would ask about cancelling an entry that was just
    // dealt with.
    FAbort = false;
    Close();
}

void TfrmKUVAllergy::cmdCancelClick(rtl::TObject*) {
    FChanged = false;
    Close();
}

// Asks only while FAbort is true and the dialog is on screen; otherwise CanClose keeps the value
// it came with.
void TfrmKUVAllergy::FormCloseQuery(rtl::TObject*, bool& CanClose) {
    if (FAbort && Visible())
        CanClose = InfoBox("Are you sure you want to cancel Entering/Editing this allergy?",
                           "Exiting Allergy Enter/Edit form", ui::MB_YESNO) == ui::IDYES;
}

// Ends the entry: caFree has the form destroyed after closing, and the mode flags and the
// application's hint pause are put back. The records live on until the destructor runs.
void TfrmKUVAllergy::FormClose(rtl::TObject*, ui::TCloseAction& Action) {
    Action = ui::caFree;
    ClearMode();
    ui::Application->SetHintHidePause(FOldHintPause);
    UnlockIfAble();
}

// Opens the dialog in one of its three modes. It returns false without one if ordering cannot be
// locked, if an entry is already open, or if loading or the lookup yields nothing. For no known
// allergies it saves straight away and returns whether that worked.
bool EnterEditAllergy(int64_t AllergyIEN, bool AddNew, bool MarkAsEnteredInError, rtl::TComponent* AnOwner,
                      int ARefNum) {
    if (!LockedForOrdering()) return false;
    // Runs on every return below, so the early exits need no unlocking of their own.
    rtl::TScopeExit unlock([] { UnlockIfAble(); });
    if (frmKUVAllergy) {
        InfoBox("You are already entering/editing an Allergy.", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return false;
    }
    uAddingNew = AddNew;
    uEditing = !AddNew && !MarkAsEnteredInError;
    uEnteredInError = MarkAsEnteredInError;
    auto* dialog = rtl::Create<TfrmKUVAllergy>(AnOwner ? AnOwner : ui::Application);
    frmKUVAllergy = dialog;
    // An ARefNum of -1 means the caller has no reference number to pass on.
    if (ARefNum != -1) dialog->SetRefNum(ARefNum);
    dialog->Create();
    // the dialog goes without being shown: a failed load, a cancelled lookup, no known allergies
    const auto discard = [dialog] {
        // Close is not used here, so the clean-up in FormClose has to be repeated by hand. The
        // saved hint pause is read before the delete, and no caller may touch the dialog after
        // this.
        ClearMode();
        ui::Application->SetHintHidePause(dialog->FOldHintPause);
        delete dialog;
    };
    if (dialog->AbortAction()) {
        discard();
        return false;
    }
    ResizeFormToFont(dialog);
    dialog->FChanged = false;
    // Keeps the set-up below from reaching NewRec before the controls are complete.
    Changing = true;
    dialog->FEditAllergyIEN = AllergyIEN;
    if (uEditing || uEnteredInError) {
        dialog->SetCaption(uEditing ? "Edit Allergy/Adverse Reaction" : "Mark Allergy/Adverse Reaction Entered In Error");
        SetStatus(uEditing ? "Loading Allergy/Adverse Reaction for Edit" : "Loading Allergy/Adverse Reaction");
        // An edit with number 0 loads nothing and keeps the empty record made by Create, while
        // marking in error loads in every case.
        if (AllergyIEN != 0 || uEnteredInError) {
            OldRec = LoadAllergyForEdit(AllergyIEN);
            // Ties the entry to the loaded record, so that saving changes that record;
            // ControlChange sets the number only for a new entry.
            NewRec->IEN = OldRec->IEN;
            dialog->FillForEdit();
        }
        SetStatus("");
        Changing = false;
    } else {
        dialog->SetupEnteredInErrorPage();
        Changing = false;
        std::string agent;
        // A new entry begins with the lookup, before the dialog is visible. The second argument
        // tells it whether no known allergies may be offered.
        AllergyLookup(agent, dialog->ckNoKnownAllergies->Enabled());
        if (Piece(agent, '^', 1) == "-1") {
            dialog->ckNoKnownAllergies->SetChecked(true);
            const bool saved = EnterNKAForPatient();
            discard();
            return saved;
        }
        if (agent.empty()) {
            discard();
            return false;
        }
        dialog->TakeAgent(agent);
        dialog->calOriginated->SetWQDateTime(WQNow());
        // Copies the completed start state, with the agent and its type, now that Changing is
        // false.
        dialog->ControlChange(dialog);
    }
    // Catches the failed load that FillForEdit has already reported to the user.
    if (OldRec->IEN == -1) {
        discard();
        return false;
    }
    // Built only now because the captions include the originator and date, which the steps above
    // have just filled in.
    dialog->lblOriginator508->SetCaption("Originator. Read Only. Value is " + dialog->cboOriginator->Text());
    dialog->lblOriginateDate508->SetCaption("Origination Date. Read Only. Value is " + dialog->calOriginated->Text());
    dialog->SetFormStyle(ui::fsStayOnTop);
    dialog->Show();
    return dialog->FChanged;
}

// The nullptr makes the application the owner, and -1 means no reference number.
bool MarkEnteredInError(int64_t AllergyIEN) { return EnterEditAllergy(AllergyIEN, false, true, nullptr, -1); }

// Records that the patient has no known allergies without using the dialog's records, and tells
// the user the outcome. A reply of "0" is success; for any other first piece the second is shown
// as the error.
bool EnterNKAForPatient() {
    const std::string reply = RPCEnterNKAForPatient();
    const bool saved = Piece(reply, '^', 1) == "0";
    if (!saved) InfoBox(Piece(reply, '^', 2), "Error Encountered", ui::MB_OK | ui::MB_ICONERROR);
    else InfoBox("Patient's record has been updated.", "No Known Allergies", ui::MB_OK | ui::MB_ICONINFORMATION);
    return saved;
}

// Fills the function slots through which the cover and order code reach this dialog. It has to run
// before either of them uses a slot.
void RegisterAllergyEntry() {
    CoverAllergyEntry.KUVPatchInstalled = [] { return KUVPatchInstalled(); };
    CoverAllergyEntry.IsKUVClinicalUser = [](std::string& AMessage) { return IsKUVClinicalUser(AMessage); };
    CoverAllergyEntry.AllergyBox = [](const rtl::TStrings* ReportText, const std::string& ReportTitle, bool AllowPrint,
                                      int64_t AllergyIEN) { AllergyBox(ReportText, ReportTitle, AllowPrint, AllergyIEN); };
    CoverAllergyEntry.EnterEditAllergy = [](int64_t AllergyIEN, bool AddNew, bool MarkAsEnteredInError) {
        return EnterEditAllergy(AllergyIEN, AddNew, MarkAsEnteredInError, nullptr, -1);
    };
    CoverAllergyEntry.MarkEnteredInError = [](int64_t AllergyIEN) { return MarkEnteredInError(AllergyIEN); };
    CoverAllergyEntry.EnterNKAForPatient = [] { return EnterNKAForPatient(); };
    CoverAllergyEntry.AllergyWindow = []() -> ui::TWinControl* {
        return frmKUVAllergy && frmKUVAllergy->Visible() ? frmKUVAllergy : nullptr;
    };
    // The result says whether this entry form is in use, not whether an allergy was saved: it is
    // true even if the user cancels.
    OrderAllergyEntry.EnterNewAllergy = [](rtl::TComponent* AnOwner, int ARefNum) {
        if (!KUVPatchInstalled()) return false;
        EnterEditAllergy(0, true, false, AnOwner, ARefNum);
        return true;
    };
    // True when no dialog is left open. Close only schedules the freeing, so ProcessMessages lets
    // it finish; the destructor then clears frmKUVAllergy. If the user chooses to stay in the
    // dialog, the pointer remains set and the result is false.
    OrderAllergyEntry.CloseAllergyEntry = [] {
        if (!frmKUVAllergy) return true;
        frmKUVAllergy->Close();
        if (ui::Application) ui::Application->ProcessMessages();
        return frmKUVAllergy == nullptr;
    };
}

}  // namespace zelt
