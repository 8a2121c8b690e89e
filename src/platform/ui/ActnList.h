// Actions: a command's caption, enabled, visible and checked states and shortcut in one place,
// which the buttons and menu items bound to it follow; OnUpdate runs when the application is idle
// (and on demand) so that the states keep up with the program, OnExecute when a client is used.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Menus.h"

namespace ui {

class TActionList;
class TSpeedButton;

class TAction : public TComponent {
public:
    explicit TAction(TComponent* AOwner);
    ~TAction() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    // Checking the action toggles it on every execution.
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value) { FAutoCheck = Value; }
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value);
    const std::string& Category() const { return FCategory; }
    void SetCategory(const std::string& Value) { FCategory = Value; }
    TActionList* ActionList() const { return FActionList; }
    void SetActionList(TActionList* Value);

    // Runs OnUpdate; answers whether there was one.
    bool Update();
    // Runs OnExecute when enabled (after OnUpdate); answers whether it ran.
    bool Execute();

    // A control (button, speed button, panel) or menu item takes the action's look and runs the
    // action when clicked; a client lets go when either side goes.
    void AddClient(TControl* Client);
    void AddClient(TMenuItem* Client);
    void RemoveClient(TComponent* Client);

    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;

protected:
    void Notification(TComponent* AComponent, rtl::TOperation Operation) override;

private:
    void Changed();
    void Apply(TComponent* Client);
    std::string FCaption;
    bool FEnabled = true;
    bool FVisible = true;
    bool FChecked = false;
    bool FAutoCheck = false;
    TShortCut FShortCut = 0;
    std::string FHint;
    std::string FCategory;
    TActionList* FActionList = nullptr;
    std::vector<TComponent*> FClients;
};

class TActionList : public TComponent {
public:
    explicit TActionList(TComponent* AOwner);
    ~TActionList() override;
    int ActionCount() const { return static_cast<int>(FActions.size()); }
    TAction* Actions(int Index) const { return FActions[static_cast<size_t>(Index)]; }
    // Runs OnUpdate of every action (the idle update); OnUpdate of the list first, which may
    // set Handled to skip the actions'.
    void UpdateActions();
    // The enabled action with this shortcut runs; answers whether one did.
    bool IsShortCut(TShortCut ShortCut);
    std::function<void(TActionList* Sender, bool& Handled)> OnUpdate;

private:
    friend class TAction;
    std::vector<TAction*> FActions;
};

// Every action list's idle update; the application runs it when its queue is empty.
void UpdateAllActionLists();

}  // namespace ui
