// The graph window: one patient's data over time in two sections, each with its item list, its
// views, its charts and a date line, under one date range.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/fBase508Form.h"
#include "graphs/uGraphs.h"
#include "platform/chart/Chart.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Graphics.h"

namespace ui {
class TButton;
class TChart;
class TChartSeries;
class TCheckBox;
class TListItem;
class TListView;
class TMemo;
class TMenuItem;
class TPopupMenu;
class THintWindow;
class TRichDocument;
class TTimer;
class TPageControl;
class TPanel;
class TScrollBox;
class TSplitter;
class TTabSheet;
class TTimer;
}  // namespace ui

namespace zelt {

class TQBComboBox;
class TQBListBox;

// The key of one item-list row: type, item and pieces 5 to 9 of its cache line.
class TGraphItem : public rtl::TObject {
public:
    std::string Values;
};

// ---- rules of the window, free of its controls

// A host number read with "." whatever the workstation's format, every "," left out first;
// false for a text result.
bool GraphNumber(const std::string& Text, double& Value);
// The WQ date text as a date-time, built from its digits; an hour and minute of 2360 or more read
// as 23:59. False when the text holds no date.
bool GraphWQToDateTime(const std::string& Text, rtl::TDateTime& Value);
// A missing month and day completed to "0101", a missing day to "01".
std::string WQCorrectedDate(const std::string& fmtime);
// Start and stop of a date-range entry (number in piece 1, own dates in pieces 6 and 7) chosen at
// Position; Start is left as it is where the range keeps it.
void DateStepsFor(const std::string& Entry, int Position, double Today, double& Start, double& Stop);
// The drawing kind of a type: 1 line, 2 bar, 3 visit, 4 point, 8 Gantt.
int GraphTypeNumOf(const std::string& aType, const rtl::TStrings& AllTypes);
// Whether a cache item gets a row of the item list (lab tests by their specimen part).
bool ItemListed(const std::string& aType, const std::string& aItem, bool MergeLabs);
// The view's name when the row (key type^item, drug class DrugClass) is in the definition.
std::string ProfileNameOf(const std::string& aProfile, const std::string& aName, const std::string& aType,
                          const std::string& aItem, const std::string& DrugClassName,
                          const std::function<std::string(const std::string&)>& ClassName);
// A limit "$S(cond:value,...)" for a patient of that sex and age; empty when none holds.
std::string SelectRef(const std::string& aRef, char Sex, int Age);
ui::TColor NextColor(int aCnt);
// The pointer of the n-th line series (from 1): a new shape for each sixteen.
ui::TSeriesPointerStyle NextPointerStyle(int aSerCnt);
// The shape of the n-th bar series (from 1), likewise.
ui::TBarStyle NextBarStyle(int aSerCnt);
// A Gantt span's height in pixels by its type.
int GanttHeight(const std::string& aType);
// Left margins, in percent of the chart's width, of charts without a value axis.
int PadLeftEvent(int aWidth);
int PadLeftNonNumeric(int aWidth);
// The bottom labels' format for a range of Days over Width pixels; empty: no labels.
std::string SizeDatesFormat(int64_t Days, int Width);
// Blood pressure "120/80/93": systolic, diastolic and mean, each when it is a number.
struct TBPValue {
    bool HasSystolic = false, HasDiastolic = false, HasMean = false;
    double Systolic = 0, Diastolic = 0, Mean = 0;
};
TBPValue BPParts(const std::string& Value);
// Standard deviations from the middle of the range; inverse values.
double StdDevValue(double Value, double Low, double High);
double InverseValue(double Value);
// Offsets of non-numeric results stacked at each time: ">" results down from the top edge,
// the others up from the bottom one; the headroom each edge needs.
struct TNonNumStack {
    std::vector<int> Offsets;
    int BottomMax = 0, TopMax = 0;
};
// The name and the result line of a lab value text.
void LabNameResults(const std::string& astring, std::string& labname, std::string& labresult);
// Drops the lines whose first piece is "~~~".
void NotifyApps(rtl::TStrings& aList);

TNonNumStack StackNonNum(const std::vector<std::pair<std::string, std::string>>& TimesAndTexts);
// The value axis of a chart with text results: Low and High are its values' extent when it has
// numbers; each edge gets room for its deepest stack (at least one step).
struct TNonNumAxis {
    double Minimum = 0, Maximum = 1, Pad = 0;
    // Where a result of that edge and offset stands.
    double Level(bool Top, int Offset) const { return (Top ? Maximum : Minimum) + Pad * Offset; }
};
TNonNumAxis NonNumAxis(bool Numeric, double Low, double High, const TNonNumStack& Stack);
// The level of a span on an event chart: n-th series, on the date line (or a reading line) or not.
double GanttLevel(int aSerCnt, bool OnDateline);
// A visit span's height in pixels by its type and series number.
int VisitGanttHeight(const std::string& aType, int aSerCnt);
// A lab test's data lines (range and units filled) split into one item per specimen, range and
// units, numbered test.1, test.2 ... from the last key down, and the merged test.0 ("*") after them.
struct TLabSplit {
    bool Single = true;              // one combination: the lines stay as they came
    std::vector<std::string> Data;   // the test.0 copies, then the lines under their test.c
    std::vector<std::string> Items;  // the item line of each combination, then the merged one
};
TLabSplit SplitLabTest(const std::vector<std::string>& Lines, const std::string& ItemLine);
// A lab test's limits and units from the test specifications, "$S(" limits resolved for the patient.
void RefUnits(const std::string& aItem, const std::string& aSpec, std::string& Units, std::string& High,
              std::string& Low);
// A lab data line, and a non-numeric line (its pieces eight further on), given the test's range and
// units where it has none.
void SetRef(std::string& aLine);
void SetRefNonNum(std::string& aLine);

// ---- the window

class TfrmGraphs : public TfrmBase508Form {
public:
    explicit TfrmGraphs(rtl::TComponent* AOwner);
    ~TfrmGraphs() override;

    struct TSection {
        std::string Name;  // "top" or "bottom"
        ui::TPanel* pnl = nullptr;
        ui::TPanel* pnlItems = nullptr;
        ui::TPageControl* pc = nullptr;
        ui::TTabSheet *tsItems = nullptr, *tsViews = nullptr, *tsCustom = nullptr;
        ui::TListView* lvwItems = nullptr;
        TQBListBox* lstViews = nullptr;
        ui::TMemo* memViews = nullptr;
        ui::TCheckBox* chkItems = nullptr;
        ui::TPanel* pnlScrollBase = nullptr;
        ui::TScrollBox* scrl = nullptr;
        // the keyboard's way to scroll the charts: shown when they do not all fit
        ui::TMemo* mem = nullptr;
        ui::TPanel* pnlDateline = nullptr;
        ui::TChart* chartDateline = nullptr;
        std::vector<ui::TChart*> Charts;  // in the scroll box, top to bottom
        rtl::TStringList* SelCopy = nullptr;
        rtl::TStringList* SelPrev = nullptr;
        std::vector<int> PrevPositions;
        double HighTime = 0, LowTime = 9999999;
        bool SortAscending = true, SortedPlain = false, Clicking = false;
        int SortCol = 0, ViewsTag = 9999999, ViewPosition = 0;
        std::string ViewHint;
        int SeriesCount = 0;
    };

    ui::TPanel *pnlHeader, *pnlInfo, *pnlFooter, *pnlMain;
    ui::TLabel* lblDateRange;
    TQBComboBox* cboDateRange;
    ui::TCheckBox* chkDualViews;
    ui::TButton *btnGraphSelections, *btnChangeSettings, *btnClose;
    ui::TSplitter* splGraphs;
    TSection FTop, FBottom;

    // The mark of a floating window; the embedded one is set up by its owner.
    bool Floating() const { return FFloating; }
    void SetFloating(bool Value) { FFloating = Value; }
    // The window's owner hears of its closing and of its end.
    std::function<void()> OnClosed, OnDestroyed;
    // The item to preselect, type "^" item (the footer's hint).
    std::string ContextItem;
    int SpecialFunction = 0;  // 0 none, 1 standard deviations, 2 inverse values
    int ReportIEN = 0;
    // Set when the window could not be set up: its creator discards it.
    bool SetupFailed() const { return FSetupFailed; }
    TGraphSetting* Setting() const { return FGraphSetting.get(); }
    const rtl::TStringList& Sources() const { return FSources; }

    void Initialize();
    void InitialRetain() {}
    void DisplayData(const std::string& aSection);
    void DateDefaults();
    void cboDateRangeChange();
    void ItemsClick(TSection& S, bool FromList);
    // FromList: the user's own click in the list, which is no view (the views selection goes).
    void lvwItemsClick(TSection& S, bool FromList = true);
    void ColumnClick(TSection& S, int Column);
    void chkItemsClick(TSection& S);
    void chkDualViewsClick();
    void SetDualViews(bool Value);
    void ViewsChange(TSection& S);
    void btnChangeSettingsClick();
    void btnGraphSelectionsClick();
    // The views the last view dialog or the date ranges' hints chose, selected in their sections.
    void ViewSelections();
    // Runs after the sections were split or joined (the embedding tab mirrors "Split Views").
    std::function<void()> OnDualViewsChanged;
    void ZoomAll(double Small, double Big, bool FromMouse);
    void ZoomBack();
    void InfoMessage(const std::string& aCaption, ui::TColor aColor, bool Value);
    // The date-line charts' texts stay at 8 points whatever the window's size.
    void SetFontSize(int FontSize);
    // The hidden "Custom" tabs, shown and hidden again by the popup's hidden item.
    void mnuCustomClick();
    bool CustomChecked() const { return FCustomChecked; }
    void memKeyDown(TSection& S, ui::Word& Key);
    std::string ExpandTax(const std::string& profile);
    // A type's line (in the site's types, then with PatientTypesToo in the patient's), the name
    // of an item, whether a type has an abbreviation.
    std::string TypeString(const std::string& filenum, bool PatientTypesToo = false) const;
    std::string ItemName(const std::string& filenum, const std::string& itemnum) const;
    bool HSAbbrev(const std::string& aType) const;
    // A lab test split by specimen and range where its data differ (aItemType "63^test").
    void LabData(const std::string& aItemType, const std::string& aItemName, const std::string& aSection,
                 bool getdata);
    void CheckExpandedLabs(TSection& S);
    // The data lines of a type within a time window, as the value lists show them.
    void TempData(rtl::TStrings& aList, const std::string& aType, double aFrom, double aTo);
    bool CheckContext();
    void GetSize();
    void SetSize();
    std::string ZoomInfo() const { return FZoomInfo; }
    const std::vector<std::string>& ZoomHistory() const;
    // The selected rows' keys.
    std::vector<std::string> SelectedKeys(const TSection& S) const;
    TSection& Other(TSection& S) { return &S == &FTop ? FBottom : FTop; }

    // ---- the popup menu and its commands (fGraphsPopup.cpp)
    ui::TPopupMenu* mnuPopGraphStuff = nullptr;
    ui::TMenuItem *mnuPopGraphDetails, *mnuPopGraphValueMarks, *mnuPopGraphViewDefinition, *mnuPopGraphDefineViews,
        *mnuPopGraphChangeViews, *mnuPopGraphReset, *mnuPopGraphZoomBack, *mnuPopGraphSplit, *mnuPopGraphSwap,
        *mnuPopGraphIsolate, *mnuPopGraphRemove, *mnuPopGraphStayOnTop, *mnuPopGraphDualViews, *mnuPopGraphSeparate1,
        *mnuPopGraph3D, *mnuPopGraphLegend, *mnuPopGraphValues, *mnuPopGraphFixed, *mnuPopGraphVertical,
        *mnuPopGraphHorizontal, *mnuPopGraphLines, *mnuPopGraphDates, *mnuPopGraphSort, *mnuPopGraphClear,
        *mnuPopGraphGradient, *mnuPopGraphHints, *mnuPopGraphMergeLabs, *mnuPopGraphCopy, *mnuPopGraphExport,
        *mnuPopGraphPrint, *mnutest, *mnuFunctions1, *mnuCustom, *mnuMHasNumeric1, *mnuGraphData, *mnuPopGraphToday,
        *mnuTestCount;
    void mnuPopGraphStuffPopup();
    void mnuPopGraphIsolateClick();
    void mnuPopGraphRemoveClick();
    void mnuPopGraphSwapClick();
    void GraphSwap(int bottomview, int topview);
    void GraphSwitch(int bottomview, int topview);
    void mnuPopGraphSplitClick();
    void mnuPopGraphSortClick();
    void mnuPopGraphToggle(bool TGraphSetting::*Flag);
    void mnuPopGraphClearClick();
    void mnuPopGraphGradientClick();
    void mnuPopGraphZoomClick(bool Horizontal);
    void mnuPopGraphMergeLabsClick();
    void mnuPopGraphResetClick();
    void mnuPopGraphZoomBackClick();
    void mnuPopGraphViewDefinitionClick();
    void mnuPopGraphStayOnTopClick();
    void mnuPopGraphDualViewsClick();
    void mnuPopGraphSeparate1Click();
    void mnuPopGraphTodayClick();
    void mnuPopGraphValueMarksClick();
    // The selected items' data as a workbook the user names, then opened with the desktop's program.
    void ExportData();
    // The graph document through the print dialog.
    void PrintGraphs();
    // The graph document on the clipboard.
    void CopyGraphs();
    // The warning that printouts and exports carry.
    std::string GraphWarningText() const;
    // The charts in the order they are shown, under the graph header.
    void BuildGraphDocument(ui::TRichDocument& Document, bool ForCopy) const;
    // The row named aItemName (or, failing that, the name before its last " ("): its position
    // (-1 none) and its key's type and item.
    void ItemCheck(ui::TListView* aListView, const std::string& aItemName, std::string& aTypeItem, int& aNum);
    void PositionSelections(ui::TListView* aListView);
    void StayOnTop();
    // Opens the popup from the keyboard, as a press in the section would.
    void PopupFromKeys(TSection& S, ui::TChart* aChart = nullptr);
    // Shift+F10 and Delete on a chart.
    void ChartKeyDown(ui::TChart* aChart, ui::Word& Key, ui::TShiftState Shift);
    double WQTodayValue() const { return FWQToday; }
    // The form monitor's stay-on-top mark, filled by the main window; without it the form's
    // own style is set.
    static std::function<void(ui::TCustomForm* Form, bool IsStayOnTop)> MarkStayOnTop;

    // ---- values, hints and details (fGraphsValues.cpp)
    enum TClickKind { ckNone = 0, ckPoint = 1, ckLegend = -1 };
    struct TClickContext {
        TSection* Section = nullptr;
        TClickKind Kind = ckNone;
        std::string DetailsCaption;  // empty: no item clicked
        int ValueNumber = 0;         // the clicked value's position + 1
        std::string ItemName;
    };
    TClickContext FClick;
    ui::TChart* FGraphClick = nullptr;
    ui::TChartSeries* FGraphSeries = nullptr;
    int FGraphValueIndex = -1;
    double FDate1 = 0, FDate2 = 0;  // the clicked value's dates
    ui::TTimer* timHintPause = nullptr;
    void chartBaseMouseDown(ui::TChart* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void chartBaseMouseUp(ui::TChart* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void chartBaseMouseMove(ui::TChart* Sender, ui::TShiftState Shift, int X, int Y);
    void chartBaseClickSeries(ui::TChart* Sender, ui::TChartSeries* Series, int ValueIndex, ui::TMouseButton Button,
                              ui::TShiftState Shift, int X, int Y);
    void chartBaseClickLegend(ui::TChart* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void timHintPauseTimer();
    void mnuPopGraphDetailsClick(rtl::TObject* Sender);
    // The value text of a plotted value, empty when the series is not one of the window's.
    void ValueText(ui::TChart* Sender, ui::TChartSeries* aSeries, std::string& Result, int ValueIndex);
    std::string NonNumText(ui::TChart* Sender, ui::TChartSeries* aSeries, int ValueIndex);
    void ValueDates(ui::TChartSeries* aSeries, int ValueIndex, std::string& LongDate, std::string& ShortDate);
    std::string ResultValue(ui::TChartSeries* aSeries, int ValueIndex, const std::string& aType);
    std::string OtherInfo(ui::TChartSeries* aSeries, int ValueIndex);
    std::string CheckMedNum(const std::string& aType, ui::TChartSeries* aSeries, int ValueIndex) const;
    void FormatHint(std::string& astring);
    void InactivateHint();
    void AllTypeDate(const std::string& aType, const std::string& aTypeName, double aDate2, double aDate,
                     const std::string& secondline, const std::string& firstline);
    void ItemDateRange(ui::TChart* Sender);
    void AllDetails(const std::vector<std::string>& aTempList, double aDate2, double aDate1);
    void OneDayTypeDetails(const std::string& aTypeItem);
    void GetData(const std::string& aString);
    void ViewDefinition(const std::string& profile, ui::TMemo* amemo);
    // The data line each plotted value was drawn from (empty when it has none).
    const std::string& PointLine(const ui::TChartSeries* aSeries, int ValueIndex) const;
    void SetPointLine(const ui::TChartSeries* aSeries, int ValueIndex, const std::string& Line);
    // The hint window shared by the graph windows; released when the user leaves the program.
    static ui::THintWindow* HintWindow();
    static void ReleaseHint();
    // The points of the last hint shown: 9999999 when none.
    int FOnSeries = 9999999, FOnValue = 9999999;

protected:
    void DoShow() override;
    void DoClose(ui::TCloseAction& Action) override;

private:
    void LayoutFooter();
    void BuildSection(TSection& S, ui::TWinControl* Parent, const std::string& Name);
    void FormCreate();
    void FillViews();
    void AddViews(const std::string& Header, const std::string& Kind, const rtl::TStrings& Lines);
    void LoadDateRange();
    void InitialData();
    void Switch();
    void FastLab(rtl::TStringList& aList);
    void LoadListView(const rtl::TStrings& aList);
    ui::TListItem* AddRow(ui::TListView* aListView, const std::string& Line, int Index = -1);
    void SaveTestData(const std::string& typeitem);
    void LabCheck(TSection& S, const std::string& aTest, int& Position);
    void LabAdd(TSection& S, int Position, bool Select);
    void CopyRows();
    void FilterListView(double newestdate, double oldestdate);
    void DateRangeItems(const std::string& filenum, double newestdate, double oldestdate);
    void SortListView();
    void SortRows(TSection& S);
    void SelCopy(TSection& S);
    void SelReset(TSection& S);
    void CheckToAddData(TSection& S, const std::string& TypeToCheck);
    void CheckProfile(std::string& aProfile, bool& Updated);
    void LoadDisplayCheck(const std::string& typeofitem, bool& updated);
    void AssignProfile(const std::string& aProfile, TSection& S);
    void AutoSelect(TSection& S);
    void DisplayDataInfo(TSection& S);
    bool MergedLabsSelected() const;
    bool TypeIsDisplayed(const std::string& itemtype) const;
    std::string FileNameX(const std::string& filenum) const;
    std::string DCName(const std::string& aDCien);
    void FreeCharts(TSection& S);
    void BaseResize(TSection& S);

    // chart building
    void MakeSeparate(TSection& S);
    void MakeTogether(TSection& S);
    ui::TChart* MakeChart(TSection& S, ui::TWinControl* Parent);
    std::string TitleInfo(const std::string& filetype, const std::string& typeitem, const std::string& caption);
    void ItemData(const std::string& filetype, const std::string& typeitem, std::vector<std::string>& Lines);
    void IndexData();
    void MakeLineSeries(ui::TChart* aChart, const std::string& aTitle, TSection& S, bool RefLines);
    void MakeEventSeries(ui::TChart* aChart, const std::string& aTitle, int GraphType, TSection& S);
    void MakeOtherSeries(ui::TChart* aChart, TSection& S);
    // The level of a point item's text results: its place among those met, from 1.
    int TempCheck(const std::string& aTypeItem);
    void MakeNonNumerics(ui::TChart* aChart, TSection& S);
    void MakeComments(ui::TChart* aChart);
    void SeriesForLabels(ui::TChart* aChart, double Small, double Big);
    void HighLow(TSection& S, rtl::TDateTime At);
    void AdjustTimeframe(TSection& S);
    void SizeDates(ui::TChart* aChart, double Small, double Big);
    void ChartOnZoom(ui::TChart* Sender);
    void ChartOnUndoZoom(ui::TChart* Sender);
    void ChangeStyle();
    void ChartStyle(ui::TChart* aChart);

    std::unique_ptr<TGraphSetting> FGraphSetting;
    rtl::TStringList FSources, FSourcesDefault;
    bool FFloating = false;
    bool FSetupFailed = false;
    bool FCreate = true;
    bool FFastItems = false, FFastData = false, FFastLabs = false, FFastTrack = false, FFastFailed = false;
    bool FFirstClick = true;
    bool FWarning = false;
    bool FMouseDown = false;
    bool FInZoom = false;
    std::string FPrevEvent;
    std::string WQTimestamp;
    double FWQToday = 0;
    std::string FZoomInfo;
    bool FQuietDualViews = false;
    // GtslData's lines by type^item (capitals), while GtslData holds FDataIndexed lines
    std::unordered_map<std::string, std::vector<int>> FDataByKey;
    int FDataIndexed = -1;
    // Above 0 while both sections are redrawn: their charts are shown once, when both are done.
    int FHoldCharts = 0;
    bool FCustomChecked = false;
    void BuildKeyProxy(TSection& S);
    // The section's charts (and its date line) with their plots' left edges at one place, once
    // they are laid out: asked for after each drawing, done when the window is idle again.
    void LineUp(TSection& S);
    void LineUpNow();
    ui::TTimer* FLineUpTimer = nullptr;
    std::set<TSection*> FArrowKeys;

    void BuildPopup();
    // The clicked and pointed-at charts of the section are let go before they are freed.
    void ForgetCharts(TSection& S);
    TSection& SectionOf(const ui::TControl* aControl);
    void SyncMenuChecks();
    void BindChart(ui::TChart* aChart);
    void SeriesClicks(ui::TChart* Sender, ui::TChartSeries* Series, int ValueIndex, ui::TMouseButton Button);
    void LabelClicks(ui::TChart* Sender, ui::TChartSeries* Series, int ValueIndex, ui::TMouseButton Button);
    void RightClickCaptions(ui::TChartSeries* Series, int ValueIndex);
    void ShowReport(const rtl::TStrings& Lines, const std::string& Title);
    bool FOnMark = false, FPointClick = false;
    int FX = 0, FY = 0;
    ui::TChart* FActiveGraph = nullptr;
    double FYMinValue = 0, FYMaxValue = 0;
    std::unordered_map<const ui::TChartSeries*, std::vector<std::string>> FPointLines;
};

}  // namespace zelt
