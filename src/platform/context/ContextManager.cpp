// Context items and the choice of manager.
#include "platform/context/ContextManager.h"

#include <cctype>

#include "platform/rtl/SysUtils.h"

namespace rtl {

// A linear search that ignores case and gives the first match, or -1. SetValue looks here before
// it adds, so names that differ only in case never become two items.
int TContextItemCollection::Find(const std::string& ItemName) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (SameText(FItems[i].first, ItemName)) return static_cast<int>(i);
    return -1;
}

std::string TContextItemCollection::ValueOf(const std::string& ItemName) const {
    int at = Find(ItemName);
    return at < 0 ? std::string() : FItems[static_cast<size_t>(at)].second;
}

// A replaced item keeps its position and the spelling of its first name: setting "user" after
// "User" changes only the value.
void TContextItemCollection::SetValue(const std::string& ItemName, const std::string& ItemValue) {
    int at = Find(ItemName);
    if (at < 0)
        FItems.emplace_back(ItemName, ItemValue);
    else
        FItems[static_cast<size_t>(at)].second = ItemValue;
}

namespace {

// Kept inside a function so that it is initialized on first use, which also works for a call made
// while other static objects are being set up.
TContextManagerFactory& Factory() {
    static TContextManagerFactory factory = nullptr;
    return factory;
}

}  // namespace

std::unique_ptr<IContextManager> NewContextManager() {
    if (Factory()) return Factory()();
    return std::make_unique<TNullContextManager>();
}

void SetContextManagerFactory(TContextManagerFactory Factory_) { Factory() = Factory_; }

namespace {

TContextorFactory& ContextorFactory() {
    static TContextorFactory factory = nullptr;
    return factory;
}

// No manager to join: the program runs without a context link.
class TUnavailableContextor : public IContextor {
public:
    void Run(const std::string&, const std::string&, bool, const std::string&) override { Unavailable(); }
    TContextItemCollection CurrentContext() const override { Unavailable(); }
    void StartContextChange() override { Unavailable(); }
    void SetContext(const TContextItemCollection&) override { Unavailable(); }
    void EndContextChange(bool) override { Unavailable(); }
    // This and NotificationFilter answer without raising, so a caller can ask for the link's state
    // before it has joined.
    int State() const override { return csNotRunning; }
    std::string NotificationFilter() const override { return {}; }
    void SetNotificationFilter(const std::string&) override { Unavailable(); }
    void Suspend() override { Unavailable(); }
    void Resume() override { Unavailable(); }
    int EndContextChange(bool, const TContextItemCollection&) override { Unavailable(); }
    void SetSurveyResponse(const std::string&) override { Unavailable(); }

private:
    // Being noreturn, it lets the overrides that have a result do without a return statement.
    [[noreturn]] static void Unavailable() { throw EContextManagerError("No context manager is available"); }
};

TSurveyDecision& Decision() {
    static TSurveyDecision decision;
    return decision;
}

}  // namespace

std::unique_ptr<IContextor> NewContextor() {
    if (ContextorFactory()) return ContextorFactory()();
    return std::make_unique<TUnavailableContextor>();
}

void SetContextorFactory(TContextorFactory Factory_) { ContextorFactory() = Factory_; }

// Hands back the decision that was in place, so the caller can restore it later. An empty function
// brings the question box back.
TSurveyDecision SetSurveyDecision(TSurveyDecision Decision_) {
    TSurveyDecision previous = std::move(Decision());
    Decision() = std::move(Decision_);
    return previous;
}

// The question box of SurveyDecision.cpp.
int AskUserAboutObjections(const std::vector<std::string>& Reasons);

int DecideOnSurvey(const std::vector<std::string>& Reasons) {
    if (Decision()) return Decision()(Reasons);
    return AskUserAboutObjections(Reasons);
}

// For "[dom]User.id" the bracket closes at 4, so start is 5; the dot at 9 gives the four
// characters "User", returned as "user". A "[" that is never closed is kept as part of the
// subject, and a name without a dot is taken to its end.
std::string ItemSubject(const std::string& ItemName) {
    size_t start = 0;
    if (!ItemName.empty() && ItemName[0] == '[') {
        const size_t close = ItemName.find(']');
        if (close != std::string::npos) start = close + 1;
    }
    const size_t dot = ItemName.find('.', start);
    std::string subject = ItemName.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    for (char& c : subject) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return subject;
}

// "Patient; User" becomes "patient" and "user", each compared whole with the items' subjects.
// Empty pieces are skipped, so an empty filter takes nothing.
bool FilterTakes(const std::string& Filter, const TContextItemCollection& Items) {
    std::vector<std::string> subjects;
    size_t start = 0;
    while (start <= Filter.size()) {
        size_t end = Filter.find(';', start);
        if (end == std::string::npos) end = Filter.size();
        std::string subject = Trim(Filter.substr(start, end - start));
        // "*" wins wherever it stands in the list, even when there are no items.
        if (subject == "*") return true;
        for (char& c : subject) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!subject.empty()) subjects.push_back(subject);
        start = end + 1;
    }
    for (int i = 0; i < Items.Count(); ++i)
        for (const std::string& s : subjects)
            if (ItemSubject(Items.Name(i)) == s) return true;
    return false;
}

}  // namespace rtl
