// The web view of HTML ordering pages. It loads pages of one origin (and "about:" pages) only;
// the pages' own scripts, downloads, pop-up windows and plug-ins are off. Leaving a page for
// another, whether by Navigate or by a link on the page, first asks OnBeforeNavigate, which may
// refuse it. The fields of the shown page are read and set in document order through the engine's
// script interface, in a script world apart from the page's; both calls wait for the engine.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"

namespace ui {

// An element of a form, or a META element, as the page holds it now.
struct TWebElement {
    std::string Tag;    // upper case: "INPUT", "SELECT", "OPTION", "TEXTAREA", "META"
    std::string Type;   // an input's type in lower case ("checkbox", "radio", "text" ...)
    std::string Name;   // the name attribute (a META's too)
    std::string Value;  // an input's, option's or text area's value; a META's content
    std::string Text;   // an option's text
    bool Checked = false;  // a check box or radio button ticked, an option selected
};

struct TWebViewState;

class TWebView : public TWinControl {
public:
    explicit TWebView(TComponent* AOwner);
    ~TWebView() override;

    // Loads the address once OnBeforeNavigate lets the shown page go. An address of another origin
    // than the allowed one is refused, as is any address while no origin is allowed, "about:"
    // pages apart.
    void Navigate(const std::string& URL);
    // The origin (scheme, host and port) of this address becomes the only one pages, their parts
    // and their links may come from.
    void SetAllowedOrigin(const std::string& URL);
    bool Allowed(const std::string& URL) const;

    // The address of the page last completed; empty before the first.
    const std::string& LocationURL() const { return FLocation; }
    bool HasDocument() const { return FHasDocument; }
    // A load is under way.
    bool Busy() const;

    // The form elements and META elements of the shown page in document order; empty without a
    // page, or when the engine does not answer in time.
    std::vector<TWebElement> Elements();
    // The same, saying whether the page was read at all: false without a page or an answer in time,
    // which an empty page's true tells apart.
    bool ReadElements(std::vector<TWebElement>& Out);
    // Gives the elements of the shown page the ticks, choices and values of these, taken in the
    // same order as Elements gave them (the tag must match); false when the page did not take them.
    bool SetElements(const std::vector<TWebElement>& Values);

    // (Sender, URL) when a page has arrived; URL is its final address.
    std::function<void(TObject* Sender, const std::string& URL)> OnDocumentComplete;
    // (Sender, URL, Cancel) before the shown page is left for URL; Cancel refuses it.
    std::function<void(TObject* Sender, const std::string& URL, bool& Cancel)> OnBeforeNavigate;

    // The page takes Tab, the arrows, Return and typing; Escape is the dialog's.
    unsigned DialogCode() const override { return dlgcWantArrows | dlgcWantTab | dlgcWantReturn | dlgcWantChars; }

protected:
    QWidget* CreateView(QWidget* ParentWidget) override;
    void DestroyView() override;
    // Ctrl+Tab and Ctrl+Shift+Tab leave the page for the next or the previous control.
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    friend struct TWebViewState;
    void Load(const std::string& URL);
    void Arrived(bool Ok);
    void ArriveLater(bool Ok);
    void CheckArrival();
    // Runs a script in the view's own world and waits for its answer (as text).
    bool RunScript(const std::string& Script, std::string& Answer);

    std::shared_ptr<TWebViewState> FState;
    std::string FOrigin;  // scheme://host:port
    std::string FLocation;
    std::string FPending;  // what Load asked for
    bool FHasDocument = false;
};

}  // namespace ui
