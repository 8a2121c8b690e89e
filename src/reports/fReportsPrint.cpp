// The report print dialog, its device rules and the table report's printed layout.
#include "reports/fReportsPrint.h"

#include <memory>

#include "chart/fDeviceSelect.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Mask.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Printers.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fReports.h"
#include "reports/rReports.h"
#include "reports/rWZJ.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

constexpr int LinesPerPrintedPage = 40;

// Cut or filled to the column's width, and the space that keeps it off the next column.
std::string Fit(const std::string& Text, size_t Width) {
    std::string out = Text.substr(0, std::min(Text.size(), Width));
    out.resize(Width, ' ');
    return out + " ";
}

size_t ColumnWidth(const std::string& Column, int Default) {
    const int width = rtl::StrToIntDef(Piece(Column, '^', 6), Default);
    return static_cast<size_t>(width > 0 ? width : 0);
}

bool IsWorkloadReport(const std::string& AReports) {
    return AReports.find("QB_WZJ1") != std::string::npos || AReports.find("QB_WZJ2") != std::string::npos;
}

// The words of Text in pieces of at most Width characters, broken at spaces where one falls.
std::vector<std::string> WrapWords(const std::string& Text, size_t Width) {
    std::vector<std::string> out;
    std::string line;
    size_t at = 0;
    while (at < Text.size()) {
        while (at < Text.size() && Text[at] == ' ') ++at;
        if (at >= Text.size()) break;
        size_t end = Text.find(' ', at);
        if (end == std::string::npos) end = Text.size();
        std::string word = Text.substr(at, end - at);
        at = end;
        while (word.size() > Width) {   // a word longer than the room is cut where the room ends
            if (!line.empty()) out.push_back(line), line.clear();
            out.push_back(word.substr(0, Width));
            word.erase(0, Width);
        }
        if (word.empty()) continue;
        if (line.empty()) line = word;
        else if (line.size() + 1 + word.size() <= Width) line += " " + word;
        else out.push_back(line), line = word;
    }
    if (!line.empty() || out.empty()) out.push_back(line);
    return out;
}

}  // namespace

void LayOutListReport(const rtl::TStrings& Columns, const std::vector<TPrintedRow>& Rows, bool SeveralSites,
                      bool WrapSig, rtl::TStrings& Dest) {
    int counted = 0;
    auto add = [&](const std::string& Line) {
        Dest.Add(Line);
        if (++counted % LinesPerPrintedPage == 0) Dest.Add(ReportPageBreak);
    };
    auto printed = [&](int Index) { return Piece(Columns[Index], '^', 7) == "1"; };
    auto multiLine = [&](int Index) { return Piece(Columns[Index], '^', 4) == "1"; };
    const size_t siteWidth = Columns.Count() > 0 ? ColumnWidth(Columns[0], 10) : 10;

    std::string heading;
    if (SeveralSites && Columns.Count() > 0) {
        const std::string& c = Columns[0];
        heading += Fit(Piece(c, '^', 8).empty() ? Piece(c, '^', 1) : Piece(c, '^', 8), siteWidth);
    }
    for (int i = 1; i < Columns.Count(); ++i) {
        if (!printed(i) || multiLine(i)) continue;
        const std::string& c = Columns[i];
        heading += Fit(Piece(c, '^', 8).empty() ? Piece(c, '^', 1) : Piece(c, '^', 8), ColumnWidth(c, 15));
    }
    size_t room = 80;
    if (!heading.empty()) {
        add(heading);
        add(std::string(79, '-'));
        room = 79;
    }

    for (const TPrintedRow& row : Rows) {
        std::string line;
        if (SeveralSites) line = Fit(row.Site, siteWidth);
        auto cell = [&](int Index) -> const std::vector<std::string>* {
            return Index < static_cast<int>(row.Cells.size()) ? &row.Cells[static_cast<size_t>(Index)] : nullptr;
        };
        for (int i = 1; i < Columns.Count(); ++i) {
            if (!printed(i) || multiLine(i)) continue;
            const std::vector<std::string>* lines = cell(i);
            const std::string value = lines && !lines->empty() ? (*lines)[0] : std::string();
            const size_t width = ColumnWidth(Columns[i], 15);
            if (!WrapSig || rtl::UpperCase(Piece(Columns[i], '^', 1)).find("SIG") == std::string::npos) {
                line += Fit(value, width);
                continue;
            }
            // the directions are read whole: wrapped at spaces in the room left on the line
            size_t start = line.size();
            if (room < start + 10) {
                add(line);
                line.clear();
                start = 0;
            }
            std::vector<std::string> parts = WrapWords(value, room - start);
            line += parts[0];
            for (size_t p = 1; p < parts.size(); ++p) {
                add(line);
                line = std::string(start, ' ') + parts[p];
            }
            if (line.size() < start + width + 1) line.resize(start + width + 1, ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        add(line);
        bool hadText = false;
        for (int i = 1; i < Columns.Count(); ++i) {
            if (!printed(i) || !multiLine(i)) continue;
            const std::vector<std::string>* lines = cell(i);
            if (!lines || lines->empty()) continue;
            hadText = true;
            add(Piece(Columns[i], '^', 1));
            for (const std::string& text : *lines) add(text);
        }
        if (hadText) add(std::string(79, '='));
    }
}

// ---- the dialog

TfrmReportPrt::TfrmReportPrt(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmReportPrt");
    SetCaption("Report Print Device Selection");
    SetPosition(ui::poScreenCenter);
    SetBorderStyle(ui::bsDialog);
    SetClientSize(440, 362);
    lblReportsTitle = ui::Place<ui::TMemo>(this, this, "lblReportsTitle", 8, 8, 424, 44);
    lblReportsTitle->SetReadOnly(true);
    lblReportsTitle->SetTabStop(false);
    grpDevice = ui::Place<ui::TGroupBox>(this, this, "grpDevice", 8, 58, 424, 240);
    grpDevice->SetCaption("Device");
    cboDevice = ui::Place<TQBComboBox>(this, grpDevice, "cboDevice", 8, 18, 408, 180);
    cboDevice->SetStyle(qbcsSimple);
    cboDevice->SetLongList(true);
    cboDevice->SetPieces("2,4");
    cboDevice->SetTabPositions("30");
    cboDevice->SetSynonymChars("<>");
    cboDevice->SetCaption("Device");
    cboDevice->OnChange = [this](rtl::TObject* Sender) { cboDeviceChange(Sender); };
    cboDevice->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboDevice->ForDataUse(SubsetOfDevices(StartFrom, Direction));
    };
    auto digits = [this](const char* Name, int Left, ui::TLabel* Label) {
        auto* edit = ui::Place<ui::TMaskEdit>(this, grpDevice, Name, Left, 206, 50, 21);
        edit->SetEditMask("99999");
        edit->SetMaxLength(5);
        Label->SetFocusControl(edit);
        return edit;
    };
    lblRightMargin = ui::Place<ui::TLabel>(this, grpDevice, "lblRightMargin", 8, 210, 70, 13);
    lblRightMargin->SetCaption("Right Margin");
    txtRightMargin = digits("txtRightMargin", 80, lblRightMargin);
    lblPageLength = ui::Place<ui::TLabel>(this, grpDevice, "lblPageLength", 150, 210, 70, 13);
    lblPageLength->SetCaption("Page Length");
    txtPageLength = digits("txtPageLength", 224, lblPageLength);
    lblPrintTo = ui::Place<ui::TLabel>(this, this, "lblPrintTo", 8, 306, 424, 13);
    lblPrintTo->SetCaption("Print Report on:  ");
    chkDefault = ui::Place<ui::TCheckBox>(this, this, "chkDefault", 8, 332, 220, 17);
    chkDefault->SetCaption("Save as user's default printer");
    dlgWinPrinter = rtl::Create<ui::TPrintDialog>(this);
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 276, 330, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 357, 330, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
}

void TfrmReportPrt::cboDeviceChange(rtl::TObject*) {
    const int index = cboDevice->ItemIndex();
    const std::string line = index >= 0 ? cboDevice->Items()->Strings(index) : std::string();
    txtRightMargin->SetText(Piece(line, '^', 4));
    txtPageLength->SetText(Piece(line, '^', 5));
    lblPrintTo->SetCaption("Print Report on:  " + Piece(cboDevice->ItemID(), ';', 2));
}

void LayOutPageRows(TfrmReportPage& Page, const TRowObject& Rows, bool WrapSig, rtl::TStrings& Dest) {
    TfrmReportPage* page = &Page;
    std::vector<TPrintedRow> rows;
    const int columns = page->uColumns.Count();
    ui::TListItems* items = page->lvReports->Items();
    for (int i = 0; i < items->Count(); ++i) {
        ui::TListItem* item = items->Item(i);
        if (!item->Selected()) continue;
        TPrintedRow row;
        row.Site = item->Caption();
        row.Cells.resize(static_cast<size_t>(std::max(columns, 1)));
        if (page->uQualifierType == 6 && item->SubItems()->Count() > 0) {
            // a grid row's cells are kept by "row:column"
            const std::string number = Piece(item->SubItems()->Strings(0), ':', 1);
            for (const auto& cell : Rows.ColumnList()) {
                if (Piece(cell->Handle(), ':', 1) != number) continue;
                const int column = rtl::StrToIntDef(Piece(cell->Handle(), ':', 2), -1);
                if (column < 0 || column >= columns) continue;
                auto& lines = row.Cells[static_cast<size_t>(column)];
                lines.clear();
                for (int l = 0; l < cell->Data()->Count(); ++l) lines.push_back(Piece(cell->Data()->Strings(l), '^', 1));
            }
        } else {
            row.Cells[0] = {item->Caption()};
            for (int c = 1; c < columns && c - 1 < item->SubItems()->Count(); ++c)
                row.Cells[static_cast<size_t>(c)] = {item->SubItems()->Strings(c - 1)};
        }
        rows.push_back(std::move(row));
    }
    LayOutListReport(page->uColumns, rows, page->TabControl1->Tabs()->Count() > 1, WrapSig, Dest);
}

void TfrmReportPrt::cmdOKClick(rtl::TObject*) {
    const std::string device = cboDevice->ItemID();
    if (device.empty()) {
        InfoBox(TX_REPORT_NODEVICE, TX_REPORT_NODEVICE_CAP, ui::MB_OK);
        return;
    }
    TfrmReports* page = frmReports;
    std::string remoteSite, remoteQuery;
    if (page) page->SelectedRemoteSite(remoteSite, remoteQuery);
    const std::string reportType = page ? page->uReportType : std::string();
    // the range on show with the occurrence limit the text was fetched with
    std::string qualifier = Piece(uRemoteType, '^', 5);
    if (page && !qualifier.empty() && (qualifier[0] == 'T' || qualifier[0] == 'd'))
        qualifier = page->QualifierToSend(qualifier);
    const std::string tag = page ? page->uHState : std::string();
    const bool adhoc = qualifier.rfind("h0", 0) == 0;
    const rtl::TStrings* components = adhoc && page ? &page->uHSComponents : nullptr;
    const std::string patient = Patient ? Patient->DFN() : std::string();
    std::string errMsg;
    if (Piece(device, ';', 1) != "WIN") {
        if (IsWorkloadReport(FReports)) {
            if (!uWZJReport) uWZJReport = std::make_unique<TWZJReport>();
            uWZJReport->FReportType = "P";
            uWZJReport->FPrintDEV = Piece(device, ';', 1);
            errMsg = PrintWZJReportToDevice(*uWZJReport);
        } else if (reportType == "V") {
            rtl::TStringList lines;
            if (page) LayOutPageRows(*page, page->RowObjects, true, lines);
            PrintVReports(errMsg, device, lblReportsTitle->Text(), &lines);
        } else {
            PrintReportsToDevice(FReports, qualifier, patient, tag, remoteQuery, remoteSite, components, errMsg,
                                 device);
        }
        if (!errMsg.empty()) InfoBox(errMsg, TX_REPORT_PRINT_ERROR, ui::MB_OK);
    } else if (dlgWinPrinter->Execute()) {
        if (IsWorkloadReport(FReports)) {
            InfoBox(TX_WZJ_WINDOWS, TX_REPORT_PRINT_ERROR, ui::MB_OK);
        } else {
            FReportText = CreateReportTextComponent(this);
            bool header = false;
            if (reportType == "V") {
                rtl::TStringList lines;
                if (page) LayOutPageRows(*page, page->RowObjects, true, lines);
                FReportText->Lines()->Assign(&lines);
                // rows laid out here carry no patient of their own: the pages get the header
                header = true;
            } else {
                auto text = GetFormattedReport(FReports, qualifier, patient, tag, remoteQuery, remoteSite, components,
                                               errMsg);
                FReportText->Lines()->Assign(text.get());
            }
            if (errMsg.empty()) {
                try {
                    PrintWindowsReport(FReportText, ReportPageBreak, lblReportsTitle->Text(), errMsg, header);
                } catch (const ui::EPrinter& error) {
                    errMsg = error.what();
                }
            }
            if (!errMsg.empty()) InfoBox(errMsg, TX_REPORT_PRINT_ERROR, ui::MB_OK);
        }
    }
    FinishPrint(device);
}

void TfrmReportPrt::FinishPrint(const std::string& Device) {
    if (chkDefault->Checked()) SaveDefaultPrinter(Piece(Device, ';', 1));
    if (User) User->SetCurrentPrinter(Device);
    delete FReportText;
    FReportText = nullptr;
    Close();
}

void TfrmReportPrt::cmdCancelClick(rtl::TObject*) { Close(); }

void PrintReports(const std::string& AReports, const std::string& AReportsTitle) {
    auto form = rtl::CreateUnique<TfrmReportPrt>(nullptr);
    TfrmReportPrt& f = *form;
    ResizeAnchoredFormToFont(form.get());
    f.lblReportsTitle->SetText(AReportsTitle);
    f.FReports = AReports;
    RunPrintDialog(f);
}

void RunPrintDialog(TfrmReportPrt& f) {
    const std::string defaultPrinter = User ? GetDefaultPrinter(User->RUR(), Encounter ? Encounter->Location() : 0)
                                            : std::string();
    if (User && User->CurrentPrinter().empty()) User->SetCurrentPrinter(defaultPrinter);
    const bool printers = ui::Printer()->Printers()->Count() > 0;
    if (printers) {
        f.cboDevice->Items()->Add(WindowsPrinterItem);
        f.cboDevice->Items()->Add(OstrelPrintersSeparator);
    }
    const std::string current = User ? User->CurrentPrinter() : std::string();
    if (!current.empty()) {
        f.cboDevice->InitLongList(Piece(current, ';', 2));
        f.cboDevice->SelectByID(current);
    } else {
        f.cboDevice->InitLongList("");
    }
    f.cboDeviceChange(f.cboDevice);
    // without a printer here the workstation's printer cannot be chosen: the user picks a device
    if (printers && defaultPrinter == WindowsPrinterID && current == WindowsPrinterID)
        f.cmdOKClick(f.cmdOK);
    else
        f.ShowModal();
}

}  // namespace zelt
