// The browser of HTML reports: what a written document shows as text (paragraphs, table cells,
// preformatted blocks, entities), that it fetches no file and follows no link, its selection and
// copy, and the scroll message that moves the view but not the selection.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <string>

#include "platform/ui/Clipboard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/WebBrowser.h"
#include "support/ScratchFolder.h"
#include "support/ui/UiTestSupport.h"

namespace ui {

namespace {

// Opening the blank page first empties the browser, so one browser can take several documents in
// turn without the text of the last one running into the next.
void Write(TWebBrowser& Browser, const std::string& Html) {
    Browser.Navigate("about:blank");
    Browser.DocumentWrite(Html);
    Browser.DocumentClose();
}

}  // namespace

TEST(WebBrowser, ShowsTheTextAndStructureOfADocument) {
    struct Case {
        const char* html;
        // Cells of a row are parted by a tab and rows by a line break, so the two-row table reads
        // "A\tB\nC\tD"; inside pre, blanks and breaks stay as written.
        std::string text;
    } cases[] = {
        {"<p>One</p><p>Two &amp; three</p>", "One\nTwo & three"},
        {"<table><tr><th>A</th><td>B</td></tr><tr><td>C</td><td>D</td></tr></table>", "A\tB\nC\tD"},
        {"<pre>  kept   as\n  it is</pre>", "  kept   as\n  it is"},
        {"<head><title>T</title><style>p {}</style></head><body>x&lt;y&gt;</body>", "x<y>"},
        {"a<br>b", "a\nb"},
        {"<a href=\"http://example.invalid/\">link</a> &#65;&#x42; &amp;", "link AB &"},
    };
    auto browser = rtl::CreateUnique<TWebBrowser>(nullptr);
    for (const Case& c : cases) {
        Write(*browser, c.html);
        EXPECT_EQ(browser->Text(), c.text) << c.html;
        // The source comes back exactly as it was written, entities and tags included, not rebuilt
        // from the parsed document.
        EXPECT_EQ(browser->DocumentHtml(), c.html);
    }
    Write(*browser, "<b>Bold</b> text");
    EXPECT_EQ(browser->Text(), "Bold text");
    EXPECT_TRUE(browser->BoldAt(0));
    // Positions count in the shown text, not in the HTML: in "Bold text" 0 is the "B" and 6 the
    // "e" of "text", past the bold run.
    EXPECT_FALSE(browser->BoldAt(6));
}

TEST(WebBrowser, OnlyABlankPageIsOpenedAndNothingIsFetched) {
    auto browser = rtl::CreateUnique<TWebBrowser>(nullptr);
    int completed = 0;
    browser->OnDocumentComplete = [&](rtl::TObject*, const std::string& url) {
        ++completed;
        EXPECT_EQ(url, "about:blank");
    };
    Write(*browser, "kept");
    // Write opens the blank page itself, which may count as a completion, so the counter starts
    // afresh before the refused addresses are tried.
    completed = 0;
    browser->Navigate("http://example.invalid/");
    browser->Navigate("file:///etc/passwd");
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(browser->Text(), "kept");   // a refused address leaves the page as it was
    browser->Navigate("about:blank");
    // The count is checked with no wait in between: the blank page has to report its completion
    // before Navigate returns.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(browser->Text(), "");
    EXPECT_EQ(browser->LocationURL(), "about:blank");

    // an image the document names in a file beside it is not read: nothing of it is drawn
    zelt::test::TScratchFolder folder;
    const std::filesystem::path image = folder.Path() / "red.png";
    QImage red(120, 120, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString(image.string())));
    auto form = rtl::CreateUnique<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    browser->SetParent(form.get());
    browser->SetAlign(alClient);
    form->Show();
    // The image is named twice, as a file address and as a bare path, so that both ways of
    // reaching a local file are tried.
    Write(*browser, "<p>plain</p><img src=\"file://" + image.string() + "\"><img src=\"" + image.string() + "\">");
    EXPECT_EQ(browser->Text().substr(0, 5), "plain");
    const std::string shot = (folder.Path() / "shot.png").string();
    ASSERT_TRUE(test::SaveScreenshot(form.get(), shot));
    QImage drawn(QString::fromStdString(shot));
    // An image that failed to load has no height, so the loop below would count nothing and the
    // test would pass without having looked at a picture.
    ASSERT_FALSE(drawn.isNull());
    int redPixels = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) == qRgb(255, 0, 0)) ++redPixels;
    // Drawn at its own size, the picture would bring up to 120 x 120 = 14400 pure red pixels into
    // the shot.
    EXPECT_EQ(redPixels, 0);
    // The form was made after the browser and so is destroyed before it; taking the browser off
    // first keeps the form from going while it still holds a child owned elsewhere.
    browser->SetParent(nullptr);
}

TEST(WebBrowser, SelectsAndCopiesThePlainText) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* browser = rtl::Create<TWebBrowser>(form.get());
    browser->SetParent(form.get());
    form->Show();
    Write(*browser, "<p>First line</p><table><tr><td>Walk</td><td>50 metres</td></tr></table>");
    // In "First line" the "l" is at position 6, after five letters and a blank, so four characters
    // from there are "line".
    browser->SetSelStart(6);
    browser->SetSelLength(4);
    EXPECT_EQ(browser->SelText(), "line");
    browser->SelectAll();
    EXPECT_EQ(browser->SelText(), "First line\nWalk\t50 metres");
    browser->SetFocus();
    // With the clipboard emptied first, what the memo pastes can only come from the key press that
    // follows.
    Clipboard()->Clear();
    test::PressKey(browser, 'C', ssCtrl, "");
    auto paste = rtl::CreateUnique<TMemo>(nullptr);
    paste->PasteFromClipboard();
    // The memo gives its line breaks as "\r\n", where the browser's own text has "\n".
    EXPECT_EQ(paste->Text(), "First line\r\nWalk\t50 metres");
    // without a window the document and its selection are the same
    auto bare = rtl::CreateUnique<TWebBrowser>(nullptr);
    Write(*bare, "<p>abc</p>");
    bare->SelectAll();
    EXPECT_EQ(bare->SelText(), "abc");
}

TEST(WebBrowser, TheScrollMessageMovesTheViewAndNotTheSelection) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    auto* browser = rtl::Create<TWebBrowser>(form.get());
    browser->SetParent(form.get());
    browser->SetAlign(alClient);
    form->Show();
    std::string html;
    for (int i = 1; i <= 200; ++i) html += "<p>Line " + std::to_string(i) + "</p>";
    Write(*browser, html);
    browser->SetSelStart(5);
    browser->SetSelLength(1);
    const std::string text = browser->Text();
    EXPECT_EQ(browser->FirstVisiblePosition(), 0);
    browser->Perform(WM_VSCROLL, SB_BOTTOM, 0);
    const int top = browser->FirstVisiblePosition();
    // the last lines are in sight, the first are not
    EXPECT_GT(top, static_cast<int>(text.find("Line 100")));
    EXPECT_EQ(browser->SelStart(), 5);
    EXPECT_EQ(browser->SelLength(), 1);
    browser->Perform(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_LT(browser->FirstVisiblePosition(), top);
    browser->Perform(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(browser->FirstVisiblePosition(), 0);
    EXPECT_EQ(browser->SelStart(), 5);
}

}  // namespace ui
