// The clinical context manager as the program sees it: join a shared context, read its items,
// and change them; a participant is also surveyed before others change the context and told when
// a change is committed or cancelled. The do-nothing manager joins nothing and holds no items.
#pragma once

#include <functional>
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

// Link states (IContextor::State).
inline constexpr int csNotRunning = 0;
inline constexpr int csSuspended = 1;
inline constexpr int csParticipating = 2;

// The user's answers to a change others objected to (EndContextChange).
inline constexpr int urCommit = 1;  // apply it all the same
inline constexpr int urCancel = 2;  // keep the context as it was
inline constexpr int urBreak = 3;   // apply it here only and leave the common context

// A participant of the shared context, with everything the chart's context link uses. Each call
// may raise EContextManagerError (not joined, the manager gone, a change under way elsewhere).
class IContextor : public IContextManager {
public:
    // Joining raises when another participant holds the name; a name ending in "#" is never
    // taken (each instance is told apart by the manager).
    virtual int State() const = 0;
    // The subjects the participant is told about, ";" between them ("Patient;User"; "*" all).
    virtual std::string NotificationFilter() const = 0;
    virtual void SetNotificationFilter(const std::string& Value) = 0;
    // Leaves the common context and joins it again.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    // Ends the change begun by StartContextChange with the proposed items: the other participants
    // are surveyed, and when one objects the user decides. Answers urCommit, urCancel or urBreak;
    // with Propagate false the change is dropped (urCancel).
    virtual int EndContextChange(bool Propagate, const TContextItemCollection& Items) = 0;
    using IContextManager::EndContextChange;
    // While surveyed (in OnPending): the reason this participant objects to the change; the
    // change is then not accepted silently, the user is shown the reason.
    virtual void SetSurveyResponse(const std::string& Reason) = 0;

    // Another participant proposes Items; this one may object through SetSurveyResponse.
    std::function<void(const TContextItemCollection& Items)> OnPending;
    std::function<void()> OnCommitted;
    std::function<void()> OnCanceled;
};

// How the user decides on a change that participants objected to: their reasons in, urCommit,
// urCancel or urBreak out. The manager's own question box unless one is put in place.
using TSurveyDecision = std::function<int(const std::vector<std::string>& Reasons)>;
TSurveyDecision SetSurveyDecision(TSurveyDecision Decision);
int DecideOnSurvey(const std::vector<std::string>& Reasons);

// The subject of an item: its name up to the first "." without a leading "[domain]" part, in
// lower case ("Patient.id.MRN.DFN_500" -> "patient").
std::string ItemSubject(const std::string& ItemName);
// Whether a notification filter takes any subject of the items.
bool FilterTakes(const std::string& Filter, const TContextItemCollection& Items);

// A new manager of the kind in use (the do-nothing one unless a factory is set).
std::unique_ptr<IContextManager> NewContextManager();
// Puts another kind in place; an empty factory puts the do-nothing one back.
using TContextManagerFactory = std::unique_ptr<IContextManager> (*)();
void SetContextManagerFactory(TContextManagerFactory Factory);

// A new participant of the kind in use. Without a factory it is one that cannot join: Run raises,
// so the program goes on without a context link.
std::unique_ptr<IContextor> NewContextor();
using TContextorFactory = std::unique_ptr<IContextor> (*)();
void SetContextorFactory(TContextorFactory Factory);

}  // namespace rtl
