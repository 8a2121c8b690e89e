// Menus: the item tree, radio groups, check marks, clicks, shortcuts, the form's menu bar and
// popup menus answered through the test handler.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

namespace {

// Makes an item and, when Parent is given, adds it at the end. Owner and Parent are separate
// roles: the owner frees the item if nothing did so earlier, and the parent gives it its place in
// the menu. Without a Parent the item belongs to no menu. Callers get a plain pointer and must not
// free it as their own.
TMenuItem* Item(TComponent* Owner, const char* Caption, TMenuItem* Parent = nullptr) {
    auto* item = rtl::Create<TMenuItem>(Owner);
    item->SetCaption(Caption);
    if (Parent) Parent->Add(item);
    return item;
}

}  // namespace

TEST(MenuItems, FormATreeInTheOrderAdded) {
    auto owner = rtl::CreateUnique<TComponent>(nullptr);
    auto* menu = rtl::Create<TMainMenu>(owner.get());
    TMenuItem* file = Item(owner.get(), "&File", menu->Items());
    TMenuItem* open = Item(owner.get(), "&Open", file);
    TMenuItem* exit = Item(owner.get(), "E&xit", file);
    TMenuItem* line = rtl::Create<TMenuItem>(owner.get());
    line->SetCaption("-");
    // Goes in between the two items, which pushes exit from place 1 to 2. Its caption "-" is what
    // makes it a separator line.
    file->Insert(1, line);
    ASSERT_EQ(file->Count(), 3);
    EXPECT_EQ(file->Items(1), line);
    EXPECT_TRUE(line->IsLine());
    EXPECT_EQ(exit->MenuIndex(), 2);
    // Find takes no notice of case or of the hotkey mark, so "exit" matches "E&xit", and a caption
    // with its mark is found as well.
    EXPECT_EQ(file->Find("exit"), exit);
    EXPECT_EQ(file->Find("&Open"), open);
    // The menu is found by climbing from the item through its parents, here by way of file.
    EXPECT_EQ(open->GetParentMenu(), menu);
    EXPECT_THROW(file->Add(open), rtl::EInvalidOperation);  // already in a menu
    EXPECT_THROW(open->Add(file), rtl::EInvalidOperation);  // into itself
    EXPECT_THROW(file->Items(3), rtl::EListError);
    // Delete takes the item out without freeing it. Its owner keeps it, so open can still be used
    // below.
    file->Delete(0);
    EXPECT_EQ(open->Parent(), nullptr);
    EXPECT_EQ(file->Count(), 2);
    exit->SetMenuIndex(0);
    EXPECT_EQ(file->Items(0), exit);
    FreeComponent(exit);  // a freed item leaves its menu
    EXPECT_EQ(file->Count(), 1);
    // By now just the line is left in file. The count is taken first so that the one component
    // freed by Clear can be seen in the owner.
    int before = owner->ComponentCount();
    file->Clear();  // frees the items it held
    EXPECT_EQ(file->Count(), 0);
    EXPECT_EQ(owner->ComponentCount(), before - 1);
    EXPECT_EQ(open->Owner(), owner.get());  // taken out before: still there
    // A single & is dropped, and a doubled one stands for a real & in the text.
    EXPECT_EQ(StripHotkey("E&xit && &Save"), "Exit & Save");
}

TEST(MenuItems, RadioItemsOfAGroupExcludeEachOther) {
    auto owner = rtl::CreateUnique<TComponent>(nullptr);
    auto* parent = Item(owner.get(), "&View");
    std::vector<TMenuItem*> items;
    for (int i = 0; i < 4; ++i) {
        TMenuItem* item = Item(owner.get(), "x", parent);
        item->SetRadioItem(true);
        // Items 0 to 2 share group 1, and item 3 is alone in group 2.
        item->SetGroupIndex(i < 3 ? 1 : 2);
        items.push_back(item);
    }
    items[0]->SetChecked(true);
    items[3]->SetChecked(true);
    // Takes the mark from item 0, which is in the same group, and leaves item 3 in group 2 alone.
    items[1]->SetChecked(true);
    EXPECT_FALSE(items[0]->Checked());
    EXPECT_TRUE(items[1]->Checked());
    EXPECT_TRUE(items[3]->Checked());  // another group
    // The item keeps its mark but leaves the exclusion, so checking item 2 no longer clears it
    // although both still have group 1.
    items[1]->SetRadioItem(false);
    items[2]->SetChecked(true);
    EXPECT_TRUE(items[1]->Checked());  // no longer a radio item
}

TEST(MenuItems, ClickRunsOnClickOnlyWhenEnabled) {
    auto owner = rtl::CreateUnique<TComponent>(nullptr);
    TMenuItem* item = Item(owner.get(), "&Bold");
    int clicks = 0;
    item->OnClick = [&](TObject*) { ++clicks; };
    // From now on Click also turns the check mark over, besides running OnClick.
    item->SetAutoCheck(true);
    item->Click();
    EXPECT_TRUE(item->Checked());
    item->SetEnabled(false);
    // Does neither part: the count stays at 1, and the mark set by the first click is not turned
    // back.
    item->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(item->Checked());
}

TEST(MenuShortCuts, FindTheItemAtAnyLevelWhenItAndItsParentsAreEnabled) {
    auto owner = rtl::CreateUnique<TComponent>(nullptr);
    auto* menu = rtl::Create<TMainMenu>(owner.get());
    TMenuItem* file = Item(owner.get(), "&File", menu->Items());
    TMenuItem* sub = Item(owner.get(), "&Print", file);
    TMenuItem* preview = Item(owner.get(), "Pre&view", sub);
    preview->SetShortCut(ShortCut('P', ssCtrl | ssShift));
    int clicks = 0;
    preview->OnClick = [&](TObject*) { ++clicks; };
    // FindItem just looks the item up. IsShortCut on the next line also clicks it, which is the
    // single click counted at the end.
    EXPECT_EQ(menu->FindItem(ShortCut('P', ssCtrl | ssShift)), preview);
    EXPECT_TRUE(menu->IsShortCut(ShortCut('P', ssCtrl | ssShift)));
    // The held keys must match as a whole; Ctrl+P does not stand in for Ctrl+Shift+P.
    EXPECT_FALSE(menu->IsShortCut(ShortCut('P', ssCtrl)));
    // The preview item itself stays enabled. Its disabled parent is enough to put the shortcut out
    // of reach.
    sub->SetEnabled(false);
    EXPECT_FALSE(menu->IsShortCut(ShortCut('P', ssCtrl | ssShift)));
    EXPECT_EQ(clicks, 1);
}

TEST(MainMenu, TheFormKeepsItsClientSizeWhenItGetsAMenu) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    form->SetClientSize(300, 200);
    int height = form->Height();
    auto* menu = rtl::Create<TMainMenu>(form.get());
    Item(form.get(), "&File", menu->Items());
    form->SetMenu(menu);
    EXPECT_EQ(form->ClientHeight(), 200);
    // The client area keeps its 200 pixels, so the height of the menu bar is added to the outside
    // of the form.
    EXPECT_EQ(form->Height(), height + GetSystemMetrics(SM_CYMENU));
    form->Show();
    // Done while the form is visible and still using the menu. Afterwards the form must hold no
    // pointer to it, and its client height stays at 200.
    FreeComponent(menu);  // the form lets go of a freed menu
    EXPECT_EQ(form->Menu(), nullptr);
    EXPECT_EQ(form->ClientHeight(), 200);
}

TEST(PopupMenu, TheHandlerChoosesTheItemAndItsOnClickRuns) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* popup = rtl::Create<TPopupMenu>(form.get());
    popup->SetName("popOrders");
    TMenuItem* renew = Item(form.get(), "&Renew", popup->Items());
    Item(form.get(), "&Discontinue", popup->Items());
    auto* list = rtl::Create<TListBox>(form.get());
    list->SetParent(form.get());
    list->SetPopupMenu(popup);
    std::vector<std::string> log;
    popup->OnPopup = [&](TObject*) { log.push_back("popup"); };
    renew->OnClick = [&](TObject*) { log.push_back("renew"); };
    // The handler stands in for showing the menu: it gets the menu and the position and returns
    // the item to choose. The one set before is kept so that it can be put back, since this one
    // refers to locals of the test.
    TPopupMenuHandler previous = SetPopupMenuHandler([&](TPopupMenu& menu, int, int) {
        log.push_back("handler " + menu.Name());
        // The control that asked for the menu is known while it is open, so a menu shared by
        // several controls could tell them apart.
        EXPECT_EQ(menu.PopupComponent(), list);
        return menu.Items()->Find("Renew");
    });
    form->Show();
    test::ContextMenu(list);  // the right click's request
    SetPopupMenuHandler(previous);
    // OnPopup runs before the handler, so it can still prepare the items, and the chosen item's
    // OnClick comes last.
    EXPECT_EQ(log, (std::vector<std::string>{"popup", "handler popOrders", "renew"}));
}

TEST(PopupMenu, ShiftF10OpensTheFocusedControlsMenuUnlessAShortCutOrTheControlTakesIt) {
    // One way for Shift+F10 to end. Log is the whole expected text, so an empty one means that
    // neither a menu nor a shortcut ran.
    struct Case {
        const char* Name;
        bool ShortCut;      // a menu item of the form has Shift+F10
        bool ControlTakes;  // the control's key-down clears the key
        const char* Log;
    };
    const Case cases[] = {{"the menu opens", false, false, "popup|handler"},
                          {"a short cut wins", true, false, "short cut"},
                          {"the control keeps the key", false, true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto form = rtl::CreateUnique<TForm>(nullptr);
        auto* popup = rtl::Create<TPopupMenu>(form.get());
        Item(form.get(), "&Renew", popup->Items());
        auto* list = rtl::Create<TListBox>(form.get());
        list->SetParent(form.get());
        list->Items()->Add("one");
        list->SetPopupMenu(popup);
        std::string log;
        popup->OnPopup = [&](TObject*) { log += "popup|"; };
        if (c.ShortCut) {
            auto* menu = rtl::Create<TMainMenu>(form.get());
            TMenuItem* file = Item(form.get(), "&File", menu->Items());
            TMenuItem* props = Item(form.get(), "&Properties", file);
            // The same key that would open the popup menu. The shortcut is tried first, and once
            // it has run no popup follows.
            props->SetShortCut(ShortCut(VK_F10, ssShift));
            props->OnClick = [&](TObject*) { log += "short cut"; };
            form->SetMenu(menu);
        }
        if (c.ControlTakes)
            list->OnKeyDown = [](TObject*, Word& Key, TShiftState) {
                // Key is passed by reference, and setting it to 0 marks the key as used up, which
                // keeps the menu from opening.
                if (Key == VK_F10) Key = 0;
            };
        TPopupMenuHandler previous = SetPopupMenuHandler([&](TPopupMenu&, int, int) -> TMenuItem* {
            log += "handler";
            // No item is chosen, so the log ends with the handler and no OnClick follows.
            return nullptr;
        });
        form->Show();
        list->SetFocus();
        // The focus may arrive with later events, and the key is meant for the list while it has
        // the focus.
        ASSERT_TRUE(test::WaitFor([&] { return list->Focused(); }));
        test::PressKey(list, VK_F10, ssShift);
        SetPopupMenuHandler(previous);
        EXPECT_EQ(log, c.Log);
    }
}

TEST(PopupMenu, AnUnexpectedPopupFailsTheTest) {
    auto owner = rtl::CreateUnique<TComponent>(nullptr);
    auto* popup = rtl::Create<TPopupMenu>(owner.get());
    popup->SetName("popNotes");
    // With no handler set by the test, the popup is reported as a test failure. The macro catches
    // that failure and passes only if its text contains the menu's name as given here.
    EXPECT_NONFATAL_FAILURE(popup->Popup(10, 10), "Unexpected popup menu popNotes");
}

TEST(MainMenu, ARebuiltMenuBarSurvivesTheFormBeingDisabledAndEnabled) {
    // A rebuild takes the old sub-menus away with their actions; a sub-menu left behind without
    // its action crashed the next enabling of the form.
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* menu = rtl::Create<TMainMenu>(form.get());
    TMenuItem* file = Item(form.get(), "&File", menu->Items());
    Item(form.get(), "E&xit", file);
    form->SetMenu(menu);
    form->Show();
    Application->ProcessMessages();
    // More than one round, so that something left over from one rebuild is met by the next rebuild
    // and the next enabling.
    for (int round = 0; round < 3; ++round) {
        Item(form.get(), "&Open", file);  // every change rebuilds the bar
        // Lets the waiting rebuild happen now, so that the form is disabled and enabled with the
        // new bar in place.
        Application->ProcessMessages();
        form->SetEnabled(false);
        form->SetEnabled(true);
    }
    EXPECT_EQ(test::MenuBarTitles(form.get()), std::vector<std::string>{"&File"});
    // The titles alone would not show a sub-menu that lost its action, so the menus themselves are
    // counted too.
    EXPECT_EQ(test::MenuBarMenuCount(form.get()), 1);
}

TEST(MainMenu, AnItemChosenInTheMenuRunsOnceTheMenuHasDoneItsPart) {
    // A modal window opened from the item must not run inside the menu's own key or mouse
    // handling, where the toolkit's menu still holds the keyboard.
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* menu = rtl::Create<TMainMenu>(form.get());
    TMenuItem* file = Item(form.get(), "&File", menu->Items());
    TMenuItem* open = Item(form.get(), "&Open", file);
    // True just while the menu is handling the choice. A click run from inside that handling would
    // be recorded as true.
    bool inMenu = false;
    std::vector<bool> clicks;  // whether the menu was still at work at each click
    open->OnClick = [&](TObject*) { clicks.push_back(inMenu); };
    form->SetMenu(menu);
    form->Show();
    Application->ProcessMessages();
    inMenu = true;
    ASSERT_TRUE(test::ChooseInMenuBar(form.get(), "&File", "&Open"));
    inMenu = false;
    // The click comes by way of a later event, so the test has to let events run. Comparing the
    // whole vector afterwards also shows that it came once.
    EXPECT_TRUE(test::WaitFor([&] { return !clicks.empty(); }));
    EXPECT_EQ(clicks, std::vector<bool>{false});
}

TEST(MainMenu, AMergedMenuReplacesItsGroupsAndInsertsTheOthersInGroupOrder) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* main = rtl::Create<TMainMenu>(form.get());
    TMenuItem* file = Item(form.get(), "&File", main->Items());
    TMenuItem* view = Item(form.get(), "&View", main->Items());
    TMenuItem* tools = Item(form.get(), "&Tools", main->Items());
    TMenuItem* help = Item(form.get(), "&Help", main->Items());
    // The groups 1, 3, 8 and 9 leave gaps, and a merged menu's items find their places by these
    // numbers.
    file->SetGroupIndex(1);
    view->SetGroupIndex(3);
    tools->SetGroupIndex(8);
    help->SetGroupIndex(9);
    TMenuItem* mainDetail = Item(form.get(), "&Demographics", view);
    mainDetail->SetShortCut(ShortCut('D', ssCtrl));
    int mainClicks = 0;
    mainDetail->OnClick = [&](TObject*) { ++mainClicks; };

    // The page's menu has an owner apart from the form, so it can be freed alone while the form's
    // menu lives on.
    auto page = rtl::CreateUnique<TComponent>(nullptr);
    auto* pageMenu = rtl::Create<TMainMenu>(page.get());
    TMenuItem* pageView = Item(page.get(), "&View", pageMenu->Items());
    TMenuItem* action = Item(page.get(), "&Action", pageMenu->Items());
    TMenuItem* options = Item(page.get(), "&Options", pageMenu->Items());
    pageView->SetGroupIndex(3);
    action->SetGroupIndex(4);
    // The same group as action, and one the main menu lacks. Both go in between 3 and 8 and keep
    // their own order.
    options->SetGroupIndex(4);
    TMenuItem* details = Item(page.get(), "&Details...", pageView);
    // The same keys as the item under the main View, so the two counters tell which of them
    // answers.
    details->SetShortCut(ShortCut('D', ssCtrl));
    int pageClicks = 0;
    details->OnClick = [&](TObject*) { ++pageClicks; };

    form->SetMenu(main);
    form->Show();
    main->Merge(pageMenu);
    EXPECT_EQ(main->MergedMenu(), pageMenu);
    // Group 3 is in both menus, so the page's View takes the place of the main one. Group 4 is new
    // and is put before Tools with its 8.
    EXPECT_EQ(main->TopItems(), (std::vector<TMenuItem*>{file, pageView, action, options, tools, help}));
    // the replaced View menu's shortcuts rest while the page's stand in
    EXPECT_TRUE(main->IsShortCut(ShortCut('D', ssCtrl)));
    EXPECT_EQ(pageClicks, 1);
    EXPECT_EQ(mainClicks, 0);
    // The item lists change at once, but the visible bar is rebuilt when messages are processed.
    Application->ProcessMessages();
    EXPECT_EQ(test::MenuBarTitles(form.get()),
              (std::vector<std::string>{"&File", "&View", "&Action", "&Options", "&Tools", "&Help"}));
    ASSERT_TRUE(test::ChooseInMenuBar(form.get(), "&View", "&Details..."));
    // The second click on the page's item: the first came from the shortcut. It arrives after the
    // menu is done, hence the wait.
    EXPECT_TRUE(test::WaitFor([&] { return pageClicks == 2; }));

    main->Unmerge(pageMenu);
    EXPECT_EQ(main->MergedMenu(), nullptr);
    // The main View was set aside and not freed, so it comes back in its old place and its
    // shortcut works again.
    EXPECT_EQ(main->TopItems(), (std::vector<TMenuItem*>{file, view, tools, help}));
    EXPECT_TRUE(main->IsShortCut(ShortCut('D', ssCtrl)));
    EXPECT_EQ(mainClicks, 1);
    Application->ProcessMessages();
    EXPECT_EQ(test::MenuBarTitles(form.get()), (std::vector<std::string>{"&File", "&View", "&Tools", "&Help"}));

    // a merged menu that goes takes its items out of the bar
    main->Merge(pageMenu);
    // Frees the page's menu while it is merged. The main menu must drop its pointer by itself, as
    // nobody calls Unmerge here.
    page.reset();
    EXPECT_EQ(main->MergedMenu(), nullptr);
    EXPECT_EQ(main->TopItems(), (std::vector<TMenuItem*>{file, view, tools, help}));
}

TEST(MainMenu, MergingAnotherMenuFirstTakesTheOneBeforeOut) {
    auto owner = rtl::CreateUnique<TComponent>(nullptr);
    auto* main = rtl::Create<TMainMenu>(owner.get());
    TMenuItem* view = Item(owner.get(), "&View", main->Items());
    view->SetGroupIndex(3);
    auto* first = rtl::Create<TMainMenu>(owner.get());
    TMenuItem* firstView = Item(owner.get(), "&View", first->Items());
    firstView->SetGroupIndex(3);
    auto* second = rtl::Create<TMainMenu>(owner.get());
    TMenuItem* edit = Item(owner.get(), "&Edit", second->Items());
    edit->SetGroupIndex(2);
    main->Merge(first);
    main->Merge(second);
    // View is back because merging second first undid first, and Edit with group 2 goes before
    // group 3. Had first stayed merged, firstView would stand here.
    EXPECT_EQ(main->TopItems(), (std::vector<TMenuItem*>{edit, view}));
    main->Unmerge(first);  // not merged any more: nothing changes
    EXPECT_EQ(main->MergedMenu(), second);
}

TEST(MainMenu, TheArrowsAndReturnInAnOpenMenuChooseItsItemsAndLeaveTheFormAlone) {
    // A drop-down menu of the bar lies inside the form's window; its keys are the menu's own. The
    // form's arrows would move its focus between the buttons instead, and Return would press one.
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* menu = rtl::Create<TMainMenu>(form.get());
    TMenuItem* file = Item(form.get(), "&File", menu->Items());
    TMenuItem* open = Item(form.get(), "&Open", file);
    TMenuItem* printSelected = Item(form.get(), "Print Selected Items", file);  // no letter of its own
    Item(form.get(), "E&xit", file);
    std::vector<std::string> clicked;
    open->OnClick = [&](TObject*) { clicked.push_back("open"); };
    printSelected->OnClick = [&](TObject*) { clicked.push_back("print selected"); };
    auto* first = Place<TButton>(form.get(), form.get(), "First", 8, 8, 75, 25);
    auto* second = Place<TButton>(form.get(), form.get(), "Second", 8, 40, 75, 25);
    first->OnClick = [&](TObject*) { clicked.push_back("first"); };
    second->OnClick = [&](TObject*) { clicked.push_back("second"); };
    form->SetMenu(menu);
    form->Show();
    Application->ProcessMessages();
    // Gives the form's own keys something to act on: an arrow that reached the form would leave
    // this button, and Return would log "second".
    second->SetFocus();
    test::PressKeyInWindow(form.get(), 'F', ssAlt, "f");
    // The menu may open a little after the key, so the test waits until a menu is the active
    // popup.
    ASSERT_TRUE(test::WaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
    auto press = [](int Key) {
        // Looked up at each key, since the keys go straight to whichever popup is open at that
        // moment.
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QKeyEvent down(QEvent::KeyPress, Key, Qt::NoModifier);
        QApplication::sendEvent(popup, &down);
        QKeyEvent up(QEvent::KeyRelease, Key, Qt::NoModifier);
        // The press may already have closed the menu. The release is sent just when the same popup
        // is still the active one.
        if (QApplication::activePopupWidget() == popup) QApplication::sendEvent(popup, &up);
    };
    press(Qt::Key_Up);  // from the top round to Exit
    press(Qt::Key_Up);  // and up to the item without a letter
    EXPECT_EQ(form->ActiveControl(), second) << "the arrows moved the form's focus";
    press(Qt::Key_Return);
    EXPECT_TRUE(test::WaitFor([&] { return !clicked.empty(); }));
    // Exactly one entry: the highlighted item ran, and Return pressed no button of the form.
    EXPECT_EQ(clicked, std::vector<std::string>{"print selected"});
}

TEST(MainMenu, AParentItemsOnClickRunsAsItsSubmenuOpensAndTheSubmenuShowsWhatItSet) {
    // A page enables some items only as their submenu opens; the open menu must show them so, and
    // stay open while it does.
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* menu = rtl::Create<TMainMenu>(form.get());
    TMenuItem* file = Item(form.get(), "&File", menu->Items());
    TMenuItem* print = Item(form.get(), "&Print...", file);
    TMenuItem* view = Item(form.get(), "&View", menu->Items());
    TMenuItem* information = Item(form.get(), "Information", view);
    Item(form.get(), "De&mographics...", information);
    TMenuItem* reminders = Item(form.get(), "&Reminders...", information);
    // Starts disabled, so if it is enabled in the open submenu, that can come from the handler
    // below and nothing else here.
    reminders->SetEnabled(false);
    Item(form.get(), "&Details...", view);
    std::vector<std::string> events;
    view->OnClick = [&](TObject*) { events.push_back("view opens"); };
    // An item with a submenu is clicked by the opening of that submenu, which makes this the
    // moment to bring its items up to date.
    information->OnClick = [&](TObject*) {
        events.push_back("information opens");
        reminders->SetEnabled(true);
        print->SetEnabled(false);  // another menu's item: the bar follows once the menus close
    };
    reminders->OnClick = [&](TObject*) { events.push_back("reminders"); };
    form->SetMenu(menu);
    form->Show();
    Application->ProcessMessages();
    test::PressKeyInWindow(form.get(), 'V', ssAlt, "v");
    ASSERT_TRUE(test::WaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
    // Kept to recognise the submenu later, as the popup that is active and is not this one.
    auto* viewMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_EQ(events, std::vector<std::string>{"view opens"});
    QAction* informationAction = nullptr;
    // Looks for the action with both the caption and a submenu, since the keys below must stop on
    // that very one.
    for (QAction* action : viewMenu->actions())
        if (action->menu() && action->text() == "Information") informationAction = action;
    ASSERT_NE(informationAction, nullptr);
    auto press = [](int Key, const QString& Text = {}) {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QKeyEvent down(QEvent::KeyPress, Key, Qt::NoModifier, Text);
        QApplication::sendEvent(popup, &down);
    };
    // The entry highlighted on opening is not taken for granted, so Down is pressed until the
    // right one is active. The limit of 3 ends the loop if it is never reached.
    for (int i = 0; i < 3 && viewMenu->activeAction() != informationAction; ++i) press(Qt::Key_Down);
    ASSERT_EQ(viewMenu->activeAction(), informationAction);
    EXPECT_EQ(events, std::vector<std::string>{"view opens"}) << "the submenu opens only when asked";
    // Right opens the submenu of the highlighted entry. Reaching it with Down had not yet run its
    // OnClick, as the check above shows.
    press(Qt::Key_Right);
    ASSERT_TRUE(test::WaitFor([&] { return QApplication::activePopupWidget() != viewMenu; }));
    auto* subMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(subMenu, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"view opens", "information opens"}));
    EXPECT_TRUE(reminders->Enabled());
    // Gives work waiting from the two SetEnabled calls a chance to run. The submenu must come
    // through this as the same widget.
    Application->ProcessMessages();
    ASSERT_EQ(QApplication::activePopupWidget(), subMenu) << "the submenu closed as its items changed";
    std::vector<std::pair<std::string, bool>> shown;
    for (QAction* action : subMenu->actions()) shown.emplace_back(action->text().toStdString(), action->isEnabled());
    // Read from the toolkit's own actions, so it shows what the user sees in the open menu and not
    // just what the item reports.
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, bool>>{{"De&mographics...", true}, {"&Reminders...", true}}));
    // The letter marked in "&Reminders..." chooses that entry, which works just because it is now
    // enabled. The text goes along with the key.
    press(Qt::Key_R, "r");
    EXPECT_TRUE(test::WaitFor([&] { return events.size() == 3; }));
    EXPECT_EQ(events.back(), "reminders");
    // the bar is built again with the print item off
    auto printShownOn = [&] {
        // Bar and menu are looked up at each call, because a rebuild may replace the widgets and a
        // kept pointer could outlive them.
        auto* bar = WidgetOf(form.get())->findChild<QMenuBar*>();
        QMenu* fileMenu = bar && !bar->actions().isEmpty() ? bar->actions()[0]->menu() : nullptr;
        return fileMenu && fileMenu->actions()[0]->isEnabled();
    };
    // Closing the menus and rebuilding the bar take some events, so the print item's state is
    // asked for until it has changed.
    EXPECT_TRUE(test::WaitFor([&] { return !printShownOn(); }));
}
