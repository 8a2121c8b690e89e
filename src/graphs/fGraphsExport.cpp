// The graph window's export to a workbook, its printing and its copy to the clipboard.
#include <exception>

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "graphs/fGraphData.h"
#include "graphs/fGraphs.h"
#include "graphs/uGraphExport.h"
#include "platform/chart/Chart.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Printers.h"
#include "platform/ui/RichDocument.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt {

namespace {

// Gathers what GraphExportRows needs for each selected row. Type and item are the first two pieces
// of the row's Values, so "63^5^..." gives "63" and "5". The first subitem, or an empty text when
// the row has none, and the caption follow. A row without Data is passed over because Values is
// read through that pointer.
std::vector<TGraphExportItem> SelectedExportItems(const ui::TListView* List) {
    std::vector<TGraphExportItem> items;
    for (int i = 0; i < List->Items()->Count(); ++i) {
        const ui::TListItem* row = List->Items()->Item(i);
        if (!row->Selected() || !row->Data()) continue;
        const std::string& values = static_cast<const TGraphItem*>(row->Data())->Values;
        items.push_back({Piece(values, '^', 1), Piece(values, '^', 2),
                         row->SubItems()->Count() > 0 ? row->SubItems()->Strings(0) : std::string(), row->Caption()});
    }
    return items;
}

// One format for the workbook's footer and the printed header, so both show the time of output
// alike.
std::string PrintedNow() { return FormatWQDateTime("mmm dd, yyyy  hh:nn", WQNow()); }

}  // namespace

// The info panel's caption counts only while the panel is visible; a caption left on a hidden
// panel does not reach the export, the print or the copy.
std::string TfrmGraphs::GraphWarningText() const {
    return GraphWarning(pnlInfo->Visible() ? pnlInfo->Caption() : std::string(), SpecialFunction > 0,
                        MergedLabsSelected());
}

// The whole sheet is put together before the save dialog opens, so the file holds the selections
// and dates as they stood when the command was given. Without settings there is no date window to
// export, and the command does nothing.
void TfrmGraphs::ExportData() {
    if (!FGraphSetting) return;
    const TGraphPatient patient = CurrentGraphPatient();
    const std::string dateRange =
        GraphDateRangeText(cboDateRange->Text(), FGraphSetting->LowTime, FGraphSetting->HighTime);
    const std::string warning = GraphWarningText();

    TWorkbookSheet sheet;
    sheet.Name = GraphTitle;
    sheet.TopMarginPoints = 120;
    sheet.LeftFooter = GraphSheetFooter(GraphTitle, PrintedNow());
    sheet.CenterHeader =
        GraphSheetCenterHeader(GraphSheetHeaderLines(GraphTitle, dateRange, warning, patient), patient, warning);
    sheet.Heading = GraphSheetHeading();
    // Both sections are exported over this one window, so their rows can be compared.
    const double start = FGraphSetting->WQStartDate, stop = FGraphSetting->WQStopDate;
    GraphExportRows(SelectedExportItems(FTop.lvwItems), *GtslData, start, stop, sheet.Rows);
    // the bottom section follows after an empty row when it shows items of its own
    const std::vector<TGraphExportItem> bottom = SelectedExportItems(FBottom.lvwItems);
    // Tested first so that a sheet with top rows alone does not end in a stray empty row.
    if (!bottom.empty()) {
        sheet.Rows.emplace_back();
        GraphExportRows(bottom, *GtslData, start, stop, sheet.Rows);
    }

    ui::TSaveDialog dialog(this);
    dialog.SetTitle("Export Data");
    dialog.SetFilter("Workbooks (*.xlsx)|*.xlsx");
    dialog.SetInitialDir(rtl::DocumentsFolder());
    dialog.SetFileName(GraphExportFileName(rtl::Now()));
    // Cancelling ends here, before anything has been written.
    if (!dialog.Execute()) return;
    std::string fileName = dialog.FileName();
    // The last five characters are compared in lower case: "Labs.XLSX" stays as typed, while
    // "labs" becomes "labs.xlsx" and "labs.xls" becomes "labs.xls.xlsx". The length test comes
    // first because size() - 5 is unsigned and would wrap round for a shorter name.
    if (fileName.size() < 5 || rtl::LowerCase(fileName.substr(fileName.size() - 5)) != ".xlsx") fileName += ".xlsx";
    try {
        WriteGraphWorkbook(fileName, sheet);
    } catch (const EGraphWorkbook& e) {
        // A failed write ends the command, so the opening below is not tried on a file that may be
        // missing or incomplete.
        InfoBox(std::string("The workbook could not be written: ") + e.what(), "Export Data", ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    // When the workbook cannot be opened the user is told where it was saved, since nothing else
    // would show that the export worked.
    if (!rtl::OpenDocument(fileName))
        InfoBox("The workbook was saved as " + fileName, "Export Data", ui::MB_OK | ui::MB_ICONINFORMATION);
}

// Serves PrintGraphs and CopyGraphs, which differ in where the header goes. It changes nothing in
// the window, and it copes with missing settings by leaving the date range empty.
void TfrmGraphs::BuildGraphDocument(ui::TRichDocument& Document, bool ForCopy) const {
    const std::string dateRange = FGraphSetting ? GraphDateRangeText(cboDateRange->Text(), FGraphSetting->LowTime,
                                                                     FGraphSetting->HighTime)
                                                : std::string();
    const std::vector<std::string> header =
        GraphHeader(GraphTitle, dateRange, GraphWarningText(), CurrentGraphPatient(), PrintedNow());
    Document.SetFont("Courier New", 9);
    Document.SetFooter(GraphFooter(GraphTitle));
    Document.SetPageNumbers(true);
    // the copy is the document's text: its header goes into the body
    if (ForCopy)
        for (const std::string& line : header) Document.AddText(line);
    else
        Document.SetHeader(header);
    // Adds a section's visible charts in their order in Charts, then its date line if that is
    // wanted and has series to draw.
    auto charts = [&Document](const TSection& S, bool WithDateline) {
        for (ui::TChart* chart : S.Charts)
            if (chart->Visible()) Document.AddControl(chart);
        if (WithDateline && S.chartDateline->SeriesCount() > 0) Document.AddControl(S.chartDateline);
    };
    // A section whose chkItems is checked goes without its date line. The bottom one also needs
    // dual views; its other charts depend on their own visibility alone.
    charts(FTop, !FTop.chkItems->Checked());
    Document.AddText("   ");
    charts(FBottom, chkDualViews->Checked() && !FBottom.chkItems->Checked());
}

// The document is built before the window's style is touched, so it takes the charts as the user
// sees them.
void TfrmGraphs::PrintGraphs() {
    ui::TRichDocument document;
    BuildGraphDocument(document, false);
    // a window kept on top would hide the print dialog
    const bool onTop = FormStyle() == ui::fsStayOnTop;
    if (onTop) {
        SetFormStyle(ui::fsNormal);
        SendToBack();
    }
    // the floating window kept on top through the form monitor is let down the same way
    const bool marked = Floating() && mnuPopGraphStayOnTop && mnuPopGraphStayOnTop->Checked();
    if (marked) mnuPopGraphStayOnTopClick();
    // Runs on each way out: cancel, print or exception. The menu command is a toggle that also
    // writes the StayOnTop setting, so a second call puts back both the state and the setting. The
    // two flags are captured beforehand because the form no longer shows its former state by then.
    rtl::TScopeExit restore([this, onTop, marked] {
        if (onTop) SetFormStyle(ui::fsStayOnTop);
        if (marked) mnuPopGraphStayOnTopClick();
    });
    ui::TPrintDialog dialog(this);
    if (!dialog.Execute()) return;
    try {
        document.Print(ui::Printer(), GraphTitle);
    } catch (const ui::EPrinter& e) {
        InfoBox(std::string("The graph could not be printed: ") + e.what(), "Print", ui::MB_OK | ui::MB_ICONERROR);
    }
}

void TfrmGraphs::CopyGraphs() {
    ui::TRichDocument document;
    BuildGraphDocument(document, true);
    document.CopyToClipboard();
}

}  // namespace zelt
