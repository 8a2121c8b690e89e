/*
 * Keeps the link setting across window re-creation and turns a left press on a link into a
 * selection whose text goes through LinkTarget to the shell.
 */
#include "broker/JQWRich20.h"

#include "platform/rtl/SysUtils.h"
#include "platform/shell/Shell.h"

namespace zelt {

TJQWCustomRichEdit::TJQWCustomRichEdit(rtl::TComponent* AOwner) : ui::TCustomRichEdit(AOwner) {}

void TJQWCustomRichEdit::SetURLDetect(bool Value) {
    if (Value == FURLDetect) return;
    FURLDetect = Value;
    SetAutoURLDetect(Value);
    RecreateWnd();
}

void TJQWCustomRichEdit::CreateWnd() {
    ui::TCustomRichEdit::CreateWnd();
    SetAutoURLDetect(FURLDetect);
}

void TJQWCustomRichEdit::LinkNotify(ui::TENLink& Link) {
    switch (Link.Msg) {
        case ui::WM_SETCURSOR:
            Link.Cursor = ui::crHandPoint;
            break;
        case ui::WM_LBUTTONDOWN: {
            // SelText reads the link's characters back through the selection, so both selection
            // calls must come before it.
            SetSelStart(Link.Start);
            SetSelLength(Link.Length);
            // only the link's own characters are opened, never other text of the host's
            rtl::OpenDocument(LinkTarget(SelText()));
            Link.Handled = true;
            break;
        }
        default:
            break;
    }
}

std::string LinkTarget(const std::string& LinkText) {
    if (rtl::UpperCase(LinkText.substr(0, 4)) == "WWW.") return "http://" + LinkText;
    return LinkText;
}

}  // namespace zelt
