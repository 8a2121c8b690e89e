// The reports page: the patient's reports by the host's report tree, shown as text or HTML.
#pragma once

#include <map>
#include <memory>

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
class TQBTreeView;

class TCopyEditMonitor;

// Where an alert's follow-up leads on the Reports tab: the first report of a qualifier kind
// (QualType above 0) or the report of an ID (ReportID), else the tree's first node; and the row
// whose sub-item SubItem reads ID (no row when ID is empty).
struct TReportAlertTarget {
    int QualType = 0;
    std::string ReportID;
    std::string ID;
    int SubItem = 0;
};
TReportAlertTarget ReportAlertTarget(int FollowUp, const std::string& AlertData);

// The alert data of an informational anatomic pathology alert that cannot be processed here.
inline constexpr const char* InformationalPathologyAlert = "^1^^^0^0^0";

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
    // ---- imaging exams and their radiology procedures
    ui::TPanel* pnlProcedures;
    ui::TLabel* lblProcedures;
    TQBTreeView* tvProcedures;
    ui::TLabel* lblProcTypeMsg;   // what kind of procedure is selected
    // The list side is selecting a procedure (or the tree is being emptied): the tree leaves
    // the list alone.
    bool UpdatingLvReports = false;
    // The tree side is selecting an exam row: the list leaves the tree alone.
    bool UpdatingTvProcedures = false;
    // Adds one imaging exam line to the procedures tree: consecutive exams of one parent
    // procedure under one group node, others at the top level. Both nodes start empty.
    void LoadProceduresTreeView(const std::string& x, ui::TTreeNode*& CurrentParentNode, ui::TTreeNode*& CurrentNode);
    // The record of a procedures tree node; nullptr for none.
    TProcedureTreeObject* ProcedureRecord(const ui::TTreeNode* Node) const;
    void tvProceduresChange(rtl::TObject* Sender, ui::TTreeNode* Node);
    void tvProceduresClick(rtl::TObject* Sender);
    void tvProceduresKeyDown(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);
    void tvProceduresExpanding(rtl::TObject* Sender, ui::TTreeNode* Node, bool& AllowExpansion);
    void tvProceduresCollapsing(rtl::TObject* Sender, ui::TTreeNode* Node, bool& AllowCollapse);

    // Opens the report and row of the alert being processed and deletes the alert once its row
    // was shown.
    void ProcessNotifications() override;
    // The first node of the tree, in index order, of qualifier kind QualType, or whose ID up to
    // its ":" is ReportID; AnIndex is its index in that order.
    bool FindReport(int QualType, int& AnIndex) const;
    bool FindReport(const std::string& ReportID, int& AnIndex) const;

    TCopyEditMonitor* ReadOnlyMonitor = nullptr;
    ui::TSplitter* sptHorzRight = nullptr;   // below the table part
    void PopupMenu1Popup(rtl::TObject* Sender);
    void CopyToMonitor(rtl::TObject* Sender, bool& AllowMonitor);
    void sptHorzRightCanResize(rtl::TObject* Sender, int& NewSize, bool& Accept);
    void sptHorzMoved(rtl::TObject* Sender);

protected:
    void PageShown() override;
    void ReportChosen() override;
    void ImagingRowSelected(ui::TListItem* Item) override;
    void ClearOwnViews() override;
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
    void BuildProcedures();
    // Imaging exams: the exam rows, the procedures tree beside them and the instruction.
    void RunImaging();
    // A set sharing one report: its first exam's report.
    void ShowSharedReport(ui::TTreeNode* Group);
    // The exam's report text into the report box, after what is there when Append.
    void ShowImagingText(const rtl::TStrings& Lines, bool HasImages, bool Append);
    std::map<const ui::TTreeNode*, std::unique_ptr<TProcedureTreeObject>> FProcedures;
    // The text's popup and copy monitor and the two splitters' limits.
    void HookTextAndSplitters();
    bool FInAlert = false;
};

// The graph window's date-range entry for a graph report's own range (start;stop;...): its
// text, the relative range and both server date-times; empty for a report without a range.
std::string GraphRangeEntry(const std::string& Qualifier);

// The page while it exists; nullptr before the main window creates it and after it goes.
extern TfrmReports* frmReports;

}  // namespace zelt
