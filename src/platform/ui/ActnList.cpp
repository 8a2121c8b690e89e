#include "platform/ui/ActnList.h"

#include <algorithm>

#include "platform/ui/Buttons.h"

namespace ui {
namespace {

std::vector<TActionList*>& LiveLists() {
    static std::vector<TActionList*> lists;
    return lists;
}

}  // namespace

TAction::TAction(TComponent* AOwner) : TComponent(AOwner) {}

TAction::~TAction() {
    SetActionList(nullptr);
    for (TComponent* client : std::vector<TComponent*>(FClients)) RemoveClient(client);
}

void TAction::SetCaption(const std::string& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    Changed();
}

void TAction::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    Changed();
}

void TAction::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    Changed();
}

void TAction::SetChecked(bool Value) {
    if (Value == FChecked) return;
    FChecked = Value;
    Changed();
}

void TAction::SetShortCut(TShortCut Value) {
    if (Value == FShortCut) return;
    FShortCut = Value;
    Changed();
}

void TAction::SetHint(const std::string& Value) {
    if (Value == FHint) return;
    FHint = Value;
    Changed();
}

void TAction::SetActionList(TActionList* Value) {
    if (Value == FActionList) return;
    if (FActionList) {
        auto& list = FActionList->FActions;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    FActionList = Value;
    if (FActionList) FActionList->FActions.push_back(this);
}

bool TAction::Update() {
    if (!OnUpdate) return false;
    OnUpdate(this);
    return true;
}

bool TAction::Execute() {
    Update();
    if (!FEnabled || !FVisible) return false;
    if (FAutoCheck) SetChecked(!FChecked);
    if (OnExecute) OnExecute(this);
    return true;
}

void TAction::AddClient(TControl* Client) {
    if (!Client || std::find(FClients.begin(), FClients.end(), Client) != FClients.end()) return;
    FClients.push_back(Client);
    FreeNotification(Client);
    Client->OnClick = [this](TObject*) { Execute(); };
    Apply(Client);
}

void TAction::AddClient(TMenuItem* Client) {
    if (!Client || std::find(FClients.begin(), FClients.end(), Client) != FClients.end()) return;
    FClients.push_back(Client);
    FreeNotification(Client);
    Client->OnClick = [this](TObject*) { Execute(); };
    Apply(Client);
}

void TAction::RemoveClient(TComponent* Client) {
    auto at = std::find(FClients.begin(), FClients.end(), Client);
    if (at == FClients.end()) return;
    FClients.erase(at);
    RemoveFreeNotification(Client);
    if (auto* control = dynamic_cast<TControl*>(Client)) control->OnClick = nullptr;
    else if (auto* item = dynamic_cast<TMenuItem*>(Client)) item->OnClick = nullptr;
}

void TAction::Notification(TComponent* AComponent, rtl::TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != rtl::opRemove) return;
    FClients.erase(std::remove(FClients.begin(), FClients.end(), AComponent), FClients.end());
}

void TAction::Changed() {
    for (TComponent* client : FClients) Apply(client);
}

void TAction::Apply(TComponent* Client) {
    if (auto* item = dynamic_cast<TMenuItem*>(Client)) {
        item->SetCaption(FCaption);
        item->SetEnabled(FEnabled);
        item->SetVisible(FVisible);
        item->SetChecked(FChecked);
        item->SetShortCut(FShortCut);
        item->SetHint(FHint);
        return;
    }
    auto* control = dynamic_cast<TControl*>(Client);
    if (!control) return;
    if (control->Caption() != FCaption) control->SetCaption(FCaption);
    control->SetEnabled(FEnabled);
    control->SetVisible(FVisible);
    if (!FHint.empty()) control->SetHint(FHint);
    if (auto* speed = dynamic_cast<TSpeedButton*>(control); speed && speed->GroupIndex() != 0)
        speed->SetDown(FChecked);
}

TActionList::TActionList(TComponent* AOwner) : TComponent(AOwner) { LiveLists().push_back(this); }

TActionList::~TActionList() {
    auto& lists = LiveLists();
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
    for (TAction* action : std::vector<TAction*>(FActions)) action->SetActionList(nullptr);
}

void TActionList::UpdateActions() {
    bool handled = false;
    if (OnUpdate) OnUpdate(this, handled);
    if (handled) return;
    for (TAction* action : std::vector<TAction*>(FActions)) action->Update();
}

bool TActionList::IsShortCut(TShortCut ShortCut) {
    if (ShortCut == 0) return false;
    for (TAction* action : std::vector<TAction*>(FActions))
        if (action->ShortCut() == ShortCut) {
            action->Update();
            if (action->Enabled()) return action->Execute();
        }
    return false;
}

void UpdateAllActionLists() {
    for (TActionList* list : std::vector<TActionList*>(LiveLists()))
        if (std::find(LiveLists().begin(), LiveLists().end(), list) != LiveLists().end()) list->UpdateActions();
}

}  // namespace ui
