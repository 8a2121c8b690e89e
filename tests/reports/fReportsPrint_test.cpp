// Printing the Reports tab's reports against the in-process host: the print replies, the remote
// print without a retrieved query, the qualifier forms, the device dialog (skip rule, no device,
// each device kind landing in the host's queue or in a PDF read back page by page), the table
// report's printed layout, the page's print requests, the page printer's overflow and wide
// lines, the chart on a page, and modeless boxes closed by a patient change.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "ReportPagesFixture.h"
#include "chart/fDeviceSelect.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/uConst.h"
#include "platform/chart/Chart.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Printers.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fReportsPrint.h"
#include "reports/fRptBox.h"
#include "reports/rReports.h"
#include "reports/rWZJ.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

// Fixture for printing without a real printer: host devices are read back from the host's queue
// table, the workstation's printer from a PDF file. The installed printers, the print file and the
// dialog handler are global, so the constructor sets a known state and the destructor undoes it.
class ReportPrintTest : public ReportPagesTest {
protected:
    ReportPrintTest() {
        User->SetCurrentPrinter("");
        // An empty list means a workstation without a printer. It is not the same as std::nullopt,
        // which gives the list back to the platform; a test that prints to a PDF through the
        // dialog uses that to make the file the printer.
        ui::SetInstalledPrinters(std::vector<std::string>{});
    }
    ~ReportPrintTest() override {
        ui::SetPrintDialogHandler(nullptr);
        ui::SetInstalledPrinters(std::nullopt);
        ui::SetPrintToFile("");
        // The list may not exist, since it is created on demand. A query left in it would look
        // retrieved to the next test.
        if (RemoteReports) RemoteReports->Clear();
    }
    // The jobs of the device's queue as "procedure|title" and the last job's lines.
    Lines Queue(int Device) {
        // Sorted by the queue's own number, so the jobs come in the order in which they were
        // queued.
        Lines jobs;
        for (const auto& row : FHost.DataStore().Query(
                 "SELECT procedure || '|' || title FROM device_queue WHERE device_ien = ?1 ORDER BY ien", {Device}))
            jobs.push_back(row[0].value_or(""));
        return jobs;
    }
    // Takes the job with the highest number on the device. No job at all gives an empty result,
    // which Has then reports as not found.
    Lines LastJob(int Device) {
        auto body = FHost.DataStore().QueryValue(
            "SELECT body FROM device_queue WHERE device_ien = ?1 ORDER BY ien DESC LIMIT 1", {Device});
        Lines lines;
        if (!body) return lines;
        size_t start = 0;
        // The loop runs up to and including the size, so a body that ends in a line feed gives an
        // empty last line: "a" and a line feed become "a" and "".
        while (start <= body->size()) {
            size_t end = body->find('\n', start);
            if (end == std::string::npos) end = body->size();
            lines.push_back(body->substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
    // Looks for Part inside single lines, so a text that was wrapped over two lines is not found.
    static bool Has(const Lines& Text, const std::string& Part) {
        return std::any_of(Text.begin(), Text.end(), [&](const std::string& l) { return l.find(Part) != std::string::npos; });
    }
    // The form owns the edit and stays in the fixture, so that it outlives the pointer returned.
    // The next call replaces the form, so the earlier edit must be gone by then; the callers use
    // it as a temporary within one statement.
    std::unique_ptr<ui::TRichEdit> LayoutOf(const Lines& Text) {
        FForm = rtl::CreateUnique<ui::TForm>(nullptr);
        std::unique_ptr<ui::TRichEdit> edit(CreateReportTextComponent(FForm.get()));
        for (const std::string& line : Text) edit->Lines()->Add(line);
        return edit;
    }
    TfrmReports* Shown() {
        TfrmReports* page = Reports();
        page->DisplayPage();
        return page;
    }
    std::unique_ptr<ui::TForm> FForm;
};

// The column definitions of the layout cases: site, two printed columns, one not printed, a
// "SIG" column and a printed multi-line column.
void LayoutColumns(rtl::TStrings& c) {
    // In these definitions piece 1 is the title, 4 marks a multi-line column, 6 is the width, 7
    // says whether it is printed and 8 is a heading that replaces the title. "Drug" is therefore
    // printed 12 wide under the heading "Medication".
    for (const char* line : {"Facility^^^^^8^1", "Issued^^^^^10^1", "Drug^^^^^12^1^Medication", "Hidden^^^^^5^0",
                             "SIG^^^^^30^1", "Notes^^^1^^^1"})
        c.Add(line);
}

// From leaves out the leading lines; 2 skips the heading and its dashes.
Lines ToLines(const rtl::TStrings& Text, int From = 0) {
    Lines lines;
    for (int i = From; i < Text.Count(); ++i) lines.push_back(Text[i]);
    return lines;
}

}  // namespace

TEST_F(ReportPrintTest, ADevicePrintIsConfirmedOnlyByAZero) {
    struct Case {
        const char* reply;
        const char* message;
    } cases[] = {{"0", ""},
                 {"0^queued", ""},
                 {"1^Paper jam", "Paper jam"},
                 {"", PrintNotConfirmed},
                 {"-1", PrintNotConfirmed},
                 {"1^", PrintNotConfirmed}};
    for (const Case& c : cases) EXPECT_EQ(DevicePrintError(c.reply), c.message) << c.reply;
    // the same rule for the host's answers
    FHost.On("QBWRP PRINT REPORT", [](const devserver::Request&) { return devserver::Reply::Text("-1"); });
    std::string message;
    PrintReportsToDevice("QB_DS:DISCHARGE SUMMARY", "", "100001", "", "", "", nullptr, message, "1");
    EXPECT_EQ(message, PrintNotConfirmed);
}

TEST_F(ReportPrintTest, AReportPrintedOnAHostDeviceLandsInItsQueue) {
    std::string message;
    // The device is given as its number and name; the part before ';' chooses the queue. The
    // message is an output, and empty means that the job was taken.
    PrintReportsToDevice("QB_NURS:NURSING SHIFT RECORD", "", "100001", "", "", "", nullptr, message, "1;P-3N-NURSES");
    EXPECT_EQ(message, "");
    EXPECT_EQ(Queue(1), (Lines{"QBWRP PRINT REPORT|NURSING SHIFT RECORD"}));
    const Lines job = LastJob(1);
    EXPECT_TRUE(Has(job, "End of shift record.")) << job.size();
    // the device cuts at its right margin of 80
    for (const std::string& line : job) EXPECT_LE(line.size(), 80u) << line;
    // the handover line is wider than that: it goes on in the next lines, whole
    std::string joined;
    // The pieces are joined without a space because the device cuts at the margin and not between
    // words. The sentence comes out whole only if no character was lost.
    for (const std::string& line : job) joined += line;
    EXPECT_NE(joined.find("no sign of infection; next change due in 48 hours; the patient asks for the dressing to be"
                          " changed before breakfast."),
              std::string::npos);

    // a device that refuses jobs says why, and nothing is queued
    PrintReportsToDevice("QB_NURS:NURSING SHIFT RECORD", "", "100001", "", "", "", nullptr, message, "5");
    EXPECT_EQ(message, "P-CLINIC-BLUE is not taking jobs: it is slow to answer and its queue is full.");
    EXPECT_TRUE(Queue(5).empty());
    // so does a table report's layout
    rtl::TStringList lines;
    lines.Add("one row");
    PrintVReports(message, "5", "Table", &lines);
    EXPECT_EQ(message, "P-CLINIC-BLUE is not taking jobs: it is slow to answer and its queue is full.");
    // The same variable still holds the refusal from device 5, so the empty message below shows
    // that a successful print clears it.
    PrintVReports(message, "3;P-CCU-DESK", "Outpatient Prescriptions", &lines);
    EXPECT_EQ(message, "");
    EXPECT_EQ(Queue(3), (Lines{"QBWRP PRINT V REPORT|Outpatient Prescriptions"}));
    EXPECT_TRUE(Has(LastJob(3), "one row"));
}

TEST_F(ReportPrintTest, TheQualifierFormsTravelAsTheReportsProcedureReadsThem) {
    std::string message;
    struct Case {
        const char* qualifier;
        Lines sent;   // report parameter, type, days back, exam
    } cases[] = {
        {"T-30;T;5", {"QB_RAD:RADIOLOGY REPORTS~;;;5", "", "", ""}},
        {"d30;5", {"QB_RAD:RADIOLOGY REPORTS~;;;5", "", "30", ""}},
        {"h7:BRIEF CLINICAL", {"QB_RAD:RADIOLOGY REPORTS~", "7:BRIEF CLINICAL", "", ""}},
        {"i1234", {"QB_RAD:RADIOLOGY REPORTS~", "", "", "1234"}},
    };
    for (const Case& c : cases) {
        PrintReportsToDevice("QB_RAD:RADIOLOGY REPORTS", c.qualifier, "100001", "", "", "", nullptr, message, "1");
        const Lines sent = SentTo("QBWRP PRINT REPORT");
        // Asserted first, because the ranges and indexes below reach up to parameter 8.
        ASSERT_EQ(sent.size(), 9u) << c.qualifier;
        // Parameters 2 to 5 are compared as one block: report, type, days back and exam. A value
        // that lands in the wrong place fails even if it is right in itself.
        EXPECT_EQ(Lines(sent.begin() + 2, sent.begin() + 6), c.sent) << c.qualifier;
        if (c.qualifier[0] == 'T') {
            // two dates, the start before the stop, as host date-times
            EXPECT_NE(sent[7], "0");
            // The host's date-times are decimal numbers, so they are compared as numbers and not
            // as text.
            EXPECT_LT(std::stod(sent[7]), std::stod(sent[8]));
        } else {
            EXPECT_EQ(sent[7], "0") << c.qualifier;
        }
    }
}

TEST_F(ReportPrintTest, ARemoteSiteNotYetRetrievedIsToldAndNothingIsSent) {
    std::string message;
    // This string is the key under which a finished remote query is stored. The same text is
    // passed to the print calls, and a different range would not find the handle.
    const std::string query = "1^QB_RAD:RADIOLOGY REPORTS^^^^^^^T-30^T";
    PrintReportsToDevice("QB_RAD:RADIOLOGY REPORTS", "", "100001", "", query, "660", nullptr, message, "1");
    EXPECT_EQ(message, RemoteNotRetrieved);
    auto text = GetFormattedReport("QB_RAD:RADIOLOGY REPORTS", "", "100001", "", query, "660", nullptr, message);
    EXPECT_EQ(message, RemoteNotRetrieved);
    EXPECT_EQ(text->Count(), 0);
    // Both remote print procedures are counted: neither the host device nor the workstation path
    // may ask without a retrieved query.
    EXPECT_EQ(CallsOf("QBWRP PRINT REMOTE REPORT") + CallsOf("QBWRP PRINT WINDOWS REMOTE"), 0);

    // once its query has finished, the site's data print from its handle
    FHost.DataStore().Execute("INSERT INTO remote_job (user, station, polls, outcome, body) VALUES (?1, '660', 1,"
                              " 'done', 'CHEST 2 VIEWS at the other site: clear')",
                              {User->RUR()});
    // The highest handle is that of the job just inserted.
    const std::string handle = *FHost.DataStore().QueryValue("SELECT max(handle) FROM remote_job", {});
    // The list is created on demand, so it may not exist when this test runs alone.
    if (!RemoteReports) RemoteReports = std::make_unique<TRemoteReportList>();
    // Links the query to its handle. From here on the calls that were refused above find the
    // handle and print the site's data.
    RemoteReports->Add(query, handle);
    PrintReportsToDevice("QB_RAD:RADIOLOGY REPORTS", "", "100001", "", query, "660", nullptr, message, "1");
    EXPECT_EQ(message, "");
    EXPECT_TRUE(Has(LastJob(1), "CHEST 2 VIEWS at the other site: clear"));
    // The same query through the other path: the text is returned for the workstation's printer
    // instead of being queued.
    text = GetFormattedReport("QB_RAD:RADIOLOGY REPORTS", "", "100001", "", query, "660", nullptr, message);
    EXPECT_EQ(message, "");
    EXPECT_TRUE(Has(ToLines(*text), "CHEST 2 VIEWS at the other site: clear"));
}

TEST_F(ReportPrintTest, TheTableLayoutByCases) {
    rtl::TStringList columns;
    LayoutColumns(columns);
    const std::string longSig = "TAKE ONE TABLET BY MOUTH EVERY MORNING FOR BLOOD PRESSURE AND CALL IF DIZZY";
    // Builds a row with its cells in the order of LayoutColumns. The "x" belongs to the column
    // that is not printed, so it must not turn up in a result. Notes stays empty unless it is
    // given, which leaves out the multi-line part.
    auto row = [](const std::string& Site, const std::string& Sig, Lines Notes = {}) {
        TPrintedRow r;
        r.Site = Site;
        r.Cells = {{Site}, {"01/02/2026"}, {"LISINOPRIL 10MG TAB"}, {"x"}, {Sig}, Notes};
        return r;
    };
    {   // one site: no site column; the heading of the printed columns, cut or filled to width + 1
        rtl::TStringList out;
        // The first flag says that there are several sites and brings the site column in. The
        // second one turns on the wrapping of a long SIG.
        LayOutListReport(columns, {row("KESTREL VALE", "DAILY")}, false, true, out);
        ASSERT_EQ(out.Count(), 3);
        // A column takes its width and one space: "Issued" fills 10 + 1, "Medication" 12 + 1, and
        // "SIG" with 28 spaces 30 + 1. The multi-line column has no place in the heading.
        EXPECT_EQ(out[0], "Issued     Medication   SIG" + std::string(28, ' '));
        EXPECT_EQ(out[1], std::string(79, '-'));
        // "LISINOPRIL 10MG TAB" is cut to its 12 characters, "LISINOPRIL 1", and a space follows.
        EXPECT_EQ(out[2], "01/02/2026 LISINOPRIL 1 DAILY");
    }
    {   // several sites: the site leads, cut to its column
        rtl::TStringList out;
        LayOutListReport(columns, {row("KESTREL VALE", "DAILY")}, true, true, out);
        EXPECT_EQ(out[0].rfind("Facility Issued", 0), 0u) << out[0];
        // "KESTREL VALE" cut to 8 is "KESTREL" with its own space, so two spaces come before the
        // date.
        EXPECT_EQ(out[2], "KESTREL  01/02/2026 LISINOPRIL 1 DAILY");
    }
    {   // a long SIG wraps at spaces in the room left, its lines indented to the column
        rtl::TStringList out;
        LayOutListReport(columns, {row("S", longSig)}, false, true, out);
        ASSERT_GE(out.Count(), 4);
        // The SIG column starts at 11 + 13 = 24, which leaves 55 characters in a line of 79. The
        // text has 75 and therefore needs a second line.
        const size_t start = std::string("01/02/2026 LISINOPRIL 1 ").size();
        std::string joined;
        for (int i = 2; i < out.Count(); ++i) {
            EXPECT_LE(out[i].size(), 79u) << out[i];
            if (i > 2) { EXPECT_EQ(out[i].substr(0, start), std::string(start, ' ')) << out[i]; }
            // Wrapping uses up the space at the break, so one is put back between the parts before
            // they are compared.
            joined += (i > 2 ? " " : "") + out[i].substr(start);
        }
        EXPECT_EQ(joined, longSig);
        // without the wrap rule (the Labs tab's) the SIG is cut to its column
        rtl::TStringList cut;
        LayOutListReport(columns, {row("S", longSig)}, false, false, cut);
        ASSERT_EQ(cut.Count(), 3);
        EXPECT_EQ(cut[2], "01/02/2026 LISINOPRIL 1 " + longSig.substr(0, 30));
    }
    {   // a multi-line column follows the row's line, named, and the row ends with "="
        rtl::TStringList out;
        // Two rows, so the difference shows: the row with notes is closed by a line of "=", while
        // the one without notes is a single line and gets none.
        LayOutListReport(columns, {row("S", "DAILY", {"Counselled.", "Renew in 90 days."}), row("S", "BID")}, false,
                         true, out);
        EXPECT_EQ(ToLines(out, 2),
                  (Lines{"01/02/2026 LISINOPRIL 1 DAILY", "Notes", "Counselled.", "Renew in 90 days.",
                         std::string(79, '='), "01/02/2026 LISINOPRIL 1 BID"}));
    }
    {   // a page break after every 40 lines
        std::vector<TPrintedRow> rows(45, row("S", "DAILY"));
        rtl::TStringList out;
        LayOutListReport(columns, rows, false, true, out);
        // The heading, the dashes and 45 rows make 47 lines, and the page break is one more.
        ASSERT_EQ(out.Count(), 47 + 1);
        // Forty lines come before the break: 2 for the heading and 38 rows. The 7 rows that remain
        // do not reach a second break, and the heading is not repeated after it.
        EXPECT_EQ(out[40], ReportPageBreak);
        EXPECT_EQ(out[39], "01/02/2026 LISINOPRIL 1 DAILY");
        const Lines all = ToLines(out);
        EXPECT_EQ(std::count(all.begin(), all.end(), std::string(ReportPageBreak)), 1);
    }
    {   // no printed column: no heading, no dashes
        rtl::TStringList none;
        none.Add("Facility^^^^^8^0");
        none.Add("Issued^^^^^10^0");
        rtl::TStringList out;
        LayOutListReport(none, {row("S", "DAILY")}, false, true, out);
        // The row still yields its line, which is empty because no column is printed.
        EXPECT_EQ(ToLines(out), (Lines{""}));
    }
}

TEST_F(ReportPrintTest, ThePageFitsLongAndWideTextsOntoThePaper) {
    SelectPatient("100001");
    const std::string pdf = PrintToPdf();
    Lines text;
    for (int i = 1; i <= 120; ++i) text.push_back("line " + std::to_string(i));
    // Has 153 characters and no space, so it cannot be broken between words. "END" shows whether
    // the tail was lost.
    const std::string wide = std::string(150, 'W') + "END";
    text.push_back(wide);
    std::string message;
    // The last argument puts a header with the title on each sheet; with false, as in the next
    // test, just the text is printed.
    PrintWindowsReport(LayoutOf(text).get(), ReportPageBreak, "Long", message, true);
    EXPECT_EQ(message, "");
    const std::vector<Lines> pages = PdfPages(pdf);
    ASSERT_GT(pages.size(), 1u) << "the text runs on to further sheets";
    Lines printed;
    for (const Lines& page : pages) {
        EXPECT_EQ(page[0], "Long") << "each sheet has the header again";
        // Keeps the lines of the test text and passes over the header lines, so that the text can
        // be compared across the sheets.
        for (const std::string& line : page)
            if (line.rfind("line ", 0) == 0 || line.rfind("WW", 0) == 0 || line == "END") printed.push_back(line);
    }
    // The 120 short lines and at least two for the wide one, which shows that it was broken.
    ASSERT_GE(printed.size(), 122u);
    for (int i = 1; i <= 120; ++i) EXPECT_EQ(printed[static_cast<size_t>(i - 1)], "line " + std::to_string(i));
    // the wide line goes on in the next line, with nothing lost
    std::string rejoined;
    // Whatever follows the short lines belongs to the wide line; its parts are joined without a
    // separator.
    for (size_t i = 120; i < printed.size(); ++i) rejoined += printed[i];
    EXPECT_EQ(rejoined, wide);
}

TEST_F(ReportPrintTest, OneLineIsPrintedAndNothingIsSaid) {
    struct Case {
        Lines text;
        const char* message;
        bool prints;
    } cases[] = {
        {{"Just one line of text"}, "", true},
        {{"", ReportPageBreak, ""}, NothingToPrint, false},
        {{}, NothingToPrint, false},
        {{"1^No report is available."}, "No report is available.", false},
    };
    for (const Case& c : cases) {
        // Each case starts without a file, so the existence of the PDF tells whether this case
        // printed.
        const std::string pdf = PrintToPdf();
        std::string message;
        PrintWindowsReport(LayoutOf(c.text).get(), ReportPageBreak, "One", message, false);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(std::filesystem::exists(pdf), c.prints);
        if (c.prints) { EXPECT_EQ(PdfPages(pdf), (std::vector<Lines>{{"Just one line of text"}})); }
    }
}

TEST_F(ReportPrintTest, TheChartIsDrawnFittedAndTheClipboardIsLeftAlone) {
    // A narrow and a very wide chart: both have to be fitted to one page.
    for (int width : {400, 2400}) {
        auto form = rtl::CreateUnique<ui::TForm>(nullptr);
        form->SetClientSize(width, 300);
        auto* chart = rtl::Create<ui::TChart>(form.get());
        chart->SetParent(form.get());
        chart->SetBounds(0, 0, width, 300);
        chart->Title()->SetText("Potassium trend");
        form->Show();
        // Put there before printing and compared afterwards, since drawing a chart by way of the
        // clipboard would replace what the user had copied.
        ui::Clipboard()->SetAsText("the user's own copy");
        const std::string pdf = PrintToPdf();
        PrintGraph(chart, "Lab graph " + std::to_string(width));
        EXPECT_EQ(ui::Clipboard()->AsText(), "the user's own copy") << width;
        const std::vector<Lines> pages = PdfPages(pdf);
        ASSERT_EQ(pages.size(), 1u) << width;
        EXPECT_TRUE(Has(pages[0], "Lab graph " + std::to_string(width)));
        // the chart's own texts come through as text: the chart was drawn, not an empty picture
        EXPECT_TRUE(Has(pages[0], "Potassium trend")) << width;
    }
    // a chart without size prints nothing and says so
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* empty = rtl::Create<ui::TChart>(form.get());
    empty->SetParent(form.get());
    empty->SetBounds(0, 0, 0, 0);
    const std::string pdf = PrintToPdf();
    // The error comes before the print job starts, so no file is left behind.
    EXPECT_THROW(PrintGraph(empty, "Nothing"), ui::EPrinter);
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(ReportPrintTest, TheBitmapIsStretchedIntoTheRectangle) {
    ui::TBitmap source;
    source.SetSize(2, 1);
    source.SetPixel(0, 0, ui::clRed);
    source.SetPixel(1, 0, ui::clBlue);
    ui::TBitmap target;
    target.SetSize(20, 10);
    target.Canvas()->Brush()->SetColor(ui::clWhite);
    target.Canvas()->FillRect(ui::Rect(0, 0, 20, 10));
    // The rectangle is 12 wide and 6 high, so each of the two source pixels covers 6 columns: red
    // 4 to 9, blue 10 to 15. The points tested, 5 and 14, lie inside these halves.
    PrintBitmap(target.Canvas(), ui::Rect(4, 2, 16, 8), &source);
    EXPECT_EQ(target.Pixel(5, 4), ui::clRed);
    EXPECT_EQ(target.Pixel(14, 4), ui::clBlue);
    EXPECT_EQ(target.Pixel(1, 1), ui::clWhite) << "outside the rectangle";
}

// ---- the device dialog and the page's print requests

TEST_F(ReportPrintTest, ShowingTheReportsTabOffersFileVersusPrintForIt) {
    // Cleared first, so the value checked can come only from showing the page.
    FFrame.PrintFor = 0;
    Shown();
    EXPECT_EQ(FFrame.PrintFor, CT_REPORTS);
}

TEST_F(ReportPrintTest, EveryPrintRequestThatCannotPrintSaysWhy) {
    TfrmReports* page = Shown();
    // A case runs the report, changes the page with prepare and then asks for the print. The box
    // is compared as the caption, a colon and the text.
    struct Case {
        const char* path;
        std::function<void()> prepare;
        const char* box;
    } cases[] = {
        {"Other Reports", [] {}, "No Report Selected: No report is currently selected."},
        {"Date Range Reports>Outpatient Prescriptions", [] {},
         "No Items Selected: Please select one or more items from the list to be printed."},
        {"Date Range Reports>Outpatient Prescriptions",
         [page] { page->lvReports->Items()->Clear(); },
         "No Items to Print: There are no items to be printed."},
        {"Date Range Reports>Radiology Reports", [page] { page->lstQualifier->SetItemIndex(-1); },
         "Incomplete Information: Please select from one of the Date Range items before printing"},
    };
    bool shown = false;
    // Answers Cancel and notes the fact, so a dialog opened by mistake fails the test at the end
    // instead of blocking it.
    ui::TModalHandlerScope never([&](ui::TCustomForm&) {
        shown = true;
        return ui::mrCancel;
    });
    for (const Case& c : cases) {
        Run(page, c.path);
        c.prepare();
        // Cleared after Run and prepare, so just the box of the print request is left to compare.
        FBoxes.clear();
        page->RequestPrint();
        EXPECT_EQ(FBoxes, (std::vector<std::string>{c.box})) << c.path;
    }
    // the popups' Print asks the same
    Run(page, "Other Reports");
    FBoxes.clear();
    page->Print1->Click();
    page->Print2->Click();
    EXPECT_EQ(FBoxes.size(), 2u);
    EXPECT_FALSE(shown) << "no dialog for a report that cannot print";
}

TEST_F(ReportPrintTest, TheDialogListsTheDevicesAndRefusesOKWithoutOne) {
    TfrmReports* page = Shown();
    Run(page, "Clinical Reports>Discharges>Recent Discharges>Discharge Summary");
    // The same dialog without and with a workstation printer. The checks compare with the flag, so
    // they also require that the two entries for it are missing when there is none.
    for (bool printers : {false, true}) {
        ui::SetInstalledPrinters(printers ? std::vector<std::string>{"Ward laser"} : std::vector<std::string>{});
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = dynamic_cast<TfrmReportPrt&>(Form);
            EXPECT_EQ(form.Caption(), "Report Print Device Selection");
            EXPECT_EQ(form.lblReportsTitle->Text(), "Discharge Summary");
            rtl::TStrings* items = form.cboDevice->Items();
            EXPECT_EQ(items->Strings(0) == WindowsPrinterItem, printers);
            EXPECT_EQ(items->Count() > 1 && items->Strings(1) == OstrelPrintersSeparator, printers);
            // the user's default device from the host is current and chosen
            EXPECT_EQ(form.cboDevice->ItemID(), "1;P-3N-NURSES");
            EXPECT_EQ(form.lblPrintTo->Caption(), "Print Report on:  P-3N-NURSES");
            // The change handler is called after the selection, since it is what fills in the
            // margin, the page length and the label.
            form.cboDevice->SelectByID("3;P-CCU-DESK");
            form.cboDeviceChange(form.cboDevice);
            EXPECT_EQ(form.txtRightMargin->Text(), "132__");   // five digit places
            EXPECT_EQ(form.txtPageLength->Text(), "66___");
            EXPECT_EQ(form.lblPrintTo->Caption(), "Print Report on:  P-CCU-DESK");
            // Takes the choice away again, so OK has nothing to print on. It must say so and leave
            // the dialog open.
            form.cboDevice->SetItemIndex(-1);
            FBoxes.clear();
            form.cmdOK->Click();
            EXPECT_EQ(FBoxes, (std::vector<std::string>{"Device Not Selected: A device must be selected to print, or "
                                                        "press 'Cancel' to not print."}));
            EXPECT_TRUE(form.Visible()) << "the dialog stays open";
            form.cmdCancel->Click();
            return ui::mrCancel;
        });
        page->RequestPrint();
    }
    EXPECT_TRUE(Queue(1).empty() && Queue(3).empty()) << "Cancel prints nothing";
}

TEST_F(ReportPrintTest, OKOnAHostDeviceQueuesTheReportAndKeepsTheDevice) {
    TfrmReports* page = Shown();
    Run(page, "Clinical Reports>Discharges>Recent Discharges>Discharge Summary");
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmReportPrt&>(Form);
        // Selecting the device and checking the default box makes OK do three things: queue the
        // job, save the device as the user's default on the host and make it the session's current
        // printer.
        form.cboDevice->SelectByID("6;P-RECORDS");
        form.chkDefault->SetChecked(true);
        form.cmdOK->Click();
        return ui::mrOk;
    });
    page->RequestPrint();
    EXPECT_EQ(Queue(6), (Lines{"QBWRP PRINT REPORT|DISCHARGE SUMMARY"}));
    EXPECT_EQ(GetDefaultPrinter(User->RUR(), 0), "6;P-RECORDS");
    EXPECT_EQ(User->CurrentPrinter(), "6;P-RECORDS");

    // a refusing device's reason is a print error; it still becomes the current printer
    ui::TModalHandlerScope refused([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmReportPrt&>(Form);
        // The dialog opens on the device used last, not on the first one in the list.
        EXPECT_EQ(form.cboDevice->ItemID(), "6;P-RECORDS");
        form.cboDevice->InitLongList("P-CLINIC");   // typed into the list
        form.cboDevice->SelectByID("5;P-CLINIC-BLUE");
        FBoxes.clear();
        form.cmdOK->Click();
        return ui::mrOk;
    });
    page->RequestPrint();
    EXPECT_EQ(FBoxes, (std::vector<std::string>{
                          "Print Error: P-CLINIC-BLUE is not taking jobs: it is slow to answer and its queue is full."}));
    // The current printer and the saved default part here: the refused device is current for the
    // session, while the default stays at the one saved before.
    EXPECT_EQ(User->CurrentPrinter(), "5;P-CLINIC-BLUE");
    EXPECT_EQ(GetDefaultPrinter(User->RUR(), 0), "6;P-RECORDS") << "not saved unless asked";
}

TEST_F(ReportPrintTest, AWorkstationDefaultSkipsTheDialogAndPrintsTheHostsPages) {
    TfrmReports* page = Shown();
    Run(page, "Date Range Reports>Nursing Shift Record");
    // The print file is set first, and the fixture's empty printer list is then given back, so the
    // file counts as an installed printer. Without the second step the dialog would come up.
    const std::string pdf = PrintToPdf();
    ui::SetInstalledPrinters(std::nullopt);   // the PDF file is the workstation's printer
    SaveDefaultPrinter("WIN");
    // The current printer is what lets the request go past the dialog, as long as the workstation
    // has a printer.
    User->SetCurrentPrinter(WindowsPrinterID);
    bool shown = false;
    ui::TModalHandlerScope never([&](ui::TCustomForm&) {
        shown = true;
        return ui::mrCancel;
    });
    page->RequestPrint();
    EXPECT_FALSE(shown);
    const std::vector<Lines> pages = PdfPages(pdf);
    // 154 lines at 55 a page give two full pages and a third with 44.
    ASSERT_EQ(pages.size(), 3u) << "154 lines in the host's pages of 55";
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i][0], "NURSING SHIFT RECORD") << "the host's own heading on page " << i + 1;
        EXPECT_EQ(pages[i].back(), "Page " + std::to_string(i + 1));
        // The host's pages already have their heading and page number, so the workstation must not
        // add its patient header.
        EXPECT_FALSE(Has(pages[i], "(68)")) << "no patient header of this workstation's";
    }
    EXPECT_EQ(pages[0][4], "Nursing shift record, 3 North");
    EXPECT_TRUE(Has(pages[2], "End of shift record."));

    // with no printer left on this workstation the dialog is shown, to choose a host device
    ui::SetInstalledPrinters(std::vector<std::string>{});
    page->RequestPrint();
    EXPECT_TRUE(shown);
    // The text behind the check is evaluated only when it fails, that is when there is a box, so
    // front() is not called on an empty list.
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
}

TEST_F(ReportPrintTest, ChosenTableRowsAreLaidOutForADeviceAndForThisWorkstation) {
    TfrmReports* page = Shown();
    Run(page, "Date Range Reports>Outpatient Prescriptions");
    ASSERT_EQ(page->lvReports->Items()->Count(), 2);
    // One of the two rows is chosen, and the print then takes the chosen rows rather than the
    // whole list.
    page->lvReports->Items()->Item(0)->SetSelected(true);
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmReportPrt&>(Form);
        form.cboDevice->SelectByID("3;P-CCU-DESK");
        form.cmdOK->Click();
        return ui::mrOk;
    });
    page->RequestPrint();
    EXPECT_EQ(Queue(3), (Lines{"QBWRP PRINT V REPORT|Outpatient Prescriptions"}));
    const Lines job = LastJob(3);
    // Heading and rows follow the widths of the report's own definition: the drug is printed whole
    // here, and the SIG wraps under its column.
    EXPECT_TRUE(Has(job, "Issued     Drug                   SIG")) << job.size();
    EXPECT_TRUE(Has(job, "LISINOPRIL 10MG TAB    TAKE ONE TABLET BY MOUTH EVERY"));
    EXPECT_TRUE(Has(job, "Pharmacist Notes"));
    EXPECT_TRUE(Has(job, "Renewal due in 90 days."));
    EXPECT_FALSE(Has(job, "METFORMIN")) << "only the chosen row";

    // this workstation's printer: the same lines, under the patient header
    const std::string pdf = PrintToPdf();
    // Gives the workstation a printer again, so the dialog offers it and the job goes to the PDF.
    ui::SetInstalledPrinters(std::nullopt);
    ui::TModalHandlerScope windows([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmReportPrt&>(Form);
        form.cboDevice->SelectByID(WindowsPrinterID);
        form.cmdOK->Click();
        return ui::mrOk;
    });
    page->RequestPrint();
    const std::vector<Lines> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(Has(pages[0], "ASHFORD,MIRA J"));
    EXPECT_TRUE(Has(pages[0], "Counselled on dizziness when standing up."));
    EXPECT_TRUE(Has(pages[0], "CALL YOUR PROVIDER"));
}

TEST_F(ReportPrintTest, TheWorkloadReportPrintsOnlyOnAHostDevice) {
    TfrmReports* page = Shown();
    Run(page, "Date Range Reports>Encounter Workload");
    // A date range must be chosen, or the request would end in the message about incomplete
    // information before the dialog opens.
    ASSERT_GE(page->lstQualifier->ItemIndex(), 0);
    const std::string pdf = PrintToPdf();
    ui::SetInstalledPrinters(std::nullopt);
    ui::TModalHandlerScope windows([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmReportPrt&>(Form);
        // The dialog still offers the workstation's printer for this report. The refusal comes as
        // a print error after OK, and no file is written.
        form.cboDevice->SelectByID(WindowsPrinterID);
        FBoxes.clear();
        form.cmdOK->Click();
        return ui::mrOk;
    });
    page->RequestPrint();
    EXPECT_EQ(FBoxes, (std::vector<std::string>{"Print Error: The Tarsel report can only be printed by Ostrel printer."}));
    EXPECT_FALSE(std::filesystem::exists(pdf));
    ui::TModalHandlerScope host([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmReportPrt&>(Form);
        EXPECT_EQ(form.cboDevice->ItemID(), WindowsPrinterID) << "the last device chosen";
        // The list is filled from the given start before the device is selected by its number, as
        // when the user types into it.
        form.cboDevice->InitLongList("P-3N");
        form.cboDevice->SelectByID("1;P-3N-NURSES");
        form.cmdOK->Click();
        return ui::mrOk;
    });
    page->RequestPrint();
    ASSERT_EQ(Queue(1), (Lines{"QBWZJ01 WZPRINT|Workload capture: patient encounters"}));
    // Printing leaves its type and device in the shared report object; the device is the bare
    // number without the name.
    EXPECT_EQ(uWZJReport->FReportType, "P");
    EXPECT_EQ(uWZJReport->FPrintDEV, "1");
    // a device that turns the job away says so
    ui::TModalHandlerScope refused([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmReportPrt&>(Form);
        form.cboDevice->InitLongList("P-CLINIC");
        form.cboDevice->SelectByID("5;P-CLINIC-BLUE");
        FBoxes.clear();
        form.cmdOK->Click();
        return ui::mrOk;
    });
    page->RequestPrint();
    EXPECT_EQ(FBoxes, (std::vector<std::string>{
                          "Print Error: P-CLINIC-BLUE is not taking jobs: it is slow to answer and its queue is full."}));
    // The refusal is shown to the user, and the job must not be in the queue as well.
    EXPECT_TRUE(Queue(5).empty());
}

TEST_F(ReportPrintTest, TheAdhocSummaryPrintsItsComponentsAndAHostMessageIsAPrintError) {
    rtl::TStringList components;
    components.Add("21;ADR^^^^^^^");
    std::string message;
    // The ad hoc summary has no fixed content, so its component lines go along; the other reports
    // pass nullptr here.
    PrintReportsToDevice("QB_ADHOC:ADHOC REPORT", "h0", "100001", "", "", "", &components, message, "1");
    EXPECT_EQ(message, "");
    const Lines job = LastJob(1);
    EXPECT_TRUE(Has(job, "PENICILLIN (drug) severe: hives, wheezing"));

    TfrmReports* page = Shown();
    Run(page, "Clinical Reports>Discharges>Recent Discharges>Discharge Summary");
    const std::string pdf = PrintToPdf();
    ui::SetInstalledPrinters(std::nullopt);
    // A reply that starts with "1^" is a message and not a page, so it must reach the user as an
    // error and not be printed.
    FHost.On("QBWRP PRINT WINDOWS REPORT",
             [](const devserver::Request&) { return devserver::Reply::Text("1^The report is being rebuilt."); });
    ui::TModalHandlerScope windows([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmReportPrt&>(Form);
        form.cboDevice->SelectByID(WindowsPrinterID);
        FBoxes.clear();
        form.cmdOK->Click();
        return ui::mrOk;
    });
    page->RequestPrint();
    EXPECT_EQ(FBoxes, (std::vector<std::string>{"Print Error: The report is being rebuilt."}));
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(ReportPrintTest, APatientChangeClosesTheOpenModelessBoxes) {
    rtl::TStringList lines;
    lines.Add("the previous patient's allergies");
    // Counts the boxes really freed, which is a different moment from their being closed.
    int destroyed = 0;
    TfrmReportBox* first = ModelessReportBox(&lines, "One", false);
    TfrmReportBox* second = ModelessReportBox(&lines, "Two", true);
    for (TfrmReportBox* box : {first, second}) box->OnDestroy = [&destroyed](rtl::TObject*) { ++destroyed; };
    // Closing only hides the box; it is freed when the messages are processed. One box therefore
    // goes the normal way before the patient change.
    second->Close();   // the user closes one
    ui::Application->ProcessMessages();
    EXPECT_EQ(destroyed, 1);
    // Closes the boxes still open. The second one is already freed, so the list of open boxes must
    // no longer hold it, or this call would touch a deleted form.
    CloseModelessReportBoxes();
    EXPECT_FALSE(first->Visible());
    ui::Application->ProcessMessages();
    EXPECT_EQ(destroyed, 2) << "freed as after the user's close";
    CloseModelessReportBoxes();   // none left: nothing to do
}

}  // namespace zelt::test
