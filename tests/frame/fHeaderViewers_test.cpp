// The postings and inquiry viewers over the demo store: allergies and postings opened in the
// report box, the inquiry window's size and answer, and the inquiry printed page by page.
#include <gtest/gtest.h>

#include "ViewersFixture.h"
#include "controls/QBCtrls.h"
#include "foundation/QZUtils.h"
#include "frame/fPtCWAD.h"
#include "frame/fPtDemo.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Printers.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fRptBox.h"
#include "reports/rReports.h"
#include "reports/uReports.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

using PostingsTest = ViewersTest;
using InquiryTest = ViewersTest;

// Captions and texts are copied into this while a dialog is still open, so the checks after
// ShowCWAD returns need no form.
struct Box {
    std::string Caption, Text;
};

}  // namespace

TEST_F(PostingsTest, AllergiesAndPostingsOpenTheirDetail) {
    SelectPatient("100001");
    std::vector<Box> boxes;
    std::vector<std::string> allergies, postings;
    // Called for each modal form, and re-entered: the clicks further down open report boxes while
    // the postings window's own call is still running. The report box is therefore tested first
    // with a pointer cast, which yields null for another form, while the reference cast below
    // throws std::bad_cast on a form of the wrong type.
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        if (auto* box = dynamic_cast<TfrmReportBox*>(&Form)) {
            boxes.push_back({box->Caption(), box->memReport->Text()});
            EXPECT_TRUE(box->cmdPrint->Visible());
            return ui::mrCancel;
        }
        auto& form = dynamic_cast<TfrmPtCWAD&>(Form);
        EXPECT_EQ(form.Caption(), "Patient Postings");
        EXPECT_EQ(form.lblNotes->Caption(), "Crisis Notes, Warning Notes, Directives");
        for (int i = 0; i < form.lstAllergies->Items()->Count(); ++i) {
            ui::TListItem* item = form.lstAllergies->Items()->Item(i);
            allergies.push_back(item->Caption() + "|" + item->SubItems()->Strings(0) + "|" +
                                item->SubItems()->Strings(1));
        }
        for (int i = 0; i < form.lstNotes->Items()->Count(); ++i) postings.push_back(form.lstNotes->Items()->Strings(i));
        // Item 1 is the Penicillin row, as the expected list below shows. The allergy is clicked
        // before the posting, so boxes[0] belongs to the allergy and boxes[1] to the posting.
        form.lstAllergies->SetSelected(form.lstAllergies->Items()->Item(1));
        form.lstAllergiesClick(nullptr);
        form.lstNotes->SetItemIndex(0);
        form.lstNotesClick(nullptr);
        return ui::mrCancel;
    });
    ShowCWAD();
    EXPECT_EQ(allergies, (std::vector<std::string>{"Latex|Moderate|Itching", "Penicillin|Severe|Hives; Wheezing"}));
    // ASSERT rather than EXPECT, because postings[0] is indexed further down; the same goes for
    // the two boxes.
    ASSERT_EQ(postings.size(), 3u);
    for (const std::string& line : postings) EXPECT_NE(line, "^Allergies^");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].Caption, "Penicillin Severe Hives; Wheezing");
    EXPECT_NE(boxes[0].Text.find("non-penicillin alternative"), std::string::npos) << boxes[0].Text;
    // titled with the line as shown, the tab stop a blank in the caption
    EXPECT_EQ(postings[0].rfind("4101^Crisis Note^", 0), 0u) << postings[0];
    // Piece counts from 1, so for a row "4101^Crisis Note^X" the third piece is X and the expected
    // caption is "Crisis Note X".
    EXPECT_EQ(boxes[1].Caption, "Crisis Note " + Piece(postings[0], '^', 3));
    EXPECT_NE(boxes[1].Text.find("Patient voiced thoughts of harming staff"), std::string::npos) << boxes[1].Text;
}

TEST_F(PostingsTest, APostingWithoutAnIDOpensNothing) {
    SelectPatient("100001");
    int boxes = 0;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        if (dynamic_cast<TfrmReportBox*>(&Form)) {
            ++boxes;
            return ui::mrCancel;
        }
        auto& form = dynamic_cast<TfrmPtCWAD&>(Form);
        // The row begins with the caret, so its first piece, where a row such as "4101^Crisis
        // Note^" has its ID, is empty. It is inserted from the handler because the list belongs to
        // the open form.
        form.lstNotes->Items()->Insert(0, "^Crisis Note^");
        form.lstNotes->SetItemIndex(0);
        form.lstNotesClick(nullptr);
        return ui::mrCancel;
    });
    ShowCWAD();
    EXPECT_EQ(boxes, 0);
}

TEST_F(InquiryTest, TheWindowShowsTheHostsInquiryAndTellsWhetherANewPatientWasAsked) {
    SelectPatient("100001");
    struct Case {
        const char* button;
        bool want;
    } cases[] = {{"cmdNewPt", true}, {"cmdClose", false}};
    for (const Case& c : cases) {
        std::string text;
        // Declared inside the loop so that each case has its own handler, which ends before the
        // next one is set up.
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = dynamic_cast<TfrmPtDemo&>(Form);
            EXPECT_EQ(form.Caption(), "Patient Inquiry");
            text = form.memPtDemo->Text();
            EXPECT_GE(form.Height(), 250);
            EXPECT_LE(form.Height(), ui::Screen->Height() - 120);
            if (std::string(c.button) == "cmdNewPt") form.cmdNewPt->Click();
            return ui::mrCancel;
        });
        // Starts as the opposite of the expected answer, so a PatientInquiry that left its
        // argument untouched would fail in both cases.
        bool newPt = !c.want;
        PatientInquiry(newPt);
        EXPECT_EQ(newPt, c.want) << c.button;
        EXPECT_NE(text.find(Patient->Name()), std::string::npos) << text;
        EXPECT_NE(text.find("Future Appointments:"), std::string::npos) << text;
    }
}

TEST_F(InquiryTest, AShortInquiryGetsTheSmallestHeight) {
    SelectPatient("100001");
    // Three short lines replace the host's reply, which brings the window down to 250, the lower
    // bound checked in the test above.
    FHost.On("QBWPT PTINQ", [](const devserver::Request&) { return devserver::Reply::Lines({"a", "b", "c"}); });
    int height = 0;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        height = Form.Height();
        return ui::mrCancel;
    });
    bool newPt = false;
    PatientInquiry(newPt);
    EXPECT_EQ(height, 250);
}

TEST_F(InquiryTest, APatientWithoutANumericDFNGetsNoWindow) {
    ui::TModalHandlerScope scope([](ui::TCustomForm& Form) {
        ADD_FAILURE() << "shown: " << Form.Caption();
        return ui::mrCancel;
    });
    bool newPt = false;
    // No patient has been selected in this test, so this call runs with Patient as the fixture
    // left it; the second runs with a newly constructed TPatient.
    PatientInquiry(newPt);
    Patient = std::make_unique<TPatient>();
    PatientInquiry(newPt);
    EXPECT_FALSE(newPt);
}

// The parameter is the number of inquiry lines the host is made to return; 0 leaves its reply
// alone.
class InquiryPrintTest : public InquiryTest, public testing::WithParamInterface<int> {};

// Prints an inquiry of Lines lines (none: the host's own) and compares the PDF's pages with the
// layout: every line from the first, each page's header, text and close within 60 lines.
TEST_P(InquiryPrintTest, EveryLinePrintsWithinThePageLength) {
    SelectPatient("100001");
    const int count = GetParam();
    if (count > 0) {
        FHost.On("QBWPT PTINQ", [count](const devserver::Request&) {
            std::vector<std::string> lines;
            for (int i = 1; i <= count; ++i) lines.push_back("Inquiry line " + std::to_string(i));
            return devserver::Reply::Lines(lines);
        });
    }
    const std::string pdf = PrintToPdf();
    rtl::TStringList shown;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmPtDemo&>(Form);
        // The expected layout is built from the lines the window really showed, so it also holds
        // for the host's own inquiry, whose length is not known here.
        shown.Assign(form.memPtDemo->Lines());
        form.cmdPrint->Click();
        return ui::mrCancel;
    });
    bool newPt = false;
    PatientInquiry(newPt);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();

    rtl::TStringList header, laid;
    CreatePatientHeader(header, "Patient Inquiry");
    LayOutReportPages(shown, header.Count(), "End of report", 0, {}, laid, ReportPageCloseLines);
    // every page: the header, at most 60 lines in all
    int printed = header.Count();
    int textLines = 0;
    for (int i = 0; i < laid.Count(); ++i) {
        // A break entry ends a page and is not counted as a line. The header is not part of laid,
        // so each page's count restarts at the header's size: with a 5-line header, 55 laid lines
        // fill a page.
        if (laid[i] == ReportPageBreak) {
            EXPECT_LE(printed, 60);
            printed = header.Count();
            continue;
        }
        ++printed;
        if (laid[i].rfind("Inquiry line ", 0) == 0 || count == 0) ++textLines;
    }
    // Covers the lines after the last break, which the loop has counted but not checked.
    EXPECT_LE(printed, 60);
    if (count > 0) {
        EXPECT_EQ(textLines, count);
    }

    std::vector<Lines> want = ExpectedPages(header, laid);
    std::vector<Lines> got = PdfPages(pdf);
    ASSERT_EQ(got.size(), want.size());
    for (size_t page = 0; page < want.size(); ++page) EXPECT_EQ(got[page], want[page]) << "page " << page + 1;
    EXPECT_EQ(want.back().back(), "End of report");
    // The last page is left out because it closes with "End of report". Writing page + 1 < size
    // avoids subtracting from an unsigned size, and a single page gives no iterations.
    for (size_t page = 0; page + 1 < want.size(); ++page)
        EXPECT_EQ(want[page].back(), "Page " + std::to_string(page + 1));
    // the first line is printed, right under the header
    if (count > 0) {
        // The expected pages carry no blank lines, so only header lines with text are counted: a
        // header of 6 lines with 2 blank puts the first inquiry line at index 4.
        size_t shownHeader = 0;
        for (int i = 0; i < header.Count(); ++i) shownHeader += Squeeze(header[i]).empty() ? 0 : 1;
        EXPECT_EQ(want[0][shownHeader], "Inquiry line 1");
    }
}

// At no more than 60 lines a page, 130 lines need at least three pages, so middle pages are
// covered too; 48 and 49 differ by a single line.
INSTANTIATE_TEST_SUITE_P(Inquiries, InquiryPrintTest, testing::Values(0, 3, 48, 49, 130));

}  // namespace zelt::test

namespace zelt::test {

TEST_F(InquiryTest, APrinterThatCannotPrintTheInquiryIsShown) {
    SelectPatient("100001");
    PrintToPdf();
    // Replaces the print target set just before with a path whose folder does not exist, so the
    // failure comes when printing starts from the click.
    ui::SetPrintToFile("/nonexistent-folder/inquiry.pdf");
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        dynamic_cast<TfrmPtDemo&>(Form).cmdPrint->Click();
        return ui::mrCancel;
    });
    bool newPt = false;
    PatientInquiry(newPt);
    // Exactly one message is expected, and the size is asserted before FBoxes[0] is read. Only the
    // prefix is compared, since the rest is the error's own wording.
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].rfind("Print Error: ", 0), 0u) << FBoxes[0];
}

}  // namespace zelt::test
