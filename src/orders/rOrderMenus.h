// Order menus and order sets as the host defines them: a menu's grid of items, read once per menu
// window, and a set's caption, key variables and item lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"

namespace zelt {

class TOrderMenuItem : public rtl::TObject {
public:
    int IEN = 0;
    int Row = 0;   // zero-based
    int Col = 0;   // zero-based
    char DlgType = '\0';   // D, Q, O, M, A, P; none for a text cell
    int FormID = 0;
    bool AutoAck = false;
    std::string ItemText;
    std::string Mnemonic;
    int Display = 0;   // above 0: cannot be chosen; 2: a heading
    bool Selected = false;
};

class TOrderMenu : public rtl::TObject {
public:
    int IEN = 0;
    int NumCols = 1;
    std::string Title;
    std::string KeyVars;
    std::vector<std::unique_ptr<TOrderMenuItem>> MenuItems;
};

// Fills the menu from the host ("QBWDXM MENU"); nothing is filled when the host has no lines.
void LoadOrderMenu(TOrderMenu& AnOrderMenu, int AMenuIEN);
// The set's item lines (IEN ^ type ^ text ^ orderables ^ package) with its key variables and caption
// ("QBWDXM LOADSET"); both are empty when the host has no lines.
void LoadOrderSet(rtl::TStrings* SetItems, int AnIEN, std::string& KeyVarStr, std::string& ACaption);

}  // namespace zelt
