// The document drawn with the layer's canvas on the printer, and as HTML and images for the
// clipboard.
#include "platform/ui/RichDocument.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <algorithm>

#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ControlCanvas.h"
#include "platform/ui/QtBridge.h"

namespace ui {

namespace {

// A control shown at 200 by 100 is painted at 600 by 300 for the printer; Html and CopyToClipboard
// keep PictureOf's default scale of 1.
constexpr int PrintScale = 3;

// Angle brackets, ampersands and double quotes become entities, so a line such as "a < b" shows as
// text and cannot open a tag in Html.
std::string Escaped(const std::string& Text) { return FromQ(ToQ(Text).toHtmlEscaped()); }

// The control's picture on a white image, Scale times its shown size.
QImage PictureOf(TControl* Control, int Scale = 1) {
    // An image with a zero side is a null image that no painter can open, so a control without
    // width or height still gives one pixel.
    QImage image(std::max(1, Control->Width() * Scale), std::max(1, Control->Height() * Scale), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TCanvas canvas;
    // The canvas draws through the painter, so EndPaint has to come before painter.end(), and both
    // before the image is handed out.
    canvas.BeginPaint(&painter, Rect(0, 0, image.width(), image.height()));
    DrawControl(&canvas, Control, Rect(0, 0, image.width(), image.height()));
    canvas.EndPaint();
    painter.end();
    return image;
}

QByteArray PngOf(const QImage& Image) {
    // Declared before the buffer, which writes straight into it and so has to be destroyed first.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

void TRichDocument::SetFont(const std::string& Name, int Size) {
    FFontName = Name;
    // Zero and negative sizes fall back to 9, the size the document starts with.
    FFontSize = Size > 0 ? Size : 9;
}

// A null Control is what marks a part as text; an empty Text is still a paragraph and prints as a
// blank line.
void TRichDocument::AddText(const std::string& Text) { FParts.push_back({Text, nullptr}); }

void TRichDocument::AddControl(TControl* Control) {
    // A null control is dropped here, since stored it would count as an empty text part.
    if (Control) FParts.push_back({"", Control});
}

int TRichDocument::PictureCount() const {
    return static_cast<int>(std::count_if(FParts.begin(), FParts.end(), [](const TPart& p) { return p.Control; }));
}

void TRichDocument::Print(TPrinter* Printer, const std::string& Title) const {
    TCanvas* canvas = Printer->Canvas();
    canvas->Font()->SetName(FFontName);
    canvas->Font()->SetSize(FFontSize);
    Printer->SetTitle(Title);
    // Measured after the font is set: header, body and footer are all spaced by this one height.
    const int line = canvas->TextHeight("Courier New");
    Printer->BeginDoc();
    try {
        const int width = Printer->PageWidth(), height = Printer->PageHeight();
        // One blank line parts header and body: with 3 header lines of 20 the body starts at 80.
        // On a page 1000 high it ends at 960 and the footer is drawn at 980.
        const int bodyTop = static_cast<int>(FHeader.size() + 1) * line;
        const int bodyBottom = height - 2 * line;  // the footer's room
        int y = bodyTop;
        // Runs for the first page and again after each NewPage, in that order, because it reads
        // the page number at the time of the call.
        auto decorate = [&] {
            for (size_t i = 0; i < FHeader.size(); ++i) canvas->TextOut(0, static_cast<int>(i) * line, FHeader[i]);
            canvas->TextOut(0, height - line, FFooter);
            if (FPageNumbers) {
                const std::string page = "Page " + std::to_string(Printer->PageNumber());
                canvas->TextOut(width - canvas->TextWidth(page), height - line, page);
            }
        };
        decorate();
        for (const TPart& part : FParts) {
            if (!part.Control) {
                // A text part is one line high and is not wrapped. With bodyBottom 960 and lines
                // of 20, a part at 950 moves to the next page.
                if (y + line > bodyBottom) {
                    Printer->NewPage();
                    decorate();
                    y = bodyTop;
                }
                canvas->TextOut(0, y, part.Text);
                y += line;
                continue;
            }
            // Without a size there is nothing to draw, and the divisions below would be by zero.
            if (part.Control->Width() <= 0 || part.Control->Height() <= 0) continue;
            const double across = static_cast<double>(width) / part.Control->Width();
            const double down = static_cast<double>(bodyBottom - bodyTop) / part.Control->Height();
            // The smaller ratio keeps the picture within both limits. On a body of 2000 by 2400, a
            // 400 by 300 control gets scale 5 (2000 by 1500), while a 400 by 600 one gets 4 (1600
            // by 2400).
            const double scale = std::min(across, down);
            const int w = std::max(1, static_cast<int>(part.Control->Width() * scale));
            const int h = std::max(1, static_cast<int>(part.Control->Height() * scale));
            // On a fresh page the picture is drawn without a further break; otherwise a page with
            // only header and footer could come out.
            if (y + h > bodyBottom && y > bodyTop) {
                Printer->NewPage();
                decorate();
                y = bodyTop;
            }
            // a picture of about 300 dots an inch on the page: the same picture as a copy gives
            const QImage picture = PictureOf(part.Control, PrintScale);
            // Thrown inside the try block, so the job is aborted like any other failure.
            if (picture.isNull()) throw EPrinter("A graph could not be drawn on the page.");
            canvas->Painter()->drawImage(QRect(0, y, w, h), picture);
            y += h + line / 2;
        }
        Printer->EndDoc();
    } catch (...) {
        // The job is ended before the exception goes on to the caller, including one raised by
        // EndDoc.
        Printer->Abort();
        throw;
    }
}

std::string TRichDocument::Html() const {
    const std::string font = "font-family:'" + Escaped(FFontName) + "';font-size:" + std::to_string(FFontSize) + "pt";
    std::string html = "<html><body>";
    // Preformatted paragraphs keep runs of blanks, so columns stay aligned; the zero margin lets
    // the lines follow each other closely.
    auto text = [&](const std::string& Line) { html += "<pre style=\"" + font + ";margin:0\">" + Escaped(Line) + "</pre>"; };
    for (const std::string& line : FHeader) text(line);
    for (const TPart& part : FParts) {
        if (!part.Control) {
            text(part.Text);
            continue;
        }
        const QImage image = PictureOf(part.Control);
        // The picture travels inside the address itself, so the text needs no image file beside
        // it.
        html += "<p><img width=\"" + std::to_string(image.width()) + "\" height=\"" + std::to_string(image.height()) +
                "\" src=\"data:image/png;base64," + PngOf(image).toBase64().toStdString() + "\"></p>";
    }
    return html + "</body></html>";
}

std::string TRichDocument::PlainText() const {
    std::string text;
    for (const std::string& line : FHeader) text += line + "\n";
    for (const TPart& part : FParts)
        if (!part.Control) text += part.Text + "\n";
    return text;
}

void TRichDocument::CopyToClipboard() const {
    // the pictures one under another, for programs that take an image only
    std::vector<QImage> pictures;
    // Widths take the largest, heights add up: pictures of 200 by 100 and 300 by 50 make one image
    // of 300 by 150. They are drawn before the clipboard is opened, so a failure there leaves its
    // content alone.
    int width = 1, height = 0;
    for (const TPart& part : FParts)
        if (part.Control) {
            pictures.push_back(PictureOf(part.Control));
            width = std::max(width, pictures.back().width());
            height += pictures.back().height();
        }
    TClipboard* clipboard = Clipboard();
    clipboard->Open();
    // Closes the clipboard on an exception as well.
    rtl::TScopeExit closed([clipboard] { clipboard->Close(); });
    clipboard->Clear();
    {
        clipboard->SetAsText(PlainText());
        clipboard->SetAsHtml(Html());
        // Without pictures the height is 0 and no image is offered.
        if (!pictures.empty()) {
            QImage all(width, height, QImage::Format_ARGB32);
            all.fill(Qt::white);
            QPainter painter(&all);
            int y = 0;
            for (const QImage& picture : pictures) {
                painter.drawImage(0, y, picture);
                y += picture.height();
            }
            // The painter has to finish before the image is encoded.
            painter.end();
            clipboard->SetImagePng(PngOf(all).toStdString());
        }
    }
}

}  // namespace ui
