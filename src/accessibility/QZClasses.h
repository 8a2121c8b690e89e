// Method references that compare by identity, a plain list of them, a component that passes on
// the free notifications it receives, and the interface by which controls give their own
// screen-reader caption.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Component.h"

namespace zelt {

// A method: an object and one of its member functions. Two references are equal when both the
// object and the function are the same. A default-made reference has no code.
template <typename Signature>
class TMethod;

template <typename R, typename... Args>
class TMethod<R(Args...)> {
public:
    TMethod() = default;
    template <typename T>
    TMethod(T* Object, R (T::*Member)(Args...)) : FData(static_cast<void*>(Object)) {
        static_assert(sizeof(Member) <= sizeof(FCode));
        if (!Member) return;
        std::memcpy(FCode, &Member, sizeof(Member));
        FInvoke = &Invoke<T>;
    }

    bool HasCode() const { return FInvoke != nullptr; }
    // The object the method is called on.
    void* Data() const { return FData; }
    R operator()(Args... args) const { return FInvoke(FData, FCode, std::forward<Args>(args)...); }

    friend bool operator==(const TMethod& a, const TMethod& b) {
        return a.FInvoke == b.FInvoke && a.FData == b.FData &&
               std::memcmp(a.FCode, b.FCode, sizeof a.FCode) == 0;
    }

private:
    template <typename T>
    static R Invoke(void* Data, const unsigned char* Code, Args... args) {
        R (T::*member)(Args...);
        std::memcpy(&member, Code, sizeof member);
        return (static_cast<T*>(Data)->*member)(std::forward<Args>(args)...);
    }

    void* FData = nullptr;
    alignas(void*) unsigned char FCode[2 * sizeof(void*)] = {};
    R (*FInvoke)(void*, const unsigned char*, Args...) = nullptr;
};

// A list of method references, each listed once.
template <typename Signature>
class TQZBaseMethodList : public rtl::TObject {
public:
    using TMethodType = TMethod<Signature>;

protected:
    // Appends Method unless it is listed. A method without code or object can never be called,
    // found or removed, so it is not added.
    void Add(const TMethodType& Method) {
        if (!Method.HasCode() || !Method.Data()) return;
        if (IndexOf(Method) < 0) FMethods.push_back(Method);
    }
    // -1 for a method without code or object, or when it is not listed.
    int IndexOf(const TMethodType& Method) const {
        if (!Method.HasCode() || !Method.Data()) return -1;
        for (size_t i = 0; i < FMethods.size(); ++i)
            if (FMethods[i] == Method) return static_cast<int>(i);
        return -1;
    }
    void Remove(const TMethodType& Method) {
        const int i = IndexOf(Method);
        if (i >= 0) Delete(i);
    }
    // Raises rtl::EListError for an index out of range.
    void Delete(int Index) {
        CheckIndex(Index);
        FMethods.erase(FMethods.begin() + Index);
    }
    void Clear() { FMethods.clear(); }
    int Count() const { return static_cast<int>(FMethods.size()); }
    const TMethodType& Methods(int Index) const {
        CheckIndex(Index);
        return FMethods[static_cast<size_t>(Index)];
    }

private:
    void CheckIndex(int Index) const {
        if (Index < 0 || Index >= Count())
            throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
    }
    std::vector<TMethodType> FMethods;
};

template <typename Signature>
class TQZMethodList : public TQZBaseMethodList<Signature> {
    using Base = TQZBaseMethodList<Signature>;

public:
    using Base::Add;
    using Base::Clear;
    using Base::Count;
    using Base::Delete;
    using Base::IndexOf;
    using Base::Methods;
    using Base::Remove;
};

using TQZNotifyEvent = std::function<void(rtl::TComponent* AComponent, rtl::TOperation Operation)>;

// A component whose free notifications go to an event first, then to the usual handling.
class TQZNotificationEventComponent : public rtl::TComponent {
public:
    // it tells of every notification, its owner's news among them
    explicit TQZNotificationEventComponent(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) { ListenToOwner(); }
    TQZNotificationEventComponent(rtl::TComponent* AOwner, TQZNotifyEvent AOnNotifyEvent)
        : rtl::TComponent(AOwner), FOnNotifyEvent(std::move(AOnNotifyEvent)) { ListenToOwner(); }

    // A component owned by AOwner that tells AOnNotifyEvent of every notification.
    static TQZNotificationEventComponent* NotifyCreate(rtl::TComponent* AOwner,
                                                       TQZNotifyEvent AOnNotifyEvent);

    const TQZNotifyEvent& OnNotifyEvent() const { return FOnNotifyEvent; }
    void SetOnNotifyEvent(TQZNotifyEvent Value) { FOnNotifyEvent = std::move(Value); }

protected:
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    TQZNotifyEvent FOnNotifyEvent;
};

// What a control of the program tells the accessibility manager about itself by number: property
// DynaPropAccesibilityCaption is the control's caption for the screen reader; other numbers are
// not supported and read empty.
inline constexpr int DynaPropAccesibilityCaption = 1;

class IQZDynamicProperty {
public:
    virtual bool SupportsDynamicProperty(int PropertyID) = 0;
    virtual std::string GetDynamicProperty(int PropertyID) = 0;

protected:
    ~IQZDynamicProperty() = default;
};

}  // namespace zelt
