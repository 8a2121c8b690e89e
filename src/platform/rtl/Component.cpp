#include "platform/rtl/Component.h"

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace rtl {

namespace {

bool SameTextAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::string TObject::ClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void TPersistent::Assign(const TPersistent* Source) {
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest) const {
    std::string source = ClassName();
    throw EConvertError("Cannot assign a " + source + " to a " +
                        (Dest ? Dest->ClassName() : std::string("nil")));
}

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

void TComponent::BeforeDestruction() { FComponentState |= csDestroying; }

TComponent::~TComponent() {
    FComponentState |= csDestroying;
    // Everyone who asked is told first, while the component is still whole enough to be named.
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        auto& back = other->FFreeNotifies;
        back.erase(std::remove(back.begin(), back.end(), this), back.end());
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(int Index) const {
    if (Index < 0 || Index >= ComponentCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FComponents[static_cast<size_t>(Index)];
}

int TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    auto& siblings = FOwner->FComponents;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void TComponent::SetName(const std::string& NewName) {
    if (NewName == FName) return;
    if (!NewName.empty() && FOwner) {
        TComponent* other = FOwner->FindComponent(NewName);
        if (other && other != this)
            throw EComponentError("A component named " + NewName + " already exists");
    }
    FName = NewName;
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
    if (AName.empty()) return nullptr;
    for (TComponent* c : FComponents)
        if (SameTextAscii(c->FName, AName)) return c;
    return nullptr;
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
        FFreeNotifies.push_back(AComponent);
        AComponent->FreeNotification(this);
    }
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
    if (it == FFreeNotifies.end()) return;
    FFreeNotifies.erase(it);
    AComponent->RemoveFreeNotification(this);
}

void TComponent::InsertComponent(TComponent* AComponent) {
    if (!AComponent || AComponent->FOwner == this) return;
    if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
    Insert(AComponent);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    if (!AComponent || AComponent->FOwner != this) return;
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::DestroyComponents() {
    // The last created goes first; each one's destructor takes it off the list.
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        Remove(last);
        last->BeforeDestruction();  // as a free of its own would: a form's OnDestroy runs while it is whole
        delete last;                // ownership code: the owner frees what it owns
    }
}

void TComponent::Loaded() {
    FComponentState &= ~static_cast<unsigned>(csLoading);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    // Only the owned components that listen hear of every insertion and removal below their owner,
    // the last to listen first: telling every owned component made each insertion and removal cost
    // as much as the owner held. The others ask with FreeNotification about what they refer to.
    if (!AComponent) return;
    for (size_t i = FListeners.size(); i-- > 0;) {
        if (i >= FListeners.size()) continue;  // a handler removed components
        TComponent* c = FListeners[i];
        if (c != AComponent) c->Notification(AComponent, Operation);
    }
}

void TComponent::ListenToOwner() {
    if (FListensToOwner) return;
    const bool passed = PassesOn();
    FListensToOwner = true;
    if (!passed && FOwner) FOwner->AddListener(this);
}

void TComponent::AddListener(TComponent* AComponent) {
    if (std::find(FListeners.begin(), FListeners.end(), AComponent) != FListeners.end()) return;
    const bool passed = PassesOn();
    FListeners.push_back(AComponent);
    // the news from above comes down through this one now
    if (!passed && FOwner) FOwner->AddListener(this);
}

void TComponent::DropListener(TComponent* AComponent) {
    auto it = std::find(FListeners.begin(), FListeners.end(), AComponent);
    if (it == FListeners.end()) return;
    FListeners.erase(it);
    if (!PassesOn() && FOwner) FOwner->DropListener(this);
}

void TComponent::Insert(TComponent* AComponent) {
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
    if (AComponent->PassesOn()) AddListener(AComponent);
}

void TComponent::Remove(TComponent* AComponent) {
    if (auto it = FindFromEnds(FComponents, AComponent); it != FComponents.end()) FComponents.erase(it);
    if (AComponent->PassesOn()) DropListener(AComponent);
    AComponent->FOwner = nullptr;
}

}  // namespace rtl
