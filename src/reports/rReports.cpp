// Printing laid-out report text on the current printer, and the default printer's server call.
#include "reports/rReports.h"

#include <memory>

#include "broker/QBNet.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Printers.h"
#include "platform/ui/RichEdit.h"
#include "reports/uReports.h"

namespace zelt {

namespace {

constexpr int ReportTextSize = 8;

bool IsBlankOrBreak(const std::string& Line, const std::string& APageBreak) {
    return Line.empty() || Line == APageBreak;
}

}  // namespace

ui::TRichEdit* CreateReportTextComponent(ui::TCustomForm* ParentForm) {
    auto* edit = rtl::Create<ui::TRichEdit>(ParentForm);
    edit->SetVisible(false);
    edit->SetParent(ParentForm);
    edit->SetWidth(600);
    edit->SetPlainText(true);
    edit->SetWordWrap(false);
    edit->Font()->SetName("Courier New");
    edit->Font()->SetSize(ReportTextSize);
    // the layout width must not follow a font given later, so the size always goes back to 8
    ui::TFont* font = edit->Font();
    ui::TNotifyEvent inner = font->OnChange;
    font->OnChange = [font, inner](rtl::TObject* Sender) {
        if (font->Size() != ReportTextSize)
            font->SetSize(ReportTextSize);
        else if (inner)
            inner(Sender);
    };
    return edit;
}

void PrintWindowsReport(ui::TRichEdit* ARichEdit, const std::string& APageBreak, const std::string& ATitle,
                        std::string& ErrMsg, bool IncludeHeader) {
    std::string title = ATitle;
    if (Piece(ATitle, ';', 2) == "1") title = Piece(ATitle, ';', 1);
    rtl::TStringList header;
    CreatePatientHeader(header, title);

    rtl::TStringList lines;
    lines.Assign(ARichEdit->Lines());
    while (lines.Count() > 0 && IsBlankOrBreak(lines[lines.Count() - 1], APageBreak)) lines.Delete(lines.Count() - 1);
    while (lines.Count() > 0 && IsBlankOrBreak(lines[0], APageBreak)) lines.Delete(0);
    if (lines.Count() < 2) {
        if (lines.Count() == 1 && Piece(lines[0], '^', 1) != "0") ErrMsg = Piece(lines[0], '^', 2);
        return;
    }

    ui::TPrinter* printer = ui::Printer();
    ui::TCanvas* canvas = printer->Canvas();
    canvas->Font()->SetName("Courier New");
    canvas->Font()->SetSize(10);
    printer->SetTitle(title);
    const int left = static_cast<int>(canvas->TextWidth(std::string(10, '=')) * 0.75);
    const int lineHeight = canvas->TextHeight("Courier New");
    const int top = 5 * lineHeight;
    printer->BeginDoc();
    try {
        int y = top;
        auto printHeader = [&] {
            if (!IncludeHeader) return;
            for (int i = 0; i < header.Count(); ++i) {
                canvas->TextOut(left, y, header[i]);
                y += lineHeight;
            }
        };
        auto newPage = [&] {
            printer->NewPage();
            y = top;
            printHeader();
        };
        printHeader();
        for (int i = 0; i < lines.Count(); ++i) {
            if (lines[i] == APageBreak) {
                newPage();
                continue;
            }
            // a page laid out longer than the paper goes on to the next sheet, losing no line
            if (y + lineHeight > printer->PageHeight()) newPage();
            canvas->TextOut(left, y, lines[i]);
            y += lineHeight;
        }
        printer->EndDoc();
    } catch (...) {
        printer->Abort();
        throw;
    }
}

void SaveDefaultPrinter(const std::string& DefPrinter) { CallV("QBWRP SAVE DEFAULT PRINTER", {DefPrinter}); }

}  // namespace zelt
