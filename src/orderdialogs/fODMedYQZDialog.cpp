// The outside-medication dialog: a product or quick order chosen from the shared selection lists,
// then its one dose, route and schedule, comments, statements and start date; every change
// rebuilds the responses and the order text.
#include <algorithm>
#include <cstdint>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "chart/uChartFrame.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODMedYQZ.h"
#include "orderdialogs/uMedFormularyAlt.h"
#include "orderdialogs/uMedSelection.h"
#include "orders/rODBase.h"
#include "orders/rODMeds.h"
#include "orders/rOrders.h"
#include "orders/uODBase.h"
#include "orders/uOrderResponses.h"
#include "orders/uOrders.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fRptBox.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

constexpr const char* CRLF = "\r\n";

std::string Upper(const std::string& S) { return rtl::UpperCase(S); }

// The line breaks at the end are cut off, those inside the text stay: "a\r\nb\r\n" gives "a\r\nb",
// and a memo holding nothing but line breaks gives ''.
std::string MemoText(const ui::TMemo* Memo) {
    std::string text = Memo->Lines()->Text();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// Hands over the raw lines with all their '^' pieces, since the value functions need more of a
// line than the box displays.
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

}  // namespace

// Places the controls and handlers first, then asks for a restriction, then loads the dialog
// definition, schedules, medication lists and statements. FLoading is true throughout, so a
// handler that fires during this work finds ControlChange inactive.
TfrmODMedYQZ::TfrmODMedYQZ(rtl::TComponent* AOwner) : TfrmODBase(AOwner) {
    FAutoSizeDisabled = true;
    SetName("frmODMedYQZ");
    SetCaption("Document Herbal/OTC/Non-QZ Medications");
    SetClientSize(600, 460);
    memOrder->SetBounds(8, 384, 420, 68);
    cmdAccept->SetBounds(436, 392, 76, 25);
    cmdQuit->SetBounds(520, 392, 72, 25);
    cmdQuit->SetCancel(true);
    pnlMessage->SetBounds(8, 376, 420, 80);

    txtMed = ui::Place<ui::TEdit>(this, this, "txtMed", 8, 8, 500, 21);
    txtMed->SetText("(Type a medication name or select from the orders below)");
    btnSelect = ui::Place<ui::TButton>(this, this, "btnSelect", 516, 6, 76, 25);
    btnSelect->SetCaption("OK");
    btnSelect->SetEnabled(false);

    const TMedListsPanel lists = PlaceMedLists(this, 342, 564);
    pnlMeds = lists.pnlMeds;
    lblQuick = lists.lblQuick;
    lstQuick = lists.lstQuick;
    lblAll = lists.lblAll;
    lstAll = lists.lstAll;
    // The handler captures the list pointer by value, because the loop variable is gone by the
    // time a resize arrives.
    for (ui::TListView* list : {lstQuick, lstAll})  // the single column stays clear of the vertical scroll bar
        list->OnResize = [list](rtl::TObject*) { list->Columns()->Items(0)->SetWidth(list->ClientWidth() - 20); };
    lstQuick->SetCaption("Quick Orders");
    lstAll->SetCaption("All Medication orders");
    FSelection = std::make_unique<TMedSelection>(this, txtMed, btnSelect, lstQuick, lists.lstAll,
                                                 TMedSelection::TOptions{.CopyCaptionOnMove = true, .MayChoose = {}});
    btnSelect->OnClick = [this](rtl::TObject*) { btnSelectClick(); };
    // A posted UM_DELAYCLICK takes the same path as a click on the button, so both ways of
    // choosing share one set of checks.
    SetMessageHandler(UM_DELAYCLICK, [this](ui::TMessage&) { btnSelectClick(); });

    pnlFields = ui::Place<ui::TPanel>(this, this, "pnlFields", 8, 34, 584, 346);
    pnlFields->SetBevelOuter(ui::bvNone);
    pnlFields->SetVisible(false);
    pnlTop = ui::Place<ui::TPanel>(this, pnlFields, "pnlTop", 0, 0, 584, 150);
    pnlTop->SetBevelOuter(ui::bvNone);
    pnlBottom = ui::Place<ui::TPanel>(this, pnlFields, "pnlBottom", 0, 150, 584, 196);
    pnlBottom->SetBevelOuter(ui::bvNone);
    tabDose = ui::Place<ui::TTabControl>(this, pnlTop, "tabDose", 0, 0, 584, 22);
    tabDose->Tabs()->Add("Dosage");
    tabDose->SetTabIndex(0);
    tabDose->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblDosage = LabelAt(this, pnlTop, "lblDosage", "Dosage", 0, 28);
    cboDosage = ui::Place<TQBComboBox>(this, pnlTop, "cboDosage", 0, 44, 250, 100);
    // Piece 5 is the dose text that SetDosage compares with, and piece 3 is where cboDosageClick
    // looks for "NF"; a different piece order here does not change what those methods read.
    cboDosage->SetPieces("5,3,6");
    cboDosage->SetTabPositions("27,32");
    cboDosage->SetCaption("Dosage");
    lblRoute = LabelAt(this, pnlTop, "lblRoute", "Route", 258, 28);
    cboRoute = ui::Place<TQBComboBox>(this, pnlTop, "cboRoute", 258, 44, 120, 100);
    cboRoute->SetPieces("2");
    cboRoute->SetCaption("Route");
    lblSchedule = LabelAt(this, pnlTop, "lblSchedule", "Schedule", 386, 28);
    cboSchedule = ui::Place<TQBComboBox>(this, pnlTop, "cboSchedule", 386, 44, 140, 100);
    cboSchedule->SetPieces("1");
    cboSchedule->SetCaption("Schedule");
    chkPRN = ui::Place<ui::TCheckBox>(this, pnlTop, "chkPRN", 532, 46, 50, 17);
    chkPRN->SetCaption("PRN");
    for (TQBComboBox* box : {cboDosage, cboRoute, cboSchedule}) box->SetStyle(qbcsSimple);
    lblGuideline = LabelAt(this, pnlTop, "lblGuideline", "Display Restrictions/Guidelines", 0, 148 - 16, 400);
    lblGuideline->SetVisible(false);
    lblGuideline->OnClick = [this](rtl::TObject*) { lblGuidelineClick(); };

    cboDosage->OnMouseClick = [this](rtl::TObject*) { cboDosageClick(); };
    // Text set by the dialog itself is ignored through FChanging. When the user empties the box,
    // the selected line is released too; otherwise Values would go on handing out the index of a
    // dose that is no longer shown.
    cboDosage->OnChange = [this](rtl::TObject*) {
        if (FChanging) return;
        if (cboDosage->Text().empty()) cboDosage->SetItemIndex(-1);
        UpdateRelated(true);
    };
    cboDosage->OnExit = [this](rtl::TObject*) { cboDosageExit(); };
    cboRoute->OnMouseClick = [this](rtl::TObject*) { cboRouteChange(); };
    cboRoute->OnChange = [this](rtl::TObject*) { cboRouteChange(); };
    cboSchedule->OnMouseClick = [this](rtl::TObject*) { UpdateRelated(false); };
    // Typing goes through the delayed recalculation, while a mouse click above recalculates at
    // once, since a click is already a finished choice.
    cboSchedule->OnChange = [this](rtl::TObject*) {
        if (!FChanging) UpdateRelated(true);
    };
    // Backspace on an empty box lets its line go
    for (TQBComboBox* box : {cboDosage, cboRoute, cboSchedule})
        box->OnKeyUp = [this, box](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
            // The line is released only when the box is empty and an index is still held.
            // ControlChange then rebuilds the order immediately instead of waiting for the timer.
            if (Key == ui::VK_BACK && box->Text().empty() && box->ItemIndex() >= 0) {
                box->SetItemIndex(-1);
                ControlChange(box);
            }
        };
    chkPRN->OnClick = [this](rtl::TObject* Sender) { ControlChange(Sender); };

    lblComment = LabelAt(this, pnlBottom, "lblComment", "Comments:", 0, 0);
    memComment = ui::Place<ui::TMemo>(this, pnlBottom, "memComment", 0, 16, 584, 36);
    memComment->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblStatements = LabelAt(this, pnlBottom, "lblStatements", "Statement/Explanation", 0, 58, 200);
    lbStatements = ui::Place<ui::TCheckListBox>(this, pnlBottom, "lbStatements", 0, 74, 440, 90);
    lbStatements->SetCaption("Statement/Explanation");
    lbStatements->OnClickCheck = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    lblStart = LabelAt(this, pnlBottom, "lblStart", "Start Date:", 448, 58, 120);
    calStart = ui::Place<TQBDateBox>(this, pnlBottom, "calStart", 448, 74, 136, 21);
    calStart->SetDateOnly(true);
    calStart->SetText("Today");
    calStart->SetCaption("Effective Date");
    calStart->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };
    Image1 = ui::Place<ui::TImage>(this, pnlBottom, "Image1", 0, 168, 32, 32);
    ui::TIcon information;
    ui::LoadSystemIcon(information, ui::siInformation, 32);
    Image1->Picture()->SetGraphic(&information);
    Image1->SetVisible(false);
    memDrugMsg = ui::Place<ui::TMemo>(this, pnlBottom, "memDrugMsg", 36, 168, 548, 36);
    memDrugMsg->SetReadOnly(true);
    memDrugMsg->SetColor(ui::clInfoBk);
    memDrugMsg->SetTabStop(false);
    memDrugMsg->SetVisible(false);

    timCheckChanges = new ui::TTimer(this);
    timCheckChanges->SetEnabled(false);
    timCheckChanges->SetInterval(500);
    timCheckChanges->OnTimer = [this](rtl::TObject*) { timCheckChangesTimer(); };
    cmdAccept->OnClick = [this](rtl::TObject* Sender) { cmdAcceptClick(Sender); };
    // The base's handler is copied into the closure before OnResize is overwritten, and it runs
    // first, so that the panels are fitted to the positions it leaves behind.
    OnResize = [this, base = OnResize](rtl::TObject* Sender) {
        if (base) base(Sender);
        FormResizeYQZ();
    };

    // Creation: the visit stays as it is while the dialog is open
    if (IChartFrame* frame = ChartFrame()) {
        frame->SetVisitPanelEnabled(false);
        // Remembers that this dialog did the disabling; the destructor enables the panel again
        // only in that case.
        FVisitPanelDisabled = true;
    }
    SetAllowQuickOrder(true);
    // The restriction is asked for order role 1 alone. With a restriction the constructor ends
    // here, before any definition or list is loaded, and FAbortOrder makes InitDialog,
    // SetupDialog, btnSelectClick and ControlChange return at once.
    if (User && User->OrderRole() == 1) {
        std::string restriction;
        CheckAuthForYQZMeds(restriction);
        if (!restriction.empty()) {
            // the launcher closes a dialog that aborted its order
            InfoBox(restriction, "Ordering Restrictions", ui::MB_OK);
            FAbortOrder = true;
            return;
        }
    }
    // Has to be known before a medication is chosen: SetOnMedSelect passes it on when it asks for
    // the item's sections, and CheckFormAltDose when it looks for an alternative.
    FNonQZDlg = FDlgFormID == OD_MEDNONQZ;
    SetFillerID("XZW");
    StatusText("Loading Dialog Definition");
    FResponses->SetDialog("XZW OERR");
    FResponses->SetPromptFormat("INSTR", "@");
    StatusText("Loading Schedules");
    rtl::TStringList schedules;
    LoadSchedules(&schedules, false);
    // The schedules are loaded once for the life of the dialog. ResetOnMedChange therefore clears
    // the selection and text of this box but leaves its lines, unlike those of the dosage and
    // route boxes.
    cboSchedule->Items()->Assign(&schedules);
    StatusText("");
    InitDialog();

    FSelection->Load("YQ RX");
    // a short list of quick orders leaves its room to the list of all items
    const int quickCount = static_cast<int>(FSelection->QuickItems().size());
    // At least 1, because the next line divides by it.
    const int rows = std::max(1, lstQuick->VisibleRowCount());
    // The 6 pixels stand apart from the rows. A height of 106 with 5 visible rows gives (106 - 6)
    // / 5 = 20 a row, so 2 quick orders shrink the list to 2 * 20 + 6 = 46. With no quick orders 6
    // pixels remain.
    if (quickCount < rows) lstQuick->SetHeight((lstQuick->Height() - 6) / rows * quickCount + 6);
    lstQuick->SetHeight(std::min(lstQuick->Height(), 203));
    // Depends on the final height of the quick list, so it follows both height changes; the list
    // of all items then takes what is left of the panel below its label.
    lblAll->SetTop(lstQuick->Top() + lstQuick->Height() + 6);
    lstAll->SetBounds(0, lblAll->Top() + 16, lstAll->Width(), pnlMeds->Height() - lblAll->Top() - 16);
    cmdAccept->SetLeft(cmdQuit->Left() - cmdAccept->Width() - 8);
    FormResizeYQZ();
    LoadStatements();
    if (ScreenReaderSystemActive()) lstQuick->SetTabStop(true);
    // From here on changes count. ControlChange still does nothing until a medication is set.
    FLoading = false;
    // InitDialog opens the selection only on a visible form, so the constructor does it here, once
    // the lists are filled.
    ShowMedSelect();
}

TfrmODMedYQZ::~TfrmODMedYQZ() {
    if (FVisitPanelDisabled)
        if (IChartFrame* frame = ChartFrame()) frame->SetVisitPanelEnabled(true);
}

// The number of the chosen orderable item is kept in the Tag of the medication box. 0 means that
// none is chosen: ControlChange then builds nothing and Validate asks for a medication.
int TfrmODMedYQZ::MedIEN() const { return static_cast<int>(txtMed->Tag()); }
void TfrmODMedYQZ::SetMedIEN(int Value) { txtMed->SetTag(Value); }

// Run after every resize and from MoveBottom, because the height of the fields hangs on where the
// accept button stands. The lower bound of 0 keeps a very small form from giving a negative
// height.
void TfrmODMedYQZ::FormResizeYQZ() {
    // the fields end 4 pixels above the accept button
    pnlFields->SetHeight(std::max(0, cmdAccept->Top() - pnlFields->Top() - 4));
    // The upper panel keeps its height, so the lower one absorbs the whole difference.
    pnlBottom->SetHeight(std::max(0, pnlFields->Height() - pnlTop->Height()));
}

void TfrmODMedYQZ::LoadStatements() {
    rtl::TStringList statements;
    LoadOTCStatements(&statements);
    lbStatements->Items()->Assign(&statements);
}

// Takes a snapshot of the controls, so the value functions and the sig work on plain data.
// Statements and Ticked are filled in step: the same index in both belongs to the same statement.
TODMedYQZValues TfrmODMedYQZ::Values() const {
    TODMedYQZValues v;
    TODMedsValues& d = v.Dose;
    d.DosageText = cboDosage->Text();
    d.DosageLines = LinesOf(cboDosage);
    d.DosageIndex = cboDosage->ItemIndex();
    d.RouteText = cboRoute->Text();
    d.RouteLines = LinesOf(cboRoute);
    d.RouteIndex = cboRoute->ItemIndex();
    d.ScheduleText = cboSchedule->Text();
    d.ScheduleLines = LinesOf(cboSchedule);
    d.ScheduleIndex = cboSchedule->ItemIndex();
    d.PRN = chkPRN->Checked();
    // FDrugID comes from the dialog and not from a control; ControlChange clears it for a typed
    // dose before it takes the snapshot it writes from.
    d.DrugID = FDrugID;
    d.AllDoses = FAllDoses;
    d.AllDrugs = FAllDrugs;
    d.SIGVerb = FSIGVerb;
    d.SIGPrep = FSIGPrep;
    d.Comments = MemoText(memComment);
    for (int i = 0; i < lbStatements->Items()->Count(); ++i) {
        v.Statements.push_back((*lbStatements->Items())[i]);
        v.Ticked.push_back(lbStatements->Checked(i));
    }
    return v;
}

// ---- The states

void TfrmODMedYQZ::InitDialog() {
    if (FAbortOrder) return;
    TfrmODBase::InitDialog();
    // The former state is kept and put back rather than set to false, so a caller that is itself
    // in the middle of a change stays muted afterwards.
    const bool changing = FChanging;
    FChanging = true;
    ResetOnMedChange();
    txtMed->SetText("");
    // With the number at 0, the later resets of comments and start date, which run after FChanging
    // is restored, reach ControlChange and end there.
    SetMedIEN(0);
    lstQuick->ClearSelection();
    lstAll->ClearSelection();
    FChanging = changing;
    if (Visible()) ShowMedSelect();
    FIsQuickOrder = false;
    FQODosage.clear();
    memComment->Lines()->Clear();
    // the statements come back unticked
    for (int i = 0; i < lbStatements->Items()->Count(); ++i) lbStatements->SetChecked(i, false);
    calStart->SetText("Today");
}

// Turns the dialog back to choosing. The select button moves down to the row of the accept button
// and becomes the default, so Enter chooses a medication instead of accepting an order.
void TfrmODMedYQZ::ShowMedSelect() {
    txtMed->SetSelStart(static_cast<int>(txtMed->Text().size()));
    // an empty box has nothing to look up
    if (!txtMed->Text().empty()) FSelection->ChangeDelayed();
    pnlFields->SetVisible(false);
    pnlMeds->SetVisible(true);
    // The caption is also the state of the dialog: btnSelectClick compares it with "Change" to
    // tell going back from choosing. A reworded caption must be changed in both places.
    btnSelect->SetCaption("OK");
    btnSelect->SetBounds(btnSelect->Left(), cmdAccept->Top(), btnSelect->Width(), btnSelect->Height());
    btnSelect->SetAnchors(ui::akRight | ui::akBottom);
    btnSelect->SetDefault(true);
    btnSelect->SetTabOrder(cmdAccept->TabOrder());
    SetDefaultButton(btnSelect);
    cmdAccept->SetVisible(false);
    cmdAccept->SetDefault(false);
    txtMed->SetColor(ui::clWindow);
    txtMed->Font()->SetColor(ui::clWindowText);
    txtMed->SetReadOnly(false);
    // Fills the space up to the button less a gap of 8. With the button at 516 and the box at 8
    // this is 516 - 8 - 8 = 500.
    txtMed->SetWidth(btnSelect->Left() - txtMed->Left() - 8);
    txtMed->SelectAll();
    if (FocusableWhenShown(txtMed)) SetActiveControl(txtMed);
    // The drug belonged to a dose of the former medication and must not reach the next one.
    FDrugID.clear();
}

// The counterpart of ShowMedSelect: the medication box becomes read-only, so its text cannot drift
// from the chosen item, and the button beside it now leads back to the selection.
void TfrmODMedYQZ::ShowMedFields() {
    pnlMeds->SetVisible(false);
    pnlFields->SetVisible(true);
    btnSelect->SetCaption("Change");
    btnSelect->SetBounds(btnSelect->Left(), txtMed->Top() - 2, btnSelect->Width(), btnSelect->Height());
    btnSelect->SetAnchors(ui::akTop | ui::akRight);
    btnSelect->SetDefault(false);
    btnSelect->SetTabOrder(txtMed->TabOrder() + 1);
    cmdAccept->SetVisible(true);
    cmdAccept->SetTabStop(true);
    // Takes the default over from the select button, which gave it up above.
    SetDefaultButton(cmdAccept);
    txtMed->SetWidth(memOrder->Width());
    txtMed->SetReadOnly(true);
    txtMed->SetColor(ui::clInfoBk);
    txtMed->Font()->SetColor(ui::clInfoText);
    tabDose->SetTabIndex(0);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lblDosage, cboDosage, lblRoute, cboRoute, lblSchedule,
                                                                cboSchedule, chkPRN})
        c->SetVisible(true);
    if (FocusableWhenShown(cboDosage)) SetActiveControl(cboDosage);
}

// InitDialog and btnSelectClick set FChanging before they call this; otherwise each cleared
// control would start a recalculation halfway through. It also empties the responses, so it has to
// run before a quick order is loaded into them.
void TfrmODMedYQZ::ResetOnMedChange() {
    cboDosage->Items()->Clear();
    cboDosage->SetText("");
    chkPRN->SetChecked(false);
    cboSchedule->SetItemIndex(-1);
    cboSchedule->SetText("");
    memComment->Lines()->Clear();
    cboRoute->Items()->Clear();
    cboRoute->SetText("");
    cboRoute->SetHint("");
    FResponses->Clear();
    // An empty message hides the drug message and gives back the height the form had gained for
    // it.
    DispOrderMessage("");
}

// ---- Choosing

void TfrmODMedYQZ::btnSelectClick() {
    if (FAbortOrder) return;
    // On "Change" nothing is reset yet: the fields of the former medication are cleared only once
    // another item is really chosen.
    if (btnSelect->Caption() == "Change") {
        ShowMedSelect();
        return;
    }
    // what is chosen is taken first: leaving the medication box may look its text up again
    ui::TListView* list = FSelection->ActiveMedList();
    ui::TListItem* item = list ? list->Selected() : nullptr;
    const int itemIEN = IENOfListItem(item);
    const std::string caption = item ? item->Caption() : std::string();
    if (btnSelect->CanFocus()) SetActiveControl(btnSelect);
    FMedName.clear();
    // Stays true until the fields are filled, so that the order is built once at the end. Every
    // way out below has to set it back; left true, it would keep ControlChange from ever updating
    // the order.
    FChanging = true;
    ResetOnMedChange();
    // Ends a choice with a reason shown to the user. The fields are already cleared by then and
    // the selection stays open, with the button disabled.
    auto refuse = [this](const std::string& Why) {
        btnSelect->SetEnabled(false);
        FChanging = false;
        InfoBox(Why, "", ui::MB_OK);
    };
    if (list == lstQuick && item) {
        FIsQuickOrder = true;
        FResponses->SetQuickOrder(itemIEN);
        // A quick order names its medication in its own responses, so the number of the list item
        // identifies the quick order and not the drug. A missing or unreadable value becomes 0.
        SetMedIEN(rtl::StrToIntDef(FResponses->IValueFor("ORDERABLE", 1), 0));
        std::string why;
        // Fills in a reason when the item may not be ordered; an empty text means go on. It is
        // asked before the item's doses and routes are loaded.
        IsActivateOI(why, MedIEN());
        if (!why.empty()) {
            SetMedIEN(0);
            refuse(why);
            return;
        }
        // A quick order without an orderable item has nothing to fill the fields with, so the
        // focus returns to the medication box.
        if (MedIEN() == 0) {
            btnSelect->SetEnabled(false);
            FChanging = false;
            if (FocusableWhenShown(txtMed)) SetActiveControl(txtMed);
            return;
        }
        SetOnMedSelect();
        // Must follow SetOnMedSelect: that one fills the dose and route lists and the default
        // schedule, and the values of the quick order are then matched against those lists and
        // laid over the defaults.
        SetOnQuickOrder();
        ShowMedFields();
    } else if (list == lstAll && item) {
        const int chosen = itemIEN;
        // SetOnMedSelect compares this caption with the server's name for the item, so it has to
        // be set before that call.
        FMedName = caption;
        std::string why;
        IsActivateOI(why, chosen);
        if (!why.empty()) {
            refuse(why);
            return;
        }
        // Set only after the item has passed the check above, so a refused item never becomes the
        // current medication.
        SetMedIEN(chosen);
        SetOnMedSelect();
        ShowMedFields();
    } else {
        FChanging = false;
        ui::SystemBeep();
        return;
    }
    // With FChanging still true this builds no order; it stops a waiting timer and cuts the extra
    // columns from the dosage text. The one real build follows when FChanging is false.
    timCheckChangesTimer();
    FChanging = false;
    ControlChange(btnSelect);
}

// Loads the item's sections and spreads them over the controls and fields. btnSelectClick and
// SetupDialog call it with MedIEN already set and FChanging true.
void TfrmODMedYQZ::SetOnMedSelect() {
    rtl::TStringList sections;
    OIForYQZ(&sections, MedIEN(), FNonQZDlg, IncludeOIPI(), GetPKISite());
    FCtrlInits->LoadOrderItem(&sections);
    const TCtrlInit* medication = FCtrlInits->FindInitByName("Medication");
    const std::string serverName = medication ? medication->Text : std::string();
    // When the list showed another name than the server's, the box keeps the name the user picked
    // and FMedName takes the server's. If "ASA" was picked for "ASPIRIN TAB", the box shows "ASA"
    // and ControlChange orders "ASPIRIN TAB". When they agree, FMedName is emptied and
    // ControlChange uses the box.
    if (!FMedName.empty() && FMedName != serverName) {
        txtMed->SetText(FMedName);
        FMedName = serverName;
    } else {
        txtMed->SetText(serverName);
        FMedName.clear();
    }
    FCtrlInits->SetListOnly(cboDosage, "Dosage");
    FCtrlInits->SetListOnly(cboRoute, "Route");
    FCtrlInits->SetControl(calStart, "START");
    // A single route leaves nothing to choose, so it is selected for the user.
    if (cboRoute->Items()->Count() == 1) cboRoute->SetItemIndex(0);
    {
        const bool changing = FChanging;
        FChanging = true;
        // Called for the tab caption, which depends on the selected route. FChanging is held true
        // around it because the doses, drugs and sig words below still belong to the former item.
        cboRouteChange();
        FChanging = changing;
    }
    const std::string schedule = FCtrlInits->DefaultText("Schedule");
    if (!schedule.empty()) {
        cboSchedule->SelectByID(schedule);
        // The text is written as well as the selection, so the default also shows when it is not
        // one of the loaded schedules.
        cboSchedule->SetText(schedule);
    }
    // These two lists travel through Values to FindCommonDrug, which looks there for a drug to
    // serve a typed dose.
    FAllDoses = FCtrlInits->LinesOf("AllDoses");
    FAllDrugs = FCtrlInits->LinesOf("Dispense");
    FGuideline = FCtrlInits->LinesOf("Guideline");
    ShowGuideline(lblGuideline, FGuideline);
    // Emptied first, so that at a site without PKI no value of the former item remains.
    DEASig.clear();
    if (GetPKISite()) DEASig = FCtrlInits->DefaultText("DEASchedule");
    FSIGVerb = FCtrlInits->DefaultText("Verb");
    FSIGPrep = FCtrlInits->DefaultText("Preposition");
    pnlMessage->SetTabOrder(cboDosage->TabOrder() + 1);
}

// Selects the first line whose piece 5 equals the dose, whatever its case: "200mg" finds a line
// with "200MG". A dose without a line stays as plain text with no index, and ControlChange then
// treats it like a typed one.
void TfrmODMedYQZ::SetDosage(const std::string& x) {
    cboDosage->SetItemIndex(-1);
    for (int i = 0; i < cboDosage->Items()->Count(); ++i)
        if (rtl::SameText(Piece((*cboDosage->Items())[i], '^', 5), x)) {
            cboDosage->SetItemIndex(i);
            return;
        }
    cboDosage->SetText(x);
}

// Splits a schedule into its name and the PRN tick: "TID PRN" selects "TID" and ticks the box. The
// comparison minds case, which is why SetOnQuickOrder passes the text in capitals. Where
// NSSchedule is set, a schedule that is not listed empties the box; otherwise it is added as a
// line.
void TfrmODMedYQZ::SetSchedule(const std::string& x) {
    auto indexOf = [this](const std::string& Name) {
        for (int i = 0; i < cboSchedule->Items()->Count(); ++i)
            if (Piece((*cboSchedule->Items())[i], '^', 1) == Name) return i;
        return -1;
    };
    auto addAndSelect = [this](const std::string& Line) {
        cboSchedule->Items()->Add(Line);
        cboSchedule->SetItemIndex(cboSchedule->Items()->Count() - 1);
    };
    const size_t prnAt = x.find("PRN");
    if (prnAt == std::string::npos) {
        // Without "PRN" in the text the tick is removed. An empty schedule adds no line, so unless
        // NSSchedule is set the box keeps what it shows.
        chkPRN->SetChecked(false);
        if (int i = indexOf(x); i >= 0) cboSchedule->SetItemIndex(i);
        else if (NSSchedule) {
            cboSchedule->SetItemIndex(-1);
            cboSchedule->SetText("");
        } else if (!x.empty()) addAndSelect(x);
        return;
    }
    // Just the part before "PRN" is used; for "PRN" alone it is empty, and when no line matches
    // and NSSchedule is not set, the tick is then all that is recorded.
    const std::string part = rtl::Trim(x.substr(0, prnAt));
    if (int i = indexOf(part); i >= 0) {
        cboSchedule->SetItemIndex(i);
        chkPRN->SetChecked(true);
    } else if (NSSchedule) {
        chkPRN->SetChecked(false);
        cboSchedule->SetItemIndex(-1);
        cboSchedule->SetText("");
    } else {
        chkPRN->SetChecked(true);
        if (!part.empty()) addAndSelect(part);
        cboSchedule->SetText(part);
    }
}

// Ticks the lines whose trimmed text equals one of the statements, case included. It does not
// untick anything, so a fresh start relies on InitDialog.
void TfrmODMedYQZ::SetStatements(const std::string& x) {
    // every statement is a piece; the text written starts with a line break, so pieces may be empty
    std::string text = x;
    std::replace(text.begin(), text.end(), '\r', '^');
    std::replace(text.begin(), text.end(), '\n', '^');
    // The closing '^' makes the number of '^' equal to the number of pieces. "\r\nA\r\nB" becomes
    // "^^A^^B^": 5 marks and 5 pieces, of which the third is A, the fifth is B and the rest are
    // skipped as empty.
    text += "^";
    std::vector<std::string> stated;
    for (int n = 1; n <= static_cast<int>(std::count(text.begin(), text.end(), '^')); ++n) {
        const std::string statement = rtl::Trim(Piece(text, '^', n));
        if (!statement.empty()) stated.push_back(statement);
    }
    for (int i = 0; i < lbStatements->Items()->Count(); ++i)
        if (std::find(stated.begin(), stated.end(), rtl::Trim((*lbStatements->Items())[i])) != stated.end())
            lbStatements->SetChecked(i, true);
}

// Serves changed and copied orders as well as quick orders. It expects the responses to be loaded
// and the lists already filled by SetOnMedSelect.
void TfrmODMedYQZ::SetOnQuickOrder() {
    const int doses = FResponses->InstanceCount("INSTR");
    // A duration also marks the order as one of several steps, even with a single dose.
    const bool several = doses > 1 || FResponses->InstanceCount("DAYS") > 0;
    if (several) {
        // one dose is all this dialog holds: the last one stays, the full order is shown beside it
        for (int inst = FResponses->NextInstance("INSTR", 0); inst > 0; inst = FResponses->NextInstance("INSTR", inst)) {
            SetDosage(FResponses->IValueFor("INSTR", inst));
            FResponses->SetControl(cboRoute, "ROUTE", inst);
            const std::string schedule = FResponses->IValueFor("SCHEDULE", inst);
            // A quick order step without a schedule leaves the schedule already in the box; a
            // changed or copied order has its empty value applied.
            if (!schedule.empty() || !FIsQuickOrder) SetSchedule(Upper(schedule));
        }
    } else {
        // Instance numbers need not start at 1, so the first one in use is looked up; with none at
        // all instance 1 is read and gives an empty dose.
        const int inst = std::max(1, FResponses->NextInstance("INSTR", 0));
        if (FIsQuickOrder) FQODosage = FResponses->IValueFor("INSTR", inst);
        SetDosage(FResponses->IValueFor("INSTR", inst));
        FResponses->SetControl(cboRoute, "ROUTE", 1);
        // Holds the default schedule that SetOnMedSelect put in, so that a quick order that leaves
        // the box empty does not lose it.
        const std::string before = cboSchedule->Text();
        SetSchedule(Upper(FResponses->IValueFor("SCHEDULE", 1)));
        if (FIsQuickOrder && cboSchedule->Text().empty()) cboSchedule->SetText(before);
    }
    // comments, start date and statements come back however many doses the order had
    FResponses->SetControl(memComment, "COMMENT", 1);
    // the box takes the date as entered: the displayed value carries its "Start Date: " lead
    if (const TResponse* start = FResponses->FindResponseByName("START", 1)) calStart->SetText(start->IValue);
    SetStatements(FResponses->EValueFor("STATEMENTS", 1));
    // The full text is shown only when there is an existing order to show; a quick order has none.
    // The edited order comes before the copied one if both are set.
    if (several && FResponses->EditOrder().size() + FResponses->CopyOrder().size() > 0) {
        const std::string orderID = !FResponses->EditOrder().empty() ? FResponses->EditOrder() : FResponses->CopyOrder();
        memMessage->Lines()->SetText(TextForOrder(orderID));
        ShowOrderMessage(true);
    }
}

// The base is called first, as the responses read below have to be loaded by then. For the actions
// change, copy and quick the fields are filled straight away and the selection step is skipped.
void TfrmODMedYQZ::SetupDialog(int OrderAction, const std::string& ID) {
    if (FAbortOrder) return;
    TfrmODBase::SetupDialog(OrderAction, ID);
    SetDisplayGroup(DisplayGroupByName(XfInToOutNow ? "O RX" : "YQ RX"));
    // Set before SetOnQuickOrder, which treats missing schedules differently for quick orders.
    FIsQuickOrder = OrderAction == OA_QUICK;
    if (OrderAction == OA_CHANGE || OrderAction == OA_COPY || OrderAction == OA_QUICK) {
        FChanging = true;
        SetMedIEN(rtl::StrToIntDef(FResponses->IValueFor("ORDERABLE", 1), 0));
        SetOnMedSelect();
        SetOnQuickOrder();
        ShowMedFields();
        // The medication of a released order is fixed; with the button disabled the user cannot go
        // back to the selection.
        if (OrderAction == OA_CHANGE && !FResponses->EditOrder().empty() && OrderIsReleased(FResponses->EditOrder()))
            btnSelect->SetEnabled(false);
        FChanging = false;
    }
    // Builds the order once all fields are set and FChanging is off. For a new order the
    // medication is still 0 and nothing happens.
    ControlChange();
}

// ---- Recalculation and the responses

void TfrmODMedYQZ::UpdateRelated(bool DelayUpdate) {
    timCheckChanges->SetEnabled(false);
    if (DelayUpdate) timCheckChanges->SetEnabled(true);
    else timCheckChangesTimer();
}

// Switches itself off first, so it fires once for each request. UpdateRelated, btnSelectClick and
// cmdAcceptClick also call it directly to recalculate at once.
void TfrmODMedYQZ::timCheckChangesTimer() {
    timCheckChanges->SetEnabled(false);
    ControlChange(timCheckChanges);
    // A selected dose line can put tab-separated columns into the text. Once the focus is
    // elsewhere only the part before the first tab stays, as "325MG" of "325MG\tNF"; while the
    // user is in the box the text is left alone.
    if (ActiveControl() != cboDosage) {
        const std::string text = cboDosage->Text();
        const size_t tab = text.find('\t');
        if (tab != std::string::npos) {
            const bool changing = FChanging;
            // Keeps the shortened text from starting the timer again through OnChange.
            FChanging = true;
            cboDosage->SetText(text.substr(0, tab));
            FChanging = changing;
        }
    }
}

// Every change ends here: the responses are rebuilt from the controls, then the order text from
// the responses. Nothing happens while the dialog loads, fills its own fields, has aborted or has
// no medication.
void TfrmODMedYQZ::ControlChange(rtl::TObject*) {
    if (FLoading || FChanging || FAbortOrder || MedIEN() == 0) return;
    // Starting empty matters because some responses are written conditionally; a NAME or START of
    // an earlier state would otherwise survive.
    FResponses->Clear();
    FResponses->Update("ORDERABLE", 1, std::to_string(MedIEN()), FMedName.empty() ? txtMed->Text() : FMedName);
    if (cboDosage->ItemIndex() < 0 && !rtl::Trim(cboDosage->Text()).empty()) {
        // a typed dose that a dispense drug serves becomes a dose line of that drug
        const std::string typed = rtl::Trim(cboDosage->Text());
        const size_t blank = typed.find(' ');
        // Closes the gap between number and unit for the lookup: "325 mg" becomes "325mg", and in
        // capitals "325MG".
        const std::string joined =
            blank == std::string::npos ? typed : typed.substr(0, blank) + rtl::Trim(typed.substr(blank + 1));
        // A working copy, so the drug found can be put in for building the dose line without
        // touching the fields of the dialog.
        TODMedsValues v = Values().Dose;
        const std::string drug = FindCommonDrug(v, {Upper(joined)});
        // The dose must also begin with a number above 0: "325mg" gives 325 and is converted,
        // while "TAB" gives an empty number, hence 0, and stays as typed.
        if (!drug.empty() && rtl::StrToFloatDef(joined.substr(0, joined.find_first_not_of("0123456789.")), 0) > 0) {
            v.DrugID = drug;
            const std::string line = ConstructedDoseFields(v, Upper(typed), true);
            FChanging = true;
            cboDosage->Items()->Add(line);
            // The new line is selected, so the next pass finds an index and does not convert the
            // dose again.
            cboDosage->SetItemIndex(cboDosage->Items()->Count() - 1);
            // Plain false is right here, since this method returns at the top whenever FChanging
            // is true.
            FChanging = false;
        }
        FDrugID.clear();
    }
    // Read again after the conversion above, so all responses below come from one state that
    // includes the new dose line.
    const TODMedYQZValues v = Values();
    const std::string instr = YQZValueOf(v, 8, -1);
    FResponses->Update("INSTR", 1, instr, instr);
    FResponses->Update("DRUG", 1, YQZValueOf(v, 3, -1), "");
    FResponses->Update("DOSE", 1, YQZValueOf(v, 5, -1), "");
    const std::string strength = YQZValueOf(v, 2, -1);
    FResponses->Update("STRENGTH", 1, strength, strength);
    const std::string name = YQZValueOf(v, 4, -1);
    // The name stands in for a missing strength; with a strength present NAME is left out.
    if (strength.empty() && !name.empty()) FResponses->Update("NAME", 1, name, name);
    const std::string abbreviation = YQZValueOf(v, 17, -1);
    // The order text shows the value of field 17 when there is one, and falls back on field 16.
    FResponses->Update("ROUTE", 1, YQZValueOf(v, 15, -1), abbreviation.empty() ? YQZValueOf(v, 16, -1) : abbreviation);
    const std::string schedule = YQZValueOf(v, 20, -1);
    FResponses->Update("SCHEDULE", 1, schedule, schedule);
    FResponses->Update("URGENCY", 1, "", "");
    // For the text fields the words go into the second value and the first holds just the marker;
    // SetOnQuickOrder accordingly reads the statements back with EValueFor.
    FResponses->Update("COMMENT", 1, "^WP^", YQZValueOf(v, 80, -1));
    const std::string start = calStart->Text();
    // The first value keeps the date as typed, such as "Today", and the second carries the lead
    // for the order text. An empty box writes no response.
    if (!start.empty()) FResponses->Update("START", 1, start, "Start Date: " + start);
    FResponses->Update("STATEMENTS", 1, "^WP^", YQZValueOf(v, 90, -1));
    FResponses->Update("SIG", 1, "^WP^", YQZSig(v));
    // Comes last, because the order text is made from the responses as they stand.
    memOrder->Lines()->SetText(FResponses->OrderText());
}

// ---- The Dosage tab

void TfrmODMedYQZ::cboDosageClick() {
    if (FChanging) return;
    UpdateRelated(false);
    // Read after the recalculation, which may have turned a typed dose into a selected line.
    const int i = cboDosage->ItemIndex();
    if (i < 0) return;
    const std::string line = (*cboDosage->Items())[i];
    // The drug number is the sixth '&' part of piece 4: "a&b&c&d&e&1234" gives 1234. A missing
    // number gives 0, and no alternative is looked for.
    const int drug = rtl::StrToIntDef(Piece(Piece(line, '^', 4), '&', 6), 0);
    if (drug > 0 && Piece(line, '^', 3) == "NF") CheckFormAltDose(drug);
}

// Leaving for the select button does nothing, as the medication is about to change. Any other move
// hides a visible order message; going to the comments or the message itself stops there, and
// elsewhere the dose is handled like a click.
void TfrmODMedYQZ::cboDosageExit() {
    if (FChanging) return;
    ui::TWinControl* next = ActiveControl();
    if (next == btnSelect) return;
    if (pnlMessage->Visible()) ShowOrderMessage(false);
    if (next == memComment || next == memMessage) return;
    cboDosageClick();
}

// A route line with "1" in piece 5 is given as a rate, so the tab and the caption of the dosage
// box say so; any other route, or none, brings back plain "Dosage".
void TfrmODMedYQZ::cboRouteChange() {
    const int i = cboRoute->ItemIndex();
    const bool rate = i >= 0 && Piece((*cboRoute->Items())[i], '^', 5) == "1";
    tabDose->Tabs()->Put(0, rate ? "Dosage / Rate" : "Dosage");
    cboDosage->SetCaption(tabDose->Tabs()->Get(0));
    ControlChange(cboRoute);
}

void TfrmODMedYQZ::CheckFormAltDose(int DispDrug) {
    // The order is rebuilt only when an alternative was taken; a refusal leaves the dose and the
    // responses as they are.
    if (TakeFormularyAltDose(*this, DispDrug, FNonQZDlg)) ControlChange();
}

void TfrmODMedYQZ::lblGuidelineClick() {
    rtl::TStringList text;
    for (const std::string& line : FGuideline) text.Add(line);
    ReportBox(&text, "Restrictions/Guidelines", true);
}

// Moves the order text and buttons by the given pixels. The form grows before the controls move
// down and shrinks after they have moved up, so it has room for them at each step.
void TfrmODMedYQZ::MoveBottom(int By) {
    if (By > 0) SetClientHeight(ClientHeight() + By);
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{memOrder, pnlMessage, cmdAccept, cmdQuit})
        control->SetTop(control->Top() + By);
    FormResizeYQZ();
    if (By < 0) SetClientHeight(ClientHeight() + By);
}

void TfrmODMedYQZ::DispOrderMessage(const std::string& AMessage) {
    // A message of blanks and line breaks counts as none. The cast keeps bytes above 127 from
    // being negative where char is signed, so they count as readable.
    const bool readable = std::any_of(AMessage.begin(), AMessage.end(),
                                      [](char c) { return static_cast<unsigned char>(c) > ' '; });
    const int by = memDrugMsg->Height() + 2;
    Image1->SetVisible(readable);
    memDrugMsg->SetVisible(readable);
    if (readable) {
        memDrugMsg->Lines()->SetText(AMessage);
        // True while the form has its normal height. It makes the form grow for the first message
        // only, so a second message replaces the text without moving anything, and it keeps the
        // shrinking below from happening twice.
        if (FShrinkDrugMsg) {
            FShrinkDrugMsg = false;
            MoveBottom(by);
        }
    } else if (!FShrinkDrugMsg) {
        FShrinkDrugMsg = true;
        MoveBottom(-by);
    }
}

// ---- Accept and validation

void TfrmODMedYQZ::cmdAcceptClick(rtl::TObject* Sender) {
    // Moving the focus first lets the box being left run its exit handler; the waiting
    // recalculation is then done at once, so input typed within the last 500 ms is in the
    // responses before the base accepts them.
    if (cmdAccept->CanFocus()) SetActiveControl(cmdAccept);
    if (timCheckChanges->Enabled()) timCheckChangesTimer();
    TfrmODBase::cmdAcceptClick(Sender);
}

void TfrmODMedYQZ::Validate(std::string& AnErrMsg) {
    // nurses document outside medications: the base's provider and location messages do not hold
    std::string baseMessages;
    TfrmODBase::Validate(baseMessages);
    AnErrMsg.clear();
    // Validation reads the responses, so they are brought up to date with the controls first.
    ControlChange();
    // Messages are collected, one to a line, so the user sees everything that is wanted at once.
    auto add = [&AnErrMsg](const std::string& Text) { AnErrMsg += (AnErrMsg.empty() ? "" : CRLF) + Text; };
    if (User && User->NoOrdering()) add("Ordering has been disabled. Press Quit");
    if (MedIEN() == 0) add("Medication must be selected.");
    // the responses always hold a dose: an empty one is none
    if (rtl::Trim(FResponses->IValueFor("INSTR", 1)).empty()) add("Dosage must be entered.");
    for (int inst = FResponses->NextInstance("INSTR", 0); inst > 0; inst = FResponses->NextInstance("INSTR", inst)) {
        const std::string start = calStart->Text();
        // A start date is optional: an empty box passes without a message.
        if (start.empty()) continue;
        const double when = ValidDateTimeStr(start, "TS");
        if (when <= 0) add("Dates must be in the format mm/dd/yy or mm/yy");
        else if (when > ServerWQNow()) add("Dates in the future are not allowed.");
    }
    // '^' separates the pieces of a value throughout these orders, so a comment must not contain
    // one.
    if (MemoText(memComment).find('^') != std::string::npos) add("Comments cannot contain a \"^\".");
}

}  // namespace zelt
