// The printer into PDF: pages and text as drawn, the job's states and failures, the stand-in
// printer list, and print dialogs answered by the test.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <QGuiApplication>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Printers.h"
#include "support/ScratchFolder.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

namespace {

// Sends print jobs to a PDF in a scratch folder and checks the result, the job's states and the
// dialogs that would start a job. The printer, the file setting, the printer list and the dialog
// handler are shared by the whole program, so the destructor puts them back for the next test. It
// aborts a running job first, before the output file setting is cleared. Text is read back from
// the finished file by an external tool.
class PrinterTest : public testing::Test {
protected:
    PrinterTest() {
        FFile = FDir.String() + "/job.pdf";
        SetPrintToFile(FFile);
    }
    ~PrinterTest() override {
        if (Printer()->Printing()) Printer()->Abort();
        SetPrintToFile("");
        SetInstalledPrinters(std::nullopt);
        SetPrintDialogHandler({});
    }

    // The PDF's text, pages split by form feeds.
    std::string PdfText() const {
        // The quotes keep a path with spaces in one piece, and the final dash sends the text to
        // standard output, where the pipe reads it.
        std::string command = "pdftotext '" + FFile + "' -";
        // The deleter is pclose, so the pipe is closed on each way out of the function.
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        std::string text;
        std::array<char, 4096> buffer{};
        while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe.get())) text.append(buffer.data(), read);
        return text;
    }

    zelt::test::TScratchFolder FDir{"zelt-printer"};
    std::string FFile;
};

}  // namespace

TEST_F(PrinterTest, PagesAreDrawnIntoThePdf) {
    TPrinter* printer = Printer();
    printer->SetTitle("Two pages");
    printer->BeginDoc();
    EXPECT_TRUE(printer->Printing());
    EXPECT_EQ(printer->PageNumber(), 1);
    EXPECT_GT(printer->PageHeight(), 0);
    printer->Canvas()->TextOut(40, 40, "first page text");
    printer->NewPage();
    EXPECT_EQ(printer->PageNumber(), 2);
    printer->Canvas()->TextOut(40, 40, "second page text");
    // The job has to end before the file is read.
    printer->EndDoc();
    EXPECT_FALSE(printer->Printing());
    const std::string text = PdfText();
    const size_t feed = text.find('\f');
    ASSERT_NE(feed, std::string::npos) << text;
    // Searching before and after the first form feed proves that each text is on its own page, not
    // merely somewhere in the file.
    EXPECT_NE(text.substr(0, feed).find("first page text"), std::string::npos) << text;
    EXPECT_NE(text.substr(feed).find("second page text"), std::string::npos) << text;
}

TEST_F(PrinterTest, AJobCannotBeginTwiceAndPagesNeedAJob) {
    TPrinter* printer = Printer();
    EXPECT_THROW(printer->NewPage(), EPrinter);
    EXPECT_THROW(printer->EndDoc(), EPrinter);
    printer->BeginDoc();
    EXPECT_THROW(printer->BeginDoc(), EPrinter);
    // The printer cannot be switched while a job is running, even to a valid index.
    EXPECT_THROW(printer->SetPrinterIndex(0), EPrinter);
    printer->Abort();
    EXPECT_TRUE(printer->Aborted());
    EXPECT_FALSE(printer->Printing());
}

TEST_F(PrinterTest, AFileThatCannotBeWrittenFailsTheJob) {
    SetPrintToFile(FDir.String() + "/no-such-folder/job.pdf");
    EXPECT_THROW(Printer()->BeginDoc(), EPrinter);
    // A failed start must leave no job open, or the next BeginDoc would be refused as a second
    // one.
    EXPECT_FALSE(Printer()->Printing());
}

TEST_F(PrinterTest, ThePrinterListCanStandInForTheSystems) {
    SetInstalledPrinters(std::vector<std::string>{"Ward laser", "Label printer"});
    ASSERT_EQ(Printer()->Printers()->Count(), 2);
    EXPECT_EQ(Printer()->Printers()->Strings(1), "Label printer");
    Printer()->SetPrinterIndex(1);
    EXPECT_EQ(Printer()->PrinterIndex(), 1);
    EXPECT_THROW(Printer()->SetPrinterIndex(2), EPrinter);
    // Clears the choice, so no index points into the list that is about to become empty.
    Printer()->SetPrinterIndex(-1);
    SetInstalledPrinters(std::vector<std::string>{});
    EXPECT_EQ(Printer()->Printers()->Count(), 0);
    // printing to a file, the list names the file
    SetInstalledPrinters(std::nullopt);
    ASSERT_EQ(Printer()->Printers()->Count(), 1);
    EXPECT_EQ(Printer()->Printers()->Strings(0), FFile);
}

TEST_F(PrinterTest, TheTestAnswersPrintDialogs) {
    TPrintDialog dialog(nullptr);
    int asked = 0;
    SetPrintDialogHandler([&](TPrintDialog& Dialog) {
        ++asked;
        Dialog.SetCopies(2);
        // Accepts the first dialog and declines the second, so both answers pass through Execute.
        return asked == 1;
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Copies(), 2);
    EXPECT_FALSE(dialog.Execute());
    SetPrintDialogHandler({});
    // Without a handler Execute returns false and reports a failure of its own. The inner check
    // must pass, since the macro expects exactly one failure.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(dialog.Execute()), "Unexpected print dialog");
    EXPECT_EQ(asked, 2);
}

TEST_F(PrinterTest, OffscreenNobodyCanAnswerAPrintDialog) {
    // Only offscreen: on a display the system's print dialog would wait for a user.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) GTEST_SKIP() << "needs the offscreen platform";
    SetUnattendedHandlers({});
    TPrintDialog dialog(nullptr);
    // The answer is kept and checked after the next call, so a failed check cannot come before it.
    const bool printed = dialog.Execute();
    test::FailOnUnansweredWindows();
    EXPECT_FALSE(printed);
}
