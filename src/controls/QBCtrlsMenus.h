// The popup menu and menu item that carry a string for their handlers: the opener fills Data
// before the menu shows, and the handlers read it back from the item or the menu.
#pragma once

#include <string>

#include "platform/ui/Menus.h"

namespace zelt {

class TQBMenuItem : public ui::TMenuItem {
public:
    using ui::TMenuItem::TMenuItem;
    const std::string& Data() const { return FData; }
    void SetData(const std::string& Value) { FData = Value; }
    // The picture of the menu's image list; -1 for none.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { FImageIndex = Value; }

private:
    std::string FData;
    int FImageIndex = -1;
};

class TQBPopupMenu : public ui::TPopupMenu {
public:
    using ui::TPopupMenu::TPopupMenu;
    const std::string& Data() const { return FData; }
    void SetData(const std::string& Value) { FData = Value; }

private:
    std::string FData;
};

}  // namespace zelt
