// The report box: its size for the text, the Print button, the caption, the cursor while it is
// open; the page layout of printed lines and their printing into PDF.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "chart/fPage.h"
#include "documents/copypaste/CopyMonitor.h"
#include "frame/ViewersFixture.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Printers.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fRptBox.h"
#include "reports/rReports.h"
#include "reports/uReports.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

using ReportBoxTest = ViewersTest;

std::unique_ptr<rtl::TStringList> NewLines(int Count, const std::string& Stem = "line ") {
    auto lines = std::make_unique<rtl::TStringList>();
    for (int i = 1; i <= Count; ++i) lines->Add(Stem + std::to_string(i));
    return lines;
}

// Values copied out of the box while it is open, so that a test can check them after ReportBox has
// returned without touching the form.
struct Seen {
    std::string Caption, Text;
    int ClientHeight = 0;
    bool PrintVisible = false;
    int CloseRight = 0, PanelWidth = 0;
    ui::TCursor Cursor = ui::crDefault;
};

// The handler has to be in place before ReportBox is called, since that call returns only once the
// box is closed. The handler fills seen by reference and answers mrCancel to end the box.
Seen Show(const rtl::TStrings& Lines, const std::string& Title, bool AllowPrint) {
    Seen seen;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        // The cast is to a reference, so a modal form of another type throws std::bad_cast instead
        // of being read as a report box.
        auto& box = dynamic_cast<TfrmReportBox&>(Form);
        seen.Caption = box.Caption();
        seen.Text = box.memReport->Text();
        seen.ClientHeight = box.ClientHeight();
        seen.PrintVisible = box.cmdPrint->Visible();
        seen.CloseRight = box.cmdClose->Left() + box.cmdClose->Width();
        seen.PanelWidth = box.pnlButton->ClientWidth();
        seen.Cursor = ui::Screen->Cursor();
        return ui::mrCancel;
    });
    ReportBox(&Lines, Title, AllowPrint);
    return seen;
}

}  // namespace

TEST_F(ReportBoxTest, TheBoxShowsTheTextTitledAndOffersPrintWhenAllowed) {
    auto linesOwned = NewLines(3);
    rtl::TStringList& lines = *linesOwned;
    Seen seen = Show(lines, "Allergy\tDetail", true);
    // The tab in the title must reach the caption as a single space.
    EXPECT_EQ(seen.Caption, "Allergy Detail");
    EXPECT_NE(seen.Text.find("line 3"), std::string::npos);
    EXPECT_TRUE(seen.PrintVisible);
    // The hourglass is read inside the handler, and the next check proves that the default cursor
    // is back once the box has closed.
    EXPECT_EQ(seen.Cursor, ui::crHourGlass);
    EXPECT_EQ(ui::Screen->Cursor(), ui::crDefault);

    seen = Show(lines, "No print", false);
    EXPECT_FALSE(seen.PrintVisible);
    // Without Print, the right edge of Close has to meet the right edge of the button panel
    // exactly.
    EXPECT_EQ(seen.CloseRight, seen.PanelWidth);
}

TEST_F(ReportBoxTest, ItOpensOnItsTextWhereReturnClosesItWithoutPrinting) {
    auto lines = NewLines(3);
    bool printAsked = false;
    // Refusing the dialog keeps a wrongly triggered Print from producing output, while the flag
    // still records that it was asked for.
    ui::SetPrintDialogHandler([&](ui::TPrintDialog&) {
        printAsked = true;
        return false;
    });
    bool closedByKey = false;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& box = dynamic_cast<TfrmReportBox&>(Form);
        // Focus may arrive a little after the form is shown, so the key is held back until the
        // memo has it.
        EXPECT_TRUE(ui::test::WaitFor([&] { return ui::test::KeyboardFocusControl() == box.memReport; }));
        ui::test::PressKeyInWindow(&Form, ui::VK_RETURN);
        closedByKey = Form.ModalResult() != ui::mrNone || !Form.Visible();
        // If Return did not close the box, mrCancel does, so the test fails on closedByKey below
        // instead of hanging in an open box.
        return closedByKey ? ui::mrNone : ui::mrCancel;
    });
    ReportBox(lines.get(), "Problem Detail", true);
    EXPECT_TRUE(closedByKey);
    EXPECT_FALSE(printAsked);
}

// The main window as the report box sees it: its File > Select New Patient item.
class TFileOpenFrame : public IChartFrame {
public:
    // Registers itself as the chart frame for its lifetime. The destructor sets null and does not
    // bring back an earlier frame, so two of these must not overlap.
    explicit TFileOpenFrame(ui::TMenuItem* Item) : FItem(Item) { SetChartFrame(this); }
    ~TFileOpenFrame() override { SetChartFrame(nullptr); }
    int ChangeSource() const override { return 0; }
    void SelectTabOfPage(int) override {}
    bool Enabled() const override { return true; }
    bool Visible() const override { return true; }
    bool GetCCOWBusy() const override { return false; }
    void SetCCOWBusy(bool) override {}
    // The one override with an effect: it passes the state to the menu item, where the test can
    // read it. The others are fixed answers or do nothing.
    void EnablePatientSelection(bool Enabled) override { FItem->SetEnabled(Enabled); }
    void SetInsuranceIndicator(const std::string&, bool) override {}
    void SetPortalIndicator(const std::string&, bool) override {}

private:
    ui::TMenuItem* FItem;
};

TEST_F(ReportBoxTest, SelectNewPatientIsDisabledWhileTheBoxIsOpen) {
    ui::TCustomForm* main = ui::Application->MainForm();
    if (!main) main = ui::Application->CreateForm<ui::TForm>();
    auto* item = dynamic_cast<ui::TMenuItem*>(main->FindComponent("mnuFileOpen"));
    // The item is looked up by name first, so an existing mnuFileOpen is used and no second
    // component of that name is added to the main form.
    if (!item) {
        item = rtl::Create<ui::TMenuItem>(main);
        item->SetName("mnuFileOpen");
    }
    TFileOpenFrame frame(item);
    ASSERT_TRUE(item->Enabled());
    // Starts as true so that the test also fails if the handler never runs.
    bool enabledInside = true;
    ui::TModalHandlerScope scope([&](ui::TCustomForm&) {
        enabledInside = item->Enabled();
        return ui::mrCancel;
    });
    auto linesOwned = NewLines(1);
    ReportBox(linesOwned.get(), "Open", true);
    EXPECT_FALSE(enabledInside);
    EXPECT_TRUE(item->Enabled());
}

// Checks both ends of the height: no text still gives at least 250, and 400 lines stay at least 80
// below the screen height.
TEST_F(ReportBoxTest, EmptyAndTallTextsKeepTheBoxWithinItsLimits) {
    rtl::TStringList none;
    Seen empty = Show(none, "Empty", true);
    EXPECT_EQ(empty.Text, "");
    EXPECT_GE(empty.ClientHeight, 250);

    auto tallOwned = NewLines(400);
    rtl::TStringList& tall = *tallOwned;
    Seen seen = Show(tall, "Tall", true);
    EXPECT_LE(seen.ClientHeight, ui::Screen->Height() - 80);
}

TEST_F(ReportBoxTest, ModelessBoxesStayOpenSideBySide) {
    auto linesOwned = NewLines(2);
    rtl::TStringList& lines = *linesOwned;
    TfrmReportBox* first = ModelessReportBox(&lines, "One", false);
    TfrmReportBox* second = ModelessReportBox(&lines, "Two", true);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->Visible());
    EXPECT_TRUE(second->Visible());
    EXPECT_EQ(second->FormStyle(), ui::fsStayOnTop);
    first->Close();
    second->Close();
}

// ---- the page layout of printed lines

struct LayoutCase {
    const char* name;
    int lines;
    int wideLine;      // 1-based line that is WideTimes the limit; 0 none
    // Width of the wide line as a multiple of the limit; it has no effect when wideLine is 0.
    int wideTimes;
    std::vector<int> perPage;   // text lines on each page
};

TEST(LayOutReportPages, PagesHoldSixtyLinesLessTheHeader) {
    const int header = 8;
    const LayoutCase cases[] = {
        {"fits one page", 52, 0, 0, {52}},
        {"one more", 53, 0, 0, {52, 1}},
        {"a line twice as wide", 60, 1, 2, {50, 10}},
        {"empty", 0, 0, 0, {0}},
    };
    for (const LayoutCase& c : cases) {
        auto textOwned = NewLines(c.lines);
    rtl::TStringList& text = *textOwned;
        rtl::TStringList laid;
        const int limit = 100;
        LayOutReportPages(text, header, "End of report", limit,
                          [&](const std::string& Line) {
                              return c.wideLine > 0 && Line == "line " + std::to_string(c.wideLine)
                                         ? c.wideTimes * limit
                                         : 10;
                          },
                          laid);
        // Both vectors start with one page because a break stands only between pages; they grow
        // together, so an index means the same page in each.
        std::vector<int> perPage(1, 0);
        std::vector<std::vector<std::string>> closes(1);
        for (int i = 0; i < laid.Count(); ++i) {
            if (laid[i] == ReportPageBreak) {
                perPage.push_back(0);
                closes.emplace_back();
            } else if (laid[i].rfind("line ", 0) == 0) {
                ++perPage.back();
            } else {
                // Whatever is neither a break nor a text line is kept as part of the page's close,
                // so a stray line makes the comparison below fail.
                closes.back().push_back(laid[i]);
            }
        }
        EXPECT_EQ(perPage, c.perPage) << c.name;
        const std::string dashes(74, '-');
        for (size_t page = 0; page < closes.size(); ++page) {
            std::vector<std::string> want = {" ", " ", dashes};
            // Pages before the last close with their number counted from 1, so index 0 gives "Page
            // 1"; the last page closes with the end text instead.
            if (page + 1 < closes.size())
                want.push_back("Page " + std::to_string(page + 1));
            else
                want.push_back("End of report");
            EXPECT_EQ(closes[page], want) << c.name << " page " << page + 1;
        }
    }
}

TEST(LayOutReportPages, ReservedLinesShortenEveryPage) {
    auto textOwned = NewLines(100);
    rtl::TStringList& text = *textOwned;
    rtl::TStringList laid;
    // The reserve takes 4 rows from the 52 left by the header, leaving 48: 100 lines fall into 48
    // + 48 + 4. The limit of 0 goes with an empty measuring function, so widths play no part.
    LayOutReportPages(text, 8, "End", 0, {}, laid, ReportPageCloseLines);
    int taken = 0, pages = 1;
    for (int i = 0; i < laid.Count(); ++i) {
        if (laid[i] == ReportPageBreak) {
            // Runs at each break and so covers the full pages; the last page has no break after it
            // and is checked after the loop.
            EXPECT_EQ(taken, 48);
            taken = 0;
            ++pages;
        } else if (laid[i].rfind("line ", 0) == 0) {
            ++taken;
        }
    }
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(taken, 4);
}

// ---- printing

TEST_F(ReportBoxTest, PrintLaysThePagesOutWithTheHeaderOnEach) {
    SelectPatient("100001");
    const std::string pdf = PrintToPdf();
    auto linesOwned = NewLines(70, "Result row ");
    rtl::TStringList& lines = *linesOwned;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        dynamic_cast<TfrmReportBox&>(Form).cmdPrint->Click();
        return ui::mrCancel;
    });
    ReportBox(&lines, "Lab Results", true);
    EXPECT_TRUE(FBoxes.empty());
    rtl::TStringList header, laid;
    // The header comes before the layout, because its line count decides how many rows each page
    // has left.
    CreatePatientHeader(header, "Lab Results");
    LayOutReportPages(lines, header.Count(), "End of report", 0, {}, laid);
    std::vector<Lines> want = ExpectedPages(header, laid);
    // Stops the test here on a wrong count, since the checks below index both pages.
    ASSERT_EQ(want.size(), 2u);
    std::vector<Lines> got = PdfPages(pdf);
    ASSERT_EQ(got.size(), want.size());
    for (size_t page = 0; page < want.size(); ++page) EXPECT_EQ(got[page], want[page]) << "page " << page + 1;
    // The expected pages come from the same layout function that is under test elsewhere, so these
    // literal closes pin the result independently.
    EXPECT_EQ(want[0].back(), "Page 1");
    EXPECT_EQ(want[1].back(), "End of report");
}

TEST_F(ReportBoxTest, ACancelledPrintDialogPrintsNothing) {
    const std::string pdf = PrintToPdf();
    // Set after PrintToPdf so that this refusal is the last handler installed; the path serves
    // only to show that no file appeared.
    ui::SetPrintDialogHandler([](ui::TPrintDialog&) { return false; });
    auto linesOwned = NewLines(5);
    rtl::TStringList& lines = *linesOwned;
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    PrintStrings(form.get(), &lines, "Nothing", "End of report");
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(ReportBoxTest, APrinterThatCannotPrintIsShown) {
    PrintToPdf();
    // Replaces the output path after PrintToPdf has run. The folder does not exist, so the file
    // cannot be created and printing has to fail.
    ui::SetPrintToFile("/nonexistent-folder/print.pdf");
    auto linesOwned = NewLines(5);
    rtl::TStringList& lines = *linesOwned;
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    PrintStrings(form.get(), &lines, "Lost", "End of report");
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].rfind("Print Error: ", 0), 0u) << FBoxes[0];
    // A failed job must not leave the printer in its printing state, or later print jobs would
    // start from there.
    EXPECT_FALSE(ui::Printer()->Printing());
}

}  // namespace zelt::test

namespace zelt::test {

namespace {

// A main window that only lends its copy/paste monitor.
struct CopyFrame : IChartFrame {
    // Not owned; the test keeps the monitor alive for as long as this frame is registered.
    TCopyApplicationMonitor* Monitor = nullptr;
    int ChangeSource() const override { return 0; }
    void SelectTabOfPage(int) override {}
    bool Enabled() const override { return true; }
    bool Visible() const override { return true; }
    TCopyApplicationMonitor* CopyMonitor() const override { return Monitor; }
};

}  // namespace

TEST_F(ReportBoxTest, ACopyOutOfTheBoxIsTrackedWithItsCaptionAndPatient) {
    auto monitor = std::make_unique<TCopyApplicationMonitor>(nullptr);
    monitor->MonitoringApplication = "ZELT";
    monitor->MonitoringPackage = "QB";
    CopyFrame frame;
    frame.Monitor = monitor.get();
    SetChartFrame(&frame);
    // Scope exits run in reverse order: the box is deleted first, then the frame is unregistered,
    // and only then do frame and monitor go away.
    auto restore = rtl::TScopeExit([] { SetChartFrame(nullptr); });
    // With no patient the name is empty, and the expected text then ends in the semicolon.
    const std::string name = Patient ? Patient->Name() : std::string();
    auto lines = NewLines(4, "flag text with several words ");
    TfrmReportBox* box = ModelessReportBox(lines.get(), "Patient Record Flags", false);
    ASSERT_NE(box, nullptr);
    auto close = rtl::TScopeExit([box] { delete box; });
    // The popup's Copy and Ctrl+C both reach the monitor.
    box->memReport->SetSelStart(0);
    // The first line is exactly 30 characters long, 29 of stem and the digit 1; the 60 selected
    // later run on into the second line, so the two copies differ.
    box->memReport->SetSelLength(30);
    box->mnuCopy->Click();
    ASSERT_EQ(monitor->BufferCount(), 1);
    box->memReport->SetSelStart(0);
    box->memReport->SetSelLength(60);
    box->memReport->SetFocus();
    ui::test::PressKey(box->memReport, 'C', ui::ssCtrl, "");
    const auto buffer = monitor->Buffer();
    ASSERT_EQ(buffer.size(), 2u);
    for (const TZeltClipboard& entry : buffer) {
        EXPECT_EQ(entry.CopiedFromPackage, rtl::UpperCase("Patient Record Flags;" + name));
        EXPECT_EQ(entry.CopiedFromIEN, -1);
    }
    // The clipboard record has four pieces parted by carets: the -1, the upper-cased caption and
    // patient name, then the monitor's package and application as set above.
    EXPECT_EQ(ui::Clipboard()->GetFormatData(monitor->CF_CopyPaste()),
              "-1^" + rtl::UpperCase("Patient Record Flags;" + name) + "^QB^ZELT");
}

}  // namespace zelt::test
