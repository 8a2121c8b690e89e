// What the order-check dialogs share: the numbering of checks, the reference to a check's extra
// text ("||A&B"), a scope guard and the accessible caption of a control.
#pragma once

#include <functional>
#include <string>

namespace ui {
class TControl;
}

namespace zelt {

inline constexpr const char* ExtraTextIndent = "      ";
inline constexpr const char* CRLF = "\r\n";

// "(" i " of " n ")" and two blanks.
std::string NumberingPrefix(int Index, int Count);

// True when the check's text is a reference to extra text; A and B are the two values after "||",
// separated by the first "&".
bool IsExtraTextReference(const std::string& CheckText, std::string& A, std::string& B);

// What assistive programs read as the control's name, composed when they ask.
void SetAccessibleCaption(ui::TControl* Control, std::function<std::string()> Caption);

}  // namespace zelt
