// Printing the Labs tab's reports against the in-process host: the tab's print requests, the lab
// print dialog (devices, no device, each device kind landing in the host's queue or in a PDF read
// back), the lab print replies and the remote site not yet retrieved, and the lab graph on a page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "LabsFixture.h"
#include "chart/fDeviceSelect.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "labs/fLabPrint.h"
#include "labs/fLabTests.h"
#include "labs/rLabs.h"
#include "platform/chart/Chart.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Printers.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fReportsPrint.h"
#include "reports/rReports.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

// Prints the Labs tab's reports against the in-process host and checks where each one ends up: in
// a device's queue, in a PDF read back, or nowhere with a message. Most tests bring up a view with
// Run, answer the print dialog in a modal handler and call RequestPrint; others call
// PrintLabsToDevice, GetFormattedLabReport or LayOutListReport directly. Handlers must be in place
// before the request, since the dialog is answered while that call is running. Printers, the print
// dialog handler and the remote reports are shared by the whole process, so the fixture puts them
// back after each test.
double Today() { return std::floor(DateTimeToWQDateTime(rtl::Date())); }
// The days come off the rtl date, which counts in days, before it is converted. The floor leaves
// no time of day, so callers can add 0.2359 for the end of a range.
double DaysAgo(int Days) { return std::floor(DateTimeToWQDateTime(rtl::Date() - Days)); }

bool Has(const Lines& Text, const std::string& Part) {
    return std::any_of(Text.begin(), Text.end(), [&](const std::string& l) { return l.find(Part) != std::string::npos; });
}

Lines ToLines(const rtl::TStrings& Text) {
    Lines lines;
    for (int i = 0; i < Text.Count(); ++i) lines.push_back(Text[i]);
    return lines;
}

class LabPrintTest : public LabsTest {
protected:
    // Starts with no current printer and an empty printer list, so the machine running the tests
    // has no say in the outcome. A test that needs a printer names one itself.
    LabPrintTest() {
        User->SetCurrentPrinter("");
        ui::SetInstalledPrinters(std::vector<std::string>{});
    }
    ~LabPrintTest() override {
        ui::SetPrintDialogHandler(nullptr);
        ui::SetInstalledPrinters(std::nullopt);
        ui::SetPrintToFile("");
        // The remote report list may not exist, as it is created only when needed; its entries
        // would otherwise reach the next test.
        if (RemoteReports) RemoteReports->Clear();
    }
    // Gives one line per job, procedure|title, oldest first, so a comparison with the whole list
    // also shows that nothing else was queued.
    Lines Queue(int Device) {
        Lines jobs;
        for (const auto& row : FHost.DataStore().Query(
                 "SELECT procedure || '|' || title FROM device_queue WHERE device_ien = ?1 ORDER BY ien", {Device}))
            jobs.push_back(row[0].value_or(""));
        return jobs;
    }
    // The newest job is the one with the highest ien. An empty queue gives an empty string.
    std::string LastJob(int Device) {
        return FHost.DataStore()
            .QueryValue("SELECT body FROM device_queue WHERE device_ien = ?1 ORDER BY ien DESC LIMIT 1", {Device})
            .value_or("");
    }
    // The graph of potassium on serum over six months.
    TfrmLabs* Graph() {
        // The answer is set up before the Graph view runs, because that view opens the test
        // dialog.
        AnswerDialogs([](TfrmLabTestDialog& d) {
            d.cboTests->SelectByID("2");
            d.cboSpecimen->SelectByID("72");
            d.cmdOK->Click();
        });
        TfrmLabs* page = Page();
        Run(page, "Graph");
        ChooseDate("183");
        return page;
    }
};

}  // namespace

TEST_F(LabPrintTest, ShowingTheLabsTabOffersFilePrintForIt) {
    // Cleared first, so that CT_LABS can only come from showing the page.
    FFrame.PrintFor = 0;
    Page()->DisplayPage();
    EXPECT_EQ(FFrame.PrintFor, CT_LABS);
}

TEST_F(LabPrintTest, ShownAgainTheTabKeepsTheViewsListsAsTheyWere) {
    TfrmLabs* page = Page();
    Run(page, "Cumulative");
    ASSERT_TRUE(page->lstDates->Visible());
    ASSERT_FALSE(page->lstQualifier->Visible());
    // Counted before the page is shown again; the same count afterwards proves that the report was
    // not fetched a second time.
    const int calls = CallsOf("QBWZWR CUMULATIVE");
    page->DisplayPage();   // back from another tab, as after File > Print
    EXPECT_TRUE(page->lstDates->Visible());
    EXPECT_FALSE(page->lstQualifier->Visible()) << "the Reports tab's range list has no place on the view";
    EXPECT_FALSE(page->lblQualifier->Visible());
    EXPECT_EQ(CallsOf("QBWZWR CUMULATIVE"), calls);
}

TEST_F(LabPrintTest, EveryPrintRequestThatCannotPrintSaysWhy) {
    TfrmLabs* page = Page();
    // Returns an action that sets the page's report fields directly, without running a view. The
    // inner lambda copies its values, since it runs after this call has returned.
    auto state = [page](const char* Type, const char* ID, int Kind) {
        return [=] {
            page->uReportType = Type;
            page->uRptID = ID;
            page->uQualifierType = Kind;
        };
    };
    // The rows run in order on one page, so a row without a path starts from whatever the row
    // before it left behind.
    struct Case {
        const char* path;   // run first, when set
        std::function<void()> prepare;
        const char* box;    // empty: nothing is said and nothing prints
    } cases[] = {
        {"Most Recent", [] {}, "No Print Available: Unable to print 'Most Recent' report."},
        {nullptr, state("R", "5:WORKSHEET", 0), "No Print Available: Unable to print 'Worksheet' report."},
        {nullptr, state("M", "", 0), "No Report Selected: No report is currently selected."},
        {nullptr, state("R", "", 0), "No Report Selected: No report is currently selected."},
        {nullptr, state("R", "123:THREE DIGITS", 0), "No Report Selected: No report is currently selected."},
        {"Microbiology Reports", [page] { page->lstQualifier->SetItemIndex(-1); },
         "Incomplete Information: Please select from one of the Date Range items before printing"},
        {nullptr,
         [page, state] {
             state("V", "22:TABLE", 0)();
             page->uHState = ";LTAB";
             page->lvReports->Items()->Clear();
         },
         "No Items to Print: There are no items to be printed."},
        {nullptr,
         [page, state] {
             state("V", "22:TABLE", 0)();
             page->uHState = ";LTAB";
             page->lvReports->Items()->Add()->SetCaption("row");
         },
         "No Items Selected: Please select one or more items from the list to be printed."},
        // the graph prints only while its chart shows; an unknown view prints nothing
        {nullptr, [page, state] { state("R", "6:GRAPH", 0)(); page->chtChart->SetVisible(false); }, ""},
        {nullptr, state("R", "27:AUTOPSY", 0), ""},
    };
    // Set by either kind of dialog, modal form or system print dialog, and expected to stay false
    // through the whole test. Both handlers also refuse, so nothing could print even if one
    // opened.
    bool shown = false;
    ui::TModalHandlerScope never([&](ui::TCustomForm&) {
        shown = true;
        return ui::mrCancel;
    });
    ui::SetPrintDialogHandler([&](ui::TPrintDialog&) {
        shown = true;
        return false;
    });
    for (const Case& c : cases) {
        if (c.path) Run(page, c.path);
        c.prepare();
        FBoxes.clear();
        page->RequestPrint();
        // The whole list is compared, so each refusal must give exactly one message, and an empty
        // box means none at all.
        EXPECT_EQ(FBoxes, *c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{})
            << (c.path ? c.path : page->uRptID);
    }
    // the popups' Print asks the same
    Run(page, "Most Recent");
    // Cleared once for both popups: two clicks must leave two messages.
    FBoxes.clear();
    ASSERT_TRUE(page->Print1 && page->Print2);
    page->Print1->Click();
    page->Print2->Click();
    EXPECT_EQ(FBoxes.size(), 2u);
    EXPECT_FALSE(shown) << "no dialog for a report that cannot print";
}

TEST_F(LabPrintTest, TheDialogListsTheDevicesAndRefusesOKWithoutOne) {
    TfrmLabs* page = Page();
    Run(page, "Cumulative");
    // The fixture left the workstation without printers, so one is named before the dialog opens.
    ui::SetInstalledPrinters(std::vector<std::string>{"Ward laser"});
    int opened = 0;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        // The cast to a reference throws if any form other than the lab print dialog opens.
        auto& form = dynamic_cast<TfrmLabPrint&>(Form);
        ++opened;
        EXPECT_EQ(form.Caption(), "Lab Print Device Selection");
        EXPECT_EQ(form.lblReportsTitle->Text(), page->lblTitle->Caption());
        EXPECT_EQ(form.FReports, "21");
        EXPECT_EQ(form.cboDevice->Items()->Strings(0), WindowsPrinterItem);
        EXPECT_EQ(form.cboDevice->Items()->Strings(1), OstrelPrintersSeparator);
        EXPECT_EQ(form.cboDevice->ItemID(), "1;P-3N-NURSES") << "the user's default from the host";
        // Takes away the default choice, so that OK has no device to work with.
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
    // The checks above run only if the handler is called; this count shows that it was, exactly
    // once.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(CallsOf("QBWRP PRINT LAB REPORTS") + CallsOf("QBWRP WINPRINT LAB REPORTS"), 0) << "Cancel prints nothing";
}

TEST_F(LabPrintTest, OKOnAHostDeviceQueuesTheViewWithItsRangeAndKeepsTheDevice) {
    TfrmLabs* page = Page();
    Run(page, "Cumulative");
    ChooseDate("183");
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmLabPrint&>(Form);
        // The number in front of the semicolon is the device's ien, the one Queue and LastJob
        // take: 3;P-CCU-DESK lands in Queue(3).
        form.cboDevice->SelectByID("3;P-CCU-DESK");
        form.chkDefault->SetChecked(true);
        form.cmdOK->Click();
        return ui::mrOk;
    });
    FBoxes.clear();
    page->RequestPrint();
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
    const Lines sent = SentTo("QBWRP PRINT LAB REPORTS");
    // Stops the test here if parameters are missing, because the lines below index up to the
    // seventh.
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[0], "3;P-CCU-DESK");
    EXPECT_EQ(sent[1], "100001");
    EXPECT_EQ(sent[2], "21");
    EXPECT_EQ(sent[3], "183");
    // The dates are compared as numbers with a small tolerance, so the way the decimals are
    // written out does not matter.
    EXPECT_NEAR(std::stod(sent[5]), DaysAgo(183), 1e-6) << "start before end";
    EXPECT_NEAR(std::stod(sent[6]), Today() + 0.2359, 1e-6);
    EXPECT_EQ(Queue(3), (Lines{"QBWRP PRINT LAB REPORTS|LABORATORY CUMULATIVE"}));
    EXPECT_NE(LastJob(3).find("POTASSIUM"), std::string::npos) << LastJob(3);
    // The ticked box saves the device as the user's default, and the choice also becomes the
    // session's current printer. The second half leaves the box alone and changes only the current
    // printer.
    EXPECT_EQ(GetDefaultPrinter(User->RUR(), 0), "3;P-CCU-DESK");
    EXPECT_EQ(User->CurrentPrinter(), "3;P-CCU-DESK");

    // a refusing device's reason, and a reply the host did not confirm, are print errors
    ui::TModalHandlerScope refused([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmLabPrint&>(Form);
        form.cboDevice->InitLongList("P-CLINIC");
        form.cboDevice->SelectByID("5;P-CLINIC-BLUE");
        form.cmdOK->Click();
        return ui::mrOk;
    });
    FBoxes.clear();
    page->RequestPrint();
    EXPECT_EQ(FBoxes, (std::vector<std::string>{
                          "Print Error: P-CLINIC-BLUE is not taking jobs: it is slow to answer and its queue is full."}));
    EXPECT_EQ(User->CurrentPrinter(), "5;P-CLINIC-BLUE");
    EXPECT_EQ(GetDefaultPrinter(User->RUR(), 0), "3;P-CCU-DESK") << "not saved unless asked";
    // From here the host answers the print call with -1, which the page must report as a job that
    // was not confirmed.
    FHost.On("QBWRP PRINT LAB REPORTS", [](const devserver::Request&) { return devserver::Reply::Text("-1"); });
    FBoxes.clear();
    page->RequestPrint();
    EXPECT_EQ(FBoxes, (std::vector<std::string>{std::string("Print Error: ") + PrintNotConfirmed}));
}

TEST_F(LabPrintTest, ALabTextReportOfTheTreePrintsByItsID) {
    TfrmLabs* page = Page();
    Run(page, "Chemistry Panel");
    // This report has no date range to choose, so the test goes straight to printing.
    ASSERT_EQ(page->uQualifierType, 0);
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmLabPrint&>(Form);
        EXPECT_EQ(form.FReports, "QB_LCH:CHEMISTRY PANEL");
        form.cboDevice->SelectByID("1;P-3N-NURSES");
        form.cmdOK->Click();
        return ui::mrOk;
    });
    FBoxes.clear();
    page->RequestPrint();
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
    // The job's title is the part of the report ID after the colon: QB_LCH:CHEMISTRY PANEL gives
    // CHEMISTRY PANEL.
    EXPECT_EQ(Queue(1), (Lines{"QBWRP PRINT LAB REPORTS|CHEMISTRY PANEL"}));
    EXPECT_NE(LastJob(1).find("Chemistry, collected"), std::string::npos) << LastJob(1);
}

TEST_F(LabPrintTest, SelectedTestsPrintOnlyTheChosenTests) {
    rtl::TStringList tests;
    // A chosen test is passed as id^name.
    tests.Add("2^Potassium");
    std::string message;
    // Called without the page or its dialog. The end of the range goes in before its start, and
    // message stays empty when the job is taken.
    PrintLabsToDevice("4", 183, "100001", "", "", Today() + 0.2359, DaysAgo(183), message, tests, "1");
    EXPECT_EQ(message, "");
    EXPECT_NE(LastJob(1).find("POTASSIUM"), std::string::npos);
    // Meaningful only after the check for POTASSIUM, since an empty queue would contain no sodium
    // either.
    EXPECT_EQ(LastJob(1).find("SODIUM"), std::string::npos) << LastJob(1);
    TLabLines pages = GetFormattedLabReport("4", 183, "100001", "", "", Today() + 0.2359, DaysAgo(183), tests);
    EXPECT_EQ(pages->Strings(0), "LABORATORY SELECTED TESTS BY DATE");
    EXPECT_TRUE(Has(ToLines(*pages), "POTASSIUM"));
    EXPECT_FALSE(Has(ToLines(*pages), "SODIUM"));
    // nothing in the range: the host says so instead of sending empty pages
    pages = GetFormattedLabReport("4", 1, "100001", "", "", DaysAgo(3000) + 0.2359, DaysAgo(3001), tests);
    // A reason for not printing comes back as a single line with 1^ in front, the same shape as
    // the remote message in the next test.
    EXPECT_EQ(ToLines(*pages), (Lines{"1^No data found for this report."}));
}

TEST_F(LabPrintTest, ARemoteSiteNotYetRetrievedIsToldAndNothingIsSent) {
    rtl::TStringList tests;
    std::string message;
    // Pieces nine and ten hold the range, T-30 and T; they return below in the parameter sent to
    // the host.
    const std::string query = "1^21^^^^^^^T-30^T";
    PrintLabsToDevice("21", 30, "100001", query, "660", Today() + 0.2359, DaysAgo(30), message, tests, "1");
    EXPECT_EQ(message, RemoteNotRetrieved);
    TLabLines text = GetFormattedLabReport("21", 30, "100001", query, "660", Today() + 0.2359, DaysAgo(30), tests);
    EXPECT_EQ(ToLines(*text), (Lines{std::string("1^") + RemoteNotRetrieved}));
    // The four procedures cover device and Windows printing, remote and local, so a zero sum means
    // no request of any kind went out.
    EXPECT_EQ(CallsOf("QBWRP PRINT LAB REMOTE") + CallsOf("QBWRP PRINT WINDOWS LAB REMOTE") +
                  CallsOf("QBWRP PRINT LAB REPORTS") + CallsOf("QBWRP WINPRINT LAB REPORTS"),
              0);

    // once its query has finished, the site's data print from its handle
    FHost.DataStore().Execute("INSERT INTO remote_job (user, station, polls, outcome, body) VALUES (?1, '660', 1,"
                              " 'done', 'POTASSIUM 4.2 at the other site')",
                              {User->RUR()});
    // The insert names no handle, so the newest one is read back from the table.
    const std::string handle = *FHost.DataStore().QueryValue("SELECT max(handle) FROM remote_job", {});
    if (!RemoteReports) RemoteReports = std::make_unique<TRemoteReportList>();
    // The finished query is filed under the same text that is passed to the print call, which is
    // how its handle is found.
    RemoteReports->Add(query, handle);
    PrintLabsToDevice("21", 30, "100001", query, "660", Today() + 0.2359, DaysAgo(30), message, tests, "1");
    // message still held the earlier refusal, so an empty text shows that a successful call clears
    // it.
    EXPECT_EQ(message, "");
    // The parameter is built from three sources: the station, the stored handle and the range out
    // of the query.
    EXPECT_EQ(AllSentTo("QBWRP PRINT LAB REMOTE").back()[3], "660^" + handle + "^T-30^T");
    EXPECT_NE(LastJob(1).find("POTASSIUM 4.2 at the other site"), std::string::npos);
    text = GetFormattedLabReport("21", 30, "100001", query, "660", Today() + 0.2359, DaysAgo(30), tests);
    EXPECT_TRUE(Has(ToLines(*text), "POTASSIUM 4.2 at the other site"));
}

TEST_F(LabPrintTest, AWorkstationDefaultSkipsTheDialogAndPrintsTheHostsPages) {
    TfrmLabs* page = Page();
    Run(page, "All Tests by Date");
    ChooseDate("183");
    const std::string pdf = PrintToPdf();
    // Lifts the fixture's empty printer list, which would otherwise leave the workstation with
    // nothing to print on.
    ui::SetInstalledPrinters(std::nullopt);   // the PDF file is the workstation's printer
    SaveDefaultPrinter("WIN");
    // The current printer is set as well as the saved default, because the fixture had blanked it.
    User->SetCurrentPrinter(WindowsPrinterID);
    bool shown = false;
    ui::TModalHandlerScope never([&](ui::TCustomForm&) {
        shown = true;
        return ui::mrCancel;
    });
    FBoxes.clear();
    page->RequestPrint();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
    const std::vector<Lines> pages = PdfPages(pdf);
    ASSERT_GE(pages.size(), 1u);
    EXPECT_EQ(pages[0][0], "LABORATORY ALL TESTS BY DATE") << "the host's own heading";
    EXPECT_TRUE(Has(pages[0], "POTASSIUM"));
    // The last line of the last page carries its number, which must equal the count of pages read
    // back.
    EXPECT_EQ(pages.back().back(), "Page " + std::to_string(pages.size()));
    // No device is sent for workstation printing, so the report ID stands one place earlier than
    // in the device call, where it is the third parameter.
    EXPECT_EQ(SentTo("QBWRP WINPRINT LAB REPORTS")[1], "3");
}

TEST_F(LabPrintTest, TheGraphPrintsWithItsTestSpecimenAndRangeAndLeavesTheClipboard) {
    TfrmLabs* page = Graph();
    ASSERT_TRUE(page->chtChart->Visible());
    // Put there beforehand to show that printing the chart does not replace what the user had
    // copied.
    ui::Clipboard()->SetAsText("the user's own copy");
    // The null entry stands for printing through RequestPrint. It needs the cast because a bare
    // nullptr has its own type and the list's type could not be deduced.
    for (ui::TMenuItem* print : {page->popPrint, static_cast<ui::TMenuItem*>(nullptr)}) {
        // Each pass gets its own PDF, so the second cannot succeed on the first one's page.
        const std::string pdf = PrintToPdf();
        if (print) print->Click();
        else page->RequestPrint();   // File > Print on the graph view
        const std::vector<Lines> pages = PdfPages(pdf);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_TRUE(Has(pages[0], "Potassium (Serum) - Six Months")) << pages[0][0];
        EXPECT_TRUE(Has(pages[0], "mmol/L")) << "the chart itself is drawn, with its axis title";
    }
    EXPECT_EQ(ui::Clipboard()->AsText(), "the user's own copy");

    // the print dialog cancelled prints nothing
    const std::string pdf = PrintToPdf();
    ui::SetPrintDialogHandler([](ui::TPrintDialog&) { return false; });
    page->popPrint->Click();
    // The file appears only once something prints, so its absence shows that the cancelled dialog
    // stopped the job.
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(LabPrintTest, TheLabTableLayoutCutsTheDirectionsInsteadOfWrappingThem) {
    rtl::TStringList columns;
    // Piece one is the heading and piece six the column width, here 8, 8 and 12.
    for (const char* line : {"Facility^^^^^8^1", "Test^^^^^8^1", "SIG^^^^^12^1"}) columns.Add(line);
    const std::vector<TPrintedRow> rows = {{"HERE", {{"HERE"}, {"GLUCOSE"}, {"TAKE WITH FOOD TWICE A DAY"}}}};
    rtl::TStringList wrapped, cut;
    LayOutListReport(columns, rows, false, true, wrapped);
    // Only the last flag differs from the call above: true keeps long text whole, false cuts it to
    // the column.
    LayOutListReport(columns, rows, false, false, cut);
    EXPECT_EQ(wrapped[2], "GLUCOSE  TAKE WITH FOOD TWICE A DAY") << "the report layout keeps the directions whole";
    // The facility column is left out. Each other column takes its width plus one space, so SIG
    // starts after nine characters, and the directions stop at twelve: TAKE WITH FO.
    EXPECT_EQ(ToLines(cut), (Lines{"Test     SIG          ", std::string(79, '-'), "GLUCOSE  TAKE WITH FO"}));
}

}  // namespace zelt::test
