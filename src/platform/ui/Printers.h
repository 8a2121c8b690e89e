// The printer and the print dialog: a print job drawn on a canvas page by page, sent to a
// printer of the system (through CUPS) or, when printing to a file is set, into a PDF file.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Graphics.h"

namespace ui {

class EPrinter : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

struct TPrinterState;

// Canvas units are pixels at 96 per inch, the density the program's fonts are measured at, so
// that text measured before printing takes the same room on paper.
class TPrinter : public rtl::TObject {
public:
    TPrinter();
    ~TPrinter() override;

    // The printers' names, the system's default first.
    rtl::TStrings* Printers();
    // The printer jobs go to; -1 is the system's default.
    int PrinterIndex() const { return FPrinterIndex; }
    void SetPrinterIndex(int Value);
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }
    int Copies() const { return FCopies; }
    void SetCopies(int Value) { FCopies = Value > 0 ? Value : 1; }

    // Raises EPrinter when a job is running already or the printer cannot be opened.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    // Ends the job without printing what was drawn.
    void Abort();
    bool Printing() const;
    bool Aborted() const { return FAborted; }
    int PageNumber() const { return FPageNumber; }
    // The printable area of a page, in canvas units.
    int PageWidth() const;
    int PageHeight() const;
    // Draws on the current page while a job runs; measures only otherwise.
    TCanvas* Canvas() const { return FCanvas.get(); }

private:
    std::unique_ptr<TPrinterState> FState;
    std::unique_ptr<TCanvas> FCanvas;
    std::unique_ptr<rtl::TStringList> FPrinters;
    int FPrinterIndex = -1;
    std::string FTitle;
    int FCopies = 1;
    int FPageNumber = 0;
    bool FAborted = false;
};

// The program's printer.
TPrinter* Printer();

// Jobs go into this PDF file instead of a printer (a setting, and what tests use); an empty name
// sends them to printers again. While it is set the printers' list names the file alone.
void SetPrintToFile(const std::string& FileName);
const std::string& PrintToFile();
// Stands in for the system's list of printers (tests of a machine without or with printers);
// nothing: the system's list again.
void SetInstalledPrinters(std::optional<std::vector<std::string>> Names);

enum TPrintRange { prAllPages, prSelection, prPageNums };

// Asks which printer and how many copies; Execute answers false when the user cancels.
class TPrintDialog : public rtl::TComponent {
public:
    explicit TPrintDialog(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}
    bool Execute();
    int Copies() const { return FCopies; }
    void SetCopies(int Value) { FCopies = Value > 0 ? Value : 1; }
    TPrintRange PrintRange() const { return FPrintRange; }
    void SetPrintRange(TPrintRange Value) { FPrintRange = Value; }

private:
    int FCopies = 1;
    TPrintRange FPrintRange = prAllPages;
};

// Tests answer print dialogs here instead of the user (true: print); an empty function removes
// the handler. Answers the handler it replaces.
using TPrintDialogHandler = std::function<bool(TPrintDialog& Dialog)>;
TPrintDialogHandler SetPrintDialogHandler(TPrintDialogHandler Handler);

}  // namespace ui
