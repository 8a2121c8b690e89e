// The browser of HTML reports: a read-only view that shows a document written into it after it
// was sent to "about:blank", as the report tabs do. It loads nothing from the network or from
// files and follows no link: the document's text and its simple structure (headings, bold, tables,
// rules, preformatted blocks) are shown, everything else of the markup is dropped.
#pragma once

#include <string>

#include "platform/ui/RichEdit.h"

namespace zelt {

class TWebBrowser : public ui::TCustomRichEdit {
public:
    explicit TWebBrowser(rtl::TComponent* AOwner);

    // Only "about:blank" is honoured: the view empties and OnDocumentComplete follows with it.
    // Any other address is refused and the view stays as it is.
    void Navigate(const std::string& URL);
    const std::string& LocationURL() const { return FLocation; }

    // The document being written since the last navigation; Close shows it.
    void DocumentWrite(const std::string& Html);
    void DocumentClose();
    // The document last shown, as written.
    const std::string& DocumentHtml() const { return FShown; }

    // (Sender, URL) once a navigation has completed.
    std::function<void(rtl::TObject* Sender, const std::string& URL)> OnDocumentComplete;

private:
    void Render(const std::string& Html);
    std::string FLocation;
    std::string FWriting;
    std::string FShown;
};

// The text of a document as the browser shows it, without formatting (lines joined by LF).
std::string HtmlToText(const std::string& Html);

}  // namespace zelt
