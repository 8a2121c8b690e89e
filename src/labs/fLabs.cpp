// The labs page: its tree, the lab views' dispatch, the most recent collections and the
// date-range views with the date list that drives them.
#include "labs/fLabs.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZProcesses.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "controls/QBDtTmRng.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "labs/fLabPrint.h"
#include "labs/fLabTests.h"
#include "labs/rLabs.h"
#include "platform/chart/Chart.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Printers.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/WebBrowser.h"
#include "reports/rReports.h"
#include "session/uCore.h"

namespace zelt {

// Drives the laboratory page: a chosen tree node arrives in DispatchReport, RunLabView picks the
// layout and the query by the node's ID, and the answer lands in the text, the grid or the chart.
// Views with a date range run through lstDatesClick, which turns the selected date line into a
// start and an end and fetches by the number before the ':'. CommonComponentVisible sets the
// layout and has to run before a view switches on its own panels. uPrevReportNode, uRDOStick and
// uRDOPick carry state from one choice to the next, and ClearPtData drops the remembered dates
// with the patient.
TfrmLabs* frmLabs = nullptr;

TGrdLab508Manager::TGrdLab508Manager() : TQZ508ComponentManager((1u << mtValue) | (1u << mtItemChange)) {}

// Reads the selected row out as pairs of heading and cell, with row 0 as the headings. A row with
// Glucose under Test and nothing under Flag gives ", Test, Glucose, Flag, blank". A control that
// is not a TCaptionStringGrid gives an empty string.
std::string TGrdLab508Manager::GetValue(ui::TWinControl* Component) {
    auto* grid = dynamic_cast<TCaptionStringGrid*>(Component);
    if (!grid) return "";
    std::string text;
    const int row = grid->Selection().Top;
    for (int col = 0; col < grid->ColCount(); ++col) {
        const std::string cell = grid->Cells(col, row);
        text += ", " + grid->Cells(col, 0) + ", " + (cell.empty() ? "blank" : cell);
    }
    return text;
}

uint64_t TGrdLab508Manager::GetItem(ui::TWinControl* Component) {
    auto* grid = dynamic_cast<TCaptionStringGrid*>(Component);
    return grid ? static_cast<uint64_t>(grid->Selection().Top + grid->Selection().Left) : 0;
}

namespace {

// The constructor of this static object makes the call during static initialization, so no
// start-up code has to name it.
struct TRegisterLabs {
    TRegisterLabs() { SpecifyFormIsNotADialog("TfrmLabs"); }
} RegisterLabs;

constexpr const char* KeyFooter = "  KEY: \"L\" = Abnormal Low, \"H\" = Abnormal High, \"*\" = Critical Value";
constexpr const char* NotGraphed = "Results may be available, but cannot be graphed. Please try an alternate view.";

// The views the date list runs by their category.
bool IsDateView(const std::string& ID) {
    // The match is on the whole ID, number and name. A node with the number 9 but another name is
    // no date view and ends up as a plain text report in RunLabView.
    static const std::array<const char*, 7> views = {"9:MICROBIOLOGY", "20:ANATOMIC PATHOLOGY", "2:BLOOD BANK",
                                                     "10:LAB STATUS",  "3:ALL TESTS BY DATE",  "21:CUMULATIVE",
                                                     "27:AUTOPSY"};
    return std::find_if(views.begin(), views.end(), [&](const char* v) { return ID == v; }) != views.end();
}

ui::TPanel* LabPanel(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, ui::TAlign Align) {
    auto* panel = rtl::Create<ui::TPanel>(Owner);
    panel->SetName(Name);
    panel->SetParent(Parent);
    panel->SetCaption("");
    panel->SetShowCaption(false);
    panel->SetBevelOuter(ui::bvNone);
    panel->SetAlign(Align);
    return panel;
}

template <typename T>
T* LabControl(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, const std::string& Caption = "") {
    auto* control = rtl::Create<T>(Owner);
    control->SetName(Name);
    control->SetParent(Parent);
    // The check is made at compile time: a class without SetCaption can use the template too, and
    // its caption argument is then ignored.
    if constexpr (requires { control->SetCaption(Caption); }) control->SetCaption(Caption);
    return control;
}

ui::TMenuItem* ChartItem(ui::TPopupMenu* Menu, rtl::TComponent* Owner, const char* Name, const char* Caption,
                         ui::TNotifyEvent OnClick) {
    auto* item = rtl::Create<ui::TMenuItem>(Owner);
    item->SetName(Name);
    item->SetCaption(Caption);
    item->OnClick = std::move(OnClick);
    Menu->Items()->Add(item);
    return item;
}

std::string ViewNumber(const std::string& ID) { return Piece(ID, ':', 1); }

// The shown form of a server date-time: with its time when it has one (or when the lab patch is
// missing), else the day only.
std::string ShownDate(const std::string& WQ, const char* WithTime, const char* DayOnly) {
    const rtl::TDateTime value = WQToDateTime(WQ);
    // WQToDateTime gives 0 for text it cannot read, and that is shown as nothing instead of as a
    // date.
    if (value == 0) return "";
    // Seven digits are a day without a time, so "3240115" takes the DayOnly format and
    // "3240115.0830" the other one.
    if (!WQ.empty() && WQ.size() < 8 && LabPatchInstalled()) return rtl::FormatDateTime(DayOnly, value);
    return rtl::FormatDateTime(WithTime, value);
}

}  // namespace

// ---- helpers

rtl::TDateTime WQToDateTime(const std::string& Text) {
    // seven digits of date, then the time's digits padded to four
    const size_t point = Text.find('.');
    // Without a point find gives npos, and substr then returns the whole text, so a bare date
    // takes the same path with the time 0000.
    const std::string day = Text.substr(0, point);
    std::string time = point == std::string::npos ? std::string() : Text.substr(point + 1);
    // Trailing zeros can be missing from the time: "083" is filled up to "0830", which is 08:30.
    // Digits after the fourth, such as seconds, are cut off.
    time = (time + "0000").substr(0, 4);
    const auto digits = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    if (day.size() != 7 || !digits(day) || !digits(time)) return 0;
    // The first three digits count years from 1700: "3240115" gives 1700 + 324 = 2024, month 1,
    // day 15. The length and digit checks above are what keep stoi from throwing.
    const int year = 1700 + std::stoi(day.substr(0, 3));
    const int month = std::stoi(day.substr(3, 2)), dayOfMonth = std::stoi(day.substr(5, 2));
    int hour = std::stoi(time.substr(0, 2)), minute = std::stoi(time.substr(2, 2));
    // 2400, the end of the day, cannot be encoded as a time, so it becomes 23:59 of the same day.
    // The min calls below do the like for a single part out of range: 1275 becomes 12:59.
    if (hour * 100 + minute >= 2360) hour = 23, minute = 59;
    rtl::TDateTime date = 0, clock = 0;
    // A month or day of 00, as in "3240100", does not encode and gives 0, which ShownDate treats
    // as no date.
    if (!rtl::TryEncodeDate(year, month, dayOfMonth, date)) return 0;
    if (!rtl::TryEncodeTime(std::min(hour, 23), std::min(minute, 59), 0, 0, clock)) return 0;
    return date + clock;
}

// Accepts digits with an optional sign and at most one point: "5", "-5", "5.", ".5" and "-.5"
// pass, while "", "-", ".", "1.2.3" and "<5" fail. A lone sign fails because the sign is skipped
// just when something follows it.
bool OkFloatValue(const std::string& Text) {
    auto integer = [](const std::string& s) {
        return !s.empty() && std::all_of(s.begin() + ((s[0] == '-' || s[0] == '+') && s.size() > 1 ? 1 : 0),
                                         s.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    if (integer(Text)) return true;
    const size_t point = Text.find('.');
    if (point == std::string::npos) return false;
    if (Text.find('.', point + 1) != std::string::npos) return false;
    const std::string before = Text.substr(0, point), after = Text.substr(point + 1);
    if (after.empty()) return integer(before);
    return std::all_of(after.begin(), after.end(), [](unsigned char c) { return std::isdigit(c); }) &&
           (before.empty() || before == "-" || integer(before));
}

// Takes the numbers after the signs in the two ';' pieces of ID and counts them from Today:
// "T-30;T-7" gives Start = Today - 30 and End = Today - 7. An empty ID leaves both at Today with
// DaysBack 0.
void RelativeRange(const std::string& ID, rtl::TDateTime Today, rtl::TDateTime& End, rtl::TDateTime& Start,
                   int& DaysBack) {
    // -1 stands for a missing sign, so that an offset of 0 can still be told from a piece without
    // an offset.
    auto numberAfter = [](const std::string& Part, char Sign) {
        const size_t at = Part.find(Sign);
        return at == std::string::npos ? -1 : ExtractInteger(Part.substr(at + 1));
    };
    const std::string first = Piece(ID, ';', 1), second = Piece(ID, ';', 2);
    DaysBack = 0;
    Start = Today;
    End = Today;
    const int back = numberAfter(first, '-');
    if (back >= 0) {
        Start = Today - back;
        DaysBack = back;
    }
    const int ahead = numberAfter(second, '+');
    if (ahead > 0) {
        End = Today + ahead + 1;
        DaysBack = ahead;
    } else {
        const int before = numberAfter(second, '-');
        if (before >= 0) {
            End = Today - before;
            DaysBack = before;
        }
    }
    // A range entered backwards, such as "T-7;T-30", is turned round, so Start is not after End
    // when this returns.
    if (Start > End) std::swap(Start, End);
}

// ---- the page

TfrmLabs::TfrmLabs(rtl::TComponent* AOwner) : TfrmReportPage(AOwner, true) {
    SetName("frmLabs");
    SetCaption("Laboratory Results Page");
    SetPageID(CT_LABS);
    // memLab and PopupMenu3 are second names for the base page's text and menu, not new controls.
    // Both must be set before the popup handler below is attached.
    memLab = FReportText;
    PopupMenu3 = FTextMenu;
    frmLabs = this;
    // The order of these two calls matters: BuildChartMenu hangs its menu on chtChart, which
    // BuildLabControls creates.
    BuildLabControls();
    BuildChartMenu();
    // the text's menu opened from elsewhere puts the focus in the text, at its start
    PopupMenu3->OnPopup = [this](rtl::TObject* s) {
        if (!memLab->Focused() && memLab->CanFocus()) {
            memLab->SetFocus();
            memLab->SetSelStart(0);
        }
        TextMenuPopup(s);
    };
    // the Graph view opens the graph window where the user has graph settings
    uGraphingActivated = GraphingConfigured && GraphingConfigured();
    uGraphTestClicked = false;
    MouseClick = false;
    lblSingleTest->SetCaption("");
    lblSpecimen->SetCaption("");
    SelectDefaultDate();
    Memo1->SetVisible(false);
}

TfrmLabs::~TfrmLabs() {
    // If another page has already put itself in frmLabs, the pointer belongs to that one and is
    // left alone.
    if (frmLabs == this) frmLabs = nullptr;
}

void TfrmLabs::BuildLabControls() {
    // the date list and "Other Tests" on the left, below the tree
    pnlLeftBottom->SetHeight(200);
    lblDates = LabControl<ui::TLabel>(this, pnlLeftBottom, "lblDates", "Date Range");
    lblDates->SetAlign(ui::alTop);
    lblDates->SetVisible(false);
    lstDates = LabControl<TQBListBox>(this, pnlLeftBottom, "lstDates");
    lstDates->SetAlign(ui::alClient);
    lstDates->SetPieces("2");
    lstDates->SetCaption("Date Range");
    // The part before '^' is the number of days back that SelectedRangeWQ reads, and S opens the
    // range dialog. Positions count as well: lstDatesClick matches 1 to 7 to the radio buttons,
    // and SelectDefaultDate uses 2 and 4. A line inserted here means changing both.
    for (const char* line : {"S^Date Range...", "1^Today", "8^One Week", "31^One Month", "183^Six Months",
                             "366^One Year", "732^Two Year", "50000^All Results"})
        lstDates->Items()->Add(line);
    lstDates->SetVisible(false);
    lstDates->OnClick = [this](rtl::TObject* s) {
        // A click by the user counts as a choice to remember. RunLabView sets the flag before it
        // calls lstDatesClick itself, so its own runs do not.
        uRDOChanging = false;
        lstDatesClick(s);
    };
    pnlOtherTests = LabPanel(this, pnlLeftBottom, "pnlOtherTests", ui::alTop);
    pnlOtherTests->SetHeight(30);
    pnlOtherTests->SetVisible(false);
    cmdOtherTests = LabControl<ui::TButton>(this, pnlOtherTests, "cmdOtherTests", "Other Tests");
    cmdOtherTests->SetBounds(4, 3, 90, 24);
    cmdOtherTests->OnClick = [this](rtl::TObject* s) { cmdOtherTestsClick(s); };
    // This list and the two labels below are stores and stay hidden. The test dialogs write
    // "ID^name" text into them, the queries and the graph's print title read it back, and a
    // caption of two characters or fewer counts as not set.
    lstTests = LabControl<TQBListBox>(this, pnlLeftBottom, "lstTests");
    lstTests->SetVisible(false);
    lblSingleTest = LabControl<ui::TLabel>(this, pnlLeftBottom, "lblSingleTest");
    lblSingleTest->SetVisible(false);
    lblSpecimen = LabControl<ui::TLabel>(this, pnlLeftBottom, "lblSpecimen");
    lblSpecimen->SetVisible(false);

    // the grid part: the navigation buttons, the worksheet's options and the grid
    pnlButtons = LabPanel(this, pnlRightMiddle, "pnlButtons", ui::alTop);
    pnlButtons->SetHeight(52);
    pnlButtons->SetVisible(false);
    lblMostRecent = LabControl<ui::TLabel>(this, pnlButtons, "lblMostRecent", "Most Recent Lab Data");
    lblMostRecent->SetBounds(6, 32, 170, 18);
    lblDate = LabControl<TQZ508StaticText>(this, pnlButtons, "lblDate");
    lblDate->SetBounds(180, 32, 170, 18);
    lblDate->OnEnter = [this](rtl::TObject* s) { lblDateEnter(s); };
    // Holds the shown collection's date in the server's number form, as the point from which
    // cmdNextClick and cmdPrevClick move on.
    lblDateFloat = LabControl<ui::TLabel>(this, pnlButtons, "lblDateFloat");
    lblDateFloat->SetVisible(false);
    lblSample = LabControl<ui::TLabel>(this, pnlButtons, "lblSample", "Specimen: ");
    lblSample->SetBounds(356, 32, 400, 18);
    int left = 6;
    for (auto [field, name, caption] :
         {std::tuple{&cmdOld, "cmdOld", "<< Oldest"}, std::tuple{&cmdPrev, "cmdPrev", "< Previous"},
          std::tuple{&cmdNext, "cmdNext", "Next >"}, std::tuple{&cmdRecent, "cmdRecent", "Newest >>"}}) {
        *field = LabControl<ui::TButton>(this, pnlButtons, name, caption);
        (*field)->SetBounds(left, 3, 84, 24);
        (*field)->OnMouseDown = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) { MouseClick = true; };
        left += 88;
    }
    cmdOld->OnClick = [this](rtl::TObject* s) { cmdOldClick(s); };
    cmdPrev->OnClick = [this](rtl::TObject* s) { cmdPrevClick(s); };
    cmdNext->OnClick = [this](rtl::TObject* s) { cmdNextClick(s); };
    cmdRecent->OnClick = [this](rtl::TObject* s) { cmdRecentClick(s); };
    // Tells a screen reader user where the buttons stand on entry. MouseClick, set by a press on
    // one of the four buttons, leaves the speech out once and is cleared here.
    pnlButtons->OnEnter = [this](rtl::TObject*) {
        if (!MouseClick && ScreenReaderActive())
            GetScreenReader()->Speak((lblMostRecent->Visible() ? lblMostRecent->Caption() : "") + lblSample->Caption());
        MouseClick = false;
    };

    pnlWorksheet = LabPanel(this, pnlRightMiddle, "pnlWorksheet", ui::alTop);
    pnlWorksheet->SetHeight(70);
    pnlWorksheet->SetVisible(false);
    ragHorV = LabControl<ui::TRadioGroup>(this, pnlWorksheet, "ragHorV", "Table Format ");
    ragHorV->SetBounds(4, 2, 170, 62);
    ragHorV->Items()->Add("&Horizontal");
    ragHorV->Items()->Add("&Vertical");
    ragHorV->SetItemIndex(0);
    ragHorV->OnClick = [this](rtl::TObject* s) { ragHorVClick(s); };
    chkAbnormal = LabControl<ui::TCheckBox>(this, pnlWorksheet, "chkAbnormal", "Abnormal Results Only");
    chkAbnormal->SetBounds(180, 8, 170, 20);
    chkAbnormal->OnClick = [this](rtl::TObject* s) { ragHorVClick(s); };
    ragCorG = LabControl<ui::TRadioGroup>(this, pnlWorksheet, "ragCorG", "Other Formats ");
    ragCorG->SetBounds(356, 2, 150, 62);
    ragCorG->Items()->Add("&Comments");
    ragCorG->Items()->Add("&Graph");
    ragCorG->SetItemIndex(0);
    ragCorG->OnClick = [this](rtl::TObject* s) { ragCorGClick(s); };
    chkValues = LabControl<ui::TCheckBox>(this, pnlWorksheet, "chkValues", "Values");
    chkValues->SetBounds(512, 4, 70, 18);
    chkValues->OnClick = [this](rtl::TObject* s) { chkValuesClick(s); };
    chk3D = LabControl<ui::TCheckBox>(this, pnlWorksheet, "chk3D", "3D");
    chk3D->SetBounds(512, 24, 70, 18);
    chk3D->OnClick = [this](rtl::TObject* s) { chk3DClick(s); };
    chkZoom = LabControl<ui::TCheckBox>(this, pnlWorksheet, "chkZoom", "Zoom");
    chkZoom->SetBounds(512, 44, 70, 18);
    chkZoom->OnClick = [this](rtl::TObject* s) { chkZoomClick(s); };
    lstTestGraph = LabControl<TQBListBox>(this, pnlRightMiddle, "lstTestGraph");
    lstTestGraph->SetAlign(ui::alRight);
    lstTestGraph->SetWidth(0);
    lstTestGraph->SetPieces("2");
    lstTestGraph->SetCaption("Tests Graphed");
    lstTestGraph->SetVisible(false);
    lstTestGraph->OnClick = [this](rtl::TObject* s) { lstTestGraphClick(s); };

    grdLab = LabControl<TCaptionStringGrid>(this, pnlRightMiddle, "grdLab");
    grdLab->SetAlign(ui::alClient);
    grdLab->SetCaption("Laboratory Results");
    grdLab->SetColCount(1);
    grdLab->SetRowCount(1);
    grdLab->SetFixedCols(0);
    grdLab->SetFixedRows(0);
    grdLab->SetVisible(false);
    // The flag spans mouse down to mouse up, so an OnClick that arrives outside that span is
    // ignored. Return has its own path to grdLabClick through OnKeyDown.
    grdLab->OnMouseDown = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) { uGridClicked = true; };
    grdLab->OnMouseUp = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) { uGridClicked = false; };
    grdLab->OnClick = [this](rtl::TObject*) {
        if (uGridClicked) grdLabClick();  // a click of the mouse, not a move of the keys
    };
    grdLab->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key != ui::VK_RETURN) return;
        Key = 0;
        grdLabClick();
    };
    grdLab->OnTopLeftChanged = [this](rtl::TObject*) { grdLabTopLeftChanged(); };
    // Called for its effect and not its result: it attaches the screen reader's manager to the new
    // grid.
    grdLab508Manager();

    // the footer and the chart at the bottom of the right side
    pnlFooter = LabPanel(this, pnlRight, "pnlFooter", ui::alBottom);
    pnlFooter->SetHeight(22);
    pnlFooter->SetVisible(false);
    lblFooter = LabControl<ui::TLabel>(this, pnlFooter, "lblFooter");
    lblFooter->SetAlign(ui::alClient);
    // The same place in the footer has two labels with the same text; SetFooterText shows the one
    // that fits, depending on whether a screen reader is active.
    lblFooterReader = LabControl<TQZ508StaticText>(this, pnlFooter, "lblFooterReader");
    lblFooterReader->SetAlign(ui::alClient);
    lblFooterReader->SetVisible(false);
    btnAppearRt->OnEnter = [this](rtl::TObject* s) { btnAppearRtEnter(s); };
    pnlChart = LabPanel(this, pnlRight, "pnlChart", ui::alBottom);
    pnlChart->SetHeight(200);
    pnlChart->SetShowCaption(true);
    pnlChart->SetVisible(false);
    pnlGraph = LabPanel(this, pnlChart, "pnlGraph", ui::alTop);
    pnlGraph->SetHeight(24);
    pnlGraph->SetVisible(false);
    chkGraphValues = LabControl<ui::TCheckBox>(this, pnlGraph, "chkGraphValues", "Values");
    chkGraphValues->SetBounds(4, 3, 70, 18);
    chkGraphValues->OnClick = [this](rtl::TObject* s) { chkGraphValuesClick(s); };
    chkGraph3D = LabControl<ui::TCheckBox>(this, pnlGraph, "chkGraph3D", "3D");
    chkGraph3D->SetBounds(80, 3, 50, 18);
    chkGraph3D->OnClick = [this](rtl::TObject* s) { chkGraph3DClick(s); };
    chkGraphZoom = LabControl<ui::TCheckBox>(this, pnlGraph, "chkGraphZoom", "Zoom");
    chkGraphZoom->SetBounds(136, 3, 60, 18);
    chkGraphZoom->OnClick = [this](rtl::TObject* s) { chkGraphZoomClick(s); };
    lblGraphInfo = LabControl<ui::TLabel>(this, pnlGraph, "lblGraphInfo");
    lblGraphInfo->SetBounds(204, 0, 500, 24);
    lblGraphInfo->SetVisible(false);
    lblGraph = LabControl<ui::TLabel>(this, pnlChart, "lblGraph", NotGraphed);
    lblGraph->SetAlign(ui::alTop);
    lblGraph->SetAlignment(ui::taCenter);
    lblGraph->SetVisible(false);
    chtChart = LabControl<ui::TChart>(this, pnlChart, "chtChart");
    chtChart->SetAlign(ui::alClient);
    chtChart->BottomAxis()->SetDateTime(true);
    chtChart->BottomAxis()->SetExactDateTime(true);
    chtChart->BottomAxis()->SetIncrement(1);   // a day
    chtChart->BottomAxis()->SetDateTimeFormat("M/d/yy");
    chtChart->SetChart3DPercent(10);
    chtChart->SetAnimatedZoom(true);
    chtChart->Title()->SetVisible(false);
    chtChart->OnMouseDown = [this](rtl::TObject* s, ui::TMouseButton b, ui::TShiftState sh, int x, int y) {
        chtChartMouseDown(s, b, sh, x, y);
    };
    chtChart->OnClickSeries = [this](ui::TCustomChart*, ui::TChartSeries* series, int index, ui::TMouseButton b,
                                     ui::TShiftState, int, int) { chtChartClickSeries(series, index, b); };
    chtChart->OnClickLegend = [this](ui::TCustomChart*, ui::TMouseButton b, ui::TShiftState, int, int) {
        chtChartClickLegend(b);
    };
    chtChart->OnUndoZoom = [this](rtl::TObject* s) { chtChartUndoZoom(s); };
    for (auto [field, name, title] : {std::tuple{&serTest, "serTest", "Lab Test"},
                                      std::tuple{&serHigh, "serHigh", "Ref High"},
                                      std::tuple{&serLow, "serLow", "Ref Low"}}) {
        *field = rtl::Create<ui::TChartSeries>(this);
        (*field)->SetName(name);
        (*field)->SetTitle(title);
        (*field)->SetParentChart(chtChart);
    }
    serHigh->SetDashed(true);
    serLow->SetDashed(true);
    serHigh->SetPointerVisible(false);
    serLow->SetPointerVisible(false);
    serHigh->SetSeriesColor(ui::clRed);
    serLow->SetSeriesColor(ui::clBlue);
    serTest->SetSeriesColor(ui::clGreen);
    OnResize = [this](rtl::TObject* s) { FormResize(s); };
}

void TfrmLabs::BuildChartMenu() {
    popChart = rtl::Create<ui::TPopupMenu>(this);
    popChart->SetName("popChart");
    popValues = ChartItem(popChart, this, "popValues", "Values", [this](rtl::TObject* s) { popValuesClick(s); });
    pop3D = ChartItem(popChart, this, "pop3D", "3D", [this](rtl::TObject* s) { pop3DClick(s); });
    popZoom = ChartItem(popChart, this, "popZoom", "Zoom Enabled", [this](rtl::TObject* s) { popZoomClick(s); });
    popZoomBack = ChartItem(popChart, this, "popZoomBack", "Zoom Back", [this](rtl::TObject* s) { popZoomBackClick(s); });
    popCopy = ChartItem(popChart, this, "popCopy", "Copy", [this](rtl::TObject* s) { popCopyClick(s); });
    popDetails = ChartItem(popChart, this, "popDetails", "Details", [this](rtl::TObject* s) { popDetailsClick(s); });
    popPrint = ChartItem(popChart, this, "popPrint", "Print", [this](rtl::TObject* s) { popPrintClick(s); });
    dlgWinPrint = rtl::Create<ui::TPrintDialog>(this);
    popChart->OnPopup = [this](rtl::TObject* s) { popChartPopup(s); };
    chtChart->SetPopupMenu(popChart);
}

// ---- printing

void TfrmLabs::PageShown() {
    if (IChartFrame* frame = ChartFrame()) frame->EnablePrintFor(PageID());
}

// Picks the way to print in this order: a report run by its qualifier goes by its full ID, a
// numbered lab view goes through the switch, and another text report goes by its ID. A number that
// is not listed in the switch prints nothing and gives no message.
void TfrmLabs::RequestPrint() {
    if (!ReadyToPrint(!(uReportType == "M"))) return;
    double end = 0, start = 0;
    int daysBack = 0;
    SelectedRangeWQ(end, start, daysBack);
    const std::string title = lblTitle->Caption().empty() ? Piece(uRemoteType, '^', 4) : lblTitle->Caption();
    // DispatchReport leaves this at 0 for the lab views and for reports it runs as plain text, so
    // those go on to the number test below.
    if (uQualifierType != 0) {
        PrintLabs(uRptID, title, daysBack);
        return;
    }
    // the lab views go by their number, the one or two digits before the ":"
    const std::string view = ViewNumber(uRptID);
    // Two digits at most also keeps the stoi below in range. "21" is a view, while an empty number
    // or "123" is neither a view nor a text ID and ends in the message.
    const bool numbered = !view.empty() && view.size() <= 2 &&
                          std::all_of(view.begin(), view.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!numbered) {
        // the tree's own lab text reports have no view number: they print by their ID
        if (view.find_first_not_of("0123456789") != std::string::npos)
            PrintLabs(uRptID, title, daysBack);
        else
            InfoBox("No report is currently selected.", "No Report Selected", 0);
        return;
    }
    const int number = std::stoi(view);
    switch (number) {
        case 1:
            InfoBox("Unable to print 'Most Recent' report.", "No Print Available", 0);
            return;
        case 5:
            InfoBox("Unable to print 'Worksheet' report.", "No Print Available", 0);
            return;
        case 6:
            // The graph is printed from the chart on this page and not through PrintLabs, so a
            // hidden chart leaves nothing to print.
            if (chtChart->Visible()) PrintLabGraph();
            return;
        case 2: case 3: case 4: case 8: case 9: case 10: case 20: case 21:
            PrintLabs(view, title, daysBack);
            return;
        default:
            return;
    }
}

void TfrmLabs::PrintLabGraph() {
    // the worksheet's chart names its test in the series
    std::string test = Piece(lblSingleTest->Caption(), '^', 2);
    // The test name is what stands before the '(' in the series title, with the blank at its end
    // removed below: "Glucose (mg/dL)" gives "Glucose".
    if (test.empty()) test = Piece(serTest->Title(), '(', 1);
    while (!test.empty() && test.back() == ' ') test.pop_back();
    std::string title = test;
    // With the specimen and the date line added, the title reads like "Glucose (Serum) - Six
    // Months". A specimen of "0^Any" gives "(Any)".
    if (lblSpecimen->Caption().size() > 2) title += " (" + Piece(lblSpecimen->Caption(), '^', 2) + ")";
    const int index = lstDates->ItemIndex();
    if (index >= 0) title += " - " + lstDates->DisplayText(index);
    if (!dlgWinPrint->Execute()) return;
    try {
        PrintGraph(chtChart, title);
    } catch (const ui::EPrinter& error) {
        InfoBox(error.what(), TX_REPORT_PRINT_ERROR, ui::MB_OK);
    }
}

void TfrmLabs::popPrintClick(rtl::TObject*) {
    if (chtChart->Visible()) PrintLabGraph();
}

// Returns the manager already attached to the grid, or makes one and hands it to amgrMain. The
// plain pointer is taken before the move, because the unique_ptr is empty after it. Without
// amgrMain the result is null.
TGrdLab508Manager* TfrmLabs::grdLab508Manager() {
    if (!amgrMain) return nullptr;
    if (auto* own = dynamic_cast<TGrdLab508Manager*>(amgrMain->ComponentManager(grdLab))) return own;
    auto manager = std::make_unique<TGrdLab508Manager>();
    TGrdLab508Manager* made = manager.get();
    amgrMain->SetComponentManager(grdLab, std::move(manager));
    return made;
}

void TfrmLabs::ListTreeLines(rtl::TStrings* Dest) { ListLabReports(Dest); }

void TfrmLabs::ReportChosen() {
    if (IChartFrame* frame = ChartFrame()) frame->SetStatusPanelText(1, "");
}

// Removes what belongs to the last patient: the collections, the worksheet, the grid's cells, the
// chosen tests and the specimen. The grid goes back to a single empty cell.
void TfrmLabs::ClearPtData() {
    TfrmReportPage::ClearPtData();
    uMostRecent.Clear();
    tmpGrid.Clear();
    uWorksheet.Clear();
    grdLab->SetColCount(1);
    grdLab->SetRowCount(1);
    grdLab->SetCells(0, 0, "");
    lstTests->Clear();
    lblSingleTest->SetCaption("");
    lblSpecimen->SetCaption("");
    uFormat = 1;
    // Has to come before SelectDefaultDate, which would otherwise select the date line remembered
    // for the last patient.
    uRDOStick = false;
    uRDOPick = 0;
    SelectDefaultDate();
}

void TfrmLabs::SetFontSize(int NewFontSize) {
    // Both heights are read before the base call, which can change the layout. The grid part then
    // gets the same share as before: 300 of 600 becomes 400 when the right side is 800 high. The
    // lower bound of 1 keeps the division defined.
    const int oldMiddle = pnlRightMiddle->Height();
    const int oldRight = std::max(1, pnlRight->Height());
    TfrmReportPage::SetFontSize(NewFontSize);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{grdLab, pnlButtons, cmdOld, cmdPrev, cmdNext,
                                                                cmdRecent, lblMostRecent, lblSample, Memo1})
        c->Font()->SetSize(NewFontSize);
    pnlRightMiddle->SetHeight(static_cast<int>(std::lround(static_cast<double>(pnlRight->Height()) * oldMiddle / oldRight)));
    FormResize(this);
}

// Shows the grid part, at least 20 high, right under the lower edge of the heading or the tabs,
// whichever reaches further down. A heading that ends at 60 and tabs that end at 84 put it at 85.
void TfrmLabs::PlaceGridPart(int Height) {
    pnlRightMiddle->SetHeight(std::max(20, Height));
    // a panel shown again goes where its top says: below the heading and the tabs
    int top = pnlRightTop->Visible() ? pnlRightTop->Top() + pnlRightTop->Height() : 0;
    if (TabControl1->Visible()) top = std::max(top, TabControl1->Top() + TabControl1->Height());
    pnlRightMiddle->SetTop(top + 1);
    pnlRightMiddle->SetVisible(true);
}

// The line last picked for this patient goes before the default. Otherwise an inpatient gets index
// 2, One Week, and an outpatient or no patient index 4, Six Months.
void TfrmLabs::SelectDefaultDate() {
    if (uRDOStick && uRDOPick > 0) lstDates->SetItemIndex(uRDOPick);
    else lstDates->SetItemIndex(Patient && Patient->Inpatient() ? 2 : 4);
}

// ---- dispatch

void TfrmLabs::DispatchReport(const TReportTreeObject& Node, const std::string& ReportCode) {
    // A node of type M starts no query: the panels are switched off and the emptied text takes the
    // whole area.
    if (uReportType == "M") {
        HideQualifierPanel();
        CommonComponentVisible(false, false, false, false, false, false, false, false, false, false, false, false);
        memLab->Clear();
        sptVert->SetVisible(true);
        SizeRightTopToTitle();
        memLab->SetAlign(ui::alClient);
        return;
    }
    // 0, which is also what unreadable text gives, means a lab view; 2 shows the range list, and 5
    // and 6 run by their range kind. Other codes run as a text report, and the type is set back to
    // 0 so that RequestPrint does not take them for a qualifier report.
    uQualifierType = rtl::StrToIntDef(ReportCode, 0);
    switch (uQualifierType) {
        case 0:
            memLab->Clear();
            SizeRightTopToTitle();
            if (Node.Remote == "1" || Node.Remote == "2") ShowTabControl();
            RunLabView(Node);
            return;
        case 1:
            HideQualifierPanel();
            return;
        case 2:
            CommonComponentVisible(false, false, true, true, false, false, false, false, false, false, false, false);
            SelectReportRange(Node);
            return;
        case 5: case 6:
            RunRangeKind(Node);
            return;
        default:
            uQualifierType = 0;
            RunTextReport(Node, "L:" + Node.ID, "", false);
            lstQualifier->SetCaption(lblQualifier->Caption());
            return;
    }
}

// Chooses by the exact ID: four views are handled here, the date views go to RunDateView, and the
// rest become text reports. uPrevReportNode is compared with the selected node before it is
// updated, which is how a second choice of the same view keeps its tests and specimen.
void TfrmLabs::RunLabView(const TReportTreeObject& Node) {
    ui::TTreeNode* selected = tvReports->Selected();
    const std::string& id = Node.ID;
    FLabView = id;
    if (id == "1:MOST RECENT") {
        HideQualifierPanel();
        CommonComponentVisible(false, false, false, false, false, true, false, true, true, false, false, false);
        pnlButtons->SetVisible(true);
        pnlWorksheet->SetVisible(false);
        ChkBrowser();
        FormResize(this);
        // The layout is set first, because GetInterimGrid sizes the grid part from the panel
        // heights and switches the footer to suit the result.
        cmdRecentClick(this);
        uPrevReportNode = selected;
        return;
    }
    if (id == "4:SELECTED TESTS BY DATE" || id == "5:WORKSHEET") {
        const bool worksheet = id == "5:WORKSHEET";
        // Coming from another view starts with no tests. On the same node, as after the Other
        // Tests button, the list stays and the dialog opens with the earlier choice.
        if (selected != uPrevReportNode) {
            lstTests->Clear();
            lblSpecimen->SetCaption("");
        }
        if (worksheet) SelectTestGroups(Font()->Size());
        else SelectTests(Font()->Size());
        // The dialogs return nothing, so an empty list is the sign that no tests were accepted. If
        // earlier tests were kept, a cancelled dialog runs the view again with those.
        if (lstTests->Items()->Count() == 0) {
            // a cancelled choice shows the first view rather than half of this one
            if (ui::TTreeNode* first = tvReports->Items()->GetFirstNode()) {
                tvReports->SetSelected(first);
                uPrevReportNode = first;
                tvReportsClick(tvReports);
            }
            return;
        }
        pnlButtons->SetVisible(false);
        if (worksheet) {
            CommonComponentVisible(false, false, false, false, false, false, true, true, true, true, true, true);
            pnlWorksheet->SetVisible(true);
            PlaceGridPart(pnlRight->Height() * 2 / 3);
            lstTestGraph->SetVisible(true);
            lstTestGraph->SetWidth(150);
            ragCorG->SetItemIndex(0);
            SetFooterText(std::string(KeyFooter) + ", \"c\" = Comments on specimen");
            pnlFooter->SetVisible(true);
            if (lstDates->ItemIndex() < 0) SelectDefaultDate();
        } else {
            CommonComponentVisible(false, false, false, false, false, true, false, false, true, true, true, true);
            pnlWorksheet->SetVisible(false);
            ChkBrowser();
        }
        FormResize(this);
        uPrevReportNode = selected;
        // Keeps this run from being stored as the user's own choice of dates, so uRDOStick and
        // uRDOPick stay as they were. The flag must be cleared again straight after.
        uRDOChanging = true;
        lstDatesClick(this);
        uRDOChanging = false;
        pnlLeftBottom->SetVisible(true);
        if (cmdOtherTests->CanFocus()) cmdOtherTests->SetFocus();
        cmdOtherTests->SetDefault(true);
        // a screen reader starts in the worksheet's grid
        if (worksheet && ScreenReaderActive() && grdLab->CanFocus()) grdLab->SetFocus();
        return;
    }
    if (id == "6:GRAPH") {
        // Where graph settings exist, the graph opens through OpenGraphing and the page just notes
        // it. The rest of this branch is the page's own chart.
        if (uGraphingActivated) {
            memLab->Clear();
            CommonComponentVisible(false, false, false, false, false, false, false, false, false, false, false, false);
            memLab->Lines()->Add(" ");
            memLab->Lines()->Add("Graphing activated");
            uPrevReportNode = selected;
            if (OpenGraphing) OpenGraphing("");
            return;
        }
        if (selected != uPrevReportNode) {
            lblSingleTest->SetCaption("");
            lblSpecimen->SetCaption("");
        }
        SelectTest(Font()->Size());
        // Both labels have to hold an "ID^name" before the chart is shown. They were emptied above
        // if the user came from another view, so a cancelled dialog fails this test and the page
        // goes back to the earlier view.
        if (lblSingleTest->Caption().size() > 2 && lblSpecimen->Caption().size() > 2) {
            CommonComponentVisible(false, false, false, false, false, true, true, false, true, true, true, true);
            pnlButtons->SetVisible(false);
            pnlWorksheet->SetVisible(false);
            // CommonComponentVisible has just placed the chart at the bottom. This view puts it at
            // the top with four fifths of the height, 480 of 600.
            pnlChart->SetAlign(ui::alTop);
            pnlChart->SetHeight(pnlRight->Height() * 4 / 5);
            pnlChart->SetVisible(true);
            chtChart->SetVisible(true);
            pnlGraph->SetVisible(true);
            ChkBrowser();
            lstTestGraph->Clear();
            lstTestGraph->SetWidth(0);
            SetFooterText("");
            chkGraphZoom->SetChecked(false);
            chkGraphZoomClick(this);
            chkGraph3DClick(this);
            chkGraphValuesClick(this);
            FormResize(this);
            uPrevReportNode = selected;
            uRDOChanging = true;
            lstDatesClick(this);
            uRDOChanging = false;
            pnlLeftBottom->SetVisible(true);
            if (cmdOtherTests->CanFocus()) cmdOtherTests->SetFocus();
            cmdOtherTests->SetDefault(true);
        } else if (uPrevReportNode && uPrevReportNode != selected) {
            // Runs the earlier view again. The condition that it is another node keeps a cancelled
            // graph choice from opening the same dialog over and over.
            tvReports->SetSelected(uPrevReportNode);
            tvReportsClick(tvReports);
        }
        return;
    }
    if (IsDateView(id)) {
        RunDateView(Node);
        uPrevReportNode = selected;
        return;
    }
    CommonComponentVisible(false, false, false, false, false, false, false, false, false, false, false, false);
    RunTextReport(Node, "L:" + id, Piece(Node.Qualifier, ';', 4), true);
    uPrevReportNode = selected;
}

// The node's category decides how the data is fetched. Categories 0 and 2 are fetched once with
// fixed limits, 2 with its headings split off into a list; the others go through lstDatesClick,
// and 1 and 3 also show the date list.
void TfrmLabs::RunDateView(const TReportTreeObject& Node) {
    memLab->Clear();
    ChkBrowser();
    pnlButtons->SetVisible(false);
    pnlWorksheet->SetVisible(false);
    const bool dated = Node.Category == "1" || Node.Category == "3";
    CommonComponentVisible(false, false, false, false, false, false, false, false, false, dated, dated, false);
    if (lstDates->ItemIndex() < 0) SelectDefaultDate();
    FormResize(this);
    const std::string view = ViewNumber(Node.ID);
    // The number by which GoRemoteOld selects its call: view 9 becomes "4" for RemoteLabMicro, 21
    // becomes "2" for RemoteLabCumulative, and 3 stays "3" for RemoteLabInterim. The "9" and "10"
    // given to views 2 and 10 have no branch of their own there and end in RemoteLab.
    const std::string remoteReport =
        view == "9" ? "4" : view == "2" ? "9" : view == "10" ? "10" : view == "3" ? "3" : view == "21" ? "2" : "1";
    const std::string dfn = Patient ? Patient->DFN() : std::string();
    const bool remote = Node.Remote == "1" || Node.Remote == "2";
    if (Node.Category == "0" || Node.Category == "2") {
        const bool sectioned = Node.Category == "2";
        if (sectioned) {
            lstHeaders->Clear();
            StatusText("Retrieving data...");
        }
        if (remote) GoRemoteOld(uRemoteReportData, "", 0, 0, "1", "9999", "0", Node.RPCName, remoteReport, view);
        if (!sectioned) TabControl1Change(TabControl1);
        Reports(&uLocalReportData, dfn, sectioned ? view : "L:" + view, "0", "9999", "1", 0, 0, Node.RPCName);
        if (sectioned) {
            // the headings come with the text: split them off and start at the first
            if (uLocalReportData.Count() > 0) {
                TabControl1Change(TabControl1);
                SelectFirstHeading();
            }
        } else if (TabControl1->TabIndex() < 1) {
            // Tab 0, or no tab, stands for the local site. With a remote tab in front the local
            // text waits in uLocalReportData, and memLab is not overwritten.
            memLab->Lines()->Assign(&uLocalReportData);
            memLab->SetSelStart(0);
        }
        BuildHtmlDocument();
        if (sectioned) StatusText("");
        // the headings list lives down there
        pnlLeftBottom->SetVisible(sectioned && lstHeaders->Visible());
        return;
    }
    pnlLeftBottom->SetVisible(true);
    // In category 1 this run leaves the remembered date line alone; in category 3 the line in use
    // becomes the remembered one.
    uRDOChanging = Node.Category == "1";
    lstDatesClick(this);
    uRDOChanging = false;
}

// Returns false when the current report is not a dated lab view, so the caller knows that nothing
// was done here. Otherwise it moves the date list to the given index and runs the query. An index
// outside the list leaves the selection as it is.
bool TfrmLabs::LabDatesChange(int rdoIndex) {
    const std::string& id = uRptID;
    const std::string category = FCurrent.Category;
    const bool dated = id == "4:SELECTED TESTS BY DATE" || id == "5:WORKSHEET" ||
                       (IsDateView(id) && (category == "1" || category == "3"));
    if (!dated) return false;
    if (rdoIndex >= 0 && rdoIndex < lstDates->Items()->Count()) lstDates->SetItemIndex(rdoIndex);
    // lstDatesClick sets the radio buttons itself and keeps this flag true while it runs, so a
    // change that comes from there does not start the query a second time.
    if (!ulstDatesChanging) lstDatesClick(lstDates);
    // lstQualifier can be shorter than the date list, so its selection follows just when the index
    // exists there.
    if (lstDates->ItemIndex() < lstQualifier->Items()->Count()) lstQualifier->SetItemIndex(lstDates->ItemIndex());
    return true;
}

// Acts like a new click on the same node, so RunLabView keeps the tests and opens the dialog with
// them.
void TfrmLabs::cmdOtherTestsClick(rtl::TObject*) { tvReportsClick(tvReports); }

// ---- most recent

void TfrmLabs::cmdRecentClick(rtl::TObject*) {
    StatusText("Retrieving most recent lab data...");
    uFormat = 1;
    // Direction 1 searches back from the given moment, here 23:59 today, so that a collection from
    // later today is found too. On 15 January 2024 the argument is 3240115.2359.
    GetInterimGrid(1, DateTimeToWQDateTime(rtl::Date()) + 0.2359);
    StatusText("");
    if (cmdPrev->Enabled() && cmdPrev->CanFocus()) cmdPrev->SetFocus();
    if (ScreenReaderActive()) GetScreenReader()->Speak(lblMostRecent->Caption() + lblSample->Caption());
}

void TfrmLabs::cmdOldClick(rtl::TObject*) {
    StatusText("Retrieving oldest lab data...");
    uFormat = 1;
    // Direction -1 searches forward, from 2700101, which is 1 January 1970 in this date form, so
    // the first collection after it is the one shown.
    GetInterimGrid(-1, 2700101);
    StatusText("");
    if (cmdNext->Enabled() && cmdNext->CanFocus()) cmdNext->SetFocus();
    if (ScreenReaderActive()) GetScreenReader()->Speak(lblMostRecent->Caption() + lblSample->Caption());
}

void TfrmLabs::cmdNextClick(rtl::TObject*) {
    const double shown = rtl::StrToFloatDef(lblDateFloat->Caption(), 0);
    if (shown <= 0) return;   // nothing shown, nothing after it
    StatusText("Retrieving next lab data...");
    // uFormat is sent as the last reply left it, unlike with the newest and oldest buttons, which
    // start again at 1.
    GetInterimGrid(-1, shown);
    StatusText("");
    AfterNavigation(cmdNext, true);
}

void TfrmLabs::cmdPrevClick(rtl::TObject*) {
    const double shown = rtl::StrToFloatDef(lblDateFloat->Caption(), 0);
    if (shown <= 0) return;
    StatusText("Retrieving previous lab data...");
    GetInterimGrid(1, shown);
    StatusText("");
    AfterNavigation(cmdPrev, false);
}

// A button that the last step has disabled cannot hold the focus, so it goes to the opposite
// button, or to the tree when both are off. After such a move the screen reader gets the position
// label along with the specimen; otherwise the specimen is enough.
void TfrmLabs::AfterNavigation(ui::TButton* Pressed, bool Forward) {
    ui::TButton* other = Forward ? cmdPrev : cmdNext;
    bool moved = false;
    if (Pressed->Enabled()) {
        if (Pressed->CanFocus()) Pressed->SetFocus();
    } else if (other->Enabled()) {
        if (other->CanFocus()) other->SetFocus();
        moved = true;
    } else if (tvReports->CanFocus()) {
        tvReports->SetFocus();
        moved = true;
    }
    if (ScreenReaderActive())
        GetScreenReader()->Speak(moved ? lblMostRecent->Caption() + lblSample->Caption() : lblSample->Caption());
}

// Fetches one collection, back from ADate with Direction 1 and forward with -1, and sets up the
// page for it. The first reply line is a header: piece 1 counts the tests, 2 is the kind, 3 the
// collection date, 5 the specimen and 9 the format for the next call. CH fills the grid; other
// kinds are shown as text.
void TfrmLabs::GetInterimGrid(int Direction, double ADate) {
    const std::string dfn = Patient ? Patient->DFN() : std::string();
    std::string newest, oldest;
    GetNewestOldest(dfn, newest, oldest);
    lblSample->SetCaption("");
    lblSample->SetColor(ui::clBtnFace);
    TLabLines reply = InterimGrid(dfn, Direction, uFormat, ADate);
    tmpGrid.Assign(reply.get());
    // A test count of 0 means no data, except for kind MI, whose result comes as lines of text and
    // not as counted rows.
    const bool empty = tmpGrid.Count() == 0 || (rtl::StrToIntDef(Piece(tmpGrid[0], '^', 1), 0) == 0 &&
                                                    Piece(tmpGrid[0], '^', 2) != "MI");
    bool next = false, previous = false;
    if (empty) {
        lblDate->SetCaption("");
        lblDateFloat->SetCaption("");
    } else {
        const std::string first = tmpGrid[0];
        const std::string collected = Piece(first, '^', 3);
        lblDateFloat->SetCaption(collected);
        uFormat = rtl::StrToIntDef(Piece(first, '^', 9), 1);
        lblDate->SetCaption(ShownDate(collected, "mmm dd, yyyy hh:nn", "mmm dd, yyyy"));
        if (collected.empty()) {
            // Without a date in the reply the date asked for takes its place, so that the next and
            // previous buttons still have a point to start from. Format 2 or 3 below can enable
            // one of them even then.
            lblDateFloat->SetCaption(rtl::FloatToStr(ADate));
            next = false;
        } else {
            // There is something newer as long as the shown date differs from the newest one. The
            // dates are compared as text, just as the server sent them.
            next = collected != newest;
        }
        previous = !collected.empty() && collected != oldest;
        // Format 3 keeps the way forward open and format 2 the way back, even when the shown date
        // is already the newest or the oldest.
        if (uFormat == 3) next = true;
        if (uFormat == 2) previous = true;
    }
    cmdNext->SetEnabled(next);
    cmdRecent->SetEnabled(next);
    cmdPrev->SetEnabled(previous);
    cmdOld->SetEnabled(previous);
    // With both ways open the collection lies in the middle and gets no label. With one way open
    // it is the newest or the oldest. With both closed it is a single collection, called most
    // recent, or there is none at all.
    if (cmdOld->Enabled() && cmdRecent->Enabled()) {
        lblMostRecent->SetVisible(false);
    } else {
        lblMostRecent->SetVisible(true);
        if (cmdOld->Enabled()) lblMostRecent->SetCaption("Most Recent Lab Data");
        else if (empty || cmdRecent->Enabled()) lblMostRecent->SetCaption("Oldest Lab Data");
        else lblMostRecent->SetCaption("Most Recent Lab Data");
        if (empty && !cmdOld->Enabled() && !cmdRecent->Enabled()) lblMostRecent->SetCaption("No Lab Data");
    }
    if (empty) {
        grdLab->SetVisible(false);
        pnlFooter->SetVisible(false);
        memLab->Clear();
        memLab->SetAlign(ui::alClient);
        return;
    }
    const std::string kind = Piece(tmpGrid[0], '^', 2);
    if (kind == "CH") {
        lblSample->SetCaption("Specimen: " + Piece(tmpGrid[0], '^', 5));
        lblSample->SetColor(ui::clCream);
        uMostRecent.Assign(&tmpGrid);
        grdLab->SetVisible(true);
        FillGrid(uMostRecent);
        FillComments(uMostRecent);
        PlaceGridPart(pnlRight->Height() * 4 / 5);
        SetFooterText(KeyFooter);
        pnlFooter->SetVisible(true);
        // When the rows do not fit in the visible part, the Units column gives up 18 of its width,
        // down to 10 at the least, to make room across the grid.
        if (grdLab->RowCount() > grdLab->VisibleRowCount() + 1)
            grdLab->SetColWidths(4, std::max(10, grdLab->ColWidths(4) - 18));
        return;
    }
    // microbiology comes as report text
    std::string specimen, sample;
    for (int i = 1; i < std::min(7, tmpGrid.Count()); ++i) {
        const std::string& line = tmpGrid[i];
        if (line.find("Collection sample:") != std::string::npos) {
            std::string text = line.substr(line.find(':') + 1);
            // Takes the last 15 characters off a longer text, so 40 characters keep the first 25.
            // A text of 15 or fewer stays whole.
            if (text.size() > 15) text = text.substr(0, text.size() - 15);
            sample = "  Sample: " + text;
        }
        if (line.find("Site/Specimen:") != std::string::npos) specimen = "Specimen: " + line.substr(line.find(':') + 1);
    }
    if (!(specimen + sample).empty()) {
        lblSample->SetCaption(specimen + sample);
        lblSample->SetColor(ui::clCream);
    }
    grdLab->SetVisible(false);
    pnlFooter->SetVisible(false);
    TabControl1->SetVisible(false);
    // The grid is hidden for this kind, so its part shrinks to the height of the buttons and the
    // report text gets the rest.
    PlaceGridPart(pnlButtons->Height());
    memLab->Clear();
    for (int i = 1; i < tmpGrid.Count(); ++i) memLab->Lines()->Add(tmpGrid[i]);
    memLab->SetSelStart(0);
    memLab->SetAlign(ui::alClient);
}

void TfrmLabs::grdLabTopLeftChanged() {
    if (ViewNumber(uRptID) != "1" || !grdLab->Visible() || grdLab->ColCount() < 6) return;
    // the shown date stays in sight: in the top visible row, or in row 1 when that shows
    for (int r = 2; r < grdLab->RowCount(); ++r) grdLab->SetCells(0, r, "");
    // Row 1 has the date from FillGrid and needs nothing more. Scrolled so that row 5 is on top,
    // the loop has wiped the copy from the earlier position and the date goes into row 5.
    if (grdLab->TopRow() != 1) grdLab->SetCells(0, grdLab->TopRow(), lblDate->Caption());
}

// Two hooks that are filled from outside. While they are empty the Graph view uses the chart on
// this page and a click in the grid does nothing.
std::function<bool()> TfrmLabs::GraphingConfigured;
std::function<void(const std::string& Context)> TfrmLabs::OpenGraphing;

void TfrmLabs::grdLabClick() {
    if (FLabView != "1:MOST RECENT" || !OpenGraphing || !GraphingConfigured || !GraphingConfigured()) return;
    const int row = grdLab->Row();
    const int n = uMostRecent.Count() > 0 ? rtl::StrToIntDef(Piece(uMostRecent[0], '^', 1), 0) : 0;
    // Row 0 holds the headings, and FillGrid keeps three rows even for no tests, so a row counts
    // just when there is a test line behind it.
    if (row < 1 || row > n || row >= uMostRecent.Count()) return;
    const std::string& line = uMostRecent[row];
    // The date comes from row 1, because column 0 of the clicked row is normally blank; row 1
    // keeps the date while the grid scrolls.
    OpenGraphing("63^" + Piece(line, '^', 1) + "^" + grdLab->Cells(0, 1) + "^^" + Pieces(line, '^', 2, 6));
}

void TfrmLabs::FillGrid(const rtl::TStrings& Data) {
    const int n = rtl::StrToIntDef(Piece(Data[0], '^', 1), 0);
    grdLab->SetColCount(6);
    grdLab->SetRowCount(n == 0 ? 3 : n + 1);
    grdLab->SetFixedCols(0);
    grdLab->SetFixedRows(1);
    const int width = std::max(60, grdLab->Width());
    grdLab->SetDefaultColWidth(width / 6 - 2);
    grdLab->SetColWidths(0, 120);
    grdLab->SetColWidths(1, width / 4);
    grdLab->SetColWidths(2, width / 5);
    grdLab->SetColWidths(3, width / 14);
    grdLab->SetColWidths(4, width / 12);
    grdLab->SetColWidths(5, width / 7);
    for (int r = 0; r < grdLab->RowCount(); ++r)
        for (int c = 0; c < 6; ++c) grdLab->SetCells(c, r, "");
    const char* headers[] = {"Collection Date/Time", "Test", "Result / Status", "Flag", "Units", "Ref Range"};
    for (int c = 0; c < 6; ++c) grdLab->SetCells(c, 0, headers[c]);
    grdLab->SetCells(0, 1, lblDate->Caption());
    // The second condition stops at the end of the lines when the header counts more tests than
    // were sent.
    for (int r = 1; r <= n && r < Data.Count(); ++r)
        for (int c = 1; c < 6; ++c) grdLab->SetCells(c, r, Piece(Data[r], '^', c + 1));
}

void TfrmLabs::FillComments(const rtl::TStrings& Data) {
    const std::string& first = Data[0];
    const int n = rtl::StrToIntDef(Piece(first, '^', 1), 0);
    memLab->Clear();
    memLab->Lines()->Add("Specimen: " + Piece(first, '^', 5) + ";    Accession: " + Piece(first, '^', 6) +
                         ";    Provider: " + Piece(first, '^', 7));
    for (int i = n + 1; i < Data.Count(); ++i) memLab->Lines()->Add(Data[i]);
    memLab->SetSelStart(0);
}

// ---- the date list

void TfrmLabs::BeginEndDates(rtl::TDateTime& End, rtl::TDateTime& Start, int& DaysBack) {
    RelativeRange(lstDates->ItemIndex() >= 0 ? lstDates->ItemID() : std::string(), rtl::Date(), End, Start, DaysBack);
}

// Turns the selected date line into server dates, from the start of the first day to 23:59 of the
// last. For "8" on 15 January 2024 that gives StartWQ 3240107, EndWQ 3240115.2359 and DaysBack 8.
// An ID that is not a plain number goes through BeginEndDates, and no selection means today.
void TfrmLabs::SelectedRangeWQ(double& EndWQ, double& StartWQ, int& DaysBack) {
    rtl::TDateTime end = rtl::Date(), start = rtl::Date();
    DaysBack = 0;
    const std::string itemID = lstDates->ItemIndex() >= 0 ? lstDates->ItemID() : std::string();
    // all_of is true for an empty string, so the test for empty is what keeps stoi from throwing
    // when no line is selected.
    if (!itemID.empty() && std::all_of(itemID.begin(), itemID.end(), [](unsigned char c) { return std::isdigit(c); })) {
        const int days = std::stoi(itemID);
        // The ID 1 stands for today alone; taking a day off would start the range yesterday.
        start = days == 1 ? rtl::Date() : rtl::Date() - days;
        DaysBack = days;
    } else {
        BeginEndDates(end, start, DaysBack);
    }
    EndWQ = std::floor(DateTimeToWQDateTime(end)) + 0.2359;
    StartWQ = std::floor(DateTimeToWQDateTime(start));
}

// The common run of the dated views: ask for a range if needed, work out the dates, fetch by view
// number, then store the choice and write the heading. The two scope exits put the cursor and
// ulstDatesChanging back on each way out, also when a query throws.
void TfrmLabs::lstDatesClick(rtl::TObject*) {
    if (ui::Screen) ui::Screen->SetCursor(ui::crHourGlass);
    rtl::TScopeExit cursor([] {
        if (ui::Screen) ui::Screen->SetCursor(ui::crDefault);
    });
    lblTitle->SetCaption("");
    ulstDatesChanging = true;
    rtl::TScopeExit changing([this] { ulstDatesChanging = false; });
    if (lstDates->ItemIndex() >= 0 && lstDates->ItemID() == "S") {
        TQBDateRangeDlg dialog(this);
        dialog.SetInstruction("Enter a date range -");
        dialog.SetLabelStart("Begin Date");
        dialog.SetLabelStop("End Date");
        dialog.SetFormat("mmm d,yy");
        if (dialog.Execute() && !dialog.TextOfStart().empty() && !dialog.TextOfStop().empty()) {
            auto relative = [](const std::string& Relative, double Value) {
                return Relative.empty() ? rtl::FloatToStr(Value) : Relative;
            };
            // The dates go before the '^' as the ID and the readable text after it, so a relative
            // entry makes a line like "T-30;T-7^Dec 16,23 to Jan 8,24".
            const std::string line = relative(dialog.RelativeStart(), dialog.WQDateStart()) + ";" +
                                     relative(dialog.RelativeStop(), dialog.WQDateStop()) + "^" +
                                     dialog.TextOfStart() + " to " + dialog.TextOfStop();
            lstDates->Items()->Add(line);
            lstDates->SetItemIndex(lstDates->Items()->Count() - 1);
            // The same line goes to lstQualifier in the same step, because LabDatesChange moves
            // both lists by one index.
            lstQualifier->Items()->Add(line);
            lstQualifier->SetItemIndex(lstQualifier->Items()->Count() - 1);
        } else {
            lstDates->SetItemIndex(-1);
        }
    }
    double endWQ = 0, startWQ = 0;
    int daysBack = 0;
    SelectedRangeWQ(endWQ, startWQ, daysBack);
    const std::string view = ViewNumber(uRptID);
    const std::string dfn = Patient ? Patient->DFN() : std::string();
    const bool remote = FCurrent.Remote == "1" || FCurrent.Remote == "2";
    // The frame shared by the text views: start the remote queries, fetch the local text, put
    // Empty in its place when there are no lines, and show it if the local tab is in front. A null
    // RemoteNumber means that no remote query is made, as for the selected tests.
    auto runText = [&](const char* Status, auto Fetch, const char* RemoteNumber, const char* RemoteItem,
                       const std::string& Empty) {
        StatusText(Status);
        uLocalReportData.Clear();
        if (remote && RemoteNumber)
            GoRemoteOld(uRemoteReportData, "", endWQ, startWQ, "1", std::to_string(daysBack), "0", uReportRPC,
                        RemoteNumber, RemoteItem);
        Fetch();
        if (uLocalReportData.Count() == 0 && !Empty.empty()) uLocalReportData.Add(Empty);
        if (TabControl1->TabIndex() < 1) {
            memLab->Lines()->Assign(&uLocalReportData);
            memLab->SetSelStart(0);
        }
        StatusText("");
    };
    if (view == "21") {
        runText("Retrieving data for cumulative report...",
                [&] { Cumulative(&uLocalReportData, dfn, daysBack, endWQ, startWQ, uReportRPC); }, "2", "21", "");
        // a sectioned report lists its headings and starts at the first
        TabControl1Change(TabControl1);
        SelectFirstHeading();
    } else if (view == "3") {
        runText("Retrieving data for interim report...",
                [&] { Interim(&uLocalReportData, dfn, uReportRPC, startWQ, endWQ); }, "3", "3",
                "<No results for this date range.>");
    } else if (view == "4") {
        runText("Retrieving data for selected tests...",
                [&] {
                    TLabLines lines = InterimSelect(dfn, *lstTests->Items(), startWQ, endWQ);
                    uLocalReportData.Assign(lines.get());
                },
                nullptr, nullptr, "<No results for selected tests in this date range.>");
    } else if (view == "5") {
        StatusText("Retrieving data for worksheet...");
        RunWorksheet(endWQ, startWQ);
        StatusText("");
    } else if (view == "6") {
        StatusText("Retrieving data for graph...");
        RunGraph(endWQ, startWQ);
        StatusText("");
    } else if (view == "9") {
        runText("Retrieving microbiology data...", [&] { Micro(&uLocalReportData, dfn, uReportRPC, startWQ, endWQ); },
                "4", "4", "<No microbiology results for this date range.>");
    } else if (view == "10") {
        runText("Retrieving lab status data...",
                [&] {
                    Reports(&uLocalReportData, dfn, "L:10", "", std::to_string(daysBack), "", endWQ, startWQ,
                            uReportRPC);
                },
                "1", "10", "<No laboratory orders for this date range.>");
    } else {
        runText("Retrieving lab data...",
                [&] {
                    Reports(&uLocalReportData, dfn, "L:" + view, "", std::to_string(daysBack), "", endWQ, startWQ,
                            uReportRPC);
                },
                "1", "1", "<No data for this date range.>");
    }
    // Views 5 and 6 are drawn by RunWorksheet and RunGraph and do not pass through runText, so
    // there is no new report text for a document.
    if (view != "5" && view != "6") BuildHtmlDocument();
    if (!uRDOChanging) {
        const int index = lstDates->ItemIndex();
        // Stores the seven fixed lines after S. A range added by the dialog sits at 8 or later and
        // is not remembered, so the earlier pick stays in force for the next view.
        if (index >= 1 && index <= 7) {
            uRDOStick = true;
            uRDOPick = index;
            for (ui::TRadioButton* b : {rdoToday, rdo1Week, rdo1Month, rdo6Month, rdo1Year, rdo2Year, rdoAllResults})
                b->SetChecked(false);
            // The null in front fills the place of the S line, so a position in lstDates can be
            // used directly as the index here. The range test above keeps 0 from being used.
            ui::TRadioButton* buttons[] = {nullptr, rdoToday, rdo1Week, rdo1Month, rdo6Month, rdo1Year, rdo2Year,
                                           rdoAllResults};
            buttons[index]->SetChecked(true);
        }
    }
    if (lstDates->ItemIndex() >= 0) {
        const std::string id = lstDates->ItemID();
        DisplayHeading(std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); })
                           ? "d" + id
                           : RangeHeading(lstDates->Items()->Strings(lstDates->ItemIndex())));
    }
}

// ---- layout

void TfrmLabs::CommonComponentVisible(bool A1, bool A2, bool A3, bool A4, bool A5, bool A6, bool A7, bool A8,
                                      bool A9, bool A10, bool A11, bool A12) {
    // The twelve flags are, in order: headings label, headings list, qualifier list, qualifier
    // label, report list, footer, chart, grid, date buttons, date list, date label and Other
    // Tests. With uUseRadioButton the qualifier and date lists stay hidden with their labels, and
    // the date buttons take their place if the ninth flag and one of those lists are asked for.
    pnlRightBottom->SetVisible(true);   // the worksheet's chart may have taken the text's place
    lblHeaders->SetVisible(A1);
    lstHeaders->SetVisible(A2);
    lstQualifier->SetVisible(A3 && !uUseRadioButton);
    lblQualifier->SetVisible(A4 && !uUseRadioButton);
    lvReports->SetVisible(A5);
    pnlFooter->SetVisible(A6);
    pnlChart->SetVisible(A7);
    if (A7) {
        pnlChart->SetAlign(ui::alBottom);
        chtChart->SetVisible(true);
    }
    // Switched off on each call; the Graph view turns it on again afterwards, so that order must
    // be kept.
    pnlGraph->SetVisible(false);
    grdLab->SetVisible(A8);
    pnlRightMiddle->SetVisible(A5 || A8);
    lstDates->SetVisible(A10 && !uUseRadioButton);
    lblDates->SetVisible(A11 && !uUseRadioButton);
    pnlOtherTests->SetVisible(A12);
    lstTestGraph->SetVisible(A7 && A8);
    const bool left = A2 || A11 || A3 || A12;
    // With the date buttons in use this panel has nothing to show unless the headings or Other
    // Tests are wanted, so it is hidden in that case.
    pnlLeftBottom->SetVisible(left && !(uUseRadioButton && !A2 && !A12));
    Splitter1->SetVisible(pnlLeftBottom->Visible());
    if (left) pnlLeftBottom->SetHeight(std::max(150, pnlLeft->Height() / 2));
    pnlDateButtons->SetVisible(uUseRadioButton && A9 && (A10 || A3));
    SwapListCaptions();
}

void TfrmLabs::SetFooterText(const std::string& Text) {
    const bool reader = ScreenReaderActive();
    lblFooter->SetCaption(Text);
    lblFooterReader->SetCaption(Text);
    lblFooter->SetVisible(!reader);
    lblFooterReader->SetVisible(reader);
}

void TfrmLabs::lblDateEnter(rtl::TObject*) {
    if (amgrMain) amgrMain->SetAccessText(lblDate, "Date Collected " + lblDate->Caption());
}

void TfrmLabs::btnAppearRtEnter(rtl::TObject*) {
    if (!ScreenReaderActive() || !amgrMain) return;
    amgrMain->SetAccessText(btnAppearRt, btnClear->Visible() ? "Hide Developer options" : "Unhide Developer options");
}

void TfrmLabs::SelectFirstHeading() {
    if (lstHeaders->Items()->Count() == 0) return;
    lstHeaders->SetItemIndex(0);
    lstHeaders->SetTabStop(true);
    SwapListCaptions();
}

// Each of the two labels names the list right below it, wherever the alignment put them.
void TfrmLabs::SwapListCaptions() {
    // The labels first get their own names back, so that a swap made for an earlier layout does
    // not remain when a label or list is now hidden.
    lblHeaders->SetCaption("Headings");
    lblDates->SetCaption("Date Range");
    if (!lblHeaders->Visible() || !lblDates->Visible() || !lstHeaders->Visible() || !lstDates->Visible()) return;
    // Measures from the label's lower edge to the list's top: a label at 100 with height 16 and a
    // list at 118 give 2. A list above the label counts as 1 << 20, so that it loses against one
    // below.
    auto gap = [](ui::TControl* Label, ui::TControl* List) {
        const int d = List->Top() - (Label->Top() + Label->Height());
        return d < 0 ? 1 << 20 : d;
    };
    // The names change places just when both labels stand closer to the other list. If this held
    // for one label alone, a swap would leave the other one wrong.
    if (gap(lblHeaders, lstDates) < gap(lblHeaders, lstHeaders) && gap(lblDates, lstHeaders) < gap(lblDates, lstDates)) {
        lblHeaders->SetCaption("Date Range");
        lblDates->SetCaption("Headings");
    }
}

void TfrmLabs::AlignList() {
    // Shares the panel between three lists. With a height of 300 and labels of 16, a third is 100,
    // the date list gets 92 and the headings 100 - 48 = 52.
    const int third = std::max(40, pnlLeftBottom->Height() / 3);
    lstDates->SetHeight(third - lblDates->Height() / 2);
    lstQualifier->SetHeight(third - lblQualifier->Height() / 2);
    lstHeaders->SetHeight(std::max(30, third - 3 * lblHeaders->Height()));
}

void TfrmLabs::FormResize(rtl::TObject*) {
    AlignList();
    const int label = std::max(16, lblReports->Height());
    lblDates->SetHeight(label);
    lblHeaders->SetHeight(label);
    lblQualifier->SetHeight(label);
    pnlFooter->SetHeight(label + 5);
}

void TfrmLabs::ChkBrowser() {
    // The browser and the text take turns by report type. The tab stop changes along with the
    // visibility, so the keyboard does not stop at the hidden one.
    const bool html = uReportType == "H";
    WebBrowser->SetVisible(html);
    WebBrowser->SetTabStop(html);
    memLab->SetVisible(!html);
    memLab->SetTabStop(!html);
}

// ---- the older remote queries

void TfrmLabs::GoRemoteOld(rtl::TStrings& Dest, const std::string&, double ADate2, double ADate1,
                           const std::string& ASection, const std::string& ADaysBack, const std::string& AHSType,
                           const std::string& ARpc, const std::string& AReportID, const std::string& AItem) {
    // Starts the query at each selected site, or reuses an earlier one. Dest is just emptied here;
    // the answers are kept per site in LabData. ADate2 is the end of the range and ADate1 the
    // start, the order in which lstDatesClick passes them.
    Dest.Clear();
    if (!RemoteSites) return;
    const std::string dfn = Patient ? Patient->DFN() : std::string();
    // A date of 0, as RunDateView passes for its undated views, becomes empty text in the key.
    auto dateText = [](double Value) { return Value > 0 ? FormatWQDateTime("mm/dd/yyyy", Value) : std::string(); };
    FOldLabQueries = true;
    for (const auto& own : RemoteSites->SiteList()) {
        TRemoteSite& site = *own;
        if (!site.Selected()) continue;
        site.LabData.Clear();
        // These site IDs are passed over: they get no handle and no call, and their status begins
        // with 1 like that of a finished query.
        if (site.SiteID.rfind("200HD", 0) == 0 || site.SiteID == "200") {
            site.LabRemoteHandle.clear();
            site.LabQueryStatus = "1^Not Included";
            UpdateRemoteStatus(site.SiteID, "NOT INCLUDED");
            TabControl1Change(TabControl1);
            continue;
        }
        // The key holds what decides the answer: patient, item, report, call, type, days, section,
        // both dates and site. A new parameter that changes the result must go in here too, or a
        // stored answer to another question would be reused.
        const std::string key = "Lab" + dfn + ";" + (Patient ? Patient->ICN() : std::string()) + "^L:" + AItem + "^" +
                                AReportID + "^^" + ARpc + "^" + AHSType + "^" + ADaysBack + "^" + ASection + "^" +
                                dateText(ADate1) + "^" + dateText(ADate2) + "^" + site.SiteID;
        site.CurrentLabQuery = key;
        std::string cached;
        if (RemoteReports)
            for (const auto& report : RemoteReports->ReportList())
                if (report->Report == key) cached = report->Handle;
        // The same query has been made before, so its text is fetched by the stored handle at once
        // and no new call goes to the site.
        if (!cached.empty()) {
            GetRemoteData(&site.LabData, cached, AItem);
            site.LabQueryStatus = "1^Done";
            UpdateRemoteStatus(site.SiteID, "Done");
            TabControl1Change(TabControl1);
            continue;
        }
        rtl::TStringList reply;
        const int report = rtl::StrToIntDef(AReportID, 0);
        if (report == 1)
            RemoteLabReports(&reply, dfn, "L:" + AItem, ARpc, site.SiteID, AHSType, ADaysBack, ASection, ADate1, ADate2);
        else if (report == 2)
            RemoteLabCumulative(&reply, dfn, rtl::StrToIntDef(ADaysBack, 0), ARpc, site.SiteID, ADate2, ADate1);
        else if (report == 3)
            RemoteLabInterim(&reply, dfn, site.SiteID, ARpc, ADate1, ADate2);
        else if (report == 4)
            RemoteLabMicro(&reply, dfn, site.SiteID, ARpc, ADate1, ADate2);
        else
            RemoteLab(&reply, dfn, "L:" + AItem, ARpc, site.SiteID, AHSType, ADaysBack, ASection, ADate1, ADate2);
        // The first line of the reply is the handle for collecting the answer later; Timer1 is
        // started for that, with the status at 0 until then. An empty reply or an empty first line
        // counts as a communication error, and the loop goes on with the next site.
        if (reply.Count() > 0 && !reply[0].empty()) {
            site.LabRemoteHandle = reply[0];
            site.LabQueryStatus = "0^initialization...";
            UpdateRemoteStatus(site.SiteID, "Initialization");
            Timer1->SetEnabled(true);
            StatusText("Retrieving reports from " + site.SiteName + "...");
        } else {
            site.LabQueryStatus = "-1^Communication error";
            UpdateRemoteStatus(site.SiteID, "Communication error");
        }
    }
}

}  // namespace zelt
