// The medication order dialog: its mode, its two states and two dose tabs, the set-up from a quick
// order, a change or a copy, and the responses it writes from what it shows.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>

#include "chart/uChartFrame.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODMeds.h"
#include "orders/rODBase.h"
#include "orders/rODMeds.h"
#include "orders/rOrders.h"
#include "orders/uODBase.h"
#include "orders/uOrderResponses.h"
#include "orders/uOrders.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Grids.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

namespace {

constexpr const char* CRLF = "\r\n";
// Works as a state as well as a text: FAdminTimeText is compared with it to give the Admin. Times
// column no width in SetupGrid and to leave the admin label alone in ResetOnTabChange. Another
// wording elsewhere would break those comparisons.
constexpr const char* ClinicAdminText = "Not defined for Clinic Locations";
// The two indexes follow the order in which the constructor adds the tabs, Dosage first and
// Complex second.
constexpr int DosageTab = 0;
constexpr int ComplexTabIndex = 1;
constexpr ui::UINT UM_SHOWNSSBUILDER = 0x2822;

std::string Upper(const std::string& S) { return rtl::UpperCase(S); }

// Grid cells hold "shown text, tab, chosen list line". Without a tab, find gives npos and the
// whole string comes back, so a cell with typed text alone reads the same way.
std::string BeforeTab(const std::string& S) { return S.substr(0, S.find('\t')); }

// Strips the line breaks at the end, blank last lines included, and keeps the breaks inside the
// text. A memo holding nothing but breaks thus gives an empty string.
std::string MemoText(const ui::TMemo* Memo) {
    std::string text = Memo->Lines()->Text();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// Gives an empty string when no line is chosen. Callers rely on this to tell a typed entry, which
// has text but no line, from one picked in the list.
std::string SelectedLine(const TQBComboBox* Box) {
    const int i = Box->ItemIndex();
    return i >= 0 && i < Box->Items()->Count() ? (*Box->Items())[i] : std::string();
}

// Copies the lines in list order, so an ItemIndex taken at the same moment still points at the
// right one.
std::vector<std::string> LinesOf(const TQBComboBox* Box) {
    std::vector<std::string> lines;
    for (int i = 0; i < Box->Items()->Count(); ++i) lines.push_back((*Box->Items())[i]);
    return lines;
}

ui::TLabel* LabelAt(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, const char* Caption, int X,
                    int Y, int W = 100) {
    auto* label = ui::Place<ui::TLabel>(Owner, Parent, Name, X, Y, W, 13);
    label->SetCaption(Caption);
    return label;
}

// The case and outer blanks of the word don't matter here, and a word outside the three gives an
// empty code. ComplexResponses saves the code as the internal value of CONJ and the word from
// ConjunctionWord as its text.
std::string ConjunctionCode(const std::string& Text) {
    const std::string c = Upper(rtl::Trim(Text));
    if (c == "THEN") return "T";
    if (c == "AND") return "A";
    if (c == "EXCEPT") return "X";
    return "";
}

// The way back from a saved code to the word in the grid: "T" gives "THEN". Codes must match
// exactly, in capitals. A conjunction added to one of the two functions needs its pair in the
// other.
std::string ConjunctionWord(const std::string& Code) {
    if (Code == "A") return "AND";
    if (Code == "T") return "THEN";
    if (Code == "X") return "EXCEPT";
    return "";
}

// The dose grid shows each cell's text before its tab: the chosen line after it stays unseen.
class TDoseGrid : public TCaptionStringGrid {
public:
    using TCaptionStringGrid::TCaptionStringGrid;

protected:
    void DrawCell(int ACol, int ARow, ui::TRect ARect, ui::TGridDrawState AState) override {
        // The custom drawing depends on the name the constructor gives the dose grid. Under
        // another name the base draws the full cell, tab and hidden line included.
        if (Name() != "grdDoses") {
            TCaptionStringGrid::DrawCell(ACol, ARow, ARect, AState);
            return;
        }
        ui::TCanvas* c = Canvas();
        // Fixed cells are tested before selected ones, so a heading keeps the button colour even
        // when the selection state is set as well.
        c->Brush()->SetColor((AState & ui::gdFixed) ? ui::clBtnFace : (AState & ui::gdSelected) ? ui::clHighlight : Color());
        c->FillRect(ARect);
        ui::TRect text = ARect;
        text.Left += 2;
        text.Top += 2;
        // The clear brush lets the text go over the fill without its own background box. It goes
        // back to solid afterwards so that later fills on the same canvas paint.
        c->Brush()->SetStyle(ui::bsClear);
        // DT_NOPREFIX draws an ampersand as itself, where it would otherwise underline the next
        // letter.
        c->DrawText(BeforeTab(Cells(ACol, ARow)), text, ui::DT_SINGLELINE | ui::DT_NOPREFIX | ui::DT_LEFT | ui::DT_TOP);
        c->Brush()->SetStyle(ui::bsSolid);
        // The base DrawCell is bypassed on this path, so the grid's own draw event has to be
        // raised here.
        if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
    }
};

}  // namespace

TfrmODMeds::TfrmODMeds(rtl::TComponent* AOwner) : TfrmODBase(AOwner) {
    // the dialog lays itself out (the fields, the grid, the bottom part as the drug asks): its
    // controls are not kept in proportion to the window
    FAutoSizeDisabled = true;
    SetName("frmODMeds");
    SetClientSize(600, 440);
    memOrder->SetBounds(8, 364, 420, 68);
    cmdAccept->SetBounds(436, 372, 76, 25);
    cmdQuit->SetBounds(520, 372, 72, 25);
    cmdQuit->SetCancel(true);  // Escape quits; the grid's editors take it while they are open
    pnlMessage->SetBounds(8, 356, 420, 80);

    txtMed = ui::Place<ui::TEdit>(this, this, "txtMed", 8, 8, 500, 21);
    btnSelect = ui::Place<ui::TButton>(this, this, "btnSelect", 516, 6, 76, 25);
    btnSelect->SetCaption("OK");

    const TMedListsPanel lists = PlaceMedLists(this, 322, 560);
    pnlMeds = lists.pnlMeds;
    lblQuick = lists.lblQuick;
    lstQuick = lists.lstQuick;
    lblAll = lists.lblAll;
    lstAll = lists.lstAll;
    // a change keeps its medication: the lists choose nothing then
    FSelection = std::make_unique<TMedSelection>(
        this, txtMed, btnSelect, lstQuick, lists.lstAll,
        TMedSelection::TOptions{.CopyCaptionOnMove = false, .MayChoose = [this] { return FOrderAction != OA_CHANGE; }});
    btnSelect->OnClick = [this](rtl::TObject*) { btnSelectClick(); };
    SetupDelayedClick();

    pnlFields = ui::Place<ui::TPanel>(this, this, "pnlFields", 8, 34, 584, 326);
    pnlFields->SetBevelOuter(ui::bvNone);
    pnlFields->SetVisible(false);
    tabDose = ui::Place<ui::TTabControl>(this, pnlFields, "tabDose", 0, 0, 584, 22);
    tabDose->Tabs()->Add("Dosage");
    tabDose->Tabs()->Add("Complex");
    // Set before OnChange is attached, so choosing the first tab can't run tabDoseChange while
    // most of the controls it uses don't exist yet.
    tabDose->SetTabIndex(DosageTab);
    tabDose->OnChange = [this](rtl::TObject*) { tabDoseChange(); };
    lblDosage = LabelAt(this, pnlFields, "lblDosage", "Dosage", 0, 28);
    cboDosage = ui::Place<TQBComboBox>(this, pnlFields, "cboDosage", 0, 44, 250, 120);
    // Lines in the list are split at carets, and these are the pieces shown. SetDosage looks for a
    // dose in the same piece 5, so the two must stay in step.
    cboDosage->SetPieces("5,6");
    cboDosage->SetTabPositions("22");  // the dose, then its cost
    cboDosage->SetCaption("Dosage");
    lblRoute = LabelAt(this, pnlFields, "lblRoute", "Route", 258, 28);
    cboRoute = ui::Place<TQBComboBox>(this, pnlFields, "cboRoute", 258, 44, 120, 120);
    cboRoute->SetPieces("2");
    cboRoute->SetCaption("Route");
    cboRoute->OnMouseClick = [this](rtl::TObject*) { cboRouteChange(); };
    cboRoute->OnChange = [this](rtl::TObject*) { cboRouteChange(); };
    lblSchedule = LabelAt(this, pnlFields, "lblSchedule", "Schedule", 386, 28);
    cboSchedule = ui::Place<TQBComboBox>(this, pnlFields, "cboSchedule", 386, 44, 140, 120);
    // Piece 1 is the schedule's name. The code reads two more pieces of the same line: piece 3 as
    // the schedule type and piece 4 as the administration times.
    cboSchedule->SetPieces("1");
    cboSchedule->SetCaption("Schedule");
    chkPRN = ui::Place<ui::TCheckBox>(this, pnlFields, "chkPRN", 532, 44, 50, 17);
    chkPRN->SetCaption("PRN");
    for (TQBComboBox* box : {cboDosage, cboRoute, cboSchedule}) box->SetStyle(qbcsSimple);
    cboDosage->OnMouseClick = [this](rtl::TObject*) { cboDosageClick(); };
    cboDosage->OnChange = [this](rtl::TObject*) { cboDosageChange(); };
    cboDosage->OnExit = [this](rtl::TObject*) { cboDosageExit(); };
    cboDosage->OnKeyUp = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        // the focus keys that arrive here from elsewhere change no dose
        if (Key == ui::VK_TAB || Key == ui::VK_SHIFT || Key == ui::VK_CONTROL || Key == ui::VK_MENU ||
            Key == ui::VK_RETURN || Key == ui::VK_ESCAPE || FChanging)
            return;
        // Clearing the index with the last character makes an emptied box count as no choice;
        // otherwise SelectedLine could go on giving the old dose.
        if (Key == ui::VK_BACK && cboDosage->Text().empty()) cboDosage->SetItemIndex(-1);
        // Typed text has no line behind it and goes straight to the recalculation. When the keys
        // landed on a listed dose, it is treated like a mouse click on that dose.
        if (cboDosage->ItemIndex() < 0) UpdateRelated(true);
        else cboDosageClick();
    };
    cboRoute->OnExit = [this](rtl::TObject*) { cboRouteExit(); };
    cboSchedule->OnMouseClick = [this](rtl::TObject*) { cboScheduleClick(); };
    cboSchedule->OnChange = [this](rtl::TObject* Sender) {
        // FChanging is set while code fills the boxes, for example in SetupDialog. Without this
        // test such a fill would count as the user's own change of schedule.
        if (FChanging) return;
        // "OTHER" reached by keys opens the builder as a click on it does
        if (FInptDlg && Upper(cboSchedule->Text()) == "OTHER") {
            std::string built;
            CreateOtherScheduel(built);
        }
        FScheduleChanged = true;
        ControlChange(Sender);
    };
    cboSchedule->OnExit = [this](rtl::TObject*) { cboScheduleExit(); };
    cboSchedule->OnEnter = [this](rtl::TObject*) {
        // Coming back into the box while it still says OTHER acts like a click on it, so a
        // schedule not yet built is asked for again.
        if (FInptDlg && Upper(cboSchedule->Text()) == "OTHER") cboScheduleClick();
    };
    chkPRN->OnClick = [this](rtl::TObject*) { chkPRNClick(); };
    txtNSS = LabelAt(this, pnlFields, "txtNSS", "(Day-Of-Week)", 450, 28, 80);
    txtNSS->SetVisible(false);
    txtNSS->OnClick = [this](rtl::TObject*) { txtNSSClick(); };

    grdDoses = ui::Place<TDoseGrid>(this, pnlFields, "grdDoses", 0, 28, 584, 136);
    grdDoses->SetCaption("Complex Dosage");
    grdDoses->SetVisible(false);
    btnXInsert = ui::Place<ui::TButton>(this, pnlFields, "btnXInsert", 0, 168, 80, 22);
    btnXInsert->SetCaption("Insert Row");
    btnXInsert->SetVisible(false);
    btnXRemove = ui::Place<ui::TButton>(this, pnlFields, "btnXRemove", 88, 168, 80, 22);
    btnXRemove->SetCaption("Remove Row");
    btnXRemove->SetVisible(false);
    btnXInsert->OnClick = [this](rtl::TObject*) { btnXInsertClick(); };
    btnXRemove->OnClick = [this](rtl::TObject*) { btnXRemoveClick(); };
    CreateGridEditors();

    lblComment = LabelAt(this, pnlFields, "lblComment", "Comments:", 0, 194);
    memComment = ui::Place<ui::TMemo>(this, pnlFields, "memComment", 0, 210, 370, 44);
    memComment->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    // a conjunction left on the last dose row does not reach the comments
    memComment->OnMouseDown = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
        if (ComplexTab()) DropLastSequence(1);
    };
    lblDays = LabelAt(this, pnlFields, "lblDays", "Days Supply", 0, 262, 70);
    txtSupply = ui::Place<ui::TEdit>(this, pnlFields, "txtSupply", 0, 278, 48, 21);
    txtSupply->OnChange = [this](rtl::TObject*) { txtSupplyChange(); };
    spnSupply = ui::Place<ui::TUpDown>(this, pnlFields, "spnSupply", 48, 278, 12, 21);
    spnSupply->SetMax(90);
    lblQuantity = LabelAt(this, pnlFields, "lblQuantity", "Quantity", 68, 262, 70);
    txtQuantity = ui::Place<ui::TEdit>(this, pnlFields, "txtQuantity", 68, 278, 48, 21);
    txtQuantity->OnChange = [this](rtl::TObject*) { txtQuantityChange(); };
    spnQuantity = ui::Place<ui::TUpDown>(this, pnlFields, "spnQuantity", 116, 278, 12, 21);
    spnQuantity->SetMax(32766);
    lblRefills = LabelAt(this, pnlFields, "lblRefills", "Refills", 136, 262, 50);
    txtRefills = ui::Place<ui::TEdit>(this, pnlFields, "txtRefills", 136, 278, 32, 21);
    txtRefills->OnChange = [this](rtl::TObject*) { txtRefillsChange(); };
    spnRefills = ui::Place<ui::TUpDown>(this, pnlFields, "spnRefills", 168, 278, 12, 21);
    // ResetOnMedChange sets this same limit again for the next medication, so a change here
    // belongs there too.
    spnRefills->SetMax(11);
    // Pairs each edit with its spin button. The buttons leave the tab order, so Tab goes from one
    // number to the next.
    for (auto [edit, spin] : {std::pair{txtSupply, spnSupply}, std::pair{txtQuantity, spnQuantity},
                              std::pair{txtRefills, spnRefills}}) {
        spin->SetMin(0);
        spin->SetAssociate(edit);
        spin->SetTabStop(false);
        // The pointer is captured by value, so each handler selects the text of its own edit. With
        // the number selected on a click, typing replaces it.
        edit->OnClick = [edit](rtl::TObject*) { edit->SelectAll(); };
    }
    // leaving the supply or quantity recalculates without waiting for the pause
    for (ui::TEdit* edit : {txtSupply, txtQuantity})
        edit->OnExit = [this](rtl::TObject*) {
            // A running timer means a typed change still waits for its recalculation. If none is
            // running there is nothing to catch up on, and leaving the edit costs nothing.
            if (timCheckChanges->Enabled()) UpdateRelated(false);
        };
    lblQtyMsg = LabelAt(this, pnlFields, "lblQtyMsg", "", 0, 302, 370);
    // the drug's own message, under everything else of the fields, which grow to show it
    Image1 = ui::Place<ui::TImage>(this, pnlFields, "Image1", 0, 326, 32, 32);
    ui::TIcon information;
    ui::LoadSystemIcon(information, ui::siInformation, 32);
    Image1->Picture()->SetGraphic(&information);
    Image1->SetVisible(false);
    memDrugMsg = ui::Place<ui::TMemo>(this, pnlFields, "memDrugMsg", 36, 326, 548, 36);
    memDrugMsg->SetReadOnly(true);
    memDrugMsg->SetColor(ui::clInfoBk);
    memDrugMsg->SetTabStop(false);
    memDrugMsg->SetVisible(false);
    grpPickup = ui::Place<ui::TPanel>(this, pnlFields, "grpPickup", 184, 258, 186, 42);
    radPickWindow = ui::Place<ui::TRadioButton>(this, grpPickup, "radPickWindow", 4, 20, 60, 17);
    radPickWindow->SetCaption("&Window");
    radPickMail = ui::Place<ui::TRadioButton>(this, grpPickup, "radPickMail", 66, 20, 52, 17);
    radPickMail->SetCaption("&Mail");
    radPickClinic = ui::Place<ui::TRadioButton>(this, grpPickup, "radPickClinic", 120, 20, 60, 17);
    radPickClinic->SetCaption("&Clinic");
    // The clicked button is passed on as the sender. ControlChange rebuilds the responses for it
    // but knows the three buttons by pointer and asks for no recalculation of supply and quantity.
    for (ui::TRadioButton* button : {radPickWindow, radPickMail, radPickClinic})
        button->OnClick = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblPriority = LabelAt(this, pnlFields, "lblPriority", "Priority", 378, 262, 60);
    cboPriority = ui::Place<TQBComboBox>(this, pnlFields, "cboPriority", 378, 278, 100, 80);
    cboPriority->SetStyle(qbcsDropDown);
    cboPriority->SetPieces("2");
    cboPriority->SetCaption("Priority");
    cboPriority->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    cboPriority->OnKeyUp = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_BACK && cboPriority->Text().empty()) cboPriority->SetItemIndex(-1);
    };
    // while the message is read, Enter and Escape stay in it
    pnlMessage->OnEnter = [this](rtl::TObject*) { DisableButtons(); };
    // The capture copies the handler in place before the assignment overwrites it, so the earlier
    // one still runs first. The same pattern serves OnClose, OnResize and OnShow; assigning
    // without it would drop the base form's handling.
    pnlMessage->OnExit = [this, base = pnlMessage->OnExit](rtl::TObject* Sender) {
        if (base) base(Sender);
        RestoreButtons();
    };
    chkDoseNow = ui::Place<ui::TCheckBox>(this, pnlFields, "chkDoseNow", 378, 194, 200, 17);
    chkDoseNow->SetCaption("Give additional dose now");
    chkDoseNow->OnClick = [this](rtl::TObject*) { chkDoseNowClick(); };
    lblAdminSch = ui::Place<ui::TMemo>(this, pnlFields, "lblAdminSch", 378, 212, 206, 28);
    lblAdminSch->SetReadOnly(true);
    lblAdminSch->SetTabStop(false);
    // below the comments, in the rows of the outpatient supply, which an inpatient order has not
    lblAdminTime = ui::Place<ui::TStaticText>(this, pnlFields, "lblAdminTime", 0, 284, 370, 15);
    lblAdminTime->SetTabStop(false);
    lblAdminTime->SetVisible(false);
    chkPtInstruct = ui::Place<ui::TCheckBox>(this, pnlFields, "chkPtInstruct", 486, 262, 98, 17);
    chkPtInstruct->SetCaption("Patient Instruction");
    chkPtInstruct->OnClick = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    memPI = ui::Place<ui::TMemo>(this, pnlFields, "memPI", 486, 280, 98, 40);
    memPI->SetReadOnly(true);
    memPI->OnClick = [this](rtl::TObject*) { memPIClick(); };
    memPI->OnKeyPress = [this](rtl::TObject*, char32_t& Key) {
        // Zeroing the key swallows it, so any typed character acts as a click on the instruction
        // text.
        Key = 0;
        memPIClick();
    };

    // the recalculation waits for a pause in the typing
    timCheckChanges = new ui::TTimer(this);
    timCheckChanges->SetEnabled(false);
    timCheckChanges->SetInterval(500);
    timCheckChanges->OnTimer = [this](rtl::TObject*) { timCheckChangesTimer(); };
    FNSSTimer = new ui::TTimer(this);
    FNSSTimer->SetEnabled(false);
    FNSSTimer->SetInterval(1000);
    FNSSTimer->OnTimer = [this](rtl::TObject*) {
        // Turned off first to make it a single shot: it can't tick again while cboScheduleClick is
        // still running.
        FNSSTimer->SetEnabled(false);
        cboScheduleClick();
    };
    SetMessageHandler(UM_SHOWNSSBUILDER, [this](ui::TMessage&) { UMShowNSSBuilder(); });
    cmdAccept->OnClick = [this](rtl::TObject* Sender) { cmdAcceptClick(Sender); };
    OnCloseQuery = [this](rtl::TObject*, bool& CanClose) { FormCloseQueryMeds(CanClose); };
    // the base's end runs once, however often the close is asked for
    OnClose = [this, base = OnClose](rtl::TObject* Sender, ui::TCloseAction& Action) {
        // OnShow clears this flag, so a dialog that is shown a second time can run its close
        // again.
        if (FCloseCalled) return;
        FCloseCalled = true;
        // the size kept for the next dialog is its own, without the last drug's message
        DispOrderMessage("");
        if (base) base(Sender, Action);
    };
    OnResize = [this, base = OnResize](rtl::TObject* Sender) {
        if (base) base(Sender);
        FormResizeMeds();
    };
    OnShow = [this, base = OnShow](rtl::TObject* Sender) {
        if (base) base(Sender);
        FCloseCalled = false;
        Constraints()->SetMinHeight(Constraints()->MinHeight() + 2 * (Height() - cmdQuit->Top()));
        // Posted instead of called, so the schedule builder opens after this show handler has
        // returned. FNSSOther comes from a quick order whose schedule is OTHER.
        if (FNSSOther && FInptDlg && Upper(cboSchedule->Text()) == "OTHER")
            ui::PostMessage(Handle(), UM_SHOWNSSBUILDER, 0, 0);
    };
    lblGuideline = LabelAt(this, pnlFields, "lblGuideline", "", 258, 70, 300);
    lblGuideline->SetVisible(false);
    lblGuideline->OnClick = [this](rtl::TObject*) { lblGuidelineClick(); };

    // Creation: the visit stays as it is while the dialog is open
    if (IChartFrame* frame = ChartFrame()) {
        frame->SetVisitPanelEnabled(false);
        // Remembers that this dialog turned the panel off. The destructor turns it on again on the
        // strength of this flag alone.
        FVisitPanelDisabled = true;
    }
    SetAllowQuickOrder(true);
    std::string refusal;
    CheckAuthForMeds(refusal, FEvtDlgID);
    if (!refusal.empty()) {
        // the launcher closes a dialog that aborted its order
        InfoBox(refusal, "Ordering Restrictions", ui::MB_OK);
        // The return skips the form's mode, schedules, group and lists, so an aborted dialog must
        // not be filled or saved. InitDialog, SetupDialog and ControlChange therefore test
        // FAbortOrder themselves.
        FAbortOrder = true;
        return;
    }
    // First guess at the mode, from the form. OD_CLINICINF and the general form have no fixed mode
    // here and fall to the default, where OrderForInpatient decides.
    switch (FDlgFormID) {
        case OD_MEDINPT:
        case OD_CLINICMED: FInptDlg = true; break;
        case OD_MEDOUTPT:
        case OD_MEDNONQZ: FInptDlg = false; break;
        default: FInptDlg = OrderForInpatient(); break;
    }
    // These three override the form's mode in rising order, the last one that applies winning.
    // With OD_MEDINPT and XfInToOutNow set the dialog becomes outpatient; if ImmdCopyAct is set as
    // well, the order's group and the patient's status decide instead. A missing patient then
    // counts as outpatient.
    if (XfInToOutNow) FInptDlg = false;
    if (XferOuttoInOnMeds) FInptDlg = true;
    if (ImmdCopyAct) FInptDlg = IsUDGroup && Patient && Patient->Inpatient();
    SetFillerID(FInptDlg ? "XZU" : "XZY");

    StatusText("Loading Dialog Definition");
    switch (FDlgFormID) {
        case OD_MEDINPT: FResponses->SetDialog("XZQ QB PAT OE"); break;
        case OD_CLINICMED: FResponses->SetDialog("XZQ QB CLINIC OE"); break;
        case OD_CLINICINF: FResponses->SetDialog("CLINIC QB PAT FLUID OE"); break;
        case OD_MEDOUTPT: FResponses->SetDialog("XZY OERR"); break;
        case OD_MEDNONQZ: FResponses->SetDialog("XZW OERR"); break;
        default: FResponses->SetDialog("XZ MEDS"); break;
    }
    FResponses->SetPromptFormat("INSTR", "@");
    StatusText("Loading Schedules");
    rtl::TStringList schedules;
    // The schedules depend on FInptDlg, so the mode must be final before this call.
    LoadSchedules(&schedules, FInptDlg);
    cboSchedule->Items()->Assign(&schedules);
    StatusText("");

    if (FInptDlg) SetControlsInpatient();
    else SetControlsOutpatient();
    // The priorities and the message default come from the defaults that SetControlsInpatient or
    // SetControlsOutpatient has just loaded into FCtrlInits, so these lines have to follow that
    // call.
    FCtrlInits->SetControl(cboPriority, "Priority");
    // FOrigiMsgDisp keeps the starting value. tabDoseChange copies it back into FSuppressMsg on a
    // change of tab, which undoes whatever was set in between.
    FSuppressMsg = FOrigiMsgDisp = FCtrlInits->DefaultText("DispMsg") == "1";
    InitDialog();

    // Both clinic forms qualify at once. The ordinary inpatient form does so for a patient who is
    // not an inpatient, at a location IsValidIMOLoc accepts and with a visit later than
    // IMOTimeFrame; without a patient or a visit it does not.
    FIsIMO = FDlgFormID == OD_CLINICMED || FDlgFormID == OD_CLINICINF ||
             (FDlgFormID == MedsInDlgFormId && Patient && !Patient->Inpatient() && Encounter &&
              IsValidIMOLoc(Encounter->Location(), Patient->DFN()) && Encounter->DateTime() > IMOTimeFrame());
    // Has to come before SetupGrid, which decides from FAdminTimeText whether the Admin. Times
    // column is shown. The text given further down for an event order comes after the grid is laid
    // out and changes no column.
    if (FIsIMO || (FInptDlg && Encounter && Patient && Encounter->Location() != Patient->Location()))
        FAdminTimeText = ClinicAdminText;
    SetupGrid();
    // An order tied to an event is not treated as a clinic order from here on. The admin text
    // above was chosen before this, while the group and the caption below see the new value.
    if (FEvtID > 0) FIsIMO = false;

    std::string group;
    if (FInptDlg) group = "UD RX";
    else if (FDlgFormID == OD_MEDNONQZ) group = "YQ RX";
    else group = "O RX";
    // An inpatient dialog for a patient who gets no inpatient order, and not a clinic order
    // either, moves to the IV group. This has to follow the line that clears FIsIMO for event
    // orders.
    if (FInptDlg && !OrderForInpatient() && !FIsIMO) {
        FOutptIV = true;
        group = "IVM RX";
    }
    // Tested last, so a supply dialog replaces both the group and the dialog name chosen above. A
    // form ID that isn't a number is read as 0.
    if (IsXZYSupplyDlg(rtl::StrToIntDef(FEvtDlgID, 0), 0)) {
        FIsSupply = true;
        group = "SPLY";
        FResponses->SetDialog("XZY SUPPLY");
    }
    // LoadSelectionLists fills the quick order and medication lists by this name, so it must be
    // set before that call below.
    FGroupName = group;
    SetDisplayGroup(DisplayGroupByName(group));
    if (FEvtID > 0) FAdminTimeText = "To Be Determined";

    // The first match wins. An event order has lost FIsIMO by now, yet on the OD_CLINICMED form it
    // still gets the clinic caption through its form ID.
    if (FIsIMO || FDlgFormID == OD_CLINICMED) SetCaption("Clinic Medications");
    else if (FInptDlg) SetCaption("Inpatient Medications");
    else if (FIsSupply) SetCaption("Supplies");
    else if (FDlgFormID == OD_MEDOUTPT) SetCaption("Outpatient Medications");
    else SetCaption("Medications Orders");

    LoadSelectionLists();
    // ControlChange returns at once while this flag is set, so the set-up above builds no
    // responses from half-filled controls.
    FLoading = false;
    // a new order starts in the medication box, over the lists
    ShowMedSelect();
}

TfrmODMeds::~TfrmODMeds() {
    ClearMaxData();
    // Touches the panel if this dialog disabled it and the chart frame still exists. The frame is
    // looked up afresh because it may have gone while the dialog was open.
    if (FVisitPanelDisabled)
        if (IChartFrame* frame = ChartFrame()) frame->SetVisitPanelEnabled(true);
}

// Counterpart of SetControlsOutpatient: both set the visibility of the same controls, so either
// call undoes the other's. A control shown or hidden in one needs its line in the other, or it
// would keep the state of the last mode.
void TfrmODMeds::SetControlsInpatient() {
    SetFillerID("XZU");
    rtl::TStringList defaults;
    ODForMedsIn(&defaults);
    FCtrlInits->LoadDefaults(&defaults);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lblDays, txtSupply, spnSupply, lblQuantity, txtQuantity,
                                                                spnQuantity, lblQtyMsg, lblRefills, txtRefills,
                                                                spnRefills, grpPickup})
        c->SetVisible(false);
    lblPriority->SetVisible(true);
    cboPriority->SetVisible(true);
    chkDoseNow->SetVisible(true);
    lblAdminSch->SetVisible(true);
    lblAdminSch->SetHint(AdminTimeHelpText());
    lblAdminTime->SetVisible(true);
    txtNSS->SetVisible(true);
}

void TfrmODMeds::SetControlsOutpatient() {
    SetFillerID("XZY");
    rtl::TStringList defaults;
    ODForMedsOut(&defaults);
    FCtrlInits->LoadDefaults(&defaults);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lblDays, txtSupply, spnSupply, lblQuantity, txtQuantity,
                                                                spnQuantity, lblQtyMsg, lblRefills, txtRefills,
                                                                spnRefills, grpPickup, lblPriority, cboPriority})
        c->SetVisible(true);
    // the priority follows the pick-up group, 2 pixels apart; the form widens when it does not fit
    const int priorityLeft = grpPickup->Left() + grpPickup->Width() + 2;
    lblPriority->SetLeft(priorityLeft);
    cboPriority->SetLeft(priorityLeft);
    // With the constructor's sizes the group ends at 184 + 186 = 370, so the priority starts at
    // 372 and ends at 8 + 372 + 100 = 480 in the form. That is 120 below the client width of 600,
    // over is negative and the width stays.
    const int over = pnlFields->Left() + priorityLeft + cboPriority->Width() - ClientWidth();
    if (over > 0) SetClientWidth(ClientWidth() + over);
    chkDoseNow->SetVisible(false);
    lblAdminSch->SetVisible(false);
    lblAdminTime->SetVisible(false);
    txtNSS->SetVisible(false);
}

void TfrmODMeds::LoadSelectionLists() { FSelection->Load(FGroupName); }

void TfrmODMeds::SetupGrid() {
    // Seven columns are shown, 0 to 6. Column 7 is used beyond them as a hidden mark, "1" for a
    // PRN row, which is why loops over the cells run to 8. A new visible column would collide with
    // it.
    grdDoses->SetColCount(7);
    grdDoses->SetFixedCols(1);
    grdDoses->SetDefaultRowHeight(21);
    grdDoses->SetRowCount(RowCountFor(0));
    // The admin column is given zero width and not removed, so that the later columns keep their
    // numbers: then/and is column 6 in either mode.
    const bool adminShown = FInptDlg && FAdminTimeText != ClinicAdminText;
    const int widths[] = {8, 160, 82, 102, 70, adminShown ? 102 : 0, 58};
    const char* headings[] = {"", "Dosage", "Route", "Schedule", "Duration (optional)", "Admin. Times", "then/and"};
    for (int c = 0; c < 7; ++c) {
        grdDoses->SetColWidths(c, widths[c]);
        grdDoses->SetCells(c, 0, headings[c]);
    }
}

// One row for the headings and one blank row after the doses, with a minimum of four. No doses
// give 4 rows; five doses give 7.
int TfrmODMeds::RowCountFor(int Rows) const { return std::max(Rows + 2, 4); }

// The medication's number is stored in the Tag of the medication box, so it has no field of its
// own to keep in step. Zero means none chosen, and ControlChange builds nothing for zero or less.
int TfrmODMeds::MedIEN() const { return static_cast<int>(txtMed->Tag()); }
void TfrmODMeds::SetMedIEN(int Value) { txtMed->SetTag(Value); }

bool TfrmODMeds::ComplexTab() const { return tabDose->TabIndex() == ComplexTabIndex; }

// ---- The states and tabs

void TfrmODMeds::InitDialog() {
    if (FAbortOrder) return;
    TfrmODBase::InitDialog();
    // Kept across orders. SetOnMedSelect prefers it to the item's default pick-up, and
    // SetOnQuickOrder falls back on it when nothing else set one.
    FLastPickup = ValueOf(Values(), 55, -1);
    // after an accepted order the dialog starts the next one from the lists
    if (FChanging || FInAccept) {
        // Put back to its earlier value instead of false, because this may run inside a change
        // that a caller has started and will end itself.
        const bool changing = FChanging;
        FChanging = true;
        ResetOnMedChange();
        txtMed->SetText("");
        SetMedIEN(0);
        if (lstQuick->Selected()) lstQuick->Selected()->SetSelected(false);
        if (lstAll->Selected()) lstAll->Selected()->SetSelected(false);
        FChanging = changing;
        memOrder->Lines()->Clear();
        if (Visible()) ShowMedSelect();
    }
    // the captured limits belong to the order just saved or left
    ClearMaxData();
    timCheckChanges->SetEnabled(false);
    FIsQuickOrder = FQOInitial = false;
    FQOQuantity = 0;
    FQODosage.clear();
    FNSSOther = false;
}

void TfrmODMeds::MoveBottom(int By) {
    // the order text, its message and the buttons keep their place at the bottom; the fields take
    // the height above them, up to 4 pixels short of the order text
    // (grown before its contents move down, shrunk after they moved up)
    if (By > 0) SetClientHeight(ClientHeight() + By);
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{memOrder, pnlMessage, cmdAccept, cmdQuit})
        control->SetTop(control->Top() + By);
    // The same rule as in FormResizeMeds. At the starting positions it gives 364 - 34 - 4 = 326;
    // after a move by 40 the order text is at 404 and the fields get 366.
    pnlFields->SetHeight(memOrder->Top() - pnlFields->Top() - 4);
    if (By < 0) SetClientHeight(ClientHeight() + By);
}

void TfrmODMeds::ShowMedSelect() {
    pnlFields->SetVisible(false);
    pnlFields->SetEnabled(false);
    pnlMeds->SetVisible(true);
    pnlMeds->SetEnabled(true);
    // The caption doubles as the state: "Change" means the fields were showing. The button then
    // goes back to "OK" and stays off until a medication is picked again, while a first display
    // leaves it as it was.
    if (btnSelect->Caption() == "Change") {
        btnSelect->SetCaption("OK");
        btnSelect->SetEnabled(false);
    }
    SetDefaultButton(btnSelect);
    // Enter in the medication box chooses
    btnSelect->SetDefault(true);
    cmdAccept->SetDefault(false);
    cmdAccept->SetVisible(false);
    cmdAccept->SetTabStop(false);
    txtMed->SetReadOnly(false);
    txtMed->SelectAll();
    if (FocusableWhenShown(txtMed)) SetActiveControl(txtMed);
    // The common drug was worked out from the doses of the medication being left and must not
    // reach the next one.
    FDrugID.clear();
}

void TfrmODMeds::ShowMedFields() {
    pnlMeds->SetVisible(false);
    pnlFields->SetVisible(true);
    pnlFields->SetEnabled(true);
    btnSelect->SetCaption("Change");
    btnSelect->SetEnabled(true);
    btnSelect->SetDefault(false);
    cmdAccept->SetVisible(true);
    cmdAccept->SetTabStop(true);
    cmdAccept->SetEnabled(true);
    SetDefaultButton(cmdAccept);
    // While the fields show, the name can't be typed over; the button now captioned "Change" is
    // the way back to the lists.
    txtMed->SetReadOnly(true);
    // One row with a duration still needs the Complex tab, because the Dosage tab has no field for
    // days. SetOnQuickOrder uses the same test to fill either the grid or the boxes, so the two
    // conditions must agree or the data would sit on the hidden tab.
    const int rows = FResponses->TotalRows();
    if (rows > 1 || (rows == 1 && FResponses->InstanceCount("DAYS") > 0)) ShowControlsComplex();
    else ShowControlsSimple();
}

void TfrmODMeds::ShowControlsSimple() {
    tabDose->SetTabIndex(DosageTab);
    // Recording the tab here lets tabDoseChange see that the switch is already done and return
    // early.
    FLastTab = DosageTab;
    grdDoses->SetVisible(false);
    btnXInsert->SetVisible(false);
    btnXRemove->SetVisible(false);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lblDosage, cboDosage, lblRoute, cboRoute, lblSchedule,
                                                                cboSchedule, chkPRN})
        c->SetVisible(true);
    lblAdminSch->SetVisible(FInptDlg);
    if (FocusableWhenShown(cboDosage)) SetActiveControl(cboDosage);
}

void TfrmODMeds::ShowControlsComplex() {
    tabDose->SetTabIndex(ComplexTabIndex);
    FLastTab = ComplexTabIndex;
    // On this tab the administration times belong to the rows of the grid, so the single label is
    // emptied.
    lblAdminSchSetText("");
    // the grid's editors offer what the Dosage tab's boxes offer
    const bool changing = FChanging;
    FChanging = true;
    for (auto [from, to] : {std::pair{cboDosage, cboXDosage}, std::pair{cboRoute, cboXRoute}}) {
        to->Items()->Clear();
        for (const std::string& line : LinesOf(from)) to->Items()->Add(line);
        to->SetItemIndex(from->ItemIndex());
        // A typed entry has no index to copy, so its text is carried over instead.
        if (from->ItemIndex() < 0) to->SetText(BeforeTab(from->Text()));
    }
    // The outpatient list is rebuilt from scratch. The inpatient one keeps its lines and gains the
    // missing ones, so the check below for a line already there prevents duplicates when the tab
    // is opened repeatedly.
    if (!FInptDlg) cboXSchedule->Items()->Clear();
    for (const std::string& line : LinesOf(cboSchedule)) {
        // Inpatient schedules whose type piece is "O" are not copied to the complex rows.
        if (FInptDlg && Piece(line, '^', 3) == "O") continue;
        bool have = false;
        for (int i = 0; i < cboXSchedule->Items()->Count() && !have; ++i) have = (*cboXSchedule->Items())[i] == line;
        if (!have) cboXSchedule->Items()->Add(line);
    }
    // The line is looked up by name because the positions can differ: lines were skipped above, or
    // were there before. When the name isn't found, no line stays chosen.
    cboXSchedule->SetItemIndex(-1);
    for (int i = 0; i < cboXSchedule->Items()->Count(); ++i)
        if (Piece((*cboXSchedule->Items())[i], '^', 1) == BeforeTab(cboSchedule->Text())) {
            cboXSchedule->SetItemIndex(i);
            break;
        }
    FChanging = changing;
    grdDoses->SetVisible(true);
    btnXInsert->SetVisible(true);
    btnXRemove->SetVisible(true);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lblDosage, cboDosage, lblRoute, cboRoute, lblSchedule,
                                                                cboSchedule, chkPRN})
        c->SetVisible(false);
    if (FocusableWhenShown(grdDoses)) SetActiveControl(grdDoses);
}

// Returns false in one case, when the user declines to lose the complex rows. Otherwise the new
// tab is in place and its responses have been built on return.
bool TfrmODMeds::tabDoseChange() {
    const int to = tabDose->TabIndex();
    if (to == FLastTab) return true;
    if (to == DosageTab) {
        const TODMedsValues v = Values();
        // Row 1 alone decides whether there is something to lose: its dosage, schedule, duration
        // or conjunction. A route by itself brings no warning.
        const bool rowOneUsed = v.RowCount() > 1 && (!BeforeTab(v.Rows[1][1]).empty() || !BeforeTab(v.Rows[1][3]).empty() ||
                                                     !BeforeTab(v.Rows[1][4]).empty() || !BeforeTab(v.Rows[1][6]).empty());
        if (rowOneUsed &&
            InfoBox(std::string("By switching to the Dosage Tab, ") +
                        "you will lose all data on this screen. Click \u201cOK\u201d to continue or \u201cCancel\u201d",
                    "Warning", ui::MB_OKCANCEL) != ui::IDOK) {
            // FLastTab still says Complex, so a change event raised by putting the tab back ends
            // at the first test above.
            tabDose->SetTabIndex(ComplexTabIndex);
            return false;
        }
        FSuppressMsg = FOrigiMsgDisp;
        // Emptying the editors must not count as the user's input, or their handlers could write
        // into the grid while it is being given up.
        FChanging = true;
        for (TQBComboBox* box : {cboXSchedule, cboXDosage}) {
            box->SetItemIndex(-1);
            box->SetText("");
        }
        FChanging = false;
        for (ui::TWinControl* editor : std::initializer_list<ui::TWinControl*>{cboXDosage, cboXRoute, pnlXSchedule,
                                                                             pnlXDuration, cboXSequence})
            CloseEditor(editor);
        ShowControlsSimple();
        ResetOnTabChange();
        // ResetOnTabChange emptied the doses, so the responses and the order text have to be built
        // again. Passing the tab control as sender also asks for a delayed recalculation.
        ControlChange(tabDose);
        return true;
    }
    FSuppressMsg = FOrigiMsgDisp;
    // carried into row 1: each box's text and its chosen line
    const std::string dosage = BeforeTab(cboDosage->Text());
    const std::string doseLine = SelectedLine(cboDosage);
    const std::string route = BeforeTab(cboRoute->Text());
    const std::string routeLine = SelectedLine(cboRoute);
    const std::string schedule = BeforeTab(cboSchedule->Text());
    const std::string scheduleLine = SelectedLine(cboSchedule);
    const bool prn = chkPRN->Checked();
    // ResetOnTabChange blanks the boxes, the PRN tick and the grid, so the values above had to be
    // read first and can be written to row 1 only after it.
    ShowControlsComplex();
    ResetOnTabChange();
    FChanging = true;
    grdDoses->SetCells(1, 1, (dosage.rfind('.', 0) == 0 ? std::string() : dosage + "\t") + doseLine);
    // An empty route still writes the tab, and BeforeTab reads such a cell as empty, so it doesn't
    // look filled in.
    grdDoses->SetCells(2, 1, route + "\t" + routeLine);
    // With PRN ticked, "BID" becomes "BID PRN", a tab and the unchanged schedule line. The words
    // are for display; the saved schedule type depends on the hidden mark in column 7 set next.
    grdDoses->SetCells(3, 1, schedule + (prn ? " PRN" : "") + "\t" + scheduleLine);
    if (prn) grdDoses->SetCells(7, 1, "1");
    FChanging = false;
    ControlChange(tabDose);
    return true;
}

// Drops what belongs to the old medication, comments, refills and patient instruction included.
// ResetOnTabChange is the narrower reset: it clears the doses and what follows from them, and
// leaves those three controls as they are.
void TfrmODMeds::ResetOnMedChange() {
    FResponses->Clear();
    // Starts at row 1 to keep the headings and runs past the last visible column to clear the PRN
    // mark as well.
    for (int r = 1; r < grdDoses->RowCount(); ++r)
        for (int c = 0; c < 8; ++c) grdDoses->SetCells(c, r, "");
    cboDosage->Items()->Clear();
    cboDosage->SetText("");
    cboRoute->Items()->Clear();
    cboRoute->SetText("");
    cboSchedule->SetItemIndex(-1);
    cboSchedule->SetText("");
    chkPRN->SetChecked(false);
    memComment->Lines()->Clear();
    txtSupply->SetText("");
    txtQuantity->SetText("");
    txtRefills->SetText("0");
    lblQtyMsg->SetCaption("");
    lblQuantity->SetCaption("Quantity");
    chkDoseNow->SetChecked(false);
    lblAdminSchSetText("");
    lblAdminTime->SetCaption("");
    FAdminTimeLbl.clear();
    txtSupply->SetTag(0);
    txtQuantity->SetTag(0);
    FNoZERO = false;
    spnRefills->SetMax(11);
    chkPtInstruct->SetVisible(false);
    chkPtInstruct->SetChecked(false);
    memPI->SetVisible(false);
    memPI->Lines()->Clear();
    DispOrderMessage("");
    FLastUnits.clear();
    FLastSchedule.clear();
    FLastDuration.clear();
    FLastInstruct.clear();
    FLastDispDrug = "-1";
    FLastQuantity = 0;
    FLastSupply = 0;
    FAltChecked = false;
    FPtInstruct.clear();
}

void TfrmODMeds::ResetOnTabChange() {
    for (int r = 1; r < grdDoses->RowCount(); ++r)
        for (int c = 0; c < 8; ++c) grdDoses->SetCells(c, r, "");
    for (const char* id : {"STRENGTH", "NAME", "INSTR", "DOSE", "DRUG", "DAYS", "ROUTE", "SCHEDULE", "SIG", "SUPPLY", "QTY"})
        FResponses->Clear(id, 0);
    FResponses->Clear("START", 1);
    for (TQBComboBox* box : {cboDosage, cboRoute, cboSchedule}) {
        box->SetItemIndex(-1);
        box->SetText("");
    }
    // The clinic text holds for both tabs, so it stays; administration times of a schedule go with
    // that schedule.
    if (FAdminTimeText != ClinicAdminText) lblAdminSchSetText("");
    txtSupply->SetText("");
    txtSupply->SetTag(0);
    txtQuantity->SetText("");
    txtQuantity->SetTag(0);
    lblQtyMsg->SetCaption("");
    lblQuantity->SetCaption("Quantity");
    // Must be read before the next line unticks the box. ComplexResponses uses it once to mark row
    // 1 as PRN and then clears it.
    FSmplPRNChkd = chkPRN->Checked();
    chkPRN->SetChecked(false);
    FLastUnits.clear();
    FLastSchedule.clear();
    FLastDuration.clear();
    FLastInstruct.clear();
    FLastDispDrug.clear();
    // The drug was found from the doses just cleared; a new one is looked up when the responses
    // are built.
    FDrugID.clear();
}

void TfrmODMeds::SetVisibleCommentRows(int Rows) {
    // A font height may be negative, which is how a character height is given, hence the absolute
    // value. With a font height of -11, two rows give 2 * 13 + 8 = 34 and four rows give 60.
    memComment->SetHeight(Rows * (std::abs(memComment->Font()->Height()) + 2) + 8);
}

void TfrmODMeds::FormResizeMeds() {
    // Setting the client size below can raise OnResize again; the flag stops that nested call, and
    // the scope guard clears it on every way out.
    if (FInResize) return;
    FInResize = true;
    rtl::TScopeExit done([this] { FInResize = false; });
    const int margin = memOrder->Left();
    pnlFields->SetHeight(std::max(0, memOrder->Top() - 4 - pnlFields->Top()));
    // At the starting layout the fields end at 34 + 326 = 360 and the order text at 364 + 68 =
    // 432. With the margin of 8 that is 440, exactly the client height set in the constructor. The
    // form grows when it is smaller than this and is not shrunk here.
    const int bottom = std::max(pnlFields->Top() + pnlFields->Height(), memOrder->Top() + memOrder->Height());
    if (ClientHeight() < bottom + margin) SetClientHeight(bottom + margin);
    if (pnlMessage->Visible()) pnlMessage->SetTop(pnlFields->Top() + lblComment->Top() + 8);
    // Read and written again because the line break in the label depends on its width. The getter
    // drops the old label words, so they don't pile up.
    if (const std::string times = lblAdminSchGetText(); !times.empty()) lblAdminSchSetText("Admin Time: " + times);
    if (!FInptDlg) {
        const int left = grpPickup->Left() + grpPickup->Width() + 2;
        cboPriority->SetLeft(left);
        lblPriority->SetLeft(left);
        const int right = pnlFields->Left() + left + cboPriority->Width();
        if (right > pnlFields->Left() + pnlFields->Width()) pnlFields->SetWidth(right - pnlFields->Left());
        if (ClientWidth() < right + margin) SetClientWidth(right + margin);
    }
}

void TfrmODMeds::lblAdminSchSetText(const std::string& Str) {
    // At least 1, to keep the division below from dividing by zero; without a canvas a width of 6
    // is assumed.
    const int avg = std::max(1, Canvas() ? Canvas()->TextWidth("x") : 6);
    const size_t fits = static_cast<size_t>(std::max(1, lblAdminSch->Width() / avg));
    // Breaks once, at the number of characters that fit. A label 206 wide with an average of 6
    // takes 34, so a text of 40 becomes lines of 34 and 6. The getter joins the lines without a
    // separator and gets the same text back.
    lblAdminSch->Lines()->SetText(Str.size() > fits ? Str.substr(0, fits) + CRLF + Str.substr(fits) : Str);
}

std::string TfrmODMeds::lblAdminSchGetText() const {
    std::string joined;
    for (int i = 0; i < lblAdminSch->Lines()->Count(); ++i) joined += (*lblAdminSch->Lines())[i];
    if (joined.empty()) return "";
    const size_t colon = joined.find(':');
    if (colon == std::string::npos) return "";
    // Skips the colon and the blank after it: "Admin. Time: 09-17" gives "09-17". For "Admin.
    // Time:" the colon is at 11 and the size is 12, so min stops substr from starting past the end
    // and the result is empty. Text written to the label without a colon is not read as times.
    return joined.substr(std::min(joined.size(), colon + 2));
}

// ---- The chosen medication

void TfrmODMeds::SetOnMedSelect() {
    cboDosage->SetTag(-1);
    txtSupply->SetTag(0);
    txtQuantity->SetTag(0);
    rtl::TStringList sections;
    OIForMed(&sections, MedIEN(), FInptDlg, IncludeOIPI(), GetPKISite());
    // Replaces the item data in FCtrlInits, so the lists and defaults read from here on belong to
    // this medication.
    FCtrlInits->LoadOrderItem(&sections);
    const std::string name = Piece(FCtrlInits->TextOf("Medication").empty()
                                       ? std::string()
                                       : FCtrlInits->FindInitByName("Medication")->Text,
                                   '^', 1);
    const std::string serverName = FCtrlInits->FindInitByName("Medication") ? FCtrlInits->FindInitByName("Medication")->Text
                                                                             : std::string();
    (void)name;
    // A different name already held in FMedName goes in the box, and FMedName then takes the
    // item's own name, which ControlChange saves as the text of ORDERABLE. When the two agree
    // FMedName is emptied and the text of the box serves for both.
    if (!FMedName.empty()) {
        if (FMedName != serverName) {
            txtMed->SetText(FMedName);
            FMedName = serverName;
        } else {
            txtMed->SetText(serverName);
            FMedName.clear();
        }
    } else {
        txtMed->SetText(serverName);
    }
    FCtrlInits->SetListOnly(cboDosage, "Dosage");
    FCtrlInits->SetListOnly(cboRoute, "Route");
    if (cboRoute->Items()->Count() == 1) cboRoute->SetItemIndex(0);
    {
        const bool changing = FChanging;
        // cboRouteChange is the user's handler, called here to bring what depends on the route up
        // to date. The flag keeps it from being taken as an edit, and its earlier value is put
        // back since SetupDialog calls this with it already set.
        FChanging = true;
        cboRouteChange();
        FChanging = changing;
    }
    std::string schedule = FCtrlInits->DefaultText("Schedule");
    // A schedule already in the responses, taken from the first instance, wins over the item's
    // default.
    const std::string saved = FResponses->EValueFor("SCHEDULE", FResponses->NextInstance("SCHEDULE", 0));
    if (!saved.empty()) schedule = saved;
    SetSchedule(Upper(schedule));
    FAllDoses = FCtrlInits->LinesOf("AllDoses");
    FAllDrugs = FCtrlInits->LinesOf("Dispense");
    FGuideline = FCtrlInits->LinesOf("Guideline");
    ShowGuideline(lblGuideline, FGuideline);
    if (FInptDlg) {
        lblAdminSchSetText("");
        // What follows concerns pick-up, refills and the patient instruction, which the inpatient
        // dialog does not show.
        return;
    }
    DEASig.clear();
    if (GetPKISite()) DEASig = FCtrlInits->DefaultText("DEASchedule");
    FSIGVerb = FCtrlInits->DefaultText("Verb");
    FSIGPrep = FCtrlInits->DefaultText("Preposition");
    SetPickup(!FLastPickup.empty() ? FLastPickup : FCtrlInits->DefaultText("Pickup"));
    const std::string refills = FCtrlInits->DefaultText("Refills");
    txtRefills->SetText(refills.empty() ? "0" : refills);
    const std::string pi = FResponses->EValueFor("PI", 1);
    // A saved instruction of a single blank stands for one that was turned off. The text is still
    // shown, but the box starts unticked.
    FPIUnticked = FResponses->FindResponseByName("PI", 1) && pi == " ";
    // For a change or copy, SetupDialog has already called CheckExistingPI with this field. The
    // item's own text is used when that left it empty.
    if (FPtInstruct.empty()) FPtInstruct = FCtrlInits->TextOf("PtInstr");
    // Line breaks and other control characters become blanks, so a text made of nothing else trims
    // to empty and hides the controls. The cast matters where char is signed: bytes above 127
    // would be negative and be blanked too.
    for (char& c : FPtInstruct)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    FPtInstruct = rtl::TrimRight(FPtInstruct);
    if (FPtInstruct.empty()) {
        chkPtInstruct->SetVisible(false);
        chkPtInstruct->SetChecked(false);
        memPI->SetVisible(false);
    } else {
        memPI->Lines()->SetText(FPtInstruct);
        chkPtInstruct->SetVisible(true);
        chkPtInstruct->SetChecked(!FPIUnticked);
        memPI->SetVisible(true);
    }
}

void TfrmODMeds::SetDosage(const std::string& x) {
    cboDosage->SetItemIndex(-1);
    for (int i = 0; i < cboDosage->Items()->Count(); ++i)
        if (rtl::SameText(Piece((*cboDosage->Items())[i], '^', 5), x)) {
            cboDosage->SetItemIndex(i);
            return;
        }
    // No listed dose matched, so x stays as typed text with no line chosen. ControlChange may
    // later build a line for it.
    cboDosage->SetText(x);
}

void TfrmODMeds::SetSchedule(const std::string& x) {
    const std::string current = Piece(SelectedLine(cboSchedule), '^', 1);
    const size_t prnAt = x.find("PRN");
    const std::string beforePRN = rtl::Trim(prnAt == std::string::npos ? x : x.substr(0, prnAt));
    // Nothing to do when the chosen line already says this, with or without PRN: "BID PRN" matches
    // a chosen "BID" while PRN is ticked. Returning here also leaves the PRN tick as it is, which
    // matters to callers that set several schedules in turn.
    if (!current.empty() && (current == x || (chkPRN->Checked() && beforePRN == current))) return;
    cboSchedule->SetItemIndex(-1);
    cboSchedule->SetText("");
    chkPRN->SetChecked(false);
    auto indexOf = [this](const std::string& Name) {
        for (int i = 0; i < cboSchedule->Items()->Count(); ++i)
            if (Piece((*cboSchedule->Items())[i], '^', 1) == Name) return i;
        return -1;
    };
    auto addAndSelect = [this](const std::string& Line) {
        cboSchedule->Items()->Add(Line);
        cboSchedule->SetItemIndex(cboSchedule->Items()->Count() - 1);
    };
    if (x.empty()) return;
    // The full name is tried first, so a listed schedule whose name itself contains PRN is chosen
    // as it stands and the box is not ticked.
    if (int i = indexOf(x); i >= 0) {
        cboSchedule->SetItemIndex(i);
        return;
    }
    if (x == " PRN" || x == "PRN") {
        chkPRN->SetChecked(true);
        return;
    }
    if (FInptDlg) {
        // Days before the @, a schedule or times after it. For "MO-WE@BID" with BID listed, the
        // days are put in front of that line, so the new entry takes over its type and times. With
        // an unlisted "MO-WE@0900" the line becomes "MO-WE@0900^^^0900", which puts the times in
        // piece 4.
        if (const size_t at = x.find('@'); at != std::string::npos) {
            const std::string days = x.substr(0, at);
            const std::string base = x.substr(at + 1);
            if (int i = indexOf(base); i >= 0) {
                const std::string line = (*cboSchedule->Items())[i];
                addAndSelect(days + "@" + line);
            } else if (base.find("PRN") == std::string::npos) {
                addAndSelect(x + "^^^" + base);
            } else {
                // Without its PRN, "MO-WE@BID PRN" is looked up as BID. The new line has no PRN in
                // its name; the tick carries that instead.
                const std::string core = rtl::Trim(base.substr(0, base.find("PRN")));
                if (int c = indexOf(core); c >= 0) {
                    addAndSelect(days + "@" + (*cboSchedule->Items())[c]);
                } else {
                    const std::string text = rtl::Trim(x.substr(0, x.find("PRN")));
                    addAndSelect(text + "^^^" + text.substr(text.find('@') + 1));
                }
                chkPRN->SetChecked(true);
            }
            return;
        }
        if (prnAt != std::string::npos) {
            chkPRN->SetChecked(true);
            // An inpatient name that isn't listed is not added here, so the PRN tick alone
            // remains. The outpatient branch below adds such a name as a line of its own.
            if (int i = indexOf(beforePRN); i >= 0) cboSchedule->SetItemIndex(i);
            return;
        }
    } else if (prnAt != std::string::npos) {
        chkPRN->SetChecked(true);
        if (int i = indexOf(beforePRN); i >= 0) cboSchedule->SetItemIndex(i);
        else addAndSelect(beforePRN);
        return;
    }
    // An unknown name becomes a line without type or times. It stays in the list, so the next
    // request for it is answered by the lookup above.
    addAndSelect(x);
}

void TfrmODMeds::SetPickup(const std::string& x) {
    radPickWindow->SetChecked(false);
    radPickMail->SetChecked(false);
    radPickClinic->SetChecked(false);
    if (x.empty()) return;
    // Just the first letter counts, and it must be a capital. Any other value leaves the three
    // buttons off, which Values reports as 0.
    if (x[0] == 'C') radPickClinic->SetChecked(true);
    else if (x[0] == 'M') radPickMail->SetChecked(true);
    else if (x[0] == 'W') radPickWindow->SetChecked(true);
}

// ---- Set-up from saved responses

bool TfrmODMeds::PassesPrescriber(int AnOI) {
    const bool passed = PassesPrescriberCheck([&] { return DEACheckFailed(AnOI, FInptDlg); }, TDEAPlace::AutoAccept);
    if (!passed) btnSelect->SetEnabled(false);
    return passed;
}

void TfrmODMeds::SetupDialog(int OrderAction, const std::string& ID) {
    if (FAbortOrder) return;
    TfrmODBase::SetupDialog(OrderAction, ID);
    if (FEvtID > 0) chkDoseNow->SetVisible(false);
    if (XfInToOutNow) SetDisplayGroup(DisplayGroupByName("O RX"));
    const bool changeOrCopy = OrderAction == OA_CHANGE || OrderAction == OA_COPY;
    // The first character of ID is skipped and the number before the semicolon used: "X123;1"
    // gives "123". ID must therefore not be empty for a change or a copy, since substr(1) throws
    // on an empty string.
    if (changeOrCopy) CheckExistingPI(Piece(ID.substr(1), ';', 1), FPtInstruct);
    // Changes and copies count as quick orders too, because they also start from saved responses.
    FIsQuickOrder = FQOInitial = OrderAction == OA_QUICK || changeOrCopy;
    SetVisibleCommentRows(lblDays->Visible() ? 2 : 4);
    if (changeOrCopy) FResponses->Clear("START", 0);
    if (OrderAction == OA_CHANGE || OrderAction == OA_COPY || OrderAction == OA_QUICK) {
        // Holds off rebuilds while the controls are filled; a rebuild now would clear responses
        // that are still to be read. Each early return below has to switch it off again.
        FChanging = true;
        SetMedIEN(rtl::StrToIntDef(FResponses->IValueFor("ORDERABLE", 1), 0));
        if (OrderAction == OA_QUICK || OrderAction == OA_COPY) {
            if (!PassesPrescriber(MedIEN())) {
                FAbortOrder = true;
                FChanging = false;
                return;
            }
        }
        if (OrderAction == OA_QUICK && !PassDrugTstCall) {
            const int group = FResponses->DisplayGroup();
            const bool inpatientOrder = group == InptDisp || group == ClinDisp;
            // a quick order's test names the quick order
            if (!PassDrugTest(FResponses->QuickOrder(), "Q", inpatientOrder && group != OutptDisp)) {
                FAbortOrder = true;
                FChanging = false;
                return;
            }
        }
        // The order matters: SetOnMedSelect loads the item's lists, SetOnQuickOrder picks the
        // saved values in them, and ShowMedFields shows the tab and copies the lists to the grid's
        // editors.
        SetOnMedSelect();
        SetOnQuickOrder();
        ShowMedFields();
        // Has to follow ShowMedFields, which enables the button. A released order keeps its
        // medication when it is changed.
        if (OrderAction == OA_CHANGE && FResponses->EditOrder().size() > 0 && OrderIsReleased(FResponses->EditOrder()))
            btnSelect->SetEnabled(false);
        if (changeOrCopy && FEvtID == 0 && NSSchedule) {
            for (const auto& r : FResponses->TheList())
                if (r->PromptID == "SCHEDULE" && !r->EValue.empty()) SetSchedule(Upper(r->EValue));
        }
        if (FInptDlg && changeOrCopy && Encounter &&
            !DifferentOrderLocations(ID.substr(1), Patient ? Patient->Location() : 0)) {
            const std::string admin = FResponses->EValueFor("ADMIN", 1);
            const std::string type = FResponses->EValueFor("SCHTYPE", 1);
            const int i = cboSchedule->ItemIndex();
            if (i >= 0) {
                std::string line = (*cboSchedule->Items())[i];
                // The saved times replace those of the chosen line: "BID^^C^09-17" with saved
                // times "10-22" becomes "BID^^C^10-22". The responses are later built from this
                // line, so the order keeps its own times.
                SetPiece(line, '^', 4, admin);
                // A PRN tick is saved as type P, so a saved P on a line of type C is turned back
                // into the tick and the line keeps its C.
                if (Piece(line, '^', 3) == "C" && type == "P") chkPRN->SetChecked(true);
                else if (!type.empty()) SetPiece(line, '^', 3, type);
                cboSchedule->Items()->Put(i, line);
                cboSchedule->SetItemIndex(i);
            }
            if (FAdminTimeText != ClinicAdminText && ComplexTab()) lblAdminSchSetText("");
            else if (!FAdminTimeText.empty() && !ComplexTab()) lblAdminSchSetText("Admin. Time: " + FAdminTimeText);
        }
        if (!FInptDlg) {
            // Filled from the loaded responses, one piece ended by a caret for each dose in
            // instance order: schedules BID and TID give "BID^TID^".
            FLastUnits.clear();
            FLastInstruct.clear();
            FLastSchedule.clear();
            for (int inst = FResponses->NextInstance("INSTR", 0); inst > 0;
                 inst = FResponses->NextInstance("INSTR", inst)) {
                FLastUnits += ValueOfResponse(*FResponses, 11, inst) + "^";
                FLastInstruct += FResponses->IValueFor("INSTR", inst) + "^";
                FLastSchedule += FResponses->IValueFor("SCHEDULE", inst) + "^";
            }
        }
        FChanging = false;
    }
    // The saved dose could not be shown, so the text of the old order is displayed as a message
    // and in the title to work from.
    if (changeOrCopy && cboDosage->Text().empty() && !ComplexTab()) {
        const std::string orderID = ID.substr(1);
        const std::string text = TextForOrder(orderID);
        memMessage->Lines()->SetText(text);
        ShowOrderMessage(true);
        std::string flat = text;
        // The title is a single line: carriage returns are dropped and line feeds become blanks.
        flat.erase(std::remove(flat.begin(), flat.end(), '\r'), flat.end());
        std::replace(flat.begin(), flat.end(), '\n', ' ');
        SetCaption((OrderAction == OA_COPY ? "Copy: " : "Change: ") + flat);
        // the comments stay: the new order would drop them otherwise
    }
    // One build for everything filled in above. It starts by clearing the responses, so whatever
    // is needed from the loaded order has to have been read by now.
    ControlChange();
    // the first display of a loaded order keeps its supply and quantity
    if (changeOrCopy || OrderAction == OA_QUICK) UpdateRelated(false);
    // Cleared after the first recalculation, which still runs with the flag set; later ones treat
    // the order like any other.
    FQOInitial = false;
    if (FIsSupply) btnSelect->SetEnabled(false);
}

void TfrmODMeds::SetOnQuickOrder() {
    const int totalRows = FResponses->TotalRows();
    if (totalRows > 1 || (totalRows == 1 && FResponses->InstanceCount("DAYS") > 0)) {
        SetRowsFromResponses();
    } else {
        // Falls back to instance 1 when there is no dose, so the lookups below ask for a valid
        // number and get empty values.
        const int inst = std::max(1, FResponses->NextInstance("INSTR", 0));
        if (FIsQuickOrder) FQODosage = FResponses->IValueFor("INSTR", inst);
        SetDosage(FResponses->IValueFor("INSTR", inst));
        // Read before SetSchedule runs, because an empty saved schedule clears the choice that
        // SetOnMedSelect made. For a quick order without a schedule it is chosen again below,
        // unless NSSchedule is set.
        const std::string defaultSchedule = SelectedLine(cboSchedule);
        FResponses->SetControl(cboRoute, "ROUTE", std::max(1, FResponses->NextInstance("ROUTE", 0)));
        SetSchedule(Upper(FResponses->IValueFor("SCHEDULE", std::max(1, FResponses->NextInstance("SCHEDULE", 0)))));
        if (FOrderAction == OA_QUICK && cboSchedule->Text().empty() && cboSchedule->ItemIndex() < 0) {
            if (!NSSchedule && !defaultSchedule.empty()) SetSchedule(Piece(defaultSchedule, '^', 1));
            else cboSchedule->SetItemIndex(-1);
        }
        if (FOrderAction == OA_QUICK && Upper(FResponses->IValueFor("SCHEDULE", 1)) == "OTHER") FNSSOther = true;
        const std::string qtyLabel = ValueOf(Values(), 56, -1);
        // Cut to ten characters to fit above the box, with the full text in the hint:
        // "MILLILITERS" becomes "MILLILI...".
        if (qtyLabel.size() > 10) {
            lblQuantity->SetCaption(qtyLabel.substr(0, 7) + "...");
            lblQuantity->SetHint(qtyLabel);
        }
    }
    FResponses->SetControl(memComment, "COMMENT", 1);
    const std::string urgency = FResponses->IValueFor("URGENCY", 1);
    // Without a saved urgency the default priority stays chosen.
    if (!urgency.empty()) cboPriority->SelectByID(urgency);
    if (FInptDlg) {
        chkDoseNow->SetChecked(FResponses->IValueFor("NOW", 1) == "1");
        return;
    }
    txtSupply->SetText(rtl::Trim(FResponses->EValueFor("SUPPLY", 1)));
    const std::string qty = FResponses->IValueFor("QTY", 1);
    if (!qty.empty()) {
        FQOQuantity = rtl::StrToFloatDef(qty, 0);
        txtQuantity->SetText(qty);
    }
    const std::string refills = FResponses->IValueFor("REFILLS", 1);
    if (!refills.empty()) txtRefills->SetText(refills);
    SetPickup(FResponses->IValueFor("PICKUP", 1));
    const bool noRoute = FOrderAction == OA_QUICK && !QOHasRouteDefined(FResponses->QuickOrder());
    // The location's pick-up replaces the saved one when a quick order defines no route, when no
    // PICKUP was saved, or when an outpatient order is copied. SetPickup clears the buttons first,
    // so an empty answer leaves none on and the last pick-up used then steps in.
    bool locationDefault = noRoute || !FResponses->FindResponseByName("PICKUP", 1);
    if (FOrderAction == OA_COPY) {
        const int ien = rtl::StrToIntDef(Piece(FResponses->CopyOrder(), ';', 1), 0);
        if (ien >= 1 && rtl::SameText(TopNameOfDGroup(FResponses->DisplayGroup()), "Out. Meds")) locationDefault = true;
    }
    if (locationDefault && Encounter) SetPickup(GetPickupForLocation(std::to_string(Encounter->Location())));
    if (ValueOf(Values(), 55, -1).empty() && !FLastPickup.empty()) SetPickup(FLastPickup);
}

// Every instance number any of the dose prompts has, from the smallest, fills the next row; the
// grid grows to hold them all.
void TfrmODMeds::SetRowsFromResponses() {
    std::vector<const char*> prompts{"INSTR", "ROUTE", "SCHEDULE", "DAYS", "CONJ"};
    if (FInptDlg) prompts.push_back("ADMIN");
    // A set sorts the numbers and drops repeats, since one dose has several prompts with the same
    // instance. Instances 2 and 5 fill rows 1 and 2, without blank rows for the gap.
    std::set<int> instances;
    for (const auto& r : FResponses->TheList())
        if (std::find_if(prompts.begin(), prompts.end(), [&](const char* p) { return r->PromptID == p; }) != prompts.end())
            instances.insert(r->Instance);
    const int rows = std::max(FResponses->TotalRows(), static_cast<int>(instances.size()));
    grdDoses->SetRowCount(RowCountFor(rows));
    int row = 0;
    for (int inst : instances) {
        ++row;
        const std::string instr = FResponses->IValueFor("INSTR", inst);
        std::string dose;
        if (!instr.empty()) {
            // The boxes of the Dosage tab are used to look up each saved value: it is set there
            // and the line found is copied to the cell. They are left with the last row's values.
            SetDosage(instr);
            const std::string line = SelectedLine(cboDosage);
            dose = line.empty() ? instr : BeforeTab(cboDosage->Text()) + "\t" + line;
        }
        grdDoses->SetCells(1, row, dose);
        // Cleared first so that a row without a saved route doesn't take the route of the row
        // before it.
        cboRoute->SetItemIndex(-1);
        cboRoute->SetText("");
        FResponses->SetControl(cboRoute, "ROUTE", inst);
        const std::string routeLine = SelectedLine(cboRoute);
        grdDoses->SetCells(2, row, cboRoute->Text() + (routeLine.empty() ? "" : "\t" + routeLine));
        SetSchedule(Upper(FResponses->IValueFor("SCHEDULE", inst)));
        if (FOrderAction == OA_QUICK && NSSchedule && cboSchedule->Text().empty()) cboSchedule->SetItemIndex(-1);
        const std::string scheduleLine = SelectedLine(cboSchedule);
        const std::string scheduleText = scheduleLine.empty() ? cboSchedule->Text() : Piece(scheduleLine, '^', 1);
        const bool prn = chkPRN->Checked();
        // Avoids a doubled ending: a ticked "BID" is shown as "BID PRN", while a name that already
        // ends in PRN stays as it is.
        const bool endsPRN = scheduleText.size() >= 3 && scheduleText.compare(scheduleText.size() - 3, 3, "PRN") == 0;
        grdDoses->SetCells(3, row, scheduleText + (prn && !endsPRN ? " PRN" : "") +
                                       (scheduleLine.empty() ? "" : "\t" + scheduleLine));
        grdDoses->SetCells(7, row, prn ? "1" : "");
        grdDoses->SetCells(4, row, FResponses->IValueFor("DAYS", inst));
        if (FInptDlg) {
            std::string admin = FResponses->IValueFor("ADMIN", inst);
            const bool scheduled = !scheduleLine.empty() || prn;
            // The saved times come first, then those of the schedule line, then "Not Defined". A
            // text that holds for the whole dialog replaces any of them, and PRN or a type of P, O
            // or OC leaves the cell empty.
            if (admin.empty() && scheduled && !prn) admin = Piece(scheduleLine, '^', 4);
            if (admin.empty()) admin = "Not Defined";
            if (!FAdminTimeText.empty()) admin = FAdminTimeText;
            const std::string type = Piece(scheduleLine, '^', 3);
            if (scheduled && (type == "P" || type == "O" || type == "OC" || prn)) admin.clear();
            grdDoses->SetCells(5, row, admin);
        }
        // Needed before the next row. After "BID PRN", a second row of plain "BID" would match the
        // chosen line, SetSchedule would return early, and the tick left on would turn that row
        // into PRN as well.
        chkPRN->SetChecked(false);
        grdDoses->SetCells(6, row, ConjunctionWord(FResponses->IValueFor("CONJ", inst)));
    }
}

// ---- The responses

std::string TfrmODMeds::RouteLineOf(int Index) const {
    return Index >= 0 && Index < cboRoute->Items()->Count() ? (*cboRoute->Items())[Index] : std::string();
}

TODMedsValues TfrmODMeds::Values() const {
    // A copy of what the controls hold now. ValueOf and the other functions that take it work on
    // the copy, so after a control or FDrugID changes the caller must take a new one or set the
    // field by hand.
    TODMedsValues v;
    v.Inpatient = FInptDlg;
    v.ComplexTab = ComplexTab();
    v.DosageText = cboDosage->Text();
    v.DosageLines = LinesOf(cboDosage);
    v.DosageIndex = cboDosage->ItemIndex();
    v.RouteText = cboRoute->Text();
    v.RouteLines = LinesOf(cboRoute);
    v.RouteIndex = cboRoute->ItemIndex();
    // A chosen schedule is reported by the name in its line; the text of the box counts when it
    // was typed.
    v.ScheduleText = cboSchedule->ItemIndex() >= 0 ? Piece(SelectedLine(cboSchedule), '^', 1) : cboSchedule->Text();
    v.ScheduleLines = LinesOf(cboSchedule);
    v.ScheduleIndex = cboSchedule->ItemIndex();
    v.PRN = chkPRN->Checked();
    // The heading row is copied too, so row numbers here equal those in the grid and loops over
    // doses start at 1.
    v.Rows.assign(grdDoses->RowCount(), TODMedsValues::TRow{});
    for (int r = 0; r < grdDoses->RowCount(); ++r)
        for (int c = 0; c < 8; ++c) v.Rows[r][c] = grdDoses->Cells(c, r);
    v.DrugID = FDrugID;
    v.AllDoses = FAllDoses;
    v.AllDrugs = FAllDrugs;
    v.SIGVerb = FSIGVerb;
    v.SIGPrep = FSIGPrep;
    v.Supply = txtSupply->Text();
    v.Quantity = txtQuantity->Text();
    v.Refills = txtRefills->Text();
    v.Pickup = radPickWindow->Checked() ? 'W' : radPickMail->Checked() ? 'M' : radPickClinic->Checked() ? 'C' : 0;
    v.PriorityLine = SelectedLine(cboPriority);
    v.PriorityText = cboPriority->Text();
    v.DoseNowVisible = chkDoseNow->Visible();
    v.DoseNowChecked = chkDoseNow->Checked();
    v.Comments = MemoText(memComment);
    v.PtInstructVisible = chkPtInstruct->Visible();
    v.PtInstructChecked = chkPtInstruct->Checked();
    v.PtInstruct = MemoText(memPI);
    return v;
}

void TfrmODMeds::ComplexResponses() {
    TODMedsValues v = Values();
    std::vector<std::string> doses;
    std::vector<int> doseRows;
    for (int r = 1; r < v.RowCount(); ++r) {
        // A row without a dose is left out even if it has a route or schedule. The others keep
        // their grid row as instance number, so the numbers may have gaps, which
        // SetRowsFromResponses closes when loading.
        if (BeforeTab(v.Rows[r][1]).empty()) continue;
        doseRows.push_back(r);
        const std::string line = v.Rows[r][1].find('\t') == std::string::npos ? "" : v.Rows[r][1].substr(v.Rows[r][1].find('\t') + 1);
        // A chosen dose is described by pieces of its line, a typed one by its text followed by an
        // empty second part.
        const std::string text = line.empty() ? BeforeTab(v.Rows[r][1]) : Piece(line, '^', 5);
        doses.push_back(text + "^" + Piece(Piece(line, '^', 4), '&', 6));
    }
    FDrugID = doses.empty() ? std::string() : FindCommonDrug(v, doses);
    // v was copied before the drug was known, and the strength and name are looked up through it.
    v.DrugID = FDrugID;
    if (!FDrugID.empty() && !doseRows.empty()) {
        const std::string strength = ValueOf(v, 2, 1);
        if (!strength.empty() && (!FInptDlg || ValueOf(v, 7, 1).empty()))
            FResponses->Update("STRENGTH", 1, strength, strength);
        else if (strength.empty() && !ValueOf(v, 4, 1).empty())
            FResponses->Update("NAME", 1, ValueOf(v, 4, 1), ValueOf(v, 4, 1));
        FResponses->Update("DRUG", 1, FDrugID, "");
    }
    const int last = doseRows.empty() ? 0 : doseRows.back();
    for (int r : doseRows) {
        const std::string instr = ValueOf(v, 8, r);
        FResponses->Update("INSTR", r, instr, instr);
        FResponses->Update("DOSE", r, ValueOf(v, 5, r), "");
        const std::string routeText = !ValueOf(v, 17, r).empty() ? ValueOf(v, 17, r) : ValueOf(v, 16, r);
        FResponses->Update("ROUTE", r, ValueOf(v, 15, r), routeText);
        FResponses->Update("SCHEDULE", r, ValueOf(v, 20, r), ValueOf(v, 20, r));
        FResponses->Update("DAYS", r, Upper(ValueOf(v, 30, r)), ValueOf(v, 30, r));
        if (FInptDlg) {
            std::string admin = v.Rows[r][5];
            // "Not Defined" and the text for the whole dialog are there for the reader and are not
            // times, so they are saved as blank.
            if (!FAdminTimeText.empty() || admin == "Not Defined") admin.clear();
            FResponses->Update("ADMIN", r, admin, admin);
            const std::string type = v.Rows[r][7] == "1" ? "P" : ValueOf(v, 22, r);
            FResponses->Update("SCHTYPE", r, type, type);
        }
        // A conjunction joins a dose to the next, so the last dose gets none: rows with THEN and
        // AND are saved as "T" and empty. The grid cell itself is not changed.
        const std::string conj = r == last ? std::string() : ConjunctionCode(BeforeTab(v.Rows[r][6]));
        FResponses->Update("CONJ", r, conj, ConjunctionWord(conj));
    }
    // Marked after the rows were written, so the saved schedule types above do not depend on this
    // step but on what the cell held before.
    if (FSmplPRNChkd) {
        grdDoses->SetCells(7, 1, "1");
        FSmplPRNChkd = false;
    }
}

TfrmODMeds::TResponsesSource TfrmODMeds::ResponsesSource() const {
    // Holds what a build depends on. If a build starts reading another control or field, it must
    // be added here, or a change to it would go unnoticed and old responses would be taken as
    // current.
    return {Values(), MedIEN(), FMedName, txtMed->Text(), lblAdminSchGetText(), FAdminTimeText, FSmplPRNChkd,
            FResponses.get()};
}

bool TfrmODMeds::ResponsesCurrent() const {
    // Three conditions: a build was completed, the responses have not been changed since, and the
    // dialog still shows what that build read.
    return FBuiltFrom && FResponses && FResponses->Generation() == FBuiltGeneration && *FBuiltFrom == ResponsesSource();
}

void TfrmODMeds::ControlChange(rtl::TObject* Sender) {
    // Comes before the early return, so a call that builds nothing still leaves the responses
    // marked as not current.
    FBuiltFrom.reset();
    if (FLoading || FChanging || FAbortOrder || MedIEN() <= 0) return;
    // taken before the build: a build that changes what it reads (the common drug, a PRN tick)
    // leaves a source that no longer matches, so the next recalculation builds again
    TResponsesSource source = ResponsesSource();
    FResponses->Clear();
    FResponses->Update("ORDERABLE", 1, std::to_string(MedIEN()), FMedName.empty() ? txtMed->Text() : FMedName);
    if (ComplexTab()) {
        ComplexResponses();
    } else {
        // A dose typed without choosing a line is turned into a line when possible. The first gap
        // is closed, so "325 MG" is looked up as "325MG".
        if (cboDosage->ItemIndex() < 0 && !rtl::Trim(cboDosage->Text()).empty()) {
            const std::string typed = rtl::Trim(cboDosage->Text());
            const size_t blank = typed.find(' ');
            const std::string joined =
                blank == std::string::npos ? typed : typed.substr(0, blank) + rtl::Trim(typed.substr(blank + 1));
            TODMedsValues v = Values();
            const std::string drug = FindCommonDrug(v, {Upper(joined)});
            // Needs a drug that fits the dose and a leading number above zero. "325MG" is read as
            // 325; "MG" has no leading digits, gives 0 and stays plain text.
            if (!drug.empty() && rtl::StrToFloatDef(joined.substr(0, joined.find_first_not_of("0123456789.")), 0) > 0) {
                // Set just while the dose line is constructed, then cleared again, so the drug
                // found for this typed dose doesn't linger in the dialog.
                FDrugID = drug;
                v.DrugID = drug;
                const std::string fields = ConstructedDoseFields(v, Upper(joined), true);
                FDrugID.clear();
                // Adding and choosing the line must not start a nested build through the box's
                // handlers. With a line now chosen, the next build skips this step.
                FChanging = true;
                cboDosage->Items()->Add(fields);
                cboDosage->SetItemIndex(cboDosage->Items()->Count() - 1);
                FChanging = false;
            }
        }
        // Taken anew because the step above may have added a dose line and chosen it.
        const TODMedsValues v = Values();
        const std::string instr = ValueOf(v, 8, -1);
        FResponses->Update("INSTR", 1, instr, instr);
        FResponses->Update("DRUG", 1, ValueOf(v, 3, -1), "");
        FResponses->Update("DOSE", 1, ValueOf(v, 5, -1), "");
        const std::string strength = ValueOf(v, 2, -1);
        if (!FInptDlg || ValueOf(v, 7, -1).empty()) FResponses->Update("STRENGTH", 1, strength, strength);
        if (strength.empty() && !ValueOf(v, 4, -1).empty())
            FResponses->Update("NAME", 1, ValueOf(v, 4, -1), ValueOf(v, 4, -1));
        const std::string routeText = !ValueOf(v, 17, -1).empty() ? ValueOf(v, 17, -1) : ValueOf(v, 16, -1);
        FResponses->Update("ROUTE", 1, ValueOf(v, 15, -1), routeText);
        FResponses->Update("SCHEDULE", 1, ValueOf(v, 20, -1), ValueOf(v, 20, -1));
        if (FInptDlg) {
            std::string admin = lblAdminSchGetText();
            if (!FAdminTimeText.empty() || admin == "Not Defined") admin.clear();
            FResponses->Update("ADMIN", 1, admin, admin);
            const std::string type = chkPRN->Checked() ? "P" : ValueOf(v, 22, -1);
            FResponses->Update("SCHTYPE", 1, type, type);
        }
    }
    // Taken again after either branch: ComplexResponses may have found a common drug or set the
    // PRN mark, and the sig is written from this copy.
    const TODMedsValues v = Values();
    FResponses->Update("URGENCY", 1, ValueOf(v, 60, -1), "");
    // COMMENT, PI and SIG are free text: they pass this marker as the internal value and the text
    // itself as the external one.
    FResponses->Update("COMMENT", 1, "^WP^", ValueOf(v, 80, -1));
    std::string sig;
    if (FInptDlg) {
        // A hidden box does not count. SetupDialog hides it for event orders, and a tick left in
        // it must not add a dose.
        const bool now = chkDoseNow->Visible() && chkDoseNow->Checked();
        FResponses->Update("NOW", 1, now ? "1" : "", now ? "NOW" : "");
        sig = InpatientSig(v);
    } else {
        for (auto [id, code] : {std::pair{"SUPPLY", 51}, std::pair{"QTY", 52}, std::pair{"REFILLS", 53}})
            FResponses->Update(id, 1, ValueOf(v, code, -1), ValueOf(v, code, -1));
        FResponses->Update("SC", 1, "", "");
        FResponses->Update("PICKUP", 1, ValueOf(v, 55, -1), "");
        FResponses->Update("PI", 1, "^WP^", ValueOf(v, 85, -1));
        sig = OutpatientSig(v);
    }
    FResponses->Update("SIG", 1, "^WP^", sig);
    memOrder->Lines()->SetText(FResponses->OrderText());
    FBuiltFrom = std::move(source);
    // Read after the last Update and the order text, so that this build's own writes don't make
    // the responses look changed to ResponsesCurrent.
    FBuiltGeneration = FResponses->Generation();
    // a change of what supply, quantity, refills or the first dose depend on recalculates them
    // once the typing pauses
    if (Sender && Sender != timCheckChanges && Sender != chkDoseNow && Sender != txtRefills && Sender != memComment &&
        Sender != cboPriority && Sender != chkPtInstruct && Sender != radPickWindow && Sender != radPickMail &&
        Sender != radPickClinic)
        UpdateRelated(true);
}

}  // namespace zelt
