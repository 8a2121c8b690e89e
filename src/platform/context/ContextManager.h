// The clinical context manager as the program sees it: join a shared context, read its items,
// and change them. Only a do-nothing manager exists so far; it joins nothing and holds no items.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace rtl {

// A manager that cannot do what was asked (not joined, change refused).
class EContextManagerError : public Exception {
public:
    using Exception::Exception;
};

// Named items of a context, in the order they were added. Names are matched without regard to
// case, as context item names are.
class TContextItemCollection {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const std::string& Name(int Index) const { return FItems.at(static_cast<size_t>(Index)).first; }
    const std::string& Value(int Index) const { return FItems.at(static_cast<size_t>(Index)).second; }
    // The item of that name is there (with any value, also an empty one).
    bool Present(const std::string& ItemName) const { return Find(ItemName) >= 0; }
    // The value of the item, "" when there is none.
    std::string ValueOf(const std::string& ItemName) const;
    // Adds the item, or replaces the value of an item of that name.
    void SetValue(const std::string& ItemName, const std::string& ItemValue);
    void Clear() { FItems.clear(); }

private:
    int Find(const std::string& ItemName) const;
    std::vector<std::pair<std::string, std::string>> FItems;
};

class IContextManager {
public:
    virtual ~IContextManager() = default;

    // Joins the shared context as the named application. Survey: the program is asked before
    // others change the context. NotificationFilter names the subjects it is told about ("*").
    virtual void Run(const std::string& ApplicationName, const std::string& Passcode, bool Survey,
                     const std::string& NotificationFilter) = 0;
    // The items of the context in force; none before a context exists.
    virtual TContextItemCollection CurrentContext() const = 0;
    // A change: start it, give the new items, end it (Commit false drops it).
    virtual void StartContextChange() = 0;
    virtual void SetContext(const TContextItemCollection& Items) = 0;
    virtual void EndContextChange(bool Commit) = 0;
};

// Joins nothing and holds nothing: the current context is always empty and every change is
// dropped, so a program using it behaves as one without a context manager.
class TNullContextManager : public IContextManager {
public:
    void Run(const std::string&, const std::string&, bool, const std::string&) override {}
    TContextItemCollection CurrentContext() const override { return {}; }
    void StartContextChange() override {}
    void SetContext(const TContextItemCollection&) override {}
    void EndContextChange(bool) override {}
};

// A new manager of the kind in use (the do-nothing one unless a factory is set).
std::unique_ptr<IContextManager> NewContextManager();
// Puts another kind in place; an empty factory puts the do-nothing one back.
using TContextManagerFactory = std::unique_ptr<IContextManager> (*)();
void SetContextManagerFactory(TContextManagerFactory Factory);

}  // namespace rtl
