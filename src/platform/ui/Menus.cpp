/*
 * Keeps trees of menu items and mirrors them in Qt menus, bars and actions. The item tree is the
 * model: a setter that alters an item calls Changed, which climbs to the root item and tells its
 * menu, and a main menu passes this on to its form and to the menu it is merged into. The Qt side
 * is thrown away and built again from the items, for a bar by a queued rebuild and for a submenu
 * each time it opens. Clicks come back through a timer to Click, while shortcuts are looked up in
 * the item tree without going through Qt's actions. Since widgets and timers hold plain item
 * pointers, a set of live items is asked before a late call uses one.
 */
#include "platform/ui/Menus.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <unordered_set>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/QtBridge.h"

namespace ui {

namespace {

// Addresses of the items that exist now: the constructor adds, the destructor erases. The set is
// never freed, so items destroyed during program exit can still take themselves off it.
std::unordered_set<const TMenuItem*>& LiveItems() {
    static auto* items = new std::unordered_set<const TMenuItem*>;
    return *items;
}

// Compares byte by byte, so a letter stored as several bytes is not folded as one character. The
// casts keep bytes above 127 from reaching toupper as negative numbers, which it does not accept.
bool SameTextAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Qt shows what follows a tab as the shortcut column; OpenMenuAccelerator cuts the text at the
// same tab.
QString ActionText(const TMenuItem* Item) {
    QString text = ToQ(Item->Caption());
    if (Item->ShortCut()) text += QLatin1Char('\t') + ToQ(ShortCutToText(Item->ShortCut()));
    return text;
}

// The item's OnClick runs once the menu has closed and the toolkit has left its menu handling, as
// the platform's menus send their command: a modal window opened from the item would otherwise run
// inside the menu's key or mouse event, where the menu bar still holds the keyboard.
void ClickFromWidget(TMenuItem* Item) {
    // The timer hangs on qApp and not on the action, because the action and its menu may be gone
    // before it fires and the click must still run.
    QTimer::singleShot(0, qApp, [Item] {
        // The item may have been freed since the click; IsAlive compares only the address, so
        // asking does not touch the object.
        if (!TMenuItem::IsAlive(Item)) return;
        Guarded(Item, [&] { Item->Click(); });
    });
}

// Declared ahead because filling a menu, adding an item and opening a submenu call one another.
void FillMenu(QMenu* Menu, const TMenuItem* Parent);

// A parent item's OnClick runs as its submenu opens, as on the platform, so that the item can set
// up its sub-items (enable them, check them) just before the user sees them.
void OpenSubMenu(QMenu* Menu, TMenuItem* Item) {
    if (!TMenuItem::IsAlive(Item)) return;
    Guarded(Item, [&] { Item->Click(); });
    // OnClick may have freed the item itself, so it is asked for again before its sub-items are
    // read.
    if (!TMenuItem::IsAlive(Item)) return;
    // actions() returns a list of its own, so taking actions out of the menu does not disturb the
    // walk.
    for (QAction* action : Menu->actions()) {
        Menu->removeAction(action);
        if (QMenu* sub = action->menu()) sub->deleteLater();  // its action goes with it
        else if (action->parent() == Menu) action->deleteLater();
    }
    // FillMenu only appends, so the old actions have to be out by now.
    FillMenu(Menu, Item);
}

// Adds one item to a bar or a menu. An item with sub-items becomes a QMenu filled recursively, so
// the whole tree exists at once; every other visible item becomes an action or a separator.
void AddItem(QWidget* Container, TMenuItem* Item) {
    if (!Item->Visible()) return;
    if (Item->IsLine()) {
        // A separator is added only to a menu; on a menu bar the line item is left out.
        if (auto* menu = qobject_cast<QMenu*>(Container)) menu->addSeparator();
        return;
    }
    if (Item->Count() > 0) {
        auto* sub = new QMenu(ToQ(Item->Caption()), Container);
        sub->setEnabled(Item->Enabled());
        FillMenu(sub, Item);
        // With sub as the context the connection ends with the menu, so the captured pointer is
        // not used after it.
        QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, Item] { OpenSubMenu(sub, Item); });
        if (auto* bar = qobject_cast<QMenuBar*>(Container)) bar->addMenu(sub);
        else static_cast<QMenu*>(Container)->addMenu(sub);
        return;
    }
    // The container is the action's parent and frees it; OpenSubMenu tests that parent before it
    // deletes an action.
    auto* action = new QAction(ActionText(Item), Container);
    action->setEnabled(Item->Enabled());
    // Items that can gain a mark are checkable even while unchecked. Qt flips a checkable action
    // by itself when triggered, but the item's own Checked is what the next build shows.
    if (Item->Checked() || Item->AutoCheck() || Item->RadioItem()) {
        action->setCheckable(true);
        action->setChecked(Item->Checked());
    }
    if (Item->Default()) {
        QFont f = action->font();
        f.setBold(true);
        action->setFont(f);
    }
    // shortcuts reach the layer first, so the action only shows them
    QObject::connect(action, &QAction::triggered, action, [Item] { ClickFromWidget(Item); });
    Container->addAction(action);
}

void FillMenu(QMenu* Menu, const TMenuItem* Parent) {
    for (int i = 0; i < Parent->Count(); ++i) AddItem(Menu, Parent->Items(i));
}

}  // namespace

// A doubled mark yields one "&" and skips both characters, a single one is dropped, also at the
// end of the text: "Save && E&xit" gives "Save & Exit", and "A&" gives "A".
std::string StripHotkey(const std::string& Text) {
    std::string result;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '&') {
            if (i + 1 < Text.size() && Text[i + 1] == '&') {
                result += '&';
                ++i;
            }
            continue;
        }
        result += Text[i];
    }
    return result;
}

// --- items -------------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) { LiveItems().insert(this); }

TMenuItem::~TMenuItem() {
    // Comes off the live set first, so that a click still waiting in a timer finds the item dead.
    LiveItems().erase(this);
    // sub-items owned by this item go with it; the others are let go of
    while (ComponentCount() > 0) FreeComponent(Components(ComponentCount() - 1));
    // Items with another owner live on; without this their destructors would later call Remove on
    // a freed parent.
    for (TMenuItem* child : FItems) child->FParent = nullptr;
    FItems.clear();
    // Remove also reports the change, so the parent's menu is rebuilt without this item.
    if (FParent) FParent->Remove(this);
}

bool TMenuItem::IsAlive(const TMenuItem* Item) { return Item && LiveItems().count(Item) > 0; }

void TMenuItem::SetCaption(const std::string& Value) {
    // An equal value returns before Changed and so asks for no rebuild; the setters below do the
    // same.
    if (Value == FCaption) return;
    FCaption = Value;
    Changed();
}

void TMenuItem::SetShortCut(TShortCut Value) {
    if (Value == FShortCut) return;
    FShortCut = Value;
    Changed();
}

void TMenuItem::SetChecked(bool Value) {
    if (Value == FChecked) return;
    FChecked = Value;
    // FChecked is already set here, and TurnSiblingsOff skips this item, so the newly checked one
    // wins.
    if (Value && FRadioItem) TurnSiblingsOff();
    Changed();
}

// Clears checked radio items of the same group under the same parent; group 0 is a group like the
// others, and a checked item that is no radio item keeps its mark. The field is written directly,
// with Changed called for each item cleared.
void TMenuItem::TurnSiblingsOff() {
    if (!FParent) return;
    for (TMenuItem* sibling : FParent->FItems)
        if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex && sibling->FChecked) {
            sibling->FChecked = false;
            sibling->Changed();
        }
}

void TMenuItem::SetRadioItem(bool Value) {
    if (Value == FRadioItem) return;
    FRadioItem = Value;
    // An item that becomes a radio item while checked takes over its group. SetGroupIndex and
    // Insert do likewise, so one checked radio item per group remains among siblings.
    if (Value && FChecked) TurnSiblingsOff();
    Changed();
}

void TMenuItem::SetGroupIndex(int Value) {
    if (Value == FGroupIndex) return;
    FGroupIndex = Value;
    if (FRadioItem && FChecked) TurnSiblingsOff();
    Changed();
}

void TMenuItem::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    Changed();
}

void TMenuItem::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    Changed();
}

void TMenuItem::SetDefault(bool Value) {
    if (Value == FDefault) return;
    FDefault = Value;
    Changed();
}

TMenuItem* TMenuItem::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw rtl::EListError("Menu index out of range (" + std::to_string(Index) + ")");
    return FItems[static_cast<size_t>(Index)];
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

// All checks come before the first write, so a refused insert leaves both items as they were. A
// null item is ignored, and Index may equal Count, which appends.
void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item) return;
    if (Item->FParent) throw rtl::EInvalidOperation("Menu inserted twice");
    // An item with FMenu set is a menu's root and cannot become a sub-item.
    if (Item == this || Item->FMenu) throw rtl::EInvalidOperation("A menu item cannot hold itself");
    // Hanging an ancestor under its own descendant would close a ring, and the walk up in
    // GetParentMenu would not end.
    for (const TMenuItem* p = this; p; p = p->FParent)
        if (p == Item) throw rtl::EInvalidOperation("A menu item cannot hold itself");
    if (Index < 0 || Index > Count()) throw rtl::EListError("Menu index out of range (" + std::to_string(Index) + ")");
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    if (Item->FRadioItem && Item->FChecked) Item->TurnSiblingsOff();
    Changed();
}

void TMenuItem::Delete(int Index) {
    // Items throws on a bad index before anything is changed.
    TMenuItem* item = Items(Index);
    FItems.erase(FItems.begin() + Index);
    item->FParent = nullptr;
    // Called on the parent, since the removed item no longer leads to the menu.
    Changed();
}

void TMenuItem::Remove(TMenuItem* Item) {
    int index = IndexOf(Item);
    if (index >= 0) Delete(index);
}

void TMenuItem::Clear() {
    // Either branch shortens the list, which ends the loop. An item without an owner is only taken
    // out, not freed.
    while (!FItems.empty()) {
        TMenuItem* item = FItems.back();
        if (item->Owner()) FreeComponent(item);  // its destructor takes it off this list
        else Delete(Count() - 1);
    }
}

// Looks at direct sub-items only and returns the first match: "save" finds "&Save".
TMenuItem* TMenuItem::Find(const std::string& Caption) const {
    std::string wanted = StripHotkey(Caption);
    for (TMenuItem* item : FItems)
        if (SameTextAscii(StripHotkey(item->FCaption), wanted)) return item;
    return nullptr;
}

int TMenuItem::MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

void TMenuItem::SetMenuIndex(int Value) {
    if (!FParent) return;
    TMenuItem* parent = FParent;
    int current = MenuIndex();
    // Value is the place after the move. With A, B, C, D, moving A to 2 leaves B, C, D and then
    // gives B, C, A, D; a value of 9 is cut to 3.
    Value = std::clamp(Value, 0, parent->Count() - 1);
    if (Value == current) return;
    parent->FItems.erase(parent->FItems.begin() + current);
    parent->FItems.insert(parent->FItems.begin() + Value, this);
    Changed();
}

// Only the root carries FMenu, so a tree that hangs in no menu gives nullptr.
TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* item = this;
    while (item->FParent) item = item->FParent;
    return item->FMenu;
}

void TMenuItem::Click() {
    if (!FEnabled) return;
    // Checked changes before OnClick, so the handler reads the new state.
    if (FAutoCheck) SetChecked(!FChecked);
    if (OnClick) OnClick(this);
}

void TMenuItem::Changed() {
    if (TMenu* menu = GetParentMenu()) menu->MenuChanged();
}

// --- menus -------------------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {
    // Marks the root, which has no owner and is held by the menu; Changed finds the menu through
    // this pointer.
    FItems->FMenu = this;
}

// The link is cut before the root is destroyed, so no change reported during its destruction
// reaches a menu that is half gone.
TMenu::~TMenu() {
    // the root's sub-items belong to their owners; they only leave this menu
    FItems->FMenu = nullptr;
}

std::vector<TMenuItem*> TMenu::TopItems() const {
    std::vector<TMenuItem*> items;
    for (int i = 0; i < FItems->Count(); ++i) items.push_back(FItems->Items(i));
    return items;
}

// Searches depth first in menu order, so with a duplicate shortcut the first item shown wins.
// TopItems is virtual: in a main menu the merged items are searched and the ones they replace are
// not. 0 means no shortcut and finds nothing.
TMenuItem* TMenu::FindItem(TShortCut ShortCut) const {
    if (!ShortCut) return nullptr;
    const std::vector<TMenuItem*> top = TopItems();
    // The stack is filled in reverse so that the first item comes off first: with File (Open,
    // Save) and Edit the order is File, Open, Save, Edit.
    std::vector<const TMenuItem*> stack(top.rbegin(), top.rend());
    while (!stack.empty()) {
        const TMenuItem* item = stack.back();
        stack.pop_back();
        for (int i = item->Count() - 1; i >= 0; --i) stack.push_back(item->Items(i));
        if (item->ShortCut() == ShortCut) return const_cast<TMenuItem*>(item);
    }
    return nullptr;
}

bool TMenu::IsShortCut(TShortCut ShortCut) {
    TMenuItem* item = FindItem(ShortCut);
    if (!item) return false;
    // A disabled parent blocks its sub-items too. The walk stops before the root, whose own
    // Enabled is not asked.
    for (const TMenuItem* p = item; p && p->Parent(); p = p->Parent())
        if (!p->Enabled()) return false;
    item->Click();
    return true;
}

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

TMainMenu::~TMainMenu() {
    // Unmerge goes through the host, which then rebuilds without this menu's items.
    if (FMergedInto) FMergedInto->Unmerge(this);
    if (FMerged) FMerged->FMergedInto = nullptr;
    // The form is told only while it still uses this menu; it may have been given another since.
    if (FWindowForm && FWindowForm->Menu() == this) FWindowForm->SetMenu(nullptr);
}

void TMainMenu::MenuChanged() {
    if (FMergedInto) FMergedInto->MenuChanged();
    if (FWindowForm) FWindowForm->UpdateMenuView();
}

void TMainMenu::Merge(TMainMenu* Menu) {
    if (Menu == FMerged) return;
    // The previous menu goes out even when Menu is null, so Merge(nullptr) just unmerges.
    if (FMerged) Unmerge(FMerged);
    if (!Menu || Menu == this) return;
    // A menu has one host at a time, so it leaves its old one first.
    if (Menu->FMergedInto) Menu->FMergedInto->Unmerge(Menu);
    FMerged = Menu;
    Menu->FMergedInto = this;
    MenuChanged();
}

void TMainMenu::Unmerge(TMainMenu* Menu) {
    if (!Menu || Menu != FMerged) return;
    FMerged->FMergedInto = nullptr;
    FMerged = nullptr;
    MenuChanged();
}

// Own items File 0, Edit 1, Help 9 merged with Doc 1, Tools 5: Edit goes because group 1 is taken,
// Doc and Tools go before Help, and the result is File, Doc, Tools, Help. The item lists
// themselves stay untouched, which is why unmerging brings Edit back.
std::vector<TMenuItem*> TMainMenu::TopItems() const {
    std::vector<TMenuItem*> items = TMenu::TopItems();
    if (!FMerged) return items;
    // The qualified call takes the merged menu's own items, without those of a menu merged into it
    // in turn.
    const std::vector<TMenuItem*> merged = FMerged->TMenu::TopItems();
    std::erase_if(items, [&](const TMenuItem* own) {
        return std::any_of(merged.begin(), merged.end(),
                           [own](const TMenuItem* m) { return m->GroupIndex() == own->GroupIndex(); });
    });
    for (TMenuItem* m : merged) {
        // Looking for a strictly higher group puts items of an equal group behind one another, so
        // merged items of one group keep their order; with no higher group the item goes last.
        auto before = std::find_if(items.begin(), items.end(),
                                   [m](const TMenuItem* i) { return i->GroupIndex() > m->GroupIndex(); });
        items.insert(before, m);
    }
    return items;
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

void TPopupMenu::Notification(TComponent* AComponent, rtl::TOperation Operation) {
    TMenu::Notification(AComponent, Operation);
    // Clears the pointer when the component goes, so that PopupComponent does not return a freed
    // one.
    if (Operation == rtl::opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

TPopupMenuHandler ActivePopupMenuHandler();

void TPopupMenu::Popup(int X, int Y) {
    if (FPopupComponent) FreeNotification(FPopupComponent);
    // Runs before the items are read, so the handler can still change what the menu shows.
    if (OnPopup) OnPopup(this);
    // An active handler takes the place of the widget: it names the chosen item, or null for none,
    // and the click runs at once.
    if (TPopupMenuHandler handler = ActivePopupMenuHandler(); handler) {
        if (TMenuItem* chosen = handler(*this, X, Y)) chosen->Click();
        return;
    }
    if (!Application->Initialized()) return;
    QMenu menu;
    FillMenu(&menu, Items());
    menu.exec(QPoint(X, Y));  // a chosen action's item runs its OnClick from the action
}

void PopupMenuItems(TMenuItem* Item, int X, int Y) {
    // exec waits until the menu is closed, and on the offscreen platform there is no user to close
    // it.
    if (!Item || !Application || !Application->Initialized() ||
        QGuiApplication::platformName() == "offscreen")
        return;
    QMenu menu;
    FillMenu(&menu, Item);
    menu.exec(QPoint(X, Y));
}

// --- the form's menu bar -----------------------------------------------------------------------

QWidget* CreateMenuBar(QWidget* Parent) {
    auto* bar = new QMenuBar(Parent);
    // Keeps the bar inside the window also where the platform has one menu bar for the whole
    // screen.
    bar->setNativeMenuBar(false);
    return bar;
}

namespace {

// Whether one of the bar's menus is open: a menu is a window of its own, so its parents are walked.
bool MenuOpen(const QMenuBar* Bar) {
    for (QWidget* w = QApplication::activePopupWidget(); w; w = w->parentWidget())
        if (w == Bar) return true;
    return false;
}

void RebuildMenuBar(QPointer<QMenuBar> Bar) {
    if (!Bar) return;
    // an open menu stays open (its submenus show their items' changes themselves): the bar follows
    // once it has closed
    if (MenuOpen(Bar.data())) {
        // The pending mark stays set while this waits, so changes made meanwhile start no second
        // timer.
        QTimer::singleShot(50, Bar.data(), [Bar] { RebuildMenuBar(Bar); });
        return;
    }
    // Cleared before the work, so a change made from here on queues a new rebuild.
    Bar->setProperty("zeltRebuildPending", false);
    TCustomForm* form = dynamic_cast<TCustomForm*>(ControlOfWidget(Bar.data()));
    if (!form) return;
    // Read now and not when the rebuild was asked for, so the form's latest menu is shown.
    TMainMenu* menu = form->Menu();
    // A sub-menu's bar action belongs to its QMenu: freeing the action alone would leave the menu,
    // still a child of the bar, with a dangling action the next time the form is enabled.
    for (QAction* action : Bar->actions()) {
        Bar->removeAction(action);
        if (!action->menu()) action->deleteLater();
    }
    for (QMenu* sub : Bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        // Leaving the bar at once keeps the next rebuild from finding the menu again; the deletion
        // itself waits for the event loop. Deeper menus are children of this one and go with it.
        sub->setParent(nullptr);
        sub->deleteLater();
    }
    if (!menu) return;
    for (TMenuItem* item : menu->TopItems()) AddItem(Bar.data(), item);
}

}  // namespace

void BuildMenuBar(QWidget* MenuBar, TMainMenu*) {
    auto* bar = qobject_cast<QMenuBar*>(MenuBar);
    // One queued rebuild serves every change made before it runs, since it reads the items only
    // then.
    if (!bar || bar->property("zeltRebuildPending").toBool()) return;
    // Rebuilt a moment later, once for many changes: an item's OnClick may change the menu while
    // its action runs.
    bar->setProperty("zeltRebuildPending", true);
    QPointer<QMenuBar> guard(bar);
    QTimer::singleShot(0, bar, [guard] { RebuildMenuBar(guard); });
}

bool OpenMenuAccelerator(QWidget* MenuBar, TMainMenu* Menu, char32_t Key) {
    auto* bar = qobject_cast<QMenuBar*>(MenuBar);
    if (!bar || !Menu) return false;
    for (QAction* action : bar->actions()) {
        if (!action->isVisible() || !action->isEnabled()) continue;
        // Only the caption counts: "&Open\tCtrl+O" is cut to "&Open", so that the shortcut text
        // takes no part in the match.
        if (IsAccel(Key, FromQ(action->text().section(QLatin1Char('\t'), 0, 0)))) {
            if (action->menu()) bar->setActiveAction(action);
            else action->trigger();
            return true;
        }
    }
    return false;
}

// Popup menus are asked first, from the target outwards, then the main menus of the forms around
// it, so a control's own menu wins over the form's. A menu whose matching item is disabled answers
// false and the search goes on.
bool DispatchShortCut(TControl* Target, TShortCut ShortCut) {
    if (!ShortCut) return false;
    for (TControl* c = Target; c; c = c->Parent())
        if (TPopupMenu* popup = c->PopupMenu(); popup && popup->IsShortCut(ShortCut)) return true;
    for (TControl* c = Target; c; c = c->Parent())
        if (auto* form = dynamic_cast<TCustomForm*>(c); form && form->Menu() && form->Menu()->IsShortCut(ShortCut))
            return true;
    return false;
}

}  // namespace ui
