// What the standard controls' units share: the height of a text line and the platform's
// comparison of item texts. Private to StdCtrls*.cpp.
#pragma once

#include <QFontMetrics>

#include <string>

#include "platform/ui/Graphics.h"
#include "platform/ui/QtBridge.h"

namespace ui::stdctrls {

inline int TextLineHeight(const TFont* Font) {
    QFontMetrics fm(ToQFont(*Font));
    return fm.height();
}

// Item searches ignore case, as the platform's exact search does.
inline bool SameTextNoCase(const std::string& A, const std::string& B) {
    return ToQ(A).compare(ToQ(B), Qt::CaseInsensitive) == 0;
}

}  // namespace ui::stdctrls
