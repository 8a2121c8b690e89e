// The infusion order dialog: its controls, the component grid and its editors, the choice of
// solutions and additives with the prescriber check, the route list, the restore from responses
// and the responses it writes.
#include "orderdialogs/fODMedIV.h"

#include <algorithm>

#include "accessibility/QZ508AccessibilityManager.h"
#include "accessibility/QZProcesses.h"
#include "chart/uChartFrame.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orderdialogs/fIVRoutes.h"
#include "orders/rODBase.h"
#include "orders/rODMeds.h"
#include "orders/uODBase.h"
#include "orders/uOrderResponses.h"
#include "orders/uOrders.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Grids.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

namespace {

constexpr const char* FreqItems[] = {"1 Bag/Day", "All Bags", "See Comments"};

ui::TLabel* LabelAt(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, const char* Caption, int X,
                    int Y, int W = 120) {
    auto* label = ui::Place<ui::TLabel>(Owner, Parent, Name, X, Y, W, 13);
    label->SetCaption(Caption);
    return label;
}

std::string MemoText(const ui::TMemo* Memo) {
    std::string text = Memo->Lines()->Text();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

std::string LineAt(const TQBComboBox* Box, int Index) {
    return Index >= 0 && Index < Box->Items()->Count() ? (*Box->Items())[Index] : std::string();
}

}  // namespace

TfrmODMedIV::TfrmODMedIV(rtl::TComponent* AOwner) : TfrmODBase(AOwner) {
    SetName("frmODMedIV");
    SetCaption("Infusion Order");
    SetClientSize(640, 520);
    SetKeyPreview(true);

    // the order text and the buttons stay the form's own, below the content, so that the base
    // dialog clears them with the rest
    memOrder->SetBounds(8, 444, 544, 68);
    memOrder->SetAnchors(ui::akLeft | ui::akRight | ui::akBottom);
    cmdAccept->SetBounds(560, 448, 72, 25);
    cmdAccept->SetAnchors(ui::akRight | ui::akBottom);
    cmdQuit->SetBounds(560, 484, 72, 25);
    cmdQuit->SetAnchors(ui::akRight | ui::akBottom);
    cmdQuit->SetCancel(true);
    pnlMessage->SetBounds(8, 436, 544, 80);

    sbContent = ui::Place<ui::TScrollBox>(this, this, "sbContent", 0, 0, 640, 436);
    sbContent->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    sbContent->SetBorderStyle(ui::bsNone);
    pnlContent = ui::Place<ui::TPanel>(this, sbContent, "pnlContent", 0, 0, 640, 440);
    pnlContent->SetBevelOuter(ui::bvNone);
    pnlContent->SetAlign(ui::alClient);
    ui::TPanel* p = pnlContent;

    tabFluid = ui::Place<ui::TTabControl>(this, p, "tabFluid", 8, 4, 230, 22);
    tabFluid->Tabs()->Add("   Solutions   ");
    tabFluid->Tabs()->Add("   Additives   ");
    tabFluid->OnChange = [this](rtl::TObject*) { tabFluidChange(); };
    cboSolution = ui::Place<TQBComboBox>(this, p, "cboSolution", 8, 28, 230, 200);
    cboAdditive = ui::Place<TQBComboBox>(this, p, "cboAdditive", 8, 28, 230, 200);
    for (TQBComboBox* list : {cboSolution, cboAdditive}) {
        list->SetStyle(qbcsSimple);
        list->SetLongList(true);
        list->SetPieces("2");
    }
    cboSolution->SetCaption("Solutions");
    cboAdditive->SetCaption("Additives");
    cboAdditive->SetVisible(false);
    cboSolution->OnNeedData = [this](rtl::TObject*, const std::string& From, int Direction, int) {
        cboSolution->ForDataUse(SubSetOfOrderItems(From, Direction, "S.IVB RX", FResponses->QuickOrder()));
    };
    cboAdditive->OnNeedData = [this](rtl::TObject*, const std::string& From, int Direction, int) {
        cboAdditive->ForDataUse(SubSetOfOrderItems(From, Direction, "S.IVA RX", FResponses->QuickOrder()));
    };
    cboSolution->OnMouseClick = [this](rtl::TObject*) { cboSolutionClick(); };
    cboAdditive->OnMouseClick = [this](rtl::TObject*) { cboAdditiveClick(); };
    cboSolution->OnExit = [this](rtl::TObject*) { cboSolutionExit(); };
    cboAdditive->OnExit = [this](rtl::TObject*) { cboAdditiveExit(); };
    // Return chooses the highlighted item as leaving the list does
    for (TQBComboBox* list : {cboSolution, cboAdditive})
        list->OnKeyDown = [this, list](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
            if (Key != ui::VK_RETURN) return;
            Key = 0;
            if (list == cboSolution) cboSolutionExit();
            else cboAdditiveExit();
        };

    lblSolAdd = LabelAt(this, p, "lblSolAdd", "Solution/Additive*", 246, 6, 160);
    lblVolume = LabelAt(this, p, "lblVolume", "Volume/Strength*", 410, 6, 100);
    lblAddFreq = LabelAt(this, p, "lblAddFreq", "Additive Frequency*", 520, 6, 110);
    lblPrevAddFreq = LabelAt(this, p, "lblPrevAddFreq", "Prev. Add. Freq.", 560, 6, 80);
    lblPrevAddFreq->SetVisible(false);
    grdSelected = ui::Place<TCaptionStringGrid>(this, p, "grdSelected", 246, 22, 386, 150);
    grdSelected->SetColCount(5);
    grdSelected->SetRowCount(1);
    grdSelected->SetFixedCols(0);
    grdSelected->SetFixedRows(0);
    grdSelected->SetCaption("Solution/Additive*");
    grdSelected->OnMouseDown = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int X, int Y) {
        int col = 0, row = 0;
        grdSelected->MouseToCell(X, Y, col, row);
        if (col >= 0 && row >= 0) {
            grdSelected->SetCol(col);
            grdSelected->SetRow(row);
        }
        ClickOnGridCell(0);
    };
    grdSelected->OnKeyPress = [this](rtl::TObject*, char32_t& Key) {
        // Return stays in the grid rather than moving the focus on
        if (Key == '\r') {
            Key = 0;
            return;
        }
        // keys that type nothing (Tab, Escape, a Ctrl+Tab the form took) open no editor
        if (Key < ' ') return;
        ClickOnGridCell(Key);
    };
    grdSelected->OnDrawCell = [this](rtl::TObject*, int ACol, int ARow, ui::TRect Rect, ui::TGridDrawState State) {
        ui::TCanvas* c = grdSelected->Canvas();
        const bool focused = (State & ui::gdSelected) && grdSelected->Focused();
        c->Font()->SetStyle(focused ? ui::TFontStyles{ui::fsBold} : ui::TFontStyles{});
        c->Font()->SetColor(focused ? Get508CompliantColor(ui::clWhite) : ui::clWindowText);
        c->Brush()->SetColor(focused ? ui::clHighlight : ACol == colPrevAddFreq ? ui::clInactiveBorder : ui::clWindow);
        c->FillRect(Rect);
        c->TextOut(Rect.Left + 2, Rect.Top + 2, grdSelected->Cells(ACol, ARow));
    };

    cboSelected = ui::Place<TQBComboBox>(this, p, "cboSelected", 410, 22, 100, 21);
    cboAddFreq = ui::Place<TQBComboBox>(this, p, "cboAddFreq", 520, 22, 110, 21);
    for (TQBComboBox* editor : {cboSelected, cboAddFreq}) {
        editor->SetStyle(qbcsDropDown);
        editor->SetListItemsOnly(true);
        editor->SetVisible(false);
        editor->OnDropDownClose = [this, editor](rtl::TObject*) { SelectedEditorClosed(editor); };
        editor->OnKeyDown = [this, editor](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
            if (Key != ui::VK_RETURN && Key != ui::VK_TAB) return;
            Key = 0;
            SelectedEditorClosed(editor);
        };
    }
    cboSelected->SetCaption("Volume/Strength*");
    cboAddFreq->SetCaption("Additive Frequency*");
    txtSelected = ui::Place<ui::TEdit>(this, p, "txtSelected", 410, 22, 100, 21);
    txtSelected->SetVisible(false);
    txtSelected->OnChange = [this](rtl::TObject*) { txtSelectedChange(); };
    txtSelected->OnExit = [this](rtl::TObject*) { txtSelectedExit(); };
    txtSelected->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key != ui::VK_RETURN && Key != ui::VK_TAB) return;
        Key = 0;
        if (FocusableWhenShown(grdSelected)) SetActiveControl(grdSelected);
    };
    cmdRemove = ui::Place<ui::TButton>(this, p, "cmdRemove", 556, 176, 76, 25);
    cmdRemove->SetCaption("Remove");
    cmdRemove->OnClick = [this](rtl::TObject*) { cmdRemoveClick(); };

    lblComments = LabelAt(this, p, "lblComments", "Comments", 246, 188, 80);
    memComments = ui::Place<ui::TMemo>(this, p, "memComments", 246, 204, 386, 40);
    memComments->OnChange = [this](rtl::TObject* Sender) { ControlChange(Sender); };

    lblRoute = LabelAt(this, p, "lblRoute", "Route*", 8, 250, 60);
    txtAllIVRoutes = LabelAt(this, p, "txtAllIVRoutes", "(Expanded Med Route List)", 60, 250, 150);
    txtAllIVRoutes->OnClick = [this](rtl::TObject*) { txtAllIVRoutesClick(); };
    cboRoute = ui::Place<TQBComboBox>(this, p, "cboRoute", 8, 266, 200, 21);
    cboRoute->SetStyle(qbcsDropDown);
    cboRoute->SetPieces("2");
    cboRoute->SetCaption("Route*");
    cboRoute->OnChange = [this](rtl::TObject*) { cboRouteChange(); };
    cboRoute->OnMouseClick = [this](rtl::TObject*) { cboRouteClick(); };
    cboRoute->OnKeyUp = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_BACK && cboRoute->Text().empty()) cboRoute->SetItemIndex(-1);
    };

    lblType = LabelAt(this, p, "lblType", "Type*", 216, 250, 40);
    lblTypeHelp = LabelAt(this, p, "lblTypeHelp", "(IV Type Help)", 256, 250, 90);
    lblTypeHelp->OnClick = [this](rtl::TObject*) { lblTypeHelpClick(); };
    cboType = ui::Place<TQBComboBox>(this, p, "cboType", 216, 266, 130, 21);
    cboType->SetStyle(qbcsDropDown);
    cboType->SetCaption("Type*");
    // each typed letter that keeps the same type is no change of type: the frequencies stay
    cboType->OnChange = [this](rtl::TObject*) {
        if (!FChanging && cboType->ItemIndex() != FTypeIndexShown) cboTypeChange();
    };

    lblPriority = LabelAt(this, p, "lblPriority", "Priority*", 354, 250, 60);
    cboPriority = ui::Place<TQBComboBox>(this, p, "cboPriority", 354, 266, 130, 21);
    cboPriority->SetStyle(qbcsDropDown);
    cboPriority->SetPieces("2");
    cboPriority->SetCaption("Priority*");
    cboPriority->OnChange = [this](rtl::TObject*) { cboPriorityChange(); };
    cboPriority->OnExit = [this](rtl::TObject*) { cboPriorityExit(); };
    cboPriority->OnKeyUp = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_BACK && cboPriority->Text().empty()) cboPriority->SetItemIndex(-1);
    };

    lblSchedule = LabelAt(this, p, "lblSchedule", "Schedule *", 8, 296, 70);
    txtNSS = LabelAt(this, p, "txtNSS", "(Day-of-Week)", 80, 296, 90);
    txtNSS->OnClick = [this](rtl::TObject*) { txtNSSClick(); };
    cboSchedule = ui::Place<TQBComboBox>(this, p, "cboSchedule", 8, 312, 160, 21);
    cboSchedule->SetStyle(qbcsDropDown);
    cboSchedule->SetPieces("1");
    cboSchedule->SetCaption("Schedule *");
    cboSchedule->OnChange = [this](rtl::TObject*) {
        if (!FChanging) cboScheduleChange();
    };
    cboSchedule->OnMouseClick = [this](rtl::TObject*) { cboScheduleClick(); };
    cboSchedule->OnExit = [this](rtl::TObject*) { cboScheduleExit(); };
    cboSchedule->OnKeyUp = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_BACK && cboSchedule->Text().empty()) cboSchedule->SetItemIndex(-1);
    };
    chkPRN = ui::Place<ui::TCheckBox>(this, p, "chkPRN", 176, 314, 50, 17);
    chkPRN->SetCaption("PRN");
    chkPRN->OnClick = [this](rtl::TObject*) { chkPRNClick(); };

    lblRate = LabelAt(this, p, "lblRate", "Infusion Rate (ml/hr)*", 236, 296, 170);
    txtRate = ui::Place<ui::TEdit>(this, p, "txtRate", 236, 312, 80, 21);
    txtRate->OnChange = [this](rtl::TObject*) { txtRateChange(); };
    cboInfusionTime = ui::Place<TQBComboBox>(this, p, "cboInfusionTime", 320, 312, 90, 21);
    cboInfusionTime->SetStyle(qbcsDropDown);
    cboInfusionTime->SetCaption("Infuse Over Time unit");
    cboInfusionTime->OnEnter = [this](rtl::TObject*) { cboInfusionTimeEnter(); };
    cboInfusionTime->OnChange = [this](rtl::TObject*) { cboInfusionTimeChange(); };

    pnlXDuration = ui::Place<ui::TPanel>(this, p, "pnlXDuration", 418, 294, 214, 42);
    pnlXDuration->SetBevelOuter(ui::bvNone);
    pnlXDuration->OnEnter = [this](rtl::TObject*) {
        if (FocusableWhenShown(txtXDuration)) SetActiveControl(txtXDuration);
    };
    lblXDuration = LabelAt(this, pnlXDuration, "lblXDuration", "Duration or Total Volume (Optional)", 0, 2, 210);
    txtXDuration = ui::Place<ui::TEdit>(this, pnlXDuration, "txtXDuration", 0, 18, 70, 21);
    txtXDuration->OnChange = [this](rtl::TObject*) { txtXDurationChange(); };
    txtXDuration->OnExit = [this](rtl::TObject*) { txtXDurationExit(); };
    cboDuration = ui::Place<TQBComboBox>(this, pnlXDuration, "cboDuration", 74, 18, 90, 21);
    cboDuration->SetStyle(qbcsDropDown);
    cboDuration->SetCaption("Duration or Total Volume unit");
    cboDuration->OnEnter = [this](rtl::TObject*) { cboDurationEnter(); };
    cboDuration->OnChange = [this](rtl::TObject*) { cboDurationChange(); };

    chkDoseNow = ui::Place<ui::TCheckBox>(this, p, "chkDoseNow", 8, 344, 200, 17);
    chkDoseNow->SetCaption("Give Additional Dose Now");
    chkDoseNow->OnClick = [this](rtl::TObject*) { chkDoseNowClick(); };
    lblAdminTime = ui::Place<ui::TStaticText>(this, p, "lblAdminTime", 8, 366, 400, 17);
    lblFirstDose = ui::Place<ui::TStaticText>(this, p, "lblFirstDose", 8, 386, 400, 17);
    lblRequired = LabelAt(this, p, "lblRequired", " * Indicates a Required Field", 8, 410, 200);

    SetTabOrders();
    SetupScreenReaderAnswers();
    // the base form's keys (Ctrl+Enter accepts, F1 helps) after the dialog's own
    OnKeyDown = [this, base = OnKeyDown](rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) {
        FormKeyDown(Key, Shift);
        if (Key && base) base(Sender, Key, Shift);
    };
    // Return stays where it was handled: in the grid, its editors and the two lists it chooses or
    // closes, and does not move the focus on as elsewhere in the dialog
    OnKeyPress = [this, base = OnKeyPress](rtl::TObject* Sender, char32_t& Key) {
        if (Key == '\r') {
            ui::TWinControl* active = ActiveControl();
            for (ui::TWinControl* c : std::initializer_list<ui::TWinControl*>{grdSelected, txtSelected, cboSelected,
                                                                            cboAddFreq, cboSolution, cboAdditive})
                if (active && (active == c || c->ContainsControl(active))) {
                    Key = 0;
                    return;
                }
        }
        if (base) base(Sender, Key);
    };
    OnResize = [this](rtl::TObject*) { FormResize(); };
    sbContent->OnResize = [this](rtl::TObject*) { ScrollBoxResize(); };

    // Creation: the visit stays as it is while the dialog is open
    if (IChartFrame* frame = ChartFrame()) {
        frame->SetVisitPanelEnabled(false);
        FVisitPanelDisabled = true;
    }
    SetAllowQuickOrder(true);
    if (FDlgFormID == OD_CLINICINF) SetCaption("Clinic Infusion Orders");
    std::string refusal;
    CheckAuthForMeds(refusal, "");
    if (!refusal.empty()) {
        // the launcher closes a dialog that aborted its order
        InfoBox(refusal, "Ordering Restrictions", ui::MB_OK);
        FAbortOrder = true;
        return;
    }
    FOrdAction = -1;
    DoSetFontSize(MainFontSize());
    SetFillerID("XZUK");
    StatusText("Loading Dialog Definition");
    FResponses->SetDialog(FDlgFormID == OD_CLINICINF ? "CLINIC QB PAT FLUID OE" : "XZQK QB PAT FLUID OE");
    StatusText("Loading Default Values");
    FCtrlInits->LoadDefaults(&ODForIVFluids());
    InitDialog();
    SetScrollBarHeight(cmdQuit->Font()->Size());
}

TfrmODMedIV::~TfrmODMedIV() {
    if (FVisitPanelDisabled)
        if (IChartFrame* frame = ChartFrame()) frame->SetVisitPanelEnabled(true);
}

void TfrmODMedIV::SetTabOrders() {
    int order = 0;
    for (ui::TWinControl* c : std::initializer_list<ui::TWinControl*>{
             tabFluid, cboSolution, cboAdditive, grdSelected, cmdRemove, memComments, cboRoute, cboType, cboPriority,
             cboSchedule, chkPRN, txtRate, cboInfusionTime, pnlXDuration, chkDoseNow})
        c->SetTabOrder(order++);
    txtXDuration->SetTabOrder(0);
    cboDuration->SetTabOrder(1);
}

void TfrmODMedIV::SetupScreenReaderAnswers() {
    // the combos tell where their link is, while it is shown
    const std::pair<TQBComboBox*, ui::TLabel*> links[] = {
        {cboRoute, txtAllIVRoutes}, {cboType, lblTypeHelp}, {cboSchedule, txtNSS}};
    for (const auto& [combo, link] : links) {
        auto* answers = new TQZ508ComponentAccessibility(this);
        answers->SetComponent(combo);
        answers->OnInstructionsQuery = [link = link](rtl::TObject*, std::string& Text) {
            if (link->Visible()) Text = "Press Ctrl + Alt + L to access " + link->Caption();
        };
    }
    auto* grid = new TQZ508ComponentAccessibility(this);
    grid->SetComponent(grdSelected);
    grid->OnCaptionQuery = [this](rtl::TObject*, std::string& Text) { Text = GridCaption(); };
    auto* order = new TQZ508ComponentAccessibility(this);
    order->SetComponent(memOrder);
    order->OnStateQuery = [this](rtl::TObject*, std::string& Text) { Text = memOrder->Text(); };
}

std::string TfrmODMedIV::GridCaption() const {
    switch (grdSelected->Col()) {
        case colName: return lblSolAdd->Caption();
        case colAmount: return lblVolume->Caption();
        case colUnits: return lblVolume->Caption() + ", Unit";
        case colAddFreq: return lblAddFreq->Caption();
        default: return lblPrevAddFreq->Caption();
    }
}

void TfrmODMedIV::InitDialog() {
    TfrmODBase::InitDialog();
    ClearAllFields();
    lblType->SetHint(IVTypeHelpText());
    cboType->SetHint(IVTypeHelpText());
    ClearGrid();
    FCtrlInits->SetControl(cboSolution, "ShortList");
    if (cboSolution->Items()->Count() > 0) cboSolution->InsertSeparator();
    cboSolution->InitLongList("");
    FCtrlInits->SetControl(cboPriority, "Priorities");
    cboType->Items()->Clear();
    cboType->Items()->Add("Continuous");
    cboType->Items()->Add("Intermittent");
    cboType->SetItemIndex(-1);
    if (cboRoute->ItemIndex() < 0) cboRoute->SetText("");
    rtl::TStringList schedules;
    LoadSchedules(&schedules, Patient && Patient->Inpatient());
    cboSchedule->Items()->Assign(&schedules);
    bool hasOther = false;
    for (int i = 0; i < cboSchedule->Items()->Count(); ++i)
        if (rtl::CompareText(Piece((*cboSchedule->Items())[i], '^', 1), "Other") == 0) hasOther = true;
    if (!hasOther) cboSchedule->Items()->Add("OTHER");
    cboSchedule->SetEnabled(false);
    lblSchedule->SetEnabled(false);
    if (cboInfusionTime->Items()->Count() == 0) {
        cboInfusionTime->Items()->Add("Minutes");
        cboInfusionTime->Items()->Add("Hours");
    }
    cboInfusionTime->SetEnabled(false);
    UpdateDuration("");
    if (cboDuration->Items()->Count() == 0)
        for (const char* unit : {"L", "ml", "days", "hours"}) cboDuration->Items()->Add(unit);
    cboDuration->SetItemIndex(-1);
    txtXDuration->SetText("");
    txtNSS->SetVisible(false);
    chkDoseNow->SetChecked(false);
    chkDoseNow->SetVisible(false);
    chkPRN->SetEnabled(false);
    if (cboAddFreq->Items()->Count() == 0)
        for (const char* freq : FreqItems) cboAddFreq->Items()->Add(freq);
    tabFluid->SetTabIndex(0);
    tabFluidChange();
    cboSolution->SetItemIndex(-1);
    cboAdditive->Items()->Clear();
    cboAdditive->InitLongList("");
    JAWSON = ScreenReaderActive();
    if (!JAWSON) {
        lblAdminTime->SetTabStop(false);
        lblFirstDose->SetTabStop(false);
        memOrder->SetTabStop(false);
    }
    if (FocusableWhenShown(cboSolution)) SetActiveControl(cboSolution);
    StatusText("");
    OSolIEN = OAddIEN = 0;
    OSchedule.clear();
    oAdmin.clear();
    txtAllIVRoutes->SetVisible(false);
    memOrder->Clear();
}

void TfrmODMedIV::ClearAllFields() {
    const bool changing = FChanging;
    FChanging = true;
    cboType->SetItemIndex(-1);
    cboType->SetText("");
    memComments->Clear();
    txtRate->SetText("");
    txtXDuration->SetText("");
    cboDuration->SetItemIndex(-1);
    cboDuration->SetText("");
    txtAllIVRoutes->SetVisible(false);
    FChanging = changing;
    cboTypeChange();
    if (cboRoute->Items()->Count() > 0) cboRoute->Items()->Clear();
    cboRoute->SetText("");
    FIVTypeDefined = false;
}

void TfrmODMedIV::SetupDialog(int OrderAction, const std::string& ID) {
    TfrmODBase::SetupDialog(OrderAction, ID);
    FOrdAction = OrderAction;
    FOrderIEN = ID;
    if (FEvtID > 0) FAdminTimeText = "To Be Determined";
    if (FIsIMO || (FEvtID <= 0 && OrderForInpatient() && Encounter && Patient &&
                   Encounter->Location() != Patient->Location()))
        FAdminTimeText = "Not defined for Clinic Locations";
    const bool prev = OrderAction == ORDER_EDIT || OrderAction == ORDER_COPY;
    grdSelected->SetColWidths(colPrevAddFreq, prev ? 80 : 0);
    lblPrevAddFreq->SetVisible(prev);
    if (OrderAction == ORDER_EDIT || OrderAction == ORDER_COPY || OrderAction == ORDER_QUICK) SetValuesFromResponses();
    FormResize();
}

void TfrmODMedIV::SetFontSize(int FontSize) {
    TfrmODBase::SetFontSize(FontSize);
    DoSetFontSize(FontSize);
}

// ---- Components

TIVComponent* TfrmODMedIV::ComponentAt(int ARow) const {
    return ARow >= 0 && ARow < static_cast<int>(FRowComponents.size()) ? FRowComponents[ARow].get() : nullptr;
}

int TfrmODMedIV::ComponentRows() const {
    int n = 0;
    for (const auto& c : FRowComponents)
        if (c) ++n;
    return n;
}

void TfrmODMedIV::ClearGrid() {
    FRowComponents.clear();
    FRowComponents.resize(1);
    grdSelected->SetRowCount(1);
    for (int c = 0; c < grdSelected->ColCount(); ++c) {
        grdSelected->SetCells(c, 0, "");
        grdSelected->SetObjects(c, 0, nullptr);
    }
    grdSelected->SetRow(0);
}

void TfrmODMedIV::AddComponentRow(std::unique_ptr<TIVComponent> Component) {
    int row = grdSelected->RowCount() - 1;
    if (ComponentAt(row)) {
        grdSelected->SetRowCount(row + 2);
        ++row;
    }
    FRowComponents.resize(grdSelected->RowCount());
    for (int c = 0; c < grdSelected->ColCount(); ++c) grdSelected->SetCells(c, row, "");
    grdSelected->SetObjects(colName, row, Component.get());
    grdSelected->SetCells(colName, row, Component->Name);
    FRowComponents[row] = std::move(Component);
    grdSelected->SetRow(row);
}

bool TfrmODMedIV::PassesControlledSubstanceCheck(int IEN, char OIType) {
    FInpatient = OrderForInpatient();
    return PassesPrescriberCheck(
        [&] {
            return FInpatient ? DEACheckFailed(IEN, true) : DEACheckFailedForIVOnOutPatient(IEN, OIType);
        },
        TDEAPlace::AutoAccept);
}

void TfrmODMedIV::cboSolutionClick() {
    const int index = cboSolution->ItemIndex();
    if (index < 0) return;
    const std::string id = cboSolution->ItemID();
    if (!id.empty() && id[0] == 'Q') {
        ClearGrid();
        ControlChange(cboSolution);
        std::string digits;
        for (size_t i = 1; i < id.size() && id[i] >= '0' && id[i] <= '9'; ++i) digits += id[i];
        FResponses->SetQuickOrder(rtl::StrToIntDef(digits, 0));
        SetValuesFromResponses();
        cboSolution->SetItemIndex(-1);
        if (FRestoreFailed) {
            // a quick order the provider may not write leaves nothing of it behind
            FRestoreFailed = false;
            FAbortOrder = false;
            ClearGrid();
            ClearAllFields();
            FResponses->Clear();
            UpdateRoute();
            ControlChange(cboSolution);
        }
        return;
    }
    const int ien = static_cast<int>(cboSolution->ItemIEN());
    if (ien <= 0) return;
    const std::string line = LineAt(cboSolution, index);
    if (!PassesControlledSubstanceCheck(ien, 'S')) {
        cboSolution->SetItemIndex(-1);
        cboSolution->SetText("");
        return;
    }
    const std::string amounts = AmountsForIVFluid(ien, 'B');
    auto component = std::make_unique<TIVComponent>();
    component->IEN = ien;
    component->Name = Piece(line, '^', 3).empty() ? Piece(line, '^', 2) : Piece(line, '^', 3);
    component->Fluid = 'B';
    component->Amount = rtl::StrToIntDef(Piece(amounts, '^', 2), 0);
    component->Units = Piece(amounts, '^', 1);
    const size_t caret = amounts.find('^');
    component->Volumes = caret == std::string::npos ? std::string() : amounts.substr(caret + 1);
    cboSolution->SetItemIndex(-1);
    const bool choice = !Piece(component->Volumes, '^', 2).empty();
    const std::string amount = std::to_string(component->Amount);
    const std::string units = component->Units;
    AddComponentRow(std::move(component));
    const int row = grdSelected->Row();
    grdSelected->SetCells(colAmount, row, amount);
    grdSelected->SetCells(colUnits, row, units);
    grdSelected->SetCells(colAddFreq, row, "N/A");
    grdSelected->SetCol(choice ? colAmount : colName);
    ui::Application->ProcessMessages();
    UpdateRoute();
    ClickOnGridCell(0);
    ControlChange(cboSolution);
}

void TfrmODMedIV::cboAdditiveClick() {
    const int index = cboAdditive->ItemIndex();
    if (index < 0) return;
    const int ien = static_cast<int>(cboAdditive->ItemIEN());
    if (ien <= 0) return;
    const std::string line = LineAt(cboAdditive, index);
    if (!PassesControlledSubstanceCheck(ien, 'A')) {
        cboAdditive->SetItemIndex(-1);
        cboAdditive->SetText("");
        return;
    }
    const std::string amounts = AmountsForIVFluid(ien, 'A');
    auto component = std::make_unique<TIVComponent>();
    component->IEN = ien;
    component->Name = Piece(line, '^', 3).empty() ? Piece(line, '^', 2) : Piece(line, '^', 3);
    component->Fluid = 'A';
    component->Units = Piece(amounts, '^', 1);
    const std::string units = component->Units;
    cboAdditive->SetItemIndex(-1);
    AddComponentRow(std::move(component));
    const int row = grdSelected->Row();
    grdSelected->SetCells(colUnits, row, units);
    grdSelected->SetCells(colAddFreq, row, UpdateAddFreq(ien));
    grdSelected->SetCol(colAmount);
    ui::Application->ProcessMessages();
    ClickOnGridCell(0);
    UpdateRoute();
    ControlChange(cboAdditive);
}

void TfrmODMedIV::cboSolutionExit() {
    if (cboSolution->ItemIndex() < 0) return;
    if (cboSolution->ItemIEN() > 0 || cboSolution->ItemID().rfind('Q', 0) == 0) cboSolutionClick();
}

void TfrmODMedIV::cboAdditiveExit() {
    if (cboAdditive->ItemIndex() >= 0 && cboAdditive->ItemIEN() > 0) cboAdditiveClick();
}

std::string TfrmODMedIV::UpdateAddFreq(int OI) {
    const std::string type = MixedCase(cboType->Text());
    if (cboType->ItemIndex() < 0 || type == "Continuous") return GetDefaultAddFreq(OI);
    return "";
}

void TfrmODMedIV::cmdRemoveClick() {
    const int row = grdSelected->Row();
    if (row < 0 || row >= grdSelected->RowCount()) return;
    const bool onlyRow = grdSelected->RowCount() == 1;
    FRowComponents.erase(FRowComponents.begin() + row);
    for (int r = row; r < grdSelected->RowCount() - 1; ++r)
        for (int c = 0; c < grdSelected->ColCount(); ++c) {
            grdSelected->SetCells(c, r, grdSelected->Cells(c, r + 1));
            grdSelected->SetObjects(c, r, grdSelected->Objects(c, r + 1));
        }
    const int last = grdSelected->RowCount() - 1;
    for (int c = 0; c < grdSelected->ColCount(); ++c) {
        grdSelected->SetCells(c, last, "");
        grdSelected->SetObjects(c, last, nullptr);
    }
    if (onlyRow) {
        FRowComponents.resize(1);
    } else {
        grdSelected->SetRowCount(last);
        FRowComponents.resize(grdSelected->RowCount());
    }
    UpdateRoute();
    if (onlyRow) ClearAllFields();
    ControlChange(cmdRemove);
}

void TfrmODMedIV::PlaceEditor(ui::TWinControl* Editor) {
    ui::TRect r = grdSelected->CellRect(FEditCol, FEditRow);
    Editor->SetBounds(grdSelected->Left() + r.Left + 1, grdSelected->Top() + r.Top + 1, r.Right - r.Left + 1,
                      r.Bottom - r.Top + 1);
    Editor->BringToFront();
    Editor->SetVisible(true);
    if (FocusableWhenShown(Editor)) SetActiveControl(Editor);
}

void TfrmODMedIV::ClickOnGridCell(char32_t KeyPressed) {
    const int row = grdSelected->Row();
    const int col = grdSelected->Col();
    TIVComponent* component = ComponentAt(row);
    if (!component) return;
    if (col == colName) {
        grdSelected->Invalidate();
        return;
    }
    const std::string cell = grdSelected->Cells(col, row);
    if (col == colAmount && !Piece(component->Volumes, '^', 2).empty()) {
        cboSelected->Items()->Clear();
        for (int i = 1; !Piece(component->Volumes, '^', i).empty(); ++i)
            cboSelected->Items()->Add(Piece(component->Volumes, '^', i));
        cboSelected->SetItemIndex(cboSelected->Items()->IndexOf(cell));
        FEditCol = col;
        FEditRow = row;
        PlaceEditor(cboSelected);
        cboSelected->SetDroppedDown(true);
        grdSelected->SetEnabled(false);
    } else if (col == colAmount && component->Fluid == 'A') {
        FEditCol = col;
        FEditRow = row;
        txtSelected->SetText(cell);
        PlaceEditor(txtSelected);
        if (KeyPressed >= ' ') {
            std::string typed;
            rtl::AppendUtf8(typed, KeyPressed);
            txtSelected->SetText(typed);
            txtSelected->SetSelStart(1);
        }
    } else if (col == colAddFreq && component->Fluid == 'A' && cboType->ItemIndex() < 1) {
        cboAddFreq->SetItemIndex(cboAddFreq->Items()->IndexOf(cell));
        FEditCol = col;
        FEditRow = row;
        PlaceEditor(cboAddFreq);
        cboAddFreq->SetDroppedDown(true);
        grdSelected->SetEnabled(false);
    }
}

void TfrmODMedIV::SelectedEditorClosed(TQBComboBox* Editor) {
    if (FEditCol < 0 || FEditRow < 0) return;
    if (Editor->ItemIndex() >= 0) grdSelected->SetCells(FEditCol, FEditRow, MixedCase(LineAt(Editor, Editor->ItemIndex())));
    FEditCol = FEditRow = -1;
    Editor->SetDroppedDown(false);
    Editor->SetVisible(false);
    ControlChange(Editor);
    grdSelected->SetEnabled(true);
    if (FocusableWhenShown(grdSelected)) SetActiveControl(grdSelected);
    grdSelected->Invalidate();
}

void TfrmODMedIV::txtSelectedChange() {
    if (FEditCol < 0 || FEditRow < 0) return;
    grdSelected->SetCells(FEditCol, FEditRow, txtSelected->Text());
    ControlChange(txtSelected);
}

void TfrmODMedIV::txtSelectedExit() {
    if (FEditCol >= 0 && FEditRow >= 0) grdSelected->SetCells(FEditCol, FEditRow, txtSelected->Text());
    FEditCol = FEditRow = -1;
    txtSelected->SetVisible(false);
    grdSelected->Invalidate();
}

void TfrmODMedIV::tabFluidChange() {
    const bool solutions = tabFluid->TabIndex() == 0;
    cboSolution->SetVisible(solutions);
    cboAdditive->SetVisible(!solutions);
}

// ---- Route

void TfrmODMedIV::UpdateRoute() {
    txtAllIVRoutes->SetVisible(true);
    const std::string chosen = cboRoute->ItemIndex() >= 0 ? LineAt(cboRoute, cboRoute->ItemIndex()) : "";
    std::vector<std::string> kept;
    for (int i = 0; i < cboRoute->Items()->Count(); ++i)
        if (Piece((*cboRoute->Items())[i], '^', 5) == "1") kept.push_back((*cboRoute->Items())[i]);
    const bool hadSelection = cboRoute->ItemIndex() >= 0;
    cboRoute->Items()->Clear();
    if (!hadSelection) cboRoute->SetText("");
    int defaultIndex = -1;
    if (ComponentRows() > 0) {
        rtl::TStringList ids;
        for (const auto& c : FRowComponents)
            if (c) ids.Add(std::to_string(c->IEN));
        rtl::TStringList routes;
        LoadDosageFormIVRoutes(&routes, &ids);
        cboRoute->Items()->Assign(&routes);
        for (int i = 0; i < cboRoute->Items()->Count() && defaultIndex < 0; ++i)
            if (Piece((*cboRoute->Items())[i], '^', 5) == "D") defaultIndex = i;
    }
    for (const std::string& line : kept) cboRoute->Items()->Add(line);
    cboRoute->Items()->Add("^OTHER");
    // the route the user chose stays while it is still offered
    int index = -1;
    if (!chosen.empty() && Piece(chosen, '^', 2) != "OTHER")
        for (int i = 0; i < cboRoute->Items()->Count() && index < 0; ++i)
            if (Piece((*cboRoute->Items())[i], '^', 1) == Piece(chosen, '^', 1) &&
                Piece((*cboRoute->Items())[i], '^', 2) == Piece(chosen, '^', 2))
                index = i;
    if (index < 0) index = defaultIndex;
    cboRoute->SetItemIndex(index);
}

void TfrmODMedIV::cboRouteClick() {
    if (cboRoute->ItemIndex() >= 0 && Piece(LineAt(cboRoute, cboRoute->ItemIndex()), '^', 2) == "OTHER")
        CreateOtherRoute();
}

void TfrmODMedIV::cboRouteChange() {
    if (FChanging) return;
    if (cboRoute->ItemIndex() >= 0 && Piece(LineAt(cboRoute, cboRoute->ItemIndex()), '^', 2) == "OTHER")
        CreateOtherRoute();
    ControlChange(cboRoute);
}

std::string TfrmODMedIV::CreateOtherRoute() {
    std::string route;
    const bool changing = FChanging;
    FChanging = true;
    if (!ShowOtherRoutes(route)) {
        cboRoute->SetItemIndex(-1);
        cboRoute->SetText("");
        FChanging = changing;
        return "";
    }
    if (rtl::Utf8Length(route) < 2) {
        cboRoute->SetItemIndex(-1);
        if (FocusableWhenShown(cboRoute)) SetActiveControl(cboRoute);
        FChanging = changing;
        return "";
    }
    const std::string name = Piece(route, '^', 2);
    if (IndexOfDisplay(cboRoute, name) < 0) cboRoute->Items()->Add(route);
    cboRoute->SetItemIndex(IndexOfDisplay(cboRoute, name));
    FChanging = changing;
    return route;
}

void TfrmODMedIV::txtAllIVRoutesClick() {
    if (ShowMsg("You can also select \"OTHER\" from the Route list to select a Route from the Expanded Med Route "
                "List.\r\nClick OK to launch the Expanded Med Route List.",
                smiInfo, smbOKCancel) != smrOK)
        return;
    cboRoute->SetItemIndex(IndexOfDisplay(cboRoute, "OTHER"));
    cboRouteClick();
    ControlChange(cboRoute);
}

int TfrmODMedIV::IndexOfDisplay(const TQBComboBox* Box, const std::string& Text) const {
    for (int i = 0; i < Box->Items()->Count(); ++i)
        if (rtl::CompareText(Box->DisplayText(i), Text) == 0) return i;
    return -1;
}

// ---- Restore from responses

void TfrmODMedIV::AbortRestore() {
    FAbortOrder = true;
    FRestoreFailed = true;
    cboAdditive->SetText("");
    FChanging = false;
}

void TfrmODMedIV::RestoreComponents(const char* PromptID, char Fluid) {
    const bool additive = Fluid == 'A';
    for (int inst = FResponses->NextInstance(PromptID, 0); inst > 0 && !FRestoreFailed;
         inst = FResponses->NextInstance(PromptID, inst)) {
        const TResponse* r = FResponses->FindResponseByName(PromptID, inst);
        if (!r) continue;
        const int ien = rtl::StrToIntDef(r->IValue, 0);
        const std::string amounts = AmountsForIVFluid(ien, Fluid);
        if (!PassesControlledSubstanceCheck(ien, additive ? 'A' : 'S')) {
            AbortRestore();
            return;
        }
        auto component = std::make_unique<TIVComponent>();
        component->IEN = ien;
        component->Name = r->EValue;
        component->Fluid = Fluid;
        component->Amount = rtl::StrToIntDef(Piece(amounts, '^', 2), 0);
        component->Units = Piece(amounts, '^', 1);
        const size_t caret = amounts.find('^');
        component->Volumes = caret == std::string::npos ? std::string() : amounts.substr(caret + 1);
        std::string freq, prevFreq;
        if (additive) {
            const TResponse* f = FResponses->FindResponseByName("ADDFREQ", inst);
            prevFreq = f ? f->IValue : "";
            if (std::find(std::begin(FreqItems), std::end(FreqItems), prevFreq) != std::end(FreqItems))
                freq = prevFreq;
            component->AddFreq = freq;
        }
        const int amount = component->Amount;
        const std::string units = component->Units;
        AddComponentRow(std::move(component));
        const int row = grdSelected->Row();
        if (amount != 0) grdSelected->SetCells(colAmount, row, std::to_string(amount));
        grdSelected->SetCells(colUnits, row, units);
        grdSelected->SetCells(colAddFreq, row, additive ? freq : "N/A");
        if (additive && (FOrdAction == ORDER_EDIT || FOrdAction == ORDER_COPY))
            grdSelected->SetCells(colPrevAddFreq, row, prevFreq);
        const char* amountID = additive ? "STRENGTH" : "VOLUME";
        if (const TResponse* v = FResponses->FindResponseByName(amountID, inst))
            grdSelected->SetCells(colAmount, row, v->EValue);
        if (additive)
            if (const TResponse* u = FResponses->FindResponseByName("UNITS", inst))
                grdSelected->SetCells(colUnits, row, u->EValue);
    }
}

void TfrmODMedIV::SetValuesFromResponses() {
    FChanging = true;
    FRestoreFailed = false;
    auto restoreType = [this] {
        const TResponse* t = FResponses->FindResponseByName("TYPE", 1);
        const int index = t ? cboType->Items()->IndexOf(t->EValue) : -1;
        cboType->SetItemIndex(index);
        if (t) cboType->SetText(index >= 0 ? (*cboType->Items())[index] : t->EValue);
        if (index >= 0) FIVTypeDefined = true;
        FTypeIndexShown = index;
    };
    restoreType();
    FInpatient = OrderForInpatient();
    RestoreComponents("ORDERABLE", 'B');
    if (FRestoreFailed) return;
    RestoreComponents("ADDITIVE", 'A');
    if (FRestoreFailed) return;
    restoreType();
    txtAllIVRoutes->SetVisible(true);
    UpdateRoute();

    if (const TResponse* route = FResponses->FindResponseByName("ROUTE", 1)) {
        if (!route->EValue.empty()) {
            int index = IndexOfDisplay(cboRoute, route->EValue);
            if (index < 0 && !route->IValue.empty()) {
                rtl::TStringList all;
                LoadAllIVRoutes(&all);
                for (int i = 0; i < all.Count(); ++i)
                    if (Piece(all[i], '^', 1) == route->IValue) {
                        cboRoute->Items()->Add(all[i]);
                        break;
                    }
                index = IndexOfDisplay(cboRoute, route->EValue);
            }
            cboRoute->SetItemIndex(index);
        }
    }
    if (cboRoute->ItemIndex() < 0) cboRoute->SetText("");

    const TResponse* rate = FResponses->FindResponseByName("RATE", 1);
    if (TypeText() != "Intermittent") {
        lblSchedule->SetEnabled(false);
        cboSchedule->SetEnabled(false);
        cboSchedule->SetItemIndex(-1);
        chkDoseNow->SetChecked(false);
        chkDoseNow->SetVisible(false);
        txtNSS->SetVisible(false);
        cboInfusionTime->SetItemIndex(-1);
        cboInfusionTime->SetText("");
        cboInfusionTime->SetEnabled(false);
        chkPRN->SetChecked(false);
        chkPRN->SetEnabled(false);
        txtRate->SetText("");
        txtXDuration->SetText("");
        cboDuration->SetItemIndex(-1);
        cboDuration->SetText("");
        std::string x = rate ? rate->EValue : "";
        if (x.size() >= 6 && rtl::LowerCase(x.substr(x.size() - 6)) == " ml/hr") x.erase(x.size() - 6);
        txtRate->SetText(x);
    } else {
        RestoreIntermittent();
        for (int r = 0; r < grdSelected->RowCount(); ++r) grdSelected->SetCells(colAddFreq, r, "N/A");
    }

    if (const TResponse* urgency = FResponses->FindResponseByName("URGENCY", 1)) {
        cboPriority->SelectByID(urgency->IValue);
        if (cboPriority->ItemIndex() < 0) cboPriority->SetText(urgency->EValue);
    }
    const TResponse* comment = FResponses->FindResponseByName("COMMENT", 1);
    memComments->Lines()->SetText(comment ? comment->EValue : "");
    if (const TResponse* days = FResponses->FindResponseByName("DAYS", FResponses->NextInstance("DAYS", 0)))
        SetLimitationControl(days->EValue);
    FChanging = false;
    if (cboSchedule->ItemIndex() >= 0) UpdateDuration(ChosenScheduleType());
    loadExpectFirstDose();
    ControlChange(nullptr);
}

// ---- Responses

std::string TfrmODMedIV::TypeText() const {
    return cboType->ItemIndex() >= 0 ? (*cboType->Items())[cboType->ItemIndex()] : std::string();
}

bool TfrmODMedIV::TypeIsContinuous() const { return MixedCase(cboType->Text()) == "Continuous"; }

std::string TfrmODMedIV::ChosenScheduleType() const {
    return Piece(LineAt(cboSchedule, cboSchedule->ItemIndex()), '^', 3);
}

void TfrmODMedIV::ControlChange(rtl::TObject*) {
    if (FChanging) return;
    loadExpectFirstDose();
    WriteResponses();
    memOrder->SetText(FResponses->OrderText());
}

void TfrmODMedIV::WriteResponses() {
    FResponses->Clear();
    int solution = 0, additive = 0;
    for (int r = 0; r < grdSelected->RowCount(); ++r) {
        const TIVComponent* c = ComponentAt(r);
        if (!c || c->IEN <= 0) continue;
        const std::string amount = grdSelected->Cells(colAmount, r);
        if (c->Fluid == 'B') {
            ++solution;
            FResponses->Update("ORDERABLE", solution, std::to_string(c->IEN), c->Name);
            if (!amount.empty()) FResponses->Update("VOLUME", solution, amount, amount);
        } else {
            ++additive;
            FResponses->Update("ADDITIVE", additive, std::to_string(c->IEN), c->Name);
            if (!amount.empty()) FResponses->Update("STRENGTH", additive, amount, amount);
            const std::string units = grdSelected->Cells(colUnits, r);
            if (!units.empty()) FResponses->Update("UNITS", additive, units, units);
            const std::string freq = grdSelected->Cells(colAddFreq, r);
            if (!freq.empty() && freq != "N/A") FResponses->Update("ADDFREQ", additive, freq, freq);
        }
    }
    const std::string type = TypeText();
    FResponses->Update("TYPE", 1, type == "Continuous" ? "C" : type == "Intermittent" ? "I" : "", cboType->Text());
    const std::string route = LineAt(cboRoute, cboRoute->ItemIndex());
    FResponses->Update("ROUTE", 1, Piece(route, '^', 1), cboRoute->Text());

    std::string schedule = rtl::UpperCase(rtl::Trim(cboSchedule->Text()));
    if (chkPRN->Checked()) schedule += " PRN";
    if (schedule.size() >= 7 && rtl::UpperCase(schedule.substr(schedule.size() - 7)) == "PRN PRN")
        schedule.erase(schedule.size() - 4);
    FResponses->Update("SCHEDULE", 1, schedule, schedule);
    if (cboSchedule->ItemIndex() >= 0) {
        std::string admin;
        const std::string text = lblAdminTime->Caption();
        const size_t colon = text.find(':');
        if (colon != std::string::npos && colon + 2 <= text.size()) admin = text.substr(colon + 2);
        if (!FAdminTimeText.empty() || admin == "Not Defined") admin.clear();
        FResponses->Update("ADMIN", 1, admin, admin);
    }
    if (!txtRate->Text().empty()) {
        std::string external;
        const std::string internal = RateValue(external);
        FResponses->Update("RATE", 1, internal, external);
    }
    if (cboPriority->ItemIndex() >= 0)
        FResponses->Update("URGENCY", 1, cboPriority->ItemID(), cboPriority->Text());
    const std::string phrase = DurationPhrase();
    if (!phrase.empty()) FResponses->Update("DAYS", 1, phrase, phrase);
    const std::string comment = MemoText(memComments);
    if (!comment.empty()) FResponses->Update("COMMENT", 1, "^WP^", comment);
    if (chkDoseNow->Visible() && chkDoseNow->Checked()) FResponses->Update("NOW", 1, "1", "NOW");
    else FResponses->Update("NOW", 1, "", "");
}

std::string TfrmODMedIV::RateValue(std::string& External) const {
    std::string x = txtRate->Text();
    const bool plain = x.find_first_not_of("0123456789.") == std::string::npos;
    if (plain) {
        if (cboInfusionTime->Enabled()) {
            const std::string unit = cboInfusionTime->Text();
            if (cboInfusionTime->Items()->IndexOf(unit) >= 0) x += " " + unit;
            External = "Infuse Over " + x;
            return "INFUSE OVER " + x;
        }
        if (x.find("ml/hr") == std::string::npos) x += " ml/hr";
    } else if (x.find('@') != std::string::npos) {
        const std::string count = Piece(x, '@', 1);
        if (!count.empty() && count.find_first_not_of("0123456789") == std::string::npos && !cboInfusionTime->Enabled() &&
            x.find("ml/hr") == std::string::npos)
            x = count + " ml/hr@" + x.substr(x.find('@') + 1);
    }
    External = x;
    return x;
}

std::string TfrmODMedIV::DurationPhrase() const {
    const std::string duration = txtXDuration->Text();
    if (duration.empty()) return "";
    const std::string unit = rtl::LowerCase(cboDuration->Text());
    const std::string item = LineAt(cboDuration, cboDuration->ItemIndex());
    if (unit == "l" || unit == "ml") return "with total volume " + duration + item;
    if (unit == "days" || unit == "hours") return "for " + duration + " " + item;
    if (unit == "doses") return "for a total of " + duration + " " + item;
    return "";
}

// ---- Layout and keys

void TfrmODMedIV::DoSetFontSize(int FontSize) {
    (void)FontSize;
    const int height = std::abs(Font()->Height());
    tabFluid->SetHeight(height + 4);
    grdSelected->SetDefaultRowHeight(height + 8);
    SetScrollBarHeight(FontSize);
}

void TfrmODMedIV::SetScrollBarHeight(int FontSize) {
    txtXDuration->SetHeight(cboDuration->Height());
    txtXDuration->Constraints()->SetMinHeight(cboDuration->Height());
    txtRate->SetHeight(cboInfusionTime->Height());
    txtRate->Constraints()->SetMinHeight(cboInfusionTime->Height());
    auto z = [](ui::TControl* Control) { return TextHeightByFont(Control->Font(), "Z"); };
    cmdRemove->Constraints()->SetMinHeight(z(cmdRemove) + 12);
    FMinFormHeight = 6 * z(grdSelected) + lblVolume->Height() + cmdRemove->Height() + z(lblVolume) +
                     6 * z(memComments) + (ClientHeight() - memOrder->Top()) + 9;
    switch (FontSize) {
        case 8:
        case 10: FMinFormWidth = 600; break;
        case 12: FMinFormWidth = 700; break;
        case 14: FMinFormWidth = 800; break;
        case 18: FMinFormWidth = 1000; break;
        default: break;
    }
    Realign();
}

void TfrmODMedIV::ScrollBoxResize() {
    if (sbContent->Width() < FMinFormWidth) {
        pnlContent->SetAlign(ui::alNone);
        pnlContent->SetLeft(0);
        pnlContent->SetTop(0);
        pnlContent->SetWidth(FMinFormWidth);
        pnlContent->SetHeight(std::max(sbContent->Height(), FMinFormHeight));
    } else if (sbContent->Height() < FMinFormHeight) {
        pnlContent->SetAlign(ui::alTop);
        pnlContent->SetHeight(FMinFormHeight);
    } else {
        pnlContent->SetAlign(ui::alClient);
    }
}

void TfrmODMedIV::FormResize() {
    ui::TCanvas* c = Canvas();
    c->Font()->Assign(grdSelected->Font());
    const int scroll = ui::GetSystemMetrics(ui::SM_CXVSCROLL);
    grdSelected->SetColWidths(colAmount, c->TextWidth(" 10000 ") + scroll);
    grdSelected->SetColWidths(colUnits, c->TextWidth("meq.") + scroll);
    grdSelected->SetColWidths(colAddFreq, c->TextWidth(lblAddFreq->Caption() + "  ") + scroll);
    const bool prev = FOrdAction == ORDER_EDIT || FOrdAction == ORDER_COPY;
    int rest = grdSelected->ClientWidth() - grdSelected->ColWidths(colAmount) - grdSelected->ColWidths(colUnits) -
               grdSelected->ColWidths(colAddFreq);
    if (prev) {
        grdSelected->SetColWidths(colPrevAddFreq, c->TextWidth("Prev. Add. Freq.") + scroll);
        rest -= grdSelected->ColWidths(colPrevAddFreq) + 5;
    } else {
        grdSelected->SetColWidths(colPrevAddFreq, 0);
        rest -= 25;
    }
    grdSelected->SetColWidths(colName, std::max(rest, 20));
    int left = grdSelected->Left() + grdSelected->ColWidths(colName);
    lblVolume->SetLeft(left);
    left += grdSelected->ColWidths(colAmount) + grdSelected->ColWidths(colUnits);
    lblAddFreq->SetLeft(left);
    left += grdSelected->ColWidths(colAddFreq);
    lblPrevAddFreq->SetLeft(left);
    lblPrevAddFreq->SetVisible(prev);
    for (TQBComboBox* box : {cboType, cboInfusionTime, cboDuration}) box->SetSelLength(0);
}

bool TfrmODMedIV::IsAltCtrl_L_Pressed(ui::TShiftState Shift, ui::Word Key) {
    return (Shift & ui::ssCtrl) && (Shift & ui::ssAlt) && Key == 'L';
}

void TfrmODMedIV::FormKeyDown(ui::Word& Key, ui::TShiftState Shift) {
    if (Key == ui::VK_TAB && (Shift & ui::ssCtrl)) {
        tabFluid->SetTabIndex((tabFluid->TabIndex() + 1) % tabFluid->Tabs()->Count());
        tabFluidChange();
        TQBComboBox* list = tabFluid->TabIndex() == 0 ? cboSolution : cboAdditive;
        if (FocusableWhenShown(list)) SetActiveControl(list);
        Key = 0;
        return;
    }
    if (!IsAltCtrl_L_Pressed(Shift, Key)) return;
    if (cboType->Focused()) {
        lblTypeHelpClick();
        Key = 0;
    } else if (cboRoute->Focused()) {
        if (txtAllIVRoutes->Visible()) txtAllIVRoutesClick();
        Key = 0;
    } else if (cboSchedule->Focused()) {
        if (txtNSS->Visible()) txtNSSClick();
        Key = 0;
    }
}

}  // namespace zelt
