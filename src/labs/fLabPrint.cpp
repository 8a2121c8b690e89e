// The lab print dialog: the report dialog's devices and rules, printing through the lab calls.
#include "labs/fLabPrint.h"

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "labs/fLabs.h"
#include "labs/rLabs.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Printers.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "reports/rReports.h"
#include "session/uCore.h"

namespace zelt {

// Runs the print step of the Labs tab: PrintLabs fills the dialog with the report ID, title and
// days back, and cmdOKClick sends the report to the chosen device. A device whose first ';' piece
// is WIN goes through the Windows printer dialog and a text component; the others are printed by
// calls that take the device. The date range, remote site, tests and table rows are read from the
// live page when OK is pressed, while the days back were fixed when PrintLabs was called.
TfrmLabPrint::TfrmLabPrint(rtl::TComponent* AOwner) : TfrmReportPrt(AOwner) {
    SetName("frmLabPrint");
    SetCaption("Lab Print Device Selection");
}

void TfrmLabPrint::cmdOKClick(rtl::TObject*) {
    const std::string device = cboDevice->ItemID();
    if (device.empty()) {
        InfoBox(TX_REPORT_NODEVICE, TX_REPORT_NODEVICE_CAP, ui::MB_OK);
        return;
    }
    // frmLabs is null when there is no Labs page; the range then stays 0 to 0 and the site and the
    // test list stay empty.
    TfrmLabs* page = frmLabs;
    std::string remoteSite, remoteQuery;
    if (page) page->SelectedRemoteSite(remoteSite, remoteQuery);
    // the range of the date line on show; the days back are the ones the tab asked with
    double end = 0, start = 0;
    int lineDays = 0;
    if (page) page->SelectedRangeWQ(end, start, lineDays);
    const int daysBack = FDaysBack;
    rtl::TStringList noTests;
    const rtl::TStrings& tests = page ? static_cast<const rtl::TStrings&>(*page->lstTests->Items()) : noTests;
    const bool table = page && page->uReportType == "V";
    const std::string patient = Patient ? Patient->DFN() : std::string();
    std::string errMsg;
    if (Piece(device, ';', 1) != "WIN") {
        if (table) {
            rtl::TStringList lines;
            LayOutPageRows(*page, page->LabRowObjects, false, lines);
            PrintVReports(errMsg, device, lblReportsTitle->Text(), &lines);
        } else {
            PrintLabsToDevice(FReports, daysBack, patient, remoteQuery, remoteSite, end, start, errMsg, tests,
                              device);
        }
        if (!errMsg.empty()) InfoBox(errMsg, TX_REPORT_PRINT_ERROR, ui::MB_OK);
    } else if (dlgWinPrinter->Execute()) {
        FReportText = CreateReportTextComponent(this);
        bool header = false;
        if (table) {
            rtl::TStringList lines;
            LayOutPageRows(*page, page->LabRowObjects, false, lines);
            FReportText->Lines()->Assign(&lines);
            // rows laid out here carry no patient of their own: the pages get the header
            header = true;
        } else {
            TLabLines text = GetFormattedLabReport(FReports, daysBack, patient, remoteQuery, remoteSite, end, start,
                                                   tests);
            FReportText->Lines()->Assign(text.get());
        }
        try {
            PrintWindowsReport(FReportText, ReportPageBreak, lblReportsTitle->Text(), errMsg, header);
        } catch (const ui::EPrinter& error) {
            errMsg = error.what();
        }
        if (!errMsg.empty()) InfoBox(errMsg, TX_REPORT_PRINT_ERROR, ui::MB_OK);
    }
    // Reached after a cancelled printer dialog or a failed print as well; the missing device above
    // is the one case that returns earlier.
    FinishPrint(device);
}

// FReports and FDaysBack have to be set before RunPrintDialog, because cmdOKClick reads both.
void PrintLabs(const std::string& AReports, const std::string& ALabTitle, int ADaysBack) {
    auto form = rtl::CreateUnique<TfrmLabPrint>(nullptr);
    ResizeAnchoredFormToFont(form.get());
    form->lblReportsTitle->SetText(ALabTitle);
    form->FReports = AReports;
    form->FDaysBack = ADaysBack;
    RunPrintDialog(*form);
}

}  // namespace zelt
