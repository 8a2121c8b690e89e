// The reports page: the patient's reports by the host's report tree, shown as text or HTML.
#pragma once

#include "reports/fReportPage.h"

namespace ui {
class TButton;
class TCheckBox;
class TLabel;
class TPanel;
}  // namespace ui

namespace zelt {

class TfrmGraphs;
class TQBListBox;

class TfrmReports : public TfrmReportPage {
public:
    explicit TfrmReports(rtl::TComponent* AOwner);
    ~TfrmReports() override;

    TCaptionRichEdit* memText;
    ui::TPopupMenu* PopupMenu1;
    rtl::TStringList uHSComponents;
    rtl::TStringList uHSAll;
    int uListState = 0;   // the ad hoc summary's lookup mode
    TRowObject RowObjects;

    // File > Print and the popups' Print: the report on show through the print dialog, or the
    // message that says why not.
    void RequestPrint() override;
    void ClearPtData() override;

    // ---- graph reports (fReportGraph.cpp)
    // Shows the graph report of that entry number in the embedded graph window.
    void Graph(int reportien);
    // True: the lower-left section becomes the graph's date ranges and buttons; false gives it
    // back to the qualifier list.
    void GraphPanel(bool active);
    void lstDateRangeClick(rtl::TObject* Sender);
    void chkDualViewsClick(rtl::TObject* Sender);
    void btnGraphSelectionsClick(rtl::TObject* Sender);
    void btnChangeViewClick(rtl::TObject* Sender);
    TfrmGraphs* GraphForm = nullptr;
    bool GraphFormActive = false;
    ui::TPanel* pnlViews;
    ui::TPanel* pnlTopViews;
    ui::TLabel* lblDateRange;
    ui::TCheckBox* chkDualViews;
    ui::TButton* btnGraphSelections;
    ui::TButton* btnChangeView;
    TQBListBox* lstDateRange;

protected:
    void PageShown() override;
    void ListTreeLines(rtl::TStrings* Dest) override;
    TRowObject& Rows() override { return RowObjects; }
    void DispatchReport(const TReportTreeObject& Node, const std::string& ReportCode) override;
    void RunWorkloadReport(const std::string& LineID) override;
    // The ad hoc health summary ("h0"): built in its dialog, shown as the local text.
    void RunAdhoc();
    bool ShowOwnSurface() override;
    // File > Print for a graph report on show: the graph window's print; false for any other.
    bool PrintGraphReport();

private:
    void BuildGraphControls();
    // The dispatcher leaving a graph report for another kind.
    void LeaveGraph();
    // The embedded window's patient change: a fresh start on the patient's data.
    void ClearGraphData();
    void FreeGraphForm();
    // The embedded window drawn again for the patient, for the report in ReportIEN.
    void RedrawGraph(int reportien);
    // The tab's "Split Views" set to the window's, without a click back.
    void FollowDualViews();
    bool FFollowingDualViews = false;
    // The patient whose data the embedded window shows.
    std::string FGraphDFN;
};

// The graph window's date-range entry for a graph report's own range (start;stop;...): its
// text, the relative range and both server date-times; empty for a report without a range.
std::string GraphRangeEntry(const std::string& Qualifier);

// The page while it exists; nullptr before the main window creates it and after it goes.
extern TfrmReports* frmReports;

}  // namespace zelt
