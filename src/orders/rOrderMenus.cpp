/*
 * Turns the host's replies for order menus and order sets into objects and lists. In both, the
 * first reply line describes the whole and the lines after it are the items. A menu's items become
 * objects the menu owns, while a set's items stay text lines for the caller to take apart.
 */
#include "orders/rOrderMenus.h"

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

namespace {

// A title's single "&" would underline the next letter: it is doubled so that it shows.
std::string ShownTitle(std::string Title) {
    // Only the first "&" is looked at: "Labs & Meds" becomes "Labs && Meds", "Labs && Meds" stays,
    // and one at the very end is doubled as well.
    const size_t amp = Title.find('&');
    if (amp != std::string::npos && (amp + 1 >= Title.size() || Title[amp + 1] != '&')) Title.insert(amp, 1, '&');
    return Title;
}

}  // namespace

void LoadOrderMenu(TOrderMenu& AnOrderMenu, int AMenuIEN) {
    rtl::TStringList reply;
    tCallV(&reply, "QBWDXM MENU", {AMenuIEN});
    // Items are added to MenuItems without clearing it, so a menu that is loaded twice would hold
    // each item twice.
    if (reply.Count() == 0) return;
    const std::string head = reply[0];
    AnOrderMenu.Title = ShownTitle(Piece(head, '^', 1));
    AnOrderMenu.NumCols = rtl::StrToIntDef(Piece(head, '^', 2), 1);
    // The column count is at least 1, also when the host sends 0 or a negative number.
    if (AnOrderMenu.NumCols < 1) AnOrderMenu.NumCols = 1;
    AnOrderMenu.KeyVars = Pieces(head, '^', 6, 16);
    for (int i = 1; i < reply.Count(); ++i) {
        const std::string& line = reply[i];
        auto item = std::make_unique<TOrderMenuItem>();
        // The host counts from 1: "3^1" becomes Col 2 and Row 0. A missing number gives -1, which
        // is outside the grid.
        item->Col = rtl::StrToIntDef(Piece(line, '^', 1), 0) - 1;
        item->Row = rtl::StrToIntDef(Piece(line, '^', 2), 0) - 1;
        const std::string type = Piece(line, '^', 3);
        item->DlgType = type.empty() ? '\0' : type[0];
        item->IEN = rtl::StrToIntDef(Piece(line, '^', 4), 0);
        item->FormID = rtl::StrToIntDef(Piece(line, '^', 5), 0);
        item->AutoAck = Piece(line, '^', 6) == "1";
        item->ItemText = Piece(line, '^', 7);
        item->Mnemonic = Piece(line, '^', 8);
        item->Display = rtl::StrToIntDef(Piece(line, '^', 9), 0);
        AnOrderMenu.MenuItems.push_back(std::move(item));
    }
}

void LoadOrderSet(rtl::TStrings* SetItems, int AnIEN, std::string& KeyVarStr, std::string& ACaption) {
    KeyVarStr.clear();
    ACaption.clear();
    rtl::TStringList reply;
    tCallV(&reply, "QBWDXM LOADSET", {AnIEN});
    if (reply.Count() > 0) {
        const std::string head = reply[0];
        ACaption = Piece(head, '^', 1);
        const size_t caret = head.find('^');
        // The key variables are all that follows the first caret, with their own carets kept:
        // "Admit^a^b" gives the caption "Admit" and "a^b".
        KeyVarStr = caret == std::string::npos ? "" : head.substr(caret + 1);
        reply.Delete(0);
    }
    // The list is assigned even without a reply, so old items never remain beside an empty
    // caption.
    SetItems->Assign(&reply);
}

}  // namespace zelt
