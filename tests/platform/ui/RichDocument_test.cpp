// The rich document printed into PDF page by page and put on the clipboard.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/ui/Clipboard.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Printers.h"
#include "platform/ui/RichDocument.h"
#include "support/ScratchFolder.h"

using namespace ui;

namespace {

// Prints a rich document of text and three pictures to PDF and copies it to the clipboard, then
// checks both results as text. Output runs a command and returns what it prints, and Count turns
// that into numbers of pages, headers or images. The fixture fills the same document for both
// tests, and its destructor ends printing to a file.
std::string Output(const std::string& Command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(Command.c_str(), "r"), pclose);
    std::string text;
    std::array<char, 4096> buffer{};
    while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe.get())) text.append(buffer.data(), read);
    return text;
}

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
int Count(const std::string& Text, const std::string& Part) {
    int n = 0;
    for (size_t at = Text.find(Part); at != std::string::npos; at = Text.find(Part, at + 1)) ++n;
    return n;
}

class RichDocumentTest : public testing::Test {
protected:
    RichDocumentTest() {
        FForm = rtl::CreateUnique<TForm>(nullptr);
        FForm->SetBounds(0, 0, 640, 900);
        for (int i = 0; i < 3; ++i) {
            auto* panel = rtl::Create<TPanel>(FForm.get());
            panel->SetParent(FForm.get());
            // tall pictures: two do not share a page
            panel->SetBounds(0, i * 300, 600, 500);
            panel->SetCaption("picture " + std::to_string(i + 1));
            FPanels.push_back(panel);
        }
        FForm->Show();
        FDocument.SetHeader({"first header line", "second header line"});
        FDocument.SetFooter("the footer");
        FDocument.AddText("before the pictures");
        for (TPanel* panel : FPanels) FDocument.AddControl(panel);
        FDocument.AddText("after them");
    }
    ~RichDocumentTest() override { SetPrintToFile(""); }
    std::unique_ptr<TForm> FForm;
    std::vector<TPanel*> FPanels;
    // Declared after the form, so it is destroyed first, while the panels it was given still
    // exist.
    TRichDocument FDocument;
    zelt::test::TScratchFolder FDir{"zelt-richdoc"};
};

TEST_F(RichDocumentTest, PrintsTheHeaderAndFooterOnEveryPageAndBreaksBeforeAPictureThatDoesNotFit) {
    const std::string pdf = (FDir / "doc.pdf").string();
    SetPrintToFile(pdf);
    FDocument.Print(Printer(), "Document");
    EXPECT_FALSE(Printer()->Printing());
    const std::string text = Output("pdftotext '" + pdf + "' -");
    // pdftotext ends each page with a form feed, so counting them counts the pages.
    const int pages = Count(text, "\f");
    // No two pictures fit on one page, so three pictures need three pages, and the two lines of
    // text must fit beside them without a fourth.
    EXPECT_EQ(pages, 3) << text;
    EXPECT_EQ(Count(text, "first header line"), pages);
    EXPECT_EQ(Count(text, "the footer"), pages);
    for (int page = 1; page <= pages; ++page) EXPECT_NE(text.find("Page " + std::to_string(page)), std::string::npos);
    EXPECT_LT(text.find("before the pictures"), text.find("after them"));
    // The listing has one row for each image, so a picture split or drawn twice would change the
    // count.
    EXPECT_EQ(Count(Output("pdfimages -list '" + pdf + "'"), " image "), 3);
}

TEST_F(RichDocumentTest, GoesOnTheClipboardAsRichTextPlainTextAndOneImage) {
    EXPECT_EQ(FDocument.PictureCount(), 3);
    FDocument.CopyToClipboard();
    // Pictures leave no trace in the plain text, and neither the footer nor a page number appears,
    // as both belong to printed pages.
    EXPECT_EQ(Clipboard()->AsText(), "first header line\nsecond header line\nbefore the pictures\nafter them\n");
    const std::string html = Clipboard()->AsHtml();
    EXPECT_EQ(Count(html, "<img width=\"600\" height=\"500\" src=\"data:image/png;base64,"), 3);
    EXPECT_LT(html.find("second header line"), html.find("<img"));
    ASSERT_TRUE(Clipboard()->HasImage());
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(Clipboard()->ImagePng().substr(1, 3), "PNG");
    // The copy must close the clipboard again when it is done.
    EXPECT_FALSE(Clipboard()->IsOpen());
}

}  // namespace
