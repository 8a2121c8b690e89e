// The printer on QtPrintSupport: a QPrinter for the job, painted through the layer's canvas.
#include "platform/ui/Printers.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/ui/Dialogs.h"
#include "platform/ui/QtBridge.h"

namespace ui {

namespace {

// Runs print jobs by pairing a Qt printer with a painter and lending that painter to a canvas one
// page at a time. BeginDoc opens the job, NewPage moves it on, and EndDoc or Abort closes it; the
// existence of the painter is what marks a job as running. Process-wide settings can send jobs to
// a PDF file, replace the list of printer names or answer the print dialog. An accepted Qt dialog
// passes its choices to the shared printer object, where the next job picks them up.
struct TPrinterSettings {
    std::string OutputFile;
    std::optional<std::vector<std::string>> Installed;
    TPrintDialogHandler DialogHandler;
};

// Built on first use, so it can be called at any time, even while other static objects are being
// initialised.
TPrinterSettings& Settings() {
    static TPrinterSettings settings;
    return settings;
}

// Puts the default printer first and skips it in the rest: with B as default, A, B, C becomes B,
// A, C. Printer indexes count in this order, which is why BeginDoc can take entry 0 for index -1.
std::vector<std::string> SystemPrinters() {
    std::vector<std::string> names;
    QString fallback = QPrinterInfo::defaultPrinterName();
    if (!fallback.isEmpty()) names.push_back(FromQ(fallback));
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        if (name != fallback) names.push_back(FromQ(name));
    return names;
}

}  // namespace

// The painter is declared last and so destroyed first; a QPainter must not outlive the device it
// paints on.
struct TPrinterState {
    std::unique_ptr<QPrinter> Device;
    std::unique_ptr<QPainter> Painter;
};

TPrinter::TPrinter()
    : FState(std::make_unique<TPrinterState>()),
      FCanvas(std::make_unique<TCanvas>()),
      FPrinters(std::make_unique<rtl::TStringList>()) {}

TPrinter::~TPrinter() {
    if (Printing()) Abort();
}

// Refills and returns the same list object each time, so a later call, including the one inside
// SetPrinterIndex, replaces what an earlier caller is holding.
rtl::TStrings* TPrinter::Printers() {
    FPrinters->Clear();
    if (Settings().Installed) {
        for (const std::string& name : *Settings().Installed) FPrinters->Add(name);
    } else if (!Settings().OutputFile.empty()) {
        FPrinters->Add(Settings().OutputFile);
    } else {
        for (const std::string& name : SystemPrinters()) FPrinters->Add(name);
    }
    return FPrinters.get();
}

// With two printers listed, -1, 0 and 1 are accepted.
void TPrinter::SetPrinterIndex(int Value) {
    if (Printing()) throw EPrinter("Printing in progress");
    int count = Printers()->Count();
    if (Value < -1 || Value >= count) throw EPrinter("Printer selected is not valid");
    FPrinterIndex = Value;
}

bool TPrinter::Printing() const { return FState->Painter != nullptr; }

void TPrinter::BeginDoc() {
    if (Printing()) throw EPrinter("Printing in progress");
    // screen resolution keeps the canvas in the units the program measures its text in
    auto device = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    if (!Settings().OutputFile.empty()) {
        // Set explicitly so that a file name without a .pdf suffix still produces a PDF.
        device->setOutputFormat(QPrinter::PdfFormat);
        device->setOutputFileName(ToQ(Settings().OutputFile));
    } else {
        std::vector<std::string> names = SystemPrinters();
        if (names.empty()) throw EPrinter("There is no default printer currently selected");
        size_t index = FPrinterIndex < 0 ? 0 : static_cast<size_t>(FPrinterIndex);
        // The system's printers may have changed since the index was chosen, so it is checked
        // again.
        if (index >= names.size()) throw EPrinter("Printer selected is not valid");
        device->setPrinterName(ToQ(names[index]));
    }
    device->setDocName(ToQ(FTitle));
    device->setCopyCount(FCopies);
    device->setFullPage(false);
    // Device and painter stay local until the painter has begun; if that fails, the exception
    // destroys both and Printing stays false.
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(device.get()))
        throw EPrinter("The printer could not be opened" +
                       (Settings().OutputFile.empty() ? std::string() : ": " + Settings().OutputFile));
    // The device has to be in place before PageWidth and PageHeight are called below, or they
    // would measure a temporary printer instead of this one.
    FState->Device = std::move(device);
    FState->Painter = std::move(painter);
    FAborted = false;
    FPageNumber = 1;
    FCanvas->BeginPaint(FState->Painter.get(), Rect(0, 0, PageWidth(), PageHeight()));
}

// One painter serves the whole job, but the canvas is released and started again round each page
// break. If the new page fails, the page number stays and the job still counts as running.
void TPrinter::NewPage() {
    if (!Printing()) throw EPrinter("Printer is not currently printing");
    FCanvas->EndPaint();
    if (!FState->Device->newPage()) throw EPrinter("The printer could not start a new page");
    ++FPageNumber;
    FCanvas->BeginPaint(FState->Painter.get(), Rect(0, 0, PageWidth(), PageHeight()));
}

void TPrinter::EndDoc() {
    if (!Printing()) throw EPrinter("Printer is not currently printing");
    FCanvas->EndPaint();
    // The result is kept until the state is cleared, so that a failed job also leaves the printer
    // ready for another BeginDoc.
    bool ended = FState->Painter->end();
    FState->Painter.reset();
    FState->Device.reset();
    FPageNumber = 0;
    if (!ended) throw EPrinter("The print job could not be completed");
}

// Does nothing without a job, whereas EndDoc raises EPrinter.
void TPrinter::Abort() {
    if (!Printing()) return;
    FCanvas->EndPaint();
    // Comes before the painter's end, which would otherwise finish the job normally.
    FState->Device->abort();
    FState->Painter->end();
    FState->Painter.reset();
    FState->Device.reset();
    FPageNumber = 0;
    // Stays true until the next BeginDoc succeeds.
    FAborted = true;
}

// Between jobs a temporary QPrinter supplies the size, so a layout can be measured before
// BeginDoc.
int TPrinter::PageWidth() const {
    if (FState->Device) return FState->Device->width();
    QPrinter probe(QPrinter::ScreenResolution);
    return probe.width();
}

int TPrinter::PageHeight() const {
    if (FState->Device) return FState->Device->height();
    QPrinter probe(QPrinter::ScreenResolution);
    return probe.height();
}

TPrinter* Printer() {
    static TPrinter printer;
    return &printer;
}

void SetPrintToFile(const std::string& FileName) { Settings().OutputFile = FileName; }

const std::string& PrintToFile() { return Settings().OutputFile; }

// An empty list is not the same as no list: it makes Printers answer no names, while nullopt
// brings back the other sources.
void SetInstalledPrinters(std::optional<std::vector<std::string>> Names) {
    Settings().Installed = std::move(Names);
}

TPrintDialogHandler SetPrintDialogHandler(TPrintDialogHandler Handler) {
    TPrintDialogHandler previous = std::move(Settings().DialogHandler);
    Settings().DialogHandler = std::move(Handler);
    return previous;
}

// The installed handler answers first, then the unattended one, and the Qt dialog opens only
// without either. Both return directly, so copies and printer index reach Printer() from here only
// after the real dialog.
bool TPrintDialog::Execute() {
    if (Settings().DialogHandler) return Settings().DialogHandler(*this);
    if (const auto& unattended = UnattendedHandlers().PrintDialog) return unattended(*this);
    // nobody can answer a dialog on the offscreen platform: nothing is printed
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return false;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setCopyCount(FCopies);
    // printing to a file: the dialog shows that file, and the user may name another
    if (!Settings().OutputFile.empty()) printer.setOutputFileName(ToQ(Settings().OutputFile));
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted) return false;
    if (!Settings().OutputFile.empty() && !printer.outputFileName().isEmpty())
        Settings().OutputFile = FromQ(printer.outputFileName());
    FCopies = printer.copyCount();
    // The dialog reports a name, which is turned back into an index in the order SystemPrinters
    // gives; without a match the index stays as it was.
    std::vector<std::string> names = SystemPrinters();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == FromQ(printer.printerName()))
            Printer()->SetPrinterIndex(static_cast<int>(i));
    Printer()->SetCopies(FCopies);
    return true;
}

}  // namespace ui
