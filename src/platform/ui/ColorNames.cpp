/*
 * Looks a colour identifier up in a fixed table, walking it from the top, and hands back the value
 * of the first name that matches.
 */
#include "platform/ui/ColorNames.h"

#include <strings.h>

#include <utility>

namespace ui {

bool IdentToColor(const std::string& Ident, TColor& Color) {
    // Built once, on the first call, and shared by later ones.
    static const std::pair<const char*, TColor> names[] = {
        {"clBlack", clBlack},         {"clMaroon", clMaroon},       {"clGreen", clGreen},
        {"clOlive", clOlive},         {"clNavy", clNavy},           {"clPurple", clPurple},
        {"clTeal", clTeal},           {"clGray", clGray},           {"clSilver", clSilver},
        {"clRed", clRed},             {"clLime", clLime},           {"clYellow", clYellow},
        {"clBlue", clBlue},           {"clFuchsia", clFuchsia},     {"clAqua", clAqua},
        {"clWhite", clWhite},         {"clMoneyGreen", clMoneyGreen}, {"clSkyBlue", clSkyBlue},
        {"clCream", clCream},         {"clMedGray", clMedGray},     {"clBtnFace", clBtnFace},
        {"clWindow", clWindow},       {"clWindowText", clWindowText}, {"clHighlight", clHighlight},
        {"clHighlightText", clHighlightText}, {"clInfoBk", clInfoBk}, {"clInfoText", clInfoText},
        {"clGrayText", clGrayText},   {"clBtnText", clBtnText},     {"clNone", clNone},
        {"clDefault", clDefault},
    };
    // The whole name has to match, prefix included: "CLRED" finds clRed, while "Red" or an empty
    // string runs through the table and ends in false with Color untouched.
    for (const auto& [name, value] : names)
        if (strcasecmp(name, Ident.c_str()) == 0) {
            Color = value;
            return true;
        }
    return false;
}

}  // namespace ui
