// The browser of HTML reports: a read-only rich-text view into which a document is written after
// the view was sent to "about:blank". It loads nothing from the network or from files (no
// image, style sheet or frame the markup names) and follows no link. The document and the
// selection live in the control, so that they can be read without a window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Controls.h"

namespace ui {

struct TWebBrowserState;

class TWebBrowser : public TWinControl {
public:
    explicit TWebBrowser(TComponent* AOwner);
    ~TWebBrowser() override;

    // Only "about:blank" is honoured: the view empties and OnDocumentComplete follows with it.
    // Any other address is refused and the view stays as it is.
    void Navigate(const std::string& URL);
    const std::string& LocationURL() const { return FLocation; }

    // The document being written since the last navigation; Close shows it.
    void DocumentWrite(const std::string& Html);
    void DocumentClose();
    // The document last shown, as written.
    const std::string& DocumentHtml() const { return FShown; }

    // The text shown, without formatting: paragraphs and table rows end lines (LF), the cells of
    // a row are parted by tabs.
    std::string Text() const;
    // The selection in characters of the document; SelText reads as Text does.
    int SelStart() const;
    int SelLength() const;
    void SetSelStart(int Value);
    void SetSelLength(int Value);
    std::string SelText() const;
    void SelectAll();
    // The selected text to the clipboard as plain text (Ctrl+C and Ctrl+Insert do the same).
    void CopyToClipboard();
    // The position of the first character in sight (0 without a window).
    int FirstVisiblePosition() const;
    // Whether the text at a position is bold, as the document draws it.
    bool BoldAt(int Position) const;

    // (Sender, URL) once a navigation has completed.
    std::function<void(TObject* Sender, const std::string& URL)> OnDocumentComplete;

protected:
    QWidget* CreateView(QWidget* ParentWidget) override;
    void InitView() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    // WM_VSCROLL scrolls the view; the selection stays.
    void DefaultHandler(TMessage& Message) override;

private:
    void Show(const std::string& Html);
    std::unique_ptr<TWebBrowserState> FState;
    std::string FLocation;
    std::string FWriting;
    std::string FShown;
};

}  // namespace ui
