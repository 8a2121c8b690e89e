// A document of text paragraphs and pictures of controls, printed page by page under a running
// header and over a footer with page numbers, or put on the clipboard as rich text (the text with
// the pictures) and as plain text.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Printers.h"

namespace ui {

class TRichDocument {
public:
    // Header, footer and text paragraphs are set in this font ("Courier New" maps to a font of
    // the same metrics); points.
    void SetFont(const std::string& Name, int Size);
    void SetHeader(const std::vector<std::string>& Lines) { FHeader = Lines; }
    const std::vector<std::string>& Header() const { return FHeader; }
    void SetFooter(const std::string& Text) { FFooter = Text; }
    const std::string& Footer() const { return FFooter; }
    // "Page n" on the right of each page's footer.
    void SetPageNumbers(bool Value) { FPageNumbers = Value; }

    void AddText(const std::string& Text);
    // The control's picture as it is shown, drawn when the document is printed or copied; the
    // control must outlive those calls.
    void AddControl(TControl* Control);
    int PictureCount() const;

    // Prints on the printer as one job titled Title: the header at the top of each page, the
    // pictures as wide as the page with their proportions kept, a new page where the next one
    // does not fit. Raises EPrinter when the job fails; nothing is left printing.
    void Print(TPrinter* Printer, const std::string& Title) const;
    // The body as rich text: the header lines and paragraphs, and each picture as an image.
    std::string Html() const;
    // The body's text: header lines and paragraphs, one a line.
    std::string PlainText() const;
    // Puts the body on the clipboard: rich text, plain text and one image of the pictures.
    void CopyToClipboard() const;

private:
    struct TPart {
        std::string Text;
        TControl* Control = nullptr;
    };
    std::string FFontName = "Courier New";
    int FFontSize = 9;
    std::vector<std::string> FHeader;
    std::string FFooter;
    bool FPageNumbers = true;
    std::vector<TPart> FParts;
};

}  // namespace ui
