// The broker library's rich edit: the platform's rich edit with web addresses in the text shown as
// links, each opened by the shell when the user clicks it.
#pragma once

#include <string>

#include "platform/ui/RichEdit.h"

namespace zelt {

using TJQWTextAttributes = ui::TTextAttributes;

class TJQWCustomRichEdit : public ui::TCustomRichEdit {
public:
    explicit TJQWCustomRichEdit(rtl::TComponent* AOwner);

    bool URLDetect() const { return FURLDetect; }
    // Makes a new window, which keeps the text.
    void SetURLDetect(bool Value);

protected:
    void CreateWnd() override;
    // The hand over a link; a left press selects the link and opens it.
    void LinkNotify(ui::TENLink& Link) override;

private:
    bool FURLDetect = false;
};

class TJQWRichEdit : public TJQWCustomRichEdit {
public:
    using TJQWCustomRichEdit::TJQWCustomRichEdit;
};

// What the shell opens for a link's text: the text, with "http://" before an address that begins
// "www." (the desktop's opener takes only addresses with a scheme).
std::string LinkTarget(const std::string& LinkText);

}  // namespace zelt
