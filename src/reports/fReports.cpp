// The reports page: its tree, and the kinds of report it runs.
#include "reports/fReports.h"

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/WebBrowser.h"
#include "platform/ui/ListView.h"
#include "controls/QBCtrlsCaption.h"
#include "platform/ui/Dialogs.h"
#include "reports/rReports.h"
#include "platform/ui/PageControl.h"
#include "reports/fReportsAdhoc.h"
#include "reports/fReportsPrint.h"
#include "reports/rWZJ.h"
#include "session/uCore.h"

namespace zelt {

// Runs the report picked in the tree by routing it to the way its type and code call for.
// DispatchReport leaves any graph, then handles graph and "M" types at once; for the rest it turns
// the code into uQualifierType and opens a list, a range, the imaging view or a text report.
// RunAdhoc and RunWorkloadReport both put their result into uLocalReportData, the first after a
// dialog and the second after filling a request object. The global frmReports points at the page
// from the end of its constructor until its destructor.
TfrmReports* frmReports = nullptr;

namespace {
// The instance's constructor makes the call during static initialization, so nothing has to call
// it explicitly.
struct TRegisterReports {
    TRegisterReports() { SpecifyFormIsNotADialog("TfrmReports"); }
} RegisterReports;
}  // namespace

TfrmReports::TfrmReports(rtl::TComponent* AOwner) : TfrmReportPage(AOwner, false) {
    SetName("frmReports");
    SetCaption("Reports Page");
    SetPageID(CT_REPORTS);
    // memText and PopupMenu1 are second names for controls the base page already holds, not new
    // ones.
    memText = FReportText;
    PopupMenu1 = FTextMenu;
    BuildGraphControls();
    BuildProcedures();
    HookTextAndSplitters();
    frmReports = this;
}

TfrmReports::~TfrmReports() {
    FreeGraphForm();
    // The check keeps a page that is going away from clearing the pointer of a newer page that has
    // replaced it.
    if (frmReports == this) frmReports = nullptr;
}

void TfrmReports::ClearPtData() {
    TfrmReportPage::ClearPtData();
    ClearOwnViews();
    ClearGraphData();
}

void TfrmReports::PageShown() {
    if (IChartFrame* frame = ChartFrame()) frame->EnablePrintFor(PageID());
    uListState = GetAdhocLookup();
}

void TfrmReports::RequestPrint() {
    if (uReportType != "M" && PrintGraphReport()) return;
    // The argument is true only for a report with an ID whose type is not "M".
    if (!ReadyToPrint(!(uReportType == "M" || uRptID.empty()))) return;
    PrintReports(uRptID, Piece(uRemoteType, '^', 4));
}

void TfrmReports::ListTreeLines(rtl::TStrings* Dest) { ListReports(Dest); }

void TfrmReports::DispatchReport(const TReportTreeObject& Node, const std::string& ReportCode) {
    LeaveGraph();
    if (uReportType == "G") {
        Graph(rtl::StrToIntDef(Node.IFN, 0));
        return;
    }
    if (uReportType == "M") {
        HideQualifierPanel();
        pnlDateButtons->SetVisible(false);
        SizeRightTopToTitle();
        return;
    }
    // A code that is not a number becomes 0, so "h0" codes and plain text reports both arrive at
    // case 0 and are told apart there by the prefix.
    uQualifierType = rtl::StrToIntDef(ReportCode, 0);
    rtl::TStringList lines;
    switch (uQualifierType) {
        case 0:
            if (ReportCode.rfind("h0", 0) == 0) {
                RunAdhoc();
                return;
            }
            RunTextReport(Node, Node.ID, ReportCode, true);
            return;
        case 1:   // a folder of health-summary types
            HideQualifierPanel();
            return;
        case 2:
            SelectReportRange(Node);
            return;
        case 4:
            HideQualifierPanel();
            lblQualifier->SetCaption("Nutritional Assessments");
            ListNutrAssessments(&lines);
            ShowListRows(lines, "\r\nNo nutritional assessments found...", "\r\nSelect an assessment date...");
            return;
        case 19:
            HideQualifierPanel();
            ListProcedures(&lines);
            ShowListRows(lines, "\r\nNo procedures found...", "\r\nSelect a procedure...");
            return;
        case 28:
            HideQualifierPanel();
            ListSurgeryReports(&lines);
            ShowListRows(lines, "\r\nNo surgery cases found...", "\r\nSelect a surgery case...");
            return;
        case 5: case 6:
            RunRangeKind(Node);
            return;
        case 3:
            RunImaging();
            return;
        default:
            // A kind without its own case is reset to 0 and run as plain text, so later code does
            // not see the unknown number.
            uQualifierType = 0;
            RunTextReport(Node, Node.ID, "", false);
            lstQualifier->SetCaption(lblQualifier->Caption());
            return;
    }
}

void TfrmReports::RunAdhoc() {
    HideQualifierPanel();
    if (TabControl1->TabIndex() > 0) {
        InfoBox("Adhoc report is not available for remote sites", "Information", 0);
        // The ad hoc report goes on after the message, but on the first tab, whose text is the
        // local one.
        TabControl1->SetTabIndex(0);
    }
    if (RemoteSites)
        for (const auto& site : RemoteSites->SiteList()) {
            site->ReportClear();
            site->LabClear();
        }
    uHSComponents.Clear();
    // uListState is passed by reference and comes back with the lookup mode the user left the
    // dialog in, even after a cancel.
    if (ExecuteAdhoc1(uListState, &uHSComponents, &uLocalReportData)) {
        if (TabControl1->TabIndex() < 1) ShowLocalText("<No Report Available>");
        if (WebBrowser->Visible()) BuildHtmlDocument();
    } else {
        uLocalReportData.Clear();
        uReportInstruction = "<No Report Available>";
    }
    // Runs on both outcomes, after the local data and instruction are settled, so the tab is
    // refreshed from the new state.
    TabControl1Change(TabControl1);
}

void TfrmReports::RunWorkloadReport(const std::string& LineID) {
    if (!uWZJReport) uWZJReport = std::make_unique<TWZJReport>();
    TWZJReport& request = *uWZJReport;
    // The request object is kept between runs, so the handle is emptied first; otherwise an ID
    // matching neither name would reuse the last report's handle.
    request.FReportHandle.clear();
    if (uRptID.find("QB_WZJ1") != std::string::npos) request.FReportHandle = "WZPCER";
    else if (uRptID.find("QB_WZJ2") != std::string::npos) request.FReportHandle = "WZPAT";
    request.FReportType = "D";
    if (request.FReportHandle == "WZPAT") {
        const int answer = InfoBox("Would you like the procedure reason be included in the report?", "Confirmation",
                                   ui::MB_YESNO | ui::MB_ICONQUESTION);
        request.FNeedReason = answer == ui::IDYES ? "Y" : "N";
    }
    FormatWZJDate(LineID, request);
    LoadWZJReportText(&uLocalReportData, request);
}

}  // namespace zelt
