#include "orders/uOrderChecks.h"

#include "platform/ui/AccessibleNames.h"

namespace zelt {

std::string NumberingPrefix(int Index, int Count) {
    return "(" + std::to_string(Index) + " of " + std::to_string(Count) + ")  ";
}

bool IsExtraTextReference(const std::string& CheckText, std::string& A, std::string& B) {
    if (CheckText.rfind("||", 0) != 0) return false;
    const std::string rest = CheckText.substr(2);
    const size_t amp = rest.find('&');
    A = rest.substr(0, amp);
    B = amp == std::string::npos ? std::string() : rest.substr(amp + 1);
    return true;
}

void SetAccessibleCaption(ui::TControl* Control, std::function<std::string()> Caption) {
    ui::TAccessibleNames names;
    names.ControlName = std::move(Caption);
    ui::SetAccessibleNames(Control, std::move(names));
}

}  // namespace zelt
