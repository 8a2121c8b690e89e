// The laboratory order dialog's window: its controls and what each change does to the test, the
// collection type and time, the schedule and the comments, and the responses built from them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orderdialogs/fLabCollTimes.h"
#include "orderdialogs/fODLab.h"
#include "orderdialogs/fODLabImmedColl.h"
#include "orderdialogs/fODLabOthCollSamp.h"
#include "orderdialogs/fODLabPickList.h"
#include "orders/rODBase.h"
#include "orders/rODLab.h"
#include "orders/rOrderEvents.h"
#include "orders/uODBase.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Buttons.h"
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

using namespace fODLab;

namespace {

// The move to the control after the test list, once the test chosen on leaving it has laid out the
// sample, specimen and collection controls it enables.
constexpr ui::UINT UM_NEXTAFTERTEST = 0x2B1E;

// Shown as the hint of txtDays while the chosen schedule has type "C"; cboFrequencyChange sets and
// removes it.
const char* const ContinuousHint = "Enter a number of days, or an \"X\" followed by a number of times.";
// Goes between a label's caption and the control's value, as in "Specimen. Read Only. Value is
// BLOOD", for the static texts that stand in for disabled controls when a screen reader runs.
const char* const ReadOnlyValue = ". Read Only. Value is ";

ui::TLabel* LabelAt(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, const char* Caption, int X,
                    int Y, int W = 170) {
    auto* label = ui::Place<ui::TLabel>(Owner, Parent, Name, X, Y, W, 13);
    label->SetCaption(Caption);
    return label;
}

// The rows are "id^name" lines: piece 2 is displayed and SelectByID looks rows up by the id. Only
// listed rows can be chosen, unlike in cboCollTime, which also takes typed times.
TQBComboBox* DropDownAt(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, const char* Caption, int X,
                        int Y, int W = 170) {
    auto* combo = ui::Place<TQBComboBox>(Owner, Parent, Name, X, Y, W, 21);
    combo->SetStyle(qbcsDropDown);
    combo->SetPieces("2");
    combo->SetListItemsOnly(true);
    combo->SetCaption(Caption);
    return combo;
}

// The comment panels are created hidden and share one position; LoadRequiredComment shows the one
// the test needs.
ui::TPanel* CommentPanel(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, int X, int Y) {
    auto* panel = ui::Place<ui::TPanel>(Owner, Parent, Name, X, Y, 350, 70);
    panel->SetBevelOuter(ui::bvNone);
    panel->SetVisible(false);
    return panel;
}

// rfind with position 0 can match only at the start, so the rest of the string is not searched.
bool StartsWith(const std::string& S, const char* Prefix) { return S.rfind(Prefix, 0) == 0; }

// Expects capitals; ValidCollTime converts the entry first. "T+1@0800" matches by its prefix,
// while the words of WQDateResponses match anywhere in the entry, so "T@NOON" would pass on either
// test.
bool IsRelativeEntry(const std::string& Upper) {
    if (Upper == "T" || Upper == "N") return true;
    for (const char* prefix : {"T+", "T@", "T-", "N+"})
        if (StartsWith(Upper, prefix)) return true;
    for (const char* word : WQDateResponses)
        if (Upper.find(word) != std::string::npos) return true;
    return false;
}

// A remembered time (a relative entry or the host's date-time number) as a date-time value.
double TimeValueOf(const std::string& Text) {
    // 0 stands for no time remembered, which SetupCollTimes then replaces with the earliest
    // immediate collect time.
    if (Text.empty()) return 0;
    double value = 0;
    // A plain number is already a date-time value and must not go through the parser for typed
    // entries.
    if (rtl::TryStrToFloat(Text, value)) return value;
    return StrToWQDateTime(Text);
}

// Piece 3 of a schedule row is its type. The code acts on "O", which takes no duration, and "C",
// which gets the hint about days or times.
std::string ScheduleType(const TQBComboBox* Combo) {
    return Combo->ItemIndex() < 0 ? std::string() : Piece((*Combo->Items())[Combo->ItemIndex()], '^', 3);
}

}  // namespace

// The entry is parsed before the relative test, so something like "T+" followed by nonsense is
// rejected when the parser returns a negative value, even though its prefix looks relative.
std::string ValidCollTime(const std::string& AnEntry) {
    const std::string entry = rtl::UpperCase(AnEntry);
    const double value = StrToWQDateTime(entry);
    if (value < 0) return "";
    if (IsRelativeEntry(entry)) return entry;
    return rtl::FloatToStr(value);
}

// Builds the controls first, then loads the dialog's defaults, clears the dialog through
// InitDialog and fills the collection types, tests and schedules. The second half depends on that
// order: the lists come from FCtrlInits, which has nothing to give before LoadDefaults.
TfrmODLab::TfrmODLab(rtl::TComponent* AOwner) : TfrmODBase(AOwner) {
    SetName("frmODLab");
    SetCaption("Order a Lab Test");
    SetClientSize(600, 420);

    lblAvailTests = LabelAt(this, this, "lblAvailTests", "Available Lab Tests", 8, 8, 200);
    cboAvailTest = ui::Place<TQBComboBox>(this, this, "cboAvailTest", 8, 24, 210, 236);
    cboAvailTest->SetStyle(qbcsSimple);
    cboAvailTest->SetLongList(true);
    cboAvailTest->SetPieces("2");
    cboAvailTest->SetListItemsOnly(true);
    cboAvailTest->SetCaption("Available Lab Tests");
    // The long list is fetched in portions as the user scrolls or types; From and Direction say
    // where the next portion starts and which way it runs.
    cboAvailTest->OnNeedData = [this](rtl::TObject*, const std::string& From, int Direction, int) {
        cboAvailTest->ForDataUse(SubSetOfOrderItems(From, Direction, "S.LAB", FResponses->QuickOrder()));
    };
    cboAvailTest->OnMouseClick = [this](rtl::TObject*) { cboAvailTestSelect(cboAvailTest); };
    cboAvailTest->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        // Enter on the test already loaded does nothing. Selecting it again would clear the
        // responses and rebuild the test, losing what has been entered.
        if (Key == ui::VK_RETURN && cboAvailTest->ItemID() != FLastLabID) cboAvailTestSelect(cboAvailTest);
    };
    cboAvailTest->OnExit = [this](rtl::TObject*) { cboAvailTestExit(); };
    // Second half of cboAvailTestExit, which puts the focus back on the list and posts this
    // message. WParam carries the round at the time of posting.
    SetMessageHandler(UM_NEXTAFTERTEST, [this](ui::TMessage& Message) {
        // not after the dialog was cleared for another order, nor while a box is in front of it
        if (Message.WParam != FTestListRound || !Visible() || !Active()) return;
        // Another form in front keeps the focus where it is.
        if (ui::Screen && ui::Screen->ActiveForm() != this) return;
        ui::TWinControl* at = ActiveControl();
        if (!at || (at != cboAvailTest && !cboAvailTest->ContainsControl(at))) return;
        // past the list's own box and items, to the control that follows the list
        std::vector<ui::TWinControl*> order;
        // The list is made of several windowed controls. Starting from the last of them in tab
        // order makes SelectNext leave the list instead of stepping to another part of it.
        GetTabOrderList(order);
        ui::TWinControl* last = cboAvailTest;
        for (ui::TWinControl* c : order)
            if (cboAvailTest->ContainsControl(c)) last = c;
        SelectNext(last, true, true);
    });

    constexpr int left = 230, right = 410;
    lblTestName = LabelAt(this, this, "lblTestName", "", left, 8, 350);
    lblCollSamp = LabelAt(this, this, "lblCollSamp", "Collect Sample", left, 28);
    cboCollSamp = DropDownAt(this, this, "cboCollSamp", "Collect Sample", left, 44);
    cboCollSamp->OnChange = [this](rtl::TObject*) { cboCollSampChange(); };
    cboCollSamp->OnMouseClick = [this](rtl::TObject*) { cboCollSampMouseClick(); };
    cboCollSamp->OnEnter = [this](rtl::TObject*) { cboCollSampMouseClick(); };
    cboCollSamp->OnKeyPause = [this](rtl::TObject*) { cboCollSampMouseClick(); };
    lblSpecimen = LabelAt(this, this, "lblSpecimen", "Specimen", right, 28);
    cboSpecimen = DropDownAt(this, this, "cboSpecimen", "Specimen", right, 44);
    cboSpecimen->OnChange = [this](rtl::TObject*) { cboSpecimenChange(); };
    cboSpecimen->OnMouseClick = [this](rtl::TObject*) { cboSpecimenMouseClick(); };
    cboSpecimen->OnEnter = [this](rtl::TObject*) { cboSpecimenMouseClick(); };
    cboSpecimen->OnKeyPause = [this](rtl::TObject*) { cboSpecimenMouseClick(); };

    lblUrgency = LabelAt(this, this, "lblUrgency", "Urgency", left, 72);
    cboUrgency = DropDownAt(this, this, "cboUrgency", "Urgency", left, 88);
    cboUrgency->OnChange = [this](rtl::TObject*) { cboUrgencyChange(); };
    lblCollType = LabelAt(this, this, "lblCollType", "Collection Type", right, 72);
    cboCollType = DropDownAt(this, this, "cboCollType", "Collection Type", right, 88);
    cboCollType->OnChange = [this](rtl::TObject*) { cboCollTypeChange(); };

    lblCollTime = LabelAt(this, this, "lblCollTime", "Collection Date/Time", left, 116);
    // Three ways of giving the collection time share this place: this list for lab collect, the
    // date box for ward and send-patient collection, and a read-only text with a button for
    // immediate collect. SetupCollTimes shows the one that fits the type.
    cboCollTime = ui::Place<TQBComboBox>(this, this, "cboCollTime", left, 132, 170, 21);
    cboCollTime->SetStyle(qbcsDropDown);
    cboCollTime->SetPieces("2");
    cboCollTime->SetCaption("Collection Date/Time");
    cboCollTime->OnChange = [this](rtl::TObject*) { cboCollTimeChange(); };
    cboCollTime->OnExit = [this](rtl::TObject*) { cboCollTimeExit(); };
    calCollTime = ui::Place<TQBDateBox>(this, this, "calCollTime", left, 132, 170, 21);
    calCollTime->SetCaption("Collection Date/Time");
    calCollTime->OnChange = [this](rtl::TObject*) { ControlChange(); };
    txtImmedColl = ui::Place<TCaptionEdit>(this, this, "txtImmedColl", left, 132, 146, 21);
    // The text is filled from the picker or from SetupCollTimes; the value that goes into the
    // order is kept in calCollTime.
    txtImmedColl->SetReadOnly(true);
    txtImmedColl->SetCaption("Collection Date/Time");
    txtImmedColl->SetVisible(false);
    pnlCollTimeButton = ui::Place<ui::TPanel>(this, this, "pnlCollTimeButton", left + 148, 132, 22, 21);
    pnlCollTimeButton->SetCaption("Select collection time");
    pnlCollTimeButton->SetBevelOuter(ui::bvNone);
    // A speed button cannot take the keyboard focus, so the panel around it is the tab stop, and
    // Space on the panel does what a click on the button does.
    pnlCollTimeButton->SetTabStop(true);
    pnlCollTimeButton->SetVisible(false);
    pnlCollTimeButton->OnClick = [this](rtl::TObject*) { cmdImmedCollClick(); };
    // The raised edge is the visible sign that the panel has the focus.
    pnlCollTimeButton->OnEnter = [this](rtl::TObject*) { pnlCollTimeButton->SetBevelOuter(ui::bvRaised); };
    pnlCollTimeButton->OnExit = [this](rtl::TObject*) { pnlCollTimeButton->SetBevelOuter(ui::bvNone); };
    pnlCollTimeButton->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_SPACE) cmdImmedCollClick();
    };
    cmdImmedColl = ui::Place<ui::TSpeedButton>(this, pnlCollTimeButton, "cmdImmedColl", 0, 0, 22, 21);
    cmdImmedColl->SetCaption("...");
    cmdImmedColl->OnClick = [this](rtl::TObject*) { cmdImmedCollClick(); };

    lblFrequency = LabelAt(this, this, "lblFrequency", "How Often?", right, 116);
    cboFrequency = DropDownAt(this, this, "cboFrequency", "How Often?", right, 132);
    cboFrequency->OnChange = [this](rtl::TObject*) { cboFrequencyChange(); };
    lblHowManyDays = LabelAt(this, this, "lblHowManyDays", "How Long?", left, 160);
    txtDays = ui::Place<TCaptionEdit>(this, this, "txtDays", left, 176, 80, 21);
    txtDays->SetCaption("How Long?");
    txtDays->OnChange = [this](rtl::TObject*) { ControlChange(); };
    // These static texts give screen reader users the value of a control that is disabled and
    // therefore skipped by the Tab key. They stay hidden otherwise.
    Frequencylbl508 = ui::Place<ui::TStaticText>(this, this, "Frequencylbl508", right, 156, 170, 17);
    Frequencylbl508->SetVisible(false);
    HowManyDayslbl508 = ui::Place<ui::TStaticText>(this, this, "HowManyDayslbl508", left + 90, 178, 80, 17);
    HowManyDayslbl508->SetVisible(false);
    specimenlbl508 = ui::Place<ui::TStaticText>(this, this, "specimenlbl508", right, 66, 170, 17);
    specimenlbl508->SetVisible(false);
    CollSamplbl508 = ui::Place<ui::TStaticText>(this, this, "CollSamplbl508", left, 66, 170, 17);
    CollSamplbl508->SetVisible(false);

    // the comment the test requires: one panel shown at a time, pnlHide covers them when none
    constexpr int commentTop = 206;
    lblReqComment = LabelAt(this, this, "lblReqComment", "Required Comment", left, commentTop, 200);
    lblReqComment->SetVisible(false);
    const int panelTop = commentTop + 16;
    pnlOrderComment = CommentPanel(this, this, "pnlOrderComment", left, panelTop);
    LabelAt(this, pnlOrderComment, "lblOrderComment", "Enter order comment:", 0, 0, 300);
    txtOrderComment = ui::Place<TCaptionEdit>(this, pnlOrderComment, "txtOrderComment", 0, 16, 350, 21);
    txtOrderComment->SetCaption("Enter order comment:");
    txtOrderComment->OnExit = [this](rtl::TObject*) { txtOrderCommentExit(); };
    pnlAntiCoagulation = CommentPanel(this, this, "pnlAntiCoagulation", left, panelTop);
    LabelAt(this, pnlAntiCoagulation, "lblAntiCoag", "What kind of anticoagulant is the patient on?", 0, 0, 340);
    txtAntiCoagulant = ui::Place<TCaptionEdit>(this, pnlAntiCoagulation, "txtAntiCoagulant", 0, 16, 350, 21);
    txtAntiCoagulant->SetCaption("What kind of anticoagulant is the patient on?");
    txtAntiCoagulant->OnExit = [this](rtl::TObject*) { txtAntiCoagulantExit(); };
    pnlDoseDraw = CommentPanel(this, this, "pnlDoseDraw", left, panelTop);
    LabelAt(this, pnlDoseDraw, "lblDoseTime", "Enter the last dose time:", 0, 0, 170);
    txtDoseTime = ui::Place<TQBDateBox>(this, pnlDoseDraw, "txtDoseTime", 0, 16, 170, 21);
    txtDoseTime->SetCaption("Enter the last dose time:");
    txtDoseTime->OnExit = [this](rtl::TObject*) { txtDoseDrawExit(); };
    LabelAt(this, pnlDoseDraw, "lblDrawTime", "Enter draw time:", 180, 0, 170);
    txtDrawTime = ui::Place<TQBDateBox>(this, pnlDoseDraw, "txtDrawTime", 180, 16, 170, 21);
    txtDrawTime->SetCaption("Enter draw time:");
    txtDrawTime->OnExit = [this](rtl::TObject*) { txtDoseDrawExit(); };
    pnlPeakTrough = CommentPanel(this, this, "pnlPeakTrough", left, panelTop);
    grpPeakTrough = ui::Place<ui::TRadioGroup>(this, pnlPeakTrough, "grpPeakTrough", 0, 0, 170, 70);
    grpPeakTrough->SetCaption("Sample drawn at:");
    for (const char* choice : {"&Peak", "&Trough", "&Mid", "&Unknown"}) grpPeakTrough->Items()->Add(choice);
    grpPeakTrough->SetColumns(2);
    grpPeakTrough->OnClick = [this](rtl::TObject*) { grpPeakTroughClick(); };
    lblAddlComment = LabelAt(this, pnlPeakTrough, "lblAddlComment", "Additional Comment", 180, 0, 170);
    txtAddlComment = ui::Place<TCaptionEdit>(this, pnlPeakTrough, "txtAddlComment", 180, 16, 170, 21);
    txtAddlComment->SetCaption("Additional Comment");
    // Leaving the additional comment runs the same handler as choosing a level, since that handler
    // rebuilds the whole comment from both controls.
    txtAddlComment->OnExit = [this](rtl::TObject*) { grpPeakTroughClick(); };
    pnlUrineVolume = CommentPanel(this, this, "pnlUrineVolume", left, panelTop);
    LabelAt(this, pnlUrineVolume, "lblUrineVolume", "Enter the urine volume:", 0, 0, 200);
    txtUrineVolume = ui::Place<TCaptionEdit>(this, pnlUrineVolume, "txtUrineVolume", 0, 16, 120, 21);
    txtUrineVolume->SetCaption("Enter the urine volume:");
    txtUrineVolume->OnExit = [this](rtl::TObject*) { txtUrineVolumeExit(); };
    // Covers the heading and the panel below it: the panels start 16 below commentTop and are 70
    // high, which gives the 86.
    pnlHide = ui::Place<ui::TPanel>(this, this, "pnlHide", left, commentTop, 350, 86);
    pnlHide->SetBevelOuter(ui::bvNone);

    constexpr int bottom = 320;
    // The order text, message panel and buttons come from the base form and are only moved here.
    // The message panel runs from 280 to 392 and ends level with the order text, which it
    // overlaps.
    memOrder->SetBounds(8, bottom, 400, 72);
    pnlMessage->SetBounds(8, bottom - 40, 400, 112);
    cmdAccept->SetBounds(420, bottom + 4, 80, 25);
    cmdQuit->SetBounds(510, bottom + 4, 80, 25);
    SetClientHeight(bottom + 82);

    popMessage = rtl::Create<ui::TPopupMenu>(this);
    popMessage->SetName("popMessage");
    mnuViewInReportWindow = rtl::Create<ui::TMenuItem>(this);
    mnuViewInReportWindow->SetName("mnuViewInReportWindow");
    mnuViewInReportWindow->SetCaption("&View in Report Window");
    mnuViewInReportWindow->OnClick = [this](rtl::TObject*) { mnuViewInReportWindowClick(); };
    popMessage->Items()->Add(mnuViewInReportWindow);
    memMessage->SetPopupMenu(popMessage);
    // the test's instructions are read right after the test list
    const int listOrder = cboAvailTest->TabOrder();
    // Taking the panel out from before the list moves the list up by one. With the panel at 2 and
    // the list at 5, the list drops to 4 and the panel fits at 5; with the panel at 9 it goes to
    // 6.
    pnlMessage->SetTabOrder(pnlMessage->TabOrder() < listOrder ? listOrder : listOrder + 1);

    // the form's creation
    ServerVars = {};
    // The remembered times start empty for each dialog, so SetupCollTimes falls back on the
    // recalled time or the defaults.
    FLastCollTime.clear();
    FLastLabCollTime.clear();
    FLastItemID.clear();
    // This one is a global and would otherwise still hold the default of a dialog opened earlier.
    uDfltCollType.clear();
    SetFillerID("ZW");
    SetAllowQuickOrder(true);
    StatusText("Loading Dialog Definition");
    pnlHide->BringToFront();
    lblReqComment->SetVisible(false);
    FCmtTypes.assign(std::begin(CmtType), std::end(CmtType));
    FResponses->SetDialog("ZW OTHER LAB TESTS");
    StatusText("Loading Default Values");
    const int encounterLoc = Encounter ? Encounter->Location() : 0;
    ODForLabOrder(&FDefaults, FEvtID, encounterLoc, FEvtDelayLoc, FEvtDivision);
    // Must come before InitDialog, which already reads the "Default Urgency" list from FCtrlInits.
    FCtrlInits->LoadDefaults(&FDefaults);
    // A virtual call from a constructor runs this class's version, even if a derived class
    // overrides it.
    InitDialog();

    // Holds back the change handlers while the lists are being filled and preselected.
    FChanging = true;
    FCtrlInits->SetControl(cboCollType, "Collection Types");
    uDfltCollType = ExtractDefault(&FDefaults, "Collection Types");
    std::string collType = uDfltCollType;
    // Without a default in the dialog definition, inpatients start on lab collect and others on
    // "SP". uDfltCollType itself stays empty in that case, and LoadCollType applies the same
    // fallback again.
    if (collType.empty()) collType = OrderForInpatient() ? "LC" : "SP";
    cboCollType->SelectByID(collType);
    SetupCollTimes(cboCollType->ItemID());

    StatusText("Initializing List of Tests");
    rtl::TStringList shortList;
    ExtractItems(&shortList, &FDefaults, "ShortList");
    // The short list goes in before the long list is started, so its tests stand on top, with a
    // separator only when there are some.
    for (int i = 0; i < shortList.Count(); ++i) cboAvailTest->Items()->Add(shortList[i]);
    if (shortList.Count() > 0) cboAvailTest->InsertSeparator();
    cboAvailTest->InitLongList("");

    FCtrlInits->SetControl(cboFrequency, "Schedules");
    // Keeps a schedule that is already selected. Otherwise it takes the first row named "ONE
    // TIME", and "ONCE" only if there is none; the inner index test stops a later match from
    // replacing the first.
    auto selectOneTime = [this] {
        if (cboFrequency->ItemIndex() >= 0) return;
        for (const char* name : {"ONE TIME", "ONCE"})
            for (int i = 0; i < cboFrequency->Items()->Count(); ++i)
                if (cboFrequency->ItemIndex() < 0 && Piece((*cboFrequency->Items())[i], '^', 2) == name)
                    cboFrequency->SetItemIndex(i);
    };
    selectOneTime();
    // No duration can be entered until cboFrequencyChange meets a schedule that repeats.
    txtDays->SetEnabled(false);
    lblHowManyDays->SetEnabled(false);
    // A negative limit for the location means orders cannot repeat there, so the schedule is fixed
    // on the one-time row and the control is disabled. SetupDialog and FixScheduleWhenOneTimeOnly
    // recognize this state by the disabled control.
    if (MaxDays(CheckLocation(), 0) < 0) {
        // Any default has to go first, because selectOneTime leaves an existing selection alone.
        cboFrequency->SetItemIndex(-1);
        selectOneTime();
        cboFrequency->SetEnabled(false);
        cboFrequency->Font()->SetColor(ui::clGrayText);
        lblFrequency->SetEnabled(false);
        Frequencylbl508->SetCaption(lblFrequency->Caption() + ReadOnlyValue + cboFrequency->Text());
        Frequencylbl508->SetVisible(ScreenReaderSystemActive());
    }
    FChanging = false;
    PreserveControl(cboAvailTest);
    PreserveControl(cboCollType);
    PreserveControl(cboCollTime);
    PreserveControl(calCollTime);
    PreserveControl(cboFrequency);
    PreserveControl(txtDays);
    StatusText("");
}

// The test is a global that was built on this dialog's responses, so it must not outlive the
// dialog.
TfrmODLab::~TfrmODLab() { ALabTest.reset(); }

// The location of a delayed event takes precedence over the current encounter; 0 means that
// neither is known.
int TfrmODLab::CheckLocation() const {
    if (FEvtDelayLoc > 0) return FEvtDelayLoc;
    return Encounter ? Encounter->Location() : 0;
}

// The division has a meaning only together with an event location, so it is 0 for an order at the
// encounter.
int TfrmODLab::CheckDivision() const { return FEvtDelayLoc > 0 ? FEvtDivision : 0; }

// Returns the dialog to the state without a test. While ALabTest is empty, ControlChange and the
// handlers that need a test return at once.
void TfrmODLab::InitDialog() {
    // A move from the test list that was posted before this point now carries an old round and is
    // dropped by its handler.
    ++FTestListRound;
    TfrmODBase::InitDialog();
    ALabTest.reset();
    FCtrlInits->SetControl(cboUrgency, "Default Urgency");
    // The default urgency is the id in the first row, or 0 without one. TLabTest takes it when it
    // is constructed, so it must be set before a test is chosen.
    uDfltUrgency = cboUrgency->Items()->Count() > 0 ? rtl::StrToIntDef(Piece((*cboUrgency->Items())[0], '^', 1), 0) : 0;
    lblTestName->SetCaption("");
    DisableCommentPanels();
    if (!FLastItemID.empty()) cboAvailTest->SelectByID(FLastItemID);
    // The constructor also comes through here, at a time when the form cannot take the focus yet.
    if (FocusableWhenShown(cboAvailTest)) SetActiveControl(cboAvailTest);
    // The last test is selected above but not left selected: with no row chosen, leaving the list
    // does not load a test by itself.
    cboAvailTest->SetItemIndex(-1);
    StatusText("");
}

// Every order gets the key variables for collection type and schedule. Only a changed, copied or
// quick order goes on to load a test and its stored responses into the controls.
void TfrmODLab::SetupDialog(int OrderAction, const std::string& ID) {
    TfrmODBase::SetupDialog(OrderAction, ID);
    ReadServerVariables(*this);
    // A collection type that is not in the list is ignored, and the times set up by the
    // constructor stay.
    if (!ServerVars.ZWFZX.empty() && cboCollType->SelectByID(ServerVars.ZWFZX) >= 0) {
        FChanging = true;
        SetupCollTimes(ServerVars.ZWFZX);
        FChanging = false;
    }
    // ZWFSCH is compared with the displayed name, not the id. A schedule fixed on one time is left
    // as it is.
    if (!ServerVars.ZWFSCH.empty() && cboFrequency->Enabled()) {
        for (int i = 0; i < cboFrequency->Items()->Count(); ++i)
            if (cboFrequency->DisplayText(i) == ServerVars.ZWFSCH) cboFrequency->SetItemIndex(i);
        cboFrequencyChange();
    }
    if (OrderAction != OA_CHANGE && OrderAction != OA_COPY && OrderAction != OA_QUICK) return;
    FChanging = true;
    FResponses->SetControl(cboAvailTest, "ORDERABLE", 1);
    FChanging = false;
    // Passing the dialog itself as Sender keeps the responses. Any other sender would clear them
    // before the lines below have read them.
    cboAvailTestSelect(this);
    // No test is loaded when the orderable is not found in the list.
    if (!ALabTest) return;
    // cboAvailTestSelect has switched the flag off at its end. It must be on again here, or the
    // first change to a control would run ControlChange and replace the responses that are still
    // to be read.
    FChanging = true;
    FResponses->SetControl(cboFrequency, "SCHEDULE", 1);
    FResponses->SetControl(txtDays, "DAYS", 1);
    TakeSampleResponse(false);
    TakeSpecimenResponse();
    // The urgencies offered depend on the collection type, which TakeSampleResponse may just have
    // changed.
    ALabTest->LoadUrgency(cboCollType->ItemID(), cboUrgency);
    FResponses->SetControl(cboUrgency, "URGENCY", 1);
    // The order's own urgency comes first, then ZWFURG, then a single row when the test has no
    // urgency of its own.
    if (cboUrgency->ItemIndex() < 0) {
        if (rtl::StrToIntDef(ServerVars.ZWFURG, 0) > 0) cboUrgency->SelectByID(ServerVars.ZWFURG);
        else if (ALabTest->Urgency == 0 && cboUrgency->Items()->Count() == 1) cboUrgency->SetItemIndex(0);
    }
    // The test has to be told directly, since cboUrgencyChange does nothing while FChanging is on.
    ALabTest->ChangeUrgency(cboUrgency->ItemID());
    TakeCommentResponses();
    FixScheduleWhenOneTimeOnly();
    cboFrequencyChange();
    FChanging = false;
    // One rebuild at the end, when the controls hold everything taken from the responses.
    ControlChange();
}

// Puts the order's sample into the list and then its collection type and time. The quick order
// fallbacks apply only when the order names no sample: first ZWFSAMP, then the "0" row that stands
// for other samples.
void TfrmODLab::TakeSampleResponse(bool QuickOrder) {
    const std::string ien = FResponses->IValueFor("SAMPLE", 1);
    if (rtl::StrToIntDef(ien, 0) > 0) {
        // A sample outside the test's short list is added on top as "id^name", with the name
        // stored in the order.
        if (cboCollSamp->SelectByID(ien) < 0) {
            ALabTest->LoadAllSamples();
            cboCollSamp->Items()->Insert(0, ien + "^" + FResponses->EValueFor("SAMPLE", 1));
            cboCollSamp->SetItemIndex(0);
        }
    } else if (QuickOrder) {
        if (!ServerVars.ZWFSAMP.empty()) cboCollSamp->SelectByID(ServerVars.ZWFSAMP);
        if (cboCollSamp->ItemIndex() < 0) cboCollSamp->SelectByID("0");
    }
    cboCollSampChange();
    // Must follow cboCollSampChange, which loads the default collection type; the type and time
    // stored in the order then replace it.
    DetermineCollectionDefaults(FResponses.get());
}

void TfrmODLab::TakeSpecimenResponse() {
    const std::string ien = FResponses->IValueFor("SPECIMEN", 1);
    if (rtl::StrToIntDef(ien, 0) > 0) {
        if (cboSpecimen->SelectByID(ien) < 0) {
            const std::string line = ien + "^" + FResponses->EValueFor("SPECIMEN", 1);
            // The specimen is added to the test's list as well as to the control, as
            // GetAllSpecimens does for a picked one.
            ALabTest->SpecimenList.Add(line);
            cboSpecimen->Items()->Insert(0, line);
            cboSpecimen->SetItemIndex(0);
        }
    } else if (!ServerVars.ZWFSPEC.empty()) {
        // ZWFSPEC counts only when the order has no specimen.
        cboSpecimen->SelectByID(ServerVars.ZWFSPEC);
    }
    ALabTest->ChangeSpecimen(cboSpecimen->ItemID());
}

// Undoes the joining in ControlChange: a text of two lines separated by a line break goes back to
// the test as two comment lines. Reading stops at the first missing instance number.
void TfrmODLab::TakeCommentResponses() {
    for (int instance = 1; FResponses->FindResponseByName("COMMENT", instance); ++instance) {
        const std::string text = FResponses->EValueFor("COMMENT", instance);
        rtl::TStringList lines;
        lines.SetText(text);
        for (int i = 0; i < lines.Count(); ++i) ALabTest->ChangeComment(lines[i]);
    }
}

// When the location allows no repeats, a stored order may still bring in a repeating schedule;
// this puts the selection back on "ONE TIME", or on "ONCE" without such a row. With the control
// enabled it changes nothing.
void TfrmODLab::FixScheduleWhenOneTimeOnly() {
    if (cboFrequency->Enabled()) return;
    for (const char* name : {"ONE TIME", "ONCE"})
        for (int i = 0; i < cboFrequency->Items()->Count(); ++i)
            if (Piece((*cboFrequency->Items())[i], '^', 2) == name) {
                cboFrequency->SetItemIndex(i);
                return;
            }
}

void TfrmODLab::cboAvailTestExit() {
    // Leaving the list without a selection, or with the test already loaded, must not clear the
    // responses.
    if (cboAvailTest->ItemIndex() < 0 || cboAvailTest->ItemID() == FLastLabID) return;
    // where the focus went, before the chosen test lays out the dialog
    ui::TWinControl* to = ActiveControl();
    // True only when the focus went to a control of this dialog outside the list, while this
    // dialog is the active form.
    const bool toOwnControl = Active() && (!ui::Screen || ui::Screen->ActiveForm() == this) && to &&
                              to != cboAvailTest && !cboAvailTest->ContainsControl(to) && ContainsControl(to);
    cboAvailTestSelect(cboAvailTest);
    // Only a move to another control of the dialog goes on from the list; a box taking the focus
    // (the accept's "Changed Orders") leaves it where it is.
    if (!toOwnControl || !FocusableWhenShown(cboAvailTest)) return;
    // The control that first got the focus was chosen by the old layout and may now be disabled.
    // Going back to the list lets the next control be found from the new one.
    SetActiveControl(cboAvailTest);
    // Posted, so that the move happens after the current focus change is over. The round lets the
    // handler recognize a dialog that has been cleared since.
    ui::PostMessage(Handle(), UM_NEXTAFTERTEST, FTestListRound, 0);
}

// Loads the chosen test and sets up the controls that depend on it: sample, specimen, urgency and
// required comment. A quick order is first resolved to its lab test, and its stored answers are
// then laid over the test's defaults. FChanging is on throughout, so the responses are rebuilt
// once, at the end.
void TfrmODLab::cboAvailTestSelect(rtl::TObject* Sender) {
    std::string id = cboAvailTest->ItemIndex() < 0 ? std::string() : cboAvailTest->ItemID();
    if (id.empty() || id == "0") return;
    FLastLabID = id;
    // For a quick order the two ids part ways: this one keeps the "Q" id, which InitDialog looks
    // up again, while FLastLabID becomes the lab test's id further down.
    FLastItemID = id;
    FChanging = true;
    if (Sender != this) FResponses->Clear();
    const bool quick = id[0] == 'Q';
    if (quick) {
        // "Q123" loads the responses of quick order 123, and ORDERABLE then selects the lab test
        // behind it.
        FResponses->SetQuickOrder(rtl::StrToIntDef(id.substr(1), 0));
        FResponses->SetControl(cboAvailTest, "ORDERABLE", 1);
        id = cboAvailTest->ItemIndex() < 0 ? std::string() : cboAvailTest->ItemID();
        // The quick order did not lead to a lab test in the list, so nothing more is loaded. The
        // flag must be reset, or the dialog would ignore later changes.
        if (id.empty() || id[0] == 'Q') {
            FChanging = false;
            return;
        }
        FLastLabID = id;
    }
    ALabTest = std::make_unique<TLabTest>(id, FResponses.get());
    lblTestName->SetCaption(ALabTest->TestName);
    ALabTest->LoadCollSamp(cboCollSamp);
    // Called directly because this handler, unlike the others, works while FChanging is on; only
    // its closing ControlChange is held back.
    cboCollSampChange();
    // cboCollSampChange returns early when no sample is selected, so the specimens and urgencies
    // are loaded here for that case too.
    ALabTest->LoadSpecimen(cboSpecimen);
    ALabTest->LoadUrgency(cboCollType->ItemID(), cboUrgency);
    if (quick) {
        StatusText("Initializing Quick Order");
        FResponses->SetControl(cboFrequency, "SCHEDULE", 1);
        FResponses->SetControl(txtDays, "DAYS", 1);
        TakeSampleResponse(true);
        // The sample response may have changed the collection type, and with it the urgencies on
        // offer.
        ALabTest->LoadUrgency(cboCollType->ItemID(), cboUrgency);
        FResponses->SetControl(cboUrgency, "URGENCY", 1);
        ALabTest->ChangeUrgency(cboUrgency->ItemID());
        // A single urgency on offer is taken when neither the order nor the test has set one.
        if (ALabTest->Urgency == 0 && cboUrgency->Items()->Count() == 1) {
            cboUrgency->SetItemIndex(0);
            ALabTest->ChangeUrgency(cboUrgency->ItemID());
        }
        TakeSpecimenResponse();
        if (cboSpecimen->ItemIndex() < 0) cboSpecimen->SelectByID("0");
        ALabTest->ChangeSpecimen(cboSpecimen->ItemID());
        TakeCommentResponses();
        FixScheduleWhenOneTimeOnly();
        cboFrequencyChange();
    }
    // Without a choice of sample the control is only shown, and the ward's comments for the fixed
    // sample are displayed at once.
    const bool fixedSample = !ALabTest->ObtainCollSamp();
    if (fixedSample) ShowWardComments(false);
    SetComboEnabled(cboCollSamp, lblCollSamp, CollSamplbl508, !fixedSample);
    SetComboEnabled(cboSpecimen, lblSpecimen, specimenlbl508, ALabTest->ObtainSpecimen());
    cboUrgency->SetEnabled(ALabTest->ObtainUrgency());
    lblUrgency->SetEnabled(ALabTest->ObtainUrgency());
    if (ALabTest->ObtainComment()) LoadRequiredComment(CommentTypeIndex(ALabTest->CurReqComment));
    else DisableCommentPanels();
    ShowWardComments(true);
    StatusText("");
    FChanging = false;
    // For the dialog as Sender, SetupDialog still has responses to read and calls ControlChange
    // itself.
    if (Sender != this) ControlChange();
}

// The read-only text is built from the current selection, so call this after the row has been
// chosen. It appears only for a disabled control with a screen reader running.
void TfrmODLab::SetComboEnabled(TQBComboBox* Combo, ui::TLabel* Label, ui::TStaticText* Text508, bool Enabled) {
    Combo->SetEnabled(Enabled);
    Label->SetEnabled(Enabled);
    Text508->SetCaption(Label->Caption() + ReadOnlyValue + Combo->Text());
    Text508->SetVisible(!Enabled && ScreenReaderSystemActive());
}

void TfrmODLab::ShowWardComments(bool GeneralToo) {
    if (ALabTest) OrderMessage(ALabTest->WardText(GeneralToo));
}

// ---- samples and specimens

void TfrmODLab::cboCollSampChange() {
    // The row with id 0 is not a sample but opens the picker, which cboCollSampMouseClick takes
    // care of.
    if (!ALabTest || cboCollSamp->ItemIndex() < 0 || cboCollSamp->ItemIEN() == 0) return;
    // The steps below follow from the sample: its specimens, whether the laboratory can collect
    // it, the urgencies for the resulting collection type, and the comment it requires.
    ALabTest->ChangeCollSamp(static_cast<int>(cboCollSamp->ItemIEN()));
    ALabTest->LoadSpecimen(cboSpecimen);
    LoadCollType();
    ALabTest->LoadUrgency(cboCollType->ItemID(), cboUrgency);
    SetComboEnabled(cboSpecimen, lblSpecimen, specimenlbl508, ALabTest->ObtainSpecimen());
    if (ALabTest->ObtainComment()) LoadRequiredComment(CommentTypeIndex(ALabTest->CurReqComment));
    else DisableCommentPanels();
    // While an order or test is being loaded, the caller shows the ward comments and supplies the
    // comment lines itself.
    if (!FChanging) {
        ShowWardComments(false);
        KeepTypedComment();
    }
    ControlChange();
}

// Reuses the exit handlers to put the lines back. The peak/trough panel is left out because
// LoadRequiredComment has just cleared its choice.
void TfrmODLab::KeepTypedComment() {
    // a new sample clears the test's comment lines: what the panel still shows is what is sent
    if (pnlOrderComment->Visible() && !txtOrderComment->Text().empty()) txtOrderCommentExit();
    if (pnlAntiCoagulation->Visible() && !txtAntiCoagulant->Text().empty()) txtAntiCoagulantExit();
    if (pnlUrineVolume->Visible() && !txtUrineVolume->Text().empty()) txtUrineVolumeExit();
    if (pnlDoseDraw->Visible() && (!txtDoseTime->Text().empty() || !txtDrawTime->Text().empty())) txtDoseDrawExit();
}

void TfrmODLab::cboCollSampMouseClick() {
    if (!ALabTest || FChanging) return;
    if (cboCollSamp->ItemIndex() >= 0 && cboCollSamp->ItemIEN() == 0) GetAllCollSamples();
    // Tested again after the picker: if it was cancelled, the row with id 0 is still selected, and
    // both sample and specimen are cleared instead of being sent as 0.
    if (cboCollSamp->ItemIEN() > 0) {
        ALabTest->LoadSpecimen(cboSpecimen);
    } else {
        ALabTest->CollSamp = 0;
        ALabTest->Specimen = 0;
        cboCollSamp->SetItemIndex(-1);
        cboSpecimen->SetItemIndex(-1);
    }
    ControlChange();
}

void TfrmODLab::GetAllCollSamples() {
    // The complete list is loaded when the control shows more rows than the test holds so far, so
    // that the picker has all samples to offer.
    if (cboCollSamp->Items()->Count() > static_cast<int>(ALabTest->CollSampList.size())) ALabTest->LoadAllSamples();
    const std::string picked =
        SelectOtherCollSample(cboCollSamp->Font()->Size(), ALabTest->CollSampCount, ALabTest->CollSampList);
    if (picked == "-1") return;
    const std::string ien = Piece(picked, '^', 1);
    if (cboCollSamp->SelectByID(ien) < 0) {
        // More rows than the test's own samples plus the row for others means that an earlier pick
        // is on top: with a CollSampCount of 3, a fifth row. It is removed, so that only the
        // latest pick is kept.
        if (cboCollSamp->Items()->Count() > ALabTest->CollSampCount + 1) cboCollSamp->Items()->Delete(0);
        cboCollSamp->Items()->Insert(0, picked);
        cboCollSamp->SetItemIndex(0);
    }
    // Setting the selection in code is followed by a direct call, so that specimen, collection
    // type and comment follow the picked sample.
    cboCollSampChange();
    SetActiveControl(cmdAccept);
}

void TfrmODLab::cboSpecimenChange() {
    if (!ALabTest || FChanging) return;
    // The picker replaces the selection before the test is told, so ChangeSpecimen gets the picked
    // id.
    if (cboSpecimen->ItemIndex() >= 0 && cboSpecimen->ItemIEN() == 0) GetAllSpecimens();
    ALabTest->ChangeSpecimen(cboSpecimen->ItemID());
    ControlChange();
}

void TfrmODLab::cboSpecimenMouseClick() {
    if (!ALabTest || FChanging) return;
    if (cboSpecimen->ItemIndex() >= 0 && cboSpecimen->ItemIEN() == 0) GetAllSpecimens();
    // Still 0 after a cancelled picker or without a selection: the test must not keep a specimen
    // the control no longer shows.
    if (cboSpecimen->ItemIEN() == 0) {
        ALabTest->Specimen = 0;
        cboSpecimen->SetItemIndex(-1);
    } else {
        ALabTest->ChangeSpecimen(cboSpecimen->ItemID());
    }
    ControlChange();
}

void TfrmODLab::GetAllSpecimens() {
    // The drop-down is closed before the picker opens over it.
    cboSpecimen->SetDroppedDown(false);
    const std::string picked = SelectOtherSpecimen(cboSpecimen->Font()->Size(), &ALabTest->SpecimenList);
    if (picked == "-1") return;
    const std::string ien = Piece(picked, '^', 1);
    // The earlier value is put back at the end rather than false, since the caller may itself be
    // in the middle of a change. Other methods here do the same.
    const bool was = FChanging;
    FChanging = true;
    if (cboSpecimen->SelectByID(ien) < 0) {
        // As with the samples, a row beyond the test's own specimens and the row for others is an
        // earlier pick and gives way to the new one.
        if (cboSpecimen->Items()->Count() > ALabTest->SpecListCount + 1) cboSpecimen->Items()->Delete(0);
        cboSpecimen->Items()->Insert(0, picked);
        ALabTest->SpecimenList.Add(picked);
        cboSpecimen->SetItemIndex(0);
    }
    FChanging = was;
}

void TfrmODLab::cboUrgencyChange() {
    if (!ALabTest || FChanging) return;
    ALabTest->ChangeUrgency(cboUrgency->ItemID());
    ControlChange();
}

// ---- collection type and time

void TfrmODLab::SelectCollType(const std::string& Code) {
    // Selects the type without running cboCollTypeChange, which would set up the times again and
    // overwrite the one just entered.
    const bool was = FChanging;
    FChanging = true;
    cboCollType->SelectByID(Code);
    FChanging = was;
}

// Refills the collection types for the current sample and picks one. The order of preference is
// the key variable, the type last used in this dialog, the dialog's default, then lab collect for
// inpatients and "SP" for others.
void TfrmODLab::LoadCollType() {
    const bool was = FChanging;
    FChanging = true;
    // Refilled from the start, because an earlier sample may have had rows removed that this one
    // allows.
    cboCollType->Clear();
    FCtrlInits->SetControl(cboCollType, "Collection Types");
    const bool labCollects = ALabTest && ALabTest->LabCanCollect();
    if (!labCollects)
        for (int i = cboCollType->Items()->Count() - 1; i >= 0; --i) {
            // Runs from the last row to the first, so a deletion does not shift the rows still to
            // be checked.
            const std::string code = Piece((*cboCollType->Items())[i], '^', 1);
            if (code == "LC" || code == "I") cboCollType->Items()->Delete(i);
        }
    std::string code = ServerVars.ZWFZX;
    if (code.empty()) code = FLastCollType;
    if (code.empty()) code = uDfltCollType;
    if (code.empty()) code = OrderForInpatient() ? "LC" : "SP";
    // Whatever asked for a collection by the laboratory, it becomes ward collect when the
    // laboratory cannot collect this sample.
    if ((code == "LC" || code == "I") && !labCollects) code = "WC";
    cboCollType->SelectByID(code);
    SetupCollTimes(cboCollType->ItemID());
    FChanging = was;
}

// Shows the time control that belongs to the type and fills it. A time used earlier in this dialog
// comes first, then the recalled one, then ZWFDATE, then the default of the type. An unknown type
// leaves the controls as they are.
void TfrmODLab::SetupCollTimes(const std::string& CollType) {
    // The recalled entry has the form type^time. The type matters only for lab collect, where a
    // time from another type is not taken over.
    const std::string recalled = GetLastCollectionTime();
    const std::string recalledType = Piece(recalled, '^', 1);
    const std::string recalledTime = Piece(recalled, '^', 2);
    const bool was = FChanging;
    FChanging = true;
    if (CollType == "SP" || CollType == "WC") {
        calCollTime->SetVisible(true);
        calCollTime->SetEnabled(true);
        cboCollTime->SetVisible(false);
        txtImmedColl->SetVisible(false);
        pnlCollTimeButton->SetVisible(false);
        std::string remembered = !FLastCollTime.empty() ? FLastCollTime : recalledTime;
        if (!remembered.empty()) {
            const std::string valid = ValidCollTime(remembered);
            double value = 0;
            // ValidCollTime returns a number for an absolute time and letters for a relative one
            // such as "T+1", which goes into the box as text. An invalid entry comes back empty
            // and blanks the box.
            if (rtl::TryStrToFloat(valid, value) && value > 0) calCollTime->SetWQDateTime(value);
            else calCollTime->SetText(valid);
        } else if (!ServerVars.ZWFDATE.empty()) {
            calCollTime->SetText(ServerVars.ZWFDATE);
        } else {
            calCollTime->SetText(CollType == "SP" ? "TODAY" : "NOW");
        }
    } else if (CollType == "LC") {
        cboCollTime->SetVisible(true);
        calCollTime->SetVisible(false);
        calCollTime->SetEnabled(false);
        txtImmedColl->SetVisible(false);
        pnlCollTimeButton->SetVisible(false);
        cboCollTime->Clear();
        FCtrlInits->SetControl(cboCollTime, "Lab Collection Times");
        cboCollTime->SetItemIndex(-1);
        // ControlChange stores this in two shapes: "id^text" for a listed time, found again by its
        // id, and plain text for a typed one.
        if (FLastLabCollTime.find('^') != std::string::npos) cboCollTime->SelectByID(Piece(FLastLabCollTime, '^', 1));
        else if (!FLastLabCollTime.empty()) cboCollTime->SetText(FLastLabCollTime);
        else if (recalledType == "LC" && !recalledTime.empty())
            cboCollTime->SetText(MakeRelativeDateTime(TimeValueOf(recalledTime)));
        else if (!ServerVars.ZWFDATE.empty()) cboCollTime->SetText(ServerVars.ZWFDATE);
        else if (cboCollTime->Items()->Count() > 0) cboCollTime->SetItemIndex(0);
    } else if (CollType == "I") {
        cboCollTime->SetVisible(false);
        calCollTime->SetVisible(false);
        calCollTime->SetEnabled(false);
        txtImmedColl->SetVisible(true);
        pnlCollTimeButton->SetVisible(true);
        std::string source = !FLastCollTime.empty() ? FLastCollTime : recalledTime;
        if (source.empty()) source = ServerVars.ZWFDATE;
        const double wanted = TimeValueOf(source);
        const double earliest = GetDefaultImmCollTime();
        // The later of the two times is used, so a remembered time that has passed, or none at all
        // (0), gives the earliest possible one. The date box is hidden but must hold the value,
        // because ControlChange reads it for all types other than "LC".
        calCollTime->SetWQDateTime(wanted > earliest ? wanted : earliest);
        txtImmedColl->SetText(FormatWQDateTime("mmm dd,yy@hh:nn", calCollTime->WQDateTime()));
    }
    FChanging = was;
}

void TfrmODLab::cboCollTypeChange() {
    if (FChanging || !ALabTest || cboCollType->ItemIndex() < 0) return;
    const std::string code = cboCollType->ItemID();
    // The list can offer immediate collect from before the sample was known, so the choice is
    // checked again here.
    if (code == "I" && !ALabTest->LabCanCollect()) {
        InfoBox("Immediate collect is not available for this test/sample", "Invalid Collection Type",
                ui::MB_OK | ui::MB_ICONWARNING);
        cboCollType->SetItemIndex(-1);
        return;
    }
    SetupCollTimes(code);
    ALabTest->LoadUrgency(code, cboUrgency);
    ControlChange();
}

void TfrmODLab::cboCollTimeChange() {
    if (FChanging || FInTimeChange) return;
    // "LO" is the row for another lab time: it opens a picker starting from today, and the answer
    // is put in as typed text.
    if (cboCollTime->ItemIndex() >= 0 && cboCollTime->ItemID() == "LO") {
        // Without this flag, the two changes below would each call this handler again.
        FInTimeChange = true;
        cboCollTime->SetItemIndex(-1);
        cboCollTime->SetText(GetFutureLabTime(WQToday()));
        FInTimeChange = false;
    }
    ControlChange();
}

void TfrmODLab::cboCollTimeExit() {
    if (!ALabTest || cboCollTime->Text().empty() || FChanging) return;
    if (cboCollTime->ItemIndex() >= 0) {
        // No time has been settled while the "LO" row is still selected.
        if (cboCollTime->ItemID() == "LO") return;
        // A listed time is a lab collection time, so the type has to agree with it.
        SelectCollType("LC");
        ControlChange();
        return;
    }
    const std::string typed = cboCollTime->Text();
    if (ALabTest->LabCanCollect()) {
        const double at = StrToWQDateTime(typed);
        // A typed time is accepted only if it can be read and is a routine collection time at this
        // order's location.
        if (at > 0 && IsLabCollectTime(at, CheckLocation())) {
            calCollTime->SetText("");
            calCollTime->SetVisible(false);
        } else {
            InfoBox(typed + " is not a routine lab collection time.", "Invalid Time", ui::MB_OK | ui::MB_ICONWARNING);
            FInTimeChange = true;
            cboCollTime->SetItemIndex(-1);
            // The picker starts from the time the user typed, or from today if it could not be
            // read.
            cboCollTime->SetText(GetFutureLabTime(at > 0 ? at : WQToday()));
            FInTimeChange = false;
        }
        SelectCollType("LC");
    } else {
        // The laboratory cannot collect this sample, so the typed time is moved to the date box
        // and the type becomes ward collect for an inpatient or "SP" otherwise.
        const std::string code = OrderForInpatient() ? "WC" : "SP";
        FChanging = true;
        calCollTime->SetText(typed);
        calCollTime->SetVisible(true);
        calCollTime->SetEnabled(true);
        cboCollTime->SetItemIndex(-1);
        cboCollTime->SetText("");
        cboCollTime->SetVisible(false);
        FChanging = false;
        // The type is chosen after the time has been moved and without its handler, which would
        // put a default time over the typed one.
        SelectCollType(code);
    }
    ControlChange();
}

void TfrmODLab::cmdImmedCollClick() {
    const std::string picked = SelectImmediateCollectTime(Font()->Size(), txtImmedColl->Text());
    const bool was = FChanging;
    FChanging = true;
    // Cancelling the picker clears the text and the hidden date box together, so the order does
    // not keep a time that is no longer shown.
    if (picked == "-1") {
        txtImmedColl->SetText("");
        calCollTime->SetText("");
    } else {
        txtImmedColl->SetText(picked);
        // ControlChange takes the start from this box, not from the text the user sees.
        calCollTime->SetText(picked);
    }
    FChanging = was;
    ControlChange();
}

// Applies the collection type and time stored in an order. SetupCollTimes runs first in each case
// and fills in a default, which the stored START then replaces. Without a stored type the usual
// defaults are loaded.
void TfrmODLab::DetermineCollectionDefaults(TResponses* Responses) {
    if (!ALabTest) return;
    const bool was = FChanging;
    FChanging = true;
    cboCollTime->SetItemIndex(-1);
    cboCollTime->SetText("");
    calCollTime->SetText("");
    cboCollTime->SetEnabled(true);
    calCollTime->SetEnabled(true);
    lblCollTime->SetEnabled(true);
    const std::string code = Responses->IValueFor("COLLECT", 1);
    if (!code.empty()) {
        const std::string start = Responses->IValueFor("START", 1);
        if (code == "LC") {
            if (ALabTest->LabCanCollect()) {
                SelectCollType("LC");
                SetupCollTimes("LC");
                cboCollTime->SetItemIndex(-1);
                // Listed times have ids made of "L" and the time, and ControlChange stores them
                // without the letter, so it is put back for the search. A time no longer listed is
                // shown as typed text.
                if (cboCollTime->SelectByID("L" + start) < 0) cboCollTime->SetText(start);
            } else {
                // The stored lab time is not carried over here: ward collect starts from its own
                // default.
                SelectCollType("WC");
                SetupCollTimes("WC");
            }
        } else {
            SelectCollType(code);
            SetupCollTimes(code);
            // Letters mark a relative entry such as "T+1" or "NOW", which stays text; a bare
            // number is set as a date-time value.
            const bool hasLetter = start.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") !=
                                   std::string::npos;
            double value = 0;
            if (!hasLetter && rtl::TryStrToFloat(start, value)) calCollTime->SetWQDateTime(value);
            else calCollTime->SetText(start);
            if (code == "I") {
                if (ALabTest->LabCanCollect()) {
                    // Immediate collect times are changed through the picker only; the text beside
                    // its button shows the stored display form.
                    calCollTime->SetEnabled(false);
                    txtImmedColl->SetText(Responses->EValueFor("START", 1));
                } else {
                    SelectCollType("WC");
                    SetupCollTimes("WC");
                }
            }
        }
    } else {
        LoadCollType();
    }
    FChanging = was;
}

// ---- schedule, duration and comments

void TfrmODLab::cboFrequencyChange() {
    const std::string type = ScheduleType(cboFrequency);
    // A selected schedule other than type "O" needs a duration. With no selection the field is
    // disabled as well.
    if (cboFrequency->ItemIndex() >= 0 && type != "O") {
        lblHowManyDays->SetEnabled(true);
        txtDays->SetEnabled(true);
        txtDays->SetHint(type == "C" ? ContinuousHint : "");
        txtDays->SetShowHint(type == "C");
        HowManyDayslbl508->SetCaption(txtDays->Text().empty() ? "no value" : txtDays->Text());
    } else {
        // Emptying txtDays would otherwise run ControlChange while the field is still enabled, and
        // again at the end of this method.
        const bool was = FChanging;
        FChanging = true;
        txtDays->SetText("");
        FChanging = was;
        txtDays->SetEnabled(false);
        lblHowManyDays->SetEnabled(false);
        txtDays->SetHint("");
        txtDays->SetShowHint(false);
        HowManyDayslbl508->SetCaption("no value");
    }
    ControlChange();
}

void TfrmODLab::LoadRequiredComment(int CmtType) {
    // Hides the panel of the previous test or sample first, so that just one is visible.
    DisableCommentPanels();
    pnlHide->SendToBack();
    lblReqComment->SetVisible(true);
    switch (CmtType) {
        case CMT_ANTICOAGULATION: pnlAntiCoagulation->SetVisible(true); break;
        case CMT_DOSE_DRAW: pnlDoseDraw->SetVisible(true); break;
        case CMT_PEAK_TROUGH:
            // A level chosen for an earlier test must not look like an answer for this one.
            grpPeakTrough->SetItemIndex(-1);
            lblAddlComment->SetVisible(true);
            txtAddlComment->SetVisible(true);
            pnlPeakTrough->SetVisible(true);
            break;
        case CMT_URINE_VOLUME: pnlUrineVolume->SetVisible(true); break;
        // Comment types without a panel of their own use the general order comment.
        default: pnlOrderComment->SetVisible(true); break;
    }
}

// Hides the panels without emptying their text boxes. That is why KeepTypedComment still finds the
// typed text when the next sample requires the same comment.
void TfrmODLab::DisableCommentPanels() {
    pnlHide->BringToFront();
    lblReqComment->SetVisible(false);
    for (ui::TPanel* panel : {pnlOrderComment, pnlAntiCoagulation, pnlDoseDraw, pnlPeakTrough, pnlUrineVolume})
        panel->SetVisible(false);
    lblAddlComment->SetVisible(false);
    txtAddlComment->SetVisible(false);
}

void TfrmODLab::txtOrderCommentExit() {
    // Only the visible panel may write the comment, as the handlers all fill the same list in the
    // test.
    if (!ALabTest || !pnlOrderComment->Visible()) return;
    // The lines are rebuilt from nothing, so leaving the field twice does not add them twice, and
    // emptying it removes them.
    ALabTest->Comment.Clear();
    if (!txtOrderComment->Text().empty()) {
        ALabTest->ChangeComment("~For Test: " + ALabTest->TestName);
        ALabTest->ChangeComment("~" + txtOrderComment->Text());
    }
    ControlChange();
}

void TfrmODLab::txtAntiCoagulantExit() {
    if (!ALabTest || !pnlAntiCoagulation->Visible()) return;
    ALabTest->Comment.Clear();
    if (!txtAntiCoagulant->Text().empty()) {
        ALabTest->ChangeComment("~For Test: " + ALabTest->TestName);
        ALabTest->ChangeComment("~ANTICOAGULANT: " + txtAntiCoagulant->Text());
    }
    ControlChange();
}

void TfrmODLab::txtUrineVolumeExit() {
    if (!ALabTest || !pnlUrineVolume->Visible()) return;
    ALabTest->Comment.Clear();
    // The volume is sent as typed, without the line naming the test that the other comments start
    // with.
    if (!txtUrineVolume->Text().empty()) ALabTest->ChangeComment(txtUrineVolume->Text());
    ControlChange();
}

void TfrmODLab::grpPeakTroughClick() {
    if (!ALabTest || !pnlPeakTrough->Visible()) return;
    ALabTest->Comment.Clear();
    const int index = grpPeakTrough->ItemIndex();
    // Without a chosen level the comment stays empty, even if additional text has been typed.
    if (index >= 0) {
        // the choice as the order reads it: its accelerator is no part of it
        std::string choice = (*grpPeakTrough->Items())[index];
        // "&Peak" becomes "Peak" here and "PEAK" in the comment line.
        choice.erase(std::remove(choice.begin(), choice.end(), '&'), choice.end());
        ALabTest->ChangeComment("~For Test: " + ALabTest->TestName);
        ALabTest->ChangeComment("~Dose is expected to be at " + rtl::UpperCase(choice) + " level.");
        if (!txtAddlComment->Text().empty()) ALabTest->ChangeComment(txtAddlComment->Text());
    }
    ControlChange();
}

void TfrmODLab::txtDoseDrawExit() {
    if (!ALabTest || !pnlDoseDraw->Visible()) return;
    auto timeOf = [](TQBDateBox* Box) {
        // An empty box is written as UNKNOWN, so the comment has both parts even when only one
        // time, or neither, was given.
        if (Box->Text().empty()) return std::string("UNKNOWN");
        return FormatWQDateTime("mm/dd/yy hh:nn", Box->WQDateTime());
    };
    ALabTest->Comment.Clear();
    ALabTest->ChangeComment("~For Test: " + ALabTest->TestName);
    ALabTest->ChangeComment("~Last dose: " + timeOf(txtDoseTime) + "   draw time: " + timeOf(txtDrawTime));
    ControlChange();
}

void TfrmODLab::mnuViewInReportWindowClick() {
    rtl::TStringList text;
    // The report gets its own copy of the message text, which keeps it apart from the memo on the
    // form.
    text.SetText(memMessage->Lines()->Text());
    ReportBox(&text, "Lab Procedure", true);
}

// ---- the responses

void TfrmODLab::ControlChange() {
    // Rebuilds all responses from the test and the controls. The test supplies orderable, sample,
    // specimen, urgency and comment; the controls supply collection type, time, schedule and
    // duration. It does nothing while FChanging is on, so code that sets several controls can
    // finish first.
    if (FChanging || !ALabTest) return;
    // No control here holds the visit, so it has to be saved before Clear and put back at the end.
    const std::string visit = FResponses->EValueFor("VISITSTR", 1);
    FResponses->Clear();
    if (ALabTest->TestID > 0) FResponses->Update("ORDERABLE", 1, std::to_string(ALabTest->TestID), ALabTest->TestName);
    // A missing sample or specimen is written as an empty response, while a missing urgency gets
    // no response at all.
    if (ALabTest->CollSamp > 0)
        FResponses->Update("SAMPLE", 1, std::to_string(ALabTest->CollSamp), ALabTest->NameOfCollSamp());
    else
        FResponses->Update("SAMPLE", 1, "", "");
    if (ALabTest->Specimen > 0)
        FResponses->Update("SPECIMEN", 1, std::to_string(ALabTest->Specimen), ALabTest->NameOfSpecimen());
    else
        FResponses->Update("SPECIMEN", 1, "", "");
    if (ALabTest->Urgency > 0)
        FResponses->Update("URGENCY", 1, std::to_string(ALabTest->Urgency), ALabTest->NameOfUrgency());
    if (ALabTest->Comment.Count() > 0) {
        std::string text;
        // The lines become one text separated by line breaks, with none before the first;
        // TakeCommentResponses splits it again.
        for (int i = 0; i < ALabTest->Comment.Count(); ++i) text += (i ? "\r\n" : "") + ALabTest->Comment[i];
        FResponses->Update("COMMENT", 1, "^WP^", text);
    }
    const std::string code = cboCollType->ItemIndex() >= 0 ? cboCollType->ItemID() : std::string();
    if (!code.empty()) {
        FResponses->Update("COLLECT", 1, code, code);
        // Remembered so that LoadCollType can offer the same type for the next sample or test.
        FLastCollType = code;
    }
    // This branch also serves when no type is selected, and immediate collect, whose time sits in
    // the hidden date box.
    if (code != "LC") {
        if (!calCollTime->Text().empty() && calCollTime->WQDateTime() > 0) {
            // The internal value is the checked form and the external value is the text as the
            // user sees it.
            FResponses->Update("START", 1, ValidCollTime(calCollTime->Text()), calCollTime->Text());
            FLastCollTime = calCollTime->Text();
        } else {
            FResponses->Update("START", 1, "", "");
            // Forgotten as well, or SetupCollTimes would bring back a time the user has removed.
            FLastCollTime.clear();
        }
    } else if (cboCollTime->ItemIndex() >= 0) {
        const std::string id = cboCollTime->ItemID();
        // Drops the leading letter of the row's id, leaving the time; DetermineCollectionDefaults
        // adds an "L" again to find the row.
        FResponses->Update("START", 1, id.substr(1), id.substr(1));
        FLastLabCollTime = id + "^" + cboCollTime->Text();
    } else if (!cboCollTime->Text().empty()) {
        FResponses->Update("START", 1, ValidCollTime(cboCollTime->Text()), cboCollTime->Text());
        FLastLabCollTime = cboCollTime->Text();
    }
    if (cboFrequency->ItemIEN() > 0)
        FResponses->Update("SCHEDULE", 1, cboFrequency->ItemID(), cboFrequency->DisplayText(cboFrequency->ItemIndex()));
    // A disabled field means a one-time order, for which no duration is sent.
    if (txtDays->Enabled()) FResponses->Update("DAYS", 1, txtDays->Text(), txtDays->Text());
    if (!visit.empty()) FResponses->Update("VISITSTR", 1, visit, visit);
    // The order text is composed from the responses, so it comes after the last update.
    memOrder->Lines()->SetText(FResponses->OrderText());
}

}  // namespace zelt
