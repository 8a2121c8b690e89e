// The graph window's export, print and copy against the in-process host: the workbook and the
// PDF read back from their files, the clipboard read after a copy.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "GraphExportFixture.h"
#include "WorkbookReader.h"
#include "graphs/uGraphExport.h"
#include "platform/chart/Chart.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Printers.h"
#include "platform/ui/RichDocument.h"
#include "platform/ui/StdCtrls.h"

namespace zelt::test {
namespace {

TEST_F(GraphExport, TheTopSelectionGoesToAPrivateWorkbookThatTheDesktopOpens) {
    Select(FForm->FTop, {"Creatinine"});
    // The name passed in is where the file is saved; FOffered holds what the dialog proposed
    // before that.
    const std::string file = Export("mine.xlsx");
    EXPECT_EQ(FOffered.rfind("graph-export-", 0), 0u);  // no name or SSN in the offered name
    struct stat info{};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask keeps the permission bits alone. 0600 lets only the owner read and write the
    // workbook, which holds patient data.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(FLauncher.Started, (std::vector<std::string>{"xdg-open " + file}));
    EXPECT_TRUE(FBoxes.empty());
    const auto items = ItemColumn(file);
    const int lines = LinesOf(KeyOf(FForm->FTop, "Creatinine"));
    // More than one line is required, so that the next check can tell one row per result from one
    // row per item.
    ASSERT_GT(lines, 1);
    EXPECT_EQ(items, std::vector<std::string>(static_cast<size_t>(lines), "Creatinine"));
    const auto cells = SheetCells(file);
    // Row 1 holds the headings, so A2 belongs to the first result and must match the first subitem
    // of the selected list row.
    EXPECT_EQ(cells.at("A2").Value, FForm->FTop.lvwItems->Selected()->SubItems()->Strings(0));
    // Compares the ten characters of the date part only, leaving open what follows it in the
    // format.
    EXPECT_EQ(StyleFormat(file, cells.at("C2").Style).substr(0, 10), "mm/dd/yyyy");
    // the patient is named in the page header
    const std::string sheet = ZipPart(file, "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("ASHFORD,MIRA J"), std::string::npos);
    // These are the spreadsheet header codes for page number and page count. The raw XML is
    // searched, so each ampersand appears in its escaped form.
    EXPECT_NE(sheet.find("Page &amp;P of &amp;N"), std::string::npos);
}

TEST_F(GraphExport, TheBottomSectionFollowsAfterAnEmptyRow) {
    FForm->SetDualViews(true);
    Select(FForm->FTop, {"Creatinine"});
    Select(FForm->FBottom, {"Pulse"});
    const auto items = ItemColumn(Export("both.xlsx"));
    const size_t top = static_cast<size_t>(LinesOf(KeyOf(FForm->FTop, "Creatinine")));
    const size_t bottom = static_cast<size_t>(LinesOf(KeyOf(FForm->FBottom, "Pulse")));
    // With three Creatinine lines and two Pulse lines the column has six entries: indexes 0 to 2,
    // an empty one at 3, then Pulse at 4 and 5. The size is asserted first because the lines below
    // index into it.
    ASSERT_EQ(items.size(), top + 1 + bottom);
    EXPECT_EQ(items[top - 1], "Creatinine");
    EXPECT_EQ(items[top], "");
    EXPECT_EQ(items[top + 1], "Pulse");
}

TEST_F(GraphExport, AFileThatCannotBeWrittenOrOpenedIsSaid) {
    Select(FForm->FTop, {"Creatinine"});
    // The folder does not exist, so writing fails. The reason must reach the user, and no program
    // may be started for a file that isn't there.
    Export("no-such-folder/graph.xlsx");
    EXPECT_TRUE(FLauncher.Started.empty());
    EXPECT_EQ(FBoxes, (std::vector<std::string>{
                          "Export Data: The workbook could not be written: No such file or directory"}));
    FBoxes.clear();
    // Now the file is written but the desktop refuses to open it, so the box has to tell the user
    // where it was saved.
    FLauncher.Answer = false;
    const std::string file = Export("kept.xlsx");
    EXPECT_EQ(FBoxes, (std::vector<std::string>{"Export Data: The workbook was saved as " + file}));
    // a cancelled dialog writes nothing
    FBoxes.clear();
    // Emptied so that anything found below could only come from the cancelled export.
    FLauncher.Started.clear();
    ui::TOpenDialogHandlerScope cancel([](ui::TOpenDialog&) { return false; });
    FForm->ExportData();
    EXPECT_TRUE(FLauncher.Started.empty());
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(GraphExport, ThePrintedDocumentHasTheHeaderEveryChartAndTheFooter) {
    Select(FForm->FTop, {"Creatinine", "Sodium"});
    ASSERT_EQ(FForm->FTop.Charts.size(), 2u);
    const std::string pdf = Print();
    // Needs the pdftotext tool on the machine; the final dash makes it write to standard output.
    const std::string text = Output("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(text.find("ZELT Graphing"), std::string::npos);
    EXPECT_NE(text.find("ASHFORD,MIRA J"), std::string::npos);
    EXPECT_NE(text.find("*** WORK COPY ONLY ***"), std::string::npos);
    EXPECT_NE(text.find("Note: Graphs display limited data"), std::string::npos);
    EXPECT_NE(text.find("Date Range: All Results"), std::string::npos) << text;
    // Title and mark joined by a dash form the footer line, which the separate searches above
    // would not prove.
    EXPECT_NE(text.find("ZELT Graphing - *** WORK COPY ONLY ***"), std::string::npos);
    EXPECT_NE(text.find("Page 1"), std::string::npos);
    ui::TRichDocument document;
    FForm->BuildGraphDocument(document, false);
    // Counts the pictures in the document before printing, so a wrong count in the PDF can be
    // traced to building or to printing.
    EXPECT_EQ(document.PictureCount(), 2);
    // each chart is drawn, its legend's text with it
    // one picture a chart, below the header
    const std::string images = Output("pdfimages -list '" + pdf + "'");
    // The tool lists one line per picture with its type. The spaces around the word keep other
    // types, such as smask, out of the count.
    EXPECT_EQ(Count(images, " image "), 2) << images;
}

TEST_F(GraphExport, AZoomedSpecialFunctionPrintoutStillWarns) {
    FForm->SetDualViews(true);
    Select(FForm->FTop, {"Creatinine"});
    Select(FForm->FBottom, {"Creatinine"});
    FForm->SpecialFunction = 1;
    FForm->DisplayData("top");
    ASSERT_NE(FForm->pnlInfo->Caption().find(GraphSpecialWarning), std::string::npos);
    ui::TChart* chart = FForm->FTop.Charts[0];
    const double low = chart->BottomAxis()->Minimum(), high = chart->BottomAxis()->Maximum();
    // Zooms to the second quarter of the range: an axis from 0 to 100 would show 25 to 50. The
    // handler is then called by hand, as a user's zoom would do.
    chart->BottomAxis()->SetMinMax(low + (high - low) / 4, low + (high - low) / 2);
    chart->OnZoom(chart);
    // the strip now shows the zoom alone
    ASSERT_EQ(FForm->pnlInfo->Caption().rfind("Zoomed Date Range: ", 0), 0u);
    // The zoom text has replaced the warning in the strip, so the printout and the workbook can't
    // get the warning from that caption.
    ASSERT_EQ(FForm->pnlInfo->Caption().find(GraphSpecialWarning), std::string::npos);
    const std::string text = Output("pdftotext -layout '" + Print() + "' -");
    EXPECT_NE(text.find("Warning: You are using graph settings with a Special Function."), std::string::npos) << text;
    EXPECT_NE(text.find("Zoomed Date Range: "), std::string::npos);
    const std::string sheet = ZipPart(Export("zoomed.xlsx"), "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find(GraphSpecialWarning), std::string::npos);
}

TEST_F(GraphExport, PrintingTakesTheWindowOffTopForTheDialogAndBack) {
    Select(FForm->FTop, {"Creatinine"});
    FForm->SetFormStyle(ui::fsStayOnTop);
    Print();
    // The style is recorded while the print dialog is up; a window that stays on top could cover
    // it.
    EXPECT_EQ(FStyleInDialog, ui::fsNormal);
    EXPECT_EQ(FForm->FormStyle(), ui::fsStayOnTop);
    // a cancelled dialog prints nothing and puts it back too
    ui::SetPrintDialogHandler([](ui::TPrintDialog&) { return false; });
    const std::string pdf = (FDir / "cancelled.pdf").string();
    ui::SetPrintToFile(pdf);
    FForm->PrintGraphs();
    struct stat info{};
    // A nonzero result means that no file was created at that path.
    EXPECT_NE(::stat(pdf.c_str(), &info), 0);
    EXPECT_EQ(FForm->FormStyle(), ui::fsStayOnTop);
}

TEST_F(GraphExport, APrintThatFailsIsSaidAndLeavesNothingPrinting) {
    Select(FForm->FTop, {"Creatinine"});
    ui::SetPrintToFile((FDir / "no-such-folder" / "graph.pdf").string());
    // Accepts the dialog, so the failure comes from opening the output and not from a cancel.
    ui::SetPrintDialogHandler([](ui::TPrintDialog&) { return true; });
    FForm->PrintGraphs();
    ASSERT_EQ(FBoxes.size(), 1u);
    // Only the start of the message is compared, since the rest may vary with the cause.
    EXPECT_EQ(FBoxes[0].rfind("Print: The graph could not be printed: The printer could not be opened", 0), 0u) << FBoxes[0];
    // The printer object is shared, so a job left open here would carry over into later printing.
    EXPECT_FALSE(ui::Printer()->Printing());
}

TEST_F(GraphExport, CopyPutsTheHeaderAndTheChartsOnTheClipboard) {
    Select(FForm->FTop, {"Creatinine", "Pulse"});
    // Old text is put there first, so its absence afterwards proves that the copy replaced the
    // contents.
    ui::Clipboard()->SetAsText("before");
    FForm->CopyGraphs();
    const std::string text = ui::Clipboard()->AsText();
    EXPECT_EQ(text.find("before"), std::string::npos);
    EXPECT_NE(text.find("ASHFORD,MIRA J"), std::string::npos);
    EXPECT_NE(text.find("*** WORK COPY ONLY ***"), std::string::npos);
    const std::string html = ui::Clipboard()->AsHtml();
    EXPECT_NE(html.find("ASHFORD,MIRA J"), std::string::npos);
    EXPECT_EQ(Count(html, "<img "), 2);
    // As many embedded PNG sources as image tags means that each picture travels inside the HTML
    // and none points to a file.
    EXPECT_EQ(Count(html, "src=\"data:image/png;base64,"), 2);
    EXPECT_TRUE(ui::Clipboard()->HasImage());
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(ui::Clipboard()->ImagePng().substr(1, 3), "PNG");
}

TEST_F(GraphExport, ThePopupCarriesTheThreeCommands) {
    ASSERT_EQ(FForm->PopupMenu(), FForm->mnuPopGraphStuff);
    EXPECT_EQ(FForm->mnuPopGraphCopy->Caption(), "Copy");
    EXPECT_EQ(FForm->mnuPopGraphCopy->ShortCut(), ui::ShortCut('C', ui::ssCtrl));
    EXPECT_EQ(FForm->mnuPopGraphExport->Caption(), "Export Data...");
    EXPECT_EQ(FForm->mnuPopGraphPrint->Caption(), "Print...");
    Select(FForm->FTop, {"Creatinine"});
    ui::Clipboard()->SetAsText("before");
    // Clicking the item, rather than calling CopyGraphs, shows that the menu is wired to the copy.
    FForm->mnuPopGraphCopy->Click();
    EXPECT_NE(ui::Clipboard()->AsText().find("ASHFORD,MIRA J"), std::string::npos);
}

}  // namespace
}  // namespace zelt::test
