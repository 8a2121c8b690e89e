// The prerequisites box: its size for the text, Continue and Cancel Order, and the text printed in
// pages under the patient header, to a PDF file.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "OrdersFixture.h"
#include "orders/fPrerequisites.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Printers.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "reports/rReports.h"
#include "reports/uReports.h"
#include "support/ScratchFolder.h"

namespace zelt::test {

namespace {

// Checks the prerequisites box at three levels: the form filled directly through CreateReportBox,
// the whole dialog through DisplayPrerequisites with a modal handler pressing its buttons, and the
// page text that BuildPrintPages makes. The print test joins them, pressing Print inside the
// dialog and reading the resulting PDF back through pdftotext. Numbered supplies texts of an exact
// length, so that page limits can be hit or passed by a chosen number of lines.
std::string PdfText(const std::string& FileName) {
    std::string command = "pdftotext -layout '" + FileName + "' -";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string text;
    std::array<char, 4096> buffer{};
    // When the pipe could not be opened the loop is skipped and the result is an empty text, which
    // fails the caller's searches.
    while (pipe) {
        const size_t read = fread(buffer.data(), 1, buffer.size(), pipe.get());
        if (read == 0) break;
        text.append(buffer.data(), read);
    }
    return text;
}

// Lines count from 1, so the last line's text equals the count, which lets a test tell which line
// landed where. The caller owns the list.
std::unique_ptr<rtl::TStringList> Numbered(int Count) {
    auto lines = std::make_unique<rtl::TStringList>();
    for (int i = 1; i <= Count; ++i) lines->Add("line " + std::to_string(i));
    return lines;
}

}  // namespace

class PrerequisitesBox : public OrdersTest {};

TEST_F(PrerequisitesBox, AOneLineTextGivesABoxOfTheLeastHeight) {
    auto form = rtl::CreateUnique<TfrmPrerequisites>(nullptr);
    auto one = ListOf({"An ECG must be on file."});
    form->CreateReportBox(one.get(), "Cardiology\tPrerequisites");
    EXPECT_EQ(form->Height(), 250);
    EXPECT_EQ(form->Caption(), "Cardiology Prerequisites") << "tabs in the title become blanks";
    EXPECT_EQ(form->cmdCancel->Left() + form->cmdCancel->Width(), form->pnlButton->ClientWidth() - 27);
    EXPECT_EQ(form->cmdContinue->Left() + form->cmdContinue->Width(), form->cmdCancel->Left() - 8);
    EXPECT_EQ(form->cmdContinue->Caption(), "Continue");
    EXPECT_EQ(form->cmdCancel->Caption(), "Cancel Order");

    // The same form is filled again: 30 lines afterwards, not 31, show that the new text replaces
    // the old one.
    auto many = Numbered(30);
    form->CreateReportBox(many.get(), "Long");
    EXPECT_GT(form->Height(), 250) << "a longer text makes a taller box";
    EXPECT_EQ(form->memReport->Lines()->Count(), 30);
}

TEST_F(PrerequisitesBox, OnlyContinueGoesOnWithTheOrder) {
    // The handler captures this by reference, so changing it between calls picks the next way out.
    const char* press = "cmdContinue";
    ui::TModalHandlerScope handler([&](ui::TCustomForm& Form) {
        auto& box = dynamic_cast<TfrmPrerequisites&>(Form);
        // Turned into a string because comparing the bare pointers would compare addresses, not
        // text.
        if (std::string(press) == "cmdContinue") box.cmdContinue->Click();
        else if (std::string(press) == "cmdCancel") box.cmdCancel->Click();
        else box.Close();
        return box.ModalResult();
    });
    auto text = ListOf({"Before a cardiology consult is ordered:"});
    EXPECT_TRUE(DisplayPrerequisites(text.get(), "Cardiology"));
    // This must follow the Continue round: an accepted answer left over from that call would make
    // this one return true.
    press = "close";
    EXPECT_FALSE(DisplayPrerequisites(text.get(), "Cardiology")) << "closed another way after an earlier Continue";
    press = "cmdCancel";
    EXPECT_FALSE(DisplayPrerequisites(text.get(), "Cardiology"));
}

TEST_F(PrerequisitesBox, PagesEndWithARuleAndTheirNumberOrTheEndOfTheReport) {
    const int header = 8;
    // A page has 61 lines including the header, so a header of 8 leaves 53 for text.
    const int perPage = 61 - header;
    // Exactly a full page: 53 text lines, two blanks, the rule and the closing line make 57, and
    // no empty second page is started.
    auto exact = Numbered(perPage);
    rtl::TStringList pages;
    TfrmPrerequisites::BuildPrintPages(exact.get(), header, &pages);
    Lines got = LinesOf(pages);
    ASSERT_EQ(got.size(), static_cast<size_t>(perPage + 4));
    EXPECT_EQ(got[perPage], " ");
    EXPECT_EQ(got[perPage + 1], " ");
    EXPECT_EQ(got[perPage + 2], std::string(74, '-'));
    EXPECT_EQ(got.back(), "End of report");
    EXPECT_EQ(std::count(got.begin(), got.end(), ReportPageBreak), 0) << "no page number on a single page";

    auto more = Numbered(perPage + 1);
    pages.Clear();
    TfrmPrerequisites::BuildPrintPages(more.get(), header, &pages);
    got = LinesOf(pages);
    EXPECT_EQ(got[perPage + 3], "Page 1");
    EXPECT_EQ(got[perPage + 4], ReportPageBreak);
    EXPECT_EQ(got[perPage + 5], "line " + std::to_string(perPage + 1)) << "the second page holds the last line";
    EXPECT_EQ(got.back(), "End of report");
    // 53 text lines with 5 closing lines, then 1 text line with its 4, make 63. The short last
    // page is not padded.
    EXPECT_EQ(got.size(), static_cast<size_t>(perPage + 5 + 1 + 4));
}

TEST_F(PrerequisitesBox, PrintsToTheSitesPrinterUnderThePatientHeader) {
    TScratchFolder folder("zelt-prerequisites");
    const std::string pdf = folder.String() + "/prerequisites.pdf";
    ui::SetPrintToFile(pdf);
    ui::SetPrintDialogHandler([](ui::TPrintDialog&) { return true; });
    rtl::TStringList header;
    CreatePatientHeader(header, "Cardiology");
    // Two lines more than fit under this header, whatever its length, so the printout must run to
    // a second page.
    auto text = Numbered(61 - header.Count() + 2);
    ui::TModalHandlerScope handler([&](ui::TCustomForm& Form) {
        auto& box = dynamic_cast<TfrmPrerequisites&>(Form);
        box.cmdPrint->Click();
        EXPECT_EQ(box.memReport->SelStart(), 0) << "back at the start after printing";
        // Printing leaves the dialog open, so the handler still has to close it; Cancel is why the
        // call returns false.
        box.cmdCancel->Click();
        return box.ModalResult();
    });
    EXPECT_FALSE(DisplayPrerequisites(text.get(), "Cardiology"));
    // Both settings are global and are reset before the ASSERT, which would leave the test early
    // and let them reach later ones.
    ui::SetPrintDialogHandler({});
    ui::SetPrintToFile("");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string printed = PdfText(pdf);
    EXPECT_NE(printed.find("JESSUP,WILHELMINA"), std::string::npos);
    EXPECT_NE(printed.find("line 1\n"), std::string::npos);
    EXPECT_NE(printed.find("Page 1"), std::string::npos);
    EXPECT_NE(printed.find("End of report"), std::string::npos);
    EXPECT_EQ(printed.find("**PAGE BREAK**"), std::string::npos) << "the mark breaks the page and is not printed";
    EXPECT_NE(printed.find('\f'), std::string::npos) << "two pages";
}

}  // namespace zelt::test
