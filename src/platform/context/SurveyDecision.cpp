// The manager's own question when participants object to a change: apply it, keep the context,
// or break this program's link.
#include "platform/context/ContextManager.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace rtl {

int AskUserAboutObjections(const std::vector<std::string>& Reasons) {
    std::string text = "Other programs object to changing the clinical context:\r\n";
    for (const std::string& reason : Reasons) text += "\r\n" + reason;
    text += "\r\n\r\nYes applies the change all the same, No applies it in this program only and breaks "
            "its link, Cancel keeps the context as it is.";
    const int answer = ui::Application ? ui::Application->MessageBox(text, "Clinical Context",
                                                                     ui::MB_YESNOCANCEL | ui::MB_ICONWARNING)
                                       : ui::IDCANCEL;
    if (answer == ui::IDYES) return urCommit;
    if (answer == ui::IDNO) return urBreak;
    return urCancel;
}

}  // namespace rtl
