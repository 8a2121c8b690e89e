// Menus: items with captions, shortcuts, check marks and radio groups; the form's main menu and
// popup menus.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"

namespace ui {

class TMenu;
class TCustomForm;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    // "&File" underlines F; "-" is a separator line.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    bool IsLine() const { return FCaption == "-"; }
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    bool Checked() const { return FChecked; }
    // Checking a radio item clears the other radio items of its group among its siblings.
    void SetChecked(bool Value);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value) { FAutoCheck = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value) { FHint = Value; }
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Value) { FHelpContext = Value; }

    // --- sub-items ---
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int Index) const;
    TMenuItem* operator[](int Index) const { return Items(Index); }
    int IndexOf(const TMenuItem* Item) const;
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    // Takes the item out without freeing it.
    void Delete(int Index);
    void Remove(TMenuItem* Item);
    // Frees every sub-item.
    void Clear();
    // The sub-item whose caption (without accelerator marks) equals Caption, ignoring case.
    TMenuItem* Find(const std::string& Caption) const;
    TMenuItem* Parent() const { return FParent; }
    int MenuIndex() const;
    void SetMenuIndex(int Value);
    // The menu the item belongs to, or nullptr.
    TMenu* GetParentMenu() const;

    // Runs OnClick when the item is enabled (checking or unchecking it first with AutoCheck).
    virtual void Click();
    TNotifyEvent OnClick;

    // Layer: whether an item is still alive (menus keep pointers to their items' widgets).
    static bool IsAlive(const TMenuItem* Item);

protected:
    friend class TMenu;
    void Changed();

private:
    void TurnSiblingsOff();

    std::string FCaption;
    TShortCut FShortCut = 0;
    bool FChecked = false;
    bool FRadioItem = false;
    int FGroupIndex = 0;
    bool FAutoCheck = false;
    bool FEnabled = true;
    bool FVisible = true;
    bool FDefault = false;
    std::string FHint;
    int FHelpContext = 0;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;  // set on a menu's root item
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    TMenuItem* Items() const { return FItems.get(); }
    // Clicks the enabled item with that shortcut; false when there is none.
    bool IsShortCut(TShortCut ShortCut);
    // The item with that shortcut, searching all levels; nullptr when none.
    TMenuItem* FindItem(TShortCut ShortCut) const;
    // The top items as the user sees them: for a main menu, with a merged menu's items in.
    virtual std::vector<TMenuItem*> TopItems() const;

    // Layer: the menu's look has to follow its items.
    virtual void MenuChanged() {}

private:
    std::unique_ptr<TMenuItem> FItems;
};

class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* AOwner);
    ~TMainMenu() override;
    TCustomForm* WindowForm() const { return FWindowForm; }
    void SetWindowForm(TCustomForm* Form) { FWindowForm = Form; }
    void MenuChanged() override;

    // Another form's menu joins this one by group: its top items of a group replace this menu's
    // items of that group; a group this menu lacks goes before the first higher group. One menu
    // is merged at a time; merging another first unmerges the one before.
    void Merge(TMainMenu* Menu);
    // Takes the merged menu out again; this menu's replaced items come back.
    void Unmerge(TMainMenu* Menu);
    TMainMenu* MergedMenu() const { return FMerged; }
    std::vector<TMenuItem*> TopItems() const override;

private:
    TCustomForm* FWindowForm = nullptr;
    TMainMenu* FMerged = nullptr;      // merged into this one
    TMainMenu* FMergedInto = nullptr;  // the menu this one is merged into
};

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* AOwner);
    // Shows the menu at the screen point and runs the chosen item's OnClick before it returns.
    // Tests answer through the popup-menu handler (Dialogs.h).
    virtual void Popup(int X, int Y);
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* Value) { FPopupComponent = Value; }
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool Value) { FAutoPopup = Value; }
    TNotifyEvent OnPopup;

protected:
    void Notification(TComponent* AComponent, rtl::TOperation Operation) override;

private:
    TComponent* FPopupComponent = nullptr;
    bool FAutoPopup = true;
};

// The caption without accelerator marks ("&File" gives "File", "&&" gives "&").
std::string StripHotkey(const std::string& Text);

// Shows the sub-items of Item as a menu at the screen point (a tool bar's menu button); the
// chosen item's OnClick runs before it returns.
void PopupMenuItems(TMenuItem* Item, int X, int Y);

}  // namespace ui
