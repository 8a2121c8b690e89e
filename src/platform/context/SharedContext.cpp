// The shared context's rules: joining, suspending, the survey and the commit.
#include "platform/context/SharedContext.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"

namespace rtl {

namespace {

// Keeps one context for many participants and lets a single change run at a time, held in FChange
// from StartChange until Commit or Cancel takes it. EndChange surveys the participants concerned,
// their replies come back through Answer, and the last one leads to FinishSurvey, which commits or
// hands the objections to the instigator for Decide. Callbacks may re-enter the manager, so code
// here moves state out or copies it before calling a link. TLocalContextor is both caller and
// link, and it must join through Run before it can start a change.
bool Contains(const std::vector<int>& List, int Value) {
    return std::find(List.begin(), List.end(), Value) != List.end();
}

}  // namespace

TContextManager::TParticipant& TContextManager::Get(int Participant) {
    auto found = FParticipants.find(Participant);
    if (found == FParticipants.end()) throw EContextManagerError("Not a participant of the context");
    return found->second;
}

const TContextManager::TParticipant& TContextManager::Get(int Participant) const {
    auto found = FParticipants.find(Participant);
    if (found == FParticipants.end()) throw EContextManagerError("Not a participant of the context");
    return found->second;
}

// A name ending in "#" gets the next instance number, so "App#" joins as "App#1" and a later
// "Other#" as "Other#2": one counter serves all names. Other names must be unique among the
// current participants. Ids start at 1 and are not reused, which leaves 0 free to mean "not
// joined".
int TContextManager::Join(const std::string& Name, bool Survey, const std::string& Filter,
                          IContextParticipantLink* Link) {
    if (Name.empty()) throw EContextManagerError("A participant needs a name");
    std::string name = Name;
    if (name.back() == '#') {
        name += std::to_string(FNextInstance++);
    } else {
        for (const auto& [id, p] : FParticipants)
            if (SameText(p.Name, name))
                throw EContextManagerError("The application " + Name + " has joined the context already");
    }
    const int id = FNextParticipant++;
    FParticipants[id] = TParticipant{name, Survey, Filter, false, Link};
    return id;
}

// An unknown id is ignored, so leaving twice does no harm. The participant is erased first, so
// neither Cancel nor a commit started below reaches its link.
void TContextManager::Leave(int Participant) {
    if (!FParticipants.count(Participant)) return;
    FParticipants.erase(Participant);
    if (!FChange) return;
    if (FChange->Instigator == Participant) {
        Cancel();
        return;
    }
    auto& waiting = FChange->Waiting;
    if (Contains(waiting, Participant)) {
        waiting.erase(std::remove(waiting.begin(), waiting.end(), Participant), waiting.end());
        // The one who left may have been the last still to answer, and no later answer would then
        // end the survey. Its silence counts as no objection.
        if (waiting.empty() && FChange->Ended) FinishSurvey();
    }
}

void TContextManager::Suspend(int Participant) { Get(Participant).Suspended = true; }

void TContextManager::Resume(int Participant) { Get(Participant).Suspended = false; }

int TContextManager::State(int Participant) const {
    auto found = FParticipants.find(Participant);
    if (found == FParticipants.end()) return csNotRunning;
    return found->second.Suspended ? csSuspended : csParticipating;
}

std::string TContextManager::Filter(int Participant) const { return Get(Participant).Filter; }

void TContextManager::SetFilter(int Participant, const std::string& Filter) { Get(Participant).Filter = Filter; }

// A suspended participant takes nothing, so it is neither surveyed nor told of a commit.
bool TContextManager::Takes(int Participant, const TContextItemCollection& Items) const {
    const TParticipant& p = Get(Participant);
    return !p.Suspended && FilterTakes(p.Filter, Items);
}

void TContextManager::StartChange(int Participant) {
    if (Get(Participant).Suspended) throw EContextManagerError("A suspended participant cannot change the context");
    if (FChange) throw EContextManagerError("Another change of the context is under way");
    FChange = std::make_unique<TTransaction>();
    FChange->Instigator = Participant;
    FChange->Serial = FNextSerial++;
}

void TContextManager::EndChange(int Participant, bool Propagate, const TContextItemCollection& Items,
                                TEndDone Done) {
    Get(Participant);
    // Ended blocks a second EndChange while the survey runs or the decision is open.
    if (!FChange || FChange->Instigator != Participant || FChange->Ended)
        throw EContextManagerError("No change of the context was started");
    // Nobody has been surveyed at this point, so the change is dropped without telling any
    // participant.
    if (!Propagate) {
        FChange.reset();
        Done(urCancel, {});
        return;
    }
    FChange->Ended = true;
    FChange->Items = Items;
    FChange->Done = std::move(Done);
    // Participants that joined without Survey are not asked, yet Commit still tells them if their
    // filter takes the items.
    for (const auto& [id, p] : FParticipants)
        if (id != Participant && p.Survey && Takes(id, Items)) FChange->Surveyed.push_back(id);
    // Waiting shrinks as answers arrive, while Surveyed stays whole so that Cancel knows whom to
    // tell.
    FChange->Waiting = FChange->Surveyed;
    if (FChange->Waiting.empty()) {
        FinishSurvey();
        return;
    }
    // The serial ties each answer to this change. A late answer finds another serial, or no
    // change, and is dropped.
    const uint64_t serial = FChange->Serial;
    // answers may come back during these calls and end the survey before the loop does
    for (int id : std::vector<int>(FChange->Surveyed)) {
        if (!FChange || FChange->Serial != serial) return;
        auto found = FParticipants.find(id);
        // A participant may have left during an earlier call of this loop.
        if (found == FParticipants.end()) continue;
        found->second.Link->Pending(Items, [this, serial, id](const std::string& Reason) { Answer(serial, id, Reason); });
    }
}

// Counts one answer per participant: the first removes it from Waiting, so a repeated one is
// ignored. An empty reason accepts.
void TContextManager::Answer(uint64_t Serial, int Participant, const std::string& Reason) {
    if (!FChange || FChange->Serial != Serial || !Contains(FChange->Waiting, Participant)) return;
    auto& waiting = FChange->Waiting;
    waiting.erase(std::remove(waiting.begin(), waiting.end(), Participant), waiting.end());
    if (!Reason.empty()) FChange->Reasons.push_back(Reason);
    if (waiting.empty()) FinishSurvey();
}

void TContextManager::FinishSurvey() {
    // With objections the transaction stays in place, ended and with nobody waiting, which is the
    // state Decide requires.
    if (!FChange->Reasons.empty()) {
        TEndDone done = FChange->Done;
        done(0, FChange->Reasons);  // the instigator's user decides
        return;
    }
    // Done is moved out first because Commit destroys the transaction. It runs after Commit, so
    // the instigator already sees the new context.
    TEndDone done = std::move(FChange->Done);
    Commit();
    if (done) done(urCommit, {});
}

// Any response other than urCommit or urBreak cancels.
int TContextManager::Decide(int Participant, int Response) {
    Get(Participant);
    if (!FChange || FChange->Instigator != Participant || !FChange->Ended || !FChange->Waiting.empty())
        throw EContextManagerError("No change of the context awaits a decision");
    switch (Response) {
        case urCommit: Commit(); return urCommit;
        case urBreak: Get(Participant).Suspended = true; Cancel(); return urBreak;
        default: Cancel(); return urCancel;
    }
}

void TContextManager::Commit() {
    // Taking the transaction out clears FChange, so a participant may start a new change from its
    // Committed callback.
    std::unique_ptr<TTransaction> change = std::move(FChange);
    // a change of a subject replaces all of that subject's items
    std::vector<std::string> subjects;
    // If items a and b share a subject and c has another, a change carrying only a new a leaves c
    // and the new a; b is gone.
    for (int i = 0; i < change->Items.Count(); ++i) subjects.push_back(ItemSubject(change->Items.Name(i)));
    TContextItemCollection next;
    for (int i = 0; i < FContext.Count(); ++i)
        if (std::find(subjects.begin(), subjects.end(), ItemSubject(FContext.Name(i))) == subjects.end())
            next.SetValue(FContext.Name(i), FContext.Value(i));
    for (int i = 0; i < change->Items.Count(); ++i) next.SetValue(change->Items.Name(i), change->Items.Value(i));
    FContext = next;
    // Links are gathered before the first call, since a callback that joins or leaves would alter
    // FParticipants during the walk.
    std::vector<IContextParticipantLink*> told;
    for (const auto& [id, p] : FParticipants)
        if (id != change->Instigator && Takes(id, change->Items)) told.push_back(p.Link);
    for (IContextParticipantLink* link : told) link->Committed();
}

// Tells only those who were surveyed, are still joined and are not suspended; the others never
// heard of the change.
void TContextManager::Cancel() {
    std::unique_ptr<TTransaction> change = std::move(FChange);
    std::vector<IContextParticipantLink*> told;
    for (int id : change->Surveyed) {
        auto found = FParticipants.find(id);
        if (found != FParticipants.end() && !found->second.Suspended) told.push_back(found->second.Link);
    }
    for (IContextParticipantLink* link : told) link->Canceled();
}

TContextManager& InProcessContextManager() {
    // Built on the first call and shared by every TLocalContextor created without a manager of its
    // own.
    static TContextManager manager;
    return manager;
}

// ---- A participant in this process

TLocalContextor::TLocalContextor(TContextManager& Manager) : FManager(Manager) {}

TLocalContextor::~TLocalContextor() {
    // The manager holds a bare pointer to this object, so it must leave before the object goes.
    if (FParticipant) FManager.Leave(FParticipant);
}

int TLocalContextor::Joined() const {
    if (!FParticipant) throw EContextManagerError("The application has not joined the context");
    return FParticipant;
}

// The passcode is not used here. If Join throws, FParticipant stays 0 and Run can be tried again.
void TLocalContextor::Run(const std::string& ApplicationName, const std::string&, bool Survey,
                          const std::string& NotificationFilter) {
    if (FParticipant) throw EContextManagerError("The application has joined the context already");
    FParticipant = FManager.Join(ApplicationName, Survey, NotificationFilter, this);
}

TContextItemCollection TLocalContextor::CurrentContext() const {
    Joined();
    return FManager.CurrentContext();
}

void TLocalContextor::StartContextChange() { FManager.StartChange(Joined()); }

// Only stores the items; the manager sees them when EndContextChange(bool) passes them on.
void TLocalContextor::SetContext(const TContextItemCollection& Items) { FProposed = Items; }

void TLocalContextor::EndContextChange(bool Commit) { EndContextChange(Commit, FProposed); }

// Does not throw before Run: id 0 matches no participant and gives csNotRunning.
int TLocalContextor::State() const { return FManager.State(FParticipant); }

std::string TLocalContextor::NotificationFilter() const { return FManager.Filter(Joined()); }

void TLocalContextor::SetNotificationFilter(const std::string& Value) { FManager.SetFilter(Joined(), Value); }

void TLocalContextor::Suspend() { FManager.Suspend(Joined()); }

void TLocalContextor::Resume() { FManager.Resume(Joined()); }

int TLocalContextor::EndContextChange(bool Propagate, const TContextItemCollection& Items) {
    // -1 marks that the callback has not run. It writes to these locals by reference, so it has to
    // run before this method returns.
    int response = -1;
    std::vector<std::string> reasons;
    FManager.EndChange(Joined(), Propagate, Items, [&](int Response, const std::vector<std::string>& Reasons) {
        response = Response;
        reasons = Reasons;
    });
    // every participant of this manager answers during its survey call
    if (response < 0) throw EContextManagerError("The survey of the change did not end");
    // 0 means there were objections; the change stays open in the manager until Decide closes it.
    if (response == 0) response = FManager.Decide(FParticipant, DecideOnSurvey(reasons));
    return response;
}

void TLocalContextor::SetSurveyResponse(const std::string& Reason) {
    // A reason counts only while OnPending runs; at other times it is ignored.
    if (FSurveyed) FReason = Reason;
}

// Runs the handler and answers before returning, which the instigator's EndContextChange relies
// on. A reason the handler set before throwing wins over the exception's message.
void TLocalContextor::Pending(const TContextItemCollection& Items, std::function<void(const std::string&)> Answer) {
    FSurveyed = true;
    FReason.clear();
    try {
        if (OnPending) OnPending(Items);
    } catch (const Exception& e) {
        if (FReason.empty()) FReason = e.Message();  // a handler that failed does not accept silently
    }
    // Closed before Answer, which may finish the survey and call Committed on this same object.
    FSurveyed = false;
    Answer(FReason);
}

void TLocalContextor::Committed() {
    if (OnCommitted) OnCommitted();
}

void TLocalContextor::Canceled() {
    if (OnCanceled) OnCanceled();
}

}  // namespace rtl
