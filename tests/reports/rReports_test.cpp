// The patient header of printed pages, the hidden layout text, the page printer's trimming,
// title and host message, and the default printer on the host.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "frame/ViewersFixture.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Printers.h"
#include "platform/ui/RichEdit.h"
#include "reports/rReports.h"
#include "reports/uReports.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

using PatientHeaderTest = ViewersTest;
using WindowsReportTest = ViewersTest;

}  // namespace

TEST_F(PatientHeaderTest, EightLinesSeventyFourColumnsWide) {
    SelectPatient("100001");
    rtl::TStringList header;
    CreatePatientHeader(header, "Patient Inquiry");
    ASSERT_EQ(header.Count(), 8);
    EXPECT_EQ(header[0], " ");
    // The title has 15 characters, and (74 - 15) / 2 rounds down to 29 spaces in front.
    EXPECT_EQ(header[1], std::string(29, ' ') + "Patient Inquiry");
    EXPECT_EQ(header[2], " ");
    const std::string& patientLine = header[3];
    EXPECT_EQ(patientLine.size(), 74u);
    // rfind with position 0 tests only the start of the line, so the check passes when the line
    // begins with the name, three spaces and the SSN.
    EXPECT_EQ(patientLine.rfind(Patient->Name() + "   " + Patient->SSN(), 0), 0u) << patientLine;
    const std::string birth = " (" + std::to_string(Patient->Age()) + ")";
    EXPECT_EQ(patientLine.substr(patientLine.size() - birth.size()), birth);
    EXPECT_EQ(header[4], std::string(74, '='));
    EXPECT_EQ(header[5].rfind("*** WORK COPY ONLY ***" + std::string(24, ' ') + "Printed: ", 0), 0u) << header[5];
    // The four parts add up to 74, the width of the ruled line above.
    EXPECT_EQ(header[5].size(), 22u + 24u + 9u + 19u);   // "mmm dd, yyyy  hh:nn"
    EXPECT_EQ(header[6], " ");
    EXPECT_EQ(header[7], " ");
}

TEST_F(PatientHeaderTest, TitlesAreCentredAndLongNamesRunIntoTheLocation) {
    SelectPatient("100001");
    struct Case {
        size_t length;
        // The expected indent is half of what is left of 74, rounded down: 72 characters leave 1
        // space and 1 character leaves 36. A title of 80 gets no indent and is not cut.
        size_t lead;
    } cases[] = {{74, 0}, {72, 1}, {80, 0}, {1, 36}};
    for (const Case& c : cases) {
        rtl::TStringList header;
        CreatePatientHeader(header, std::string(c.length, 'T'));
        EXPECT_EQ(header[1], std::string(c.lead, ' ') + std::string(c.length, 'T')) << c.length;
    }
    FHost.DataStore().Execute(
        "UPDATE patient SET name = 'ABERCROMBIE-WAINWRIGHT,MAXIMILIAN' WHERE dfn = 100001");
    // The patient is selected again because the name was changed in the host's data after the
    // first selection.
    SelectPatient("100001");
    Encounter = std::make_unique<TEncounter>();
    rtl::TStringList header;
    CreatePatientHeader(header, "T");
    const std::string front = Patient->Name() + "   " + Patient->SSN();
    // Makes sure the name and SSN really are longer than 39 characters, or the check that they are
    // printed whole would prove nothing.
    ASSERT_GT(front.size(), 39u);
    EXPECT_EQ(header[3].rfind(front, 0), 0u) << header[3];
}

TEST_F(WindowsReportTest, TheLayoutTextKeepsItsFontSize) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    // The unique_ptr owns the edit although the form is passed to its creation. It is declared
    // after the form and so is destroyed before it.
    std::unique_ptr<ui::TRichEdit> edit(CreateReportTextComponent(form.get()));
    EXPECT_EQ(edit->Width(), 600);
    EXPECT_FALSE(edit->Visible());
    EXPECT_EQ(edit->Font()->Name(), "Courier New");
    EXPECT_EQ(edit->Font()->Size(), 8);
    // Setting another size has no effect, so the layout text stays at 8.
    edit->Font()->SetSize(14);
    EXPECT_EQ(edit->Font()->Size(), 8);
}

TEST_F(WindowsReportTest, BlankAndBreakLinesAtTheEndsPrintNoEmptyPage) {
    SelectPatient("100001");
    const std::string pdf = PrintToPdf();
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    std::unique_ptr<ui::TRichEdit> edit(CreateReportTextComponent(form.get()));
    // The blank lines and breaks before the first page and after the second are trimmed, while the
    // break between them still divides the text. Eight lines therefore print as two pages.
    for (const char* line : {"", ReportPageBreak, "", "first page", ReportPageBreak, "second page", "", ReportPageBreak})
        edit->Lines()->Add(line);
    std::string message;
    PrintWindowsReport(edit.get(), ReportPageBreak, "Two Pages;1", message, true);
    EXPECT_EQ(message, "");
    std::vector<Lines> got = PdfPages(pdf);
    ASSERT_EQ(got.size(), 2u);
    // the title's ";1" is not printed
    EXPECT_EQ(got[0][0], "Two Pages");
    EXPECT_EQ(got[0].back(), "first page");
    EXPECT_EQ(got[1].back(), "second page");
    // The title is the first line of the second page too, so the header is printed on each of the
    // two pages.
    EXPECT_EQ(got[1][0], "Two Pages");
}

TEST_F(WindowsReportTest, AOneLineReplyIsTheHostsMessageNotAPage) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {{"1^No report is available.", "No report is available."}, {"0^ok", ""}};
    for (const Case& c : cases) {
        const std::string pdf = PrintToPdf();
        auto form = rtl::CreateUnique<ui::TForm>(nullptr);
        std::unique_ptr<ui::TRichEdit> edit(CreateReportTextComponent(form.get()));
        // The blank line in front is not counted, so the text is still taken as a one-line reply.
        edit->Lines()->Add("");
        edit->Lines()->Add(c.line);
        std::string message;
        PrintWindowsReport(edit.get(), ReportPageBreak, "Report", message, false);
        // With 1 before the caret the text after it is handed back as the message. With 0 the
        // message stays empty, and no page is printed in either case.
        EXPECT_EQ(message, c.message) << c.line;
        EXPECT_FALSE(std::filesystem::exists(pdf)) << c.line;
    }
}

TEST_F(WindowsReportTest, WithoutTheHeaderFlagOnlyTheTextPrints) {
    const std::string pdf = PrintToPdf();
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    std::unique_ptr<ui::TRichEdit> edit(CreateReportTextComponent(form.get()));
    edit->Lines()->Add("alpha");
    edit->Lines()->Add("beta");
    std::string message;
    PrintWindowsReport(edit.get(), ReportPageBreak, "Report", message, false);
    // The whole document is compared, so a title or patient header on the page would make the test
    // fail.
    EXPECT_EQ(PdfPages(pdf), (std::vector<Lines>{{"alpha", "beta"}}));
}

TEST_F(WindowsReportTest, TheDefaultPrinterIsSavedForTheUser) {
    SaveDefaultPrinter("4");
    EXPECT_EQ(GetDefaultPrinter(User->RUR(), 0), "4;P-PHARM-LABEL");
    EXPECT_THROW(SaveDefaultPrinter("999"), rtl::EAbort);
    ASSERT_EQ(FServerErrors.size(), 1u);
    FServerErrors.clear();
    // The refused device 999 raises EAbort and leaves the earlier default in place.
    EXPECT_EQ(GetDefaultPrinter(User->RUR(), 0), "4;P-PHARM-LABEL");
}

}  // namespace zelt::test
