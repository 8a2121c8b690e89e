// The labs page: its tree of views, the most recent collections with their navigation, the
// date-range views, the worksheet and the single-test graph.
#pragma once

#include <functional>

#include "accessibility/QZ508AccessibilityManager.h"
#include "accessibility/QZ508StaticText.h"
#include "platform/rtl/DateTime.h"
#include "reports/fReportPage.h"

namespace ui {
class TChart;
class TChartSeries;
class TPrintDialog;
class TCustomRadioGroup;
class TRadioGroup;
}  // namespace ui

namespace zelt {

class TCaptionStringGrid;

// The result grid's screen-reader answers: each column of the selected row with its header, an
// empty cell read as "blank".
class TGrdLab508Manager : public TQZ508ComponentManager {
public:
    TGrdLab508Manager();
    std::string GetValue(ui::TWinControl* Component) override;
    // The selection's top and left added, as the item that changes with it.
    uint64_t GetItem(ui::TWinControl* Component) override;
};

// A server date-time as a calendar date-time, read from its digits (never from the workstation's
// date settings); 0 for a text that holds no date.
rtl::TDateTime WQToDateTime(const std::string& Text);
// Whether a result text is a number the charts can draw ("12", "4.", ".5"; not "1.2.3", ">5").
bool OkFloatValue(const std::string& Text);
// The dates of a relative range line "T-n;T+m" (or "T-n;T-m"): End, Start and the days back,
// taken from Today; the two are swapped when the range is reversed.
void RelativeRange(const std::string& ID, rtl::TDateTime Today, rtl::TDateTime& End, rtl::TDateTime& Start,
                   int& DaysBack);

class TfrmLabs : public TfrmReportPage {
public:
    explicit TfrmLabs(rtl::TComponent* AOwner);
    ~TfrmLabs() override;

    void ClearPtData() override;
    void SetFontSize(int NewFontSize) override;
    // File > Print and the popups' Print: the view on show through the lab print dialog, the
    // graph on this workstation's printer, or the reason nothing prints.
    void RequestPrint() override;
    // Shows the result of the alerted lab order (or the default view) and deletes the alert once
    // its result was shown.
    void ProcessNotifications() override;
    // The graphed test with its specimen and range as the title, printed after the print dialog.
    void PrintLabGraph();
    void popPrintClick(rtl::TObject* Sender);

    TCaptionRichEdit* memLab;
    ui::TPopupMenu* PopupMenu3;
    TLabRowObject LabRowObjects;
    ui::TTreeNode* uPrevReportNode = nullptr;   // the last node whose view was shown

    // The older lab query pass: the view AItem's remote report AReportID (1 reports, 2
    // cumulative, 3 interim, 4 microbiology, others by report) at every selected site.
    void GoRemoteOld(rtl::TStrings& Dest, const std::string& AQualifier, double ADate2, double ADate1,
                     const std::string& ASection, const std::string& ADaysBack, const std::string& AHSType,
                     const std::string& ARpc, const std::string& AReportID, const std::string& AItem);

    // ---- most recent
    void cmdRecentClick(rtl::TObject* Sender);
    void cmdOldClick(rtl::TObject* Sender);
    void cmdNextClick(rtl::TObject* Sender);
    void cmdPrevClick(rtl::TObject* Sender);
    // Loads and shows one collection: Direction 1 the one before ADate, -1 the one after it.
    void GetInterimGrid(int Direction, double ADate);
    void FillGrid(const rtl::TStrings& Data);
    // Scrolling the most recent grid moves the collection's date to the top visible row.
    void grdLabTopLeftChanged();
    void FillComments(const rtl::TStrings& Data);

    // ---- the date views
    // Runs the current view for the selected date line.
    void lstDatesClick(rtl::TObject* Sender);
    // The selected date line's relative range as End, Start and days back.
    void BeginEndDates(rtl::TDateTime& End, rtl::TDateTime& Start, int& DaysBack);
    // The selected date line's range as the lab calls send it (the end at 23:59) and its days back.
    void SelectedRangeWQ(double& EndWQ, double& StartWQ, int& DaysBack);
    void cmdOtherTestsClick(rtl::TObject* Sender);
    // The radio buttons' choice on the lab views (kind 0); false for views it does not run.
    bool LabDatesChange(int rdoIndex);

    // ---- layout
    void CommonComponentVisible(bool A1, bool A2, bool A3, bool A4, bool A5, bool A6, bool A7, bool A8, bool A9,
                                bool A10, bool A11, bool A12);
    void AlignList();
    void SelectFirstHeading();
    void SwapListCaptions();
    // The footer's text, on the label or, with a screen reader, on its twin.
    void SetFooterText(const std::string& Text);
    void lblDateEnter(rtl::TObject* Sender);
    void btnAppearRtEnter(rtl::TObject* Sender);
    void FormResize(rtl::TObject* Sender);
    // The browser for an HTML report, the text otherwise.
    void ChkBrowser();

    // ---- worksheet
    void HGrid(const rtl::TStrings& Data);
    void VGrid(const rtl::TStrings& Data);
    void GraphList(const rtl::TStrings& Data);
    void GridComments(const rtl::TStrings& Data);
    void ragHorVClick(rtl::TObject* Sender);
    void ragCorGClick(rtl::TObject* Sender);
    void lstTestGraphClick(rtl::TObject* Sender);
    void WorksheetChart(const std::string& TestLine, const rtl::TStrings& Data);
    void GetStartStop(double& Start, double& Stop, const rtl::TStrings& Data);
    void chkValuesClick(rtl::TObject* Sender);
    void chk3DClick(rtl::TObject* Sender);
    void chkZoomClick(rtl::TObject* Sender);

    // ---- graph
    void GraphChart(const std::string& TestItem, const rtl::TStrings& Data);
    void chkGraphValuesClick(rtl::TObject* Sender);
    void chkGraph3DClick(rtl::TObject* Sender);
    void chkGraphZoomClick(rtl::TObject* Sender);
    void popChartPopup(rtl::TObject* Sender);
    void popValuesClick(rtl::TObject* Sender);
    void pop3DClick(rtl::TObject* Sender);
    void popZoomClick(rtl::TObject* Sender);
    void popZoomBackClick(rtl::TObject* Sender);
    void popCopyClick(rtl::TObject* Sender);
    void popDetailsClick(rtl::TObject* Sender);
    void chtChartMouseDown(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void chtChartClickSeries(ui::TChartSeries* Series, int ValueIndex, ui::TMouseButton Button);
    void chtChartClickLegend(ui::TMouseButton Button);
    void chtChartUndoZoom(rtl::TObject* Sender);

    // ---- controls
    ui::TPanel* pnlButtons;
    ui::TLabel* lblMostRecent;
    TQZ508StaticText* lblDate;   // its reader text names what the date is
    ui::TLabel* lblDateFloat;   // hidden: the shown collection's date-time
    ui::TLabel* lblSample;
    ui::TButton* cmdOld;
    ui::TButton* cmdPrev;
    ui::TButton* cmdNext;
    ui::TButton* cmdRecent;
    TCaptionStringGrid* grdLab;
    ui::TPanel* pnlWorksheet;
    ui::TRadioGroup* ragHorV;
    ui::TCheckBox* chkAbnormal;
    ui::TRadioGroup* ragCorG;
    ui::TCheckBox* chkValues;
    ui::TCheckBox* chk3D;
    ui::TCheckBox* chkZoom;
    TQBListBox* lstTestGraph;
    ui::TPanel* pnlChart;
    ui::TPanel* pnlGraph;       // the graph view's options
    ui::TCheckBox* chkGraphValues;
    ui::TCheckBox* chkGraph3D;
    ui::TCheckBox* chkGraphZoom;
    ui::TLabel* lblGraphInfo;   // the zoom hint
    ui::TLabel* lblGraph;       // "cannot be graphed"
    ui::TChart* chtChart;
    ui::TChartSeries* serTest;
    ui::TChartSeries* serHigh;
    ui::TChartSeries* serLow;
    ui::TPopupMenu* popChart;
    ui::TMenuItem* popValues;
    ui::TMenuItem* pop3D;
    ui::TMenuItem* popZoom;
    ui::TMenuItem* popZoomBack;
    ui::TMenuItem* popCopy;
    ui::TMenuItem* popDetails;
    ui::TMenuItem* popPrint;
    ui::TPrintDialog* dlgWinPrint;   // the graph's print
    ui::TPanel* pnlFooter;
    ui::TLabel* lblFooter;
    TQZ508StaticText* lblFooterReader;   // the footer's text for a screen reader, shown instead
    ui::TLabel* lblDates;
    TQBListBox* lstDates;
    ui::TPanel* pnlOtherTests;
    ui::TButton* cmdOtherTests;
    TQBListBox* lstTests;       // hidden: the chosen tests
    ui::TLabel* lblSingleTest;  // hidden: IEN^name of the graphed test
    ui::TLabel* lblSpecimen;    // hidden: IEN^name of its specimen
    // The grid's screen-reader manager, registered with the form's accessibility manager (again
    // when that manager has rebuilt its items since).
    TGrdLab508Manager* grdLab508Manager();

    // ---- state
    rtl::TStringList tmpGrid;
    rtl::TStringList uMostRecent;
    rtl::TStringList uWorksheet;   // the last worksheet reply, redrawn by the options
    int uFormat = 1;               // the next most-recent request's format code
    bool MouseClick = false;
    bool uGraphTestClicked = false;
    bool uGridClicked = false;
    bool ulstDatesChanging = false;
    bool uGraphingActivated = false;
    // The main window's graphing, put in place by the main window: whether the site graphs, and
    // the command that opens the graph window on a context item ("63^" + test + ...).
    static std::function<bool()> GraphingConfigured;
    static std::function<void(const std::string& Context)> OpenGraphing;
    // A result row of the most recent view opens the graph window on its test.
    void grdLabClick();
    std::string FLabView;  // the lab view shown
    double uClickedDate = 0;       // the clicked point's date-time
    int uPointClicked = 0;         // the clicked point's number + 1; 0 for the legend or none

protected:
    void ListTreeLines(rtl::TStrings* Dest) override;
    // Shown, the tab takes File > Print.
    void PageShown() override;
    TRowObject& Rows() override { return LabRowObjects; }
    void DispatchReport(const TReportTreeObject& Node, const std::string& ReportCode) override;
    // Empties the main window's second status-bar panel as a lab report is chosen.
    void ReportChosen() override;

private:
    void BuildLabControls();
    void BuildChartMenu();
    void RunLabView(const TReportTreeObject& Node);
    void RunDateView(const TReportTreeObject& Node);
    void SelectDefaultDate();
    // Shows the grid part at Height, below the heading and the site tabs.
    void PlaceGridPart(int Height);
    void AfterNavigation(ui::TButton* Pressed, bool Forward);
    void RunWorksheet(double End, double Start);
    void RunGraph(double End, double Start);
    void ShowNotGraphed(const std::string& PanelText);
    // Which options the chart follows: the worksheet's when it shows, else the graph's.
    ui::TCheckBox* ValuesBox() const;
    ui::TCheckBox* Box3D() const;
    ui::TCheckBox* ZoomBox() const;
    bool FRunning = false;   // a dispatch of this tab is on
};

// The page while it exists; nullptr before the main window creates it and after it goes.
extern TfrmLabs* frmLabs;

}  // namespace zelt
