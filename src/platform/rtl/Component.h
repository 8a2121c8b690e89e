// The object model: TObject, TPersistent and TComponent with owners that free what they own.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace rtl {

class TObject;

// The plain event: who raised it.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // Runs once the most derived constructor has finished, so overrides in descendants are called.
    virtual void AfterConstruction() {}
    // Runs before the destructors, while the object is still whole.
    virtual void BeforeDestruction() {}

    std::string ClassName() const;
};

class TPersistent : public TObject {
public:
    // Copies the state of Source; raises EConvertError when the two kinds cannot be assigned.
    virtual void Assign(const TPersistent* Source);

protected:
    // Called by Assign on the source when the destination does not know the source's kind.
    virtual void AssignTo(TPersistent* Dest) const;
};

// Finds Value in [First, Last) looking from both ends at once: what leaves a long list is mostly
// among its newest or its oldest (a rebuilt dialog frees the old controls before the new ones).
template <class It, class T>
It FindFromEnds(It First, It Last, const T& Value) {
    for (It back = Last; First != back;) {
        if (*First == Value) return First;
        if (*--back == Value) return back;
        if (First == back) break;
        ++First;
    }
    return Last;
}

template <class List, class T>
typename List::iterator FindFromEnds(List& L, const T& Value) {
    return FindFromEnds(L.begin(), L.end(), Value);
}

enum TOperation { opInsert, opRemove };

enum TComponentStateFlag {
    csLoading = 1 << 0,
    csReading = 1 << 1,
    csDestroying = 1 << 2,
    csDesigning = 1 << 3,
};

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    void BeforeDestruction() override;

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int Index) const;
    int ComponentIndex() const;

    const std::string& Name() const { return FName; }
    // Raises EComponentError when a sibling under the same owner already has the name.
    void SetName(const std::string& NewName);
    long long Tag() const { return FTag; }
    void SetTag(long long Value) { FTag = Value; }
    unsigned ComponentState() const { return FComponentState; }

    // Searches the owned components by name, ignoring case.
    TComponent* FindComponent(const std::string& AName) const;

    // Asks to be told (Notification with opRemove) when AComponent is destroyed.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    // Frees every owned component, the last created first.
    void DestroyComponents();

    // Runs after creation for the component and everything it owns.
    virtual void Loaded();

protected:
    // Told of components inserted into or removed from this one's list, of components asked about
    // with FreeNotification as they go, and, for a component that listens to its owner, of every
    // insertion and removal below the owner. The base passes the owner-wide news on to the owned
    // components that listen.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    void SetComponentState(unsigned flags) { FComponentState = flags; }
    // Asks to hear of every insertion and removal among the owner's components (and above it), not
    // only of the components asked about. Few need it: the news is passed on only to those that do.
    void ListenToOwner();

private:
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    // Passes owner-wide news on: it listens, or something below it does.
    bool PassesOn() const { return FListensToOwner || !FListeners.empty(); }
    void AddListener(TComponent* AComponent);
    void DropListener(TComponent* AComponent);

    TComponent* FOwner = nullptr;
    // owned, in creation order; a deque, so that freeing the oldest of many is cheap
    std::deque<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;     // told when this component goes
    std::vector<TComponent*> FListeners;        // owned components told of every insertion and removal
    bool FListensToOwner = false;
    std::string FName;
    long long FTag = 0;
    unsigned FComponentState = 0;
};

// Creates a component owned by Owner, which frees it, and completes its construction. An object
// without an owner is made with CreateUnique instead, so that someone always holds it.
template <typename T, typename... Args>
T* Create(TComponent* Owner, Args&&... args) {
    static_assert(std::is_base_of_v<TComponent, T>);
    if (!Owner) throw EComponentError("A component made with Create needs an owner");
    T* result = std::make_unique<T>(Owner, std::forward<Args>(args)...).release();  // Owner holds it
    result->AfterConstruction();
    return result;
}

// Creates an object with no owner, held by the caller, and completes its construction.
template <typename T, typename... Args>
std::unique_ptr<T> CreateUnique(Args&&... args) {
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    object->AfterConstruction();
    return object;
}

}  // namespace rtl
